/*
 * Decides the flash by which two of the four optional values are present, then checks the ranges
 * of those given. The values are counted as well as paired, so a third one is refused even when
 * the other two form a valid pair.
 */
#include "FlashChoice.h"

#include "HostFailure.h"

FlashConditions flashConditionsFrom(const std::optional<double>& temperature,
                                    const std::optional<double>& pressure,
                                    const std::optional<double>& vaporFraction,
                                    const std::optional<double>& enthalpy)
{
    const int given = temperature.has_value() + pressure.has_value() + vaporFraction.has_value() +
                      enthalpy.has_value();
    // Absent values are stored as 0, so kind alone tells which fields count.
    FlashConditions conditions{FlashKind::TP, temperature.value_or(0), pressure.value_or(0),
                               vaporFraction.value_or(0), enthalpy.value_or(0)};
    if (given == 2 && temperature && pressure)
        conditions.kind = FlashKind::TP;
    else if (given == 2 && pressure && vaporFraction)
        conditions.kind = FlashKind::PVF;
    else if (given == 2 && temperature && vaporFraction)
        conditions.kind = FlashKind::TVF;
    else if (given == 2 && pressure && enthalpy)
        conditions.kind = FlashKind::PH;
    else
        throw usageError(
            L"Give exactly two of the flash variables, as one of the pairs\n"
            L"  -T and -P, -P and --vapor-fraction, -T and --vapor-fraction, -P and -H.");
    // Tested after the pairing, so a wrong combination is reported before a wrong range. Enthalpy
    // has no limit here, as it may be negative.
    if (temperature && *temperature <= 0) throw usageError(L"--temperature must be above 0 K.");
    if (pressure && *pressure <= 0) throw usageError(L"--pressure must be above 0 Pa.");
    if (vaporFraction && (*vaporFraction < 0 || *vaporFraction > 1))
        throw usageError(L"--vapor-fraction must lie between 0 and 1.");
    return conditions;
}
