/*
 * Tests the online centre page, the reduction of a news page to plain paragraphs, and the page
 * that updates prices, with a fake HTTP server in the place of the web services. A page test opens
 * a book on a redirected home, sets canned replies on the server, and installs a TNetAdmin
 * pointing at it through TAdminScope. Then it activates the page and reads its labels, grids and
 * lists. The feed is loaded with GetBaseInfo before the page is activated, and signal spies are
 * attached before activation so that an early signal is not lost. The news reduction is called
 * directly, without a server.
 */
#include "VtTest.h"

#include "HelpUnit.h"
#include "OnlineCenterUnit.h"
#include "ShellTestKit.h"
#include "UpdatePriceUnit.h"
#include "VtClassRegistry.h"
#include "VtFakeHttpServer.h"
#include "VtFormDisplay.h"
#include "VtGrid.h"
#include "VtNet.h"
#include "VtNewsPage.h"
#include "VtSettings.h"
#include "VtTBXControls.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextDocument>

namespace {

// Inherits the constructors of TCommPage and adds nothing, so a host can create it under a page's
// registered class name without the data or the behaviour of the real page.
class TProbePage : public TCommPage
{
    Q_OBJECT
public:
    using TCommPage::TCommPage;
};

// The main window's page table on a host of our own, with a probe class for
// every page except those left out.
class TRecordingHost
{
public:
    // The class registry is shared and nothing here unregisters from it. A tag in missing
    // therefore stays without a class only if no earlier host in the same process has registered a
    // probe for it.
    explicit TRecordingHost(const QList<TPageTag> &missing = {})
    {
        VtFillPageTable(host.ALLFormList());
        for (int i = 0; i < host.ALLFormList().Count(); ++i) {
            const auto tag = TPageTag(host.ALLFormList().FormList(i, 0).toInt());
            const QString func = host.ALLFormList().FormList(i, 1);
            // The two pages under test are passed over along with the missing ones, so that no
            // probe takes their names in the registry.
            if (missing.contains(tag) || tag == ptOnlineCenterPage || tag == ptUpdatePricePage)
                continue;
            // Another host may have registered the name already; the check lets several hosts be
            // built one after the other in one process.
            if (!VtFormClasses().IsRegistered(func))
                VtFormClasses().RegisterClass<TProbePage>(func);
        }
    }
    TVtPageDisplay host;
};

// Builds one announcement of the feed. The content goes into the XML as it stands, so a caller
// must pass it already escaped.
QString Announce(int id, const QString &date, const QString &content)
{
    // The first arg call fills both places of %1, the ID and the address. Date and content then go
    // in with a single call, so a percent sign followed by a digit inside the date is not taken
    // for a place to fill.
    return QStringLiteral("<Announce><ID>%1</ID><NewsDate>%2</NewsDate><Title>公告</Title><Content>%3</Content>"
                          "<Url>https://www.vantrel.example/n%1</Url><ShowWay>0</ShowWay></Announce>")
        .arg(id)
        .arg(date, content);
}

// Wraps announcements and file entries in a complete feed with code 200. The parts are joined with
// plus and not with arg, so percent signs in them stay untouched. Without arguments beyond an
// empty string the feed is valid but lists nothing.
QByteArray Feed(const QString &announces, const QString &files = QString())
{
    return (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Root><ServerInfo><CodeInfo>200</CodeInfo>"
                           "</ServerInfo><PCSoft Version=\"0.1\" Date=\"2025-01-01\"/><AnnounceList>")
            + announces + QStringLiteral("</AnnounceList><FileList>") + files
            + QStringLiteral("</FileList></Root>"))
        .toUtf8();
}

// The feed client of the program, on the fake server.
class TAdminScope
{
public:
    explicit TAdminScope(const VtFakeHttpServer &server)
    {
        admin.SetFeedServer(server.BaseAddress());
        admin.SetNewsServer(server.BaseAddress());
        admin.SetQuoteServer(server.BaseAddress());
        admin.SetFundServer(server.BaseAddress());
        // The answer is fixed to true so that the tests do not depend on whether the machine has a
        // network.
        admin.SetNetAliveProbe([] { return true; });
        SetVtNetAdmin(&admin);
    }
    // The body of the destructor runs before the member admin is destroyed, so the global pointer
    // is cleared while the object still exists. Declare the scope after its server, and pages
    // after the scope, so that they go in the reverse order.
    ~TAdminScope() { SetVtNetAdmin(nullptr); }
    TNetAdmin admin;
};

// Builds a quote reply for one stock. The price is field 3 counted from 0; the loop pads with 100
// up to field 29, which puts the date in field 30.
QString StockBody(const QString &price)
{
    QStringList fields{QStringLiteral("name"), QStringLiteral("1"), QStringLiteral("1"), price};
    while (fields.size() < 30)
        fields << QStringLiteral("100");
    fields << QStringLiteral("2025-03-07");
    return QStringLiteral("var hq_str_x=\"") + fields.join(QLatin1Char(',')) + QStringLiteral("\";\r\n");
}

// Tables nested in the cells of tables, as deep as asked, the text in the
// innermost cell.
QByteArray NestedTables(int depth, const QByteArray &text)
{
    // With depth 2 the text stands behind two opening table, row and cell groups and before two
    // closing ones, so the nesting is balanced at whatever depth is asked.
    return "<html><head><meta charset=\"utf-8\"></head><body>" + QByteArray("<table><tr><td>").repeated(depth) + text
        + QByteArray("</td></tr></table>").repeated(depth) + "</body></html>";
}

// Copies the texts from row 0 downwards, so the first entry is the top line of the list.
QStringList Items(const QListWidget *list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->item(i)->text();
    return items;
}

} // namespace

// ---------------------------------------------------------------------------

class TestOnlineCenter : public QObject
{
    Q_OBJECT
    vtshelltest::THomeRedirect m_home;

private slots:
    // A skip in initTestCase skips the tests of the whole class, so none of them runs against the
    // real home when the redirection gives a reason for failing.
    void initTestCase()
    {
        const QString reason = m_home.Redirect();
        if (!reason.isEmpty())
            QSKIP(qPrintable(reason));
    }
    void cleanupTestCase() { m_home.Restore(); }

    void panelsShareTheWidth()
    {
        // The expected numbers fit a left strip of 150 and three gaps of 4: (1000 - 150 - 12) / 2
        // = 419 for each column. The left column starts at 150 + 4 = 154 and the right one at 154
        // + 419 + 4 = 577.
        const TOnlinePanelRects rects = VtArrangeOnlinePanels(QSize(1000, 600), 150);
        QCOMPARE(rects.News.left(), 154);
        QCOMPARE(rects.News.width(), 419);
        QCOMPARE(rects.Datas.left(), 154);
        QCOMPARE(rects.Advert.left(), 150 + 419 + 8);
        QCOMPARE(rects.Price.width(), 419);
        QVERIFY(!rects.News.intersects(rects.Datas));
        QVERIFY(!rects.Advert.intersects(rects.News));
    }

    // Each letter in clicks is one press, n for next and p for previous. With three announcements
    // "nnn" goes 1, 2, 3 and back to 1, while "p" goes from 1 straight to 3.
    void pager_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("clicks");
        QTest::addColumn<QString>("date");
        QTest::newRow("first shown") << 3 << "" << QStringLiteral("2025年03月08日（1/3）");
        QTest::newRow("previous wraps to the last") << 3 << "p" << QStringLiteral("2025年03月06日（3/3）");
        QTest::newRow("next wraps to the first") << 3 << "nnn" << QStringLiteral("2025年03月08日（1/3）");
        QTest::newRow("one stays") << 1 << "np" << QStringLiteral("2025年03月08日（1/1）");
    }
    void pager()
    {
        QFETCH(int, count);
        QFETCH(QString, clicks);
        QFETCH(QString, date);
        vtshelltest::TOpenBook book(m_home);
        VtFakeHttpServer server;
        QString announces;
        // The dates run backwards from 2025-03-08, so the third announcement has 2025-03-06; the
        // one-digit day allows at most eight. The bold marks are escaped once for the XML. Reading
        // the feed turns them into real tags, so finding them escaped in the label shows that the
        // page escaped them again.
        for (int i = 0; i < count; ++i)
            announces += Announce(i + 1, QStringLiteral("2025-03-0%1").arg(8 - i), QStringLiteral("公告&lt;b&gt;%1&lt;/b&gt;").arg(i));
        server.SetReply(QStringLiteral("/infodown/"), Feed(announces));
        TAdminScope scope(server);
        QVERIFY(scope.admin.GetBaseInfo());
        // With the news switched off, activating the page starts no news request beside the
        // announcements being tested.
        book.program->SetShowNews(false);
        TOnlineCenterPage page;
        page.ActivatePage();
        for (QChar click : clicks)
            QTest::mouseClick(click == QLatin1Char('n') ? page.btnnextadvert : page.btnprioradvert, Qt::LeftButton);
        QCOMPARE(page.lbladvertdate->text(), date);
        // Text from the feed is shown as text.
        QVERIFY(page.lbladvert->text().contains(QStringLiteral("&lt;b&gt;")));
    }

    void noFeedShowsNothing()
    {
        vtshelltest::TOpenBook book(m_home);
        // Pages have to cope with no net admin at all. The book is open here, so what is empty
        // below is empty for want of a feed and not of a book.
        SetVtNetAdmin(nullptr);
        TOnlineCenterPage page;
        page.ActivatePage();
        QCOMPARE(page.lbladvert->text(), QStringLiteral("暂无内容"));
        QVERIFY(!page.btnnextadvert->isEnabled());
        // One row is the header alone. The price grid keeps an empty row below its header, hence
        // two there.
        QCOMPARE(page.GridNew->RowCount(), 1);
        QCOMPARE(page.GridPrice->RowCount(), 2); // one empty row
        // The page is not shown in these tests, so isVisible would be false for its children in
        // either case. isHidden tells whether the widget itself was hidden.
        QVERIFY(!page.lblnonews->isHidden());
        QVERIFY(!page.timupdatedatas->isEnabled());
    }

    void datesAndQuotes()
    {
        vtshelltest::TOpenBook book(m_home);
        VtFakeHttpServer server;
        server.SetReply(QStringLiteral("/infodown/"),
                        Feed(QString(), QStringLiteral("<File InfoName=\"黄金价格\" LatestDate=\"2025-03-08\" Comment=\"\" "
                                                       "FileName=\"/g.zip\"/><File InfoName=\"未知\" "
                                                       "LatestDate=\"2025-03-01\" Comment=\"\" FileName=\"/u.zip\"/>")));
        TAdminScope scope(server);
        QVERIFY(scope.admin.GetBaseInfo());
        // Gives the book the same day as the feed's LatestDate for the first file, with a time
        // added. Its row must count as up to date, which shows that the time of day makes no
        // difference; the second file has no date in the book.
        VtGlobalObject()->ExecSql(QStringLiteral("UPDATE InfoDate SET InfoDate=:D WHERE InfoType=:T"),
                                  QVariantList{QStringLiteral("2025-03-08 10:00:00"), QStringLiteral("黄金价格")});
        // Two outcomes of a quote request: the first holder was answered but not updated, the
        // second was also updated. The price cell and the tick in the grid must follow IsUpdated,
        // since IsGeted is true for both.
        THolder read;
        read.ObjeName = QStringLiteral("读不出价格");
        read.IsGeted = true;
        read.PriceDate = TDateTime::Encode(2025, 3, 7);
        THolder updated;
        updated.ObjeName = QStringLiteral("浦发银行");
        updated.IsGeted = updated.IsUpdated = true;
        updated.Price = *Money::Parse(QStringLiteral("10.52"));
        updated.PriceDate = TDateTime::Encode(2025, 3, 7);
        scope.admin.HolderList() = {read, updated};
        book.program->SetShowNews(false);
        TOnlineCenterPage page;
        page.ActivatePage();
        QCOMPARE(page.GridNew->RowCount(), 3);
        QCOMPARE(page.GridNew->Cells(1, 1), QStringLiteral("黄金价格"));
        QCOMPARE(page.GridNew->Cells(3, 1), QStringLiteral("2025-03-08"));
        // never fetched: no date, not the book's empty date
        QCOMPARE(page.GridNew->Cells(3, 2), QString());
        // Starts as true so that the first check passes only if the call really writes false. In
        // this grid a tick marks a file with something newer to fetch: row 1 is current, row 2 was
        // never fetched.
        bool ticked = true;
        QVERIFY(page.GridNew->GetCheckBoxState(0, 1, ticked) && !ticked);
        QVERIFY(page.GridNew->GetCheckBoxState(0, 2, ticked) && ticked);
        QCOMPARE(page.GridPrice->Cells(1, 1), QStringLiteral("读不出价格"));
        QCOMPARE(page.GridPrice->Cells(2, 1), QString());
        QVERIFY(page.GridPrice->GetCheckBoxState(0, 1, ticked) && !ticked);
        // The price is shown with four decimals, so 10.52 reads 10.5200.
        QCOMPARE(page.GridPrice->Cells(2, 2), QStringLiteral("10.5200"));
        QCOMPARE(page.GridPrice->Cells(3, 2), QStringLiteral("2025-03-07"));
        QVERIFY(page.GridPrice->GetCheckBoxState(0, 2, ticked) && ticked);
    }

    void navigationLabels()
    {
        vtshelltest::TOpenBook book(m_home);
        // Leaves ptFITaxPage without a class, so that its label must come up disabled. The host is
        // declared before the page, which holds a pointer to it and so is destroyed first.
        TRecordingHost recorder({ptFITaxPage});
        TOnlineCenterPage page;
        page.SetPageAdmin(&recorder.host);
        page.ActivatePage();
        QCOMPARE(page.NavLabels.size(), 19);
        QCOMPARE(OnlineNavLinks().size(), 19);
        int opened = 0;
        for (TVtNavLabel *label : page.NavLabels) {
            const QString caption = label->text();
            // Label and link are matched by exact caption, so a caption changed in one place, even
            // by a space, fails the next check.
            const auto link = std::find_if(OnlineNavLinks().begin(), OnlineNavLinks().end(),
                                           [&](const TOnlineNavLink &l) { return l.Caption == caption; });
            QVERIFY2(link != OnlineNavLinks().end(), qPrintable(caption));
            if (link->PageTag == ptFITaxPage) {
                QVERIFY(!label->isEnabled());
                continue;
            }
            QVERIFY2(label->isEnabled(), qPrintable(caption));
            // Emitting the signal directly stands for a click. The host must have recorded the
            // page tag and the business tag by the time the emit returns, because they are
            // compared at once.
            emit label->Clicked();
            QCOMPARE(recorder.host.AddedPageTag(), int(link->PageTag));
            QCOMPARE(recorder.host.AddedBusinessTag(), link->BusinessTag);
            ++opened;
        }
        // Of the 19 labels the one for ptFITaxPage is skipped before the counter, which leaves 18.
        // The count also proves that just one link leads to that page.
        QCOMPARE(opened, 18);
        // The blank at the end of this caption belongs to it; trimming the table would break this
        // check.
        QVERIFY(std::any_of(OnlineNavLinks().begin(), OnlineNavLinks().end(),
                            [](const TOnlineNavLink &l) { return l.Caption == QStringLiteral("保险产品 "); }));
        // Pointing at a label shows the mark beside it; leaving clears it.
        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(page.NavLabels.first(), &enter);
        QVERIFY(!page.imghot->isHidden());
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(page.NavLabels.first(), &leave);
        QVERIFY(page.imghot->isHidden());
    }

    void news_data()
    {
        QTest::addColumn<bool>("show");
        QTest::newRow("preference off") << false;
        QTest::newRow("preference on") << true;
    }
    void news()
    {
        QFETCH(bool, show);
        vtshelltest::TOpenBook book(m_home);
        VtFakeHttpServer server;
        server.SetReply(QStringLiteral("/infodown/"), Feed(QString()));
        // The page carries a script, an image and a script link, so that the test can show that
        // none of them has an effect. The image would cause a second request if the viewer loaded
        // it.
        server.SetReply(QStringLiteral("/pushnews/"),
                        QStringLiteral("<html><head><meta charset=\"UTF-8\"><script>document.write('x')</script></head>"
                                       "<body><img src=\"/logo.png\"><p>今日理财资讯</p>"
                                       "<a href=\"javascript:alert(1)\">坏链接</a></body></html>")
                            .toUtf8());
        TAdminScope scope(server);
        QVERIFY(scope.admin.GetBaseInfo());
        // Drops the feed request made by GetBaseInfo, so that the counts and targets below contain
        // just what the page itself asks for.
        server.ClearRequests();
        book.program->SetShowNews(show);
        QList<QUrl> opened;
        // Web links are caught here instead of starting a browser. The lambda refers to the local
        // list opened, so the previous opener has to be put back before that list goes out of
        // scope.
        const TVtUrlOpener previous = SetVtUrlOpener([&opened](const QUrl &url) {
            opened << url;
            return true;
        });
        TOnlineCenterPage page;
        QSignalSpy loaded(&page, &TOnlineCenterPage::NewsLoaded);
        page.ActivatePage();
        if (!show) {
            QVERIFY(!page.lblnonews->isHidden());
            QCOMPARE(page.lblnonews->text(), QStringLiteral("暂无内容"));
            // Nothing signals that a request was not sent, so the event loop runs for a moment to
            // let a stray one arrive before the count is read. The wait after a loaded page does
            // the same for its image.
            QTest::qWait(50);
            QCOMPARE(server.RequestCount(), 0);
        } else {
            QVERIFY(loaded.wait(5000));
            QVERIFY(!page.wbnews->isHidden());
            QVERIFY(page.wbnews->toPlainText().contains(QStringLiteral("今日理财资讯")));
            QTest::qWait(50);
            QCOMPARE(server.Targets(), QStringList{"/pushnews/"});
            // Both links are sent to the same slot: the script address must be dropped and the web
            // address must reach the opener, so the list ends with exactly one entry.
            emit page.wbnews->anchorClicked(QUrl(QStringLiteral("javascript:alert(1)")));
            emit page.wbnews->anchorClicked(QUrl(QStringLiteral("https://www.vantrel.example/a")));
            QCOMPARE(opened, QList<QUrl>{QUrl(QStringLiteral("https://www.vantrel.example/a"))});
        }
        SetVtUrlOpener(previous);
    }

    // A page the viewer could not lay out as it came, and a page too large
    // to read: the first shows flat, the second says why it is not shown.
    void hostileNews_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("shown");
        // The beginning of what lblnonews says.
        QTest::addColumn<QString>("said");
        QTest::newRow("tables nested 40 deep") << NestedTables(40, "深层的资讯") << 200 << QStringLiteral("深层的资讯")
                                               << QString();
        // Ten bytes above the limit, all blanks, so the size alone decides and not the content.
        QTest::newRow("larger than is read")
            << QByteArray(VtNewsMaxBytes + 10, ' ') << 200 << QString()
            << QStringLiteral("理财资讯页面过大（超过2 MB），无法在此显示，请在浏览器中访问。");
        QTest::newRow("not found") << QByteArray("gone") << 404 << QString()
                                   << QStringLiteral("理财资讯页面无法获取：服务器");
    }
    void hostileNews()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(QString, shown);
        QFETCH(QString, said);
        vtshelltest::TOpenBook book(m_home);
        VtFakeHttpServer server;
        server.SetReply(QStringLiteral("/infodown/"), Feed(QString()));
        server.SetReply(QStringLiteral("/pushnews/"), body, status);
        TAdminScope scope(server);
        QVERIFY(scope.admin.GetBaseInfo());
        book.program->SetShowNews(true);
        TOnlineCenterPage page;
        // The page is not shown, so it is given a size here for its panels and the viewer to be
        // laid out in.
        page.resize(1000, 600);
        QSignalSpy loaded(&page, &TOnlineCenterPage::NewsLoaded);
        page.ActivatePage();
        // NewsLoaded is expected after a failure too: the rows for the 404 and the oversized page
        // wait for it just as the good one does.
        QVERIFY(loaded.wait(20000));
        if (said.isEmpty()) {
            QVERIFY(!page.wbnews->isHidden());
            QVERIFY(page.lblnonews->isHidden());
            QCOMPARE(page.wbnews->toPlainText(), shown);
            // The viewer must own the document it displays, so that the document goes when the
            // viewer does.
            QCOMPARE(page.wbnews->document()->parent(), page.wbnews);
        } else {
            QVERIFY(page.wbnews->isHidden());
            QVERIFY(!page.lblnonews->isHidden());
            QVERIFY2(page.lblnonews->text().startsWith(said), qPrintable(page.lblnonews->text()));
        }

        // The next visit shows the page as it is then.
        server.SetReply(QStringLiteral("/pushnews/"), QByteArray("<meta charset=utf-8><p>第二次</p>"));
        // The same page object is used again, so this also checks that an error text left by the
        // first visit gives way to the viewer.
        loaded.clear();
        page.ActivatePage();
        QVERIFY(loaded.wait(20000));
        QCOMPARE(page.wbnews->toPlainText(), QStringLiteral("第二次"));
        QVERIFY(page.lblnonews->isHidden());
    }
};

// ---------------------------------------------------------------------------

// What of a news page reaches the viewer: its text as flat paragraphs, its
// web links, nothing it would run or fetch.
class TestNewsPage : public QObject
{
    Q_OBJECT

    static QString Shown(const QString &html)
    {
        QTextDocument document;
        document.setHtml(html);
        return document.toPlainText();
    }

private slots:
    void flattened_data()
    {
        QTest::addColumn<QByteArray>("page");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("links");
        // Title, style and script must leave no text behind in the rows that use this head. The
        // script holds paragraph tags inside a string, which must not be read as markup.
        const QByteArray head = "<html><head><meta charset=\"utf-8\"><title>标题不显示</title>"
                                "<style>p{color:red}</style><script>var s='<p>脚本</p>';</script></head><body>";
        QTest::newRow("deeply nested tables") << NestedTables(40, "深层的资讯") << QStringLiteral("深层的资讯")
                                              << QStringList();
        // Cells of a row are joined with a space and each row becomes a line of its own.
        QTest::newRow("rows and cells") << head + "<table><tr><td>日期</td><td>利率</td></tr><tr><td>12-01</td>"
                                                  "<td>3.5%</td></tr></table>"
                                        << QStringLiteral("日期 利率\n12-01 3.5%") << QStringList();
        QTest::newRow("heading, list, break")
            << head + "<h2>今日要闻</h2><ul><li>一<li>二</ul>三<br>四" << QStringLiteral("今日要闻\n• 一\n• 二\n三\n四")
            << QStringList();
        QTest::newRow("links: web kept, relative resolved, others dropped")
            << head + "<a href=\"https://news.example/1\">甲</a> <a href=\"/n/2?a=1&amp;b=2\">乙</a> "
                      "<a href=\"javascript:alert(1)\">丙</a> <a href=\"file:///etc/passwd\">丁</a>"
            << QStringLiteral("甲 乙 丙 丁")
            << QStringList{"https://news.example/1", "http://127.0.0.1:8080/n/2?a=1&b=2"};
        // Named, decimal and hexadecimal references are decoded: 20013 is the first and x6587 the
        // second of the two characters 中文. An unknown name and the zero code stay as they were
        // written, and a lone less-than sign is text.
        QTest::newRow("references are text, never markup")
            << head + "<p>&lt;b&gt;粗&lt;/b&gt; &amp; &#20013;&#x6587; &bogus; &#0; 5 < 6</p>"
            << QStringLiteral("<b>粗</b> & 中文 &bogus; &#0; 5 < 6") << QStringList();
        // An image is replaced by its alt text on a line of its own. The contents of iframe,
        // noscript and comments are left out, and the event attribute does not show.
        QTest::newRow("nothing fetched or run")
            << head + "<img src=\"/x.png\" alt=\"图片说明\"><iframe src=\"/f\">框架</iframe><p onclick=\"x()\">正文</p>"
                      "<!-- <p>注释</p> --><noscript>无脚本</noscript>"
            << QStringLiteral("图片说明\n正文") << QStringList();
        // The quote opened in href is not closed, so the tag does not end and what follows it is
        // lost. The text before it must survive.
        QTest::newRow("broken tags") << QByteArray("<meta charset=utf-8><p>开头<a href='https://n.example/x>未完<td <<p>>结尾")
                                     << QStringLiteral("开头") << QStringList();
    }
    void flattened()
    {
        QFETCH(QByteArray, page);
        QFETCH(QString, text);
        QFETCH(QStringList, links);
        const TVtNewsPage flat = VtSimpleNewsPage(page, QUrl(QStringLiteral("http://127.0.0.1:8080/pushnews/")));
        QVERIFY2(flat.ErrorText.isEmpty(), qPrintable(flat.ErrorText));
        QVERIFY(!flat.Cut);
        QCOMPARE(Shown(flat.Html), text);
        QVERIFY(!flat.Html.contains(QLatin1String("<table")));
        QVERIFY(!flat.Html.contains(QLatin1String("<img")));
        QTextDocument document;
        document.setHtml(flat.Html);
        QStringList found;
        // Collects the link targets in the order in which they first appear. One link can be split
        // over several fragments, so a target already found is not added twice.
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QString href = it.fragment().charFormat().anchorHref();
                if (!href.isEmpty() && !found.contains(href))
                    found << href;
            }
        }
        QCOMPARE(found, links);
    }

    void notShown_data()
    {
        QTest::addColumn<QByteArray>("page");
        QTest::addColumn<QString>("error");
        // One byte above the limit is enough to be refused.
        QTest::newRow("too large") << QByteArray(VtNewsMaxBytes + 1, 'x')
                                   << QStringLiteral("理财资讯页面过大（超过2 MB），无法在此显示，请在浏览器中访问。");
        QTest::newRow("no text") << QByteArray("<html><body><script>x()</script><img src=a></body></html>")
                                 << QStringLiteral("理财资讯页面没有可以显示的内容。");
        // The bytes ff, fe and fd cannot occur in UTF-8, so the page contradicts its own charset
        // and must be refused instead of shown garbled.
        QTest::newRow("not UTF-8 as it claims") << QByteArray("<meta charset=utf-8><p>\xff\xfe\xfd</p>")
                                                << QStringLiteral("理财资讯页面的文字无法识别，无法在此显示，请在浏览器中访问。");
    }
    void notShown()
    {
        QFETCH(QByteArray, page);
        QFETCH(QString, error);
        const TVtNewsPage flat = VtSimpleNewsPage(page, QUrl());
        // An error text goes with an empty Html, so a caller has no half-converted page to show.
        QVERIFY(flat.Html.isEmpty());
        QCOMPARE(flat.ErrorText, error);
    }

    // A long page shows its beginning and says the rest is left out.
    void longPageIsCut()
    {
        QByteArray page("<meta charset=utf-8>");
        // Paragraphs are numbered from 0, so a full page ends with number VtNewsMaxParagraphs - 1
        // and the paragraph numbered VtNewsMaxParagraphs is the first that must be absent. The
        // character after the number keeps a shorter number from matching the start of a longer
        // one.
        for (int i = 0; i < VtNewsMaxParagraphs + 10; ++i)
            page += "<p>第" + QByteArray::number(i) + "段</p>";
        const TVtNewsPage flat = VtSimpleNewsPage(page, QUrl());
        QVERIFY(flat.Cut);
        const QString text = Shown(flat.Html);
        QVERIFY(text.startsWith(QStringLiteral("第0段\n第1段")));
        QVERIFY(!text.contains(QStringLiteral("第%1段").arg(VtNewsMaxParagraphs)));
        QVERIFY(text.endsWith(QStringLiteral("（此页内容过长，以下部分未显示。请在浏览器中访问。）")));

        // A single paragraph passes the paragraph limit, so here the character limit makes the
        // cut. The notice added at the end has no letter a, which is why counting that letter
        // gives exactly the kept characters.
        const TVtNewsPage oneLine = VtSimpleNewsPage("<p>" + QByteArray(VtNewsMaxChars + 5, 'a') + "</p>", QUrl());
        QVERIFY(oneLine.Cut);
        QCOMPARE(Shown(oneLine.Html).count(QLatin1Char('a')), VtNewsMaxChars);
    }
};

// ---------------------------------------------------------------------------

class TestUpdatePricePage : public QObject
{
    Q_OBJECT
    vtshelltest::THomeRedirect m_home;
    // Built anew for each test by init, in the order book, server, scope, and released by cleanup
    // in the reverse order. The global net admin is thus cleared before its server goes, and both
    // before the book.
    std::unique_ptr<vtshelltest::TOpenBook> m_book;
    std::unique_ptr<VtFakeHttpServer> m_server;
    std::unique_ptr<TAdminScope> m_scope;
    vtshelltest::THoldings m_held;

private slots:
    void initTestCase()
    {
        const QString reason = m_home.Redirect();
        if (!reason.isEmpty())
            QSKIP(qPrintable(reason));
    }
    void cleanupTestCase() { m_home.Restore(); }
    // Each test starts with an empty home, a fresh book with holdings, and the feed already read.
    // Replies are set for sh600000 and the fund but not for sz000002, so an ordinary run downloads
    // two of the three objects.
    void init()
    {
        m_home.Clear();
        m_book = std::make_unique<vtshelltest::TOpenBook>(m_home);
        QVERIFY(m_book->opened);
        m_held = vtshelltest::FillHoldings(*VtGlobalObject());
        m_server = std::make_unique<VtFakeHttpServer>();
        m_server->SetReply(QStringLiteral("/infodown/"), Feed(QString()));
        m_server->SetReply(QStringLiteral("/list=sh600000"), StockBody(QStringLiteral("10.52")).toUtf8());
        m_server->SetReply(QStringLiteral("/prog/wapsite/stock/v2/ofquery.php"),
                           QStringLiteral("<meta charset=\"UTF-8\">最新净值:1.2345<br/>净值日期:2025-03-07<br/>").toUtf8());
        m_scope = std::make_unique<TAdminScope>(*m_server);
        QVERIFY(m_scope->admin.GetBaseInfo());
        // From here the server's request list holds what the page asks for, which lets tests
        // compare it with zero or look at its first entry.
        m_server->ClearRequests();
    }
    void cleanup()
    {
        m_scope.reset();
        m_server.reset();
        m_book.reset();
    }

    void runWritesPricesAndReports()
    {
        TRecordingHost recorder;
        TUpdatePricePage page;
        page.SetPageAdmin(&recorder.host);
        QSignalSpy finished(&page, &TUpdatePricePage::UpdateFinished);
        page.ActivatePage();
        QVERIFY(finished.wait(10000));
        // Three objects are held; the stock and the fund with replies are downloaded and written,
        // the third has no quote.
        QCOMPARE(page.lblstatus->text(), QStringLiteral("已完成更新！需更新对象共3个，其中已下载2个，已更新2个。"));
        QCOMPARE(page.btnstopupgrad->text(), QStringLiteral("再次更新"));
        const QStringList lines = Items(page.lstprogress);
        // Newest first: the updates after the downloads.
        QVERIFY2(lines.first().startsWith(QStringLiteral("更新")), qPrintable(lines.join('|')));
        QVERIFY2(lines.last().startsWith(QStringLiteral("下载持仓产品")), qPrintable(lines.join('|')));
        QVERIFY(lines.contains(QStringLiteral("更新浦发银行，价格10.52......2/2")));
        auto *security = VtGlobalObject()->SecurityList()->FindItemID(m_held.shanghai);
        QCOMPARE(static_cast<TSecurityItem *>(security)->Price(), *Money::Parse(QStringLiteral("10.52")));
        // The page was the first: the home page follows.
        QCOMPARE(recorder.host.AddedPageTag(), int(ptHomePage));
        // The run sets a callback on the net admin, which outlives the page; it has to be gone
        // once the run has finished.
        QVERIFY(!m_scope->admin.OnGetHolder());
    }

    // A quote dated after today is not written, and the log says so: today
    // keeps the price it had.
    void quoteAfterTodayIsNoted()
    {
        const QString ahead = TDateTime::Today().AddDays(30).Date().toString(Qt::ISODate);
        // Replaces the reply set in init: the net value is the same, but its date lies 30 days
        // ahead. The fund still counts as downloaded, so just the number of updated objects falls
        // from 2 to 1.
        m_server->SetReply(QStringLiteral("/prog/wapsite/stock/v2/ofquery.php"),
                           (QStringLiteral("<meta charset=\"UTF-8\">最新净值:1.2345<br/>净值日期:") + ahead
                            + QStringLiteral("<br/>"))
                               .toUtf8());
        const Money before = VtGlobalObject()->OpenFundList()->GetPriceByID(m_held.fund);
        TRecordingHost recorder;
        TUpdatePricePage page;
        page.SetPageAdmin(&recorder.host);
        QSignalSpy finished(&page, &TUpdatePricePage::UpdateFinished);
        page.ActivatePage();
        QVERIFY(finished.wait(10000));
        QCOMPARE(page.lblstatus->text(), QStringLiteral("已完成更新！需更新对象共3个，其中已下载2个，已更新1个。"));
        const QStringList lines = Items(page.lstprogress);
        QVERIFY2(lines.contains(QStringLiteral("华夏成长的行情日期") + ahead + QStringLiteral("晚于今天，未采用")),
                 qPrintable(lines.join('|')));
        QCOMPARE(VtGlobalObject()->OpenFundList()->GetPriceByID(m_held.fund), before);
        // Looks in the price history as well, since an unchanged current price would not reveal a
        // row stored for the future. A row dated 30 days ahead would lie beyond tomorrow and be
        // counted.
        QCOMPARE(NullToInt(VtGlobalObject()->SqlOneValue(QStringLiteral("SELECT Count(*) FROM HistSecuPrice WHERE PriceDate>:D"),
                                                         QVariantList{TDateTime::Today().AddDays(1).ToSqlText()})),
                 0);
    }

    void stopKeepsWhatWasFetched()
    {
        // This request stays open, which holds the run at a known point. The test relies on
        // sh600000 being fetched before it, as the price check after the stop shows.
        m_server->SetNeverReply(QStringLiteral("/list=sz000002"));
        TUpdatePricePage page;
        QSignalSpy finished(&page, &TUpdatePricePage::UpdateFinished);
        page.ActivatePage();
        QTRY_VERIFY_WITH_TIMEOUT(m_server->Targets().contains(QStringLiteral("/list=sz000002")), 10000);
        QTest::mouseClick(page.btnstopupgrad, Qt::LeftButton);
        // The signal may already have come during the click, and wait would then wait for another
        // one until it timed out. The count is looked at first for that reason; the second run
        // does the same with a count above 1.
        QVERIFY(finished.count() > 0 || finished.wait(5000));
        QCOMPARE(page.lblstatus->text(), QStringLiteral("更新已停止......"));
        QCOMPARE(page.btnstopupgrad->text(), QStringLiteral("再次更新"));
        auto *security = static_cast<TSecurityItem *>(VtGlobalObject()->SecurityList()->FindItemID(m_held.shanghai));
        QCOMPARE(security->Price(), *Money::Parse(QStringLiteral("10.52")));

        // "再次更新" reads the feed again before the quotes.
        m_server->ClearRequests();
        // Takes the place of the open request so that the second run can finish. The same button
        // now starts a run, as its caption after the stop says.
        m_server->SetReply(QStringLiteral("/list=sz000002"), StockBody(QStringLiteral("8.8")).toUtf8());
        QTest::mouseClick(page.btnstopupgrad, Qt::LeftButton);
        QVERIFY(finished.count() > 1 || finished.wait(10000));
        // value(0) gives an empty string for an empty list, so a run that asked for nothing fails
        // the comparison without an index out of range.
        QCOMPARE(m_server->Targets().value(0), QStringLiteral("/infodown/"));
        QVERIFY(m_server->RequestCount() > 1);
        QVERIFY(page.lblstatus->text().startsWith(QStringLiteral("已完成更新！")));
    }

    void preferenceOffOnlyReports()
    {
        // With the preference off the page must still report completion and emit UpdateFinished,
        // but send no request, not even for the feed.
        m_book->program->SetCheckNewPrice(false);
        TUpdatePricePage page;
        QSignalSpy finished(&page, &TUpdatePricePage::UpdateFinished);
        page.ActivatePage();
        QVERIFY(finished.wait(10000));
        QVERIFY(page.lblstatus->text().startsWith(QStringLiteral("已完成更新！")));
        QCOMPARE(m_server->RequestCount(), 0);
    }

    void notTheFirstPageStays()
    {
        TRecordingHost recorder;
        // Two pages are added first, so the update page is not the first of the host. When the run
        // is over the last page added must still be ptBondObjectPage, where a first page would
        // have been followed by ptHomePage.
        recorder.host.AddFormEx(ptCurrencyPage, 0, QString(), QString());
        recorder.host.AddFormEx(ptBondObjectPage, 0, QString(), QString());
        TUpdatePricePage page;
        page.SetPageAdmin(&recorder.host);
        QSignalSpy finished(&page, &TUpdatePricePage::UpdateFinished);
        page.ActivatePage();
        QVERIFY(finished.wait(10000));
        QCOMPARE(recorder.host.AddedPageTag(), int(ptBondObjectPage));
    }

    void leavingMidRunLeavesNoCallback()
    {
        // Keeps the run waiting on an open request, so that the page is destroyed in the middle of
        // it. The callback is checked to be set beforehand; otherwise finding it cleared
        // afterwards would prove nothing.
        m_server->SetNeverReply(QStringLiteral("/list=sh600000"));
        auto page = std::make_unique<TUpdatePricePage>();
        page->ActivatePage();
        QTRY_VERIFY_WITH_TIMEOUT(m_server->RequestCount() > 0, 10000);
        QVERIFY(m_scope->admin.OnGetHolder());
        page.reset();
        QVERIFY(!m_scope->admin.OnGetHolder());
        QVERIFY(!VtGlobalObject()->OnUpateHolderPrice);
        // The admin may still be winding up its request after the page has gone. Waiting until it
        // is idle, and a little longer, lets late events arrive while the test can still notice a
        // call into the destroyed page.
        QTRY_VERIFY(!m_scope->admin.Busy());
        QTest::qWait(100);
    }
};

// The moc include below is needed because classes with Q_OBJECT are defined in this source file,
// and it has to come after them since the generated code uses their definitions.
VT_TEST_CLASS(TestOnlineCenter)
VT_TEST_CLASS(TestNewsPage)
VT_TEST_CLASS(TestUpdatePricePage)

#include "tst_onlinepages.moc"
