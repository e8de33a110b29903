// The schedule tab of the deposit and insurance registers: the occurrences
// of the account's plan already entered and those still due, the option to
// list only the due ones, a progress label, and a double-click that edits
// an entered occurrence or enters the plan's next one.
#pragma once

#include <QObject>

class QLabel;
class QMenu;
class TBaseEnterPage;
class TScheduleItemBase;
class TVtTBXLinkLabel;
class VtGrid;

class TVtSchedulePanel : public QObject
{
    Q_OBJECT

public:
    enum : int { colAcct = 0, colTranID = 1, colComment = 2, colDate = 3, colAmount = 4, colEntered = 5, colCount = 6 };

    // Builds GridPlan, lblprogress and lblplanoption on the page's
    // schedule tab. APremiums: the insurance form (a label while there is
    // no plan; amounts from side B when side A has none).
    TVtSchedulePanel(TBaseEnterPage *APage, bool APremiums);

    // The account's plan: the first plan of the plan list on that account.
    static TScheduleItemBase *PlanOf(int AAcctID);
    // Refills the grid for the page's account.
    void ShowSchedule();
    // What a double-click on that row does.
    void RowChosen(int ARow);
    // 0: every occurrence, 1: only those still due.
    int Option() const { return FOption; }
    void SetOption(int AOption);

    VtGrid *GridPlan = nullptr;
    QLabel *lblprogress = nullptr;
    TVtTBXLinkLabel *lblplanoption = nullptr;
    QMenu *pmnplanoption = nullptr;

private:
    TBaseEnterPage *FPage;
    bool FPremiums;
    int FOption = 0;
};
