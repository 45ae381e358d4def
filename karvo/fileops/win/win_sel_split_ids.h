// Control IDs of the split and join forms of the destination dialog TWinSel: the split panel with its
// piece sizes and the size box.
#pragma once

#define IDD_WINSEL_SPLIT_DLG 4300
#define IDD_WINSEL_JOIN_DLG 4301
#define IDC_SPLIT_GROUP 4310
#define IDC_SPLIT_SIZE0 4311
#define IDC_SPLIT_SIZE5 4316
#define IDC_SPLIT_DIGITS 4320
