// The transaction-type table: each type's class and caption, the factory that
// turns a stored type into an object of its class, and the deletion of stored
// transactions through their own classes.
#include "VtAccount.h"
#include "VtTransactInternal.h"
#include "VtTranProtect.h"
#include "VtTransactInsure.h"
#include "VtTransactRightDebt.h"
#include "VtTransactTransfer.h"
#include "VtTransactInvest.h"
#include "VtTransactValuable.h"

using namespace vttran;

namespace {

// Resolves a transaction type by using its ordinal as an index into one static table, whose rows
// hold the function that constructs the matching class. CreateTransact goes through that table,
// and the plan copy and the deletion by ID start from CreateTransact, so a type without a creating
// function raises EVtError before an object exists. Deleting a category first collects the records
// it touches, then deletes each through its class or, for a split with lines elsewhere, trims the
// split and saves it again. Failures leave as exceptions, and no database transaction is opened
// here: the caller holds it and rolls back.
template <class T>
TTransactClass TransactClass()
{
    // The lambda captures nothing, so the class T is all that tells one creating function from
    // another. T must derive from TTransact and be constructible from a TGlobalObject pointer. The
    // pointer returned is raw and belongs to the caller; CreateTransact wraps it at once.
    return [](TGlobalObject *global) -> TTransact * { return new T(global); };
}

// One entry of the type table. The lookups go by a row's position and do not compare Type, so a
// row in the wrong place would hand out another type's class and caption.
struct TTranTypeRow
{
    TTranType Type;
    // Plain ASCII, because it is converted with fromLatin1, unlike the caption, which goes through
    // fromUtf8.
    const char *ClassName;
    const char *Caption; // UTF-8
    // Null while the class is not part of this program yet.
    TTransactClass Class;
};

// One row per type, in ordinal order.
const std::vector<TTranTypeRow> &TypeRows()
{
    // Built on the first call and kept for the life of the program, so references to its rows stay
    // valid. A new type's row must stand at the index equal to its ordinal; inserting one in the
    // middle shifts the types after it. Types may share a class: ttSecuRight, ttSecuRightBuy and
    // ttSecuRightSell all create TSecuRightTransact.
    static const std::vector<TTranTypeRow> rows = {
        {ttNone, "TTransferTransact", "", nullptr},
        {ttAdjust, "TAdjustTransact", "余额调整", TransactClass<TAdjustTransact>()},
        {ttIncome, "TIncomeTransact", "收入", TransactClass<TIncomeTransact>()},
        {ttExpense, "TExpenseTransact", "支出", TransactClass<TExpenseTransact>()},
        {ttSplit, "TSplitTransact", "收支拆分", TransactClass<TSplitTransact>()},
        {ttTransfer, "TTransferTransact", "资金划转", TransactClass<TTransferTransact>()},
        {ttExchange, "TExchangeTransact", "外币兑换", TransactClass<TExchangeTransact>()},
        {ttBalance, "TBalanceTransact", "对账", TransactClass<TBalanceTransact>()},
        {ttFixDeposit, "TFixDepositTransact", "定期存款", TransactClass<TFixDepositTransact>()},
        {ttFixWithDraw, "TFixWithDrawTransact", "定期取款", TransactClass<TFixWithDrawTransact>()},
        {ttFixExtend, "TFixExtendTransact", "到期/续存", TransactClass<TFixExtendTransact>()},
        {ttForeign, "TForeignTransact", "外汇交易", TransactClass<TForeignTransact>()},
        {ttSecuAdjust, "TSecuAdjustTransact", "证券调整", TransactClass<TSecuAdjustTransact>()},
        {ttSecuBuy, "TSecuBuyTransact", "买入证券", TransactClass<TSecuBuyTransact>()},
        {ttSecuSell, "TSecuSellTransact", "卖出证券", TransactClass<TSecuSellTransact>()},
        {ttSecuDonate, "TSecuDonateTransact", "证券送股", TransactClass<TSecuDonateTransact>()},
        {ttSecuMatch, "TSecuMatchTransact", "证券配股", TransactClass<TSecuMatchTransact>()},
        {ttSecuNew, "TSecuNewTransact", "买入新股", TransactClass<TSecuNewTransact>()},
        {ttSecuBonus, "TSecuBonusTransact", "证券红利", TransactClass<TSecuBonusTransact>()},
        {ttSecuMature, "TSecuMatureTransact", "债券到期", TransactClass<TSecuMatureTransact>()},
        {ttSecuRight, "TSecuRightTransact", "权证行权", TransactClass<TSecuRightTransact>()},
        {ttRightNoUse, "TRightNoUseTransact", "放弃行权", TransactClass<TRightNoUseTransact>()},
        {ttFundAdjust, "TFundAdjustTransact", "基金调整", TransactClass<TFundAdjustTransact>()},
        {ttFundBuy, "TFundBuyTransact", "基金申购", TransactClass<TFundBuyTransact>()},
        {ttFundSell, "TFundSellTransact", "基金赎回", TransactClass<TFundSellTransact>()},
        {ttFundBonus, "TFundBonusTransact", "基金红利", TransactClass<TFundBonusTransact>()},
        {ttFundReInvest, "TFundReInvestTransact", "基金再投", TransactClass<TFundReInvestTransact>()},
        {ttFundTransfer, "TFundTransferTransact", "基金转换", TransactClass<TFundTransferTransact>()},
        {ttBondAdjust, "TBondAdjustTransact", "债券调整", TransactClass<TBondAdjustTransact>()},
        {ttBondBuy, "TBondBuyTransact", "债券买入", TransactClass<TBondBuyTransact>()},
        {ttBondSell, "TBondSellTransact", "债券卖出", TransactClass<TBondSellTransact>()},
        {ttBondMature, "TBondMatureTransact", "债券到期", TransactClass<TBondMatureTransact>()},
        {ttBondWithDraw, "TBondWithDrawTransact", "债券兑取", TransactClass<TBondWithDrawTransact>()},
        {ttBondBonus, "TBondBonusTransact", "债券利息", TransactClass<TBondBonusTransact>()},
        {ttOtherInveBuy, "TOtherInveBuyTransact", "其它投资", TransactClass<TOtherInveBuyTransact>()},
        {ttOtherInveSell, "TOtherInveSellTransact", "投资卖出", TransactClass<TOtherInveSellTransact>()},
        {ttOtherInveAdjust, "TOtherInveAdjustTransact", "投资调整", TransactClass<TOtherInveAdjustTransact>()},
        {ttOtherInveInex, "TOtherInveInexTransact", "投资损益", TransactClass<TOtherInveInexTransact>()},
        {ttOtherInveReInvest, "TOtherInveReInvestTransact", "其它再投", TransactClass<TOtherInveReInvestTransact>()},
        {ttInsurePay, "TInsurePayTransact", "保险缴费", TransactClass<TInsurePayTransact>()},
        {ttInsureGather, "TInsureGatherTransact", "保险返还", TransactClass<TInsureGatherTransact>()},
        {ttInsureCancel, "TInsureCancelTransact", "保险退保", TransactClass<TInsureCancelTransact>()},
        {ttInsureAdjust, "TInsureAdjustTransact", "保险调整", TransactClass<TInsureAdjustTransact>()},
        {ttLend, "TRightDebtLendTransact", "借出款项", TransactClass<TRightDebtLendTransact>()},
        {ttBorrow, "TRightDebtBorrowTransact", "借入款项", TransactClass<TRightDebtBorrowTransact>()},
        {ttGather, "TRightDebtGatherTransact", "收回借款", TransactClass<TRightDebtGatherTransact>()},
        {ttPay, "TRightDebtPayTransact", "归还借款", TransactClass<TRightDebtPayTransact>()},
        {ttPeriodGather, "TRightDebtPeriodGatherTransact", "分期收款", TransactClass<TRightDebtPeriodGatherTransact>()},
        {ttPeriodPay, "TRightDebtPeriodPayTransact", "分期还款", TransactClass<TRightDebtPeriodPayTransact>()},
        {ttBadDebt, "TRightDebtBadDebtTransact", "借款坏账", TransactClass<TRightDebtBadDebtTransact>()},
        {ttRightDebtInex, "TRightDebtInexTransact", "以债抵支", TransactClass<TRightDebtInexTransact>()},
        {ttPayForRepaid, "TRightDebtPayForRepaidTransact", "垫付", TransactClass<TRightDebtPayForRepaidTransact>()},
        {ttReimburse, "TRightDebtReimburseTransact", "报销", TransactClass<TRightDebtReimburseTransact>()},
        {ttBankBuy, "TBankBuyTransact", "理财购买", TransactClass<TBankBuyTransact>()},
        {ttBankWithDraw, "TBankWithDrawTransact", "理财赎回", TransactClass<TBankWithDrawTransact>()},
        {ttBankBonus, "TBankBonusTransact", "理财利息", TransactClass<TBankBonusTransact>()},
        {ttBankAdjust, "TBankAdjustTransact", "理财调整", TransactClass<TBankAdjustTransact>()},
        {ttGoldAdjust, "TGoldAdjustTransact", "黄金调整", TransactClass<TGoldAdjustTransact>()},
        {ttGoldBuy, "TGoldBuyTransact", "黄金买入", TransactClass<TGoldBuyTransact>()},
        {ttGoldSell, "TGoldSellTransact", "黄金卖出", TransactClass<TGoldSellTransact>()},
        {ttGoldBonus, "TGoldBonusTransact", "黄金损益", TransactClass<TGoldBonusTransact>()},
        {ttDeposit, "TDepositTransact", "存款", TransactClass<TDepositTransact>()},
        {ttWithDraw, "TWithDrawTransact", "取款", TransactClass<TWithDrawTransact>()},
        {ttValuableBuy, "TValuableBuyTransact", "资产买入", TransactClass<TValuableBuyTransact>()},
        {ttValuableSell, "TValuableSellTransact", "资产卖出", TransactClass<TValuableSellTransact>()},
        {ttValuableInex, "TValuableInexTransact", "资产收益", TransactClass<TValuableInexTransact>()},
        {ttValuableAdjust, "TValuableAdjustTransact", "资产调整", TransactClass<TValuableAdjustTransact>()},
        {ttValuableAdd, "TValuableAddTransact", "追加资产", TransactClass<TValuableAddTransact>()},
        {ttInsureBonus, "TInsureBonusTransact", "保险收益", TransactClass<TInsureBonusTransact>()},
        {ttFundNew, "TFundNewTransact", "基金认购", TransactClass<TFundNewTransact>()},
        {ttFundSplit, "TFundSplitTransact", "基金拆分", TransactClass<TFundSplitTransact>()},
        {ttSecuRightBuy, "TSecuRightTransact", "权证行权", TransactClass<TSecuRightTransact>()},
        {ttSecuRightSell, "TSecuRightTransact", "权证行权", TransactClass<TSecuRightTransact>()},
        {ttCardPeriod, "TCardPeriodTransact", "信用分期", TransactClass<TCardPeriodTransact>()},
        {ttCardPay, "TCardPayTransact", "信用还款", TransactClass<TCardPayTransact>()},
        {ttCardCash, "TCardCashTransact", "信用取现", TransactClass<TCardCashTransact>()},
    };
    return rows;
}

// The row of a type; values outside the table go with ttNone to the
// transfer class.
const TTranTypeRow &RowOf(TTranType tranType)
{
    const auto &rows = TypeRows();
    const int ordinal = int(tranType);
    // An ordinal below 0 or past the last row gets the ttNone row instead of an error. That row
    // has a class name but a null Class, so GetTransactClassName still answers TTransferTransact
    // for such a value while GetTransactClass raises.
    if (ordinal < 0 || ordinal >= int(rows.size()))
        return rows.front();
    return rows[size_t(ordinal)];
}

} // namespace

TTransactClass GetTransactClass(TTranType tranType)
{
    const TTranTypeRow &row = RowOf(tranType);
    // The message carries the number that was passed in, not that of the row found. For a value
    // outside the table the caption is empty and the class name is that of the ttNone row, so the
    // number is what identifies the bad type.
    if (!row.Class)
        throw EVtError(QStringLiteral("暂不能处理此类交易：%1（类型%2，%3）")
                           .arg(QString::fromUtf8(row.Caption))
                           .arg(int(tranType))
                           .arg(QString::fromLatin1(row.ClassName)));
    return row.Class;
}

// Lets a caller ask beforehand whether CreateTransact would raise for this type. The answer is
// false for ttNone and for values outside the table.
bool HasTransactClass(TTranType tranType)
{
    return RowOf(tranType).Class != nullptr;
}

// The name does not lead back to one type: the three rights-exercise types give the same name, and
// ttNone gives the same one as ttTransfer.
QString GetTransactClassName(TTranType tranType)
{
    return QString::fromLatin1(RowOf(tranType).ClassName);
}

std::unique_ptr<TTransact> CreateTransact(TTranType tranType, TGlobalObject *global)
{
    // The object is new and holds no stored data; the callers here follow with LoadByID or Assign.
    // An unknown type raises inside GetTransactClass, so the result is not null on that account.
    return std::unique_ptr<TTransact>(GetTransactClass(tranType)(global));
}

std::unique_ptr<TTransact> CreatePlanOccurrence(const TTransact &plan, int planId, const TDateTime &date,
                                                TGlobalObject *global)
{
    std::unique_ptr<TTransact> occurrence = CreateTransact(plan.TranType(), global);
    // Read before Assign, so the occurrence ends up with the enter way of a newly made object,
    // whatever the plan holds.
    const TEnterWay way = occurrence->CashEnterWay();
    occurrence->Assign(plan);
    occurrence->SetCashEnterWay(way);
    // The date and the plan ID are set after Assign; set earlier, they could be overwritten with
    // the plan's own values. Nothing is stored here, the caller receives an object still to be
    // added.
    occurrence->SetTranDate(date);
    occurrence->SetPlanID(planId);
    return occurrence;
}

QString GetTranTypeName(TTranType tranType)
{
    const int ordinal = int(tranType);
    // Does not go through RowOf: ordinal 0 and values outside the table give an empty string.
    // Captions are not unique either, as ttSecuMature and ttBondMature read the same, so a caption
    // cannot be turned back into a type.
    if (ordinal <= 0 || ordinal >= int(TypeRows().size()))
        return QString();
    return QString::fromUtf8(TypeRows()[size_t(ordinal)].Caption);
}

// --- deleting stored transactions ------------------------------------------------------------

void DeleteTransactByID(TGlobalObject &global, int tranId, TTranType tranType)
{
    // The type must be the one stored with the record, since it picks the class whose Delete runs
    // and thereby which additional rows are taken away.
    std::unique_ptr<TTransact> transact = CreateTransact(tranType, &global);
    transact->LoadByID(tranId);
    // A TranID of 0 after loading means that nothing was found. This is not treated as a failure,
    // so a second call for the same ID simply returns.
    if (transact->TranID() == 0)
        return; // not stored
    // A refusal (a record under date protection) stops the whole deletion:
    // the caller's transaction rolls back, and nothing is left half gone.
    if (!transact->Delete() && VtTranStored(tranId, &global))
        throw EVtError(transact->RulesErrorMsg());
}

namespace {

// The records a category's delete touches, each once, in TranID order: the
// records whose detail names the category or that have a line on it.
QList<std::pair<int, int>> CategoryRecords(TGlobalObject &global, int categoryId)
{
    QList<std::pair<int, int>> records;
    // The category is looked for in two tables, so its ID is bound twice. AcctID in TranBill holds
    // accounts and categories alike. The outer IN yields a record once, however many of its lines
    // match.
    auto q = global.OpenSql(QStringLiteral("SELECT TranID,TranType FROM TranRecord WHERE TranID IN ("
                                           "SELECT TranID FROM TranDetail WHERE CategoryID=:CategoryID"
                                           " UNION SELECT TranID FROM TranBill WHERE AcctID=:AcctID)"
                                           " ORDER BY TranID"),
                            QVariantList{categoryId, categoryId});
    for (q->First(); !q->Eof(); q->Next())
        records.append({NullToInt(q->Value(QStringLiteral("TranID"))), NullToInt(q->Value(QStringLiteral("TranType")))});
    // The rows are copied into the list and the query is closed before the caller changes the
    // tables it read.
    global.CloseSql(q);
    return records;
}

// Whether a split also has lines on other categories than this one: then it
// keeps them, and only this category's lines go.
bool SplitKeepsOtherLines(TGlobalObject &global, int tranId, int categoryId)
{
    // AcctType=1 picks the category lines, and the lower bound leaves out categories below the
    // income and expense range. A split with two lines on this category and none elsewhere counts
    // 0 and is deleted whole; with one line on another category it counts 1 and is kept.
    return NullToInt(global.SqlOneValue(QStringLiteral("SELECT Count(*) FROM TranBill WHERE TranID=:TranID"
                                                       " AND AcctType=1 AND AcctID>=:IDLow AND AcctID<>:AcctID"),
                                        QVariantList{tranId, global.Code().SC_InExLow(), categoryId}))
           > 0;
}

// Takes one category's lines out of a stored split and saves it again
// through its class, so the lines' totals and the paying accounts follow.
void RemoveSplitLines(TGlobalObject &global, int tranId, int categoryId)
{
    TSplitTransact split(&global);
    split.LoadByID(tranId);
    if (split.TranID() == 0)
        return;
    // Posting writes the split's lines back from these lists, so they must be filled before
    // Modify. Index i means the same line in each of them.
    split.LoadSplitLines();
    const QString own = QString::number(categoryId);
    const int expenseLow = global.Code().SC_ExpenseLow();
    Money oldNet;
    Money net;
    // Walks backwards, so removing entry i does not shift the entries still to be visited.
    for (int i = split.CategoryList().size() - 1; i >= 0; --i) {
        const int lineCategory = TextToInt(split.CategoryList().at(i));
        const Money value = VtAmountFromText(split.ValueList().value(i)).value_or(Money());
        // Income counts as positive and expense as negative. With income 100 and expenses 30 and
        // 250, oldNet is -180; taking out the 250 leaves a net of 70, and the direction turns.
        const Money signedValue = lineCategory < expenseLow ? value : -value;
        oldNet += signedValue;
        if (split.CategoryList().at(i) != own) {
            net += signedValue;
            continue;
        }
        split.CategoryList().removeAt(i);
        split.ValueList().removeAt(i);
        // Contacts and comments may be shorter than the category list, so each is checked before
        // its entry is removed.
        if (i < split.ContactList().size())
            split.ContactList().removeAt(i);
        if (i < split.CommentList().size())
            split.CommentList().removeAt(i);
    }
    // What the accounts pay or take in is what the lines left add up to.
    // With two paying accounts the second keeps its share while the first
    // can give up the difference; when the direction turns, the first
    // account carries it all.
    const bool comesIn = net >= Money();
    // A net of exactly zero counts as coming in, as it does in TSplitTransact::FitRules and
    // AddBill; the three must agree on the column that carries the amount.
    const bool cameIn = oldNet >= Money();
    const Money total = comesIn ? net : -net;
    TAccount *accounts = AcctList(global);
    auto isAccount = [accounts](int acctId) { return accounts && accounts->ExistAcct(acctId); };
    Money shareB;
    // If 300 went out, 200 from the first account and 100 from the second, and 50 is removed, the
    // second keeps 100 and the first pays 150. If 250 is removed, the total of 50 caps the
    // second's share at 50 and the first pays nothing.
    if (isAccount(split.AcctIDB()) && comesIn == cameIn)
        shareB = std::min(total, cameIn ? split.DebitB() : split.CreditB());
    const Money shareA = isAccount(split.AcctIDA()) ? total - shareB : Money();
    // Both columns are written on both sides, so an amount from the former direction does not stay
    // behind when the net turns.
    split.SetDebitA(comesIn ? shareA : Money());
    split.SetCreditA(comesIn ? Money() : shareA);
    split.SetDebitB(comesIn ? shareB : Money());
    split.SetCreditB(comesIn ? Money() : shareB);
    if (!split.Modify())
        throw EVtError(split.RulesErrorMsg());
}

} // namespace

TCategoryTranCount CountCategoryTransacts(TGlobalObject &global, int categoryId)
{
    TCategoryTranCount count;
    for (const auto &[tranId, tranType] : CategoryRecords(global, categoryId)) {
        // Splits counts the records that would only be trimmed, Records those that would be
        // deleted whole. A split lying entirely on this category therefore falls under Records.
        if (TTranType(tranType) == ttSplit && SplitKeepsOtherLines(global, tranId, categoryId))
            ++count.Splits;
        else
            ++count.Records;
    }
    return count;
}

// An exception from either branch ends the loop with the earlier records already changed, so the
// caller must have a transaction open around the whole call.
void DeleteCategoryTransacts(TGlobalObject &global, int categoryId)
{
    // The records are collected first, so the deletions cannot disturb the
    // walk; a record already gone with an earlier one (the rows of one
    // multi-account transaction) is skipped. A split that also holds other
    // categories keeps them: only this category's lines leave it.
    for (const auto &[tranId, tranType] : CategoryRecords(global, categoryId)) {
        const bool stillThere = NullToInt(global.SqlOneValue(
                                    QStringLiteral("SELECT Count(*) FROM TranRecord WHERE TranID=:TranID"),
                                    QVariantList{tranId}))
                                > 0;
        if (!stillThere)
            continue;
        // The same test as in CountCategoryTransacts, so what was counted as a split to be trimmed
        // is also handled as one.
        if (TTranType(tranType) == ttSplit && SplitKeepsOtherLines(global, tranId, categoryId))
            RemoveSplitLines(global, tranId, categoryId);
        else
            DeleteTransactByID(global, tranId, TTranType(tranType));
    }
}
