/*
 * Carries one success flag through writing, flushing, committing and closing, so the move is tried
 * only after all of them succeed. Every failure after the temporary file exists ends in its
 * deletion.
 */
#include "AtomicFileReplace.h"

#include <io.h>

#include <algorithm>
#include <memory>

namespace {

struct FileCloser {
    void operator()(FILE* file) const noexcept { std::fclose(file); }
};
using File = std::unique_ptr<FILE, FileCloser>;

bool writeAll(const std::string& text, const ChunkWriter& write, FILE* file)
{
    // 10000 bytes go out as 4096, 4096 and 1808; empty text succeeds without calling the writer.
    for (size_t done = 0; done < text.size();) {
        const size_t piece = std::min(kReplaceChunkSize, text.size() - done);
        if (write(text.data() + done, piece, file) != piece) return false;
        done += piece;
    }
    return true;
}

}  // namespace

size_t writeChunk(const char* data, size_t size, FILE* file)
{
    return std::fwrite(data, 1, size, file);
}

HRESULT replaceFileContent(const char* directory, const char* path, const std::string& text,
                           const ChunkWriter& write)
{
    char temporary[MAX_PATH];
    // The 0 makes this call create the file, so it needs deleting even if fopen fails.
    if (GetTempFileNameA(directory, "mm", 0, temporary) == 0) return E_FAIL;
    bool written = false;
    if (File file{std::fopen(temporary, "wb")}) {
        // fflush must precede _commit, which forces out only what has left the stdio buffer.
        written = writeAll(text, write, file.get()) && std::fflush(file.get()) == 0 &&
                  _commit(_fileno(file.get())) == 0;
        // Closed even after a failed write, because Windows will not move or delete a file fopen
        // still holds; release() prevents a second close.
        written = (std::fclose(file.release()) == 0) && written;
    }
    if (written && MoveFileExA(temporary, path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return S_OK;
    DeleteFileA(temporary);
    return E_FAIL;
}
