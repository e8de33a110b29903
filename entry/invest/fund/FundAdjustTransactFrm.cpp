/*
 * Narrows the shared adjustment dialog to funds and supplies the fund listing that the dividend
 * dialog uses as well.
 */
#include "FundAdjustTransactFrm.h"

#include "InveKindRules.h"
#include "VtCalcEdit.h"
#include "VtOjectCombo.h"

void ListHeldFundsThenCatalogue(TVtOjectCombo *ACombo, std::function<int()> AAcct)
{
    // The catalogue query gives ID, name and code in that order, and CurrName is its one
    // parameter.
    ListHeldThenCatalogue(ACombo, std::move(AAcct),
                          QStringLiteral("SELECT ObjeID,OpenFundName,StandardCode FROM ObjeOpenFund WHERE CurrName=:CurrName"));
}

TFundAdjustTransactForm::TFundAdjustTransactForm(QWidget *parent)
    : TInveKindAdjustForm(parent, otOpenFund, QStringLiteral("基金账户类型与基金类型不匹配！"))
{
    SetRowCaption(vclacctida, QStringLiteral("基金账户"));
    SetRowCaption(vclamounta, QStringLiteral("数量"));
    SetRowCaption(vclobjeida, QStringLiteral("基金"));
    vclobjeida->SetFindTextHint(QStringLiteral("输入拼音首字母或代码"));
    ListHeldFundsThenCatalogue(vclobjeida, [this] { return vclacctida->IntValue(); });
}
