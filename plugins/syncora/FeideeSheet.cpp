/*
 * Reads the export in two passes over the same rows, because what a transfer means depends on the
 * kinds of its two accounts, and these may only show in a later row. FirstPass rebuilds FAccts
 * from the names and opening balances; SecondPass sends each row through WriteXML, which picks one
 * of three writers by the type cell. Only WriteTransferXML looks the kinds up, through AcctKind,
 * so running SecondPass alone loses the loans but not the other records. Each writer checks the
 * range first and then adds one TDetailTran to the caller's document.
 */
#include "FeideeSheet.h"

#include "VtDetailFormKit.h"

#include "VtSheetFile.h"
#include "VtUtils.h"

#include <algorithm>

namespace syncora {

namespace {

QString Entry(const QString &name, int code)
{
    return name + QLatin1Char('=') + QString::number(code);
}

// The part must end in a null character, since fromUtf16 is given no length.
bool Has(const QString &text, const char16_t *part)
{
    return text.contains(QString::fromUtf16(part));
}

} // namespace

TFeideeSheet::TFeideeSheet(TDetailXmlWriter &xml, const TDateTime &fromDate, const TDateTime &endDate)
    : FXml(xml), FFromDate(fromDate), FEndDate(endDate)
{
}

// Column n lands at index n - 1, so the writers find the type (A) at 0, the accounts (E, F) at 4
// and 5, the amount (G) at 6 and column K at 10.
QStringList TFeideeSheet::Row(const TVtSheetFile &file, int row)
{
    QStringList cells;
    cells.reserve(Columns);
    for (int col = 1; col <= Columns; ++col)
        cells << file.Cell(0, row, col);
    return cells;
}

// Keeps FAccts sorted by inserting at the place a binary search finds. Only the same name with the
// same code is a duplicate, upper and lower case being equal; one name may stand there with
// several codes.
void TFeideeSheet::AddAcct(const QString &name, int code)
{
    const QString entry = Entry(name, code);
    // The order here and the equality test below must use the same case-insensitive comparison of
    // the same text, or the search would miss duplicates.
    const auto less = [](const QPair<QString, int> &a, const QString &b) {
        return Entry(a.first, a.second).compare(b, Qt::CaseInsensitive) < 0;
    };
    const auto at = std::lower_bound(FAccts.begin(), FAccts.end(), entry, less);
    if (at != FAccts.end() && Entry(at->first, at->second).compare(entry, Qt::CaseInsensitive) == 0)
        return; // an exact duplicate
    FAccts.insert(at, {name, code});
}

QStringList TFeideeSheet::AcctList() const
{
    QStringList list;
    for (const auto &a : FAccts)
        list << Entry(a.first, a.second);
    return list;
}

// For a name with several codes the lowest one wins, as the codes all have two digits and sort
// alike as text and as numbers: with "X=11" and "X=43" in the list the answer is 11. No kind has
// the code 0, so it can stand for an unknown account.
int TFeideeSheet::AcctKind(const QString &name) const
{
    for (const auto &a : FAccts)
        if (a.first.compare(name, Qt::CaseInsensitive) == 0)
            return a.second;
    return 0;
}

// Each row teaches at most one account, by the first test that matches. Opening balances come
// before the words in the names, and account E before account F. Starting from an empty list keeps
// the accounts of an earlier workbook out.
void TFeideeSheet::FirstPass(const TVtSheetFile &file)
{
    FAccts.clear();
    if (file.SheetCount() == 0)
        return;
    const int last = file.RowCount(0);
    for (int r = 2; r <= last; ++r) {
        const QString t = file.Cell(0, r, 1);
        if (t.isEmpty())
            break;
        const QString a = file.Cell(0, r, 5);
        const QString b = file.Cell(0, r, 6);
        const QString k = file.Cell(0, r, 11);
        // This must stay ahead of the payable test two branches down, which asks the same without
        // 卡 and would take the cards too. An opening debt on "信用卡" gives 50, while an expense row
        // on "储蓄卡" falls through to the test for 卡 and gives 11.
        if (Has(t, u"负债变更") && Has(k, u"期初债务") && Has(a, u"卡"))
            AddAcct(a, fakCard);
        else if (Has(t, u"债权变更") && Has(k, u"期初债权"))
            AddAcct(a, fakReceivable);
        else if (Has(t, u"负债变更") && Has(k, u"期初债务"))
            AddAcct(a, fakPayable);
        else if (Has(a, u"应收"))
            AddAcct(a, fakReceivable);
        else if (Has(b, u"应收"))
            AddAcct(b, fakReceivable);
        else if (Has(a, u"应付"))
            AddAcct(a, fakPayable);
        else if (Has(b, u"应付"))
            AddAcct(b, fakPayable);
        else if (Has(a, u"行") || Has(a, u"卡"))
            AddAcct(a, fakBank);
        else if (Has(a, u"支"))
            AddAcct(a, fakPayment);
    }
}

// A row outside the range makes WriteXML answer false, which is no error and is passed over. An
// exception ends the pass and leaves the records already added in the document.
void TFeideeSheet::SecondPass(const TVtSheetFile &file)
{
    if (file.SheetCount() == 0)
        return;
    const int last = file.RowCount(0);
    for (int r = 2; r <= last; ++r) {
        const QStringList row = Row(file, r);
        if (row.at(0).isEmpty())
            break;
        WriteXML(row);
    }
}

void TFeideeSheet::Read(const TVtSheetFile &file)
{
    FirstPass(file);
    SecondPass(file);
}

bool TFeideeSheet::WriteXML(const QStringList &ARow)
{
    const QString type = ARow.value(0);
    // Tested first, so a type holding 变更 is an adjustment whatever else it holds.
    if (Has(type, u"变更"))
        return WriteAdjustXML(ARow);
    if (Has(type, u"收入") || Has(type, u"支出"))
        return WriteInExXML(ARow);
    return WriteTransferXML(ARow);
}

QString TFeideeSheet::DateOf(const QStringList &ARow)
{
    return ARow.value(1).left(10);
}

// The time follows the date: "2014-11-13 10:05:00" gives "10:05:00", as
// does "2014-11-1310:05:00".
QString TFeideeSheet::TimeOf(const QStringList &ARow)
{
    return ARow.value(1).mid(10).trimmed().left(8);
}

bool TFeideeSheet::InRange(const QStringList &ARow) const
{
    return TDetailFormKit::InDateRange(DateOf(ARow), FFromDate, FEndDate);
}

// An income, expense or adjustment record: one account (column E), the
// amount (G) as the element named, and columns H to J as "Institution",
// "TranTag" and "Comment"; the category, when asked, follows "TranTime".
TDetailTran TFeideeSheet::OneAccountRecord(const QStringList &ARow, const QString &type, TDetailTypeID typeId,
                                           const QString &amountElement, bool withCategory)
{
    TDetailTran t;
    t.TranType = type;
    t.TypeID = typeId;
    t.TranDate = DateOf(ARow);
    t.TranTime = TimeOf(ARow);
    // amountElement both chooses the field filled next and is listed in Elements, so the two
    // agree. Any name other than "DebitA" puts the amount into CreditA.
    t.AcctA = ARow.value(4);
    (amountElement == QLatin1String("DebitA") ? t.DebitA : t.CreditA) = ARow.value(6);
    t.Institution = ARow.value(7);
    t.TranTag = ARow.value(8);
    t.Comment = ARow.value(9);
    t.Elements = {QStringLiteral("TranType"), QStringLiteral("TranDate"), QStringLiteral("TranTime")};
    if (withCategory)
        t.Elements << QStringLiteral("Category");
    t.Elements << QStringLiteral("AcctA") << amountElement << QStringLiteral("Institution")
               << QStringLiteral("TranTag") << QStringLiteral("Comment");
    return t;
}

bool TFeideeSheet::WriteInExXML(const QStringList &ARow)
{
    if (!InRange(ARow))
        return false;
    const bool income = ARow.value(0) == QStringLiteral("收入");
    TDetailTran t = OneAccountRecord(ARow, ARow.value(0), income ? dtiIncome : dtiExpense,
                                     income ? QStringLiteral("DebitA") : QStringLiteral("CreditA"), true);
    // OneAccountRecord only lists the element "Category"; its values are filled in here, before
    // the record is added.
    t.Category = ARow.value(2);
    t.SubCategory = ARow.value(3);
    t.CateType = income ? dctIncome : dctExpense;
    FXml.AddTran(t);
    return true;
}

bool TFeideeSheet::WriteAdjustXML(const QStringList &ARow)
{
    if (!InRange(ARow))
        return false;
    // 负债变更 puts the amount into CreditA, every other adjustment into DebitA. The amount's text is
    // passed on as it stands, sign included.
    const bool debt = Has(ARow.value(0), u"负债");
    FXml.AddTran(OneAccountRecord(ARow, QStringLiteral("余额调整"), dtiAdjust,
                                  debt ? QStringLiteral("CreditA") : QStringLiteral("DebitA"), false));
    return true;
}

bool TFeideeSheet::WriteTransferXML(const QStringList &ARow)
{
    if (!InRange(ARow))
        return false;
    const QString from = ARow.value(4), to = ARow.value(5), amount = ARow.value(6), remark = ARow.value(10);
    const int fromKind = AcctKind(from), toKind = AcctKind(to);

    // The rules in their order: the first that matches decides.
    struct TRule
    {
        bool Matches;
        TDetailTypeID Type;
        const char16_t *Text;
        bool Reverse; // the money comes into the second account's side A
    };
    // The last rule matches every row, so find_if always finds one and its result can be
    // dereferenced; a new rule belongs above it. The order also settles overlaps: from a
    // receivable to a payable account is 收债, not 还债.
    const TRule rules[] = {
        {fromKind == fakReceivable, dtiGather, u"收债", false},
        {fromKind == fakPayable, dtiBorrow, u"借入", false},
        {toKind == fakPayable, dtiPay, u"还债", true},
        {toKind == fakReceivable && !Has(remark, u"代付"), dtiLend, u"借出", true},
        {toKind == fakReceivable && Has(remark, u"代付"), dtiPayForRepaid, u"垫付", true},
        {true, dtiTransfer, u"资金划转", false},
    };
    const TRule &rule = *std::find_if(std::begin(rules), std::end(rules), [](const TRule &r) { return r.Matches; });

    TDetailTran t;
    t.TranType = QString::fromUtf16(rule.Text);
    t.TypeID = rule.Type;
    t.TranDate = DateOf(ARow);
    t.TranTime = TimeOf(ARow);
    QStringList elements{QStringLiteral("TranDate"), QStringLiteral("TranTime"), QStringLiteral("AcctA")};
    // Either way the account paid from gets the credit and the one paid into the debit; Reverse
    // only decides which of them is account A. For 500 from "储蓄卡" to "应收款" (kind 43) without 代付,
    // the rule is 借出: AcctA is "应收款" with DebitA 500, AcctB is "储蓄卡" with CreditB 500.
    if (rule.Reverse) {
        t.AcctA = to;
        t.DebitA = amount;
        t.AcctB = from;
        t.CreditB = amount;
        elements << QStringLiteral("DebitA") << QStringLiteral("AcctB") << QStringLiteral("CreditB");
    } else {
        t.AcctA = from;
        t.CreditA = amount;
        t.AcctB = to;
        t.DebitB = amount;
        elements << QStringLiteral("CreditA") << QStringLiteral("AcctB") << QStringLiteral("DebitB");
    }
    // Transfers read H as the payee, which moves the institution, tag and comment one column to
    // the right of where OneAccountRecord takes them.
    t.Payee = ARow.value(7);
    t.Institution = ARow.value(8);
    t.TranTag = ARow.value(9);
    t.Comment = remark;
    // TranType is listed after the accounts and amounts here, while OneAccountRecord lists it
    // first.
    elements << QStringLiteral("TranType") << QStringLiteral("Payee") << QStringLiteral("Institution")
             << QStringLiteral("TranTag") << QStringLiteral("Comment");
    t.Elements = elements;
    FXml.AddTran(t);
    return true;
}

} // namespace syncora
