// Saving, loading, listing and deleting package files in a test's own installation directory.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "BrokerTestSupport.h"
#include "ProductClasses.h"
#include "fakes/FakeCom.h"

namespace {

using namespace brokertest;

const std::string kDefaultServer = testenv::guidText(CLSID_DefaultThermoSystem);

class PackageFilesTest : public InstallDirTest {
protected:
    void SetUp() override
    {
        InstallDirTest::SetUp();
        fakes::registerFakes();
        createPackageDirectory();
        broker = newBroker();
        ASSERT_TRUE(broker);
    }

    void configure(const Strings& components, const Strings& phases, const Strings& auxiliary)
    {
        ASSERT_EQ(S_OK, broker->SetPropertyPackageName(bstr("Ideal").get()));
        ASSERT_EQ(S_OK, broker->SetPackageDescription(bstr("a description").get()));
        Variant c, p, a;
        makeStringList(components, c);
        makeStringList(phases, p);
        makeStringList(auxiliary, a);
        ASSERT_EQ(S_OK, broker->SetComponentIds(*c.get()));
        ASSERT_EQ(S_OK, broker->SetPhaseIds(*p.get()));
        ASSERT_EQ(S_OK, broker->SetAuxiliaryIds(*a.get()));
    }

    std::string packageName() { return stringOf(&IThermoBroker::GetPackageName); }
    std::string description() { return stringOf(&IThermoBroker::GetPackageDescription); }
    std::string propertyPackage() { return stringOf(&IThermoBroker::GetPropertyPackageName); }
    std::string server()
    {
        std::string progId;
        BSTR out = nullptr;
        if (SUCCEEDED(broker->GetPropertyServer(&out))) progId = narrow(out);
        SysFreeString(out);
        return progId;
    }
    Strings list(HRESULT (STDMETHODCALLTYPE IThermoBroker::*getter)(VARIANT*))
    {
        Variant v;
        EXPECT_EQ(S_OK, (broker.get()->*getter)(v.get()));
        return stringsOf(*v.get());
    }
    Strings packageList()
    {
        Variant v;
        EXPECT_EQ(S_OK, broker->GetPackageList(v.get()));
        return stringsOf(*v.get());
    }

    ComPtr<IThermoBroker> broker;

private:
    std::string stringOf(HRESULT (STDMETHODCALLTYPE IThermoBroker::*getter)(BSTR*))
    {
        Bstr value;
        EXPECT_EQ(S_OK, (broker.get()->*getter)(value.put()));
        return narrow(value.get());
    }
};

TEST_F(PackageFilesTest, SavedFileHasTheDocumentedLines)
{
    configure({"benzene", "toluene"}, {"Vapor", "Liquid"}, {});
    ASSERT_EQ(S_OK, broker->SavePackage(bstr("Default").get()));
    std::string content;
    ASSERT_TRUE(readFile(packageFile("Default"), content));
    EXPECT_EQ("1.0\r\nDefault\r\na description\r\n" + kDefaultServer +
                  "\r\nIdeal\r\n2\r\nbenzene\r\ntoluene\r\n2\r\nVapor\r\nLiquid\r\n0\r\n",
              content);
    EXPECT_EQ(Strings{"Default"}, packageList());
}

TEST_F(PackageFilesTest, RoundTripRestoresEveryMember)
{
    for (const bool emptyLists : {false, true}) {
        SCOPED_TRACE(emptyLists ? "empty lists" : "filled lists");
        if (emptyLists)
            configure({}, {}, {});
        else
            configure({"water", "ethanol"}, {"Liquid"}, {"aux"});
        ASSERT_EQ(S_OK, broker->SetPropertyServer(bstr("Test.FakeThermoSystem").get()));
        ASSERT_EQ(S_OK, broker->SavePackage(bstr("Round trip").get()));
        const Strings components = list(&IThermoBroker::GetComponentIds);

        ComPtr<IThermoBroker> saved = broker;
        broker = newBroker();
        ASSERT_EQ(S_OK, broker->LoadPackage(bstr("Round trip").get()));
        EXPECT_EQ("Round trip", packageName());
        EXPECT_EQ("a description", description());
        EXPECT_EQ("Ideal", propertyPackage());
        EXPECT_EQ("Test.FakeThermoSystem", server());
        EXPECT_EQ(components, list(&IThermoBroker::GetComponentIds));
        EXPECT_EQ(emptyLists ? Strings{} : Strings{"Liquid"}, list(&IThermoBroker::GetPhaseIds));
        EXPECT_EQ(emptyLists ? Strings{} : Strings{"aux"}, list(&IThermoBroker::GetAuxiliaryIds));
    }
}

TEST_F(PackageFilesTest, OlderFormatKeepsThePropertyServer)
{
    writeFile(packageFile("old"),
              "Old name\r\nOld description\r\nIdeal\r\n1\r\nwater\r\n0\r\n0\r\n");
    ASSERT_EQ(S_OK, broker->SetPropertyServer(bstr("Test.FakeThermoSystem").get()));
    ASSERT_EQ(S_OK, broker->LoadPackage(bstr("old").get()));
    EXPECT_EQ("Old name", packageName()) << "the name in the file replaces the one asked for";
    EXPECT_EQ("Old description", description());
    EXPECT_EQ("Ideal", propertyPackage());
    EXPECT_EQ("Test.FakeThermoSystem", server());
    EXPECT_EQ(Strings{"water"}, list(&IThermoBroker::GetComponentIds));
}

TEST_F(PackageFilesTest, TrailingSpacesAreLostLeadingKept)
{
    writeFile(packageFile("spaces"), "1.0\r\n  name  \r\n desc \r\n" + kDefaultServer +
                                         "  \r\n pkg \r\n2\r\n  a  \r\nb\t\r\n1\r\n L \r\n0\r\n");
    ASSERT_EQ(S_OK, broker->LoadPackage(bstr("spaces").get()));
    EXPECT_EQ("  name", packageName());
    EXPECT_EQ(" desc", description());
    EXPECT_EQ(" pkg", propertyPackage());
    EXPECT_EQ((Strings{"  a", "b"}), list(&IThermoBroker::GetComponentIds));
    EXPECT_EQ(Strings{" L"}, list(&IThermoBroker::GetPhaseIds));
}

TEST_F(PackageFilesTest, DataDirectoryIsTheListFallbackOnly)
{
    const std::string data = m_dir + "\\Data";
    CreateDirectoryA(data.c_str(), nullptr);
    writeFile(data + "\\first.mm", "first\r\nd\r\np\r\n0\r\n0\r\n0\r\n");
    writeFile(data + "\\second.mm", "second\r\nd\r\np\r\n0\r\n0\r\n0\r\n");
    writeFile(data + "\\ignored.txt", "");
    Strings names = packageList();
    std::sort(names.begin(), names.end());
    EXPECT_EQ((Strings{"first", "second"}), names);
    EXPECT_EQ(E_FAIL, broker->LoadPackage(bstr("first").get()));

    writeFile(packageFile("own"), "own\r\nd\r\np\r\n0\r\n0\r\n0\r\n");
    EXPECT_EQ(Strings{"own"}, packageList()) << "the fallback is for an empty directory only";
}

TEST_F(PackageFilesTest, MissingPackageDirectory)
{
    RemoveDirectoryA(packageDirectory().c_str());
    EXPECT_EQ(E_FAIL, broker->SavePackage(bstr("lost").get()));
    EXPECT_EQ("lost", packageName()) << "the name is kept whatever happens next";
    EXPECT_EQ(Strings{}, packageList());
    EXPECT_EQ(E_FAIL, broker->LoadPackage(bstr("lost").get()));
    EXPECT_EQ(S_OK, broker->DeletePackage(bstr("lost").get()));
}

// A file the reader cannot read faithfully loads nothing: every member but the name keeps its
// value from before the call.
TEST_F(PackageFilesTest, MalformedFilesChangeNothingButTheName)
{
    const std::string header = "1.0\r\nname\r\ndesc\r\n" + kDefaultServer + "\r\npkg\r\n";
    const struct {
        const char* label;
        std::string content;
    } rows[] = {
        {"empty file", ""},
        {"ends after the name", "1.0\r\nname\r\n"},
        {"count without a number", header + "some\r\n"},
        {"negative count", header + "-2\r\n0\r\n0\r\n"},
        {"more lines promised than present", header + "3\r\nwater\r\n"},
        {"auxiliary list missing", header + "0\r\n0\r\n"},
        {"line longer than the buffer",
         header + "1\r\n" + std::string(1100, 'x') + "\r\n0\r\n0\r\n"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        configure({"kept"}, {"Vapor"}, {});
        writeFile(packageFile("bad"), row.content);
        EXPECT_EQ(E_FAIL, broker->LoadPackage(bstr("bad").get()));
        EXPECT_EQ("bad", packageName());
        EXPECT_EQ("a description", description());
        EXPECT_EQ("Ideal", propertyPackage());
        EXPECT_EQ(Strings{"kept"}, list(&IThermoBroker::GetComponentIds));
        EXPECT_EQ(Strings{"Vapor"}, list(&IThermoBroker::GetPhaseIds));
    }
}

TEST_F(PackageFilesTest, InvalidClsidLineStopsAfterNameAndDescription)
{
    configure({"kept"}, {}, {});
    writeFile(packageFile("clsid"),
              "1.0\r\nread name\r\nread desc\r\nnot-a-clsid\r\nother\r\n0\r\n0\r\n0\r\n");
    const HRESULT hr = broker->LoadPackage(bstr("clsid").get());
    EXPECT_TRUE(FAILED(hr));
    EXPECT_NE(E_FAIL, hr) << "the CLSID conversion's own error";
    EXPECT_EQ("read name", packageName());
    EXPECT_EQ("read desc", description());
    EXPECT_EQ("Ideal", propertyPackage());
    EXPECT_EQ(Strings{"kept"}, list(&IThermoBroker::GetComponentIds));
}

TEST_F(PackageFilesTest, NamesThatAreNotPlainFileNamesAreRefused)
{
    writeFile(m_dir + "\\outside.mm", "outside\r\nd\r\np\r\n0\r\n0\r\n0\r\n");
    ASSERT_EQ(S_OK, broker->SetPackageName(bstr("before").get()));
    for (const char* name :
         {"", ".", "..", "..\\outside", "../outside", "a/b", "c:x", "\\\\host\\x"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(E_INVALIDARG, broker->SavePackage(bstr(name).get()));
        EXPECT_EQ(E_INVALIDARG, broker->LoadPackage(bstr(name).get()));
        EXPECT_EQ(E_INVALIDARG, broker->DeletePackage(bstr(name).get()));
        EXPECT_EQ("before", packageName());
    }
    std::string untouched;
    EXPECT_TRUE(readFile(m_dir + "\\outside.mm", untouched));
    EXPECT_EQ(Strings{}, packageList());
    EXPECT_EQ(E_FAIL, broker->SavePackage(nullptr));
    EXPECT_EQ(E_FAIL, broker->LoadPackage(nullptr));
    EXPECT_EQ(E_FAIL, broker->DeletePackage(nullptr));
}

TEST_F(PackageFilesTest, ValuesWithLineBreaksAreNotSaved)
{
    configure({"ok"}, {}, {});
    ASSERT_EQ(S_OK, broker->SavePackage(bstr("p").get()));
    std::string before;
    ASSERT_TRUE(readFile(packageFile("p"), before));

    Variant broken;
    makeStringList({"two\r\nlines"}, broken);
    ASSERT_EQ(S_OK, broker->SetPhaseIds(*broken.get()));
    EXPECT_EQ(E_INVALIDARG, broker->SavePackage(bstr("p").get()));
    std::string after;
    ASSERT_TRUE(readFile(packageFile("p"), after));
    EXPECT_EQ(before, after) << "the file was changed";
}

TEST_F(PackageFilesTest, SaveReplacesWholeAndLeavesNoTemporaryFile)
{
    writeFile(packageFile("p"), std::string(5000, 'o'));
    configure({"water"}, {}, {});
    ASSERT_EQ(S_OK, broker->SavePackage(bstr("p").get()));
    std::string content;
    ASSERT_TRUE(readFile(packageFile("p"), content));
    EXPECT_EQ(0u, content.find("1.0\r\np\r\n"));
    EXPECT_EQ(std::string::npos, content.find('o', content.find("Ideal") + 5));

    WIN32_FIND_DATAA found;
    HANDLE h = FindFirstFileA((packageDirectory() + "\\*").c_str(), &found);
    ASSERT_NE(INVALID_HANDLE_VALUE, h);
    Strings files;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) files.push_back(found.cFileName);
    } while (FindNextFileA(h, &found));
    FindClose(h);
    EXPECT_EQ(Strings{"p.mm"}, files);
}

TEST_F(PackageFilesTest, Delete)
{
    configure({}, {}, {});
    ASSERT_EQ(S_OK, broker->SavePackage(bstr("gone").get()));
    EXPECT_EQ(S_OK, broker->DeletePackage(bstr("gone").get()));
    EXPECT_EQ(Strings{}, packageList());
    EXPECT_EQ(S_OK, broker->DeletePackage(bstr("never there").get()));

    ASSERT_EQ(S_OK, broker->SavePackage(bstr("busy").get()));
    // Open without delete sharing: the deletion fails and says so.
    HANDLE open = CreateFileA(packageFile("busy").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, open);
    EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_SHARING_VIOLATION),
              broker->DeletePackage(bstr("busy").get()));
    CloseHandle(open);
    EXPECT_EQ(Strings{"busy"}, packageList());
}

// Loading a package that names another property package drops the package resolved before;
// loading one that names the same keeps it.
TEST_F(PackageFilesTest, LoadingAnotherPackageDropsTheResolvedOne)
{
    fakes::record().clear();
    ASSERT_EQ(S_OK, broker->SetPropertyServer(bstr("Test.FakeThermoSystem").get()));
    configure({"water"}, {}, {});
    ASSERT_EQ(S_OK, broker->SavePackage(bstr("same").get()));
    ASSERT_EQ(S_OK, broker->SetPropertyPackageName(bstr("Other").get()));
    Variant methane;
    makeStringList({"methane"}, methane);
    ASSERT_EQ(S_OK, broker->SetComponentIds(*methane.get()));
    ASSERT_EQ(S_OK, broker->SavePackage(bstr("other").get()));
    ASSERT_EQ(S_OK, broker->SetPropertyPackageName(bstr("Ideal").get()));

    ComPtr<IDispatch> package;
    ASSERT_EQ(S_OK, broker->GetPropertyPackage(package.put()));
    package.reset();
    ASSERT_EQ(S_OK, broker->LoadPackage(bstr("same").get()));
    EXPECT_EQ(1, fakes::record().livePackages);

    ASSERT_EQ(S_OK, broker->LoadPackage(bstr("other").get()));
    EXPECT_EQ(0, fakes::record().livePackages);
    ASSERT_EQ(S_OK, broker->GetPropertyPackage(package.put()));
    EXPECT_EQ(1, fakes::record().count("resolve Other"));
    EXPECT_EQ(Strings{"methane"}, list(&IThermoBroker::GetComponentIds))
        << "the lists come from the file, not emptied by the change";
}

}  // namespace

namespace {

using namespace brokertest;

// Every failing method leaves a description naming itself and the cause, for hosts early bound
// (the thread's error information, which ISupportErrorInfo promises) and late bound (EXCEPINFO).
TEST_F(PackageFilesTest, FailuresNameTheMethodAndTheCause)
{
    ComPtr<ICapeThermoMaterialTemplate> materialTemplate;
    ASSERT_EQ(S_OK, broker.queryInterface(IID_ICapeThermoMaterialTemplate, materialTemplate));
    Variant values;
    const struct {
        const char* label;
        std::function<HRESULT()> call;
        HRESULT hr;
        std::string description;
    } rows[] = {
        {"a package that is not there", [&] { return broker->LoadPackage(bstr("absent").get()); },
         E_FAIL,
         "LoadPackage: no package file of that name can be read in the package directory (" +
             packageFile("absent") + ")"},
        {"a name with a path", [&] { return broker->SavePackage(bstr("a/b").get()); }, E_INVALIDARG,
         "SavePackage: the package name must be a plain file name: not empty, \".\" or \"..\", "
         "and without \\, / or :"},
        {"an unknown property server",
         [&] { return broker->SetPropertyServer(bstr("No.Such.Server").get()); }, CO_E_CLASSSTRING,
         "SetPropertyServer: no property server is registered under the ProgID 'No.Such.Server'"},
        {"an unknown stand-alone package",
         [&] {
             broker->SetPropertyServer(bstr("StandAlone.PropertyPackages").get());
             broker->SetPropertyPackageName(bstr("Test.NoSuchPackage").get());
             ComPtr<IDispatch> package;
             return broker->GetPropertyPackage(package.put());
         },
         CO_E_CLASSSTRING,
         "GetPropertyPackage: no property package is registered under the ProgID "
         "'Test.NoSuchPackage'"},
        {"the template's SetProp",
         [&] { return materialTemplate->SetProp(bstr("temperature").get(), *values.get()); },
         E_NOTIMPL,
         "SetProp: a material template holds no values: set them on the material objects it "
         "makes"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        SetErrorInfo(0, nullptr);
        EXPECT_EQ(row.hr, row.call());
        ComPtr<IErrorInfo> info;
        ASSERT_EQ(S_OK, GetErrorInfo(0, info.put()));
        Bstr description, source;
        info->GetDescription(description.put());
        info->GetSource(source.put());
        EXPECT_EQ(row.description, narrow(description.get()));
        EXPECT_EQ("Orvex.Quorvix", narrow(source.get()));
    }

    ComPtr<ISupportErrorInfo> support;
    ASSERT_EQ(S_OK, broker.queryInterface(IID_ISupportErrorInfo, support));
    for (const IID* iid :
         {&IID_IThermoBroker, &IID_ICapeThermoMaterialTemplate, &IID_ICapeIdentification})
        EXPECT_EQ(S_OK, support->InterfaceSupportsErrorInfo(*iid));
    EXPECT_EQ(S_FALSE, support->InterfaceSupportsErrorInfo(IID_ICapeThermoMaterialObject));

    ComPtr<IDispatch> dispatch;
    ASSERT_EQ(S_OK, broker.queryInterface(IID_IDispatch, dispatch));
    DISPID id = 0;
    LPOLESTR names[] = {const_cast<LPOLESTR>(L"LoadPackage")};
    ASSERT_EQ(S_OK, dispatch->GetIDsOfNames(IID_NULL, names, 1, 0, &id));
    Bstr absent = bstr("absent");
    VARIANTARG argument;
    argument.vt = VT_BSTR;
    argument.bstrVal = absent.get();
    DISPPARAMS params = {&argument, nullptr, 1, 0};
    EXCEPINFO exception = {};
    EXPECT_EQ(DISP_E_EXCEPTION, dispatch->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr,
                                                 &exception, nullptr));
    EXPECT_EQ(E_FAIL, exception.scode);
    EXPECT_EQ(rows[0].description, narrow(exception.bstrDescription));
    SysFreeString(exception.bstrDescription);
    SysFreeString(exception.bstrSource);
    SysFreeString(exception.bstrHelpFile);
}

}  // namespace
