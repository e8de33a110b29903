// The holding adjustment of an investment kind other than securities: the
// picker lists the kind's catalogue in the account's currency, and once the
// adjustment base's checks pass the object must be in that currency.
#pragma once

#include "InveAdjustTransactFrm.h"

class TInveKindAdjustForm : public TInveAdjustTransactForm
{
    Q_OBJECT

public:
    void Verify(bool &AResult) override;

protected:
    TInveKindAdjustForm(QWidget *parent, TObjeType AKind, const QString &ACurrencyMessage);
    // Hides the increase and decrease buttons (the entry always adds).
    void HideDirection();

private:
    QString FCurrencyMessage;
};
