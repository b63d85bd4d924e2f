// Runs the malformed-input battery: each method is called on new subjects once with good
// arguments, then once for every bad argument of each parameter's kind. Each call must come back
// (CallWatch names the case of a crash or a hang), answer as expected with good arguments, leave
// its outputs unwritten and what the subjects store unchanged on failure, its outputs well formed
// on success, what its inputs refer to unchanged, and once the subjects are released no reference
// to the values' object, no module lock in either DLL and, when counted, no BSTR or SAFEARRAY.
#pragma once
#include <vector>

#include "BadValues.h"
#include "BatteryCall.h"

struct BadArguments {
    std::vector<badvalues::BadText> texts;
    std::vector<badvalues::BadValue> values;
    // Objects that are not a material for an [in] IDispatch*, and NULL for every output pointer.
    bool objectsAndPointers = false;
};

class BatteryRunner {
public:
    // countAllocations: the allocation spy is installed, and every case must leave its count as
    // it found it.
    BatteryRunner(BadArguments bad, bool countAllocations);

    // Every case of every method; returns how many calls were made.
    size_t run(const std::vector<Method>& methods);

private:
    struct Replacement;
    std::vector<Replacement> replacementsFor(Kind kind) const;
    bool runCase(const Method& m, const std::string& what, const Replacement* bad, size_t index);

    BadArguments m_bad;
    bool m_countAllocations;
    LONG m_heldReferences;
};
