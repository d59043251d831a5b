// The metafile module: draws a metafile with libwmf's gd device and writes the pixels to a pipe.
#include <cerrno>
#include <cstring>
#include <vector>

#include <unistd.h>

extern "C" {
#include <libwmf/api.h>
#include <libwmf/font.h>
#include <libwmf/gd.h>
}

namespace {

// Frees the API on every way out, including a failed play.
struct ApiGuard {
    wmfAPI* api = nullptr;
    ~ApiGuard() {
        if (api) wmf_api_destroy(api);
    }
};

constexpr unsigned long kFlags = WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;

wmfAPI* create() {
    wmfAPI_Options options;
    std::memset(&options, 0, sizeof options);
    options.function = wmf_gd_function;
    wmfAPI* api = nullptr;
    if (wmf_api_create(&api, kFlags, &options) != wmf_E_None) return nullptr;
    return api;
}

// A player made ahead, with every face a metafile may ask for already read: a process that may no
// longer open files plays on it.
wmfAPI* g_prepared = nullptr;

}  // namespace

// Makes the player the next draw uses, its font map and faces read now. Returns 0 when it is ready.
extern "C" __attribute__((visibility("default"))) int mavrin_wmf_prepare() {
    if (!g_prepared) g_prepared = create();
    if (!g_prepared) return 1;
    // The faces behind every name the font map knows, and the one an unknown name falls back to,
    // in each weight and slant.
    const char* names[] = {"Times New Roman", "Times", "Arial", "Helvetica", "Courier New", "Courier",
                           "Symbol", "Wingdings", "ZapfDingbats", "Bookman", "Palatino", "Century Schoolbook",
                           "Avant Garde", "New Century Schoolbook", "Zapf Chancery", "Arial Narrow", "Helvetica Narrow",
                           "Mavrin no such face"};
    for (const char* name : names)
        for (int weight : {400, 700})
            for (int italic : {0, 1}) {
                wmfFont font;
                std::memset(&font, 0, sizeof font);
                font.lfWeight = static_cast<U16>(weight);
                font.lfItalic = static_cast<U8>(italic);
                font.lfFaceName = const_cast<char*>(name);
                wmf_ipa_font_map(g_prepared, &font);
            }
    return 0;
}

namespace {

// Where the drawn pixels go: width x height gd pixels, handed over once.
using Sink = int (*)(void* into, const int* pixels, std::size_t bytes);

int drawWith(const char* bytes, long size, unsigned w, unsigned h, float frameW, float frameH, Sink sink, void* into) {
    // A prepared player is used once: this process is the drawing of one metafile.
    ApiGuard guard;
    guard.api = g_prepared ? g_prepared : create();
    g_prepared = nullptr;
    if (!guard.api) return 1;
    wmfAPI* api = guard.api;

    std::vector<unsigned char> data(bytes, bytes + size);
    if (wmf_mem_open(api, data.data(), static_cast<long>(data.size())) != wmf_E_None) return 1;

    wmfD_Rect bbox;
    std::memset(&bbox, 0, sizeof bbox);
    if (wmf_scan(api, 0, &bbox) != wmf_E_None) return 1;

    // The scan measures only what is drawn; the picture is the whole window of the metafile.
    wmfD_Rect frame;
    frame.TL.x = 0;
    frame.TL.y = 0;
    frame.BR.x = frameW;
    frame.BR.y = frameH;

    wmf_gd_t* gd = WMF_GD_GetData(api);
    gd->type = wmf_gd_image;
    gd->width = w;
    gd->height = h;
    gd->bbox = frame;

    if (wmf_play(api, 0, &frame) != wmf_E_None || !gd->gd_image) return 1;
    const int* pixels = wmf_gd_image_pixels(gd->gd_image);
    if (!pixels) return 1;
    return sink(into, pixels, std::size_t(w) * h * sizeof(int));
}

int toDescriptor(void* into, const int* pixels, std::size_t left) {
    const int fd = *static_cast<int*>(into);
    const char* p = reinterpret_cast<const char*>(pixels);
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return 1;
        p += n;
        left -= std::size_t(n);
    }
    return 0;
}

int toMemory(void* into, const int* pixels, std::size_t bytes) {
    std::memcpy(into, pixels, bytes);
    return 0;
}

}  // namespace

// Runs in a forked child: draws and writes width x height gd pixels to fd. Returns the exit code.
extern "C" __attribute__((visibility("default"))) int mavrin_wmf_draw(int fd, const char* bytes, long size, unsigned w,
                                                                     unsigned h, float frameW, float frameH) {
    return drawWith(bytes, size, w, h, frameW, frameH, toDescriptor, &fd);
}

// The same into memory of width x height ints: for a process that is itself the drawing of one
// picture and may open no file of any kind.
extern "C" __attribute__((visibility("default"))) int mavrin_wmf_draw_into(int* pixels, const char* bytes, long size,
                                                                          unsigned w, unsigned h, float frameW,
                                                                          float frameH) {
    return drawWith(bytes, size, w, h, frameW, frameH, toMemory, pixels);
}
