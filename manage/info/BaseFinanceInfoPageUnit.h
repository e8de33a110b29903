// The base of the reference-data list pages: currencies, the investment
// objects and the financial-information tables. On the grid page with detail
// panel it adds two things every such page shares, and nothing else:
// - the navigation panel on the left, four groups ("银行类", "投资类",
//   "公司类", "税务类") whose nineteen links open every reference-data page
//   (OpenInfoPage, by the link's caption);
// - "联网更新" in the page head, which opens the reference-data update
//   dialog (SetVtInfoUpdateDlg); disabled while none is registered.
// A descendant replaces the grid's two design columns (nodeid, objename).
#pragma once

#include "DetailGridPageUnit.h"

class QPushButton;
class TVtNavLabel;
class TVtNavPanel;

class TBaseFinanceInfoPage : public TDetailGridPage
{
    Q_OBJECT
public:
    explicit TBaseFinanceInfoPage(QWidget *parent = nullptr);
    ~TBaseFinanceInfoPage() override;

    // Opens the page that the caption names, compared exactly, with its
    // business tag (the company page: 0 banks, 1 securities companies, 2
    // fund companies, 3 trust companies, 4 insurance companies); nothing
    // for any other text.
    void OpenInfoPage(const QString &ACaption);

    // --- components (object names as the design names them)
    QAction *atnetupdate = nullptr;
    TVtNavLabel *lblnetupdate = nullptr;
    TVtNavPanel *NavPanel = nullptr;

    // The record commands of a list page, once AddCommandButtons made them:
    // "新增", "修改", "删除" (actions tstnew, tstupdate, tstdelete; buttons
    // btnnew, btnupdate, btndelete above the grid, enabled with them).
    QAction *tstnew = nullptr;
    QAction *tstupdate = nullptr;
    QAction *tstdelete = nullptr;
    QPushButton *btnnew = nullptr;
    QPushButton *btnupdate = nullptr;
    QPushButton *btndelete = nullptr;

protected:
    void SetControlsState() override;
    // Makes the three record commands, which run AddRecord, UpdateRecord and
    // DeleteRecord.
    void AddCommandButtons();

    // A link was clicked: opens the page of its trimmed caption.
    void lblbankfiananceClick(TVtNavLabel *ALabel);
    void atnetupdateExecute();

private:
    void RunAdd();
    void RunUpdate();
    void RunDelete();
};
