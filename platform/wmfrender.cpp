// Metafile rendering with libwmf's gd device, composed onto white.
#include "wmfrender.h"

#include <QPainter>

#include <cmath>
#include <cstring>
#include <vector>

extern "C" {
#include <libwmf/api.h>
#include <libwmf/gd.h>
}

namespace wmfrender {
namespace {

constexpr double kDpi = 96.0;
// Placeable header (22 bytes) and the standard metafile header (18 bytes).
constexpr int kMinBytes = 22 + 18;

int readU16(const QByteArray& b, int at) {
    return static_cast<unsigned char>(b[at]) | (static_cast<unsigned char>(b[at + 1]) << 8);
}

int readS16(const QByteArray& b, int at) { return static_cast<int16_t>(readU16(b, at)); }

// Frees the API on every way out, including a failed play.
struct ApiGuard {
    wmfAPI* api = nullptr;
    ~ApiGuard() {
        if (api) wmf_api_destroy(api);
    }
};

}  // namespace

bool isPlaceable(const QByteArray& bytes) {
    return bytes.size() >= 4 && static_cast<unsigned char>(bytes[0]) == 0xD7 &&
           static_cast<unsigned char>(bytes[1]) == 0xCD && static_cast<unsigned char>(bytes[2]) == 0xC6 &&
           static_cast<unsigned char>(bytes[3]) == 0x9A;
}

std::optional<QImage> render(const QByteArray& bytes, qint64 maxPixels) {
    if (!isPlaceable(bytes) || bytes.size() < kMinBytes) return std::nullopt;

    // The size comes from our own reading of the placeable header, so an absurd one is
    // refused before libwmf allocates anything.
    const int left = readS16(bytes, 6);
    const int top = readS16(bytes, 8);
    const int right = readS16(bytes, 10);
    const int bottom = readS16(bytes, 12);
    const int inch = readU16(bytes, 14);
    if (inch <= 0) return std::nullopt;
    const double wIn = std::abs(right - left) / static_cast<double>(inch);
    const double hIn = std::abs(bottom - top) / static_cast<double>(inch);
    const long w = std::lround(wIn * kDpi);
    const long h = std::lround(hIn * kDpi);
    if (w <= 0 || h <= 0 || static_cast<qint64>(w) * h > maxPixels) return std::nullopt;

    wmfAPI_Options options;
    std::memset(&options, 0, sizeof options);
    options.function = wmf_gd_function;
    const unsigned long flags = WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;

    ApiGuard guard;
    if (wmf_api_create(&guard.api, flags, &options) != wmf_E_None || !guard.api) return std::nullopt;
    wmfAPI* api = guard.api;

    // libwmf reads from a non-const buffer; it must outlive the play.
    std::vector<unsigned char> data(bytes.begin(), bytes.end());
    if (wmf_mem_open(api, data.data(), static_cast<long>(data.size())) != wmf_E_None) return std::nullopt;

    wmfD_Rect bbox;
    std::memset(&bbox, 0, sizeof bbox);
    if (wmf_scan(api, 0, &bbox) != wmf_E_None) return std::nullopt;

    // The scan measures only what is drawn; the picture is the whole frame of the header,
    // which libwmf lays out at 72 units per inch from the window origin.
    wmfD_Rect frame;
    frame.TL.x = 0;
    frame.TL.y = 0;
    frame.BR.x = static_cast<float>(wIn * 72.0);
    frame.BR.y = static_cast<float>(hIn * 72.0);

    wmf_gd_t* gd = WMF_GD_GetData(api);
    gd->type = wmf_gd_image;
    gd->width = static_cast<unsigned int>(w);
    gd->height = static_cast<unsigned int>(h);
    gd->bbox = frame;

    if (wmf_play(api, 0, &frame) != wmf_E_None || !gd->gd_image) return std::nullopt;
    const int* pixels = wmf_gd_image_pixels(gd->gd_image);
    if (!pixels) return std::nullopt;

    // gd keeps 7-bit alpha, 0 opaque, 127 clear; whatever is clear shows the white fill.
    QImage img(static_cast<int>(w), static_cast<int>(h), QImage::Format_RGB32);
    if (img.isNull()) return std::nullopt;
    for (long y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(static_cast<int>(y)));
        for (long x = 0; x < w; ++x) {
            const unsigned p = static_cast<unsigned>(pixels[y * w + x]);
            const int a = 127 - static_cast<int>((p >> 24) & 0x7F);
            auto mix = [a](int c) { return (c * a + 255 * (127 - a) + 63) / 127; };
            line[x] = qRgb(mix((p >> 16) & 0xFF), mix((p >> 8) & 0xFF), mix(p & 0xFF));
        }
    }
    return img;
}

}  // namespace wmfrender
