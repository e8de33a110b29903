// The register of a securities account: its trades (with the linked money
// account's balance after each), the held securities with cost, market value
// and the fee-aware break-even price, the broker's details, and the way to
// the account's fee settings.
#pragma once

#include "AcctInveHoldPageUnit.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class TAcctSecurityItem;

class TAcctSecurityPage : public TAcctInveHoldPage
{
    Q_OBJECT

public:
    // Register columns.
    enum : int {
        colTranID = 0, colType = 1, colIcon = 2, colDate = 3, colKind = 4, colObje = 5, colPrice = 6, colQty = 7,
        colFee = 8, colAmount = 9, colCash = 10, colGain = 11, colComment = 12, colCount = 13
    };

    explicit TAcctSecurityPage(QWidget *parent = nullptr);
    ~TAcctSecurityPage() override;

    void ActivatePage() override;
    void LoadToGrid(const TDateTime &AFromDate, const TDateTime &AToDate) override;
    void ShowAcctDetail() override;
    void ShowHoldList() override;
    void ShowHoldTotal() override;

    QLineEdit *vclacctsecutype = nullptr;
    QComboBox *vclacctinstitution = nullptr;
    QLineEdit *vclacctholdcode1 = nullptr;
    QLineEdit *vclacctholdcode2 = nullptr;
    QPushButton *btnsecubuy = nullptr;
    QPushButton *btnsecusell = nullptr;
    QPushButton *btnsecuother = nullptr;
    QMenu *pmnsecuother = nullptr;
    QAction *atsecubuy = nullptr;
    QAction *atsecusell = nullptr;
    QAction *atNavSecuFee = nullptr;
    QAction *atsecufee = nullptr;
    QToolButton *lblsecufee = nullptr;
    // The actions in menu order, by caption.
    QList<QAction *> SecuActions;

protected:
    void InitializeVar() override;
    void AddRecord() override;

private:
    TAcctSecurityItem *Security() const;
    void BuildActions();
    void BuildFields();
};
