// The records of 记账啦 and 网大账本: the range kept in the start's year, the
// rows each table or workbook gives, and the documents they make.
#include "VtPlugInData.h"
#include "VtServiceRows.h"
#include "VtTest.h"

namespace {

// Without hour and minute the result is midnight, so Day(2014, 1, 1) is the very start of the day.
TDateTime Day(int y, int m, int d, int h = 0, int mi = 0)
{
    return TDateTime::Encode(y, m, d, h, mi);
}

} // namespace

// Tests the range and the parsers directly on values and files, without form, browser or server.
// Where a document is made, it is compared with the golden file that the tests of the whole run
// use too.
class TestServiceRows : public QObject
{
    Q_OBJECT
private slots:
    void sameYearEndDate_data()
    {
        QTest::addColumn<TDateTime>("start");
        QTest::addColumn<TDateTime>("end");
        QTest::addColumn<TDateTime>("expected");
        QTest::newRow("end in the next year") << Day(2013, 3, 1) << Day(2014, 2, 1) << Day(2013, 12, 31);
        // An end in the right year comes back untouched, with its time of 15:00.
        QTest::newRow("end in the start's year") << Day(2013, 3, 1) << Day(2013, 6, 30, 15) << Day(2013, 6, 30, 15);
        // The rule looks at the year, not at which date is earlier: 2013-12-31 against a start in
        // 2014 becomes 2014-12-31, not the start itself.
        QTest::newRow("end before the start's year") << Day(2014, 1, 10) << Day(2013, 12, 31) << Day(2014, 12, 31);
        QTest::newRow("last day already") << Day(2013, 12, 31) << Day(2013, 12, 31) << Day(2013, 12, 31);
    }
    void sameYearEndDate()
    {
        QFETCH(TDateTime, start);
        QFETCH(TDateTime, end);
        QFETCH(TDateTime, expected);
        // The end comes first and the start second; both have the same type, so the compiler won't
        // notice a swap.
        QCOMPARE(SameYearEndDate(end, start), expected);
    }

    // What the forms do at creation and on each later change of the start.
    void startChangedTwice()
    {
        TDateTime end = SameYearEndDate(Day(2014, 2, 1), Day(2013, 3, 1));
        QCOMPARE(end, Day(2013, 12, 31));
        // The end first handed in, 2014-02-01, is not brought back when the start moves to 2014.
        // Only the current end, 2013-12-31, is known, and it moves to the last day of 2014.
        end = SameYearEndDate(end, Day(2014, 1, 10));
        QCOMPARE(end, Day(2014, 12, 31));
        end = SameYearEndDate(end, Day(2014, 5, 1));
        QCOMPARE(end, Day(2014, 12, 31));
    }

    void rangeByCalendarDay_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<bool>("inside");
        QTest::newRow("start day") << "2014-01-05" << true;
        QTest::newRow("end day") << "2014/01/20" << true;
        // The range reads a date with dashes, with slashes or with no separator.
        QTest::newRow("compact") << "20140110" << true;
        QTest::newRow("day before") << "2014-01-04" << false;
        QTest::newRow("day after") << "2014-01-21" << false;
    }
    void rangeByCalendarDay()
    {
        QFETCH(QString, date);
        QFETCH(bool, inside);
        // The times are there to be ignored. A row of 2014-01-05 counts from midnight, which is
        // before 18:30, and still has to be inside.
        const TDetailRange range{Day(2014, 1, 5, 18, 30), Day(2014, 1, 20, 6, 0)};
        QCOMPARE(range.Contains(date), inside);
    }

    void jizhanglaAmount_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("amount");
        QTest::newRow("yuan sign and separator") << "￥1,200.00" << "1200.00";
        // The amount stays text: every separator goes, and the single decimal of 1234567.8 is
        // neither padded nor rounded.
        QTest::newRow("several separators") << "￥1,234,567.8" << "1234567.8";
        QTest::newRow("plain") << "300" << "300";
    }
    void jizhanglaAmount()
    {
        QFETCH(QString, text);
        QFETCH(QString, amount);
        QCOMPARE(VtJizhanglaAmount(text), amount);
    }

    // Both downloaded pages into one document: the income rows 2 to count - 2
    // (the year is whole, rows are filtered by the range), then the loans
    // table's rows from 2.
    void jizhanglaDocument()
    {
        // Both parsers append to this one writer, so the order of the calls is the order of the
        // records in the document.
        TDetailXmlWriter xml(dskService, QStringLiteral("记账啦"), Day(2014, 1, 1), Day(2014, 2, 28));
        const TDetailRange range{Day(2014, 1, 1), Day(2014, 2, 28)};
        QString status;
        QVERIFY2(VtJizhanglaParseInExFile(vtplugin::DataFile(QStringLiteral("jizhanglaInex.html")), range, xml, &status),
                 qPrintable(status));
        QVERIFY2(VtJizhanglaParseDebtRightFile(vtplugin::DataFile(QStringLiteral("jizhanglaDebtRight.html")), range,
                                               xml, &status),
                 qPrintable(status));
        // Counts the records of both pages together, after the range has left out the rest.
        QCOMPARE(xml.TranCount(), 6);
        QVERIFY(vtplugin::SameAsGolden(xml.ToText(), QStringLiteral("jizhangla.xml")));
    }

    // Tables without records give an empty list, never a failure.
    void jizhanglaShortTables()
    {
        TDetailXmlWriter xml(dskService, QStringLiteral("记账啦"), Day(2014, 1, 1), Day(2014, 12, 31));
        const TDetailRange range{Day(2014, 1, 1), Day(2014, 12, 31)};
        // Two heading rows and no record. For the income table the last row to read would be 2 - 2
        // = 0, before the first at 2, and with no rows it would be -2; neither may reach into the
        // list.
        const QList<QStringList> twoRows{{"2014年收支明细"}, {"日期", "摘要"}};
        QString status;
        QVERIFY(VtJizhanglaParseInEx(twoRows, range, xml, &status));
        QVERIFY(VtJizhanglaParseInEx({}, range, xml, &status));
        QVERIFY(VtJizhanglaParseDebtRight(twoRows.mid(0, 1), range, xml, &status));
        QVERIFY(VtJizhanglaParseDebtRight(twoRows, range, xml, &status));
        QCOMPARE(xml.TranCount(), 0);
        // The list element has to be there even with nothing in it, so a reader finds an empty
        // list instead of a document without one.
        QVERIFY(xml.ToText().contains(QStringLiteral("<TranList/>")));
    }

    void jizhanglaFailures_data()
    {
        QTest::addColumn<QByteArray>("page");
        QTest::addColumn<QString>("status");
        // Four rows, counted from 0: two headings, the bad date in row 2 and the total in row 3.
        // With 4 - 2 = 2 as the last row, only the bad one is read and the total can't be the
        // cause.
        QTest::newRow("date that is no date")
            << QByteArray("<table><tr><td>h</td></tr><tr><td>h</td></tr><tr><td>昨天</td><td>x</td><td>1</td>"
                          "<td>0</td></tr><tr><td>合计</td></tr></table>")
            << QStringLiteral("解析收支数据时发生错误：日期无效：昨天");
        QTest::newRow("no table") << QByteArray("<p>请先登录</p>")
                                  << QStringLiteral("解析收支数据时发生错误：页面中没有表格");
    }
    void jizhanglaFailures()
    {
        QFETCH(QByteArray, page);
        QFETCH(QString, status);
        QTemporaryDir dir;
        const QString name = vtplugin::WriteFile(dir.path(), QStringLiteral("jizhanglaInex.html"), page);
        QVERIFY(!name.isEmpty());
        TDetailXmlWriter xml(dskService, QStringLiteral("记账啦"), Day(2014, 1, 1), Day(2014, 12, 31));
        QString shown;
        QVERIFY(!VtJizhanglaParseInExFile(name, {Day(2014, 1, 1), Day(2014, 12, 31)}, xml, &shown));
        // Only the beginning is compared, so the parser may add details after the expected text.
        QCOMPARE(shown.left(status.size()), status);
    }

    // Every sheet from row 5, an empty column A ending only its own sheet;
    // exactly "收入" is income, any other type text an expense under its text.
    void netBigDocument()
    {
        TDetailXmlWriter xml(dskService, QStringLiteral("网大账本"), Day(2014, 1, 1), Day(2014, 12, 31));
        QString status;
        QVERIFY2(VtNetBigParseFile(vtplugin::DataFile(QStringLiteral("netbig.xls")), {Day(2014, 1, 1), Day(2014, 12, 31)},
                                   xml, &status),
                 qPrintable(status));
        // Counts the records of all sheets, so a sheet whose end stopped the whole file would show
        // up here.
        QCOMPARE(xml.TranCount(), 5);
        QVERIFY(vtplugin::SameAsGolden(xml.ToText(), QStringLiteral("netbig.xml")));
    }

    void netBigNotAWorkbook()
    {
        TDetailXmlWriter xml(dskService, QStringLiteral("网大账本"), Day(2014, 1, 1), Day(2014, 12, 31));
        QString status;
        // The file exists and can be read, so it is its format that is refused. The status is the
        // same text the user sees when a download turns out to be no workbook.
        QVERIFY(!VtNetBigParseFile(vtplugin::DataFile(QStringLiteral("jizhanglaInex.html")),
                                   {Day(2014, 1, 1), Day(2014, 12, 31)}, xml, &status));
        QCOMPARE(status, QStringLiteral("不能打开Excel文件，请重新下载"));
        // The file is refused before the writer gets a record.
        QCOMPARE(xml.TranCount(), 0);
    }
};

VT_TEST_CLASS(TestServiceRows)
#include "tst_servicerows.moc"
