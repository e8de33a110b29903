// Figures at a date and in another base currency on the fixture book:
// balances of a past day at that day's rates and prices, the net-worth totals
// converted at the rate of the date, and a change of the base currency that
// keeps every converted figure.
#include "VtFixtureBook.h"

#include "VtAccount.h"
#include "VtLedger.h"
#include "VtLedgerTestKit.h"
#include "VtTest.h"
#include "VtTranObjectCurrency.h"

#include <QTemporaryDir>

using namespace vttest;

namespace {

TDateTime Day(int y, int m, int d)
{
    return TDateTime::Encode(y, m, d);
}

Money M(const char *text)
{
    return *Money::Parse(QString::fromLatin1(text));
}

using ledgertest::Rows;

// A REAL rate of the book as a money value.
QString Rate(const QVariant &value)
{
    return Money::FromDouble(value.toDouble()).ToString();
}

} // namespace

class TestDatedFigures : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { VtRegisterLedger(); }

    void init()
    {
        QVERIFY(m_dir.isValid());
        m_book = std::make_unique<TFixtureBook>(m_dir.filePath(QStringLiteral("dated%1.vtb").arg(++m_count)));
    }
    void cleanup() { m_book.reset(); }

    // The dollar is 6.0 from 2013-01-01, 6.5 from 07-01 and 7.0 from 12-31;
    // 600001 18 / 25 / 22 / 24 on the quarter ends of 2013 and 26 / 23 / 27
    // / 28 in 2014, 600002 10 on 2014-03-03 and 12 on 09-09. A day takes the
    // price in force: the latest history day on or before it, however near a
    // later one is; today the current figures.
    void balanceAtADate_data()
    {
        QTest::addColumn<QString>("acct");
        QTest::addColumn<TDateTime>("date");
        QTest::addColumn<QString>("balance");
        QTest::newRow("USD 950 at the 6.0 of 01-01") << "外汇" << Day(2013, 3, 31) << "5700";
        QTest::newRow("USD 950 before the nearer 6.5 of 07-01: 6.0") << "外汇" << Day(2013, 5, 20) << "5700";
        QTest::newRow("USD 950 on the day of 7.0") << "外汇" << Day(2013, 12, 31) << "6650";
        QTest::newRow("USD 350 today at the current 7.0") << "外汇" << FixtureToday() << "2450";
        QTest::newRow("100 x 600001 at the 18 of 03-31") << "股票" << Day(2013, 5, 15) << "1800";
        QTest::newRow("50 x 600001 at the 25 of 06-30") << "股票" << Day(2013, 8, 15) << "1250";
        QTest::newRow("50 x 600001, the nearer 22 of 09-30 not yet known") << "股票" << Day(2013, 9, 20) << "1250";
        QTest::newRow("50 x 26 and 200 x 600002 at 10") << "股票" << Day(2014, 5, 1) << "3300";
        QTest::newRow("50 x 600001 today at 28") << "股票" << FixtureToday() << "1400";
        QTest::newRow("a plain account is not valued") << "现金" << Day(2013, 12, 31) << "550";
    }
    void balanceAtADate()
    {
        QFETCH(QString, acct);
        QFETCH(TDateTime, date);
        TAcctBasicItem *item = AcctList(*m_book->Global())->FindItemID(m_book->AcctID(acct));
        QTEST(item->CalcBalance(date).ToString(), "balance");
    }

    // The totals at a date are in the base currency: an account kept in
    // dollars counts at the dollar's rate of that date.
    void netWorthAtADate()
    {
        TGlobalObject &g = *m_book->Global();
        TAccount *accounts = AcctList(g);
        TAcctBasicItem *foreign = accounts->FindItemID(m_book->AcctID(QStringLiteral("外汇")));
        TAcctBalanceType totals;
        accounts->CalcBalance(Day(2013, 5, 20), totals);
        QCOMPARE(totals.Foreign.ToString(), QStringLiteral("5700"));

        // The same account kept in dollars: 950 of its own currency, 5700 in
        // the totals.
        foreign->SetCurrID(m_book->ObjeID(QStringLiteral("USD")));
        QCOMPARE(foreign->CalcBalance(Day(2013, 5, 20)).ToString(), QStringLiteral("950"));
        accounts->CalcBalance(Day(2013, 5, 20), totals);
        QCOMPARE(totals.Foreign.ToString(), QStringLiteral("5700"));
        TAcctBalanceType now;
        accounts->CalcBalance(FixtureToday(), now);
        QCOMPARE(now.Foreign.ToString(), QStringLiteral("2450"));
    }

    // The dollar at 7.2 becomes the base: every rate and every day of the
    // history is divided by the dollar's rate of that day, so 720 yuan are
    // 100 dollars, and a change back gives the old rates on every day.
    void baseCurrencyChange()
    {
        TGlobalObject &g = *m_book->Global();
        TCurrency *currencies = g.CurrencyList();
        const int usd = m_book->ObjeID(QStringLiteral("USD"));
        const int cny = m_book->ObjeID(QStringLiteral("CNY"));
        VtInTrans(g, QString(), QString(), [&] { currencies->UpdatePrice(usd, M("7.2"), Day(2015, 1, 10)); });
        const QList<TDateTime> days{Day(2000, 1, 1),  Day(2013, 3, 31), Day(2013, 5, 20), Day(2013, 12, 30),
                                    Day(2014, 6, 30), Day(2015, 1, 10), Day(2015, 1, 14)};
        auto ratesOn = [&] {
            QStringList rates;
            for (const TDateTime &day : days)
                for (const QString code : {QStringLiteral("USD"), QStringLiteral("CNY")})
                    rates << TPriceHistory::PriceOn(&g, TPriceHistoryKey{otCurrency, code}, day, Money(-1)).ToString();
            return rates;
        };
        const QStringList before = ratesOn();
        TAccount *accounts = AcctList(g);
        TAcctBasicItem *foreign = accounts->FindItemID(m_book->AcctID(QStringLiteral("外汇")));
        foreign->SetCurrID(usd);
        const Money dollars = foreign->CalcBalance(Day(2013, 5, 20));

        VtInTrans(g, QString(), QString(), [&] { g.Code().ChangeBaseCurr(usd); });
        QCOMPARE(g.Code().SC_BASECURR(), usd);
        // 720 yuan in dollars, as the statements convert (REAL rates).
        QCOMPARE(Rate(g.SqlOneValue(QStringLiteral("SELECT 720*Price FROM ObjeCurrency WHERE ObjeID=:I"),
                                    QVariantList{cny})),
                 QStringLiteral("100"));
        QCOMPARE(Rate(g.SqlOneValue(QStringLiteral("SELECT Price FROM ObjeList WHERE ObjeID=:I AND ObjeType=0"),
                                    QVariantList{cny})),
                 QStringLiteral("0.1389"));
        QCOMPARE(currencies->GetPriceByID(usd), Money(1));
        QCOMPARE(currencies->GetPriceByID(cny).ToString(), QStringLiteral("0.1389"));
        // The dollar's history is all 1; the yuan's is 1 / the dollar's rate
        // on each day the dollar's rate changed.
        QCOMPARE(Rows(g, QStringLiteral("SELECT DISTINCT Price FROM HistCurrPrice WHERE StandardCode='USD'")),
                 QStringList{QStringLiteral("1")});
        QStringList yuan;
        for (const QString &row :
             Rows(g, QStringLiteral("SELECT substr(PriceDate,1,10),6.0*7.2*6.5*Price FROM HistCurrPrice"
                                    " WHERE StandardCode='CNY' AND PriceDate>='2013' ORDER BY PriceDate")))
            yuan << row.section(QLatin1Char('|'), 0, 0) + QLatin1Char('|') + Rate(row.section(QLatin1Char('|'), 1));
        QCOMPARE(yuan, (QStringList{"2013-01-01|46.8", "2013-07-01|43.2", "2013-12-31|40.1143", "2015-01-10|39"}));
        // The dollar account: its dollars at a past date are the same dollars.
        QCOMPARE(foreign->CalcBalance(Day(2013, 5, 20)), dollars);

        VtInTrans(g, QString(), QString(), [&] { g.Code().ChangeBaseCurr(cny); });
        QCOMPARE(g.Code().SC_BASECURR(), cny);
        QCOMPARE(currencies->GetPriceByID(usd).ToString(), QStringLiteral("7.2"));
        QCOMPARE(currencies->GetPriceByID(cny), Money(1));
        QCOMPARE(Rate(g.SqlOneValue(QStringLiteral("SELECT Price FROM ObjeCurrency WHERE ObjeID=:I"), QVariantList{usd})),
                 QStringLiteral("7.2"));
        QCOMPARE(ratesOn(), before);
        QCOMPARE(foreign->CalcBalance(Day(2013, 5, 20)), dollars);
    }

    // A change that the caller's transaction rolls back leaves the rates.
    void baseCurrencyChangeRolledBack()
    {
        TGlobalObject &g = *m_book->Global();
        const int usd = m_book->ObjeID(QStringLiteral("USD"));
        const QStringList history = Rows(g, QStringLiteral("SELECT StandardCode,PriceDate,Price FROM HistCurrPrice ORDER BY ID"));
        int ticket = 0;
        g.BeginTrans(ticket);
        g.Code().ChangeBaseCurr(usd);
        g.RollBackTrans(ticket);
        QCOMPARE(g.Code().SC_BASECURR(), m_book->ObjeID(QStringLiteral("CNY")));
        QCOMPARE(g.CurrencyList()->GetPriceByID(usd).ToString(), QStringLiteral("7"));
        QCOMPARE(Rows(g, QStringLiteral("SELECT StandardCode,PriceDate,Price FROM HistCurrPrice ORDER BY ID")), history);
    }

private:
    QTemporaryDir m_dir;
    int m_count = 0;
    std::unique_ptr<TFixtureBook> m_book;
};

VT_TEST_CLASS(TestDatedFigures)
#include "tst_datedfigures.moc"
