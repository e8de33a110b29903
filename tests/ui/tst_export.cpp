/*
 * Checks how a grid is exported as an HTML table or as comma separated text, down to the bytes and
 * the access mode of the file written. A test usually fills a VtGrid, has TVtExcel read it with
 * ReadFromGrid, and then looks at Html(), Csv() or the file left by SaveToFile. Grid row 0 holds
 * the headers, so data starts at row 1. One test goes through VtExportGridToFile and drives its
 * save dialog with keys and clicks. The saving tests work in temporary directories or on a book
 * made for the test, and several share one fixture whose page is compared with a stored golden
 * file.
 */
#include "VtTest.h"

#include "GridTestKit.h"
#include "VtError.h"
#include "VtFileMode.h"
#include "VtExcel.h"
#include "VtGrid.h"
#include "VtGridBands.h"
#include "VtWriteTarget.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>

using namespace gridtest;

namespace {

// The fixture of the golden file: a hidden key column, a column too narrow
// to export, an empty cell, a cell merged over two columns, one merged over
// two rows, and texts that HTML would take for markup.
void FillFixture(VtGrid &grid)
{
    // Six columns go in and four come out: 代码 at width 0 and 标记 at width 5 are left out. The tests
    // that use this fixture count on that, and a change to any text or width here also changes the
    // page the golden file must match.
    grid.SetColCount(6);
    grid.SetHeaders({"代码", "日期", "人员", "金额", "备注", "标记"});
    const int widths[] = {0, 80, 100, 60, 120, 5};
    for (int c = 0; c < 6; ++c)
        grid.SetColWidths(c, widths[c]);
    grid.SetRowCount(5);
    const QList<QStringList> rows = {
        {"101", "2024-03-01", "A&B <公司>", "12.50", "", "x"},
        {"102", "2024-03-02", "张三", "合并两列", "", "x"},
        {"103", "2024-03-03", "李四", "1.00", "备注\"引号\"", ""},
        {"104", "2024-03-04", "", "2.00", "&nbsp;", ""},
    };
    // Data row r goes to grid row r + 1, because row 0 is the header row. With four data rows the
    // last one lands in row 4, the highest that SetRowCount(5) allows.
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < 6; ++c)
            grid.SetCells(c, r + 1, rows[r][c]);
    // The arguments are column, row, columns covered and rows covered. This one joins 金额 and 备注 in
    // row 2, so 合并两列 stands over both; the next joins 人员 in rows 3 and 4, so 李四 stands over the
    // empty cell below it.
    grid.MergeCells(3, 2, 2, 1);
    grid.MergeCells(2, 3, 1, 2);
}

// One table cell takes several entries of this list: its opening, its colspan if it has one, and
// its text with the closing. Tests that compare entries therefore depend on where the export
// splits them.
QStringList Lines(const TVtExcel &excel)
{
    return excel.Html();
}

} // namespace

// Qt Test runs each private slot as a test. A slot with the same name plus _data runs first and
// fills a table, and the test then runs once for each row, fetching the columns by name with
// QFETCH.
class TestVtExcel : public QObject
{
    Q_OBJECT

private slots:
    // A field is put in quotes only when it holds a comma, a quote or a line break; other texts,
    // the empty one included, come out as they are.
    void csvFieldQuotesWhatItMust_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("field");
        QTest::newRow("plain") << QStringLiteral("张三") << QStringLiteral("张三");
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("comma") << QStringLiteral("1,234.50") << QStringLiteral("\"1,234.50\"");
        // Each quote inside is doubled and the whole is then wrapped, so a text ending in a quote
        // ends in three: two for its own and one that closes the field.
        QTest::newRow("quote") << QStringLiteral("他说\"好\"") << QStringLiteral("\"他说\"\"好\"\"\"");
        QTest::newRow("line break") << QStringLiteral("第一行\n第二行") << QStringLiteral("\"第一行\n第二行\"");
        // A carriage return without a line feed also counts as a line break, since a reader may
        // end the record there.
        QTest::newRow("carriage return") << QStringLiteral("a\rb") << QStringLiteral("\"a\rb\"");
    }
    void csvFieldQuotesWhatItMust()
    {
        QFETCH(QString, text);
        QFETCH(QString, field);
        QCOMPARE(TVtExcel::CsvField(text), field);
    }

    // A text a spreadsheet would run as a formula (a note typed so, or
    // brought by a bank statement) or cut as a number is written as text:
    // in CSV the formula ="…" whose value is the text, in the .XLS table a
    // cell formatted as text. Numbers, negative amounts among them, stay
    // numbers.
    void textCellsAreWrittenAsText_data()
    {
        // The column field is what CsvField must give. The column textCell says whether the same
        // text must get the text format in the HTML table, so both outputs are held to one
        // decision.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("textCell");
        // Quotes are doubled twice here. Inside the formula each quote of the text becomes two;
        // the formula also holds a comma, so the whole is quoted as a CSV field and each of those
        // becomes two again, which makes four.
        QTest::newRow("a link formula")
            << QStringLiteral("=HYPERLINK(\"http://x.cn\",\"点我\")")
            << QStringLiteral("\"=\"\"=HYPERLINK(\"\"\"\"http://x.cn\"\"\"\",\"\"\"\"点我\"\"\"\")\"\"\"") << true;
        // The quotes of the formula wrapper do not by themselves cause CSV quoting: with no comma
        // or line break in the text, the formula is written bare. The next row has a comma and so
        // gets the outer quotes as well.
        QTest::newRow("a command") << QStringLiteral("=cmd|' /C calc'!A0") << QStringLiteral("=\"=cmd|' /C calc'!A0\"")
                                   << true;
        QTest::newRow("@ with a comma") << QStringLiteral("@SUM(1,1)") << QStringLiteral("\"=\"\"@SUM(1,1)\"\"\"") << true;
        QTest::newRow("plus") << QStringLiteral("+86 138 0000") << QStringLiteral("=\"+86 138 0000\"") << true;
        // A leading sign alone does not decide. The text -2+3 is no number and becomes text, while
        // -12.50 and +5 further down are numbers and stay bare.
        QTest::newRow("minus, not a number") << QStringLiteral("-2+3") << QStringLiteral("=\"-2+3\"") << true;
        QTest::newRow("a dash alone") << QStringLiteral("-") << QStringLiteral("=\"-\"") << true;
        QTest::newRow("a tab first") << QStringLiteral("\t=1") << QStringLiteral("=\"\t=1\"") << true;
        QTest::newRow("a line break inside")
            << QStringLiteral("=A1\n第二行") << QStringLiteral("\"=\"\"=A1\n第二行\"\"\"") << true;
        // Read as a number, 00123 would become 123. The card number below has 19 digits, more than
        // the 15 that a spreadsheet keeps, so its last digits would be lost.
        QTest::newRow("leading zeros") << QStringLiteral("00123") << QStringLiteral("=\"00123\"") << true;
        QTest::newRow("a card number") << QStringLiteral("6222021234567890123")
                                       << QStringLiteral("=\"6222021234567890123\"") << true;
        QTest::newRow("a negative amount") << QStringLiteral("-12.50") << QStringLiteral("-12.50") << false;
        // The comma calls for CSV quotes, but the value is still a number, so there is no formula
        // around it and no text format in the table.
        QTest::newRow("a negative amount in thousands")
            << QStringLiteral("-1,234.50") << QStringLiteral("\"-1,234.50\"") << false;
        QTest::newRow("a positive sign") << QStringLiteral("+5") << QStringLiteral("+5") << false;
        QTest::newRow("a share") << QStringLiteral("-9.5%") << QStringLiteral("-9.5%") << false;
        QTest::newRow("zero") << QStringLiteral("0") << QStringLiteral("0") << false;
        // A zero before the decimal point is not a leading zero in the sense of 00123, so 0.50
        // stays a number, as does a lone 0.
        QTest::newRow("a fraction") << QStringLiteral("0.50") << QStringLiteral("0.50") << false;
        QTest::newRow("a date") << QStringLiteral("2024-03-01") << QStringLiteral("2024-03-01") << false;
        QTest::newRow("an = inside") << QStringLiteral("a=b") << QStringLiteral("a=b") << false;
        // A spreadsheet formula can hold a text of at most 255 characters, and this one has 301.
        // The formula form is given up for a quoted field that starts with an apostrophe, which
        // keeps the equals sign from coming first.
        QTest::newRow("a long formula") << QStringLiteral("=") + QString(300, QLatin1Char('x'))
                                        << QStringLiteral("\"'=") + QString(300, QLatin1Char('x')) + QLatin1Char('"')
                                        << true;
    }
    // Each text is tried on CsvField directly and then as a grid cell through both outputs, with a
    // negative amount beside it to show that the text format does not spread to its neighbour.
    void textCellsAreWrittenAsText()
    {
        QFETCH(QString, text);
        QFETCH(QString, field);
        QFETCH(bool, textCell);
        QCOMPARE(TVtExcel::CsvField(text), field);
        VtGrid grid;
        grid.SetColCount(2);
        grid.SetHeaders({"备注", "金额"});
        grid.SetColWidths(0, 120);
        grid.SetColWidths(1, 80);
        grid.SetRowCount(2);
        grid.SetCells(0, 1, text);
        grid.SetCells(1, 1, QStringLiteral("-8.00"));
        TVtExcel excel;
        excel.ReadFromGrid(&grid);
        // Entry 0 is the header line and entry 1 the data row. A text with a line break still
        // fills just one entry, as the break lies within its field. If the row were absent,
        // value() would give an empty string and the comparison would fail without a crash.
        QCOMPARE(excel.Csv().value(1), field + QStringLiteral(",-8.00"));
        // The entries are joined with line feeds because the opening of a cell and its content are
        // separate entries; the patterns below span both.
        const QString html = excel.Html().join(QLatin1Char('\n'));
        const QString asText = QStringLiteral("<td\n style=\"mso-number-format:'\\@';\"\n>");
        // Counting, and not just searching, also shows that the amount cell did not get the text
        // format: a text row must give exactly one such cell, a number row none.
        QCOMPARE(html.count(asText), textCell ? 1 : 0);
        // the amount beside stays a number
        QVERIFY(html.contains(QStringLiteral("<td\n>-8.00</td>")));
    }

    // A cell of several lines keeps them in the .XLS table: a break a
    // spreadsheet keeps within the cell.
    void lineBreaksStayInTheCell()
    {
        VtGrid grid;
        grid.SetColCount(1);
        grid.SetHeaders({"备注"});
        grid.SetColWidths(0, 120);
        grid.SetRowCount(3);
        grid.SetCells(0, 1, QStringLiteral("第一行\n第二行"));
        // The carriage return and line feed together must give one break, not two. The text after
        // it is still escaped, while the break element itself must not be.
        grid.SetCells(0, 2, QStringLiteral("甲\r\n<乙>"));
        TVtExcel excel;
        excel.ReadFromGrid(&grid);
        const QString br = QStringLiteral("<br style=\"mso-data-placement:same-cell;\" />");
        QVERIFY(excel.Html().contains(QStringLiteral(">第一行") + br + QStringLiteral("第二行</td>")));
        QVERIFY(excel.Html().contains(QStringLiteral(">甲") + br + QStringLiteral("&lt;乙&gt;</td>")));
    }

    // The grid export aimed at the open book, by any spelling of its name:
    // refused with the reason, the book as it was.
    void neverWrittenOverTheOpenBook_data() { vttest::AddBookSpellingRows(); }
    // Each spelling of the path is tried in turn against the same expectation: the save raises and
    // the book is unchanged.
    void neverWrittenOverTheOpenBook()
    {
        QFETCH(QString, spelling);
        const vttest::TOpenBookTarget book(spelling);
        QVERIFY(!book.Target.isEmpty());
        VtGrid grid;
        FillFixture(grid);
        TVtExcel excel;
        excel.ReadFromGrid(&grid);
        const QString message = vttest::RaisedMessage([&] { excel.SaveToFile(book.Target); });
        // The wording is checked as well as the failure, so an error for some other reason, such
        // as a path that cannot be opened, does not pass for the refusal.
        QVERIFY2(message.contains(QStringLiteral("正在使用的账簿")), qPrintable(message));
        QVERIFY(book.Unchanged());
    }

    // A full disk (here a size limit): the export raises and the older
    // file stays whole.
    void aFullDiskKeepsTheOlderExport_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("XLS") << QStringLiteral("流水账.XLS");
        QTest::newRow("CSV") << QStringLiteral("流水账.CSV");
    }
    void aFullDiskKeepsTheOlderExport()
    {
        QFETCH(QString, name);
        QTemporaryDir dir;
        const QString file = dir.path() + QLatin1Char('/') + name;
        // The older content must be in place before the limit is set. It is only five bytes long,
        // so it is easily told from even a cut-off export.
        QVERIFY(vttest::WriteReadableFile(file, QByteArrayLiteral("older")));
        VtGrid grid;
        FillFixture(grid);
        TVtExcel excel;
        excel.ReadFromGrid(&grid);
        QString message;
        {
            // The fixture is longer than 100 bytes even as CSV, so both formats run into the
            // limit. The braces end the life of full right after the save, before the results are
            // checked.
            vttest::TFileSizeLimit full{100};
            QVERIFY(full.Set());
            message = vttest::RaisedMessage([&] { excel.SaveToFile(file); });
        }
        QVERIFY2(message.contains(QStringLiteral("文件超过了系统允许的大小")), qPrintable(message));
        QCOMPARE(vttest::FileBytes(file), QByteArrayLiteral("older"));
    }

    // The save dialog of 导出表格: a name typed without an extension gets
    // the one of the file type chosen, and that type is what is written.
    void theSuffixFollowsTheFileType_data()
    {
        // The column downs is how often the Down key is pressed in the type box, starting from the
        // first type. It must follow the order of the filters passed to VtExportGridToFile: Excel
        // 0, HTML 1, CSV 2.
        QTest::addColumn<int>("downs");
        QTest::addColumn<QString>("written");
        QTest::addColumn<bool>("csv");
        QTest::newRow("Excel") << 0 << QStringLiteral("shouzhi.XLS") << false;
        QTest::newRow("HTML") << 1 << QStringLiteral("shouzhi.HTML") << false;
        QTest::newRow("CSV") << 2 << QStringLiteral("shouzhi.CSV") << true;
    }
    void theSuffixFollowsTheFileType()
    {
        QFETCH(int, downs);
        QFETCH(QString, written);
        QFETCH(bool, csv);
        TTempHome home;
        QTemporaryDir dir;
        VtGrid grid;
        FillFixture(grid);
        // The script is handed the dialog and plays the user. A dialog that is not a file dialog,
        // or that lacks one of the widgets looked up, is answered with Rejected.
        TDialogScript script([&](QDialog &d) {
            auto *fd = qobject_cast<QFileDialog *>(&d);
            if (!fd)
                return int(QDialog::Rejected);
            fd->setDirectory(dir.path());
            fd->show();
            // These are the object names inside Qt's own file dialog. A native dialog of the
            // platform has no such child widgets, so the test needs the Qt one.
            auto *types = fd->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
            auto *name = fd->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            auto *buttons = fd->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
            if (!types || !name || !buttons)
                return int(QDialog::Rejected);
            types->setFocus();
            // The type is chosen by key because a combo box emits activated only when the user
            // acts, not when code sets the index, and the dialog must learn of the change.
            for (int i = 0; i < downs; ++i)
                QTest::keyClick(types, Qt::Key_Down);
            name->setFocus();
            // Typed keys are added to what the field already holds, so a suggested name has to go
            // first.
            name->clear();
            QTest::keyClicks(name, QStringLiteral("shouzhi"));
            QTest::mouseClick(buttons->button(QDialogButtonBox::Save), Qt::LeftButton);
            return fd->result();
        });
        QVERIFY(VtExportGridToFile(nullptr, &grid,
                                   {QStringLiteral("Excel文件 (*.XLS)"), QStringLiteral("HTML (*.HTML)"),
                                    QStringLiteral("CSV (*.CSV)")},
                                   QStringLiteral("流水账"), QString(), QString(), QStringLiteral("XLS")));
        // The list must hold exactly one name, which checks the suffix down to its upper case
        // letters and shows that no second visible file was left beside it.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{written});
        const QByteArray bytes = ReadAll(dir.path() + QLatin1Char('/') + written);
        // The first three bytes are the UTF-8 byte order mark, so the page starts after them. The
        // XLS and HTML types both hold an HTML page.
        QCOMPARE(bytes.mid(3).startsWith("<html>"), !csv);
    }

    void csvNameGetsCommaSeparatedValues_data()
    {
        // The last extension of the name decides the format, in upper or lower case alike.
        // 导出.csv.xls is therefore written as an HTML table.
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("csv");
        QTest::newRow("CSV") << QStringLiteral("导出.CSV") << true;
        QTest::newRow("csv") << QStringLiteral("导出.csv") << true;
        QTest::newRow("XLS") << QStringLiteral("导出.XLS") << false;
        QTest::newRow("HTML") << QStringLiteral("导出.HTML") << false;
        QTest::newRow("csv inside the name") << QStringLiteral("导出.csv.xls") << false;
    }
    void csvNameGetsCommaSeparatedValues()
    {
        QFETCH(QString, name);
        QFETCH(bool, csv);
        VtGrid grid;
        FillFixture(grid);
        // This fills the note that the fixture leaves empty in row 1. The expected field is quoted
        // and keeps its bare line feed, while the records themselves end in a carriage return and
        // line feed.
        grid.SetCells(4, 1, QStringLiteral("早餐,午餐\n晚餐"));
        // The filter keeps rows whose date differs from 2024-03-04, so row 4 drops out and three
        // data rows remain. Row 4 is also the lower half of the merged 人员 cell, so the merge is
        // cut by the filter.
        grid.SetFilter(1, QStringLiteral("<>2024-03-04"));
        grid.SetFilterActive(true);
        TVtExcel excel;
        excel.SetTitle(QStringLiteral("流水账"));
        excel.SetSummary(QStringLiteral("合计"));
        excel.ReadFromGrid(&grid);
        QTemporaryDir dir;
        const QString file = dir.path() + QLatin1Char('/') + name;
        excel.SaveToFile(file);
        const QByteArray bytes = ReadAll(file);
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        const QString text = QString::fromUtf8(bytes.mid(3));
        if (!csv) {
            // For the table formats only the start is checked here; the whole page is compared in
            // fixtureMatchesTheGoldenFile.
            QVERIFY(text.startsWith(QStringLiteral("<html>")));
            return;
        }
        // the header row and the shown rows: no hidden or narrow column, no
        // title or summary, the merged cells' text in their first cell, the
        // filtered-out row left out
        QCOMPARE(text, QStringLiteral("日期,人员,金额,备注\r\n"
                                      "2024-03-01,A&B <公司>,12.50,\"早餐,午餐\n晚餐\"\r\n"
                                      "2024-03-02,张三,合并两列,\r\n"
                                      "2024-03-03,李四,1.00,\"备注\"\"引号\"\"\"\r\n"));
    }

    // Compares the file byte for byte with the page stored in the test's resources. An intended
    // change to the markup needs the stored page changed along with it.
    void fixtureMatchesTheGoldenFile()
    {
        VtGrid grid;
        FillFixture(grid);
        TVtExcel excel;
        // The angle brackets here and the ampersand in the summary put markup characters outside
        // the cells too, so the golden file also fixes how these two texts are written.
        excel.SetTitle(QStringLiteral("流水账<全部>"));
        excel.SetSummary(QStringLiteral("合计：4笔 & 23.50元"));
        excel.ReadFromGrid(&grid);
        QCOMPARE(excel.TotalCols(), 4);
        QTemporaryDir dir;
        const QString file = dir.path() + QStringLiteral("/导出.XLS");
        excel.SaveToFile(file);
        const QByteArray expected = ReadAll(QStringLiteral(":/testdata/export_fixture.html"));
        // Without this a stored page that could not be read would show up as a confusing
        // difference in the comparison below.
        QVERIFY(!expected.isEmpty());
        const QByteArray actual = ReadAll(file);
        if (actual != expected) {
            // show the first differing line
            const QList<QByteArray> a = actual.split('\n'), e = expected.split('\n');
            // QCOMPARE leaves the test at its first mismatch, so the report names one line and not
            // two whole pages. The loop stops at the shorter list to stay within both; a
            // difference in length is caught after it.
            for (int i = 0; i < std::min(a.size(), e.size()); ++i)
                QCOMPARE(QString::fromUtf8(a[i]), QString::fromUtf8(e[i]));
            QCOMPARE(a.size(), e.size());
        }
        // Still needed after the loop: bytes that are not valid UTF-8 can decode to the same
        // replacement character, so equal lines of text do not prove equal bytes.
        QCOMPARE(actual, expected);
    }

    // Width 40 is still exported while 5 and 0 are not, which leaves one column. The title cell
    // must then span 1, the number of columns written and not the three in the grid.
    void oneNarrowColumnGivesOneHeaderCell()
    {
        VtGrid grid;
        grid.SetColCount(3);
        grid.SetHeaders({"代码", "名称", "x"});
        grid.SetColWidths(0, 0);
        grid.SetColWidths(1, 40);
        grid.SetColWidths(2, 5);
        TVtExcel excel;
        excel.ReadFromGrid(&grid);
        QCOMPARE(excel.TotalCols(), 1);
        const QStringList lines = Lines(excel);
        QCOMPARE(lines.filter(QStringLiteral("<th width=")),
                 QStringList({"<th width=\"40\" style=\"background:#CCE0F5;\">名称</th>"}));
        QVERIFY(lines.contains(QStringLiteral(
            "<th colspan=\"1\" align=\"center\" style=\"background:#E3E3E3;font-size:18px;height:40px;color:#6699cc;\">")));
    }

    // A merged cell (a group row's caption) that covers a hidden column
    // spans only the columns written.
    void aMergedCellSpansTheColumnsWritten()
    {
        VtGrid grid;
        grid.SetColCount(4);
        grid.SetHeaders({"名称", "代码", "余额", "更多信息"});
        grid.SetColWidths(0, 80);
        grid.SetColWidths(1, 0);
        grid.SetColWidths(2, 80);
        grid.SetColWidths(3, 80);
        grid.SetRowCount(3);
        grid.SetCells(0, 1, QStringLiteral("现金"));
        // The caption covers all four columns, but 代码 has width 0, so the expected colspan is 4 -
        // 1 = 3. The merge in row 2 covers two visible columns and keeps its 2.
        grid.MergeCells(0, 1, 4, 1);
        grid.MergeCells(2, 2, 2, 1);
        grid.SetCells(2, 2, QStringLiteral("88.00"));
        TVtExcel excel;
        excel.ReadFromGrid(&grid);
        const QStringList lines = Lines(excel);
        const int body = int(lines.indexOf(QStringLiteral("<tbody id=\"idRecordBody\">")));
        // The twelve entries are the two data rows in full, so a stray cell for a covered or
        // hidden column would shift them and fail. The empty first cell of row 2 gets a
        // non-breaking space.
        QCOMPARE(lines.mid(body + 1, 12),
                 (QStringList{"<tr>", "<td", " colspan=\"3\"", ">现金</td>", "</tr>", "<tr>", "<td", ">&nbsp;</td>",
                              "<td", " colspan=\"2\"", ">88.00</td>", "</tr>"}));
    }

    // SetRowCount is not called, so there is only the header row. The table body must open and
    // close with nothing between, and texts that were not set fall back to a non-breaking space.
    void noDataRowsAndDefaultTexts()
    {
        VtGrid grid;
        grid.SetColCount(1);
        grid.SetHeaders({"名称"});
        grid.SetColWidths(0, 60);
        TVtExcel excel;
        QCOMPARE(excel.Title(), QStringLiteral("&nbsp;"));
        excel.ReadFromGrid(&grid);
        const QStringList lines = Lines(excel);
        const int body = int(lines.indexOf(QStringLiteral("<tbody id=\"idRecordBody\">")));
        QVERIFY(body > 0);
        QCOMPARE(lines.at(body + 1), QStringLiteral("</tbody>"));
        // Fixed positions counted from the top of the page: a line added to or taken from the head
        // of the export moves both this one and the subtitle.
        QCOMPARE(lines.at(9), QStringLiteral("&nbsp;"));  // title
        QCOMPARE(lines.at(14), QStringLiteral("&nbsp;")); // subtitle
        QVERIFY(lines.contains(QStringLiteral("<strong>&nbsp;</strong>")));
        QCOMPARE(lines.last(), QStringLiteral("</html>"));
    }

    void filteredRowsAreLeftOut()
    {
        VtGrid grid;
        grid.SetColCount(1);
        grid.SetHeaders({"名称"});
        grid.SetColWidths(0, 60);
        grid.SetRowCount(3);
        grid.SetCells(0, 1, QStringLiteral("甲"));
        grid.SetCells(0, 2, QStringLiteral("乙"));
        grid.SetFilter(0, QStringLiteral("甲"));
        grid.SetFilterActive(true);
        TVtExcel excel;
        excel.ReadFromGrid(&grid);
        // The kept row is checked as well as the dropped one, as an export that wrote no rows at
        // all would pass the second check alone.
        QVERIFY(excel.Html().contains(QStringLiteral(">甲</td>")));
        QVERIFY(!excel.Html().contains(QStringLiteral(">乙</td>")));
    }

    // Header bands travel with the table: in HTML a band's caption spans
    // its columns above their headers and a column in no band spans both
    // rows; in CSV a line of captions comes first, each over its first
    // column. A band's hidden key column is left out of its span.
    void bandsHeadTheirColumns()
    {
        VtGrid grid;
        grid.SetColCount(6);
        grid.SetHeaders({"名称", "费用", "盈亏", "代码", "费用", "合计"});
        const char *names[] = {"name", "fq1", "iq1", "key", "fq2", "total"};
        const int widths[] = {80, 50, 50, 0, 50, 60};
        for (int c = 0; c < 6; ++c) {
            // Bands refer to their first and last column by name, so the columns need names before
            // VtSetHeaderBands. The two headers 费用 are alike and could not tell the columns apart.
            grid.SetColumnName(c, QString::fromLatin1(names[c]));
            grid.SetColWidths(c, widths[c]);
        }
        // The first band runs from fq1 to key, grid columns 1 to 3. Column 3 has width 0, so its
        // caption spans 2. The second starts and ends at fq2 and spans 1.
        VtSetHeaderBands(&grid, {{QStringLiteral("fq1"), QStringLiteral("key"), QStringLiteral("1季度")},
                                 {QStringLiteral("fq2"), QStringLiteral("fq2"), QStringLiteral("2季度")}});
        grid.SetRowCount(2);
        for (int c = 0; c < 6; ++c)
            grid.SetCells(c, 1, QString::number(c));
        TVtExcel excel;
        excel.ReadFromGrid(&grid);
        const QStringList html = excel.Html();
        const int first = int(html.indexOf(QStringLiteral("<th width=\"80\" rowspan=\"2\" style=\"background:#CCE0F5;\">名称</th>")));
        QVERIFY(first > 0);
        // Nine entries cover both header rows: four cells of the first, the change of row, and the
        // three headers under the bands. 名称 and 合计 do not come again in the second row because
        // they already span it.
        QCOMPARE(html.mid(first, 9),
                 (QStringList{"<th width=\"80\" rowspan=\"2\" style=\"background:#CCE0F5;\">名称</th>",
                              "<th colspan=\"2\" style=\"background:#CCE0F5;\">1季度</th>",
                              "<th colspan=\"1\" style=\"background:#CCE0F5;\">2季度</th>",
                              "<th width=\"60\" rowspan=\"2\" style=\"background:#CCE0F5;\">合计</th>", "</tr>", "<tr>",
                              "<th width=\"50\" style=\"background:#CCE0F5;\">费用</th>",
                              "<th width=\"50\" style=\"background:#CCE0F5;\">盈亏</th>",
                              "<th width=\"50\" style=\"background:#CCE0F5;\">费用</th>"}));
        // 名称, 盈亏 and 合计 have no caption of their own and leave empty fields, so the caption line
        // has as many fields as the others. Each cell holds its column number, and the absent 3 is
        // the hidden key column.
        QCOMPARE(excel.Csv().mid(0, 3), (QStringList{",1季度,,2季度,", "名称,费用,盈亏,费用,合计", "0,1,2,4,5"}));
        // without bands one header row, as before
        VtSetHeaderBands(&grid, {});
        // The same object reads the grid a second time, so this also shows that nothing of the
        // earlier bands or rows is carried over.
        excel.ReadFromGrid(&grid);
        QCOMPARE(excel.Csv().first(), QStringLiteral("名称,费用,盈亏,费用,合计"));
        QVERIFY(excel.Html().filter(QStringLiteral("rowspan")).isEmpty());
    }

    // An export holds the household's figures: whatever its format, it is
    // the owner's alone, also where it replaces a file others could read.
    void exportsAreTheOwnersAlone_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("replaces");
        QTest::newRow("new XLS") << QStringLiteral("收支统计.XLS") << false;
        QTest::newRow("new HTML") << QStringLiteral("收支统计.HTML") << false;
        QTest::newRow("new CSV") << QStringLiteral("收支统计.CSV") << false;
        QTest::newRow("over a readable XLS") << QStringLiteral("收支统计.XLS") << true;
    }
    void exportsAreTheOwnersAlone()
    {
        QFETCH(QString, name);
        QFETCH(bool, replaces);
        // Set up before any file is made, since the umask takes part in the mode a new file gets.
        vttest::TUsualUmask mask;
        QTemporaryDir dir;
        const QString file = dir.path() + QLatin1Char('/') + name;
        if (replaces)
            QVERIFY(vttest::WriteReadableFile(file));
        VtGrid grid;
        FillFixture(grid);
        TVtExcel excel;
        excel.ReadFromGrid(&grid);
        excel.SaveToFile(file);
        QVERIFY(ReadAll(file).startsWith("\xEF\xBB\xBF"));
        // Octal 0600 is reading and writing for the owner and nothing for group or others. In the
        // replacing row the new file must not take over the wider mode of the old one.
        QCOMPARE(vttest::FileMode(file), 0600);
    }

    // The target lies below a plain file used as if it were a directory. Such a path cannot be
    // opened by any user, whereas a directory without write permission would not stop a test run
    // as root.
    void unwritableFileRaises()
    {
        QTemporaryDir dir;
        const QString blocker = dir.path() + QStringLiteral("/file");
        QFile f(blocker);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("keep");
        f.close();
        // The grid is left as constructed, so reading one with no columns or rows set must also
        // work for the save to be reached.
        VtGrid grid;
        TVtExcel excel;
        excel.ReadFromGrid(&grid);
        QVERIFY_THROWS_EXCEPTION(EVtError, excel.SaveToFile(blocker + QStringLiteral("/out.xls")));
        QCOMPARE(ReadAll(blocker), QByteArray("keep"));
    }
};

// The moc include that follows is needed because a class with Q_OBJECT is declared in this source
// file and not in a header.
VT_TEST_CLASS(TestVtExcel)
#include "tst_export.moc"
