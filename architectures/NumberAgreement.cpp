/*
 * Writes doubles as text with their exact bits, reads such text back and measures how far two sets
 * of values lie apart. print and parse share one layout of name, bits and decimal, so they have to
 * change together. compare takes two parsed maps and sorts each name into identical, one unit
 * apart or a fault, and summary puts the counts into words.
 */
#include "NumberAgreement.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <sstream>

namespace numbers {

void print(const std::string& name, double value)
{
    std::uint64_t bits = 0;
    // Copies the bit pattern without converting the value, so 1.0 prints as 3ff0000000000000.
    std::memcpy(&bits, &value, sizeof bits);
    std::printf("%s %016llx %.17g\n", name.c_str(), static_cast<unsigned long long>(bits), value);
}

std::map<std::string, std::uint64_t> parse(const std::string& output)
{
    std::map<std::string, std::uint64_t> values;
    std::istringstream lines(output);
    std::string name, bits, decimal;
    // Reads by white space, so a name must not contain blanks. Reading stops at the first
    // incomplete group of three, and a repeated name keeps its last value.
    while (lines >> name >> bits >> decimal)
        values[name] = std::strtoull(bits.c_str(), nullptr, 16);
    return values;
}

namespace {

// Doubles as integers in the order of their values, so that the distance in units in the last
// place is a subtraction.
std::int64_t ordered(std::uint64_t bits)
{
    const auto value = static_cast<std::int64_t>(bits);
    // Negative doubles have the top bit set, and their bits count upwards as the value falls, so
    // they are mirrored below zero. The bits of -0.0 equal the minimum and give 0, the same as
    // +0.0; the next double below gives -1.
    return value < 0 ? std::numeric_limits<std::int64_t>::min() - value : value;
}

std::string hex(std::uint64_t bits)
{
    std::ostringstream text;
    text << std::hex << bits;
    return text.str();
}

}  // namespace

std::uint64_t ulpDistance(std::uint64_t a, std::uint64_t b)
{
    const std::int64_t x = ordered(a), y = ordered(b);
    // Subtracts as unsigned because the signed difference of two values of opposite sign can
    // overflow. Larger minus smaller is exact: 1 and -1 give 2.
    return x > y ? static_cast<std::uint64_t>(x) - static_cast<std::uint64_t>(y)
                 : static_cast<std::uint64_t>(y) - static_cast<std::uint64_t>(x);
}

Agreement compare(const std::map<std::string, std::uint64_t>& ours,
                  const std::map<std::string, std::uint64_t>& theirs)
{
    Agreement agreement;
    for (const auto& [name, bits] : ours) {
        const auto other = theirs.find(name);
        if (other == theirs.end()) {
            agreement.faults.push_back(name + ": missing from the second build");
            continue;
        }
        const std::uint64_t distance = ulpDistance(bits, other->second);
        if (distance == 0)
            ++agreement.identical;
        else if (distance == 1)
            ++agreement.oneUlp;
        else
            agreement.faults.push_back(name + ": " + hex(bits) + " against " + hex(other->second) +
                                       ", " + std::to_string(distance) + " ulp apart");
    }
    // The first loop walks only our names, so those found solely in the other map need this second
    // pass.
    for (const auto& entry : theirs)
        if (ours.find(entry.first) == ours.end())
            agreement.faults.push_back(entry.first + ": missing from the first build");
    return agreement;
}

std::string Agreement::summary(const std::string& a, const std::string& b) const
{
    // Faults are not part of the total, so the sentence describes the whole comparison only when
    // faults is empty.
    const std::size_t total = identical + oneUlp;
    if (oneUlp == 0)
        return b + " and " + a + " agree bit for bit in all " + std::to_string(total) + " values";
    return b + " and " + a + " agree within 1 ulp: " + std::to_string(oneUlp) + " of " +
           std::to_string(total) + " values differ in the last bit";
}

}  // namespace numbers
