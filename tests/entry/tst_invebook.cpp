// The investment book on the two-year fixture book.
#include "InveBookFrm.h"
#include "VtEntryServices.h"
#include "VtEntryTestKit.h"
#include "VtFormDisplay.h"
#include "VtJournalFixture.h"
#include "VtQueryPlan.h"
#include "VtRelation.h"
#include "VtTheme.h"

#include <QChart>
#include <QGraphicsLayout>
#include <QGraphicsRectItem>
#include <QLegend>
#include <QPieSeries>
#include <QPieSlice>
#include <QRadioButton>

using namespace entrytest;

namespace {

// The data rows by holding name ("投资名称").
int RowOfHolding(const TInveBookPage &page, const QString &name)
{
    const int col = page.GridMaster->ColumnByName(QStringLiteral("objename"));
    for (int row = 1; row < page.GridMaster->RowCount(); ++row)
        if (!page.GridMaster->IsGroupRow(row) && page.GridMaster->Cells(col, row) == name)
            return row;
    return -1;
}

QString Cell(const TInveBookPage &page, const char *column, int row)
{
    return page.GridMaster->Cells(page.GridMaster->ColumnByName(QString::fromLatin1(column)), row);
}

Money CellMoney(const TInveBookPage &page, const char *column, int row)
{
    return page.GridMaster->CellMoney(page.GridMaster->ColumnByName(QString::fromLatin1(column)), row);
}

int GroupRow(const TInveBookPage &page, const QString &caption)
{
    for (int row = 1; row < page.GridMaster->RowCount(); ++row)
        if (page.GridMaster->IsGroupRow(row) && Cell(page, "acctname", row) == caption)
            return row;
    return -1;
}

QStringList Slices(const TInveBookPage &page)
{
    QStringList slices;
    for (QPieSlice *slice : page.PieSeries->slices())
        slices << slice->property("vtName").toString();
    return slices;
}

// The statement's row of an account and object, as column -> value.
QVariantMap HoldingRow(TGlobalObject &g, const QString &sql, int acctId, int objeId)
{
    QVariantMap row;
    TVtQueryPtr q = g.OpenSql(sql);
    for (q->First(); !q->Eof(); q->Next()) {
        if (NullToInt(q->Value(QStringLiteral("AcctID"))) != acctId
            || NullToInt(q->Value(QStringLiteral("ObjeID"))) != objeId)
            continue;
        for (const char *name : {"Buy", "Sell", "TotalHold", "HoldCost", "Price", "CurrPrice"})
            row[QString::fromLatin1(name)] = q->Value(QString::fromLatin1(name));
    }
    g.CloseSql(q);
    return row;
}

Money Field(const QVariantMap &row, const char *name)
{
    return NullToCurr(row.value(QString::fromLatin1(name)));
}

} // namespace

// The one holdings statement on the fixture with a second foreign-exchange
// account and a dollar investment policy.
class TestInveHoldings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        RegisterAll();
        QVERIFY(m_dir.isValid());
        m_book = std::make_unique<vttest::TFixtureBook>(m_dir.filePath(QStringLiteral("holdings.vtb")));
        TInveBookPage page;
        page.SetAllowSaveGridState(false);
        page.ActivatePage();
        m_valueBefore = page.TotalValue;
        m_book->AddForeignHoldings();
    }
    void cleanupTestCase() { m_book.reset(); }

    void rowsOfTheStatement_data()
    {
        QTest::addColumn<QString>("acct");
        QTest::addColumn<QString>("obje"); // empty: the account itself
        QTest::addColumn<bool>("holdingsOnly");
        QTest::addColumn<QString>("buy");
        QTest::addColumn<QString>("sell");
        QTest::addColumn<QString>("hold"); // empty: no row
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("currPrice");
        QTest::newRow("a fund: buys are debits") << "基金" << "000009" << true << "3000" << "1000" << "2000" << "1" << "1";
        // Each foreign-exchange account with its own flows, not every such account's.
        QTest::newRow("dollars of 外汇") << "外汇" << "USD" << true << "1000" << "650" << "350" << "1" << "7";
        QTest::newRow("dollars of 外汇2") << "外汇2" << "USD" << true << "1200" << "1000" << "200" << "1" << "7";
        // A dollar policy: price 1, converted once by its currency's rate.
        QTest::newRow("dollar policy") << "美元保单" << "" << true << "1000" << "" << "1000" << "1" << "7";
        QTest::newRow("sold out, holdings only") << "股票" << "600002" << true << "" << "" << "" << "" << "";
        QTest::newRow("sold out, every row") << "股票" << "600002" << false << "2005" << "2394" << "0" << "12"
                                             << "1";
    }

    void rowsOfTheStatement()
    {
        QFETCH(QString, acct);
        QFETCH(QString, obje);
        QFETCH(bool, holdingsOnly);
        QFETCH(QString, hold);
        const int acctId = m_book->AcctID(acct);
        const int objeId = obje.isEmpty() ? acctId : m_book->ObjeID(obje);
        const QVariantMap row = HoldingRow(*m_book->Global(), VtInveHoldingsSql(holdingsOnly), acctId, objeId);
        if (hold.isEmpty()) {
            QVERIFY(row.isEmpty());
            return;
        }
        QVERIFY(!row.isEmpty());
        const auto m = [](const QString &text) { return text.isEmpty() ? Money() : *Money::Parse(text); };
        QFETCH(QString, buy);
        QFETCH(QString, sell);
        QFETCH(QString, price);
        QFETCH(QString, currPrice);
        QCOMPARE(Field(row, "Buy"), m(buy));
        QCOMPARE(Field(row, "Sell"), m(sell));
        QCOMPARE(Field(row, "TotalHold"), m(hold));
        QCOMPARE(Field(row, "Price"), m(price));
        QCOMPARE(Field(row, "CurrPrice"), m(currPrice));
    }

    void thePolicyCountsOnceInTheBase()
    {
        TInveBookPage page;
        page.SetAllowSaveGridState(false);
        page.ActivatePage();
        const int policy = RowOfHolding(page, QStringLiteral("美元保单"));
        QVERIFY(policy > 0);
        QCOMPARE(Cell(page, "currentvalue", policy), QStringLiteral("1,000.00"));
        // Its group (insurance) holds it alone: USD 1000 at 7.
        QCOMPARE(CellMoney(page, "currentvalue", page.GridMaster->GroupRowOf(policy)), Money(7000));
        // The footer grew by the policy and 外汇2's USD 200, each once.
        QCOMPARE(page.TotalValue - m_valueBefore, Money(7000 + 1400));
    }

    void theStatementReadsTheLedgerThroughIndexes()
    {
        // The check sees a scan where there is one.
        QVERIFY(!VtLedgerScans(*m_book->Global(), QStringLiteral("SELECT SUM(Debit) FROM TranBill")).isEmpty());
        const QStringList scans = VtLedgerScans(*m_book->Global(), VtInveHoldingsSql(false));
        QVERIFY2(scans.isEmpty(), qPrintable(scans.join(QLatin1Char('\n'))));
        // Nor a search that every line of the book meets, such as the range
        // of every category: the investment accounts' own lines, and the
        // lines that carry an object, only.
        const QStringList plan = VtPlanLines(*m_book->Global(), VtInveHoldingsSql(false));
        QVERIFY2(VtLedgerWalks(plan).isEmpty(), qPrintable(plan.join(QLatin1Char('\n'))));
    }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<vttest::TFixtureBook> m_book;
    Money m_valueBefore;
};

class TestInveBook : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        RegisterAll();
        m_book = std::make_unique<TJournalFixture>();
        // The pension policy is an investment-type policy.
        m_book->Global().ExecSql(QStringLiteral(
            "UPDATE AcctInsure SET InsureClass='投资型保险' WHERE AcctID=(SELECT AcctID FROM AcctBasic WHERE "
            "AcctName='养老保险')"));
    }
    void cleanupTestCase() { m_book.reset(); }

    void holdingsAreGroupedByAccountType()
    {
        TInveBookPage page;
        page.SetAllowSaveGridState(false);
        page.ActivatePage();
        VtGrid *grid = page.GridMaster;
        QVERIFY(page.HoldingCount > 5);
        QCOMPARE(grid->GroupColumn(), int(TInveBookPage::colAcctType));
        QCOMPARE(grid->Cells(grid->ColumnByName(QStringLiteral("acctname")), 0), QStringLiteral("投资类型"));
        // The sold-out stock is gone; what is held is there.
        QVERIFY(RowOfHolding(page, QStringLiteral("华夏股份")) > 0);
        QCOMPARE(RowOfHolding(page, QStringLiteral("东方电子")), -1);
        QVERIFY(RowOfHolding(page, QStringLiteral("养老保险")) > 0);
        QCOMPARE(RowOfHolding(page, QStringLiteral("寿险保单")), -1);
        // One group per account type, each above its rows.
        for (const QString &type : {GetAcctTypeName(20), GetAcctTypeName(21), GetAcctTypeName(13)})
            QVERIFY2(GroupRow(page, type) > 0, qPrintable(type));
        const int stock = RowOfHolding(page, QStringLiteral("华夏股份"));
        QCOMPARE(grid->GroupRowOf(stock), GroupRow(page, GetAcctTypeName(20)));
        // The footer: last, with the base-currency totals.
        const int footer = grid->FooterRow();
        QCOMPARE(footer, grid->RowCount() - 1);
        QCOMPARE(Cell(page, "acctname", footer), QStringLiteral("总合计："));
        QCOMPARE(CellMoney(page, "holdcost", footer), page.TotalCost);
        QCOMPARE(CellMoney(page, "totalmargin", footer), page.TotalActual + page.TotalFloat);
        Money groups;
        for (int row = 1; row < footer; ++row)
            if (grid->IsGroupRow(row))
                groups += CellMoney(page, "holdcost", row);
        QCOMPARE(groups, page.TotalCost);
    }

    void groupSumsConvertByTheCurrencysRate()
    {
        TInveBookPage page;
        page.SetAllowSaveGridState(false);
        page.ActivatePage();
        // USD 500 of the dollar bank product at the current 7.0.
        const int product = RowOfHolding(page, QStringLiteral("稳健美元"));
        QVERIFY(product > 0);
        QCOMPARE(CellMoney(page, "holdcost", product), Money::FromDouble(500));
        QCOMPARE(CellMoney(page, "holdcost", page.GridMaster->GroupRowOf(product)), Money::FromDouble(3500));
        // The dollars of the foreign-exchange account: price 1 in the data,
        // no price or average shown.
        const int dollars = RowOfHolding(page, QStringLiteral("美元"));
        QVERIFY(dollars > 0);
        QCOMPARE(Cell(page, "totalhold", dollars), QStringLiteral("350.0000"));
        QCOMPARE(Cell(page, "price", dollars), QString());
        QCOMPARE(Cell(page, "holdprice", dollars), QString());
        QCOMPARE(Cell(page, "currentvalue", dollars), QStringLiteral("350.00"));
        const int policy = RowOfHolding(page, QStringLiteral("养老保险"));
        QCOMPARE(Cell(page, "price", policy), QString());
        QCOMPARE(Cell(page, "holdprice", policy), QString());
    }

    void buysShowAsInvestedWithTheirAveragePrice()
    {
        TInveBookPage page;
        page.SetAllowSaveGridState(false);
        page.ActivatePage();
        // 800 units of 000011 bought at 1.25 in the fund conversion.
        const int fund = RowOfHolding(page, QStringLiteral("成长优选"));
        QVERIFY(fund > 0);
        QCOMPARE(Cell(page, "buyquantity", fund), QStringLiteral("800.0000"));
        QCOMPARE(Cell(page, "buy", fund), QStringLiteral("1,000.00"));
        QCOMPARE(Cell(page, "buyprice", fund), QStringLiteral("1.2500"));
        // Nothing sold: no sold figures, no sell price.
        QCOMPARE(Cell(page, "sellquantity", fund), QString());
        QCOMPARE(Cell(page, "sell", fund), QString());
        QCOMPARE(Cell(page, "sellprice", fund), QString());
        QCOMPARE(Cell(page, "holdprice", fund), QStringLiteral("1.2500"));
        // The stock: 100 bought, 50 sold.
        const int stock = RowOfHolding(page, QStringLiteral("华夏股份"));
        QCOMPARE(Cell(page, "buyquantity", stock), QStringLiteral("100.0000"));
        QCOMPARE(Cell(page, "sellquantity", stock), QStringLiteral("50.0000"));
        QCOMPARE(Cell(page, "totalhold", stock), QStringLiteral("50.0000"));
        QVERIFY(CellMoney(page, "buy", stock) > CellMoney(page, "holdcost", stock));
        // Realised: the sale's 244.50 and the dividend of 25, which has no
        // line on the holding's account; the total adds the floating gain.
        QCOMPARE(Cell(page, "actualmargin", stock), QStringLiteral("269.50"));
        QCOMPARE(CellMoney(page, "totalmargin", stock), *Money::Parse(QStringLiteral("269.50")) + CellMoney(page, "floatmargin", stock));
    }

    void rowCommandsReadTheKeysFromTheRow()
    {
        TGlobalObject &g = m_book->Global();
        TVtPageDisplay host;
        VtFillPageTable(host.ALLFormList());
        QString detailSql;
        QVariantList detailParams;
        const TVtShowTranDetail previous = SetVtShowTranDetail([&](const QString &sql, const QVariantList &params) {
            detailSql = sql;
            detailParams = params;
            return false;
        });
        TInveBookPage page;
        page.SetAllowSaveGridState(false);
        page.SetPageAdmin(&host);
        page.ActivatePage();
        const int stock = RowOfHolding(page, QStringLiteral("华夏股份"));
        page.GridMaster->SelectRow(stock);
        page.SetSelectedRow(stock);
        const int acctId = m_book->Count(QStringLiteral("SELECT AcctID FROM AcctBasic WHERE AcctName='股票'"));
        const int objeId = m_book->Count(QStringLiteral("SELECT ObjeID FROM ObjeList WHERE StandardCode='600001'"));
        page.atopenacct->trigger();
        QCOMPARE(host.AddedPageTag(), int(GetAcctPageTag(acctId)));
        QCOMPARE(host.AddedBusinessTag(), acctId);
        page.atShowTrandetail->trigger();
        QVERIFY(detailSql.contains(QStringLiteral("A.AcctID=:AcctID AND A.ObjeID=:ObjeID")));
        QCOMPARE(detailParams, QVariantList({acctId, objeId}));
        // A group row has no keys: nothing opens.
        detailSql.clear();
        page.SetSelectedRow(page.GridMaster->GroupRowOf(stock));
        page.atShowTrandetail->trigger();
        QVERIFY(detailSql.isEmpty());
        SetVtShowTranDetail(previous);
        Q_UNUSED(g);
    }

    void pieByMeasureAndDimension()
    {
        TInveBookPage page;
        page.SetAllowSaveGridState(false);
        page.ActivatePage();
        QVERIFY(page.trbvalue->isChecked() && page.trbinvetype->isChecked());
        QVERIFY(Slices(page).contains(GetAcctTypeName(20)));
        page.trbproduct->click();
        QVERIFY(Slices(page).contains(QStringLiteral("华夏股份")));
        page.trbaccount->click();
        QVERIFY(Slices(page).contains(QStringLiteral("基金")));
        // Profit: the bond earned its interest, the fund at cost earned
        // nothing and the conversion's fund lost: only profits are slices.
        page.trbmargin->click();
        const QStringList profits = Slices(page);
        QVERIFY(!profits.isEmpty());
        for (QPieSlice *slice : page.PieSeries->slices())
            QVERIFY(slice->value() > 0);
        page.trbcost->click();
        QVERIFY(Slices(page).size() > profits.size());
    }

    // The pie's background covers its chart at every size, also where the
    // legend is placed beside the pie by hand (a plot area set by hand
    // left it a small white box at the chart's top left).
    void chartBackgroundCoversTheChart_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1366 x 768") << QSize(1366, 650);
        QTest::newRow("1024 x 581") << QSize(1024, 465);
        QTest::newRow("800 x 600") << QSize(800, 484);
    }
    void chartBackgroundCoversTheChart()
    {
        QFETCH(QSize, size);
        VtApplyTheme();
        TInveBookPage page;
        page.SetAllowSaveGridState(false);
        page.resize(size);
        page.ActivatePage();
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QCoreApplication::processEvents();
        QChart *chart = page.PieSeries->chart();
        // The legend beside the pie is placed by hand here.
        QVERIFY(!chart->legend()->isAttachedToChart());
        qreal left = 0, top = 0, right = 0, bottom = 0;
        chart->layout()->getContentsMargins(&left, &top, &right, &bottom);
        QList<QRectF> backgrounds;
        for (QGraphicsItem *item : chart->childItems())
            if (auto *rect = qgraphicsitem_cast<QGraphicsRectItem *>(item); rect && rect->zValue() < 0)
                backgrounds << rect->rect();
        QCOMPARE(backgrounds, QList<QRectF>{chart->rect().adjusted(left, top, -right, -bottom)});
    }

    void anEmptyBookShowsOnlyTheFooter()
    {
        EntryBook empty;
        TInveBookPage page;
        page.SetAllowSaveGridState(false);
        page.ActivatePage();
        QCOMPARE(page.HoldingCount, 0);
        QCOMPARE(page.GridMaster->RowCount(), 2);
        QCOMPARE(page.GridMaster->GroupColumn(), -1);
        QCOMPARE(page.GridMaster->FooterRow(), 1);
        QCOMPARE(Cell(page, "acctname", 1), QStringLiteral("总合计："));
        QCOMPARE(Cell(page, "holdcost", 1), QString());
        QCOMPARE(page.GridMaster->Cells(TInveBookPage::colAcctName, 0), QStringLiteral("账户名称"));
        QCOMPARE(page.PieSeries->count(), 0);
    }

private:
    std::unique_ptr<TJournalFixture> m_book;
};

VT_TEST_CLASS(TestInveBook)
VT_TEST_CLASS(TestInveHoldings)
#include "tst_invebook.moc"
