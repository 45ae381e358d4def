// The model of one file pane: the listing of one folder (entries, marks, cursor, top line, sort order,
// masks, hidden/system filter), reading folders and the network's pseudo-folders, and every operation on
// that data. The window part (drawing, mouse, scroll bars) owns or wraps one of these and draws what it
// says; the main window holds two and hears from them through PaneEvents.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "karvo/panes/file_info.h"
#include "karvo/panes/file_masks.h"
#include "karvo/panes/network_listing.h"
#include "karvo/panes/pane_path.h"
#include "platform/clock.h"
#include "platform/directory.h"
#include "platform/drives.h"
#include "platform/network.h"
#include "platform/prompter.h"

namespace karvo {

// Sort keys; the settings store these ordinals.
enum FSortFlag : int { stName = 0, stExt = 1, stSize = 2, stDate = 3, stNone = 4 };

class TKVFLIST;
template <typename Key>
struct KeyedIndex;

// What the main window hears from a pane; `sender` tells the two panes apart.
class PaneEvents {
 public:
  virtual ~PaneEvents() = default;
  virtual void OnChangeFolda(TKVFLIST& /*sender*/) {}
  virtual void OnMarkChange(TKVFLIST& /*sender*/) {}
  virtual void OnSortChange(TKVFLIST& /*sender*/) {}
  virtual void OnSectionChange(TKVFLIST& /*sender*/) {}
  virtual void OnMouseEnter(TKVFLIST& /*sender*/) {}
  virtual void OnMouseExit(TKVFLIST& /*sender*/) {}
};

// The drawing side: the model asks it to show what changed. Without a view nothing is drawn.
class PaneView {
 public:
  virtual ~PaneView() = default;
  // Full repaint of the line area.
  virtual void Paint() {}
  virtual void DrawLine(int /*index*/, bool /*icons*/, bool /*highlight*/) {}
  virtual void DrawCursor(int /*index*/, bool /*on*/) {}
  // The vertical scroll range changed: positions 0..max_top, a page of `page` lines.
  virtual void ScrollRangeChanged(int /*max_top*/, int /*page*/) {}
};

// The services a pane reads through. `network_status` is one object shared by both panes.
struct PaneServices {
  FolderService& folders;
  DriveService& drives;
  NetworkService& network;
  Prompter& prompter;
  Clock& clock;
  NetworkStatus& network_status;
};

class TKVFLIST {
 public:
  explicit TKVFLIST(PaneServices services, int tag = 0);
  TKVFLIST(const TKVFLIST&) = delete;
  TKVFLIST& operator=(const TKVFLIST&) = delete;

  void SetEvents(PaneEvents* events) { events_ = events; }
  void SetView(PaneView* view) { view_ = view; }
  PaneEvents* Events() const { return events_; }
  int Tag() const { return tag_; }

  // --- Folder and reading ---
  // Stores the folder and fires OnChangeFolda; reads nothing (follow it with LoadDirectory).
  void SetDirectory(std::string_view path);
  // Drive check, line metrics, read, cursor and top line to 0, paint, CountMarks.
  void LoadDirectory();
  // Re-read keeping marks by name and the cursor index; a vanished folder sends the pane to its root.
  void RefreshKeepMarks();
  // How many times the pane has read its folder (for the tests and benchmarks of re-reads).
  int ReadCount() const { return read_count_; }
  // Line metrics and paint.
  void Redraw();
  // Reads `Directory` into the entries (archive and FTP mode: keeps the entries their owners filled in).
  void ReadDirectory();
  void SortEntries();
  // Parses and stores the mask string, then LoadDirectory.
  void SetMask(std::string_view mask_text);
  // Enters the cursor folder, or goes up when it is "..". Fires OnChangeFolda.
  void EnterFolder();
  // To the parent (through entry 0, "..") or, with `to_root`, to the drive's root or "<NET>".
  void GoUp(bool to_root);
  // Cursor to the entry with that name (ignoring case), centred; a missing name leaves the cursor where
  // it was. With `clear_marks` all marks are cleared first.
  void LocateName(std::string_view name, bool clear_marks);
  // Whether the drive named by the path's first character answers.
  bool DriveReady(std::string_view path);

  // --- Marks ---
  void ToggleMark(bool step_down);
  void MarkAll(bool with_folders);
  // Every entry except ".." flips its mark.
  void InvertMarks();
  void CountMarks();
  bool Marked(int index) const { return Marks[static_cast<size_t>(index)] != 0; }
  // For mouse marking and commands: ".." never takes a mark. Neither counts nor fires events.
  void SetMark(int index, bool marked);
  void ClearMarks();
  // Marks exactly the entries from..to (either order), ".." excepted, and clears every other mark.
  void MarkRange(int from, int to);
  int MarkCount() const;

  // --- Cursor and view ---
  void CursorTop();
  void CursorBottom();
  void CursorUp(bool whole_page);
  void CursorDown(bool whole_page);
  void MoveCursor(int count);
  void ScrollLines(int count);
  // Moves the view without touching the cursor (the scroll bar), clamped to the scroll range.
  void SetTopLine(int top_line);
  void ClearTopStack() { TopStack.clear(); }
  int TopStackDepth() const { return static_cast<int>(TopStack.size()); }
  // Where a pop-up menu for the cursor entry goes, in line-area pixels.
  struct Point {
    int x = 0;
    int y = 0;
  };
  Point CursorPoint() const { return {0, LineHeight * (Cursor - TopLine)}; }
  // A click on column header `section` (0 name, 1 extension, 2 size, 3 date, 4 time, 5 attributes).
  void ClickColumn(int section);
  // The sort commands: a new key, or the direction reversed. The cursor stays on its entry; with the key
  // "none" the marks are cleared and the folder is read again in the system's order. Fire OnSortChange.
  void SetSortKey(FSortFlag key);
  void ReverseSortDirection();

  // --- Line metrics (inputs from the view; LineHeight follows at the next LoadDirectory, RefreshKeepMarks
  // or Redraw) ---
  void SetLineArea(int height_px) { line_area_height_ = height_px > 0 ? height_px : 0; }
  void SetFontHeight(int height_px) { font_height_ = height_px > 0 ? height_px : 1; }
  // The glyph's pixel height (16 at 96 DPI): a font of that height or less gets lines one pixel taller.
  void SetGlyphHeight(int height_px) { glyph_height_ = height_px > 0 ? height_px : 16; }
  int LineAreaHeight() const { return line_area_height_; }
  int LinesPerPage() const { return line_area_height_ / LineHeight; }
  int GlyphOffset() const { return (LineHeight - glyph_height_) / 2; }
  int TextOffset() const { return text_offset_; }
  int MaxTopLine() const;

  // --- Entries filled by their owners (archive and FTP mode) ---
  // Replaces the entries (marks cleared) and recounts folders, files and total size; follow with
  // ReadDirectory or SortEntries.
  void SetEntries(std::vector<FileInfo> items);

  // --- Properties ---
  const std::string& Directory() const { return directory_; }
  int Count() const { return static_cast<int>(Items.size()); }
  const FileInfo& Item(int index) const { return Items[static_cast<size_t>(index)]; }
  FileInfo& MutableItem(int index) { return Items[static_cast<size_t>(index)]; }
  const FileInfo* CursorItem() const { return Items.empty() ? nullptr : &Items[static_cast<size_t>(Cursor)]; }
  const std::string& MaskText() const { return mask_text_; }
  const FileMasks& Masks() const { return masks_; }

  void SetDirUP(bool value);
  void SetShowHide(bool value) { ShowHide = value; }
  void SetShowSystem(bool value) { ShowSystem = value; }
  void SetActive(bool value);
  void SetCsrScroll(bool value) { CsrScroll = value; }
  void SetImageExtList(std::vector<std::string> exts) { ImageExts = std::move(exts); }

  std::vector<FileInfo> Items;
  std::vector<uint8_t> Marks;  // parallel to Items, 0 or 1
  int Cursor = 0;
  int TopLine = 0;
  FSortFlag FSort = stName;
  uint8_t SortAsc = 1;
  bool DirUP = true;
  bool ShowHide = true;
  bool ShowSystem = true;
  int TopFolders = 0;
  int FolderCount = 0;
  int FileCount = 0;
  uint64_t TotalSize = 0;
  int MarkFolders = 0;
  int MarkFiles = 0;
  uint64_t MarkSize = 0;
  bool NoDisk = false;
  bool ArcMode = false;
  bool FtpMode = false;
  std::string FtpTitle;       // the title label while FtpMode: the server and folder, or the client's status
  std::string ArcName;        // the archive listed, a file of Directory()
  int ArcDepth = 0;           // 1 at the archive's top level, one more per inner folder; 0 outside archives
  std::string ArcPath;        // the inner folder, "/" between its parts; empty at the top
  std::string ArcPathBS;      // the same with "\"
  std::vector<int> TopStack;  // top lines saved on entering folders; no depth limit
  bool Active = true;
  bool CsrScroll = false;
  bool GyoSpace = false;
  bool Initialising = true;
  std::vector<std::string> ImageExts;
  int LineHeight = 17;

 private:
  void LineMetrics();
  void Paint();
  int Page() const;  // lines per page for page moves: at least 1
  void ClampTopLine();
  void ClampCursor();
  void AfterScrollRange();
  template <typename Move>
  void MoveView(Move move);
  void ReadFolder(bool share_root);
  void ReadServerList();
  void ReadShareList();
  void AddItem(const FolderItem& item, bool share_root);
  void GatherFolders();
  void SortRange(int begin, int end);
  template <typename Key>
  void ApplyOrder(int begin, std::vector<KeyedIndex<Key>>& order);
  std::string EnterTarget(const FileInfo& entry, bool coming_out) const;
  void EnterCursorFolder();
  std::string FallbackFolder(PanePathKind kind);
  bool OpenFolder(const std::string& path);
  int FindName(std::string_view name) const;
  void FireChangeFolda();
  void FireMarkChange();
  // After a sort command: repaint keeping the cursor entry, or with "none" read the folder again.
  void AfterSort(const std::string& cursor_name);

  PaneServices services_;
  int tag_;
  PaneEvents* events_ = nullptr;
  PaneView* view_ = nullptr;
  std::string directory_;
  std::string mask_text_ = "*.*";
  FileMasks masks_;
  int line_area_height_ = 0;
  int font_height_ = 12;
  int glyph_height_ = 16;
  int text_offset_ = 0;
  std::unique_ptr<FolderEnumeration> opened_;  // opened by OpenFolder for the next read
  int read_count_ = 0;
};

}  // namespace karvo
