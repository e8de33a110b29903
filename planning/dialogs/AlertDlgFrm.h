// The alert list "理财提醒": the raised alerts of the book (marked seen,
// deferred to next month or deleted), the plans due now and the plan
// occurrences of the next thirty days, with buttons in their rows to enter,
// skip, stop or edit them. One list at a time (ShowAlertDlg).
#pragma once

#include "ModalFrm.h"

class QAction;
class QLabel;
class QPushButton;
class TAlertMaster;
class TScheduleItem;
class TVtGridButtons;
class TVtNavLabel;
class TVtTBXTabControl;
class VtGrid;

class TAlertDlgForm : public TModalForm
{
    Q_OBJECT
public:
    explicit TAlertDlgForm(QWidget *parent = nullptr);

    // Purges the alerts kept long enough, then fills the due plans, the
    // alerts and the coming occurrences.
    void InitForm();
    // Deletes every listed alert, in one database transaction.
    void DeleteAllAlerts();

    // The button columns of the three grids.
    enum { acID, acDate, acKind, acDetail, acKnown, acKeep, acDelete, acDefer, acCount };
    enum { dcID, dcName, dcAmount, dcFreq, dcNext, dcEnd, dcExecute, dcIgnore, dcPause, dcUpdate, dcCount };
    enum { scID, scName, scAmount, scNext, scExecute, scIgnore, scCount };

    TVtTBXTabControl *pctmain = nullptr;
    QPushButton *btnshowalertsetup = nullptr;
    QPushButton *btndelall = nullptr;
    QAction *atdelall = nullptr;
    VtGrid *gridalert = nullptr;
    VtGrid *gridplan = nullptr;
    VtGrid *GridSchedule = nullptr;
    QLabel *lblschedulehead = nullptr;
    TVtNavLabel *lblnewschedule = nullptr;
    QAction *atnewschedule = nullptr;
    TVtGridButtons *AlertButtons = nullptr;
    TVtGridButtons *PlanButtons = nullptr;
    TVtGridButtons *ScheduleButtons = nullptr;

private:
    void PurgeAlerts();
    void FillAlerts();
    void FillDuePlans();
    void FillComingPlans();
    void WriteDuePlanRow(int ARow, const TScheduleItem &APlan);
    void AlertButtonClick(int ACol, int ARow);
    void AlertKnownClick(int ARow, bool AKnown);
    void DeleteAlertRow(int ARow, int APoolId);
    void PlanButtonClick(int ACol, int ARow);
    void ScheduleButtonClick(int ACol, int ARow);
    TScheduleItem *PlanOfRow(VtGrid *AGrid, int ARow) const;
    TAlertMaster *Alerts() const;
};

// Opens the alert list; does nothing while one is open.
void ShowAlertDlg();
// Whether the alert list is open now.
bool VtAlertDlgOpen();
