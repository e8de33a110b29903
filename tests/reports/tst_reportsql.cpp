/*
 * Checks how report statements are put together: a text with ":P" marks travels with a list of
 * values, and both must stay in step. One group of tests compares the composed text and values
 * directly, from counting marks through filling a page's "%s" template to the amount condition.
 * The other appends the filter's date, comment, tag and payee conditions to a SELECT and runs it
 * on a ReportBook, judging them by the rows returned. Each such test builds its own book, so a
 * change made for one data row does not reach the next.
 */
#include "VtTest.h"

#include "ReportBasicFrm.h"
#include "ReportOptionFrm.h"
#include "VtReportTestKit.h"

#include <QtTest>

using namespace reporttest;

namespace {

// A report page whose template and conditions the test sets.
class TTemplatePage : public TReportBasicForm
{
public:
    // Template and Simple have to be set before BuildReportSql is called; the overrides hand them
    // out unchanged, so the expected text follows from the test row alone.
    QString Template;
    TReportSql Simple;
    void GetSqlText(QString &ASql) override { ASql = Template; }
    void GetSimpleStr(TReportSql &AStr) override { AStr = Simple; }
};

// A filter holding one comment or tag text.
TReportSql Filter(const QString &APre, const QString &AText, bool ATag)
{
    TReportFilter o;
    // Comes before the text is assigned, so nothing it sets can replace that text.
    o.InitParam();
    (ATag ? o.FTranTag : o.FComment) = AText;
    // ATag has to choose the field and the generator alike; a tag text put through the comment
    // generator would test a field left as InitParam set it.
    return ATag ? o.GenBasicTagStr(APre) : o.GenBasicCommentStr(APre);
}

} // namespace

class TestReportSql : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { RegisterForReports(); }

    void placeholderCount()
    {
        // Counts :A, :E and the second :A, giving 3: a repeated name counts again, while marks
        // inside single quotes, double quotes or a block comment do not count.
        QCOMPARE(VtSqlPlaceholderCount(QStringLiteral("a=:A AND b=':B' AND c=\":C\" /*:D*/ AND d=:E AND e=:A")), 3);
    }

    // The page's template takes the filter, a blank and the page's own
    // conditions at every "%s", once, in any letter case.
    void buildReportSql_data()
    {
        QTest::addColumn<QString>("tpl");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("simple");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("values");
        // Without a marker the conditions have no place to go, so their values must be dropped as
        // well: 0 values, not 2.
        QTest::newRow("no marker") << "SELECT 1" << " AND F=:P" << " AND S=:P" << "SELECT 1" << 0;
        // The blank between filter and conditions stays even when the conditions are empty, hence
        // the trailing space expected here.
        QTest::newRow("upper case") << "W %S" << " AND F=:P" << "" << "W  AND F=:P " << 1;
        // Each marker takes one filter value and one condition value, so two markers need 4.
        QTest::newRow("two markers") << "A %s B %s" << " AND F=:P" << " AND S=:P"
                                     << "A  AND F=:P  AND S=:P B  AND F=:P  AND S=:P" << 4;
        QTest::newRow("empty conditions") << "A%sB" << "" << "" << "A B" << 0;
        // The "%s" brought in by the filter is data by then; replacing it again would corrupt the
        // quoted pattern.
        QTest::newRow("not expanded again") << "A %s" << " AND F LIKE '%s'" << "" << "A  AND F LIKE '%s' " << 0;
    }
    void buildReportSql()
    {
        QFETCH(QString, tpl);
        QFETCH(QString, filter);
        QFETCH(QString, simple);
        QFETCH(QString, expected);
        QFETCH(int, values);
        TTemplatePage page;
        page.Template = tpl;
        // One "f" is supplied for each mark in the filter, and one "s" for each in the conditions,
        // so the values show which part they came from.
        page.FilterStr = TReportSql(filter, QVariantList(VtSqlPlaceholderCount(filter), QStringLiteral("f")));
        page.Simple = TReportSql(simple, QVariantList(VtSqlPlaceholderCount(simple), QStringLiteral("s")));
        page.BuildReportSql();
        QCOMPARE(page.ReportSql.Text, expected);
        QCOMPARE(int(page.ReportSql.Values.size()), values);
        // Only the row with two markers reaches 4 values; equal counts alone would not reveal a
        // wrong order such as f, f, s, s.
        if (values == 4)
            QCOMPARE(page.ReportSql.Values, (QVariantList{QStringLiteral("f"), QStringLiteral("s"), QStringLiteral("f"),
                                                          QStringLiteral("s")}));
    }

    // Values of a template and of inserted copies keep their text order.
    void replaceKeepsValueOrder()
    {
        const TReportSql tpl(QStringLiteral("a=:P %s b=:P %s c=:P"), {1, 2, 3});
        // The inserted 9 must land between the template's own values, at each marker: 1, 9, 2, 9,
        // 3. Appending it at the end would bind 2 to the first x.
        const TReportSql out = VtSqlReplace(tpl, QStringLiteral("%s"), TReportSql(QStringLiteral("x=:P"), {9}));
        QCOMPARE(out.Text, QStringLiteral("a=:P x=:P b=:P x=:P c=:P"));
        QCOMPARE(out.Values, (QVariantList{1, 9, 2, 9, 3}));
    }

    // The date conditions admit exactly the chosen days, whatever the time
    // of day of a line: 23:30 the evening before is out, 23:30 the last
    // evening is in.
    void dateFragmentsAdmitTheChosenDays_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QList<int>>("lines"); // which of G, A, H
        QTest::newRow("the year") << "2024-01-01" << "2024-12-31" << QList<int>{1, 2};
        QTest::newRow("one day") << "2023-12-31" << "2023-12-31" << QList<int>{0};
        QTest::newRow("first day only") << "2024-01-01" << "2024-01-01" << QList<int>{1};
    }
    void dateFragmentsAdmitTheChosenDays()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QList<int>, lines);
        ReportBook b;
        TReportFilter o;
        o.InitParam();
        o.FMinDate = from;
        o.FMaxDate = to;
        // The numbers in a data row index this list, so its order must stay G, A, H.
        const QList<int> ids{b.G, b.A, b.H};
        // Three ways to build the same condition, one from the filter's date texts and two from
        // date values, must admit the same lines.
        for (const TReportSql &cond : {o.GenBasicDateStr(QStringLiteral("TranDate")),
                                       TReportBasicForm::GenDateRangeStr(QStringLiteral("TranDate"), TextToDateTime(from), TextToDateTime(to)),
                                       TReportBasicForm::GenDateBoundStr(QStringLiteral("TranDate"), TextToDateTime(from), TextToDateTime(to))}) {
            QStringList expected;
            for (int i : lines)
                expected << QString::number(ids[i]);
            // The IN list keeps the book's other records out of the result. Its three values stand
            // before those of the condition, matching the text, and ORDER BY makes the rows
            // comparable with the expected list, which is in date order.
            const TReportSql sql = TReportSql(QStringLiteral("SELECT TranID FROM TranRecord WHERE TranID IN (:P,:P,:P)"),
                                              {b.G, b.A, b.H})
                                   + cond + QStringLiteral(" ORDER BY TranDate");
            QCOMPARE(b.Rows(sql), expected);
        }
    }

    void amountFragment_data()
    {
        QTest::addColumn<QString>("min");
        QTest::addColumn<QString>("max");
        QTest::addColumn<QString>("text");
        // An amount of 0 means no limit on that side, so two zeros give no condition at all.
        QTest::newRow("none") << "0" << "0" << "";
        QTest::newRow("lower only") << "20" << "0" << " AND X>=:P";
        QTest::newRow("upper only") << "0" << "50" << " AND X<=:P";
        QTest::newRow("both") << "20" << "50" << " AND X>=:P AND X<=:P";
    }
    void amountFragment()
    {
        QFETCH(QString, min);
        QFETCH(QString, max);
        QFETCH(QString, text);
        TReportFilter o;
        o.InitParam();
        o.FMinAmount = Amount(min.toLatin1().constData());
        o.FMaxAmount = Amount(max.toLatin1().constData());
        const TReportSql s = o.GenBasicAmountStr(QStringLiteral("X"));
        QCOMPARE(s.Text, text);
        // Every mark in the text needs its value: "both" has two marks and so two values, "none"
        // has neither.
        QCOMPARE(int(s.Values.size()), int(text.count(QStringLiteral(":P"))));
    }

    // Texts the user types are bound, their wildcard characters escaped: a
    // comment with quotes and a percent sign, and a tag with "%" and "_",
    // match only themselves.
    void typedTextsMatchOnlyThemselves_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("tag");
        QTest::addColumn<int>("matches");
        QTest::newRow("comment with quotes") << QStringLiteral("a\"b'c%") << false << 1;
        QTest::newRow("percent is no wildcard") << QStringLiteral("%") << false << 1;
        QTest::newRow("tag") << QStringLiteral("50%_off") << true << 1;
        QTest::newRow("underscore is no wildcard") << QStringLiteral("50%0off") << true << 0;
        QTest::newRow("part of a tag") << QStringLiteral("_off") << true << 1;
    }
    void typedTextsMatchOnlyThemselves()
    {
        QFETCH(QString, text);
        QFETCH(bool, tag);
        QFETCH(int, matches);
        ReportBook b;
        // Plants near misses: with live wildcards "%" would also match 'a_b', and "50%_off",
        // "_off" and "50%0off" would each match '50x0off', raising the counts above those
        // expected.
        b.book->ExecSql(QStringLiteral("UPDATE TranDetail SET Comment='a_b', TranTag='50x0off' WHERE TranID=:T"),
                        QVariantList{b.A});
        const TReportSql sql = TReportSql(QStringLiteral("SELECT COUNT(*) FROM TranDetail D WHERE 1=1"))
                               + Filter(tag ? QStringLiteral("D.TranTag") : QStringLiteral("D.Comment"), text, tag);
        QCOMPARE(b.Rows(sql), QStringList{QString::number(matches)});
    }

    // A record without a payee (NULL or '') passes while it is not excluded.
    void payeeListTreatsNullAsEmpty()
    {
        ReportBook b;
        TReportFilter o;
        o.InitParam();
        // Excludes a single payee. In SQL a NULL payee compared by NOT IN gives NULL, not true, so
        // without special handling a line lacking a payee would be lost; here one of the two lines
        // must remain.
        o.FPayeeStr = TReportSql(QStringLiteral(" NOT IN (:P)"), {QStringLiteral("老\"王'")});
        const TReportSql base(QStringLiteral("SELECT COUNT(*) FROM TranDetail D WHERE D.TranID IN (:P,:P)"), {b.C, b.D});
        QCOMPARE(b.Rows(base + o.GenPayeeStr(QStringLiteral("D.Payee"))), QStringList{QStringLiteral("1")});
        // With the empty payee excluded too, the line that passed before must go, leaving 0.
        o.FPayeeStr = TReportSql(QStringLiteral(" NOT IN (:P,:P)"), {QStringLiteral("老\"王'"), QString()});
        QCOMPARE(b.Rows(base + o.GenPayeeStr(QStringLiteral("D.Payee"))), QStringList{QStringLiteral("0")});
    }
};

VT_TEST_CLASS(TestReportSql)

#include "tst_reportsql.moc"
