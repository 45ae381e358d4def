// The tips dialog's pages (see tips_pages.h).
#include "karvo/main/tips_pages.h"

#include <algorithm>
#include <array>

#include "platform/text/utf.h"

namespace karvo {
namespace {

// Index i holds page i + 1, so TipsPageText's clamped index picks the page directly. A shorter
// initializer list would still compile and leave the trailing pages as empty views; a longer one
// fails to compile. The last page opens with a "<<…>>" title, which the text view shows bold.
constexpr std::array<std::string_view, kTipsPageCount> kPages = {
    // 1: general hints
    "KARVOへようこそ。\r\n"
    "・常駐モードにすると、ウィンドウを閉じてもタスクトレイに残ります。"
    "Ctrl+Alt+F か、キー設定で「KARVOを表示」に割り当てた各キーでいつでも呼び出せます。\r\n"
    "・よく使うプログラムやファイルは、エイリアスランチャーへドロップするとエイリアスとして登録できます。\r\n"
    "・操作はほとんどキーボードで行えます。マウスを使わずに、左右のファイル一覧の間を行き来してください。",
    // 2
    "■基本キー操作\r\n"
    "↑ ↓ でカーソルを動かし、SPACE でファイルにマークを付けます。\r\n"
    "← → で左右のウィンドウを切り替え、Enter でフォルダに入るかファイルを開きます。\r\n"
    "BS で親フォルダへ戻ります。コピー・移動・削除などはマークしたファイルに対して行われ、"
    "コピー先と移動先は反対側のウィンドウのフォルダです。\r\n"
    "各キーの割り当ては「キー設定」で自由に変えられます。",
    // 3
    "■画像ビュアー\r\n"
    "画像ファイルの上で Enter を押すと、ウィンドウの中に画像を表示します。"
    "Susie プラグインを置いたフォルダを環境設定で指定すると、多くの形式が表示できます。\r\n"
    "表示中は SPACE で次の画像、BS で前の画像、↑ → ↓ ← でスクロールします。"
    "ウィンドウに合わせて縮小したり、壁紙に設定したりもできます。",
    // 4
    "■エイリアス (1/3)\r\n"
    "エイリアスは、よく行う操作に名前を付けて保存したコマンドです。"
    "1 行に \";\" で区切って複数のコマンドを書けます。\r\n"
    "例: cd C:\\work;mark *.txt;copy MarkFiles %DSTFOLDA\r\n"
    "登録したエイリアスはエイリアスランチャーから、またはキー設定で割り当てたキーから実行できます。",
    // 5
    "■エイリアス (2/3)\r\n"
    "エイリアスの中では次の変数が使えます。\r\n"
    "%KARVOFOLDA  KARVOのあるフォルダ\r\n"
    "%LFOLDA / %RFOLDA  左 / 右ウィンドウのフォルダ\r\n"
    "%ACTFOLDA / %DSTFOLDA  アクティブ側 / 反対側のフォルダ\r\n"
    "コマンドの代わりに外部プログラムのコマンドラインを書くと、そのプログラムを起動します。",
    // 6
    "■エイリアス (3/3)\r\n"
    "エイリアスは操作を記録して作ることもできます。"
    "エイリアスランチャーの「記録」を押してから普段どおりにファイルを操作し、"
    "もう一度「記録」を押すと、その手順がエイリアスとして保存されます。"
    "キーボードマクロのように、決まった手順を何度でも繰り返せます。",
    // 7
    "■圧縮ファイル\r\n"
    "圧縮ファイルの上で Enter を押すと、フォルダのように中を見ることができます（仮想フォルダーモード）。"
    "中のファイルは反対側のウィンドウへコピーすると解凍されます。\r\n"
    "マークしたファイルの圧縮・解凍・自己解凍書庫の作成もできます。"
    "各形式の圧縮用 DLL をシステムのフォルダに入れておいてください。",
    // 8
    "<<最後に>>\r\n"
    "このダイアログは、下の「次回起動時も表示」のチェックを外すと次回から表示されません。"
    "もう一度見たいときは環境設定から表示をオンにしてください。\r\n"
    "KARVOが毎日のファイル操作のお役に立てば幸いです。",
};

// The size is written out, so adding a word means raising 16 as well. Fewer initializers would
// leave empty views in the span that TipsReservedWords returns.
constexpr std::array<std::string_view, 16> kReservedWords = {
    "↑",
    "→",
    "↓",
    "←",
    "KARVO",
    "SPACE",
    "エイリアス",
    "エイリアスランチャー",
    "キー設定",
    "ファイル",
    "フォルダーモード",
    "マクロ",
    "圧縮",
    "仮想",
    "各キー",
    "記録",
};

}  // namespace

// DecodeUtf8 advances pos past each code point, so the loop runs once per character, not once per
// byte. Example: "1/8" gives 3 columns and "全体" gives 4.
int DisplayColumns(std::string_view utf8) {
  int columns = 0;
  for (size_t pos = 0; pos < utf8.size();) {
    const char32_t c = DecodeUtf8(utf8, pos);
    // 0xFF61 to 0xFF9F is the half-width katakana block, one column like ASCII; every other code
    // point counts as two.
    const bool half_width = c < 0x80 || (c >= 0xFF61 && c <= 0xFF9F);
    columns += half_width ? 1 : 2;
  }
  return columns;
}

std::string TipsPageText(int index, int line_width) {
  // Out-of-range indexes never fail: 9 becomes page 7 ("8/8") and -1 becomes page 0.
  index = std::clamp(index, 0, kTipsPageCount - 1);
  const std::string number = std::to_string(index + 1) + "/" + std::to_string(kTipsPageCount);
  // Example: page 0 at the default width 64 gives "1/8", 3 columns, so 61 spaces put the number's
  // last character at column 64. A width narrower than the number gives no padding, not a negative
  // count.
  const int padding = std::max(line_width - DisplayColumns(number), 0);
  // The empty "\r\n" pair leaves one blank line between the page text and the number line.
  return std::string(kPages[static_cast<size_t>(index)]) + "\r\n\r\n" + std::string(static_cast<size_t>(padding), ' ') +
         number;
}

// The span views the namespace-scope array, so it stays valid for the whole run.
std::span<const std::string_view> TipsReservedWords() { return kReservedWords; }

}  // namespace karvo
