#include "VtXMLKinds.h"

void VtRegisterExchange()
{
    VtRegisterCatalogXML();
    VtRegisterReferenceXML();
    VtRegisterDirectoryXML();
    VtRegisterAccountXML();
    VtRegisterTransactXML();
}
