/*
 * Builds the common form of the web services and drives one synchronisation run. The constructor
 * makes the controls, then FormCreate sets the range; a service form's constructor calls
 * InitService to name the service and its address setting. A click on the login button checks the
 * input, runs the overridable steps one after another and stops at the first that returns false.
 * The steps share IEHTTP, whose last reply they read through GetResultText or SaveDownload, and
 * FErrorMsg, which carries the reason of a failure to the status line.
 */
#include "SyncBaseFrm.h"
#include "VtWordWrap.h"

#include "DmUnit.h"
#include "ModalFrm.h"
#include "VtDateEdit.h"
#include "VtDetailRows.h"
#include "VtError.h"
#include "VtHttp.h"
#include "VtSyncHttp.h"
#include "VtSyncMainForm.h"
#include "VtTheme.h"

#include <QFile>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <QVBoxLayout>

namespace syncora {

namespace {

// The picker's day with the time of day the range had, as a date-time picker
// keeps it.
TDateTime DayWithTime(const TDateTime &day, const TDateTime &timeOf)
{
    // Whole days and the time of day are added in milliseconds: day 3 with 06:00 gives 3 *
    // 86400000 + 21600000 = 280800000.
    return TDateTime::FromMSecs(day.DayNumber() * TDateTime::MSecsPerDay + timeOf.TimeMSecs());
}

} // namespace

TBaseForm::TBaseForm(QWidget *parent) : QWidget(parent), TDetailFormKit(dskService)
{
    setObjectName(QStringLiteral("TBaseForm"));
    IEHTTP = new TSyncHttp(this);
    IEHTTP->SetTimeoutSeconds(TSyncHttp::DefaultTimeoutSeconds);
    IEHTTP->SetMethod(TSyncHttp::hmPost);
    IEHTTP->SetMultipartPost(true);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->setSpacing(12);

    pnlbasetop = new QFrame(this);
    pnlbasetop->setObjectName(QStringLiteral("pnlbasetop"));
    auto *top = new QVBoxLayout(pnlbasetop);
    top->setContentsMargins(0, 0, 0, 0);
    lblstatushint = new QLabel(QStringLiteral("正在等待登录。"), pnlbasetop);
    lblstatushint->setObjectName(QStringLiteral("lblstatushint"));
    lblstatushint->setWordWrap(true);
    lblstatushint->setTextInteractionFlags(Qt::TextSelectableByMouse);
    top->addWidget(lblstatushint);
    layout->addWidget(pnlbasetop);

    gbxlogin = new QGroupBox(QStringLiteral("用户名与密码："), this);
    gbxlogin->setObjectName(QStringLiteral("gbxlogin"));
    auto *login = new QFormLayout(gbxlogin);
    lblusername = new QLabel(QStringLiteral("用户名："), gbxlogin);
    lblusername->setObjectName(QStringLiteral("lblusername"));
    edtusername = new QLineEdit(gbxlogin);
    edtusername->setObjectName(QStringLiteral("edtusername"));
    lblusername->setBuddy(edtusername);
    lblpassword = new QLabel(QStringLiteral("密码："), gbxlogin);
    lblpassword->setObjectName(QStringLiteral("lblpassword"));
    edtpassword = new QLineEdit(gbxlogin);
    edtpassword->setObjectName(QStringLiteral("edtpassword"));
    // Nobody looking over the shoulder reads the password.
    edtpassword->setEchoMode(QLineEdit::Password);
    lblpassword->setBuddy(edtpassword);
    login->addRow(lblusername, edtusername);
    login->addRow(lblpassword, edtpassword);
    layout->addWidget(gbxlogin);

    gbxdate = new QGroupBox(QStringLiteral("同步日期范围："), this);
    gbxdate->setObjectName(QStringLiteral("gbxdate"));
    auto *dates = new QFormLayout(gbxdate);
    lbldatefrom = new QLabel(QStringLiteral("开始日期："), gbxdate);
    lbldatefrom->setObjectName(QStringLiteral("lbldatefrom"));
    dtpdatefrom = new TVtDateEdit(gbxdate);
    dtpdatefrom->setObjectName(QStringLiteral("dtpdatefrom"));
    lbldatefrom->setBuddy(dtpdatefrom);
    lbldateto = new QLabel(QStringLiteral("截止日期："), gbxdate);
    lbldateto->setObjectName(QStringLiteral("lbldateto"));
    dtpdateto = new TVtDateEdit(gbxdate);
    dtpdateto->setObjectName(QStringLiteral("dtpdateto"));
    lbldateto->setBuddy(dtpdateto);
    dates->addRow(lbldatefrom, dtpdatefrom);
    dates->addRow(lbldateto, dtpdateto);
    layout->addWidget(gbxdate);
    layout->addStretch(1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnlogin = new QPushButton(QStringLiteral("登录"), this);
    btnlogin->setObjectName(QStringLiteral("btnlogin"));
    btnstop = new QPushButton(QStringLiteral("中止"), this);
    btnstop->setObjectName(QStringLiteral("btnstop"));
    buttons->addWidget(btnlogin);
    buttons->addWidget(btnstop);
    layout->addLayout(buttons);

    setTabOrder(edtusername, edtpassword);
    setTabOrder(edtpassword, dtpdatefrom);
    setTabOrder(dtpdatefrom, dtpdateto);
    setTabOrder(dtpdateto, btnlogin);
    setTabOrder(btnlogin, btnstop);
    setFocusProxy(edtusername);

    IEHTTP->SetStopControl(btnstop);
    connect(btnlogin, &QPushButton::clicked, this, [this] { btnloginClick(); });
    connect(btnstop, &QPushButton::clicked, this, [this] { btnstopClick(); });
    // Comes last, because it writes the range into the date pickers made above.
    FormCreate();
}

// Defined here, where QTemporaryDir is a complete type: the header only forward-declares it, and
// the unique_ptr needs the full type to delete it.
TBaseForm::~TBaseForm() = default;

void TBaseForm::FormCreate()
{
    // The dialog's range is taken over; without a dialog it is the month that ends now.
    if (TMainForm *dialog = VtSyncDialog()) {
        FFromDate = dialog->FromDate();
        FEndDate = dialog->EndDate();
    } else {
        FEndDate = TDateTime::Now();
        FFromDate = FEndDate.AddMonths(-1);
    }
    FUserName.clear();
    FPassWord.clear();
    FLoginResult.clear();
    FDetailXML.clear();
    FErrorMsg.clear();
    FGatherResult = false;
    // The pickers take only the day. The time of day stays in FFromDate and FEndDate, and
    // VerifyDates joins the two again.
    dtpdatefrom->SetDate(FFromDate.DateOnly());
    dtpdateto->SetDate(FEndDate.DateOnly());
}

void TBaseForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Enter in any box of the form logs in.
    btnlogin->setDefault(true);
}

void TBaseForm::SetStatus(const QString &text)
{
    lblstatushint->setText(text);
}

QString TBaseForm::StatusText() const
{
    return VtWithoutJoiners(lblstatushint->text());
}

QString TBaseForm::ServiceAddress() const
{
    return FServiceKey.isEmpty() ? QString() : VtServiceSetting(FServiceKey);
}

QUrl TBaseForm::ServiceUrl(const QString &path, const QString &query) const
{
    QUrlQuery q;
    q.setQuery(query);
    return VtServiceUrl(ServiceAddress(), path, q);
}

void TBaseForm::ShowServiceTitle(QLabel *label) const
{
    const QString address = ServiceAddress();
    label->setText(FVendor + QStringLiteral("　")
                   + (address.isEmpty() ? QStringLiteral("（未设置服务地址）") : address));
}

// Needs pnlbasetop, so it can run only after the base constructor. The vendor and the setting key
// are stored before ShowServiceTitle, which reads both.
QLabel *TBaseForm::InitService(const QString &objectName, const QString &vendor, const QString &settingKey)
{
    setObjectName(objectName);
    FVendor = vendor;
    SetServiceSettingKey(settingKey);
    auto *title = new QLabel(pnlbasetop);
    title->setObjectName(QStringLiteral("Label1"));
    VtSetTextRole(title, QStringLiteral("title"));
    // Index 0 puts the title above the status label; the cast holds because the constructor gave
    // pnlbasetop a QVBoxLayout.
    static_cast<QVBoxLayout *>(pnlbasetop->layout())->insertWidget(0, title);
    ShowServiceTitle(title);
    return title;
}

bool TBaseForm::VerifyInput()
{
    FUserName = edtusername->text();
    FPassWord = edtpassword->text();
    // Only the check trims: a name of nothing but spaces is refused, while " ann " is kept with
    // its spaces. The password is not trimmed, so spaces count as input.
    if (FUserName.trimmed().isEmpty()) {
        SetStatus(QStringLiteral("请输入用户名！"));
        edtusername->setFocus();
        return false;
    }
    if (FPassWord.isEmpty()) {
        SetStatus(QStringLiteral("请输入密码！"));
        edtpassword->setFocus();
        return false;
    }
    return VerifyDates();
}

bool TBaseForm::PostLogin(const QUrl &address, const QList<QPair<QString, QString>> &variables)
{
    if (!address.isValid()) {
        FErrorMsg = QStringLiteral("登录时发生错误：未设置") + FVendor + QStringLiteral("的服务地址");
        return false;
    }
    try {
        // Set anew for each login, since GetPage leaves the component on GET and a service's own
        // step may turn multipart off.
        IEHTTP->SetMethod(TSyncHttp::hmPost);
        IEHTTP->SetMultipartPost(true);
        for (const auto &[name, value] : variables)
            IEHTTP->AddFormVariable(name, value);
        IEHTTP->Execute(address);
        return true;
    } catch (const std::exception &e) {
        FErrorMsg = QStringLiteral("登录时发生错误：") + VtExceptionMessage(e);
        return false;
    }
}

bool TBaseForm::ShowLoginOutcome(bool ok)
{
    if (ok) {
        SetStatus(QStringLiteral("已成功登录。。。。。。"));
        return true;
    }
    SetStatus(QStringLiteral("登录失败，请检查用户与密码是否正确。"));
    btnlogin->setText(QStringLiteral("重新登录"));
    return false;
}

bool TBaseForm::VerifyDates()
{
    // The fields are changed before the check, so they hold the pickers' days even when the result
    // is false.
    FFromDate = DayWithTime(dtpdatefrom->Date(), FFromDate);
    FEndDate = DayWithTime(dtpdateto->Date(), FEndDate);
    // Days are compared, not moments: a start at 18:00 and an end at 09:00 of the same day are
    // accepted.
    if (FFromDate.DayNumber() > FEndDate.DayNumber()) {
        SetStatus(QStringLiteral("请正确选择日期！"));
        dtpdatefrom->setFocus();
        return false;
    }
    return true;
}

void TBaseForm::KeepEndInStartYear()
{
    const auto apply = [this] { dtpdateto->SetDate(SameYearEndDate(dtpdateto->Date(), dtpdatefrom->Date())); };
    apply();
    // With the form as the receiver, Qt drops the connection when the form is destroyed, so the
    // captured pointer is not used after that.
    connect(dtpdatefrom, &TVtDateEdit::Changed, this, apply);
}

QString TBaseForm::SaveDownload(const QString &name)
{
    // One folder serves every save until DropDownloads, so several downloads can lie side by side
    // under different names.
    if (!FDownDir) {
        FDownDir = std::make_unique<QTemporaryDir>(GetTempDir() + QStringLiteral("vantrel-sync-XXXXXX"));
        if (!FDownDir->isValid()) {
            // The reason is copied before the reset deletes the object that holds it; the reset
            // lets the next save try a new folder.
            const QString why = FDownDir->errorString();
            FDownDir.reset();
            throw EVtError(QStringLiteral("不能建立临时文件夹：") + why);
        }
    }
    const QString path = FDownDir->filePath(name);
    try {
        // Writes whatever reply came last, so the save has to follow its own download before
        // another request runs.
        VtWritePrivateFile(path, IEHTTP->ReplyBytes());
    } catch (const EVtError &e) {
        throw EVtError(QStringLiteral("不能保存下载的文件：") + e.Message());
    }
    return path;
}

void TBaseForm::DropDownloads()
{
    // QTemporaryDir removes its folder when it is destroyed. Paths returned by SaveDownload are
    // dead from here on, so a form that keeps one must clear it too; the next save makes a new
    // folder.
    FDownDir.reset();
}

bool TBaseForm::Login()
{
    // This default and the ones below return false, so the button's run ends at the first of these
    // steps that a service form does not override.
    return false;
}

bool TBaseForm::LoginVerify()
{
    return false;
}

bool TBaseForm::Down()
{
    return false;
}

bool TBaseForm::Parse()
{
    return false;
}

bool TBaseForm::WriteXML(const QStringList &)
{
    return false;
}

QString TBaseForm::GetPage(const QUrl &Address)
{
    try {
        IEHTTP->SetMethod(TSyncHttp::hmGet);
        IEHTTP->Execute(Address);
        return GetResultText();
    } catch (const EVtError &e) {
        FErrorMsg = QStringLiteral("下载页面时发生错误：") + e.Message();
    } catch (const std::exception &e) {
        FErrorMsg = QStringLiteral("下载页面时发生错误：") + QString::fromLocal8Bit(e.what());
    }
    // An empty page gives the same empty text, so the text alone does not tell a failure.
    return QString();
}

QString TBaseForm::GetResultText() const
{
    return VtDecodePage(IEHTTP->ReplyBytes());
}

void TBaseForm::btnloginClick()
{
    // One run at a time: the button comes back when this one is over.
    QPointer<TBaseForm> self(this);
    btnlogin->setEnabled(false);
    // Enables the button again on every way out, an exception included. The pointer turns null if
    // the form is destroyed during a step, and then the button is not touched.
    struct TEnable
    {
        QPointer<TBaseForm> form;
        ~TEnable()
        {
            if (form)
                form->btnlogin->setEnabled(true);
        }
    } enable{self};

    if (!VerifyInput())
        return;
    SetStatus(QStringLiteral("正在登录，请稍候"));
    if (!Login()) {
        SetStatus(FErrorMsg);
        return;
    }
    // LoginVerify has to show its outcome itself, as ShowLoginOutcome does; FErrorMsg is not shown
    // here.
    if (!LoginVerify())
        return;
    SetStatus(QStringLiteral("正在下载数据"));
    if (!Down()) {
        SetStatus(FErrorMsg);
        return;
    }
    SetStatus(QStringLiteral("已成功下载数据"));
    // Made only once the download has succeeded, and before Parse, which adds its records to the
    // document.
    NewXML();
    SetStatus(QStringLiteral("正在解析数据"));
    if (!Parse()) {
        SetStatus(FErrorMsg);
        return;
    }
    SaveXML();
    SetStatus(QStringLiteral("已成功解析数据"));
    ReturnToMain();
}

void TBaseForm::btnstopClick()
{
    IEHTTP->Stop();
    SetStatus(QStringLiteral("用户已中止了同步"));
}

} // namespace syncora
