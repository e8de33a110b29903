// A paint device that records what is drawn on it: the texts with their
// baseline point and font, rectangles and rules. Tests replay a QPicture
// (a printed page, a painted row) into it and look at what was drawn.
#pragma once

#include <QFontMetricsF>
#include <QLine>
#include <QList>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPicture>
#include <QPolygonF>
#include <QStringList>
#include <QTextItem>
#include <cmath>

namespace painttest {

// What a recorded page draws: its texts (with baseline point and boldness)
// and its rectangles.
struct TDrawnText
{
    QString Text;
    QPointF Pos;
    bool Bold;
    double Width = 0;
    bool StrikeOut = false; // the advance of the whole text, clip or no clip
};

class TRecordingEngine : public QPaintEngine
{
public:
    TRecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState &state) override
    {
        if (state.state() & QPaintEngine::DirtyFont)
            m_font = state.font();
    }
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
    void drawTextItem(const QPointF &p, const QTextItem &item) override
    {
        Texts.append({item.text(), p, item.font().bold(), QFontMetricsF(item.font()).horizontalAdvance(item.text()),
                      item.font().strikeOut() || m_font.strikeOut()});
    }
    void drawRects(const QRect *rects, int count) override
    {
        for (int i = 0; i < count; ++i)
            Rects.append(rects[i]);
    }
    void drawRects(const QRectF *rects, int count) override
    {
        for (int i = 0; i < count; ++i)
            Rects.append(rects[i].toRect());
    }
    void drawLines(const QLine *lines, int count) override
    {
        for (int i = 0; i < count; ++i)
            Lines.append(lines[i]);
    }
    void drawLines(const QLineF *lines, int count) override
    {
        for (int i = 0; i < count; ++i)
            Lines.append(lines[i].toLine());
    }
    // A rule with a scaling pen arrives as a thin polygon or path; a
    // rectangle outline as a path.
    void drawPolygon(const QPointF *points, int count, PolygonDrawMode) override
    {
        const QRectF r = QPolygonF(QList<QPointF>(points, points + count)).boundingRect();
        if (r.height() <= 1.5)
            AddRule(r);
    }
    void drawPath(const QPainterPath &path) override
    {
        const QRectF r = path.boundingRect();
        if (r.height() <= 1.5)
            AddRule(r);
        else
            Rects.append(r.toRect());
    }
    void AddRule(const QRectF &r)
    {
        const int y = int(std::floor(r.center().y()));
        Lines.append(QLine(qRound(r.left()), y, qRound(r.right()), y));
    }
    Type type() const override { return QPaintEngine::User; }

    QList<TDrawnText> Texts;
    QList<QRect> Rects;
    QList<QLine> Lines;

private:
    QFont m_font;
};

class TRecordingDevice : public QPaintDevice
{
public:
    QPaintEngine *paintEngine() const override { return &m_engine; }
    TRecordingEngine &Engine() { return m_engine; }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth:
            return 816;
        case PdmHeight:
            return 1056;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(QPaintDevice::devicePixelRatioFScale());
        default:
            return 0;
        }
    }

private:
    mutable TRecordingEngine m_engine;
};

struct TPageDrawing
{
    QList<TDrawnText> Texts;
    QList<QRect> Rects;
    QList<QLine> Lines;
    QStringList Strings() const
    {
        QStringList s;
        for (const TDrawnText &t : Texts)
            s << t.Text;
        return s;
    }
};

inline TPageDrawing Replay(const QPicture &page)
{
    TRecordingDevice device;
    QPainter p(&device);
    QPicture copy = page;
    copy.play(&p);
    p.end();
    return TPageDrawing{device.Engine().Texts, device.Engine().Rects, device.Engine().Lines};
}

} // namespace painttest
