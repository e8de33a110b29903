#include "VtXMLKinds.h"

#include "VtNetUpdateReader.h"
#include "VtXML.h"

namespace {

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
    SetVtNetUpdateReaderFactory([] { return std::make_unique<TXMLNetUpdateReader>(); });
}
