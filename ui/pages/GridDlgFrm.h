// The modal dialog whose body is one grid, gridmain: the base of the detail
// search, the report detail dialogs, the apportionment list and the plan
// list dialog. It gives them the click model of the grid pages (a second
// click on the selected row, or a double click, opens its record; an empty
// row adds one), record hooks, and a pop-up menu to set up the page, print
// and export the grid.
//
// Column 0 holds the record ID and carries a header text. A dialog of the
// family is opened by a creator that calls LoadDataToGrid and shows the
// dialog only when that returns true (VtExecGridDlg).
#pragma once

#include "ModalFrm.h"
#include "VtGridClicks.h"

#include <memory>

class QAction;
class QMenu;
class QPrinter;
class QPushButton;
class QTabWidget;
class VtGrid;

class TGridDlgForm : public TModalForm
{
    Q_OBJECT

public:
    explicit TGridDlgForm(QWidget *parent = nullptr);
    ~TGridDlgForm() override;

    int SelectedRow() const { return FSelectedRow; }
    void SetSelectedRow(int AValue) { FSelectedRow = AValue; }
    // The integer in column 0 of SelectedRow; -1 when SelectedRow is 0, the
    // cell is empty or holds no integer (never raises).
    int SelectedID() const;
    // The first row from the header down whose column-0 cell is empty; a
    // row is appended and returned when there is none.
    int FirstEmptyRow();

    // Fills the grid; false when there is nothing to show (the creator then
    // does not show the dialog). The base shows nothing.
    virtual bool LoadDataToGrid();

    // The pop-up menu's commands.
    void PrintSetup();
    void PrintGridDlg();
    void ExportGridDlg();
    // The page set up by "打印设置", used by the next "打印"; null before.
    QPrinter *PageSetupPrinter() const { return FPrinter.get(); }

    // --- components (object names as the design names them)
    QTabWidget *pctmain = nullptr;
    QWidget *tstdetail = nullptr;
    QFrame *pnlgrid = nullptr;
    VtGrid *gridmain = nullptr;
    QFrame *pnlgridbottom = nullptr;
    QFrame *pnlbutton = nullptr;
    QPushButton *btnclose = nullptr;
    QMenu *pmugridmain = nullptr;
    QAction *atprintsetup = nullptr;
    QAction *atprint = nullptr;
    QAction *atexport = nullptr;

protected:
    // Virtual operations, in slot order.
    virtual void DoClickCell(QObject *Sender, int ARow, int ACol);
    virtual void DoDblClickCell(QObject *Sender, int ARow, int ACol);
    virtual void DoRightClickCell(QObject *Sender, int ARow, int ACol);
    virtual void DoAfterFirstClick();
    virtual void DoAfterSecondClick();
    virtual void DoAfterDblClick();
    virtual void UpdateButton();
    virtual void SetControlsEvent();
    virtual void AddRecord();
    virtual void UpdateRecord();
    virtual void DeleteRecord();

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int FSelectedRow = 0;
    // The grid selects the row under a right click before it reports the
    // click; the row selected before the press is what the click compares.
    int FRowBeforeRightPress = -1;
    TVtGridClickModel FClicks;
    std::unique_ptr<QPrinter> FPrinter;
};

// Shows a grid dialog when its LoadDataToGrid returns true; the modal
// result, or mrNone when the dialog had nothing to show.
int VtExecGridDlg(TGridDlgForm &AForm);
