// The class of the ideal property package; the thermo system's class is
// CLSID_DefaultThermoSystem (DefaultThermoSystem.h), shared with the broker.
#pragma once
#include <windows.h>

// {B889C474-D8F7-4AA9-8059-F45EFD2D6336}
DEFINE_GUID(CLSID_IdealPropertyPackage, 0xb889c474, 0xd8f7, 0x4aa9, 0x80, 0x59, 0xf4, 0x5e, 0xfd,
            0x2d, 0x63, 0x36);
