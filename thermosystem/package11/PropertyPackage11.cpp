// The 1.1 package's identity and the material it works on. Its other interfaces live in the
// Package11*.cpp files named after what they do.
#include "PropertyPackage11.h"

#include <utility>

CPropertyPackage11::CPropertyPackage11(const PackageIdentity& identity,
                                       std::shared_ptr<const thermo::PackageModel> model)
    : Cape11Object({identity.name, identity.description}), m_identity(identity),
      m_model(std::move(model))
{
}

void CPropertyPackage11::onTerminate() noexcept
{
    m_material.reset();
}

const Material11Access& CPropertyPackage11::material() const
{
    if (!m_material)
        throw CapeError(ECapeBadInvOrderHR,
                        "no material is set: call SetMaterial before asking for a calculation");
    return *m_material;
}

// A material the package cannot work with is refused, and the one set before is let go too: a
// later calculation must not silently run on it. NULL is taken as UnsetMaterial: there is nothing
// to refuse, only a material to let go.
HRESULT STDMETHODCALLTYPE CPropertyPackage11::SetMaterial(IDispatch* material)
{
    return guarded<ICapeThermoMaterialContext>("ICapeThermoMaterialContext", "SetMaterial",
                                               [&]() -> HRESULT {
                                                   m_material.reset();
                                                   if (material)
                                                       m_material.emplace(material, *m_model);
                                                   return S_OK;
                                               });
}

HRESULT STDMETHODCALLTYPE CPropertyPackage11::UnsetMaterial()
{
    m_material.reset();
    return S_OK;
}
