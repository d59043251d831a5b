// Any bytes as an INI file: read keys, write one key back, read again. The key written reads
// back as written and no other key or line changes.
#include "inicore.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t i = start;
        while (i < text.size() && text[i] != '\r' && text[i] != '\n') ++i;
        lines.push_back(text.substr(start, i - start));
        if (i < text.size() && text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    return lines;
}

bool plainName(const std::string& s) {
    if (s.empty()) return false;
    for (unsigned char c : s)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
    return true;
}

bool sameName(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    const std::string section = in.ConsumeRandomLengthString(12);
    const std::string key = in.ConsumeRandomLengthString(12);
    std::string value = in.ConsumeRandomLengthString(40);
    const std::string probeSection = in.ConsumeRandomLengthString(12);
    const std::string probeKey = in.ConsumeRandomLengthString(12);
    const std::string file = in.ConsumeRemainingBytesAsString();

    // Reading never fails on any bytes.
    (void)inicore::lookup(file, probeSection, probeKey);
    (void)inicore::leadingInt(file.substr(0, 32), 7);
    const std::string cut = inicore::cutCp932(file.substr(0, 64), 17);
    if (cut.size() > 17) std::abort();

    // Writing: only names and values the program itself writes.
    if (!plainName(section) || !plainName(key)) return 0;
    for (char& c : value)
        if (c == '\r' || c == '\n' || c == '\0') c = ' ';
    // Stored in the form that survives the reader's trimming and quote stripping, the value
    // reads back exactly as it was.
    const std::string out = inicore::update(file, section, key, inicore::storedForm(value));
    const auto back = inicore::lookup(out, section, key);
    if (!back || *back != value) std::abort();

    // Another key reads as before.
    if (!(sameName(probeSection, section) && sameName(probeKey, key))) {
        if (inicore::lookup(file, probeSection, probeKey) != inicore::lookup(out, probeSection, probeKey)) std::abort();
    }

    // Every line of the file is still there, in order: the edit is one place where at most
    // one line (the key's own) was replaced or a few lines (key, section header) were added.
    const std::vector<std::string> before = linesOf(file);
    const std::vector<std::string> after = linesOf(out);
    std::size_t head = 0;
    while (head < before.size() && head < after.size() && before[head] == after[head]) ++head;
    std::size_t tail = 0;
    while (tail < before.size() - head && tail < after.size() - head &&
           before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
        ++tail;
    if (before.size() - head - tail > 1 || after.size() - head - tail > 3) std::abort();
    return 0;
}
