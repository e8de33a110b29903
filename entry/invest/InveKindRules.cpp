/*
 * Holds the currency rule once, in ObjeInAccountCurrency: the picker filter and CheckObjeCurrency
 * both ask it, so list and check agree. The picker functions leave callbacks that ask for the
 * account at each run, so whatever AAcct refers to must live as long as they do. The rest looks up
 * catalogue prices and moves fund fees between record and fields.
 */
#include "InveKindRules.h"

#include "InveHeldList.h"
#include "ModalFrm.h"
#include "VtAccount.h"
#include "VtCalcEdit.h"
#include "VtGlobal.h"
#include "VtOjectCombo.h"
#include "VtTranObject.h"
#include "VtTranObjectCurrency.h"
#include "VtTransact.h"

bool ObjeInAccountCurrency(TGlobalObject &AGlobal, int AAcctID, TObjeType AKind, int AObjeID)
{
    if (AAcctID < AGlobal.Code().SC_AccountLow() || AObjeID <= 0)
        return false;
    TAcctBasicItem *account = AcctList(AGlobal)->FindItemID(AAcctID);
    return account && InveCatalogueOfKind(AGlobal, AKind)->GetCurrIDByID(AObjeID) == account->CurrID();
}

bool CheckObjeCurrency(TModalForm &AForm, QWidget *AField, int AAcctID, TObjeType AKind, int AObjeID,
                       const QString &AText)
{
    TGlobalObject *global = VtGlobalObject();
    // An unfinished choice passes, as there is nothing to compare yet. ObjeInAccountCurrency
    // answers false for the same input, so this test must come first.
    if (!global || AAcctID < global->Code().SC_AccountLow() || AObjeID <= 0)
        return true;
    if (ObjeInAccountCurrency(*global, AAcctID, AKind, AObjeID))
        return true;
    AForm.HintError(AField, AText);
    return false;
}

void ListObjectsInAccountCurrency(TVtInvestCombo *ACombo, std::function<int()> AAcct)
{
    ACombo->OnFilterObject = [ACombo, AAcct = std::move(AAcct)](TTranObjectItem *AItem, bool &AAllow) {
        TGlobalObject *global = VtGlobalObject();
        AAllow = global && ObjeInAccountCurrency(*global, AAcct(), ACombo->ObjeType(), AItem->ID());
    };
}

void ListHeldThenCatalogue(TVtOjectCombo *ACombo, std::function<int()> AAcct, const QString &ACatalogueSql)
{
    SetQueryObjectList(ACombo, [AAcct = std::move(AAcct), ACatalogueSql]() -> std::pair<QString, QVariantList> {
        TGlobalObject *global = VtGlobalObject();
        const int acct = AAcct();
        TAcctBasicItem *account =
            global && acct >= global->Code().SC_AccountLow() ? AcctList(*global)->FindItemID(acct) : nullptr;
        if (!account)
            return {};
        TVtCollectionItem *currency = global->CurrencyList()->FindItemID(account->CurrID());
        // The values follow the order of the statement: the account for the held part, then the
        // currency name for the catalogue part.
        return {HeldObjectSql(false) + QStringLiteral(" UNION ALL ") + ACatalogueSql,
                QVariantList{account->ID(), currency ? currency->Name() : QString()}};
    });
}

Money CataloguePrice(TGlobalObject &AGlobal, TObjeType AKind, int AObjeID)
{
    // The statements name fixed tables; only the ID is bound.
    QString sql;
    switch (AKind) {
    case otOtherInve: sql = QStringLiteral("SELECT Price FROM ObjeOtherInve WHERE ObjeID=:ObjeID"); break;
    case otGold: sql = QStringLiteral("SELECT Price FROM ObjeGold WHERE ObjeID=:ObjeID"); break;
    case otOpenFund: sql = QStringLiteral("SELECT Price FROM ObjeOpenFund WHERE ObjeID=:ObjeID"); break;
    // Other kinds get 0 without a query.
    default: return Money();
    }
    return NullToCurr(AGlobal.SqlOneValue(sql, QVariantList{AObjeID}));
}

void LoadFundFeeRate(const TTransact &ATransact, TVtCalcEdit *AFee, TVtCalcEdit *ARate)
{
    AFee->SetValue(ATransact.Fee().ToDouble());
    ARate->SetValue(TextToFloat(ATransact.WParam()));
}

void EvalFundFeeRate(TTransact &ATransact, TVtCalcEdit *AFee, TVtCalcEdit *ARate)
{
    ATransact.SetFee(Money::FromDouble(AFee->Value()));
    // The rate goes through Money, so its text keeps no more decimals than Money holds;
    // LoadFundFeeRate reads it back with TextToFloat.
    ATransact.SetWParam(Money::FromDouble(ARate->Value()).ToString());
}
