#include "VtRegisterPager.h"

#include "VtGlobal.h"
#include "VtGrid.h"
#include "VtGridPager.h"
#include "VtGridTotals.h"
#include "VtUtils.h"

namespace {

// One side of a comparison of places in the list: a result column, or a
// value (bound as a parameter).
struct TTerm
{
    QString Column;
    QVariant Value;
};

QList<TTerm> Columns(const TVtGridPager &APager)
{
    QList<TTerm> terms;
    for (const TVtGridPager::TKey &key : APager.ListKeys())
        terms << TTerm{key.Column, {}};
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
    FPager = new TVtGridPager(AGrid, TVtGridPager::TOpensAt::End,
                              [this](TVtQuery &AQuery, int ARow) { Fill(AQuery, ARow); });
    FPager->RowsAbove = [this](int ARows) {
        if (RowsAbove)
            RowsAbove(ARows);
    };
}

void TVtRegisterPager::Load(const QString &AListSql, const QVariantList &AParams, Money ACurrent)
{
    FCurrent = ACurrent;
    // The pager reads on from the list's WHERE: the statement gets one.
    FSql = TVtGridPager::WithoutOrder(AListSql).trimmed() + QStringLiteral(" WHERE 1=1 ")
           + AListSql.mid(TVtGridPager::WithoutOrder(AListSql).size());
    FParams = AParams;
    if (FTotals)
        FTotals->Cancel();
    FPager->Load(FSql, FParams, QStringLiteral("ID"));
}

bool TVtRegisterPager::HasMore() const
{
    return Loaded() && FPager->HasMore();
}

bool TVtRegisterPager::HoldsTran(int ARow) const
{
    return ARow >= 1 && ARow < FGrid->RowCount() && !FGrid->Cells(FCols.TranID, ARow).trimmed().isEmpty()
           && FGrid->Objects(FCols.Key, ARow).isValid();
}

void TVtRegisterPager::Fill(TVtQuery &AQuery, int ARow)
{
    FFillRow(AQuery, ARow);
    QVariantList keys;
    for (const TVtGridPager::TKey &key : FPager->ListKeys())
        keys << AQuery.Value(key.Column);
    FGrid->SetObjects(FCols.Key, ARow, keys);
    // A page is read outwards from the rows held: the row next to it on
    // that side has its balance already.
    Money balance;
    if (HoldsTran(ARow + 1))
        balance = FGrid->CellMoney(FCols.Balance, ARow + 1) - FGrid->CellMoney(FCols.In, ARow + 1)
                  + FGrid->CellMoney(FCols.Out, ARow + 1);
    else if (HoldsTran(ARow - 1))
        balance = FGrid->CellMoney(FCols.Balance, ARow - 1) + FGrid->CellMoney(FCols.In, ARow)
                  - FGrid->CellMoney(FCols.Out, ARow);
    else
        balance = BalanceAt(keys);
    FGrid->SetMoneyCell(FCols.Balance, ARow, balance);
}

Money TVtRegisterPager::BalanceAt(const QVariantList &AKeys) const
{
    QVariantList params = FParams;
    const QString sql = QStringLiteral("SELECT SUM(") + FMoved + QStringLiteral(") FROM (") + FPager->Sql()
                        + QStringLiteral(") WHERE ") + Past(Columns(*FPager), Values(AKeys), true, params);
    return FCurrent - NullToCurr(VtRequireGlobal().SqlOneValue(sql, params));
}

void TVtRegisterPager::UpdateBalances(Money ACurrent)
{
    FCurrent = ACurrent;
    int last = 0;
    for (int r = FGrid->RowCount() - 1; r >= 1 && !last; --r)
        if (HoldsTran(r))
            last = r;
    if (!last)
        return;
    // The bottom row held is the list's last only when nothing is left
    // after it.
    Money balance = FPager->HasMoreAfter() ? BalanceAt(FGrid->Objects(FCols.Key, last).toList()) : ACurrent;
    for (int r = last; r >= 1; --r) {
        if (FGrid->Cells(FCols.TranID, r).trimmed().isEmpty())
            continue;
        FGrid->SetMoneyCell(FCols.Balance, r, balance);
        balance = balance - FGrid->CellMoney(FCols.In, r) + FGrid->CellMoney(FCols.Out, r);
    }
}

void TVtRegisterPager::SumList(std::function<void(Money, Money)> AShow, std::function<void()> AWaiting)
{
    if (!FTotals)
        FTotals = new TVtGridTotals(FPager);
    // Each amount to the four places Money keeps before it is added, as the
    // rows read one by one are.
    FTotals->Start(QStringLiteral("SELECT SUM(ROUND(IFNULL(DebitA,0),4)),SUM(ROUND(IFNULL(CreditA,0),4)) FROM (")
                       + FPager->Sql() + QStringLiteral(")"),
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
    return FTotals && FTotals->Waiting();
}

int TVtRegisterPager::HeldRow(int ATranID) const
{
    const QString key = QString::number(ATranID);
    for (int row = 1; row < FGrid->RowCount(); ++row)
        if (FGrid->Cells(FCols.TranID, row).trimmed() == key)
            return row;
    return 0;
}

int TVtRegisterPager::CountBeyond(const QVariantList &AKeys, bool AAfter) const
{
    QVariantList params = FParams;
    const QString sql = QStringLiteral("SELECT COUNT(*) FROM (") + FPager->Sql() + QStringLiteral(") WHERE ")
                        + Past(Columns(*FPager), Values(AKeys), AAfter, params);
    return NullToInt(VtRequireGlobal().SqlOneValue(sql, params));
}

bool TVtRegisterPager::ShowTran(int ATranID, const std::function<void(int)> &AShow)
{
    int row = HeldRow(ATranID);
    if (!row && HasMore()) {
        // The record's place in the list, read by its ID, not by the rows.
        QVariantList keys;
        {
            QString columns;
            for (const TVtGridPager::TKey &key : FPager->ListKeys())
                columns += (columns.isEmpty() ? QString() : QStringLiteral(",")) + key.Column;
            TVtQueryPtr q = VtRequireGlobal().OpenSql(QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM (")
                                                          + FPager->Sql() + QStringLiteral(") WHERE TranID=:TranID LIMIT 1"),
                                                      FParams + QVariantList{ATranID});
            if (q->RecordCount() < 1)
                return false;
            q->First();
            for (const TVtGridPager::TKey &key : FPager->ListKeys())
                keys << q->Value(key.Column);
        }
        int first = 0;
        for (int r = 1; r < FGrid->RowCount() && !first; ++r)
            if (HoldsTran(r))
                first = r;
        // Above the rows held when the first of them lies after it.
        bool before = true;
        if (first) {
            QVariantList params;
            const QString sql =
                Past(Values(FGrid->Objects(FCols.Key, first).toList()), Values(keys), true, params);
            before = NullToInt(VtRequireGlobal().SqlOneValue(
                         QStringLiteral("SELECT CASE WHEN ") + sql + QStringLiteral(" THEN 1 ELSE 0 END"), params))
                     == 1;
        }
        // From the list's other end when the record is nearer to it.
        const bool more = before ? FPager->HasMoreBefore() : FPager->HasMoreAfter();
        if (more && CountBeyond(keys, !before) < CountBeyond(keys, before)) {
            FPager->JumpToEnd(before);
            before = !before;
        }
        const auto side = before ? TVtGridPager::TSide::Before : TVtGridPager::TSide::After;
        row = HeldRow(ATranID);
        while (!row && FPager->ReadPage(side, false))
            row = HeldRow(ATranID);
    }
    if (!row)
        return false;
    AShow(row);
    return true;
}
