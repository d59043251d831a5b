// The sliding puzzle's texts and stored values: the clock, the notices, the dialogs' filters, the
// settings read back.
#include "puzzletext.h"

#include "textnum.h"

#include <algorithm>
#include <climits>

namespace slide {

// Builds the puzzle's display strings and turns stored text back into numbers, each result
// depending on the arguments alone. Text that does not parse yields a default instead of an error.
std::string timeText(int seconds) {
    std::string t = std::to_string(seconds);
    // The test keeps the unsigned 5 - size from wrapping round; 42 becomes 00042, and longer
    // numbers stay whole.
    if (t.size() < 5) t.insert(0, 5 - t.size(), '0');
    return t;
}

// Wraps before adding, so 9998 gives 9999 and 9999 gives 1, never 0.
int nextClockValue(int seconds) { return (seconds == 9999 ? 0 : seconds) + 1; }

std::string completionText(int32_t moves, std::optional<int> par) {
    std::string text = "Great！( Move: " + std::to_string(moves);
    if (par) text += " / Par: " + std::to_string(*par);
    return text + " )";
}

std::string indexText(int piece, bool atHome) {
    return "Index: " + std::to_string(piece + 1) + "\r\n\r\n" + (atHome ? "同じです。" : "違います。");
}

int sideFromSetting(const std::string& stored) {
    const auto v = textnum::leadingInteger(stored);
    // Out of range is replaced, not clamped: a stored 8 gives 4, not 7.
    return v && *v >= 4 && *v <= 7 ? static_cast<int>(*v) : 4;
}

int zoomFromSetting(const std::string& stored) {
    const auto v = textnum::leadingInteger(stored);
    if (!v) return 100;
    // Clamped before the cast, so a huge stored number cannot overflow int, and the result can
    // still be doubled.
    return static_cast<int>(std::clamp<long long>(*v, INT_MIN / 2, INT_MAX / 2));
}

std::string soundKey(int slot) { return "Snd2_" + std::to_string(slot); }

std::string pictureFilter() {
    return "ﾋﾟｸﾁｬｰﾌｧｲﾙ|*.BMP;*.RLE;*.WMF;*.ico;*.cur|"
           "PNG / JPEG / GIF / SVG|*.png;*.PNG;*.jpg;*.JPG;*.jpeg;*.JPEG;*.gif;*.GIF;*.svg;*.SVG||";
}

std::string soundFilter() { return "ｻｳﾝﾄﾞﾌｧｲﾙ|*.wav||"; }

std::string savedPuzzleOffer() { return "前回のパズルが途中で残っています。\r続きから遊びますか？"; }

std::string savedPuzzlePictureChanged() { return "前回のパズルの絵が変わったか見つからないため、続きは破棄しました。"; }

std::string savedPuzzleDiscarded() { return "前回のパズルは読み取れなかったため破棄しました。"; }

std::string savedPuzzleKeptForLater() {
    // The text promises the puzzle is kept, so whoever shows it must not discard the saved game.
    return "前回のパズルの絵を今は読み込めませんでした。パズルは次回のために残してあります。";
}

std::string pictureTooCostly() {
    return "この絵は読み込みに手間がかかりすぎるため開けませんでした（too costly to decode）。";
}

std::string pictureDecoderUnavailable() {
    return "絵を読み込むプログラムを今は動かせないため、この絵を開けませんでした。しばらくしてからもう一度開いてください。";
}

}  // namespace slide
