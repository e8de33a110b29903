#include "CcbFrm.h"

#include "VtBrowser.h"
#include "VtCcbCapture.h"
#include "VtCcbRows.h"
#include "VtDateEdit.h"
#include "VtHttp.h"
#include "VtTBXControlsEdit.h"
#include "VtTheme.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace quilmor {

TCcbForm::TCcbForm(QWidget *owner) : TBaseForm(owner)
{
    setObjectName(QStringLiteral("TCcbForm"));
    CreateBankControls({QStringLiteral("中国建设银行"), QStringLiteral("正在等待登录建行或选择建行明细文件"),
                        QStringLiteral("请选择要导入的明细Excel文件："), QStringLiteral("Excel文件 (*.xls *.XLS)")});
    FVendor = VtCcbBankName();

    // The mode row on top of the file group: the two ways, and the login
    // button of the first.
    auto *modes = new QHBoxLayout;
    modes->setSpacing(VtThemeMetric::Spacing * 3);
    rbnnet = new QRadioButton(QStringLiteral("登录网银抓取"), GroupBox1);
    rbnnet->setObjectName(QStringLiteral("rbnnet"));
    rbnfile = new QRadioButton(QStringLiteral("导入银行明细文件"), GroupBox1);
    rbnfile->setObjectName(QStringLiteral("rbnfile"));
    btnlogin = new QPushButton(QStringLiteral("登录网银"), GroupBox1);
    btnlogin->setObjectName(QStringLiteral("btnlogin"));
    modes->addWidget(rbnnet);
    modes->addWidget(rbnfile);
    modes->addStretch(1);
    modes->addWidget(btnlogin);
    static_cast<QVBoxLayout *>(GroupBox1->layout())->insertLayout(0, modes);
    // By mouse or by the arrow keys: the one that becomes checked shows its way.
    connect(rbnfile, &QRadioButton::toggled, this, [this](bool file) { file ? rbnfileClick() : rbnnetClick(); });
    connect(btnlogin, &QPushButton::clicked, this, &TCcbForm::btnloginClick);

    // The browser takes the room the file group leaves below it.
    auto *form = static_cast<QVBoxLayout *>(layout());
    delete form->takeAt(form->count() - 1);
    WB = new TVtBrowser(this);
    WB->setObjectName(QStringLiteral("WB"));
    WB->setMinimumHeight(240);
    form->addWidget(WB, 1);
    // Takes the room while the browser is hidden (the file mode).
    form->addStretch(0);
    connect(WB, &TVtBrowser::DocumentComplete, this, [this](const QUrl &address) {
        if (FCapture)
            FCapture->DocumentComplete(address);
    });
    connect(WB, &TVtBrowser::WindowCloseRequested, this, &TCcbForm::WBWindowClosing);
    // A page that did not open is said, never left under the waiting text.
    connect(WB, &TVtBrowser::LoadFailed, this, [this](const QUrl &, const QString &reason) {
        SetStatus(QStringLiteral("网银页面打开失败：") + reason);
    });
    connect(WB, &TVtBrowser::PageDialogsStopped, this,
            [this] { SetStatus(QStringLiteral("已阻止此网页继续弹出对话框。")); });

    setTabOrder(dtpdateto, rbnnet);
    setTabOrder(rbnnet, rbnfile);
    setTabOrder(rbnfile, btnlogin);
    setTabOrder(btnlogin, vclfilename);
    setTabOrder(vclfilename, btnimport);
    setTabOrder(btnimport, WB);

    rbnnet->setChecked(true);
    rbnnetClick();
    if (!WB->Available())
        SetStatus(WB->UnavailableText());
}

TCcbForm::~TCcbForm()
{
    // The capture refers to the browser: it goes first.
    FCapture.reset();
}

void TCcbForm::rbnnetClick()
{
    WB->show();
    btnlogin->show();
    btnimport->hide();
    vclfilename->hide();
    lblfilename->hide();
    setFocusProxy(btnlogin);
}

void TCcbForm::rbnfileClick()
{
    // A detail file is read, never shown: the browser has nothing to show.
    WB->hide();
    btnlogin->hide();
    btnimport->show();
    vclfilename->show();
    lblfilename->show();
    setFocusProxy(vclfilename);
}

void TCcbForm::btnloginClick()
{
    if (!VerifyInput())
        return;
    if (Login())
        btnlogin->setText(QStringLiteral("重新登录"));
}

bool TCcbForm::Login()
{
    if (!WB->Available()) {
        SetStatus(WB->UnavailableText());
        return false;
    }
    const QUrl site = VtServiceUrl(VtServiceSetting(ServerSettingKey()), QString());
    if (!site.isValid() || !VtIsSecureOrLoopbackUrl(site)) {
        // The login page takes the user's password: never over plain http
        // to another machine.
        FErrorMsg = site.isValid() ? QStringLiteral("登录网银时发生错误：建行网银的地址须以https开头")
                                   : QStringLiteral("登录网银时发生错误：未设置建行网银的地址");
        SetStatus(FErrorMsg);
        return false;
    }
    if (!FCapture || FCaptureSite != site) {
        FCapture = std::make_unique<TCcbCapture>(*WB, site);
        FCaptureSite = site;
        FCapture->OnFinished = [this](const QString &detailXml) {
            FCaptured = detailXml;
            FinishDetail();
        };
        FCapture->OnFailed = [this](const QString &status) { SetStatus(status); };
    }
    FCaptured.reset();
    // The capture's own fresh document, over the range just checked.
    NewXML();
    FCapture->Start(FFromDate, FEndDate);
    return true;
}

int TCcbForm::queryfalse() const
{
    return FCapture ? FCapture->QueryFalse() : 0;
}

bool TCcbForm::ParseExcel()
{
    FCaptured.reset();
    if (!XMLDoc())
        NewXML();
    return VtCcbParseFile(FInFile, TDetailRange{FFromDate, FEndDate}, *XMLDoc(), &FErrorMsg);
}

void TCcbForm::SaveXML()
{
    if (!FCaptured) {
        TBaseForm::SaveXML();
        return;
    }
    FDetailXML = *FCaptured;
    FGatherResult = true;
    FCaptured.reset();
}

void TCcbForm::WBWindowClosing()
{
    // The bank's page closed its window (a logout, a time-out): so does the
    // form, and nothing it still loads is read.
    disconnect(WB, &TVtBrowser::DocumentComplete, this, nullptr);
    close();
}

} // namespace quilmor
