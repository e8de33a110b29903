// "在线服务中心": shows what the information feed client (VtNet.h) fetched:
// the maker's news page, the latest announcements, the reference-data kinds
// with their offered and installed dates, the quotes of the held objects,
// and links to the financial-reference pages. It fetches nothing itself but
// the news page, which shows flattened (VtNewsPage.h) in a viewer that runs
// no script and loads nothing further; only http and https links open, in
// the desktop browser.
#pragma once

#include "CommPageUnit.h"

#include <QList>
#include <QRect>
#include <QSize>
#include <QString>
#include <QTextBrowser>

class QGroupBox;
class QLabel;
class QPushButton;
class TVtHttpClient;
class TVtNavLabel;
struct TVtHttpResult;
struct TVtNewsLayout;
template <typename T> class QFutureWatcher;
class VtGrid;

// A navigation label of the "资料分类" panel: its caption (as designed, some
// with blanks), the page and the business tag it opens.
struct TOnlineNavLink
{
    QString Group;
    QString Caption;
    TPageTag PageTag;
    int BusinessTag;
};
const QList<TOnlineNavLink> &OnlineNavLinks();

// The geometry of the four panels right of the navigation panel for a page
// of that size: "理财资讯", "理财资料" on the left, "官方公告", "持仓行情" on the
// right.
struct TOnlinePanelRects
{
    QRect News, Datas, Advert, Price;
};
TOnlinePanelRects VtArrangeOnlinePanels(const QSize &page, int navWidth);

// A rich-text viewer for pages from outside: it never fetches an image,
// style sheet or anything else a page names.
class TVtOfflineBrowser : public QTextBrowser
{
    Q_OBJECT
public:
    explicit TVtOfflineBrowser(QWidget *parent = nullptr);
    QVariant loadResource(int type, const QUrl &name) override;
};

class TOnlineCenterPage : public TCommPage
{
    Q_OBJECT
public:
    explicit TOnlineCenterPage(QWidget *parent = nullptr);

    void ActivatePage() override;
    void LoadAdvert();
    void ShowAdvert();
    void LoadFinance();
    void LoadDatas();
    void LoadPrice();
    void ArrangePanels();
    void btnnextadvertClick();
    void btnprioradvertClick();
    int CurrentAdvert() const { return FCurrentAdvert; }

    QGroupBox *pnlnav = nullptr;
    QGroupBox *pnlnews = nullptr;
    QGroupBox *pnldatas = nullptr;
    QGroupBox *pnladvert = nullptr;
    QGroupBox *pnlprice = nullptr;
    QList<TVtNavLabel *> NavLabels;
    QLabel *imghot = nullptr;
    TVtOfflineBrowser *wbnews = nullptr;
    QLabel *lblnonews = nullptr;
    QPushButton *timvisitfiance = nullptr;
    VtGrid *GridNew = nullptr;
    QPushButton *timupdatedatas = nullptr;
    QLabel *lbladvert = nullptr;
    QLabel *lbladvertdate = nullptr;
    QPushButton *btnprioradvert = nullptr;
    QPushButton *btnnextadvert = nullptr;
    QPushButton *simmoreadvert = nullptr;
    VtGrid *GridPrice = nullptr;
    QPushButton *simupdateprice = nullptr;

signals:
    // The news page arrived and is shown (or lblnonews says why not).
    void NewsLoaded();

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QGroupBox *NewPanel(const QString &name, const QString &caption);
    void NewsFinished(const TVtHttpResult &result);
    void NewsLaidOut();
    void NewsNotShown(const QString &why);
    void NavClicked(TVtNavLabel *label);

    int FCurrentAdvert = -1;
    TVtHttpClient *FNewsHttp = nullptr;
    // The news page being read and laid out on a worker thread; a result
    // of an earlier visit (another generation) is dropped.
    QFutureWatcher<TVtNewsLayout> *FNewsLayout = nullptr;
    int FNewsGeneration = 0;
    int FNewsLayoutGeneration = 0;
};
