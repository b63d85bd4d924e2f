/*
 * Gives the thermo-cli tests one shared installation and the helpers that check what the program
 * wrote. SetUpTestSuite creates the scratch directory before anything else, because installDir()
 * and workDir() both dereference s_scratch; TearDownTestSuite uninstalls and then releases it. In
 * between, cli() runs the program in the scratch directory, and fileText() or loadSvg() reads its
 * output back. The document from loadSvg() goes to hasNode() and curvePoints(), which rely on the
 * XPath settings made there.
 */
#include "CliTestSupport.h"

#include <cstdio>
#include <sstream>

#include "Bstr.h"
#include "Variant.h"

using namespace testsupport;

namespace {

// IXMLDOMDocument2 (with XPath selection), which the import libraries do not define.
constexpr IID kIidXmlDocument2 = {
    0x2933BF95, 0x7B36, 0x11D2, {0xB2, 0x0E, 0x00, 0xC0, 0x4F, 0x98, 0x3E, 0x60}};

}  // namespace

std::unique_ptr<ScratchDirectory> CliTest::s_scratch;

void CliTest::SetUpTestSuite()
{
    s_scratch = std::make_unique<ScratchDirectory>(L"thermo-cli-test");
    const ProgramRun run =
        runDistProgram(L"thermo-setup.exe", {L"install", L"--dir", installDir()});
    ASSERT_EQ(0u, run.exitCode) << run.out << run.err;
}

void CliTest::TearDownTestSuite()
{
    const ProgramRun run =
        runProgram(installDir() + L"\\thermo-setup.exe", {L"uninstall", L"--dir", installDir()});
    EXPECT_EQ(0u, run.exitCode) << run.out << run.err;
    // The packages the tests saved stay (they were added later); the installer does not.
    EXPECT_FALSE(fileExists(installDir() + L"\\thermo-setup.exe"));
    EXPECT_FALSE(fileExists(installDir() + L"\\ThermoBroker.dll"));
    // Released last: installDir() reads the path through this pointer in each check above.
    s_scratch.reset();
}

std::wstring CliTest::installDir()
{
    return s_scratch->path() + L"\\installed";
}

std::wstring CliTest::workDir()
{
    return s_scratch->path();
}

ProgramRun CliTest::cli(const std::vector<std::wstring>& args)
{
    return runDistProgram(L"thermo-cli.exe", args, workDir());
}

std::string fileText(const std::wstring& path)
{
    std::string text;
    // A file that cannot be opened yields an empty string, the same as an empty file. Binary mode
    // keeps CR LF pairs as they are on disk.
    if (FILE* f = _wfopen(path.c_str(), L"rb")) {
        char buffer[8192];
        for (size_t n; (n = fread(buffer, 1, sizeof buffer, f)) > 0;) text.append(buffer, n);
        fclose(f);
    }
    return text;
}

bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

ComPtr<IXMLDOMDocument2> loadSvg(const std::wstring& path)
{
    CLSID parser;
    ComPtr<IXMLDOMDocument2> document;
    if (FAILED(CLSIDFromProgID(L"Msxml2.DOMDocument.3.0", &parser)) ||
        FAILED(CoCreateInstance(parser, nullptr, CLSCTX_INPROC_SERVER, kIidXmlDocument2,
                                document.putVoid())))
        return {};
    // MSXML loads asynchronously by default; with this off, load() returns only once parsing has
    // finished.
    document->put_async(VARIANT_FALSE);
    Variant file;
    file->vt = VT_BSTR;
    file->bstrVal = SysAllocString(path.c_str());
    VARIANT_BOOL loaded = VARIANT_FALSE;
    // A failed parse returns S_FALSE, which FAILED() would let through, hence the comparison with
    // S_OK.
    if (document->load(*file.get(), &loaded) != S_OK || loaded != VARIANT_TRUE) return {};
    Bstr language(L"SelectionLanguage"), namespaces(L"SelectionNamespaces");
    Variant xpath, svgNamespace;
    xpath->vt = VT_BSTR;
    xpath->bstrVal = SysAllocString(L"XPath");
    svgNamespace->vt = VT_BSTR;
    svgNamespace->bstrVal = SysAllocString(L"xmlns:svg='http://www.w3.org/2000/svg'");
    document->setProperty(language.get(), *xpath.get());
    // XPath never matches an unprefixed name to an element in a namespace, so queries need this
    // svg: binding.
    document->setProperty(namespaces.get(), *svgNamespace.get());
    return document;
}

bool hasNode(IXMLDOMDocument2* document, const wchar_t* xpath)
{
    ComPtr<IXMLDOMNode> node;
    Bstr query(xpath);
    // No match is S_FALSE, also a success code, so only S_OK means a node was found.
    return document->selectSingleNode(query.get(), node.put()) == S_OK;
}

std::vector<std::pair<double, double>> curvePoints(IXMLDOMDocument2* document, const wchar_t* id)
{
    ComPtr<IXMLDOMNode> node;
    Bstr query((std::wstring(L"//svg:polyline[@id='") + id + L"']").c_str());
    if (document->selectSingleNode(query.get(), node.put()) != S_OK) return {};
    ComPtr<IXMLDOMElement> element;
    node.queryInterface(IID_IXMLDOMElement, element);
    Variant points;
    Bstr name(L"points");
    element->getAttribute(name.get(), points.put());
    // A wide string cannot be built from a null pointer, so a null value is read as empty text and
    // gives no points.
    std::wistringstream text(points->bstrVal ? points->bstrVal : L"");
    std::vector<std::pair<double, double>> result;
    double x, y;
    // Takes the separator inside each pair: "10,20 30,40" becomes {10, 20} and {30, 40}.
    wchar_t comma;
    while (text >> x >> comma >> y) result.push_back({x, y});
    return result;
}
