// The user's databank folder, <installation directory>\databank, as the cubic packages read it
// when they are made: its compounds usable through COM, a malformed file refusing the package
// with file, line and field, and a package keeping what it read.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Bstr.h"
#include "Databank.h"
#include "EosFlash.h"
#include "Package11Fixture.h"
#include "PackageTestFixture.h"
#include "ProductClasses.h"
#include "ProductFacts.h"
#include "RegKey.h"

namespace {

// Each refused way of making a package below is expected to return this code.
constexpr HRESULT kFailedInitialisation = static_cast<HRESULT>(0x8004050F);

// A pseudo-component and a pair for it (illustrative values).
constexpr char kUserComponents[] =
    "# a cut of our own\n"
    "name,mw_g_per_mol,tb_K,tc_K,pc_Pa,omega,cprpp_A,cprpp_B,cprpp_C,cprpp_D,cprpp_E,"
    "cprpp_Tmin_K,cprpp_Tmax_K\n"
    "C7+ cut,100,371,540,2740000,0.35,-5146,676,-0.365,7.66e-5,0,200,1000\n";
// Methane is not in kUserComponents, so this pair joins a bundled compound to the user's own.
constexpr char kUserPairs[] = "name_i,name_j,kij,source\nmethane,C7+ cut,0.035,our fit\n";
constexpr char kMalformed[] = "name,tc_K,pc_Pa,omega\nC7+ cut,15O,2740000,0.35\n";

// Gives each test a fresh installation folder under the temp directory and points the product's
// registry key at it, so packages made during the test read the databank files that the test
// writes. Registration of the server comes from the base fixture.
class UserDatabankTest : public RegisteredServerTest {
protected:
    // The base part runs first. The install path must be in the registry before a test makes a
    // package, because the folder is read at that moment.
    void SetUp() override
    {
        RegisteredServerTest::SetUp();
        char temp[MAX_PATH];
        ASSERT_NE(0u, GetTempPathA(MAX_PATH, temp));
        // GetTempPathA ends its result with a backslash, so the name is appended directly. The
        // process id keeps two test processes running at once out of each other's folder.
        m_install = std::string(temp) + "thermo-databank-test-" +
                    std::to_string(GetCurrentProcessId());
        // The parent has to exist before the databank folder can be made in it. The results are
        // not checked, so a folder left behind under the same name is accepted.
        CreateDirectoryA(m_install.c_str(), nullptr);
        CreateDirectoryA(databank().c_str(), nullptr);
        RegKey key;
        ASSERT_EQ(ERROR_SUCCESS, key.create(HKEY_LOCAL_MACHINE, product::kInstallDirKey));
        // A null value name sets the key's default value, and the size includes the terminating
        // zero, as REG_SZ requires.
        ASSERT_EQ(ERROR_SUCCESS,
                  RegSetValueExA(key.get(), nullptr, 0, REG_SZ,
                                 reinterpret_cast<const BYTE*>(m_install.c_str()),
                                 static_cast<DWORD>(m_install.size() + 1)));
    }
    // The registry value goes first, then the files, then the folders from the inside out, since
    // RemoveDirectoryA removes only empty directories. A test that writes a file under another
    // name must add it to the list here, or both folders stay behind.
    void TearDown() override
    {
        RegKey key;
        if (key.open(HKEY_LOCAL_MACHINE, product::kInstallDirKey, KEY_SET_VALUE) == ERROR_SUCCESS)
            RegDeleteValueA(key.get(), nullptr);
        for (const char* file : {"eos_components.csv", "kij_pr.csv"})
            DeleteFileA((databank() + "\\" + file).c_str());
        RemoveDirectoryA(databank().c_str());
        RemoveDirectoryA(m_install.c_str());
    }

    std::string databank() const { return m_install + "\\" + product::kDatabankDir; }
    // Replaces the whole file if it exists, which lets a test swap a good file for a bad one.
    // Binary mode keeps the line ends as given. A failed assertion here leaves this helper but not
    // the calling test.
    void write(const char* file, const char* text) const
    {
        FILE* out = std::fopen((databank() + "\\" + file).c_str(), "wb");
        ASSERT_NE(nullptr, out);
        std::fputs(text, out);
        std::fclose(out);
    }

    std::string m_install;
};

ComPtr<ICapeThermoSystem> thermoSystem()
{
    return servertest::createByProgId<ICapeThermoSystem>(L"Orvex.ReferenceThermoSystem",
                                                         IID_ICapeThermoSystem);
}

// The call fills six lists, of which the ids alone are used. EXPECT is used because ASSERT needs a
// function that returns void.
std::vector<std::wstring> componentIds(ICapeThermoPropertyPackage& package)
{
    Variant ids, formulae, names, boiling, weights, cas;
    EXPECT_EQ(S_OK, package.GetComponentList(ids.put(), formulae.put(), names.put(), boiling.put(),
                                             weights.put(), cas.put()));
    return servertest::strings(*ids.get());
}

// Follows a user compound through the COM package and compares the flash with one made directly by
// the library from the same folder. It therefore checks the path from file to COM result, not the
// physical values themselves.
TEST_F(UserDatabankTest, AUserCompoundIsListedAndFlashedThroughCom)
{
    write("eos_components.csv", kUserComponents);
    write("kij_pr.csv", kUserPairs);
    ComPtr<IDispatch> dispatch;
    Bstr name(L"PengRobinson");
    ASSERT_EQ(S_OK, thermoSystem()->ResolvePropertyPackage(name.get(), dispatch.put()))
        << servertest::errorDescription();
    ComPtr<ICapeThermoPropertyPackage> package;
    ASSERT_EQ(S_OK, dispatch.queryInterface(IID_ICapeThermoPropertyPackage, package));
    const std::vector<std::wstring> ids = componentIds(*package.get());
    ASSERT_FALSE(ids.empty());
    EXPECT_EQ(L"C7+ cut", ids.back()) << "a new compound follows the bundled ones";

    // 90 % methane and 10 % of the cut at 300 K and 20 bar, a state that the check below requires
    // to split into two phases.
    const std::vector<double> feed = {0.9, 0.1};
    FakeMaterialObject material({L"methane", L"C7+ cut"});
    material.set(L"fraction", L"Overall", feed);
    material.set(L"temperature", L"Overall", {300});
    material.set(L"pressure", L"Overall", {20e5});
    Bstr tp(L"TP");
    Variant none;
    ASSERT_EQ(S_OK, package->CalcEquilibrium(&material, tp.get(), *none.get()))
        << servertest::errorDescription();
    const thermo::EosMixture mixture(thermo::databankWithUserDirectory(databank()),
                                     thermo::CubicFamily::PengRobinson1976,
                                     {"methane", "C7+ cut"});
    const thermo::FlashResult expected = thermo::flashTP(mixture, feed, 300, 20e5);
    // Without both phases the comparisons that follow would prove little, so a change of feed or
    // state that loses one stops the test here.
    ASSERT_TRUE(expected.liquidPresent && expected.vaporPresent);
    // Exact equality of doubles: the COM path has to hand the same inputs to the same arithmetic,
    // with no unit conversion or rounding on the way.
    EXPECT_EQ(expected.liquid, material.stored(L"fraction", L"Liquid"));
    EXPECT_EQ(std::vector<double>{expected.vaporFraction},
              material.stored(L"phaseFraction", L"Vapor"));

    // The 1.1 package of the same name reads the same folder.
    auto manager = createManager();
    ComPtr<IDispatch> package11;
    ASSERT_EQ(S_OK, manager->GetPropertyPackage(name.get(), package11.put()));
    ComPtr<ICapeThermoCompounds> compounds;
    ASSERT_EQ(S_OK, package11.queryInterface(IID_ICapeThermoCompounds, compounds));
    Variant constant;
    ASSERT_EQ(S_OK, compounds->GetCompoundConstant(*TextList({L"criticalTemperature"}),
                                                   *TextList({L"C7+ cut"}), constant.put()))
        << servertest::errorDescription();
    // The type alone is checked: an array of variants must come back for the user's compound,
    // whatever its value.
    ASSERT_EQ(VT_ARRAY | VT_VARIANT, constant.type());
}

// The file is read when the package is made: refused then, whichever way the package is made;
// one made before the file went bad keeps what it read. The ideal package reads no databank.
TEST_F(UserDatabankTest, AMalformedFileRefusesThePackageNamingFileLineAndField)
{
    // No pair file is written in this test, so the package must also be makeable from a component
    // file alone.
    write("eos_components.csv", kUserComponents);
    Bstr name(L"PengRobinson");
    ComPtr<IDispatch> before;
    ASSERT_EQ(S_OK, thermoSystem()->ResolvePropertyPackage(name.get(), before.put()));
    // Overwrites the good file while the first package is still held, which sets up the check on
    // `kept` below.
    write("eos_components.csv", kMalformed);

    ComPtr<IDispatch> refused;
    EXPECT_EQ(kFailedInitialisation, thermoSystem()->ResolvePropertyPackage(name.get(), refused.put()));
    EXPECT_FALSE(refused);
    const std::wstring description = servertest::errorDescription();
    EXPECT_NE(std::wstring::npos, description.find(L"the PengRobinson package cannot be made: "))
        << description;
    // The field is quoted as it stands in the file, so the user can see the letter among the
    // digits.
    EXPECT_NE(std::wstring::npos, description.find(L"eos_components.csv, line 2, field tc_K: '15O'"))
        << description;

    EXPECT_EQ(kFailedInitialisation, createManager()->GetPropertyPackage(name.get(), refused.put()));
    EXPECT_TRUE(errorMentions(L"line 2, field tc_K"));

    // Creating the class directly, without a thermo system or manager, must meet the same refusal.
    ComPtr<ICapeThermoPropertyPackage> standAlone;
    EXPECT_EQ(kFailedInitialisation,
              CoCreateInstance(CLSID_PengRobinsonPropertyPackage, nullptr, CLSCTX_INPROC_SERVER,
                               IID_ICapeThermoPropertyPackage, standAlone.putVoid()));

    // The package made from the good file still lists the cut last, although the file on disk no
    // longer parses.
    ComPtr<ICapeThermoPropertyPackage> kept;
    ASSERT_EQ(S_OK, before.queryInterface(IID_ICapeThermoPropertyPackage, kept));
    EXPECT_EQ(L"C7+ cut", componentIds(*kept.get()).back());

    // The malformed file is still in place here, so success shows that this package does not
    // depend on it.
    Bstr ideal(L"Ideal");
    ComPtr<IDispatch> idealPackage;
    EXPECT_EQ(S_OK, thermoSystem()->ResolvePropertyPackage(ideal.get(), idealPackage.put()));
}

}  // namespace
