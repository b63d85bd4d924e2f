// The files a command writes (diagrams, points), and their paths as the user is told them.
#pragma once
#include <string>

// The absolute form of `path`, or `path` itself when it has none.
std::wstring fullPath(const std::wstring& path);

// Writes the bytes, replacing the file; throws HostFailure (Setup) naming the full path.
void writeFile(const std::wstring& path, const std::string& bytes);
