// Fixture of the 1.1 package's tests, as a 1.1 host works: the manager created by its ProgID,
// the "Ideal" package made by it and initialised, and a 1.1 material of benzene and toluene.
// Afterwards the package is terminated and released; it must have given back every reference to
// the material, and nothing of the DLL may be alive.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Bstr.h"
#include "CapeOpen11_h.h"
#include "Material11Double.h"
#include "PackageTestFixture.h"
#include "ServerTestEnv.h"

inline constexpr HRESULT kLimitedImpl = static_cast<HRESULT>(0x8004050A);
inline constexpr HRESULT kBadInvOrder = static_cast<HRESULT>(0x80040511);
inline constexpr HRESULT kPropertyNotAvailable = static_cast<HRESULT>(0x8004051A);

// The interfaces of one 1.1 package.
struct Package11 {
    ComPtr<IDispatch> dispatch;
    ComPtr<ICapeUtilities> utilities;
    ComPtr<ICapeThermoMaterialContext> context;
    ComPtr<ICapeThermoCompounds> compounds;
    ComPtr<ICapeThermoPhases> phases;
    ComPtr<ICapeThermoPropertyRoutine> routine;
    ComPtr<ICapeThermoEquilibriumRoutine> equilibrium;
    ComPtr<ICapeThermoUniversalConstant> constants;
    ComPtr<ECapeUser> user;

    void reset()
    {
        dispatch.reset();
        utilities.reset();
        context.reset();
        compounds.reset();
        phases.reset();
        routine.reset();
        equilibrium.reset();
        constants.reset();
        user.reset();
    }
};

inline ComPtr<ICapeThermoPropertyPackageManager> createManager()
{
    return servertest::createByProgId<ICapeThermoPropertyPackageManager>(
        L"Orvex.PropertyPackageManager", IID_ICapeThermoPropertyPackageManager);
}

class Package11Test : public RegisteredServerTest {
protected:
    void SetUp() override
    {
        RegisteredServerTest::SetUp();
        manager = createManager();
        ASSERT_TRUE(manager);
        Bstr name(L"Ideal");
        ASSERT_EQ(S_OK, manager->GetPropertyPackage(name.get(), package.dispatch.put()));
        const ComPtr<IDispatch>& d = package.dispatch;
        ASSERT_EQ(S_OK, d.queryInterface(IID_ICapeUtilities, package.utilities));
        ASSERT_EQ(S_OK, d.queryInterface(IID_ICapeThermoMaterialContext, package.context));
        ASSERT_EQ(S_OK, d.queryInterface(IID_ICapeThermoCompounds, package.compounds));
        ASSERT_EQ(S_OK, d.queryInterface(IID_ICapeThermoPhases, package.phases));
        ASSERT_EQ(S_OK, d.queryInterface(IID_ICapeThermoPropertyRoutine, package.routine));
        ASSERT_EQ(S_OK, d.queryInterface(IID_ICapeThermoEquilibriumRoutine, package.equilibrium));
        ASSERT_EQ(S_OK, d.queryInterface(IID_ICapeThermoUniversalConstant, package.constants));
        ASSERT_EQ(S_OK, d.queryInterface(IID_ECapeUser, package.user));
        ASSERT_EQ(S_OK, package.utilities->Initialize());
    }
    void TearDown() override
    {
        if (package.utilities) {
            EXPECT_EQ(S_OK, package.utilities->Terminate());
        }
        package.reset();
        manager.reset();
        EXPECT_EQ(1, material.references()) << "the package kept a reference to the material";
        EXPECT_EQ(S_OK, servertest::callDllCanUnloadNow())
            << "an object outlived its last reference";
    }

    HRESULT setMaterial() { return package.context->SetMaterial(materialDispatch()); }
    IDispatch* materialDispatch() { return static_cast<ICapeThermoMaterial*>(&material); }

    // The package's ECapeUser description of its last failure.
    std::wstring lastFailure()
    {
        Bstr description;
        if (FAILED(package.user->get_description(description.put())) || !description.valid())
            return L"";
        return description.get();
    }

    ComPtr<ICapeThermoPropertyPackageManager> manager;
    Package11 package;
    Material11Double material{{L"Benzene", L"toluene"}};
};

// One condition of a flash: property, basis, phase label.
inline TextList spec(const wchar_t* property, const wchar_t* basis, const wchar_t* phase)
{
    return TextList({property, basis, phase});
}
