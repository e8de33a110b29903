// The valuables dialogs (accounts of type 44): buying, selling and topping
// up an item against one or several money accounts, revaluing it (value and
// cost, no money), and the income or expense it brings through a money
// account.
#pragma once

#include "CapitalToUnTransactFrm.h"
#include "MultiCashTransactFrm.h"

class QRadioButton;
class TVtInexCategoryCombo;

// Buying (ttValuableBuy); selling and topping up build on it with their own
// captions and side.
class TValuableBuyTransactForm : public TMultiCashTransactForm
{
    Q_OBJECT

public:
    explicit TValuableBuyTransactForm(QWidget *parent = nullptr);

    void EvalFromVcl() override;

protected:
    void InitVcl() override;
    void InitUpdate() override;
    // Captions of the amount, the single money picker and the grid.
    void SetCaptions(const QString &AAmount, const QString &ACash, const QString &AGridHead,
                     const QString &AGridColumn);

    // The item's value leaves the account (a sale) instead of entering it.
    bool FSelling = false;
    // The form's own caption after "新增记录-"/"修改记录-"; none keeps the type's.
    QString FCaption;
};

class TValuableSellTransactForm : public TValuableBuyTransactForm
{
    Q_OBJECT

public:
    explicit TValuableSellTransactForm(QWidget *parent = nullptr);
};

class TValuableAddTransactForm : public TValuableBuyTransactForm
{
    Q_OBJECT

public:
    explicit TValuableAddTransactForm(QWidget *parent = nullptr);
};

// A change of an item's value and cost without money (ttValuableAdjust):
// "增加" debits the value (CParam 0), "减少" credits it (CParam 1); Amount is
// the cost.
class TValuableAdjustTransactForm : public TTransactForm
{
    Q_OBJECT

public:
    explicit TValuableAdjustTransactForm(QWidget *parent = nullptr);

    void EvalFromVcl() override;

    TVtCalcEdit *vclcost = nullptr;
    QRadioButton *rbtincrease = nullptr;
    QRadioButton *rbtdecrease = nullptr;

protected:
    void InitVcl() override;
    void InitUpdate() override;
};

// Income from or costs of an item (ttValuableInex), paid or received through
// a money account; the category decides the direction.
class TValuableInexTransactForm : public TCapitalToUnTransactForm
{
    Q_OBJECT

public:
    explicit TValuableInexTransactForm(QWidget *parent = nullptr);

    void Verify(bool &AResult) override;
    void EvalFromVcl() override;

    TVtInexCategoryCombo *vclcategoryid = nullptr;

protected:
    void InitVcl() override;
    void InitAdd() override;
    void InitUpdate() override;
    // The caption and the title say expense or income.
    void vclcategoryidSelect();
    bool ExpenseCategory(int ACategoryID) const;
};
