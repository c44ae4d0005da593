// The data file as the application writes and reads it, checked against the
// example projects, a fixture with every layer type and the engine's reader.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "datafile.h"  // the engine's reader
#include "korven/app/datafile.h"
#include "korven/app/project.h"
#include "korven/fields.h"
#include "korven/projectfile.h"
#include "korven/test/files.h"

namespace korven::app {
namespace {

namespace fs = std::filesystem;

using test::ReadFile;

// Every data file in the examples folder plus the fixture that holds a layer of every type; the
// round-trip and engine tests walk all of them.
std::vector<fs::path> SharedFixtures() {
  std::vector<fs::path> files = test::DataFilesIn(test::ExamplesFolder());
  files.push_back(fs::path(KORVEN_APP_TEST_DATA) / "all-layer-types.kvd");
  return files;
}

// Eight significant digits at most, with an exponent below 0.0001 or past eight integer digits:
// 123456789 rounds to 1.2345679E8, while 99999999 still fits.
TEST(DataFileReal, ShortestFormWithEightDigits) {
  EXPECT_EQ(DataFileReal(0.0001L), "0.0001");
  EXPECT_EQ(DataFileReal(0.00001L), "1E-5");
  EXPECT_EQ(DataFileReal(12345.6789L), "12345.679");
  EXPECT_EQ(DataFileReal(99999999), "99999999");
  EXPECT_EQ(DataFileReal(123456789), "1.2345679E8");
  EXPECT_EQ(DataFileReal(1.0L), "1");
  EXPECT_EQ(DataFileReal(2.5L), "2.5");
  EXPECT_EQ(DataFileReal(0.000001L), "1E-6");
  // Beyond what 8 digits can show within the extended range: the largest
  // value that still reads back.
  EXPECT_EQ(DataFileReal(std::numeric_limits<long double>::max()), "1.1897314E4932");
  // Infinity has no text form, so it is written as the largest finite magnitude with its sign
  // kept.
  EXPECT_EQ(DataFileReal(-std::numeric_limits<long double>::infinity()), "-1.1897314E4932");
}

// A default model has one sand layer. Its text uses CRLF line ends, and several lines keep a
// trailing blank after their last value.
TEST(DataFile, NewProjectIsWrittenAsTenLines) {
  TProjectModel model;
  EXPECT_FALSE(model.IsModified());
  ASSERT_EQ(model.LayerGrid().RowCount(), 1);
  EXPECT_EQ(model.LayerGrid().Cell(kColSoilType, 0).AsInteger(), kSand);
  EXPECT_EQ(model.ProjectText(),
            "New Pile\r\n"
            "1 \r\n"
            "1 1 1 1 1 2\r\n"
            "0 0 0 0 0 0 0\r\n"
            "1 0 0 2.5 3\r\n"
            "1 0 \r\n"
            "0.0 0 0 0.0 0 0 0 1 1 \r\n"
            "0.0 0 0 0.0 0 0 0 1 1 \r\n"
            "2 \r\n"
            "0 0 \r\n");
}

// Opening and saving each shared fixture must reproduce its bytes exactly, so any change in number
// formatting or spacing shows up here.
TEST(DataFile, EveryFixtureOpensAndSavesByteIdentical) {
  for (const auto& file : SharedFixtures()) {
    SCOPED_TRACE(file.string());
    TProjectModel model;
    EXPECT_EQ(model.OpenProject(file), "");
    EXPECT_FALSE(model.IsModified());
    EXPECT_EQ(model.Data().FileName, file.string());

    const test::TempFolder folder("roundtrip");
    const fs::path copy = folder / file.filename();
    // FileName is pointed at the temporary copy first, so SaveProject writes there and never over
    // the fixture.
    model.Data().FileName = copy.string();
    model.SaveProject();
    EXPECT_EQ(ReadFile(copy), ReadFile(file));
  }
}

// The engine's reader finds, in a file the application wrote, the values
// the application holds.
TEST(DataFile, EngineReadsWhatTheApplicationWrote) {
  for (const auto& file : SharedFixtures()) {
    SCOPED_TRACE(file.string());
    TProjectModel model;
    ASSERT_EQ(model.OpenProject(file), "");
    const std::string text = model.ProjectText();
    // The engine parses the text the application would save, not the file on disk, so the check
    // covers the writer as well as the reader.
    const korven::ProjectInput in = korven::readDataFile(text);
    const TProgramData& d = model.Data();
    TGridTable& layers = model.LayerGrid();

    // The engine keeps at most the title's first 72 characters.
    EXPECT_EQ(in.title, d.TITLE.substr(0, 72));
    EXPECT_EQ(in.iunit, d.IUNIT);
    EXPECT_EQ(in.ides, d.IDES);
    EXPECT_EQ(in.iupl, d.IUPL);
    // The engine holds floats and the application long doubles, so each value is narrowed to float
    // and compared within a few units in the last place.
    EXPECT_FLOAT_EQ(in.rupl, static_cast<float>(d.RUPL));
    EXPECT_FLOAT_EQ(in.dz, static_cast<float>(d.DZ));
    EXPECT_EQ(in.iebs, d.IEBS);
    EXPECT_EQ(in.ilrfd, d.ILRFD);
    // Listed in the order ShaftValue numbers them, from 0 to kShaftValueCount - 1.
    const float shaft[] = {in.dstart, in.dialim, in.ratio, in.belangl, in.topleng, in.bs, in.ec};
    for (int i = 0; i < TProgramData::kShaftValueCount; ++i)
      EXPECT_FLOAT_EQ(shaft[i], static_cast<float>(d.ShaftValue(i))) << "shaft value " << i;
    EXPECT_FLOAT_EQ(in.wtd, static_cast<float>(d.WTD));
    EXPECT_FLOAT_EQ(in.p, static_cast<float>(d.P));
    EXPECT_FLOAT_EQ(in.dgh, static_cast<float>(d.DGH));
    EXPECT_FLOAT_EQ(in.fst, static_cast<float>(d.FST));
    EXPECT_FLOAT_EQ(in.fsb, static_cast<float>(d.FSB));
    ASSERT_EQ(in.nl, layers.RowCount());

    for (int i = 0; i < in.nl; ++i) {
      SCOPED_TRACE("layer " + std::to_string(i + 1));
      const korven::LayerInput& l = in.layers[static_cast<std::size_t>(i)];
      const int type = layers.Cell(kColSoilType, i).AsInteger();
      ASSERT_EQ(l.type, type);
      EXPECT_FLOAT_EQ(l.depth, static_cast<float>(layers.Cell(kColDepth, i).AsFloat()));
      // An empty or zero limit cell in the grid reads in the engine as kNoLimit, not as a limit of
      // zero.
      const auto limit = [&](int column) {
        const float v = static_cast<float>(layers.Cell(column, i).AsFloat());
        return v == 0 ? korven::kNoLimit : v;
      };
      EXPECT_FLOAT_EQ(l.rfs, static_cast<float>(layers.Cell(kColSideResistanceFactor, i).AsFloat()));
      EXPECT_FLOAT_EQ(l.rfb, static_cast<float>(layers.Cell(kColEndResistanceFactor, i).AsFloat()));
      const TGridTable& t = *layers.Cell(kColLayerData, i).AsTable();
      const auto f = [&](int column, int row) { return static_cast<float>(t.Cell(column, row).AsFloat()); };
      const auto n = [&](int column, int row) { return t.Cell(column, row).AsInteger(); };
      // Row 0 of a layer's property table is its top and row 1 its bottom.
      for (int row = 0; row < 2; ++row) {
        const korven::LayerRow& r = row == 0 ? l.top : l.bottom;
        EXPECT_FLOAT_EQ(r.tranlm, limit(kColMaxSideFriction));
        EXPECT_FLOAT_EQ(r.qbmax, limit(kColMaxEndBearing));
        switch (type) {
          case kSand:
            EXPECT_FLOAT_EQ(r.gamma, f(0, row));
            EXPECT_FLOAT_EQ(r.phi, f(1, row));
            EXPECT_EQ(r.blows, n(2, row));
            // A sand's coefficient pair comes from column 3 when SANDOPT is 1 and from column 4
            // otherwise.
            EXPECT_FLOAT_EQ(r.coef, f(l.sandopt == 1 ? 3 : 4, row));
            break;
          case kClay:
          case kClayShale:
            EXPECT_FLOAT_EQ(r.gamma, f(0, row));
            EXPECT_FLOAT_EQ(r.cu, f(1, row));
            EXPECT_EQ(r.blows, n(2, row));
            EXPECT_FLOAT_EQ(r.coef, f(3, row));
            EXPECT_FLOAT_EQ(r.nc, f(4, row));
            break;
          case kStrongRock:
          case kStrongRockBoth:
            EXPECT_FLOAT_EQ(r.qur, f(0, row));
            EXPECT_FLOAT_EQ(r.qucon, f(1, row));
            EXPECT_FLOAT_EQ(r.cs, f(2, row));
            EXPECT_FLOAT_EQ(r.disct, f(3, row));
            EXPECT_FLOAT_EQ(r.bds, f(4, row));
            EXPECT_FLOAT_EQ(r.el, f(5, row));
            EXPECT_FLOAT_EQ(r.rqd, f(6, row));
            break;
          case kDecomposedRock:
            EXPECT_FLOAT_EQ(r.gamma, f(0, row));
            EXPECT_EQ(r.blows, n(1, row));
            EXPECT_FLOAT_EQ(r.nu, f(2, row));
            EXPECT_FLOAT_EQ(r.el, f(3, row));
            EXPECT_FLOAT_EQ(r.bds, f(4, row));
            break;
          case kWeakRock:
            EXPECT_FLOAT_EQ(r.qur, f(0, row));
            EXPECT_EQ(r.iface, n(1, row));
            EXPECT_FLOAT_EQ(r.slump, f(2, row));
            EXPECT_FLOAT_EQ(r.delta, f(3, row));
            EXPECT_FLOAT_EQ(r.bds, f(4, row));
            EXPECT_FLOAT_EQ(r.el, f(5, row));
            EXPECT_FLOAT_EQ(r.rqd, f(6, row));
            break;
          // Every remaining type uses the three-column layout: unit weight, blow count and
          // coefficient.
          default:
            EXPECT_FLOAT_EQ(r.gamma, f(0, row));
            EXPECT_EQ(r.blows, n(1, row));
            EXPECT_FLOAT_EQ(r.coef, f(2, row));
            break;
        }
      }
    }
  }
}

TEST(DataFile, FixtureValuesLandInTheirCells) {
  TProjectModel model;
  ASSERT_EQ(model.OpenProject(fs::path(KORVEN_APP_TEST_DATA) / "all-layer-types.kvd"), "");
  const TProgramData& d = model.Data();
  TGridTable& layers = model.LayerGrid();
  EXPECT_EQ(d.IUPL, 2);
  // Exact comparisons work because the reader yields the same long double as the literal for these
  // values.
  EXPECT_EQ(d.RUPL, 0.8L);
  EXPECT_EQ(d.IEBS, 0);
  EXPECT_EQ(d.ILRFD, 1);
  EXPECT_EQ(d.Ec, 4000000.0L);
  EXPECT_EQ(d.P, 400.0L);
  EXPECT_EQ(d.DGH, 0.0L);
  ASSERT_EQ(layers.RowCount(), 9);
  // Sand with Ko: SANDOPT 1 puts the pair into Ko.
  const TGridTable& sandLayer = *layers.Cell(kColLayerData, 0).AsTable();
  EXPECT_EQ(sandLayer.Caption(), "Sand Layer Data");
  EXPECT_EQ(sandLayer.Cell(3, 0).AsFloat(), 0.5L);
  EXPECT_EQ(sandLayer.Cell(3, 1).AsFloat(), 0.45L);
  EXPECT_EQ(sandLayer.Cell(4, 1).AsFloat(), 0.0L);
  EXPECT_EQ(layers.Cell(kColMaxSideFriction, 0).AsFloat(), 100.0L);
  EXPECT_EQ(layers.Cell(kColSideResistanceFactor, 0).AsFloat(), 0.55L);
  // Clay: Nc first in the row, alpha on its own line.
  const TGridTable& clayLayer = *layers.Cell(kColLayerData, 1).AsTable();
  EXPECT_EQ(clayLayer.Cell(4, 1).AsFloat(), 9.0L);
  EXPECT_EQ(clayLayer.Cell(1, 1).AsFloat(), 1500.0L);
  EXPECT_EQ(clayLayer.Cell(3, 0).AsFloat(), 0.55L);
  // Weak rock: the interface condition is an enumeration.
  const TGridTable& weak = *layers.Cell(kColLayerData, 5).AsTable();
  EXPECT_EQ(weak.Caption(), "Weak Rock Layer Data");
  EXPECT_EQ(weak.Cell(1, 1).AsInteger(), 3);
  // Strong rock: TRANLM sits between the socket diameter and the modulus.
  EXPECT_EQ(layers.Cell(kColMaxSideFriction, 6).AsFloat(), 9000.0L);
  EXPECT_EQ(layers.Cell(kColMaxEndBearing, 6).AsFloat(), 300000.0L);
  EXPECT_EQ(layers.Cell(kColLayerData, 6).AsTable()->Cell(3, 0).AsFloat(), 1e-5L);
  EXPECT_EQ(layers.Cell(kColLayerData, 3).AsTable()->Cell(5, 1).AsFloat(), 123456790.0L);
  EXPECT_EQ(layers.Cell(kColLayerData, 7).AsTable()->Caption(), "Gravelly Sand Layer Data");
  EXPECT_EQ(layers.Cell(kColLayerData, 8).AsTable()->Cell(2, 0).AsFloat(), 1.2L);
  // The layer grid shows the resistance factors of an LRFD project.
  EXPECT_TRUE(layers.Column(kColSideResistanceFactor).Visible());
}

// ProjectText changes the model: a nonzero DGH switches IDES to 2 and clears P. With DGH 30 the
// slot that held P holds 30, and reading back keeps DGH 30 and P 0.
TEST(DataFile, TheShaftLengthDecidesTheMode) {
  TProjectModel model;
  model.Data().DGH = 30;
  model.Data().P = 500;
  const std::string text = model.ProjectText();
  EXPECT_NE(text.find("\r\n2 1 1 1 1 2\r\n"), std::string::npos);
  EXPECT_NE(text.find("\r\n1 0 30 2.5 3\r\n"), std::string::npos);
  EXPECT_EQ(model.Data().IDES, 2);
  EXPECT_EQ(model.Data().P, 0.0L);
  ASSERT_EQ(model.OpenProjectText(text, "x.kvd"), "");
  EXPECT_EQ(model.Data().DGH, 30.0L);
  EXPECT_EQ(model.Data().P, 0.0L);

  // With DGH back at 0, IDES returns to 1 and the same third slot carries P, giving 500.
  model.Data().DGH = 0;
  model.Data().P = 500;
  const std::string loadText = model.ProjectText();
  EXPECT_EQ(model.Data().IDES, 1);
  EXPECT_NE(loadText.find("\r\n1 0 500 2.5 3\r\n"), std::string::npos);
}

// Ko is written only when the bottom Ko is nonzero. A Ko at the top alone writes option 2 with the
// beta pair 0.3 0.3, so reopening drops Ko.
TEST(DataFile, SandKeepsKoOnlyWhenKoAtTheBottomIsGiven) {
  TProjectModel model;
  TGridTable& sand = *model.LayerGrid().Cell(kColLayerData, 0).AsTable();
  sand.Cell(3, 0).SetFloat(0.5L);  // Ko top
  sand.Cell(4, 0).SetFloat(0.3L);  // beta
  sand.Cell(4, 1).SetFloat(0.3L);
  std::string text = model.ProjectText();
  EXPECT_NE(text.find("\r\n2 \r\n0.3 0.3 \r\n"), std::string::npos);
  ASSERT_EQ(model.OpenProjectText(text, "x.kvd"), "");
  TGridTable& back = *model.LayerGrid().Cell(kColLayerData, 0).AsTable();
  EXPECT_EQ(back.Cell(3, 0).AsFloat(), 0.0L);  // the Ko values are lost
  EXPECT_EQ(back.Cell(4, 1).AsFloat(), 0.3L);

  // Top Ko was cleared by the reopen, so option 1 writes the pair 0 0.4 and the beta values are
  // not written.
  back.Cell(3, 1).SetFloat(0.4L);  // Ko at the bottom: Ko is written, beta lost
  text = model.ProjectText();
  EXPECT_NE(text.find("\r\n1 \r\n0 0.4 \r\n"), std::string::npos);
}

// The title takes its whole line, so leading and trailing blanks survive the round trip.
TEST(DataFile, TitleIsOneWholeLine) {
  TProjectModel model;
  const std::string title80 = "  " + std::string(76, 'T') + "  ";
  model.Data().TITLE = title80;
  ASSERT_EQ(model.OpenProjectText(model.ProjectText(), "x.kvd"), "");
  EXPECT_EQ(model.Data().TITLE, title80);  // blanks included, not cut

  // CR and LF each become a blank, so the title stays on one line and the layer count on the next
  // line still reads as 1.
  model.Data().TITLE = "two\r\nlines";
  ASSERT_EQ(model.OpenProjectText(model.ProjectText(), "x.kvd"), "");
  EXPECT_EQ(model.Data().TITLE, "two  lines");
  EXPECT_EQ(model.LayerGrid().RowCount(), 1);
}

TEST(DataFile, OlderVersionFilesLackIebsIlrfdAndResistanceFactors) {
  const std::string older =
      "Old clay file\r\n"
      "1 \r\n"
      "1 1 1 1\r\n"
      "3 0 0 0 0 0 3000000\r\n"
      "1 0 200 2 3\r\n"
      "2 30 \r\n"
      "0 120 0.0 1000 0 0 0\r\n"
      "0 120 0.0 1200 0 5 0\r\n"
      "0 0\r\n";
  TProjectModel model;
  // A value other than 1.0 before opening shows that reading older data overwrites the factor
  // instead of keeping it.
  model.LayerGrid().Cell(kColSideResistanceFactor, 0).SetFloat(0.3L);
  ASSERT_EQ(model.OpenProjectText(older, "old.kvd", ReadMode::OlderVersion), "");
  const TProgramData& d = model.Data();
  EXPECT_FALSE(d.CurrentFormat);
  EXPECT_EQ(d.IEBS, 1);
  EXPECT_EQ(d.ILRFD, 2);
  EXPECT_EQ(d.DSTART, 3.0L);
  EXPECT_EQ(d.P, 200.0L);
  TGridTable& layers = model.LayerGrid();
  EXPECT_EQ(layers.Cell(kColSideResistanceFactor, 0).AsFloat(), 1.0L);
  EXPECT_EQ(layers.Cell(kColEndResistanceFactor, 0).AsFloat(), 1.0L);
  // The older row 0 120 0.0 1200 0 5 0 sets this cell from the bottom row's 5.
  EXPECT_EQ(layers.Cell(kColMaxSideFriction, 0).AsFloat(), 5.0L);  // the bottom row's value
  EXPECT_EQ(layers.Cell(kColLayerData, 0).AsTable()->Cell(1, 1).AsFloat(), 1200.0L);
  EXPECT_FALSE(layers.Column(kColSideResistanceFactor).Visible());

  // Five values on line 3: IEBS is read. Seven-value rows read the same way
  // in the current mode.
  std::string five = older;
  // Nine characters are replaced, the length of "1 1 1 1\r\n".
  five.replace(five.find("1 1 1 1\r\n"), 9, "1 1 1 1 0\r\n");
  ASSERT_EQ(model.OpenProjectText(five, "old.kvd", ReadMode::OlderVersion), "");
  EXPECT_EQ(model.Data().IEBS, 0);
  std::string current = five;
  current.replace(current.find("1 1 1 1 0\r\n"), 11, "1 1 1 1 0 1\r\n");
  ASSERT_EQ(model.OpenProjectText(current, "new.kvd", ReadMode::Current), "");
  EXPECT_TRUE(model.Data().CurrentFormat);
  EXPECT_EQ(model.Data().ILRFD, 1);
  EXPECT_EQ(model.LayerGrid().Cell(kColEndResistanceFactor, 0).AsFloat(), 1.0L);

  // The mode is not detected: a current file read as an older one shifts
  // the values, and the reader says where it stopped.
  const std::string example = ReadFile(test::ExamplePath("sand-clay-english.kvd"));
  // A non-empty return is the reader's message about where it stopped.
  EXPECT_NE(model.OpenProjectText(example, "x.kvd", ReadMode::OlderVersion), "");
}

// ProjectText sets SettlementBounds while writing: 1 for the default sand and 0 once the only
// layer is strong rock. Opening resets it to 1.
TEST(DataFile, SavingARockLayerClearsTheSettlementBounds) {
  TProjectModel model;
  // Called only for its side effect on SettlementBounds. The text is discarded.
  model.ProjectText();
  EXPECT_EQ(model.Data().SettlementBounds, 1);
  model.LayerGrid().Cell(kColSoilType, 0).SetInteger(kStrongRock);
  const std::string text = model.ProjectText();
  EXPECT_EQ(model.Data().SettlementBounds, 0);
  EXPECT_NE(text.find("\r\n4 0 \r\n0 0 0 0 0 0 0 0 0 1 1 \r\n"), std::string::npos);
  ASSERT_EQ(model.OpenProjectText(text, "x.kvd"), "");
  EXPECT_EQ(model.Data().SettlementBounds, 1);  // opening resets it
}

// A project in code with a layer of every type, every value of its rows
// different: the core writes it, the application reads it into its tables
// and writes it again byte for byte, and the core reads back the same
// project. Both sides walk the one layout of the field catalogue.
TEST(Catalogue, EveryMaterialRowThroughTheCoreAndTheApplication) {
  korven::Project p;
  p.TITLE = "Every material";
  p.IDES = 1;
  p.P = 400;
  p.ILRFD = 1;
  p.DSTART = 3;
  p.Ec = 4000000;
  for (int type = 1; type <= kSoilTypeCount; ++type) {
    korven::Layer& layer = p.layers.emplace_back(type, 10.0 * type);
    // Each type starts at its own hundred and every row of every field adds 1. The extra 0.25
    // keeps reals non-integral, so a value landing in the wrong column shows up.
    double next = type * 100.0;
    for (const korven::FieldSpec& f : korven::rowFields(type)) {
      // The layer-wide values are one per layer in the application.
      const bool layerWide = f.grid == korven::FieldSpec::Grid::LayerGrid;
      for (korven::Row* row : {&layer.top, &layer.bottom}) {
        next += 1;
        double v = next + 0.25;
        // Fillers are 0, IFACE stays within 1 to 4 and integers within 0 to 89. Layer-wide values
        // match on both rows because the application keeps only one.
        if (f.filler) v = 0;
        else if (f.key == korven::Key::IFACE) v = 1 + type % 4;
        else if (f.kind == korven::ValueKind::Integer) v = static_cast<int>(next) % 90;
        else if (layerWide) v = type + (f.key == korven::Key::RFS || f.key == korven::Key::RFB ? 0.5 : 1000.0);
        (*row)[f.key] = v;
      }
    }
    // Only types with coefficient fields get COEF, and the sand's SANDOPT 1 sends its pair to the
    // Ko column.
    if (!korven::coefficientFields(type).empty()) {
      if (type == kSand) layer.SANDOPT = 1;  // its pair is Ko
      layer.top.COEF = 0.125 * type;
      layer.bottom.COEF = 0.25 * type;
    }
  }
  const std::string text = korven::writeProject(p);
  TProjectModel model;
  ASSERT_EQ(model.OpenProjectText(text, "every.kvd"), "");
  // Three checks in one: the application reads the core's text, writes it back byte for byte, and
  // the core reads it back into a project equal to p.
  EXPECT_EQ(model.ProjectText(), text);
  EXPECT_EQ(korven::readProject(text), p);
  // The sand's Ko went to the Ko column, a rock's strength to its first.
  const TGridTable& sand = *model.LayerGrid().Cell(kColLayerData, 0).AsTable();
  // Bottom COEF of the sand (type 1) is 0.25 × 1 = 0.25, and it lands in Ko column 3.
  EXPECT_EQ(sand.Cell(3, 1).AsFloat(), 0.25L);
  // Layer index 3 holds type 4, and its top-row QUR fills property column 0.
  EXPECT_EQ(model.LayerGrid().Cell(kColLayerData, 3).AsTable()->Cell(0, 0).AsFloat(),
            static_cast<long double>(p.layers[3].top.QUR.value()));
}

// The layer grid and the property tables are declared from the catalogue:
// their columns, captions, units and integer limits.
TEST(Catalogue, TheTablesShowItsColumns) {
  TProjectModel model;
  const std::vector<const korven::FieldSpec*> grid = korven::layerGridColumns();
  const int gridColumns[] = {kColSoilType, kColDepth, kColMaxSideFriction, kColMaxEndBearing,
                             kColSideResistanceFactor, kColEndResistanceFactor};
  ASSERT_EQ(grid.size(), std::size(gridColumns));
  // The catalogue lists the grid's columns in the same order as the kCol constants.
  for (size_t i = 0; i < grid.size(); ++i) EXPECT_EQ(grid[i]->column, gridColumns[i]) << grid[i]->name();
  EXPECT_EQ(model.LayerGrid().Column(kColMaxSideFriction).Captions(),
            (std::vector<std::string>{"Max. Side ", "Friction"}));
  for (int type = 1; type <= kSoilTypeCount; ++type) {
    SCOPED_TRACE(type);
    // Every soil type from 1 to kSoilTypeCount has a template table whose column count and order
    // follow propertyColumns.
    const TGridTable& table = *model.Tables().Template(type);
    const std::vector<const korven::FieldSpec*> columns = korven::propertyColumns(type);
    ASSERT_EQ(table.ColumnCount(), static_cast<int>(columns.size()));
    EXPECT_EQ(table.Identifier(), korven::material(type)->templateId);
    // Type numbers start at 1, so type - 1 indexes kTemplateIdentifiers.
    EXPECT_EQ(table.Identifier(), kTemplateIdentifiers[static_cast<size_t>(type - 1)]);
    for (int c = 0; c < table.ColumnCount(); ++c) {
      EXPECT_EQ(columns[static_cast<size_t>(c)]->column, c);
      EXPECT_EQ(table.Column(c).Captions().front(), columns[static_cast<size_t>(c)]->caption);
      // Only real-valued columns carry a unit, so integer columns skip the unit check.
      if (const auto* real = dynamic_cast<const TFloatColumn*>(&table.Column(c))) {
        EXPECT_EQ(real->UnitString(), columns[static_cast<size_t>(c)]->unit);
      }
    }
  }
  // Blow counts: 0 to 100 in a sand, any whole number in a gravel.
  const auto& sandBlows = dynamic_cast<const TIntColumn&>(model.Tables().tblDataSand.Column(2));
  EXPECT_EQ(sandBlows.Maximum(), 100);
  const auto& gravelBlows = dynamic_cast<const TIntColumn&>(model.Tables().tblDataGravel.Column(1));
  // 2147483647 is the largest int, so the gravel's blow count has no upper bound.
  EXPECT_EQ(gravelBlows.Maximum(), 2147483647);
  EXPECT_EQ(model.Tables().tblDataStrongRock.Column(3).Captions().front(), "Dicontinuity Thickness");
  EXPECT_EQ(model.Tables().tblDataStrongRock2.Column(3).Captions().front(), "Discontinuity Thickness");
}

}  // namespace
}  // namespace korven::app
