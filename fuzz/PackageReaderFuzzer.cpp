// Fuzzes the package file reader: any bytes must be read without a fault, and whatever reads as a
// complete package must survive being written and read again unchanged.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "PackageFormat.h"

namespace {

bool sameList(const CStringArray& a, const CStringArray& b)
{
    if (a.GetSize() != b.GetSize()) return false;
    for (int i = 0; i < a.GetSize(); ++i)
        if (a.GetAt(i) != b.GetAt(i)) return false;
    return true;
}

bool samePackage(const PackageDefinition& a, const PackageDefinition& b)
{
    return a.name == b.name && a.description == b.description &&
           a.propertyServerClsid == b.propertyServerClsid &&
           a.propertyPackage == b.propertyPackage && sameList(a.componentIds, b.componentIds) &&
           sameList(a.phaseIds, b.phaseIds) && sameList(a.auxiliaryIds, b.auxiliaryIds);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    PackageDefinition read;
    if (readPackage(text, read) != PackageRead::Complete) return 0;

    std::string written;
    if (!writePackage(read, written)) return 0;  // a value with a line break: refused, fine
    PackageDefinition reread;
    if (readPackage(written, reread) != PackageRead::Complete || !samePackage(read, reread))
        std::abort();
    return 0;
}
