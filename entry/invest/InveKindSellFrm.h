// The sell of an investment kind other than securities: accounts of the
// kind's type, the held objects named from the kind's catalogue, the total
// is unit price x quantity - fee. Once the sell base's checks pass, the
// object must be in the account's currency and the price above 0 (in the
// order the kind asks).
#pragma once

#include "InveSellTransactFrm.h"

class TInveKindSellForm : public TInveSellTransactForm
{
    Q_OBJECT

public:
    void Verify(bool &AResult) override;
    void EvalFromVcl() override;

protected:
    TInveKindSellForm(QWidget *parent, TObjeType AKind, const QString &ACurrencyMessage);

    TTranObject *GetObjectCatalogue() const override;
    // amount A := unit price x quantity - fee.
    void CalcFee(bool ARecalc) override;
    // The price of one unit the money pays (the price field).
    virtual Money UnitPrice() const { return Price(); }
    // The picked object's catalogue price into the price field.
    void FillCataloguePrice();
    TObjeType Kind() const { return FKind; }

    // The sell keeps the money received in Amount too.
    bool FStoresAmount = false;
    // The price is checked before the currency.
    bool FPriceFirst = false;

private:
    TObjeType FKind;
    QString FCurrencyMessage;
};
