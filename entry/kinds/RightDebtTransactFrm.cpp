/*
 * Builds the entry dialogs for loan accounts on top of the cash, adjustment and income/expense
 * bases. In the money dialogs InitUpdate copies FTempObject into the edits, EvalFromVcl writes the
 * edits back into it, and Verify or ConfirmSave can stop a save; each of these hooks runs its base
 * first. Lending and repaying debit the loan, borrowing and collecting credit it. Collecting and
 * repaying add interest, kept as the record's fee, and tie principal, interest and the money
 * accounts' amounts together through text-change signals. The instalment dialogs fill those
 * figures from the loan's schedule and guard their own writes with FShowing, so that they are not
 * mistaken for typing.
 */
#include "RightDebtTransactFrm.h"

#include "VtAccount.h"
#include "VtCalcEdit.h"
#include "VtDateEdit.h"
#include "VtDialogs.h"
#include "VtGlobal.h"
#include "VtGrid.h"
#include "VtGridEditLink.h"
#include "VtListBox.h"
#include "VtListComboBox.h"
#include "VtOjectCombo.h"
#include "VtTheme.h"
#include "VtTransact.h"
#include "VtTransactRightDebt.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>

#include <algorithm>

namespace {

constexpr int kReceivable = 43;
constexpr int kLoan = 52;
constexpr int kRightDebt = 80;
// The amount column of gridmain, counted from 0. The loops that read or clear this column start at
// row 1.
constexpr int kColAmount = 2;

bool LoanType(int acctType)
{
    return acctType == kReceivable || acctType == kLoan || acctType == kRightDebt;
}

// Filters by class: whatever its account type, a TAcctRightDebtItem passes. A null item gives
// false, since the cast of a null pointer is null.
void LoanClass(TAcctBasicItem *item, bool &allow)
{
    allow = dynamic_cast<TAcctRightDebtItem *>(item) != nullptr;
}

// Filters by account type instead of class. It reads the item without a check, so it needs a
// non-null one.
void LoanTypes(TAcctBasicItem *item, bool &allow)
{
    allow = LoanType(item->AcctType());
}

} // namespace

// ---------------------------------------------------------------------------
// The loan side

TRightDebtCashTransactForm::TRightDebtCashTransactForm(QWidget *parent) : TMultiCashTransactForm(parent)
{
    // OnFilterAccount holds one filter at a time, so a derived constructor that assigns its own
    // replaces this one.
    vclacctida->OnFilterAccount = LoanClass;
    SetRowCaption(vclacctida, QStringLiteral("账户名称"));
    vcltraninfo = new TVtListComboBox(pnlmain);
    vcltraninfo->setObjectName(QStringLiteral("vcltraninfo"));
    // Names may be typed as well as picked. The dialogs therefore save the field's text, not a
    // list entry.
    vcltraninfo->SetDirectInput(true);
    AddMainRow(QStringLiteral("款项名称"), vcltraninfo, MainRowOf(vclacctida) + 1);
    // The lambda calls the virtual method when the signal arrives, so a derived dialog's override
    // fills the list in its own way.
    connect(vcltraninfo, &TVtListComboBox::BeforeDropDown, this, [this] { vcltraninfoDropDown(); });
}

void TRightDebtCashTransactForm::SetRowCaption(QWidget *AField, const QString &ACaption)
{
    // A field whose row has no QLabel is left alone: the cast then gives null.
    if (auto *label = qobject_cast<QLabel *>(MainLayout->labelForField(AField)))
        label->setText(VtFormLabel(ACaption));
}

void TRightDebtCashTransactForm::FilterLoanTypes()
{
    vclacctida->OnFilterAccount = LoanTypes;
}

void TRightDebtCashTransactForm::SetCashCaptions(const QString &ACash, const QString &AGridHead,
                                                 const QString &AMulti)
{
    // The bare caption is kept as well, because Verify puts it into its "请选择%1！" message.
    FCashName = ACash;
    lblacctidb->setText(VtFormLabel(ACash));
    lblgridhead->setText(AGridHead);
    // Without a third caption the check box keeps the text it already has, as in the lend dialog.
    if (!AMulti.isEmpty())
        cbxmultiacct->setText(AMulti);
}

void TRightDebtCashTransactForm::InitVcl()
{
    TMultiCashTransactForm::InitVcl();
    // An empty list is what tells vcltraninfoDropDown that the names are still to be fetched.
    // Clearing it here makes the next drop-down query again.
    vcltraninfo->ClearValue();
    vcltraninfo->ListBox()->ClearAll();
}

void TRightDebtCashTransactForm::vcltraninfoDropDown()
{
    if (!FFillNames || vcltraninfo->ListBox()->count() > 0)
        return;
    const int acctId = vclacctida->IntValue();
    // An id below SC_AccountLow counts as no account picked, so there is nothing to query for.
    if (acctId < Global().Code().SC_AccountLow())
        return;
    QStringList names;
    // Takes the names from the records that have this loan on side A, whatever their kind. The id
    // is bound as a parameter, not written into the text.
    Global().FillNameTOList(
        names, QStringLiteral("SELECT Distinct(WParam) FROM TranRecord WHERE AcctIDA=:AcctIDA ORDER BY TranDate DESC"),
        QVariantList{acctId});
    // Records without an item name come back as blanks and are skipped. as_const keeps the loop
    // from detaching the list.
    for (const QString &name : std::as_const(names))
        if (!name.trimmed().isEmpty())
            vcltraninfo->ListBox()->AddItems(name, QStringLiteral("0"), QString(), QString());
}

// ---------------------------------------------------------------------------
// Lend and borrow

TRightDebtLendTransactForm::TRightDebtLendTransactForm(QWidget *parent) : TRightDebtCashTransactForm(parent)
{
    SetCashCaptions(QStringLiteral("支付账户"), QStringLiteral("支付账户："));
}

void TRightDebtLendTransactForm::InitUpdate()
{
    TRightDebtCashTransactForm::InitUpdate();
    // Reads the side that EvalFromVcl writes: 500 lent is stored as DebitA 500 and shown as 500
    // again.
    SetAmountValue(FTempObject->DebitA());
    vcltraninfo->setText(FTempObject->WParam());
}

void TRightDebtLendTransactForm::EvalFromVcl()
{
    TRightDebtCashTransactForm::EvalFromVcl();
    FTempObject->SetDebitA(AmountValue());
    FTempObject->SetWParam(vcltraninfo->text().trimmed());
}

TRightDebtBorrowTransactForm::TRightDebtBorrowTransactForm(QWidget *parent) : TRightDebtCashTransactForm(parent)
{
    SetCashCaptions(QStringLiteral("收款账户"), QStringLiteral("收款账户："), QStringLiteral("收款到多个账户"));
}

void TRightDebtBorrowTransactForm::InitUpdate()
{
    TRightDebtCashTransactForm::InitUpdate();
    // A borrowed amount stands on the credit side, so it is read from there. The debit side would
    // not give back what was saved.
    SetAmountValue(FTempObject->CreditA());
    vcltraninfo->setText(FTempObject->WParam());
}

void TRightDebtBorrowTransactForm::EvalFromVcl()
{
    TRightDebtCashTransactForm::EvalFromVcl();
    FTempObject->SetCreditA(AmountValue());
    FTempObject->SetWParam(vcltraninfo->text().trimmed());
}

// ---------------------------------------------------------------------------
// Gather and pay

TRightDebtGatherTransactForm::TRightDebtGatherTransactForm(QWidget *parent) : TRightDebtCashTransactForm(parent)
{
    // Replaces the class filter set by the base constructor with the filter by account type.
    FilterLoanTypes();
    SetRowCaption(vclamounta, QStringLiteral("本金"));
    vclfee = new TVtCalcEdit(pnlmain);
    vclfee->setObjectName(QStringLiteral("vclfee"));
    VtSetTextRole(vclfee, QStringLiteral("money"));
    vclfee->SetDisplayFormat(QStringLiteral(",0.00"));
    // Each new row is placed below the one before it, so the interest row has to exist before the
    // sum row asks for its position.
    AddMainRow(QStringLiteral("利息"), vclfee, MainRowOf(vclamounta) + 1);
    lblbxsum = new QLabel(pnlmain);
    lblbxsum->setObjectName(QStringLiteral("lblbxsum"));
    AddMainRow(QStringLiteral("本息合计"), lblbxsum, MainRowOf(vclfee) + 1);
    SetCashCaptions(QStringLiteral("收款账户"), QStringLiteral("收款账户："), QStringLiteral("收款到多个账户"));
    // The sum follows every change of either edit.
    for (TVtCalcEdit *edit : {vclamounta, vclfee})
        connect(edit, &QLineEdit::textChanged, this, [this] { RefreshSum(); });
    // A typed account name in the grid is taken as it stands; it is
    // resolved when the rows are marked at the save.
    controllink1->OnEnter = nullptr;
    // The grid's total is principal and interest together.
    controllink2->OnLeave = [this](int, int) { FollowCashGrid(); };
    // Typing interest lowers the principal while the grid is in use: accounts totalling 1050 with
    // interest 50 leave a principal of 1000.
    connect(vclfee, &QLineEdit::textChanged, this, [this] { FollowCashGrid(); });
    // Ticking the box changes the layout, so the principal is worked out again at once. clicked
    // comes from the user's click, not from setChecked in code.
    connect(cbxmultiacct, &QCheckBox::clicked, this, [this] { FollowCashGrid(); });
}

// The empty optional tells a grid without amounts from one whose amounts add up to 0. The sum
// starts from zero at the first cell that is not blank.
std::optional<Money> TRightDebtGatherTransactForm::CashGridTotal() const
{
    std::optional<Money> total;
    for (int row = 1; row < gridmain->RowCount(); ++row)
        if (!gridmain->Cells(kColAmount, row).trimmed().isEmpty())
            total = total.value_or(Money()) + gridmain->CellMoney(kColAmount, row);
    return total;
}

void TRightDebtGatherTransactForm::FollowCashGrid()
{
    if (!FPrincipalFromGrid || !MultiLayout())
        return;
    // A grid without amounts leaves the principal as it stands. Otherwise it is floored at 0: a
    // total of 30 with interest 50 gives 0, not -20.
    if (const std::optional<Money> total = CashGridTotal())
        SetAmountValue(std::max(*total - Interest(), Money()));
}

Money TRightDebtGatherTransactForm::Interest() const
{
    return Money::FromDouble(vclfee->Value());
}

void TRightDebtGatherTransactForm::RefreshSum()
{
    lblbxsum->setText(VtFormatMoney(AmountValue() + Interest()));
}

void TRightDebtGatherTransactForm::InitUpdate()
{
    TRightDebtCashTransactForm::InitUpdate();
    const TTransact &t = *FTempObject;
    // The interest goes in before the principal. Its change signal can run FollowCashGrid, which
    // rewrites the principal, so the stored principal must be set last.
    vclfee->SetValue(t.Fee().ToDouble());
    // EvalFromVcl leaves one of the two sides at zero, so their sum is the principal for
    // collecting and repaying alike.
    SetAmountValue(t.DebitA() + t.CreditA());
    vcltraninfo->setText(t.WParam());
    // Called outright because textChanged stays silent when a new text equals the old one.
    RefreshSum();
}

void TRightDebtGatherTransactForm::Verify(bool &AResult)
{
    TRightDebtCashTransactForm::Verify(AResult);
    if (!AResult)
        return;
    // Principal and interest go to or come from a money account: without
    // one the loan would move and the interest be booked with no money
    // behind them.
    if (!MultiLayout()) {
        // With a single account there is no grid total to compare, so the check ends once an
        // account is picked.
        if (vclacctidb->IntValue() < Global().Code().SC_AccountLow()) {
            HintError(vclacctidb, QStringLiteral("请选择%1！").arg(FCashName));
            AResult = false;
        }
        return;
    }
    // The accounts move the principal and the interest, no more, no less.
    Money moved;
    // Adds up the record's list, not the grid cells, so the list has to be filled by now. A text
    // that is no amount counts as 0.
    for (const QString &text : std::as_const(FTempObject->AmountList))
        moved += VtAmountFromText(text).value_or(Money());
    const Money owed = AmountValue() + Interest();
    // The match is exact. Principal 1000 and interest 50 pass with accounts of 600 and 450, but
    // are refused with 600 and 400, because 1000 is not 1050.
    if (moved != owed) {
        HintError(vclamounta, QStringLiteral("本金加利息（%1）与各账户金额合计（%2）不符！")
                                  .arg(VtFormatMoney(owed), VtFormatMoney(moved)));
        AResult = false;
    }
}

// Asks instead of refusing: an amount above what is owed may still be saved if the user answers
// yes.
bool TRightDebtGatherTransactForm::ConfirmSave()
{
    if (!TRightDebtCashTransactForm::ConfirmSave())
        return false;
    TGlobalObject &global = Global();
    TAccount *accounts = ::AcctList(global);
    // The cast gives null when the id is not found or the account is of another class; the save
    // then goes on without the question.
    auto *loan = accounts ? dynamic_cast<TAcctRightDebtItem *>(accounts->FindItemID(vclacctida->IntValue())) : nullptr;
    const Money principal = AmountValue();
    // A loan with no record yet has no side to be overpaid on.
    if (!loan || principal <= Money() || LoanSide(global, *loan) == 0)
        return true;
    // What the loan holds without this record as stored.
    Money balance = loan->Balance();
    // An edited record is already part of the balance, so its stored effect is taken out first.
    // With 1000 lent and 400 collected the balance is 600; removing 0 - 400 brings it back to
    // 1000. A record moved here from another loan has no share in this balance.
    if (FActionState == asUpdate && FTransact && FTransact->AcctIDA() == loan->ID())
        balance -= FTransact->DebitA() - FTransact->CreditA();
    const Money owed = LoanOwed(global, *loan, balance);
    if (principal <= owed)
        return true;
    const QString verb = FPaying ? QStringLiteral("还款") : QStringLiteral("收款");
    return ShowMessageDlg(QStringLiteral("账户“%1”尚余本金%2，本次%3本金%4，多出%5。确实要保存吗？")
                              .arg(loan->Name(), VtFormatMoney(owed), verb, VtFormatMoney(principal),
                                   VtFormatMoney(principal - owed)),
                          mtConfirmation, TMsgDlgButtons(mbYes | mbNo))
           == mrYes;
}

void TRightDebtGatherTransactForm::EvalFromVcl()
{
    TRightDebtCashTransactForm::EvalFromVcl();
    TTransact &t = *FTempObject;
    // Interest is kept apart from the principal, so the loan moves by the principal alone while a
    // single money account moves both: 1000 and 50 make 1050.
    t.SetFee(Interest());
    // Both sides are written on each save, one of them as zero. InitUpdate relies on this when it
    // adds them up.
    t.SetDebitA(FPaying ? AmountValue() : Money());
    t.SetCreditA(FPaying ? Money() : AmountValue());
    t.SetWParam(vcltraninfo->text().trimmed());
    // A single money account moves principal and interest.
    if (!MultiLayout() && t.AmountList.size() == 1)
        t.AmountList[0] = (AmountValue() + Interest()).ToString();
}

TRightDebtPayTransactForm::TRightDebtPayTransactForm(QWidget *parent) : TRightDebtGatherTransactForm(parent)
{
    // Setting the flag after the base constructor is early enough, since it is read at the save.
    FPaying = true;
    // The gather constructor has just installed the filter by account type; this puts the filter
    // by class back.
    vclacctida->OnFilterAccount = LoanClass;
    SetCashCaptions(QStringLiteral("支付账户"), QStringLiteral("支付账户："), QStringLiteral("从多个账户支付"));
}

// ---------------------------------------------------------------------------
// Instalments

TRightDebtPeriodGatherTransactForm::TRightDebtPeriodGatherTransactForm(QWidget *parent)
    : TRightDebtGatherTransactForm(parent)
{
    FFillNames = false;
    // The principal comes from the schedule or from typing. With this off, writing interest or
    // grid amounts does not feed back into it.
    FPrincipalFromGrid = false;
    // Figures typed (or pasted, or taken from the calculator) by hand stand;
    // the dialog's own writing is not typing.
    for (TVtCalcEdit *edit : {vclamounta, vclfee})
        connect(edit, &QLineEdit::textChanged, this, [this] {
            // textChanged also fires for values set by code, which is why the flag has to tell the
            // two apart.
            if (!FShowing)
                FFiguresTyped = true;
        });
}

void TRightDebtPeriodGatherTransactForm::WorkOutFigures()
{
    // A date still being typed is no date yet.
    if (!vcltrandate->CommitTypedText().isEmpty())
        return;
    const bool dateChanged = vcltrandate->Date() != FFiguresDate;
    if (!dateChanged && vclacctida->IntValue() == FFiguresLoan)
        return;
    // From here on the date counts as the user's: a loan picked later is worked out for this date
    // instead of bringing its own.
    if (dateChanged)
        FDateGiven = true;
    ReworkInstalment();
}

// Records the present loan and date as already dealt with. WorkOutFigures then does nothing until
// one of them changes.
void TRightDebtPeriodGatherTransactForm::RememberFigureInputs()
{
    FFiguresLoan = vclacctida->IntValue();
    FFiguresDate = vcltrandate->Date();
}

TAcctRightDebtItem *TRightDebtPeriodGatherTransactForm::ShownLoan() const
{
    auto *loan = dynamic_cast<TAcctRightDebtItem *>(AcctList(Global())->FindItemID(vclacctida->IntValue()));
    // The class alone is not enough: the account must also have one of the three loan types, or
    // the result is null.
    return loan && LoanType(loan->AcctType()) ? loan : nullptr;
}

void TRightDebtPeriodGatherTransactForm::InitAdd()
{
    // The base writes fields while it sets up a new record. Without the guard those writes would
    // count as typed figures and block the preset.
    FShowing = true;
    TRightDebtGatherTransactForm::InitAdd();
    FShowing = false;
    FFiguresTyped = false;
    // Zero means that no instalment has been shown yet; ShowInstalment takes it as the sign of
    // opening.
    FFiguresLoan = 0;
    // A plan's occurrence keeps the plan's date: its figures are that date's.
    FDateGiven = FSenderType == tsPlan;
    if (FDateGiven)
        ReworkInstalment();
    else
        PresetInstalment();
}

void TRightDebtPeriodGatherTransactForm::PresetInstalment()
{
    // The loan the dialog shows: the caller's, or the one picked before a
    // "保存并继续".
    if (TAcctRightDebtItem *loan = ShownLoan())
        ShowInstalment(NextLoanInstalment(Global(), *loan), true);
}

void TRightDebtPeriodGatherTransactForm::ReworkInstalment()
{
    // A stored instalment keeps its figures whatever is changed.
    TAcctRightDebtItem *loan = ShownLoan();
    if (FActionState != asAdd || FFiguresTyped || !loan)
        return;
    if (!FDateGiven)
        PresetInstalment();
    else
        ShowInstalment(LoanInstalmentOn(Global(), *loan, vcltrandate->Date()), false);
}

// An instalment that comes to zero returns before the loan and date are remembered. FShowing is no
// counter: it is false when this method ends, so a caller has to close its own guard first.
void TRightDebtPeriodGatherTransactForm::ShowInstalment(const TLoanInstalment &AInstalment, bool AWithDate)
{
    // A loan without a schedule owes no instalment: the fields stay.
    if ((AInstalment.Principal + AInstalment.Interest).IsZero())
        return;
    // Read before FFiguresLoan is overwritten further down, or opening would be lost.
    const bool opening = FFiguresLoan == 0;
    FShowing = true;
    SetAmountValue(AInstalment.Principal);
    vclfee->SetValue(AInstalment.Interest.ToDouble());
    if (AWithDate)
        vcltrandate->SetDate(AInstalment.Date);
    FFiguresLoan = vclacctida->IntValue();
    // Taken after SetDate, so that WorkOutFigures does not see the date just written as a change
    // made by the user.
    FFiguresDate = vcltrandate->Date();
    // The money moves what the two edits show, to the cent: one account
    // takes the whole instalment; several keep what they hold unless, on
    // opening, their whole units differ from it.
    const Money instalment = AmountValue() + Interest();
    QStringList amounts;
    if (opening) {
        // On opening, the amounts are those of the record; later they are the ones standing in the
        // grid.
        amounts = FTempObject->AmountList;
    } else {
        for (int row = 1; row < gridmain->RowCount(); ++row)
            if (!gridmain->Cells(kColAmount, row).trimmed().isEmpty())
                amounts << gridmain->Cells(kColAmount, row);
    }
    if (amounts.size() <= 1) {
        gridmain->SetCells(kColAmount, 1, instalment.ToString());
    } else if (opening) {
        Money sum;
        for (const QString &text : std::as_const(amounts))
            sum += VtAmountFromText(text).value_or(Money());
        // Cents are left out of this comparison: 600 and 433 make 1033, the same whole units as
        // 1033.33, so both cells stay.
        if (sum.Trunc() != instalment.Trunc())
            gridmain->SetCells(kColAmount, 1, instalment.ToString());
    }
    if (gridmain->Cells(kColAmount, 1).trimmed().isEmpty())
        gridmain->SetCells(kColAmount, 1, instalment.ToString());
    RefreshSum();
    FShowing = false;
}

void TRightDebtPeriodGatherTransactForm::ClearForNextEntry()
{
    FShowing = true;
    TRightDebtGatherTransactForm::ClearForNextEntry();
    // The next entry is the next instalment, offered as a fresh dialog
    // offers it: nothing of the last one's interest or amounts stays.
    vclfee->SetValue(0);
    for (int row = 1; row < gridmain->RowCount(); ++row)
        gridmain->SetCells(kColAmount, row, QString());
    FShowing = false;
    FFiguresTyped = false;
    // Even after an entry on a plan's date, the next instalment brings its own date.
    FDateGiven = false;
    // Must come before PresetInstalment, which otherwise would not treat the entry as an opening
    // one.
    FFiguresLoan = 0;
    PresetInstalment();
}

TRightDebtPeriodPayTransactForm::TRightDebtPeriodPayTransactForm(QWidget *parent)
    : TRightDebtPeriodGatherTransactForm(parent)
{
    // Unlike the plain repayment dialog, this one keeps the filter by account type.
    FPaying = true;
    SetCashCaptions(QStringLiteral("支付账户"), QStringLiteral("支付账户："), QStringLiteral("用多个账户支付"));
}

// ---------------------------------------------------------------------------
// Bad debt

TRightDebtBadDebtTransactForm::TRightDebtBadDebtTransactForm(QWidget *parent) : TAdjustTransactForm(parent)
{
    vclacctida->OnFilterAccount = LoanClass;
    for (auto [field, caption] : {std::pair<QWidget *, QString>{vclacctida, QStringLiteral("账户名称")},
                                  std::pair<QWidget *, QString>{vclcurrida, QStringLiteral("币种")}}) {
        if (auto *label = qobject_cast<QLabel *>(MainLayout->labelForField(field)))
            label->setText(VtFormLabel(caption));
    }
    // A virtual call made during the base constructor cannot reach this class's override, so the
    // captions are set once more here.
    SetOption();
}

void TRightDebtBadDebtTransactForm::SetOption()
{
    rbtincrease->setText(QStringLiteral("不必归还的债务"));
    rbtdecrease->setText(QStringLiteral("不能收回的债权"));
}

// ---------------------------------------------------------------------------
// Expense settled by a debt

TRightDebtInexTransactForm::TRightDebtInexTransactForm(QWidget *parent) : TInexTransactForm(parent)
{
    vclacctida->OnFilterAccount = LoanTypes;
    if (auto *label = qobject_cast<QLabel *>(MainLayout->labelForField(vclacctida)))
        label->setText(VtFormLabel(QStringLiteral("借款账户")));
}

void TRightDebtInexTransactForm::EvalFromVcl()
{
    TInexTransactForm::EvalFromVcl();
    // Set after the base has filled the record, so that this type is the one that stays.
    FTempObject->SetTranType(ttRightDebtInex);
}

// ---------------------------------------------------------------------------
// Advance

TRightDebtPayForRepaidTransactForm::TRightDebtPayForRepaidTransactForm(QWidget *parent)
    : TRightDebtLendTransactForm(parent)
{
    SetRowCaption(vcltraninfo, QStringLiteral("款项名称（报销时使用）"));
}

void TRightDebtPayForRepaidTransactForm::InitUpdate()
{
    TRightDebtLendTransactForm::InitUpdate();
    // Keeps the mark as loaded, for EvalFromVcl to put back at the save.
    FCparam = FTempObject->CParam();
}

void TRightDebtPayForRepaidTransactForm::Verify(bool &AResult)
{
    TRightDebtLendTransactForm::Verify(AResult);
    if (!AResult)
        return;
    // Spaces alone do not count as a name, since the saved text is trimmed as well.
    if (vcltraninfo->text().trimmed().isEmpty()) {
        HintError(vcltraninfo, QStringLiteral("请输入或选择款项名称！"));
        AResult = false;
    }
}

void TRightDebtPayForRepaidTransactForm::EvalFromVcl()
{
    TRightDebtLendTransactForm::EvalFromVcl();
    // The base cleared CParam; the reimbursement's mark stays.
    FTempObject->SetCParam(FCparam);
}
