// What an installation consists of, declared once for the installer and its tests.
#pragma once
#include <windows.h>

#include <string>

#include "ProductFacts.h"

namespace setup {

enum class PayloadKind {
    ComServer,    // copied, then registered through its DllRegisterServer
    TypeLibrary,  // copied, then registered with LoadTypeLibEx(REGKIND_REGISTER)
    Program,      // copied
    Notice,       // copied: what users must receive with the data the DLLs hold
};

struct PayloadFile {
    const wchar_t* name;
    PayloadKind kind;
};

// In registration order: the servers first, so their classes exist when the libraries name them.
inline constexpr PayloadFile kPayload[] = {
    {L"ThermoBroker.dll", PayloadKind::ComServer},
    {L"ReferenceThermoSystem.dll", PayloadKind::ComServer},
    {product::kBrokerTypeLibraryW, PayloadKind::TypeLibrary},
    {product::kCapeOpenTypeLibraryW, PayloadKind::TypeLibrary},
    {product::kCapeOpen11TypeLibraryW, PayloadKind::TypeLibrary},
    {L"thermo-cli.exe", PayloadKind::Program},
    // The installer itself, so that the installation can be uninstalled from where it is.
    {L"thermo-setup.exe", PayloadKind::Program},
    // The licences of the thermodynamic data compiled into ReferenceThermoSystem.dll, with the
    // data in their source form, as those licences ask (thermosystem/data/licenses/NOTICE.md).
    {L"licenses\\NOTICE.md", PayloadKind::Notice},
    {L"licenses\\Apache-2.0.txt", PayloadKind::Notice},
    {L"licenses\\Artistic-2.0.txt", PayloadKind::Notice},
    {L"licenses\\eos_components.csv", PayloadKind::Notice},
    {L"licenses\\kij_pr.csv", PayloadKind::Notice},
    {L"licenses\\kij_srk.csv", PayloadKind::Notice},
};
// The payload's subdirectory of notices.
inline constexpr wchar_t kNoticesDir[] = L"licenses";

// The 64-bit installer also installs the 32-bit build, for 32-bit hosts: the same payload files
// in this subdirectory of its own directory and of the installation, registered in the 32-bit
// registry view. Both builds read the same installation directory, so they share the packages.
inline constexpr wchar_t kX86Dir[] = L"x86";

// The material object's fallback loads this library by its bare name; system32 is on the
// search path of every host process, so a copy goes there too.
inline constexpr const wchar_t* kSearchPathTypeLibrary = product::kCapeOpenTypeLibraryW;

// Where registrations written through HKEY_CLASSES_ROOT are kept machine-wide (below HKLM).
inline constexpr wchar_t kClassesKey[] = L"Software\\Classes";

inline constexpr wchar_t kDataDir[] = L"Data";
inline constexpr wchar_t kManifestName[] = L"install-manifest.txt";

// The package a broker loads when asked for a material object straight away.
inline constexpr wchar_t kDefaultPackage[] = L"Default";
inline constexpr wchar_t kDefaultPropertyPackage[] = L"Ideal";
inline constexpr wchar_t kDefaultDescription[] = L"Benzene and toluene, ideal (Raoult's law)";

// The broker keeps its installation directory in a 256-byte ANSI buffer and appends package
// paths to it, so the directory must stay well below that.
inline constexpr size_t kMaxInstallDirLength = 180;

}  // namespace setup
