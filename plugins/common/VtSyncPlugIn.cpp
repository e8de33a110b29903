#include "VtSyncPlugIn.h"

#include "VtDialogs.h"
#include "VtPlugInApi.h"

#include <exception>
#include <memory>
#include <string>

namespace {

// The result storage: the texts GetAcctDetail returned last. They stay where
// they are until the next call or until the library is unloaded.
std::u16string g_resultVendor;
std::u16string g_resultXml;

const char16_t g_empty[] = u"";

// The caller's text; an absurdly long one is cut (a vendor is a short name).
QString CallerText(const char16_t *text)
{
    constexpr qsizetype limit = 1024;
    if (!text)
        return QString();
    qsizetype n = 0;
    while (n < limit && text[n] != 0)
        ++n;
    return QString::fromUtf16(text, n);
}

std::u16string ToStored(const QString &text)
{
    return std::u16string(reinterpret_cast<const char16_t *>(text.utf16()), size_t(text.size()));
}

// Clears the module-level reference before the dialog goes, however the call
// ends.
struct TDialogScope
{
    std::unique_ptr<TMainForm> dialog;
    ~TDialogScope()
    {
        SetVtSyncDialog(nullptr);
        dialog.reset();
    }
};

} // namespace

const char16_t *VtSyncVerifySecu(const char16_t *token)
{
    if (!token)
        return g_empty;
    for (int i = 0; i <= VtPlugInHandshakeLength; ++i) {
        if (token[i] != VtPlugInToken[i])
            return g_empty;
        if (token[i] == 0)
            break;
    }
    return VtPlugInReply;
}

const char16_t *VtSyncGetAcctDetail(TSyncPlugInDesign (*design)(), const char16_t **vendor, double fromDate,
                                    double endDate)
{
    QString vendorIn;
    try {
        vendorIn = CallerText(vendor ? *vendor : nullptr);
        QString vendorOut = vendorIn;
        QString xml;
        {
            TDialogScope scope;
            scope.dialog = std::make_unique<TMainForm>(design());
            SetVtSyncDialog(scope.dialog.get());
            scope.dialog->InitForm(vendorIn, TDateTime::FromDays(fromDate), TDateTime::FromDays(endDate));
            VtExecModal(*scope.dialog);
            xml = scope.dialog->DetailXML();
            if (!xml.isEmpty())
                vendorOut = scope.dialog->Vendor();
        }
        g_resultVendor = ToStored(vendorOut);
        g_resultXml = ToStored(xml);
    } catch (const std::exception &e) {
        g_resultVendor = ToStored(vendorIn);
        g_resultXml.clear();
        try {
            ShowMessageDlg(QString::fromUtf8(e.what()), mtError, mbOK);
        } catch (...) {
        }
    } catch (...) {
        g_resultVendor = ToStored(vendorIn);
        g_resultXml.clear();
    }
    if (vendor)
        *vendor = g_resultVendor.c_str();
    return g_resultXml.c_str();
}
