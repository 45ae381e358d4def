// Identifiers of the dialog template the tests of the dialog base and the dialog driver open.
#pragma once

#define IDD_TEST_DLG 2900
#define IDC_TEST_EDIT 2901
#define IDC_TEST_LIST 2902
#define IDC_TEST_APPLY 2903
