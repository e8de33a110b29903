// The multi-account card wizard (type 2): a bank card or passbook that
// bundles several accounts, stored as an account group whose children are
// accounts of the book (picked in the chooser) or accounts made on the spot
// through a second add-account dialog.
#pragma once

#include "AcctWizBaseFrm.h"
#include "ModalFrm.h"

class QLabel;
class TVtCheckListBox;
class VtGrid;

// "账户选择": every account neither hidden nor written off, "类型名：账户名",
// the accounts of one type together; the ID and the type name beside each line.
class TChooseMultiChildForm : public TModalForm
{
    Q_OBJECT
public:
    explicit TChooseMultiChildForm(QWidget *parent = nullptr);
    void LoadAccountList();

    TVtCheckListBox *vclacct = nullptr;
};

class TAcctWizMultiForm : public TAcctWizBaseForm
{
    Q_OBJECT
public:
    explicit TAcctWizMultiForm(QWidget *owner = nullptr);

    enum ChildCol : int { ccID, ccName, ccType, ccColCount };

    VtGrid *GridAcct = nullptr;
    QPushButton *btnaddchild = nullptr;
    QPushButton *btnnewchild = nullptr;
    // The child rows added so far.
    int TotalAcct = 0;

protected:
    void AddTypes() override;
    void AddPages() override;
    void VtWizardNext(int Index, const QString &Title, bool &CanContinue) override;
    void VtWizardFinish() override;

private:
    void btnaddchildClick();
    void btnnewchildClick();
    void AddChildRow(int AID, const QString &AText, const QString &AType);
};
