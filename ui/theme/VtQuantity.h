// Quantities (shares, units of funds, bonds, grams of gold), like prices and
// rates, show four decimals wherever they appear, amounts two: a holding
// reads "10.0000" in its list, its register and its footer alike.
#pragma once

#include "VtMoney.h"

constexpr int VtQuantityDecimals = VtPriceDecimals;

// "1,000.0000"; blank for nothing held, as a holdings list leaves it.
inline QString VtFormatQuantity(Money AValue)
{
    return AValue.IsZero() ? QString() : VtFormatMoney(AValue, VtQuantityDecimals);
}
