// The phases of a 1.1 package and the 0.9.3 phase ids they stand for. A 1.1 package names its
// phases as it likes ("Gas", "Liq1", ...); what a phase is comes only from its state of
// aggregation. The first vapour is "Vapor", liquids are "Liquid", "Liquid2", ... in the package's
// order, solids "Solid", "Solid2", ...; a phase of unknown state keeps its own label.
#pragma once
#include <windows.h>

#include <memory>
#include <vector>

#include "CString.h"
#include "CStringArray.h"
#include "CapeOpen11_h.h"

namespace bridge {

enum class Aggregation { Vapor, Liquid, Solid, Unknown };

struct PackagePhase {
    CString label;  // the package's
    Aggregation state = Aggregation::Unknown;
    CString stateText;  // as the package gave it
    CString keyCompound;
    CString phaseId;  // ours
};

class PackagePhases {
public:
    // Reads the package's GetPhaseList. Fails with the package's code, or E_INVALIDARG (noting
    // why in `why`) for lists that are not three parallel text lists.
    HRESULT load(ICapeThermoPhases& package, CString& why);
    // The phases of a 0.9.3 list: each id is its own label, with the state of aggregation of the
    // store's phase it names ("Unknown" for others).
    void loadPhaseIds(const CStringArray& phaseIds);

    const std::vector<PackagePhase>& all() const noexcept { return *m_phases; }
    // By the package's label, without letter case; NULL when the package has no such phase.
    const PackagePhase* byLabel(const CString& label) const noexcept;
    // By a 0.9.3 phase id: ours, or an alias of the material's ("V", "L", "L2").
    const PackagePhase* byPhaseId(const CString& phaseId) const noexcept;
    // The first phase of that state; NULL when there is none.
    const PackagePhase* first(Aggregation state) const noexcept;
    // The package's labels, in its order.
    CStringArray labels() const;

    // GetPhaseList's three lists, written into the caller's cleared outputs.
    HRESULT listInto(VARIANT* labels, VARIANT* states, VARIANT* keyCompounds) const;
    // GetPhaseInfo's answer for one phase; attributes not kept are left empty, as packages answer.
    static HRESULT attributeInto(const PackagePhase& phase, const CString& attribute,
                                 VARIANT* value);

private:
    static const PackagePhase* byLabelIn(const std::vector<PackagePhase>& phases,
                                         const CString& label) noexcept;

    // One list for none, made once.
    static const std::shared_ptr<const std::vector<PackagePhase>>& noPhases();

    // Shared by copies: the material's 1.1 face copies a holding package's phases at every call.
    std::shared_ptr<const std::vector<PackagePhase>> m_phases = noPhases();
};

}  // namespace bridge
