// The alias subsystem: names, executing command texts and the internal commands (see alias_subsystem.h).
#include "karvo/alias/win/alias_subsystem.h"

#include "karvo/alias/win/outside_programs.h"
#include "karvo/common/log_lines.h"
#include "karvo/panes/kvflist.h"
#include "karvo/settings/karvo_settings.h"
#include "platform/app_locations.h"
#include "platform/text/paths.h"
#include "platform/win/wide.h"

namespace karvo {
namespace {

// Alias files live in this folder under the program folder, one file per alias, named after the
// alias plus the extension below.
constexpr std::string_view kAliasFolder = "alias";
constexpr std::string_view kAliasExtension = ".als";

// The names of the files matching a mask, without "." and "..".
std::vector<std::string> Matches(const std::string& mask) {
  std::vector<std::string> names;
  WIN32_FIND_DATAW data;
  HANDLE find = FindFirstFileW(win::WidePath(mask).c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return names;
  // A do-while loop is used because FindFirstFileW already filled data with the first match.
  do {
    const std::string name = win::Utf8(data.cFileName);
    if (name != "." && name != "..") names.push_back(name);
  } while (FindNextFileW(find, &data));
  FindClose(find);
  return names;
}

bool IsFolderPath(const std::string& path) {
  const DWORD attributes = GetFileAttributesW(win::WidePath(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// The folder part of a path as the commands use it: up to its last "\" ("C:\" for a root file), empty
// for a bare name (the current folder).
std::string FolderPart(const std::string& path) {
  const size_t slash = path.find_last_of('\\');
  // Example: "C:\work\a.txt" gives its parent through ParentPath, while "a.txt" gives "".
  if (slash == std::string::npos) return {};
  return ParentPath(path);
}

std::string FullPathOf(const std::string& path) {
  // An empty path stands for the current folder.
  const std::wstring wide = win::Wide(path.empty() ? "." : path);
  const DWORD size = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  // The first call returns the needed size including the terminator; if it fails, the path comes
  // back unchanged.
  if (size == 0) return path;
  std::wstring full(size, L'\0');
  // The second call returns the length without the terminator, so the resize drops the trailing
  // null.
  full.resize(GetFullPathNameW(wide.c_str(), size, full.data(), nullptr));
  return win::Utf8(full);
}

bool SetCurrentFolder(const std::string& folder) { return SetCurrentDirectoryW(win::WidePath(folder).c_str()) != 0; }

std::string CurrentFolder() {
  const DWORD size = GetCurrentDirectoryW(0, nullptr);
  std::wstring folder(size, L'\0');
  folder.resize(GetCurrentDirectoryW(size, folder.data()));
  std::string text = win::Utf8(folder);
  // A long-path prefix before a drive is dropped: "\\?\C:\work" becomes "C:\work"; "\\?\UNC\..."
  // keeps it, because its sixth character is not ':'.
  if (text.rfind("\\\\?\\", 0) == 0 && text.size() > 6 && text[5] == ':') text.erase(0, 4);
  return text;
}

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  const std::wstring wa = win::Wide(a);
  const std::wstring wb = win::Wide(b);
  // This is an ordinal comparison that ignores case, so letters beyond ASCII also match in either
  // case, and locale rules play no part.
  return CompareStringOrdinal(wa.c_str(), static_cast<int>(wa.size()), wb.c_str(), static_cast<int>(wb.size()), TRUE) ==
         CSTR_EQUAL;
}

std::string SystemMessage(DWORD code) {
  wchar_t* text = nullptr;
  // With ALLOCATE_BUFFER the system allocates the text and stores its address in text, hence the
  // cast of the address of text; the buffer is released with LocalFree.
  FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                 code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  // An unknown code gives "Error " plus the number, for example "Error 1234".
  std::string message = text ? win::Utf8(text) : "Error " + std::to_string(code);
  // message already holds a copy before the buffer is freed; system texts end in a line break,
  // which the loop that follows trims.
  if (text) LocalFree(text);
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r')) message.pop_back();
  return message;
}

}  // namespace

AliasSubsystem::AliasSubsystem(MainContext& form, CommandLineCommands& command_line, AliasHost& host,
                               Prompter& prompter, FileSystem& files)
    : form_(form), command_line_(command_line), host_(host), prompter_(prompter), files_(files) {
  // Texts accepted in the command-line dialog come back here, so CommandLineCommands runs them
  // through ExecuteText.
  command_line_.SetExecutor([this](const std::string& text) { ExecuteText(text); });
}

void AliasSubsystem::LoadAliases() {
  // The names are rebuilt from the folder; AddAliasName adds later names without a reload.
  names_.clear();
  const std::string folder = ProgramFile(kAliasFolder);
  // The folder is created first, so that the listing and the later alias reads find it.
  files_.CreateFolder(folder);
  for (const std::string& file : Matches(JoinPath(folder, "*.als"))) {
    // A file named only ".als" yields no name; "go.als" yields "go".
    if (file.size() <= kAliasExtension.size()) continue;
    names_.push_back(file.substr(0, file.size() - kAliasExtension.size()));
  }
}

void AliasSubsystem::AddAliasName(const std::string& name) {
  // The comparison is exact and case-sensitive; a duplicate leaves the list unchanged.
  for (const std::string& known : names_)
    if (known == name) return;
  names_.push_back(name);
}

bool AliasSubsystem::RecordAliasCommand(std::string_view command) {
  // When no recording is active, nothing is stored and callers skip their log echo.
  if (!recording_) return false;
  recording_->emplace_back(command);
  return true;
}

std::vector<std::string> AliasSubsystem::StopRecording() {
  // When not recording, the result is an empty list; in both cases the recording ends.
  std::vector<std::string> lines = recording_ ? std::move(*recording_) : std::vector<std::string>{};
  recording_.reset();
  return lines;
}

// The name is preset in the command-line dialog, and the accepted text then runs through
// ExecuteText.
void AliasSubsystem::RunAlias(std::string_view name) { command_line_.RunCommandLine(true, std::string(name)); }

std::string AliasSubsystem::ActiveFolder() { return StripTailYen(form_.ActiveList().Directory()); }

alias::FolderValues AliasSubsystem::Folders() {
  // The last value is true only when the right pane is active.
  return {Locations().program_folder, form_.Pane(PaneSide::kLeft).Directory(), form_.Pane(PaneSide::kRight).Directory(),
          form_.ActiveSide() == PaneSide::kRight};
}

// --- Executing a command text ---

void AliasSubsystem::ExecuteText(const std::string& text) {
  // OpenCursorItem reads this flag: during execution, folders go through the decision and
  // associations are bypassed.
  command_line_mode_ = true;
  // A quit seen by WaitFor during an earlier text must not stop this one.
  closing_ = false;
  Log(log_line::Command(text));
  // Relative paths in the parts resolve against the active pane's folder.
  SetCurrentFolder(form_.ActiveList().Directory());
  const alias::AliasExpansion expansion =
      alias::ExpandAliases(text, names_, [this](const std::string& name) -> alias::AliasText {
        // A missing alias file reads as empty text.
        const std::optional<std::string> bytes =
            files_.ReadFile(JoinPath(ProgramFile(kAliasFolder), name + std::string(kAliasExtension)));
        return alias::AliasTextOfFile(bytes.value_or(std::string()));
      });
  // A problem is logged, but the parts that were obtained still run.
  if (!expansion.problem.empty()) Log(log_line::Error(expansion.problem));
  bool hidden = false;
  // Parts run in order until one stops the execution or the program starts closing.
  for (size_t i = 0; i < expansion.parts.size() && !closing_; ++i) {
    const std::string& part = expansion.parts[i];
    const std::vector<std::string> words = alias::SplitWords(part);
    std::vector<std::string> substituted;
    bool folder_inserted = false;
    std::string expanded_line;
    for (const std::string& word : words) {
      std::string value = alias::SubstituteVariables(word, Folders());
      if (value != word) {
        // A changed word held a variable; it is quoted so that a folder with blanks stays one
        // word.
        folder_inserted = true;
        value = alias::QuotedIfNeeded(value);
      }
      expanded_line += value + " ";
      substituted.push_back(std::move(value));
    }
    // Once a part hides commands, no later part is logged either.
    if (alias::HidesCommand(substituted)) hidden = true;
    if (!hidden) Log(log_line::Expanded(expanded_line));
    // Internal commands take their arguments without the quotes a folder with blanks was given.
    std::vector<std::string> arguments;
    for (size_t w = 0; w < words.size(); ++w)
      arguments.push_back(substituted[w] != words[w] ? alias::Unquoted(substituted[w]) : substituted[w]);
    const PartResult result = RunInternalCommand(alias::InternalCommand(arguments), arguments);
    // kStop ends the whole text and kDone moves to the next part; kNotInternal falls through to an
    // outside program.
    if (result == PartResult::kStop) break;
    if (result == PartResult::kDone) continue;
    // An outside program sees the folders of the variables, each kept as one argument.
    std::string line = folder_inserted ? expanded_line : part;
    while (!line.empty() && line.back() == ' ') line.pop_back();
    // The last part is opened by the shell; earlier parts are started as processes, and a failed
    // start ends the text.
    if (!RunOutsideProgram(line, i + 1 == expansion.parts.size())) break;
  }
  form_.Log().LogScrollEnd();
  command_line_mode_ = false;
}

bool AliasSubsystem::RunOutsideProgram(const std::string& line, bool last) {
  std::string resolved;
  // Each candidate program text is resolved, and the path of a candidate that resolved is kept for
  // use below.
  const std::optional<alias::ProgramLine> found = alias::FindProgram(line, [&](const std::string& candidate) {
    const std::optional<std::string> path = ResolveProgram(candidate);
    if (path) resolved = *path;
    return path.has_value();
  });
  if (!found) {
    FileNotFound();
    // A missing program ends only this part; the text goes on.
    return true;
  }
  std::string program = resolved.empty() ? alias::Unquoted(found->program) : resolved;
  std::string parameters = found->parameters;
  // A parameter of exactly "%1" becomes the cursor entry's path in the active folder, quoted if
  // needed; with no cursor entry, only the folder is passed.
  if (parameters == "%1") {
    const FileInfo* cursor = form_.ActiveList().CursorItem();
    parameters = alias::QuotedIfNeeded(JoinPath(ActiveFolder(), cursor ? cursor->Name() : std::string_view()));
  }
  if (!last) {
    // A nonzero result is an error code; the prompt shows it as, for example, "Exec Error 2", and
    // the text stops.
    if (const unsigned long error = StartProcess(program, parameters); error != 0) {
      prompter_.Ask({"Exec Error " + std::to_string(error), "", PromptIcon::Error, PromptButtons::Ok});
      return false;
    }
    return true;
  }
  ShellOpen(program, parameters, ActiveFolder());
  return true;
}

// --- Internal commands ---

AliasSubsystem::PartResult AliasSubsystem::RunInternalCommand(alias::Command command,
                                                              const std::vector<std::string>& words) {
  using alias::Command;
  TKVFLIST& pane = form_.ActiveList();
  switch (command) {
    // A part that is not internal is handed by ExecuteText to an outside program.
    case Command::kNone: return PartResult::kNotInternal;
    case Command::kCd: ChangeFolder(words[1]); break;
    case Command::kCopy:
    // Copy and move share one path; their result can stop the text or send the part to an outside
    // program.
    case Command::kMove: return CopyOrMove(words, command == Command::kCopy);
    case Command::kDel: DeleteMatches(words[1]); break;
    case Command::kRen: RenameMatches(words[1], words[2]); break;
    case Command::kMkdir: return MakeFolder(words[1]);
    case Command::kMark: FlipMarks(words[1]); break;
    case Command::kAllMark:
    case Command::kFileMark:
      // AllMark passes true and FileMark passes false to MarkAll.
      pane.MarkAll(command == Command::kAllMark);
      form_.RefreshPaneStatus(pane);
      break;
    case Command::kClearMark:
      pane.ClearMarks();
      // The counts are rebuilt after the marks change and before the display refresh.
      pane.CountMarks();
      pane.RefreshKeepMarks();
      form_.RefreshPaneStatus(pane);
      break;
    case Command::kNoMarkToCurrentMark:
      // The cursor entry is marked only when nothing is marked, so that later commands on marked
      // files act on it.
      if (pane.MarkCount() == 0 && pane.CursorItem()) pane.SetMark(pane.Cursor, true);
      pane.CountMarks();
      pane.RefreshKeepMarks();
      form_.RefreshPaneStatus(pane);
      break;
    case Command::kMask:
      pane.SetMask(alias::MaskOfArgument(words[1]));
      form_.RefreshPaneStatus(pane);
      break;
    case Command::kPack: Pack(alias::Unquoted(words[1])); break;
    case Command::kEdit: Edit(words[1]); break;
    case Command::kKarvoEdit: host_.OpenInEditor(words[1]); break;
    case Command::kLeftWindow: form_.ActivatePane(PaneSide::kLeft); break;
    case Command::kRightWindow: form_.ActivatePane(PaneSide::kRight); break;
    case Command::kBackupFolda:
      saved_.Backup(words[1], form_.Pane(PaneSide::kLeft).Directory(), form_.Pane(PaneSide::kRight).Directory());
      break;
    case Command::kRestoreFolda: RestoreFolders(words[1]); break;
    // Nothing runs here: hiding is handled by HidesCommand in ExecuteText.
    case Command::kHideCommand: break;
  }
  return PartResult::kDone;
}

void AliasSubsystem::PathNotFound() {
  Log(log_line::Error(log_line::kPathNotFound));
  prompter_.Inform(std::string(log_line::kPathNotFound));
}

void AliasSubsystem::FileNotFound() {
  Log(log_line::Error(log_line::kFileNotFound));
  prompter_.Ask({std::string(log_line::kFileNotFound), "", PromptIcon::Error, PromptButtons::Ok});
}

void AliasSubsystem::ChangeFolder(const std::string& argument) {
  std::string folder = alias::Unquoted(argument);
  // An argument that names no folder with entries falls back to its folder part: "C:\work\a.txt"
  // becomes "C:\work", and a bare name becomes empty and is reported as not found.
  if (Matches(JoinPath(folder, "*.*")).empty() && !IsFolderPath(folder)) folder = FolderPart(folder);
  // SetCurrentFolder also serves as the existence check; a relative argument resolves against the
  // current folder.
  if (folder.empty() || !SetCurrentFolder(folder)) {
    PathNotFound();
    return;
  }
  TKVFLIST& pane = form_.ActiveList();
  // Changing the folder leaves archive browsing.
  if (pane.ArcMode) {
    pane.ArcMode = false;
    pane.ArcName.clear();
  }
  // Reading the current folder gives the full path of a relative argument.
  const std::string current = CurrentFolder();
  // The previous folder is recorded before the pane changes.
  host_.RecordPreviousFolder(pane.Directory());
  pane.SetDirectory(current);
  pane.LoadDirectory();
  form_.RefreshPaneStatus(pane);
}

AliasSubsystem::PartResult AliasSubsystem::CopyOrMove(const std::vector<std::string>& words, bool copy) {
  TKVFLIST& pane = form_.ActiveList();
  // While recording, each marked entry is stored as a "mark" line, so a replay can mark the same
  // entries.
  for (int i = 0; i < pane.Count(); ++i) {
    if (!pane.Marked(i)) continue;
    const std::string line = "mark " + Quoted(pane.Item(i).Name());
    if (RecordAliasCommand(line)) Log(log_line::AliasEcho(line));
  }
  const std::optional<alias::CopyArguments> arguments = alias::ParseCopyArguments(words);
  // Arguments that cannot be parsed make the part an outside program.
  if (!arguments) return PartResult::kNotInternal;
  AliasHost::CopyRequest request;
  request.copy = copy;
  request.preset = arguments->preset;
  request.date_filter = arguments->date_filter.value_or(std::string());
  request.exclude = arguments->exclude.value_or(std::string());
  std::string source = arguments->source;
  // A source of "%1" stands for the cursor entry's full path.
  if (source == "%1" && pane.CursorItem()) source = JoinPath(pane.Directory(), pane.CursorItem()->Name());
  const bool marked = alias::IsMarkFiles(source);
  if (marked) {
    for (int i = 0; i < pane.Count(); ++i)
      if (pane.Marked(i) && !pane.Item(i).IsParent())
        request.entries.push_back({std::string(pane.Item(i).Name()), pane.Item(i).IsFolder()});
    if (request.entries.empty()) {
      Log(log_line::Error(log_line::kNothingMarked));
      return PartResult::kDone;
    }
    // The source becomes the pane folder with a trailing "\", so FolderPart below yields that
    // folder.
    source = StripTailYen(pane.Directory()) + "\\";
  }
  const std::string source_folder = FullPathOf(FolderPart(source));
  const std::string destination = FullPathOf(StripTailYen(arguments->destination));
  // Both folders must exist; afterwards the current folder is left at the destination.
  if (!SetCurrentFolder(source_folder) || !SetCurrentFolder(destination)) {
    PathNotFound();
    return PartResult::kDone;
  }
  request.source = StripTailYen(source_folder) + "\\";
  request.destination = StripTailYen(destination) + "\\";
  if (!marked) {
    // Without marks, the file-name part of the source is a mask: "C:\src\*.txt" takes every match
    // in "C:\src".
    const std::string mask = JoinPath(source_folder, FileNamePart(source));
    for (const std::string& name : Matches(mask))
      request.entries.push_back({name, IsFolderPath(JoinPath(source_folder, name))});
    // When nothing matches, the part ends silently.
    if (request.entries.empty()) return PartResult::kDone;
  }
  std::optional<uint64_t> ticket;
  // Queuing is retried on each pass of the wait until the host accepts the request; if the program
  // closes during either wait, the text stops.
  if (!WaitFor([&] { return (ticket = host_.QueueCopyJob(request)).has_value(); })) return PartResult::kStop;
  if (!WaitFor([&] { return host_.CopyJobDone(*ticket); })) return PartResult::kStop;
  return PartResult::kDone;
}

template <typename Done>
bool AliasSubsystem::WaitFor(Done done) {
  const HWND owner = form_.OwnerWindow();
  while (!done()) {
    // A closing program or a destroyed owner window ends the wait with false.
    if (closing_ || !IsWindow(owner)) return false;
    // The call sleeps until input arrives or 50 ms pass, so done is polled about twenty times a
    // second while idle.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) {
        // The program is ending: the wait ends, and the outer loop sees the quit.
        PostQuitMessage(static_cast<int>(message.wParam));
        closing_ = true;
        return false;
      }
      // A message the form handles itself is neither translated nor dispatched.
      if (form_.PreviewMessage(message)) continue;
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
  return true;
}

void AliasSubsystem::DeleteMatches(const std::string& argument) {
  const std::string mask = alias::Unquoted(argument);
  TKVFLIST& pane = form_.ActiveList();
  std::vector<std::string> paths;
  // The mark-files word deletes the pane's marked entries, never the parent entry; any other
  // argument is a mask within its folder.
  if (alias::IsMarkFiles(mask)) {
    for (int i = 0; i < pane.Count(); ++i)
      if (pane.Marked(i) && !pane.Item(i).IsParent()) paths.push_back(JoinPath(pane.Directory(), pane.Item(i).Name()));
  } else {
    const std::string folder = FullPathOf(FolderPart(mask));
    for (const std::string& name : Matches(JoinPath(folder, FileNamePart(mask))))
      paths.push_back(JoinPath(folder, name));
  }
  // The host is called only with a non-empty list.
  if (!paths.empty()) host_.DeleteList(paths);
  // Both panes are refreshed, since either may show the affected folder.
  for (PaneSide side : {PaneSide::kLeft, PaneSide::kRight}) {
    form_.Pane(side).RefreshKeepMarks();
    form_.RefreshPaneStatus(form_.Pane(side));
  }
}

void AliasSubsystem::RenameMatches(const std::string& mask_word, const std::string& new_name) {
  const std::string mask = alias::Unquoted(mask_word);
  const alias::RenameTarget target = alias::RenameTargetOf(new_name);
  const std::string folder = FullPathOf(FolderPart(mask));
  const std::vector<std::string> matches = Matches(JoinPath(folder, FileNamePart(mask)));
  // No match is logged as a failed rename, and nothing changes.
  if (matches.empty()) {
    Log(log_line::Rename(mask, false));
    return;
  }
  for (const std::string& name : matches) {
    Log(log_line::Rename(mask, true));
    const std::string from = JoinPath(folder, name);
    // In extension mode every match is renamed to its RenameBase, a dot and the new extension.
    if (target.extension_mode) {
      const std::string renamed = alias::RenameBase(name) + "." + target.name;
      MoveFileW(win::WidePath(from).c_str(), win::WidePath(JoinPath(folder, renamed)).c_str());
      Log(log_line::Arrow(renamed));
      continue;
    }
    // A whole new name fits only one file, so only the first match is renamed and the loop ends.
    const std::string to = JoinPath(folder, target.name);
    MoveFileW(win::WidePath(from).c_str(), win::WidePath(to).c_str());
    Log(log_line::Arrow(to));
    break;
  }
  TKVFLIST& pane = form_.ActiveList();
  pane.RefreshKeepMarks();
  form_.RefreshPaneStatus(pane);
}

AliasSubsystem::PartResult AliasSubsystem::MakeFolder(const std::string& argument) {
  // The recorder writes the name in double quotes: they are no part of the name.
  const std::string name = alias::Unquoted(argument);
  TKVFLIST& pane = form_.ActiveList();
  // A name containing "\" is taken as a path; otherwise the folder goes under the pane folder.
  const std::string path = name.find('\\') != std::string::npos ? name : JoinPath(pane.Directory(), name);
  if (!CreateDirectoryW(win::WidePath(path).c_str(), nullptr)) {
    // The error is read right after the failed call, before other calls can replace it.
    const DWORD error = GetLastError();
    prompter_.Ask({SystemMessage(error), "", PromptIcon::Error, PromptButtons::Ok});
    // A failure stops the remaining parts.
    return PartResult::kStop;
  }
  Log(log_line::MakeFolder(path, true));
  pane.RefreshKeepMarks();
  form_.RefreshPaneStatus(pane);
  return PartResult::kDone;
}

void AliasSubsystem::FlipMarks(const std::string& argument) {
  TKVFLIST& pane = form_.ActiveList();
  // The mask is matched on disk in the pane folder; each pane entry with the same name, ignoring
  // case, has its mark toggled.
  for (const std::string& match : Matches(JoinPath(pane.Directory(), alias::Unquoted(argument))))
    for (int i = 0; i < pane.Count(); ++i)
      if (SameNameIgnoringCase(pane.Item(i).Name(), match)) pane.SetMark(i, !pane.Marked(i));
  pane.CountMarks();
  pane.RefreshKeepMarks();
  form_.RefreshPaneStatus(pane);
}

void AliasSubsystem::Pack(const std::string& archive) {
  TKVFLIST& pane = form_.ActiveList();
  std::vector<std::string> names;
  for (int i = 0; i < pane.Count(); ++i)
    if (pane.Marked(i) && !pane.Item(i).IsParent()) names.emplace_back(pane.Item(i).Name());
  // Without marks the cursor entry is packed, unless it is the parent entry.
  if (names.empty() && pane.CursorItem() && !pane.CursorItem()->IsParent())
    names.emplace_back(pane.CursorItem()->Name());
  if (names.empty()) return;
  // A relative archive name resolves against the current folder, which ExecuteText set to the
  // active pane's folder or a later cd changed.
  host_.Pack(FullPathOf(archive), pane.Directory(), names);
  for (PaneSide side : {PaneSide::kLeft, PaneSide::kRight}) {
    form_.Pane(side).RefreshKeepMarks();
    form_.RefreshPaneStatus(form_.Pane(side));
  }
}

void AliasSubsystem::Edit(const std::string& file) {
  const std::string bare = alias::Unquoted(file);
  // The editor receives the file quoted only if needed and starts in the file's folder, or with an
  // empty folder for a bare name.
  ShellOpen(form_.Settings().set.edit, alias::QuotedIfNeeded(file), FolderPart(bare));
  const FileInfo* cursor = form_.ActiveList().CursorItem();
  // The log names the cursor entry, not the argument.
  Log(log_line::Edit(JoinPath(ActiveFolder(), cursor ? cursor->Name() : std::string_view())));
}

void AliasSubsystem::RestoreFolders(std::string_view keyword) {
  const alias::SavedFolders::Restore restore = saved_.Restoring(keyword);
  // Only a side with a saved folder changes, but both panes are reloaded.
  if (restore.left) form_.Pane(PaneSide::kLeft).SetDirectory(*restore.left);
  if (restore.right) form_.Pane(PaneSide::kRight).SetDirectory(*restore.right);
  for (PaneSide side : {PaneSide::kLeft, PaneSide::kRight}) {
    form_.Pane(side).LoadDirectory();
    form_.RefreshPaneStatus(form_.Pane(side));
  }
}

void AliasSubsystem::ShellOpen(const std::string& target, const std::string& parameters, const std::string& folder) {
  karvo::ShellOpen(form_.OwnerWindow(), target, parameters, folder);
}

}  // namespace karvo
