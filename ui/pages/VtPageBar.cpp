/*
 * Lays a page's controls out in one line while their least widths fit and in several when they do
 * not, and keeps a gap beside the row only while it holds a widget that is not hidden. TVtWrapRow
 * uses one routine, Wrap, both to measure and to place, so the height it reports follows from the
 * same rows it lays out. setGeometry stores that height and the size hints read it on the next
 * layout pass. TVtPageBar installs such a row as its layout and works out its margin again on
 * layout and child events.
 */
#include "VtPageBar.h"

#include "VtTheme.h"

#include <QEvent>
#include <QList>

#include <algorithm>

// --- the wrapping row ------------------------------------------------------

TVtWrapRow::TVtWrapRow(QWidget *AParent) : QHBoxLayout(AParent)
{
}

bool TVtWrapRow::OneRow(int AWidth) const
{
    // The base class's minimum is asked by name: it adds up the controls and gaps, while this
    // class's own minimumSize gives just the widest control.
    return QHBoxLayout::minimumSize().width() <= AWidth;
}

int TVtWrapRow::RowsHeight(int AWidth) const
{
    if (OneRow(AWidth))
        return QHBoxLayout::minimumSize().height();
    const QMargins m = contentsMargins();
    // Wrap knows nothing of margins, so they come off the width before and go onto the height
    // after. The zero height does no harm, as Wrap never reads it.
    return Wrap(QRect(0, 0, AWidth - m.left() - m.right(), 0), false) + m.top() + m.bottom();
}

QSize TVtWrapRow::sizeHint() const
{
    const QSize hint = QHBoxLayout::sizeHint();
    // The preferred width stays that of a single row, so a parent with room to spare offers enough
    // for the controls to stand in one line again.
    return QSize(hint.width(), std::max(hint.height(), FRowsHeight));
}

QSize TVtWrapRow::minimumSize() const
{
    const QMargins m = contentsMargins();
    int widest = 0;
    for (int i = 0; i < count(); ++i) {
        QLayoutItem *item = itemAt(i);
        if (!item->spacerItem() && !item->isEmpty())
            widest = std::max(widest, item->minimumSize().width());
    }
    return QSize(widest + m.left() + m.right(), std::max(QHBoxLayout::minimumSize().height(), FRowsHeight));
}

void TVtWrapRow::setGeometry(const QRect &ARect)
{
    // The rows the width takes are its height from now on; its parents
    // hear of it once the layout in hand is done, and lay it out again.
    const int rows = RowsHeight(ARect.width());
    // The comparison ends the cycle: the queued invalidate leads to another setGeometry, which at
    // an unchanged width finds the same height and queues nothing more.
    if (rows != FRowsHeight) {
        FRowsHeight = rows;
        QMetaObject::invokeMethod(this, [this] { invalidate(); }, Qt::QueuedConnection);
    }
    if (OneRow(ARect.width())) {
        QHBoxLayout::setGeometry(ARect);
        return;
    }
    // QLayout's version records the rectangle without placing anything; QHBoxLayout's would
    // squeeze the controls into one line first.
    QLayout::setGeometry(ARect);
    Wrap(ARect.marginsRemoved(contentsMargins()), true);
}

int TVtWrapRow::Wrap(const QRect &ARect, bool APlace) const
{
    struct TRun
    {
        QList<QLayoutItem *> Items;
        QList<int> Gaps; // a fixed spacing laid before the item
        QList<int> Stretches;
        bool Right = false;
    };
    QList<TRun> runs(1);
    int pending = 0;
    for (int i = 0; i < count(); ++i) {
        QLayoutItem *item = itemAt(i);
        if (QSpacerItem *spacer = item->spacerItem()) {
            if (spacer->expandingDirections() & Qt::Horizontal) {
                // A run that gets no controls, as the first one does when the row begins with a
                // stretch, takes no height and no gap later.
                runs.append(TRun());
                runs.last().Right = true;
                pending = 0;
            } else {
                // Fixed spacings add up until the next control that is not empty. The sum counts
                // only if that control follows another in its row; at the start of a row it is
                // dropped.
                pending += spacer->sizeHint().width();
            }
            continue;
        }
        if (item->isEmpty())
            continue;
        runs.last().Items << item;
        runs.last().Gaps << pending;
        runs.last().Stretches << stretch(i);
        pending = 0;
    }
    const int gap = std::max(spacing(), 0);
    int y = ARect.top();
    bool firstRow = true;
    for (const TRun &run : std::as_const(runs)) {
        for (int i = 0; i < run.Items.size();) {
            struct TCell
            {
                QLayoutItem *Item;
                int X, Width, Stretch;
            };
            QList<TCell> row;
            int x = 0, height = 0;
            for (; i < run.Items.size(); ++i) {
                QLayoutItem *item = run.Items.at(i);
                const int least = item->minimumSize().width();
                const int width = std::max(least, std::min(item->sizeHint().width(), ARect.width()));
                const int lead = row.isEmpty() ? 0 : gap + run.Gaps.at(i);
                // The first control of a row is taken even when it is wider than the row, so the
                // loop always moves on. With a width of 300, a gap of 6 and three controls of 120,
                // the second ends at 246; the third would end at 372, so it starts the next row.
                if (!row.isEmpty() && x + lead + width > ARect.width())
                    break;
                x += lead;
                row.append({item, x, width, run.Stretches.at(i)});
                x += width;
                height = std::max(height, item->hasHeightForWidth() ? item->heightForWidth(width)
                                                                    : item->sizeHint().height());
            }
            if (!firstRow)
                y += gap;
            firstRow = false;
            if (APlace) {
                // What the row leaves goes to its stretching controls, as
                // in one row; else a run after a stretch keeps right.
                const int spare = std::max(ARect.width() - x, 0);
                int stretches = 0;
                for (const TCell &cell : std::as_const(row))
                    stretches += cell.Stretch;
                const int shift = stretches > 0 || !run.Right ? 0 : spare;
                int given = 0;
                for (const TCell &cell : std::as_const(row)) {
                    // (a control of a fixed width keeps it)
                    const int more = stretches > 0 ? std::min(spare * cell.Stretch / stretches,
                                                              cell.Item->maximumSize().width() - cell.Width)
                                                   : 0;
                    cell.Item->setGeometry(QRect(ARect.left() + shift + cell.X + given, y, cell.Width + more, height));
                    // Each control after this one moves right by what the earlier ones gained,
                    // which keeps the gaps as measured.
                    given += more;
                }
            }
            y += height;
        }
    }
    // Gaps lie between rows only: two rows of 24 with a gap of 6 return 54.
    return y - ARect.top();
}

// --- the page bar ----------------------------------------------------------

TVtPageBar::TVtPageBar(QWidget *parent, Qt::Edge AGapEdge) : QFrame(parent), FGapEdge(AGapEdge)
{
    setFrameShape(QFrame::NoFrame);
    auto *row = new TVtWrapRow(this);
    // The row has no margins of its own, so the gap that UpdateGap sets on the frame is the only
    // space around it.
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(VtThemeMetric::Spacing);
}

QBoxLayout *TVtPageBar::Row() const
{
    // The unchecked cast relies on the layout being the TVtWrapRow set in the constructor; a
    // replacement would have to be a box layout too.
    return static_cast<QBoxLayout *>(layout());
}

bool TVtPageBar::HasContent() const
{
    const QLayout *row = layout();
    for (int i = 0; row && i < row->count(); ++i) {
        // Only widgets placed directly in the row count; for spacers and nested layouts widget()
        // is null.
        const QWidget *w = row->itemAt(i)->widget();
        // A widget not yet shown counts as long as nobody hid it.
        if (w && !w->isHidden())
            return true;
    }
    return false;
}

bool TVtPageBar::event(QEvent *event)
{
    // Widgets come, go, show and hide through the row's layout, which asks
    // for a new layout each time.
    if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::ChildAdded
        || event->type() == QEvent::ChildRemoved)
        UpdateGap();
    return QFrame::event(event);
}

void TVtPageBar::UpdateGap()
{
    const int gap = HasContent() ? VtThemeMetric::Spacing : 0;
    // All four margins are written each time, so the gap goes again once the last widget is hidden
    // or removed.
    setContentsMargins(0, FGapEdge == Qt::TopEdge ? gap : 0, 0, FGapEdge == Qt::BottomEdge ? gap : 0);
}

TVtPageBar *VtNewPageBar(QWidget *AParent, const char *AName, Qt::Edge AGapEdge)
{
    // AParent owns the bar through Qt's parent link, but the caller still has to place it in a
    // layout.
    auto *bar = new TVtPageBar(AParent, AGapEdge);
    bar->setObjectName(QString::fromLatin1(AName));
    return bar;
}
