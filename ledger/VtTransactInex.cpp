// The everyday cash transactions: income and expense against one category,
// the credit-card instalment purchase with its terms and instalment rows, and
// the split transaction.
#include "VtTransactInternal.h"
#include "VtTransactParts.h"
#include "VtTransactInvest.h"

using namespace vttran;

// --- income and expense ----------------------------------------------------------------

TInexTransact::TInexTransact(TGlobalObject *global) : TTransact(global) {}

// Shared by income, expense and each line of a split. A true result also proves that the category
// list is not null, which TInexTransact::FitRules relies on when it asks for the category's type.
// On refusal the message is set here, and the caller only has to return false.
bool TTransact::FitCategory(int categoryId)
{
    TGlobalObject &global = Global();
    const TVtCode &code = global.Code();
    const TInexCategory *categories = global.InexCategoryList();
    // A category line may only go to a category the book holds: any other ID
    // would post a line that no category, report or balance ever sees.
    if (categoryId < code.SC_InExLow() || categoryId > code.SC_InExTop() || !categories
        || !categories->ExistCate(categoryId)) {
        SetRulesErrorMsg(QStringLiteral("收支类型必须设置"));
        return false;
    }
    return true;
}

bool TInexTransact::FitRules()
{
    if (!TTransact::FitRules())
        return false;
    const int categoryId = CategoryID();
    if (!FitCategory(categoryId))
        return false;
    const int categoryType = Global().InexCategoryList()->GetCategoryType(categoryId);
    // Type 0 refuses an amount on the credit side and type 1 one on the debit side. A purchase of
    // 50 on a type 1 category passes with CreditA 50 and is refused with DebitA 50; if both
    // amounts are zero, neither test applies.
    if ((categoryType == 0 && CreditA() > Money()) || (categoryType == 1 && DebitA() > Money())) {
        SetRulesErrorMsg(QStringLiteral("收支类别与金额借贷方向不匹配"));
        return false;
    }
    return true;
}

// Posts two mirrored lines, one on the account and one on the category, so debits equal credits.
// An expense of 50 credits the account with 50 and debits the category with 50. The balance notice
// goes out after both lines are added and concerns the account alone.
void TInexTransact::AddBill()
{
    TTransact::AddBill();
    const int currA = GetCurrIDA();

    // Bill is one object used for each line in turn, so it is started over before every line;
    // otherwise values such as RelateAcct could carry over from the one before.
    InitBill();
    Bill.SetAcctID(AcctIDA());
    Bill.SetCurrID(currA);
    Bill.SetDebit(DebitA());
    Bill.SetCredit(CreditA());
    Bill.SetCashFlow(true);
    Bill.SetGainLoss(false);
    Bill.SetAcctType(0);
    Bill.Add();

    InitBill();
    Bill.SetAcctID(CategoryID());
    Bill.SetRelateAcct(AcctIDA());
    Bill.SetCurrID(currA);
    Bill.SetDebit(CreditA());
    Bill.SetCredit(DebitA());
    // The account line is always marked as cash flow, but the category line only when the account
    // is a capital account.
    Bill.SetCashFlow(IsCapitalAccount(AcctIDA()));
    Bill.SetGainLoss(true);
    Bill.SetAcctType(1);
    Bill.Add();

    SendBalance(AcctIDA(), TranDate(), TranType(), currA, DebitA(), CreditA(), asAdd);
    SendInexAlert();
}

void TInexTransact::DeleteBill()
{
    TTransact::DeleteBill();
    // The base class takes back every row of a multi-account transaction,
    // the main account's included; a second notice would count it twice.
    if (IsMultiAccount())
        return;
    // During an update the object already holds the edited values, while the balance must give
    // back what was posted before, so the figures come from OldTranRecord. In a plain deletion the
    // object's own fields are the posted ones.
    if (ActionState() == asUpdate) {
        const TTransactRec &old = OldTranRecord;
        SendBalance(old.AcctIDA, old.TranDate, old.TranType, old.CurrIDA, old.DebitA, old.CreditA, asDelete);
    } else {
        SendBalance(AcctIDA(), TranDate(), TranType(), GetCurrIDA(), DebitA(), CreditA(), asDelete);
    }
}

// Income and expense differ here only in the type they set. Rules and posting come from
// TInexTransact, where the category's type decides which side may carry the amount.
TIncomeTransact::TIncomeTransact(TGlobalObject *global) : TInexTransact(global)
{
    SetTranType(ttIncome);
}

TExpenseTransact::TExpenseTransact(TGlobalObject *global) : TInexTransact(global)
{
    SetTranType(ttExpense);
}

// --- credit-card instalments -------------------------------------------------------------

namespace {
const QString kNoPeriods = QStringLiteral("分期期数必须大于0");

// The values carry no names, so their order must follow the column lists of both the INSERT and
// the UPDATE in WriteTerms. A new term has to be added at the same place in all three.
QVariantList TermValues(const TTranCardPeriod &cp)
{
    return QVariantList{ToVariant(cp.FirstDate),    cp.TotalPeriods, cp.PayedPeriods, cp.FeeWay,
                        ToVariant(cp.FeeRate),     ToVariant(cp.FeeAmount), cp.FreeFeePeriods, cp.InterestWay,
                        ToVariant(cp.InterestRate), ToVariant(cp.InterestAmount), cp.FreeInterestPeriods};
}

// Whether instalment n (from 1) carries a fee or interest paid that way:
// 1 once, with the first instalment; 2 with every instalment after the free
// ones.
bool ChargedWith(int way, int freePeriods, int n)
{
    // Way 1 does not look at the free instalments, and a way other than 1 or 2 charges nothing.
    return (way == 1 && n == 1) || (way == 2 && n > freePeriods);
}

// Adds up a charge over the whole plan. With 12 instalments, an amount of 5 and 3 free ones, way 2
// charges instalments 4 to 12, which makes 45, and way 1 charges 5 once. With no instalments the
// result is zero.
Money PlanCharge(int periods, int way, Money amount, int freePeriods)
{
    if (way < 1)
        return Money();
    Money total;
    for (int n = 1; n <= periods; ++n)
        if (ChargedWith(way, freePeriods, n))
            total += amount;
    return total;
}

// This code and the next are used both to post the charge lines and to find them again in
// DeleteBill. If one changed, lines already stored under the former category would no longer be
// recognised there.
constexpr int kFeeCode = 104;
constexpr int kInterestCode = 108;

} // namespace

// The base constructor has already set ttExpense, so the type is replaced after it has run.
TCardPeriodTransact::TCardPeriodTransact(TGlobalObject *global) : TExpenseTransact(global)
{
    SetTranType(ttCardPeriod);
}

bool TCardPeriodTransact::FitRules()
{
    if (!TExpenseTransact::FitRules())
        return false;
    // Stops a plan without instalments before anything is written; AddCostRows and
    // VtSpreadInstalments raise on the same condition, the latter because it divides by the count.
    if (TranCP.TotalPeriods < 1) {
        SetRulesErrorMsg(kNoPeriods);
        return false;
    }
    return true;
}

void TCardPeriodTransact::LoadTranCP()
{
    TGlobalObject &global = Global();
    auto q = global.OpenSql(QStringLiteral("SELECT * FROM TranCardPeriod WHERE TranID=:ID"), QVariantList{TranID()});
    // Without a stored row TranCP keeps whatever it held and the caller is not told. UpdateRecord
    // therefore asks the table itself whether terms exist.
    if (!q->IsEmpty()) {
        TranCP.ID = NullToInt(q->Value(QStringLiteral("ID")));
        TranCP.TranID = NullToInt(q->Value(QStringLiteral("TranID")));
        TranCP.FirstDate = NullToDate(q->Value(QStringLiteral("FirstDate")));
        TranCP.TotalPeriods = NullToInt(q->Value(QStringLiteral("TotalPeriods")));
        TranCP.PayedPeriods = NullToInt(q->Value(QStringLiteral("PayedPeriods")));
        TranCP.FeeWay = NullToInt(q->Value(QStringLiteral("FeeWay")));
        TranCP.FeeRate = NullToCurr(q->Value(QStringLiteral("FeeRate")));
        TranCP.FeeAmount = NullToCurr(q->Value(QStringLiteral("FeeAmount")));
        TranCP.FreeFeePeriods = NullToInt(q->Value(QStringLiteral("FreeFeePeriods")));
        TranCP.InterestWay = NullToInt(q->Value(QStringLiteral("InterestWay")));
        TranCP.InterestRate = NullToCurr(q->Value(QStringLiteral("InterestRate")));
        TranCP.InterestAmount = NullToCurr(q->Value(QStringLiteral("InterestAmount")));
        TranCP.FreeInterestPeriods = NullToInt(q->Value(QStringLiteral("FreeInterestPeriods")));
    }
    global.CloseSql(q);
}

void TCardPeriodTransact::WriteTerms(bool insert)
{
    TGlobalObject &global = Global();
    // TranID comes first for the INSERT but last for the UPDATE, where it stands in the WHERE
    // clause; the list is built anew for the second case because the values follow the order of
    // the placeholders.
    QVariantList values{TranID()};
    values << TermValues(TranCP);
    if (insert) {
        global.ExecSql(QStringLiteral("INSERT INTO TranCardPeriod ("
                                      "TranID,FirstDate,TotalPeriods,PayedPeriods,FeeWay,FeeRate,"
                                      "FeeAmount,FreeFeePeriods,InterestWay,InterestRate,InterestAmount,FreeInterestPeriods"
                                      ") VALUES ("
                                      ":TranID,:FirstDate,:TotalPeriods,:PayedPeriods,:FeeWay,:FeeRate,"
                                      ":FeeAmount,:FreeFeePeriods,:InterestWay,:InterestRate,:InterestAmount,"
                                      ":FreeInterestPeriods)"),
                       values);
        // Read directly after the INSERT, since another insert on the same connection would change
        // the answer.
        TranCP.ID = int(global.UniDB()->LastInsertRowId());
    } else {
        values = TermValues(TranCP);
        values << TranID();
        global.ExecSql(QStringLiteral("UPDATE TranCardPeriod SET "
                                      "FirstDate=:FirstDate,TotalPeriods=:TotalPeriods,PayedPeriods=:PayedPeriods,"
                                      "FeeWay=:FeeWay,FeeRate=:FeeRate,FeeAmount=:FeeAmount,FreeFeePeriods=:FreeFeePeriods,"
                                      "InterestWay=:InterestWay,InterestRate=:InterestRate,InterestAmount=:InterestAmount,"
                                      "FreeInterestPeriods=:FreeInterestPeriods"
                                      " WHERE TranID=:id"),
                       values);
    }
    TranCP.TranID = TranID();
}

void TCardPeriodTransact::AddCostRows()
{
    const TTranCardPeriod &cp = TranCP;
    if (cp.TotalPeriods < 1)
        throw EVtError(kNoPeriods);
    // The parts add up exactly to CreditA. For 1000.00 in 3 instalments they are 333.34, 333.33
    // and 333.33; a fee of 5 charged once raises the first row to 338.34 and leaves the others
    // alone.
    const QList<Money> principals = VtSpreadInstalments(CreditA(), cp.TotalPeriods);
    const Money fee = cp.FeeWay >= 1 ? cp.FeeAmount : Money();
    const Money interest = cp.InterestWay >= 1 ? cp.InterestAmount : Money();
    TGlobalObject &global = Global();
    const int currA = GetCurrIDA();
    for (int n = 1; n <= cp.TotalPeriods; ++n) {
        if (n >= cp.PayedPeriods) {
            // The first instalment falls on FirstDate itself. The fourth of a plan starting on 15
            // January is n = 4, three months later, on 15 April.
            const TDateTime d = VtMonthlyDate(cp.FirstDate, n - 1);
            Money amount = principals.at(n - 1);
            if (ChargedWith(cp.FeeWay, cp.FreeFeePeriods, n))
                amount += fee;
            if (ChargedWith(cp.InterestWay, cp.FreeInterestPeriods, n))
                amount += interest;
            // Each row is a debit on the category with the card as RelateAcct, shaped like the
            // purchase's own category line. SoldQuantity and AcctType are literals in the
            // statement, so the list binds two values fewer than there are columns.
            global.ExecSql(QStringLiteral("INSERT INTO TranCost (BillID,TranID,TranDate,TranType,AcctID,"
                                          "RelateAcct,CurrID,Debit,Credit,ObjeID,Quantity,SoldQuantity,Amount,DetailID,AcctType)"
                                          " VALUES (:BillID,:TranID,:TranDate,:TranType,:AcctID,"
                                          ":RelateAcct,:CurrID,:Debit,:Credit,:ObjeID,:Quantity,0,:Amount,:DetailID,1)"),
                           QVariantList{BillID(), TranID(), ToVariant(d), int(TranType()), CategoryID(), AcctIDA(), currA,
                                        ToVariant(amount), ToVariant(Money()), ObjeIDA(), ToVariant(Quantity()), ToVariant(Amount()),
                                        DetailID()});
        }
    }
}

// Covers the whole plan, free instalments aside; PayedPeriods does not enter into it.
Money TCardPeriodTransact::PlanFee() const
{
    return PlanCharge(TranCP.TotalPeriods, TranCP.FeeWay, TranCP.FeeAmount, TranCP.FreeFeePeriods);
}

Money TCardPeriodTransact::PlanInterest() const
{
    return PlanCharge(TranCP.TotalPeriods, TranCP.InterestWay, TranCP.InterestAmount, TranCP.FreeInterestPeriods);
}

// The base posts the purchase itself. Fee and interest then follow as pairs of their own: a credit
// on the card and an equal debit on the charge's category, with one balance notice for each pair.
void TCardPeriodTransact::AddBill()
{
    TExpenseTransact::AddBill();
    TGlobalObject &global = Global();
    const int currA = GetCurrIDA();
    const std::pair<int, Money> charges[] = {{SysCategoryID(global, kFeeCode), PlanFee()},
                                             {SysCategoryID(global, kInterestCode), PlanInterest()}};
    for (const auto &[categoryId, amount] : charges) {
        // A charge whose system category is not found, or whose total is not above zero, gets
        // neither lines nor a notice.
        if (categoryId == 0 || !(amount > Money()))
            continue;
        // The charge's category becomes the RelateAcct of the card line. DeleteBill recognises the
        // line by it, so the two must stay in step.
        AddAccountLine(AcctIDA(), categoryId, currA, Money(), amount, true);
        AddCategoryBill(categoryId, AcctIDA(), currA, amount, Money(), IsCapitalAccount(AcctIDA()), true);
        SendBalance(AcctIDA(), TranDate(), TranType(), currA, Money(), amount, asAdd);
    }
}

void TCardPeriodTransact::DeleteBill()
{
    // The charge lines on the card as they are stored (the terms in memory
    // may be the edit's new ones): each notice takes back what its line
    // carried.
    TGlobalObject &global = Global();
    const QList<int> chargeCategories{SysCategoryID(global, kFeeCode), SysCategoryID(global, kInterestCode)};
    struct TChargeLine
    {
        int AcctID;
        TDateTime TranDate;
        int CurrID;
        Money Debit;
        Money Credit;
    };
    QList<TChargeLine> lines;
    // Only account lines that name a counterpart are read, and of these only the ones against a
    // charge category are kept. The purchase's own account line is posted without a RelateAcct and
    // is left to the base class.
    auto q = global.OpenSql(QStringLiteral("SELECT AcctID,TranDate,CurrID,Debit,Credit,RelateAcct FROM TranBill"
                                           " WHERE TranID=:TranID AND AcctType=0 AND RelateAcct<>0"),
                            QVariantList{TranID()});
    for (q->First(); !q->Eof(); q->Next())
        if (chargeCategories.contains(NullToInt(q->Value(QStringLiteral("RelateAcct")))))
            lines.append({NullToInt(q->Value(QStringLiteral("AcctID"))), NullToDate(q->Value(QStringLiteral("TranDate"))),
                          NullToInt(q->Value(QStringLiteral("CurrID"))), NullToCurr(q->Value(QStringLiteral("Debit"))),
                          NullToCurr(q->Value(QStringLiteral("Credit")))});
    global.CloseSql(q);
    // The base takes the stored lines away, so they must have been read before this call. For a
    // purchase of 1200 with a fee of 45, the base gives back the 1200 and the loop below the 45.
    TExpenseTransact::DeleteBill();
    for (const TChargeLine &line : lines)
        SendBalance(line.AcctID, line.TranDate, TranType(), line.CurrID, line.Debit, line.Credit, asDelete);
}

// The terms and the cost rows refer to the record by its TranID, so the record is stored first.
void TCardPeriodTransact::AddRecord()
{
    TTransact::AddRecord();
    try {
        WriteTerms(true);
        AddCostRows();
    } catch (const std::exception &e) {
        RaiseError(e, Unit(), QStringLiteral("TCardPeriodTransact.AddRecord"));
    }
}

void TCardPeriodTransact::UpdateRecord()
{
    TTransact::UpdateRecord();
    try {
        TGlobalObject &global = Global();
        // The number, dates and amounts of the instalments may all have changed with the edit, so
        // the cost rows are dropped and written anew instead of being matched one by one.
        global.ExecSql(QStringLiteral("DELETE FROM TranCost WHERE TranID=:ID"), QVariantList{TranID()});
        // A purchase whose terms were never stored (entered under another
        // type first) gets them now, so the terms and the rows agree.
        const bool stored = NullToInt(global.SqlOneValue(QStringLiteral("SELECT Count(*) FROM TranCardPeriod WHERE TranID=:ID"),
                                                         QVariantList{TranID()}))
                            > 0;
        WriteTerms(!stored);
        AddCostRows();
    } catch (const std::exception &e) {
        RaiseError(e, Unit(), QStringLiteral("TCardPeriodTransact.UpdateRecord"));
    }
}

void TCardPeriodTransact::DeleteRecord()
{
    TTransact::DeleteRecord();
    try {
        // The terms are tied to the record by TranID alone and have to go with it. For a purchase
        // that never had terms the statement matches no row, which is no error.
        Global().ExecSql(QStringLiteral("DELETE FROM TranCardPeriod WHERE TranID=:ID"), QVariantList{TranID()});
    } catch (const std::exception &e) {
        RaiseError(e, Unit(), QStringLiteral("TCardPeriodTransact.DeleteRecord"));
    }
}

// --- split -------------------------------------------------------------------------------

TSplitTransact::TSplitTransact(TGlobalObject *global) : TTransact(global)
{
    SetTranType(ttSplit);
}

bool TSplitTransact::FitRules()
{
    // The base result is held back until the lines have been looked at, so that a split without
    // lines reports that, even when the base rules have set a message of their own.
    const bool fit = TTransact::FitRules();
    if (FCategoryList.isEmpty()) {
        SetRulesErrorMsg(QStringLiteral("收支必须设置"));
        return false;
    }
    if (!fit)
        return false;
    // Every line follows the category rule of an income or expense, and
    // every amount reads as one.
    if (!FitAmountTexts(FValueList.mid(0, FCategoryList.size()), false))
        return false;
    // mid returns fewer texts when amounts are missing, so the check above does not notice a
    // missing one. This test does, and the loop below can then index both lists with the same i.
    if (FValueList.size() < FCategoryList.size()) {
        SetRulesErrorMsg(VtAmountTextError());
        return false;
    }
    const int expenseLow = Global().Code().SC_ExpenseLow();
    Money net;
    for (int i = 0; i < FCategoryList.size(); ++i) {
        const int categoryId = TextToInt(FCategoryList.at(i));
        if (!FitCategory(categoryId))
            return false;
        const Money value = TextToMoney(FValueList.at(i));
        // Categories below SC_ExpenseLow are income and add to the net, the others subtract.
        // Income of 100 with an expense of 30 gives 70, which must appear as debits, for example
        // 50 on the first account and 20 on the second.
        net += categoryId < expenseLow ? value : -value;
    }
    // Double entry: what the accounts take in or pay out is what the lines
    // add up to.
    const bool comesIn = net >= Money();
    // Only the column that matches the direction is added up, and only for sides that name an
    // account. With no account on either side the sum is zero, so the split passes only if its
    // lines cancel out. The comparison is exact, without a tolerance.
    Money accounts;
    if (IsAccount(AcctIDA()))
        accounts += comesIn ? DebitA() : CreditA();
    if (IsAccount(AcctIDB()))
        accounts += comesIn ? DebitB() : CreditB();
    if (accounts != (comesIn ? net : -net)) {
        SetRulesErrorMsg(QStringLiteral("拆分金额合计与账户金额不符"));
        return false;
    }
    return true;
}

void TSplitTransact::LoadSplitLines()
{
    TGlobalObject &global = Global();
    // The five lists run in parallel and are emptied together, so loading again replaces the lines
    // instead of doubling them.
    FCategoryList.clear();
    FValueList.clear();
    FContactList.clear();
    FCommentList.clear();
    FLineDetailIDs.clear();
    // Each split line has a detail row of its own, and the join on DetailID brings in its payee
    // and comment. Ordering by the line's ID keeps the order in which the lines were posted.
    auto q = global.OpenSql(QStringLiteral("SELECT a.AcctID,a.Debit,a.Credit,c.Payee,c.Comment,a.DetailID FROM TranBill a,TranDetail c"
                                           " WHERE a.DetailID=c.DetailID AND a.TranID=:TranID AND a.AcctType=1"
                                           " AND a.AcctID>=:IDLow ORDER BY a.ID"),
                            QVariantList{TranID(), global.Code().SC_InExLow()});
    const int expenseLow = global.Code().SC_ExpenseLow();
    for (q->First(); !q->Eof(); q->Next()) {
        const int categoryId = NullToInt(q->Value(QStringLiteral("AcctID")));
        FCategoryList << QString::number(categoryId);
        // Mirrors AddBill, which credits income and debits expense. Reading the other column would
        // not give the amount posted there.
        FValueList << NullToCurr(q->Value(categoryId < expenseLow ? QStringLiteral("Credit") : QStringLiteral("Debit")))
                          .ToString();
        FContactList << NullToStr(q->Value(QStringLiteral("Payee")));
        FCommentList << NullToStr(q->Value(QStringLiteral("Comment")));
        FLineDetailIDs << NullToInt(q->Value(QStringLiteral("DetailID")));
    }
    global.CloseSql(q);
}

// Loads what particular classes keep outside the common record; an object of another class passes
// through unchanged. The split lines and the terms are looked up by TranID, so the record must be
// loaded first.
void VtLoadOwnParts(TTransact &t)
{
    if (auto *split = dynamic_cast<TSplitTransact *>(&t))
        split->LoadSplitLines();
    if (auto *instalments = dynamic_cast<TCardPeriodTransact *>(&t))
        instalments->LoadTranCP();
    if (auto *sell = dynamic_cast<TInveSellBuyTransact *>(&t))
        sell->LoadSoldLots();
}

// The caller decides on the detail row's ID, which is either a kept one or a new one. Number,
// place, tag and balance are repeated from the record on each row; only category, payee and
// comment belong to the part.
void TSplitTransact::ExecDetailAdd(int detailId, int categoryId, const QString &payee, const QString &comment)
{
    try {
        Global().ExecSql(QStringLiteral("INSERT INTO TranDetail (DetailID,TranID,TranNum,TranPlace,TranTag,TranBalance,"
                                        "CategoryID,Payee,Comment)"
                                        " VALUES ("
                                        ":DetailID,:TranID,:TranNum,:TranPlace,:TranTag,:TranBalance,:CategoryID,:Payee,"
                                        ":Comment)"),
                         QVariantList{detailId, TranID(), TranNum(), TranPlace(), TranTag(), ToVariant(TranBalance()),
                                      categoryId, payee, comment});
    } catch (const std::exception &e) {
        RaiseError(e, Unit(), QStringLiteral("TTransact.ExecDetailAdd"));
    }
}

void TSplitTransact::AddBill()
{
    // No system-category line and no extra accounts: the base posting is not
    // run.
    TGlobalObject &global = Global();
    TVtCode &code = global.Code();
    // A part written again keeps its detail row, and so its line (and what
    // names the line: its spread): the stored parts are matched by category,
    // in their order; only a new part draws a new detail row. A record being
    // added has just drawn its TranID: it has no split lines to take away.
    QList<QPair<int, int>> storedParts; // (detail row, category)
    if (ActionState() != asAdd) {
        // The record's main detail row is left out both here and in the DELETE, so it survives.
        // The parts have to be read first, because the DELETE removes them.
        auto q = global.OpenSql(QStringLiteral("SELECT DetailID,CategoryID FROM TranDetail WHERE TranID=:TranID"
                                               " AND DetailID<>:DetailID ORDER BY DetailID"),
                                QVariantList{TranID(), DetailID()});
        for (q->First(); !q->Eof(); q->Next())
            storedParts << qMakePair(NullToInt(q->Fields(0).Value()), NullToInt(q->Fields(1).Value()));
        global.CloseSql(q);
        global.ExecSql(QStringLiteral("Delete from TranDetail where TranID=:TranID and DetailID<>:DetailID"),
                       QVariantList{TranID(), DetailID()});
    }
    // takeAt removes the match, so two lines on one category cannot receive the same row. If rows
    // 11 and 12 are stored for category A and 13 for B, new lines A, B, A get 11, 13 and 12, and a
    // further line on A draws a new ID.
    const auto detailOf = [&](int categoryId) {
        for (qsizetype k = 0; k < storedParts.size(); ++k)
            if (storedParts.at(k).second == categoryId)
                return storedParts.takeAt(k).first;
        return code.NextDetailID();
    };
    const int currA = GetCurrIDA();
    Money net;
    for (int i = 0; i < FCategoryList.size(); ++i) {
        const int categoryId = TextToInt(FCategoryList.at(i));
        const int detailId = detailOf(categoryId);
        const Money value = TextToMoney(FValueList.value(i));
        InitBill();
        Bill.SetAcctID(categoryId);
        Bill.SetRelateAcct(AcctIDA());
        Bill.SetCurrID(currA);
        // The bill line and the detail row written after it must carry the same ID, because
        // LoadSplitLines joins them on it; a line without its detail row would not be loaded
        // again.
        Bill.SetDetailID(detailId);
        Bill.SetCashFlow(true);
        Bill.SetGainLoss(true);
        Bill.SetAcctType(1);
        // Income goes to the credit side and expense to the debit side, while net follows the sign
        // used in FitRules, so both arrive at the same direction for the accounts.
        if (categoryId < code.SC_ExpenseLow()) {
            Bill.SetCredit(value);
            net += value;
        } else {
            Bill.SetDebit(value);
            net -= value;
        }
        Bill.Add();
        ExecDetailAdd(detailId, categoryId, FContactList.value(i), FCommentList.value(i));
    }

    const bool comesIn = net >= Money();
    struct Side
    {
        int AcctID;
        int CurrID;
        Money Debit;
        Money Credit;
    };
    const Side sides[] = {{AcctIDA(), currA, DebitA(), CreditA()}, {AcctIDB(), GetCurrIDB(), DebitB(), CreditB()}};
    for (const Side &side : sides) {
        // A side without an account gets no line and no notice. FitRules leaves such a side out of
        // its sum as well.
        if (!IsAccount(side.AcctID))
            continue;
        InitBill();
        Bill.SetAcctID(side.AcctID);
        Bill.SetCurrID(side.CurrID);
        // Only the column of the net's direction is posted, the one FitRules compared with the
        // lines. An amount in the other column would not reach the bill.
        if (comesIn)
            Bill.SetDebit(side.Debit);
        else
            Bill.SetCredit(side.Credit);
        Bill.SetCashFlow(true);
        Bill.SetGainLoss(false);
        Bill.SetAcctType(0);
        Bill.Add();
        // Sends what the line actually carries rather than the record's two fields, so the notice
        // and the posted line cannot differ.
        SendBalance(side.AcctID, TranDate(), TranType(), side.CurrID, Bill.Debit(), Bill.Credit(), asAdd);
    }
}

void TSplitTransact::DeleteBill()
{
    TTransact::DeleteBill();
    // An edit may have replaced or dropped an account, so during an update both the test for an
    // account and the amounts go by the old record. Either side is given back on its own, since
    // one of them may be missing.
    if (ActionState() == asUpdate) {
        const TTransactRec &old = OldTranRecord;
        if (IsAccount(old.AcctIDA))
            SendBalance(old.AcctIDA, old.TranDate, old.TranType, old.CurrIDA, old.DebitA, old.CreditA, asDelete);
        if (IsAccount(old.AcctIDB))
            SendBalance(old.AcctIDB, old.TranDate, old.TranType, old.CurrIDB, old.DebitB, old.CreditB, asDelete);
    } else {
        if (IsAccount(AcctIDA()))
            SendBalance(AcctIDA(), TranDate(), TranType(), GetCurrIDA(), DebitA(), CreditA(), asDelete);
        if (IsAccount(AcctIDB()))
            SendBalance(AcctIDB(), TranDate(), TranType(), GetCurrIDB(), DebitB(), CreditB(), asDelete);
    }
}

// --- monthly series ----------------------------------------------------------------------

TDateTime VtMonthlyDate(const TDateTime &first, int n)
{
    // n counts from zero, so 0 gives the first date itself.
    return first.AddMonths(n);
}

QList<Money> VtSpreadInstalments(Money total, int count)
{
    if (count < 1)
        throw EVtError(kNoPeriods);
    // The number of raw units in one cent; dividing by it cuts off anything finer.
    constexpr int64_t cent = Money::Scale / 100;
    const bool negative = total < Money();
    // The split is worked out on the magnitude and the sign put back at the end, so a negative
    // total is divided exactly like its positive counterpart.
    const int64_t magnitude = negative ? -total.Raw() : total.Raw();
    const int64_t cents = magnitude / cent;
    // Whole cents per instalment, rounded down; the division must come before the multiplication.
    // For 1000.00 in 3 parts that is 100000 / 3 = 33333 cents, so the later parts are 333.33 and
    // the first is 1000.00 - 666.66 = 333.34. For 0.02 in 3 parts the later ones are zero and the
    // first takes it all.
    const int64_t each = cents / count * cent;
    // The first instalment takes every cent the division leaves and anything
    // below a cent, so the later ones are all alike.
    const int64_t first = magnitude - each * (count - 1);
    QList<Money> result;
    result.reserve(count);
    for (int i = 0; i < count; ++i) {
        const int64_t raw = i == 0 ? first : each;
        result << Money::FromRaw(negative ? -raw : raw);
    }
    return result;
}
