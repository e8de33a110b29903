// The global object of the open book and its ID generator.
//
// Every model class and every page reaches the book only through the global
// object: SQL with named parameters, query objects released by the caller,
// database transactions shared by nested callers through tickets, the ID
// generator, and one lazily created list per kind of master and account data.
// There is one while a book is open, reached through VtGlobalObject().
#pragma once

#include "VtClasses.h"
#include "VtDB.h"
#include "VtPlanningBase.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>

class TGlobalObject;
class TObjeList;
class TCurrency;
class TSecurity;
class TOpenFund;
class TBond;
class TOtherInve;
class TGold;
class TBankFinance;
class TContact;
class TInexCategory;
class TInventory;

// ---------------------------------------------------------------------------
// ID generator

// What keeps an amount in the base currency of its day (budgets, category
// and rate thresholds, the family plan), converted when the base changes:
// called by ChangeBaseCurr inside the caller's transaction, once the rates
// are rebased, with the old and the new base and the old base's rate in the
// new one (every digit, as the book stores it).
using TVtBaseCurrencyFollower =
    std::function<void(TGlobalObject &global, int oldBase, int newBase, double oldBaseRate)>;

class TVtCode
{
public:
    explicit TVtCode(TGlobalObject *owner);

    // Range constants.
    int SC_GroupLow() const { return FSC_GroupLow; }
    int SC_CurrencyLow() const { return FSC_CurrencyLow; }
    int SC_CNY() const { return FSC_CNY; }
    int SC_USD() const { return FSC_USD; }
    int SC_HKD() const { return FSC_HKD; }
    int SC_BASECURR() const { return FSC_BASECURR; }
    int SC_AccountLow() const { return FSC_AccountLow; }
    int SC_InExLow() const { return FSC_InExLow; }
    int SC_IncomeLow() const { return FSC_IncomeLow; }
    int SC_ExpenseLow() const { return FSC_ExpenseLow; }
    int SC_InExTop() const { return FSC_InExTop; }
    int SC_InventoryLow() const { return FSC_InventoryLow; }
    int SC_OtherInveLow() const { return FSC_OtherInveLow; }
    int SC_BankFinanceLow() const { return FSC_BankFinanceLow; }
    int SC_BondLow() const { return FSC_BondLow; }
    int SC_GOLDLow() const { return FSC_GOLDLow; }
    int SC_OpenFundLow() const { return FSC_OpenFundLow; }
    int SC_SecurityLow() const { return FSC_SecurityLow; }
    int SC_FIUserLow() const { return FSC_FIUserLow; }

    // Named counter of table ProgCode; runs on the caller's transaction, so a
    // roll-back takes the number back.
    int GetNextID(const QString &objeName);
    int CurrencyNextID() { return GetNextID(QStringLiteral("TCURRENCY")); }
    int SecurityNextID() { return GetNextID(QStringLiteral("TSECURITY")); }
    int OpenFundNextID() { return GetNextID(QStringLiteral("TOPENFUND")); }
    int BondNextID() { return GetNextID(QStringLiteral("TBOND")); }
    int OtherInveNextID() { return GetNextID(QStringLiteral("TOTHERINVE")); }
    int GoldNextID() { return GetNextID(QStringLiteral("TGOLD")); }
    int BankFinanceNextID() { return GetNextID(QStringLiteral("TBANKFINANCE")); }
    int InventoryNextID() { return GetNextID(QStringLiteral("TINVENTORY")); }
    int BudgetNextID() { return GetNextID(QStringLiteral("TBUDGET")); }
    int GoalNextID() { return GetNextID(QStringLiteral("TGOAL")); }
    int RegisterNextID() { return GetNextID(QStringLiteral("TREGISTER")); }

    // MAX(column)+1 of a table, at least 1; errors count as 1.
    int GenSerialID(const QString &fieldName, const QString &tableName);
    // The same within the rows of the global object's UserID.
    int GenUserSerialID(const QString &fieldName, const QString &tableName);
    int GenUniID(const QString &tableName) { return GenSerialID(QStringLiteral("UniID"), tableName); }
    // The serials of the transaction records (MAX()+1 of their column). Inside
    // a database transaction each is read from the book once and then counted
    // in memory (see TranSerial).
    int NextTranID() { return TranSerial(tsTranID); }
    int TranRecordNextID() { return TranSerial(tsRecordID); }
    int NextBillID() { return TranSerial(tsBillID); }
    int NextDetailID() { return TranSerial(tsDetailID); }
    // Drops the counters: the next draw reads the book (after a posting that
    // failed half-way inside a transaction that goes on).
    void ForgetTranSerials();
    int ContactNextID() { return GenSerialID(QStringLiteral("ContactID"), QStringLiteral("Contact")); }
    int TemplateNextID() { return GenSerialID(QStringLiteral("TemplateID"), QStringLiteral("TemplateMaster")); }
    int TypeInventoryNextID() { return GenSerialID(QStringLiteral("TypeID"), QStringLiteral("TypeInventory")); }
    int TypeContactNextID() { return GenSerialID(QStringLiteral("TypeID"), QStringLiteral("TypeContact")); }
    int AlertMasterNextId() { return GenSerialID(QStringLiteral("ID"), QStringLiteral("AlertSet")); }
    int AlertItemNextId() { return GenSerialID(QStringLiteral("ID"), QStringLiteral("AlertSetItem")); }
    int AlertPoolNextId() { return GenSerialID(QStringLiteral("ID"), QStringLiteral("AlertPool")); }
    // At least SC_FIUserLow: user rows of the reference tables.
    int FinanceInfoNextID(const QString &tableName);
    int SecurityFreeNextID() { return FinanceInfoNextID(QStringLiteral("InfoSecurityFee")); }
    int CFPFamilyNextID() { return GenUserSerialID(QStringLiteral("ID"), QStringLiteral("CFPFamily")); }
    int CFPParamNextID() { return GenUserSerialID(QStringLiteral("ID"), QStringLiteral("CFPParam")); }
    int CFPIncomeNextID() { return GenUserSerialID(QStringLiteral("ID"), QStringLiteral("CFPIncome")); }
    int CFPIncomeEventNextID() { return GenUserSerialID(QStringLiteral("ID"), QStringLiteral("CFPIncomeEvent")); }
    int CFPLiveExpenseNextID() { return GenUserSerialID(QStringLiteral("ID"), QStringLiteral("CFPLiveExpense")); }
    int CFPAdjustExpenseNextID() { return GenUserSerialID(QStringLiteral("ID"), QStringLiteral("CFPAdjustExpense")); }
    int CFPSpecialExpenseNextID() { return GenUserSerialID(QStringLiteral("ID"), QStringLiteral("CFPSpecialExpense")); }
    int CFPEducationExpenseNextID() { return GenUserSerialID(QStringLiteral("ID"), QStringLiteral("CFPEducationExpense")); }
    int CFPRetireInsureNextID() { return GenUserSerialID(QStringLiteral("ID"), QStringLiteral("CFPRetireInsure")); }
    int CFPFutureBuyNextID() { return GenUserSerialID(QStringLiteral("ID"), QStringLiteral("CFPFutureBuy")); }
    int CFPFutureDebtNextID() { return GenUserSerialID(QStringLiteral("ID"), QStringLiteral("CFPFutureDebt")); }

    // The larger of the type's MAX(AcctID)+1 and type x 1000000 + 100000001.
    int AcctNextID(int acctType);
    // The larger of the type's MAX(AcctID)+400 and type x 1000000 + 100000001.
    Money AcctNextListOrder(int acctType);

    // "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", upper case.
    static QString NewGUID();
    // Raises on a text that is no GUID.
    static bool EqualGUID(const QString &a, const QString &b);

    // The category a system-category code maps to, 0 when there is none.
    int InexSysID(int code);
    int InexSysID(int code, int &categoryType);

    void LoadBaseCurr();
    // Makes another currency the base; the caller owns the transaction.
    // The registered follower converts what is stored in the old base.
    void ChangeBaseCurr(int currId);
    static void RegisterBaseCurrencyFollower(TVtBaseCurrencyFollower follower);

private:
    enum TTranSerial { tsRecordID, tsTranID, tsBillID, tsDetailID, tsCount };
    struct TTranSerials;
    // The next value of a record serial, the same as MAX(column)+1 of the
    // stored rows: read once in a database transaction and then counted.
    // The counters go when the transaction ends, however it ends, and when a
    // statement deletes or rewrites rows of TranRecord or TranDetail (or
    // inserts one with a key the counter has not handed out yet): the next
    // draw reads the book again.
    int TranSerial(TTranSerial kind);

    TGlobalObject *FOwner;
    // Shared with the work the database calls back, which may outlive this.
    std::shared_ptr<TTranSerials> FTranSerials;
    const int FSC_GroupLow = 1;
    const int FSC_CurrencyLow = 50000001;
    const int FSC_CNY = 50000001;
    const int FSC_USD = 50000002;
    const int FSC_HKD = 50000003;
    int FSC_BASECURR = 50000001;
    const int FSC_AccountLow = 100000000;
    const int FSC_InExLow = 200000000;
    const int FSC_IncomeLow = 200000000;
    const int FSC_ExpenseLow = 240000000;
    const int FSC_InExTop = 299999999;
    const int FSC_InventoryLow = 400000000;
    const int FSC_OtherInveLow = 450000000;
    const int FSC_BankFinanceLow = 500000000;
    const int FSC_BondLow = 550000000;
    const int FSC_GOLDLow = 600000000;
    const int FSC_OpenFundLow = 700000000;
    const int FSC_SecurityLow = 800000000;
    const int FSC_FIUserLow = 1000000000;
};

// ---------------------------------------------------------------------------
// Global object

// The lazily created lists, in the order the global object frees them.
enum class TGlobalList {
    ObjeList,
    CurrencyList,
    SecurityList,
    OpenFundList,
    BondList,
    OtherInveList,
    ContactList,
    InexCategoryList,
    AcctGroupList,
    AcctList,
    PlanList,
    GoalList,
    BudgetList,
    InventoryList,
    AlertList,
    GoldList,
    BankFinanceList,
    ClipTran,
    Count
};

// Builds one list for a global object (and loads it when its kind loads on
// creation). The layer that owns the list's class registers the factory.
using TGlobalListFactory = std::function<std::unique_ptr<TPersistent>(TGlobalObject &)>;

// The factory of a list whose class lives in the core library (the
// catalogues, contacts, categories, inventory); empty for the other kinds.
TGlobalListFactory VtCoreListFactory(TGlobalList kind);

// An account that takes the balance notices of its ledger lines.
class TVtBalanceSink
{
public:
    virtual ~TVtBalanceSink() = default;
    virtual bool ChangeBalance(const TBalanceMsg &balanceMsg) = 0;
};

// Progress of UpdateHolderPrice: (sender, name, price, position, total).
using TOnUpdateHolder = std::function<void(TGlobalObject *sender, const QString &name, Money price,
                                           int position, int total)>;

class TGlobalObject
{
public:
    TGlobalObject();
    ~TGlobalObject();
    TGlobalObject(const TGlobalObject &) = delete;
    TGlobalObject &operator=(const TGlobalObject &) = delete;

    void OpenDB(const QString &fileName) { FDataBase->OpenDB(fileName); }
    // Ends the jobs on the book and the reads beside the window first
    // (VtEndBookJobs, VtEndBookReads).
    void CloseDB();

    TVtDataBase *UniDB() const { return FDataBase.get(); }
    TVtTable &UniTable() const { return FDataBase->Table(); }
    TVtQuery &UniQuery() const { return FDataBase->Query(); }
    TVtCode &Code() const { return *FCode; }

    int UserID() const { return FUserID; }
    void SetUserID(int value) { FUserID = value; }
    // The date a new entry proposes: the date of the last confirmed entry
    // since the book was opened, and until then today, read when asked, so
    // a book left open over midnight proposes the new day.
    TDateTime PreviousRecordDate() const { return FPreviousRecordDate.value_or(TDateTime::Today()); }
    void SetPreviousRecordDate(const TDateTime &value) { FPreviousRecordDate = value; }
    TOnUpdateHolder OnUpateHolderPrice;

    void ExecSql(const QString &sql, const QVariant &parameters = QVariant());
    TVtQueryPtr OpenSql(const QString &sql, const QVariant &parameters = QVariant());
    // Closes and frees the query; never raises.
    void CloseSql(TVtQueryPtr &query) noexcept;
    QVariant SqlOneValue(const QString &sql, const QVariant &parameters = QVariant());
    void FillNameTOList(QStringList &list, const QString &sql, const QVariant &parameters = QVariant());
    bool InsertedNameExist(const QString &sql, const QString &name);
    bool UpdatedNameExist(const QString &sql, int id, const QString &name);

    // The ticket protocol: the caller that begins the transaction gets 1 and
    // alone commits or rolls back; a caller that finds one open gets -1.
    void BeginTrans(int &ticket);
    void CommitTrans(int ticket);
    void RollBackTrans(int ticket);
    // Rolls back for a ticket above 0, then always raises through RaiseError.
    [[noreturn]] void RollBackTrans(int ticket, const std::exception &e, const QString &unitName,
                                    const QString &procName, const QString &message = QString());
    bool InTrans() const { return FDataBase->InTrans(); }
    // Undo work for a cached figure that moved with the open transaction
    // (see TVtDataBase::OnTransEnd).
    void OnTransEnd(std::function<void(bool committed)> work) { FDataBase->OnTransEnd(std::move(work)); }
    // Call before changing a cached figure together with rows: when the open
    // transaction rolls back, Field gets back the value it had before the
    // transaction first changed it (later calls for the same field in the
    // same transaction register nothing). With an Owner, nothing is restored
    // once that item has been freed. Outside a transaction nothing is
    // registered (the change is final at once).
    template <class T>
    void RestoreOnRollback(T &field, const TVtCollectionItem *owner = nullptr)
    {
        if (!InTrans())
            return;
        const bool guarded = owner != nullptr;
        std::weak_ptr<const void> life = guarded ? owner->LifeToken() : std::weak_ptr<const void>();
        // The owner's token stays allocated while the undo work watches it,
        // so no later item of this transaction can share the key.
        if (!FDataBase->ClaimTransEndKey(&field, guarded ? life.lock().get() : nullptr))
            return;
        OnTransEnd([&field, old = field, guarded, life](bool committed) {
            if (!committed && !(guarded && life.expired()))
                field = old;
        });
    }

    // Hands a ledger line's balance change to its account; false when no
    // account has that ID.
    bool ChangeBalance(int acctId, const TBalanceMsg &balanceMsg);
    // Hands an alert request to the alert model.
    void HandleAlert(const TAlertMsg &alertMsg);

    bool ExistCurrTran(int currId);
    bool ExistObjeTran(int objeId);
    // Writes the fiscal first month (1..12) into the book parameters; the
    // calendar takes it at the next opening.
    bool ChangeFiscalMonth(int month);
    QString GetDataVersion();
    TDateTime GetLastedEnterDate();

    // The list of a kind, created (and loaded) on first use; null when no
    // layer registered that kind's factory.
    TPersistent *List(TGlobalList kind);
    // Whether the list of that kind exists already.
    bool HasList(TGlobalList kind) const;
    static void RegisterListFactory(TGlobalList kind, TGlobalListFactory factory);

    TScheduleBase *PlanList();
    TAlertMasterBase *AlertList();
    TObjeList *ObjeList();
    TCurrency *CurrencyList();
    TSecurity *SecurityList();
    TOpenFund *OpenFundList();
    TBond *BondList();
    TOtherInve *OtherInveList();
    TGold *GoldList();
    TBankFinance *BankFinanceList();
    TContact *ContactList();
    TInexCategory *InexCategoryList();
    TInventory *InventoryList();

    // Writes fetched prices into the catalogues of securities, funds,
    // currencies and gold; returns the number of holders counted as updated.
    int UpdateHolderPrice(QList<THolder> &holders);

private:
    std::unique_ptr<TVtDataBase> FDataBase;
    std::unique_ptr<TVtCode> FCode;
    int FUserID = 0;
    std::optional<TDateTime> FPreviousRecordDate;
    std::array<std::unique_ptr<TPersistent>, size_t(TGlobalList::Count)> FLists;
};

// Runs work inside the open database transaction, or in one of its own when
// none is open (committed when the work is done). A failure rolls back what it
// began and raises through RaiseError with the unit and procedure lines.
template <class Work>
void VtInTrans(TGlobalObject &global, const QString &unitName, const QString &procName, Work &&work)
{
    int ticket = 0;
    global.BeginTrans(ticket);
    try {
        work();
        global.CommitTrans(ticket);
    } catch (const std::exception &e) {
        global.RollBackTrans(ticket, e, unitName, procName);
    }
}

// Statements that bring a book made by an earlier version up to the
// template (CREATE INDEX IF NOT EXISTS, DROP INDEX IF EXISTS): the layer that
// owns the table registers them at start-up, in the order they must run.
void VtRegisterBookUpgrade(const QString &sql);
// Work that brings what an earlier version wrote up to this version's rules
// (records or plans it stored in a form this version reads otherwise): it
// changes what it finds and answers what it changed, in the user's words
// (empty when it found nothing). The layer that owns the rows registers it
// at start-up; name keeps it registered once.
using TVtBookRecordUpgrade = std::function<QString(TGlobalObject &)>;
void VtRegisterBookRecordUpgrade(const QString &name, TVtBookRecordUpgrade work);
// Runs them on the open book in one transaction, after creating from the
// embedded schema files every table the book lacks; then, in a transaction
// of their own, the record upgrades, whose answers are told in one message.
// A book that cannot be written is left alone; a statement that fails (a
// damaged file) rolls all of them back, as a failing record upgrade rolls
// back the record upgrades. False when the statements did not run: the
// book still opens as it is.
bool VtUpgradeBook(TGlobalObject &global);

// The global object of the open book; null while no book is open.
TGlobalObject *VtGlobalObject();
// The given global object, else the open book's; raises "没有打开的账本" when
// there is neither.
TGlobalObject &VtRequireGlobal(TGlobalObject *global = nullptr);
void SetVtGlobalObject(TGlobalObject *globalObject);
