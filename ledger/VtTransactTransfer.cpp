// Transfers between two accounts, the card and fixed-deposit movements built
// on them, and currency exchange.
#include "VtTransactTransfer.h"
#include "VtTransactInternal.h"

using namespace vttran;

namespace {
// AccountType answers 0 for anything that is not an account, so comparing with this code also
// drops a side that is a category or empty.
constexpr int kFixDepositType = 12;
} // namespace

// --- the transfer ---------------------------------------------------------------------------

TTransferTransact::TTransferTransact(TGlobalObject *global) : TTransact(global)
{
    SetTranType(ttTransfer);
}

bool TTransferTransact::FitRules()
{
    if (!TTransact::FitRules())
        return false;
    // Both the account and the currency must match to be refused here: account 5 in currency 1 to
    // account 5 in currency 2 passes this test, while the same account in one currency does not.
    if (AcctIDA() == AcctIDB() && GetCurrIDA() == GetCurrIDB()) {
        SetRulesErrorMsg(QStringLiteral("同账户同币种不能转账"));
        return false;
    }
    if (SidesMismatch(*this)) {
        SetRulesErrorMsg(QStringLiteral("主账户与对方账户的借贷方向不匹配"));
        return false;
    }
    return true;
}

int TTransferTransact::AccountType(int acctId) const
{
    const TAcctBasicItem *account = FindAccount(acctId);
    return account ? account->AcctType() : 0;
}

// While modifying, the object's own fields already hold the new values. If a stored 100 is changed
// to 150, the reversal has to take back 100, so the stored record is answered; a delete has no
// newer values and copies the object itself.
TTransactRec TTransferTransact::ReversalState() const
{
    if (ActionState() == asUpdate)
        return OldTranRecord;
    TTransactRec current;
    AssignToTransactRec(current);
    return current;
}

void TTransferTransact::AddTransferBill()
{
    const bool sideA = IsAccount(AcctIDA());
    const bool sideB = IsAccount(AcctIDB());
    // A side that is not an account gets no line, and the other side is then posted with the last
    // argument false.
    const bool both = sideA && sideB;
    if (sideA)
        AddAccountBill(AcctIDA(), AcctIDB(), GetCurrIDA(), DebitA(), CreditA(), both);
    if (sideB)
        AddAccountBill(AcctIDB(), AcctIDA(), GetCurrIDB(), DebitB(), CreditB(), both);
}

void TTransferTransact::AddBill()
{
    TTransact::AddBill();
    AddTransferBill();
}

// Sends notices only; removing the lines is left to the base DeleteBill, which the callers run
// first. A record that is neither single nor multi-account gets no notice here.
void TTransferTransact::ReverseTransferBill()
{
    const TTransactRec s = ReversalState();
    // A multi-account record has every row's side A taken back by the base;
    // the side B it notified at posting is taken back here.
    const bool single = RecordAttr() == raSingle;
    if (!single && !IsMultiAccount())
        return;
    // The amounts and the currency come from the state in s and not from the object, so that a
    // modify cancels exactly what was posted before.
    if (single && IsAccount(s.AcctIDA))
        SendBalance(s.AcctIDA, s.TranDate, s.TranType, s.CurrIDA, s.DebitA, s.CreditA, asDelete);
    if (IsAccount(s.AcctIDB))
        SendBalance(s.AcctIDB, s.TranDate, s.TranType, s.CurrIDB, s.DebitB, s.CreditB, asDelete);
}

void TTransferTransact::DeleteBill()
{
    TTransact::DeleteBill();
    ReverseTransferBill();
}

// Writes the category line alone; the money account's own line comes from AddTransferBill with the
// record's debit and credit. A Fee of 12 becomes a category debit of 12 as an expense, or a credit
// of 12 as interest.
void TTransferTransact::AddFeeBill(int sysCode, bool expense)
{
    if (Fee().IsZero())
        return;
    int side = 0;
    int currId = 0;
    // Side A is tried only when B is no account. If B is an account but not a cash one, side stays
    // 0 and no fee line is written.
    if (IsAccount(AcctIDB())) {
        if (FindAccount(AcctIDB())->IsCashAccount()) {
            side = AcctIDB();
            currId = GetCurrIDB();
        }
    } else if (IsAccount(AcctIDA()) && FindAccount(AcctIDA())->IsCashAccount()) {
        side = AcctIDA();
        currId = GetCurrIDA();
    }
    const int categoryId = SysCategoryID(Global(), sysCode);
    if (side == 0 || categoryId == 0)
        return;
    if (expense)
        AddCategoryBill(categoryId, side, currId, Fee(), Money(), true, true);
    else
        AddCategoryBill(categoryId, side, currId, Money(), Fee(), true, true);
}

// --- deposits, withdrawals, cards ---------------------------------------------------------

TDepositTransact::TDepositTransact(TGlobalObject *global) : TTransferTransact(global)
{
    SetTranType(ttDeposit);
}

TWithDrawTransact::TWithDrawTransact(TGlobalObject *global) : TTransferTransact(global)
{
    SetTranType(ttWithDraw);
}

TCardPayTransact::TCardPayTransact(TGlobalObject *global) : TTransferTransact(global)
{
    SetTranType(ttCardPay);
}

void TCardPayTransact::AddBill()
{
    TTransferTransact::AddBill();
    AddFeeBill(108, true);
}

TCardCashTransact::TCardCashTransact(TGlobalObject *global) : TTransferTransact(global)
{
    SetTranType(ttCardCash);
}

void TCardCashTransact::AddBill()
{
    TTransferTransact::AddBill();
    AddFeeBill(104, true);
}

// --- fixed deposits --------------------------------------------------------------------------

TFixDepositTransact::TFixDepositTransact(TGlobalObject *global) : TTransferTransact(global)
{
    SetTranType(ttFixDeposit);
    SetSystemCategory(911);
}

TFixWithDrawTransact::TFixWithDrawTransact(TGlobalObject *global) : TTransferTransact(global)
{
    SetTranType(ttFixWithDraw);
    SetSystemCategory(912);
}

// The early withdrawal posts its interest through the same system code, 107, as the roll-over and
// the maturity; false puts Fee on the credit side.
void TFixWithDrawTransact::AddBill()
{
    TTransferTransact::AddBill();
    AddFeeBill(107, false);
}

TFixExtendTransact::TFixExtendTransact(TGlobalObject *global) : TTransferTransact(global)
{
    SetTranType(ttFixExtend);
    SetSystemCategory(913);
}

void TFixExtendTransact::AddBill()
{
    // DeleteBill branches on the same test, so a new kind of extension needs a matching branch in
    // both methods.
    if (CParam() == 1)
        AddRollOverBill();
    else
        AddMaturityBill();
}

void TFixExtendTransact::AddRollOverBill()
{
    // The interest is added to each fixed-deposit side, which stays open; no
    // money moves between the sides.
    const int interestCategory = SysCategoryID(Global(), 107);
    // Each side keeps its own currency. When both sides are fixed deposits, each one gets the full
    // Fee: with 30, both accounts are debited 30.
    const std::pair<int, int> sides[] = {{AcctIDA(), GetCurrIDA()}, {AcctIDB(), GetCurrIDB()}};
    for (const auto &[acctId, currId] : sides) {
        if (AccountType(acctId) != kFixDepositType)
            continue;
        // The account line does not depend on the interest category: without code 107 in the book
        // the deposit still grows by Fee, and only the category line is left out.
        AddAccountLine(acctId, interestCategory, currId, Fee(), Money(), true);
        if (interestCategory != 0)
            AddCategoryBill(interestCategory, acctId, currId, Money(), Fee(), true, true);
        // AccountType has just answered 12 for this ID, which means FindAccount finds it, so the
        // pointer needs no test.
        FindAccount(acctId)->SetWriteOff(false);
        // The notice carries what the account line carries.
        SendBalance(acctId, TranDate(), TranType(), currId, Fee(), Money(), asAdd);
    }
}

void TFixExtendTransact::AddMaturityBill()
{
    TTransferTransact::AddBill();
    int side = 0;
    int currId = 0;
    // Side A decides whenever it is an account; B is examined only when A is none. With no fixed
    // deposit found, the transfer stands without an interest line.
    if (IsAccount(AcctIDA())) {
        if (AccountType(AcctIDA()) == kFixDepositType) {
            side = AcctIDA();
            currId = GetCurrIDA();
        }
    } else if (AccountType(AcctIDB()) == kFixDepositType) {
        side = AcctIDB();
        currId = GetCurrIDB();
    }
    if (side == 0)
        return;
    // Whether the maturity closes the deposit is worked out after the write
    // (FollowClosedMarks), from every record of the deposit.
    if (const int interestCategory = SysCategoryID(Global(), 107))
        AddCategoryBill(interestCategory, side, currId, Money(), Fee(), true, true);
}

void TFixExtendTransact::DeleteBill()
{
    const TTransactRec s = ReversalState();
    // The stored CParam counts here while modifying: a roll-over being changed into a maturity
    // must still be taken back as a roll-over, for no transfer lines were notified for it.
    if (s.CParam == 1) {
        // A roll-over posted only the interest on its fixed-deposit sides.
        TTransact::DeleteBill();
        if (!IsMultiAccount()) {
            // Mirrors the notice of AddRollOverBill: Fee as the debit, nothing as the credit, and
            // again only for fixed-deposit sides.
            if (AccountType(s.AcctIDA) == kFixDepositType)
                SendBalance(s.AcctIDA, s.TranDate, s.TranType, s.CurrIDA, s.Fee, Money(), asDelete);
            if (AccountType(s.AcctIDB) == kFixDepositType)
                SendBalance(s.AcctIDB, s.TranDate, s.TranType, s.CurrIDB, s.Fee, Money(), asDelete);
        }
    } else {
        TTransferTransact::DeleteBill();
    }
}

// --- currency exchange ----------------------------------------------------------------------

TExchangeTransact::TExchangeTransact(TGlobalObject *global) : TTransferTransact(global)
{
    SetTranType(ttExchange);
}

bool TExchangeTransact::FitRules()
{
    // Calls the base rules directly and not those of the transfer, because the account test below
    // is stricter: one account in two currencies passes a transfer but is refused here.
    if (!TTransact::FitRules())
        return false;
    if (!IsAccount(AcctIDB())) {
        SetRulesErrorMsg(QStringLiteral("请选择对方账户"));
        return false;
    }
    if (AcctIDA() == AcctIDB()) {
        SetRulesErrorMsg(QStringLiteral("同账户之间不能互转"));
        return false;
    }
    if (GetCurrIDA() == GetCurrIDB()) {
        SetRulesErrorMsg(QStringLiteral("同币种不能兑换"));
        return false;
    }
    return true;
}
