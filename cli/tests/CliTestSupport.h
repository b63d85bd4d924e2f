// What the thermo-cli tests share: the installation made once per suite by thermo-setup in a
// private directory, running thermo-cli there, reading the files it writes, and the system's
// own XML parser to read an SVG back.
#pragma once
#include <windows.h>
#include <msxml2.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ComPtr.h"
#include "RunProgram.h"

class CliTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    // Uninstalled by the copy of thermo-setup inside the installation: nothing else is needed.
    static void TearDownTestSuite();
    static std::wstring installDir();
    static std::wstring workDir();
    // thermo-cli from dist/, run in workDir().
    static testsupport::ProgramRun cli(const std::vector<std::wstring>& args);

private:
    static std::unique_ptr<testsupport::ScratchDirectory> s_scratch;
};

std::string fileText(const std::wstring& path);
bool contains(const std::string& text, const std::string& part);

// The SVG file parsed by MSXML with XPath selection and the svg: prefix bound, or null when it is
// not well-formed XML.
ComPtr<IXMLDOMDocument2> loadSvg(const std::wstring& path);
bool hasNode(IXMLDOMDocument2* document, const wchar_t* xpath);
// The polyline's points in SVG coordinates.
std::vector<std::pair<double, double>> curvePoints(IXMLDOMDocument2* document, const wchar_t* id);
