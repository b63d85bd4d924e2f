// The text of a package file (".mm"), apart from any file or registry call so that it can be
// read, written and tested anywhere.
//
// Version "1.0": version, name, description, property server CLSID (registry form), property
// package, then three counted lists (component, phase, auxiliary ids), one value per line.
// The older format lacks the version and CLSID lines; a file whose first line is not "1.0" is
// read as the older format.
#pragma once
#include <string>

#include "CString.h"
#include "CStringArray.h"

struct PackageDefinition {
    CString name;
    CString description;
    bool hasPropertyServer = false;  // version "1.0": the CLSID line below was read or is written
    CString propertyServerClsid;     // as StringFromCLSID writes it, braces included
    CString propertyPackage;
    CStringArray componentIds;
    CStringArray phaseIds;
    CStringArray auxiliaryIds;
    int fileComponentCount = 0;  // the component count line as read
};

// How far a read got. A reader that cannot read the whole file faithfully says so instead of
// guessing: a file that ends early, a count that is not a number or is negative, fewer lines
// than a count promises, a line too long for the 1024-byte line buffer, or a NUL byte.
enum class PackageRead {
    Complete,    // every member of the definition was read
    HeaderOnly,  // a version "1.0" file: name, description and CLSID line read, rest unreadable
    Unreadable,  // not even that
};

// Line ends are LF or CR LF; trailing white space (space, tab, CR, LF, VT, FF) of every line is
// removed, leading white space kept. Lines after the last list are ignored.
PackageRead readPackage(const std::string& text, PackageDefinition& definition);

// The text of a version "1.0" file with CR LF line ends (propertyServerClsid is written
// whatever hasPropertyServer says). False, and text untouched, when a value holds CR or LF: it
// would shift every following line.
bool writePackage(const PackageDefinition& definition, std::string& text);

// Longest line content the reader accepts: the 1024-byte buffer holds the line, its line feed
// and the terminating null.
inline constexpr size_t kMaxPackageLineLength = 1022;
