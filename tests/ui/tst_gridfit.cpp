// Column widths by what the columns hold: the sharing rule on its own
// (words give way before figures, width moves from the columns that spare
// it), what a column needs as its delegate draws it, a grid kept fitted
// as its width and rows change, amounts kept wide enough beside a long
// note, and one destroyed while it is watched.
#include "VtTest.h"

#include "VtGrid.h"
#include "VtGridButtons.h"
#include "VtGridFit.h"
#include "VtGridMoneyShown.h"
#include "VtGridProgress.h"
#include "VtMoney.h"
#include "VtShownWhole.h"
#include "VtTheme.h"

#include <QHeaderView>
#include <QPointer>
#include <QScopeGuard>
#include <QToolTip>
#include <QtTest>
#include <numeric>

namespace {

using TNeeds = QList<QPair<int, bool>>; // width, holds a word

QVector<TVtColumnNeed> Needs(const TNeeds &ANeeds)
{
    QVector<TVtColumnNeed> needs;
    for (const auto &[width, words] : ANeeds)
        needs << TVtColumnNeed{width, words};
    return needs;
}

int Sum(const QList<int> &AWidths)
{
    return std::accumulate(AWidths.cbegin(), AWidths.cend(), 0);
}

// Halves a widget's width as it goes (by default the widget it lives in),
// as a layout does while widgets are torn down: a grid's viewport still
// reports a new width after the grid, or the page holding it, is no longer
// what it was.
class TResizesAsItGoes : public QWidget
{
public:
    explicit TResizesAsItGoes(QWidget *AParent) : QWidget(AParent), Target(AParent) {}
    ~TResizesAsItGoes() override
    {
        if (Target)
            Target->resize(Target->width() / 2, Target->height());
    }
    QPointer<QWidget> Target;
};

// A page whose width watch counts the calls that come once its own class
// is gone (its destructor has run, its window still closing).
class TWidthPage : public QWidget
{
    Q_OBJECT
public:
    TWidthPage(bool *AGone, int *AHeardGone) : FGone(AGone), FResizer(new TResizesAsItGoes(this)), Grid(new VtGrid(this))
    {
        // Goes before the grid, once the page's own class is gone.
        FResizer->Target = Grid->viewport();
        Grid->SetHeaders({QStringLiteral("名称"), QStringLiteral("金额")});
        Grid->setGeometry(0, 0, 300, 200);
        VtOnViewportWidth(Grid, this, [AGone, AHeardGone] { *AHeardGone += *AGone ? 1 : 0; });
    }
    ~TWidthPage() override { *FGone = true; }

private:
    bool *FGone;
    TResizesAsItGoes *FResizer;

public:
    VtGrid *Grid;
};

} // namespace

class TestGridFit : public QObject
{
    Q_OBJECT

private slots:
    void share_data()
    {
        QTest::addColumn<QList<int>>("widths");
        QTest::addColumn<TNeeds>("needs");
        QTest::addColumn<int>("room");
        QTest::addColumn<bool>("backToRoom");
        QTest::addColumn<QList<int>>("expected");
        QTest::newRow("narrower: widened in proportion to the room's last pixel")
            << QList<int>{100, 50, 0, 50} << TNeeds{{20, true}, {20, false}, {0, false}, {20, false}} << 401 << true
            << QList<int>{201, 100, 0, 100};
        QTest::newRow("a word lacking takes what an empty column spares")
            << QList<int>{100, 100, 100} << TNeeds{{150, true}, {30, false}, {20, false}} << 300 << true
            << QList<int>{150, 77, 73};
        QTest::newRow("too little room: the figure whole, the word cut, the grid wider")
            << QList<int>{100, 100} << TNeeds{{150, true}, {120, false}} << 200 << true << QList<int>{100, 120};
        QTest::newRow("too little room: what the figures leave goes to the word that lacks it")
            << QList<int>{100, 100, 100} << TNeeds{{200, true}, {100, true}, {80, false}} << 300 << true
            << QList<int>{120, 100, 80};
        QTest::newRow("wider than the room, every text fits: back to the room")
            << QList<int>{200, 200} << TNeeds{{50, true}, {50, false}} << 300 << true << QList<int>{150, 150};
        QTest::newRow("wider than the room, widths the user chose: kept")
            << QList<int>{200, 200} << TNeeds{{50, true}, {50, false}} << 300 << false << QList<int>{200, 200};
        QTest::newRow("wider than the room, texts too wide for it: the total kept")
            << QList<int>{300, 100} << TNeeds{{250, true}, {120, false}} << 300 << true << QList<int>{280, 120};
        QTest::newRow("no shown column") << QList<int>{0, 0} << TNeeds{{0, false}, {0, false}} << 300 << true
                                         << QList<int>{0, 0};
        // A note of 1 690 characters: it takes half the room, the amounts
        // keep more than their given width (rows further down a long list,
        // not measured, may hold longer ones).
        QTest::newRow("a long note leaves the figures their width")
            << QList<int>{90, 130, 90, 90, 160}
            << TNeeds{{80, false}, {120, true}, {67, false}, {67, false}, {5000, true}} << 1224 << true
            << QList<int>{141, 205, 133, 133, 612};
    }
    void share()
    {
        QFETCH(QList<int>, widths);
        QFETCH(TNeeds, needs);
        QFETCH(int, room);
        QFETCH(bool, backToRoom);
        QFETCH(QList<int>, expected);
        const QVector<int> shared = VtShareColumnWidths(widths, Needs(needs), room, TVtColumnFit{true, backToRoom});
        QCOMPARE(QList<int>(shared.cbegin(), shared.cend()), expected);
        // Fitted again, the widths stay.
        const QVector<int> again = VtShareColumnWidths(shared, Needs(needs), room, TVtColumnFit{true, backToRoom});
        QCOMPARE(again, shared);
    }

    // What a column needs, measured through its delegate: the bold total,
    // a progress cell's least width, the button of a button column; whether
    // a cell holds a word.
    void columnNeeds()
    {
        VtGrid grid;
        grid.SetHeaders({QStringLiteral("名称"), QStringLiteral("金额"), QStringLiteral("进度"), QString()});
        grid.SetRowCount(3);
        grid.SetCells(0, 1, QStringLiteral("早午晚餐"));
        grid.SetMoneyCell(1, 1, Money(1000));
        grid.SetMoneyCell(1, 2, Money(1234567));
        grid.SetCellBold(1, 2, true);
        VtSetProgressCell(&grid, 2, 1, 41, VtThemeColor::ProgressHigh, QStringLiteral("41%"));
        auto *buttons = new TVtGridButtons(&grid);
        buttons->AddButton(3, QStringLiteral("本月不再提醒"));
        const TVtColumnNeed name = VtColumnNeed(&grid, 0);
        const TVtColumnNeed amount = VtColumnNeed(&grid, 1);
        QVERIFY(name.Words);
        QVERIFY(!amount.Words);
        QFont bold = grid.font();
        bold.setBold(true);
        QVERIFY(amount.Width > QFontMetrics(bold).horizontalAdvance(grid.Cells(1, 2)));
        QVERIFY(VtColumnNeed(&grid, 2).Width >= VtProgressLeastWidth(&grid, 2));
        QVERIFY(VtColumnNeed(&grid, 3).Width > grid.fontMetrics().horizontalAdvance(buttons->Caption(3)));
        grid.SetColWidths(0, 0);
        QCOMPARE(VtColumnNeed(&grid, 0).Width, 0);
    }

    // A kept grid fits as it is resized and as its rows change, from the
    // widths its owner gave; widths the owner sets later are its new ones;
    // a column the user drags stays as dragged.
    void keptFitted()
    {
        VtGrid grid;
        grid.SetHeaders({QStringLiteral("事件"), QStringLiteral("日期"), QString()});
        for (int c = 0; c < 3; ++c)
            grid.SetColWidths(c, 100);
        grid.resize(600, 200);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        VtKeepColumnsFitted(&grid);
        const auto columns = [&grid] { return vttest::ColumnWidths(&grid); };
        QCOMPARE(Sum(columns()), grid.viewport()->width());
        grid.SetRowCount(2);
        grid.SetCells(0, 1, QStringLiteral("支出类别“早午晚餐”本月合计 1,250.00 超过限额 1,000.00。"));
        grid.SetCells(1, 1, QStringLiteral("2015-01-15"));
        QCoreApplication::processEvents();
        QVERIFY2(vttest::CutCells(&grid).isEmpty(), qPrintable(vttest::CutCells(&grid).join(QLatin1Char('\n'))));
        QVERIFY(columns()[2] < columns()[1]);
        grid.resize(900, 200);
        QCoreApplication::processEvents();
        QCOMPARE(Sum(columns()), grid.viewport()->width());
        // The owner's new widths: fitted from them.
        grid.SetColWidths(2, 300);
        QCoreApplication::processEvents();
        QVERIFY(columns()[2] > columns()[1]);
        QCOMPARE(Sum(columns()), grid.viewport()->width());
        // The user's drag stays, also when the grid is resized.
        grid.horizontalHeader()->resizeSection(2, 40);
        const QList<int> dragged = columns();
        grid.resize(700, 200);
        QCoreApplication::processEvents();
        QCOMPARE(columns(), dragged);
    }

    // A journal's columns with a note of 1 690 characters on one row: the
    // note is cut (whole in its cell's tooltip) so the amount columns keep
    // the width their owner gave them and room for any amount under a
    // million, though the rows hold only small ones; every other text stays
    // whole and the grid does not scroll sideways. Amounts shown by a money
    // column and by a column that keeps the typed text alike.
    void amountsKeepTheirWidthBesideALongNote_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("typed");
        QTest::newRow("1366 wide, money column") << 1366 << false;
        QTest::newRow("1024 wide, money column") << 1024 << false;
        QTest::newRow("1366 wide, typed amounts") << 1366 << true;
        QTest::newRow("1024 wide, typed amounts") << 1024 << true;
    }
    void amountsKeepTheirWidthBesideALongNote()
    {
        QFETCH(int, width);
        QFETCH(bool, typed);
        VtApplyTheme();
        enum { colFlag, colDate, colCaption, colCurr, colIn, colOut, colAcct, colNote, colPayee, colTag, colCount };
        const int designed[colCount] = {24, 90, 130, 60, 90, 90, 90, 160, 80, 70};
        VtGrid grid;
        grid.SetHeaders({QString(), QStringLiteral("日期"), QStringLiteral("收支类型"), QStringLiteral("币种"),
                         QStringLiteral("收入"), QStringLiteral("支出"), QStringLiteral("账户"), QStringLiteral("备注"),
                         QStringLiteral("人员"), QStringLiteral("标签")});
        for (int c = 0; c < colCount; ++c)
            grid.SetColWidths(c, designed[c]);
        for (int c : {colIn, colOut}) {
            if (typed)
                VtShowMoneyColumn(&grid, c);
            else
                grid.SetMoneyColumn(c);
        }
        const QString note = QStringLiteral("装修材料费用明细，").repeated(187) + QStringLiteral("以发票金额为准");
        QCOMPARE(note.size(), 1690);
        grid.SetRowCount(4);
        const QStringList rows[] = {
            {QStringLiteral("*"), QStringLiteral("2015-01-02"), QStringLiteral("早午晚餐"), QStringLiteral("人民币"),
             QString(), QStringLiteral("25"), QStringLiteral("现金"), note, QStringLiteral("王小明"),
             QStringLiteral("装修")},
            {QString(), QStringLiteral("2015-01-05"), QStringLiteral("工资收入"), QStringLiteral("人民币"),
             QStringLiteral("1250"), QString(), QStringLiteral("招商银行储蓄卡"), QStringLiteral("一月工资"),
             QStringLiteral("公司"), QString()},
            {QString(), QStringLiteral("2015-01-09"), QStringLiteral("水电煤气"), QStringLiteral("人民币"),
             QString(), QStringLiteral("86.5"), QStringLiteral("信用卡"), QStringLiteral("水费"), QString(),
             QStringLiteral("家")}};
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < colCount; ++c)
                grid.SetCells(c, r + 1, rows[r][c]);
        grid.resize(width, 300);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        VtKeepColumnsFitted(&grid);
        QCoreApplication::processEvents();
        const QList<int> widths = vttest::ColumnWidths(&grid);
        QString shown;
        for (int w : widths)
            shown += QLatin1Char(' ') + QString::number(w);
        shown = QStringLiteral("%1 px:%2").arg(grid.viewport()->width()).arg(shown);
        // The amount columns: as wide as designed, and a six-figure amount
        // of either sign would show whole in them.
        for (int c : {colIn, colOut}) {
            QVERIFY2(widths[c] >= designed[c], qPrintable(shown));
            for (const char *amount : {"123456.78", "-999999.99"}) {
                const QString text = VtFormatMoney(*Money::Parse(QString::fromLatin1(amount)));
                const vttest::TCellText cell = vttest::CellTextAs(&grid, c, 2, text);
                QVERIFY2(cell.Width <= cell.Room, qPrintable(QStringLiteral("%1 needs %2 px in %3;%4")
                                                                 .arg(text).arg(cell.Width).arg(cell.Room).arg(shown)));
            }
        }
        // The note is capped: the grid does not scroll, only the note is cut.
        QVERIFY2(std::accumulate(widths.cbegin(), widths.cend(), 0) <= grid.viewport()->width(), qPrintable(shown));
        const QStringList cut = vttest::CutCells(&grid);
        QCOMPARE(cut.size(), 1);
        QVERIFY2(cut.first().contains(QStringLiteral("column %1, row 1").arg(colNote)), qPrintable(cut.first()));
        // Whole in its tooltip.
        const auto hide = qScopeGuard([] { QToolTip::hideText(); });
        const QLabel *tip = vttest::ShowCellTip(&grid, colNote, 1);
        QVERIFY(tip);
        QCOMPARE(tip->text().remove(QLatin1Char('\n')), note);
    }

    // A fitted grid destroyed while it is shown and just resized (a page
    // closing): its fitter and the page's width watch let go of it as its
    // destructor starts, so neither hears of its viewport once it goes.
    void destroyedWhileShown()
    {
        QWidget page;
        page.resize(700, 300);
        auto *grid = new VtGrid(&page);
        grid->setGeometry(0, 0, 600, 200);
        grid->SetHeaders({QStringLiteral("名称"), QStringLiteral("更多信息")});
        grid->SetRowCount(2);
        grid->SetCells(0, 1, QStringLiteral("定期存单1"));
        grid->SetCells(1, 1, QStringLiteral("整存整取，存款金额：5,000.00，到期日：2015-03-01"));
        new TResizesAsItGoes(grid->viewport());
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        VtKeepColumnsFitted(grid);
        bool going = false;
        int heard = 0;
        int heardGoing = 0;
        VtOnViewportWidth(grid, &page, [&] {
            ++heard;
            heardGoing += going ? 1 : 0;
        });
        connect(grid, &VtGrid::Destroying, &page, [&] { going = true; });
        grid->resize(500, 200);
        QVERIFY(heard > 0);
        delete grid; // the resize's fit still pending
        QVERIFY(going);
        QCOMPARE(heardGoing, 0);
        QCoreApplication::processEvents();
    }

    // A page destroyed while its fitted grid is shown: the viewport still
    // moves after the page's own class is gone (as its widgets go, or its
    // window closes), and the page's width watch does not call it back
    // then.
    void pageDestroyedWhileShown()
    {
        bool gone = false;
        int heardGone = 0;
        QWidget window;
        window.resize(500, 400);
        auto *page = new TWidthPage(&gone, &heardGone);
        page->setParent(&window);
        page->setGeometry(0, 0, 400, 300);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        VtKeepColumnsFitted(page->Grid);
        delete page;
        QVERIFY(gone);
        QCOMPARE(heardGone, 0);
    }
};

VT_TEST_CLASS(TestGridFit)

#include "tst_gridfit.moc"
