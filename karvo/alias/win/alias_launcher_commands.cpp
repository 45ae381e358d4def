// The launcher's commands: registration, editing, registration by a drop and the recorder
// (see alias_launcher.h).
#include <windows.h>

#include "karvo/alias/win/alias_launcher.h"
#include "karvo/common/log_lines.h"
#include "karvo/panes/kvflist.h"
#include "karvo/settings/settings_service.h"
#include "platform/text/paths.h"
#include "platform/win/wide.h"

namespace karvo {
namespace {

// The blink timer is set on the owner window under the MainTimer::Alias id; 500 ms per flip gives
// one red-and-black cycle each second.
constexpr UINT_PTR kBlinkTimer = static_cast<UINT_PTR>(MainTimer::Alias);
constexpr UINT kBlinkMilliseconds = 500;

// Collects the marked entries of a pane, skipping those for which IsParent is true, with a flag
// for folders.
std::vector<alias::MarkedEntry> MarkedEntries(const TKVFLIST& pane) {
  std::vector<alias::MarkedEntry> marked;
  for (int i = 0; i < pane.Count(); ++i)
    if (pane.Marked(i) && !pane.Item(i).IsParent())
      marked.push_back({std::string(pane.Item(i).Name()), pane.Item(i).IsFolder()});
  return marked;
}

bool IsFolderPath(const std::string& path) {
  const DWORD attributes = GetFileAttributesW(win::WidePath(path).c_str());
  // A missing path counts as not a folder.
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::string JoinedLines(const std::vector<std::string>& lines) {
  std::string text;
  // Every line, the last included, ends in CRLF; no lines give an empty text.
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

}  // namespace

// The dialog's text comes from the first case that applies: the lines passed in, then a recording
// in progress, then the cursor entry.
void AliasLauncher::RegisterAlias(const std::vector<std::string>* recorded) {
  TKVFLIST& active = form_.ActiveList();
  TKVFLIST& other = form_.OppositeList();
  TAliasDialog::Content content;
  content.marked = MarkedEntries(active);
  content.active_folder = active.Directory();
  content.other_folder = other.Directory();
  content.left_folder = form_.Pane(PaneSide::kLeft).Directory();
  content.right_folder = form_.Pane(PaneSide::kRight).Directory();
  content.choices = alias::RegistrationChoices(content.active_folder, content.other_folder, content.marked);
  // The left and right folders are always appended after the computed choices, even when they
  // repeat one.
  content.choices.push_back(content.left_folder);
  content.choices.push_back(content.right_folder);
  if (recorded) {
    content.text = JoinedLines(*recorded);
  } else if (aliases_.Recording()) {
    // During a recording the lines so far, compacted as stopping does; the recording goes on.
    content.text = JoinedLines(alias::CompactRecording(aliases_.RecordedLines()));
  } else if (active.Count() > 0 && active.CursorItem()) {
    content.text = alias::CursorEntryContent(active.Directory(), active.CursorItem()->Name());
  }
  TAliasDialog dialog(prompter_, folder_, std::move(content));
  // Anything but OK leaves the aliases, settings and views unchanged.
  if (dialog.RunModal(form_.OwnerWindow()) != IDOK) return;
  aliases_.AddAliasName(dialog.name());
  // The settings are saved after the new name is added.
  SaveSettings(form_.SettingsAccess(), form_.Settings());
  // A launcher line of that name may have been a group header until now.
  BuildLauncherTabs();
  BuildLauncherView();
}

void AliasLauncher::EditAliases() {
  // Launcher mode is ended before the modal dialog opens.
  if (launcher_mode_) EndLauncherMode(true);
  // The callback reloads the aliases whenever the dialog hands over its lines.
  TAliasDlg dialog(prompter_, folder_, lines_, [this](const std::vector<std::string>&) { aliases_.LoadAliases(); });
  dialog.RunModal(form_.OwnerWindow());
  // lines_ is rebuilt from the dialog's names with each kind read again, whatever the dialog
  // returned, then saved and shown.
  lines_.clear();
  for (const std::string& name : dialog.launcher_names())
    lines_.push_back(alias::LauncherLine(name, alias::LauncherKindOf(folder_.KindLine(name))));
  SaveLauncherList();
  BuildLauncherTabs();
  BuildLauncherView();
}

void AliasLauncher::DropFiles(const std::vector<std::string>& paths) {
  // Only the first dropped path becomes an alias; the proposed name is its file name part with any
  // trailing yen removed.
  if (paths.empty()) return;
  const HWND owner = form_.OwnerWindow();
  SetForegroundWindow(owner);
  const std::string& path = paths.front();
  const std::optional<std::string> name =
      AskAliasText(owner, std::string(alias_texts::kDropCaption), std::string(alias_texts::kNameLabel),
                   FileNamePart(StripTailYen(path)));
  if (!name) return;
  // An invalid name is reported, and nothing is written.
  if (!alias::ValidAliasName(*name)) {
    prompter_.Inform(std::string(alias_texts::kNameInvalid));
    return;
  }
  const alias::NewAlias made = alias::DroppedAlias(path, IsFolderPath(path));
  if (!folder_.Write(*name, made.kind, {made.command})) {
    prompter_.Ask({std::string(alias_texts::kWriteFailed), "", PromptIcon::Error, PromptButtons::Ok});
    return;
  }
  aliases_.AddAliasName(*name);
  // With no tabs yet, the alias goes into the root group and the tabs are built. Otherwise it
  // joins the selected group and only the view is rebuilt. The kind becomes its digit, so kind 3
  // gives '3'.
  const bool had_tabs = !tabs_.empty();
  const std::string tab = SelectedTab();
  alias::InsertIntoGroup(lines_, had_tabs ? tab : std::string(alias::kRootTab),
                         alias::LauncherLine(*name, static_cast<char>('0' + made.kind)));
  SaveLauncherList();
  if (!had_tabs) BuildLauncherTabs();
  BuildLauncherView();
}

// --- The recorder ---

void AliasLauncher::ToggleRecording() {
  const HWND owner = form_.OwnerWindow();
  if (!aliases_.Recording()) {
    aliases_.StartRecording();
    form_.AppendLog(log_line::RecordStart());
    blink_red_ = false;
    // Starting resets the colour to black and starts the blink timer; the start lines record both
    // panes' folders and which side is active.
    SetTimer(owner, kBlinkTimer, kBlinkMilliseconds, nullptr);
    const bool right_active = form_.ActiveSide() == PaneSide::kRight;
    for (const std::string& line : alias::RecordingStartLines(form_.Pane(PaneSide::kLeft).Directory(),
                                                              form_.Pane(PaneSide::kRight).Directory(), right_active))
      aliases_.RecordAliasCommand(line);
    form_.AppendLog(log_line::AliasInitialFolder());
  } else {
    // Stopping records the end line, stops the timer and opens the registration dialog with the
    // compacted recording.
    aliases_.RecordAliasCommand(alias::kRecordingEnd);
    KillTimer(owner, kBlinkTimer);
    blink_red_ = false;
    form_.AppendLog(log_line::RecordEnd());
    const std::vector<std::string> recorded = alias::CompactRecording(aliases_.StopRecording());
    if (record_button_) InvalidateRect(record_button_, nullptr, TRUE);
    RegisterAlias(&recorded);
  }
  if (record_button_) InvalidateRect(record_button_, nullptr, TRUE);
  form_.AppendLog(log_line::kReady);
  form_.Log().LogScrollEnd();
}

void AliasLauncher::OnAliasTimer() {
  // A tick that arrives after recording has stopped changes nothing.
  if (!aliases_.Recording()) return;
  blink_red_ = !blink_red_;
  if (record_button_) InvalidateRect(record_button_, nullptr, TRUE);
}

}  // namespace karvo
