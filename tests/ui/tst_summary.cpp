/*
 * Checks the summary line built from label and value pairs, first as plain text and then as shown
 * on a label. Each chain of calls collects pairs; PlainText joins them with the shared gap, and
 * ShowIn writes them to a QLabel, from which VtSummaryText reads the plain form back.
 */
#include "VtTest.h"

#include "VtSummary.h"
#include "VtTheme.h"

#include <QLabel>

namespace {

// The result is dereferenced unchecked, so the text has to be a valid amount.
Money M(const char *text)
{
    return *Money::Parse(QString::fromLatin1(text));
}

const QString gap = VtSummaryGap();

} // namespace

class TestVtSummary : public QObject
{
    Q_OBJECT

private slots:
    void pairsReadAlike_data()
    {
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("expected");
        QTest::newRow("amounts, either colon given")
            << TVtSummary().Amount("收入", M("11400")).Amount("支出：", M("7520")).Amount("余额：", M("3880")).PlainText()
            << "收入：11,400.00" + gap + "支出：7,520.00" + gap + "余额：3,880.00";
        QTest::newRow("a zero left out where asked")
            << TVtSummary().Amount("收入", Money(), TVtSummary::OmitZero).Amount("支出", M("88")).PlainText()
            << "支出：88.00";
        // The amount is not zero but shows as 0.00 at two places, so leaving out goes by the
        // rounded value. A zero without the flag stays.
        QTest::newRow("rounds to nothing")
            << TVtSummary().Amount("差额", M("-0.004"), TVtSummary::OmitZero).Amount("债权", Money()).PlainText()
            << "债权：0.00";
        // A text of blanks counts as empty, and an empty label drops its colon too.
        QTest::newRow("empty texts left out, a value without label")
            << TVtSummary().Text("", "合计3笔").Text("备注", " ").Amount("收支差额", M("-88")).PlainText()
            << "合计3笔" + gap + "收支差额：-88.00";
        QTest::newRow("places and suffix")
            << TVtSummary().Amount("价格", M("1.23456"), TVtSummary::ShowZero, 4, "元").PlainText()
            << "价格：1.2346元";
        QTest::newRow("nothing") << TVtSummary().Text("备注", "").PlainText() << "";
    }
    void pairsReadAlike()
    {
        QFETCH(QString, shown);
        QFETCH(QString, expected);
        QCOMPARE(shown, expected);
    }

    // A negative amount is coloured on the label; the plain text stays
    // readable for callers, and a later plain setText wins.
    void negativesInTheNegativeColour()
    {
        QLabel label;
        TVtSummary().Amount("收入", M("800")).Amount("余额", M("-88")).ShowIn(&label);
        QCOMPARE(label.textFormat(), Qt::RichText);
        const QString negative = QColor::fromRgb(VtThemeColor::Negative).name();
        // Matching the colour together with the amount ties it to that one figure.
        QVERIFY(label.text().contains(negative + "\">-88.00<"));
        QVERIFY(!label.text().contains(negative + "\">800.00<"));
        QCOMPARE(VtSummaryText(&label), "收入：800.00" + gap + "余额：-88.00");

        // Reusing the label shows that the rich format does not linger once nothing is negative.
        TVtSummary().Amount("余额", M("12")).ShowIn(&label);
        QCOMPARE(label.textFormat(), Qt::PlainText);
        QCOMPARE(label.text(), QStringLiteral("余额：12.00"));
        label.setText(QStringLiteral("别的"));
        QCOMPARE(VtSummaryText(&label), QStringLiteral("别的"));
    }
};

VT_TEST_CLASS(TestVtSummary)
#include "tst_summary.moc"
