// The CLSIDs of the classes our reference DLL serves, declared once for both DLLs, the installer,
// the tools and the tests (defined in idl/Guids.cpp). The broker's own CLSID is the coclass of
// its type library (CLSID_ThermoBroker, idl/ThermoBroker.idl), where hosts read it from.
#pragma once
#include <windows.h>

// The default property server: a new broker creates this CAPE-OPEN thermo system unless the
// host chooses another.
// {7B4F05AB-1970-43BC-AF2F-FDD4D6227667}
DEFINE_GUID(CLSID_DefaultThermoSystem, 0x7b4f05ab, 0x1970, 0x43bc, 0xaf, 0x2f, 0xfd, 0xd4, 0xd6,
            0x22, 0x76, 0x67);

// The ideal property package.
// {B889C474-D8F7-4AA9-8059-F45EFD2D6336}
DEFINE_GUID(CLSID_IdealPropertyPackage, 0xb889c474, 0xd8f7, 0x4aa9, 0x80, 0x59, 0xf4, 0x5e, 0xfd,
            0x2d, 0x63, 0x36);

// The CAPE-OPEN 1.1 property package manager of the reference DLL; its packages are made only
// through it and have no class of their own.
// {EE1A7E62-C20E-4D77-AAB2-0836B984A4A4}
DEFINE_GUID(CLSID_PropertyPackageManager11, 0xee1a7e62, 0xc20e, 0x4d77, 0xaa, 0xb2, 0x08, 0x36,
            0xb9, 0x84, 0xa4, 0xa4);
