// The base of every account register page: one account's transactions in
// the grid with a running balance, the entry, edit, delete, re-type, move and
// clipboard commands, the account's fixed data, a schedule and charts in the
// info panel and the overview tab.
//
// The base loads nothing itself: each kind's page fills the grid in
// LoadToGrid (from the account item's LoadFromDB) and the balance column in
// UpdateBalance. After a transaction dialog saved, the grid is patched (the
// dialog has already written the row) when the page is an account register,
// the transaction is a single record and the page does not always reload;
// otherwise the grid is loaded again.
//
// The shown date range, the info panel and its height are remembered per
// page class in the preferences (section: the class name).
#pragma once

#include "DetailGridPageUnit.h"
#include "VtDateValue.h"
#include "VtPropertyEdits.h"

#include <QList>
#include <functional>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class QVBoxLayout;
class TAcctBasicItem;
class TTransact;
class TVtContactCombo;
class TVtDateEdit;
class TVtRegisterPager;
class TVtTBXLinkLabel;
class TVtQuery;

class TBaseEnterPage : public TDetailGridPage
{
    Q_OBJECT

public:
    explicit TBaseEnterPage(QWidget *parent = nullptr);
    ~TBaseEnterPage() override;

    void ActivatePage() override;
    // A transaction dialog saved (1044) or changed (1045) a transaction while
    // the page is current, inside the dialog's database transaction: only
    // remembers it and selects its row.
    void RecordAdded(int tranId) override;
    void RecordChanged(int tranId) override;

    // One account property written from a control of "基本情况" when the
    // user leaves it: the control's text against the stored value; a
    // confirmation; Yes writes through the setter, No puts the stored text
    // back. AAfter runs after a write.
    using TPropertyEdit = TVtPropertyEdit;
    // Binds a control (a line edit or one of its descendants); the focus-out
    // asks. Subclasses add their own edits.
    void AddPropertyEdit(const TPropertyEdit &AEdit);
    // Runs the property edit of that control as its focus-out does.
    void CheckPropertyEdit(QWidget *AControl);

    // Operations introduced here, in slot order.
    virtual void SelectTranRow(int ATranID);
    virtual void LoadToGrid(const TDateTime &AFromDate, const TDateTime &AToDate);
    // ARecordCount -1: the last row that holds a transaction ID.
    virtual void UpdateBalance(VtGrid *AGrid, TAcctBasicItem *AAcct, int ARecordCount);
    virtual void ShowFixInfo();
    virtual void ShowVaryInfo();
    virtual void ShowRowInfo();
    virtual void ShowDetailTab(QWidget *ATabSheet, bool AFromUser);
    virtual void ShowAcctDetail();
    virtual void ShowSchedule();
    virtual void ShowChartOnMaster();
    virtual void DoShowVaryInfo();
    virtual void RefreshAcctChart();
    virtual void SwitchMasterTab(const QString &AButtonName);
    virtual void ReloadGrid();
    virtual void SelectChangedRow();
    // Selects the record's row; a register held in part first anchors its
    // rows at the record (never reading the whole list).
    void ShowTranRow(int ATranID);
    virtual void AfterRowPushed();
    // ATemplate (may be null) is assigned over the new object after its
    // AcctIDA was set to the page's account.
    virtual void AddTranDlg(TTranType ATranType, const TTransact *ATemplate = nullptr);
    virtual void UpdateTranDlg(TTranType ATranType, int ARow, int ATranID);
    virtual void DeleteTranDlg(TTranType ATranType, int ARow, int ATranID);
    virtual void ModRecordTranType(TTranType ANewType, int ARow, int ATranID);
    // The book changed under the page (a dialog of its own wrote records):
    // the info panel and the grid are read again.
    void ReloadAfterChange();
    // A row whose record was deleted elsewhere since the page loaded: says
    // so and reloads the page (true); false while the record is stored.
    bool ReloadIfTranGone(int ATranID);

    void ShowInfoPanel(bool AShow, bool AFromUser);
    // AItem is a date-menu item; its data is its TDateRange tag.
    void ApplyDateRange(QAction *AItem, bool AFromUser, const TDateTime &ADate);
    // The custom picker accepted a date: refused (false) after today.
    bool AcceptCustomDate(const TDateTime &ADate);
    // The first item of the date menu with that tag, or null.
    QAction *DateMenuItem(int ATag) const;
    // The first checked item of the date menu, or null.
    QAction *CheckedDateItem() const;
    // Fills the account menu on its first drop-down.
    void pmnselectacctPopup();
    void AcctMenuItemClick(QAction *AItem);
    // Enabling of the grid menu's commands.
    void pmugridmasterPopup();
    void atnewacctExecute();

    // The page's account was deleted since the page was made.
    bool SubjectGone() const override;

    TAcctBasicItem *AcctObject() const { return FAcctObject; }
    // The pager of a register read in pages (null for a kind read whole).
    TVtRegisterPager *RegisterPager() const { return FRegisterPager; }
    // The account of the business tag in the open book; null without a book
    // or for an ID the book does not hold.
    TAcctBasicItem *FindOwnAcct() const;
    const TDateTime &TranFromDate() const { return FTranFromDate; }
    const TDateTime &TranEndDate() const { return FTranEndDate; }
    bool AlwaysRefreshData() const { return FAlwaysRefreshData; }
    int LastChangedTranID() const { return LastedChangedTranID; }
    TTranSenderType TranSenderType() const { return FTranSenderType; }
    // The page's class name: the preferences section of its habits.
    QString HabitSection() const;
    // The info panel's height while shown. A height set here is a choice
    // (the user's, a preference's): the split keeps it.
    int InfoPanelHeight() const;
    void SetInfoPanelHeight(int AHeight);
    // A list of the page's own above the splitter (VtNewSideGrid): until a
    // height is chosen, the split gives it the height of its rows, between
    // two rows and what leaves the panel below its default height (or the
    // height the panel's rows need, when more), and follows as rows come
    // and go and the page is resized.
    void FitSplitTopTo(VtGrid *AGrid);

    // --- components (object names as the design names them)
    QToolButton *btntabmaster = nullptr;
    QToolButton *btntabdetail = nullptr;
    QButtonGroup *grptab = nullptr;
    TVtTBXLinkLabel *lblrange = nullptr;
    TVtDateEdit *vclselfdate = nullptr;
    QMenu *ppmndate = nullptr;
    QMenu *pmnselectacct = nullptr;
    // The kind submenus of the account menu, in menu order.
    QList<QMenu *> AcctKindMenus;
    QGroupBox *pnlacctchart = nullptr;
    QVBoxLayout *pnlacctchartBody = nullptr;
    // Said in the chart panel while the page draws no chart: "暂无数据".
    QLabel *lblacctchartempty = nullptr;
    // Puts the page's chart into the overview's chart panel, in place of
    // the empty note; the panel's 选项 and 刷新 show with it.
    void AddOverviewChart(QWidget *AView);
    QMenu *simacctchartoption = nullptr;
    QToolButton *btnacctchartoption = nullptr;
    QToolButton *btnacctchartrefresh = nullptr;
    QGroupBox *pnlacctdetail = nullptr;
    QLineEdit *vclacctname = nullptr;
    QLineEdit *vclAcctcurr = nullptr;
    TVtContactCombo *vclAcctcontact = nullptr;
    QLineEdit *vclAcctcomment = nullptr;
    QPushButton *btndelete = nullptr;
    QPushButton *btnupdate = nullptr;
    QLabel *lblbalance = nullptr;
    QTabWidget *pctdetail = nullptr;
    QWidget *tstacctdetail = nullptr;
    QWidget *tstschedule = nullptr;
    QWidget *tstchart = nullptr;
    QVBoxLayout *TaskCommon = nullptr;
    QVBoxLayout *TaskOther = nullptr;
    QVBoxLayout *TaskInfo = nullptr;
    QToolButton *lblacctdetail = nullptr;
    QCheckBox *chxanalysepanel = nullptr;

    QAction *ataddrecord = nullptr;
    QAction *atupdaterecord = nullptr;
    QAction *atdeleterecord = nullptr;
    QAction *atattach = nullptr;
    QAction *atfollowup = nullptr;
    QAction *atcopy = nullptr;
    QAction *atcut = nullptr;
    QAction *atpaste = nullptr;
    QAction *atmoveup = nullptr;
    QAction *atmovedown = nullptr;
    QAction *acttoplan = nullptr;
    QAction *atfindmore = nullptr;
    QAction *atAcctAttach = nullptr;
    QAction *atacctchartrefresh = nullptr;
    QAction *atacctdetail = nullptr;
    QAction *atnewacct = nullptr;
    QMenu *mimadjusttrantype = nullptr;
    QMenu *mimadjustorder = nullptr;

protected:
    void LoadData() override;
    void AfterLoadData() override;
    void SetControlsEvent() override;
    void DoAfterFirstClick(int ACol) override;
    void DoAfterSecondClick(int ACol) override;
    void AddRecord() override;
    void UpdateRecord() override;
    void DeleteRecord() override;
    void LoadHabit() override;
    void SaveHabit() override;

    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

    // A command on the page (with its shortcut, active while the page has
    // the focus).
    QAction *NewAction(const char *AName, const QString &ACaption, const QKeySequence &AKey = QKeySequence());
    // A link of the left task panel running the action.
    QToolButton *AddTaskLink(QVBoxLayout *AGroup, QAction *AAction);
    // A labelled row of "基本情况".
    void AddDetailRow(const QString &ALabel, QWidget *AField);
    // The row of the selected transaction, or 0 when none is selected.
    int SelectedTranRow() const;
    // Makes the grid a register read in pages (VtRegisterPager.h): the kinds
    // whose lists grow with the book. Balance, In and Out name the page's
    // columns; ATranIDCol's cells hold the record's ID, ALineCol's objects
    // the line's.
    void PageRegister(int ATranIDCol, int AInCol, int AOutCol, int ABalanceCol, int ALineCol,
                      std::function<void(TVtQuery &AQuery, int ARow)> AFillRow);
    // The transaction type in column 1 of the row.
    TTranType RowTranType(int ARow) const;

    int FTranIDCol = 0;
    bool FAlwaysRefreshData = false;
    TDateTime FTranFromDate;
    TDateTime FTranEndDate;
    TTranSenderType FTranSenderType = tstAccount;
    bool PmnselectacctCreated = false;
    TAcctBasicItem *FAcctObject = nullptr;
    int LastedChangedTranID = -1;

private:
    void BuildHeader();
    void BuildOverview();
    void BuildDetailTab();
    void BuildTaskPanel();
    void BuildGridMenu();
    void BuildDateMenu();
    void BuildAcctMenu();
    void timallClick(QAction *AItem);
    void AfterDialogSaved(bool ASingle);

    // The overview's panels where they show: "分析图表" on the info sheet
    // "图表分析" and "基本情况" on "账户概况" (the account's sheet) while that
    // sheet is the current one of the detail tab, else in the overview.
    void PlaceOverviewPanels();
    // The info sheets a kind has something for: the chart's when it draws
    // one, the schedule's when it has one.
    void ShowInfoSheets();
    void ApplyInfoPanelHeight(int AHeight);
    void QueueSplitFit();
    void FitSplitTop();

    TVtPropertyEdits *FPropertyEdits = nullptr;
    TVtRegisterPager *FRegisterPager = nullptr;
    QWidget *FDetailForm = nullptr;
    QHBoxLayout *FOverviewRow = nullptr;
    QWidget *FDetailScroll = nullptr;
    bool FHasOverviewChart = false;
    QList<QAction *> FDateItems;
    VtGrid *FSplitTopGrid = nullptr;
    bool FSplitChosen = false;
    bool FSplitFitQueued = false;
};
