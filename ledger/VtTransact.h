// The transaction model: one object per transaction record, stored once in
// TranRecord (with its main detail row in TranDetail) and posted as
// double-entry ledger lines in TranBill.
//
// Ledger lines. AcctID of a line is an account (AcctType 0) or an
// income/expense category (AcctType 1). On an account line Debit is money into
// the account and Credit money out; a category line carries the counter side
// (an expense category is debited, an income category credited). Every account
// line sends one balance notice to its account (TGlobalObject::ChangeBalance,
// asAdd when posted, asDelete with the same amounts when taken back); every
// category line sends one alert request (alInex) and raises the category's
// UseCount.
//
// Shapes (RecordAttr): a single record; the master of a multi-account
// transaction, whose AcctList names further accounts, each stored as an extra
// row (raMultiSlave) sharing the master's BillID and GuidID; or one record of a
// multi-record transaction (handled like a single one here). Loading any row of
// a multi-account transaction loads its master. Modifying a multi-account
// transaction writes it anew under a new TranID: callers take the ID from the
// object afterwards.
//
// Protocol. Add and Modify run the type's rules first; a refusal returns false
// with a Chinese message in RulesErrorMsg and writes nothing. Database errors
// come out as EVtError carrying the unit and procedure lines of every level.
// The transaction classes never begin, commit or roll back a database
// transaction: their callers do.
#pragma once

#include "VtAccount.h"

#include <QSet>
#include <optional>

class TTransact;

// ---------------------------------------------------------------------------
// Ledger line

class TTranBill : public TPersistent
{
public:
    // A line of the given book; with none, the line works on the open book.
    explicit TTranBill(TGlobalObject *global = nullptr);

    // Today's date, type ttAdjust, the base currency, CashFlow and GainLoss
    // true, everything else 0.
    void InitField();
    // Inserts the line; a category line raises the category's UseCount.
    void Add();
    // Removes every line of the line's TranID.
    void Delete();

    int TranID() const { return FTranID; }
    void SetTranID(int value) { FTranID = value; }
    const TDateTime &TranDate() const { return FTranDate; }
    void SetTranDate(const TDateTime &value) { FTranDate = value; }
    TTranType TranType() const { return FTranType; }
    void SetTranType(TTranType value) { FTranType = value; }
    int AcctID() const { return FAcctID; }
    void SetAcctID(int value) { FAcctID = value; }
    int RelateAcct() const { return FRelateAcct; }
    void SetRelateAcct(int value) { FRelateAcct = value; }
    int CurrID() const { return FCurrID; }
    void SetCurrID(int value) { FCurrID = value; }
    Money Debit() const { return FDebit; }
    void SetDebit(Money value) { FDebit = value; }
    Money Credit() const { return FCredit; }
    void SetCredit(Money value) { FCredit = value; }
    int ObjeID() const { return FObjeID; }
    void SetObjeID(int value) { FObjeID = value; }
    Money Quantity() const { return FQuantity; }
    void SetQuantity(Money value) { FQuantity = value; }
    Money SoldQuantity() const { return FSoldQuantity; }
    void SetSoldQuantity(Money value) { FSoldQuantity = value; }
    Money Amount() const { return FAmount; }
    void SetAmount(Money value) { FAmount = value; }
    bool CashFlow() const { return FCashFlow; }
    void SetCashFlow(bool value) { FCashFlow = value; }
    bool GainLoss() const { return FGainLoss; }
    void SetGainLoss(bool value) { FGainLoss = value; }
    int DetailID() const { return FDetailID; }
    void SetDetailID(int value) { FDetailID = value; }
    int BillID() const { return FBillID; }
    void SetBillID(int value) { FBillID = value; }
    // 0 an account line, 1 a category line.
    int AcctType() const { return FAcctType; }
    void SetAcctType(int value) { FAcctType = value; }

    void SetGlobal(TGlobalObject *global) { FGlobal = global; }

private:
    TGlobalObject *FGlobal;
    int FTranID = 0;
    TDateTime FTranDate;
    TTranType FTranType = ttAdjust;
    int FAcctID = 0;
    int FRelateAcct = 0;
    int FCurrID = 0;
    Money FDebit;
    Money FCredit;
    int FObjeID = 0;
    Money FQuantity;
    Money FSoldQuantity;
    Money FAmount;
    bool FCashFlow = true;
    bool FGainLoss = true;
    int FDetailID = 0;
    int FBillID = 0;
    int FAcctType = 0;
};

// ---------------------------------------------------------------------------
// Stored state of a transaction (the old state during a modify, and the
// clipboard's copy). Copying a record copies the three lists.

struct TTransactRec
{
    int ID = 0;
    int TranID = 0;
    int BillID = 0;
    TDateTime TranDate;
    TTranType TranType = ttNone;
    int AcctIDA = 0;
    int CurrIDA = 0;
    Money DebitA;
    Money CreditA;
    int ObjeIDA = 0;
    int AcctIDB = 0;
    int CurrIDB = 0;
    Money DebitB;
    Money CreditB;
    int ObjeIDB = 0;
    Money Quantity;
    Money Price;
    Money IParam;
    int CParam = 0;
    Money Fee;
    Money Amount;
    QString WParam;
    QString LParam;
    bool ValidFlag = false;
    QString CheckFlag;
    int InputWay = 0;
    int BookID = 0;
    int PlanID = 0;
    QString TranIcon;
    bool FollowUp = false;
    bool Attached = false;
    bool InBudget = false;
    int DetailID = 0;
    QString TranNum;
    QString TranPlace;
    QString TranTag;
    Money TranBalance;
    int CategoryID = 0;
    QString Payee;
    QString Comment;
    QString GuidID;
    TDateTime CreateTime;
    TDateTime UpdateTime;
    TRecordAttr RecordAttr = raSingle;
    QString FITID;
    QString CashAcctName;
    int SystemCategory = 0;
    Money ProLost;
    int ProLostCateGory = 0;
    QStringList AcctList;
    QStringList CurrList;
    QStringList AmountList;
};

// ---------------------------------------------------------------------------
// Transaction base

class TTransact : public TPersistent
{
public:
    // A transaction of the given book; with none, it works on the open book.
    // ActionState asAdd, CashEnterWay ewDebit, then InitField.
    explicit TTransact(TGlobalObject *global = nullptr);
    ~TTransact() override;
    TTransact(const TTransact &) = delete;
    TTransact &operator=(const TTransact &) = delete;

    // Copies every stored field of another transaction, CashAcctName,
    // CashEnterWay, the currencies through the source's getters and the three
    // lists; not the action state, the system category, the rules message,
    // the line buffer, the old state or the generated ID lists.
    void Assign(const TPersistent &source) override;

    // Resets every field to its initial value.
    void InitField();
    // Resets the entry part and keeps identity, date, type, flags, GUID and
    // times.
    void ClearData();
    void AssignToTransactRec(TTransactRec &value) const;
    void AssignFromTransactRec(const TTransactRec &value);

    // --- the protocol -----------------------------------------------------------
    // False: the rules refused (RulesErrorMsg says why) and nothing was
    // written. Database errors raise.
    virtual bool Add();
    virtual bool Modify();
    virtual bool Delete();
    // The rules of the class; a refusal leaves its message in RulesErrorMsg
    // (a passing run does not clear it).
    virtual bool FitRules();

    // Loads the stored record (the master, for any row of a multi-account
    // transaction); nothing changes when the ID is not stored.
    virtual void LoadByID(int tranId);
    // Loads the record of that GUID; false when there is none.
    virtual bool LoadByGuid(const QString &guid);
    // The stored state of the object's own TranID into OldTranRecord.
    virtual void LoadOldTranRecord();
    // The loading of LoadByID into a record; an ID that is not stored gives
    // the readers' defaults. Always true.
    static bool LoadToRecord(int tranId, TTransactRec &value, TGlobalObject *global = nullptr);
    // Stored type and date of a record; 0 and 1949-10-01 00:00 when missing.
    static TTranType GetTranType(int tranId, TGlobalObject *global = nullptr);
    static TDateTime GetTranDate(int tranId, TGlobalObject *global = nullptr);
    // Swaps the display order (ID) of two records; false, touching nothing,
    // when either is not stored.
    static bool ExchangeID(int aTranId, int bTranId, TGlobalObject *global = nullptr);
    // Whether an imported bank record with that identifier is stored; false
    // for ''.
    bool ExistFITTD(const QString &fitId);

    // Currency of a side: the account's own currency unless the account is
    // multi-currency; the base currency when nothing else gives one.
    virtual int GetCurrIDA() const;
    virtual int GetCurrIDB() const;

    // --- fields -------------------------------------------------------------------
    TActionState ActionState() const { return FActionState; }
    int DetailID() const { return FDetailID; }
    void SetDetailID(int value) { FDetailID = value; }
    int BillID() const { return FBillID; }
    void SetBillID(int value) { FBillID = value; }
    int ID() const { return FID; }
    void SetID(int value) { FID = value; }
    int TranID() const { return FTranID; }
    void SetTranID(int value) { FTranID = value; }
    const TDateTime &TranDate() const { return FTranDate; }
    void SetTranDate(const TDateTime &value) { FTranDate = value; }
    TTranType TranType() const { return FTranType; }
    void SetTranType(TTranType value) { FTranType = value; }
    int AcctIDA() const { return FAcctIDA; }
    void SetAcctIDA(int value) { FAcctIDA = value; }
    int CurrIDA() const { return GetCurrIDA(); }
    void SetCurrIDA(int value) { FCurrIDA = value; }
    Money DebitA() const { return FDebitA; }
    void SetDebitA(Money value) { FDebitA = value; }
    Money CreditA() const { return FCreditA; }
    void SetCreditA(Money value) { FCreditA = value; }
    int ObjeIDA() const { return FObjeIDA; }
    void SetObjeIDA(int value) { FObjeIDA = value; }
    int AcctIDB() const { return FAcctIDB; }
    void SetAcctIDB(int value) { FAcctIDB = value; }
    int CurrIDB() const { return GetCurrIDB(); }
    void SetCurrIDB(int value) { FCurrIDB = value; }
    Money DebitB() const { return FDebitB; }
    void SetDebitB(Money value) { FDebitB = value; }
    Money CreditB() const { return FCreditB; }
    void SetCreditB(Money value) { FCreditB = value; }
    int ObjeIDB() const { return FObjeIDB; }
    void SetObjeIDB(int value) { FObjeIDB = value; }
    Money Quantity() const { return FQuantity; }
    void SetQuantity(Money value) { FQuantity = value; }
    Money Price() const { return FPrice; }
    void SetPrice(Money value) { FPrice = value; }
    Money IParam() const { return FIParam; }
    void SetIParam(Money value) { FIParam = value; }
    int CParam() const { return FCParam; }
    void SetCParam(int value) { FCParam = value; }
    Money Fee() const { return FFee; }
    void SetFee(Money value) { FFee = value; }
    Money Amount() const { return FAmount; }
    void SetAmount(Money value) { FAmount = value; }
    const QString &WParam() const { return FWParam; }
    void SetWParam(const QString &value) { FWParam = value; }
    const QString &LParam() const { return FLParam; }
    void SetLParam(const QString &value) { FLParam = value; }
    bool ValidFlag() const { return FValidFlag; }
    void SetValidFlag(bool value) { FValidFlag = value; }
    const QString &CheckFlag() const { return FCheckFlag; }
    void SetCheckFlag(const QString &value) { FCheckFlag = value; }
    int InputWay() const { return FInputWay; }
    void SetInputWay(int value) { FInputWay = value; }
    int BookID() const { return FBookID; }
    void SetBookID(int value) { FBookID = value; }
    int PlanID() const { return FPlanID; }
    void SetPlanID(int value) { FPlanID = value; }
    const QString &TranIcon() const { return FTranIcon; }
    void SetTranIcon(const QString &value) { FTranIcon = value; }
    bool FollowUp() const { return FFollowUp; }
    void SetFollowUp(bool value) { FFollowUp = value; }
    bool Attached() const { return FAttached; }
    void SetAttached(bool value) { FAttached = value; }
    bool InBudget() const { return FInBudget; }
    void SetInBudget(bool value) { FInBudget = value; }
    const QString &TranNum() const { return FTranNum; }
    void SetTranNum(const QString &value) { FTranNum = value; }
    const QString &TranPlace() const { return FTranPlace; }
    void SetTranPlace(const QString &value) { FTranPlace = value; }
    const QString &TranTag() const { return FTranTag; }
    void SetTranTag(const QString &value) { FTranTag = value; }
    Money TranBalance() const { return FTranBalance; }
    void SetTranBalance(Money value) { FTranBalance = value; }
    int CategoryID() const { return FCategoryID; }
    void SetCategoryID(int value) { FCategoryID = value; }
    const QString &Payee() const { return FPayee; }
    void SetPayee(const QString &value) { FPayee = value; }
    const QString &Comment() const { return FComment; }
    void SetComment(const QString &value) { FComment = value; }
    const QString &GuidID() const { return FGuidID; }
    void SetGuidID(const QString &value) { FGuidID = value; }
    TRecordAttr RecordAttr() const { return FRecordAttr; }
    void SetRecordAttr(TRecordAttr value) { FRecordAttr = value; }
    const QString &FITID() const { return FFITID; }
    void SetFITID(const QString &value) { FFITID = value; }
    // The money account's name as typed in a dialog; never stored.
    const QString &CashAcctName() const { return FCashAcctName; }
    void SetCashAcctName(const QString &value) { FCashAcctName = value; }
    // Code of the system category the type posts to, 0 for none; set by the
    // class, never stored.
    int SystemCategory() const { return FSystemCategory; }
    void SetSystemCategory(int value) { FSystemCategory = value; }
    TEnterWay CashEnterWay() const { return FCashEnterWay; }
    void SetCashEnterWay(TEnterWay value) { FCashEnterWay = value; }
    // The type keeps its money accounts in AcctList/AmountList (set by the
    // class, never stored): the lines of the list must then add up to what
    // the record moves (MoneyListAmount).
    bool MoneyListType() const { return FMoneyListType; }
    void SetMoneyListType(bool value) { FMoneyListType = value; }
    const TDateTime &CreateTime() const { return FCreateTime; }
    void SetCreateTime(const TDateTime &value) { FCreateTime = value; }
    const TDateTime &UpdateTime() const { return FUpdateTime; }
    void SetUpdateTime(const TDateTime &value) { FUpdateTime = value; }
    const QString &RulesErrorMsg() const { return FRulesErrorMsg; }
    void SetRulesErrorMsg(const QString &value) { FRulesErrorMsg = value; }
    // ID, TranID and DetailID of the extra rows written by the latest write of
    // a multi-account transaction, index by index with AcctList.
    const QStringList &IDList() const { return FIDList; }
    const QStringList &TranList() const { return FTranList; }
    const QStringList &DetailList() const { return FDetailList; }

    // The stored state before a modify (or a copy).
    TTransactRec OldTranRecord;
    // The extra accounts of a multi-account transaction, their currencies and
    // their amounts (in money units), index by index, as decimal text.
    QStringList AcctList;
    QStringList CurrList;
    QStringList AmountList;

    // The book the object works on; raises when there is none.
    TGlobalObject &Global() const;

protected:
    // For classes that run the protocol themselves (over objects of their own).
    void SetActionState(TActionState value) { FActionState = value; }

    // --- the virtual operations of the classes -----------------------------------
    // Resets the line buffer and gives it the transaction's TranID, date,
    // type, DetailID and BillID.
    virtual void InitBill();
    virtual void AddRecord();
    virtual void UpdateRecord();
    virtual void DeleteRecord();
    // The line of the system category and the lines of the extra accounts.
    virtual void AddBill();
    // Removes every line; for a multi-account transaction reverses every row.
    virtual void DeleteBill();
    virtual void UpdateBill();
    virtual void AddSysCategoryBill();
    // Run by Add before AddRecord; nothing in the base.
    virtual void DoBeforeAdd();
    // What the money accounts of a multi-account record move together, so
    // what their lines must add up to: side A's amount for a money-list type
    // (MoneyListType); a type that moves another figure says so. Empty where
    // nothing is compared: a type without a money list, or one whose lines
    // the ledger fills itself (DoBeforeAdd).
    virtual std::optional<Money> MoneyListAmount() const;

    // --- helpers of the postings --------------------------------------------------
    // The account of that ID in the book's account list; none for any other ID.
    TAcctBasicItem *FindAccount(int acctId) const;
    bool IsAccount(int acctId) const { return FindAccount(acctId) != nullptr; }
    // A money account (its IsCapitalAccount).
    bool IsCapitalAccount(int acctId) const;
    // One balance notice to an account.
    void SendBalance(int acctId, const TDateTime &tranDate, TTranType tranType, int currId, Money debit, Money credit,
                     TActionState action) const;
    // The alert request of the category line just written (Bill).
    void SendInexAlert() const;
    // The total of AmountList.
    Money GetMultiAmount() const;
    bool IsMultiAccount() const { return FRecordAttr == raMultiMaster || FRecordAttr == raMultiSlave; }
    // A text amount of AmountList or a split list in money units; '' is 0,
    // text that is no amount raises.
    static Money TextToMoney(const QString &text);
    // One account line (GainLoss false, AcctType 0) without its notice.
    void AddAccountLine(int acctId, int relateAcct, int currId, Money debit, Money credit, bool cashFlow,
                        Money amount = Money());
    // One account line and its asAdd notice.
    void AddAccountBill(int acctId, int relateAcct, int currId, Money debit, Money credit, bool cashFlow,
                        Money amount = Money());
    // One category line (GainLoss as given, AcctType 1) without its alert
    // request; objeId names the item the line concerns.
    void AddCategoryLine(int categoryId, int relateAcct, int currId, Money debit, Money credit, bool cashFlow,
                         bool gainLoss, int objeId = 0);
    // One category line (GainLoss as given, AcctType 1) and its alert request.
    void AddCategoryBill(int categoryId, int relateAcct, int currId, Money debit, Money credit, bool cashFlow,
                         bool gainLoss);
    // The asDelete notice that takes back side A's line of a single record:
    // the object's values while deleting, the stored ones (OldTranRecord)
    // while modifying, with the stored date and type when storedDateType
    // (else the object's). Nothing for a multi-account record, whose rows
    // the base takes back.
    void ReverseSideA(bool storedDateType);
    // Every text reads as an amount (blank ones too when AllowEmpty); false
    // with the reason as the rules' message otherwise.
    bool FitAmountTexts(const QStringList &texts, bool allowEmpty);
    // The lines of the money list add up to MoneyListAmount; false with the
    // two figures in the rules' message otherwise. A list that names no
    // account posts no money line and is not compared.
    bool FitMoneyListTotal();
    // The category of a category line is one the book holds; false with
    // "收支类型必须设置" otherwise.
    bool FitCategory(int categoryId);
    // No money moves into or out of an ended account (closed by hand, or
    // emptied by its surrender, payout or maturity): an added record may
    // name none (side A, side B or a money list); a modified one may keep
    // naming those it named when stored, never take in another. False with
    // "账户“…”已注销" as the rules' message otherwise. The closing
    // adjustments themselves pass, and so do the records of an account an
    // exchange file brings in closed with its history (TKeepImportGuid).
    bool FitOpenAccounts();
    // The same notice whatever the record's shape, for a posting that
    // notifies side A alone even when a money list turned the record into a
    // multi-account one.
    void TakeBackSideA(bool storedDateType);
    // After a write: a policy with a surrender or a fixed deposit with a
    // maturity that the write touched (a balance notice, or a side before or
    // after) is closed when the balance after its last record is 0. Once
    // closed it stays so, unless the write changed or took away the record
    // that ended it: then the mark follows the balance again (and opens
    // without a closing record). An account closed by hand with closing
    // adjustments keeps its mark. Before is the record as
    // stored before the write (empty for an add). Nothing for the closing
    // adjustments themselves.
    void FollowClosedMarks(const TTransactRec &before);
    // After a write: an object made without a price that no quote has come
    // for yet (TTranObject::FollowsTrades), named by the record before or
    // after it, takes the price of its latest priced trade (a buy, sell,
    // subscription or reinvestment) and a history of its trading days, in
    // the write's transaction; with no trade left it is unpriced again.
    void FollowTradePrices(const TTransactRec &before);

    TTranBill Bill;
    // Set by investment sells; not written by the base class.
    Money FProfit;

private:
    void ReadRecord(const TTransactRec &rec);
    // Modify of a multi-account transaction: with the same money accounts
    // its rows are written again in place; otherwise it is deleted and
    // written again under new IDs, keeping its GUID and moving what hangs on
    // it (attachments, follow-up, sync links, spreads, the household item,
    // settled advances) to the new rows.
    void RewriteMultiRecord();
    void InsertRecordRow();
    void InsertSlaveRows();
    void UpdateSlaveRows(bool write);
    // Modify of a record stored with one money account on side B, handed
    // one account as a list: keeps it on side B (true), so it stays single.
    bool FoldOneMoneyAccount();

    TGlobalObject *FGlobal;
    // The accounts the balance notices of the current write went to.
    mutable QSet<int> FNoticed;
    TActionState FActionState = asAdd;
    int FDetailID = 0;
    int FBillID = 0;
    int FID = 0;
    int FTranID = 0;
    TDateTime FTranDate;
    TTranType FTranType = ttNone;
    int FAcctIDA = 0;
    int FCurrIDA = 0;
    Money FDebitA;
    Money FCreditA;
    int FObjeIDA = 0;
    int FAcctIDB = 0;
    int FCurrIDB = 0;
    Money FDebitB;
    Money FCreditB;
    int FObjeIDB = 0;
    Money FQuantity;
    Money FPrice;
    Money FIParam;
    int FCParam = 0;
    Money FFee;
    Money FAmount;
    QString FWParam;
    QString FLParam;
    bool FValidFlag = true;
    QString FCheckFlag;
    int FInputWay = 0;
    int FBookID = 0;
    int FPlanID = 0;
    QString FTranIcon;
    bool FFollowUp = false;
    bool FAttached = false;
    bool FInBudget = true;
    QString FTranNum;
    QString FTranPlace;
    QString FTranTag;
    Money FTranBalance;
    int FCategoryID = 0;
    QString FPayee;
    QString FComment;
    QString FGuidID;
    TRecordAttr FRecordAttr = raSingle;
    QString FFITID;
    QString FCashAcctName;
    int FSystemCategory = 0;
    QStringList FIDList;
    QStringList FTranList;
    QStringList FDetailList;
    TEnterWay FCashEnterWay = ewDebit;
    bool FMoneyListType = false;
    TDateTime FCreateTime;
    TDateTime FUpdateTime;
    QString FRulesErrorMsg;
};

// ---------------------------------------------------------------------------
// Income and expense

// An income or expense of one account against one category: the account line
// and the category line. The caller sets the type.
class TInexTransact : public TTransact
{
public:
    explicit TInexTransact(TGlobalObject *global = nullptr);
    // The base rules, then: a category is set, and its type matches the side
    // of the amount.
    bool FitRules() override;

protected:
    void AddBill() override;
    void DeleteBill() override;
};

class TIncomeTransact : public TInexTransact
{
public:
    explicit TIncomeTransact(TGlobalObject *global = nullptr);
};

class TExpenseTransact : public TInexTransact
{
public:
    explicit TExpenseTransact(TGlobalObject *global = nullptr);
};

// The terms of a credit-card instalment purchase. FeeWay and InterestWay:
// 0 none, 1 charged once with the first instalment, 2 charged with every
// instalment after the free periods.
struct TTranCardPeriod
{
    int ID = 0;
    int TranID = 0;
    TDateTime FirstDate;
    int TotalPeriods = 0;
    int PayedPeriods = 0;
    int FeeWay = 0;
    Money FeeRate;
    Money FeeAmount;
    int FreeFeePeriods = 0;
    int InterestWay = 0;
    Money InterestRate;
    Money InterestAmount;
    int FreeInterestPeriods = 0;
};

// A credit-card purchase paid in instalments: posted like an expense of the
// card; its terms are stored in TranCardPeriod and expanded into one TranCost
// row per instalment still to come.
class TCardPeriodTransact : public TExpenseTransact
{
public:
    explicit TCardPeriodTransact(TGlobalObject *global = nullptr);
    // The expense rules, then at least one instalment.
    bool FitRules() override;
    // Reads the stored terms of the transaction; TranCP keeps its values when
    // there are none.
    void LoadTranCP();

    TTranCardPeriod TranCP;

    // What the whole plan charges on top of the purchase: the fee of every
    // instalment that carries one, and the interest likewise.
    Money PlanFee() const;
    Money PlanInterest() const;

protected:
    void AddRecord() override;
    void UpdateRecord() override;
    void DeleteRecord() override;
    // The purchase, then the plan's fee (fee category, system code 104) and
    // interest (interest category, 108), each owed on the card as a line of
    // its own: the card owes what its instalments ask for, so its balance
    // and its statements agree once the instalments are all due.
    void AddBill() override;
    void DeleteBill() override;

private:
    void WriteTerms(bool insert);
    void AddCostRows();
};

// One payment or receipt of one or two money accounts spread over several
// categories: entry i of the four lists is one line (category ID, amount in
// money units, payee, remark), each with a detail row of its own.
class TSplitTransact : public TTransact
{
public:
    explicit TSplitTransact(TGlobalObject *global = nullptr);
    // The base rules; an empty category list refuses whatever they said.
    bool FitRules() override;
    // Fills the four lists from the stored lines of the transaction, in the
    // order they were written.
    void LoadSplitLines();

    QStringList &CategoryList() { return FCategoryList; }
    const QStringList &CategoryList() const { return FCategoryList; }
    QStringList &ValueList() { return FValueList; }
    const QStringList &ValueList() const { return FValueList; }
    QStringList &ContactList() { return FContactList; }
    const QStringList &ContactList() const { return FContactList; }
    QStringList &CommentList() { return FCommentList; }
    const QStringList &CommentList() const { return FCommentList; }
    // The detail row of each stored line, as LoadSplitLines read them.
    const QList<int> &LineDetailIDs() const { return FLineDetailIDs; }

protected:
    void AddBill() override;
    void DeleteBill() override;

private:
    void ExecDetailAdd(int detailId, int categoryId, const QString &payee, const QString &comment);

    QStringList FCategoryList;
    QStringList FValueList;
    QStringList FContactList;
    QStringList FCommentList;
    QList<int> FLineDetailIDs;
};

// ---------------------------------------------------------------------------
// Type table and factory

// A class reference of the transaction model: builds a new, free object of a
// concrete class, with its type's TranType and system category.
using TTransactClass = TTransact *(*)(TGlobalObject *global);

// The class of a type. A type whose class this program does not provide yet
// (and any value outside the table) raises EVtError naming the type: it is
// never posted as another type.
TTransactClass GetTransactClass(TTranType tranType);
// Whether the class of the type exists in this program.
bool HasTransactClass(TTranType tranType);
// The name of the class a type belongs to ("TSecuBuyTransact"); values
// outside the table and ttNone belong to TTransferTransact.
QString GetTransactClassName(TTranType tranType);
// A new object of the type's class; raises as GetTransactClass.
std::unique_ptr<TTransact> CreateTransact(TTranType tranType, TGlobalObject *global = nullptr);
// An occurrence of a plan: a new object of the template's type with the
// template's figures, dated date and marked as the plan's (PlanID). The
// template is kept as a plain record, whose way of moving money is none of
// its type's: the occurrence pays (or receives) as its type does.
std::unique_ptr<TTransact> CreatePlanOccurrence(const TTransact &plan, int planId, const TDateTime &date,
                                                TGlobalObject *global);
// The caption of a type ("收入"); '' for ttNone and values outside the table.
QString GetTranTypeName(TTranType tranType);

// Deletes one stored transaction through its own class (any row of a
// multi-account transaction deletes the whole of it); nothing when the record
// is not stored.
void DeleteTransactByID(TGlobalObject &global, int tranId, TTranType tranType);
// Deletes, each through its own class, every transaction whose detail names
// the category or that has a ledger line on it. A split that also has lines
// on other categories only loses this category's lines and is saved again
// through its class; a split of this category alone goes whole.
void DeleteCategoryTransacts(TGlobalObject &global, int categoryId);
// What DeleteCategoryTransacts would do: the records it deletes whole and
// the splits it only takes the category's lines out of.
struct TCategoryTranCount
{
    int Records = 0;
    int Splits = 0;
};
TCategoryTranCount CountCategoryTransacts(TGlobalObject &global, int categoryId);
// Hands what hangs on a stored transaction over to the transaction that
// takes its place (a type change adds the new one before deleting the old):
// the follow-up note and flag, the attachments, the sync links, the GUID,
// and the spread of each category line to the new line of the same
// category, where there is one. Whatever stays is deleted with the old one.
void TakeOverTransactRows(TGlobalObject &global, int fromTranId, int toTranId);

// Instalment N (counting from 0) of a monthly series that starts on First:
// First plus N months, the day cut to the month's length, always counted
// from First so that a short month does not move the later dates (31 January,
// 29 February, 31 March, 30 April). Every monthly series the ledger builds
// from a first date uses it.
TDateTime VtMonthlyDate(const TDateTime &first, int n);
// Total split into Count instalments that add up to Total exactly: each gets
// the total divided down to whole cents, and the first takes what that
// leaves over (the cents left and anything below a cent), so every
// instalment after the first is the same (100 over 3: 33.34, 33.33, 33.33).
// No instalment has the other sign than the total. Count must be at least 1.
// The card instalments and the cost spreads divide by it.
QList<Money> VtSpreadInstalments(Money total, int count);
