// Opening the cursor entry of the active pane: Enter and the double click (see alias_subsystem.h).
#include <windows.h>
#include <mmsystem.h>

#include "karvo/alias/win/alias_subsystem.h"
#include "karvo/alias/win/outside_programs.h"
#include "karvo/common/log_lines.h"
#include "karvo/panes/kvflist.h"
#include "karvo/settings/karvo_settings.h"
#include "platform/text/ascii_case.h"
#include "platform/text/paths.h"
#include "platform/win/wide.h"

namespace karvo {
namespace {

// The first bytes of a file; empty when it cannot be read.
std::string FileHead(const std::string& path, DWORD size) {
  // Share read and write, so a file that another program holds open for writing can still be
  // sampled.
  HANDLE file = CreateFileW(win::WidePath(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return {};
  std::string head(size, '\0');
  DWORD read = 0;
  // A failed read counts as zero bytes, so the resize below gives an empty head instead of the
  // zero fill.
  if (!ReadFile(file, head.data(), size, &read, nullptr)) read = 0;
  CloseHandle(file);
  // A shorter file gives fewer bytes: a 10-byte file asked for 48 bytes yields 10.
  head.resize(read);
  return head;
}

alias::SfxAnswer AnswerOf(PromptAnswer answer) {
  switch (answer) {
    case PromptAnswer::Yes: return alias::SfxAnswer::kYes;
    case PromptAnswer::No: return alias::SfxAnswer::kNo;
    // Any answer other than Yes or No, such as closing the prompt, counts as cancel.
    default: return alias::SfxAnswer::kCancel;
  }
}

}  // namespace

void AliasSubsystem::RegisterCommands(CommandRouter& router) {
  router.Register(command::kViewFile, [this] {
    const FileInfo* cursor = form_.ActiveList().CursorItem();
    // Only a cursor entry whose extension is EXE, in any letter case, takes the Enter path; every
    // other case, including no cursor entry, goes to the viewer.
    if (cursor && EqualsIgnoringAsciiCase(alias::ExtensionOf(cursor->Name()), "EXE")) {
      OpenCursorItem();
    } else {
      host_.ViewCursorFile();
    }
  });
}

int AliasSubsystem::OpenCursorItem() {
  // While the file list is hidden, Enter only brings it back.
  if (host_.FilesHidden()) {
    host_.ShowFiles();
    return 0;
  }
  TKVFLIST& pane = form_.ActiveList();
  const FileInfo* cursor = pane.CursorItem();
  // An FTP pane's entries are on the server: there is no local file to open.
  if (!cursor || pane.FtpMode) return 0;
  // Outside command-line mode a folder stops here; during ExecuteText, folders go through the
  // decision below.
  if (cursor->IsFolder() && !command_line_mode_) return 0;
  const std::string name(cursor->Name());
  std::string dir = ActiveFolder();
  if (pane.ArcMode) {
    // An archive entry is extracted first, and its folder replaces the pane folder; a failed
    // extraction ends the opening.
    const std::optional<std::string> extracted = host_.ExtractCursorEntry(pane);
    if (!extracted) return 0;
    dir = StripTailYen(*extracted);
  }
  const std::string path = JoinPath(dir, name);
  const std::string ext = cursor->IsFolder() ? std::string() : alias::ExtensionOf(name);
  const KarvoSettings& settings = form_.Settings();
  const bool viewer_mode = settings.key_info.enter_starts_viewer;
  // Associations apply only outside command-line mode; a matching extension is opened by the shell
  // without consulting DecideOpening.
  if (!command_line_mode_ && alias::OpensByAssociation(ext, settings.info.kanren, settings.info.kanren_reversed)) {
    ShellOpen(path, {}, pane.Directory());
    return 0;
  }
  alias::OpenFacts facts;
  facts.ext = ext;
  facts.archive_pane = pane.ArcMode;
  facts.command_line_mode = command_line_mode_;
  facts.viewer_mode = viewer_mode;
  facts.view_list = settings.info.view_mode;
  // Only the first 48 bytes are checked, and the question is asked only when Enter starts the
  // viewer; otherwise facts.answer keeps its default.
  if (!cursor->IsFolder() && alias::IsSelfExtracting(FileHead(path, 48)) && viewer_mode)
    facts.answer =
        AnswerOf(prompter_.Ask({std::string(kSfxQuestion), "", PromptIcon::Information, PromptButtons::YesNoCancel}));
  // Folders and the entries of an archive pane never count as known archives.
  facts.archive_type_known = !cursor->IsFolder() && !pane.ArcMode && host_.ArchiveTypeKnown(path);
  switch (alias::DecideOpening(facts)) {
    // This is the only case that returns 1: the archive was entered.
    case alias::OpenAction::kEnterArchive: return host_.EnterArchive(pane, name) ? 1 : 0;
    case alias::OpenAction::kPlaySound:
      PlaySoundW(win::WidePath(path).c_str(), nullptr, SND_ASYNC | SND_FILENAME | SND_NODEFAULT);
      return 0;
    case alias::OpenAction::kNothing: return 0;
    case alias::OpenAction::kView:
      // In an archive pane the extracted copy is viewed, since the cursor entry has no local file.
      if (pane.ArcMode) {
        host_.ViewFile(path);
      } else {
        host_.ViewCursorFile();
      }
      return 0;
    case alias::OpenAction::kShellOpen: ShellOpen(path, {}, pane.Directory()); return 0;
    case alias::OpenAction::kRunCommandLine: command_line_.RunCommandLine(false); return 0;
    case alias::OpenAction::kRunDirect:
      Log(log_line::DirectRun(dir, name));
      Log(log_line::kReady);
      ShellOpen(path, {}, pane.Directory());
      return 0;
  }
  return 0;
}

void AliasSubsystem::OpenOnDoubleClick() {
  TKVFLIST& pane = form_.ActiveList();
  const FileInfo* cursor = pane.CursorItem();
  if (!cursor) return;
  // This is a reference into the settings, so OpenCursorItem reads the forced value; the saved
  // value is written back at the end.
  bool& viewer_mode = form_.Settings().key_info.enter_starts_viewer;
  const bool saved_viewer_mode = viewer_mode;
  viewer_mode = true;
  const bool shift = GetKeyState(VK_SHIFT) < 0;
  const std::string name(cursor->Name());
  const bool exe = EqualsIgnoringAsciiCase(alias::ExtensionOf(name), "EXE");
  // A click with Shift up and double-click running off, and any click on a folder or program, acts
  // as Enter; otherwise a file of no known archive type is opened by the shell, and a known
  // archive goes through Enter, which enters it.
  if ((!shift && !form_.Settings().key_info.double_click_runs) || cursor->IsFolder() || exe) {
    OpenCursorItem();
  } else if (!host_.ArchiveTypeKnown(JoinPath(pane.Directory(), name))) {
    ShellOpen(JoinPath(pane.Directory(), name), {}, pane.Directory());
  } else {
    OpenCursorItem();
  }
  viewer_mode = saved_viewer_mode;
}

}  // namespace karvo
