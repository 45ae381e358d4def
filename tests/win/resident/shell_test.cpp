// Shell integration in the running program: the data a drag out of a pane carries (formats, names, the
// temporary mark), drops on a pane from the other pane (the copy command with its conflict dialog) and
// from another source (the shell's operation, a folder refused into itself), a drop on the launcher,
// the shell's context menu of three marked files and the pane pop-up with "Context" off, and
// "他アプリへのドロップ" through its chooser with "NODROP".
#include <windows.h>
#include <gtest/gtest.h>
#include <shellapi.h>
#include <shlobj.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "karvo/alias/win/alias_dialogs.h"
#include "karvo/fileops/copy_rules.h"
#include "karvo/main/win/main_form.h"
#include "karvo/resident/win/shell_dialogs_ids.h"
#include "karvo/resident/win/shell_subsystem.h"
#include "platform/win/ole_drag.h"
#include "platform/win/wide.h"
#include "tests/support/memory_store.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/win/dialog_driver.h"
#include "tests/support/win/running_program.h"
#include "tests/support/win/temp_folder.h"

namespace karvo {
namespace {

using testing::PumpMessages;

// The file is written in binary so content bytes are stored unchanged. The ofstream is a
// temporary, so it flushes and closes at the end of the statement.
void MakeFile(const std::string& path, const std::string& content) {
  std::ofstream(win::Wide(path).c_str(), std::ios::binary) << content;
}
std::string Read(const std::string& path) {
  std::ifstream in(win::Wide(path).c_str(), std::ios::binary);
  if (!in) return "<none>";
  return std::string(std::istreambuf_iterator<char>(in), {});
}
// INVALID_FILE_ATTRIBUTES means the path was not found; folders and files both count as existing.
bool Exists(const std::string& path) { return GetFileAttributesW(win::Wide(path).c_str()) != INVALID_FILE_ATTRIBUTES; }
void MakeFolder(const std::string& path) { CreateDirectoryW(win::Wide(path).c_str(), nullptr); }

// The names a dropped-files block holds, as a receiver reads them.
std::vector<std::string> NamesIn(HDROP drop) {
  std::vector<std::string> names;
  // Index 0xFFFFFFFF makes DragQueryFileW return the number of names instead of copying one.
  for (UINT i = 0; i < DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0); ++i) {
    wchar_t name[MAX_PATH] = {};
    // Each name is copied into a MAX_PATH buffer, which is cut at that length; the names in these
    // tests are far shorter.
    DragQueryFileW(drop, i, name, MAX_PATH);
    names.push_back(win::Utf8(name));
  }
  return names;
}

// The formats a data object offers, by clipboard format.
std::vector<CLIPFORMAT> OfferedFormats(IDataObject* data) {
  std::vector<CLIPFORMAT> formats;
  IEnumFORMATETC* list = nullptr;
  // A data object that cannot list its formats yields an empty list, which makes every format
  // check in the drag test fail.
  if (FAILED(data->EnumFormatEtc(DATADIR_GET, &list))) return formats;
  FORMATETC format{};
  while (list->Next(1, &format, nullptr) == S_OK) formats.push_back(format.cfFormat);
  list->Release();
  return formats;
}

// The paths a "Shell IDList Array" names (parent list + each child list).
std::vector<std::string> IdListPaths(IDataObject* data) {
  std::vector<std::string> paths;
  // The format number comes from registering the shell's name, so it matches the number the drag
  // source used.
  FORMATETC format{static_cast<CLIPFORMAT>(RegisterClipboardFormatW(CFSTR_SHELLIDLIST)), nullptr, DVASPECT_CONTENT, -1,
                   TYMED_HGLOBAL};
  STGMEDIUM medium{};
  if (FAILED(data->GetData(&format, &medium))) return paths;
  const auto* array = static_cast<const CIDA*>(GlobalLock(medium.hGlobal));
  const auto* base = reinterpret_cast<const BYTE*>(array);
  // A CIDA holds cidl + 1 offsets from its own start. Entry 0 is the parent folder's absolute
  // list, and entries 1 to cidl are children relative to it, which is why the loop runs from 1 to
  // cidl inclusive. For example, two dragged files give cidl 2 and three offsets.
  const auto parent = reinterpret_cast<PCIDLIST_ABSOLUTE>(base + array->aoffset[0]);
  for (UINT i = 1; i <= array->cidl; ++i) {
    // ILCombine allocates a new absolute list, which is freed with CoTaskMemFree once its path has
    // been read.
    PIDLIST_ABSOLUTE item = ILCombine(parent, reinterpret_cast<PCUIDLIST_RELATIVE>(base + array->aoffset[i]));
    wchar_t path[MAX_PATH] = {};
    SHGetPathFromIDListW(item, path);
    paths.push_back(win::Utf8(path));
    CoTaskMemFree(item);
  }
  GlobalUnlock(medium.hGlobal);
  ReleaseStgMedium(&medium);
  return paths;
}

// The files a "FileGroupDescriptorW" names, each with what its "FileContents" stream holds.
std::vector<std::pair<std::string, std::string>> DescribedFiles(IDataObject* data) {
  std::vector<std::pair<std::string, std::string>> files;
  FORMATETC format{static_cast<CLIPFORMAT>(RegisterClipboardFormatW(CFSTR_FILEDESCRIPTORW)), nullptr, DVASPECT_CONTENT,
                   -1, TYMED_HGLOBAL};
  STGMEDIUM medium{};
  if (FAILED(data->GetData(&format, &medium))) return files;
  const auto* group = static_cast<const FILEGROUPDESCRIPTORW*>(GlobalLock(medium.hGlobal));
  for (UINT i = 0; i < group->cItems; ++i) {
    FORMATETC contents{static_cast<CLIPFORMAT>(RegisterClipboardFormatW(CFSTR_FILECONTENTS)), nullptr, DVASPECT_CONTENT,
                       static_cast<LONG>(i), TYMED_ISTREAM};
    STGMEDIUM stream{};
    std::string text;
    if (SUCCEEDED(data->GetData(&contents, &stream))) {
      char buffer[64] = {};
      ULONG read = 0;
      // Only the first 64 bytes are read, which covers the few bytes each test file holds. If the
      // stream request fails, the file still appears, with empty text.
      stream.pstm->Read(buffer, sizeof buffer, &read);
      text.assign(buffer, read);
      ReleaseStgMedium(&stream);
    }
    files.emplace_back(win::Utf8(group->fgd[i].cFileName), text);
  }
  GlobalUnlock(medium.hGlobal);
  ReleaseStgMedium(&medium);
  return files;
}

// The drag loop's side of a drop, as ole32 calls a target: enter, over, then drop at `screen`.
DWORD DeliverDrop(IDropTarget* target, IDataObject* data, POINT screen,
                  DWORD allowed = DROPEFFECT_COPY | DROPEFFECT_MOVE) {
  // The effect is reset before each call because the target writes its answer into it. DragEnter's
  // answer is discarded; only DragOver decides whether Drop happens.
  DWORD effect = allowed;
  const POINTL at{screen.x, screen.y};
  target->DragEnter(data, MK_LBUTTON, at, &effect);
  effect = allowed;
  target->DragOver(MK_LBUTTON, at, &effect);
  // A refused position ends with DragLeave and no Drop, as when a drag is released over a target
  // that said no.
  if (effect == DROPEFFECT_NONE) {
    target->DragLeave();
    return DROPEFFECT_NONE;
  }
  effect = allowed;
  // Key state 0 on Drop says the button is already up, as at a real release. The value returned is
  // the effect the target reports.
  target->Drop(data, 0, at, &effect);
  return effect;
}

// Another program's drag as the shell offers it at its plainest: only CF_HDROP, with narrow names.
class NarrowHdropData final : public IDataObject {
 public:
  explicit NarrowHdropData(std::vector<std::string> paths) : paths_(std::move(paths)) {}
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDataObject)) {
      *out = this;
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  // Fixed counts mean the object never deletes itself; it lives on the test's stack and must
  // outlast every use in the drop.
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) override {
    // Only CF_HDROP in global memory is served, so a receiver must be able to work from this one
    // format.
    if (format->cfFormat != CF_HDROP || !(format->tymed & TYMED_HGLOBAL)) return DV_E_FORMATETC;
    std::string list;
    // Each path is followed by a NUL, with one more NUL at the end. For {"C:\\a"} the list is
    // "C:\\a", NUL, NUL.
    for (const std::string& path : paths_) list += path + '\0';
    list += '\0';
    // GHND zero-fills the block, which leaves DROPFILES::fWide false, so receivers read the names
    // as narrow code-page text.
    HGLOBAL memory = GlobalAlloc(GHND, sizeof(DROPFILES) + list.size());
    auto* drop = static_cast<DROPFILES*>(GlobalLock(memory));
    // pFiles is the offset from the block's start to the first name, here just past the header.
    drop->pFiles = sizeof(DROPFILES);
    memcpy(reinterpret_cast<char*>(drop) + sizeof(DROPFILES), list.data(), list.size());
    GlobalUnlock(memory);
    medium->tymed = TYMED_HGLOBAL;
    // With pUnkForRelease null, the caller owns the block and frees it through ReleaseStgMedium.
    medium->hGlobal = memory;
    medium->pUnkForRelease = nullptr;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* format) override {
    return format->cfFormat == CF_HDROP ? S_OK : DV_E_FORMATETC;
  }
  HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD, IEnumFORMATETC**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override { return E_NOTIMPL; }

 private:
  std::vector<std::string> paths_;
};

class ShellTest : public ::testing::Test {
 protected:
  // The folders are made before the program starts, so its panes open on left and right. outside_
  // plays another program's folder.
  void SetUp() override {
    left_ = temp_.File("left");
    right_ = temp_.File("right");
    outside_ = temp_.File("outside");
    for (const std::string& folder : {left_, right_, outside_}) MakeFolder(folder);
  }
  // Starting is separate from SetUp so each test can create its files first and have them listed
  // on the panes' first read.
  void Start() {
    program_ = std::make_unique<testing::RunningProgram>(prompter_, registry_, std::vector<std::string>{left_, right_});
    ASSERT_TRUE(program_->created());
  }
  void TearDown() override { program_.reset(); }

  ShellSubsystem& Shell() { return program_->subsystems().Shell(); }
  TKVFORM& Form() { return program_->form(); }
  TKVFLIST& Pane(PaneSide side) { return Form().Pane(side); }
  // Mouse messages and drop points go to the pane's line area window, not to the form.
  HWND Lines(PaneSide side) { return Form().ListWindow(Pane(side)).LineArea(); }
  void Pump(int ms) { PumpMessages(ms, program_->Preview()); }
  void Reload() {
    for (PaneSide side : {PaneSide::kLeft, PaneSide::kRight}) Pane(side).LoadDirectory();
  }
  // A missing name records a failure and returns row 0, so the test goes on with a wrong row
  // rather than stopping.
  int Row(PaneSide side, const std::string& name) {
    for (int i = 0; i < Pane(side).Count(); ++i)
      if (Pane(side).Item(i).Name() == name) return i;
    ADD_FAILURE() << name << " is not listed";
    return 0;
  }
  // Marks the left pane's entries of these names; answers their full paths in pane order.
  std::vector<std::string> MarkLeft(const std::vector<std::string>& names) {
    TKVFLIST& left = Pane(PaneSide::kLeft);
    for (const std::string& name : names) left.SetMark(Row(PaneSide::kLeft, name), true);
    left.CountMarks();
    std::vector<std::string> paths;
    for (int i = 0; i < left.Count(); ++i)
      if (left.Marked(i)) paths.push_back(left_ + "\\" + std::string(left.Item(i).Name()));
    return paths;
  }
  // A left-button drag out of the pane, started on the row of `name` as the mouse starts it.
  void DragWithMouse(PaneSide side, const std::string& name) {
    TKVFLIST& pane = Pane(side);
    // The y coordinate is the middle of the row as shown, counted from the top visible line. With
    // TopLine 0 and LineHeight 16, row 2 gives 2*16+8 = 40.
    const int y = (Row(side, name) - pane.TopLine) * pane.LineHeight + pane.LineHeight / 2;
    SendMessageW(Lines(side), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(40, y));
    // A move of 30 pixels each way passes the system drag threshold. The tests count on the drag
    // having run by the time these calls return.
    SendMessageW(Lines(side), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(40 + 30, y + 30));
    SendMessageW(Lines(side), WM_LBUTTONUP, 0, MAKELPARAM(40 + 30, y + 30));
  }
  POINT ScreenPointIn(PaneSide side) {
    RECT area{};
    GetWindowRect(Lines(side), &area);
    // The point is 30 pixels inside the line area's upper-left corner, in screen coordinates as
    // drop targets receive them.
    return {area.left + 30, area.top + 30};
  }
  bool Lists(PaneSide side, const std::string& name) {
    for (int i = 0; i < Pane(side).Count(); ++i)
      if (Pane(side).Item(i).Name() == name) return true;
    return false;
  }
  bool WaitForListing(PaneSide side, const std::string& name) {
    // The pane is polled in 50 ms pump steps for up to 3 seconds, since the listing changes only
    // while messages are pumped.
    for (int waited = 0; waited < 3000 && !Lists(side, name); waited += 50) Pump(50);
    return Lists(side, name);
  }
  bool WaitUntilIdle() {
    // Messages are pumped for up to 30 seconds while a file operation runs. The result is false if
    // one is still busy at the end.
    for (int waited = 0; waited < 30000 && program_->roles().file_operations->OperationBusy(); waited += 30) Pump(30);
    return !program_->roles().file_operations->OperationBusy();
  }

  testing::TempFolder temp_;
  std::string left_, right_, outside_;
  testing::ScriptedPrompter prompter_;
  testing::MemoryStore registry_;
  std::unique_ptr<testing::RunningProgram> program_;
};

TEST_F(ShellTest, ADragOutCarriesTheMarkedEntriesOrTheCursorEntryInTheShellsFormats) {
  const std::string unicode = "\xCE\xA9 \xF0\x9F\x98\x80.txt";  // "Ω 😀.txt": no Shift-JIS form
  // Each file holds its own name, so the descriptor contents check can tell the files apart.
  for (const std::string name : {"a.txt", "b.txt", "c.txt"}) MakeFile(left_ + "\\" + name, name);
  MakeFile(left_ + "\\" + unicode, "u");
  Start();
  TKVFLIST& left = Pane(PaneSide::kLeft);
  const std::vector<std::string> expected = MarkLeft({unicode, "a.txt"});
  ASSERT_EQ(expected.size(), 2u);

  int drags = 0;
  Shell().on_drag_data = [&](IDataObject* data) {
    ++drags;
    const std::vector<CLIPFORMAT> formats = OfferedFormats(data);
    // CF_HDROP has a fixed number, but the shell's other formats are looked up by the numbers
    // RegisterClipboardFormatW returns for their names.
    for (UINT wanted : {UINT{CF_HDROP}, RegisterClipboardFormatW(CFSTR_SHELLIDLIST),
                        RegisterClipboardFormatW(CFSTR_PREFERREDDROPEFFECT)})
      EXPECT_NE(std::find(formats.begin(), formats.end(), wanted), formats.end()) << wanted;
    // CF_HDROP as a receiver reads it: wide names, every character intact.
    FORMATETC format{CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    STGMEDIUM medium{};
    ASSERT_EQ(data->GetData(&format, &medium), S_OK);
    // fWide true means the names are UTF-16, which is what keeps the Unicode name intact.
    EXPECT_TRUE(static_cast<DROPFILES*>(GlobalLock(medium.hGlobal))->fWide);
    GlobalUnlock(medium.hGlobal);
    const std::vector<std::string> names = NamesIn(static_cast<HDROP>(medium.hGlobal));
    ReleaseStgMedium(&medium);
    EXPECT_EQ(names, expected);
    EXPECT_EQ(IdListPaths(data), expected);
    // Files also go as descriptors with their contents: each name (wide) and what the file holds.
    std::vector<std::pair<std::string, std::string>> described;
    // Each descriptor name is the path after the folder and its backslash, so left_ + "\\a.txt"
    // gives "a.txt".
    for (const std::string& path : expected) described.emplace_back(path.substr(left_.size() + 1), Read(path));
    EXPECT_EQ(DescribedFiles(data), described);
    // The data object records the line area window the drag started from.
    EXPECT_EQ(win::DragSourceWindow(data), Lines(PaneSide::kLeft));
  };
  DragWithMouse(PaneSide::kLeft, "a.txt");
  EXPECT_EQ(drags, 1);
  // Pressing on a marked entry and dragging keeps the marks.
  EXPECT_EQ(left.MarkCount(), 2);

  // Nothing marked: the cursor entry alone, marked while the drag runs and not after it.
  left.ClearMarks();
  left.CountMarks();
  Shell().on_drag_data = [&](IDataObject* data) {
    ++drags;
    EXPECT_EQ(win::DroppedPaths(data), std::vector<std::string>{left_ + "\\b.txt"});
    EXPECT_TRUE(left.Marked(Row(PaneSide::kLeft, "b.txt")));
  };
  DragWithMouse(PaneSide::kLeft, "b.txt");
  EXPECT_EQ(drags, 2);
  // After the drag every entry, b.txt included, must be unmarked again.
  for (int i = 0; i < left.Count(); ++i) EXPECT_FALSE(left.Marked(i)) << left.Item(i).Name();
  EXPECT_EQ(left.MarkCount(), 0);

  // A click without a move starts no drag.
  const int y = Row(PaneSide::kLeft, "c.txt") * left.LineHeight + 2;
  SendMessageW(Lines(PaneSide::kLeft), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(40, y));
  SendMessageW(Lines(PaneSide::kLeft), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(41, y));
  SendMessageW(Lines(PaneSide::kLeft), WM_LBUTTONUP, 0, MAKELPARAM(41, y));
  EXPECT_EQ(drags, 2);
}

TEST_F(ShellTest, ADropFromTheOtherPaneGoesThroughTheCopyCommandWithItsConflictDialog) {
  MakeFile(left_ + "\\a.txt", "new a");
  MakeFile(left_ + "\\b.txt", "b");
  MakeFile(right_ + "\\a.txt", "old a");
  Start();
  // own_pane starts non-zero, so a hook that never ran cannot pass the DROPEFFECT_NONE check.
  DWORD own_pane = 1, dropped = 0;
  Shell().on_drag_data = [&](IDataObject* data) {
    // Over its own pane a drag is refused; over the other pane it is offered.
    DWORD effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    Shell().PaneDropTarget(PaneSide::kLeft)->DragEnter(data, MK_LBUTTON, {0, 0}, &effect);
    own_pane = effect;
    Shell().PaneDropTarget(PaneSide::kLeft)->DragLeave();
    dropped = DeliverDrop(Shell().PaneDropTarget(PaneSide::kRight), data, ScreenPointIn(PaneSide::kRight));
  };
  testing::DialogDriver driver;
  // Two dialogs are expected in order: the program's choice between copy and move, then the copy
  // engine's overwrite question for a.txt, which exists on both sides.
  driver.Expect("ファイル処理", [](testing::OpenDialog& dialog) { dialog.Click("コピー"); });
  // The copy engine's own question: only the ordinary copy asks it.
  driver.Expect("a.txt", [](testing::OpenDialog& dialog) {
    SendMessageW(FindWindowExW(dialog.hwnd(), nullptr, L"Button", L"上書き(&O)"), BM_CLICK, 0, 0);
    dialog.Click(IDOK);
  });
  driver.Run([&] {
    DragWithMouse(PaneSide::kLeft, "a.txt");
    EXPECT_TRUE(WaitUntilIdle());
  });
  EXPECT_EQ(own_pane, DWORD{DROPEFFECT_NONE});
  EXPECT_EQ(dropped, DWORD{DROPEFFECT_COPY});
  EXPECT_EQ(Read(right_ + "\\a.txt"), "new a");
  // Only the dragged cursor entry is copied; b.txt was not marked, so it stays behind.
  EXPECT_FALSE(Exists(right_ + "\\b.txt"));
  EXPECT_EQ(Form().ActiveSide(), PaneSide::kRight);
  EXPECT_EQ(Pane(PaneSide::kLeft).MarkCount(), 0);

  // A move of a folder from the other pane into its own sub-folder: refused as the command refuses it.
  MakeFolder(left_ + "\\tree");
  MakeFolder(left_ + "\\tree\\inner");
  // The right pane shows tree\inner, so moving tree there would put the folder inside its own
  // sub-folder.
  Pane(PaneSide::kRight).SetDirectory(left_ + "\\tree\\inner");
  Reload();
  Form().ActivatePane(PaneSide::kLeft);
  Pane(PaneSide::kLeft).Cursor = Row(PaneSide::kLeft, "tree");
  // The number of questions asked so far lets the check below expect exactly one new question.
  const size_t asked = prompter_.asked().size();
  testing::DialogDriver move_driver;
  move_driver.Expect("ファイル処理", [](testing::OpenDialog& dialog) { dialog.Click("移動"); });
  move_driver.Run([&] {
    Shell().DragOut(Pane(PaneSide::kLeft));
    WaitUntilIdle();
  });
  ASSERT_EQ(prompter_.asked().size(), asked + 1);
  EXPECT_EQ(prompter_.asked().back().text, copying::kIntoItself);
  // The sub-folder is still in place, so nothing was moved.
  EXPECT_TRUE(Exists(left_ + "\\tree\\inner"));
}

TEST_F(ShellTest, ADropFromAnotherProgramGoesThroughTheShellAndNeverIntoItself) {
  MakeFile(outside_ + "\\x.txt", "x");
  MakeFile(outside_ + "\\y.txt", "y");
  MakeFolder(right_ + "\\sub");
  Start();
  IDropTarget* right = Shell().PaneDropTarget(PaneSide::kRight);
  ASSERT_NE(right, nullptr);
  struct Case {
    const char* button;  // the answer to "ファイル処理", or null for Esc
    std::string dropped;
    bool copied;
    bool source_kept;
  };
  // Esc leaves x.txt where it is and copies nothing, Copy copies x.txt and keeps the source, and
  // Move takes y.txt away from outside_. Each case drops a file the earlier cases left in place.
  const Case cases[] = {
      {nullptr, outside_ + "\\x.txt", false, true},
      {"コピー", outside_ + "\\x.txt", true, true},
      {"移動", outside_ + "\\y.txt", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dropped + (c.button ? c.button : " Esc"));
    NarrowHdropData data({c.dropped});
    testing::DialogDriver driver;
    driver.Expect("ファイル処理",
                  c.button ? testing::DialogDriver::Script([&](testing::OpenDialog& dialog) { dialog.Click(c.button); })
                           : testing::PressEscape());
    driver.Run([&] { DeliverDrop(right, &data, ScreenPointIn(PaneSide::kRight)); });
    // The name is the part after outside_ and its backslash, so outside_ + "\\y.txt" gives
    // "y.txt".
    const std::string name = c.dropped.substr(outside_.size() + 1);
    EXPECT_EQ(Exists(right_ + "\\" + name), c.copied);
    EXPECT_EQ(Exists(c.dropped), c.source_kept);
    if (c.copied) {
      // The listing may lag behind the copy, so the pane is waited on before the active side is
      // checked.
      EXPECT_TRUE(WaitForListing(PaneSide::kRight, name));
      EXPECT_EQ(Form().ActiveSide(), PaneSide::kRight);
    }
  }

  // Another program's drop out of the folder the left pane shows is still its own drop: the shell copies
  // the dropped file, not the left pane's marked entries.
  MakeFile(left_ + "\\dropped.txt", "d");
  MakeFile(left_ + "\\marked.txt", "m");
  Reload();
  // marked.txt is marked so the check can show that the drop ignores the pane's marks.
  MarkLeft({"marked.txt"});
  Form().ActivatePane(PaneSide::kLeft);
  {
    NarrowHdropData data({left_ + "\\dropped.txt"});
    testing::DialogDriver driver;
    driver.Expect("ファイル処理", [](testing::OpenDialog& dialog) { dialog.Click("コピー"); });
    driver.Run([&] {
      DeliverDrop(right, &data, ScreenPointIn(PaneSide::kRight));
      WaitUntilIdle();
    });
    EXPECT_TRUE(Exists(right_ + "\\dropped.txt"));
    EXPECT_FALSE(Exists(right_ + "\\marked.txt"));
  }

  // A folder dropped on the pane that shows it, or one of its sub-folders: refused, nothing made.
  for (const std::string& shown : {right_, right_ + "\\sub"}) {
    Pane(PaneSide::kRight).SetDirectory(shown);
    Reload();
    // right_ itself is dropped. On the first pass the pane shows that folder; on the second it
    // shows its sub-folder.
    NarrowHdropData data({right_});
    const size_t asked = prompter_.asked().size();
    testing::DialogDriver driver;
    driver.Expect("ファイル処理", [](testing::OpenDialog& dialog) { dialog.Click("コピー"); });
    driver.Run([&] { DeliverDrop(right, &data, ScreenPointIn(PaneSide::kRight)); });
    ASSERT_EQ(prompter_.asked().size(), asked + 1) << shown;
    EXPECT_EQ(prompter_.asked().back().text, copying::kIntoItself);
    // A copy would have made a folder named "right" inside the shown one, so its absence shows
    // nothing was made.
    EXPECT_FALSE(Exists(shown + "\\right"));
  }
}

TEST_F(ShellTest, ADropOnTheLauncherAsksForTheAliasName) {
  // The file is empty because only its name matters to the launcher.
  MakeFile(outside_ + "\\tool.exe", "");
  Start();
  IDropTarget* launcher = Shell().LauncherDropTarget();
  ASSERT_NE(launcher, nullptr);
  NarrowHdropData data({outside_ + "\\tool.exe"});
  testing::DialogDriver driver;
  driver.Expect(std::string(alias_texts::kDropCaption), [](testing::OpenDialog& dialog) {
    EXPECT_EQ(dialog.FocusText(), "tool.exe");
    dialog.Press(VK_ESCAPE);
  });
  // The drop reports a copy effect even though the alias dialog is then cancelled with Esc.
  driver.Run([&] { EXPECT_EQ(DeliverDrop(launcher, &data, {0, 0}), DWORD{DROPEFFECT_COPY}); });
  EXPECT_EQ(driver.answered().size(), 1u);
}

// The menu shown while `action` runs, read and closed as soon as it shows.
std::vector<std::string> shown_menu;
// The timer callback runs from the modal menu's message loop. It finds the visible menu window by
// its system class "#32768", copies its captions and closes it with EndMenu.
void CALLBACK ReadShownMenu(HWND, UINT, UINT_PTR, DWORD) {
  const HWND window = FindWindowW(L"#32768", nullptr);
  if (!window || !IsWindowVisible(window)) return;
  // MN_GETHMENU returns the HMENU behind the menu window.
  const auto menu = reinterpret_cast<HMENU>(SendMessageW(window, MN_GETHMENU, 0, 0));
  shown_menu.clear();
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    wchar_t text[128] = {};
    GetMenuStringW(menu, static_cast<UINT>(i), text, 128, MF_BYPOSITION);
    shown_menu.push_back(win::Utf8(text));
  }
  EndMenu();
}
std::vector<std::string> MenuShownBy(const std::function<void()>& action) {
  shown_menu = {"<none>"};
  // A thread timer with no window fires in any message loop on this thread, including the one a
  // popup menu runs while action blocks.
  const UINT_PTR timer = SetTimer(nullptr, 0, 100, ReadShownMenu);
  action();
  KillTimer(nullptr, timer);
  return shown_menu;
}

TEST_F(ShellTest, TheShellsContextMenuOfThreeMarkedFilesAndThePopupWithContextOff) {
  for (const std::string name : {"one.txt", "two.txt", "three.txt", "other.txt"}) MakeFile(left_ + "\\" + name, name);
  Start();
  TKVFLIST& left = Pane(PaneSide::kLeft);
  MarkLeft({"one.txt", "two.txt", "three.txt"});
  // The menu is built for the three marked files, not for the cursor entry.
  std::unique_ptr<win::ShellContextMenu> menu = Shell().ContextMenuOf(left);
  ASSERT_NE(menu, nullptr);
  std::vector<std::string> captions, verbs;
  for (int i = 0; i < GetMenuItemCount(menu->Menu()); ++i) {
    wchar_t text[128] = {};
    GetMenuStringW(menu->Menu(), static_cast<UINT>(i), text, 128, MF_BYPOSITION);
    captions.push_back(win::Utf8(text));
    // VerbOf maps each item's command id to the shell verb, which does not depend on the UI
    // language the way captions do.
    verbs.push_back(menu->VerbOf(GetMenuItemID(menu->Menu(), i)));
  }
  std::string listed;
  // The captions and verbs are joined only for the failure message.
  for (size_t i = 0; i < captions.size(); ++i) listed += captions[i] + " [" + verbs[i] + "] ";
  // The items every file has, by their verbs: whatever handlers the system adds besides.
  for (const char* verb : {"copy", "delete", "properties"})
    EXPECT_NE(std::find(verbs.begin(), verbs.end(), verb), verbs.end()) << verb << " in " << listed;

  // A right click with "Context" on shows that menu; off, the pane pop-up menu.
  const auto right_click = [&] {
    const POINT at = ScreenPointIn(PaneSide::kLeft);
    // WM_CONTEXTMENU carries the line area as wParam and screen coordinates in lParam, as Windows
    // sends it for a right click.
    SendMessageW(Form().hwnd(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(Lines(PaneSide::kLeft)),
                 MAKELPARAM(at.x, at.y));
  };
  Form().Settings().key_info.context_menu = true;
  EXPECT_EQ(MenuShownBy(right_click), captions);
  EXPECT_EQ(left.MarkCount(), 3) << "a menu closed without a choice changes nothing";
  Form().Settings().key_info.context_menu = false;
  const std::vector<std::string> popup = MenuShownBy(right_click);
  EXPECT_NE(popup, captions);
  EXPECT_NE(std::find_if(popup.begin(), popup.end(),
                         [](const std::string& caption) { return caption.starts_with("名前の変更"); }),
            popup.end())
      << popup.size();
  // The key command with "Context" on: the shell's menu again; on ".." nothing.
  Form().Settings().key_info.context_menu = true;
  left.Cursor = Row(PaneSide::kLeft, "one.txt");
  EXPECT_EQ(MenuShownBy([&] { Form().InvokeCommand("コンテキストメニュー"); }), captions);
  left.ClearMarks();
  left.CountMarks();
  // Row 0 is ".." and nothing is marked, so no menu is expected and the marker comes back.
  left.Cursor = 0;
  ASSERT_TRUE(left.Item(0).IsParent());
  EXPECT_EQ(MenuShownBy([&] { Form().InvokeCommand("コンテキストメニュー"); }), std::vector<std::string>{"<none>"});
}

TEST_F(ShellTest, AltEnterAndThePropertiesCommandShowTheShellsPropertySheet) {
  MakeFile(left_ + "\\a.txt", "a");
  Start();
  TKVFLIST& left = Pane(PaneSide::kLeft);
  left.Cursor = Row(PaneSide::kLeft, "a.txt");
  // Alt+Enter through the context menu's "properties", the menu command through the shell's verb.
  const std::pair<const char*, std::function<void()>> asks[] = {
      {"Alt+Enter", [&] { Shell().ShowProperties(); }},
      {"プロパティ", [&] { EXPECT_TRUE(Form().InvokeCommand("プロパティ")); }},
  };
  for (const auto& [what, ask] : asks) {
    SCOPED_TRACE(what);
    testing::DialogDriver driver;
    // The sheet's title is the file name followed by "のプロパティ", and Esc closes it.
    driver.Expect("a.txtのプロパティ", testing::PressEscape());
    driver.Run(ask);
    EXPECT_EQ(driver.answered().size(), 1u);
  }
  // Alt+Enter on "..": nothing (the driver fails on any dialog).
  left.Cursor = 0;
  ASSERT_TRUE(left.Item(0).IsParent());
  testing::DialogDriver none;
  none.Run([&] { Shell().ShowProperties(); });
  EXPECT_TRUE(none.answered().empty());
}

// A top-level window that accepts dropped files and keeps the names of the last drop.
struct Receiver {
  // The window procedure handles WM_DROPFILES by reading the names, releasing the drop and
  // counting it; every other message goes to DefWindowProcW.
  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_DROPFILES) {
      // The object pointer is stored after the window is created, and WM_DROPFILES comes only
      // later, so the pointer is set by then.
      auto* self = reinterpret_cast<Receiver*>(GetWindowLongPtrW(window, GWLP_USERDATA));
      auto drop = reinterpret_cast<HDROP>(wparam);
      self->names = NamesIn(drop);
      // The receiver owns the drop handle and frees it with DragFinish after reading the names.
      DragFinish(drop);
      ++self->drops;
      return 0;
    }
    return DefWindowProcW(window, message, wparam, lparam);
  }
  explicit Receiver(const wchar_t* title) {
    // The class is registered once per process, on the first construction, and later Receivers
    // reuse the atom.
    static const ATOM type = [] {
      WNDCLASSW c{};
      c.lpfnWndProc = Proc;
      c.hInstance = GetModuleHandleW(nullptr);
      c.lpszClassName = L"ShellTestReceiver";
      return RegisterClassW(&c);
    }();
    // WS_EX_ACCEPTFILES makes the window one that takes WM_DROPFILES drops.
    window = CreateWindowExW(WS_EX_ACCEPTFILES, MAKEINTATOM(type), title, WS_OVERLAPPEDWINDOW, 10, 10, 200, 100,
                             nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  }
  // The window is destroyed with the object, since Proc reaches the object through GWLP_USERDATA.
  ~Receiver() { DestroyWindow(window); }
  HWND window;
  std::vector<std::string> names;
  int drops = 0;
};

TEST_F(ShellTest, DropToAnotherProgramOffersTheWindowsNotExcludedAndHandsThemWideNames) {
  const std::string unicode = "\xCE\xA9.txt";  // "Ω.txt"
  MakeFile(left_ + "\\a.txt", "a");
  MakeFile(left_ + "\\" + unicode, "u");
  MakeFile(left_ + "\\c.txt", "c");
  Start();
  Receiver notepad(L"Notepad - shell test");
  Receiver editor(L"Receiver - shell test");
  // With "Mail;Note" the Notepad window is expected to be left out, since its title contains
  // "Note". The receiver's title contains neither part.
  Form().Settings().info.no_drop = "Mail;Note";
  TKVFLIST& left = Pane(PaneSide::kLeft);
  const std::vector<std::string> expected = MarkLeft({unicode, "a.txt"});

  std::vector<std::string> listed;
  testing::DialogDriver driver;
  driver.Expect("アプリケーション選択", [&](testing::OpenDialog& dialog) {
    const HWND list = dialog.Item(IDC_APP_LIST);
    EXPECT_EQ(dialog.Focus(), list);
    EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 0) << "the first line is selected";
    for (LRESULT i = 0; i < SendMessageW(list, LB_GETCOUNT, 0, 0); ++i) {
      wchar_t text[300] = {};
      SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
      listed.push_back(win::Utf8(text));
    }
    // The line of the receiver, reached with the arrow keys as a user would.
    const auto at = std::find(listed.begin(), listed.end(), "Receiver - shell test");
    // The loop presses Down once for each line above the receiver, starting from the selected
    // first line; a receiver on the third line takes two presses.
    for (auto i = listed.begin(); i != at && i != listed.end(); ++i) dialog.Press(VK_DOWN);
    dialog.Press(VK_RETURN);
  });
  driver.Run([&] { Form().InvokeCommand("他アプリへのドロップ"); });
  EXPECT_NE(std::find(listed.begin(), listed.end(), "Receiver - shell test"), listed.end());
  EXPECT_EQ(std::find(listed.begin(), listed.end(), "Notepad - shell test"), listed.end());
  // The receiver gets exactly one drop, holding the marked entries' full paths in pane order.
  EXPECT_EQ(editor.drops, 1);
  EXPECT_EQ(editor.names, expected);
  // The excluded window gets no drop.
  EXPECT_EQ(notepad.drops, 0);
  EXPECT_EQ(left.MarkCount(), 0) << "the marks are cleared";

  // Cancelled: nothing sent, the marks cleared all the same.
  left.SetMark(Row(PaneSide::kLeft, "c.txt"), true);
  left.CountMarks();
  testing::DialogDriver cancel;
  cancel.Expect("アプリケーション選択", testing::PressEscape());
  cancel.Run([&] { Form().InvokeCommand("他アプリへのドロップ"); });
  // The drop count is unchanged, so nothing was sent.
  EXPECT_EQ(editor.drops, 1);
  EXPECT_EQ(left.MarkCount(), 0);
}

}  // namespace
}  // namespace karvo
