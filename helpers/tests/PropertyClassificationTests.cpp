// PropertyHasVectorValue over every name it knows, in any letter case, with any flag pointers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "HelperFns.h"

namespace {

// One expected answer: vector is the return value, the other two are what the flag pointers
// receive.
struct Classification {
    bool vector;
    bool mixture;
    bool basisDependent;
};

std::string upper(std::string s)
{
    // The parameter is unsigned char because toupper is undefined for negative values other than
    // EOF, which a plain char can hold. The same goes for tolower below.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

std::string lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Classifies with the flag pointers given or not, each flag primed with the opposite of what is
// expected so that a missing write shows.
void expectClassification(const std::string& property, const std::string& calcType,
                          const Classification& expected)
{
    // Runs all four combinations of given and NULL pointers. Leaving one out must change neither
    // the return value nor the flag that is still given.
    for (const bool giveMixture : {true, false}) {
        for (const bool giveBasis : {true, false}) {
            // The quotes keep an empty name and the trailing space of "pure " visible in a failure
            // message.
            SCOPED_TRACE("\"" + property + "\" with \"" + calcType + "\"" +
                         (giveMixture ? ", mixture flag" : "") + (giveBasis ? ", basis flag" : ""));
            bool mixture = !expected.mixture;
            bool basisDependent = !expected.basisDependent;
            EXPECT_EQ(expected.vector,
                      CHelperFns::PropertyHasVectorValue(property.c_str(), calcType.c_str(),
                                                         giveMixture ? &mixture : nullptr,
                                                         giveBasis ? &basisDependent : nullptr));
            if (giveMixture) {
                EXPECT_EQ(expected.mixture, mixture);
            }
            if (giveBasis) {
                EXPECT_EQ(expected.basisDependent, basisDependent);
            }
        }
    }
}

}  // namespace

TEST(PropertyClassificationTest, EveryGroupInEveryCaseAndCalculationType)
{
    // The calculation type is compared in any letter case but as a whole: "PURE" is pure, "pures"
    // is not.
    const std::vector<std::string> pureTypes = {"pure", "PURE", "Pure"};
    // Anything but "pure" is a mixture calculation, near misses included.
    const std::vector<std::string> mixtureTypes = {"Mixture", "mixture", "", "pures", "pure "};
    // The two columns show what the calculation type changes. For coefficients it is only the
    // mixture flag, for basis-free values only whether the result is a vector, and for the first
    // and last groups nothing. The last group also holds near misses such as "fractions" and
    // "fugacityCoefficient.D", which must not be taken for the names they resemble.
    const struct {
        const char* group;
        std::vector<std::string> names;
        Classification pure;
        Classification mixture;
    } groups[] = {
        {"composition", {"fraction", "flow"}, {true, false, true}, {true, false, true}},
        {"per-component coefficients",
         {"fugacityCoefficient", "fugacityCoefficient.Dtemperature", "diffusionCoefficient",
          "activityCoefficient"},
         {true, false, false},
         {true, true, false}},
        {"basis-free values",
         {"viscosity", "thermalConductivity", "surfaceTension", "vaporPressure",
          "normalBoilingPoint", "casno"},
         {true, false, false},
         {false, false, false}},
        {"any other property",
         {"enthalpy", "density", "fractions", "fugacityCoefficient.D", "logFugacityCoefficient",
          ""},
         {true, false, true},
         {false, false, true}},
    };
    for (const auto& group : groups) {
        SCOPED_TRACE(group.group);
        for (const std::string& name : group.names) {
            // Each name is tried in three spellings with eight calculation types and four pointer
            // combinations, which makes 96 calls per name.
            for (const std::string& spelling : {name, upper(name), lower(name)}) {
                for (const std::string& calcType : pureTypes)
                    expectClassification(spelling, calcType, group.pure);
                for (const std::string& calcType : mixtureTypes)
                    expectClassification(spelling, calcType, group.mixture);
            }
        }
    }
}
