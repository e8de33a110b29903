// The income and expense book on the two-year fixture book.
#include "GridTestKit.h"
#include "VtChartFit.h"
#include "VtChartPie.h"
#include "SpendBookFrm.h"
#include "VtBookPagingCheck.h"
#include "VtEntryTestKit.h"
#include "VtJournalFixture.h"
#include "VtProgram.h"
#include "VtQueryPlan.h"
#include "VtSummary.h"
#include "VtTheme.h"
#include "VtTransactInvest.h"
#include "VtGlobal.h"
#include "VtReportSql.h"
#include "VtTransact.h"

#include <QRegularExpression>
#include <QScopeGuard>

#include <QChartView>
#include <QCursor>
#include <QGuiApplication>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPieSeries>
#include <QPieSlice>
#include <QSplitter>

using namespace entrytest;

namespace {

QStringList Column(const TSpendBookPage &page, int col)
{
    QStringList cells;
    for (int row = 1; row < page.GridMaster->RowCount(); ++row)
        cells << page.GridMaster->Cells(col, row);
    return cells;
}

// The pie as "name=value" in the order drawn.
QStringList Slices(const TSpendBookPage &page)
{
    QStringList slices;
    for (QPieSlice *slice : page.PieSeries->slices())
        slices << slice->property("vtName").toString() + QStringLiteral("=") + QString::number(slice->value(), 'f', 2);
    return slices;
}

double PieTotal(const TSpendBookPage &page)
{
    double total = 0;
    for (QPieSlice *slice : page.PieSeries->slices())
        total += slice->value();
    return total;
}

// The report filter as the user leaves it: ticks on one account and one
// category, nothing else.
struct TFakeReportFilter
{
    TFakeReportFilter(int AAcctID, int ACategoryID, bool AOk = true)
    {
        m_previous = SetVtShowReportOptionDlg([=, this](TReportOption &option) {
            ++runs;
            option.AcctCondition = {QStringLiteral(" AND %1 IN (:Acct0)"), {AAcctID}};
            option.CateCondition = {QStringLiteral(" AND %1 IN (:Cate0)"), {ACategoryID}};
            return AOk;
        });
    }
    ~TFakeReportFilter() { SetVtShowReportOptionDlg(m_previous); }
    int runs = 0;

private:
    TVtShowReportOptionDlg m_previous;
};

// A page of the list holds ARows rows until the result is dropped.
auto PageRowsFor(int ARows)
{
    const int pageSize = TInexBookPage::LedgerPageRows();
    TInexBookPage::SetLedgerPageRows(ARows);
    return qScopeGuard([pageSize] { TInexBookPage::SetLedgerPageRows(pageSize); });
}

} // namespace

class TestSpendBook : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        RegisterAll();
        m_book = std::make_unique<TJournalFixture>();
    }
    void cleanupTestCase() { m_book.reset(); }

    void opensOnExpensesOfTheFiscalYearWithTheirPie()
    {
        TSpendBookPage page;
        page.SetAllowSaveGridState(false);
        page.ActivatePage();
        QCOMPARE(page.FromDate.ToDateText(), QStringLiteral("2015-01-01"));
        QCOMPARE(page.EndDate.ToDateText(), QStringLiteral("2015-12-31"));
        QCOMPARE(page.cbxdate->currentText(), QStringLiteral("今年"));
        QCOMPARE(page.cbxinex->currentText(), QStringLiteral("支出"));
        QVERIFY(!page.pnlhead->isVisibleTo(&page));
        // The card spending entered ahead of its date.
        QCOMPARE(Column(page, TSpendBookPage::colDate), QStringList({"2015-02-01"}));
        QCOMPARE(VtSummaryText(page.lblsum),
                 QStringList({"合计1笔", "日常支出：88.00", "收支差额：-88.00"}).join(VtSummaryGap()));
        QCOMPARE(page.PieSeries->count(), 1);
        QCOMPARE(PieTotal(page), 88.0);
        QVERIFY(page.PieSeries->slices().first()->label().endsWith(QStringLiteral(" 88.00 (100.0%)")));
    }

    // Lines of one direction, and a pie of that direction's categories only.
    void directionsShowTheirLinesAndCategories_data()
    {
        QTest::addColumn<int>("inex");
        QTest::newRow("收入") << 0;
        QTest::newRow("支出") << 1;
    }
    void directionsShowTheirLinesAndCategories()
    {
        QFETCH(int, inex);
        TSpendBookPage page;
        page.SetAllowSaveGridState(false);
        page.ActivatePage();
        page.FromDate = TDateTime::Encode(2014, 1, 1);
        page.EndDate = TDateTime::Encode(2014, 12, 31);
        page.cbxinex->setCurrentIndex(inex);
        emit page.cbxinex->activated(inex);
        QCOMPARE(page.FInexType, inex);
        QVERIFY(page.TranCount > 10);
        const int amountCol = inex == 0 ? TSpendBookPage::colDebit : TSpendBookPage::colCredit;
        const int otherCol = inex == 0 ? TSpendBookPage::colCredit : TSpendBookPage::colDebit;
        for (int row = 1; row < page.GridMaster->RowCount(); ++row)
            QVERIFY2(!page.GridMaster->Cells(amountCol, row).isEmpty() &&
                         page.GridMaster->Cells(otherCol, row).isEmpty(),
                     qPrintable(QString::number(row)));
        QVERIFY(page.PieSeries->count() > 0);
        // Each slice a category, but "其它" that holds the thin ones.
        for (QPieSlice *slice : page.PieSeries->slices()) {
            if (slice->property("vtName").toString() == VtPieOtherName())
                continue;
            QCOMPARE(m_book->Count(QStringLiteral("SELECT count(*) FROM InexCategory WHERE CategoryName=:N AND "
                                                  "CategoryType=:T AND InexAttr=1"),
                                   {slice->property("vtName").toString(), inex}),
                     1);
        }
        if (inex == 0)
            QVERIFY(Slices(page).contains(QStringLiteral("工资收入=120000.00")));
        else
            QVERIFY(Slices(page).contains(QStringLiteral("早午晚餐=3600.00")));
    }

    // The list, the label and the pie count the same lines: every ordinary
    // category line of the direction, whichever row of its record it sits
    // under. The loan instalments' interest and the reconciliation's
    // difference are expenses, the matured deposit's interest an income.
    void listLabelAndPieCountTheSameLines_data()
    {
        QTest::addColumn<int>("inex");
        QTest::addColumn<QList<int>>("types"); // of records that must be listed
        QTest::newRow("支出") << 1 << QList<int>{int(ttPeriodPay), int(ttBalance)};
        QTest::newRow("收入") << 0 << QList<int>{int(ttFixExtend)};
    }
    void listLabelAndPieCountTheSameLines()
    {
        QFETCH(int, inex);
        QFETCH(QList<int>, types);
        TSpendBookPage page;
        page.SetAllowSaveGridState(false);
        page.ActivatePage();
        page.FromDate = TDateTime::Encode(2013, 1, 1);
        page.EndDate = TDateTime::Encode(2999, 12, 31);
        page.cbxinex->setCurrentIndex(inex);
        emit page.cbxinex->activated(inex);
        // The lines straight from the ledger.
        const QString side = inex == 0 ? QStringLiteral("Credit") : QStringLiteral("Debit");
        TVtQueryPtr q = m_book->Global().OpenSql(
            QStringLiteral("SELECT K.TranID,C.Price*K.") + side
                + QStringLiteral(" FROM TranBill K,InexCategory KC,ObjeList C WHERE K.AcctID=KC.CategoryID AND "
                                 "K.CurrID=C.ObjeID")
                + VtInexBasisSql(ibOrdinary, QStringLiteral("K"), QStringLiteral("KC"))
                + QStringLiteral(" AND KC.CategoryType=:T AND K.") + side + QStringLiteral("<>0"),
            QVariantList{inex});
        QSet<QString> records;
        Money total;
        for (q->First(); !q->Eof(); q->Next()) {
            records << NullToStr(q->Fields(0).Value());
            total += NullToCurr(q->Fields(1).Value());
        }
        const QStringList ids = Column(page, TSpendBookPage::colTranID);
        const QSet<QString> listed(ids.cbegin(), ids.cend());
        QCOMPARE(listed, records);
        for (int type : types) {
            TVtQueryPtr t = m_book->Global().OpenSql(QStringLiteral("SELECT TranID FROM TranRecord WHERE TranType=:T"),
                                                     QVariantList{type});
            t->First();
            QVERIFY2(!t->Eof(), qPrintable(QString::number(type)));
            for (; !t->Eof(); t->Next())
                QVERIFY2(listed.contains(NullToStr(t->Fields(0).Value())), qPrintable(QString::number(type)));
        }
        QCOMPARE(inex == 0 ? page.InSum : page.ExSum, total);
        QCOMPARE(qRound64(PieTotal(page) * 100), qRound64(total.ToDouble() * 100));
    }

    // A category that took back more than it spent in the period draws no
    // slice among the spending (the old pie drew the refund as spending).
    void refundOnlyCategoryDrawsNoSlice()
    {
        TGlobalObject &g = m_book->Global();
        // A refund of 158 to 烟酒茶 (nothing else spent on it) in 2013.
        const int category = NullToInt(
            g.SqlOneValue(QStringLiteral("SELECT CategoryID FROM InexCategory WHERE CategoryName='烟酒茶'")));
        QVERIFY(category > 0);
        QCOMPARE(m_book->Count(QStringLiteral("SELECT count(*) FROM TranBill WHERE AcctID=:C"), {category}), 0);
        TExpenseTransact refund(&g);
        refund.SetTranDate(TDateTime::Encode(2013, 11, 11));
        refund.SetAcctIDA(NullToInt(g.SqlOneValue(QStringLiteral("SELECT AcctID FROM AcctBasic WHERE AcctName='现金'"))));
        refund.SetCategoryID(category);
        refund.SetCreditA(Money() - *Money::Parse(QStringLiteral("158")));
        bool added = false;
        VtInTrans(g, QStringLiteral("test"), QStringLiteral("refund"), [&] { added = refund.Add(); });
        if (!added)
            QSKIP(qPrintable(QStringLiteral("a negative expense is refused: ") + refund.RulesErrorMsg()));
        const auto undo = qScopeGuard([&] {
            VtInTrans(g, QStringLiteral("test"), QStringLiteral("undo"), [&] { refund.Delete(); });
        });
        TSpendBookPage page;
        page.SetAllowSaveGridState(false);
        page.ActivatePage();
        page.FromDate = TDateTime::Encode(2013, 1, 1);
        page.EndDate = TDateTime::Encode(2013, 12, 31);
        page.LoadSpendBook();
        page.LoadSpendChart();
        for (QPieSlice *slice : page.PieSeries->slices())
            QVERIFY2(slice->property("vtName").toString() != QStringLiteral("烟酒茶"), qPrintable(Slices(page).join(' ')));
        // The refund is listed and nets the label; the pie leaves it undrawn.
        QVERIFY(Column(page, TSpendBookPage::colTranID).contains(QString::number(refund.TranID())));
        QCOMPARE(qRound64(PieTotal(page) * 100), qRound64(page.ExSum.ToDouble() * 100) + 15800);
    }

    // A record goes by the side of its category line: the sale of 600002
    // with a gain (2014-09-09) and the dividend of 600001 (2014-05-20) are
    // incomes only, a sale of 600001 at a loss an expense only.
    void securitiesGoByTheirCategoryLine_data()
    {
        QTest::addColumn<QString>("record");
        QTest::addColumn<bool>("income");
        QTest::addColumn<bool>("expense");
        QTest::newRow("sale with a gain") << "gain" << true << false;
        QTest::newRow("sale with a loss") << "loss" << false << true;
        QTest::newRow("dividend") << "dividend" << true << false;
    }
    void securitiesGoByTheirCategoryLine()
    {
        QFETCH(QString, record);
        TJournalFixture book;
        TGlobalObject &g = book.Global();
        auto acct = [&](const char *name) { return vttest::FixtureAcctID(QString::fromUtf8(name)); };
        int tranId = 0;
        if (record == QLatin1String("loss")) {
            // 50 units that cost 1002.50 sold for 747.
            auto sell = CreateTransact(ttSecuSell, &g);
            auto &t = dynamic_cast<TInveSellBuyTransact &>(*sell);
            t.SetTranDate(TDateTime::Encode(2014, 11, 20));
            t.SetAcctIDA(acct("股票"));
            t.SetCreditA(Amount("747"));
            t.SetAcctIDB(acct("证券资金"));
            t.SetDebitB(Amount("747"));
            t.SetObjeIDA(NullToInt(g.SqlOneValue(QStringLiteral("SELECT ObjeID FROM ObjeList WHERE StandardCode='600001'"))));
            t.SetQuantity(Amount("50"));
            t.SetPrice(Amount("15"));
            t.SetFee(Amount("3"));
            QVERIFY2(t.Add(), qPrintable(t.RulesErrorMsg()));
            tranId = t.TranID();
        } else {
            const bool gain = record == QLatin1String("gain");
            tranId = book.Count(QStringLiteral("SELECT TranID FROM TranRecord WHERE TranType=:T AND TranDate>=:D"
                                               " AND TranDate<date(:D2,'+1 day')"),
                                {int(gain ? ttSecuSell : ttSecuBonus), gain ? "2014-09-09" : "2014-05-20",
                                 gain ? "2014-09-09" : "2014-05-20"});
        }
        QVERIFY(tranId > 0);
        TSpendBookPage page;
        page.SetAllowSaveGridState(false);
        page.ActivatePage();
        page.FromDate = TDateTime::Encode(2014, 1, 1);
        page.EndDate = TDateTime::Encode(2014, 12, 31);
        QFETCH(bool, income);
        QFETCH(bool, expense);
        for (const int inex : {0, 1}) {
            page.cbxinex->setCurrentIndex(inex);
            emit page.cbxinex->activated(inex);
            const bool listed = Column(page, TSpendBookPage::colTranID).contains(QString::number(tranId));
            QCOMPARE(listed, inex == 0 ? income : expense);
        }
    }

    void advancedFilterReplacesRegisterGroupAndDates()
    {
        TGlobalObject &g = m_book->Global();
        const int cash = m_book->Count(QStringLiteral("SELECT AcctID FROM AcctBasic WHERE AcctName='现金'"));
        const int meals = m_book->Count(QStringLiteral("SELECT CategoryID FROM InexCategory WHERE CategoryName='早午晚餐'"));
        TFakeReportFilter filter(cash, meals);
        TSpendBookPage page;
        page.SetAllowSaveGridState(false);
        // A register page of the travel register, on debt accounts only.
        page.SetBusinessTag(TravelRegister);
        page.ActivatePage();
        page.FAcctCategory = 3;
        page.cbxaccount->setCurrentIndex(4);
        page.LoadSpendBook();
        page.LoadSpendChart();
        QCOMPARE(page.TranCount, 0);
        page.btnfilter->click();
        QCOMPARE(filter.runs, 1);
        QVERIFY(page.FilterOn());
        QVERIFY(page.btnfilter->isChecked());
        QCOMPARE(page.cbxaccount->currentText(), QStringLiteral("所有账户"));
        QCOMPARE(page.cbxdate->currentText(), QStringLiteral("所有"));
        // Every cash meal of both years, of every register: 2013-01-10 and
        // twelve in 2014.
        QCOMPARE(page.TranCount, 13);
        for (const QString &acct : Column(page, TSpendBookPage::colAcct))
            QCOMPARE(acct, QStringLiteral("现金"));
        for (const QString &caption : Column(page, TSpendBookPage::colCaption))
            QVERIFY2(caption.endsWith(QStringLiteral("：早午晚餐")), qPrintable(caption));
        QCOMPARE(Slices(page), QStringList({"早午晚餐=3900.00"}));
        // The direction keeps the filter.
        page.cbxinex->setCurrentIndex(0);
        emit page.cbxinex->activated(0);
        QVERIFY(page.FilterOn());
        QCOMPARE(page.TranCount, 0);
        page.cbxinex->setCurrentIndex(1);
        emit page.cbxinex->activated(1);
        QCOMPARE(page.TranCount, 13);
        // An account group turns it off: the register and the group apply again.
        page.cbxaccount->setCurrentIndex(1);
        emit page.cbxaccount->activated(1);
        QVERIFY(!page.FilterOn());
        QVERIFY(!page.btnfilter->isChecked());
        QCOMPARE(page.FAcctCategory, 0);
        for (int row = 1; row < page.GridMaster->RowCount(); ++row)
            QCOMPARE(m_book->Count(QStringLiteral("SELECT BookID FROM TranRecord WHERE TranID=:T"),
                                   {page.GridMaster->Cells(TSpendBookPage::colTranID, row).toInt()}),
                     TravelRegister);
        Q_UNUSED(g);
    }

    // Every year's expenses, and the category lines of the advanced
    // filter, read in pages: the list read whole, footer first.
    void allIsReadInPagesAsScrolled_data()
    {
        QTest::addColumn<bool>("filtered");
        QTest::newRow("支出, pages of 2") << false;
        QTest::newRow("advanced filter, pages of 2") << true;
    }
    void allIsReadInPagesAsScrolled()
    {
        QFETCH(bool, filtered);
        const int cash = m_book->Count(QStringLiteral("SELECT AcctID FROM AcctBasic WHERE AcctName='现金'"));
        const int meals = m_book->Count(QStringLiteral("SELECT CategoryID FROM InexCategory WHERE CategoryName='早午晚餐'"));
        TFakeReportFilter filter(cash, meals);
        const auto restore = BlanksAndTies(m_book->Global());
        CheckReadInPages<TSpendBookPage>(
            [filtered](TSpendBookPage &page) {
                page.SetAllowSaveGridState(false);
                page.resize(900, 420);
                page.show();
                page.ActivatePage();
                if (filtered) {
                    page.btnfilter->click();
                } else {
                    const int all = page.cbxdate->findText(QStringLiteral("所有"));
                    page.cbxdate->setCurrentIndex(all);
                    emit page.cbxdate->activated(all);
                }
            },
            &TSpendBookPage::lblsum, 2, TSpendBookPage::colDate);
    }

    void cancelledFilterIsOff()
    {
        TFakeReportFilter filter(1, 1, false);
        TSpendBookPage page;
        page.SetAllowSaveGridState(false);
        page.ActivatePage();
        page.atfilter->trigger();
        QCOMPARE(filter.runs, 1);
        QVERIFY(!page.FilterOn());
        QVERIFY(!page.btnfilter->isChecked());
        QCOMPARE(page.TranCount, 1);
    }

    // A multi-account expense moves whole; the list reloads only on a
    // register page that no longer holds it.
    void registerMenuMovesTheWholeTransaction_data()
    {
        QTest::addColumn<int>("pageRegister");
        QTest::addColumn<bool>("rowLeaves");
        QTest::newRow("whole book") << 0 << false;
        QTest::newRow("travel register") << TravelRegister << true;
    }
    void registerMenuMovesTheWholeTransaction()
    {
        QFETCH(int, pageRegister);
        QFETCH(bool, rowLeaves);
        TGlobalObject &g = m_book->Global();
        // The piano, paid from two accounts, counted as an expense here.
        const int bill = m_book->Count(QStringLiteral(
            "SELECT BillID FROM TranRecord WHERE TranDate>='2014-08-08' AND TranDate<'2014-08-09' AND BillID>0"));
        QVERIFY(bill > 0);
        const int furniture =
            m_book->Count(QStringLiteral("SELECT CategoryID FROM InexCategory WHERE CategoryType=1 AND InexAttr=1"));
        g.ExecSql(QStringLiteral("UPDATE TranDetail SET CategoryID=:C WHERE TranID IN (SELECT TranID FROM TranRecord "
                                 "WHERE BillID=:B)"),
                  QVariantList{furniture, bill});
        // Its lines on the piano's own account become the category's, so it
        // spends (the book counts what lines put on a category); put back
        // afterwards, whatever happens.
        const int piano = m_book->Count(QStringLiteral("SELECT AcctID FROM AcctBasic WHERE AcctName='钢琴'"));
        QVERIFY(piano > 0);
        const QString moveLines = QStringLiteral(
            "UPDATE TranBill SET AcctID=:To WHERE AcctID=:From AND TranID IN (SELECT TranID FROM TranRecord WHERE "
            "BillID=:B)");
        g.ExecSql(moveLines, QVariantList{furniture, piano, bill});
        const auto putBack = qScopeGuard([&] { g.ExecSql(moveLines, QVariantList{piano, furniture, bill}); });
        g.ExecSql(QStringLiteral("UPDATE TranRecord SET BookID=:R WHERE BillID=:B"), QVariantList{pageRegister, bill});
        const QString booksOfBill = QStringLiteral("SELECT count(DISTINCT BookID) FROM TranRecord WHERE BillID=:B");
        QVERIFY(m_book->Count(QStringLiteral("SELECT count(*) FROM TranRecord WHERE BillID=:B"), {bill}) > 1);

        TSpendBookPage page;
        page.SetAllowSaveGridState(false);
        page.SetBusinessTag(pageRegister);
        page.ActivatePage();
        page.FromDate = TDateTime::Encode(2014, 8, 8);
        page.EndDate = TDateTime::Encode(2014, 8, 8);
        page.LoadSpendBook();
        page.LoadSpendChart();
        // The last line of the transaction: an extra line carries its own TranID.
        const int rows = page.TranCount;
        QVERIFY(rows >= 2);
        page.SetSelectedRow(rows);
        page.GridMaster->SelectRow(rows);
        const int tranId = page.GridMaster->Cells(TSpendBookPage::colTranID, rows).toInt();
        emit page.timbelongregister->aboutToShow();
        const QList<QAction *> items = page.timbelongregister->actions();
        QCOMPARE(items.first()->objectName(), QStringLiteral("timnoneregister"));
        QCOMPARE(items.first()->isChecked(), pageRegister == 0);
        QAction *renovation = page.timbelongregister->findChild<QAction *>(QStringLiteral("selectregister1"));
        QVERIFY(renovation);
        QCOMPARE(renovation->text(), QStringLiteral("装修账本"));
        renovation->trigger();
        QCOMPARE(m_book->Count(booksOfBill, {bill}), 1);
        QCOMPARE(m_book->Count(QStringLiteral("SELECT BookID FROM TranRecord WHERE TranID=:T"), {tranId}), 3);
        QCOMPARE(m_book->Count(QStringLiteral("SELECT count(*) FROM TranRecord WHERE BillID=:B AND BookID=3"), {bill}),
                 m_book->Count(QStringLiteral("SELECT count(*) FROM TranRecord WHERE BillID=:B"), {bill}));
        QCOMPARE(page.TranCount, rowLeaves ? 0 : rows);
        g.ExecSql(QStringLiteral("UPDATE TranRecord SET BookID=0 WHERE BillID=:B"), QVariantList{bill});
    }

    void chartShareIsWrittenAtOnce()
    {
        gridtest::TTempHome home;
        TVtProgram program;
        SetVtProgramObject(&program);
        {
            TSpendBookPage page;
            page.SetAllowSaveGridState(false);
            page.resize(900, 700);
            page.show();
            page.ActivatePage();
            QVERIFY(QTest::qWaitForWindowExposed(&page));
            const QList<int> sizes = page.SpTBXSplitter1->sizes();
            const int total = sizes.value(0) + sizes.value(1);
            page.SpTBXSplitter1->setSizes({total / 4, total - total / 4});
            emit page.SpTBXSplitter1->splitterMoved(total / 4, 1);
            const int share = program.UserHabit()->ReadInteger(QStringLiteral("SPENDBOOK"),
                                                                QStringLiteral("CHARTHEIGHT"), 0);
            QVERIFY2(share >= 24 && share <= 26, qPrintable(QString::number(share)));
            // On disk already, not only in the preferences object.
            TVtIniFile onDisk(program.UserHabit()->FileName());
            QCOMPARE(onDisk.ReadInteger(QStringLiteral("SPENDBOOK"), QStringLiteral("CHARTHEIGHT"), 0), share);
            // A resize keeps the share.
            const int before = page.SpTBXSplitter1->height();
            page.resize(900, 1100);
            QTRY_VERIFY(page.SpTBXSplitter1->height() > before);
            QTest::qWait(10);
            const QList<int> after = page.SpTBXSplitter1->sizes();
            const int share2 = after.value(0) * 100 / (after.value(0) + after.value(1));
            QVERIFY2(qAbs(share2 - share) <= 2, qPrintable(QString::number(share2)));
        }
        SetVtProgramObject(nullptr);
    }

    void addedExpenseReloadsTheList()
    {
        TSpendBookPage page;
        page.SetAllowSaveGridState(false);
        page.SetBusinessTag(TravelRegister);
        page.ActivatePage();
        const int before = page.TranCount;
        FormRunner<TTransactForm> runner([](TTransactForm &form) {
            PickFromList(form, "vclacctida", QStringLiteral("现金"));
            TypeInto(form, "vcltrandate", QStringLiteral("20150115"));
            PickFromList(form, "vclcategoryid", QStringLiteral("早午晚餐"));
            TypeInto(form, "vclamounta", QStringLiteral("66"));
            Press(form, "vclconfirm");
        });
        page.ataddex->trigger();
        QCOMPARE(runner.runs, 1);
        QCOMPARE(page.TranCount, before + 1);
        const int tranId = page.GridMaster->Cells(TSpendBookPage::colTranID, page.GridMaster->RowCount() - 1).toInt();
        QCOMPARE(m_book->Count(QStringLiteral("SELECT BookID FROM TranRecord WHERE TranID=:T"), {tranId}),
                 TravelRegister);
        // Deleting it from the page puts the book back.
        AnsweringMessages messages;
        messages.answers << mrYes;
        page.SetSelectedRow(page.GridMaster->RowCount() - 1);
        page.atdelrecord->trigger();
        QCOMPARE(page.TranCount, before);
        QCOMPARE(m_book->Count(QStringLiteral("SELECT count(*) FROM TranRecord WHERE TranID=:T"), {tranId}), 0);
    }

    // A year of the book, its list and its chart, reads that year's lines
    // only, never every line of the book.
    void aYearReadsOnlyItsWindow()
    {
        TSpendBookPage page;
        page.SetAllowSaveGridState(false);
        page.ActivatePage();
        page.FromDate = TDateTime::Encode(2014, 1, 1);
        page.EndDate = TDateTime::Encode(2014, 12, 31);
        QStringList statements;
        int checked = 0;
        const QStringList walks = VtWindowWalksOf(
            m_book->Global(),
            [&] {
                for (const int inex : {0, 1}) {
                    page.cbxinex->setCurrentIndex(inex);
                    emit page.cbxinex->activated(inex);
                }
                page.LoadSpendChart();
            },
            checked, statements);
        QVERIFY2(walks.isEmpty(), qPrintable(walks.join(QStringLiteral("\n\n"))));
        QVERIFY2(checked >= 2, qPrintable(statements.join(QLatin1Char('\n'))));
    }

    // A kind of account narrows the book without leaving the date index.
    void accountKindKeepsTheDateOrder_data()
    {
        QTest::addColumn<int>("acctCategory");
        QTest::addColumn<int>("inexType");
        for (int category = 0; category < 4; ++category)
            for (int inex : {0, 1})
                QTest::addRow("kind %d, %s", category, inex == 0 ? "income" : "expense") << category << inex;
    }
    void accountKindKeepsTheDateOrder()
    {
        QFETCH(int, acctCategory);
        QFETCH(int, inexType);
        TSpendBookPage page;
        page.SetAllowSaveGridState(false);
        page.ActivatePage();
        page.FromDate = EmptyDate();
        page.EndDate = TDateTime::Encode(2999, 12, 31);
        page.FAcctCategory = acctCategory;
        QStringList statements;
        {
            VtStatementRecorder recorder(m_book->Global());
            page.cbxinex->setCurrentIndex(inexType);
            emit page.cbxinex->activated(inexType);
            statements = recorder.Statements();
        }
        int checked = 0;
        const QStringList losses = VtDateOrderLosses(m_book->Global(), statements, &checked);
        QVERIFY2(losses.isEmpty(), qPrintable(losses.join(QStringLiteral("\n\n"))));
        QVERIFY2(checked >= 1, qPrintable(statements.join(QLatin1Char('\n'))));
    }

    // 所有 on a list longer than the rows held: the footer is worked out
    // beside the window and equals the whole list's; a newer choice while
    // it is worked out shows only its own; a record deleted while a read
    // holds the book file is deleted at once and leaves the footer. Last:
    // it deletes the list's last record.
    void allSumsBesideTheWindow_data()
    {
        QTest::addColumn<QString>("reload");
        QTest::newRow("then 收入") << QStringLiteral("收入");
        QTest::newRow("then 本月") << QStringLiteral("本月");
    }
    void allSumsBesideTheWindow()
    {
        QFETCH(QString, reload);
        CheckSumsBeside<TSpendBookPage>(
            ShowAll<TSpendBookPage>,
            [reload](TSpendBookPage &page) {
                ChooseItem(reload == QStringLiteral("收入") ? page.cbxinex : page.cbxdate, reload);
            },
            &TSpendBookPage::lblsum, 2);
    }

    // The pie of 所有 on a list longer than the rows held is worked out
    // beside the window like the footer: empty at once, then the slices of
    // the list read whole; a newer choice while it is worked out shows only
    // its own slices; reading every row (print, find) waits for them.
    void allPieBesideTheWindow()
    {
        const int pageSize = TInexBookPage::LedgerPageRows();
        const auto restore = qScopeGuard([pageSize] { TInexBookPage::SetLedgerPageRows(pageSize); });
        const auto wholePie = [](const QString &AInex) {
            TInexBookPage::SetLedgerPageRows(100000);
            TSpendBookPage page;
            ShowAll(page);
            if (!AInex.isEmpty())
                ChooseItem(page.cbxinex, AInex);
            TInexBookPage::SetLedgerPageRows(2);
            return Slices(page);
        };
        const QStringList expenses = wholePie(QString());
        const QStringList incomes = wholePie(QStringLiteral("收入"));
        QVERIFY(!expenses.isEmpty());
        QVERIFY(!incomes.isEmpty());
        QVERIFY(expenses != incomes);
        {
            TSpendBookPage page;
            ShowAll(page);
            QVERIFY(page.HasEarlierRows());
            QVERIFY(page.ChartWaiting());
            QVERIFY(Slices(page).isEmpty());
            // It says so, as the footer does: not "暂无数据".
            QCOMPARE(page.PieSeries->chart()->title(), TVtGridTotals::WaitingText());
            QTRY_COMPARE(Slices(page), expenses);
            QVERIFY(page.PieSeries->chart()->title() != TVtGridTotals::WaitingText());
        }
        {
            TSpendBookPage page;
            ShowAll(page);
            QVERIFY(page.ChartWaiting());
            ChooseItem(page.cbxinex, QStringLiteral("收入"));
            QTRY_VERIFY(!page.ChartWaiting());
            QTRY_COMPARE(VtBookReadsRunning(), 0);
            QCoreApplication::processEvents();
            QCOMPARE(Slices(page), incomes);
        }
        {
            TSpendBookPage page;
            ShowAll(page);
            QVERIFY(page.ChartWaiting());
            QVERIFY(page.SumsWaiting());
            page.GridMaster->ReadAllRows();
            QVERIFY(!page.ChartWaiting());
            QVERIFY(!page.SumsWaiting());
            QCOMPARE(Slices(page), expenses);
        }
    }

    // The records in question asked line by line list, sum and share out
    // what the sets of their IDs gave, for each direction, kind of account,
    // period and register: the same lines in the same order, the same
    // footer, the same slices. The piano, paid from two accounts, spends
    // through the first of its rows only.
    void listFooterAndPieAsTheRecordSets_data()
    {
        QTest::addColumn<int>("inex");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<int>("bookId");
        const QList<std::tuple<const char *, QDate, QDate>> periods{
            {"所有", QDate(), QDate(2999, 12, 31)},
            {"2014", QDate(2014, 1, 1), QDate(2014, 12, 31)},
            {"piano's day", QDate(2014, 8, 8), QDate(2014, 8, 8)}};
        for (const int inex : {0, 1})
            for (const int kind : {-1, 0, 1, 2, 3})
                for (const auto &[name, from, to] : periods)
                    for (const int bookId : {0, TravelRegister})
                        QTest::addRow("%s, kind %d, %s, register %d", inex == 0 ? "收入" : "支出", kind, name, bookId)
                            << inex << kind << from << to << bookId;
    }
    void listFooterAndPieAsTheRecordSets()
    {
        QFETCH(int, inex);
        QFETCH(int, kind);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(int, bookId);
        TGlobalObject &g = m_book->Global();
        int ticket = 0;
        g.BeginTrans(ticket);
        const auto rollBack = qScopeGuard([&] { g.RollBackTrans(ticket); });
        const int bill = m_book->Count(QStringLiteral(
            "SELECT BillID FROM TranRecord WHERE TranDate>='2014-08-08' AND TranDate<'2014-08-09' AND BillID>0"));
        QVERIFY(bill > 0);
        const int furniture =
            m_book->Count(QStringLiteral("SELECT CategoryID FROM InexCategory WHERE CategoryType=1 AND InexAttr=1"));
        const int piano = m_book->Count(QStringLiteral("SELECT AcctID FROM AcctBasic WHERE AcctName='钢琴'"));
        g.ExecSql(QStringLiteral("UPDATE TranDetail SET CategoryID=:C WHERE TranID IN (SELECT TranID FROM TranRecord "
                                 "WHERE BillID=:B)"),
                  QVariantList{furniture, bill});
        // Only the first of its rows spends: the other is listed for the
        // payment it belongs to.
        g.ExecSql(QStringLiteral("UPDATE TranBill SET AcctID=:To WHERE AcctID=:From AND TranID=(SELECT MIN(TranID) FROM "
                                 "TranRecord WHERE BillID=:B)"),
                  QVariantList{furniture, piano, bill});

        // The list as the sets of record IDs gave it.
        const QString side = inex == 0 ? QStringLiteral("Credit") : QStringLiteral("Debit");
        const QString records = QStringLiteral("SELECT K.TranID FROM TranBill K,InexCategory KC WHERE "
                                               "K.AcctID=KC.CategoryID AND KC.InexAttr=1 AND KC.CategoryType=")
                                + QString::number(inex) + QStringLiteral(" AND K.") + side
                                + QStringLiteral("<>0 AND K.TranDate>=:From AND K.TranDate<:To");
        const auto oldList = [&](bool AWithRegister) {
            QString sql = QStringLiteral(
                "SELECT A.TranID,A.ID FROM TranBill A,TypeTran B,ObjeList C,TranDetail D,AcctBasic E,TranRecord G "
                "LEFT JOIN InexCategory F ON D.CategoryID=F.CategoryID WHERE A.TranType=B.TypeID AND "
                "A.CurrID=C.ObjeID AND A.DetailID=D.DetailID AND A.AcctID=E.AcctID AND A.TranID=G.TranID AND "
                "A.AcctID>0 AND (A.TranID IN (")
                + records
                + QStringLiteral(") OR (G.BillID>0 AND G.BillID IN (SELECT R.BillID FROM TranRecord R WHERE "
                                 "R.BillID>0 AND R.TranID IN (")
                + records + QStringLiteral("))))") + (inex == 0 ? QStringLiteral(" AND A.Debit<>0") : QStringLiteral(" AND A.Credit<>0"));
            if (AWithRegister && bookId > 0)
                sql += QStringLiteral(" AND G.BookID=") + QString::number(bookId);
            if (kind >= 0)
                sql += QStringLiteral(" AND E.AcctType in ") + AcctTypeListSql(TAccountCategory(kind));
            return sql + QStringLiteral(" AND A.TranDate>=:From AND A.TranDate<:To");
        };
        const TDateTime fromDate = from.isValid() ? TDateTime::FromQDate(from) : EmptyDate();
        const TDateTime toDate = TDateTime::FromQDate(to);
        QVariantList window{VtSqlDay(fromDate), VtSqlDay(toDate.AddDays(1))};
        const QVariantList listParams = window + window + window;
        QStringList oldLines;
        {
            TVtQueryPtr q = g.OpenSql(oldList(true) + QStringLiteral(" ORDER BY A.TranDate,A.TranID,A.ID"), listParams);
            for (q->First(); !q->Eof(); q->Next())
                oldLines << NullToStr(q->Fields(0).Value()) + QLatin1Char('/') + NullToStr(q->Fields(1).Value());
        }
        const auto oneRow = [&](const QString &ASql, const QVariantList &AParams) {
            TVtQueryPtr q = g.OpenSql(ASql, AParams);
            q->First();
            return std::make_pair(NullToCurr(q->Fields(0).Value()), NullToCurr(q->Fields(1).Value()));
        };
        const auto [oldIn, oldEx] = oneRow(
            QStringLiteral("SELECT SUM(CASE WHEN B.CategoryType=0 THEN ROUND(C.Price*A.Credit,4) END),"
                           "SUM(CASE WHEN B.CategoryType<>0 THEN ROUND(C.Price*A.Debit,4) END) FROM TranBill A,"
                           "InexCategory B,ObjeList C WHERE A.AcctID=B.CategoryID AND A.CurrID=C.ObjeID AND "
                           "B.InexAttr=1 AND A.TranID IN (SELECT TranID FROM (")
                + oldList(true) + QStringLiteral("))"),
            listParams);
        const QString amount = inex == 0 ? QStringLiteral("C.Price*A.Credit") : QStringLiteral("C.Price*A.Debit");
        const QString oldPie = QStringLiteral("SELECT B.CategoryName,SUM(") + amount
                               + QStringLiteral(") FROM TranBill A,InexCategory B,ObjeList C WHERE "
                                                "A.AcctID=B.CategoryID AND A.CurrID=C.ObjeID AND B.InexAttr=1 AND "
                                                "B.CategoryType=")
                               + QString::number(inex) + QStringLiteral(" AND A.TranID IN (SELECT TranID FROM (")
                               + oldList(false) + QStringLiteral(")) GROUP BY B.CategoryName HAVING SUM(") + amount
                               + QStringLiteral(")>0");
        const auto pieRows = [&](const QString &ASql, const QVariantList &AParams) {
            QStringList slices;
            TVtQueryPtr q = g.OpenSql(ASql, AParams);
            for (q->First(); !q->Eof(); q->Next())
                slices << NullToStr(q->Fields(0).Value()) + QLatin1Char('=')
                              + MoneyToStr(NullToCurr(q->Fields(1).Value()), false);
            slices.sort();
            return slices;
        };
        const QStringList oldSlices = pieRows(oldPie, listParams);
        // Nothing came in on the piano's day.
        if (kind < 0 && bookId == 0 && (inex == 1 || from != QDate(2014, 8, 8)))
            QVERIFY(!oldLines.isEmpty());

        // The page, every row held.
        const auto restore = PageRowsFor(100000);
        TSpendBookPage page;
        page.SetAllowSaveGridState(false);
        page.SetBusinessTag(bookId);
        page.ActivatePage();
        page.FromDate = fromDate;
        page.EndDate = toDate;
        page.FAcctCategory = kind;
        page.FInexType = inex;
        page.LoadSpendBook();
        page.LoadSpendChart();
        QStringList lines;
        for (int row = 1; row < page.GridMaster->RowCount(); ++row)
            lines << page.GridMaster->Cells(TSpendBookPage::colTranID, row) + QLatin1Char('/')
                         + page.GridMaster->Objects(TSpendBookPage::colTranID, row).toString();
        QCOMPARE(lines, oldLines);
        QCOMPARE(page.TranCount, int(oldLines.size()));
        QCOMPARE(page.InSum, oldIn);
        QCOMPARE(page.ExSum, oldEx);
        QVariantList params;
        const QString pie = page.GetCategorySql(params);
        QCOMPARE(pieRows(pie, params), oldSlices);
    }

    // The list's pages reach their rows through the date index, asking each
    // line whether its record is in question: no statement reads a ledger
    // table whole or builds the set of the period's records before its first
    // row, and none sorts the list to give it in its order.
    void listPagesWalkTheDateIndex_data()
    {
        QTest::addColumn<int>("inex");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("bookId");
        for (const int inex : {0, 1})
            for (const int kind : {-1, 0, 3})
                for (const int bookId : {0, TravelRegister})
                    QTest::addRow("%s, kind %d, register %d", inex == 0 ? "收入" : "支出", kind, bookId)
                        << inex << kind << bookId;
    }
    void listPagesWalkTheDateIndex()
    {
        QFETCH(int, inex);
        QFETCH(int, kind);
        QFETCH(int, bookId);
        const auto restore = PageRowsFor(2);
        TSpendBookPage page;
        page.SetAllowSaveGridState(false);
        page.SetBusinessTag(bookId);
        page.resize(900, 420);
        page.show();
        page.ActivatePage();
        page.FromDate = EmptyDate();
        page.EndDate = TDateTime::Encode(2999, 12, 31);
        page.FAcctCategory = kind;
        page.FInexType = inex;
        QStringList statements;
        {
            VtStatementRecorder recorder(m_book->Global());
            page.LoadSpendBook();
            page.ReadEarlierRows();
            statements = recorder.Statements();
        }
        QVERIFY(page.HasEarlierRows() || bookId > 0 || kind > 0);
        int checked = 0;
        const QStringList losses = PagesNotByTheDateIndex(statements, checked);
        QVERIFY2(losses.isEmpty(), qPrintable(losses.join(QStringLiteral("\n\n"))));
        QVERIFY2(checked >= 1, qPrintable(statements.join(QLatin1Char('\n'))));
    }

    // A header sort of a list longer than the rows held shows the busy
    // sign before its first statement over the list, whatever the column:
    // a sort of every row (an amount, a text the statement first tells from
    // numbers) as well as the date's own order.
    void headerSortIsBusyFromItsFirstStatement_data()
    {
        QTest::addColumn<int>("col");
        QTest::addColumn<int>("order");
        QTest::newRow("支出, down") << int(TSpendBookPage::colCredit) << int(Qt::DescendingOrder);
        QTest::newRow("人员, up") << int(TSpendBookPage::colPayee) << int(Qt::AscendingOrder);
        QTest::newRow("日期, up") << int(TSpendBookPage::colDate) << int(Qt::AscendingOrder);
        QTest::newRow("日期, down") << int(TSpendBookPage::colDate) << int(Qt::DescendingOrder);
    }
    void headerSortIsBusyFromItsFirstStatement()
    {
        QFETCH(int, col);
        QFETCH(int, order);
        const auto restore = PageRowsFor(2);
        TSpendBookPage page;
        ShowAll(page);
        QVERIFY(page.HasEarlierRows());
        QTRY_VERIFY(!page.SumsWaiting() && !page.ChartWaiting());
        QCoreApplication::processEvents();
        QVERIFY(!QGuiApplication::overrideCursor());
        struct TBusy
        {
            int statements = 0;
            int idle = 0;
        } busy;
        sqlite3 *db = m_book->Global().UniDB()->Handle();
        sqlite3_trace_v2(
            db, SQLITE_TRACE_STMT,
            [](unsigned, void *AContext, void *, void *) {
                auto *b = static_cast<TBusy *>(AContext);
                ++b->statements;
                const QCursor *cursor = QGuiApplication::overrideCursor();
                if (!cursor || cursor->shape() != Qt::WaitCursor)
                    ++b->idle;
                return 0;
            },
            &busy);
        const auto untrace = qScopeGuard([db] { sqlite3_trace_v2(db, 0, nullptr, nullptr); });
        page.GridMaster->SortByColumn(col, Qt::SortOrder(order));
        QVERIFY(busy.statements >= 1);
        QCOMPARE(busy.idle, 0);
        QCoreApplication::processEvents();
        QVERIFY(!QGuiApplication::overrideCursor());
    }

private:
    std::unique_ptr<TJournalFixture> m_book;
};

VT_TEST_CLASS(TestSpendBook)

// The pie over the grid in the program's look, as the page host places the
// page in a window of 1366 x 768, 1024 x 581 and 800 x 600: two years of
// expenses in eight slices, the pie at its least size or more, its legend
// inside the strip and every entry it lists whole.
class TestSpendBookPie : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        VtApplyTheme();
        RegisterAll();
        m_book = std::make_unique<TJournalFixture>();
    }
    void cleanupTestCase() { m_book.reset(); }

    void pieAtPageSizes_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1366x768") << QSize(1366, 652);
        QTest::newRow("1024x581") << QSize(1024, 465);
        QTest::newRow("800x600") << QSize(800, 484);
    }
    void pieAtPageSizes()
    {
        QFETCH(QSize, size);
        // placed as the page host places a page: no layout in between
        QWidget host;
        host.resize(size);
        auto *page = new TSpendBookPage(&host);
        page->SetAllowSaveGridState(false);
        page->setGeometry(host.rect());
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        page->ActivatePage();
        const int twoYears = page->cbxdate->findText(QStringLiteral("最近二年"));
        QVERIFY(twoYears >= 0);
        page->cbxdate->setCurrentIndex(twoYears);
        emit page->cbxdate->activated(twoYears);
        QTest::qWait(50);
        QCoreApplication::processEvents();
        QVERIFY2(page->PieSeries->count() >= 8, qPrintable(Slices(*page).join(QLatin1Char('|'))));
        QCOMPARE(VtPieMisfit(page->PieSeries->chart()), QString());
    }

private:
    std::unique_ptr<TJournalFixture> m_book;
};

VT_TEST_CLASS(TestSpendBookPie)
#include "tst_spendbook.moc"
