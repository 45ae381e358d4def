// Grep and tag jump (see grep.h).
#include "editor/grep.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <new>
#include <thread>

#include "editor/text_file_codec.h"
#include "platform/edit/document.h"
#include "platform/edit/search.h"
#include "platform/edit/sjis_chars.h"
#include "platform/text/byte_search.h"
#include "platform/text/codepage.h"
#include "platform/text/paths.h"
#include "platform/text/wildcard.h"

namespace karvo {
namespace {

constexpr std::string_view kOptions = "Options";
constexpr std::string_view kSearchItems = "SearchItems";
constexpr std::string_view kExtItems = "ExtItems";
constexpr std::string_view kFileFind = "FileFind";
constexpr std::string_view kText = "Text";
constexpr std::string_view kStart = "Start";

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// How many bytes at the start decide whether a file is text: a zero byte there means binary.
constexpr size_t kBinaryProbe = 8192;

bool LooksBinary(std::string_view bytes) {
  if (bytes.size() >= 2 && ((bytes[0] == '\xFF' && bytes[1] == '\xFE') || (bytes[0] == '\xFE' && bytes[1] == '\xFF')))
    return false;  // UTF-16 with its mark
  return HasByteBelow(bytes.substr(0, kBinaryProbe), 8);
}

// Walks the line breaks (CR LF, LF or CR) of a text forward, keeping the number and start of the line
// that holds a position.
class LineCursor {
 public:
  explicit LineCursor(std::string_view text) : text_(text) {}

  void MoveTo(size_t pos) {
    while (scanned_ < pos) {
      const char c = text_[scanned_++];
      if (c == '\n' || (c == '\r' && (scanned_ >= text_.size() || text_[scanned_] != '\n'))) {
        ++number_;
        start_ = scanned_;
      }
    }
  }
  size_t number() const { return number_; }
  size_t start() const { return start_; }
  size_t End() const {
    size_t end = start_;
    while (end < text_.size() && text_[end] != '\r' && text_[end] != '\n') ++end;
    return end;
  }

 private:
  std::string_view text_;
  size_t scanned_ = 0;
  size_t number_ = 1;
  size_t start_ = 0;
};

// Whether the pattern can be found as bytes: every folding the options ask for leaves it unchanged.
bool PlainPattern(std::string_view pattern, const GrepOptions& options) {
  if (options.ignore_width || pattern.find_first_of("\r\n") != std::string_view::npos) return false;
  if (options.match_case) return true;
  for (size_t i = 0; i < pattern.size(); i += edit::CharLength(pattern, i)) {
    const unsigned char c = static_cast<unsigned char>(pattern[i]);
    if (edit::CharLength(pattern, i) == 1 && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
  }
  return true;
}

bool WordEdgesHold(std::string_view line, size_t from, size_t to, std::string_view pattern) {
  if (edit::ClassOf(pattern, 0) == edit::CharClass::kWord && from > 0 &&
      edit::ClassOf(line, edit::PrevCharStart(line, from)) == edit::CharClass::kWord)
    return false;
  if (edit::ClassOf(pattern, edit::PrevCharStart(pattern, pattern.size())) == edit::CharClass::kWord &&
      to < line.size() && edit::ClassOf(line, to) == edit::CharClass::kWord)
    return false;
  return true;
}

void GrepPlain(std::string_view text, std::string_view pattern, const GrepOptions& options,
               const std::function<void(size_t, std::string_view)>& emit) {
  LineCursor cursor(text);
  size_t at = 0;
  while (true) {
    const size_t hit = FindBytes(text, pattern, at);
    if (hit == std::string_view::npos) return;
    cursor.MoveTo(hit);
    const std::string_view line = text.substr(cursor.start(), cursor.End() - cursor.start());
    const size_t col = hit - cursor.start();
    // A hit must start at a character and not in the middle of a double-byte one.
    if (edit::CharStartAt(line, col) != col ||
        (options.whole_word && !WordEdgesHold(line, col, col + pattern.size(), pattern))) {
      at = hit + 1;
      continue;
    }
    emit(cursor.number(), line);
    at = hit + pattern.size();
  }
}

void GrepDocument(std::string text, std::string_view pattern, const GrepOptions& options,
                  const std::function<void(size_t, std::string_view)>& emit) {
  edit::Document document;
  document.Load(std::move(text));
  const uint32_t flags = GrepSearchFlags(options);
  edit::TextPos from{};
  while (const std::optional<edit::SearchHit> hit = edit::FindText(document, pattern, flags, from)) {
    emit(hit->from.row + 1, document.Line(hit->from.row));
    from = hit->to;
    if (from == hit->from) {
      const std::string_view line = document.Line(from.row);
      if (from.col < line.size()) {
        from.col = edit::NextCharStart(line, from.col);
      } else if (from.row + 1 < document.LineCount()) {
        from = {from.row + 1, 0};
      } else {
        break;
      }
    }
  }
}

// The pattern's bytes in each code a file may be in, for a first look at a file's raw bytes: a file none
// of them occurs in holds no hit, and a line one of them occurs in is decoded alone to be searched.
struct PatternForms {
  bool usable = false;
  std::string forms[4];  // Shift-JIS, EUC-JP, UTF-8, and the JIS bytes of its longest double-byte run
  CodeKind codes[4] = {ckSjis, ckEuc, ckAscii, ckJis83};
};

PatternForms FormsOf(std::string_view pattern, const GrepOptions& options) {
  PatternForms p;
  if (!PlainPattern(pattern, options)) return p;
  // Half-width katakana and the geta mark do not come back the same from every code.
  for (size_t i = 0; i < pattern.size(); i += edit::CharLength(pattern, i)) {
    const unsigned char c = static_cast<unsigned char>(pattern[i]);
    if ((c >= 0xA1 && c <= 0xDF) || pattern.substr(i, 2) == "\x81\xAC") return p;
  }
  p.forms[0] = std::string(pattern);
  p.forms[1] = SjisToEuc(pattern);
  p.forms[2] = SjisToUtf8(pattern);
  if (EucToSjis(p.forms[1]) != pattern || Utf8ToSjis(p.forms[2]) != pattern) return p;
  // The longest run of double-byte characters, as JIS writes it between its escapes.
  size_t best_from = 0, best_to = 0;
  for (size_t i = 0; i < pattern.size();) {
    size_t j = i;
    while (j < pattern.size() && edit::CharLength(pattern, j) == 2) j += 2;
    if (j - i > best_to - best_from) best_from = i, best_to = j;
    i = j == i ? i + 1 : j;
  }
  if (best_to > best_from) {
    const std::string jis = SjisToJis(pattern.substr(best_from, best_to - best_from));
    if (jis.size() > 6) p.forms[3] = jis.substr(3, jis.size() - 6);  // without ESC $ B and ESC ( J
  }
  p.usable = true;
  return p;
}

// Line numbers of positions met in increasing order: the line breaks (CR LF, LF or CR) before each are
// counted once, in one pass.
class LineCounter {
 public:
  explicit LineCounter(std::string_view text) : text_(text) {}
  size_t LineAt(size_t pos) {
    if (pos > scanned_) number_ += CountLineBreaks(text_, scanned_, pos);
    scanned_ = std::max(scanned_, pos);
    return number_;
  }

 private:
  std::string_view text_;
  size_t scanned_ = 0;
  size_t number_ = 1;
};

// The line of `bytes` that holds `pos`, as [begin, end) without its line break.
std::pair<size_t, size_t> LineAround(std::string_view bytes, size_t pos) {
  size_t begin = pos;
  while (begin > 0 && bytes[begin - 1] != '\n' && bytes[begin - 1] != '\r') --begin;
  size_t end = bytes.find_first_of("\r\n", pos);
  if (end == std::string_view::npos) end = bytes.size();
  return {begin, end};
}

// The raw bytes searched for the pattern in every code; each line one of them occurs in is decoded by
// that code and searched exactly.
void GrepForms(std::string_view bytes, std::string_view pattern, const PatternForms& p, const GrepOptions& options,
               const std::function<void(size_t, std::string_view)>& emit) {
  std::vector<std::pair<size_t, int>> candidates;
  // One pass looks for every form and for the escape that a JIS text holds.
  std::string_view wanted[4];
  for (int f = 0; f < 4; ++f)
    if (f == 0 || p.forms[f] != p.forms[0]) wanted[f] = p.forms[f];  // an ASCII pattern reads the same in every code
  const bool has_escape = FindEachBytes(bytes, wanted, '\x1B',
                                        [&](size_t at, size_t f) { candidates.emplace_back(at, static_cast<int>(f)); });
  if (!has_escape)  // JIS bytes are plain ASCII outside a JIS text
    std::erase_if(candidates, [](const std::pair<size_t, int>& c) { return c.second == 3; });
  if (candidates.empty()) return;
  std::sort(candidates.begin(), candidates.end());
  LineCounter lines(bytes);
  size_t done_until = 0;  // the end of the last line searched
  std::string decoded;
  for (const auto& [at, f] : candidates) {
    if (at < done_until) continue;
    const auto [begin, end] = LineAround(bytes, at);
    done_until = end + 1;
    const size_t number = lines.LineAt(begin);
    const std::string_view raw = bytes.substr(begin, end - begin);
    decoded.clear();
    if (f == 2) {
      decoded = Utf8ToSjis(raw);
    } else if (f == 0) {
      decoded.assign(raw);
    } else {
      AppendConverted(raw, f == 1 ? ckEuc : ckJis83, ckSjis, decoded);
    }
    GrepPlain(decoded, pattern, options, [&](size_t, std::string_view) { emit(number, decoded); });
  }
}

}  // namespace

uint32_t GrepSearchFlags(const GrepOptions& options) {
  uint32_t flags = edit::kSearchDown;
  if (options.match_case) flags |= edit::kSearchMatchCase;
  if (options.whole_word) flags |= edit::kSearchWholeWord;
  if (options.ignore_width) flags |= edit::kSearchIgnoreWidth;
  if (options.ignore_breaks) flags |= edit::kSearchAcrossLines;
  return flags;
}

void PushHistory(std::vector<std::string>& history, std::string_view text) {
  if (text.empty()) return;
  history.erase(std::remove(history.begin(), history.end(), text), history.end());
  history.insert(history.begin(), std::string(text));
  if (history.size() > kGrepHistoryMax) history.resize(kGrepHistoryMax);
}

std::vector<std::string> ParseGrepHistory(std::string_view stored) {
  std::vector<std::string> history;
  size_t at = 0;
  while (at < stored.size()) {
    size_t end = stored.find_first_of("\r\n", at);
    if (end == std::string_view::npos) end = stored.size();
    if (end > at) history.emplace_back(stored.substr(at, end - at));
    at = end;
    if (at < stored.size() && stored[at] == '\r') ++at;
    if (at < stored.size() && stored[at] == '\n') ++at;
  }
  return history;
}

std::string FormatGrepHistory(const std::vector<std::string>& history) {
  std::string stored;
  for (const std::string& entry : history) {
    stored += entry;
    stored += "\r\n";
  }
  return stored;
}

GrepSettings LoadGrepSettings(ValueStore& store) {
  GrepSettings settings;
  GrepOptions& o = settings.options;
  o.match_case = store.ReadBool(kOptions, "MatchCase", false);
  o.whole_word = store.ReadBool(kOptions, "WholeWord", false);
  o.ignore_width = store.ReadBool(kOptions, "NoMatchZenkaku", false);
  o.ignore_breaks = store.ReadBool(kOptions, "IncludeCRLF", false);
  o.sub_folders = store.ReadBool(kOptions, "SubFolda", false);
  if (std::optional<std::string> texts = store.Read(kSearchItems, kText)) settings.texts = ParseGrepHistory(*texts);
  if (std::optional<std::string> masks = store.Read(kExtItems, kText)) settings.masks = ParseGrepHistory(*masks);
  if (std::optional<std::string> start = store.Read(kFileFind, kStart); start && !start->empty())
    settings.start_folder = std::move(*start);
  return settings;
}

void SaveGrepSettings(ValueStore& store, const GrepSettings& settings) {
  const GrepOptions& o = settings.options;
  store.WriteBool(kOptions, "MatchCase", o.match_case);
  store.WriteBool(kOptions, "WholeWord", o.whole_word);
  store.WriteBool(kOptions, "NoMatchZenkaku", o.ignore_width);
  store.WriteBool(kOptions, "IncludeCRLF", o.ignore_breaks);
  store.WriteBool(kOptions, "SubFolda", o.sub_folders);
  store.Write(kSearchItems, kText, FormatGrepHistory(settings.texts));
  store.Write(kExtItems, kText, FormatGrepHistory(settings.masks));
  if (settings.start_folder) store.Write(kFileFind, kStart, *settings.start_folder);
  store.Commit();
}

void ClearGrepStart(ValueStore& store) {
  store.Remove(kFileFind, kStart);
  store.Commit();
}

std::string GrepResultLine(std::string_view relative, size_t line, std::string_view text) {
  std::string result;
  result.reserve(relative.size() + text.size() + 16);
  result.append(relative);
  result += '(';
  result += std::to_string(line);
  result += ") : ";
  result.append(text);
  return result;
}

std::optional<TagTarget> ParseTagLine(std::string_view line, TagStyle style) {
  size_t open = std::string_view::npos, close = std::string_view::npos;
  if (style == TagStyle::kKarvo) {
    const size_t colon = line.find(':');
    const size_t limit = colon == std::string_view::npos ? line.size() : colon;
    open = line.rfind('(', limit == 0 ? 0 : limit - 1);
    if (open == std::string_view::npos || open >= limit) return std::nullopt;
    close = line.find(')', open);
  } else {
    close = line.find(')');
    if (close == std::string_view::npos) return std::nullopt;
    open = line.rfind('(', close);
  }
  if (open == std::string_view::npos || open == 0 || close == std::string_view::npos || close <= open)
    return std::nullopt;
  const std::string_view number = line.substr(open + 1, close - open - 1);
  if (number.empty() || !std::all_of(number.begin(), number.end(), IsDigit) || number.size() > 9) return std::nullopt;
  TagTarget target;
  target.file = std::string(line.substr(0, open));
  target.line = std::stoul(std::string(number));
  if (target.line == 0) return std::nullopt;
  return target;
}

std::optional<size_t> ParseJumpArgument(std::string_view argument) {
  if (argument.size() < 3 || argument[0] != '/' || (argument[1] != 'j' && argument[1] != 'J')) return std::nullopt;
  std::string_view digits = argument.substr(2);
  digits = digits.substr(0, digits.find(','));
  if (digits.empty() || digits.size() > 9 || !std::all_of(digits.begin(), digits.end(), IsDigit)) return std::nullopt;
  return static_cast<size_t>(std::stoul(std::string(digits)));
}

std::vector<std::string> GrepFolders(FolderService& folders, std::string_view root, bool sub_folders,
                                     const GrepProgress* progress) {
  std::vector<std::string> list{StripTailYen(root)};
  if (!sub_folders) return list;
  FolderItem item;
  for (size_t i = 0; i < list.size(); ++i) {
    if (progress && progress->cancel) break;
    const std::unique_ptr<FolderEnumeration> entries = folders.Enumerate(list[i]);
    if (!entries) continue;
    while (entries->Next(item)) {
      if (!(item.attributes & kAttrFolder) || item.name == "." || item.name == "..") continue;
      list.push_back(JoinPath(list[i], item.name));
    }
  }
  return list;
}

namespace {

// One file with the pattern's forms worked out once for the whole grep.
bool GrepFile(std::string_view bytes, std::string_view pattern, const PatternForms& forms, const GrepOptions& options,
              std::string_view relative, const GrepSink& sink, uint64_t* hits) {
  if (LooksBinary(bytes)) return false;
  auto emit = [&](size_t line, std::string_view text) {
    sink(GrepResultLine(relative, line, text));
    if (hits) ++*hits;
  };
  const bool utf16 = bytes.size() >= 2 && (bytes[0] == '\xFF' || bytes[0] == '\xFE');
  if (!utf16) {
    // The common case: only the lines that hold the pattern in one of the codes are decoded.
    if (forms.usable) {
      GrepForms(bytes, pattern, forms, options, emit);
      return true;
    }
  }
  LoadedText loaded = DecodeTextFile(std::string(bytes));
  if (loaded.encoding.code == ckBinary) return false;
  if (PlainPattern(pattern, options)) {
    GrepPlain(loaded.sjis, pattern, options, emit);
  } else {
    GrepDocument(std::move(loaded.sjis), pattern, options, emit);
  }
  return true;
}

}  // namespace

bool GrepBytes(std::string_view bytes, std::string_view pattern, const GrepOptions& options, std::string_view relative,
               const GrepSink& sink, uint64_t* hits) {
  return GrepFile(bytes, pattern, FormsOf(pattern, options), options, relative, sink, hits);
}

namespace {

// One file for the search: where it is, its name in the result lines (Shift-JIS), its size as listed.
struct GrepJob {
  std::string path;
  std::string relative;
  uint64_t size = 0;
};

// What the search of one file found.
struct GrepDone {
  bool searched = false;  // false when the file could not be read
  std::vector<std::string> lines;
  uint64_t hits = 0;
};

// What every file of one grep is searched with.
struct GrepWork {
  FileSystem& files;
  std::string_view pattern;
  const PatternForms& forms;
  const GrepOptions& options;
};

// How many files the workers share out at a time, at least.
constexpr size_t kGrepBatch = 256;

// Reads one file into `bytes` (a buffer kept from file to file) and searches it. False when the file
// could not be read, or not held in memory: it is skipped and the grep goes on.
bool SearchFile(const GrepWork& work, const GrepJob& job, std::string& bytes, const GrepSink& sink, uint64_t& hits) {
  try {
    if (!work.files.ReadFileInto(job.path, bytes)) return false;
    GrepFile(bytes, work.pattern, work.forms, work.options, job.relative, sink, &hits);
  } catch (const std::bad_alloc&) {
    bytes = std::string();
    return false;
  }
  // A large file's memory goes back at once instead of staying until the end of the grep.
  if (bytes.capacity() > kGrepSharedFileLimit) bytes = std::string();
  return true;
}

// Memory for the files being searched: small files side by side, a file larger than
// kGrepSharedFileLimit alone. Files are rarely large: the waits for one poll.
class GrepMemory {
 public:
  void Take(bool large) {
    if (large) {
      while (large_.exchange(true)) Pause();  // one large file at a time
      while (small_ != 0) Pause();
      return;
    }
    while (true) {
      ++small_;
      if (!large_) return;
      --small_;
      while (large_) Pause();
    }
  }
  void Give(bool large) {
    if (large) {
      large_ = false;
    } else {
      --small_;
    }
  }

 private:
  static void Pause() { std::this_thread::sleep_for(std::chrono::milliseconds(1)); }
  std::atomic<bool> large_{false};
  std::atomic<size_t> small_{0};
};

// Several files read and searched at once: the calling thread and workers - 1 helper threads take the
// files of a batch in turn, and the calling thread hands their results on in order between its own
// files. The threads share no lock while a batch runs (under Wine every wait for another thread is a
// request to the server, as costly as opening a file).
class GrepPool {
 public:
  GrepPool(const GrepWork& work, size_t workers, GrepProgress* progress) : work_(work), progress_(progress) {
    for (size_t i = 1; i < workers; ++i) helpers_.emplace_back([this] { Help(); });
  }
  ~GrepPool() {
    {
      const std::lock_guard<std::mutex> hold(mutex_);
      closing_ = true;
    }
    batch_ready_.notify_all();
    for (std::thread& helper : helpers_) helper.join();
  }

  // Searches the files of `jobs` and hands on their results in order. False when stopped.
  bool Run(const std::vector<GrepJob>& jobs, const GrepSink& sink) {
    jobs_ = &jobs;
    done_.assign(jobs.size(), GrepDone{});
    ready_ = std::make_unique<std::atomic<bool>[]>(jobs.size());
    next_job_ = 0;
    next_emit_ = 0;
    const bool shared = jobs.size() > 1 && !helpers_.empty();
    if (shared) {
      {
        const std::lock_guard<std::mutex> hold(mutex_);
        ++batch_;
        helping_ = helpers_.size();
      }
      batch_ready_.notify_all();
    }
    Take(bytes_, &sink);
    if (shared) {
      std::unique_lock<std::mutex> lock(mutex_);
      batch_done_.wait(lock, [&] { return helping_ == 0; });
    }
    HandOn(sink);
    return !Cancelled();
  }

 private:
  bool Cancelled() const { return progress_ && progress_->cancel; }

  // Searches files of the batch until none is left (or the grep is stopped); the calling thread also
  // hands on the results that are next in order after each of its files.
  void Take(std::string& bytes, const GrepSink* sink = nullptr) {
    while (!Cancelled()) {
      const size_t i = next_job_++;
      if (i >= jobs_->size()) return;
      const GrepJob& job = (*jobs_)[i];
      const bool large = job.size > kGrepSharedFileLimit;
      GrepDone& done = done_[i];
      memory_.Take(large);
      done.searched = SearchFile(
          work_, job, bytes, [&](std::string line) { done.lines.push_back(std::move(line)); }, done.hits);
      if (large) bytes = std::string();
      memory_.Give(large);
      ready_[i].store(true, std::memory_order_release);
      if (sink) HandOn(*sink);
    }
  }

  void HandOn(const GrepSink& sink) {
    while (next_emit_ < jobs_->size() && ready_[next_emit_].load(std::memory_order_acquire)) {
      GrepDone done = std::move(done_[next_emit_++]);
      for (std::string& line : done.lines) sink(std::move(line));
      if (progress_ && done.searched) progress_->CountFile(done.hits);
    }
  }

  void Help() {
    std::string bytes;  // this helper's file, in the same memory from file to file
    uint64_t seen = 0;
    while (true) {
      {
        std::unique_lock<std::mutex> lock(mutex_);
        batch_ready_.wait(lock, [&] { return closing_ || batch_ != seen; });
        if (closing_) return;
        seen = batch_;
      }
      Take(bytes);
      bool last = false;
      {
        const std::lock_guard<std::mutex> hold(mutex_);
        last = --helping_ == 0;
      }
      if (last) batch_done_.notify_one();
    }
  }

  const GrepWork& work_;
  GrepProgress* progress_;
  GrepMemory memory_;
  std::string bytes_;  // the calling thread's file
  // The batch: its files, their results and whether each is ready, the next file to take and the next
  // result to hand on.
  const std::vector<GrepJob>* jobs_ = nullptr;
  std::vector<GrepDone> done_;
  std::unique_ptr<std::atomic<bool>[]> ready_;
  std::atomic<size_t> next_job_{0};
  size_t next_emit_ = 0;
  // Starting helpers on a batch and waiting for them at its end.
  std::mutex mutex_;
  std::condition_variable batch_ready_, batch_done_;
  uint64_t batch_ = 0;
  size_t helping_ = 0;
  bool closing_ = false;
  std::vector<std::thread> helpers_;
};

}  // namespace

bool RunGrep(FolderService& folders, FileSystem& files, const GrepRequest& request, const GrepSink& sink,
             GrepProgress* progress, size_t workers) {
  const std::string pattern = Utf8ToSjis(request.text);
  if (pattern.empty()) return true;
  const std::string root = StripTailYen(request.root);
  const std::vector<std::string> list = GrepFolders(folders, root, request.options.sub_folders, progress);
  const std::string mask = request.mask.empty() ? std::string("*.*") : request.mask;
  const PatternForms forms = FormsOf(pattern, request.options);
  const GrepWork work{files, pattern, forms, request.options};
  std::vector<GrepJob> jobs;  // outlives the pool, whose helpers read it
  std::optional<GrepPool> pool;
  if (workers > 1) pool.emplace(work, workers, progress);
  std::string bytes;  // with one worker: one file at a time, in the same memory
  FolderItem item;
  for (const std::string& folder : list) {
    if (progress && progress->cancel) return false;
    const std::unique_ptr<FolderEnumeration> entries = folders.Enumerate(folder);
    if (!entries) continue;
    // The folder's files first: they are then read and searched.
    while (entries->Next(item)) {
      if ((item.attributes & kAttrFolder) || !WildcardMatch(mask, item.name)) continue;
      GrepJob& job = jobs.emplace_back();
      job.path = JoinPath(folder, item.name);
      std::string relative = job.path.size() > root.size() ? job.path.substr(root.size()) : item.name;
      if (!relative.empty() && relative.front() == '\\') relative.erase(0, 1);
      job.relative = Utf8ToSjis(relative);
      job.size = item.size;
    }
    if (pool) {
      // The workers share out batches of a few hundred files, from one folder or several.
      if (jobs.size() >= kGrepBatch) {
        if (!pool->Run(jobs, sink)) return false;
        jobs.clear();
      }
      continue;
    }
    for (const GrepJob& job : jobs) {
      if (progress && progress->cancel) return false;
      uint64_t found = 0;
      if (SearchFile(work, job, bytes, sink, found) && progress) progress->CountFile(found);
    }
    jobs.clear();
  }
  if (pool && !jobs.empty() && !pool->Run(jobs, sink)) return false;
  return !(progress && progress->cancel);
}

}  // namespace karvo
