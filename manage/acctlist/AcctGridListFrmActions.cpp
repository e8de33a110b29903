// The account list's actions on single accounts and on account groups: the
// button rows, the grid's menu and the group menu.
#include "AcctGridListFrm.h"

#include "AcctAttachFrm.h"
#include "AcctDeleteFrm.h"
#include "DelGroupFrm.h"
#include "ModGroupFrm.h"
#include "ReportAcctTrendFrm.h"
#include "VtAccount.h"
#include "VtBusinessDlg.h"
#include "VtDialogs.h"
#include "VtGlobal.h"
#include "VtGrid.h"
#include "VtPlanningBase.h"
#include "VtRelation.h"
#include "VtTheme.h"
#include "VtTransact.h"
#include "VtUiServices.h"

#include <QLoggingCategory>
#include <QMenu>
#include <QPushButton>

// Creates the page's actions and wires them to buttons, to the grid's popup menu and to the group
// menu, so that one handler serves every way of starting a command. Account handlers first turn
// the selected row into an account ID or a list item and give up silently when there is none. They
// then change the account directly or through a dialog, and afterwards either reload the view or
// redraw only the cells that changed. The popup menu is refreshed from the selected account each
// time it opens, and its group entries carry the group ID back to their handler.
Q_LOGGING_CATEGORY(lcAcctList, "vantrel.manage")

namespace {

// Columns of the grouped grid.
enum : int { gcName = 1, gcCurr, gcBalance, gcLastEnter, gcHide, gcWriteOff, gcAsAsset, gcAcctId };

const QString kUnit = QStringLiteral("AcctGridListFrm");

// The owner becomes the QObject parent and deletes the action with itself, so the returned pointer
// is never freed by hand. The object name repeats the member's name, which lets the action be
// found by name.
QAction *NewAction(QObject *owner, const char *name, const QString &caption, const char *icon = nullptr)
{
    auto *action = new QAction(caption, owner);
    action->setObjectName(QString::fromLatin1(name));
    if (icon)
        action->setIcon(VtIcon(QString::fromLatin1(icon)));
    return action;
}

QString Tick(bool value)
{
    return value ? QStringLiteral("√") : QString();
}

} // namespace

// The menu and the handler both ask this function, so a type added here is enabled in the popup
// and gets its transaction in one step. Type 20, for example, gives ttSecuAdjust, while a type
// that falls to the default gives ttNone, which greys the entry out.
TTranType AdjustTranTypeOf(int AAcctType)
{
    switch (AAcctType) {
    case 10:
    case 11:
    case 14:
    case 15:
        return ttBalance;
    case 20:
        return ttSecuAdjust;
    case 21:
        return ttFundAdjust;
    case 22:
        return ttBondAdjust;
    case 23:
        return ttOtherInveAdjust;
    case 24:
        return ttInsureAdjust;
    case 25:
        return ttBankAdjust;
    case 26:
        return ttGoldAdjust;
    case 44:
        return ttValuableAdjust;
    case 13:
    case 43:
    case 50:
    case 52:
        return ttAdjust;
    default:
        return ttNone;
    }
}

// Needs the six buttons, GridMaster's menu, GridGroup and the actions atprint, atexport and atfind
// to exist already, since it dereferences or adds them without a check.
void TAcctGridListPage::BuildActions()
{
    ataddaccount = NewAction(this, "ataddaccount", QStringLiteral("新增账户"), "add");
    atmodaccount = NewAction(this, "atmodaccount", QStringLiteral("修改账户"), "edit");
    atdeleteaccount = NewAction(this, "atdeleteaccount", QStringLiteral("删除账户"), "delete");
    atAddGroup = NewAction(this, "atAddGroup", QStringLiteral("新增组"), "add");
    atModGroup = NewAction(this, "atModGroup", QStringLiteral("修改组"), "edit");
    atDelGroup = NewAction(this, "atDelGroup", QStringLiteral("删除组"), "delete");
    atup = NewAction(this, "atup", QStringLiteral("位置上移"));
    atdown = NewAction(this, "atdown", QStringLiteral("位置下移"));
    atbalancetrend = NewAction(this, "atbalancetrend", QStringLiteral("余额走势图"), "report");
    atAdustBalance = NewAction(this, "atAdustBalance", QStringLiteral("余额调整"), "record");
    athide = NewAction(this, "athide", QStringLiteral("隐藏账户"));
    atWriteoff = NewAction(this, "atWriteoff", QStringLiteral("注销账户"));
    atAsAsset = NewAction(this, "atAsAsset", QStringLiteral("统计"));
    sptbxtmRecalc = NewAction(this, "sptbxtmRecalc", QStringLiteral("重结余额"), "refresh");
    atShowAttach = NewAction(this, "atShowAttach", QStringLiteral("账户附件"), "attach");

    connect(ataddaccount, &QAction::triggered, this, &TAcctGridListPage::ataddaccountExecute);
    connect(atmodaccount, &QAction::triggered, this, &TAcctGridListPage::atmodaccountExecute);
    connect(atdeleteaccount, &QAction::triggered, this, &TAcctGridListPage::atdeleteaccountExecute);
    connect(atAddGroup, &QAction::triggered, this, &TAcctGridListPage::atAddGroupExecute);
    connect(atModGroup, &QAction::triggered, this, &TAcctGridListPage::atModGroupExecute);
    connect(atDelGroup, &QAction::triggered, this, &TAcctGridListPage::atDelGroupExecute);
    connect(atup, &QAction::triggered, this, [this] { MoveAccount(true); });
    connect(atdown, &QAction::triggered, this, [this] { MoveAccount(false); });
    connect(atbalancetrend, &QAction::triggered, this, &TAcctGridListPage::atbalancetrendExecute);
    connect(atAdustBalance, &QAction::triggered, this, &TAcctGridListPage::atAdustBalanceExecute);
    connect(athide, &QAction::triggered, this, &TAcctGridListPage::athideExecute);
    connect(atWriteoff, &QAction::triggered, this, &TAcctGridListPage::atWriteoffExecute);
    connect(atAsAsset, &QAction::triggered, this, &TAcctGridListPage::atAsAssetExecute);
    connect(sptbxtmRecalc, &QAction::triggered, this, &TAcctGridListPage::sptbxtmRecalcClick);
    connect(atShowAttach, &QAction::triggered, this, &TAcctGridListPage::atShowAttachExecute);

    // The buttons run the actions.
    const std::pair<QPushButton *, QAction *> buttons[] = {
        {btnaddacct, ataddaccount}, {btndelacct, atdeleteaccount}, {btneditacct, atmodaccount},
        {btnaddgroup, atAddGroup},  {btneditgroup, atModGroup},    {btndelgroup, atDelGroup},
    };
    // A click goes through QAction::trigger, which does nothing on a disabled action, so disabling
    // an action also stops its button.
    for (const auto &[button, action] : buttons) {
        button->setIcon(action->icon());
        connect(button, &QPushButton::clicked, action, &QAction::trigger);
    }

    // The grid's menu, the grid page's own entries in the middle.
    smibelonggroup = new QMenu(QStringLiteral("属于账户组"), this);
    smibelonggroup->setObjectName(QStringLiteral("smibelonggroup"));
    // clear() deletes the actions that the menu itself owns, so atprint, atexport and atfind can
    // be added back below only because they belong to another object.
    pmugridmaster->clear();
    pmugridmaster->addAction(atup);
    pmugridmaster->addAction(atdown);
    pmugridmaster->addSeparator();
    pmugridmaster->addAction(atbalancetrend);
    pmugridmaster->addAction(atAdustBalance);
    pmugridmaster->addSeparator();
    pmugridmaster->addAction(athide);
    pmugridmaster->addAction(atWriteoff);
    pmugridmaster->addAction(atAsAsset);
    pmugridmaster->addSeparator();
    pmugridmaster->addAction(sptbxtmRecalc);
    pmugridmaster->addSeparator();
    pmugridmaster->addAction(atprint);
    pmugridmaster->addAction(atexport);
    pmugridmaster->addSeparator();
    pmugridmaster->addAction(atfind);
    pmugridmaster->addSeparator();
    pmugridmaster->addMenu(smibelonggroup);
    pmugridmaster->addSeparator();
    pmugridmaster->addAction(atShowAttach);
    // aboutToShow fires before the menu is drawn, so the captions and the group submenu are up to
    // date when the user sees them.
    connect(pmugridmaster, &QMenu::aboutToShow, this, &TAcctGridListPage::pmugridmasterPopup);

    pmugroup = new QMenu(this);
    pmugroup->setObjectName(QStringLiteral("pmugroup"));
    pmugroup->addAction(atAddGroup);
    pmugroup->addSeparator();
    pmugroup->addAction(atModGroup);
    pmugroup->addSeparator();
    pmugroup->addAction(atDelGroup);
    GridGroup->SetPopupMenu(pmugroup);
}

// Zero stands for "no account", so callers can test the result as a condition. A missing global
// object gives 0 too, which means a caller holding a non-zero ID can go on to VtRequireGlobal.
int TAcctGridListPage::SelectedAcctID() const
{
    int id = -1;
    try {
        id = SelectedID();
    } catch (const std::exception &) {
        return 0; // a cell that holds no number names no account
    }
    const TGlobalObject *global = VtGlobalObject();
    return global && id >= global->Code().SC_AccountLow() ? id : 0;
}

// The pointer is borrowed from the account list and must not be deleted here. It is null both for
// a row without an account ID and for an ID that the list lacks, so callers test it before use.
TAcctBasicItem *TAcctGridListPage::SelectedAcct() const
{
    const int id = SelectedAcctID();
    return id ? AcctList(VtRequireGlobal())->FindItemID(id) : nullptr;
}

// A zero balance is shown as an empty cell, not as a formatted zero. Recalculating and reopening
// an account both redraw the cell through here, so they follow the same rule.
void TAcctGridListPage::ShowBalanceCells(int ARow, TAcctBasicItem *AAcct)
{
    const Money balance = AAcct->Balance();
    if (balance.IsZero())
        GridMaster->SetCells(gcBalance, ARow, QString());
    else
        GridMaster->SetMoneyCell(gcBalance, ARow, balance);
}

void TAcctGridListPage::RaiseMainWindow()
{
    QWidget *main = window();
    main->raise();
    main->activateWindow();
}

void TAcctGridListPage::pmugridmasterPopup()
{
    // Cleared before the selection is tested, so no entries of a previously selected account
    // remain when the menu opens on a row without one.
    smibelonggroup->clear();
    TAcctBasicItem *acct = SelectedAcct();
    if (!acct)
        return;
    // Each caption names what a click will do, not the present state: a hidden account offers
    // "取消隐藏", a visible one "隐藏".
    athide->setText(acct->Hide() ? QStringLiteral("取消隐藏") : QStringLiteral("隐藏"));
    atWriteoff->setText(acct->WriteOff() ? QStringLiteral("取消注销") : QStringLiteral("注销"));
    atAsAsset->setText(acct->AsAssetDebt() ? QStringLiteral("不进行统计") : QStringLiteral("统计"));
    // Deposits, trusts, futures, real assets and lending accounts have no
    // adjustment of their own.
    atAdustBalance->setEnabled(AdjustTranTypeOf(acct->AcctType()) != ttNone);

    // "无账户组" and then every group, the account's own ticked.
    auto addEntry = [this, acct](const QString &name, const QString &caption, int tag, bool ticked) {
        QAction *entry = smibelonggroup->addAction(caption);
        entry->setObjectName(name);
        // The tag is the group ID that BelongGroupItemClick later hands to SetGroupID; -1 is the
        // tag for leaving all groups.
        entry->setData(tag);
        entry->setCheckable(true);
        entry->setChecked(ticked);
        connect(entry, &QAction::triggered, this, [this, entry] { BelongGroupItemClick(entry); });
    };
    // Any group ID of 0 or below counts as no group, so both 0 and -1 tick this entry.
    addEntry(QStringLiteral("belonggroupnone"), QStringLiteral("无账户组"), -1, acct->GroupID() <= 0);
    TAcctGroup *groups = AcctGroupList(VtRequireGlobal());
    for (int i = 0; i < groups->Count(); ++i) {
        TAcctGroupItem *group = groups->Items(i);
        addEntry(QStringLiteral("selectacctitem") + QString::number(i), group->Name(), group->ID(),
                 group->ID() == acct->GroupID());
    }
}

// The wizard reports what it created through the list; an empty list means nothing was added, and
// the view is then left as it is.
void TAcctGridListPage::ataddaccountExecute()
{
    QStringList added;
    ShowAddAccountWizard(added, 10, this);
    if (added.isEmpty())
        return;
    ReloadCurrentView();
    RaiseMainWindow();
}

void TAcctGridListPage::atAddGroupExecute()
{
    QStringList added;
    ShowAddAccountWizard(added, 1, this);
    if (added.isEmpty())
        return;
    LoadGroupGrid();
    RaiseMainWindow();
}

void TAcctGridListPage::atModGroupExecute()
{
    // CurrentGroupID starts at -1, so the dialog opens only once a group has been chosen.
    if (CurrentGroupID > 0 && ShowModGroupDlg(CurrentGroupID, this))
        LoadGroupGrid();
}

void TAcctGridListPage::atDelGroupExecute()
{
    if (CurrentGroupID > 0 && ShowDelGroupDlg(CurrentGroupID, this))
        LoadGroupGrid();
}

void TAcctGridListPage::atdeleteaccountExecute()
{
    const int id = SelectedAcctID();
    // The row is noted before the deletion, because LoadData rebuilds the grid and the old
    // selection is then lost.
    const int row = SelectedRow();
    if (!id || !ShowAcctDeleteForm(id, this))
        return;
    // Its records went with it, and with them their other sides: the money
    // a card was topped up from is back on the cash account. The list, the
    // groups' balances and the totals are read again.
    LoadData();
    // Keeps the selection near the deleted row. If the last of rows 1 to 9 was deleted and
    // RowCount is now 9, min(9, 8) selects row 8. With no rows left the result is 0, and nothing
    // is selected in the grid.
    const int next = std::min(row, GridMaster->RowCount() - 1);
    if (next >= 1)
        GridMaster->SelectRow(next);
    SetSelectedRow(next);
}

void TAcctGridListPage::DeleteRecord()
{
    atdeleteaccount->trigger();
}

void TAcctGridListPage::atmodaccountExecute()
{
    if (const int id = SelectedAcctID())
        ShowPage(GetAcctPageTag(id), id, QStringLiteral("ACCTMASTER"));
}

void TAcctGridListPage::atbalancetrendExecute()
{
    // Asks for the list item and not only for the ID, so the chart opens only for an account the
    // list holds.
    if (SelectedAcct())
        ShowAcctTrendDlg(SelectedAcctID(), this);
}

void TAcctGridListPage::atShowAttachExecute()
{
    if (const int id = SelectedAcctID())
        ShowAcctAttachDlg(id);
}

// Moves an account by exchanging its ListOrder with that of the row directly above or below, then
// reloads the view. With orders 5 and 6, the two accounts end up with 6 and 5 and no other account
// is touched.
void TAcctGridListPage::MoveAccount(bool AUp)
{
    TAcctBasicItem *acct = SelectedAcct();
    const int row = SelectedRow();
    if (!acct || row < 1 || row >= GridMaster->RowCount() || GridMaster->IsGroupRow(row))
        return;
    // Row 1 is always a kind header, so the first account sits on row 2 and
    // a neighbour that is a header ends the kind.
    const int other = AUp ? row - 1 : row + 1;
    // The two edge tests come first so that IsGroupRow is not asked about a row past the end: on
    // the last row, moving down would make other equal to RowCount.
    if ((AUp && row < 3) || (!AUp && row == GridMaster->RowCount() - 1) || GridMaster->IsGroupRow(other))
        return;
    TGlobalObject &global = VtRequireGlobal();
    bool ok = false;
    const int otherId = GridMaster->Cells(gcAcctId, other).toInt(&ok);
    // The neighbour must pass the same checks as the selected account: a numeric ID cell, an ID
    // inside the account range and an entry in the list. Otherwise nothing has been changed yet
    // and the move is dropped.
    TAcctBasicItem *neighbour = ok && otherId >= global.Code().SC_AccountLow() ? AcctList(global)->FindItemID(otherId) : nullptr;
    if (!neighbour)
        return;
    const int id = acct->ID();
    int ticket = 0;
    global.BeginTrans(ticket);
    try {
        // Both orders are read before either is written; reading the second one after the first
        // write could mix old and new values.
        const Money mine = acct->ListOrder();
        const Money theirs = neighbour->ListOrder();
        acct->SetListOrder(theirs);
        neighbour->SetListOrder(mine);
        // The grid reads the swapped rows on the same connection before
        // they are committed.
        ReloadCurrentView();
        // This SelectRow takes an account ID and returns the grid row, unlike
        // GridMaster->SelectRow, which takes a row. Grid rows count from 1 here and model rows
        // from 0, hence moved - 1 for the scroll position.
        const int moved = SelectRow(id);
        if (moved > 0)
            static_cast<QTableView *>(GridMaster)->scrollTo(GridMaster->model()->index(moved - 1, gcName),
                                                           QAbstractItemView::PositionAtCenter);
        global.CommitTrans(ticket);
    } catch (const std::exception &e) {
        // A failed move is no error to the user: the order stays as it was.
        global.RollBackTrans(ticket);
        qCWarning(lcAcctList) << "moving account" << id << "failed:" << e.what();
        // Reloaded only after the rollback, so that the grid does not read the swapped order
        // again.
        ReloadCurrentView();
        SelectRow(id);
    }
}

void TAcctGridListPage::atAdustBalanceExecute()
{
    if (TAcctBasicItem *acct = SelectedAcct()) {
        const TTranType type = AdjustTranTypeOf(acct->AcctType());
        if (type != ttNone)
            AddAdjustTran(type, acct->ID());
    }
}

// The transaction object stays owned here and is lent to the dialog by reference. The account is
// set beforehand, so the dialog opens with it filled in.
void TAcctGridListPage::AddAdjustTran(TTranType ATranType, int AAcctID)
{
    std::unique_ptr<TTransact> tran = CreateTransact(ATranType, &VtRequireGlobal());
    tran->SetAcctIDA(AAcctID);
    // The dialog writes its saved record into a grid; this one is nobody's.
    VtGrid scratch;
    scratch.setVisible(false);
    if (VtShowTransactDlg(tstNone, asAdd, *tran, &scratch, 0, 0))
        LoadData();
}

// Reads the flag once, writes its opposite and uses that new value for both the caption and the
// tick. The caption arguments are therefore named by the state after the change: AOnCaption is
// shown when the flag has just been set, and offers to undo it.
void TAcctGridListPage::ToggleFlag(QAction *AAction, bool (TAcctBasicItem::*AGet)() const,
                                   bool (TAcctBasicItem::*ASet)(bool), int ACol, const QString &AOnCaption,
                                   const QString &AOffCaption)
{
    TAcctBasicItem *acct = SelectedAcct();
    if (!acct)
        return;
    const bool on = !(acct->*AGet)();
    (acct->*ASet)(on);
    AAction->setText(on ? AOnCaption : AOffCaption);
    // The row stays until the next reload.
    GridMaster->SetCells(ACol, SelectedRow(), Tick(on));
}

void TAcctGridListPage::athideExecute()
{
    ToggleFlag(athide, &TAcctBasicItem::Hide, &TAcctBasicItem::SetHide, gcHide, QStringLiteral("取消隐藏"),
               QStringLiteral("隐藏"));
}

void TAcctGridListPage::atAsAssetExecute()
{
    ToggleFlag(atAsAsset, &TAcctBasicItem::AsAssetDebt, &TAcctBasicItem::SetAsAssetDebt, gcAsAsset,
               QStringLiteral("不进行统计"), QStringLiteral("统计"));
}

// Collects the plans that can be resumed and that name this account, asks once for all of them,
// and then moves and resumes them in a single VtInTrans call. Without such a plan no question
// appears.
void TAcctGridListPage::OfferToResumePlans(const TAcctBasicItem &acct)
{
    TGlobalObject &global = VtRequireGlobal();
    TScheduleBase *plans = global.PlanList();
    if (!plans)
        return;
    QList<TScheduleItemBase *> stopped;
    QStringList names;
    for (int i = 0; i < plans->Count(); ++i)
        if (TScheduleItemBase *plan = plans->PlanItem(i); plan && plan->CanResumed() && plan->NamesAccount(acct.ID())) {
            stopped << plan;
            names << QStringLiteral("计划“") + plan->Name() + QStringLiteral("”");
        }
    if (stopped.isEmpty()
        || ShowMessageDlg(QStringLiteral("账户“") + acct.Name() + QStringLiteral("”已取消注销。以下计划已暂停，是否恢复执行？\n")
                              + names.join(QLatin1Char('\n')),
                          mtConfirmation, TMsgDlgButtons(mbYes | mbNo))
               != mrYes)
        return;
    // The occurrences that fell while the account was closed are not made
    // up: each plan goes on from its first occurrence from today.
    const TDateTime today = TDateTime::Today();
    VtInTrans(global, kUnit, QStringLiteral("TAcctGridListPage.OfferToResumePlans"), [&] {
        for (TScheduleItemBase *plan : std::as_const(stopped)) {
            TDateTime next = plan->NextDate();
            // If NextDate is 5 March, today is 20 May and GetNextDate yields 5 April, 5 May and 5
            // June, the loop stops at 5 June, the first date not before today. It also stops once
            // EndDate is reached.
            while (next < today && next < plan->EndDate()) {
                const TDateTime after = plan->GetNextDate(next);
                // A date that does not advance would keep the loop running forever, so it ends the
                // search.
                if (after <= next)
                    break;
                next = after;
            }
            // The date is written only when it moved; a plan already due today or later keeps its
            // own.
            if (next != plan->NextDate()) {
                plan->SetNextDate(next);
                plan->UpdateDate();
            }
            // Asked again because the plan's date may have changed since it was collected; a plan
            // that no longer qualifies keeps the new date but is not resumed.
            if (plan->CanResumed())
                plan->Resume();
        }
    });
}

// One handler for closing and reopening. The old state is read before the change and decides the
// question, the new flag and which cells are redrawn.
void TAcctGridListPage::atWriteoffExecute()
{
    TAcctBasicItem *acct = SelectedAcct();
    if (!acct)
        return;
    const int row = SelectedRow();
    const bool writtenOff = acct->WriteOff();
    const QString question = writtenOff ? QStringLiteral("确实要取消注销吗？")
                                        : QStringLiteral("注销后账户余额将清零，但历史明细将保留。确实要注销吗？");
    if (ShowMessageDlg(question, mtConfirmation, TMsgDlgButtons(mbYes | mbNo)) != mrYes)
        return;
    VtInTrans(VtRequireGlobal(), kUnit, QStringLiteral("TAcctGridListPage.atWriteoffExecute"),
              [&] { acct->SetWriteOff(!writtenOff); });
    // Runs after the reopening has finished in its own VtInTrans call, so answering No to the
    // plans leaves the account reopened.
    if (writtenOff)
        OfferToResumePlans(*acct);
    // The row stays in the grid either way.
    if (writtenOff) {
        atWriteoff->setText(QStringLiteral("注销"));
        GridMaster->SetCells(gcWriteOff, row, QString());
        // Reopening reads balance and last entry date back from the account, whereas closing
        // simply blanks both cells.
        ShowBalanceCells(row, acct);
        GridMaster->SetCells(gcLastEnter, row, acct->GetLastEnterDate());
    } else {
        atWriteoff->setText(QStringLiteral("取消注销"));
        GridMaster->SetCells(gcWriteOff, row, Tick(true));
        GridMaster->SetCells(gcBalance, row, QString());
        GridMaster->SetCells(gcLastEnter, row, QString());
    }
}

void TAcctGridListPage::sptbxtmRecalcClick()
{
    TAcctBasicItem *acct = SelectedAcct();
    if (!acct)
        return;
    VtInTrans(VtRequireGlobal(), kUnit, QStringLiteral("TAcctGridListPage.sptbxtmRecalcClick"),
              [&] { acct->ReCalcBalance(); });
    ShowBalanceCells(SelectedRow(), acct);
}

void TAcctGridListPage::BelongGroupItemClick(QAction *ASender)
{
    TAcctBasicItem *acct = SelectedAcct();
    if (!acct)
        return;
    // The tag set by pmugridmasterPopup: a group ID, or -1 to take the account out of its group.
    const int groupId = ASender->data().toInt();
    VtInTrans(VtRequireGlobal(), kUnit, QStringLiteral("TAcctGridListPage.BelongGroupItemClick"),
              [&] { acct->SetGroupID(groupId); });
    // Only group mode lists accounts by their group; the grid of all accounts has no group column,
    // so it needs no reload.
    if (IsGroupMode)
        LoadGroupGrid();
}
