/*
 * Builds a page with a list of accounts above and the selected account's register in the info
 * panel below. The constructor does the rearranging once; derived pages fill the list by
 * overriding ShowAcctList, which runs after the base class has shown its fixed info or reloaded
 * the register. A chosen row passes through AcctListRowChosen to SwitchToAccount, which changes
 * the page's business tag and then activates the page again. Adding and deleting accounts also
 * work through that tag or through ShowPage.
 */
#include "AcctEnterListPageUnit.h"

#include "VtCommandGate.h"
#include "VtOjectCombo.h"

#include "VtAccount.h"
#include "VtEntryServices.h"
#include "VtGlobal.h"
#include "VtGrid.h"
#include "VtRegisterServices.h"
#include "VtRegisterWidgets.h"

#include <QBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>

TAcctEnterListPage::TAcctEnterListPage(QWidget *parent) : TBaseEnterPage(parent)
{
    FAlwaysRefreshData = true;
    const TVtSideGrid side = VtNewSideGrid(
        this, {"pnlacctlist", "GridAcctList", "lbllistbalance", "pmuacctlist", "atPrintAcctGrid", "atSaveAsAcctGrid",
               QStringLiteral("余额："), QStringLiteral("打印"), QStringLiteral("表格另存为")});
    pnlacctlist = side.Panel;
    GridAcctList = side.Grid;
    lbllistbalance = side.Sum;
    pmuacctlist = side.Menu;
    atPrintAcctGrid = side.Print;
    atSaveAsAcctGrid = side.Export;
    GridAcctList->SetHeaders({QString(), QStringLiteral("名称")});
    btnAddToList = new QPushButton(pnlacctlist);
    btnAddToList->setObjectName(QStringLiteral("btnAddToList"));
    btnDelFromList = new QPushButton(pnlacctlist);
    btnDelFromList->setObjectName(QStringLiteral("btnDelFromList"));
    side.Buttons->addWidget(btnAddToList);
    side.Buttons->addWidget(btnDelFromList);

    // The register moves into the info panel's first tab, the account list
    // takes its place; once, here.
    tstacctlist = new QWidget(pctdetail);
    tstacctlist->setObjectName(QStringLiteral("tstacctlist"));
    // the style's layout margin keeps the register's buttons off the tab's frame
    auto *listLayout = new QVBoxLayout(tstacctlist);
    pctdetail->insertTab(0, tstacctlist, QStringLiteral("账户列表"));
    SplitterHor->insertWidget(0, pnlacctlist);
    // Adding the panel to this layout reparents it, which takes the register out of its former
    // place.
    listLayout->addWidget(pnlcommtop);
    SplitterHor->setStretchFactor(0, 1);
    pctdetail->setCurrentWidget(tstacctlist);

    atShowListDetail = NewAction("atShowListDetail", QStringLiteral("账户明细"));
    atShowListMaster = NewAction("atShowListMaster", QStringLiteral("账户概况"));
    connect(atShowListDetail, &QAction::triggered, this, [this] { ShowDetailTab(tstacctlist, true); });
    connect(atShowListMaster, &QAction::triggered, this, [this] { ShowDetailTab(tstacctdetail, true); });
    QToolButton *detailLink = AddTaskLink(TaskInfo, atShowListDetail);
    detailLink->setText(QStringLiteral("账户明细"));

    // A click, or a row reached with the arrow keys, switches the account.
    connect(GridAcctList, &VtGrid::ClickCell, this, [this](int ARow, int) { AcctListRowChosen(ARow); });
    // The row comes from the grid itself; the signal's argument is ignored.
    connect(GridAcctList, &VtGrid::NavigationKeyUp, this, [this](int) { AcctListRowChosen(GridAcctList->Row()); });
}

TAcctEnterListPage::~TAcctEnterListPage() = default;

void TAcctEnterListPage::ShowAcctList()
{
}

void TAcctEnterListPage::ShowFixInfo()
{
    TBaseEnterPage::ShowFixInfo();
    ShowAcctList();
}

void TAcctEnterListPage::ReloadGrid()
{
    TBaseEnterPage::ReloadGrid();
    ShowAcctList();
}

void TAcctEnterListPage::AcctListRowChosen(int ARow)
{
    // Row 0 is the header: with a RowCount of 5, rows 1 to 4 pass. A page that leaves
    // FAcctListIDCol at -1 never switches.
    if (FAcctListIDCol < 0 || ARow <= 0 || ARow >= GridAcctList->RowCount())
        return;
    bool ok = false;
    // A row whose ID cell is empty or not a number fails the conversion and leaves the account as
    // it is.
    const int acctId = GridAcctList->Cells(FAcctListIDCol, ARow).toInt(&ok);
    if (ok)
        SwitchToAccount(acctId);
}

void TAcctEnterListPage::SwitchToAccount(int AAcctID)
{
    TGlobalObject *global = VtGlobalObject();
    // Choosing the account already shown stops here, so it causes no reload.
    if (!global || AAcctID < global->Code().SC_AccountLow() || AAcctID == BusinessTag())
        return;
    // The tag changes at once, only the activation waits; a second click on the same row is
    // therefore stopped by the test above.
    SetBusinessTag(AAcctID);
    // The list that was clicked is rebuilt by the activation: after the
    // click has been handled.
    VtAfterEvent(this, [this] { ActivatePage(); });
}

void TAcctEnterListPage::LoadGridState()
{
    TBaseEnterPage::LoadGridState();
    LoadGridColSizes(GridAcctList);
}

void TAcctEnterListPage::SaveGridState()
{
    TBaseEnterPage::SaveGridState();
    SaveGridColSizes(GridAcctList);
}

void TAcctEnterListPage::NewKindAccount(int AWizardType, const QList<int> &AKinds, TPageTag APageTag)
{
    QStringList added;
    ShowAddAccountWizard(added, AWizardType);
    // Nothing added: the page and its window stay as they were.
    if (added.isEmpty())
        return;
    TAccount *accts = AcctList(VtRequireGlobal());
    for (int i = 0; i < accts->Count(); ++i)
        if (AKinds.contains(accts->Items(i)->AcctType())) {
            // Only the first match in list order is opened, however many accounts the wizard
            // added.
            ShowPage(APageTag, accts->Items(i)->ID());
            break;
        }
    if (QWidget *w = window()) {
        w->raise();
        w->activateWindow();
    }
}

void TAcctEnterListPage::GateListCommands(QAction *AAdd, int AWizardType, QAction *ADelete)
{
    // AWizardType is captured by value, so the condition stays valid after this method returns.
    const auto wizard = [AWizardType] { return VtAddAccountWizardFor(AWizardType); };
    const auto deleter = [] { return VtHasRegisterService(TVtRegisterService::AcctDelete); };
    VtGateCommand(AAdd, wizard);
    VtGateCommand(btnAddToList, wizard);
    VtGateCommand(ADelete, deleter);
    VtGateCommand(btnDelFromList, deleter);
}

void TAcctEnterListPage::DeleteKindAccount(const QList<int> &AKinds)
{
    if (!FAcctObject || !ShowAcctDeleteDlg(BusinessTag()))
        return;
    // Searched after the dialog has reported success. There is no break, so the last match wins:
    // for open accounts 5 and 8 and a written-off 9, next ends as 8. Zero means none was found.
    TAccount *accts = AcctList(VtRequireGlobal());
    int next = 0;
    for (int i = 0; i < accts->Count(); ++i)
        if (AKinds.contains(accts->Items(i)->AcctType()) && !accts->Items(i)->WriteOff())
            next = accts->Items(i)->ID();
    if (next == 0) {
        ShowPage(ptHomePage);
        return;
    }
    SetBusinessTag(next);
    ActivatePage();
}
