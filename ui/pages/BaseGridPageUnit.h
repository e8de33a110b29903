// The content page whose body is one master grid, GridMaster: list pages,
// books, registers, budgets and the account grid list derive from it.
//
// On top of TCommPage it gives
// - the selection model and the first-click, second-click and double-click
//   hooks (a second click is a click on the row that was already selected);
// - the record hooks add, update and delete;
// - column widths remembered per screen resolution in the data folder's
//   "<width><height>.gcw2" file (section: the page tag's name and the grid's
//   object name, upper case; keys Col0, Col1, ...), and a header menu that
//   hides and shows columns;
// - printing through the preview and export to a spreadsheet file;
// - a find dialog.
//
// The operations that take a grid argument serve pages with a second grid too.
#pragma once

#include "CommPageUnit.h"
#include "VtFormDisplay.h"
#include "VtGridClicks.h"

#include <QPointer>
#include <optional>

class QAction;
class QMenu;
class TBaseGridFindForm;
class TVtTBXLinkLabel;
class TVtTBXTabControl;
class VtGrid;

class TBaseGridPage : public TCommPage
{
    Q_OBJECT

public:
    explicit TBaseGridPage(QWidget *parent = nullptr);
    ~TBaseGridPage() override;

    void ActivatePage() override;
    void Print() override;
    void SetPrintParam() override;

    // The integer in column RowIDCol of SelectedRow; -1 when SelectedRow is 0
    // or the cell is empty. A cell that is no integer raises EVtError.
    int SelectedID() const { return GetSelectedID(); }
    // The first data row whose RowIDCol cell is empty; a row is appended and
    // returned when there is none.
    int FirstEmptyRow();
    // Selects the first data row whose RowIDCol cell holds the ID and returns
    // it; -1 (and the selection unchanged) when there is none.
    int SelectRow(int AObjeID);
    void ScrollGridToBottom();
    // Replaces the grid's filter by the one condition on that column and
    // switches filtering on.
    void GridFilter(const QString &ACondition, int AColumn);

    // The stored (or given) widths fitted to the grid: see "Column widths"
    // in docs/libraries/ui.md.
    void FitGridColumns(VtGrid *AGrid);
    void ExportGridToFile(VtGrid *AGrid);
    void SaveGridColSizes(VtGrid *AGrid);
    void LoadGridColSizes(VtGrid *AGrid);
    void PrintGrid(VtGrid *AGrid);

    // The width file of the current screen: data folder, width and height.
    static QString GridColWidthFileName();
    // The screen size the width file is chosen by; tests pin it.
    static QSize GridScreenSize();
    static void PinGridScreenSize(std::optional<QSize> ASize);
    // The INI section of a grid of this page.
    QString GridColWidthSection(const VtGrid *AGrid) const;

    bool AllowSaveGridState() const { return FAllowSaveGridState; }
    void SetAllowSaveGridState(bool AValue) { FAllowSaveGridState = AValue; }
    // The page sizes its grid's columns itself (shares of the grid's width):
    // a page that keeps no widths then has its columns left as it sets them.
    bool SizesOwnColumns() const { return FSizesOwnColumns; }
    void SetSizesOwnColumns(bool AValue) { FSizesOwnColumns = AValue; }
    bool FullPageRows() const { return FFullPageRows; }
    void SetFullPageRows(bool AValue) { FFullPageRows = AValue; }
    int SelectedRow() const { return FSelectedRow; }
    void SetSelectedRow(int AValue) { FSelectedRow = AValue; }
    bool AllowCustomGridMaster() const { return FAllowCustomGridMaster; }
    void SetAllowCustomGridMaster(bool AValue) { FAllowCustomGridMaster = AValue; }
    bool NeedSaveCol() const { return FNeedSaveCol; }
    void SetNeedSaveCol(bool AValue) { FNeedSaveCol = AValue; }
    int RowIDCol() const { return FRowIDCol; }
    void SetRowIDCol(int AValue) { FRowIDCol = AValue; }
    bool HasLoadGridState() const { return FHasLoadGridState; }
    int SortedCol() const { return FSortedCol; }
    Qt::SortOrder SortDir() const { return FSortDir; }
    // The find dialog while it is open, else null.
    TBaseGridFindForm *FindForm() const;

    // The print and export texts.
    QString PrintTitle() const { return FPrintTitle; }
    void SetPrintTitle(const QString &AValue) { FPrintTitle = AValue; }
    QString HeaderLeft() const { return FHeaderLeft; }
    void SetHeaderLeft(const QString &AValue) { FHeaderLeft = AValue; }
    QString HeaderRight() const { return FHeaderRight; }
    void SetHeaderRight(const QString &AValue) { FHeaderRight = AValue; }
    QString FooterLeft() const { return FFooterLeft; }
    void SetFooterLeft(const QString &AValue) { FFooterLeft = AValue; }
    QString EndSummary() const { return FEndSummary; }
    void SetEndSummary(const QString &AValue) { FEndSummary = AValue; }

    // --- components (object names as the design names them)
    QFrame *pnlcommright = nullptr;
    QFrame *DockLeft = nullptr;
    QFrame *pnlcommleft = nullptr;
    QFrame *pnlhead = nullptr;
    TVtTBXLinkLabel *lblcommhead = nullptr;
    TVtTBXTabControl *TabControlMain = nullptr;
    QWidget *TabSheetDetail = nullptr;
    QWidget *TabSheetMaster = nullptr;
    QFrame *pnlcommtop = nullptr;
    QFrame *pnlbutton = nullptr;
    QFrame *pnlgridbackground = nullptr;
    QFrame *pnlgrid = nullptr;
    QFrame *pnlgridtop = nullptr;
    VtGrid *GridMaster = nullptr;
    QFrame *pnlgridbottom = nullptr;
    QFrame *pnlcommbottom = nullptr;
    QAction *atprint = nullptr;
    QAction *atfind = nullptr;
    QAction *atexport = nullptr;
    QMenu *pmugridmaster = nullptr;
    QMenu *pmucolgridmaster = nullptr;

protected:
    // Virtual operations, in slot order.
    virtual int GetSelectedID() const;
    virtual void DoAfterFirstClick(int ACol);
    virtual void DoAfterSecondClick(int ACol);
    virtual void DoAfterDblClick(int ACol);
    virtual void ExportGrid();
    virtual void AddRecord();
    virtual void UpdateRecord();
    virtual void DeleteRecord();
    virtual void LoadHabit();
    virtual void SaveHabit();
    virtual void LoadGridState();
    virtual void SaveGridState();
    virtual void ColumnMenuItemClick(QAction *Sender);
    virtual void UpdateColumnMenu();
    // Adds to the header's menu (pmucolgridmaster) a switch that hides or
    // shows the column named AColumnName; UpdateColumnMenu ticks it and
    // makes it work.
    QAction *AddColumnSwitch(const QString &AColumnName, const QString &ACaption);

    void SetControlsState() override;
    void InitializeVcl() override;
    void LoadData() override;

    void showEvent(QShowEvent *event) override;
    // Shows the summary tab only when it has content (called on show; a
    // page that fills the tab later calls it again).
    void UpdateMasterTab();
    void hideEvent(QHideEvent *event) override;

    // The grid's events.
    void GridMasterRowChanged(int ANewRow);
    void GridMasterSelectCell(int ACol, int ARow);
    void GridMasterClickCell(int ARow, int ACol);
    void GridMasterDblClickCell(int ARow, int ACol);
    void GridMasterRightClickCell(int ARow, int ACol);
    void GridMasterKeyUp(int AKey);
    void GridMasterClickSort(int ACol);
    void GridMasterResize();

    void atprintExecute();
    void atfindExecute();
    void atexportExecute();

private:
    // FitGridColumns; ABackToRoom lets columns wider together than the
    // room come back to it when every text fits (the page's own widths).
    void FitColumns(VtGrid *AGrid, bool ABackToRoom);
    void SaveStateOnLeave();
    void CloseFindForm();

    QPointer<TBaseGridFindForm> BaseGridFindForm;
    bool FAllowSaveGridState = true;
    bool FHasLoadGridState = false;
    bool FDesignFitted = false;
    bool FSizesOwnColumns = false;
    bool FFullPageRows = false;
    int FSortedCol = -1;
    Qt::SortOrder FSortDir = Qt::AscendingOrder;
    int FSelectedRow = 1;
    TVtGridClickModel FClicks;
    bool FAllowCustomGridMaster = false;
    bool FNeedSaveCol = false;
    QString FPrintTitle;
    QString FHeaderLeft;
    QString FHeaderRight;
    QString FFooterLeft;
    QString FEndSummary;
    int FRowIDCol = 0;
};
