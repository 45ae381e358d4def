// Control identifiers of the editors' print settings dialog.
#pragma once

#define IDD_PRINT_SETTINGS 6000
#define IDC_PRINT_HEADER 6010
#define IDC_PRINT_FOOTER 6011
#define IDC_PRINT_POINTS 6012
#define IDC_PRINT_MARGIN 6013
#define IDC_PRINT_SAMPLE_HEADER 6014
#define IDC_PRINT_SAMPLE_FOOTER 6015
#define IDC_PRINT_DEFAULTS 6016
