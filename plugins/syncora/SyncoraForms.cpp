#include "SyncoraForms.h"

#include "FeideeFrm.h"
#include "VtSyncMainForm.h"

void RegisterSyncoraForms()
{
    VtRegisterVendorForm(QStringLiteral("随手记"), [](QWidget *owner) { return new syncora::TFeideeForm(owner); });
}
