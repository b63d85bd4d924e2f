// What the package offers: its phases, its properties and its components.
#include "IdealPropertyPackage.h"

#include <iterator>
#include <string>
#include <vector>

#include "AutomationValues.h"
#include "PhaseProperties.h"
#include "PureComponent.h"
#include "Variant.h"

HRESULT STDMETHODCALLTYPE CIdealPropertyPackage::GetPhaseList(VARIANT* phases)
{
    return guarded([&]() -> HRESULT {
        requireOut(phases, "the phase list");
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
        for (const thermo::PropertyDefinition& property : thermo::allProperties())
            names.push_back(property.name);
        putStrings(props, names);
        return S_OK;
    });
}

// Every component of the data, in its order; the six lists are parallel, the names being the
// common names that also serve as ids. The outputs are cleared only once all six arrays are
// built, so a failure leaves them as they came.
HRESULT STDMETHODCALLTYPE CIdealPropertyPackage::GetComponentList(VARIANT* compIds,
                                                                  VARIANT* formulae, VARIANT* names,
                                                                  VARIANT* boilTemps,
                                                                  VARIANT* molWts, VARIANT* casNos)
{
    return guarded([&]() -> HRESULT {
        VARIANT* const outputs[] = {compIds, formulae, names, boilTemps, molWts, casNos};
        for (VARIANT* out : outputs) requireOut(out, "one of the six component lists");

        std::vector<std::string> ids, formulas, cas;
        std::vector<double> boilingPoints, weights;
        for (const thermo::PureComponent& c : thermo::allComponents()) {
            ids.push_back(c.id);
            formulas.push_back(c.formula);
            cas.push_back(c.cas);
            boilingPoints.push_back(c.normalBoilingPoint);
            weights.push_back(c.molecularWeight);
        }
        Variant built[6];
        putStrings(built[0].get(), ids);
        putStrings(built[1].get(), formulas);
        putStrings(built[2].get(), ids);
        putDoubles(built[3].get(), boilingPoints);
        putDoubles(built[4].get(), weights);
        putStrings(built[5].get(), cas);
        for (std::size_t i = 0; i < std::size(outputs); ++i) {
            VariantClear(outputs[i]);
            built[i].detachTo(outputs[i]);
        }
        return S_OK;
    });
}
