// Whether two builds computed the same numbers. Each build's numbers program prints one line per
// value, "name bits decimal" (bits: the double's 64 bits in hex); two such outputs are compared
// value by value, bit for bit, a difference of one unit in the last place tolerated.
#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace numbers {

// Prints one value's line to standard output.
void print(const std::string& name, double value);

// Name -> bits of the double, from a numbers program's output.
std::map<std::string, std::uint64_t> parse(const std::string& output);

// The distance of two doubles, given as bits, in units in the last place.
std::uint64_t ulpDistance(std::uint64_t a, std::uint64_t b);

struct Agreement {
    std::size_t identical = 0;        // values with the same bits
    std::size_t oneUlp = 0;           // values one unit in the last place apart
    std::vector<std::string> faults;  // a value missing from either side, or further apart

    bool agrees() const { return faults.empty(); }
    // "<b> and <a> agree bit for bit in all N values" or "... within 1 ulp: k of N values differ
    // in the last bit"; the names are the two builds'.
    std::string summary(const std::string& a, const std::string& b) const;
};

Agreement compare(const std::map<std::string, std::uint64_t>& ours,
                  const std::map<std::string, std::uint64_t>& theirs);

}  // namespace numbers
