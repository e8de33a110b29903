// The account model: one item class per account kind, the account list of the
// open book with its net-worth totals, the stored balances, and the account
// groups.
//
// Every account has one row in AcctBasic; the kinds with extra data keep it in
// a detail table of their own (AcctCard, AcctFix, AcctSecurity, AcctRightDebt,
// AcctInsure), read on the first read of a detail property. The account-type
// code (AcctBasic.AcctType) selects the class:
//
//   10 cash, 11 current, 12 fixed deposit, 13 foreign exchange, 14 securities
//   cash, 15 stored value, 20 securities, 21 fund, 22 bond, 23 other
//   investment, 24 insurance, 25 bank product, 26 gold, 27 trust, 28 futures,
//   40 inventory, 41 car, 42 house, 43 receivable, 44 valuables, 50 credit
//   card, 52 loan, 80 lending and borrowing.
//
// Balances: an account's Balance is always summed from its ledger lines
// (TranBill). AcctBalance keeps the current quantity of every currency or
// object an account holds, for the readers that want it without a sum; the
// postings keep it line by line through ChangeBalance and ReCalcBalance
// rebuilds it.
//
// Property writes and book writes. A stored property X is read with X(). Where
// the account (or group) also has a single-column setter, SetX(value) writes
// the column and UpdateTime to the book at once and returns true, and the
// in-memory write is SetXField(value); a property without such a setter is
// written in memory with SetX(value). Add, Update and Delete write the whole
// row. None of them adds an item to a list or removes it: the caller keeps the
// list in step. The writes run inside the caller's database transaction, or in
// one of their own when the caller has none.
#pragma once

#include "VtClasses.h"
#include "VtGlobal.h"

#include <array>
#include <functional>

class TAccount;
class TAcctGroup;
namespace vtacct {
template <class Item>
class TDetailTable;
}

// Deletes one transaction record through its own transaction class, so that
// every account it touches has its balance taken back. The transaction layer
// registers it; until then an account that has transactions is not deleted.
using TAcctTranDeleter = std::function<void(TGlobalObject &global, int tranId, int tranType)>;

// Removes what the planning layer keeps about an account being deleted: its
// balance alerts (and, for a credit card, its overdraft alerts) and the
// scheduled transactions that name it on either side. The planning layer
// registers it; with nothing registered there is nothing of the kind to remove.
using TAcctPlanCleaner = std::function<void(TGlobalObject &global, int acctId, int acctType)>;

// ---------------------------------------------------------------------------
// Account base item

class TAcctBasicItem : public TVtCollectionItem, public TVtBalanceSink
{
public:
    TAcctBasicItem();
    ~TAcctBasicItem() override;

    // From another account: every stored field (not the cached balance, not
    // the detail-loaded flag), then the identity of the item base.
    void Assign(const TPersistent &source) override;
    // A new account: takes its ID and list order, writes the AcctBasic row
    // and, unless the kind is multi-holding, its single balance row.
    void Add() override;
    // Rewrites every column but AcctID, UseCount and ListOrder; UpdateTime is
    // written as the field holds it.
    void Update() override;
    // The account and everything that hangs on it: its alerts and scheduled
    // transactions, goal and budget entries, every transaction that names it
    // (each through its own class), sync rules, template lines, quick links,
    // attachments, other accounts' links to it (related account, parent, a
    // loan's asset, a fee schedule) in the book and the loaded accounts, the
    // fee schedule kept under its ID, and its balance rows.
    void Delete() override;

    virtual int NextID();
    // Summed from the ledger lines at the open end, in the account currency.
    Money Balance() const { return GetBalance(); }
    virtual Money GetBalance() const;
    // Reads the kind's detail row (if any) and marks it loaded.
    virtual void LoadExtend();
    // Raises UseCount in the book; the field is left as it is.
    virtual void IncUseCount();
    bool IsCapitalAccount() const { return GetIsCapitalAccount(); }
    virtual bool GetIsCapitalAccount() const;
    // Whether a transaction of that type may post to the account.
    virtual bool AllowTranType(TTranType value) const;
    // The account's register from fromDate to toDate, both days included,
    // with the account always on side A; the caller closes the query.
    virtual TVtQueryPtr LoadFromDB(const TDateTime &fromDate, const TDateTime &toDate);
    // The statement of that register where LoadFromDB opens one (ending in
    // its ORDER BY; its values from RegisterParams), for a page that reads
    // it in pages; empty where the kind's register is read otherwise.
    virtual QString RegisterSql() const;
    QVariantList RegisterParams(const TDateTime &fromDate, const TDateTime &toDate) const;
    // The same lines as RegisterSql, in its order and with its values, but
    // only their ID, TranID, TranDate, DebitA, CreditA, CurrIDA and the
    // currency's ChineseName: sums over part of the register read these.
    QString RegisterLinesSql() const;
    // Rebuilds the account's AcctBalance rows from its ledger lines.
    virtual void ReCalcBalance();
    // Closing (true: DoWriteOff) or reopening (false: UndoWriteOff) the
    // account. Always true.
    virtual bool SetWriteOff(bool value);
    // Closes the account: one balance adjustment (LParam "WRITEOFF", comment
    // "账户注销") per non-zero balance, through the adjustment's own Add, then
    // the WriteOff flag. A refused adjustment raises its message before
    // anything is written.
    virtual void DoWriteOff();
    // Reopens the account: deletes its "WRITEOFF" transactions, newest first,
    // then clears the flag.
    virtual void UndoWriteOff();
    // The LParam that marks the closing adjustments of a write-off.
    static const QString &WriteOffTag();
    // Whether closing adjustments of a write-off stand on the account: it
    // was closed by hand while it held money.
    bool HasClosingAdjustments() const;

    // Single-column setters: the column and UpdateTime in the book, then the
    // field; the in-memory UpdateTime is left as it was. A failed write leaves
    // the field unchanged and raises.
    virtual bool SetName(const QString &value);
    // Also offers the owner to the contacts as a family member.
    virtual bool SetAcctOwner(const QString &value);
    virtual bool SetParentID(int value);
    virtual bool SetGroupID(int value);
    virtual bool SetRelateAcct(int value);
    virtual bool SetHide(bool value);
    virtual bool SetAsAssetDebt(bool value);
    virtual bool SetFlag(const QString &value);
    virtual bool SetComment(const QString &value);
    virtual bool SetListOrder(Money value);
    bool SetInstitution(const QString &value);
    bool SetAcctNo(const QString &value);
    bool SetCardNo(const QString &value);
    bool SetClientNo(const QString &value);
    bool SetAnnualRate(Money value);
    bool SetLevyInterest(bool value);
    bool SetLevyRate(Money value);
    bool SetContactWay(const QString &value);
    bool SetContactPhone(const QString &value);
    bool SetPassWord(const QString &value);
    bool SetIsSyncora(bool value);
    bool SetNetPlugIn(const QString &value);
    bool SetNetBalanceDate(const TDateTime &value);
    bool SetNetBalance(Money value);
    bool SetFinanceComment(const QString &value);

    // One ledger line of the account posted (Action asAdd) or taken back (any
    // other action): keeps the AcctBalance rows, raises one balance alert
    // request and counts a use. Always true.
    bool ChangeBalance(const TBalanceMsg &balanceMsg) override;

    bool ISMultiHold() const { return IsMultiHoldKind(FAcctType); }
    bool IsCashAccount() const { return IsCapitalKind(FAcctType); }
    // Dates of the account's activity as "YYYY-MM-DD"; empty when there is none.
    QString GetFirstEnterDate() const;
    QString GetLastEnterDate() const;
    QString GetLastCheckDate() const;
    QString GetLastQuilmorDate() const;
    // Balance in the base currency, respectively in another currency.
    Money BaseBalance() const;
    Money ConvertBalance(int toCurrId) const;
    // Balance at the end of that day, in the account currency. Before today
    // currencies and holdings count at the rates and prices of that day.
    Money CalcBalance(const TDateTime &toDate) const;

    // Stored properties.
    TAccountCategory AcctCategory() const { return FAcctCategory; }
    void SetAcctCategory(TAccountCategory value) { FAcctCategory = value; }
    TAccountClass1 AcctClass1() const { return FAcctClass1; }
    void SetAcctClass1(TAccountClass1 value) { FAcctClass1 = value; }
    TAccountClass2 AcctClass2() const { return FAcctClass2; }
    void SetAcctClass2(TAccountClass2 value) { FAcctClass2 = value; }
    int AcctUsage() const { return FAcctUsage; }
    void SetAcctUsage(int value) { FAcctUsage = value; }
    // The account-type code; set by the class, and by the list from the row.
    int AcctType() const { return FAcctType; }
    int CurrID() const { return FCurrID; }
    void SetCurrID(int value) { FCurrID = value; }
    bool MultiCurr() const { return FMultiCurr; }
    void SetMultiCurr(bool value) { FMultiCurr = value; }
    const QString &AcctOwner() const { return FAcctOwner; }
    void SetAcctOwnerField(const QString &value) { FAcctOwner = value; }
    int ParentID() const { return FParentID; }
    void SetParentIDField(int value) { FParentID = value; }
    int GroupID() const { return FGroupID; }
    void SetGroupIDField(int value) { FGroupID = value; }
    int RelateAcct() const { return FRelateAcct; }
    void SetRelateAcctField(int value) { FRelateAcct = value; }
    bool WriteOff() const { return FWriteOff; }
    void SetWriteOffField(bool value) { FWriteOff = value; }
    bool Hide() const { return FHide; }
    void SetHideField(bool value) { FHide = value; }
    bool AsAssetDebt() const { return FAsAssetDebt; }
    void SetAsAssetDebtField(bool value) { FAsAssetDebt = value; }
    const QString &Flag() const { return FFlag; }
    void SetFlagField(const QString &value) { FFlag = value; }
    const QString &Comment() const { return FComment; }
    void SetCommentField(const QString &value) { FComment = value; }
    int UseCount() const { return FUseCount; }
    void SetUseCount(int value) { FUseCount = value; }
    Money ListOrder() const { return FListOrder; }
    void SetListOrderField(Money value) { FListOrder = value; }
    const QString &Institution() const { return FInstitution; }
    void SetInstitutionField(const QString &value) { FInstitution = value; }
    const QString &AcctNo() const { return FAcctNo; }
    void SetAcctNoField(const QString &value) { FAcctNo = value; }
    const QString &CardNo() const { return FCardNo; }
    void SetCardNoField(const QString &value) { FCardNo = value; }
    const QString &ClientNo() const { return FClientNo; }
    void SetClientNoField(const QString &value) { FClientNo = value; }
    Money AnnualRate() const { return FAnnualRate; }
    void SetAnnualRateField(Money value) { FAnnualRate = value; }
    bool LevyInterest() const { return FLevyInterest; }
    void SetLevyInterestField(bool value) { FLevyInterest = value; }
    Money LevyRate() const { return FLevyRate; }
    void SetLevyRateField(Money value) { FLevyRate = value; }
    const QString &ContactWay() const { return FContactWay; }
    void SetContactWayField(const QString &value) { FContactWay = value; }
    const QString &ContactPhone() const { return FContactPhone; }
    void SetContactPhoneField(const QString &value) { FContactPhone = value; }
    // The user's own note of the account's password (column AcctPassWord).
    const QString &PassWord() const { return FPassWord; }
    void SetPassWordField(const QString &value) { FPassWord = value; }
    bool IsSyncora() const { return FIsSyncora; }
    void SetIsSyncoraField(bool value) { FIsSyncora = value; }
    const QString &NetPlugIn() const { return FNetPlugIn; }
    void SetNetPlugInField(const QString &value) { FNetPlugIn = value; }
    const TDateTime &NetBalanceDate() const { return FNetBalanceDate; }
    void SetNetBalanceDateField(const TDateTime &value) { FNetBalanceDate = value; }
    Money NetBalance() const { return FNetBalance; }
    void SetNetBalanceField(Money value) { FNetBalance = value; }
    const QString &FinanceComment() const { return FFinanceComment; }
    void SetFinanceCommentField(const QString &value) { FFinanceComment = value; }
    const QString &GuidID() const { return FGuidID; }
    void SetGuidID(const QString &value) { FGuidID = value; }
    const TDateTime &CreateTime() const { return FCreateTime; }
    void SetCreateTime(const TDateTime &value) { FCreateTime = value; }
    const TDateTime &UpdateTime() const { return FUpdateTime; }
    void SetUpdateTime(const TDateTime &value) { FUpdateTime = value; }
    // The name in memory only (the item base's field).
    void SetNameField(const QString &value) { TVtCollectionItem::SetName(value); }
    bool ExtendLoaded() const { return FExtendLoaded; }

    // The global object of the owning list, else that of the open book;
    // raises when there is none.
    TGlobalObject &Global() const;

    // The kind sets of the account-type codes.
    // One balance in the account currency: 10, 11, 12, 14, 15, 24, 43, 44, 52, 80.
    static bool IsPlainKind(int acctType);
    // Several currencies: 13, 50.
    static bool IsMultiCurrKind(int acctType);
    // Quantities of objects: 20, 21, 22, 23, 25, 26.
    static bool IsHoldingKind(int acctType);
    // Balance rows per currency or object: the two sets above.
    static bool IsMultiHoldKind(int acctType);
    // Money accounts: 10 to 15, and 50.
    static bool IsCapitalKind(int acctType);

    static void RegisterTranDeleter(TAcctTranDeleter deleter);
    static bool HasTranDeleter();
    static void RegisterPlanCleaner(TAcctPlanCleaner cleaner);

protected:
    friend class TAccount;

    // Loads the detail row on the first read of a detail property.
    void EnsureExtend() const
    {
        if (!FExtendLoaded)
            const_cast<TAcctBasicItem *>(this)->LoadExtend();
    }
    // Raises, before anything is written, when the account has transactions
    // and no transaction deleter is registered.
    void RefuseDeleteWithoutTranDeleter() const;
    // The in-memory row of a new item that failed to be added.
    void RestoreAfterFailedAdd(int oldId, Money oldListOrder);
    // Add, Update and Delete of a kind with a detail row: the account row and
    // the detail row in one database transaction, reported under procName.
    // The detail row is loaded first, so what is written is the stored row
    // with the caller's edits.
    void AddWithDetail(const std::function<void()> &insertDetail, const QString &procName);
    void UpdateWithDetail(const std::function<void()> &updateDetail, const QString &procName);
    void DeleteWithDetail(const std::function<void()> &deleteDetail, const QString &procName);

    TAccountCategory FAcctCategory = acgCashBank;
    TAccountClass1 FAcctClass1 = ac1Asset;
    TAccountClass2 FAcctClass2 = ac2CurrentAsset;
    int FAcctUsage = 0;
    int FAcctType = 10;
    int FCurrID = 0;
    bool FMultiCurr = false;
    QString FAcctOwner;
    int FParentID = 0;
    int FGroupID = 0;
    int FRelateAcct = 0;
    bool FWriteOff = false;
    bool FHide = false;
    bool FAsAssetDebt = true;
    QString FFlag;
    QString FComment;
    int FUseCount = 0;
    Money FListOrder;
    QString FInstitution;
    QString FAcctNo;
    QString FCardNo;
    QString FClientNo;
    Money FAnnualRate;
    bool FLevyInterest = false;
    Money FLevyRate;
    QString FContactWay;
    QString FContactPhone;
    QString FPassWord;
    bool FIsSyncora = false;
    QString FNetPlugIn;
    TDateTime FNetBalanceDate;
    Money FNetBalance;
    QString FFinanceComment;
    QString FGuidID;
    TDateTime FCreateTime;
    TDateTime FUpdateTime;
    // The quantity of the single balance row of an account that is not
    // multi-holding; loaded with the list, kept by ChangeBalance.
    Money FBalance;
    bool FExtendLoaded = false;

private:
    // A multi-currency or holding account's value before the bound, at the
    // rates and prices of the day before it.
    Money DatedValue(const TDateTime &bound) const;
    // One column and UpdateTime of the account's row; WriteColumn reports a
    // failure under the setter's procedure name.
    void ExecColumn(const QString &column, const QVariant &value);
    bool WriteColumn(const QString &column, const QVariant &value, const QString &procName);
};

// ---------------------------------------------------------------------------
// Money accounts

class TAcctCapitalItem : public TAcctBasicItem
{
public:
    bool AllowTranType(TTranType value) const override;
};

class TAcctCashItem : public TAcctCapitalItem
{
public:
    TAcctCashItem();
};

class TAcctCurrentItem : public TAcctCapitalItem
{
public:
    TAcctCurrentItem();
};

class TAcctSecuCashItem : public TAcctCapitalItem
{
public:
    TAcctSecuCashItem();
};

class TAcctJuanItem : public TAcctCapitalItem
{
public:
    TAcctJuanItem();
};

class TAcctForeignItem : public TAcctCapitalItem
{
public:
    TAcctForeignItem();
    bool AllowTranType(TTranType value) const override;
    // Each line with the name of its currency on the account side
    // (CurrIDAName) and of the object on the other side (ObjeIDBName),
    // ordered by date and transaction ID.
    TVtQueryPtr LoadFromDB(const TDateTime &fromDate, const TDateTime &toDate) override;
    QString RegisterSql() const override { return {}; }
};

// One statement cycle of a card: from one bill date to the day before the
// next, so every day lies in exactly one cycle. With LastInBill (and always
// for month-end bills) a bill-day purchase closes the cycle drawn that day,
// else it opens the next.
struct TCardBillCycle
{
    TDateTime Start;   // first day of the cycle
    TDateTime LastDay; // last day of the cycle
    TDateTime Next;    // the day after the last day
    TDateTime DueDate; // the day the statement is due
};

class TAcctCardItem : public TAcctCapitalItem
{
public:
    TAcctCardItem();

    void Assign(const TPersistent &source) override;
    void Add() override;
    void Update() override;
    void Delete() override;
    void LoadExtend() override;
    bool AllowTranType(TTranType value) const override;

    // Detail properties; CardType, OverLimit and PayLoanDay load the row first.
    QString CardType() const { EnsureExtend(); return FCardType; }
    void SetCardTypeField(const QString &value) { FCardType = value; }
    Money OverLimit() const { EnsureExtend(); return FOverLimit; }
    void SetOverLimitField(Money value) { FOverLimit = value; }
    bool PayIsDefer() const { return FPayIsDefer; }
    void SetPayIsDeferField(bool value) { FPayIsDefer = value; }
    int PayLoanDay() const { EnsureExtend(); return FPayLoanDay; }
    void SetPayLoanDayField(int value) { FPayLoanDay = value; }
    int BillDay() const { return FBillDay; }
    void SetBillDayField(int value) { FBillDay = value; }
    bool LastInBill() const { return FLastInBill; }
    void SetLastInBillField(bool value) { FLastInBill = value; }
    bool MonthEndBillDay() const { return FMonthEndBillDay; }
    void SetMonthEndBillDayField(bool value) { FMonthEndBillDay = value; }

    // Single-column setters of the detail row (as those of the base).
    bool SetBillDay(int value);
    bool SetCardType(const QString &value);
    bool SetLastInBill(bool value);
    bool SetOverLimit(Money value);
    bool SetPayIsDefer(bool value);
    bool SetMonthEndBillDay(bool value);
    bool SetPayLoanDay(int value);

    // Billing, by the stored rule (each loads the detail row first); "today"
    // is TDateTime::Today(). A bill date is day BillDay of its month (the
    // month's last day when shorter), or the month's last day with
    // MonthEndBillDay. A purchase after the bill date, or on it without
    // LastInBill, falls into the next month's bill. A bill is due PayLoanDay
    // days after its date with PayIsDefer, else on day PayLoanDay of the
    // bill's month when that comes after the bill date, otherwise of the
    // month after.
    // The due date of the bill that a purchase on tranDate falls into.
    TDateTime GetLastPayDay(const TDateTime &tranDate) const;
    // The bill date of a month by the stored rule (loads the detail row).
    TDateTime BillDate(int year, int month) const;
    // The cycle that starts at that month's bill; it is drawn on the next
    // month's bill date and due on the ledger's due date of a purchase on
    // its last day.
    TCardBillCycle BillCycle(int year, int month) const;
    // The current bill is the last one drawn on or before today: a bill
    // stays current until the next is drawn, so its due date, often in the
    // month after, is the one to pay. GetCurrentBillDay is its date,
    // GetPriorBillDay the bill date before it (where its cycle starts).
    TDateTime GetCurrentBillDay() const;
    TDateTime GetPriorBillDay() const;
    // The cycle the current bill closes.
    TCardBillCycle CurrentBillCycle() const;
    // The due date of the current bill.
    TDateTime GetCurrentPayDay() const;
    // What is still to pay on the current bill: the amount it asks for (what
    // the card owes at the end of its cycle, as its statement shows it, each
    // currency owed converted to the card's at its current rate) less the
    // money paid into the card since the bill was drawn, up to today. An
    // instalment purchase counts by its instalments dated up to the bill.
    // 0 or less when nothing is left to pay.
    Money GetShouldPay() const;
    // The base register with, after ShortName, the line's currency (CurrIDA)
    // and its name (ChineseName), and after CreditA the line in the base
    // currency (RMBAmount).
    TVtQueryPtr LoadFromDB(const TDateTime &fromDate, const TDateTime &toDate) override;
    QString RegisterSql() const override;

protected:
    QString FCardType;
    Money FOverLimit;
    bool FPayIsDefer = false;
    int FPayLoanDay = 1;
    int FBillDay = 1;
    bool FLastInBill = false;
    bool FMonthEndBillDay = false;

private:
    static const vtacct::TDetailTable<TAcctCardItem> &Details();
    // The due date of a bill drawn on billDate.
    TDateTime DueDate(const TDateTime &billDate) const;
};

class TAcctFixItem : public TAcctCapitalItem
{
public:
    TAcctFixItem();

    void Assign(const TPersistent &source) override;
    void Add() override;
    void Update() override;
    void Delete() override;
    void LoadExtend() override;
    bool AllowTranType(TTranType value) const override;

    // Detail properties; FixType and FixFlag read the field, the others (and
    // GetFixFlag) load the row first.
    int FixType() const { return FFixType; }
    void SetFixType(int value) { FFixType = value; }
    int FixMonth() const { EnsureExtend(); return FFixMonth; }
    void SetFixMonthField(int value) { FFixMonth = value; }
    Money FixAmount() const { EnsureExtend(); return FFixAmount; }
    void SetFixAmountField(Money value) { FFixAmount = value; }
    Money FixEndAmount() const { EnsureExtend(); return FFixEndAmount; }
    void SetFixEndAmountField(Money value) { FFixEndAmount = value; }
    TDateTime FixOpenDate() const { EnsureExtend(); return FFixOpenDate; }
    void SetFixOpenDateField(const TDateTime &value) { FFixOpenDate = value; }
    TDateTime FixEndDate() const { EnsureExtend(); return FFixEndDate; }
    void SetFixEndDateField(const TDateTime &value) { FFixEndDate = value; }
    bool FixContinue() const { EnsureExtend(); return FFixContinue; }
    void SetFixContinueField(bool value) { FFixContinue = value; }
    const QString &FixFlag() const { return FFixFlag; }
    QString GetFixFlag() const { EnsureExtend(); return FFixFlag; }
    void SetFixFlagField(const QString &value) { FFixFlag = value; }

    // Single-column setters of the detail row (as those of the base).
    bool SetFixMonth(int value);
    bool SetFixAmount(Money value);
    bool SetFixEndAmount(Money value);
    bool SetFixOpenDate(const TDateTime &value);
    bool SetFixEndDate(const TDateTime &value);
    bool SetFixContinue(bool value);
    bool SetFixFlag(const QString &value);

protected:
    int FFixType = 0;
    int FFixMonth = 1;
    Money FFixAmount;
    Money FFixEndAmount;
    TDateTime FFixOpenDate;
    TDateTime FFixEndDate;
    bool FFixContinue = false;
    QString FFixFlag;

private:
    static const vtacct::TDetailTable<TAcctFixItem> &Details();
};

// ---------------------------------------------------------------------------
// Investment accounts

class TAcctInveItem : public TAcctBasicItem
{
public:
    TAcctInveItem();

    using TAcctBasicItem::LoadFromDB;
    // The register of one object: the records whose object on the account's
    // own side is that object, both days whole; the caller closes the query.
    TVtQueryPtr LoadFromDB(const TDateTime &fromDate, const TDateTime &toDate, int objeId);
};

// The fee-schedule row that charges a security in a securities account: the
// security's market and the twelve rates of InfoSecurityFee in column order
// (BuyTaxRate, SellTaxRate, BuyCommRate, MinBuyComm, SellCommRate,
// MinSellComm, SpecialFee, AccountRate, MinAccount, SettleRate, MaxSettle,
// ManageRate); all 0 when the schedule has no row for the market.
struct TSecuFeeAmount;

struct TSecuFeeSchedule
{
    QString Market;
    int ScheduleID = 0;
    std::array<Money, 12> Rates{};
};

class TAcctSecurityItem : public TAcctInveItem
{
public:
    TAcctSecurityItem();

    void Assign(const TPersistent &source) override;
    void Add() override;
    void Update() override;
    // Also removes its detail row (the base removes its fee schedule).
    void Delete() override;
    void LoadExtend() override;
    bool AllowTranType(TTranType value) const override;

    // Detail properties; each loads the row first.
    QString HolderCode1() const { EnsureExtend(); return FHolderCode1; }
    void SetHolderCode1Field(const QString &value) { FHolderCode1 = value; }
    QString HolderCode2() const { EnsureExtend(); return FHolderCode2; }
    void SetHolderCode2Field(const QString &value) { FHolderCode2 = value; }
    QString SecuType() const { EnsureExtend(); return FSecuType; }
    void SetSecuType(const QString &value) { FSecuType = value; }
    int AcctFeeID() const { EnsureExtend(); return FAcctFeeID; }
    void SetAcctFeeID(int value) { FAcctFeeID = value; }
    // The detail-setter pattern: the column and the account's UpdateTime,
    // then the field.
    bool SetHolderCode1(const QString &value);
    bool SetHolderCode2(const QString &value);

    // The account's own schedule once it has rows for any market, else the
    // default schedule 0; the market from the security's catalogue row.
    static TSecuFeeSchedule FeeSchedule(int acctId, const QString &stockCode, TGlobalObject *global = nullptr);
    // The costs of buying and of selling shares at price (both at the same
    // price) under the account's fee schedule for the security's market.
    static void CalcStockFee(int acctId, const QString &stockCode, Money price, Money shares, TSecuFeeAmount &result,
                             TGlobalObject *global = nullptr);
    // The break-even selling price of a holding: (shares x cost + the selling
    // fee at cost) / shares; never negative, 0 for no shares.
    static Money CalcBBPrice(int acctId, const QString &stockCode, Money costPrice, Money shares,
                             TGlobalObject *global = nullptr);

protected:
    QString FHolderCode1;
    QString FHolderCode2;
    QString FSecuType;
    int FAcctFeeID = 0;
};

class TAcctOpenFundItem : public TAcctInveItem
{
public:
    TAcctOpenFundItem();
    bool AllowTranType(TTranType value) const override;
    // The price at which selling the holding recovers its cost and the
    // redemption fee (ShRate percent of the holding at cost); 0 for no units.
    static Money CalcBBPrice(int acctId, int objeId, Money costPrice, Money shares, TGlobalObject *global = nullptr);
};

class TAcctBondItem : public TAcctInveItem
{
public:
    TAcctBondItem();
    bool AllowTranType(TTranType value) const override;
};

class TAcctOtherInveItem : public TAcctInveItem
{
public:
    TAcctOtherInveItem();
    bool AllowTranType(TTranType value) const override;
    // The cost price itself; 0 for no units.
    static Money CalcBBPrice(int acctId, int objeId, Money costPrice, Money shares, TGlobalObject *global = nullptr);
};

class TAcctBankItem : public TAcctInveItem
{
public:
    TAcctBankItem();
    bool AllowTranType(TTranType value) const override;
};

class TAcctGoldItem : public TAcctInveItem
{
public:
    TAcctGoldItem();
    bool AllowTranType(TTranType value) const override;
    // The cost price itself; 0 for no units.
    static Money CalcBBPrice(int acctId, int objeId, Money costPrice, Money shares, TGlobalObject *global = nullptr);
};

class TAcctTrustItem : public TAcctInveItem
{
public:
    TAcctTrustItem();
};

class TAcctFutureItem : public TAcctInveItem
{
public:
    TAcctFutureItem();
};

// ---------------------------------------------------------------------------
// Loans given and taken

class TAcctRightDebtItem : public TAcctBasicItem
{
public:
    TAcctRightDebtItem();

    void Assign(const TPersistent &source) override;
    // Also writes the first interest-rate row, dated at the loan's start.
    void Add() override;
    void Update() override;
    // Also removes the interest-rate history.
    void Delete() override;
    void LoadExtend() override;
    bool AllowTranType(TTranType value) const override;

    // Detail properties; each loads the row first.
    int RightDebtAttr() const { EnsureExtend(); return FRightDebtAttr; }
    void SetRightDebtAttrField(int value) { FRightDebtAttr = value; }
    TDateTime LoanOpenDate() const { EnsureExtend(); return FLoanOpenDate; }
    void SetLoanOpenDateField(const TDateTime &value) { FLoanOpenDate = value; }
    int LoanMonths() const { EnsureExtend(); return FLoanMonths; }
    void SetLoanMonthsField(int value) { FLoanMonths = value; }
    TDateTime LoanEndDate() const { EnsureExtend(); return FLoanEndDate; }
    void SetLoanEndDateField(const TDateTime &value) { FLoanEndDate = value; }
    QString Party() const { EnsureExtend(); return FParty; }
    void SetPartyField(const QString &value) { FParty = value; }
    QString Warrantor() const { EnsureExtend(); return FWarrantor; }
    void SetWarrantorField(const QString &value) { FWarrantor = value; }
    Money LoanAmount() const { EnsureExtend(); return FLoanAmount; }
    void SetLoanAmountField(Money value) { FLoanAmount = value; }
    // Percent.
    Money LoanAnnualRate() const { EnsureExtend(); return FLoanAnnualRate; }
    void SetLoanAnnualRate(Money value) { FLoanAnnualRate = value; }
    int PayMode() const { EnsureExtend(); return FPayMode; }
    void SetPayModeField(int value) { FPayMode = value; }
    int TotalTimes() const { EnsureExtend(); return FTotalTimes; }
    void SetTotalTimes(int value) { FTotalTimes = value; }
    int PayPeriod() const { EnsureExtend(); return FPayPeriod; }
    void SetPayPeriodField(int value) { FPayPeriod = value; }
    Money EveryAmount() const { EnsureExtend(); return FEveryAmount; }
    void SetEveryAmount(Money value) { FEveryAmount = value; }
    int LoanAssetID() const { EnsureExtend(); return FLoanAssetID; }
    void SetLoanAssetIDField(int value) { FLoanAssetID = value; }
    int LeftTimes() const { EnsureExtend(); return FLeftTimes; }
    void SetLeftTimes(int value) { FLeftTimes = value; }
    Money LeftAmount() const { EnsureExtend(); return FLeftAmount; }
    void SetLeftAmount(Money value) { FLeftAmount = value; }
    Money BalloonEnd() const { EnsureExtend(); return FBalloonEnd; }
    void SetBalloonEndField(Money value) { FBalloonEnd = value; }
    int RateType() const { EnsureExtend(); return FRateType; }
    void SetRateTypeField(int value) { FRateType = value; }
    TDateTime FirstPayDate() const { EnsureExtend(); return FFirstPayDate; }
    void SetFirstPayDateField(const TDateTime &value) { FFirstPayDate = value; }

    // Single-column setters of the detail row (as those of the base).
    bool SetRightDebtAttr(int value);
    bool SetLoanOpenDate(const TDateTime &value);
    bool SetLoanMonths(int value);
    bool SetLoanEndDate(const TDateTime &value);
    // These two also offer a named party to the contacts ("未分类").
    bool SetParty(const QString &value);
    bool SetWarrantor(const QString &value);
    bool SetLoanAmount(Money value);
    bool SetPayMode(int value);
    bool SetPayPeriod(int value);
    bool SetLoanAssetID(int value);
    bool SetBalloonEnd(Money value);
    bool SetRateType(int value);
    bool SetFirstPayDate(const TDateTime &value);

    // Recalculates the instalment plan on what is owed now (the absolute
    // balance): leftTimes instalments every payPeriod months at annualRate
    // percent, one fewer when the last one is a balloon. Stores the plan
    // (TotalTimes = payedTimes + leftTimes) and returns the total interest.
    Money SetTotalTimes(int payedTimes, int leftTimes, int payPeriod, Money annualRate);

    // Every record of the account, whatever the dates, with the cash amount
    // that settled it (CashAmount), the number of cash accounts (CashCount)
    // and the first cash account's name (AcctName).
    TVtQueryPtr LoadFromDB(const TDateTime &fromDate, const TDateTime &toDate) override;
    QString RegisterSql() const override { return {}; }
    static TVtQueryPtr LoadCashRegister(TGlobalObject &global, int acctId);

protected:
    int FRightDebtAttr = 0;
    TDateTime FLoanOpenDate;
    int FLoanMonths = 0;
    TDateTime FLoanEndDate;
    QString FParty;
    QString FWarrantor;
    Money FLoanAmount;
    Money FLoanAnnualRate;
    int FPayMode = 0;
    int FTotalTimes = 0;
    int FPayPeriod = 0;
    Money FEveryAmount;
    int FLoanAssetID = 0;
    int FLeftTimes = 0;
    Money FLeftAmount;
    Money FBalloonEnd;
    int FRateType = 0;
    TDateTime FFirstPayDate;

private:
    static const vtacct::TDetailTable<TAcctRightDebtItem> &Details();
    bool SetContactColumn(QString TAcctRightDebtItem::*field, const QString &value);
};

// One line of a loan's rate-change table (AcctRightDebtRate): the annual
// rate (percent) from that date on.
struct TRepayRate
{
    TDateTime ChangeDate;
    Money AnnualRate;
};
using TRepayRateList = QList<TRepayRate>;

// The rate-change table of an account in ascending date order.
TRepayRateList LoadRepayRateList(TGlobalObject &global, int acctId);
// The rate of the newest change not after date (compared by day), to four
// decimals; 0 when every change is later. The repayment schedule and the
// next instalment both read a loan's rate through it.
Money RateAtDate(const TRepayRateList &rates, const TDateTime &date);

class TAcctRightItem : public TAcctRightDebtItem
{
public:
    TAcctRightItem();
};

class TAcctDebtItem : public TAcctRightDebtItem
{
public:
    TAcctDebtItem();
};

// ---------------------------------------------------------------------------
// Other kinds

class TAcctCarItem : public TAcctBasicItem
{
public:
    TAcctCarItem();
};

class TAcctHouseItem : public TAcctBasicItem
{
public:
    TAcctHouseItem();
};

class TAcctValuableItem : public TAcctBasicItem
{
public:
    TAcctValuableItem();
    bool AllowTranType(TTranType value) const override;
    // The register of loans: every record with the cash account that settled it.
    TVtQueryPtr LoadFromDB(const TDateTime &fromDate, const TDateTime &toDate) override;
    QString RegisterSql() const override { return {}; }
};

class TAcctInventoryItem : public TAcctBasicItem
{
public:
    TAcctInventoryItem();
};

class TAcctInsureItem : public TAcctBasicItem
{
public:
    TAcctInsureItem();

    void Assign(const TPersistent &source) override;
    void Add() override;
    void Update() override;
    void Delete() override;
    void LoadExtend() override;
    bool AllowTranType(TTranType value) const override;
    // A policy counts as a money account when it has a cash value.
    bool GetIsCapitalAccount() const override;

    // Detail properties; each loads the row first.
    QString InsureClass() const { EnsureExtend(); return FInsureClass; }
    void SetInsureClassField(const QString &value) { FInsureClass = value; }
    QString InsureType() const { EnsureExtend(); return FInsureType; }
    void SetInsureTypeField(const QString &value) { FInsureType = value; }
    QString InsureInstitution() const { EnsureExtend(); return FInsureInstitution; }
    void SetInsureInstitutionField(const QString &value) { FInsureInstitution = value; }
    QString InsureOwner() const { EnsureExtend(); return FInsureOwner; }
    void SetInsureOwnerField(const QString &value) { FInsureOwner = value; }
    QString Beneficiary() const { EnsureExtend(); return FBeneficiary; }
    void SetBeneficiaryField(const QString &value) { FBeneficiary = value; }
    QString Insurer() const { EnsureExtend(); return FInsurer; }
    void SetInsurerField(const QString &value) { FInsurer = value; }
    Money InsureAmount() const { EnsureExtend(); return FInsureAmount; }
    void SetInsureAmountField(Money value) { FInsureAmount = value; }
    TDateTime InsureOpenDate() const { EnsureExtend(); return FInsureOpenDate; }
    void SetInsureOpenDateField(const TDateTime &value) { FInsureOpenDate = value; }
    TDateTime InsureEndDate() const { EnsureExtend(); return FInsureEndDate; }
    void SetInsureEndDateField(const TDateTime &value) { FInsureEndDate = value; }
    int FeeYear() const { EnsureExtend(); return FFeeYear; }
    void SetFeeYearField(int value) { FFeeYear = value; }
    bool LifeTime() const { EnsureExtend(); return FLifeTime; }
    void SetLifeTimeField(bool value) { FLifeTime = value; }
    QString InsurePaper() const { EnsureExtend(); return FInsurePaper; }
    void SetInsurePaperField(const QString &value) { FInsurePaper = value; }
    QString InsureCity() const { EnsureExtend(); return FInsureCity; }
    void SetInsureCityField(const QString &value) { FInsureCity = value; }
    bool CashValue() const { EnsureExtend(); return FCashValue; }
    void SetCashValueField(bool value) { FCashValue = value; }

    // Single-column setters of the detail row (as those of the base).
    bool SetInsureClass(const QString &value);
    bool SetInsureType(const QString &value);
    bool SetInsureInstitution(const QString &value);
    bool SetInsureOwner(const QString &value);
    bool SetBeneficiary(const QString &value);
    bool SetInsurer(const QString &value);
    bool SetInsurePaper(const QString &value);
    bool SetInsureCity(const QString &value);
    bool SetInsureAmount(Money value);
    bool SetInsureOpenDate(const TDateTime &value);
    bool SetInsureEndDate(const TDateTime &value);
    bool SetFeeYear(int value);
    bool SetLifeTime(bool value);
    bool SetCashValue(bool value);

protected:
    QString FInsureClass;
    QString FInsureType;
    QString FInsureInstitution;
    QString FInsureOwner;
    QString FBeneficiary;
    QString FInsurer;
    Money FInsureAmount;
    TDateTime FInsureOpenDate;
    TDateTime FInsureEndDate;
    int FFeeYear = 0;
    bool FLifeTime = true;
    QString FInsurePaper;
    QString FInsureCity;
    bool FCashValue = false;

private:
    static const vtacct::TDetailTable<TAcctInsureItem> &Details();
};

// ---------------------------------------------------------------------------
// Account list

class TAccount : public TVtCollection
{
public:
    // A list of the given book; with none, the list works on the open book.
    explicit TAccount(TGlobalObject *global = nullptr);

    // Appends every account of the book (AcctID from the account range up),
    // ordered by ListOrder and AcctType, each as the class of its type code,
    // with the cached quantity of its single balance row.
    void LoadFromDB() override;

    TAcctBasicItem *Items(int index) const { return static_cast<TAcctBasicItem *>(TVtCollection::Items(index)); }
    TAcctBasicItem *GetItem(int index) const { return Items(index); }
    // Copies the value into the item at that position.
    void SetItem(int index, const TAcctBasicItem &value) { Items(index)->Assign(value); }

    TAcctBasicItem *FindItemID(int id) const override;
    // The first account of exactly that name (no trimming, case counts).
    TAcctBasicItem *FindItemName(const QString &name) const override;
    TAcctBasicItem *FindItemByGuid(const QString &guid) const;
    bool HasItemByGuid(const QString &guid) const { return FindItemByGuid(guid) != nullptr; }
    TAcctBasicItem *FindItemByNameType(const QString &name, int acctType) const;
    bool HasItemByNameType(const QString &name, int acctType) const
    {
        return FindItemByNameType(name, acctType) != nullptr;
    }
    // False outside the account range (below it, or a category's ID), else
    // whether an account has that ID.
    bool ExistAcct(int acctId) const;
    // The account's type code; 0 when there is no such account.
    int GetAcctType(int acctId) const;
    // The account's currency; the base currency when there is no such account.
    int GetAcctCurrID(int acctId) const;
    // By type code alone: 10 to 15 or 50.
    bool IsCapitalAccount(int acctId) const;
    bool IsCashAccount(int acctId) const;
    // By type code alone: the holding kinds.
    bool IsSecuAttrAccount(int acctId) const;

    // The proposed name of a new account of that type: the type's name and
    // the number of stored accounts of the type plus one (receivables, loans
    // and lending accounts are counted together).
    QString GetNextAcctName(int acctType);
    // The household inventory that counts in assets, in the base currency.
    Money GetInventoryValue();
    // Every account's base balance plus the inventory.
    Money NetBalance();
    // The net-worth totals now, in the base currency.
    void CalcBalance(TAcctBalanceType &value);
    // The totals at the end of that date in the base currency, each account
    // converted at the rate of that date.
    void CalcBalance(const TDateTime &date, TAcctBalanceType &value);

    // The global object the list works on; raises when there is none.
    TGlobalObject &Global() const;

private:
    void AddTotals(TAcctBasicItem *item, Money amount, TAcctBalanceType &value) const;
    void FinishTotals(TAcctBalanceType &value);

    TGlobalObject *FGlobal;
};

// ---------------------------------------------------------------------------
// Account groups

class TAcctGroupItem : public TVtCollectionItem
{
public:
    TAcctGroupItem();

    // From another group: its own fields (not AcctCategory, AcctClass1,
    // AcctClass2 and the type code); then the identity of the item base.
    void Assign(const TPersistent &source) override;
    // Takes the next group ID and writes the row; the item keeps ID 0 when the
    // write fails.
    void Add() override;
    // Rewrites the row but UseCount; UpdateTime is written as the field holds it.
    void Update() override;
    // Deletes the row; the group's accounts become ungrouped.
    void Delete() override;

    virtual int NextID();
    virtual bool SetComment(const QString &value);
    bool SetGroupType(TAcctGroupType value);
    bool SetInstitution(const QString &value);
    bool SetAcctNo(const QString &value);
    bool SetCardNo(const QString &value);
    bool SetClientNo(const QString &value);
    bool SetAnnualRate(Money value);
    bool SetLevyInterest(bool value);
    bool SetLevyRate(Money value);
    bool SetContactWay(const QString &value);
    bool SetContactPhone(const QString &value);
    bool SetPassWord(const QString &value);
    bool SetIsSyncora(bool value);
    bool SetNetPlugIn(const QString &value);
    bool SetNetBalanceDate(const TDateTime &value);
    bool SetNetBalance(Money value);
    bool SetFinanceComment(const QString &value);

    // The base-currency balances of the group's accounts added up.
    Money GetBaseBalance() const;

    TAccountCategory AcctCategory() const { return FAcctCategory; }
    void SetAcctCategory(TAccountCategory value) { FAcctCategory = value; }
    TAccountClass1 AcctClass1() const { return FAcctClass1; }
    void SetAcctClass1(TAccountClass1 value) { FAcctClass1 = value; }
    TAccountClass2 AcctClass2() const { return FAcctClass2; }
    void SetAcctClass2(TAccountClass2 value) { FAcctClass2 = value; }
    // 1, the code of a group in the account-type table.
    int AcctType() const { return FAcctType; }
    TAcctGroupType GroupType() const { return FGroupType; }
    void SetGroupTypeField(TAcctGroupType value) { FGroupType = value; }
    const QString &Comment() const { return FComment; }
    void SetCommentField(const QString &value) { FComment = value; }
    int UseCount() const { return FUseCount; }
    void SetUseCount(int value) { FUseCount = value; }
    int ListOrder() const { return FListOrder; }
    void SetListOrder(int value) { FListOrder = value; }
    const QString &Institution() const { return FInstitution; }
    void SetInstitutionField(const QString &value) { FInstitution = value; }
    const QString &AcctNo() const { return FAcctNo; }
    void SetAcctNoField(const QString &value) { FAcctNo = value; }
    const QString &CardNo() const { return FCardNo; }
    void SetCardNoField(const QString &value) { FCardNo = value; }
    const QString &ClientNo() const { return FClientNo; }
    void SetClientNoField(const QString &value) { FClientNo = value; }
    Money AnnualRate() const { return FAnnualRate; }
    void SetAnnualRateField(Money value) { FAnnualRate = value; }
    bool LevyInterest() const { return FLevyInterest; }
    void SetLevyInterestField(bool value) { FLevyInterest = value; }
    Money LevyRate() const { return FLevyRate; }
    void SetLevyRateField(Money value) { FLevyRate = value; }
    const QString &ContactWay() const { return FContactWay; }
    void SetContactWayField(const QString &value) { FContactWay = value; }
    const QString &ContactPhone() const { return FContactPhone; }
    void SetContactPhoneField(const QString &value) { FContactPhone = value; }
    const QString &PassWord() const { return FPassWord; }
    void SetPassWordField(const QString &value) { FPassWord = value; }
    bool IsSyncora() const { return FIsSyncora; }
    void SetIsSyncoraField(bool value) { FIsSyncora = value; }
    const QString &NetPlugIn() const { return FNetPlugIn; }
    void SetNetPlugInField(const QString &value) { FNetPlugIn = value; }
    const TDateTime &NetBalanceDate() const { return FNetBalanceDate; }
    void SetNetBalanceDateField(const TDateTime &value) { FNetBalanceDate = value; }
    Money NetBalance() const { return FNetBalance; }
    void SetNetBalanceField(Money value) { FNetBalance = value; }
    const QString &FinanceComment() const { return FFinanceComment; }
    void SetFinanceCommentField(const QString &value) { FFinanceComment = value; }
    const QString &GuidID() const { return FGuidID; }
    void SetGuidID(const QString &value) { FGuidID = value; }
    const TDateTime &CreateTime() const { return FCreateTime; }
    void SetCreateTime(const TDateTime &value) { FCreateTime = value; }
    const TDateTime &UpdateTime() const { return FUpdateTime; }
    void SetUpdateTime(const TDateTime &value) { FUpdateTime = value; }

    // The global object of the owning list, else that of the open book;
    // raises when there is none.
    TGlobalObject &Global() const;

private:
    friend class TAcctGroup;
    bool WriteColumn(const QString &column, const QVariant &value, const QString &procName);

    TAccountCategory FAcctCategory = acgRegister;
    TAccountClass1 FAcctClass1 = ac1None;
    TAccountClass2 FAcctClass2 = ac2None;
    int FAcctType = 1;
    TAcctGroupType FGroupType = agtComm;
    QString FComment;
    int FUseCount = 0;
    int FListOrder = 0;
    QString FInstitution;
    QString FAcctNo;
    QString FCardNo;
    QString FClientNo;
    Money FAnnualRate;
    bool FLevyInterest = false;
    Money FLevyRate;
    QString FContactWay;
    QString FContactPhone;
    QString FPassWord;
    bool FIsSyncora = false;
    QString FNetPlugIn;
    TDateTime FNetBalanceDate;
    Money FNetBalance;
    QString FFinanceComment;
    QString FGuidID;
    TDateTime FCreateTime;
    TDateTime FUpdateTime;
};

class TAcctGroup : public TVtCollection
{
public:
    // A list of the given book; with none, the list works on the open book.
    explicit TAcctGroup(TGlobalObject *global = nullptr);

    // Empties the list and loads every group with an ID above 0, in the order
    // the book returns them.
    void LoadFromDB() override;
    // False below the group range, else whether a group has that ID.
    bool ExistGroup(int groupId) const;

    TAcctGroupItem *Items(int index) const { return static_cast<TAcctGroupItem *>(TVtCollection::Items(index)); }
    TAcctGroupItem *GetItem(int index) const { return Items(index); }
    void SetItem(int index, const TAcctGroupItem &value) { Items(index)->Assign(value); }

    // The global object the list works on; raises when there is none.
    TGlobalObject &Global() const;

private:
    TGlobalObject *FGlobal;
};

// ---------------------------------------------------------------------------
// The lists of the global object. Created (and loaded) on first use once the
// ledger is registered (VtRegisterLedger); null before.

TAccount *AcctList(TGlobalObject &global);
TAcctGroup *AcctGroupList(TGlobalObject &global);
