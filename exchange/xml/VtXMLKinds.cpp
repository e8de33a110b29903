#include "VtXMLKinds.h"

#include "CommImportFrm.h"
#include "QifExchangeFrm.h"
#include "VtCommands.h"
#include "VtNetUpdateReader.h"
#include "VtXML.h"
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
    // The import wizard; the menu passes no account.
    VtRegisterCommand(QStringLiteral("atCommImport"), [] { return ShowCommImportDlg(0) > 0; });
}

// The reference-data update's reader: one driver, its kinds named by their
// class names.
class TXMLNetUpdateReader : public TVtNetUpdateReader
{
public:
    TXMLNetUpdateReader()
    {
        FDriver.OnNetUpdateItem = [this](TObjectXMLItem *, const QString &type, const QString &hint) {
            if (OnNetUpdateItem)
                OnNetUpdateItem(type, hint);
        };
        FDriver.OnNetUpdateNote = [this](TObjectXMLItem *, const QString &type, const QString &note) {
            if (OnNetUpdateNote)
                OnNetUpdateNote(type, note);
        };
        FDriver.OnPumpEvents = [this] {
            if (OnPumpEvents)
                OnPumpEvents();
        };
    }

    bool SetNeedFromXML(const QString &readerClass, bool value) override
    {
        // The template form also finds the built kind registered for a class.
#define VT_XML_KIND_NEED(cls, list, object, caption) \
    if (readerClass == QLatin1String(#cls)) {        \
        FDriver.SetNeedFromXML<cls>(value);          \
        return true;                                 \
    }
        VT_XML_KINDS(VT_XML_KIND_NEED)
#undef VT_XML_KIND_NEED
        return false;
    }
    void NetUpdateFromStream(const QByteArray &stream, bool onlyHoldSecu, bool onlyHoldFund,
                             const QString &sourceName) override
    {
        FDriver.NetUpdateFromStream(stream, onlyHoldSecu, onlyHoldFund, sourceName);
    }
    void SetCanContinueImport(bool value) override { FDriver.SetCanContinueImport(value); }
    bool Stopped() const override { return FDriver.Stopped(); }

private:
    TObjectXML FDriver;
};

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
    SetVtNetUpdateReaderFactory([] { return std::make_unique<TXMLNetUpdateReader>(); });
}
