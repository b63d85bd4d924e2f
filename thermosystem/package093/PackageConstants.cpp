// Constants by name: universal ones, and constant properties of the material's components.
#include "PropertyPackage.h"

#include <string>
#include <string_view>
#include <vector>

#include "AutomationValues.h"
#include "MaterialAccess.h"
#include "NameLookup.h"
#include "NamedConstants.h"

// The material is not consulted: universal constants do not depend on it, so it may be NULL.
HRESULT STDMETHODCALLTYPE CPropertyPackage::GetUniversalConstant(IDispatch*, VARIANT props,
                                                                      VARIANT* propVals)
{
    return guarded([&]() -> HRESULT {
        requireOut(propVals, "the constants");
        std::vector<double> values;
        for (const thermo::UniversalConstant* constant :
             lookUpAll(stringListOf(props, "the constant names"), thermo::findUniversalConstant,
                       ECapeNoImplHR, "the universal constant", packageText()))
            values.push_back(constant->value);
        putDoubles(propVals, values);
        return S_OK;
    });
}

// One value per pair of constant and component, constant-major over the material's components.
HRESULT STDMETHODCALLTYPE CPropertyPackage::GetComponentConstant(IDispatch* materialObject,
                                                                      VARIANT props,
                                                                      VARIANT* propVals)
{
    return guarded([&]() -> HRESULT {
        requireOut(propVals, "the constants");
        const auto constants = lookUpAll(
            stringListOf(props, "the constant names"),
            [&](std::string_view name) { return m_model->findConstant(name); }, ECapeNoImplHR,
            "the component constant", packageText());
        const MaterialAccess material(materialObject);
        const std::vector<std::string> ids = material.componentIds();
        m_model->mixture(ids);  // refuses a compound the package does not offer
        std::vector<double> values;
        for (const auto& constant : constants)
            for (const std::string& id : ids)
                values.push_back(m_model->constant(*constant, *m_model->findCompound(id)));
        putDoubles(propVals, values);
        return S_OK;
    });
}
