// What the status areas of a pane say (see pane_status.h).
#include "karvo/main/pane_status.h"

#include "karvo/main/status_texts.h"
#include "platform/text/paths.h"

namespace karvo {
namespace {

namespace texts = status_texts;

// "%.0n" with "Camma" on, "%.0f" without.
std::string Number(uint64_t value, const StatusFormats& formats) {
  return formats.comma ? GroupedNumber(value, formats.numbers) : std::to_string(value);
}

// "%2.0n" and "%2d": at least two characters, padded with a blank.
std::string Percent(uint64_t value, const StatusFormats& formats) {
  std::string text = Number(value, formats);
  // Pads after formatting: 7 becomes " 7%", while 100 stays "100%".
  if (text.size() < 2) text.insert(0, 2 - text.size(), ' ');
  return text + "%";
}

// A time stamp of 0 shows as this moment.
constexpr DateTimeParts kZeroTimeShownAs{1990, 1, 1, 12, 0, 0};

}  // namespace

std::string PaneTitle(const TKVFLIST& pane) {
  std::string title(texts::kTitlePrefix);
  // Archive mode is checked before FTP mode, and the FTP title is shown as it is, without the
  // prefix.
  if (pane.ArcMode) return title + pane.ArcName;
  if (pane.FtpMode) return pane.FtpTitle;
  const std::string& folder = pane.Directory();
  // A folder longer than three characters gets its tail separator stripped and one backslash put
  // back before the mask. A root such as "C:\" takes the mask directly.
  if (folder.size() > 3) return title + StripTailYen(folder) + "\\" + pane.MaskText();
  return title + folder + pane.MaskText();
}

std::string AttributeText(uint32_t attributes) {
  const auto flag = [attributes](uint32_t bit, char letter) { return (attributes & bit) ? letter : '-'; };
  // Letters in the fixed order S, H, R, A, D: a read-only archived file gives "--RA-".
  return {flag(kAttrSystem, 'S'), flag(kAttrHidden, 'H'), flag(kAttrReadOnly, 'R'), flag(kAttrArchive, 'A'),
          flag(kAttrFolder, 'D')};
}

CursorEntryTexts CursorEntryTextsOf(const TKVFLIST& pane, const StatusFormats& formats) {
  const FileInfo* item = pane.CursorItem();
  // No cursor entry, as in an empty pane, gives the placeholder texts for all four boxes.
  if (!item) {
    return {std::string(texts::kNoSize), std::string(texts::kNoAttributes), std::string(texts::kNoDate),
            std::string(texts::kNoTime)};
  }
  // A zero stamp is not unpacked but shown as the fixed moment above.
  const DateTimeParts when = item->Time == 0 ? kZeroTimeShownAs : UnpackDosTime(item->Time);
  CursorEntryTexts out;
  out.size = item->IsFolder() ? std::string(texts::kFolderSize) : Number(item->Size, formats);
  out.attributes = AttributeText(item->Attr);
  // A missing formatter leaves the date or time empty instead of failing.
  out.date = formats.date ? formats.date(when) : std::string();
  out.time = formats.time ? formats.time(when) : std::string();
  return out;
}

TotalsTexts TotalsTextsOf(const TKVFLIST& pane, const StatusFormats& formats) {
  // An empty pane gets fixed zeros, without number formatting or the files suffix.
  if (pane.Count() == 0) return {"0/", "0", "0/", "0"};
  const std::string files(texts::kFilesSuffix);
  // Marked folders and files are added in 64 bits for the count.
  const auto marked = static_cast<uint64_t>(pane.MarkFolders) + static_cast<uint64_t>(pane.MarkFiles);
  return {Number(pane.TotalSize, formats) + "/", Number(static_cast<uint64_t>(pane.Count()), formats) + files,
          Number(pane.MarkSize, formats) + "/", Number(marked, formats) + files};
}

std::string StatusLine(bool no_disk, const DiskSpaceFigures& disk, const StatusFormats& formats) {
  if (no_disk) return std::string(texts::kNoDiskLine);
  // Free space is capped at the total, so the used space cannot wrap below zero.
  const uint64_t free = disk.free <= disk.total ? disk.free : disk.total;
  const uint64_t percent =
      disk.total == 0 ? 0 : static_cast<uint64_t>(static_cast<long double>(free) * 100 / disk.total);
  return std::string(texts::kWhole) + Number(disk.total / 1048576, formats) + "MB " + std::string(texts::kUsed) +
         Number((disk.total - free) / 1024, formats) + "KB  " + std::string(texts::kFree) +
         Number(free / 1024, formats) + "KB(" + Percent(percent, formats) + ")";
}

std::string ShortStatusLine(std::string_view status_line) {
  std::string line(status_line);
  if (line.starts_with(texts::kWhole)) {
    const size_t used = line.find(texts::kUsed);
    // Everything before the used label goes only when the line starts with the whole-size label
    // and the used label is found.
    if (used != std::string::npos) line.erase(0, used);
  }
  // The search resumes at the same place after each erase, so a run of three blanks shrinks to
  // one.
  for (size_t blanks = line.find("  "); blanks != std::string::npos; blanks = line.find("  ", blanks))
    line.erase(blanks, 1);
  return line;
}

PaneStatusTexts PaneStatusTextsOf(const TKVFLIST& pane, const DiskSpaceFigures& disk, const StatusFormats& formats) {
  return {PaneTitle(pane), CursorEntryTextsOf(pane, formats), TotalsTextsOf(pane, formats),
          StatusLine(pane.NoDisk, disk, formats)};
}

bool FileOperationsEnabled(const TKVFLIST& pane) {
  const FileInfo* item = pane.CursorItem();
  // Any mark enables the items even when the cursor is on "..", and no entry with no marks
  // disables them.
  return (item && !item->IsParent()) || pane.MarkCount() > 0;
}

}  // namespace karvo
