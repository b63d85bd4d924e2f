// The class of the default property server: a new broker creates this CAPE-OPEN thermo system
// unless the host chooses another. Declared once here for the broker and the server itself.
#pragma once
#include <windows.h>

// {7B4F05AB-1970-43BC-AF2F-FDD4D6227667}
DEFINE_GUID(CLSID_DefaultThermoSystem, 0x7b4f05ab, 0x1970, 0x43bc, 0xaf, 0x2f, 0xfd, 0xd4, 0xd6,
            0x22, 0x76, 0x67);
