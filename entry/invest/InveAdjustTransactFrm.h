// The holding adjustment base: a holding raised or lowered with no cash
// side; the quantity is typed into the amount field, the cost beside it.
#pragma once

#include "TransactFrm.h"
#include "VtUtils.h"

class QRadioButton;
class TTranObject;
class TVtInvestCombo;

class TInveAdjustTransactForm : public TTransactForm
{
    Q_OBJECT

public:
    explicit TInveAdjustTransactForm(QWidget *parent = nullptr);

    void Verify(bool &AResult) override;
    void EvalFromVcl() override;

    TVtInvestCombo *vclobjeida = nullptr;
    TVtCalcEdit *vclcost = nullptr;
    QRadioButton *rbtincrease = nullptr;
    QRadioButton *rbtdecrease = nullptr;

protected:
    void InitAdd() override;
    void InitUpdate() override;
    void SetRowCaption(QWidget *AField, const QString &ACaption);
};
