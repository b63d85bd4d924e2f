/*
 * Converts between the text of a package file and a PackageDefinition. Reading pulls lines in file
 * order through one LineReader, whose position and failure flag are shared by the header reads and
 * the counted lists, so the order of the calls is the file format. The result is built in a local
 * definition and handed over only once enough of it was read. Writing checks every value first,
 * then emits the same order of lines.
 */
#include "PackageFormat.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace {

constexpr char kVersion[] = "1.0";

// Hands out the lines of a text one by one, trimmed; stops for good at the first line the
// 1024-byte line buffer could not hold.
class LineReader {
public:
    explicit LineReader(const std::string& text) : m_text(text) {}

    bool next(CString& line)
    {
        if (m_failed || m_pos >= m_text.size()) return false;
        size_t end = m_text.find('\n', m_pos);
        if (end == std::string::npos) end = m_text.size();
        size_t contentEnd = end;
        // The CR is dropped before the length check, so 1022 characters followed by CR LF still
        // fit.
        if (contentEnd > m_pos && m_text[contentEnd - 1] == '\r') --contentEnd;
        const size_t length = contentEnd - m_pos;
        // The search for NUL runs on past this line, hence the comparison: a NUL in a later line
        // fails only when that line is reached.
        if (length > kMaxPackageLineLength || m_text.find('\0', m_pos) < contentEnd) {
            m_failed = true;
            return false;
        }
        line = CString(m_text.data() + m_pos, static_cast<int>(length));
        line.TrimRight();
        // May step one past the end when the last line has no line feed; the >= test above covers
        // that.
        m_pos = end + 1;
        return true;
    }

private:
    const std::string& m_text;
    size_t m_pos = 0;
    bool m_failed = false;
};

// A decimal count from the start of a line (leading white space skipped, the rest ignored).
bool parseCount(const CString& line, int& count)
{
    const char* start = line;
    char* after = nullptr;
    errno = 0;
    const long value = std::strtol(start, &after, 10);
    // "12 ids" gives 12; "abc" or an empty line leaves after at start and fails.
    if (after == start || errno == ERANGE || value < 0 || value > INT_MAX) return false;
    count = static_cast<int>(value);
    return true;
}

bool readList(LineReader& reader, CStringArray& list, int* countRead)
{
    CString line;
    int count = 0;
    if (!reader.next(line) || !parseCount(line, count)) return false;
    // Stored before the items are read, so the promised count survives a list that ends early.
    if (countRead) *countRead = count;
    list.RemoveAll();
    for (int i = 0; i < count; ++i) {
        if (!reader.next(line)) return false;
        list.Add(line);
    }
    return true;
}

bool hasLineBreak(const CString& value)
{
    return value.Find('\r') >= 0 || value.Find('\n') >= 0;
}

void appendLine(std::string& text, const char* value)
{
    text += value;
    text += "\r\n";
}

void appendList(std::string& text, const CStringArray& list)
{
    appendLine(text, std::to_string(list.GetSize()).c_str());
    for (int i = 0; i < list.GetSize(); ++i) appendLine(text, list.GetAt(i));
}

}  // namespace

PackageRead readPackage(const std::string& text, PackageDefinition& definition)
{
    LineReader reader(text);
    PackageDefinition read;
    CString first;
    if (!reader.next(first)) return PackageRead::Unreadable;
    // Leading spaces are kept by the reader, so " 1.0" counts as the name of an older file.
    read.hasPropertyServer = first == kVersion;
    if (read.hasPropertyServer) {
        if (!reader.next(read.name)) return PackageRead::Unreadable;
    } else {
        read.name = first;
    }
    if (!reader.next(read.description)) return PackageRead::Unreadable;
    if (read.hasPropertyServer && !reader.next(read.propertyServerClsid))
        return PackageRead::Unreadable;

    // Stops at the first failure: later lists stay empty, while the failing one keeps the items
    // already added.
    const bool complete = reader.next(read.propertyPackage) &&
                          readList(reader, read.componentIds, &read.fileComponentCount) &&
                          readList(reader, read.phaseIds, nullptr) &&
                          readList(reader, read.auxiliaryIds, nullptr);
    if (!complete && !read.hasPropertyServer) return PackageRead::Unreadable;
    // Reached for Complete and HeaderOnly only; an Unreadable result leaves the caller's
    // definition as it was.
    definition = std::move(read);
    return complete ? PackageRead::Complete : PackageRead::HeaderOnly;
}

bool writePackage(const PackageDefinition& definition, std::string& text)
{
    // The array order is the line order of the file, as the second loop writes from it.
    const CString* values[] = {&definition.name, &definition.description,
                               &definition.propertyServerClsid, &definition.propertyPackage};
    for (const CString* value : values)
        if (hasLineBreak(*value)) return false;
    for (const CStringArray* list :
         {&definition.componentIds, &definition.phaseIds, &definition.auxiliaryIds})
        for (int i = 0; i < list->GetSize(); ++i)
            if (hasLineBreak(list->GetAt(i))) return false;

    std::string written;
    appendLine(written, kVersion);
    for (const CString* value : values) appendLine(written, *value);
    // The count line comes from the list's own size; fileComponentCount is not consulted.
    appendList(written, definition.componentIds);
    appendList(written, definition.phaseIds);
    appendList(written, definition.auxiliaryIds);
    text = std::move(written);
    return true;
}
