// The income base of a holding: dividends, interest and other income of an
// object, booked as profit in a category (CParam 0) or as a reduction of the
// holding's cost (CParam 1). An expense category turns the entry into a
// charge paid from the money account.
#pragma once

#include "CapitalToUnTransactFrm.h"

class QRadioButton;
class TVtInexCategoryCombo;
class TVtInvestCombo;

class TInveInexTransactForm : public TCapitalToUnTransactForm
{
    Q_OBJECT

public:
    explicit TInveInexTransactForm(QWidget *parent = nullptr);

    void Verify(bool &AResult) override;
    void EvalFromVcl() override;

    TVtInvestCombo *vclobjeida = nullptr;
    QWidget *pnlbonusway = nullptr;
    QRadioButton *rbtbonus = nullptr;
    QRadioButton *rbtcost = nullptr;
    QLabel *lblcategory = nullptr;
    TVtInexCategoryCombo *vclcategory = nullptr;

protected:
    void InitVcl() override;
    void InitAdd() override;
    void InitUpdate() override;

    virtual void SetBonusWayToVcl();
    virtual void EvalBonusWayFromVcl();
    virtual void SetCategoryCaption();
    virtual void EvalCategoryFromVcl();

private:
    // FISBuy and the amount's caption by the category's type.
    void CaptionByCategory(int ACategoryID);
    void vclcategoryChanged();
    void rbtbonusClick();
    void rbtcostClick();
};
