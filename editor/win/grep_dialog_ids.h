// Control identifiers of the grep dialog ("ファイル内検索") and its progress window.
#pragma once

#define IDD_GREP_DLG 5600
#define IDC_GREP_TEXT 5610
#define IDC_GREP_MASK 5611
#define IDC_GREP_CASE 5612
#define IDC_GREP_WORD 5613
#define IDC_GREP_WIDTH 5614
#define IDC_GREP_BREAKS 5615
#define IDC_GREP_SUB 5616
#define IDC_GREP_FOLDER_LABEL 5617
#define IDC_GREP_FOLDER 5618
#define IDC_GREP_BROWSE 5619

#define IDD_GREP_PROGRESS 5620
#define IDC_GREP_COUNT 5621
