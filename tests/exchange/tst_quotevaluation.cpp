// Prices and rates brought in from outside, read back on every figure that
// values a holding: the balance sheet of a date, an account's value at a
// date, the holdings now and the home page's net worth.
#include "VtExchangeTestKit.h"
#include "VtFixtureBook.h"
#include "VtNetUpdateReader.h"
#include "VtReport.h"
#include "VtTest.h"
#include "VtTranObjectCurrency.h"
#include "VtTranObjectSecurity.h"

#include <QtTest>

using namespace exchangetest;

namespace {

Money Amount(const char *text)
{
    return *Money::Parse(QString::fromLatin1(text));
}

TDateTime D(int y, int m, int d)
{
    return TDateTime::Encode(y, m, d);
}

// What the screens read at a date, one "label=value" line each: the
// balance sheet's net worth and each account's line on it, the holding
// accounts' values of that day (the register's trend); for today also the
// holdings now and the home page's net worth.
QStringList Figures(TGlobalObject &g, const TDateTime &date)
{
    QStringList lines;
    const TReportSql totals = TVtReport::SqlAssetDebtNetWorthBalance(date, TReportSql());
    auto q = g.OpenSql(totals.Text, totals.Values);
    lines << QStringLiteral("资产负债表净资产=") + NullToCurr(q->Fields(2).Value()).ToString();
    g.CloseSql(q);
    const TReportSql sheet = TVtReport::SqlBalanceSheet(date, TReportSql());
    QMap<QString, Money> byAccount;
    q = g.OpenSql(sheet.Text, sheet.Values);
    for (q->First(); !q->Eof(); q->Next())
        byAccount[q->FieldByName(QStringLiteral("AcctName")).AsString()] +=
            NullToCurr(q->FieldByName(QStringLiteral("RMBValue")).Value());
    g.CloseSql(q);
    for (auto it = byAccount.cbegin(); it != byAccount.cend(); ++it)
        lines << QStringLiteral("表:") + it.key() + QLatin1Char('=') + it.value().ToString();
    TAccount *accounts = AcctList(g);
    for (const QString &name : {QStringLiteral("股票"), QStringLiteral("基金")}) {
        TAcctBasicItem *acct = accounts->FindItemID(accounts->GetIDByName(name));
        lines << QStringLiteral("账户:") + name + QLatin1Char('=') + acct->CalcBalance(date).ToString();
        if (date == TDateTime::Today())
            lines << QStringLiteral("持仓:") + name + QLatin1Char('=') + acct->BaseBalance().ToString();
    }
    if (date == TDateTime::Today()) {
        TAcctBalanceType home;
        accounts->CalcBalance(home);
        lines << QStringLiteral("首页净资产=") + home.TotalBalalance.ToString();
    }
    return lines;
}

// One line of the balance sheet of a date.
QString SheetLine(TGlobalObject &g, const TDateTime &date, const QString &name)
{
    for (const QString &line : Figures(g, date))
        if (line.startsWith(QStringLiteral("表:") + name + QLatin1Char('=')))
            return line;
    return QString();
}

// The reference-data update's reader on one document, its notes collected.
QStringList ReadReference(const QString &readerClass, const QByteArray &lists, bool onlyHoldSecu = false)
{
    std::unique_ptr<TVtNetUpdateReader> reader = VtCreateNetUpdateReader();
    QStringList notes;
    reader->OnNetUpdateNote = [&](const QString &type, const QString &note) { notes << type + QLatin1Char('|') + note; };
    reader->SetNeedFromXML(readerClass, true);
    reader->NetUpdateFromStream(XmlDoc(lists), onlyHoldSecu, false, QStringLiteral("test"));
    return notes;
}

QString One(TGlobalObject &g, const QString &sql)
{
    return NullToStr(g.SqlOneValue(sql));
}

} // namespace

class TestQuoteValuation : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { StartKindTests(); }

    // A share stored under the code of the fund the book holds (000011
    // 成长优选, 800 units worth 1000) is a price of another object: the
    // fund's value stays on every figure, today and on past dates, and the
    // share is in the catalogue with its own price.
    void shareSharingAFundsCode_data()
    {
        QTest::addColumn<TDateTime>("date");
        QTest::newRow("today") << D(2015, 1, 15);
        QTest::newRow("year end") << D(2014, 12, 31);
        QTest::newRow("month end after the purchase") << D(2014, 10, 31);
    }
    void shareSharingAFundsCode()
    {
        QFETCH(TDateTime, date);
        vttest::TFixtureBook fixture(NewFile());
        TGlobalObject &g = *fixture.Global();
        const QStringList before = Figures(g, date);
        QCOMPARE(SheetLine(g, date, QStringLiteral("基金")), QStringLiteral("表:基金=3000"));
        QVERIFY(ReadReference(QStringLiteral("TSecurityXML"),
                              "<SecurityList><Security StandardCode=\"000011\" Name=\"深物业A\" SecuType=\"深A股\""
                              " CurrName=\"人民币\" Price=\"9.5\" PriceDate=\"2015-01-14\"/></SecurityList>")
                    .isEmpty());
        QCOMPARE(One(g, QStringLiteral("SELECT printf('%g',Price) FROM ObjeList WHERE ObjeType=1 AND StandardCode='000011'")),
                 QStringLiteral("9.5"));
        QCOMPARE(Figures(g, date), before);
    }

    // A rate older than the newest one, by any path, goes into the history
    // only: the current rate stays 7 and today's figures with it; the
    // balance sheet of the rate's own day reads it (950 dollars at 5.5).
    void olderRateIsHistory_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("reference rates") << "reference";
        QTest::newRow("online quote") << "online";
        QTest::newRow("typed") << "typed";
    }
    void olderRateIsHistory()
    {
        QFETCH(QString, path);
        vttest::TFixtureBook fixture(NewFile());
        TGlobalObject &g = *fixture.Global();
        const QStringList today = Figures(g, TDateTime::Today());
        const QStringList yearEnd = Figures(g, D(2014, 12, 31));
        // before: 950 dollars at the 6.0 in force (the 6.5 of 07-01 not yet known)
        QCOMPARE(SheetLine(g, D(2013, 6, 1), QStringLiteral("外汇")), QStringLiteral("表:外汇=5700"));
        const int usd = fixture.ObjeID(QStringLiteral("USD"));
        if (path == u"reference") {
            QVERIFY(ReadReference(QStringLiteral("TCurrencyXML"), "<CurrencyList><Currency StandardCode=\"USD\""
                                                                  " Price=\"5.5\" PriceDate=\"2013-06-01\"/></CurrencyList>")
                        .isEmpty());
        } else if (path == u"online") {
            QList<THolder> holders{THolder{usd, int(otCurrency), QStringLiteral("美元"), QStringLiteral("USD"),
                                           D(2013, 6, 1), Amount("5.5"), QString(), true, false}};
            g.UpdateHolderPrice(holders);
            QVERIFY(holders.first().IsUpdated); // the history row was written
        } else {
            g.CurrencyList()->UpdatePrice(usd, Amount("5.5"), D(2013, 6, 1));
        }
        QCOMPARE(One(g, QStringLiteral("SELECT printf('%g',Price)||' '||substr(PriceDate,1,10) FROM ObjeCurrency"
                                       " WHERE StandardCode='USD'")),
                 QStringLiteral("7 2013-12-31"));
        QCOMPARE(g.CurrencyList()->GetPriceByID(usd), Money(7));
        QCOMPARE(One(g, QStringLiteral("SELECT printf('%g',Price) FROM HistCurrPrice WHERE StandardCode='USD'"
                                       " AND PriceDate LIKE '2013-06-01%'")),
                 QStringLiteral("5.5"));
        QCOMPARE(Figures(g, TDateTime::Today()), today);
        QCOMPARE(Figures(g, D(2014, 12, 31)), yearEnd);
        QCOMPARE(SheetLine(g, D(2013, 6, 1), QStringLiteral("外汇")), QStringLiteral("表:外汇=5225"));
    }

    // A quote or rate dated after today is not taken, by either update
    // path, and the update says so; today keeps one value: the holdings now
    // and today's balance sheet agree (50 shares at 28).
    void quoteAfterTodayIsRefused_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("note"); // what the update's log says; empty: the online page's own
        QTest::newRow("online share quote") << "online" << "";
        QTest::newRow("reference share quote")
            << "share" << "股票收盘价|华夏股份600001收盘价30：日期2015-02-20晚于今天，未采用";
        QTest::newRow("reference rate") << "rate" << "汇率牌价|USD汇率8：日期2015-02-20晚于今天，未采用";
        QTest::newRow("reference new share")
            << "newshare" << "股票收盘价|新股600777收盘价30：日期2015-02-20晚于今天，未采用";
    }
    void quoteAfterTodayIsRefused()
    {
        QFETCH(QString, path);
        QFETCH(QString, note);
        vttest::TFixtureBook fixture(NewFile());
        TGlobalObject &g = *fixture.Global();
        const QStringList today = Figures(g, TDateTime::Today());
        const QByteArray digest = BookDigest(g);
        QStringList notes;
        if (path == u"online") {
            QList<THolder> holders{THolder{fixture.ObjeID(QStringLiteral("600001")), int(otSecurity),
                                           QStringLiteral("华夏股份"), QStringLiteral("600001"), D(2015, 2, 20),
                                           Money(30), QStringLiteral("sh"), true, false}};
            QCOMPARE(g.UpdateHolderPrice(holders), 0);
            QVERIFY(!holders.first().IsUpdated);
        } else if (path == u"share") {
            notes = ReadReference(QStringLiteral("TSecurityXML"),
                                  "<SecurityList><Security StandardCode=\"600001\" Name=\"华夏股份\" SecuType=\"沪A股\""
                                  " CurrName=\"人民币\" Price=\"30\" PriceDate=\"2015-02-20\"/></SecurityList>");
        } else if (path == u"rate") {
            notes = ReadReference(QStringLiteral("TCurrencyXML"), "<CurrencyList><Currency StandardCode=\"USD\""
                                                                  " Price=\"8\" PriceDate=\"2015-02-20\"/></CurrencyList>");
        } else {
            notes = ReadReference(QStringLiteral("TSecurityXML"),
                                  "<SecurityList><Security StandardCode=\"600777\" Name=\"新股\" SecuType=\"沪A股\""
                                  " CurrName=\"人民币\" Price=\"30\" PriceDate=\"2015-02-20\"/></SecurityList>");
        }
        QCOMPARE(notes, note.isEmpty() ? QStringList() : QStringList{note});
        QCOMPARE(BookDigest(g), digest);
        const QStringList after = Figures(g, TDateTime::Today());
        QCOMPARE(after, today);
        QVERIFY(after.contains(QStringLiteral("持仓:股票=1400")));
        QVERIFY(after.contains(QStringLiteral("表:股票=1400")));
    }

    // The same quote dated today is taken: the refusal is of later days only.
    void quoteOfTodayIsTaken()
    {
        vttest::TFixtureBook fixture(NewFile());
        TGlobalObject &g = *fixture.Global();
        const QStringList notes = ReadReference(QStringLiteral("TSecurityXML"),
                                                "<SecurityList><Security StandardCode=\"600001\" Name=\"华夏股份\""
                                                " SecuType=\"沪A股\" CurrName=\"人民币\" Price=\"30\""
                                                " PriceDate=\"2015-01-15\"/></SecurityList>");
        QVERIFY(notes.isEmpty());
        const QStringList after = Figures(g, TDateTime::Today());
        QVERIFY(after.contains(QStringLiteral("持仓:股票=1500")));
        QVERIFY(after.contains(QStringLiteral("表:股票=1500")));
    }

    // Thinning both price histories of a book with dense prices (a rate
    // every few days of 2014's spring, a share price every day of November)
    // leaves every month-end balance sheet and today's figures as they were,
    // while the rows in between go.
    void thinningKeepsMonthEnds()
    {
        vttest::TFixtureBook fixture(NewFile());
        TGlobalObject &g = *fixture.Global();
        VtInTrans(g, QStringLiteral("test"), QStringLiteral("prices"), [&] {
            const int usd = fixture.ObjeID(QStringLiteral("USD"));
            for (QDate d(2014, 2, 3); d <= QDate(2014, 4, 27); d = d.addDays(3))
                g.CurrencyList()->UpdatePrice(usd, Amount("6.1") + Money::FromRaw(d.dayOfYear() * 10),
                                              TDateTime::FromQDate(d));
            g.CurrencyList()->UpdatePrice(usd, Money(7), D(2014, 4, 30));
            const int share = fixture.ObjeID(QStringLiteral("600001"));
            for (QDate d(2014, 11, 1); d <= QDate(2014, 11, 29); d = d.addDays(1))
                g.SecurityList()->UpdatePrice(share, Money(20) + Money(d.day()), TDateTime::FromQDate(d));
        });
        QList<TDateTime> ends;
        for (QDate month(2012, 12, 1); month <= QDate(2015, 1, 1); month = month.addMonths(1))
            ends << TDateTime::FromQDate(month.addDays(month.daysInMonth() - 1));
        QMap<QString, QStringList> before;
        for (const TDateTime &end : ends)
            before[end.ToSqlText()] = Figures(g, end);
        const QStringList today = Figures(g, TDateTime::Today());
        const int rows = One(g, QStringLiteral("SELECT (SELECT Count(*) FROM HistCurrPrice)+(SELECT Count(*) FROM HistSecuPrice)")).toInt();

        VtInTrans(g, QStringLiteral("test"), QStringLiteral("thin"), [&] {
            TPriceHistory::Thin(&g, true);
            TPriceHistory::Thin(&g, false);
        });

        QVERIFY(One(g, QStringLiteral("SELECT (SELECT Count(*) FROM HistCurrPrice)+(SELECT Count(*) FROM HistSecuPrice)")).toInt()
                < rows - 30);
        for (const TDateTime &end : ends)
            QCOMPARE(Figures(g, end), before.value(end.ToSqlText()));
        QCOMPARE(Figures(g, TDateTime::Today()), today);
        // The share's November: its last day only; the end of October is
        // priced at September's end, the price in force then (the nearer
        // 11-01 came a day later).
        QCOMPARE(One(g, QStringLiteral("SELECT group_concat(substr(PriceDate,1,10)) FROM HistSecuPrice WHERE StandardCode='600001'"
                                       " AND ObjeType=1 AND PriceDate LIKE '2014-11%'")),
                 QStringLiteral("2014-11-29"));
    }

private:
    // Each fixture book in a file of its own.
    QString NewFile() { return m_dir.filePath(QStringLiteral("book%1.vtb").arg(++m_books)); }

    QTemporaryDir m_dir;
    int m_books = 0;
};

VT_TEST_CLASS(TestQuoteValuation)

#include "tst_quotevaluation.moc"
