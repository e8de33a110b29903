#include "VtRegisterPager.h"

#include "VtGlobal.h"
#include "VtGrid.h"
#include "VtGridPager.h"
#include "VtPagedList.h"
#include "VtUtils.h"

namespace {

// One side of a comparison of places in the list: a result column, or a
// value (bound as a parameter).
struct TTerm
{
    QString Column;
    QVariant Value;
};

QList<TTerm> Columns(const QStringList &AColumns)
{
    QList<TTerm> terms;
    for (const QString &column : AColumns)
        terms << TTerm{column, {}};
    return terms;
}

QList<TTerm> Values(const QVariantList &AValues)
{
    QList<TTerm> terms;
    for (const QVariant &value : AValues)
        terms << TTerm{QString(), value};
    return terms;
}

// ALeft after ARight (before it without AAfter) in the order of the keys,
// all ascending: (l0>r0 OR (l0=r0 AND (l1>r1 OR ...))). The values go to
// AParams in the order their placeholders stand.
QString Past(const QList<TTerm> &ALeft, const QList<TTerm> &ARight, bool AAfter, QVariantList &AParams)
{
    const auto term = [&AParams](const TTerm &ATerm) {
        if (!ATerm.Column.isEmpty())
            return ATerm.Column;
        AParams << ATerm.Value;
        return QStringLiteral(":K") + QString::number(AParams.size());
    };
    const QString past = AAfter ? QStringLiteral(">") : QStringLiteral("<");
    QString sql;
    int open = 0;
    for (qsizetype k = 0; k < ALeft.size(); ++k) {
        const QString left = term(ALeft.at(k));
        const QString right = term(ARight.at(k));
        sql += left + past + right;
        if (k + 1 == ALeft.size())
            break;
        const QString leftAgain = term(ALeft.at(k));
        const QString rightAgain = term(ARight.at(k));
        sql += QStringLiteral(" OR (") + leftAgain + QStringLiteral("=") + rightAgain + QStringLiteral(" AND (");
        open += 2;
    }
    return QStringLiteral("(") + sql + QString(open, QLatin1Char(')')) + QStringLiteral(")");
}

} // namespace

TVtRegisterPager::TVtRegisterPager(VtGrid *AGrid, const TCols &ACols, const QString &AMoved, TFillRow AFillRow)
    : QObject(AGrid), FGrid(AGrid), FCols(ACols), FMoved(AMoved), FFillRow(std::move(AFillRow))
{
    // The register opens at its newest rows, as the journal does.
    FList = new TVtPagedList(AGrid, TVtGridPager::TOpensAt::End,
                             [this](TVtQuery &AQuery, int ARow) { Fill(AQuery, ARow); });
    FList->SetLineColumn(ACols.Line);
    FList->RowsAbove = [this](int ARows) {
        if (RowsAbove)
            RowsAbove(ARows);
    };
    FList->RowSelected = [this](int ARow) {
        if (RowSelected)
            RowSelected(ARow);
    };
}

TVtGridPager *TVtRegisterPager::Pager() const
{
    return FList->Pager();
}

void TVtRegisterPager::Load(const QString &AListSql, const QString &ALinesSql, const QVariantList &AParams,
                            Money ACurrent)
{
    FCurrent = ACurrent;
    // The lines' order, made total by the line's ID as the pager makes the
    // list's: the place of a row in both.
    FLines = TVtGridPager::WithoutOrder(ALinesSql);
    FLineKeys.clear();
    for (const QString &key : ALinesSql.mid(FLines.size() + 8).split(QLatin1Char(','), Qt::SkipEmptyParts))
        FLineKeys << key.trimmed();
    if (!FLineKeys.contains(QStringLiteral("ID"), Qt::CaseInsensitive))
        FLineKeys << QStringLiteral("ID");
    // The pager reads on from the list's WHERE: the statement gets one.
    const QString body = TVtGridPager::WithoutOrder(AListSql);
    FSql = body.trimmed() + QStringLiteral(" WHERE 1=1 ") + AListSql.mid(body.size());
    FParams = AParams;
    FList->Load(FSql, FParams, QStringLiteral("ID"));
}

bool TVtRegisterPager::HasMore() const
{
    return Loaded() && FList->HasMore();
}

bool TVtRegisterPager::HoldsTran(int ARow) const
{
    return ARow >= 1 && ARow < FGrid->RowCount() && !FGrid->Cells(FCols.TranID, ARow).trimmed().isEmpty()
           && FGrid->Objects(FCols.Line, ARow).isValid();
}

void TVtRegisterPager::Fill(TVtQuery &AQuery, int ARow)
{
    FFillRow(AQuery, ARow);
    // A page is read outwards from the rows held: the row next to it on
    // that side has its balance already. (The pager sets the row's line
    // after this: the neighbours are told by theirs.)
    Money balance;
    if (HoldsTran(ARow + 1)) {
        balance = FGrid->CellMoney(FCols.Balance, ARow + 1) - MovedBy(ARow + 1);
    } else if (HoldsTran(ARow - 1)) {
        balance = FGrid->CellMoney(FCols.Balance, ARow - 1) + MovedBy(ARow);
    } else {
        QVariantList keys;
        for (const TVtGridPager::TKey &key : Pager()->ListKeys())
            keys << AQuery.Value(key.Column);
        balance = BalanceAt(keys);
    }
    FGrid->SetMoneyCell(FCols.Balance, ARow, balance);
}

Money TVtRegisterPager::MovedBy(int ARow) const
{
    if (RowMoved)
        return RowMoved(ARow);
    return FGrid->CellMoney(FCols.In, ARow) - FGrid->CellMoney(FCols.Out, ARow);
}

Money TVtRegisterPager::BalanceAt(const QVariantList &AKeys) const
{
    if (MovedWhere) {
        QVariantList values;
        const QString past = Past(Columns(FLineKeys), Values(AKeys), true, values);
        return FCurrent - MovedWhere(past, values);
    }
    QVariantList params = FParams;
    const QString sql = QStringLiteral("SELECT SUM(") + FMoved + QStringLiteral(") FROM (") + FLines
                        + QStringLiteral(") WHERE ") + Past(Columns(FLineKeys), Values(AKeys), true, params);
    return FCurrent - NullToCurr(VtRequireGlobal().SqlOneValue(sql, params));
}

void TVtRegisterPager::UpdateBalances(Money ACurrent)
{
    FCurrent = ACurrent;
    int last = 0;
    for (int r = FGrid->RowCount() - 1; r >= 1 && !last; --r)
        if (!FGrid->Cells(FCols.TranID, r).trimmed().isEmpty())
            last = r;
    if (!last)
        return;
    // The bottom row held is the list's last only when nothing is left
    // after it.
    Money balance = ACurrent;
    if (FList->HasMoreAfter()) {
        const QVariantList keys = FList->KeysOfRow(last);
        if (!keys.isEmpty())
            balance = BalanceAt(keys);
    }
    for (int r = last; r >= 1; --r) {
        if (FGrid->Cells(FCols.TranID, r).trimmed().isEmpty())
            continue;
        FGrid->SetMoneyCell(FCols.Balance, r, balance);
        balance = balance - MovedBy(r);
    }
}

void TVtRegisterPager::SumList(std::function<void(Money, Money)> AShow, std::function<void()> AWaiting)
{
    // Each amount to the four places Money keeps before it is added, as the
    // rows read one by one are.
    FList->StartTotals(QStringLiteral("SELECT SUM(ROUND(IFNULL(DebitA,0),4)),SUM(ROUND(IFNULL(CreditA,0),4)) FROM (")
                           + FLines + QStringLiteral(")"),
                       FParams,
                       [AShow](TVtQuery &ARow) {
                           if (ARow.Eof())
                               AShow(Money(), Money());
                           else
                               AShow(NullToCurr(ARow.Fields(0).Value()), NullToCurr(ARow.Fields(1).Value()));
                       },
                       std::move(AWaiting));
}

bool TVtRegisterPager::SumsWaiting() const
{
    return FList->TotalsWaiting();
}

bool TVtRegisterPager::ShowTran(int ATranID)
{
    return Loaded() && FList->Reselect(QStringLiteral("TranID"), ATranID);
}
