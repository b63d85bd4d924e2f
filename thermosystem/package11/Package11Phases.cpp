// ICapeThermoPhases: the package's two phases.
#include <iterator>
#include <string>
#include <vector>

#include "AutomationValues.h"
#include "PropertyPackage11.h"
#include "PackagePhases11.h"
#include "TextCompare.h"
#include "Variant.h"

// Answers a host's questions about the phases from the static table kPackagePhases, without a
// material. The count, the attributes of one phase and the three parallel lists come from that
// table, so they agree with each other and with the phases CalcEquilibrium reports.
HRESULT STDMETHODCALLTYPE CPropertyPackage11::GetNumPhases(long* num)
{
    return guarded<ICapeThermoPhases>("ICapeThermoPhases", "GetNumPhases", [&]() -> HRESULT {
        requireOut(num, "the number of phases");
        *num = static_cast<long>(std::size(kPackagePhases));
        return S_OK;
    });
}

// The state of aggregation as a text; the attributes the package keeps nothing for (key and
// excluded compound, descriptions, type of solid) are empty.
HRESULT STDMETHODCALLTYPE CPropertyPackage11::GetPhaseInfo(BSTR phaseLabel,
                                                                BSTR phaseAttribute, VARIANT* value)
{
    return guarded<ICapeThermoPhases>("ICapeThermoPhases", "GetPhaseInfo", [&]() -> HRESULT {
        requireOut(value, "the phase attribute");
        VariantInit(value);
        // The label is resolved before the attribute is looked at, so an unknown label is not
        // answered with an empty value.
        const PackagePhase& phase = packagePhase(utf8Of(phaseLabel), packageText());
        if (thermo::equalsIgnoringCase(utf8Of(phaseAttribute), "StateOfAggregation")) {
            // The text is made before vt is set: if making it throws, the VARIANT is still
            // VT_EMPTY and holds no bad pointer. detach passes ownership of the BSTR to the
            // caller.
            value->bstrVal = bstrOf(phase.stateOfAggregation).detach();
            value->vt = VT_BSTR;
        }
        return S_OK;
    });
}

// Outputs are replaced only once all three lists are built.
HRESULT STDMETHODCALLTYPE CPropertyPackage11::GetPhaseList(VARIANT* phaseLabels,
                                                                VARIANT* stateOfAggregation,
                                                                VARIANT* keyCompoundId)
{
    return guarded<ICapeThermoPhases>("ICapeThermoPhases", "GetPhaseList", [&]() -> HRESULT {
        VARIANT* const outputs[] = {phaseLabels, stateOfAggregation, keyCompoundId};
        for (VARIANT* out : outputs) requireOut(out, "one of the three phase lists");
        std::vector<std::string> labels, states, keys;
        for (const PackagePhase& phase : kPackagePhases) {
            labels.push_back(phase.label);
            states.push_back(phase.stateOfAggregation);
            // One empty text per phase keeps the three lists equally long, so that index i means
            // the same phase in each.
            keys.emplace_back();
        }
        Variant built[3];
        putStrings(built[0].get(), labels);
        putStrings(built[1].get(), states);
        putStrings(built[2].get(), keys);
        for (std::size_t i = 0; i < std::size(outputs); ++i) {
            // Frees the caller's old value first, since detachTo then puts the new one in its
            // place.
            VariantClear(outputs[i]);
            built[i].detachTo(outputs[i]);
        }
        return S_OK;
    });
}
