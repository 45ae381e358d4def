// The tool bar dialog Ttoolbardlg ("ﾂｰﾙﾊﾞｰの設定"): the current list on the left, the tools not in it on
// the right; add, remove, separators and order as ToolListEditor does them. RunModal answers IDOK with
// the edited list in Entries().
#pragma once

#include <string>
#include <vector>

#include "karvo/main/tool_bar_model.h"
#include "platform/win/dialog.h"
#include "platform/win/handles.h"

namespace karvo {

class TToolBarDlg final : public win::Dialog {
 public:
  explicit TToolBarDlg(std::vector<std::string> entries);

  const std::vector<std::string>& Entries() const { return editor_.Entries(); }

 protected:
  void OnInit() override;
  bool OnCommand(int id, int code) override;

 private:
  void Fill(int chosen);
  int Chosen(int list) const;
  void AddChosen();
  void RemoveChosen();

  ToolListEditor editor_;
  win::UniqueGdiObject list_font_;
};

}  // namespace karvo
