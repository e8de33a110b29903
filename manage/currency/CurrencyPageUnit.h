// The currency page "货币": the book's currencies with their rates, and under
// the list the deposit and loan rates of the selected currency ("利率表") or
// the trend of its rate history ("汇率走势"). The base currency can be
// neither edited nor deleted and always shows its rate table; CNY, USD and
// HKD can be edited but not deleted.
#pragma once

#include "BaseFinanceInfoPageUnit.h"

class QChartView;
class QRadioButton;
class QStackedWidget;
class TCurrencyItem;

class TCurrencyPage : public TBaseFinanceInfoPage
{
    Q_OBJECT
public:
    explicit TCurrencyPage(QWidget *parent = nullptr);
    ~TCurrencyPage() override;

    // The deposit and loan rates of a currency code into gridrate.
    void LoadBankRates(const QString &ACode);
    // The rate history of a currency code into the chart.
    void LoadRateTrend(const QString &ACode);

    // Grid columns.
    enum : int { colID, colName, colCode, colPrice, colDate };

    // --- components (object names as the design names them)
    QRadioButton *rbtrate = nullptr;
    QRadioButton *rbttrend = nullptr;
    QStackedWidget *tabbottom = nullptr;
    QWidget *tsrate = nullptr;
    QWidget *tstrend = nullptr;
    VtGrid *gridrate = nullptr;
    QChartView *chartacct = nullptr;
    // "设置本位货币": kept for the design, without behaviour or control.
    QAction *atsetcurr = nullptr;

protected:
    void LoadData() override;
    void AfterLoadData() override;
    void DoAfterFirstClick(int ACol) override;
    void DoAfterSecondClick(int ACol) override;
    void AddRecord() override;
    void UpdateRecord() override;
    void DeleteRecord() override;

private:
    void WriteRow(int ARow, const TCurrencyItem &AItem);
    QString SelectedCode() const;
    void ShowDetail();
};
