/*
 * Stores savings goals in GoalList and works out how far each has come. One column list and one
 * value list, kept in the same order, serve both the insert and the update, while loading reads
 * the columns back by name. Progress is computed on request: the goal's accounts, or the book's
 * net worth, are valued in the base currency at a day, the value at the begin date is taken off
 * where the goal asks for it, and the result is converted to the goal's currency. Goals reach the
 * database and the currency and account lists through the global object of the list that holds
 * them.
 */
#include "VtPlanGoal.h"

#include "VtAccount.h"
#include "VtAlert.h"
#include "VtDateUtils.h"
#include "VtGlobal.h"
#include "VtReport.h"
#include "VtTranObjectCurrency.h"

namespace {

const QString kUnit = QStringLiteral("VtPlan");

// GoalList's columns after the key, in table order; the kind flags sit
// between AllAcct and Comment.
QStringList GoalColumns()
{
    // The order here is a contract with ColumnValues, which lists its values in the same sequence.
    // A column added, moved or dropped in one must change in the other, or values land in the
    // wrong columns.
    QStringList c{QStringLiteral("GoalName"),   QStringLiteral("CurrID"),     QStringLiteral("GoalType1"),
                  QStringLiteral("GoalType2"),  QStringLiteral("GoalType3"),  QStringLiteral("GoalAmount"),
                  QStringLiteral("AmountType"), QStringLiteral("CalcWay"),    QStringLiteral("BeginDate"),
                  QStringLiteral("EndDate"),    QStringLiteral("Motto"),      QStringLiteral("GoalRank"),
                  QStringLiteral("EndFlag"),    QStringLiteral("FinishAmount"), QStringLiteral("FinishComment"),
                  QStringLiteral("AllAcct")};
    for (int i = 0; i < TGoalItem::KindFlagCount; ++i)
        c << QString::fromLatin1(TGoalItem::KindFlagColumn(i));
    c << QStringLiteral("Comment");
    return c;
}

} // namespace

// Column name of the kind flag at this index. The position ties a name to its slot in FKindFlags
// for saving and loading alike, so reordering the names would attach flags to other account kinds.
// The index is not checked and must lie in 0..KindFlagCount-1.
const char *TGoalItem::KindFlagColumn(int index)
{
    static const char *const columns[KindFlagCount] = {
        "CashAcct",      "CurrentAcct",   "FixAcct",       "ForeignAcct",     "SecuCashAcct",
        "SecurityAcct",  "OpenFundAcct",  "BondAcct",      "OtherInveAcct",   "InsureAcct",
        "GuaranteeAcct", "ValuableAcct",  "InventoryAcct", "ReceivablesAcct", "RightDebtAcct",
        "RightAcct",     "CardAcct",      "LoanAcct",      "DebtAcct",        "PayablesAcct"};
    return columns[index];
}

TGoalItem::TGoalItem()
    : FGoalType3(QStringLiteral("短期目标")), FGoalRank(QStringLiteral("一般"))
{
    const TDateTime today = TDateTime::Today();
    FBeginDate = today;
    FEndDate = TVtDateTime::IncYear(today, 1);
    // Without a global object there is no base currency to ask for, so a fixed currency ID stands
    // in.
    if (TGlobalObject *global = VtGlobalObject())
        FCurrID = global->Code().SC_BASECURR();
    else
        FCurrID = 50000001;
}

TGlobalObject &TGoalItem::Global() const
{
    // An item that sits in no TGoal list passes null on to VtRequireGlobal.
    auto *list = dynamic_cast<TGoal *>(VtCollection());
    return VtRequireGlobal(list ? list->GlobalObject() : nullptr);
}

void TGoalItem::Assign(const TPersistent &source)
{
    // A source of another type skips the field copy and goes straight to the base class. The
    // goal's ID is not among the fields copied here.
    if (const auto *s = dynamic_cast<const TGoalItem *>(&source)) {
        FGoalType1 = s->FGoalType1;
        FGoalType2 = s->FGoalType2;
        FGoalType3 = s->FGoalType3;
        FCurrID = s->FCurrID;
        FGoalAmount = s->FGoalAmount;
        FAmountType = s->FAmountType;
        FCalcWay = s->FCalcWay;
        FBeginDate = s->FBeginDate;
        FEndDate = s->FEndDate;
        FMotto = s->FMotto;
        FGoalRank = s->FGoalRank;
        FEndFlag = s->FEndFlag;
        FFinishAmount = s->FFinishAmount;
        FFinishComment = s->FFinishComment;
        FAllAcct = s->FAllAcct;
        FKindFlags = s->FKindFlags;
        FComment = s->FComment;
    }
    TVtCollectionItem::Assign(source);
}

// Values in the order of GoalColumns, without the key: Add puts the ID in front and Update puts it
// at the end, each matching where :GoalID stands in its statement.
QVariantList TGoalItem::ColumnValues() const
{
    QVariantList v{FName,           FCurrID,      FGoalType1, FGoalType2,          FGoalType3,
                   ToVariant(FGoalAmount), FAmountType, FCalcWay, ToVariant(FBeginDate), ToVariant(FEndDate),
                   FMotto,          FGoalRank,    FEndFlag,   ToVariant(FFinishAmount), FFinishComment,
                   FAllAcct};
    for (bool flag : FKindFlags)
        v << flag;
    v << FComment;
    return v;
}

void TGoalItem::Add()
{
    try {
        TGlobalObject &global = Global();
        const int id = global.Code().GoalNextID();
        const QStringList columns = GoalColumns();
        global.ExecSql(QStringLiteral("INSERT INTO GoalList (GoalID,") + columns.join(QLatin1Char(','))
                           + QStringLiteral(") VALUES (:GoalID,:") + columns.join(QStringLiteral(",:"))
                           + QLatin1Char(')'),
                       QVariantList{id} + ColumnValues());
        // Set only after the insert has gone through, so a failed insert leaves the item with its
        // former ID.
        FID = id;
    } catch (const std::exception &e) {
        RaiseError(e, kUnit, QStringLiteral("TGoalItem.Add"));
    }
}

void TGoalItem::Update()
{
    try {
        QString sets;
        for (const QString &c : GoalColumns())
            sets += (sets.isEmpty() ? QString() : QStringLiteral(",")) + c + QStringLiteral("=:") + c;
        Global().ExecSql(QStringLiteral("UPDATE GoalList SET ") + sets + QStringLiteral(" WHERE GoalID=:GoalID"),
                         ColumnValues() << FID);
    } catch (const std::exception &e) {
        RaiseError(e, kUnit, QStringLiteral("TGoalItem.Update"));
    }
}

void TGoalItem::Delete()
{
    try {
        TGlobalObject &global = Global();
        // The same key serves the goal's own row and its rows in GoalItem and GoalEnd. The object
        // itself stays in its list.
        const QVariantList id{FID};
        global.ExecSql(QStringLiteral("DELETE FROM GoalList WHERE GoalID=:GoalID"), id);
        global.ExecSql(QStringLiteral("DELETE FROM GoalItem WHERE GoalID=:GoalID"), id);
        global.ExecSql(QStringLiteral("DELETE FROM GoalEnd WHERE GoalID=:GoalID"), id);
        // Its raised alerts go with it.
        if (auto *alerts = dynamic_cast<TAlertMaster *>(global.AlertList()))
            alerts->DeleteObjectPoolItems(FID, {alGoal});
    } catch (const std::exception &e) {
        RaiseError(e, kUnit, QStringLiteral("TGoalItem.Delete"));
    }
}

// Value of the goal at a day, in the base currency. With FAllAcct it is the book's net worth, zero
// when the query gives no row, and the per-account settings play no part. Otherwise the balance
// rows are first gathered per account, then each account adds its share by its own CalcWay: 1 a
// fixed amount, 2 a per cent, anything else the whole value.
Money TGoalItem::ValueAt(TGlobalObject &global, const TDateTime &ADate)
{
    if (FAllAcct) {
        const TReportSql sql = TVtReport::SqlAssetDebtNetWorthBalance(ADate, TReportSql());
        TVtQueryPtr q = global.OpenSql(sql.Text, sql.Values);
        const Money netWorth = q->IsEmpty() ? Money() : NullToCurr(q->Value(QStringLiteral("NetWorth")));
        global.CloseSql(q);
        return netWorth;
    }
    const int baseCurr = global.Code().SC_BASECURR();
    TCurrency *currencies = global.CurrencyList();
    TAccount *accounts = AcctList(global);
    // One entry per account: a fixed amount caps the account's whole value,
    // in the account's own currency, whatever currencies it holds.
    struct TAcctValue
    {
        int Way = 0;
        Money Setting;   // the fixed amount or the per cent
        Money Base;      // the whole value in the base currency
        Money Own;       // the rows in the account's currency, in it
        Money OtherBase; // the rows in other currencies, in the base currency
    };
    // Keeps the accounts in the order the query first names them, since a QHash has no stable
    // order.
    QList<int> order;
    QHash<int, TAcctValue> values;
    const TReportSql sql = TVtReport::SqlGoalBalance(FID, ADate, TReportSql());
    TVtQueryPtr q = global.OpenSql(sql.Text, sql.Values);
    for (q->First(); !q->Eof(); q->Next()) {
        const int acctId = NullToInt(q->Value(QStringLiteral("AcctID")));
        // Must come before the lookup below, because operator[] inserts the missing account and
        // contains would then be true.
        if (!values.contains(acctId))
            order << acctId;
        TAcctValue &v = values[acctId];
        // The setting is repeated on the account's rows and simply overwritten, not summed. It is
        // the row's CalcWay that decides here, not the goal's FCalcWay.
        v.Way = NullToInt(q->Value(QStringLiteral("CalcWay")));
        v.Setting = NullToCurr(q->Value(QStringLiteral("AcctValue")));
        const Money rmbValue = NullToCurr(q->Value(QStringLiteral("RMBValue")));
        v.Base += rmbValue;
        const TAcctBasicItem *acct = accounts ? accounts->FindItemID(acctId) : nullptr;
        // Rows already in the account's currency keep their market value, which spares them a
        // conversion there and back. An account not found in the list has all its rows counted as
        // OtherBase.
        if (acct && NullToInt(q->Value(QStringLiteral("ObjeID"))) == acct->CurrID())
            v.Own += NullToCurr(q->Value(QStringLiteral("MarketValue")));
        else
            v.OtherBase += rmbValue;
    }
    global.CloseSql(q);
    Money total;
    for (int acctId : order) {
        const TAcctValue &v = values.value(acctId);
        switch (v.Way) {
        case 1: {
            const TAcctBasicItem *acct = accounts ? accounts->FindItemID(acctId) : nullptr;
            const int acctCurr = acct ? acct->CurrID() : baseCurr;
            // Brings the whole account into its own currency to compare it with the cap. With Own
            // 100, OtherBase 350 and 7 base units to one account unit, own is 100 + 50 = 150 and
            // Base is 700 + 350 = 1050. A setting of 200 covers that and adds 1050; a setting of
            // 120 adds 120 x 7 = 840. An unknown account is compared in the base currency.
            const Money own = v.Own + currencies->ConvertCurrency(baseCurr, acctCurr, v.OtherBase);
            total += v.Setting >= own ? v.Base : currencies->ConvertCurrency(acctCurr, baseCurr, v.Setting);
            break;
        }
        case 2:
            // Setting per cent of the whole value, one rounding.
            total += Money::FromRaw(VtDivRoundHalfEven(__int128(v.Base.Raw()) * v.Setting.Raw(), Money::Scale * 100));
            break;
        default:
            total += v.Base;
            break;
        }
    }
    return total;
}

Money TGoalItem::GetToDayBalance(const TDateTime &AToDate)
{
    TGlobalObject &global = Global();
    // Progress stops at the goal's end date: a later day is valued as of FEndDate.
    const TDateTime day = std::min(AToDate.DateOnly(), FEndDate.DateOnly());
    Money progress = ValueAt(global, day);
    // Amount type 1 counts only the growth since the begin date: 1000 now against 400 then gives
    // 600. Both values are in the base currency, so the difference is converted once, below.
    if (FAmountType == 1)
        progress -= ValueAt(global, FBeginDate);
    return global.CurrencyList()->ConvertCurrency(global.Code().SC_BASECURR(), FCurrID, progress);
}

Money TGoalItem::GetBalance()
{
    return GetToDayBalance(TDateTime::Today());
}

// --- TGoal ------------------------------------------------------------------------

void TGoal::LoadFromDB()
{
    // The list is rebuilt from scratch, so a second load does not double the goals.
    Clear();
    TGlobalObject &global = VtRequireGlobal(FGlobal);
    // No ORDER BY: the goals stand in whatever order the database returns them.
    TVtQueryPtr q = global.OpenSql(QStringLiteral("SELECT * FROM GoalList"));
    for (q->First(); !q->Eof(); q->Next()) {
        auto *g = Add<TGoalItem>();
        auto str = [&](const char *c) { return NullToStr(q->Value(QString::fromLatin1(c))); };
        auto num = [&](const char *c) { return NullToInt(q->Value(QString::fromLatin1(c))); };
        auto cur = [&](const char *c) { return NullToCurr(q->Value(QString::fromLatin1(c))); };
        auto flag = [&](const char *c) { return NullToBool(q->Value(QString::fromLatin1(c))); };
        g->SetID(num("GoalID"));
        g->SetName(str("GoalName"));
        g->FCurrID = num("CurrID");
        g->FGoalType1 = num("GoalType1");
        g->FGoalType2 = str("GoalType2");
        g->FGoalType3 = str("GoalType3");
        g->FGoalAmount = cur("GoalAmount");
        g->FAmountType = num("AmountType");
        g->FCalcWay = num("CalcWay");
        g->FBeginDate = NullToDate(q->Value(QStringLiteral("BeginDate")));
        g->FEndDate = NullToDate(q->Value(QStringLiteral("EndDate")));
        g->FMotto = str("Motto");
        g->FGoalRank = str("GoalRank");
        g->FEndFlag = flag("EndFlag");
        g->FFinishAmount = cur("FinishAmount");
        g->FFinishComment = str("FinishComment");
        g->FAllAcct = flag("AllAcct");
        // Uses the same index for name and slot as ColumnValues does when saving, so each flag
        // returns to its place.
        for (int i = 0; i < TGoalItem::KindFlagCount; ++i)
            g->FKindFlags[size_t(i)] = flag(TGoalItem::KindFlagColumn(i));
        g->FComment = str("Comment");
    }
    global.CloseSql(q);
}
