// The income and expense book: the account-side ledger lines of transactions
// whose category counts as income or expense, one direction at a time, with
// the base-currency totals and a pie of the amounts per category above the
// grid. The advanced filter replaces the register, account-group and date
// conditions by the report filter's own and lists the category lines it
// names, one row each (a split's lines apart), with the footer of those
// rows; the pie always covers every register.
//
// Grid columns: 0 TranID (hidden), 1 type ordinal (hidden), 2 status icon,
// 3 date, 4 type and category, 5 currency, 6 income, 7 expense, 8 account,
// 9 payee, 10 tag, 11 comment.
#pragma once

#include "InexBookPage.h"
#include "VtEntryServices.h"

#include <QVariantList>

class QChart;
class QChartView;
class QLabel;
class QPieSeries;
class QSplitter;
class QToolButton;

class TSpendBookPage : public TInexBookPage
{
    Q_OBJECT

public:
    enum Col : int {
        colTranID, colTranType, colFlag, colDate, colCaption, colCurr, colDebit, colCredit,
        colAcct, colPayee, colTag, colComment, colCount
    };

    explicit TSpendBookPage(QWidget *parent = nullptr);
    ~TSpendBookPage() override;

    void ActivatePage() override;

    // The list's and the chart's statements of the current filters; the
    // values of their placeholders go into AParams in order. Under the
    // advanced filter both read the category lines the filter names.
    QString GetSpendSql(QVariantList &AParams) const;
    QString GetCategorySql(QVariantList &AParams) const;
    void LoadSpendBook();
    void LoadSpendChart();
    // Opens the report filter: OK turns the advanced filter on with its
    // conditions, cancel turns it off; both reload.
    void btnfilterClick();
    void TurnFilterOff();
    bool FilterOn() const { return FFilterOn; }
    // Moves the selected transaction (all of it) to that register, 0 none.
    void MoveToRegister(int ARegisterID);

    // 0 income, 1 expense.
    int FInexType = 1;
    // The advanced filter's conditions on the category lines (list and
    // chart alike).
    TVtSqlCondition FilterStr;

    // --- components
    QComboBox *cbxinex = nullptr;
    QLabel *lblsum = nullptr;
    QToolButton *btnfilter = nullptr;
    QMenu *timbelongregister = nullptr;
    QAction *ataddin = nullptr;
    QAction *ataddex = nullptr;
    QAction *atAddDeposit = nullptr;
    QAction *atAddWithDraw = nullptr;
    QAction *atmoveup = nullptr;
    QAction *atmovedown = nullptr;
    QAction *btnbudget = nullptr;
    QAction *btnplan = nullptr;
    QAction *atfilter = nullptr;

protected:
    void InitializeVar() override;
    void LoadData() override;
    void DoAfterSecondClick(int ACol) override;
    void UpdateRecord() override;
    void DeleteRecord() override;
    void LoadHabit() override;
    void SaveHabit() override;
    void AfterPaste(int ATranID) override;
    void TranAddedByMenu(bool ASaved) override;

private:
    QString GetFilteredLinesSql(QVariantList &AParams) const;
    // The list's statement without the advanced filter; the pie's counts
    // every register.
    QString GetRecordLinesSql(QVariantList &AParams, bool AWithRegister) const;
    void RegisterMenuPopup();
    void AddAndReload(TTranType AType);
    bool FFilterOn = false;
};
