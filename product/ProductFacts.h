// The product's fixed names, declared once for both DLLs, the installer, the command line, the
// benchmark and the tests. Each text is a macro so that longer literals can embed it; the
// constants give its narrow and wide forms, both made from that one literal.
#pragma once

#define PRODUCT_BROKER_PROGID "Orvex.Quorvix.11.1"
#define PRODUCT_BROKER_INDEPENDENT_PROGID "Orvex.Quorvix"
#define PRODUCT_THERMO_SYSTEM_PROGID "Orvex.ReferenceThermoSystem.1"
#define PRODUCT_THERMO_SYSTEM_INDEPENDENT_PROGID "Orvex.ReferenceThermoSystem"
#define PRODUCT_PACKAGE_PROGID "Orvex.IdealPropertyPackage.1"
#define PRODUCT_PACKAGE_INDEPENDENT_PROGID "Orvex.IdealPropertyPackage"
#define PRODUCT_PACKAGE_MANAGER_PROGID "Orvex.PropertyPackageManager.1"
#define PRODUCT_PACKAGE_MANAGER_INDEPENDENT_PROGID "Orvex.PropertyPackageManager"
// The error source of the 1.1 packages the manager makes (they are not registered).
#define PRODUCT_PACKAGE_11_SOURCE "Orvex.PropertyPackageManager.Ideal"

// The names hosts choose the property packages by, and the cubic packages' stand-alone ProgIDs
// and 1.1 error sources.
#define PRODUCT_IDEAL_PACKAGE "Ideal"
#define PRODUCT_PENG_ROBINSON_PACKAGE "PengRobinson"
#define PRODUCT_PENG_ROBINSON_1978_PACKAGE "PengRobinson1978"
#define PRODUCT_SRK_PACKAGE "SRK"
#define PRODUCT_PENG_ROBINSON_PACKAGE_PROGID "Orvex.PengRobinsonPropertyPackage.1"
#define PRODUCT_PENG_ROBINSON_PACKAGE_INDEPENDENT_PROGID "Orvex.PengRobinsonPropertyPackage"
#define PRODUCT_PENG_ROBINSON_1978_PACKAGE_PROGID "Orvex.PengRobinson1978PropertyPackage.1"
#define PRODUCT_PENG_ROBINSON_1978_PACKAGE_INDEPENDENT_PROGID "Orvex.PengRobinson1978PropertyPackage"
#define PRODUCT_SRK_PACKAGE_PROGID "Orvex.SRKPropertyPackage.1"
#define PRODUCT_SRK_PACKAGE_INDEPENDENT_PROGID "Orvex.SRKPropertyPackage"
#define PRODUCT_PENG_ROBINSON_PACKAGE_11_SOURCE                                                    \
    PRODUCT_PACKAGE_MANAGER_INDEPENDENT_PROGID "." PRODUCT_PENG_ROBINSON_PACKAGE
#define PRODUCT_PENG_ROBINSON_1978_PACKAGE_11_SOURCE                                               \
    PRODUCT_PACKAGE_MANAGER_INDEPENDENT_PROGID "." PRODUCT_PENG_ROBINSON_1978_PACKAGE
#define PRODUCT_SRK_PACKAGE_11_SOURCE PRODUCT_PACKAGE_MANAGER_INDEPENDENT_PROGID "." PRODUCT_SRK_PACKAGE

// HKLM key whose default value is the installation directory.
#define PRODUCT_INSTALL_DIR_KEY "SOFTWARE\\Kelvarin\\CapeOpen\\11.1\\Settings\\InstDir"
// Saved packages: <installation directory>\<PRODUCT_PACKAGES_DIR>\<name><PRODUCT_PACKAGE_EXTENSION>.
#define PRODUCT_PACKAGES_DIR "CapeOpen Property Packages"
#define PRODUCT_PACKAGE_EXTENSION ".mm"
// The user's databank files (eos_components.csv, kij_pr.csv, kij_srk.csv), read by the cubic
// packages when one is made: <installation directory>\<PRODUCT_DATABANK_DIR>.
#define PRODUCT_DATABANK_DIR "databank"

// The type-library files: the CAPE-OPEN one under the name hosts and the material object look
// for, the CAPE-OPEN 1.1 one, and the broker's own.
#define PRODUCT_CAPE_OPEN_TYPE_LIBRARY "CAPE-OPENv0-9-3.tlb"
#define PRODUCT_CAPE_OPEN_11_TYPE_LIBRARY "CAPE-OPENv1-1-0.tlb"
#define PRODUCT_BROKER_TYPE_LIBRARY "ThermoBroker.tlb"

// Property-server names that choose stand-alone packages instead of a thermo system (matched
// ignoring case); the command line passes the first.
#define PRODUCT_STAND_ALONE_SERVER "StandAlone.PropertyPackages"
#define PRODUCT_STAND_ALONE_SERVER_OTHER "StandAlone Property Packages"

// Declares name (char) and name##W (wchar_t) from one narrow literal.
#define PRODUCT_TEXT(name, text)                                                                   \
    inline constexpr char name[] = text;                                                           \
    inline constexpr wchar_t name##W[] = L"" text;

namespace product {

PRODUCT_TEXT(kBrokerProgId, PRODUCT_BROKER_PROGID)
PRODUCT_TEXT(kBrokerIndependentProgId, PRODUCT_BROKER_INDEPENDENT_PROGID)
PRODUCT_TEXT(kThermoSystemProgId, PRODUCT_THERMO_SYSTEM_PROGID)
PRODUCT_TEXT(kThermoSystemIndependentProgId, PRODUCT_THERMO_SYSTEM_INDEPENDENT_PROGID)
PRODUCT_TEXT(kPackageProgId, PRODUCT_PACKAGE_PROGID)
PRODUCT_TEXT(kPackageIndependentProgId, PRODUCT_PACKAGE_INDEPENDENT_PROGID)
PRODUCT_TEXT(kPackageManagerProgId, PRODUCT_PACKAGE_MANAGER_PROGID)
PRODUCT_TEXT(kPackageManagerIndependentProgId, PRODUCT_PACKAGE_MANAGER_INDEPENDENT_PROGID)
PRODUCT_TEXT(kPackage11Source, PRODUCT_PACKAGE_11_SOURCE)
PRODUCT_TEXT(kIdealPackage, PRODUCT_IDEAL_PACKAGE)
PRODUCT_TEXT(kPengRobinsonPackage, PRODUCT_PENG_ROBINSON_PACKAGE)
PRODUCT_TEXT(kPengRobinson1978Package, PRODUCT_PENG_ROBINSON_1978_PACKAGE)
PRODUCT_TEXT(kSrkPackage, PRODUCT_SRK_PACKAGE)
PRODUCT_TEXT(kPengRobinsonPackageProgId, PRODUCT_PENG_ROBINSON_PACKAGE_PROGID)
PRODUCT_TEXT(kPengRobinsonPackageIndependentProgId, PRODUCT_PENG_ROBINSON_PACKAGE_INDEPENDENT_PROGID)
PRODUCT_TEXT(kPengRobinson1978PackageProgId, PRODUCT_PENG_ROBINSON_1978_PACKAGE_PROGID)
PRODUCT_TEXT(kPengRobinson1978PackageIndependentProgId,
             PRODUCT_PENG_ROBINSON_1978_PACKAGE_INDEPENDENT_PROGID)
PRODUCT_TEXT(kSrkPackageProgId, PRODUCT_SRK_PACKAGE_PROGID)
PRODUCT_TEXT(kSrkPackageIndependentProgId, PRODUCT_SRK_PACKAGE_INDEPENDENT_PROGID)
PRODUCT_TEXT(kPengRobinsonPackage11Source, PRODUCT_PENG_ROBINSON_PACKAGE_11_SOURCE)
PRODUCT_TEXT(kPengRobinson1978Package11Source, PRODUCT_PENG_ROBINSON_1978_PACKAGE_11_SOURCE)
PRODUCT_TEXT(kSrkPackage11Source, PRODUCT_SRK_PACKAGE_11_SOURCE)
PRODUCT_TEXT(kDatabankDir, PRODUCT_DATABANK_DIR)
PRODUCT_TEXT(kInstallDirKey, PRODUCT_INSTALL_DIR_KEY)
PRODUCT_TEXT(kPackagesDir, PRODUCT_PACKAGES_DIR)
PRODUCT_TEXT(kPackageExtension, PRODUCT_PACKAGE_EXTENSION)
PRODUCT_TEXT(kCapeOpenTypeLibrary, PRODUCT_CAPE_OPEN_TYPE_LIBRARY)
PRODUCT_TEXT(kCapeOpen11TypeLibrary, PRODUCT_CAPE_OPEN_11_TYPE_LIBRARY)
PRODUCT_TEXT(kBrokerTypeLibrary, PRODUCT_BROKER_TYPE_LIBRARY)

// Stand-alone server names, narrow and wide, in the same order.
inline constexpr const char* kStandAloneServers[] = {PRODUCT_STAND_ALONE_SERVER,
                                                     PRODUCT_STAND_ALONE_SERVER_OTHER};
inline constexpr const wchar_t* kStandAloneServersW[] = {L"" PRODUCT_STAND_ALONE_SERVER,
                                                         L"" PRODUCT_STAND_ALONE_SERVER_OTHER};

}  // namespace product

#undef PRODUCT_TEXT
