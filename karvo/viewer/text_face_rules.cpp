// The text face's rules that need no window (see text_face_rules.h).
#include "karvo/viewer/text_face_rules.h"

#include <algorithm>
#include <cstdio>

#include "karvo/viewer/viewer_texts.h"

namespace karvo {

// The Unicode form is checked first, so a UTF-8 or UTF-16 file gets its Unicode tag whatever its
// code field holds; only when it is kNone does the code kind decide, and every kind other than
// JIS83, JIS78 and EUC, ckAscii included, falls to the SJIS tag.
std::string_view CodeTag(const FileEncoding& encoding) {
  switch (encoding.unicode) {
    case UnicodeForm::kUtf8: return "(UTF-8) -";
    case UnicodeForm::kUtf16Le:
    case UnicodeForm::kUtf16Be: return "(UTF-16) -";
    case UnicodeForm::kNone: break;
  }
  switch (encoding.code) {
    case ckJis83: return "(JIS83) -";
    case ckJis78: return "(JIS78) -";
    case ckEuc: return "(EUC) -";
    default: return "(SJIS) -";
  }
}

// The parts are joined with one space between name and tag, e.g. "a.txt" read as EUC gives "KARVO
// - a.txt (EUC) -".
std::string TextFaceCaption(std::string_view name, const FileEncoding& encoding) {
  std::string caption(viewer_texts::kCaptionPrefix);
  caption += name;
  caption += ' ';
  caption += CodeTag(encoding);
  return caption;
}

// The widths only pad: row 12, column 3 gives "   12 行:   3 桁", while larger numbers widen the
// text; snprintf cuts anything past 63 bytes.
std::string CaretStatusText(std::size_t row, std::size_t column) {
  char text[64];
  std::snprintf(text, sizeof text, "%5zu 行:%4zu 桁", row, column);
  return text;
}

std::string_view LineEndName(TextLineEnd end) {
  switch (end) {
    case TextLineEnd::kLf: return "LF";
    case TextLineEnd::kCr: return "CR";
    // CRLF is returned after the switch, so any value outside the three enumerators also reads as
    // CRLF.
    case TextLineEnd::kCrLf: break;
  }
  return "CRLF";
}

// The item follows the save code that SaveFormFor picks for the file, not the code kind directly.
ViewCode ViewCodeFor(const FileEncoding& encoding) {
  switch (SaveFormFor(encoding)) {
    case SaveForm::kEuc: return ViewCode::kEuc;
    case SaveForm::kJis: return ViewCode::kJis;
    case SaveForm::kUtf8: return ViewCode::kUtf8;
    case SaveForm::kUtf16: return ViewCode::kUtf16;
    case SaveForm::kSjis: break;
  }
  return ViewCode::kSjis;
}

// Each view code maps back to the save form ViewCodeFor takes it from, so the two functions undo
// each other.
SaveForm SaveFormForView(ViewCode code) {
  switch (code) {
    case ViewCode::kEuc: return SaveForm::kEuc;
    case ViewCode::kJis: return SaveForm::kJis;
    case ViewCode::kUtf8: return SaveForm::kUtf8;
    case ViewCode::kUtf16: return SaveForm::kUtf16;
    case ViewCode::kSjis: break;
  }
  return SaveForm::kSjis;
}

CodeKind CodeKindOf(ViewCode code) {
  switch (code) {
    case ViewCode::kSjis: return ckSjis;
    case ViewCode::kEuc: return ckEuc;
    // The JIS item stands for JIS83 only; the UTF-8 and UTF-16 items reach the default.
    case ViewCode::kJis: return ckJis83;
    default: return ckAscii;
  }
}

}  // namespace karvo
