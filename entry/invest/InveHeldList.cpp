#include "InveHeldList.h"
#include "VtQuestionDefault.h"

#include "VtAccount.h"
#include "VtDialogs.h"
#include "VtGlobal.h"
#include "VtTranObjectCurrency.h"
#include "VtTranObjectInvest.h"
#include "VtTranObjectSecurity.h"
#include "VtIMCode.h"
#include "VtListBox.h"
#include "VtOjectCombo.h"
#include "VtUtils.h"

void SetQueryObjectList(TVtOjectCombo *ACombo, std::function<std::pair<QString, QVariantList>()> AQuery)
{
    ACombo->OnGetObjectList = [ACombo, AQuery = std::move(AQuery)] {
        TVtListBox *list = ACombo->DropList();
        list->ClearAll();
        TGlobalObject *global = VtGlobalObject();
        if (!global)
            return;
        const auto [sql, params] = AQuery();
        if (sql.isEmpty())
            return;
        auto q = global->OpenSql(sql, params);
        for (q->First(); !q->Eof(); q->Next()) {
            const QString name = NullToStr(q->Fields(1).Value());
            list->AddItemsAndCache(name, QString::number(NullToInt(q->Fields(0).Value())),
                                   NullToStr(q->Fields(2).Value()), TVtSpell::PyHeadOfHz(name).toUpper());
        }
        global->CloseSql(q);
    };
}

QString HeldObjectSql(bool AEditing)
{
    return QStringLiteral("SELECT DISTINCT A.ObjeID,B.ObjeName,B.StandardCode FROM TranBill A,ObjeList B WHERE A.ObjeID=B.ObjeID")
           + (AEditing ? QStringLiteral(" AND A.AcctID=:AcctID AND A.ObjeID>0 AND A.Quantity>=A.SoldQuantity")
                       : QStringLiteral(" AND A.AcctID=:AcctID AND A.ObjeID>0 AND A.Quantity>A.SoldQuantity"));
}

void SetHeldObjectList(TVtOjectCombo *ACombo, std::function<HeldListParams()> AParams)
{
    SetQueryObjectList(ACombo, [AParams = std::move(AParams)]() -> std::pair<QString, QVariantList> {
        const HeldListParams p = AParams();
        if (p.AcctID <= 0)
            return {};
        return {HeldObjectSql(p.Editing), QVariantList{p.AcctID}};
    });
}

void SetHeldWarrantList(TVtOjectCombo *ACombo, std::function<HeldListParams()> AParams)
{
    SetQueryObjectList(ACombo, [AParams = std::move(AParams)]() -> std::pair<QString, QVariantList> {
        const HeldListParams p = AParams();
        if (p.AcctID <= 0)
            return {};
        const QString head =
            p.Editing ? QStringLiteral("SELECT DISTINCT  A.ObjeID,B.SecuName,B.StandardCode  FROM TranBill A,ObjeSecurity B"
                                       " WHERE A.ObjeID=B.ObjeID AND A.AcctID=:AcctID AND A.ObjeID>0"
                                       " AND A.Quantity>=A.SoldQuantity  AND (B.SecuType=")
                      : QStringLiteral("SELECT DISTINCT A.ObjeID,B.SecuName,B.StandardCode FROM TranBill A,ObjeSecurity B"
                                       " WHERE A.ObjeID=B.ObjeID AND A.AcctID=:AcctID AND A.ObjeID>0"
                                       " AND A.Quantity>A.SoldQuantity  AND (B.SecuType=");
        return {head + QStringLiteral("'深权证' OR B.SecuType='沪权证')"), QVariantList{p.AcctID}};
    });
}

int InveAcctTypeOfKind(TObjeType AKind)
{
    switch (AKind) {
    case otSecurity: return 20;
    case otOpenFund: return 21;
    case otBond: return 22;
    case otOtherInve: return 23;
    case otBankFinance: return 25;
    case otGold: return 26;
    default: return 0;
    }
}

TTranObject *InveCatalogueOfKind(TGlobalObject &AGlobal, TObjeType AKind)
{
    switch (AKind) {
    case otOpenFund: return AGlobal.OpenFundList();
    case otBond: return AGlobal.BondList();
    case otOtherInve: return AGlobal.OtherInveList();
    case otBankFinance: return AGlobal.BankFinanceList();
    case otGold: return AGlobal.GoldList();
    default: return AGlobal.SecurityList();
    }
}

bool SecurityInAccountCurrency(TGlobalObject &AGlobal, int AAcctID, const QString &ACurrName)
{
    TAcctBasicItem *account = AAcctID >= AGlobal.Code().SC_AccountLow() ? AcctList(AGlobal)->FindItemID(AAcctID) : nullptr;
    if (!account)
        return false;
    TVtCollectionItem *currency = AGlobal.CurrencyList()->FindItemID(account->CurrID());
    return currency && currency->Name() == ACurrName;
}

Money VtHeldQuantityAt(TGlobalObject &AGlobal, int AAcctID, int AObjeID, const TDateTime &ADate, int AExceptTranID)
{
    return NullToCurr(AGlobal.SqlOneValue(
        QStringLiteral("SELECT SUM(Quantity) FROM TranBill WHERE AcctID=:AcctID AND ObjeID=:ObjeID"
                       " AND TranDate<:NextDay AND TranID<>:TranID"),
        QVariantList{AAcctID, AObjeID, ToVariant(ADate.DateOnly().AddDays(1)), AExceptTranID}));
}

bool VtConfirmTakenQuantity(TGlobalObject &AGlobal, int AAcctID, int AObjeID, const TDateTime &ADate,
                            int AExceptTranID, Money AQuantity)
{
    const Money held = VtHeldQuantityAt(AGlobal, AAcctID, AObjeID, ADate, AExceptTranID);
    if (AQuantity <= held)
        return true;
    return ShowMessageDlg(QStringLiteral("卖出数量（") + AQuantity.ToString() + QStringLiteral("）超过当日持有数量（")
                              + held.ToString() + QStringLiteral("），仍要保存吗？"),
                          mtConfirmation, mbYes | mbNo | mbDefaultNo)
           == mrYes;
}
