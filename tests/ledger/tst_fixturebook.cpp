// The fixture book: its figures at the year ends and today, the stored
// balances the postings kept, and two builds giving the same book.
#include "VtFixtureBook.h"
#include "VtFixtureFigure.h"

#include "VtAccount.h"
#include "VtLedger.h"
#include "VtTest.h"
#include "VtTestKit.h"
#include "VtTranObjectCurrency.h"
#include "VtTranObjectSecurity.h"

#include <QCryptographicHash>
#include <QFile>
#include <QHash>
#include <QMap>
#include <QTemporaryDir>

using namespace vttest;

namespace {

// Each result row becomes its fields joined by '|', in the order of the SELECT, so a test can
// compare a whole result with a literal list, such as "2013-01-01 00:00:00|6" for a date and a
// price. Without parameters an invalid QVariant is passed instead of an empty list. A query that
// finds nothing gives an empty list.
QStringList Rows(TGlobalObject &g, const QString &sql, const QVariantList &params = {})
{
    QStringList rows;
    auto q = g.OpenSql(sql, params.isEmpty() ? QVariant() : QVariant(params));
    for (q->First(); !q->Eof(); q->Next()) {
        QStringList fields;
        for (int i = 0; i < q->FieldCount(); ++i)
            fields << NullToStr(q->Fields(i).Value());
        rows << fields.join(QLatin1Char('|'));
    }
    g.CloseSql(q);
    return rows;
}

// One digest per table of every row, GUIDs left out (they are random by
// design), rows sorted so that only their content counts.
QMap<QString, QByteArray> Digest(TGlobalObject &g)
{
    QMap<QString, QByteArray> digests;
    // The table names come from the database itself, so a table added to the schema is compared
    // without a change here.
    const QStringList tables = Rows(g, QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' ORDER BY name"));
    for (const QString &table : tables) {
        QStringList rows;
        auto q = g.OpenSql(QStringLiteral("SELECT * FROM \"%1\"").arg(table)); // a name the book lists itself
        for (q->First(); !q->Eof(); q->Next()) {
            QStringList fields;
            for (int i = 0; i < q->FieldCount(); ++i) {
                // A column counts as a GUID when its name contains "guid" in upper or lower case.
                // Its value becomes "*" and is not dropped, so the other fields keep their places.
                // Ordinary ID columns stay in the digest, so two builds must also hand out the
                // same IDs.
                const bool guid = q->Fields(i).FieldName().contains(QLatin1String("guid"), Qt::CaseInsensitive);
                fields << (guid ? QStringLiteral("*") : NullToStr(q->Fields(i).Value()));
            }
            rows << fields.join(QLatin1Char('|'));
        }
        g.CloseSql(q);
        // A SELECT without ORDER BY promises no order, so the rows are sorted before hashing.
        // Duplicates stay in the list, and a row stored twice therefore gives another digest than
        // a row stored once.
        rows.sort();
        // A table without rows still gets an entry, the hash of an empty text, so an empty table
        // and an absent one can be told apart by the keys.
        digests.insert(table, QCryptographicHash::hash(rows.join(QLatin1Char('\n')).toUtf8(), QCryptographicHash::Sha256));
    }
    return digests;
}

} // namespace

// One book is built in initTestCase and shared by the slots, which Qt Test runs in the order they
// are declared. A slot that writes to the book, as storedBalances does through ReCalcBalance,
// changes what later slots see.
class TestFixtureBook : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        VtRegisterLedger();
        QVERIFY(m_dir.isValid());
        m_book = std::make_unique<TFixtureBook>(m_dir.filePath(QStringLiteral("fixture.vtb")));
        m_digest = Digest(*m_book->Global()); // before any test writes to it
    }
    // The book goes while the temporary directory holding its file still exists, since m_dir
    // removes that directory only when the test object is destroyed.
    void cleanupTestCase() { m_book.reset(); }

    // The "today" figures below are worked out at FixtureToday(), so they agree with code that
    // asks for the current date only while this holds.
    void todayIsPinned() { QCOMPARE(TDateTime::Today(), FixtureToday()); }

    // The open book's accounts by name, for code that holds no fixture object.
    void lookups()
    {
        QCOMPARE(FixtureAcctID(QStringLiteral("工资卡")), m_book->AcctID(QStringLiteral("工资卡")));
        // An unknown account name, and on the next line an unknown object code, must throw, so
        // that a misspelt name in a test stops it at once and does not pass on as an ID.
        QVERIFY_THROWS_EXCEPTION(EVtError, FixtureAcctID(QStringLiteral("没有的账户")));
        QVERIFY_THROWS_EXCEPTION(EVtError, m_book->ObjeID(QStringLiteral("999999")));
        QCOMPARE(m_book->AcctNames().size(), AcctList(*m_book->Global())->Count());
    }

    void figures_data()
    {
        // A data row carries only two numbers: the position in FixtureFigures() and the date. The
        // test looks the figure up again by that position, so the list must keep its order between
        // the two calls.
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("when"); // 0 end of 2013, 1 end of 2014, 2 today
        const QList<TFixtureFigure> &all = FixtureFigures();
        const char *whens[] = {"2013", "2014", "today"};
        for (int w = 0; w < 3; ++w)
            for (int i = 0; i < all.size(); ++i)
                QTest::addRow("%s %s %s%s", whens[w], all[i].Acct, all[i].Curr, all[i].Obje) << i << w;
    }
    void figures()
    {
        QFETCH(int, index);
        QFETCH(int, when);
        const TFixtureFigure &f = FixtureFigures()[index];
        // The two arrays run in parallel and are indexed by the same number: when = 1 takes
        // FixtureEnd2014() and the At2014 text. A date added to one needs its figure in the other
        // and a name in figures_data.
        const TDateTime dates[] = {FixtureEnd2013(), FixtureEnd2014(), FixtureToday()};
        const char *expected[] = {f.At2013, f.At2014, f.Today};
        // The expected text is parsed and printed again, so both sides have the form
        // Money::ToString gives and the spelling in the figure table does not matter.
        QCOMPARE(FixtureFigureIn(*m_book->Global(), f, dates[when]).ToString(), Money::Parse(QString::fromUtf8(expected[when]))->ToString());
    }

    // The year's reference data: rates, prices and the apportioned fee.
    void catalogues2013()
    {
        TGlobalObject &g = *m_book->Global();
        // No date limit here: the three rows must be the whole dollar history, so a price added
        // for a later year fails this check. The current price read from the currency list below,
        // 7, is that of the last row.
        QCOMPARE(Rows(g, QStringLiteral("SELECT PriceDate,Price FROM HistCurrPrice WHERE StandardCode=:C ORDER BY PriceDate"),
                      {QStringLiteral("USD")}),
                 (QStringList{"2013-01-01 00:00:00|6", "2013-07-01 00:00:00|6.5", "2013-12-31 00:00:00|7"}));
        QVERIFY(Rows(g, QStringLiteral("SELECT PriceDate,Price FROM HistCurrPrice WHERE StandardCode='CNY'"))
                    .contains(QStringLiteral("2013-01-01 00:00:00|1")));
        QCOMPARE(g.CurrencyList()->GetPriceByID(m_book->ObjeID(QStringLiteral("USD"))).ToString(), QStringLiteral("7"));
        // The dates are stored as text and compared as text. "2013-12-31 00:00:00" sorts before
        // "2014", while "2014-01-01 00:00:00" sorts after it because it is longer with the same
        // beginning.
        QCOMPARE(Rows(g, QStringLiteral("SELECT PriceDate,Price FROM HistSecuPrice WHERE StandardCode='600001'"
                                        " AND PriceDate<'2014' ORDER BY PriceDate")),
                 (QStringList{"2013-03-31 00:00:00|18", "2013-06-30 00:00:00|25", "2013-09-30 00:00:00|22",
                              "2013-12-31 00:00:00|24"}));
        QCOMPARE(Rows(g, QStringLiteral("SELECT ObjectClass,Price FROM ObjeOpenFund WHERE StandardCode='000009'")),
                 QStringList{QStringLiteral("货币型|1")});
        // The lines are chosen by the date of their bill, not by their own, so an apportioned line
        // dated past the year would still be counted. Twelve are expected, and the first and last
        // are compared in full.
        const QStringList spread = Rows(g, QStringLiteral("SELECT substr(C.TranDate,1,10),C.Debit,C.Credit FROM TranCost C,"
                                                          " TranBill B WHERE C.BillID=B.ID AND B.TranDate<'2014'"
                                                          " ORDER BY C.TranDate"));
        QCOMPARE(spread.size(), 12);
        QCOMPARE(spread.first(), QStringLiteral("2013-01-25|100|0"));
        QCOMPARE(spread.last(), QStringLiteral("2013-12-25|100|0"));
        QCOMPARE(Rows(g, QStringLiteral("SELECT D.Payee,D.TranTag FROM TranDetail D,TranRecord R WHERE D.TranID=R.TranID"
                                        " AND R.TranDate=:D"),
                      {ToVariant(TDateTime::Encode(2013, 1, 5))}),
                 QStringList{QStringLiteral("公司A|月薪")});
    }

    // The cases of 2014 that are more than a balance.
    void specialCases2014()
    {
        TGlobalObject &g = *m_book->Global();
        TAccount *list = AcctList(g);
        auto acct = [&](const char *name) { return list->FindItemID(m_book->AcctID(QString::fromUtf8(name))); };
        // Gives the distinct transaction types since 2014 of the records that have the account as
        // AcctIDA, ascending by number. An expected list of several types must therefore follow
        // the numeric order of the enum values.
        auto types = [&](const char *name) {
            return Rows(g, QStringLiteral("SELECT TranType FROM TranRecord WHERE AcctIDA=:A AND TranDate>='2014'"
                                          " GROUP BY TranType ORDER BY TranType"),
                        {acct(name)->ID()});
        };
        QVERIFY(acct("零钱罐")->Hide());
        QVERIFY(acct("定期存单3")->WriteOff());
        QVERIFY(!acct("定期存单1")->WriteOff());
        const int group = m_book->GroupID(QStringLiteral("家庭银行"));
        QCOMPARE(acct("工资卡")->GroupID(), group);
        QCOMPARE(acct("购物卡")->GroupID(), group);
        QCOMPARE(acct("现金")->GroupID(), 0);
        QCOMPARE(dynamic_cast<TAcctFixItem *>(acct("定期存单2"))->FixType(), 2); // 定活两便
        auto *loan = dynamic_cast<TAcctRightDebtItem *>(acct("房贷"));
        QCOMPARE(loan->LoanAnnualRate().ToString(), QStringLiteral("5.4"));
        QCOMPARE(loan->LoanAssetID(), m_book->AcctID(QStringLiteral("钢琴")));
        // One row holds both the count and the sum of Fee: twelve period payments whose fees come
        // to 930.75.
        QCOMPARE(Rows(g, QStringLiteral("SELECT Count(*),SUM(Fee) FROM TranRecord WHERE AcctIDA=:A AND TranType=:T"
                                        " AND TranDate>='2014'"),
                      {loan->ID(), int(ttPeriodPay)}),
                 QStringList{QStringLiteral("12|930.75")});
        QVERIFY(dynamic_cast<TAcctInsureItem *>(acct("寿险保单"))->CashValue());
        QCOMPARE(dynamic_cast<TAcctInsureItem *>(acct("养老保险"))->InsureClass(), QStringLiteral("社会保险"));
        // The card: instalments, a dollar purchase, a purchase on the bill day.
        QCOMPARE(Rows(g, QStringLiteral("SELECT TotalPeriods FROM TranCardPeriod")), QStringList{QStringLiteral("6")});
        QCOMPARE(Rows(g, QStringLiteral("SELECT Count(*) FROM TranRecord WHERE AcctIDA=:A AND CurrIDA=:C"),
                      {acct("信用卡")->ID(), m_book->ObjeID(QStringLiteral("USD"))}),
                 QStringList{QStringLiteral("2")});
        QCOMPARE(Rows(g, QStringLiteral("SELECT Count(*) FROM TranRecord WHERE AcctIDA=:A AND TranDate=:D"),
                      {acct("信用卡")->ID(), ToVariant(TDateTime::Encode(2014, 5, 5))}),
                 QStringList{QStringLiteral("1")});
        // Once-only types on their accounts.
        QVERIFY(types("现金").contains(QString::number(int(ttSplit))));
        QVERIFY(types("现金").contains(QString::number(int(ttBalance))));
        QCOMPARE(types("应收公司A"), (QStringList{QString::number(int(ttPayForRepaid)), QString::number(int(ttReimburse))}));
        // SQL gives 1 for a comparison that holds. The join has no account filter and yields a row
        // per pair, so a single "1" also proves that the book has exactly one record of each type.
        QCOMPARE(Rows(g, QStringLiteral("SELECT A.CParam=B.TranID FROM TranRecord A,TranRecord B"
                                        " WHERE A.TranType=:P AND B.TranType=:R"),
                      {int(ttPayForRepaid), int(ttReimburse)}),
                 QStringList{QStringLiteral("1")});
        QCOMPARE(Rows(g, QStringLiteral("SELECT Count(*) FROM TranRecord WHERE BillID=(SELECT BillID FROM TranRecord"
                                        " WHERE AcctIDA=:A)"),
                      {acct("钢琴")->ID()}),
                 QStringList{QStringLiteral("3")}); // the master and a row per money account
        QVERIFY(types("股票").contains(QString::number(int(ttSecuBonus))));
        QCOMPARE(types("基金"), (QStringList{QString::number(int(ttFundBuy)), QString::number(int(ttFundSell))}));
        QVERIFY(types("债券").contains(QString::number(int(ttBondBonus))));
        // No account or date narrows this query, so the book may hold one bond purchase only. The
        // stored text is compared as it stands, the trailing zero of 1.20 included.
        QCOMPARE(Rows(g, QStringLiteral("SELECT Price,WParam,Fee FROM TranRecord WHERE TranType=:T"), {int(ttBondBuy)}),
                 QStringList{QStringLiteral("100.7|1.20|5")}); // clean price plus accrued interest
        // After the year: one entry on 2015-01-01 and one ahead of today.
        QCOMPARE(Rows(g, QStringLiteral("SELECT substr(TranDate,1,10),TranType FROM TranRecord WHERE TranDate>='2015'"
                                        " ORDER BY TranDate")),
                 (QStringList{QStringLiteral("2015-01-01|%1").arg(int(ttTransfer)),
                              QStringLiteral("2015-02-01|%1").arg(int(ttExpense))}));
        QCOMPARE(acct("信用卡")->Balance().ToString(), QStringLiteral("-88"));
    }

    // Every account's register reads its records back through the model,
    // the entry after today included.
    void registersLoad()
    {
        TGlobalObject &g = *m_book->Global();
        TAccount *list = AcctList(g);
        // Only these four registers have their exact number of rows fixed; adding a posting to one
        // of them in the fixture means changing its number here. The other accounts need at least
        // one row.
        const QHash<QString, int> counted = {{QStringLiteral("现金"), 38}, {QStringLiteral("工资卡"), 84},
                                             {QStringLiteral("信用卡"), 30}, {QStringLiteral("房贷"), 14}};
        for (int i = 0; i < list->Count(); ++i) {
            TAcctBasicItem *a = list->Items(i);
            auto q = a->LoadFromDB(TDateTime::Encode(2013, 1, 1), TDateTime::Encode(2015, 12, 31));
            const int rows = q->RecordCount();
            // The query is closed before the checks, because a failed QVERIFY2 returns from the
            // function at once and would leave it open.
            g.CloseSql(q);
            QVERIFY2(rows > 0, qPrintable(a->Name()));
            if (counted.contains(a->Name()))
                QCOMPARE(rows, counted.value(a->Name()));
        }
    }

    // The balance rows the postings kept are those rebuilt from the lines,
    // and a plain account's Balance is its row.
    void storedBalances()
    {
        TGlobalObject &g = *m_book->Global();
        TAccount *list = AcctList(g);
        for (int i = 0; i < list->Count(); ++i) {
            TAcctBasicItem *a = list->Items(i);
            // Zero quantities are left out, so a position that came back to nothing compares equal
            // whether its row is kept at zero or is absent.
            const QString sql = QStringLiteral("SELECT CurrID,ObjeID,Quantity FROM AcctBalance WHERE AcctID=:A AND Quantity<>0"
                                               " ORDER BY CurrID,ObjeID");
            // The rows must be read before ReCalcBalance, or the rebuilt figures would be compared
            // with themselves.
            const QStringList kept = Rows(g, sql, {a->ID()});
            a->ReCalcBalance();
            QCOMPARE(Rows(g, sql, {a->ID()}), kept);
            if (TAcctBasicItem::IsPlainKind(a->AcctType()))
                QCOMPARE(a->Balance().ToString(),
                         NullToCurr(g.SqlOneValue(QStringLiteral("SELECT SUM(Quantity) FROM AcctBalance WHERE AcctID=:A"),
                                                  QVariantList{a->ID()}))
                             .ToString());
        }
    }

    // A file already at the path is left as it is, and the open book stays open.
    void existingFileIsRefused()
    {
        const QString path = m_dir.filePath(QStringLiteral("taken.vtb"));
        QFile taken(path);
        QVERIFY(taken.open(QIODevice::WriteOnly));
        taken.write("someone's book");
        // Closing writes the buffered text to disk, so the file has its content before the fixture
        // meets it.
        taken.close();
        // The braces matter: with parentheses the statement would declare a variable named path
        // and would not build a book from it.
        QVERIFY_THROWS_EXCEPTION(EVtError, TFixtureBook{path});
        QFile check(path);
        QVERIFY(check.open(QIODevice::ReadOnly));
        QCOMPARE(check.readAll(), QByteArray("someone's book"));
        // The refused construction must not have replaced the global object or released the pinned
        // date, both of which still belong to m_book.
        QCOMPARE(VtGlobalObject(), m_book->Global());
        QCOMPARE(TDateTime::Today(), FixtureToday());
    }

    void twoBuildsGiveTheSameBook()
    {
        // The digest taken at the start is used, because the shared book may have been written to
        // since.
        const QMap<QString, QByteArray> &first = m_digest;
        QMap<QString, QByteArray> second;
        {
            // The inner scope ends the second book before the checks below, which expect the first
            // one to be the global object again and the date still pinned.
            TFixtureBook again(m_dir.filePath(QStringLiteral("again.vtb")));
            second = Digest(*again.Global());
        }
        QCOMPARE(VtGlobalObject(), m_book->Global());
        QCOMPARE(TDateTime::Today(), FixtureToday());
        // The loop walks the tables of the first build only, so a table that exists just in the
        // second would go unnoticed without this comparison of names.
        QCOMPARE(second.keys(), first.keys());
        for (auto it = first.cbegin(); it != first.cend(); ++it)
            QVERIFY2(second.value(it.key()) == it.value(), qPrintable(it.key()));
    }

private:
    // Declared before m_book and so destroyed after it: the recorder is there for as long as the
    // book is.
    AlertRecorder m_alerts; // the book's alert requests go here, not to the debug log
    QTemporaryDir m_dir;
    std::unique_ptr<TFixtureBook> m_book;
    QMap<QString, QByteArray> m_digest;
};

VT_TEST_CLASS(TestFixtureBook)
#include "tst_fixturebook.moc"
