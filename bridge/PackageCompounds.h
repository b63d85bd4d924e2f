// The compound list of a 1.1 package, read once: the six parallel lists of GetCompoundList, which
// the package checks a material's compounds against.
#pragma once
#include <windows.h>

#include <vector>

#include "CString.h"
#include "CStringArray.h"
#include "CapeOpen11_h.h"

namespace bridge {

struct PackageCompound {
    CString id, formula, name, casNumber;
    double boilingPoint = 0;     // K
    double molecularWeight = 0;  // g/mol
};

class PackageCompounds {
public:
    // Fails with the package's code, or E_INVALIDARG (noting why) for lists that do not fit.
    HRESULT load(ICapeThermoCompounds& package, CString& why);
    // By id, without letter case or trailing blanks; NULL when the package has no such compound.
    const PackageCompound* byId(const CString& id) const noexcept;
    const std::vector<PackageCompound>& all() const noexcept { return m_compounds; }

private:
    std::vector<PackageCompound> m_compounds;
};

}  // namespace bridge
