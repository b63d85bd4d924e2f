/*
 * Reads the whole text in the constructor into one checked header and a list of rows; the
 * accessors then find a field by its column's position in the header. That position is valid in
 * each row because rows of another length are refused. Numbers stay text until they are asked for,
 * so a malformed one raises its error only when its column is read, with the line number stored in
 * the row.
 */
#include "CsvTable.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "ThermoError.h"

namespace thermo {
namespace {

std::string trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Empty fields are kept, also after a last comma: "a,,b," gives four fields, the second and fourth
// empty.
std::vector<std::string> splitFields(const std::string& line)
{
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = line.find(',', start);
        fields.push_back(trimmed(line.substr(start, comma - start)));
        if (comma == std::string::npos) return fields;
        start = comma + 1;
    }
}

bool contains(const std::vector<std::string>& list, const std::string& item)
{
    return std::find(list.begin(), list.end(), item) != list.end();
}

// text() returns a reference, so the empty result needs an object that outlives the call.
const std::string kEmpty;

}  // namespace

CsvTable::CsvTable(const std::string& fileName, std::istream& text,
                   const std::vector<std::string>& allowed,
                   const std::vector<std::string>& required)
    : m_fileName(fileName)
{
    std::string line;
    std::size_t number = 0;
    // Captures the line counter by reference, so the message names the line being read when the
    // error arises.
    const auto lineError = [&](const std::string& problem) {
        return ThermoError(Failure::InvalidInput,
                           m_fileName + ", line " + std::to_string(number) + ": " + problem);
    };
    while (std::getline(text, line)) {
        // Counted before comments and blank lines are skipped, so the number matches what an
        // editor shows.
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Left in place, the mark would become part of the first column name, which would then be
        // unknown.
        if (number == 1 && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);  // UTF-8 mark
        if (trimmed(line).empty() || trimmed(line)[0] == '#') continue;
        if (line.find('"') != std::string::npos)
            throw lineError("quoted fields are not supported (a field must not contain a comma)");
        std::vector<std::string> fields = splitFields(line);
        // The first line that is neither blank nor a comment is the header. An empty m_header can
        // stand for "not seen yet" because splitFields returns at least one field.
        if (m_header.empty()) {
            for (const std::string& column : fields) {
                if (!contains(allowed, column)) throw lineError("unknown column '" + column + "'");
                if (std::count(fields.begin(), fields.end(), column) > 1)
                    throw lineError("column '" + column + "' appears twice");
            }
            for (const std::string& column : required)
                if (!contains(fields, column))
                    throw lineError("the header lacks the column '" + column + "'");
            m_header = std::move(fields);
            continue;
        }
        if (fields.size() != m_header.size())
            throw lineError(std::to_string(fields.size()) + " fields where the header has " +
                            std::to_string(m_header.size()));
        m_rows.push_back({number, std::move(fields)});
    }
    // getline ends the loop on a read error as well as at the end of the file; this tells the two
    // apart.
    if (text.bad()) throw lineError("the file could not be read");
    if (m_header.empty())
        throw ThermoError(Failure::InvalidInput, m_fileName + ": the file has no header line");
}

bool CsvTable::hasColumn(const std::string& column) const noexcept
{
    return contains(m_header, column);
}

const std::string& CsvTable::text(const Row& row, const std::string& column) const
{
    const auto found = std::find(m_header.begin(), m_header.end(), column);
    return found == m_header.end() ? kEmpty : row.fields[found - m_header.begin()];
}

double CsvTable::number(const Row& row, const std::string& column) const
{
    const std::string& field = text(row, column);
    double value = 0;
    const char* end = field.data() + field.size();
    // The parse must use up the whole field: "15O" stops at the letter and fails. from_chars also
    // accepts "inf" and "nan", which isfinite rejects.
    const auto [stop, error] = std::from_chars(field.data(), end, value);
    if (field.empty() || error != std::errc() || stop != end || !std::isfinite(value))
        fail(row, column, "'" + field + "' is not a number");
    return value;
}

double CsvTable::optionalNumber(const Row& row, const std::string& column) const
{
    // Only an empty field counts as missing; a malformed one still throws.
    if (text(row, column).empty()) return std::numeric_limits<double>::quiet_NaN();
    return number(row, column);
}

void CsvTable::fail(const Row& row, const std::string& column, const std::string& problem) const
{
    throw ThermoError(Failure::InvalidInput, m_fileName + ", line " + std::to_string(row.line) +
                                                 ", field " + column + ": " + problem);
}

}  // namespace thermo
