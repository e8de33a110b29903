// "生活成本与收益分析表": the yearly report with spread costs: a line whose
// cost was spread over months (or bought in card instalments) counts with
// its shares in the months they fall in instead of with itself. It counts
// on the summary's default basis ("实际收支", GainLoss), which the label
// beside the unit says. "分摊管理" opens the spread management for the
// chosen year.
#pragma once

#include "ReportYearInexFrm.h"

class QAction;
class QLabel;

class TReportMarginCostPage : public TReportYearInexPage
{
    Q_OBJECT

public:
    explicit TReportMarginCostPage(QWidget *parent = nullptr);
    ~TReportMarginCostPage() override;

    void GetSimpleStr(TReportSql &AStr) override;
    void atapportExecute();

    QAction *atapport = nullptr;
    QToolButton *lblapport = nullptr;
    QLabel *lblbasis = nullptr;

protected:
    QString DesignedMonthHeader(int AMonth) const override;
    QString LinesFrom(bool ADetails) const override;
};
