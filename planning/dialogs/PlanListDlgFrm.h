// The due-plans dialog "定期收支": the plans due on one day, with their
// commands (enter the occurrence, skip it, stop, edit, delete the plan, new
// plan and new reminder). It shows a snapshot taken when it opens: only its
// own commands add, rewrite or remove rows.
#pragma once

#include "GridDlgFrm.h"
#include "VtDateValue.h"
#include "VtPlanCommands.h"

class QAction;
class QLabel;
class QPushButton;
class TScheduleItem;

class TPlanListDlgForm : public TGridDlgForm
{
    Q_OBJECT
public:
    explicit TPlanListDlgForm(QWidget *parent = nullptr);

    void InitForm(const TDateTime &ADate);
    bool LoadDataToGrid() override;

    // The commands, in the menu's order.
    void NewPlan(bool AEventAlert);
    void ExecutePlan();
    void IgnorePlan();
    void PausePlan();

    QLabel *lblhead = nullptr;
    QAction *atnewplan = nullptr;
    QAction *atnewalert = nullptr;
    QAction *atexecute = nullptr;
    QAction *atignore = nullptr;
    QAction *atpause = nullptr;
    QAction *atupdate = nullptr;
    QAction *atdelete = nullptr;
    QPushButton *btnnewalert = nullptr;

protected:
    void DoAfterSecondClick() override;
    void UpdateButton() override;
    void AddRecord() override;
    void UpdateRecord() override;
    void DeleteRecord() override;

private:
    TScheduleItem *SelectedPlan() const;
    void WriteRow(int ARow, const TScheduleItem &APlan);
    void RemoveSelectedRow();

    TDateTime FCalendarDate;
    TVtPlanCommands FCommands;
};

// Opens the dialog on the plans due on the day; the pages reload what they
// show afterwards, as its commands change the plan list.
bool ShowPlanListDlg(const TDateTime &ADate);
