// Reading and writing the text of package files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PackageFormat.h"

namespace {

// CStringArray has no equality operator, so the entries are copied in order into a vector that
// EXPECT_EQ can compare and print.
std::vector<std::string> items(const CStringArray& list)
{
    std::vector<std::string> result;
    for (int i = 0; i < list.GetSize(); ++i) result.emplace_back(list.GetAt(i));
    return result;
}

const char kServer[] = "{7B4F05AB-1970-43BC-AF2F-FDD4D6227667}";

// Leaves auxiliaryIds empty. MalformedFiles relies on the name "Default" and the two components to
// tell whether a refused read changed the definition.
PackageDefinition sample()
{
    PackageDefinition d;
    d.name = "Default";
    d.description = "Benzene and toluene";
    d.hasPropertyServer = true;
    d.propertyServerClsid = kServer;
    d.propertyPackage = "Ideal";
    d.componentIds.Add("benzene");
    d.componentIds.Add("toluene");
    d.phaseIds.Add("Vapor");
    d.phaseIds.Add("Liquid");
    return d;
}

TEST(PackageFormat, WritesVersionOneLinesWithCrLf)
{
    std::string text;
    ASSERT_TRUE(writePackage(sample(), text));
    // The order is version, name, description, CLSID and property package, then three lists, each
    // led by its count: 2 components, 2 phases, 0 auxiliary ids. The last line ends in CR LF as
    // well.
    EXPECT_EQ("1.0\r\nDefault\r\nBenzene and toluene\r\n" + std::string(kServer) +
                  "\r\nIdeal\r\n2\r\nbenzene\r\ntoluene\r\n2\r\nVapor\r\nLiquid\r\n0\r\n",
              text);
}

// The filled pass adds an auxiliary id because sample() has none; the empty pass clears the other
// two lists, so the file ends in three counts of 0 that the reader must keep apart.
TEST(PackageFormat, RoundTripKeepsEveryMemberIncludingEmptyLists)
{
    for (const bool emptyLists : {false, true}) {
        SCOPED_TRACE(emptyLists ? "empty lists" : "filled lists");
        PackageDefinition written = sample();
        if (emptyLists) {
            written.componentIds.RemoveAll();
            written.phaseIds.RemoveAll();
        } else {
            written.auxiliaryIds.Add("extra");
        }
        std::string text;
        ASSERT_TRUE(writePackage(written, text));
        PackageDefinition read;
        ASSERT_EQ(PackageRead::Complete, readPackage(text, read));
        EXPECT_STREQ(written.name, read.name);
        EXPECT_STREQ(written.description, read.description);
        EXPECT_TRUE(read.hasPropertyServer);
        EXPECT_STREQ(kServer, read.propertyServerClsid);
        EXPECT_STREQ(written.propertyPackage, read.propertyPackage);
        EXPECT_EQ(items(written.componentIds), items(read.componentIds));
        EXPECT_EQ(items(written.phaseIds), items(read.phaseIds));
        EXPECT_EQ(items(written.auxiliaryIds), items(read.auxiliaryIds));
        EXPECT_EQ(written.componentIds.GetSize(), read.fileComponentCount);
    }
}

// Without "1.0" on the first line, that line is the name, and the property package directly
// follows the description. The counts then read 1 component (water), 0 phases and 0 auxiliary ids.
// Lines ending in LF alone are accepted.
TEST(PackageFormat, OlderFormatHasNoVersionAndNoClsid)
{
    PackageDefinition read;
    ASSERT_EQ(PackageRead::Complete, readPackage("Old\nDescribed\nIdeal\n1\nwater\n0\n0\n", read));
    EXPECT_FALSE(read.hasPropertyServer);
    EXPECT_STREQ("Old", read.name);
    EXPECT_STREQ("Described", read.description);
    EXPECT_STREQ("Ideal", read.propertyPackage);
    EXPECT_EQ(std::vector<std::string>{"water"}, items(read.componentIds));
}

TEST(PackageFormat, TrailingWhiteSpaceGoesLeadingStays)
{
    PackageDefinition read;
    // The version is recognised despite the blank and tab behind it. The count of 2 covers "  a  "
    // and the empty line, so skipping empty lines would take the phase count as a component. The
    // final 0 has no line ending and still counts.
    ASSERT_EQ(PackageRead::Complete,
              readPackage("1.0 \t\r\n  name  \r\ndesc\t\r\n{X}\r\npkg \r\n2  items\r\n  a  \r\n\r\n"
                          "0\r\n0",
                          read));
    EXPECT_STREQ("  name", read.name);
    EXPECT_STREQ("desc", read.description);
    EXPECT_STREQ("pkg", read.propertyPackage);
    EXPECT_EQ(2, read.fileComponentCount) << "text after the number is ignored";
    EXPECT_EQ((std::vector<std::string>{"  a", ""}), items(read.componentIds))
        << "entries trimmed at the end, empty ones kept";
}

// The format holds one value per line, so an embedded CR or LF would shift all the values after
// it. A refusal must also leave the caller's string as it was, so partial output may not reach it.
TEST(PackageFormat, WriterRefusesLineBreaksInValues)
{
    const struct {
        const char* label;
        void (*spoil)(PackageDefinition&);
    } rows[] = {
        {"LF in the name", [](PackageDefinition& d) { d.name = "two\nlines"; }},
        {"CR in the description", [](PackageDefinition& d) { d.description = "a\rb"; }},
        {"LF in the package", [](PackageDefinition& d) { d.propertyPackage = "x\n"; }},
        {"LF in a component", [](PackageDefinition& d) { d.componentIds.Add("c\nd"); }},
        {"CR in a phase", [](PackageDefinition& d) { d.phaseIds.Add("\r"); }},
        {"LF in an auxiliary id", [](PackageDefinition& d) { d.auxiliaryIds.Add("\n"); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        PackageDefinition d = sample();
        row.spoil(d);
        std::string text = "untouched";
        EXPECT_FALSE(writePackage(d, text));
        EXPECT_EQ("untouched", text);
    }
}

// Whatever the reader cannot read faithfully it refuses, and the definition is left alone.
TEST(PackageFormat, MalformedFiles)
{
    const std::string longLine(kMaxPackageLineLength + 1, 'x');
    // The limit applies to the text without its line ending: this line is followed by CR LF and
    // still fits, while one more character makes the line too long.
    const std::string longestLine(kMaxPackageLineLength, 'x');
    // sizeof counts the literal's own terminator, hence the minus 1 where the row is built.
    // Passing the length keeps the embedded NUL, at which a conversion from a plain C string would
    // stop.
    static const char kWithNul[] = "n\nd\0x\npkg\n0\n0\n0\n";
    const struct {
        const char* label;
        std::string text;
        PackageRead expected;
    } rows[] = {
        {"empty file", "", PackageRead::Unreadable},
        {"version only", "1.0\r\n", PackageRead::Unreadable},
        {"ends before the CLSID", "1.0\r\nn\r\nd\r\n", PackageRead::Unreadable},
        {"ends after the CLSID", "1.0\r\nn\r\nd\r\n{C}\r\n", PackageRead::HeaderOnly},
        {"count without a number", "1.0\nn\nd\n{C}\npkg\nmany\n", PackageRead::HeaderOnly},
        {"negative count", "1.0\nn\nd\n{C}\npkg\n-1\n0\n0\n", PackageRead::HeaderOnly},
        {"huge count", "1.0\nn\nd\n{C}\npkg\n99999999999\n", PackageRead::HeaderOnly},
        {"fewer lines than promised", "1.0\nn\nd\n{C}\npkg\n3\na\nb\n", PackageRead::HeaderOnly},
        {"phase list missing", "1.0\nn\nd\n{C}\npkg\n0\n", PackageRead::HeaderOnly},
        {"older format ending early", "n\nd\npkg\n1\n", PackageRead::Unreadable},
        {"line too long for the buffer", "1.0\nn\nd\n{C}\n" + longLine + "\n0\n0\n0\n",
         PackageRead::HeaderOnly},
        {"NUL byte in a line", std::string(kWithNul, sizeof kWithNul - 1), PackageRead::Unreadable},
        {"longest line that fits", "n\nd\n" + longestLine + "\r\n0\n0\n0\n", PackageRead::Complete},
    };
    // In these rows a version 1.0 file is HeaderOnly once its CLSID line has been read, whatever
    // fails later. The older format has no such stage, so ending early makes it Unreadable.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        PackageDefinition d = sample();
        EXPECT_EQ(row.expected, readPackage(row.text, d));
        // Only Unreadable promises an unchanged definition; a HeaderOnly read has already replaced
        // the header values, as the next test shows.
        if (row.expected == PackageRead::Unreadable) {
            EXPECT_STREQ("Default", d.name) << "left alone";
            EXPECT_EQ(2, d.componentIds.GetSize());
        }
    }
}

// The CLSID line is kept as plain text, so the reader passes on a malformed one without complaint.
// These four lines are just enough for HeaderOnly.
TEST(PackageFormat, HeaderOnlyReadKeepsNameDescriptionAndClsid)
{
    PackageDefinition d;
    ASSERT_EQ(PackageRead::HeaderOnly, readPackage("1.0\nname\ndesc\nnot a clsid\n", d));
    EXPECT_STREQ("name", d.name);
    EXPECT_STREQ("desc", d.description);
    EXPECT_STREQ("not a clsid", d.propertyServerClsid);
}

}  // namespace
