// The areas the alias subsystem reaches, as the running program has them: the copy queue of the file
// operations, deleting a list, the archive facade, the text face, the previous folders and the archives
// listed in the panes.
#pragma once

#include "karvo/alias/win/alias_host.h"
#include "karvo/archive/win/archive_panes.h"
#include "karvo/fileops/win/file_operation.h"
#include "karvo/fileops/win/file_ops_commands.h"
#include "karvo/main/win/main_form.h"
#include "karvo/viewer/win/text_face.h"

namespace karvo {

class AliasLinks final : public AliasHost {
 public:
  AliasLinks(TKVFORM& form, MainRoles& roles, FileOperationCommands& operations, FileOpsCommands& single,
             TextFace& text_face, ArchivePanes& archive_panes)
      : form_(form),
        roles_(roles),
        operations_(operations),
        single_(single),
        text_face_(text_face),
        archive_panes_(archive_panes) {}

  std::optional<uint64_t> QueueCopyJob(const CopyRequest& request) override;
  bool CopyJobDone(uint64_t ticket) override { return operations_.Engine().JobDone(ticket); }
  void DeleteList(const std::vector<std::string>& paths) override { single_.DeleteList(paths); }
  void Pack(const std::string& archive, const std::string& folder, const std::vector<std::string>& names) override;
  bool ArchiveTypeKnown(const std::string& path) override;
  // While the picture face steps through an archive pane, opening the next entry runs under it.
  bool FilesHidden() override {
    return form_.EditorPanelVisible() || (roles_.picture_face->PictureShown() && !picture_browsing);
  }
  void ShowFiles() override { form_.ShowFilerView(); }
  // A member of an archive pane is viewed from its copy in the pane's temporary folder; a picture goes to
  // the picture face.
  void ViewCursorFile() override;
  void ViewFile(const std::string& path) override { text_face_.ViewInViewer(path, form_.ActiveList().Directory()); }
  void OpenInEditor(const std::string& path) override { text_face_.OpenInEditor(path); }
  void RecordPreviousFolder(const std::string& folder) override { roles_.navigation->RecordPreviousFolder(folder); }
  bool EnterArchive(TKVFLIST& pane, const std::string& name) override { return archive_panes_.Enter(pane, name); }
  std::optional<std::string> ExtractCursorEntry(TKVFLIST& pane) override {
    return archive_panes_.ExtractCursorEntry(pane);
  }

  bool picture_browsing = false;  // the picture face opens the next entry of an archive pane

 private:
  TKVFORM& form_;
  MainRoles& roles_;
  FileOperationCommands& operations_;
  FileOpsCommands& single_;
  TextFace& text_face_;
  ArchivePanes& archive_panes_;
};

}  // namespace karvo
