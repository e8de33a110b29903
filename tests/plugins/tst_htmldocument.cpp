// The page reader: tables and their cell texts as a browser gives them.
#include "VtExchange.h"
#include "VtHtmlDocument.h"
#include "VtTest.h"

using TRows = QList<QStringList>;

// Feeds small pages to TVtHtmlDocument and compares the cell texts, the body text and the refusals
// it gives. Each test loads bytes into a page object and then asks it for TableRows or BodyText; a
// failed Load must leave an error text and no content. TableRows returns an optional, so a missing
// table and a table without rows are different answers, and the data rows cover both.
class TestHtmlDocument : public QObject
{
    Q_OBJECT
private slots:
    void tableRows_data()
    {
        QTest::addColumn<QByteArray>("html");
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("found");
        QTest::addColumn<TRows>("rows");
        // Shortens the rows whose table is found. An empty id asks for the first table of the
        // page.
        auto row = [](const char *name, const QByteArray &html, const TRows &rows, const QString &id = QString()) {
            QTest::newRow(name) << html << id << true << rows;
        };
        row("nested spans", "<table><tr><td><span>a<span> b</span></span>c</td></tr></table>", {{"a bc"}});
        // Breaks at the edge of a cell are trimmed away, so "<br>z<br>" gives "z", while two
        // breaks inside stay as two line ends.
        row("br", "<table><tr><td>x<br>y</td><td>x <br> y</td><td><br>z<br></td><td>1<br><br>2</td></tr></table>",
            {{"x\ny", "x\ny", "z", "1\n\n2"}});
        // Unlike ordinary blanks, these are not merged: two between letters stay two. At the edges
        // they are trimmed all the same.
        row("nbsp", "<table><tr><td>&nbsp;</td><td>a&nbsp;&nbsp;b</td><td>&nbsp;c&nbsp;</td></tr></table>",
            {{"", "a  b", "c"}});
        row("runs of blanks", "<table><tr><td>  a \n\t b  </td><td>\n</td></tr></table>", {{"a b", ""}});
        // The "<td>" inside the script is text and must not open another cell.
        row("script and style",
            "<table><tr><td>a<script>x('<td>')</script><style>p{}</style>b</td><td><template>t</template>c</td></tr>"
            "</table>",
            {{"ab", "c"}});
        // A div or list item ends its line once, but paragraphs are set apart by an empty line.
        row("block ends", "<table><tr><td><div>a</div><div>b</div>c</td><td><p>a</p><p>b</p></td>"
                          "<td><ul><li>1</li><li> 2 </li></ul></td></tr></table>",
            {{"a\nb\nc", "a\n\nb", "1\n2"}});
        row("th cells", "<table><tr><th>日期</th><td>金额</td></tr></table>", {{"日期", "金额"}});
        row("implied tbody, unclosed tags", "<table><tr><td>1<td>2<tr><td>3</table>", {{"1", "2"}, {"3"}});
        row("second table ignored", "<table><tr><td>first</td></tr></table><table><tr><td>second</td></tr></table>",
            {{"first"}});
        // The order is that of a browser's rows collection and not of the source: head rows first,
        // then body rows and bare ones as they come, foot rows last.
        row("rows collection order",
            "<table><tfoot><tr><td>f</td></tr></tfoot><tbody><tr><td>b</td></tr></tbody>"
            "<thead><tr><td>h</td></tr></thead><tr><td>bare</td></tr></table>",
            {{"h"}, {"b"}, {"bare"}, {"f"}});
        // The inner table adds no row or cell to the outer one; its two cells become one text with
        // a blank between them.
        row("nested table stays in its cell",
            "<table><tr><td><table><tr><td>in</td><td>ner</td></tr></table></td><td>z</td></tr><tr><td>2</td></tr></table>",
            {{"in ner", "z"}, {"2"}});
        row("by id", "<table><tr><td>x</td></tr></table><div><table id=\"t_data\"><tr><td>y</td></tr></table></div>",
            {{"y"}}, QStringLiteral("t_data"));
        // Found, but with no rows.
        row("empty table", "<table></table>", {});
        row("entities", "<table><tr><td>A&amp;B &lt;C&gt; &#65509;5</td></tr></table>", {{"A&B <C> ￥5"}});
        row("GB18030 page", VtEncodeGB18030(QStringLiteral("<table><tr><td>建设银行</td></tr></table>")),
            {{"建设银行"}});

        QTest::newRow("no table") << QByteArray("<p>nothing</p>") << QString() << false << TRows();
        // The id belongs to the div, and the table inside it does not count as a match.
        QTest::newRow("id names no table") << QByteArray("<div id=\"t_data\"><table><tr><td>x</table></div>")
                                           << QStringLiteral("t_data") << false << TRows();
        // An id that matches nothing does not fall back to the first table.
        QTest::newRow("id absent") << QByteArray("<table><tr><td>x</table>") << QStringLiteral("t_data") << false
                                   << TRows();
    }
    void tableRows()
    {
        QFETCH(QByteArray, html);
        QFETCH(QString, id);
        QFETCH(bool, found);
        QFETCH(TRows, rows);
        TVtHtmlDocument page;
        QVERIFY2(page.Load(html), qPrintable(page.ErrorText()));
        const auto table = page.TableRows(id);
        // Compared before the rows are read, since an empty optional must not be dereferenced.
        QCOMPARE(table.has_value(), found);
        if (found)
            QCOMPARE(*table, rows);
    }

    void bodyText()
    {
        TVtHtmlDocument page;
        QVERIFY(page.Load("<html><head><title>标题</title><script>var a='摘要';</script></head>"
                          "<body><div>账户</div>  <div>明细<span> 摘要</span></div><script>hidden()</script></body>"
                          "</html>"));
        // Title and scripts leave no text. The blanks between the two divs vanish in the line end,
        // while the one inside the span stays.
        QCOMPARE(page.BodyText(), QStringLiteral("账户\n明细 摘要"));
    }

    void refused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("oversize") << QByteArray(TVtHtmlDocument::MaxInputBytes + 1, ' ');
        // 0x81 cannot start a UTF-8 character, and in GB18030 it needs a second byte that 0x20 can
        // never be.
        QTest::newRow("neither UTF-8 nor GB18030") << QByteArray("<table><tr><td>\x81\x20</td></tr></table>");
    }
    void refused()
    {
        QFETCH(QByteArray, bytes);
        TVtHtmlDocument page;
        // A good page goes in first, so that there is something a failed load could wrongly leave
        // behind.
        QVERIFY(page.Load("<table><tr><td>kept?</td></tr></table>"));
        QVERIFY(!page.Load(bytes));
        QVERIFY(!page.ErrorText().isEmpty());
        // Nothing of the page before stays readable.
        QVERIFY(!page.TableRows());
        QVERIFY(page.BodyText().isEmpty());
    }

    // Nesting: as deep as a page may go is read; deeper is refused before
    // the parser, whose time grows with the square of the depth, sees it.
    // Cells, rows and paragraphs left open do not count: the next closes them.
    void nesting_data()
    {
        QTest::addColumn<QByteArray>("html");
        QTest::addColumn<bool>("read");
        const auto nested = [](int depth, const QByteArray &tag) {
            QByteArray html = "<table><tr><td>";
            for (int i = 0; i < depth; ++i)
                html += tag;
            return html + "deep</td></tr></table>";
        };
        // The wrapper opens three tags itself, so MaxNesting - 3 more bring the total to exactly
        // MaxNesting.
        QTest::newRow("at the limit") << nested(TVtHtmlDocument::MaxNesting - 3, "<div>") << true;
        QTest::newRow("beyond") << nested(TVtHtmlDocument::MaxNesting, "<b><i>") << false;
        // This row and the two after it repeat their piece 20000 times, so they prove something
        // only while MaxNesting is below that.
        QTest::newRow("closed as it goes") << nested(20000, "<span>x</span>") << true;
        QTest::newRow("open cells and rows") << nested(20000, "<tr><td>x<p>y") << true;
        QTest::newRow("tags inside a script") << nested(20000, "<script>a = '<div><div>';</script>") << true;
    }
    void nesting()
    {
        QFETCH(QByteArray, html);
        QFETCH(bool, read);
        TVtHtmlDocument page;
        QCOMPARE(page.Load(html), read);
        if (read)
            QVERIFY(page.TableRows());
        else
            QVERIFY(page.ErrorText().contains(QString::number(TVtHtmlDocument::MaxNesting)));
    }
};

VT_TEST_CLASS(TestHtmlDocument)
#include "tst_htmldocument.moc"
