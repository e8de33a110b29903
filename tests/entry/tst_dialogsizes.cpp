// The tall entry dialogs fit a 1366×768 screen at 100 % without scrolling,
// at their first show and in their tallest state.
#include "VtKindTestKit.h"
#include "VtDialogFit.h"

#include "CardPeriodTransactFrm.h"
#include "SalaryFrm.h"

#include <QComboBox>

using namespace entrytest;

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
        // Starts non-empty, so the test fails if the steps never run. VtDialogMisfit replaces it,
        // and an empty text means that the dialog fits.
        QString misfit = QStringLiteral("never shown");
        if (dialog == QLatin1String("salary")) {
            FormRunner<TSalaryForm> runner([&](TSalaryForm &f) { misfit = VtDialogMisfit(f); });
            ShowSalaryDlg();
        } else {
            DialogRunner runner([&](TTransactForm &f) {
                // Of the two card period rows only "card period charged" ends this way; the plain
                // one is measured as it first opens.
                if (dialog.endsWith(QLatin1String("charged"))) {
                    ChooseWay(f, "vclfeeway", 2);
                    ChooseWay(f, "vclinterestway", 2);
                    // Makes sure the extra rows are really showing before the measurement. A
                    // failure here leaves only the lambda, so misfit keeps "never shown" and the
                    // final check fails as well.
                    QVERIFY(Find<QWidget>(f, "vclfreeinterestperiods")->isVisible());
                }
                misfit = VtDialogMisfit(f);
            });
            auto entry = CreateTransact(ttCardPeriod);
            ShowTransactDlg(tstNone, asAdd, *entry, nullptr, 0, 0);
        }
        // The misfit text doubles as the failure message, so the log tells what did not fit.
        QVERIFY2(misfit.isEmpty(), qPrintable(misfit));
    }
};
VT_TEST_CLASS(TestDialogSizes)

#include "tst_dialogsizes.moc"
