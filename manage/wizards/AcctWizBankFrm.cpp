/*
 * Three investment wizards that differ only in data and in the account item they create. Each
 * constructor hands its constant to TAcctWizInvestBaseForm, and NewInvestAccount adds an item of
 * the matching class to the list it is given.
 */
#include "AcctWizBankFrm.h"

#include "VtAccount.h"

namespace {

// The leading number is the account type. These constants have static storage, so a reference to
// one stays valid as long as any wizard lives. Only the gold wizard sets the boolean.
const TAcctWizInvestKind kBank = {
    25, "理财产品", "使用哪个资金账户进行理财产品买卖？", "如果您已持有理财产品，请在建立账户后通过持仓调整功能划入即可。",
    "自动建立一个默认的资金账户", "开户机构：", "", false, "开户余额", "开户金额", nullptr, 0};
const TAcctWizInvestKind kBond = {
    22, "债券", "使用哪个资金账户进行债券买卖？", "如果您已持有债券，可以在建立账户后通过持仓调整划入即可。",
    "自动建立一个默认的资金账户", nullptr, "", false, "开户金额", "开户资金", nullptr, 0};
const TAcctWizInvestKind kGold = {
    26, "黄金", "使用哪个资金账户进行黄金买卖？", "如果您已经持有黄金，请在建立账户后通过持仓调整功能划入即可。",
    "自动建立一个默认的资金账户", "开户银行：", "", true, "开户余额", "开户余额", "请选择资金账户！", 0};

} // namespace

TAcctWizBankForm::TAcctWizBankForm(QWidget *owner) : TAcctWizInvestBaseForm(owner, kBank)
{
    setObjectName(QStringLiteral("AcctWizBankForm"));
}

TAcctBasicItem *TAcctWizBankForm::NewInvestAccount(TAccount *AList)
{
    return AList->Add<TAcctBankItem>();
}

TAcctWizBondForm::TAcctWizBondForm(QWidget *owner) : TAcctWizInvestBaseForm(owner, kBond)
{
    setObjectName(QStringLiteral("AcctWizBondForm"));
}

TAcctBasicItem *TAcctWizBondForm::NewInvestAccount(TAccount *AList)
{
    return AList->Add<TAcctBondItem>();
}

TAcctWizGoldForm::TAcctWizGoldForm(QWidget *owner) : TAcctWizInvestBaseForm(owner, kGold)
{
    setObjectName(QStringLiteral("AcctWizGoldForm"));
}

TAcctBasicItem *TAcctWizGoldForm::NewInvestAccount(TAccount *AList)
{
    return AList->Add<TAcctGoldItem>();
}
