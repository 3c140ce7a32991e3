// Book: one workbook as the calculation engine sees it: its sheets and their cells, its defined
// names and its formulas (parsed once); it keeps them indexed by what they read and delegates
// bringing their values up to date to its recalculation. The object model wraps it; it knows no
// files.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "office/excel/calc/array_memo.h"
#include "office/excel/calc/calc_engine.h"
#include "office/excel/calc/defined_name.h"
#include "office/excel/calc/dependency_index.h"
#include "office/excel/calc/formula.h"
#include "office/excel/calc/formula_table.h"
#include "office/excel/calc/loaded_shapes.h"
#include "office/excel/calc/number_format.h"
#include "office/excel/calc/operand.h"
#include "office/excel/calc/re_referencing.h"
#include "office/excel/calc/recalculation.h"
#include "office/excel/calc/sheet.h"
#include "office/excel/calc/table_reference.h"

namespace office::excel {

class Book {
 public:
  // A workbook without sheets, calculating through `engine`, which must outlive it.
  explicit Book(CalcEngine& engine);
  ~Book();
  Book(const Book&) = delete;
  Book& operator=(const Book&) = delete;

  // The engine the book calculates through.
  CalcEngine& Engine() { return engine_; }

  // ---- Sheets ----
  // Adds a sheet at the end. Throws office::Error 1004 when the name is empty, longer than 31
  // characters, holds one of : \ / ? * [ ] or is taken (case-insensitive).
  SheetId AddSheet(std::string_view name);
  // Renames a sheet; formulas follow it (they hold its id). Throws as AddSheet does.
  void RenameSheet(SheetId id, std::string_view name);
  int SheetCount() const { return static_cast<int>(sheets_.size()); }
  // The sheet at a 0-based position; needs 0 <= index < SheetCount(). A sheet is handed out with
  // its values up to date (a calculation waiting is done first).
  Sheet& SheetAt(int index) {
    Settle();
    return *sheets_[static_cast<std::size_t>(index)];
  }
  const Sheet& SheetAt(int index) const {
    Settle();
    return *sheets_[static_cast<std::size_t>(index)];
  }
  // The sheet of an id, or nullptr when it no longer exists; up to date as SheetAt.
  Sheet* FindSheet(SheetId id) {
    Settle();
    return SheetAsIs(id);
  }
  const Sheet* FindSheet(SheetId id) const {
    Settle();
    return SheetAsIs(id);
  }
  // Whether a sheet of that id exists (its cells are not looked at).
  bool HasSheet(SheetId id) const { return SheetAsIs(id) != nullptr; }
  // The id of the sheet of a name (any case), or nullopt.
  std::optional<SheetId> FindSheet(std::string_view name) const;
  // The sheets a reference through the span first:last reads, in their order; none when either
  // end is gone.
  std::vector<SheetId> SheetSpan(SheetId first, SheetId last) const {
    return SheetsBetween(sheets_, first, last);
  }

  // ---- Sheets added, copied and deleted (book_sheets.cpp) ----
  // Adds an empty sheet at a 0-based position (0 <= position <= SheetCount()). Throws as
  // AddSheet does.
  SheetId InsertSheet(std::string_view name, int position);
  // Adds a copy of a sheet at a 0-based position: its cells with their values, number formats and
  // formulas, and its sheet-level names; references of the copied formulas and names to the
  // sheet itself refer to the copy. Throws office::Error 9 when the sheet does not exist, and as
  // AddSheet does for the name.
  SheetId CopySheet(SheetId source, std::string_view name, int position);
  // Removes a sheet with its cells, formulas and sheet-level names; formulas and names that
  // referred to it refer to #REF! and are calculated afresh. Throws office::Error 9 when the
  // sheet does not exist.
  void DeleteSheet(SheetId id);

  // ---- Cells ----
  // The members that change a cell throw office::Error 9 when the sheet id names no sheet; the
  // getters then return an empty result. Changing a cell of an array formula takes the whole
  // array formula out first: its other cells are emptied.
  // Puts a constant into a cell (an empty value clears it), keeping its number format.
  void SetValue(SheetId sheet, CellAddress at, Value value);
  // Puts a formula ("=..." in A1 or R1C1 notation, relative references counted from `at`); a
  // text without "=" is entered as Enter enters it. Throws office::Error 1004 when the text does
  // not parse (a lone "=" included); the cell is then unchanged.
  void SetFormula(SheetId sheet, CellAddress at, std::string_view text,
                  Notation notation = Notation::kA1);
  // Puts text as typed: "=..." is a formula; in a cell formatted "@" anything else stays text;
  // otherwise numbers, percentages, dates, times, TRUE/FALSE and error texts become values (a
  // cell in General takes the format the entry implies) and the rest stays text.
  void Enter(SheetId sheet, CellAddress at, std::string_view text);
  // Empties a cell (value and formula), keeping its number format.
  void ClearContents(SheetId sheet, CellAddress at);

  // The cell's value (a formula's last calculated result); empty for an empty cell.
  Value GetValue(SheetId sheet, CellAddress at) const;
  // The cell's formula with its "=", or nullopt for a constant or empty cell (every cell of an
  // array formula shows its formula, R1C1 relative to the array's first cell).
  std::optional<std::string> GetFormula(SheetId sheet, CellAddress at,
                                        Notation notation = Notation::kA1) const;
  bool HasFormula(SheetId sheet, CellAddress at) const;
  // The cell's formula as a file stores it (A1 notation, without "="): the text the file it was
  // read from stored while the formula is unchanged and every sheet it names stands as it was,
  // else the text written from the formula; nullopt for a constant or empty cell.
  std::optional<std::string> FileFormulaText(SheetId sheet, CellAddress at) const;
  // The same appended to `out`; false, with nothing appended, for a constant or empty cell.
  bool AppendFileFormulaText(SheetId sheet, CellAddress at, std::string& out) const;
  // The cell metadata a file stored with the formula of a cell (the mark of a formula whose
  // results spill), kept while the cell holds that formula; 0 for none or another cell.
  void SetFileMetadata(SheetId sheet, CellAddress at, std::uint32_t metadata);
  std::uint32_t FileMetadata(SheetId sheet, CellAddress at) const;
  // The text the cell shows: its value through its number format.
  std::string GetText(SheetId sheet, CellAddress at) const;
  // ---- Array formulas ----
  // Puts one formula ("=...", relative references counted from the first cell) over the
  // rectangle `cells` of a sheet (its own sheet field is not read), calculated as an array:
  // operators and functions work element by element and each cell shows the element of the
  // result at its position (a single value fills every cell, a single row or column repeats,
  // cells beyond the result's size show #N/A). Array formulas wholly inside the rectangle are
  // replaced. Throws office::Error 1004 when the text is no formula or does not parse, when the
  // rectangle holds part of another array formula, leaves the sheet or has more than 4,194,304
  // cells; the cells are then unchanged.
  void SetArrayFormula(SheetId sheet, const Area& cells, std::string_view text,
                       Notation notation = Notation::kA1);
  // The cells of the array formula a cell belongs to (with their sheet), or nullopt when it
  // belongs to none.
  std::optional<Area> ArrayFormulaCells(SheetId sheet, CellAddress at) const;
  // Whether the rectangle `cells` of a sheet holds some but not all cells of an array formula
  // (which cannot be changed on their own).
  bool HoldsPartOfArray(SheetId sheet, const Area& cells) const;

  // The workbook's name ("Book1", or its file's name) and the full path of the file it was read
  // from or last saved to ("" while it has never been saved), for the formulas that show them.
  const std::string& WorkbookName() const { return workbook_name_; }
  const std::string& FilePath() const { return file_path_; }
  void SetFileName(std::string name, std::string path) {
    workbook_name_ = std::move(name);
    file_path_ = std::move(path);
  }

  // ---- Hidden rows ----
  // Whether a row of a sheet is hidden, and whether a filter hid it; false for a sheet that does
  // not exist.
  bool RowHidden(SheetId sheet, int row) const;
  bool RowFiltered(SheetId sheet, int row) const;
  // Hides (by hand, or as a filter hides them) or shows the rows row0..row1 of a sheet; what
  // reads their cells is calculated afresh (SUBTOTAL and AGGREGATE may pass over hidden rows).
  // Throws office::Error 9 when the sheet id names no sheet.
  void SetRowsHidden(SheetId sheet, int row0, int row1, bool hidden, bool by_filter = false);

  // Sets a cell's number format. Throws office::Error 1004 when the code is malformed.
  void SetNumberFormat(SheetId sheet, CellAddress at, std::string_view code);
  // A cell's number format code ("General" when none was set).
  const std::string& GetNumberFormat(SheetId sheet, CellAddress at) const;

  // ---- Structure ----
  // Inserts or removes cells as `edit` says: the cells beyond shift, removed cells go with their
  // formulas, and every formula and name of the book follows the cells it points at (one whose
  // cells were all removed becomes #REF!); everything is calculated afresh. Throws office::Error 9
  // when the sheet id names no sheet, 1004 when cells holding something would leave the sheet or
  // the edit would split an array formula; nothing is then changed.
  void EditStructure(const StructureEdit& edit);
  // Moves the cells of `cells` (on their sheet) so that the first lands at `to` on `to_sheet`, as
  // Cut and Paste move them: the cells there are replaced, references to the moved cells follow
  // them and those to the replaced cells alone become #REF!. Throws office::Error 1004 when the
  // block would leave the sheet or either rectangle holds part of an array formula.
  void MoveCells(const Area& cells, SheetId to_sheet, CellAddress to);

  // ---- Blocks of cells: copy and paste, fill, sort ----
  // One stored cell of a block: where it sits in the block, where it was taken from and what it
  // held (an array formula's cell is taken as its value).
  struct CellCopy {
    int row = 0, column = 0;  // from the block's first cell
    CellAddress origin;
    Value value;
    std::string number_format;
    std::shared_ptr<const Formula> formula;  // the formula as the source book holds it, or null
  };
  struct CellBlock {
    const Book* source = nullptr;  // the book taken from, alive while the block is put
    int rows = 0, columns = 0;
    std::vector<CellCopy> cells;  // the stored cells only
  };
  struct PutOptions {
    bool formulas = true;      // false: a formula's value only
    bool formats = true;       // number formats too
    bool skip_blanks = false;  // empty cells of the block leave the cells under them alone
    bool transpose = false;    // rows become columns
  };
  // The stored cells of the rectangle `cells` (on its sheet).
  CellBlock TakeCells(const Area& cells) const;
  // Puts a block with its first cell at `to` of `sheet`, over rows x columns cells (columns x rows
  // transposed): a formula is re-based as a copy re-bases it, by the distance from the cell it was
  // taken from (a relative reference leaving the sheet becomes #REF!); from another book it is
  // read again from its text, and pasted as its value when that text names what this book lacks.
  // Throws office::Error 1004 when the block leaves the sheet or the cells hold part of an array
  // formula; the cells are then unchanged.
  void PutCells(const CellBlock& block, SheetId sheet, CellAddress to, const PutOptions& options);

  // ---- Loading a stored workbook ----
  // While loading, edits calculate nothing and record no changes, so a workbook read from a file
  // keeps the results stored in it. EndLoad indexes the dependencies; every formula stored with
  // a result is then clean until a cell it reads changes (volatile ones recalculate at the next
  // Calculate, as always); those stored without one, and what reads them, are calculated at the
  // next calculation.
  void BeginLoad() {
    Settle();
    loading_ = true;
  }
  void EndLoad();
  // Puts a formula (its text without "=", as files store it) with its stored result, without
  // calculating it (only between BeginLoad and EndLoad); an empty `cached` is no result. A text
  // in A1 notation is kept for FileFormulaText. Throws office::Error 1004 when the text does not
  // parse; the cell is then unchanged.
  void LoadFormula(SheetId sheet, CellAddress at, std::string_view text, Value cached,
                   Notation notation = Notation::kA1);
  // Has the next calculation calculate every formula (a file that asks to be calculated in full
  // when it opens); until then the stored results stand.
  void CalculateAllNext();
  // Puts an array formula (its text without "=") over cells that keep the results already loaded
  // into them, without calculating it (only between BeginLoad and EndLoad). Throws office::Error
  // 1004 as SetArrayFormula does; the cells are then unchanged.
  void LoadArrayFormula(SheetId sheet, const Area& cells, std::string_view text,
                        Notation notation = Notation::kA1);

  // ---- Names ----
  // Defines (or redefines) a name. `refers_to` is a formula with its "=" ("=Sheet1!$E$8:$E$9",
  // "=0.5"); scope kHostSheet makes a workbook-level name. Throws office::Error 1004 when the name
  // is not a valid name (empty, a cell address, blanks, starting with a digit) or the formula does
  // not parse.
  void DefineName(std::string_view name, std::string_view refers_to, SheetId scope = kHostSheet);
  // Removes a name; false when there was none.
  bool DeleteName(std::string_view name, SheetId scope = kHostSheet);
  // The names, in the order defined.
  const std::vector<DefinedName>& Names() const { return names_; }
  // A name's formula with its "=", or nullopt when it is not defined; with FunctionNames::kStored
  // as a file stores it.
  std::optional<std::string> NameRefersTo(std::string_view name, SheetId scope = kHostSheet,
                                          FunctionNames names = FunctionNames::kShown) const;
  // The cells a name refers to, as seen from `from_sheet` (its sheet-level names first, then the
  // workbook's); nullopt when it is not defined or does not refer to cells.
  std::optional<Reference> ResolveName(std::string_view name, SheetId from_sheet);
  // Notes a name its file defines with a formula the engine cannot read (a reference into another
  // workbook, "[1]Sheet1!$A$1"): a formula read from the file whose result depends on it keeps
  // what the file stored. The file layer keeps the name's text.
  void NoteUnreadableName(std::string_view name, SheetId scope = kHostSheet) {
    unreadable_names_.push_back({std::string(name), scope});
  }
  // Whether a name, seen from `from_sheet` as ResolveName sees it, is one noted so and not
  // defined.
  bool IsUnreadableName(std::string_view name, SheetId from_sheet) const;

  // ---- Tables ----
  // Adds a table that formulas refer to by its name (Scores[Score]); a workbook read from a file
  // has its tables added before its formulas. The tables of a deleted sheet go with it.
  void AddTable(WorksheetTable table) { tables_.push_back(std::move(table)); }
  const std::vector<WorksheetTable>& Tables() const { return tables_; }
  // The table of a name (any case), or null.
  const WorksheetTable* FindTable(std::string_view name) const;
  // The table a cell stands in, or null.
  const WorksheetTable* TableAt(SheetId sheet, CellAddress at) const;

  // ---- Calculation ----
  // Recalculates every formula that changed or depends on a change, every one still to be
  // calculated (stored without a result, say), and every volatile formula with all that depends
  // on it, in dependency order. Formulas in a circular chain get #VALUE!.
  void Calculate();
  // The same, for the formulas of one sheet only; formulas on other sheets keep their current
  // values (those still to be calculated stay so).
  void CalculateSheet(SheetId sheet);
  // Calculates only what is still to be calculated (formulas stored without a result, and what
  // reads them or the cells changed since), leaving volatile formulas as they stand.
  void CalculatePending();
  // Recalculates every formula of the workbook.
  void CalculateFull();
  // The same, after indexing every formula's dependencies afresh.
  void CalculateFullRebuild();
  // Whether stored numbers are rounded to the precision their format shows. Turning it on rounds
  // the constants at once, as the worksheet does; formulas store their results afresh at the
  // next calculation.
  bool PrecisionAsDisplayed() const { return precision_as_displayed_; }
  void SetPrecisionAsDisplayed(bool on);
  // Number of formulas still waiting to be calculated (for tests and the object model).
  std::size_t DirtyFormulaCount() const;

  // What the formula parser needs of this book, for a formula in cell `host` (of sheet
  // `host_sheet`, which the references to the table a formula stands in need).
  ParseContext ParsingContext(Notation notation, CellAddress host,
                              SheetId host_sheet = kHostSheet) const;
  // Writes a formula of this book back as text (without "="), relative to `host`.
  std::string FormulaText(const Formula& formula, Notation notation, CellAddress host) const;

  // The number format of a slot (cells store slots).
  const NumberFormat& FormatAt(std::uint16_t slot) const { return formats_[slot]; }
  // The formula of a slot, with its calculation state (cells store slots); needs a slot that a
  // cell of this book holds.
  const FormulaCell& FormulaAt(std::int32_t slot) const { return formulas_.At(slot); }

 private:
  // The name of each sheet by its id for writing formulas: none for a sheet that is gone.
  std::function<std::string(SheetId)> SheetNames() const;
  // The sheet of an id as it stands, a calculation still waiting or not; nullptr when none.
  Sheet* SheetAsIs(SheetId id) const {
    for (const auto& s : sheets_)
      if (s->Id() == id) return s.get();
    return nullptr;
  }
  Sheet& SheetOrThrow(SheetId id);
  // The sheet a constant is written to at `at`. While a calculation waits, a cell without a
  // formula is written at once and the value it replaces kept for that calculation; anything else
  // has the calculation done first. Throws office::Error 9 as SheetOrThrow does.
  Sheet& SheetToWrite(SheetId id, CellAddress at);
  // Does the calculation that waits, if any, from the values the cells held when it was asked
  // for.
  void Settle() const {
    if (calculation_waits_) const_cast<Book*>(this)->CalculateWaiting();
  }
  void CalculateWaiting();
  void CheckSheetName(std::string_view name, const Sheet* except) const;
  std::uint16_t FormatSlot(std::string_view code);
  // Parses a formula (without "=") for a formula in cell `at`; throws 1004 when it does not.
  Formula ParseOrThrow(std::string_view text, Notation notation, SheetId sheet,
                       CellAddress at) const;
  // Puts a parsed formula into a cell as SetFormula does once the text is parsed.
  void PutFormula(SheetId sheet, CellAddress at, std::shared_ptr<const Formula> formula);
  // Takes out every formula of the cells inside `cells` (an array formula wholly inside it as a
  // whole) and erases the cells.
  void EraseCells(const Area& cells);
  // Changes the references of every formula and name through `visit` (given the formula's slot,
  // -1 for a name, its sheet and a reference; false: #REF!), each formula going to the cell
  // `moved_to` gives for its slot (where it stands, when null); the dependencies are indexed afresh
  // before the next calculation, which takes everything as changed; calculates as edits do.
  void ReReference(const std::function<bool(std::int32_t, SheetId, RefSpec&)>& visit,
                   const std::function<CellAddress(std::int32_t)>& moved_to = nullptr);
  // The same without the indexing, the calculation and the calculating: returns how many
  // formulas had a reference changed or moved to another cell.
  std::size_t ReReferenceAll(const std::function<bool(std::int32_t, SheetId, RefSpec&)>& visit,
                             const std::function<CellAddress(std::int32_t)>& moved_to);
  // Changes the references of every name through `visit` as ReReference does.
  void ReReferenceNames(const std::function<bool(std::int32_t, SheetId, RefSpec&)>& visit);
  // Whether `count` formulas are few enough, against the book's, to be indexed one by one rather
  // than all afresh.
  bool FewFormulas(std::size_t count) const { return 32 * count <= formulas_.SlotCount() + 2048; }
  // Puts a parsed formula into a new slot whose formula is written in cell `at`, notes it as
  // volatile when it is and indexes what it reads (except while loading). Returns the slot.
  // A parsed formula as the tree a slot holds: while loading, the tree of a formula alike read
  // before, when there is one.
  std::shared_ptr<const Formula> SharedTree(Formula formula);
  std::int32_t AddFormulaSlot(Formula formula, SheetId sheet, CellAddress at);
  std::int32_t AddFormulaSlot(std::shared_ptr<const Formula> formula, SheetId sheet,
                              CellAddress at);
  // Parses a formula (without "=") into a cell's formula slot (the cell keeps its value); throws
  // 1004 when the text does not parse. Returns the slot.
  std::int32_t InstallFormula(SheetId sheet, CellAddress at, std::string_view text,
                              Notation notation);
  // The same with the formula's tree (anchored at `at`) at hand; returns the cell, whose formula
  // is the slot.
  Cell& InstallFormula(SheetId sheet, CellAddress at, std::shared_ptr<const Formula> tree);
  // The same for an array formula over the rectangle `cells` (the cells keep their values);
  // throws 1004 as SetArrayFormula says.
  std::int32_t InstallArrayFormula(SheetId sheet, const Area& cells, std::string_view text,
                                   Notation notation);
  // Takes out the array formula the cell at `at` belongs to, if any: its slot is freed, the cell
  // keeps its value and the array's other cells are emptied.
  void ReleaseArray(SheetId sheet, CellAddress at);
  // Removes a cell's formula (dependencies included); the cell keeps its value.
  void DropFormula(Cell& cell);
  // Records that a cell's value changed (its dependents need calculating); nothing while loading.
  void Changed(SheetId sheet, CellAddress at);
  // Calculates when the engine calculates automatically; nothing while loading.
  void AfterEdit();
  // Whether a formula or name reads through a span of sheets.
  bool HasSheetSpans() const;
  // Moves each end of a span of sheets at the sheet `id`, which is about to be deleted, to the
  // sheet beside it inside the span.
  void NarrowSpansEndingAt(SheetId id);
  // Drops the file text of the formulas that name the sheet: they are written from their trees.
  void ForgetFileTextNaming(SheetId sheet);
  // Indexes every formula's dependencies and volatility afresh.
  void Reindex();
  // The same when references changed since the last indexing.
  void ReindexIfStale() {
    if (reindex_) Reindex();
  }
  // Whether a calculation now would mark nothing whatever the index held: nothing to follow and
  // no name calling a volatile function.
  bool NothingToMark() const;
  // The names changed: every formula is indexed afresh and calculated at the next calculation.
  void NamesChanged();

  CalcEngine& engine_;
  std::vector<std::unique_ptr<Sheet>> sheets_;
  SheetId next_sheet_id_ = 1;
  std::vector<DefinedName> names_;
  std::vector<std::pair<std::string, SheetId>> unreadable_names_;
  std::vector<WorksheetTable> tables_;
  FormulaTable formulas_;
  // While loading: the trees read so far by their hash, so that formulas alike share one.
  std::unordered_map<std::size_t, std::vector<std::shared_ptr<const Formula>>> loaded_trees_;
  // While loading: the trees of the formula texts read so far by their shape, so that a filled
  // column is parsed once.
  LoadedShapes loaded_shapes_;
  DependencyIndex dependencies_{formulas_, names_, sheets_};
  Recalculation recalculation_{*this, formulas_, dependencies_};
  std::vector<std::string> format_codes_;
  std::vector<NumberFormat> formats_;
  bool precision_as_displayed_ = false;
  std::string workbook_name_;
  std::string file_path_;
  bool loading_ = false;
  bool deferring_ = false;  // while putting a block: one calculation at its end
  // While putting a block: the arrays its formulas evaluate as they are entered.
  std::optional<ArrayMemo> entry_memo_;
  // Formulas were loaded or their references changed: the dependencies are indexed before the
  // next calculation that follows changes.
  bool reindex_ = false;
  // Formulas the index took one by one since it was last built.
  std::size_t added_since_index_ = 0;
  // The results of the formulas are those a file stored: no structure edit nor full calculation
  // since. The first structure edit has every formula calculated afresh, and the results it
  // reads with them.
  bool results_as_loaded_ = false;
  // Calculating by hand, a calculation only marks what it reaches and waits until anything reads
  // the book or changes more than constants, or the next calculation, which takes its place: a
  // run of edits each followed by a calculation costs what the last one calculates. The
  // constants written meanwhile are kept with the values they replaced, which the waiting
  // calculation reads, so that what it gives is what it would have given at once.
  struct Overwritten {
    SheetId sheet;
    CellAddress at;
    bool held = false;  // whether the cell was stored
    Value value;
  };
  bool calculation_waits_ = false;
  std::vector<Overwritten> overwritten_;
};

}  // namespace office::excel
