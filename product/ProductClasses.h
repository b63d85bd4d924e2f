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

// The cubic property packages: Peng-Robinson (1976), Peng-Robinson (1978) and
// Soave-Redlich-Kwong.
// {4CBB578B-A489-46D1-A9EE-A913449C9376}
DEFINE_GUID(CLSID_PengRobinsonPropertyPackage, 0x4cbb578b, 0xa489, 0x46d1, 0xa9, 0xee, 0xa9, 0x13,
            0x44, 0x9c, 0x93, 0x76);
// {0E02F1AE-106A-46C9-BC6D-2272241008C3}
DEFINE_GUID(CLSID_PengRobinson1978PropertyPackage, 0x0e02f1ae, 0x106a, 0x46c9, 0xbc, 0x6d, 0x22,
            0x72, 0x24, 0x10, 0x08, 0xc3);
// {671B8C24-C4FB-40A0-B7F5-0C06B4C1E3E9}
DEFINE_GUID(CLSID_SrkPropertyPackage, 0x671b8c24, 0xc4fb, 0x40a0, 0xb7, 0xf5, 0x0c, 0x06, 0xb4,
            0xc1, 0xe3, 0xe9);

// The CAPE-OPEN 1.1 property package manager of the reference DLL; its packages are made only
// through it and have no class of their own.
// {EE1A7E62-C20E-4D77-AAB2-0836B984A4A4}
DEFINE_GUID(CLSID_PropertyPackageManager11, 0xee1a7e62, 0xc20e, 0x4d77, 0xaa, 0xb2, 0x08, 0x36,
            0xb9, 0x84, 0xa4, 0xa4);
