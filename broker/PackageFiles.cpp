// Saved packages: package files in the package directory below the installation directory.
#include "ThermoBroker.h"

#include <cstdio>
#include <memory>
#include <string>

#include "AtomicFileReplace.h"
#include "Bstr.h"
#include "CFile.h"
#include "CFileFind.h"
#include "ComPtr.h"
#include "HelperFns.h"
#include "PackageFormat.h"
#include "ProductFacts.h"
#include "StringArrayVariant.h"

namespace {

constexpr char kPackageDirectory[] = "\\" PRODUCT_PACKAGES_DIR "\\";
constexpr char kFallbackListDirectory[] = "\\Data\\";
// Package files are a few hundred bytes; anything this large is not one.
constexpr long kMaxPackageFileSize = 16L * 1024 * 1024;

struct FileCloser {
    void operator()(FILE* file) const noexcept { std::fclose(file); }
};
using File = std::unique_ptr<FILE, FileCloser>;

// Names become file names: nothing that could reach outside the package directory.
bool isSafePackageName(const CString& name) noexcept
{
    if (name.IsEmpty() || name == "." || name == "..") return false;
    return name.Find('\\') < 0 && name.Find('/') < 0 && name.Find(':') < 0;
}

bool readWholeFile(const CString& path, std::string& text)
{
    File file(std::fopen(path, "rb"));
    if (!file) return false;
    char buffer[4096];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) {
        text.append(buffer, got);
        if (text.size() > static_cast<size_t>(kMaxPackageFileSize)) return false;
    }
    return !std::ferror(file.get());
}

HRESULT clsidText(const CLSID& clsid, CString& text)
{
    LPOLESTR wide = nullptr;
    const HRESULT hr = StringFromCLSID(clsid, &wide);
    if (FAILED(hr)) return hr;
    Bstr owned(wide);
    CoTaskMemFree(wide);
    if (!owned.valid()) return E_OUTOFMEMORY;
    return CHelperFns::BSTRtoCString(owned.get(), text) != 0 ? S_OK : E_FAIL;
}

HRESULT parseClsid(const CString& text, CLSID& clsid)
{
    Bstr wide = Bstr::fromAnsi(text);
    if (!wide.valid()) return E_OUTOFMEMORY;
    return CLSIDFromString(wide.get(), &clsid);
}

// Appends the titles of the files matching the pattern, in directory order.
void findTitles(const CString& pattern, CStringArray& titles)
{
    CFileFind finder;
    BOOL more = finder.FindFile(pattern);
    while (more) {
        more = finder.FindNextFile();
        titles.Add(finder.GetFileTitle());
    }
}

// A package name from the caller, refused before anything changes when it is not a plain name;
// `refusal` says why.
HRESULT convertPackageName(BSTR name, CString& packageName, const char*& refusal)
{
    if (CHelperFns::BSTRtoCString(name, packageName) == 0) {
        refusal = "the package name is NULL or cannot be converted to the ANSI code page";
        return E_FAIL;
    }
    if (isSafePackageName(packageName)) return S_OK;
    refusal = "the package name must be a plain file name: not empty, \".\" or \"..\", and without "
              "\\, / or :";
    return E_INVALIDARG;
}

CString packageFile(const CString& directory, const CString& packageName)
{
    return directory + kPackageDirectory + packageName + product::kPackageExtension;
}

}  // namespace

HRESULT STDMETHODCALLTYPE CThermoBroker::GetPackageList(VARIANT* packageNames)
{
    return reported("GetPackageList", [&]() -> HRESULT {
        if (!packageNames) return fail(E_INVALIDARG, "the output argument is NULL");
        CString directory;
        HRESULT hr = GetInstallDir(directory);
        if (FAILED(hr)) return hr;
        CStringArray titles;
        findTitles(directory + kPackageDirectory + "*" + product::kPackageExtension, titles);
        if (titles.GetSize() == 0) {
            hr = GetInstallDir(directory);
            if (FAILED(hr)) return hr;
            findTitles(directory + kFallbackListDirectory + "*" + product::kPackageExtension,
                       titles);
        }
        return stringArrayToVariant(titles, packageNames);
    });
}

// The start of a save or load: the package is named before the directory is looked up, and
// keeps that name whatever happens next.
HRESULT CThermoBroker::namePackage(BSTR name, CString& packageName, CString& directory)
{
    const char* refusal = nullptr;
    const HRESULT hr = convertPackageName(name, packageName, refusal);
    if (FAILED(hr)) return fail(hr, refusal);
    m_strPackageName = packageName;
    return GetInstallDir(directory);
}

HRESULT STDMETHODCALLTYPE CThermoBroker::SavePackage(BSTR name)
{
    return reported("SavePackage", [&]() -> HRESULT {
        CString packageName, directory;
        HRESULT hr = namePackage(name, packageName, directory);
        if (FAILED(hr)) return hr;

        PackageDefinition definition;
        definition.hasPropertyServer = true;
        hr = clsidText(m_clsidPropertyServer, definition.propertyServerClsid);
        if (FAILED(hr)) return hr;
        definition.name = m_strPackageName;
        definition.description = m_strPackageDescription;
        definition.propertyPackage = m_strPropertyPackage;
        definition.componentIds = m_componentIds.current()->stored();
        definition.phaseIds = m_arrPhaseIds;
        definition.auxiliaryIds = m_arrAuxiliaryIds;
        std::string text;
        if (!writePackage(definition, text))
            return fail(E_INVALIDARG, "a name, description or id of the package contains a line "
                                      "break, which the package file cannot hold");
        const CString path = packageFile(directory, packageName);
        hr = replaceFileContent(directory + kPackageDirectory, path, text);
        if (FAILED(hr)) return fail(hr, "the package file " + path + " cannot be written");
        return hr;
    });
}

HRESULT STDMETHODCALLTYPE CThermoBroker::LoadPackage(BSTR name)
{
    return reported("LoadPackage", [&]() -> HRESULT {
        CString packageName, directory;
        HRESULT hr = namePackage(name, packageName, directory);
        if (FAILED(hr)) return hr;

        std::string text;
        const CString path = packageFile(directory, packageName);
        if (!readWholeFile(path, text))
            return fail(E_FAIL, "no package file of that name can be read in the package "
                                "directory (" +
                                    path + ")");
        PackageDefinition definition;
        const PackageRead read = readPackage(text, definition);
        if (read == PackageRead::Unreadable)
            return fail(E_FAIL, "the package file " + path + " is not a package file");

        CLSID propertyServer = m_clsidPropertyServer;
        if (definition.hasPropertyServer) {
            hr = parseClsid(definition.propertyServerClsid, propertyServer);
            if (FAILED(hr)) {
                // An invalid CLSID line stops the load there, with name and description read.
                m_strPackageName = definition.name;
                m_strPackageDescription = definition.description;
                return fail(hr,
                            "the package file " + path + " names no valid property server CLSID");
            }
        }
        if (read != PackageRead::Complete)
            return fail(E_FAIL, "the package file " + path + " ends before all its lists");
        applyLoadedPackage(definition, propertyServer);
        return S_OK;
    });
}

// A loaded package that names another property package or property server would otherwise go
// on calculating with the package resolved before: that one is dropped, the lists just read kept.
void CThermoBroker::applyLoadedPackage(PackageDefinition& definition, const CLSID& propertyServer)
{
    // Made first: it is the one step that can fail (out of memory), and must change nothing then.
    auto componentIds = std::make_shared<const ComponentIdList>(std::move(definition.componentIds));
    const bool packageChanged = definition.propertyPackage.Compare(m_strPropertyPackage) != 0 ||
                                !IsEqualCLSID(propertyServer, m_clsidPropertyServer);
    m_strPackageName = definition.name;
    m_strPackageDescription = definition.description;
    m_clsidPropertyServer = propertyServer;
    m_strPropertyPackage = definition.propertyPackage;
    m_nFileComponentCount = definition.fileComponentCount;
    m_componentIds.replace(std::move(componentIds));
    m_arrPhaseIds = std::move(definition.phaseIds);
    m_arrAuxiliaryIds = std::move(definition.auxiliaryIds);
    if (packageChanged) invalidatePackage();
}

HRESULT STDMETHODCALLTYPE CThermoBroker::DeletePackage(BSTR name)
{
    return reported("DeletePackage", [&]() -> HRESULT {
        CString packageName;
        const char* refusal = nullptr;
        HRESULT hr = convertPackageName(name, packageName, refusal);
        if (FAILED(hr)) return fail(hr, refusal);
        CString directory;
        hr = GetInstallDir(directory);
        if (FAILED(hr)) return hr;
        const CString path = packageFile(directory, packageName);
        const DWORD error = CFile::Remove(path);
        // A package that is not there is deleted already; any other failure is reported.
        if (error == ERROR_SUCCESS || error == ERROR_FILE_NOT_FOUND ||
            error == ERROR_PATH_NOT_FOUND)
            return S_OK;
        return fail(HRESULT_FROM_WIN32(error), "the package file " + path + " cannot be deleted");
    });
}
