// Control identifiers of the FTP connection dialog.
#pragma once

#define IDD_FTP_DLG 4900
#define IDC_FTP_SITES 4901
#define IDC_FTP_HOST 4902
#define IDC_FTP_USER 4903
#define IDC_FTP_PASS 4904
#define IDC_FTP_PORT 4905
#define IDC_FTP_TLS 4906
#define IDC_FTP_ADD 4907
#define IDC_FTP_DELETE 4908
