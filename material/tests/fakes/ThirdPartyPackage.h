// A property package written the way packages by other authors behave with a material object,
// to try our material object as an integrator would. Unlike our own reference package it
// - writes results only for the phases present after a flash (fraction and phaseFraction of
//   each), and nothing for an absent phase;
// - writes per-component results (kvalue, fugacity, activity) with no calculation type;
// - passes NULL calculation types and bases wherever it can;
// - answers GetComponentConstant with a VT_ARRAY|VT_VARIANT mixing texts (CAS numbers,
//   formulae) and numbers;
// - reports failures only through ECapeUser/ECapeRoot on itself (no IErrorInfo, no
//   ISupportErrorInfo).
// Its thermodynamics is IdealMixture's; it flashes TP and PH.
// Registered in the test process under its ProgID, for a broker in stand-alone mode.
#pragma once
#include <windows.h>

namespace thirdparty {

inline constexpr char kProgId[] = "Test.ThirdPartyPackage";

// CAPE-OPEN codes it fails with.
inline constexpr HRESULT kCapeInvalidArgument = static_cast<HRESULT>(0x80040506);
inline constexpr HRESULT kCapeNoImplementation = static_cast<HRESULT>(0x80040509);
inline constexpr HRESULT kCapeComputation = static_cast<HRESULT>(0x8004050B);

// Registers the class object and its ProgID (once per process).
void registerPackage();

// When set, CalcEquilibrium fails with kCapeComputation after reading the material, before
// writing anything.
void failNextFlashes(bool fail);

}  // namespace thirdparty
