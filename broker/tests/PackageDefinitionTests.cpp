// Names, description, property package name and the three id lists of a broker.
#include <gtest/gtest.h>

#include "BrokerTestSupport.h"

namespace {

using namespace brokertest;

class PackageDefinitionTest : public RegisteredBrokerTest {
protected:
    void SetUp() override
    {
        RegisteredBrokerTest::SetUp();
        broker = newBroker();
        ASSERT_TRUE(broker);
    }

    Strings components()
    {
        Variant list;
        EXPECT_EQ(S_OK, broker->GetComponentIds(list.get()));
        return stringsOf(*list.get());
    }
    Strings phases()
    {
        Variant list;
        EXPECT_EQ(S_OK, broker->GetPhaseIds(list.get()));
        return stringsOf(*list.get());
    }

    ComPtr<IThermoBroker> broker;
};

TEST_F(PackageDefinitionTest, NewBrokerHasEmptyNamesAndLists)
{
    Bstr name, description, package;
    ASSERT_EQ(S_OK, broker->GetPackageName(name.put()));
    ASSERT_EQ(S_OK, broker->GetPackageDescription(description.put()));
    ASSERT_EQ(S_OK, broker->GetPropertyPackageName(package.put()));
    EXPECT_TRUE(name.valid() && description.valid() && package.valid());
    EXPECT_EQ("", narrow(name.get()));
    EXPECT_EQ(Strings{}, components());
    EXPECT_EQ(Strings{}, phases());
    Variant auxiliary;
    ASSERT_EQ(S_OK, broker->GetAuxiliaryIds(auxiliary.get()));
    EXPECT_EQ(Strings{}, stringsOf(*auxiliary.get()));
    LONG count = -1;
    EXPECT_EQ(S_OK, broker->GetComponentCount(&count));
    EXPECT_EQ(0, count);
}

TEST_F(PackageDefinitionTest, NameSettersAndIdentification)
{
    ASSERT_EQ(S_OK, broker->SetPackageName(bstr("Steam cycle").get()));
    ASSERT_EQ(S_OK, broker->SetPackageDescription(bstr("water only").get()));
    ComPtr<ICapeIdentification> id;
    ASSERT_EQ(S_OK, broker.queryInterface(IID_ICapeIdentification, id));
    Bstr name, description;
    ASSERT_EQ(S_OK, id->get_ComponentName(name.put()));
    ASSERT_EQ(S_OK, id->get_ComponentDescription(description.put()));
    EXPECT_EQ("Steam cycle", narrow(name.get()));
    EXPECT_EQ("water only", narrow(description.get()));

    // A NULL BSTR is refused and changes nothing.
    EXPECT_EQ(E_FAIL, broker->SetPackageName(nullptr));
    EXPECT_EQ(E_FAIL, broker->SetPackageDescription(nullptr));
    Bstr nameAfter, descriptionAfter;
    ASSERT_EQ(S_OK, broker->GetPackageName(nameAfter.put()));
    ASSERT_EQ(S_OK, broker->GetPackageDescription(descriptionAfter.put()));
    EXPECT_EQ("Steam cycle", narrow(nameAfter.get()));
    EXPECT_EQ("water only", narrow(descriptionAfter.get()));
}

TEST_F(PackageDefinitionTest, ComponentIdsAreTrimmedAndEmptyOnesDroppedPhasesKeptAsGiven)
{
    Variant list;
    makeStringList({"a", "", "b  ", "   "}, list);
    ASSERT_EQ(S_OK, broker->SetComponentIds(*list.get()));
    ASSERT_EQ(S_OK, broker->SetPhaseIds(*list.get()));
    EXPECT_EQ((Strings{"a", "b"}), components());
    EXPECT_EQ((Strings{"a", "", "b  ", "   "}), phases());
    LONG count = 0;
    EXPECT_EQ(S_OK, broker->GetComponentCount(&count));
    EXPECT_EQ(2, count) << "the entries kept, not those passed";
}

TEST_F(PackageDefinitionTest, ListArgumentForms)
{
    SAFEARRAY* numbers = SafeArrayCreateVector(VT_VARIANT, 0, 2);
    for (LONG i = 0; i < 2; ++i) {
        VARIANT n;
        n.vt = VT_I4;
        n.lVal = i + 1;
        SafeArrayPutElement(numbers, &i, &n);
    }
    Variant numberList;
    numberList->vt = VT_ARRAY | VT_VARIANT;
    numberList->parray = numbers;

    Variant strings, variantStrings;
    makeStringList({"x", "y"}, strings);
    makeStringList({"p", "q"}, variantStrings, true);
    VARIANT byRefStrings;
    byRefStrings.vt = VT_VARIANT | VT_BYREF;
    byRefStrings.pvarVal = strings.get();
    VARIANT byRefVariants;
    byRefVariants.vt = VT_VARIANT | VT_BYREF;
    byRefVariants.pvarVal = variantStrings.get();
    VARIANT arrayByRef;
    arrayByRef.vt = VT_ARRAY | VT_BSTR | VT_BYREF;
    arrayByRef.pparray = &strings->parray;

    const struct {
        const char* label;
        const VARIANT* argument;
        Strings expected;
    } rows[] = {
        {"numbers in a VARIANT array become text", numberList.get(), {"1", "2"}},
        {"BSTR array", strings.get(), {"x", "y"}},
        {"VARIANT array of strings", variantStrings.get(), {"p", "q"}},
        {"BSTR array by reference", &byRefStrings, {"x", "y"}},
        // Script hosts pass their variables this way.
        {"VARIANT array by reference", &byRefVariants, {"p", "q"}},
        {"array reference", &arrayByRef, {"x", "y"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        ASSERT_EQ(S_OK, broker->SetComponentIds(*row.argument));
        EXPECT_EQ(row.expected, components());
        ASSERT_EQ(S_OK, broker->SetPhaseIds(*row.argument));
        EXPECT_EQ(row.expected, phases());
    }
}

// A refused or unconvertible argument leaves the list as it was; VT_EMPTY empties it.
TEST_F(PackageDefinitionTest, RefusedListArgumentsKeepTheList)
{
    Variant kept;
    makeStringList({"water"}, kept);
    Variant doubles;
    doubles->vt = VT_ARRAY | VT_R8;
    doubles->parray = SafeArrayCreateVector(VT_R8, 0, 2);
    SAFEARRAYBOUND bounds[2] = {{2, 0}, {2, 0}};
    Variant twoDimensional;
    twoDimensional->vt = VT_ARRAY | VT_BSTR;
    twoDimensional->parray = SafeArrayCreate(VT_BSTR, 2, bounds);
    VARIANT integer;
    integer.vt = VT_I4;
    integer.lVal = 3;
    Variant text;
    text->vt = VT_BSTR;
    text->bstrVal = SysAllocString(L"water");
    VARIANT byRefInteger;
    byRefInteger.vt = VT_VARIANT | VT_BYREF;
    byRefInteger.pvarVal = &integer;

    const struct {
        const char* label;
        const VARIANT* argument;
        HRESULT expected;
    } rows[] = {
        {"integer", &integer, E_FAIL},
        {"single string", text.get(), E_FAIL},
        {"integer by reference", &byRefInteger, E_FAIL},
        {"array of doubles", doubles.get(), E_INVALIDARG},
        {"two-dimensional array", twoDimensional.get(), E_FAIL},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        ASSERT_EQ(S_OK, broker->SetComponentIds(*kept.get()));
        ASSERT_EQ(S_OK, broker->SetPhaseIds(*kept.get()));
        EXPECT_EQ(row.expected, broker->SetComponentIds(*row.argument));
        EXPECT_EQ(row.expected, broker->SetPhaseIds(*row.argument));
        EXPECT_EQ(Strings{"water"}, components());
        EXPECT_EQ(Strings{"water"}, phases());
    }
    VARIANT empty;
    empty.vt = VT_EMPTY;
    EXPECT_EQ(S_OK, broker->SetComponentIds(empty));
    EXPECT_EQ(Strings{}, components());
}

TEST_F(PackageDefinitionTest, NewPropertyPackageNameEmptiesTheListsSameNameDoesNot)
{
    Variant list;
    makeStringList({"water"}, list);
    auto fill = [&] {
        ASSERT_EQ(S_OK, broker->SetComponentIds(*list.get()));
        ASSERT_EQ(S_OK, broker->SetPhaseIds(*list.get()));
        ASSERT_EQ(S_OK, broker->SetAuxiliaryIds(*list.get()));
    };
    ASSERT_EQ(S_OK, broker->SetPropertyPackageName(bstr("Ideal").get()));
    fill();

    ASSERT_EQ(S_OK, broker->SetPropertyPackageName(bstr("Ideal").get()));
    EXPECT_EQ(Strings{"water"}, components()) << "the same bytes change nothing";

    ASSERT_EQ(S_OK, broker->SetPropertyPackageName(bstr("IDEAL").get()));
    EXPECT_EQ(Strings{}, components()) << "another letter case is another name";
    EXPECT_EQ(Strings{}, phases());
    Variant auxiliary;
    ASSERT_EQ(S_OK, broker->GetAuxiliaryIds(auxiliary.get()));
    EXPECT_EQ(Strings{}, stringsOf(*auxiliary.get()));
    Bstr name;
    ASSERT_EQ(S_OK, broker->GetPropertyPackageName(name.put()));
    EXPECT_EQ("IDEAL", narrow(name.get()));

    fill();
    EXPECT_EQ(E_FAIL, broker->SetPropertyPackageName(nullptr));
    EXPECT_EQ(Strings{"water"}, components()) << "a failed conversion changes nothing";
}

TEST_F(PackageDefinitionTest, NullOutArgumentsAreRefused)
{
    EXPECT_EQ(E_INVALIDARG, broker->GetPackageName(nullptr));
    EXPECT_EQ(E_INVALIDARG, broker->GetPackageDescription(nullptr));
    EXPECT_EQ(E_INVALIDARG, broker->GetPropertyPackageName(nullptr));
    EXPECT_EQ(E_INVALIDARG, broker->GetComponentIds(nullptr));
    EXPECT_EQ(E_INVALIDARG, broker->GetComponentCount(nullptr));
    EXPECT_EQ(E_INVALIDARG, broker->GetPhaseIds(nullptr));
    EXPECT_EQ(E_INVALIDARG, broker->GetAuxiliaryIds(nullptr));
}

// A script host passes its array variable by reference through IDispatch::Invoke.
TEST_F(PackageDefinitionTest, LateBoundListSetterTakesAnArrayByReference)
{
    Variant list;
    makeStringList({"benzene", "toluene "}, list, true);
    VARIANTARG argument;
    argument.vt = VT_VARIANT | VT_BYREF;
    argument.pvarVal = list.get();
    DISPPARAMS params = {&argument, nullptr, 1, 0};
    LPOLESTR names[] = {const_cast<LPOLESTR>(L"SetComponentIds")};
    DISPID id = 0;
    ASSERT_EQ(S_OK, broker->GetIDsOfNames(IID_NULL, names, 1, 0, &id));
    ASSERT_EQ(S_OK,
              broker->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr));
    EXPECT_EQ((Strings{"benzene", "toluene"}), components());
}

}  // namespace
