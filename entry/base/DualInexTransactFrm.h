// The income/expense dialog with a switch between income and expense and a
// multi-line comment; the base of the income and the expense dialog of the
// dialog table. The switch restricts the category picker to its kind and
// clears a picked category of the other kind.
#pragma once

#include "InexTransactFrm.h"

class QPlainTextEdit;
class QRadioButton;

class TDualInexTransactForm : public TInexTransactForm
{
    Q_OBJECT

public:
    explicit TDualInexTransactForm(QWidget *parent = nullptr);

    void EvalFromVcl() override;

    QRadioButton *rbnexpense = nullptr;
    QRadioButton *rbnincome = nullptr;
    QWidget *pnlmemo = nullptr;
    QPlainTextEdit *vclMemo = nullptr;

protected:
    void InitVcl() override;
    void InitUpdate() override;
    void ClearForNextEntry() override;

    // The switch: the picker lists only that kind, the title says it, and a
    // picked category of the other kind goes.
    void rbnexpenseClick();
    void rbnincomeClick();

private:
    void SwitchKind(bool AExpense);
};
