// The faults the battery found, each pinned to the answer it now gives. (The third, DISPPARAMS
// whose counts promise arrays that are not there, is pinned by the Invoke rows of
// LateBoundInputTests.cpp.)
#include <gtest/gtest.h>

#include <functional>

#include "AllocationSpy.h"
#include "BrokerTestSupport.h"
#include "ComSubjects.h"
#include "MaterialTestSupport.h"
#include "ReliabilityTest.h"

namespace {

using brokertest::bstr;

constexpr HRESULT kCapeInvalidArgument = static_cast<HRESULT>(0x80040506);

class FaultRegressionTest : public ReliabilityTest {
protected:
    void SetUp() override
    {
        ReliabilityTest::SetUp();
        if (HasFatalFailure()) return;
        countAllocations();
    }

    ICapeThermoMaterialObject& material()
    {
        return *static_cast<ICapeThermoMaterialObject*>(subjects.get(Subject::Material));
    }
    ICapeThermoPropertyPackage& package()
    {
        return *static_cast<ICapeThermoPropertyPackage*>(subjects.get(Subject::Package));
    }

    ComSubjects subjects;
};

// VariantCopyInd reads through the reference of a by-reference VARIANT without looking: a NULL
// one crashed every list argument of the broker, the material object and the package.
TEST_F(FaultRegressionTest, ByReferenceValuesWithANullReferenceAreRefused)
{
    IThermoBroker& broker = *static_cast<IThermoBroker*>(subjects.get(Subject::Broker));
    VARIANT nullReference;
    nullReference.vt = VT_BYREF | VT_VARIANT;
    nullReference.pvarVal = nullptr;
    Variant names, empty, result;
    brokertest::makeStringList({"enthalpy"}, names);
    const struct {
        const char* label;
        HRESULT expected;
        std::function<HRESULT()> call;
    } rows[] = {
        {"broker SetComponentIds", E_INVALIDARG,
         [&] { return broker.SetComponentIds(nullReference); }},
        {"material SetIndependentVar", E_INVALIDARG,
         [&] { return material().SetIndependentVar(nullReference, *names.get()); }},
        {"material GetProp", E_INVALIDARG,
         [&] {
             return material().GetProp(bstr("fraction").get(), bstr("Overall").get(), nullReference,
                                       nullptr, nullptr, result.put());
         }},
        {"material SetProp", E_INVALIDARG,
         [&] {
             return material().SetProp(bstr("temperature").get(), bstr("Overall").get(),
                                       *empty.get(), nullptr, nullptr, nullReference);
         }},
        {"package PropCheck", kCapeInvalidArgument,
         [&] { return package().PropCheck(nullptr, nullReference, result.put()); }},
        {"package CalcProp", kCapeInvalidArgument,
         [&] {
             return package().CalcProp(subjects.get(Subject::Material), *names.get(), nullReference,
                                       bstr("Mixture").get());
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(row.expected, row.call());
    }
}

// The package read each element as the type the VARIANT declared, whatever the array held: a
// double taken for a BSTR crashed, a BSTR taken for a double leaked its copy, and a VARIANT
// element was copied over the 8-byte slot of a declared VT_I4.
TEST_F(FaultRegressionTest, PackageReadsArraysOnlyAsWhatTheyHold)
{
    const struct {
        const char* label;
        VARTYPE declared;
        VARTYPE held;
    } rows[] = {
        {"doubles declared as strings", VT_BSTR, VT_R8},
        {"strings declared as doubles", VT_R8, VT_BSTR},
        {"strings declared as VARIANTs", VT_VARIANT, VT_BSTR},
        {"VARIANTs declared as longs", VT_I4, VT_VARIANT},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        Variant list;
        if (row.held == VT_R8)
            materialtest::makeDoubles({1.0, 2.0}, list);
        else
            brokertest::makeStringList({"enthalpy", "entropy"}, list, row.held == VT_VARIANT);
        list->vt = VT_ARRAY | row.declared;
        const long allocations = allocationspy::live();
        Variant answers;
        EXPECT_EQ(kCapeInvalidArgument, package().PropCheck(nullptr, *list.get(), answers.put()));
        EXPECT_EQ(VT_EMPTY, answers.type());
        SetErrorInfo(0, nullptr);
        EXPECT_EQ(allocations, allocationspy::live()) << "an element's copy was left behind";
        list->vt = VT_ARRAY | row.held;  // cleared as what it is
    }
}

}  // namespace
