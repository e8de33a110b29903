// The journal page on the two-year fixture book.
#include "VtEntryTestKit.h"
#include "VtJournalFixture.h"
#include "VtGlobal.h"
#include "VtGrid.h"
#include "WasteBookFrm.h"

#include <QComboBox>
#include <QLabel>

using namespace entrytest;

namespace {

QStringList Column(const TWasteBookPage &page, int col)
{
    QStringList cells;
    for (int row = 1; row < page.GridMaster->RowCount(); ++row)
        cells << page.GridMaster->Cells(col, row);
    return cells;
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

    void activationShowsTheFiscalYearAndWhatFollows()
    {
        TWasteBookPage page;
        page.SetAllowSaveGridState(false);
        page.ActivatePage();
        QCOMPARE(page.FromDate.ToDateText(), QStringLiteral("2015-01-01"));
        QCOMPARE(page.EndDate.ToDateText(), QStringLiteral("2999-12-31"));
        QCOMPARE(page.cbxdate->currentText(), QStringLiteral("今年"));
        // The card spending entered ahead of its date; the transfer of 01-01
        // carries no income or expense category and is not a journal line.
        QCOMPARE(Column(page, TWasteBookPage::colDate), QStringList({"2015-02-01"}));
        QCOMPARE(page.lblsum->text(), QStringLiteral("合计1笔  收入：  支出：88.00  收支差额：-88.00"));
        QCOMPARE(page.lblcommhead->text(), QStringLiteral("收支流水帐"));
        QCOMPARE(page.cbxtrantag->itemText(0), QStringLiteral("全部"));
        QVERIFY(page.cbxtrantag->findText(QStringLiteral("O'Neil")) > 0);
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
                 registerId ? QStringLiteral("旅行账本") : QStringLiteral("收支流水帐"));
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
        QTest::newRow("dollar meal") << "2013-03-15" << "2013-03-15"
                                     << "合计1笔  收入：  支出：350.00  收支差额：-350.00";
        QTest::newRow("nothing") << "2012-01-01" << "2012-12-31" << "合计0笔  收入：  支出：  收支差额：";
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
        QCOMPARE(page.lblsum->text(), label);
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
        QCOMPARE(messages.messages, QStringList({QStringLiteral("确实要删除吗?")}));
        QCOMPARE(m_book->Count(linesOf, {tranId}), lines);
        messages.answers << mrYes;
        page.SetSelectedRow(1);
        page.atdelrecord->trigger();
        QCOMPARE(m_book->Count(linesOf, {tranId}), 0);
        QVERIFY(!Column(page, TWasteBookPage::colTranID).contains(QString::number(tranId)));
    }

private:
    std::unique_ptr<TJournalFixture> m_book;
};

VT_TEST_CLASS(TestWasteBook)
#include "tst_wastebook.moc"
