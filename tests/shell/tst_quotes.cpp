/*
 * Tests fetching prices for held stocks and funds, from the text of a reply to the figure stored
 * in the book. The first test class feeds reply texts straight to the parsers; the second runs a
 * TNetAdmin against a local fake HTTP server and checks which requests it makes, in what order,
 * and how a run stops; the third builds the holder list from a test book and writes fetched prices
 * back. The helpers at the top tie these together: one set of builders makes the replies, and
 * TargetOf gives the address under which a reply is registered and later expected. A run therefore
 * goes holder list, registered replies, GetHolderPrice, then the marks and counts left in the
 * list.
 */
#include "VtTest.h"

#include "ShellTestKit.h"
#include "VtFakeHttpServer.h"
#include "VtGlobal.h"
#include "VtHttp.h"
#include "VtNet.h"
#include "VtTestBook.h"
#include "VtTranObjectSecurity.h"

#include <QSignalSpy>
#include <QStringEncoder>

namespace {

// The result of Parse is dereferenced unchecked, so the text has to be a readable amount; the
// tests pass literals for that reason.
Money Amount(const char *text)
{
    return *Money::Parse(QString::fromLatin1(text));
}

const QString FundPath = QStringLiteral("/prog/wapsite/stock/v2/ofquery.php");

// A quote of the stock service: the fields joined by ',' in the reply line.
QString StockReply(const QStringList &fields)
{
    // Behind the last field stand exactly four characters: the closing quote, the semicolon, CR
    // and LF. The parser cuts four characters off the end blindly, so this tail must keep its
    // length. Without CR and LF the cut would take "15" from a date ending in 2024-03-15.
    return QStringLiteral("var hq_str_sh600000=\"") + fields.join(QLatin1Char(',')) + QStringLiteral("\";\r\n");
}

// count fields: a name, the price at 3, the date last.
QStringList StockFields(int count, const QString &price = QStringLiteral("10.52"),
                        const QString &date = QStringLiteral("2024-03-15"))
{
    // The name sits at index 0 and the price at index 3, the places the parser's expected results
    // depend on.
    QStringList fields{QStringLiteral("浦发银行"), QStringLiteral("10.40"), QStringLiteral("10.38"), price};
    // Filling stops one short of count so that the date takes the last place. For 31 this adds 26
    // fillers to the four fixed fields, and the date lands at index 30; for 30 it lands at index
    // 29.
    while (fields.size() < count - 1)
        fields << QStringLiteral("100");
    fields << date;
    return fields;
}

// The accumulated value 3.0120 stands between the two wanted values, so a reader that took the
// wrong figure would show up as 3.0120 in a comparison.
QString FundPage(const QString &price, const QString &date)
{
    return QStringLiteral("<html><body>华夏成长<br/>最新净值:%1<br/>累计净值:3.0120<br/>净值日期:%2<br/></body></html>")
        .arg(price, date);
}

QByteArray Gb18030(const QString &text)
{
    // The encoder is looked up by name, and whether Qt knows GB18030 depends on how it was built
    // and on the platform. Aborting here keeps a missing encoder from looking like a string of
    // parser failures.
    QStringEncoder encoder("GB18030");
    if (!encoder.isValid())
        qFatal("no GB18030 encoder");
    return encoder.encode(text);
}

// The reply bodies by kind, as the services send them: GB18030 unless the
// reply names UTF-8.
QByteArray Body(const QString &kind)
{
    if (kind == QLatin1String("good"))
        return Gb18030(StockReply(StockFields(31)));
    // Gives 33 fields. The date stays at index 30 with two fields behind it, which tells a reader
    // that takes the date by index from one that takes the last field.
    if (kind == QLatin1String("withtime"))
        return Gb18030(StockReply(StockFields(31, QStringLiteral("8.01"), QStringLiteral("2024-03-14"))
                                  + QStringList{QStringLiteral("15:00:00"), QStringLiteral("00")}));
    // One field too few: the date is at index 29, so the reply counts as a failed quote.
    if (kind == QLatin1String("short"))
        return Gb18030(StockReply(StockFields(30)));
    if (kind == QLatin1String("none"))
        return "var hq_str_sh600000=;\n";
    // The price cannot be read but the date can, which the parser accepts as a quote with price 0.
    if (kind == QLatin1String("badprice"))
        return Gb18030(StockReply(StockFields(31, QStringLiteral("--"))));
    if (kind == QLatin1String("fund"))
        return Gb18030(FundPage(QStringLiteral("1.2345"), QStringLiteral("2024-03-14")));
    // The charset named in the page has to win over the GB18030 default, or the Chinese markers
    // would not be found and the fund would fail.
    if (kind == QLatin1String("fundutf8"))
        return (QStringLiteral("<meta charset=\"UTF-8\">") + FundPage(QStringLiteral("2.5"), QStringLiteral("2024-03-13")))
            .toUtf8();
    if (kind == QLatin1String("nomark"))
        return "<html><body>no such fund</body></html>";
    // An unknown kind gives an empty body and no error, so a misspelt kind shows up as a failed
    // quote.
    return QByteArray();
}

// "S:code[:flag][:name]", "F:code[:name]" or "<type>:code".
THolder MakeHolder(const QString &text)
{
    // Missing parts are allowed because value() returns a default past the end of the list:
    // "S:600000" becomes a security with flag "sh" and the name "600000". A name for a security
    // needs the flag before it, since the parts go by position.
    const QStringList parts = text.split(QLatin1Char(':'));
    THolder holder;
    const QString kind = parts.value(0);
    // Any other kind is taken as a number, as in "7:AU9999", which gives type 7. Text that is not
    // a number becomes 0.
    holder.ObjeType = kind == QLatin1String("S") ? int(otSecurity) : kind == QLatin1String("F") ? int(otOpenFund) : kind.toInt();
    holder.StandardCode = parts.value(1);
    if (holder.ObjeType == otSecurity) {
        holder.Flag = parts.value(2, QStringLiteral("sh"));
        holder.ObjeName = parts.value(3, holder.StandardCode);
    } else {
        holder.ObjeName = parts.value(2, holder.StandardCode);
    }
    return holder;
}

QString TargetOf(const THolder &holder)
{
    // The code is joined in unescaped, so this matches the request target just for codes of plain
    // letters and digits. Tests with reserved characters must compare against the escaped target
    // themselves.
    return holder.ObjeType == otSecurity ? QStringLiteral("/list=") + holder.Flag + holder.StandardCode
                                         : FundPath + QStringLiteral("?code=") + holder.StandardCode;
}

std::unique_ptr<TNetAdmin> AdminFor(const VtFakeHttpServer &server)
{
    // Feed and news addresses are emptied and the other two point at the fake server, so a quote
    // run stays on this machine. The probe that reports a live network keeps the result
    // independent of the machine's real connection. The server has to outlive the runs; the tests
    // declare it before the client.
    auto admin = std::make_unique<TNetAdmin>();
    admin->SetFeedServer(QString());
    admin->SetNewsServer(QString());
    admin->SetQuoteServer(server.BaseAddress());
    admin->SetFundServer(server.BaseAddress());
    admin->SetNetAliveProbe([] { return true; });
    return admin;
}

// One character per holder in list order, so "0001" means that just the fourth was read. A whole
// run can then be compared with one string.
QString GetedMarks(const QList<THolder> &holders)
{
    QString marks;
    for (const THolder &holder : holders)
        marks += holder.IsGeted ? QLatin1Char('1') : QLatin1Char('0');
    return marks;
}

} // namespace

// ---------------------------------------------------------------------------

class TestQuoteReaders : public QObject
{
    Q_OBJECT
private slots:
    void fields_data()
    {
        // Comma, colon and semicolon all separate, and blanks and # are stripped from the front of
        // a field before it is tested for emptiness. The stock parser counts fields after this
        // step, so a change here moves the index of price and date.
        QTest::addColumn<QString>("value");
        QTest::addColumn<QStringList>("fields");
        QTest::newRow("commas") << QStringLiteral("a,b,c") << QStringList{"a", "b", "c"};
        QTest::newRow("all three separators") << QStringLiteral("15:00:01;x,y") << QStringList{"15", "00", "01", "x", "y"};
        QTest::newRow("empty fields dropped") << QStringLiteral("a,,b,;:c") << QStringList{"a", "b", "c"};
        // Blanks and # are stripped in any mix: " #b" and "## c" give "b" and "c".
        QTest::newRow("blanks and # skipped at the start") << QStringLiteral(" a, #b,## c") << QStringList{"a", "b", "c"};
        QTest::newRow("trailing blanks kept") << QStringLiteral("a ,b") << QStringList{"a ", "b"};
        QTest::newRow("# inside kept") << QStringLiteral("a#b") << QStringList{"a#b"};
        // The stripping leaves nothing of this field, so it is dropped in the same way as an empty
        // one.
        QTest::newRow("field of blanks dropped") << QStringLiteral("a,   ,b") << QStringList{"a", "b"};
        QTest::newRow("only separators") << QStringLiteral(",,:;") << QStringList();
        QTest::newRow("empty") << QString() << QStringList();
    }
    void fields()
    {
        QFETCH(QString, value);
        QFETCH(QStringList, fields);
        QCOMPARE(SplitQuoteFields(value), fields);
    }

    void stockQuote_data()
    {
        // The price and date columns matter in the rows with ok true; the failing rows leave them
        // empty and the test returns before reading them.
        QTest::addColumn<QString>("reply");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("date");

        // The boundary: with 31 fields the date is at index 30 and can be read, with 30 there is
        // nothing at that index.
        QTest::newRow("31 fields") << StockReply(StockFields(31)) << true << "10.52" << "2024-03-15";
        QTest::newRow("30 fields") << StockReply(StockFields(30)) << false << "" << "";
        // The GB18030 body is decoded as UTF-8 here, which garbles the name. That does no harm,
        // because price and date are ASCII and the name is not checked.
        QTest::newRow("with the time after the date") << QString::fromUtf8(Body(QStringLiteral("withtime"))) << true
                                                      << "8.01" << "2024-03-14";
        // The text holds 32 places: 30 filled ones, an empty one and the date. Dropping the empty
        // one leaves 31, with the date at index 30 again.
        QTest::newRow("an empty field is not counted")
            << StockReply(StockFields(31).mid(0, 30) << QString() << QStringLiteral("2024-03-15")) << true << "10.52"
            << "2024-03-15";
        // Dropping the empty price leaves 30 fields, so the reply fails on its count. It is not
        // read as a quote with price 0.
        QTest::newRow("an empty price field shifts the fields")
            << StockReply(StockFields(31, QString())) << false << "" << "";
        // An unreadable price still makes a successful parse, with 0 as the value. Callers have to
        // look at the price as well as the result before they store it.
        QTest::newRow("unreadable price") << StockReply(StockFields(31, QStringLiteral("--"))) << true << "0"
                                          << "2024-03-15";
        QTest::newRow("price beyond the money range") << StockReply(StockFields(31, QStringLiteral("1e30"))) << true
                                                      << "0" << "2024-03-15";
        // The # and the blank go when the fields are split, so the price reader sees "10.52".
        QTest::newRow("blanks and # before the price") << StockReply(StockFields(31, QStringLiteral(" #10.52"))) << true
                                                       << "10.52" << "2024-03-15";
        // The digits after the fourth decimal are 56, so 10.1234 is rounded up to 10.1235.
        QTest::newRow("price rounded to four decimals") << StockReply(StockFields(31, QStringLiteral("10.123456")))
                                                        << true << "10.1235" << "2024-03-15";
        // Unlike the price, an unreadable date fails the whole quote.
        QTest::newRow("unreadable date") << StockReply(StockFields(31, QStringLiteral("10.52"), QStringLiteral("2024-xx-15")))
                                         << false << "" << "";
        // There is an equals sign but no quote behind it, so the start of the fields is not found.
        QTest::newRow("no equals sign with a quote") << QStringLiteral("var hq_str_sh600000=;\r\n") << false << ""
                                                     << "";
        QTest::newRow("empty quote of an unknown code") << QStringLiteral("var hq_str_sh600000=\"\";\r\n") << false
                                                        << "" << "";
        QTest::newRow("empty reply") << QString() << false << "" << "";
        // the reply's last four characters are cut whatever they are: here
        // they take the end of the date with them
        QTest::newRow("reply without its line break") << StockReply(StockFields(31)).chopped(2) << false << "" << "";
    }
    void stockQuote()
    {
        QFETCH(QString, reply);
        QFETCH(bool, ok);
        QFETCH(QString, price);
        QFETCH(QString, date);
        // No row expects 99, so finding it after a failure proves that the parser left the
        // caller's price alone.
        Money value = Amount("99");
        TDateTime when = TDateTime::Encode(2000, 1, 1);
        QCOMPARE(ParseStockQuote(reply, value, when), ok);
        if (!ok) {
            QCOMPARE(value, Amount("99"));
            return;
        }
        // The price text of a successful row is dereferenced after parsing, so it must itself be
        // readable; "0" stands for an unreadable price in the reply.
        QCOMPARE(value, *Money::Parse(price));
        QCOMPARE(when, TextToDateTime(date));
    }

    void fundQuote_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("date");

        QTest::newRow("both markers") << FundPage(QStringLiteral("1.2345"), QStringLiteral("2024-03-14")) << true
                                      << "1.2345" << "2024-03-14";
        // Both markers are required: a page with one of them fails, even if the value behind it is
        // good.
        QTest::newRow("no price marker") << QStringLiteral("净值日期:2024-03-14<br/>") << false << "" << "";
        QTest::newRow("no date marker") << QStringLiteral("最新净值:1.2345<br/>") << false << "" << "";
        QTest::newRow("no markers") << QString::fromUtf8(Body(QStringLiteral("nomark"))) << false << "" << "";
        // The price runs up to the next line break tag; with no tag it becomes 0 and the quote
        // still succeeds. The date stands first here, so the order of the markers does not matter.
        QTest::newRow("no line break after the price")
            << QStringLiteral("净值日期:2024-03-14 最新净值:1.2345") << true << "0" << "2024-03-14";
        QTest::newRow("garbled price") << FundPage(QStringLiteral("暂无"), QStringLiteral("2024-03-14")) << true << "0"
                                       << "2024-03-14";
        // Ten dashes have the length of a date but are not one, and as with stocks a bad date
        // fails the quote.
        QTest::newRow("unreadable date") << FundPage(QStringLiteral("1.2345"), QStringLiteral("----------")) << false
                                         << "" << "";
        // The date is taken by length, not up to a tag: the first ten characters of
        // "2024-03-1412:00" are 2024-03-14, and the rest is ignored.
        QTest::newRow("date is ten characters") << FundPage(QStringLiteral("1.2"), QStringLiteral("2024-03-1412:00"))
                                                << true << "1.2" << "2024-03-14";
    }
    void fundQuote()
    {
        QFETCH(QString, page);
        QFETCH(bool, ok);
        QFETCH(QString, price);
        QFETCH(QString, date);
        // Here too 99 is a marker value that must survive a failed parse.
        Money value = Amount("99");
        TDateTime when;
        QCOMPARE(ParseFundQuote(page, value, when), ok);
        if (!ok) {
            QCOMPARE(value, Amount("99"));
            return;
        }
        QCOMPARE(value, *Money::Parse(price));
        QCOMPARE(when, TextToDateTime(date));
    }
};

// ---------------------------------------------------------------------------

class TestQuotes : public QObject
{
    Q_OBJECT
private slots:
    void run_data()
    {
        QTest::addColumn<QStringList>("holders");
        QTest::addColumn<QStringList>("replies");   // one kind per holder, same order
        QTest::addColumn<QList<int>>("requested");  // holder indexes in request order
        QTest::addColumn<QString>("geted");

        // Stocks go first and keep their list order, then the funds: indexes 1 and 3, then 0 and
        // 2.
        QTest::newRow("stocks then funds") << QStringList{"F:000011", "S:600000", "F:000012", "S:600001"}
                                           << QStringList{"fund", "good", "fundutf8", "withtime"}
                                           << QList<int>{1, 3, 0, 2} << "1111";
        // "none" and "short" are replies that arrive but cannot be parsed, and two of them end the
        // stocks. Index 2 is left out although a good reply waits for it, while the fund at index
        // 3 is still asked.
        QTest::newRow("first two stocks fail: the third is not asked, funds are")
            << QStringList{"S:600000", "S:600001", "S:600002", "F:000011"}
            << QStringList{"none", "short", "good", "fund"} << QList<int>{0, 1, 3} << "0001";
        QTest::newRow("one failure goes on") << QStringList{"S:600000", "S:600001"} << QStringList{"404", "good"}
                                             << QList<int>{0, 1} << "01";
        // A page without markers and a 404 count alike towards the limit of two, so the fund at
        // index 3 is not asked. The stock before them has no part in that count.
        QTest::newRow("funds have their own cap")
            << QStringList{"S:600000", "F:000011", "F:000012", "F:000013"}
            << QStringList{"good", "nomark", "404", "fund"} << QList<int>{0, 1, 2} << "1000";
        QTest::newRow("Shenzhen prefix") << QStringList{"S:000002:sz"} << QStringList{"good"} << QList<int>{0} << "1";
        QTest::newRow("unreadable price is read") << QStringList{"S:600000"} << QStringList{"badprice"} << QList<int>{0}
                                                  << "1";
        // Types 0, 7 and 3 are neither a security nor an open fund. Replies are registered for
        // them all the same, so the empty request list comes from the client and not from a lack
        // of answers.
        QTest::newRow("other kinds are not asked") << QStringList{"0:CNY", "7:AU9999", "3:010107"}
                                                   << QStringList{"good", "good", "good"} << QList<int>{} << "000";
        QTest::newRow("nothing held") << QStringList{} << QStringList{} << QList<int>{} << "";
    }
    void run()
    {
        QFETCH(QStringList, holders);
        QFETCH(QStringList, replies);
        QFETCH(QList<int>, requested);
        QFETCH(QString, geted);

        VtFakeHttpServer server;
        auto admin = AdminFor(server);
        // All replies are in place before the run starts. They are keyed by target, so the order
        // of registration says nothing about the order of requests.
        for (int i = 0; i < holders.size(); ++i) {
            const THolder holder = MakeHolder(holders[i]);
            admin->HolderList().append(holder);
            if (replies[i] == QLatin1String("404"))
                server.SetReply(TargetOf(holder), "gone", 404);
            else
                server.SetReply(TargetOf(holder), Body(replies[i]));
        }
        QList<QList<QVariant>> progress;
        // QVERIFY returns from the lambda when it fails, not from the test. The entry is then
        // missing, and the size comparison further down fails too.
        admin->SetOnGetHolder([&progress](QObject *sender, int position, int total, const QString &current) {
            QVERIFY(qobject_cast<TNetAdmin *>(sender));
            progress.append({position, total, current});
        });

        // The result counts the requests made, failed ones included, and not the quotes read.
        QCOMPARE(admin->GetHolderPrice(), int(requested.size()));
        QStringList targets;
        for (int index : requested)
            targets << TargetOf(admin->HolderList()[index]);
        QCOMPARE(server.Targets(), targets);
        for (const VtFakeHttpServer::Request &request : server.Requests())
            QCOMPARE(QString::fromUtf8(request.Header("User-Agent")), TNetAdmin::DefaultUserAgent());
        QCOMPARE(GetedMarks(admin->HolderList()), geted);
        // This count is the number of quotes read, so it can be lower than the result of
        // GetHolderPrice.
        QCOMPARE(admin->GetDownedCount(), int(geted.count(QLatin1Char('1'))));
        // Fetching alone updates nothing; this count rises when the book takes the prices over.
        QCOMPARE(admin->GetUpdatedCount(), 0);
        QCOMPARE(progress.size(), requested.size());
        for (int i = 0; i < progress.size(); ++i) {
            // The position numbers the requests from 1, but the total is the length of the whole
            // list. With four holders and three requests the events read 1 of 4, 2 of 4 and 3 of
            // 4.
            QCOMPARE(progress[i][0].toInt(), i + 1);
            QCOMPARE(progress[i][1].toInt(), int(holders.size()));
            QCOMPARE(progress[i][2].toString(), admin->HolderList()[requested[i]].ObjeName);
        }
        QVERIFY(!admin->Busy());
    }

    void quotesAreKept()
    {
        VtFakeHttpServer server;
        auto admin = AdminFor(server);
        admin->HolderList() << MakeHolder(QStringLiteral("S:600000")) << MakeHolder(QStringLiteral("S:600001"))
                            << MakeHolder(QStringLiteral("F:000011"));
        server.SetReply(TargetOf(admin->HolderList()[0]), Body(QStringLiteral("good")));
        server.SetReply(TargetOf(admin->HolderList()[1]), Body(QStringLiteral("badprice")));
        server.SetReply(TargetOf(admin->HolderList()[2]), Body(QStringLiteral("fund")));
        QCOMPARE(admin->GetHolderPrice(), 3);
        const QList<THolder> &list = admin->HolderList();
        QCOMPARE(list[0].Price, Amount("10.52"));
        QCOMPARE(list[0].PriceDate, TDateTime::Encode(2024, 3, 15));
        // The unreadable price is kept as zero while the holder is marked as read, so the mark
        // alone does not say that there is a usable price.
        QCOMPARE(list[1].Price, Money());
        QVERIFY(list[1].IsGeted);
        QCOMPARE(list[2].Price, Amount("1.2345"));
        QCOMPARE(list[2].PriceDate, TDateTime::Encode(2024, 3, 14));
    }

    void aQuoteThatNeverComes()
    {
        VtFakeHttpServer server;
        auto admin = AdminFor(server);
        // A short limit keeps the test quick, as the first request can end only by running into
        // it.
        admin->WinHttp()->SetTimeoutMs(200);
        admin->HolderList() << MakeHolder(QStringLiteral("S:600000")) << MakeHolder(QStringLiteral("S:600001"));
        server.SetNeverReply(TargetOf(admin->HolderList()[0]));
        server.SetReply(TargetOf(admin->HolderList()[1]), Body(QStringLiteral("good")));
        // Only the quote that never comes waits out the short limit; the one
        // after it has the usual limit, so a loaded machine cannot make it
        // late as well.
        TNetAdmin *client = admin.get();
        // The event comes after a request has ended and before the next begins, so a limit set at
        // position 1 holds from the second request on.
        admin->SetOnGetHolder([client](QObject *, int position, int, const QString &) {
            if (position == 1)
                client->WinHttp()->SetTimeoutMs(TVtHttpClient::DefaultTimeoutMs);
        });
        // The request that timed out is counted, and a single failure does not stop the stocks.
        QCOMPARE(admin->GetHolderPrice(), 2);
        QCOMPARE(GetedMarks(admin->HolderList()), QStringLiteral("01"));
    }

    void unsetServicesAreNotAsked_data()
    {
        QTest::addColumn<bool>("quote");
        QTest::addColumn<bool>("fund");
        QTest::addColumn<QStringList>("targets");
        // An empty address skips the holders of that kind without a request and without touching
        // the other kind.
        QTest::newRow("no quote service") << false << true
                                          << QStringList{FundPath + QStringLiteral("?code=000011")};
        QTest::newRow("no fund page") << true << false << QStringList{QStringLiteral("/list=sh600000")};
        QTest::newRow("neither") << false << false << QStringList{};
    }
    void unsetServicesAreNotAsked()
    {
        QFETCH(bool, quote);
        QFETCH(bool, fund);
        QFETCH(QStringList, targets);
        VtFakeHttpServer server;
        auto admin = AdminFor(server);
        // AdminFor has set both addresses, so the test takes away the ones the row leaves out.
        if (!quote)
            admin->SetQuoteServer(QString());
        if (!fund)
            admin->SetFundServer(QString());
        admin->HolderList() << MakeHolder(QStringLiteral("S:600000")) << MakeHolder(QStringLiteral("F:000011"));
        server.SetReply(TargetOf(admin->HolderList()[0]), Body(QStringLiteral("good")));
        server.SetReply(TargetOf(admin->HolderList()[1]), Body(QStringLiteral("fund")));
        QCOMPARE(admin->GetHolderPrice(), int(targets.size()));
        QCOMPARE(server.Targets(), targets);
    }

    void codesStayInTheirPlace()
    {
        VtFakeHttpServer server;
        auto admin = AdminFor(server);
        // These codes hold characters that have a meaning in an address. Unescaped, the first
        // would start a query, a fragment and a step up the path, and the second would add a
        // parameter of its own.
        admin->HolderList() << MakeHolder(QStringLiteral("S:1?a=b#c/../d")) << MakeHolder(QStringLiteral("F:1&x=2"));
        admin->GetHolderPrice();
        QCOMPARE(server.RequestCount(), 2);
        // The dots may stay as they are: with both slashes escaped as %2F they are part of one
        // path segment and not a step upwards.
        QCOMPARE(server.Requests()[0].Target, QByteArray("/list=sh1%3Fa%3Db%23c%2F..%2Fd"));
        QCOMPARE(server.Requests()[0].Query(), QString());
        QCOMPARE(server.Requests()[1].Path(), FundPath);
        // Query() gives the decoded text, where an escaped & looks like a real one. The raw target
        // compared next shows that it was sent as %26.
        QCOMPARE(server.Requests()[1].Query(), QStringLiteral("code=1&x=2"));
        QCOMPARE(server.Requests()[1].Target, QByteArray("/prog/wapsite/stock/v2/ofquery.php?code=1%26x%3D2"));
    }

    void stopFromTheProgressEvent()
    {
        VtFakeHttpServer server;
        auto admin = AdminFor(server);
        admin->HolderList() << MakeHolder(QStringLiteral("S:600000")) << MakeHolder(QStringLiteral("S:600001"))
                            << MakeHolder(QStringLiteral("F:000011"));
        for (const THolder &holder : admin->HolderList())
            server.SetReply(TargetOf(holder), Body(holder.ObjeType == otSecurity ? QStringLiteral("good")
                                                                                 : QStringLiteral("fund")));
        TNetAdmin *client = admin.get();
        // A stop from inside the callback takes effect before the next request, for the remaining
        // stock and for the fund alike.
        admin->SetOnGetHolder([client](QObject *, int, int, const QString &) { client->Stop(); });
        QCOMPARE(admin->GetHolderPrice(), 1);
        QCOMPARE(server.Targets(), QStringList{QStringLiteral("/list=sh600000")});
        // the quote that had come is still read
        QCOMPARE(GetedMarks(admin->HolderList()), QStringLiteral("100"));
    }

    void stopDuringARequest()
    {
        VtFakeHttpServer server;
        auto admin = AdminFor(server);
        admin->HolderList() << MakeHolder(QStringLiteral("S:600000")) << MakeHolder(QStringLiteral("S:600001"))
                            << MakeHolder(QStringLiteral("F:000011"));
        // With no reply coming, the run cannot go on through an answer; the stop sent when the
        // request arrives has to break the wait.
        server.SetNeverReply(TargetOf(admin->HolderList()[0]));
        TNetAdmin *client = admin.get();
        server.SetOnRequest([client](const VtFakeHttpServer::Request &) { client->Stop(); });
        QCOMPARE(admin->GetHolderPrice(), 1); // the abandoned request was made
        QCOMPARE(server.RequestCount(), 1);
        QCOMPARE(GetedMarks(admin->HolderList()), QStringLiteral("000"));
        QVERIFY(!admin->Busy());
    }

    void stopLastsUntilTheNextFeedFetch()
    {
        VtFakeHttpServer server;
        auto admin = AdminFor(server);
        admin->HolderList() << MakeHolder(QStringLiteral("S:600000"));
        server.SetReply(TargetOf(admin->HolderList()[0]), Body(QStringLiteral("good")));
        // A stop given while nothing runs is remembered, and the next quote run makes no request.
        // Starting a quote run does not clear it.
        admin->Stop();
        QCOMPARE(admin->GetHolderPrice(), 0);
        QCOMPARE(server.RequestCount(), 0);
        QVERIFY(!admin->GetBaseInfo()); // no feed address: a failed fetch, which still clears the stop
        QCOMPARE(admin->GetHolderPrice(), 1);
        QCOMPARE(server.RequestCount(), 1);
    }

    void runWithoutWaiting()
    {
        VtFakeHttpServer server;
        auto admin = AdminFor(server);
        admin->HolderList() << MakeHolder(QStringLiteral("S:600000")) << MakeHolder(QStringLiteral("F:000011"));
        server.SetReply(TargetOf(admin->HolderList()[0]), Body(QStringLiteral("good")));
        server.SetReply(TargetOf(admin->HolderList()[1]), Body(QStringLiteral("fund")));
        QSignalSpy finished(admin.get(), &TNetAdmin::HolderPriceFinished);
        // Returns at once with the run under way; the requests need the event loop, which
        // QTRY_COMPARE below keeps turning.
        QVERIFY(admin->StartHolderPrice());
        QVERIFY(admin->Busy());
        // No book is open here, so a rebuild would give 0 and empty the list under the run. The 2
        // shows that the call leaves the list alone while the client is busy.
        QCOMPARE(admin->GetHolderList(), 2); // the list stays while the run goes on
        // A second start is refused while the first run lasts, and the single finished signal
        // below confirms that it left no run behind.
        QVERIFY(!admin->StartHolderPrice());
        QTRY_COMPARE(finished.count(), 1);
        // The signal carries the number of requests made, the same figure GetHolderPrice returns.
        QCOMPARE(finished[0][0].toInt(), 2);
        QCOMPARE(GetedMarks(admin->HolderList()), QStringLiteral("11"));

        // nothing to ask: the run ends before StartHolderPrice returns
        admin->HolderList().clear();
        QVERIFY(admin->StartHolderPrice());
        QCOMPARE(finished.count(), 2);
        QCOMPARE(finished[1][0].toInt(), 0);
    }

    void clientMayGoDuringARun()
    {
        VtFakeHttpServer server;
        auto admin = AdminFor(server);
        admin->HolderList() << MakeHolder(QStringLiteral("S:600000")) << MakeHolder(QStringLiteral("S:600001"));
        server.SetReply(TargetOf(admin->HolderList()[0]), Body(QStringLiteral("good")));
        server.SetReply(TargetOf(admin->HolderList()[1]), Body(QStringLiteral("good")));
        // Ownership is given up because the callback deletes the client; a unique_ptr still
        // holding it would delete it a second time.
        TNetAdmin *raw = admin.release();
        raw->SetOnGetHolder([raw](QObject *, int, int, const QString &) { delete raw; });
        QPointer<TNetAdmin> guard(raw);
        // The client is destroyed in the middle of this call, so after the callback GetHolderPrice
        // must not touch its members. It reports 0 in that case, although one request was made.
        QCOMPARE(raw->GetHolderPrice(), 0);
        QVERIFY(guard.isNull());
        QCOMPARE(server.RequestCount(), 1);
    }
};

// ---------------------------------------------------------------------------
// The held objects of a book and their prices

class TestHolderPrices : public QObject
{
    Q_OBJECT

    using Fixture = vtshelltest::THoldings;
    // The arrow operator is called by name to get at the book object behind the test wrapper. The
    // returned fixture holds the object ids that the tests look items up by.
    static Fixture Fill(VtTestBook &book) { return vtshelltest::FillHoldings(*book.operator->()); }

private slots:
    void holderListFromTheBook()
    {
        VtTestBook book;
        const Fixture f = Fill(book);
        // The client is not handed the book; it finds the open one by itself, so the book must be
        // created first.
        TNetAdmin admin;
        QCOMPARE(admin.GetHolderList(), 3);
        const QList<THolder> &list = admin.HolderList();
        // funds first
        QCOMPARE(list[0].ObjeID, f.fund);
        QCOMPARE(list[0].ObjeType, int(otOpenFund));
        QCOMPARE(list[0].ObjeName, QStringLiteral("华夏成长"));
        QCOMPARE(list[0].StandardCode, QStringLiteral("000011"));
        QCOMPARE(list[0].Price, Amount("1.1"));
        QCOMPARE(list[0].PriceDate, TDateTime::Encode(2024, 1, 2));
        QCOMPARE(list[0].Flag, QString());
        // The securities are collected by id because the test does not fix their order, just that
        // the funds precede them. QMap sorts its keys, so the comparison of keys below needs the
        // Shanghai id to be the lower one.
        QMap<int, THolder> securities;
        for (int i = 1; i < list.size(); ++i)
            securities.insert(list[i].ObjeID, list[i]);
        QCOMPARE(securities.keys(), (QList<int>{f.shanghai, f.shenzhen}));
        QCOMPARE(securities[f.shanghai].ObjeType, int(otSecurity));
        QCOMPARE(securities[f.shanghai].ObjeName, QStringLiteral("浦发银行"));
        QCOMPARE(securities[f.shanghai].Flag, QStringLiteral("sh"));
        QCOMPARE(securities[f.shenzhen].Flag, QStringLiteral("sz"));
        QCOMPARE(securities[f.shenzhen].Price, Amount("9.5"));
        for (const THolder &holder : list)
            QVERIFY(!holder.IsGeted && !holder.IsUpdated);

        // rebuilt, not appended
        QCOMPARE(admin.GetHolderList(), 3);
        QCOMPARE(admin.HolderList().size(), 3);
    }

    void emptyBookAsksNothing()
    {
        VtTestBook book;
        VtFakeHttpServer server;
        auto admin = AdminFor(server);
        // A leftover holder shows that building the list from an empty book clears it. Were it to
        // stay, the run below would ask for it.
        admin->HolderList() << MakeHolder(QStringLiteral("S:600000"));
        QCOMPARE(admin->GetHolderList(), 0);
        QVERIFY(admin->HolderList().isEmpty());
        QCOMPARE(admin->GetHolderPrice(), 0);
        QCOMPARE(server.RequestCount(), 0);
    }

    void noBookNoHolders()
    {
        TNetAdmin admin;
        // With no book open the list is emptied as well, and the old entry is not kept as a
        // fallback.
        admin.HolderList() << MakeHolder(QStringLiteral("S:600000"));
        QCOMPARE(admin.GetHolderList(), 0);
        QVERIFY(admin.HolderList().isEmpty());
    }

    void pricesReachTheCatalogues()
    {
        VtTestBook book;
        const Fixture f = Fill(book);
        VtFakeHttpServer server;
        auto admin = AdminFor(server);
        QCOMPARE(admin->GetHolderList(), 3);
        // The three replies cover a stock with a price, a stock whose price is unreadable, and a
        // fund. All three count as read, but two of them have a price to write.
        server.SetReply(QStringLiteral("/list=sh600000"), Body(QStringLiteral("good")));        // 10.52 on 2024-03-15
        server.SetReply(QStringLiteral("/list=sz000002"), Body(QStringLiteral("badprice")));    // read, price 0
        server.SetReply(FundPath + QStringLiteral("?code=000011"), Body(QStringLiteral("fund"))); // 1.2345 on 2024-03-14
        QCOMPARE(admin->GetHolderPrice(), 3);
        QCOMPARE(admin->GetDownedCount(), 3);

        QStringList updates;
        // Called for each price written. The total is the length of the list, so the two updates
        // read 1/3 and 2/3, and no call comes for the stock whose price is 0.
        book->OnUpateHolderPrice = [&updates](TGlobalObject *, const QString &name, Money price, int position,
                                              int total) {
            updates << QStringLiteral("%1 %2 %3/%4").arg(name, price.ToString()).arg(position).arg(total);
        };
        // The book gets the client's own list, and the client's updated count is 2 afterwards.
        // Read and updated are separate counts: three against two here.
        QCOMPARE(book->UpdateHolderPrice(admin->HolderList()), 2);
        QCOMPARE(admin->GetUpdatedCount(), 2);
        QCOMPARE(updates, (QStringList{QStringLiteral("华夏成长 1.2345 1/3"), QStringLiteral("浦发银行 10.52 2/3")}));

        auto *shanghai = dynamic_cast<TSecurityItem *>(book->SecurityList()->FindItemID(f.shanghai));
        QVERIFY(shanghai);
        QCOMPARE(shanghai->Price(), Amount("10.52"));
        QCOMPARE(shanghai->PriceDate(), TDateTime::Encode(2024, 3, 15));
        auto *shenzhen = dynamic_cast<TSecurityItem *>(book->SecurityList()->FindItemID(f.shenzhen));
        // The 9.5 from the fixture survives, so a price of 0 from a quote does not overwrite the
        // last known one.
        QCOMPARE(shenzhen->Price(), Amount("9.5")); // an unreadable price is never written
        auto *fund = dynamic_cast<TOpenFundItem *>(book->OpenFundList()->FindItemID(f.fund));
        QVERIFY(fund);
        QCOMPARE(fund->Price(), Amount("1.2345"));
        QCOMPARE(fund->PriceDate(), TDateTime::Encode(2024, 3, 14));

        // and in the book
        book.Reopen();
        // Reading by SQL after reopening shows that the prices were saved and not just changed in
        // memory. QCOMPARE allows a tiny difference between doubles, which suits a stored decimal.
        QCOMPARE(book->SqlOneValue(QStringLiteral("SELECT Price FROM ObjeSecurity WHERE ObjeID=:ID"),
                                   QVariantList{f.shanghai})
                     .toDouble(),
                 10.52);
        // A fund keeps its price in ObjeList and a security in ObjeSecurity, so both tables have
        // to be checked.
        QCOMPARE(book->SqlOneValue(QStringLiteral("SELECT Price FROM ObjeList WHERE ObjeID=:ID"), QVariantList{f.fund})
                     .toDouble(),
                 1.2345);
    }
};

// Each class needs its own entry here. The moc file is included because the Q_OBJECT classes are
// defined in a source file, and their meta-object code has to be compiled where the definitions
// are visible.
VT_TEST_CLASS(TestQuoteReaders)
VT_TEST_CLASS(TestQuotes)
VT_TEST_CLASS(TestHolderPrices)
#include "tst_quotes.moc"
