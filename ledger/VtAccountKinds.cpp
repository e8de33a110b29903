// The account kinds: their defaults, the transaction types each accepts, and
// the detail rows of the kinds that have one (credit card, fixed deposit,
// securities, loans and receivables, insurance).
//
// A detail row is read on the first read of a lazy detail property. Add and
// Update load it first, so a stored account whose row was never read writes
// the stored values, not the defaults. Assign copies the detail values from an
// account of the same kind (loading the source's row) and counts them as
// loaded, so the copy's own edits are what Update writes.
#include "VtAccountDetail.h"
#include "VtTranObjectContact.h"

using namespace vtacct;

namespace {

// Both ends are included. The test relies on the order of the TTranType values, so a type inserted
// between two bounds is accepted by every kind that uses that range.
bool InRange(TTranType value, TTranType first, TTranType last)
{
    return value >= first && value <= last;
}

// The types that money accounts have in common. Foreign-currency accounts, credit cards and fixed
// deposits start from this set and add their own, so a type added here reaches them too.
bool CapitalTypes(TTranType value)
{
    return InRange(value, ttAdjust, ttBalance) || value == ttDeposit || value == ttWithDraw;
}

} // namespace

// --- money accounts ------------------------------------------------------------------

bool TAcctCapitalItem::AllowTranType(TTranType value) const
{
    return CapitalTypes(value);
}

TAcctCashItem::TAcctCashItem()
{
    // Set in the constructor body, after the base constructors have run, so it replaces whatever
    // type they left. The other kinds set their codes the same way.
    FAcctType = 10;
}

TAcctCurrentItem::TAcctCurrentItem()
{
    FAcctType = 11;
}

TAcctSecuCashItem::TAcctSecuCashItem()
{
    FAcctType = 14;
}

TAcctJuanItem::TAcctJuanItem()
{
    FAcctType = 15;
}

TAcctForeignItem::TAcctForeignItem()
{
    FAcctType = 13;
    FAcctCategory = acgInvest;
    FAcctClass1 = ac1Asset;
    FAcctClass2 = ac2CurrentAsset;
    // Unlike the cash and current accounts above, this kind starts out able to hold several
    // currencies.
    FMultiCurr = true;
}

bool TAcctForeignItem::AllowTranType(TTranType value) const
{
    // The common money types plus ttForeign, which among the kinds here only this one accepts.
    return CapitalTypes(value) || value == ttForeign;
}

// --- kinds with a detail row ----------------------------------------------------------

void TAcctBasicItem::AddWithDetail(const std::function<void()> &insertDetail, const QString &procName)
{
    TGlobalObject &global = Global();
    // TAcctBasicItem::Add changes the ID and the list order of the object, and a database rollback
    // does not undo that, so both are kept for the failure path.
    const int oldId = FID;
    const Money oldListOrder = FListOrder;
    int ticket = 0;
    global.BeginTrans(ticket);
    try {
        // The detail must be loaded while FID is still the old ID. After the basic row is added
        // the ID is new, and a lazy load would look for a detail row that does not exist yet.
        EnsureExtend();
        // The basic row goes first because it gives the account the ID under which insertDetail
        // stores the detail row. The class name in the call is needed: a plain Add() would be the
        // kind's own override, which would come back here without end.
        TAcctBasicItem::Add();
        insertDetail();
        global.CommitTrans(ticket);
    } catch (const std::exception &e) {
        // The object is put back before the rollback is reported, so it is in its old state even
        // when RollBackTrans leaves with an exception.
        RestoreAfterFailedAdd(oldId, oldListOrder);
        global.RollBackTrans(ticket, e, Unit(), procName);
    }
}

// Writes the detail row and the basic row in one transaction, so a failure in either leaves both
// as they were. The load is inside as well, and an error in it is reported under the same
// procedure name.
void TAcctBasicItem::UpdateWithDetail(const std::function<void()> &updateDetail, const QString &procName)
{
    TGlobalObject &global = Global();
    VtInTrans(global, Unit(), procName, [&] {
        EnsureExtend();
        updateDetail();
        // Named with its class for the same reason as in AddWithDetail: the kind's own Update is
        // what called this function.
        TAcctBasicItem::Update();
    });
}

// Deletes the detail row and then the account itself in one transaction.
void TAcctBasicItem::DeleteWithDetail(const std::function<void()> &deleteDetail, const QString &procName)
{
    // Checked before the transaction opens, so a refused deletion has not touched any row.
    RefuseDeleteWithoutTranDeleter();
    VtInTrans(Global(), Unit(), procName, [&] {
        deleteDetail();
        TAcctBasicItem::Delete();
    });
}

// --- credit card -----------------------------------------------------------------------

TAcctCardItem::TAcctCardItem() : FCardType(QStringLiteral("贷记卡"))
{
    // A card sits in the cash and bank category, but its classes make it a current debt, and it
    // can hold several currencies from the start.
    FAcctType = 50;
    FAcctCategory = acgCashBank;
    FAcctClass1 = ac1Debt;
    FAcctClass2 = ac2CurrentDebt;
    FMultiCurr = true;
}

// Ties each column of AcctCard to the member that holds it. Load, Insert, Update and the
// single-column setters all work from this one table, so a new detail field needs an entry here,
// and a line in Assign as well. The table is built on the first call and shared by all cards.
const TDetailTable<TAcctCardItem> &TAcctCardItem::Details()
{
    static const auto table = TDetailTable<TAcctCardItem>("AcctCard", "TAcctCardItem")
                                  .Column("CardType", &TAcctCardItem::FCardType)
                                  .Column("OverLimit", &TAcctCardItem::FOverLimit)
                                  .Column("PayIsDefer", &TAcctCardItem::FPayIsDefer)
                                  .Column("PayLoanDay", &TAcctCardItem::FPayLoanDay)
                                  .Column("BillDay", &TAcctCardItem::FBillDay)
                                  .Column("LastInBill", &TAcctCardItem::FLastInBill)
                                  .Column("MonthEndBillDay", &TAcctCardItem::FMonthEndBillDay);
    return table;
}

void TAcctCardItem::Assign(const TPersistent &source)
{
    const auto *c = dynamic_cast<const TAcctCardItem *>(&source);
    if (c) {
        // The getters come first on purpose: they load the source's detail row if it has not been
        // read. The fields taken directly further down hold stored values only because of that.
        FCardType = c->CardType();
        FOverLimit = c->OverLimit();
        FPayLoanDay = c->PayLoanDay();
        FPayIsDefer = c->FPayIsDefer;
        FBillDay = c->FBillDay;
        FLastInBill = c->FLastInBill;
        FMonthEndBillDay = c->FMonthEndBillDay;
    }
    TAcctCapitalItem::Assign(source);
    // Without the flag the next lazy read would load the row stored under this account's own ID
    // over the values just copied. A source that is not a card leaves the flag alone, as no detail
    // was copied.
    if (c)
        FExtendLoaded = true;
}

bool TAcctCardItem::AllowTranType(TTranType value) const
{
    // A card takes the common money types and three of its own: ttCardPeriod, ttCardPay and
    // ttCardCash.
    return CapitalTypes(value) || value == ttCardPeriod || value == ttCardPay || value == ttCardCash;
}

// The flag is set only after the load has succeeded, so an exception leaves the row unread and the
// next read tries again.
void TAcctCardItem::LoadExtend()
{
    Details().Load(*this);
    FExtendLoaded = true;
}

// The lambda runs after the basic row has been written, so Insert already sees the new ID.
void TAcctCardItem::Add()
{
    AddWithDetail([this] { Details().Insert(*this); }, QStringLiteral("TAcctcardItem.Add"));
}

void TAcctCardItem::Update()
{
    UpdateWithDetail([this] { Details().Update(*this); }, QStringLiteral("TAcctCardItem.Update"));
}

// Delete takes the detail row by the account's ID; the helper then removes the basic row in the
// same transaction.
void TAcctCardItem::Delete()
{
    DeleteWithDetail([this] { Details().Delete(*this); }, QStringLiteral("TAcctCardItem.Delete"));
}

// Each setter hands the table a pointer to the member, and the table finds the column from it. A
// field therefore has to be listed in Details() before a setter like this can work for it.
bool TAcctCardItem::SetBillDay(int value) { return Details().Set(*this, &TAcctCardItem::FBillDay, value); }
bool TAcctCardItem::SetCardType(const QString &value) { return Details().Set(*this, &TAcctCardItem::FCardType, value); }
bool TAcctCardItem::SetLastInBill(bool value) { return Details().Set(*this, &TAcctCardItem::FLastInBill, value); }
bool TAcctCardItem::SetOverLimit(Money value) { return Details().Set(*this, &TAcctCardItem::FOverLimit, value); }
bool TAcctCardItem::SetPayIsDefer(bool value) { return Details().Set(*this, &TAcctCardItem::FPayIsDefer, value); }
bool TAcctCardItem::SetPayLoanDay(int value) { return Details().Set(*this, &TAcctCardItem::FPayLoanDay, value); }
bool TAcctCardItem::SetMonthEndBillDay(bool value)
{
    return Details().Set(*this, &TAcctCardItem::FMonthEndBillDay, value);
}

// --- fixed deposit ---------------------------------------------------------------------

TAcctFixItem::TAcctFixItem() : FFixOpenDate(TDateTime::Today()), FFixEndDate(TDateTime::Today())
{
    // Both dates start as today, so until they are set a new deposit opens and ends on the same
    // day.
    FAcctType = 12;
}

// Works like the card's table, for the AcctFix row. The dates and amounts are separate columns,
// and setting one does not recalculate another.
const TDetailTable<TAcctFixItem> &TAcctFixItem::Details()
{
    static const auto table = TDetailTable<TAcctFixItem>("AcctFix", "TAcctFixItem")
                                  .Column("FixType", &TAcctFixItem::FFixType)
                                  .Column("FixMonth", &TAcctFixItem::FFixMonth)
                                  .Column("FixAmount", &TAcctFixItem::FFixAmount)
                                  .Column("FixEndAmount", &TAcctFixItem::FFixEndAmount)
                                  .Column("FixOpenDate", &TAcctFixItem::FFixOpenDate)
                                  .Column("FixEndDate", &TAcctFixItem::FFixEndDate)
                                  // The procedure name this setter has always reported.
                                  .Column("FixContinue", &TAcctFixItem::FFixContinue, "TAcctFixItem.FixContinue")
                                  .Column("FixFlag", &TAcctFixItem::FFixFlag);
    return table;
}

void TAcctFixItem::Assign(const TPersistent &source)
{
    const auto *f = dynamic_cast<const TAcctFixItem *>(&source);
    if (f) {
        // Reading through the getter makes the source load its AcctFix row first, so a source that
        // was never looked at does not hand over its defaults.
        FFixMonth = f->FixMonth();
        FFixAmount = f->FixAmount();
        FFixEndAmount = f->FixEndAmount();
        FFixOpenDate = f->FixOpenDate();
        FFixEndDate = f->FixEndDate();
        FFixContinue = f->FixContinue();
        FFixFlag = f->GetFixFlag();
        // Taken as a plain field, which is right only here at the end, after the getters above
        // have loaded the source.
        FFixType = f->FFixType;
    }
    TAcctCapitalItem::Assign(source);
    if (f)
        FExtendLoaded = true;
}

bool TAcctFixItem::AllowTranType(TTranType value) const
{
    // Besides the common money types a fixed deposit accepts its own deposit, withdrawal and
    // extension.
    return CapitalTypes(value) || value == ttFixDeposit || value == ttFixWithDraw || value == ttFixExtend;
}

// Called through EnsureExtend when a detail value is first needed. Once the flag is set the row is
// not read again, so a later change made in the table by other means does not show in this object.
void TAcctFixItem::LoadExtend()
{
    Details().Load(*this);
    FExtendLoaded = true;
}

void TAcctFixItem::Add()
{
    AddWithDetail([this] { Details().Insert(*this); }, QStringLiteral("TAcctFixItem.Add"));
}

// The helper loads the detail before the lambda runs, so an Update after changing just the name
// writes the stored deposit values back unchanged.
void TAcctFixItem::Update()
{
    UpdateWithDetail([this] { Details().Update(*this); }, QStringLiteral("TAcctFixItem.Update"));
}

void TAcctFixItem::Delete()
{
    DeleteWithDetail([this] { Details().Delete(*this); }, QStringLiteral("TAcctFixItem.Delete"));
}

// As with the card, each call writes one column through the table; the fields of the deposit are
// not checked against each other here.
bool TAcctFixItem::SetFixMonth(int value) { return Details().Set(*this, &TAcctFixItem::FFixMonth, value); }
bool TAcctFixItem::SetFixAmount(Money value) { return Details().Set(*this, &TAcctFixItem::FFixAmount, value); }
bool TAcctFixItem::SetFixEndAmount(Money value) { return Details().Set(*this, &TAcctFixItem::FFixEndAmount, value); }
bool TAcctFixItem::SetFixOpenDate(const TDateTime &value)
{
    return Details().Set(*this, &TAcctFixItem::FFixOpenDate, value);
}
bool TAcctFixItem::SetFixEndDate(const TDateTime &value)
{
    return Details().Set(*this, &TAcctFixItem::FFixEndDate, value);
}
bool TAcctFixItem::SetFixContinue(bool value) { return Details().Set(*this, &TAcctFixItem::FFixContinue, value); }
bool TAcctFixItem::SetFixFlag(const QString &value) { return Details().Set(*this, &TAcctFixItem::FFixFlag, value); }

// --- investment accounts ------------------------------------------------------------

TAcctInveItem::TAcctInveItem()
{
    // Defaults shared by the investment kinds: current assets in the investment category. A kind
    // that differs replaces a value in its own constructor, as TAcctOtherInveItem does with its
    // second class.
    FAcctCategory = acgInvest;
    FAcctClass1 = ac1Asset;
    FAcctClass2 = ac2CurrentAsset;
}

TAcctSecurityItem::TAcctSecurityItem() : FSecuType(QStringLiteral("沪A股"))
{
    // A new account starts with Shanghai A shares as its security type; loading a stored detail
    // row replaces that default.
    FAcctType = 20;
}

void TAcctSecurityItem::Assign(const TPersistent &source)
{
    const auto *s = dynamic_cast<const TAcctSecurityItem *>(&source);
    // The getters load the source's row where needed. The fee schedule ID is copied along with the
    // holder codes and the security type.
    if (s) {
        FHolderCode1 = s->HolderCode1();
        FHolderCode2 = s->HolderCode2();
        FSecuType = s->SecuType();
        FAcctFeeID = s->AcctFeeID();
    }
    TAcctInveItem::Assign(source);
    if (s)
        FExtendLoaded = true;
}

bool TAcctSecurityItem::AllowTranType(TTranType value) const
{
    // The two rights types lie outside the main range of security types and have to be named one
    // by one.
    return InRange(value, ttSecuAdjust, ttRightNoUse) || value == ttSecuRightBuy || value == ttSecuRightSell;
}

// Reads the four detail columns by hand, as this kind has no TDetailTable. An account without an
// AcctSecurity row keeps its defaults.
void TAcctSecurityItem::LoadExtend()
{
    auto q = Global().OpenSql(QStringLiteral("SELECT * FROM AcctSecurity WHERE AcctID=:AcctID"), QVariantList{FID});
    if (!q->IsEmpty()) {
        FAcctFeeID = NullToInt(q->Value(QStringLiteral("AcctFeeID")));
        FHolderCode1 = NullToStr(q->Value(QStringLiteral("HolderCode1")));
        FHolderCode2 = NullToStr(q->Value(QStringLiteral("HolderCode2")));
        FSecuType = NullToStr(q->Value(QStringLiteral("SecuType")));
    }
    Global().CloseSql(q);
    // Set even when no row was found, so an account without a detail row is not queried again on
    // each read.
    FExtendLoaded = true;
}

// Follows the same steps as AddWithDetail, written out: load the detail, add the basic row, add
// the detail row, and on failure restore the ID and list order before the rollback.
void TAcctSecurityItem::Add()
{
    TGlobalObject &global = Global();
    const int oldId = FID;
    const Money oldListOrder = FListOrder;
    int ticket = 0;
    global.BeginTrans(ticket);
    try {
        EnsureExtend();
        TAcctInveItem::Add();
        // FID is the new ID by now. The getters run no query here, because EnsureExtend has marked
        // the detail as loaded before the ID changed.
        global.ExecSql(QStringLiteral("INSERT INTO AcctSecurity (AcctID,HolderCode1,HolderCode2,SecuType,AcctFeeID)"
                                      " VALUES (:AcctID,:HolderCode1,:HolderCode2,:SecuType,:AcctFeeID)"),
                       QVariantList{FID, HolderCode1(), HolderCode2(), SecuType(), AcctFeeID()});
        global.CommitTrans(ticket);
    } catch (const std::exception &e) {
        RestoreAfterFailedAdd(oldId, oldListOrder);
        global.RollBackTrans(ticket, e, Unit(), QStringLiteral("TAcctSecurityItem.Add"));
    }
}

void TAcctSecurityItem::Update()
{
    TGlobalObject &global = Global();
    int ticket = 0;
    global.BeginTrans(ticket);
    try {
        EnsureExtend();
        // All four columns are written each time, also those that were not changed, which is why
        // the detail was loaded just before.
        global.ExecSql(QStringLiteral("UPDATE AcctSecurity set HolderCode1=:HolderCode1,HolderCode2=:HolderCode2,"
                                      "SecuType=:SecuType,AcctFeeID=:AcctFeeID WHERE AcctID=:AcctID"),
                       QVariantList{HolderCode1(), HolderCode2(), SecuType(), AcctFeeID(), FID});
        // The basic row is updated in the same transaction, so the two rows of the account cannot
        // end up from different saves.
        TAcctInveItem::Update();
        global.CommitTrans(ticket);
    } catch (const std::exception &e) {
        global.RollBackTrans(ticket, e, Unit(), QStringLiteral("TAcctSecurityItem.Update"));
    }
}

void TAcctSecurityItem::Delete()
{
    RefuseDeleteWithoutTranDeleter();
    TGlobalObject &global = Global();
    VtInTrans(global, Unit(), QStringLiteral("TAcctSecurityItem.Delete"), [&] {
        // The detail row is removed while the account is still there; if TAcctInveItem::Delete
        // fails, the rollback brings the detail row back.
        global.ExecSql(QStringLiteral("DELETE FROM AcctSecurity where AcctID=:id"), QVariantList{FID});
        TAcctInveItem::Delete();
    });
}

TAcctOpenFundItem::TAcctOpenFundItem()
{
    FAcctType = 21;
}

bool TAcctOpenFundItem::AllowTranType(TTranType value) const
{
    // New issues and splits are not part of the continuous range of fund types and are tested
    // separately.
    return InRange(value, ttFundAdjust, ttFundTransfer) || value == ttFundNew || value == ttFundSplit;
}

TAcctBondItem::TAcctBondItem()
{
    FAcctType = 22;
}

bool TAcctBondItem::AllowTranType(TTranType value) const
{
    // One continuous range covers the bond types, from the adjustment to the bonus, both included.
    return InRange(value, ttBondAdjust, ttBondBonus);
}

TAcctOtherInveItem::TAcctOtherInveItem()
{
    FAcctType = 23;
    // Replaces the current-asset class that the TAcctInveItem constructor set; base constructors
    // run first, so this value stays.
    FAcctClass2 = ac2FixAsset;
}

bool TAcctOtherInveItem::AllowTranType(TTranType value) const
{
    return InRange(value, ttOtherInveBuy, ttOtherInveReInvest);
}

TAcctBankItem::TAcctBankItem()
{
    FAcctType = 25;
}

bool TAcctBankItem::AllowTranType(TTranType value) const
{
    // Here the adjustment closes the range, whereas it opens the bond and gold ranges. The bounds
    // follow the order of the enumeration, so check that order before changing them.
    return InRange(value, ttBankBuy, ttBankAdjust);
}

TAcctGoldItem::TAcctGoldItem()
{
    FAcctType = 26;
}

bool TAcctGoldItem::AllowTranType(TTranType value) const
{
    // From the adjustment to the bonus, as for bonds, but over the gold types.
    return InRange(value, ttGoldAdjust, ttGoldBonus);
}

// Trusts, futures, cars and houses carry their own type codes from the start,
// so an account created through its class is stored under its own kind.
TAcctTrustItem::TAcctTrustItem()
{
    FAcctType = 27;
}

TAcctFutureItem::TAcctFutureItem()
{
    FAcctType = 28;
}

// --- loans and receivables -------------------------------------------------------------

TAcctRightDebtItem::TAcctRightDebtItem()
    : FLoanOpenDate(EmptyDate()), FLoanEndDate(EmptyDate()), FFirstPayDate(EmptyDate())
{
    // The classes cover both sides, asset and debt, since this kind serves for money lent as well
    // as money owed. The three dates start empty, unlike those of a fixed deposit.
    FAcctType = 80;
    FAcctCategory = acgDebt;
    FAcctClass1 = ac1AssetDebt;
    FAcctClass2 = ac2CurrentAssetDebt;
}

const TDetailTable<TAcctRightDebtItem> &TAcctRightDebtItem::Details()
{
    using R = TAcctRightDebtItem;
    // The left times and left amount are stored columns like the others, not figures worked out
    // from the loan amount on reading.
    static const auto table = TDetailTable<R>("AcctRightDebt", "TAcctRightDebtItem")
                                  .Column("RightDebtAttr", &R::FRightDebtAttr)
                                  .Column("LoanOpenDate", &R::FLoanOpenDate)
                                  .Column("LoanMonths", &R::FLoanMonths)
                                  .Column("LoanEndDate", &R::FLoanEndDate)
                                  .Column("Party", &R::FParty)
                                  .Column("Warrantor", &R::FWarrantor)
                                  .Column("LoanAmount", &R::FLoanAmount)
                                  .Column("LoanAnnualRate", &R::FLoanAnnualRate)
                                  .Column("PayMode", &R::FPayMode)
                                  .Column("TotalTimes", &R::FTotalTimes)
                                  .Column("PayPeriod", &R::FPayPeriod)
                                  .Column("EveryAmount", &R::FEveryAmount)
                                  .Column("LoanAssetID", &R::FLoanAssetID)
                                  .Column("LeftTimes", &R::FLeftTimes)
                                  .Column("LeftAmount", &R::FLeftAmount)
                                  .Column("BalloonEnd", &R::FBalloonEnd)
                                  .Column("RateType", &R::FRateType)
                                  .Column("FirstPayDate", &R::FFirstPayDate);
    return table;
}

void TAcctRightDebtItem::Assign(const TPersistent &source)
{
    const auto *r = dynamic_cast<const TAcctRightDebtItem *>(&source);
    if (r) {
        // Copies the whole loan, including how many payments and how much are left. The rate rows
        // in AcctRightDebtRate are not copied; if the copy is added, Add gives it a first rate row
        // of its own.
        FRightDebtAttr = r->RightDebtAttr();
        FLoanOpenDate = r->LoanOpenDate();
        FLoanMonths = r->LoanMonths();
        FLoanEndDate = r->LoanEndDate();
        FParty = r->Party();
        FWarrantor = r->Warrantor();
        FLoanAmount = r->LoanAmount();
        FLoanAnnualRate = r->LoanAnnualRate();
        FPayMode = r->PayMode();
        FTotalTimes = r->TotalTimes();
        FPayPeriod = r->PayPeriod();
        FEveryAmount = r->EveryAmount();
        FLoanAssetID = r->LoanAssetID();
        FLeftTimes = r->LeftTimes();
        FLeftAmount = r->LeftAmount();
        FBalloonEnd = r->BalloonEnd();
        FRateType = r->RateType();
        FFirstPayDate = r->FirstPayDate();
    }
    TAcctBasicItem::Assign(source);
    if (r)
        FExtendLoaded = true;
}

bool TAcctRightDebtItem::AllowTranType(TTranType value) const
{
    // Of the common money types only ttAdjust is accepted; plain deposits and withdrawals are not.
    // The rest is the range from lending to reimbursement.
    return value == ttAdjust || InRange(value, ttLend, ttReimburse);
}

void TAcctRightDebtItem::LoadExtend()
{
    Details().Load(*this);
    FExtendLoaded = true;
}

void TAcctRightDebtItem::Add()
{
    AddWithDetail(
        [this] {
            Details().Insert(*this);
            // Starts the rate history of the loan with its opening date. A loan opened on 1 March
            // at 5 gets one row with the new ID, 1 March and 5. It runs in the transaction of the
            // helper, so a failure here also undoes the account and detail rows.
            Global().ExecSql(QStringLiteral("INSERT INTO AcctRightDebtRate (AcctID,ChangeDate,AnnualRate)"
                                            " VALUES (:AcctID,:ChangeDate,:AnnualRate)"),
                             QVariantList{FID, ToVariant(LoanOpenDate()), ToVariant(LoanAnnualRate())});
        },
        QStringLiteral("TAcctRightDebtItem.Add"));
}

// Writes the AcctRightDebt and AcctBasic rows only. A changed annual rate held in the object does
// not add or alter a row of the rate history here.
void TAcctRightDebtItem::Update()
{
    UpdateWithDetail([this] { Details().Update(*this); }, QStringLiteral("TAcctRightDebtItem.Update"));
}

void TAcctRightDebtItem::Delete()
{
    DeleteWithDetail(
        [this] {
            Details().Delete(*this);
            // The rate rows hang on the account's ID alone and go in the same transaction, or they
            // would remain without an account.
            Global().ExecSql(QStringLiteral("delete from  AcctRightDebtRate where AcctID=:id"), QVariantList{FID});
        },
        QStringLiteral("TAcctRightDebtItem.Delete"));
}

// Shared by Party and Warrantor; the member pointer says which of the two is written. The lambda
// is handed to Set along with the value and adds the name to the contacts.
bool TAcctRightDebtItem::SetContactColumn(QString TAcctRightDebtItem::*field, const QString &value)
{
    // The name becomes a contact only with the column written; a blank name
    // adds none.
    return Details().Set(*this, field, value, [&] {
        // Trimming serves only this test. A name with surrounding blanks is passed on exactly as
        // it was given, to the column and to the contacts.
        if (VtTrim(value).isEmpty())
            return;
        // Without a contact list the column is still written and only the contact is skipped. New
        // names go into the category for uncategorised contacts.
        if (TContact *contacts = Global().ContactList())
            contacts->QuickAdd(value, QStringLiteral("未分类"));
    });
}

using RD = TAcctRightDebtItem;
bool RD::SetRightDebtAttr(int value) { return Details().Set(*this, &RD::FRightDebtAttr, value); }
bool RD::SetLoanOpenDate(const TDateTime &value) { return Details().Set(*this, &RD::FLoanOpenDate, value); }
bool RD::SetLoanMonths(int value) { return Details().Set(*this, &RD::FLoanMonths, value); }
bool RD::SetLoanEndDate(const TDateTime &value) { return Details().Set(*this, &RD::FLoanEndDate, value); }
// The two name setters go through SetContactColumn instead of the table directly, so that the
// person also turns up among the contacts.
bool RD::SetParty(const QString &value) { return SetContactColumn(&RD::FParty, value); }
bool RD::SetWarrantor(const QString &value) { return SetContactColumn(&RD::FWarrantor, value); }
// Changes the loan amount alone; the left amount and the amount per payment keep their values.
bool RD::SetLoanAmount(Money value) { return Details().Set(*this, &RD::FLoanAmount, value); }
bool RD::SetPayMode(int value) { return Details().Set(*this, &RD::FPayMode, value); }
bool RD::SetPayPeriod(int value) { return Details().Set(*this, &RD::FPayPeriod, value); }
bool RD::SetLoanAssetID(int value) { return Details().Set(*this, &RD::FLoanAssetID, value); }
bool RD::SetBalloonEnd(Money value) { return Details().Set(*this, &RD::FBalloonEnd, value); }
bool RD::SetRateType(int value) { return Details().Set(*this, &RD::FRateType, value); }
bool RD::SetFirstPayDate(const TDateTime &value) { return Details().Set(*this, &RD::FFirstPayDate, value); }

TAcctRightItem::TAcctRightItem()
{
    FAcctType = 43;
}

TAcctDebtItem::TAcctDebtItem()
{
    FAcctType = 52;
}

// --- other kinds ---------------------------------------------------------------------------

TAcctCarItem::TAcctCarItem()
{
    FAcctType = 41;
}

TAcctHouseItem::TAcctHouseItem()
{
    FAcctType = 42;
}

TAcctValuableItem::TAcctValuableItem()
{
    FAcctType = 44;
    // Valuables are fixed assets kept under the other assets, not under the investments.
    FAcctCategory = acgOtherAsset;
    FAcctClass1 = ac1Asset;
    FAcctClass2 = ac2FixAsset;
}

bool TAcctValuableItem::AllowTranType(TTranType value) const
{
    // One range from buying to adding, both included; the common money types are not accepted.
    return InRange(value, ttValuableBuy, ttValuableAdd);
}

TAcctInventoryItem::TAcctInventoryItem()
{
    FAcctType = 40;
    FAcctCategory = acgOtherAsset;
    FAcctClass1 = ac1Asset;
    FAcctClass2 = ac2FixAsset;
}

// --- insurance -------------------------------------------------------------------------

TAcctInsureItem::TAcctInsureItem()
    : FInsureClass(QStringLiteral("人身保险")),
      FInsureType(QStringLiteral("终身寿险")),
      FInsureOpenDate(EmptyDate()),
      FInsureEndDate(EmptyDate())
{
    // A policy counts as a long-term investment. It starts as life insurance of the whole-life
    // type, with both dates empty.
    FAcctType = 24;
    FAcctCategory = acgInvest;
    FAcctClass1 = ac1Asset;
    FAcctClass2 = ac2LongInvest;
}

const TDetailTable<TAcctInsureItem> &TAcctInsureItem::Details()
{
    using I = TAcctInsureItem;
    // Class and type are stored as text, so the wording of the defaults in the constructor ends up
    // in the book as it stands.
    static const auto table = TDetailTable<I>("AcctInsure", "TAcctInsureItem")
                                  .Column("InsureClass", &I::FInsureClass)
                                  .Column("InsureType", &I::FInsureType)
                                  .Column("InsureInstitution", &I::FInsureInstitution)
                                  .Column("InsureOwner", &I::FInsureOwner)
                                  .Column("Beneficiary", &I::FBeneficiary)
                                  .Column("Insurer", &I::FInsurer)
                                  .Column("InsureAmount", &I::FInsureAmount)
                                  .Column("InsureOpenDate", &I::FInsureOpenDate)
                                  .Column("InsureEndDate", &I::FInsureEndDate)
                                  .Column("FeeYear", &I::FFeeYear)
                                  .Column("LifeTime", &I::FLifeTime)
                                  .Column("InsurePaper", &I::FInsurePaper)
                                  .Column("InsureCity", &I::FInsureCity)
                                  .Column("CashValue", &I::FCashValue);
    return table;
}

void TAcctInsureItem::Assign(const TPersistent &source)
{
    const auto *i = dynamic_cast<const TAcctInsureItem *>(&source);
    if (i) {
        // Each value comes through its getter, so the order of these lines does not matter:
        // whichever runs first loads the source's row.
        FInsureClass = i->InsureClass();
        FInsureType = i->InsureType();
        FInsureInstitution = i->InsureInstitution();
        FInsureOwner = i->InsureOwner();
        FBeneficiary = i->Beneficiary();
        FInsurer = i->Insurer();
        FInsureAmount = i->InsureAmount();
        FInsureOpenDate = i->InsureOpenDate();
        FInsureEndDate = i->InsureEndDate();
        FFeeYear = i->FeeYear();
        FLifeTime = i->LifeTime();
        FInsurePaper = i->InsurePaper();
        FInsureCity = i->InsureCity();
        FCashValue = i->CashValue();
    }
    TAcctBasicItem::Assign(source);
    if (i)
        FExtendLoaded = true;
}

bool TAcctInsureItem::AllowTranType(TTranType value) const
{
    // The bonus lies outside the range from payment to adjustment and is therefore tested by
    // itself.
    return InRange(value, ttInsurePay, ttInsureAdjust) || value == ttInsureBonus;
}

// Whether a policy is a capital account depends on its stored cash-value flag, not on its kind. As
// that flag is a lazy detail property, the first call may run a query.
bool TAcctInsureItem::GetIsCapitalAccount() const
{
    return CashValue();
}

void TAcctInsureItem::LoadExtend()
{
    Details().Load(*this);
    FExtendLoaded = true;
}

// Insert writes the policy's columns under the ID that the helper has just obtained. If it fails,
// the object gets its old ID and list order back.
void TAcctInsureItem::Add()
{
    AddWithDetail([this] { Details().Insert(*this); }, QStringLiteral("TAcctInsureItem.Add"));
}

void TAcctInsureItem::Update()
{
    UpdateWithDetail([this] { Details().Update(*this); }, QStringLiteral("TAcctInsureItem.Update"));
}

// The helper may refuse before the lambda is reached, and the AcctInsure row then stays untouched.
void TAcctInsureItem::Delete()
{
    DeleteWithDetail([this] { Details().Delete(*this); }, QStringLiteral("TAcctInsureItem.Delete"));
}

using Ins = TAcctInsureItem;
// These setters, too, write one column each by way of the table and leave the other policy fields
// alone.
bool Ins::SetInsureClass(const QString &value) { return Details().Set(*this, &Ins::FInsureClass, value); }
bool Ins::SetInsureType(const QString &value) { return Details().Set(*this, &Ins::FInsureType, value); }
bool Ins::SetInsureInstitution(const QString &value) { return Details().Set(*this, &Ins::FInsureInstitution, value); }
bool Ins::SetInsureOwner(const QString &value) { return Details().Set(*this, &Ins::FInsureOwner, value); }
bool Ins::SetBeneficiary(const QString &value) { return Details().Set(*this, &Ins::FBeneficiary, value); }
bool Ins::SetInsurer(const QString &value) { return Details().Set(*this, &Ins::FInsurer, value); }
bool Ins::SetInsurePaper(const QString &value) { return Details().Set(*this, &Ins::FInsurePaper, value); }
bool Ins::SetInsureCity(const QString &value) { return Details().Set(*this, &Ins::FInsureCity, value); }
bool Ins::SetInsureAmount(Money value) { return Details().Set(*this, &Ins::FInsureAmount, value); }
bool Ins::SetInsureOpenDate(const TDateTime &value) { return Details().Set(*this, &Ins::FInsureOpenDate, value); }
bool Ins::SetInsureEndDate(const TDateTime &value) { return Details().Set(*this, &Ins::FInsureEndDate, value); }
bool Ins::SetFeeYear(int value) { return Details().Set(*this, &Ins::FFeeYear, value); }
bool Ins::SetLifeTime(bool value) { return Details().Set(*this, &Ins::FLifeTime, value); }
// This also changes the answer of GetIsCapitalAccount, so code that sorted accounts by that answer
// has to ask again afterwards.
bool Ins::SetCashValue(bool value) { return Details().Set(*this, &Ins::FCashValue, value); }
