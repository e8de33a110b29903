/*
 * The new issue form with its security list replaced by one built from the chosen account's
 * holdings.
 */
#include "SecuMatchTransactFrm.h"

#include "InveHeldList.h"
#include "VtCalcEdit.h"
#include "VtOjectCombo.h"

TSecuMatchTransactForm::TSecuMatchTransactForm(QWidget *parent) : TSecuNewTransactForm(parent)
{
    SetRowCaption(vclobjeida, QStringLiteral("证券"));
    SetHeldObjectList(vclobjeida, [this] { return HeldListParams{vclacctida->IntValue(), FActionState == asUpdate}; });
}
