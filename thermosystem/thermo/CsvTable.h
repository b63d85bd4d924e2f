// A comma-separated table with a header line, as the databank files are written: no quoting,
// fields trimmed of spaces, blank lines and lines starting with '#' skipped. Columns are found by
// header name. Every error is ThermoError(InvalidInput) naming the file, the line and the field.
#pragma once
#include <cstddef>
#include <istream>
#include <string>
#include <vector>

namespace thermo {

class CsvTable {
public:
    struct Row {
        std::size_t line;  // 1-based line number in the file
        std::vector<std::string> fields;
    };

    // The header may name only `allowed` columns and must name every `required` one.
    CsvTable(const std::string& fileName, std::istream& text,
             const std::vector<std::string>& allowed, const std::vector<std::string>& required);

    const std::vector<Row>& rows() const noexcept { return m_rows; }
    bool hasColumn(const std::string& column) const noexcept;
    // The field, "" where the column is absent.
    const std::string& text(const Row& row, const std::string& column) const;
    double number(const Row& row, const std::string& column) const;
    // NaN for an empty field or an absent column.
    double optionalNumber(const Row& row, const std::string& column) const;
    [[noreturn]] void fail(const Row& row, const std::string& column,
                           const std::string& problem) const;

private:
    std::string m_fileName;
    std::vector<std::string> m_header;
    std::vector<Row> m_rows;
};

}  // namespace thermo
