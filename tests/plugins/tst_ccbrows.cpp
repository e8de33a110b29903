// 中国建设银行's detail files and result tables: the long and short layouts,
// the spreadsheet's rows from 7, and a saved page read where it lies.
#include "VtCcbRows.h"
#include "VtPlugInData.h"
#include "VtSheetFile.h"
#include "VtTest.h"

#include <QFileInfo>

namespace {

// Serves as the range that decides which rows count, and its two ends also become the FromDate and
// EndDate of the documents made by NewDocument().
const TDetailRange November{TDateTime::Encode(2014, 11, 1), TDateTime::Encode(2014, 11, 30)};

// Gives each test, and each data row of a test, its own writer, so TranCount() starts from zero
// and the counts checked below belong to that test alone.
TDetailXmlWriter NewDocument()
{
    return TDetailXmlWriter(dskBank, VtCcbBankName(), November.From, November.End);
}

} // namespace

// Checks the parser at three depths: a whole file through VtCcbParseFile, a loaded sheet through
// VtCcbParseSheet, and single rows or tables through VtCcbWriteRow and VtCcbWriteTable. Each level
// appends to the TDetailXmlWriter handed in, so a test looks at the writer's count or text
// afterwards. Qt Test runs a slot once for every row of the slot with the same name plus "_data",
// which is why those pairs must keep matching names and column types.
class TestCcbRows : public QObject
{
    Q_OBJECT
private slots:
    // Rows 7 to the one saying "仅供参考"; the December row is out of range.
    void spreadsheet()
    {
        TDetailXmlWriter xml = NewDocument();
        QString status;
        QVERIFY2(VtCcbParseFile(vtplugin::DataFile(QStringLiteral("ccb.xls")), November, xml, &status),
                 qPrintable(status));
        // The count comes before the golden text, so a row too many or too few shows up as two
        // numbers instead of a text difference.
        QCOMPARE(xml.TranCount(), 5);
        QVERIFY(vtplugin::SameAsGolden(xml.ToText(), QStringLiteral("ccb-sheet.xml")));
    }

    void sheetEnds_data()
    {
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<int>("records");
        // Six filler lines occupy rows 1 to 6, so whatever is appended lands on row 7, the first
        // one read.
        const QByteArray head = "h\nh\nh\nh\nh\nh\n";
        // The record on row 8 is well formed and in range, yet must not count because the note on
        // row 7 has already ended the data.
        QTest::newRow("note at row 7") << head + "以上数据仅供参考\n20141101,20141101,x,1,,2\n" << 0;
        // Row 7 counts, row 8 has nothing in column A and ends the reading, so the good record on
        // row 9 is not reached: 1 record, not 2.
        QTest::newRow("empty column A") << head + "20141101,20141101,x,1,,2\n,x\n20141102,20141102,y,1,,2\n" << 1;
        QTest::newRow("runs to the last row") << head + "20141101,20141101,x,1,,2\n20141102,20141102,y,1,,2\n" << 2;
    }
    void sheetEnds()
    {
        QFETCH(QByteArray, csv);
        QFETCH(int, records);
        TVtSheetFile sheet;
        QVERIFY(sheet.LoadCsv(csv, QStringLiteral("ccb.csv")));
        TDetailXmlWriter xml = NewDocument();
        QString status;
        // A sheet that yields no record is still a success: the "note at row 7" case expects true
        // here together with a count of 0.
        QVERIFY(VtCcbParseSheet(sheet, November, xml, &status));
        QCOMPARE(xml.TranCount(), records);
    }

    // A saved page is read in place in the short layout, whatever its name,
    // and the file stays exactly as it was.
    void savedPage_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("saved as .xls") << QStringLiteral("明细.xls");
        // Both names carry the same bytes, so this one passes only if the page is recognized
        // without help from the extension.
        QTest::newRow("without .xls") << QStringLiteral("明细");
    }
    void savedPage()
    {
        QFETCH(QString, name);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        // Three days back, so that a rewrite during parsing would leave a clearly newer
        // modification time for the last check to catch.
        const QDateTime stamp = QDateTime::currentDateTimeUtc().addDays(-3);
        QVERIFY(vtplugin::CopyDataFile(QStringLiteral("ccbsaved.xls"), path, stamp));
        const QByteArray bytes = vtplugin::ReadData(QStringLiteral("ccbsaved.xls"));

        TDetailXmlWriter xml = NewDocument();
        QString status;
        QVERIFY2(VtCcbParseFile(path, November, xml, &status), qPrintable(status));
        QCOMPARE(xml.TranCount(), 4);
        QVERIFY(vtplugin::SameAsGolden(xml.ToText(), QStringLiteral("ccb-saved.xml")));

        // The directory may hold the one file under its own name, which rules out a converted or
        // renamed copy left beside it.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{name});
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), bytes);
        // Compared in whole seconds, because the stamp carries milliseconds that a file system
        // need not keep.
        QCOMPARE(QFileInfo(path).lastModified().toUTC().toSecsSinceEpoch(), stamp.toSecsSinceEpoch());
    }

    // Three contents under an .xls name that must be refused: plain text, a table that has the
    // "摘要" heading but no tbody, and no bytes at all.
    void notOpened_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("text") << QByteArray("这不是明细文件\n");
        QTest::newRow("page without tbody") << QByteArray("<table><tr><td>摘要</td></tr></table>");
        QTest::newRow("empty") << QByteArray();
    }
    void notOpened()
    {
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        const QString path = vtplugin::WriteFile(dir.path(), QStringLiteral("明细.xls"), bytes);
        // Makes sure the file was written, so that the refusal below is about its bytes and not
        // about a missing file.
        QVERIFY(!path.isEmpty());
        TDetailXmlWriter xml = NewDocument();
        QString status;
        QVERIFY(!VtCcbParseFile(path, November, xml, &status));
        QCOMPARE(status, QStringLiteral("不能打开Excel文件，请重新下载"));
        // A refused file must leave the writer without records, so the caller's document is not
        // half filled.
        QCOMPARE(xml.TranCount(), 0);
    }

    // One row in each layout and kind: the order of the children and the
    // remark differ between the layouts.
    void layouts_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<QStringList>("row");
        QTest::addColumn<QString>("tran");
        // The cells are booking day, transaction day, summary, expense, income, balance, currency
        // and remark. The two days differ on purpose: the expected TranDate 20141102 proves that
        // the second cell is used. The blanks around 35.00 must be gone in CreditA.
        const QStringList expense{"20141101", "20141102", "超市", " 35.00 ", "", "965.00", "人民币", "购物"};
        const QStringList atm{"20141101", "20141102", "ATM 海淀", "500.00", "", "465.00", "人民币", "取款"};
        // The long layout has no TranPlace; it joins remark and summary in the Comment, giving
        // "购物/超市".
        QTest::newRow("long expense") << int(clLong) << expense
                                      << "<TranType TypeID=\"3\">支出</TranType><TranDate>20141102</TranDate><AcctA></AcctA>"
                                         "<DebitA></DebitA><CreditA>35.00</CreditA>"
                                         "<Category CateType=\"1\">其它支出</Category><TranBalance>965.00</TranBalance>"
                                         "<Comment>购物/超市</Comment>";
        // The short layout puts the summary in TranPlace, ahead of TranBalance, and leaves the
        // remark "购物" alone in the Comment.
        QTest::newRow("short expense") << int(clShort) << expense
                                       << "<TranType TypeID=\"3\">支出</TranType><TranDate>20141102</TranDate><AcctA></AcctA>"
                                          "<DebitA></DebitA><CreditA>35.00</CreditA>"
                                          "<Category CateType=\"1\">其它支出</Category><TranPlace>超市</TranPlace>"
                                          "<TranBalance>965.00</TranBalance><Comment>购物</Comment>";
        // A cash withdrawal becomes a transfer: the 500.00 leaves AcctA as CreditA and enters
        // "我的现金" as DebitB. It has no Category.
        QTest::newRow("long transfer") << int(clLong) << atm
                                       << "<TranType TypeID=\"5\">转账</TranType><TranDate>20141102</TranDate><AcctA></AcctA>"
                                          "<DebitA></DebitA><CreditA>500.00</CreditA><AcctB>我的现金</AcctB>"
                                          "<DebitB>500.00</DebitB><CreditB></CreditB>"
                                          "<TranBalance>465.00</TranBalance><Comment>取款/ATM 海淀</Comment>";
        QTest::newRow("short transfer") << int(clShort) << atm
                                        << "<TranType TypeID=\"5\">转账</TranType><TranDate>20141102</TranDate><AcctA></AcctA>"
                                           "<DebitA></DebitA><CreditA>500.00</CreditA><AcctB>我的现金</AcctB>"
                                           "<DebitB>500.00</DebitB><CreditB></CreditB><TranPlace>ATM 海淀</TranPlace>"
                                           "<TranBalance>465.00</TranBalance><Comment>取款</Comment>";
    }
    void layouts()
    {
        // The layout travels as an int and is cast back below, so the enum needs no meta-type
        // declaration for QFETCH.
        QFETCH(int, layout);
        QFETCH(QStringList, row);
        QFETCH(QString, tran);
        TDetailXmlWriter xml = NewDocument();
        VtCcbWriteRow(row, TCcbLayout(layout), November, xml);
        QString text = xml.ToText();
        // Drops each line break with the indentation after it, so the expected text can be written
        // in one run. Blanks inside a value, as in "ATM 海淀", stay.
        text.remove(QRegularExpression(QStringLiteral("\\n *")));
        // 6 is the length of "<Tran>". The closing bracket in the search keeps it from stopping at
        // "<TranList>" or "<TranType".
        const qsizetype start = text.indexOf(QStringLiteral("<Tran>")) + 6;
        QCOMPARE(text.mid(start, text.indexOf(QStringLiteral("</Tran>")) - start), tran);
    }

    void categories_data()
    {
        QTest::addColumn<QStringList>("row");
        QTest::addColumn<QString>("category");
        QTest::newRow("interest") << QStringList{"20141103", "20141103", "", "", "1.25", "", "", "结息"} << "利息收入";
        QTest::newRow("fee") << QStringList{"20141103", "20141103", "", "2", "", "", "", "年费"} << "手续费";
        // "利息税费" holds both an interest and a fee keyword. Interest wins, even though the 2 stands
        // in the expense cell.
        QTest::newRow("interest before fee")
            << QStringList{"20141103", "20141103", "", "2", "", "", "", "利息税费"} << "利息收入";
        QTest::newRow("other income") << QStringList{"20141103", "20141103", "", "", "9", "", "", "工资"}
                                      << "其它收入";
        // The income cell holds two blanks. Taken as filled it would make the row an income; it
        // must count as empty, leaving the expense of 3.
        QTest::newRow("blank income is no income")
            << QStringList{"20141103", "20141103", "", "3", "  ", "", "", "购物"} << "其它支出";
        // "消费" holds the fee keyword "费" but is a purchase.
        QTest::newRow("a purchase is no fee")
            << QStringList{"20141103", "20141103", "", "3", "", "", "", "消费"} << "其它支出";
        // Differs from the purchase above in the remark alone, so the exception for "消费" cannot be
        // made by dropping the keyword "费".
        QTest::newRow("a fee")
            << QStringList{"20141103", "20141103", "", "3", "", "", "", "年费"} << "手续费";
    }
    void categories()
    {
        QFETCH(QStringList, row);
        QFETCH(QString, category);
        TDetailXmlWriter xml = NewDocument();
        VtCcbWriteRow(row, clLong, November, xml);
        // The pattern begins at the end of the CateType attribute, so the category name is matched
        // whole while the attribute's value is left open.
        QVERIFY2(xml.ToText().contains(QStringLiteral("\">%1</Category>").arg(category)), qPrintable(xml.ToText()));
    }

    // The result table: headings and the totals row are never records, "\"
    // cells are empty, a table of two rows gives none.
    void resultTable()
    {
        TDetailXmlWriter xml = NewDocument();
        // The totals row has 35.00 in the expense cell like a real record, so counting it would
        // give 2 instead of 1.
        const QList<QStringList> rows{
            {"记账日", "交易日期", "摘要", "支出", "存入", "余额"},
            {"20141101", "20141101", "消费", "35.00", "\\", "965.00", "人民币", "超市"},
            {"合计", "", "", "35.00", "", ""},
        };
        QVERIFY(VtCcbWriteTable(rows, clLong, November, xml));
        QCOMPARE(xml.TranCount(), 1);
        QVERIFY(xml.ToText().contains(QStringLiteral("<DebitA></DebitA>")));
        // The second row is now the genuine record, but as the last row it stands where the totals
        // belong and is not written. The writer is the same one, so its count stays at 1 from the
        // first call.
        QVERIFY(!VtCcbWriteTable(rows.mid(0, 2), clLong, November, xml));
        QCOMPARE(xml.TranCount(), 1);
    }
};

VT_TEST_CLASS(TestCcbRows)
#include "tst_ccbrows.moc"
