/*
 * Renders small grids through TGridPreviewForm into a TNicePreview and checks the pages it
 * records, then prints the same pages, and a chart, into PDF files that are read back. A grid is
 * filled, RenderAdvGrid lays it out, and Replay turns a recorded page into lists of texts and
 * lines with their positions. Titles, summary and fit mode are set before RenderAdvGrid, so a test
 * that changes one of them renders again before it looks at the pages. Printing goes either
 * straight through PrintAll or through the form's actions, whose modal dialogs a TDialogScript
 * answers. Expected positions are mostly derived from the preview's own page size and margins,
 * because these depend on the screen's resolution and the paper.
 */
#include "VtTest.h"
#include "VtTheme.h"

#include "GridPreview.h"
#include "GridTestKit.h"
#include "VtDateValue.h"
#include "VtFileMode.h"
#include "VtGrid.h"
#include "VtGridBands.h"
#include "VtPrintPreview.h"
#include "VtChartPrint.h"
#include "VtPaintRecorder.h"
#include "VtPdfText.h"
#include "VtError.h"
#include "VtWriteTarget.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QLegend>
#include <QComboBox>
#include <QFontMetricsF>
#include <QMap>
#include <QPageSetupDialog>
#include <QLabel>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <cmath>
#include <QPrinter>
#include <QScrollBar>
#include <QTextItem>

using namespace gridtest;
using namespace painttest;

namespace {

// A grid of a header and n numbered rows ("行1", "行2", ...).
void FillRows(VtGrid &grid, int rows)
{
    grid.SetColCount(3);
    grid.SetHeaders({"代码", "名称", "金额"});
    // Width 0 hides the code column, so its texts must not show up in print. The two visible
    // columns add up to 150, the total that the tests of column proportions count with.
    grid.SetColWidths(0, 0);
    grid.SetColWidths(1, 100);
    grid.SetColWidths(2, 50);
    // Row 0 is the header, hence one row more than the data rows. With rows = 0 the grid is a bare
    // header and the loop below does nothing.
    grid.SetRowCount(rows + 1);
    for (int r = 1; r <= rows; ++r) {
        grid.SetCells(0, r, QString::number(r));
        grid.SetCells(1, r, QStringLiteral("行%1").arg(r));
        grid.SetCells(2, r, QStringLiteral("%1.00").arg(r));
    }
}

// Gives the page frame a text in each place the tests look for. The page number is not set here:
// the "-1-" that they expect comes from the preview itself.
void SetTexts(TNicePreview *preview)
{
    preview->SetTitle(QStringLiteral("流水账"));
    preview->SetHeaderLeft(QStringLiteral("账户：现金"));
    preview->SetHeaderRight(QStringLiteral("单位：元"));
    preview->SetFooterLeft(QStringLiteral("家庭理财"));
}

} // namespace

// The slots share no grid, form or file, so they can run alone or in any order. The one thing that
// could leak between them is the pinned clock, which cleanup() releases.
class TestGridPreview : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls this after every test function and every data row, failed ones included, so a
    // pinned date cannot reach the next test.
    void cleanup() { TDateTime::PinNow(std::nullopt); }

    // A grid without data rows still gives one full page: title, corner texts, page number and
    // column headers.
    void headerOnlyGridGivesOnePage()
    {
        VtGrid grid;
        FillRows(grid, 0);
        TGridPreviewForm form;
        SetTexts(form.Preview());
        form.RenderAdvGrid(&grid);
        QCOMPARE(form.Preview()->PageCount(), 1);
        const TPageDrawing page = Replay(form.Preview()->Page(0));
        const QStringList texts = page.Strings();
        for (const char *t : {"流水账", "账户：现金", "单位：元", "家庭理财", "-1-", "名称", "金额"})
            QVERIFY2(texts.contains(QString::fromUtf8(t)), t);
        QVERIFY(!texts.contains(QStringLiteral("代码"))); // hidden column
        // The loop would pass on a page without this header at all; the contains() check above is
        // what rules that out.
        for (const TDrawnText &t : page.Texts)
            if (t.Text == QStringLiteral("名称"))
                QVERIFY(t.Bold);
        QCOMPARE(form.PageStatusText(), QStringLiteral("第 1页/总计1页"));
    }

    // 120 rows need several pages. Each must carry the title, the header row and its own number,
    // and the data rows must run on across the breaks without a gap or a repeat.
    void tallGridRepeatsTheFrameAndTheHeaderRow()
    {
        VtGrid grid;
        FillRows(grid, 120);
        TGridPreviewForm form;
        TNicePreview *preview = form.Preview();
        SetTexts(preview);
        // Has to be set before rendering: whether the summary fits is part of the page layout.
        preview->SetEndSummary(QStringLiteral("合计：120笔"));
        form.RenderAdvGrid(&grid);
        const int pages = preview->PageCount();
        QVERIFY(pages >= 3);
        // The first y below the printable area. Data rows and rules must stay strictly above it,
        // while the footer is expected beneath it and is therefore not held to this limit.
        const int bottom = preview->PageHeight() - preview->MarginBottom();
        // Collected over all pages. A row lost at a page break would make the count 119, one
        // printed on both sides of it 121, and a swapped pair would fail the comparison by index.
        QStringList rowsSeen;
        for (int i = 0; i < pages; ++i) {
            const TPageDrawing page = Replay(preview->Page(i));
            const QStringList texts = page.Strings();
            QCOMPARE(texts.count(QStringLiteral("流水账")), 1);
            QVERIFY(texts.contains(QStringLiteral("账户：现金")));
            QVERIFY(texts.contains(QStringLiteral("-%1-").arg(i + 1)));
            QCOMPARE(texts.count(QStringLiteral("名称")), 1); // the header row heads every page
            for (const TDrawnText &t : page.Texts)
                if (t.Text.startsWith(QStringLiteral("行"))) {
                    rowsSeen << t.Text;
                    QVERIFY2(t.Pos.y() < bottom, qPrintable(t.Text)); // inside the printable height
                }
            for (const QLine &l : page.Lines)
                QVERIFY(l.y1() < bottom);
        }
        QCOMPARE(rowsSeen.size(), 120); // every row once, in order
        for (int r = 0; r < 120; ++r)
            QCOMPARE(rowsSeen[r], QStringLiteral("行%1").arg(r + 1));
        QVERIFY(Replay(preview->Page(pages - 1)).Strings().contains(QStringLiteral("合计：120笔")));
        // Page indexes start at 0 and the status text at 1, so index 1 reads as page 2.
        preview->SetPageIndex(1);
        QCOMPARE(form.PageStatusText(), QStringLiteral("第 2页/总计%1页").arg(pages));
    }

    // An end summary that finds no room under the last row gets a page of its own, without title,
    // header row or page number.
    void summaryWithoutRoomGoesOnABarePage()
    {
        // Find the row count that fills the first page exactly: one row more
        // starts a second page.
        VtGrid grid;
        TGridPreviewForm form;
        TNicePreview *preview = form.Preview();
        SetTexts(preview);
        int full = 0;
        // Each pass renders one row more than it tests. If 41 rows are the first to need a second
        // page, the pass with rows = 40 sees two pages and full becomes 40, the largest count that
        // still fits on one. Without a break before 200 rows, full stays 0 and the check below
        // fails.
        for (int rows = 1; rows < 200 && !full; ++rows) {
            FillRows(grid, rows + 1);
            form.RenderAdvGrid(&grid);
            if (preview->PageCount() == 2)
                full = rows;
        }
        QVERIFY(full > 0);
        FillRows(grid, full);
        preview->SetEndSummary(QStringLiteral("合计"));
        form.RenderAdvGrid(&grid);
        QCOMPARE(preview->PageCount(), 2);
        // Compares the whole list of texts and not just the presence of the summary, because any
        // frame text on this page would be wrong.
        QCOMPARE(Replay(preview->Page(1)).Strings(), QStringList({"合计"}));
        // Counter-check: with the summary gone the same rows fit on one page again, so the summary
        // alone caused the second one.
        preview->SetEndSummary(QString());
        form.RenderAdvGrid(&grid);
        QCOMPARE(preview->PageCount(), 1);
    }

    // Fitted columns divide the printable width in the ratio of their grid widths; unfitted ones
    // keep their grid widths. Both are seen through the positions of the header texts.
    void columnsShareThePrintableWidth()
    {
        VtGrid grid;
        FillRows(grid, 1);
        grid.SetColCount(4);
        grid.SetColWidths(3, 5); // narrower than 6: left out
        grid.SetColumnAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
        TGridPreviewForm form;
        TNicePreview *preview = form.Preview();
        form.RenderAdvGrid(&grid);
        const int printable = preview->PageWidth() - preview->MarginLeft() - preview->MarginRight();
        // the header texts start one padding inside their columns
        auto headerX = [&](const char *text) {
            // Replays the page on each call, so the same lambda reads the new layout after the
            // second RenderAdvGrid. A text that is not found gives -1, which lies left of every
            // expected position and fails the checks.
            for (const TDrawnText &t : Replay(preview->Page(0)).Texts)
                if (t.Text == QString::fromUtf8(text))
                    return int(t.Pos.x());
            return -1;
        };
        // Hidden column 0 and the narrow column 3 do not count, so the total is 150 and not 155.
        // With a printable width of 610 the name column gets int(406.67) = 406 and the amount
        // column int(203.33) = 203. Cutting the fractions keeps the sum within the page.
        const int first = int(100.0 / 150 * printable);
        QCOMPARE(headerX("名称"), preview->MarginLeft() + 5);
        // 金额 holds amounts: right-aligned, its header too
        const int amountRight = preview->MarginLeft() + first + int(50.0 / 150 * printable) - 5;
        // Left-aligned text would start exactly at the column's left padding. Starting right of
        // it, yet before the right padding, shows that the header follows its column's right
        // alignment.
        QVERIFY(headerX("金额") > preview->MarginLeft() + first + 5);
        QVERIFY(headerX("金额") < amountRight);
        // rules under rows, no boxes around cells
        const TPageDrawing page = Replay(preview->Page(0));
        QCOMPARE(page.Rects.size(), 0);
        // One rule under the header and one under the single data row.
        QCOMPARE(page.Lines.size(), 2);
        QCOMPARE(page.Lines[0].x1(), preview->MarginLeft());

        // Unfitted, the amount column runs from 100 to 150 pixels right of the margin, so its
        // header must start somewhere between 100 and 145, the right padding of 5 taken off.
        preview->SetFitToPage(false);
        form.RenderAdvGrid(&grid);
        QVERIFY(headerX("金额") > preview->MarginLeft() + 100);
        QVERIFY(headerX("金额") < preview->MarginLeft() + 150 - 5);
    }

    // Each row gives the grid's column widths, the widths the texts need, the width to print on,
    // whether to fit, and the expected result.
    void columnsFitTheirTexts_data()
    {
        QTest::addColumn<QList<int>>("grid");
        QTest::addColumn<QList<int>>("needs");
        QTest::addColumn<int>("printWidth");
        QTest::addColumn<bool>("fit");
        QTest::addColumn<QList<int>>("widths");
        // 300 for a total of 150 doubles each column. Both are then far above the 20 their texts
        // need.
        QTest::newRow("room to spare: in proportion")
            << QList<int>{100, 50} << QList<int>{20, 20} << 300 << true << QList<int>{200, 100};
        // The first column counts with its text's 80 instead of its own 40. The total is 80 + 60 =
        // 140, and 280 doubles that to 160 and 120.
        QTest::newRow("a text wider than its grid column")
            << QList<int>{40, 60} << QList<int>{80, 20} << 280 << true << QList<int>{160, 120};
        // The texts need 260 of the 360, which leaves 100 to share. The columns exceed their texts
        // by 10, 200 and 10, together 220, so they get 4.5, 90.9 and 4.5 of it, cut to 4, 90 and
        // 4: 84, 190 and 84.
        QTest::newRow("too wide: the room beyond the texts goes")
            << QList<int>{90, 300, 90} << QList<int>{80, 100, 80} << 360 << true << QList<int>{84, 190, 84};
        // The texts alone need 560. The narrow columns keep their 80 each and the widest is left
        // with 360 - 160 = 200.
        QTest::newRow("even the texts too wide: the widest are cut")
            << QList<int>{90, 300, 90} << QList<int>{80, 400, 80} << 360 << true << QList<int>{80, 200, 80};
        // Here the print width of 100 plays no part: the wider of grid width and text gives 80 and
        // 60, although together they exceed it.
        QTest::newRow("not fitted: grid width or text, the wider")
            << QList<int>{40, 60} << QList<int>{80, 20} << 100 << false << QList<int>{80, 60};
    }
    void columnsFitTheirTexts()
    {
        QFETCH(QList<int>, grid);
        QFETCH(QList<int>, needs);
        QFETCH(int, printWidth);
        QFETCH(bool, fit);
        QFETCH(QList<int>, widths);
        const QVector<int> got = TGridPreviewForm::FitColumnWidths(grid, needs, printWidth, fit);
        QCOMPARE(got, widths);
        // Only fitted columns promise to stay within the print width. Cut fractions may leave a
        // few pixels over, as 358 of 360 in the third row; unfitted columns may run past it, as
        // 140 over 100 in the last.
        if (fit) {
            int sum = 0;
            for (int w : got)
                sum += w;
            QVERIFY(sum <= printWidth);
        }
    }

    // A journal-like grid wider than the page: its dates and its last header
    // are printed whole, inside their columns.
    void wideGridKeepsDatesAndHeadersWhole()
    {
        VtGrid grid;
        grid.SetColCount(8);
        grid.SetHeaders({"日期", "收支类型", "币种", "收入", "支出", "账户", "备注", "标签"});
        // These widths add up to the 1020 used further down; a change here has to be carried over
        // there, or the check that the grid is too wide loses its meaning.
        const int widths[] = {90, 130, 60, 90, 90, 90, 400, 70};
        for (int c = 0; c < 8; ++c)
            grid.SetColWidths(c, widths[c]);
        grid.SetRowCount(2);
        const QStringList row{"2026-12-01", "支出：餐饮", "人民币", "", "1,234.56", "现金", "午餐", "家"};
        for (int c = 0; c < 8; ++c)
            grid.SetCells(c, 1, row[c]);
        TGridPreviewForm form;
        TNicePreview *preview = form.Preview();
        form.RenderAdvGrid(&grid);
        const int printable = preview->PageWidth() - preview->MarginLeft() - preview->MarginRight();
        QVERIFY(1020 > printable); // the grid is wider than the page
        const TPageDrawing page = Replay(preview->Page(0));
        for (const char *text : {"2026-12-01", "标签", "1,234.56"})
            QVERIFY2(page.Strings().contains(QString::fromUtf8(text)), text);
        // On each printed line every text ends before the next one starts
        // (a text wider than its cell would run under its clip), the last
        // one before the right margin.
        QMap<int, QList<TDrawnText>> lines;
        // Keeps what lies between the top and bottom margins, which leaves out the frame texts.
        // Rounding y gives the texts of one printed line a common key.
        for (const TDrawnText &t : page.Texts)
            if (t.Pos.y() > preview->MarginTop() && t.Pos.y() < preview->PageHeight() - preview->MarginBottom())
                lines[qRound(t.Pos.y())].append(t);
        // The header and the one data row. A cell broken into two lines would add a third key, so
        // this also shows that no cell had to wrap.
        QCOMPARE(lines.size(), 2);
        for (QList<TDrawnText> line : lines) {
            // The recorded order is the order of drawing, so the texts are sorted by x before
            // neighbours are compared. A text at 100 with width 60 ends at 160, and the next one
            // has to start at 160 or later. The empty income cell does no harm, as its neighbours
            // are then compared directly.
            std::sort(line.begin(), line.end(), [](const TDrawnText &a, const TDrawnText &b) { return a.Pos.x() < b.Pos.x(); });
            for (int i = 0; i + 1 < line.size(); ++i)
                QVERIFY2(line[i].Pos.x() + line[i].Width <= line[i + 1].Pos.x(), qPrintable(line[i].Text));
            QVERIFY2(line.last().Pos.x() + line.last().Width <= preview->PageWidth() - preview->MarginRight(),
                     qPrintable(line.last().Text));
        }
    }

    // Colours are checked on real pixels, while the recorded rules tell where to look for them.
    void printFollowsTheGridsAlignmentAndColours()
    {
        VtGrid grid;
        FillRows(grid, 3);
        grid.SetMoneyCell(2, 2, Money(-45));
        TGridPreviewForm form;
        TNicePreview *preview = form.Preview();
        form.RenderAdvGrid(&grid);
        // As large as the preview's page, so that coordinates from the recorded drawing can be
        // used as pixel positions.
        QImage image(preview->PageWidth(), preview->PageHeight(), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        QPicture page = preview->Page(0);
        page.play(&p);
        p.end();
        const TPageDrawing drawing = Replay(preview->Page(0));
        QCOMPARE(drawing.Lines.size(), 4); // one rule under the header and each row
        const QLine headerRule = drawing.Lines[0], rowRule = drawing.Lines[1];
        // Samples three pixels in from the start of the rule, clear of its end. The rule under the
        // header has the text colour, the ones under data rows a colour of their own.
        QCOMPARE(QColor(image.pixel(headerRule.x1() + 3, headerRule.y1())), QColor::fromRgb(VtThemeColor::PrintText));
        QCOMPARE(QColor(image.pixel(rowRule.x1() + 3, rowRule.y1())), QColor::fromRgb(VtThemeColor::PrintRule));
        // the negative amount (second data row) prints in the negative colour
        bool red = false;
        // Lines[0] is under the header, Lines[1] under the first data row and Lines[2] under the
        // second, so the rows of pixels between the last two hold just the row with the negative
        // amount.
        for (int y = rowRule.y1() + 1; y < drawing.Lines[2].y1() && !red; ++y)
            for (int x = 0; x < image.width() && !red; ++x) {
                // Glyph edges are blended with the white ground, so no exact colour is asked for.
                // A pixel such as (200, 40, 40) counts as red; black, grey and white ones do not.
                const QColor c(image.pixel(x, y));
                red = c.red() > 120 && c.green() < 80 && c.blue() < 80;
            }
        QVERIFY(red);
    }

    // A grid's header bands print above the column headers on every page,
    // each caption centred over its own columns.
    void printCarriesTheHeaderBands()
    {
        VtGrid grid;
        FillRows(grid, 120);
        // A band refers to its columns by name and not by index or caption, so the names must be
        // set before the band is. This band begins and ends at the same column.
        grid.SetColumnName(1, QStringLiteral("name"));
        grid.SetColumnName(2, QStringLiteral("amount"));
        VtSetHeaderBands(&grid, {{QStringLiteral("amount"), QStringLiteral("amount"), QStringLiteral("本期")}});
        TGridPreviewForm form;
        form.RenderAdvGrid(&grid);
        // With one page the loop below would say nothing about the band being repeated.
        QVERIFY(form.Preview()->PageCount() >= 2);
        for (int i = 0; i < form.Preview()->PageCount(); ++i) {
            const TPageDrawing page = Replay(form.Preview()->Page(i));
            QCOMPARE(page.Strings().count(QStringLiteral("本期")), 1);
            // Gives a blank TDrawnText when the text is not on the page.
            const auto find = [&](const QString &text) {
                for (const TDrawnText &t : page.Texts)
                    if (t.Text == text)
                        return t;
                return TDrawnText{};
            };
            const TDrawnText band = find(QStringLiteral("本期"));
            const TDrawnText amount = find(QStringLiteral("金额"));
            const TDrawnText name = find(QStringLiteral("名称"));
            QVERIFY(band.Pos.y() < amount.Pos.y());
            // The name column has no band above it, yet its header stays level with that of the
            // banded column.
            QCOMPARE(name.Pos.y(), amount.Pos.y());
            // over the amount column: right of the name column's text
            QVERIFY(band.Pos.x() > name.Pos.x() + name.Width);
            QVERIFY(band.Bold);
        }
    }

    // A bold cell prints bold and a struck-out one struck out; the others
    // of their rows stay plain.
    void printKeepsBoldAndStruckOutCells()
    {
        VtGrid grid;
        FillRows(grid, 2);
        grid.SetCells(1, 1, QStringLiteral("还清"));
        grid.SetCellStrikeOut(1, 1, true);
        grid.SetCells(1, 2, QStringLiteral("合计"));
        grid.SetCellBold(1, 2, true);
        TGridPreviewForm form;
        form.RenderAdvGrid(&grid);
        const TPageDrawing drawing = Replay(form.Preview()->Page(0));
        // Keyed by text, so a second cell with the same text would replace the first. The texts of
        // this grid are all different.
        QHash<QString, TDrawnText> byText;
        for (const TDrawnText &t : drawing.Texts)
            byText.insert(t.Text, t);
        QVERIFY(byText.contains(QStringLiteral("还清")));
        QVERIFY(byText.value(QStringLiteral("还清")).StrikeOut);
        QVERIFY(!byText.value(QStringLiteral("还清")).Bold);
        QVERIFY(byText.value(QStringLiteral("合计")).Bold);
        QVERIFY(!byText.value(QStringLiteral("合计")).StrikeOut);
        // Checks first that the amount was printed at all: value() returns a blank entry for a
        // missing key, and that would pass the next check.
        QVERIFY(byText.contains(grid.Cells(2, 1)));
        QVERIFY(!byText.value(grid.Cells(2, 1)).StrikeOut);
    }

    // A total row's one text merged over several columns prints across
    // them in its own alignment, as the grid shows it, not cut to its
    // first column's width.
    void printSpansMergedCells()
    {
        VtGrid grid;
        FillRows(grid, 2);
        grid.SetColCount(4);
        grid.SetColWidths(3, 50);
        grid.SetCells(3, 0, QStringLiteral("费用"));
        // FillRows made a header and two data rows; the fourth row, index 3, takes the total.
        grid.SetRowCount(4);
        const QString total = QStringLiteral("人民币总合计  费用：8.00  盈亏：244.50");
        grid.SetCells(2, 3, total);
        grid.SetCellBold(2, 3, true);
        grid.CellItem(2, 3)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Starts at column 2, row 3 and covers two columns and one row, so the total may use the
        // amount and the fees column together.
        grid.MergeCells(2, 3, 2, 1);
        TGridPreviewForm form;
        form.RenderAdvGrid(&grid);
        const TPageDrawing drawing = Replay(form.Preview()->Page(0));
        QHash<QString, TDrawnText> byText;
        for (const TDrawnText &t : drawing.Texts)
            byText.insert(t.Text, t);
        QVERIFY(byText.contains(total));
        const TDrawnText printed = byText.value(total);
        // The rules end where the last column ends, so the last rule's right end is the limit for
        // the merged cell as well.
        const int rightEdge = drawing.Lines.last().x2();
        // right-aligned at the last spanned column's end, reaching over the
        // fees column
        QVERIFY2(printed.Pos.x() + printed.Width > byText.value(QStringLiteral("费用")).Pos.x(),
                 qPrintable(QStringLiteral("%1 + %2").arg(printed.Pos.x()).arg(printed.Width)));
        QVERIFY(printed.Pos.x() + printed.Width <= rightEdge);
        // The allowance of 12 covers the cell padding and rounding. With the edge at 700 a text
        // ending at 695 passes and one ending at 688 fails, as a text aligned to the first of the
        // two columns would.
        QVERIFY(printed.Pos.x() + printed.Width > rightEdge - 12);
        // the name column keeps its own text's width: the total asks no room
        // of the amount column it starts in
        QVERIFY(printed.Pos.x() >= byText.value(QStringLiteral("名称")).Pos.x());
    }

    // A token is replaced wherever it occurs, also twice in one text. The closing bracket keeps
    // [DATE] and [DATETIME] apart, and the bare word without brackets stays as it is.
    void dateTokens_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("date") << "打印日期：[DATE]" << "打印日期：2024年03月05日";
        QTest::newRow("twice") << "[DATE]-[DATE]" << "2024年03月05日-2024年03月05日";
        QTest::newRow("date time") << "[DATETIME]" << "2024年03月05日14:07";
        QTest::newRow("both") << "[DATE] [DATETIME]" << "2024年03月05日 2024年03月05日14:07";
        QTest::newRow("none") << "DATE" << "DATE";
    }
    void dateTokens()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        // Pinned so that the expected texts can be fixed. The 31 seconds are there to show that
        // [DATETIME] ends at the minutes.
        TDateTime::PinNow(TDateTime::Encode(2024, 3, 5, 14, 7, 31));
        QCOMPARE(TGridPreviewForm::ReplaceDateTokens(text), expected);
    }

    void headerWithDateIsPrinted()
    {
        TDateTime::PinNow(TDateTime::Encode(2024, 3, 5, 9, 0, 0));
        VtGrid grid;
        FillRows(grid, 1);
        TGridPreviewForm form;
        form.Preview()->SetHeaderLeft(QStringLiteral("[DATE]"));
        form.Preview()->SetFooterLeft(QStringLiteral("[DATE]"));
        form.RenderAdvGrid(&grid);
        // Once from the header and once from the footer: both corner texts go through the token
        // replacement when the page is rendered.
        QCOMPARE(Replay(form.Preview()->Page(0)).Strings().count(QStringLiteral("2024年03月05日")), 2);
    }

    // Repeated clicks drive the zoom towards each end of its range, where it has to stop short of
    // 5 and of 0.1.
    void zoomByClicksStaysInRange()
    {
        VtGrid grid;
        FillRows(grid, 3);
        TGridPreviewForm form;
        form.resize(800, 600);
        form.show();
        // The clicks need a window that is really on screen, with its viewport laid out.
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        TNicePreview *preview = form.Preview();
        form.RenderAdvGrid(&grid);
        preview->ViewActualSize();
        preview->SetPreviewMode(pmZoomIn);
        for (int i = 0; i < 60; ++i) {
            // Looked up anew for each click, because every zoom step resizes the page and may move
            // it, and the click has to land on the page.
            const QPoint at = preview->PageRect(0).topLeft() + QPoint(10, 10);
            QTest::mouseClick(preview->viewport(), Qt::LeftButton, {}, at);
        }
        QCOMPARE(preview->LastZoom(), zmCustom);
        QVERIFY(preview->Magnification() < 5.0f);
        QVERIFY(preview->Magnification() > 4.85f);
        preview->SetPreviewMode(pmZoomOut);
        for (int i = 0; i < 60; ++i) {
            // Close to the corner, so that the point is still on the page when it has shrunk to
            // about a tenth.
            const QPoint at = preview->PageRect(0).topLeft() + QPoint(2, 2);
            QTest::mouseClick(preview->viewport(), Qt::LeftButton, {}, at);
        }
        QVERIFY(preview->Magnification() > 0.1f);
        QVERIFY(preview->Magnification() < 0.15f);
        QCOMPARE(form.ZoomStatusText(), QStringLiteral("缩放：10%"));
    }

    // Both ends of the range are excluded: 0.1 and 5 are refused just like a negative value. A new
    // preview stands at 1.0, so an expected 1.0 means that the call changed nothing.
    void magnificationOutOfRangeIsIgnored_data()
    {
        QTest::addColumn<float>("value");
        QTest::addColumn<float>("expected");
        QTest::newRow("inside") << 2.5f << 2.5f;
        QTest::newRow("0.1") << 0.1f << 1.0f;
        QTest::newRow("5") << 5.0f << 1.0f;
        QTest::newRow("negative") << -1.0f << 1.0f;
    }
    void magnificationOutOfRangeIsIgnored()
    {
        QFETCH(float, value);
        QFETCH(float, expected);
        TNicePreview preview;
        preview.SetMagnification(value);
        QCOMPARE(preview.Magnification(), expected);
    }

    void zoomModes()
    {
        TGridPreviewForm form;
        form.resize(900, 700);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        TNicePreview *preview = form.Preview();
        form.cbxviewmode->setCurrentIndex(1);
        // QComboBox sends activated only for a choice made by the user, not for setCurrentIndex,
        // so the signal is sent by hand.
        emit form.cbxviewmode->activated(1);
        QCOMPARE(preview->LastZoom(), zmActualSize);
        QCOMPARE(preview->Magnification(), 1.0f);
        preview->ViewTwoPage();
        QCOMPARE(preview->LastZoom(), zmTwoPages);
        // The two-page zoom leaves room for a vertical scroll bar, whose width depends on the
        // style and is therefore asked for.
        const int v = preview->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, preview);
        // Two pages share the width that is left after the scroll bar and 90 fixed pixels. With
        // 900 pixels of contents, a bar of 16 and pages of 794 this is (900 - 16 - 90) / 2 / 794 =
        // 0.5.
        QCOMPARE(preview->Magnification(),
                 float((preview->contentsRect().width() - v - 90) / 2.0 / preview->PageWidth()));
        preview->ViewFitToWidth();
        const float fit = preview->Magnification();
        form.resize(1000, 700); // a zoom mode follows the size
        // The resize event may arrive later than resize() returns, so the check is repeated until
        // it holds or times out.
        QTRY_VERIFY(preview->Magnification() > fit);
    }

    // A4 portrait until a printer says otherwise; then the printer's paper
    // in its orientation.
    void pageSizeFromPrinter()
    {
        TNicePreview preview;
        const int dpi = VtScreenPixelsPerInch();
        // At 96 pixels per inch 210 mm are 793.7 and 297 mm are 1122.5 pixels, rounded to 794 and
        // 1123.
        QCOMPARE(preview.PageWidth(), VtRoundHalfEven(210 / 25.4 * dpi));
        QCOMPARE(preview.PageHeight(), VtRoundHalfEven(297 / 25.4 * dpi));
        // A size far from A4, so that the next lines show the null printer restoring A4 and not
        // merely leaving the size alone.
        preview.SetPageSize(100, 100);
        preview.ReadPrinterConfig(nullptr);
        QCOMPARE(preview.PageWidth(), VtRoundHalfEven(210 / 25.4 * dpi));
        QCOMPARE(preview.PageHeight(), VtRoundHalfEven(297 / 25.4 * dpi));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setPageSize(QPageSize(QPageSize::A4));
        preview.ReadPrinterConfig(&printer);
        // The paper in the printer's own dots. Divided by its resolution this gives inches, and
        // times the screen's resolution preview pixels, so a 600 and a 1200 dot printer lead to
        // the same page.
        const QRect paper = printer.pageLayout().fullRectPixels(printer.resolution());
        QCOMPARE(preview.PageWidth(), VtRoundHalfEven(double(paper.width()) / printer.resolution() * dpi));
        QCOMPARE(preview.PageHeight(), VtRoundHalfEven(double(paper.height()) / printer.resolution() * dpi));
        // The paper is rounded to whole dots first and to whole pixels after that, so the result
        // may miss 793.7 by about a pixel.
        QVERIFY(qAbs(preview.PageWidth() - 210 / 25.4 * dpi) < 1.5); // about A4
        // The page size is only read when ReadPrinterConfig is called, so turning the paper needs
        // a second call before width and height change places.
        printer.setPageOrientation(QPageLayout::Landscape);
        preview.ReadPrinterConfig(&printer);
        QVERIFY(qAbs(preview.PageWidth() - 297 / 25.4 * dpi) < 1.5);
        QVERIFY(qAbs(preview.PageHeight() - 210 / 25.4 * dpi) < 1.5);
        // the print window lays its pages out on its printer's paper
        TGridPreviewForm form;
        QCOMPARE(form.Printer()->pageLayout().pageSize().id(), QPageSize::A4);
        QVERIFY(qAbs(form.Preview()->PageWidth() - 210 / 25.4 * dpi) < 1.5);
    }

    // Exact halves go to the even neighbour: 0.5 to 0, 1.5 and 2.5 both to 2, -2.5 to -2. Rounding
    // away from zero would give 1, 2, 3 and -3. 2.51 is no half and goes up as usual.
    void roundingHalvesToEven_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("expected");
        QTest::newRow("0.5") << 0.5 << 0;
        QTest::newRow("1.5") << 1.5 << 2;
        QTest::newRow("2.5") << 2.5 << 2;
        QTest::newRow("-2.5") << -2.5 << -2;
        QTest::newRow("2.51") << 2.51 << 3;
    }
    void roundingHalvesToEven()
    {
        QFETCH(double, value);
        QFETCH(int, expected);
        QCOMPARE(VtRoundHalfEven(value), expected);
    }

    void marginsToPixels_data()
    {
        QTest::addColumn<int>("hundredthsMm");
        QTest::addColumn<int>("pixels");
        // 96 pixels per inch: 37795 pixels per 10000 mm
        QTest::newRow("25 mm") << 2500 << 94;
        // The fraction is cut and not rounded: 25.4 mm times 3.7795 is 95.9993 and gives 95, where
        // rounding would give 96. In the same way 37.795 becomes 37 and 94.49 becomes 94.
        QTest::newRow("25.4 mm") << 2540 << 95;
        QTest::newRow("10 mm") << 1000 << 37;
        QTest::newRow("0") << 0 << 0;
    }
    void marginsToPixels()
    {
        QFETCH(int, hundredthsMm);
        QFETCH(int, pixels);
        // Other resolutions give other pixel counts, so there the rows are skipped and do not
        // fail.
        if (VtScreenPixelsPerInch() != 96)
            QSKIP("the table is for a 96 pixels per inch screen");
        QCOMPARE(TGridPreviewForm::MarginToPixels(hundredthsMm), pixels);
    }

    // Nothing was rendered, so PrintAll must return without leaving even an empty file behind.
    void printingWithoutPagesDoesNothing()
    {
        QTemporaryDir dir;
        const QString file = dir.path() + QStringLiteral("/out.pdf");
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        TNicePreview preview;
        preview.PrintAll(&printer);
        QVERIFY(!QFile::exists(file));
    }

    // Printed to a PDF file (the print dialog's choice), the pages are the
    // owner's alone like every file of the program, also over a file others
    // could read.
    void printsEveryPageToPdf()
    {
        vttest::TUsualUmask mask;
        QTemporaryDir dir;
        const QString file = dir.path() + QStringLiteral("/out.pdf");
        VtGrid grid;
        FillRows(grid, 80);
        TGridPreviewForm form;
        form.Preview()->SetTitle(QStringLiteral("流水账"));
        form.RenderAdvGrid(&grid);
        const int pages = form.Preview()->PageCount();
        QVERIFY(pages >= 2);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        // Puts an older file that others can read at the target, so that the mode 0600 below
        // cannot come from a newly created file alone.
        QVERIFY(vttest::WriteReadableFile(file));
        form.Preview()->PrintAll(&printer);
        // The preview's title becomes the name of the print job.
        QCOMPARE(printer.docName(), QStringLiteral("流水账"));
        QCOMPARE(vttest::FileMode(file), 0600);
        const QByteArray pdf = ReadAll(file);
        QVERIFY(pdf.startsWith("%PDF"));
        // "/Type /Page" is also the beginning of "/Type /Pages", the page tree's own type.
        // Counting it only with a line end, a blank or a slash behind it leaves the tree nodes
        // out.
        QCOMPARE(int(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") + pdf.count("/Type /Page ")
                     + pdf.count("/Type /Page/")),
                 pages);
    }

    // Printed into a PDF file named as the open book (by any spelling of
    // its name): refused with the reason, and the book is as it was.
    void printNeverLandsOnTheOpenBook_data() { vttest::AddBookSpellingRows(); }
    void printNeverLandsOnTheOpenBook()
    {
        QFETCH(QString, spelling);
        const vttest::TOpenBookTarget book(spelling);
        // With an empty output name QPrinter does not print to a file at all, and the test would
        // prove nothing.
        QVERIFY(!book.Target.isEmpty());
        VtGrid grid;
        FillRows(grid, 3);
        TGridPreviewForm form;
        form.RenderAdvGrid(&grid);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(book.Target);
        // PrintAll reports the refusal by raising; RaisedMessage catches that and hands back its
        // text for the check below.
        const QString message = vttest::RaisedMessage([&] { form.Preview()->PrintAll(&printer); });
        QVERIFY2(message.contains(QStringLiteral("正在使用的账簿")), qPrintable(message));
        QVERIFY(book.Unchanged());
    }

    // A PDF that a full disk (here a size limit) cuts short never takes
    // the place of the older file: printing raises, the older file stays.
    void aFullDiskKeepsTheOlderPdf_data()
    {
        QTest::addColumn<int>("limit");
        // The limit is in bytes. The two rows stop the writing at the very start and after a part
        // of the file is already there.
        QTest::newRow("nothing fits") << 0;
        QTest::newRow("cut in the middle") << 3000;
    }
    void aFullDiskKeepsTheOlderPdf()
    {
        QFETCH(int, limit);
        QTemporaryDir dir;
        const QString file = dir.path() + QStringLiteral("/流水账.pdf");
        QVERIFY(vttest::WriteReadableFile(file, QByteArrayLiteral("older")));
        VtGrid grid;
        FillRows(grid, 80);
        TGridPreviewForm form;
        form.RenderAdvGrid(&grid);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        QString message;
        {
            // A file size limit applies to the whole process, so it is kept in a block of its own
            // that ends before the results are checked.
            vttest::TFileSizeLimit full{rlim_t(limit)};
            QVERIFY(full.Set());
            message = vttest::RaisedMessage([&] { form.Preview()->PrintAll(&printer); });
        }
        QVERIFY2(message.contains(QStringLiteral("无法写入文件")), qPrintable(message));
        QCOMPARE(vttest::FileBytes(file), QByteArrayLiteral("older"));
        // Whatever name the pages are written under on the way, the caller's printer must have its
        // own output name back, also after a failure.
        QCOMPARE(printer.outputFileName(), file);
    }

    // 打印 into a PDF on a high-resolution printer, A4 either way round as
    // chosen in the print dialog, or on a screen-resolution printer: every
    // page lands on the paper, laid out on it, with its text where the
    // preview has it: the title centred, the header row at the left margin,
    // the page number at the foot, every row once in order.
    void printedPagesHoldTheGrid_data()
    {
        QTest::addColumn<bool>("highResolution");
        QTest::addColumn<int>("orientation");
        QTest::newRow("A4 portrait") << true << int(QPageLayout::Portrait);
        QTest::newRow("A4 landscape") << true << int(QPageLayout::Landscape);
        QTest::newRow("screen resolution") << false << int(QPageLayout::Portrait);
    }
    void printedPagesHoldTheGrid()
    {
        QFETCH(bool, highResolution);
        QFETCH(int, orientation);
        vttest::TUsualUmask mask;
        QTemporaryDir dir;
        const QString file = dir.path() + QStringLiteral("/out.pdf");
        VtGrid grid;
        FillRows(grid, 80);
        TGridPreviewForm form;
        TNicePreview *preview = form.Preview();
        SetTexts(preview);
        form.RenderAdvGrid(&grid);
        if (highResolution) {
            // Stands in for the user while trigger() runs the print dialog: it sets the file and
            // the orientation and confirms. If the dialog cannot be filled in, it is rejected and
            // nothing is printed.
            TDialogScript script([&](QDialog &d) {
                const auto way = QPageLayout::Orientation(orientation);
                return int(vttest::PrintToPdf(d, file, way) ? QDialog::Accepted : QDialog::Rejected);
            });
            form.atprint->trigger();
            // Exactly one dialog was answered; a message box after it would have raised the count.
            QCOMPARE(script.Runs, 1);
        } else {
            // The screen-resolution case skips the dialog and hands PrintAll a printer prepared
            // here.
            QPrinter printer(QPrinter::ScreenResolution);
            VtPresetPaper(printer);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(file);
            preview->PrintAll(&printer);
        }
        QCOMPARE(vttest::FileMode(file), 0600);
        QString error;
        const QList<vttest::TPdfPage> pages = vttest::PdfPages(file, &error);
        QVERIFY2(!pages.isEmpty(), qPrintable(error));
        // Read after printing on purpose: the orientation chosen in the dialog lays the grid out
        // again, and that can change the number of pages.
        QCOMPARE(pages.size(), preview->PageCount());
        // the pages were laid out on the paper chosen
        const bool landscape = orientation == QPageLayout::Landscape;
        QCOMPARE(preview->PageWidth() > preview->PageHeight(), landscape);
        // A4 in PDF points, 72 to the inch: 210 mm are 595.28 and 297 mm are 841.89.
        const QSizeF a4 = landscape ? QSizeF(841.89, 595.28) : QSizeF(595.28, 841.89);
        // The PDF counts in points and the preview in pixels, so positions are compared as
        // fractions of the page. A header at pixel 100 of 794 has to be at 0.126 of the PDF's
        // width, give or take 0.01.
        const double pw = preview->PageWidth(), ph = preview->PageHeight();
        QStringList rows;
        for (int i = 0; i < pages.size(); ++i) {
            const vttest::TPdfPage &page = pages.at(i);
            QVERIFY(qAbs(page.Size.width() - a4.width()) < 1 && qAbs(page.Size.height() - a4.height()) < 1);
            QVERIFY2(page.AllOnThePaper(), qPrintable(page.Texts().join(' ')));
            const QRectF title = page.Find(QStringLiteral("流水账"));
            QVERIFY2(!title.isEmpty(), qPrintable(page.Texts().join(' ')));
            QVERIFY(qAbs(title.center().x() / page.Size.width() - 0.5) < 0.01);
            const QRectF header = page.Find(QStringLiteral("名称"));
            QVERIFY(qAbs(header.left() / page.Size.width() - (preview->MarginLeft() + 5) / pw) < 0.01);
            const QRectF number = page.Find(QStringLiteral("-%1-").arg(i + 1));
            QVERIFY(!number.isEmpty());
            // The page number's top is 5 pixels below the bottom margin line. With a height of
            // 1123 and a margin of 95 that is 1033 / 1123 = 0.92 of the way down.
            QVERIFY(qAbs(number.top() / page.Size.height() - (ph - preview->MarginBottom() + 5) / ph) < 0.01);
            QVERIFY(number.right() / page.Size.width() < (pw - preview->MarginRight() + 2) / pw);
            for (const vttest::TPdfWord &w : page.Words)
                if (w.Text.startsWith(QStringLiteral("行")))
                    rows << w.Text;
        }
        QCOMPARE(rows.size(), 80);
        for (int r = 0; r < 80; ++r)
            QCOMPARE(rows.at(r), QStringLiteral("行%1").arg(r + 1));
    }

    // A page printed on paper of other proportions is scaled with one
    // factor: across and down keep their ratio, and the page is centred.
    void aPageKeepsItsProportionsOnOtherPaper()
    {
        QTemporaryDir dir;
        const QString file = dir.path() + QStringLiteral("/letter.pdf");
        VtGrid grid;
        FillRows(grid, 3);
        TGridPreviewForm form;
        TNicePreview *preview = form.Preview();
        // 8.5 by 11 inches at 96 pixels per inch. It replaces the paper the form took from its
        // printer and must come before the rendering, which lays the rows out on it.
        preview->SetPageSize(816, 1056); // US Letter
        form.RenderAdvGrid(&grid);
        // in the preview: from 名称 to 金额 across, from 行1 to 行2 down
        QMap<QString, QPointF> at;
        for (const TDrawnText &t : Replay(preview->Page(0)).Texts)
            at.insert(t.Text, t.Pos);
        const double across = at.value(QStringLiteral("金额")).x() - at.value(QStringLiteral("名称")).x();
        const double down = at.value(QStringLiteral("行2")).y() - at.value(QStringLiteral("行1")).y();
        QVERIFY(across > 0 && down > 0);
        QPrinter printer(QPrinter::HighResolution);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        preview->PrintAll(&printer);
        QString error;
        const QList<vttest::TPdfPage> pages = vttest::PdfPages(file, &error);
        QVERIFY2(pages.size() == 1, qPrintable(error));
        const vttest::TPdfPage &page = pages.first();
        const double printedAcross = page.Find(QStringLiteral("金额")).left() - page.Find(QStringLiteral("名称")).left();
        const double printedDown = page.Find(QStringLiteral("行2")).top() - page.Find(QStringLiteral("行1")).top();
        // With across 400 and down 20 the ratio is 20, and one factor keeps it. Stretching each
        // direction to the paper would use 0.730 across and 0.797 down and give 18.3, more than 8
        // percent off and well outside the 2 percent allowed.
        QVERIFY2(qAbs(printedAcross / printedDown / (across / down) - 1) < 0.02,
                 qPrintable(QStringLiteral("%1 / %2").arg(printedAcross).arg(printedDown)));
        // Letter is wider for its height than A4: the width fills the paper
        const double scale = page.Size.width() / 816;
        // The width asks for a factor of 595.28 / 816 = 0.730, the height would allow 841.89 /
        // 1056 = 0.797. The smaller one has to be used, or the page would run over the paper's
        // side.
        QVERIFY(qAbs(printedAcross / across - scale) / scale < 0.02);
        QVERIFY(page.AllOnThePaper());
    }

    // A text wider than what its column can get (the account list's
    // 更多信息) wraps inside its column; its row grows, the next row comes
    // below it, and nothing of the text is cut.
    void aTextTooWideForItsColumnWraps()
    {
        const QString more = QStringLiteral("开户日：2014-01-01 存期：一年 利率：3.25% 到期日：2015-01-01 到期自动转存 "
                                            "存单号：A0012345678 备注：家庭应急备用金");
        VtGrid grid;
        grid.SetColCount(3);
        grid.SetHeaders({"账户名称", "余额", "更多信息"});
        grid.SetColWidths(0, 120);
        grid.SetColWidths(1, 90);
        grid.SetColWidths(2, 300);
        grid.SetRowCount(3);
        const QStringList first{"定期存单1", "10,000.00", more};
        const QStringList second{"现金", "88.00", ""};
        for (int c = 0; c < 3; ++c) {
            grid.SetCells(c, 1, first[c]);
            grid.SetCells(c, 2, second[c]);
        }
        TGridPreviewForm form;
        TNicePreview *preview = form.Preview();
        form.RenderAdvGrid(&grid);
        const int right = preview->PageWidth() - preview->MarginRight();
        const int bottom = preview->PageHeight() - preview->MarginBottom();
        const TPageDrawing page = Replay(preview->Page(0));
        // Every other text between the margins has to be listed here, because whatever is not in
        // the list is taken for a piece of the long text.
        const QStringList others{"账户名称", "余额", "更多信息", "定期存单1", "10,000.00", "现金", "88.00"};
        QString printed;
        // moreLeft starts at the right margin and is lowered by each piece, lastLine starts at 0
        // and is raised, so after the loop they hold the leftmost start and the lowest line.
        double lastLine = 0, moreLeft = right;
        QPointF cash;
        for (const TDrawnText &t : page.Texts) {
            if (t.Text == QStringLiteral("现金"))
                cash = t.Pos;
            if (others.contains(t.Text) || t.Pos.y() < preview->MarginTop() || t.Pos.y() > bottom)
                continue; // the other cells, the title and the page number
            printed += t.Text;
            lastLine = std::max(lastLine, t.Pos.y());
            moreLeft = std::min(moreLeft, t.Pos.x());
            // Half a pixel of allowance, as text widths are fractions and margins whole pixels.
            QVERIFY2(t.Pos.x() + t.Width <= right + 0.5, qPrintable(t.Text));
        }
        // The pieces are joined in the order they were drawn. Blanks are left out of the
        // comparison because a line break may take the place of one. The copy of the constant text
        // is needed since remove() changes the string it is called on.
        QCOMPARE(printed.remove(QLatin1Char(' ')), QString(more).remove(QLatin1Char(' ')));
        QVERIFY(cash.y() > lastLine); // the next row below every line
        // The wrapped lines stay in the third column and do not return to the left margin.
        QVERIFY(moreLeft > preview->MarginLeft() + 120);
    }

    // 页面设置 to landscape, confirmed with the margins it opened with or
    // with a printer's narrow ones: the title stays above the column
    // header, the top margin keeps the title's room, and what is printed
    // reads back as the characters shown.
    void aLandscapePageSetupKeepsTheTitleAboveTheHeader_data()
    {
        QTest::addColumn<double>("dialogMarginMm"); // 0: as the dialog opened
        QTest::newRow("margins as offered") << 0.0;
        QTest::newRow("the printer's 3.5 mm") << 3.5;
    }
    void aLandscapePageSetupKeepsTheTitleAboveTheHeader()
    {
        QFETCH(double, dialogMarginMm);
        vttest::TUsualUmask mask;
        QTemporaryDir dir;
        const QString file = dir.path() + QStringLiteral("/landscape.pdf");
        VtGrid grid;
        grid.SetColCount(3);
        grid.SetHeaders({"日期", "收支类型", "金额"});
        grid.SetColWidths(0, 90);
        grid.SetColWidths(1, 100);
        grid.SetColWidths(2, 80);
        grid.SetRowCount(4);
        for (int r = 1; r < 4; ++r) {
            grid.SetCells(0, r, QStringLiteral("2014-03-0%1").arg(r));
            grid.SetCells(1, r, QStringLiteral("早午晚餐"));
            grid.SetCells(2, r, QStringLiteral("%1.00").arg(r * 10));
        }
        TGridPreviewForm form;
        TNicePreview *preview = form.Preview();
        preview->SetTitle(QStringLiteral("收支流水账"));
        form.RenderAdvGrid(&grid);
        const int topBefore = preview->MarginTop();
        QMarginsF offered;
        // Answers two dialogs in turn, told apart by their type: the page setup, where it turns
        // the paper and may change the margins, and then the print dialog, where it sets the file.
        TDialogScript script([&](QDialog &d) {
            if (auto *setup = qobject_cast<QPageSetupDialog *>(&d)) {
                // Read before anything is changed, so that it shows what the dialog was opened
                // with.
                offered = setup->printer()->pageLayout().margins(QPageLayout::Millimeter);
                setup->printer()->setPageOrientation(QPageLayout::Landscape);
                // Zero leaves the offered margins alone; 3.5 puts the same narrow margin on all
                // four sides.
                if (dialogMarginMm > 0)
                    setup->printer()->setPageMargins(
                        QMarginsF(dialogMarginMm, dialogMarginMm, dialogMarginMm, dialogMarginMm),
                        QPageLayout::Millimeter);
                return int(QDialog::Accepted);
            }
            return int(vttest::PrintToPdf(d, file, std::nullopt) ? QDialog::Accepted : QDialog::Rejected);
        });
        form.atpagesetup->trigger();
        // The dialog opened on the margins the pages had.
        QVERIFY(qAbs(offered.top() - 25.4) < 0.1);
        QVERIFY(preview->PageWidth() > preview->PageHeight());
        // Confirming the offered margins must not change them on their way through millimetres and
        // back to pixels.
        if (dialogMarginMm == 0)
            QCOMPARE(preview->MarginTop(), topBefore);
        // 3.5 mm would be just 13 pixels at 96 per inch. Whatever the dialog returns, the top
        // margin may not fall below the room that LeastTopMargin() reserves for the title.
        QVERIFY(preview->MarginTop() >= TGridPreviewForm::LeastTopMargin());
        form.atprint->trigger();
        QCOMPARE(script.Runs, 2);
        QString error;
        const QList<vttest::TPdfPage> pages = vttest::PdfPages(file, &error);
        QVERIFY2(!pages.isEmpty(), qPrintable(error));
        const vttest::TPdfPage &page = pages.first();
        QVERIFY(page.Size.width() > page.Size.height());
        const QRectF title = page.Find(QStringLiteral("收支流水账"));
        const QRectF header = page.Find(QStringLiteral("收支类型"));
        QVERIFY2(!title.isEmpty() && !header.isEmpty(), qPrintable(page.Texts().join(' ')));
        // In page coordinates y grows downwards, so the title's bottom has to be the smaller
        // number.
        QVERIFY2(title.bottom() < header.top(), qPrintable(QStringLiteral("title %1-%2, header %3")
                                                                .arg(title.top()).arg(title.bottom()).arg(header.top())));
        // The header row starts at the top margin, as far down as laid out.
        const double marginPt = preview->MarginTop() * page.Size.height() / preview->PageHeight();
        // The top margin converted from pixels to points: 95 pixels on a page 794 high are 71.2
        // points on paper 595.28 high. One point is allowed for rounding.
        QVERIFY(header.top() >= marginPt - 1);
        const QString plain = vttest::PdfPlainText(file);
        QVERIFY2(plain.contains(QStringLiteral("日期")) && plain.contains(QStringLiteral("收支类型")),
                 qPrintable(plain));
    }

    void pageSetupRendersAgain()
    {
        VtGrid grid;
        FillRows(grid, 120);
        TGridPreviewForm form;
        form.RenderAdvGrid(&grid);
        const int pages = form.Preview()->PageCount();
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setPageMargins(QMarginsF(50, 50, 50, 50), QPageLayout::Millimeter);
        // Lays the grid out again by itself; the test makes no second call to RenderAdvGrid.
        form.ApplyPageSetup(&printer);
        // The layout works in hundredths of a millimetre, so 50 mm are passed as 5000.
        QCOMPARE(form.Preview()->MarginLeft(), TGridPreviewForm::MarginToPixels(5000));
        QVERIFY(form.Preview()->PageCount() > pages); // less room: more pages
    }
};

VT_TEST_CLASS(TestGridPreview)

// 打印 of a chart.
class TestChartPrint : public QObject
{
    Q_OBJECT

private slots:
    // On a high-resolution printer the chart fills the printable area as
    // far as its proportions let it, centred, with its texts on the paper;
    // a chart wider than tall comes landscape; the PDF is the owner's alone.
    void aChartFillsThePageInItsProportions()
    {
        vttest::TUsualUmask mask;
        QTemporaryDir dir;
        const QString file = dir.path() + QStringLiteral("/chart.pdf");
        // The chart is handed over to the QChartView below and is not deleted here. Series and
        // axis have the chart as parent, and the bar sets go to the series when they are appended.
        auto *chart = new QChart;
        auto *bars = new QBarSeries(chart);
        auto *income = new QBarSet(QStringLiteral("收入"));
        auto *expense = new QBarSet(QStringLiteral("支出"));
        *income << 10000 << 10000 << 12000;
        *expense << 300 << 2950 << 300;
        bars->append(income);
        bars->append(expense);
        // Makes the values themselves part of the drawing, so that 12000 can be searched for in
        // the PDF.
        bars->setLabelsVisible(true);
        chart->addSeries(bars);
        auto *axis = new QBarCategoryAxis(chart);
        axis->append({QStringLiteral("14年01月"), QStringLiteral("14年02月"), QStringLiteral("14年03月")});
        chart->addAxis(axis, Qt::AlignBottom);
        bars->attachAxis(axis);
        // a solid ground, so that what is drawn shows the chart's extent
        chart->setBackgroundBrush(QColor(128, 128, 128));
        // Round corners or a shadow would blur the edge of the grey ground, which is what the ink
        // box below measures.
        chart->setBackgroundRoundness(0);
        chart->setDropShadowEnabled(false);
        // The screen's family, as the theme gives it: its CJK glyphs are
        // shared with the Kangxi radicals.
        const QString screenFamily = VtThemeFontFamily();
        // The family is set on every part that draws text, because printing has to treat the
        // legend, the axis labels and the value labels each, and must leave their screen fonts
        // unchanged.
        QFont screenFont = chart->legend()->font();
        screenFont.setFamily(screenFamily);
        chart->legend()->setFont(screenFont);
        axis->setLabelsFont(screenFont);
        income->setLabelFont(screenFont);
        expense->setLabelFont(screenFont);
        QChartView view(chart);
        // Twice as wide as tall, which is why landscape is expected in the dialog.
        view.resize(600, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // Stays -1 if no print dialog was shown, and then the comparison below fails.
        int orientation = -1;
        TDialogScript script([&](QDialog &d) {
            // Taken before the dialog is filled in, so it is the orientation that the program
            // proposed.
            if (auto *print = qobject_cast<QPrintDialog *>(&d))
                orientation = int(print->printer()->pageLayout().orientation());
            return int(vttest::PrintToPdf(d, file, std::nullopt) ? QDialog::Accepted : QDialog::Rejected);
        });
        VtPrintChart(nullptr, &view);
        QCOMPARE(orientation, int(QPageLayout::Landscape));
        QCOMPARE(vttest::FileMode(file), 0600);
        QString error;
        const QList<vttest::TPdfPage> pages = vttest::PdfPages(file, &error);
        QVERIFY2(pages.size() == 1, qPrintable(error));
        for (const char *text : {"收入", "支出", "14年02月"})
            QVERIFY2(!pages.first().Find(QString::fromUtf8(text)).isEmpty(), text);
        QVERIFY(pages.first().AllOnThePaper());
        // The legend, the axis and the value labels are found as the
        // characters shown, not as radicals; the screen keeps its fonts.
        const QString plain = vttest::PdfPlainText(file);
        for (const char *text : {"收入", "支出", "14年02月", "12000"})
            QVERIFY2(plain.contains(QString::fromUtf8(text)), qPrintable(QString::fromUtf8(text) + QStringLiteral(" in ") + plain));
        QCOMPARE(chart->legend()->font().family(), screenFamily);
        QCOMPARE(axis->labelsFont().family(), screenFamily);
        QCOMPARE(income->labelFont().family(), screenFamily);
        // Drawn at 50 dots per inch, where landscape A4 is about 585 by 413 pixels: enough to
        // measure the extent of the chart.
        const QImage image = vttest::PdfPageImage(file, 1, 50);
        QVERIFY(!image.isNull());
        const QRect ink = vttest::InkBox(image);
        const QSize shown = view.viewport()->size();
        // Compares width to height on paper with the same ratio on screen. Against a viewport of
        // 2.0 a printed 1.95 is 2.5 percent off and passes, while a chart stretched to the paper's
        // 1.41 fails.
        QVERIFY2(qAbs(double(ink.width()) / ink.height() / (double(shown.width()) / shown.height()) - 1) < 0.03,
                 qPrintable(QStringLiteral("%1 x %2").arg(ink.width()).arg(ink.height())));
        QVERIFY(ink.width() > image.width() * 0.85); // as wide as the printable area
        // Three pixels at 50 per inch are about 1.5 mm off the centre.
        QVERIFY(qAbs(ink.center().x() - image.width() / 2.0) < 3);
        QVERIFY(qAbs(ink.center().y() - image.height() / 2.0) < 3);
        // the texts scaled as the chart is (printed straight onto 1200 dots
        // per inch, a text sized in points would come out twelve times over)
        const double pointsPerPixel = ink.width() * 72.0 / 50 / shown.width();
        // Ink 550 pixels wide is 792 points; for a chart 600 pixels wide that makes 1.32 points
        // per screen pixel. A font 15 pixels high should then print about 19.8 points high.
        for (const QString &text : {QStringLiteral("收入"), QStringLiteral("12000")}) {
            const QFont font = text == QStringLiteral("收入") ? chart->legend()->font() : income->labelFont();
            const double expected = QFontMetricsF(font).height() * pointsPerPixel;
            const double printed = pages.first().Find(text).height();
            // The bounds are wide because the height of a word's box in the PDF need not equal the
            // font's line height. A text left unscaled at many times its size is still far outside
            // them.
            QVERIFY2(printed > expected * 0.6 && printed < expected * 1.6,
                     qPrintable(text + QStringLiteral(": %1 against %2").arg(printed).arg(expected)));
        }
    }
};

VT_TEST_CLASS(TestChartPrint)
#include "tst_preview.moc"
