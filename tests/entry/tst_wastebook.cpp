// The journal page on the two-year fixture book.
#include "VtBookPagingCheck.h"
#include "BaseGridFindFrm.h"
#include "VtEntryTestKit.h"
#include "VtJournalFixture.h"
#include "VtLandscapePrint.h"
#include "VtQueryPlan.h"
#include "VtGlobal.h"
#include "VtGrid.h"
#include "VtRelation.h"
#include "VtSummary.h"
#include "WasteBookFrm.h"
#include "SpendBookFrm.h"
#include "VtTabWalk.h"
#include "VtShownWhole.h"
#include "VtMoney.h"
#include <QScreen>
#include "VtTheme.h"

#include <QMenu>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

#include <QComboBox>
#include <QApplication>
#include <QLabel>
#include <QTextDocument>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QRegularExpression>
#include <QToolTip>
#include <QSignalSpy>

using namespace entrytest;

namespace {

QStringList Column(const TWasteBookPage &page, int col)
{
    QStringList cells;
    for (int row = 1; row < page.GridMaster->RowCount(); ++row)
        cells << page.GridMaster->Cells(col, row);
    return cells;
}

// The page on one day (or range) of the fixture, every row shown.
void ShowDays(TWasteBookPage &page, const TDateTime &from, const TDateTime &to)
{
    page.SetAllowSaveGridState(false);
    page.ActivatePage();
    page.FromDate = from;
    page.EndDate = to;
    page.LoadWasteBook();
}

// The journal ("journal") or the income and expense book in AHost, placed
// as the page host places a page, shown and activated.
TInexBookPage *ShowInHost(QWidget &AHost, const QString &APage)
{
    AHost.resize(1366, 652);
    TInexBookPage *shown = APage == QLatin1String("journal") ? static_cast<TInexBookPage *>(new TWasteBookPage(&AHost))
                                                             : new TSpendBookPage(&AHost);
    shown->SetAllowSaveGridState(false);
    shown->setGeometry(AHost.rect());
    shown->ActivatePage();
    AHost.show();
    AHost.activateWindow();
    return shown;
}

int RowOf(const TWasteBookPage &page, const QString &acct, const QString &captionEnd = QString())
{
    for (int row = 1; row < page.GridMaster->RowCount(); ++row)
        if (page.GridMaster->Cells(TWasteBookPage::colAcct, row) == acct &&
            page.GridMaster->Cells(TWasteBookPage::colCaption, row).endsWith(captionEnd))
            return row;
    return -1;
}

void Select(TWasteBookPage &page, int row)
{
    page.SetSelectedRow(row);
    page.GridMaster->SelectRow(row);
}

// The menu's action captions, submenus as their titles.
QStringList Captions(const QMenu *menu)
{
    QStringList captions;
    for (QAction *action : menu->actions())
        if (!action->isSeparator())
            captions << action->text();
    return captions;
}

} // namespace

class TestWasteBook : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        RegisterAll();
        m_book = std::make_unique<TJournalFixture>();
        QVERIFY(m_book->Count(QStringLiteral("SELECT count(*) FROM TranDetail WHERE TranTag=:T"),
                              {QStringLiteral("O'Neil")}) > 0);
    }
    void cleanupTestCase() { m_book.reset(); }

    // 打印 after 页面设置 turned the paper to A4 landscape with a printer's
    // narrow margins: the title stays above the column header, the header
    // below the top margin, everything on the paper and found as written.
    void aLandscapePrintoutKeepsItsTitleAboveTheHeader()
    {
        TWasteBookPage page;
        ShowDays(page, Day(2014, 3, 1), Day(2014, 3, 31));
        QVERIFY(page.GridMaster->RowCount() > 2);
        QTemporaryDir dir;
        vttest::TLandscapePrint print{dir.filePath(QStringLiteral("journal.pdf"))};
        const TVtDialogRunner previous = SetVtDialogRunner([&](QDialog &d) { return print(d); });
        page.Print();
        SetVtDialogRunner(previous);
        const QString misfit = print.Misfit(QStringLiteral("收支流水账"), QStringLiteral("收支类型"));
        QVERIFY2(misfit.isEmpty(), qPrintable(misfit));
        // A reader searching the paper's text finds the words as written.
        const QString unsearchable = vttest::PdfUnsearchable(print.File, {QStringLiteral("日期"), QStringLiteral("收入"),
                                                                          QStringLiteral("人民币")});
        QVERIFY2(unsearchable.isEmpty(), qPrintable(unsearchable));
    }

    void activationShowsTheFiscalYear()
    {
        TWasteBookPage page;
        page.SetAllowSaveGridState(false);
        page.ActivatePage();
        QCOMPARE(page.FromDate.ToDateText(), QStringLiteral("2015-01-01"));
        QCOMPARE(page.EndDate.ToDateText(), QStringLiteral("2015-12-31"));
        QCOMPARE(page.cbxdate->currentText(), QStringLiteral("今年"));
        // The card spending entered ahead of its date (within the year), and
        // the transfer of 01-01 on both its accounts.
        QCOMPARE(Column(page, TWasteBookPage::colDate), QStringList({"2015-01-01", "2015-01-01", "2015-02-01"}));
        // The transfer is listed on both accounts but is no income or
        // expense.
        QCOMPARE(VtSummaryText(page.lblsum),
                 QStringList({"合计3笔", "日常支出：88.00", "收支差额：-88.00"}).join(VtSummaryGap()));
        QCOMPARE(page.lblcommhead->text(), QStringLiteral("收支流水账"));
        QCOMPARE(page.cbxtrantag->itemText(0), QStringLiteral("全部"));
        QVERIFY(page.cbxtrantag->findText(QStringLiteral("O'Neil")) > 0);
    }

    // "今年" holds the rows of this year only: the card spending moved to
    // next year is neither listed nor summed.
    void thisYearLeavesNextYearOut()
    {
        TGlobalObject &g = m_book->Global();
        const auto move = [&g](const char *from, const char *to) {
            for (const char *table : {"TranBill", "TranRecord"})
                g.ExecSql(QStringLiteral("UPDATE %1 SET TranDate=:To WHERE TranDate=:From").arg(QLatin1String(table)),
                          QVariantList{QString::fromLatin1(to), QString::fromLatin1(from)});
        };
        move("2015-02-01 00:00:00", "2016-02-01 00:00:00");
        const auto restore = qScopeGuard([&] { move("2016-02-01 00:00:00", "2015-02-01 00:00:00"); });
        TWasteBookPage page;
        page.SetAllowSaveGridState(false);
        page.ActivatePage();
        QCOMPARE(Column(page, TWasteBookPage::colDate), QStringList({"2015-01-01", "2015-01-01"}));
        QVERIFY(!VtSummaryText(page.lblsum).contains(QStringLiteral("88")));
    }

    // A row says what it is: a share sale's rows on its two accounts carry
    // the proceeds and read as the sale alone, while the footer counts its
    // gain (200 sold at 12 less 6, bought for 2005: 389); a dividend's row
    // is wholly income and keeps its category (the day's transfers, 外汇 to
    // the card and 现金 to 购物卡, count for nothing).
    void rowsSayWhatTheyAre_data()
    {
        QTest::addColumn<TDateTime>("day");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("summary");
        QTest::newRow("a share sale") << Day(2014, 9, 9)
                                      << QStringList({"股票|卖出证券", "证券资金|卖出证券"})
                                      << QStringList({"合计2笔", "日常收入：389.00", "收支差额：389.00"}).join(VtSummaryGap());
        QTest::newRow("a dividend") << Day(2014, 5, 20)
                                    << QStringList({"证券资金|证券红利：股息红利"})
                                    << QStringList({"合计5笔", "日常收入：25.00", "收支差额：25.00"}).join(VtSummaryGap());
    }
    void rowsSayWhatTheyAre()
    {
        QFETCH(TDateTime, day);
        QFETCH(QStringList, rows);
        QFETCH(QString, summary);
        TWasteBookPage page;
        ShowDays(page, day, day);
        QStringList shown;
        for (int row = 1; row < page.GridMaster->RowCount(); ++row)
            if (page.GridMaster->Cells(TWasteBookPage::colAcct, row).contains(QStringLiteral("证券"))
                || page.GridMaster->Cells(TWasteBookPage::colAcct, row) == QStringLiteral("股票"))
                shown << page.GridMaster->Cells(TWasteBookPage::colAcct, row) + QLatin1Char('|')
                             + page.GridMaster->Cells(TWasteBookPage::colCaption, row);
        shown.sort();
        QCOMPARE(shown, rows);
        QCOMPARE(VtSummaryText(page.lblsum), summary);
    }

    // Each filter keeps only rows that meet it, and keeps some.
    void filtersKeepTheirRows_data()
    {
        QTest::addColumn<int>("registerId");
        QTest::addColumn<int>("acctCategory");
        QTest::addColumn<int>("inexType");
        QTest::addColumn<QString>("tag");
        QTest::newRow("whole book") << 0 << -1 << -1 << "全部";
        QTest::newRow("travel register") << TravelRegister << -1 << -1 << "全部";
        QTest::newRow("income lines") << 0 << -1 << 0 << "全部";
        QTest::newRow("expense lines") << 0 << -1 << 1 << "全部";
        QTest::newRow("debts") << 0 << 3 << -1 << "全部";
        QTest::newRow("cash and bank") << 0 << 0 << -1 << "全部";
        QTest::newRow("tag with a quote") << 0 << -1 << -1 << "O'Neil";
    }
    void filtersKeepTheirRows()
    {
        QFETCH(int, registerId);
        QFETCH(int, acctCategory);
        QFETCH(int, inexType);
        QFETCH(QString, tag);
        TWasteBookPage page;
        page.SetAllowSaveGridState(false);
        page.SetBusinessTag(registerId);
        page.ActivatePage();
        page.FromDate = TDateTime::Encode(2014, 1, 1);
        page.EndDate = TDateTime::Encode(2014, 12, 31);
        page.FAcctCategory = acctCategory;
        page.FInexType = inexType;
        page.FTranTag = tag;
        page.LoadWasteBook();
        const int rows = page.GridMaster->RowCount() - 1;
        QVERIFY(rows > 0);
        QCOMPARE(page.TranCount, rows);
        QCOMPARE(page.lblcommhead->text(),
                 registerId ? QStringLiteral("旅行账本") : QStringLiteral("收支流水账"));
        for (int row = 1; row <= rows; ++row) {
            const int tranId = page.GridMaster->Cells(TWasteBookPage::colTranID, row).toInt();
            const QString where = QStringLiteral("row %1 TranID %2").arg(row).arg(tranId);
            const QString date = page.GridMaster->Cells(TWasteBookPage::colDate, row);
            QVERIFY2(date >= QStringLiteral("2014-01-01") && date <= QStringLiteral("2014-12-31"), qPrintable(where));
            if (registerId)
                QVERIFY2(m_book->Count(QStringLiteral("SELECT BookID FROM TranRecord WHERE TranID=:T"), {tranId}) ==
                             registerId,
                         qPrintable(where));
            if (inexType == 0)
                QVERIFY2(!page.GridMaster->Cells(TWasteBookPage::colDebit, row).isEmpty(), qPrintable(where));
            if (inexType == 1)
                QVERIFY2(!page.GridMaster->Cells(TWasteBookPage::colCredit, row).isEmpty(), qPrintable(where));
            if (tag != QStringLiteral("全部"))
                QCOMPARE(page.GridMaster->Cells(TWasteBookPage::colTag, row), tag);
        }
        if (acctCategory == 3)
            for (const QString &acct : Column(page, TWasteBookPage::colAcct))
                QVERIFY2(acct == QStringLiteral("信用卡") || acct == QStringLiteral("房贷"), qPrintable(acct));
        if (acctCategory == 0)
            QVERIFY(!Column(page, TWasteBookPage::colAcct).contains(QStringLiteral("信用卡")));
        if (registerId)
            QVERIFY(!Column(page, TWasteBookPage::colDate).contains(QStringLiteral("2014-07-01")));
    }

    void dateBoundsAreInclusive()
    {
        TWasteBookPage page;
        page.SetAllowSaveGridState(false);
        page.ActivatePage();
        // Salary on the 5th, meals on the 10th: both ends of the range.
        page.FromDate = TDateTime::Encode(2014, 2, 5);
        page.EndDate = TDateTime::Encode(2014, 2, 10);
        page.LoadWasteBook();
        const QStringList dates = Column(page, TWasteBookPage::colDate);
        QVERIFY(dates.contains(QStringLiteral("2014-02-05")));
        QVERIFY(dates.contains(QStringLiteral("2014-02-10")));
        QVERIFY(dates.first() >= QStringLiteral("2014-02-05") && dates.last() <= QStringLiteral("2014-02-10"));
    }

    void totalsAreInTheBaseCurrency_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("label");
        // USD 50 of meals at the current rate 7.0.
        // No income: its item is left out.
        QTest::newRow("dollar meal") << "2013-03-15" << "2013-03-15"
                                     << QStringList({"合计1笔", "日常支出：350.00", "收支差额：-350.00"}).join(VtSummaryGap());
        QTest::newRow("nothing") << "2012-01-01" << "2012-12-31"
                                 << QStringList({"合计0笔", "收支差额：0.00"}).join(VtSummaryGap());
        // Listed, not summed: both legs of a transfer.
        QTest::newRow("transfer") << "2014-01-01" << "2014-01-01"
                                  << QStringList({"合计2笔", "收支差额：0.00"}).join(VtSummaryGap());
        // A split counts its category lines.
        QTest::newRow("split") << "2014-06-06" << "2014-06-06"
                               << QStringList({"合计1笔", "日常支出：200.00", "收支差额：-200.00"}).join(VtSummaryGap());
    }
    void totalsAreInTheBaseCurrency()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, label);
        TWasteBookPage page;
        page.SetAllowSaveGridState(false);
        page.ActivatePage();
        page.FromDate = TextToDateTime(from);
        page.EndDate = TextToDateTime(to);
        page.LoadWasteBook();
        QCOMPARE(VtSummaryText(page.lblsum), label);
        QCOMPARE(page.GridMaster->RowCount() - 1, page.TranCount);
    }

    void anAddedTransactionIsSelected()
    {
        TWasteBookPage page;
        page.SetAllowSaveGridState(false);
        page.ActivatePage();
        page.FromDate = TDateTime::Encode(2014, 2, 1);
        page.EndDate = TDateTime::Encode(2014, 2, 28);
        page.LoadWasteBook();
        QVERIFY(page.GridMaster->RowCount() > 3);
        const int tranId = page.GridMaster->Cells(TWasteBookPage::colTranID, 2).toInt();
        page.SetSelectedRow(page.GridMaster->RowCount() - 1);
        page.RecordAdded(tranId);
        QCOMPARE(page.GridMaster->Cells(TWasteBookPage::colTranID, page.SelectedRow()).toInt(), tranId);
        // A transaction not in view leaves the selection where it is.
        page.RecordAdded(999999);
        QCOMPARE(page.GridMaster->Cells(TWasteBookPage::colTranID, page.SelectedRow()).toInt(), tranId);
    }

    void tagMenuChangesEveryLineAndLeavesAFilteredView()
    {
        TWasteBookPage page;
        page.SetAllowSaveGridState(false);
        page.ActivatePage();
        page.FromDate = TDateTime::Encode(2014, 3, 10);
        page.EndDate = TDateTime::Encode(2014, 3, 10);
        page.FTranTag = QStringLiteral("O'Neil");
        page.LoadWasteBook();
        const int before = page.TranCount;
        QVERIFY(before > 0);
        page.GridMaster->SelectRow(1);
        page.SetSelectedRow(1);
        const int tranId = page.GridMaster->Cells(TWasteBookPage::colTranID, 1).toInt();
        page.ChangeSelectedTag(QStringLiteral("旅行"));
        QVERIFY(page.TranCount < before);
        QVERIFY(!Column(page, TWasteBookPage::colTranID).contains(QString::number(tranId)));
        QCOMPARE(m_book->Count(QStringLiteral("SELECT count(*) FROM TranDetail WHERE TranID=:T AND TranTag='旅行'"), {tranId}),
                 1);
        // Unfiltered: no reload, the row shows the new tag.
        page.FTranTag = QStringLiteral("全部");
        page.LoadWasteBook();
        page.ReselectTran(tranId);
        const int row = page.SelectedRow();
        QCOMPARE(page.GridMaster->Cells(TWasteBookPage::colTranID, row).toInt(), tranId);
        page.ChangeSelectedTag(QStringLiteral("O'Neil"));
        QCOMPARE(page.GridMaster->Cells(TWasteBookPage::colTag, row), QStringLiteral("O'Neil"));
    }

    void deleteAsksAndNoChangesNothing()
    {
        TWasteBookPage page;
        page.SetAllowSaveGridState(false);
        page.ActivatePage();
        page.FromDate = TDateTime::Encode(2014, 2, 10);
        page.EndDate = TDateTime::Encode(2014, 2, 10);
        page.FInexType = 1;
        page.LoadWasteBook();
        page.SetSelectedRow(1);
        const int tranId = page.GridMaster->Cells(TWasteBookPage::colTranID, 1).toInt();
        QVERIFY(tranId > 0);
        const QString linesOf = QStringLiteral("SELECT count(*) FROM TranBill WHERE TranID=:T");
        const int lines = m_book->Count(linesOf, {tranId});
        AnsweringMessages messages;
        messages.answers << mrNo;
        page.atdelrecord->trigger();
        // The question names the record: its date, type, amount and account.
        QCOMPARE(messages.messages.size(), 1);
        const QStringList question = messages.messages.constFirst().split(QLatin1Char('\n'));
        QCOMPARE(question.value(0), QStringLiteral("确实要删除这笔记录吗？"));
        QCOMPARE(question.value(1), QStringLiteral("日期：2014-02-10"));
        QCOMPARE(question.value(2), QStringLiteral("类型：") + page.GridMaster->Cells(TWasteBookPage::colCaption, 1));
        QCOMPARE(question.value(3), QStringLiteral("金额：") + page.GridMaster->Cells(TWasteBookPage::colCredit, 1)
                                        + QStringLiteral("（") + page.GridMaster->Cells(TWasteBookPage::colCurr, 1)
                                        + QStringLiteral("）"));
        QCOMPARE(question.value(4), QStringLiteral("账户：") + page.GridMaster->Cells(TWasteBookPage::colAcct, 1));
        QCOMPARE(m_book->Count(linesOf, {tranId}), lines);
        messages.answers << mrYes;
        page.SetSelectedRow(1);
        page.atdelrecord->trigger();
        QCOMPARE(m_book->Count(linesOf, {tranId}), 0);
        QVERIFY(!Column(page, TWasteBookPage::colTranID).contains(QString::number(tranId)));
    }


    void splitHintListsTheCategoryLines()
    {
        TWasteBookPage page;
        ShowDays(page, TDateTime::Encode(2014, 6, 6), TDateTime::Encode(2014, 6, 6));
        const int split = RowOf(page, QStringLiteral("现金"));
        QVERIFY(split > 0);
        QCOMPARE(page.GridMaster->Cells(TWasteBookPage::colTranType, split).toInt(), int(ttSplit));
        const QString hint = page.CellHint(TWasteBookPage::colCaption, split);
        QTextDocument text;
        text.setHtml(hint);
        QCOMPARE(text.toPlainText().split(QLatin1Char('\n')),
                 (QStringList{QStringLiteral("(1) 日常用品 120.00　人员：超市　备注：纸巾洗衣液"),
                              QStringLiteral("(2) 水果零食 80.00　人员：超市　备注：水果")}));
        // Shown as a tooltip, one unbroken line per split line, none cut:
        // Qt lays rich text out at a narrow width of its own.
        QToolTip::showText(page.GridMaster->viewport()->mapToGlobal(QPoint(8, 8)), hint, page.GridMaster->viewport());
        QLabel *tip = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->windowType() == Qt::ToolTip && w->isVisible())
                tip = qobject_cast<QLabel *>(w);
        QVERIFY(tip);
        text.setDefaultFont(tip->font());
        text.setDocumentMargin(0);
        const QFontMetrics metrics(tip->font());
        QVERIFY2(tip->height() < 3 * metrics.lineSpacing(), qPrintable(QString::number(tip->height())));
        QVERIFY2(tip->contentsRect().width() >= text.idealWidth(),
                 qPrintable(QStringLiteral("%1 < %2").arg(tip->contentsRect().width()).arg(text.idealWidth())));
        QToolTip::hideText();
        // Other types give none.
        ShowDays(page, TDateTime::Encode(2014, 6, 10), TDateTime::Encode(2014, 6, 10));
        QCOMPARE(page.CellHint(TWasteBookPage::colCaption, RowOf(page, QStringLiteral("现金"))), QString());
    }

    void accountHintShowsTheDaysClosingBalance()
    {
        TWasteBookPage page;
        // The last cash line of 2014: the balance then is the year-end one.
        ShowDays(page, TDateTime::Encode(2014, 12, 10), TDateTime::Encode(2014, 12, 10));
        const int row = RowOf(page, QStringLiteral("现金"), QStringLiteral("早午晚餐"));
        QVERIFY(row > 0);
        // What the cash lines add up to by the end of that day.
        TVtQueryPtr q = m_book->Global().OpenSql(QStringLiteral(
            "SELECT SUM(A.Debit-A.Credit) FROM TranBill A,AcctBasic E WHERE A.AcctID=E.AcctID AND E.AcctName='现金' "
            "AND A.TranDate<'2014-12-11'"));
        q->First();
        const QString balance = VtFormatMoney(NullToCurr(q->Fields(0).Value()));
        QCOMPARE(page.CellHint(TWasteBookPage::colAcct, row),
                 QStringLiteral("<B>2014年12月10日账户日终余额：") + balance + QStringLiteral("</B>"));
        // The column of the payee has no hint.
        QCOMPARE(page.CellHint(TWasteBookPage::colPayee, row), QString());
    }

    void tagOfAnExtraLineChangesTheWholeTransaction()
    {
        // The piano, paid from two accounts: the second line is an extra
        // record of the transaction.
        const int bill = m_book->Count(QStringLiteral(
            "SELECT BillID FROM TranRecord WHERE TranDate>='2014-08-08' AND TranDate<'2014-08-09' AND BillID>0"));
        QVERIFY(bill > 0);
        TWasteBookPage page;
        ShowDays(page, TDateTime::Encode(2014, 8, 8), TDateTime::Encode(2014, 8, 8));
        const int bankRow = RowOf(page, QStringLiteral("工资卡"));
        QVERIFY2(bankRow > 0, qPrintable(Column(page, TWasteBookPage::colAcct).join(',')));
        Select(page, bankRow);
        page.ChangeSelectedTag(QStringLiteral("钢琴课"));
        QCOMPARE(page.GridMaster->Cells(TWasteBookPage::colTag, bankRow), QStringLiteral("钢琴课"));
        QCOMPARE(m_book->Count(QStringLiteral("SELECT count(*) FROM TranDetail WHERE TranTag<>'钢琴课' AND TranID IN "
                                              "(SELECT TranID FROM TranRecord WHERE BillID=:B)"),
                               {bill}),
                 0);
        page.ChangeSelectedTag(QString());
    }

    void pasteSelectsThePastedRow()
    {
        TWasteBookPage page;
        ShowDays(page, TDateTime::Encode(2014, 4, 10), TDateTime::Encode(2014, 4, 10));
        const int row = RowOf(page, QStringLiteral("现金"), QStringLiteral("早午晚餐"));
        QVERIFY(row > 0);
        Select(page, row);
        page.atcopy->trigger();
        const int before = page.TranCount;
        page.atpaste->trigger();
        QCOMPARE(page.TranCount, before + 1);
        const int pasted = page.GridMaster->Cells(TWasteBookPage::colTranID, page.SelectedRow()).toInt();
        QVERIFY(pasted > m_book->Count(QStringLiteral("SELECT max(TranID) FROM TranRecord WHERE TranID<>:T"), {pasted}));
        QCOMPARE(page.GridMaster->Cells(TWasteBookPage::colDate, page.SelectedRow()), QStringLiteral("2014-04-10"));
        // Taken out again through the page.
        AnsweringMessages messages;
        messages.answers << mrYes;
        page.atdelrecord->trigger();
        QCOMPARE(page.TranCount, before);
    }

    void ctrlUpSwapsTwoTransactions()
    {
        TWasteBookPage page;
        page.resize(900, 600);
        page.show();
        ShowDays(page, TDateTime::Encode(2014, 4, 10), TDateTime::Encode(2014, 4, 10));
        QVERIFY(page.TranCount >= 2);
        const int last = page.GridMaster->RowCount() - 1;
        const QString lower = page.GridMaster->Cells(TWasteBookPage::colTranID, last);
        const QString upper = page.GridMaster->Cells(TWasteBookPage::colTranID, last - 1);
        Select(page, last);
        page.GridMaster->setFocus();
        QTest::keyClick(page.GridMaster, Qt::Key_Up, Qt::ControlModifier);
        page.LoadWasteBook();
        QCOMPARE(page.GridMaster->Cells(TWasteBookPage::colTranID, last - 1), lower);
        QCOMPARE(page.GridMaster->Cells(TWasteBookPage::colTranID, last), upper);
        // The plain arrow only moves the selection.
        Select(page, last);
        QTest::keyClick(page.GridMaster, Qt::Key_Up);
        page.LoadWasteBook();
        QCOMPARE(page.GridMaster->Cells(TWasteBookPage::colTranID, last - 1), lower);
        Select(page, last - 1);
        page.atmovedown->trigger();
        page.LoadWasteBook();
        QCOMPARE(page.GridMaster->Cells(TWasteBookPage::colTranID, last), upper);
    }

    void quickLinksComeInStoredOrder()
    {
        TGlobalObject &g = m_book->Global();
        g.ExecSql(QStringLiteral("DROP TABLE IF EXISTS TypeTranFastLink"));
        g.ExecSql(QStringLiteral("CREATE TABLE TypeTranFastLink (BookID INTEGER, TypeTranID INTEGER, TypeTranName TEXT)"));
        for (const auto &[book, type, name] : {std::tuple{0, int(ttTransfer), "资金划转"},
                                               std::tuple{0, int(ttIncome), "收入"},
                                               std::tuple{TravelRegister, int(ttExpense), "支出"}})
            g.ExecSql(QStringLiteral("INSERT INTO TypeTranFastLink VALUES (:B,:T,:N)"),
                      QVariantList{book, type, QString::fromUtf8(name)});
        TWasteBookPage page;
        page.SetAllowSaveGridState(false);
        page.ActivatePage();
        QStringList links;
        for (QToolButton *link : page.ALinkList)
            links << link->text();
        QCOMPARE(links, QStringList({"资金划转", "收入"}));
        TWasteBookPage travel;
        travel.SetAllowSaveGridState(false);
        travel.SetBusinessTag(TravelRegister);
        travel.ActivatePage();
        QCOMPARE(travel.ALinkList.size(), 1);
        // A click opens the type's dialog for the register.
        FormRunner<TTransactForm> runner([](TTransactForm &form) {
            QCOMPARE(QString::fromLatin1(form.metaObject()->className()), QStringLiteral("TExpenseTransactForm"));
            Press(form, "vclcancel");
        });
        travel.ALinkList.first()->click();
        QCOMPARE(runner.runs, 1);
        g.ExecSql(QStringLiteral("DROP TABLE TypeTranFastLink"));
    }

    void otherEntryMenuGroupsEveryType()
    {
        TWasteBookPage page;
        page.SetAllowSaveGridState(false);
        page.ActivatePage();
        emit page.pmnotherenter->aboutToShow();
        const QList<QAction *> items = page.pmnotherenter->actions();
        QCOMPARE(items.first()->text(), QStringLiteral("购买物品"));
        QVERIFY(items.at(1)->isSeparator());
        int types = 0;
        for (QMenu *group : page.pmnotherenter->findChildren<QMenu *>()) {
            emit group->aboutToShow();
            types += group->actions().size();
        }
        // Each caption once in its group: the warrant exercise's two legs
        // are entered through the exercise itself.
        QCOMPARE(types, m_book->Count(QStringLiteral(
                            "SELECT count(*) FROM (SELECT DISTINCT ShortName,TypeGroup FROM TypeTran WHERE TypeID>0)")));
        QMenu *secu = nullptr;
        for (QMenu *group : page.pmnotherenter->findChildren<QMenu *>())
            if (group->title() == QStringLiteral("证券"))
                secu = group;
        QVERIFY(secu);
        QCOMPARE(Captions(secu).count(QStringLiteral("权证行权")), 1);
        QVERIFY(m_book->Count(QStringLiteral("SELECT count(DISTINCT TypeGroup) FROM TypeTran WHERE TypeID>0")) > 1);
    }

    // The row menu names each move once: the caption, and the shortcut in
    // the menu's own shortcut column.
    void moveCommandsShowTheirShortcutOnce()
    {
        TWasteBookPage page;
        QCOMPARE(page.atmoveup->text(), QStringLiteral("位置上移"));
        QCOMPARE(page.atmoveup->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Up));
        QCOMPARE(page.atmovedown->text(), QStringLiteral("位置下移"));
        QCOMPARE(page.atmovedown->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Down));
    }

    // The date choice names the period listed: when the page opens, after
    // a choice, and when the page host shows the page again (后退 to it),
    // which brings back the current fiscal year under "今年".
    void theDateChoiceNamesThePeriodListed_data()
    {
        QTest::addColumn<QString>("page");
        QTest::newRow("收支流水账") << QStringLiteral("journal");
        QTest::newRow("收支账本") << QStringLiteral("book");
    }
    void theDateChoiceNamesThePeriodListed()
    {
        QFETCH(QString, page);
        QWidget host;
        TInexBookPage *shown = ShowInHost(host, page);
        const auto named = [shown] {
            TDateTime from, to;
            VtDateTime()->GetDateOption(*VtEnumFromOrdinal<TDateRange>(shown->cbxdate->currentIndex()), from, to);
            return shown->cbxdate->currentText() + QLatin1Char(' ') + from.ToDateText() + QLatin1Char('~')
                   + to.ToDateText();
        };
        const auto listed = [shown] {
            return shown->cbxdate->currentText() + QLatin1Char(' ') + shown->FromDate.ToDateText() + QLatin1Char('~')
                   + shown->EndDate.ToDateText();
        };
        QCOMPARE(listed(), QStringLiteral("今年 2015-01-01~2015-12-31"));
        const int month = shown->cbxdate->findText(QStringLiteral("本月"));
        shown->cbxdate->setCurrentIndex(month);
        emit shown->cbxdate->activated(month);
        QCOMPARE(listed(), named());
        QCOMPARE(listed(), QStringLiteral("本月 2015-01-01~2015-01-31"));
        shown->ActivatePage();
        QCOMPARE(listed(), QStringLiteral("今年 2015-01-01~2015-12-31"));
        QCOMPARE(listed(), named());
    }

    // Every key the row menu shows beside a command (查找 Ctrl+F, the
    // journal's 位置上移 Ctrl+Up and 位置下移 Ctrl+Down) runs that command when
    // pressed in the page's grid, on both pages as the page host shows them.
    void theKeysTheRowMenuShowsWork_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QStringList>("keys");
        QTest::newRow("收支流水账") << QStringLiteral("journal") << QStringList{"Ctrl+F", "Ctrl+Up", "Ctrl+Down"};
        QTest::newRow("收支账本") << QStringLiteral("book") << QStringList{"Ctrl+F"};
    }
    void theKeysTheRowMenuShowsWork()
    {
        QFETCH(QString, page);
        QFETCH(QStringList, keys);
        AnsweringMessages messages;
        QWidget host;
        TInexBookPage *shown = ShowInHost(host, page);
        QVERIFY(QTest::qWaitForWindowActive(&host));
        QVERIFY(shown->GridMaster->RowCount() > 1);
        const int row = shown->GridMaster->RowCount() - 1;
        shown->GridMaster->SelectRow(row);
        shown->SetSelectedRow(row);
        QStringList menuKeys;
        std::function<void(QMenu *)> walk = [&](QMenu *menu) {
            for (QAction *action : menu->actions()) {
                if (action->menu())
                    walk(action->menu());
                else if (!action->shortcut().isEmpty())
                    menuKeys << action->shortcut().toString(QKeySequence::PortableText);
            }
        };
        walk(shown->GridMaster->PopupMenu());
        QCOMPARE(menuKeys, keys);
        for (const QString &key : keys) {
            QAction *command = nullptr;
            for (QAction *action : shown->GridMaster->PopupMenu()->actions())
                if (action->shortcut() == QKeySequence(key))
                    command = action;
            QVERIFY(command);
            QSignalSpy ran(command, &QAction::triggered);
            shown->GridMaster->setFocus();
            const QKeySequence sequence(key);
            QTest::keyClick(shown->GridMaster, sequence[0].key(), sequence[0].keyboardModifiers());
            QVERIFY2(ran.count() == 1, qPrintable(key));
            if (QWidget *find = shown->FindForm())
                find->close();
            host.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&host));
        }
    }

    void accountMenuFilesAccountsByKind()
    {
        TGlobalObject &g = m_book->Global();
        TAccount *list = AcctList(g);
        const auto add = [&](int type, const QString &name) {
            TAcctBasicItem *item = GetAcctItemClass(type)();
            list->TVtCollection::Add(item);
            item->SetNameField(name);
            item->SetCurrID(g.Code().SC_BASECURR());
            item->Add();
            return item;
        };
        add(42, QStringLiteral("住房"));
        add(43, QStringLiteral("借给小李"));
        add(80, QStringLiteral("欠老王"));
        TWasteBookPage page;
        page.SetAllowSaveGridState(false);
        page.ActivatePage();
        QHash<QString, QStringList> kinds;
        for (QAction *action : page.pmacct->actions())
            if (action->menu())
                kinds[action->text()] = Captions(action->menu());
        QVERIFY(kinds.value(QStringLiteral("借款和贷款")).contains(QStringLiteral("房贷")));
        QVERIFY(kinds.value(QStringLiteral("借款和贷款")).contains(QStringLiteral("借给小李")));
        QVERIFY(kinds.value(QStringLiteral("借款和贷款")).contains(QStringLiteral("欠老王")));
        QVERIFY(kinds.value(QStringLiteral("重大资产")).contains(QStringLiteral("住房")));
        QVERIFY(kinds.value(QStringLiteral("重大资产")).contains(QStringLiteral("钢琴")));
        QVERIFY(kinds.value(QStringLiteral("现金")).contains(QStringLiteral("现金")));
        // Hidden and written-off accounts are left out.
        QVERIFY(!kinds.value(QStringLiteral("现金")).contains(QStringLiteral("零钱罐")));
        QVERIFY(!kinds.value(QStringLiteral("定期")).contains(QStringLiteral("定期存单3")));
        QCOMPARE(page.lblcommhead->DropDownMenu(), page.pmacct);
    }

    void salaryBatchAndQuickLinkReachTheirDialogs()
    {
        // The entry layer hands its own dialogs over at registration.
        const TWasteBookDialogs registered = WasteBookDialogs();
        TWasteBookPage page;
        page.SetAllowSaveGridState(false);
        page.ActivatePage();
        QVERIFY(page.btnsalary->isEnabled());
        QVERIFY(page.atbatchenter->isEnabled());
        QVERIFY(page.atFastEnterOption->isEnabled());

        // A command whose dialog is missing stays disabled; the batch entry
        // opens for the page's register.
        int batches = 0;
        SetWasteBookDialogs({[] { return false; }, [&batches](int book) { batches += book + 1; }, {}});
        page.ActivatePage();
        QVERIFY(page.btnsalary->isEnabled());
        QVERIFY(page.atbatchenter->isEnabled());
        QVERIFY(!page.atFastEnterOption->isEnabled());
        page.atbatchenter->trigger();
        QCOMPARE(batches, 1);
        SetWasteBookDialogs(registered);
    }

    // A year of the journal reads that year's lines only, with or without
    // its filters, never every line of the book.
    void aYearReadsOnlyItsWindow_data()
    {
        QTest::addColumn<int>("registerId");
        QTest::addColumn<int>("inexType");
        QTest::newRow("whole book") << 0 << -1;
        QTest::newRow("travel register, income lines") << TravelRegister << 0;
    }
    void aYearReadsOnlyItsWindow()
    {
        QFETCH(int, registerId);
        QFETCH(int, inexType);
        TWasteBookPage page;
        page.SetAllowSaveGridState(false);
        page.SetBusinessTag(registerId);
        page.ActivatePage();
        page.FromDate = TDateTime::Encode(2014, 1, 1);
        page.EndDate = TDateTime::Encode(2014, 12, 31);
        page.FInexType = inexType;
        QStringList statements;
        int checked = 0;
        const QStringList walks = VtWindowWalksOf(m_book->Global(), [&] { page.LoadWasteBook(); }, checked, statements);
        QVERIFY2(walks.isEmpty(), qPrintable(walks.join(QStringLiteral("\n\n"))));
        // The list and the sum of its category lines.
        QVERIFY2(checked >= 2, qPrintable(statements.join(QLatin1Char('\n'))));
    }

    // A kind of account (现金与银行账户, ...) narrows the journal without
    // leaving the date index: the lines come in date order, for a year and
    // for every year, and are not sorted whole.
    void accountKindKeepsTheDateOrder_data()
    {
        QTest::addColumn<int>("acctCategory");
        QTest::addColumn<bool>("allYears");
        for (int category = 0; category < 4; ++category) {
            QTest::addRow("kind %d, a year", category) << category << false;
            QTest::addRow("kind %d, every year", category) << category << true;
        }
    }
    void accountKindKeepsTheDateOrder()
    {
        QFETCH(int, acctCategory);
        QFETCH(bool, allYears);
        TWasteBookPage page;
        page.SetAllowSaveGridState(false);
        page.ActivatePage();
        page.FromDate = allYears ? EmptyDate() : TDateTime::Encode(2014, 1, 1);
        page.EndDate = allYears ? TDateTime::Encode(2999, 12, 31) : TDateTime::Encode(2014, 12, 31);
        page.FAcctCategory = acctCategory;
        QStringList statements;
        {
            VtStatementRecorder recorder(m_book->Global());
            page.LoadWasteBook();
            statements = recorder.Statements();
        }
        int checked = 0;
        const QStringList losses = VtDateOrderLosses(m_book->Global(), statements, &checked);
        QVERIFY2(losses.isEmpty(), qPrintable(losses.join(QStringLiteral("\n\n"))));
        QVERIFY2(checked >= 1, qPrintable(statements.join(QLatin1Char('\n'))));
    }

    // 所有 read in pages of a few rows: the rows at the end first with the
    // whole list's totals, then each page above as the grid is scrolled to
    // its top, the selected record staying selected, until the grid holds
    // the rows of a whole read in their order. A sort and a find read the
    // rest first and work over the whole list.
    void allIsReadInPagesAsScrolled_data()
    {
        QTest::addColumn<int>("inexType");
        QTest::addColumn<int>("pageRows");
        QTest::newRow("收支, pages of 1") << -1 << 1;
        QTest::newRow("收支, pages of 7") << -1 << 7;
        QTest::newRow("支出, pages of 3") << 1 << 3;
    }
    void allIsReadInPagesAsScrolled()
    {
        QFETCH(int, inexType);
        QFETCH(int, pageRows);
        const auto restore = BlanksAndTies(m_book->Global());
        CheckReadInPages<TWasteBookPage>(
            [inexType](TWasteBookPage &page) {
                page.SetAllowSaveGridState(false);
                page.resize(900, 420);
                page.show();
                page.ActivatePage();
                page.cbxinex->setCurrentIndex(inexType + 1);
                emit page.cbxinex->activated(inexType + 1);
                const int all = page.cbxdate->findText(QStringLiteral("所有"));
                page.cbxdate->setCurrentIndex(all);
                emit page.cbxdate->activated(all);
            },
            &TWasteBookPage::lblsum, pageRows, TWasteBookPage::colDate);
    }

    // The blank entry of the tag list lists the lines without a tag,
    // whether stored as an empty text or as none; a tag lists its own.
    void blankTagListsTheUntagged()
    {
        TGlobalObject &g = m_book->Global();
        g.ExecSql(QStringLiteral("UPDATE TranDetail SET TranTag=NULL WHERE TranID IN (SELECT TranID FROM TranRecord "
                                 "WHERE TranDate>='2014-03-01' AND TranDate<'2014-03-05')"));
        g.ExecSql(QStringLiteral("UPDATE TranDetail SET TranTag='' WHERE TranID IN (SELECT TranID FROM TranRecord "
                                 "WHERE TranDate>='2014-03-05' AND TranDate<'2014-03-08')"));
        TWasteBookPage page;
        page.SetAllowSaveGridState(false);
        page.ActivatePage();
        page.FromDate = TDateTime::Encode(2014, 3, 1);
        page.EndDate = TDateTime::Encode(2014, 3, 31);
        QStringList items;
        for (int i = 0; i < page.cbxtrantag->count(); ++i)
            items << page.cbxtrantag->itemText(i);
        QCOMPARE(items.count(QString()), 1);
        const int blank = int(items.indexOf(QString()));
        page.cbxtrantag->setCurrentIndex(blank);
        emit page.cbxtrantag->activated(blank);
        const int untagged = m_book->Count(
            QStringLiteral("SELECT count(*) FROM TranBill A,TranDetail D,AcctBasic E WHERE A.DetailID=D.DetailID AND "
                           "A.AcctID=E.AcctID AND IFNULL(D.TranTag,'')='' AND A.TranDate>='2014-03-01' AND "
                           "A.TranDate<'2014-04-01'"));
        QVERIFY(untagged > 0);
        QCOMPARE(page.TranCount, untagged);
        QVERIFY(Column(page, TWasteBookPage::colTag).filter(QRegularExpression(QStringLiteral("."))).isEmpty());
        const int tagged = int(items.indexOf(QStringLiteral("O'Neil")));
        QVERIFY(tagged > 0);
        page.cbxtrantag->setCurrentIndex(tagged);
        emit page.cbxtrantag->activated(tagged);
        QVERIFY(page.TranCount > 0);
        const QStringList tags = Column(page, TWasteBookPage::colTag);
        QCOMPARE(QSet<QString>(tags.cbegin(), tags.cend()), QSet<QString>{QStringLiteral("O'Neil")});
    }

    // The header's menu switches each column the user may hide; the one
    // switched off is hidden, and comes back when switched on.
    void headerMenuHidesAndShowsColumns_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("col");
        QTest::newRow("备注") << QStringLiteral("备注") << int(TWasteBookPage::colComment);
        QTest::newRow("人员") << QStringLiteral("人员") << int(TWasteBookPage::colPayee);
        QTest::newRow("支出") << QStringLiteral("支出") << int(TWasteBookPage::colCredit);
    }
    void headerMenuHidesAndShowsColumns()
    {
        QFETCH(QString, caption);
        QFETCH(int, col);
        TWasteBookPage page;
        page.SetAllowSaveGridState(false);
        page.resize(1200, 700);
        page.ActivatePage();
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QHeaderView *header = page.GridMaster->horizontalHeader();
        const QPoint at(header->sectionViewportPosition(TWasteBookPage::colDate) + 5, header->height() / 2);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, header->mapToGlobal(at));
        QCoreApplication::sendEvent(header->viewport(), &event);
        QCOMPARE(page.GridMaster->PopupMenu(), page.pmucolgridmaster);
        page.pmucolgridmaster->hide();
        QCOMPARE(Captions(page.pmucolgridmaster), QStringList({"标识", "日期", "收支类型", "币种", "收入", "支出", "账户",
                                                               "人员", "标签", "备注"}));
        QAction *item = nullptr;
        for (QAction *action : page.pmucolgridmaster->actions()) {
            QVERIFY(action->isCheckable());
            QVERIFY(action->isChecked());
            if (action->text() == caption)
                item = action;
        }
        QVERIFY(item);
        QVERIFY(page.GridMaster->ColWidths(col) > 0);
        item->trigger();
        QCOMPARE(page.GridMaster->ColWidths(col), 0);
        QVERIFY(page.NeedSaveCol());
        QCoreApplication::sendEvent(header->viewport(), &event);
        page.pmucolgridmaster->hide();
        QVERIFY(!item->isChecked());
        item->trigger();
        QVERIFY(page.GridMaster->ColWidths(col) > 0);
    }

    // One note of 1 690 characters on a row of the year, the journal placed
    // as the page host places it: the note takes no more than half the
    // grid and is the only text cut, the amount columns keep room for any
    // six-figure amount, and the note's cell shows it whole in its tooltip,
    // broken into lines within the screen.
    void aLongNoteShowsWholeInItsTooltip_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1366x768") << QSize(1366, 652);
        QTest::newRow("1024x581") << QSize(1024, 465);
    }
    void aLongNoteShowsWholeInItsTooltip()
    {
        QFETCH(QSize, size);
        VtApplyTheme();
        TGlobalObject &g = m_book->Global();
        const QString note = QStringLiteral("装修材料费用明细，").repeated(187) + QStringLiteral("以发票金额为准");
        QCOMPARE(note.size(), 1690);
        const QString ofTheDay = QStringLiteral(
            " WHERE TranID IN (SELECT TranID FROM TranRecord WHERE TranDate>='2015-02-01' AND TranDate<'2015-02-02')");
        g.ExecSql(QStringLiteral("UPDATE TranDetail SET Comment=:C") + ofTheDay, QVariantList{note});
        const auto restore = qScopeGuard([&] { g.ExecSql(QStringLiteral("UPDATE TranDetail SET Comment=''") + ofTheDay); });
        QWidget host;
        host.resize(size);
        auto *page = new TWasteBookPage(&host);
        page->SetAllowSaveGridState(false);
        page->setGeometry(host.rect());
        page->ActivatePage();
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        QCoreApplication::processEvents();
        VtGrid *grid = page->GridMaster;
        int row = 1;
        while (row < grid->RowCount() && grid->Cells(TWasteBookPage::colComment, row) != note)
            ++row;
        QVERIFY(row < grid->RowCount());
        const QList<int> widths = vttest::ColumnWidths(grid);
        QString shown;
        for (int w : widths)
            shown += QLatin1Char(' ') + QString::number(w);
        shown = QStringLiteral("%1 px:%2").arg(grid->viewport()->width()).arg(shown);
        QVERIFY2(widths[TWasteBookPage::colComment] <= grid->viewport()->width() / 2 + 1, qPrintable(shown));
        for (const QString &cut : vttest::CutCells(grid))
            QVERIFY2(cut.startsWith(note.left(20)), qPrintable(cut));
        for (int col : {int(TWasteBookPage::colDebit), int(TWasteBookPage::colCredit)}) {
            const QString amount = VtFormatMoney(Money::FromUnits(123456) + Money::FromRaw(7800));
            const vttest::TCellText cell = vttest::CellTextAs(grid, col, row, amount);
            QVERIFY2(cell.Width <= cell.Room,
                     qPrintable(QStringLiteral("%1: %2 px in %3; %4").arg(amount).arg(cell.Width).arg(cell.Room).arg(shown)));
        }
        // The note's cell shows it whole in its tooltip.
        const auto hide = qScopeGuard([] { QToolTip::hideText(); });
        QLabel *tip = vttest::ShowCellTip(grid, TWasteBookPage::colComment, row);
        QVERIFY(tip);
        QCOMPARE(tip->text().remove(QLatin1Char('\n')), note);
        const QRect screen = tip->screen()->availableGeometry();
        QVERIFY2(tip->width() <= screen.width() && tip->height() <= screen.height(),
                 qPrintable(QStringLiteral("%1 x %2 px on a screen of %3 x %4")
                                .arg(tip->width()).arg(tip->height()).arg(screen.width()).arg(screen.height())));
        QCOMPARE(vttest::LabelCut(tip), QString());
    }

    // A period without a record says so and what to press, on both pages,
    // and a period with records shows them instead.
    void anEmptyPeriodSaysWhatToDo_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<TDateTime>("from");
        QTest::addColumn<bool>("empty");
        for (const char *page : {"journal", "book"}) {
            QTest::addRow("%s, a year before the book", page) << QString::fromLatin1(page) << Day(2012, 1, 1) << true;
            QTest::addRow("%s, its first year", page) << QString::fromLatin1(page) << Day(2014, 1, 1) << false;
        }
    }
    void anEmptyPeriodSaysWhatToDo()
    {
        QFETCH(QString, page);
        QFETCH(TDateTime, from);
        QFETCH(bool, empty);
        std::unique_ptr<TInexBookPage> shown;
        if (page == QLatin1String("journal"))
            shown = std::make_unique<TWasteBookPage>();
        else
            shown = std::make_unique<TSpendBookPage>();
        shown->SetAllowSaveGridState(false);
        shown->ActivatePage();
        shown->FromDate = from;
        shown->EndDate = TDateTime::Encode(from.Year(), 12, 31);
        if (auto *journal = qobject_cast<TWasteBookPage *>(shown.get()))
            journal->LoadWasteBook();
        else
            static_cast<TSpendBookPage *>(shown.get())->LoadSpendBook();
        QCOMPARE(shown->GridMaster->ShowsEmptyText(), empty);
        QCOMPARE(shown->GridMaster->RowCount() == 1, empty);
        // The buttons the text names are on the page.
        for (const char *caption : {"新增收入", "新增支出"}) {
            QVERIFY(shown->GridMaster->EmptyText().contains(QString::fromUtf8(caption)));
            bool found = false;
            for (const QAbstractButton *button : shown->pnlbutton->findChildren<QAbstractButton *>())
                found = found || (button->isVisibleTo(shown.get()) && button->text() == QString::fromUtf8(caption));
            QVERIFY2(found, caption);
        }
    }

    // Tab walks a book page as it is laid out: the quick links on the left
    // top to bottom, the buttons left to right, the filters left to right,
    // the grid, and round again; it stops nowhere that shows nothing or
    // takes no key (the tab control whose bar is hidden, the links' scroll
    // area, the pie).
    void tabWalksTheBookPagesAsLaidOut_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QStringList>("stops");
        QTest::newRow("收支流水账") << QStringLiteral("journal")
                               << QStringList{"fastlink0",  "fastlink1",  "btnfastenteroption", "新增收入",
                                              "新增支出",   "资金划转",   "SpTBXButton1",       "工资单录入",
                                              "批量记账",   "查找与替换", "cbxaccount",         "cbxdate",
                                              "cbxinex",    "cbxtrantag", "GridMaster"};
        QTest::newRow("收支账本") << QStringLiteral("book")
                              << QStringList{"新增收入", "新增支出", "存款",       "取款",    "SpTBXButton1",
                                             "btnfilter", "cbxaccount", "cbxdate", "cbxinex", "GridMaster"};
    }
    void tabWalksTheBookPagesAsLaidOut()
    {
        QFETCH(QString, page);
        QFETCH(QStringList, stops);
        VtApplyTheme();
        TGlobalObject &g = m_book->Global();
        g.ExecSql(QStringLiteral("DROP TABLE IF EXISTS TypeTranFastLink"));
        g.ExecSql(QStringLiteral("CREATE TABLE TypeTranFastLink (BookID INTEGER, TypeTranID INTEGER, TypeTranName TEXT)"));
        const auto dropLinks = qScopeGuard([&g] { g.ExecSql(QStringLiteral("DROP TABLE TypeTranFastLink")); });
        for (const auto &[type, name] : {std::pair{int(ttIncome), "收入"}, std::pair{int(ttTransfer), "资金划转"}})
            g.ExecSql(QStringLiteral("INSERT INTO TypeTranFastLink VALUES (0,:T,:N)"),
                      QVariantList{type, QString::fromUtf8(name)});
        QWidget host;
        TInexBookPage *shown = ShowInHost(host, page);
        QVERIFY(QTest::qWaitForWindowActive(&host));
        const QList<QWidget *> round = vttest::TabRound(shown->GridMaster);
        QStringList reached;
        for (QWidget *stop : round) {
            reached << vttest::StopName(stop);
            QVERIFY2(stop->isVisible() && stop->isEnabled(), qPrintable(reached.last()));
        }
        std::rotate(reached.begin(), reached.begin() + 1, reached.end());
        QCOMPARE(reached, stops);
        QList<QWidget *> regions{shown->pnlbutton, shown->pnlgridtop, shown->GridMaster};
        if (shown->DockLeft->isVisible())
            regions.prepend(shown->DockLeft);
        const QString misstep = vttest::OutOfReadingOrder(shown, round, regions);
        QVERIFY2(misstep.isEmpty(), qPrintable(misstep));
        const QStringList blind = vttest::StopsShowingNothing(&host, round);
        QVERIFY2(blind.isEmpty(), qPrintable(blind.join(QLatin1Char(' '))));
    }

    // 所有 on a list longer than the rows held: the footer is worked out
    // beside the window and equals the whole list's; a newer filter while it
    // is worked out shows only its own; a record deleted while a read holds
    // the book file is deleted at once and leaves the footer. Last: it
    // deletes the list's last record.
    void allSumsBesideTheWindow_data()
    {
        QTest::addColumn<int>("pageRows");
        QTest::addColumn<QString>("reload");
        QTest::newRow("pages of 3, then 支出") << 3 << QStringLiteral("支出");
        QTest::newRow("pages of 1, then 本月") << 1 << QStringLiteral("本月");
    }
    void allSumsBesideTheWindow()
    {
        QFETCH(int, pageRows);
        QFETCH(QString, reload);
        CheckSumsBeside<TWasteBookPage>(
            ShowAll<TWasteBookPage>,
            [reload](TWasteBookPage &page) {
                ChooseItem(reload == QStringLiteral("支出") ? page.cbxinex : page.cbxdate, reload);
            },
            &TWasteBookPage::lblsum, pageRows);
    }

    // 修改 of a record scrolled up to under 所有 (or a record added at an
    // old date, or pasted there) selects that very record, its rows read
    // around it: the rows held stay within the window's bound and the list
    // is never read whole. A record the list no longer holds (its date
    // moved out of the period shown) leaves selected the row that took its
    // place: the one after it in the list's order.
    void aRecordScrolledUpToIsSelectedAgain_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("newDate"); // typed into the dialog; empty: the date kept
        QTest::newRow("修改 with same-date neighbours") << "edit" << QString();
        QTest::newRow("修改 moving it to the list's far end") << "edit" << "20141230";
        QTest::newRow("修改 moving it back to the list's start") << "edit" << "20130101";
        QTest::newRow("修改 moving it out of the period shown") << "out of period" << "20141230";
        QTest::newRow("a back-dated record added") << "add" << "20130105";
        QTest::newRow("a paste") << "paste" << QString();
    }
    void aRecordScrolledUpToIsSelectedAgain()
    {
        QFETCH(QString, how);
        QFETCH(QString, newDate);
        const int pageSize = TInexBookPage::LedgerPageRows();
        const auto restore = qScopeGuard([pageSize] { TInexBookPage::SetLedgerPageRows(pageSize); });
        TInexBookPage::SetLedgerPageRows(4);
        const int held = TVtGridPager::HeldPages();
        const int spare = TVtGridPager::SparePages();
        const auto restoreHeld = qScopeGuard([held, spare] {
            TVtGridPager::SetHeldPages(held);
            TVtGridPager::SetSparePages(spare);
        });
        TVtGridPager::SetHeldPages(3);
        TVtGridPager::SetSparePages(1);
        const int bound = (3 + 1) * 4;
        AnsweringMessages messages;
        TWasteBookPage page;
        ShowAll(page);
        if (how == QLatin1String("out of period")) {
            page.FromDate = Day(2013, 1, 1);
            page.EndDate = Day(2014, 6, 30);
            page.LoadWasteBook();
        }
        QTRY_VERIFY(!page.SumsWaiting());
        QVERIFY2(page.TranCount > 4 * bound, qPrintable(QString::number(page.TranCount)));
        // Up to the list's start, then a few pages down from it: a place
        // the list opening at its end does not hold.
        page.GridMaster->setFocus();
        QTest::keyClick(page.GridMaster, Qt::Key_Home, Qt::ControlModifier);
        QVERIFY(page.HasLaterRows());
        // The list's first expense, pasted twice: the first copy has a
        // record of its day either side of it.
        int row = 0;
        for (int r = 1; r < page.GridMaster->RowCount() && !row; ++r)
            if (page.GridMaster->Cells(TWasteBookPage::colTranType, r).toInt() == int(ttExpense))
                row = r;
        QVERIFY2(row > 0, qPrintable(Column(page, TWasteBookPage::colDate).join(',')));
        Select(page, row);
        page.atcopy->trigger();
        page.atpaste->trigger();
        const int copy = page.SelectedTranID();
        page.atpaste->trigger();
        QVERIFY(page.SelectedTranID() != copy);
        // Away to the list's end and back up to its start.
        QTest::keyClick(page.GridMaster, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(page.GridMaster, Qt::Key_Home, Qt::ControlModifier);
        QVERIFY(page.HasLaterRows());
        row = 0;
        for (int r = 1; r < page.GridMaster->RowCount() && !row; ++r)
            if (page.GridMaster->Cells(TWasteBookPage::colTranID, r).toInt() == copy)
                row = r;
        QVERIFY(row > 1 && row + 1 < page.GridMaster->RowCount());
        QCOMPARE(page.GridMaster->Cells(TWasteBookPage::colDate, row - 1),
                 page.GridMaster->Cells(TWasteBookPage::colDate, row));
        QCOMPARE(page.GridMaster->Cells(TWasteBookPage::colDate, row + 1),
                 page.GridMaster->Cells(TWasteBookPage::colDate, row));
        Select(page, row);
        const int tranId = page.SelectedTranID();
        const int nextId = page.GridMaster->Cells(TWasteBookPage::colTranID, row + 1).toInt();

        int expected = tranId;
        if (how == QLatin1String("edit") || how == QLatin1String("out of period")) {
            DialogRunner runner([&](TTransactForm &f) {
                TypeInto(f, "vclamounta", QStringLiteral("77.70"));
                if (!newDate.isEmpty())
                    TypeInto(f, "vcltrandate", newDate);
                Press(f, "vclconfirm");
            });
            page.atUpdaterecord->trigger();
            QCOMPARE(runner.runs, 1);
            if (how == QLatin1String("out of period"))
                expected = nextId;
        } else if (how == QLatin1String("add")) {
            // Added while the rows held are the list's last ones.
            QTest::keyClick(page.GridMaster, Qt::Key_End, Qt::ControlModifier);
            Select(page, page.GridMaster->RowCount() - 1);
            DialogRunner runner([&](TTransactForm &f) {
                PickFromList(f, "vclacctida", QStringLiteral("现金"));
                PickFromList(f, "vclcategoryid", QStringLiteral("早午晚餐"));
                TypeInto(f, "vclamounta", QStringLiteral("6.60"));
                TypeInto(f, "vcltrandate", newDate);
                Press(f, "vclconfirm");
            });
            QVERIFY(page.AddTranByType(ttExpense));
            QCOMPARE(runner.runs, 1);
            expected = m_book->Count(QStringLiteral("SELECT max(TranID) FROM TranRecord"));
            QCOMPARE(m_book->Count(QStringLiteral("SELECT count(*) FROM TranRecord WHERE TranID=:T AND TranDate<'2013-01-06'"),
                                   {expected}),
                     1);
            page.RecordAdded(expected);
        } else {
            page.atcopy->trigger();
            page.atpaste->trigger();
            expected = m_book->Count(QStringLiteral("SELECT max(TranID) FROM TranRecord"));
            QVERIFY(expected != tranId);
        }
        QCOMPARE(page.SelectedTranID(), expected);
        const int selected = page.SelectedRow();
        QCOMPARE(page.GridMaster->currentRow() + 1, selected);
        QVERIFY(page.GridMaster->SelectedRows().contains(selected));
        // In view.
        const QRect shown = page.GridMaster->visualRect(page.GridMaster->model()->index(selected - 1, TWasteBookPage::colDate));
        QVERIFY(page.GridMaster->viewport()->rect().intersects(shown));
        // Only pages around it were read.
        QVERIFY2(page.RowsHeld() <= bound, qPrintable(QString::number(page.RowsHeld())));
        QVERIFY(page.HasEarlierRows() || page.HasLaterRows());
        // The record's row is the first of the list holding it: the row
        // above it is another record, or the list's first row.
        if (selected > 1)
            QVERIFY(page.GridMaster->Cells(TWasteBookPage::colTranID, selected - 1).toInt() != expected);
        else
            QVERIFY(!page.HasEarlierRows());
        if (!newDate.isEmpty() && how != QLatin1String("out of period"))
            QCOMPARE(page.GridMaster->Cells(TWasteBookPage::colDate, selected),
                     QDate::fromString(newDate, QStringLiteral("yyyyMMdd")).toString(Qt::ISODate));
    }

    // A find under 所有 (the find window, typed into and pressed) runs by
    // the list's statement: it selects the rows the grid's own find selects
    // over the list read whole, in turn, in each column's text as shown
    // (an amount with its separators, a row caption), forward and
    // backward, ending at the list's far end; the rows held stay within the
    // window's bound, and a find with no match reads nothing.
    void findUnderAllSelectsTheRowsTheGridWould_data()
    {
        QTest::addColumn<QString>("item");  // the find window's column, or 全部项目
        QTest::addColumn<int>("col");       // where the text comes from
        QTest::addColumn<bool>("backward");
        QTest::addColumn<bool>("none");     // a text found nowhere
        QTest::newRow("日期, forward") << "日期" << int(TWasteBookPage::colDate) << false << false;
        QTest::newRow("收支类型, forward") << "收支类型" << int(TWasteBookPage::colCaption) << false << false;
        QTest::newRow("an amount, forward") << "支出" << int(TWasteBookPage::colCredit) << false << false;
        QTest::newRow("an amount, backward") << "支出" << int(TWasteBookPage::colCredit) << true << false;
        QTest::newRow("账户, backward") << "账户" << int(TWasteBookPage::colAcct) << true << false;
        QTest::newRow("every column, forward") << "全部项目" << int(TWasteBookPage::colCaption) << false << false;
        QTest::newRow("no match") << "全部项目" << -1 << false << true;
        QTest::newRow("no match, backward") << "备注" << -1 << true << true;
    }
    void findUnderAllSelectsTheRowsTheGridWould()
    {
        QFETCH(QString, item);
        QFETCH(int, col);
        QFETCH(bool, backward);
        QFETCH(bool, none);
        const int pageSize = TInexBookPage::LedgerPageRows();
        const int held = TVtGridPager::HeldPages();
        const int spare = TVtGridPager::SparePages();
        const auto restore = qScopeGuard([pageSize, held, spare] {
            TInexBookPage::SetLedgerPageRows(pageSize);
            TVtGridPager::SetHeldPages(held);
            TVtGridPager::SetSparePages(spare);
        });
        // The text: a cell of the list's third row; the rows it is found
        // in, in turn, by the grid's own find over the list read whole.
        TInexBookPage::SetLedgerPageRows(100000);
        TWasteBookPage whole;
        ShowAll(whole);
        QVERIFY(!whole.HasEarlierRows());
        // From the list's third row on, the first cell with a text (an
        // amount with a thousands separator where one is listed).
        QString text = none ? QStringLiteral("没有这样的") : QString();
        for (const bool separated : {true, false})
            for (int r = 3; r < whole.GridMaster->RowCount() && text.isEmpty() && !none; ++r)
                if (const QString cell = whole.GridMaster->Cells(col, r);
                    !cell.isEmpty() && (!separated || col != TWasteBookPage::colCredit || cell.contains(QLatin1Char(','))))
                    text = cell;
        QVERIFY(!text.isEmpty());
        const int findCol = item == QLatin1String("全部项目") ? -1 : col;
        const int most = 6;
        QList<QVariant> expected;
        for (QPoint at = whole.GridMaster->FindFirst(text, findCol, backward); at.y() > 0 && expected.size() < most;
             at = whole.GridMaster->FindNext())
            expected << whole.GridMaster->Objects(TWasteBookPage::colTranID, at.y());
        QCOMPARE(expected.isEmpty(), none);

        TInexBookPage::SetLedgerPageRows(4);
        TVtGridPager::SetHeldPages(3);
        TVtGridPager::SetSparePages(1);
        const int bound = (3 + 1) * 4;
        TWasteBookPage page;
        ShowAll(page);
        QVERIFY(page.HasEarlierRows());
        const QStringList opened = GridRowTexts(page);
        page.atfind->trigger();
        TBaseGridFindForm *find = page.FindForm();
        QVERIFY(find);
        const auto closeFind = qScopeGuard([find] { find->close(); });
        find->vclfinditem->setCurrentIndex(find->vclfinditem->findText(item));
        QCOMPARE(find->vclfinditem->currentText(), item);
        (backward ? find->rbnup : find->rbndown)->setChecked(true);
        TypeText(find->vclfindtext, text);
        QList<QVariant> found;
        QVariant last;
        for (int press = 0; press < most; ++press) {
            QTest::mouseClick(find->btnfindnext, Qt::LeftButton);
            QVERIFY2(page.RowsHeld() <= bound, qPrintable(QString::number(page.RowsHeld())));
            const QVariant at = page.GridMaster->Objects(TWasteBookPage::colTranID, page.GridMaster->Row());
            if (!page.GridMaster->SearchActive() && (found.isEmpty() ? none : at == last))
                break;
            found << at;
            last = at;
            if (!page.GridMaster->SearchActive())
                break;
        }
        QCOMPARE(found, expected.mid(0, found.size()));
        QVERIFY(found.size() == expected.size() || found.size() == most);
        if (none)
            QCOMPARE(GridRowTexts(page), opened);
    }

private:
    std::unique_ptr<TJournalFixture> m_book;
};

VT_TEST_CLASS(TestWasteBook)
#include "tst_wastebook.moc"
