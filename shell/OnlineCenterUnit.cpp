/*
 * Builds the online page and fills it: a column of links to the reference pages on the left, and
 * panels for news, reference data, announcements and prices of holdings beside it. The constructor
 * only creates and wires the widgets; ActivatePage loads the contents anew from the shared
 * TNetAdmin, which may be absent, so the loaders check for it. Announcements, reference data and
 * prices are filled at once from what TNetAdmin already holds. News takes a longer path:
 * LoadFinance starts a download, NewsFinished hands the reply to a background layout and
 * NewsLaidOut shows the document. Generation numbers keep a layout begun for an earlier visit from
 * appearing.
 */
#include "OnlineCenterUnit.h"

#include "HelpUnit.h"
#include "InfoUpdateUnit.h"
#include "VtCommandGate.h"
#include "VtCommands.h"
#include "VtGlobal.h"
#include "VtGrid.h"
#include "VtHttp.h"
#include "VtNet.h"
#include "VtNewsPage.h"
#include "VtProgram.h"
#include "VtSettings.h"
#include "VtTBXControls.h"
#include "VtScrolledPage.h"
#include "VtTheme.h"

#include <QEvent>
#include <QFutureWatcher>
#include <QPointer>
#include <QTextDocument>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// Both the width of pnlnav and the left offset of the four panels come from this value;
// ArrangePanels passes it on, so the two cannot drift apart and overlap.
constexpr int kNavWidth = 150;

// The maker's home page ("更多公告"), '' when it is not set or not a web
// address.
QString HomeAddress()
{
    // The text is parsed strictly, so a malformed address counts as unset instead of being
    // repaired. ActivatePage disables "更多公告" on an empty result.
    const QString text = VtSettingValue(QStringLiteral("Web/Home"), QString()).toString().trimmed();
    return VtIsWebUrl(QUrl(text, QUrl::StrictMode)) ? text : QString();
}

QPushButton *NewLink(const QString &name, const QString &caption, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

// The table behind the link column. Group picks the heading a row appears under, and a group the
// constructor does not list gets no label. NavClicked finds a row again by its trimmed caption and
// takes the first match, so captions must stay unique. The five company rows share ptFICompanyPage
// and differ only in the last number, 0 to 4, which NavClicked passes to ShowPage.
const QList<TOnlineNavLink> &OnlineNavLinks()
{
    static const QList<TOnlineNavLink> links = {
        {QStringLiteral("银行类"), QStringLiteral("货币与汇率"), ptCurrencyPage, 0},
        {QStringLiteral("银行类"), QStringLiteral("银行卡"), ptFIBankCardPage, 0},
        {QStringLiteral("银行类"), QStringLiteral("存贷款利率"), ptFIBankRatePage, 0},
        {QStringLiteral("银行类"), QStringLiteral("银行理财产品"), ptFinanceObjectPage, 0},
        {QStringLiteral("投资类"), QStringLiteral("基金费率与净值"), ptOpenFundObjectPage, 0},
        {QStringLiteral("投资类"), QStringLiteral("债券"), ptBondObjectPage, 0},
        {QStringLiteral("投资类"), QStringLiteral("证券交易费率"), ptFISecurityFeePage, 0},
        {QStringLiteral("投资类"), QStringLiteral("证券代码与行情"), ptSecurityObjectPage, 0},
        {QStringLiteral("投资类"), QStringLiteral("权证资料"), ptFISecuRightPage, 0},
        {QStringLiteral("投资类"), QStringLiteral("保险产品 "), ptFIInsurePage, 0},
        {QStringLiteral("投资类"), QStringLiteral("信托产品"), ptFIIntrustPage, 0},
        {QStringLiteral("公司类"), QStringLiteral("银行机构"), ptFICompanyPage, 0},
        {QStringLiteral("公司类"), QStringLiteral("证券公司"), ptFICompanyPage, 1},
        {QStringLiteral("公司类"), QStringLiteral("基金公司"), ptFICompanyPage, 2},
        {QStringLiteral("公司类"), QStringLiteral("信托公司"), ptFICompanyPage, 3},
        {QStringLiteral("公司类"), QStringLiteral("保险公司"), ptFICompanyPage, 4},
        {QStringLiteral("税务类"), QStringLiteral("税种及税率"), ptFITaxPage, 0},
        {QStringLiteral("投资类"), QStringLiteral("贵金属"), ptGoldObjectPage, 0},
        {QStringLiteral("投资类"), QStringLiteral("其它投资"), ptOtherInveObjectPage, 0},
    };
    return links;
}

// Splits the space right of the links into two columns and two rows with 4-pixel gaps. For a 1000
// x 600 page and navWidth 150, w is 419 and both heights are 294; the columns start at 154 and 577
// and the right one ends at 996, 4 short of the edge. Sizes are held at zero or more, so a tiny
// page gives empty rectangles, not negative ones.
TOnlinePanelRects VtArrangeOnlinePanels(const QSize &page, int navWidth)
{
    const int w = qMax(0, (page.width() - navWidth - 12) / 2);
    const int top = qMax(0, (page.height() - 12) / 2);
    // The lower row takes what the upper one leaves, so an odd pixel is not lost: at height 601
    // the upper row is 294 high and the lower 295.
    const int bottom = qMax(0, page.height() - top - 12);
    const int left = navWidth + 4;
    const int right = navWidth + w + 8;
    TOnlinePanelRects rects;
    rects.News = QRect(left, 4, w, top);
    rects.Datas = QRect(left, top + 8, w, bottom);
    rects.Advert = QRect(right, 4, w, top);
    rects.Price = QRect(right, top + 8, w, bottom);
    return rects;
}

TVtOfflineBrowser::TVtOfflineBrowser(QWidget *parent) : QTextBrowser(parent)
{
    // With links opened by the browser itself, a click would navigate and replace the laid-out
    // document. anchorClicked still fires, and the handler passes on web addresses only.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, [](const QUrl &url) {
        if (VtIsWebUrl(url))
            VtOpenWebAddress(url.toString());
    });
}

// Images, style sheets and other resources a document names are asked for here. The empty answer
// means that none is read, from disk or network.
QVariant TVtOfflineBrowser::loadResource(int, const QUrl &)
{
    return QVariant();
}

// Creates the widgets once and connects them; the contents come later through ActivatePage. The
// panels stand in no layout, so they have no useful geometry until ArrangePanels runs.
TOnlineCenterPage::TOnlineCenterPage(QWidget *parent) : TCommPage(parent)
{
    TopicID = QStringLiteral("TOnlineCenter");
    setObjectName(QStringLiteral("OnlineCenterPage"));
    pnlnav = NewPanel(QStringLiteral("pnlnav"), QStringLiteral("资料分类"));
    // The links scroll up and down in a window lower than their rows.
    auto *navBox = new QVBoxLayout(pnlnav);
    navBox->setContentsMargins(0, 0, 0, 0);
    auto *links = new QWidget(pnlnav);
    links->setObjectName(QStringLiteral("pnlnavlinks"));
    navBox->addWidget(VtNewPanelScroller(pnlnav, links, QStringLiteral("pnlnavscroll")));
    auto *navLayout = new QVBoxLayout(links);
    const QStringList groups = {QStringLiteral("银行类"), QStringLiteral("投资类"), QStringLiteral("公司类"),
                                QStringLiteral("税务类")};
    // Walking the groups outside and the table inside gathers each group's rows wherever they
    // stand in the table: "贵金属" follows the tax row there but still appears under "投资类".
    for (const QString &group : groups) {
        auto *head = new QLabel(group, links);
        VtSetTextRole(head, QStringLiteral("section"));
        navLayout->addWidget(head);
        for (const TOnlineNavLink &link : OnlineNavLinks()) {
            if (link.Group != group)
                continue;
            auto *label = new TVtNavLabel(link.Caption, links);
            // Numbered by the labels made so far, thus in display order and not table order: "贵金属"
            // is the 18th table row but becomes lblnav11. A row added to an early group shifts the
            // names after it.
            label->setObjectName(QStringLiteral("lblnav%1").arg(NavLabels.size()));
            label->setFocusPolicy(Qt::StrongFocus);
            label->setCursor(Qt::PointingHandCursor);
            // Lets eventFilter of the page see the mouse enter and leave the label, which moves
            // the hover arrow.
            label->installEventFilter(this);
            connect(label, &TVtNavLabel::Clicked, this, [this, label] { NavClicked(label); });
            VtGateCommand(label, VtNeedsPage(link.PageTag));
            navLayout->addWidget(label);
            NavLabels << label;
        }
    }
    navLayout->addStretch(1);
    // Child of the same widget as the labels but outside its layout, so eventFilter can place it
    // using the labels' own coordinates.
    imghot = new QLabel(links);
    imghot->setObjectName(QStringLiteral("imghot"));
    imghot->setPixmap(style()->standardIcon(QStyle::SP_ArrowLeft).pixmap(12, 12));
    imghot->hide();

    pnlnews = NewPanel(QStringLiteral("pnlnews"), QStringLiteral("理财资讯"));
    auto *newsLayout = new QVBoxLayout(pnlnews);
    wbnews = new TVtOfflineBrowser(pnlnews);
    wbnews->setObjectName(QStringLiteral("wbnews"));
    wbnews->setFrameShape(QFrame::NoFrame);
    wbnews->hide();
    lblnonews = new QLabel(QStringLiteral("暂无内容"), pnlnews);
    lblnonews->setObjectName(QStringLiteral("lblnonews"));
    lblnonews->setAlignment(Qt::AlignCenter);
    newsLayout->addWidget(wbnews, 1);
    newsLayout->addWidget(lblnonews, 1);
    timvisitfiance = NewLink(QStringLiteral("timvisitfiance"), QStringLiteral("在浏览器中访问"), pnlnews);
    newsLayout->addWidget(timvisitfiance, 0, Qt::AlignRight);
    connect(timvisitfiance, &QPushButton::clicked, this, [] {
        // Asked for again at the click, since the object may differ from the one ActivatePage saw.
        if (TNetAdmin *admin = VtNetAdmin())
            VtOpenWebAddress(admin->NewsPageUrl().toString());
    });

    pnldatas = NewPanel(QStringLiteral("pnldatas"), QStringLiteral("理财资料"));
    auto *datasLayout = new QVBoxLayout(pnldatas);
    GridNew = new VtGrid(pnldatas);
    GridNew->setObjectName(QStringLiteral("GridNew"));
    GridNew->setFrameShape(QFrame::NoFrame);
    GridNew->SetColCount(4);
    GridNew->SetHeaders({QStringLiteral("推荐更新"), QStringLiteral("名称"), QStringLiteral("可更新资料"),
                         QStringLiteral("现有资料")});
    GridNew->SetColWidths(0, 64);
    GridNew->SetColWidths(1, 120);
    GridNew->SetColWidths(2, 96);
    GridNew->SetColWidths(3, 96);
    GridNew->SetEmptyText(QStringLiteral("暂无资料信息，联网后可以查看"));
    datasLayout->addWidget(GridNew, 1);
    timupdatedatas = NewLink(QStringLiteral("timupdatedatas"), QStringLiteral("立即更新"), pnldatas);
    datasLayout->addWidget(timupdatedatas, 0, Qt::AlignRight);
    connect(timupdatedatas, &QPushButton::clicked, this, [this] {
        // The dialog is modal, so the next line runs after it has closed and LoadDatas picks up
        // the dates of data just installed. The ticks in GridNew are not handed to it; they only
        // show what is recommended.
        ExecuteInfoUpdateForm();
        LoadDatas();
    });

    pnladvert = NewPanel(QStringLiteral("pnladvert"), QStringLiteral("官方公告"));
    auto *advertLayout = new QVBoxLayout(pnladvert);
    lbladvert = new QLabel(QStringLiteral("暂无内容"), pnladvert);
    lbladvert->setObjectName(QStringLiteral("lbladvert"));
    lbladvert->setWordWrap(true);
    lbladvert->setTextFormat(Qt::RichText);
    // With external links off, the label emits linkActivated instead of opening the address, which
    // lets the handler below turn away anything but a web address.
    lbladvert->setOpenExternalLinks(false);
    connect(lbladvert, &QLabel::linkActivated, this, [](const QString &link) {
        if (VtIsWebUrl(QUrl(link)))
            VtOpenWebAddress(link);
    });
    advertLayout->addWidget(lbladvert, 1);
    lbladvertdate = new QLabel(pnladvert);
    lbladvertdate->setObjectName(QStringLiteral("lbladvertdate"));
    auto *advertRow = new QHBoxLayout;
    advertRow->addWidget(lbladvertdate, 1);
    btnprioradvert = new QPushButton(QStringLiteral("上一条"), pnladvert);
    btnprioradvert->setObjectName(QStringLiteral("btnprioradvert"));
    btnnextadvert = new QPushButton(QStringLiteral("下一条"), pnladvert);
    btnnextadvert->setObjectName(QStringLiteral("btnnextadvert"));
    simmoreadvert = NewLink(QStringLiteral("simmoreadvert"), QStringLiteral("更多公告"), pnladvert);
    advertRow->addWidget(btnprioradvert);
    advertRow->addWidget(btnnextadvert);
    advertRow->addWidget(simmoreadvert);
    advertLayout->addLayout(advertRow);
    connect(btnprioradvert, &QPushButton::clicked, this, &TOnlineCenterPage::btnprioradvertClick);
    connect(btnnextadvert, &QPushButton::clicked, this, &TOnlineCenterPage::btnnextadvertClick);
    connect(simmoreadvert, &QPushButton::clicked, this, [] { VtOpenWebAddress(HomeAddress()); });

    pnlprice = NewPanel(QStringLiteral("pnlprice"), QStringLiteral("持仓行情"));
    auto *priceLayout = new QVBoxLayout(pnlprice);
    GridPrice = new VtGrid(pnlprice);
    GridPrice->setObjectName(QStringLiteral("GridPrice"));
    GridPrice->setFrameShape(QFrame::NoFrame);
    GridPrice->SetColCount(4);
    GridPrice->SetHeaders({QStringLiteral("已更新"), QStringLiteral("持仓名称"), QStringLiteral("最新价格"),
                           QStringLiteral("价格日期")});
    GridPrice->SetColWidths(0, 56);
    GridPrice->SetColWidths(1, 140);
    GridPrice->SetColWidths(2, 90);
    GridPrice->SetColWidths(3, 96);
    GridPrice->SetColumnAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    priceLayout->addWidget(GridPrice, 1);
    simupdateprice = NewLink(QStringLiteral("simupdateprice"), QStringLiteral("立即更新"), pnlprice);
    priceLayout->addWidget(simupdateprice, 0, Qt::AlignRight);
    connect(simupdateprice, &QPushButton::clicked, this, [this] { ShowPage(ptUpdatePricePage); });
    VtGateCommand(simupdateprice, VtNeedsPage(ptUpdatePricePage));

    FNewsHttp = new TVtHttpClient(this);
    // A larger page is not shown: it is not downloaded whole either.
    FNewsHttp->SetMaxReplyBytes(VtNewsMaxBytes);
    connect(FNewsHttp, &TVtHttpClient::Finished, this, &TOnlineCenterPage::NewsFinished);
    // The watcher reports in the thread it lives in, so NewsLaidOut may touch widgets although the
    // layout was made elsewhere.
    FNewsLayout = new QFutureWatcher<TVtNewsLayout>(this);
    connect(FNewsLayout, &QFutureWatcherBase::finished, this, &TOnlineCenterPage::NewsLaidOut);
}

// The parent is pnlbackgroud, whose size ArrangePanels divides; the caller puts a layout inside
// the panel.
QGroupBox *TOnlineCenterPage::NewPanel(const QString &name, const QString &caption)
{
    auto *panel = new QGroupBox(caption, pnlbackgroud);
    panel->setObjectName(name);
    return panel;
}

// Button states are worked out at each activation, because the command registration, the news
// address and the home address can change between visits. The panels are arranged last, once their
// contents are set.
void TOnlineCenterPage::ActivatePage()
{
    TCommPage::ActivatePage();
    TNetAdmin *admin = VtNetAdmin();
    timupdatedatas->setEnabled(VtCommandRegistered(QStringLiteral("actupdateinfo")));
    timvisitfiance->setEnabled(admin && admin->NewsPageUrl().isValid());
    simmoreadvert->setEnabled(!HomeAddress().isEmpty());
    LoadAdvert();
    LoadFinance();
    LoadDatas();
    LoadPrice();
    ArrangePanels();
}

void TOnlineCenterPage::LoadAdvert()
{
    // -1 stands for no announcement; ShowAdvert returns at once on it. With a list, the first post
    // is shown again at each activation, not the one last viewed.
    FCurrentAdvert = -1;
    const TNetAdmin *admin = VtNetAdmin();
    const bool any = admin && !admin->AnnounceList().isEmpty();
    btnprioradvert->setEnabled(any);
    btnnextadvert->setEnabled(any);
    if (!any) {
        lbladvert->setText(QStringLiteral("暂无内容"));
        lbladvertdate->clear();
        return;
    }
    FCurrentAdvert = 0;
    ShowAdvert();
}

// Shows the post at FCurrentAdvert. The index is checked against the present list, as that may
// have become shorter since the index was set; out of range, the label keeps its text.
void TOnlineCenterPage::ShowAdvert()
{
    const TNetAdmin *admin = VtNetAdmin();
    if (!admin || FCurrentAdvert < 0 || FCurrentAdvert >= admin->AnnounceList().size())
        return;
    const TPushPost &post = admin->AnnounceList().at(FCurrentAdvert);
    // The label reads rich text, so the content is escaped to show markup characters as written.
    // The address is escaped too, or a quote in it would end the href attribute early.
    const QString content = post.Content.toHtmlEscaped();
    // Both values go into one arg call, which fills the places in a single pass: a "%2" inside the
    // address stays as it is, where chained calls would replace it.
    lbladvert->setText(post.Url.isEmpty() ? content
                                          : QStringLiteral("<a href=\"%1\">%2</a>")
                                                .arg(post.Url.toHtmlEscaped(), content));
    // The position counts from 1: index 0 of five posts gives "（1/5）".
    lbladvertdate->setText(post.NewsDate.Date().toString(QStringLiteral("yyyy年MM月dd日")) + QStringLiteral("（")
                           + QString::number(FCurrentAdvert + 1) + QStringLiteral("/")
                           + QString::number(admin->AnnounceList().size()) + QStringLiteral("）"));
}

void TOnlineCenterPage::btnnextadvertClick()
{
    const TNetAdmin *admin = VtNetAdmin();
    if (!admin || admin->AnnounceList().isEmpty())
        return;
    // Wraps past the end: with three posts index 2 goes to 0. A single post stays where it is.
    FCurrentAdvert = FCurrentAdvert + 1 >= admin->AnnounceList().size() ? 0 : FCurrentAdvert + 1;
    ShowAdvert();
}

void TOnlineCenterPage::btnprioradvertClick()
{
    const TNetAdmin *admin = VtNetAdmin();
    if (!admin || admin->AnnounceList().isEmpty())
        return;
    // Wraps the other way: with three posts index 0 goes to 2. The cast gives both branches of the
    // choice the type int.
    FCurrentAdvert = FCurrentAdvert <= 0 ? int(admin->AnnounceList().size()) - 1 : FCurrentAdvert - 1;
    ShowAdvert();
}

// Starts the news panel over with "暂无内容" and requests the page only if the program shows news, the
// connection is up and the address is valid. Otherwise that text stays and NewsLoaded is not
// emitted.
void TOnlineCenterPage::LoadFinance()
{
    // A page still on its way from an earlier visit is not shown.
    ++FNewsGeneration;
    lblnonews->setText(QStringLiteral("暂无内容"));
    lblnonews->show();
    wbnews->hide();
    const TVtProgram *program = VtProgramObject();
    TNetAdmin *admin = VtNetAdmin();
    if (!program || !program->ShowNews() || !admin || !admin->NetConnected())
        return;
    const QUrl url = admin->NewsPageUrl();
    if (!url.isValid())
        return;
    lblnonews->hide();
    // Shown before the page arrives: a layout does not size a hidden widget, and NewsFinished
    // takes the line width from this viewport.
    wbnews->show();
    // One client serves all visits, so an earlier transfer is dropped before the new request.
    FNewsHttp->Abort();
    FNewsHttp->Get(url, TNetAdmin::DefaultUserAgent().toUtf8());
}

// Takes the reply of the download. A failure ends in NewsNotShown, with a text of its own for an
// oversized page; a success goes on to the background layout, which reports to NewsLaidOut.
void TOnlineCenterPage::NewsFinished(const TVtHttpResult &result)
{
    if (!result.Ok) {
        NewsNotShown(result.TooLarge ? VtNewsTooLargeText()
                                     : QStringLiteral("理财资讯页面无法获取：") + result.ErrorText);
        return;
    }
    // Read and laid out away from the window, which stays free whatever the
    // page holds.
    FNewsLayoutGeneration = FNewsGeneration;
    FNewsLayout->setFuture(VtStartNewsLayout(result.Body, result.Url, wbnews->font(),
                                             wbnews->viewport()->width()));
}

void TOnlineCenterPage::NewsLaidOut()
{
    // A future that was cancelled also finishes but holds no result, and asking it for one would
    // be invalid; hence the count is checked before result().
    if (FNewsLayoutGeneration != FNewsGeneration || FNewsLayout->future().resultCount() == 0)
        return;
    const TVtNewsLayout layout = FNewsLayout->result();
    if (!layout.Document) {
        NewsNotShown(layout.Page.ErrorText);
        return;
    }
    // The viewer fetches nothing the page names; it owns the document from
    // now on, and the one it showed before goes.
    // The viewer deletes a document of its own when given another, so the
    // one shown before is only watched, never held by a bare pointer.
    const QPointer<QTextDocument> previous = wbnews->document();
    wbnews->setDocument(layout.Document.get());
    layout.Document->setParent(wbnews);
    // The pointer is null if setDocument already deleted the old document. One whose parent is
    // wbnews was put there by an earlier run of this method and has to be removed here, or such
    // documents would pile up until the viewer goes.
    if (previous && previous->parent() == wbnews)
        previous->deleteLater();
    wbnews->show();
    lblnonews->hide();
    emit NewsLoaded();
}

// The common end of a failed download and a failed layout. NewsLoaded is emitted here as well as
// on success, so it tells that the attempt is over, not that a page is on show.
void TOnlineCenterPage::NewsNotShown(const QString &why)
{
    wbnews->hide();
    lblnonews->setText(why);
    lblnonews->setWordWrap(true);
    lblnonews->show();
    emit NewsLoaded();
}

// Rebuilds the list from the feed text held by TNetAdmin; nothing is downloaded here. With no
// feed, no file entry in it or a text that cannot be parsed, the grid stays empty.
void TOnlineCenterPage::LoadDatas()
{
    GridNew->ClearRows();
    const TNetAdmin *admin = VtNetAdmin();
    if (!admin || !admin->XMLStr().contains(QLatin1String("InfoName")))
        return;
    const std::optional<TVtFeed> feed = ParseFeedText(admin->XMLStr());
    if (!feed)
        return;
    for (const TVtFeedFile &file : feed->FileList) {
        const TInfoKindDates dates = InfoKindDates(file);
        const int row = GridNew->RowCount();
        GridNew->SetRowCount(row + 1);
        // Ticked when the offered day is later than the installed one; data of the same day stays
        // unticked.
        GridNew->AddCheckBox(0, row, dates.Newer());
        GridNew->SetCells(1, row, file.InfoName);
        GridNew->SetCells(2, row, DateToSqlStr(dates.Latest));
        // Data never fetched has no date (the book's empty date), shown blank.
        GridNew->SetCells(3, row, dates.Local.DayNumber() > EmptyDate().DayNumber() ? DateToSqlStr(dates.Local) : QString());
    }
}

// Fills the price grid from a copy of the holder list. Holders start at row 1, so three of them
// need four rows.
void TOnlineCenterPage::LoadPrice()
{
    GridPrice->ClearRows();
    const TNetAdmin *admin = VtNetAdmin();
    const QList<THolder> holders = admin ? admin->HolderList() : QList<THolder>();
    if (holders.isEmpty()) {
        // Without holders, one blank row is kept below row 0.
        GridPrice->SetRowCount(2);
        return;
    }
    GridPrice->SetRowCount(int(holders.size()) + 1);
    for (int i = 0; i < holders.size(); ++i) {
        const THolder &holder = holders.at(i);
        const int row = i + 1;
        GridPrice->AddCheckBox(0, row, holder.IsUpdated);
        GridPrice->SetCells(1, row, holder.ObjeName);
        // A zero price is shown as a blank cell, not as 0.
        if (holder.Price.IsZero())
            GridPrice->SetCells(2, row, QString());
        else
            GridPrice->SetMoneyCell(2, row, holder.Price, 4); // a price: four places
        GridPrice->SetCells(3, row, DateToSqlStr(holder.PriceDate));
    }
}

// Places the five panels by hand from the present size of pnlbackgroud. It has to run after each
// change of size, which is why resizeEvent calls it as well as ActivatePage.
void TOnlineCenterPage::ArrangePanels()
{
    const QSize size = pnlbackgroud->size();
    pnlnav->setGeometry(0, 4, kNavWidth, qMax(0, size.height() - 8));
    const TOnlinePanelRects rects = VtArrangeOnlinePanels(size, kNavWidth);
    pnlnews->setGeometry(rects.News);
    pnldatas->setGeometry(rects.Datas);
    pnladvert->setGeometry(rects.Advert);
    pnlprice->setGeometry(rects.Price);
}

void TOnlineCenterPage::resizeEvent(QResizeEvent *event)
{
    TCommPage::resizeEvent(event);
    ArrangePanels();
}

// Moves one shared arrow to the label under the mouse. The event is passed on to the base class in
// every case, so hovering does not take events away from the labels.
bool TOnlineCenterPage::eventFilter(QObject *watched, QEvent *event)
{
    if (auto *label = qobject_cast<TVtNavLabel *>(watched); label && NavLabels.contains(label)) {
        if (event->type() == QEvent::Enter) {
            // Puts the arrow at the label's right end, centred on its height. sizeHint is used
            // because the arrow gets its real size only with adjustSize below.
            imghot->move(label->geometry().right() - imghot->sizeHint().width(),
                         label->geometry().center().y() - imghot->sizeHint().height() / 2);
            imghot->adjustSize();
            imghot->show();
            imghot->raise();
        } else if (event->type() == QEvent::Leave) {
            imghot->hide();
        }
    }
    return TCommPage::eventFilter(watched, event);
}

// Finds the table row by caption, since the label carries no tag. Both sides are trimmed because
// "保险产品 " ends in a space in the table; a caption without a match does nothing.
void TOnlineCenterPage::NavClicked(TVtNavLabel *label)
{
    const QString caption = label->text().trimmed();
    for (const TOnlineNavLink &link : OnlineNavLinks()) {
        if (link.Caption.trimmed() == caption) {
            ShowPage(link.PageTag, link.BusinessTag);
            return;
        }
    }
}
