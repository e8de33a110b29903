// The plans page "定期收支": every plan of the book with its schedule and
// state, the commands on the selected plan, its progress table (entered and
// future occurrences) and two months side by side in which the days of the
// running plans are marked.
#pragma once

#include "BaseSettingPageUnit.h"
#include "VtPlanCommands.h"

class QCheckBox;
class QLabel;
class QToolButton;
class TScheduleItem;
class TVtTBXLinkLabel;
class TdsPlanner;

class TPlanListPage : public TBaseSettingPage
{
    Q_OBJECT
public:
    explicit TPlanListPage(QWidget *parent = nullptr);

    bool ShowFinishPlan() const { return FShowFinishPlan; }
    // The occurrences the progress table lists: 0 all, 1 those not entered.
    int ProgressOption() const { return FProgressOption; }
    void SetProgressOption(int AOption);

    void NewPlan(bool AEventAlert);
    void ExecutePlan();
    void IgnorePlan();
    void PausePlan();
    void ResumePlan();
    void ShowPlanProgress();
    void UpdatePlanActions();
    // Moves both calendars by months (the buttons move them by two).
    void MoveMonths(int AMonths);

    QCheckBox *vclshowfinish = nullptr;
    VtGrid *gridcalendar = nullptr;
    QLabel *lblprogress = nullptr;
    TVtTBXLinkLabel *lblcalendaroption = nullptr;
    TdsPlanner *plnfirst = nullptr;
    TdsPlanner *plnsecond = nullptr;
    QLabel *lblfirst = nullptr;
    QLabel *lblsecond = nullptr;
    QToolButton *lblpriormonth = nullptr;
    QToolButton *lblnextmonth = nullptr;
    QAction *atNewPlan = nullptr;
    QAction *atnewalert = nullptr;
    QAction *atexecute = nullptr;
    QAction *atignore = nullptr;
    QAction *atpause = nullptr;
    QAction *atresume = nullptr;
    QAction *atupdate = nullptr;
    QAction *atdelete = nullptr;
    QAction *atpriormonth = nullptr;
    QAction *atnextmonth = nullptr;

protected:
    void InitializeVcl() override;
    void LoadData() override;
    void DoAfterFirstClick(int ACol) override;
    void DoAfterSecondClick(int ACol) override;
    void AddRecord() override;
    void UpdateRecord() override;
    void DeleteRecord() override;

private:
    TScheduleItem *SelectedPlan() const;
    void ShowPlanRow(const TScheduleItem &APlan, int ARow);
    void ShowMonths(const QDate &AFirst);
    void ProgressDblClick(int ARow);
    void DayDblClick(TdsPlanner *APlanner);

    bool FShowFinishPlan = false;
    int FProgressOption = 0;
    bool FMovingMonths = false;
    TVtPlanCommands FCommands;
};
