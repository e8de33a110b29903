/*
 * Adapts the holding adjustment form to securities and supplies CheckSecurityCurrency, which the
 * dividend form calls too. The list filter offers only securities that suit the account's
 * currency, and Verify checks the pair again before saving, as the account can change after the
 * security was picked.
 */
#include "SecuAdjustTransactFrm.h"

#include "InveHeldList.h"
#include "VtAccount.h"
#include "VtCalcEdit.h"
#include "VtGlobal.h"
#include "VtTranObject.h"
#include "VtOjectCombo.h"
#include "VtTranObjectSecurity.h"

#include <QRadioButton>

// With no account or no security chosen there is nothing to compare and the check passes. An
// account id in range that is not found in the list fails like a mismatch.
bool CheckSecurityCurrency(TModalForm &AForm, QWidget *AObjeField, int AAcctID, int AObjeID)
{
    TGlobalObject *global = VtGlobalObject();
    if (!global || AAcctID < global->Code().SC_AccountLow() || AObjeID <= 0)
        return true;
    TAcctBasicItem *account = AcctList(*global)->FindItemID(AAcctID);
    if (account && global->SecurityList()->GetCurrIDByID(AObjeID) == account->CurrID())
        return true;
    AForm.HintError(AObjeField, QStringLiteral("股票账户类型与股票类型不匹配！"));
    return false;
}

TSecuAdjustTransactForm::TSecuAdjustTransactForm(QWidget *parent) : TInveAdjustTransactForm(parent)
{
    SetRowCaption(vclacctida, QStringLiteral("证券账户"));
    SetRowCaption(vclamounta, QStringLiteral("数量/面值"));
    SetRowCaption(vclobjeida, QStringLiteral("证券代码"));
    rbtincrease->setText(QStringLiteral("增加证券持仓"));
    rbtdecrease->setText(QStringLiteral("减少证券持仓"));
    vclobjeida->SetFindTextHint(QStringLiteral("输入拼音首字母或代码"));
    vclobjeida->OnFilterObject = [this](TTranObjectItem *item, bool &allow) {
        allow = SecurityInAccountCurrency(Global(), vclacctida->IntValue(), item->CurrName());
    };
}

void TSecuAdjustTransactForm::Verify(bool &AResult)
{
    TInveAdjustTransactForm::Verify(AResult);
    // Checked whatever the earlier checks said.
    if (!CheckSecurityCurrency(*this, vclobjeida, vclacctida->IntValue(), vclobjeida->IntValue()))
        AResult = false;
}
