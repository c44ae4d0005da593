// The project session behind the main window, without a window: the
// decisions of the file and data commands and the ten steps of the analysis
// run, with a frame that records what it is asked and an engine that
// records what it is handed.
#include <gtest/gtest.h>

#include <clocale>
#include <deque>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "korven/app/filenames.h"
#include "korven/app/session.h"
#include "korven/test/files.h"
#include "korven/units/numtext.h"

namespace korven::app {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::TempFolder;
using test::WriteFile;

// A frame that answers from queues and writes down every call.
struct TRecordingFrame : TSessionFrame {
  std::deque<Answer> answers;            // Confirm; Cancel when empty
  std::deque<std::string> fileNames;     // file dialogs; "" (cancel) when empty
  int chosenFilter = -1;                 // the filter an open dialog hands back; -1 keeps it
  std::vector<std::string> questions, informations, errors;
  std::vector<TFileRequest> openRequests, saveRequests;
  std::vector<std::string> events;

  Answer Confirm(const std::string& question) override {
    questions.push_back(question);
    if (answers.empty()) return Answer::Cancel;
    const Answer a = answers.front();
    answers.pop_front();
    return a;
  }
  void Information(const std::string& text) override { informations.push_back(text); }
  void Error(const std::string& text) override { errors.push_back(text); }
  std::string OpenFileName(TFileRequest& request) override {
    openRequests.push_back(request);
    if (chosenFilter >= 0) request.FilterIndex = chosenFilter;
    return NextName();
  }
  std::string SaveFileName(TFileRequest& request) override {
    saveRequests.push_back(request);
    return NextName();
  }
  void CloseChildren() override { events.push_back("close children"); }
  void ReloadChildren() override { events.push_back("reload children"); }
  void RecentFilesChanged() override { events.push_back("recent files"); }
  void ShowDataDialog(DataDialog kind) override { events.push_back("show " + std::to_string(static_cast<int>(kind))); }
  void CloseDataDialog(DataDialog kind) override { events.push_back("close " + std::to_string(static_cast<int>(kind))); }
  void Busy(bool busy) override { events.push_back(busy ? "busy" : "idle"); }
  // The completion message alone (the headline from the run's files is
  // tested with them, in runresult_test.cpp and the window's run test).
  void RunCompleted(const std::string& completion, const TRunSummary&) override { informations.push_back(completion); }

  std::string NextName() {
    if (fileNames.empty()) return {};
    std::string name = fileNames.front();
    fileNames.pop_front();
    return name;
  }
  bool Saw(const std::string& event) const { return std::find(events.begin(), events.end(), event) != events.end(); }
};

// What the engine found when it was called.
struct TCallRecord {
  std::string folder;
  std::string names;  // the content of names.dat
  std::string numeric;
  char separator = 0;
  int request = 0;
};

// An engine that loads or not, records its call, writes the plot data file
// named in names.dat and returns a status.
struct TFakeEngine : TEngineRunner {
  bool loads = true;
  int status = 0;
  std::string plotText;  // written to the .kvp of names.dat when not empty
  std::function<void()> during;  // runs inside the call
  int loadCount = 0, unloadCount = 0;
  std::vector<TCallRecord> calls;

  bool Load() override {
    ++loadCount;
    return loads;
  }
  int Call(int request) override {
    TCallRecord call;
    call.folder = fs::current_path().string();
    call.names = ReadFile(kRunRequestFileName);
    const char* numeric = std::setlocale(LC_NUMERIC, nullptr);
    call.numeric = numeric ? numeric : "";
    call.separator = UserDecimalSeparator();
    call.request = request;
    calls.push_back(call);
    if (!plotText.empty()) {
      std::vector<std::string> lines;
      std::string line;
      for (char c : call.names)
        if (c == '\n') lines.push_back(std::exchange(line, {}));
        else line += c;
      if (lines.size() == 6) WriteFile(lines[4], plotText);
    }
    if (during) during();
    return status;
  }
  void Unload() override { ++unloadCount; }
};

// A plot data file of one diameter: four capacity rows and three curve
// blocks (nset 3) or one (nset 0, a tip in rock).
std::string PlotText(int nset) {
  std::string text = " 1 4 " + std::to_string(nset) + "\r\n";
  for (int r = 0; r < 4; ++r) {
    text += std::to_string(r);
    for (int k = 1; k < 7; ++k) text += " " + std::to_string(10 * r + k);
    text += "\r\n";
  }
  for (int b = 0; b < (nset > 2 ? 3 : 1); ++b)
    for (int p = 1; p <= 15; ++p) text += std::to_string(100 * (b + 1) + p) + " 0.0" + std::to_string(p % 10) + " 1 2\r\n";
  return text;
}

class SessionTest : public ::testing::Test {
 protected:
  TempFolder folder_{"session"};
  test::CurrentFolder current_{fs::temp_directory_path()};
  TRecordingFrame frame_;
  TProjectSession session_{frame_};

  // A copy of the example in a folder of the test.
  std::string Example(const std::string& name, const char* example = "sand-clay-english.kvd") {
    const fs::path file = folder_ / name;
    fs::create_directories(file.parent_path());
    fs::copy_file(test::ExamplePath(example), file, fs::copy_options::overwrite_existing);
    return file.string();
  }
  fs::path NamesFile(const std::string& dataFile) const { return fs::path(dataFile).parent_path() / kRunRequestFileName; }
};

// ------------------------------------------------------------------- the run

TEST_F(SessionTest, RunHandsTheEngineItsFilesInTheDataFolderAndCleansUp) {
  const std::string file = Example("pier 4/pier 4.kvd");
  session_.OpenFile(file, ReadMode::Current, false, false);
  session_.Data().TITLE = "Bridge bent 4";
  session_.Project().SetModified(true);
  // A comma locale of the user's entries shows whether the run forces ".".
  SetUserDecimalSeparator(',');
  const std::string numericBefore = std::setlocale(LC_NUMERIC, nullptr);
  TFakeEngine engine;
  engine.plotText = PlotText(3);
  frame_.events.clear();

  session_.RunAnalysis(engine);

  // 1. Saved first.
  EXPECT_FALSE(session_.Project().IsModified());
  EXPECT_EQ(ReadFile(file).substr(0, 13), "Bridge bent 4");
  // 2. to 7. Called once, with request 17, in the data folder, with the
  // six lines of names.dat, numbers with a period.
  ASSERT_EQ(engine.calls.size(), 1u);
  const TCallRecord& call = engine.calls[0];
  EXPECT_EQ(call.request, 17);
  EXPECT_EQ(fs::path(call.folder), fs::canonical(folder_ / "pier 4"));
  const std::string stem = fs::path(file).replace_extension().string();
  EXPECT_EQ(call.names, "2012.7.17\n0\n" + stem + ".kvd\n" + stem + ".kvo\n" + stem + ".kvp\n" + stem + ".kvr\n");
  EXPECT_EQ(call.numeric, "C");
  EXPECT_EQ(call.separator, '.');
  EXPECT_EQ(frame_.events, (std::vector<std::string>{"busy", "idle"}));
  // 8. and 9. The completion message, then the graphs.
  EXPECT_EQ(frame_.informations, std::vector<std::string>{kCompleted});
  EXPECT_TRUE(frame_.errors.empty());
  EXPECT_TRUE(session_.PlotsAvailable());
  EXPECT_EQ(session_.Graphs().pltSkin.PointCount(), 4);
  // 10. to 12. Unloaded, names.dat gone, the locale as it was; the data
  // folder stays current.
  EXPECT_EQ(engine.unloadCount, 1);
  EXPECT_FALSE(fs::exists(NamesFile(file)));
  EXPECT_EQ(std::string(std::setlocale(LC_NUMERIC, nullptr)), numericBefore);
  EXPECT_EQ(UserDecimalSeparator(), ',');
  EXPECT_EQ(fs::current_path(), fs::canonical(folder_ / "pier 4"));
  SetUserDecimalSeparator('.');
}

// Every way a run can end, and what it leaves: the messages, whether the
// engine was loaded and called, the plots, and names.dat, which goes on
// every path once the engine was loaded (it stays when the engine cannot be
// loaded, for a look at what it would have been handed).
TEST_F(SessionTest, EveryEndOfARunLeavesTheFolderClean) {
  struct Case {
    const char* name;
    std::function<void(TProjectSession&, TFakeEngine&, const std::string& file)> setUp;
    std::vector<std::string> informations;
    int errors;
    int calls;
    bool plots;  // the plots of the earlier run stay when the engine never ran
    bool namesDatStays;
  };
  const Case cases[] = {
      {"save refused",
       [](TProjectSession& s, TFakeEngine&, const std::string& file) {
         s.Data().FileName = (fs::path(file).parent_path() / "gone" / "pier.kvd").string();
       },
       {}, 1, 0, true, false},
      {"engine missing", [](TProjectSession&, TFakeEngine& e, const std::string&) { e.loads = false; },
       {kInitializeFailed}, 0, 0, true, true},
      {"nonzero status",
       [](TProjectSession&, TFakeEngine& e, const std::string&) {
         e.status = 3;
         e.plotText = PlotText(3);
       },
       {kCompletedWithErrors}, 0, 1, true, false},
      {"no plot data file written", [](TProjectSession&, TFakeEngine&, const std::string&) {}, {kCompleted}, 0, 1,
       false, false},
      {"damaged plot data file",
       [](TProjectSession&, TFakeEngine& e, const std::string&) { e.plotText = " 1 4 3\r\n0 0 0 oops\r\n"; },
       {kCompleted, kPlotReadFailed}, 0, 1, false, false},
      {"a line break in the name",
       [](TProjectSession& s, TFakeEngine&, const std::string& file) {
         const std::string broken = (fs::path(file).parent_path() / "pier\n4.kvd").string();
         fs::copy_file(file, broken);
         s.Data().FileName = broken;
       },
       {}, 1, 0, true, false},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = Example("case " + std::to_string(n++) + "/pier.kvd");
    TRecordingFrame frame;
    TProjectSession session(frame);
    // The plots of an earlier run, read when the project opened.
    const fs::path plot = fs::path(file).replace_extension(".kvp");
    WriteFile(plot, PlotText(3));
    session.OpenFile(file, ReadMode::Current, false, false);
    ASSERT_TRUE(session.PlotsAvailable());
    fs::remove(plot);
    TFakeEngine engine;
    c.setUp(session, engine, file);
    const std::string numericBefore = std::setlocale(LC_NUMERIC, nullptr);

    session.RunAnalysis(engine);

    EXPECT_EQ(frame.informations, c.informations);
    EXPECT_EQ(static_cast<int>(frame.errors.size()), c.errors);
    EXPECT_EQ(static_cast<int>(engine.calls.size()), c.calls);
    EXPECT_EQ(engine.unloadCount, c.calls);
    EXPECT_EQ(session.PlotsAvailable(), c.plots);
    EXPECT_EQ(fs::exists(NamesFile(file)), c.namesDatStays);
    EXPECT_EQ(std::string(std::setlocale(LC_NUMERIC, nullptr)), numericBefore);
  }
}

TEST_F(SessionTest, UntitledRunEndsSilentlyWhenSaveAsIsCancelled) {
  test::CurrentFolder inFolder(folder_.path());
  TFakeEngine engine;
  session_.RunAnalysis(engine);  // the save dialog answers "" (cancel)
  ASSERT_EQ(frame_.saveRequests.size(), 1u);
  EXPECT_EQ(frame_.saveRequests[0].Title, "Save NewShaft As");
  EXPECT_TRUE(frame_.informations.empty());
  EXPECT_TRUE(frame_.errors.empty());
  EXPECT_EQ(engine.loadCount, 0);
  EXPECT_EQ(folder_.EntryCount(), 0);  // no names.dat
  EXPECT_TRUE(session_.IsUntitled());
}

// The engine throwing out of its call (it must not, but a run never leaves
// the engine loaded or names.dat behind) and a run started from inside a
// run, which finds the engine still held.
TEST_F(SessionTest, RunCleansUpWhenTheCallThrowsAndRefusesToStartTwice) {
  const std::string file = Example("pier.kvd");
  session_.OpenFile(file, ReadMode::Current, false, false);
  TFakeEngine engine;
  engine.during = [] { throw std::runtime_error("engine fault"); };
  frame_.events.clear();
  const std::string numericBefore = std::setlocale(LC_NUMERIC, nullptr);
  EXPECT_THROW(session_.RunAnalysis(engine), std::runtime_error);
  EXPECT_EQ(engine.unloadCount, 1);
  EXPECT_FALSE(fs::exists(NamesFile(file)));
  EXPECT_EQ(std::string(std::setlocale(LC_NUMERIC, nullptr)), numericBefore);
  EXPECT_EQ(frame_.events, (std::vector<std::string>{"busy", "idle"}));

  TFakeEngine outer;
  TFakeEngine inner;
  outer.during = [&] { session_.RunAnalysis(inner); };
  session_.RunAnalysis(outer);
  EXPECT_EQ(inner.loadCount, 0);
  EXPECT_EQ(frame_.informations, (std::vector<std::string>{kReinitialize, kCompleted}));
  EXPECT_EQ(outer.unloadCount, 1);
  EXPECT_FALSE(fs::exists(NamesFile(file)));
}

// ------------------------------------------------------------- file commands

TEST_F(SessionTest, ConfirmDiscardGoesOnOnlyWhenNothingIsLost) {
  struct Case {
    const char* name;
    bool modified;
    bool untitled;
    Answer answer;
    const char* saveAsName;  // nullptr: the dialog is cancelled
    bool failingSave;
    bool goesOn;
    bool written;
  };
  const Case cases[] = {
      {"unmodified: no question", false, false, Answer::Cancel, nullptr, false, true, false},
      {"cancel", true, false, Answer::Cancel, nullptr, false, false, false},
      {"no", true, false, Answer::No, nullptr, false, true, false},
      {"yes saves", true, false, Answer::Yes, nullptr, false, true, true},
      {"yes, save fails", true, false, Answer::Yes, nullptr, true, false, false},
      {"yes, untitled, save as cancelled", true, true, Answer::Yes, nullptr, false, false, false},
      {"yes, untitled, saved as", true, true, Answer::Yes, "named.kvd", false, true, true},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TRecordingFrame frame;
    TProjectSession session(frame);
    const std::string file = Example("discard " + std::to_string(n++) + "/pier.kvd");
    if (!c.untitled) session.OpenFile(file, ReadMode::Current, false, false);
    if (c.failingSave) session.Data().FileName = (fs::path(file).parent_path() / "gone" / "pier.kvd").string();
    if (c.saveAsName) frame.fileNames.push_back((fs::path(file).parent_path() / c.saveAsName).string());
    session.Data().TITLE = "Edited";
    session.Project().SetModified(c.modified);
    frame.answers = {c.answer};

    EXPECT_EQ(session.ConfirmDiscard(), c.goesOn);
    EXPECT_EQ(frame.questions.size(), c.modified ? 1u : 0u);
    if (c.modified) {
      EXPECT_EQ(frame.questions[0], kSaveChanges);
    }
    EXPECT_EQ(frame.errors.size(), c.failingSave ? 1u : 0u);
    const std::string written = c.saveAsName ? (fs::path(file).parent_path() / c.saveAsName).string() : file;
    EXPECT_EQ(ReadFile(written).substr(0, 6) == "Edited", c.written);
    // Whatever was not written is still there to be saved.
    EXPECT_EQ(session.Project().IsModified(), c.modified && !c.written);
  }
}

TEST_F(SessionTest, OpenTakesTheReadingModeFromTheFilterAndRemembersTheFile) {
  const std::string old = Example("open/old.kvd");
  frame_.fileNames = {old};
  frame_.chosenFilter = 1;  // "KORVEN 6.0(*.kvd)": the older-version form
  session_.Open();
  ASSERT_EQ(frame_.openRequests.size(), 1u);
  EXPECT_EQ(frame_.openRequests[0].Title, "Open");
  EXPECT_EQ(frame_.openRequests[0].Filters,
            (std::vector<std::string>{"KORVEN 2012(*.kvd)", "KORVEN 6.0(*.kvd)", "All Files(*.*)"}));
  EXPECT_EQ(session_.FileName(), old);
  EXPECT_FALSE(session_.Data().CurrentFormat);
  EXPECT_EQ(fs::current_path(), fs::canonical(folder_ / "open"));
  EXPECT_EQ(session_.RecentFiles().At(0), old);
  EXPECT_TRUE(frame_.Saw("recent files"));

  // The next dialog starts with the filter chosen last, and a recent file
  // opens in the mode of that filter.
  const std::string current = Example("open/new.kvd");
  frame_.chosenFilter = 0;
  frame_.fileNames = {current};
  session_.Open();
  EXPECT_EQ(frame_.openRequests[1].FilterIndex, 1);
  EXPECT_TRUE(session_.Data().CurrentFormat);
  session_.OpenRecent(1);
  EXPECT_EQ(session_.FileName(), old);
  EXPECT_TRUE(session_.Data().CurrentFormat);
  EXPECT_EQ(session_.RecentFiles().At(0), old);
  // A dropped file opens in the current form and is not remembered.
  const std::string dropped = Example("drop/dropped.kvd");
  session_.OpenDropped(dropped);
  EXPECT_EQ(session_.FileName(), dropped);
  EXPECT_EQ(session_.RecentFiles().Count(), 2);
  EXPECT_EQ(fs::current_path(), fs::canonical(folder_ / "drop"));
}

TEST_F(SessionTest, StartUpOpensTheNamedFileQuietlyAndNamesAMissingOne) {
  const std::string file = Example("startup/site.kvd");
  session_.StartUp((folder_ / "startup" / "site").string());
  EXPECT_EQ(session_.FileName(), file);
  EXPECT_EQ(session_.Caption(), "KORVEN 2012.7.17 - Site");
  EXPECT_EQ(session_.RecentFiles().Count(), 0);
  EXPECT_EQ(fs::current_path(), fs::temp_directory_path());  // the folder stays

  TRecordingFrame frame;
  TProjectSession fresh(frame);
  fresh.StartUp((folder_ / "startup" / "missing").string());
  EXPECT_TRUE(fresh.IsUntitled());
  // A name that leads to no file is named, with the reason.
  const std::string missing = (folder_ / "startup" / "missing.kvd").string();
  EXPECT_EQ(frame.informations, std::vector<std::string>{"Cannot open file \"" + missing +
                                                         "\". No such file or directory. A new project is opened instead."});
}

TEST_F(SessionTest, SaveAsRenamesAndTurnsThePlotsOff) {
  const std::string file = Example("save as/site.a.kvd");
  WriteFile(fs::path(file).replace_extension(".kvp"), PlotText(3));
  session_.OpenFile(file, ReadMode::Current, false, false);
  ASSERT_TRUE(session_.PlotsAvailable());
  const std::string renamed = (folder_ / "save as" / "pier 7.kvd").string();
  frame_.fileNames = {renamed};
  EXPECT_TRUE(session_.SaveAs());
  EXPECT_EQ(frame_.saveRequests[0].Title, "Save Site As");
  EXPECT_EQ(frame_.saveRequests[0].StartPath, file);
  EXPECT_EQ(session_.Caption(), "KORVEN 2012.7.17 - Pier 7");
  EXPECT_TRUE(fs::is_regular_file(renamed));
  EXPECT_FALSE(session_.PlotsAvailable());
  EXPECT_EQ(session_.RecentFiles().Count(), 0);  // Save As does not touch them
}

// ------------------------------------------------------ the calculation report

// The report is offered once the run's three files exist, refused while the
// project has unsaved changes, proposed beside the data file, and never
// written over the data file or a file of its run (a link to one included).
TEST_F(SessionTest, ReportNeedsTheRunFilesAndSparesTheProjectFiles) {
  EXPECT_FALSE(session_.ReportAvailable());  // untitled
  EXPECT_EQ(session_.ReportRefusal(), kNoRunToReport);

  const std::string file = Example("report/pier 4.kvd");
  session_.OpenFile(file, ReadMode::Current, false, false);
  const auto twin = [&](const char* extension) { return fs::path(file).replace_extension(extension); };
  for (const char* extension : {kReportExtension, kPlotExtension}) {
    WriteFile(twin(extension), "x");
    EXPECT_FALSE(session_.ReportAvailable()) << extension;
  }
  WriteFile(twin(kNotesExtension), "x");
  EXPECT_TRUE(session_.ReportAvailable());
  EXPECT_EQ(session_.ReportRefusal(), "");
  session_.Project().SetModified(true);
  EXPECT_EQ(session_.ReportRefusal(), kChangedSinceSaved);
  session_.Project().SetModified(false);

  const TFileRequest request = session_.ReportFileRequest();
  EXPECT_EQ(request.StartPath, (folder_ / "report" / "pier 4-report.pdf").string());
  EXPECT_EQ(request.DefaultSuffix, "pdf");
  EXPECT_FALSE(request.MustExist);
  EXPECT_TRUE(request.ConfirmOverwrite);

  fs::create_symlink(twin(kReportExtension), folder_ / "report" / "link.pdf");
  const struct {
    fs::path target;
    bool refused;
  } targets[] = {
      {folder_ / "report" / "pier 4-report.pdf", false},
      {folder_ / "report" / "pier 4.pdf", false},
      {file, true},
      {folder_ / "report" / "." / "pier 4.kvo", true},
      {twin(kPlotExtension), true},
      {twin(kNotesExtension), true},
      {folder_ / "report" / "link.pdf", true},
  };
  for (const auto& t : targets) {
    const std::string refusal = session_.ReportTargetRefusal(t.target.string());
    EXPECT_EQ(!refusal.empty(), t.refused) << t.target << ": " << refusal;
  }
  EXPECT_NE(session_.ReportTargetRefusal(file).find("pier 4.kvd\", a file of the project"), std::string::npos);
}

// ------------------------------------------------------------- data commands

TEST_F(SessionTest, DataCommandsChangeTheProjectAndTheWindows) {
  session_.Data().DSTART = 3;
  session_.SetUnitSystem(1);  // already English: nothing changes
  EXPECT_FALSE(session_.Project().IsModified());
  session_.SetUnitSystem(2);
  EXPECT_EQ(session_.Data().IUNIT, 2);
  EXPECT_NEAR(static_cast<double>(session_.Data().DSTART), 0.9144, 1e-9);
  EXPECT_TRUE(session_.Project().IsModified());
  EXPECT_TRUE(frame_.Saw("reload children"));

  session_.Project().SetModified(false);
  session_.SetDesignMethod(1);
  EXPECT_TRUE(session_.Project().IsModified());
  EXPECT_FALSE(session_.SafetyFactorsApply());
  EXPECT_TRUE(session_.Project().LayerGrid().Column(kColSideResistanceFactor).Visible());
  session_.Project().SetModified(false);
  session_.SetDesignMethod(1);  // the same method again changes nothing
  EXPECT_FALSE(session_.Project().IsModified());
  session_.SetDesignMethod(2);
  EXPECT_TRUE(session_.SafetyFactorsApply());
  EXPECT_FALSE(session_.Project().LayerGrid().Column(kColSideResistanceFactor).Visible());

  // The computation method opens its own dialog and closes the other.
  frame_.events.clear();
  session_.SetComputationMethod(2);
  EXPECT_EQ(session_.Data().IDES, 2);
  const auto dialog = [](DataDialog d) { return std::to_string(static_cast<int>(d)); };
  EXPECT_EQ(frame_.events, (std::vector<std::string>{"close " + dialog(DataDialog::DesignLoad),
                                                     "show " + dialog(DataDialog::ShaftLength)}));
  frame_.events.clear();
  session_.SetComputationMethod(1);
  EXPECT_EQ(frame_.events, (std::vector<std::string>{"close " + dialog(DataDialog::ShaftLength),
                                                     "show " + dialog(DataDialog::DesignLoad)}));
}

// The graph items follow the plots, the plot data file and the bounds.
TEST_F(SessionTest, GraphItemsFollowThePlotsAndTheBounds) {
  const std::string file = Example("graphs/pier.kvd");
  const fs::path plot = fs::path(file).replace_extension(".kvp");
  const TGraphDescriptor& skin = kResultGraphs[0];
  const TGraphDescriptor& upper = kResultGraphs[9];
  ASSERT_TRUE(upper.NeedsBounds);
  EXPECT_FALSE(session_.GraphAvailable(skin));

  WriteFile(plot, PlotText(3));
  session_.OpenFile(file, ReadMode::Current, true, true);
  EXPECT_TRUE(session_.GraphAvailable(skin));
  EXPECT_TRUE(session_.GraphAvailable(upper));

  WriteFile(plot, PlotText(0));  // every tip in rock: no bound curves
  session_.OpenFile(file, ReadMode::Current, true, true);
  EXPECT_TRUE(session_.GraphAvailable(skin));
  EXPECT_FALSE(session_.GraphAvailable(upper));

  fs::remove(plot);  // the plots stay read, the items go off
  EXPECT_TRUE(session_.PlotsAvailable());
  EXPECT_FALSE(session_.GraphAvailable(skin));
  session_.New();
  EXPECT_FALSE(session_.PlotsAvailable());
}

}  // namespace
}  // namespace korven::app
