// The base of the bank-account registers: the money-account register with
// the bank's data in "基本情况" (each field written to the account when the
// user leaves it, after a confirmation) and the account's sync history of
// the past year.
#pragma once

#include "AcctInexPageUnit.h"

class TVtInstitutionCombo;
class TVtCalcEdit;

class TAcctFinancePage : public TAcctInexPage
{
    Q_OBJECT

public:
    enum SyncCol : int { scType, scSource, scDate, scCount, scColCount };

    explicit TAcctFinancePage(QWidget *parent = nullptr);

    void ShowAcctDetail() override;
    // Fills GridImport with the account's sync runs of the past year.
    void ShowSyncHistory();
    // The ledger lines of the sync run of that GridImport row (a double-click).
    void ShowSyncDetail(int ARow);
    static QString SyncTypeName(int ASyncType);

    TVtInstitutionCombo *vclacctinstitution = nullptr;
    QLineEdit *vclacctacctno = nullptr;
    QLineEdit *vclacctcardno = nullptr;
    QLineEdit *vclacctclientno = nullptr;
    QLineEdit *vclacctcontactway = nullptr;
    QLineEdit *vclacctcontactphone = nullptr;
    QLineEdit *vclacctFinanceComment = nullptr;
    TVtCalcEdit *vclacctannualrate = nullptr;
    QWidget *tstsync = nullptr;
    VtGrid *GridImport = nullptr;
    QPushButton *btnsyncnow = nullptr;
    QAction *atsynchistory = nullptr;
    QAction *atsyncnow = nullptr;
};
