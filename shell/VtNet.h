// The program's client of the maker's information feed and of the public quote
// pages: whether a newer program version exists, the feed's announcements and
// adverts, and the latest prices of the securities and funds the book holds.
//
// Every service address is a setting whose default is empty; a service whose
// address is not set counts as unreachable and is never asked:
//   "Online/FeedServer"   the information feed (path "/infodown/")
//   "Online/NewsServer"   the news page (path "/pushnews/")
//   "Online/QuoteServer"  the stock-quote service (path "/list=<market><code>")
//   "Online/FundServer"   the fund net-value page
//                         (path "/prog/wapsite/stock/v2/ofquery.php?code=<code>")
// Each holds the base address: scheme, host, optional port and folder.
#pragma once

#include "VtClasses.h"
#include "VtDateValue.h"
#include "VtMoney.h"
#include "VtUtils.h"

#include <QList>
#include <QObject>
#include <QSize>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

class TVtHttpClient;
struct TVtHttpResult;

// One advert or announcement of the feed.
struct TPushPost
{
    int ID = 0;
    TDateTime NewsDate = EmptyDate();
    QString Title;
    QString Content;
    // An http or https address; any other address of the feed is read as ''.
    QString Url;
    // The status bar shows only the items with 0.
    int ShowWay = 0;
};

// One offered reference-data file of the feed's file list.
struct TVtFeedFile
{
    QString InfoName;
    QString LatestDate;
    QString Comment;
    QString FileName;
};

// One item of the feed's news list.
struct TVtFeedNews
{
    QString NewsType;
    QString NewsDate;
    QString Content;
};

// Everything a feed document carries; missing parts are empty.
struct TVtFeed
{
    QString CodeInfo; // "200" is success
    QString HintInfo; // the server's message when the code is not 200
    QString SoftNewVer;
    QString SoftDate;
    QList<TPushPost> AdverList;
    QList<TPushPost> AnnounceList;
    QList<TVtFeedFile> FileList;
    QList<TVtFeedNews> NewsList;
};

// The program version the last valid feed announced, for the upgrade notice.
struct TVtSoftVersion
{
    QString SoftNewVer; // the version text, such as "3.5"
    QString SoftDate;
    bool HasNewSoft = false; // higher than the running program's version
};

// Progress of a quote run: (sender, requests made so far in the run, number of
// holders in the list, name of the object just requested).
using TOnGetHolder = std::function<void(QObject *Sender, int APosition, int ATotal, const QString &ACurrent)>;

// ---------------------------------------------------------------------------
// Readers of what the services send (pure functions)

// The text of a reply: UTF-8 when the upper-cased bytes contain "UTF-8", else
// GB18030; its lines joined again with CR LF after every line. '' when the
// bytes cannot be decoded.
QString HttpReplyText(const QByteArray &bytes);
// Splits a text into lines (at CR LF, CR or LF) and joins them with CR LF
// after every line; '' stays ''.
QString JoinLinesCrLf(const QString &text);
// A feed reply is valid when it contains "<CodeInfo>200</CodeInfo>"
// anywhere.
bool IsValidFeedText(const QString &text);
// Reads a feed document; empty, with the reason in errorText, when it is not
// well-formed XML.
std::optional<TVtFeed> ParseFeedText(const QString &text, QString *errorText = nullptr);
// Whether the offered version is higher than the running one, both read as
// numbers by TextToFloat (unreadable text is 0).
bool IsNewerVersion(const QString &runningVersion, const QString &offeredVersion);
// The user-agent text of the feed request.
QString BaseInfoUserAgent(int osMajor, int osMinor, const QString &programVersion, const QSize &screen);
// The fields of a quote: split at ',', ':' and ';', with blanks and '#' at
// the start of a field skipped and empty fields dropped.
QStringList SplitQuoteFields(const QString &value);
// A stock-quote reply: the value after the first '="' up to the reply's last
// four characters, with at least 31 fields; field 3 is the price, field 30
// the date. False when there is no '="', fewer than 31 fields or an
// unreadable date. An unreadable price is 0.
bool ParseStockQuote(const QString &reply, Money &price, TDateTime &priceDate);
// A fund net-value page: the price after "最新净值:" up to the next "<br/>",
// the date the 10 characters after "净值日期:". False when a marker is
// missing or the date is unreadable. An unreadable price is 0.
bool ParseFundQuote(const QString &page, Money &price, TDateTime &priceDate);

// ---------------------------------------------------------------------------

class TNetAdmin : public QObject
{
    Q_OBJECT
public:
    // Reads the service addresses from the settings; requests nothing.
    explicit TNetAdmin(QObject *parent = nullptr);
    // Abandons a request under way; clears the program's client when it is
    // this one.
    ~TNetAdmin() override;

    // The service base addresses ('' when not set).
    QString FeedServer() const { return FFeedServer; }
    void SetFeedServer(const QString &value) { FFeedServer = value; }
    QString NewsServer() const { return FNewsServer; }
    void SetNewsServer(const QString &value) { FNewsServer = value; }
    QString QuoteServer() const { return FQuoteServer; }
    void SetQuoteServer(const QString &value) { FQuoteServer = value; }
    QString FundServer() const { return FFundServer; }
    void SetFundServer(const QString &value) { FFundServer = value; }
    // The full addresses; invalid when the service is not set.
    QUrl FeedUrl() const;
    QUrl NewsPageUrl() const;
    QUrl StockQuoteUrl(const THolder &holder) const;
    QUrl FundValueUrl(const THolder &holder) const;

    TVtHttpClient *WinHttp() const { return FWinHttp; }
    const QString &XMLStr() const { return FXMLStr; }
    bool NetConnected() const { return FNetConnected; }
    bool HasNewSoft() const { return FHasNewSoft; }
    const QString &SoftNewVer() const { return FSoftNewVer; }
    const QString &SoftDate() const { return FSoftDate; }
    TVtSoftVersion SoftVersion() const { return {FSoftNewVer, FSoftDate, FHasNewSoft}; }
    const QList<TPushPost> &AdverList() const { return FAdverList; }
    const QList<TPushPost> &AnnounceList() const { return FAnnounceList; }
    QList<THolder> &HolderList() { return FHolderList; }
    const QList<THolder> &HolderList() const { return FHolderList; }
    const TOnGetHolder &OnGetHolder() const { return FOnGetHolder; }
    void SetOnGetHolder(TOnGetHolder value) { FOnGetHolder = std::move(value); }

    // Whether the computer has a network connection: false only when the
    // system reports it disconnected.
    bool IsNetAlive() const;
    // Replaces the connection check (tests); an empty one restores it.
    void SetNetAliveProbe(std::function<bool()> probe) { FNetAliveProbe = std::move(probe); }

    // Fetches the feed and waits for it (user input is held back while it
    // waits, see VtHttp.h); true when a valid feed was read.
    // Afterwards NetConnected, HasNewSoft, SoftNewVer, XMLStr and the two
    // lists describe the last valid feed; a failed fetch leaves the lists as
    // they were and XMLStr empty. False at once, changing nothing, while
    // another request of this client is under way.
    bool GetBaseInfo();
    // The same without waiting: true when the request was sent; its outcome
    // arrives through BaseInfoFinished. False when nothing was sent (no
    // connection, no feed address: a failed fetch; or another request under
    // way: nothing changes).
    bool StartBaseInfo();
    // Rebuilds the holder list from the open book: held funds, then held
    // securities; returns their number. 0 with an empty list when no book is
    // open. The list stays as it is while a quote run is under way.
    int GetHolderList();
    // Requests the quotes of the holder list and waits for the run (user
    // input is held back meanwhile): the securities first, then the funds;
    // each kind ends after its second failed request. Returns the number of
    // requests made. A page with a stop button runs StartHolderPrice
    // instead, so that the button can be pressed during the run.
    int GetHolderPrice();
    // The same without waiting; the run ends with HolderPriceFinished (which
    // comes before the return when no request is needed). False when another
    // request is under way.
    bool StartHolderPrice();
    int GetDownedCount() const;
    int GetUpdatedCount() const;
    // Abandons the request under way; a quote run ends before its next
    // request. Stays in force until the next feed fetch.
    void Stop();
    // Whether a feed fetch, a quote run or a text request is under way.
    bool Busy() const;

    // GETs an address and waits; the reply's text (see HttpReplyText), ''
    // on any error. AAgent '' sends DefaultUserAgent.
    void HttpGetText(const QString &AUrl, const QString &AAgent, QString &AText);
    static QString DefaultUserAgent();
    // The user agent of the feed request on this computer.
    static QString BaseInfoAgent();

signals:
    void BaseInfoFinished(bool valid);
    void HolderPriceFinished(int requests);

private:
    enum class TRequest { None, Feed, Quote, Text };

    void ResetState();
    bool DownBaseInfo();
    bool ParseBaseInfo();
    void FailBaseInfo();
    void HttpFinished(const TVtHttpResult &result);
    void GetStockPrice();
    void GetFundPrice();
    void NextQuote();
    bool QuoteAnswered(const QString &text);
    void FinishQuotes();
    bool HasHolderOfType(int objeType) const;

    bool FNetConnected = false;
    QString FSoftNewVer;
    QString FSoftDate;
    bool FHasNewSoft = false;
    QString FXMLStr;
    TVtHttpClient *FWinHttp = nullptr;
    QList<TPushPost> FAdverList;
    QList<TPushPost> FAnnounceList;
    QList<THolder> FHolderList;
    int FGotHoderCount = 0;
    TOnGetHolder FOnGetHolder;
    bool FStoped = false;

    QString FFeedServer;
    QString FNewsServer;
    QString FQuoteServer;
    QString FFundServer;
    std::function<bool()> FNetAliveProbe;
    TRequest FRequest = TRequest::None;
    int FQuoteType = 0;      // the kind of the run under way, 0 when none
    int FQuoteNext = 0;      // where the search for the next holder starts
    int FQuoteCurrent = -1;  // the holder whose quote is being requested
    int FQuoteFailures = 0;  // failed requests of the kind under way
};

// The program's one client, owned by the main window; null while there is
// none. Setting it also lets the error report read its connection state.
TNetAdmin *VtNetAdmin();
void SetVtNetAdmin(TNetAdmin *admin);
