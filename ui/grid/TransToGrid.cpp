/*
 * Turns a transaction into cell texts through one table that pairs each column name with a
 * function reading the value. TransactToGrid chooses the row and the writer: the whole table, or a
 * fixed set of columns for a foreign-exchange record in an account register. It then overwrites
 * the cells that depend on the account looking at the record, so those steps must follow the
 * general writer. Cell texts all pass through SetNamed, which skips columns the grid lacks and
 * sets the number format before the text.
 */
#include "TransToGrid.h"

#include "VtAccount.h"
#include "VtGlobal.h"
#include "VtGrid.h"
#include "VtTranObjectCategory.h"
#include "VtTranObjectCurrency.h"
#include "VtTransact.h"
#include "VtTransactInvest.h"

#include <functional>
#include <vector>

namespace {

// The amount as the column's places show it; nothing for zero.
QString AmountText(Money value)
{
    return value.IsZero() ? QString() : value.ToString();
}

QString AccountName(const TTransact &t, int acctId)
{
    // An id that is not positive or not in the account list is shown as its number, so the cell is
    // never blank for an unknown account: an unlisted 12 gives "12".
    if (acctId > 0)
        if (TAccount *list = AcctList(t.Global()))
            if (TVtCollectionItem *item = list->FindItemID(acctId))
                return item->Name();
    return QString::number(acctId);
}

QString CurrencyName(const TTransact &t, int currId)
{
    if (currId <= 0)
        return QString();
    TCurrency *list = t.Global().CurrencyList();
    return list ? list->GetNameByID(currId) : QString();
}

QString CategoryName(const TTransact &t)
{
    const int id = t.CategoryID();
    const TVtCode &code = t.Global().Code();
    // The range is half open: SC_InExLow itself is a category, SC_InExTop is not. Ids outside it
    // give no name.
    if (id < code.SC_InExLow() || id >= code.SC_InExTop())
        return QString();
    TInexCategory *list = t.Global().InexCategoryList();
    return list ? list->GetNameByID(id) : QString();
}

QString ObjectName(const TTransact &t, int objeId)
{
    if (objeId <= 0)
        return QString();
    // Runs one query per call, so a grid with both object name columns costs up to two queries for
    // each row written.
    return NullToStr(t.Global().SqlOneValue(QStringLiteral("SELECT ObjeName FROM ObjeList WHERE ObjeID=:ObjeID"),
                                             QVariantList{objeId}));
}

QString TranCaption(const TTransact &t)
{
    return VtTranRowCaption(GetTranTypeName(t.TranType()), t.TranType(), CategoryName(t));
}

// A register's row names the record's other account after its type and
// category ("信用还款：工资卡"), as the page's own rows read; nothing when the
// other side is a category or empty.
QString RegisterCaption(const TTransact &t, int ownAcct)
{
    // With A = 5 and B = 8, the register of 5 names account 8 and the register of 8 names account
    // 5. When both sides are the same account, no name is added.
    const int other = ownAcct == t.AcctIDA() ? t.AcctIDB() : t.AcctIDA();
    QString otherName;
    if (other > 0 && other != ownAcct)
        if (TAccount *list = AcctList(t.Global()))
            if (TVtCollectionItem *item = list->FindItemID(other))
                otherName = item->Name();
    return VtJoinCaption(TranCaption(t), otherName);
}

using TCellValue = std::function<QString(const TTransact &)>;

// A known column: its name, its value, and its places when it holds amounts
// (two), prices, quantities or rates (four); -1 for any other column.
struct TColumn
{
    QString Name;
    TCellValue Value;
    int Places = -1;
};

// The known columns, in the order they are written.
const std::vector<TColumn> &ColumnTable()
{
    // Built once and shared, which works because the functions capture nothing and read only the
    // transaction passed in. Names must be unique, since KnownColumn stops at the first match.
    // Debit and credit go through AmountText and are blank for zero; quantity, price, fee and the
    // like use ToString directly.
    static const std::vector<TColumn> table = {
        {QStringLiteral("tranid"), [](const TTransact &t) { return QString::number(t.TranID()); }},
        {QStringLiteral("trannum"), [](const TTransact &t) { return t.TranNum(); }},
        {QStringLiteral("trandate"), [](const TTransact &t) { return t.TranDate().ToDateText(); }},
        {QStringLiteral("trantype"), [](const TTransact &t) { return QString::number(int(t.TranType())); }},
        {QStringLiteral("acctida"), [](const TTransact &t) { return AccountName(t, t.AcctIDA()); }},
        {QStringLiteral("currida"), [](const TTransact &t) { return QString::number(t.CurrIDA()); }},
        {QStringLiteral("debita"), [](const TTransact &t) { return AmountText(t.DebitA()); }, 2},
        {QStringLiteral("credita"), [](const TTransact &t) { return AmountText(t.CreditA()); }, 2},
        {QStringLiteral("objeida"), [](const TTransact &t) { return QString::number(t.ObjeIDA()); }},
        {QStringLiteral("acctidb"), [](const TTransact &t) { return AccountName(t, t.AcctIDB()); }},
        {QStringLiteral("curridb"), [](const TTransact &t) { return QString::number(t.CurrIDB()); }},
        {QStringLiteral("debitb"), [](const TTransact &t) { return AmountText(t.DebitB()); }, 2},
        {QStringLiteral("creditb"), [](const TTransact &t) { return AmountText(t.CreditB()); }, 2},
        {QStringLiteral("objeidb"), [](const TTransact &t) { return QString::number(t.ObjeIDB()); }},
        {QStringLiteral("quantity"), [](const TTransact &t) { return t.Quantity().ToString(); }, 4},
        {QStringLiteral("price"), [](const TTransact &t) { return t.Price().ToString(); }, 4},
        {QStringLiteral("iparam"), [](const TTransact &t) { return t.IParam().ToString(); }, 4},
        {QStringLiteral("fee"), [](const TTransact &t) { return t.Fee().ToString(); }, 2},
        {QStringLiteral("amount"), [](const TTransact &t) { return t.Amount().ToString(); }, 2},
        {QStringLiteral("cparam"), [](const TTransact &t) { return QString::number(t.CParam()); }},
        {QStringLiteral("wparam"), [](const TTransact &t) { return t.WParam(); }},
        {QStringLiteral("categoryid"), [](const TTransact &t) { return QString::number(t.CategoryID()); }},
        {QStringLiteral("payee"), [](const TTransact &t) { return t.Payee(); }},
        {QStringLiteral("validflag"), [](const TTransact &t) { return t.ValidFlag() ? QStringLiteral("-1") : QStringLiteral("0"); }},
        {QStringLiteral("checkflag"), [](const TTransact &t) { return t.CheckFlag(); }},
        {QStringLiteral("inputway"), [](const TTransact &t) { return QString::number(t.InputWay()); }},
        {QStringLiteral("bookid"), [](const TTransact &t) { return QString::number(t.BookID()); }},
        {QStringLiteral("planid"), [](const TTransact &t) { return QString::number(t.PlanID()); }},
        {QStringLiteral("comment"), [](const TTransact &t) { return t.Comment(); }},
        {QStringLiteral("trantag"), [](const TTransact &t) { return t.TranTag(); }},
        {QStringLiteral("cashacctname"), [](const TTransact &t) { return t.CashAcctName(); }},
        {QStringLiteral("debitacredita"), [](const TTransact &t) { return AmountText(t.DebitA() + t.CreditA()); }, 2},
        {QStringLiteral("trantypename"), [](const TTransact &t) { return GetTranTypeName(t.TranType()); }},
        {QStringLiteral("categoryname"), [](const TTransact &t) { return CategoryName(t); }},
        {QStringLiteral("trancaption"), [](const TTransact &t) { return TranCaption(t); }},
        {QStringLiteral("contactname"), [](const TTransact &t) { return t.Payee(); }},
        {QStringLiteral("curridaname"), [](const TTransact &t) { return CurrencyName(t, t.CurrIDA()); }},
        {QStringLiteral("curridbname"), [](const TTransact &t) { return CurrencyName(t, t.CurrIDB()); }},
        {QStringLiteral("objeidaname"), [](const TTransact &t) { return ObjectName(t, t.ObjeIDA()); }},
        {QStringLiteral("objeidbname"), [](const TTransact &t) { return ObjectName(t, t.ObjeIDB()); }},
    };
    return table;
}

const TColumn &KnownColumn(const QString &name)
{
    for (const TColumn &entry : ColumnTable())
        if (entry.Name == name)
            return entry;
    // Stands for an unknown name: its Places is -1, so SetNamed leaves the format alone, but its
    // Value is empty and calling it would throw. SetKnown may therefore be given only names from
    // the table.
    static const TColumn none;
    return none;
}

// Amount columns are money columns of the grid, so the text is formatted
// as the page's own rows are; a column the page left plain gets the kind
// here.
void SetNamed(VtGrid *AGrid, const QString &AName, int ARow, const QString &AText)
{
    const int col = AGrid->ColumnByName(AName);
    if (col < 0)
        return;
    const int places = KnownColumn(AName).Places;
    // A negative answer marks a column without a money format; one that the page has already
    // formatted keeps its own places.
    if (places >= 0 && AGrid->MoneyColumnDecimals(col) < 0) {
        if (AName == QLatin1String("quantity"))
            AGrid->SetQuantityColumn(col);
        else
            AGrid->SetMoneyColumn(col, places);
    }
    AGrid->SetCells(col, ARow, AText);
}

void SetKnown(VtGrid *AGrid, const QString &AName, int ARow, const TTransact &AValue)
{
    // The value is worked out before SetNamed looks for the column, so a name lookup runs even
    // when the grid does not have that column.
    SetNamed(AGrid, AName, ARow, KnownColumn(AName).Value(AValue));
}

} // namespace

int TTranToGrid::GetEmptyRow(VtGrid *AGrid)
{
    // Row 0 holds the headings. With RowCount 4 and rows 1 to 3 filled, the count grows to 5 and
    // row 4 is returned.
    for (int r = 1; r < AGrid->RowCount(); ++r)
        if (AGrid->Cells(0, r).isEmpty())
            return r;
    AGrid->SetRowCount(AGrid->RowCount() + 1);
    return AGrid->RowCount() - 1;
}

void TTranToGrid::ObjectToGrid(VtGrid *AGrid, const TTransact &AValue, int ARow)
{
    if (!AGrid || ARow <= 0)
        return;
    for (const TColumn &entry : ColumnTable())
        if (AGrid->ColumnByName(entry.Name) >= 0)
            SetNamed(AGrid, entry.Name, ARow, entry.Value(AValue));
}

void TTranToGrid::ForeignToAcctGrid(TTranSenderType, TActionState, const TTransact &Avalue, VtGrid *AGrid, int,
                                    int ARow, const TTransact *)
{
    if (!AGrid || ARow <= 0)
        return;
    for (const char *name : {"tranid", "trantype", "trandate", "trancaption", "curridaname"})
        SetKnown(AGrid, QString::fromLatin1(name), ARow, Avalue);
    SetNamed(AGrid, QStringLiteral("debita"), ARow, AmountText(Avalue.DebitA()));
    SetKnown(AGrid, QStringLiteral("objeidbname"), ARow, Avalue);
    // The credit cell takes side B's credit, unlike the table's "credita", which reads side A;
    // hence SetNamed with its own text instead of SetKnown. Columns not named in this method keep
    // what they held.
    SetNamed(AGrid, QStringLiteral("credita"), ARow, AmountText(Avalue.CreditB()));
    SetKnown(AGrid, QStringLiteral("wparam"), ARow, Avalue);
    SetKnown(AGrid, QStringLiteral("price"), ARow, Avalue);
    SetKnown(AGrid, QStringLiteral("contactname"), ARow, Avalue);
    SetKnown(AGrid, QStringLiteral("comment"), ARow, Avalue);
}

void TTranToGrid::TransactToGrid(TTranSenderType ASenderType, TActionState ActionState, const TTransact &Avalue,
                                 VtGrid *AGrid, int ASenderID, int ARow, const TTransact *OrginValue)
{
    if (!AGrid || (ActionState != asAdd && ActionState != asUpdate))
        return;
    // An add ignores ARow and looks for its own row.
    const int row = ActionState == asAdd ? GetEmptyRow(AGrid) : ARow;
    if (ASenderID == Avalue.AcctIDA() || ASenderID == Avalue.AcctIDB()) {
        if (ASenderType == tstAccount && Avalue.TranType() == ttForeign)
            ForeignToAcctGrid(ASenderType, ActionState, Avalue, AGrid, ASenderID, row, OrginValue);
        else
            ObjectToGrid(AGrid, Avalue, row);
        // Both writers above have put in the caption without the other account, so this must come
        // after them.
        if (ASenderType == tstAccount)
            SetNamed(AGrid, QStringLiteral("trancaption"), row, RegisterCaption(Avalue, ASenderID));
        if (ActionState == asAdd)
            AGrid->SetRowCount(AGrid->RowCount() + 1); // an empty row stays at the end
        return;
    }
    // One of the further accounts of a multi-account transaction.
    const int index = Avalue.AcctList.indexOf(QString::number(ASenderID));
    if (index < 0) {
        // The range check keeps the heading row and rows past the end from being removed. An add
        // for an account that is not in the list writes nothing.
        if (ActionState == asUpdate && row > 0 && row < AGrid->RowCount())
            AGrid->RemoveRows(row, 1); // the transaction no longer touches this account
        return;
    }
    ObjectToGrid(AGrid, Avalue, row);
    // AcctList and AmountList run in parallel: an account found at position 1 takes the amount at
    // position 1. A missing or unreadable amount becomes zero and shows as blank.
    const Money amount = VtAmountFromText(Avalue.AmountList.value(index)).value_or(Money());
    const bool credit = Avalue.CashEnterWay() == ewCredit;
    // Both cells are written, one of them blank, to replace the side A amounts ObjectToGrid has
    // just put there: 250 with ewCredit gives credit 250 and an empty debit.
    SetNamed(AGrid, QStringLiteral("credita"), row, credit ? AmountText(amount) : QString());
    SetNamed(AGrid, QStringLiteral("debita"), row, credit ? QString() : AmountText(amount));
}
