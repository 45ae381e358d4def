// Grep and tag jump, shared by both programs: the stored options and histories ("SearchItems",
// "ExtItems", "FileFind" under the editor's registry key), the folder walk, the code-aware search of each
// file (decoded as the viewer decodes it, at most kGrepWorkers files in memory at a time), the result lines
// "path(line) : text" and the reading of such a line back into a file and a line number.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/directory.h"
#include "platform/file_system.h"
#include "platform/settings/value_store.h"

namespace karvo {

struct GrepOptions {
  bool match_case = false;     // "MatchCase"
  bool whole_word = false;     // "WholeWord"
  bool ignore_width = false;   // "NoMatchZenkaku": full-width and half-width forms are equal
  bool ignore_breaks = false;  // "IncludeCRLF": a hit may run across line ends
  bool sub_folders = false;    // "SubFolda"
  friend bool operator==(const GrepOptions&, const GrepOptions&) = default;
};

// The search flags of the editing control (platform/edit/search.h) for these options, downward.
uint32_t GrepSearchFlags(const GrepOptions& options);

// A history list keeps at most this many entries, newest first.
inline constexpr size_t kGrepHistoryMax = 32;

// `text` moves to the top (an equal entry, letter case counting, is taken out first); the oldest entry
// beyond kGrepHistoryMax drops out. An empty text changes nothing.
void PushHistory(std::vector<std::string>& history, std::string_view text);
// The stored form: one entry per line, CR LF between them; empty lines are no entries.
std::vector<std::string> ParseGrepHistory(std::string_view stored);
std::string FormatGrepHistory(const std::vector<std::string>& history);

struct GrepSettings {
  GrepOptions options;
  std::vector<std::string> texts;           // "SearchItems" "Text"
  std::vector<std::string> masks{"*.*"};    // "ExtItems" "Text"
  std::optional<std::string> start_folder;  // "FileFind" "Start"
};

// The settings under the editor's registry key; missing values give the defaults.
GrepSettings LoadGrepSettings(ValueStore& store);
// The five options and both histories (and the start folder when set).
void SaveGrepSettings(ValueStore& store, const GrepSettings& settings);
// The start folder is read once by the process that runs the grep, then removed.
void ClearGrepStart(ValueStore& store);

// "sub\a.txt(1) : text". `relative` and `text` are Shift-JIS (the result text is shown by the editing
// control); the line number counts from 1.
std::string GrepResultLine(std::string_view relative, size_t line, std::string_view text);

// Where a result line points.
struct TagTarget {
  std::string file;  // the text before "(" (as written in the line)
  size_t line = 0;   // from 1
};
enum class TagStyle {
  kKarvo,  // from the first ':', back to the nearest '(' and on to the first ')' after it
  kPad,    // the last '(' before the first ')'
};
// Nothing when the line holds no file name followed by a bracketed line number.
std::optional<TagTarget> ParseTagLine(std::string_view line, TagStyle style);

// KarvoPad's "/j15" and "/j15,anything": the line number; nothing for any other argument.
std::optional<size_t> ParseJumpArgument(std::string_view argument);

// What one grep looks for. Texts are UTF-8; `root` has no trailing backslash (one is removed).
struct GrepRequest {
  std::string root;
  std::string text;
  std::string mask = "*.*";
  GrepOptions options;
};

// Shared with the thread that shows the progress: counts so far, and the stop request.
struct GrepProgress {
  std::atomic<uint64_t> files{0};  // files searched
  std::atomic<uint64_t> hits{0};
  std::atomic<bool> cancel{false};
  void CountFile(uint64_t found) {  // one more file searched, with its hits
    files.fetch_add(1, std::memory_order_relaxed);
    hits.fetch_add(found, std::memory_order_relaxed);
  }
};

// One result line (Shift-JIS, without a line end).
using GrepSink = std::function<void(std::string line)>;

// The folders to search: the root, then with sub_folders each folder's subfolders breadth-first in
// listing order.
std::vector<std::string> GrepFolders(FolderService& folders, std::string_view root, bool sub_folders,
                                     const GrepProgress* progress = nullptr);

// How many files a grep reads and searches at once: under Wine each file costs three waits for the
// system's server (open, the file's descriptor, close), which at times last ten times as long as
// usual; the search of another file fills them.
inline constexpr size_t kGrepWorkers = 2;
// A file larger than this is read only while no other file is in memory, and the memory of such a file
// is given back once it has been searched.
inline constexpr uint64_t kGrepSharedFileLimit = 16u << 20;

// Runs the whole search: every file of every folder that matches the mask, in order; files that cannot
// be read (or not held in memory) and binary files are skipped. `workers` files are read and searched
// at once (one: each read, decoded and searched before the next is read); the sink gets every file's
// lines in file order, on the calling thread. Returns false when it was stopped through `progress`.
bool RunGrep(FolderService& folders, FileSystem& files, const GrepRequest& request, const GrepSink& sink,
             GrepProgress* progress = nullptr, size_t workers = kGrepWorkers);

// The hits in one file's bytes (any of the codes the viewer reads), as result lines for `relative`
// (Shift-JIS). False when the bytes are no text (binary) and were not searched.
bool GrepBytes(std::string_view bytes, std::string_view sjis_pattern, const GrepOptions& options,
               std::string_view relative, const GrepSink& sink, uint64_t* hits = nullptr);

}  // namespace karvo
