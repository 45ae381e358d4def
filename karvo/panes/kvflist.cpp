// The file pane model: reading, sorting, entering folders (see kvflist.h). Marks and cursor moves are in
// kvflist_cursor.cpp.
#include "karvo/panes/kvflist.h"

#include <algorithm>
#include <unordered_set>

#include "karvo/panes/entry_sort.h"
#include "platform/text/ascii_case.h"
#include "platform/text/paths.h"

namespace karvo {
namespace {

// The path kinds that RefreshKeepMarks and EnterCursorFolder test with OpenFolder before reading;
// the network root and server kinds are filled by ReadServerList and ReadShareList and are never
// opened this way.
bool IsFolderPath(PanePathKind kind) {
  return kind == PanePathKind::Drive || kind == PanePathKind::ShareRoot || kind == PanePathKind::DeepNetwork;
}

// Builds one key per entry of [begin, end), with each index taken relative to begin, so ApplyOrder
// adds begin back: for begin 1 and end 4, items 1, 2 and 3 get indices 0, 1 and 2.
template <typename Key, typename KeyOf>
std::vector<KeyedIndex<Key>> KeysOf(const std::vector<FileInfo>& items, int begin, int end, KeyOf key_of) {
  std::vector<KeyedIndex<Key>> keys;
  keys.reserve(static_cast<size_t>(end - begin));
  for (int i = begin; i < end; ++i) {
    keys.push_back({key_of(items[static_cast<size_t>(i)]), static_cast<uint32_t>(i - begin)});
  }
  return keys;
}

}  // namespace

// Settles LineHeight from the default heights: font 12 is not taller than glyph 16, so lines are
// 17 pixels and the text offset is (17 - 12) / 2 = 2.
TKVFLIST::TKVFLIST(PaneServices services, int tag) : services_(services), tag_(tag) { LineMetrics(); }

// --- Folder and reading ---

void TKVFLIST::SetDirectory(std::string_view path) {
  directory_ = path;
  FireChangeFolda();
}

void TKVFLIST::LoadDirectory() {
  const PanePathKind kind = PanePathKindOf(directory_);
  // Only a drive path that does not begin with a backslash is checked. When the drive does not
  // answer, OpenFolder is not called; when it does, OpenFolder leaves its listing open for
  // ReadDirectory to read.
  if (kind == PanePathKind::Drive && !directory_.starts_with('\\')) {
    NoDisk = !DriveReady(directory_) || !OpenFolder(directory_);
  } else {
    NoDisk = false;  // network paths are never a missing disk; an earlier NoDisk must not stick to them
  }
  // Line metrics come before the read because ReadDirectory reports the scroll range, which is
  // derived from LineHeight.
  LineMetrics();
  ReadDirectory();
  Cursor = 0;
  TopLine = 0;
  Paint();
  CountMarks();
}

void TKVFLIST::RefreshKeepMarks() {
  LineMetrics();
  const PanePathKind kind = PanePathKindOf(directory_);
  bool moved = false;
  // A folder that can no longer be opened sends the pane to a fallback folder, and its marks are
  // dropped so that none carry over by name into the other folder.
  if (IsFolderPath(kind) && !OpenFolder(directory_)) {
    directory_ = FallbackFolder(kind);
    moved = true;
    ClearMarks();
  }
  // Marked names are kept lower-cased so the re-read entries match them ignoring ASCII case.
  std::unordered_set<std::string> marked;
  for (int i = 0; i < Count(); ++i) {
    if (Marked(i)) marked.insert(AsciiLowered(Item(i).Name()));
  }
  ReadDirectory();
  if (!marked.empty()) {
    for (int i = 0; i < Count(); ++i) {
      if (marked.contains(AsciiLowered(Item(i).Name()))) Marks[static_cast<size_t>(i)] = 1;
    }
  }
  // The cursor keeps its index, clamped because the new listing may be shorter.
  ClampCursor();
  ClampTopLine();
  Paint();
  CountMarks();
  // OnChangeFolda fires only when the pane changed folder.
  if (moved) FireChangeFolda();
}

// A drive path falls back to its root. A network path falls back to its share root when that
// differs and opens (its open listing then serves the read), and otherwise to the server path.
std::string TKVFLIST::FallbackFolder(PanePathKind kind) {
  if (kind == PanePathKind::Drive) return DriveRootOf(directory_);
  const std::string share = ShareRootOf(directory_);
  if (share != directory_ && OpenFolder(share)) return share;
  return ServerPathOf(directory_);
}

void TKVFLIST::Redraw() {
  LineMetrics();
  Paint();
}

void TKVFLIST::ReadDirectory() {
  // With no folder, any open listing is dropped and the entries stay as they were.
  if (directory_.empty()) {
    opened_.reset();
    return;
  }
  ++read_count_;
  // In archive and FTP mode the counts are kept as SetEntries computed them.
  if (!ArcMode && !FtpMode) {
    TopFolders = FolderCount = FileCount = 0;
    TotalSize = 0;
  }
  const PanePathKind kind = PanePathKindOf(directory_);
  if (NoDisk) {
    Items.clear();
  } else {
    // Pseudo-folders are never made the current folder.
    if (!IsNetworkPseudoFolder(kind)) services_.folders.SetCurrentFolder(directory_);
    if (ArcMode || FtpMode) {
      // The owning mode filled the entries.
    } else if (kind == PanePathKind::NetRoot) {
      ReadServerList();
    } else if (kind == PanePathKind::Server) {
      ReadShareList();
    } else {
      ReadFolder(kind == PanePathKind::ShareRoot);
    }
  }
  // Drops a listing that the branch taken did not use, so no later read picks up a stale one.
  opened_.reset();
  // Folder reads have already emptied Marks, so every mark starts at 0; in archive and FTP mode
  // existing marks keep their indices.
  Marks.resize(Items.size(), 0);
  // The scroll range is reported before sorting, because sorting leaves the count unchanged.
  AfterScrollRange();
  SortEntries();
}

void TKVFLIST::ReadFolder(bool share_root) {
  Items.clear();
  Marks.clear();
  // The share root gets a synthesized ".." first; it counts in TopFolders but not in FolderCount.
  if (share_root) {
    Items.push_back(FileInfo::Synthesized(kParentName, services_.clock.NowDosTime()));
    TopFolders = 1;
  }
  // Takes the listing OpenFolder left open, if any, otherwise enumerates now. With no listing the
  // entries stay empty apart from a synthesized "..".
  const std::unique_ptr<FolderEnumeration> items =
      opened_ ? std::move(opened_) : services_.folders.Enumerate(StripTailYen(directory_));
  if (!items) return;
  FolderItem item;
  while (items->Next(item)) AddItem(item, share_root);
}

void TKVFLIST::AddItem(const FolderItem& item, bool share_root) {
  const bool parent = item.name == kParentName;
  const bool folder = (item.attributes & kAttrFolder) != 0;
  // The real ".." adds to FolderCount but not to TopFolders, which already counted the synthesized
  // one.
  if (parent && share_root && !Items.empty() && Items.front().IsParent()) {
    // The real ".." takes the synthesized one's place; the entries before it stay.
    Items.front() = FileInfo(item.name, 0, item.attributes, item.dos_time);
    ++FolderCount;
    return;
  }
  // Hidden and system filtering and the "." skip apply to every entry except "..".
  if (!parent) {
    if ((item.attributes & kAttrHidden) && !ShowHide) return;
    if ((item.attributes & kAttrSystem) && !ShowSystem) return;
    if (item.name == ".") return;
  }
  // Folders bypass the masks; only files are tested, by body and extension.
  if (folder) {
    ++FolderCount;
    ++TopFolders;
  } else {
    const NameParts parts = SplitFileName(item.name, false);
    if (!masks_.Shows(parts.body, parts.ext)) return;
    ++FileCount;
  }
  Items.emplace_back(item.name, folder ? 0 : item.size, item.attributes, item.dos_time);
  TotalSize += Items.back().Size;
  // ".." always heads the list, whatever order the system gives it in.
  if (parent && Items.size() > 1) std::rotate(Items.begin(), Items.end() - 1, Items.end());
}

void TKVFLIST::ReadServerList() {
  Items.clear();
  Marks.clear();
  // Every server entry carries the time of this read.
  const int32_t now = services_.clock.NowDosTime();
  for (const std::string& server : ListServers(services_.network, services_.prompter, services_.network_status)) {
    Items.push_back(FileInfo::Synthesized(server, now));
  }
  // The network root has no "..", so every entry is a top folder.
  TopFolders = FolderCount = Count();
  Cursor = 0;
}

void TKVFLIST::ReadShareList() {
  Items.clear();
  Marks.clear();
  const int32_t now = services_.clock.NowDosTime();
  Items.push_back(FileInfo::Synthesized(kParentName, now));
  for (const std::string& share :
       ListShares(services_.network, services_.prompter, services_.network_status, directory_)) {
    Items.push_back(FileInfo::Synthesized(share, now));
  }
  // For 3 shares Count is 4, so TopFolders is 4 and FolderCount is 3, because ".." is not counted.
  TopFolders = Count();
  FolderCount = Count() - 1;
}

void TKVFLIST::SetEntries(std::vector<FileInfo> items) {
  Items = std::move(items);
  Marks.assign(Items.size(), 0);
  // As in ReadShareList, ".." counts in TopFolders but not in FolderCount.
  TopFolders = FolderCount = FileCount = 0;
  TotalSize = 0;
  for (const FileInfo& info : Items) {
    if (info.IsFolder()) {
      ++TopFolders;
      if (!info.IsParent()) ++FolderCount;
    } else {
      ++FileCount;
    }
    TotalSize += info.Size;
  }
  // Only the cursor is clamped; TopLine is left for the following read or sort to settle.
  ClampCursor();
}

void TKVFLIST::SetMask(std::string_view mask_text) {
  mask_text_ = mask_text;
  masks_ = FileMasks::Parse(mask_text);
  // LoadDirectory re-reads with the new masks and sends the cursor to 0.
  LoadDirectory();
}

// --- Sorting ---

// Folders to the head in the order a folder read gathers them: each folder that arrives behind a file
// swaps with the first file, which so moves to the end. A list that is already gathered stays as it is.
void TKVFLIST::GatherFolders() {
  int folders = 0;
  for (int i = 0; i < Count(); ++i) {
    if (!Item(i).IsFolder()) continue;
    ++folders;
    // For [F1, D1, F2, D2]: D1 swaps with index 0, giving [D1, F1, F2, D2], then D2 swaps with
    // index 1, giving [D1, D2, F2, F1]. A ".." at index 0 stays there.
    if (i != folders - 1) {
      std::swap(Items[static_cast<size_t>(i)], Items[static_cast<size_t>(folders - 1)]);
      std::swap(Marks[static_cast<size_t>(i)], Marks[static_cast<size_t>(folders - 1)]);
    }
  }
  // TopFolders counts ".." as well.
  TopFolders = folders;
}

void TKVFLIST::SortEntries() {
  // The system's order stays as it is, in either direction.
  if (FSort == stNone) return;
  // A leading ".." is kept out of every sorted range.
  const int first = !Items.empty() && Items.front().IsParent() ? 1 : 0;
  if (DirUP) {
    GatherFolders();
    // Folders and files are sorted apart: for [.., D1, D2, F1] with TopFolders 3, the ranges are
    // [1, 3) and [3, 4).
    SortRange(first, std::max(first, TopFolders));
    SortRange(std::max(first, TopFolders), Count());
  } else {
    SortRange(first, Count());
  }
}

template <typename Key>
void TKVFLIST::ApplyOrder(int begin, std::vector<KeyedIndex<Key>>& order) {
  // After the keys are sorted, items and marks are gathered in key order and moved back from
  // begin, so Marks stays parallel to Items.
  PaneQuickSort(order);
  std::vector<FileInfo> sorted;
  std::vector<uint8_t> marks;
  sorted.reserve(order.size());
  marks.reserve(order.size());
  for (const KeyedIndex<Key>& entry : order) {
    sorted.push_back(std::move(Items[static_cast<size_t>(begin) + entry.index]));
    marks.push_back(Marks[static_cast<size_t>(begin) + entry.index]);
  }
  std::move(sorted.begin(), sorted.end(), Items.begin() + begin);
  std::copy(marks.begin(), marks.end(), Marks.begin() + begin);
}

void TKVFLIST::SortRange(int begin, int end) {
  // A range of fewer than two entries is already in order.
  if (end - begin < 2) return;
  switch (FSort) {
    case stName: {
      auto keys = KeysOf<BytesKey<2>>(Items, begin, end, [](const FileInfo& f) { return BytesKey<2>(f.NameKey()); });
      ApplyOrder(begin, keys);
      break;
    }
    case stExt: {
      auto keys = KeysOf<BytesKey<4>>(Items, begin, end, [](const FileInfo& f) { return BytesKey<4>(f.ExtKey()); });
      ApplyOrder(begin, keys);
      break;
    }
    case stSize: {
      auto keys = KeysOf<uint64_t>(Items, begin, end, [](const FileInfo& f) { return f.Size; });
      ApplyOrder(begin, keys);
      break;
    }
    case stDate: {
      auto keys = KeysOf<int32_t>(Items, begin, end, [](const FileInfo& f) { return f.Time; });
      ApplyOrder(begin, keys);
      break;
    }
    // Returns before the reversal below; SortEntries never calls this with stNone.
    case stNone: return;
  }
  // Descending order is the ascending result reversed over the range, so entries with equal keys
  // also come out reversed.
  if (!SortAsc) {
    std::reverse(Items.begin() + begin, Items.begin() + end);
    std::reverse(Marks.begin() + begin, Marks.begin() + end);
  }
}

void TKVFLIST::ClickColumn(int section) {
  // The section is compared with the key's ordinal, so sections 0 to 3 match name, extension, size
  // and date. Sections above 4 keep the key but still re-sort, repaint and fire.
  if (section == static_cast<int>(FSort)) SortAsc = SortAsc ? 0 : 1;
  switch (section) {
    case 0: FSort = stName; break;
    case 1: FSort = stExt; break;
    case 2: FSort = stSize; break;
    case 3:
    case 4: FSort = stDate; break;
    default: break;
  }
  SortEntries();
  Paint();
  if (events_) events_->OnSortChange(*this);
}

void TKVFLIST::SetSortKey(FSortFlag key) {
  // The cursor's name is taken before sorting so AfterSort can find its entry again.
  const std::string cursor_name = CursorItem() ? std::string(CursorItem()->Name()) : std::string();
  FSort = key;
  SortEntries();
  AfterSort(cursor_name);
}

void TKVFLIST::ReverseSortDirection() {
  const std::string cursor_name = CursorItem() ? std::string(CursorItem()->Name()) : std::string();
  SortAsc = SortAsc ? 0 : 1;
  SortEntries();
  AfterSort(cursor_name);
}

void TKVFLIST::AfterSort(const std::string& cursor_name) {
  // No sort is applied for stNone, so the folder is read again to restore the system's order. That
  // read sends the cursor to 0.
  if (FSort == stNone) {
    ClearMarks();
    CountMarks();
    LoadDirectory();
    FireMarkChange();
  } else {
    // Marks are kept, and the cursor is centred on its entry.
    LocateName(cursor_name, false);
  }
  if (events_) events_->OnSortChange(*this);
}

// --- Entering folders ---

void TKVFLIST::EnterFolder() {
  // OnChangeFolda and CountMarks run even when the cursor entry is not a folder.
  if (!Items.empty() && Items[static_cast<size_t>(Cursor)].IsFolder()) EnterCursorFolder();
  FireChangeFolda();
  CountMarks();
}

std::string TKVFLIST::EnterTarget(const FileInfo& entry, bool coming_out) const {
  const PanePathKind kind = PanePathKindOf(directory_);
  const bool up = entry.IsParent();
  if (kind == PanePathKind::Drive || kind == PanePathKind::DeepNetwork || (kind == PanePathKind::ShareRoot && !up)) {
    // While an archive is listed, leaving it returns to the folder that holds the archive.
    if (coming_out) return directory_;
    return up ? ParentPath(StripTailYen(directory_)) : JoinPath(directory_, entry.Name());
  }
  // At the network root an entry's name is already the server's whole path.
  if (!up) return kind == PanePathKind::NetRoot ? std::string(entry.Name()) : JoinPath(directory_, entry.Name());
  if (kind == PanePathKind::Server) return std::string(kNetRoot);
  if (kind == PanePathKind::ShareRoot) {
    // Going up from a share root lands on the network root when the network has an open error, and
    // on the server otherwise.
    return services_.network_status.open_error != kNetOk ? std::string(kNetRoot) : ServerPathOf(directory_);
  }
  return directory_;
}

void TKVFLIST::EnterCursorFolder() {
  const FileInfo& entry = Items[static_cast<size_t>(Cursor)];
  const bool up = entry.IsParent();
  const bool coming_out = !ArcName.empty();
  // The name to put the cursor on after going up: the archive, or the folder being left.
  std::string way_back = coming_out ? ArcName : FileNamePart(StripTailYen(directory_));
  // Top lines saved inside the archive do not apply outside it.
  if (coming_out) TopStack.clear();
  const std::string target = EnterTarget(entry, coming_out);
  ArcName.clear();
  // Only real folders are tested. A failed test leaves directory_ unchanged, so the refresh
  // re-reads the current folder.
  if (IsFolderPath(PanePathKindOf(target)) && !OpenFolder(target)) {
    // The folder cannot be opened (gone, or no access): stay, with the listing brought up to date.
    RefreshKeepMarks();
    return;
  }
  ClearMarks();
  if (!up) {
    // Saves the view so that coming back up can restore it.
    TopStack.push_back(TopLine);
    directory_ = target;
    ReadDirectory();
    TopLine = 0;
    Cursor = 0;
    Paint();
    return;
  }
  directory_ = target;
  ReadDirectory();
  // At the network root the entries are full server paths, so the bare name gets two backslashes
  // to be found among them.
  if (directory_ == kNetRoot) way_back = "\\\\" + way_back;
  const int found = FindName(way_back);
  // A name that is not found leaves the old cursor index, clamped below.
  if (found >= 0) Cursor = found;
  ClampCursor();
  const int page = LinesPerPage();
  if (!TopStack.empty()) {
    TopLine = TopStack.back();
    TopStack.pop_back();
  } else {
    // With no saved line: for a page of 20, a found index of 10 gives top 0, and 25 gives top 25,
    // which ClampTopLine then limits.
    TopLine = found < 0 || found < page - 1 ? 0 : found;
  }
  ClampTopLine();
  // A saved top line from another visit of this folder may no longer show the cursor.
  if (Cursor < TopLine || Cursor >= TopLine + Page()) TopLine = Cursor < page - 1 ? 0 : Cursor;
  ClampTopLine();
  Paint();
}

void TKVFLIST::GoUp(bool to_root) {
  // Setting Cursor to 0 makes EnterFolder enter entry 0. Without a "..", only the cursor moves,
  // and nothing is repainted.
  Cursor = 0;
  if (!to_root) {
    if (!Items.empty() && Items.front().IsParent()) EnterFolder();
    return;
  }
  const PanePathKind kind = PanePathKindOf(directory_);
  // Every path that is not a drive path goes to the network root.
  directory_ = kind == PanePathKind::Drive ? DriveRootOf(directory_) : std::string(kNetRoot);
  ReadDirectory();
  TopLine = 0;
  Cursor = 0;
  Paint();
  // The saved top lines belong to the folders left behind.
  TopStack.clear();
  CountMarks();
  FireChangeFolda();
}

void TKVFLIST::LocateName(std::string_view name, bool clear_marks) {
  // Takes the highlight off the old cursor before it moves.
  if (view_ && !Items.empty()) view_->DrawCursor(Cursor, false);
  if (clear_marks) {
    ClearMarks();
    CountMarks();
  }
  const int found = FindName(name);
  if (found >= 0) {
    Cursor = found;
    // For 20 lines, half is 9; a found index of 30 gives top 21, so the cursor is on the tenth
    // visible line.
    const int half = LinesPerPage() / 2 - 1;
    TopLine = Cursor > half ? Cursor - half : 0;
  }
  ClampCursor();
  ClampTopLine();
  Paint();
}

bool TKVFLIST::DriveReady(std::string_view path) {
  if (path.empty()) return false;
  const char letter = path.front();
  // An empty path or a first character that is not a letter counts as not ready.
  const bool is_letter = (letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z');
  return is_letter && services_.drives.DriveAnswers(letter);
}

int TKVFLIST::FindName(std::string_view name) const {
  for (int i = 0; i < Count(); ++i) {
    // Returns the first match, or -1 when no entry matches.
    if (EqualsIgnoringAsciiCase(Item(i).Name(), name)) return i;
  }
  return -1;
}

// Opens the folder's listing, which the next ReadDirectory then reads, so that checking a folder costs
// no second opening. A folder that exists but cannot be listed (no access) counts as one that cannot be
// opened.
bool TKVFLIST::OpenFolder(const std::string& path) {
  // Replaces any listing left open earlier.
  opened_ = services_.folders.Enumerate(StripTailYen(path));
  return opened_ != nullptr;
}

// --- Properties and notifications ---

void TKVFLIST::SetDirUP(bool value) {
  DirUP = value;
  // While Initialising the value is only stored.
  if (!Initialising) LoadDirectory();
}

void TKVFLIST::SetActive(bool value) {
  Active = value;
  Paint();
}

void TKVFLIST::LineMetrics() {
  LineHeight = font_height_;
  // For font 12 and glyph 16 the line is 17 pixels; a 20-pixel font gives 20-pixel lines.
  if (!GyoSpace && LineHeight <= glyph_height_) LineHeight = glyph_height_ + 1;
  if (GyoSpace) {
    text_offset_ = 0;
  } else if (font_height_ < LineHeight) {
    // For example, lines of 17 and a font of 12 give an offset of 2.
    text_offset_ = (LineHeight - font_height_) / 2;
  }
}

void TKVFLIST::Paint() {
  if (view_) view_->Paint();
}

void TKVFLIST::AfterScrollRange() {
  // The view is told the new range only when one is attached.
  if (view_) view_->ScrollRangeChanged(MaxTopLine(), LinesPerPage());
}

void TKVFLIST::FireChangeFolda() {
  if (events_) events_->OnChangeFolda(*this);
}

void TKVFLIST::FireMarkChange() {
  if (events_) events_->OnMarkChange(*this);
}

}  // namespace karvo
