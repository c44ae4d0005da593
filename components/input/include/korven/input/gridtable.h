// Grid tables: tables of typed data entered by the engineer. A table holds a
// list of typed columns, all with the same number of rows, plus the settings
// of the window in which it is edited. A table column lets each row own a
// whole sub-table made from a template table (the "Layer Data" of a soil
// layer is a copy of the template of the layer's material).
//
// Values are held in the table's unit system; switching the system converts
// every float column by its unit string. Cell texts are parsed with the
// expression evaluator, so an entry such as 2*12.5 is valid.
//
// This is the model only. The window that edits a table is supplied by the
// user-interface layer through TTableWindow and a factory; it installs the
// OnStructureChanged and OnCellChanged hooks while it is open.
#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace korven {

class TColumn;
class TGridTable;
class TGridTableRegistry;

// Asking a column for a value of the wrong kind.
class InvalidCastError : public std::runtime_error {
 public:
  InvalidCastError() : std::runtime_error("Data of wrong type") {}
};

// Type numbers of the five column classes.
enum ColumnType : int {
  kEnumColumnType = 0,
  kIntColumnType = 1,
  kFloatColumnType = 2,
  kTableColumnType = 3,
  kStringColumnType = 4,
};

// Width in pixels of a text in the font the table is drawn with.
using TextWidthFunction = std::function<int(std::string_view)>;

// The window that edits one table, supplied by the user-interface layer. The
// table owns it; destroying it closes the window.
class TTableWindow {
 public:
  virtual ~TTableWindow() = default;
  virtual void ShowWindow() = 0;
  virtual bool IsModal() const = 0;
};

using TableWindowFactory =
    std::function<std::unique_ptr<TTableWindow>(TGridTable& table, bool modal)>;

// A cell handle: refers to its column and finds its row by its position in
// the column's cell list, so it stays valid when rows are inserted above it.
class TData {
 public:
  explicit TData(TColumn& column) : column_(&column) {}
  TColumn& Column() const { return *column_; }
  int Row() const;

  TGridTable* AsTable() const;
  long double AsFloat() const;
  int AsInteger() const;
  std::string AsText() const;
  void SetFloat(long double value);
  void SetInteger(int value);
  void SetText(const std::string& text);

 private:
  TColumn* column_;
};

// Base class of the typed columns.
class TColumn {
 public:
  TColumn(const TColumn&) = delete;
  TColumn& operator=(const TColumn&) = delete;
  virtual ~TColumn();

  virtual int TypeNumber() const = 0;

  // Rows. InsertRows creates `count` new cells at row `at`.
  virtual void InsertRows(TGridTable* table, int at, int count);
  virtual void DeleteRow(int row);
  int RowCount() const { return static_cast<int>(data_.size()); }
  TData& Data(int row);
  int IndexOfData(const TData& data) const;

  // Header lines, top to bottom.
  int CaptionLineCount() const { return static_cast<int>(captions_.size()); }
  virtual std::string CaptionLine(int i) const;
  const std::vector<std::string>& Captions() const { return captions_; }
  void SetCaptions(std::vector<std::string> captions) { captions_ = std::move(captions); }

  // Typed access; the base raises InvalidCastError.
  virtual TGridTable* GetTable(int row) const;
  virtual long double GetFloat(int row) const;
  virtual void SetFloat(int row, long double value);
  virtual int GetInteger(int row) const;
  virtual void SetInteger(int row, int value);
  // Text of a cell as shown in the grid (empty for columns without text).
  virtual std::string GetText(int row) const;
  // Parses a cell entry; throws AssignmentError for an invalid entry and then
  // leaves the stored value unchanged.
  virtual void SetText(int row, const std::string& text);

  virtual bool IsChanged() const { return false; }
  virtual void HideSubtables() {}
  virtual void ResetChanged() {}
  // Rows are added, inserted and deleted in groups of this many.
  int RowGroup() const;
  // Column width in pixels: the widest header line plus two blanks, and at
  // least the column kind's minimum.
  virtual int Width(const TextWidthFunction& textWidth, int pixelsPerInch) const;
  virtual void SetUnits(int /*system*/) {}
  // True when the window shows a control over each cell instead of text.
  virtual bool UsesEditors() const { return false; }
  // A new column of the same class with the same settings and captions and
  // no values.
  virtual std::unique_ptr<TColumn> Clone() const = 0;

  bool Visible() const { return visible_; }
  void SetVisible(bool visible) { visible_ = visible; }
  // Setting a value sets it in every row of the row group.
  bool GroupWide() const { return groupWide_; }
  void SetGroupWide(bool groupWide) { groupWide_ = groupWide; }

  TGridTable* Table() const { return owner_; }

 protected:
  explicit TColumn(std::vector<std::string> captions);

  void NotifyRowChanged(int row);
  void CheckRow(int row) const;
  // The rows a set of `row` stores into: its row group when group-wide.
  std::pair<int, int> AffectedRows(int row) const;
  int CaptionWidth(const TextWidthFunction& textWidth) const;

 private:
  friend class TGridTable;
  TGridTable* owner_ = nullptr;
  std::vector<std::string> captions_;
  bool visible_ = true;
  bool groupWide_ = false;
  std::vector<std::unique_ptr<TData>> data_;
};

// A cell value that is a 1-based index into an item list (drop-down list).
class TEnumColumn : public TColumn {
 public:
  TEnumColumn(std::vector<std::string> captions, std::vector<std::string> items);
  int TypeNumber() const override { return kEnumColumnType; }
  const std::vector<std::string>& Items() const { return items_; }

  void InsertRows(TGridTable* table, int at, int count) override;
  void DeleteRow(int row) override;
  int GetInteger(int row) const override;
  void SetInteger(int row, int value) override;
  std::string GetText(int row) const override;
  void SetText(int row, const std::string& text) override;
  int Width(const TextWidthFunction& textWidth, int pixelsPerInch) const override;
  bool UsesEditors() const override { return true; }
  std::unique_ptr<TColumn> Clone() const override;

 private:
  std::vector<std::string> items_;
  std::vector<int> values_;
};

// An integer with a default, a minimum and a maximum. The limits are checked
// only for entries typed while the table's window is open.
class TIntColumn : public TColumn {
 public:
  TIntColumn(std::vector<std::string> captions, int defaultValue = 0,
             int minimum = -2147483647 - 1, int maximum = 2147483647);
  int TypeNumber() const override { return kIntColumnType; }
  int Default() const { return default_; }
  int Minimum() const { return minimum_; }
  int Maximum() const { return maximum_; }

  void InsertRows(TGridTable* table, int at, int count) override;
  void DeleteRow(int row) override;
  int GetInteger(int row) const override;
  void SetInteger(int row, int value) override;
  std::string GetText(int row) const override;
  void SetText(int row, const std::string& text) override;
  int Width(const TextWidthFunction& textWidth, int pixelsPerInch) const override;
  std::unique_ptr<TColumn> Clone() const override;

 private:
  int default_;
  int minimum_;
  int maximum_;
  std::vector<int> values_;
};

// An extended real with a unit string; converted when the table's unit
// system changes, and shown with its unit label in the last header line.
class TFloatColumn : public TColumn {
 public:
  TFloatColumn(std::vector<std::string> captions, std::string unitString = {},
               long double defaultValue = 0.0L, bool topDepth = false);
  int TypeNumber() const override { return kFloatColumnType; }
  const std::string& UnitString() const { return unitString_; }
  long double Default() const { return default_; }
  // Marks a column of layer-top depths followed by one of bottom depths;
  // stored only, the soil tables do not use it.
  bool TopDepth() const { return topDepth_; }

  void InsertRows(TGridTable* table, int at, int count) override;
  void DeleteRow(int row) override;
  std::string CaptionLine(int i) const override;
  long double GetFloat(int row) const override;
  void SetFloat(int row, long double value) override;
  std::string GetText(int row) const override;
  void SetText(int row, const std::string& text) override;
  int Width(const TextWidthFunction& textWidth, int pixelsPerInch) const override;
  void SetUnits(int system) override;
  std::unique_ptr<TColumn> Clone() const override;

 private:
  std::string unitString_;
  long double default_;
  bool topDepth_;
  std::vector<long double> values_;
};

// An ordered list of template tables. Each entry is an identifier (resolved
// at each use to the first table of the registry with that identifier), a
// registry position, or empty.
class TGridTableList {
 public:
  enum class Kind { None, Position, Identifier };
  struct Entry {
    Kind kind = Kind::None;
    int value = 0;
  };

  TGridTableList() = default;
  // A list of identifiers.
  TGridTableList(std::initializer_list<int> identifiers);

  void AddIdentifier(int identifier) { entries_.push_back({Kind::Identifier, identifier}); }
  void AddPosition(int position) { entries_.push_back({Kind::Position, position}); }
  void AddNone() { entries_.push_back({}); }
  // Pads with empty entries or trims to `count` entries.
  void Resize(int count);
  int Count() const { return static_cast<int>(entries_.size()); }
  const Entry& At(int index) const { return entries_.at(static_cast<std::size_t>(index)); }
  // The table of entry `index` (0-based), or nullptr.
  TGridTable* Resolve(int index, const TGridTableRegistry& registry) const;

 private:
  std::vector<Entry> entries_;
};

// Each row owns a sub-table made from a template: entry (v - 1) of the
// template list, where v is the row's value in the table's first column if
// that is an enumeration, else 1.
class TTableColumn : public TColumn {
 public:
  TTableColumn(std::vector<std::string> captions, TGridTableList templates);
  ~TTableColumn() override;
  int TypeNumber() const override { return kTableColumnType; }
  TGridTableList& Templates() { return templates_; }
  const TGridTableList& Templates() const { return templates_; }

  void InsertRows(TGridTable* table, int at, int count) override;
  void DeleteRow(int row) override;
  TGridTable* GetTable(int row) const override;
  bool IsChanged() const override;
  void HideSubtables() override;
  void ResetChanged() override;
  int Width(const TextWidthFunction& textWidth, int pixelsPerInch) const override;
  void SetUnits(int system) override;
  bool UsesEditors() const override { return true; }
  std::unique_ptr<TColumn> Clone() const override;

  // Replaces the sub-table of `row` by a fresh one made from the template
  // that the row's value in the first column selects; the old data is
  // discarded.
  void ReplaceSubtable(int row);
  // Caption of the row's button: "row: sub-table caption" (row from 1).
  std::string ButtonCaption(int row) const;
  // Shows the row's sub-table window, modally when the owning table's window
  // is modal.
  void ShowSubtable(int row);

 private:
  std::unique_ptr<TGridTable> MakeSubtable(int row) const;
  void Renumber(int from);

  TGridTableList templates_;
  std::vector<std::unique_ptr<TGridTable>> tables_;
};

// Free text with a default and a minimum width in inches.
class TStringColumn : public TColumn {
 public:
  TStringColumn(std::vector<std::string> captions, std::string defaultText = {},
                long double minimumWidthInches = 1.0L);
  int TypeNumber() const override { return kStringColumnType; }
  const std::string& DefaultText() const { return default_; }
  long double MinimumWidthInches() const { return minimumWidth_; }

  void InsertRows(TGridTable* table, int at, int count) override;
  void DeleteRow(int row) override;
  std::string GetText(int row) const override;
  void SetText(int row, const std::string& text) override;
  int Width(const TextWidthFunction& textWidth, int pixelsPerInch) const override;
  std::unique_ptr<TColumn> Clone() const override;

 private:
  std::string default_;
  long double minimumWidth_;
  std::vector<std::string> values_;
};

// All grid tables of one program (or one project model), in creation order.
// Identifiers default to a counter that starts at 0.
class TGridTableRegistry {
 public:
  TGridTableRegistry() = default;
  TGridTableRegistry(const TGridTableRegistry&) = delete;
  TGridTableRegistry& operator=(const TGridTableRegistry&) = delete;

  // The registry of tables created without an explicit one.
  static TGridTableRegistry& Global();

  int Count() const { return static_cast<int>(tables_.size()); }
  TGridTable* At(int position) const;
  // The first table with this identifier, or nullptr.
  TGridTable* Find(int identifier) const;

 private:
  friend class TGridTable;
  std::vector<TGridTable*> tables_;
  int counter_ = 0;
};

class TGridTable {
 public:
  // A top-level table in `registry`, in unit system 1.
  explicit TGridTable(TGridTableRegistry& registry = TGridTableRegistry::Global());
  // A table owned by another table (a sub-table): same registry, the owner's
  // unit system.
  explicit TGridTable(TGridTable& ownerTable);
  TGridTable(const TGridTable&) = delete;
  TGridTable& operator=(const TGridTable&) = delete;
  ~TGridTable();

  // A new table owned by `owner` with the template's captions, comments,
  // row limits and a clone of each column, the given number and MinRows rows
  // of new cells.
  static std::unique_ptr<TGridTable> CreateFromTemplate(TGridTable& owner, int number,
                                                        const TGridTable& templ);

  // Settings.
  const std::string& Comments() const { return comments_; }
  void SetComments(std::string text) { comments_ = std::move(text); }
  int Identifier() const { return identifier_; }
  // A negative value is ignored; a value another table has already makes the
  // two tables swap identifiers.
  void SetIdentifier(int identifier);
  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string caption) { caption_ = std::move(caption); }
  // 0 = no maximum.
  int MaxRows() const { return maxRows_; }
  void SetMaxRows(int rows) { maxRows_ = rows; }
  int MinRows() const { return minRows_; }
  // Throws std::invalid_argument("Value must be greater than 0") for 0 or less.
  void SetMinRows(int rows);
  // A picture (resource name or file) shown under the table in its window.
  const std::string& HelpPicture() const { return helpPicture_; }
  void SetHelpPicture(std::string picture) { helpPicture_ = std::move(picture); }
  bool HardwiredButton() const { return hardwiredButton_; }
  void SetHardwiredButton(bool value) { hardwiredButton_ = value; }
  int RowGroup() const { return rowGroup_; }
  // Clamped to at least 1.
  void SetRowGroup(int rows) { rowGroup_ = rows < 1 ? 1 : rows; }
  const std::string& TopLeft() const { return topLeft_; }
  void SetTopLeft(std::string text) { topLeft_ = std::move(text); }

  // Columns, in declaration order. AddColumn gives the new column as many
  // cells as the table has rows.
  TColumn& AddColumn(std::unique_ptr<TColumn> column);
  template <class C, class... Args>
  C& Add(Args&&... args) {
    return static_cast<C&>(AddColumn(std::make_unique<C>(std::forward<Args>(args)...)));
  }
  int ColumnCount() const { return static_cast<int>(columns_.size()); }
  TColumn& Column(int i) const;
  int IndexOfColumn(const TColumn& column) const;
  TData& Cell(int column, int row) const;

  // Rows.
  int RowCount() const { return rowCount_; }
  // Drops rows from the end or appends whole row groups until the table has
  // n rows (n below 0 counts as 0). No notification.
  void SetRowCount(int n);
  void AddRowGroup();
  void InsertRowGroup(int row);
  void DeleteRowGroup(int row);

  // Unit system (1 English, 2 SI, 3 symbols). Converts every float column.
  int Units() const { return units_; }
  void SetUnits(int system);

  // The changed flag, or any sub-table changed.
  bool IsChanged() const;
  // true sets the flag; false clears it and the flags of all sub-tables.
  void SetChanged(bool changed);

  // 0 for top-level tables, the 1-based row of the owning row for sub-tables.
  int Number() const { return number_; }
  void SetNumber(int number) { number_ = number; }
  TGridTable* OwnerTable() const { return ownerTable_; }
  // The owning table's path followed by this table's number (if not 0).
  std::string NumberPath() const;
  // Window title: the caption, a blank and the number path.
  std::string WindowCaption() const;

  // Window.
  void ShowTable();
  void ShowTableModal();
  // Frees the window and the windows of all sub-tables.
  void HideTable();
  TTableWindow* Window() const { return window_.get(); }
  void AttachWindow(std::unique_ptr<TTableWindow> window) { window_ = std::move(window); }
  // Gives up ownership of the window (when it closes itself).
  std::unique_ptr<TTableWindow> ReleaseWindow() { return std::move(window_); }
  static void SetWindowFactory(TableWindowFactory factory);

  // Hooks installed by the window.
  std::function<void()> OnStructureChanged;            // rows added or removed, units changed
  std::function<void(int column, int row)> OnCellChanged;
  std::function<void()> OnResize;

  TGridTableRegistry& Registry() const { return *registry_; }

 private:
  friend class TColumn;
  void Register();
  void ColumnRowChanged(TColumn& column, int row);
  void NotifyStructureChanged();
  void Show(bool modal);
  std::pair<int, int> GroupOf(int row) const;

  TGridTableRegistry* registry_;
  TGridTable* ownerTable_ = nullptr;
  std::string comments_;
  int identifier_ = 0;
  std::string caption_;
  int maxRows_ = 0;
  int minRows_ = 1;
  std::string helpPicture_;
  bool hardwiredButton_ = false;
  int rowGroup_ = 1;
  std::string topLeft_;

  std::vector<std::unique_ptr<TColumn>> columns_;
  int rowCount_ = 0;
  int units_ = 1;
  bool changed_ = false;
  int number_ = 0;
  std::unique_ptr<TTableWindow> window_;
};

}  // namespace korven
