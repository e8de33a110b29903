// The buy of an investment kind other than securities: the picker lists the
// kind's catalogue in the account's currency, the total is unit price x
// quantity + fee, and once the buy base's checks pass the object must be
// in the account's currency.
#pragma once

#include "InveBuyTransactFrm.h"

class TInveKindBuyForm : public TInveBuyTransactForm
{
    Q_OBJECT

public:
    void Verify(bool &AResult) override;

protected:
    TInveKindBuyForm(QWidget *parent, TObjeType AKind, const QString &ACurrencyMessage);

    // amount A := unit price x quantity + fee; the fee is the typed one.
    void CalcFee(bool ARecalc) override;
    // The price of one unit the money pays (the price field).
    virtual Money UnitPrice() const { return Price(); }
    // The picked object's catalogue price into the price field.
    void FillCataloguePrice();

private:
    QString FCurrencyMessage;
};
