// The one grid of the program: every list page, register, report and grid
// dialog shows its rows in a VtGrid.
//
// Rows are numbered as the pages number them: row 0 is the header row and the
// data rows run from 1 to RowCount() - 1. Cells are addressed by column first
// and row second, Cells(ACol, ARow). A column of width 0 is hidden (key
// columns); ColWidths() answers 0 for it. Sorting reorders the rows
// physically, so a row number always means the row as it is shown.
//
// Keep the calls below as the grid's whole interface: pages do not reach
// through to QTableWidget for rows and cells, so the widget underneath can be
// replaced without touching them.
#pragma once

#include "VtMoney.h"

#include <QColor>
#include <QIcon>
#include <QMenu>
#include <QPointer>
#include <QTableWidget>
#include <functional>
#include <vector>

class QPainter;


// Milliseconds since an arbitrary start, like the system tick count; the
// click model of the grid pages and grid dialogs compares these.
quint32 VtTickCount();
// Replaces the tick source (tests); an empty function restores the real one.
void SetVtTickSource(std::function<quint32()> source);

class VtGrid : public QTableWidget
{
    Q_OBJECT

public:
    explicit VtGrid(QWidget *parent = nullptr);
    ~VtGrid() override;

    // ---- size
    // Rows including the header row 0 (at least 1).
    int RowCount() const { return rowCount() + 1; }
    void SetRowCount(int rows);
    int ColCount() const { return columnCount(); }
    void SetColCount(int cols);
    // Inserts empty rows before ARow (1 .. RowCount()); RowCount() appends.
    void InsertRows(int ARow, int ACount);
    // Removes data rows ARow .. ARow + ACount - 1 (rows out of range are ignored).
    void RemoveRows(int ARow, int ACount);
    // Removes every data row; the header stays.
    void ClearRows();
    // Moves a data row to another data row position (both from 1).
    void MoveRow(int AFromRow, int AToRow);
    int DefaultRowHeight() const;

    // ---- cells (row 0 is the header)
    QString Cells(int ACol, int ARow) const;
    void SetCells(int ACol, int ARow, const QString &AText);
    // Header texts of columns 0, 1, ... in one call; the column count grows to fit.
    void SetHeaders(const QStringList &AHeaders);
    // A value kept with a cell (an ID, a type, a status code); invalid when none.
    QVariant Objects(int ACol, int ARow) const;
    void SetObjects(int ACol, int ARow, const QVariant &AValue);
    void SetFontColor(int ACol, int ARow, const QColor &AColor);
    QColor FontColor(int ACol, int ARow) const;
    void SetCellColor(int ACol, int ARow, const QColor &AColor);
    void SetCellBold(int ACol, int ARow, bool ABold);
    bool CellBold(int ACol, int ARow) const;
    // Struck-out text (an entry that no longer counts, e.g. a settled advance).
    void SetCellStrikeOut(int ACol, int ARow, bool AStrikeOut);
    bool CellStrikeOut(int ACol, int ARow) const;
    void SetCellIcon(int ACol, int ARow, const QIcon &AIcon);
    void RemoveCellIcon(int ACol, int ARow);
    bool HasCellIcon(int ACol, int ARow) const;
    void SetCellHint(int ACol, int ARow, const QString &AHint);
    // An amount: formatted by VtFormatMoney, right-aligned with its column
    // and header, a negative one in the theme's negative colour.
    void SetMoneyCell(int ACol, int ARow, Money AValue, int ADecimals = 2);
    void SetMoneyCell(int ACol, int ARow, double AValue, int ADecimals = 2);
    // A money column formats what it is given: a text put into one of its
    // data rows (SetCells, so also a page filling it from SQL, and
    // TTranToGrid) that reads as a decimal ("2700", "1,234.5") is shown as
    // SetMoneyCell shows it, with the column's places: two for amounts, four
    // where the column holds prices, rates or quantities. Blank cells and
    // other texts (a caption in a footer) stay as given. Cells already there
    // are formatted at once; ADecimals < 0 makes it a plain column again.
    void SetMoneyColumn(int ACol, int ADecimals = 2);
    // The places of a money column; -1 for a plain column.
    int MoneyColumnDecimals(int ACol) const;
    // A gain or loss of an investment: formatted like a money cell, a gain in
    // the theme's Rise colour (red), a loss in its Fall colour (green), zero
    // in the text colour; never the negative red.
    void SetGainCell(int ACol, int ARow, Money AValue, int ADecimals = 2);
    // Marks a column as gains and losses (or rates of them): every figure
    // written into it afterwards (SetCells, SetMoneyCell, group sums) and
    // every one already there takes the colour of its sign as in
    // SetGainCell. The mark stays with the column through grouping.
    void SetGainColumn(int ACol, bool AGain = true);
    bool IsGainColumn(int ACol) const;
    // A column of quantities (shares, fund units, grams): a money column of
    // four places whose figures keep the text colour whatever their sign,
    // a quantity sold or paid out being a direction, not a deficit.
    void SetQuantityColumn(int ACol);
    bool IsQuantityColumn(int ACol) const;

    // ---- empty state: a centred muted line saying what to do next, shown
    // while no data row is shown; an empty text shows nothing.
    void SetEmptyText(const QString &AText);
    QString EmptyText() const { return FEmptyText; }
    bool ShowsEmptyText() const;

    // ---- check boxes in cells
    void AddCheckBox(int ACol, int ARow, bool AChecked);
    void RemoveCheckBox(int ACol, int ARow);
    bool HasCheckBox(int ACol, int ARow) const;
    // False (and AChecked untouched) for a cell without a check box.
    bool GetCheckBoxState(int ACol, int ARow, bool &AChecked) const;
    void SetCheckBoxState(int ACol, int ARow, bool AChecked);

    // ---- merged cells (data rows only)
    void MergeCells(int ACol, int ARow, int AColCount, int ARowCount);
    void SplitCells(int ACol, int ARow);
    void SplitAllCells();
    // Columns x rows of the block whose top-left cell this is; 1 x 1 for a
    // plain cell and for a cell covered by another cell's block.
    QSize CellSpan(int ACol, int ARow) const;
    // True for a cell inside another cell's merged block.
    bool IsCoveredCell(int ACol, int ARow) const;

    // ---- columns
    // 0 for a hidden column.
    int ColWidths(int ACol) const;
    // A width of 0 (or less) hides the column.
    void SetColWidths(int ACol, int AWidth);
    // The name a column is known by (compared exactly, letter case included).
    QString ColumnName(int ACol) const;
    void SetColumnName(int ACol, const QString &AName);
    // -1 when no column has that name.
    int ColumnByName(const QString &AName) const;
    // Aligns the column's cells and its header alike.
    void SetColumnAlignment(int ACol, Qt::Alignment AAlign);
    Qt::Alignment ColumnAlignment(int ACol) const;
    // The room kept for a vertical scroll bar when columns are fitted (17).
    int ScrollWidth() const { return FScrollWidth; }
    void SetScrollWidth(int AValue) { FScrollWidth = AValue; }

    // ---- current row and column (row 0 when no data row is current)
    int Row() const;
    int Col() const;
    // Makes a data row current and selects it; ignored for rows out of range.
    void SelectRow(int ARow, int ACol = -1);
    void ScrollToRow(int ARow);
    // Rows (from 1) of the whole-row selection, in ascending order.
    QList<int> SelectedRows() const;

    // ---- sorting: rows are reordered physically, blank cells last in
    // either direction; numbers compare as numbers when every filled cell of
    // the column is a number. While grouped, rows move only inside their
    // group; group rows and the footer keep their places.
    void SortByColumn(int ACol, Qt::SortOrder AOrder);
    // While ClickCell is heard: the click went down on a cell not drawn
    // selected, so it only selects its row.
    bool ClickedOffSelection() const { return FClickedOffSelection; }
    int SortColumn() const { return FSortColumn; }
    Qt::SortOrder SortDirection() const { return FSortDirection; }
    // A click on a header sorts by that column (on by default).
    bool SortOnHeaderClick() const { return FSortOnHeaderClick; }
    void SetSortOnHeaderClick(bool AValue) { FSortOnHeaderClick = AValue; }

    // ---- rows read in pages: a grid that holds only part of a long list
    // (the page it opened on and the pages scrolled to since) is given the
    // way to read the rest. Whatever works over every row reads it first: a
    // sort, a new find, and the grid pages' print and export. Without a
    // reader every row is there already.
    void SetRestReader(std::function<void()> AReadRest) { FReadRest = std::move(AReadRest); }
    void ReadAllRows();
    // The owner of such a grid may read its list again in a column's order
    // in place of the rows held (true: the rows are in that order now, the
    // grid only shows the sort); false leaves the sort to the grid, which
    // reads the rest first.
    void SetSortReader(std::function<bool(int ACol, Qt::SortOrder AOrder)> ASortReader)
    {
        FSortReader = std::move(ASortReader);
    }

    // ---- amounts: the exact amount a money cell was given (SetMoneyCell
    // keeps it beside the rounded text); for other cells the text read as
    // the money editors read it (VtMoneyFromText: "1,000" is 1000, "12,5" no
    // amount). Zero for a blank or unreadable cell.
    Money CellMoney(int ACol, int ARow) const;
    // A typed amount of a cell, read as the amount edits read it
    // (VtAmountFromText) and kept exactly (CellMoney): 0 for a blank cell;
    // empty for text that reads as no amount or passes the entry limit, with
    // "第2行：" and the reason in AError.
    std::optional<Money> CellAmount(int ACol, int ARow, QString *AError = nullptr) const;

    // ---- grouping: the rows are taken as they stand (no sorting); each run
    // of consecutive data rows with the same text in ACol becomes a group
    // under a header row. Group rows are real rows of the grid (bold, on the
    // theme's group background): they count in RowCount() and are numbered
    // like the others; IsGroupRow() tells them apart. Column ACol itself is
    // removed, so the columns after it move one to the left; a value a page
    // keeps in a row's cells (SetObjects, e.g. an ID) travels with its cell,
    // so read it back by the row and the shifted column, or better by
    // ColumnByName. The footer row (below) stays last and joins no group.
    // Grouping again ungroups first.
    //
    // Every column argument is numbered as before grouping:
    // - ASums: sums written on each group row (see TVtGroupSum); a group
    //   whose rows are all blank in a summed column stays blank there;
    // - ACaptionCol: where the group's caption (the grouped text) goes; -1
    //   puts it where the grouped column was. The caption runs across the
    //   row up to the first sum column after it.
    struct TVtGroupSum
    {
        int Col = -1;       // the column summed over the group's data rows
        int WeightCol = -1; // when >= 0, each row's amount is first multiplied
                            // by that row's amount in this column (a
                            // currency's price gives base-currency sums)
        int Decimals = 2;
        int SourceCol = -1; // when >= 0, the rows' amounts are read from this
                            // column (a hidden base-currency amount) and
                            // their sum is written into Col
    };
    // AGather: rows of one value are first brought together under one group
    // row, groups in the order of their captions, rows in their order inside
    // each group; UnGroup puts every row back where it was.
    void Group(int ACol, const QList<TVtGroupSum> &ASums = {}, int ACaptionCol = -1, bool AGather = false);
    // Removes the header rows and puts the grouped column back (with its
    // texts and cell values).
    void UnGroup();
    // The grouped column as it was before the removal; -1 when not grouped.
    int GroupColumn() const { return FGroupColumn; }
    bool IsGroupRow(int ARow) const;
    // The group row a data row belongs to; 0 when not grouped or for the footer.
    int GroupRowOf(int ARow) const;

    // ---- footer: one totals row, bold, kept last by grouping and sorting.
    // Add it after the data rows; the page fills its cells.
    // Appends the footer row (or returns the one there is) and returns its row.
    int AddFooterRow();
    // The footer's row; 0 when there is none. ClearRows removes it.
    int FooterRow() const;
    bool IsFooterRow(int ARow) const { return ARow > 0 && ARow == FooterRow(); }
    // A floating footer stays in view while the rows scroll: until its own
    // row comes wholly into view at the end of the list, a copy of it is
    // drawn over the bottom of the rows, with the footer's cells, column
    // widths, hidden columns, fonts and the horizontal scroll of the grid;
    // once its row is in view only the row itself shows. The row stays the
    // grid's last row (cells, sorting, grouping and ClearRows as above), and
    // moving the current row keeps it above the floating copy. Off by default.
    void SetFloatingFooter(bool AValue);
    bool FloatingFooter() const { return FFloatingFooter; }
    // True while the footer is drawn floating (its row not wholly in view).
    bool FooterFloats() const;

    // ---- filter: one condition per column; rows that fail are hidden.
    // A condition is a text with an optional leading operator (=, <>, >, <,
    // >=, <=) or a pattern with * and ?; without either it is a
    // case-insensitive pattern match of the whole cell.
    void ClearFilter();
    void SetFilter(int ACol, const QString &ACondition);
    bool FilterActive() const { return FFilterActive; }
    void SetFilterActive(bool AValue);
    // True when the row is shown (not hidden by the filter).
    bool RowVisible(int ARow) const;
    static bool MatchFilterCondition(const QString &ACondition, const QString &AText);

    // ---- find: case-insensitive substring search over the cells of the
    // shown data rows and columns, row by row from left to right (backward
    // from the last cell). The found cell becomes current and selected.
    // Returns the cell as (column, row), or (-1, -1) when nothing more is found.
    QPoint FindFirst(const QString &AText, int ACol, bool ABackward);
    QPoint FindNext();
    // A grid holding part of a long list finds rows beyond those held by
    // the list's statement, not by reading them: AFind(text, column (-1:
    // every shown one), backward, from the list's far end) puts the rows
    // of the list around the next row matching beyond the rows held (the
    // first from the list's start, or the last from its end, for a new
    // search) in place of those held and returns its grid row; 0 when no
    // row matches (nothing read); -1 when the statement cannot match as
    // the grid does (the rest is read and searched here).
    using TFindBeyond = std::function<int(const QString &AText, int ACol, bool ABackward, bool AFromEnd)>;
    void SetFindBeyond(TFindBeyond AFind) { FFindBeyond = std::move(AFind); }
    bool SearchActive() const { return FSearchActive; }
    void EndSearch() { FSearchActive = false; }

    // ---- clipboard: the selected rows' shown columns, tab separated
    QString SelectedText() const;
    void CopyToClipboard() const;

    // ---- pop-up menu shown on a right click (set by the grid's owner, often
    // from the RightClickCell handler)
    QMenu *PopupMenu() const { return FPopupMenu; }
    void SetPopupMenu(QMenu *AMenu) { FPopupMenu = AMenu; }

    // ---- column widths kept in an INI file
    // File and section of the widths; Col0, Col1, ... hold each column's width.
    void SetColumnSizeStore(const QString &AFileName, const QString &ASection);
    QString ColumnSizeFile() const { return FSizeFile; }
    QString ColumnSizeSection() const { return FSizeSection; }
    // Writes the widths when it is destroyed (once the file and section are
    // set), while the preference AutoSaveGridColWidth is on.
    bool SaveColumnSizesOnDestroy() const { return FSaveSizesOnDestroy; }
    void SetSaveColumnSizesOnDestroy(bool AValue) { FSaveSizesOnDestroy = AValue; }
    // Reads the stored width of each column, the current width as default;
    // a missing or unreadable file changes nothing.
    void LoadColumnSizes();
    // Writes every width to the file and section; false when it cannot be
    // written (the file is then left as it was).
    bool SaveColumnSizes() const;

    // An entry grid (one with in-place editors) walks only the cells that
    // can be typed into: Tab, Shift+Tab and the move after Enter in an
    // editor pass over the row number and other read-only cells (the last
    // column's Tab lands on the next row's first typed column), and a key
    // typed on a read-only cell goes into the next one that takes it.
    void SetTypedCellsOnly(bool AOn) { FTypedCellsOnly = AOn; }
    bool TypedCellsOnly() const { return FTypedCellsOnly; }
    // The columns every typed data row must fill (a category and an
    // amount). Enter on the grid while the current row holds text but one
    // of them is empty opens that cell instead of reaching the dialog's
    // default button: a row half typed is finished, never saved as it is.
    void SetRowRequiredCols(const QList<int> &ACols) { FRequiredCols = ACols; }
    // The first of those columns that a row with text leaves empty, or -1
    // (also for an empty row).
    int MissingRequiredCol(int ARow) const;

    // A cell's item, created on demand (never for the header row).
    QTableWidgetItem *CellItem(int ACol, int ARow);
    const QTableWidgetItem *CellItem(int ACol, int ARow) const;

signals:
    // Row numbers as above; ARow is -1 for a click below the last row.
    void ClickCell(int ARow, int ACol);
    void DblClickCell(int ARow, int ACol);
    void RightClickCell(int ARow, int ACol);
    void RowChanged(int ANewRow);
    void CellSelected(int ACol, int ARow);
    // A navigation key (page up/down, end, home, arrows) was released.
    void NavigationKeyUp(int AKey);
    // The user sorted by a header click.
    void ClickSort(int ACol);
    // The user resized a column.
    void ColumnSized(int ACol, int AWidth);
    void CheckBoxClick(int ACol, int ARow, bool AState);
    void Resized();
    // The grid's destructor has begun: whatever watches the grid or its
    // viewport lets go of them here, while the grid is still whole (the
    // widget bases still send events as they tear its children down).
    void Destroying();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;
    void updateGeometries() override;

private:
    // The next (or previous) shown cell that can be typed into, in reading
    // order from AFrom (not included); invalid past the last (or before the
    // first) such cell.
    QModelIndex TypedCellFrom(const QModelIndex &AFrom, bool AForward) const;
    bool RowHasText(int ARow) const;

    bool FTypedCellsOnly = false;
    QList<int> FRequiredCols;
    std::function<void()> FReadRest;
    std::function<bool(int, Qt::SortOrder)> FSortReader;
    bool FReadingRest = false;

    struct Merge
    {
        int col, row, cols, rows; // view rows (data row - 1)
    };

    void ApplyLook();
    void EnsureHeaderItem(int ACol);
    const Merge *MergeAt(int ACol, int AViewRow) const;
    void ApplyFilter();
    QPoint SearchFrom(int ACol, int AViewRow, bool AIncludeStart);
    bool CellMatches(int ACol, int AViewRow) const;
    void HeaderClicked(int ASection);
    void HeaderContextMenu(const QPoint &APos);
    void ShowPopup(const QPoint &AGlobalPos);

    void MarkFooter(int AViewRow);
    friend class VtGridFloatingFooter;
    // Places, shows or hides the floating copy of the footer (after the
    // events that move rows, columns or the scroll position, once per turn
    // of the event loop).
    void ScheduleFooterSync();
    void SyncFloatingFooter();
    // Draws the footer's cells into the floating copy, AHeight pixels high.
    void PaintFloatingFooter(QPainter &APainter, int AHeight) const;
    void MergeGroupCaptions();
    // Moves the rows so that view row r holds what view row AOrder[r] held
    // (AOrder covers rows 0 .. AOrder.size() - 1).
    void PermuteRows(const std::vector<int> &AOrder);

    int FGroupColumn = -1;
    int FGroupCaptionCol = -1;  // after the removal
    int FGroupCaptionSpan = 1;
    bool FGroupGathered = false;
    QString FGroupTitle;
    QString FGroupName;
    int FGroupWidth = 0;
    bool FGroupHidden = false;
    Qt::Alignment FGroupAlign;
    int FGroupMoneyDecimals = -1;
    bool FGroupHasAlign = false;
    int FScrollWidth = 17;
    int FSortColumn = -1;
    Qt::SortOrder FSortDirection = Qt::AscendingOrder;
    bool FSortOnHeaderClick = true;
    bool FFilterActive = false;
    QHash<int, QString> FFilter;
    bool FSearchActive = false;
    bool FClickedOffSelection = false;
    QString FSearchText;
    int FSearchCol = -1;
    bool FSearchBackward = false;
    int FSearchFoundCol = -1;
    int FSearchFoundRow = -1;
    TFindBeyond FFindBeyond;
    bool FFindByStatement = false; // the current search reads beyond by FFindBeyond
    std::vector<Merge> FMerges;
    QHash<int, Qt::Alignment> FAlignments;
    QString FEmptyText;
    QPointer<QMenu> FPopupMenu;
    QString FSizeFile;
    QString FSizeSection;
    bool FSaveSizesOnDestroy = true;
    bool FSettingWidths = false;
    bool FSettingCheck = false;
    bool FFloatingFooter = false;
    bool FFooterSyncPending = false;
    QWidget *FFooterView = nullptr;
};

// Calls AChanged whenever what a model shows changes: cells, rows, columns,
// a reset or a new order. AContext ends the connections when it goes, so a
// grid torn down never calls into a helper already destroyed.
void VtOnModelContentChange(QAbstractItemModel *AModel, QObject *AContext, const std::function<void()> &AChanged);
