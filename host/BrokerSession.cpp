/*
 * Drives one thermo broker through COM for the host's commands. The constructor creates the
 * broker, and the other members work on that single object, so what load or a setter changes is
 * what definition, save and the material calls then see. Calls run through comCall with a text
 * naming the step, which turns a failed HRESULT into a HostFailure. Strings and lists are
 * converted at this border, so callers handle standard types and wrapper objects, not raw BSTRs or
 * VARIANTs.
 */
#include "BrokerSession.h"

#include <cwchar>

#include "Bstr.h"
#include "CapeOpen_h.h"
#include "ComCall.h"
#include "ComValues.h"
#include "ProductFacts.h"

namespace {

const wchar_t* const kStandAloneNames[] = {kStandAloneWord, product::kStandAloneServersW[0],
                                           product::kStandAloneServersW[1]};

std::wstring quoted(const wchar_t* call, const std::wstring& argument)
{
    return std::wstring(call) + L"(\"" + argument + L"\")";
}

// A failed allocation throws here, because a NULL BSTR counts as an empty string in COM and the
// broker could take it for an empty name.
Bstr bstrOf(const std::wstring& text)
{
    Bstr result(text.c_str());
    if (!result.valid()) throw std::bad_alloc();
    return result;
}

}  // namespace

bool isStandAloneName(const std::wstring& server)
{
    for (const wchar_t* name : kStandAloneNames)
        if (_wcsicmp(server.c_str(), name) == 0) return true;
    return false;
}

// COM must already be initialised on this thread. The ProgID lookup comes first because it fills
// the clsid that the creation needs.
BrokerSession::BrokerSession()
{
    CLSID clsid;
    comCall(ExitCode::Setup,
            L"Looking up the broker's ProgID \"" PRODUCT_BROKER_INDEPENDENT_PROGID
            "\" (is it installed? see thermo-setup)",
            [&] { return CLSIDFromProgID(product::kBrokerIndependentProgIdW, &clsid); });
    comCall(ExitCode::Setup, L"Creating the broker (CoCreateInstance)", [&] {
        return CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IThermoBroker,
                                m_broker.putVoid());
    });
}

std::vector<std::wstring>
BrokerSession::readList(const wchar_t* call,
                        HRESULT (STDMETHODCALLTYPE IThermoBroker::*get)(VARIANT*))
{
    Variant list;
    comCall(ExitCode::Setup, call, [&] { return (m_broker.get()->*get)(list.put()); });
    // A call can succeed and still leave something other than a string array in the VARIANT; that
    // is reported as a failure too, not passed on as an empty list.
    auto values = readStringArray(*list.get());
    if (!values)
        throw HostFailure{ExitCode::Setup, std::wstring(call) + L" returned no list of names."};
    return *values;
}

std::wstring BrokerSession::readText(const wchar_t* call,
                                     HRESULT (STDMETHODCALLTYPE IThermoBroker::*get)(BSTR*))
{
    Bstr text;
    comCall(ExitCode::Setup, call, [&] { return (m_broker.get()->*get)(text.put()); });
    // A NULL BSTR is a valid empty string, but building a wstring from a null pointer is not
    // allowed, so it becomes "".
    return text.get() ? text.get() : L"";
}

std::vector<std::wstring> BrokerSession::savedPackages()
{
    return readList(L"GetPackageList", &IThermoBroker::GetPackageList);
}

// Asks the broker for its list on every call, so packages saved or removed meanwhile count. Case
// is ignored: "abc" finds "ABC".
bool BrokerSession::isSaved(const std::wstring& name)
{
    for (const std::wstring& package : savedPackages())
        if (_wcsicmp(package.c_str(), name.c_str()) == 0) return true;
    return false;
}

void BrokerSession::load(const std::wstring& name)
{
    // Checked ahead of LoadPackage so that a mistyped name gets a message pointing to the list of
    // packages instead of a bare COM error.
    if (!isSaved(name))
        throw HostFailure{ExitCode::Setup, L"There is no saved package named \"" + name +
                                               L"\" (see 'thermo-cli packages')."};
    Bstr text = bstrOf(name);
    comCall(ExitCode::Setup, quoted(L"LoadPackage", name),
            [&] { return m_broker->LoadPackage(text.get()); });
}

void BrokerSession::save(const std::wstring& name)
{
    Bstr text = bstrOf(name);
    comCall(ExitCode::Setup, quoted(L"SavePackage", name),
            [&] { return m_broker->SavePackage(text.get()); });
}

void BrokerSession::remove(const std::wstring& name)
{
    Bstr text = bstrOf(name);
    comCall(ExitCode::Setup, quoted(L"DeletePackage", name),
            [&] { return m_broker->DeletePackage(text.get()); });
}

PackageDefinition BrokerSession::definition()
{
    PackageDefinition d;
    d.name = readText(L"GetPackageName", &IThermoBroker::GetPackageName);
    d.description = readText(L"GetPackageDescription", &IThermoBroker::GetPackageDescription);
    // Only this read may fail without ending the whole definition; a HostFailure from any other
    // read goes to the caller.
    try {
        d.propertyServer = readText(L"GetPropertyServer", &IThermoBroker::GetPropertyServer);
    } catch (const HostFailure& failure) {
        // A package may name a thermo system that is not registered here; show says so.
        d.propertyServer = L"unknown: " + failure.message;
    }
    d.propertyPackage = propertyPackage();
    d.components = components();
    d.phases = phases();
    d.auxiliary = readList(L"GetAuxiliaryIds", &IThermoBroker::GetAuxiliaryIds);
    return d;
}

void BrokerSession::selectPropertyServer(const std::wstring& server)
{
    // Each accepted stand-alone name, in any case, is sent as the first of the broker's own two
    // names, since "standalone" is the user's word. The error text below keeps what the user
    // typed.
    Bstr text = bstrOf(isStandAloneName(server) ? product::kStandAloneServersW[0] : server);
    comCall(ExitCode::Setup, quoted(L"SetPropertyServer", server),
            [&] { return m_broker->SetPropertyServer(text.get()); });
}

void BrokerSession::setPropertyPackage(const std::wstring& name)
{
    Bstr text = bstrOf(name);
    comCall(ExitCode::Setup, quoted(L"SetPropertyPackageName", name),
            [&] { return m_broker->SetPropertyPackageName(text.get()); });
}

void BrokerSession::setDescription(const std::wstring& description)
{
    Bstr text = bstrOf(description);
    comCall(ExitCode::Setup, L"SetPackageDescription",
            [&] { return m_broker->SetPackageDescription(text.get()); });
}

void BrokerSession::setComponents(const std::vector<std::wstring>& ids)
{
    Variant list;
    setStringArray(list, ids);
    // The VARIANT is an input, so ownership stays here and list frees the array after the call.
    comCall(ExitCode::Setup, L"SetComponentIds",
            [&] { return m_broker->SetComponentIds(*list.get()); });
}

void BrokerSession::setPhases(const std::vector<std::wstring>& ids)
{
    Variant list;
    setStringArray(list, ids);
    comCall(ExitCode::Setup, L"SetPhaseIds", [&] { return m_broker->SetPhaseIds(*list.get()); });
}

std::wstring BrokerSession::propertyPackage()
{
    return readText(L"GetPropertyPackageName", &IThermoBroker::GetPropertyPackageName);
}

std::vector<std::wstring> BrokerSession::components()
{
    return readList(L"GetComponentIds", &IThermoBroker::GetComponentIds);
}

std::vector<std::wstring> BrokerSession::phases()
{
    return readList(L"GetPhaseIds", &IThermoBroker::GetPhaseIds);
}

// The resolved object is released on return; only whether the call succeeds matters here.
void BrokerSession::resolvePropertyPackage()
{
    ComPtr<IDispatch> package;
    comCall(ExitCode::Setup, L"Resolving the property package (GetPropertyPackage)",
            [&] { return m_broker->GetPropertyPackage(package.put()); });
}

PropertyPackage BrokerSession::propertyPackageObject()
{
    ComPtr<IDispatch> resolved;
    comCall(ExitCode::Setup, L"Resolving the property package (GetPropertyPackage)",
            [&] { return m_broker->GetPropertyPackage(resolved.put()); });
    ComPtr<ICapeThermoPropertyPackage> package;
    // The queried interface holds its own reference, so the package stays alive when resolved is
    // released on return.
    comCall(ExitCode::Setup, L"QueryInterface(ICapeThermoPropertyPackage)",
            [&] { return resolved.queryInterface(IID_ICapeThermoPropertyPackage, package); });
    return PropertyPackage(std::move(package));
}

// Takes three steps: the broker is queried for its material template, the template creates an
// object as IDispatch, and that is queried for the material interface. The returned stream owns
// the last reference, while the two intermediate ones are released on return.
MaterialStream BrokerSession::newMaterial()
{
    ComPtr<ICapeThermoMaterialTemplate> materialTemplate;
    comCall(ExitCode::Setup, L"QueryInterface(ICapeThermoMaterialTemplate)", [&] {
        return m_broker.queryInterface(IID_ICapeThermoMaterialTemplate, materialTemplate);
    });
    ComPtr<IDispatch> created;
    comCall(ExitCode::Setup, L"CreateMaterialObject",
            [&] { return materialTemplate->CreateMaterialObject(created.put()); });
    ComPtr<ICapeThermoMaterialObject> material;
    comCall(ExitCode::Setup, L"QueryInterface(ICapeThermoMaterialObject)",
            [&] { return created.queryInterface(IID_ICapeThermoMaterialObject, material); });
    return MaterialStream(std::move(material));
}
