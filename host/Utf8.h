// UTF-8 is what a host writes: to the console and to the files it makes (SVG, CSV, the manifest).
#pragma once
#include <string>

std::string utf8(const std::wstring& text);
std::wstring fromUtf8(const std::string& text);

// Writes text to stdout or stderr as UTF-8.
void printOut(const std::wstring& text);
void printError(const std::wstring& text);
