/*
 * Looks up an HRESULT in one constant table to give its CAPE-OPEN error name or a short meaning.
 * Both public functions search through find() and differ in what they answer for a code that is
 * not listed: a failure still gets a general name, while its meaning stays empty so that a caller
 * can leave it out. The strings are literals, so callers never free them.
 */
#include "CapeErrorCodes.h"

namespace {

struct KnownCode {
    HRESULT code;
    const char* name;
    const char* meaning;
};

// These values do not fit a signed 32-bit HRESULT, and brace initialisation rejects such a
// narrowing; the explicit cast keeps the bits.
constexpr HRESULT cape(unsigned long value)
{
    return static_cast<HRESULT>(value);
}

// The first match wins, so a code should appear once. Names do repeat, for instance for 0x8004051A
// and 0x80040520, so a name cannot be turned back into one code.
const KnownCode kKnownCodes[] = {
    {cape(0x80040501), "ECapeUnknown", "unknown CAPE-OPEN error"},
    {cape(0x80040502), "ECapeData", "bad data"},
    {cape(0x80040503), "ECapeLicenceError", "no licence"},
    {cape(0x80040504), "ECapeBadCOParameter", "bad CAPE-OPEN parameter"},
    {cape(0x80040505), "ECapeBadArgument", "bad argument"},
    {cape(0x80040506), "ECapeInvalidArgument", "invalid argument"},
    {cape(0x80040507), "ECapeOutOfBounds", "argument out of bounds"},
    {cape(0x80040508), "ECapeImplementation", "implementation error"},
    {cape(0x80040509), "ECapeNoImpl", "not implemented"},
    {cape(0x8004050A), "ECapeLimitedImpl", "limited implementation"},
    {cape(0x8004050B), "ECapeComputation", "computation failed"},
    {cape(0x8004050C), "ECapeOutOfResources", "out of resources"},
    {cape(0x8004050D), "ECapeNoMemory", "no memory"},
    {cape(0x8004050E), "ECapeTimeOut", "time-out"},
    {cape(0x8004050F), "ECapeFailedInitialisation", "initialisation failed"},
    {cape(0x80040510), "ECapeSolvingError", "solving error"},
    {cape(0x80040511), "ECapeBadInvOrder", "bad invocation order"},
    {cape(0x80040512), "ECapeInvalidOperation", "invalid operation"},
    {cape(0x80040513), "ECapePersistence", "persistence error"},
    {cape(0x80040514), "ECapeIllegalAccess", "illegal access"},
    {cape(0x80040515), "ECapePersistenceNotFound", "persistence: not found"},
    {cape(0x80040516), "ECapePersistenceSystemError", "persistence: system error"},
    {cape(0x80040517), "ECapePersistenceOverflow", "persistence: overflow"},
    {cape(0x80040518), "ECapeOutsideSolverScope", "outside the solver's scope"},
    {cape(0x80040519), "ECapeHessianInfoNotAvailable", "Hessian not available"},
    {cape(0x8004051A), "ECapeThrmPropertyNotAvailable", "thermo property not available"},
    // Written by some .NET wrappers for the same error.
    {cape(0x80040520), "ECapeThrmPropertyNotAvailable", "thermo property not available"},
    {E_INVALIDARG, "ECapeInvalidArgument", "an argument is invalid"},
    {E_OUTOFMEMORY, "ECapeNoMemory", "out of memory"},
    {E_NOTIMPL, "ECapeNoImpl", "not implemented"},
    {E_FAIL, "ECapeUnknown", "unspecified failure"},
    {E_NOINTERFACE, "ECapeUnknown", "interface not supported"},
    {E_POINTER, "ECapeInvalidArgument", "invalid pointer"},
    {RPC_E_WRONG_THREAD, "ECapeUnknown", "called from the wrong thread"},
};

const KnownCode* find(HRESULT code) noexcept
{
    for (const KnownCode& known : kKnownCodes)
        if (known.code == code) return &known;
    return nullptr;
}

}  // namespace

const char* capeErrorName(HRESULT code) noexcept
{
    // Success codes are not in the table, so without this test S_OK would be named "ECapeUnknown".
    if (SUCCEEDED(code)) return "";
    const KnownCode* known = find(code);
    return known ? known->name : "ECapeUnknown";
}

const char* codeMeaning(HRESULT code) noexcept
{
    // No success test is needed here, because the table lists failures only. E_FAIL gives
    // "unspecified failure"; S_OK and an unlisted 0x80070005 both give "".
    const KnownCode* known = find(code);
    return known ? known->meaning : "";
}
