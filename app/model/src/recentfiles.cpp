/*
 * Keeps a fixed set of recent file names, newest first, with empty strings as unused slots. Add
 * moves a name to the front and shifts the others down, dropping the last when the name is new.
 * MenuText numbers an entry from 1 and shortens it relative to the current folder.
 */
#include "korven/app/recentfiles.h"

#include <algorithm>

namespace korven::app {

void TRecentFiles::Assign(const Entries& stored) {
  slots_ = {};
  std::size_t next = 0;
  for (const std::string& name : stored)
    if (!name.empty()) slots_[next++] = name;
}

int TRecentFiles::Count() const {
  return static_cast<int>(std::count_if(slots_.begin(), slots_.end(),
                                        [](const std::string& name) { return !name.empty(); }));
}

bool TRecentFiles::Add(const std::string& name) {
  // A name already in front changes nothing, and false tells the caller so.
  if (name.empty() || slots_.front() == name) return false;
  auto found = std::find(slots_.begin() + 1, slots_.end(), name);
  // Without the name the last slot is the one that drops out.
  if (found == slots_.end()) found = slots_.end() - 1;
  // Example: adding c to [a,b,c,d] gives [c,a,b,d]; adding e gives [e,a,b,c].
  std::move_backward(slots_.begin(), found, found + 1);
  slots_.front() = name;
  return true;
}

std::string TRecentFiles::MenuText(int index, const std::string& currentFolder, char separator) const {
  std::string path = At(index);
  if (!currentFolder.empty()) {
    std::string prefix = currentFolder;
    if (prefix.back() != separator) prefix += separator;
    // The path must be longer than the prefix, so an entry equal to the folder itself is never
    // shown blank.
    if (path.size() > prefix.size() && path.compare(0, prefix.size(), prefix) == 0)
      path.erase(0, prefix.size());
  }
  return std::to_string(index + 1) + " " + path;
}

}  // namespace korven::app
