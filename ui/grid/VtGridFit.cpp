#include "VtGridFit.h"

#include "VtGrid.h"
#include "VtGridFrozen.h"
#include "VtGridMoneyShown.h"
#include "VtMoney.h"

#include <QAbstractItemDelegate>
#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QStyle>
#include <QTimer>
#include <algorithm>
#include <numeric>

namespace {

// A long list is measured on its first and last rows, as Qt's own sizing
// to contents samples a list.
constexpr int kMeasuredRows = 500;

bool HoldsWord(const QString &AText)
{
    return std::any_of(AText.cbegin(), AText.cend(), [](QChar c) { return c.isLetter(); });
}

// The widest amount under a million a money column of APlaces shows, in
// AMetrics' widest digit: "-000,000.00" where 0 is the widest.
QString WidestAmount(const QFontMetrics &AMetrics, int APlaces)
{
    int64_t fraction = 0;
    for (int p = 0, unit = int(Money::Scale / 10); p < APlaces && unit > 0; ++p, unit /= 10)
        fraction += 9 * unit;
    QString text = VtFormatMoney(Money::FromRaw(-(999999 * Money::Scale + fraction)), APlaces);
    QChar widest = QLatin1Char('0');
    for (char d = '1'; d <= '9'; ++d)
        if (AMetrics.horizontalAdvance(QLatin1Char(d)) > AMetrics.horizontalAdvance(widest))
            widest = QLatin1Char(d);
    for (QChar &c : text)
        if (c.isDigit())
            c = widest;
    return text;
}

// The rows measured: every shown row of a short list, the first and the last
// of a long one.
QList<int> MeasuredRows(const VtGrid *AGrid)
{
    QList<int> rows;
    const int count = AGrid->rowCount();
    for (int r = 0; r < count; ++r) {
        if (count > 2 * kMeasuredRows && r == kMeasuredRows)
            r = count - kMeasuredRows;
        if (!AGrid->isRowHidden(r))
            rows << r;
    }
    return rows;
}

// Shares AAmount among the columns in proportion to AWeights, whole pixels,
// the pixels the rounding leaves going one each to the first columns with
// weight.
QVector<int> Portions(int AAmount, const QVector<long long> &AWeights)
{
    QVector<int> portions(AWeights.size(), 0);
    const long long total = std::accumulate(AWeights.cbegin(), AWeights.cend(), 0LL);
    if (AAmount <= 0 || total <= 0)
        return portions;
    int given = 0;
    for (int c = 0; c < AWeights.size(); ++c) {
        portions[c] = int(AAmount * AWeights[c] / total);
        given += portions[c];
    }
    for (int c = 0; c < AWeights.size() && given < AAmount; ++c) {
        if (AWeights[c] > 0) {
            ++portions[c];
            ++given;
        }
    }
    return portions;
}

// What every column needs (VtColumnNeed).
QVector<TVtColumnNeed> Needs(const VtGrid *AGrid)
{
    QVector<TVtColumnNeed> needs;
    for (int c = 0; c < AGrid->ColCount(); ++c)
        needs << VtColumnNeed(AGrid, c);
    return needs;
}

QVector<int> Widths(const VtGrid *AGrid)
{
    QVector<int> widths;
    for (int c = 0; c < AGrid->ColCount(); ++c)
        widths << AGrid->ColWidths(c);
    return widths;
}

// Keeps one grid fitted (VtKeepColumnsFitted).
class TColumnKeeper : public QObject
{
public:
    TColumnKeeper(VtGrid *AGrid, std::function<int()> ARoom, TVtColumnFit AFit)
        : QObject(AGrid), FGrid(AGrid), FViewport(AGrid->viewport()), FRoom(std::move(ARoom)),
          FFit(AFit)
    {
        setObjectName(QStringLiteral("vtColumnKeeper"));
        AGrid->installEventFilter(this);
        AGrid->viewport()->installEventFilter(this);
        connect(AGrid, &VtGrid::Destroying, this, &TColumnKeeper::LetGo);
        QAbstractItemModel *model = AGrid->model();
        const auto changed = [this] {
            FNeedsDirty = true;
            Schedule();
        };
        VtOnModelContentChange(model, this, changed);
        connect(model, &QAbstractItemModel::headerDataChanged, this, changed);
        // The owner set widths of its own: fitted from them next.
        connect(AGrid->horizontalHeader(), &QHeaderView::sectionResized, this, [this] {
            if (!FBusy)
                Schedule();
        });
        connect(AGrid, &VtGrid::ColumnSized, this, [this] {
            if (!FBusy)
                FUserSized = true;
        });
    }

    static TColumnKeeper *Of(const VtGrid *AGrid)
    {
        return AGrid->findChild<TColumnKeeper *>(QStringLiteral("vtColumnKeeper"), Qt::FindDirectChildrenOnly);
    }

    void SetRoom(std::function<int()> ARoom, TVtColumnFit AFit)
    {
        FRoom = std::move(ARoom);
        FFit = AFit;
    }

    // Fitted again, the user's widths forgotten.
    void Restart()
    {
        FUserSized = false;
        Fit();
    }

    void Fit()
    {
        FPending = false;
        if (!FGrid || FUserSized || FBusy)
            return;
        // The fit fills the room itself: a stretched last section would take
        // back the width it gives the others.
        if (FGrid->horizontalHeader()->stretchLastSection())
            FGrid->horizontalHeader()->setStretchLastSection(false);
        const QVector<int> present = Widths(FGrid);
        if (present != FFitted)
            FBase = present;
        if (FNeedsDirty || FNeeds.size() != FGrid->ColCount()) {
            FNeeds = Needs(FGrid);
            FNeedsDirty = false;
        }
        const QVector<int> widths = VtShareColumnWidths(FBase, FNeeds, Room(), FFit);
        FBusy = true;
        for (int c = 0; c < widths.size(); ++c)
            if (widths[c] != present[c])
                FGrid->SetColWidths(c, widths[c]);
        FBusy = false;
        FFitted = Widths(FGrid);
    }

protected:
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override
    {
        // Compared by address, and only while the grid is whole (FGrid is let
        // go as it goes): the watched object is never taken for a grid.
        if (!FGrid || (AWatched != FGrid && AWatched != FViewport))
            return false;
        switch (AEvent->type()) {
        case QEvent::Resize:
            // A new width fits at once, so the grid is never drawn cut.
            Fit();
            break;
        case QEvent::Polish:
        case QEvent::FontChange:
        case QEvent::StyleChange:
            // The texts measured before the grid took its look (a grid
            // filled before its first show) are measured again.
            if (AWatched == FGrid) {
                FNeedsDirty = true;
                Schedule();
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    // The grid is going: nothing of the keeper runs from here on (no event,
    // no model or header signal, no pending fit reaches it).
    void LetGo()
    {
        if (!FGrid)
            return;
        FGrid->removeEventFilter(this);
        FGrid->viewport()->removeEventFilter(this);
        FGrid->model()->disconnect(this);
        FGrid->horizontalHeader()->disconnect(this);
        FGrid->disconnect(this);
        FGrid = nullptr;
        FPending = false;
    }

    int Room() const { return FRoom ? FRoom() : FGrid->viewport()->width(); }

    // Once per turn of the event loop, after a fill's many cells.
    void Schedule()
    {
        if (FPending)
            return;
        FPending = true;
        QTimer::singleShot(0, this, [this] {
            if (FPending)
                Fit();
        });
    }

    // The grid while it is whole, and its viewport: what the filter sees is
    // compared with them by address.
    VtGrid *FGrid;
    const QObject *FViewport;
    std::function<int()> FRoom;
    TVtColumnFit FFit;
    QVector<int> FBase;
    QVector<int> FFitted;
    QVector<TVtColumnNeed> FNeeds;
    bool FNeedsDirty = true;
    bool FUserSized = false;
    bool FBusy = false;
    bool FPending = false;
};

// Calls its function when the viewport's width changes.
class TViewportWidthWatch : public QObject
{
public:
    TViewportWidthWatch(VtGrid *AGrid, QObject *AContext, std::function<void()> AChanged)
        : QObject(AContext), FContext(AContext), FContextClass(AContext->metaObject()), FViewport(AGrid->viewport()),
          FChanged(std::move(AChanged))
    {
        FViewport->installEventFilter(this);
        // The grid may go before the context: the watch lets go of its
        // viewport while the grid is still whole.
        connect(AGrid, &VtGrid::Destroying, this, [this] {
            FViewport->removeEventFilter(this);
            FViewport = nullptr;
        });
    }

protected:
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override
    {
        if (FViewport && AWatched == FViewport && AEvent->type() == QEvent::Resize && FViewport->width() != FWidth
            && ContextWhole()) {
            FWidth = FViewport->width();
            FChanged();
        }
        return false;
    }

private:
    // The function belongs to the context (a page), which this watch
    // outlives by a moment: once the context's destructor has begun (its
    // window closing hides the grid, which moves the viewport), it answers
    // a base class's meta-object, and is called back no more.
    bool ContextWhole() const { return FContext->metaObject()->inherits(FContextClass); }

    const QObject *FContext;
    const QMetaObject *FContextClass;
    QWidget *FViewport;
    std::function<void()> FChanged;
    int FWidth = -1;
};

} // namespace

TVtColumnNeed VtColumnNeed(const VtGrid *AGrid, int ACol)
{
    TVtColumnNeed need;
    if (!AGrid || ACol < 0 || ACol >= AGrid->ColCount() || AGrid->isColumnHidden(ACol))
        return need;
    need.Width = AGrid->horizontalHeader()->sectionSizeHint(ACol);
    const int frozen = VtFrozenColumnCount(AGrid);
    QStyleOptionViewItem option;
    option.initFrom(AGrid);
    option.widget = AGrid; // the grid's style sheet pads the cells
    option.font = AGrid->font();
    const int icon = AGrid->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, AGrid);
    option.decorationSize = AGrid->iconSize().isValid() ? AGrid->iconSize() : QSize(icon, icon);
    const QAbstractItemModel *model = AGrid->model();
    const auto delegateOf = [AGrid](int c) {
        QAbstractItemDelegate *d = AGrid->itemDelegateForColumn(c);
        return d ? d : AGrid->itemDelegate();
    };
    const auto measure = [&](const QModelIndex &AIndex, int AOwnRoom) {
        need.Width = std::max(need.Width, delegateOf(AIndex.column())->sizeHint(option, AIndex).width() - AOwnRoom);
        need.Words = need.Words || HoldsWord(AIndex.data(Qt::DisplayRole).toString());
    };
    const bool lastFrozen = ACol == frozen - 1;
    for (int r : MeasuredRows(AGrid)) {
        const int row = r + 1;
        if (AGrid->IsCoveredCell(ACol, row)) {
            // Inside a block that starts further left: only the last frozen
            // column measures it, when the block runs past the frozen edge,
            // less what the frozen columns before it give.
            if (!lastFrozen)
                continue;
            for (int c = ACol - 1; c >= 0; --c) {
                const int span = AGrid->CellSpan(c, row).width();
                if (span > 1 && c + span > ACol) {
                    if (c + span > frozen) {
                        int before = 0;
                        for (int k = c; k < ACol; ++k)
                            before += AGrid->ColWidths(k);
                        measure(model->index(r, c), before);
                    }
                    break;
                }
            }
            continue;
        }
        const int span = AGrid->CellSpan(ACol, row).width();
        // A block has the room of its columns, unless the frozen edge cuts
        // it at this column.
        if (span > 1 && !(lastFrozen && ACol + span > frozen))
            continue;
        measure(model->index(r, ACol), 0);
    }
    // A figure in the total row is whole, whatever the column's words.
    if (const int footer = AGrid->FooterRow(); footer > 0 && !AGrid->IsCoveredCell(ACol, footer)
                                               && AGrid->CellSpan(ACol, footer).width() <= 1) {
        const QModelIndex index = model->index(footer - 1, ACol);
        const QString text = index.data(Qt::DisplayRole).toString();
        if (!text.isEmpty() && !HoldsWord(text))
            need.Totals = delegateOf(ACol)->sizeHint(option, index).width();
    }
    // What a column of amounts keeps beside a long text: room for any
    // amount under a million, the rows not measured (or entered later)
    // holding larger ones than those seen.
    int places = AGrid->MoneyColumnDecimals(ACol);
    if (places < 0)
        places = VtShownMoneyDecimals(AGrid, ACol);
    if (places >= 0) {
        need.Money = true;
        QStyleOptionViewItem amount = option;
        amount.features |= QStyleOptionViewItem::HasDisplay;
        amount.displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
        amount.text = WidestAmount(QFontMetrics(amount.font), places);
        need.Least = AGrid->style()->sizeFromContents(QStyle::CT_ItemViewItem, &amount, QSize(), AGrid).width();
    }
    return need;
}

QVector<int> VtShareColumnWidths(const QVector<int> &AWidths, const QVector<TVtColumnNeed> &ANeeds, int ARoom,
                                 TVtColumnFit AFit)
{
    QVector<int> widths = AWidths;
    const int count = int(widths.size());
    long long total = 0;
    for (int &w : widths) {
        w = std::max(w, 0);
        total += w;
    }
    if (total <= 0)
        return widths;
    // The owner's widths, scaled to fill the room when narrower together
    // (a single-precision factor, each width truncated, as stored widths
    // were fitted before).
    if (total < ARoom) {
        const float factor = float(ARoom) / float(total);
        long long scaled = 0;
        int last = -1;
        for (int c = 0; c < count; ++c) {
            if (widths[c] > 0) {
                widths[c] = int(std::trunc(double(widths[c]) * double(factor)));
                last = c;
            }
            scaled += widths[c];
        }
        if (scaled > ARoom && last >= 0)
            widths[last] -= int(scaled - ARoom);
        // The pixels the truncation left, one each to the first columns.
        for (int c = 0; AFit.WholePixels && c < count && scaled < ARoom; ++c) {
            if (widths[c] > 0) {
                ++widths[c];
                ++scaled;
            }
        }
    }
    // A money column holds figures, whatever caption a total row puts in it.
    const auto words = [&](int c) { return c < ANeeds.size() && ANeeds[c].Words && !ANeeds[c].Money; };
    // When the texts need more than the room, a column of words (a long
    // note) asks no more than its share or half the room: it would
    // otherwise take all the width the figures spare, leaving them only as
    // wide as the rows measured and the rest of a long list cut. Its text
    // stays whole in its cell's tooltip.
    long long wanted = 0;
    for (int c = 0; c < count; ++c)
        if (widths[c] > 0 && c < ANeeds.size())
            wanted += std::max(ANeeds[c].Width, 0);
    const auto capOf = [&](int c) { return std::max(widths[c], ARoom / 2); };
    // While such a note is cut to its cap, the money columns keep the width
    // their owner gave them and room for any amount under a million: the
    // note gives way first.
    bool capping = false;
    for (int c = 0; c < count && wanted > ARoom; ++c)
        capping = capping || (widths[c] > 0 && words(c) && ANeeds[c].Width > capOf(c));
    const auto needOf = [&](int c) {
        if (c >= ANeeds.size())
            return 0;
        const int need = std::max(ANeeds[c].Width, 0);
        if (capping && ANeeds[c].Money)
            return std::max({need, ANeeds[c].Least, AWidths[c]});
        if (!words(c) || wanted <= ARoom)
            return need;
        return std::max(std::min(need, capOf(c)), ANeeds[c].Totals);
    };
    // A column of words gives way down to its total row's figure.
    const auto keptOf = [&](int c) {
        return std::max(std::min(needOf(c), widths[c]), c < ANeeds.size() ? ANeeds[c].Totals : 0);
    };
    long long room = 0, needs = 0, floor = 0;
    for (int c = 0; c < count; ++c) {
        if (widths[c] <= 0)
            continue;
        room += widths[c];
        needs += needOf(c);
        // Figures whole; words as wide as they are, or as the share gives.
        floor += words(c) ? keptOf(c) : needOf(c);
    }
    // Wider together than the room while every text fits in it: the grid
    // need not scroll, the width nothing needs goes.
    if (AFit.BackToRoom && needs <= ARoom && room > ARoom)
        room = ARoom;
    room = std::max(room, floor);
    QVector<int> result(count, 0);
    if (needs <= room) {
        // Every column whole; what is left stays with the columns that had
        // it to spare, in proportion.
        QVector<long long> spare(count, 0);
        for (int c = 0; c < count; ++c)
            if (widths[c] > 0) {
                result[c] = needOf(c);
                spare[c] = std::max(widths[c] - needOf(c), 0);
            }
        const QVector<int> back = Portions(int(room - needs), spare);
        for (int c = 0; c < count; ++c)
            result[c] += back[c];
        return result;
    }
    // Too little room: figures whole, then the words share what is left in
    // proportion to what each still lacks.
    QVector<long long> lack(count, 0);
    for (int c = 0; c < count; ++c) {
        if (widths[c] <= 0)
            continue;
        if (words(c)) {
            result[c] = keptOf(c);
            lack[c] = std::max(needOf(c) - result[c], 0);
        } else {
            result[c] = needOf(c);
        }
    }
    const QVector<int> more = Portions(int(room - floor), lack);
    for (int c = 0; c < count; ++c)
        result[c] += more[c];
    // A shown column never vanishes.
    for (int c = 0; c < count; ++c)
        if (widths[c] > 0)
            result[c] = std::max(result[c], 1);
    return result;
}

void VtFitColumns(VtGrid *AGrid, int ARoom)
{
    if (!AGrid)
        return;
    const QVector<int> present = Widths(AGrid);
    const QVector<int> widths = VtShareColumnWidths(present, Needs(AGrid), ARoom);
    for (int c = 0; c < widths.size(); ++c)
        if (widths[c] != present[c])
            AGrid->SetColWidths(c, widths[c]);
}

void VtKeepColumnsFitted(VtGrid *AGrid, std::function<int()> ARoom, TVtColumnFit AFit)
{
    if (!AGrid)
        return;
    TColumnKeeper *keeper = TColumnKeeper::Of(AGrid);
    if (keeper)
        keeper->SetRoom(std::move(ARoom), AFit);
    else
        keeper = new TColumnKeeper(AGrid, std::move(ARoom), AFit);
    keeper->Restart();
}

void VtRefitColumns(VtGrid *AGrid)
{
    if (TColumnKeeper *keeper = AGrid ? TColumnKeeper::Of(AGrid) : nullptr)
        keeper->Fit();
}

void VtOnViewportWidth(VtGrid *AGrid, QObject *AContext, std::function<void()> AWidthChanged)
{
    if (AGrid && AContext)
        new TViewportWidthWatch(AGrid, AContext, std::move(AWidthChanged));
}
