/*
 * Fetches one calendar year of a bookkeeping service's records as a workbook and turns them into
 * detail records. The base form's login button runs the steps: Login keeps its reply for
 * LoginVerify, Down saves the workbook and puts its path in FExcelFile, and Parse reads that path
 * into the XML document. The path and the temporary folder are dropped together, so FExcelFile is
 * empty when no download is waiting to be read.
 */
#include "NetBigFrm.h"

#include "VtError.h"
#include "VtServiceRows.h"
#include "VtSyncHttp.h"

#include <QLabel>
#include <QPushButton>

namespace syncora {

TNetBigForm::TNetBigForm(QWidget *parent) : TBaseForm(parent)
{
    Label1 = InitService(QStringLiteral("TNetBigForm"), QStringLiteral("网大账本"), ServerSettingKey());
    KeepEndInStartYear();
}

TNetBigForm::~TNetBigForm()
{
    DropDownload();
}

void TNetBigForm::DropDownload()
{
    DropDownloads();
    FExcelFile.clear();
}

bool TNetBigForm::Login()
{
    // "next": where the service goes after its login, its home page.
    if (!PostLogin(ServiceUrl(QStringLiteral("/login/")), {{QStringLiteral("email"), FUserName},
                                                          {QStringLiteral("passwd"), FPassWord},
                                                          {QStringLiteral("next"), ServiceUrl(QStringLiteral("/")).toString()}}))
        return false;
    // Kept apart because GetResultText reads only the last reply, which the requests in Down
    // replace.
    FLoginResult = GetResultText();
    return true;
}

bool TNetBigForm::LoginVerify()
{
    return ShowLoginOutcome(FLoginResult.contains(QStringLiteral("流水账目")));
}

bool TNetBigForm::Down()
{
    // An earlier workbook goes first, so a failure leaves no old path behind for Parse.
    DropDownload();
    try {
        // The download asks for the password once more.
        IEHTTP->SetMethod(TSyncHttp::hmPost);
        IEHTTP->SetMultipartPost(true);
        IEHTTP->AddFormVariable(QStringLiteral("password"), FPassWord);
        IEHTTP->Execute(ServiceUrl(QStringLiteral("/myaccount/dump/")));
        if (!GetResultText().contains(QStringLiteral("年的帐目")))
            throw EVtError(QStringLiteral("没能取得下载权限"));
        // One calendar year per download: the start's.
        const QString year = QString::number(FFromDate.Year());
        IEHTTP->SetMultipartPost(false);
        // A range from 2023-11-05 to 2023-12-31 asks for /myaccount/dump/2023/; rows outside the
        // range are left out when parsing.
        IEHTTP->Execute(ServiceUrl(QStringLiteral("/myaccount/dump/") + year + QLatin1Char('/')));
        FExcelFile = SaveDownload(QStringLiteral("netbig.xls"));
        return true;
    } catch (const std::exception &e) {
        DropDownload();
        FErrorMsg = QStringLiteral("下载数据时发生错误：") + VtExceptionMessage(e);
        return false;
    }
}

bool TNetBigForm::Parse()
{
    // The download is read once and goes, whatever the outcome.
    struct TDrop
    {
        TNetBigForm *form;
        // Runs after the return value is computed, so the file still exists while it is parsed.
        ~TDrop() { form->DropDownload(); }
    } drop{this};
    // The login button has already made a document; a direct call of Parse may come without one.
    if (!XMLDoc())
        NewXML();
    return VtNetBigParseFile(FExcelFile, TDetailRange{FFromDate, FEndDate}, *XMLDoc(), &FErrorMsg);
}

bool TNetBigForm::WriteXML(const QStringList &ARow)
{
    if (!XMLDoc())
        NewXML();
    VtNetBigWriteRow(ARow, TDetailRange{FFromDate, FEndDate}, *XMLDoc());
    return true;
}

} // namespace syncora
