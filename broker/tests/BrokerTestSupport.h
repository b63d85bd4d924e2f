// What the broker's tests share: a new broker per test, an installation directory of the test's
// own with its registry value, and conversions between id lists and VARIANTs.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "Bstr.h"
#include "CapeOpen_h.h"
#include "ComTestEnv.h"
#include "ThermoBroker_h.h"
#include "Variant.h"

namespace brokertest {

using Strings = std::vector<std::string>;

ComPtr<IThermoBroker> newBroker();

Bstr bstr(const std::string& text);
std::string narrow(BSTR text);

// A VT_ARRAY|VT_BSTR (or, with asVariants, VT_ARRAY|VT_VARIANT holding VT_BSTR) argument.
void makeStringList(const Strings& items, Variant& list, bool asVariants = false);
// The strings of a VT_ARRAY|VT_BSTR result; fails the test for any other type.
Strings stringsOf(const VARIANT& list);

// Each test gets a fresh installation directory, named by the registry value the broker reads.
class InstallDirTest : public RegisteredBrokerTest {
protected:
    void SetUp() override;
    void TearDown() override;

    std::string packageDirectory() const { return m_dir + "\\CapeOpen Property Packages"; }
    std::string packageFile(const std::string& name) const
    {
        return packageDirectory() + "\\" + name + ".mm";
    }
    void createPackageDirectory() const;
    void writeFile(const std::string& path, const std::string& content) const;
    bool readFile(const std::string& path, std::string& content) const;
    // The registry value: written, removed, or written with another type.
    void setInstallDirValue(const std::string& value, DWORD type = REG_SZ) const;
    void removeInstallDirValue() const;

    std::string m_dir;
};

}  // namespace brokertest
