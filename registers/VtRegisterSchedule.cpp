/*
 * Builds the schedule tab of an account page and fills its grid with the account's plan: the
 * occurrences already entered, read from the book's records, then the dates still due, worked out
 * from the plan. The choice between all rows and due rows only is kept in FOption, and each change
 * of it fills the grid again from the start. A double-click leads either to the entered
 * transaction or to entering the plan's next occurrence, told apart by the hidden transaction ID
 * column. When either reports a change, the list is read again.
 */
#include "VtRegisterSchedule.h"

#include "VtCommandGate.h"

#include "BaseEnterUnit.h"
#include "VtAccount.h"
#include "VtGlobal.h"
#include "VtGrid.h"
#include "VtPlanEntry.h"
#include "VtPlanningBase.h"
#include "VtRegisterData.h"
#include "VtRegisterServices.h"
#include "VtTBXControls.h"
#include "VtTransact.h"
#include "VtUiServices.h"

#include <QBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>

namespace {

// What a plan record or an entered record of a premium plan amounts to:
// side A, or side B when side A has nothing.
Money PremiumAmount(Money ADebitA, Money ACreditA, Money ADebitB, Money ACreditB)
{
    // Debit and credit are added because the amount may stand on either one: 0 and 300 give 300.
    // With side A at 0 and 0 and side B at 0 and 500, the result is 500.
    const Money a = ADebitA + ACreditA;
    return a.IsZero() ? ADebitB + ACreditB : a;
}

} // namespace

TVtSchedulePanel::TVtSchedulePanel(TBaseEnterPage *APage, bool APremiums)
    : QObject(APage), FPage(APage), FPremiums(APremiums)
{
    // The sheet must already have a box layout: the static_cast below does not check it, and the
    // head row and the grid are added to that layout.
    QWidget *sheet = APage->tstschedule;
    auto *layout = static_cast<QBoxLayout *>(sheet->layout());
    auto *head = new QHBoxLayout();
    lblprogress = new QLabel(QStringLiteral("计划进度表"), sheet);
    lblprogress->setObjectName(QStringLiteral("lblprogress"));
    lblplanoption = new TVtTBXLinkLabel(QStringLiteral("查看所有的记录"), sheet);
    lblplanoption->setObjectName(QStringLiteral("lblplanoption"));
    lblplanoption->setFocusPolicy(Qt::StrongFocus);
    pmnplanoption = new QMenu(sheet);
    pmnplanoption->setObjectName(QStringLiteral("pmnplanoption"));
    const QString captions[] = {QStringLiteral("查看所有的记录"), QStringLiteral("查看未交易的记录")};
    // The tag is the value SetOption stores in FOption: 0 lists entered and due rows, 1 only the
    // due ones. The order of the captions must match it.
    for (int tag = 0; tag < 2; ++tag) {
        QAction *item = pmnplanoption->addAction(captions[tag]);
        item->setData(tag);
        connect(item, &QAction::triggered, this, [this, tag] { SetOption(tag); });
    }
    lblplanoption->SetDropDownMenu(pmnplanoption);
    head->addWidget(lblprogress);
    head->addStretch(1);
    head->addWidget(lblplanoption);
    layout->addLayout(head);
    GridPlan = new VtGrid(sheet);
    GridPlan->setObjectName(QStringLiteral("GridPlan"));
    GridPlan->setFrameShape(QFrame::NoFrame);
    GridPlan->SetColCount(colCount);
    GridPlan->SetHeaders({QStringLiteral("账号"), QStringLiteral("流水号"), QStringLiteral("备注"), QStringLiteral("日期"),
                          QStringLiteral("金额"), QStringLiteral("已记账")});
    // Width 0 keeps the transaction ID out of sight, yet the cell still holds it for RowChosen.
    GridPlan->SetColWidths(colTranID, 0);
    GridPlan->SetColWidths(colComment, 220);
    GridPlan->SetMoneyColumn(colAmount);
    GridPlan->SetEmptyText(QStringLiteral("这个账户还没有定期计划，可在“计划”菜单的“固定收支”里新建"));
    layout->addWidget(GridPlan, 1);
    connect(GridPlan, &VtGrid::DblClickCell, this, [this](int ARow, int) { RowChosen(ARow); });
}

// Returns the first plan in the book's list that belongs to the account, so a second plan of the
// same account is not shown. Null when there is no book, no plan list or no match.
TScheduleItemBase *TVtSchedulePanel::PlanOf(int AAcctID)
{
    TGlobalObject *global = VtGlobalObject();
    TScheduleBase *plans = global ? global->PlanList() : nullptr;
    if (!plans)
        return nullptr;
    for (int i = 0; i < plans->Count(); ++i)
        if (TScheduleItemBase *plan = plans->PlanItem(i); plan && plan->AcctID() == AAcctID)
            return plan;
    return nullptr;
}

void TVtSchedulePanel::SetOption(int AOption)
{
    FOption = AOption;
    lblplanoption->setText(AOption == 0 ? QStringLiteral("查看所有的记录") : QStringLiteral("查看未交易的记录"));
    ShowSchedule();
}

void TVtSchedulePanel::ShowSchedule()
{
    // Without a plan the grid stays without rows, so it shows its note.
    GridPlan->ClearRows();
    // Row 0 is the header, so a count of 1 means no data rows.
    GridPlan->SetRowCount(1);
    // Set before the early return below, so it stays only when no usable plan is found; otherwise
    // the last line replaces it.
    if (FPremiums)
        lblprogress->setText(QStringLiteral("该账户未建立计划"));
    TAcctBasicItem *acct = FPage->AcctObject();
    TScheduleItemBase *plan = acct ? PlanOf(acct->ID()) : nullptr;
    TTransact *record = plan ? plan->PlanRecord() : nullptr;
    if (!record || record->TranType() == ttNone)
        return;
    const QString acctText = QString::number(acct->ID());
    int row = 0;
    int entered = 0;
    if (FOption == 0) {
        TGlobalObject &global = acct->Global();
        auto q = global.OpenSql(
            QStringLiteral("SELECT a.TranID,a.TranDate,a.DebitA,a.CreditA,a.DebitB,a.CreditB,b.Comment FROM"
                           " TranRecord a,TranDetail b WHERE a.PLANID=:PlanID AND a.DetailID=b.DetailID"),
            QVariantList{plan->ID()});
        for (q->First(); !q->Eof(); q->Next()) {
            // The count includes the header: the first record raises row to 1 and the count to 2.
            GridPlan->SetRowCount(++row + 1);
            GridPlan->SetCells(colAcct, row, acctText);
            GridPlan->SetCells(colTranID, row, NullToStr(q->Value(QStringLiteral("TranID"))));
            GridPlan->SetCells(colComment, row, NullToStr(q->Value(QStringLiteral("Comment"))));
            GridPlan->SetCells(colDate, row, VarToDateStr(q->Value(QStringLiteral("TranDate"))));
            const Money debitA = NullToCurr(q->Value(QStringLiteral("DebitA")));
            const Money amount =
                FPremiums ? PremiumAmount(debitA, NullToCurr(q->Value(QStringLiteral("CreditA"))),
                                          NullToCurr(q->Value(QStringLiteral("DebitB"))),
                                          NullToCurr(q->Value(QStringLiteral("CreditB"))))
                          : debitA;
            GridPlan->SetMoneyCell(colAmount, row, amount);
            GridPlan->SetCells(colEntered, row, QStringLiteral("√"));
        }
        global.CloseSql(q);
        // Taken before the due rows go on counting with the same variable; it stays 0 when only
        // due rows are listed.
        entered = row;
    }
    const Money dueAmount = FPremiums ? PremiumAmount(record->DebitA(), record->CreditA(), record->DebitB(),
                                                      record->CreditB())
                                      : record->DebitA();
    const QList<TDateTime> dates =
        VtScheduleDueDates(plan->NextDate(), plan->EndDate(), plan->FreqUnit() == pruOnce,
                           [plan](const TDateTime &d) { return plan->GetNextDate(d); });
    // These rows leave the transaction ID empty, which is how RowChosen knows them as due. Their
    // number continues after the entered rows: with 3 entered, the first due row ends in （4）, but
    // in （1） when only due rows are listed.
    for (const TDateTime &date : dates) {
        GridPlan->SetRowCount(++row + 1);
        GridPlan->SetCells(colAcct, row, acctText);
        GridPlan->SetCells(colComment, row,
                           plan->Name() + QStringLiteral("（") + QString::number(row) + QStringLiteral("）"));
        GridPlan->SetCells(colDate, row, date.ToDateText());
        GridPlan->SetMoneyCell(colAmount, row, dueAmount);
    }
    GridPlan->SetRowCount(row + 1);
    lblprogress->setText(VtScheduleProgressText(entered, int(dates.size()), FOption == 1));
}

void TVtSchedulePanel::RowChosen(int ARow)
{
    if (ARow <= 0 || ARow >= GridPlan->RowCount() || GridPlan->Cells(colAcct, ARow).isEmpty())
        return;
    TAcctBasicItem *acct = FPage->AcctObject();
    if (!acct)
        return;
    TGlobalObject &global = acct->Global();
    // Empty text converts to 0, so a due row falls through to the plan below.
    const int tranId = GridPlan->Cells(colTranID, ARow).toInt();
    if (tranId > 0) {
        // An entered occurrence: its transaction, for editing.
        const int type = NullToInt(global.SqlOneValue(
            QStringLiteral("SELECT TranType FROM TranRecord WHERE TranID=:TranID"), QVariantList{tranId}));
        std::unique_ptr<TTransact> tran = CreateTransact(TTranType(type));
        tran->LoadByID(tranId);
        // The transaction may have changed its date or amount, so the grid is filled again once
        // the dialog reports success.
        if (VtShowTransactDlg(tstNone, asUpdate, *tran, GridPlan, tran->AcctIDA(), 0))
            ShowSchedule();
        return;
    }
    // A due row: the plan enters its next occurrence, whichever row it was.
    TScheduleItemBase *plan = PlanOf(acct->ID());
    if (!plan || !plan->PlanRecord())
        return;
    VtEnterPlanOccurrence(*plan, FPage->GridMaster, TPlanFinishRule::PassesEnd, [this] { ShowSchedule(); },
                          GridPlan->Cells(colComment, ARow));
}
