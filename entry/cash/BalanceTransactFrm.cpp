/*
 * Turns the gap between the balance the user types and the ledger's balance into one booked
 * amount. The book balance is kept in the disabled edit vclamountface: the load methods write it
 * through SetBook, and the difference display, Verify and EvalFromVcl read it back, so it must be
 * loaded before they run. Picking another account or currency, or leaving the date edit with a new
 * date, reloads it. Leaving the amount edit redraws the difference and narrows the category picker
 * to the kind that fits its sign.
 */
#include "BalanceTransactFrm.h"

#include "VtAccount.h"
#include "VtSummary.h"
#include "VtCalcEdit.h"
#include "VtDateEdit.h"
#include "VtGlobal.h"
#include "VtOjectCombo.h"
#include "VtTranObjectCategory.h"
#include "VtTranObjectCurrency.h"
#include "VtTransact.h"
#include "VtTheme.h"

#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Category types of the category list.
constexpr int kIncomeType = 0;
constexpr int kExpenseType = 1;

} // namespace

TBalanceTransactForm::TBalanceTransactForm(QWidget *parent) : TTransactForm(parent)
{
    vclacctida->OnFilterAccount = [](TAcctBasicItem *item, bool &allow) { allow = item->IsCapitalAccount(); };
    if (auto *label = qobject_cast<QLabel *>(MainLayout->labelForField(vclamounta)))
        label->setText(VtFormLabel(QStringLiteral("实际余额")));

    vclcurr = new TVtCurrencyCombo(pnlmain);
    vclcurr->setObjectName(QStringLiteral("vclcurr"));
    // The currency row starts hidden under the account; RefreshBookBalance and InitUpdate show it
    // only for an account that holds several currencies.
    AddMainRow(QStringLiteral("币种"), vclcurr, MainRowOf(vclacctida) + 1);
    lblcurr = qobject_cast<QLabel *>(MainLayout->labelForField(vclcurr));
    lblcurr->setObjectName(QStringLiteral("lblcurr"));
    SetRowVisible(vclcurr, false);

    vclamountface = new TVtCalcEdit(pnlmain);
    vclamountface->setObjectName(QStringLiteral("vclamountface"));
    VtSetTextRole(vclamountface, QStringLiteral("money"));
    vclamountface->setEnabled(false);
    // Inserting at the amount's own row pushes the amount down, so the book balance stands
    // directly above the actual one.
    AddMainRow(QStringLiteral("账面余额"), vclamountface, MainRowOf(vclamounta));

    grpmargin = new QGroupBox(pnlmain);
    grpmargin->setObjectName(QStringLiteral("grpmargin"));
    grpmargin->setFocusPolicy(Qt::NoFocus);
    auto *box = new QVBoxLayout(grpmargin);
    auto *hint = new QLabel(QStringLiteral("请选择差异的金额列为何种收支，如不选择，系统将自动记为\u201C其它收支\u201D"),
                            grpmargin);
    hint->setObjectName(QStringLiteral("lblhint"));
    hint->setWordWrap(true);
    box->addWidget(hint);
    vclcategoryid = new TVtInexCategoryCombo(grpmargin);
    vclcategoryid->setObjectName(QStringLiteral("vclcategoryid"));
    box->addWidget(vclcategoryid);
    lblmargin = new QLabel(grpmargin);
    lblmargin->setObjectName(QStringLiteral("lblmargin"));
    box->addWidget(lblmargin);
    MainLayout->insertRow(MainRowOf(vclamounta) + 1, grpmargin);

    // A choice from the list and an account typed by hand arrive through different signals;
    // without the second, typing a name would leave the old account's balance standing.
    connect(vclacctida, &TVtListCombo::Select, this, [this](int) { RefreshBookBalance(); });
    connect(vclacctida, &QLineEdit::editingFinished, this, [this] { RefreshBookBalance(); });
    connect(vclcurr, &TVtListCombo::Select, this, [this](int) { RefreshBookBalance(); });
    connect(vclamounta, &QLineEdit::editingFinished, this, [this] { ShowReconcileDifference(); });
}

bool TBalanceTransactForm::PickedMultiCurr() const
{
    if (!IsAccountID(vclacctida->IntValue()))
        return false;
    // The lookup can find nothing, in which case the account counts as single-currency.
    TAcctBasicItem *account = AcctList(Global())->FindItemID(vclacctida->IntValue());
    return account && account->MultiCurr();
}

int TBalanceTransactForm::PickedCategoryType() const
{
    const int categoryId = vclcategoryid->IntValue();
    if (!IsCategoryID(categoryId))
        return -1;
    auto *category = static_cast<TInexCategoryItem *>(Global().InexCategoryList()->FindItemID(categoryId));
    return category ? category->CateGoryType() : -1;
}

Money TBalanceTransactForm::Book() const
{
    return Money::FromDouble(vclamountface->Value());
}

Money TBalanceTransactForm::Actual() const
{
    return AmountValue();
}

void TBalanceTransactForm::SetBook(Money AValue)
{
    vclamountface->SetValue(AValue.ToDouble());
}

// Sums debits minus credits, so 500 in and 120 out give 380. The upper bound is exclusive and lies
// at the next midnight: for 5 March, lines before 6 March 00:00 count. The values are matched to
// the placeholders by position and must keep the query's order.
void TBalanceTransactForm::LoadBookBalance(int AAcctID, int ACurrID, const TDateTime &ADate)
{
    // Lines dated on the day itself count, whatever their time of day.
    const QVariant sum = Global().SqlOneValue(
        QStringLiteral("SELECT SUM(DEBIT)-SUM(CREDIT) FROM TranBill WHERE AcctID=:AccTid ")
            + QStringLiteral(" AND TranDate<:TranDate AND CurrID=:CurrID"),
        QVariantList{AAcctID, ToVariant(ADate.DateOnly().AddDays(1)), ACurrID});
    // SUM over no lines yields NULL, not 0, so the result is converted before it is shown.
    SetBook(NullToCurr(sum));
}

// The row ID limit keeps the stored reconciliation's own line out of the sum. If it counted, the
// book balance would already contain the correction, and the actual balance derived from it in
// InitUpdate would be off by that amount.
void TBalanceTransactForm::LoadBookBalanceBefore(int AAcctID, int AID, int ACurrID, const TDateTime &ADate)
{
    const QVariant sum = Global().SqlOneValue(
        QStringLiteral("SELECT SUM(DEBIT)-SUM(CREDIT) FROM TranBill WHERE AcctID=:AccTid ")
            + QStringLiteral(" AND TranID<:ID AND CurrID=:CurrID AND TranDate<:TranDate"),
        QVariantList{AAcctID, AID, ACurrID, ToVariant(ADate.DateOnly().AddDays(1))});
    SetBook(NullToCurr(sum));
}

void TBalanceTransactForm::RefreshBookBalance()
{
    // Zero goes in first, so that leaving early, or a multi-currency account whose currency is not
    // picked yet, does not keep the previous account's balance.
    SetBook(Money());
    const int acctId = vclacctida->IntValue();
    if (!IsAccountID(acctId))
        return;
    TAcctBasicItem *account = AcctList(Global())->FindItemID(acctId);
    if (account->MultiCurr()) {
        SetRowVisible(vclcurr, true);
        if (IsCurrencyID(vclcurr->IntValue()))
            LoadBookBalance(acctId, vclcurr->IntValue(), vcltrandate->Date());
    } else {
        SetRowVisible(vclcurr, false);
        LoadBookBalance(acctId, account->CurrID(), vcltrandate->Date());
    }
}

// With book 1000 and actual 950 the label shows -50 and only expense categories are offered. Equal
// balances count as the income side.
void TBalanceTransactForm::ShowReconcileDifference()
{
    const Money book = Book();
    const Money actual = Actual();
    TVtSummary().Amount(QStringLiteral("差异金额"), actual - book).ShowIn(lblmargin);
    vclcategoryid->SetShowIncome(book <= actual);
    vclcategoryid->SetShowExpense(!(book <= actual));
    const int type = PickedCategoryType();
    // A category picked before the sign turned is dropped. No category gives type -1, which
    // matches neither test.
    if ((actual > book && type == kExpenseType) || (actual < book && type == kIncomeType))
        vclcategoryid->ClearValue();
}

void TBalanceTransactForm::InitVcl()
{
    TTransactForm::InitVcl();
    vclcurr->ClearValue();
}

void TBalanceTransactForm::InitAdd()
{
    TTransactForm::InitAdd();
    // Runs after the base, so an account already standing in the picker gets its balance without
    // the user touching it.
    if (IsAccountID(vclacctida->IntValue()))
        RefreshBookBalance();
}

// The record stores only the difference, so the actual balance is rebuilt from it. For a
// multi-currency account the book balance is shown as zero and the stored difference alone appears
// as the actual balance.
void TBalanceTransactForm::InitUpdate()
{
    TTransactForm::InitUpdate();
    TTransact &t = *FTempObject;
    TAcctBasicItem *account = IsAccountID(t.AcctIDA()) ? AcctList(Global())->FindItemID(t.AcctIDA()) : nullptr;
    const bool multi = account && account->MultiCurr();
    if (account && !multi)
        LoadBookBalanceBefore(account->ID(), t.ID(), account->CurrID(), t.TranDate());
    else
        SetBook(Money());
    const Money book = Book();
    // A book balance of 1000 with a stored credit of 50 shows 950 again; with a stored debit of 80
    // it shows 1080.
    SetAmountValue(!t.DebitA().IsZero() ? book + t.DebitA() : book - t.CreditA());
    SetRowVisible(vclcurr, multi);
    if (multi && IsCurrencyID(t.CurrIDA()))
        vclcurr->AssignObject(Global().CurrencyList(), t.CurrIDA());
    if (IsCategoryID(t.CategoryID()))
        vclcategoryid->AssignObject(Global().InexCategoryList(), t.CategoryID());
    // Date and account stay locked, because a change would reload through LoadBookBalance, which
    // has no row ID limit and would count this record's own line.
    vcltrandate->setEnabled(false);
    vclacctida->setEnabled(false);
    // Comes last because it needs the book balance, the amount and the category in place.
    ShowReconcileDifference();
}

void TBalanceTransactForm::Verify(bool &AResult)
{
    TTransactForm::Verify(AResult);
    if (!AResult)
        return;
    // Without a currency no book balance was loaded, so the difference would be measured against
    // zero.
    if (PickedMultiCurr() && !IsCurrencyID(vclcurr->IntValue())) {
        vclcurr->setFocus();
        vclcurr->DropDown();
        AResult = false;
        return;
    }
    const Money book = Book();
    const Money actual = Actual();
    // Equal balances leave nothing to book, so such a record is refused.
    if (actual == book) {
        HintError(vclacctida, QStringLiteral("该账户不需要对账！！"));
        AResult = false;
        return;
    }
    // The category is tested again on saving, since a reload of the book balance can turn the sign
    // after it was picked. An empty choice passes.
    const int type = PickedCategoryType();
    if (actual > book && type == kExpenseType) {
        HintError(vclcategoryid, QStringLiteral("您应该选择一个收入类型！"));
        AResult = false;
    } else if (actual < book && type == kIncomeType) {
        HintError(vclcategoryid, QStringLiteral("您应该选择一个支出类型！"));
        AResult = false;
    }
}

// The difference is stored as a positive figure on one side and the other side is zeroed: book
// 1000 and actual 1080 give debit 80, actual 950 gives credit 50. InitUpdate tells the direction
// by which of the two is set.
void TBalanceTransactForm::EvalFromVcl()
{
    TTransactForm::EvalFromVcl();
    TTransact &t = *FTempObject;
    const Money book = Book();
    const Money actual = Actual();
    if (actual >= book) {
        t.SetDebitA(actual - book);
        t.SetCreditA(Money());
    } else {
        t.SetDebitA(Money());
        t.SetCreditA(book - actual);
    }
    // For a single-currency account the currency is left as the base has set it.
    if (PickedMultiCurr())
        t.SetCurrIDA(vclcurr->IntValue());
    if (IsCategoryID(vclcategoryid->IntValue()))
        t.SetCategoryID(vclcategoryid->IntValue());
}

bool TBalanceTransactForm::eventFilter(QObject *watched, QEvent *event)
{
    // The date is compared on leaving the edit, so the ledger is queried once per finished change
    // and not at each step of typing.
    if (watched == vcltrandate) {
        if (event->type() == QEvent::FocusIn) {
            FOldDate = vcltrandate->Date();
        } else if (event->type() == QEvent::FocusOut) {
            if (vcltrandate->Date() != FOldDate)
                RefreshBookBalance();
        }
    }
    // Events are passed on in every case, so the base's own filtering still sees the date edit's
    // focus changes.
    return TTransactForm::eventFilter(watched, event);
}
