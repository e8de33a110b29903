/*
 * Fills one reused balloon with links to transaction types and accounts, and offers a menu of the
 * types by group. ShowFastLinkPopup creates the instance when needed, loads the links, which also
 * sets the size, and then shapes and shows it. Clicks are passed to the home page shown at that
 * moment, not to one remembered earlier. The menu fills in two stages: pmnallPopup adds the
 * groups, and FillGroup adds a group's types when its submenu opens.
 */
#include "FastLinkFrm.h"

#include "HomeFrm.h"
#include "VtGlobal.h"
#include "VtHomeServices.h"
#include "VtTBXControls.h"
#include "VtTheme.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

namespace {

// The links are placed by hand in two columns. Each is 130 wide, so they cover 21 to 151 and 197
// to 327 within a width of 360; a step of 25 leaves 7 pixels between links 18 high.
constexpr int kWidth = 360;
constexpr int kLeftColumn = 21;
constexpr int kRightColumn = 197;
constexpr int kFirstTop = 15;
constexpr int kLinkStep = 25;

// A QPointer becomes null when the form is deleted, so FastLinkPopup cannot return a dangling
// pointer.
QPointer<TFastLinkForm> g_instance;

} // namespace

TFastLinkForm::TFastLinkForm(QWidget *parent)
    : TShapeForm(parent)
{
    setObjectName(QStringLiteral("TFastLinkForm"));
    pnltop->hide();
    pnllink = pnlcenter;
    btnsettran = new QPushButton(QStringLiteral("定制交易"), pnlbottom);
    btnsettran->setObjectName(QStringLiteral("btnsettran"));
    btnsetaccount = new QPushButton(QStringLiteral("定制账户"), pnlbottom);
    btnsetaccount->setObjectName(QStringLiteral("btnsetaccount"));
    pmnall = new QMenu(this);
    pmnall->setObjectName(QStringLiteral("pmnall"));
    btnalltran = new QToolButton(pnlbottom);
    btnalltran->setObjectName(QStringLiteral("btnalltran"));
    btnalltran->setText(QStringLiteral("所有交易"));
    btnalltran->setMenu(pmnall);
    // A click opens the menu directly. aboutToShow is emitted before the menu appears, which
    // leaves pmnallPopup time to fill it.
    btnalltran->setPopupMode(QToolButton::InstantPopup);
    auto *buttons = new QHBoxLayout(pnlbottom);
    buttons->setContentsMargins(12, 4, 12, 6);
    buttons->addWidget(btnsettran);
    buttons->addWidget(btnsetaccount);
    buttons->addStretch(1);
    buttons->addWidget(btnalltran);
    connect(pmnall, &QMenu::aboutToShow, this, &TFastLinkForm::pmnallPopup);
    connect(btnsettran, &QPushButton::clicked, this, [this] {
        // The dialogs are callables that may be unset, hence the test before the call. A true
        // result means the links have to be loaded again.
        const auto &dialogs = VtFastLinkOptionDlgs();
        if (dialogs.Transactions && dialogs.Transactions(0))
            LoadFastLink();
    });
    connect(btnsetaccount, &QPushButton::clicked, this, [this] {
        const auto &dialogs = VtFastLinkOptionDlgs();
        if (dialogs.Accounts && dialogs.Accounts(0))
            LoadFastLink();
    });
    // Checked once, at construction, and the instance is reused for the run. The dialogs therefore
    // have to be registered before the first showing for these buttons to be enabled.
    btnsettran->setEnabled(bool(VtFastLinkOptionDlgs().Transactions));
    btnsetaccount->setEnabled(bool(VtFastLinkOptionDlgs().Accounts));
    resize(kWidth, 200);
}

void TFastLinkForm::LoadFastLink()
{
    // Removes the links of the previous load before the global object is looked at, so without one
    // the balloon is left empty instead of showing old links.
    qDeleteAll(ALinkList);
    ALinkList.clear();
    TGlobalObject *global = VtGlobalObject();
    if (!global)
        return;
    int n = 0;
    int tops[2] = {kFirstTop, kFirstTop};
    // Places links alternately left and right, with n counting across both queries. The first
    // three land at left 15, right 15 and left 40; if those are all the transaction links, the
    // first account link follows at right 40.
    auto place = [&](TVtNavLabel *link) {
        ++n;
        const int column = n % 2 == 1 ? 0 : 1;
        link->setGeometry(column == 0 ? kLeftColumn : kRightColumn, tops[column], 130, 18);
        tops[column] += kLinkStep;
        // Qt keeps a child hidden when it is added to a parent already on screen, as happens when
        // a dialog button reloads the links.
        link->show();
        ALinkList << link;
    };
    // AImage picks from the two icons set here: 0 is "new", used for transactions, and 1 is
    // "forward", used for accounts.
    auto newLink = [this](const QString &ACaption, int ATag, int AImage) {
        auto *link = new TVtNavLabel(ACaption, pnlcenter);
        link->setAutoFillBackground(false);
        link->SetShowHotBand(true);
        link->SetImages({VtIcon(QStringLiteral("new")), VtIcon(QStringLiteral("forward"))});
        link->SetImageIndex(AImage);
        link->setProperty("tag", ATag);
        link->setCursor(Qt::PointingHandCursor);
        return link;
    };
    TVtQueryPtr q = global->OpenSql(QStringLiteral("SELECT * FROM TypeTranFastLink WHERE BookID=0"));
    for (q->First(); !q->Eof(); q->Next()) {
        const int type = q->FieldByName(QStringLiteral("TypeTranID")).AsInteger();
        TVtNavLabel *link = newLink(q->FieldByName(QStringLiteral("TypeTranName")).AsString(), type, 0);
        link->setObjectName(QStringLiteral("tranlink%1").arg(type));
        // A transaction link keeps the balloon open for the next entry.
        connect(link, &TVtNavLabel::Clicked, this, [type] {
            if (THomePage *home = THomePage::Shown())
                home->GotoFastTran(TTranType(type));
        });
        place(link);
    }
    q = global->OpenSql(QStringLiteral("SELECT * FROM TypeAcctFastLink WHERE PageID=0"));
    for (q->First(); !q->Eof(); q->Next()) {
        const int acct = q->FieldByName(QStringLiteral("TypeAcctID")).AsInteger();
        TVtNavLabel *link = newLink(q->FieldByName(QStringLiteral("TypeAcctName")).AsString(), acct, 1);
        link->setObjectName(QStringLiteral("acctlink%1").arg(acct));
        // Unlike a transaction link, an account link closes the balloon. The page is looked up
        // before close(), so the jump goes to the one shown at the click.
        connect(link, &TVtNavLabel::Clicked, this, [this, acct] {
            THomePage *home = THomePage::Shown();
            close();
            if (home)
                home->GotoFastAcct(acct);
        });
        place(link);
    }
    // The balloon holds the longer column.
    const int linksHeight = std::max(tops[0], tops[1]) + 10;
    // Each entry of tops is the next free position in its column. With three links they are 65 and
    // 40, so the links need 65 + 10 = 75 pixels.
    pnlcenter->setMinimumHeight(linksHeight);
    const QMargins m = layout()->contentsMargins();
    resize(kWidth, m.top() + m.bottom() + linksHeight + pnlbottom->height());
    ForgetShape();
}

void TFastLinkForm::pmnallPopup()
{
    // The groups are rebuilt at each opening, since the query may give others than last time.
    pmnall->clear();
    TGlobalObject *global = VtGlobalObject();
    if (!global)
        return;
    TVtQueryPtr q =
        global->OpenSql(QStringLiteral("SELECT TypeGroup From TypeTran WHERE TypeID>0 Group By TypeGroup"));
    int index = 0;
    for (q->First(); !q->Eof(); q->Next()) {
        QMenu *sub = pmnall->addMenu(q->Fields(0).AsString());
        sub->setObjectName(QStringLiteral("subitemtranlink%1").arg(index++));
        // The types are not read until the user opens the group, so opening the main menu costs a
        // single query.
        connect(sub, &QMenu::aboutToShow, this, [this, sub] { FillGroup(sub); });
    }
}

void TFastLinkForm::FillGroup(QMenu *AMenu)
{
    // A submenu that already has entries was filled at an earlier hover. pmnallPopup makes new,
    // empty submenus, so old entries do not carry over to the next opening.
    if (!AMenu->isEmpty())
        return;
    TGlobalObject *global = VtGlobalObject();
    if (!global)
        return;
    // The menu title doubles as the query parameter, so it has to remain the unaltered TypeGroup
    // text.
    TVtQueryPtr q = global->OpenSql(
        QStringLiteral("SELECT TypeID,ShortName From TypeTran WHERE TypeID>0  AND TypeGroup=:TypeGroup"),
        QVariantList{AMenu->title()});
    int index = 0;
    for (q->First(); !q->Eof(); q->Next()) {
        const int type = q->Fields(0).AsInteger();
        QAction *item = AMenu->addAction(q->Fields(1).AsString());
        item->setObjectName(QStringLiteral("itemtranlink%1").arg(index++));
        item->setData(type);
        // The type is captured by value, because the query has moved on by the time the entry is
        // clicked.
        connect(item, &QAction::triggered, this, [type] {
            if (THomePage *home = THomePage::Shown())
                home->GotoFastTran(TTranType(type));
        });
    }
}

// Null until the first ShowFastLinkPopup call.
TFastLinkForm *FastLinkPopup()
{
    return g_instance;
}

TFastLinkForm *ShowFastLinkPopup(TVtArrowPosition AP, QWidget *AControl)
{
    if (!g_instance) {
        // Created without a parent, so no other widget takes it along when it closes; the
        // connection below disposes of it at the end of the run.
        g_instance = new TFastLinkForm;
        // The instance lives for the run.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, g_instance.data(), &QObject::deleteLater);
    }
    // Filled at every showing from the book open now: another book may have
    // been opened since, or the links changed elsewhere. Placed at every
    // showing too: the window may have moved since.
    g_instance->InitForm();
    // Has to follow InitForm, which gives the balloon its final height for the number of links.
    g_instance->CreateShape(AP, AControl, true);
    g_instance->show();
    g_instance->raise();
    g_instance->update();
    return g_instance;
}
