// The ten most recently opened data files, newest first, as the File menu
// lists them.
#pragma once

#include <array>
#include <string>

namespace korven::app {

class TRecentFiles {
 public:
  static constexpr int kCapacity = 10;
  using Entries = std::array<std::string, kCapacity>;

  // Takes the stored slots, newest first. Empty slots are dropped so that
  // the entries that remain keep their order without gaps.
  void Assign(const Entries& stored);
  // All ten slots, newest first; empty strings for empty slots.
  const Entries& Slots() const { return slots_; }
  const std::string& At(int index) const { return slots_.at(static_cast<std::size_t>(index)); }
  // Number of non-empty entries (the menu shows this many).
  int Count() const;

  // Puts a name at the top. A name already first changes nothing; a name
  // further down moves to the top and the entries above its old slot move
  // down one; a new name pushes every entry down and the tenth is dropped.
  // Names compare exactly, case included. Returns true when the list
  // changed.
  bool Add(const std::string& name);

  // The menu text of entry `index` (0-based): its number from 1, a blank
  // and its path, where a path inside `currentFolder` is shown relative to
  // it ("1 pile.kvd"); other paths are shown in full.
  std::string MenuText(int index, const std::string& currentFolder, char separator) const;

 private:
  Entries slots_{};
};

}  // namespace korven::app
