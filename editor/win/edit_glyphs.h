// The glyphs of the editors' tool bars: their places in the EDIT_GLYPHS16 and EDIT_GLYPHS32 strips
// (editor/win/edit_glyphs.rc, drawn by tools/glyphs/make_edit_glyphs.py).
#pragma once

namespace karvo::edit_glyphs {

inline constexpr const wchar_t* kStrip16 = L"EDIT_GLYPHS16";
inline constexpr const wchar_t* kStrip32 = L"EDIT_GLYPHS32";
inline constexpr int kCount = 13;

inline constexpr int kNew = 0;
inline constexpr int kOpen = 1;
inline constexpr int kSave = 2;
inline constexpr int kUndo = 3;
inline constexpr int kCopy = 4;
inline constexpr int kCut = 5;
inline constexpr int kPaste = 6;
inline constexpr int kFind = 7;
inline constexpr int kReplace = 8;
inline constexpr int kNextHit = 9;
inline constexpr int kPreviousHit = 10;
inline constexpr int kSplit = 11;
inline constexpr int kClose = 12;

}  // namespace karvo::edit_glyphs
