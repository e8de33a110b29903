#include "VtTest.h"

#include "ModalFrm.h"
#include "ReportDetailInexFrm.h"
#include "TransactFrm.h"
#include "VtTransactDlg.h"
#include "VtDateEdit.h"
#include "VtDateUtils.h"
#include "VtEntryServices.h"
#include "VtGrid.h"
#include "VtLedgerDigest.h"
#include "VtTestKit.h"
#include "VtReportTestKit.h"
#include "VtTheme.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>

using namespace reporttest;

namespace {

struct DetailPage
{
    DetailPage() { page.ActivatePage(); }
    void Range(const TDateTime &from, const TDateTime &end)
    {
        page.vclfromdate->SetDate(from);
        page.vclenddate->SetDate(end);
        page.vclredo->click();
    }
    QRadioButton *Grouping(int tag) const
    {
        for (QRadioButton *b : {page.rbnnone, page.SpTBXRadioButton2, page.SpTBXRadioButton3, page.SpTBXRadioButton4,
                                page.SpTBXRadioButton5})
            if ((tag == 0 && b == page.rbnnone) || (tag == 2 && b == page.SpTBXRadioButton2)
                || (tag == 6 && b == page.SpTBXRadioButton3) || (tag == 3 && b == page.SpTBXRadioButton4)
                || (tag == 7 && b == page.SpTBXRadioButton5))
                return b;
        return nullptr;
    }
    // Data rows: date|category|currency|income|expense|account|payee|comment|tag.
    QStringList Rows() const
    {
        QStringList rows;
        const VtGrid *g = page.GridReport;
        for (int r = 1; r < g->RowCount(); ++r) {
            if (g->IsFooterRow(r))
                continue;
            QStringList cells;
            for (int c = 1; c <= 9; ++c)
                cells << g->Cells(c, r);
            rows << cells.join(QLatin1Char('|'));
        }
        return rows;
    }
    // 报表导出 into File; Seen runs as the save dialog opens.
    void ExportTo(const QString &AFile, const std::function<void()> &ASeen = {})
    {
        const TVtDialogRunner previous = SetVtDialogRunner([&](QDialog &dialog) {
            if (ASeen)
                ASeen();
            auto *files = qobject_cast<QFileDialog *>(&dialog);
            if (!files)
                return int(QDialog::Rejected);
            files->selectFile(AFile);
            return int(QDialog::Accepted);
        });
        page.atexport->trigger();
        SetVtDialogRunner(previous);
    }
    QString Footer() const
    {
        const VtGrid *g = page.GridReport;
        QStringList cells;
        for (int c = 1; c < 10; ++c)
            cells << g->Cells(c, g->FooterRow());
        return cells.join(QLatin1Char('|'));
    }
    TReportDetailInexPage page;
};

QString Headers(const VtGrid *g)
{
    QStringList h;
    for (int c = 1; c <= 8; ++c)
        h << g->Cells(c, 0);
    return h.join(QLatin1Char('|'));
}

} // namespace

class TestDetailInexPage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        RegisterForReports();
        RegisterEntryClasses();
    }
    void cleanup() { VtDateTime()->SetFiscalMonth(1); }

    // The year holding today: A and H in, G (the evening before) out, I
    // (no gain or loss) out; the dollar line shows 10 and adds 70.
    void linesOfTheYear()
    {
        ReportBook b;
        DetailPage d;
        QCOMPARE(d.page.vclfromdate->Date(), Day(2024, 1, 1));
        QCOMPARE(d.page.vclenddate->Date(), Day(2024, 12, 31));
        QCOMPARE(d.page.cbxdateselect->count(), 19);
        QCOMPARE(d.page.cbxdateselect->currentText(), QStringLiteral("本年"));
        QCOMPARE(d.Rows(), (QStringList{
                               "2024-01-01|工资收入|人民币|1,000.00||现金|||",
                               "2024-03-10|早午晚餐|人民币||50.25|现金|||",
                               "2024-03-11|烟酒茶|人民币||30.00|现金|老\"王'||50%_off",
                               "2024-03-31|房租|人民币||700.00|工资卡|||",
                               "2024-04-01|食品酒水|人民币||20.00|信用卡||a\"b'c%|",
                               "2024-06-01|早午晚餐|美元||10.00|美元户|||",
                               "2024-12-31|奖金收入|人民币|200.00||工资卡|||",
                               "2024-12-31|早午晚餐|人民币||7.00|现金|||",
                           }));
        QCOMPARE(d.Footer(), QStringLiteral("合计|8|人民币|1,200.00|877.25|||收支差额：|322.75"));
        QVERIFY(d.page.GridReport->FloatingFooter());
        QCOMPARE(d.page.GridReport->FontColor(4, 1), QColor());
        QCOMPARE(d.page.GridReport->FontColor(5, 2), QColor());
        QCOMPARE(d.page.HideColList(), (QList<int>{10, 11, 12, 13, 14}));
        // the line without gain or loss only among the cash flows
        d.page.rbtCashFlow->setChecked(true);
        d.page.vclredo->click();
        QVERIFY(d.Rows().contains(QStringLiteral("2024-05-05|房租|人民币||100.00|工资卡|||")));
        QVERIFY(!d.Rows().join(QLatin1Char('\n')).contains(QStringLiteral("奖金收入")));
    }

    // A year from April, in February: 2023-04-01 .. 2024-03-31, G and F in,
    // E out.
    void fiscalYearFromApril()
    {
        ReportBook b;
        TDateTime::PinNow(Day(2024, 2, 10, 9, 0));
        VtDateTime()->SetFiscalMonth(4);
        DetailPage d;
        QCOMPARE(d.page.vclfromdate->Date(), Day(2023, 4, 1));
        QCOMPARE(d.page.vclenddate->Date(), Day(2024, 3, 31));
        QCOMPARE(d.Footer(), QStringLiteral("合计|5|人民币|1,000.00|785.25|||收支差额：|214.75"));
    }

    // An empty range leaves only the footer, its count and amounts blank.
    void emptyRange()
    {
        ReportBook b;
        DetailPage d;
        d.Range(Day(2030, 1, 1), Day(2030, 1, 31));
        QCOMPARE(d.page.GridReport->RowCount(), 2);
        QCOMPARE(d.Footer(), QStringLiteral("合计||人民币|||||收支差额：|"));
        QVERIFY(d.page.GridReport->IsFooterRow(1));
    }

    // Every grouping: one group row per value with the base-currency sums
    // of its lines in the shown income and expense columns, the headers of
    // that grouping, the key columns registered where they moved; switching
    // groupings never shifts twice; a refresh comes back ungrouped.
    void groupings_data()
    {
        QTest::addColumn<int>("tag");
        QTest::addColumn<int>("incomeCol");
        QTest::addColumn<QString>("headers");
        QTest::addColumn<QStringList>("groups");
        QTest::newRow("category") << 2 << 3 << "收支类型|币种|收入|支出|账户|人员|备注|标签"
                                  << QStringList{"奖金收入|200.00|", "工资收入|1,000.00|", "早午晚餐||127.25",
                                                 "烟酒茶||30.00", "房租||700.00", "食品酒水||20.00"};
        QTest::newRow("account") << 6 << 4 << "账户|收支类型|币种|收入|支出|人员|备注|标签"
                                 << QStringList{"现金|1,000.00|87.25", "工资卡|200.00|700.00", "信用卡||20.00",
                                                "美元户||70.00"};
        QTest::newRow("currency") << 3 << 3 << "币种|收支类型|收入|支出|账户|人员|备注|标签"
                                  << QStringList{"人民币|1,200.00|807.25", "美元||70.00"};
        QTest::newRow("person") << 7 << 4 << "人员|收支类型|币种|收入|支出|账户|备注|标签"
                                << QStringList{"无|1,200.00|847.25", "老\"王'||30.00"};
    }
    void groupings()
    {
        QFETCH(int, tag);
        QFETCH(int, incomeCol);
        QFETCH(QString, headers);
        QFETCH(QStringList, groups);
        ReportBook b;
        DetailPage d;
        // another grouping first, so the switch must ungroup before it groups
        d.Grouping(tag == 2 ? 6 : 2)->click();
        d.Grouping(tag)->click();
        QCOMPARE(d.page.GroupCol, tag);
        VtGrid *g = d.page.GridReport;
        QCOMPARE(g->GroupColumn(), tag);
        QCOMPARE(Headers(g), headers);
        QStringList got;
        int dataRows = 0;
        for (int r = 1; r < g->RowCount(); ++r) {
            if (g->IsGroupRow(r))
                got << g->Cells(1, r) + QLatin1Char('|') + g->Cells(incomeCol, r) + QLatin1Char('|')
                           + g->Cells(incomeCol + 1, r);
            else if (!g->IsFooterRow(r))
                ++dataRows;
        }
        QCOMPARE(dataRows, 8);
        std::sort(got.begin(), got.end());
        std::sort(groups.begin(), groups.end());
        QCOMPARE(got, groups);
        QCOMPARE(d.page.HideColList(), (QList<int>{9, 10, 11, 12, 13}));
        // every data row sits under the group of its value
        for (int r = 1; r < g->RowCount(); ++r) {
            if (g->IsGroupRow(r) || g->IsFooterRow(r))
                continue;
            const int group = g->GroupRowOf(r);
            QVERIFY(group > 0);
            QVERIFY(r - group >= 1);
        }
        d.page.vclredo->click();
        QCOMPARE(g->GroupColumn(), -1);
        QVERIFY(d.page.rbnnone->isChecked());
        QCOMPARE(d.page.GroupCol, 0);
        QCOMPARE(Headers(g), QStringLiteral("日期|收支类型|币种|收入|支出|账户|人员|备注"));
        QCOMPARE(d.Rows().size(), 8);
        QCOMPARE(d.page.HideColList(), (QList<int>{10, 11, 12, 13, 14}));
    }

    // A double click (or Enter) on a line opens its transaction, in every
    // grouping; group and footer rows open nothing.
    void doubleClickOpensTheLine_data()
    {
        QTest::addColumn<int>("tag");
        QTest::newRow("ungrouped") << 0;
        QTest::newRow("category") << 2;
        QTest::newRow("account") << 6;
        QTest::newRow("currency") << 3;
        QTest::newRow("person") << 7;
    }
    void doubleClickOpensTheLine()
    {
        QFETCH(int, tag);
        ReportBook b;
        DetailPage d;
        d.page.resize(1000, 600);
        d.page.show();
        d.Grouping(tag)->click();
        QList<int> opened;
        DialogScripts scripts;
        scripts.On<TTransactForm>([&](TTransactForm &form) { opened << form.TempObject()->TranID(); });
        VtGrid *g = d.page.GridReport;
        QList<int> expected;
        for (int r = 1; r < g->RowCount(); ++r) {
            d.page.GridReportDblClickCell(r, 1);
            if (!g->IsGroupRow(r) && !g->IsFooterRow(r))
                expected << g->Cells(g->ColumnByName(QStringLiteral("tranid")), r).toInt();
        }
        QCOMPARE(expected.size(), 8);
        QCOMPARE(opened, expected);
        const QList<int> all{b.A, b.B, b.C, b.D, b.E, b.F, b.H, b.J};
        for (int id : all)
            QVERIFY(opened.contains(id));
        // Enter on the current row does the same
        opened.clear();
        int row = 1;
        while (g->IsGroupRow(row))
            ++row;
        g->SelectRow(row);
        g->setFocus();
        QTest::keyClick(g, Qt::Key_Return);
        QCOMPARE(opened, QList<int>{expected.first()});
    }

    // A line whose record was deleted since the report was computed opens
    // no dialog (an empty one would save a new record from nothing): the
    // page says so and recomputes, and the book is as it was.
    void aLineOfADeletedRecordOpensNothing()
    {
        ReportBook b;
        DetailPage d;
        const VtGrid *g = d.page.GridReport;
        const int idCol = g->ColumnByName(QStringLiteral("tranid"));
        const int row = GridRowOf(g, idCol, QString::number(b.C));
        QVERIFY(row > 0);
        std::unique_ptr<TTransact> t = CreateTransact(ttExpense, b.book.Global());
        t->LoadByID(b.C);
        QVERIFY(t->Delete());
        const QString stored = vttest::LedgerDigest(*b.book.Global());
        const QStringList fresh = [] {
            DetailPage other;
            return other.Rows();
        }();
        vttest::TRecordingMessages messages;
        DialogScripts scripts;
        scripts.On<TTransactForm>([](TTransactForm &) {});
        d.page.GridReportDblClickCell(row, 1);
        QCOMPARE(scripts.Runs<TTransactForm>(), 0);
        QCOMPARE(messages.messages, QStringList{QStringLiteral("该记录已被删除")});
        QCOMPARE(d.Rows(), fresh);
        QCOMPARE(GridRowOf(g, idCol, QString::number(b.C)), -1);
        QCOMPARE(vttest::LedgerDigest(*b.book.Global()), stored);
    }

    // Tab runs from the range through the dates to "刷新报表" and the grid.
    void tabOrder()
    {
        ReportBook b;
        DetailPage d;
        d.page.resize(1000, 600);
        d.page.show();
        QVERIFY(QTest::qWaitForWindowActive(&d.page));
        d.page.cbxdateselect->setFocus();
        QList<QWidget *> seen;
        for (int i = 0; i < 4; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            seen << QApplication::focusWidget();
        }
        QCOMPARE(seen, (QList<QWidget *>{d.page.vclfromdate, d.page.vclenddate, d.page.vclredo, d.page.GridReport}));
    }

    // Printing and exporting leave the key columns out, grouped or not, and
    // put them back.
    void exportLeavesKeysOut_data()
    {
        QTest::addColumn<int>("tag");
        QTest::newRow("ungrouped") << 0;
        QTest::newRow("by person") << 7;
    }
    void exportLeavesKeysOut()
    {
        QFETCH(int, tag);
        ReportBook b;
        DetailPage d;
        d.Grouping(tag)->click();
        VtGrid *g = d.page.GridReport;
        const int idCol = g->ColumnByName(QStringLiteral("tranid"));
        g->SetColWidths(idCol, 30); // as a page showing its keys would
        QTemporaryDir dir;
        const QString csv = dir.filePath(QStringLiteral("明细.CSV"));
        QList<int> seen;
        d.ExportTo(csv, [&] { seen << g->ColWidths(idCol); });
        QCOMPARE(seen, QList<int>{0});
        QCOMPARE(g->ColWidths(idCol), 30);
        QFile file(csv);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        QVERIFY(text.contains(QStringLiteral("老\"\"王'")));
        // the shown columns only: the node column and the nine of the line
        // (less the grouped one), under the title, the period and the unit
        const QString header = text.section(QStringLiteral("\r\n"), 3, 3);
        QCOMPARE(header.count(QLatin1Char(',')) + 1, tag == 0 ? 10 : 9);
    }

    // An export says what its figures are: the report's title, its period
    // and its unit come first, in CSV and in the .XLS table alike, and the
    // totals under lines in dollars name their currency in 币种.
    void exportSaysWhatItsFiguresAre_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("CSV") << QStringLiteral("明细.CSV");
        QTest::newRow("XLS") << QStringLiteral("明细.XLS");
    }
    void exportSaysWhatItsFiguresAre()
    {
        QFETCH(QString, name);
        ReportBook b;
        DetailPage d;
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        d.ExportTo(path);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(file.readAll()).remove(QChar(0xFEFF)).split(QStringLiteral("\r\n"));
        const QString period = QStringLiteral("2024-01-01 至 2024-12-31");
        const QString unit = QStringLiteral("单位：人民币（外币按当前汇率折算）");
        if (name.endsWith(QLatin1String(".CSV"))) {
            QCOMPARE(lines.mid(0, 3), (QStringList{QStringLiteral("日常收支明细表"), period, unit}));
            QVERIFY(lines.at(3).startsWith(QStringLiteral(",日期,收支类型,币种,收入,支出")));
            QVERIFY2(lines.contains(QStringLiteral(",合计,8,人民币,\"1,200.00\",877.25,,,收支差额：,322.75")),
                     qPrintable(lines.join(QLatin1Char('\n'))));
        } else {
            const int title = int(lines.indexOf(QStringLiteral("日常收支明细表")));
            const int at = int(lines.indexOf(period));
            const int shown = int(lines.indexOf(unit));
            const int header = int(lines.indexOf(QRegularExpression(QStringLiteral(".*>日期</th>"))));
            QVERIFY2(title > 0 && title < at && at < shown && shown < header, qPrintable(lines.join(QLatin1Char('\n'))));
        }
    }
};

VT_TEST_CLASS(TestDetailInexPage)

#include "tst_detailinexpage.moc"
