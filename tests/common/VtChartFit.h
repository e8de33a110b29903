// Whether a chart shows what it holds whole at the size it has, read from
// what its scene paints: a pie's legend inside the chart with every entry
// it lists written whole, the entries it leaves out the smallest slices'
// and named in its tooltip, and the pie at least four lines of its labels'
// text across (VtPieMisfit); the labels of its category axes written whole,
// apart from one another and inside the chart (VtAxisLabelMisfit). Each is
// empty where the chart is whole, else says what is wrong, for the failure
// message.
#pragma once

#include <QBarCategoryAxis>
#include <QChart>
#include <QFontMetricsF>
#include <QGraphicsTextItem>
#include <QLegend>
#include <QLegendMarker>
#include <QPieLegendMarker>
#include <QPieSeries>
#include <QPieSlice>
#include <QTextDocument>

#include <algorithm>
#include <functional>
#include <limits>

// The visible texts under an item, each with its box in the chart's
// coordinates (inside the text's own margin).
struct TVtChartText
{
    QString Text;
    QRectF Box;
};

inline void VtChartTexts(const QChart *AChart, QGraphicsItem *AItem, QList<TVtChartText> &ATexts)
{
    if (!AItem->isVisible())
        return;
    if (auto *text = dynamic_cast<QGraphicsTextItem *>(AItem)) {
        const qreal margin = text->document()->documentMargin();
        const QRectF box = AChart->mapFromScene(text->sceneBoundingRect()).boundingRect();
        ATexts << TVtChartText{text->toPlainText(), box.adjusted(margin, margin, -margin, -margin)};
    }
    for (QGraphicsItem *child : AItem->childItems())
        VtChartTexts(AChart, child, ATexts);
}

inline QString VtRectText(const QRectF &ARect)
{
    return QStringLiteral("%1,%2 %3x%4").arg(ARect.x()).arg(ARect.y()).arg(ARect.width()).arg(ARect.height());
}

inline QString VtPieMisfit(QChart *AChart)
{
    QPieSeries *pie = nullptr;
    for (QAbstractSeries *series : AChart->series())
        if (!pie)
            pie = qobject_cast<QPieSeries *>(series);
    if (!pie || pie->slices().isEmpty())
        return QStringLiteral("no pie");
    const QRectF chart(QPointF(), AChart->size());
    QLegend *legend = AChart->legend();
    QList<TVtChartText> painted;
    VtChartTexts(AChart, legend, painted);
    QStringList listed, leftOut;
    double smallestListed = std::numeric_limits<double>::max(), largestLeftOut = -1;
    for (QLegendMarker *marker : legend->markers(pie)) {
        const double value = qobject_cast<QPieLegendMarker *>(marker)->slice()->value();
        if (marker->isVisible()) {
            listed << marker->label();
            smallestListed = std::min(smallestListed, value);
        } else {
            leftOut << marker->label();
            largestLeftOut = std::max(largestLeftOut, value);
        }
    }
    if (legend->isVisible()) {
        for (const QString &label : std::as_const(listed)) {
            const auto text = std::find_if(painted.begin(), painted.end(),
                                           [&label](const TVtChartText &t) { return t.Text == label; });
            if (text == painted.end())
                return QStringLiteral("entry not written whole: %1").arg(label);
            if (!chart.contains(text->Box))
                return QStringLiteral("entry %1 at %2, outside the chart %3")
                    .arg(label, VtRectText(text->Box), VtRectText(chart));
        }
    }
    if (largestLeftOut > smallestListed)
        return QStringLiteral("a larger slice left out of the legend than one it lists");
    if (legend->toolTip() != leftOut.join(QLatin1Char('\n')))
        return QStringLiteral("the legend's tooltip \"%1\" for the entries left out \"%2\"")
            .arg(legend->toolTip(), leftOut.join(QLatin1Char('|')));
    const QRectF plot = AChart->plotArea();
    const qreal least = 4 * QFontMetricsF(pie->slices().first()->labelFont()).height();
    if (std::min(plot.width(), plot.height()) < least - 0.5)
        return QStringLiteral("the pie's plot %1, less than %2 across").arg(VtRectText(plot)).arg(least);
    if (!chart.contains(plot))
        return QStringLiteral("the pie's plot %1 outside the chart %2").arg(VtRectText(plot), VtRectText(chart));
    return {};
}

// The texts the chart writes outside its legend: its axes' labels, its
// title, a pie's labels.
inline QList<TVtChartText> VtChartTexts(QChart *AChart)
{
    QList<TVtChartText> texts;
    const std::function<void(QGraphicsItem *)> find = [&](QGraphicsItem *item) {
        if (item == AChart->legend())
            return;
        if (dynamic_cast<QGraphicsTextItem *>(item)) {
            VtChartTexts(AChart, item, texts);
            return;
        }
        for (QGraphicsItem *child : item->childItems())
            find(child);
    };
    find(AChart);
    return texts;
}

// A category's text as written: the zero-width characters of a label left
// blank out.
inline QString VtCategoryText(QString AText)
{
    return AText.remove(QChar(0x200B)).remove(QChar(0x200C));
}

inline QString VtAxisLabelMisfit(QChart *AChart)
{
    QStringList categories;
    for (QAbstractAxis *axis : AChart->axes(Qt::Horizontal))
        if (auto *x = qobject_cast<QBarCategoryAxis *>(axis))
            for (const QString &category : x->categories())
                if (!VtCategoryText(category).isEmpty())
                    categories << category;
    const QRectF chart(QPointF(), AChart->size());
    QList<QRectF> written;
    for (const TVtChartText &label : VtChartTexts(AChart)) {
        const QString text = VtCategoryText(label.Text);
        if (text.contains(QChar(0x2026)) || text.contains(QStringLiteral("...")))
            return QStringLiteral("label cut: %1").arg(text);
        if (!categories.contains(label.Text))
            continue;
        if (!chart.contains(label.Box))
            return QStringLiteral("label %1 at %2, outside the chart %3").arg(text, VtRectText(label.Box), VtRectText(chart));
        for (const QRectF &other : std::as_const(written))
            if (other.intersects(label.Box))
                return QStringLiteral("label %1 at %2 runs into another at %3")
                    .arg(text, VtRectText(label.Box), VtRectText(other));
        written << label.Box;
    }
    if (categories.size() >= 2 && written.size() < 2)
        return QStringLiteral("%1 of %2 labels written").arg(written.size()).arg(categories.size());
    return {};
}
