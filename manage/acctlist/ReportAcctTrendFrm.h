// One account's balance at the end of each month of a chosen range, as a
// bar chart with the values written over the bars.
#pragma once

#include "ModalFrm.h"

class QBarSeries;
class QChartView;
class QCheckBox;
class QComboBox;
class QPushButton;
class TAcctBasicItem;

class TReportAcctTrendPage : public TModalForm
{
    Q_OBJECT
public:
    explicit TReportAcctTrendPage(QWidget *parent = nullptr);

    // Offers the years from the account's first entry to this year, picks
    // the last six months and draws them.
    void InitForm(int AAcctID);
    // Draws the selected months, or says the range is wrong.
    void ShowChart();
    // One bar per month from AFromDate's month to AEndDate: the balance at
    // the end of the month, in the account's currency.
    void GenChart(int AAcctID, const TDateTime &AFromDate, const TDateTime &AEndDate);
    // The series drawn last; null before the first drawing.
    QBarSeries *Series() const;

    int AcctID = 0;
    TAcctBasicItem *AcctItem = nullptr;

    QComboBox *vclfromyear = nullptr;
    QComboBox *vclfrommonth = nullptr;
    QComboBox *vclendyear = nullptr;
    QComboBox *vclendmonth = nullptr;
    QPushButton *btnshow = nullptr;
    QCheckBox *SpTBXCheckBox1 = nullptr;
    QChartView *Chart = nullptr;
};

void ShowAcctTrendDlg(int AAcctID, QWidget *AParent = nullptr);
