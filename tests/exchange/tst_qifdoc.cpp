/*
 * Checks how QIF text becomes a tree of sections, records and fields, and how dates and amounts
 * are read from their text. Most tests load a short literal into a TQIFDoc, flatten one section
 * with Records() and compare the strings; what the document left out is checked through its unread
 * counts. A load returns 1 on success and -1 on refusal, and after a refusal the section nodes are
 * null, so they must not be followed. The file tests write into one temporary directory, and the
 * size test changes a shared setting that it has to put back.
 */
#include "VtExchangeTestKit.h"
#include "VtQIFDoc.h"
#include "VtSettings.h"
#include "VtTest.h"

using namespace exchangetest;

namespace {

// Every record of a section as "Name:field=value,field=value".
QStringList Records(const TQIFNode *section)
{
    // A null section and a section without records both give an empty list; a test that must tell
    // them apart has to look at the node itself. Values are joined unescaped, so the comma in
    // "Limit=5,000" belongs to the value and does not separate two fields.
    QStringList out;
    for (const TQIFNode *r = section ? section->Child() : nullptr; r; r = r->Next()) {
        QStringList fields;
        for (const TQIFNode *f = r->Child(); f; f = f->Next())
            fields << f->NodeName() + QLatin1Char('=') + f->NodeValue();
        out << r->NodeName() + QLatin1Char(':') + fields.join(QLatin1Char(','));
    }
    return out;
}

} // namespace

class TestQifDoc : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

private slots:
    void initTestCase() { PrivateSettings(); }

    void sectionNodes()
    {
        TQIFDoc doc;
        doc.LoadFromText(QStringLiteral("!Type:Cat\nNFood\nE\n^\n"));
        QStringList names;
        // The level is appended to the name, so "ACCTNODE1" is the node ACCTNODE on level 1. The
        // file has categories alone, yet six section nodes are expected in this fixed order.
        for (const TQIFNode *n = doc.Child(); n; n = n->Next())
            names << n->NodeName() + QString::number(n->NodeLevel());
        QCOMPARE(names, (QStringList{"CATEGORYNODE1", "ACCTNODE1", "CLASSNODE1", "SPLITNODE1", "NONINVENODE1",
                                     "INVENODE1"}));
        QCOMPARE(doc.NodeName(), QStringLiteral("QIF"));
        // From the section on level 1 the first Child() is a record and the second a field, hence
        // level 3.
        QCOMPARE(doc.CategoryNode()->Child()->Child()->NodeLevel(), 3);
        // The line "E" has no text after its letter and still becomes a field, with an empty
        // value.
        QCOMPARE(Records(doc.CategoryNode()), QStringList{"CategoryItem1:Name=Food,Expense="});
    }

    void sections_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("nonInve");
        // The document's own summary of what it passed over; empty when there is nothing to
        // report.
        QTest::addColumn<QString>("unread");
        QTest::newRow("lower-case header")
            << "!type:bank\nD7/9/2014\nT-5\n^" << QStringList{"TranItem1:Date=7/9/2014,Amount=-5"} << "";
        QTest::newRow("blanks around the bank header")
            << "  !Type:Bank  \nD7/9/2014\nT-5\n^" << QStringList{"TranItem1:Date=7/9/2014,Amount=-5"} << "";
        // T2 and T3 both belong to the second section: one section and two records unread, none of
        // them mixed into the first.
        QTest::newRow("two bank sections: the first read, the second counted")
            << "!Type:Bank\nT1\n^\n!Type:Bank\nT2\n^\nT3\n^" << QStringList{"TranItem1:Amount=1"}
            << "未读取：1 个账户段、2 笔记录";
        QTest::newRow("payee with ! is text")
            << "!Type:Bank\nT1\nPYahoo! Store\nLFood\n^\nT3\n^"
            << QStringList{"TranItem1:Amount=1,Payee=Yahoo! Store,Category=Food", "TranItem2:Amount=3"} << "";
        // A caret ends a record when it stands alone on its line. In "Ma^b" it is part of the
        // memo, so the record stays open, T3 falls into it and Amount appears twice.
        QTest::newRow("memo with ^ is text")
            << "!Type:Bank\nT1\nMa^b\nT3\n^" << QStringList{"TranItem1:Amount=1,Comment=a^b,Amount=3"} << "";
        QTest::newRow("^ with blanks and CR ends the record")
            << "!Type:Bank\r\nT1\r\n^  \r\nT2\r\n ^\r\n" << QStringList{"TranItem1:Amount=1", "TranItem2:Amount=2"}
            << "";
        // The Z line is dropped without closing the record and without being reported as unread.
        QTest::newRow("unknown letters are dropped")
            << "!Type:Bank\nD1/1/2014\nT1\nPx\nMy\nZignored\n^\nT2\n^"
            << QStringList{"TranItem1:Date=1/1/2014,Amount=1,Payee=x,Comment=y", "TranItem2:Amount=2"} << "";
        // The blank line after the first record must not produce an empty TranItem2. The category
        // that follows goes to its own section and so is missing from this list.
        QTest::newRow("blank lines open no record")
            << "!Type:Cash\nT1\n^\n\n!Type:Cat\nNx\n^" << QStringList{"TranItem1:Amount=1"} << "";
        QTest::newRow("last record without ^ is kept")
            << "!Type:Bank\nT1\n^\nT2" << QStringList{"TranItem1:Amount=1", "TranItem2:Amount=2"} << "";
        // Sections of different kinds feed one list, and the numbering runs on across them: the
        // third section's record is TranItem3.
        QTest::newRow("sections of all five headers in file order")
            << "!Type:CCard\nT3\n^\n!Type:Bank\nT1\n^\n!Type:Oth L\nT5\n^"
            << QStringList{"TranItem1:Amount=3", "TranItem2:Amount=1", "TranItem3:Amount=5"} << "";
        // The file holds seven records, counting the account entries. The first account's entry
        // and T1 are read; the other two entries and T2, T3 and T4 make the 5 unread. The cash
        // section is passed over as well, although no earlier section was of that kind.
        QTest::newRow("multi-account file names the accounts not read")
            << "!Account\nN招商银行\nTBank\n^\n!Type:Bank\nT1\n^\n"
               "!Account\nN工商银行\nTBank\n^\n!Type:Bank\nT2\n^\nT3\n^\n"
               "!Account\nN钱包\nTCash\n^\n!Type:Bank\nT4\n^"
            << QStringList{"TranItem1:Amount=1"} << "未读取：2 个账户段、5 笔记录（工商银行、钱包）";
        // A record without a header in front counts as unread, but no account section is counted
        // for it.
        QTest::newRow("records before any header are counted")
            << "D1/1/2014\nT1\n^\n!Type:Bank\nT2\n^" << QStringList{"TranItem1:Amount=2"}
            << "未读取：0 个账户段、1 笔记录";
        // The memorized entry adds to the records and not to the sections, and it does not keep
        // the bank section after it from being read.
        QTest::newRow("memorized list is counted, not read")
            << "!Type:Memorized\nKC\nT-5\n^\n!Type:Bank\nT2\n^" << QStringList{"TranItem1:Amount=2"}
            << "未读取：0 个账户段、1 笔记录";
    }
    void sections()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, nonInve);
        QFETCH(QString, unread);
        TQIFDoc doc;
        doc.LoadFromText(text);
        QCOMPARE(Records(doc.NonInveNode()), nonInve);
        QCOMPARE(doc.UnreadText(), unread);
    }

    void recordsKeepTheirLines()
    {
        TQIFDoc doc;
        doc.LoadFromText(QStringLiteral("!Type:Bank\n\nD1/1/2014\nT1\n^\nPx\nD1/2/2014\n^"));
        const TQIFNode *first = doc.NonInveNode()->Child();
        QCOMPARE(first->Line(), 3);
        QCOMPARE(first->FindSubNode(QStringLiteral("Amount"))->Line(), 4);
        QCOMPARE(first->Next()->Line(), 6);
        QCOMPARE(first->Next()->FindSubNode(QStringLiteral("Date"))->Line(), 7);
    }

    // Values point into the document's own copy of the text, so a caller
    // changing or dropping its string does not change what was read; a
    // second load starts from nothing, unread counts included.
    void valuesOutliveTheCallersTextAndReloadStartsClean()
    {
        TQIFDoc doc;
        {
            QString text = QStringLiteral("!Type:Bank\nT1\nM备注\n^\n!Type:Bank\nT2\n^");
            QCOMPARE(doc.LoadFromText(text), 1);
            // Overwrites the caller's string with z. If the nodes pointed into that string, the
            // amount and memo compared below would show it.
            text.fill(QLatin1Char('z'));
        }
        QCOMPARE(Records(doc.NonInveNode()), QStringList{"TranItem1:Amount=1,Comment=备注"});
        // T2 in the second bank section is the one unread record; the next load must bring this
        // count back to nothing.
        QCOMPARE(doc.UnreadRecords(), 1);
        QCOMPARE(doc.LoadFromText(QStringLiteral("!Type:Bank\nT3\n^")), 1);
        QCOMPARE(Records(doc.NonInveNode()), QStringList{"TranItem1:Amount=3"});
        QCOMPARE(doc.UnreadText(), QString());
    }

    // A value longer than a node can hold is refused with its line, never
    // cut short.
    void overlongLineIsRefused()
    {
        TQIFDoc doc;
        const QString text = QStringLiteral("!Type:Bank\nT1\n^\nM") + QString(0x1000000, QLatin1Char('x'));
        QCOMPARE(doc.LoadFromText(text), -1);
        QVERIFY2(doc.ErrorText().contains(QStringLiteral("第 4 行太长")), qPrintable(doc.ErrorText()));
        // One refused line discards the whole load: the first record, complete by then, is not
        // kept either.
        QVERIFY(!doc.NonInveNode());
        // One character less brings the value to exactly 0xFFFFFF, which must load in full. The
        // same document is used again, so a refused load does not block the next.
        QCOMPARE(doc.LoadFromText(text.chopped(1)), 1);
        QCOMPARE(doc.NonInveNode()->Child()->Next()->FindSubNode(QStringLiteral("Comment"))->NodeValue().size(),
                 0xFFFFFF);
    }

    void headerMatching()
    {
        TQIFDoc doc;
        // The same letter means different fields in different sections: N is a name for categories
        // and accounts but an action for investments, and L is a limit for an account where a bank
        // record has its category. The blank after "Cat" must not hide the header.
        doc.LoadFromText(QStringLiteral("!Type:Cat \nNFood\n^\n!Account\nNVisa\nTCCard\nL5,000\n^\n"
                                        "!Type:Invst\nNBuy\nYABC\nQ10\n^"));
        QCOMPARE(Records(doc.CategoryNode()), QStringList{"CategoryItem1:Name=Food"});
        QCOMPARE(Records(doc.AcctNode()), QStringList{"AccountItem1:Name=Visa,Type=CCard,Limit=5,000"});
        QCOMPARE(Records(doc.InveNode()), QStringList{"TranItem1:Action=Buy,Security=ABC,Quantity=10"});
    }

    void qifReadDate_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("order"); // 0 month first, 1 day first
        QTest::addColumn<QString>("date"); // empty: refused
        // Taken from the clock, so the two window rows move along with the current year.
        const int thisYear = QDate::currentDate().year();
        QTest::newRow("m/d'yy") << "1/15'08" << 0 << "2008-01-15";
        // A blank may pad a one-digit year, so "' 8" is 2008.
        QTest::newRow("m/d' y") << "1/15' 8" << 0 << "2008-01-15";
        QTest::newRow("padded m/ d'yy") << "1/ 5'08" << 0 << "2008-01-05";
        QTest::newRow("m/d'yyyy") << "1/15'2008" << 0 << "2008-01-15";
        QTest::newRow("m/d/yyyy") << "7/9/2014" << 0 << "2014-07-09";
        QTest::newRow("mm/dd/yy") << "07/09/14" << 0 << "2014-07-09";
        QTest::newRow("yy window: 99 is last century") << "12/31/99" << 0 << "1999-12-31";
        // In 2024, for example, this builds "1/1/44" and expects 2044. The padding to two digits
        // matters when the remainder is below 10.
        QTest::newRow("yy window: 20 ahead")
            << QStringLiteral("1/1/%1").arg((thisYear + 20) % 100, 2, 10, QLatin1Char('0')) << 0
            << QStringLiteral("%1-01-01").arg(thisYear + 20);
        // One year further the century changes: in 2024 the text is "1/1/45", which is read as
        // 1945, 79 years back.
        QTest::newRow("yy window: 21 ahead is 79 back")
            << QStringLiteral("1/1/%1").arg((thisYear + 21) % 100, 2, 10, QLatin1Char('0')) << 0
            << QStringLiteral("%1-01-01").arg(thisYear - 79);
        QTest::newRow("d/m/y in a day-first file") << "13/01/2014" << 1 << "2014-01-13";
        QTest::newRow("ambiguous in a day-first file") << "07/09/2014" << 1 << "2014-09-07";
        QTest::newRow("yyyy/m/d") << "2014/7/9" << 0 << "2014-07-09";
        QTest::newRow("yyyy-mm-dd") << "2014-07-09" << 0 << "2014-07-09";
        // Dates that start with the year ignore the day order; this row passes the day-first order
        // and still gets July.
        QTest::newRow("yyyy.mm.dd") << "2014.07.09" << 1 << "2014-07-09";
        QTest::newRow("yyyy'mm'dd") << "2014'7'9" << 0 << "2014-07-09";
        QTest::newRow("yyyymmdd") << "20140709" << 0 << "2014-07-09";
        // With points the day comes first even though the order passed is month first, so 9.7.2014
        // is 9 July.
        QTest::newRow("d.m.y") << "9.7.2014" << 0 << "2014-07-09";
        QTest::newRow("d.m.yy") << "09.07.14" << 0 << "2014-07-09";
        QTest::newRow("after 2020") << "7/9/2021" << 0 << "2021-07-09";
        QTest::newRow("far ahead") << "12/31/2099" << 0 << "2099-12-31";
        QTest::newRow("day past month end") << "2/30/2014" << 0 << "";
        // The 13 is not tried as a day: a date starting with the year is read as year, month, day,
        // or refused.
        QTest::newRow("month 13") << "2024/13/01" << 0 << "";
        // Dates with slashes follow the order given and are not swapped when that fails; the same
        // text is accepted above with day first.
        QTest::newRow("13 first in a month-first file") << "13/01/2014" << 0 << "";
        QTest::newRow("trailing text") << "7/9/2014x" << 0 << "";
        QTest::newRow("two parts") << "7/9" << 0 << "";
        QTest::newRow("three-digit year") << "7/9/014" << 0 << "";
        QTest::newRow("letters") << "abc" << 0 << "";
        QTest::newRow("empty") << "" << 0 << "";
        QTest::newRow("day 0") << "2014-07-00" << 0 << "";
        QTest::newRow("yyyymmdd impossible") << "20140231" << 0 << "";
    }
    void qifReadDate()
    {
        QFETCH(QString, text);
        QFETCH(int, order);
        QFETCH(QString, date);
        const std::optional<TDateTime> read =
            QifReadDate(text, order ? TQifDayOrder::DayFirst : TQifDayOrder::MonthFirst);
        // A refused date is compared as an empty string, which is what the empty entries in the
        // date column stand for.
        QCOMPARE(read ? DateToSqlStr(*read) : QString(), date);
    }

    void dayOrderIsDecidedByTheFirstDateThatShowsIt_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("order");
        QTest::newRow("nothing decides: month first") << "!Type:Bank\nD01/02/2014\n^" << 0;
        // The first record alone could be read either way. The 25 in the second settles the order
        // for the whole document, the earlier record included.
        QTest::newRow("a later day above 12 decides for earlier records")
            << "!Type:Bank\nD01/02/2014\n^\nD25/02/2014\n^" << 1;
        // In 02/25 the second number is above 12, so the month comes first; the contrary 25/02
        // later on no longer changes that.
        QTest::newRow("the first deciding date wins")
            << "!Type:Bank\nD02/25/2014\n^\nD25/02/2014\n^" << 0;
        // The 25 in 2014/25/02 is above 12 but follows a year, so it is passed over and 13/02
        // decides.
        QTest::newRow("year-first dates decide nothing") << "!Type:Bank\nD2014/25/02\n^\nD13/02/2014\n^" << 1;
    }
    void dayOrderIsDecidedByTheFirstDateThatShowsIt()
    {
        QFETCH(QString, text);
        QFETCH(int, order);
        TQIFDoc doc;
        doc.LoadFromText(text);
        // The cast ties the data to the enum's values: MonthFirst has to be 0 and DayFirst 1 for
        // the column to match.
        QCOMPARE(int(doc.DayOrder()), order);
    }

    void qifReadAmount_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        // Amounts are held as whole ten-thousandths: 1,234.56 becomes 12345600.
        QTest::addColumn<qint64>("raw");
        QTest::newRow("thousands") << "1,234.56" << true << qint64(12345600);
        QTest::newRow("negative") << "-30" << true << qint64(-300000);
        QTest::newRow("plus") << "+30" << true << qint64(300000);
        QTest::newRow("parentheses") << "(100.00)" << true << qint64(-1000000);
        QTest::newRow("parentheses with thousands") << "(1,100.00)" << true << qint64(-11000000);
        QTest::newRow("leading point") << ".5" << true << qint64(5000);
        // 1.00005 is 10000.5 ten-thousandths and goes to the even 10000. The next row, 10001.5,
        // goes up to 10002; plain rounding up at the half would give 10001 for the first.
        QTest::newRow("tie to even down") << "1.00005" << true << qint64(10000);
        QTest::newRow("tie to even up") << "1.00015" << true << qint64(10002);
        QTest::newRow("full-width digits") << QString::fromUtf8("１２.５") << true << qint64(125000);
        // The largest amount with four decimals below 100,000,000,000. The limit itself is
        // refused, as a row further down shows.
        QTest::newRow("just below the entry limit") << "99999999999.9999" << true << qint64(999999999999999);
        QTest::newRow("empty") << "" << false << qint64(0);
        QTest::newRow("junk") << "12x" << false << qint64(0);
        QTest::newRow("blank as thousands") << "1 234.56" << false << qint64(0);
        QTest::newRow("comma decimals") << "-1.234,56" << false << qint64(0);
        QTest::newRow("currency word") << QString::fromUtf8("12元") << false << qint64(0);
        // Commas must separate groups of three digits; "12,34" is refused and not read as 1234.
        QTest::newRow("bad grouping") << "12,34" << false << qint64(0);
        QTest::newRow("sign alone") << "-" << false << qint64(0);
        QTest::newRow("sign inside parentheses") << "(-5)" << false << qint64(0);
        QTest::newRow("exponent") << "1e3" << false << qint64(0);
        // A leading currency sign is accepted, while the word after the number in the "12元" row is
        // not.
        QTest::newRow("currency sign") << QString::fromUtf8("￥12") << true << qint64(120000);
        QTest::newRow("at the entry limit") << "100000000000" << false << qint64(0);
        QTest::newRow("beyond the range") << "99999999999999999999999" << false << qint64(0);
    }
    void qifReadAmount()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(qint64, raw);
        const std::optional<Money> read = QifReadAmount(text);
        QCOMPARE(bool(read), ok);
        // A refused amount has no value to look at, so the raw column is ignored for those rows.
        if (ok)
            QCOMPARE(read->Raw(), raw);
    }

    void fileEncodings_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("payee");
        const QString text = QStringLiteral("!Type:Bank\r\nT-5\r\nP张三\r\n^\r\n");
        QTest::newRow("UTF-8 with BOM") << QByteArray("\xEF\xBB\xBF") + text.toUtf8() << 1 << "张三";
        QTest::newRow("UTF-8 without BOM") << text.toUtf8() << 1 << "张三";
        QTest::newRow("GB18030") << VtEncodeGB18030(text) << 1 << "张三";
        // utf16() gives the code units in the machine's own byte order, which agrees with the FF
        // FE mark on a little-endian machine. Each unit takes two bytes, hence size() * 2.
        QTest::newRow("UTF-16LE with BOM")
            << QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2)
            << 1 << "张三";
        // 81 cannot start a character in UTF-8. In GB18030 it can, but 20 is not a valid second
        // byte, so both readings fail.
        QTest::newRow("neither UTF-8 nor GB18030") << QByteArray("!Type:Bank\r\nP\x81\x20\r\n^") << -1 << "";
    }
    void fileEncodings()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, result);
        QFETCH(QString, payee);
        const QString file = m_dir.path() + QStringLiteral("/enc.qif");
        WriteBytes(file, bytes);
        TQIFDoc doc;
        QCOMPARE(doc.LoadFromFile(file), result);
        // A failed load leaves no tree, so the test has to return before the payee is looked up
        // through it.
        if (result < 0) {
            QVERIFY(doc.ErrorText().contains(file));
            QVERIFY(!doc.NonInveNode());
            return;
        }
        QCOMPARE(doc.NonInveNode()->Child()->FindSubNode(QStringLiteral("Payee"))->NodeValue(), payee);
    }

    void fileOverTheLimitIsRefused()
    {
        const QString file = m_dir.path() + QStringLiteral("/big.qif");
        // The memo takes 1100 * 1024 = 1,126,400 bytes, just over the 1,048,576 of one megabyte.
        WriteBytes(file, "!Type:Bank\r\nM" + QByteArray(1100 * 1024, 'x') + "\r\n^\r\n");
        VtSetSettingValue(QStringLiteral("Exchange/MaxFileMB"), 1);
        TQIFDoc doc;
        const int result = doc.LoadFromFile(file);
        // The setting is put back before the first comparison, because a failing QCOMPARE returns
        // at once and would leave the low limit in force for later tests.
        VtSetSettingValue(QStringLiteral("Exchange/MaxFileMB"), QVariant());
        QCOMPARE(result, -1);
        QVERIFY2(doc.ErrorText().contains(QStringLiteral("超过导入上限")), qPrintable(doc.ErrorText()));
        // The same file now loads, which shows that its size was the reason for the refusal and
        // not its content.
        QCOMPARE(doc.LoadFromFile(file), 1);
    }

    void unreadableFile()
    {
        TQIFDoc doc;
        QCOMPARE(doc.LoadFromFile(m_dir.path() + QStringLiteral("/missing.qif")), -1);
        QVERIFY(!doc.ErrorText().isEmpty());
        // After a failed load the section is missing altogether, unlike a loaded document, where
        // sections absent from the text still have nodes.
        QVERIFY(!doc.CategoryNode());
    }
};

VT_TEST_CLASS(TestQifDoc)
#include "tst_qifdoc.moc"
