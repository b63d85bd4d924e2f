// The cubic Hermite curve between two points of a traced curve in n dimensions, from their
// positions and unit tangents (direction of travel), in the chord-length parameter u in [0, 1].
// Reads values between traced points to the order of the step to the fourth power.
#pragma once
#include <cstddef>
#include <vector>

namespace thermo {

struct HermiteSegment {
    const std::vector<double>& start;
    const std::vector<double>& startTangent;
    const std::vector<double>& end;
    const std::vector<double>& endTangent;

    double value(std::size_t component, double u) const;
    // The largest value of a component on the segment and where it lies.
    struct Extremum {
        double u, value;
    };
    Extremum maximum(std::size_t component) const;
    // Where a component changing sign between the ends passes through zero.
    double zeroOf(std::size_t component) const;
};

}  // namespace thermo
