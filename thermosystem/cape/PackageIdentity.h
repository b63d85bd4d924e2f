// What a property package is called, the same for its 0.9.3 and its 1.1 object: one row of the
// table of offered packages (catalog/OfferedPackages.cpp). Texts live as long as the DLL.
#pragma once

struct PackageIdentity {
    const char* name;         // what hosts choose it by, also its ComponentName: "Ideal", "SRK"
    const char* description;  // its ComponentDescription
    const char* source093;    // the 0.9.3 package's error source: its stand-alone ProgID
    const char* source11;     // the 1.1 package's error source
};
