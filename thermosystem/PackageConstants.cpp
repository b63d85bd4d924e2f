// Constants by name: universal ones, and constant properties of the material's components.
#include "IdealPropertyPackage.h"

#include <vector>

#include "AutomationValues.h"
#include "MaterialAccess.h"
#include "NameLookup.h"
#include "NamedConstants.h"

// The material is not consulted: universal constants do not depend on it, so it may be NULL.
HRESULT STDMETHODCALLTYPE CIdealPropertyPackage::GetUniversalConstant(IDispatch*, VARIANT props,
                                                                      VARIANT* propVals)
{
    return guarded([&]() -> HRESULT {
        requireOut(propVals, "the constants");
        std::vector<double> values;
        for (const thermo::UniversalConstant* constant :
             lookUpAll(stringListOf(props, "the constant names"), thermo::findUniversalConstant,
                       ECapeNoImplHR, "the universal constant"))
            values.push_back(constant->value);
        putDoubles(propVals, values);
        return S_OK;
    });
}

// One value per pair of constant and component, constant-major over the material's components.
HRESULT STDMETHODCALLTYPE CIdealPropertyPackage::GetComponentConstant(IDispatch* materialObject,
                                                                      VARIANT props,
                                                                      VARIANT* propVals)
{
    return guarded([&]() -> HRESULT {
        requireOut(propVals, "the constants");
        const auto constants =
            lookUpAll(stringListOf(props, "the constant names"), thermo::findComponentConstant,
                      ECapeNoImplHR, "the component constant");
        const thermo::IdealMixture mixture = MaterialAccess(materialObject).mixture();
        std::vector<double> values;
        for (const thermo::ComponentConstant* constant : constants)
            for (std::size_t i = 0; i < mixture.size(); ++i)
                values.push_back(constant->value(mixture.component(i)));
        putDoubles(propVals, values);
        return S_OK;
    });
}
