// The object lists the investment dialogs fill themselves: the objects
// still held in an account (those with an open lot), and the warrants held.
// Each row: name, ID, the code as second column and the upper-case pinyin
// initials of the name as quick-search key. Nothing while no account is
// chosen.
#pragma once

#include "VtUtils.h"

#include <QString>
#include <QVariantList>
#include <functional>

class TVtOjectCombo;

struct HeldListParams
{
    int AcctID = 0;
    // An edited record lists the objects whose lots it used up itself.
    bool Editing = false;
};

// Fills the picker at every drop-down with the rows of a query of
// (ObjeID, name, code); AQuery gives the SQL and its parameters, or an empty
// SQL for nothing.
void SetQueryObjectList(TVtOjectCombo *ACombo, std::function<std::pair<QString, QVariantList>()> AQuery);
// The objects held in the account.
void SetHeldObjectList(TVtOjectCombo *ACombo, std::function<HeldListParams()> AParams);
// The held list of a new record; the SQL and its parameters.
QString HeldObjectSql(bool AEditing);
// The warrants held in the account.
void SetHeldWarrantList(TVtOjectCombo *ACombo, std::function<HeldListParams()> AParams);

class TGlobalObject;
class TTranObject;

// The quantity of an object held in an account at the end of a day, by the
// ledger's lines of that day and before; the lines of AExceptTranID (a
// record being edited) are left out.
Money VtHeldQuantityAt(TGlobalObject &AGlobal, int AAcctID, int AObjeID, const TDateTime &ADate, int AExceptTranID);
// History may be entered out of order, but a household account cannot
// sell short: taking AQuantity out when less is held at the day asks
// "卖出数量（150）超过当日持有数量（100），仍要保存吗？" with "否" the default;
// true to go on.
bool VtConfirmTakenQuantity(TGlobalObject &AGlobal, int AAcctID, int AObjeID, const TDateTime &ADate,
                            int AExceptTranID, Money AQuantity);

// What a stored record of a holding becomes when saved (its investment
// account and object, date and signed quantity), against what it was.
struct THoldingChange
{
    int TranID = 0;
    int OldAcctID = 0;
    int OldObjeID = 0;
    int AcctID = 0;
    int ObjeID = 0;
    TDateTime Date;
    Money Quantity;
};
// A saved record that moves or shrinks a lot can leave a sell (or a
// decreasing adjustment) of the holding taking more than is held on its day,
// and so costed from no lot. Where the change leaves one so that was not
// before, asks "2013-06-30的卖出数量（50）超过当日持有数量（0），仍要保存吗？"
// for the first, "否" the default; true to go on.
bool VtConfirmHoldingChange(TGlobalObject &AGlobal, const THoldingChange &AChange);

struct TRecostedSell;
class TTransact;
// The one line that says which hand-picked sells a save matched again like
// FIFO ("手选批次的卖出已改按先进先出计算成本：2014-03-20 卖出证券 30。");
// empty for none.
QString VtRecostedPicksNote(const QList<TRecostedSell> &ASells);
// Takes the hand-picked sells that a save or a delete of ATransact (an
// investment trade; anything else has none) matched again like FIFO and,
// with AShow, says which in that line.
void VtNoteRecostedPicks(TTransact &ATransact, bool AShow = true);

// The investment account type that holds a kind of object (20 securities,
// 21 open funds, 22 bonds, 23 other investments, 25 bank products, 26 gold;
// 0 for another kind: every account).
int InveAcctTypeOfKind(TObjeType AKind);
// The catalogue of a kind (securities for a kind without its own).
TTranObject *InveCatalogueOfKind(TGlobalObject &AGlobal, TObjeType AKind);
// The securities catalogue's currency rule: a security is listed for an
// account whose currency has the security's currency name.
bool SecurityInAccountCurrency(TGlobalObject &AGlobal, int AAcctID, const QString &ACurrName);
