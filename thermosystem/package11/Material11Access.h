// The 1.1 package's side of a CAPE-OPEN 1.1 material: made at SetMaterial from the material's
// ICapeThermoMaterial and ICapeThermoCompounds (both required), with the material's compounds
// made into the package's model of them (PackageModel.h), matched by id ignoring case. Reads check that exactly the expected count of
// numbers comes back; writes send VT_ARRAY|VT_R8 arrays. A failing call on the material throws
// CapeError with the material's HRESULT and a message naming what was read or written and what
// the material said. Holds one reference to each of the material's two interfaces.
#pragma once
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "CapeOpen11_h.h"
#include "ComPtr.h"
#include "PackageModel.h"

class Material11Access {
public:
    // Throws CapeError (invalid argument) for NULL, a missing interface, no compounds or a
    // compound the package does not know.
    Material11Access(IDispatch* material, const thermo::PackageModel& model);

    // The model of the material's compounds, in its order.
    const thermo::MixtureModel& mixture() const noexcept { return *m_mixture; }

    // GetOverallTPFraction: temperature [K], pressure [Pa] and the overall mole fractions.
    void overallTPFraction(double& t, double& p, std::vector<double>& z) const;
    // GetTPFraction of a phase.
    void tpFraction(const char* phase, double& t, double& p, std::vector<double>& x) const;
    // GetOverallProp / GetSinglePhaseProp giving `count` numbers (basis nullptr: NULL BSTR).
    std::vector<double> overallProp(const char* property, const char* basis,
                                    std::size_t count) const;
    std::vector<double> singlePhaseProp(const char* property, const char* phase, const char* basis,
                                        std::size_t count) const;
    // GetPresentPhases: the labels (empty when the material lists none).
    std::vector<std::string> presentPhases() const;

    void setPresentPhases(const std::vector<std::string>& labels,
                          const std::vector<LONG>& statuses) const;
    void setOverallProp(const char* property, const char* basis,
                        const std::vector<double>& values) const;
    void setSinglePhaseProp(const std::string& property, const char* phase, const char* basis,
                            const std::vector<double>& values) const;
    void setTwoPhaseProp(const std::string& property, const std::vector<std::string>& phases,
                         const char* basis, const std::vector<double>& values) const;

private:
    // Throws when hr failed: "the material did not <what>: <its description>".
    void check(HRESULT hr, const std::string& what) const;

    ComPtr<ICapeThermoMaterial> m_material;
    ComPtr<ICapeThermoCompounds> m_compounds;
    std::unique_ptr<thermo::MixtureModel> m_mixture;
};
