// One CAPE-OPEN material object, driven as a simulation host drives it: state in through
// SetIndependentVar and SetProp, CalcEquilibrium and CalcProp handed to the property package,
// results out through GetProp. Failures throw HostFailure (exit code CalculationFailed).
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "CapeOpen_h.h"
#include "ComPtr.h"

class MaterialStream {
public:
    explicit MaterialStream(ComPtr<ICapeThermoMaterialObject> material) noexcept
        : m_material(std::move(material))
    {
    }

    // "Temperature" [K], "Pressure" [Pa] or "PhaseFraction" (vapour, mol/mol).
    void setIndependentVar(const wchar_t* name, double value);
    // Overall mole fractions, in the broker's component order.
    void setOverallFractions(const std::vector<double>& fractions);
    // Overall molar enthalpy [J/mol], the PH flash's given value.
    void setOverallEnthalpy(double enthalpy);

    void calcEquilibrium(const wchar_t* flashType);
    void calcProp(const wchar_t* property, const std::vector<std::wstring>& phases,
                  const wchar_t* calcType);

    // GetProp for all components (EMPTY ids); nullopt when the material has no such value.
    std::optional<std::vector<double>> find(const wchar_t* property, const std::wstring& phase,
                                            const wchar_t* calcType, const wchar_t* basis);
    // The same for a single value that must be there.
    double value(const wchar_t* property, const std::wstring& phase, const wchar_t* calcType,
                 const wchar_t* basis);

    // The material object itself, to hand to the property package (no reference added).
    ICapeThermoMaterialObject* object() const noexcept { return m_material.get(); }

private:
    void setProp(const wchar_t* property, const wchar_t* phase, const wchar_t* calcType,
                 const std::vector<double>& values);

    ComPtr<ICapeThermoMaterialObject> m_material;
};
