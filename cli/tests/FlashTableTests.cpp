// The flash table, CSV and JSON with and without the compressibility factor and density rows:
// a package that offers them gets one value per phase; one that does not (the ideal package)
// gets the output it always had.
#include <gtest/gtest.h>

#include "FlashTable.h"
#include "Utf8.h"

namespace {

FlashReport twoPhaseReport()
{
    FlashReport report;
    report.heading = L"Flash TP with package \"Gas\" (property package PengRobinson)";
    report.flashType = L"TP";
    report.components = {L"methane", L"ethane"};
    report.outcome.temperature = 200;
    report.outcome.pressure = 2e6;
    report.outcome.feed = {0.5, 0.5};
    report.outcome.phases = {{L"Vapor", 0.4, {0.7, 0.3}, -1000.0},
                             {L"Liquid", 0.6, {0.4, 0.6}, -8000.0}};
    report.outcome.enthalpy = -5200.0;
    return report;
}

TEST(FlashTableTest, ZAndDensityRowsOnlyWhereThePackageOffersThem)
{
    FlashReport plain = twoPhaseReport();
    FlashReport cubic = twoPhaseReport();
    cubic.volumetrics = std::vector<PhaseVolumetrics>{{0.851234, 1415.27}, {0.0912, std::nullopt}};

    const std::string table = utf8(formatFlashTable(cubic));
    EXPECT_NE(std::string::npos,
              table.find("\nZ                                  0.85123     0.09120\n"))
        << table;
    EXPECT_NE(std::string::npos,
              table.find("\nDensity [mol/m3]                    1415.3         n/a\n"))
        << table;
    // Without them the table is the same but for those two rows.
    std::string withoutRows = table;
    for (const char* row : {"Z ", "Density [mol/m3] "}) {
        const size_t at = withoutRows.find(std::string("\n") + row);
        withoutRows.erase(at + 1, withoutRows.find('\n', at + 1) - at);
    }
    EXPECT_EQ(utf8(formatFlashTable(plain)), withoutRows);

    EXPECT_EQ(std::string::npos, formatFlashCsv(plain).find(",Z,"));
    const std::string csv = formatFlashCsv(cubic);
    EXPECT_EQ(0u, csv.find("phase,phase_fraction,x_methane,x_ethane,enthalpy_J_per_mol,Z,density_"
                           "mol_per_m3,temperature_K,pressure_Pa\n"))
        << csv;
    EXPECT_NE(std::string::npos, csv.find("\nOverall,1,0.5,0.5,-5200,,,200,2000000\n")) << csv;
    EXPECT_NE(std::string::npos, csv.find("\nLiquid,0.6,0.4,0.6,-8000,0.0912,,200,2000000\n"))
        << csv;

    EXPECT_EQ(std::string::npos, formatFlashJson(plain).find("compressibilityFactor"));
    const std::string json = formatFlashJson(cubic);
    EXPECT_NE(std::string::npos,
              json.find("\"enthalpy\": -1000, \"compressibilityFactor\": 0.851234, \"density\": "
                        "1415.27}"))
        << json;
    EXPECT_NE(std::string::npos, json.find("\"enthalpy\": -5200}")) << json;
}

}  // namespace
