/*
 * Fetches the information feed and the quotes of held securities and funds through one HTTP
 * client, one request at a time. The free functions are pure readers of reply text, and TNetAdmin
 * does the sequencing and keeps the results. FRequest tells HttpFinished what the arriving reply
 * is for, while FQuoteType marks a quote run as going on even between two requests. A run goes
 * round NextQuote and QuoteAnswered, first for securities and then for funds, and ends in
 * FinishQuotes. It walks the list that GetHolderList built, so that call comes first. The waiting
 * calls start the non-waiting ones and sit in a local event loop.
 */
#include "VtNet.h"

#include "AlertUpgradeFrm.h"
#include "DmUnit.h"
#include "ExceptionFrm.h"
#include "VtError.h"
#include "VtGlobal.h"
#include "VtHttp.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QNetworkInformation>
#include <QPointer>
#include <QScreen>
#include <QStringDecoder>
#include <QSysInfo>
#include <QUrlQuery>
#include <QXmlStreamReader>
#include <deque>

Q_LOGGING_CATEGORY(lcNet, "vantrel.net")

namespace {

const char *const FeedServerKey = "Online/FeedServer";
const char *const NewsServerKey = "Online/NewsServer";
const char *const QuoteServerKey = "Online/QuoteServer";
const char *const FundServerKey = "Online/FundServer";

// At most this many failed requests per kind in one quote run.
constexpr int MaxQuoteFailures = 2;

// Not owned here. The destructor of the registered object resets it, so the connection probe does
// not read a freed client.
TNetAdmin *g_netAdmin = nullptr;

// ---------------------------------------------------------------------------
// A small element tree of a feed document.

struct TXmlNode
{
    QString Name;
    QXmlStreamAttributes Attributes;
    QString Text;
    std::deque<TXmlNode> Children;

    // Looks at direct children only, case-sensitively, and the first match wins. The pointer leads
    // into this node, so it lasts no longer than the tree.
    const TXmlNode *Child(QStringView name) const
    {
        for (const TXmlNode &child : Children)
            if (child.Name == name)
                return &child;
        return nullptr;
    }
    // A missing child and an empty one both give an empty string, which is how absent parts of a
    // feed become empty fields.
    QString ChildText(QStringView name) const
    {
        const TXmlNode *child = Child(name);
        return child ? child->Text : QString();
    }
    QString Attribute(const QString &name) const { return Attributes.value(name).toString(); }
};

// Nesting deeper than any feed needs is refused rather than followed.
constexpr int MaxXmlDepth = 64;

// Expects the reader to stand on the start tag of the node and returns true once the matching end
// tag is consumed. Each nested call consumes its child's own end tag, so an end tag met in this
// loop belongs to this node. With the root at depth 1, 64 levels are read and a 65th raises the
// error.
bool ReadElement(QXmlStreamReader &reader, TXmlNode &node, int depth)
{
    // Name and attributes have to be copied now, because the next readNext replaces them.
    node.Name = reader.name().toString();
    node.Attributes = reader.attributes();
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            if (depth >= MaxXmlDepth) {
                reader.raiseError(QStringLiteral("elements nested too deeply"));
                return false;
            }
            node.Children.emplace_back();
            if (!ReadElement(reader, node.Children.back(), depth + 1))
                return false;
            break;
        case QXmlStreamReader::Characters:
            // Text arrives in pieces around child elements and is joined: "x", a child, then "y"
            // gives "xy". The child's own text stays in the child.
            node.Text += reader.text();
            break;
        case QXmlStreamReader::EndElement:
            return true;
        default:
            break;
        }
    }
    // Reached when the input ends or breaks before the end tag. The reader then holds the error
    // that ReadXmlTree reports.
    return false;
}

std::optional<TXmlNode> ReadXmlTree(const QString &text, QString *errorText)
{
    QXmlStreamReader reader(text);
    TXmlNode root;
    bool haveRoot = false;
    // Goes on after the root element has been read, so that broken content behind it also fails
    // the document.
    while (!reader.atEnd()) {
        const auto token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (haveRoot) {
                reader.raiseError(QStringLiteral("more than one document element"));
                break;
            }
            haveRoot = ReadElement(reader, root, 1);
            if (!haveRoot)
                break;
        }
    }
    // Raised only when no error is set yet, so the reader's own, more exact message is not
    // overwritten.
    if (!reader.hasError() && !haveRoot)
        reader.raiseError(QStringLiteral("no document element"));
    // Errors raised in ReadElement arrive here too, so a refusal for depth also carries its line
    // and column.
    if (reader.hasError()) {
        if (errorText)
            *errorText = QStringLiteral("%1 (line %2, column %3)")
                             .arg(reader.errorString())
                             .arg(reader.lineNumber())
                             .arg(reader.columnNumber());
        return std::nullopt;
    }
    return root;
}

// Turns an unreadable date into the empty date instead of an exception, so one bad date does not
// cost the whole feed.
TDateTime LooseDate(const QString &text)
{
    try {
        return TextToDateTime(text.trimmed());
    } catch (const std::exception &) {
        return EmptyDate();
    }
}

TPushPost ReadPushPost(const TXmlNode &item)
{
    TPushPost post;
    post.ID = TextToInt(item.ChildText(u"ID").trimmed());
    post.NewsDate = LooseDate(item.ChildText(u"NewsDate"));
    post.Title = item.ChildText(u"Title");
    post.Content = item.ChildText(u"Content");
    // Only web addresses are ever opened; anything else is dropped here.
    const QString url = item.ChildText(u"Url").trimmed();
    // StrictMode makes a malformed address invalid instead of having Qt repair it. The post itself
    // is kept, with an empty Url.
    if (VtIsWebUrl(QUrl(url, QUrl::StrictMode)))
        post.Url = url;
    post.ShowWay = TextToInt(item.ChildText(u"ShowWay").trimmed());
    return post;
}

// A null list, meaning the feed lacks that element, gives an empty result. Child elements are
// taken whatever their name.
QList<TPushPost> ReadPushPosts(const TXmlNode *list)
{
    QList<TPushPost> posts;
    if (list)
        for (const TXmlNode &item : list->Children)
            posts.append(ReadPushPost(item));
    return posts;
}

// A price text as money: unreadable or out of range is 0.
Money PriceFromText(const QString &text)
{
    try {
        return Money::FromDouble(TextToFloat(text));
    } catch (const std::exception &) {
        return Money();
    }
}

} // namespace

// ---------------------------------------------------------------------------
// Readers

QString JoinLinesCrLf(const QString &text)
{
    QString result;
    // Leaves room for about one added character per 16, which spares most texts a reallocation; a
    // text with more breaks still grows as needed.
    result.reserve(text.size() + text.size() / 16 + 2);
    const int n = int(text.size());
    int start = 0;
    int i = 0;
    while (i < n) {
        const QChar c = text[i];
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            result += QStringView(text).mid(start, i - start);
            result += QLatin1String("\r\n");
            // CR LF counts as one break, so its LF is skipped here. "a", CR LF, LF, "b" gives the
            // lines "a", "" and "b", each followed by CR LF.
            if (c == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n'))
                ++i;
            ++i;
            start = i;
        } else {
            ++i;
        }
    }
    // Only a last line without a break is left over. A text that already ends in a break gets no
    // extra empty line, so joining twice changes nothing.
    if (start < n) {
        result += QStringView(text).mid(start);
        result += QLatin1String("\r\n");
    }
    return result;
}

QString HttpReplyText(const QByteArray &bytes)
{
    // Searched in the raw bytes, since the encoding has to be known before decoding. Upper-casing
    // lets "utf-8" match as well.
    const bool utf8 = bytes.toUpper().contains("UTF-8");
    QStringDecoder decoder = utf8 ? QStringDecoder(QStringDecoder::Utf8) : QStringDecoder("GB18030");
    // Qt may lack a GB18030 converter on a given system. The empty text returned then counts as a
    // failed reply, as it holds neither the feed's success code nor a quote marker.
    if (!decoder.isValid()) {
        qCWarning(lcNet) << "no GB18030 decoder; reply dropped";
        return QString();
    }
    // decode() works lazily: the conversion happens when its result becomes a QString, so
    // hasError() can only be asked afterwards.
    const QString text = decoder.decode(bytes);
    if (decoder.hasError()) {
        qCDebug(lcNet) << "reply not decodable as" << (utf8 ? "UTF-8" : "GB18030");
        return QString();
    }
    return JoinLinesCrLf(text);
}

// A plain text search made before any XML parsing. The element must appear exactly so: blanks
// around the 200 make the reply invalid.
bool IsValidFeedText(const QString &text)
{
    return text.contains(QLatin1String("<CodeInfo>200</CodeInfo>"));
}

std::optional<TVtFeed> ParseFeedText(const QString &text, QString *errorText)
{
    // The root element's name is not checked; the sections are looked up among its direct
    // children.
    const std::optional<TXmlNode> root = ReadXmlTree(text, errorText);
    if (!root)
        return std::nullopt;
    TVtFeed feed;
    if (const TXmlNode *server = root->Child(u"ServerInfo")) {
        feed.CodeInfo = server->ChildText(u"CodeInfo").trimmed();
        feed.HintInfo = server->ChildText(u"HintInfo");
    }
    if (const TXmlNode *soft = root->Child(u"PCSoft")) {
        feed.SoftNewVer = soft->Attribute(QStringLiteral("Version"));
        feed.SoftDate = soft->Attribute(QStringLiteral("Date"));
    }
    feed.AdverList = ReadPushPosts(root->Child(u"AdvertList"));
    feed.AnnounceList = ReadPushPosts(root->Child(u"AnnounceList"));
    if (const TXmlNode *files = root->Child(u"FileList")) {
        for (const TXmlNode &item : files->Children)
            feed.FileList.append({item.Attribute(QStringLiteral("InfoName")), item.Attribute(QStringLiteral("LatestDate")),
                                  item.Attribute(QStringLiteral("Comment")), item.Attribute(QStringLiteral("FileName"))});
    }
    if (const TXmlNode *news = root->Child(u"NewsList")) {
        for (const TXmlNode &item : news->Children)
            feed.NewsList.append({item.Attribute(QStringLiteral("NewsType")), item.ChildText(u"NewsDate"), item.ChildText(u"Content")});
    }
    return feed;
}

bool IsNewerVersion(const QString &runningVersion, const QString &offeredVersion)
{
    // Compared as decimal numbers, not part by part. Running "3.4" and offered "3.5" gives true;
    // equal versions give false.
    return TextToFloat(runningVersion) < TextToFloat(offeredVersion);
}

QString BaseInfoUserAgent(int osMajor, int osMinor, const QString &programVersion, const QSize &screen)
{
    // For system 10.0, program version "3.5" and a screen of 1920 by 1080 the text ends in
    // "Windows NT 10.0;PC3.5;S1920*1080)".
    return QStringLiteral("Mozilla/4.0(compatible;MSIE 6.0;Windows NT %1.%2;PC%3;S%4*%5)")
        .arg(osMajor)
        .arg(osMinor)
        .arg(programVersion)
        .arg(screen.width())
        .arg(screen.height());
}

QStringList SplitQuoteFields(const QString &value)
{
    QStringList fields;
    const int n = int(value.size());
    int i = 0;
    // "#a, b;;c" gives "a", "b" and "c". Because empty fields are dropped, the positions
    // ParseStockQuote uses count only the non-empty ones. A ':' separates too, so a time such as
    // 15:00:00 fills three fields. Blanks at the end of a field stay.
    while (i <= n) {
        // blanks and '#' at the start of a field are skipped
        while (i < n && (value[i] == QLatin1Char(' ') || value[i] == QLatin1Char('#')))
            ++i;
        const int start = i;
        while (i < n && value[i] != QLatin1Char(',') && value[i] != QLatin1Char(':') && value[i] != QLatin1Char(';'))
            ++i;
        if (i > start)
            fields.append(value.mid(start, i - start));
        ++i; // past the separator (or the end)
    }
    return fields;
}

bool ParseStockQuote(const QString &reply, Money &price, TDateTime &priceDate)
{
    // An empty reply, which is how a failed request is passed on, has no mark and returns false
    // here.
    const int mark = int(reply.indexOf(QLatin1String("=\"")));
    if (mark < 0)
        return false;
    // The reply ends with the closing quote, the semicolon and the line break.
    const int start = mark + 2;
    // HttpReplyText ends every line with CR LF, so quote, semicolon, CR and LF make the four
    // characters even if the service sent no line break. For ="a,b"; the joined size is 9, start
    // is 2 and end is 5, which leaves "a,b".
    const int end = int(reply.size()) - 4;
    const QString value = end > start ? reply.mid(start, end - start) : QString();
    const QStringList fields = SplitQuoteFields(value);
    // 31 fields are the least that make index 30 exist.
    if (fields.size() < 31)
        return false;
    TDateTime date;
    try {
        date = TextToDateTime(fields[30]);
    } catch (const std::exception &) {
        return false;
    }
    // The outputs are written only after the date has been read, so a false result leaves the
    // caller's values untouched.
    price = PriceFromText(fields[3]);
    priceDate = date;
    return true;
}

bool ParseFundQuote(const QString &page, Money &price, TDateTime &priceDate)
{
    const QString priceMark = QStringLiteral("最新净值:");
    const QString dateMark = QStringLiteral("净值日期:");
    const int a = int(page.indexOf(priceMark));
    const int c = int(page.indexOf(dateMark));
    if (a < 0 || c < 0)
        return false;
    const int from = a + int(priceMark.size());
    // Searched from behind the price marker, so a "<br/>" earlier in the page cannot match.
    // Without one the price text is empty.
    const int b = int(page.indexOf(QLatin1String("<br/>"), from));
    const QString priceText = b >= 0 ? page.mid(from, b - from) : QString();
    TDateTime date;
    try {
        date = TextToDateTime(page.mid(c + dateMark.size(), 10));
    } catch (const std::exception &) {
        return false;
    }
    price = PriceFromText(priceText);
    priceDate = date;
    return true;
}

// ---------------------------------------------------------------------------
// TNetAdmin

TNetAdmin::TNetAdmin(QObject *parent)
    : QObject(parent),
      FWinHttp(new TVtHttpClient(this)),
      FFeedServer(VtServiceSetting(QString::fromLatin1(FeedServerKey))),
      FNewsServer(VtServiceSetting(QString::fromLatin1(NewsServerKey))),
      FQuoteServer(VtServiceSetting(QString::fromLatin1(QuoteServerKey))),
      FFundServer(VtServiceSetting(QString::fromLatin1(FundServerKey)))
{
    ResetState();
    connect(FWinHttp, &TVtHttpClient::Finished, this, &TNetAdmin::HttpFinished);
}

TNetAdmin::~TNetAdmin()
{
    if (g_netAdmin == this)
        SetVtNetAdmin(nullptr);
    // The client is a child object and is destroyed only after this destructor has run. Cutting
    // the connection keeps a late Finished from reaching HttpFinished on a half-destroyed object.
    FWinHttp->disconnect(this);
}

QUrl TNetAdmin::FeedUrl() const
{
    return VtServiceUrl(FFeedServer, QStringLiteral("/infodown/"));
}

QUrl TNetAdmin::NewsPageUrl() const
{
    return VtServiceUrl(FNewsServer, QStringLiteral("/pushnews/"));
}

QUrl TNetAdmin::StockQuoteUrl(const THolder &holder) const
{
    // The code is percent-encoded so that no code can change the address
    // beyond its own place in the path.
    return VtServiceUrl(FQuoteServer, QStringLiteral("/list=") + holder.Flag
                                          + QString::fromLatin1(QUrl::toPercentEncoding(holder.StandardCode)));
}

QUrl TNetAdmin::FundValueUrl(const THolder &holder) const
{
    QUrlQuery query;
    // QUrlQuery expects encoded text. An '&' in the code goes in as "%26" and cannot start another
    // parameter.
    query.addQueryItem(QStringLiteral("code"),
                       QString::fromLatin1(QUrl::toPercentEncoding(holder.StandardCode)));
    return VtServiceUrl(FFundServer, QStringLiteral("/prog/wapsite/stock/v2/ofquery.php"), query);
}

bool TNetAdmin::IsNetAlive() const
{
    if (FNetAliveProbe)
        return FNetAliveProbe();
    // The backend is loaded on first use and later calls find the instance. If none can be loaded,
    // it stays null and the last line decides.
    if (!QNetworkInformation::instance())
        QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability);
    if (const QNetworkInformation *info = QNetworkInformation::instance())
        return info->reachability() != QNetworkInformation::Reachability::Disconnected;
    return true; // the system cannot tell: try
}

bool TNetAdmin::Busy() const
{
    // FQuoteType covers the moments between two requests of a run, such as while the progress
    // handler is working. The client's own state covers requests made directly through WinHttp().
    return FRequest != TRequest::None || FQuoteType != 0 || FWinHttp->Busy();
}

QString TNetAdmin::DefaultUserAgent()
{
    return QStringLiteral("Mozilla/4.0(compatible;MSIE 6.0;Windows NT 5.1;SV1;Maxthon)");
}

QString TNetAdmin::BaseInfoAgent()
{
    // The kernel's version stands for the system's version number.
    const QStringList parts = QSysInfo::kernelVersion().split(QLatin1Char('.'));
    const int major = parts.value(0).toInt();
    int minor = 0;
    if (parts.size() > 1) {
        QString digits;
        // Only the leading digits count, because toInt() gives 0 for text such as "15-generic";
        // here that yields 15.
        for (const QChar c : parts[1]) {
            if (!c.isDigit())
                break;
            digits += c;
        }
        minor = digits.toInt();
    }
    // A default QSize is -1 by -1, so without a screen the lower bound of 0 below makes the agent
    // say "S0*0".
    QSize screen;
    if (const QScreen *primary = QGuiApplication::primaryScreen())
        screen = primary->size();
    return BaseInfoUserAgent(major, minor, GetAppVersionText(), QSize(qMax(0, screen.width()), qMax(0, screen.height())));
}

// Also lifts an earlier Stop(). The version texts and the lists are left alone, so they keep
// describing the last valid feed.
void TNetAdmin::ResetState()
{
    FNetConnected = false;
    FHasNewSoft = false;
    FStoped = false;
}

void TNetAdmin::HttpGetText(const QString &AUrl, const QString &AAgent, QString &AText)
{
    AText.clear();
    if (Busy()) {
        qCWarning(lcNet) << "a request is under way; not fetched:" << AUrl;
        return;
    }
    const QString agent = AAgent.isEmpty() ? DefaultUserAgent() : AAgent;
    // Marks the client busy during the wait and makes HttpFinished leave this reply alone.
    FRequest = TRequest::Text;
    QPointer<TNetAdmin> self(this);
    const TVtHttpResult result = FWinHttp->GetAndWait(QUrl(AUrl, QUrl::StrictMode), agent.toUtf8());
    // The object can be freed during the wait, so no member may be touched before this check.
    if (!self)
        return;
    FRequest = TRequest::None;
    if (result.Ok)
        AText = HttpReplyText(result.Body);
}

// ---------------------------------------------------------------------------
// The feed

bool TNetAdmin::GetBaseInfo()
{
    QEventLoop loop;
    // Connected before the start, so that an outcome cannot slip past the loop.
    connect(this, &TNetAdmin::BaseInfoFinished, &loop, &QEventLoop::quit);
    connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
    QPointer<TNetAdmin> self(this);
    if (!StartBaseInfo())
        return false;
    // If the reply has already been handled, FRequest is no longer Feed. Entering the loop then
    // would wait for a signal that has already come.
    if (FRequest == TRequest::Feed)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    // The loop also ends when this object is destroyed, so self must be tested before the member
    // is read.
    return self && FNetConnected;
}

bool TNetAdmin::StartBaseInfo()
{
    // Tested before ResetState, so a refused call does not disturb the request under way or its
    // results.
    if (Busy()) {
        qCWarning(lcNet) << "a request is under way; the feed is not fetched";
        return false;
    }
    ResetState();
    if (!IsNetAlive()) {
        // The failure paths of starting emit no BaseInfoFinished; the false return is the only
        // notice the caller gets.
        FailBaseInfo();
        return false;
    }
    return DownBaseInfo();
}

bool TNetAdmin::DownBaseInfo()
{
    const QUrl url = FeedUrl();
    if (url.isEmpty()) {
        qCDebug(lcNet) << "no feed address set; offline";
        FailBaseInfo();
        return false;
    }
    // Set before sending, so a reply is recognised however early it comes, and taken back when
    // nothing was sent.
    FRequest = TRequest::Feed;
    if (!FWinHttp->Get(url, BaseInfoAgent().toUtf8())) {
        FRequest = TRequest::None;
        FailBaseInfo();
        return false;
    }
    return true;
}

void TNetAdmin::FailBaseInfo()
{
    FNetConnected = false;
    FXMLStr.clear();
}

bool TNetAdmin::ParseBaseInfo()
{
    QString error;
    std::optional<TVtFeed> feed = ParseFeedText(FXMLStr, &error);
    if (!feed) {
        // A success code in a document that cannot be read is a failed
        // fetch: the lists keep what they had.
        qCWarning(lcNet).noquote() << "feed not readable:" << error;
        return false;
    }
    // A version no number of the program can hold ("1e308") says the feed
    // is garbled: read as a failed fetch, so it never reaches the start-up's
    // notice or the status bar.
    if (!VtVersionNumber(feed->SoftNewVer)) {
        qCWarning(lcNet).noquote() << "feed not readable: version" << feed->SoftNewVer << "out of range";
        return false;
    }
    // Members change only after both checks above, so a rejected feed leaves version and lists as
    // they were.
    FSoftNewVer = feed->SoftNewVer;
    FSoftDate = feed->SoftDate;
    FHasNewSoft = IsNewerVersion(GetAppVersionText(), FSoftNewVer);
    FAdverList = std::move(feed->AdverList);
    FAnnounceList = std::move(feed->AnnounceList);
    return true;
}

void TNetAdmin::HttpFinished(const TVtHttpResult &result)
{
    switch (FRequest) {
    case TRequest::Feed: {
        FRequest = TRequest::None;
        FXMLStr = result.Ok ? HttpReplyText(result.Body) : QString();
        // The parser reads FXMLStr, set just above, and runs only when the success code is
        // present.
        bool valid = IsValidFeedText(FXMLStr) && ParseBaseInfo();
        if (valid)
            FNetConnected = true;
        else
            FailBaseInfo();
        // Sent after all state is set and FRequest is cleared, so receivers see the new values and
        // the waiting GetBaseInfo can end.
        emit BaseInfoFinished(valid);
        break;
    }
    case TRequest::Quote: {
        FRequest = TRequest::None;
        // A failed request passes on empty text, which both quote readers reject, so it counts as
        // a failure. False means this object was freed by the progress handler, and NextQuote must
        // not be called.
        if (QuoteAnswered(result.Ok ? HttpReplyText(result.Body) : QString()))
            NextQuote();
        break;
    }
    case TRequest::Text:
    case TRequest::None:
        break; // HttpGetText reads the result itself
    }
}

// ---------------------------------------------------------------------------
// Holders and quotes

int TNetAdmin::GetHolderList()
{
    // A run keeps positions in this list; rebuilding it midway would put prices on the wrong
    // holders.
    if (FQuoteType != 0) {
        qCWarning(lcNet) << "a quote run is under way; the holder list stays";
        return int(FHolderList.size());
    }
    FHolderList.clear();
    TGlobalObject *global = VtGlobalObject();
    if (!global) {
        qCDebug(lcNet) << "no book open; no holders";
        return 0;
    }
    try {
        // Quantities are summed over all balance rows of an object, so rows of 100 and -100 cancel
        // out and the object is not listed.
        TVtQueryPtr funds = global->OpenSql(QStringLiteral(
            "SELECT b.* FROM (SELECT ObjeID FROM AcctBalance WHERE ObjeID<>50000001 GROUP BY  ObjeID Having "
            "SUM(Quantity)>0) a,ObjeList b WHERE a.ObjeID=b.ObjeID AND b.ObjeType IN (2) ORDER BY b.ObjeType"));
        for (funds->First(); !funds->Eof(); funds->Next()) {
            THolder holder;
            holder.ObjeID = funds->FieldByName(QStringLiteral("ObjeID")).AsInteger();
            holder.ObjeType = funds->FieldByName(QStringLiteral("ObjeType")).AsInteger();
            holder.ObjeName = funds->FieldByName(QStringLiteral("ObjeName")).AsString();
            holder.StandardCode = funds->FieldByName(QStringLiteral("StandardCode")).AsString();
            holder.PriceDate = NullToDate(funds->Value(QStringLiteral("PriceDate")));
            holder.Price = funds->FieldByName(QStringLiteral("Price")).AsCurrency();
            FHolderList.append(holder);
        }
        global->CloseSql(funds);

        TVtQueryPtr securities = global->OpenSql(QStringLiteral(
            "SELECT b.* FROM (SELECT ObjeID FROM AcctBalance WHERE ObjeID<>50000001 GROUP BY  ObjeID Having "
            "SUM(Quantity)>0) a,ObjeSecurity b WHERE a.ObjeID=b.ObjeID"));
        for (securities->First(); !securities->Eof(); securities->Next()) {
            THolder holder;
            holder.ObjeID = securities->FieldByName(QStringLiteral("ObjeID")).AsInteger();
            // The kind is set here, not read from the row. The quote run uses it to choose the
            // service and the reply reader.
            holder.ObjeType = otSecurity;
            holder.ObjeName = securities->FieldByName(QStringLiteral("SecuName")).AsString();
            holder.StandardCode = securities->FieldByName(QStringLiteral("StandardCode")).AsString();
            holder.PriceDate = NullToDate(securities->Value(QStringLiteral("PriceDate")));
            holder.Price = securities->FieldByName(QStringLiteral("Price")).AsCurrency();
            // A SecuType containing "深" gives the prefix "sz", everything else "sh". StockQuoteUrl
            // puts it before the code.
            holder.Flag = securities->FieldByName(QStringLiteral("SecuType")).AsString().contains(QStringLiteral("深"))
                              ? QStringLiteral("sz")
                              : QStringLiteral("sh");
            FHolderList.append(holder);
        }
        global->CloseSql(securities);
    } catch (const std::exception &e) {
        // Funds may already be in the list when the securities query fails, so the partial list is
        // dropped.
        FHolderList.clear();
        RaiseError(e, QStringLiteral("VtNet"), QStringLiteral("TNetAdmin.GetHolderList"));
    }
    return int(FHolderList.size());
}

bool TNetAdmin::HasHolderOfType(int objeType) const
{
    for (const THolder &holder : FHolderList)
        if (holder.ObjeType == objeType)
            return true;
    return false;
}

int TNetAdmin::GetHolderPrice()
{
    QEventLoop loop;
    connect(this, &TNetAdmin::HolderPriceFinished, &loop, &QEventLoop::quit);
    connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
    QPointer<TNetAdmin> self(this);
    if (!StartHolderPrice())
        return 0;
    // The run may already be over, for instance with no holders, no service address or only
    // requests that could not be sent. HolderPriceFinished has then been sent and the loop would
    // not end.
    if (self && FQuoteType != 0)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    return self ? FGotHoderCount : 0;
}

bool TNetAdmin::StartHolderPrice()
{
    if (Busy()) {
        qCWarning(lcNet) << "a request is under way; no quote run";
        return false;
    }
    FGotHoderCount = 0;
    GetStockPrice();
    return true;
}

void TNetAdmin::GetStockPrice()
{
    // Without securities or without a quote address this kind is skipped and the run goes straight
    // to the funds.
    if (HasHolderOfType(otSecurity) && !FQuoteServer.trimmed().isEmpty()) {
        FQuoteType = otSecurity;
        FQuoteNext = 0;
        // Counted anew for each kind, so a failing stock service does not use up the attempts of
        // the funds.
        FQuoteFailures = 0;
        NextQuote();
        return;
    }
    GetFundPrice();
}

void TNetAdmin::GetFundPrice()
{
    if (HasHolderOfType(otOpenFund) && !FFundServer.trimmed().isEmpty()) {
        FQuoteType = otOpenFund;
        FQuoteNext = 0;
        FQuoteFailures = 0;
        NextQuote();
        return;
    }
    // Funds are the last kind, so skipping them ends the run.
    FinishQuotes();
}

void TNetAdmin::NextQuote()
{
    // A request that cannot even be sent counts as a failed one; the loop
    // goes on to the next holder without waiting.
    while (FQuoteType != 0) {
        // Stays -1 when the run was stopped, when the failure limit is reached or when no holder
        // of this kind is left. All three end the kind in the same way.
        int next = -1;
        if (!FStoped && FQuoteFailures < MaxQuoteFailures) {
            for (int i = FQuoteNext; i < FHolderList.size(); ++i) {
                if (FHolderList[i].ObjeType == FQuoteType) {
                    next = i;
                    break;
                }
            }
        }
        if (next < 0) {
            // After a stop the fund kind may still be entered, but its own NextQuote finds nothing
            // to request and finishes. By the time GetFundPrice returns, a next request is out or
            // the run is over, so this loop must not go on.
            if (FQuoteType == otSecurity)
                GetFundPrice();
            else
                FinishQuotes();
            return;
        }
        // Moved on before sending, so a holder whose request fails is not asked again. With the
        // list fund, security, security the first kind takes positions 1 and 2, and the second
        // starts again at 0 and takes the fund.
        FQuoteNext = next + 1;
        FQuoteCurrent = next;
        const THolder &holder = FHolderList[next];
        const QUrl url = FQuoteType == otSecurity ? StockQuoteUrl(holder) : FundValueUrl(holder);
        FRequest = TRequest::Quote;
        if (FWinHttp->Get(url, DefaultUserAgent().toUtf8()))
            return; // the reply goes on with the run
        // Nothing is under way, so no reply will come; the failure is recorded here and the loop
        // tries the next holder.
        FRequest = TRequest::None;
        if (!QuoteAnswered(QString()))
            return;
    }
}

bool TNetAdmin::QuoteAnswered(const QString &text)
{
    // Failed requests count too, so the reported position advances with every attempt.
    ++FGotHoderCount;
    const int current = FQuoteCurrent;
    QString name;
    if (current >= 0 && current < FHolderList.size())
        name = FHolderList[current].ObjeName;
    if (FOnGetHolder) {
        // A copy: the handler may replace itself or free this object.
        const TOnGetHolder handler = FOnGetHolder;
        QPointer<TNetAdmin> self(this);
        handler(this, FGotHoderCount, int(FHolderList.size()), name);
        if (!self)
            return false;
    }
    // Read into locals, so a reply that cannot be read leaves the holder's former price and date
    // in place.
    Money price;
    TDateTime priceDate;
    const bool read = FQuoteType == otSecurity ? ParseStockQuote(text, price, priceDate)
                                               : ParseFundQuote(text, price, priceDate);
    // The position is checked again because the handler ran in between and HolderList() hands out
    // a list that can be changed.
    if (read && current >= 0 && current < FHolderList.size()) {
        THolder &holder = FHolderList[current];
        holder.Price = price;
        holder.PriceDate = priceDate;
        holder.IsGeted = true;
    } else {
        ++FQuoteFailures;
    }
    // True says that this object still exists, not that the quote was read.
    return true;
}

void TNetAdmin::FinishQuotes()
{
    // Cleared before the signal, so receivers no longer find a run under way and GetHolderPrice
    // can tell that it has ended.
    FQuoteType = 0;
    FQuoteCurrent = -1;
    emit HolderPriceFinished(FGotHoderCount);
}

int TNetAdmin::GetDownedCount() const
{
    int count = 0;
    for (const THolder &holder : FHolderList)
        if (holder.IsGeted)
            ++count;
    return count;
}

int TNetAdmin::GetUpdatedCount() const
{
    int count = 0;
    for (const THolder &holder : FHolderList)
        if (holder.IsUpdated)
            ++count;
    return count;
}

void TNetAdmin::Stop()
{
    // Set before Abort(), so that if the abort reports the request as finished, NextQuote already
    // sees the stop and sends nothing more.
    FStoped = true;
    FWinHttp->Abort();
}

// ---------------------------------------------------------------------------

TNetAdmin *VtNetAdmin()
{
    return g_netAdmin;
}

void SetVtNetAdmin(TNetAdmin *admin)
{
    g_netAdmin = admin;
    // The probe reads the global pointer at each call instead of capturing admin, so it follows a
    // later change. Passing null installs an empty probe.
    if (admin)
        SetVtNetConnectedProbe([] { return g_netAdmin && g_netAdmin->NetConnected(); });
    else
        SetVtNetConnectedProbe({});
}
