/*
 * Adapts the income form to dividends of securities. The list joins the account's holdings with
 * the catalogue securities in the account's currency, and Verify adds the currency check shared
 * with the adjustment form.
 */
#include "SecuBonusTransactFrm.h"

#include "InveHeldList.h"
#include "SecuAdjustTransactFrm.h"
#include "VtAccount.h"
#include "VtCalcEdit.h"
#include "VtGlobal.h"
#include "VtTranObject.h"
#include "VtOjectCombo.h"
#include "VtTranObjectCurrency.h"

TSecuBonusTransactForm::TSecuBonusTransactForm(QWidget *parent) : TInveInexTransactForm(parent)
{
    SetRowCaption(vclacctida, QStringLiteral("证券账户"));
    SetRowCaption(vclamounta, QStringLiteral("金额"));
    SetRowCaption(vclobjeida, QStringLiteral("证券名称"));
    vclobjeida->SetFindTextHint(QStringLiteral("输入拼音首字母或代码"));
    // What is held first; an object held is listed twice.
    SetQueryObjectList(vclobjeida, [this]() -> std::pair<QString, QVariantList> {
        TAcctBasicItem *account = PickedAcct(vclacctida);
        // Without an account there is no currency to select by, so the query stays empty.
        if (!account)
            return {};
        // The account keeps a currency id while ObjeSecurity is matched by currency name, so the
        // id is translated first. The values follow the order of the two selects: account id, then
        // currency name.
        TVtCollectionItem *currency = Global().CurrencyList()->FindItemID(account->CurrID());
        return {HeldObjectSql(false) + QStringLiteral(" UNION ALL SELECT ObjeID,SecuName,StandardCode FROM ObjeSecurity"
                                                      " WHERE CurrName=:CurrName"),
                QVariantList{account->ID(), currency ? currency->Name() : QString()}};
    });
}

void TSecuBonusTransactForm::Verify(bool &AResult)
{
    TInveInexTransactForm::Verify(AResult);
    if (!CheckSecurityCurrency(*this, vclobjeida, vclacctida->IntValue(), vclobjeida->IntValue()))
        AResult = false;
}
