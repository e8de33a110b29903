#include "VtXMLKinds.h"

#include "QifExchangeFrm.h"
#include "VtCommands.h"
#include "XmlExchangeFrm.h"

namespace {

// The main window's four exchange commands; an import reports a change when
// it brought in any transaction, so the page on show reloads.
void RegisterExchangeCommands()
{
    VtRegisterCommand(QStringLiteral("actXmlExport"), [] {
        ShowXmlExportDlg();
        return false;
    });
    VtRegisterCommand(QStringLiteral("actXmlImport"), [] { return ShowXmlImportDlg() > 0; });
    VtRegisterCommand(QStringLiteral("actQifExport"), [] {
        ShowQifExportDlg();
        return false;
    });
    VtRegisterCommand(QStringLiteral("actQifImport"), [] { return ShowQifImportDlg() > 0; });
}

} // namespace

void VtRegisterExchange()
{
    VtRegisterCatalogXML();
    VtRegisterReferenceXML();
    VtRegisterDirectoryXML();
    VtRegisterAccountXML();
    VtRegisterTransactXML();
    VtRegisterPlanningXML();
    RegisterExchangeCommands();
}
