// The rows and panels of a page in a small window: a row of controls takes
// more rows rather than squeeze them, a side panel scrolls rather than
// squeeze its rows.
#include "VtTest.h"

#include "VtPageBar.h"
#include "VtScrolledPage.h"
#include "VtTheme.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

class TestPageRows : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { VtApplyTheme(); }

    // Three buttons, a stretch and two more: in one row while the width
    // holds them, else each run on a row of its own (the run after the
    // stretch kept right), and a run too wide for a row goes on in the
    // next; never a button below its size. The bar asks the rows' height.
    void rowWrapsRatherThanSqueeze_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("rows");
        QTest::newRow("wide") << 900 << 1;
        QTest::newRow("a run a row") << 400 << 2;
        QTest::newRow("a button a row") << 120 << 5;
    }
    void rowWrapsRatherThanSqueeze()
    {
        QFETCH(int, width);
        QFETCH(int, rows);
        QWidget page;
        auto *column = new QVBoxLayout(&page);
        column->setContentsMargins(0, 0, 0, 0);
        TVtPageBar *bar = VtNewPageBar(&page, "pnlbutton");
        QList<QPushButton *> buttons;
        for (const char *caption : {"新增收支", "资金划转", "存款"})
            buttons << new QPushButton(QString::fromUtf8(caption), bar);
        for (QPushButton *b : std::as_const(buttons))
            bar->Row()->addWidget(b);
        bar->Row()->addStretch(1);
        for (const char *caption : {"修改", "删除"}) {
            buttons << new QPushButton(QString::fromUtf8(caption), bar);
            bar->Row()->addWidget(buttons.last());
        }
        column->addWidget(bar);
        auto *below = new QWidget(&page);
        below->setMinimumHeight(100);
        column->addWidget(below, 1);
        page.resize(width, 400);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        // The rows' height reaches the page once the first layout is done.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QList<int> tops;
        for (QPushButton *b : std::as_const(buttons)) {
            QVERIFY2(b->width() >= b->minimumSizeHint().width() && b->height() >= b->minimumSizeHint().height(),
                     qPrintable(b->text()));
            QVERIFY(bar->rect().contains(b->geometry()));
            if (!tops.contains(b->y()))
                tops << b->y();
        }
        QCOMPARE(tops.size(), rows);
        // What follows the stretch keeps to the right.
        QCOMPARE(buttons.last()->geometry().right(), bar->contentsRect().right());
        QVERIFY(bar->minimumSizeHint().height() >= buttons.last()->geometry().bottom());
        QVERIFY(below->y() > buttons.last()->geometry().bottom());
    }

    // A side panel lower than its rows scrolls them; its width is the
    // panel's with the bar beside it; it goes with the panel.
    void panelScrollsRatherThanSqueeze()
    {
        QWidget page;
        auto *row = new QHBoxLayout(&page);
        auto *panel = new QWidget;
        auto *lines = new QVBoxLayout(panel);
        QList<QLabel *> labels;
        for (int i = 0; i < 30; ++i) {
            labels << new QLabel(QStringLiteral("现金与银行 %1").arg(i), panel);
            lines->addWidget(labels.last());
        }
        TVtPanelScroller *scroller = VtNewPanelScroller(&page, panel, QStringLiteral("pnlcommleftscroll"));
        row->addWidget(scroller);
        row->addWidget(new QWidget(&page), 1);
        page.resize(600, 200);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QCoreApplication::processEvents();
        QVERIFY(scroller->verticalScrollBar()->isVisible());
        for (QLabel *label : std::as_const(labels))
            QVERIFY(label->height() >= label->minimumSizeHint().height());
        QVERIFY(scroller->viewport()->width() >= panel->minimumSizeHint().width());
        // A page at its least size is never lower than nothing.
        QCOMPARE(scroller->minimumSizeHint().height(), 0);
        panel->hide();
        QVERIFY(scroller->isHidden());
        panel->show();
        QVERIFY(!scroller->isHidden());
    }
};

VT_TEST_CLASS(TestPageRows)
#include "tst_pagerows.moc"
