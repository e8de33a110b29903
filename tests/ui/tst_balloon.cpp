/*
 * Checks hint balloons first as plain arithmetic and then as live windows. The pure part runs in
 * stages: the room around an anchor limits the panel size, the panel size decides the side and the
 * window rectangle, and the side decides the outline; text layout and the settings string are
 * tested apart from these. The live part shows balloons through controls and reads back their
 * settings, child widgets and geometry. Open balloons sit in a list shared by the controls, so it
 * has to be emptied after each test. A dismissed balloon is hidden first and deleted later, which
 * is why tests hold it in a QPointer and flush deferred deletes before checking that it is gone.
 */
#include "VtTest.h"

#include "VtHintballoon.h"
#include "VtWordWrap.h"

#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTextLayout>

namespace {

// The arithmetic tests use this fixed screen in place of the real display, so their expected
// numbers hold on whatever machine runs them.
const QRect kScreen(0, 0, 1024, 768);

// Where the arrow tip lies inside a window of that size.
QPoint TipInWindow(TVtHintBalloonArrowPosition position, const QSize &size)
{
    // The position names the side of the anchor the balloon lies on, so the tip is at the opposite
    // corner: a balloon above and to the left has its tip at the bottom right. A 201 x 79 window
    // at bapTopLeft gives (181, 79), one past the last pixel row; below the anchor the tip is 2
    // pixels under the window's top edge.
    switch (position) {
    case bapTopLeft:
        return QPoint(size.width() - 20, size.height());
    case bapTopRight:
        return QPoint(20, size.height());
    case bapBottomLeft:
        return QPoint(size.width() - 20, 2);
    case bapBottomRight:
        return QPoint(20, 2);
    }
    // Reached only by a value outside the four positions.
    return QPoint();
}

// A text of n characters, 10 pixels wide and 12 high each, broken anywhere.
std::function<QSize(int)> Chars(int n)
{
    // n is captured by value because the lambda is called after Chars has returned. The qMax keeps
    // one character per line when the width is under 10, which also avoids dividing by zero. The
    // line count rounds up: 25 characters at width 220 give 22 per line, (25 + 21) / 22 = 2 lines,
    // and a size of 220 x 24.
    return [n](int width) {
        const int perLine = qMax(1, width / 10);
        const int lines = (n + perLine - 1) / perLine;
        return QSize(qMin(n, perLine) * 10, lines * 12);
    };
}

// Carries out pending deleteLater calls now. Qt holds such deletions back until control returns to
// an event loop, and a test function that runs straight through never does that, so without this
// call a closed balloon's QPointer would still be set.
void ReleasePending()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

class TestBalloonGeometry : public QObject
{
    Q_OBJECT
private slots:
    // Each side gains 10 pixels across and loses 30 up or down, measured from the anchor's edges.
    // For the first row: left 500 + 10 = 510, top 400 - 30 = 370, right 1024 - 600 + 10 = 434,
    // bottom 768 - 420 - 30 = 318. The largest side joins the wider of left and right with the
    // taller of top and bottom, and MaxSize is the room on that side.
    void room_data()
    {
        QTest::addColumn<QRect>("anchor");
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("right");
        QTest::addColumn<int>("bottom");
        QTest::addColumn<int>("largest");
        QTest::addColumn<QSize>("maxSize");
        QTest::newRow("control in the middle") << QRect(500, 400, 100, 20) << kScreen << 510 << 370 << 434 << 318
                                               << int(bapTopLeft) << QSize(510, 370);
        QTest::newRow("point near the top left") << QRect(300, 200, 0, 0) << kScreen << 310 << 170 << 734 << 538
                                                 << int(bapBottomRight) << QSize(734, 538);
        // Room is counted from the screen's own origin, not from the desktop's: left is 1100 -
        // 1024 + 10 = 86 and right is 1824 - 1100 + 10 = 734.
        QTest::newRow("second screen") << QRect(1100, 100, 0, 0) << QRect(1024, 0, 800, 600) << 86 << 70 << 734 << 470
                                       << int(bapBottomRight) << QSize(734, 470);
        // Left equals right and top equals bottom here, so the four sides are equally large and
        // the first position, bapTopLeft, has to win.
        QTest::newRow("ties go in order") << QRect(500, 400, 0, 0) << QRect(0, 0, 1000, 800) << 510 << 370 << 510 << 370
                                          << int(bapTopLeft) << QSize(510, 370);
        // An anchor outside the screen gives negative room on the near sides. The values are not
        // clamped to zero, and the far sides grow by the same distance.
        QTest::newRow("off the screen") << QRect(-100, -100, 0, 0) << kScreen << -90 << -130 << 1134 << 838
                                        << int(bapBottomRight) << QSize(1134, 838);
    }
    void room()
    {
        QFETCH(QRect, anchor);
        QFETCH(QRect, screen);
        QFETCH(int, left);
        QFETCH(int, top);
        QFETCH(int, right);
        QFETCH(int, bottom);
        QFETCH(int, largest);
        QFETCH(QSize, maxSize);
        const TVtBalloonRoom room = CalcBalloonRoom(anchor, screen);
        QCOMPARE(room.Left, left);
        QCOMPARE(room.Top, top);
        QCOMPARE(room.Right, right);
        QCOMPARE(room.Bottom, bottom);
        QCOMPARE(int(room.Largest), largest);
        QCOMPARE(room.MaxSize, maxSize);
    }

    // The requested position is tried first, then the others in the order top left, top right,
    // bottom left, bottom right, going round to the start. The first one whose room holds the
    // panel is taken. A 200 x 60 panel makes a window 201 wide and 79 high above the anchor, or 83
    // high below it.
    void placement_data()
    {
        QTest::addColumn<QRect>("anchor");
        QTest::addColumn<QSize>("panel");
        QTest::addColumn<int>("requested");
        QTest::addColumn<int>("position");
        QTest::addColumn<QPoint>("corner");
        QTest::addColumn<QRect>("bounds");
        const QSize panel(200, 60);
        // The corner is the anchor's corner nearest the balloon, here its top left. The tip lies
        // at (181, 79) in the window, so the window starts at 500 - 181 = 319 and 400 - 79 = 321.
        QTest::newRow("middle: above, to the left") << QRect(500, 400, 100, 20) << panel << int(bapTopLeft)
                                                    << int(bapTopLeft) << QPoint(500, 400) << QRect(319, 321, 201, 79);
        // The room above is 5 - 30 = -25, which rules out both top positions. Bottom left and
        // bottom right would both fit, and bottom left comes first.
        QTest::newRow("top edge: below, to the left") << QRect(500, 5, 100, 20) << panel << int(bapTopLeft)
                                                      << int(bapBottomLeft) << QPoint(500, 25) << QRect(319, 23, 201, 83);
        QTest::newRow("top left corner: below, to the right") << QRect(5, 5, 100, 20) << panel << int(bapTopLeft)
                                                              << int(bapBottomRight) << QPoint(105, 25)
                                                              << QRect(85, 23, 201, 83);
        QTest::newRow("left edge: above, to the right") << QRect(5, 400, 100, 20) << panel << int(bapTopLeft)
                                                        << int(bapTopRight) << QPoint(105, 400)
                                                        << QRect(85, 321, 201, 79);
        QTest::newRow("bottom left corner: above, to the right") << QRect(5, 740, 100, 20) << panel << int(bapTopLeft)
                                                                 << int(bapTopRight) << QPoint(105, 740)
                                                                 << QRect(85, 661, 201, 79);
        // Room to the right is 1024 - 1020 + 10 = 14, too little for the panel. The search goes on
        // to bottom left and does not turn back to top left, although that would fit too; this row
        // fixes the direction of the search.
        QTest::newRow("right edge asks top right: below, to the left")
            << QRect(1000, 400, 20, 20) << panel << int(bapTopRight) << int(bapBottomLeft) << QPoint(1000, 420)
            << QRect(819, 418, 201, 83);
        QTest::newRow("top right corner") << QRect(1000, 5, 20, 20) << panel << int(bapTopLeft) << int(bapBottomLeft)
                                          << QPoint(1000, 25) << QRect(819, 23, 201, 83);
        QTest::newRow("bottom right corner") << QRect(1000, 745, 20, 20) << panel << int(bapTopLeft) << int(bapTopLeft)
                                             << QPoint(1000, 745) << QRect(819, 666, 201, 79);
        // Below the anchor there is 768 - 760 - 30 = -22, so the last position fails and the
        // search starts again from the first.
        QTest::newRow("bottom edge asks bottom right: wraps to top left")
            << QRect(500, 740, 100, 20) << panel << int(bapBottomRight) << int(bapTopLeft) << QPoint(500, 740)
            << QRect(319, 661, 201, 79);
        // Right and bottom edges are x + width and y + height, giving the corner (600, 420).
        // QRect::right() and bottom() would give one less.
        QTest::newRow("middle asks bottom right") << QRect(500, 400, 100, 20) << panel << int(bapBottomRight)
                                                  << int(bapBottomRight) << QPoint(600, 420) << QRect(580, 418, 201, 83);
        // When no side holds the panel, the request is dropped and the largest side is used, even
        // though the window then runs off the screen: 500 - 1981 = -1481 and 400 - 2019 = -1619.
        // The panel size is not cut down here; the caller has to keep it within MaxSize.
        QTest::newRow("nothing fits: the largest side") << QRect(500, 400, 100, 20) << QSize(2000, 2000)
                                                        << int(bapBottomRight) << int(bapTopLeft) << QPoint(500, 400)
                                                        << QRect(-1481, -1619, 2001, 2019);
        QTest::newRow("a point") << QRect(300, 200, 0, 0) << panel << int(bapTopLeft) << int(bapTopLeft)
                                 << QPoint(300, 200) << QRect(119, 121, 201, 79);
        // A tiny panel does not shrink the window below 41 pixels in width, and above the anchor
        // not below 22 in height; the plain sums would be 11 and 19. At width 41 the tip is still
        // 20 pixels in from the side.
        QTest::newRow("smallest window above") << QRect(500, 400, 100, 20) << QSize(10, 0) << int(bapTopLeft)
                                               << int(bapTopLeft) << QPoint(500, 400) << QRect(479, 378, 41, 22);
        QTest::newRow("smallest window below") << QRect(500, 5, 100, 20) << QSize(10, 0) << int(bapTopLeft)
                                               << int(bapBottomLeft) << QPoint(500, 25) << QRect(479, 23, 41, 23);
    }
    void placement()
    {
        QFETCH(QRect, anchor);
        QFETCH(QSize, panel);
        QFETCH(int, requested);
        QFETCH(int, position);
        QFETCH(QPoint, corner);
        QFETCH(QRect, bounds);
        const TVtBalloonRoom room = CalcBalloonRoom(anchor, kScreen);
        const TVtBalloonGeometry geometry =
            CalcBalloonGeometry(anchor, room, panel, TVtHintBalloonArrowPosition(requested));
        QCOMPARE(int(geometry.Position), position);
        QCOMPARE(geometry.Corner, corner);
        QCOMPARE(geometry.Bounds, bounds);
        const bool top = position == bapTopLeft || position == bapTopRight;
        // A balloon below the anchor has its arrow above the panel, so the panel starts 22 pixels
        // down: 22 + 60 + 1 = 83. Above the anchor the panel starts at 0 and the arrow takes up
        // the lower end of the window.
        QCOMPARE(geometry.PanelTop, top ? 0 : 22);
        // the arrow tip lies on the corner, 20 pixels in from the side
        QCOMPARE(bounds.topLeft() + TipInWindow(geometry.Position, bounds.size()), corner);
    }

    // The inside point lies just beside the tip, for example (180, 75) next to the tip at (181,
    // 79). The outside point is at the same height near the other side, where a mirrored arrow
    // would be, so a swap of left and right fails both checks.
    void shape_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<QPointF>("inside");
        QTest::addColumn<QPointF>("outside");
        // window 201 x 79 above, 201 x 83 below
        QTest::newRow("top left: arrow at the right") << int(bapTopLeft) << QPointF(180, 75) << QPointF(20, 75);
        QTest::newRow("top right: arrow at the left") << int(bapTopRight) << QPointF(21, 75) << QPointF(180, 75);
        QTest::newRow("bottom left: arrow at the right") << int(bapBottomLeft) << QPointF(180, 8) << QPointF(20, 8);
        QTest::newRow("bottom right: arrow at the left") << int(bapBottomRight) << QPointF(21, 8) << QPointF(180, 8);
    }
    void shape()
    {
        QFETCH(int, position);
        QFETCH(QPointF, inside);
        QFETCH(QPointF, outside);
        const auto pos = TVtHintBalloonArrowPosition(position);
        const bool top = pos == bapTopLeft || pos == bapTopRight;
        const QSize size(201, top ? 79 : 83);
        const QPainterPath path = BalloonShape(pos, size);
        QVERIFY(path.contains(inside));
        QVERIFY(!path.contains(outside));
        QVERIFY(path.contains(QPointF(100, top ? 30 : 50))); // the body
        // The outline touches the window's edges except when the arrow points up: then it starts
        // at the tip, y = 2, and is 83 - 2 = 81 high.
        QCOMPARE(path.boundingRect(), QRectF(0, top ? 0 : 2, 201, top ? 79 : 81));
    }
};

// Covers the two steps that need no window: laying out icon, title and text from measured sizes,
// and turning settings into one string and back. The layout gets its text size from a function of
// the width, so a made-up measure can stand in for fonts and the results are exact.
class TestBalloonText : public QObject
{
    Q_OBJECT
private slots:
    // A default QSize is invalid and means that there is no icon or no title. The margin is 10
    // pixels on each side, so the text has 20 less than the panel's width to use.
    void layout_data()
    {
        QTest::addColumn<QSize>("icon");
        QTest::addColumn<QSize>("title");
        QTest::addColumn<int>("chars"); // -1: one unbreakable word 600 pixels wide
        QTest::addColumn<int>("bestWidth");
        QTest::addColumn<QSize>("maxSize");
        QTest::addColumn<QRect>("text");
        QTest::addColumn<QSize>("panel");
        QTest::addColumn<bool>("scroll");
        // a short message: the panel is at least 240 wide where the room allows
        QTest::newRow("short text under icon and title") << QSize(16, 16) << QSize(40, 14) << 5 << 200
                                                         << QSize(500, 500) << QRect(10, 34, 64, 12) << QSize(240, 56)
                                                         << false;
        QTest::newRow("no icon, no title") << QSize() << QSize() << 5 << 100 << QSize(500, 500) << QRect(10, 10, 50, 12)
                                           << QSize(240, 32) << false;
        // a narrow best width: the text wraps at the balloon's least width,
        // not in a column down a wide box
        QTest::newRow("title only, narrow best width") << QSize() << QSize(30, 14) << 25 << 120 << QSize(500, 500)
                                                       << QRect(10, 34, 220, 24) << QSize(240, 68) << false;
        // The least width of 240 yields to the room: the panel is never wider than maxSize allows,
        // here 150.
        QTest::newRow("short text in a narrow room") << QSize() << QSize() << 5 << 100 << QSize(150, 500)
                                                     << QRect(10, 10, 50, 12) << QSize(150, 32) << false;
        // The margins leave 130 pixels of height. At 220 wide the text needs 14 lines, 168 high,
        // so it must widen. At 300 it needs 10 lines, 120 high, and fits; at 290 it would need 11
        // lines, 132 high, and would not. So 300 is the narrowest step of ten that fits.
        QTest::newRow("too tall: widened, then narrowed while it fits") << QSize() << QSize() << 300 << 200
                                                                        << QSize(400, 150) << QRect(10, 10, 300, 120)
                                                                        << QSize(320, 140) << false;
        // Even at the full 380 pixels the text needs 27 lines, 324 high, more than the 280
        // available. When it scrolls, the text is laid out 360 wide: 36 characters a line make 28
        // lines, 336 high, and the box is 10 higher than that. The panel fills the whole room.
        QTest::newRow("far too long: scrolls") << QSize() << QSize() << 1000 << 200 << QSize(400, 300)
                                               << QRect(10, 10, 360, 346) << QSize(400, 300) << true;
        // This measure ignores the width it is given, so widening cannot help. Width alone can
        // bring on scrolling: the height of 32 fits easily.
        QTest::newRow("unbreakable word wider than the room: scrolls")
            << QSize() << QSize() << -1 << 200 << QSize(400, 300) << QRect(10, 10, 580, 12) << QSize(400, 32) << true;
    }
    void layout()
    {
        QFETCH(QSize, icon);
        QFETCH(QSize, title);
        QFETCH(int, chars);
        QFETCH(int, bestWidth);
        QFETCH(QSize, maxSize);
        QFETCH(QRect, text);
        QFETCH(QSize, panel);
        QFETCH(bool, scroll);
        const auto measure = chars < 0 ? std::function<QSize(int)>([](int) { return QSize(600, 12); }) : Chars(chars);
        const TVtTextBalloonLayout layout = LayoutTextBalloon(icon, title, measure, bestWidth, maxSize);
        QCOMPARE(layout.Text, text);
        QCOMPARE(layout.Panel, panel);
        QCOMPARE(layout.Scroll, scroll);
        QVERIFY(layout.Panel.width() <= maxSize.width());
        QVERIFY(layout.Panel.height() <= maxSize.height());
        if (icon.isValid())
            QCOMPARE(layout.Icon, QRect(QPoint(10, 10), icon));
        if (title.isValid())
            QCOMPARE(layout.Title.topLeft(), QPoint(icon.isValid() ? 34 : 10, 12));
    }

    // The values hold the characters that have a meaning in the settings string: the semicolon
    // between entries, the quote around them and the equals sign after the name. The empty value
    // must come back as an entry, not vanish, which the count of 3 checks together with the
    // lookups.
    void settingsText_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("plain") << "请选择账户";
        QTest::newRow("semicolon") << "金额;数量";
        QTest::newRow("quotes") << "it's 'quoted'";
        QTest::newRow("equals") << "a=b";
        QTest::newRow("empty") << "";
        QTest::newRow("spaces") << "  leading and trailing  ";
    }
    void settingsText()
    {
        QFETCH(QString, value);
        const QString text = VtBalloonPropertyText({{QStringLiteral("Title"), QStringLiteral("错误")},
                                                    {QStringLiteral("Text"), value},
                                                    {QStringLiteral("MainPanelBestWidth"), QStringLiteral("120")}});
        const QMap<QString, QString> settings = VtParseBalloonProperty(text);
        QCOMPARE(settings.size(), 3);
        QCOMPARE(settings.value("Title"), QStringLiteral("错误"));
        QCOMPARE(settings.value("Text"), value);
        QCOMPARE(settings.value("MainPanelBestWidth"), QStringLiteral("120"));
    }

    void settingsTextAsCallersWriteIt()
    {
        // A quote inside an entry is doubled, and the quotes go round the whole Name=value pair,
        // not just the value.
        QCOMPARE(VtBalloonPropertyText({{QStringLiteral("Text"), QStringLiteral("it's")}}),
                 QStringLiteral("'Text=it''s'"));
        // Reading is more lenient than writing: B=2 has no quotes, the empty entry between two
        // semicolons is skipped, and a semicolon inside quotes belongs to the value.
        const QMap<QString, QString> settings = VtParseBalloonProperty(QStringLiteral("'A=1';B=2;;'C=x;y'"));
        QCOMPARE(settings.value("A"), QStringLiteral("1"));
        QCOMPARE(settings.value("B"), QStringLiteral("2"));
        QCOMPARE(settings.value("C"), QStringLiteral("x;y"));
        QCOMPARE(settings.size(), 3);
    }
};

// Works with real windows on the real screen, so it compares positions with what each balloon
// reports about itself, or with sizes that do not depend on the display.
class TestHintBalloon : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this after each test and each data row, also after a failed one. A balloon left
    // open would otherwise be counted by closeHintBalloonsFreesEveryOne.
    void cleanup()
    {
        TVtHintBalloonControl::CloseHintBalloons();
        QCOMPARE(TVtHintBalloon::Balloons().size(), 0);
    }

    void textBalloonShowsIconTitleAndText_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("icon");
        QTest::newRow("error") << int(bmtError) << "错误" << "ERROR";
        QTest::newRow("information") << int(bmtInfo) << "提示" << "INFO";
        QTest::newRow("warning") << int(bmtWarning) << "警告" << "WARNING";
        QTest::newRow("no icon, no title") << int(bmtNone) << "" << "";
    }
    void textBalloonShowsIconTitleAndText()
    {
        QFETCH(int, kind);
        QFETCH(QString, title);
        QFETCH(QString, icon);
        TVtHintBalloonControl control;
        TVtHintBalloon *balloon = control.ShowTextHintBalloon(TVtHintBalloonMsgType(kind), title,
                                                              QStringLiteral("请输入账户名称"), 150, 300, 300,
                                                              nullptr, bapTopLeft);
        QCOMPARE(control.LastBalloon(), balloon);
        QVERIFY(balloon->isVisible());
        QCOMPARE(balloon->Settings().value("IconeResName"), icon);
        // An empty icon or title creates no label at all, rather than an empty one, so the lookup
        // by object name must return null.
        QCOMPARE(bool(balloon->findChild<QLabel *>(QStringLiteral("Icon"))), !icon.isEmpty());
        auto *titleLabel = balloon->findChild<QLabel *>(QStringLiteral("Title"));
        QCOMPARE(bool(titleLabel), !title.isEmpty());
        if (titleLabel)
            QCOMPARE(titleLabel->text(), title);
        auto *text = balloon->findChild<QLabel *>(QStringLiteral("Text"));
        QVERIFY(text);
        // The label's text can hold extra joiner characters that steer line breaking, so they are
        // taken out before comparing with the text passed in.
        QCOMPARE(VtWithoutJoiners(text->text()), QStringLiteral("请输入账户名称"));
        QVERIFY(text->wordWrap());
        QVERIFY(!balloon->findChild<QScrollArea *>());
        QVERIFY(balloon->Settings().contains("MainPanelMaxWidth"));
        QVERIFY(balloon->Settings().contains("MainPanelMaxHeight"));
        // the window is where the geometry says
        QCOMPARE(balloon->geometry(), balloon->Geometry().Bounds);
        QCOMPARE(balloon->MainPanel->pos(), QPoint(0, balloon->Geometry().PanelTop));
        // With no control the anchor is the bare point, whose four corners coincide, so this holds
        // whichever side the balloon ends up on.
        QCOMPARE(balloon->Geometry().Corner, QPoint(300, 300));
    }

    // An information balloon under a narrow control (a page's button) wraps
    // its text at the balloon's own width: the text spans the panel, margin
    // for margin, instead of standing in a column of a few characters in a
    // wide box; and more text never makes the balloon narrower.
    void narrowControlBalloonWrapsAtItsWidth()
    {
        TVtHintBalloonControl control;
        int previous = 0;
        for (const QString &text : {QStringLiteral("本月支出已超过预算的百分之九十。"),
                                    QStringLiteral("本月支出已超过预算的百分之九十，请注意控制日常开销。"),
                                    QStringLiteral("本月支出已超过预算的百分之九十，请注意控制日常开销，"
                                                   "下个月的预算可以在预算页面里调整。")}) {
            TVtHintBalloon *balloon =
                control.ShowTextHintBalloon(bmtInfo, QStringLiteral("提示"), text, 80, 300, 300, nullptr, bapTopLeft);
            auto *label = balloon->findChild<QLabel *>(QStringLiteral("Text"));
            QVERIFY(label);
            // Every line but the last fills more than half the room the
            // panel has for text.
            const int room = balloon->MainPanel->width() - 2 * label->x();
            // QLabel does not tell where its lines break, so the same text, joiners included, is
            // laid out again with the label's font and width. Each line needs its width set before
            // the next one is created.
            QTextLayout lines(label->text(), label->font());
            QTextOption option;
            option.setWrapMode(QTextOption::WordWrap);
            lines.setTextOption(option);
            lines.beginLayout();
            QList<qreal> widths;
            for (QTextLine line = lines.createLine(); line.isValid(); line = lines.createLine()) {
                line.setLineWidth(label->width());
                widths << line.naturalTextWidth();
            }
            lines.endLayout();
            // The last line may be short, so it is left out; a text that fits on one line passes
            // without a comparison.
            for (int i = 0; i + 1 < widths.size(); ++i)
                QVERIFY2(widths[i] > room / 2, qPrintable(QStringLiteral("line %1: %2 of %3 px").arg(i).arg(widths[i]).arg(room)));
            // Widths are compared from the shortest text to the longest. They have to be read
            // before the balloons are closed below, since closing deletes the label and the panel.
            QVERIFY(balloon->MainPanel->width() >= previous);
            previous = balloon->MainPanel->width();
            TVtHintBalloonControl::CloseHintBalloons();
        }
    }

    void veryLongTextScrolls()
    {
        TVtHintBalloonControl control;
        // Six thousand copies of one wide character, enough to overflow the room at its full
        // width.
        const QString text = QString(6000, QChar(0x4E2D));
        TVtHintBalloon *balloon =
            control.ShowTextHintBalloon(bmtError, QStringLiteral("错误"), text, 150, 300, 300, nullptr, bapTopLeft);
        QVERIFY(balloon->findChild<QScrollArea *>(QStringLiteral("ScrollBox")));
        const QSize max(balloon->Settings().value("MainPanelMaxWidth").toInt(),
                        balloon->Settings().value("MainPanelMaxHeight").toInt());
        QVERIFY(balloon->MainPanel->width() <= max.width());
        QVERIFY(balloon->MainPanel->height() <= max.height());
    }

    void clickOnTheBalloonCloses()
    {
        TVtHintBalloonControl control;
        QPointer<TVtHintBalloon> balloon =
            control.ShowTextHintBalloon(bmtInfo, QStringLiteral("提示"), QStringLiteral("文字"), 120, 300, 300, nullptr,
                                        bapTopLeft);
        QTest::mouseClick(balloon->findChild<QLabel *>(QStringLiteral("Text")), Qt::LeftButton);
        // Closing happens in two steps: the click hides the balloon at once, while the object
        // lives until deferred deletes are run. Only after that does the control report no last
        // balloon.
        QVERIFY(balloon->isHidden());
        ReleasePending();
        QVERIFY(!balloon);
        QCOMPARE(control.LastBalloon(), nullptr);
    }

    void clickElsewhereClosesOnceTheBalloonIsUp()
    {
        QWidget window;
        window.resize(300, 200);
        window.show();
        TVtHintBalloonControl control;
        QPointer<TVtHintBalloon> balloon =
            control.ShowTextHintBalloon(bmtInfo, QStringLiteral("提示"), QStringLiteral("文字"), 120, 300, 300, nullptr,
                                        bapTopLeft);
        // the click that made the balloon does not close it
        QTest::mouseClick(&window, Qt::LeftButton);
        QVERIFY(balloon && balloon->isVisible());
        // The balloon starts reacting to clicks elsewhere only after a pass through the event
        // loop. Without this line the second click would be ignored just like the first.
        QCoreApplication::processEvents();
        QTest::mouseClick(&window, Qt::LeftButton);
        ReleasePending();
        QVERIFY(!balloon);
    }

    void closesWithTheWindowItPointsInto()
    {
        QWidget window;
        auto *edit = new QLabel(QStringLiteral("名称"), &window);
        edit->setGeometry(50, 80, 120, 24);
        window.resize(300, 200);
        window.show();
        TVtHintBalloonControl control;
        QPointer<TVtHintBalloon> balloon =
            control.ShowTextHintBalloon(bmtError, QStringLiteral("错误"), QStringLiteral("文字"), 120, 0, 0, edit,
                                        bapTopLeft);
        // The balloon's parent is the top-level window, not the label it points to.
        QCOMPARE(balloon->parentWidget(), &window);
        window.hide();
        ReleasePending();
        QVERIFY(!balloon);
    }

    void durationClosesByItself()
    {
        TVtHintBalloonControl control;
        QPointer<TVtHintBalloon> staying =
            control.ShowTextHintBalloon(bmtInfo, QString(), QStringLiteral("留下"), 120, 300, 300, nullptr, bapTopLeft);
        // With no duration set, no timer exists at all, so the balloon stays until something
        // closes it.
        QCOMPARE(staying->CloseTimer(), nullptr);

        // A duration applies to balloons shown afterwards. The one already open keeps running
        // without a timer, as the last check of this test confirms.
        control.SetDuration(3000);
        QPointer<TVtHintBalloon> timed =
            control.ShowTextHintBalloon(bmtInfo, QString(), QStringLiteral("三秒"), 120, 300, 300, nullptr, bapTopLeft);
        QVERIFY(timed->CloseTimer());
        QCOMPARE(timed->CloseTimer()->interval(), 3000);
        QVERIFY(timed->CloseTimer()->isActive());
        QVERIFY(timed->CloseTimer()->isSingleShot());

        control.SetDuration(1);
        QPointer<TVtHintBalloon> quick =
            control.ShowTextHintBalloon(bmtInfo, QString(), QStringLiteral("马上"), 120, 300, 300, nullptr, bapTopLeft);
        // QTRY_VERIFY keeps the event loop turning while it waits, so both the timer and the
        // deferred delete run here and ReleasePending is not needed.
        QTRY_VERIFY(!quick);
        QVERIFY(staying);
    }

    void closeHintBalloonsFreesEveryOne()
    {
        TVtHintBalloonControl first;
        TVtHintBalloonControl second;
        QPointer<TVtHintBalloon> a = first.ShowTextHintBalloon(bmtInfo, QString(), QStringLiteral("一"), 100, 300, 300, nullptr, bapTopLeft);
        QPointer<TVtHintBalloon> b = first.ShowTextHintBalloon(bmtInfo, QString(), QStringLiteral("二"), 100, 320, 300, nullptr, bapTopLeft);
        QPointer<TVtHintBalloon> c = second.ShowTextHintBalloon(bmtError, QString(), QStringLiteral("三"), 100, 340, 300, nullptr, bapTopLeft);
        // every call shows a new balloon; the earlier ones stay
        QVERIFY(a && b && c);
        // The call is static and reaches the balloons of both controls. It deletes them before it
        // returns, so the pointers are null without a call to ReleasePending.
        QCOMPARE(TVtHintBalloonControl::CloseHintBalloons(), 3);
        QVERIFY(!a && !b && !c);
        QCOMPARE(TVtHintBalloonControl::CloseHintBalloons(), 0);
    }

    void pictureBalloonFitsTheRoom_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<bool>("scaled");
        QTest::newRow("small picture") << QSize(120, 80) << false;
        QTest::newRow("tall picture") << QSize(400, 3000) << true;
    }
    void pictureBalloonFitsTheRoom()
    {
        QFETCH(QSize, picture);
        QFETCH(bool, scaled);
        // The directory and its picture are removed when this object goes out of scope, so it has
        // to outlive the call that shows the balloon.
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("skin.png"));
        QImage image(picture, QImage::Format_RGB32);
        image.fill(Qt::blue);
        QVERIFY(image.save(file));
        TVtHintBalloonControl control;
        TVtHintBalloon *balloon = control.ShowPictureHintBalloon(file, 100, 100, nullptr, bapBottomRight);
        QCOMPARE(balloon->Settings().value("ImageFileName"), file);
        const int maxH = balloon->Settings().value("MainPanelMaxHeight").toInt();
        if (!scaled) {
            QCOMPARE(balloon->MainPanel->size(), picture);
        } else {
            QCOMPARE(balloon->MainPanel->height(), maxH);
            // A picture too tall for the room is cut to the room's height and keeps its
            // proportions. With a maximum height of 600, for example, 400 x 3000 becomes 80 x 600.
            // A picture that fits keeps its own size, without the least width of a text balloon.
            QCOMPARE(balloon->MainPanel->width(), qRound(double(picture.width()) * maxH / picture.height()));
        }
    }

    void customContent()
    {
        TVtHintBalloonControl control;
        QMap<QString, QString> seen;
        // The callback fills the balloon and runs before this call returns. By then the caller's
        // settings and the maximum panel size can be read, and the size it gives MainPanel decides
        // the window: 120 + 1 = 121 wide and 40 + 19 = 59 high.
        TVtHintBalloon *balloon = control.ShowCustomHintBalloon(
            [&seen](TVtHintBalloon *b) {
                seen = b->Settings();
                b->MainPanel->resize(120, 40);
            },
            QStringLiteral("'Skin=蓝色'"), 300, 300, nullptr, bapTopRight);
        QCOMPARE(seen.value("Skin"), QStringLiteral("蓝色"));
        QVERIFY(seen.contains("MainPanelMaxWidth"));
        QCOMPARE(balloon->Geometry().Bounds.size(), QSize(121, 59));
        QCOMPARE(int(balloon->Geometry().Position), int(bapTopRight));
    }
};

// The classes use Q_OBJECT inside a source file, so the generated moc code has to be included at
// the end, after their definitions.
VT_TEST_CLASS(TestBalloonGeometry)
VT_TEST_CLASS(TestBalloonText)
VT_TEST_CLASS(TestHintBalloon)
#include "tst_balloon.moc"
