// The 1.1 package's identity and the material it works on. Its other interfaces live in the
// Package11*.cpp files named after what they do.
#include "IdealPropertyPackage11.h"

#include "IdealPropertyPackage.h"
#include "ProductFacts.h"

CIdealPropertyPackage11::CIdealPropertyPackage11()
    : Cape11Object(
          {kIdealPackageName, "Ideal vapour and liquid (Raoult's law) with DIPPR vapour pressures"})
{
}

const char* CIdealPropertyPackage11::errorSource() noexcept
{
    return product::kPackage11Source;
}

void CIdealPropertyPackage11::onTerminate() noexcept
{
    m_material.reset();
}

const Material11Access& CIdealPropertyPackage11::material() const
{
    if (!m_material)
        throw CapeError(ECapeBadInvOrderHR,
                        "no material is set: call SetMaterial before asking for a calculation");
    return *m_material;
}

// A material the package cannot work with is refused, and the one set before is let go too: a
// later calculation must not silently run on it. NULL is taken as UnsetMaterial: there is nothing
// to refuse, only a material to let go.
HRESULT STDMETHODCALLTYPE CIdealPropertyPackage11::SetMaterial(IDispatch* material)
{
    return guarded<ICapeThermoMaterialContext>("ICapeThermoMaterialContext", "SetMaterial",
                                               [&]() -> HRESULT {
                                                   m_material.reset();
                                                   if (material) m_material.emplace(material);
                                                   return S_OK;
                                               });
}

HRESULT STDMETHODCALLTYPE CIdealPropertyPackage11::UnsetMaterial()
{
    m_material.reset();
    return S_OK;
}
