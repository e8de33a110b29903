// What the two currency dialogs share: the rate and rate-date fields, and
// the rule every typed rate passes.
#pragma once

#include "VtMoney.h"

class TModalForm;
class TVtCalcEdit;
class TVtDateEdit;

// Makes the rate date (today) and the rate (four decimals) on the dialog;
// the dialog lays them out.
void VtNewCurrencyRateFields(TModalForm *ADialog, TVtDateEdit *&ADate, TVtCalcEdit *&APrice);
// The typed rate as stored (× 10000 rounded), or nothing after a balloon
// under the field: a rate of 0 or below would zero the currency in every
// report.
bool VtTypedCurrencyRate(TModalForm *ADialog, TVtCalcEdit *APrice, Money &ARate);
