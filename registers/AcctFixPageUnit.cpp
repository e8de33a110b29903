/*
 * Shows one fixed deposit slip, its register and the list of all slips, and lets the user edit,
 * add and delete slips. InitializeVar sets FAcctObject to the slip named by the business tag or to
 * null, and Slip() gives the typed view the other methods check first. LoadToGrid writes the
 * register rows and then calls UpdateBalance, which works from the amounts in those cells, so the
 * order matters. Edits write straight to the slip, and many of them then reload the page through
 * ActivatePage. DeleteSlip moves the page to another slip by changing the tag before it activates
 * the page again.
 */
#include "AcctFixPageUnit.h"

#include "VtInstitutionCombo.h"

#include "VtAccount.h"
#include "VtDialogs.h"
#include "VtEntryServices.h"
#include "VtGlobal.h"
#include "VtGrid.h"
#include "VtRegisterData.h"
#include "VtRegisterSchedule.h"
#include "VtRegisterServices.h"
#include "VtRegisterWidgets.h"
#include "VtTranObjectCurrency.h"
#include "VtTransact.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

namespace {

// Leaves the cell blank for zero, so a line with just a deposit shows nothing under withdrawal and
// interest.
void SetAmountCell(VtGrid *AGrid, int ACol, int ARow, Money AValue)
{
    if (AValue.IsZero())
        AGrid->SetCells(ACol, ARow, QString());
    else
        AGrid->SetMoneyCell(ACol, ARow, AValue);
}

// Reads an amount back from the grid, the counterpart of SetAmountCell. Text that yields no amount
// counts as zero, which lets UpdateBalance add and subtract cells without asking whether they are
// filled.
Money CellMoney(const VtGrid *AGrid, int ACol, int ARow)
{
    return RoundToCents(VtAmountFromText(AGrid->Cells(ACol, ARow)).value_or(Money()));
}

// A typed date, or none for text that is no date.
std::optional<TDateTime> TypedDate(const QString &AText)
{
    return TDateTime::FromSqlText(AText.trimmed());
}

} // namespace

QString TAcctFixPage::FormatFixTerm(int AMonths)
{
    // The leading :: picks the free function. Without it the name would resolve to this method,
    // which would call itself without end.
    return ::FormatFixTerm(AMonths);
}

// Sets up the commands, the slip list's columns and the edits. No slip is needed yet: nothing here
// reads FAcctObject, and the closures that do so run later.
TAcctFixPage::TAcctFixPage(QWidget *parent) : TAcctEnterListPage(parent)
{
    setObjectName(QStringLiteral("AcctFixPage"));
    setProperty("vtHelpTopic", QStringLiteral("ATFIX"));
    // Names the list column that holds the account ID; ShowAcctList writes the ID there for each
    // slip.
    FAcctListIDCol = slipAcctID;
    pctdetail->setTabText(pctdetail->indexOf(tstacctlist), QStringLiteral("存单列表"));

    // Makes one transaction command: an action, a task link and a button that triggers the action.
    // The closure copies type, since it outlives this call.
    const auto entry = [this](const char *name, const QString &caption, TTranType type) {
        QAction *action = NewAction(name, caption);
        connect(action, &QAction::triggered, this, [this, type] { AddTranDlg(type); });
        AddTaskLink(TaskCommon, action);
        auto *b = new QPushButton(caption, pnlbutton);
        b->setObjectName(QStringLiteral("btn") + QString::fromLatin1(name));
        connect(b, &QPushButton::clicked, action, &QAction::trigger);
        // Inserting at index 0 puts each new button ahead of the earlier ones, so the calls below
        // run backwards: extend, withdraw, deposit are created, and deposit, withdraw, extend is
        // the order in the layout. The cast is unchecked and needs pnlbutton to have a box layout.
        static_cast<QBoxLayout *>(pnlbutton->layout())->insertWidget(0, b);
        return action;
    };
    atFixExtend = entry("atFixExtend", QStringLiteral("到期/续存"), ttFixExtend);
    atFixWithDraw = entry("atFixWithDraw", QStringLiteral("取款"), ttFixWithDraw);
    atFixDeposit = entry("atFixDeposit", QStringLiteral("存款"), ttFixDeposit);
    atinterestincome = NewAction("atinterestincome", QStringLiteral("利息收入"));
    AddTaskLink(TaskCommon, atinterestincome);
    connect(atinterestincome, &QAction::triggered, this, [this] {
        // Prepares an income transaction with this slip and the category already filled in, and
        // gives it to the dialog as its starting point. It stays owned here and is destroyed when
        // the handler ends, so AddTranDlg must not keep the pointer.
        std::unique_ptr<TTransact> interest = CreateTransact(ttIncome);
        interest->SetAcctIDA(BusinessTag());
        interest->SetCategoryID(VtRequireGlobal().Code().InexSysID(107));
        AddTranDlg(ttIncome, interest.get());
    });
    atAddAcct = NewAction("atAddAcct", QStringLiteral("新存单"));
    atDeleteAcct = NewAction("atDeleteAcct", QStringLiteral("删除存单"));
    btnAddToList->setText(atAddAcct->text());
    btnDelFromList->setText(atDeleteAcct->text());
    // The list's two buttons take both their captions and their clicks from the actions, so the
    // task commands and the buttons run the same code.
    connect(btnAddToList, &QPushButton::clicked, atAddAcct, &QAction::trigger);
    connect(btnDelFromList, &QPushButton::clicked, atDeleteAcct, &QAction::trigger);
    connect(atAddAcct, &QAction::triggered, this, &TAcctFixPage::NewSlip);
    connect(atDeleteAcct, &QAction::triggered, this, &TAcctFixPage::DeleteSlip);
    // 12 is the account type of a slip: NewSlip passes the same number to the wizard and
    // DeleteSlip compares AcctType() with it.
    GateListCommands(atAddAcct, 12, atDeleteAcct);
    atShowFixDetail = NewAction("atShowFixDetail", QStringLiteral("存单详情"));
    connect(atShowFixDetail, &QAction::triggered, this, [this] { ShowDetailTab(tstacctdetail, true); });
    atShowListPlan = NewAction("atShowListPlan", QStringLiteral("存取计划"));
    connect(atShowListPlan, &QAction::triggered, this, [this] { ShowDetailTab(tstschedule, true); });
    // Renames the link alone; the action keeps its own caption.
    AddTaskLink(TaskInfo, atShowFixDetail)->setText(QStringLiteral("存单情况"));
    AddTaskLink(TaskInfo, atShowListPlan);
    atShowListDetail->setText(QStringLiteral("存取明细"));
    atShowListMaster->setText(QStringLiteral("存单详情"));

    // The headers follow the slip column enum, one text for each of its 11 columns, so a new
    // column needs a new header in the same place.
    GridAcctList->SetColCount(slipCount);
    GridAcctList->SetHeaders({QString(), QStringLiteral("存单名称"), QStringLiteral("种类"), QStringLiteral("币种"),
                              QStringLiteral("存期"), QStringLiteral("起存日期"), QStringLiteral("到期日期"),
                              QStringLiteral("当前余额"), QStringLiteral("到期本息"), QStringLiteral("银行"),
                              QStringLiteral("账户编号")});
    // Zero width hides a column but keeps its cells: slipAcctID is there for the code that looks
    // up a row's account, not for the user.
    GridAcctList->SetColWidths(slipNo, 0);
    GridAcctList->SetColWidths(slipAcctID, 0);
    GridAcctList->SetMoneyColumn(slipBalance);
    GridAcctList->SetMoneyColumn(slipEndAmount);
    GridAcctList->SetEmptyText(QStringLiteral("还没有定期存单，点击“新存单”开始"));

    Schedule = new TVtSchedulePanel(this, false);
    BuildSlipFields();
}

TAcctFixPage::~TAcctFixPage() = default;

// Gives the current account as a slip, or null when there is none or it is of another class. The
// result is the page's own pointer seen through another type, so the caller doesn't own it.
TAcctFixItem *TAcctFixPage::Slip() const
{
    return dynamic_cast<TAcctFixItem *>(FAcctObject);
}

// Creates the edits of the detail panel and ties each to the slip: a reader for the stored value,
// a writer for the accepted one and, where other parts of the page depend on the value, a step to
// run afterwards. Called once, from the constructor; creating the fields a second time would
// double the rows.
void TAcctFixPage::BuildSlipFields()
{
    // Edits after which the page shows the slip again: the list shows them.
    const auto again = [this] { VtAfterEvent(this, [this] { ActivatePage(); }); };
    // These casts are not checked at run time. They rest on InitializeVar, which lets nothing but
    // a TAcctFixItem or null into FAcctObject.
    const auto slip = [](TAcctBasicItem &a) -> TAcctFixItem & { return static_cast<TAcctFixItem &>(a); };
    const auto cslip = [](const TAcctBasicItem &a) -> const TAcctFixItem & {
        return static_cast<const TAcctFixItem &>(a);
    };

    vclaccttype = new QLineEdit(pnlacctdetail);
    vclaccttype->setObjectName(QStringLiteral("vclaccttype"));
    vclaccttype->setReadOnly(true);
    // Tab passes over this read-only field, but a click still gives it the focus, so its text can
    // be selected and copied.
    vclaccttype->setFocusPolicy(Qt::ClickFocus);
    VtAddDetailRow(this, QStringLiteral("定期类型"), vclaccttype);
    vclacctfixamount = VtAddAmountEdit(
        this, "vclacctfixamount", QStringLiteral("存款金额"), QStringLiteral("确实要修改存款金额吗？"),
        [cslip](const TAcctBasicItem &a) { return cslip(a).FixAmount(); },
        [slip](TAcctBasicItem &a, Money v) { slip(a).SetFixAmount(v); });
    // The label was made along with the edit, so it is fetched back from the form layout.
    // ShowAcctDetail needs it because the wording depends on the kind of deposit. The edit must
    // sit directly in a widget with a form layout, or the casts give null.
    lblfixamount = qobject_cast<QLabel *>(
        qobject_cast<QFormLayout *>(vclacctfixamount->parentWidget()->layout())->labelForField(vclacctfixamount));
    vclacctfixmonth = VtAddTextEdit(
        this, "vclacctfixmonth", QStringLiteral("存期（月）"), QStringLiteral("确实要修改存期吗？"),
        [cslip](const TAcctBasicItem &a) { return QString::number(cslip(a).FixMonth()); },
        [slip](TAcctBasicItem &a, const QString &v) { slip(a).SetFixMonth(int(TextToFloat(v))); }, again);
    // Lets whole numbers from 0 to 1200 through, which is up to 100 years of 12 months. The int()
    // in the writer above therefore has no fraction to cut off.
    vclacctfixmonth->setValidator(new QIntValidator(0, 1200, vclacctfixmonth));
    // One builder for both dates: open true picks the opening date, false the maturity date, for
    // reading and writing alike. The outer lambda may capture by reference because it is used
    // within this method; the inner closures live on with the edit and so copy open and the cast
    // helpers.
    const auto dateEdit = [&](const char *name, const QString &label, const QString &question, bool open,
                              std::function<void()> after) {
        return VtAddTextEdit(
            this, name, label, question,
            [cslip, open](const TAcctBasicItem &a) {
                return HideEmptyDate((open ? cslip(a).FixOpenDate() : cslip(a).FixEndDate()).ToDateText());
            },
            [slip, open](TAcctBasicItem &a, const QString &v) {
                // Text that is no date writes nothing; the stored date comes back.
                if (const auto date = TypedDate(v))
                    open ? slip(a).SetFixOpenDate(*date) : slip(a).SetFixEndDate(*date);
            },
            after);
    };
    vclacctfixopendate = dateEdit("vclacctfixopendate", QStringLiteral("起存日期"),
                                  QStringLiteral("确实要修改起存日期吗？"), true, again);
    vclacctfixenddate = dateEdit("vclacctfixenddate", QStringLiteral("到期日期"),
                                 QStringLiteral("确实要修改到期日期吗？"), false,
                                 [this] { ShowAcctDetail(); });
    vclacctfixendamount = VtAddAmountEdit(
        this, "vclacctfixendamount", QStringLiteral("到期本息合计："), QStringLiteral("确实要修改到期本息合计吗？"),
        [cslip](const TAcctBasicItem &a) { return cslip(a).FixEndAmount(); },
        [slip](TAcctBasicItem &a, Money v) { slip(a).SetFixEndAmount(v); }, again);
    lblfixendamount = qobject_cast<QLabel *>(
        qobject_cast<QFormLayout *>(vclacctfixendamount->parentWidget()->layout())->labelForField(vclacctfixendamount));
    vclacctfixcontinue = new QCheckBox(QStringLiteral("到期自动续存"), pnlacctdetail);
    vclacctfixcontinue->setObjectName(QStringLiteral("vclacctfixcontinue"));
    VtAddDetailRow(this, QString(), vclacctfixcontinue);
    // A check box has no text to bind, so it gets its own reader and writer on bool, both going
    // through Slip().
    VtBindCheckEdit(
        this, vclacctfixcontinue, QStringLiteral("确实要修改自动续存吗？"), [this] { return Slip()->FixContinue(); },
        [this](bool v) { Slip()->SetFixContinue(v); });

    vclacctinstitution = VtNewInstitutionCombo(pnlacctdetail, "vclacctinstitution", QStringLiteral("银行机构"));
    VtAddDetailRow(this, QStringLiteral("金融机构"), vclacctinstitution);
    VtBindTextEdit(
        this, vclacctinstitution, QStringLiteral("确实要修改金融机构吗？"),
        [](const TAcctBasicItem &a) { return a.Institution(); },
        [](TAcctBasicItem &a, const QString &v) { a.SetInstitution(v); }, again);
    // Covers the fields that are plain text in the account and whose setters share one signature,
    // so each call can pass a member pointer. Dates, amounts and the term need a conversion and
    // have their own writers above.
    const auto text = [this](const char *name, const QString &label, const QString &question,
                             QString (*stored)(const TAcctBasicItem &), bool (TAcctBasicItem::*setter)(const QString &)) {
        return VtAddTextEdit(this, name, label, question, stored,
                             [setter](TAcctBasicItem &a, const QString &v) { (a.*setter)(v); });
    };
    vclacctacctno = text("vclacctacctno", QStringLiteral("存单号"), QStringLiteral("确实要修改存单号吗？"),
                         [](const TAcctBasicItem &a) { return a.AcctNo(); }, &TAcctBasicItem::SetAcctNo);
    vclacctcardno = text("vclacctcardno", QStringLiteral("银行卡号"), QStringLiteral("确实要修改银行账号吗？"),
                         [](const TAcctBasicItem &a) { return a.CardNo(); }, &TAcctBasicItem::SetCardNo);
    vclacctclientno = text("vclacctclientno", QStringLiteral("客户号"), QStringLiteral("确实要修改客户号吗？"),
                           [](const TAcctBasicItem &a) { return a.ClientNo(); }, &TAcctBasicItem::SetClientNo);
    // The rate is held as a Money and so uses the amount edit. No step follows a change, hence the
    // empty braces, and ShowAcctDetail shows it through VtFormatPercent, unlike the other amounts.
    vclacctannualrate = VtAddAmountEdit(
        this, "vclacctannualrate", QStringLiteral("年利率"), QStringLiteral("确实要修改年利率吗？"),
        [](const TAcctBasicItem &a) { return a.AnnualRate(); }, [](TAcctBasicItem &a, Money v) { a.SetAnnualRate(v); },
        {}, true);
    vclacctcontactway = text("vclacctcontactway", QStringLiteral("联系方式"), QStringLiteral("确实要修改联系方式吗？"),
                             [](const TAcctBasicItem &a) { return a.ContactWay(); }, &TAcctBasicItem::SetContactWay);
    vclacctfinancecomment =
        text("vclacctfinancecomment", QStringLiteral("更多备注"), QStringLiteral("确实要修改备注吗？"),
             [](const TAcctBasicItem &a) { return a.FinanceComment(); }, &TAcctBasicItem::SetFinanceComment);
}

// Looks up the account once the base has set its own state. An account of another class becomes
// null here, and the null checks in the other methods then leave the page without slip data.
void TAcctFixPage::InitializeVar()
{
    TAcctEnterListPage::InitializeVar();
    FAcctObject = dynamic_cast<TAcctFixItem *>(FindOwnAcct());
}

void TAcctFixPage::ActivatePage()
{
    TAcctEnterListPage::ActivatePage();
    // Comes after the base has activated the page, because scrolling earlier would act on the old
    // rows. The last row is the latest one: UpdateBalance gives it the stored balance.
    ScrollGridToBottom();
}

void TAcctFixPage::AddRecord()
{
    AddTranDlg(ttFixDeposit);
    TAcctEnterListPage::AddRecord();
}

// --- the register ----------------------------------------------------------------------------

void TAcctFixPage::LoadToGrid(const TDateTime &AFromDate, const TDateTime &AToDate)
{
    TAcctFixItem *slip = Slip();
    if (!slip)
        return;
    // Loads the lines of the period and writes one grid row for each. Without a slip the method
    // has already returned and the grid is left as it was.
    TVtQueryPtr q = slip->LoadFromDB(AFromDate, AToDate);
    VtPrepareRegister(GridMaster,
                      {QStringLiteral("流水号"), QStringLiteral("交易代码"), QString(), QStringLiteral("日期"),
                       QStringLiteral("收支活动"), QStringLiteral("存入"), QStringLiteral("取出"), QStringLiteral("利息"),
                       QStringLiteral("人员"), QStringLiteral("备注"), QStringLiteral("余额")},
                      {colIn, colOut, colInterest, colBalance});
    // Field names in the order of the column enum; the icon column has none. The array is sized by
    // colCount, so a column added to the enum without a name here would leave a null entry at the
    // end.
    const char *names[colCount] = {"tranid", "trantype", "", "trandate", "trantypename", "debita",
                                   "credita", "fee", "payee", "comment", "balance"};
    for (int c = 0; c < colCount; ++c)
        GridMaster->SetColumnName(c, QString::fromLatin1(names[c]));
    const int rows = q->RecordCount();
    // One row more than the records, for the header in row 0; 5 records give 6 rows, and the data
    // sits in rows 1 to 5. The loop doesn't grow the grid, so this count has to be in place first.
    GridMaster->SetRowCount(rows + 1);
    int r = 1;
    for (q->First(); !q->Eof(); q->Next(), ++r) {
        VtRegisterRowHead(this, r, *q);
        GridMaster->SetCells(colKind, r, NullToStr(q->Value(QStringLiteral("ShortName"))));
        // DebitA goes in the deposit column and CreditA in the withdrawal column. UpdateBalance
        // relies on this: it subtracts the first and adds the second on its way up.
        SetAmountCell(GridMaster, colIn, r, NullToCurr(q->Value(QStringLiteral("DebitA"))));
        SetAmountCell(GridMaster, colOut, r, NullToCurr(q->Value(QStringLiteral("CreditA"))));
        SetAmountCell(GridMaster, colInterest, r, NullToCurr(q->Value(QStringLiteral("fee"))));
        GridMaster->SetCells(colPayee, r, NullToStr(q->Value(QStringLiteral("Payee"))));
        GridMaster->SetCells(colComment, r, NullToStr(q->Value(QStringLiteral("Comment"))));
    }
    slip->Global().CloseSql(q);
    // Must come after the loop, since the running balance is worked out from the cells just
    // written.
    UpdateBalance(GridMaster, slip, rows);
}

// Fills the balance column from the bottom up, starting at the stored balance, so no opening
// balance is needed. With 1500 stored and rows of 1000 in, 700 in and 200 out, the last row shows
// 1500, the one above 1500 + 200 = 1700, and the first 1700 - 700 = 1000.
void TAcctFixPage::UpdateBalance(VtGrid *AGrid, TAcctBasicItem *AAcct, int ARecordCount)
{
    if (!AGrid || !AAcct)
        return;
    const int last = VtLastTranRow(AGrid, ARecordCount);
    // Deposits and withdrawals move the balance; interest (column 7) does not.
    const Money stored = AAcct->Balance();
    Money balance = stored;
    for (int r = last; r >= 1; --r) {
        // The cell is written before the row is undone, so each row shows the balance after its
        // own transaction.
        AGrid->SetMoneyCell(colBalance, r, balance);
        balance = balance + CellMoney(AGrid, colOut, r) - CellMoney(AGrid, colIn, r);
    }
    // The summary uses the stored balance, not the figure the loop ended on, so it is right even
    // when the period has no rows.
    TVtSummary().Amount(QStringLiteral("余额"), stored).ShowIn(lblbalance);
}

// --- the slip's data -------------------------------------------------------------------------

void TAcctFixPage::ShowAcctDetail()
{
    TAcctEnterListPage::ShowAcctDetail();
    TAcctFixItem *slip = Slip();
    if (!slip)
        return;
    // Default wording first. A kind that VtFixKindTexts doesn't know leaves these in place;
    // otherwise the labels of the slip shown before would remain.
    lblfixamount->setText(QStringLiteral("存款金额："));
    lblfixendamount->setText(QStringLiteral("到期本息合计："));
    TFixKindTexts texts;
    if (VtFixKindTexts(slip->FixType(), texts)) {
        vclaccttype->setText(texts.Kind);
        // The amount label comes without its colon and gets one here, while the maturity label is
        // shown as it comes.
        lblfixamount->setText(texts.AmountLabel + QStringLiteral("："));
        lblfixendamount->setText(texts.MaturityLabel);
    }
    vclacctfixamount->setText(VtFormatMoney(slip->FixAmount()));
    vclacctfixmonth->setText(QString::number(slip->FixMonth()));
    // HideEmptyDate wraps both dates here just as it does in the readers of the date edits, so
    // edit and reader give the same text for a date that isn't set.
    vclacctfixopendate->setText(HideEmptyDate(slip->FixOpenDate().ToDateText()));
    vclacctfixenddate->setText(HideEmptyDate(slip->FixEndDate().ToDateText()));
    vclacctfixendamount->setText(VtFormatMoney(slip->FixEndAmount()));
    vclacctfixcontinue->setChecked(slip->FixContinue());
    vclacctinstitution->setText(slip->Institution());
    vclacctcontactway->setText(slip->ContactWay());
    vclacctannualrate->setText(VtFormatPercent(slip->AnnualRate()));
    vclacctclientno->setText(slip->ClientNo());
    vclacctacctno->setText(slip->AcctNo());
    vclacctcardno->setText(slip->CardNo());
    vclacctfinancecomment->setText(slip->FinanceComment());
}

// Lists the slips of the whole book, not just the current one, and selects the row of the slip the
// page is showing.
void TAcctFixPage::ShowAcctList()
{
    if (!FAcctObject)
        return;
    // Filled by VtFixSlipRows through the reference and shown in the summary below.
    Money total;
    const QList<TFixSlipRow> rows = VtFixSlipRows(FAcctObject->Global(), BusinessTag(), total);
    GridAcctList->ClearRows();
    GridAcctList->SetRowCount(int(rows.size()) + 1);
    int r = 1;
    // 0 stands for not found, which can't be mistaken for a slip because row 0 is the header.
    int own = 0;
    for (const TFixSlipRow &slip : rows) {
        GridAcctList->SetCells(slipName, r, slip.Name);
        GridAcctList->SetCells(slipKind, r, slip.Kind);
        GridAcctList->SetCells(slipCurr, r, slip.CurrName);
        GridAcctList->SetCells(slipTerm, r, slip.Term);
        GridAcctList->SetCells(slipOpen, r, slip.OpenDate);
        GridAcctList->SetCells(slipEnd, r, slip.EndDate);
        GridAcctList->SetCells(slipBalance, r, slip.Balance);
        GridAcctList->SetCells(slipEndAmount, r, slip.EndAmount);
        GridAcctList->SetCells(slipBank, r, slip.Institution);
        GridAcctList->SetCells(slipAcctID, r, QString::number(slip.AcctID));
        if (slip.AcctID == BusinessTag())
            own = r;
        ++r;
    }
    // Selecting waits until all rows are filled; if the current slip isn't in the list, no row is
    // selected.
    if (own > 0)
        GridAcctList->SelectRow(own);
    TVtSummary()
        .Text(QStringLiteral("总计"), QString::number(rows.size()) + QStringLiteral("张"))
        .Amount(QStringLiteral("金额（人民币）"), total)
        .ShowIn(lbllistbalance);
}

void TAcctFixPage::ShowSchedule()
{
    TAcctEnterListPage::ShowSchedule();
    Schedule->ShowSchedule();
}

// --- new and deleted slips -------------------------------------------------------------------

void TAcctFixPage::NewSlip()
{
    QStringList added;
    ShowAddAccountWizard(added, 12);
    // An empty list means no account was added, so there is nothing to reload.
    if (added.isEmpty())
        return;
    if (QWidget *w = window()) {
        w->raise();
        w->activateWindow();
    }
    ActivatePage();
}

// Deletes the current slip after the dialog and then finds another one to show. If the dialog
// returns false, nothing changes.
void TAcctFixPage::DeleteSlip()
{
    if (!FAcctObject || !ShowAcctDeleteDlg(BusinessTag()))
        return;
    // The last open slip of the book, or the home page when none is left.
    TAccount *accts = AcctList(VtRequireGlobal());
    // Starts at 0 for none found. The loop doesn't stop at a match, so the last one wins: with
    // open slips 4 and 9 and a written-off 11, next ends as 9.
    int next = 0;
    for (int i = 0; i < accts->Count(); ++i) {
        TAcctBasicItem *item = accts->Items(i);
        if (item->AcctType() == 12 && !item->WriteOff())
            next = item->ID();
    }
    if (next == 0) {
        ShowPage(ptHomePage);
        return;
    }
    // The tag has to change first, because activating the page works from it; in the other order
    // the page would look for the deleted slip.
    SetBusinessTag(next);
    ActivatePage();
}
