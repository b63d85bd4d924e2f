// Owns a 1.1 package from its creation to its release: initialised once (when it answers
// ICapeUtilities), terminated before the reference goes. Every 1.1 host does both; a package may
// hold files, licences or threads between them.
#pragma once
#include <windows.h>
#include <oaidl.h>

#include "ComPtr.h"

namespace bridge {

class InitializedPackage {
public:
    explicit InitializedPackage(ComPtr<IDispatch> package) noexcept : m_package(std::move(package))
    {
    }
    InitializedPackage(const InitializedPackage&) = delete;
    InitializedPackage& operator=(const InitializedPackage&) = delete;
    ~InitializedPackage();

    // ICapeUtilities::Initialize; S_OK for a package without ICapeUtilities. A package whose
    // Initialize failed is not terminated.
    HRESULT initialize() noexcept;

    IDispatch& get() const noexcept { return *m_package.get(); }
    template <class I>
    HRESULT query(REFIID iid, ComPtr<I>& result) const noexcept
    {
        return m_package.queryInterface(iid, result);
    }

private:
    ComPtr<IDispatch> m_package;
    bool m_initialized = false;
};

}  // namespace bridge
