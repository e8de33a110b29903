// Every page whole in a small window: the program's own registrations on the
// fixture book, its window made as small as a netbook's (a maximised window
// on a 1024 x 600 screen is 1024 x 581) or a window made smaller by hand, and
// each page of the toolbar, a register of every account kind and every
// report placed by the page host as it places them. A page that runs out of
// room scrolls where it has room to scroll (its side panel, a row of
// controls, its grid); it never squeezes a label, a button or a radio below
// the size its text needs, nor an investment register's records below a few
// rows.
#include "VtTest.h"
#include "HelpUnit.h"
#include "VtUiServices.h"

#include "ShellTestKit.h"

#include "CommPageUnit.h"
#include "VtAccount.h"
#include "VtFixtureBook.h"
#include "VtFormDisplay.h"
#include "VtGrid.h"
#include "VtMainFrm.h"
#include "VtRelation.h"
#include "VtSettings.h"
#include "VtShownWhole.h"
#include "VtStartUp.h"
#include "VtTheme.h"

#include <QAbstractButton>
#include <QScopeGuard>
#include <QAbstractScrollArea>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QScrollBar>

using namespace vtshelltest;

namespace {

// Every message a page shows while it opens, answered "no".
class TSilentMessages : public TVtMessageService
{
public:
    TSilentMessages() { m_previous = SetVtMessageService(this); }
    ~TSilentMessages() override { SetVtMessageService(m_previous); }
    int ShowMessageDlgPosHelp(const QString &, TMsgDlgType, TMsgDlgButtons, int, int, int, const QString &) override
    {
        return mrNo;
    }

private:
    TVtMessageService *m_previous = nullptr;
};

// Whether the widget lies inside a scroll area of the page (its room is the
// area's content, which scrolls into view).
bool InScrollArea(const QWidget *AWidget, const QWidget *APage)
{
    for (const QWidget *w = AWidget->parentWidget(); w && w != APage; w = w->parentWidget())
        if (qobject_cast<const QAbstractScrollArea *>(w))
            return true;
    return false;
}

// The part of the widget its parents leave to be seen, up to the page.
QSize ShownSize(const QWidget *AWidget, const QWidget *APage)
{
    QRect shown(AWidget->mapTo(APage, QPoint()), AWidget->size());
    for (const QWidget *w = AWidget->parentWidget(); w; w = w->parentWidget()) {
        shown &= QRect(w->mapTo(APage, QPoint()), w->size());
        if (w == APage)
            break;
    }
    return shown.size();
}

QString Describe(const QWidget *AWidget)
{
    QString text;
    if (const auto *label = qobject_cast<const QLabel *>(AWidget))
        text = label->text();
    else if (const auto *button = qobject_cast<const QAbstractButton *>(AWidget))
        text = button->text();
    return QStringLiteral("%1 %2 \"%3\"")
        .arg(QString::fromLatin1(AWidget->metaObject()->className()), AWidget->objectName(), text.left(40));
}

// The rows an investment register's records keep room for: squeezed below
// them, the grid would scroll in its own bar a row or two at a time while
// the page could scroll instead.
constexpr int kLeastGridRows = 4;

// What of the page is cut: each label, button or radio outside a scroll
// area given less than its text needs, or hidden in part by a parent; a
// view that runs past its room with no scroll bar to get there.
QStringList CutWidgets(const QWidget *APage)
{
    QStringList cut;
    const auto shortOf = [&](const QWidget *w, QSize need) {
        const QSize shown = ShownSize(w, APage);
        if (shown.width() < need.width() || shown.height() < need.height())
            cut << QStringLiteral("%1: %2x%3 shown, %4x%5 needed")
                       .arg(Describe(w))
                       .arg(shown.width())
                       .arg(shown.height())
                       .arg(need.width())
                       .arg(need.height());
    };
    for (const QLabel *label : APage->findChildren<QLabel *>()) {
        if (!label->isVisible() || InScrollArea(label, APage) || (label->text().isEmpty() && !label->pixmap()))
            continue;
        if (label->text().isEmpty()) {
            shortOf(label, label->minimumSizeHint());
            continue;
        }
        if (const QString what = vttest::LabelCut(label); !what.isEmpty()) {
            cut << what;
            continue;
        }
        // The room its text needs, whole in sight.
        QSize need = vttest::LabelTextNeed(label)
                     + QSize(label->width() - vttest::LabelRoom(label), label->height() - vttest::LabelRoomHeight(label));
        if (label->wordWrap())
            need.setWidth(label->width());
        shortOf(label, need.boundedTo(label->size()));
    }
    for (const QAbstractButton *button : APage->findChildren<QAbstractButton *>()) {
        // An edit's own button is sized by its edit.
        if (!button->isVisible() || InScrollArea(button, APage) || qobject_cast<const QLineEdit *>(button->parentWidget()))
            continue;
        const QSize need = button->minimumSizeHint();
        if (button->width() < need.width() || button->height() < need.height())
            cut << QStringLiteral("%1: %2x%3 given, %4x%5 needed")
                       .arg(Describe(button))
                       .arg(button->width())
                       .arg(button->height())
                       .arg(need.width())
                       .arg(need.height());
        else
            shortOf(button, need);
    }
    // An investment register shows several rows of its records in the
    // 持仓一览 tab.
    const bool holdings = APage->findChild<const QWidget *>(QStringLiteral("tsthold")) != nullptr;
    if (const auto *grid = APage->findChild<const VtGrid *>(QStringLiteral("GridMaster"));
        holdings && grid && grid->isVisible()) {
        const int need = grid->DefaultRowHeight() * kLeastGridRows;
        if (grid->viewport()->height() < need)
            cut << QStringLiteral("%1: room for %2 px of rows, %3 needed")
                       .arg(Describe(grid))
                       .arg(grid->viewport()->height())
                       .arg(need);
    }
    // A view whose content runs past it scrolls to it (a view inside
    // another, the frozen columns of a grid, scrolls with it).
    for (const QAbstractScrollArea *area : APage->findChildren<QAbstractScrollArea *>()) {
        if (!area->isVisible() || InScrollArea(area, APage))
            continue;
        if ((area->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff && area->horizontalScrollBar()->maximum() > 0)
            || (area->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff && area->verticalScrollBar()->maximum() > 0))
            cut << Describe(area) + QStringLiteral(": runs past its room and cannot scroll there");
    }
    return cut;
}

} // namespace

class TestPageFit : public QObject
{
    Q_OBJECT
    THomeRedirect m_home;
    QString m_skip;
    std::unique_ptr<TVtMainForm> m_window;

    // The pages of the toolbar, a register of every account kind of the
    // fixture, the reports: page tag, business tag, class name.
    struct TPage
    {
        int Tag;
        int Business;
        QString Class;
    };
    QList<TPage> Pages() const
    {
        TVtFormList table;
        VtFillPageTable(table);
        QList<TPage> pages;
        const auto add = [&](int ATag, int ABusiness) {
            QString className, dll, title, comment;
            if (table.FindForm(ATag, className, dll, title, comment) >= 0 && VtFormClasses().IsRegistered(className))
                pages.append({ATag, ABusiness, className});
        };
        for (const TPageTag tag : {ptHomePage, ptWasteBookPage, ptAcctGridListPage, ptSpendBookPage, ptInveBookPage,
                                   ptPlanCenterPage, ptReportCenterPage, ptInexCategoryPage, ptOnlineCenterPage})
            add(tag, 0);
        for (const auto &[tag, account] : AccountPages())
            add(tag, account);
        for (int row = 0; row < table.Count(); ++row)
            if (table.FormList(row, 1).startsWith(QLatin1String("TReport")) && table.FormList(row, 0).toInt() != ptReportCenterPage)
                add(table.FormList(row, 0).toInt(), 0);
        return pages;
    }

private slots:
    void initTestCase()
    {
        m_skip = m_home.Redirect();
        if (!m_skip.isEmpty())
            return;
        // The program's look: its font and metrics decide what fits.
        VtApplyTheme();
        VtRegisterProgramClasses();
        const QString book = m_home.Path() + QStringLiteral("/work/家庭账本.vtb");
        QDir().mkpath(m_home.Path() + QStringLiteral("/work"));
        vttest::MakeFixtureBook(book);
        // The fixture's today, as its figures assume.
        TDateTime::PinNow(TDateTime::Encode(2015, 1, 15, 9, 30));
        SetVtProgramObject(new TVtProgram());
        VtSetSettingValue(QStringLiteral("LastedFile"), book);
        TRunnerScope cancel([](QDialog &) { return int(mrCancel); });
        m_window = std::make_unique<TVtMainForm>(QStringList{});
        m_window->show();
        // Its first activation shows the home page and maximises it, as the
        // program does; each row then gives it its own size.
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        QTRY_VERIFY(m_window->isMaximized());
        m_window->showNormal();
    }
    void cleanupTestCase()
    {
        if (m_window)
            m_window->EndSession(false);
        m_window.reset();
        if (TVtProgram *program = VtProgramObject()) {
            SetVtProgramObject(nullptr);
            delete program;
        }
        m_home.Restore();
    }
    void init()
    {
        if (!m_skip.isEmpty())
            QSKIP(qPrintable(m_skip));
    }

    // Each page in the window at the size: the page keeps within the host
    // (what it cannot show scrolls inside it), and nothing of it is cut.
    void pageWhole_data()
    {
        QTest::addColumn<int>("tag");
        QTest::addColumn<int>("business");
        QTest::addColumn<QSize>("size");
        if (!m_skip.isEmpty() || !m_window)
            return;
        for (const TPage &page : Pages())
            for (const QSize size : {QSize(1024, 581), QSize(800, 600)})
                QTest::addRow("%s %dx%d", qPrintable(page.Class), size.width(), size.height())
                    << page.Tag << page.Business << size;
    }
    void pageWhole()
    {
        QFETCH(int, tag);
        QFETCH(int, business);
        QFETCH(QSize, size);
        TSilentMessages messages;
        TRunnerScope cancel([](QDialog &) { return int(mrCancel); });
        m_window->resize(size);
        QTRY_COMPARE(m_window->size(), size);
        m_window->layout()->activate();
        TVtPageDisplay *host = m_window->frmdsp;
        QVERIFY(host->AddFormEx(tag, business, QString(), QString()));
        QWidget *page = host->ActiveForm();
        QVERIFY(page);
        // Laid out as shown: the layouts a fill asked for, the grids' fits.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        QStringList cut = CutWidgets(page);
        // The page fits the host: the host's own scroll bars (the safety net
        // of a page larger than its room) stay hidden.
        const QSize least = page->minimumSizeHint().expandedTo(page->minimumSize());
        if (page->geometry() != host->rect())
            cut.prepend(QStringLiteral("the page asks %1x%2 of %3x%4")
                            .arg(least.width())
                            .arg(least.height())
                            .arg(host->width())
                            .arg(host->height()));
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("\n"))));
    }

    // F1 in the window on every page of the page table (each register kind
    // on an account of its own) opens the help at the section written for
    // that page; a page shown again by 后退 asks about itself again.
    void everyPageOpensItsHelp()
    {
        TSilentMessages messages;
        TRunnerScope cancel([](QDialog &) { return int(mrCancel); });
        QList<QUrl> opened;
        const TVtUrlOpener previous = SetVtUrlOpener([&opened](const QUrl &url) {
            opened << url;
            return true;
        });
        const auto restore = qScopeGuard([&previous] { SetVtUrlOpener(previous); });
        QAction *f1 = m_window->findChild<QAction *>(QStringLiteral("acthelptopic"));
        QVERIFY(f1);
        QCOMPARE(f1->shortcut(), QKeySequence(Qt::Key_F1));
        TVtFormList table;
        VtFillPageTable(table);
        QList<QPair<int, int>> pages = AccountPages();
        QSet<int> registers;
        for (const auto &[tag, account] : std::as_const(pages))
            registers.insert(tag);
        for (int row = 0; row < table.Count(); ++row) {
            const int tag = table.FormList(row, 0).toInt();
            if (!registers.contains(tag) && VtFormClasses().IsRegistered(table.FormList(row, 1)))
                pages.append({tag, 0});
        }
        TVtPageDisplay *host = m_window->frmdsp;
        QStringList missing;
        for (const auto &[tag, business] : std::as_const(pages)) {
            if (!host->AddFormEx(tag, business, QString(), QString()))
                continue;
            auto *page = qobject_cast<TCommPage *>(host->ActiveForm());
            const QString topic = VtPageTopicID(page);
            opened.clear();
            f1->trigger();
            const QString where = page ? QString::fromLatin1(page->metaObject()->className()) : QString::number(tag);
            if (opened.size() != 1 || !opened.first().hasFragment()
                || !VtHelpPageIds(opened.first().toLocalFile()).contains(opened.first().fragment())
                || opened.first().fragment().compare(topic, Qt::CaseInsensitive) != 0)
                missing << QStringLiteral("%1 (%2)").arg(where, topic);
        }
        // The first page shown again: F1 asks about it, not the page added last.
        const auto &[firstTag, firstBusiness] = pages.first();
        QVERIFY(host->AddFormEx(firstTag, firstBusiness, QString(), QString()));
        const QString firstTopic = VtPageTopicID(qobject_cast<TCommPage *>(host->ActiveForm()));
        opened.clear();
        f1->trigger();
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened.first().fragment().toLower(), firstTopic.toLower());
        QVERIFY(firstTopic != VtPageTopicID(nullptr));
        QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("no help section for: ") + missing.join(QStringLiteral(", "))));
    }
};

VT_TEST_CLASS(TestPageFit)
#include "tst_pagefit.moc"
