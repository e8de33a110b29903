// The transfer between two money accounts (ttTransfer), with an optional fee
// booked as a separate expense of the fee account in the same save, in the
// currency that account moves in the transfer. The fee
// is checked by its own rules before the transfer is written, so a refused
// fee saves nothing. A fee is entered only with a new transfer.
#pragma once

#include "TransferBaseTransactFrm.h"

class QCheckBox;
class TTransact;

class TTransferTransactForm : public TTransferBaseTransactForm
{
    Q_OBJECT

public:
    explicit TTransferTransactForm(QWidget *parent = nullptr);

    void EvalFromVcl() override;

    QCheckBox *cbxfee = nullptr;
    TVtAcctCombo *vclfeeacct = nullptr;
    TVtCalcEdit *vclfeeamount = nullptr;

protected:
    void InitUpdate() override;
    bool AddRecord() override;

private:
    void cbxfeeClick();
    void ShowFee(bool AVisible);
    // The fee expense of the dialog's values, or null without a fee.
    std::unique_ptr<TTransact> BuildFee() const;
    Money FeeAmount() const;
    bool HasFee() const;
    // The currency the fee is paid in: the one the fee account pays out
    // (or takes in) in this transfer, else the account's own.
    int FeeCurrID() const;
};
