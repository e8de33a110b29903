/*
 * Lays a widget over the grid's horizontal header that paints the shown sections itself, with a
 * row of merged captions above those that belong to a band. VtSetHeaderBands creates, refills or
 * deletes that widget, which is the only store of the bands, and sets the header's height to
 * match. The other two functions find the widget by its object name and ask its BandOf, the lookup
 * the painting uses too, so what they report agrees with what is drawn.
 */
#include "VtGridBands.h"

#include "VtGrid.h"
#include "VtTheme.h"

#include <QEvent>
#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionHeader>

namespace {

class TVtBandPainter : public QWidget
{
public:
    TVtBandPainter(VtGrid *AGrid) : QWidget(AGrid->horizontalHeader()), FGrid(AGrid)
    {
        setObjectName(QStringLiteral("vtHeaderBands"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        QHeaderView *header = AGrid->horizontalHeader();
        header->installEventFilter(this);
        // The overlay reads section positions and texts from the header while painting, so it must
        // repaint itself when sizes, scroll position, header data or the number of columns change.
        connect(header, &QHeaderView::sectionResized, this, [this] { update(); });
        connect(header, &QHeaderView::geometriesChanged, this, [this] { update(); });
        connect(AGrid->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { update(); });
        connect(AGrid->model(), &QAbstractItemModel::headerDataChanged, this, [this] { update(); });
        connect(AGrid->model(), &QAbstractItemModel::columnsInserted, this, [this] { update(); });
        connect(AGrid->model(), &QAbstractItemModel::columnsRemoved, this, [this] { update(); });
        setGeometry(header->rect());
        show();
        raise();
    }

    QList<TVtHeaderBand> Bands;

    // The band of a column: its index in Bands, or -1.
    int BandOf(int ACol) const
    {
        // Names are looked up on each call, so a band moves with its columns: names found at 2 and
        // 4 cover 2, 3 and 4; found at 1 and 3, they cover 1, 2 and 3. A band with a name not
        // found, or whose last column comes before its first, covers nothing. Where bands overlap,
        // the first in the list wins.
        for (int b = 0; b < Bands.size(); ++b) {
            const int first = FGrid->ColumnByName(Bands.at(b).FirstCol);
            const int last = FGrid->ColumnByName(Bands.at(b).LastCol);
            if (first >= 0 && last >= first && ACol >= first && ACol <= last)
                return b;
        }
        return -1;
    }

protected:
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override
    {
        if (AEvent->type() == QEvent::Resize)
            setGeometry(static_cast<QWidget *>(AWatched)->rect());
        return false;
    }

    void paintEvent(QPaintEvent *) override
    {
        QHeaderView *header = FGrid->horizontalHeader();
        QPainter painter(this);
        // The lower row takes the odd pixel: at a height of 49 the captions get 24 and the column
        // headers 25.
        const int half = height() / 2;
        const auto cell = [&](const QRect &ARect, const QString &AText) {
            QStyleOptionHeader opt;
            opt.initFrom(header);
            opt.rect = ARect;
            opt.text = AText;
            opt.textAlignment = Qt::AlignCenter;
            opt.position = QStyleOptionHeader::Middle;
            opt.orientation = Qt::Horizontal;
            header->style()->drawControl(QStyle::CE_Header, &opt, &painter, header);
        };
        QList<QRect> bandRects(Bands.size());
        for (int c = 0; c < FGrid->ColCount(); ++c) {
            if (header->isSectionHidden(c) || header->sectionSize(c) <= 0)
                continue;
            const int x = header->sectionViewportPosition(c);
            const int w = header->sectionSize(c);
            const QTableWidgetItem *item = FGrid->horizontalHeaderItem(c);
            const QString text = item ? item->text() : QString();
            const int band = BandOf(c);
            if (band < 0) {
                cell(QRect(x, 0, w, height()), text);
                continue;
            }
            cell(QRect(x, half, w, height() - half), text);
            // Sections of one band grow a single rectangle: x 100 with width 60 and x 160 with
            // width 40 give x 100 with width 200 - 100. Captions are drawn after the loop because
            // their full width is known only then.
            bandRects[band] = bandRects.at(band).isNull() ? QRect(x, 0, w, half)
                                                          : bandRects.at(band).united(QRect(x, 0, w, half));
        }
        for (int b = 0; b < Bands.size(); ++b)
            if (!bandRects.at(b).isNull())
                cell(bandRects.at(b), Bands.at(b).Caption);
    }

private:
    VtGrid *FGrid;
};

TVtBandPainter *PainterOf(const VtGrid *AGrid)
{
    return AGrid->horizontalHeader()->findChild<TVtBandPainter *>(QStringLiteral("vtHeaderBands"),
                                                                 Qt::FindDirectChildrenOnly);
}

} // namespace

void VtSetHeaderBands(VtGrid *AGrid, const QList<TVtHeaderBand> &ABands)
{
    TVtBandPainter *painter = PainterOf(AGrid);
    if (ABands.isEmpty()) {
        delete painter;
        if (painter) {
            // A fixed height is a minimum and a maximum at once, so both are put back.
            AGrid->horizontalHeader()->setMaximumHeight(QWIDGETSIZE_MAX);
            AGrid->horizontalHeader()->setMinimumHeight(VtThemeRowHeight());
        }
        return;
    }
    if (!painter)
        painter = new TVtBandPainter(AGrid);
    painter->Bands = ABands;
    AGrid->horizontalHeader()->setFixedHeight(2 * VtThemeRowHeight());
    AGrid->horizontalHeader()->setMinimumHeight(2 * VtThemeRowHeight());
    painter->update();
}

QString VtHeaderBandOf(const VtGrid *AGrid, int ACol)
{
    const TVtBandPainter *painter = PainterOf(AGrid);
    if (!painter)
        return QString();
    const int band = painter->BandOf(ACol);
    return band < 0 ? QString() : painter->Bands.at(band).Caption;
}

QList<TVtHeaderBandRun> VtHeaderBandRuns(const VtGrid *AGrid, const QList<int> &AShownCols)
{
    QList<TVtHeaderBandRun> runs;
    const TVtBandPainter *painter = PainterOf(AGrid);
    if (!painter || painter->Bands.isEmpty())
        return runs;
    for (int i = 0; i < AShownCols.size(); ++i) {
        const int band = painter->BandOf(AShownCols.at(i));
        // Columns in no band all answer -1; the test for band >= 0 keeps such neighbours in
        // separate runs.
        if (band >= 0 && !runs.isEmpty() && runs.last().Band == band) {
            ++runs.last().Count;
            continue;
        }
        // First is a position in AShownCols, not a grid column: with columns 0, 2, 3, 5 shown and
        // a band over 2 to 3, the runs are (First 0, Count 1), (1, 2) and (3, 1).
        runs.append(TVtHeaderBandRun{int(i), 1, band, band < 0 ? QString() : painter->Bands.at(band).Caption});
    }
    return runs;
}
