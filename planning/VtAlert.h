// The alert settings of a book (one switch per kind in AlertSet, per-object
// thresholds in AlertSetItem), the pool of raised alerts (AlertPool) and the
// alert service that decides, for each request a poster hands in, whether an
// alert is raised. All live in one TAlertMaster per open book.
#pragma once

#include "VtMoney.h"
#include "VtPlanningBase.h"

#include <initializer_list>
#include <memory>

class TGlobalObject;

// A list item that knows its book: the item's own, else its list's, else the
// open book's.
class TAlertRowItem : public TVtCollectionItem
{
public:
    TGlobalObject &Global() const;
    void SetGlobal(TGlobalObject *global) { FGlobal = global; }

protected:
    TGlobalObject *FGlobal = nullptr;
};

// One AlertSet row: the switch of one kind.
class TAlertMasterItem : public TAlertRowItem
{
public:
    void Assign(const TPersistent &source) override;
    void Add() override;
    void Delete() override;
    void Update() override;
    int NextID();

    TAlertType AlertType() const { return FAlertType; }
    void SetAlertType(TAlertType value) { FAlertType = value; }
    bool NeedAlert() const { return FNeedAlert; }
    void SetNeedAlert(bool value) { FNeedAlert = value; }
    TAlertWay AlertWay() const { return FAlertWay; }
    void SetAlertWay(TAlertWay value) { FAlertWay = value; }
    int KeepList() const { return FKeepList; }
    void SetKeepList(int value) { FKeepList = value; }
    bool AlertSetup() const { return FAlertSetup; }
    void SetAlertSetup(bool value) { FAlertSetup = value; }
    // Call before changing the switch with its row: a rollback of the open
    // transaction gives it back the values it has now.
    void RestoreOnRollback(TGlobalObject &global);

private:
    TAlertType FAlertType = alBalance;
    bool FNeedAlert = false;
    TAlertWay FAlertWay = awTopHint;
    int FKeepList = 0;
    bool FAlertSetup = false;
};

// One AlertSetItem row: a threshold of one object, kind and currency.
class TAlertItem : public TAlertRowItem
{
public:
    TAlertItem();
    void Assign(const TPersistent &source) override;
    void Add() override;
    void Delete() override;
    void Update() override;
    int NextID();

    int ObjectID() const { return FObjectID; }
    void SetObjectID(int value) { FObjectID = value; }
    TAlertType AlertType() const { return FAlertType; }
    void SetAlertType(TAlertType value) { FAlertType = value; }
    int CurrID() const { return FCurrID; }
    void SetCurrID(int value) { FCurrID = value; }
    Money MinValue() const { return FMinValue; }
    void SetMinValue(Money value) { FMinValue = value; }
    Money MaxValue() const { return FMaxValue; }
    void SetMaxValue(Money value) { FMaxValue = value; }
    const QString &Flag() const { return FFlag; }
    void SetFlag(const QString &value) { FFlag = value; }
    int ValueType() const { return FValueType; }
    void SetValueType(int value) { FValueType = value; }
    const QString &Comment() const { return FComment; }
    void SetComment(const QString &value) { FComment = value; }
    const TDateTime &BeginDate() const { return FBeginDate; }
    void SetBeginDate(const TDateTime &value) { FBeginDate = value; }
    // Call before changing the threshold with its row: a rollback of the
    // open transaction gives it back the values it has now.
    void RestoreOnRollback(TGlobalObject &global);

private:
    int FObjectID = 0;
    TAlertType FAlertType = alBalance;
    int FCurrID = 0;
    Money FMinValue;
    Money FMaxValue;
    QString FFlag;
    int FValueType = 0;
    QString FComment;
    TDateTime FBeginDate;
};

// One AlertPool row: a raised alert.
class TAlertPoolItem : public TAlertRowItem
{
public:
    TAlertPoolItem();
    void Assign(const TPersistent &source) override;
    void Add() override;
    void Delete() override;
    void Update() override;
    int NextID();

    TAlertType AlertType() const { return FAlertType; }
    void SetAlertType(TAlertType value) { FAlertType = value; }
    const TDateTime &AlertDate() const { return FAlertDate; }
    void SetAlertDate(const TDateTime &value) { FAlertDate = value; }
    int CurrID() const { return FCurrID; }
    void SetCurrID(int value) { FCurrID = value; }
    Money ActualValue() const { return FActualValue; }
    void SetActualValue(Money value) { FActualValue = value; }
    const QString &Detail() const { return FDetail; }
    void SetDetail(const QString &value) { FDetail = value; }
    bool UserKnown() const { return FUserKnown; }
    void SetUserKnown(bool value) { FUserKnown = value; }
    int ObjectID() const { return FObjectID; }
    void SetObjectID(int value) { FObjectID = value; }
    Money MinValue() const { return FMinValue; }
    void SetMinValue(Money value) { FMinValue = value; }
    Money MaxValue() const { return FMaxValue; }
    void SetMaxValue(Money value) { FMaxValue = value; }
    const QString &Flag() const { return FFlag; }
    void SetFlag(const QString &value) { FFlag = value; }
    int ValueType() const { return FValueType; }
    void SetValueType(int value) { FValueType = value; }
    const QString &Comment() const { return FComment; }
    void SetComment(const QString &value) { FComment = value; }
    const TDateTime &KeepToDate() const { return FKeepToDate; }
    void SetKeepToDate(const TDateTime &value) { FKeepToDate = value; }

private:
    TAlertType FAlertType = alBalance;
    TDateTime FAlertDate;
    int FCurrID = 0;
    Money FActualValue;
    QString FDetail;
    bool FUserKnown = false;
    int FObjectID = 0;
    Money FMinValue;
    Money FMaxValue;
    QString FFlag;
    int FValueType = 0;
    QString FComment;
    TDateTime FKeepToDate;
};

// A list of alert rows bound to one book.
class TAlertRowList : public TVtCollection
{
public:
    explicit TAlertRowList(TGlobalObject *global) : FGlobal(global) {}
    TGlobalObject &Global() const;
    TGlobalObject *GlobalObject() const { return FGlobal; }

protected:
    template <class T>
    T *AddRow()
    {
        T *item = TVtCollection::Add<T>();
        item->SetGlobal(FGlobal);
        return item;
    }
    TGlobalObject *FGlobal;
};

// Every threshold of the book.
class TAlert : public TAlertRowList
{
public:
    using TAlertRowList::TAlertRowList;
    void LoadFromDB() override;
    TAlertItem *GetItem(int index) const { return static_cast<TAlertItem *>(Items(index)); }
    void SetItem(int index, const TAlertItem &value) { SetItems(index, value); }
    // The first threshold of that object and kind, whatever its currency.
    TAlertItem *AlertObject(int objeId, TAlertType alertType) const;
    TAlertItem *NewItem() { return AddRow<TAlertItem>(); }
    // Takes the threshold at that position out of the list, unfreed.
    std::unique_ptr<TVtCollectionItem> Take(int index);
    // Puts a taken threshold back in ID order (the order the list loads in).
    void PutBack(std::unique_ptr<TVtCollectionItem> item);
};

// Every raised alert of the book.
class TAlertPool : public TAlertRowList
{
public:
    using TAlertRowList::TAlertRowList;
    void LoadFromDB() override;
    TAlertPoolItem *GetItem(int index) const { return static_cast<TAlertPoolItem *>(Items(index)); }
    void SetItem(int index, const TAlertPoolItem &value) { SetItems(index, value); }
    int UserUnkownCount();
    TAlertPoolItem *NewItem() { return AddRow<TAlertPoolItem>(); }
};

class TAlertMaster : public TAlertMasterBase
{
public:
    // Creates and loads the thresholds and the pool.
    explicit TAlertMaster(TGlobalObject *global = nullptr);
    ~TAlertMaster() override;

    // The switches and the pause day.
    void LoadFromDB() override;
    TAlertMasterItem *GetItem(int index) const { return static_cast<TAlertMasterItem *>(Items(index)); }
    void SetItem(int index, const TAlertMasterItem &value) { SetItems(index, value); }

    TAlert *AlertSet() const { return FAlert.get(); }
    TAlertPool *AlertPool() const { return FAlertPool.get(); }
    const TDateTime &PauseDay() const { return FPauseDay; }
    void SetPauseDay(const TDateTime &value);

    // Sets, replaces or (both limits 0) removes the threshold of one object,
    // kind and currency, and switches the kind on. Runs in a transaction of
    // its own (or the caller's); a failure restores the lists.
    void AddAlertItem(int objectId, TAlertType alertType, int currId, Money minValue, Money maxValue,
                      const QString &flag, int valueType, const QString &comment) override;
    // Writes a copy first and changes the loaded item only when the write
    // succeeded; the caller holds the transaction.
    void UpdateAlertItem(int id, int currId, Money minValue, Money maxValue, const QString &flag, int valueType,
                         const QString &comment);
    void UpdateAlertMasterItem(TAlertType alertType, bool needAlert, TAlertWay alertWay, int keepList);
    void DeleteAlertItem(int id) override;
    void DeleteObjectAlertItem(int objectId);
    void DeleteObjectAlertItem(int objectId, TAlertType alertType) override;
    // Deletes the raised alerts of those kinds about an object (a deleted
    // account's or category's); the rows leave the loaded pool once the
    // deletion commits.
    void DeleteObjectPoolItems(int objectId, std::initializer_list<TAlertType> alertTypes);

    bool HandleAlertMessage(const TAlertMsg &alertMsg) override;
    int AlertPayCard() override;
    int AlertBirthDay() override;
    // The follow-ups due, then the goals whose reminder date is today
    // (AlertGoalDates): the date-set reminders of the day's work.
    int AlertFollowUp() override;
    // Checks the goals whose reminder date is today, once that day, whether
    // or not any of their accounts has a balance limit; the number raised.
    int AlertGoalDates();
    bool AlertCanBeDefer(int poolId) override;
    bool DeferAlert(int poolId) override;
    // The MaxValue of the category's first alInex threshold.
    bool InexLimit(int objeId, Money &ALimit) const override;
    // The thresholds held in the base currency take a new one: a category's
    // month limit (alInex, its CurrID too) and a currency's rate limits
    // (alCurrency) are converted at the old base's rate, in the book and in
    // the loaded set (given back on a rollback). The caller holds the
    // transaction.
    void ThresholdsToNewBase(int newBase, double oldBaseRate);

    TGlobalObject &Global() const;
    // False once the master is gone (undo work of a transaction may outlive it).
    std::shared_ptr<bool> Alive() const { return FAlive; }

private:
    struct TRequest;
    TAlertMasterItem *FindSwitch(TAlertType type, bool onOnly) const;
    bool Raise(TRequest &request, TAlertType raisedType, const QString &text);
    // Whether an alert of that kind about the object was raised today.
    bool RaisedToday(TAlertType kind, int objectId);
    // Whether one was raised on that day or later.
    bool RaisedSince(TAlertType kind, int objectId, const TDateTime &day);
    // Raises a category alert (alInex) about the month total of the category
    // (the line's own or an ancestor): its pool row names that category and
    // the line's month ("YYYY-MM"), which a deferral reads.
    void RaiseCategoryMonth(TRequest &request, int categoryId, const QString &text);
    void AccountValueRequest(TAlertMsg &msg);
    void CheckPlan(TRequest &request);
    void CheckBirthDay(TRequest &request);
    void CheckBalanceLimits(TRequest &request);
    void CheckPriceLimits(TRequest &request);
    void CheckGoal(TRequest &request);
    // The category and its ancestors, the category first.
    QList<int> CategoryChain(int categoryId);
    void CheckMonthLimit(TRequest &request, int categoryId);
    void CheckBudget(TRequest &request);
    void CheckCategoryBudget(TRequest &request, const QList<int> &categories);
    void RemoveThresholds(int objectId, const TAlertType *alertType);
    // Takes a threshold out of the loaded set at once, so nothing later in
    // the open transaction checks it; a rollback puts it back.
    void ForgetThreshold(int id);

    TGlobalObject *FGlobal;
    // False once the master is gone: undo work queued with the open
    // transaction may run after the lists were freed.
    std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
    std::unique_ptr<TAlert> FAlert;
    std::unique_ptr<TAlertPool> FAlertPool;
    TDateTime FPauseDay;
};

// The texts of dates and numbers in alert messages: "YYYY-MM-DD", with
// " HH:mm:ss" only when not midnight; numbers in plain decimals.
QString AlertDateText(const TDateTime &value);
QString AlertNumberText(Money value);
