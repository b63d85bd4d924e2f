// register-typelib [/u] FILE.tlb
// Registers a type library file with the system (or, with /u, removes its registration), as an
// installer does; the broker and the material object load both libraries from the registry.
#include <windows.h>
#include <oleauto.h>

#include <cstdio>
#include <cwchar>

#include "ComPtr.h"

int wmain(int argc, wchar_t** argv)
{
    const bool unregister = argc == 3 && _wcsicmp(argv[1], L"/u") == 0;
    if (argc != 2 && !unregister) {
        std::fwprintf(stderr, L"usage: register-typelib [/u] FILE.tlb\n");
        return 2;
    }
    const wchar_t* path = argv[argc - 1];
    ComPtr<ITypeLib> library;
    HRESULT hr = LoadTypeLibEx(path, unregister ? REGKIND_NONE : REGKIND_REGISTER, library.put());
    if (SUCCEEDED(hr) && unregister) {
        TLIBATTR* attr = nullptr;
        hr = library->GetLibAttr(&attr);
        if (SUCCEEDED(hr)) {
            hr = UnRegisterTypeLib(attr->guid, attr->wMajorVerNum, attr->wMinorVerNum, attr->lcid,
                                   attr->syskind);
            library->ReleaseTLibAttr(attr);
        }
    }
    if (FAILED(hr)) {
        std::fwprintf(stderr, L"register-typelib: %ls: error 0x%08lX\n", path,
                      static_cast<unsigned long>(hr));
        return 1;
    }
    return 0;
}
