// The databank: the bundled layer as compiled in, a user's layer over it (replacing, adding,
// overriding pairs) and the errors a malformed user file gives.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "Constants.h"
#include "Databank.h"
#include "EosFlash.h"
#include "IdealGas.h"
#include "ThermoTestSupport.h"

namespace thermo {
namespace {

using testing::expectFailure;

const char kComponentHeader[] =
    "name,cas,formula,mw_g_per_mol,tb_K,tc_K,pc_Pa,omega,cprpp_eqno,cprpp_A,cprpp_B,cprpp_C,"
    "cprpp_D,cprpp_E,cprpp_Tmin_K,cprpp_Tmax_K\n";
const char kPairHeader[] = "name_i,name_j,kij,source,note\n";

// Builds a databank from CSV texts held in memory, layered over the bundled one. The streams are
// locals that the DataText entries only point to, so they have to outlive the withUserData call.
std::shared_ptr<const Databank> withUser(const std::string& components,
                                         const std::string& prPairs = "",
                                         const std::string& srkPairs = "")
{
    std::istringstream c(components), pr(prPairs), srk(srkPairs);
    DatabankTexts texts;
    // An empty string means that the file is not given at all. A test of a file without content
    // must therefore pass at least a newline.
    if (!components.empty()) texts.components = DataText{"user_components.csv", &c};
    if (!prPairs.empty()) texts.pengRobinsonPairs = DataText{"user_pr.csv", &pr};
    if (!srkPairs.empty()) texts.soaveRedlichKwongPairs = DataText{"user_srk.csv", &srk};
    return Databank::withUserData(*bundledDatabank(), texts);
}

TEST(BundledDatabank, HoldsEveryRowOfTheShippedFiles)
{
    const auto db = bundledDatabank();
    EXPECT_EQ(41u, db->components().size());
    const EosComponent* methane = db->findComponent("Methane");
    ASSERT_NE(nullptr, methane);
    EXPECT_EQ(190.56, methane->criticalTemperature);
    EXPECT_EQ(4599000, methane->criticalPressure);
    EXPECT_EQ(0.011, methane->acentricFactor);
    EXPECT_EQ("74-82-8", methane->cas);
    // The RPP set (ChemSep) at 298.15 K, in J/(kmol K) in the file.
    const double t = 298.15;
    // The polynomial in Horner form, divided by 1000 to go from kmol to mol: about 35.78 J/(mol K)
    // for methane.
    EXPECT_NEAR((37981 + t * (-74.622 + t * (0.3019 + t * (-0.00028327 + t * 9.0711e-08)))) / 1000,
                idealGasHeatCapacity(*methane->heatCapacity, t), 1e-10);
    EXPECT_TRUE(std::isnan(db->findComponent("carbon dioxide")->normalBoilingPoint));

    const auto pair = db->interaction(CubicFamily::PengRobinson1976, "ethane", "methane");
    // The result must be tested before it is dereferenced, since a pair without data gives an
    // empty one.
    ASSERT_TRUE(pair);
    EXPECT_EQ(-0.0059, pair->kij);
    EXPECT_EQ("ChemSep-PR", pair->source);
    // The same pair with its names in the other order and for the 1978 family: the lookup is
    // symmetric, and both Peng-Robinson families give this value.
    EXPECT_EQ(-0.0059, db->interaction(CubicFamily::PengRobinson1978, "methane", "ethane")->kij);
    // A pair that is not in the table comes back empty, which a caller can tell from a stored kij
    // of 0.
    EXPECT_FALSE(db->interaction(CubicFamily::PengRobinson1976, "styrene", "1-butanol"));
}

TEST(UserDatabank, ReplacesAddsAndOverrides)
{
    const auto db = withUser(std::string(kComponentHeader) +
                                 "METHANE,74-82-8,CH4,16.043,111.6,190.6,4600000,0.012,100,"
                                 "37981,-74.622,0.3019,-0.00028327,9.0711e-08,50,1000\n"
                                 "# a pseudo-component of the user\n"
                                 "C7+ cut,,,100,371,540,2740000,0.35,,1e5,0,0,0,0,200,1000\n",
                             std::string(kPairHeader) + "c7+ cut,methane,0.035,,\n" +
                                 "ethane,methane,0.01,my fit,\n");
    // 41 bundled components plus one: METHANE matches the bundled methane despite its case and
    // replaces it, the comment line is skipped, and only the C7+ cut is new.
    EXPECT_EQ(42u, db->components().size());
    EXPECT_EQ(190.6, db->findComponent("methane")->criticalTemperature);
    EXPECT_EQ("user_components.csv", db->findComponent("methane")->source);
    EXPECT_EQ(540, db->findComponent("C7+ cut")->criticalTemperature);
    const auto pair = db->interaction(CubicFamily::PengRobinson1976, "Methane", "c7+ CUT");
    ASSERT_TRUE(pair);
    EXPECT_EQ(0.035, pair->kij);
    // The source column of this row is empty, so the name of the file stands in for it.
    EXPECT_EQ("user_pr.csv", pair->source);
    EXPECT_EQ(0.01, db->interaction(CubicFamily::PengRobinson1976, "methane", "ethane")->kij);
    // The SRK table is untouched, and the bundled snapshot is unchanged.
    EXPECT_NE(0.01, db->interaction(CubicFamily::SoaveRedlichKwong, "methane", "ethane")->kij);
    EXPECT_EQ(190.56, bundledDatabank()->findComponent("methane")->criticalTemperature);
}

// A component given only by its critical constants has volumes and fugacities, but no
// ideal-gas properties: enthalpy is NaN and a PH flash says why.
TEST(UserDatabank, CriticalConstantsAloneGiveVolumesButNoEnthalpy)
{
    // Only name, tc_K, pc_Pa and omega are given; the other columns may be left out of the header
    // altogether.
    const auto db = withUser("name,tc_K,pc_Pa,omega\nmy gas,300,5000000,0.1\n");
    const EosMixture m(db, CubicFamily::PengRobinson1976, {"my gas"});
    // 400 K and 1e6 Pa are a reduced temperature of 1.33 and a reduced pressure of 0.2, so the
    // state is a gas above its critical temperature.
    const EosPhaseProperties phase = m.phase(400, 1e6, {1}, RootChoice::LowestGibbs);
    EXPECT_GT(phase.volume, 0);
    EXPECT_TRUE(std::isfinite(phase.residual.lnPhi[0]));
    EXPECT_TRUE(std::isnan(phase.enthalpy));
    EXPECT_TRUE(std::isnan(m.molecularWeight({1})));
    // The phase properties report the gap as NaN, but a flash to a given enthalpy cannot work with
    // one and has to throw.
    expectFailure([&] { flashPH(m, {1}, 1e6, 0); }, Failure::InvalidInput,
                  "'my gas' has no ideal-gas heat capacity");
}

// One malformed input and the error it must give. An empty `components` or `pairs` leaves that
// file out, and `mentions` is a fragment of the message, not all of it.
struct MalformedCase {
    const char* label;
    std::string components;
    std::string pairs;
    const char* mentions;
};

// The duplicate case cuts off the first six characters, "newgas", and puts "NewGas" in their
// place, so the name here must keep its six letters. The string must also stay above kMalformed,
// which reads it during static initialisation, in order of definition.
const std::string kGoodRow = "newgas,,,20,100,150,4000000,0.01,100,29000,0,0,0,0,50,1000\n";

const MalformedCase kMalformed[] = {
    {"not a number",
     std::string(kComponentHeader) + "newgas,,,20,100,15O,4000000,0.01,100,29000,0,0,0,0,50,1000\n",
     "", "user_components.csv, line 2, field tc_K: '15O' is not a number"},
    {"negative pressure",
     std::string(kComponentHeader) + "newgas,,,20,100,150,-4,0.01,100,29000,0,0,0,0,50,1000\n", "",
     "line 2, field pc_Pa"},
    {"missing field", std::string(kComponentHeader) + "# note\nnewgas,,,20,100,150\n", "",
     "user_components.csv, line 3: 6 fields"},
    {"bad CAS",
     std::string(kComponentHeader) +
         "newgas,74-82-9,,20,100,150,4000000,0.01,100,29000,0,0,0,0,50,1000\n",
     "", "field cas"},
    {"unknown column", "name,tc_K,pc_Pa,omega,colour\n", "", "line 1: unknown column 'colour'"},
    {"missing column", "name,tc_K,pc_Pa\n", "", "lacks the column 'omega'"},
    {"incomplete Cp set", "name,tc_K,pc_Pa,omega,cprpp_A,cprpp_B\nnewgas,150,4000000,0.01,29000,\n",
     "", "line 2, field cprpp_B: '' is not a number"},
    {"other Cp form",
     std::string(kComponentHeader) + "newgas,,,20,100,150,4000000,0.01,16,29000,0,0,0,0,50,1000\n",
     "", "field cprpp_eqno"},
    {"duplicate id", std::string(kComponentHeader) + kGoodRow + "NewGas" + kGoodRow.substr(6), "",
     "line 3, field name: 'NewGas' appears twice"},
    {"quoted field", std::string(kComponentHeader) + "\"a,b\"\n", "", "quoted fields"},
    {"empty file", "", std::string(kPairHeader).substr(0, 0) + "\n", "no header"},
    {"unknown pair component", "", std::string(kPairHeader) + "methane,unobtainium,0.1,,\n",
     "user_pr.csv, line 2, field name_j: unknown component 'unobtainium'"},
    {"kij out of range", "", std::string(kPairHeader) + "methane,ethane,1.5,,\n",
     "line 2, field kij"},
    {"pair twice", "", std::string(kPairHeader) + "methane,ethane,0.1,,\nEthane,Methane,0.2,,\n",
     "line 3, field name_j: the pair appears twice"},
    {"self pair", "", std::string(kPairHeader) + "methane,Methane,0.1,,\n", "two different"},
};

class MalformedUserData : public ::testing::TestWithParam<MalformedCase> {};

// Runs once for each entry of kMalformed. The error has to come while the databank is being built,
// before anything is looked up in it.
TEST_P(MalformedUserData, GivesAnErrorNamingFileLineAndField)
{
    const MalformedCase& c = GetParam();
    expectFailure([&] { withUser(c.components, c.pairs); }, Failure::InvalidInput, c.mentions);
}

INSTANTIATE_TEST_SUITE_P(Files, MalformedUserData, ::testing::ValuesIn(kMalformed),
                         [](const auto& info) {
                             // GoogleTest does not accept spaces or punctuation in the names of
                             // parameterised tests, so "kij out of range" becomes
                             // "kij_out_of_range". The results must be unique, so two labels may
                             // not differ in punctuation alone. The cast is needed because isalnum
                             // is undefined for negative char values.
                             std::string name = info.param.label;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

TEST(UserDatabankDirectory, ReadsTheFilesThatExist)
{
    const auto folder = std::filesystem::temp_directory_path() /
                        ("thermo-databank-test-" +
                         std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::create_directories(folder);
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before the databank reads it.
    std::ofstream(folder / "kij_srk.csv") << kPairHeader << "methane,ethane,0.123,,\n";
    const auto db = databankWithUserDirectory(folder.string());
    EXPECT_EQ(0.123, db->interaction(CubicFamily::SoaveRedlichKwong, "ethane", "methane")->kij);
    // The folder has no component file at this point, so the bundled components remain as they
    // are.
    EXPECT_EQ(41u, db->components().size());

    std::ofstream(folder / "eos_components.csv") << "name,tc_K\n";
    expectFailure([&] { databankWithUserDirectory(folder.string()); }, Failure::InvalidInput,
                  "eos_components.csv, line 1");
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace thermo
