// What the dialogs of the investment kinds other than securities (funds,
// bonds, other investments, bank products, gold) share: the rule that an
// object is traded only in an account of its own currency, the pickers that
// list only such objects, and the catalogue price of an object.
#pragma once

#include "VtUtils.h"

#include <QString>
#include <functional>

class QWidget;
class TGlobalObject;
class TModalForm;
class TTransact;
class TVtCalcEdit;
class TVtInvestCombo;
class TVtOjectCombo;

// Whether the object's currency in the catalogue of its kind is that of
// the account; false while either is missing.
bool ObjeInAccountCurrency(TGlobalObject &AGlobal, int AAcctID, TObjeType AKind, int AObjeID);
// The currency rule as a check: while an account and an object are chosen
// and their currencies differ, shows AText under AField and answers false.
bool CheckObjeCurrency(TModalForm &AForm, QWidget *AField, int AAcctID, TObjeType AKind, int AObjeID,
                       const QString &AText);
// The picker lists the catalogue of its kind in the currency of the account
// AAcct gives; nothing while no account is chosen.
void ListObjectsInAccountCurrency(TVtInvestCombo *ACombo, std::function<int()> AAcct);
// The picker lists what the account holds followed by the catalogue in the
// account's currency name (an object held is listed twice). ACatalogueSql
// selects (ObjeID, name, code) with the parameter :CurrName.
void ListHeldThenCatalogue(TVtOjectCombo *ACombo, std::function<int()> AAcct, const QString &ACatalogueSql);
// The catalogue price of an object of a kind (0 when there is none).
Money CataloguePrice(TGlobalObject &AGlobal, TObjeType AKind, int AObjeID);
// The fee of a fund purchase or redemption and its rate in percent, kept
// in WParam as a general number text: from the record into the fields, and
// back.
void LoadFundFeeRate(const TTransact &ATransact, TVtCalcEdit *AFee, TVtCalcEdit *ARate);
void EvalFundFeeRate(TTransact &ATransact, TVtCalcEdit *AFee, TVtCalcEdit *ARate);
