// What the book core, the ledger and the page framework call in the planning
// and alert model. The planning layer derives its lists from these bases and
// registers their factories with the global object at start-up; until it does,
// the global object's getters return no list and the callers do nothing (and
// say so in the debug log).
#pragma once

#include "VtClasses.h"

#include <functional>

// The alert event: (sender, alert type, pool row ID).
using TOnAlertMessage = std::function<void(TPersistent *sender, TAlertType type, int poolId)>;

// The list of alert switches with its thresholds and its pool of raised alerts.
class TAlertMasterBase : public TVtCollection
{
public:
    // The single entry point through which prices, postings and balances
    // report a value. True when an alert was stored.
    virtual bool HandleAlertMessage(const TAlertMsg &alertMsg) = 0;
    // The scans at book opening; each returns the number of alerts raised.
    virtual int AlertPayCard() = 0;
    virtual int AlertBirthDay() = 0;
    virtual int AlertFollowUp() = 0;
    // Deferral of a raised alert to next month.
    virtual bool AlertCanBeDefer(int poolId) = 0;
    virtual bool DeferAlert(int poolId) = 0;
    // Deletes a threshold and its stored row; nothing when no threshold has that ID.
    virtual void DeleteAlertItem(int id) = 0;

    // Fired for each raised alert unless today is the book's pause day.
    TOnAlertMessage OnAlertMessage;
};

// The list of scheduled transactions.
class TScheduleBase : public TVtCollection
{
public:
    // Enters the scheduled transactions that are due; once per book opening,
    // before the alert scans. A plan whose entry fails is rolled back and
    // named in a message; the other plans are still entered.
    virtual void AutoExecuteAll() = 0;

    // Appends a new schedule, not yet stored, with that name and with the
    // account as side A of its plan record; the list owns it. Null when the
    // list makes no schedules of its own.
    virtual TVtCollectionItem *AddSchedule(const QString &name, int acctIdA)
    {
        (void)name;
        (void)acctIdA;
        return nullptr;
    }
    // Takes a schedule out of the list and frees it; the book is not
    // touched. Nothing for an item the list does not hold.
    void RemoveSchedule(TVtCollectionItem *item)
    {
        for (int i = 0; i < Count(); ++i)
            if (Items(i) == item) {
                Delete(i);
                return;
            }
    }
};
