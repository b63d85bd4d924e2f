// The objects the benchmark measures, set up as a host sets them up: both DLLs and type
// libraries registered, a broker, material objects, and the same work done directly as a floor.
#pragma once
#include <windows.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "Bstr.h"
#include "CallbackRecorder.h"
#include "CapeOpen11_h.h"
#include "CapeOpen_h.h"
#include "ComPtr.h"
#include "PhaseModel.h"
#include "PropertyFloor.h"
#include "ThermoBroker_h.h"
#include "Variant.h"

class BenchSession {
public:
    BenchSession();
    bool ready() const { return m_error.empty(); }
    const std::string& error() const { return m_error; }
    // A new broker with these components and the package of that name, in the default property
    // server's mode, or with the property server `server` (a ProgID) when one is given.
    ComPtr<IThermoBroker> broker(const std::vector<std::string>& components,
                                 const wchar_t* package = L"Ideal",
                                 const wchar_t* server = nullptr);
    ComPtr<ICapeThermoMaterialObject> material(IThermoBroker* broker);

private:
    void fail(const std::string& what, HRESULT hr);
    std::string m_error;
};

// A material object over N components holding a liquid composition, the calls on it, and the
// floors of those calls on the same arguments.
class StreamOfN {
public:
    StreamOfN(BenchSession& session, int n);

    HRESULT getProp(Ids ids);
    HRESULT setProp(Ids ids);
    void invokeGetProp();
    void invokeSetProp();
    // One of GetProp, SetProp, SetIndependentVar, GetIndependentVar, by i.
    void mixedCall(int i);

    void floorRead(Ids ids) { m_floor.read(ids); }
    void floorWrite(Ids ids) { m_floor.write(ids); }

private:
    PropertyFloor m_floor;
    ComPtr<IThermoBroker> m_broker;
    ComPtr<ICapeThermoMaterialObject> m_material;
    Variant m_layout, m_state;
    DISPID m_getPropId = 0, m_setPropId = 0;
};

// CalcEquilibrium("TP") of ten components through broker, material object and the reference
// package; the package's flash routine called directly on the same state; and the callback
// floor: that flash plus, for each call the package makes back into the material object during
// one CalcEquilibrium, the floor of that call at its size.
class TenComponentFlash {
public:
    explicit TenComponentFlash(BenchSession& session);
    void throughMaterial();
    void direct();
    void callbackFloor();
    // The package's calls back into the material object, one line each.
    std::string callbackList() const;

private:
    void recordCallbacks();

    ComPtr<IThermoBroker> m_broker;
    ComPtr<ICapeThermoMaterialObject> m_material;
    Bstr m_flashType;
    thermo::IdealMixture m_mixture;
    std::vector<double> m_feed;
    std::vector<Callback> m_callbacks;
    std::deque<ComponentListFloor> m_listFloors;
    std::deque<PropertyFloor> m_propertyFloors;
    std::vector<std::function<void()>> m_callbackFloors;
};

// CalcEquilibrium TP of ten components with our reference package's 1.1 side behind the broker,
// the bridge's two ways: our material object given to the package itself (a 1.1 unit
// operation's call and a 0.9.3 host's), and a host's own material, which the package is shown
// through the bridge's view.
class BridgedFlash {
public:
    explicit BridgedFlash(BenchSession& session);
    void direct11();
    void direct093();
    void throughView();

private:
    ComPtr<IThermoBroker> m_broker;
    ComPtr<ICapeThermoMaterialObject> m_material;
    ComPtr<ICapeThermoEquilibriumRoutine> m_routine;
    ComPtr<ICapeThermoMaterialObject> m_hostMaterial;
    ComPtr<ICapeThermoPropertyPackage> m_package;
    Variant m_temperature, m_pressure;
    Bstr m_flashType, m_solution;
};
