// The base of the registers whose main area shows what the account holds or
// its statements: that grid, GridHoldList, takes the place of the register,
// which moves into the info panel's tab "持仓一览". Every change reloads the
// whole register and refills the holdings.
#pragma once

#include "BaseEnterUnit.h"

class QChartView;
class QHBoxLayout;

class TAcctEnterHoldPage : public TBaseEnterPage
{
    Q_OBJECT

public:
    explicit TAcctEnterHoldPage(QWidget *parent = nullptr);
    ~TAcctEnterHoldPage() override;

    // Fills GridHoldList; empty here, the kind pages fill it.
    virtual void ShowHoldList();

    void ShowVaryInfo() override;
    void ReloadGrid() override;
    void RefreshAcctChart() override;

    // --- components (object names as the design names them)
    QFrame *pnlholdlist = nullptr;
    VtGrid *GridHoldList = nullptr;
    QLabel *lblholdsum = nullptr;
    QHBoxLayout *pnlholdbutton = nullptr;
    QMenu *pmngridholdlist = nullptr;
    QAction *atprintHold = nullptr;
    QAction *atexporthold = nullptr;
    QWidget *tsthold = nullptr;
    QChartView *chtacct = nullptr;
    QAction *atacctchartprint = nullptr;

protected:
    // Captions of the register's info tab and of the account tab: a page whose
    // main area holds something other than investments names them itself.
    void SetInfoTabCaptions(const QString &ARegister, const QString &AAccount);
    void LoadGridState() override;
    void SaveGridState() override;
};
