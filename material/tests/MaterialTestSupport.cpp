/*
 * Builds a broker and a material object through COM interfaces, and turns vectors of doubles into
 * SAFEARRAY VARIANTs and back. SetUp runs the base fixture first, then creates the broker, gives
 * it three components and asks it for a material. makeDoubles prepares arguments, while doublesOf
 * unpacks results and checks their type.
 */
#include "MaterialTestSupport.h"

#include <gtest/gtest.h>

namespace materialtest {

void MaterialTest::SetUp()
{
    RegisteredBrokerTest::SetUp();
    broker = brokertest::newBroker();
    ASSERT_TRUE(broker);
    setComponents({"A", "B", "C"});
    material = newMaterial();
    ASSERT_TRUE(material);
}

void MaterialTest::setComponents(const Strings& ids)
{
    Variant list;
    brokertest::makeStringList(ids, list);
    ASSERT_EQ(S_OK, broker->SetComponentIds(*list.get()));
}

ComPtr<ICapeThermoMaterialObject> MaterialTest::newMaterial()
{
    ComPtr<ICapeThermoMaterialTemplate> materialTemplate;
    EXPECT_EQ(S_OK, broker.queryInterface(IID_ICapeThermoMaterialTemplate, materialTemplate));
    ComPtr<IDispatch> created;
    EXPECT_EQ(S_OK, materialTemplate->CreateMaterialObject(created.put()));
    ComPtr<ICapeThermoMaterialObject> result;
    // EXPECT does not leave the function, so a failed creation comes out as an empty pointer,
    // which SetUp then stops on.
    if (created) {
        EXPECT_EQ(S_OK, created.queryInterface(IID_ICapeThermoMaterialObject, result));
    }
    return result;
}

void makeDoubles(const std::vector<double>& values, Variant& list)
{
    SAFEARRAY* array = SafeArrayCreateVector(VT_R8, 0, static_cast<ULONG>(values.size()));
    for (LONG i = 0; i < static_cast<LONG>(values.size()); ++i)
        SafeArrayPutElement(array, &i, const_cast<double*>(&values[i]));
    VARIANT* v = list.put();
    v->vt = VT_ARRAY | VT_R8;
    v->parray = array;
}

std::vector<double> doublesOf(const VARIANT& list)
{
    std::vector<double> result;
    EXPECT_EQ(VT_ARRAY | VT_R8, list.vt);
    if (list.vt != (VT_ARRAY | VT_R8)) return result;
    // The upper bound starts below the lower one, so the loop does nothing if the bounds cannot be
    // read.
    LONG lower = 0, upper = -1;
    SafeArrayGetLBound(list.parray, 1, &lower);
    SafeArrayGetUBound(list.parray, 1, &upper);
    EXPECT_EQ(0, lower);
    for (LONG i = lower; i <= upper; ++i) {
        double value = 0;
        SafeArrayGetElement(list.parray, &i, &value);
        result.push_back(value);
    }
    return result;
}

}  // namespace materialtest
