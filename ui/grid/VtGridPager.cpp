#include "VtGridPager.h"

#include "VtBusyCursor.h"
#include "VtGlobal.h"
#include "VtGrid.h"

#include <QScopeGuard>
#include <QScrollBar>

#include <algorithm>

namespace {

int &PageRowsSetting()
{
    static int rows = 1000;
    return rows;
}

} // namespace

TVtGridPager::TVtGridPager(VtGrid *AGrid, TOpensAt AOpensAt, TFillRow AFillRow)
    : QObject(AGrid), FGrid(AGrid), FOpensAt(AOpensAt), FFillRow(std::move(AFillRow))
{
    // The grid scrolled to the far side of the rows held reads the page
    // beyond it.
    QScrollBar *bar = FGrid->verticalScrollBar();
    connect(bar, &QScrollBar::valueChanged, this, [this, bar](int AValue) {
        if (FMore && !FReading && AValue == (FOpensAt == TOpensAt::End ? bar->minimum() : bar->maximum()))
            ReadPage();
    });
    // A grid grown taller than its rows has nothing to scroll: it reads on
    // until it has.
    connect(bar, &QScrollBar::rangeChanged, this, [this](int AMin, int AMax) {
        if (FMore && AMax <= AMin)
            ReadWhenNoScroll();
    });
}

int TVtGridPager::PageRows()
{
    return PageRowsSetting();
}

void TVtGridPager::SetPageRows(int ARows)
{
    PageRowsSetting() = std::max(1, ARows);
}

QString TVtGridPager::WithoutOrder(const QString &AListSql)
{
    // The list statements end in their ORDER BY; nothing of theirs after it.
    const qsizetype at = AListSql.lastIndexOf(QLatin1String("ORDER BY"), -1, Qt::CaseInsensitive);
    return at < 0 ? AListSql : AListSql.left(at);
}

void TVtGridPager::Load(const QString &ASql, const QVariantList &AParams, const QString &AUniqueKey)
{
    FMore = false;
    FEdge.clear();
    FKeys.clear();
    FParams = AParams;
    // The list's own order, made total by the unique key, is the keyset the
    // pages are read by.
    const qsizetype orderAt = ASql.lastIndexOf(QLatin1String("ORDER BY"), -1, Qt::CaseInsensitive);
    const QString order = orderAt < 0 ? QString() : ASql.mid(orderAt + 8);
    for (const QString &key : order.split(QLatin1Char(','), Qt::SkipEmptyParts))
        FKeys << key.trimmed();
    if (!FKeys.contains(AUniqueKey, Qt::CaseInsensitive))
        FKeys << AUniqueKey;
    QString keys;
    for (int k = 0; k < FKeys.size(); ++k)
        keys += FKeys.at(k) + QStringLiteral(" AS VtPageKey") + QString::number(k) + QLatin1Char(',');
    const QString body = WithoutOrder(ASql).trimmed();
    // Every list statement starts with "SELECT ".
    FSql = QStringLiteral("SELECT ") + keys + body.mid(7);

    FGrid->setUpdatesEnabled(false);
    FGrid->ClearRows();
    FGrid->SetRowCount(1);
    FGrid->setUpdatesEnabled(true);
    FGrid->SetRestReader([this] {
        if (FMore) {
            VtBusyUntilIdle();
            ReadPage(true);
        }
    });
    FMore = true;
    // Pages are read until the rows fill the grid's height: the grid must
    // scroll for its far row to be scrolled to.
    while (ReadPage() && (FGrid->RowCount() - 1) * FGrid->DefaultRowHeight() <= FGrid->viewport()->height()) {
    }
}

void TVtGridPager::ReadWhenNoScroll()
{
    // Read once the grid has laid itself out, not inside its layout.
    if (FCheckQueued)
        return;
    FCheckQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            FCheckQueued = false;
            QScrollBar *bar = FGrid->verticalScrollBar();
            if (!FMore || FReading || !FGrid->isVisible())
                return;
            FGrid->doItemsLayout();
            if (bar->maximum() <= bar->minimum())
                ReadPage();
        },
        Qt::QueuedConnection);
}

bool TVtGridPager::ReadPage(bool AAll)
{
    if (!FMore || FReading)
        return false;
    FReading = true;
    const auto done = qScopeGuard([this] { FReading = false; });
    const bool atEnd = FOpensAt == TOpensAt::End;
    QString sql = FSql;
    QVariantList params = FParams;
    const int keyCount = int(FKeys.size());
    if (!FEdge.isEmpty()) {
        // Beyond the edge row held: (k0<v0 OR (k0=v0 AND (k1<v1 OR ...)))
        // reading towards the start, with ">" towards the end.
        const QString beyond = atEnd ? QStringLiteral("<:K") : QStringLiteral(">:K");
        QString cond;
        for (int k = keyCount - 1; k >= 0; --k) {
            const QString &key = FKeys.at(k);
            if (cond.isEmpty()) {
                cond = key + beyond + QString::number(k);
            } else {
                cond = QStringLiteral("(") + key + beyond + QString::number(k) + QStringLiteral(" OR (") + key
                       + QStringLiteral("=:K") + QString::number(k) + QStringLiteral(" AND ") + cond
                       + QStringLiteral("))");
            }
        }
        // The values in the order their placeholders stand.
        QVariantList values;
        for (int k = 0; k < keyCount - 1; ++k)
            values << FEdge.at(k) << FEdge.at(k);
        values << FEdge.at(keyCount - 1);
        params = FParams + values;
        sql += QStringLiteral(" AND ") + cond;
    }
    sql += QStringLiteral(" ORDER BY ");
    for (int k = 0; k < keyCount; ++k)
        sql += (k ? QStringLiteral(",") : QString()) + FKeys.at(k) + (atEnd ? QStringLiteral(" DESC") : QString());
    const int limit = PageRows();
    if (!AAll)
        sql += QStringLiteral(" LIMIT ") + QString::number(limit + 1);
    TVtQueryPtr q = VtRequireGlobal().OpenSql(sql, params);
    // The page comes from its edge outwards, one row more than it keeps to
    // tell whether any are left.
    const int rows = AAll ? q->RecordCount() : std::min(q->RecordCount(), limit);
    FMore = !AAll && q->RecordCount() > limit;
    if (rows == 0)
        return false;
    QScrollBar *bar = FGrid->verticalScrollBar();
    const int scrolled = bar->value();
    // Above the rows held, or below them and above the footer.
    const int footer = FGrid->FooterRow();
    const int at = atEnd ? 1 : (footer > 0 ? footer : FGrid->RowCount());
    FGrid->setUpdatesEnabled(false);
    FGrid->InsertRows(at, rows);
    int n = 0;
    for (q->First(); !q->Eof() && n < rows; q->Next(), ++n) {
        const int row = atEnd ? at + rows - 1 - n : at + n;
        FFillRow(*q, row);
        if (n == rows - 1) {
            FEdge.clear();
            for (int k = 0; k < keyCount; ++k)
                FEdge << q->Value(QStringLiteral("VtPageKey") + QString::number(k));
        }
    }
    FGrid->setUpdatesEnabled(true);
    if (atEnd && RowsAbove)
        RowsAbove(rows);
    // The scroll range taken from the rows now held.
    FGrid->doItemsLayout();
    if (!atEnd)
        return true;
    // The rows in view stay as they were, the new page above them.
    if (FGrid->RowCount() - 1 > rows)
        bar->setValue(scrolled + (FGrid->verticalScrollMode() == QAbstractItemView::ScrollPerItem
                                      ? rows
                                      : rows * FGrid->DefaultRowHeight()));
    return true;
}
