/*
 * Collects the holdings of a multi-currency account in a small table and turns them into opening
 * postings. The constructor adds the table page in front of the finish page, and VtWizardNext
 * checks each step as it is left and builds the summary once the table reads cleanly. ReadHoldings
 * is the one place where typed rows become currency and account IDs; the check on the table page
 * and PostHoldings both go through it, so what was checked and what is posted follow the same
 * rules. VtWizardFinish creates the account first, because the postings need its ID.
 */
#include "AcctWizForeignFrm.h"

#include "VtAccount.h"
#include "VtCalcEdit.h"
#include "VtDateEdit.h"
#include "VtGlobal.h"
#include "VtGrid.h"
#include "VtGridEditLink.h"
#include "VtInstitutionCombo.h"
#include "VtOjectCombo.h"
#include "VtTBXTabs.h"
#include "VtTranObjectCurrency.h"
#include "VtTransactTransfer.h"
#include "VtUtils.h"
#include "VtSummary.h"
#include "VtWizard.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

// The base constructor has already built the pages and fields touched here, so this adds the
// holdings page, its cell editors and the balance date to an existing wizard.
TAcctWizForeignForm::TAcctWizForeignForm(QWidget *owner) : TAcctWizBaseForm(owner)
{
    setObjectName(QStringLiteral("AcctWizForeignForm"));
    SetCaption(QStringLiteral("外汇交易"));
    lblcurrency->setText(QStringLiteral("折算币种：*"));

    tsthold = new QWidget(pclwizard);
    tsthold->setObjectName(QStringLiteral("tsthold"));
    pclwizard->insertTab(pclwizard->indexOf(tstfinish), tsthold, QStringLiteral("外汇持仓"));
    auto *layout = new QVBoxLayout(tsthold);
    GridHold = new VtGrid(tsthold);
    GridHold->setObjectName(QStringLiteral("GridHold"));
    GridHold->SetColCount(hcColCount);
    // With kHoldRows at 10 this gives 11 rows. Row 0 holds the headers, so the entry rows run from
    // 1 to 10, the same numbers the error messages show.
    GridHold->SetRowCount(kHoldRows + 1); // the header row and the entry rows
    // The captions must stay in the order of HoldCol, since the cells are read by those column
    // numbers.
    GridHold->SetHeaders({QStringLiteral("币种"), QStringLiteral("余额"), QStringLiteral("资金来源"),
                          QStringLiteral("资金金额")});
    GridHold->SetSortOnHeaderClick(false);
    GridHold->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    GridHold->setTabKeyNavigation(false);
    layout->addWidget(GridHold, 1);

    // The editors carry names, not IDs: the finish looks them up.
    CurrLink = new TVtGridEditLink(GridHold, hcCurr, [](QWidget *p) {
        auto *picker = new TVtCurrencyCombo(p);
        picker->setObjectName(QStringLiteral("vclholdcurr"));
        return picker;
    });
    AcctLink = new TVtGridEditLink(GridHold, hcSource, [](QWidget *p) {
        auto *picker = new TVtAcctCombo(p);
        picker->setObjectName(QStringLiteral("vclholdacct"));
        // Offers capital accounts alone as the source of the money.
        picker->OnFilterAccount = [](TAcctBasicItem *acct, bool &allow) { allow = acct->IsCapitalAccount(); };
        return picker;
    });
    // One factory serves both money columns, so the amount held and the amount paid are typed in
    // the same kind of editor.
    const auto calc = [](QWidget *p) {
        auto *edit = new TVtCalcEdit(p);
        edit->setObjectName(QStringLiteral("vclholdcalc"));
        return edit;
    };
    AmountLink = new TVtGridEditLink(GridHold, hcAmount, calc);
    PaidLink = new TVtGridEditLink(GridHold, hcPaid, calc);
    // A typed amount is shown as money (right-aligned, thousands grouped);
    // a text that is no amount stays as typed.
    const auto showMoney = [this](int ACol, int ARow) {
        // A blank cell stays blank instead of being rewritten as a zero amount.
        if (GridHold->Cells(ACol, ARow).trimmed().isEmpty())
            return;
        if (const std::optional<Money> value = GridHold->CellAmount(ACol, ARow))
            GridHold->SetMoneyCell(ACol, ARow, *value);
    };
    AmountLink->OnLeave = showMoney;
    PaidLink->OnLeave = showMoney;
    for (int col : {int(hcAmount), int(hcPaid)})
        GridHold->SetColumnAlignment(col, Qt::AlignRight | Qt::AlignVCenter);

    auto *note = new QLabel(QStringLiteral("在资产整理的初始阶段，您不需要输入资金来源。如果此账户是在使用本软件以后开立的，"
                                           "请选择资金来源账户及资金金额。"),
                            tsthold);
    note->setWordWrap(true);
    layout->addWidget(note);
    auto *form = new QFormLayout;
    vclopendate = new TVtDateEdit(tsthold);
    vclopendate->setObjectName(QStringLiteral("vclopendate"));
    // One date serves the whole table: PostHoldings cuts off the time of day and gives it to each
    // posting.
    vclopendate->SetDate(TDateTime::Now());
    form->addRow(QStringLiteral("余额日期："), vclopendate);
    layout->addLayout(form);
}

void TAcctWizForeignForm::AddTypes()
{
    TAcctWizBaseForm::AddTypes();
    // Set after the base call, so this type number is the one that stands.
    FFormAcctType = 13;
}

void TAcctWizForeignForm::AddPages()
{
    TAcctWizBaseForm::AddPages();
    // Drops the steps the base has listed, so that the list below is complete and in this order.
    VtWizard->ClearPages();
    VtWizard->AddPages(QStringLiteral("tstaccttype"), QStringLiteral("账户类型"));
    VtWizard->AddPages(QStringLiteral("tstbaseinfo"), QStringLiteral("基本信息"));
    VtWizard->AddPages(QStringLiteral("tstbank"), QStringLiteral("银行信息"));
    VtWizard->AddPages(QStringLiteral("tsthold"), QStringLiteral("外汇持仓"));
    VtWizard->AddPages(QStringLiteral("tstfinish"), QStringLiteral("检查确认"));
}

void TAcctWizForeignForm::VtWizardNext(int Index, const QString &Title, bool &CanContinue)
{
    // The base checks first; once it has refused, the checks here are skipped so that a second
    // message does not follow.
    TAcctWizBaseForm::VtWizardNext(Index, Title, CanContinue);
    if (!CanContinue)
        return;
    if (Title == QLatin1String("tstbaseinfo")) {
        if (edtname->text().trimmed().isEmpty()) {
            HintError(edtname, QStringLiteral("请输入账户名称！"));
            CanContinue = false;
        } else if (bcbcurrency->IntValue() < VtRequireGlobal().Code().SC_CurrencyLow()) {
            // IDs below SC_CurrencyLow count as no currency chosen.
            HintError(bcbcurrency, QStringLiteral("请选择折算币种！"));
            CanContinue = false;
        }
    } else if (Title == QLatin1String("tsthold")) {
        // A holding typed with a name the book does not know would vanish
        // without a word: say which row it is.
        QList<THolding> holdings;
        // The rows read here serve the check alone and are thrown away. PostHoldings reads the
        // table again at the finish.
        QString error;
        if (!ReadHoldings(holdings, error)) {
            HintError(GridHold, error);
            CanContinue = false;
            return;
        }
        // The holdings page is the last one before the finish page, so the summary is built here,
        // from fields that have been passed already.
        TVtSummary summary;
        AddBaseSummary(summary);
        AddBankSummary(summary);
        AddGroupSummary(summary);
        ShowSummary(summary);
    }
}

// Reads the entry rows from top to bottom and stops at the first bad one with a message in AError.
// Good rows before it have been appended by then, so the list is usable only when the result is
// true. An empty table is valid and gives an empty list.
bool TAcctWizForeignForm::ReadHoldings(QList<THolding> &AHoldings, QString &AError) const
{
    TGlobalObject &global = VtRequireGlobal();
    TAccount *accounts = AcctList(global);
    for (int r = 1; r < GridHold->RowCount(); ++r) {
        const QString currName = GridHold->Cells(hcCurr, r).trimmed();
        const std::optional<Money> amount = GridHold->CellAmount(hcAmount, r, &AError);
        const std::optional<Money> paid = GridHold->CellAmount(hcPaid, r, &AError);
        if (!amount || !paid)
            return false;
        // A holding of currency and the money paid for it are never below 0.
        if (*amount < Money() || *paid < Money()) {
            // This comes before the test for empty rows, so a negative figure is refused even in a
            // row without a currency.
            AError = QStringLiteral("第%1行：金额不能为负数！").arg(r);
            return false;
        }
        // Rows without a currency or an amount hold nothing.
        if (currName.isEmpty() || amount->IsZero())
            continue;
        const int curr = global.CurrencyList()->GetIDByName(currName);
        if (curr < global.Code().SC_CurrencyLow()) {
            AError = QStringLiteral("第%1行：没有名为“%2”的币种").arg(r).arg(currName);
            return false;
        }
        const QString sourceName = GridHold->Cells(hcSource, r).trimmed();
        // 0 stands for no source account and makes PostHoldings book an adjustment instead of a
        // transfer.
        int source = 0;
        if (!sourceName.isEmpty()) {
            source = accounts->GetIDByName(sourceName);
            if (source < global.Code().SC_AccountLow()) {
                AError = QStringLiteral("第%1行：没有名为“%2”的账户").arg(r).arg(sourceName);
                return false;
            }
        }
        // The row number travels along so that a refused posting can still name its row. Skipped
        // rows leave gaps: entries in rows 1 and 4 give Row 1 and Row 4, not 1 and 2.
        AHoldings << THolding{r, curr, *amount, source, *paid};
    }
    return true;
}

// Books one transaction per holding and stops at the first refusal, with the row and the broken
// rule in the message. Holding 1000 of a foreign currency paid with 7200 from another account
// becomes a transfer with 1000 on side A and 7200 on side B; without a source account it is an
// adjustment of 1000.
bool TAcctWizForeignForm::PostHoldings(TAcctBasicItem *AAccount, QString &refusal)
{
    QList<THolding> holdings;
    if (!ReadHoldings(holdings, refusal))
        return false;
    TGlobalObject &global = VtRequireGlobal();
    const TDateTime date = vclopendate->Date().DateOnly();
    for (const THolding &h : holdings) {
        std::unique_ptr<TTransact> tran;
        if (h.SourceID > 0) {
            auto transfer = std::make_unique<TTransferTransact>(&global);
            transfer->SetAcctIDB(h.SourceID);
            // Side B is kept in the paying account's own currency, while side A below takes the
            // currency of the holding.
            transfer->SetCurrIDB(AcctList(global)->GetAcctCurrID(h.SourceID));
            transfer->SetCreditB(h.Paid);
            tran = std::move(transfer);
        } else {
            tran = std::make_unique<TAdjustTransact>(&global);
        }
        // Side A is the same for both transaction types: the new account receives the amount held
        // in that row's currency.
        tran->SetAcctIDA(AAccount->ID());
        tran->SetCurrIDA(h.CurrID);
        tran->SetDebitA(h.Amount);
        tran->SetTranDate(date);
        if (!tran->Add()) {
            refusal = QStringLiteral("第%1行：").arg(h.Row) + tran->RulesErrorMsg();
            return false;
        }
    }
    return true;
}

void TAcctWizForeignForm::VtWizardFinish()
{
    TAccount *accounts = AcctList(VtRequireGlobal());
    auto *account = accounts->Add<TAcctForeignItem>();
    SetBaseFields(account);
    SetBankFields(account);
    account->SetGroupIDField(bcbacctgroup->IntValue());
    // The holdings are posted through the callback, which lets a refused posting report its reason
    // back to the protocol.
    AddItemProtocol(accounts, account, [this, account](QString &refusal) { return PostHoldings(account, refusal); });
}
