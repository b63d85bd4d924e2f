// The manifest line format: every entry the installer records must come back unchanged, however
// odd the registry names and data it holds, and damaged lines must be refused rather than undone
// wrongly.
#include <gtest/gtest.h>

#include "Manifest.h"

using setup::EntryKind;
using setup::ManifestEntry;

namespace {

// Formats each entry, parses the line again and compares field by field. The awkward names matter
// most: a literal %41 has to come back as those three characters, although the percent sign also
// starts an escape.
TEST(ManifestTest, EntriesSurviveTheLineFormat)
{
    static const struct {
        const char* label;
        ManifestEntry entry;
    } cases[] = {
        {"directory with spaces",
         {EntryKind::Directory,
          L"C:\\Program Files\\Orvex\\Thermo Broker",
          {},
          false,
          REG_NONE,
          {}}},
        {"file", {EntryKind::File, L"C:\\x\\ThermoBroker.dll", {}, false, REG_NONE, {}}},
        {"key",
         {EntryKind::Key,
          L"Software\\Classes\\CLSID\\{C1451593-D734-4928-8B8A-3FDA1DB46DF6}",
          {},
          false,
          REG_NONE,
          {}}},
        {"new default value",
         {EntryKind::Value,
          L"SOFTWARE\\Kelvarin\\CapeOpen\\11.1\\Settings\\InstDir",
          L"",
          false,
          REG_NONE,
          {}}},
        {"replaced value with binary data",
         {EntryKind::Value,
          L"Software\\Classes\\Orvex.Quorvix",
          L"Name",
          true,
          REG_BINARY,
          {0x00, 0x09, 0x0A, 0x25, 0xFF}}},
        {"replaced empty value", {EntryKind::Value, L"Software\\X", L"Empty", true, REG_SZ, {}}},
        {"tab, newline and percent in names",
         {EntryKind::Value,
          L"Software\\a\tb%c",
          L"line\r\nbreak\t%41",
          true,
          REG_DWORD,
          {1, 0, 0, 0}}},
        {"non-ASCII path",
         {EntryKind::File, L"C:\\D\u00e9p\u00f4t\\\u6d4b\u8bd5.mm", {}, false, REG_NONE, {}}},
        {"key in the 32-bit view",
         {EntryKind::Key,
          L"Software\\Classes\\CLSID\\{C1451593-D734-4928-8B8A-3FDA1DB46DF6}",
          {},
          false,
          REG_NONE,
          {},
          setup::RegistryView::Wow32}},
        {"new value in the 64-bit view",
         {EntryKind::Value,
          L"Software\\Classes\\Interface\\{678C0990-7D66-11D2-A67D-00105A42887F}",
          L"",
          false,
          REG_NONE,
          {},
          setup::RegistryView::Wow64}},
        {"replaced value in the 32-bit view",
         {EntryKind::Value,
          L"SOFTWARE\\Kelvarin\\CapeOpen\\11.1\\Settings\\InstDir",
          L"",
          true,
          REG_SZ,
          {0x41, 0},
          setup::RegistryView::Wow32}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string line = setup::formatEntry(c.entry);
        // The manifest holds one entry per line, so a line break inside a name must have been
        // escaped.
        EXPECT_EQ(std::string::npos, line.find('\n'));
        // Filled with values no case uses, so a field that parseEntry fails to set shows up. The
        // replaced empty value, for instance, must come back with no data, not with the 7 put
        // here.
        ManifestEntry back{EntryKind::File, L"marker", L"marker", false, 99, {7}};
        ASSERT_TRUE(setup::parseEntry(line, back)) << line;
        EXPECT_EQ(c.entry.kind, back.kind);
        EXPECT_EQ(c.entry.path, back.path);
        // Only value entries have a value name; for the other kinds parseEntry must clear the
        // marker.
        EXPECT_EQ(c.entry.kind == EntryKind::Value ? c.entry.valueName : L"", back.valueName);
        EXPECT_EQ(c.entry.hadValue, back.hadValue);
        EXPECT_EQ(c.entry.view, back.view);
        // Without an old value there is no old type or data to restore, so nothing is required of
        // those two fields.
        if (c.entry.hadValue) {
            EXPECT_EQ(c.entry.oldType, back.oldType);
            EXPECT_EQ(c.entry.oldData, back.oldData);
        }
    }
}

TEST(ManifestTest, DamagedLinesAreRefused)
{
    // Fields are separated by tabs, and the root field also carries the view. An entry with old
    // content has the word old, the type as a number and the data as hex pairs; ABC is refused
    // because it leaves a single digit over. The line that stops after the type 1 (REG_SZ) is
    // refused too, while the replaced empty value of the test above must be accepted, so the line
    // format has to keep missing data and empty data apart.
    static const struct {
        const char* label;
        const char* line;
    } cases[] = {
        {"empty line", ""},
        {"unknown kind", "link\tC:\\x"},
        {"path missing", "file"},
        {"empty path", "dir\t"},
        {"key without root", "key\tSoftware\\X"},
        {"key under another root", "key\tHKCU\tSoftware\\X"},
        {"key in an unknown view", "key\tHKLM16\tSoftware\\X"},
        {"value without state", "value\tHKLM\tSoftware\\X\tName"},
        {"unknown value state", "value\tHKLM\tSoftware\\X\tName\tmaybe"},
        {"old value without data", "value\tHKLM\tSoftware\\X\tName\told\t1"},
        {"odd hex digits", "value\tHKLM\tSoftware\\X\tName\told\t1\tABC"},
        {"not hex", "value\tHKLM\tSoftware\\X\tName\told\t1\tZZ"},
        {"type not a number", "value\tHKLM\tSoftware\\X\tName\told\tsz\t00"},
        {"broken escape", "file\tC:\\100%"},
        {"extra field", "file\tC:\\x\ty"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // A new entry for each line, so nothing carries over from the previous one. What it holds
        // after a refusal is not checked.
        setup::ManifestEntry entry;
        EXPECT_FALSE(setup::parseEntry(c.line, entry));
    }
}

}  // namespace
