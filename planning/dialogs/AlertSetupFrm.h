// The alert setup "提醒设置": the switch of each alert kind (on or off, how
// it is shown, how long its alerts are kept) and the thresholds of accounts,
// budgets, credit cards, expense categories, currencies, goals, gold, funds
// and securities. There is no OK or Cancel: every change is written through
// the alert model as soon as it is made, a switch on its click or pick, a
// threshold row when the user leaves the row or the grid, and the shown
// grid's row once more when the dialog closes (a closing window need not
// deliver a focus-out).
#pragma once

#include "ModalFrm.h"
#include "VtUtils.h"

#include <array>
#include <functional>

class QLabel;
class TAlertMaster;
class TVtGridEditLink;
class TVtOptionLabel;
class TVtQuery;
class TVtTBXTabControl;
class VtGrid;

class TAlertSetupForm : public TModalForm
{
    Q_OBJECT
public:
    explicit TAlertSetupForm(QWidget *parent = nullptr);

    // The tabs, in the order of the option labels.
    enum TTab { tbClass, tbAcct, tbBudget, tbCard, tbCategory, tbCurrency, tbGoal, tbGold, tbOpenFund, tbSecurity,
                tbCount };
    // Columns of the switch grid.
    enum { ccID, ccType, ccNeed, ccName, ccWay, ccKeep, ccComment, ccCount };
    // Columns of every threshold grid: the object's ID, its currency and the
    // limits as loaded or last saved are hidden; a grid that lists no price
    // or has one limit hides those columns too.
    enum { tcID, tcCurr, tcOld1, tcOld2, tcName, tcPrice, tcValue1, tcValue2, tcCount };

    // Shows the tab (and fills its grid the first time).
    void ShowTab(int ATab);
    int CurrentTab() const;
    // The grid of a threshold tab, null for the switch tab.
    VtGrid *ThresholdGrid(int ATab) const;
    bool Loaded(int ATab) const;
    // Saves one row of a threshold grid when its limits changed.
    void SaveThresholdRow(int ATab, int ARow);

    TVtTBXTabControl *pctmain = nullptr;
    std::array<TVtOptionLabel *, tbCount> OptionLabels{};
    VtGrid *GridClass = nullptr;
    VtGrid *GridAcct = nullptr;
    VtGrid *GridBudget = nullptr;
    VtGrid *gridcard = nullptr;
    VtGrid *GridCategory = nullptr;
    VtGrid *GridCurrency = nullptr;
    VtGrid *GridGoal = nullptr;
    VtGrid *GridGold = nullptr;
    VtGrid *GridOpenFund = nullptr;
    VtGrid *GridSecurity = nullptr;

    void done(int AResult) override;

protected:
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
    struct TThreshold
    {
        VtGrid *Grid = nullptr;
        TAlertType Kind = alBalance;
        int CurRow = 1;
        bool Loaded = false;
    };
    VtGrid *NewThresholdGrid(int ATab, const char *AName, TAlertType AKind, const QStringList &AHeaders,
                             const QList<int> &AValueCols);
    void FillClassGrid();
    void SaveClassRow(int ARow);
    void FillThresholdGrid(int ATab);
    void AddThresholdRows(int ATab, const QString &ASql, const QVariantList &AParams,
                          const std::function<void(int, TVtQuery &)> &ARow);
    void WriteLimit(VtGrid *AGrid, int ACol, int AOldCol, int ARow, Money AValue, bool APlainNumber = false);
    void RowChanging(int ATab, int ANewRow);
    void GridExit(QWidget *AOld, QWidget *ANow);
    void SaveShownGrid();
    void ObjectPicked(int ATab, int AObjeID);
    int TabOfGrid(const VtGrid *AGrid) const;
    TAlertMaster &Alerts() const;

    std::array<TThreshold, tbCount> FThresholds{};
    bool FFilling = false;
};

// Opens the alert setup (the registers' ShowAlertSetupDlg hook runs it).
void ShowAlertSetupForm();
// The text of an alert way (0 "提示框", 1 "列表", 2 "气泡"; empty for any
// other) and of a keep period in days ("不保存" ... "一年"; empty for any
// other), and back (0 for a text that is none of them).
QString VtAlertWayText(int AWay);
int VtAlertWayOfText(const QString &AText);
QString VtAlertKeepText(int ADays);
int VtAlertKeepOfText(const QString &AText);
