// The alias subsystem of the main window: the alias names of the alias folder, executing command texts
// part by part (aliases inside texts, variables, the internal commands on the panes, outside programs),
// the recording list the pane actions append to, and opening the cursor entry (Enter, double click).
#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "karvo/alias/alias_language.h"
#include "karvo/alias/win/alias_host.h"
#include "karvo/alias/win/command_line_commands.h"
#include "karvo/common/command_router.h"
#include "karvo/common/win/area_roles.h"
#include "karvo/common/win/main_context.h"
#include "platform/file_system.h"
#include "platform/prompter.h"

namespace karvo {

inline constexpr std::string_view kSfxQuestion = "自己解凍書庫です。実行しますか？　［いいえ：直視］";

class AliasSubsystem final : public AliasesRole {
 public:
  AliasSubsystem(MainContext& form, CommandLineCommands& command_line, AliasHost& host, Prompter& prompter,
                 FileSystem& files);

  // --- AliasesRole ---
  void LoadAliases() override;
  bool RecordAliasCommand(std::string_view command) override;
  std::vector<std::string> AliasNames() override { return names_; }
  void RunAlias(std::string_view name) override;
  int OpenCursorItem() override;
  void OpenOnDoubleClick() override;
  // The blinking of the record button: the recorder's handler runs on the alias timer.
  void OnAliasTimer() override {
    if (alias_timer_) alias_timer_();
  }
  void SetAliasTimerHandler(std::function<void()> handler) { alias_timer_ = std::move(handler); }

  // "ファイル閲覧": a program is opened as Enter opens it, any other file goes to the viewer. Registered
  // after the text face, whose plain viewing it takes over.
  void RegisterCommands(CommandRouter& router);

  // --- Executing ---
  // Runs an accepted command text: "[:コマンド:]", the parts in order and their log lines.
  void ExecuteText(const std::string& text);
  bool CommandLineMode() const { return command_line_mode_; }
  // Adds a name registered after start-up.
  void AddAliasName(const std::string& name);

  // --- Recording (started and stopped by the recorder) ---
  void StartRecording() { recording_.emplace(); }
  std::vector<std::string> StopRecording();
  bool Recording() const { return recording_.has_value(); }
  // The lines recorded so far; none when not recording.
  std::vector<std::string> RecordedLines() const { return recording_.value_or(std::vector<std::string>{}); }

 private:
  enum class PartResult { kDone, kNotInternal, kStop };
  PartResult RunInternalCommand(alias::Command command, const std::vector<std::string>& words);
  // False when the execution ends (a program that could not be started).
  bool RunOutsideProgram(const std::string& line, bool last);
  void ChangeFolder(const std::string& argument);
  PartResult CopyOrMove(const std::vector<std::string>& words, bool copy);
  void DeleteMatches(const std::string& argument);
  void RenameMatches(const std::string& mask, const std::string& new_name);
  PartResult MakeFolder(const std::string& argument);
  void FlipMarks(const std::string& argument);
  void Pack(const std::string& archive);
  void Edit(const std::string& file);
  void RestoreFolders(std::string_view keyword);
  // Processes window messages until `done` answers true; false when the program closes first.
  template <typename Done>
  bool WaitFor(Done done);
  void ShellOpen(const std::string& target, const std::string& parameters, const std::string& folder);
  void PathNotFound();
  void FileNotFound();
  void Log(std::string_view line) { form_.AppendLog(line); }
  alias::FolderValues Folders();
  std::string ActiveFolder();  // without a trailing "\"

  MainContext& form_;
  CommandLineCommands& command_line_;
  AliasHost& host_;
  Prompter& prompter_;
  FileSystem& files_;
  std::vector<std::string> names_;
  alias::SavedFolders saved_;
  std::optional<std::vector<std::string>> recording_;
  bool command_line_mode_ = false;
  bool closing_ = false;
  std::function<void()> alias_timer_;
};

}  // namespace karvo
