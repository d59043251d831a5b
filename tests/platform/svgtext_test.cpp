// Text in a picture, drawn by the sandboxed helper in any script, weight, style or family the
// machine has a font for, exactly as the same picture drawn without a sandbox.
#include "qtpictures.h"

#include <gtest/gtest.h>

#include <QImage>

namespace {

struct TextCase {
    const char* what;
    const char* text;   // UTF-8
    // Pasted as it stands into the text element's start tag, so it must bring its own names and
    // quotes.
    const char* attributes;
};

class SvgText : public ::testing::TestWithParam<TextCase> {};

// Nothing is escaped, so neither text nor attributes may hold characters that XML reserves. The
// white rectangle covers the whole picture, which leaves the black text as the dark part that
// inked() counts.
QByteArray svgWith(const TextCase& c) {
    return QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"320\" height=\"64\">"
                      "<rect width=\"320\" height=\"64\" fill=\"#fff\"/>"
                      "<text x=\"4\" y=\"44\" font-size=\"32\" fill=\"#000\" ") +
           c.attributes + ">" + c.text + "</text></svg>";
}

// Counts pixels darker than mid grey, so the white ground and the pale edges of smoothed letters
// stay out.
int inked(const QImage& img) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < 128) ++n;
    return n;
}

// Walks the bounds of a only, so b must be at least as large; the caller asserts equal sizes
// first.
int differing(const QImage& a, const QImage& b) {
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) ++n;
    return n;
}

TEST_P(SvgText, IsDrawnAsWithoutTheSandbox) {
    const TextCase& c = GetParam();
    const QByteArray svg = svgWith(c);
    const std::optional<QImage> sandboxed = QtPictureLoader::loadBytes(svg);
    ASSERT_TRUE(sandboxed.has_value()) << c.what << ": refused";
    const std::optional<QtPictureLoader::Decoded> here = QtPictureLoader::decodeHere(svg, QSize(), false);
    ASSERT_TRUE(here.has_value()) << c.what;
    // Both pictures go to one pixel format before pixels are compared, so a difference in storage
    // is not taken for a difference in drawing.
    const QImage a = sandboxed->convertToFormat(QImage::Format_ARGB32);
    const QImage b = here->image.convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(a.size(), b.size()) << c.what;
    // The unsandboxed picture sets the measure. Without the two floors of 40, a pair of blank
    // pictures would pass, since 0 differing pixels is within 0 / 20. With 1000 dark pixels, up to
    // 50 may differ.
    const int ink = inked(b);
    EXPECT_GT(ink, 40) << c.what << ": no text drawn even without the sandbox";
    EXPECT_GT(inked(a), 40) << c.what << ": no text drawn";
    // The same faces: at most a few pixels of the text apart.
    EXPECT_LE(differing(a, b), ink / 20) << c.what;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Scripts, SvgText,
    ::testing::Values(
        TextCase{"Japanese", "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e\xe3\x81\xae\xe6\x96\x87", "font-family=\"sans-serif\""},
        TextCase{"Korean", "\xed\x95\x9c\xea\xb5\xad\xec\x96\xb4", "font-family=\"sans-serif\""},
        TextCase{"Thai", "\xe0\xb8\xa0\xe0\xb8\xb2\xe0\xb8\xa9\xe0\xb8\xb2\xe0\xb9\x84\xe0\xb8\x97\xe0\xb8\xa2", "font-family=\"sans-serif\""},
        TextCase{"Hindi", "\xe0\xa4\xb9\xe0\xa4\xbf\xe0\xa4\xa8\xe0\xa5\x8d\xe0\xa4\xa6\xe0\xa5\x80", "font-family=\"sans-serif\""},
        TextCase{"Arabic", "\xd8\xa7\xd9\x84\xd9\x86\xd8\xb5 \xd8\xa7\xd9\x84\xd8\xb9\xd8\xb1\xd8\xa8\xd9\x8a", "font-family=\"sans-serif\""},
        TextCase{"emoji", "\xf0\x9f\x98\x80\xf0\x9f\x8e\x89", "font-family=\"sans-serif\""},
        TextCase{"bold", "Bold Mavrin", "font-family=\"serif\" font-weight=\"bold\""},
        TextCase{"italic", "Italic Mavrin", "font-family=\"sans-serif\" font-style=\"italic\""},
        TextCase{"bold italic", "Both Mavrin", "font-family=\"monospace\" font-weight=\"bold\" font-style=\"italic\""},
        TextCase{"cursive", "Cursive Mavrin", "font-family=\"cursive\""},
        TextCase{"fantasy", "Fantasy Mavrin", "font-family=\"fantasy\""},
        TextCase{"a named face", "Nimbus Mavrin", "font-family=\"Nimbus Roman\""}),
    [](const ::testing::TestParamInfo<TextCase>& info) {
        // GoogleTest takes only letters, digits and underscores in a test name, so "a named face"
        // becomes "a_named_face". The names must stay distinct after this change.
        std::string name = info.param.what;
        for (char& ch : name)
            if (ch == ' ') ch = '_';
        return name;
    });
// clang-format on

}  // namespace
