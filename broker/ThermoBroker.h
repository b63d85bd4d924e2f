// The broker: the module's one creatable object. Hosts configure it through IThermoBroker,
// identify it through ICapeIdentification and obtain material objects from its template.
#pragma once
#include <windows.h>

#include "CapeOpen_h.h"
#include "ThermoBroker_h.h"

#include "CString.h"
#include "CStringArray.h"
#include "ComObject.h"
#include "ComPtr.h"
#include "ComponentListSource.h"
#include "DispatchRows.h"
#include "FailureReport.h"
#include "ForwardedUnknown.h"

class CThermoBroker final : public ComObject<CThermoBroker>,
                            public DispatchRows<CThermoBroker, ICapeThermoMaterialTemplate>,
                            public DispatchRows<CThermoBroker, ICapeIdentification>,
                            public DispatchRows<CThermoBroker, IThermoBroker>,
                            public ForwardedUnknown<CThermoBroker, IComponentListSource>,
                            private FailureReporting {
public:
    // What the factory hands out (the broker's class).
    static HRESULT create(REFIID iid, void** ppv) noexcept { return ComObject::create(iid, ppv); }

    // Every failing method leaves a description as the thread's error information.
    static InterfaceList<CThermoBroker> interfaces() noexcept;

    // Loads the type information of IThermoBroker and of the material template from the
    // registered libraries; no file fallback. Called once, before the broker is handed out.
    HRESULT loadTypeInfo() noexcept;

    // The frame's, but a request for the material object interface gets a new material object.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** ppv) override;

    // Which type information each table's IDispatch rows use.
    DispatchTarget dispatchTarget(IThermoBroker*) noexcept;
    DispatchTarget dispatchTarget(ICapeThermoMaterialTemplate*) noexcept;
    DispatchTarget dispatchTarget(ICapeIdentification*) noexcept;

    // ICapeThermoMaterialTemplate
    HRESULT STDMETHODCALLTYPE CreateMaterialObject(IDispatch** materialObject) override;
    HRESULT STDMETHODCALLTYPE SetProp(BSTR property, VARIANT values) override;

    // ICapeIdentification
    HRESULT STDMETHODCALLTYPE get_ComponentName(BSTR* name) override;
    HRESULT STDMETHODCALLTYPE put_ComponentName(BSTR name) override;
    HRESULT STDMETHODCALLTYPE get_ComponentDescription(BSTR* desc) override;
    HRESULT STDMETHODCALLTYPE put_ComponentDescription(BSTR desc) override;

    // IThermoBroker, in slot order.
    HRESULT STDMETHODCALLTYPE GetPackageList(VARIANT* packageNames) override;
    HRESULT STDMETHODCALLTYPE GetPropertyPackage(IDispatch** propertyPackage) override;
    HRESULT STDMETHODCALLTYPE GetPackageName(BSTR* name) override;
    HRESULT STDMETHODCALLTYPE GetPackageDescription(BSTR* description) override;
    HRESULT STDMETHODCALLTYPE GetPropertyPackageName(BSTR* name) override;
    HRESULT STDMETHODCALLTYPE GetComponentIds(VARIANT* componentIds) override;
    HRESULT STDMETHODCALLTYPE GetComponentCount(LONG* count) override;
    HRESULT STDMETHODCALLTYPE GetPhaseIds(VARIANT* phaseIds) override;
    HRESULT STDMETHODCALLTYPE GetAuxiliaryIds(VARIANT* auxiliaryIds) override;
    HRESULT STDMETHODCALLTYPE SetPackageName(BSTR name) override;
    HRESULT STDMETHODCALLTYPE SetPackageDescription(BSTR description) override;
    HRESULT STDMETHODCALLTYPE SetPropertyPackageName(BSTR name) override;
    HRESULT STDMETHODCALLTYPE SetComponentIds(VARIANT componentIds) override;
    HRESULT STDMETHODCALLTYPE SetPhaseIds(VARIANT phaseIds) override;
    HRESULT STDMETHODCALLTYPE SetAuxiliaryIds(VARIANT auxiliaryIds) override;
    HRESULT STDMETHODCALLTYPE SavePackage(BSTR name) override;
    HRESULT STDMETHODCALLTYPE LoadPackage(BSTR name) override;
    HRESULT STDMETHODCALLTYPE DeletePackage(BSTR name) override;
    HRESULT STDMETHODCALLTYPE GetPropertyServer(BSTR* progId) override;
    HRESULT STDMETHODCALLTYPE SetPropertyServer(BSTR progId) override;

    // IComponentListSource: our material objects read the list in place.
    SharedComponentIds currentComponentIds() noexcept override;

private:
    friend class ComObject<CThermoBroker>;
    CThermoBroker() noexcept;
    ~CThermoBroker();

    // A method body of one of the broker's interfaces, its failure described (identification:
    // identified()).
    template <class Body>
    HRESULT reported(const char* operation, Body&& body) noexcept
    {
        return m_failures.run("IThermoBroker", IID_IThermoBroker, operation, body);
    }
    template <class Body>
    HRESULT reportedTemplate(const char* operation, Body&& body) noexcept
    {
        return m_failures.run("ICapeThermoMaterialTemplate", IID_ICapeThermoMaterialTemplate,
                              operation, body);
    }
    // The causes shared by the getters and the text setters.
    HRESULT outputFailure(HRESULT hr);
    HRESULT textFailure(HRESULT hr);

    // GetPropertyPackage's work; failures note their cause.
    HRESULT resolvePropertyPackage(IDispatch** propertyPackage);
    // Creates the property server if needed and, when no package is registered, resolves the
    // package and registers it in the table.
    HRESULT registerPackage(IGlobalInterfaceTable& table);
    // Replaces a CAPE-OPEN 1.1 package by the bridge's adapter, which owns it from then on.
    HRESULT adaptPackage11(ComPtr<IDispatch>& package);
    // The installation directory from the registry, cached once it is known.
    HRESULT GetInstallDir(CString& directory);
    // Forgets the resolved package: revokes its Global Interface Table cookie and releases the
    // property server object.
    void invalidatePackage() noexcept;
    // The list setters' common work; components are trimmed and empty entries dropped.
    HRESULT setIdList(const VARIANT& ids, CStringArray& list, bool isComponentList);
    // Checks and takes over the name of a package to save or load, then finds the directory.
    HRESULT namePackage(BSTR name, CString& packageName, CString& directory);
    // A new material object loaded with the package "Default", for QueryInterface.
    HRESULT newDefaultMaterial(void** ppv);
    // Takes over a package read from its file (lists moved out of the definition).
    void applyLoadedPackage(struct PackageDefinition& definition, const CLSID& propertyServer);

    ComPtr<ITypeInfo> m_typeInfo;
    ComPtr<ITypeInfo> m_templateTypeInfo;
    CString m_strPackageName;
    CString m_strPackageDescription;
    CString m_strPropertyPackage;
    ComponentIdSlot m_componentIds;
    CStringArray m_arrPhaseIds;
    CStringArray m_arrAuxiliaryIds;
    LONG m_nFileComponentCount = 0;
    CLSID m_clsidPropertyServer;
    BOOL m_bStandAlone = FALSE;
    ComPtr<IDispatch> m_thermoSystem;
    DWORD m_dwPackageCookie = 0;
    CString m_strInstallDir;
};

// Process-wide Global Interface Table: created by the first package resolution, never released.
extern IGlobalInterfaceTable* g_pGlobalInterfaceTable;
