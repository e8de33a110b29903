/*
 * Turns one reviewed grid row into ledger records in two phases. VtSyncRowFromCells reads the cell
 * texts and matched IDs into a TRowTran; ImportRow then chooses an importer by the row's type,
 * which checks accounts, currencies and amounts, builds a TTransact and hands it to EnterTransact.
 * Nothing is written before EnterTransact, where the record and its links to the run go into one
 * database transaction. A refusal travels back as 0, with the reason left in AMsg by the step that
 * found it.
 */
#include "VtSyncRowImport.h"

#include "VtAPI.h"
#include "VtAccount.h"
#include "VtGlobal.h"
#include "VtSyncDetailReader.h"
#include "VtTranObjectCategory.h"
#include "VtTranObjectCurrency.h"
#include "VtTransact.h"

namespace {

const QString kUnit = QStringLiteral("SyncoraPageUnit");

} // namespace

QString VtSyncDateError()
{
    return QStringLiteral("日期无效");
}

// The row is built in a local and handed over at the end. An unreadable date returns at once and
// leaves ARowTran as it was. An unreadable amount does not stop the reading: it counts as Money(),
// ARowTran is still assigned, and only the false result and AMsg tell that the row must not be
// imported.
bool VtSyncRowFromCells(const std::function<QString(int col)> &cell, const std::function<int(int col)> &object,
                        TRowTran &ARowTran, QString &AMsg)
{
    TRowTran t;
    const std::optional<TDateTime> date = VtSyncReadDate(cell(stcDate));
    if (!date) {
        AMsg = VtSyncDateError();
        return false;
    }
    t.TranDate = *date;
    // The type comes from the number the matching step attached to the cell, not from the cell's
    // text. The cast accepts any number; ImportRow sends one it has no case for to its default
    // branch.
    t.TranType = TTranType(object(stcType));
    auto id = [&object](int col) { return object(col); };
    auto text = [&cell](int col) { return cell(col); };
    // Must be emptied before the amounts are read, because the result is AMsg.isEmpty(): a text
    // left over from the caller's previous row would make a good row fail.
    AMsg.clear();
    auto money = [&cell, &AMsg](int col) {
        QString error;
        const std::optional<Money> value = VtSyncReadMoney(cell(col), &error);
        // The first error is kept. If both stcDebitA and stcFee are unreadable, the user is told
        // about stcDebitA, which is read earlier.
        if (!value && AMsg.isEmpty())
            AMsg = error;
        return value.value_or(Money());
    };
    t.CategoryID = id(stcCategory);
    t.AcctIDA = id(stcAcctA);
    t.CurrIDA = id(stcCurrA);
    t.ObjeIDA = id(stcObjeA);
    t.AcctIDB = id(stcAcctB);
    t.CurrIDB = id(stcCurrB);
    t.ObjeIDB = id(stcObjeB);
    t.Category = text(stcCategory);
    t.AcctA = text(stcAcctA);
    t.CurrA = text(stcCurrA);
    t.AcctB = text(stcAcctB);
    t.CurrB = text(stcCurrB);
    t.DebitA = money(stcDebitA);
    t.CreditA = money(stcCreditA);
    t.DebitB = money(stcDebitB);
    t.CreditB = money(stcCreditB);
    t.Quantity = money(stcQuantity);
    t.Price = money(stcPrice);
    t.Fee = money(stcFee);
    t.Amount = money(stcAmount);
    t.Balance = money(stcBalance);
    t.Institution = text(stcInstitution);
    t.TranNum = text(stcTranNum);
    t.TranPlace = text(stcTranPlace);
    t.TranTag = text(stcTranTag);
    t.Payee = text(stcPayee);
    t.Comment = text(stcComment);
    ARowTran = t;
    return AMsg.isEmpty();
}

TSyncRowImport::TSyncRowImport(TGlobalObject &global, int syncId, int inputWay)
    : FGlobal(global), FSyncID(syncId), FInputWay(inputWay)
{
}

int TSyncRowImport::ImportRow(const TRowTran &ARowTran, QString &AMsg)
{
    AMsg.clear();
    TAccount *accounts = AcctList(Global());
    // An ID of 0 or less means the matching step found no account, so the list is not asked and
    // acctA stays null.
    const TAcctBasicItem *acctA = ARowTran.AcctIDA > 0 ? accounts->FindItemID(ARowTran.AcctIDA) : nullptr;
    // Shared by the two groups of lending and borrowing types, where side A has to be a loan
    // account and side B the account the money moves through.
    auto loanRule = [&]() {
        if (!acctA)
            return false; // no message
        if (!VtSyncIsLoanType(acctA->AcctType())) {
            AMsg = ARowTran.AcctA + QStringLiteral("必须为借贷账户");
            return false;
        }
        return true;
    };
    int result = 0;
    // A record without any amount books nothing a household could see.
    const bool noAmount = ARowTran.DebitA.IsZero() && ARowTran.CreditA.IsZero() && ARowTran.DebitB.IsZero()
                          && ARowTran.CreditB.IsZero();
    // A row without amounts is switched as ttNone whatever its type, so it lands in the default
    // branch, where the message for it is set. Balance, fee and quantity do not count: a row with
    // just a balance of 500 is still refused.
    switch (noAmount ? ttNone : ARowTran.TranType) {
    case ttAdjust:
        result = ImportAdjust(ARowTran, AMsg);
        break;
    case ttIncome:
    case ttExpense:
        result = ImportInex(ARowTran, AMsg);
        break;
    case ttTransfer:
        // For a plain transfer side A is checked here, since ImportTwoSided demands a capital
        // account on side B only.
        if (!acctA || !VtSyncIsCapitalType(acctA->AcctType()))
            AMsg = ARowTran.AcctA + QStringLiteral("必须为资金账户");
        else
            result = ImportTwoSided(ARowTran, 2, ttTransfer, false, AMsg);
        break;
    case ttDeposit:
    case ttWithDraw:
    case ttCardPay:
    case ttCardCash:
        // Direction 2 matches neither direction rule in ImportTwoSided, so these types may move
        // money either way between the two accounts.
        result = ImportTwoSided(ARowTran, 2, ARowTran.TranType, false, AMsg);
        break;
    case ttLend:
    case ttPay:
    case ttPayForRepaid:
        if (loanRule())
            result = ImportTwoSided(ARowTran, 0, ARowTran.TranType, true, AMsg);
        break;
    case ttBorrow:
    case ttGather:
        if (loanRule())
            result = ImportTwoSided(ARowTran, 1, ARowTran.TranType, true, AMsg);
        break;
    default:
        if (noAmount)
            AMsg = QStringLiteral("金额为零，未导入");
        break;
    }
    return result;
}

namespace {

// Steps 3 to 5 of an income, expense or adjustment row: the currency exists,
// fits the account, and only one of the two amounts is filled.
bool CheckSideA(TGlobalObject &global, const TAcctBasicItem *acct, const TRowTran &t, QString &msg)
{
    // Both lookups go by ID; the currency's name serves the messages only. An account type that
    // holds several currencies takes any currency the book has, any other type just its own.
    if (!global.CurrencyList()->FindItemID(t.CurrIDA)) {
        msg = t.CurrA + QStringLiteral("币种不存在");
        return false;
    }
    if (acct && !VtSyncIsMultiCurrencyType(acct->AcctType()) && acct->CurrID() != t.CurrIDA) {
        msg = t.CurrA + QStringLiteral("与账户币种不一致");
        return false;
    }
    if (!t.DebitA.IsZero() && !t.CreditA.IsZero()) {
        msg = QStringLiteral("收入支出不能同时填写");
        return false;
    }
    return true;
}

// A transaction object of the type with the row's date and side A.
std::unique_ptr<TTransact> NewSideA(TGlobalObject &global, TTranType type, const TRowTran &t, int currId)
{
    // currId is passed separately from the row because a two-sided import may have replaced a
    // missing row currency by the account's own.
    std::unique_ptr<TTransact> transact = CreateTransact(type, &global);
    transact->SetTranDate(t.TranDate);
    transact->SetAcctIDA(t.AcctIDA);
    transact->SetCurrIDA(currId);
    transact->SetDebitA(t.DebitA);
    transact->SetCreditA(t.CreditA);
    return transact;
}

} // namespace

// Copies what does not depend on the transaction type, so the three importers fill these fields
// alike, and marks the record with the input way of the run.
void TSyncRowImport::SetTexts(TTransact &ATransact, const TRowTran &ARowTran) const
{
    ATransact.SetTranBalance(ARowTran.Balance);
    ATransact.SetTranNum(ARowTran.TranNum);
    ATransact.SetTranPlace(ARowTran.TranPlace);
    ATransact.SetTranTag(ARowTran.TranTag);
    ATransact.SetPayee(ARowTran.Payee);
    ATransact.SetComment(ARowTran.Comment);
    ATransact.SetInputWay(FInputWay);
}

// The category decides between income and expense, not the row's type: a row marked ttIncome whose
// category has type 1 is booked as ttExpense.
int TSyncRowImport::ImportInex(const TRowTran &ARowTran, QString &AMsg)
{
    TGlobalObject &global = Global();
    // The cast gives null both for an ID that is not in the list and for an item of another class,
    // so one test covers the two.
    auto *category = dynamic_cast<TInexCategoryItem *>(global.InexCategoryList()->FindItemID(ARowTran.CategoryID));
    if (ARowTran.CategoryID <= 0 || !category) {
        AMsg = ARowTran.Category + QStringLiteral("收支类型不存在");
        return 0;
    }
    const TAcctBasicItem *acct = ARowTran.AcctIDA > 0 ? AcctList(global)->FindItemID(ARowTran.AcctIDA) : nullptr;
    if (!acct || !VtSyncIsCapitalType(acct->AcctType())) {
        AMsg = ARowTran.AcctA + QStringLiteral("必须为资金账户");
        return 0;
    }
    if (!CheckSideA(global, acct, ARowTran, AMsg))
        return 0;
    std::unique_ptr<TTransact> t =
        NewSideA(global, category->CateGoryType() == 1 ? ttExpense : ttIncome, ARowTran, ARowTran.CurrIDA);
    t->SetCategoryID(ARowTran.CategoryID);
    SetTexts(*t, ARowTran);
    return EnterTransact(*t, AMsg);
}

// Works like ImportInex without a category, and also accepts loan accounts, whose balance can be
// adjusted too.
int TSyncRowImport::ImportAdjust(const TRowTran &ARowTran, QString &AMsg)
{
    TGlobalObject &global = Global();
    const TAcctBasicItem *acct = ARowTran.AcctIDA > 0 ? AcctList(global)->FindItemID(ARowTran.AcctIDA) : nullptr;
    if (!acct || !(VtSyncIsCapitalType(acct->AcctType()) || VtSyncIsLoanType(acct->AcctType()))) {
        AMsg = ARowTran.AcctA + QStringLiteral("必须为资金账户");
        return 0;
    }
    if (!CheckSideA(global, acct, ARowTran, AMsg))
        return 0;
    std::unique_ptr<TTransact> t = NewSideA(global, ttAdjust, ARowTran, ARowTran.CurrIDA);
    SetTexts(*t, ARowTran);
    return EnterTransact(*t, AMsg);
}

// ADirection limits the amounts that may be filled: 0 allows DebitA and CreditB, 1 allows CreditA
// and DebitB, 2 sets no limit. AMulti chooses how side B is stored, as an entry in the
// transaction's lists or in its own B fields. The checks run in a fixed order, so a row with
// several errors reports the first.
int TSyncRowImport::ImportTwoSided(const TRowTran &ARowTran, int ADirection, TTranType ATranType, bool AMulti,
                                 QString &AMsg)
{
    TGlobalObject &global = Global();
    TAccount *accounts = AcctList(global);
    const TAcctBasicItem *acctA = ARowTran.AcctIDA > 0 ? accounts->FindItemID(ARowTran.AcctIDA) : nullptr;
    const TAcctBasicItem *acctB = ARowTran.AcctIDB > 0 ? accounts->FindItemID(ARowTran.AcctIDB) : nullptr;
    // A side's currency: the row's when the book has it (and it fits the
    // account), else the account's own.
    auto sideCurrency = [&](const TAcctBasicItem *acct, int currId, const QString &currName, int &out) {
        // For an account held in one currency, a known but different row currency is an error,
        // while an unknown one is replaced by the account's own. Without an account the fallback
        // is 0.
        if (currId > 0 && global.CurrencyList()->FindItemID(currId)) {
            if (acct && !VtSyncIsMultiCurrencyType(acct->AcctType()) && acct->CurrID() != currId) {
                AMsg = currName + QStringLiteral("与账户币种不一致");
                return false;
            }
            out = currId;
        } else {
            out = acct ? acct->CurrID() : 0;
        }
        return true;
    };
    int currA = 0;
    int currB = 0;
    if (!sideCurrency(acctA, ARowTran.CurrIDA, ARowTran.CurrA, currA))
        return 0;
    if (!ARowTran.DebitA.IsZero() && !ARowTran.CreditA.IsZero()) {
        AMsg = QStringLiteral("收入支出不能同时填写");
        return 0;
    }
    if (!acctB || !VtSyncIsCapitalType(acctB->AcctType())) {
        AMsg = ARowTran.AcctB + QStringLiteral("必须为资金账户");
        return 0;
    }
    // Comes after the check of side B, so AcctIDB is known to name an existing account here and
    // two unmatched sides are not reported as the same account.
    if (ARowTran.AcctIDA == ARowTran.AcctIDB) {
        AMsg = QStringLiteral("账户与对方账户不能同为") + ARowTran.AcctA;
        return 0;
    }
    if (!sideCurrency(acctB, ARowTran.CurrIDB, ARowTran.CurrB, currB))
        return 0;
    if (!ARowTran.DebitB.IsZero() && !ARowTran.CreditB.IsZero()) {
        AMsg = QStringLiteral("收入支出不能同时填写");
        return 0;
    }
    const QString wrong = QStringLiteral("收入支出填写错误");
    // What one side pays the other must receive: DebitA 100 with CreditB 100 passes, DebitA 100
    // with CreditB 95 is refused. As each side has at most one amount by now, DebitA 100 with
    // DebitB 100 fails as well.
    if (ARowTran.DebitA + ARowTran.DebitB != ARowTran.CreditA + ARowTran.CreditB) {
        AMsg = wrong;
        return 0;
    }
    if ((ADirection == 0 && (!ARowTran.CreditA.IsZero() || !ARowTran.DebitB.IsZero()))
        || (ADirection == 1 && (!ARowTran.DebitA.IsZero() || !ARowTran.CreditB.IsZero()))) {
        AMsg = wrong;
        return 0;
    }
    std::unique_ptr<TTransact> t = NewSideA(global, ATranType, ARowTran, currA);
    // The three lists run in parallel, one entry per further account; a row brings exactly one. At
    // most one of the B amounts is filled, so their sum is that amount: 0 + 100 gives 100.
    if (AMulti) {
        t->AcctList << QString::number(ARowTran.AcctIDB);
        t->CurrList << QString::number(currA);
        t->AmountList << (ARowTran.DebitB + ARowTran.CreditB).ToString();
    } else {
        t->SetAcctIDB(ARowTran.AcctIDB);
        t->SetCurrIDB(currB);
        t->SetDebitB(ARowTran.DebitB);
        t->SetCreditB(ARowTran.CreditB);
    }
    SetTexts(*t, ARowTran);
    return EnterTransact(*t, AMsg);
}

// Rules are checked before the database transaction opens, so a row that breaks them costs no
// write. The ID is returned only when the record and its links have been added.
int TSyncRowImport::EnterTransact(TTransact &ATransact, QString &AMsg)
{
    if (!ATransact.FitRules()) {
        AMsg = ATransact.RulesErrorMsg();
        return 0;
    }
    // Stays 0 until the last statement of the block below, so a refused Add gives the caller 0
    // together with the message.
    int tranId = 0;
    // The transaction and its run link are written together: a failure
    // between them would leave a transaction the run log does not know.
    VtInTrans(Global(), kUnit, QStringLiteral("EnterTransact"), [&] {
        if (!ATransact.Add()) {
            AMsg = ATransact.RulesErrorMsg();
            return;
        }
        if (OnRowAdded)
            OnRowAdded(ATransact.TranID());
        // Every record the row wrote is the run's: a lend or a repayment is
        // stored as the master and a row per further account, and the run's
        // details show what all of them moved.
        QList<int> records{ATransact.TranID()};
        // Records written by one entry share a GuidID. The master is already in the list, hence
        // the TranID<>:TranID condition, which keeps it from being linked twice.
        if (!ATransact.GuidID().isEmpty()) {
            TVtQueryPtr q = Global().OpenSql(QStringLiteral("SELECT TranID FROM TranRecord WHERE GuidID=:GuidID"
                                                            " AND TranID<>:TranID ORDER BY TranID"),
                                             QVariantList{ATransact.GuidID(), ATransact.TranID()});
            for (q->First(); !q->Eof(); q->Next())
                records << NullToInt(q->Fields(0).Value());
            Global().CloseSql(q);
        }
        TSyncDetail link;
        link.SetSyncID(FSyncID);
        link.SetSyncWay(0);
        // One link object serves for all records; just its TranID changes between the calls of
        // Add.
        for (const int record : records) {
            link.SetTranID(record);
            link.Add();
        }
        tranId = ATransact.TranID();
    });
    return tranId;
}

