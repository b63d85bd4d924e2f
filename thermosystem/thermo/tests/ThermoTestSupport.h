// Shared by the thermodynamics tests: components and mixtures by id, and how a ThermoError is
// expected.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PhaseModel.h"
#include "ThermoError.h"

namespace thermo::testing {

inline const PureComponent& component(const char* id)
{
    const PureComponent* found = findComponent(id);
    if (!found) throw std::runtime_error(std::string("no test component ") + id);
    return *found;
}

inline IdealMixture mixtureOf(const std::vector<std::string>& ids)
{
    return IdealMixture::fromIds(ids);
}

// Runs the call and checks that it throws ThermoError of the failure kind, with a message that
// contains `mentions`.
template <class Call>
void expectFailure(Call call, Failure failure, const std::string& mentions)
{
    try {
        call();
        ADD_FAILURE() << "no ThermoError thrown";
    } catch (const ThermoError& error) {
        EXPECT_EQ(static_cast<int>(failure), static_cast<int>(error.failure())) << error.what();
        EXPECT_NE(std::string::npos, std::string(error.what()).find(mentions)) << error.what();
    }
}

}  // namespace thermo::testing
