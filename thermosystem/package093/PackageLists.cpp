// What the package offers: its phases, its properties and its components.
#include "PropertyPackage.h"

#include <string>
#include <vector>

#include "AutomationValues.h"
#include "ComponentLists.h"
#include "PhaseProperties.h"

// Offers Vapor and Liquid, in that order; Overall is not listed. The texts come from
// phaseLabelName, the same source as the labels CalcEquilibrium writes, so the two agree.
HRESULT STDMETHODCALLTYPE CPropertyPackage::GetPhaseList(VARIANT* phases)
{
    return guarded([&]() -> HRESULT {
        requireOut(phases, "the phase list");
        putStrings(phases, {thermo::phaseLabelName(thermo::PhaseLabel::Vapor),
                            thermo::phaseLabelName(thermo::PhaseLabel::Liquid)});
        return S_OK;
    });
}

HRESULT STDMETHODCALLTYPE CPropertyPackage::GetPropList(VARIANT* props)
{
    return guarded([&]() -> HRESULT {
        requireOut(props, "the property list");
        std::vector<std::string> names;
        // Lists the names in the model's own order, so a property added to the model shows up here
        // without a change.
        for (const thermo::PropertyDefinition& property : m_model->properties())
            names.push_back(property.name);
        putStrings(props, names);
        return S_OK;
    });
}

HRESULT STDMETHODCALLTYPE CPropertyPackage::GetComponentList(VARIANT* compIds,
                                                                  VARIANT* formulae, VARIANT* names,
                                                                  VARIANT* boilTemps,
                                                                  VARIANT* molWts, VARIANT* casNos)
{
    return guarded([&]() -> HRESULT {
        // There is no requireOut here, unlike in the other two lists: the six output pointers are
        // handed on exactly as the caller gave them, null or not.
        putComponentLists(m_model->compounds(), compIds, formulae, names, boilTemps, molWts, casNos);
        return S_OK;
    });
}
