/*
 * Ties each service's display name to a function that creates its form, with the widget passed in
 * as the form's parent.
 */
#include "SyncoraForms.h"

#include "FeideeFrm.h"
#include "JizhanglaFrm.h"
#include "NetBigFrm.h"
#include "VtSyncMainForm.h"

void RegisterSyncoraForms()
{
    VtRegisterVendorForm(QStringLiteral("随手记"), [](QWidget *owner) { return new syncora::TFeideeForm(owner); });
    VtRegisterVendorForm(QStringLiteral("记账啦"), [](QWidget *owner) { return new syncora::TJizhanglaForm(owner); });
    VtRegisterVendorForm(QStringLiteral("网大账本"), [](QWidget *owner) { return new syncora::TNetBigForm(owner); });
}
