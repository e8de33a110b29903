// The tall entry dialogs fit a 1366×768 screen at 100 % without scrolling:
// their height at the first show, and in their tallest state, leaves room
// for the window's frame and the task bar.
#include "VtKindTestKit.h"

#include "CardPeriodTransactFrm.h"
#include "SalaryFrm.h"

#include <QComboBox>

using namespace entrytest;

namespace {

constexpr int kMostHeight = 720;

} // namespace

class TestDialogSizes : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { RegisterAll(); }

    void theDialogFitsASmallScreen_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::newRow("salary") << "salary";
        QTest::newRow("card period") << "card period";
        // Both charges paid by period show every row of the group.
        QTest::newRow("card period, charges by period") << "card period charged";
    }
    void theDialogFitsASmallScreen()
    {
        QFETCH(QString, dialog);
        KindBook b;
        AnsweringMessages messages;
        QSize size;
        if (dialog == QLatin1String("salary")) {
            FormRunner<TSalaryForm> runner([&](TSalaryForm &f) { size = f.frameGeometry().size(); });
            ShowSalaryDlg();
        } else {
            DialogRunner runner([&](TTransactForm &f) {
                if (dialog.endsWith(QLatin1String("charged"))) {
                    ChooseWay(f, "vclfeeway", 2);
                    ChooseWay(f, "vclinterestway", 2);
                    QVERIFY(Find<QWidget>(f, "vclfreeinterestperiods")->isVisible());
                }
                size = f.frameGeometry().size();
            });
            auto entry = CreateTransact(ttCardPeriod);
            ShowTransactDlg(tstNone, asAdd, *entry, nullptr, 0, 0);
        }
        QVERIFY(size.height() > 0);
        QVERIFY2(size.height() <= kMostHeight, qPrintable(QStringLiteral("%1 px tall").arg(size.height())));
        QVERIFY2(size.width() <= 1366, qPrintable(QStringLiteral("%1 px wide").arg(size.width())));
    }
};
VT_TEST_CLASS(TestDialogSizes)

#include "tst_dialogsizes.moc"
