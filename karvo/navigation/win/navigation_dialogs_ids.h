// Control identifiers of the navigation and selection dialogs: the jump list, its entry editor, the
// sort dialog and the file search.
#pragma once

#define IDD_JUMP_DLG 4400
#define IDC_JUMP_LIST 4401
#define IDC_JUMP_SORT 4402
#define IDC_JUMP_DELETE 4403
#define IDC_JUMP_CHANGE 4404
#define IDC_JUMP_UP 4405
#define IDC_JUMP_DOWN 4406
#define IDC_JUMP_DOCUMENTS 4407
#define IDC_JUMP_DESKTOP 4408

#define IDD_JUMP_CNG 4420
#define IDC_JUMP_CNG_NAME 4421
#define IDC_JUMP_CNG_PATH 4422

#define IDD_SORT_DLG 4440
#define IDC_SORT_KEY0 4441  // 4441 to 4445: none, name, extension, size, date
#define IDC_SORT_DIR0 4447  // 4447 ascending, 4448 descending

#define IDD_FILE_FIND_DLG 4460
#define IDC_FIND_NAME 4461
#define IDC_FIND_RESULTS 4462
#define IDC_FIND_LABEL2 4463
#define IDC_FIND_LABEL3 4464
#define IDC_FIND_FOLDER 4465
#define IDC_FIND_JUNK 4466
#define IDC_FIND_DELETE 4467
#define IDC_FIND_JUNK_GROUP 4468
#define IDC_FIND_JUNK_BOX0 4470  // 4470 to 4488: the 19 junk mask boxes

// The menu bar while the folder tree shows.
#define IDM_TREE_BACK 4580
#define IDM_TREE_TOGGLE 4581
