/*
 * Builds, at compile time, the table of every window command: its menu or tool-bar place, object
 * name, menu text, handler on TMainForm, shortcut, icon, hint, and the rules that enable it or
 * check it. The rules are small predicates over the form's session, and each reads either the
 * project data (IUNIT, ILRFD, IDES) or whether a file next to the data file exists. A
 * static_assert proves that row i is the row of Command i, so kCommands can be indexed by a
 * Command value with no search. MenuRow finds a menu's own row in kMenus by a linear search.
 */
#include "korven/window/commands.h"

#include "korven/app/filenames.h"
#include "korven/window/mainform.h"

namespace korven::window {

namespace {

using F = TMainForm;

// Enabling rules and check marks, over the session.
bool SafetyFactorsApply(const F& f) { return f.Session().SafetyFactorsApply(); }
bool DataFileExists(const F& f) { return f.Session().DataFileExists(); }
// Notes and report differ only in the extension handed to TwinFileExists, so both follow whatever
// file name the session holds at the moment the rule is asked.
bool NotesExist(const F& f) { return f.Session().TwinFileExists(app::kNotesExtension); }
bool ReportExists(const F& f) { return f.Session().TwinFileExists(app::kReportExtension); }
// Shared by the three combined and settlement tool buttons, so they are enabled or disabled
// together.
bool PlotsAvailable(const F& f) { return f.Session().PlotsAvailable(); }
bool ReportAvailable(const F& f) { return f.Session().ReportAvailable(); }
// English holds for any IUNIT other than 2, SI only for exactly 2, so a value outside 1 and 2
// still checks exactly one of the pair.
bool English(const F& f) { return f.Session().Data().IUNIT != 2; }
bool SI(const F& f) { return f.Session().Data().IUNIT == 2; }
// ASD is any ILRFD but 1 and LRFD exactly 1; each pair of rules is complementary, so one item of
// each radio pair is always checked.
bool ASD(const F& f) { return f.Session().Data().ILRFD != 1; }
bool LRFD(const F& f) { return f.Session().Data().ILRFD == 1; }
// IDES 1 means the design load is given; every other value counts as the length being given.
bool LengthGiven(const F& f) { return f.Session().Data().IDES != 1; }
bool LoadGiven(const F& f) { return f.Session().Data().IDES == 1; }

// A constexpr function, so the static_assert below can run it; it fails at the first row whose Id,
// taken as an index, differs from its position. Inserting a row in the middle shifts every later
// row by one, so the build stops there unless Command gains a member at the same place.
constexpr bool InCommandOrder(const std::array<TCommandRow, kCommandCount>& rows) {
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (static_cast<std::size_t>(rows[i].Id) != i) return false;
  return true;
}

// Designated initializers name only the fields a row needs; omitted fields keep their defaults.
// Rows with a List, such as FileRecent, GraphItems and WindowItems, have no Text or Handler and
// mark where a list of items goes. The final row has Menu::None, so it sits in no menu and acts
// only through its shortcut.
constexpr std::array<TCommandRow, kCommandCount> kRows{{
    // File.
    {.Id = Command::FileNew, .Place = Menu::File, .Name = "FileNew", .Text = "&New", .Handler = &F::FileNewClick,
     .Shortcut = "Ctrl+N"},
    {.Id = Command::FileOpen, .Place = Menu::File, .Name = "FileOpen", .Text = "&Open...",
     .Handler = &F::FileOpenClick, .Shortcut = "Ctrl+O"},
    {.Id = Command::FileSave, .Place = Menu::File, .Name = "FileSave", .Text = "&Save", .Handler = &F::FileSaveClick,
     .Shortcut = "Ctrl+S"},
    {.Id = Command::FileSaveAs, .Place = Menu::File, .Name = "FileSaveAs", .Text = "Save &As...",
     .Handler = &F::FileSaveAsClick},
    {.Id = Command::FileExportReport, .Place = Menu::File, .Name = "FileExportReport",
     .Text = "Export &Report (PDF)...", .Handler = &F::FileExportReportClick, .Enabled = ReportAvailable,
     .SeparatorBefore = true},
    {.Id = Command::FilePrintReport, .Place = Menu::File, .Name = "FilePrintReport", .Text = "&Print Report...",
     .Handler = &F::FilePrintReportClick, .Enabled = ReportAvailable},
    {.Id = Command::FileRecent, .Place = Menu::File, .Name = "FileRecent", .SeparatorBefore = true,
     .List = CommandList::RecentFiles},
    {.Id = Command::FileExit, .Place = Menu::File, .Name = "FileExit", .Text = "E&xit", .Handler = &F::FileExitClick},

    // Data.
    {.Id = Command::DataTitle, .Place = Menu::Data, .Name = "DataTitle", .Text = "&Title",
     .Handler = &F::DataTitleClick},
    {.Id = Command::UnitsEnglish, .Place = Menu::Units, .Name = "UnitsEnglish", .Text = "&English Units (lbs, in)",
     .Handler = &F::UnitsEnglishClick, .Checked = English},
    {.Id = Command::UnitsSI, .Place = Menu::Units, .Name = "UnitsSI", .Text = "&SI Units (kN, m)",
     .Handler = &F::UnitsSIClick, .Checked = SI},
    {.Id = Command::DesignASD, .Place = Menu::Design, .Name = "DesignASD", .Text = "ASD (Allowable Stress Design)",
     .Handler = &F::DesignASDClick, .Checked = ASD},
    {.Id = Command::DesignLRFD, .Place = Menu::Design, .Name = "DesignLRFD",
     .Text = "LRFD (Load Resistance Factor Design)", .Handler = &F::DesignLRFDClick, .Checked = LRFD},
    {.Id = Command::DataShaft, .Place = Menu::Data, .Name = "DataShaft", .Text = "&Drilled-Shaft Properties",
     .Handler = &F::DataShaftClick},
    {.Id = Command::DataLayers, .Place = Menu::Data, .Name = "DataLayers", .Text = "Soil &Layer Data",
     .Handler = &F::DataLayersClick},
    {.Id = Command::DataSafety, .Place = Menu::Data, .Name = "DataSafety",
     .Text = "&Factor of Safety (Allowable Stress Design)", .Handler = &F::DataSafetyClick,
     .Enabled = SafetyFactorsApply},
    {.Id = Command::MethodLength, .Place = Menu::Method, .Name = "MethodLength", .Text = "Specify the shaft length",
     .Handler = &F::MethodLengthClick, .Checked = LengthGiven},
    {.Id = Command::MethodLoad, .Place = Menu::Method, .Name = "MethodLoad", .Text = "Specify the design load",
     .Handler = &F::MethodLoadClick, .Checked = LoadGiven},
    {.Id = Command::DataWater, .Place = Menu::Data, .Name = "DataWater", .Text = "&Water Table",
     .Handler = &F::DataWaterClick},
    {.Id = Command::DataOptions, .Place = Menu::Data, .Name = "DataOptions", .Text = "Control &Options...",
     .Handler = &F::DataOptionsClick},

    // Computation.
    {.Id = Command::CompRun, .Place = Menu::Computation, .Name = "CompRun", .Text = "&Run Analysis",
     .Handler = &F::CompRunClick},
    {.Id = Command::CompViewOutput, .Place = Menu::Computation, .Name = "CompViewOutput", .Text = "View O&utput",
     .Handler = &F::CompViewOutputClick, .Enabled = ReportExists},
    {.Id = Command::CompInputText, .Place = Menu::Computation, .Name = "CompInputText", .Text = "Edit I&nput Text",
     .Handler = &F::CompInputTextClick, .Enabled = DataFileExists},
    {.Id = Command::CompNotes, .Place = Menu::Computation, .Name = "CompNotes", .Text = "Edit &Processor-Run Notes",
     .Handler = &F::CompNotesClick, .Enabled = NotesExist},
    {.Id = Command::CompOutputText, .Place = Menu::Computation, .Name = "CompOutputText",
     .Text = "Edit &Output Text", .Handler = &F::CompOutputTextClick, .Enabled = ReportExists},
    {.Id = Command::CompElevation, .Place = Menu::Computation, .Name = "CompElevation",
     .Text = "&View Shaft Elevation", .Handler = &F::CompElevationClick},

    // Graphics: one item per result graph, parted by group.
    {.Id = Command::GraphItems, .Place = Menu::Graphics, .Name = "Graph", .List = CommandList::Graphs},

    // Window.
    {.Id = Command::WindowCascade, .Place = Menu::Window, .Name = "WindowCascade", .Text = "&Cascade",
     .Handler = &F::WindowCascadeClick},
    {.Id = Command::WindowArrange, .Place = Menu::Window, .Name = "WindowArrange", .Text = "&Arrange Icons",
     .Handler = &F::WindowArrangeClick},
    {.Id = Command::WindowItems, .Place = Menu::Window, .Name = "WindowItem", .List = CommandList::Windows},

    // Help.
    {.Id = Command::HelpContents, .Place = Menu::Help, .Name = "HelpContents", .Text = "&Contents",
     .Handler = &F::HelpContentsClick},
    {.Id = Command::HelpManual, .Place = Menu::Help, .Name = "HelpManual", .Text = "&User's Manual",
     .Handler = &F::HelpManualClick},
    {.Id = Command::HelpTechnical, .Place = Menu::Help, .Name = "HelpTechnical", .Text = "&Technical Manual",
     .Handler = &F::HelpTechnicalClick},
    {.Id = Command::HelpAbout, .Place = Menu::Help, .Name = "HelpAbout", .Text = "&About...",
     .Handler = &F::HelpAboutClick},
    {.Id = Command::HelpUpdates, .Place = Menu::Help, .Name = "HelpUpdates", .Text = "&Check for Updates",
     .Handler = &F::HelpUpdatesClick},

    // Tool bar.
    {.Id = Command::ToolNew, .Place = Menu::ToolBar, .Name = "ToolNew", .Handler = &F::ToolNewClick,
     .Icon = ToolIcon::NewFile, .Hint = "New File"},
    {.Id = Command::ToolOpen, .Place = Menu::ToolBar, .Name = "ToolOpen", .Handler = &F::ToolOpenClick,
     .Icon = ToolIcon::OpenFile, .Hint = "Open File"},
    {.Id = Command::ToolSave, .Place = Menu::ToolBar, .Name = "ToolSave", .Handler = &F::ToolSaveClick,
     .Icon = ToolIcon::SaveFile, .Hint = "Save File"},
    {.Id = Command::ToolRun, .Place = Menu::ToolBar, .Name = "ToolRun", .Handler = &F::ToolRunClick,
     .Icon = ToolIcon::RunDataFile, .Hint = "Run Data File", .SeparatorBefore = true},
    {.Id = Command::ToolLayers, .Place = Menu::ToolBar, .Name = "ToolLayers", .Handler = &F::ToolLayersClick,
     .Icon = ToolIcon::SoilLayerData, .Hint = "Soil layer Data", .SeparatorBefore = true},
    {.Id = Command::ToolOutput, .Place = Menu::ToolBar, .Name = "ToolOutput", .Handler = &F::ToolOutputClick,
     .Icon = ToolIcon::ViewOutput, .Hint = "View Output"},
    {.Id = Command::ToolElevation, .Place = Menu::ToolBar, .Name = "ToolElevation",
     .Handler = &F::ToolElevationClick, .Icon = ToolIcon::ViewSoilProfile, .Hint = "View Soil Profile"},
    {.Id = Command::ToolCombine, .Place = Menu::ToolBar, .Name = "ToolCombine", .Handler = &F::ToolCombineClick,
     .Icon = ToolIcon::CombinedUltimate, .Hint = "Combined Plot (Ultimate)", .Enabled = PlotsAvailable,
     .SeparatorBefore = true},
    {.Id = Command::ToolCombineD, .Place = Menu::ToolBar, .Name = "ToolCombineD", .Handler = &F::ToolCombineDClick,
     .Icon = ToolIcon::CombinedDesign, .Hint = "Combined Plot (LRFD/ASD)", .Enabled = PlotsAvailable},
    {.Id = Command::ToolSettlement, .Place = Menu::ToolBar, .Name = "ToolSettlement",
     .Handler = &F::ToolSettlementClick, .Icon = ToolIcon::LoadSettlement, .Hint = "Load vs. Settlement",
     .Enabled = PlotsAvailable},

    // Ctrl+F4 closes the active child window (which stores its values first
    // or, with an invalid entry, refuses); Ctrl+Tab is the MDI area's own.
    {.Id = Command::WindowCloseChild, .Place = Menu::None, .Name = "WindowCloseChild", .Text = "Close Window",
     .Handler = &F::WindowCloseChildClick, .Shortcut = "Ctrl+F4"},
}};
// Any reordering of these rows or of the Command members that breaks the one-to-one match stops
// the build rather than sending a click to the wrong handler.
static_assert(InCommandOrder(kRows), "kCommands: row i must be the row of Command i");

}  // namespace

// A copy of kRows, so the order proved by the static_assert above holds for the exported table as
// well.
const std::array<TCommandRow, kCommandCount> kCommands = kRows;

// A linear search over kMenus. An id with no row gets kMenus.front() instead of an error, so
// callers always receive a row, provided kMenus is not empty.
const TMenuRow& MenuRow(Menu id) {
  for (const TMenuRow& row : kMenus)
    if (row.Id == id) return row;
  return kMenus.front();
}

}  // namespace korven::window
