// "ファイル分割" and "ファイル結合": the cursor file of the active pane cut into numbered pieces of a
// fixed size, and marked pieces joined back into one file, in the opposite or the active pane's folder
// (whichever can be written). Both run in the copy bar of the copy engine while the window stays alive,
// and stop on "中止": a stopped split removes the piece it was writing, a stopped or failed join its
// temporary file, leaving an existing file of the joined name as it was.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "karvo/common/win/main_context.h"
#include "karvo/common/win/pane_drives.h"
#include "karvo/fileops/win/copy_engine.h"
#include "platform/prompter.h"

namespace karvo {

class CommandRouter;
struct InfoSettings;

class SplitCommands {
 public:
  SplitCommands(MainContext& form, Prompter& prompter, CopyEngine& engine, const PaneDrives& drives);

  void RegisterCommands(CommandRouter& router);

  void SplitFile();  // "ファイル分割"
  void JoinFiles();  // "ファイル結合"

  // What the commands do after their dialogs. Split: `name` in `folder` cut into pieces of `piece_bytes`
  // in `destination`. Join: `names` of `folder`, in this order, joined into `destination`\`joined_name`.
  // `pane` is the pane the command came from ("MarkDel").
  void SplitInto(TKVFLIST& pane, const std::string& folder, const std::string& name, const std::string& destination,
                 uint64_t piece_bytes);
  void JoinInto(TKVFLIST& pane, const std::string& folder, const std::vector<std::string>& names,
                const std::string& destination, const std::string& joined_name);

 private:
  // TWinSel with the writable panes as destinations; nullopt when cancelled or none can be written.
  std::optional<std::string> ChooseDestination(std::string_view caption, InfoSettings* split);
  // Whether the pane lists a folder (not an archive or FTP); tells the user when not.
  bool InFolderPane(const TKVFLIST& pane);
  // The end of both commands: the failure's message, "MarkDel", the status lines and "Ready.".
  void Finish(TKVFLIST& pane, const std::string& failure);

  MainContext& form_;
  Prompter& prompter_;
  CopyEngine& engine_;
  const PaneDrives& drives_;
};

}  // namespace karvo
