// The byte-level INI reader and in-place writer for CP932 text.
#include "inicore.h"

#include "textnum.h"

#include <climits>
#include <vector>

namespace inicore {
namespace {

bool isLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

bool isBlank(char c) { return c == ' ' || c == '\t'; }

char foldAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Trail bytes of CP932 fall into the ASCII letter range, so only single-byte letters are folded;
// otherwise two different kanji could compare equal.
bool sameName(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (isLeadByte(static_cast<unsigned char>(a[i]))) {
            if (i + 1 >= a.size()) return a[i] == b[i];
            if (a[i] != b[i] || a[i + 1] != b[i + 1]) return false;
            ++i;
            continue;
        }
        if (foldAscii(a[i]) != foldAscii(b[i])) return false;
    }
    return true;
}

std::string trimmed(const std::string& s, std::size_t from, std::size_t to) {
    while (from < to && isBlank(s[from])) ++from;
    while (to > from && isBlank(s[to - 1])) --to;
    return s.substr(from, to - from);
}

struct Line {
    std::size_t start;   // first byte
    std::size_t end;     // one past the last content byte
    std::size_t next;    // start of the following line (after its CR, LF or CRLF)
};

std::vector<Line> splitLines(const std::string& bytes) {
    std::vector<Line> lines;
    std::size_t start = 0;
    const std::size_t n = bytes.size();
    while (start < n) {
        std::size_t i = start;
        while (i < n && bytes[i] != '\r' && bytes[i] != '\n') ++i;
        std::size_t next = i;
        if (next < n) {
            if (bytes[next] == '\r' && next + 1 < n && bytes[next + 1] == '\n')
                next += 2;
            else
                next += 1;
        }
        lines.push_back({start, i, next});
        start = next;
    }
    return lines;
}

enum class Kind { Other, Section, Key };

struct Parsed {
    Kind kind = Kind::Other;
    std::string name;
    std::string value;
};

Parsed parseLine(const std::string& bytes, const Line& line) {
    Parsed p;
    std::size_t i = line.start;
    while (i < line.end && isBlank(bytes[i])) ++i;
    if (i >= line.end || bytes[i] == ';') return p;
    if (bytes[i] == '[') {
        // The closing bracket is searched character by character: 0x5D is also a trail byte.
        std::size_t j = i + 1;
        while (j < line.end && bytes[j] != ']') {
            if (isLeadByte(static_cast<unsigned char>(bytes[j])) && j + 1 < line.end) ++j;
            ++j;
        }
        p.kind = Kind::Section;
        p.name = trimmed(bytes, i + 1, j);
        return p;
    }
    std::size_t eq = i;
    while (eq < line.end && bytes[eq] != '=') ++eq;
    if (eq >= line.end) return p;
    p.kind = Kind::Key;
    p.name = trimmed(bytes, i, eq);
    p.value = trimmed(bytes, eq + 1, line.end);
    if (p.value.size() >= 2) {
        const char q = p.value.front();
        if ((q == '"' || q == '\'') && p.value.back() == q) p.value = p.value.substr(1, p.value.size() - 2);
    }
    return p;
}

// A value holding a line break would split into lines of its own and corrupt the file.
std::string singleLine(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (char c : s)
        if (c != '\r' && c != '\n') out += c;
    return out;
}

}  // namespace

std::optional<std::string> lookup(const std::string& fileBytes, const std::string& section,
                                  const std::string& key) {
    const auto lines = splitLines(fileBytes);
    bool inSection = false;
    bool seenSection = false;
    for (const Line& line : lines) {
        const Parsed p = parseLine(fileBytes, line);
        if (p.kind == Kind::Section) {
            if (inSection) return std::nullopt;   // the first matching section has ended
            if (!seenSection && sameName(p.name, section)) {
                inSection = true;
                seenSection = true;
            }
        } else if (p.kind == Kind::Key && inSection && sameName(p.name, key)) {
            return p.value;
        }
    }
    return std::nullopt;
}

std::string update(const std::string& fileBytes, const std::string& section, const std::string& key,
                   const std::string& value) {
    const std::string newLine = singleLine(key) + "=" + singleLine(value);
    const auto lines = splitLines(fileBytes);

    std::size_t i = 0;
    for (; i < lines.size(); ++i) {
        const Parsed p = parseLine(fileBytes, lines[i]);
        if (p.kind == Kind::Section && sameName(p.name, section)) break;
    }
    if (i == lines.size()) {
        std::string out = fileBytes;
        if (!out.empty() && out.back() != '\n' && out.back() != '\r') out += "\r\n";
        out += "[" + singleLine(section) + "]\r\n" + newLine + "\r\n";
        return out;
    }

    std::size_t insertAfter = i;   // the header when the section holds no key yet
    for (std::size_t j = i + 1; j < lines.size(); ++j) {
        const Parsed p = parseLine(fileBytes, lines[j]);
        if (p.kind == Kind::Section) break;
        if (p.kind != Kind::Key) continue;
        if (sameName(p.name, key)) {
            return fileBytes.substr(0, lines[j].start) + newLine + fileBytes.substr(lines[j].end);
        }
        insertAfter = j;
    }

    const Line& at = lines[insertAfter];
    std::string out = fileBytes.substr(0, at.next);
    if (at.next == at.end) out += "\r\n";   // the last line had no line break
    out += newLine + "\r\n";
    out += fileBytes.substr(at.next);
    return out;
}

std::string cutCp932(const std::string& value, std::size_t maxBytes) {
    std::size_t i = 0;
    while (i < value.size()) {
        const std::size_t w = isLeadByte(static_cast<unsigned char>(value[i])) ? 2 : 1;
        // A lead byte without its trail byte is no character: it is left out too.
        if (i + w > maxBytes || i + w > value.size()) break;
        i += w;
    }
    return value.substr(0, i);
}

int leadingInt(const std::string& value, int def) {
    const auto n = textnum::leadingInteger(value);
    if (!n) return def;
    return *n > INT_MAX ? INT_MAX : *n < INT_MIN ? INT_MIN : static_cast<int>(*n);
}

}  // namespace inicore
