// The account base item: its row, its single-column setters, deletion with
// everything that hangs on the account, the register query and the activity
// dates. Balances are in VtAccountBalance.cpp, the kinds in VtAccountKinds.cpp.
#include "VtAccountInternal.h"
#include "VtHeldCounts.h"
#include "VtTranObjectContact.h"

// Keeps one account's row in the book and its fields in memory in step. The single-column setters
// write the book first and the field afterwards, so a refused statement leaves the field as it
// was; Add works the other way round, because its row is built from the fields, and puts the ID
// and order back on failure. Statements run through Global(), and Add, Delete and SetAcctOwner
// bind several of them into one transaction. Delete depends on two process-wide hooks that other
// layers register beforehand. The register functions build statement text from a half with
// placeholders for the two sides, and DatedRegisterParams supplies the values in the matching
// order.
Q_LOGGING_CATEGORY(lcAccount, "vantrel.account")

using namespace vtacct;

namespace {

// One slot for the whole process, created on the first call, so a registration during start-up
// works whatever the order of static initialisation. It is returned by reference so that
// RegisterTranDeleter can assign to it; until then the function is empty and tests false.
TAcctTranDeleter &TranDeleter()
{
    static TAcctTranDeleter deleter;
    return deleter;
}

// Same kind of slot as TranDeleter, but an empty one does not block anything: Delete only writes a
// debug line and goes on.
TAcctPlanCleaner &PlanCleaner()
{
    static TAcctPlanCleaner cleaner;
    return cleaner;
}

// Raised while no deleter is registered, by the check before Delete starts and by the one inside
// its transaction.
const QString kHasTransactions = QStringLiteral("该账户已有交易记录，目前还不能删除。");
// Raised after the deleter has been run over the collected records and the account is still named
// by at least one.
const QString kTransactionsLeft = QStringLiteral("该账户的交易记录没有全部删除，账户未删除。");

// Counts the records that name the account on either side. A record with the account on both sides
// counts once, and the ID is bound twice because the statement has two placeholders.
int TransactionRecords(TGlobalObject &global, int acctId)
{
    return NullToInt(global.SqlOneValue(
        QStringLiteral("SELECT Count(*) FROM TranRecord WHERE AcctIDA=:AcctIDA OR AcctIDB=:AcctIDB"),
        QVariantList{acctId, acctId}));
}

// Min and Max over no rows still return one row, holding NULL. It becomes an empty text here
// instead of being converted to a date.
QString DateTextOrEmpty(const QVariant &value)
{
    if (value.isNull())
        return QString();
    return NullToDate(value).ToDateText();
}

// The columns of the AcctBasic row after AcctID, in the order Add writes them.
QVariantList RowValues(const TAcctBasicItem &a, bool withCounters)
{
    // The values carry no column names, so their order must follow the column lists of Add and
    // Update. With the counters there are 37 values, which with AcctID in front fill the 38
    // columns of Add; without them there are 35, and Update appends the ID as the 36th. A new
    // column has to go into this list and both statements at the same position.
    QVariantList values{a.Name(), a.AcctUsage(), int(a.AcctCategory()), int(a.AcctClass1()), int(a.AcctClass2()),
                        a.AcctType(), a.CurrID(), a.MultiCurr(), a.AcctOwner(), a.ParentID(), a.GroupID(),
                        a.RelateAcct(), a.WriteOff(), a.Hide(), a.AsAssetDebt(), a.Flag(), a.Comment()};
    // UseCount and ListOrder belong only to a new row. IncUseCount raises the count in the book
    // without touching the field, so an Update that included it would write back an old count.
    if (withCounters)
        values << a.UseCount() << ToVariant(a.ListOrder());
    values << a.Institution() << a.AcctNo() << a.CardNo() << a.ClientNo() << ToVariant(a.AnnualRate()) << a.LevyInterest()
           << ToVariant(a.LevyRate()) << a.ContactWay() << a.ContactPhone() << a.PassWord() << a.IsSyncora() << a.NetPlugIn()
           << ToVariant(a.NetBalanceDate()) << ToVariant(a.NetBalance()) << a.FinanceComment() << a.GuidID() << ToVariant(a.CreateTime())
           << ToVariant(a.UpdateTime());
    return values;
}

} // namespace

// --- construction and copy ---------------------------------------------------------

TAcctBasicItem::TAcctBasicItem()
    : FCurrID(VtGlobalObject() ? VtGlobalObject()->Code().SC_BASECURR() : 50000001),
      FNetBalanceDate(EmptyDate()),
      FGuidID(TVtCode::NewGUID()),
      FCreateTime(TDateTime::Now()),
      FUpdateTime(FCreateTime)
{
}

TAcctBasicItem::~TAcctBasicItem() = default;

void TAcctBasicItem::Assign(const TPersistent &source)
{
    // A source that is not an account skips the block, and only the item base copies what it can
    // from it.
    if (const auto *a = dynamic_cast<const TAcctBasicItem *>(&source)) {
        FAcctCategory = a->FAcctCategory;
        FAcctClass1 = a->FAcctClass1;
        FAcctClass2 = a->FAcctClass2;
        FAcctUsage = a->FAcctUsage;
        // The code is copied but the C++ class of this object cannot change. Between two different
        // kinds, the tests by code follow the source while the virtual methods stay those of the
        // target.
        FAcctType = a->FAcctType;
        FCurrID = a->FCurrID;
        FMultiCurr = a->FMultiCurr;
        FAcctOwner = a->FAcctOwner;
        FParentID = a->FParentID;
        FGroupID = a->FGroupID;
        FRelateAcct = a->FRelateAcct;
        FWriteOff = a->FWriteOff;
        FHide = a->FHide;
        FAsAssetDebt = a->FAsAssetDebt;
        FFlag = a->FFlag;
        FComment = a->FComment;
        FUseCount = a->FUseCount;
        FListOrder = a->FListOrder;
        FInstitution = a->FInstitution;
        FAcctNo = a->FAcctNo;
        FCardNo = a->FCardNo;
        FClientNo = a->FClientNo;
        FAnnualRate = a->FAnnualRate;
        FLevyInterest = a->FLevyInterest;
        FLevyRate = a->FLevyRate;
        FContactWay = a->FContactWay;
        FContactPhone = a->FContactPhone;
        FPassWord = a->FPassWord;
        FIsSyncora = a->FIsSyncora;
        FNetPlugIn = a->FNetPlugIn;
        FNetBalanceDate = a->FNetBalanceDate;
        FNetBalance = a->FNetBalance;
        FFinanceComment = a->FFinanceComment;
        // The GUID and both times come from the source, replacing those the constructor made. A
        // copy meant to become a separate account needs its own GUID before it is added.
        FGuidID = a->FGuidID;
        FCreateTime = a->FCreateTime;
        FUpdateTime = a->FUpdateTime;
    }
    TVtCollectionItem::Assign(source);
}

TGlobalObject &TAcctBasicItem::Global() const
{
    // The cast gives null for an item in no list as well as for one in another kind of collection;
    // both fall through to the open book.
    if (const auto *list = dynamic_cast<const TAccount *>(FVtCollection))
        return list->Global();
    return VtRequireGlobal(VtGlobalObject());
}

// --- kind sets -----------------------------------------------------------------------

bool TAcctBasicItem::IsPlainKind(int acctType)
{
    switch (acctType) {
    case 10: case 11: case 12: case 14: case 15: case 24: case 43: case 44: case 52: case 80:
        return true;
    default:
        // False does not mean multi-holding: the type codes 27, 28, 40, 41 and 42 are in neither
        // set. Code that asks about balance rows must therefore test IsMultiHoldKind, as Add does
        // through ISMultiHold.
        return false;
    }
}

bool TAcctBasicItem::IsMultiCurrKind(int acctType)
{
    return acctType == 13 || acctType == 50;
}

bool TAcctBasicItem::IsHoldingKind(int acctType)
{
    switch (acctType) {
    case 20: case 21: case 22: case 23: case 25: case 26:
        return true;
    default:
        return false;
    }
}

// Decides whether Add writes a balance row. For example, 11 gives false and gets its single row at
// once, while 13 and 20 give true and get none there.
bool TAcctBasicItem::IsMultiHoldKind(int acctType)
{
    return IsMultiCurrKind(acctType) || IsHoldingKind(acctType);
}

bool TAcctBasicItem::IsCapitalKind(int acctType)
{
    return (acctType >= 10 && acctType <= 15) || acctType == 50;
}

// --- hooks ---------------------------------------------------------------------------

void TAcctBasicItem::RegisterTranDeleter(TAcctTranDeleter deleter)
{
    // Replaces whatever was registered before; passing an empty function takes the hook out again.
    TranDeleter() = std::move(deleter);
}

bool TAcctBasicItem::HasTranDeleter()
{
    return bool(TranDeleter());
}

void TAcctBasicItem::RegisterPlanCleaner(TAcctPlanCleaner cleaner)
{
    PlanCleaner() = std::move(cleaner);
}

// --- virtual operations --------------------------------------------------------------

int TAcctBasicItem::NextID()
{
    // The ID is drawn by type code, so FAcctType must be final before Add is called.
    return Global().Code().AcctNextID(FAcctType);
}

void TAcctBasicItem::LoadExtend()
{
    // The base kind has no detail row, so setting the flag is all there is to do. EnsureExtend
    // tests this flag, and an override that left it false would be called again on each read of a
    // detail property.
    FExtendLoaded = true;
}

void TAcctBasicItem::IncUseCount()
{
    VtHoldAccountUse(Global(), FID);
}

bool TAcctBasicItem::GetIsCapitalAccount() const
{
    // Goes by the type code here, but is virtual: insurance overrides it to answer by its cash
    // value. IsCashAccount is the variant that looks at the code alone.
    return IsCapitalKind(FAcctType);
}

bool TAcctBasicItem::AllowTranType(TTranType) const
{
    // The base refuses all transaction types. A kind that takes postings has to override this, so
    // a new class without an override accepts none.
    return false;
}

// --- the row ---------------------------------------------------------------------------

void TAcctBasicItem::RestoreAfterFailedAdd(int oldId, Money oldListOrder)
{
    // Undoes the two fields Add changes before its statements run. FBalance needs no undoing, as
    // Add sets it only after the commit.
    FID = oldId;
    FListOrder = oldListOrder;
}

void TAcctBasicItem::Add()
{
    TGlobalObject &global = Global();
    const int oldId = FID;
    const Money oldListOrder = FListOrder;
    // Declared outside the try block because the amount written to the balance row is also stored
    // in FBalance after the commit.
    Money quantity;
    int ticket = 0;
    global.BeginTrans(ticket);
    try {
        // The ID and the order must be in the fields before the row is built: the ID heads the
        // value list, and RowValues reads the order from the item.
        FID = NextID();
        FListOrder = global.Code().AcctNextListOrder(FAcctType);
        QVariantList values{FID};
        values << RowValues(*this, true);
        global.ExecSql(
            QStringLiteral("INSERT INTO AcctBasic (AcctID,AcctName,AcctUsage,AcctCategory,AcctClass1,AcctClass2,AcctType,"
                           "CurrID,MultiCurr,AcctOwner,ParentID,GroupID,RelateAcct,WriteOff,Hide,AsAssetDebt,Flag,Comment,"
                           "UseCount,ListOrder,Institution,AcctNo,CardNo,ClientNo,AnnualRate,LevyInterest,LevyRate,"
                           "ContactWay,ContactPhone,AcctPassWord,IsSyncora,NetPlugIn,NetBalanceDate,NetBalance,"
                           "FinanceComment,GuidID,CreateTime,UpdateTime)"
                           " VALUES (:AcctID,:AcctName,:AcctUsage,:AcctCategory,:AcctClass1,:AcctClass2,:AcctType,"
                           ":CurrID,:MultiCurr,:AcctOwner,:ParentID,:GroupID,:RelateAcct,:WriteOff,:Hide,:AsAssetDebt,"
                           ":Flag,:Comment,:UseCount,:ListOrder,:Institution,:AcctNo,:CardNo,:ClientNo,:AnnualRate,"
                           ":LevyInterest,:LevyRate,:ContactWay,:ContactPhone,:AcctPassWord,:IsSyncora,:NetPlugIn,"
                           ":NetBalanceDate,:NetBalance,:FinanceComment,:GuidID,:CreateTime,:UpdateTime)"),
            values);
        // A multi-holding kind keeps one balance row per currency or object, so there is no single
        // row to create here.
        if (!ISMultiHold()) {
            quantity = GetBalance();
            // The single row names the account currency twice, as currency and as object: for
            // currency 50000001 both CurrID and ObjeID are 50000001.
            global.ExecSql(QStringLiteral("INSERT INTO AcctBalance (AcctID,CurrID,ObjeID,Quantity,ISMultiHold)"
                                          " VALUES (:AcctID,:CurrID,:ObjeID,:Quantity,:ISMultiHold)"),
                           QVariantList{FID, FCurrID, FCurrID, ToVariant(quantity), false});
            // Registered before FBalance changes, so that if this runs inside a caller's
            // transaction and that one rolls back later, the old quantity returns with the row.
            global.RestoreOnRollback(FBalance, this);
        }
        global.CommitTrans(ticket);
    } catch (const std::exception &e) {
        // Restored before the rollback call, which receives the exception to report, so the item
        // is already consistent when the caller sees the error.
        RestoreAfterFailedAdd(oldId, oldListOrder);
        global.RollBackTrans(ticket, e, Unit(), QStringLiteral("TAcctBasicItem.Add"));
    }
    // Reached after the commit, so memory does not show a balance that the book refused.
    // Multi-holding kinds are left out because quantity was never filled for them.
    if (!ISMultiHold())
        FBalance = quantity;
}

void TAcctBasicItem::Update()
{
    try {
        // False leaves out UseCount and ListOrder, matching the shorter column list below.
        QVariantList values = RowValues(*this, false);
        // The ID goes last because its placeholder stands in the WHERE clause at the end of the
        // statement.
        values << FID;
        Global().ExecSql(
            QStringLiteral("Update AcctBasic set AcctName=:AcctName,AcctUsage=:AcctUsage,AcctCategory=:AcctCategory,"
                           "AcctClass1=:AcctClass1,AcctClass2=:AcctClass2,AcctType=:AcctType,CurrID=:CurrID,"
                           "MultiCurr=:MultiCurr,AcctOwner=:AcctOwner,ParentID=:ParentID,GroupID=:GroupID,"
                           "RelateAcct=:RelateAcct,WriteOff=:WriteOff,Hide=:Hide,AsAssetDebt=:AsAssetDebt,Flag=:Flag,"
                           "Comment=:Comment,Institution=:Institution,AcctNo=:AcctNo,CardNo=:CardNo,ClientNo=:ClientNo,"
                           "AnnualRate=:AnnualRate,LevyInterest=:LevyInterest,LevyRate=:LevyRate,ContactWay=:ContactWay,"
                           "ContactPhone=:ContactPhone,AcctPassWord=:AcctPassWord,IsSyncora=:IsSyncora,"
                           "NetPlugIn=:NetPlugIn,NetBalanceDate=:NetBalanceDate,NetBalance=:NetBalance,"
                           "FinanceComment=:FinanceComment,GuidID=:GuidID,CreateTime=:CreateTime,UpdateTime=:UpdateTime"
                           " WHERE AcctID=:AcctID"),
            values);
    } catch (const std::exception &e) {
        RaiseError(e, Unit(), QStringLiteral("TAcctBasicItem.Update"));
    }
}

void TAcctBasicItem::RefuseDeleteWithoutTranDeleter() const
{
    // Transactions are never cut out by bare statements: the balances of the
    // other accounts they touch, lots and multi-account rows would be left
    // inconsistent. Without the transaction layer the account stays.
    if (!TranDeleter() && TransactionRecords(Global(), FID) > 0)
        throw EVtError(kHasTransactions);
}

void TAcctBasicItem::Delete()
{
    // Runs before the transaction is opened and outside the try block, so the refusal reaches the
    // caller as its own message and there is nothing to roll back.
    RefuseDeleteWithoutTranDeleter();
    TGlobalObject &global = Global();
    int ticket = 0;
    global.BeginTrans(ticket);
    try {
        // Alerts and scheduled transactions of the planning layer.
        if (PlanCleaner())
            PlanCleaner()(global, FID, FAcctType);
        else
            qCDebug(lcAccount) << "no planning cleaner is registered; nothing of the planning layer removed for" << FID;

        global.ExecSql(QStringLiteral("delete from  GoalItem where AcctID=:id"), QVariantList{FID});
        global.ExecSql(QStringLiteral("DELETE FROM BudgetAcct WHERE AcctID=:ID"), QVariantList{FID});

        // Every transaction that names the account, each through its own
        // class. The IDs are collected first so the deletions cannot disturb
        // the walk; a record already gone with an earlier one (the rows of
        // one multi-account transaction) is skipped.
        QList<std::pair<int, int>> records;
        auto q = global.OpenSql(QStringLiteral("SELECT * FROM TranRecord WHERE AcctIDA=:AcctIDA OR AcctIDB=:AcctIDB"),
                                QVariantList{FID, FID});
        for (q->First(); !q->Eof(); q->Next())
            records.append({NullToInt(q->Value(QStringLiteral("TranID"))), NullToInt(q->Value(QStringLiteral("TranType")))});
        // The query is closed before the deleter runs, since the deleter changes the very table it
        // was reading.
        global.CloseSql(q);
        if (!records.isEmpty()) {
            // An account without transactions can be deleted with no deleter registered. With
            // records present the hook is tested again, because the earlier count was taken before
            // this transaction began.
            const TAcctTranDeleter &deleter = TranDeleter();
            if (!deleter)
                throw EVtError(kHasTransactions);
            for (const auto &[tranId, tranType] : records) {
                // Asked afresh before each deletion. If records 7, 8 and 9 belong to one
                // transaction, deleting 7 may remove all three; the count is then 0 for 8 and 9,
                // and the deleter is not called for records that no longer exist.
                const int stillThere = NullToInt(global.SqlOneValue(
                    QStringLiteral("SELECT Count(*) FROM TranRecord WHERE TranID=:TranID"), QVariantList{tranId}));
                if (stillThere > 0)
                    deleter(global, tranId, tranType);
            }
            // The deleter returns no result, so the book is counted again. A record left over
            // raises, and the catch block rolls back the whole deletion rather than leaving
            // transactions that name a missing account.
            if (TransactionRecords(global, FID) > 0)
                throw EVtError(kTransactionsLeft);
        }

        global.ExecSql(QStringLiteral("delete from  SyncNetRule where RuleType=2 AND RuleDest=:id"), QVariantList{FID});
        global.ExecSql(QStringLiteral("delete from  TemplateDetail where AcctID=:id"), QVariantList{FID});
        global.ExecSql(QStringLiteral("delete from TypeAcctFastLink where TypeAcctID=:id"), QVariantList{FID});
        global.ExecSql(QStringLiteral("delete from  AcctAttach where AcctID=:id"), QVariantList{FID});
        // Rows of other accounts stay and only lose their link: from here on, 0 in a link column
        // stands for no link.
        global.ExecSql(QStringLiteral("Update AcctBasic Set RelateAcct=0 where RelateAcct=:id"), QVariantList{FID});
        // Other accounts' links to it: a sub-account's parent, a loan's
        // asset, a securities account's fee schedule; and the fee schedule
        // kept under its ID (the default schedule 0 stays).
        global.ExecSql(QStringLiteral("Update AcctBasic Set ParentID=0 where ParentID=:id"), QVariantList{FID});
        global.ExecSql(QStringLiteral("UPDATE AcctRightDebt SET LoanAssetID=0 WHERE LoanAssetID=:id"), QVariantList{FID});
        global.ExecSql(QStringLiteral("UPDATE AcctSecurity SET AcctFeeID=0 WHERE AcctFeeID=:id"), QVariantList{FID});
        if (FID != 0)
            global.ExecSql(QStringLiteral("DELETE FROM InfoSecurityFee WHERE AcctFeeID=:id"), QVariantList{FID});
        // The account row and its balance rows go last, because deleting the transactions above
        // still takes amounts back from this account.
        global.ExecSql(QStringLiteral("delete from  AcctBasic where AcctID=:id"), QVariantList{FID});
        global.ExecSql(QStringLiteral("delete from  AcctBalance where AcctID=:id"), QVariantList{FID});
        global.CommitTrans(ticket);
    } catch (const std::exception &e) {
        global.RollBackTrans(ticket, e, Unit(), QStringLiteral("TAcctBasicItem.Delete"));
    }
    // The loaded accounts that pointed to this one follow the book, so that a
    // later Update of one of them does not write the link back.
    if (global.HasList(TGlobalList::AcctList)) {
        // HasList is asked first because AcctList creates and loads the list on first use. Without
        // that test, a deletion could load every account just to clear links that the book has
        // already dropped.
        if (TAccount *accounts = AcctList(global)) {
            for (int i = 0; i < accounts->Count(); ++i) {
                TAcctBasicItem *other = accounts->Items(i);
                // The deleted item may still be in the list, as taking it out is left to the
                // caller.
                if (other == this)
                    continue;
                // Within a caller's transaction a link comes back when that
                // transaction rolls back.
                if (other->FRelateAcct == FID) {
                    // Must come before the assignment, since the value to bring back is the one
                    // the field holds now.
                    global.RestoreOnRollback(other->FRelateAcct, other);
                    other->FRelateAcct = 0;
                }
                if (other->FParentID == FID) {
                    global.RestoreOnRollback(other->FParentID, other);
                    other->FParentID = 0;
                }
                if (!other->ExtendLoaded())
                    continue; // it reads its detail row when first asked
                if (auto *loan = dynamic_cast<TAcctRightDebtItem *>(other); loan && loan->LoanAssetID() == FID) {
                    // Writes memory only. SetLoanAssetID would write the book a second time, where
                    // the link is already 0.
                    loan->SetLoanAssetIDField(0);
                    // This field belongs to a derived class that keeps it protected, so a callback
                    // restores it through the setter. The ID is captured by value because this
                    // item may be destroyed before the transaction ends, and the life token is
                    // tested before the loan pointer is used for the same reason.
                    global.OnTransEnd([loan, id = FID, life = loan->LifeToken()](bool committed) {
                        if (!committed && !life.expired())
                            loan->SetLoanAssetIDField(id);
                    });
                }
                if (auto *broker = dynamic_cast<TAcctSecurityItem *>(other); broker && broker->AcctFeeID() == FID) {
                    // Despite its plain name this setter changes only the field: the fee schedule
                    // has no single-column setter.
                    broker->SetAcctFeeID(0);
                    global.OnTransEnd([broker, id = FID, life = broker->LifeToken()](bool committed) {
                        if (!committed && !life.expired())
                            broker->SetAcctFeeID(id);
                    });
                }
            }
        }
    }
}

// --- single-column setters -------------------------------------------------------------

void TAcctBasicItem::ExecColumn(const QString &column, const QVariant &value)
{
    // The column is one of this class's own names, never user input.
    Global().ExecSql(QStringLiteral("UPDATE AcctBasic SET ") + column + QStringLiteral("=:") + column
                         + QStringLiteral(",UpdateTime=:UpdateTime WHERE AcctID=:id"),
                     QVariantList{value, ToVariant(TDateTime::Now()), FID});
}

// Returns true or leaves by the exception from RaiseError. The setters therefore ignore the
// result, and their field assignment is reached only when the row was written.
bool TAcctBasicItem::WriteColumn(const QString &column, const QVariant &value, const QString &procName)
{
    try {
        ExecColumn(column, value);
    } catch (const std::exception &e) {
        RaiseError(e, Unit(), procName);
    }
    return true;
}

bool TAcctBasicItem::SetName(const QString &value)
{
    WriteColumn(QStringLiteral("AcctName"), value, QStringLiteral("TAcctBasicItem.SetName"));
    // SetNameField calls the item base by its qualified name. A plain SetName here would call this
    // method again.
    SetNameField(value);
    return true;
}

bool TAcctBasicItem::SetAcctOwner(const QString &value)
{
    TGlobalObject &global = Global();
    // The owner column and the contact entry stand or fall together. ExecColumn is used instead of
    // WriteColumn so that a failure is reported once, by VtInTrans under this method's name.
    VtInTrans(global, Unit(), QStringLiteral("TAcctBasicItem.SetAcctOwner"), [&] {
        ExecColumn(QStringLiteral("AcctOwner"), value);
        if (TContact *contacts = global.ContactList())
            contacts->QuickAdd(value, QStringLiteral("家庭成员"));
    });
    // Set after the transaction helper has returned, so a failed contact entry also leaves the old
    // owner in memory.
    FAcctOwner = value;
    return true;
}

bool TAcctBasicItem::SetParentID(int value)
{
    // 0 makes the account stand alone, the same value Delete gives to the sub-accounts of a
    // deleted parent. The parent's existence is not checked here.
    WriteColumn(QStringLiteral("ParentID"), value, QStringLiteral("TAcctBasicItem.SetParentID"));
    FParentID = value;
    return true;
}

bool TAcctBasicItem::SetGroupID(int value)
{
    WriteColumn(QStringLiteral("GroupID"), value, QStringLiteral("TAcctBasicItem.SetGroupID"));
    FGroupID = value;
    return true;
}

bool TAcctBasicItem::SetRelateAcct(int value)
{
    // The link is written on this account only; the other account's row is not touched.
    WriteColumn(QStringLiteral("RelateAcct"), value, QStringLiteral("TAcctBasicItem.SetRelateAcct"));
    FRelateAcct = value;
    return true;
}

bool TAcctBasicItem::SetHide(bool value)
{
    WriteColumn(QStringLiteral("Hide"), value, QStringLiteral("TAcctBasicItem.SetHide"));
    FHide = value;
    return true;
}

bool TAcctBasicItem::SetAsAssetDebt(bool value)
{
    WriteColumn(QStringLiteral("AsAssetDebt"), value, QStringLiteral("TAcctBasicItem.SetAsAssetDebt"));
    FAsAssetDebt = value;
    return true;
}

bool TAcctBasicItem::SetFlag(const QString &value)
{
    WriteColumn(QStringLiteral("Flag"), value, QStringLiteral("TAcctBasicItem.SetFlag"));
    FFlag = value;
    return true;
}

bool TAcctBasicItem::SetComment(const QString &value)
{
    WriteColumn(QStringLiteral("Comment"), value, QStringLiteral("TAcctBasicItem.SetComment"));
    FComment = value;
    return true;
}

bool TAcctBasicItem::SetListOrder(Money value)
{
    // A move swaps two orders in one transaction: when it rolls back, the
    // order in memory goes back with the row.
    Global().RestoreOnRollback(FListOrder, this);
    // The order is a Money value, not an integer, so it passes through ToVariant like the rates
    // and amounts.
    WriteColumn(QStringLiteral("ListOrder"), ToVariant(value), QStringLiteral("TAcctBasicItem.SetListOrder"));
    FListOrder = value;
    return true;
}

bool TAcctBasicItem::SetInstitution(const QString &value)
{
    WriteColumn(QStringLiteral("Institution"), value, QStringLiteral("TAcctBasicItem.SetInstitution"));
    FInstitution = value;
    return true;
}

bool TAcctBasicItem::SetAcctNo(const QString &value)
{
    WriteColumn(QStringLiteral("AcctNo"), value, QStringLiteral("TAcctBasicItem.SetAcctNo"));
    FAcctNo = value;
    return true;
}

bool TAcctBasicItem::SetCardNo(const QString &value)
{
    WriteColumn(QStringLiteral("CardNo"), value, QStringLiteral("TAcctBasicItem.SetCardNo"));
    FCardNo = value;
    return true;
}

bool TAcctBasicItem::SetClientNo(const QString &value)
{
    WriteColumn(QStringLiteral("ClientNo"), value, QStringLiteral("TAcctBasicItem.SetClientNo"));
    FClientNo = value;
    return true;
}

bool TAcctBasicItem::SetAnnualRate(Money value)
{
    WriteColumn(QStringLiteral("AnnualRate"), ToVariant(value), QStringLiteral("TAcctBasicItem.SetAnnualRate"));
    FAnnualRate = value;
    return true;
}

bool TAcctBasicItem::SetLevyInterest(bool value)
{
    WriteColumn(QStringLiteral("LevyInterest"), value, QStringLiteral("TAcctBasicItem.SetLevyInterest"));
    FLevyInterest = value;
    return true;
}

bool TAcctBasicItem::SetLevyRate(Money value)
{
    WriteColumn(QStringLiteral("LevyRate"), ToVariant(value), QStringLiteral("TAcctBasicItem.SetLevyRate"));
    FLevyRate = value;
    return true;
}

bool TAcctBasicItem::SetContactWay(const QString &value)
{
    WriteColumn(QStringLiteral("ContactWay"), value, QStringLiteral("TAcctBasicItem.SetContactWay"));
    FContactWay = value;
    return true;
}

bool TAcctBasicItem::SetContactPhone(const QString &value)
{
    WriteColumn(QStringLiteral("ContactPhone"), value, QStringLiteral("TAcctBasicItem.SetContactPhone"));
    FContactPhone = value;
    return true;
}

bool TAcctBasicItem::SetPassWord(const QString &value)
{
    // The column is AcctPassWord although the property is PassWord; the text given here is the
    // real column name.
    WriteColumn(QStringLiteral("AcctPassWord"), value, QStringLiteral("TAcctBasicItem.SetPassWord"));
    FPassWord = value;
    return true;
}

bool TAcctBasicItem::SetIsSyncora(bool value)
{
    WriteColumn(QStringLiteral("IsSyncora"), value, QStringLiteral("TAcctBasicItem.SetIsSyncora"));
    FIsSyncora = value;
    return true;
}

bool TAcctBasicItem::SetNetPlugIn(const QString &value)
{
    WriteColumn(QStringLiteral("NetPlugIn"), value, QStringLiteral("TAcctBasicItem.SetNetPlugIn"));
    FNetPlugIn = value;
    return true;
}

bool TAcctBasicItem::SetNetBalanceDate(const TDateTime &value)
{
    WriteColumn(QStringLiteral("NetBalanceDate"), ToVariant(value), QStringLiteral("TAcctBasicItem.SetNetBalanceDate"));
    FNetBalanceDate = value;
    return true;
}

bool TAcctBasicItem::SetNetBalance(Money value)
{
    WriteColumn(QStringLiteral("NetBalance"), ToVariant(value), QStringLiteral("TAcctBasicItem.SetNetBalance"));
    FNetBalance = value;
    return true;
}

bool TAcctBasicItem::SetFinanceComment(const QString &value)
{
    WriteColumn(QStringLiteral("FinanceComment"), value, QStringLiteral("TAcctBasicItem.SetFinanceComment"));
    FFinanceComment = value;
    return true;
}

// --- register and activity dates --------------------------------------------------------

QString vtacct::TwoSidedRegister(const QString &half, const QString &orderBy)
{
    // Fills one half in for one side. With own side A, a.AcctID{S} becomes a.AcctIDA and
    // a.AcctID{O} becomes a.AcctIDB; the second call swaps them. The text is copied first because
    // replace changes a string in place, and the half is needed twice.
    auto side = [&half](const char *own, const char *other) {
        return QString(half)
            .replace(QStringLiteral("{S}"), QLatin1String(own))
            .replace(QStringLiteral("{O}"), QLatin1String(other));
    };
    // UNION ALL keeps both lines of a record that has the account on both sides, one seen from
    // each side; a plain UNION would merge lines that happen to be equal. The order applies to the
    // joined result, so orderBy must use result column names such as TranDate, not a.TranDate.
    return QStringLiteral("SELECT * FROM (") + side("A", "B") + QStringLiteral(" UNION ALL ") + side("B", "A")
           + QStringLiteral(") ORDER BY ") + orderBy;
}

// The aliases put the account on side A in both halves: in the second half a.DebitB is read AS
// DebitA. The two column arguments are pasted between existing columns, so each must be empty or
// end with a comma, and joins must fit between the last join and the WHERE clause. A caller's
// extra text may use the same side placeholders, as they are replaced later.
QString vtacct::BaseRegisterHalf(const QString &afterShortName, const QString &afterCreditA, const QString &joins)
{
    // Outer joins: a record whose other side is a category or nothing, that
    // has no category or no object still belongs to the register.
    return QStringLiteral("SELECT a.ID,a.TranID,a.WParam,a.TranDate,a.TranType,b.ShortName,") + afterShortName
           + QStringLiteral("a.Debit{S} AS DebitA,a.Credit{S} AS CreditA,") + afterCreditA
           + QStringLiteral(
               "a.Debit{O} AS DebitB,a.Credit{O} AS CreditB,a.TranIcon,a.FollowUp,a.Attached,f.Objename,e.CategoryID,"
               "c.CategoryName,e.Payee,e.Comment,e.TranNum,e.TranPlace,e.TranTag,a.Quantity,a.Price,a.IParam,a.CParam,"
               "a.fee,a.amount,g.AcctName,a.CheckFlag"
               " FROM TranRecord a LEFT JOIN TypeTran b ON a.TranType=b.TypeID"
               " LEFT JOIN TranDetail e ON a.DetailID=e.DetailID LEFT JOIN InexCategory c ON e.CategoryID=c.CategoryID"
               " LEFT JOIN ObjeList f ON a.ObjeID{S}=f.ObjeID LEFT JOIN AcctBasic g ON a.AcctID{O}=g.AcctID")
           + joins + RegisterHalfWhere();
}

QString vtacct::RegisterHalfWhere()
{
    // Both comparisons are strict, which fits only the bounds DatedRegisterParams makes. Passing
    // plain first and last days would lose a record at the exact start of the first day and nearly
    // the whole last day.
    return QStringLiteral(" WHERE a.AcctID{S}=:AcctID{S} AND a.TranDate>:FromDate AND a.TranDate<:ToDate");
}

QVariantList vtacct::DatedRegisterParams(int acctId, const TDateTime &fromDate, const TDateTime &toDate)
{
    // After the last moment of the day before the first, before the start of
    // the day after the last.
    const QVariant fromBound = ToVariant(fromDate.DateOnly().AddMSecs(-1));
    // For 10 to 12 March the bounds are 9 March 23:59:59.999 and 13 March 00:00, so a record at
    // 00:00 on the 10th and one late on the 12th are both inside. Any time of day in the arguments
    // is cut off first.
    const QVariant toBound = ToVariant(toDate.DateOnly().AddDays(1));
    // Three values per half, in the order of the placeholders: account, from, to. The whole set
    // appears twice because each half of the union has its own WHERE clause.
    return {acctId, fromBound, toBound, acctId, fromBound, toBound};
}

TVtQueryPtr TAcctBasicItem::LoadFromDB(const TDateTime &fromDate, const TDateTime &toDate)
{
    // The two-sided register every kind keeps, whatever register a kind
    // shows (the QIF export asks for this one by name, for any kind).
    return Global().OpenSql(TAcctBasicItem::RegisterSql(), TAcctBasicItem::RegisterParams(fromDate, toDate));
}

QString TAcctBasicItem::RegisterSql() const
{
    // The ID settles the order of records with the same date, so their order does not change from
    // one read to the next.
    return TwoSidedRegister(BaseRegisterHalf(), QStringLiteral("TranDate,ID"));
}

QString TAcctBasicItem::RegisterLinesSql() const
{
    // The rows of the register's own halves without their joins of names:
    // what a balance or a sum over part of the register reads.
    return TwoSidedRegister(QStringLiteral("SELECT a.ID,a.TranID,a.TranDate,a.Debit{S} AS DebitA,a.Credit{S} AS CreditA,"
                                           "a.CurrID{S} AS CurrIDA,h.ChineseName FROM TranRecord a"
                                           " LEFT JOIN ObjeCurrency h ON a.CurrID{S}=h.ObjeID")
                                + RegisterHalfWhere(),
                            QStringLiteral("TranDate,ID"));
}

QVariantList TAcctBasicItem::RegisterParams(const TDateTime &fromDate, const TDateTime &toDate) const
{
    // Fits RegisterSql and RegisterLinesSql alike, because both halves end in RegisterHalfWhere. A
    // kind that overrides RegisterSql must keep the same placeholders in the same order.
    return DatedRegisterParams(FID, fromDate, toDate);
}

QString TAcctBasicItem::GetFirstEnterDate() const
{
    // Reads the ledger lines, which carry one account each, so a single ID is enough here and in
    // the next two methods.
    return DateTextOrEmpty(
        Global().SqlOneValue(QStringLiteral("SELECT Min(TranDate) FROM TranBill WHERE AcctID=:AID"), QVariantList{FID}));
}

QString TAcctBasicItem::GetLastEnterDate() const
{
    return DateTextOrEmpty(
        Global().SqlOneValue(QStringLiteral("SELECT MAX(TranDate) FROM TranBill WHERE AcctID=:AID"), QVariantList{FID}));
}

QString TAcctBasicItem::GetLastCheckDate() const
{
    // Only lines of type ttBalance count, so an account with postings but no reconciliation gives
    // an empty text.
    return DateTextOrEmpty(Global().SqlOneValue(
        // The type is written into the statement: only then does the
        // planner read the small index of reconciliation lines.
        QStringLiteral("SELECT MAX(TranDate) FROM TranBill WHERE AcctID=:AID AND TranType=%1").arg(int(ttBalance)),
        QVariantList{FID}));
}

QString TAcctBasicItem::GetLastQuilmorDate() const
{
    // Reads the transaction records instead of the ledger lines, as the InputWay condition is on
    // the record. A record names two accounts, so both sides are compared and the ID is bound
    // twice.
    return DateTextOrEmpty(Global().SqlOneValue(
        QStringLiteral("SELECT MAX(TranDate) FROM TranRecord WHERE (AcctIDA=:AID1 OR AcctIDB=:AID2) AND InputWay=:InputWay"),
        QVariantList{FID, FID, int(iwBank)}));
}
