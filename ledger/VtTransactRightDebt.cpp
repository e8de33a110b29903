// The loan entries: lending, borrowing, repayments and instalments, bad
// debts, expenses settled against a debt, advances and reimbursements.
#include "VtTransactRightDebt.h"
#include "VtCalc.h"
#include "VtDateUtils.h"
#include "VtTransactInternal.h"

#include <algorithm>

using namespace vttran;

// --- lending, borrowing, advances -----------------------------------------------------------

TRightDebtLendTransact::TRightDebtLendTransact(TGlobalObject *global) : TTransferTransact(global)
{
    MakeMultiMaster(*this, ttLend, 932, ewCredit);
}

TRightDebtBorrowTransact::TRightDebtBorrowTransact(TGlobalObject *global) : TTransferTransact(global)
{
    MakeMultiMaster(*this, ttBorrow, 933, ewDebit);
}

TRightDebtPayForRepaidTransact::TRightDebtPayForRepaidTransact(TGlobalObject *global) : TTransferTransact(global)
{
    // An advance uses the same system category and side as lending; the transaction type is what
    // tells them apart.
    MakeMultiMaster(*this, ttPayForRepaid, 932, ewCredit);
}

// --- repayments ------------------------------------------------------------------------------

TRightDebtRepayTransact::TRightDebtRepayTransact(TGlobalObject *global, bool gathering)
    : TTransferTransact(global), FGathering(gathering)
{
}

// Books the principal against the system category. InexSysID gives both the category and, through
// its second argument, the type that picks the side: a principal of 1000 becomes a debit for a
// nonzero type and a credit for type 0.
void TRightDebtRepayTransact::AddSysCategoryBill()
{
    int categoryType = 0;
    const int categoryId = Global().Code().InexSysID(SystemCategory(), categoryType);
    // An ID below the category range is no category to book on, so the principal gets no category
    // line.
    if (categoryId < Global().Code().SC_InExLow())
        return;
    // A collection carries its principal in CreditA and a payment in DebitA, so the sum gives the
    // principal for either direction.
    const Money principal = DebitA() + CreditA();
    const Money debit = categoryType != 0 ? principal : Money();
    const Money credit = categoryType != 0 ? Money() : principal;
    // The principal counts as gain or loss only where SetCapitalAsGainLosss(true) was called,
    // which the two instalment classes do in their constructors.
    AddCategoryBill(categoryId, AcctIDA(), GetCurrIDA(), debit, credit, !GetMultiAmount().IsZero(),
                    FCapitalAsGainLosss);
}

void TRightDebtRepayTransact::AddBill()
{
    TTransferTransact::AddBill();
    // The interest line is written even for no interest.
    const int interestCategory = SysCategoryID(Global(), FGathering ? 107 : 108);
    // With no interest category in the book, the interest line is left out and the rest of the
    // posting stands.
    if (interestCategory == 0)
        return;
    // Fee holds the interest. Collected interest is income and is credited under 107; paid
    // interest is an expense and is debited under 108. An interest of 50 on a payment thus gives a
    // debit of 50.
    const Money debit = FGathering ? Money() : Fee();
    const Money credit = FGathering ? Fee() : Money();
    AddCategoryBill(interestCategory, AcctIDA(), GetCurrIDA(), debit, credit, !AcctList.isEmpty(), true);
}

namespace {

const QString kInstalmentsSql = QStringLiteral(
    "SELECT TranDate FROM TranBill WHERE AcctID=:AcctID AND (TranType=:A or TranType=:B) ORDER BY TranDate");

// The days of the loan's instalments, in order.
QList<QDate> InstalmentDays(TGlobalObject &global, const TAcctRightDebtItem &loan)
{
    QList<QDate> days;
    // Both instalment types are asked for, so the caller need not know the loan's direction. Each
    // matching line on the loan adds its day, so two instalments on one day appear twice and count
    // as two.
    auto q = global.OpenSql(kInstalmentsSql, QVariantList{loan.ID(), int(ttPeriodGather), int(ttPeriodPay)});
    for (q->First(); !q->Eof(); q->Next())
        days << NullToDate(q->Value(QStringLiteral("TranDate"))).Date();
    global.CloseSql(q);
    return days;
}

int CountBefore(const QList<QDate> &days, const QDate &day)
{
    // The binary search relies on the ORDER BY of the query. It counts the days strictly before
    // the given one: for 10 January, 10 February and 10 February, asking for 10 February gives 1.
    return int(std::lower_bound(days.begin(), days.end(), day) - days.begin());
}

TLoanInstalment InstalmentOn(TGlobalObject &global, TAcctRightDebtItem &loan, const QList<QDate> &days,
                             const TDateTime &date)
{
    TLoanInstalment next;
    next.Date = date;
    // Only the records dated before its day count: one of the same day or
    // later, whenever it was entered, changes nothing of it.
    const TDateTime day = date.DateOnly();
    const int before = CountBefore(days, day.Date());
    // Each earlier instalment uses up one pay period. A loan of 24 months paid every 3 months,
    // with 4 instalments before this day, has 24 - 3 * 4 = 12 months left.
    const int months = loan.LoanMonths() - loan.PayPeriod() * before;
    // The balance is taken at the end of the day before, to agree with the count above. Including
    // the day itself would lower the capital by an instalment that was not counted.
    const Money capital = LoanOwed(global, loan, loan.CalcBalance(day.AddDays(-1)));
    const double rate = RateAtDate(LoadRepayRateList(global, loan.ID()), day).ToDouble();
    // A balloon loan owes interest on all it owes and repays the balloon
    // last, as the repayment schedule shows it.
    const TCalcInterest::TBxPayment figures =
        TCalcInterest::CalcBalloonInstalment(loan.PayMode(), capital, loan.BalloonEnd(), months, loan.PayPeriod(), rate);
    next.Principal = figures.Capital;
    next.Interest = figures.Interest;
    return next;
}

} // namespace

// Returns 1 for money lent, -1 for money borrowed and 0 when the lines do not tell. The lend and
// borrow entries decide if their sum is not zero: a net debit of 1000 gives 1.
int LoanSide(TGlobalObject &global, const TAcctRightDebtItem &loan)
{
    const Money moved = NullToCurr(global.SqlOneValue(
        QStringLiteral("SELECT SUM(Debit-Credit) FROM TranBill WHERE AcctID=:A AND AcctType=0 AND TranType IN (:Lend,:Borrow)"),
        QVariantList{loan.ID(), int(ttLend), int(ttBorrow)}));
    if (!moved.IsZero())
        return moved > Money() ? 1 : -1;
    // Without a usable sum, the loan's earliest line decides, with the ID settling the order
    // within a day. This covers a loan whose first line is of some other type.
    const Money first = NullToCurr(global.SqlOneValue(
        QStringLiteral("SELECT Debit-Credit FROM TranBill WHERE AcctID=:A AND AcctType=0 ORDER BY TranDate,ID LIMIT 1"),
        QVariantList{loan.ID()}));
    return first > Money() ? 1 : first < Money() ? -1 : 0;
}

// Turns a signed balance into the debt still open. A borrowed loan at -800 owes 800; a lent loan
// at -20 has been overpaid and owes 0, not 20.
Money LoanOwed(TGlobalObject &global, const TAcctRightDebtItem &loan, Money balance)
{
    const int side = LoanSide(global, loan);
    // With the direction unknown, overpaid and owing cannot be told apart, so the size of the
    // balance is taken as it is.
    if (side == 0)
        return balance < Money() ? -balance : balance;
    const Money owed = side > 0 ? balance : -balance;
    return owed > Money() ? owed : Money();
}

bool LoanPaidOff(TGlobalObject &global, TAcctRightDebtItem &loan)
{
    // A loan whose side is unknown does not count as paid off, even at balance zero. Otherwise a
    // new loan without any lines would look settled.
    return LoanSide(global, loan) != 0 && LoanOwed(global, loan, loan.Balance()).IsZero();
}

TLoanInstalment LoanInstalmentOn(TGlobalObject &global, TAcctRightDebtItem &loan, const TDateTime &date)
{
    return InstalmentOn(global, loan, InstalmentDays(global, loan), date);
}

// Looks for the first due date that no recorded instalment covers, then works out the figures for
// that date. A skipped period is therefore offered before later ones.
TLoanInstalment NextLoanInstalment(TGlobalObject &global, TAcctRightDebtItem &loan)
{
    const QList<QDate> days = InstalmentDays(global, loan);
    const int period = loan.PayPeriod();
    // Each due date is counted from the first pay date, not from the one before, so a day shifted
    // by a short month does not carry over to the following months.
    auto due = [&](int k) { return TVtDateTime::IncMonth(loan.FirstPayDate(), period * k); };
    // Every due date up to the one after the last instalment is looked at,
    // so the walk ends.
    int k = 0;
    // Due date k is covered if at least k + 1 instalments lie before due date k + 1. Paid monthly
    // from 10 January, with entries on 10 January and 9 February, k moves to 1 and then 2, so 10
    // March is next. With entries on 10 January and 12 March it stops at k = 1, and 10 February is
    // still open.
    while (k < days.size() && CountBefore(days, due(k + 1).Date()) >= k + 1)
        ++k;
    return InstalmentOn(global, loan, days, due(k));
}

// Gives the sum the money accounts have to carry: principal plus interest. For a new instalment
// still empty it gives no value, because the figures are not known until FillNextInstalment has
// run. The emptiness test must stay the same in both methods.
std::optional<Money> TRightDebtRepayTransact::MoneyListAmount() const
{
    // As FillNextInstalment tells an instalment left empty.
    const Money typed = FGathering ? CreditA() : DebitA();
    if (FFillsInstalment && ActionState() != asUpdate && typed.IsZero() && Fee().IsZero())
        return std::nullopt;
    return DebitA() + CreditA() + Fee();
}

void TRightDebtRepayTransact::FillNextInstalment()
{
    auto *loan = dynamic_cast<TAcctRightDebtItem *>(FindAccount(AcctIDA()));
    if (!loan)
        return; // only a loan has a schedule
    const Money zero;
    // The side tested is the one filled in below: credit for a collection, debit for a payment.
    // Typing either the principal or the interest is enough to keep the record as entered.
    const Money typed = FGathering ? CreditA() : DebitA();
    if (!typed.IsZero() || !Fee().IsZero())
        return; // the user's own figures stand

    // A plan's occurrence is the instalment of the plan's day; any other
    // instalment is the loan's next one, on its own date.
    const TLoanInstalment next =
        PlanID() > 0 ? LoanInstalmentOn(Global(), *loan, TranDate()) : NextLoanInstalment(Global(), *loan);
    if (FGathering)
        SetCreditA(next.Principal);
    else
        SetDebitA(next.Principal);
    SetFee(next.Interest);
    // For a plan's occurrence this keeps the day, as the instalment was computed for TranDate. For
    // any other it moves the record to the due date that was found.
    SetTranDate(next.Date);

    // The money accounts together carry the instalment: the first takes what
    // the others leave, or all of it when the others already exceed it.
    const Money instalment = next.Principal + next.Interest;
    if (AmountList.isEmpty())
        return;
    // The first entry's own text is not read, as it is about to be replaced. For an instalment of
    // 1050 with others of 300 and 250, the first gets 500. With others of 800 and 400 the sum of
    // 1200 is too high, so those are set to zero and the first gets 1050.
    Money others;
    for (int i = 1; i < AmountList.size(); ++i)
        others += TextToMoney(AmountList.at(i));
    if (others > instalment) {
        for (int i = 1; i < AmountList.size(); ++i)
            AmountList[i] = zero.ToString();
        others = zero;
    }
    AmountList[0] = (instalment - others).ToString();
}

TRightDebtGatherTransact::TRightDebtGatherTransact(TGlobalObject *global) : TRightDebtRepayTransact(global, true)
{
    MakeMultiMaster(*this, ttGather, 934, ewDebit);
}

TRightDebtPayTransact::TRightDebtPayTransact(TGlobalObject *global) : TRightDebtRepayTransact(global, false)
{
    MakeMultiMaster(*this, ttPay, 935, ewCredit);
}

TRightDebtPeriodGatherTransact::TRightDebtPeriodGatherTransact(TGlobalObject *global)
    : TRightDebtGatherTransact(global)
{
    // The base constructor has already set the record up as a plain collection with 934. This call
    // runs after it and puts the instalment's type and system category in place.
    MakeMultiMaster(*this, ttPeriodGather, 936, ewDebit);
    // Makes the principal line count as gain or loss in AddSysCategoryBill, which a plain
    // collection does not set here.
    SetCapitalAsGainLosss(true);
    // Lets MoneyListAmount answer with no value while a new instalment is still empty.
    FFillsInstalment = true;
}

// Filling happens here because it changes the amounts, the interest and the date, all of which
// AddBill and the balance notices rely on.
void TRightDebtPeriodGatherTransact::DoBeforeAdd()
{
    FillNextInstalment();
}

TRightDebtPeriodPayTransact::TRightDebtPeriodPayTransact(TGlobalObject *global) : TRightDebtPayTransact(global)
{
    // As with the collection, this replaces the type and system category set by the base
    // constructor, here ttPay and 935.
    MakeMultiMaster(*this, ttPeriodPay, 937, ewCredit);
    SetCapitalAsGainLosss(true);
    FFillsInstalment = true;
}

void TRightDebtPeriodPayTransact::DoBeforeAdd()
{
    FillNextInstalment();
}

// --- bad debts and expenses against a debt ---------------------------------------------------

TRightDebtBadDebtTransact::TRightDebtBadDebtTransact(TGlobalObject *global) : TAdjustTransact(global)
{
    SetTranType(ttBadDebt);
}

// Posts the loan's line with its balance notice, then the same amount on the opposite side of a
// category. Money lent and lost, with 500 in CreditA, credits the loan with 500 and debits
// category 945 with 500. If the book has no such category, the loan's line stands alone.
void TRightDebtBadDebtTransact::AddBill()
{
    const int currA = GetCurrIDA();
    AddAccountBill(AcctIDA(), 0, currA, DebitA(), CreditA(), false);
    // A debited loan is a debt relieved, a credited one money lost.
    if (const int categoryId = SysCategoryID(Global(), DebitA().IsZero() ? 945 : 944))
        AddCategoryBill(categoryId, AcctIDA(), currA, CreditA(), DebitA(), false, true);
}

void TRightDebtBadDebtTransact::DeleteBill()
{
    InitBill();
    Bill.Delete();
    // Calls TakeBackSideA directly, so the notice is taken back without the multi-account test.
    // With false, an update sends the current date and type along with the stored amounts.
    TakeBackSideA(false);
}

TRightDebtInexTransact::TRightDebtInexTransact(TGlobalObject *global) : TInexTransact(global)
{
    SetTranType(ttRightDebtInex);
}

// The loan's line is written by hand because it is flagged as gain or loss, which AddAccountLine
// sets to false.
void TRightDebtInexTransact::AddBill()
{
    const int currA = GetCurrIDA();
    InitBill();
    Bill.SetAcctID(AcctIDA());
    Bill.SetCurrID(currA);
    Bill.SetDebit(DebitA());
    Bill.SetCredit(CreditA());
    Bill.SetCashFlow(false);
    Bill.SetGainLoss(true);
    Bill.SetAcctType(0);
    Bill.Add();
    // Debit and credit change places, so the category mirrors the loan's line. AddCategoryLine
    // sends no alert; the alert is requested at the end, once both lines are written and the
    // balance notice is out.
    AddCategoryLine(CategoryID(), AcctIDA(), currA, CreditA(), DebitA(), false, true);
    SendBalance(AcctIDA(), TranDate(), TranType(), currA, DebitA(), CreditA(), asAdd);
    SendInexAlert();
}

void TRightDebtInexTransact::DeleteBill()
{
    InitBill();
    Bill.Delete();
    // Unlike the bad debt, an update here takes the line back under its stored date and type.
    TakeBackSideA(true);
}

// --- reimbursements --------------------------------------------------------------------------

TRightDebtReimburseTransact::TRightDebtReimburseTransact(TGlobalObject *global) : TTransferTransact(global)
{
    MakeMultiMaster(*this, ttReimburse, 934, ewDebit);
}

// After the transfer's own lines, the gap between what was advanced and what was paid back goes to
// the chosen category. Without a category in range, the gap is not booked.
void TRightDebtReimburseTransact::AddBill()
{
    TTransferTransact::AddBill();
    TGlobalObject &global = Global();
    if (CategoryID() < global.Code().SC_InExLow())
        return;
    // The sign is dropped, and the category's type alone picks the side. An advance of 500 paid
    // back with 460 leaves 40, debited to an expense category or credited to an income one.
    // Without a category list, the gap is treated as income.
    Money difference = DebitA() + CreditA() - Amount();
    if (difference < Money())
        difference = -difference;
    if (difference.IsZero())
        return;
    const TInexCategory *categories = global.InexCategoryList();
    const bool expense = categories && categories->GetCategoryType(CategoryID()) != 0;
    AddCategoryLine(CategoryID(), 0, GetCurrIDA(), expense ? difference : Money(), expense ? Money() : difference,
                    true, true);
}

// The money accounts carry what was really paid back, which can differ from the principal on the
// loan, so Amount replaces the base's sum.
std::optional<Money> TRightDebtReimburseTransact::MoneyListAmount() const
{
    return Amount();
}

// Advances point to their reimbursement through CParam. Setting it back to 0 frees them once this
// record is gone; otherwise they would still name a deleted one.
void TRightDebtReimburseTransact::DeleteRecord()
{
    TTransferTransact::DeleteRecord();
    try {
        Global().ExecSql(QStringLiteral("Update TranRecord Set CParam=0 WHERE TranType=:Type AND CParam=:ID"),
                         QVariantList{int(ttPayForRepaid), TranID()});
    } catch (const std::exception &e) {
        RaiseError(e, Unit(), QStringLiteral("TRightDebtReimburseTransact.DeleteRecord"));
    }
}

// --- instalments an earlier version stored the wrong way round ---------------------------

QString VtMendReversedInstalments(TGlobalObject &global)
{
    // The money line of each instalment: a repayment credits its money
    // account, a collection debits it. Extra rows of a multi-account record
    // carry it on their side A; a single record on side B.
    struct Leg
    {
        // One money line found on the wrong side, together with what is needed to turn it and to
        // report it.
        int TranID = 0;
        bool Slave = false;
        TDateTime Date;
        TTranType Type = ttNone;
        int LoanID = 0;
        int MoneyID = 0;
        int LineID = 0;
        Money Amount;
    };
    QList<Leg> legs;
    // Read through the loans' own records (their index), never the whole
    // ledger: this runs at every opening.
    const QString wrong = QStringLiteral(" AND R.TranType IN (%1,%2) AND ((R.TranType=%1 AND B.Debit>0 AND B.Credit=0)"
                                         " OR (R.TranType=%2 AND B.Credit>0 AND B.Debit=0))")
                              .arg(int(ttPeriodPay))
                              .arg(int(ttPeriodGather));
    // The first half reads the extra rows, with the money on side A and the loan on B; the second
    // half reads single records, the other way round. A line matches only if the wrong side is
    // above zero and the other is zero, so a mended line is not found again at the next opening.
    // The result is sorted by date, then by record ID.
    auto q = global.OpenSql(
        QStringLiteral("SELECT R.TranID,R.RecordAttr,R.TranDate,R.TranType,R.AcctIDA,R.AcctIDB,B.ID,B.Debit,B.Credit"
                       " FROM TranRecord R JOIN TranBill B ON B.TranID=R.TranID AND B.AcctID=R.AcctIDA"
                       " WHERE R.AcctIDB IN (SELECT AcctID FROM AcctRightDebt) AND R.RecordAttr=:Slave")
            + wrong
            + QStringLiteral(" UNION ALL SELECT R.TranID,R.RecordAttr,R.TranDate,R.TranType,R.AcctIDA,R.AcctIDB,B.ID,B.Debit,"
                             "B.Credit FROM TranRecord R JOIN TranBill B ON B.TranID=R.TranID AND B.AcctID=R.AcctIDB"
                             " WHERE R.AcctIDA IN (SELECT AcctID FROM AcctRightDebt) AND R.RecordAttr=:Single")
            + wrong + QStringLiteral(" ORDER BY 3,1"),
        QVariantList{int(raMultiSlave), int(raSingle)});
    for (q->First(); !q->Eof(); q->Next()) {
        Leg leg;
        leg.TranID = NullToInt(q->Fields(0).Value());
        leg.Slave = NullToInt(q->Fields(1).Value()) == int(raMultiSlave);
        leg.Date = NullToDate(q->Fields(2).Value());
        leg.Type = TTranType(NullToInt(q->Fields(3).Value()));
        const int a = NullToInt(q->Fields(4).Value());
        const int b = NullToInt(q->Fields(5).Value());
        // Sorts out the two layouts once, so that the code below need not care which side the loan
        // was on.
        leg.LoanID = leg.Slave ? b : a;
        leg.MoneyID = leg.Slave ? a : b;
        leg.LineID = NullToInt(q->Fields(6).Value());
        // Column 7 is the debit and 8 the credit. The amount still stands on the wrong side at
        // this point, so a payment's is read from the debit.
        leg.Amount = NullToCurr(q->Fields(leg.Type == ttPeriodPay ? 7 : 8).Value());
        legs << leg;
    }
    // All matches are collected and the query closed before the first update, so no row is changed
    // while it is being read.
    global.CloseSql(q);
    if (legs.isEmpty())
        return QString();
    TAccount *accounts = AcctList(global);
    if (!accounts)
        return QString();
    QStringList lines;
    QList<int> moved;
    for (const Leg &leg : std::as_const(legs)) {
        TAcctBasicItem *money = accounts->FindItemID(leg.MoneyID);
        TAcctBasicItem *loan = accounts->FindItemID(leg.LoanID);
        // Only a money account's leg; a single record's side B may name
        // something else.
        if (!money || !money->IsCapitalAccount() || !loan)
            continue;
        // In standard SQL the right-hand sides see the row's old values, so one statement swaps
        // the two columns without a helper. The record's own columns must turn along with its
        // line, or the two would disagree: side A for an extra row, side B for a single one.
        global.ExecSql(QStringLiteral("UPDATE TranBill SET Debit=Credit,Credit=Debit WHERE ID=:ID"), QVariantList{leg.LineID});
        global.ExecSql(leg.Slave ? QStringLiteral("UPDATE TranRecord SET DebitA=CreditA,CreditA=DebitA WHERE TranID=:T")
                                 : QStringLiteral("UPDATE TranRecord SET DebitB=CreditB,CreditB=DebitB WHERE TranID=:T"),
                       QVariantList{leg.TranID});
        // Each account is noted once, however many of its lines were turned.
        if (!moved.contains(money->ID()))
            moved << money->ID();
        lines << QStringLiteral("%1 %2 %3 %4 %5")
                     .arg(leg.Date.ToDateText(), GetTranTypeName(leg.Type), loan->Name(), money->Name(),
                          VtFormatMoney(leg.Amount));
    }
    // Balances are worked out again only after all lines are turned, once per account, so no
    // account is computed from a half-mended ledger.
    for (int id : std::as_const(moved))
        if (TAcctBasicItem *money = accounts->FindItemID(id))
            money->ReCalcBalance();
    // Every match may have been skipped above; then nothing was changed and there is nothing to
    // report.
    if (lines.isEmpty())
        return QString();
    return QStringLiteral("以下%1笔贷款分期记录的资金账户方向记反了（还款记成了存入，或收款记成了支出），已更正：\n")
               .arg(lines.size())
           + lines.join(QLatin1Char('\n'));
}
