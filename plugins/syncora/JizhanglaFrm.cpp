#include "JizhanglaFrm.h"

#include "VtBrowser.h"
#include "VtDateEdit.h"
#include "VtError.h"
#include "VtHttp.h"
#include "VtServiceRows.h"
#include "VtSyncHttp.h"

#include <QBoxLayout>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace syncora {

TJizhanglaForm::TJizhanglaForm(QWidget *parent) : TBaseForm(parent)
{
    Label1 = InitService(QStringLiteral("TJizhanglaForm"), QStringLiteral("记账啦"), ServerSettingKey());
    IEHTTP->SetTimeoutSeconds(TimeoutSeconds);

    // The user logs in on the service's page: no credentials here.
    gbxlogin->hide();
    setFocusProxy(dtpdatefrom);

    // The browser takes the room below the status line once the login page
    // opens; until then the range fills the form.
    wb = new TVtBrowser(this);
    wb->setObjectName(QStringLiteral("wb"));
    auto *layout = static_cast<QVBoxLayout *>(this->layout());
    const int spacer = layout->indexOf(gbxdate) + 1;
    layout->setStretch(spacer, 0);
    layout->insertWidget(spacer, wb, 1);
    wb->hide();
    connect(wb, &TVtBrowser::DocumentComplete, this, &TJizhanglaForm::wbDocumentComplete);
    // A page that did not open is said, never left under the waiting text.
    connect(wb, &TVtBrowser::LoadFailed, this, [this](const QUrl &, const QString &reason) {
        if (!FRunning)
            SetStatus(QStringLiteral("登录页面打开失败：") + reason);
    });
    connect(wb, &TVtBrowser::PageDialogsStopped, this,
            [this] { SetStatus(QStringLiteral("已阻止此网页继续弹出对话框。")); });

    FPause = new QTimer(this);
    FPause->setSingleShot(true);
    connect(FPause, &QTimer::timeout, this, [this] {
        if (auto next = std::exchange(FNext, {}))
            next();
    });
    // The stop button also ends the waits between the steps.
    connect(btnstop, &QPushButton::clicked, this, [this] {
        if (FRunning)
            EndRun();
    });

    FInexExcelFile.clear();
    FDebtRightExcelFile.clear();
    KeepEndInStartYear();
}

TJizhanglaForm::~TJizhanglaForm()
{
    DropDownloads();
}

TDetailRange TJizhanglaForm::Range() const
{
    return TDetailRange{FFromDate, FEndDate};
}

bool TJizhanglaForm::VerifyInput()
{
    return VerifyDates();
}

void TJizhanglaForm::btnloginClick()
{
    // A run under way keeps its range and its page.
    if (FRunning)
        return;
    if (VerifyInput())
        OpenLoginPage();
}

void TJizhanglaForm::ShowBrowser(bool shown)
{
    gbxdate->setVisible(!shown);
    wb->setVisible(shown);
    // Enter in the service's page belongs to the page, never to "登录".
    btnlogin->setDefault(!shown);
    btnlogin->setAutoDefault(!shown);
}

void TJizhanglaForm::OpenLoginPage()
{
    const QUrl address = ServiceUrl(QStringLiteral("/login.aspx"));
    if (!address.isValid()) {
        SetStatus(QStringLiteral("登录时发生错误：未设置记账啦的服务地址"));
        return;
    }
    // The user types the password into this page: never over plain http
    // to another machine.
    if (!VtIsSecureOrLoopbackUrl(address)) {
        SetStatus(QStringLiteral("登录时发生错误：服务地址必须以 https 开头：") + address.host());
        return;
    }
    if (!wb->Available()) {
        SetStatus(wb->UnavailableText());
        return;
    }
    ShowBrowser(true);
    SetStatus(QStringLiteral("请在下面的页面中登录记账啦。"));
    wb->Navigate(address);
    wb->setFocus();
}

void TJizhanglaForm::wbDocumentComplete(const QUrl &address)
{
    // Three tests, each on its own.
    if (address.matches(ServiceUrl(QStringLiteral("/welcome.aspx")), QUrl::StripTrailingSlash) && !FRunning)
        Down();
    // Only the pages saved by this form are read, never a service's page
    // whose address happens to name them.
    if (address.isLocalFile() && address.toString().contains(QLatin1String("jizhanglaInex.html")))
        ParseInEx();
    if (address.isLocalFile() && address.toString().contains(QLatin1String("jizhanglaDebtRight.html")))
        ParseDebtRight();
}

void TJizhanglaForm::Pause(int ms, std::function<void()> next)
{
    FNext = std::move(next);
    FPause->start(ms);
}

void TJizhanglaForm::EndRun()
{
    FPause->stop();
    FNext = {};
    FRunning = false;
    DropDownloads();
    FInexExcelFile.clear();
    FDebtRightExcelFile.clear();
}

bool TJizhanglaForm::Down()
{
    FRunning = true;
    ShowBrowser(false);
    SetStatus(QStringLiteral("正在下载数据"));
    // The login the user made in the browser goes with the downloads.
    wb->CopyCookiesTo(IEHTTP->CookieJar(), ServiceUrl(QStringLiteral("/")));
    DropDownloads();
    const bool saved = DownInEx();
    if (!FRunning) // stopped: the status line says so already
        return false;
    if (!saved) {
        SetStatus(FErrorMsg);
        EndRun();
        return false;
    }
    Pause(DownPauseMs, [this] {
        const bool saved = DownDebtRight();
        if (!FRunning)
            return;
        if (!saved) {
            SetStatus(FErrorMsg);
            EndRun();
            return;
        }
        SetStatus(QStringLiteral("已成功下载数据"));
        Pause(ParsePauseMs, [this] { Parse(); });
    });
    return true;
}

bool TJizhanglaForm::DownInEx()
{
    // One calendar year per download: the start's.
    const QString year = QString::number(FFromDate.Year());
    const QString path = QStringLiteral("/excel/zhangzhi.aspx");
    try {
        // The service wants both pages visited first; their text is not used.
        // After "中止" no further request goes out.
        GetPage(ServiceUrl(path));
        if (!FRunning)
            return false;
        GetPage(ServiceUrl(path, QStringLiteral("year1=") + year + QStringLiteral("&month1=0")));
        if (!FRunning)
            return false;
        IEHTTP->SetMethod(TSyncHttp::hmGet);
        IEHTTP->SetMultipartPost(false);
        IEHTTP->Execute(ServiceUrl(path, QStringLiteral("action=Down&year1=") + year + QStringLiteral("&month1=0")));
        if (!FRunning)
            return false;
        FInexExcelFile = SaveDownload(QStringLiteral("jizhanglaInex.html"));
        return true;
    } catch (const std::exception &e) {
        FErrorMsg = QStringLiteral("下载数据时发生错误：") + VtExceptionMessage(e);
        return false;
    }
}

bool TJizhanglaForm::DownDebtRight()
{
    const QString path = QStringLiteral("/excel/jiedai.aspx");
    try {
        GetPage(ServiceUrl(path));
        if (!FRunning)
            return false;
        IEHTTP->SetMethod(TSyncHttp::hmGet);
        IEHTTP->SetMultipartPost(false);
        IEHTTP->Execute(ServiceUrl(path, QStringLiteral("action=Down")));
        if (!FRunning)
            return false;
        FDebtRightExcelFile = SaveDownload(QStringLiteral("jizhanglaDebtRight.html"));
        return true;
    } catch (const std::exception &e) {
        FErrorMsg = QStringLiteral("下载数据时发生错误：") + VtExceptionMessage(e);
        return false;
    }
}

void TJizhanglaForm::LoadDownloaded(const QString &fileName)
{
    wbDocumentComplete(QUrl::fromLocalFile(fileName));
}

bool TJizhanglaForm::Parse()
{
    NewXML();
    SetStatus(QStringLiteral("正在解析数据"));
    LoadDownloaded(FInexExcelFile);
    return true;
}

bool TJizhanglaForm::ReadSaved(const QString &fileName, TParseSaved parse)
{
    if (!FRunning || fileName.isEmpty())
        return false;
    if (!XMLDoc())
        NewXML();
    if (parse(fileName, Range(), *XMLDoc(), &FErrorMsg))
        return true;
    SetStatus(FErrorMsg);
    EndRun();
    return false;
}

bool TJizhanglaForm::ParseInEx()
{
    // A table of two rows or fewer holds no records; the loans still follow.
    if (!ReadSaved(FInexExcelFile, VtJizhanglaParseInExFile))
        return false;
    LoadDownloaded(FDebtRightExcelFile);
    return true;
}

bool TJizhanglaForm::ParseDebtRight()
{
    if (!ReadSaved(FDebtRightExcelFile, VtJizhanglaParseDebtRightFile))
        return false;
    // Whatever was written, an empty list too, is the result: the run ends.
    SaveXML();
    SetStatus(QStringLiteral("已成功解析数据"));
    EndRun();
    ReturnToMain();
    return true;
}

bool TJizhanglaForm::WriteInExXML(const QStringList &ARow)
{
    if (!XMLDoc())
        NewXML();
    VtJizhanglaWriteInEx(ARow, Range(), *XMLDoc());
    return true;
}

bool TJizhanglaForm::WriteDebtRightXML(const QStringList &ARow)
{
    if (!XMLDoc())
        NewXML();
    VtJizhanglaWriteDebtRight(ARow, Range(), *XMLDoc());
    return true;
}

} // namespace syncora
