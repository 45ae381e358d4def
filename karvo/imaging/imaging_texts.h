// The texts of the image plug-in host and the picture face, in one place.
#pragma once

#include <string_view>

namespace karvo::imaging_texts {

// Nothing decoded the picture (also the title of the error box).
inline constexpr std::string_view kCouldNotDecode = "Susie Plugins could not decode";
// A second plug-in host in one program (a program fault).
inline constexpr std::string_view kDuplicateHost = "TSPIs は複数生成できません";
// A plug-in that crashed or did not answer while decoding (the plug-in's file name).
inline constexpr std::string_view kPluginCrashed = "画像プラグイン [%s] が異常終了しました。";
inline constexpr std::string_view kPluginHung = "画像プラグイン [%s] が応答しません。";
// A picture whose size cannot be held (width, height).
inline constexpr std::string_view kTooLarge = "画像が大きすぎます (%s × %s)。";
// The first time the picture face opens.
inline constexpr std::string_view kFirstTimeHint = "「Enter」キー又は「ダブルクリック」でビュアーを解除します";

// The window caption while a picture shows: this prefix and the entry's name.
inline constexpr std::string_view kCaptionPrefix = "KARVO - ";

// The view bar.
inline constexpr std::string_view kClose = "閉じる";
inline constexpr std::string_view kWallCentre = "壁紙に設定（中央）";
inline constexpr std::string_view kWallTile = "壁紙に設定（並べて）";
inline constexpr std::string_view kWallStretch = "壁紙に設定（拡大）";
inline constexpr std::string_view kZoom = "画面に合わせる";
inline constexpr std::string_view kFitSmall = "小さい画像も拡大";

// The wallpaper file in the program folder.
inline constexpr std::string_view kWallFile = "Wall.bmp";

}  // namespace karvo::imaging_texts
