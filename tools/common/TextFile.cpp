/*
 * Writes to a temporary file beside the target and renames it into place, so a failed write leaves
 * an existing target untouched.
 */
#include "TextFile.h"

#include <fstream>
#include <stdexcept>
#include <system_error>

namespace fs = std::filesystem;

namespace assettools {

void TextFile::write(const fs::path& path, const std::string& text)
{
    const fs::path temporary = path.string() + ".tmp";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file << text;
        file.flush();
        // Checked after the flush, so errors held back by buffering count too.
        if (!file)
            throw std::runtime_error(temporary.string() + ": cannot write");
    }
    std::error_code error;
    fs::rename(temporary, path, error);
    if (error)
        throw std::runtime_error(path.string() + ": cannot replace: " + error.message());
}

} // namespace assettools
