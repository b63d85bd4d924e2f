/*
 * Converts manifest entries to text lines and back, and reads or writes whole manifests.
 * formatEntry() escapes the names and joins the fields with tabs; parseEntry() splits at the tabs
 * first and unescapes afterwards, so a tab within a name cannot be taken for a separator. Both
 * sides must agree on field order and count, which depend on the kind of entry. readManifest()
 * accepts a file only if its first line is the header that writeManifest() puts there.
 */
#include "Manifest.h"

#include <cstdio>
#include <cstring>

#include "Utf8.h"

namespace setup {
namespace {

// Indexed by EntryKind in both directions, so the order must match the enumeration.
const char* const kKindWords[] = {"dir", "file", "key", "value"};

// Tabs, line ends and the escape character itself would break the line format.
std::string escaped(const std::string& text)
{
    std::string result;
    // The unsigned type keeps bytes above 0x7F from being sign-extended. UTF-8 text passes through
    // unchanged apart from the four special characters: a tab becomes "%09" and '%' itself "%25".
    for (unsigned char c : text) {
        if (c == '%' || c == '\t' || c == '\r' || c == '\n') {
            char code[4];
            snprintf(code, sizeof code, "%%%02X", c);
            result += code;
        } else {
            result += static_cast<char>(c);
        }
    }
    return result;
}

bool unescaped(const std::string& text, std::string& result)
{
    result.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            result += text[i];
            continue;
        }
        unsigned value = 0;
        if (i + 2 >= text.size() || sscanf(text.substr(i + 1, 2).c_str(), "%2X", &value) != 1)
            return false;
        result += static_cast<char>(value);
        // Together with the loop's own increment this skips the whole three-character code.
        i += 2;
    }
    return true;
}

std::string hex(const std::vector<BYTE>& data)
{
    std::string text;
    for (BYTE b : data) {
        char pair[3];
        snprintf(pair, sizeof pair, "%02X", b);
        text += pair;
    }
    return text;
}

bool fromHex(const std::string& text, std::vector<BYTE>& data)
{
    // Two digits make one byte, so an odd length is malformed. Empty text is valid and gives a
    // value without data.
    if (text.size() % 2) return false;
    data.clear();
    for (size_t i = 0; i < text.size(); i += 2) {
        unsigned value = 0;
        // Both digits are checked because sscanf alone would read "4G" as 4.
        if (!isxdigit(static_cast<unsigned char>(text[i])) ||
            !isxdigit(static_cast<unsigned char>(text[i + 1])) ||
            sscanf(text.substr(i, 2).c_str(), "%2X", &value) != 1)
            return false;
        data.push_back(static_cast<BYTE>(value));
    }
    return true;
}

std::vector<std::string> fields(const std::string& line)
{
    std::vector<std::string> result;
    size_t start = 0;
    for (;;) {
        const size_t tab = line.find('\t', start);
        // After the last tab `tab` is npos and substr() cuts the huge count at the end of the
        // line. The result has at least one element, even for an empty line, so callers may read
        // the first one unchecked.
        result.push_back(line.substr(start, tab - start));
        if (tab == std::string::npos) return result;
        start = tab + 1;
    }
}

}  // namespace

std::string formatEntry(const ManifestEntry& entry)
{
    // Directories and files give two fields, keys three, and values five or seven. A DWORD value
    // that held 1 before gives "value", "HKLM", the subkey, the name, "old", "4" and "01000000";
    // one that did not exist ends with "new".
    std::string line = kKindWords[static_cast<int>(entry.kind)];
    if (entry.kind == EntryKind::Key || entry.kind == EntryKind::Value)
        line += entry.view == RegistryView::Wow32   ? "\tHKLM32"
                : entry.view == RegistryView::Wow64 ? "\tHKLM64"
                                                    : "\tHKLM";
    line += "\t" + escaped(utf8(entry.path));
    if (entry.kind == EntryKind::Value) {
        line += "\t" + escaped(utf8(entry.valueName));
        line += entry.hadValue
                    ? "\told\t" + std::to_string(entry.oldType) + "\t" + hex(entry.oldData)
                    : std::string("\tnew");
    }
    return line;
}

bool parseEntry(const std::string& line, ManifestEntry& entry)
{
    const std::vector<std::string> f = fields(line);
    int kind = -1;
    for (int k = 0; k < 4; ++k)
        if (f[0] == kKindWords[k]) kind = k;
    if (kind < 0) return false;
    entry = ManifestEntry{static_cast<EntryKind>(kind), {}, {}, false, REG_NONE, {}};
    const bool registry = entry.kind == EntryKind::Key || entry.kind == EntryKind::Value;
    // The minimum for each kind, checked before any indexing; for a value this is the short "new"
    // form. The exact count is checked further down.
    const size_t expected = entry.kind == EntryKind::Value ? 5 : registry ? 3 : 2;
    if (f.size() < expected || (registry && f[1] != "HKLM" && f[1] != "HKLM32" && f[1] != "HKLM64"))
        return false;
    if (registry && f[1] == "HKLM32") entry.view = RegistryView::Wow32;
    if (registry && f[1] == "HKLM64") entry.view = RegistryView::Wow64;
    std::string text;
    // An empty path is malformed, whereas the value name below may be empty, since that names a
    // key's default value.
    if (!unescaped(f[registry ? 2 : 1], text) || text.empty()) return false;
    entry.path = fromUtf8(text);
    if (entry.kind != EntryKind::Value) return f.size() == expected;
    if (!unescaped(f[3], text)) return false;
    entry.valueName = fromUtf8(text);
    if (f[4] == "new") return f.size() == 5;
    if (f[4] != "old" || f.size() != 7) return false;
    char* end = nullptr;
    const unsigned long type = strtoul(f[5].c_str(), &end, 10);
    // The type must be a number to its last character; `end` points at the first one that
    // strtoul() did not use.
    if (f[5].empty() || *end) return false;
    entry.hadValue = true;
    entry.oldType = static_cast<DWORD>(type);
    return fromHex(f[6], entry.oldData);
}

bool readManifest(const std::wstring& path, std::vector<ManifestEntry>& entries)
{
    FILE* file = _wfopen(path.c_str(), L"rb");
    if (!file) return false;
    std::string content;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, file)) > 0;) content.append(buffer, n);
    fclose(file);

    entries.clear();
    size_t start = 0;
    bool first = true;
    while (start < content.size()) {
        size_t end = content.find('\n', start);
        if (end == std::string::npos) end = content.size();
        std::string line = content.substr(start, end - start);
        // Tolerates line ends of the form "\r\n". A "\r" belonging to a name is stored as "%0D"
        // and is not affected.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        start = end + 1;
        if (first) {
            if (line != kManifestHeader) return false;
            first = false;
            continue;
        }
        if (line.empty()) continue;
        ManifestEntry entry;
        // One malformed line fails the whole read, and `entries` then holds only the lines before
        // it, so callers must not use it after a false result.
        if (!parseEntry(line, entry)) return false;
        entries.push_back(entry);
    }
    // Still true for an empty file, which has no header and so is no manifest.
    return !first;
}

bool writeManifest(const std::wstring& path, const std::vector<ManifestEntry>& entries)
{
    FILE* file = _wfopen(path.c_str(), L"wb");
    if (!file) return false;
    std::string content = std::string(kManifestHeader) + "\n";
    for (const ManifestEntry& entry : entries) content += formatEntry(entry) + "\n";
    const bool written = fwrite(content.data(), 1, content.size(), file) == content.size();
    return fclose(file) == 0 && written;
}

}  // namespace setup
