// The steps of saving a data file that Linux and Windows take differently:
// creating the new file beside the old one, pushing it to the disk, and
// putting it in the old one's place. The rest of the application calls no
// system function of its own.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

namespace korven::app::platform {

// A new file, created only when no file of that name exists (errno EEXIST
// otherwise), open for writing in binary. Any characters in the name.
std::FILE* CreateNewFile(const std::filesystem::path& path);

// Pushes what was written to `file` down to the disk.
bool FlushToDisk(std::FILE* file);

// Puts the file `from` in the place of `to`, replacing it in one step of the
// system. The system's reason when it cannot, otherwise empty.
std::string ReplaceFile(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace korven::app::platform
