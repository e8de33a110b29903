// The sheet readers: what each cell of a CSV, .xls and .xlsx file reads as,
// and that a hostile or broken file is refused with a reason and nothing
// loaded. The .xls workbooks are committed (tools/mkxls writes them); the
// .xlsx workbooks are zipped here so each row shows the XML it reads.
#include "VtExchange.h"
#include "VtExchangeTestKit.h"
#include "VtZipKit.h"
#include "VtSettings.h"
#include "VtSheetFile.h"
#include "VtTest.h"
#include "VtExcel.h"
#include "VtGrid.h"


using namespace exchangetest;

namespace {

// Cells of type "s" refer to these entries by position from 0. Entry 1 is split into two rich runs
// that must be joined, with the trailing blank kept, to "工资收入 ". The rPh elements of entries 1 and
// 2 are phonetic hints, and their text must not reach the cell.
const char *kSharedStrings =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
    "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
    "<si><t>交易日期</t></si>"
    "<si><r><t>工资</t></r><r><rPr><b/></rPr><t xml:space=\"preserve\">收入 </t></r>"
    "<rPh sb=\"0\" eb=\"2\"><t>こうし</t></rPh></si>"
    "<si><t>Chinese 中文</t><rPh><t>x</t></rPh></si>"
    "</sst>";

// A cell's s attribute is a position in cellXfs, from 0: 1 is format 14, 2 is 22, 3 the custom
// date 164, 4 is format 4 and 5 the custom number 165. The entry in cellStyleXfs must not be
// counted; if it were, every position would shift by one and s="4" would read as a date. Format
// 165 has a "d" in quotes and in [Red], neither of which makes it a date.
const char *kStyles =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
    "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
    "<numFmts count=\"2\"><numFmt numFmtId=\"164\" formatCode=\"yyyy&quot;年&quot;m&quot;月&quot;d&quot;日&quot;\"/>"
    "<numFmt numFmtId=\"165\" formatCode=\"[Red]0.00&quot;d&quot;\"/></numFmts>"
    "<cellStyleXfs count=\"1\"><xf numFmtId=\"14\"/></cellStyleXfs>"
    "<cellXfs count=\"6\"><xf numFmtId=\"0\"/><xf numFmtId=\"14\"/><xf numFmtId=\"22\"/><xf numFmtId=\"164\"/>"
    "<xf numFmtId=\"4\"/><xf numFmtId=\"165\"/></cellXfs>"
    "</styleSheet>";

// A workbook of one sheet "明细" with the given sheetData content.
QByteArray Xlsx(const QByteArray &sheetData, bool date1904 = false, const QByteArray &sheetPrefix = QByteArray())
{
    // The reader reaches the sheet by a chain: this part names the workbook, the workbook's r:id
    // names a relationship in workbookRels, and that one names the sheet file. A change to a path
    // or id here has to be made in the matching part too.
    const QByteArray rels =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
        "officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>";
    const QByteArray workbook =
        QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                   "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                   "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">")
        + (date1904 ? "<workbookPr date1904=\"1\"/>" : "<workbookPr/>")
        + QByteArray("<sheets><sheet name=\"明细\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>");
    // Two targets are relative to the xl folder and the one for the shared strings is absolute, so
    // both spellings have to be resolved for the cells to read correctly.
    const QByteArray workbookRels =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
        "worksheet\" Target=\"worksheets/sheet1.xml\"/>"
        "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
        "sharedStrings\" Target=\"/xl/sharedStrings.xml\"/>"
        "<Relationship Id=\"rId3\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
        "styles\" Target=\"styles.xml\"/></Relationships>";
    // The prefix lands between the XML declaration and the root element, the place where a DOCTYPE
    // belongs. The sheetData is inserted as it is, so a caller has to escape its own text, as in
    // A1&amp;"x".
    const QByteArray sheet = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + sheetPrefix
                             + "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                               "<sheetData>"
                             + sheetData + "</sheetData></worksheet>";
    return ZipBytes({{QStringLiteral("[Content_Types].xml"), "<Types/>"},
                     {QStringLiteral("_rels/.rels"), rels},
                     {QStringLiteral("xl/workbook.xml"), workbook},
                     {QStringLiteral("xl/_rels/workbook.xml.rels"), workbookRels},
                     {QStringLiteral("xl/sharedStrings.xml"), kSharedStrings},
                     {QStringLiteral("xl/styles.xml"), kStyles},
                     {QStringLiteral("xl/worksheets/sheet1.xml"), sheet}});
}

// The first sheet as rows joined by "\n", cells by "|".
QString Dump(const TVtSheetFile &file, int sheet = 0)
{
    // Sheets count from 0, rows and columns from 1. Each row is written to the full column count,
    // so a short row shows its blank cells: "1" in a three-column sheet becomes "1||". A line
    // break inside a cell looks the same as the end of a row, which the expected grids have to
    // allow for.
    QStringList rows;
    for (int r = 1; r <= file.RowCount(sheet); ++r) {
        QStringList cells;
        for (int c = 1; c <= file.ColCount(sheet); ++c)
            cells << file.Cell(sheet, r, c);
        rows << cells.join(QLatin1Char('|'));
    }
    return rows.join(QLatin1Char('\n'));
}

// VT_EXCHANGE_DATA must be defined by the build as a string literal, since it is joined to the "/"
// at compile time.
QString DataFile(const QString &name)
{
    return QStringLiteral(VT_EXCHANGE_DATA "/") + name;
}

} // namespace

class TestSheetFile : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

private slots:
    void initTestCase() { PrivateSettings(); }
    // Qt Test calls this after every data row, also a failed one, so the 1 MB limit that some rows
    // of hostile() set does not carry over to the next row.
    void cleanup() { VtSetSettingValue(QStringLiteral("Exchange/MaxFileMB"), QVariant()); }

    void csv_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("grid");
        QTest::addColumn<QString>("delimiter");
        QTest::newRow("comma, last line without break") << QByteArray("a,b\nc,d") << "a|b\nc|d" << ",";
        QTest::newRow("byte-order mark, CR LF")
            << QByteArray("\xEF\xBB\xBF日期,金额\r\n2014-11-13,12.50\r\n") << "日期|金额\n2014-11-13|12.50" << ",";
        QTest::newRow("GBK without a mark")
            << QByteArray("\xC8\xD5\xC6\xDA,\xD5\xAA\xD2\xAA\n1,\xB9\xA4\xD7\xCA\n")
            << "日期|摘要\n1|工资" << ",";
        QTest::newRow("UTF-8 without a mark") << QByteArray("摘要;金额\n工资;1\n") << "摘要|金额\n工资|1" << ";";
        QTest::newRow("quoted comma, quote and line break")
            << QByteArray("a,b\n\"x,y\",\"say \"\"hi\"\"\"\n\"two\nlines\",z\n")
            << "a|b\nx,y|say \"hi\"\ntwo\nlines|z" << ",";
        // A comma would split both lines too, into two cells each, while the semicolon gives
        // three; the commas must stay within their cells.
        QTest::newRow("semicolon with commas in text")
            << QByteArray("a;b,c;d\n1;2,5;3\n") << "a|b,c|d\n1|2,5|3" << ";";
        QTest::newRow("tab") << QByteArray("a\tb\n1\t2\n") << "a|b\n1|2" << "\t";
        // The blank line is kept as a row, so row numbers still match the lines of the file, and
        // both it and the short row are filled up to the three columns of the first.
        QTest::newRow("empty line and short rows keep their places")
            << QByteArray("a,b,c\n\n1\n") << "a|b|c\n||\n1||" << ",";
        // With no separator in the text there is nothing to detect, and the comma is reported.
        QTest::newRow("one column") << QByteArray("x\ny\n") << "x\ny" << ",";
        // The form ="text" is taken off and the text inside kept. The comma in ="1,234.50" does
        // not split the field although the field starts with an equals sign and not a quote. A
        // blank before the equals sign is dropped, while the tab inside the quotes stays.
        QTest::newRow("cells guarded for Excel")
            << QByteArray("=\"交易日期\",=\"金额\",摘要\n=\"20150105\",=\"1,234.50\",=\"工资\"\n"
                          " =\"\t20150106\",=\"say \"\"hi\"\"\",plain\n")
            << "交易日期|金额|摘要\n20150105|1,234.50|工资\n\t20150106|say \"hi\"|plain" << ",";
        // Two layers of quoting are undone in turn. The CSV layer turns "=""@SUM(1,1)""" into
        // ="@SUM(1,1)", and the guard layer turns that into @SUM(1,1). In the second cell the
        // doubled quotes around x are halved twice, ending as one on each side.
        QTest::newRow("a text cell quoted for its comma or line break")
            << QByteArray("a,b\n\"=\"\"@SUM(1,1)\"\"\",\"=\"\"=A1\n\"\"\"\"x\"\"\"\"\"\"\"\n")
            << "a|b\n@SUM(1,1)|=A1\n\"x\"" << ",";
        // After the CSV layer the cells are ="x" y and =" and neither is an equals sign followed
        // by one complete quoted text, so nothing more may be removed.
        QTest::newRow("a quoted field only like one stays as it is")
            << QByteArray("a,b\n\"=\"\"x\"\" y\",\"=\"\"\"\n") << "a|b\n=\"x\" y|=\"" << ",";
        QTest::newRow("an equals sign elsewhere is text")
            << QByteArray("a,b\n=1+2,x=\"y\"\n") << "a|b\n=1+2|x=\"y\"" << ",";
    }
    void csv()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, grid);
        QFETCH(QString, delimiter);
        TVtSheetFile file;
        // The name serves only for the sheet: its base name without the extension becomes the
        // title of the single sheet.
        QVERIFY2(file.LoadCsv(bytes, QStringLiteral("流水.csv")), qPrintable(file.ErrorText()));
        QCOMPARE(file.SheetCount(), 1);
        QCOMPARE(file.SheetName(0), QStringLiteral("流水"));
        QCOMPARE(Dump(file), grid);
        QCOMPARE(QString(file.Delimiter()), delimiter);
    }

    // The grid export's own files read back cell for cell as the screen
    // shows them: texts a spreadsheet would take for a formula or a number,
    // negative amounts, line breaks, quotes and markup, in CSV and in the
    // .XLS table.
    void ourOwnExportsReadBack_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("CSV") << QStringLiteral("流水账.CSV");
        QTest::newRow("XLS") << QStringLiteral("流水账.XLS");
    }
    void ourOwnExportsReadBack()
    {
        QFETCH(QString, name);
        // Each text is one that could change on its way through a spreadsheet file: leading
        // equals, at and plus signs, the zeros of 00123, a 19-digit number that a double cannot
        // hold exactly, a line break beside quotes, markup characters, and an emoji that takes two
        // UTF-16 units.
        const QList<QStringList> rows = {
            {QStringLiteral("=HYPERLINK(\"http://x.cn\",\"点我\")"), QStringLiteral("-12.50")},
            {QStringLiteral("=cmd|' /C calc'!A0"), QStringLiteral("-1,234.50")},
            {QStringLiteral("@SUM(1,1)"), QStringLiteral("00123")},
            {QStringLiteral("+86 138"), QStringLiteral("6222021234567890123")},
            {QStringLiteral("早餐,\"午餐\"\n晚餐"), QStringLiteral("<b>A&B</b>")},
            {QStringLiteral("-"), QStringLiteral("😀 美元")},
        };
        VtGrid grid;
        grid.SetColCount(2);
        grid.SetHeaders({"备注", "金额"});
        grid.SetColWidths(0, 120);
        grid.SetColWidths(1, 80);
        grid.SetRowCount(int(rows.size()) + 1);
        // Grid row 0 holds the headers, so text r goes to grid row r + 1. SetCells takes the
        // column first, unlike TVtSheetFile::Cell, which takes sheet, row and column.
        for (int r = 0; r < rows.size(); ++r)
            for (int c = 0; c < 2; ++c)
                grid.SetCells(c, r + 1, rows[r][c]);
        TVtExcel excel;
        excel.SetTitle(QStringLiteral("流水账"));
        excel.ReadFromGrid(&grid);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        excel.SaveToFile(path);
        TVtSheetFile file;
        QVERIFY2(file.LoadFromFile(path), qPrintable(file.ErrorText()));
        // the table's header row: the first under the title rows of a table
        int header = 1;
        // The number of title rows above the table is not assumed. If no header is found the loop
        // ends one past the last row, and the check below then fails and prints the whole sheet.
        while (header <= file.RowCount(0) && file.Cell(0, header, 1) != QStringLiteral("备注"))
            ++header;
        QVERIFY2(header <= file.RowCount(0), qPrintable(Dump(file)));
        // Cells count from 1 in the file: with the header in row 3, rows[0][1] is expected at row
        // 4, column 2.
        for (int r = 0; r < rows.size(); ++r)
            for (int c = 0; c < 2; ++c)
                QCOMPARE(file.Cell(0, header + 1 + r, c + 1), rows[r][c]);
    }

    void xls_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("text");
        // Both workbooks must give the same texts. In the 1904 one the date cells are counted from
        // another first day, so a reader that ignored the workbook's date base would be about four
        // years off.
        for (const char *name : {"statement.xls", "statement1904.xls"}) {
            const QString f = QString::fromLatin1(name);
            QTest::addRow("%s title", name) << f << 1 << 1 << QStringLiteral("交易日期");
            QTest::addRow("%s integer date number", name) << f << 2 << 1 << QStringLiteral("20141113");
            QTest::addRow("%s integer amount", name) << f << 2 << 3 << QStringLiteral("100500");
            QTest::addRow("%s decimal", name) << f << 2 << 4 << QStringLiteral("12345.67");
            QTest::addRow("%s date-time", name) << f << 2 << 5 << QStringLiteral("2014-11-13 10:05:00");
            QTest::addRow("%s date", name) << f << 3 << 1 << QStringLiteral("2014-11-14");
            QTest::addRow("%s negative decimal", name) << f << 3 << 3 << QStringLiteral("-0.1");
            QTest::addRow("%s thirteen digits", name) << f << 3 << 4 << QStringLiteral("1234567890123");
            QTest::addRow("%s empty cell", name) << f << 3 << 5 << QString();
            QTest::addRow("%s Chinese", name) << f << 3 << 2 << QStringLiteral("超市购物");
        }
    }
    void xls()
    {
        QFETCH(QString, fileName);
        QFETCH(int, row);
        QFETCH(int, col);
        QFETCH(QString, text);
        TVtSheetFile file;
        QVERIFY2(file.LoadFromFile(DataFile(fileName)), qPrintable(file.ErrorText()));
        // The shape of the workbook is checked again for every cell row, so a cell test cannot
        // pass on a sheet that was read with rows or columns missing. The second sheet is read as
        // well, to show that its cells are not mixed with the first.
        QCOMPARE(file.SheetCount(), 2);
        QCOMPARE(file.SheetName(0), QStringLiteral("流水"));
        QCOMPARE(file.SheetName(1), QStringLiteral("说明"));
        QCOMPARE(file.RowCount(0), 4);
        QCOMPARE(file.ColCount(0), 5);
        QCOMPARE(file.Cell(0, row, col), text);
        QCOMPARE(file.Cell(1, 1, 1), QStringLiteral("第二张表"));
    }

    void xlsx_data()
    {
        QTest::addColumn<QByteArray>("sheetData");
        QTest::addColumn<bool>("date1904");
        QTest::addColumn<QString>("grid");
        QTest::newRow("integers")
            << QByteArray("<row r=\"1\"><c r=\"A1\"><v>20141113</v></c><c r=\"B1\"><v>100500.0</v></c></row>") << false
            << "20141113|100500";
        // Values are cut to 15 significant digits, which turns 0.30000000000000004 into 0.3. The
        // number format does not shape the text: the cell with s="4" reads 12.5 without padded
        // decimals, and -1E-3 is written out without its exponent.
        QTest::newRow("decimals, shortest")
            << QByteArray("<row r=\"1\"><c r=\"A1\"><v>0.30000000000000004</v></c><c r=\"B1\" s=\"4\"><v>12.5</v></c>"
                          "<c r=\"C1\"><v>-1E-3</v></c></row>")
            << false << "0.3|12.5|-0.001";
        // 41956 counts days from 1899-12-30 and gives 2014-11-13. The fraction .420138888891 of a
        // day is 10 hours and 5 minutes, and it has to be rounded to whole seconds to read
        // 10:05:00.
        QTest::newRow("built-in date and date-time")
            << QByteArray("<row r=\"1\"><c r=\"A1\" s=\"1\"><v>41956</v></c><c r=\"B1\" s=\"2\"><v>41956.420138888891</v></c></row>")
            << false << "2014-11-13|2014-11-13 10:05:00";
        // The same number 41956 stands in both cells, so only the format decides: s="3" makes it a
        // date, s="5" leaves it a number.
        QTest::newRow("custom date format")
            << QByteArray("<row r=\"1\"><c r=\"A1\" s=\"3\"><v>41956</v></c><c r=\"B1\" s=\"5\"><v>41956</v></c></row>")
            << false << "2014-11-13|41956";
        // The 1904 date system starts 1462 days later, so 40494 here is the day that 41956 is in
        // the other workbooks.
        QTest::newRow("1904 workbook")
            << QByteArray("<row r=\"1\"><c r=\"A1\" s=\"1\"><v>40494</v></c></row>") << true << "2014-11-13";
        QTest::newRow("shared strings: rich runs, no phonetic run")
            << QByteArray("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c>"
                          "<c r=\"C1\" t=\"s\"><v>2</v></c></row>")
            << false << "交易日期|工资收入 |Chinese 中文";
        // A formula cell gives its stored result, not its formula: B1 reads 现金x and E1 reads 2. A
        // true boolean reads as TRUE, and the error cell D1 as an empty text that still keeps its
        // column.
        QTest::newRow("inline, formula string, boolean, error")
            << QByteArray("<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>现金</t></is></c>"
                          "<c r=\"B1\" t=\"str\"><f>A1&amp;\"x\"</f><v>现金x</v></c>"
                          "<c r=\"C1\" t=\"b\"><v>1</v></c><c r=\"D1\" t=\"e\"><v>#DIV/0!</v></c>"
                          "<c r=\"E1\"><f>1+1</f><v>2</v></c></row>")
            << false << "现金|现金x|TRUE||2";
        // Row 1 is absent from the XML and must come back as an empty row. Cells without a
        // reference take the next column, so 1 and 2 are A2 and B2, and E2 then leaves C and D
        // blank. The row without a number follows row 2 and becomes row 3.
        QTest::newRow("sparse rows and cells without references")
            << QByteArray("<row r=\"2\"><c><v>1</v></c><c><v>2</v></c><c r=\"E2\"><v>5</v></c></row>"
                          "<row><c t=\"inlineStr\"><is><t>下一行</t></is></c></row>")
            << false << "||||\n1|2|||5\n下一行||||";
    }
    void xlsx()
    {
        QFETCH(QByteArray, sheetData);
        QFETCH(bool, date1904);
        QFETCH(QString, grid);
        const QString path = m_dir.filePath(QStringLiteral("book.xlsx"));
        WriteBytes(path, Xlsx(sheetData, date1904));
        TVtSheetFile file;
        QVERIFY2(file.LoadFromFile(path), qPrintable(file.ErrorText()));
        QCOMPARE(file.SheetCount(), 1);
        QCOMPARE(file.SheetName(0), QStringLiteral("明细"));
        QCOMPARE(Dump(file), grid);
    }

    // Each refused file: a reason naming what is wrong and nothing loaded.
    void hostile_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("limitMB");
        QTest::addColumn<QString>("reason");
        const QByteArray good = Xlsx("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>");
        // The part is 3 MiB of blanks against a limit of 1 MB, and the expected reason is the one
        // for the unpacked size, not for the size of the file on disk.
        QTest::newRow("inflating entry") << "bomb.xlsx"
                                         << ZipBytes({{QStringLiteral("xl/workbook.xml"), QByteArray(3 * 1024 * 1024, ' ')}})
                                         << 1 << "解压后超过导入上限";
        // The entries are all empty, so their number alone has to cause the refusal; no size limit
        // comes into play.
        TEntries many;
        for (int i = 0; i < 100000; ++i)
            many.append({QStringLiteral("e%1").arg(i), QByteArray()});
        QTest::newRow("100000 entries") << "many.xlsx" << ZipBytes(many) << 0 << "个条目，超过上限";
        QTest::newRow("DOCTYPE")
            << "doctype.xlsx"
            << Xlsx("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>", false,
                    "<!DOCTYPE worksheet [<!ENTITY x \"y\">]>")
            << 0 << "DOCTYPE";
        // Each pass wraps the text so far in one more element. Inside worksheet and sheetData the
        // innermost of the 65 lies 67 levels deep, counted from the root.
        QByteArray deep;
        for (int i = 0; i < 65; ++i)
            deep = "<x>" + deep + "</x>";
        QTest::newRow("65 levels") << "deep.xlsx" << Xlsx(deep) << 0 << "嵌套超过 64 层";
        // A zip archive keeps its directory at the end, so cutting the file in half takes the
        // directory away.
        QTest::newRow("truncated zip") << "cut.xlsx" << good.left(good.size() / 2) << 0 << "不完整";
        QTest::newRow("bad UTF-8 in a part")
            << "bytes.xlsx" << Xlsx("<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>\xFF</t></is></c></row>") << 0
            << "不是有效的 UTF-8 编码";
        QTest::newRow("HTML without a table named .xls")
            << "page.xls" << QByteArray("<html><body><p>1</p></body></html>") << 0 << "网页中没有表格";
        QTest::newRow("HTML without a table named .xlsx") << "page.xlsx" << QByteArray("<html></html>") << 0
                                                          << "网页中没有表格";
        QTest::newRow("text named .xls") << "text.xls" << QByteArray("日期,金额\n2015-01-05,1\n") << 0
                                         << "不是 Excel 97-2003 工作簿";
        QTest::newRow("text named .xlsx") << "text.xlsx" << QByteArray("日期,金额\n") << 0 << "不是 Excel 工作簿";
        // The first 1200 bytes still begin like a workbook, so the file is recognised as .xls and
        // the reason is damage, not a wrong type.
        QTest::newRow("truncated xls")
            << "cut.xls" << ReadBytes(DataFile(QStringLiteral("statement.xls"))).left(1200) << 0 << "已损坏";
        QTest::newRow("empty xls") << "empty.xls" << QByteArray() << 0 << "文件是空的";
        QTest::newRow("empty xlsx") << "empty.xlsx" << QByteArray() << 0 << "文件是空的";
        // One byte more than 1 MiB, the smallest size above the limit of 1.
        QTest::newRow("csv over the limit") << "big.csv" << QByteArray(1024 * 1024 + 1, 'a') << 1 << "超过导入上限";
        QTest::newRow("xls over the limit")
            << "big.xls" << QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(1024 * 1024, 'a') << 1
            << "超过导入上限";
        QTest::newRow("csv with an open quote") << "open.csv" << QByteArray("a,b\n\"x,y\n1,2\n") << 0
                                                << "第 2 行的引号没有结束";
        // Four bytes, "a,b" and the line break, come before \x81, so the position in the message
        // counts from 1. In GB18030 a lead byte \x81 cannot be followed by \x20.
        QTest::newRow("csv neither UTF-8 nor GB18030") << "bad.csv" << QByteArray("a,b\n\x81\x20,c\n") << 0
                                                       << "第 5 个字节起不是有效的 GB18030 编码";
        QTest::newRow("unknown type") << "notes.doc" << QByteArray("x") << 0 << "不支持的文件类型";
    }
    // A workbook is read for what its bytes are, whatever its name: an .xlsx
    // named .xls, an .xls named .xlsx, and a bank's web page saved as .xls,
    // each of whose tables is a sheet (a layout table around the statement
    // too, nested tables after it).
    void byContent_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("sheets"); // "name:cells" with rows by "\n", cells by "|"
        QTest::newRow("xlsx named .xls")
            << "statement.xls" << Xlsx("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\"><v>12.5</v></c></row>")
            << QStringList{QStringLiteral("明细:交易日期|12.5")};
        // An empty list stands for "compare with the same file loaded under its own name", which
        // byContent() handles apart, so the cells need not be listed again.
        QTest::newRow("xls named .xlsx")
            << "statement.xlsx" << ReadBytes(DataFile(QStringLiteral("statement.xls"))) << QStringList();
        // The byte-order mark and blanks before the DOCTYPE must not hide that this is a page. The
        // outer table becomes the first sheet, its single cell holding the nested table as text
        // with blanks between cells and line breaks between rows; the nested table follows as a
        // sheet of its own.
        QTest::newRow("web page named .xls")
            << "page.xls"
            << QByteArray("\xEF\xBB\xBF  <!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>明细</title></head><body>"
                          "<table><tr><td>账号：6222<table><tr><th>交易日期</th><th>金额</th></tr>"
                          "<tr><td>2015-01-05</td><td>1,234.50</td></tr><tr><td>2015-01-06</td><td>-30</td></tr>"
                          "</table></td></tr></table></body></html>")
            << QStringList{QStringLiteral("表格1:账号：6222\n交易日期 金额\n2015-01-05 1,234.50\n2015-01-06 -30"),
                           QStringLiteral("表格2:交易日期|金额\n2015-01-05|1,234.50\n2015-01-06|-30")};
        QTest::newRow("GBK page named .xls without html tag")
            << "gbk.xls" << (QByteArray("<table><tr><td>") + VtEncodeGB18030(QStringLiteral("工资")) + "</td></tr></table>")
            << QStringList{QStringLiteral("表格1:工资")};
    }
    void byContent()
    {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, sheets);
        const QString path = m_dir.filePath(fileName);
        WriteBytes(path, bytes);
        TVtSheetFile file;
        QVERIFY2(file.LoadFromFile(path), qPrintable(file.ErrorText()));
        // LoadXlsFile is called directly here, so the expected cells do not depend on the choice
        // of reader that LoadFromFile makes.
        if (sheets.isEmpty()) { // the same as under its own name
            TVtSheetFile own;
            QVERIFY(own.LoadXlsFile(DataFile(QStringLiteral("statement.xls"))));
            QCOMPARE(Dump(file), Dump(own));
            return;
        }
        QStringList read;
        for (int s = 0; s < file.SheetCount(); ++s)
            read << file.SheetName(s) + QLatin1Char(':') + Dump(file, s);
        QCOMPARE(read, sheets);
    }

    void hostile()
    {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, bytes);
        QFETCH(int, limitMB);
        QFETCH(QString, reason);
        // A limit of 0 in the data means that the row leaves the setting alone.
        if (limitMB > 0)
            VtSetSettingValue(QStringLiteral("Exchange/MaxFileMB"), limitMB);
        const QString path = m_dir.filePath(fileName);
        WriteBytes(path, bytes);
        TVtSheetFile file;
        // A load before leaves nothing behind either.
        QVERIFY(file.LoadCsv("a,b\n", QStringLiteral("x.csv")));
        // The object already holds a sheet from the CSV load, so the checks below also prove that
        // a refused load clears it: no sheets remain, and asking for a cell of the missing sheet
        // gives an empty text.
        QVERIFY(!file.LoadFromFile(path));
        QVERIFY2(file.ErrorText().contains(reason), qPrintable(file.ErrorText()));
        QCOMPARE(file.SheetCount(), 0);
        QCOMPARE(file.Cell(0, 1, 1), QString());
    }

    // 0.1 + 0.2 is stored as 0.30000000000000004, and 15 significant digits bring it back to 0.3.
    // By the same rule the 16 digits of 1234567.891234567 are rounded to end in 457.
    void numberText_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 100500.0 << "100500";
        QTest::newRow("negative whole") << -3.0 << "-3";
        QTest::newRow("binary noise") << 0.1 + 0.2 << "0.3";
        QTest::newRow("fifteen digits") << 1234567.891234567 << "1234567.89123457";
        QTest::newRow("small") << 0.000125 << "0.000125";
    }
    void numberText()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(TVtSheetFile::NumberText(value), text);
    }
};

VT_TEST_CLASS(TestSheetFile)
#include "tst_sheetfile.moc"
