// The commands of the main window, declared once: kMenus lists the menus,
// kCommands every menu item and tool-bar button in the order they appear,
// with its text, short cut, picture, hint, handler, enabling rule and check
// mark. TMainForm builds its menu bar, tool bar and actions from them and
// refreshes the enabling from the rules; a new command is one row (and its
// handler).
//
// A row whose List is set stands for a list of items that the window fills
// itself: the recent files, the twelve result graphs (from kResultGraphs)
// and the open child windows.
#pragma once

#include <array>
#include <cstddef>

#include "korven/window/icons.h"

namespace korven::window {

class TMainForm;

// The menus, and the tool bar as a place of commands.
enum class Menu {
  None,  // no menu: a short cut of the window
  File,
  Data,
  Units,
  Design,
  Method,
  Computation,
  Graphics,
  Window,
  Help,
  ToolBar,
};

struct TMenuRow {
  Menu Id;
  Menu Parent;        // Menu::None: on the menu bar
  const char* Title;  // "&" marks the access key
  const char* Name;   // object name
  // The active child window stores its values when the menu opens; with an
  // invalid entry it keeps the focus and the menu closes again.
  bool StoresChild;
};

// The menus in the order of the menu bar; submenus sit in their parent
// where their first command stands.
inline constexpr std::array<TMenuRow, 9> kMenus{{
    {Menu::File, Menu::None, "&File", "FileMenu", true},
    {Menu::Data, Menu::None, "Da&ta", "DataMenu", true},
    {Menu::Units, Menu::Data, "&Units", "UnitsMenu", false},
    {Menu::Design, Menu::Data, "Design Method (ASD or LRFD)", "DesignMenu", false},
    {Menu::Method, Menu::Data, "&Computation Methods", "MethodMenu", false},
    {Menu::Computation, Menu::None, "&Computation", "CompMenu", true},
    {Menu::Graphics, Menu::None, "&Graphics", "GraphicsMenu", false},
    {Menu::Window, Menu::None, "&Window", "WindowMenu", false},
    {Menu::Help, Menu::None, "&Help", "HelpMenu", true},
}};

enum class Command {
  FileNew,
  FileOpen,
  FileSave,
  FileSaveAs,
  FileExportReport,
  FilePrintReport,
  FileRecent,
  FileExit,
  DataTitle,
  UnitsEnglish,
  UnitsSI,
  DesignASD,
  DesignLRFD,
  DataShaft,
  DataLayers,
  DataSafety,
  MethodLength,
  MethodLoad,
  DataWater,
  DataOptions,
  CompRun,
  CompViewOutput,
  CompInputText,
  CompNotes,
  CompOutputText,
  CompElevation,
  GraphItems,
  WindowCascade,
  WindowArrange,
  WindowItems,
  HelpContents,
  HelpManual,
  HelpTechnical,
  HelpAbout,
  HelpUpdates,
  ToolNew,
  ToolOpen,
  ToolSave,
  ToolRun,
  ToolLayers,
  ToolOutput,
  ToolElevation,
  ToolCombine,
  ToolCombineD,
  ToolSettlement,
  WindowCloseChild,
  Count,
};
inline constexpr std::size_t kCommandCount = static_cast<std::size_t>(Command::Count);

// The lists a row may stand for.
enum class CommandList { None, RecentFiles, Graphs, Windows };

struct TCommandRow {
  Command Id;
  Menu Place;
  const char* Name;                    // object name
  const char* Text = nullptr;          // menu text; a tool button shows its hint
  void (TMainForm::*Handler)() = nullptr;
  const char* Shortcut = nullptr;      // portable text, "Ctrl+N"
  ToolIcon Icon = ToolIcon::None;
  const char* Hint = nullptr;          // tool tip and status-bar text
  bool (*Enabled)(const TMainForm&) = nullptr;  // none: always enabled
  bool (*Checked)(const TMainForm&) = nullptr;  // a radio item of its submenu
  bool SeparatorBefore = false;
  CommandList List = CommandList::None;
};

// Every command, in menu and tool-bar order, row i for Command i.
extern const std::array<TCommandRow, kCommandCount> kCommands;

inline const TCommandRow& CommandRow(Command id) { return kCommands[static_cast<std::size_t>(id)]; }
const TMenuRow& MenuRow(Menu id);

}  // namespace korven::window
