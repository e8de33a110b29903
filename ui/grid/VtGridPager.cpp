#include "VtGridPager.h"

#include "VtBusyCursor.h"
#include "VtGlobal.h"
#include "VtGrid.h"

#include <QKeyEvent>
#include <QScopeGuard>
#include <QScrollBar>

#include <algorithm>

namespace {

int &PageRowsSetting()
{
    static int rows = 1000;
    return rows;
}

int &HeldPagesSetting()
{
    static int pages = 5;
    return pages;
}

int &SparePagesSetting()
{
    static int pages = 3;
    return pages;
}

} // namespace

TVtGridPager::TVtGridPager(VtGrid *AGrid, TOpensAt AOpensAt, TFillRow AFillRow)
    : QObject(AGrid), FGrid(AGrid), FOpensAt(AOpensAt), FFillRow(std::move(AFillRow))
{
    // The grid scrolled to its top row reads the page before the rows held,
    // to its bottom row the page after them.
    QScrollBar *bar = FGrid->verticalScrollBar();
    connect(bar, &QScrollBar::valueChanged, this, [this, bar](int AValue) {
        if (FReading)
            return;
        if (FMoreBefore && AValue == bar->minimum())
            ReadPage(TSide::Before, false);
        else if (FMoreAfter && AValue == bar->maximum())
            ReadPage(TSide::After, false);
    });
    // A grid grown taller than its rows has nothing to scroll: it reads on
    // until it has.
    connect(bar, &QScrollBar::rangeChanged, this, [this](int AMin, int AMax) {
        if (HasMore() && AMax <= AMin)
            ReadWhenNoScroll();
    });
    // Ctrl+Home and Ctrl+End reach the list's ends.
    FGrid->installEventFilter(this);
}

bool TVtGridPager::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    if (AWatched == FGrid && AEvent->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(AEvent);
        const bool ctrl = (key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) == Qt::ControlModifier;
        if (ctrl && key->key() == Qt::Key_Home && FMoreBefore)
            JumpToEnd(true);
        else if (ctrl && key->key() == Qt::Key_End && FMoreAfter)
            JumpToEnd(false);
        // The grid goes on to move its current cell to the end now held.
    }
    return QObject::eventFilter(AWatched, AEvent);
}

void TVtGridPager::JumpToEnd(bool AAtStart)
{
    if (FReading || (AAtStart ? !FMoreBefore : !FMoreAfter))
        return;
    VtBusyUntilIdle();
    FFirst.clear();
    FLast.clear();
    FMoreBefore = !AAtStart;
    FMoreAfter = AAtStart;
    RemoveHeldRows();
    FillGridHeight(AAtStart ? TSide::After : TSide::Before);
    // The current cell went with the rows: it stands on the end now held,
    // where the grid's own move starts from (from no cell it would go to
    // the first).
    const int footerNow = FGrid->FooterRow();
    const int endNow = footerNow > 0 ? footerNow : FGrid->RowCount();
    if (endNow > 1)
        FGrid->setCurrentCell(AAtStart ? 0 : endNow - 2, std::max(FGrid->currentColumn(), 0));
    if (AAtStart)
        FGrid->scrollToTop();
    else
        FGrid->scrollToBottom();
}

int TVtGridPager::HeldPages()
{
    return HeldPagesSetting();
}

void TVtGridPager::SetHeldPages(int APages)
{
    HeldPagesSetting() = std::max(2, APages);
}

int TVtGridPager::SparePages()
{
    return SparePagesSetting();
}

void TVtGridPager::SetSparePages(int APages)
{
    SparePagesSetting() = std::max(0, APages);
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
    FMoreBefore = FMoreAfter = false;
    FFirst.clear();
    FLast.clear();
    FKeys.clear();
    FParams = AParams;
    // The list's own order, made total by the unique key, is the keyset the
    // pages are read by.
    const qsizetype orderAt = ASql.lastIndexOf(QLatin1String("ORDER BY"), -1, Qt::CaseInsensitive);
    const QString order = orderAt < 0 ? QString() : ASql.mid(orderAt + 8);
    QStringList exprs;
    for (const QString &key : order.split(QLatin1Char(','), Qt::SkipEmptyParts))
        exprs << key.trimmed();
    if (!exprs.contains(AUniqueKey, Qt::CaseInsensitive))
        exprs << AUniqueKey;
    QString selected;
    for (int k = 0; k < exprs.size(); ++k) {
        const QString column = QStringLiteral("VtPageKey") + QString::number(k);
        selected += exprs.at(k) + QStringLiteral(" AS ") + column + QLatin1Char(',');
        FKeys << TKey{exprs.at(k), column, false};
    }
    FListKeys = int(exprs.size());
    const QString body = WithoutOrder(ASql).trimmed();
    // Every list statement starts with "SELECT ".
    FSql = QStringLiteral("SELECT ") + selected + body.mid(7);
    FSource = FSql;

    FGrid->setUpdatesEnabled(false);
    FGrid->ClearRows();
    FGrid->SetRowCount(1);
    FGrid->setUpdatesEnabled(true);
    FGrid->SetRestReader([this] {
        if (HasMore()) {
            VtBusyUntilIdle();
            ReadPage(TSide::Before, true);
            ReadPage(TSide::After, true);
        }
        if (RestRead)
            RestRead();
    });
    const TSide side = FOpensAt == TOpensAt::End ? TSide::Before : TSide::After;
    (side == TSide::Before ? FMoreBefore : FMoreAfter) = true;
    FillGridHeight(side);
}

QList<TVtGridPager::TKey> TVtGridPager::ListKeys() const
{
    QList<TKey> keys;
    for (int k = 0; k < FListKeys; ++k) {
        const QString column = QStringLiteral("VtPageKey") + QString::number(k);
        keys << TKey{column, column, false};
    }
    return keys;
}

void TVtGridPager::Reorder(const QString &ASource, const QList<TKey> &AKeys)
{
    FSource = ASource;
    FKeys = AKeys;
    FFirst.clear();
    FLast.clear();
    FMoreBefore = false;
    FMoreAfter = true;
    RemoveHeldRows();
    FillGridHeight(TSide::After);
    FGrid->scrollToTop();
}

void TVtGridPager::FillGridHeight(TSide ASide)
{
    while (ReadPage(ASide, false)
           && (FGrid->RowCount() - 1) * FGrid->DefaultRowHeight() <= FGrid->viewport()->height()) {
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
            if (!HasMore() || FReading || !FGrid->isVisible())
                return;
            FGrid->doItemsLayout();
            if (bar->maximum() <= bar->minimum())
                ReadPage(FMoreAfter ? TSide::After : TSide::Before, false);
        },
        Qt::QueuedConnection);
}

bool TVtGridPager::ReadPage(bool AAll)
{
    return ReadPage(FOpensAt == TOpensAt::End ? TSide::Before : TSide::After, AAll);
}

bool TVtGridPager::ReadPage(TSide ASide, bool AAll)
{
    const bool before = ASide == TSide::Before;
    return ReadPageFrom(ASide, before ? FFirst : FLast, false, AAll);
}

bool TVtGridPager::ReadPageFrom(TSide ASide, const QVariantList &AEdge, bool AAtEdge, bool AAll)
{
    const bool before = ASide == TSide::Before;
    if (!(before ? FMoreBefore : FMoreAfter) || FReading)
        return false;
    FReading = true;
    const auto done = qScopeGuard([this] { FReading = false; });
    QVariantList params;
    QString sql = BeyondSql(ASide, AEdge, params, AAtEdge);
    const int limit = PageRows();
    if (!AAll)
        sql += QStringLiteral(" LIMIT ") + QString::number(limit + 1);
    TVtQueryPtr q = VtRequireGlobal().OpenSql(sql, params);
    // The page comes from its edge outwards, one row more than it keeps to
    // tell whether any are left.
    const int rows = AAll ? q->RecordCount() : std::min(q->RecordCount(), limit);
    (before ? FMoreBefore : FMoreAfter) = !AAll && q->RecordCount() > limit;
    if (rows == 0)
        return false;
    const auto keysOf = [this, &q] {
        QVariantList values;
        for (const TKey &key : FKeys)
            values << q->Value(key.Column);
        return values;
    };
    const QString lineKey = QStringLiteral("VtPageKey") + QString::number(FListKeys - 1);
    QScrollBar *bar = FGrid->verticalScrollBar();
    const int scrolled = bar->value();
    // Above the rows held, or below them and above the footer.
    const int footer = FGrid->FooterRow();
    const int end = footer > 0 ? footer : FGrid->RowCount();
    const int held = end - 1;
    const int at = before ? 1 : end;
    FGrid->setUpdatesEnabled(false);
    FGrid->InsertRows(at, rows);
    int n = 0;
    for (q->First(); !q->Eof() && n < rows; q->Next(), ++n) {
        const int row = before ? at + rows - 1 - n : at + n;
        FFillRow(*q, row);
        if (FLineCol >= 0)
            FGrid->SetObjects(FLineCol, row, q->Value(lineKey));
        // The first row read on an empty grid is also the edge on its
        // other side.
        if (n == 0 && held == 0)
            (before ? FLast : FFirst) = keysOf();
        if (n == rows - 1)
            (before ? FFirst : FLast) = keysOf();
    }
    q.reset();
    FGrid->setUpdatesEnabled(true);
    if (before && RowsAbove)
        RowsAbove(rows);
    // The scroll range taken from the rows now held.
    FGrid->doItemsLayout();
    if (before && held > 0) {
        // The rows in view stay as they were, the new page above them.
        bar->setValue(scrolled + (FGrid->verticalScrollMode() == QAbstractItemView::ScrollPerItem
                                      ? rows
                                      : rows * FGrid->DefaultRowHeight()));
    }
    // Work over every row keeps what it read; scrolling keeps a window.
    if (!AAll)
        DropFarRows(ASide);
    return true;
}

void TVtGridPager::DropFarRows(TSide ARead)
{
    const int footer = FGrid->FooterRow();
    const int end = footer > 0 ? footer : FGrid->RowCount();
    const int held = end - 1;
    // Dropping rows costs a model change that moves every row kept, so the
    // rows grow to the spare pages' mark first and then go back to
    // HeldPages() at once: most page reads drop nothing. The marks are
    // taken wide so that a bound lifted in pages cannot overflow in rows.
    const qint64 pageRows = PageRows();
    if (held <= (qint64(HeldPages()) + SparePages()) * pageRows)
        return;
    const int drop = int(held - qint64(HeldPages()) * pageRows);
    // The rows read on one side push those of the other side out.
    const bool dropTop = ARead == TSide::After;
    const TSide inwards = dropTop ? TSide::After : TSide::Before;
    // The new edge row: Drop rows in from the old edge row (which goes too).
    QVariantList params;
    QString sql = BeyondSql(inwards, dropTop ? FFirst : FLast, params);
    sql += QStringLiteral(" LIMIT 1 OFFSET ") + QString::number(drop - 1);
    QVariantList edge;
    {
        TVtQueryPtr q = VtRequireGlobal().OpenSql(sql, params);
        if (q->RecordCount() < 1)
            return; // the list changed under the rows held: keep them
        q->First();
        for (const TKey &key : FKeys)
            edge << q->Value(key.Column);
    }
    QScrollBar *bar = FGrid->verticalScrollBar();
    const int scrolled = bar->value();
    FGrid->setUpdatesEnabled(false);
    FGrid->RemoveRows(dropTop ? 1 : end - drop, drop);
    FGrid->setUpdatesEnabled(true);
    (dropTop ? FFirst : FLast) = edge;
    (dropTop ? FMoreBefore : FMoreAfter) = true;
    FGrid->doItemsLayout();
    // The rows in view stay in view, those above them gone.
    if (dropTop)
        bar->setValue(scrolled - (FGrid->verticalScrollMode() == QAbstractItemView::ScrollPerItem
                                      ? drop
                                      : drop * FGrid->DefaultRowHeight()));
}

QString TVtGridPager::BeyondSql(TSide ASide, const QVariantList &AEdge, QVariantList &AParams, bool AAtEdge) const
{
    const bool before = ASide == TSide::Before;
    QString sql = FSource;
    AParams = FParams;
    const int keyCount = int(FKeys.size());
    // A key read away from the rows held: downwards before them on an
    // ascending key, upwards after them on a descending one.
    const auto downwards = [before](const TKey &AKey) { return before != AKey.Desc; };
    const QVariantList &edge = AEdge;
    QVariantList &params = AParams;
    if (!edge.isEmpty()) {
        // Beyond the edge row: (k0<v0 OR (k0=v0 AND (k1<v1 OR ...))), each
        // "<" turned round where the key is read upwards.
        QString beyond;
        for (int k = keyCount - 1; k >= 0; --k) {
            const TKey &key = FKeys.at(k);
            // The edge row itself is the last key equal too.
            const bool atEdge = AAtEdge && k == keyCount - 1;
            const QString past = key.Expr
                                 + (downwards(key) ? (atEdge ? QStringLiteral("<=:K") : QStringLiteral("<:K"))
                                                   : (atEdge ? QStringLiteral(">=:K") : QStringLiteral(">:K")))
                                 + QString::number(k);
            if (beyond.isEmpty())
                beyond = past;
            else
                beyond = QStringLiteral("(") + past + QStringLiteral(" OR (") + key.Expr + QStringLiteral("=:K")
                         + QString::number(k) + QStringLiteral(" AND ") + beyond + QStringLiteral("))");
        }
        // The first key bounded on its own too: the rows beyond are then a
        // range of its index, not a walk of the list from its far end
        // until the condition holds (every row when few are beyond).
        const TKey &first = FKeys.at(0);
        const QString bound = first.Expr + (downwards(first) ? QStringLiteral("<=:B0") : QStringLiteral(">=:B0"));
        // The values in the order their placeholders stand.
        QVariantList values{edge.at(0)};
        for (int k = 0; k < keyCount - 1; ++k)
            values << edge.at(k) << edge.at(k);
        values << edge.at(keyCount - 1);
        params += values;
        sql += QStringLiteral(" AND ") + bound + QStringLiteral(" AND ") + beyond;
    }
    sql += QStringLiteral(" ORDER BY ");
    for (int k = 0; k < keyCount; ++k) {
        const TKey &key = FKeys.at(k);
        sql += (k ? QStringLiteral(",") : QString()) + key.Expr
               + (downwards(key) ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
    }
    return sql;
}

void TVtGridPager::RemoveHeldRows()
{
    // The rows go, the footer stays.
    const int held = RowsHeld();
    if (held <= 0)
        return;
    FGrid->setUpdatesEnabled(false);
    FGrid->RemoveRows(1, held);
    FGrid->setUpdatesEnabled(true);
}

int TVtGridPager::RowsHeld() const
{
    const int footer = FGrid->FooterRow();
    return footer > 0 ? footer - 1 : std::max(FGrid->RowCount() - 1, 0);
}

QString TVtGridPager::UniqueColumn() const
{
    return QStringLiteral("VtPageKey") + QString::number(FListKeys - 1);
}

QVariantList TVtGridPager::KeysWhereUnique(const QString &AUniqueKeys, const QVariantList &AValues) const
{
    if (FSql.isEmpty() || FKeys.isEmpty())
        return {};
    // The unique key's expression as the source names it: the list's own,
    // or its result column under a sort.
    const QString unique = FKeys.last().Expr;
    QVariantList params;
    // Read downwards from no edge: the whole source in its order, the
    // condition first.
    QString sql = BeyondSql(TSide::After, {}, params);
    const qsizetype orderAt = sql.lastIndexOf(QLatin1String(" ORDER BY "));
    sql.insert(orderAt, QStringLiteral(" AND ") + unique + QStringLiteral(" IN (") + AUniqueKeys + QLatin1Char(')'));
    params += AValues;
    sql += QStringLiteral(" LIMIT 1");
    TVtQueryPtr q = VtRequireGlobal().OpenSql(sql, params);
    q->First();
    QVariantList keys;
    if (q->Eof())
        return keys;
    for (const TKey &key : FKeys)
        keys << q->Value(key.Column);
    return keys;
}

QVariantList TVtGridPager::KeysOfUnique(const QVariant &AUnique) const
{
    return KeysWhereUnique(QStringLiteral("SELECT :VtUnique"), QVariantList{AUnique});
}

int TVtGridPager::AnchorAt(const QVariantList &AKeys)
{
    if (FReading || FSql.isEmpty() || AKeys.size() != FKeys.size())
        return 0;
    VtBusyUntilIdle();
    FFirst.clear();
    FLast.clear();
    RemoveHeldRows();
    // The row and the page after it, read at the row's keys: the first row
    // read is the row itself, or the first after where it stood.
    FMoreBefore = true;
    FMoreAfter = true;
    if (!ReadPageFrom(TSide::After, AKeys, true, false)) {
        // Nothing at or after it: the list's last rows, the last selected.
        FMoreAfter = false;
        FillGridHeight(TSide::Before);
        const int held = RowsHeld();
        if (held > 0) {
            FGrid->setCurrentCell(held - 1, std::max(FGrid->currentColumn(), 0));
            FGrid->scrollToBottom();
        }
        return held;
    }
    const QVariant unique = FFirst.isEmpty() ? QVariant() : FFirst.last();
    const int firstRead = RowsHeld();
    // The page before it, then more only while the grid is not full.
    ReadPage(TSide::Before, false);
    int row = 1 + RowsHeld() - firstRead;
    FillGridHeight(TSide::After);
    // Rows read to fill the grid may have pushed out some above it: the row
    // is found again by the unique key it keeps.
    if (FLineCol >= 0) {
        row = 0;
        const int held = RowsHeld();
        for (int r = 1; r <= held && !row; ++r)
            if (FGrid->Objects(FLineCol, r) == unique)
                row = r;
    }
    if (row < 1 || row > RowsHeld())
        row = 1;
    // The grid's own rows count from its first data row.
    FGrid->setCurrentCell(row - 1, std::max(FGrid->currentColumn(), 0));
    return row;
}

QVariantList TVtGridPager::FirstKeysWhere(const QString &ACondition, const QVariantList &AValues, TSide ASide,
                                          bool AFromEnd) const
{
    if (FSql.isEmpty() || FKeys.isEmpty())
        return {};
    const bool before = ASide == TSide::Before;
    const QVariantList edge = AFromEnd ? QVariantList() : (before ? FFirst : FLast);
    // The keys by their result columns, each with the collation its order
    // takes.
    const auto named = [](const TKey &AKey) {
        const qsizetype collate = AKey.Expr.indexOf(QLatin1String(" COLLATE "), 0, Qt::CaseInsensitive);
        return collate < 0 ? AKey.Column : AKey.Column + AKey.Expr.mid(collate);
    };
    QVariantList params = FParams + AValues;
    QString sql = QStringLiteral("SELECT * FROM (") + FSource + QStringLiteral(") WHERE (") + ACondition
                  + QLatin1Char(')');
    const int keyCount = int(FKeys.size());
    const auto downwards = [before](const TKey &AKey) { return before != AKey.Desc; };
    if (!edge.isEmpty()) {
        QString beyond;
        for (int k = keyCount - 1; k >= 0; --k) {
            const TKey &key = FKeys.at(k);
            const QString past = named(key) + (downwards(key) ? QStringLiteral("<:F") : QStringLiteral(">:F"))
                                 + QString::number(k);
            beyond = beyond.isEmpty() ? past
                                      : QStringLiteral("(") + past + QStringLiteral(" OR (") + named(key)
                                            + QStringLiteral("=:F") + QString::number(k) + QStringLiteral(" AND ")
                                            + beyond + QStringLiteral("))");
        }
        // The first key bounded on its own too (as BeyondSql).
        const TKey &first = FKeys.at(0);
        params << edge.at(0);
        for (int k = 0; k < keyCount - 1; ++k)
            params << edge.at(k) << edge.at(k);
        params << edge.at(keyCount - 1);
        sql += QStringLiteral(" AND ") + named(first)
               + (downwards(first) ? QStringLiteral("<=:G0") : QStringLiteral(">=:G0")) + QStringLiteral(" AND ")
               + beyond;
    }
    sql += QStringLiteral(" ORDER BY ");
    for (int k = 0; k < keyCount; ++k) {
        const TKey &key = FKeys.at(k);
        sql += (k ? QStringLiteral(",") : QString()) + named(key)
               + (downwards(key) ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
    }
    sql += QStringLiteral(" LIMIT 1");
    TVtQueryPtr q = VtRequireGlobal().OpenSql(sql, params);
    q->First();
    QVariantList keys;
    if (!q->Eof())
        for (const TKey &key : FKeys)
            keys << q->Value(key.Column);
    return keys;
}
