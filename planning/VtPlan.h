// Scheduled transactions: a stored template transaction with a recurrence
// rule, entered by itself when an occurrence falls due (auto-post) or only
// reminded (reminder). An event reminder is a plan whose template has type
// ttNone and whose Comment holds the text.
//
// Dates of a plan are whole days. EndDate is exclusive: an occurrence counts
// only while it is earlier than EndDate.
#pragma once

#include "VtPlanningBase.h"
#include "VtTransact.h"

#include <memory>

class TGlobalObject;

// Day of month of the first weekday w (1 Monday .. 7 Sunday) in the date's month.
int FirstWeekdayOfMonth(int weekday, const TDateTime &date);
bool IsLastDayOfMonth(const TDateTime &date);
int MonthsApart(const TDateTime &a, const TDateTime &b);
int YearsApart(const TDateTime &a, const TDateTime &b);

class TScheduleItem : public TScheduleItemBase
{
public:
    TScheduleItem();
    ~TScheduleItem() override;

    void Assign(const TPersistent &source) override;
    void Setup(const TPlanSetup &setup) override;
    // Stores a new plan and enters a due occurrence at once; the caller holds
    // the database transaction.
    void Add() override;
    // Rewrites the plan's rows with the dates as held, then enters a due
    // occurrence; the caller holds the database transaction.
    void Update() override;
    // Writes the plan (a new one when it has no ID yet) with the dates it
    // holds and enters nothing, raises no alert: a plan carried in from
    // another book keeps where it was, and its due occurrences come at the
    // next opening. The caller holds the database transaction.
    void StoreAsHeld();
    // Removes the plan's rows; its entered transactions stay with PlanID 0.
    void Delete() override;

    // Skips the next occurrence.
    void Ignore();
    // Stops the plan ("终止").
    void Pause();
    // Restarts a stopped plan that still has occurrences left.
    void Resume() override;
    TDateTime GetAlertBeginDate();

    bool AutoExecute() const { return FExecWay == 1 && FNextDate < FEndDate && !FEndFlag; }
    bool CanResumed() const override { return FEndFlag && FNextDate < FEndDate; }
    bool NamesAccount(int acctId) const override;
    // A running plan into an account that has ended (closed or emptied by
    // its end, a loan with nothing owed) is stopped, its raised reminders
    // taken back; the sentence naming the plan and why, '' when it runs on.
    // It holds the database transaction of its own.
    QString StopAtEndedAccount();

    // --- recurrence ---------------------------------------------------------
    // The occurrence that follows the day; MaxDate when the rule cannot be
    // read (an unknown unit or option, a parameter that is not a whole number).
    TDateTime GetNextDate(const TDateTime &thisDay) const override;
    // Whether the day is one GetNextDate walks through (calendar marks).
    bool IsExecDay(const TDateTime &day) const;
    TDateTime CalcFirstDate() const;
    TDateTime CalcEndDate() const;
    // Recomputes FirstDate, EndDate and NextDate after the recurrence changed:
    // once an occurrence was handled (entered or skipped), the new rule goes
    // on in the period that holds the old NextDate, so no handled period is
    // entered again and no skipped occurrence comes back.
    void RecalcDates();
    bool NeedToDo(const TDateTime &day) const;
    // Whether a transaction of this plan is dated on that day.
    bool HasEntered(const TDateTime &date) const;
    static QString GetFreqUnitName(TPlanFreqUnit value);
    // Handles the next occurrence when it is due today; true when handled.
    // An occurrence the ledger refuses is not entered; its rule's message is
    // left in RefusedMessage ('' otherwise).
    bool AutoEnter();
    const QString &RefusedMessage() const { return FRefusedMessage; }
    void UpdateDate() override;

    // --- fields -------------------------------------------------------------
    TPlanFreqUnit FreqUnit() const override { return FFreqUnit; }
    void SetFreqUnit(TPlanFreqUnit value) { FFreqUnit = value; }
    int Frequency() const { return FFrequency; }
    void SetFrequency(int value) { FFrequency = value; }
    int FreqOption() const { return FFreqOption; }
    void SetFreqOption(int value) { FFreqOption = value; }
    const QString &FreqParam1() const { return FFreqParam1; }
    void SetFreqParam1(const QString &value) { FFreqParam1 = value; }
    const QString &FreqParam2() const { return FFreqParam2; }
    void SetFreqParam2(const QString &value) { FFreqParam2 = value; }
    const QString &FreqParam3() const { return FFreqParam3; }
    void SetFreqParam3(const QString &value) { FFreqParam3 = value; }
    const QString &FreqParam4() const { return FFreqParam4; }
    void SetFreqParam4(const QString &value) { FFreqParam4 = value; }
    const TDateTime &BeginDate() const { return FBeginDate; }
    void SetBeginDate(const TDateTime &value) { FBeginDate = value; }
    const TDateTime &FirstDate() const { return FFirstDate; }
    void SetFirstDate(const TDateTime &value) { FFirstDate = value; }
    int EndWay() const { return FEndWay; }
    void SetEndWay(int value) { FEndWay = value; }
    int RepeatTime() const { return FRepeatTime; }
    void SetRepeatTime(int value) { FRepeatTime = value; }
    const TDateTime &EndDate() const override { return FEndDate; }
    void SetEndDate(const TDateTime &value) { FEndDate = value; }
    int ExecWay() const { return FExecWay; }
    void SetExecWay(int value) { FExecWay = value; }
    int RemindDay() const { return FRemindDay; }
    void SetRemindDay(int value) { FRemindDay = value; }
    int IgnoreTime() const { return FIgnoreTime; }
    void SetIgnoreTime(int value) { FIgnoreTime = value; }
    const TDateTime &LastDate() const override { return FLastDate; }
    void SetLastDate(const TDateTime &value) override { FLastDate = value; }
    const TDateTime &NextDate() const override { return FNextDate; }
    void SetNextDate(const TDateTime &value) override { FNextDate = value; }
    bool EndFlag() const override { return FEndFlag; }
    void SetEndFlag(bool value) override { FEndFlag = value; }
    const QString &Sender() const { return FSender; }
    void SetSender(const QString &value) { FSender = value; }
    int AcctID() const override { return FAcctID; }
    void SetAcctID(int value) { FAcctID = value; }
    TTransact *PlanRecord() const override { return FPlanRecord.get(); }
    const QString &Comment() const { return FComment; }
    void SetComment(const QString &value) { FComment = value; }

    TGlobalObject &Global() const;

private:
    // The rule as numbers. Imported data may hold anything: a Frequency below
    // 1 counts as 1; an unknown unit or option, or a parameter that is not a
    // whole number in its range, makes the rule unreadable and the plan never due.
    struct TRule
    {
        int freq = 1;
        int p1 = 1, p2 = 1, p3 = 1, p4 = 1;
    };
    bool ReadRule(TRule &rule) const;
    bool OnWalk(const TDateTime &anchor, const TDateTime &day, const TRule &rule) const;
    void InsertRows();
    void UpdateRows();
    void WritePlanRecord(bool insert);
    void WriteRecordCash();
    void PostPlanAlert(const TDateTime &tranDate);
    bool EnterOccurrence();
    void AdvanceAfterEntry();
    // Call before the plan's dates move with their row: a rollback of the
    // open transaction (the plan's own or its caller's) gives them back.
    void RestoreDatesOnRollback();

    TPlanFreqUnit FFreqUnit = pruMonth;
    int FFrequency = 1;
    int FFreqOption = 0;
    QString FFreqParam1, FFreqParam2, FFreqParam3, FFreqParam4;
    TDateTime FBeginDate;
    TDateTime FFirstDate;
    int FEndWay = 0;
    int FRepeatTime = 1;
    TDateTime FEndDate;
    int FExecWay = 0;
    int FRemindDay = 0;
    int FIgnoreTime = 0;
    TDateTime FLastDate;
    TDateTime FNextDate;
    bool FEndFlag = false;
    QString FRefusedMessage;
    QString FSender;
    int FAcctID = 0;
    std::unique_ptr<TTransact> FPlanRecord;
    QString FComment;
};

// Loan plans as an earlier version's loan wizard wrote them (the whole
// instalment as principal and no interest, on a loan with a rate, ending on
// the last instalment's day, which an end date does not enter) are turned
// into this version's form: principal and interest left to the loan's
// schedule, the end moved one day on. Any other plan is left as it is.
// Answers what was changed for the user, naming the plans; empty when
// nothing was. Run at a book's opening (VtRegisterBookRecordUpgrade),
// before the plans are read.
QString VtConvertOldLoanPlans(TGlobalObject &global);

class TSchedule : public TScheduleBase
{
public:
    explicit TSchedule(TGlobalObject *global = nullptr) : FGlobal(global) {}
    ~TSchedule() override { *FAlive = false; }

    void LoadFromDB() override;
    TScheduleItem *GetItem(int index) const { return static_cast<TScheduleItem *>(Items(index)); }
    void SetItem(int index, const TScheduleItem &value) { SetItems(index, value); }
    // Enters every due occurrence of the auto-post plans, oldest first, then
    // reminds the due reminder plans. A plan whose entry fails is left as it
    // was and named in a message; the others go on.
    void AutoExecuteAll() override;
    TVtCollectionItem *AddSchedule(const QString &name, int acctIdA) override;

    TGlobalObject *GlobalObject() const { return FGlobal; }
    // False once the list is gone (undo work of a transaction may outlive it).
    std::shared_ptr<bool> Alive() const { return FAlive; }

private:
    TGlobalObject *FGlobal;
    std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
};
