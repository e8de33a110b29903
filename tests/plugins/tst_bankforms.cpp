// Quilmor's bank forms: each bank's detail file through its real form (the
// path typed into the file box, "导入文件" pressed) ending in the detail XML
// the dialog hands back, the failures of the import sequence, the field
// splitting and amount cleaning of the text files, and one whole run through
// the real library.
#include "BankForms.h"
#include "CcbFrm.h"
#include "VtBrowser.h"
#include "VtBankDialog.h"
#include "VtBankRecord.h"
#include "VtDateEdit.h"
#include "VtError.h"
#include "VtExchange.h"
#include "VtFormDisplay.h"
#include "VtPlugInApi.h"
#include "VtPlugInData.h"
#include "VtPlugInTestKit.h"
#include "VtSyncDesigns.h"
#include "VtSyncDetailReader.h"
#include "VtSyncMainForm.h"
#include "VtTBXControlsEdit.h"
#include "VtTest.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLibrary>
#include <QPushButton>
#include <QTemporaryDir>
#include <memory>

using namespace plugintest;

namespace {

// VT_PLUGIN_DATA has to be a string literal, because it is joined to the slash at compile time
// inside QStringLiteral.
QString DataFile(const QString &name)
{
    return QStringLiteral(VT_PLUGIN_DATA "/") + name;
}

// Reads a golden file as UTF-8. A file that cannot be read gives a marker text with its path, so
// the comparison fails and shows which file is missing, where an empty text could equal an empty
// result and pass.
QString ReadText(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("<cannot read %1>").arg(path);
    return QString::fromUtf8(file.readAll());
}

// The detail files as the banks' web banking writes them (GB18030 on a
// Chinese system), one record per kind of row the rules tell apart.
const char *const IcbcFile =
    "中国工商银行账户历史明细\r\n"
    "账号:6222000000000000000\r\n"
    "序号^交易日期^交易场所^摘要^币种^钞汇^收入金额^支出金额^余额\r\n"
    // Quoted fields keep their blanks and doubled quotes.
    "1^2014-11-01^\"北京 西单支行\"^\"工资 代发\"^CNY^钞^5000.00^^15000.00\r\n"
    // An unquoted blank splits the field and shifts the positions after it:
    // the currency lands in the income position.
    "2^2014-11-05^超市 购物^消费^CNY^钞^^88.80^14911.20\r\n"
    "3^2014-11-10^ATM^\"现金取款\"^CNY^钞^^500.00^14411.20\r\n"
    "4^2014-11-30^网银^\"年费 \"\"金卡\"\"\"^CNY^钞^^10.00^14401.20\r\n"
    "5^2014-12-02^网银^消费^CNY^钞^^1.00^14400.20\r\n"
    // The line just before the totals is no record.
    "6^2014-11-25^网银^消费^CNY^钞^^2.00^14398.20\r\n"
    "合计^^^^^^5000.00^601.80^\r\n";

// No record stands between the heading and the totals. With its title line the text has three
// lines, and the import is expected to succeed with an empty document; heading and totals alone,
// two lines, are refused in failures().
const char *const IcbcTotalsAfterHeading =
    "中国工商银行账户历史明细\r\n"
    "序号^交易日期^交易场所^摘要^币种^钞汇^收入金额^支出金额^余额\r\n"
    "合计^^^^^^0.00^0.00^\r\n";

// Amounts with thousands separators are quoted, since the comma is also the field delimiter. In
// row A006 the first date, 31 October, lies outside November and the second, 1 November, inside,
// so the row shows which column decides. Row A007 has both dates past the end.
const char *const BankCommFile =
    "交易日期,记账日期,交易地点,流水号,借方发生额,贷方发生额,余额\n"
    "20141103,20141103,网银,A001,--,\"1,234.50\",\"11,234.50\"\n"
    "20141105,20141105,柜面,A002,200.00,--,11034.50\n"
    "20141108,20141108,ATM取现,A003,\"1,000.00\",--,10034.50\n"
    "20141112,20141112,网银转账,A004,500.00,--,9534.50\n"
    "20141115,20141115,结息,A005,--,3.21,9537.71\n"
    // The filter reads the second date, "TranDate" the first.
    "20141031,20141101,网银,A006,15.00,--,9522.71\n"
    "20141201,20141201,网银,A007,1.00,--,9521.71\n";

// Tabs separate the fields, so "8,000.00" needs no quotes. The first record has stray blanks
// around its date and summary, most others leave currency and cash type empty and so test that the
// later columns keep their positions, and the last record lies one day past the range.
const char *const BocFile =
    "交易日期\t摘要\t币种\t钞汇\t收入\t支出\t余额\n"
    " 2014-11-01\t工资 \t人民币\t钞\t8,000.00\t--\t18,000.00\n"
    "2014-11-06\t转账汇款\t\t\t--\t300.00\t17700.00\n"
    "2014-11-09\t现金存入\t\t\t500.00\t--\t17200.00\n"
    "2014-11-15\t\t\t\t--\t--\t17200.00\n"
    "2014-11-30\t短信服务费\t\t\t--\t2.00\t17198.00\n"
    "2014-12-01\t工资\t\t\t1.00\t--\t17199.00\n"
    // A last empty line is no record.
    "\n";

// Turns UTF-8 source text into the bytes of a GB18030 file. It reads up to the first NUL and
// expects valid UTF-8, so deliberately broken bytes have to be appended to its result and cannot
// be passed through it.
QByteArray Gbk(const char *text)
{
    return VtEncodeGB18030(QString::fromUtf8(text));
}

} // namespace

// The cases share one temporary folder but build a new TBankDialog for each data row, so form
// state does not carry over while written files do. A dialog starts with the range 2014-11-01 to
// 2014-11-30, which formsByVendor() checks and the fixtures and goldens rely on. Data rows stream
// their values in the order in which the columns are added.
class TestBankForms : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function and data row, and skips the function when it
    // fails. Without a valid folder the fixtures could not be written, and the imports would fail
    // for a misleading reason.
    void init() { QVERIFY(m_dir.isValid()); }

    // The forms by bank name: caption, first status, the file box's label,
    // and the 中国农业银行 form for a name without a form of its own.
    void formsByVendor_data()
    {
        QTest::addColumn<QString>("vendor");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("label");
        const QString abc = QStringLiteral("中国农业银行");
        const QString abcStatus = QStringLiteral("正在等待登录农行网银或选择农行网银明细文件");
        // Shared by the forms that import a workbook: 农行, the fallback form and 建行.
        const QString excel = QStringLiteral("请选择要导入的明细Excel文件：");
        QTest::newRow("abc") << abc << abc << abcStatus << excel;
        QTest::newRow("unknown") << QStringLiteral("某某银行") << abc << abcStatus << excel;
        QTest::newRow("icbc") << QStringLiteral("中国工商银行") << QStringLiteral("中国工商银行")
                              << QStringLiteral("请选择工行明细文件") << QStringLiteral("请选择要导入的明细Txt文件：");
        QTest::newRow("bankcomm") << QStringLiteral("交通银行") << QStringLiteral("交通银行")
                                  << QStringLiteral("请选择交通银行明细文件")
                                  << QStringLiteral("请选择要导入的明细CSV文件：");
        QTest::newRow("boc") << QStringLiteral("中国银行") << QStringLiteral("中国银行")
                             << QStringLiteral("请选择中国银行明细文件") << QStringLiteral("请选择要导入的明细CSV文件：");
        // The tests run without a display: 建行's browser cannot start, and
        // its status line says so in place of the first status.
        QTest::newRow("ccb") << QStringLiteral("中国建设银行") << QStringLiteral("中国建设银行")
                             << QStringLiteral("内置浏览器不能启动：没有可用的图形显示。") << excel;
    }
    void formsByVendor()
    {
        QFETCH(QString, vendor);
        QFETCH(QString, caption);
        QFETCH(QString, status);
        QFETCH(QString, label);
        TBankDialog run(vendor);
        // Ends the row here when no form was made, before the lines below dereference it.
        QVERIFY(run.Form);
        QCOMPARE(run.Form->windowTitle(), caption);
        QCOMPARE(run.Status(), status);
        QCOMPARE(run.Form->lblfilename->text(), label);
        QCOMPARE(run.Form->btnimport->text(), QStringLiteral("导入文件"));
        QCOMPARE(run.Form->gbxdate->title(), QStringLiteral("同步日期范围："));
        // The rest of the tests depend on this range: fixture rows dated 2014-10-31 or 2014-12-01
        // count as outside, and the reversed case moves the start just past this end.
        QCOMPARE(run.Form->dtpdatefrom->Date(), TDateTime::FromQDate(QDate(2014, 11, 1)));
        QCOMPARE(run.Form->dtpdateto->Date(), TDateTime::FromQDate(QDate(2014, 11, 30)));
        QCOMPARE(run.Form->ImageList1.size(), 2);
    }

    // Each bank's file ends in the document the dialog hands back, with
    // the bank's name.
    void banks_data()
    {
        QTest::addColumn<QString>("vendor");
        // Read together with "bytes": when bytes is empty this is the full path of a stored data
        // file, otherwise it is the name under which the bytes are written to the temporary
        // folder.
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("golden");
        QTest::newRow("abc") << QStringLiteral("中国农业银行") << DataFile(QStringLiteral("abc-detail.xls"))
                             << QByteArray() << "abc-detail.golden.xml";
        // Saved again by a spreadsheet: date and time cells are the same day and time.
        QTest::newRow("abc date cells") << QStringLiteral("中国农业银行") << DataFile(QStringLiteral("abc-datecells.xls"))
                                        << QByteArray() << "abc-datecells.golden.xml";
        // The import is still expected to succeed and be accepted; a sheet with nothing in row 4
        // is not an error.
        QTest::newRow("abc row 4 empty") << QStringLiteral("中国农业银行") << DataFile(QStringLiteral("abc-empty.xls"))
                                         << QByteArray() << "abc-empty.golden.xml";
        QTest::newRow("icbc") << QStringLiteral("中国工商银行") << "icbc.txt" << Gbk(IcbcFile)
                              << "icbc.golden.xml";
        QTest::newRow("icbc totals after heading") << QStringLiteral("中国工商银行") << "icbc.txt"
                                                   << Gbk(IcbcTotalsAfterHeading) << "icbc-empty.golden.xml";
        QTest::newRow("bankcomm") << QStringLiteral("交通银行") << "bankcomm.csv" << Gbk(BankCommFile)
                                  << "bankcomm.golden.xml";
        // The golden is also used by the byte-order-mark row, retryAfterFailure() and
        // throughLibrary(), so a change to BocFile or to this golden affects those too.
        QTest::newRow("boc") << QStringLiteral("中国银行") << "boc.csv" << Gbk(BocFile) << "boc.golden.xml";
        // Text with a byte-order mark is read by it.
        // 建行: a workbook from row 7 up to the row saying "仅供参考", and a
        // detail page saved from the bank under an .xls name.
        QTest::newRow("ccb spreadsheet") << QStringLiteral("中国建设银行") << DataFile(QStringLiteral("ccb.xls"))
                                         << QByteArray() << "ccb-sheet.xml";
        // The .xls name does not decide how the file is read: the content is a web page, and it
        // must be parsed as one. The counterpart in failures() is a page without the details,
        // which is refused.
        QTest::newRow("ccb saved page") << QStringLiteral("中国建设银行") << DataFile(QStringLiteral("ccbsaved.xls"))
                                        << QByteArray() << "ccb-saved.xml";
        // BocFile is already UTF-8 in the source, so it goes in without Gbk(), after the three
        // mark bytes. It shares its golden with the GB18030 row, because the encoding of the input
        // must leave no trace in the document.
        QTest::newRow("boc utf-8 mark") << QStringLiteral("中国银行") << "boc.csv"
                                        << QByteArray("\xEF\xBB\xBF") + QByteArray(BocFile) << "boc.golden.xml";
    }
    void banks()
    {
        QFETCH(QString, vendor);
        QFETCH(QString, fixture);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, golden);
        const QString path = bytes.isEmpty() ? fixture : WriteFile(fixture, bytes);
        TBankDialog run(vendor);
        run.Import(path);
        // Compared first because a failed import puts its reason into the status, which says more
        // than a difference between two documents.
        QCOMPARE(run.Status(), QStringLiteral("已成功解析数据"));
        QCOMPARE(run.Dialog->result(), int(QDialog::Accepted));
        QCOMPARE(run.Dialog->Vendor(), vendor);
        const QString xml = run.Dialog->DetailXML();
        // With this variable set, the present output replaces the golden in the data folder and
        // the comparison below then reads it back. Such a run passes for whatever the form
        // produced, so the changed goldens have to be looked at by hand.
        if (qEnvironmentVariableIsSet("VT_WRITE_GOLDEN")) {
            // Declared inside the block on purpose: leaving the block closes and flushes the file,
            // so that ReadText() below sees the whole text.
            QFile out(DataFile(golden));
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(xml.toUtf8());
        }
        QCOMPARE(xml, ReadText(DataFile(golden)));
    }

    // A failed step shows its text, hands nothing back and leaves the
    // dialog open for another try.
    void failures_data()
    {
        QTest::addColumn<QString>("vendor");
        // An empty name leaves the file box empty. A name with empty bytes is a path at which no
        // file is created, and a name with bytes is a file written for the row.
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("reversed");
        QTest::addColumn<QString>("status");
        const QString boc = QStringLiteral("中国银行");
        const QString icbc = QStringLiteral("中国工商银行");
        const QByteArray header = Gbk("交易日期\t摘要\t币种\t钞汇\t收入\t支出\t余额\n");
        // Both faults are present at once, an empty file box and a reversed range. The expected
        // text fixes the order of the checks: the file box comes before the dates.
        QTest::newRow("empty file box before the dates") << boc << QString() << QByteArray() << true
                                                         << QStringLiteral("请选择要导入的数据文件！");
        QTest::newRow("dates reversed") << boc << "boc.csv" << Gbk(BocFile) << true
                                        << QStringLiteral("请正确选择日期！");
        // The name must not be used by another test that writes a file, since the temporary folder
        // is shared and the row needs the file to be absent.
        QTest::newRow("missing file") << boc << "none.csv" << QByteArray() << false
                                      << QStringLiteral("要导入的文件不存在");
        QTest::newRow("date not a date")
            << boc << "boc.csv" << header + Gbk("2014-11-01\t工资\t\t\t1.00\t--\t1.00\nabcd-ef-gh\t工资\t\t\t1.00\t--\t2.00\n")
            << false << QStringLiteral("解析数据时发生错误：第3行：日期无效：abcd-ef-gh");
        // The heading, the date and its tab, "工" in GBK, then 0xFF: byte 53.
        const QByteArray broken = header + QByteArray("2014-11-01\t\xB9\xA4\xFF\t");
        // Guards the number in the expected status. The heading has 16 Chinese characters of 2
        // bytes, 6 tabs and a line feed, 39 bytes; the date with its tab adds 11, "工" adds 2, and
        // 0xFF is the next one, byte 53 counted from 1. If the heading is edited, this fails first
        // and the status text has to follow.
        QCOMPARE(header.size() + 11 + 2 + 1, 53);
        QTest::newRow("broken byte") << boc << "boc.csv" << broken << false
                                     << QStringLiteral("解析数据时发生错误：第 53 个字节起不是有效的 GB18030 编码");
        // The record ends after four fields. The status names the sixth, which is 贷方发生额 in the
        // full layout.
        QTest::newRow("short line") << QStringLiteral("交通银行") << "bankcomm.csv"
                                    << Gbk("交易日期,记账日期,交易地点\n20141103,20141103,网银,A001\n") << false
                                    << QStringLiteral("解析数据时发生错误：第2行：缺少第6个字段");
        // The text has a title, a record and totals, enough lines to pass the check on the line
        // count, so the missing heading is what gets reported.
        QTest::newRow("icbc without heading")
            << icbc << "icbc.txt" << Gbk("明细\r\n1^2014-11-01^网银^消费^CNY^钞^^1.00^1.00\r\n合计^^^\r\n") << false
            << QStringLiteral("解析数据时发生错误：未找到明细标题行");
        // A web page under an .xls name. 农行 takes workbooks, so the page is refused with advice to
        // download again, not with a parsing error.
        QTest::newRow("abc not a workbook") << QStringLiteral("中国农业银行") << "abc.xls"
                                            << QByteArray("<html><body>会话已超时</body></html>") << false
                                            << QStringLiteral("不能打开Excel文件，请重新下载");
        // 建行 also accepts a saved page, so this page fails for a different reason than the one
        // above: it holds no account details. The user sees the same text.
        QTest::newRow("ccb neither workbook nor page")
            << QStringLiteral("中国建设银行") << "ccb.xls" << QByteArray("<html><body>会话已超时</body></html>") << false
            << QStringLiteral("不能打开Excel文件，请重新下载");
        // Too few lines to hold a record: said, not left blank.
        QTest::newRow("icbc two lines") << icbc << "icbc.txt" << Gbk("序号^交易日期\r\n合计\r\n") << false
                                        << QStringLiteral("解析数据时发生错误：文件只有2行，没有明细记录");
        QTest::newRow("icbc one line") << icbc << "icbc.txt" << Gbk("序号^交易日期\r\n") << false
                                       << QStringLiteral("解析数据时发生错误：文件只有1行，没有明细记录");
        // Blank lines only (an empty byte array would read the fixture).
        QTest::newRow("icbc empty") << icbc << "icbc.txt" << QByteArray("\r\n\r\n") << false
                                    << QStringLiteral("解析数据时发生错误：文件是空的");
        // A heading without records is an error here, unlike the ICBC file whose heading is
        // followed directly by totals.
        QTest::newRow("boc heading only") << boc << "boc.csv" << header << false
                                          << QStringLiteral("解析数据时发生错误：文件只有1行，没有明细记录");
    }
    void failures()
    {
        QFETCH(QString, vendor);
        QFETCH(QString, fixture);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, reversed);
        QFETCH(QString, status);
        QString path;
        // Without bytes the path is formed but nothing is written, which is what makes the
        // "missing file" row. With an empty name the path stays empty.
        if (!fixture.isEmpty())
            path = bytes.isEmpty() ? m_dir.filePath(fixture) : WriteFile(fixture, bytes);
        TBankDialog run(vendor);
        // Moving the start alone is enough: 2014-12-01 lies after the untouched end, 2014-11-30.
        if (reversed)
            run.Form->dtpdatefrom->SetDate(TDateTime::FromQDate(QDate(2014, 12, 1)));
        run.Import(path);
        QCOMPARE(run.Status(), status);
        QVERIFY(run.Dialog->DetailXML().isEmpty());
        // Asked separately from the dialog's XML, so that the form itself also reports that it has
        // no result.
        QVERIFY(!run.Form->GatherResult());
        // A new QDialog already has the result Rejected, so this shows that the import did not
        // accept the dialog. It does not show that the dialog was closed.
        QCOMPARE(run.Dialog->result(), int(QDialog::Rejected));
        // The button has to be usable again after a failure, as retryAfterFailure() needs it for
        // the second press.
        QVERIFY(run.Form->btnimport->isEnabled());
    }

    // A day the calendar does not have, a date in another order, an account
    // number: each bank names the line and hands nothing back, so nothing
    // reaches the book. Each bank reads its date with its own cut.
    void impossibleDates_data()
    {
        QTest::addColumn<QString>("vendor");
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("status");
        // Parsing errors share this prefix; the line number and the offending text follow it.
        const QString prefix = QStringLiteral("解析数据时发生错误：");
        const QByteArray icbcHead = Gbk("明细\r\n序号^交易日期^交易场所^摘要^币种^钞汇^收入金额^支出金额^余额\r\n"
                                        "1^2014-11-01^网银^工资^CNY^钞^5.00^^5.00\r\n");
        // The ICBC message shows the first ten characters of the field, hence left(10):
        // "6222021234567890" is reported as "6222021234", while the ten-character dates appear
        // whole. The blank line added before the totals takes the place that is not read as a
        // record; without it the bad record itself would be skipped.
        for (const char *date : {"2014-02-29", "2014-13-01", "2014-11-00", "11/13/2014", "6222021234567890"})
            QTest::addRow("icbc %s", date)
                << QStringLiteral("中国工商银行") << "icbc.txt"
                << icbcHead + Gbk("2^") + QByteArray(date) + Gbk("^网银^消费^CNY^钞^^1.00^4.00\r\n\r\n合计^^^\r\n")
                << prefix + QStringLiteral("第4行：日期无效：") + QString::fromLatin1(date).left(10);
        const QByteArray commHead = Gbk("交易日期,记账日期,交易地点,流水号,借方发生额,贷方发生额,余额\n"
                                        "20141103,20141103,网银,A001,--,1.00,1.00\n");
        // These texts are eight characters long, the width of this bank's compact dates, and
        // appear whole in the message. Both date columns get the same text, so the outcome does
        // not depend on which of them is read first.
        for (const char *date : {"20140229", "20141301", "11/13/14"})
            QTest::addRow("bankcomm %s", date)
                << QStringLiteral("交通银行") << "bankcomm.csv"
                << commHead + QByteArray(date) + "," + QByteArray(date) + Gbk(",网银,A002,1.00,--,0.00\n")
                << prefix + QStringLiteral("第3行：日期无效：") + QString::fromLatin1(date);
        const QByteArray bocHead = Gbk("交易日期\t摘要\t币种\t钞汇\t收入\t支出\t余额\n"
                                       "2014-11-01\t工资\t\t\t1.00\t--\t1.00\n");
        for (const char *date : {"2014-02-29", "2014/13/01", "13/11/2014"})
            QTest::addRow("boc %s", date) << QStringLiteral("中国银行") << "boc.csv"
                                          << bocHead + QByteArray(date) + Gbk("\t消费\t\t\t--\t1.00\t0.00\n")
                                          << prefix + QStringLiteral("第3行：日期无效：") + QString::fromLatin1(date);
        QTest::newRow("abc workbook") << QStringLiteral("中国农业银行") << DataFile(QStringLiteral("abc-baddate.xls"))
                                      << QByteArray() << prefix + QStringLiteral("第5行：日期无效：20140229");
        // The number is the row in the sheet: records start at row 7, so row 8 is the second one.
        QTest::newRow("ccb workbook") << QStringLiteral("中国建设银行") << DataFile(QStringLiteral("ccb-baddate.xls"))
                                      << QByteArray() << prefix + QStringLiteral("第8行：日期无效：20140229");
    }
    void impossibleDates()
    {
        QFETCH(QString, vendor);
        QFETCH(QString, fixture);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, status);
        const QString path = bytes.isEmpty() ? fixture : WriteFile(fixture, bytes);
        TBankDialog run(vendor);
        run.Import(path);
        QCOMPARE(run.Status(), status);
        // The text files hold a valid record ahead of the bad one, so an empty document proves
        // that the import is all or nothing.
        QVERIFY(run.Dialog->DetailXML().isEmpty());
        QCOMPARE(run.Dialog->result(), int(QDialog::Rejected));
    }

    // Amounts pass through the bank's cleaning into the document; the sync
    // import page then reads each one or refuses its record, never as 0.
    void bankAmounts_data()
    {
        QTest::addColumn<QString>("vendor");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("read"); // "refused": the page refuses the record
        // The second text is what Money prints after reading, so trailing zeros are gone:
        // "1,234.50" is cleaned to "1234.50" and read as 1234.5. Parentheses mean a negative
        // amount. Currency text or a second decimal point is not stripped or cut off but makes the
        // amount unreadable.
        const std::pair<const char *, const char *> cases[] = {
            {"30.00", "30"}, {"1,234.50", "1234.5"}, {"(30.00)", "-30"}, {"25元", "refused"},
            {"RMB12.00", "refused"}, {"1.2.3", "refused"}};
        // Three banks times six amounts, 18 rows. The bank name picks the branch in bankAmounts(),
        // where the last branch takes any name that is not matched, so a further bank would need a
        // branch of its own.
        for (const char *bank : {"中国工商银行", "交通银行", "中国银行"})
            for (const auto &[amount, read] : cases)
                QTest::addRow("%s %s", bank, amount) << QString::fromUtf8(bank) << QString::fromUtf8(amount)
                                                     << QString::fromUtf8(read);
    }
    void bankAmounts()
    {
        QFETCH(QString, vendor);
        QFETCH(QString, amount);
        QFETCH(QString, read);
        // Needed where the comma is the delimiter: in the 交通银行 file a bare 1,234.50 would split
        // into "1" and "234.50" and push the later fields one place on.
        const QString quoted = QLatin1Char('"') + amount + QLatin1Char('"');
        QString fixture;
        QString text;
        if (vendor == QStringLiteral("中国工商银行")) {
            fixture = QStringLiteral("icbc.txt");
            // The amount goes into the eighth field, 支出金额, with income left empty. The blank line
            // before the totals keeps the record from being the line that is dropped there.
            text = QStringLiteral("明细\r\n序号^交易日期^交易场所^摘要^币种^钞汇^收入金额^支出金额^余额\r\n"
                                  "1^2014-11-02^网银^购物^CNY^钞^^%1^1.00\r\n\r\n合计^^^\r\n")
                       .arg(quoted);
        } else if (vendor == QStringLiteral("交通银行")) {
            fixture = QStringLiteral("bankcomm.csv");
            // The amount goes into 借方发生额, the fifth field; "--" in the sixth means no amount.
            text = QStringLiteral("交易日期,记账日期,交易地点,流水号,借方发生额,贷方发生额,余额\n"
                                  "20141102,20141102,网银,A001,%1,--,1.00\n")
                       .arg(quoted);
        } else {
            // Tabs separate the fields here, so the amount goes in without quotes and its comma
            // does no harm.
            fixture = QStringLiteral("boc.csv");
            text = QStringLiteral("交易日期\t摘要\t币种\t钞汇\t收入\t支出\t余额\n2014-11-02\t购物\t\t\t--\t%1\t1.00\n")
                       .arg(amount);
        }
        TBankDialog run(vendor);
        // Gbk() takes UTF-8 text, so the string is converted first. The temporary byte array
        // behind constData() lives until the end of this statement, which is long enough.
        run.Import(WriteFile(fixture, Gbk(text.toUtf8().constData())));
        // The import succeeds even for amounts that cannot be read, because the form does not
        // judge them; the refusal comes when the amount is read back below.
        QCOMPARE(run.Status(), QStringLiteral("已成功解析数据"));
        const TSyncDetailDocument doc = VtReadSyncDetail(run.Dialog->DetailXML());
        QVERIFY(doc.Valid);
        // The record must still be in the document when its amount is unreadable. The check also
        // guards the access to Records[0] below.
        QCOMPARE(doc.Records.size(), 1);
        // An expense of the bank file arrives as CreditA. An empty optional means unreadable,
        // which keeps it apart from a real zero.
        const std::optional<Money> credit = VtSyncReadMoney(doc.Records[0].Text(QStringLiteral("CreditA")));
        QCOMPARE(credit ? credit->ToString() : QStringLiteral("refused"), read);
    }

    // After a failure the user mends the input and presses again; the
    // second run starts a fresh document.
    void retryAfterFailure()
    {
        const QString path = WriteFile(QStringLiteral("boc.csv"), Gbk(BocFile));
        // One dialog serves both attempts, since the point is what the first one leaves behind.
        TBankDialog run(QStringLiteral("中国银行"));
        run.Form->dtpdatefrom->SetDate(TDateTime::FromQDate(QDate(2014, 12, 1)));
        run.Import(path);
        QCOMPARE(run.Status(), QStringLiteral("请正确选择日期！"));
        run.Form->dtpdatefrom->SetDate(TDateTime::FromQDate(QDate(2014, 11, 1)));
        run.Import(path);
        // Comparing with the complete golden shows that nothing of the failed attempt was added to
        // the document.
        QCOMPARE(run.Dialog->DetailXML(), ReadText(DataFile(QStringLiteral("boc.golden.xml"))));
    }

    // Keyboard: Tab runs from the dates to the file box and the button;
    // Enter in the file box imports.
    void keyboard()
    {
        const QString path = WriteFile(QStringLiteral("icbc.txt"), Gbk(IcbcFile));
        TBankDialog run(QStringLiteral("中国工商银行"));
        run.Dialog->activateWindow();
        // Keyboard focus takes effect in an active window, so the key presses below have to wait
        // for activation.
        QVERIFY(QTest::qWaitForWindowActive(run.Dialog.get()));
        run.Form->dtpdatefrom->setFocus();
        QList<QWidget *> order;
        // Records where each Tab lands. The start date has the focus beforehand and so is missing
        // from the expected list.
        for (int i = 0; i < 3; ++i) {
            // The focused widget is asked for anew each time, because the previous Tab has moved
            // the focus.
            QTest::keyClick(run.Dialog->focusWidget(), Qt::Key_Tab);
            order << run.Dialog->focusWidget();
        }
        QCOMPARE(order, (QList<QWidget *>{run.Form->dtpdateto, run.Form->vclfilename, run.Form->btnimport}));
        run.Form->vclfilename->setFocus();
        QTest::keyClicks(run.Form->vclfilename, path);
        QTest::keyClick(run.Form->vclfilename, Qt::Key_Return);
        QCOMPARE(run.Status(), QStringLiteral("已成功解析数据"));
        QCOMPARE(run.Dialog->DetailXML(), ReadText(DataFile(QStringLiteral("icbc.golden.xml"))));
    }

    // The file box's button opens the file dialog with the bank's filter;
    // the chosen file goes into the box.
    void fileButton()
    {
        const QString path = WriteFile(QStringLiteral("boc.csv"), Gbk(BocFile));
        TBankDialog run(QStringLiteral("中国银行"));
        QStringList filters;
        TScriptedDialogs script([&](QDialog &dialog) {
            auto *files = qobject_cast<QFileDialog *>(&dialog);
            // Answers an unexpected dialog, such as a message box, with a rejection, so the run
            // ends and the comparisons below fail.
            if (!files)
                return int(QDialog::Rejected);
            filters = files->nameFilters();
            files->selectFile(path);
            // accept() is protected in QFileDialog but public in QDialog, hence the cast. The call
            // is virtual, so the file dialog's own version still runs.
            static_cast<QDialog *>(files)->accept();
            return files->result();
        });
        // The handler above has to be installed before this click, since the click opens the file
        // dialog that it answers.
        run.Form->vclfilename->DoClick();
        QCOMPARE(filters, QStringList{QStringLiteral("网银导出文件 (*.CSV *.csv)")});
        QCOMPARE(run.Form->vclfilename->text(), path);
    }

    // 建行's two ways: the web capture (the login button) at start, the file
    // box and "导入文件" once the file mode is chosen; Tab runs through the
    // controls of the way shown.
    void ccbModes_data()
    {
        QTest::addColumn<bool>("fileMode");
        QTest::addColumn<QStringList>("tabOrder");
        // In a group of exclusive radio buttons, Tab stops at the checked one. That is why rbnnet
        // appears in this list and rbnfile in the next, and not both.
        QTest::newRow("web capture") << false << QStringList{"dtpdateto", "rbnnet", "btnlogin"};
        QTest::newRow("detail file") << true << QStringList{"dtpdateto", "rbnfile", "vclfilename", "btnimport"};
    }
    void ccbModes()
    {
        QFETCH(bool, fileMode);
        QFETCH(QStringList, tabOrder);
        TBankDialog run(QStringLiteral("中国建设银行"));
        // A null result means that the bank name led to another form; the check that follows stops
        // before the 建行 controls are used.
        auto *form = qobject_cast<quilmor::TCcbForm *>(run.Form);
        QVERIFY(form);
        QVERIFY(form->rbnnet->isChecked());
        QCOMPARE(form->GroupBox1->title(), QStringLiteral("同步方式："));
        QCOMPARE(form->rbnnet->text(), QStringLiteral("登录网银抓取"));
        QCOMPARE(form->rbnfile->text(), QStringLiteral("导入银行明细文件"));
        QCOMPARE(form->btnlogin->text(), QStringLiteral("登录网银"));
        // The form starts in web capture, as checked above, so the other row needs no click.
        if (fileMode)
            QTest::mouseClick(form->rbnfile, Qt::LeftButton);
        QCOMPARE(form->rbnfile->isChecked(), fileMode);
        // The two ways show opposite sets of controls: login button and browser, or file label,
        // file box and import button. isVisible() is true only when the parents are shown too, so
        // the dialog has to be on screen for these checks.
        QCOMPARE(form->btnlogin->isVisible(), !fileMode);
        QCOMPARE(form->lblfilename->isVisible(), fileMode);
        QCOMPARE(form->vclfilename->isVisible(), fileMode);
        QCOMPARE(form->btnimport->isVisible(), fileMode);
        // The browser's area belongs to web capture and is expected to be visible even where the
        // browser itself cannot start.
        QCOMPARE(form->WB->isVisible(), !fileMode);

        run.Dialog->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(run.Dialog.get()));
        form->dtpdatefrom->setFocus();
        QStringList order;
        // Presses Tab once per expected name, three times for web capture and four for the file
        // mode, after the focus was put on the start date.
        for (qsizetype i = 0; i < tabOrder.size(); ++i) {
            QTest::keyClick(run.Dialog->focusWidget(), Qt::Key_Tab);
            order << run.Dialog->focusWidget()->objectName();
        }
        QCOMPARE(order, tabOrder);

        // And back to the other way.
        QTest::mouseClick(fileMode ? form->rbnnet : form->rbnfile, Qt::LeftButton);
        // The expected values are swapped because the mode has just been switched: a row that
        // began in file mode now shows the login button, and the other row shows the import
        // button.
        QCOMPARE(form->btnlogin->isVisible(), fileMode);
        QCOMPARE(form->btnimport->isVisible(), !fileMode);
    }

    // By keyboard alone: the arrow key picks the file mode, Tab leads to the
    // file box, Enter imports.
    void ccbKeyboard()
    {
        TBankDialog run(QStringLiteral("中国建设银行"));
        auto *form = qobject_cast<quilmor::TCcbForm *>(run.Form);
        QVERIFY(form);
        run.Dialog->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(run.Dialog.get()));
        form->rbnnet->setFocus();
        // An arrow key in an exclusive radio group moves the focus and checks the button it
        // reaches, so no Space or click is needed.
        QTest::keyClick(form->rbnnet, Qt::Key_Right);
        QVERIFY(form->rbnfile->isChecked());
        QVERIFY(form->vclfilename->isVisible());
        QVERIFY(!form->btnlogin->isVisible());
        // Sent to the widget that has the focus now, since the arrow key has moved it away from
        // rbnnet.
        QTest::keyClick(run.Dialog->focusWidget(), Qt::Key_Tab);
        QCOMPARE(run.Dialog->focusWidget(), form->vclfilename);
        QTest::keyClicks(form->vclfilename, DataFile(QStringLiteral("ccb.xls")));
        QTest::keyClick(form->vclfilename, Qt::Key_Return);
        QCOMPARE(run.Status(), QStringLiteral("已成功解析数据"));
        QCOMPARE(run.Dialog->DetailXML(), ReadText(DataFile(QStringLiteral("ccb-sheet.xml"))));
    }

    // A saved page is read where it lies, whatever its name: the file keeps
    // its name, its bytes and its time.
    void ccbSavedPageUntouched_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("saved as .xls") << QStringLiteral("ccb-detail.xls");
        QTest::newRow("without .xls") << QStringLiteral("ccb-detail");
        QTest::newRow("as a page") << QStringLiteral("ccb-detail.html");
    }
    void ccbSavedPageUntouched()
    {
        QFETCH(QString, name);
        // A folder of its own, because the listing below must show exactly one file and the shared
        // folder holds fixtures of other tests.
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        // Two days in the past, so that any rewriting or copying of the file during the import
        // would show as a newer time.
        const QDateTime stamp = QDateTime::currentDateTimeUtc().addDays(-2);
        QVERIFY(vtplugin::CopyDataFile(QStringLiteral("ccbsaved.xls"), path, stamp));
        TBankDialog run(QStringLiteral("中国建设银行"));
        run.Import(path);
        QCOMPARE(run.Status(), QStringLiteral("已成功解析数据"));
        QCOMPARE(run.Dialog->DetailXML(), ReadText(DataFile(QStringLiteral("ccb-saved.xml"))));
        // Catches a renamed file as well as a leftover working copy beside it.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{name});
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QFile original(DataFile(QStringLiteral("ccbsaved.xls")));
        QVERIFY(original.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), original.readAll());
        // Compared in whole seconds, because a file system need not keep the milliseconds of the
        // stamp.
        QCOMPARE(QFileInfo(path).lastModified().toUTC().toSecsSinceEpoch(), stamp.toSecsSinceEpoch());
    }

    // Without a display the browser cannot start: the login button says so
    // and starts nothing, and the detail file is imported as ever.
    void ccbWithoutBrowser()
    {
        TBankDialog run(QStringLiteral("中国建设银行"));
        auto *form = qobject_cast<quilmor::TCcbForm *>(run.Form);
        QVERIFY(form);
        const QString unavailable = QStringLiteral("内置浏览器不能启动：没有可用的图形显示。");
        QTest::mouseClick(form->btnlogin, Qt::LeftButton);
        QCOMPARE(run.Status(), unavailable);
        QCOMPARE(form->btnlogin->text(), QStringLiteral("登录网银"));
        QCOMPARE(form->queryfalse(), 0);
        // Uses the dialog in which the login has just failed, to show that the failure does not
        // block the other way.
        run.Import(DataFile(QStringLiteral("ccb.xls")));
        QCOMPARE(run.Status(), QStringLiteral("已成功解析数据"));
        QCOMPARE(run.Dialog->result(), int(QDialog::Accepted));
        QCOMPARE(run.Dialog->DetailXML(), ReadText(DataFile(QStringLiteral("ccb-sheet.xml"))));
    }

    // The delimiter and blanks split differently: two delimiters in a row make an empty field,
    // while blanks and control characters separate without ever making one. A field that starts
    // with a quote runs to the closing quote and keeps both, with a doubled quote standing for
    // one. So "  a  b ^ c" gives a, b, c, whereas "a^^b" gives a, an empty field, b.
    void splitFields_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("delimiter");
        QTest::addColumn<QStringList>("fields");
        QTest::newRow("two delimiters: an empty field") << "a^^b" << "^" << QStringList{"a", "", "b"};
        QTest::newRow("delimiter at the end: a last empty field") << "a^b^" << "^" << QStringList{"a", "b", ""};
        QTest::newRow("delimiter first") << "^a" << "^" << QStringList{"", "a"};
        QTest::newRow("blanks split, never empty") << "  a  b ^ c" << "^" << QStringList{"a", "b", "c"};
        // The literal is broken after \x01 because a hex escape takes as many hex digits as
        // follow, and "\x01c" would be a single character.
        QTest::newRow("control characters split") << "a\tb\x01" "c" << "," << QStringList{"a", "b", "c"};
        QTest::newRow("quoted keeps blanks and delimiters")
            << "\"x ^ \"\"y\"\"\"^z" << "^" << QStringList{"x ^ \"y\"", "z"};
        // A quote opens a quoted field only at the start of the field; further in it is ordinary
        // text.
        QTest::newRow("quote inside a bare field") << "a\"b,c" << "," << QStringList{"a\"b", "c"};
        QTest::newRow("unclosed quote runs to the end") << "\"a, b" << "," << QStringList{"a, b"};
        QTest::newRow("comma amounts") << "\"1,234.50\",--" << "," << QStringList{"1,234.50", "--"};
        // No text gives no fields at all, not one empty field, so code that reads by position must
        // check the count first.
        QTest::newRow("empty line") << "" << "," << QStringList{};
        QTest::newRow("blank line") << "   " << "," << QStringList{};
        QTest::newRow("ideographic space is text") << QStringLiteral("甲　乙,丙") << ","
                                                   << QStringList{QStringLiteral("甲　乙"), QStringLiteral("丙")};
    }
    void splitFields()
    {
        QFETCH(QString, line);
        QFETCH(QString, delimiter);
        QFETCH(QStringList, fields);
        // The function takes a single character, so the delimiter column must not be empty.
        QCOMPARE(quilmor::VtSplitBankFields(line, delimiter.at(0)), fields);
    }

    // Lines end at CR LF, LF or CR; a last line break adds no line.
    void textLines_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("crlf") << QByteArray("a\r\nb\r\n") << QStringList{"a", "b"};
        QTest::newRow("lf, no last break") << QByteArray("a\nb") << QStringList{"a", "b"};
        QTest::newRow("cr") << QByteArray("a\rb\r") << QStringList{"a", "b"};
        // Only the break at the very end adds no line; an empty line in the middle still counts,
        // so later lines keep their place in the file.
        QTest::newRow("empty line kept") << QByteArray("a\n\nb\n") << QStringList{"a", "", "b"};
        QTest::newRow("empty file") << QByteArray() << QStringList{};
        QTest::newRow("gbk") << Gbk("工资\r\n") << QStringList{QStringLiteral("工资")};
        // The length is given because the bytes contain NULs, at which the constructor would
        // otherwise stop: 2 mark bytes plus 3 characters of 2 bytes make 8. The literal is split
        // after \xFE because the "a" would be taken as part of the hex escape.
        QTest::newRow("utf-16 mark") << QByteArray("\xFF\xFE" "a\0\n\0b\0", 8) << QStringList{"a", "b"};
    }
    void textLines()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        QCOMPARE(quilmor::VtBankTextLines(bytes), lines);
    }

    // The range filter compares calendar days, whatever the time of day of
    // the range; a text that is no date raises.
    void dateRange_data()
    {
        QTest::addColumn<QString>("text");
        // 1 is inside, 0 is a real day outside, -1 is no date. The last two must stay apart: an
        // outside day is skipped quietly, while a bad date has to stop the import.
        QTest::addColumn<int>("inRange"); // -1: raises
        QTest::newRow("start day") << "2014-11-01" << 1;
        QTest::newRow("end day") << "2014-11-30" << 1;
        QTest::newRow("compact end day") << "20141130" << 1;
        QTest::newRow("slashes") << "2014/11/15" << 1;
        QTest::newRow("day before") << "2014-10-31" << 0;
        QTest::newRow("day after") << "2014-12-01" << 0;
        QTest::newRow("no date") << "abcdefgh" << -1;
        QTest::newRow("empty") << "" << -1;
        QTest::newRow("dots") << "2014.11.15" << 1;
        // 2012 is a leap year, so this is a real day that merely lies outside the range, unlike
        // the same day of 2014 below.
        QTest::newRow("leap day") << "2012-02-29" << 0;
        // Days the calendar does not have are no dates: never moved into the
        // month (2014-02-28) or to 2000-01-01, which would skip them unseen.
        QTest::newRow("february 29 of 2014") << "2014-02-29" << -1;
        QTest::newRow("november 31") << "2014-11-31" << -1;
        QTest::newRow("month 13") << "2014-13-01" << -1;
        QTest::newRow("compact month 13") << "20141301" << -1;
        QTest::newRow("month first") << "11/13/2014" << -1;
        // The first eight digits alone would pass as 12 February 6222. The two left over make the
        // text no date, so it raises and is not skipped as a day outside the range.
        QTest::newRow("account number") << "6222021234" << -1;
        QTest::newRow("text after the day") << "2014-11-1x" << -1;
        QTest::newRow("two separators") << "2014-11/15" << -1;
    }
    void dateRange()
    {
        QFETCH(QString, text);
        QFETCH(int, inRange);
        // The odd times are the point. 2014-11-01 without a time is midnight, before 13:00, so
        // comparing full times would drop the first day of the range.
        const TDateTime from = TDateTime::FromQDate(QDate(2014, 11, 1), QTime(13, 0));
        const TDateTime end = TDateTime::FromQDate(QDate(2014, 11, 30), QTime(8, 0));
        if (inRange < 0)
            QVERIFY_THROWS_EXCEPTION(EVtError, TDetailFormKit::InDateRange(text, from, end));
        else
            QCOMPARE(TDetailFormKit::InDateRange(text, from, end), inRange == 1);
    }

    // The cleaning removes commas and turns a text that is exactly "--" into "0". It neither trims
    // nor checks, so " 12.00 " and "-" pass unchanged, and unreadable amounts reach the import
    // page, which refuses them.
    void normalizeAmount_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("amount");
        QTest::newRow("grouped") << "1,234.50" << "1234.50";
        QTest::newRow("millions") << "1,000,000" << "1000000";
        QTest::newRow("none") << "--" << "0";
        QTest::newRow("one dash stays") << "-" << "-";
        QTest::newRow("empty stays") << "" << "";
        QTest::newRow("blanks stay") << " 12.00 " << " 12.00 ";
    }
    void normalizeAmount()
    {
        QFETCH(QString, text);
        QFETCH(QString, amount);
        QCOMPARE(quilmor::NormalizeAmount(text), amount);
    }

    // The whole run through the real library: the dialog runner picks the
    // fixture in the file dialog and presses "导入文件"; the texts handed back
    // are the document and the bank.
    void throughLibrary()
    {
        const QString path = WriteFile(QStringLiteral("boc.csv"), Gbk(BocFile));
        QLibrary library(QCoreApplication::applicationDirPath() + QStringLiteral("/plugins/libquilmor.so"));
        // Has to be set before load(). It keeps the library in memory after unload(), so code and
        // static data that Qt may still refer to do not vanish.
        library.setLoadHints(QLibrary::PreventUnloadHint);
        QVERIFY2(library.load(), qPrintable(library.errorString()));
        auto getAcctDetail = reinterpret_cast<TVtGetAcctDetailFunc>(library.resolve(VtPlugInGetAcctDetailName));
        QVERIFY(getAcctDetail);
        QString shownStatus;
        // This handler runs twice, one call inside the other. The bank's dialog comes first and
        // finds the box; DoClick() then opens the file dialog, which enters the handler again and
        // takes the branch at the top.
        TScriptedDialogs script([&](QDialog &dialog) {
            if (auto *files = qobject_cast<QFileDialog *>(&dialog)) {
                files->selectFile(path);
                static_cast<QDialog *>(files)->accept();
                return files->result();
            }
            auto *box = dialog.findChild<TVtComboEdit *>(QStringLiteral("vclfilename"));
            auto *import = dialog.findChild<QPushButton *>(QStringLiteral("btnimport"));
            // If a control is missing, the dialog is rejected, so that getAcctDetail returns and
            // the comparisons fail without a null pointer being used.
            if (!box || !import)
                return int(QDialog::Rejected);
            // Returns once the file dialog is closed, so the path is in the box before the import
            // button is pressed.
            box->DoClick();
            import->click();
            // The status is copied here, while the dialog exists; after the call returns the label
            // can no longer be relied on.
            if (auto *status = dialog.findChild<QLabel *>(QStringLiteral("lblstatushint")))
                shownStatus = status->text();
            return dialog.result();
        });
        // Passed by address, so the library can set the pointer to a text of its own; the name is
        // therefore read again after the call.
        const char16_t *vendor = u"中国银行";
        // The range carries times of day, 13:00 and 08:00, yet the result must equal the golden
        // made with plain days, including the records of 1 and 30 November.
        const double from = TDateTime::FromQDate(QDate(2014, 11, 1), QTime(13, 0)).ToDays();
        const double end = TDateTime::FromQDate(QDate(2014, 11, 30), QTime(8, 0)).ToDays();
        const char16_t *xml = getAcctDetail(&vendor, from, end);
        // No event loop runs after the call, so objects left to deleteLater() would linger. They
        // are deleted here, before the library is let go.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(shownStatus, QStringLiteral("已成功解析数据"));
        QCOMPARE(Text(xml), ReadText(DataFile(QStringLiteral("boc.golden.xml"))));
        QCOMPARE(Text(vendor), QStringLiteral("中国银行"));
        library.unload();
    }

private:
    // Opening for writing empties an existing file, so rows can reuse a name. The file is closed
    // on return, before the form reads it. The path is returned even if the file could not be
    // opened, and the import then reports a missing file.
    QString WriteFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
        return path;
    }

    // Removed with its contents when the test object is destroyed. Files stay from one test to the
    // next until then.
    QTemporaryDir m_dir;
};

VT_TEST_CLASS(TestBankForms)
#include "tst_bankforms.moc"
