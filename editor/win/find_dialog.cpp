// The find and replace dialogs and the replace question (see find_dialog.h).
#include "editor/win/find_dialog.h"

#include "editor/win/editor_dialog_ids.h"
#include "platform/edit/search.h"
#include "platform/text/codepage.h"
#include "platform/win/wide.h"
#include "platform/win/window.h"

namespace karvo {

FindDialog::FindDialog(bool replace, FindRequest request)
    : Dialog(replace ? IDD_REPLACE_DLG : IDD_FIND_DLG), replace_(replace), request_(std::move(request)) {}

bool FindDialog::Run(HWND owner) { return RunModal(owner) == IDOK; }

void FindDialog::OnInit() {
  win::SetWindowTextUtf8(hwnd(), replace_ ? kReplaceCaption : kFindCaption);
  SetItemText(IDC_FIND_TEXT, request_.text);
  const uint32_t flags = request_.flags;
  SetChecked(IDC_FIND_CASE, flags & edit::kSearchMatchCase);
  SetChecked(IDC_FIND_WORD, flags & edit::kSearchWholeWord);
  SetChecked(IDC_FIND_WIDTH, flags & edit::kSearchIgnoreWidth);
  // Down and Up both come from the one kSearchDown bit, so exactly one of them is checked.
  SetChecked(IDC_FIND_DOWN, flags & edit::kSearchDown);
  SetChecked(IDC_FIND_UP, !(flags & edit::kSearchDown));
  if (replace_) {
    SetItemText(IDC_FIND_REPLACE, request_.replacement);
    SetChecked(IDC_FIND_ASK, flags & edit::kSearchAskEach);
    SetChecked(IDC_FIND_ALL, flags & edit::kSearchReplaceAll);
  }
  SetFocus(Item(IDC_FIND_TEXT));
  // Selects the whole search text so that typing replaces it.
  SendItem(IDC_FIND_TEXT, EM_SETSEL, 0, -1);
}

bool FindDialog::OnCommand(int id, int code) {
  // Only OK is read back here; Cancel and every other command go to the base dialog, and request_
  // stays as given.
  if (id != IDOK) return Dialog::OnCommand(id, code);
  request_.text = ItemText(IDC_FIND_TEXT);
  // The bits the dialog does not show pass through unchanged.
  uint32_t flags = request_.flags & ~uint32_t{edit::kSearchDown | edit::kSearchMatchCase | edit::kSearchWholeWord |
                                              edit::kSearchIgnoreWidth};
  // Up needs no bit of its own: leaving Down unchecked leaves kSearchDown clear.
  if (Checked(IDC_FIND_DOWN)) flags |= edit::kSearchDown;
  if (Checked(IDC_FIND_CASE)) flags |= edit::kSearchMatchCase;
  if (Checked(IDC_FIND_WORD)) flags |= edit::kSearchWholeWord;
  if (Checked(IDC_FIND_WIDTH)) flags |= edit::kSearchIgnoreWidth;
  if (replace_) {
    request_.replacement = ItemText(IDC_FIND_REPLACE);
    // The ask and all bits are reset only in the replace dialog; the find dialog passes them
    // through unchanged.
    flags &= ~uint32_t{edit::kSearchAskEach | edit::kSearchReplaceAll};
    if (Checked(IDC_FIND_ASK)) flags |= edit::kSearchAskEach;
    if (Checked(IDC_FIND_ALL)) flags |= edit::kSearchReplaceAll;
  }
  request_.flags = flags;
  End(IDOK);
  return true;
}

ReplaceQuestionDialog::ReplaceQuestionDialog(std::string question, int caret_x, int line_top, int line_bottom)
    : Dialog(IDD_REPLACE_ASK),
      question_(std::move(question)),
      caret_x_(caret_x),
      line_top_(line_top),
      line_bottom_(line_bottom) {}

ReplaceAnswer ReplaceQuestionDialog::Run(HWND owner) {
  // OnCommand ends the dialog with the id of the button pressed, so IDC_ASK_ALL comes back as the
  // result. Anything else, such as Cancel or closing, is kCancel.
  switch (RunModal(owner)) {
    case IDYES: return ReplaceAnswer::kYes;
    case IDNO: return ReplaceAnswer::kNo;
    case IDC_ASK_ALL: return ReplaceAnswer::kAll;
    default: return ReplaceAnswer::kCancel;
  }
}

void ReplaceQuestionDialog::OnInit() {
  win::SetWindowTextUtf8(hwnd(), kReplaceQuestionCaption);
  SetItemText(IDC_ASK_TEXT, question_);
  RECT box{};
  GetWindowRect(hwnd(), &box);
  MONITORINFO monitor{sizeof monitor};
  // The monitor is chosen from the hit's top left point, or the nearest one when the point is off
  // screen. PlaceReplaceQuestion gets the dialog's own size and that monitor's work area right and
  // top edges.
  GetMonitorInfoW(MonitorFromPoint({caret_x_, line_top_}, MONITOR_DEFAULTTONEAREST), &monitor);
  const QuestionPlace place = PlaceReplaceQuestion(caret_x_, line_top_, line_bottom_, box.right - box.left,
                                                   box.bottom - box.top, monitor.rcWork.right, monitor.rcWork.top);
  // The dialog is only moved: its size, z-order and activation stay as they are.
  SetWindowPos(hwnd(), nullptr, place.x, place.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  SetFocus(Item(IDYES));
}

bool ReplaceQuestionDialog::OnCommand(int id, int code) {
  if (id == IDYES || id == IDNO || id == IDC_ASK_ALL || id == IDCANCEL) {
    End(id);
    return true;
  }
  return Dialog::OnCommand(id, code);
}

// Replacing: the hits one after another (all of them with "すべて置換する"), each asked first with
// "置換前に確認する" in the question beside the hit.
void ReplaceInEditor(edit::TEditor& e, const FindRequest& request, HWND owner) {
  if (request.text.empty()) return;
  const edit::HitStyle hit_style = e.GetHitStyle();
  // While replacing, hits are drawn even when hit drawing is off; the old style is restored at the
  // end.
  if (hit_style == edit::HitStyle::kNone) e.SetHitStyle(edit::HitStyle::kDraw);
  // The editor is searched and changed in Shift-JIS, so both texts are converted from the dialog's
  // UTF-8.
  const std::string pattern = Utf8ToSjis(request.text);
  const std::string replacement = Utf8ToSjis(request.replacement);
  uint32_t flags = request.flags;
  const bool down = flags & edit::kSearchDown;
  // The loop runs once unless kSearchReplaceAll is set, and it ends at the first miss either way.
  do {
    if (!e.Find(pattern, flags)) break;
    if (flags & edit::kSearchAskEach) {
      POINT caret{};
      GetCaretPos(&caret);
      ClientToScreen(e.view_hwnd(), &caret);
      // The line's bottom is taken as font_height + 2 below the caret, so the question can keep
      // clear of the hit's line.
      const int line = e.ViewSettings().font_height + 2;
      ReplaceQuestionDialog question(ReplaceQuestion(request.text, request.replacement), caret.x, caret.y,
                                     caret.y + line);
      const ReplaceAnswer answer = question.Run(owner);
      if (answer == ReplaceAnswer::kCancel) break;
      // No skips this hit. With replace all, continue jumps to the loop condition, which is still
      // true, so the next hit is searched; otherwise replacing stops.
      if (answer == ReplaceAnswer::kNo) {
        if (!(flags & edit::kSearchReplaceAll)) break;
        continue;
      }
      // All stops the questions and turns the rest into replace all, even when only one
      // replacement was asked for.
      if (answer == ReplaceAnswer::kAll) {
        flags &= ~uint32_t{edit::kSearchAskEach};
        flags |= edit::kSearchReplaceAll;
      }
    }
    e.ReplaceSelection(replacement);
    // Upwards, the caret is moved back by the replacement's byte length, clamped at column 0. For
    // example, column 10 with a 2-byte replacement gives column 8.
    if (!down) {
      const size_t row = e.Row(), col = e.Col();
      e.SetCaret(row, col >= replacement.size() ? col - replacement.size() : 0);
    }
  } while (flags & edit::kSearchReplaceAll);
  e.SetHitStyle(hit_style);
  e.SetFocus();
}

bool SearchInEditor(edit::TEditor& editor, Prompter& prompter, const FindRequest& request) {
  if (request.text.empty()) return false;
  // The request's flags go to the editor as they are; only the text is converted to Shift-JIS.
  if (editor.Find(Utf8ToSjis(request.text), request.flags)) {
    editor.SetFocus();
    return true;
  }
  // A miss leaves the focus where it was and shows an information prompt with only OK.
  prompter.Ask({NotFoundMessage(request.text), "", PromptIcon::Information, PromptButtons::Ok});
  return false;
}

FindRequest InDirection(FindRequest request, bool down) {
  // Only the kSearchDown bit changes; the text, the replacement and every other flag are kept.
  request.flags = down ? (request.flags | edit::kSearchDown) : (request.flags & ~uint32_t{edit::kSearchDown});
  return request;
}

}  // namespace karvo
