/*
 * Shows a short waiting animation, then downloads quotes for the held products and writes them
 * into the book, with two progress bars and a list of lines. Control passes from ActivatePage
 * through pbTimer and UpdateTimer to UpdatePrice, which hooks the page to the net client and
 * starts the requests. The client's finished signal leads to QuotesFinished, which unhooks, writes
 * the prices and ends in FinishRun; a run that can't start goes there directly. FRunning and
 * FAdmin are set together for a run, and the button's caption decides whether a click stops or
 * restarts.
 */
#include "UpdatePriceUnit.h"

#include "FlashFrm.h"
#include "OnlineCenterUnit.h"
#include "ProgressWheel.h"
#include "VtClassRegistry.h"
#include "VtGlobal.h"
#include "VtMainFrm.h"
#include "VtNet.h"
#include "VtProgram.h"
#include "VtTranObject.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QProgressBar>
#include <QRegularExpression>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString kStop = QStringLiteral("停止更新");
const QString kAgain = QStringLiteral("再次更新");

// A price as plain decimal text ("12.5", "3").
QString PlainPrice(Money price)
{
    // Four decimals are written first, so the trailing zeros removed are always behind the point:
    // "12.5000" becomes "12.5", "3.0000" becomes "3", and "100.0000" keeps its whole part as
    // "100".
    return QString::number(price.ToDouble(), 'f', 4).remove(QRegularExpression(QStringLiteral("\\.?0+$")));
}

} // namespace

TUpdatePricePage::TUpdatePricePage(QWidget *parent) : TCommPage(parent)
{
    TopicID = QStringLiteral("TUpdatePrice");
    setObjectName(QStringLiteral("UpdatePricePage"));
    auto *layout = new QVBoxLayout(pnlbackgroud);
    layout->setContentsMargins(24, 24, 24, 24);

    auto *wait = new QWidget(pnlbackgroud);
    auto *waitLayout = new QVBoxLayout(wait);
    waitLayout->addStretch(1);
    pbwheel = new TProgressWheel(wait);
    pbwheel->setObjectName(QStringLiteral("pbwheel"));
    pbwheel->setFixedSize(96, 96);
    waitLayout->addWidget(pbwheel, 0, Qt::AlignHCenter);
    lblwait = new QLabel(QStringLiteral("正在联网准备更新理财资讯，请稍候！"), wait);
    lblwait->setObjectName(QStringLiteral("lblwait"));
    lblwait->setAlignment(Qt::AlignCenter);
    waitLayout->addWidget(lblwait);
    waitLayout->addStretch(1);
    layout->addWidget(wait, 1);

    pnlupdate = new QWidget(pnlbackgroud);
    pnlupdate->setObjectName(QStringLiteral("pnlupdate"));
    auto *grid = new QGridLayout(pnlupdate);
    grid->setContentsMargins(0, 0, 0, 0);
    pbdown = new QProgressBar(pnlupdate);
    pbdown->setObjectName(QStringLiteral("pbdown"));
    // A range of 0 to 0 would turn the bar into Qt's moving busy indicator; 0 to 1 at value 0
    // shows it empty.
    pbdown->setRange(0, 1);
    pbdown->setValue(0);
    pbupdate = new QProgressBar(pnlupdate);
    pbupdate->setObjectName(QStringLiteral("pbupdate"));
    pbupdate->setRange(0, 1);
    pbupdate->setValue(0);
    grid->addWidget(new QLabel(QStringLiteral("下载进度："), pnlupdate), 0, 0);
    grid->addWidget(pbdown, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("更新进度："), pnlupdate), 1, 0);
    grid->addWidget(pbupdate, 1, 1);
    lblstatus = new QLabel(QStringLiteral("正在下载更新中......"), pnlupdate);
    lblstatus->setObjectName(QStringLiteral("lblstatus"));
    btnstopupgrad = new QPushButton(kStop, pnlupdate);
    btnstopupgrad->setObjectName(QStringLiteral("btnstopupgrad"));
    auto *statusRow = new QHBoxLayout;
    statusRow->addWidget(lblstatus, 1);
    statusRow->addWidget(btnstopupgrad);
    grid->addLayout(statusRow, 2, 0, 1, 2);
    layout->addWidget(pnlupdate);
    lstprogress = new QListWidget(pnlbackgroud);
    lstprogress->setObjectName(QStringLiteral("lstprogress"));
    layout->addWidget(lstprogress, 3);
    pnlupdate->hide();
    lstprogress->hide();

    pbTimer = new QTimer(this);
    // The wheel gains 10 per tick up to 100, so a wheel starting at 0 takes ten ticks, about a
    // second, before the 200 ms of UpdateTimer begin.
    pbTimer->setInterval(100);
    UpdateTimer = new QTimer(this);
    UpdateTimer->setInterval(200);
    connect(pbTimer, &QTimer::timeout, this, &TUpdatePricePage::pbTimerTimer);
    connect(UpdateTimer, &QTimer::timeout, this, &TUpdatePricePage::UpdateTimerTimer);
    connect(btnstopupgrad, &QPushButton::clicked, this, &TUpdatePricePage::btnstopupgradClick);
}

TUpdatePricePage::~TUpdatePricePage()
{
    Unhook();
}

void TUpdatePricePage::Unhook()
{
    // Neither the client nor the book may call into a page that is gone.
    // The run's end is not reported back: the stop below ends it at once.
    const bool running = FRunning;
    // The flag and FAdmin are cleared and the signals disconnected before Stop(), so that nothing
    // Stop() sets off is handled by this page. The old flag is kept in running because it decides
    // whether there is a run to stop.
    FRunning = false;
    if (FAdmin) {
        TNetAdmin *admin = FAdmin;
        FAdmin = nullptr;
        disconnect(admin, nullptr, this, nullptr);
        admin->SetOnGetHolder(nullptr);
        if (running)
            admin->Stop();
    }
    if (TGlobalObject *global = VtGlobalObject())
        global->OnUpateHolderPrice = nullptr;
}

void TUpdatePricePage::ActivatePage()
{
    TCommPage::ActivatePage();
    // The main window opens the page by itself only once.
    if (TVtMainForm *main = VtMainForm())
        main->SetHasShowUpdatePrice(true);
    // FHasShow turns true with the first UpdatePrice, so coming back to the page later neither
    // replays the wheel nor starts another run by itself.
    if (!FHasShow) {
        if (TFlashForm *flash = FlashForm())
            flash->close();
        pbTimer->start();
    }
}

void TUpdatePricePage::pbTimerTimer()
{
    pbwheel->SetPosition(pbwheel->Position() + 10);
    if (pbwheel->Position() < 100)
        return;
    // The wheel and its label share an unnamed parent widget; hiding that removes both and leaves
    // the room to the progress panel and the list.
    pbwheel->parentWidget()->hide();
    pnlupdate->show();
    lstprogress->show();
    pbTimer->stop();
    UpdateTimer->start();
}

void TUpdatePricePage::UpdateTimerTimer()
{
    // The first run may already have been started through the button; the timer must not add a
    // second one.
    if (FHasShow)
        return;
    UpdateTimer->stop();
    UpdatePrice();
}

void TUpdatePricePage::UpdatePrice()
{
    if (FRunning)
        return;
    TNetAdmin *admin = VtNetAdmin();
    // A repeated run reads the feed again first.
    if (FHasShow && admin)
        admin->GetBaseInfo();
    // Set only after the test above, so the first run skips GetBaseInfo() and later ones call it.
    FHasShow = true;
    FStopped = false;
    QCoreApplication::processEvents();
    const TVtProgram *program = VtProgramObject();
    // Fetched again because the events just processed may have changed which client there is. The
    // conditions run left to right, so the holder list is asked for only with the preference on
    // and the net connected.
    admin = VtNetAdmin();
    if (admin && program && program->CheckNewPrice() && admin->NetConnected() && admin->GetHolderList() > 0) {
        // Both are set before events are processed below, so a click on stop in that moment
        // already finds the client to stop.
        FAdmin = admin;
        FRunning = true;
        // The client keeps this callback beyond the call, so it holds a guarded pointer and does
        // nothing once the page is deleted.
        QPointer<TUpdatePricePage> self(this);
        admin->SetOnGetHolder([self](QObject *, int APosition, int ATotal, const QString &ACurrent) {
            if (self)
                self->DoGetHolder(APosition, ATotal, ACurrent);
        });
        // A unique connection keeps a repeated run from having QuotesFinished called twice for one
        // signal.
        connect(admin, &TNetAdmin::HolderPriceFinished, this, &TUpdatePricePage::QuotesFinished,
                Qt::UniqueConnection);
        QCoreApplication::processEvents();
        // The run may have ended while events were processed; QuotesFinished has then done the
        // closing work already.
        if (!FRunning)
            return;
        // When the client refuses to start, no finished signal is waited for and the run is closed
        // here.
        if (!admin->StartHolderPrice()) {
            FRunning = false;
            FinishRun();
        }
        return;
    }
    FinishRun();
}

void TUpdatePricePage::QuotesFinished(int requests)
{
    if (!FRunning)
        return;
    // Cleared first, so a second finished signal returns at the test above. The local admin stays
    // in use because the holder list is still read after FAdmin is reset.
    FRunning = false;
    TNetAdmin *admin = FAdmin;
    admin->SetOnGetHolder(nullptr);
    disconnect(admin, nullptr, this, nullptr);
    FAdmin = nullptr;
    // Prices are written only when quotes were asked for; a stop keeps what
    // was fetched until then.
    if (requests > 0) {
        if (TGlobalObject *global = VtGlobalObject()) {
            QPointer<TUpdatePricePage> self(this);
            // Set just for the call below, which reports each price through it, and taken away
            // again right after.
            global->OnUpateHolderPrice = [self](TGlobalObject *, const QString &AName, Money APrice, int APosition,
                                                int ATotal) {
                if (self)
                    self->DoUpdateHolder(AName, APrice, APosition, ATotal);
            };
            global->UpdateHolderPrice(admin->HolderList());
            global->OnUpateHolderPrice = nullptr;
            // The quotes not taken because of their date, noted in the log.
            for (const THolder &holder : admin->HolderList())
                if (holder.IsGeted && !holder.IsUpdated && TPriceHistory::IsAhead(holder.PriceDate))
                    lstprogress->insertItem(0, holder.ObjeName + QStringLiteral("的行情")
                                                   + TPriceHistory::AheadNote(holder.PriceDate));
        }
    }
    FinishRun();
}

void TUpdatePricePage::FinishRun()
{
    TNetAdmin *admin = VtNetAdmin();
    // After a stop the label keeps the text set by the click. Otherwise the totals are shown, with
    // zeros when there is no client; this also covers a run that never started, for example with
    // the preference off.
    if (!FStopped) {
        const int total = admin ? int(admin->HolderList().size()) : 0;
        lblstatus->setText(QStringLiteral("已完成更新！需更新对象共") + QString::number(total)
                           + QStringLiteral("个，其中已下载") + QString::number(admin ? admin->GetDownedCount() : 0)
                           + QStringLiteral("个，已更新") + QString::number(admin ? admin->GetUpdatedCount() : 0)
                           + QStringLiteral("个。"));
    }
    btnstopupgrad->setText(kAgain);
    emit UpdateFinished();
    // The page opened first after start-up hands over to the home page.
    if (PageAdmin() && PageAdmin()->FormCount() <= 1)
        ShowPage(ptHomePage);
}

void TUpdatePricePage::DoGetHolder(int APosition, int ATotal, const QString &ACurrent)
{
    // Lets the page repaint and take clicks between two quotes; without it the stop button would
    // not react while progress is reported.
    QCoreApplication::processEvents();
    // At least 1, so that a total of 0 doesn't switch the bar to its busy display.
    pbdown->setMaximum(qMax(1, ATotal));
    pbdown->setValue(APosition);
    lstprogress->insertItem(0, QStringLiteral("下载持仓产品") + ACurrent + QStringLiteral("的行情......")
                                   + QString::number(APosition) + QStringLiteral("/") + QString::number(ATotal));
}

void TUpdatePricePage::DoUpdateHolder(const QString &AName, Money APrice, int APosition, int ATotal)
{
    QCoreApplication::processEvents();
    pbupdate->setMaximum(qMax(1, ATotal));
    pbupdate->setValue(APosition);
    lstprogress->insertItem(0, QStringLiteral("更新") + AName + QStringLiteral("，价格") + PlainPrice(APrice)
                                   + QStringLiteral("......") + QString::number(APosition) + QStringLiteral("/")
                                   + QString::number(ATotal));
}

void TUpdatePricePage::btnstopupgradClick()
{
    // The caption is the state: "再次更新" means no run is wanted at present, so the click starts one,
    // and otherwise it stops. Whoever changes the caption elsewhere changes what the next click
    // does.
    if (btnstopupgrad->text() == kAgain) {
        lblstatus->setText(QStringLiteral("正在下载更新......"));
        btnstopupgrad->setText(kStop);
        UpdatePrice();
        return;
    }
    // Set before Stop(), so that a FinishRun reached from it already leaves the stopped text in
    // place.
    FStopped = true;
    lblstatus->setText(QStringLiteral("更新已停止......"));
    btnstopupgrad->setText(kAgain);
    if (FAdmin)
        FAdmin->Stop();
}

void RegisterOnlineClasses()
{
    // The keys are the class names as plain text; renaming a class does not change its key.
    VtFormClasses().RegisterClass<TUpdatePricePage>(QStringLiteral("TUpdatePricePage"));
    VtFormClasses().RegisterClass<TOnlineCenterPage>(QStringLiteral("TOnlineCenterPage"));
}
