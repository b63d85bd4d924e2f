// How the thermodynamics reports a request it cannot answer. The COM layer turns each kind into
// the CAPE-OPEN error code that fits and passes the message on as the error description.
#pragma once
#include <stdexcept>
#include <string>

namespace thermo {

enum class Failure {
    InvalidInput,  // a value outside what the model accepts: T <= 0, fractions not summing to 1...
    Unsupported,   // a property, phase or flash type the package does not offer
    NoSolution,    // an equation that has no root in range, or a solver that did not converge
    NotFinite,     // a result that overflowed or is not a number
};

class ThermoError : public std::runtime_error {
public:
    ThermoError(Failure failure, const std::string& message)
        : std::runtime_error(message), m_failure(failure)
    {
    }
    Failure failure() const noexcept { return m_failure; }

private:
    Failure m_failure;
};

// A number as it appears in messages (9 significant digits).
std::string formatNumber(double value);

}  // namespace thermo
