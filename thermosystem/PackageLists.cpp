// What the package offers: its phases, its properties and its components.
#include "IdealPropertyPackage.h"

#include <string>
#include <vector>

#include "AutomationValues.h"
#include "ComponentLists.h"
#include "PhaseProperties.h"

HRESULT STDMETHODCALLTYPE CIdealPropertyPackage::GetPhaseList(VARIANT* phases)
{
    return guarded([&]() -> HRESULT {
        // putStrings writes through its pointer untested, so a null is turned into an E_POINTER
        // failure here first.
        requireOut(phases, "the phase list");
        // Vapor lands at index 0 and liquid at index 1. The old content is overwritten unfreed, so
        // the caller's VARIANT must own nothing.
        putStrings(phases, {thermo::phaseLabelName(thermo::PhaseLabel::Vapor),
                            thermo::phaseLabelName(thermo::PhaseLabel::Liquid)});
        return S_OK;
    });
}

HRESULT STDMETHODCALLTYPE CIdealPropertyPackage::GetPropList(VARIANT* props)
{
    return guarded([&]() -> HRESULT {
        requireOut(props, "the property list");
        std::vector<std::string> names;
        // Names come out in the order of allProperties(), one for each definition.
        for (const thermo::PropertyDefinition& property : thermo::allProperties())
            names.push_back(property.name);
        putStrings(props, names);
        return S_OK;
    });
}

HRESULT STDMETHODCALLTYPE CIdealPropertyPackage::GetComponentList(VARIANT* compIds,
                                                                  VARIANT* formulae, VARIANT* names,
                                                                  VARIANT* boilTemps,
                                                                  VARIANT* molWts, VARIANT* casNos)
{
    return guarded([&]() -> HRESULT {
        // The six outputs are passed on as received; unlike in the two methods above, no null test
        // comes before the call.
        putComponentLists(compIds, formulae, names, boilTemps, molWts, casNos);
        return S_OK;
    });
}
