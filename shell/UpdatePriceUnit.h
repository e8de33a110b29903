// "更新持仓行情": fetches the quotes of the held securities and funds through
// the information feed client (VtNet.h) and writes the prices into the book,
// with a list of progress lines, newest first.
//
// The main window opens it once after start-up when the feed was reached and
// the price-update preference is on; the online centre opens it on request.
// The run never blocks the page: the quotes come one request at a time and
// "停止更新" can be pressed between them. A page that goes away during a run
// stops it and leaves no callback behind.
#pragma once

#include "CommPageUnit.h"
#include "VtMoney.h"

#include <QString>

class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTimer;
class QWidget;
class TNetAdmin;
class TProgressWheel;

class TUpdatePricePage : public TCommPage
{
    Q_OBJECT
public:
    explicit TUpdatePricePage(QWidget *parent = nullptr);
    ~TUpdatePricePage() override;

    void ActivatePage() override;
    // One run: the feed again when a run was made before, then the quotes of
    // the holders, then the prices written.
    void UpdatePrice();
    // "停止更新" / "再次更新".
    void btnstopupgradClick();
    bool HasShow() const { return FHasShow; }
    bool Running() const { return FRunning; }

    TProgressWheel *pbwheel = nullptr;
    QLabel *lblwait = nullptr;
    QWidget *pnlupdate = nullptr;
    QProgressBar *pbdown = nullptr;
    QProgressBar *pbupdate = nullptr;
    QLabel *lblstatus = nullptr;
    QPushButton *btnstopupgrad = nullptr;
    QListWidget *lstprogress = nullptr;
    QTimer *pbTimer = nullptr;
    QTimer *UpdateTimer = nullptr;

signals:
    // A run ended (also after a stop); the status tells.
    void UpdateFinished();

private:
    void pbTimerTimer();
    void UpdateTimerTimer();
    void DoGetHolder(int APosition, int ATotal, const QString &ACurrent);
    void DoUpdateHolder(const QString &AName, Money APrice, int APosition, int ATotal);
    void QuotesFinished(int requests);
    void FinishRun();
    void Unhook();

    bool FHasShow = false;
    bool FRunning = false;
    bool FStopped = false;
    TNetAdmin *FAdmin = nullptr;
};

// Registers the online centre's and the price update's page classes.
void RegisterOnlineClasses();
