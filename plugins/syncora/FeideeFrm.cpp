/*
 * Fetches the export of the service over HTTP and has a TFeideeSheet turn it into detail records.
 * Login keeps the reply for LoginVerify to judge, Down saves the workbook and notes its path in
 * FExcelFile, and Parse reads that file and drops it, so each Parse needs a Down before it. The
 * sheet reader holds a reference to the current document; whoever replaces the document must
 * therefore reset the reader first, as NewXML does.
 */
#include "FeideeFrm.h"

#include "FeideeSheet.h"
#include "VtError.h"
#include "VtSheetFile.h"
#include "VtSyncHttp.h"

#include <QLabel>
#include <QPushButton>

namespace syncora {

TFeideeForm::TFeideeForm(QWidget *parent) : TBaseForm(parent)
{
    Label1 = InitService(QStringLiteral("TFeideeForm"), QStringLiteral("随手记"), ServerSettingKey());
}

TFeideeForm::~TFeideeForm()
{
    DropDownload();
}

// Clearing the path along with the download makes a later Parse report that there is no file
// instead of trying a path that is gone.
void TFeideeForm::DropDownload()
{
    DropDownloads();
    FExcelFile.clear();
}

bool TFeideeForm::Login()
{
    if (!PostLogin(ServiceUrl(QStringLiteral("/money/user/aj.rmi"), QStringLiteral("callback=jsonp1330849597383")),
                   {{QStringLiteral("m"), QStringLiteral("l")},
                    {QStringLiteral("email"), FUserName},
                    {QStringLiteral("pwd"), FPassWord},
                    {QStringLiteral("status"), QStringLiteral("0")}}))
        return false;
    FLoginResult = IEHTTP->ReplyLines().join(QStringLiteral("\r\n"));
    return true;
}

bool TFeideeForm::LoginVerify()
{
    return ShowLoginOutcome(FLoginResult.contains(QLatin1String("ok")));
}

bool TFeideeForm::Down()
{
    DropDownload();
    try {
        GetPage(ServiceUrl(QStringLiteral("/money/report_index.do")));
        const QString page = GetPage(ServiceUrl(QStringLiteral("/money/data/index.jsp")));
        QString token;
        const qsizetype at = page.indexOf(QLatin1String("&token="));
        if (at >= 0) {
            // 7 is the length of "&token=". The value runs to the next double quote, or to the end
            // of the page when there is none; without the marker the token stays empty and is sent
            // so.
            const qsizetype start = at + 7;
            const qsizetype quote = page.indexOf(QLatin1Char('"'), start);
            token = quote < 0 ? page.mid(start) : page.mid(start, quote - start);
        }
        // The token comes from the page: it stays one value of the query.
        const QString query = QStringLiteral("m=exportAll&bids=0&sids=0&pids=0&token=")
                              + QString::fromLatin1(QUrl::toPercentEncoding(token));
        const QUrl address = ServiceUrl(QStringLiteral("/money/data/standard.do"), query);
        if (!address.isValid())
            throw EVtError(QStringLiteral("未设置随手记的服务地址"));
        // The login goes through the same IEHTTP, so the method and the body form are set anew
        // before this request.
        IEHTTP->SetMethod(TSyncHttp::hmPost);
        IEHTTP->SetMultipartPost(false);
        IEHTTP->Execute(address);

        FExcelFile = SaveDownload(QStringLiteral("feidee.xls"));
        return true;
    } catch (const std::exception &e) {
        DropDownload();
        FErrorMsg = QStringLiteral("下载数据时发生错误：") + VtExceptionMessage(e);
        return false;
    }
}

void TFeideeForm::NewXML()
{
    FSheet.reset(); // it writes into the document that goes
    TBaseForm::NewXML();
}

// The document must exist before the reader, which keeps a reference to it. The reader also copies
// the range when it is made, so dates changed later reach only the next reader.
TFeideeSheet &TFeideeForm::Sheet()
{
    if (!XMLDoc())
        NewXML();
    if (!FSheet)
        FSheet = std::make_unique<TFeideeSheet>(*XMLDoc(), FFromDate, FEndDate);
    return *FSheet;
}

bool TFeideeForm::Parse()
{
    // The download is read once and goes, whatever the outcome.
    struct TDrop
    {
        TFeideeForm *form;
        ~TDrop() { form->DropDownload(); }
    } drop{this};

    // Declared after drop and so destroyed before it: the workbook object is gone by the time the
    // download is dropped.
    TVtSheetFile file;
    if (FExcelFile.isEmpty() || !file.LoadXlsFile(FExcelFile) || file.SheetCount() == 0) {
        FErrorMsg = QStringLiteral("不能打开Excel文件，请重新下载");
        return false;
    }
    FSheet.reset(); // a fresh reader over this run's document
    try {
        TFeideeSheet &sheet = Sheet();
        sheet.FirstPass(file);
        // Taken between the passes, so the account list is kept even when the second pass fails on
        // a row.
        FAcctList = sheet.AcctList();
        sheet.SecondPass(file);
        return true;
    } catch (const std::exception &e) {
        FErrorMsg = QStringLiteral("解析数据时发生错误：") + VtExceptionMessage(e);
        return false;
    }
}

bool TFeideeForm::WriteXML(const QStringList &ARow)
{
    return Sheet().WriteXML(ARow);
}

bool TFeideeForm::WriteInExXML(const QStringList &ARow)
{
    return Sheet().WriteInExXML(ARow);
}

bool TFeideeForm::WriteAdjustXML(const QStringList &ARow)
{
    return Sheet().WriteAdjustXML(ARow);
}

// On a reader that has made no first pass the account kinds are unknown, and the row becomes a
// plain 资金划转.
bool TFeideeForm::WriteTransferXML(const QStringList &ARow)
{
    return Sheet().WriteTransferXML(ARow);
}

} // namespace syncora
