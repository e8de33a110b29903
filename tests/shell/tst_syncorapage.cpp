// The sync import page: the readers of the detail XML, the mapping of a
// service's names onto the fixture book, the review grid, the entering of
// rows and the run log.
#include "ShellTestKit.h"
#include "SyncoraPageUnit.h"
#include "VtAPI.h"
#include "VtAccount.h"
#include "VtBookMatch.h"
#include "VtFixtureBook.h"
#include "VtGrid.h"
#include "VtGridMoneyShown.h"
#include "VtLedger.h"
#include "VtOjectCombo.h"
#include "VtSyncDetailReader.h"
#include "VtSyncPlugInHost.h"
#include "VtTest.h"
#include "VtThemeImport.h"
#include "VtTranObjectCategory.h"
#include "VtTranObjectCurrency.h"
#include "VtTransact.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>

using vtshelltest::THomeRedirect;
using vtshelltest::TRecordingMessages;

namespace {

// The ID that 人民币 resolves to in the fixture book: matchingStops expects "RMB=50000001" after that
// name is picked, and the saved currency rule and a loan's CurrList carry the same number.
constexpr int kCNY = 50000001;

// One record of a detail document: element name -> text; "@Name" keys are
// the attributes of the element before them (TranType@TypeID,
// Category@SubCategory, Category@CateType, AcctA@AcctType, AcctB@AcctType).
using TRec = QList<std::pair<QString, QString>>;

// Only element texts are escaped here. The vendor, the element names and the attribute values go
// in as given, so a caller must pass them without &, < or quotes. A record with no pairs becomes
// an empty Tran element, and an empty list still gives a complete document.
QString Xml(const QString &vendor, const QList<TRec> &records)
{
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"GB2312\"?><ROOT><Vendor>") + vendor
                  + QStringLiteral("</Vendor><TranList>");
    for (const TRec &record : records) {
        xml += QStringLiteral("<Tran>");
        for (int i = 0; i < record.size(); ++i) {
            const auto &[name, text] = record[i];
            // Attribute keys were already taken up by the look-ahead of the element they belong
            // to, so they must not become elements themselves.
            if (name.contains(QLatin1Char('@')))
                continue;
            QString attributes;
            // The look-ahead stops at the first key that is not "name@...", so attribute pairs
            // have to follow their element directly. {"TranType","支出"}, {"TranType@TypeID","3"}
            // becomes <TranType TypeID="3">支出</TranType>: the name has 8 characters, and mid(9)
            // leaves "TypeID".
            for (int j = i + 1; j < record.size() && record[j].first.startsWith(name + QLatin1Char('@')); ++j)
                attributes += QStringLiteral(" %1=\"%2\"").arg(record[j].first.mid(name.size() + 1), record[j].second);
            // The three values are filled in by one arg call, which substitutes in a single pass.
            // A "%1" inside a record's text is therefore left as it stands.
            xml += QStringLiteral("<%1%2>%3</%1>").arg(name, attributes, text.toHtmlEscaped());
        }
        xml += QStringLiteral("</Tran>");
    }
    return xml + QStringLiteral("</TranList></ROOT>");
}

// Turns each data row into one string with its cells joined by "|". Row 0 is the header and is
// left out, so a grid without data gives an empty list. lastCol is inclusive, and a negative value
// takes the whole width.
QStringList Rows(VtGrid *grid, int lastCol = -1)
{
    QStringList rows;
    for (int r = 1; r < grid->RowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c <= (lastCol < 0 ? grid->ColCount() - 1 : lastCol); ++c)
            cells << grid->Cells(c, r);
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

// Takes one column without its header cell, so element 0 of the result belongs to grid row 1.
// Expectations that use at(1) speak of grid row 2.
QStringList Column(VtGrid *grid, int col)
{
    QStringList cells;
    for (int r = 1; r < grid->RowCount(); ++r)
        cells << grid->Cells(col, r);
    return cells;
}

// Runs a query that yields one text per row. The callers join the fields of a row with || in SQL,
// so that a whole table can be compared as a list of strings. Row order comes from the query,
// hence their ORDER BY clauses.
QStringList Strings(TGlobalObject &global, const QString &sql, const QVariantList &params = {})
{
    QStringList out;
    global.FillNameTOList(out, sql, params);
    return out;
}

// An expense record of 现金 (or the account named) as a service sends it.
TRec Spend(const char *date, const char *amount, const char *comment, const char *account = "现金")
{
    // TranDate has to stay the first pair, because TService::Answer reads the day from
    // record.front(). The names 现金 and 早午晚餐 exist in the fixture book, so a record with the
    // default account passes the matching step without a hand-made rule.
    return TRec{{"TranDate", date},         {"TranType", "支出"},   {"TranType@TypeID", "3"},
                {"AcctA", account},         {"Category", "早午晚餐"}, {"Category@CateType", "1"},
                {"CreditA", amount},        {"Comment", comment}};
}

// The stand-in service: it answers a run with the records whose day lies in
// the range the sync centre asks for (VtSyncRange), in its own order.
struct TService
{
    // Kept and sent in the order given. Answer filters but does not sort, which lets a test
    // describe a service that lists its newest records first.
    QList<TRec> Records;
    // The range is computed from what the book's sync log holds at the moment of the call, so the
    // same service gives different answers before and after a run. Tests that go on from week to
    // week must call this anew for each week.
    QString Answer(TGlobalObject &global, const TDateTime &now) const
    {
        const TSyncRange range = VtSyncRange(global, iwNet, QStringLiteral("随手记"), now);
        QList<TRec> sent;
        for (const TRec &record : Records) {
            // The optional is dereferenced without a check, so each record's first pair must hold
            // a date that VtSyncReadDate accepts.
            const QDate day = VtSyncReadDate(record.front().second)->Date();
            // Both ends belong to the range. A record on the very day the range starts or ends is
            // sent.
            if (day >= range.FromDate.Date() && day <= range.EndDate.Date())
                sent << record;
        }
        return Xml(QStringLiteral("随手记"), sent);
    }
};

// The records the sync entered, "comment:times", by comment.
QStringList Entered(TGlobalObject &global)
{
    // Counts by comment, so a record entered twice shows as "甲:2" instead of vanishing in a set.
    // The InputWay condition leaves out what the fixture holds from other ways of entry. Tests
    // give every record its own comment, otherwise two records would fall into one line.
    QStringList out;
    global.FillNameTOList(out, QStringLiteral("SELECT d.Comment||':'||COUNT(*) FROM TranRecord r JOIN TranDetail d ON"
                                              " d.DetailID=r.DetailID WHERE r.InputWay=:W GROUP BY d.Comment"
                                              " ORDER BY d.Comment"),
                          QVariantList{int(iwNet)});
    return out;
}

// The fixture book open, with a page of the import kind on it.
class TPageFixture
{
public:
    // The book file lies in the temporary directory, so dir must already exist when fixture is
    // constructed. The order of the two members at the end of the class provides for that.
    TPageFixture() : fixture(dir.filePath(QStringLiteral("fixture.vtb"))) { fixture.CheckAtClose = false; }
    TGlobalObject &G() const { return *fixture.Global(); }
    int Acct(const char *name) const { return fixture.AcctID(QString::fromUtf8(name)); }
    // The same name can be asked for as income (type 0) or as expense (type 1). A name that does
    // not exist under the given type gives 0, which the tests must not mistake for a category.
    int Category(const char *name, int type) const
    {
        return G().InexCategoryList()->GetIDByName(QString::fromUtf8(name), type);
    }
    // Builds a page the way the shell would hand it a document: kind, service name and XML first,
    // then ActivatePage, after which the rule grids are filled. The caller owns the page. Tests
    // declare the fixture before it, so the page is destroyed while the book is still open.
    std::unique_ptr<TSyncoraPage> Open(const QString &xml, int kind = iwNet,
                                       const QString &vendor = QStringLiteral("随手记"))
    {
        auto page = std::make_unique<TSyncoraPage>();
        page->SetPageTag(ptSyncoraPage);
        page->SetBusinessTag(kind);
        // This name, not the Vendor element of the document, is what a run is logged under. In
        // runLog the document says 随手记 while the batches carry 网大账本.
        page->SetParamTag(vendor);
        page->SetLongParam(xml);
        page->resize(1000, 640);
        // Has to come last: the grids and defaults are built from the tags and the XML set above.
        page->ActivatePage();
        return page;
    }
    // Declared before fixture on purpose. Members are constructed in this order and destroyed in
    // reverse, so the directory is there before the book file and outlives it.
    QTemporaryDir dir;
    vttest::TFixtureBook fixture;
};

// One week's sync on the given day of 2014 at nine: the service's answer to
// the sync centre's range, on the review tab.
std::unique_ptr<TSyncoraPage> Week(TPageFixture &fx, const TService &service, int month, int day)
{
    // The clock is pinned first, because both the service's answer and the page work from the
    // current time. Nothing here releases it, so it stays at this day until the next pin, and
    // later VtSyncRange checks in the same test count from it.
    TDateTime::PinNow(TDateTime::Encode(2014, month, day, 9, 0));
    auto page = fx.Open(service.Answer(fx.G(), TDateTime::Now()));
    // Goes straight to the review grid. That needs every name in the service's records to match
    // the book or to have a default; the result of the step is not checked here, so a test notices
    // a stop only through the grid's content.
    page->tbxstep2->click();
    return page;
}

} // namespace

// Each test opens a book of its own through TPageFixture, so no test depends on records another
// one entered. A slot named x_data supplies the table for slot x, which Qt Test then runs once per
// row, with a fresh fixture each time.
class TestSyncoraPage : public QObject
{
    Q_OBJECT

    THomeRedirect home;
    // Empty when the redirection of the home directory worked, otherwise the reason. Set once in
    // initTestCase and read before every test.
    QString skip;

private slots:
    // Runs once, before the first test. A failed redirect does not end the run here; its reason is
    // kept and init turns it into a skip for each test.
    void initTestCase()
    {
        skip = home.Redirect();
        QLoggingCategory::setFilterRules(QStringLiteral("vantrel.global.debug=false"));
        VtRegisterLedger();
    }
    void init()
    {
        // Skipping in init keeps the test's body from running, so nothing is opened under a home
        // directory that could not be redirected.
        if (!skip.isEmpty())
            QSKIP(qPrintable(skip));
    }

    // Every reader of the record texts, one table: what the service sends and
    // what the page makes of it.
    void readers_data()
    {
        // Readers with different result types share this table, so input and result are all text:
        // dates as yyyy-mm-dd, amounts as Money prints them, enum values as numbers.
        QTest::addColumn<QString>("reader");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        // The reader's name and the input form the row's tag, so a failure names the exact text
        // that was misread.
        auto row = [](const char *reader, const QString &input, const QString &expected) {
            QTest::addRow("%s %s", reader, qPrintable(input)) << QString::fromLatin1(reader) << input << expected;
        };
        // One day in five spellings. 41829 is a day number counted from 1899-12-30 and lands on
        // 2014-07-09 too. The comparison uses the date text alone, so the row with 10:05:00 says
        // nothing about whether the time is kept.
        const QString day = QStringLiteral("2014-07-09");
        // The marker that readers() puts in for an empty optional. It cannot be confused with a
        // date or an amount.
        const QString none = QStringLiteral("refused");
        for (const char *text : {"2014-07-09", "2014/7/9", "20140709", "2014-07-09 10:05:00", "41829"})
            row("date", QString::fromUtf8(text), day);
        // 2024 is a leap year, so 29 February exists. The same day in 2023 is among the refused
        // texts below, which together show that the calendar is really consulted.
        row("date", QStringLiteral("2024-02-29"), QStringLiteral("2024-02-29"));
        // Days the calendar does not have, other orders, a card number, text
        // after the day: refused, never moved to another day.
        for (const char *text : {"abc", "1e300", "", "2014-", "99999999999", "-1e9", "nan", "2024-02-30", "2023-02-29",
                                 "2014-13-01", "2014-00-10", "11/13/2014", "13/11/2014", "6222021234567890",
                                 "2014-07-09abc", "2014-07-09 24:00:00", "2014-07/09", "20141332"})
            row("date", QString::fromUtf8(text), none);
        // Thousands commas are dropped and trailing zeros do not survive: Money prints 1234.5. A
        // comma in another place, as in "12,5", is refused further down and not taken for a
        // decimal sign.
        row("money", QStringLiteral("1,234.50"), QStringLiteral("1234.5"));
        row("money", QStringLiteral(" 12.5 "), QStringLiteral("12.5"));
        row("money", QStringLiteral("-3"), QStringLiteral("-3"));
        // Parentheses mean a negative amount, as in bookkeeping. Combined with a minus sign,
        // "(-3)", the text is refused instead of being negated twice.
        row("money", QStringLiteral("(30.00)"), QStringLiteral("-30"));
        // The sign ￥ before the figure is accepted, while 元 behind it and the word RMB before it
        // are refused.
        row("money", QStringLiteral("￥12"), QStringLiteral("12"));
        // An empty amount is a valid zero and not a refusal. entering() depends on this when it
        // calls value() on the readers' results for blank columns.
        row("money", QString(), QStringLiteral("0"));
        // Text that is no amount, or beyond the book's limit: refused, never 0.
        for (const char *text : {"abc", "9e20", "1e11", "100000000000", "1.2.3", "30元", "RMB 12.00", "1 234.50",
                                 "12,5", "(-3)", "--"})
            row("money", QString::fromUtf8(text), none);
        // A missing or unreadable category type falls back to 0, which is income. That is why
        // records without CateType appear in the income grid in the tests below.
        row("cateType", QString(), QStringLiteral("0"));
        row("cateType", QStringLiteral("x"), QStringLiteral("0"));
        row("cateType", QStringLiteral("1"), QStringLiteral("1"));
        // 0 stands for "no usable account type"; pickerFilters shows that this code allows the
        // widest choice of accounts.
        row("acctType", QString(), QStringLiteral("0"));
        row("acctType", QStringLiteral("43"), QStringLiteral("43"));
        row("acctType", QStringLiteral("银行"), QStringLiteral("0"));
        // A number outside the known types gives ttNone, which the page refuses to enter. The
        // check covers both ends: 100000 and -5.
        row("typeID", QStringLiteral("3"), QString::number(ttExpense));
        row("typeID", QStringLiteral("x"), QString::number(ttNone));
        row("typeID", QStringLiteral("100000"), QString::number(ttNone));
        row("typeID", QStringLiteral("-5"), QString::number(ttNone));
        // The type by its words. Text without an entry of its own, here 转账 and the empty string,
        // becomes ttAdjust, unlike an unreadable type number, which becomes ttNone. 信用卡消费 has no
        // type of its own and counts as an expense.
        const std::pair<const char *, TTranType> types[] = {
            {"余额调整", ttAdjust}, {"资金划转", ttTransfer}, {"收入", ttIncome},      {"支出", ttExpense},
            {"存款", ttDeposit},    {"取款", ttWithDraw},    {"信用卡消费", ttExpense}, {"信用卡还款", ttCardPay},
            {"信用卡取现", ttCardCash}, {"借入", ttBorrow},  {"借出", ttLend},          {"收债", ttGather},
            {"还债", ttPay},        {"垫付", ttPayForRepaid}, {"转账", ttAdjust},       {"", ttAdjust}};
        for (const auto &[text, type] : types)
            row("typeText", QString::fromUtf8(text), QString::number(type));
    }
    // Picks the reader by its name in the table and brings every result into text, so that one
    // comparison at the end serves all rows.
    void readers()
    {
        QFETCH(QString, reader);
        QFETCH(QString, input);
        QFETCH(QString, expected);
        QString got;
        if (reader == QLatin1String("date")) {
            const std::optional<TDateTime> date = VtSyncReadDate(input);
            got = date ? date->ToDateText() : QStringLiteral("refused");
        } else if (reader == QLatin1String("money")) {
            QString error;
            const std::optional<Money> amount = VtSyncReadMoney(input, &error);
            got = amount ? amount->ToString() : QStringLiteral("refused");
            // Value and error exclude each other: the error text is empty exactly when an amount
            // was read. This is checked on every money row, including the empty input that reads
            // as 0.
            QCOMPARE(error.isEmpty(), bool(amount));
        }
        else if (reader == QLatin1String("cateType"))
            got = QString::number(VtSyncReadCateType(input));
        else if (reader == QLatin1String("acctType"))
            got = QString::number(VtSyncReadAcctType(input));
        else if (reader == QLatin1String("typeID"))
            got = QString::number(VtSyncReadTypeID(input));
        else
            got = QString::number(VtSyncTypeFromText(input));
        QCOMPARE(got, expected);
    }

    // The document: every child of TranList is a record whatever its name,
    // names are case-sensitive, SubCategory wins over the text, Balance over
    // TranBalance; a refused document reads as nothing.
    void document()
    {
        // The second record repeats AcctA, and the third has no content at all. The lower-case
        // tranDate sits in the first record so that a lookup ignoring case would be caught.
        const QString xml = QStringLiteral(
            "<ROOT><Vendor>随手记</Vendor><FromDate>2014-07-01</FromDate><TranList>"
            "<Tran><Category SubCategory=\"午餐\" CateType=\"1\">餐饮</Category><TranBalance>5</TranBalance>"
            "<tranDate>2014-01-01</tranDate></Tran>"
            "<Record><Category>工资</Category><Balance>7</Balance><TranBalance>5</TranBalance>"
            "<AcctA AcctType=\"11\">招行</AcctA><AcctA>second</AcctA></Record>"
            "<X/></TranList></ROOT>");
        const TSyncDetailDocument doc = VtReadSyncDetail(xml);
        QVERIFY(doc.Valid);
        QCOMPARE(doc.Vendor, QStringLiteral("随手记"));
        QCOMPARE(doc.Records.size(), 3);
        QCOMPARE(VtSyncCategoryName(doc.Records[0]), QStringLiteral("午餐"));
        QCOMPARE(VtSyncReadCateType(doc.Records[0].CateType), 1);
        QVERIFY(!doc.Records[0].Has(QStringLiteral("TranDate")));
        // The first record has no Balance, so TranBalance is the fallback and gives 5; the second
        // has both and gives 7.
        QCOMPARE(VtSyncBalanceText(doc.Records[0]), QStringLiteral("5"));
        QCOMPARE(VtSyncCategoryName(doc.Records[1]), QStringLiteral("工资"));
        QCOMPARE(VtSyncBalanceText(doc.Records[1]), QStringLiteral("7"));
        // With the element sent twice, the first one counts, and its AcctType attribute stays with
        // it: 招行 and 11, not "second".
        QCOMPARE(doc.Records[1].Text(QStringLiteral("AcctA")), QStringLiteral("招行"));
        QCOMPARE(doc.Records[1].AcctTypeA, QStringLiteral("11"));
        // An empty element still counts as a record, which is why the size above is 3. It simply
        // carries no texts.
        QVERIFY(doc.Records[2].Texts.isEmpty());
        // Four ways to be refused: no text, a root in lower case, a document that breaks off, and
        // a DOCTYPE in front of an otherwise well-formed document.
        for (const QString &bad : {QString(), QStringLiteral("<root/>"), QStringLiteral("<ROOT><TranList>"),
                                   QStringLiteral("<!DOCTYPE ROOT><ROOT/>")})
            QVERIFY(!VtReadSyncDetail(bad).Valid);
    }

    // The page keeps the period the document names, read as a record's
    // date is; a document without one leaves day 0.
    void period_data()
    {
        // The elements are placed between Vendor and TranList. The second row names the end before
        // the start, so the reading must go by element name and not by position.
        QTest::addColumn<QString>("elements");
        QTest::addColumn<TDateTime>("from");
        QTest::addColumn<TDateTime>("end");
        QTest::newRow("dashes") << "<FromDate>2014-07-01</FromDate><EndDate>2014-07-31</EndDate>"
                                << TDateTime::Encode(2014, 7, 1) << TDateTime::Encode(2014, 7, 31);
        QTest::newRow("eight digits and a day number") << "<EndDate>41829</EndDate><FromDate>20140701</FromDate>"
                                                       << TDateTime::Encode(2014, 7, 1) << TDateTime::Encode(2014, 7, 9);
        QTest::newRow("none") << "" << TDateTime() << TDateTime();
        // A period that does not read is treated like a missing one: both dates stay at day 0 and
        // the page still opens.
        QTest::newRow("unreadable") << "<FromDate>昨天</FromDate>" << TDateTime() << TDateTime();
    }
    void period()
    {
        QFETCH(QString, elements);
        QFETCH(TDateTime, from);
        QFETCH(TDateTime, end);
        TPageFixture fx;
        // One ordinary record is included, so the document is accepted whatever the period
        // elements say.
        auto page = fx.Open(QStringLiteral("<ROOT><Vendor>随手记</Vendor>") + elements
                            + QStringLiteral("<TranList><Tran><Category>工资</Category></Tran></TranList></ROOT>"));
        QCOMPARE(page->Vendor, QStringLiteral("随手记"));
        QCOMPARE(page->FromDate, from);
        QCOMPARE(page->EndDate, end);
    }

    void pickerFilters_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QList<int>>("allowed");
        // The three codes 43, 52 and 80 form one group: a record typed with one of them may be
        // matched to an account of the other two as well.
        const QList<int> loans{43, 52, 80};
        // Code 0, the reading of a missing type, allows the default types plus the loan group: 10,
        // 11, 13, 14, 15 and 50 together with 43, 52 and 80.
        QTest::newRow("0") << 0 << QList<int>{10, 11, 13, 14, 15, 43, 50, 52, 80};
        QTest::newRow("43") << 43 << loans;
        QTest::newRow("52") << 52 << loans;
        QTest::newRow("80") << 80 << loans;
        // 20 belongs to no group and allows just itself.
        QTest::newRow("20") << 20 << QList<int>{20};
        // -1 is not an account type but this table's sign for the picker of the default account,
        // which uses VtSyncDefaultAcctAllows.
        QTest::newRow("default") << -1 << QList<int>{10, 11, 13, 14, 15, 50};
    }
    void pickerFilters()
    {
        QFETCH(int, code);
        QFETCH(QList<int>, allowed);
        QList<int> got;
        // The candidates include 9, 16, 21 and 44, which no row allows, so a filter that worked
        // with ranges such as 10 to 16 would fail. The list ascends, and the expected lists must
        // be written in the same order.
        for (int type : {9, 10, 11, 13, 14, 15, 16, 20, 21, 43, 44, 50, 52, 80})
            if (code < 0 ? VtSyncDefaultAcctAllows(type) : VtSyncAcctRuleAllows(code, type))
                got << type;
        QCOMPARE(got, allowed);
    }

    // The rule grids over the fixture book.
    void ruleGrids()
    {
        TPageFixture fx;
        TGlobalObject &g = fx.G();
        const int usd = fx.fixture.ObjeID(QStringLiteral("USD"));
        // RuleType 0 is a currency, 1 a category, 2 an account. The rule for 建行卡 belongs to
        // another service, 记账啦, and must have no effect on this page.
        g.ExecSql(QStringLiteral("INSERT INTO SyncNetRule (RuleVendor,RuleType,RuleSource,RuleDest,RuleFlag) VALUES "
                                 "('随手记',0,'美金',:u,0),('随手记',2,'招行卡',:a,0),('记账啦',2,'建行卡',:b,0),"
                                 "('随手记',1,'薪水',:c,0)"),
                  QVariantList{usd, fx.Acct("工资卡"), fx.Acct("工资卡"), fx.Category("工资收入", 0)});
        // 招行卡 comes once with type 11 and once without, 红包 once as income and once as expense. 港币
        // stands in CurrB, the name x is overridden by its SubCategory, and CateType 2 is neither
        // income nor expense.
        const QString xml = Xml(QStringLiteral("随手记"), {
            {{"CurrA", "人民币"}, {"AcctA", "招行卡"}, {"AcctA@AcctType", "11"}, {"Category", "薪水"}},
            {{"CurrA", "美金"}, {"AcctA", "招行卡"}, {"AcctB", "现金"}, {"Category", "红包"}, {"Category@CateType", "0"}},
            {{"CurrA", "RMB"}, {"AcctA", "建行卡"}, {"Category", "红包"}, {"Category@CateType", "1"}},
            {{"CurrB", "港币"}, {"Category", "x"}, {"Category@SubCategory", "早午晚餐"}, {"Category@CateType", "1"}},
            {{"Category", "不算"}, {"Category@CateType", "2"}},
        });
        auto page = fx.Open(xml);
        QCOMPARE(page->Vendor, QStringLiteral("随手记"));
        // 港币 is missing because the currency grid collects CurrA alone. 美金 was matched by its
        // rule, 人民币 by having the same name in the book, and RMB stays open.
        QCOMPARE(Rows(page->gridcurr), QStringList({QStringLiteral("RMB|"), QStringLiteral("人民币|人民币"),
                                                    QStringLiteral("美金|美元")}));
        // An account is told apart by name and type together, so 招行卡 takes two rows. AcctB is
        // collected as well, which brings in 现金. 建行卡 stays open since its rule is another
        // service's.
        QCOMPARE(Rows(page->gridacct), QStringList({QStringLiteral("建行卡|"), QStringLiteral("招行卡|工资卡"),
                                                    QStringLiteral("招行卡|工资卡"), QStringLiteral("现金|现金")}));
        QCOMPARE(Column(page->gridacct, 0).size(), 4);
        // The type code is kept as the object of the name cell. Which of the two 招行卡 rows comes
        // first is left open, so the sum is checked: 11 + 0 = 11.
        QCOMPARE(page->gridacct->Objects(0, 2).toInt() + page->gridacct->Objects(0, 3).toInt(), 11);
        // 薪水 has no CateType and therefore counts as income. 红包 gets a row in each category grid,
        // and 不算 with CateType 2 gets none.
        QCOMPARE(Rows(page->gridincome), QStringList({QStringLiteral("红包|"), QStringLiteral("薪水|工资收入")}));
        QCOMPARE(Rows(page->gridexpense), QStringList({QStringLiteral("早午晚餐|早午晚餐"), QStringLiteral("红包|")}));
        // No options: the first open cash account and the system categories.
        QCOMPARE(page->cbdefaultacct->text(), QStringLiteral("现金"));
        QCOMPARE(page->cbdefaultincome->IntValue(), g.Code().InexSysID(102));
        QCOMPARE(page->cbdefaultexpense->IntValue(), g.Code().InexSysID(103));
        // Guards the two comparisons above, which would also hold if the picker and the system
        // category were both 0.
        QVERIFY(page->cbdefaultincome->IntValue() > 0 && page->cbdefaultexpense->IntValue() > 0);
    }

    void options_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("income");
        QTest::addColumn<QString>("expense");
        QTest::addColumn<QString>("shownAccount");
        QTest::addColumn<QString>("shownIncome");
        QTest::addColumn<QString>("shownExpense");
        QTest::newRow("kept") << "工资卡" << "奖金收入" << "公共交通" << "工资卡" << "奖金收入" << "公共交通";
        // The shown columns are empty where the system category is expected; orSystem fills in its
        // name. The stored options are swapped here: an expense category for income and an income
        // category for expense.
        QTest::newRow("deleted account, wrong types") << "deleted" << "公共交通" << "奖金收入" << "现金" << "" << "";
    }
    void options()
    {
        QFETCH(QString, account);
        QFETCH(QString, income);
        QFETCH(QString, expense);
        QFETCH(QString, shownAccount);
        QFETCH(QString, shownIncome);
        QFETCH(QString, shownExpense);
        TPageFixture fx;
        TGlobalObject &g = fx.G();
        // 100999999 plays the ID of an account that is no longer in the book. Going through AcctID
        // with the word "deleted" would look for an account of that name.
        const int acctId = account == QLatin1String("deleted") ? 100999999 : fx.fixture.AcctID(account);
        // Looks under income first and then under expense, since the table may deliberately name a
        // category of the wrong type and its real ID has to be stored.
        auto category = [&g](const QString &name) {
            int id = g.InexCategoryList()->GetIDByName(name, 0);
            return id ? id : g.InexCategoryList()->GetIDByName(name, 1);
        };
        // The three options are rows of their own, told apart by name, and their values are IDs
        // kept as text.
        g.ExecSql(QStringLiteral("INSERT INTO SyncNetOption (RuleVendor,OptionName,OptionValue,OptionFlag) VALUES "
                                 "('随手记','缺省账户',:a,''),('随手记','缺省收入',:i,''),('随手记','缺省支出',:e,'')"),
                  QVariantList{QString::number(acctId), QString::number(category(income)),
                               QString::number(category(expense))});
        // The record list is empty: the defaults come from the stored options and do not depend on
        // what the document contains.
        auto page = fx.Open(Xml(QStringLiteral("随手记"), {}));
        QCOMPARE(page->cbdefaultacct->text(), shownAccount);
        // An empty expected name means the option was not usable, and the system category is
        // shown: 102 for income, 103 for expense.
        auto orSystem = [&g](const QString &name, int code) {
            return name.isEmpty() ? g.InexCategoryList()->GetNameByID(g.Code().InexSysID(code)) : name;
        };
        QCOMPARE(page->cbdefaultincome->text(), orSystem(shownIncome, 102));
        QCOMPARE(page->cbdefaultexpense->text(), orSystem(shownExpense, 103));
    }

    // "下一步": the currency grid is checked first, defaults never fill it.
    void matchingStops()
    {
        TPageFixture fx;
        // No name here is known to the book, so each kind of grid has one open row and the order
        // of the checks becomes visible.
        auto page = fx.Open(Xml(QStringLiteral("随手记"), {
            {{"CurrA", "RMB"}, {"AcctA", "不认识"}, {"Category", "奇怪"}},
        }));
        page->tbxstep2->click();
        QCOMPARE(page->LastHint(), QStringLiteral("RMB没有匹配对象！"));
        QVERIFY(!page->pgcmain->isTabVisible(1));
        // Just the header: a step that stops leaves the review grid unbuilt.
        QCOMPARE(page->gridtran->RowCount(), 1);
        // The defaults went into the account and category rows all the same.
        QCOMPARE(Rows(page->gridacct), QStringList{QStringLiteral("不认识|现金")});
        QCOMPARE(Rows(page->gridcurr), QStringList{QStringLiteral("RMB|")});
        page->gridcurr->SetCells(1, 1, QStringLiteral("人民币"));
        page->tbxstep2->click();
        QVERIFY(page->LastHint().isEmpty());
        QVERIFY(page->pgcmain->isTabVisible(1));
        QCOMPARE(page->pgcmain->currentIndex(), 1);
        // The step leaves its mappings as "source=ID" lines. 不认识 points to 现金, although nobody
        // chose it, because the default was written into the row before.
        QCOMPARE(page->FAcctList, QStringList{QStringLiteral("不认识=%1").arg(fx.Acct("现金"))});
        QCOMPARE(page->FCurrList, QStringList{QStringLiteral("RMB=%1").arg(kCNY)});
        page->btnstep1->click();
        QCOMPARE(page->pgcmain->currentIndex(), 0);
        // Without a default account an empty account target stops the step.
        page->gridacct->SetCells(1, 1, QString());
        // Emptying the cell alone would not be enough, since the next press would fill it from the
        // default again. Both have to be empty for the step to stop at the account.
        page->cbdefaultacct->ClearValue();
        page->tbxstep2->click();
        QCOMPARE(page->LastHint(), QStringLiteral("不认识没有匹配对象！"));
    }

    // By keyboard alone: a rule's target typed into its picker, Tab through
    // the rule grids and the defaults to "下一步", Space presses it.
    void keyboard()
    {
        TPageFixture fx;
        // 钱包 is left unmatched on purpose; it should take the default account without any key
        // pressed for it.
        auto page = fx.Open(Xml(QStringLiteral("随手记"), {{{"CurrA", "RMB"}, {"AcctA", "钱包"}}}));
        page->show();
        page->activateWindow();
        // Key events go to the focus widget, and there is one only while the window is active.
        QVERIFY(QTest::qWaitForWindowActive(page.get()));
        page->gridcurr->setFocus();
        // setCurrentCell takes row before column and counts data rows from 0, while Cells takes
        // column before row and counts the header as row 0. This cell is therefore the one read
        // below as Cells(1, 1).
        page->gridcurr->setCurrentCell(0, 1);
        QTest::keyClick(page->gridcurr, Qt::Key_F2);
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY(editor);
        vtshelltest::TypeKeys(editor, QStringLiteral("人民币"));
        QTest::keyClick(editor, Qt::Key_Return);
        QCOMPARE(page->gridcurr->Cells(1, 1), QStringLiteral("人民币"));
        QStringList path;
        // The limit of 12 ends the loop if the focus goes round without reaching the button. The
        // path is then printed with the failure.
        for (int i = 0; i < 12 && QApplication::focusWidget() != page->tbxstep2; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            path << QApplication::focusWidget()->objectName();
        }
        QVERIFY2(path.last() == QStringLiteral("tbxstep2"), qPrintable(path.join(QLatin1Char(','))));
        // Reaching the button is not sufficient: the rule grids and the defaults have to lie on
        // the way to it.
        QVERIFY(path.contains(QStringLiteral("gridacct")));
        QVERIFY(path.contains(QStringLiteral("cbdefaultexpense")));
        QTest::keyClick(page->tbxstep2, Qt::Key_Space);
        QCOMPARE(page->pgcmain->currentIndex(), 1);
        // The currency was typed, the account came from the default, and both went through the
        // same step.
        QCOMPARE(page->gridtran->Cells(stcAcctA, 1), QStringLiteral("现金"));
    }

    // The review grid built from the records.
    void reviewGrid()
    {
        TPageFixture fx;
        // The first record has all its type fields. The second lacks TranType and CateType, the
        // third lacks the date and the type and has a B side. The gaps show what the page puts in
        // for missing elements.
        const QString xml = Xml(QStringLiteral("随手记"), {
            {{"TranDate", "20140709"}, {"TranType", "支出"}, {"TranType@TypeID", "3"}, {"Category", "红包"},
             {"Category@CateType", "1"}, {"AcctA", "现金"}, {"CreditA", "12.50"}, {"TranBalance", "87.5"},
             {"Payee", "张三"}, {"Comment", "午饭"}},
            {{"TranDate", "41829"}, {"Category", "红包"}, {"AcctA", "工资卡"}, {"CurrA", "RMB"}, {"DebitA", "5"}},
            {{"AcctA", "工资卡"}, {"AcctB", "现金"}, {"CurrB", "人民币"}, {"CreditA", "100"}, {"DebitB", "100"},
             {"TranNum", "A1"}, {"Category", "红包"}, {"Category@CateType", "0"}},
        });
        auto page = fx.Open(xml);
        // 红包 stands in both category grids and gets a different target in each, so that the review
        // grid shows which one is used.
        page->gridincome->SetCells(1, 1, QStringLiteral("奖金收入"));
        page->gridexpense->SetCells(1, 1, QStringLiteral("早午晚餐"));
        page->tbxstep2->click();
        QCOMPARE(page->LastHint(), QStringLiteral("RMB没有匹配对象！"));
        // Mapped to dollars; the CurrB that no currency rule names stays empty.
        page->gridcurr->SetCells(1, 1, QStringLiteral("美元"));
        page->tbxstep2->click();
        QVERIFY(page->pgcmain->isTabVisible(1));
        VtGrid *grid = page->gridtran;
        QCOMPARE(grid->RowCount(), 4);
        // Without TranType a row becomes 资金划转, and without CurrA it shows 人民币. The first record is
        // sent as an expense and still gets 奖金收入: the category is looked up by name, in the income
        // mapping first. 12.50 is shown as 12.5.
        QCOMPARE(Rows(grid, stcCreditA), QStringList({
                                             QStringLiteral("||2014-07-09|支出|奖金收入|现金|人民币||12.5"),
                                             QStringLiteral("||2014-07-09|资金划转|奖金收入|工资卡|美元|5|"),
                                             QStringLiteral("||2015-01-15|资金划转|奖金收入|工资卡|人民币||100"),
                                         }));
        QCOMPARE(Column(grid, stcDate),
                 QStringList({QStringLiteral("2014-07-09"), QStringLiteral("2014-07-09"), QStringLiteral("2015-01-15")}));
        bool checked = false;
        // Both parts matter: the cell has a check box, and a new row starts ticked.
        QVERIFY(grid->GetCheckBoxState(stcImport, 1, checked) && checked);
        // The visible text is for the user; entering works with the object behind the cell, so
        // both are checked.
        QCOMPARE(grid->Objects(stcType, 1).toInt(), int(ttExpense));
        QCOMPARE(grid->Objects(stcType, 2).toInt(), int(ttTransfer));
        QCOMPARE(grid->Objects(stcCategory, 1).toInt(), fx.Category("奖金收入", 0)); // income wins
        QCOMPARE(Column(grid, stcBalance), QStringList({QStringLiteral("87.5"), QString(), QString()}));
        // the cells keep the service's figures and show as money
        QCOMPARE(VtShownMoneyText(grid->Cells(stcBalance, 1)), QStringLiteral("87.50"));
        QCOMPARE(VtShownMoneyDecimals(grid, stcCreditA), 2);
        QCOMPARE(VtShownMoneyDecimals(grid, stcPrice), 4);
        QCOMPARE(Column(grid, stcAcctB), QStringList({QString(), QString(), QStringLiteral("现金")}));
        // The third record does send CurrB 人民币, but the currency grid held only RMB from CurrA, so
        // there is no mapping for it.
        QCOMPARE(Column(grid, stcCurrB), QStringList({QString(), QString(), QString()}));
        QCOMPARE(Column(grid, stcPayee), QStringList({QStringLiteral("张三"), QString(), QString()}));
        // Columns: the B side shows with a mapped AcctB, the optional ones
        // with their element, the objects never.
        QList<int> shown;
        // A hidden column has width 0, so the positive widths give the visible set in column
        // order.
        for (int col = 0; col < stcCount; ++col)
            if (grid->ColWidths(col) > 0)
                shown << col;
        // The B columns are there because of the third record's AcctB, the number column because
        // of its TranNum, and Payee and Comment because of the first record.
        QCOMPARE(shown, QList<int>({stcImport, stcResult, stcDate, stcType, stcCategory, stcAcctA, stcCurrA, stcDebitA,
                                    stcCreditA, stcAcctB, stcCurrB, stcDebitB, stcCreditB, stcBalance, stcTranNum,
                                    stcTranTag, stcPayee, stcComment}));
        // Editing cells sets their objects.
        const std::tuple<int, const char *, int> edits[] = {
            {stcType, "信用卡消费", int(ttExpense)},
            {stcType, "随便", int(ttAdjust)},
            {stcType, "借出", int(ttLend)},
            {stcCurrA, "美元", fx.fixture.ObjeID(QStringLiteral("USD"))},
            {stcAcctA, "信用卡", fx.Acct("信用卡")},
            {stcAcctB, "外汇", fx.Acct("外汇")},
            {stcAcctB, "没有这个账户", fx.Acct("外汇")},
            {stcCategory, "公共交通", fx.Category("公共交通", 1)},
            {stcCategory, "工资收入", fx.Category("工资收入", 0)},
        };
        // The edits build on one another in row 2. 没有这个账户 must come right after 外汇, since an
        // unknown account name keeps the object from before. An unknown type behaves differently
        // and becomes ttAdjust.
        for (const auto &[col, text, object] : edits) {
            grid->SetCells(col, 2, QString::fromUtf8(text));
            // Called by hand as the page's reaction to an edit, because SetCells writes the text.
            // The part below goes through a real editor and makes no such call.
            page->TranCellEdited(col, 2);
            QCOMPARE(grid->Objects(col, 2).toInt(), object);
        }
        // Typed into the cell's own editor: Enter commits and sets the object.
        page->show();
        page->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(page.get()));
        grid->setFocus();
        grid->setCurrentCell(0, stcType);
        // Model row 0 is grid row 1; the model does not count the header.
        grid->edit(grid->model()->index(0, stcType));
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY(editor);
        // The editor opens with the old text. Without the selection the typed word would be added
        // to it, and the type would not be recognised as 借入.
        editor->selectAll();
        vtshelltest::TypeKeys(editor, QStringLiteral("借入"));
        QTest::keyClick(editor, Qt::Key_Return);
        QCOMPARE(grid->Cells(stcType, 1), QStringLiteral("借入"));
        QCOMPARE(grid->Objects(stcType, 1).toInt(), int(ttBorrow));
        // A further "下一步" builds the grid anew from the document.
        page->btnstep1->click();
        // Edits made in the review grid are lost by going back and forward again: row 2 was 借出 on
        // 信用卡 and is again 资金划转 on 工资卡.
        page->tbxstep2->click();
        QCOMPARE(grid->Cells(stcType, 2), QStringLiteral("资金划转"));
        QCOMPARE(grid->Objects(stcAcctA, 2).toInt(), fx.Acct("工资卡"));
    }

    // "保存配置" keeps the mappings for the service; a failure half-way
    // keeps the old ones whole.
    void saveRules()
    {
        TPageFixture fx;
        TGlobalObject &g = fx.G();
        // Takes the place of the message boxes and records their texts, so a press that reports
        // something does not wait for an answer.
        TRecordingMessages messages;
        const QString xml = Xml(QStringLiteral("随手记"), {
            {{"CurrA", "RMB"}, {"AcctA", "招行卡"}, {"Category", "红包"}, {"Category@CateType", "1"}},
            {{"AcctA", "建行卡"}, {"Category", "外快"}},
        });
        // Lays each rule out as vendor/type/source/target/flag in a fixed order, so one comparison
        // covers the whole table, including rows that should not be there.
        auto rules = [&g] {
            return Strings(g, QStringLiteral("SELECT RuleVendor||'/'||RuleType||'/'||RuleSource||'/'||RuleDest||'/'||"
                                             "RuleFlag FROM SyncNetRule ORDER BY RuleType,RuleSource"));
        };
        auto options = [&g] {
            return Strings(g, QStringLiteral("SELECT OptionName||'='||OptionValue||'/'||OptionFlag FROM SyncNetOption "
                                             "WHERE RuleVendor='随手记' ORDER BY OptionName"));
        };
        {
            // The page lives in a block of its own. It is gone before the next one opens, so
            // whatever the second page shows must have come from the book.
            auto page = fx.Open(xml);
            page->gridcurr->SetCells(1, 1, QStringLiteral("人民币"));
            // Row 2 is 招行卡. Row 1, 建行卡, is left open so that it takes the default account in the
            // next step.
            page->gridacct->SetCells(1, 2, QStringLiteral("工资卡"));
            page->cbdefaultacct->AssignValue(fx.Acct("信用卡"), QStringLiteral("信用卡"));
            page->tbxstep2->click();
            QVERIFY(page->pgcmain->isTabVisible(1));
            page->btnsavematch->click();
            QCOMPARE(messages.messages, QStringList{QStringLiteral("保存成功！")});
        }
        // Targets filled in from a default are saved just like chosen ones. 外快 has no CateType, so
        // it gets the income default 102; 红包 is an expense and gets 103; 建行卡 gets 信用卡.
        const QStringList saved{
            QStringLiteral("随手记/0/RMB/%1/0").arg(kCNY),
            QStringLiteral("随手记/1/外快/%1/0").arg(g.Code().InexSysID(102)),
            QStringLiteral("随手记/1/红包/%1/0").arg(g.Code().InexSysID(103)),
            QStringLiteral("随手记/2/建行卡/%1/0").arg(fx.Acct("信用卡")),
            QStringLiteral("随手记/2/招行卡/%1/0").arg(fx.Acct("工资卡")),
        };
        QCOMPARE(rules(), saved);
        // Sorted by name, the account option comes last. The check at the end of this test relies
        // on that when it takes options().last().
        QCOMPARE(options(), QStringList({QStringLiteral("缺省支出=%1/").arg(g.Code().InexSysID(103)),
                                         QStringLiteral("缺省收入=%1/").arg(g.Code().InexSysID(102)),
                                         QStringLiteral("缺省账户=%1/").arg(fx.Acct("信用卡"))}));
        // The page built again finds the rules.
        auto page = fx.Open(xml);
        QCOMPARE(Rows(page->gridcurr), QStringList{QStringLiteral("RMB|人民币")});
        QCOMPARE(Rows(page->gridacct), QStringList({QStringLiteral("建行卡|信用卡"), QStringLiteral("招行卡|工资卡")}));
        QCOMPARE(page->cbdefaultacct->text(), QStringLiteral("信用卡"));
        // A failure between the rows keeps the old rules and options.
        page->cbdefaultacct->AssignValue(fx.Acct("现金"), QStringLiteral("现金"));
        page->tbxstep2->click();
        // Throws while the save is under way. The old rows can come back only if everything was
        // written in one transaction, which is what the comparison with saved proves.
        page->OnSaveStep = [](int step) {
            if (step == 2)
                throw EVtError(QStringLiteral("磁盘已满"));
        };
        messages.messages.clear();
        page->btnsavematch->click();
        // Exactly one message, and it starts with the cause: the failed save must not also report
        // success.
        QCOMPARE(messages.messages.size(), 1);
        QVERIFY(messages.messages[0].startsWith(QStringLiteral("磁盘已满")));
        QCOMPARE(rules(), saved);
        // The option still names 信用卡, not the 现金 chosen before the failed save. The slash at the
        // end is followed by the empty flag.
        QVERIFY(options().last().endsWith(QString::number(fx.Acct("信用卡")) + QLatin1Char('/')));
    }

    // Entering one row: every check in its order, with its message.
    void entering_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("acctA");
        QTest::addColumn<QString>("currA");
        QTest::addColumn<QString>("debitA");
        QTest::addColumn<QString>("creditA");
        QTest::addColumn<QString>("acctB");
        QTest::addColumn<QString>("currB");
        QTest::addColumn<QString>("debitB");
        QTest::addColumn<QString>("creditB");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("message"); // "" with a new transaction, "-" refused without a message
        // Takes plain literals and converts them from UTF-8 in one place, which keeps the table
        // below readable. An empty account, currency or category becomes ID 0 in the test.
        auto row = [](const char *name, TTranType type, const char *acctA, const char *currA, const char *debitA,
                      const char *creditA, const char *acctB, const char *currB, const char *debitB,
                      const char *creditB, const char *category, const char *message) {
            QTest::newRow(name) << int(type) << QString::fromUtf8(acctA) << QString::fromUtf8(currA)
                                << QString::fromUtf8(debitA) << QString::fromUtf8(creditA) << QString::fromUtf8(acctB)
                                << QString::fromUtf8(currB) << QString::fromUtf8(debitB) << QString::fromUtf8(creditB)
                                << QString::fromUtf8(category) << QString::fromUtf8(message);
        };
        // Income and expense.
        row("expense", ttExpense, "现金", "人民币", "", "30", "", "", "", "", "早午晚餐", "");
        // The credit card takes dollars, while the current account in the next row refuses them:
        // whether a currency fits depends on the account.
        row("card income in dollars", ttIncome, "信用卡", "美元", "10", "", "", "", "", "", "奖金收入", "");
        row("current account in dollars", ttIncome, "工资卡", "美元", "10", "", "", "", "", "", "奖金收入",
            "美元与账户币种不一致");
        row("no category", ttIncome, "现金", "人民币", "10", "", "", "", "", "", "", "收支类型不存在");
        row("not a money account", ttExpense, "股票", "人民币", "", "1", "", "", "", "", "早午晚餐",
            "股票必须为资金账户");
        // The message starts with the account's name. Here the name is empty, so only the rest of
        // the sentence remains.
        row("no account", ttExpense, "", "人民币", "", "1", "", "", "", "", "早午晚餐", "必须为资金账户");
        row("no currency", ttExpense, "现金", "", "", "1", "", "", "", "", "早午晚餐", "币种不存在");
        row("both amounts", ttExpense, "现金", "人民币", "1", "1", "", "", "", "", "早午晚餐", "收入支出不能同时填写");
        // The category decides over the type: a row marked as income with an expense category is
        // accepted and stored as an expense.
        row("expense category by type", ttIncome, "现金", "人民币", "", "8", "", "", "", "", "早午晚餐", "");
        // Adjustments.
        row("adjust", ttAdjust, "现金", "人民币", "5", "", "", "", "", "", "", "");
        // Adjusting a receivable is allowed, although the same account is refused for expenses and
        // transfers. Shares are refused here too.
        row("adjust a receivable", ttAdjust, "应收公司A", "人民币", "5", "", "", "", "", "", "", "");
        row("adjust shares", ttAdjust, "股票", "人民币", "5", "", "", "", "", "", "", "股票必须为资金账户");
        row("adjust both", ttAdjust, "现金", "人民币", "5", "5", "", "", "", "", "", "收入支出不能同时填写");
        // Transfers and the other two-sided kinds.
        row("transfer", ttTransfer, "工资卡", "人民币", "", "100", "现金", "人民币", "100", "", "", "");
        // In a two-sided row an empty currency is taken from the account. An expense without a
        // currency is refused, as shown above.
        row("transfer, currency from the account", ttTransfer, "工资卡", "", "", "100", "现金", "", "100", "", "", "");
        row("transfer from a receivable", ttTransfer, "应收公司A", "人民币", "", "1", "现金", "人民币", "1", "", "",
            "应收公司A必须为资金账户");
        row("same accounts", ttTransfer, "工资卡", "人民币", "", "1", "工资卡", "人民币", "1", "", "",
            "账户与对方账户不能同为工资卡");
        row("side A currency", ttTransfer, "工资卡", "美元", "", "1", "现金", "人民币", "1", "", "",
            "美元与账户币种不一致");
        row("side A both", ttTransfer, "工资卡", "人民币", "1", "1", "现金", "人民币", "", "", "",
            "收入支出不能同时填写");
        row("side B not money", ttDeposit, "工资卡", "人民币", "", "1", "应收公司A", "人民币", "1", "", "",
            "应收公司A必须为资金账户");
        row("side B currency", ttWithDraw, "工资卡", "人民币", "", "1", "现金", "美元", "1", "", "",
            "美元与账户币种不一致");
        row("side B both", ttTransfer, "工资卡", "人民币", "", "1", "现金", "人民币", "1", "1", "",
            "收入支出不能同时填写");
        // Both sides are filled correctly on their own, but 2 leaves the one account and 1 reaches
        // the other.
        row("unbalanced", ttTransfer, "工资卡", "人民币", "", "2", "现金", "人民币", "1", "", "", "收入支出填写错误");
        row("card repayment", ttCardPay, "信用卡", "人民币", "50", "", "工资卡", "人民币", "", "50", "", "");
        // Loans.
        row("lend", ttLend, "应收公司A", "", "100", "", "现金", "", "", "100", "", "");
        // A lend raises the receivable, so the amount belongs in DebitA and CreditB. A borrow is
        // the mirror image, with CreditA and DebitB. The reversed forms are refused.
        row("lend backwards", ttLend, "应收公司A", "", "", "100", "现金", "", "100", "", "", "收入支出填写错误");
        row("borrow with DebitA", ttBorrow, "房贷", "", "100", "", "工资卡", "", "", "100", "", "收入支出填写错误");
        row("borrow", ttBorrow, "房贷", "", "", "100", "工资卡", "", "100", "", "", "");
        row("lend on cash", ttLend, "现金", "", "100", "", "工资卡", "", "", "100", "", "现金必须为借贷账户");
        // "-" stands for a refusal that gives no text: ImportRow returns 0 and leaves the message
        // empty.
        row("lend without account", ttLend, "", "", "100", "", "工资卡", "", "", "100", "", "-");
        // Types the page does not enter.
        row("securities", ttSecuBuy, "股票", "人民币", "", "100", "证券资金", "", "100", "", "", "-");
        row("no type", ttNone, "现金", "人民币", "", "1", "", "", "", "", "", "-");
        // A record without any amount enters nothing, whatever its kind.
        row("expense of nothing", ttExpense, "现金", "人民币", "", "", "", "", "", "", "早午晚餐", "金额为零，未导入");
        // "0" and "0.00" are both zero amounts. The two sides agree, so this row passes the
        // balance rule and is stopped by the zero check.
        row("transfer of nothing", ttTransfer, "工资卡", "人民币", "", "0", "现金", "人民币", "0.00", "", "",
            "金额为零，未导入");
    }
    void entering()
    {
        QFETCH(int, type);
        QFETCH(QString, acctA);
        QFETCH(QString, currA);
        QFETCH(QString, debitA);
        QFETCH(QString, creditA);
        QFETCH(QString, acctB);
        QFETCH(QString, currB);
        QFETCH(QString, debitB);
        QFETCH(QString, creditB);
        QFETCH(QString, category);
        QFETCH(QString, message);
        TPageFixture fx;
        TGlobalObject &g = fx.G();
        // Opened with iwBank and without records: the row goes directly into ImportRow, and the
        // kind must reappear below as the stored InputWay.
        auto page = fx.Open(Xml(QStringLiteral("随手记"), {}), iwBank);
        TRowTran t;
        t.TranDate = TDateTime::Encode(2014, 12, 20);
        t.TranType = TTranType(type);
        auto acct = [&fx](const QString &name) { return name.isEmpty() ? 0 : fx.fixture.AcctID(name); };
        auto curr = [&g](const QString &name) { return name.isEmpty() ? 0 : g.CurrencyList()->GetIDByName(name); };
        t.AcctA = acctA;
        t.AcctIDA = acct(acctA);
        t.CurrA = currA;
        t.CurrIDA = curr(currA);
        t.AcctB = acctB;
        t.AcctIDB = acct(acctB);
        t.CurrB = currB;
        t.CurrIDB = curr(currB);
        // value() is sound for this table, since its amounts all read and a blank one gives 0.
        t.DebitA = VtSyncReadMoney(debitA).value();
        t.CreditA = VtSyncReadMoney(creditA).value();
        t.DebitB = VtSyncReadMoney(debitB).value();
        t.CreditB = VtSyncReadMoney(creditB).value();
        t.Category = category;
        // Income is tried first and expense second, as a category name is looked up per type and
        // the table gives the name alone.
        t.CategoryID = category.isEmpty() ? 0 : g.InexCategoryList()->GetIDByName(category, 0);
        if (t.CategoryID == 0 && !category.isEmpty())
            t.CategoryID = g.InexCategoryList()->GetIDByName(category, 1);
        t.Balance = Money(77);
        t.TranNum = QStringLiteral("N1");
        t.Institution = QStringLiteral("商家甲");
        t.Payee = QStringLiteral("李四");
        t.Comment = QStringLiteral("导入");
        // Compared after the call, so a refusal that still left a record behind would show.
        const int before = g.SqlOneValue(QStringLiteral("SELECT Count(*) FROM TranRecord")).toInt();
        QString got;
        const int id = page->ImportRow(t, got);
        const int after = g.SqlOneValue(QStringLiteral("SELECT Count(*) FROM TranRecord")).toInt();
        // The row's date is noted whether or not the row is accepted, so this check stands before
        // the branch for refusals.
        QCOMPARE(page->SourceDate, t.TranDate);
        if (!message.isEmpty()) {
            QCOMPARE(id, 0);
            QCOMPARE(got, message == QLatin1String("-") ? QString() : message);
            // A refusal must be complete: no ID, the expected text and an unchanged number of
            // records.
            QCOMPARE(after, before);
            return;
        }
        QVERIFY2(id > 0, qPrintable(got));
        // The transaction has to be created with the type it was stored as. That is the row's own
        // type except for the income row with 早午晚餐, which was stored as an expense.
        std::unique_ptr<TTransact> stored = CreateTransact(TTranType(type == ttIncome && category == QStringLiteral("早午晚餐") ? ttExpense : type), &g);
        stored->LoadByID(id);
        QCOMPARE(stored->TranID(), id);
        QCOMPARE(stored->InputWay(), int(iwBank));
        QCOMPARE(stored->TranBalance(), Money(77));
        QCOMPARE(stored->TranNum(), QStringLiteral("N1"));
        QCOMPARE(stored->Payee(), QStringLiteral("李四"));
        QCOMPARE(stored->Comment(), QStringLiteral("导入"));
        QCOMPARE(stored->AcctIDA(), t.AcctIDA);
        // For loans the other side is held in lists. The table left the currency empty, so kCNY
        // here proves that it was taken from the account.
        if (type == ttLend || type == ttBorrow) {
            QCOMPARE(stored->AcctList, QStringList{QString::number(t.AcctIDB)});
            QCOMPARE(stored->CurrList, QStringList{QString::number(kCNY)});
            QCOMPARE(stored->AmountList, QStringList{QStringLiteral("100")});
        }
    }

    // The run: ticked rows not yet marked, one batch per press, the links,
    // the data date, and the second press after a correction.
    void runLog()
    {
        TPageFixture fx;
        TGlobalObject &g = fx.G();
        // Three outcomes in one run: the first record is entered, the second is refused because a
        // receivable is no money account, and the third is left unticked below.
        const QString xml = Xml(QStringLiteral("随手记"), {
            {{"TranDate", "2014-07-01"}, {"TranType", "支出"}, {"TranType@TypeID", "3"}, {"AcctA", "现金"},
             {"Category", "早午晚餐"}, {"Category@CateType", "1"}, {"CreditA", "20"}},
            {{"TranDate", "2014-07-09"}, {"TranType", "支出"}, {"TranType@TypeID", "3"}, {"AcctA", "应收公司A"},
             {"Category", "早午晚餐"}, {"Category@CateType", "1"}, {"CreditA", "30"}},
            {{"TranDate", "2014-07-05"}, {"TranType", "收入"}, {"TranType@TypeID", "2"}, {"AcctA", "工资卡"},
             {"Category", "奖金收入"}, {"DebitA", "40"}},
        });
        auto page = fx.Open(xml, iwNet, QStringLiteral("网大账本"));
        page->tbxstep2->click();
        VtGrid *grid = page->gridtran;
        QCOMPARE(grid->RowCount(), 4);
        grid->SetCheckBoxState(stcImport, 3, false);
        // A text of its own in an unticked row: it must still be there after the run, which shows
        // that the run passes over such rows without touching their result.
        grid->SetCells(stcResult, 3, QStringLiteral("稍后"));
        page->btnbeginimport->click();
        QCOMPARE(Column(grid, stcResult), QStringList({QStringLiteral("√"), QStringLiteral("应收公司A必须为资金账户"),
                                                       QStringLiteral("稍后")}));
        QCOMPARE(grid->FontColor(stcResult, 1), QColor::fromRgba(VtThemeColor::Entered));
        QCOMPARE(grid->FontColor(stcResult, 2), QColor::fromRgba(VtThemeColor::Error));
        QCOMPARE(page->btnbeginimport->text(), QStringLiteral("导入未成功的交易"));
        // The buttons must be usable again after a run that had a refusal, otherwise the
        // correction below could not be entered.
        QVERIFY(page->btnbeginimport->isEnabled() && page->btnstep1->isEnabled() && page->btnsavematch->isEnabled());
        // One line per run: ID, kind, service, count and data date. A run without a data date
        // shows "-".
        auto batches = [&g] {
            return Strings(g, QStringLiteral("SELECT SyncID||'/'||SyncType||'/'||SyncSource||'/'||SyncCount||'/'||"
                                             "CASE WHEN IFNULL(SyncDataDate,'')='' THEN '-' ELSE substr(SyncDataDate,1,10) END FROM SyncMaster ORDER BY SyncID"));
        };
        // The next sync goes on after 07-08: 07-09 was refused (07-05, left
        // out by the user, holds nothing back).
        QCOMPARE(batches(), QStringList{QStringLiteral("1/%1/网大账本/1/2014-07-08").arg(iwNet)});
        // Each entered record is tied to its run through SyncDetail. SyncWay is 0 for records that
        // the run entered.
        auto links = [&g] {
            return Strings(g, QStringLiteral("SELECT D.SyncID||'/'||R.InputWay||'/'||D.SyncWay FROM SyncDetail D,"
                                             "TranRecord R WHERE D.TranID=R.TranID ORDER BY D.SyncID,D.TranID"));
        };
        // One link for the one row that went in; the refused and the unticked row have none.
        QCOMPARE(links(), QStringList{QStringLiteral("1/%1/0").arg(iwNet)});
        // Corrected and ticked again: only the rows without the mark go in.
        grid->SetCells(stcAcctA, 2, QStringLiteral("信用卡"));
        page->TranCellEdited(stcAcctA, 2);
        grid->SetCheckBoxState(stcImport, 3, true);
        page->btnbeginimport->click();
        QCOMPARE(Column(grid, stcResult), QStringList({QStringLiteral("√"), QStringLiteral("√"), QStringLiteral("√")}));
        // The first batch is left as it was and the second counts only its own two rows. With
        // nothing refused any more, the date moves to the latest record, 07-09.
        QCOMPARE(batches(), QStringList({QStringLiteral("1/%1/网大账本/1/2014-07-08").arg(iwNet),
                                         QStringLiteral("2/%1/网大账本/2/2014-07-09").arg(iwNet)}));
        // One link from the first run and two from the second. A third press that entered the
        // first row again would make it 4.
        QCOMPARE(links().size(), 3);
        // A press with nothing left is a run of its own, with count 0.
        page->btnbeginimport->click();
        QCOMPARE(batches().last(), QStringLiteral("3/%1/网大账本/0/-").arg(iwNet));
    }

    // A record whose date or amount does not read shows its text and the
    // reason in its row; entering refuses it and the book gains nothing
    // from it, until the cell is mended.
    void unreadableRecords_data()
    {
        // Each row spoils one element of an otherwise good record, so the reason in the result
        // cell can come from that element alone.
        QTest::addColumn<QString>("element");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("mended");
        const QString date = QStringLiteral("日期无效");
        QTest::newRow("day past the month") << "TranDate" << "2014-02-29" << int(stcDate) << date << "2014-02-28";
        QTest::newRow("month 13") << "TranDate" << "2014-13-01" << int(stcDate) << date << "2014-12-01";
        QTest::newRow("month first") << "TranDate" << "11/13/2014" << int(stcDate) << date << "2014-11-13";
        QTest::newRow("card number") << "TranDate" << "6222021234567890" << int(stcDate) << date << "20141113";
        QTest::newRow("yuan") << "CreditA" << "30元" << int(stcCreditA) << "金额无效：30元" << "30";
        QTest::newRow("currency word") << "CreditA" << "RMB 12.00" << int(stcCreditA) << "金额无效：RMB 12.00"
                                       << "12.00";
        QTest::newRow("blank thousands") << "CreditA" << "1 234.50" << int(stcCreditA) << "金额无效：1 234.50"
                                         << "1,234.50";
        // A readable number that is too large gets a message of its own, different from text that
        // is no number.
        QTest::newRow("beyond the limit") << "CreditA" << "100000000000" << int(stcCreditA)
                                          << "金额超出范围：100000000000" << "8";
        // The balance is checked like an amount although it is not booked. Mending it means
        // emptying the cell, since a blank balance is allowed.
        QTest::newRow("balance") << "TranBalance" << "余额不详" << int(stcBalance) << "金额无效：余额不详" << "";
    }
    void unreadableRecords()
    {
        QFETCH(QString, element);
        QFETCH(QString, text);
        QFETCH(int, column);
        QFETCH(QString, reason);
        QFETCH(QString, mended);
        TPageFixture fx;
        TGlobalObject &g = fx.G();
        TRec record{{"TranDate", "2014-07-09"}, {"TranType", "支出"}, {"TranType@TypeID", "3"}, {"AcctA", "现金"},
                    {"Category", "早午晚餐"}, {"Category@CateType", "1"}, {"CreditA", "8"}, {"TranBalance", "1"}};
        // The binding is by reference, so this changes the record in place. Names are unique
        // within the record, so one value is replaced.
        for (auto &[name, value] : record)
            if (name == element)
                value = text;
        auto page = fx.Open(Xml(QStringLiteral("随手记"), {record}));
        page->tbxstep2->click();
        VtGrid *grid = page->gridtran;
        QCOMPARE(grid->RowCount(), 2);
        // The service's own text stays visible in the cell, so the user sees what has to be
        // corrected.
        QCOMPARE(grid->Cells(column, 1), text);
        QCOMPARE(grid->Cells(stcResult, 1), reason);
        const int before = g.SqlOneValue(QStringLiteral("SELECT Count(*) FROM TranRecord")).toInt();
        page->btnbeginimport->click();
        // The press neither clears nor replaces the reason found while the grid was built.
        QCOMPARE(grid->Cells(stcResult, 1), reason);
        QCOMPARE(grid->FontColor(stcResult, 1), QColor::fromRgba(VtThemeColor::Error));
        QCOMPARE(g.SqlOneValue(QStringLiteral("SELECT Count(*) FROM TranRecord")).toInt(), before);
        QCOMPARE(g.SqlOneValue(QStringLiteral("SELECT Count(*) FROM SyncDetail")).toInt(), 0);
        // Mended in the grid, the row goes in with what the cell now says.
        grid->SetCells(column, 1, mended);
        page->btnbeginimport->click();
        QCOMPARE(grid->Cells(stcResult, 1), QStringLiteral("√"));
        QCOMPARE(g.SqlOneValue(QStringLiteral("SELECT Count(*) FROM TranRecord")).toInt(), before + 1);
    }

    // A database error at the third row: the two rows before it stay entered
    // and linked, the batch counts them and goes on after the last of them,
    // the failed row says why and the error is said in one sentence.
    void databaseErrorMidRun()
    {
        TPageFixture fx;
        TGlobalObject &g = fx.G();
        TRecordingMessages messages;
        QList<TRec> records;
        // The amounts 1 to 4 and the days 08-01 to 08-04 run in step, so count and date tell which
        // rows went in.
        for (int i = 1; i <= 4; ++i)
            records << TRec{{"TranDate", QStringLiteral("2014-08-0%1").arg(i)}, {"TranType", "支出"},
                            {"TranType@TypeID", "3"}, {"AcctA", "现金"}, {"Category", "早午晚餐"},
                            {"Category@CateType", "1"}, {"CreditA", QString::number(i)}};
        auto page = fx.Open(Xml(QStringLiteral("随手记"), records));
        page->tbxstep2->click();
        int added = 0;
        // The hook is called after a row has been added, so the third record already exists when
        // the error comes. The count below, before + 2, shows that it was taken back with its
        // transaction while the two earlier ones stayed.
        page->OnRowAdded = [&added](int) {
            if (++added == 3)
                throw EVtError(QStringLiteral("数据库写入失败"));
        };
        const int before = g.SqlOneValue(QStringLiteral("SELECT Count(*) FROM TranRecord")).toInt();
        page->btnbeginimport->click();
        QCOMPARE(g.SqlOneValue(QStringLiteral("SELECT Count(*) FROM TranRecord")).toInt(), before + 2);
        QCOMPARE(g.SqlOneValue(QStringLiteral("SELECT Count(*) FROM SyncDetail")).toInt(), 2);
        // The count is that of the entered rows, and the date is the day before the first row left
        // out: 08-03 failed, so 08-02.
        QCOMPARE(Strings(g, QStringLiteral("SELECT SyncCount||'/'||substr(SyncDataDate,1,10) FROM SyncMaster")),
                 QStringList{QStringLiteral("2/2014-08-02")});
        // The run ends at the failed row. The fourth was not tried and its result stays empty, so
        // the next press takes it up along with the third.
        QCOMPARE(Column(page->gridtran, stcResult),
                 QStringList({QStringLiteral("√"), QStringLiteral("√"), QStringLiteral("写入账本失败"), QString()}));
        QCOMPARE(page->gridtran->FontColor(stcResult, 3), QColor::fromRgba(VtThemeColor::Error));
        // Two of four entered, so 2 and 2. The text of the error itself does not appear in the
        // message; the user gets the general reason.
        QCOMPARE(messages.messages,
                 QStringList{QStringLiteral("已导入2笔，2笔未导入（写入账本失败）。可点击“导入未成功的交易”重试")});
        QVERIFY(page->btnbeginimport->isEnabled());
    }

    // Week after week against a stand-in service: a press with nothing left,
    // a week with nothing new pressed anyway and a refused row corrected and
    // entered by a second press never move the next sync back; every record
    // is entered once and the month before the first sync is never asked for.
    void weeklySyncs()
    {
        TPageFixture fx;
        TGlobalObject &g = fx.G();
        TRecordingMessages messages;
        // 六月 lies before the first sync's range. 乙 names a receivable and will be refused, so the
        // first week needs a correction.
        const TService service{{Spend("2014-06-20", "9", "六月"), Spend("2014-08-01", "1", "甲"),
                                Spend("2014-08-02", "2", "乙", "应收公司A"), Spend("2014-08-05", "5", "丙"),
                                Spend("2014-08-12", "12", "丁")}};
        auto page = Week(fx, service, 8, 6);
        // The sync of 08-06 is the first one for this service; its range leaves out 06-20 and
        // takes in the three records up to 08-05.
        QCOMPARE(Column(page->gridtran, stcComment), QStringList({"甲", "乙", "丙"}));
        page->btnbeginimport->click();
        QCOMPARE(Column(page->gridtran, stcResult).at(1), QStringLiteral("应收公司A必须为资金账户"));
        page->gridtran->SetCells(stcAcctA, 2, QStringLiteral("现金"));
        page->TranCellEdited(stcAcctA, 2);
        page->btnbeginimport->click();
        // This run is logged with count 0 and no date. If the range were computed from the latest
        // batch alone, the next sync would start over from the beginning.
        page->btnbeginimport->click(); // nothing left
        page = Week(fx, service, 8, 13);
        // Only 丁 of 08-12 is sent: the range now starts after 08-05 despite the empty run that
        // came last.
        QCOMPARE(Column(page->gridtran, stcComment), QStringList({"丁"}));
        page->btnbeginimport->click();
        page = Week(fx, service, 8, 20); // nothing new, pressed anyway
        // Just the header. The page opens and takes the step even when the service has nothing to
        // send.
        QCOMPARE(page->gridtran->RowCount(), 1);
        page->btnbeginimport->click();
        page = Week(fx, service, 8, 27);
        QCOMPARE(page->gridtran->RowCount(), 1);
        // The last entered record is of 08-12, so the next range starts on the 13th. The two empty
        // runs did not change this.
        QCOMPARE(VtSyncRange(g, iwNet, QStringLiteral("随手记"), TDateTime::Now()).FromDate.Date(), QDate(2014, 8, 13));
        // Each comment once, and 六月 absent. A range that reached back would show as a count of 2
        // or as an extra line.
        QCOMPARE(Entered(g), QStringList({"丁:1", "丙:1", "乙:1", "甲:1"}));
        QCOMPARE(messages.messages, QStringList());
    }

    // The service lists newest first and the third of five rows fails: the
    // next sync goes on from the oldest record not entered, shows the two
    // the book holds unticked, and every record ends in the book once.
    void errorHalfWayNewestFirst()
    {
        TPageFixture fx;
        TGlobalObject &g = fx.G();
        TRecordingMessages messages;
        // Newest first means that the rows entered before the error are the latest ones. Going on
        // after the last entered day would lose 甲, 乙 and 丙.
        const TService service{{Spend("2014-08-05", "5", "戊"), Spend("2014-08-04", "4", "丁"),
                                Spend("2014-08-03", "3", "丙"), Spend("2014-08-02", "2", "乙"),
                                Spend("2014-08-01", "1", "甲")}};
        auto page = Week(fx, service, 8, 6);
        int added = 0;
        page->OnRowAdded = [&added](int) {
            if (++added == 3)
                throw EVtError(QStringLiteral("INSERT INTO SyncDetail: database or disk is full"));
        };
        page->btnbeginimport->click();
        QCOMPARE(Column(page->gridtran, stcResult), QStringList({QStringLiteral("√"), QStringLiteral("√"),
                                                                 QStringLiteral("写入账本失败"), QString(), QString()}));
        QCOMPARE(messages.messages,
                 QStringList{QStringLiteral("已导入2笔，3笔未导入（写入账本失败）。可点击“导入未成功的交易”重试")});
        // 戊 of 08-05 and 丁 of 08-04 are in the book; the row of 08-03 was taken back.
        QCOMPARE(Entered(g), QStringList({"丁:1", "戊:1"}));

        page = Week(fx, service, 8, 13);
        const QString inBook = QStringLiteral("与账本中已有记录相同");
        // All five are sent again, since the oldest record not entered, 甲 of 08-01, decides where
        // the range starts.
        QCOMPARE(Column(page->gridtran, stcComment), QStringList({"戊", "丁", "丙", "乙", "甲"}));
        QCOMPARE(Column(page->gridtran, stcResult), QStringList({inBook, inBook, QString(), QString(), QString()}));
        QCOMPARE(messages.messages.last(), VtRepeatCountText(5, 2)
                                               + QStringLiteral("这些记录已取消勾选；仍要导入的，请勾选后再点“开始导入”。"));
        // Starts as true so that the check below passes only if the grid really reported an
        // unticked box.
        bool checked = true;
        QVERIFY(page->gridtran->GetCheckBoxState(stcImport, 1, checked) && !checked);
        // The new page has no hook, so this run goes through. The two marked rows are unticked and
        // passed over, which keeps them at one record each.
        page->btnbeginimport->click();
        QCOMPARE(Entered(g), QStringList({"丁:1", "丙:1", "乙:1", "戊:1", "甲:1"}));
        // With nothing left open, the range moves on to the day after the latest record, 08-05.
        QCOMPARE(VtSyncRange(g, iwNet, QStringLiteral("随手记"), TDateTime::Now()).FromDate.Date(), QDate(2014, 8, 6));
    }

    // A record the page cannot enter holds the next sync back while it is
    // ticked; unticked, the user leaves it out and the sync moves on.
    void refusedRecordHoldsTheSyncBack_data()
    {
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<QString>("dataDate");
        // The refused record is of 08-01, so the sync may claim no more than the day before it,
        // even though 08-03 was entered. Left out by the user it no longer counts, and the date is
        // that of the entered record.
        QTest::newRow("ticked") << true << "2014-07-31";
        QTest::newRow("left out") << false << "2014-08-03";
    }
    void refusedRecordHoldsTheSyncBack()
    {
        QFETCH(bool, ticked);
        QFETCH(QString, dataDate);
        TPageFixture fx;
        TGlobalObject &g = fx.G();
        // The account 股票 is no money account, so the first record is refused by the same check as
        // in the entering table.
        auto page = fx.Open(Xml(QStringLiteral("随手记"), {Spend("2014-08-01", "7", "股票", "股票"), Spend("2014-08-03", "3", "面")}));
        page->tbxstep2->click();
        page->gridtran->SetCheckBoxState(stcImport, 1, ticked);
        page->btnbeginimport->click();
        // The second row goes in in both cases; a refused row before it does not end the run.
        QCOMPARE(Column(page->gridtran, stcResult).at(1), QStringLiteral("√"));
        QCOMPARE(Strings(g, QStringLiteral("SELECT substr(SyncDataDate,1,10) FROM SyncMaster")), QStringList{dataDate});
    }

    // A record typed by hand and then sent by the service is said and shown
    // unticked; a second identical record sent is another record.
    void recordInBookAlready()
    {
        TPageFixture fx;
        TGlobalObject &g = fx.G();
        TRecordingMessages messages;
        // Matches what Spend sends in date, account, category, amount and comment, but is entered
        // through the transaction itself and so carries no link to a sync.
        std::unique_ptr<TTransact> typed = CreateTransact(ttExpense, &g);
        typed->SetTranDate(TDateTime::Encode(2014, 7, 3));
        typed->SetAcctIDA(fx.Acct("现金"));
        typed->SetCategoryID(fx.Category("早午晚餐", 1));
        typed->SetCreditA(Money(30));
        typed->SetComment(QStringLiteral("午饭"));
        VtInTrans(g, QStringLiteral("test"), QStringLiteral("typed"), [&] { QVERIFY(typed->Add()); });
        auto page = fx.Open(Xml(QStringLiteral("随手记"), {Spend("2014-07-03", "30", "午饭"), Spend("2014-07-03", "30", "午饭"),
                                                         Spend("2014-07-04", "8", "地铁")}));
        page->tbxstep2->click();
        // One record in the book can account for one of the two identical records sent. The second
        // counts as a purchase of its own and stays ticked.
        QCOMPARE(page->RepeatCount(), 1);
        QCOMPARE(messages.messages.value(0), VtRepeatCountText(3, 1)
                                                 + QStringLiteral("这些记录已取消勾选；仍要导入的，请勾选后再点“开始导入”。"));
        QCOMPARE(Column(page->gridtran, stcResult),
                 QStringList({QStringLiteral("与账本中已有记录相同"), QString(), QString()}));
        page->btnbeginimport->click();
        QCOMPARE(Column(page->gridtran, stcResult),
                 QStringList({QStringLiteral("与账本中已有记录相同"), QStringLiteral("√"), QStringLiteral("√")}));
        // The typed record and the second one sent. Three would mean the marked row was entered as
        // well, and one would mean that both were taken for repeats.
        QCOMPARE(g.SqlOneValue(QStringLiteral("SELECT COUNT(*) FROM TranDetail WHERE Comment='午饭'")).toInt(), 2);
    }

    // A lend is stored as two records: the run links both, so its details
    // show what it moved (现金 -100).
    void lendDetails()
    {
        TPageFixture fx;
        TGlobalObject &g = fx.G();
        // The amounts stand as a lend requires: DebitA on the receivable and CreditB on the cash
        // account.
        auto page = fx.Open(Xml(QStringLiteral("随手记"),
                                {{{"TranDate", "2014-07-10"}, {"TranType", "借出"}, {"TranType@TypeID", "43"},
                                  {"AcctA", "应收公司A"}, {"DebitA", "100"}, {"AcctB", "现金"}, {"CreditB", "100"}}}));
        page->tbxstep2->click();
        page->btnbeginimport->click();
        QCOMPARE(Column(page->gridtran, stcResult), QStringList{QStringLiteral("√")});
        const int run = g.SqlOneValue(QStringLiteral("SELECT MAX(SyncID) FROM SyncMaster")).toInt();
        // One row in the grid, two records in the book, and both must be linked to the run.
        QCOMPARE(g.SqlOneValue(QStringLiteral("SELECT COUNT(*) FROM SyncDetail WHERE SyncID=:S"), QVariantList{run}).toInt(),
                 2);
        // Adds up debit minus credit of 现金 over the records linked to the run: 0 - 100 = -100. A
        // stored half without a link would be missing from such a sum.
        QCOMPARE(NullToCurr(g.SqlOneValue(QStringLiteral("SELECT SUM(A.Debit-A.Credit) FROM TranBill A,SyncDetail F"
                                                         " WHERE A.TranID=F.TranID AND F.SyncID=:S AND A.AcctID=:A"),
                                          QVariantList{run, fx.Acct("现金")})),
                 Money(-100));
    }

    // A document the page refuses: the message, empty grids, no next step.
    void refusedDocument_data()
    {
        // Apart from the empty text, each document contains a currency X that would fill a row of
        // the currency grid if the document were accepted.
        QTest::addColumn<QString>("xml");
        QTest::newRow("empty") << QString();
        QTest::newRow("doctype") << QStringLiteral("<!DOCTYPE ROOT><ROOT><TranList><T><CurrA>X</CurrA></T></TranList></ROOT>");
        // Well-formed, but the root is spelled Root; names are compared with their case.
        QTest::newRow("other root") << QStringLiteral("<Root><TranList><T><CurrA>X</CurrA></T></TranList></Root>");
        QTest::newRow("broken") << QStringLiteral("<ROOT><TranList><T><CurrA>X</CurrA></T></TranList>");
    }
    void refusedDocument()
    {
        QFETCH(QString, xml);
        TPageFixture fx;
        auto page = fx.Open(xml);
        QCOMPARE(page->lblmessage->text(), VtPlugInRefusedText());
        // Row count 1 is the header alone. Nothing may be taken over from a refused document, not
        // even the part before the place where it breaks off.
        for (VtGrid *grid : {page->gridcurr, page->gridacct, page->gridincome, page->gridexpense})
            QCOMPARE(grid->RowCount(), 1);
        QVERIFY(!page->tbxstep2->isEnabled());
    }
};

// The class uses Q_OBJECT inside a .cpp file, so its generated moc code has to be included at the
// end, after the class is complete.
VT_TEST_CLASS(TestSyncoraPage)
#include "tst_syncorapage.moc"
