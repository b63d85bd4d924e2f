// A broker with components and a material object made by its template, as a host obtains them.
#pragma once
#include "BrokerTestSupport.h"

namespace materialtest {

using brokertest::Strings;

class MaterialTest : public RegisteredBrokerTest {
protected:
    void SetUp() override;

    // Replaces the broker's component list.
    void setComponents(const Strings& ids);
    ComPtr<ICapeThermoMaterialObject> newMaterial();

    ComPtr<IThermoBroker> broker;
    ComPtr<ICapeThermoMaterialObject> material;
};

// A one-dimensional VT_ARRAY|VT_R8 argument.
void makeDoubles(const std::vector<double>& values, Variant& list);
// The doubles of a VT_ARRAY|VT_R8 result; fails the test for any other type.
std::vector<double> doublesOf(const VARIANT& list);

}  // namespace materialtest
