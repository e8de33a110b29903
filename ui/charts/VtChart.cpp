#include "VtChart.h"
#include "VtGridTotals.h"
#include "VtChartPie.h"

#include "VtGlobal.h"
#include "VtMoney.h"
#include "VtChartPalette.h"
#include "VtTheme.h"
#include "VtUiServices.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QLegend>
#include <QLegendMarker>
#include <QPieLegendMarker>
#include <QLineSeries>
#include <QSplineSeries>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QGraphicsObject>
#include <QPainter>
#include <QPointer>
#include <QSet>
#include <QCursor>
#include <QTextDocument>
#include <QToolTip>
#include <functional>
#include <QGraphicsLayout>
#include <QGuiApplication>
#include <QPieSeries>
#include <QPieSlice>
#include <QXYSeries>
#include <QTransform>
#include <QtMath>
#include <algorithm>
#include <iterator>
#include <QValueAxis>
#include <cmath>

namespace {

using TSeries = TVtChartSeriesData;

const char *const kPlacesProperty = "vtPlaces";

// The rows of a query, each read through the caller's function.
template <class Row>
void ReadRows(const QString &sql, const QVariantList &params, Row &&row, bool firstOnly = false)
{
    TGlobalObject &global = VtRequireGlobal();
    TVtQueryPtr q = global.OpenSql(sql, params.isEmpty() ? QVariant() : QVariant(params));
    for (q->First(); !q->Eof(); q->Next()) {
        row(*q);
        if (firstOnly)
            break;
    }
    global.CloseSql(q);
}

Money Field(TVtQuery &q, const char *name)
{
    return NullToCurr(q.Value(QString::fromLatin1(name)));
}

Money Column(TVtQuery &q, int index)
{
    return index < q.FieldCount() ? NullToCurr(q.Fields(index).Value()) : Money();
}

QString ColumnText(TVtQuery &q, int index)
{
    return index < q.FieldCount() ? NullToStr(q.Fields(index).Value()) : QString();
}

// "12/03": the month of a year and period the query gives, as every chart
// names a month.
QString PeriodLabel(TVtQuery &q, const char *yearField, const char *periodField)
{
    return VtChartMonthLabel(NullToInt(q.Value(QString::fromLatin1(yearField))),
                             NullToInt(q.Value(QString::fromLatin1(periodField))));
}

void AddPoint(TSeries &s, const QString &label, Money value)
{
    s.Labels << label;
    s.Values << value.ToDouble();
}

TSeries NewSeries(TSeries::TKind kind, const QString &title = QString(), const QString &marks = QString())
{
    TSeries s;
    s.Kind = kind;
    s.Title = title;
    s.Marks = marks;
    return s;
}

// The bottom category axis and the left value axis, made on first use.
QBarCategoryAxis *CategoryAxis(QChart *chart, bool labels)
{
    QBarCategoryAxis *axis = nullptr;
    for (QAbstractAxis *a : chart->axes(Qt::Horizontal))
        if ((axis = qobject_cast<QBarCategoryAxis *>(a)))
            break;
    if (!axis) {
        axis = new QBarCategoryAxis(chart);
        chart->addAxis(axis, Qt::AlignBottom);
    }
    axis->setLabelsVisible(labels || axis->labelsVisible());
    return axis;
}

QValueAxis *ValueAxis(QChart *chart)
{
    for (QAbstractAxis *a : chart->axes(Qt::Vertical))
        if (auto *axis = qobject_cast<QValueAxis *>(a))
            return axis;
    auto *axis = new QValueAxis(chart);
    chart->addAxis(axis, Qt::AlignLeft);
    return axis;
}

// The labels a category axis writes may leave some of its categories blank
// where they do not all have room (FitCategoryAxis): the categories its
// owner gave it are kept beside, with those it writes.
const char *const kGivenCategories = "vtGivenCategories";
const char *const kWrittenCategories = "vtWrittenCategories";

void AddCategories(QBarCategoryAxis *axis, const QStringList &labels)
{
    QStringList categories = VtAxisCategories(axis);
    for (const QString &label : labels)
        if (!categories.contains(label))
            categories << label;
    axis->setCategories(categories);
}

// A series without a title has no legend entry.
void HideUntitledMarkers(QChart *chart, QAbstractSeries *series)
{
    for (QLegendMarker *marker : chart->legend()->markers(series))
        if (marker->label().isEmpty())
            marker->setVisible(false);
}

// Draws the series of one call: the bar series side by side in one bar
// series of the chart, each pie and line series of its own.
void DrawSeries(QChart *chart, const QList<TSeries> &list, bool clears, bool axisLabels);

void Draw(QChart *chart, const QList<TSeries> &list, bool clears, bool axisLabels)
{
    DrawSeries(chart, list, clears, axisLabels);
    VtFinishChart(chart);
}

void DrawSeries(QChart *chart, const QList<TSeries> &list, bool clears, bool axisLabels)
{
    if (clears)
        VtClearChart(chart);
    QBarSeries *bars = nullptr;
    QList<QAbstractSeries *> onAxes;
    for (const TSeries &s : list) {
        if (s.Kind == TSeries::skPie) {
            auto *pie = new QPieSeries(chart);
            pie->setName(s.Title);
            for (int i = 0; i < s.Values.size(); ++i)
                pie->append(s.Labels.value(i), s.Values[i]);
            pie->setProperty("vtMarks", s.Marks);
            pie->setProperty("vtLabels", s.Labels);
            chart->addSeries(pie);
        } else if (s.Kind == TSeries::skLine) {
            QLineSeries *line = s.Smooth ? new QSplineSeries(chart) : new QLineSeries(chart);
            line->setName(s.Title);
            for (int i = 0; i < s.Values.size(); ++i)
                line->append(i, s.Values[i]);
            line->setProperty("vtLabels", s.Labels);
            line->setProperty("vtTitle", s.Title);
            line->setProperty("vtMarks", s.Marks);
            line->setProperty(kPlacesProperty, s.Places);
            if (s.Marks == QLatin1String("value")) {
                line->setPointLabelsFormat(QStringLiteral("@yPoint"));
                line->setPointLabelsVisible(true);
            }
            line->setPointsVisible(!s.Smooth);
            chart->addSeries(line);
            onAxes << line;
        } else {
            if (!bars) {
                bars = new QBarSeries(chart);
                chart->addSeries(bars);
                onAxes << bars;
            }
            // A set without a title of its own is named by its one point.
            auto *set = new QBarSet(!s.Title.isEmpty() || s.Labels.size() != 1 ? s.Title : s.Labels.first());
            set->append(s.Values);
            set->setProperty("vtLabels", s.Labels);
            set->setProperty("vtTitle", s.Title);
            set->setProperty("vtMarks", s.Marks);
            set->setProperty(kPlacesProperty, s.Places);
            bars->append(set);
            if (s.Marks == QLatin1String("value")) {
                bars->setLabelsVisible(true);
                bars->setLabelsFormat(QStringLiteral("@value"));
            }
        }
    }
    if (onAxes.isEmpty())
        return;
    QBarCategoryAxis *x = CategoryAxis(chart, axisLabels);
    for (const TSeries &s : list)
        if (s.Kind != TSeries::skPie)
            AddCategories(x, s.Kind == TSeries::skBar && s.Labels.size() == 1 && s.Title.isEmpty() ? QStringList{QString()}
                             : !s.AxisLabels.isEmpty()                                         ? s.AxisLabels
                                                                                               : s.Labels);
    QValueAxis *y = ValueAxis(chart);
    for (QAbstractSeries *series : onAxes) {
        series->attachAxis(x);
        series->attachAxis(y);
        HideUntitledMarkers(chart, series);
    }
}

// A ratio chart: one bar series for csBar, else a pie (csDefault too).
TSeries::TKind RatioKind(TChartStyle style)
{
    return style == csBar ? TSeries::skBar : TSeries::skPie;
}

bool RatioChart(const QString &sql, const QVariantList &params, TChartStyle style, QChart *chart, const QString &title,
                const char *field)
{
    TSeries s = NewSeries(RatioKind(style), title);
    ReadRows(sql, params, [&](TVtQuery &q) { AddPoint(s, ColumnText(q, 0), Field(q, field)); });
    Draw(chart, {s}, true, false);
    return true;
}

bool ShareChart(const QString &sql, const QVariantList &params, TChartStyle style, QChart *chart, bool absolute)
{
    TSeries s = NewSeries(RatioKind(style));
    ReadRows(sql, params, [&](TVtQuery &q) {
        const Money value = Column(q, 1);
        AddPoint(s, ColumnText(q, 0), absolute ? value.Abs() : value);
    });
    Draw(chart, {s}, true, true);
    return true;
}

bool HoldingShareChart(const QString &sql, const QVariantList &params, TChartStyle style, QChart *chart,
                       const char *field)
{
    const bool pie = style != csBar;
    TSeries s = NewSeries(pie ? TSeries::skPie : TSeries::skBar, QString(), QStringLiteral("labelPercent"));
    ReadRows(sql, params, [&](TVtQuery &q) {
        // A bar is named by the holding and its amount; a slice by the
        // holding alone, its label adds the amount and share in the house
        // form ("黄金9999 3,086.40 (100.0%)", not the amount twice).
        const QString name = NullToStr(q.Value(QStringLiteral("ObjeName")));
        AddPoint(s, pie ? name : name + NullToStr(q.Value(QString::fromLatin1(field))), Field(q, field).Abs());
    });
    Draw(chart, {s}, false, true);
    return true;
}

} // namespace

namespace {

// A step of 1, 2 or 5 times a power of ten that divides the span into at
// most about six intervals.
double NiceStep(double span, int intervals = 6)
{
    if (span <= 0)
        return 1;
    const double rough = span / intervals;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (m * power >= rough)
            return m * power;
    return 10 * power;
}

// The values drawn against an axis, or against every axis when none given.
QList<double> ValuesOn(const QChart *chart, const QAbstractAxis *axis)
{
    QList<double> values;
    for (QAbstractSeries *series : chart->series()) {
        if (axis && !series->attachedAxes().contains(const_cast<QAbstractAxis *>(axis)))
            continue;
        if (auto *line = qobject_cast<QXYSeries *>(series)) {
            for (const QPointF &p : line->points())
                values << p.y();
        } else if (auto *bars = qobject_cast<QAbstractBarSeries *>(series)) {
            for (QBarSet *set : bars->barSets())
                for (int i = 0; i < set->count(); ++i)
                    values << set->at(i);
        } else if (!axis) {
            if (auto *pie = qobject_cast<QPieSeries *>(series))
                for (QPieSlice *slice : pie->slices())
                    values << slice->value();
        }
    }
    return values;
}

// A value label's font: the series' own, never below 9 pt.
QFont ValueLabelFont(QFont font)
{
    constexpr qreal kLeastPoints = 9;
    if (font.pointSizeF() > 0 && font.pointSizeF() < kLeastPoints)
        font.setPointSizeF(kLeastPoints);
    return font;
}

// The margin round a value label's text.
constexpr qreal kValueLabelMargin = 1;

// The height a value label over a bar's end or a line's point takes, with
// its gap to the bar or the point: the room an axis leaves beyond the
// highest (and below the lowest) value, so the label is written outside
// its bar, not in it; 0 where the series on the axis write none.
qreal ValueLabelRoom(const QChart *chart, const QAbstractAxis *axis)
{
    const auto height = [](const QFont &font) {
        return QFontMetricsF(ValueLabelFont(font)).height() + 2 * kValueLabelMargin;
    };
    qreal room = 0;
    for (QAbstractSeries *series : chart->series()) {
        if (!series->isVisible() || !series->attachedAxes().contains(const_cast<QAbstractAxis *>(axis)))
            continue;
        if (auto *bars = qobject_cast<QAbstractBarSeries *>(series)) {
            if (bars->isLabelsVisible())
                for (QBarSet *set : bars->barSets())
                    room = std::max(room, height(set->labelFont()) + set->pen().widthF() / 2 + 2);
        } else if (auto *line = qobject_cast<QXYSeries *>(series)) {
            if (line->pointLabelsVisible())
                room = std::max(room, height(line->pointLabelsFont()) + line->pen().widthF() / 2
                                          + (line->pointsVisible() ? line->markerSize() : 0) + 2);
        }
    }
    return room;
}

const char *const kFitHeightProperty = "vtFitHeight";
// An axis that spans its values rather than reaching down (or up) to zero.
const char *const kFromValuesProperty = "vtFromValues";

void FitValueAxis(QChart *chart, QValueAxis *axis)
{
    const bool fromZero = !axis->property(kFromValuesProperty).toBool();
    const QList<double> given = ValuesOn(chart, axis);
    double low = fromZero || given.isEmpty() ? 0 : *std::min_element(given.begin(), given.end());
    double high = low;
    for (double v : given) {
        low = std::min(low, v);
        high = std::max(high, v);
    }
    // (a level line of its own axis stands in the middle of it)
    if (high == low && !fromZero) {
        const double around = std::max(std::abs(low) / 10, 1.0);
        low -= around;
        high += around;
    }
    if (high == low)
        high = low + 1;
    // As many steps as the axis has room for labels one above another: a
    // low chart gets fewer, rather than labels cut to "…".
    int intervals = 6;
    const double height = chart->plotArea().height();
    if (height > 0)
        intervals = std::clamp(int(height / (QFontMetricsF(axis->labelsFont()).height() * 2)), 2, 6);
    axis->setProperty("vtIntervals", intervals);
    axis->setProperty(kFitHeightProperty, height);
    // Headroom of a tenth above and below, then out to whole steps of 1, 2
    // or 5; on a chart laid out, as much more as a value label over the
    // highest bar (or under the lowest) needs to stand outside it, up to
    // the bars' own height (a chart lower still keeps its bars and writes
    // such a label where it can).
    const qreal room = height > 0 ? ValueLabelRoom(chart, axis) : 0;
    const double span = high - low;
    double step = 1, top = high, bottom = low;
    for (double headroom = 0.1; headroom < 1.05; headroom += 0.1) {
        step = NiceStep(span * (1 + headroom), intervals);
        top = std::ceil((high + (high > 0 || !fromZero ? span * headroom : 0)) / step) * step;
        bottom = std::floor((low - (low < 0 || !fromZero ? span * headroom : 0)) / step) * step;
        const double pixels = height / (top - bottom);
        if (room <= 0
            || ((high <= 0 || (top - high) * pixels >= room) && ((fromZero && low >= 0) || (low - bottom) * pixels >= room)))
            break;
    }
    axis->setRange(bottom, top);
    axis->setTickType(QValueAxis::TicksDynamic);
    axis->setTickAnchor(0);
    axis->setTickInterval(step);
    axis->setMinorTickCount(0);
    // Group separators ("12,000"); decimals only where the step has them.
    const int decimals = step >= 1 ? 0 : int(std::ceil(-std::log10(step) - 1e-9));
    axis->setLabelFormat(QStringLiteral("%.%1f").arg(decimals));
}

// A category axis writes each label whole: level where every label has its
// room (its width and a spacing); else turned upright where each then has
// it and the longest takes at most a third of the chart's height; else
// level, a label where it has that room from the last one written, the
// others blank (every n-th of labels alike). An axis its owner turned keeps
// its labels turned, blanking them alike where they do not fit. Only an
// axis that shows all its categories leaves some blank (one paged through a
// window of them finds them by name); such an axis writes its labels as
// given, cut short where they do not fit.
const char *const kGivenAngle = "vtGivenAngle";
const char *const kFitWidth = "vtFitWidth";

// A category that writes nothing, one of its own for each place along the
// axis (an axis holds each text once): the binary digits of the place
// after it as two zero-width characters, a few characters even on a long
// axis.
QString BlankCategory(int APlace)
{
    QString text;
    for (unsigned n = unsigned(std::max(APlace, 0)) + 1; n; n >>= 1)
        text.prepend(QChar(n & 1 ? 0x200C : 0x200B));
    return text;
}

// Whether a category writes nothing.
bool IsBlankCategory(const QString &AText)
{
    return std::all_of(AText.begin(), AText.end(), [](QChar c) { return c == QChar(0x200B) || c == QChar(0x200C); });
}

// Sets the categories an axis writes (given, or some left blank), each
// as plain text (VtChartText), keeping the given ones beside.
void WriteCategories(QBarCategoryAxis *axis, const QStringList &given, QStringList written)
{
    for (QString &text : written)
        if (!IsBlankCategory(text))
            text = QString(text).toHtmlEscaped();
    axis->setProperty(kGivenCategories, given);
    axis->setProperty(kWrittenCategories, written);
    if (written != axis->categories())
        axis->setCategories(written);
}

void FitCategoryAxis(QChart *chart, QBarCategoryAxis *axis)
{
    const qreal width = chart->plotArea().width();
    const QStringList given = VtAxisCategories(axis);
    if (given.isEmpty())
        return;
    if (width <= 0 || !axis->labelsVisible()) {
        // Not laid out yet: the names are plain text from the start.
        WriteCategories(axis, given, given);
        return;
    }
    axis->setProperty(kFitWidth, width);
    if (!axis->property(kGivenAngle).isValid())
        axis->setProperty(kGivenAngle, axis->labelsAngle());
    const int givenAngle = axis->property(kGivenAngle).toInt();
    // The categories in the window the axis shows.
    const QStringList shown = axis->categories();
    const int first = std::max<int>(0, int(shown.indexOf(axis->min())));
    const int last = shown.indexOf(axis->max()) >= first ? int(shown.indexOf(axis->max())) : int(shown.size()) - 1;
    const bool whole = first == 0 && last == shown.size() - 1;
    const qreal pitch = width / (last - first + 1);
    const QFontMetricsF metrics(axis->labelsFont());
    QList<qreal> widths;
    qreal widest = 0;
    for (const QString &text : given) {
        widths << (IsBlankCategory(text) ? 0.0 : metrics.horizontalAdvance(text));
        widest = std::max(widest, widths.last());
    }
    constexpr qreal kGap = VtThemeMetric::Spacing;
    const bool levelFits = widest + kGap <= pitch;
    const bool turnedFits = metrics.height() + kGap <= pitch && widest <= chart->size().height() / 3;
    int angle = givenAngle;
    bool labelsWhole = givenAngle == 0 ? levelFits : turnedFits;
    if (!labelsWhole && givenAngle == 0 && turnedFits) {
        angle = -90;
        labelsWhole = true;
    }
    QStringList written = given;
    if (!labelsWhole && whole) {
        // Each label centred on its category, within the axis's ends, and
        // a spacing from the last one written.
        QSet<QString> taken(given.begin(), given.end());
        qreal lastEnd = -kGap;
        for (int i = 0; i < given.size(); ++i) {
            if (widths[i] == 0)
                continue;
            const qreal along = angle == 0 ? widths[i] : metrics.height();
            const qreal centre = (i + 0.5) * pitch;
            if (centre - along / 2 >= std::max<qreal>(0, lastEnd + kGap) && centre + along / 2 <= width) {
                lastEnd = centre + along / 2;
                continue;
            }
            QString blank = BlankCategory(i);
            for (int more = int(given.size()); taken.contains(blank); ++more)
                blank = BlankCategory(more);
            taken.insert(blank);
            written[i] = blank;
        }
        labelsWhole = true;
    }
    if (axis->labelsAngle() != angle)
        axis->setLabelsAngle(angle);
    axis->setTruncateLabels(!labelsWhole);
    WriteCategories(axis, given, written);
}

void FitCategoryAxes(QChart *chart, bool onlyResized = false)
{
    for (QAbstractAxis *axis : chart->axes(Qt::Horizontal))
        if (auto *categories = qobject_cast<QBarCategoryAxis *>(axis))
            if (!onlyResized || std::abs(chart->plotArea().width() - categories->property(kFitWidth).toDouble()) >= 1)
                FitCategoryAxis(chart, categories);
}

const char *const kColorProperty = "vtColor";
// A chart whose lines write their figures however many there are.
const char *const kLineFiguresProperty = "vtLineFigures";
const char *const kNameProperty = "vtName";
// The text a bar set or a line was given, beside the one it draws
// (VtChartText of it).
const char *const kGivenTextProperty = "vtGivenText";
const char *const kDrawnTextProperty = "vtDrawnText";

// Draws a series' or a bar set's name as plain text: what it holds now is
// the name given unless it is the text drawn from that name before.
void DrawNamePlain(QObject *AOwner, const QString &ACurrent, const std::function<void(const QString &)> &ASet)
{
    const QVariant drawn = AOwner->property(kDrawnTextProperty);
    const QString given =
        drawn.isValid() && drawn.toString() == ACurrent ? AOwner->property(kGivenTextProperty).toString() : ACurrent;
    const QString text = VtChartText(given);
    AOwner->setProperty(kGivenTextProperty, given);
    AOwner->setProperty(kDrawnTextProperty, text);
    if (text != ACurrent)
        ASet(text);
}

// A tooltip holds names as they are written, whatever markup they spell:
// a text the tooltip would take for rich text is turned into the rich text
// that shows it as written.
QString PlainTip(const QString &AText)
{
    return Qt::mightBeRichText(AText) ? Qt::convertFromPlainText(AText, Qt::WhiteSpaceNormal) : AText;
}

// The colours series of a chart hand out: the palette in order, passing
// over a colour a series of the chart already has as its role, so no two
// series of one chart share a colour.
class TSeriesColours
{
public:
    explicit TSeriesColours(const QChart *chart)
    {
        const auto takeRole = [this](const QObject *series) {
            const QVariant role = series->property(kColorProperty);
            if (role.isValid())
                FTaken.insert(role.toUInt() | 0xFF000000u);
        };
        for (QAbstractSeries *series : chart->series()) {
            takeRole(series);
            if (auto *bars = qobject_cast<QAbstractBarSeries *>(series))
                for (QBarSet *set : bars->barSets())
                    takeRole(set);
            if (auto *pie = qobject_cast<QPieSeries *>(series))
                for (QPieSlice *slice : pie->slices())
                    takeRole(slice);
        }
    }
    // The series' role colour, or the next palette colour no role took.
    QColor Of(const QObject *series)
    {
        const QVariant role = series->property(kColorProperty);
        if (role.isValid())
            return QColor::fromRgba(role.toUInt());
        constexpr int count = int(std::size(VtThemeColor::ChartPalette));
        for (int tries = 0; tries < count && FTaken.contains(VtChartColor(FNext).rgba()); ++tries)
            ++FNext;
        return VtChartColor(FNext++);
    }

private:
    QSet<QRgb> FTaken;
    int FNext = 0;
};

// A pie's size in its plot (Qt's share of the plot's smaller side) while
// labels stand beside it, and while the legend alone names its slices.
constexpr qreal kLabelledPieSize = 0.7;
constexpr qreal kBarePieSize = 0.9;
// The sizes a pie without a legend tries, in turn, where its labels do not
// all find room beside it at the labelled size.
constexpr qreal kSmallerLabelledPieSizes[] = {0.6, 0.5};

// Slices whose outside labels would stand on one another leave them to the
// legend: the larger slices keep theirs.
//
// Without a plot to measure (a chart not laid out yet), a label sits beside
// its slice's middle, on the slice's side of the pie, and two on one side
// collide when their heights differ by less than a line at the usual size
// of a chart's pie.
//
// In a plot, each label's box is placed as Qt places it: at the end of its
// arm (a sixth or so of the radius out from the rim), above the arm's
// level part, right of it on the right half and left of it on the left.
// A label is shown where its box stays inside the plot (Qt cuts a label
// short at the plot's side, and leaves out the text of one past its top or
// bottom but still draws its arm) and clear of the larger slices' labels.
//
// Where the pie as it starts (its first slice at twelve o'clock) leaves a
// larger slice bare that a turn of the pie would label, the pie is turned:
// the labels go to the largest slices first (a wide label has room above or
// below the pie, hardly any beside its middle), and among turns that label
// the same slices the smallest turn is kept.

// The slices, largest first.
QList<QPieSlice *> BySize(const QPieSeries *pie)
{
    QList<QPieSlice *> order = pie->slices();
    std::stable_sort(order.begin(), order.end(),
                     [](const QPieSlice *a, const QPieSlice *b) { return a->value() > b->value(); });
    return order;
}

// Which of the slices, largest first, have room for their labels with the
// pie turned by the given degrees in the plot.
QList<bool> FreePieLabels(const QPieSeries *pie, const QList<QPieSlice *> &order, const QRectF &plot, qreal turn)
{
    const QPointF centre(plot.left() + plot.width() * pie->horizontalPosition(),
                         plot.top() + plot.height() * pie->verticalPosition());
    const qreal radius = std::min(plot.width(), plot.height()) / 2 * pie->pieSize();
    // Qt's label is a text item: its text within a margin of 4 on each side,
    // its arm starting 5 off the rim.
    constexpr qreal kTextMargin = 4;
    constexpr qreal kArmGap = 5;
    constexpr qreal kGap = 2;
    QList<bool> free;
    QList<QRectF> placed;
    for (const QPieSlice *slice : order) {
        // (the slice's middle as laid out from the pie's start, turned)
        double angle = std::fmod(turn + slice->startAngle() - pie->pieStartAngle() + slice->angleSpan() / 2, 360.0);
        if (angle < 0)
            angle += 360;
        // Qt turns an arm that would point straight down a little aside.
        if (angle > 170 && angle < 180)
            angle = 170;
        else if (angle > 180 && angle < 190)
            angle = 190;
        const double middle = qDegreesToRadians(angle);
        const qreal arm = radius + kArmGap + radius * slice->labelArmLengthFactor();
        const QPointF end = centre + QPointF(std::sin(middle), -std::cos(middle)) * arm;
        const QFontMetricsF metrics(slice->labelFont());
        const QSizeF size(metrics.horizontalAdvance(slice->label()) + 2 * kTextMargin,
                          metrics.height() + 2 * kTextMargin);
        const QRectF item(QPointF(angle < 180 ? end.x() : end.x() - size.width(), end.y() - size.height()), size);
        const QRectF text = item.adjusted(kTextMargin, kTextMargin, -kTextMargin, -kTextMargin);
        bool room = slice->percentage() >= 0.03 && plot.contains(item);
        for (const QRectF &other : placed)
            if (room && text.adjusted(0, -kGap, 0, kGap).intersects(other))
                room = false;
        free << room;
        if (room)
            placed << text;
    }
    return free;
}

// Whether one placing of labels names larger slices than another: the first
// slice, largest first, that one labels and the other does not.
bool LabelsLarger(const QList<bool> &a, const QList<bool> &b)
{
    for (int i = 0; i < a.size() && i < b.size(); ++i)
        if (a[i] != b[i])
            return a[i];
    return false;
}

// Shows the labels that have room (see above); which did, largest first.
QList<bool> SpreadPieLabels(QPieSeries *pie, const QRectF &plot = QRectF())
{
    const QList<QPieSlice *> order = BySize(pie);
    if (plot.isEmpty()) {
        constexpr double kLine = 0.17; // of the pie's radius
        QList<QPointF> placed;
        for (QPieSlice *slice : order) {
            const double middle = qDegreesToRadians(slice->startAngle() + slice->angleSpan() / 2);
            const QPointF at(std::sin(middle), -std::cos(middle));
            bool free = slice->percentage() >= 0.03;
            for (const QPointF &other : placed) {
                const bool sameSide =
                    (at.x() >= 0) == (other.x() >= 0) || (std::abs(at.x()) < 0.3 && std::abs(other.x()) < 0.3);
                if (free && sameSide && std::abs(at.y() - other.y()) < kLine)
                    free = false;
            }
            slice->setLabelVisible(free);
            if (free)
                placed << at;
        }
        return {};
    }
    // The turns tried: none first, then further each way, 15 degrees at a
    // time; a turn is kept only where it labels larger slices (or, for the
    // same larger slices, more of them).
    constexpr int kStep = 15;
    qreal best = 0;
    QList<bool> bestFree = FreePieLabels(pie, order, plot, 0);
    for (int step = kStep; step <= 180 && !std::all_of(bestFree.begin(), bestFree.end(), [](bool f) { return f; });
         step += kStep)
        for (const int turn : {step, -step}) {
            const QList<bool> free = FreePieLabels(pie, order, plot, turn);
            if (LabelsLarger(free, bestFree)) {
                best = turn;
                bestFree = free;
            }
        }
    pie->setPieStartAngle(best);
    pie->setPieEndAngle(best + 360);
    for (int i = 0; i < order.size(); ++i)
        order[i]->setLabelVisible(bestFree.value(i));
    return bestFree;
}

const char *const kFoldedProperty = "vtFolded";

// Slices under kFoldShare of the whole are too thin to see or label: two or
// more of them become one slice "其它", which keeps their names, amounts and
// shares for its tooltip. The data the chart was given stays readable
// (SeriesOf) as "vtValues" beside "vtLabels".
constexpr double kFoldShare = 0.03;

// The values the chart was given, kept before a slice is taken out.
void KeepGivenValues(QPieSeries *pie)
{
    if (pie->property("vtValues").isValid())
        return;
    QVariantList values;
    for (const QPieSlice *slice : pie->slices())
        values << slice->value();
    pie->setProperty("vtValues", values);
}

// A slice of nothing has no share to show: Qt would still draw its border
// as a hairline and label it "0.0%". It is taken out of the drawing (the
// given values keep it), unless it is all the pie has.
void DropEmptySlices(QPieSeries *pie)
{
    const auto slices = pie->slices();
    if (std::all_of(slices.begin(), slices.end(), [](const QPieSlice *slice) { return slice->value() == 0; }))
        return;
    for (QPieSlice *slice : slices) {
        if (slice->value() != 0)
            continue;
        KeepGivenValues(pie);
        pie->take(slice);
        delete slice;
    }
}

void FoldSmallSlices(QPieSeries *pie)
{
    DropEmptySlices(pie);
    double sum = 0;
    for (const QPieSlice *slice : pie->slices())
        sum += std::abs(slice->value());
    if (sum <= 0)
        return;
    QList<QPieSlice *> small;
    for (QPieSlice *slice : pie->slices())
        if (!slice->property(kFoldedProperty).isValid() && std::abs(slice->value()) / sum < kFoldShare)
            small << slice;
    if (small.size() < 2)
        return;
    KeepGivenValues(pie);
    QStringList lines;
    double folded = 0;
    for (QPieSlice *slice : small) {
        const QString name = slice->property(kNameProperty).isValid() ? slice->property(kNameProperty).toString()
                                                                       : slice->label();
        lines << VtPieSliceLabel(name, slice->value(), std::abs(slice->value()) / sum);
        folded += slice->value();
        pie->take(slice);
        delete slice;
    }
    QPieSlice *other = nullptr;
    for (QPieSlice *slice : pie->slices())
        if (slice->property(kFoldedProperty).isValid())
            other = slice;
    if (other) {
        lines = other->property(kFoldedProperty).toStringList() + lines;
        other->setValue(other->value() + folded);
    } else {
        other = pie->append(VtPieOtherName(), folded);
        other->setProperty(kNameProperty, VtPieOtherName());
    }
    other->setProperty(kFoldedProperty, lines);
}

// A slice the legend leaves out for want of room (see FitPieLegend).
const char *const kLeftOutProperty = "vtLeftOut";

// A slice that holds others ("其它") lists them under the pointer; a slice
// the legend leaves out names itself there.
void ShowSliceTips(QPieSeries *pie)
{
    if (pie->property("vtSliceTips").toBool())
        return;
    pie->setProperty("vtSliceTips", true);
    QObject::connect(pie, &QPieSeries::hovered, pie, [](QPieSlice *slice, bool state) {
        if (state && (slice->property(kFoldedProperty).isValid() || slice->property(kLeftOutProperty).toBool()))
            QToolTip::showText(QCursor::pos(), PlainTip(VtPieSliceTip(slice)));
    });
}

void DressPie(QPieSeries *pie, TSeriesColours &colours)
{
    FoldSmallSlices(pie);
    ShowSliceTips(pie);
    const QColor border = QGuiApplication::palette().color(QPalette::Base);
    int shown = 0;
    for (const QPieSlice *slice : pie->slices())
        shown += slice->value() != 0;
    for (QPieSlice *slice : pie->slices()) {
        // The name is kept once, so dressing a chart again does not stack
        // amounts onto its labels.
        if (!slice->property(kNameProperty).isValid())
            slice->setProperty(kNameProperty, slice->label());
        slice->setLabel(VtPieSliceLabel(VtChartText(slice->property(kNameProperty).toString()), slice->value(),
                                        slice->percentage()));
        const QColor colour = colours.Of(slice);
        slice->setColor(colour);
        // A slice alone is the whole disc: a border would draw a seam
        // from its centre to its start.
        slice->setBorderColor(shown > 1 ? border : colour);
        slice->setBorderWidth(shown > 1 ? 1 : 0);
        slice->setLabelColor(QGuiApplication::palette().color(QPalette::WindowText));
        slice->setLabelPosition(QPieSlice::LabelOutside);
    }
}

// The legend of a pie lists every slice with its amount and share. Qt gives
// a legend beside the chart at most two fifths of the width and one column,
// and cuts what does not fit; where that would happen the legend is placed
// here instead: beside the pie at its full width, in as many columns as the
// height needs, or below the pie when that leaves the pie more room. A legend
// above or below the pie Qt keeps to one row and cuts every entry short when
// the row is too narrow; such a legend becomes one column above or below the
// pie, or beside it when that leaves the pie more room. Labels beside the pie
// that the room left cannot hold go to the legend alone. The legend never
// leaves the chart, and the pie keeps a least size (LeastPieSide): where
// neither place leaves it that, the chart's margins give their room, and
// last the legend lists the largest slices that fit and names the others in
// its tooltip.
const char *const kPageLegendAlignment = "vtPageLegendAlignment";

// A pie beside its legend: a label shown beside the pie is as wide as the
// room between the pie and the plot's edge (half the plot less the pie, its
// share of the smaller side, and the label arm), else the legend alone has it.
//
// A pie whose legend lists its slices names its largest slice beside it
// first: where the largest label finds no room, a smaller pie leaves it
// more. It leaves its labels to the legend where the pie is too small for
// them to read apart (its radius under four label lines: the strip of a
// book above its grid) or where the largest label finds no room at any
// size; the pie then takes the room they would have had.
void FitPieLabels(QChart *chart)
{
    const QRectF plot = chart->plotArea();
    for (QAbstractSeries *series : chart->series()) {
        auto *pie = qobject_cast<QPieSeries *>(series);
        if (!pie)
            continue;
        bool legendNames = false;
        if (chart->legend()->isVisible())
            for (const QLegendMarker *marker : chart->legend()->markers(pie))
                legendNames = legendNames || marker->isVisible();
        pie->setPieSize(kLabelledPieSize);
        const QList<bool> free = SpreadPieLabels(pie, plot);
        if (plot.isEmpty() || pie->slices().isEmpty())
            continue;
        // Where the labels alone name the slices and some find no room, or
        // where the legend lists them and the largest finds none, a smaller
        // pie leaves them more.
        QList<bool> best = free;
        qreal bestSize = kLabelledPieSize;
        const auto enough = [legendNames](const QList<bool> &f) {
            return legendNames ? f.value(0) : std::all_of(f.begin(), f.end(), [](bool b) { return b; });
        };
        for (const qreal size : kSmallerLabelledPieSizes) {
            if (enough(best))
                break;
            pie->setPieSize(size);
            const QList<bool> smaller = SpreadPieLabels(pie, plot);
            if (LabelsLarger(smaller, best)) {
                best = smaller;
                bestSize = size;
            }
        }
        pie->setPieSize(bestSize);
        SpreadPieLabels(pie, plot);
        if (!legendNames)
            continue;
        const qreal radius = std::min(plot.width(), plot.height()) / 2 * kLabelledPieSize;
        const qreal line = QFontMetricsF(pie->slices().first()->labelFont()).height();
        if (radius < 4 * line || !best.value(0)) {
            for (QPieSlice *slice : pie->slices())
                slice->setLabelVisible(false);
            pie->setPieSize(kBarePieSize);
            // (no labels, nothing to turn the pie for)
            pie->setPieStartAngle(0);
            pie->setPieEndAngle(360);
        }
    }
}

// The least a pie keeps beside (or above or below) its legend: four lines
// of its labels' text across. A legend that would leave it less goes where
// it leaves more, then takes the room of the chart's margins, and last
// lists the largest slices that fit, naming the rest in its tooltip (and
// each such slice under the pointer).
qreal LeastPieSide(const QPieSeries *pie)
{
    const QFont font = pie->slices().isEmpty() ? QFont() : pie->slices().first()->labelFont();
    return 4 * QFontMetricsF(font).height();
}

// What a chart short of room keeps between its background's edge and its
// pie and legend, in place of the chart's own margins.
constexpr qreal kTightMargin = VtThemeMetric::Spacing / 2;

// The entries of a pie's legend as the legend lays them out, largest slice
// first: each as high as the others, as wide as its label and the marker
// and margins round it.
struct TLegendEntries
{
    QList<qreal> Labels;
    qreal Chrome = 0;
    qreal Height = 0;
    qreal Top = 0;
    qreal Bottom = 0;

    // One column of the first n entries, with the legend's margins.
    QSizeF Column(int n) const
    {
        qreal widest = 0;
        for (int i = 0; i < n && i < Labels.size(); ++i)
            widest = std::max(widest, Labels[i]);
        return {Chrome + widest, n * Height + Top + Bottom};
    }
};

// A place of the legend within the room, the plot it leaves the pie and
// the pie's side there (the plot's smaller side; below 0 where the legend
// does not fit the room).
struct TLegendPlace
{
    QRectF Legend;
    QRectF Plot;
    qreal Pie = -1;
};

// Beside the pie, in as many columns as the height needs. A detached legend
// starts a new column where the next entry would reach past its
// rectangle's bottom, counted from the chart's top, less twice its bottom
// margin; so a legend of several columns runs from the chart's top. One
// column stands centred beside the pie; one higher than the room under the
// title runs up beside the title, ending at the room's bottom.
TLegendPlace LegendBeside(const QRectF &area, const TLegendEntries &entries, int count, Qt::Alignment alignment)
{
    const QSizeF column = entries.Column(count);
    // (half a pixel less, for the entries' heights as the legend rounds them)
    const int perColumn = std::max(1, int((area.bottom() - 2 * entries.Bottom - 0.5) / entries.Height));
    const int columns = column.height() <= area.height() ? 1 : (count + perColumn - 1) / perColumn;
    const QSizeF size(columns * column.width(), columns == 1 ? column.height() : area.bottom());
    TLegendPlace place;
    if (size.width() > area.width())
        return place;
    const qreal from = alignment == Qt::AlignLeft ? area.left() : area.right() - size.width();
    const qreal centred = std::max(area.top(), area.center().y() - column.height() / 2);
    const qreal columnTop =
        centred + column.height() <= area.bottom() ? centred : std::max<qreal>(0, area.bottom() - column.height());
    place.Legend = QRectF(QPointF(from, columns == 1 ? columnTop : 0), size);
    place.Plot = alignment == Qt::AlignLeft ? area.adjusted(size.width() + VtThemeMetric::Spacing, 0, 0, 0)
                                            : area.adjusted(0, 0, -size.width() - VtThemeMetric::Spacing, 0);
    place.Pie = std::min(place.Plot.width(), place.Plot.height());
    return place;
}

// One column below the pie (above it where the page put its legend there).
TLegendPlace LegendBelow(const QRectF &area, const TLegendEntries &entries, int count, bool above)
{
    const QSizeF column = entries.Column(count);
    TLegendPlace place;
    if (column.width() > area.width() || column.height() > area.height())
        return place;
    place.Legend = QRectF(QPointF(area.center().x() - column.width() / 2,
                                  above ? area.top() : area.bottom() - column.height()),
                          column);
    place.Plot = above ? area.adjusted(0, column.height() + VtThemeMetric::Spacing, 0, 0)
                       : area.adjusted(0, 0, 0, -column.height() - VtThemeMetric::Spacing);
    place.Pie = std::min(place.Plot.width(), place.Plot.height());
    return place;
}

// Of beside and below, the place that leaves the pie more.
TLegendPlace LegendPlace(const QRectF &area, const TLegendEntries &entries, int count, Qt::Alignment alignment)
{
    const TLegendPlace beside = LegendBeside(area, entries, count, alignment);
    const TLegendPlace below = LegendBelow(area, entries, count, alignment == Qt::AlignTop);
    return beside.Pie >= below.Pie ? beside : below;
}

void FitPieLegend(QChart *chart)
{
    QLegend *legend = chart->legend();
    const bool placedHere = legend->property(kPageLegendAlignment).isValid();
    const Qt::Alignment pageAlignment =
        placedHere ? Qt::Alignment(legend->property(kPageLegendAlignment).toInt()) : legend->alignment();
    QPieSeries *pie = nullptr;
    for (QAbstractSeries *series : chart->series())
        if ((pie = qobject_cast<QPieSeries *>(series)))
            break;
    // The pie's entries the page shows (those left out here for want of
    // room among them), largest slice first.
    QList<QLegendMarker *> markers;
    if (pie)
        for (QLegendMarker *marker : legend->markers(pie))
            if (marker->isVisible() || marker->property(kLeftOutProperty).toBool())
                markers << marker;
    const auto sliceOf = [](QLegendMarker *marker) {
        auto *pieMarker = qobject_cast<QPieLegendMarker *>(marker);
        return pieMarker ? pieMarker->slice() : nullptr;
    };
    std::stable_sort(markers.begin(), markers.end(), [&sliceOf](QLegendMarker *a, QLegendMarker *b) {
        const QPieSlice *x = sliceOf(a), *y = sliceOf(b);
        return x && y && x->value() > y->value();
    });
    // The legend lists the first entries; the rest it names in its tooltip,
    // and each such slice names itself under the pointer.
    const auto keep = [&](int count) {
        for (int i = 0; i < markers.size(); ++i) {
            const bool shown = i < count;
            if (markers[i]->isVisible() != shown)
                markers[i]->setVisible(shown);
            markers[i]->setProperty(kLeftOutProperty, shown ? QVariant() : QVariant(true));
            if (QPieSlice *slice = sliceOf(markers[i]))
                slice->setProperty(kLeftOutProperty, shown ? QVariant() : QVariant(true));
        }
        // (in the legend's order)
        QStringList leftOut;
        for (QLegendMarker *marker : legend->markers(pie)) {
            if (!marker->property(kLeftOutProperty).toBool())
                continue;
            const QPieSlice *slice = sliceOf(marker);
            leftOut << (slice && slice->property(kNameProperty).isValid()
                            ? VtPieSliceLabel(slice->property(kNameProperty).toString(), slice->value(),
                                              slice->percentage())
                            : marker->label());
        }
        legend->setToolTip(PlainTip(leftOut.join(QLatin1Char('\n'))));
    };
    const auto giveBack = [&] {
        keep(int(markers.size()));
        if (!placedHere)
            return;
        legend->setProperty(kPageLegendAlignment, QVariant());
        legend->setAlignment(pageAlignment);
        legend->attachToChart();
        chart->setPlotArea(QRectF());
    };
    if (!pie || !legend->isVisible() || chart->size().isEmpty()) {
        giveBack();
        return;
    }
    // The widest entry, as the legend measures it with its margins (Qt
    // measures every entry, those left out too).
    const QSizeF widest = legend->effectiveSizeHint(Qt::PreferredSize);
    TLegendEntries entries;
    qreal left = 0, right = 0;
    if (legend->layout())
        legend->layout()->getContentsMargins(&left, &entries.Top, &right, &entries.Bottom);
    qreal labels = 0;
    for (const QLegendMarker *marker : std::as_const(markers)) {
        entries.Labels << QFontMetricsF(marker->font()).horizontalAdvance(marker->label());
        labels += entries.Labels.last();
    }
    const qreal widestLabel = entries.Labels.isEmpty() ? 0 : *std::max_element(entries.Labels.begin(), entries.Labels.end());
    entries.Chrome = widest.width() - widestLabel;
    entries.Height = widest.height() - entries.Top - entries.Bottom;
    // Inside the chart's background (the layout's margins) and its margins;
    // short of room, inside the background with a narrow margin (the title,
    // where there is one, stays where the chart writes it).
    qreal l = 0, t = 0, r = 0, b = 0;
    if (chart->layout())
        chart->layout()->getContentsMargins(&l, &t, &r, &b);
    const QRectF background = chart->rect().adjusted(l, t, -r, -b);
    const QMarginsF margins = chart->margins();
    QRectF area = background.adjusted(margins.left(), margins.top(), -margins.right(), -margins.bottom());
    QRectF tight = background.adjusted(kTightMargin, kTightMargin, -kTightMargin, -kTightMargin);
    if (!chart->title().isEmpty()) {
        area.setTop(area.top() + QFontMetricsF(chart->titleFont()).height() + VtThemeMetric::Spacing);
        tight.setTop(area.top());
    }
    const int count = int(markers.size());
    if (count == 0 || widest.isEmpty() || entries.Height <= 0 || tight.isEmpty()) {
        giveBack();
        return;
    }
    const QSizeF column = entries.Column(count);
    const bool beside = pageAlignment == Qt::AlignRight || pageAlignment == Qt::AlignLeft;
    // Qt's own place holds it: beside, one column within two fifths of the
    // width; above or below, one row of every entry across the width (Qt
    // cuts every entry short to keep to one row).
    constexpr qreal kQtLegendShare = 0.4;
    // (Qt also keeps a margin round each entry; a spacing each covers it.)
    const qreal row =
        count * (widest.width() - widestLabel - left - right + VtThemeMetric::Spacing) + labels + left + right;
    // Qt measures its share of a width a little smaller than this area
    // (inside the chart's background), so an entry just inside the share
    // here would still be cut there by a character: some slack on both.
    constexpr qreal kSlack = 2 * VtThemeMetric::Spacing;
    const qreal least = LeastPieSide(pie);
    const qreal qtPie = beside ? std::min(area.width() - column.width() - VtThemeMetric::Spacing, area.height())
                               : std::min(area.width(), area.height() - widest.height() - VtThemeMetric::Spacing);
    if ((beside ? column.width() + kSlack <= area.width() * kQtLegendShare && column.height() <= area.height()
                : row + kSlack <= area.width())
        && qtPie >= least) {
        giveBack();
        FitPieLabels(chart);
        return;
    }
    // Placed here: every entry beside the pie or below it, within the
    // chart's margins or else within its background; else as many of the
    // largest slices' entries as leave the pie its least; else none.
    TLegendPlace place;
    int kept = count;
    bool fits = false;
    for (const QRectF &room : {area, tight}) {
        place = LegendPlace(room, entries, count, pageAlignment);
        if ((fits = place.Pie >= least))
            break;
    }
    while (!fits && --kept > 0) {
        place = LegendPlace(tight, entries, kept, pageAlignment);
        fits = place.Pie >= least;
    }
    if (!fits) {
        kept = 0;
        place.Legend = QRectF(tight.topLeft(), QSizeF());
        place.Plot = tight;
    }
    keep(kept);
    if (!placedHere)
        legend->setProperty(kPageLegendAlignment, int(pageAlignment));
    // Detached, a legend aligned left runs down from its top left.
    legend->detachFromChart();
    legend->setAlignment(Qt::AlignLeft);
    legend->setGeometry(place.Legend);
    // Its entries laid out now: until the legend's own layout next runs they
    // stand where an earlier layout left them, each centred on its own width,
    // and a chart pictured or shown in between has its markers out of line.
    if (QGraphicsLayout *layout = legend->layout())
        layout->setGeometry(legend->rect());
    legend->update();
    // A chart whose plot is set lays out nothing else, its background
    // included: laid out first at its size as it is now, then its plot set.
    chart->setPlotArea(QRectF());
    if (QGraphicsLayout *layout = chart->layout())
        layout->activate();
    chart->setPlotArea(place.Plot);
    FitPieLabels(chart);
}

} // namespace

namespace {

// What Qt writes in place of a figure on a series whose labels the chart
// writes itself: nothing to see. Qt can only write "@value" as its own
// number ("2,137.5", "12000"), never as money with its two places.
const QString &QtLabelText()
{
    static const QString text = QStringLiteral(" ");
    return text;
}

int PlacesOf(const QObject *object, const QObject *owner = nullptr)
{
    QVariant places = object->property(kPlacesProperty);
    if (!places.isValid() && owner)
        places = owner->property(kPlacesProperty);
    return places.isValid() ? places.toInt() : 2;
}

// A label as drawn: its text upright in Size, turned by Angle about the
// middle of Box.
struct TValueLabel
{
    TVtChartValueLabel Shown;
    QFont Font;
    QSizeF Size;
    qreal Angle = 0;
};

// The boxes a label may take, in the order tried: where it belongs, then
// the other side of its point or bar end, then a line or two further off
// each way (further off, a label no longer reads as its point's).
QList<QRectF> LabelPlaces(const QRectF &first, const QRectF &other)
{
    QList<QRectF> places{first, other};
    const qreal away = first.center().y() <= other.center().y() ? -1 : 1;
    for (int step = 1; step <= 2; ++step) {
        places << first.translated(0, away * step * first.height());
        places << other.translated(0, -away * step * other.height());
    }
    return places;
}

class TValueLabelLayout
{
public:
    // Labels stay within the plot, off the axes' own labels.
    explicit TValueLabelLayout(const QChart *chart) : FRoom(chart->plotArea()) {}

    // A mark of a line's point no label may cover.
    void Keep(const QRectF &mark) { FMarks << mark; }
    // A stretch of a drawn line no label may lie across: a figure the line
    // runs through cannot be read.
    void Keep(const QLineF &segment) { FSegments << segment; }

    // Into the first of the places within the plot (moved in from its side
    // edges) that no earlier label and no point's mark takes; a label with
    // no such place is left out rather than written over another. Nothing
    // is written below 9 pt.
    void Add(const QString &text, QFont font, const QColor &color, qreal angle,
             const std::function<QList<QRectF>(const QSizeF &)> &places)
    {
        font = ValueLabelFont(font);
        const QFontMetricsF metrics(font);
        const QSizeF size(metrics.horizontalAdvance(text) + 2 * kValueLabelMargin,
                          metrics.height() + 2 * kValueLabelMargin);
        const QSizeF turned = QTransform().rotate(angle).mapRect(QRectF(QPointF(), size)).size();
        for (QRectF box : places(turned)) {
            if (box.left() < FRoom.left())
                box.moveLeft(FRoom.left());
            else if (box.right() > FRoom.right())
                box.moveRight(FRoom.right());
            if (!FRoom.contains(box))
                continue;
            if (std::any_of(FLabels.begin(), FLabels.end(),
                            [&box](const TValueLabel &l) { return l.Shown.Box.intersects(box); })
                || std::any_of(FMarks.begin(), FMarks.end(), [&box](const QRectF &m) { return m.intersects(box); })
                || std::any_of(FSegments.begin(), FSegments.end(),
                               [&box](const QLineF &l) { return Crosses(l, box); }))
                continue;
            FLabels << TValueLabel{{text, box, color}, font, size, angle};
            return;
        }
    }
    const QList<TValueLabel> &Labels() const { return FLabels; }

private:
    // Whether a stretch of line enters the box: an end inside it, or a
    // crossing of one of its sides.
    static bool Crosses(const QLineF &ALine, const QRectF &ABox)
    {
        if (ABox.contains(ALine.p1()) || ABox.contains(ALine.p2()))
            return true;
        const QLineF sides[] = {{ABox.topLeft(), ABox.topRight()},
                                {ABox.topRight(), ABox.bottomRight()},
                                {ABox.bottomRight(), ABox.bottomLeft()},
                                {ABox.bottomLeft(), ABox.topLeft()}};
        return std::any_of(std::begin(sides), std::end(sides), [&ALine](const QLineF &side) {
            return ALine.intersects(side) == QLineF::BoundedIntersection;
        });
    }

    QRectF FRoom;
    QList<QRectF> FMarks;
    QList<QLineF> FSegments;
    QList<TValueLabel> FLabels;
};

// The labels of the chart's bars and line points that the chart writes
// itself (Qt writes nothing there), laid out as the chart stands.
QList<TValueLabel> ValueLabels(const QChart *AChart)
{
    // (QChart::mapToPosition only reads, but is not declared const.)
    QChart *chart = const_cast<QChart *>(AChart);
    const QRectF plot = chart->plotArea();
    TValueLabelLayout layout(chart);
    if (plot.isEmpty())
        return layout.Labels();
    const auto series = chart->series();
    // Bar series of one chart share each category's width, as Qt lays them.
    const int barSeries = int(std::count_if(series.begin(), series.end(), [](QAbstractSeries *s) {
        return qobject_cast<QAbstractBarSeries *>(s) != nullptr;
    }));
    int barIndex = -1;
    const auto inPlot = [&plot](qreal x) { return x >= plot.left() - 0.5 && x <= plot.right() + 0.5; };
    // Where lines meet, a label kept off the other line's marks as well;
    // and off every line itself, its own included (a smooth line is taken
    // as the straight stretches between its points).
    for (QAbstractSeries *s : series) {
        auto *line = qobject_cast<QXYSeries *>(s);
        if (!line || !line->isVisible() || line->attachedAxes().isEmpty())
            continue;
        QPointF previous;
        bool first = true;
        for (const QPointF &point : line->points()) {
            const QPointF at = chart->mapToPosition(point, line);
            // (Qt draws a point's mark with the marker size as its radius.)
            const qreal radius = line->markerSize();
            if (line->pointsVisible() && plot.contains(at))
                layout.Keep(QRectF(at.x() - radius, at.y() - radius, 2 * radius, 2 * radius));
            if (!first)
                layout.Keep(QLineF(previous, at));
            previous = at;
            first = false;
        }
    }
    // Figures over the points of several lines run into one another and
    // onto the lines: those charts show a point's value in its tooltip,
    // unless the chart writes them apart (yearly lines: a figure goes where
    // it meets nothing, else it is left to the tooltip).
    const bool severalLines = !chart->property(kLineFiguresProperty).toBool()
                              && std::count_if(series.begin(), series.end(), [](QAbstractSeries *s) {
                                     return qobject_cast<QXYSeries *>(s) && s->isVisible()
                                            && !s->attachedAxes().isEmpty();
                                 }) > 1;
    for (QAbstractSeries *s : series) {
        if (qobject_cast<QAbstractBarSeries *>(s))
            ++barIndex;
        // A series off the axes (a chart with nothing to show) has no place
        // to write at.
        if (!s->isVisible() || s->attachedAxes().isEmpty())
            continue;
        if (auto *bars = qobject_cast<QBarSeries *>(s)) {
            if (!bars->isLabelsVisible() || bars->labelsFormat() != QtLabelText())
                continue;
            const qreal share = barSeries > 1 ? 1.0 / barSeries : 1.0;
            const qreal shift = barSeries > 1 ? share * barIndex + share / 2 - 0.5 : 0.0;
            const qreal width = bars->barWidth() * share;
            const int sets = bars->count();
            for (int setIndex = 0; setIndex < sets; ++setIndex) {
                QBarSet *set = bars->barSets().at(setIndex);
                const int places = PlacesOf(set, bars);
                const qreal offset = set->pen().widthF() / 2 + 2;
                for (int i = 0; i < set->count(); ++i) {
                    const qreal value = set->at(i);
                    // An empty bar has no end to write at.
                    if (value == 0)
                        continue;
                    const qreal left = shift + i - width / 2 + width * setIndex / sets;
                    const QRectF bar = QRectF(chart->mapToPosition(QPointF(left, value), bars),
                                              chart->mapToPosition(QPointF(left + width / sets, 0), bars))
                                           .normalized();
                    if (!inPlot(bar.center().x()))
                        continue;
                    // Where Qt puts its own labels; the end of a bar below
                    // zero is its bottom.
                    const bool below = value < 0;
                    const qreal end = below ? bar.bottom() : bar.top();
                    const qreal base = below ? bar.top() : bar.bottom();
                    const qreal out = below ? 1 : -1;
                    const auto boxes = [&](const QSizeF &size) {
                        QRectF box(QPointF(), size);
                        box.moveCenter(bar.center());
                        QRectF other = box;
                        const auto put = [&size](QRectF &r, qreal edge, qreal direction) {
                            r.moveTop(direction < 0 ? edge - size.height() : edge);
                        };
                        switch (bars->labelsPosition()) {
                        case QAbstractBarSeries::LabelsCenter:
                            put(other, end + out * offset, out);
                            break;
                        case QAbstractBarSeries::LabelsInsideEnd:
                            put(box, end - out * offset, -out);
                            put(other, end + out * offset, out);
                            break;
                        case QAbstractBarSeries::LabelsInsideBase:
                            put(box, base + out * offset, out);
                            put(other, end + out * offset, out);
                            break;
                        case QAbstractBarSeries::LabelsOutsideEnd:
                            put(box, end + out * offset, out);
                            put(other, end - out * offset, -out);
                            break;
                        }
                        return LabelPlaces(box, other);
                    };
                    layout.Add(VtFormatMoney(value, places), set->labelFont(), set->labelColor(),
                               bars->labelsAngle(), boxes);
                }
            }
        } else if (auto *line = qobject_cast<QXYSeries *>(s)) {
            if (severalLines || !line->pointLabelsVisible() || line->pointLabelsFormat() != QtLabelText())
                continue;
            const int places = PlacesOf(line);
            const qreal offset =
                line->pen().widthF() / 2 + (line->pointsVisible() ? line->markerSize() : 0) + 2;
            for (const QPointF &point : line->points()) {
                const QPointF at = chart->mapToPosition(point, line);
                if (!inPlot(at.x()) || at.y() < plot.top() - 0.5 || at.y() > plot.bottom() + 0.5)
                    continue;
                const auto boxes = [&](const QSizeF &size) {
                    QRectF above(QPointF(at.x() - size.width() / 2, at.y() - offset - size.height()), size);
                    QRectF under(QPointF(at.x() - size.width() / 2, at.y() + offset), size);
                    QList<QRectF> places = LabelPlaces(above, under);
                    // Beside its point before further off (a steep line
                    // leaves room there), where the chart writes the
                    // figures of several lines.
                    if (chart->property(kLineFiguresProperty).toBool()) {
                        const qreal middle = at.y() - size.height() / 2;
                        const qreal half = size.width() / 2;
                        const QList<QRectF> near{QRectF(QPointF(at.x() + offset, middle), size),
                                                 QRectF(QPointF(at.x() - offset - size.width(), middle), size),
                                                 above.translated(half, 0), above.translated(-half, 0),
                                                 under.translated(half, 0), under.translated(-half, 0)};
                        places = places.mid(0, 2) + near + places.mid(2);
                    }
                    return places;
                };
                layout.Add(VtFormatMoney(point.y(), places), line->pointLabelsFont(), line->pointLabelsColor(), 0,
                           boxes);
            }
        }
    }
    return layout.Labels();
}

// Writes the value labels of a chart's bars and line points, over the
// series and under the legend. It keeps no labels of its own: each paint
// lays them out from the chart as it stands, so series added, removed,
// hidden or cleared, new values, ranges and sizes all show at once; it
// only has to be told to paint again.
class TValueLabels : public QGraphicsObject
{
public:
    enum { Type = UserType + 0x5654 };

    explicit TValueLabels(QChart *chart) : QGraphicsObject(chart), FChart(chart)
    {
        setAcceptedMouseButtons(Qt::NoButton);
        setAcceptHoverEvents(false);
        setZValue(chart->legend()->zValue() - 0.5);
        connect(chart, &QChart::plotAreaChanged, this, [this] { update(); });
        connect(chart, &QGraphicsWidget::geometryChanged, this, [this] {
            prepareGeometryChange();
            update();
        });
    }
    int type() const override { return Type; }
    QRectF boundingRect() const override { return FChart->rect(); }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        painter->setRenderHint(QPainter::TextAntialiasing);
        for (const TValueLabel &label : ValueLabels(FChart)) {
            painter->save();
            painter->setFont(label.Font);
            painter->setPen(label.Shown.Color);
            painter->translate(label.Shown.Box.center());
            painter->rotate(label.Angle);
            painter->drawText(QRectF(QPointF(-label.Size.width() / 2, -label.Size.height() / 2), label.Size),
                              Qt::AlignCenter, label.Shown.Text);
            painter->restore();
        }
    }

    // Qt's own figures of the chart's series give way to these labels, and
    // whatever moves them paints again.
    void Track()
    {
        for (QAbstractSeries *series : FChart->series()) {
            if (Watch(series)) {
                connect(series, &QAbstractSeries::visibleChanged, this, &TValueLabels::Repaint);
                if (auto *bars = qobject_cast<QAbstractBarSeries *>(series)) {
                    connect(bars, &QAbstractBarSeries::labelsVisibleChanged, this, &TValueLabels::Repaint);
                    connect(bars, &QAbstractBarSeries::labelsPositionChanged, this, &TValueLabels::Repaint);
                    connect(bars, &QAbstractBarSeries::labelsAngleChanged, this, &TValueLabels::Repaint);
                    connect(bars, &QAbstractBarSeries::countChanged, this, [this] { Track(); });
                    connect(bars, &QAbstractBarSeries::labelsFormatChanged, this, [bars] {
                        if (bars->labelsFormat() != QtLabelText())
                            bars->setLabelsFormat(QtLabelText());
                    });
                } else if (auto *line = qobject_cast<QXYSeries *>(series)) {
                    connect(line, &QXYSeries::pointLabelsVisibilityChanged, this, &TValueLabels::Repaint);
                    connect(line, &QXYSeries::pointLabelsColorChanged, this, &TValueLabels::Repaint);
                    connect(line, &QXYSeries::pointLabelsFontChanged, this, &TValueLabels::Repaint);
                    connect(line, &QXYSeries::pointAdded, this, &TValueLabels::Repaint);
                    connect(line, &QXYSeries::pointRemoved, this, &TValueLabels::Repaint);
                    connect(line, &QXYSeries::pointsRemoved, this, &TValueLabels::Repaint);
                    connect(line, &QXYSeries::pointReplaced, this, &TValueLabels::Repaint);
                    connect(line, &QXYSeries::pointsReplaced, this, &TValueLabels::Repaint);
                    connect(line, &QXYSeries::markerSizeChanged, this, &TValueLabels::Repaint);
                    connect(line, &QXYSeries::penChanged, this, &TValueLabels::Repaint);
                    connect(line, &QXYSeries::pointLabelsFormatChanged, this, [line] {
                        if (line->pointLabelsFormat() != QtLabelText())
                            line->setPointLabelsFormat(QtLabelText());
                    });
                }
            }
            if (auto *bars = qobject_cast<QAbstractBarSeries *>(series)) {
                bars->setLabelsFormat(QtLabelText());
                for (QBarSet *set : bars->barSets())
                    if (Watch(set)) {
                        connect(set, &QBarSet::valuesAdded, this, &TValueLabels::Repaint);
                        connect(set, &QBarSet::valuesRemoved, this, &TValueLabels::Repaint);
                        connect(set, &QBarSet::valueChanged, this, &TValueLabels::Repaint);
                        connect(set, &QBarSet::labelColorChanged, this, &TValueLabels::Repaint);
                        connect(set, &QBarSet::labelFontChanged, this, &TValueLabels::Repaint);
                        connect(set, &QBarSet::penChanged, this, &TValueLabels::Repaint);
                    }
            } else if (auto *line = qobject_cast<QXYSeries *>(series)) {
                line->setPointLabelsFormat(QtLabelText());
            }
        }
        for (QAbstractAxis *axis : FChart->axes()) {
            if (!Watch(axis))
                continue;
            if (auto *values = qobject_cast<QValueAxis *>(axis))
                connect(values, &QValueAxis::rangeChanged, this, &TValueLabels::Repaint);
            else if (auto *categories = qobject_cast<QBarCategoryAxis *>(axis))
                connect(categories, &QBarCategoryAxis::rangeChanged, this, &TValueLabels::Repaint);
        }
        update();
    }
    void Repaint() { update(); }

private:
    // True the first time an object is seen.
    bool Watch(QObject *object)
    {
        if (FWatched.contains(object))
            return false;
        FWatched.insert(object);
        connect(object, &QObject::destroyed, this, [this, object] {
            FWatched.remove(object);
            update();
        });
        return true;
    }

    QChart *FChart;
    QSet<QObject *> FWatched;
};

TValueLabels *ValueLabelsOf(const QChart *chart)
{
    for (QGraphicsItem *item : chart->childItems())
        if (auto *labels = qgraphicsitem_cast<TValueLabels *>(item))
            return labels;
    return nullptr;
}

// Every axis off the chart, and off the screen now. The chart hands an
// axis's drawing (its line, grid, labels) to the event loop for deletion,
// and until that runs the old labels and grid stay painted: a pie drawn
// where bars stood would stand on their axes in a picture or printout made
// before the loop turns. Those drawings are deleted here instead, and
// nothing else waiting for the loop.
void RemoveAllAxes(QChart *AChart)
{
    const auto axes = AChart->axes();
    if (axes.isEmpty())
        return;
    QList<QPointer<QObject>> drawings;
    const std::function<void(QGraphicsItem *)> collect = [&](QGraphicsItem *item) {
        if (QGraphicsObject *object = item->toGraphicsObject(); object && object->inherits("ChartAxisElement"))
            drawings << object;
        for (QGraphicsItem *child : item->childItems())
            collect(child);
    };
    collect(AChart);
    for (QAbstractAxis *axis : axes) {
        AChart->removeAxis(axis);
        delete axis;
    }
    for (const QPointer<QObject> &drawing : drawings)
        if (drawing)
            QCoreApplication::sendPostedEvents(drawing, QEvent::DeferredDelete);
}

// A line's colour as the colour of text about it: a shade darker, to read
// as text on the chart's white.
QColor LineTextColour(const QColor &ALine)
{
    return ALine.darker(130);
}

// A line's point under the pointer tells its series, its place on the
// axis and its value, as money in the series' places.
void ShowPointTips(QXYSeries *line)
{
    if (line->property("vtPointTips").toBool())
        return;
    line->setProperty("vtPointTips", true);
    QObject::connect(line, &QXYSeries::hovered, line, [line](const QPointF &point, bool state) {
        if (!state) {
            QToolTip::hideText();
            return;
        }
        // The nearest point of the line: the pointer is seldom right on one.
        const QList<QPointF> points = line->points();
        int nearest = -1;
        for (int i = 0; i < points.size(); ++i)
            if (nearest < 0 || std::abs(points[i].x() - point.x()) < std::abs(points[nearest].x() - point.x()))
                nearest = i;
        if (nearest < 0)
            return;
        const QString title = line->property("vtTitle").isValid() ? line->property("vtTitle").toString() : line->name();
        const QString at = line->property("vtLabels").toStringList().value(nearest);
        QStringList lines;
        if (!title.isEmpty())
            lines << title;
        const QString value = VtFormatMoney(points[nearest].y(), PlacesOf(line));
        lines << (at.isEmpty() ? value : VtJoinCaption(at, value));
        QToolTip::showText(QCursor::pos(), PlainTip(lines.join(QLatin1Char('\n'))));
    });
}

} // namespace

void VtFitAxisToValues(QAbstractAxis *AAxis)
{
    if (AAxis)
        AAxis->setProperty(kFromValuesProperty, true);
}

void VtSetLineFigures(QChart *AChart)
{
    if (AChart)
        AChart->setProperty(kLineFiguresProperty, true);
}

void VtClearChart(QChart *AChart)
{
    if (!AChart)
        return;
    AChart->removeAllSeries();
    RemoveAllAxes(AChart);
    AChart->setProperty(kLineFiguresProperty, QVariant());
    if (TValueLabels *labels = ValueLabelsOf(AChart))
        labels->update();
}

namespace {

const char *const kLegendHiddenProperty = "vtLegendHidden";
const char *const kEmptyTextProperty = "vtEmptyText";
const char *const kWaitingProperty = "vtWaiting";

// An empty chart's words in place of its title, on two lines (after their
// first "，") where the chart is too narrow for one: Qt would cut them short.
void ShowEmptyTitle(QChart *AChart)
{
    const QString given = AChart->property(kWaitingProperty).toBool() ? TVtGridTotals::WaitingText()
                                                                      : AChart->property(kEmptyTextProperty).toString();
    const QString text = given.isEmpty() ? VtChartNoDataText() : given;
    QString title = text;
    QMarginsF margins = AChart->margins();
    if (AChart->layout()) {
        qreal l = 0, t = 0, r = 0, b = 0;
        AChart->layout()->getContentsMargins(&l, &t, &r, &b);
        margins += QMarginsF(l, t, r, b);
    }
    const qreal room = AChart->size().width() - margins.left() - margins.right();
    const int comma = text.indexOf(QChar(0xFF0C));
    if (room > 0 && comma > 0 && QFontMetricsF(AChart->titleFont()).horizontalAdvance(text) > room)
        title = text.left(comma + 1) + QStringLiteral("<br>") + text.mid(comma + 1);
    if (AChart->title() != title)
        AChart->setTitle(title);
}

} // namespace

void VtSetChartEmptyText(QChart *AChart, const QString &AText)
{
    if (!AChart)
        return;
    AChart->setProperty(kEmptyTextProperty, AText);
    if (AChart->property("vtNoData").toBool())
        ShowEmptyTitle(AChart);
}

void VtSetChartWaiting(QChart *AChart, bool AWaiting)
{
    if (!AChart || VtChartWaiting(AChart) == AWaiting)
        return;
    AChart->setProperty(kWaitingProperty, AWaiting);
    if (AChart->property("vtNoData").toBool())
        ShowEmptyTitle(AChart);
}

bool VtChartWaiting(const QChart *AChart)
{
    return AChart && AChart->property(kWaitingProperty).toBool();
}

void VtFinishChart(QChart *AChart)
{
    if (!AChart)
        return;
    AChart->setLocalizeNumbers(true);
    AChart->setLocale(QLocale(QLocale::Chinese, QLocale::China));
    bool onAxes = false;
    bool hasValueLabels = false;
    TSeriesColours colours(AChart);
    for (QAbstractSeries *series : AChart->series()) {
        if (auto *pie = qobject_cast<QPieSeries *>(series)) {
            // Each pie's slices run through the palette from its start.
            TSeriesColours sliceColours(AChart);
            DressPie(pie, sliceColours);
            continue;
        }
        onAxes = true;
        if (auto *bars = qobject_cast<QAbstractBarSeries *>(series)) {
            for (QBarSet *set : bars->barSets()) {
                DrawNamePlain(set, set->label(), [set](const QString &text) { set->setLabel(text); });
                const QColor colour = colours.Of(set);
                set->setColor(colour);
                set->setBorderColor(colour);
                set->setLabelColor(QGuiApplication::palette().color(QPalette::WindowText));
            }
            hasValueLabels = true;
        } else if (auto *line = qobject_cast<QXYSeries *>(series)) {
            DrawNamePlain(line, line->name(), [line](const QString &text) { line->setName(text); });
            QPen pen(colours.Of(line), 2);
            line->setPen(pen);
            // Figures of several lines side by side say by their colour
            // which line they belong to.
            if (AChart->property(kLineFiguresProperty).toBool())
                line->setPointLabelsColor(LineTextColour(pen.color()));
            hasValueLabels = true;
            ShowPointTips(line);
        }
    }
    // Lines on value axes of their own (units, prices and amounts on one
    // chart): each such axis writes its figures in its line's colour, so it
    // says whose it is.
    const QList<QAbstractAxis *> verticals = AChart->axes(Qt::Vertical);
    for (QAbstractAxis *axis : verticals.size() > 1 ? verticals : QList<QAbstractAxis *>()) {
        QList<QAbstractSeries *> on;
        for (QAbstractSeries *series : AChart->series())
            if (series->attachedAxes().contains(axis))
                on << series;
        if (auto *line = on.size() == 1 ? qobject_cast<QXYSeries *>(on.first()) : nullptr) {
            axis->setLabelsBrush(LineTextColour(line->color()));
            axis->setLinePenColor(line->color());
        }
    }
    // Nothing but zeros (a month without entries) is nothing to show either.
    const QList<double> values = ValuesOn(AChart, nullptr);
    const bool anyValue = std::any_of(values.begin(), values.end(), [](double v) { return v != 0; });
    // Axes stand only under bars and lines with something to show: an
    // empty chart says so instead of labelling an axis 0, 1, 1, 2.
    if (!anyValue || !onAxes)
        RemoveAllAxes(AChart);
    // Nor has it anything for a legend to name ("第一时间段" over an empty
    // plot): the legend stands again with the chart's next values (a
    // legend the page hid itself stays hidden).
    QLegend *legend = AChart->legend();
    if (!anyValue && legend->isVisible()) {
        legend->hide();
        AChart->setProperty(kLegendHiddenProperty, true);
    } else if (anyValue && AChart->property(kLegendHiddenProperty).toBool()) {
        legend->show();
        AChart->setProperty(kLegendHiddenProperty, false);
    }
    for (QAbstractAxis *axis : AChart->axes(Qt::Vertical))
        if (auto *values = qobject_cast<QValueAxis *>(axis))
            FitValueAxis(AChart, values);
    FitCategoryAxes(AChart);
    // Laid out (or resized), the axes fit their steps to the height they got
    // and their labels to the width.
    if (!AChart->property("vtFitsOnLayout").toBool()) {
        AChart->setProperty("vtFitsOnLayout", true);
        QObject::connect(AChart, &QChart::plotAreaChanged, AChart, [AChart](const QRectF &area) {
            FitCategoryAxes(AChart, true);
            // (A new range may widen the axis's labels and so narrow the
            // plot; only a new height fits the axis again.)
            for (QAbstractAxis *axis : AChart->axes(Qt::Vertical)) {
                auto *values = qobject_cast<QValueAxis *>(axis);
                if (values && area.height() > 0 && area.height() != values->property(kFitHeightProperty).toDouble())
                    FitValueAxis(AChart, values);
            }
        });
    }
    // The figures on bars and points are written as money by the chart.
    TValueLabels *labels = ValueLabelsOf(AChart);
    if (!labels && hasValueLabels)
        labels = new TValueLabels(AChart);
    if (labels)
        labels->Track();
    FitPieLegend(AChart);
    FitPieLabels(AChart);
    // A chart already on the screen lays its legend's new entries out only
    // when the event loop turns, and its size need not change then: fit the
    // legend again at that turn, else Qt's own place cuts what it cannot hold.
    QMetaObject::invokeMethod(
        AChart, [chart = QPointer<QChart>(AChart)] { if (chart) FitPieLegend(chart); }, Qt::QueuedConnection);
    if (!AChart->property("vtFitsLegend").toBool()) {
        AChart->setProperty("vtFitsLegend", true);
        QObject::connect(AChart, &QGraphicsWidget::geometryChanged, AChart, [AChart] {
            FitPieLegend(AChart);
            if (AChart->property("vtNoData").toBool())
                ShowEmptyTitle(AChart);
        });
        QObject::connect(AChart, &QChart::plotAreaChanged, AChart, [AChart] { FitPieLabels(AChart); });
    }
    const bool noted = AChart->property("vtNoData").toBool();
    if (!anyValue) {
        ShowEmptyTitle(AChart);
        AChart->setTitleBrush(QColor::fromRgb(VtThemeColor::Muted));
    } else if (noted) {
        AChart->setTitle(QString());
        AChart->setTitleBrush(QGuiApplication::palette().color(QPalette::WindowText));
    }
    AChart->setProperty("vtNoData", !anyValue);
}

void VtSetSeriesColor(QObject *ASeries, QRgb AColor)
{
    if (ASeries)
        ASeries->setProperty(kColorProperty, uint(AColor));
}

QColor VtChartColor(int AIndex)
{
    constexpr int count = int(std::size(VtThemeColor::ChartPalette));
    const int index = std::max(AIndex, 0);
    const QColor base = QColor::fromRgba(VtThemeColor::ChartPalette[index % count]);
    // Past the palette's end its colours come round lighter, then darker,
    // then lighter still, so no two series or slices of one chart share one.
    const int round = index / count;
    if (round == 0)
        return base;
    const int factor = 100 + 35 * ((round + 1) / 2);
    return round % 2 ? base.lighter(factor) : base.darker(factor);
}

QString VtPieOtherName()
{
    return QStringLiteral("其它");
}

QString VtPieSliceTip(const QPieSlice *ASlice)
{
    if (!ASlice)
        return QString();
    const QString name = ASlice->property(kNameProperty).isValid() ? ASlice->property(kNameProperty).toString()
                                                                     : ASlice->label();
    QString tip = name + QLatin1Char('\n') + QString::number(ASlice->percentage() * 100, 'f', 2)
                  + QStringLiteral("%  ") + VtFormatMoney(ASlice->value());
    const QStringList folded = ASlice->property(kFoldedProperty).toStringList();
    if (!folded.isEmpty())
        tip += QLatin1Char('\n') + folded.join(QLatin1Char('\n'));
    return tip;
}

// The categories the owner gave the axis: those it has, unless they are
// the ones the chart wrote in their place.
QStringList VtAxisCategories(QBarCategoryAxis *AAxis)
{
    const QStringList categories = AAxis->categories();
    const QVariant written = AAxis->property(kWrittenCategories);
    return written.isValid() && written.toStringList() == categories ? AAxis->property(kGivenCategories).toStringList()
                                                                      : categories;
}

QString VtChartMonthLabel(int AYear, int AMonth)
{
    return QStringLiteral("%1/%2").arg(((AYear % 100) + 100) % 100, 2, 10, QLatin1Char('0'))
        .arg(AMonth, 2, 10, QLatin1Char('0'));
}

QString VtChartText(const QString &AName)
{
    QString text = AName;
    if (text.size() > kVtChartNameChars)
        text = text.left(kVtChartNameChars - 1) + QChar(0x2026);
    return text.toHtmlEscaped();
}

QString VtPieSliceLabel(const QString &AName, double AValue, double AShare)
{
    return AName + QLatin1Char(' ') + VtFormatMoney(AValue)
           + QStringLiteral(" (%1%)").arg(AShare * 100, 0, 'f', 1);
}

void VtSetSeriesPlaces(QObject *ASeries, int APlaces)
{
    if (!ASeries)
        return;
    ASeries->setProperty(kPlacesProperty, APlaces);
    const QChart *chart = nullptr;
    if (auto *series = qobject_cast<QAbstractSeries *>(ASeries))
        chart = series->chart();
    else if (auto *set = qobject_cast<QBarSet *>(ASeries); set && set->parent())
        if (auto *bars = qobject_cast<QAbstractSeries *>(set->parent()))
            chart = bars->chart();
    if (TValueLabels *labels = chart ? ValueLabelsOf(chart) : nullptr)
        labels->update();
}

QList<TVtChartValueLabel> VtChartValueLabels(const QChart *AChart)
{
    QList<TVtChartValueLabel> list;
    if (AChart)
        for (const TValueLabel &label : ValueLabels(AChart))
            list << label.Shown;
    return list;
}

QString VtChartNoDataText()
{
    return QStringLiteral("暂无数据");
}

bool TVtChart::ChartIncomeRatio(const QString &ASqlStr, TChartStyle AChartStyle, QChart *AChart,
                                const QVariantList &AParams)
{
    return RatioChart(ASqlStr, AParams, AChartStyle, AChart, QStringLiteral("收入比例图"), "Income");
}

bool TVtChart::ChartExpenseRatio(const QString &ASqlStr, TChartStyle AChartStyle, QChart *AChart,
                                 const QVariantList &AParams)
{
    return RatioChart(ASqlStr, AParams, AChartStyle, AChart, QStringLiteral("支出比例图"), "Expense");
}

bool TVtChart::ChartInexCompare(const QString &ASqlStr, TChartStyle, QChart *AChart, const QVariantList &AParams)
{
    TSeries income = NewSeries(TSeries::skBar, QStringLiteral("收入"));
    TSeries expense = NewSeries(TSeries::skBar, QStringLiteral("支出"));
    Money in, out;
    ReadRows(ASqlStr, AParams, [&](TVtQuery &q) {
        in = Field(q, "Income");
        out = Field(q, "Expense");
    }, true);
    // Both bars stand side by side in one group; the sets' titles name
    // them. A point of its own label each would put the expense bar in the
    // income group, since a bar set's values go by position.
    AddPoint(income, QString(), in);
    AddPoint(expense, QString(), out);
    Draw(AChart, {income, expense}, true, false);
    // The one group has no name of its own (the axis would number it "1"):
    // the legend names the two bars instead.
    for (QAbstractAxis *axis : AChart->axes(Qt::Horizontal))
        if (auto *x = qobject_cast<QBarCategoryAxis *>(axis))
            x->setLabelsVisible(false);
    return true;
}

bool TVtChart::ChartInexTrend(const QString &ASqlStr, TChartStyle AChartStyle, QChart *AChart,
                              const QVariantList &AParams)
{
    const TSeries::TKind kind = AChartStyle == csBar ? TSeries::skBar : TSeries::skLine;
    TSeries income = NewSeries(kind, QStringLiteral("收入"));
    TSeries expense = NewSeries(kind, QStringLiteral("支出"));
    TSeries balance = NewSeries(kind, QStringLiteral("结余"));
    ReadRows(ASqlStr, AParams, [&](TVtQuery &q) {
        const QString label = PeriodLabel(q, "D1", "D2");
        const Money in = Field(q, "Income");
        const Money out = Field(q, "Expense");
        AddPoint(income, label, in);
        AddPoint(expense, label, out);
        AddPoint(balance, label, in - out);
    });
    Draw(AChart, {income, expense, balance}, true, true);
    return true;
}

bool TVtChart::ChartSectionInexCompare(const QString &ASqlStr, TChartStyle, QChart *AChart,
                                       const QVariantList &AParams)
{
    TSeries income = NewSeries(TSeries::skBar, QStringLiteral("收入"));
    TSeries expense = NewSeries(TSeries::skBar, QStringLiteral("支出"));
    ReadRows(ASqlStr, AParams, [&](TVtQuery &q) {
        const QString label = PeriodLabel(q, "D1", "D2");
        AddPoint(income, label, Field(q, "Income"));
        AddPoint(expense, label, Field(q, "Expense"));
    });
    Draw(AChart, {income, expense}, true, true);
    return true;
}

bool TVtChart::ChartSectionInexMarginCompare(const QString &, TChartStyle, QChart *, const QVariantList &)
{
    return false;
}

bool TVtChart::ChartTwoSectionInexCompare(const QString &ASqlStr, TChartStyle, QChart *AChart,
                                          const QVariantList &AParams)
{
    TSeries first = NewSeries(TSeries::skBar);
    TSeries second = NewSeries(TSeries::skBar);
    ReadRows(ASqlStr, AParams, [&](TVtQuery &q) {
        const QString label = NullToStr(q.Value(QStringLiteral("SumName")));
        AddPoint(first, label, Field(q, "Amount1"));
        AddPoint(second, label, Field(q, "Amount2"));
    });
    Draw(AChart, {first, second}, true, true);
    return true;
}

bool TVtChart::ChartAssetRatio(const QString &ASqlStr, TChartStyle AChartStyle, QChart *AChart,
                               const QVariantList &AParams)
{
    return ShareChart(ASqlStr, AParams, AChartStyle, AChart, false);
}

bool TVtChart::ChartDebtRatio(const QString &ASqlStr, TChartStyle AChartStyle, QChart *AChart,
                              const QVariantList &AParams)
{
    return ShareChart(ASqlStr, AParams, AChartStyle, AChart, true);
}

bool TVtChart::ChartSectionAssetDebtTrend(const QString &ASqlStr, TChartStyle, QChart *AChart,
                                          const QVariantList &AParams)
{
    Money asset, debt, net;
    ReadRows(ASqlStr, AParams, [&](TVtQuery &q) {
        asset = Field(q, "Asset");
        debt = Field(q, "Debt");
        net = Field(q, "NetWorth");
    }, true);
    TSeries a = NewSeries(TSeries::skBar), d = NewSeries(TSeries::skBar), n = NewSeries(TSeries::skBar);
    AddPoint(a, QStringLiteral("资产"), asset);
    AddPoint(d, QStringLiteral("负债"), debt);
    AddPoint(n, QStringLiteral("净资产"), net);
    Draw(AChart, {a, d, n}, false, true);
    return true;
}

bool TVtChart::ChartAcctCostCompare(const QString &ASqlStr, TChartStyle AChartStyle, QChart *AChart,
                                    const QVariantList &AParams)
{
    return HoldingShareChart(ASqlStr, AParams, AChartStyle, AChart, "Cost");
}

bool TVtChart::ChartAcctValueCompare(const QString &ASqlStr, TChartStyle AChartStyle, QChart *AChart,
                                     const QVariantList &AParams)
{
    return HoldingShareChart(ASqlStr, AParams, AChartStyle, AChart, "CurrentValue");
}

bool TVtChart::ChartAcctValueCostCompare(const QString &ASqlStr, TChartStyle, QChart *AChart,
                                         const QVariantList &AParams)
{
    TSeries value = NewSeries(TSeries::skBar, QString(), QStringLiteral("value"));
    TSeries cost = NewSeries(TSeries::skBar, QString(), QStringLiteral("value"));
    ReadRows(ASqlStr, AParams, [&](TVtQuery &q) {
        const QString label = NullToStr(q.Value(QStringLiteral("ObjeName")));
        AddPoint(value, label, Field(q, "CurrentValue"));
        const Money c = Field(q, "Cost");
        AddPoint(cost, label, c < Money() ? Money() : c);
    });
    Draw(AChart, {value, cost}, false, true);
    return true;
}

bool TVtChart::ChartAcctMarginMonthTrend(const QString &ASqlStr, TChartStyle, QChart *AChart,
                                         const QVariantList &AParams)
{
    TSeries s = NewSeries(TSeries::skLine, QString(), QStringLiteral("value"));
    ReadRows(ASqlStr, AParams, [&](TVtQuery &q) {
        const Money amount = Field(q, "Amount");
        if (!amount.IsZero())
            AddPoint(s, PeriodLabel(q, "TranYear", "TranMonth"), amount.Abs());
    });
    Draw(AChart, {s}, false, false);
    return true;
}

bool TVtChart::ChartPriceTrend(const QString &ASqlStr, QChart *AChart, const QVariantList &AParams, bool AValueMarks)
{
    TSeries prices = NewSeries(TSeries::skLine, QString(), AValueMarks ? QStringLiteral("value") : QString());
    prices.Places = 4;
    int lastMonth = -1;
    ReadRows(ASqlStr, AParams, [&](TVtQuery &q) {
        const QVariant day = q.Value(QStringLiteral("PriceDate"));
        AddPoint(prices, VarToDateStr(day), Field(q, "Price"));
        // The axis writes a month as every chart does, under its first
        // price; the month's later prices stand over no text of their own.
        const TDateTime date = NullToDate(day);
        const int month = date.Year() * 12 + date.Month();
        prices.AxisLabels << (month != lastMonth ? VtChartMonthLabel(date.Year(), date.Month())
                                                 : BlankCategory(int(prices.AxisLabels.size())));
        lastMonth = month;
    });
    Draw(AChart, {prices}, true, true);
    if (AValueMarks)
        for (QAbstractSeries *series : AChart->series())
            if (auto *line = qobject_cast<QLineSeries *>(series))
                line->setMarkerSize(6);
    return true;
}

bool TVtChart::ChartValueShares(const QStringList &ALabels, const QList<Money> &AValues, QChart *AChart,
                                const QString &ATitle)
{
    TSeries s = NewSeries(TSeries::skPie, QString(), QStringLiteral("labelPercent"));
    for (int i = 0; i < AValues.size(); ++i)
        if (AValues[i] > Money())
            AddPoint(s, ALabels.value(i), AValues[i]);
    Draw(AChart, {s}, true, false);
    if (!ATitle.isEmpty()) {
        AChart->setTitle(ATitle);
        AChart->setTitleBrush(QGuiApplication::palette().color(QPalette::WindowText));
    }
    return !s.Values.isEmpty();
}

bool TVtChart::ChartLines(const QList<TVtChartSeriesData> &ASeries, QChart *AChart)
{
    QList<TSeries> lines = ASeries;
    for (TSeries &s : lines)
        s.Kind = TSeries::skLine;
    Draw(AChart, lines, true, true);
    return true;
}

namespace {

// Every year of a year axis fits the plot, with half a year either side so
// the first and last points and their marks stand inside it. A label and a
// grid line stand on every year, or every 2, 5, 10 ... years where the
// plot is too narrow for each year's label; the points' marks shrink where
// the years stand close.
void LabelYears(QChart *AChart, QCategoryAxis *AYears)
{
    const int first = AYears->property("vtFirstYear").toInt();
    const int last = AYears->property("vtLastYear").toInt();
    const int count = last - first + 1;
    const qreal width = AChart->plotArea().width();
    const qreal label = QFontMetricsF(AYears->labelsFont()).horizontalAdvance(QStringLiteral("0000"))
                        + VtThemeMetric::Spacing;
    // Marks no wider than half a year's room: neighbours never run into one
    // another, and the first and last stay inside the plot.
    if (count > 0 && width > 0)
        for (QAbstractSeries *series : AChart->series())
            if (auto *line = qobject_cast<QXYSeries *>(series); line && line->attachedAxes().contains(AYears))
                line->setMarkerSize(std::clamp(width / count / 4, 2.0, 6.0));
    int step = 1;
    for (int next : {2, 5, 10, 20, 50, 100})
        if (count > 0 && width > 0 && width / count * step < label && step < count)
            step = next;
    if (step == AYears->property("vtYearStep").toInt())
        return;
    AYears->setProperty("vtYearStep", step);
    for (const QString &text : AYears->categoriesLabels())
        AYears->remove(text);
    AYears->setStartValue(first - 0.5);
    for (int year = first; year <= last; ++year)
        if (year % step == 0 || (step >= count && year == first))
            AYears->append(QString::number(year), year);
    AYears->setRange(first - 0.5, std::max(last, first) + 0.5);
}

} // namespace

bool TVtChart::ChartYearLines(const QList<TVtChartSeriesData> &ASeries, QChart *AChart)
{
    // A chart redrawn keeps its two axes: an axis deleted from a shown
    // chart may stay painted over the new one.
    AChart->removeAllSeries();
    VtSetLineFigures(AChart);
    QCategoryAxis *years = nullptr;
    QValueAxis *values = nullptr;
    const auto axes = AChart->axes();
    for (QAbstractAxis *axis : axes) {
        if (!years && axis->alignment() == Qt::AlignBottom && (years = qobject_cast<QCategoryAxis *>(axis)))
            continue;
        if (!values && axis->alignment() == Qt::AlignLeft && !qobject_cast<QCategoryAxis *>(axis)
            && (values = qobject_cast<QValueAxis *>(axis)))
            continue;
        AChart->removeAxis(axis);
        delete axis;
    }
    // Years are labelled as written ("2015"), never grouped like amounts,
    // each label and grid line on its year's points.
    if (!years) {
        years = new QCategoryAxis(AChart);
        years->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
        // A year is four digits; the axis would cut it to the half year
        // before its point.
        years->setTruncateLabels(false);
        AChart->addAxis(years, Qt::AlignBottom);
    }
    if (!values)
        values = ValueAxis(AChart);
    int first = 0, last = 0;
    bool any = false;
    for (const TSeries &s : ASeries) {
        auto *line = new QLineSeries(AChart);
        line->setName(s.Title);
        for (int i = 0; i < s.Values.size(); ++i) {
            const int year = s.Labels.value(i).toInt();
            line->append(double(year), s.Values[i]);
            first = any ? std::min(first, year) : year;
            last = any ? std::max(last, year) : year;
            any = true;
        }
        line->setProperty("vtLabels", s.Labels);
        line->setProperty("vtTitle", s.Title);
        line->setProperty("vtMarks", QStringLiteral("value"));
        line->setProperty(kPlacesProperty, s.Places);
        line->setPointLabelsFormat(QStringLiteral("@yPoint"));
        line->setPointLabelsVisible(true);
        line->setPointsVisible(true);
        line->setMarkerSize(6);
        AChart->addSeries(line);
        line->attachAxis(years);
        line->attachAxis(values);
        HideUntitledMarkers(AChart, line);
    }
    years->setProperty("vtFirstYear", first);
    years->setProperty("vtLastYear", any ? last : first - 1);
    years->setProperty("vtYearStep", 0);
    LabelYears(AChart, years);
    if (!AChart->property("vtLabelsYears").toBool()) {
        AChart->setProperty("vtLabelsYears", true);
        QObject::connect(AChart, &QChart::plotAreaChanged, AChart, [AChart] {
            for (QAbstractAxis *axis : AChart->axes(Qt::Horizontal))
                if (auto *shown = qobject_cast<QCategoryAxis *>(axis); shown && shown->property("vtFirstYear").isValid())
                    LabelYears(AChart, shown);
        });
    }
    VtFinishChart(AChart);
    return any;
}

void TVtChart::ShowYears(QChart *AChart, int AFirstYear, int AYears)
{
    for (QAbstractAxis *axis : AChart->axes(Qt::Horizontal))
        if (auto *years = qobject_cast<QCategoryAxis *>(axis); years && years->property("vtFirstYear").isValid()) {
            years->setProperty("vtFirstYear", AFirstYear);
            years->setProperty("vtLastYear", AFirstYear + std::max(AYears, 1) - 1);
            years->setProperty("vtYearStep", 0);
            LabelYears(AChart, years);
        }
    // The figures follow the points that came into the window.
    if (TValueLabels *labels = ValueLabelsOf(AChart))
        labels->Track();
}

int TVtChart::WholeMonthsBetween(const TDateTime &AFromDate, const TDateTime &AEndDate)
{
    int months = (AEndDate.Year() - AFromDate.Year()) * 12 + (AEndDate.Month() - AFromDate.Month());
    if (months > 0 && AEndDate.Day() < AFromDate.Day())
        --months;
    else if (months < 0 && AEndDate.Day() > AFromDate.Day())
        ++months;
    return months;
}

bool TVtChart::ChartAcctSectionValueTrend(int AAcctID, const TDateTime &AFromDate, const TDateTime &AEndDate,
                                          TReportSection ASection, TChartStyle, QChart *AChart)
{
    const TVtAcctValueTrendSql &builder = VtAcctValueTrendSql();
    if (!builder)
        return false;
    const int points = WholeMonthsBetween(AFromDate, AEndDate) + 2;
    TSeries s = NewSeries(TSeries::skLine, QString(), QStringLiteral("value"));
    TDateTime d = TDateTime::Encode(AFromDate.Year(), AFromDate.Month(), 1).AddMonths(1).AddDays(-1);
    for (int i = 0; i < points; ++i) {
        const TVtSqlStatement statement = builder(AAcctID, AFromDate, d, ASection, TVtSqlStatement());
        Money value;
        ReadRows(statement.Sql, statement.Params, [&](TVtQuery &q) { value = Column(q, 0); }, true);
        AddPoint(s, VtChartMonthLabel(d.Year(), d.Month()), value.Abs());
        d = TDateTime::Encode(d.Year(), d.Month(), 1).AddMonths(2).AddDays(-1);
    }
    if (points > 0)
        Draw(AChart, {s}, false, false);
    return true;
}

QList<TVtChartSeriesData> TVtChart::SeriesOf(const QChart *AChart)
{
    QList<TSeries> list;
    if (!AChart)
        return list;
    for (QAbstractSeries *series : AChart->series()) {
        if (auto *pie = qobject_cast<QPieSeries *>(series)) {
            TSeries s = NewSeries(TSeries::skPie, pie->name(), pie->property("vtMarks").toString());
            s.Labels = pie->property("vtLabels").toStringList();
            // The data given, also where thin slices were drawn as one.
            const QVariantList given = pie->property("vtValues").toList();
            if (!given.isEmpty() && !s.Labels.isEmpty())
                for (const QVariant &v : given)
                    s.Values << v.toDouble();
            else
                for (QPieSlice *slice : pie->slices())
                    s.Values << slice->value();
            list << s;
        } else if (auto *line = qobject_cast<QLineSeries *>(series)) {
            TSeries s = NewSeries(TSeries::skLine, line->property("vtTitle").toString(),
                                  line->property("vtMarks").toString());
            s.Labels = line->property("vtLabels").toStringList();
            s.Smooth = qobject_cast<QSplineSeries *>(line) != nullptr;
            s.Places = PlacesOf(line);
            for (const QPointF &p : line->points())
                s.Values << p.y();
            list << s;
        } else if (auto *bars = qobject_cast<QBarSeries *>(series)) {
            for (QBarSet *set : bars->barSets()) {
                TSeries s = NewSeries(TSeries::skBar, set->property("vtTitle").toString(),
                                      set->property("vtMarks").toString());
                s.Labels = set->property("vtLabels").toStringList();
                s.Places = PlacesOf(set, bars);
                for (int i = 0; i < set->count(); ++i)
                    s.Values << set->at(i);
                list << s;
            }
        }
    }
    return list;
}
