/*
 * Tests a page widget and the look of the application. TestCommPage builds a fresh page per test
 * or data row, drives it through clicks, keys, direct calls and handlers invoked by name, then
 * reads back its public child widgets and a static log of activation steps. Deferral questions go
 * through a process-wide global object, which TAlertScope swaps for one with a probe alert list
 * and takes away again at the end of the scope. The log and the probe's lists are static, so they
 * outlive a page and have to be reset between uses. TestTheme applies the theme to the running
 * QApplication and reads the result from Qt.
 */
#include "VtTest.h"
#include "VtUiTestKit.h"

#include "VtGlobal.h"
#include "VtHintballoon.h"
#include "VtPlanningBase.h"
#include "VtTheme.h"

#include <QVBoxLayout>
#include <QPushButton>
#include <QLocale>
#include <QProxyStyle>

#include <QApplication>
#include <QBarSeries>
#include <QFontDatabase>
#include <QStyle>
#include <QChart>
#include <QLabel>
#include <QLegend>
#include <QToolButton>

using namespace vtuitest;

namespace {

// An alert model that answers deferral questions from a fixed set of pool
// rows and remembers what was deferred.
class TProbeAlerts : public TAlertMasterBase
{
public:
    bool HandleAlertMessage(const TAlertMsg &) override { return false; }
    int AlertPayCard() override { return 0; }
    int AlertBirthDay() override { return 0; }
    int AlertFollowUp() override { return 0; }
    bool AlertCanBeDefer(int poolId) override { return Deferrable.contains(poolId); }
    bool DeferAlert(int poolId) override
    {
        Deferred << poolId;
        return true;
    }
    void DeleteAlertItem(int) override {}

    // Both lists are static because the factory lambda makes the probe inside the global object,
    // where a test holds no pointer to it. TAlertScope clears Deferred but not Deferrable, so a
    // test that depends on deferral assigns Deferrable itself after opening the scope.
    static inline QList<int> Deferrable;
    static inline QList<int> Deferred;
};

// A global object whose alert list is the probe, for the life of the scope.
class TAlertScope
{
public:
    // The factory is registered before the global object is made, so the object finds the probe
    // whether it builds its lists at once or on demand. Publishing the pointer comes last, when
    // the object is complete.
    TAlertScope()
    {
        TProbeAlerts::Deferred.clear();
        TGlobalObject::RegisterListFactory(TGlobalList::AlertList,
                                           [](TGlobalObject &) { return std::make_unique<TProbeAlerts>(); });
        m_global = std::make_unique<TGlobalObject>();
        SetVtGlobalObject(m_global.get());
    }
    // Undoes the constructor in reverse: the global pointer is cleared before the object dies, so
    // nobody can reach a destroyed object through it. The core factory then goes back in, or later
    // global objects in this process would still get the probe.
    ~TAlertScope()
    {
        SetVtGlobalObject(nullptr);
        m_global.reset();
        TGlobalObject::RegisterListFactory(TGlobalList::AlertList, VtCoreListFactory(TGlobalList::AlertList));
    }

private:
    std::unique_ptr<TGlobalObject> m_global;
};

} // namespace

class TestCommPage : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this before each test function and each data row, so entries logged by an
    // earlier page can't show up in the next comparison.
    void init() { TProbePage::Log().clear(); }

    // A page has no default button: Return and Enter press the focused
    // button (a page bar's 买入, a link), as Space does; a disabled one
    // stays unpressed, and a key with a modifier is left to others.
    void returnPressesTheFocusedButton_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("link");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<int>("clicks");
        QTest::newRow("return on a push button") << int(Qt::Key_Return) << 0 << false << true << 1;
        QTest::newRow("keypad enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << false << true << 1;
        QTest::newRow("return on a link") << int(Qt::Key_Return) << 0 << true << true << 1;
        QTest::newRow("space, as ever") << int(Qt::Key_Space) << 0 << false << true << 1;
        QTest::newRow("disabled") << int(Qt::Key_Return) << 0 << false << false << 0;
        QTest::newRow("ctrl+return") << int(Qt::Key_Return) << int(Qt::ControlModifier) << false << true << 0;
    }
    void returnPressesTheFocusedButton()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, link);
        QFETCH(bool, enabled);
        QFETCH(int, clicks);
        TCommPage page;
        auto *layout = new QVBoxLayout(page.pnlbackgroud);
        // The cast gives both branches of the conditional one common type. Everything below works
        // on QAbstractButton, so a tool button and a push button go through the same checks.
        QAbstractButton *button = link ? static_cast<QAbstractButton *>(new QToolButton(page.pnlbackgroud))
                                       : new QPushButton(QStringLiteral("买入"), page.pnlbackgroud);
        button->setText(QStringLiteral("买入"));
        layout->addWidget(button);
        auto *other = new QPushButton(QStringLiteral("卖出"), page.pnlbackgroud);
        layout->addWidget(other);
        int pressed = 0, otherPressed = 0;
        connect(button, &QAbstractButton::clicked, [&] { ++pressed; });
        connect(other, &QAbstractButton::clicked, [&] { ++otherPressed; });
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        page.activateWindow();
        // A QToolButton accepts only Tab focus by default; one policy for both kinds keeps the
        // rows comparable. Focus is set while the button is still enabled, because a disabled
        // widget can't take it, and only then does the "disabled" row switch it off.
        button->setFocusPolicy(Qt::StrongFocus);
        button->setFocus();
        button->setEnabled(enabled);
        // A disabled button doesn't handle keys, so that row sends the key to the page itself. The
        // focus has moved on to the second button by then, which is why otherPressed is compared
        // only for the enabled rows.
        QTest::keyClick(enabled ? static_cast<QWidget *>(button) : &page, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(pressed, clicks);
        // (a disabled button gives its focus to the next one)
        if (enabled)
            QCOMPARE(otherPressed, 0);
    }
    // Runs after each test function and data row. It closes balloons through a static call, so it
    // needs no page, which the test has already destroyed by this time.
    void cleanup() { TVtHintBalloonControl::CloseHintBalloons(); }

    void activationRunsTheStepsInOrder()
    {
        TProbePage page;
        // Construction logs an entry of its own ("create", see constructionLoadsNothing), which
        // would otherwise stand in front of the seven steps.
        TProbePage::Log().clear();
        page.ActivatePage();
        const QStringList steps = {"InitializeVar", "InitializeVcl",    "BeforeLoadData",  "LoadData",
                                   "AfterLoadData", "SetControlsState", "SetControlsEvent"};
        QCOMPARE(TProbePage::Log(), steps);
        page.ActivatePage();
        // A second activation repeats the whole sequence, both Initialize steps included, so the
        // log holds 14 entries. Code in those steps has to cope with running more than once on the
        // same page.
        QCOMPARE(TProbePage::Log(), steps + steps);
    }

    void constructionLoadsNothing()
    {
        TProbePage page;
        // Only "create" may be logged: reading data waits for ActivatePage, so a page can be built
        // cheaply. The getters below fix the defaults, among them -1 and not 0 for the version.
        QCOMPARE(TProbePage::Log(), QStringList({"create"}));
        QCOMPARE(page.BusinessTag(), 0);
        QCOMPARE(page.BusinessVersion(), -1);
        QCOMPARE(page.HelpTag(), 0);
        QVERIFY(page.ParamTag().isEmpty());
        QVERIFY(page.LongParam().isEmpty());
        QVERIFY(!page.CanPrinted());
        QCOMPARE(page.PageAdmin(), nullptr);
    }

    void componentsCarryTheirNames()
    {
        TProbePage page;
        // findChild compares object names exactly, so the spelling counts, "pnlbackgroud"
        // included. The names are also used outside the class: the style sheet checked in
        // TestTheme selects the bar as #PnlTopHint, and a renamed widget would lose that rule.
        for (const char *name : {"pnlbackgroud", "PnlTopHint", "ImgTopWarnFlag", "LblTopWarnMain", "btnnoalert",
                                 "btnTopWarnPrior", "btnTopWarnNext", "lbltopwarnsum", "btntophintclose"})
            QVERIFY2(page.findChild<QWidget *>(QString::fromLatin1(name)), name);
        QVERIFY(page.findChild<TVtHintBalloonControl *>(QStringLiteral("HintBalloon")));
        QCOMPARE(page.findChild<QToolButton *>(QStringLiteral("btnnoalert"))->text(), QStringLiteral("本月不提醒"));
        QCOMPARE(page.PnlTopHint->height(), 35);
        // isHidden() reports the widget's own hidden flag, so it gives a meaningful answer
        // although the page is never shown. isVisible() would be false here in any case.
        QVERIFY(page.PnlTopHint->isHidden());
        QVERIFY(page.btnnoalert->isHidden());
    }

    // Steps: "add:<pool>:<text>", "next", "prior", "defer", "close".
    void warningBar_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<QString>("counter");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("priorEnabled");
        QTest::addColumn<bool>("nextEnabled");
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<int>>("deferred");

        const QStringList three = {"add:1:甲", "add:2:乙", "add:3:丙"};
        QTest::newRow("one warning") << QStringList{"add:1:甲"} << true << "1/1" << "甲" << false << false << 1 << QList<int>{};
        // With several warnings the first one added is shown, not the latest. Next is enabled as
        // soon as there is more than one, while prior needs an earlier warning to go back to.
        QTest::newRow("three warnings") << three << true << "1/3" << "甲" << false << true << 3 << QList<int>{};
        QTest::newRow("next") << three + QStringList{"next"} << true << "2/3" << "乙" << true << true << 3 << QList<int>{};
        // Next stays enabled on the last of several warnings, because one more click closes the
        // bar. With a single warning it is disabled.
        QTest::newRow("next, next") << three + QStringList{"next", "next"} << true << "3/3" << "丙" << true << true << 3
                                    << QList<int>{};
        QTest::newRow("next past the last closes")
            << three + QStringList{"next", "next", "next"} << false << "" << "" << false << false << 0 << QList<int>{};
        QTest::newRow("prior") << three + QStringList{"next", "next", "prior"} << true << "2/3" << "乙" << true << true << 3
                               << QList<int>{};
        QTest::newRow("prior at the first shows the first")
            << three + QStringList{"prior"} << true << "1/3" << "甲" << false << true << 3 << QList<int>{};
        // Closing empties the list as well as hiding the bar, so the count drops from 3 to 0.
        QTest::newRow("close") << three + QStringList{"close"} << false << "" << "" << false << false << 0 << QList<int>{};
        // Closing must also reset the position: the next warning added has to appear as "1/1". The
        // row below checks the same after the bar was closed by stepping past the end.
        QTest::newRow("close, then one new") << three + QStringList{"close", "add:4:丁"} << true << "1/1" << "丁" << false
                                             << false << 1 << QList<int>{};
        QTest::newRow("closed by next, then one new")
            << QStringList{"add:1:甲", "add:2:乙", "next", "next", "add:4:丁"} << true << "1/1" << "丁" << false << false << 1 << QList<int>{};
        // The user is reading the second of two warnings when a third arrives: the text stays on 乙
        // and just the total changes, from "2/2" to "2/3".
        QTest::newRow("adding keeps the index") << QStringList{"add:1:甲", "add:2:乙", "next", "add:3:丙"} << true << "2/3"
                                                << "乙" << true << true << 3 << QList<int>{};
        // Deferring records the pool row and steps on as next does, but doesn't remove the
        // warning: the bar goes from "1/2" to "2/2" and the count stays 2. On the last warning it
        // therefore closes the bar, as the row below expects.
        QTest::newRow("defer moves on") << QStringList{"add:11:甲", "add:12:乙", "defer"} << true << "2/2" << "乙" << true
                                        << true << 2 << QList<int>{11};
        QTest::newRow("defer on the last closes") << QStringList{"add:11:甲", "add:12:乙", "next", "defer"} << false << ""
                                                  << "" << false << false << 0 << QList<int>{12};
    }
    void warningBar()
    {
        QFETCH(QStringList, steps);
        QFETCH(bool, visible);
        QFETCH(QString, counter);
        QFETCH(QString, text);
        QFETCH(bool, priorEnabled);
        QFETCH(bool, nextEnabled);
        QFETCH(int, count);
        QFETCH(QList<int>, deferred);

        // Declared before the page so that it is destroyed after it; the page never outlives the
        // global object it may ask about alerts.
        TAlertScope alerts;
        TProbeAlerts::Deferrable = {11, 12};
        TProbePage page;
        page.resize(600, 400);
        for (const QString &step : std::as_const(steps)) {
            if (step.startsWith(QLatin1String("add:"))) {
                // Splitting gives "add", the pool row and the text, so "add:11:甲" becomes
                // AddTopWarn(11, "甲"). A text that itself contains a colon would be cut at it.
                const QStringList parts = step.split(QLatin1Char(':'));
                page.AddTopWarn(parts.at(1).toInt(), parts.at(2));
            } else if (step == QLatin1String("next")) {
                page.btnTopWarnNext->click();
            } else if (step == QLatin1String("prior")) {
                // also when the button is disabled: the handler itself copes
                QMetaObject::invokeMethod(&page, "btnTopWarnPriorClick");
            } else if (step == QLatin1String("defer")) {
                QMetaObject::invokeMethod(&page, "btnnoalertClick");
            } else if (step == QLatin1String("close")) {
                page.btntophintclose->click();
            }
        }
        // The page is never shown in this test, so isVisible() would be false throughout.
        // isVisibleTo(&page) tells whether the bar would appear if the page were shown.
        QCOMPARE(page.PnlTopHint->isVisibleTo(&page), visible);
        QCOMPARE(page.WarnList().size(), count);
        QCOMPARE(TProbeAlerts::Deferred, deferred);
        // Rows that end with a closed bar leave the counter, text and button columns unused, since
        // the content of a hidden bar is not part of the contract.
        if (visible) {
            QCOMPARE(page.lbltopwarnsum->text(), counter);
            QCOMPARE(page.LblTopWarnMain->text(), text);
            QCOMPARE(page.btnTopWarnPrior->isEnabled(), priorEnabled);
            QCOMPARE(page.btnTopWarnNext->isEnabled(), nextEnabled);
        }
    }

    void deferButtonShowsOnlyForDeferrableAlerts()
    {
        TAlertScope alerts;
        TProbeAlerts::Deferrable = {21};
        TProbePage page;
        page.AddTopWarn(20, QStringLiteral("生日提醒"));
        page.AddTopWarn(21, QStringLiteral("信用卡还款"));
        // The button follows the warning on show, not the list as a whole: 21 can be deferred and
        // is already queued, but the bar still shows 20. Stepping to 21 brings the button up.
        QVERIFY(page.btnnoalert->isHidden());
        page.btnTopWarnNext->click();
        QVERIFY(!page.btnnoalert->isHidden());
        page.btnnoalert->click();
        QCOMPARE(TProbeAlerts::Deferred, QList<int>({21}));
        QVERIFY(page.PnlTopHint->isHidden());
    }

    void barWithoutABookOffersNoDeferral()
    {
        // A precondition: no TAlertScope may be alive, and earlier ones must have cleared the
        // pointer on their way out.
        QCOMPARE(VtGlobalObject(), nullptr);
        TProbePage page;
        page.AddTopWarn(5, QStringLiteral("甲"));
        page.AddTopWarn(6, QStringLiteral("乙"));
        QVERIFY(page.btnnoalert->isHidden());
        QMetaObject::invokeMethod(&page, "btnnoalertClick");
        // Without a global object there is nowhere to record a deferral, yet the handler must not
        // fail and still moves from "1/2" to "2/2".
        QCOMPARE(page.lbltopwarnsum->text(), QStringLiteral("2/2"));
    }

    void barButtonsFollowItsWidth()
    {
        TProbePage page;
        page.resize(700, 300);
        page.AddTopWarn(1, QStringLiteral("甲"));
        page.show();
        QCOMPARE(page.PnlTopHint->width(), 700);
        // The positions are fixed distances from the right edge: 700 - 70 = 630 for next, 700 - 95
        // = 605 for the counter and 700 - 130 = 570 for prior. At a width of 500 the same
        // distances give 430, 405 and 370.
        QCOMPARE(page.btnTopWarnNext->x(), 630);
        QCOMPARE(page.lbltopwarnsum->x(), 605);
        QCOMPARE(page.btnTopWarnPrior->x(), 570);
        page.resize(500, 300);
        QCOMPARE(page.btnTopWarnNext->x(), 430);
        QCOMPARE(page.lbltopwarnsum->x(), 405);
        QCOMPARE(page.btnTopWarnPrior->x(), 370);
    }

    void hintInfoShowsANoticeUnderTheControl()
    {
        TProbePage page;
        auto *edit = new QLabel(QStringLiteral("金额"), page.pnlbackgroud);
        edit->setGeometry(100, 120, 160, 24);
        page.resize(600, 400);
        page.move(50, 50);
        // Shown before the hint is asked for, so that the label has a real place on the screen.
        // The expected corner is worked out with mapToGlobal and not from the 50, 50 above, as a
        // window manager may place the window differently.
        page.show();
        page.HintInfo(edit, QStringLiteral("请输入金额"), 3000);
        TVtHintBalloon *balloon = page.HintBalloon->LastBalloon();
        QVERIFY(balloon);
        QCOMPARE(page.HintBalloon->Duration(), 3000);
        const QMap<QString, QString> settings = balloon->Settings();
        QCOMPARE(settings.value("Title"), QStringLiteral("提示"));
        QCOMPARE(settings.value("Text"), QStringLiteral("请输入金额"));
        QCOMPARE(settings.value("IconeResName"), QStringLiteral("INFO"));
        QCOMPARE(settings.value("MainPanelBestWidth"), QStringLiteral("160"));
        QVERIFY(balloon->CloseTimer());
        QCOMPARE(balloon->CloseTimer()->interval(), 3000);
        // it points at the control's lower left corner
        QCOMPARE(balloon->Geometry().Corner, edit->mapToGlobal(QPoint(0, edit->height())));
    }

    void resetChartClearsIt()
    {
        TProbePage page;
        QChart chart;
        chart.setTitle(QStringLiteral("收入比例图"));
        auto *series = new QBarSeries;
        // addSeries hands the series over to the chart, so the test neither deletes it nor touches
        // it after the reset. The default axes are derived from the series and so can be created
        // only once it has been added.
        chart.addSeries(series);
        chart.createDefaultAxes();
        page.ResetChart(&chart);
        QVERIFY(chart.series().isEmpty());
        QVERIFY(chart.axes().isEmpty());
        QVERIFY(chart.title().isEmpty());
        QVERIFY(!chart.legend()->isVisible());
        QCOMPARE(chart.backgroundBrush().color(), QColor(Qt::white));
        // A null chart is accepted and ignored; getting past this call is the whole check.
        page.ResetChart(nullptr);
    }
};

class TestTheme : public QObject
{
    Q_OBJECT
private slots:
    void applicationLook()
    {
        // The expected family depends on the fonts installed on the machine. The two names are
        // tried in order of preference, and if neither is installed the choice itself is not
        // checked.
        const QStringList families = QFontDatabase::families();
        const QString family = VtThemeFontFamily();
        if (families.contains(QStringLiteral("Noto Sans CJK SC")))
            QCOMPARE(family, QStringLiteral("Noto Sans CJK SC"));
        else if (families.contains(QStringLiteral("WenQuanYi Micro Hei")))
            QCOMPARE(family, QStringLiteral("WenQuanYi Micro Hei"));
        QVERIFY(VtThemeStyleSheet().contains(QStringLiteral("#PnlTopHint { background-color: #FFFFE1;")));

        VtApplyTheme();
        QCOMPARE(QApplication::font().family(), family);
        QVERIFY(QApplication::font().pointSize() >= 10);
        QCOMPARE(QApplication::font().pointSize(), VtThemeBodyPointSize());
        QCOMPARE(qApp->styleSheet(), VtThemeStyleSheet());
        QCOMPARE(QLocale().name(), QStringLiteral("zh_CN"));
        // no display name for Qt to append to window titles
        QVERIFY(QGuiApplication::applicationDisplayName().isEmpty());
        // the style under the style sheet: our proxy over Fusion
        qApp->setStyleSheet(QString());
        // While an application style sheet is set, Qt wraps the style in one of its own, and this
        // cast would yield null. That is why the sheet is cleared first, after all checks that
        // need it.
        auto *proxy = qobject_cast<QProxyStyle *>(QApplication::style());
        QVERIFY(proxy);
        QCOMPARE(proxy->baseStyle()->name(), QStringLiteral("fusion"));
    }
};

VT_TEST_CLASS(TestCommPage)
VT_TEST_CLASS(TestTheme)
#include "tst_commpage.moc"
