// Replacing a file's whole content so that a failure or a crash at any moment leaves the old file
// or the new one, never part of either: the text goes to a new temporary file beside the target,
// is forced to disk, and only then moves over the target in one step.
#pragma once
#include <windows.h>

#include <cstdio>
#include <functional>
#include <string>

// Writes size bytes at data to file and returns how many it wrote; fewer is a failed write (a
// full disk, a lost share).
using ChunkWriter = std::function<size_t(const char* data, size_t size, FILE* file)>;

// The plain std::fwrite that saves use.
size_t writeChunk(const char* data, size_t size, FILE* file);

// The text is handed to the writer in pieces of at most this many bytes, so that a test can make
// any one write fail.
inline constexpr size_t kReplaceChunkSize = 4096;

// S_OK once path holds exactly text. E_FAIL when the temporary file cannot be made in directory,
// written, forced to disk or moved over path; path is then as it was and the temporary file gone.
HRESULT replaceFileContent(const char* directory, const char* path, const std::string& text,
                           const ChunkWriter& write = writeChunk);
