// Financial goals: a target amount that the household's wealth, or the value
// of chosen accounts (GoalItem), must reach or grow by (AmountType 1) between
// BeginDate and EndDate. One TGoalItem per GoalList row.
//
// Progress is valued from the accounts through the report statements, at the
// end of a day and at that day's prices, in the base currency, then converted
// to the goal's currency at today's rate. No operation opens a database
// transaction; the dialogs wrap each change in one.
#pragma once

#include "VtBudgetGoalBase.h"
#include "VtDateValue.h"

#include <array>

class TGlobalObject;

class TGoalItem : public TGoalItemBase
{
public:
    // Defaults: the base currency, a short-term goal of ordinary rank, from
    // today for one year, valued from the chosen accounts.
    TGoalItem();

    void Assign(const TPersistent &source) override;
    // Stores the GoalList row under a new ID; the ID changes only once the
    // row is written. The account rows are the wizard's.
    void Add() override;
    // Rewrites the GoalList row; the account rows stay.
    void Update() override;
    // Removes the goal's GoalList, GoalItem and GoalEnd rows. The item stays
    // in its list.
    void Delete() override;

    // The progress at the end of a day (EndDate for a later day), in the
    // goal's currency. Computed from the accounts whatever CalcWay says: the
    // screens show FinishAmount for manual and ended goals.
    Money GetToDayBalance(const TDateTime &AToDate);
    // The progress today.
    Money GetBalance() override;

    int GoalType1() const { return FGoalType1; }
    void SetGoalType1(int value) { FGoalType1 = value; }
    const QString &GoalType2() const { return FGoalType2; }
    void SetGoalType2(const QString &value) { FGoalType2 = value; }
    const QString &GoalType3() const { return FGoalType3; }
    void SetGoalType3(const QString &value) { FGoalType3 = value; }
    int CurrID() const { return FCurrID; }
    void SetCurrID(int value) { FCurrID = value; }
    Money GoalAmount() const { return FGoalAmount; }
    void SetGoalAmount(Money value) { FGoalAmount = value; }
    int AmountType() const { return FAmountType; }
    void SetAmountType(int value) { FAmountType = value; }
    int CalcWay() const { return FCalcWay; }
    void SetCalcWay(int value) { FCalcWay = value; }
    const TDateTime &BeginDate() const { return FBeginDate; }
    void SetBeginDate(const TDateTime &value) { FBeginDate = value; }
    const TDateTime &EndDate() const { return FEndDate; }
    void SetEndDate(const TDateTime &value) { FEndDate = value; }
    const QString &Motto() const { return FMotto; }
    void SetMotto(const QString &value) { FMotto = value; }
    const QString &GoalRank() const { return FGoalRank; }
    void SetGoalRank(const QString &value) { FGoalRank = value; }
    bool EndFlag() const { return FEndFlag; }
    bool Ended() const override { return FEndFlag; }
    void SetEndFlag(bool value) { FEndFlag = value; }
    Money FinishAmount() const { return FFinishAmount; }
    void SetFinishAmount(Money value) { FFinishAmount = value; }
    const QString &FinishComment() const { return FFinishComment; }
    void SetFinishComment(const QString &value) { FFinishComment = value; }
    bool AllAcct() const { return FAllAcct; }
    void SetAllAcct(bool value) { FAllAcct = value; }
    const QString &Comment() const { return FComment; }
    void SetComment(const QString &value) { FComment = value; }

    // The twenty account-kind flags (Cash .. Payables), stored and carried
    // only, in the order of their columns.
    static constexpr int KindFlagCount = 20;
    static const char *KindFlagColumn(int index);
    bool KindFlag(int index) const { return FKindFlags.at(size_t(index)); }
    void SetKindFlag(int index, bool value) { FKindFlags.at(size_t(index)) = value; }

    TGlobalObject &Global() const;

private:
    friend class TGoal;
    // The value of the goal's accounts (or of everything) at the end of a day,
    // in the base currency.
    Money ValueAt(TGlobalObject &global, const TDateTime &ADate);
    QVariantList ColumnValues() const;

    int FGoalType1 = 0;
    QString FGoalType2;
    QString FGoalType3;
    int FCurrID = 0;
    Money FGoalAmount;
    int FAmountType = 0;
    int FCalcWay = 0;
    TDateTime FBeginDate;
    TDateTime FEndDate;
    QString FMotto;
    QString FGoalRank;
    bool FEndFlag = false;
    Money FFinishAmount;
    QString FFinishComment;
    bool FAllAcct = false;
    std::array<bool, KindFlagCount> FKindFlags{};
    QString FComment;
};

class TGoal : public TGoalListBase
{
public:
    explicit TGoal(TGlobalObject *global = nullptr) : FGlobal(global) {}

    // Every goal, in table order.
    void LoadFromDB() override;
    TGoalItem *GetItem(int index) const { return static_cast<TGoalItem *>(Items(index)); }
    void SetItem(int index, const TGoalItem &value) { SetItems(index, value); }

    TGlobalObject *GlobalObject() const { return FGlobal; }

private:
    TGlobalObject *FGlobal;
};
