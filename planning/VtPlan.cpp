/*
 * Keeps scheduled plans and enters their due occurrences into the ledger. A plan lives in a
 * PlanList row with the schedule and a PlanRecord row with the template transaction, plus
 * PlanRecordCash rows when the template names a list of accounts. TSchedule::LoadFromDB rebuilds
 * the items from these tables, and AutoExecuteAll then stops plans on ended accounts and drives
 * AutoEnter until no automatic plan can move on. NextDate, EndDate and EndFlag together decide
 * whether a plan still acts, so the methods that change them register them for restoring on
 * rollback before touching them. VtConvertOldLoanPlans changes the tables directly, so its result
 * shows only in plans loaded after it has run.
 */
#include "VtPlan.h"

#include "VtAccount.h"
#include "VtAlert.h"
#include "VtDialogs.h"
#include "VtGlobal.h"
#include "VtTransactRightDebt.h"

#include <QLoggingCategory>
#include <set>

Q_LOGGING_CATEGORY(lcPlan, "vantrel.plan")

namespace {

const QString kUnit = QStringLiteral("VtPlan");

// The template's columns of PlanRecord, said once for insert, update and load.
struct TTemplateColumn
{
    // Serves as the column name and, with a colon before it, as the parameter name. LoadFromDB
    // also compares it to single out PlanID and Comment.
    const char *name;
    QVariant (*get)(const TTransact &);
    void (*set)(TTransact &, const QVariant &);
};

// One spelling gives the column, the getter and the setter, so all three must agree:
// VT_INT(BookID) yields the name "BookID", reads t.BookID() and writes t.SetBookID(NullToInt(v)).
// The lambdas capture nothing, which lets them convert to the plain function pointers of
// TTemplateColumn.
#define VT_COL(N, TOVAR, FROMVAR) \
    TTemplateColumn { #N, [](const TTransact &t) -> QVariant { return TOVAR(t.N()); }, \
                      [](TTransact &t, const QVariant &v) { t.Set##N(FROMVAR(v)); } }
#define VT_INT(N) VT_COL(N, QVariant, NullToInt)
#define VT_STR(N) VT_COL(N, QVariant, NullToStr)
#define VT_CUR(N) VT_COL(N, ToVariant, NullToCurr)

// The enums are stored as their integer values. These functions wrap the casts so that VT_COL can
// call them like the other converters.
TTranType ToTranType(const QVariant &v) { return TTranType(NullToInt(v)); }
TRecordAttr ToRecordAttr(const QVariant &v) { return TRecordAttr(NullToInt(v)); }
QVariant FromTranType(TTranType v) { return int(v); }
QVariant FromRecordAttr(TRecordAttr v) { return int(v); }

// Built once, on the first call. The order is free, because WritePlanRecord takes names and values
// in the same pass and LoadFromDB reads by name. A column added here must also be added to the
// SELECT in LoadFromDB; PlanID is the exception, as it is written from here but set from the
// plan's own ID on loading.
const std::vector<TTemplateColumn> &TemplateColumns()
{
    static const std::vector<TTemplateColumn> columns{
        VT_STR(TranNum),  VT_STR(TranTag),   VT_COL(TranDate, ToVariant, NullToDateTime),
        VT_COL(TranType, FromTranType, ToTranType),
        VT_INT(AcctIDA),  VT_INT(CurrIDA),   VT_CUR(DebitA),   VT_CUR(CreditA),  VT_INT(ObjeIDA),
        VT_INT(AcctIDB),  VT_INT(CurrIDB),   VT_CUR(DebitB),   VT_CUR(CreditB),  VT_INT(ObjeIDB),
        VT_CUR(Quantity), VT_CUR(Price),     VT_CUR(IParam),   VT_INT(CParam),   VT_CUR(Fee),
        VT_CUR(Amount),   VT_INT(CategoryID), VT_STR(Payee),   VT_COL(ValidFlag, QVariant, NullToBool),
        VT_STR(CheckFlag), VT_INT(InputWay), VT_INT(BookID),   VT_INT(PlanID),   VT_STR(WParam),
        VT_STR(LParam),   VT_STR(Comment),   VT_COL(RecordAttr, FromRecordAttr, ToRecordAttr),
    };
    return columns;
}

#undef VT_CUR
#undef VT_STR
#undef VT_INT
#undef VT_COL

// The first line of an error message: the reason without the unit and
// procedure lines.
QString Reason(const std::exception &e)
{
    // Cuts at the first carriage return: a text of "reason", a carriage return and "unit" gives
    // "reason". A text without one comes back whole, trimmed.
    return QString::fromUtf8(e.what()).section(QChar(13), 0, 0).trimmed();
}

} // namespace

TScheduleItem::TScheduleItem()
    : FFreqParam1(QStringLiteral("1")), FFreqParam2(QStringLiteral("1")), FFreqParam3(QStringLiteral("1")),
      FFreqParam4(QStringLiteral("1")), FSender(QStringLiteral("SYS")), FPlanRecord(std::make_unique<TTransact>())
{
    // A new plan starts tomorrow and ends twelve months from today. NextDate stays empty until
    // Setup or Add calculates it.
    const TDateTime today = TDateTime::Today();
    FBeginDate = today.AddDays(1);
    FFirstDate = FBeginDate;
    FEndDate = today.AddMonths(12);
    FLastDate = EmptyDate();
    FNextDate = EmptyDate();
}

TScheduleItem::~TScheduleItem() = default;

// Takes over a rule in memory without writing to the database. FreqParam3, FreqParam4, LastDate,
// IgnoreTime and EndFlag keep the values they had.
void TScheduleItem::Setup(const TPlanSetup &setup)
{
    FFreqUnit = setup.FreqUnit;
    FFrequency = setup.Frequency;
    FFreqOption = setup.FreqOption;
    FFreqParam1 = setup.FreqParam1;
    FFreqParam2 = setup.FreqParam2;
    FBeginDate = setup.BeginDate.DateOnly();
    FEndWay = setup.EndWay;
    FRepeatTime = setup.RepeatTime;
    FEndDate = setup.EndDate.DateOnly();
    FExecWay = setup.ExecWay;
    FRemindDay = setup.RemindDay;
    FSender = setup.Sender;
    FAcctID = setup.AcctID;
    // CalcFirstDate gets no arguments and works from the item's own state, so it has to follow the
    // assignments above.
    FFirstDate = CalcFirstDate();
    FNextDate = FFirstDate;
}

// The item keeps no global object of its own but reaches it through the TSchedule it belongs to.
// Outside such a list a null goes to VtRequireGlobal, so put an item into the list before calling
// anything that runs SQL.
TGlobalObject &TScheduleItem::Global() const
{
    auto *list = dynamic_cast<TSchedule *>(VtCollection());
    return VtRequireGlobal(list ? list->GlobalObject() : nullptr);
}

// The template is copied by content, so both plans keep a template object of their own. FID and
// FName are not copied here; what else carries over is left to the base class. A source of another
// type goes to the base class alone.
void TScheduleItem::Assign(const TPersistent &source)
{
    if (const auto *s = dynamic_cast<const TScheduleItem *>(&source)) {
        FPlanRecord->Assign(*s->FPlanRecord);
        FFreqUnit = s->FFreqUnit;
        FFrequency = s->FFrequency;
        FFreqOption = s->FFreqOption;
        FFreqParam1 = s->FFreqParam1;
        FFreqParam2 = s->FFreqParam2;
        FFreqParam3 = s->FFreqParam3;
        FFreqParam4 = s->FFreqParam4;
        FBeginDate = s->FBeginDate;
        FFirstDate = s->FFirstDate;
        FEndWay = s->FEndWay;
        FRepeatTime = s->FRepeatTime;
        FEndDate = s->FEndDate;
        FExecWay = s->FExecWay;
        FRemindDay = s->FRemindDay;
        FIgnoreTime = s->FIgnoreTime;
        FLastDate = s->FLastDate;
        FNextDate = s->FNextDate;
        FEndFlag = s->FEndFlag;
        FSender = s->FSender;
        FAcctID = s->FAcctID;
        FComment = s->FComment;
    }
    TVtCollectionItem::Assign(source);
}

// Builds the statement from TemplateColumns, so insert and update cover the same columns. The
// template's PlanID must be set beforehand. It ends up in both ID and PlanID of the row:
// LoadFromDB joins on the first, Delete filters on the second.
void TScheduleItem::WritePlanRecord(bool insert)
{
    const auto &columns = TemplateColumns();
    QStringList names, params;
    QVariantList values;
    for (const TTemplateColumn &c : columns) {
        names << QLatin1String(c.name);
        values << c.get(*FPlanRecord);
    }
    QString sql;
    if (insert) {
        for (const QString &n : names)
            params << QLatin1Char(':') + n;
        sql = QStringLiteral("INSERT INTO PlanRecord (ID,") + names.join(QLatin1Char(',')) + QStringLiteral(") VALUES (:ID,")
            + params.join(QLatin1Char(',')) + QLatin1Char(')');
        // The values carry no names, so their order must follow the placeholders: the ID stands
        // first in the INSERT, but last in the UPDATE, where it belongs to the WHERE clause.
        values.prepend(FPlanRecord->PlanID());
    } else {
        for (const QString &n : names)
            params << n + QStringLiteral("=:") + n;
        sql = QStringLiteral("UPDATE PlanRecord SET ") + params.join(QLatin1Char(',')) + QStringLiteral(" WHERE ID=:ID");
        values << FPlanRecord->PlanID();
    }
    Global().ExecSql(sql, values);
}

// Writes one row per entry of AcctList, paired by index with AmountList; value(i) gives an empty
// amount where that list is shorter. It only appends, so rows from an earlier save must be deleted
// first, as UpdateRows does.
void TScheduleItem::WriteRecordCash()
{
    const int planId = FPlanRecord->PlanID();
    for (int i = 0; i < FPlanRecord->AcctList.size(); ++i)
        Global().ExecSql(QStringLiteral("INSERT INTO PlanRecordCash (PlanID,AcctID,Amount) VALUES (:PlanID,:AcctID,:Amount)"),
                         QVariantList{planId, FPlanRecord->AcctList.at(i), FPlanRecord->AmountList.value(i)});
}

// The date passed in differs by caller: Add, Update and Ignore give today, AutoEnter gives the
// date of the due occurrence.
void TScheduleItem::PostPlanAlert(const TDateTime &tranDate)
{
    TAlertMsg msg;
    msg.TranDate = tranDate;
    msg.AlertType = alPlan;
    msg.ObjecID = FID;
    msg.CurrID = FPlanRecord->GetCurrIDA();
    // With one side of the template at zero, the sum is simply the amount of the other: a debit of
    // 300 and a credit of 0 remind of 300.
    msg.Amount = FPlanRecord->DebitA() + FPlanRecord->CreditA();
    Global().HandleAlert(msg);
}

// The dates are calculated before InsertRows because the insert stores them. AutoEnter then
// handles at most one occurrence that is already due, and NeedToDo looks at the dates as that call
// left them. A refused entry does not make Add fail: the plan stays stored and the reason stays in
// FRefusedMessage.
void TScheduleItem::Add()
{
    FFirstDate = CalcFirstDate();
    FNextDate = FFirstDate;
    FEndDate = CalcEndDate();
    InsertRows();
    AutoEnter();
    if (NeedToDo(TDateTime::Today()))
        PostPlanAlert(TDateTime::Today());
}

// FID is set after the last write and the template's PlanID goes back to its old value on failure,
// so a failed insert leaves the item unstored in the eyes of StoreAsHeld, which tests FID.
void TScheduleItem::InsertRows()
{
    TGlobalObject &global = Global();
    const int oldPlanId = FPlanRecord->PlanID();
    try {
        // The ID is drawn first because all three tables use it as the link between their rows.
        const int id = global.Code().GetNextID(QStringLiteral("TSCHEDULE"));
        global.ExecSql(
            QStringLiteral("INSERT INTO PlanList (PlanID,PlanName,FreqUnit,Frequency,FreqOption,FreqParam1,FreqParam2,"
                           "FreqParam3,FreqParam4,BeginDate,FirstDate,EndWay,RepeatTime,EndDate,ExecWay,RemindDay,"
                           "IgnoreTime,LastDate,NextDate,EndFlag,Sender,AcctID,AlertBeginDate,Comment) VALUES (:PlanID,"
                           ":PlanName,:FreqUnit,:Frequency,:FreqOption,:FreqParam1,:FreqParam2,:FreqParam3,:FreqParam4,"
                           ":BeginDate,:FirstDate,:EndWay,:RepeatTime,:EndDate,:ExecWay,:RemindDay,:IgnoreTime,:LastDate,"
                           ":NextDate,:EndFlag,:Sender,:AcctID,:AlertBeginDate,:Comment)"),
            QVariantList{id, FName, int(FFreqUnit), FFrequency, FFreqOption, FFreqParam1, FFreqParam2, FFreqParam3,
                         FFreqParam4, ToVariant(FBeginDate), ToVariant(FFirstDate), FEndWay, FRepeatTime,
                         ToVariant(FEndDate), FExecWay, FRemindDay, FIgnoreTime, ToVariant(FLastDate),
                         ToVariant(FNextDate), FEndFlag, FSender, FAcctID, ToVariant(EmptyDate()), FComment});
        FPlanRecord->SetPlanID(id);
        WritePlanRecord(true);
        WriteRecordCash();
        FID = id;
    } catch (const std::exception &e) {
        FPlanRecord->SetPlanID(oldPlanId);
        RaiseError(e, kUnit, QStringLiteral("TScheduleItem.Add"));
    }
}

// Unlike Add, this does not recalculate FirstDate, NextDate or EndDate: they are saved as they
// stand, so whoever changes the rule has to bring them up to date first.
void TScheduleItem::Update()
{
    try {
        UpdateRows();
        AutoEnter();
        if (NeedToDo(TDateTime::Today()))
            PostPlanAlert(TDateTime::Today());
    } catch (const std::exception &e) {
        RaiseError(e, kUnit, QStringLiteral("TScheduleItem.Update"));
    }
}

// Saves the plan without entering anything or posting a reminder, unlike Add and Update. An FID of
// zero or less means the plan has no rows yet. InsertRows reports its own errors, so it stays
// outside the try block.
void TScheduleItem::StoreAsHeld()
{
    if (FID <= 0) {
        InsertRows();
        return;
    }
    try {
        UpdateRows();
    } catch (const std::exception &e) {
        RaiseError(e, kUnit, QStringLiteral("TScheduleItem.StoreAsHeld"));
    }
}

// AlertBeginDate is left out of the statement, so the stored value survives an update. FID comes
// last in the values because the WHERE clause holds the last placeholder.
void TScheduleItem::UpdateRows()
{
    TGlobalObject &global = Global();
    global.ExecSql(
        QStringLiteral("UPDATE PlanList Set PlanName=:PlanName,freqUnit=:freqUnit,frequency=:frequency,"
                       "freqOption=:freqOption,FreqParam1=:FreqParam1,FreqParam2=:FreqParam2,FreqParam3=:FreqParam3,"
                       "FreqParam4=:FreqParam4,beginDate=:beginDate,FirstDate=:FirstDate,endWay=:endWay,"
                       "repeatTime=:repeatTime,endDate=:endDate,execWay=:execWay,remindDay=:remindDay,"
                       "ignoreTime=:ignoreTime,lastDate=:lastDate,nextDate=:nextDate,endFlag=:endFlag,sender=:sender,"
                       "acctID=:acctID,Comment=:Comment WHERE PLanID=:PlanID"),
        QVariantList{FName, int(FFreqUnit), FFrequency, FFreqOption, FFreqParam1, FFreqParam2, FFreqParam3,
                     FFreqParam4, ToVariant(FBeginDate), ToVariant(FFirstDate), FEndWay, FRepeatTime,
                     ToVariant(FEndDate), FExecWay, FRemindDay, FIgnoreTime, ToVariant(FLastDate),
                     ToVariant(FNextDate), FEndFlag, FSender, FAcctID, FComment, FID});
    FPlanRecord->SetPlanID(FID);
    WritePlanRecord(false);
    if (!FPlanRecord->AcctList.isEmpty()) {
        // WriteRecordCash only adds rows; without this delete the accounts of the previous save
        // would be stored twice.
        global.ExecSql(QStringLiteral("delete from PlanRecordCash where PlanID=:id"), QVariantList{FID});
        WriteRecordCash();
    }
}

void TScheduleItem::Delete()
{
    try {
        TGlobalObject &global = Global();
        global.ExecSql(QStringLiteral("delete from PlanList where PlanID=:id"), QVariantList{FID});
        global.ExecSql(QStringLiteral("delete from PlanRecord where PlanID=:id"), QVariantList{FID});
        // Transactions the plan has entered stay in the book and merely lose their link to it.
        global.ExecSql(QStringLiteral("UPDATE TranRecord SET PlanID=0 WHERE PlanID=:id"), QVariantList{FID});
        global.ExecSql(QStringLiteral("delete from PlanRecordCash where PlanID=:id"), QVariantList{FID});
        // Its reminders go with it.
        if (auto *alerts = dynamic_cast<TAlertMaster *>(global.AlertList()))
            alerts->DeleteObjectPoolItems(FID, {alPlan, alEvent});
    } catch (const std::exception &e) {
        RaiseError(e, kUnit, QStringLiteral("TScheduleItem.Delete"));
    }
}

// Skips the next occurrence without entering it. LastDate keeps its value, since it records the
// last occurrence passed by AdvanceAfterEntry. If NextDate is 5 May, the date after it 5 June and
// EndDate 5 June, one skip moves NextDate to 5 June and finishes the plan at once.
void TScheduleItem::Ignore()
{
    RestoreDatesOnRollback();
    // Skipping finishes the plan as soon as NextDate reaches EndDate.
    if (FNextDate >= FEndDate) {
        FEndFlag = true;
    } else {
        FNextDate = GetNextDate(FNextDate);
        if (FNextDate >= FEndDate)
            FEndFlag = true;
    }
    ++FIgnoreTime;
    Global().ExecSql(QStringLiteral("UPDATE PlanList Set IgnoreTime=IgnoreTime+1,LastDate=:LastDate,NextDate=:NextDate,"
                                    "EndFlag=:EndFlag WHERE PLanID=:PlanID"),
                     QVariantList{ToVariant(FLastDate), ToVariant(FNextDate), FEndFlag, FID});
    if (NeedToDo(TDateTime::Today()))
        PostPlanAlert(TDateTime::Today());
}

// A paused plan and a finished one share EndFlag, so nothing stored tells them apart. The field
// changes after the statement, so an UPDATE that throws leaves it as it was.
void TScheduleItem::Pause()
{
    if (FEndFlag)
        return;
    RestoreDatesOnRollback();
    Global().ExecSql(QStringLiteral("UPDATE PlanList Set EndFlag=1 WHERE PLanID=:PlanID"), QVariantList{FID});
    FEndFlag = true;
}

// EndFlag alone does not show whether a plan may go on, so CanResumed decides; if it says no, the
// call does nothing.
void TScheduleItem::Resume()
{
    if (!CanResumed())
        return;
    RestoreDatesOnRollback();
    Global().ExecSql(QStringLiteral("UPDATE PlanList Set EndFlag=0 WHERE PlanID=:PlanID"), QVariantList{FID});
    FEndFlag = false;
}

// Read from the database on each call. The item holds no copy, and neither LoadFromDB nor
// UpdateRows touches the column.
TDateTime TScheduleItem::GetAlertBeginDate()
{
    return NullToDate(
        Global().SqlOneValue(QStringLiteral("SELECT AlertBeginDate FROM PlanList WHERE PlanID=:id"), QVariantList{FID}));
}

bool TScheduleItem::HasEntered(const TDateTime &date) const
{
    // The whole day: stored dates may carry a time.
    const TDateTime day = date.DateOnly();
    // The range is half open: for 5 March it takes dates from 5 March 00:00 up to, but not
    // including, 6 March 00:00, so an entry at 14:30 counts. Only transactions carrying this
    // plan's ID are counted.
    return NullToInt(Global().SqlOneValue(
               QStringLiteral("SELECT Count(ID) FROM TranRecord WHERE PlanID=:PlanID AND TranDate>=:DayStart"
                              " AND TranDate<:NextDay"),
               QVariantList{FID, ToVariant(day), ToVariant(day.AddDays(1))}))
        > 0;
}

// Stores what AdvanceAfterEntry changed in memory, so it has to run after it and in the same
// transaction as the entry.
void TScheduleItem::UpdateDate()
{
    Global().ExecSql(QStringLiteral("UPDATE PlanList Set LastDate=:LastDate,NextDate=:NextDate,EndFlag=:EndFlag WHERE PLanID=:PlanID"),
                     QVariantList{ToVariant(FLastDate), ToVariant(FNextDate), FEndFlag, FID});
}

// Automatic entry finishes the plan only when NextDate passes EndDate.
void TScheduleItem::AdvanceAfterEntry()
{
    // If the new NextDate equals EndDate, say both are 5 June, EndFlag stays false, yet AutoEnter
    // does nothing because it stops at NextDate >= EndDate. Moving EndDate later then lets the
    // plan go on without Resume. Ignore, in contrast, sets the flag in that case.
    FLastDate = FNextDate;
    FNextDate = GetNextDate(FLastDate);
    if (FNextDate > FEndDate)
        FEndFlag = true;
}

// Has to be called before the fields change, so that a rollback brings back the values the
// database still holds. A new field that changes along with the dates belongs in this list too.
void TScheduleItem::RestoreDatesOnRollback()
{
    TGlobalObject &global = Global();
    global.RestoreOnRollback(FLastDate, this);
    global.RestoreOnRollback(FNextDate, this);
    global.RestoreOnRollback(FEndFlag, this);
    global.RestoreOnRollback(FIgnoreTime, this);
}

// Puts the ledger entry and the move of the dates into one transaction, so neither is kept without
// the other. False means the ledger's rules refused the entry; other failures go through the catch
// block.
bool TScheduleItem::EnterOccurrence()
{
    TGlobalObject &global = Global();
    int ticket = 0;
    global.BeginTrans(ticket);
    RestoreDatesOnRollback();
    try {
        // An occurrence already in the book (a restored or imported plan whose
        // dates went back) is passed over, never entered twice.
        if (!HasEntered(FNextDate)) {
            std::unique_ptr<TTransact> tran = CreatePlanOccurrence(*FPlanRecord, FID, FNextDate, &global);
            if (!tran->Add()) {
                qCDebug(lcPlan) << "plan" << FID << "not entered:" << tran->RulesErrorMsg();
                // Kept for AutoExecuteAll, which shows it to the user. The dates have not moved
                // yet, so a later run tries the same occurrence again.
                FRefusedMessage = tran->RulesErrorMsg();
                global.RollBackTrans(ticket);
                return false;
            }
        }
        AdvanceAfterEntry();
        UpdateDate();
        global.CommitTrans(ticket);
        return true;
    } catch (const std::exception &e) {
        global.RollBackTrans(ticket, e, kUnit, QStringLiteral("TScheduleItem.AutoEnter"));
    }
}

namespace {

// The first account a plan's template names that the user closed, or null.
const TAcctBasicItem *ClosedAccountNamed(TGlobalObject &global, const TTransact &record)
{
    TAccount *accounts = AcctList(global);
    if (!accounts)
        return nullptr;
    // The order decides which account is named when several are closed: side A, side B, then the
    // list. Text that is not a number becomes 0 and is passed over by the id > 0 test, like an
    // account field left at zero.
    QList<int> named{record.AcctIDA(), record.AcctIDB()};
    for (const QString &id : std::as_const(record.AcctList))
        named << id.toInt();
    for (const int id : std::as_const(named)) {
        const TAcctBasicItem *account = id > 0 ? accounts->FindItemID(id) : nullptr;
        if (account && account->WriteOff())
            return account;
    }
    return nullptr;
}

// The repayment plan's loan when nothing is owed on it any more, or null.
const TAcctBasicItem *PaidOffLoanOf(TGlobalObject &global, const TTransact &record)
{
    // Only these four types are checked; for them AcctIDA is looked up as the loan. An unknown
    // account or one that is not a loan makes the cast give null, and the plan is not stopped.
    switch (record.TranType()) {
    case ttPay:
    case ttGather:
    case ttPeriodPay:
    case ttPeriodGather: break;
    default: return nullptr;
    }
    TAccount *accounts = AcctList(global);
    auto *loan = accounts ? dynamic_cast<TAcctRightDebtItem *>(accounts->FindItemID(record.AcctIDA())) : nullptr;
    return loan && LoanPaidOff(global, *loan) ? loan : nullptr;
}

} // namespace

bool TScheduleItem::NamesAccount(int acctId) const
{
    // Without this test an acctId of 0 would match a template with an account field of 0.
    if (acctId <= 0)
        return false;
    if (FPlanRecord->AcctIDA() == acctId || FPlanRecord->AcctIDB() == acctId)
        return true;
    for (const QString &id : std::as_const(FPlanRecord->AcctList))
        if (id.toInt() == acctId)
            return true;
    return false;
}

// Returns the text to show the user, or an empty string when the plan was not stopped. A stopped
// plan has EndFlag set, so the next call returns at the first test and the user is told once. A
// closed account is tested before a repaid loan, so a loan that is both is reported as closed.
QString TScheduleItem::StopAtEndedAccount()
{
    if (FEndFlag || FNextDate >= FEndDate)
        return QString();
    TGlobalObject &global = Global();
    QString why;
    if (const TAcctBasicItem *closed = ClosedAccountNamed(global, *FPlanRecord))
        why = QStringLiteral("”已暂停：账户“") + closed->Name() + QStringLiteral("”已注销");
    else if (const TAcctBasicItem *loan = PaidOffLoanOf(global, *FPlanRecord))
        why = QStringLiteral("”已结束：贷款“") + loan->Name() + QStringLiteral("”已还清");
    if (why.isEmpty())
        return QString();
    // Pausing and removing the reminders belong together: if the removal throws, the pause must
    // not remain on its own.
    VtInTrans(global, kUnit, QStringLiteral("TScheduleItem.StopAtEndedAccount"), [&] {
        Pause();
        // Its raised reminders could only enter into the ended account.
        if (auto *alerts = dynamic_cast<TAlertMaster *>(global.AlertList()))
            alerts->DeleteObjectPoolItems(FID, {alPlan, alEvent});
    });
    // The reason texts begin with the closing quotation mark of the plan's name, so they fit only
    // behind this opening part.
    return QStringLiteral("计划“") + Name() + why;
}

// Handles a single due occurrence and returns true if it was entered, passed over as already in
// the book, or reminded of. False means either not due or refused; a refusal leaves its reason in
// FRefusedMessage. The reminder branch does not move NextDate.
bool TScheduleItem::AutoEnter()
{
    // Cleared before the early returns, so a reason from an earlier call is not reported again for
    // a plan that is no longer due.
    FRefusedMessage.clear();
    // EndDate itself is excluded: with an EndDate of 10 June an occurrence on 9 June is entered
    // and one on 10 June is not.
    if (FEndFlag || FNextDate >= FEndDate || TDateTime::Today() < FNextDate)
        return false;
    // A rule that cannot be read (imported data) is never due.
    TRule rule;
    if (!ReadRule(rule))
        return false;
    if (AutoExecute()) {
        if (!EnterOccurrence())
            return false;
    } else {
        // A reminder of an entry that can no longer be made (an account
        // closed since) is told once with the refused entries, not raised
        // again every day.
        if (const TAcctBasicItem *closed = ClosedAccountNamed(Global(), *FPlanRecord)) {
            FRefusedMessage = QStringLiteral("账户“") + closed->Name() + QStringLiteral("”已注销");
            return false;
        }
        PostPlanAlert(FNextDate);
    }
    // A one-time plan is done after its entry or its reminder. If AdvanceAfterEntry has already
    // set EndFlag, Pause returns without doing anything.
    if (FFreqUnit == pruOnce)
        Pause();
    return true;
}

// --- the list ----------------------------------------------------------------------

void TSchedule::LoadFromDB()
{
    Clear();
    TGlobalObject &global = VtRequireGlobal(FGlobal);
    // The first 23 columns are read by position, 0 to 22, so a new plan column must not be put
    // among them without renumbering the reads below. Both tables have a Comment, hence the alias
    // for the template's. A plan without a matching PlanRecord row does not appear in the result
    // and is not loaded.
    TVtQueryPtr q = global.OpenSql(QStringLiteral(
        "SELECT a.PlanID,a.PlanName,a.FreqUnit,a.Frequency,a.FreqOption,a.FreqParam1,a.FreqParam2,a.FreqParam3,"
        "a.FreqParam4,a.BeginDate,a.FirstDate,a.EndWay,a.RepeatTime,a.EndDate,a.ExecWay,a.RemindDay,a.IgnoreTime,"
        "a.LastDate,a.NextDate,a.EndFlag,a.Sender,a.AcctID,a.Comment,a.ExecWay,b.TranNum,b.TranTag,b.TranDate,"
        "b.TranType,b.AcctIDA,b.CurrIDA,b.DebitA,b.CreditA,b.ObjeIDA,b.AcctIDB,b.CurrIDB,b.DebitB,b.CreditB,b.ObjeIDB,"
        "b.Price,b.Quantity,b.IParam,b.CParam,b.Fee,b.Amount,b.CategoryID,b.Payee,b.ValidFlag,b.CheckFlag,b.InputWay,"
        "b.BookID,b.WParam,b.Lparam,b.Comment AS TranComment,b.RecordAttr FROM PlanList a,PlanRecord b "
        "WHERE a.PlanID=b.ID"));
    for (q->First(); !q->Eof(); q->Next()) {
        auto *item = Add<TScheduleItem>();
        // The plan's own columns come first in the row; the template's columns
        // are read by name (its Comment as TranComment).
        auto v = [&](int i) { return q->Fields(i).Value(); };
        item->SetID(NullToInt(v(0)));
        item->SetName(NullToStr(v(1)));
        item->SetFreqUnit(TPlanFreqUnit(NullToInt(v(2))));
        item->SetFrequency(NullToInt(v(3)));
        item->SetFreqOption(NullToInt(v(4)));
        item->SetFreqParam1(NullToStr(v(5)));
        item->SetFreqParam2(NullToStr(v(6)));
        item->SetFreqParam3(NullToStr(v(7)));
        item->SetFreqParam4(NullToStr(v(8)));
        item->SetBeginDate(NullToDate(v(9)));
        item->SetFirstDate(NullToDate(v(10)));
        item->SetEndWay(NullToInt(v(11)));
        item->SetRepeatTime(NullToInt(v(12)));
        item->SetEndDate(NullToDate(v(13)));
        item->SetExecWay(NullToInt(v(14)));
        item->SetRemindDay(NullToInt(v(15)));
        item->SetIgnoreTime(NullToInt(v(16)));
        item->SetLastDate(NullToDate(v(17)));
        item->SetNextDate(NullToDate(v(18)));
        item->SetEndFlag(NullToBool(v(19)));
        item->SetSender(NullToStr(v(20)));
        item->SetAcctID(NullToInt(v(21)));
        item->SetComment(NullToStr(v(22)));
        // A one-time plan stored with a later end (an older dialog let the
        // range apply to it) still has its one occurrence only.
        if (item->FreqUnit() == pruOnce && item->EndWay() >= 0 && item->EndWay() <= 2
            && item->EndDate() > item->CalcEndDate())
            item->SetEndDate(item->CalcEndDate());
        TTransact &t = *item->PlanRecord();
        for (const TTemplateColumn &c : TemplateColumns()) {
            const QString name = QLatin1String(c.name);
            // PlanID is not among the selected columns; it is set from the plan's ID after the
            // loop.
            if (name == QLatin1String("PlanID"))
                continue;
            c.set(t, q->Value(name == QLatin1String("Comment") ? QStringLiteral("TranComment") : name));
        }
        t.SetPlanID(item->ID());
        if (t.RecordAttr() == raMultiMaster) {
            TVtQueryPtr cash = global.OpenSql(QStringLiteral("SELECT * FROM PlanRecordCash WHERE PlanID=:ID"),
                                              QVariantList{item->ID()});
            // Both lists grow together, so the same index in AcctList and AmountList belongs to
            // the same row, which WriteRecordCash relies on.
            for (cash->First(); !cash->Eof(); cash->Next()) {
                t.AcctList << NullToStr(cash->Value(QStringLiteral("AcctID")));
                t.AmountList << NullToStr(cash->Value(QStringLiteral("Amount")));
            }
            global.CloseSql(cash);
        }
    }
    global.CloseSql(q);
}

// The new item is in the list at once but has no rows and no ID until Add or StoreAsHeld writes
// it.
TVtCollectionItem *TSchedule::AddSchedule(const QString &name, int acctIdA)
{
    auto *item = Add<TScheduleItem>();
    item->SetName(name);
    item->PlanRecord()->SetAcctIDA(acctIdA);
    return item;
}

// Works in three steps: stop plans on ended accounts, let automatic plans catch up in passes, then
// post reminders once. In a pass each automatic plan still running gets one occurrence, so several
// overdue plans advance side by side. A plan that fails is set aside while the others go on, and
// the results are shown in one dialog at the end.
void TSchedule::AutoExecuteAll()
{
    // Plans into an account that has ended since (closed, surrendered, paid
    // out, matured, a loan repaid in full) stop here, all named in one
    // message; stopped, they are neither tried nor told again.
    QStringList stoppedAtEnd;
    for (int i = 0; i < Count(); ++i) {
        const QString told = GetItem(i)->StopAtEndedAccount();
        if (!told.isEmpty())
            stoppedAtEnd << told;
    }
    QStringList failures;
    // Plans left out of further passes: one whose entry failed, or whose
    // NextDate did not move (a rule that cannot advance).
    std::set<const TScheduleItem *> stopped;
    // Turns a refusal or an exception into a line for the final message and puts the plan into the
    // stopped set, so that one plan's failure does not end the run.
    auto tryEnter = [&](TScheduleItem *item) {
        try {
            const bool entered = item->AutoEnter();
            if (!item->RefusedMessage().isEmpty()) {
                // Refused by the ledger's rules (a protected date, an account
                // that no longer fits): told like a failure, never silently
                // tried again at every opening.
                stopped.insert(item);
                failures << QStringLiteral("计划“") + item->Name()
                                + (item->AutoExecute() ? QStringLiteral("”未能自动记账：") : QStringLiteral("”不再提醒："))
                                + item->RefusedMessage();
            }
            return entered;
        } catch (const std::exception &e) {
            stopped.insert(item);
            qCWarning(lcPlan) << "plan" << item->ID() << "failed:" << e.what();
            failures << QStringLiteral("计划“") + item->Name() + QStringLiteral("”未能自动记账：") + Reason(e);
            return false;
        }
    };
    bool productive = true;
    // Goes on as long as some plan moved its NextDate forward. A monthly plan standing at 1 March,
    // run on 10 May, enters 1 March, 1 April and 1 May in three passes; in the fourth, 1 June is
    // not due, so if no other plan moves the loop ends.
    while (productive) {
        productive = false;
        for (int i = 0; i < Count(); ++i) {
            TScheduleItem *item = GetItem(i);
            if (stopped.count(item) || !item->AutoExecute())
                continue;
            // A catch-up that repaid the loan in full enters no more.
            if (const QString told = item->StopAtEndedAccount(); !told.isEmpty()) {
                stoppedAtEnd << told;
                stopped.insert(item);
                continue;
            }
            const TDateTime before = item->NextDate();
            if (!tryEnter(item))
                continue;
            // Requiring a later date guarantees an end: a plan whose rule gives the same date
            // again would otherwise keep the loop running forever.
            if (item->NextDate() > before)
                productive = true;
            else
                stopped.insert(item);
        }
    }
    // Reminder plans stay out of the loop because a reminder leaves NextDate where it is, and a
    // further pass would post it again.
    for (int i = 0; i < Count(); ++i) {
        TScheduleItem *item = GetItem(i);
        if (!stopped.count(item) && !item->AutoExecute())
            tryEnter(item);
    }
    // With failures present, the stopped plans are listed first in the same error dialog. The hint
    // that a plan can be resumed appears only when there were no failures.
    if (!failures.isEmpty())
        ShowMessageDlg((stoppedAtEnd + failures).join(QLatin1Char('\n')), mtError, mbOK);
    else if (!stoppedAtEnd.isEmpty())
        ShowMessageDlg(stoppedAtEnd.join(QLatin1Char('\n')) + QStringLiteral("\n账户恢复后，可在计划中继续执行。"),
                       mtInformation, mbOK);
}

// --- loan plans of an earlier version --------------------------------------------------------

QString VtConvertOldLoanPlans(TGlobalObject &global)
{
    // A candidate plan is collected here while the query is open; the updates follow after it is
    // closed. The function returns a text naming the converted plans, or an empty string if there
    // were none.
    struct Plan
    {
        int ID = 0;
        QString Name;
        int EndWay = 0;
        TDateTime EndDate;
        Money Principal;
        // Meaningful only when HasLast is set. A plan ending on this very day gets its end moved
        // by one: 15 December becomes 16 December, because AutoEnter stops at NextDate >= EndDate.
        TDateTime LastInstalment;
        bool HasLast = false;
    };
    QList<Plan> plans;
    auto q = global.OpenSql(
        QStringLiteral("SELECT P.PlanID,P.PlanName,P.EndWay,P.EndDate,R.TranType,R.DebitA,R.CreditA,R.Fee,"
                       "D.FirstPayDate,D.TotalTimes,D.PayPeriod FROM PlanList P JOIN PlanRecord R ON R.ID=P.PlanID"
                       " JOIN AcctRightDebt D ON D.AcctID=R.AcctIDA"
                       " WHERE R.TranType IN (:Pay,:Gather) AND D.LoanAnnualRate>0 AND R.Fee=0"),
        QVariantList{int(ttPeriodPay), int(ttPeriodGather)});
    for (q->First(); !q->Eof(); q->Next()) {
        // A paying plan carries its principal in DebitA, a collecting one in CreditA. The opposite
        // side must be zero, otherwise the plan is left as it is. Plans already converted have
        // both at zero and drop out here, so a second run does not change them again.
        const bool pay = NullToInt(q->Fields(4).Value()) == int(ttPeriodPay);
        const Money principal = NullToCurr(q->Fields(pay ? 5 : 6).Value());
        const Money other = NullToCurr(q->Fields(pay ? 6 : 5).Value());
        if (principal <= Money() || !other.IsZero())
            continue;
        Plan plan;
        plan.ID = NullToInt(q->Fields(0).Value());
        plan.Name = NullToStr(q->Fields(1).Value());
        plan.EndWay = NullToInt(q->Fields(2).Value());
        plan.EndDate = NullToDate(q->Fields(3).Value()).DateOnly();
        plan.Principal = principal;
        const int times = NullToInt(q->Fields(9).Value());
        const int period = NullToInt(q->Fields(10).Value());
        const QVariant first = q->Fields(8).Value();
        // Counts the periods between the first and the last instalment: 12 instalments with a
        // period of 1 give (12 - 1) * 1 = 11, and 4 with a period of 3 give 9. Without usable
        // terms HasLast stays false and the end date is not touched.
        if (times > 0 && period > 0 && !NullToStr(first).isEmpty()) {
            plan.LastInstalment = VtMonthlyDate(NullToDate(first).DateOnly(), (times - 1) * period).DateOnly();
            plan.HasLast = true;
        }
        plans << plan;
    }
    global.CloseSql(q);
    QStringList names;
    for (const Plan &plan : std::as_const(plans)) {
        // The money amount the wizard wrote is the whole instalment, the
        // principal it put in beside it.
        Money money;
        int rows = 0;
        auto cash = global.OpenSql(QStringLiteral("SELECT Amount FROM PlanRecordCash WHERE PlanID=:P"), QVariantList{plan.ID});
        bool amounts = true;
        for (cash->First(); !cash->Eof(); cash->Next()) {
            // One amount that cannot be parsed rules out the whole plan; counted as zero it could
            // make the sum match by accident.
            const std::optional<Money> amount = Money::Parse(NullToStr(cash->Fields(0).Value()).trimmed());
            amounts = amounts && amount.has_value();
            money += amount.value_or(Money());
            ++rows;
        }
        global.CloseSql(cash);
        // Converts only if the rows add up exactly to the principal: 600 and 400 against a
        // principal of 1000 match, 600 and 450 do not, and that plan keeps its figures. A plan
        // without rows is skipped as well.
        if (rows == 0 || !amounts || money != plan.Principal)
            continue;
        // The cash rows keep their amounts; only the principal in the template is cleared.
        global.ExecSql(QStringLiteral("UPDATE PlanRecord SET DebitA=0,CreditA=0 WHERE ID=:P"), QVariantList{plan.ID});
        // The end date enters nothing on its own day: the last instalment's
        // day is entered once the end is the day after it.
        if (plan.EndWay == 2 && plan.HasLast && plan.EndDate == plan.LastInstalment)
            global.ExecSql(QStringLiteral("UPDATE PlanList SET EndDate=:E WHERE PlanID=:P"),
                           QVariantList{ToVariant(plan.EndDate.AddDays(1)), plan.ID});
        names << QStringLiteral("“") + plan.Name + QStringLiteral("”");
    }
    if (names.isEmpty())
        return QString();
    return QStringLiteral("贷款计划%1已改为按还款计划逐期计算本金和利息，最后一期在贷款到期日也会记账。")
        .arg(names.join(QStringLiteral("、")));
}
