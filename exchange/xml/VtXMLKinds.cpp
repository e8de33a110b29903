#include "VtXMLKinds.h"

void VtRegisterExchange()
{
    VtRegisterCatalogXML();
}
