// The base of the planning pages (the plan list and the calendar): a grid
// page with detail panel whose navigation panel "通常任务" links the plan
// list "收支计划", the budget "家庭预算", the calendar "财务日历" and the alert
// settings "提醒设置" (the registers' ShowAlertSetupDlg hook). It adds no
// other behaviour; a descendant replaces the grid's two design columns
// (nodeid, objename).
#pragma once

#include "DetailGridPageUnit.h"

class TVtNavPanel;

class TBaseSettingPage : public TDetailGridPage
{
    Q_OBJECT
public:
    explicit TBaseSettingPage(QWidget *parent = nullptr);
    ~TBaseSettingPage() override;

    // --- components (object names as the design names them); the links
    // are lblplan, lblbudget, lblcalendar and lblalert on the panel.
    QAction *atnavplan = nullptr;
    QAction *atnavbudget = nullptr;
    QAction *atnavcalendar = nullptr;
    QAction *atnavalert = nullptr;
    TVtNavPanel *NavPanel = nullptr;

protected:
    void atnavplanExecute();
    void atnavbudgetExecute();
    void atnavcalendarExecute();
    void atnavalertExecute();
};
