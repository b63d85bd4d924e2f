// What every model's MixtureModel shares: the five flashes and the properties of a phase, each
// forwarded to the free function of the model's mixture type (Flash.h, EosFlash.h,
// PhaseProperties.h, CubicProperties.h: found by argument-dependent lookup where the model is
// instantiated). A model derives from it and adds its validity check and ln phi.
#pragma once
#include <utility>
#include <vector>

#include "PackageModel.h"

namespace thermo {

template <class Mixture>
class ForwardingMixtureModel : public MixtureModel {
public:
    explicit ForwardingMixtureModel(Mixture mixture) : m_mixture(std::move(mixture)) {}

    std::size_t size() const noexcept override { return m_mixture.size(); }

    // Each names the free functions first: the member of the same name would hide them.
    FlashResult flashTP(const std::vector<double>& z, double t, double p) const override
    {
        using thermo::flashTP;
        return flashTP(m_mixture, z, t, p);
    }
    FlashResult flashPVF(const std::vector<double>& z, double p, double vf) const override
    {
        using thermo::flashPVF;
        return flashPVF(m_mixture, z, p, vf);
    }
    FlashResult flashTVF(const std::vector<double>& z, double t, double vf) const override
    {
        using thermo::flashTVF;
        return flashTVF(m_mixture, z, t, vf);
    }
    FlashResult flashPH(const std::vector<double>& z, double p, double h) const override
    {
        using thermo::flashPH;
        return flashPH(m_mixture, z, p, h);
    }
    FlashResult flashPS(const std::vector<double>& z, double p, double s) const override
    {
        using thermo::flashPS;
        return flashPS(m_mixture, z, p, s);
    }

    std::vector<double> calculateProperty(const PropertyDefinition& property, PhaseLabel phase,
                                          CalculationType type, double t, double p,
                                          const std::vector<double>& x) const override
    {
        using thermo::calculateProperty;
        return calculateProperty(m_mixture, property, phase, type, t, p, x);
    }

protected:
    Mixture m_mixture;
};

}  // namespace thermo
