// The base of the registers whose main area lists every account of the
// page's kind (deposit slips, policies, ...): that grid, GridAcctList, takes
// the place of the register, which moves into the info panel's tab
// "帐户列表". Choosing a row of the list switches the page to that account.
// Every change reloads the register and refills the list.
#pragma once

#include "BaseEnterUnit.h"

class QPushButton;

class TAcctEnterListPage : public TBaseEnterPage
{
    Q_OBJECT

public:
    explicit TAcctEnterListPage(QWidget *parent = nullptr);
    ~TAcctEnterListPage() override;

    // Fills GridAcctList; empty here, the kind pages fill it.
    virtual void ShowAcctList();

    void ShowFixInfo() override;
    void ReloadGrid() override;

    // The page shows that account instead (an ID in the account range):
    // the same page activated again.
    void SwitchToAccount(int AAcctID);

    // --- components (object names as the design names them)
    QFrame *pnlacctlist = nullptr;
    VtGrid *GridAcctList = nullptr;
    QLabel *lbllistbalance = nullptr;
    QPushButton *btnAddToList = nullptr;
    QPushButton *btnDelFromList = nullptr;
    QMenu *pmuacctlist = nullptr;
    QAction *atPrintAcctGrid = nullptr;
    QAction *atSaveAsAcctGrid = nullptr;
    QAction *atShowListDetail = nullptr;
    QAction *atShowListMaster = nullptr;
    QWidget *tstacctlist = nullptr;

protected:
    void LoadGridState() override;
    void SaveGridState() override;

    // The list's column holding the account ID of a row; -1: rows do not switch.
    int FAcctListIDCol = -1;

    // A new account from the add-account wizard at AWizardType's page; when
    // it added any, APageTag shows the first account of one of AKinds.
    void NewKindAccount(int AWizardType, const QList<int> &AKinds, TPageTag APageTag);
    // The page's account through the delete dialog; once deleted, the last
    // account of AKinds not written off becomes the page's, the home page
    // opens when there is none.
    void DeleteKindAccount(const QList<int> &AKinds);
    // The list's add and delete commands (and their buttons) are offered
    // while the wizard of AWizardType and the account-delete dialog are there.
    void GateListCommands(QAction *AAdd, int AWizardType, QAction *ADelete);

private:
    void AcctListRowChosen(int ARow);
};
