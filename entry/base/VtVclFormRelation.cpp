#include "VtVclFormRelation.h"

#include <array>

namespace {

// By ordinal; a null row falls to the default branch.
constexpr std::array<const char *, 76> kFormClasses = {
    nullptr, // ttNone: the default branch
    "TAdjustTransactForm", // ttAdjust
    "TIncomeTransactForm", // ttIncome
    "TExpenseTransactForm", // ttExpense
    "TSplitTransactForm", // ttSplit
    "TTransferTransactForm", // ttTransfer
    "TExchangeTransactForm", // ttExchange
    "TBalanceTransactForm", // ttBalance
    "TFixDepositTransactForm", // ttFixDeposit
    "TFixWithDrawTransactForm", // ttFixWithDraw
    "TFixExtendTransactForm", // ttFixExtend
    "TForeignTransactForm", // ttForeign
    "TSecuAdjustTransactForm", // ttSecuAdjust
    "TSecuBuyTransactForm", // ttSecuBuy
    "TSecuSellTransactForm", // ttSecuSell
    "TSecuDonateTransactForm", // ttSecuDonate
    "TSecuMatchTransactForm", // ttSecuMatch
    "TSecuNewTransactForm", // ttSecuNew
    "TSecuBonusTransactForm", // ttSecuBonus
    "TSecuMatureTransactForm", // ttSecuMature
    "TSecuRightTransactForm", // ttSecuRight
    "TRightNoUseTransactForm", // ttRightNoUse
    "TFundAdjustTransactForm", // ttFundAdjust
    "TFundBuyTransactForm", // ttFundBuy
    "TFundSellTransactForm", // ttFundSell
    "TFundBonusTransactForm", // ttFundBonus
    "TFundReInvestTransactForm", // ttFundReInvest
    nullptr, // ttFundTransfer: the default branch
    "TBondAdjustTransactForm", // ttBondAdjust
    "TBondBuyTransactForm", // ttBondBuy
    "TBondSellTransactForm", // ttBondSell
    "TBondMatureTransactForm", // ttBondMature
    "TBondWithDrawTransactForm", // ttBondWithDraw
    "TBondBonusTransactForm", // ttBondBonus
    "TOtherInveBuyTransactForm", // ttOtherInveBuy
    "TOtherInveSellTransactForm", // ttOtherInveSell
    "TOtherInveAdjustTransactForm", // ttOtherInveAdjust
    "TOtherInveInexTransactForm", // ttOtherInveInex
    "TOtherInveReInvestTransactForm", // ttOtherInveReInvest
    "TInsurePayTransactForm", // ttInsurePay
    "TInsureGatherTransactForm", // ttInsureGather
    "TInsureCancelTransactForm", // ttInsureCancel
    "TInsureAdjustTransactForm", // ttInsureAdjust
    "TRightDebtLendTransactForm", // ttLend
    "TRightDebtBorrowTransactForm", // ttBorrow
    "TRightDebtGatherTransactForm", // ttGather
    "TRightDebtPayTransactForm", // ttPay
    "TRightDebtPeriodGatherTransactForm", // ttPeriodGather
    "TRightDebtPeriodPayTransactForm", // ttPeriodPay
    "TRightDebtBadDebtTransactForm", // ttBadDebt
    "TRightDebtInexTransactForm", // ttRightDebtInex
    "TRightDebtPayForRepaidTransactForm", // ttPayForRepaid
    "TRightDebtReimburseTransactForm", // ttReimburse
    "TBankBuyTransactForm", // ttBankBuy
    "TBankWithDrawTransactForm", // ttBankWithDraw
    "TBankBonusTransactForm", // ttBankBonus
    "TBankAdjustTransactForm", // ttBankAdjust
    "TGoldAdjustTransactForm", // ttGoldAdjust
    "TGoldBuyTransactForm", // ttGoldBuy
    "TGoldSellTransactForm", // ttGoldSell
    "TGoldBonusTransactForm", // ttGoldBonus
    "TDepositTransactForm", // ttDeposit
    "TWithDrawTransactForm", // ttWithDraw
    "TValuableBuyTransactForm", // ttValuableBuy
    "TValuableSellTransactForm", // ttValuableSell
    "TValuableInexTransactForm", // ttValuableInex
    "TValuableAdjustTransactForm", // ttValuableAdjust
    "TValuableAddTransactForm", // ttValuableAdd
    "TInsureBonusTransactForm", // ttInsureBonus
    "TFundNewTransactForm", // ttFundNew
    "TFundSplitTransactForm", // ttFundSplit
    "TSecuRightTransactForm", // ttSecuRightBuy
    "TSecuRightTransactForm", // ttSecuRightSell
    "TCardPeriodTransactForm", // ttCardPeriod
    "TCardPayTransactForm", // ttCardPay
    "TCardCashTransactForm", // ttCardCash
};
static_assert(kFormClasses.size() == size_t(VtEnumCount<TTranType>()), "one row per transaction type");

} // namespace

QString GetTransactFormClassName(TTranType ATranType)
{
    const int ordinal = int(ATranType);
    if (ordinal >= 0 && ordinal < int(kFormClasses.size()) && kFormClasses[size_t(ordinal)])
        return QString::fromLatin1(kFormClasses[size_t(ordinal)]);
    return QStringLiteral("TAdjustTransactForm");
}

TVtFormClass GetTransactFormClass(TTranType ATranType)
{
    return VtFormClasses().FindClass(GetTransactFormClassName(ATranType));
}
