// The planning page base: its panel "通常任务" opens the plan list, the
// budget and the calendar, and the alert settings through their hook.
#include "BaseSettingPageUnit.h"
#include "VtFormDisplay.h"
#include "VtClassRegistry.h"
#include "VtNavPanel.h"
#include "VtRegisterServices.h"
#include "VtTBXControls.h"
#include "VtTest.h"
#include "VtTestKit.h"

#include <QtTest>

namespace {

// The smallest page on the base, as the planning pages stand on it.
class TProbeSettingPage : public TBaseSettingPage
{
public:
    using TBaseSettingPage::TBaseSettingPage;
};

} // namespace

class TestSettingPageBase : public QObject
{
    Q_OBJECT
private slots:
    void linkOpensItsPage_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("page"); // -1: the alert settings dialog
        QTest::addColumn<QString>("pageClass");
        QTest::newRow("plans") << QStringLiteral("lblplan") << QStringLiteral("收支计划") << int(ptPlanListPage)
                               << QStringLiteral("TPlanListPage");
        QTest::newRow("budget") << QStringLiteral("lblbudget") << QStringLiteral("家庭预算") << int(ptBudgetItemPage)
                                << QStringLiteral("TBudgetItemPage");
        QTest::newRow("calendar") << QStringLiteral("lblcalendar") << QStringLiteral("财务日历")
                                  << int(ptCalendarPage) << QStringLiteral("TCalendarPage");
        QTest::newRow("alerts") << QStringLiteral("lblalert") << QStringLiteral("提醒设置") << -1 << QString();
    }
    void linkOpensItsPage()
    {
        QFETCH(QString, link);
        QFETCH(QString, caption);
        QFETCH(int, page);
        QFETCH(QString, pageClass);
        // A link opens only a page whose class is there: a stand-in class
        // under the page's name for the length of the case.
        TVtClassRegistry &classes = VtFormClasses();
        const TVtFormClass previousClass = pageClass.isEmpty() ? TVtFormClass() : classes.FindClass(pageClass);
        if (!pageClass.isEmpty())
            classes.RegisterClass<TProbeSettingPage>(pageClass);
        const auto restore = qScopeGuard([&] {
            if (!pageClass.isEmpty())
                classes.RegisterClass(pageClass, previousClass);
        });
        VtTestBook book;
        vttest::TRecordingMessages messages;
        int alertDialogs = 0;
        const TVtShowAlertSetupDlg previous = SetVtShowAlertSetupDlg([&alertDialogs] { ++alertDialogs; });
        TVtPageDisplay host;
        VtFillPageTable(host.ALLFormList());
        TProbeSettingPage probe;
        probe.SetPageAdmin(&host);
        probe.show();
        TVtNavLabel *label = probe.NavPanel->Link(link);
        QVERIFY(label);
        QTest::mouseClick(label, Qt::LeftButton);
        label->setFocus();
        QTest::keyClick(label, Qt::Key_Enter);
        SetVtShowAlertSetupDlg(previous);
        if (page < 0) {
            QCOMPARE(alertDialogs, 2);
            QCOMPARE(host.UseFormList().Count(), 0);
            QCOMPARE(messages.messages.size(), 0);
        } else {
            QCOMPARE(alertDialogs, 0);
            QCOMPARE(host.AddedPageTag(), page);
            QCOMPARE(host.AddedBusinessTag(), 0);
        }
        QCOMPARE(label->text(), caption);
    }
};
VT_TEST_CLASS(TestSettingPageBase)

#include "tst_settingpage.moc"
