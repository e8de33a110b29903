// The form host panel: placement, the switching sequence with its events and
// index upkeep, single-form mode, and creation by registered class name.
#include "VtAcctDisplay.h"
#include "VtClassRegistry.h"
#include "VtError.h"
#include "VtTest.h"
#include "VtTestKit.h"

#include <QApplication>
#include <QHideEvent>
#include <QPointer>

namespace {

// One log shared by the probe forms and the panel's event handlers, which gives the true order
// across both. It lives for the whole run, so a test has to clear it before use.
QStringList &Log()
{
    static QStringList log;
    return log;
}

// A hosted form that writes its hide events into the log.
class TProbeForm : public QWidget
{
    Q_OBJECT
public:
    // Created counts constructions and is not lowered on destruction, so it tells a reused form
    // from one that was freed and made again.
    explicit TProbeForm(QWidget *parent = nullptr) : QWidget(parent) { ++Created; }
    // The object name can still be read here, because the QObject part is destroyed only after
    // this body has run.
    ~TProbeForm() override { Log() << objectName() + QStringLiteral(":free"); }
    static inline int Created = 0;

protected:
    // Spontaneous events come from the window system, for example when a window is minimised. They
    // are left out so that the log holds only hides caused by the program.
    void hideEvent(QHideEvent *event) override
    {
        QWidget::hideEvent(event);
        if (!event->spontaneous())
            Log() << objectName() + QStringLiteral(":hide");
    }
};

// Behaves like its base but has a class name of its own, so it can be registered as a second form.
// Its inherited constructor raises the same Created counter.
class TOtherProbeForm : public TProbeForm
{
    Q_OBJECT
public:
    using TProbeForm::TProbeForm;
};

} // namespace

// Checks where the panel puts a form for each of the nine positions, and that placing a form does
// not resize it.
class TestAcctDisplayPosition : public QObject
{
    Q_OBJECT
private slots:
    void rule_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<QSize>("form");
        QTest::addColumn<QPoint>("topLeft");
        // In the 500 by 400 panel this form leaves 300 free both ways, so a centred edge lies at
        // 150 and a right or bottom one at 300.
        const QSize small(200, 100);
        QTest::newRow("top left") << int(fdpTopLeft) << small << QPoint(0, 0);
        QTest::newRow("top centre") << int(fdpTopCenter) << small << QPoint(150, 0);
        QTest::newRow("top right") << int(fdpTopRight) << small << QPoint(300, 0);
        QTest::newRow("centre left") << int(fdpCenterLeft) << small << QPoint(0, 150);
        QTest::newRow("centre") << int(fdpCenter) << small << QPoint(150, 150);
        QTest::newRow("centre right") << int(fdpCenterRight) << small << QPoint(300, 150);
        QTest::newRow("bottom left") << int(fdpBottomLeft) << small << QPoint(0, 300);
        QTest::newRow("bottom centre") << int(fdpBottomCenter) << small << QPoint(150, 300);
        QTest::newRow("bottom right") << int(fdpBottomRight) << small << QPoint(300, 300);
        // Larger than the panel: negative offsets stay, halves truncate toward zero.
        QTest::newRow("too big, centre") << int(fdpCenter) << QSize(503, 405) << QPoint(-1, -2);
        // The free space is 500 - 503 = -3 and 400 - 405 = -5. It is used whole here, while
        // centring halves it to -1 and -2.
        QTest::newRow("too big, bottom right") << int(fdpBottomRight) << QSize(503, 405) << QPoint(-3, -5);
    }
    void rule()
    {
        QFETCH(int, position);
        QFETCH(QSize, form);
        QFETCH(QPoint, topLeft);
        TCustomAcctDisplay panel;
        panel.resize(500, 400);
        auto *probe = new TProbeForm;
        probe->resize(form);
        // The position and both sizes are set before the form is added, so the placement made by
        // AddForm is what gets checked.
        panel.SetPosition(TVTFormDisplayPosition(position));
        panel.AddForm(probe, true);
        QCOMPARE(probe->geometry().topLeft(), topLeft);
        QCOMPARE(probe->size(), form);
    }
};
VT_TEST_CLASS(TestAcctDisplayPosition)

class TestAcctDisplayHost : public QObject
{
    Q_OBJECT
private slots:
    // Each step: "add X" / "addshow X" (AddForm without / with display),
    // "index N", "remove X" / "removefree X", "delete N", "next" / "prev",
    // "move X N", "veto" (the next switches are refused).
    void sequence_data()
    {
        // Each row gives the steps, the log from "mark" onwards, and the index and form count at
        // the end.
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("log");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("count");

        QTest::newRow("showing the shown index fires nothing")
            << QStringList{"addshow A", "mark", "index 0"} << QStringList{"mark"} << 0 << 1;
        QTest::newRow("add without display keeps the shown form")
            << QStringList{"addshow A", "mark", "add B"} << QStringList{"mark"} << 0 << 2;
        // Shows the order of a switch: the changing event comes first and can still refuse, then
        // the old form is hidden, and the change event closes it.
        QTest::newRow("two adds with display hide the first")
            << QStringList{"addshow A", "mark", "addshow B"}
            << QStringList{"mark", "changing:B", "A:hide", "change"} << 1 << 2;
        // No neighbour takes the place of the removed form: the index becomes -1 although A is
        // still hosted, and neither changing nor change fires.
        QTest::newRow("removing the shown form with free")
            << QStringList{"addshow A", "addshow B", "mark", "removefree B"}
            << QStringList{"mark", "B:hide", "B:free"} << -1 << 1;
        QTest::newRow("next at the end changes nothing")
            << QStringList{"add A", "addshow B", "mark", "next"} << QStringList{"mark"} << 1 << 2;
        QTest::newRow("previous at the start changes nothing")
            << QStringList{"addshow A", "add B", "mark", "prev"} << QStringList{"mark"} << 0 << 2;
        QTest::newRow("next moves on")
            << QStringList{"addshow A", "add B", "mark", "next"}
            << QStringList{"mark", "changing:B", "A:hide", "change"} << 1 << 2;
        // The question is asked and logged, but A is not hidden and no change event follows.
        QTest::newRow("a veto keeps the index")
            << QStringList{"addshow A", "add B", "veto", "mark", "index 1"} << QStringList{"mark", "changing:B"} << 0
            << 2;
        // With index -1 the handler gets a null form, logged as a dash.
        QTest::newRow("showing nothing hides without a change event")
            << QStringList{"addshow A", "mark", "index -1"} << QStringList{"mark", "changing:-", "A:hide"} << -1 << 1;
        // The index stays 0 but the form behind it does not: A goes to 1, B slides to 0 and is
        // shown. Here the hide comes before the changing event, unlike in an ordinary switch.
        QTest::newRow("moving keeps the shown index")
            << QStringList{"addshow A", "add B", "mark", "move A 1"}
            << QStringList{"mark", "A:hide", "changing:B", "change"} << 0 << 2;
        QTest::newRow("deleting outside the list does nothing")
            << QStringList{"addshow A", "mark", "delete 5", "delete -1"} << QStringList{"mark"} << 0 << 1;
        // Z is created by the step itself and never added, so the panel is handed a valid form
        // that it does not host.
        QTest::newRow("removing a form that is not hosted does nothing")
            << QStringList{"addshow A", "mark", "remove Z"} << QStringList{"mark"} << 0 << 1;
    }
    // Reads the steps one by one, splitting each at its spaces into a command and its arguments,
    // and runs them against one panel.
    void sequence()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, log);
        QFETCH(int, index);
        QFETCH(int, count);
        TCustomAcctDisplay panel;
        panel.resize(300, 200);
        // The panel is shown so that its forms become really visible and hiding one is a real
        // change.
        panel.show();
        // The guarded pointers turn null when the panel frees a form, so the clean-up loop does
        // not delete it a second time.
        QHash<QString, QPointer<TProbeForm>> forms;
        // Makes a probe at the first mention of a name and hands out the same one later, so "add
        // A" and "move A 1" mean the same form.
        auto form = [&](const QString &name) {
            if (!forms.contains(name)) {
                auto *probe = new TProbeForm;
                probe->setObjectName(name);
                forms.insert(name, probe);
            }
            return forms.value(name).data();
        };
        bool veto = false;
        // veto is captured by reference, so the "veto" step affects the switches after it and not
        // those before.
        panel.OnChanging = [&](QObject *, QWidget *newForm, bool &cancel) {
            Log() << QStringLiteral("changing:") + (newForm ? newForm->objectName() : QStringLiteral("-"));
            cancel = veto;
        };
        panel.OnChange = [&](QObject *) { Log() << QStringLiteral("change"); };
        Log().clear();
        for (const QString &step : steps) {
            const QStringList p = step.split(QLatin1Char(' '));
            if (p[0] == QLatin1String("mark")) {
                // Throws away what the preparing steps logged, leaving a single entry at which the
                // expected log starts.
                Log().clear();
                Log() << QStringLiteral("mark");
            } else if (p[0] == QLatin1String("add")) {
                panel.AddForm(form(p[1]), false);
            } else if (p[0] == QLatin1String("addshow")) {
                panel.AddForm(form(p[1]), true);
            } else if (p[0] == QLatin1String("index")) {
                panel.SetActiveFormIndex(p[1].toInt());
            } else if (p[0] == QLatin1String("remove")) {
                panel.RemoveForm(form(p[1]), false);
            } else if (p[0] == QLatin1String("removefree")) {
                panel.RemoveForm(form(p[1]), true);
                // No event loop runs between the steps, so pending deferred deletions are carried
                // out here; a form freed through deleteLater() is then logged before the
                // comparison.
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            } else if (p[0] == QLatin1String("delete")) {
                panel.DeleteForm(p[1].toInt(), false);
            } else if (p[0] == QLatin1String("next")) {
                panel.SelectNextForm(true);
            } else if (p[0] == QLatin1String("prev")) {
                panel.SelectNextForm(false);
            } else if (p[0] == QLatin1String("move")) {
                panel.MoveForm(form(p[1]), p[2].toInt());
            } else if (p[0] == QLatin1String("veto")) {
                veto = true;
            }
        }
        QCOMPARE(Log(), log);
        QCOMPARE(panel.ActiveFormIndex(), index);
        QCOMPARE(panel.FormCount(), count);
        Log().clear();
        for (const auto &f : forms)
            delete f.data();
        // Deleting the probes writes entries of its own, which are dropped here so that the next
        // test does not find them.
        Log().clear();
    }

    // A null form must raise the error with this exact text and leave the panel without a form.
    // The QFAIL is reached only if Execute returns normally.
    void executeNullRaises()
    {
        TCustomAcctDisplay panel;
        try {
            panel.Execute(nullptr);
            QFAIL("no error");
        } catch (const EVtError &e) {
            QCOMPARE(e.Message(), QStringLiteral("TCustomAcctDisplay: Form not instanced!"));
        }
        QVERIFY(!panel.Form());
    }

    void singleFormByName()
    {
        TCustomAcctDisplay panel;
        QWidget top;
        top.setObjectName(QStringLiteral("TopForm"));
        // The guarded pointer lets the test see further down that the panel really freed the form,
        // not merely let go of it.
        QPointer<TProbeForm> single = new TProbeForm;
        single->setObjectName(QStringLiteral("Single"));
        QVERIFY(panel.Execute(single));
        QVERIFY(!panel.Execute(single)); // already the single form
        QCOMPARE(panel.FormName(), QStringLiteral("Single"));
        // No open form bears the name: nothing changes.
        panel.SetFormName(QStringLiteral("NoSuchForm"));
        QCOMPARE(panel.Form(), single.data());
        // Three spaces unload (free) the single form.
        panel.SetFormName(QStringLiteral("   "));
        QVERIFY(!panel.Form());
        // No events are processed between the call and this check, so the form has to be gone by
        // the time SetFormName returns.
        QVERIFY(single.isNull());
        QVERIFY(panel.FormName().isEmpty());
    }
};
VT_TEST_CLASS(TestAcctDisplayHost)

class TestAcctDisplayClasses : public QObject
{
    Q_OBJECT
private slots:
    // ShowFormEx finds its forms through these registered names. TMissingForm, used further down,
    // is left unregistered on purpose.
    void initTestCase()
    {
        VtFormClasses().RegisterClass<TProbeForm>(QStringLiteral("TProbeForm"));
        VtFormClasses().RegisterClass<TOtherProbeForm>(QStringLiteral("TOtherProbeForm"));
    }
    void showFormExMakesOneFormPerClass()
    {
        TVtAcctDisplay panel;
        // Each row ties a tag to a class name; ShowFormEx is then given the tag alone.
        panel.ALLFormList().AddForm(10, QStringLiteral("TProbeForm"), QStringLiteral("NONE"), QString(), QString());
        panel.ALLFormList().AddForm(11, QStringLiteral("TOtherProbeForm"), QStringLiteral("NONE"), QString(), QString());
        // The counter is static and also rises in the other tests, so it is reset before counting.
        TProbeForm::Created = 0;
        QVERIFY(panel.ShowFormEx(10));
        QVERIFY(panel.ShowFormEx(10));
        QCOMPARE(TProbeForm::Created, 1);
        QCOMPARE(panel.FormCount(), 1);
        QCOMPARE(panel.UseFormList().Count(), 1);
        QVERIFY(panel.ShowFormEx(11));
        QVERIFY(panel.ShowFormEx(10));
        QCOMPARE(panel.FormCount(), 2);
        QCOMPARE(panel.UseFormList().Count(), 2);
        // Tag 10 was shown first and keeps index 0; asking for it again after tag 11 returns to
        // that form and adds none.
        QCOMPARE(panel.ActiveFormIndex(), 0);
        QCOMPARE(panel.Forms(0)->parentWidget(), &panel);
    }
    void unknownClassLeavesThePanelAlone_data()
    {
        // Two ways to fail: tag 12 has a row whose class is not registered, and tag 99 has no row
        // at all.
        QTest::addColumn<int>("tag");
        QTest::newRow("class not registered") << 12;
        QTest::newRow("tag without a row") << 99;
    }
    void unknownClassLeavesThePanelAlone()
    {
        QFETCH(int, tag);
        TVtAcctDisplay panel;
        panel.ALLFormList().AddForm(10, QStringLiteral("TProbeForm"), QStringLiteral("NONE"), QString(), QString());
        panel.ALLFormList().AddForm(12, QStringLiteral("TMissingForm"), QStringLiteral("NONE"), QString(), QString());
        // Puts a form on display first, so there is something that the failed call could disturb.
        panel.ShowFormEx(10);
        // Installed after the successful call, so the one message expected can only come from the
        // failing one.
        vttest::TRecordingMessages messages;
        QVERIFY(!panel.ShowFormEx(tag));
        QCOMPARE(messages.messages, QStringList{QStringLiteral("此功能尚未完成")});
        QCOMPARE(panel.FormCount(), 1);
        QCOMPARE(panel.ActiveFormIndex(), 0);
        QCOMPARE(panel.UseFormList().Count(), 1);
    }
};
VT_TEST_CLASS(TestAcctDisplayClasses)

#include "tst_acctdisplay.moc"
