// New material objects made by a material object, copies, and the names of what one holds.
#include <gtest/gtest.h>

#include "MaterialTestSupport.h"

namespace {

using namespace materialtest;
using brokertest::bstr;
using brokertest::makeStringList;
using brokertest::narrow;
using brokertest::stringsOf;

// Helpers that write and read values by name. They take the material as an argument, so a test can
// apply them to the original, a sibling or a copy alike.
class MaterialCreationTest : public MaterialTest {
protected:
    static void set(ICapeThermoMaterialObject* m, const Strings& names,
                    const std::vector<double>& values)
    {
        // The values form one flat list in the order of the names. A plain name takes one value
        // and a composition takes one per component, so Temperature, Pressure and Vaporcomposition
        // need 1 + 1 + 3 = 5 values with three components.
        Variant n, v;
        makeStringList(names, n);
        makeDoubles(values, v);
        ASSERT_EQ(S_OK, m->SetIndependentVar(*n.get(), *v.get()));
    }
    static std::vector<double> get(ICapeThermoMaterialObject* m, const Strings& names)
    {
        Variant n, v;
        makeStringList(names, n);
        EXPECT_EQ(S_OK, m->GetIndependentVar(*n.get(), v.get()));
        return doublesOf(*v.get());
    }
    static Strings available(ICapeThermoMaterialObject* m)
    {
        Variant names;
        EXPECT_EQ(S_OK, m->AvailableProps(names.get()));
        return stringsOf(*names.get());
    }
    // Duplicate returns an IDispatch, which is queried for the material interface. On failure the
    // result is null, so a caller should assert on it before use.
    ComPtr<ICapeThermoMaterialObject> duplicate()
    {
        ComPtr<IDispatch> copy;
        EXPECT_EQ(S_OK, material->Duplicate(copy.put()));
        ComPtr<ICapeThermoMaterialObject> result;
        if (copy) {
            EXPECT_EQ(S_OK, copy.queryInterface(IID_ICapeThermoMaterialObject, result));
        }
        return result;
    }
};

TEST_F(MaterialCreationTest, AvailablePropsWalksVaporFirstThenOverallInBucketOrder)
{
    EXPECT_EQ(Strings{}, available(material.get()));
    set(material.get(), {"Liquidcomposition"}, {0.2, 0.3, 0.5});
    EXPECT_EQ(Strings{}, available(material.get())) << "compositions are per component";
    set(material.get(), {"Pressure", "Temperature", "PhaseFraction"}, {1e5, 350, 0.5});
    // The names come back in lower case and in the object's own order, which follows neither the
    // order of writing nor the alphabet.
    EXPECT_EQ((Strings{"phasefraction", "temperature", "pressure"}), available(material.get()));

    // A stale array in the output is replaced, not leaked into.
    Variant names;
    makeStringList({"old"}, names);
    ASSERT_EQ(S_OK, material->AvailableProps(names.get()));
    // One old name went in and three come out, so the result was not appended to the old array.
    EXPECT_EQ(3u, stringsOf(*names.get()).size());
    EXPECT_EQ(E_INVALIDARG, material->AvailableProps(nullptr));
}

TEST_F(MaterialCreationTest, CreateMaterialObjectGivesAnEmptySiblingOnTheSameBroker)
{
    set(material.get(), {"Temperature"}, {300});
    ComPtr<IDispatch> created;
    ASSERT_EQ(S_OK, material->CreateMaterialObject(created.put()));
    ComPtr<ICapeThermoMaterialObject> sibling;
    ASSERT_EQ(S_OK, created.queryInterface(IID_ICapeThermoMaterialObject, sibling));
    // The 300 K stored in the original does not appear in the new object. Only the broker is
    // shared, and the component list below comes from it.
    EXPECT_EQ(Strings{}, available(sibling.get()));
    Variant ids;
    ASSERT_EQ(S_OK, sibling->get_ComponentIds(ids.get()));
    EXPECT_EQ((Strings{"A", "B", "C"}), stringsOf(*ids.get()));
}

TEST_F(MaterialCreationTest, DuplicateCopiesValuesNotIdentificationAndIsIndependent)
{
    set(material.get(), {"Temperature", "Pressure", "Vaporcomposition"}, {300, 1e5, 0.1, 0.2, 0.7});
    ComPtr<ICapeIdentification> id;
    ASSERT_EQ(S_OK, material.queryInterface(IID_ICapeIdentification, id));
    ASSERT_EQ(S_OK, id->put_ComponentName(bstr("Feed").get()));

    ComPtr<ICapeThermoMaterialObject> copy = duplicate();
    ASSERT_TRUE(copy);
    EXPECT_EQ((std::vector<double>{300, 1e5, 0.1, 0.2, 0.7}),
              get(copy.get(), {"Temperature", "Pressure", "Vaporcomposition"}));
    ComPtr<ICapeIdentification> copyId;
    ASSERT_EQ(S_OK, copy.queryInterface(IID_ICapeIdentification, copyId));
    Bstr name;
    ASSERT_EQ(S_OK, copyId->get_ComponentName(name.put()));
    // The copy starts without a name, although the original was called "Feed" before it was
    // duplicated.
    EXPECT_EQ("", narrow(name.get()));

    set(copy.get(), {"Temperature"}, {400});
    set(material.get(), {"Pressure"}, {2e5});
    // Each object was changed in a different value, so a shared store would show in either line:
    // the original keeps 300 K with the new pressure, the copy keeps 1e5 with the new temperature.
    EXPECT_EQ((std::vector<double>{300, 2e5}), get(material.get(), {"Temperature", "Pressure"}));
    EXPECT_EQ((std::vector<double>{400, 1e5}), get(copy.get(), {"Temperature", "Pressure"}));

    material.reset();
    EXPECT_EQ((std::vector<double>{400}), get(copy.get(), {"Temperature"}))
        << "the copy outlives the original";
}

TEST_F(MaterialCreationTest, DuplicateCopiesOnlyTheIdsTheBrokerListsNow)
{
    set(material.get(), {"Liquidcomposition", "Temperature"}, {0.2, 0.3, 0.5, 320});
    // C is missing from the list only while the copy is made. It is listed again before reading,
    // so each composition has three places: the copy has 0 for C because nothing was copied, while
    // the original still holds its 0.5.
    setComponents({"A", "B"});
    ComPtr<ICapeThermoMaterialObject> copy = duplicate();
    setComponents({"A", "B", "C"});
    EXPECT_EQ((std::vector<double>{0.2, 0.3, 0, 320}),
              get(copy.get(), {"Liquidcomposition", "Temperature"}));
    EXPECT_EQ((std::vector<double>{0.2, 0.3, 0.5}), get(material.get(), {"Liquidcomposition"}));
}

TEST_F(MaterialCreationTest, TheBrokerLivesUntilOriginalAndCopyAreGone)
{
    ComPtr<ICapeThermoMaterialObject> copy = duplicate();
    // After this and the next line only the copy holds the broker, which must still answer with
    // three components.
    broker.reset();
    material.reset();
    LONG count = 0;
    EXPECT_EQ(S_OK, copy->GetNumComponents(&count));
    EXPECT_EQ(3, count);
    copy.reset();
    // S_OK requires that no object of the module is left, so it proves that the copy released the
    // broker along with itself.
    EXPECT_EQ(S_OK, testenv::callDllCanUnloadNow());
}

}  // namespace
