// 中国建设银行: the account's details either captured from the bank's web
// banking inside the form's browser (the user logs in on the bank's own
// page; the capture then queries the range and reads the result pages), or
// read from a detail file saved from the bank (a spreadsheet, or the detail
// page itself).
//
// The bank's account-service site is the setting "Quilmor/CcbServer" (empty
// by default: the login then says so and shows nothing). Only an https
// address is opened, or plain http on this machine. A saved page is read
// as data where it lies; it is never shown, so its scripts never run, and
// the file is left exactly as it was.
//
// Where the browser cannot start (no display, no helper program), the status
// line says so and the file import works as ever.
#pragma once

#include "QuilmorBaseFrm.h"

#include <QUrl>
#include <memory>
#include <optional>

class QRadioButton;
class TCcbCapture;
class TVtBrowser;

namespace quilmor {

class TCcbForm : public TBaseForm
{
    Q_OBJECT
public:
    static QString ServerSettingKey() { return QStringLiteral("Quilmor/CcbServer"); }

    explicit TCcbForm(QWidget *owner);
    ~TCcbForm() override;

    // A fresh capture: the query count reset, a fresh document, the bank's
    // login page. False, with the status line saying why, when the browser
    // cannot start or the site is not set.
    bool Login() override;
    // The chosen detail file: a spreadsheet from row 7, else a saved page
    // with "<tbody>" in the short layout, else "不能打开Excel文件，请重新下载".
    bool ParseExcel() override;
    // The captured document when a capture finished, else the file's.
    void SaveXML() override;

    void rbnnetClick();
    void rbnfileClick();
    // "登录网银": the dates checked, then Login; the caption becomes "重新登录".
    void btnloginClick();

    // How often the query frame completed since the last login.
    int queryfalse() const;
    const TCcbCapture &Capture() const { return *FCapture; }

    QRadioButton *rbnnet = nullptr;
    QRadioButton *rbnfile = nullptr;
    QPushButton *btnlogin = nullptr;
    TVtBrowser *WB = nullptr;

private:
    void WBWindowClosing();

    std::unique_ptr<TCcbCapture> FCapture;
    QUrl FCaptureSite;
    // The capture's document, between its end and SaveXML.
    std::optional<QString> FCaptured;
};

} // namespace quilmor
