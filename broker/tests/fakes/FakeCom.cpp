/*
 * Supplies in-process COM objects that stand in for a thermo system and its property packages, and
 * logs what is done to them. registerFakes ties four ProgIDs to factories; a created system hands
 * out packages from ResolvePropertyPackage, while a package can also be created directly from its
 * own ProgID. Constructors, destructors and calls write to the single Record, whose live counts
 * and call list the tests check. Tests steer the next resolution through resolveResult and
 * resolveToNonPackage, so these must be set before the broker resolves.
 */
#include "FakeCom.h"

#include <algorithm>
#include <string>

#include "CapeOpen_h.h"
#include "ComPtr.h"
#include "ComTestEnv.h"
#include "EarlyBoundOnly.h"
#include "ProcessFactory.h"

namespace fakes {

const CLSID CLSID_FakeThermoSystem = {0x3c1d0a01, 0x5e6f, 0x4a1b, {0x9c, 0, 0, 0, 0, 0, 0, 1}};
const CLSID CLSID_FakePropertyPackage = {0x3c1d0a01, 0x5e6f, 0x4a1b, {0x9c, 0, 0, 0, 0, 0, 0, 2}};
const CLSID CLSID_FakeNonPackage = {0x3c1d0a01, 0x5e6f, 0x4a1b, {0x9c, 0, 0, 0, 0, 0, 0, 3}};
const CLSID CLSID_FakeNonSystem = {0x3c1d0a01, 0x5e6f, 0x4a1b, {0x9c, 0, 0, 0, 0, 0, 0, 4}};

Record& record()
{
    // Built on first use and kept until the process ends, so its contents carry over from test to
    // test unless they are cleared.
    static Record theRecord;
    return theRecord;
}

// Matches whole entries with case: "resolve Ideal" does not count "resolve IDEAL".
int Record::count(const std::string& call) const
{
    return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

namespace {

// Keeps the low byte of each character, which is right for plain ASCII names. Null gives an empty
// string.
std::string narrow(const wchar_t* text)
{
    std::string result;
    for (; text && *text; ++text) result += static_cast<char>(*text);
    return result;
}

// Reference counting and the IDispatch rows shared by the fakes: late binding is not used on
// them by the broker, so the rows answer E_NOTIMPL.
template <class Interface>
class FakeObject : public EarlyBoundOnly<Interface> {
public:
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_cRef; }
    // The count is copied first because the member no longer exists after delete.
    ULONG STDMETHODCALLTYPE Release() override
    {
        const ULONG count = --m_cRef;
        if (count == 0) delete this;
        return count;
    }

protected:
    // Protected, so that outside code can end an object only through Release. It is virtual
    // because Release deletes through this base, and the derived destructors must run to lower the
    // live counts.
    virtual ~FakeObject() = default;
    // The same pointer answers all three ids, which lets tests compare objects by their IUnknown.
    // A successful answer adds a reference that the caller must release; a refusal leaves null.
    HRESULT answer(REFIID iid, REFIID own, void** ppv)
    {
        *ppv = nullptr;
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch) ||
            IsEqualIID(iid, own)) {
            *ppv = static_cast<Interface*>(this);
            AddRef();
            return S_OK;
        }
        return E_NOINTERFACE;
    }

private:
    // The creator owns the first reference, so a new object can be handed over without AddRef.
    ULONG m_cRef = 1;
};

class FakePackage : public FakeObject<ICapeThermoPropertyPackage> {
public:
    // A non-package is counted and logged like a genuine one; only QueryInterface tells them
    // apart.
    explicit FakePackage(bool isPackage) : m_isPackage(isPackage)
    {
        ++record().livePackages;
        record().calls.push_back("package created");
    }
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** ppv) override
    {
        // A non-package answers IDispatch only.
        return answer(iid, m_isPackage ? IID_ICapeThermoPropertyPackage : IID_IDispatch, ppv);
    }
    HRESULT STDMETHODCALLTYPE GetPhaseList(VARIANT*) override { return log("GetPhaseList"); }
    HRESULT STDMETHODCALLTYPE GetComponentList(VARIANT*, VARIANT*, VARIANT*, VARIANT*, VARIANT*,
                                               VARIANT*) override
    {
        return log("GetComponentList");
    }
    HRESULT STDMETHODCALLTYPE GetUniversalConstant(IDispatch*, VARIANT, VARIANT*) override
    {
        return log("GetUniversalConstant");
    }
    HRESULT STDMETHODCALLTYPE GetComponentConstant(IDispatch*, VARIANT, VARIANT*) override
    {
        return log("GetComponentConstant");
    }
    HRESULT STDMETHODCALLTYPE CalcProp(IDispatch*, VARIANT, VARIANT, BSTR) override
    {
        return log("CalcProp");
    }
    HRESULT STDMETHODCALLTYPE CalcEquilibrium(IDispatch*, BSTR, VARIANT) override
    {
        return log("CalcEquilibrium");
    }
    HRESULT STDMETHODCALLTYPE PropCheck(IDispatch*, VARIANT, VARIANT*) override
    {
        return log("PropCheck");
    }
    HRESULT STDMETHODCALLTYPE ValidityCheck(IDispatch*, VARIANT, VARIANT*) override
    {
        return log("ValidityCheck");
    }
    HRESULT STDMETHODCALLTYPE GetPropList(VARIANT*) override { return log("GetPropList"); }

protected:
    ~FakePackage() override
    {
        --record().livePackages;
        record().calls.push_back("package released");
    }

private:
    // Reports success without writing any out argument, so a caller finds its VARIANTs as it left
    // them and can check only that the call arrived.
    HRESULT log(const char* method)
    {
        record().calls.push_back(std::string("package ") + method);
        return S_OK;
    }
    bool m_isPackage;
};

class FakeSystem : public FakeObject<ICapeThermoSystem> {
public:
    explicit FakeSystem(bool isSystem) : m_isSystem(isSystem)
    {
        ++record().liveSystems;
        record().calls.push_back("system created");
    }
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** ppv) override
    {
        return answer(iid, m_isSystem ? IID_ICapeThermoSystem : IID_IDispatch, ppv);
    }
    HRESULT STDMETHODCALLTYPE GetPropertyPackages(VARIANT*) override
    {
        record().calls.push_back("system GetPropertyPackages");
        return E_NOTIMPL;
    }
    // The attempt is logged before its outcome is decided, so failed resolutions count too. The
    // result is null on failure; on success the new package's first reference passes to the
    // caller. The name is only logged: any name resolves.
    HRESULT STDMETHODCALLTYPE ResolvePropertyPackage(BSTR name, IDispatch** package) override
    {
        record().calls.push_back("resolve " + narrow(name));
        *package = nullptr;
        if (FAILED(record().resolveResult)) return record().resolveResult;
        *package = new FakePackage(!record().resolveToNonPackage);
        return S_OK;
    }

protected:
    ~FakeSystem() override
    {
        --record().liveSystems;
        record().calls.push_back("system released");
    }

private:
    bool m_isSystem;
};

// Each registered class, default-constructible for its factory.
template <class Fake, bool Genuine>
struct FakeOfKind final : Fake {
    // The factory can pass no arguments, so the template parameter carries the flag that the
    // fake's constructor needs.
    FakeOfKind() : Fake(Genuine) {}
};

}  // namespace

void registerFakes()
{
    static bool registered = false;
    // Fixtures call this in every SetUp, but a class may be registered only once here, with
    // factories that are static themselves.
    if (registered) return;
    registered = true;
    // The factories live as long as the process, as their registrations do.
    static ProcessFactory<FakeOfKind<FakeSystem, true>, ICapeThermoSystem> system;
    static ProcessFactory<FakeOfKind<FakePackage, true>, ICapeThermoPropertyPackage> package;
    // The interface named here is the one the fake implements in C++; its QueryInterface still
    // refuses it.
    static ProcessFactory<FakeOfKind<FakePackage, false>, ICapeThermoPropertyPackage> nonPackage;
    static ProcessFactory<FakeOfKind<FakeSystem, false>, ICapeThermoSystem> nonSystem;
    const struct {
        const CLSID* clsid;
        const wchar_t* progId;
        IClassFactory* factory;
    } classes[] = {{&CLSID_FakeThermoSystem, kThermoSystemProgId, &system},
                   {&CLSID_FakePropertyPackage, kPackageProgId, &package},
                   {&CLSID_FakeNonPackage, kNonPackageProgId, &nonPackage},
                   {&CLSID_FakeNonSystem, kNonSystemProgId, &nonSystem}};
    // Each row joins a CLSID, its ProgID and the factory, so a new fake needs a row here as well
    // as a static factory above.
    for (const auto& c : classes)
        testenv::registerClassInProcess(*c.clsid, narrow(c.progId).c_str(), c.factory);
}

}  // namespace fakes
