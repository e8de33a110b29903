// The income of a holding of an investment kind other than securities: the
// picker lists the kind's catalogue in the account's currency, and the
// object must be in that currency (once the income base's checks pass, or
// in any case for the kinds that ask so).
#pragma once

#include "InveInexTransactFrm.h"

class TInveKindInexForm : public TInveInexTransactForm
{
    Q_OBJECT

public:
    void Verify(bool &AResult) override;

protected:
    TInveKindInexForm(QWidget *parent, TObjeType AKind, const QString &ACurrencyMessage);

    // The currency is checked whatever the base's checks said.
    bool FCheckCurrencyAlways = false;

private:
    QString FCurrencyMessage;
};
