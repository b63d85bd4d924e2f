// A CAPE-OPEN 1.1 property package manager and package written from the published interfaces, the
// way other authors write them, to try the bridge as an integrator would. The package
// - labels its phases "Gas" (state "Vapor") and "Liquid", never "Vapor";
// - takes a material through SetMaterial, which asks it for ICapeThermoMaterial and
//   ICapeThermoCompounds and checks its compound list;
// - flashes from GetPresentPhases, then calls SetPresentPhases with the phases present and writes
//   fraction, phaseFraction, temperature and pressure of those phases only;
// - answers constants as typed VARIANTs, property-major;
// - describes failures only through ECapeUser/ECapeRoot on itself.
// Its thermodynamics is IdealMixture's; it flashes TP, PH, TVF and PVF, and calculates enthalpy and
// fugacity of a phase and the kvalue of the vapour-liquid pair.
#pragma once
#include <windows.h>
#include <oaidl.h>

#include <functional>

namespace package11 {

inline constexpr char kManagerProgId[] = "Test.PackageManager11";
// The same package registered as a class of its own, for a broker in stand-alone mode.
inline constexpr char kPackageProgId[] = "Test.Package11";
inline constexpr char kPackageName[] = "Ideal11";

inline constexpr HRESULT kCapeInvalidArgument = static_cast<HRESULT>(0x80040506);
inline constexpr HRESULT kCapeNoImpl = static_cast<HRESULT>(0x80040509);
inline constexpr HRESULT kCapeLimitedImpl = static_cast<HRESULT>(0x8004050A);
inline constexpr HRESULT kCapeSolvingError = static_cast<HRESULT>(0x80040510);
inline constexpr HRESULT kCapeBadInvOrder = static_cast<HRESULT>(0x80040511);
inline constexpr HRESULT kCapeThrmPropertyNotAvailable = static_cast<HRESULT>(0x8004051A);
// The same error as the .NET bindings number it; the package's property check answers it.
inline constexpr HRESULT kCapeThrmPropertyNotAvailableNet = static_cast<HRESULT>(0x80040520);

// Registers both classes and their ProgIDs (once per process).
void registerClasses();

// What happened to the packages of this process since reset().
struct Record {
    int created = 0;
    int alive = 0;
    int initialized = 0;
    int terminated = 0;
    int releasedUnterminated = 0;  // initialised packages released without Terminate
    int materialsSet = 0;
    int materialsUnset = 0;
    int presentPhaseCalls = 0;  // SetPresentPhases on the material
};
const Record& record();

// Behaviour for the next requests; reset() restores the defaults and clears the record.
struct Behaviour {
    bool failFlashes = false;             // CalcEquilibrium: ECapeSolvingError after reading
    bool listEmptyPhasesPresent = false;  // an absent phase is listed present, phaseFraction 0
    // A third phase, "Aqueous" of state "Liquid", listed first; it never forms.
    bool secondLiquid = false;
    // Called during each CalcEquilibrium and CalcSinglePhaseProp with the material given.
    std::function<void(IDispatch* material)> duringCalculation;
};
Behaviour& behaviour();
void reset();

}  // namespace package11
