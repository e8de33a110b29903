/*
 * Checks the reference-data records, such as companies, cards, taxes, fees and rates, against a
 * test database. MakeInfo() and AllKinds() let the same test run over all eight kinds, while other
 * tests cover the rules of a single kind. The records are not handed the database, so each test
 * that needs one creates its VtTestBook before calling them. IDs carry meaning throughout: user
 * rows are numbered from 1000000000, and the template's own rows lie below that. The clock is
 * pinned before each row so that stored update times can be compared exactly.
 */
#include "VtFinanceInfo.h"
#include "VtTest.h"
#include "VtTestBook.h"

namespace {

// Creates a record by its class name. An unknown name gives null and the callers use the result
// unchecked, so the names in the data tables have to match these exactly. A new kind needs a
// branch here as well as an entry in AllKinds().
std::unique_ptr<TFinanceInfoBase> MakeInfo(const QString &kind)
{
    if (kind == QLatin1String("TFICompany"))
        return std::make_unique<TFICompany>();
    if (kind == QLatin1String("TFIBankCard"))
        return std::make_unique<TFIBankCard>();
    if (kind == QLatin1String("TFITax"))
        return std::make_unique<TFITax>();
    if (kind == QLatin1String("TFISecurityFee"))
        return std::make_unique<TFISecurityFee>();
    if (kind == QLatin1String("TFISecuRight"))
        return std::make_unique<TFISecuRight>();
    if (kind == QLatin1String("TFIBankRate"))
        return std::make_unique<TFIBankRate>();
    if (kind == QLatin1String("TFIInsure"))
        return std::make_unique<TFIInsure>();
    if (kind == QLatin1String("TFIIntrust"))
        return std::make_unique<TFIIntrust>();
    return nullptr;
}

// Drives importSystemAndUserRows(); a kind not listed here is not covered by that test. The list
// is built once and shared by reference.
const QStringList &AllKinds()
{
    static const QStringList kinds{QStringLiteral("TFICompany"),  QStringLiteral("TFIBankCard"),
                                   QStringLiteral("TFITax"),      QStringLiteral("TFISecurityFee"),
                                   QStringLiteral("TFISecuRight"), QStringLiteral("TFIBankRate"),
                                   QStringLiteral("TFIInsure"),   QStringLiteral("TFIIntrust")};
    return kinds;
}

// The table name is joined into the statement because SQL cannot bind a name as a parameter. The
// ascending order lets the tests compare the result with a plain list.
QList<int> Ids(VtTestBook &book, const QString &table)
{
    QList<int> ids;
    auto q = book->OpenSql(QStringLiteral("SELECT ID FROM ") + table + QStringLiteral(" ORDER BY ID"));
    for (q->First(); !q->Eof(); q->Next())
        ids << NullToInt(q->Fields(0).Value());
    return ids;
}

QString NameOf(VtTestBook &book, const QString &table, int id)
{
    return NullToStr(book->SqlOneValue(QStringLiteral("SELECT ItemName FROM ") + table + QStringLiteral(" WHERE ID=:ID"),
                                       QVariantList{id}));
}

} // namespace

class TestFinanceInfo : public QObject
{
    Q_OBJECT
private slots:
    // With the time standing still, an update time taken when a record is made equals Now()
    // whenever it is checked, and Today() is 2024-03-15.
    void init() { TDateTime::PinNow(TDateTime::Encode(2024, 3, 15, 9, 30)); }
    void cleanup() { TDateTime::PinNow(std::nullopt); }

    void classSettings_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("chinese");
        QTest::addColumn<int>("financeType");
        QTest::addColumn<int>("inputWay");
        QTest::addColumn<QString>("allow"); // add, update, delete as 1/0

        QTest::newRow("company") << "TFICompany" << "InfoCompany" << "机构类" << int(ftInfo) << int(imUser) << "111";
        QTest::newRow("card") << "TFIBankCard" << "InfoBankCard" << "银行卡" << int(ftInfo) << int(imUser) << "111";
        QTest::newRow("tax") << "TFITax" << "InfoTax" << "税种及税率" << int(ftCalc) << int(imNet) << "010";
        QTest::newRow("fee") << "TFISecurityFee" << "InfoSecurityFee" << "证券交易费率" << int(ftInfo) << int(imUser) << "010";
        QTest::newRow("warrant") << "TFISecuRight" << "InfoSecuRight" << "权证资料" << int(ftInfo) << int(imUser) << "111";
        QTest::newRow("rate") << "TFIBankRate" << "InfoBankRate" << "存贷款利率" << int(ftCalc) << int(imNet) << "010";
        QTest::newRow("insure") << "TFIInsure" << "InfoInsure" << "保险产品" << int(ftInfo) << int(imUser) << "111";
        QTest::newRow("trust") << "TFIIntrust" << "InfoIntrust" << "信托产品" << int(ftInfo) << int(imUser) << "111";
    }
    // Needs no database: all these values are there as soon as the record is constructed.
    void classSettings()
    {
        QFETCH(QString, kind);
        QFETCH(QString, table);
        QFETCH(QString, chinese);
        QFETCH(int, financeType);
        QFETCH(int, inputWay);
        QFETCH(QString, allow);
        auto info = MakeInfo(kind);
        QCOMPARE(info->TableName(), table);
        QCOMPARE(info->ChineseName(), chinese);
        QCOMPARE(info->ClassName(), kind);
        QCOMPARE(int(info->FinanceType), financeType);
        QCOMPARE(int(info->InputWay), inputWay);
        // A bool prints as 1 or 0, so a record that may only be updated gives "010".
        QCOMPARE(QString::number(info->AllowAdd()) + QString::number(info->AllowUpdate()) + QString::number(info->AllowDelete()),
                 allow);
        QVERIFY(!info->OnlineMode());
        QCOMPARE(info->ID, 0);
        QCOMPARE(info->UpdateDate, TDateTime::Now());
        QVERIFY(!info->SystemData);
    }

    // The fields are first given other values, so Clear() has to write the defaults itself. It
    // does not simply empty a record: dates become today, the currency becomes CNY and a company
    // becomes a bank, while its name is emptied.
    void clearDefaults()
    {
        TFISecuRight right;
        right.BeginDate = right.EndDate = TDateTime::Encode(2001, 1, 1);
        right.Clear();
        QCOMPARE(right.BeginDate, TDateTime::Today());
        QCOMPARE(right.EndDate, TDateTime::Today());

        TFIBankRate rate;
        rate.CurrCode = QStringLiteral("USD");
        rate.CurrName = QStringLiteral("美元");
        rate.Clear();
        QCOMPARE(rate.CurrCode, QStringLiteral("CNY"));
        QCOMPARE(rate.CurrName, QStringLiteral("人民币"));

        TFICompany company;
        company.Flag = QStringLiteral("保险公司");
        company.ItemName = QStringLiteral("某银行");
        company.Clear();
        QCOMPARE(company.Flag, QStringLiteral("银行机构"));
        QVERIFY(company.ItemName.isEmpty());
    }

    // The reference-data update: system rows are replaced under their own
    // IDs, user rows are merged by name and keep the book's IDs.
    void importSystemAndUserRows_data()
    {
        QTest::addColumn<QString>("kind");
        for (const QString &kind : AllKinds())
            QTest::newRow(qPrintable(kind)) << kind;
    }
    // The steps build on one table. Its IDs go from none to 5, then gain 1000000000 and
    // 1000000001, then lose 5, and end with 1000000000 alone. The same record is used for all
    // imports, so Clear() runs before each one to keep the ID and the system mark of the last step
    // out of the next.
    void importSystemAndUserRows()
    {
        QFETCH(QString, kind);
        VtTestBook book;
        auto info = MakeInfo(kind);
        const QString table = info->TableName();
        // A new book already holds system rows in some of these tables, so they are removed to
        // start from an empty one.
        QVERIFY(info->DeleteAllSystem());
        QCOMPARE(Ids(book, table), QList<int>());

        // a system row keeps its ID
        info->Clear();
        info->ID = 5;
        info->ItemName = QStringLiteral("系统行");
        info->SystemData = true;
        info->Import();
        QCOMPARE(Ids(book, table), QList<int>({5}));

        // a row without an ID takes the first user ID
        info->Clear();
        info->ItemName = QStringLiteral("无编号");
        info->Import();
        // Import() writes the ID it settled on back into the record, so the caller knows which row
        // it became.
        QCOMPARE(info->ID, 1000000000);
        QCOMPARE(NameOf(book, table, 1000000000), QStringLiteral("无编号"));

        // a user row of another book with a known name updates the book's row
        info->Clear();
        // Stands for an ID given out by another book. The name decides, so the record ends up with
        // this book's ID and no row is added.
        info->ID = 1000000777;
        info->ItemName = QStringLiteral("无编号");
        info->Comment = QStringLiteral("更新");
        info->Import();
        QCOMPARE(info->ID, 1000000000);
        QCOMPARE(Ids(book, table), QList<int>({5, 1000000000}));
        // Read straight from the table, which shows that the new comment reached the row and not
        // just the record.
        QCOMPARE(NullToStr(book->SqlOneValue(QStringLiteral("SELECT Comment FROM ") + table + QStringLiteral(" WHERE ID=1000000000"))),
                 QStringLiteral("更新"));

        // one with a new name gets a fresh user ID, not its own
        info->Clear();
        info->ID = 1000000777;
        info->ItemName = QStringLiteral("新用户行");
        info->Import();
        // One above the highest user ID in the table. The 1000000777 it came with is not used, as
        // it means nothing in this book.
        QCOMPARE(info->ID, 1000000001);
        QCOMPARE(Ids(book, table), QList<int>({5, 1000000000, 1000000001}));

        // the update removes the system rows and nothing else
        QVERIFY(info->DeleteAllSystem());
        QCOMPARE(Ids(book, table), QList<int>({1000000000, 1000000001}));

        // loading reads the row back; Delete ignores the Allow flags
        auto loaded = MakeInfo(kind);
        // A fresh record with nothing but the ID set, so the name it shows can only have come from
        // the table.
        loaded->ID = 1000000001;
        loaded->LoadOneRecFromDB();
        QCOMPARE(loaded->ItemName, QStringLiteral("新用户行"));
        // This has to work for taxes, fees and rates too, although their AllowDelete() is false.
        QVERIFY(loaded->Delete());
        QCOMPARE(Ids(book, table), QList<int>({1000000000}));
    }

    // Writes a record, reads it back through a second one, and then shows that a fee row is found
    // and changed by ID and schedule together.
    void ownFieldsRoundTrip()
    {
        VtTestBook book;
        TFISecuRight right;
        right.StandardCode = QStringLiteral("580001");
        right.ItemName = QStringLiteral("某某CWB1");
        right.RightAttr = QStringLiteral("认购权证");
        // The last digits are not zero, so an amount rounded on its way through the table would
        // not compare equal.
        right.RightPrice = Money::FromRaw(41234);
        right.RightPercent = Money(1);
        right.BeginDate = TDateTime::Encode(2024, 5, 6);
        right.EndDate = TDateTime::Encode(2024, 5, 10);
        right.Quantity = Money(1000000);
        right.SettlePrice = Money::FromRaw(12345);
        QVERIFY(right.Add());
        // Add() gives the first user ID, so the template has no user rows in this table.
        QCOMPARE(right.ID, 1000000000);
        TFISecuRight back;
        back.ID = right.ID;
        back.LoadOneRecFromDB();
        QCOMPARE(back.StandardCode, right.StandardCode);
        QCOMPARE(back.RightPrice, right.RightPrice);
        QCOMPARE(back.BeginDate, right.BeginDate);
        QCOMPARE(back.EndDate, right.EndDate);
        QCOMPARE(back.Quantity, right.Quantity);
        QCOMPARE(back.SettlePrice, right.SettlePrice);
        QCOMPARE(back.UpdateDate, TDateTime::Now());

        // a missing row gives empty values
        back.ID = 42;
        // The record still holds the warrant loaded above. Empty values show that loading a
        // missing row clears the old ones and does not leave them standing.
        back.LoadOneRecFromDB();
        QVERIFY(back.ItemName.isEmpty());
        QCOMPARE(back.RightPrice, Money());
        QCOMPARE(back.BeginDate, EmptyDate());

        // a fee row is read within its schedule
        TFISecurityFee fee;
        fee.AcctFeeID = 114000001;
        fee.ItemName = QStringLiteral("沪A股");
        fee.BuyCommRate = Money::FromRaw(2500);
        fee.MinBuyComm = Money(5);
        fee.ManageRate = Money::FromRaw(20);
        QVERIFY(fee.Add());
        TFISecurityFee feeBack;
        feeBack.ID = fee.ID;
        feeBack.LoadOneRecFromDB(); // default schedule: no such row
        QVERIFY(feeBack.ItemName.isEmpty());
        // The schedule has to be set before loading. The same ID that found nothing a moment ago
        // now finds the row.
        feeBack.AcctFeeID = fee.AcctFeeID;
        feeBack.LoadOneRecFromDB();
        QCOMPARE(feeBack.ItemName, fee.ItemName);
        QCOMPARE(feeBack.BuyCommRate, fee.BuyCommRate);
        QCOMPARE(feeBack.ManageRate, fee.ManageRate);
        // an account's row is rewritten only within that account's schedule
        feeBack.BuyCommRate = Money(1);
        // The ID is right but the schedule is not, so the update changes no row and the table
        // keeps the old rate.
        feeBack.AcctFeeID = 114000002;
        feeBack.Update();
        QCOMPARE(NullToCurr(book->SqlOneValue(QStringLiteral("SELECT BuyCommRate FROM InfoSecurityFee WHERE ID=:ID"),
                                              QVariantList{fee.ID})),
                 fee.BuyCommRate);
        // With the matching schedule the same update takes effect, and the rate becomes 1.
        feeBack.AcctFeeID = 114000001;
        feeBack.Update();
        QCOMPARE(NullToCurr(book->SqlOneValue(QStringLiteral("SELECT BuyCommRate FROM InfoSecurityFee WHERE ID=:ID"),
                                              QVariantList{fee.ID})),
                 Money(1));
    }

    // Update() writes the short name but leaves the flag as it was when the company was added.
    // Both are checked, because the changed short name proves that the update did reach the row.
    void updatingACompanyKeepsItsFlag()
    {
        VtTestBook book;
        TFICompany company;
        company.ItemName = QStringLiteral("某某人寿保险股份有限公司");
        company.Flag = QStringLiteral("保险公司");
        company.Add();
        company.Flag = QStringLiteral("证券公司");
        company.ShortName = QStringLiteral("某某人寿");
        company.Update();
        TFICompany back;
        back.ID = company.ID;
        back.LoadOneRecFromDB();
        QCOMPARE(back.ShortName, QStringLiteral("某某人寿"));
        QCOMPARE(back.Flag, QStringLiteral("保险公司"));
    }

    // CheckAddOnly() looks for the name in any row, while CheckUpdateOnly() leaves out the row
    // with the record's own ID. Both only ask and store nothing, so the tests can change a record
    // and ask again.
    void uniqueness()
    {
        VtTestBook book;
        TFIBankCard card;
        card.ItemName = QStringLiteral("金卡");
        QVERIFY(card.CheckAddOnly());
        card.Add();
        TFIBankCard other;
        other.ItemName = QStringLiteral("金卡");
        QVERIFY(!other.CheckAddOnly());
        // Not the ID of the card added above, so that card still counts as a different row with
        // the same name.
        other.ID = 77;
        QVERIFY(!other.CheckUpdateOnly());
        QVERIFY(card.CheckUpdateOnly()); // its own row does not count

        // tax brackets are told apart by code and name
        TFITax tax;
        tax.StandardCode = QStringLiteral("01");
        tax.ItemName = QStringLiteral("工资、薪金所得");
        tax.Add();
        TFITax sameName;
        // The same name under another code is free, since the two form the key together. Going
        // back to "01" makes the pair collide.
        sameName.StandardCode = QStringLiteral("02");
        sameName.ItemName = tax.ItemName;
        QVERIFY(sameName.CheckAddOnly());
        sameName.StandardCode = QStringLiteral("01");
        QVERIFY(!sameName.CheckAddOnly());
        sameName.ID = 3;
        QVERIFY(!sameName.CheckUpdateOnly());
        // With the ID of the row that holds this pair, the record is compared with itself, which
        // is no conflict.
        sameName.ID = tax.ID;
        QVERIFY(sameName.CheckUpdateOnly());
    }

    // A security type appears once in the default schedule and once in each
    // account's own schedule.
    void feeUniquenessPerSchedule_data()
    {
        // -1 stands for the row the test adds, whose ID is known only when it runs. 99 is an ID
        // that differs from that row's.
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("acctFeeId");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("unique");

        // the template's default schedule has 沪A股 as ID 1, 深A股 as ID 2;
        // the test adds 沪A股 to the schedule of account 114000001
        QTest::newRow("default row keeps its own name") << 1 << 0 << "沪A股" << true;
        // Row 2 asks for the name that row 1 holds in the same schedule, so it is refused.
        QTest::newRow("default row takes another default name") << 2 << 0 << "沪A股" << false;
        QTest::newRow("default row takes a name only an account has") << 2 << 0 << "沪基金X" << true;
        QTest::newRow("account row keeps its own name") << -1 << 114000001 << "沪A股" << true;
        QTest::newRow("another row of the same account") << 99 << 114000001 << "沪A股" << false;
        QTest::newRow("another account") << 99 << 114000002 << "沪A股" << true;
        QTest::newRow("account row takes a default name") << -1 << 114000001 << "深A股" << true;
    }
    // Only rows of the record's own schedule can be in its way. The added row makes 沪A股 taken for
    // account 114000001, while the same name stays free for account 114000002.
    void feeUniquenessPerSchedule()
    {
        QFETCH(int, id);
        QFETCH(int, acctFeeId);
        QFETCH(QString, name);
        QFETCH(bool, unique);
        VtTestBook book;
        TFISecurityFee own;
        own.AcctFeeID = 114000001;
        own.ItemName = QStringLiteral("沪A股");
        own.Add();
        TFISecurityFee fee;
        // The added row's ID is filled in here, which is why that row is stored before the record
        // under test is set up.
        fee.ID = id < 0 ? own.ID : id;
        fee.AcctFeeID = acctFeeId;
        fee.ItemName = name;
        QCOMPARE(fee.CheckUpdateOnly(), unique);
    }

    // With its table gone, the query behind the check fails. The check has to throw then, because
    // a plain true would let the caller store a duplicate. The three kinds cover the three keys:
    // the name, the code with the name, and the name within a schedule.
    void aFailingCheckIsNoProofOfUniqueness()
    {
        VtTestBook book;
        book->ExecSql(QStringLiteral("DROP TABLE InfoInsure"));
        TFIInsure insure;
        insure.ItemName = QStringLiteral("某某终身寿险");
        QVERIFY_THROWS_EXCEPTION(EVtError, insure.CheckAddOnly());
        QVERIFY_THROWS_EXCEPTION(EVtError, insure.CheckUpdateOnly());
        TFITax tax;
        book->ExecSql(QStringLiteral("DROP TABLE InfoTax"));
        QVERIFY_THROWS_EXCEPTION(EVtError, tax.CheckAddOnly());
        TFISecurityFee fee;
        book->ExecSql(QStringLiteral("DROP TABLE InfoSecurityFee"));
        QVERIFY_THROWS_EXCEPTION(EVtError, fee.CheckUpdateOnly());
    }

    // Term deposits are looked up by months, and notice deposits by the notice text. A notice of
    // one day therefore gives 0.8 whatever the months say, while a notice deposit without that
    // text finds nothing. A combination that does not exist gives 0, not an error.
    void getRate_data()
    {
        QTest::addColumn<QString>("currCode");
        QTest::addColumn<QString>("brType");
        QTest::addColumn<int>("months");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<QString>("rate");

        // the template's renminbi rates
        QTest::newRow("lump sum one year") << "CNY" << "整存整取" << 12 << "" << "1.5";
        QTest::newRow("lump sum three months") << "CNY" << "整存整取" << 3 << "" << "1.1";
        QTest::newRow("lump sum five years") << "CNY" << "整存整取" << 60 << "" << "2.75";
        QTest::newRow("instalment three years") << "CNY" << "零存整取" << 36 << "" << "1.3";
        QTest::newRow("flexible one year") << "CNY" << "定活两便" << 12 << "" << "0.9";
        QTest::newRow("demand") << "CNY" << "活期存款" << 0 << "" << "0.35";
        QTest::newRow("notice seven days") << "CNY" << "通知存款" << 0 << "七天" << "1.35";
        QTest::newRow("notice ignores the months") << "CNY" << "通知存款" << 24 << "一天" << "0.8";
        QTest::newRow("a term without a rate") << "CNY" << "整存整取" << 48 << "" << "0";
        QTest::newRow("notice deposit by months") << "CNY" << "通知存款" << 7 << "" << "0";
        QTest::newRow("unknown currency") << "XYZ" << "整存整取" << 12 << "" << "0";
        QTest::newRow("unknown kind") << "CNY" << "大额存单" << 12 << "" << "0";
    }
    void getRate()
    {
        QFETCH(QString, currCode);
        QFETCH(QString, brType);
        QFETCH(int, months);
        QFETCH(QString, notice);
        QFETCH(QString, rate);
        VtTestBook book;
        // The expected rate is parsed from text, which avoids floating-point rounding. The parse
        // result is used unchecked, so each text in the table has to be a valid amount.
        QCOMPARE(TFIBankRate::GetRate(currCode, brType, months, notice), *Money::Parse(rate));
    }

    // Only the day is kept, so "2024-03-05 10:20:30" gives 2024-03-05. A missing, empty or
    // unreadable value gives the empty date, which prints as 1949-10-01.
    void getVerDate_data()
    {
        QTest::addColumn<QString>("value"); // "<none>" for no row
        QTest::addColumn<QString>("date");
        QTest::newRow("no row") << "<none>" << "1949-10-01";
        QTest::newRow("empty") << "" << "1949-10-01";
        QTest::newRow("date") << "2024-03-05" << "2024-03-05";
        QTest::newRow("date and time") << "2024-03-05 10:20:30" << "2024-03-05";
        QTest::newRow("unreadable") << "abc-de-fg" << "1949-10-01";
    }
    void getVerDate()
    {
        QFETCH(QString, value);
        QFETCH(QString, date);
        VtTestBook book;
        // The marker keeps two cases apart: no row at all, and a row whose value is an empty text.
        if (value != QLatin1String("<none>"))
            book->ExecSql(QStringLiteral("INSERT INTO ProgSystem (ParamName, ParamValue) VALUES ('TFIBankRate', :V)"),
                          QVariantList{value});
        TFIBankRate rate;
        QCOMPARE(rate.GetVerDate().ToDateText(), date);
        // another table's version is its own
        TFITax tax;
        // The version is stored under the class name. A row for TFIBankRate therefore leaves the
        // tax table without a version, and it reports the empty date.
        QCOMPARE(tax.GetVerDate(), EmptyDate());
    }

    // Checks what a new book contains before anyone has changed it. Other tests here rely on these
    // rows, such as feeUniquenessPerSchedule() on the first two fee IDs and getRate() on the
    // renminbi rates.
    void templateReferenceRows()
    {
        VtTestBook book;
        // the default fee schedule: one row per security type the
        // calculators offer
        QStringList types;
        // Schedule 0 is the default one. Sorting by ID fixes the order, so the first name belongs
        // to the row with ID 1 that is loaded next.
        auto q = book->OpenSql(QStringLiteral("SELECT ItemName FROM InfoSecurityFee WHERE AcctFeeID=0 ORDER BY ID"));
        for (q->First(); !q->Eof(); q->Next())
            types << NullToStr(q->Fields(0).Value());
        QCOMPARE(types, QStringList({QStringLiteral("沪A股"), QStringLiteral("深A股"), QStringLiteral("沪B股"),
                                     QStringLiteral("深B股"), QStringLiteral("沪债券"), QStringLiteral("深债券"),
                                     QStringLiteral("沪基金"), QStringLiteral("深基金")}));
        TFISecurityFee fee;
        fee.ID = 1;
        fee.LoadOneRecFromDB();
        // The tax applies to sales only, so the buying side is 0.
        QCOMPARE(fee.SellTaxRate, *Money::Parse(QStringLiteral("0.05")));
        QCOMPARE(fee.BuyTaxRate, Money());
        QCOMPARE(fee.BuyCommRate, *Money::Parse(QStringLiteral("0.3")));
        // every seeded row is a system row and unique by its key
        for (const QString &kind : {QStringLiteral("TFISecurityFee"), QStringLiteral("TFIBankRate")}) {
            auto info = MakeInfo(kind);
            for (int id : Ids(book, info->TableName())) {
                // User IDs start at this number, so a seeded row at or above it would fall into
                // the range given to the user's own rows.
                QVERIFY(id < 1000000000);
                info->ID = id;
                info->LoadOneRecFromDB();
                QVERIFY2(info->SystemData, qPrintable(info->ItemName));
                // Each row is checked under its own ID, so this fails only if another row has the
                // same key. The message names the row.
                QVERIFY2(info->CheckUpdateOnly(), qPrintable(info->ItemName));
            }
        }
        // every kind and term the fixed-deposit wizard can look up by months
        // has a rate for one, three and five years
        for (const QString &kind : {QStringLiteral("整存整取"), QStringLiteral("零存整取"), QStringLiteral("存本取息"),
                                    QStringLiteral("整存零取"), QStringLiteral("定活两便")})
            for (int months : {12, 36, 60})
                QVERIFY2(TFIBankRate::GetRate(QStringLiteral("CNY"), kind, months, QString()) > Money(),
                         qPrintable(kind + QString::number(months)));
    }
};

VT_TEST_CLASS(TestFinanceInfo)
#include "tst_financeinfo.moc"
