// The byte-level INI reader, index and in-place writer for CP932 text.
#include "inicore.h"

#include "textnum.h"

#include <climits>

namespace inicore {
namespace {

bool isLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

bool isBlank(char c) { return c == ' ' || c == '\t'; }

char foldAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Trail bytes of CP932 fall into the ASCII letter range, so only single-byte letters are folded;
// otherwise two different kanji could compare equal.
bool sameName(std::string_view a, std::string_view b) {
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

// The form of a name under which every name sameName accepts as equal is stored once.
std::string folded(std::string_view s) {
    std::string out(s);
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (isLeadByte(static_cast<unsigned char>(out[i]))) {
            ++i;   // the trail byte stays as it is
            continue;
        }
        out[i] = foldAscii(out[i]);
    }
    return out;
}

std::string_view trimmed(std::string_view s) {
    std::size_t from = 0;
    std::size_t to = s.size();
    while (from < to && isBlank(s[from])) ++from;
    while (to > from && isBlank(s[to - 1])) --to;
    return s.substr(from, to - from);
}

struct Line {
    std::size_t start;   // first byte
    std::size_t end;     // one past the last content byte
    std::size_t next;    // start of the following line (after its CR, LF or CRLF)
};

// Walks the lines of a text one at a time; a file of a million empty lines costs no list.
class LineCursor {
public:
    explicit LineCursor(std::string_view bytes) : m_bytes(bytes) {}
    bool next(Line& line) {
        const std::size_t n = m_bytes.size();
        if (m_pos >= n) return false;
        std::size_t i = m_pos;
        while (i < n && m_bytes[i] != '\r' && m_bytes[i] != '\n') ++i;
        std::size_t after = i;
        if (after < n) after += (m_bytes[after] == '\r' && after + 1 < n && m_bytes[after + 1] == '\n') ? 2 : 1;
        line = {m_pos, i, after};
        m_pos = after;
        return true;
    }

private:
    std::string_view m_bytes;
    std::size_t m_pos = 0;
};

enum class Kind { Other, Section, Key };

// Names and value point into the file text.
struct Parsed {
    Kind kind = Kind::Other;
    std::string_view name;
    std::string_view value;
};

Parsed parseLine(std::string_view bytes, const Line& line) {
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
        p.name = trimmed(bytes.substr(i + 1, j - (i + 1)));
        return p;
    }
    std::size_t eq = i;
    while (eq < line.end && bytes[eq] != '=') ++eq;
    if (eq >= line.end) return p;
    p.kind = Kind::Key;
    p.name = trimmed(bytes.substr(i, eq - i));
    p.value = trimmed(bytes.substr(eq + 1, line.end - (eq + 1)));
    if (p.value.size() >= 2) {
        const char q = p.value.front();
        if ((q == '"' || q == '\'') && p.value.back() == q) p.value = p.value.substr(1, p.value.size() - 2);
    }
    return p;
}

// A value holding a line break would split into lines of its own and corrupt the file.
std::string singleLine(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char c : s)
        if (c != '\r' && c != '\n') out += c;
    return out;
}

bool endsInBreak(const std::string& s) { return !s.empty() && (s.back() == '\n' || s.back() == '\r'); }

}  // namespace

std::optional<std::string> lookup(std::string_view fileBytes, std::string_view section, std::string_view key) {
    LineCursor cursor(fileBytes);
    bool inSection = false;
    Line line{};
    while (cursor.next(line)) {
        const Parsed p = parseLine(fileBytes, line);
        if (p.kind == Kind::Section) {
            if (inSection) return std::nullopt;   // the first matching section has ended
            inSection = sameName(p.name, section);
        } else if (p.kind == Kind::Key && inSection && sameName(p.name, key)) {
            return std::string(p.value);
        }
    }
    return std::nullopt;
}

Index::Index(std::string_view fileBytes) {
    LineCursor cursor(fileBytes);
    std::unordered_map<std::string, Place>* current = nullptr;
    Line line{};
    while (cursor.next(line)) {
        const Parsed p = parseLine(fileBytes, line);
        if (p.kind == Kind::Section) {
            // A later section of a name already seen is never looked into.
            const auto [it, isNew] = m_sections.try_emplace(folded(p.name));
            current = isNew ? &it->second : nullptr;
        } else if (p.kind == Kind::Key && current) {
            // try_emplace keeps the first key of a name.
            current->try_emplace(folded(p.name),
                                 Place{static_cast<std::size_t>(p.value.data() - fileBytes.data()), p.value.size()});
        }
    }
}

std::optional<std::string_view> Index::find(std::string_view fileBytes, std::string_view section,
                                            std::string_view key) const {
    const auto s = m_sections.find(folded(section));
    if (s == m_sections.end()) return std::nullopt;
    const auto k = s->second.find(folded(key));
    if (k == s->second.end()) return std::nullopt;
    return fileBytes.substr(k->second.pos, k->second.len);
}

std::string updateMany(std::string_view fileBytes, const std::vector<Assignment>& writes) {
    struct Entry {
        std::string line;   // "key=value", the key spelt as the last write gave it
        bool written = false;
    };
    struct Group {
        std::string header;
        std::vector<Entry> entries;
        std::unordered_map<std::string, std::size_t> byKey;
        bool found = false;
    };
    std::vector<Group> groups;
    std::unordered_map<std::string, std::size_t> bySection;
    std::size_t added = 0;
    for (const Assignment& w : writes) {
        const auto [s, newSection] = bySection.try_emplace(folded(w.section), groups.size());
        if (newSection) groups.push_back({"[" + singleLine(w.section) + "]", {}, {}, false});
        Group& g = groups[s->second];
        const auto [k, newKey] = g.byKey.try_emplace(folded(w.key), g.entries.size());
        std::string line = singleLine(w.key) + "=" + singleLine(w.value);
        added += line.size() + 2;
        if (newKey)
            g.entries.push_back({std::move(line), false});
        else
            g.entries[k->second].line = std::move(line);
    }

    std::string out;
    out.reserve(fileBytes.size() + added + 64);
    std::size_t copied = 0;        // fileBytes before this place are in out already
    Group* current = nullptr;      // the section being walked, when a write goes there
    std::size_t insertAt = 0;      // after the last key of current (or its header)
    bool insertNeedsBreak = false; // that line is the last one and has no line break

    const auto closeSection = [&] {
        if (!current) return;
        out.append(fileBytes.substr(copied, insertAt - copied));
        copied = insertAt;
        bool first = true;
        for (Entry& e : current->entries) {
            if (e.written) continue;
            if (first && insertNeedsBreak) out += "\r\n";
            first = false;
            out += e.line;
            out += "\r\n";
            e.written = true;
        }
        current = nullptr;
    };

    LineCursor cursor(fileBytes);
    Line line{};
    while (cursor.next(line)) {
        const Parsed p = parseLine(fileBytes, line);
        if (p.kind == Kind::Section) {
            closeSection();
            const auto s = bySection.find(folded(p.name));
            if (s == bySection.end() || groups[s->second].found) continue;
            current = &groups[s->second];
            current->found = true;
            insertAt = line.next;
            insertNeedsBreak = line.next == line.end;
        } else if (p.kind == Kind::Key && current) {
            insertAt = line.next;
            insertNeedsBreak = line.next == line.end;
            const auto k = current->byKey.find(folded(p.name));
            if (k == current->byKey.end()) continue;
            Entry& e = current->entries[k->second];
            if (e.written) continue;   // only the first key of a name is replaced
            out.append(fileBytes.substr(copied, line.start - copied));
            out += e.line;   // the line keeps its own line break
            copied = line.end;
            e.written = true;
        }
    }
    closeSection();
    out.append(fileBytes.substr(copied));

    for (const Group& g : groups) {
        if (g.found) continue;
        if (!out.empty() && !endsInBreak(out)) out += "\r\n";
        out += g.header;
        out += "\r\n";
        for (const Entry& e : g.entries) {
            out += e.line;
            out += "\r\n";
        }
    }
    return out;
}

std::string update(std::string_view fileBytes, std::string_view section, std::string_view key,
                   std::string_view value) {
    return updateMany(fileBytes, {Assignment{std::string(section), std::string(key), std::string(value)}});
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

std::string storedForm(std::string_view value) {
    std::string v(value);
    if (v.empty()) return v;
    const char first = v.front();
    const char last = v.back();
    const bool quotedAlready = v.size() >= 2 && first == last && (first == '"' || first == '\'');
    if (isBlank(first) || isBlank(last) || quotedAlready) return '"' + v + '"';
    return v;
}

}  // namespace inicore
