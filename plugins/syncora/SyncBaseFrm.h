// The base of Syncora's service forms (shown inside the sync dialog): the
// user name and password, the range, the login button that runs the steps
// of a service in their order, the stop button, the status line and the
// HTTP component.
//
// A service form overrides the steps it uses. The login button runs
// VerifyInput, Login, LoginVerify, Down, NewXML, Parse, SaveXML and
// ReturnToMain; every step reports a failure in FErrorMsg (its prefix and
// the error's message), which the button shows in the status line. The
// document, its hand-back and the range come from the detail-form kit, as
// for every source.
//
// The classes live in the namespace syncora: Quilmor's base form has the
// same name.
#pragma once

#include "VtDateValue.h"
#include "VtDetailFormKit.h"

#include <QString>
#include <QStringList>
#include <QUrl>
#include <QWidget>

#include <memory>

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTemporaryDir;
class TSyncHttp;
class TVtDateEdit;

namespace syncora {

class TBaseForm : public QWidget, public TDetailFormKit
{
    Q_OBJECT
public:
    explicit TBaseForm(QWidget *parent = nullptr);
    ~TBaseForm() override;

    // The steps, in the order of their slots.
    virtual bool VerifyInput();
    virtual bool Login();
    virtual bool LoginVerify();
    virtual bool Down();
    virtual bool Parse();
    virtual bool WriteXML(const QStringList &ARow);

    // One GET with the reply as text (VtDecodePage); a failure gives an
    // empty text and FErrorMsg "下载页面时发生错误：" and the reason.
    QString GetPage(const QUrl &Address);
    // The reply to the last request as text, without a new request.
    QString GetResultText() const;

    const QString &UserName() const { return FUserName; }
    void SetUserName(const QString &value) { FUserName = value; }
    const QString &PassWord() const { return FPassWord; }
    void SetPassWord(const QString &value) { FPassWord = value; }
    void SetFromDate(const TDateTime &value) { FFromDate = value; }
    void SetEndDate(const TDateTime &value) { FEndDate = value; }
    TSyncHttp *Http() const { return IEHTTP; }
    QString StatusText() const;

    // The address of the service (its setting) with a path and a query;
    // invalid while the setting is empty.
    QUrl ServiceUrl(const QString &path, const QString &query = QString()) const;
    // The base address in the setting, '' when none is set.
    QString ServiceAddress() const;

    // --- controls
    QFrame *pnlbasetop = nullptr;
    QLabel *lblstatushint = nullptr;
    QPushButton *btnlogin = nullptr;
    QGroupBox *gbxdate = nullptr;
    QLabel *lbldatefrom = nullptr;
    TVtDateEdit *dtpdatefrom = nullptr;
    QLabel *lbldateto = nullptr;
    TVtDateEdit *dtpdateto = nullptr;
    QGroupBox *gbxlogin = nullptr;
    QLabel *lblusername = nullptr;
    QLineEdit *edtusername = nullptr;
    QLabel *lblpassword = nullptr;
    QLineEdit *edtpassword = nullptr;
    QPushButton *btnstop = nullptr;

protected:
    void SetStatus(const QString &text);
    // A login's multipart POST of the variables, in their order; false with
    // FErrorMsg "登录时发生错误：" and the reason (no address set included).
    bool PostLogin(const QUrl &address, const QList<QPair<QString, QString>> &variables);
    // LoginVerify's outcome shown: "已成功登录。。。。。。", or the failure with
    // the login button's caption "重新登录"; returns ok.
    bool ShowLoginOutcome(bool ok);
    // The range from the pickers into FFromDate and FEndDate; false, with
    // "请正确选择日期！" in the status line, when the start lies after the end.
    bool VerifyDates();
    // For the services that deliver one calendar year: the end picker kept
    // in the start's year now and at every later change of the start.
    void KeepEndInStartYear();
    // The last reply saved under the name in a temporary folder of the
    // form's own (0700), made at the first save; the file's path. Raises
    // EVtError when the folder or the file cannot be written.
    QString SaveDownload(const QString &name);
    // The folder goes with every file saved in it.
    void DropDownloads();
    // The setting that holds the service's address ("Syncora/..."); set by
    // each service form.
    void SetServiceSettingKey(const QString &key) { FServiceKey = key; }
    // The text under the service's name: the service and its address.
    void ShowServiceTitle(QLabel *label) const;
    // A service form's start: its object name, vendor and address setting,
    // and the title line ("Label1") above the status line.
    QLabel *InitService(const QString &objectName, const QString &vendor, const QString &settingKey);
    // The steps of a service that logs in with the button (the sequence
    // above).
    virtual void btnloginClick();
    void btnstopClick();
    void showEvent(QShowEvent *event) override;

    TSyncHttp *IEHTTP = nullptr;

    QString FUserName;
    QString FPassWord;
    QString FLoginResult;

private:
    void FormCreate();
    QString FServiceKey;
    std::unique_ptr<QTemporaryDir> FDownDir;
};

} // namespace syncora
