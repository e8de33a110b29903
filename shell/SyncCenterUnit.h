// The sync centre "同步中心": starts the sync plug-ins and the generic file
// import, and shows the online-banking accounts, the log of past import runs
// and the date of the last run of each kind.
//
// Each plug-in button runs its library for one sync (VtRunSyncPlugIn); a
// result opens the sync import page with the kind, the vendor and the XML.
#pragma once

#include "CommPageUnit.h"
#include "VtUtils.h"

#include <QString>
#include <functional>

class QAction;
class QGroupBox;
class QLabel;
class QPushButton;
class VtGrid;

// One plug-in button of the page.
struct TSyncPlugInButton
{
    const char *ObjectName;
    const char *Caption;
    const char *LibraryFile;
    TDataEnterWay Kind;
    const char *DefaultVendor;
};
// btnsyncbank, btnsyncnet, btnsyncmobi.
const QList<TSyncPlugInButton> &VtSyncPlugInButtons();

// The geometry of the four panels for a page of that size: "同步情况",
// "执行同步", "同步明细 ", "银行账户"; the top row is topHeight high.
struct TSyncPanelRects
{
    QRect Status, Sync, Import, Bank;
};
TSyncPanelRects VtArrangeSyncPanels(const QSize &page, int topHeight);

class TSyncCenterPage : public TCommPage
{
    Q_OBJECT
public:
    explicit TSyncCenterPage(QWidget *parent = nullptr);

    void ActivatePage() override;

    void LoadImport();
    void LoadBank();
    void LoadStatus();
    // The detail dialog over the ledger lines of one import run.
    void ShowSyncDetail(int syncId);
    void ArrangePanels();

    // --- controls (design names as object names)
    QGroupBox *pnlstatus = nullptr;
    QGroupBox *pnlsync = nullptr;
    QGroupBox *pnlimport = nullptr;
    QGroupBox *pnlbank = nullptr;
    QPushButton *btnsyncbank = nullptr;
    QPushButton *btnsyncnet = nullptr;
    QPushButton *btnsyncmobi = nullptr;
    QPushButton *btnsynccomm = nullptr;
    VtGrid *GridBanksync = nullptr;
    VtGrid *GridImport = nullptr;
    QAction *ttimimportdetail = nullptr;
    QLabel *lblcommstatus = nullptr;
    QLabel *lblmobistatus = nullptr;
    QLabel *lblbankstatus = nullptr;
    QLabel *lblnetstatus = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void RunPlugIn(const TSyncPlugInButton &button);
    void GridImportDblClickCell(int ARow, int ACol);
    void ttimimportdetailClick();
    QPushButton *AddSyncRow(class QGridLayout *grid, int row, const QString &name, const QString &caption,
                            const QString &description);
};

// Registers the sync centre's page class and the import page it opens.
void RegisterSyncCenterClasses();
