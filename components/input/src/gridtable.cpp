/*
 * Holds tables of typed columns for data entry, where each column keeps one value per row and one
 * TData handle per row. A TGridTable owns its columns and keeps every column at the same row
 * count, growing in whole row groups. It registers itself in a TGridTableRegistry under a unique
 * identifier. A TTableColumn gives each row its own sub-table, cloned from a template that the
 * first column's enumeration value selects, and the column rebuilds that sub-table when the value
 * changes. Cell writes go through the column, which tells its owning table about each changed row.
 * The table then replaces sub-tables as needed and calls the OnCellChanged callback.
 */
#include "korven/input/gridtable.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "korven/input/assignerror.h"
#include "korven/input/evaluator.h"
#include "korven/units/numtext.h"
#include "korven/units/units.h"

namespace korven {

namespace {

// Float cells are shown with this many significant digits.
constexpr int kCellDigits = 8;
// Deepest nesting of sub-tables; stops a template that (directly or not)
// contains itself.
constexpr int kMaxSubtableDepth = 8;

constexpr long double kIntMin = -2147483648.0L;
constexpr long double kIntMax = 2147483647.0L;

// Rounds an exact half to the even neighbour: 2.5 gives 2, 3.5 gives 4, and -2.5 gives -2.
long double RoundHalfEven(long double x) {
  long double r = std::round(x);
  if (std::fabs(x - std::trunc(x)) == 0.5L) r = 2.0L * std::round(x / 2.0L);
  return r;
}

// One factory shared by every table. Show calls it only while it holds a callable.
TableWindowFactory& WindowFactory() {
  static TableWindowFactory factory;
  return factory;
}

template <class T>
void InsertValues(std::vector<T>& values, int at, int count, const T& value) {
  values.insert(values.begin() + at, static_cast<std::size_t>(count), value);
}

template <class T>
void EraseValue(std::vector<T>& values, int row) {
  values.erase(values.begin() + row);
}

// Converts a width in inches to pixels. For example, 1.5 inches at 96 pixels per inch gives 144.
int MinimumWidth(long double inches, int pixelsPerInch) {
  return static_cast<int>(std::lround(inches * pixelsPerInch));
}

}  // namespace

// ---------------------------------------------------------------- TData

int TData::Row() const { return column_->IndexOfData(*this); }
// Each accessor finds its row by a linear search of the column, so a handle stays valid when rows
// are inserted or deleted before it. A handle the column no longer holds gives row -1.
TGridTable* TData::AsTable() const { return column_->GetTable(Row()); }
long double TData::AsFloat() const { return column_->GetFloat(Row()); }
int TData::AsInteger() const { return column_->GetInteger(Row()); }
std::string TData::AsText() const { return column_->GetText(Row()); }
void TData::SetFloat(long double value) { column_->SetFloat(Row(), value); }
void TData::SetInteger(int value) { column_->SetInteger(Row(), value); }
void TData::SetText(const std::string& text) { column_->SetText(Row(), text); }

// ---------------------------------------------------------------- TColumn

TColumn::TColumn(std::vector<std::string> captions) : captions_(std::move(captions)) {}

TColumn::~TColumn() = default;

// The base class adds only the TData handles. Each subclass inserts its own values first and then
// calls this, so both vectors stay the same length.
void TColumn::InsertRows(TGridTable*, int at, int count) {
  if (at < 0 || at > RowCount() || count < 0) throw std::out_of_range("Row index out of range");
  for (int i = 0; i < count; ++i)
    data_.insert(data_.begin() + at + i, std::make_unique<TData>(*this));
}

void TColumn::DeleteRow(int row) {
  CheckRow(row);
  data_.erase(data_.begin() + row);
}

TData& TColumn::Data(int row) {
  CheckRow(row);
  return *data_[static_cast<std::size_t>(row)];
}

int TColumn::IndexOfData(const TData& data) const {
  for (std::size_t i = 0; i < data_.size(); ++i)
    if (data_[i].get() == &data) return static_cast<int>(i);
  return -1;
}

std::string TColumn::CaptionLine(int i) const {
  // Out-of-range line numbers give an empty caption instead of throwing.
  if (i < 0 || i >= CaptionLineCount()) return {};
  return captions_[static_cast<std::size_t>(i)];
}

// A column kind that holds no value of the requested type throws InvalidCastError. Text reads as
// empty and text writes are ignored.
TGridTable* TColumn::GetTable(int) const { throw InvalidCastError(); }
long double TColumn::GetFloat(int) const { throw InvalidCastError(); }
void TColumn::SetFloat(int, long double) { throw InvalidCastError(); }
int TColumn::GetInteger(int) const { throw InvalidCastError(); }
void TColumn::SetInteger(int, int) { throw InvalidCastError(); }
std::string TColumn::GetText(int) const { return {}; }
void TColumn::SetText(int, const std::string&) {}

// A column that belongs to no table treats every row as its own group of one.
int TColumn::RowGroup() const { return owner_ ? owner_->RowGroup() : 1; }

int TColumn::CaptionWidth(const TextWidthFunction& textWidth) const {
  int width = 0;
  for (int i = 0; i < CaptionLineCount(); ++i)
    width = std::max(width, textWidth(CaptionLine(i) + "  "));
  return width;
}

int TColumn::Width(const TextWidthFunction& textWidth, int) const {
  return CaptionWidth(textWidth);
}

void TColumn::NotifyRowChanged(int row) {
  if (owner_) owner_->ColumnRowChanged(*this, row);
}

void TColumn::CheckRow(int row) const {
  if (row < 0 || row >= RowCount()) throw std::out_of_range("Row index out of range");
}

// Returns a half-open row range. A group-wide column spreads a write over the whole row group:
// with groups of 3 and row 7, the range is 6 to 9, or up to RowCount when the last group is short.
std::pair<int, int> TColumn::AffectedRows(int row) const {
  CheckRow(row);
  if (!groupWide_) return {row, row + 1};
  const int group = RowGroup();
  const int first = group * (row / group);
  return {first, std::min(first + group, RowCount())};
}

// ---------------------------------------------------------------- TEnumColumn

TEnumColumn::TEnumColumn(std::vector<std::string> captions, std::vector<std::string> items)
    : TColumn(std::move(captions)), items_(std::move(items)) {}

void TEnumColumn::InsertRows(TGridTable* table, int at, int count) {
  if (at < 0 || at > RowCount() || count < 0) throw std::out_of_range("Row index out of range");
  // New enumeration rows start at 1, which MakeSubtable turns into the first template.
  InsertValues(values_, at, count, 1);
  TColumn::InsertRows(table, at, count);
}

void TEnumColumn::DeleteRow(int row) {
  CheckRow(row);
  EraseValue(values_, row);
  TColumn::DeleteRow(row);
}

int TEnumColumn::GetInteger(int row) const {
  CheckRow(row);
  return values_[static_cast<std::size_t>(row)];
}

void TEnumColumn::SetInteger(int row, int value) {
  const auto [first, last] = AffectedRows(row);
  for (int r = first; r < last; ++r) {
    // Unchanged rows are skipped, so rewriting the same value sends no notice and does not rebuild
    // the row's sub-table.
    if (values_[static_cast<std::size_t>(r)] == value) continue;
    values_[static_cast<std::size_t>(r)] = value;
    NotifyRowChanged(r);
  }
}

std::string TEnumColumn::GetText(int row) const { return std::to_string(GetInteger(row)); }

void TEnumColumn::SetText(int row, const std::string& text) {
  CheckRow(row);
  const long double value = EvaluateEntry(text);
  // The value must be whole and fit in an int. It is not checked against the number of items.
  if (value != std::trunc(value) || value < kIntMin || value > kIntMax)
    throw AssignmentError("Value must be an integer.");
  SetInteger(row, static_cast<int>(value));
}

int TEnumColumn::Width(const TextWidthFunction& textWidth, int pixelsPerInch) const {
  return std::max(CaptionWidth(textWidth), MinimumWidth(1.5L, pixelsPerInch));
}

std::unique_ptr<TColumn> TEnumColumn::Clone() const {
  auto column = std::make_unique<TEnumColumn>(Captions(), items_);
  column->SetVisible(Visible());
  column->SetGroupWide(GroupWide());
  return column;
}

// ---------------------------------------------------------------- TIntColumn

TIntColumn::TIntColumn(std::vector<std::string> captions, int defaultValue, int minimum,
                       int maximum)
    : TColumn(std::move(captions)), default_(defaultValue), minimum_(minimum), maximum_(maximum) {}

void TIntColumn::InsertRows(TGridTable* table, int at, int count) {
  if (at < 0 || at > RowCount() || count < 0) throw std::out_of_range("Row index out of range");
  InsertValues(values_, at, count, default_);
  TColumn::InsertRows(table, at, count);
}

void TIntColumn::DeleteRow(int row) {
  CheckRow(row);
  EraseValue(values_, row);
  TColumn::DeleteRow(row);
}

int TIntColumn::GetInteger(int row) const {
  CheckRow(row);
  return values_[static_cast<std::size_t>(row)];
}

void TIntColumn::SetInteger(int row, int value) {
  const auto [first, last] = AffectedRows(row);
  for (int r = first; r < last; ++r) {
    values_[static_cast<std::size_t>(r)] = value;
    NotifyRowChanged(r);
  }
}

std::string TIntColumn::GetText(int row) const { return std::to_string(GetInteger(row)); }

void TIntColumn::SetText(int row, const std::string& text) {
  CheckRow(row);
  const long double value = EvaluateEntry(text);
  // The limits apply to what the user types in the table's window.
  const bool editing = Table() && Table()->Window();
  // The minimum and maximum are enforced only when the owning table has a window. Without one, a
  // fraction is rounded instead: 2.5 is stored as 2.
  if (editing) {
    // Differences up to 1e-10 from a whole number count as whole, so values like 3.0000000000001
    // that arithmetic can produce are still accepted.
    if (std::fabs(value - std::trunc(value)) > 1e-10L)
      throw AssignmentError("Entry must be an integer.");
    if (value < minimum_ || value > maximum_)
      throw AssignmentError("Entry must be between " + std::to_string(minimum_) + " and " +
                            std::to_string(maximum_) + ".");
  }
  const long double rounded = RoundHalfEven(value);
  // Whatever the limits, the cell holds a 32-bit integer.
  if (rounded < kIntMin || rounded > kIntMax)
    throw AssignmentError("Entry must be between -2147483648 and 2147483647.");
  SetInteger(row, static_cast<int>(rounded));
}

int TIntColumn::Width(const TextWidthFunction& textWidth, int pixelsPerInch) const {
  return std::max(CaptionWidth(textWidth), MinimumWidth(0.75L, pixelsPerInch));
}

std::unique_ptr<TColumn> TIntColumn::Clone() const {
  auto column = std::make_unique<TIntColumn>(Captions(), default_, minimum_, maximum_);
  column->SetVisible(Visible());
  column->SetGroupWide(GroupWide());
  return column;
}

// ---------------------------------------------------------------- TFloatColumn

TFloatColumn::TFloatColumn(std::vector<std::string> captions, std::string unitString,
                           long double defaultValue, bool topDepth)
    : TColumn(std::move(captions)),
      unitString_(std::move(unitString)),
      default_(defaultValue),
      topDepth_(topDepth) {}

void TFloatColumn::InsertRows(TGridTable* table, int at, int count) {
  if (at < 0 || at > RowCount() || count < 0) throw std::out_of_range("Row index out of range");
  InsertValues(values_, at, count, default_);
  TColumn::InsertRows(table, at, count);
}

void TFloatColumn::DeleteRow(int row) {
  CheckRow(row);
  EraseValue(values_, row);
  TColumn::DeleteRow(row);
}

std::string TFloatColumn::CaptionLine(int i) const {
  std::string line = TColumn::CaptionLine(i);
  // The unit label goes on the last caption line only, in the owning table's unit system. A column
  // outside any table uses English units.
  if (i == CaptionLineCount() - 1 && !unitString_.empty()) {
    const int units = Table() ? Table()->Units() : kEnglishUnits;
    line += " (" + ColumnUnitsLabel(unitString_, units) + ")  ";
  }
  return line;
}

long double TFloatColumn::GetFloat(int row) const {
  CheckRow(row);
  return values_[static_cast<std::size_t>(row)];
}

void TFloatColumn::SetFloat(int row, long double value) {
  const auto [first, last] = AffectedRows(row);
  for (int r = first; r < last; ++r) {
    values_[static_cast<std::size_t>(r)] = value;
    NotifyRowChanged(r);
  }
}

std::string TFloatColumn::GetText(int row) const {
  // The cell shows 8 significant digits with the user's decimal separator. The full long double
  // stays in the column.
  return FormatGeneral(GetFloat(row), kCellDigits, UserDecimalSeparator());
}

void TFloatColumn::SetText(int row, const std::string& text) {
  CheckRow(row);
  SetFloat(row, EvaluateEntry(text));
}

int TFloatColumn::Width(const TextWidthFunction& textWidth, int pixelsPerInch) const {
  return std::max(CaptionWidth(textWidth), MinimumWidth(0.75L, pixelsPerInch));
}

// Converts every stored value from the owning table's current units to system.
// TGridTable::SetUnits calls this before it updates its own units, so Table()->Units() still names
// the old system.
void TFloatColumn::SetUnits(int system) {
  const int current = Table() ? Table()->Units() : kEnglishUnits;
  const long double factor = UnitsFactor(current, system, unitString_);
  for (int r = 0; r < RowCount(); ++r) {
    values_[static_cast<std::size_t>(r)] *= factor;
    NotifyRowChanged(r);
  }
}

std::unique_ptr<TColumn> TFloatColumn::Clone() const {
  auto column = std::make_unique<TFloatColumn>(Captions(), unitString_, default_, topDepth_);
  column->SetVisible(Visible());
  column->SetGroupWide(GroupWide());
  return column;
}

// ---------------------------------------------------------------- TGridTableList

TGridTableList::TGridTableList(std::initializer_list<int> identifiers) {
  for (int id : identifiers) AddIdentifier(id);
}

void TGridTableList::Resize(int count) { entries_.resize(static_cast<std::size_t>(std::max(0, count))); }

// An index out of range, or an entry that is neither an identifier nor a position, resolves to no
// table. The same happens for an identifier or position the registry doesn't hold.
TGridTable* TGridTableList::Resolve(int index, const TGridTableRegistry& registry) const {
  if (index < 0 || index >= Count()) return nullptr;
  const Entry& entry = entries_[static_cast<std::size_t>(index)];
  switch (entry.kind) {
    case Kind::Identifier: return registry.Find(entry.value);
    case Kind::Position: return registry.At(entry.value);
    default: return nullptr;
  }
}

// ---------------------------------------------------------------- TTableColumn

TTableColumn::TTableColumn(std::vector<std::string> captions, TGridTableList templates)
    : TColumn(std::move(captions)), templates_(std::move(templates)) {}

TTableColumn::~TTableColumn() = default;

// The template comes from the row's value in the first column when that column is an enumeration,
// counted from 1. Otherwise the first template is used. A result of null leaves the row without a
// sub-table.
std::unique_ptr<TGridTable> TTableColumn::MakeSubtable(int row) const {
  TGridTable* table = Table();
  if (!table) return nullptr;
  int index = 1;
  if (table->ColumnCount() > 0) {
    if (auto* first = dynamic_cast<const TEnumColumn*>(&table->Column(0));
        first && row < first->RowCount())
      index = first->GetInteger(row);
  }
  const TGridTable* templ = templates_.Resolve(index - 1, table->Registry());
  if (!templ) return nullptr;

  // Building a sub-table adds its cloned columns and rows, which can call back into here for its
  // own table columns. The depth counter stops a template that contains itself. The Leave guard
  // lowers it again even if creation throws.
  static thread_local int depth = 0;
  if (depth >= kMaxSubtableDepth) return nullptr;
  ++depth;
  struct Leave {
    ~Leave() { --depth; }
  } leave;
  // The sub-table's number is the 1-based row, which NumberPath shows.
  return TGridTable::CreateFromTemplate(*table, row + 1, *templ);
}

// Keeps each sub-table's number equal to its row + 1 after rows shift.
void TTableColumn::Renumber(int from) {
  for (std::size_t r = static_cast<std::size_t>(std::max(0, from)); r < tables_.size(); ++r)
    if (tables_[r]) tables_[r]->SetNumber(static_cast<int>(r) + 1);
}

void TTableColumn::InsertRows(TGridTable* table, int at, int count) {
  if (at < 0 || at > RowCount() || count < 0) throw std::out_of_range("Row index out of range");
  // Empty slots are made first, and the TData handles are added next. Only then are sub-tables
  // built, so the column already holds every new row when MakeSubtable runs.
  for (int i = 0; i < count; ++i) tables_.emplace(tables_.begin() + at);
  TColumn::InsertRows(table, at, count);
  for (int r = at; r < at + count; ++r) tables_[static_cast<std::size_t>(r)] = MakeSubtable(r);
  // Rows after the insertion moved down, so their sub-tables need new numbers too.
  Renumber(at);
}

void TTableColumn::DeleteRow(int row) {
  CheckRow(row);
  tables_.erase(tables_.begin() + row);
  TColumn::DeleteRow(row);
  // Dropping a sub-table unregisters it through its destructor. Rows below move up and are
  // renumbered.
  Renumber(row);
}

TGridTable* TTableColumn::GetTable(int row) const {
  CheckRow(row);
  return tables_[static_cast<std::size_t>(row)].get();
}

bool TTableColumn::IsChanged() const {
  return std::any_of(tables_.begin(), tables_.end(),
                     [](const auto& t) { return t && t->IsChanged(); });
}

void TTableColumn::HideSubtables() {
  for (auto& t : tables_)
    if (t) t->HideTable();
}

void TTableColumn::ResetChanged() {
  for (auto& t : tables_)
    if (t) t->SetChanged(false);
}

int TTableColumn::Width(const TextWidthFunction& textWidth, int pixelsPerInch) const {
  return std::max(CaptionWidth(textWidth), MinimumWidth(2.0L, pixelsPerInch));
}

void TTableColumn::SetUnits(int system) {
  for (auto& t : tables_)
    if (t) t->SetUnits(system);
}

std::unique_ptr<TColumn> TTableColumn::Clone() const {
  auto column = std::make_unique<TTableColumn>(Captions(), templates_);
  column->SetVisible(Visible());
  column->SetGroupWide(GroupWide());
  return column;
}

void TTableColumn::ReplaceSubtable(int row) {
  CheckRow(row);
  auto fresh = MakeSubtable(row);
  // Assigning destroys the previous sub-table, which unregisters it. The notice that follows
  // reaches the owning table with this column's index, not 0, so it does not trigger another
  // replacement.
  tables_[static_cast<std::size_t>(row)] = std::move(fresh);
  NotifyRowChanged(row);
}

std::string TTableColumn::ButtonCaption(int row) const {
  const TGridTable* table = GetTable(row);
  return std::to_string(row + 1) + ": " + (table ? table->Caption() : std::string());
}

void TTableColumn::ShowSubtable(int row) {
  TGridTable* sub = GetTable(row);
  if (!sub) return;
  const TGridTable* owner = Table();
  // A sub-table opened from a modal window is itself shown modally.
  if (owner && owner->Window() && owner->Window()->IsModal())
    sub->ShowTableModal();
  else
    sub->ShowTable();
}

// ---------------------------------------------------------------- TStringColumn

TStringColumn::TStringColumn(std::vector<std::string> captions, std::string defaultText,
                             long double minimumWidthInches)
    : TColumn(std::move(captions)),
      default_(std::move(defaultText)),
      minimumWidth_(minimumWidthInches) {}

void TStringColumn::InsertRows(TGridTable* table, int at, int count) {
  if (at < 0 || at > RowCount() || count < 0) throw std::out_of_range("Row index out of range");
  InsertValues(values_, at, count, default_);
  TColumn::InsertRows(table, at, count);
}

void TStringColumn::DeleteRow(int row) {
  CheckRow(row);
  EraseValue(values_, row);
  TColumn::DeleteRow(row);
}

std::string TStringColumn::GetText(int row) const {
  CheckRow(row);
  return values_[static_cast<std::size_t>(row)];
}

void TStringColumn::SetText(int row, const std::string& text) {
  const auto [first, last] = AffectedRows(row);
  for (int r = first; r < last; ++r) {
    values_[static_cast<std::size_t>(r)] = text;
    NotifyRowChanged(r);
  }
}

int TStringColumn::Width(const TextWidthFunction& textWidth, int pixelsPerInch) const {
  return std::max(CaptionWidth(textWidth), MinimumWidth(minimumWidth_, pixelsPerInch));
}

std::unique_ptr<TColumn> TStringColumn::Clone() const {
  auto column = std::make_unique<TStringColumn>(Captions(), default_, minimumWidth_);
  column->SetVisible(Visible());
  column->SetGroupWide(GroupWide());
  return column;
}

// ---------------------------------------------------------------- TGridTableRegistry

TGridTableRegistry& TGridTableRegistry::Global() {
  // A single registry shared by all code that calls Global.
  static TGridTableRegistry registry;
  return registry;
}

TGridTable* TGridTableRegistry::At(int position) const {
  if (position < 0 || position >= Count()) return nullptr;
  return tables_[static_cast<std::size_t>(position)];
}

TGridTable* TGridTableRegistry::Find(int identifier) const {
  for (TGridTable* table : tables_)
    if (table->Identifier() == identifier) return table;
  return nullptr;
}

// ---------------------------------------------------------------- TGridTable

TGridTable::TGridTable(TGridTableRegistry& registry) : registry_(&registry) { Register(); }

// A sub-table shares its owner's registry and starts in the owner's unit system, so SetUnits on
// the owner converts it from the same starting point.
TGridTable::TGridTable(TGridTable& ownerTable)
    : registry_(ownerTable.registry_), ownerTable_(&ownerTable), units_(ownerTable.units_) {
  Register();
}

void TGridTable::Register() {
  // Identifiers come from a counter that is never lowered, so each new table gets a fresh one.
  identifier_ = registry_->counter_++;
  registry_->tables_.push_back(this);
}

TGridTable::~TGridTable() {
  // The callbacks are cleared before the window and columns are torn down.
  OnStructureChanged = nullptr;
  OnCellChanged = nullptr;
  window_.reset();
  // Destroying the table columns destroys their sub-tables, and each one unregisters itself before
  // this table does.
  columns_.clear();  // frees the sub-tables too
  auto& tables = registry_->tables_;
  tables.erase(std::remove(tables.begin(), tables.end(), this), tables.end());
}

std::unique_ptr<TGridTable> TGridTable::CreateFromTemplate(TGridTable& owner, int number,
                                                           const TGridTable& templ) {
  auto table = std::make_unique<TGridTable>(owner);
  table->caption_ = templ.caption_;
  table->comments_ = templ.comments_;
  table->topLeft_ = templ.topLeft_;
  table->helpPicture_ = templ.helpPicture_;
  table->minRows_ = templ.minRows_;
  table->maxRows_ = templ.maxRows_;
  table->number_ = number;
  for (const auto& column : templ.columns_) table->AddColumn(column->Clone());
  table->SetRowCount(templ.minRows_);
  table->NotifyStructureChanged();
  return table;
}

void TGridTable::SetIdentifier(int identifier) {
  // A negative identifier or the current one is ignored. If another table already holds the
  // requested one, the two swap: with this at 3 and another at 5, SetIdentifier(5) leaves the
  // other at 3 and this at 5.
  if (identifier < 0 || identifier == identifier_) return;
  for (TGridTable* other : registry_->tables_) {
    if (other != this && other->identifier_ == identifier) {
      other->identifier_ = identifier_;
      break;
    }
  }
  identifier_ = identifier;
}

void TGridTable::SetMinRows(int rows) {
  if (rows <= 0) throw std::invalid_argument("Value must be greater than 0");
  minRows_ = rows;
}

TColumn& TGridTable::AddColumn(std::unique_ptr<TColumn> column) {
  if (!columns_.empty()) {
    const auto* previous = dynamic_cast<const TFloatColumn*>(columns_.back().get());
    // A column flagged as top depth must be followed by a float column. Any other kind is refused.
    if (previous && previous->TopDepth() && !dynamic_cast<TFloatColumn*>(column.get()))
      throw std::invalid_argument("If column if a topdepth then the next column must be a float column");
  }
  column->owner_ = this;
  columns_.push_back(std::move(column));
  // Every table column gets one template per item of the first column (one
  // when that is not an enumeration).
  int templateCount = 1;
  // Each table column keeps one template per item of the first column, or one template when the
  // first column is not an enumeration. Every new column can change that first column's role, so
  // all table columns are resized.
  if (const auto* first = dynamic_cast<const TEnumColumn*>(columns_.front().get()))
    templateCount = static_cast<int>(first->Items().size());
  for (auto& c : columns_)
    if (auto* tableColumn = dynamic_cast<TTableColumn*>(c.get()))
      tableColumn->Templates().Resize(templateCount);
  TColumn& added = *columns_.back();
  // The new column is filled to the table's current row count, which also builds its sub-tables.
  added.InsertRows(this, 0, rowCount_);
  return added;
}

TColumn& TGridTable::Column(int i) const {
  if (i < 0 || i >= ColumnCount()) throw std::out_of_range("Column index out of range");
  return *columns_[static_cast<std::size_t>(i)];
}

int TGridTable::IndexOfColumn(const TColumn& column) const {
  for (std::size_t i = 0; i < columns_.size(); ++i)
    if (columns_[i].get() == &column) return static_cast<int>(i);
  return -1;
}

TData& TGridTable::Cell(int column, int row) const { return Column(column).Data(row); }

// Shrinking removes one row at a time from the end. Growing adds whole row groups, so the count
// can overshoot: with groups of 3, going from 0 to 4 ends at 6.
void TGridTable::SetRowCount(int n) {
  n = std::max(0, n);
  while (rowCount_ > n) {
    for (auto& column : columns_) column->DeleteRow(rowCount_ - 1);
    --rowCount_;
  }
  while (rowCount_ < n) {
    for (auto& column : columns_) column->InsertRows(this, rowCount_, rowGroup_);
    rowCount_ += rowGroup_;
  }
}

void TGridTable::AddRowGroup() {
  for (auto& column : columns_) column->InsertRows(this, rowCount_, rowGroup_);
  rowCount_ += rowGroup_;
  NotifyStructureChanged();
}

// Returns the group's first row and its length, not its end. With groups of 3 and 8 rows, row 7
// gives {6, 2}.
std::pair<int, int> TGridTable::GroupOf(int row) const {
  const int first = rowGroup_ * (row / rowGroup_);
  return {first, std::min(rowGroup_, rowCount_ - first)};
}

void TGridTable::InsertRowGroup(int row) {
  if (row < 0 || row > rowCount_) throw std::out_of_range("Row index out of range");
  // The new group goes in front of the group holding row. Row equal to the row count is allowed
  // and appends at the end.
  const int at = std::min(rowGroup_ * (row / rowGroup_), rowCount_);
  for (auto& column : columns_) column->InsertRows(this, at, rowGroup_);
  rowCount_ += rowGroup_;
  NotifyStructureChanged();
}

void TGridTable::DeleteRowGroup(int row) {
  if (row < 0 || row >= rowCount_) throw std::out_of_range("Row index out of range");
  const auto [first, count] = GroupOf(row);
  // Deleting at the same index each time works because the later rows move up into it.
  for (int i = 0; i < count; ++i)
    for (auto& column : columns_) column->DeleteRow(first);
  rowCount_ -= count;
  NotifyStructureChanged();
}

void TGridTable::SetUnits(int system) {
  if (system == units_) return;
  // Columns convert their values while units_ still holds the old system. Only after that is the
  // new system stored.
  for (auto& column : columns_) column->SetUnits(system);
  units_ = system;
  NotifyStructureChanged();
}

// True when this table is flagged, or when any column reports a change. Table columns report their
// sub-tables' changes.
bool TGridTable::IsChanged() const {
  return changed_ || std::any_of(columns_.begin(), columns_.end(),
                                 [](const auto& c) { return c->IsChanged(); });
}

void TGridTable::SetChanged(bool changed) {
  // Setting the flag marks only this table. Clearing it also clears every sub-table below.
  if (changed) {
    changed_ = true;
    return;
  }
  changed_ = false;
  for (auto& column : columns_) column->ResetChanged();
}

std::string TGridTable::NumberPath() const {
  // Joins the numbers of the owners and this table with spaces. For example, a table numbered 3
  // under one numbered 2 gives "2 3". A number of 0 adds nothing.
  std::string path = ownerTable_ ? ownerTable_->NumberPath() : std::string();
  if (number_ != 0) {
    if (!path.empty()) path += ' ';
    path += std::to_string(number_);
  }
  return path;
}

std::string TGridTable::WindowCaption() const { return caption_ + " " + NumberPath(); }

void TGridTable::SetWindowFactory(TableWindowFactory factory) { WindowFactory() = std::move(factory); }

void TGridTable::Show(bool modal) {
  const bool anyVisible = std::any_of(columns_.begin(), columns_.end(),
                                      [](const auto& c) { return c->Visible(); });
  // A table with no visible column opens no window.
  if (!anyVisible) return;
  // The window is created once, through the shared factory, and reused while it exists. With no
  // factory set, nothing is shown.
  if (!window_ && WindowFactory()) window_ = WindowFactory()(*this, modal);
  if (window_) window_->ShowWindow();
}

void TGridTable::ShowTable() { Show(false); }
void TGridTable::ShowTableModal() { Show(true); }

void TGridTable::HideTable() {
  // Hiding destroys the window and hides every sub-table beneath, not only this table's own
  // window.
  window_.reset();
  for (auto& column : columns_) column->HideSubtables();
}

void TGridTable::ColumnRowChanged(TColumn& column, int row) {
  const int index = IndexOfColumn(column);
  // A new value in the first column (an enumeration) selects another
  // template: the row's sub-table is made afresh.
  if (index == 0 && dynamic_cast<TEnumColumn*>(&column)) {
    // Only the first table column's sub-table is rebuilt.
    for (auto& c : columns_) {
      if (auto* tableColumn = dynamic_cast<TTableColumn*>(c.get())) {
        tableColumn->ReplaceSubtable(row);
        break;
      }
    }
  }
  // The callback receives the column's index in this table and the changed row.
  if (OnCellChanged) OnCellChanged(index, row);
}

void TGridTable::NotifyStructureChanged() {
  if (OnStructureChanged) OnStructureChanged();
}

}  // namespace korven
