// The package's identity and model. Its ICapeThermoPropertyPackage methods live in the
// Package*.cpp files named after what they do.
#include "PropertyPackage.h"

#include <utility>

#include "MaterialAccess.h"

CPropertyPackage::CPropertyPackage(const PackageIdentity& identity,
                                   std::shared_ptr<const thermo::PackageModel> model)
    : CapeObject({identity.name, identity.description}), m_identity(identity),
      m_model(std::move(model))
{
}

std::unique_ptr<thermo::MixtureModel> CPropertyPackage::mixtureOf(
    const MaterialAccess& material) const
{
    return m_model->mixture(material.componentIds());
}
