// One broker, created through COM by its ProgID exactly as a simulation host creates it, and the
// IThermoBroker calls the host makes. Every failure throws HostFailure (exit code Setup).
#pragma once
#include <string>
#include <vector>

#include "ComPtr.h"
#include "MaterialStream.h"
#include "PropertyPackage.h"
#include "ThermoBroker_h.h"

// What `show` prints: a package as the broker holds it after LoadPackage.
struct PackageDefinition {
    std::wstring name;
    std::wstring description;
    std::wstring propertyServer;  // ProgID, or why it is unknown
    std::wstring propertyPackage;
    std::vector<std::wstring> components;
    std::vector<std::wstring> phases;
    std::vector<std::wstring> auxiliary;
};

// The word a user types for the broker's stand-alone mode (the property package is then created
// from its own ProgID); the broker's own two names for it are accepted as well.
inline constexpr wchar_t kStandAloneWord[] = L"standalone";
bool isStandAloneName(const std::wstring& server);

class BrokerSession {
public:
    BrokerSession();

    std::vector<std::wstring> savedPackages();
    bool isSaved(const std::wstring& name);
    void load(const std::wstring& name);
    void save(const std::wstring& name);
    void remove(const std::wstring& name);
    PackageDefinition definition();

    // A ProgID of a CAPE-OPEN thermo system, or "standalone".
    void selectPropertyServer(const std::wstring& server);
    // Changing the name empties the component, phase and auxiliary lists (the broker's rule).
    void setPropertyPackage(const std::wstring& name);
    void setDescription(const std::wstring& description);
    void setComponents(const std::vector<std::wstring>& ids);
    void setPhases(const std::vector<std::wstring>& ids);
    std::wstring propertyPackage();
    std::vector<std::wstring> components();
    std::vector<std::wstring> phases();

    // Makes the broker resolve its property package now, so a wrong server or package name is
    // reported before anything else is done.
    void resolvePropertyPackage();
    // The resolved package itself, for what a host asks it directly (its lists, constants and
    // ValidityCheck).
    PropertyPackage propertyPackageObject();

    // A new material object from the broker's material template.
    MaterialStream newMaterial();

private:
    std::vector<std::wstring> readList(const wchar_t* call,
                                       HRESULT (STDMETHODCALLTYPE IThermoBroker::*get)(VARIANT*));
    std::wstring readText(const wchar_t* call,
                          HRESULT (STDMETHODCALLTYPE IThermoBroker::*get)(BSTR*));

    ComPtr<IThermoBroker> m_broker;
};
