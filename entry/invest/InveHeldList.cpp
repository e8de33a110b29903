/*
 * Fills the object pickers of the investment dialogs from the ledger and checks that a save does
 * not take more out of a holding than it has. The list functions hand a query builder to
 * SetQueryObjectList, which runs it when the picker asks for its list. The quantity checks compare
 * what is taken with what is held on the day and put any excess to the user through
 * ConfirmOverTaken, whose answer becomes their result. The rest maps object kinds to account types
 * and catalogues, tests a security's currency against the account's, and words the notice about
 * sells that were costed again.
 */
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
#include "VtTransactInvest.h"

#include <algorithm>

void SetQueryObjectList(TVtOjectCombo *ACombo, std::function<std::pair<QString, QVariantList>()> AQuery)
{
    // The query builder is moved into the handler and called on each request, so it sees the
    // account chosen at that moment; whatever it captures must live as long as the picker.
    ACombo->OnGetObjectList = [ACombo, AQuery = std::move(AQuery)] {
        TVtListBox *list = ACombo->DropList();
        // Emptied before the early returns, so that with no account chosen the rows of the
        // previous one do not stay in the list.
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
    // A lot of 100 with 100 sold passes >= but not >, so a used-up lot counts only while editing;
    // otherwise the object of the edited sell could be absent from its own list.
    return QStringLiteral("SELECT DISTINCT A.ObjeID,B.ObjeName,B.StandardCode FROM TranBill A,ObjeList B WHERE A.ObjeID=B.ObjeID")
           + (AEditing ? QStringLiteral(" AND A.AcctID=:AcctID AND A.ObjeID>0 AND A.Quantity>=A.SoldQuantity")
                       : QStringLiteral(" AND A.AcctID=:AcctID AND A.ObjeID>0 AND A.Quantity>A.SoldQuantity"));
}

void SetHeldObjectList(TVtOjectCombo *ACombo, std::function<HeldListParams()> AParams)
{
    SetQueryObjectList(ACombo, [AParams = std::move(AParams)]() -> std::pair<QString, QVariantList> {
        const HeldListParams p = AParams();
        // An empty pair means empty SQL, at which SetQueryObjectList stops with the list cleared.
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
        // Closes the bracket opened in the head. Without the brackets the OR would escape the
        // account and quantity conditions and list warrants of other accounts.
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
    // The account filters of the dialogs read 0 as "admit every type".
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
    // An ID below SC_AccountLow is not looked up; it gives false, just like an account or a
    // currency that is not found.
    TAcctBasicItem *account = AAcctID >= AGlobal.Code().SC_AccountLow() ? AcctList(AGlobal)->FindItemID(AAcctID) : nullptr;
    if (!account)
        return false;
    TVtCollectionItem *currency = AGlobal.CurrencyList()->FindItemID(account->CurrID());
    return currency && currency->Name() == ACurrName;
}

Money VtHeldQuantityAt(TGlobalObject &AGlobal, int AAcctID, int AObjeID, const TDateTime &ADate, int AExceptTranID)
{
    return TInveSellBuyTransact::HeldQuantityAt(AGlobal, AAcctID, AObjeID, ADate, AExceptTranID);
}

namespace {

bool ConfirmOverTaken(const QString &AWhat, Money AQuantity, Money AHeld)
{
    // Only an explicit yes gives true; any other result of the dialog counts as a refusal.
    return ShowMessageDlg(AWhat + QStringLiteral("数量（") + AQuantity.ToString() + QStringLiteral("）超过当日持有数量（")
                              + AHeld.ToString() + QStringLiteral("），仍要保存吗？"),
                          mtConfirmation, mbYes | mbNo | mbDefaultNo)
           == mrYes;
}

// One line of a holding with a quantity.
struct THeldLine
{
    int TranID = 0;
    TDateTime Day;
    TTranType Type = ttNone;
    Money Quantity;
};

// For each taking line (a sell or decreasing adjustment other than the
// record saved): the quantity held on its day without it, by the lines as
// given (in day order).
QHash<int, Money> HeldAtTakers(const QList<THeldLine> &ALines, int ASaved)
{
    QHash<int, Money> held;
    Money through;
    for (qsizetype i = 0; i < ALines.size();) {
        qsizetype end = i;
        // Adds up the whole day before any line of it is judged, so the order of entry within a
        // day does not matter: a sell recorded ahead of the same day's buy still finds that buy.
        while (end < ALines.size() && ALines[end].Day == ALines[i].Day)
            through += ALines[end++].Quantity;
        for (qsizetype k = i; k < end; ++k) {
            const THeldLine &l = ALines[k];
            // The quantity is negative, so subtracting it puts the line's own taking back. With
            // lines +100, -30 and -90 on one day the total is -20: the first taker had 10
            // available, the second 70.
            if (l.TranID != ASaved && l.Quantity < Money() && (vtinve::IsLotSell(l.Type) || vtinve::IsLotAdjust(l.Type)))
                held[l.TranID] = through - l.Quantity;
        }
        i = end;
    }
    return held;
}

} // namespace

bool VtConfirmTakenQuantity(TGlobalObject &AGlobal, int AAcctID, int AObjeID, const TDateTime &ADate,
                            int AExceptTranID, Money AQuantity)
{
    const Money held = VtHeldQuantityAt(AGlobal, AAcctID, AObjeID, ADate, AExceptTranID);
    // Selling exactly what is held passes without a question.
    if (AQuantity <= held)
        return true;
    return ConfirmOverTaken(QStringLiteral("卖出"), AQuantity, held);
}

bool VtConfirmHoldingChange(TGlobalObject &AGlobal, const THoldingChange &AChange)
{
    // A record moved to another account or object affects two holdings, the one it leaves and the
    // one it joins; if neither changed, the pair is checked once.
    QList<std::pair<int, int>> holdings{{AChange.OldAcctID, AChange.OldObjeID}};
    if (AChange.AcctID != AChange.OldAcctID || AChange.ObjeID != AChange.OldObjeID)
        holdings.append({AChange.AcctID, AChange.ObjeID});
    for (const auto &[acctId, objeId] : holdings) {
        if (acctId <= 0 || objeId <= 0)
            continue;
        QList<THeldLine> before;
        // The order by date is needed by HeldAtTakers, which groups neighbouring lines of the same
        // day, and by the insertion further down.
        auto q = AGlobal.OpenSql(QStringLiteral("SELECT TranID,TranDate,TranType,Quantity FROM TranBill WHERE AcctID=:AcctID"
                                                " AND ObjeID=:ObjeID AND Quantity<>0 ORDER BY TranDate,TranID"),
                                 QVariantList{acctId, objeId});
        // The time of day is cut off, as lines of one day must compare equal to be summed
        // together.
        for (q->First(); !q->Eof(); q->Next())
            before.append({NullToInt(q->Fields(0).Value()), NullToDateTime(q->Fields(1).Value()).DateOnly(),
                           TTranType(NullToInt(q->Fields(2).Value())), NullToCurr(q->Fields(3).Value())});
        AGlobal.CloseSql(q);
        QList<THeldLine> after;
        // Stays ttNone when the record comes from another holding. That does no harm, because
        // HeldAtTakers skips the saved record before it looks at the type.
        TTranType savedType = ttNone;
        for (const THeldLine &l : std::as_const(before)) {
            if (l.TranID == AChange.TranID)
                savedType = l.Type;
            else
                after.append(l);
        }
        // In the holding it has left, or with a quantity of zero, the record is not put back, so
        // the check then runs on the lines without it.
        if (acctId == AChange.AcctID && objeId == AChange.ObjeID && !AChange.Quantity.IsZero()) {
            const THeldLine saved{AChange.TranID, AChange.Date.DateOnly(), savedType, AChange.Quantity};
            // Finds the first line of a later day, which places the record at the end of its own
            // day and keeps the list in day order. With no later line it goes to the end.
            const auto at = std::find_if(after.begin(), after.end(), [&saved](const THeldLine &l) { return saved.Day < l.Day; });
            after.insert(at, saved);
        }
        const QHash<int, Money> heldBefore = HeldAtTakers(before, AChange.TranID);
        const QHash<int, Money> heldAfter = HeldAtTakers(after, AChange.TranID);
        for (const THeldLine &l : std::as_const(after)) {
            if (!heldAfter.contains(l.TranID))
                continue;
            const Money taken = -l.Quantity;
            const Money held = heldAfter.value(l.TranID);
            // Skips takers that are covered and those already short before the change. Take a buy
            // of 100 and a sell of 80: cutting the buy to 50 raises the question, since 80 fitted
            // in 100 but not in 50. Had only 60 been held before, the sell was already over and is
            // passed by.
            if (taken <= held || (heldBefore.contains(l.TranID) && taken > heldBefore.value(l.TranID)))
                continue;
            const QString what = l.Day.ToDateText() + (vtinve::IsLotSell(l.Type) ? QStringLiteral("的卖出") : QStringLiteral("的调整"));
            // The answer to the first shortage decides the whole check; further lines, and a
            // second holding, are not examined after it.
            return ConfirmOverTaken(what, taken, held);
        }
    }
    return true;
}

void VtNoteRecostedPicks(TTransact &ATransact, bool AShow)
{
    auto *trade = dynamic_cast<TInveSellBuyTransact *>(&ATransact);
    if (!trade)
        return;
    // Taken even when AShow is false; only the message depends on the flag.
    const QList<TRecostedSell> recosted = trade->TakeRecostedPicks();
    if (AShow && !recosted.isEmpty())
        ShowMessageDlg(VtRecostedPicksNote(recosted), mtInformation, mbOK);
}

QString VtRecostedPicksNote(const QList<TRecostedSell> &ASells)
{
    if (ASells.isEmpty())
        return QString();
    constexpr int kNamed = 3;
    QStringList named;
    for (const TRecostedSell &sell : ASells.mid(0, kNamed))
        named << QStringLiteral("%1 %2 %3").arg(sell.TranDate.ToDateText(), GetTranTypeName(sell.TranType), sell.Quantity.ToString());
    QString text = named.join(QStringLiteral("；"));
    // The number is the total, not the remainder: with five sells, three are named and the text
    // goes on with 等5笔.
    if (ASells.size() > kNamed)
        text += QStringLiteral("等%1笔").arg(ASells.size());
    return QStringLiteral("手选批次的卖出已改按先进先出计算成本：") + text + QStringLiteral("。");
}
