// The concrete investment types, the dividend, interest and gain entries,
// the reinvestments and the fund conversion record.
#include "VtTransactInvest.h"
#include "VtTransactInternal.h"

using namespace vttran;

// Type, system category and preset category of each class; the direction
// comes from the parent (buy, sell, or CParam for an adjust).
#define VT_INVE_CTOR(Name, Parent, Type, SysCategory, Preset)                                                          \
    Name::Name(TGlobalObject *global) : Parent(global)                                                                 \
    {                                                                                                                  \
        SetTranType(Type);                                                                                             \
        SetSystemCategory(SysCategory);                                                                                \
        if (Preset != 0)                                                                                               \
            SetCategoryID(Preset);                                                                                     \
    }

// A preset of 0 leaves the category ID alone, while a system category of 0 is still written. Rows
// whose parent is another row's class, such as TSecuRightBuyTransact, TRightNoUseTransact or
// TFundSplitTransact, run the parent's constructor first, so the type and system category given
// here replace the parent's: TRightNoUseTransact first gets ttSecuSell with 915, then ttRightNoUse
// with 920. The income rows carry 109 or 110 as a preset category ID, which FitRules and AddBill
// of TInveInexTransact then have to deal with.
VT_INVE_CTOR(TSecuBuyTransact, TInveBuyTransact, ttSecuBuy, 914, 0)
VT_INVE_CTOR(TSecuSellTransact, TInveSellTransact, ttSecuSell, 915, 0)
VT_INVE_CTOR(TSecuAdjustTransact, TInveAdjustTransact, ttSecuAdjust, 0, 0)
VT_INVE_CTOR(TSecuDonateTransact, TInveBuyTransact, ttSecuDonate, 0, 0)
VT_INVE_CTOR(TSecuMatchTransact, TInveBuyTransact, ttSecuMatch, 916, 0)
VT_INVE_CTOR(TSecuNewTransact, TInveBuyTransact, ttSecuNew, 917, 0)
VT_INVE_CTOR(TSecuBonusTransact, TInveInexTransact, ttSecuBonus, 0, 109)
VT_INVE_CTOR(TSecuMatureTransact, TInveSellTransact, ttSecuMature, 918, 0)
VT_INVE_CTOR(TRightNoUseTransact, TSecuSellTransact, ttRightNoUse, 920, 0)
VT_INVE_CTOR(TSecuRightBuyTransact, TSecuBuyTransact, ttSecuRightBuy, 914, 0)
VT_INVE_CTOR(TSecuRightSellTransact, TSecuSellTransact, ttSecuRightSell, 915, 0)
VT_INVE_CTOR(TFundAdjustTransact, TInveAdjustTransact, ttFundAdjust, 0, 0)
VT_INVE_CTOR(TFundNewTransact, TInveBuyTransact, ttFundNew, 921, 0)
VT_INVE_CTOR(TFundBuyTransact, TInveBuyTransact, ttFundBuy, 921, 0)
VT_INVE_CTOR(TFundSellTransact, TInveSellTransact, ttFundSell, 922, 0)
VT_INVE_CTOR(TFundSplitTransact, TFundAdjustTransact, ttFundSplit, 0, 0)
VT_INVE_CTOR(TFundBonusTransact, TInveInexTransact, ttFundBonus, 0, 109)
VT_INVE_CTOR(TFundReInvestTransact, TInveAdjustTransact, ttFundReInvest, 0, 0)
VT_INVE_CTOR(TBondAdjustTransact, TInveAdjustTransact, ttBondAdjust, 0, 0)
VT_INVE_CTOR(TBondBuyTransact, TInveBuyTransact, ttBondBuy, 923, 0)
VT_INVE_CTOR(TBondSellTransact, TInveSellTransact, ttBondSell, 924, 0)
VT_INVE_CTOR(TBondMatureTransact, TInveSellTransact, ttBondMature, 925, 0)
VT_INVE_CTOR(TBondWithDrawTransact, TInveSellTransact, ttBondWithDraw, 926, 0)
VT_INVE_CTOR(TBondBonusTransact, TInveInexTransact, ttBondBonus, 0, 109)
VT_INVE_CTOR(TOtherInveBuyTransact, TInveBuyTransact, ttOtherInveBuy, 927, 0)
VT_INVE_CTOR(TOtherInveSellTransact, TInveSellTransact, ttOtherInveSell, 928, 0)
VT_INVE_CTOR(TOtherInveAdjustTransact, TInveAdjustTransact, ttOtherInveAdjust, 0, 0)
VT_INVE_CTOR(TOtherInveInexTransact, TInveInexTransact, ttOtherInveInex, 0, 110)
VT_INVE_CTOR(TOtherInveReInvestTransact, TInveAdjustTransact, ttOtherInveReInvest, 0, 0)
VT_INVE_CTOR(TBankBuyTransact, TInveBuyTransact, ttBankBuy, 938, 0)
VT_INVE_CTOR(TBankWithDrawTransact, TInveSellTransact, ttBankWithDraw, 939, 0)
VT_INVE_CTOR(TBankAdjustTransact, TInveAdjustTransact, ttBankAdjust, 0, 0)
VT_INVE_CTOR(TBankBonusTransact, TInveInexTransact, ttBankBonus, 0, 110)
VT_INVE_CTOR(TGoldAdjustTransact, TInveAdjustTransact, ttGoldAdjust, 0, 0)
VT_INVE_CTOR(TGoldBuyTransact, TInveBuyTransact, ttGoldBuy, 940, 0)
VT_INVE_CTOR(TGoldSellTransact, TInveSellTransact, ttGoldSell, 941, 0)
VT_INVE_CTOR(TGoldBonusTransact, TInveInexTransact, ttGoldBonus, 0, 109)

#undef VT_INVE_CTOR

TFundTransferTransact::TFundTransferTransact(TGlobalObject *global) : TTransact(global)
{
    // The conversion hangs directly under TTransact and sets neither a system category nor a
    // preset category here.
    SetTranType(ttFundTransfer);
}

// --- dividend, interest and gain entries ----------------------------------------------------

TInveInexTransact::TInveInexTransact(TGlobalObject *global) : TTransact(global) {}

namespace {

// 0 income, 1 expense; an ID that is no category of the book counts as
// income.
int CategoryTypeOf(TGlobalObject &global, int categoryId)
{
    TInexCategory *categories = global.InexCategoryList();
    // The order of the tests matters: the category list is asked about an ID only once the ID is
    // in range and the list exists, and GetCategoryType runs only for a category that was found.
    if (categoryId < global.Code().SC_InExLow() || !categories || !categories->ExistCate(categoryId))
        return 0;
    return categories->GetCategoryType(categoryId);
}

} // namespace

// The checks stop at the first failure, so the message set belongs to that rule alone. The general
// rules of TTransact come first, and a record they refuse gets no message from here.
bool TInveInexTransact::FitRules()
{
    if (!TTransact::FitRules())
        return false;
    TGlobalObject &global = Global();
    // Side B must name an account before it is asked what kind of account it is, which gives a
    // missing account and a wrong one different messages.
    if (!IsAccount(AcctIDB())) {
        SetRulesErrorMsg(QStringLiteral("必须设置资金账户"));
        return false;
    }
    if (!IsCapitalAccount(AcctIDB())) {
        SetRulesErrorMsg(QStringLiteral("对方账户必须是资金账户"));
        return false;
    }
    // The income has to be tied to the object it came from: AddBill writes this ID on the category
    // line, or on the holding's line when CParam is not 0.
    if (ObjeIDA() <= 0) {
        SetRulesErrorMsg(QStringLiteral("必须设置交易对象"));
        return false;
    }
    // The preset system code lies below the category range: the entry must
    // name a real category before it can book profit.
    if (CParam() == 0 && !IsBookCategory(global, CategoryID())) {
        SetRulesErrorMsg(QStringLiteral("必须设置收支类型"));
        return false;
    }
    // This check runs whatever CParam is. An ID below the category range counts as income, so a
    // record still holding preset 109 or 110 may debit side B but not credit it. An income of 50
    // in CreditB is refused, and so is an expense of 50 in DebitB; a record with zero on both
    // sides passes.
    const int categoryType = CategoryTypeOf(global, CategoryID());
    if ((categoryType == 0 && CreditB() > Money()) || (categoryType == 1 && DebitB() > Money())) {
        SetRulesErrorMsg(QStringLiteral("收支类别与金额借贷方向不匹配"));
        return false;
    }
    return true;
}

// CParam picks one of two bookings. With 0 the money is profit or loss: one line on the money
// account and a mirrored one on the category. With any other value no category line is written,
// and the amount goes against the holding instead.
void TInveInexTransact::AddBill()
{
    TTransact::AddBill();
    TGlobalObject &global = Global();
    const int currB = GetCurrIDB();
    if (CParam() == 0) {
        // The same lookup that FitRules used decides the side here, so the line takes the amount
        // that FitRules let through for this kind of category.
        const int categoryType = CategoryTypeOf(global, CategoryID());
        InitBill();
        Bill.SetAcctID(AcctIDB());
        Bill.SetRelateAcct(AcctIDA());
        Bill.SetCurrID(currB);
        // An income of 100 debits the money account with 100 and an expense of 30 credits it with
        // 30. The category line below takes the same figure on the opposite side, so the two lines
        // balance.
        if (categoryType == 0)
            Bill.SetDebit(DebitB());
        else
            Bill.SetCredit(CreditB());
        Bill.SetCashFlow(true);
        Bill.SetGainLoss(false);
        Bill.SetAcctType(0);
        Bill.Add();
        // The line above is written in any case, but the balance notice goes out only if side B is
        // an account. DeleteBill makes the same test before it takes the notice back, so the two
        // must change together.
        if (IsAccount(AcctIDB()))
            SendBalance(AcctIDB(), TranDate(), TranType(), currB, DebitB(), CreditB(), asAdd);

        // InitBill starts a fresh line, so that nothing set for the money line carries over. This
        // line alone holds the object ID and the gain flag; the gain must not be flagged on both
        // lines or it would count twice.
        InitBill();
        Bill.SetAcctID(CategoryID());
        Bill.SetRelateAcct(AcctIDB());
        Bill.SetCurrID(currB);
        if (categoryType == 0)
            Bill.SetCredit(DebitB());
        else
            Bill.SetDebit(CreditB());
        Bill.SetObjeID(ObjeIDA());
        Bill.SetCashFlow(true);
        Bill.SetGainLoss(true);
        Bill.SetAcctType(1);
        Bill.Add();
        SendInexAlert();
        return;
    }
    // The income lowers the holding's cost basis: an amount-only line that
    // moves no units and tells the holding nothing.
    InitBill();
    // The holding's line uses side A's currency, the money line further down side B's, as the two
    // accounts may differ.
    Bill.SetAcctID(AcctIDA());
    Bill.SetCurrID(GetCurrIDA());
    Bill.SetObjeID(ObjeIDA());
    // The sign is forced so that the amount is never above zero: a CreditA of 25 and one of -25
    // both give -25.
    Bill.SetAmount(CreditA() < Money() ? CreditA() : -CreditA());
    Bill.SetCashFlow(true);
    Bill.SetGainLoss(false);
    Bill.SetAcctType(0);
    Bill.Add();
    // Without an account on side B this mode writes the holding's line alone, whereas the profit
    // mode writes its money line without asking.
    if (IsAccount(AcctIDB())) {
        InitBill();
        Bill.SetAcctID(AcctIDB());
        Bill.SetRelateAcct(AcctIDA());
        Bill.SetCurrID(currB);
        Bill.SetDebit(DebitB());
        Bill.SetCashFlow(true);
        Bill.SetGainLoss(false);
        Bill.SetAcctType(0);
        Bill.Add();
        SendBalance(AcctIDB(), TranDate(), TranType(), currB, DebitB(), CreditB(), asAdd);
    }
}

// This takes back the notice that AddBill sent with asAdd. The account test and the figures have
// to match those of AddBill, or the account's balance drifts from its lines.
void TInveInexTransact::DeleteBill()
{
    TTransact::DeleteBill();
    // Only the money account was told of the posting; the holding side never
    // was, in either mode.
    if (ActionState() == asUpdate) {
        // During an update the live fields can already hold the new values, so the account,
        // currency and amounts to take back come from the stored record. Side B may have been
        // moved to another account, and it is the old one that must be told.
        const TTransactRec &old = OldTranRecord;
        if (IsAccount(old.AcctIDB))
            SendBalance(old.AcctIDB, TranDate(), TranType(), old.CurrIDB, old.DebitB, old.CreditB, asDelete);
    } else if (IsAccount(AcctIDB())) {
        SendBalance(AcctIDB(), TranDate(), TranType(), GetCurrIDB(), DebitB(), CreditB(), asDelete);
    }
}

// --- reinvestments ------------------------------------------------------------------------

namespace {

// The income line and the purchase line of a reinvestment booked as income.
void PostReInvestIncome(TTransact &t, TTranBill &bill, int incomeCode, int purchaseCode,
                        const std::function<void()> &initBill, const std::function<void()> &alert)
{
    TGlobalObject &global = t.Global();
    // The order of the two codes is fixed: the loop index decides the side and the flags.
    // Reinvesting 40 in a fund credits 40 to the category of code 109 as a gain without cash flow,
    // then debits 40 to that of code 921 as cash flow without a gain. Both figures are DebitA, so
    // the pair cancels out.
    const int codes[2] = {incomeCode, purchaseCode};
    for (int i = 0; i < 2; ++i) {
        int categoryType = 0;
        initBill();
        // InexSysID also hands back the category's type, which is not used here because the side
        // follows from the index.
        bill.SetAcctID(global.Code().InexSysID(codes[i], categoryType));
        bill.SetCurrID(t.CurrIDA());
        if (i == 0)
            bill.SetCredit(t.DebitA());
        else
            bill.SetDebit(t.DebitA());
        bill.SetObjeID(t.ObjeIDA());
        bill.SetCashFlow(i == 1);
        bill.SetGainLoss(i == 0);
        bill.SetAcctType(1);
        bill.Add();
        alert();
    }
}

} // namespace

// The holding's own adjustment is posted first in either case. The income and purchase lines
// follow only when WParam is exactly the text "0"; any other text, the empty one included, leaves
// the reinvestment a plain adjustment.
void TFundReInvestTransact::AddBill()
{
    TInveAdjustTransact::AddBill();
    if (WParam() == QLatin1String("0"))
        PostReInvestIncome(*this, Bill, 109, 921, [this] { InitBill(); }, [this] { SendInexAlert(); });
}

// Works as the fund version does, but with the income code 110 and the purchase code 927.
void TOtherInveReInvestTransact::AddBill()
{
    TInveAdjustTransact::AddBill();
    if (WParam() == QLatin1String("0"))
        PostReInvestIncome(*this, Bill, 110, 927, [this] { InitBill(); }, [this] { SendInexAlert(); });
}
