/*
 * Tests TGridTable, a table of typed columns (float with a unit string, integer with limits, enum,
 * string, and table columns holding sub-tables) whose tables all register in a shared
 * TGridTableRegistry. The fixture builds two material templates with identifiers 1 and 2 and a
 * layers table whose table column picks a template by the soil-type value from the list {1, 2,
 * 99}. Setting a row count then creates one sub-table per row from the chosen template. The tests
 * follow values through cell handles, unit switches, row groups, identifier swaps, changed flags
 * and windows made by a static factory, which each window test resets afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "korven/input/assignerror.h"
#include "korven/input/gridtable.h"
#include "korven/units/units.h"

namespace korven {
namespace {

// Stands in for the table window of the user interface.
class FakeWindow : public TTableWindow {
 public:
  // The modal flag is what IsModal reports; the shown counter is owned by the test and must
  // outlive the window.
  FakeWindow(bool modal, int* shown) : modal_(modal), shown_(shown) {}
  void ShowWindow() override { ++*shown_; }
  bool IsModal() const override { return modal_; }

 private:
  bool modal_;
  int* shown_;
};

// Writes text through the column's SetText and returns the AssignmentError message, or "(no
// error)" when the text is accepted.
std::string AssignErrorOf(TColumn& column, int row, const std::string& text) {
  try {
    column.SetText(row, text);
  } catch (const AssignmentError& e) {
    return e.what();
  }
  return "(no error)";
}

// A soil-layer-like table: soil type, depth, layer data, side friction,
// resistance factor; two material templates and a missing third one.
class GridTableTest : public ::testing::Test {
 protected:
  // The order of Add calls fixes the column indices used by Cell(column, row) on layers: 0 soil
  // type, 1 depth, 2 layer data, 3 side friction, 4 factor. Both templates have equal minimum and
  // maximum rows of 2, so every sub-table made from them has two rows.
  GridTableTest() {
    sand.SetCaption("Sand Layer Data");
    sand.SetIdentifier(1);
    sand.SetMinRows(2);
    sand.SetMaxRows(2);
    sand.Add<TFloatColumn>(std::vector<std::string>{"Total Unit Weight"}, "F/L2^3");
    sand.Add<TIntColumn>(std::vector<std::string>{"Blow Counts"}, 0, 0, 100);

    clay.SetCaption("Clay Layer Data");
    clay.SetIdentifier(2);
    clay.SetMinRows(2);
    clay.SetMaxRows(2);
    clay.Add<TFloatColumn>(std::vector<std::string>{"Cohesion"}, "F/L2^2");

    layers.SetCaption("Soil Layer Data");
    layers.SetIdentifier(10);
    layers.Add<TEnumColumn>(std::vector<std::string>{"Soil Type"},
                            std::vector<std::string>{"sand", "clay", "other"});
    layers.Add<TFloatColumn>(std::vector<std::string>{"Depth at Bottom ", "of each Layer"}, "L2");
    // The list follows the order of the enum items: sand picks 1, clay picks 2, and "other" picks
    // 99, which no table has.
    layers.Add<TTableColumn>(std::vector<std::string>{"Layer  Data"}, TGridTableList{1, 2, 99});
    layers.Add<TFloatColumn>(std::vector<std::string>{"Max. Side ", "Friction"}, "F/L2^2");
    layers.Add<TFloatColumn>(std::vector<std::string>{"Factor"}, "", 1.0L);
  }

  // Declared before the tables so it is built first and destroyed last, while the tables still
  // refer to it.
  TGridTableRegistry registry;
  TGridTable sand{registry};
  TGridTable clay{registry};
  TGridTable layers{registry};
};

// Cell takes the column first, then the row. A new row gets soil type 1 and factor 1.0, and its
// sub-table is a copy of the sand template whose Number is the row plus one, so row 1 gives "Sand
// Layer Data 2" and button caption "2: Sand Layer Data".
TEST_F(GridTableTest, NewRowsGetDefaultsAndSubtablesFromTheirTemplate) {
  layers.SetRowCount(3);
  ASSERT_EQ(layers.RowCount(), 3);
  EXPECT_EQ(layers.Cell(0, 2).AsInteger(), 1);
  EXPECT_EQ(layers.Cell(4, 2).AsFloat(), 1.0L);
  TGridTable* sub = layers.Cell(2, 1).AsTable();
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(sub->Caption(), "Sand Layer Data");
  EXPECT_EQ(sub->RowCount(), 2);
  EXPECT_EQ(sub->ColumnCount(), 2);
  EXPECT_EQ(sub->Number(), 2);
  EXPECT_EQ(sub->OwnerTable(), &layers);
  EXPECT_EQ(sub->WindowCaption(), "Sand Layer Data 2");
  EXPECT_EQ(layers.WindowCaption(), "Soil Layer Data ");
  auto& tableColumn = static_cast<TTableColumn&>(layers.Column(2));
  EXPECT_EQ(tableColumn.ButtonCaption(1), "2: Sand Layer Data");
  EXPECT_EQ(tableColumn.Templates().Count(), 3);  // one per soil type item
}

// Writing the current soil type again keeps the same sub-table and fires no OnCellChanged. A
// different value replaces the sub-table with a fresh copy of the new template, with default cell
// values and the same Number. Value 3 maps to identifier 99, so that cell holds no table until
// text "1" restores sand.
TEST_F(GridTableTest, ChangingTheSoilTypeReplacesTheLayerData) {
  layers.SetRowCount(2);
  std::vector<std::pair<int, int>> changed;
  layers.OnCellChanged = [&](int column, int row) { changed.emplace_back(column, row); };

  TGridTable* before = layers.Cell(2, 1).AsTable();
  before->Cell(0, 0).SetFloat(120);
  layers.Cell(0, 1).SetInteger(1);  // same value: nothing happens
  EXPECT_EQ(layers.Cell(2, 1).AsTable(), before);
  EXPECT_TRUE(changed.empty());

  layers.Cell(0, 1).SetInteger(2);
  TGridTable* after = layers.Cell(2, 1).AsTable();
  ASSERT_NE(after, nullptr);
  EXPECT_EQ(after->Caption(), "Clay Layer Data");
  EXPECT_EQ(after->RowCount(), 2);
  EXPECT_EQ(after->Cell(0, 0).AsFloat(), 0.0L);
  EXPECT_EQ(after->Number(), 2);
  EXPECT_NE(std::find(changed.begin(), changed.end(), std::make_pair(0, 1)), changed.end());

  layers.Cell(0, 1).SetInteger(3);  // no table has identifier 99
  EXPECT_EQ(layers.Cell(2, 1).AsTable(), nullptr);
  layers.Cell(0, 1).SetText("1");
  ASSERT_NE(layers.Cell(2, 1).AsTable(), nullptr);
  EXPECT_EQ(layers.Cell(2, 1).AsTable()->Caption(), "Sand Layer Data");
  EXPECT_EQ(AssignErrorOf(layers.Column(0), 0, "2.5"), "Value must be an integer.");
}

// Without a window the integer column accepts any value in the 32-bit range and rounds halves to
// even, so 2.5 gives 2 and 3.5 gives 4. Once a window is attached, the column limits 0 to 100
// apply, non-integers are refused with different wording, and refused entries leave the stored 4
// in place.
TEST_F(GridTableTest, IntegerLimitsApplyWhileTheWindowIsOpen) {
  layers.SetRowCount(1);
  TGridTable& sub = *layers.Cell(2, 0).AsTable();
  TColumn& blows = sub.Column(1);

  // Without a window the value is stored, rounded halves to even.
  blows.SetText(0, "101");
  EXPECT_EQ(blows.GetInteger(0), 101);
  blows.SetText(0, "2.5");
  EXPECT_EQ(blows.GetInteger(0), 2);
  blows.SetText(0, "3.5");
  EXPECT_EQ(blows.GetInteger(0), 4);
  EXPECT_EQ(AssignErrorOf(blows, 0, "1e10"), "Entry must be between -2147483648 and 2147483647.");

  int shown = 0;
  sub.AttachWindow(std::make_unique<FakeWindow>(false, &shown));
  EXPECT_EQ(AssignErrorOf(blows, 0, "101"), "Entry must be between 0 and 100.");
  EXPECT_EQ(AssignErrorOf(blows, 0, "2.5"), "Entry must be an integer.");
  EXPECT_EQ(AssignErrorOf(blows, 0, ""), "Entry could not be evaluated:\rentry cannot be blank");
  EXPECT_EQ(blows.GetInteger(0), 4);  // unchanged by the refused entries
  // The expression's tiny fraction is accepted and stored as 50, so near-integers from an
  // expression are not refused.
  blows.SetText(0, "50+0.00000000001");
  EXPECT_EQ(blows.GetInteger(0), 50);

  // A column given only captions, cloned into another table, still refuses -2.5 as a non-integer
  // once a window is open.
  TIntColumn full({"Any"});
  TGridTable other(registry);
  TColumn& any = other.AddColumn(full.Clone());
  other.SetRowCount(1);
  other.AttachWindow(std::make_unique<FakeWindow>(false, &shown));
  EXPECT_EQ(AssignErrorOf(any, 0, "-2.5"), "Entry must be an integer.");
}

// Float cells evaluate expressions and display up to eight significant digits, so 12345.6789 shows
// as "12345.679" and 15 shows without decimals. A blank entry is refused and keeps 15. Reading a
// cell as the wrong kind throws InvalidCastError.
TEST_F(GridTableTest, FloatCellsParseExpressionsAndShowEightDigits) {
  layers.SetRowCount(1);
  TColumn& depth = layers.Column(1);
  depth.SetText(0, "12+3");
  EXPECT_EQ(depth.GetFloat(0), 15.0L);
  EXPECT_EQ(depth.GetText(0), "15");
  EXPECT_EQ(AssignErrorOf(depth, 0, ""), "Entry could not be evaluated:\rentry cannot be blank");
  EXPECT_EQ(depth.GetFloat(0), 15.0L);
  depth.SetFloat(0, 12345.6789L);
  EXPECT_EQ(depth.GetText(0), "12345.679");
  EXPECT_THROW(layers.Cell(0, 0).AsFloat(), InvalidCastError);
  EXPECT_THROW(layers.Cell(1, 0).AsInteger(), InvalidCastError);
  EXPECT_THROW(layers.Cell(1, 0).AsTable(), InvalidCastError);
  // The throw is already asserted above; this block only pins the message text.
  try {
    layers.Cell(1, 0).AsTable();
  } catch (const InvalidCastError& e) {
    EXPECT_STREQ(e.what(), "Data of wrong type");
  }
}

// SetUnits converts every float column that has a unit string by UnitsFactor(old, new, unit), so
// 10 ft of depth becomes 3.048 m. It leaves the unitless factor column alone, carries the change
// into sub-tables, updates the unit in the captions and fires OnStructureChanged once. Switching
// to the current system does nothing, and switching back restores the values within rounding.
TEST_F(GridTableTest, SwitchingUnitsConvertsFloatColumnsAndSubtables) {
  layers.SetRowCount(2);
  layers.Cell(1, 0).SetFloat(10);
  layers.Cell(3, 0).SetFloat(2000);
  layers.Cell(4, 0).SetFloat(0.5L);
  layers.Cell(2, 0).AsTable()->Cell(0, 0).SetFloat(120);
  // The unit in parentheses and two blanks are appended only to the last caption line; a column
  // without a unit keeps its caption as is.
  EXPECT_EQ(layers.Column(1).CaptionLine(1), "of each Layer (ft)  ");
  EXPECT_EQ(layers.Column(1).CaptionLine(0), "Depth at Bottom ");
  EXPECT_EQ(layers.Column(4).CaptionLine(0), "Factor");

  int structureChanges = 0;
  layers.OnStructureChanged = [&] { ++structureChanges; };
  layers.SetUnits(2);
  EXPECT_EQ(structureChanges, 1);
  EXPECT_EQ(layers.Units(), 2);
  EXPECT_EQ(layers.Cell(1, 0).AsFloat(), 10 * UnitsFactor(1, 2, "L2"));
  EXPECT_NEAR(static_cast<double>(layers.Cell(1, 0).AsFloat()), 3.048, 1e-9);
  EXPECT_EQ(layers.Cell(3, 0).AsFloat(), 2000 * UnitsFactor(1, 2, "F/L2^2"));
  EXPECT_EQ(layers.Cell(4, 0).AsFloat(), 0.5L);
  EXPECT_EQ(layers.Cell(2, 0).AsTable()->Units(), 2);
  EXPECT_NEAR(static_cast<double>(layers.Cell(2, 0).AsTable()->Cell(0, 0).AsFloat()),
              120 / 6.3659, 0.001);
  EXPECT_EQ(layers.Column(1).CaptionLine(1), "of each Layer (m)  ");
  EXPECT_EQ(layers.Cell(1, 1).AsFloat(), 0.0L);

  layers.SetUnits(2);  // the same system: nothing
  EXPECT_EQ(structureChanges, 1);

  layers.SetUnits(1);
  EXPECT_NEAR(static_cast<double>(layers.Cell(1, 0).AsFloat()), 10.0, 1e-15);
  EXPECT_NEAR(static_cast<double>(layers.Cell(3, 0).AsFloat()), 2000.0, 1e-12);
  EXPECT_NEAR(static_cast<double>(layers.Cell(2, 0).AsTable()->Cell(0, 0).AsFloat()), 120.0,
              1e-13);

  // A row added in SI gets a sub-table in SI.
  layers.SetUnits(2);
  layers.AddRowGroup();
  EXPECT_EQ(layers.Cell(2, 2).AsTable()->Units(), 2);
}

// With a row group of 2, a row count of 3 becomes 4. DeleteRowGroup and InsertRowGroup act on the
// group that contains the given row, so row 3 deletes rows 2 and 3, and row 1 inserts two rows at
// row 0. Cell handles keep pointing at their row, and sub-table Numbers are renumbered to row plus
// one after each change.
TEST_F(GridTableTest, RowGroupsAddInsertAndDeleteTogether) {
  layers.SetRowGroup(2);
  layers.SetRowCount(3);
  EXPECT_EQ(layers.RowCount(), 4);  // whole groups are appended
  for (int r = 0; r < 4; ++r) layers.Cell(1, r).SetFloat(r + 1);

  layers.DeleteRowGroup(3);  // rows 2 and 3
  ASSERT_EQ(layers.RowCount(), 2);
  EXPECT_EQ(layers.Cell(1, 1).AsFloat(), 2.0L);

  TData& handle = layers.Cell(1, 1);
  layers.InsertRowGroup(1);  // two new rows at row 0
  ASSERT_EQ(layers.RowCount(), 4);
  EXPECT_EQ(layers.Cell(1, 0).AsFloat(), 0.0L);
  EXPECT_EQ(layers.Cell(1, 2).AsFloat(), 1.0L);
  EXPECT_EQ(handle.Row(), 3);  // the handle follows its row
  EXPECT_EQ(handle.AsFloat(), 2.0L);
  for (int r = 0; r < 4; ++r) EXPECT_EQ(layers.Cell(2, r).AsTable()->Number(), r + 1);

  layers.AddRowGroup();
  EXPECT_EQ(layers.RowCount(), 6);
  layers.DeleteRowGroup(0);
  EXPECT_EQ(layers.RowCount(), 4);
  for (int r = 0; r < 4; ++r) EXPECT_EQ(layers.Cell(2, r).AsTable()->Number(), r + 1);
  // With four rows, row 4 is past the end and throws std::out_of_range.
  EXPECT_THROW(layers.DeleteRowGroup(4), std::out_of_range);

  // A group size of 0 is raised to 1, and a negative row count becomes 0.
  layers.SetRowGroup(0);
  EXPECT_EQ(layers.RowGroup(), 1);
  layers.SetRowCount(-5);
  EXPECT_EQ(layers.RowCount(), 0);
}

// In a group-wide column a write to any row sets every row of its group: writing row 3 also sets
// row 2 but leaves rows 0 and 1. New rows of the string column start at its default "none".
TEST_F(GridTableTest, GroupWideColumnsSetTheWholeGroup) {
  TGridTable table(registry);
  table.SetRowGroup(2);
  auto& value = table.Add<TFloatColumn>(std::vector<std::string>{"Value"});
  auto& text = table.Add<TStringColumn>(std::vector<std::string>{"Name"}, "none");
  value.SetGroupWide(true);
  text.SetGroupWide(true);
  table.SetRowCount(4);
  EXPECT_EQ(text.GetText(3), "none");
  value.SetFloat(3, 7);
  text.SetText(2, "x");
  EXPECT_EQ(value.GetFloat(0), 0.0L);
  EXPECT_EQ(value.GetFloat(2), 7.0L);
  EXPECT_EQ(value.GetFloat(3), 7.0L);
  EXPECT_EQ(text.GetText(3), "x");
  EXPECT_EQ(text.GetText(1), "none");
}

// A minimum of 0 throws std::invalid_argument and keeps the earlier value 1, which layers had
// because the fixture never set its minimum.
TEST_F(GridTableTest, MinRowsMustBePositive) {
  try {
    layers.SetMinRows(0);
    FAIL() << "MinRows 0 accepted";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "Value must be greater than 0");
  }
  EXPECT_EQ(layers.MinRows(), 1);
}

// A new table takes its identifier from the registry's creation counter. Setting an identifier
// another table holds swaps the two, so clay gets 3. A negative identifier is ignored. At counts
// in registration order, and Find returns nullptr for an unknown identifier.
TEST_F(GridTableTest, IdentifiersSwapAndLookupsTakeTheFirstTable) {
  TGridTable extra(registry);
  const int extraId = extra.Identifier();
  EXPECT_EQ(extraId, 3);  // the creation counter: sand 0, clay 1, layers 2
  extra.SetIdentifier(2);  // clay had 2: clay takes extra's old identifier
  EXPECT_EQ(extra.Identifier(), 2);
  EXPECT_EQ(clay.Identifier(), extraId);
  EXPECT_EQ(registry.Find(2), &extra);
  extra.SetIdentifier(-4);
  EXPECT_EQ(extra.Identifier(), 2);
  EXPECT_EQ(registry.At(0), &sand);
  EXPECT_EQ(registry.Find(99), nullptr);

  // Layer data now come from the new identifier-2 table, which has no columns.
  layers.SetRowCount(1);
  layers.Cell(0, 0).SetInteger(2);
  ASSERT_NE(layers.Cell(2, 0).AsTable(), nullptr);
  EXPECT_EQ(layers.Cell(2, 0).AsTable()->ColumnCount(), 0);
}

// IsChanged is true when the table or any of its sub-tables is changed; SetChanged(false) clears
// the sub-tables too.
TEST_F(GridTableTest, ChangedFlagsCoverSubtables) {
  layers.SetRowCount(2);
  EXPECT_FALSE(layers.IsChanged());
  layers.Cell(2, 1).AsTable()->SetChanged(true);
  EXPECT_TRUE(layers.IsChanged());
  layers.SetChanged(true);
  layers.SetChanged(false);
  EXPECT_FALSE(layers.IsChanged());
  EXPECT_FALSE(layers.Cell(2, 1).AsTable()->IsChanged());
}

// The factory receives the table and a modal flag. ShowTable creates one window and reuses it,
// ShowSubtable(row) opens the sub-table's window with the owner's modality, and HideTable drops
// the windows of the table and its sub-tables. The four recorded creations are layers, sub-table
// of row 1, layers modal and sub-table of row 0 modal.
TEST_F(GridTableTest, WindowsComeFromTheFactoryAndHideWithTheirSubtables) {
  int shown = 0;
  std::vector<bool> modes;
  TGridTable::SetWindowFactory([&](TGridTable&, bool modal) {
    modes.push_back(modal);
    return std::make_unique<FakeWindow>(modal, &shown);
  });
  layers.SetRowCount(2);
  layers.ShowTable();
  layers.ShowTable();  // one window, shown twice
  EXPECT_EQ(modes.size(), 1u);
  EXPECT_EQ(shown, 2);
  auto& tableColumn = static_cast<TTableColumn&>(layers.Column(2));
  tableColumn.ShowSubtable(1);
  EXPECT_NE(layers.Cell(2, 1).AsTable()->Window(), nullptr);
  layers.HideTable();
  EXPECT_EQ(layers.Window(), nullptr);
  EXPECT_EQ(layers.Cell(2, 1).AsTable()->Window(), nullptr);

  layers.ShowTableModal();
  tableColumn.ShowSubtable(0);  // modal owner: modal sub-table window
  EXPECT_EQ(modes, (std::vector<bool>{false, false, true, true}));
  layers.HideTable();

  TGridTable hidden(registry);
  hidden.Add<TFloatColumn>(std::vector<std::string>{"x"}).SetVisible(false);
  // A table with no visible column gets no window, and the factory is not called for it.
  hidden.ShowTable();  // no visible column: no window
  EXPECT_EQ(hidden.Window(), nullptr);
  TGridTable::SetWindowFactory(nullptr);
}

// Width takes a text-width function and a pixel density. Each column kind has a minimum: at 96
// dpi, 144 pixels is 1.5 inches, 72 is 0.75 and 192 is 2; at 100 dpi, 50 pixels is half an inch. A
// column whose captions are wider than its minimum is sized from its longest caption line.
TEST_F(GridTableTest, ColumnWidthsHaveKindMinimums) {
  const TextWidthFunction sevenPixels = [](std::string_view t) {
    return static_cast<int>(t.size()) * 7;
  };
  EXPECT_EQ(layers.Column(0).Width(sevenPixels, 96), 144);  // 1.5 inch
  EXPECT_EQ(layers.Column(4).Width(sevenPixels, 96), 72);   // half of it
  EXPECT_EQ(layers.Column(2).Width(sevenPixels, 96), 192);  // 2 inches
  // "of each Layer (ft)  " plus two blanks is 22 characters.
  EXPECT_EQ(layers.Column(1).Width(sevenPixels, 96), 22 * 7);
  TStringColumn text({"T"}, "", 0.5L);
  EXPECT_EQ(text.Width(sevenPixels, 100), 50);
}

// CreateFromTemplate copies the template's caption, comments, top-left text, row limits and column
// settings, and assigns the given Number, but cells start at defaults, so the 99 is not copied.
// Destroying the returned table removes it from the registry.
TEST_F(GridTableTest, CreateFromTemplateCopiesSettingsNotValues) {
  sand.SetComments("comment");
  sand.SetTopLeft("Location, 1=Top, 2=Bottom");
  sand.SetRowCount(2);
  sand.Cell(0, 0).SetFloat(99);
  sand.Column(1).SetVisible(false);
  auto copy = TGridTable::CreateFromTemplate(layers, 7, sand);
  EXPECT_EQ(copy->Caption(), "Sand Layer Data");
  EXPECT_EQ(copy->Comments(), "comment");
  EXPECT_EQ(copy->TopLeft(), "Location, 1=Top, 2=Bottom");
  EXPECT_EQ(copy->MinRows(), 2);
  EXPECT_EQ(copy->MaxRows(), 2);
  EXPECT_EQ(copy->RowCount(), 2);
  EXPECT_EQ(copy->Number(), 7);
  EXPECT_EQ(copy->Cell(0, 0).AsFloat(), 0.0L);
  EXPECT_FALSE(copy->Column(1).Visible());
  EXPECT_EQ(copy->Column(0).Captions(), sand.Column(0).Captions());
  const int before = registry.Count();
  copy.reset();
  EXPECT_EQ(registry.Count(), before - 1);
}

// A float column added with the last argument true must be followed by a float column: an integer
// column throws std::invalid_argument and leaves room for the float one.
TEST(GridTableTopDepth, MustBeFollowedByAFloatColumn) {
  TGridTableRegistry registry;
  TGridTable table(registry);
  table.Add<TFloatColumn>(std::vector<std::string>{"Top"}, "L2", 0.0L, true);
  EXPECT_THROW(table.Add<TIntColumn>(std::vector<std::string>{"n"}), std::invalid_argument);
  EXPECT_NO_THROW(table.Add<TFloatColumn>(std::vector<std::string>{"Bottom"}, "L2"));
}

// A table whose table column lists its own identifier creates sub-tables inside sub-tables only to
// a bounded depth. The loop counts levels until AsTable returns nullptr, and the checks allow any
// depth from 2 to 19.
TEST(GridTableNesting, ATemplateContainingItselfStops) {
  TGridTableRegistry registry;
  TGridTable table(registry);
  table.SetIdentifier(5);
  table.Add<TTableColumn>(std::vector<std::string>{"Self"}, TGridTableList{5});
  table.SetRowCount(1);  // sub-tables of sub-tables ... up to a fixed depth
  int depth = 0;
  for (TGridTable* t = &table; t; t = t->Cell(0, 0).AsTable()) ++depth;
  EXPECT_GT(depth, 1);
  EXPECT_LT(depth, 20);
}

}  // namespace
}  // namespace korven
