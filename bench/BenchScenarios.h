// The objects the benchmark measures, set up as a host sets them up: both DLLs and type
// libraries registered, a broker, material objects, and the same work done directly as a floor.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "Bstr.h"
#include "CapeOpen_h.h"
#include "ComPtr.h"
#include "PhaseModel.h"
#include "PropValueMap.h"
#include "ThermoBroker_h.h"
#include "Variant.h"

class BenchSession {
public:
    BenchSession();
    bool ready() const { return m_error.empty(); }
    const std::string& error() const { return m_error; }
    // A new broker in the default property server's mode with these components.
    ComPtr<IThermoBroker> broker(const std::vector<std::string>& components);
    ComPtr<ICapeThermoMaterialObject> material(IThermoBroker* broker);

private:
    void fail(const std::string& what, HRESULT hr);
    std::string m_error;
};

// A material object over N components holding a liquid composition, and the calls on it.
class StreamOfN {
public:
    StreamOfN(BenchSession& session, int n);

    void getProp(bool allComponents);
    void setProp(bool allComponents);
    void invokeGetProp();
    void invokeSetProp();
    // One of GetProp, SetProp, SetIndependentVar, GetIndependentVar, by i.
    void mixedCall(int i);

    // The least a read must do: both texts to narrow, one hash lookup per component, the result
    // array made, filled and destroyed.
    void floorRead();
    // The same with every component id converted from its BSTR, as explicit ids must be.
    void floorReadWithIds();
    // The least a write must do: both texts to narrow, the values read from the caller's array,
    // one hash store per component.
    void floorWrite();

private:
    ComPtr<IThermoBroker> m_broker;
    ComPtr<ICapeThermoMaterialObject> m_material;
    Bstr m_property, m_phase;
    Variant m_ids, m_values, m_empty, m_layout, m_state;
    DISPID m_getPropId = 0, m_setPropId = 0;
    std::vector<std::string> m_idText;
    CPropValueMap m_floorTable;
};

// CalcEquilibrium("TP") of ten components through broker, material object and the reference
// package, and the package's flash routine called directly on the same state.
class TenComponentFlash {
public:
    explicit TenComponentFlash(BenchSession& session);
    void throughMaterial();
    void direct();

private:
    ComPtr<IThermoBroker> m_broker;
    ComPtr<ICapeThermoMaterialObject> m_material;
    Bstr m_flashType;
    thermo::IdealMixture m_mixture;
    std::vector<double> m_feed;
};
