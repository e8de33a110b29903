// Investment accounts: the fee schedule of a securities account, its
// shareholder codes, break-even prices and the register of one object.
#include "VtCalc.h"
#include "VtTransactTestKit.h"
#include "VtTest.h"

using namespace trantest;

namespace {

// Object ids the tests insert themselves. In the fee tests kStock carries the code 600001; in the
// register test the two stand side by side, so that a mix-up of objects shows.
constexpr int kStock = 70000021;
constexpr int kOther = 70000022;

// FeeSchedule is given a code and no market, so this row is what ties the code to a market. A test
// that skips it gets an empty market back.
void AddSecurity(VtTestBook &book, int objeId, const char *code, const QString &market)
{
    book->ExecSql(QStringLiteral("INSERT INTO ObjeSecurity (ObjeID,SecuName,StandardCode,SecuType) VALUES (:id,:n,:c,:m)"),
                  QVariantList{objeId, QStringLiteral("股票") + QLatin1String(code), QLatin1String(code), market});
}

// The row belongs to one account through AcctFeeID and to one market through ItemName. Buy tax is
// fixed at 0 and buy commission at 0.25, so a test can tell these rates from the default ones.
void AddOwnRate(VtTestBook &book, int id, int acctId, const QString &market, const char *sellTax)
{
    book->ExecSql(QStringLiteral("INSERT INTO InfoSecurityFee (ID,AcctFeeID,ItemName,BuyTaxRate,SellTaxRate,BuyCommRate)"
                                 " VALUES (:id,:a,:m,0,:t,0.25)"),
                  QVariantList{id, acctId, market, Cur(Amount(sellTax))});
}

} // namespace

// Each test builds its own TranBook, changes it through the account classes or by SQL, and
// compares the returned value or the stored rows.
class TestInveAccount : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { VtRegisterLedger(); }

    // Market and rates are looked up separately: the security's row gives the market, and the
    // account's own rows decide which schedule applies to it.
    void feeSchedule_data()
    {
        QTest::addColumn<QString>("ownMarket"); // '' for none
        QTest::addColumn<QString>("stockMarket");
        QTest::addColumn<bool>("ownSchedule");
        QTest::addColumn<QString>("sellTaxAndComm");
        QTest::newRow("no own rows: the default schedule") << "" << "沪A股" << false << "0.05/0.3";
        // 0.1 is the sell tax passed to AddOwnRate and 0.25 the commission fixed there, against
        // 0.05 and 0.3 in the default schedule.
        QTest::newRow("own row for its market") << "沪A股" << "沪A股" << true << "0.1/0.25";
        // One own row, even for another market, switches the default schedule off. The rates are
        // then 0/0 and not 0.05/0.3, while ScheduleID still names the account.
        QTest::newRow("own rows elsewhere: nothing charged") << "深A股" << "沪A股" << true << "0/0";
        QTest::newRow("unknown security: no market") << "" << "" << false << "0/0";
    }

    void feeSchedule()
    {
        QFETCH(QString, ownMarket);
        QFETCH(QString, stockMarket);
        QFETCH(bool, ownSchedule);
        QFETCH(QString, sellTaxAndComm);
        TranBook b;
        // The cast is unchecked. It relies on account type 20 being created as a
        // TAcctSecurityItem, so the number and the class must change together.
        auto *secu = static_cast<TAcctSecurityItem *>(b.Account(20, QStringLiteral("证券账户")));
        if (!stockMarket.isEmpty())
            AddSecurity(b.book, kStock, "600001", stockMarket);
        if (!ownMarket.isEmpty())
            AddOwnRate(b.book, 901, secu->ID(), ownMarket, "0.1");
        const TSecuFeeSchedule s = TAcctSecurityItem::FeeSchedule(secu->ID(), QStringLiteral("600001"), b.G());
        QCOMPARE(s.Market, stockMarket);
        // ScheduleID is the AcctFeeID of the rows used, and 0 stands for the default schedule. The
        // unknown security gives 0 as well, so the market has to be checked with it.
        QCOMPARE(s.ScheduleID, ownSchedule ? secu->ID() : 0);
        QCOMPARE(s.Rates[1].ToString() + QLatin1Char('/') + s.Rates[2].ToString(), sellTaxAndComm);
    }

    // The account's fee and break-even price charge the schedule the account
    // really has: its own rates once it has any, else the default ones.
    void stockFeeAndBreakEven_data()
    {
        QTest::addColumn<QString>("ownMarket");
        QTest::addColumn<QString>("shares");
        QTest::newRow("default schedule") << "" << "1000";
        QTest::newRow("own schedule") << "沪A股" << "1000";
        QTest::newRow("own rows elsewhere") << "深A股" << "1000";
        QTest::newRow("no shares") << "" << "0";
    }
    // Works out the fee twice, once through the account and once by handing the schedule's rates
    // to the calculator, then derives the break-even price from the second result. A wrong
    // schedule or rate order inside the account's method makes the two differ.
    void stockFeeAndBreakEven()
    {
        QFETCH(QString, ownMarket);
        QFETCH(QString, shares);
        TranBook b;
        auto *secu = static_cast<TAcctSecurityItem *>(b.Account(20, QStringLiteral("证券账户")));
        AddSecurity(b.book, kStock, "600001", QStringLiteral("沪A股"));
        if (!ownMarket.isEmpty())
            AddOwnRate(b.book, 901, secu->ID(), ownMarket, "0.1");
        const Money price = Amount("10");
        const Money count = Amount(qPrintable(shares));
        TSecuFeeAmount viaAccount;
        TAcctSecurityItem::CalcStockFee(secu->ID(), QStringLiteral("600001"), price, count, viaAccount, b.G());
        // The same figures as the calculator with the schedule's rates.
        const TSecuFeeSchedule s = TAcctSecurityItem::FeeSchedule(secu->ID(), QStringLiteral("600001"), b.G());
        const auto &r = s.Rates;
        TSecuFeeAmount direct;
        // The twelve rates are passed by position, so the order of Rates must stay the order of
        // the fields in TSecuFeeRate.
        TCalcSecu::CalcStockFee(s.Market, count, price, price,
                                TSecuFeeRate{r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7], r[8], r[9], r[10], r[11]},
                                direct);
        QCOMPARE(viaAccount.SellFee, direct.SellFee);
        QCOMPARE(viaAccount.BuyFee, direct.BuyFee);
        const Money breakEven = TAcctSecurityItem::CalcBBPrice(secu->ID(), QStringLiteral("600001"), price, count, b.G());
        // With no shares the break-even price is defined as zero. The early return also keeps the
        // division by count below from being reached.
        if (count.IsZero()) {
            QCOMPARE(breakEven, Money());
            return;
        }
        // Only the selling fee is spread over the shares. With 1000 shares at 10 and a selling fee
        // of 20, the price would be (10000 + 20) / 1000 = 10.02.
        QCOMPARE(breakEven, (count * price + direct.SellFee) / count);
        // Any fee at all lifts the break-even price above the cost.
        QCOMPARE(breakEven > price, direct.SellFee > Money());
    }

    void deletingKeepsTheDefaultSchedule()
    {
        TranBook b;
        StandInLaterTables(b.book);
        auto *secu = static_cast<TAcctSecurityItem *>(b.Account(20, QStringLiteral("证券账户")));
        AddOwnRate(b.book, 901, secu->ID(), QStringLiteral("沪A股"), "0.1");
        const int defaults = Count(b.book, QStringLiteral("SELECT Count(*) FROM InfoSecurityFee WHERE AcctFeeID=0"));
        // Without default rows the last comparison would be 0 against 0 and prove nothing.
        QVERIFY(defaults > 0);
        secu->Delete();
        // Default rows share the table and differ only by AcctFeeID 0, so a delete without the
        // account filter would pass this check and fail the next one.
        QCOMPARE(Count(b.book, QStringLiteral("SELECT Count(*) FROM InfoSecurityFee WHERE AcctFeeID<>0")), 0);
        QCOMPARE(Count(b.book, QStringLiteral("SELECT Count(*) FROM InfoSecurityFee WHERE AcctFeeID=0")), defaults);
    }

    void holderCodes()
    {
        TranBook b;
        auto *secu = static_cast<TAcctSecurityItem *>(b.Account(20, QStringLiteral("证券账户")));
        // The clock is pinned after the account exists and before the codes are set, so the
        // 08:00:00 stamp checked below comes from the setters.
        TDateTime::PinNow(Day(2024, 4, 1, 8, 0));
        QVERIFY(secu->SetHolderCode1(QStringLiteral("A123456789")));
        QVERIFY(secu->SetHolderCode2(QStringLiteral("0123456789")));
        QCOMPARE(secu->HolderCode1(), QStringLiteral("A123456789"));
        // The codes are stored in AcctSecurity while the time of change is kept in AcctBasic, so a
        // setter has to write to both tables.
        QCOMPARE(Rows(b.book, QStringLiteral("SELECT HolderCode1,HolderCode2 FROM AcctSecurity WHERE AcctID=:A"),
                      QVariantList{secu->ID()}),
                 QStringList{QStringLiteral("A123456789|0123456789")});
        QCOMPARE(NullToStr(b.book->SqlOneValue(QStringLiteral("SELECT UpdateTime FROM AcctBasic WHERE AcctID=:A"),
                                               QVariantList{secu->ID()})),
                 QStringLiteral("2024-04-01 08:00:00"));
    }

    void breakEven_data()
    {
        QTest::addColumn<int>("acctType");
        QTest::addColumn<QString>("redeemRate"); // '' for no fund row
        QTest::addColumn<QString>("cost");
        QTest::addColumn<QString>("shares");
        QTest::addColumn<QString>("price");
        QTest::newRow("gold") << 26 << "" << "300" << "100" << "300";
        QTest::newRow("gold, no units") << 26 << "" << "300" << "0" << "0";
        QTest::newRow("other investment") << 23 << "" << "12.5" << "40" << "12.5";
        // A negative cost gives 0, not -3.
        QTest::newRow("other investment, negative cost") << 23 << "" << "-3" << "40" << "0";
        // The redemption rate is a percentage: 0.5 percent of 2 is 0.01, which makes 2.01.
        QTest::newRow("fund with a redemption fee") << 21 << "0.5" << "2" << "100" << "2.01";
        QTest::newRow("fund without rates") << 21 << "" << "2" << "100" << "2";
        QTest::newRow("fund, no units") << 21 << "0.5" << "2" << "0" << "0";
    }

    void breakEven()
    {
        QFETCH(int, acctType);
        QFETCH(QString, redeemRate);
        QFETCH(QString, cost);
        QFETCH(QString, shares);
        QFETCH(QString, price);
        TranBook b;
        // The subscription rate of 1.5 must not enter the result; on a cost of 2 it would add
        // 0.03. When redeemRate is empty the fund has no row at all, and the cost comes back
        // unchanged.
        if (!redeemRate.isEmpty())
            b.book->ExecSql(QStringLiteral("INSERT INTO ObjeOpenFund (ObjeID,SgRate,ShRate) VALUES (:id,1.5,:r)"),
                            QVariantList{kOther, Cur(Amount(qPrintable(redeemRate)))});
        const Money c = Amount(qPrintable(cost));
        const Money s = Amount(qPrintable(shares));
        Money result;
        // The account id is 0 in all three calls, so the result rests on the object, its unit cost
        // and the units.
        if (acctType == 21)
            result = TAcctOpenFundItem::CalcBBPrice(0, kOther, c, s, b.G());
        else if (acctType == 23)
            result = TAcctOtherInveItem::CalcBBPrice(0, kOther, c, s, b.G());
        else
            result = TAcctGoldItem::CalcBBPrice(0, kOther, c, s, b.G());
        QCOMPARE(result.ToString(), price);
    }

    // Four records are laid out so that two belong in the register and each of the others fails on
    // one condition alone.
    void registerOfOneObject()
    {
        TranBook b;
        StandInLaterTables(b.book);
        TAcctBasicItem *secu = b.Account(20, QStringLiteral("证券账户"));
        TAcctBasicItem *other = b.Account(20, QStringLiteral("另一证券"));
        AddObject(b.book, kStock, QStringLiteral("甲股"), "10");
        AddObject(b.book, kOther, QStringLiteral("乙股"), "5");
        // The account on side A with each object, on side B with the first
        // (whose side-A object is another), and a day outside the range.
        AddRecord(b.book, 1, Day(2024, 5, 1, 10, 30), int(ttSecuBuy), secu->ID(), b.cash->ID(), Amount("100"), Money());
        // Right account and right day, but its object becomes kOther below, so the object filter
        // has to drop it.
        AddRecord(b.book, 2, Day(2024, 5, 2), int(ttSecuBuy), secu->ID(), b.cash->ID(), Amount("50"), Money());
        AddRecord(b.book, 3, Day(2024, 5, 3), int(ttSecuBuy), other->ID(), secu->ID(), Amount("70"), Money());
        // Same account and object as record 1, but 9 May lies after the end of the range.
        AddRecord(b.book, 4, Day(2024, 5, 9), int(ttSecuBuy), secu->ID(), b.cash->ID(), Amount("20"), Money());
        b.book->ExecSql(QStringLiteral("UPDATE TranRecord SET ObjeIDA=:O WHERE TranID IN (1,4)"), QVariantList{kStock});
        b.book->ExecSql(QStringLiteral("UPDATE TranRecord SET ObjeIDA=:O WHERE TranID=2"), QVariantList{kOther});
        // The object must be matched on the side where the account stands: here the account and
        // kStock are both on side B, with kOther on side A.
        b.book->ExecSql(QStringLiteral("UPDATE TranRecord SET ObjeIDA=:A,ObjeIDB=:B WHERE TranID=3"),
                        QVariantList{kOther, kStock});
        auto *inve = static_cast<TAcctInveItem *>(secu);
        TVtQueryPtr q = inve->LoadFromDB(Day(2024, 5, 1), Day(2024, 5, 3), kStock);
        QStringList rows;
        for (q->First(); !q->Eof(); q->Next())
            rows << QStringList{NullToStr(q->Value(QStringLiteral("TranID"))), NullToStr(q->Value(QStringLiteral("Objename"))),
                                NullToCurr(q->Value(QStringLiteral("DebitA"))).ToString(),
                                NullToCurr(q->Value(QStringLiteral("CreditA"))).ToString(),
                                NullToStr(q->Value(QStringLiteral("AcctName")))}
                        .join(QLatin1Char('|'));
        b.book->CloseSql(q);
        // Record 3 is shown from the account's own side: the 70 debited to side A appears as a
        // credit, and the name is that of the opposite account. Record 1 at 10:30 is inside a
        // range that starts on its day.
        QCOMPARE(rows, QStringList({QStringLiteral("1|甲股|100|0|现金"), QStringLiteral("3|甲股|0|70|另一证券")}));
    }
};

// The Q_OBJECT class is defined in a .cpp file, so its moc output has to be included after it.
VT_TEST_CLASS(TestInveAccount)
#include "tst_inveaccount.moc"
