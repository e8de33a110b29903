// The credit-card instalment dialog: fee and interest by way, the repayment
// figures, the ordered refusals and the stored terms, all through the real
// controls.
#include "VtKindTestKit.h"

#include "CardPeriodTransactFrm.h"
#include "VtCalcEdit.h"
#include "VtDateEdit.h"
#include "VtDateUtils.h"
#include "VtDecimalCommaLocale.h"

#include <QComboBox>
#include <optional>

using namespace entrytest;

namespace {

// Formats the numeric value rather than reading the edit's text. QString::number uses a decimal
// point in every locale, so the expected figures also hold in the decimal-comma row.
QString Figure(QWidget &form, const char *name)
{
    return QString::number(Find<TVtCalcEdit>(form, name)->Value(), 'f', 2);
}

// The purchase: 1200 (or the amount given) on the card for meals, on
// 2024-03-10.
void TypePurchase(QWidget &form, const QString &amount = QStringLiteral("1200"))
{
    // Leaving the amount field at the end hands the amount over, so the instalment figures worked
    // out afterwards have it to divide.
    PickFromList(form, "vclacctida", QStringLiteral("信用卡"));
    PickFromList(form, "vclcategoryid", QStringLiteral("早午晚餐"));
    TypeInto(form, "vcltrandate", QStringLiteral("2024-03-10"));
    TypeInto(form, "vclamounta", amount);
    LeaveField();
}

// The instalments booked for a purchase, in date order, with two decimals.
QStringList Booked(EntryBook &b, int tranId)
{
    // The id decides between instalments on the same date, which keeps the order fixed. Two
    // decimals are forced so that 100 comes back as 100.00, like the text from Figure.
    return ledgertest::Rows(b.book,
                            QStringLiteral("SELECT printf('%.2f',Debit) FROM TranCost WHERE TranID=:T ORDER BY TranDate,ID"),
                            QVariantList{tranId});
}

// Returns the stored terms as one line in the order of the columns selected, or an empty string
// when the purchase has no terms row.
QString StoredTerms(EntryBook &b, int tranId)
{
    const QStringList rows = ledgertest::Rows(
        b.book,
        QStringLiteral("SELECT TotalPeriods,PayedPeriods,FeeWay,FeeRate,FeeAmount,FreeFeePeriods,InterestWay,"
                       "InterestRate,InterestAmount,FreeInterestPeriods FROM TranCardPeriod WHERE TranID=:T"),
        QVariantList{tranId});
    if (rows.isEmpty())
        return QString();
    QStringList f = rows.first().split(QLatin1Char('|'));
    // These positions are the fee rate, fee amount, interest rate and interest amount. They go
    // through Money so that the comparison does not depend on how the database writes decimals.
    for (int i : {3, 4, 7, 8})
        f[i] = NullToCurr(f[i]).ToString();
    return f.join(QLatin1Char('|'));
}

} // namespace

// The purchase and its terms are typed into the dialog in the order a user would, with the fields
// left in between so that the figures are worked out. The tests then compare three things with
// each other: the figures on show, the instalments in TranCost and the terms in TranCardPeriod.
// Where nothing is confirmed, only the dialog itself is checked.
class TestCardPeriodDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { RegisterAll(); }
    void cleanup() { TVtHintBalloonControl::CloseHintBalloons(); }

    void theFeeWayGivesTheRepayments_data()
    {
        // The purchase is 1200, so 12 periods give 100 each before any fee. The periods, rate and
        // free columns are typed as text, and an empty free value belongs to the rows where that
        // field is not shown.
        QTest::addColumn<QString>("periods");
        QTest::addColumn<int>("way");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("free");
        QTest::addColumn<QString>("fee");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("later");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("decimalComma");
        // The rate applies to the single instalment: 0.6 % of 100 is 0.60, so every repayment is
        // 100.60.
        QTest::newRow("per period") << "12" << 2 << "0.6" << "0" << "0.60" << "100.60" << "100.60" << "每期手续费：" << false;
        // One free period takes the fee off the first repayment only, 100.00, and the later ones
        // stay at 100.60.
        QTest::newRow("per period, one free") << "12" << 2 << "0.6" << "1" << "0.60" << "100.00" << "100.60"
                                              << "每期手续费：" << false;
        // A one-off fee is worked out on the whole purchase, 3 % of 1200 = 36.00, and falls on the
        // first repayment: 136.00, then 100.00.
        QTest::newRow("once") << "12" << 1 << "3" << "" << "36.00" << "136.00" << "100.00" << "手续费：" << false;
        // No periods: nothing to spread, the figures stay as they were.
        QTest::newRow("no periods") << "0" << 2 << "0.6" << "0" << "0.00" << "0.00" << "0.00" << "每期手续费：" << false;
        // A rate with decimals on a decimal-comma system reads as typed.
        QTest::newRow("once, decimal-comma locale")
            << "12" << 1 << "1.25" << "" << "15.00" << "115.00" << "100.00" << "手续费：" << true;
    }
    void theFeeWayGivesTheRepayments()
    {
        QFETCH(QString, periods);
        QFETCH(int, way);
        QFETCH(QString, rate);
        QFETCH(QString, free);
        QFETCH(QString, fee);
        QFETCH(QString, first);
        QFETCH(QString, later);
        QFETCH(QString, caption);
        QFETCH(bool, decimalComma);
        // The locale object is created only for the row that needs it and lives until the test
        // returns. It is set up before the book and the dialog, so the controls are created and
        // read under it.
        std::optional<vttest::TDecimalCommaLocale> german;
        if (decimalComma) {
            german.emplace();
            VT_REQUIRE_DECIMAL_COMMA(*german);
        }
        KindBook b;
        AnsweringMessages messages;
        QStringList seen;
        bool freeShown = false;
        DialogRunner runner([&](TTransactForm &f) {
            TypePurchase(f);
            // The periods are typed and the field left before the way is chosen, since a fee per
            // period depends on the size of one instalment.
            TypeInto(f, "vcltotalperiods", periods);
            LeaveField();
            ChooseWay(f, "vclfeeway", way);
            TypeInto(f, "vclfeerate", rate);
            LeaveField();
            // Read after the way is chosen. The free periods are offered only for the fee per
            // period, way 2, as the check at the end requires.
            freeShown = Find<QWidget>(f, "vclfreefeeperiods")->isVisible();
            TypeIf(f, "vclfreefeeperiods", free);
            LeaveField();
            // The caption is taken along with the figures, because the same amount field is
            // labelled differently for a fee per period and a one-off fee.
            seen << Figure(f, "vclfeeamount") << Figure(f, "vclfirstamount") << Figure(f, "vclleftamount")
                 << Find<QLabel>(f, "lblfeeamount")->text();
        });
        auto entry = CreateTransact(ttCardPeriod);
        ShowTransactDlg(tstNone, asAdd, *entry, nullptr, 0, 0);
        QCOMPARE(seen, (QStringList{fee, first, later, caption}));
        QCOMPARE(freeShown, way == 2);
    }

    // 首次还款 and 以后每期还款 are the instalments the ledger books: the
    // first takes the cents the division leaves, fees on top.
    void thePreviewShowsWhatIsBooked_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("periods");
        QTest::addColumn<int>("way");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("later");
        // 100 / 3 is cut to 33.33; three of those make 99.99, and the missing cent goes to the
        // first instalment: 33.34.
        QTest::newRow("100 over 3") << "100" << "3" << 0 << "" << "33.34" << "33.33";
        // 1000 / 7 is cut to 142.85, which leaves 0.05 for the first instalment: 142.90. The fee
        // of 0.6 % on an instalment rounds to 0.86, giving 143.76 and then 143.71.
        QTest::newRow("1000 over 7, a fee of 0.6 % every period")
            << "1000" << "7" << 2 << "0.6" << "143.76" << "143.71";
        // The fee is 3 % of 1000 = 30.00 and is charged once: 142.90 + 30.00 = 172.90, with the
        // later instalments free of it.
        QTest::newRow("1000 over 7, a one-off fee of 3 %") << "1000" << "7" << 1 << "3" << "172.90" << "142.85";
        QTest::newRow("an even spread") << "1200" << "12" << 0 << "" << "100.00" << "100.00";
    }
    void thePreviewShowsWhatIsBooked()
    {
        QFETCH(QString, amount);
        QFETCH(QString, periods);
        QFETCH(int, way);
        QFETCH(QString, rate);
        QFETCH(QString, first);
        QFETCH(QString, later);
        KindBook b;
        AnsweringMessages messages;
        QStringList shown;
        DialogRunner runner([&](TTransactForm &f) {
            TypePurchase(f, amount);
            TypeInto(f, "vclfirstdate", QStringLiteral("2024-04-10"));
            TypeInto(f, "vcltotalperiods", periods);
            LeaveField();
            ChooseWay(f, "vclfeeway", way);
            TypeIf(f, "vclfeerate", rate);
            LeaveField();
            // The preview is read before confirm, so it is what the user saw and not something
            // recalculated by the save.
            shown << Figure(f, "vclfirstamount") << Figure(f, "vclleftamount");
            Press(f, "vclconfirm");
        });
        auto entry = CreateTransact(ttCardPeriod);
        QVERIFY(ShowTransactDlg(tstNone, asAdd, *entry, nullptr, 0, 0));
        QCOMPARE(shown, (QStringList{first, later}));
        // The first figure appears once and the later one for the remaining periods. For 100 over
        // 3 that is 33.34, 33.33, 33.33, which adds up to 100 again.
        QStringList expected{first};
        for (int n = 1; n < periods.toInt(); ++n)
            expected << later;
        QCOMPARE(Booked(b, entry->TranID()), expected);
    }

    void theFirstBookingIsTomorrowAndNoWayAtFirst()
    {
        KindBook b;
        AnsweringMessages messages;
        QString date;
        // Starts as true so that the check fails if the callback does not run.
        bool rateShown = true;
        DialogRunner runner([&](TTransactForm &f) {
            date = Find<TVtDateEdit>(f, "vclfirstdate")->Date().ToDateText();
            // With no fee way and no interest way chosen, neither rate field may be visible.
            rateShown = Find<QWidget>(f, "vclfeerate")->isVisible() || Find<QWidget>(f, "vclinterestrate")->isVisible();
        });
        auto entry = CreateTransact(ttCardPeriod);
        ShowTransactDlg(tstNone, asAdd, *entry, nullptr, 0, 0);
        QCOMPARE(date, TVtDateTime::Tomorrow().ToDateText());
        QVERIFY(!rateShown);
    }

    void theTermsAreRefusedInOrder_data()
    {
        QTest::addColumn<QString>("payed");
        QTest::addColumn<QString>("firstDate");
        QTest::addColumn<QString>("freeFee");
        QTest::addColumn<QString>("freeInterest");
        QTest::addColumn<QString>("balloon");
        // This row breaks all four rules at once, and only the first may be reported. The rows
        // after it drop one fault at a time, from the front, so together they fix the order:
        // booked periods, first date, free fee periods, free interest periods.
        QTest::newRow("all booked") << "12" << "2024-03-01" << "12" << "12" << "已入账期数不能大于等于总期数";
        QTest::newRow("first booking before the purchase")
            << "0" << "2024-03-09" << "12" << "12" << "首次记账日期不能早于消费日期";
        // The first date is now the purchase day, so the next fault in line is 12 free fee periods
        // out of 12.
        QTest::newRow("all fee periods free") << "0" << "2024-03-10" << "12" << "12" << "手续费免费期数不能大于等于总期数";
        QTest::newRow("all interest periods free") << "0" << "2024-03-11" << "0" << "12"
                                                   << "利息免费期数不能大于等于总期数";
        // The purchase day itself is a valid first booking.
        QTest::newRow("accepted on the purchase day") << "0" << "2024-03-10" << "0" << "0" << "";
    }
    void theTermsAreRefusedInOrder()
    {
        QFETCH(QString, payed);
        QFETCH(QString, firstDate);
        QFETCH(QString, freeFee);
        QFETCH(QString, freeInterest);
        QFETCH(QString, balloon);
        KindBook b;
        AnsweringMessages messages;
        QString shown;
        DialogRunner runner([&](TTransactForm &f) {
            TypePurchase(f);
            TypeInto(f, "vcltotalperiods", QStringLiteral("12"));
            TypeInto(f, "vclpayedperiods", payed);
            TypeInto(f, "vclfirstdate", firstDate);
            // The way is chosen before the free periods are typed, because their field is shown
            // only for a charge per period. The same goes for the interest below.
            ChooseWay(f, "vclfeeway", 2);
            TypeInto(f, "vclfreefeeperiods", freeFee);
            ChooseWay(f, "vclinterestway", 2);
            TypeInto(f, "vclfreeinterestperiods", freeInterest);
            LeaveField();
            Press(f, "vclconfirm");
            // An accepted dialog has closed, so its text stays empty. That is also how the
            // accepted row is written in the table.
            shown = f.isVisible() && f.result() == 0 ? LastBalloonText(f) : QString();
        });
        auto entry = CreateTransact(ttCardPeriod);
        const bool saved = ShowTransactDlg(tstNone, asAdd, *entry, nullptr, 0, 0);
        QCOMPARE(shown, balloon);
        // A row without a balloon must be saved, and a row with one must not.
        QCOMPARE(saved, balloon.isEmpty());
    }

    // The terms follow the purchase in the Tab order; hidden and disabled
    // fields are passed over.
    void tabGoesThroughTheTermsInOrder()
    {
        KindBook b;
        AnsweringMessages messages;
        QStringList order;
        DialogRunner runner([&](TTransactForm &f) {
            // The fee way is set so that the rate, amount and free periods of the fee take part in
            // the Tab order. The interest way stays at none, so Tab must go from it straight to
            // the comment.
            ChooseWay(f, "vclfeeway", 2);
            f.vcltrandate->setFocus();
            for (int i = 0; i < 16; ++i) {
                QWidget *focused = QApplication::focusWidget();
                // The name is noted before Tab is pressed, so the list starts with the date edit
                // itself. Sixteen rounds end on the confirm button.
                order << (focused ? focused->objectName() : QStringLiteral("none"));
                QTest::keyClick(focused, Qt::Key_Tab);
            }
            // Escape closes the dialog without saving, which the launcher must report as false.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        });
        auto entry = CreateTransact(ttCardPeriod);
        QVERIFY(!ShowTransactDlg(tstNone, asAdd, *entry, nullptr, 0, 0));
        QCOMPARE(order, (QStringList{"vcltrandate", "vclacctida", "vclcategoryid", "vclamounta", "vclcontactid",
                                     "vclfirstdate", "vcltotalperiods", "vclpayedperiods", "vclfeeway", "vclfeerate",
                                     "vclfeeamount", "vclfreefeeperiods", "vclinterestway", "vclcomment", "vclexpand",
                                     "vclconfirm"}));
    }

    void theTermsAreSavedByWayAndReopen()
    {
        KindBook b;
        AnsweringMessages messages;
        DialogRunner runner([&](TTransactForm &f) {
            TypePurchase(f);
            TypeInto(f, "vcltotalperiods", QStringLiteral("12"));
            TypeInto(f, "vclfirstdate", QStringLiteral("2024-03-11"));
            // The way comes before its rate and free periods, as those fields are hidden while no
            // way is chosen.
            ChooseWay(f, "vclfeeway", 2);
            TypeInto(f, "vclfeerate", QStringLiteral("0.6"));
            TypeInto(f, "vclfreefeeperiods", QStringLiteral("1"));
            ChooseWay(f, "vclinterestway", 1);
            TypeInto(f, "vclinterestrate", QStringLiteral("1"));
            LeaveField();
            Press(f, "vclconfirm");
        });
        auto entry = CreateTransact(ttCardPeriod);
        QVERIFY(ShowTransactDlg(tstNone, asAdd, *entry, nullptr, 0, 0));
        QCOMPARE(StoredRecord(b, entry->TranID()), QStringLiteral("ttCardPeriod|card|0|1200|meals|0"));
        // Interest once: no free periods kept.
        QCOMPARE(StoredTerms(b, entry->TranID()), QStringLiteral("12|0|2|0.6|0.6|1|1|1|12|0"));

        auto stored = CreateTransact(ttCardPeriod);
        stored->LoadByID(entry->TranID());
        QStringList seen;
        DialogRunner edit([&](TTransactForm &f) {
            seen << QString::number(Find<QComboBox>(f, "vclfeeway")->currentIndex())
                 << QString::number(Find<QComboBox>(f, "vclinterestway")->currentIndex())
                 << Figure(f, "vclfeeamount") << Figure(f, "vclinterestamount") << Figure(f, "vclfirstamount")
                 << Figure(f, "vclleftamount") << Find<TVtDateEdit>(f, "vclfirstdate")->Date().ToDateText();
            // Fee back to none: its figures are stored as 0.
            ChooseWay(f, "vclfeeway", 0);
            Press(f, "vclconfirm");
        });
        QVERIFY(ShowTransactDlg(tstNone, asUpdate, *stored, nullptr, 0, 0));
        // The first repayment is 100 + 12 interest = 112.00, since its fee is free. The later ones
        // carry only the fee: 100.60. These figures have to be worked out again from the stored
        // terms when the dialog opens.
        QCOMPARE(seen, (QStringList{"2", "1", "0.60", "12.00", "112.00", "100.60", "2024-03-11"}));
        // Way, rate, amount and free periods of the fee are all back to 0, while the interest
        // terms stay as they were saved.
        QCOMPARE(StoredTerms(b, stored->TranID()), QStringLiteral("12|0|0|0|0|0|1|1|12|0"));
    }
};

VT_TEST_CLASS(TestCardPeriodDialog)
#include "tst_cardperioddialog.moc"
