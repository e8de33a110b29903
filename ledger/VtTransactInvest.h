// Investment transactions: the lots of a holding and the cost of what a sell
// takes from them, the concrete types of securities, funds, bonds, other
// investments, bank products and gold, and the warrant exercise.
//
// Lots. A holding line is a ledger line of an investment account that names
// an object. A line with a positive Quantity is a lot; its SoldQuantity is the
// part that later sells and decreasing adjusts took from it, each take being
// one ObjeCost row. A sell's holding line carries the negative cost of what
// it took. Consumers are matched in (TranDate, TranID) order, each by its own
// cost method; a sell whose lots were picked by hand (cost method 5) takes
// them at its own turn. After an add, a delete or an edit of the holding's
// figures the account and object are matched again from where the change
// touches that order (a consumer from its own turn, a lot from the start of
// its day, and whoever took from a lot that changed); a save that leaves
// those figures as they were (a note, the money account, a date that passes
// no other record of the holding) matches nothing again, while a date that
// passes one changes the order the holding is matched in, and so matches it
// again. Every hand-picked sell keeps its picks where they still fit at its
// turn (each lot dated on or before its day, with that much open after the
// consumers before it); one whose picks no longer fit is matched like FIFO,
// and the record saved or deleted says which (TakeRecostedPicks). A
// hand-picked sell saved with the lots it had changes nothing of the sells
// after it. An average sell costs the average and draws its units from every
// open lot alike; a decrease entered at cost 0 takes units from every open
// lot alike and leaves their cost with the units that remain (THeldLot).
// A sell's gain is the money it books (its amount) less its cost.
// A gain line matched again keeps its ID, so the spread on it stays.
#pragma once

#include "VtTransact.h"

#include <QHash>

#include <optional>

namespace vtlots {
struct TTurn;
}

namespace vtinve {

// Sells that take lots; those of them that compute a gain; adjusts that take
// lots when they decrease; types whose holding line carries the entered
// Amount (for ttOtherInveReInvest only when decreasing).
bool IsLotSell(TTranType type);
bool IsGainSell(TTranType type);
bool IsLotAdjust(TTranType type);
bool IsAmountType(TTranType type, bool decreasing);
// Securities, open fund, bond, other investment, bank product and gold
// accounts (20 to 23, 25, 26).
bool IsInveAcctType(int acctType);
// a x b / c to four decimals, ties to the even neighbour; 0 when c is 0.
Money MulDiv(Money a, Money b, Money c);
// The cost of take units of a lot (its cost amount over quantity units) of
// which sold were taken before: the lot's cost of what is sold after the take
// less its cost of what was sold before it, each amount x sold / quantity by
// MulDiv. So the takes of a lot add up to its cost of what they took, and the
// take that empties it takes the rest of its cost: a holding sold off in any
// pieces costs nothing.
Money TakeCost(Money amount, Money quantity, Money sold, Money take);

} // namespace vtinve

// The caption of a record's row in a register or the journal: the type's
// name and the record's category ("支出：餐饮"). A sell that computes a gain
// is captioned by its type alone ("卖出证券"): its category names only the
// gain line, while its rows on the accounts carry the whole proceeds.
QString VtTranRowCaption(const QString &ATypeName, int ATranType, const QString &ACategory);

// One lot picked by hand for a sell: the lot's holding line and the quantity
// taken from it.
struct TSoldLot
{
    int RowID = 0;
    Money Quantity;
};

// A lot as a consumer finds it at its turn in (TranDate, TranID) order: Sold
// is what the consumers before that turn took of it.
//
// Units taken off a lot at no cost (a decrease entered at cost 0, as a
// reverse split is) leave the lot's cost with the units that remain: from
// such a take on, a take costs the lot's cost not yet taken over the units
// left (Base: what had gone of the lot, with or without cost, by the last
// such take; BaseCost: what of its cost had gone by then).
struct THeldLot
{
    int RowID = 0;
    int TranID = 0;
    TDateTime TranDate;
    Money Quantity;
    Money Sold;
    Money Amount;
    Money Base;
    Money BaseCost;
    Money Open() const { return Quantity - Sold; }
    // The cost of taking take units next (vtinve::TakeCost over what is left
    // since the last take at no cost).
    Money CostOfTake(Money take) const { return vtinve::TakeCost(Amount - BaseCost, Quantity - Base, Sold - Base, take); }
    // Takes take units at the cost they carry.
    Money Take(Money take)
    {
        const Money cost = CostOfTake(take);
        Sold += take;
        return cost;
    }
    // Takes take units at no cost: the cost stays with the units left.
    void TakeFree(Money take)
    {
        BaseCost += vtinve::TakeCost(Amount - BaseCost, Quantity - Base, Money(), Sold - Base);
        Sold += take;
        Base = Sold;
    }
};

// A holding as it stands at one consumer's turn: the lots dated on or before
// its day less what the consumers before it took (what later records took
// does not count: they are matched after it), and the net cost and quantity
// the average method divides. The ledger matches the consumer from exactly
// this, so what a dialog shows from it is what the save stores.
struct THoldingAtTurn
{
    QList<THeldLot> Lots; // TranDate, TranID order
    Money Amount;
    Money Quantity;

    const THeldLot *Find(int rowId) const;
    // What need units take by a method (0 to 3, any other value as 0), lot
    // by lot in the method's order; cost: what they cost (the part no lot
    // covers costs nothing), or all of Amount when they are all that is
    // held (SoldOff).
    QList<TSoldLot> Take(int method, Money need, Money *cost = nullptr) const;
    // The cost of lots picked among these (all of Amount when they are all
    // that is held).
    Money CostOf(const QList<TSoldLot> &picks) const;
    // Whether need units are all that is held: a sell of them takes all the
    // cost held with them, so a holding sold off costs nothing.
    bool SoldOff(Money need) const;
    // The cost of need units at the average: Amount x need / Quantity to four
    // decimals, 0 when nothing is held; and the cost of one unit.
    Money AverageCost(Money need) const;
    Money AverageUnitCost() const;
};

// A hand-picked sell whose picks a save gave up: it was matched again like
// FIFO.
struct TRecostedSell
{
    int TranID = 0;
    TDateTime TranDate;
    TTranType TranType = ttNone;
    Money Quantity; // sold, positive
};

// A transaction that changes the quantity held of an object in an investment
// account. Side A is the investment account, side B the money account.
class TInveSellBuyTransact : public TTransact
{
public:
    explicit TInveSellBuyTransact(TGlobalObject *global = nullptr);

    TInveBuySellFlag SellBuyFlag() const { return FSellBuyFlag; }
    void SetSellBuyFlag(TInveBuySellFlag value) { FSellBuyFlag = value; }

    // Gives back to the lots what the transaction took and removes its
    // ObjeCost rows. Given back from this record before it is saved (the
    // lot picker writing new picks), what it held is what the save compares
    // the picks written since with.
    void RollBackSold(int tranId);
    // The lots a new sell with cost method 5 takes; written under its TranID
    // as soon as Add draws it, before the sell is costed. The rules of a sell
    // check them: each must be a lot of its account and object, bought on or
    // before its date, with that much left.
    QList<TSoldLot> &SoldLots() { return FSoldLots; }
    // Reads the lots the stored record TranID took into SoldLots when this is
    // a hand-picked sell, so that a copy or a move of it, or the record of
    // another type that replaces it, takes them again.
    void LoadSoldLots();
    // Why SoldLots cannot be taken by this sell on its date, account and
    // object; empty when they can: each must be a lot of its account and
    // object bought on or before its day, with that much open at its turn,
    // and together they must be the quantity it sells. heldBy: the stored
    // record whose takes are this sell's own (itself, or the record it takes
    // the place of), matched where it now stands; 0 for a record new to the
    // book, which takes them besides what the others took.
    QString SoldLotsFault(int heldBy) const;
    // The same of the lots a stored hand-picked sell holds picked, for its
    // day, account and object as they are now.
    QString HeldPicksFault() const;
    // The holding of an account and object as it stands at a consumer's turn
    // were it saved on date: heldBy is the stored record it is (or takes the
    // place of, newRecord), left out with what it took; a new record comes
    // after every record of its day. The consumers before it are matched as
    // the save will match them.
    static THoldingAtTurn HoldingAtTurn(TGlobalObject &global, int acctId, int objeId, const TDateTime &date, int heldBy,
                                        bool newRecord);
    // Whether the record takes from its holding: a sell, a redemption or a
    // decreasing adjustment.
    bool TakesFromHolding() const;
    // The quantity of an object held in an account at the end of a day, by
    // the lines of that day and before; exceptTranId's lines (a record being
    // edited or moved) are left out.
    static Money HeldQuantityAt(TGlobalObject &global, int acctId, int objeId, const TDateTime &date, int exceptTranId);
    // Why a record that takes from its holding cannot on its date: it takes
    // more than the holding has then ("卖出数量（200）超过当日持有数量（0）");
    // empty when it can. heldBy: the stored record whose lines are left out.
    QString OverHeldFault(int heldBy) const;
    // A sell that books its gain gets the cost and gain its own date gives
    // (the lots the holding has at its turn, taken as the save takes them),
    // its gain category turned to the system's gain or loss one when the
    // gain changed sign; heldBy as for HoldingAtTurn. What a copy carried
    // over is another date's.
    void WorkOutGain(int heldBy);
    // The stored record this new one takes the place of (a move), deleted
    // once the new one is added: what it took goes back to the lots as the
    // new one is added, and matching leaves it alone meanwhile (its gain
    // line, and the spread on it, move over as they are). The rules weigh
    // the new record's picks without it.
    void ReplaceRecord(int tranId);
    // Records lots picked by hand for a stored sell, as the lot-selection
    // dialog does before saving it.
    static void WriteSoldLots(TGlobalObject &global, int tranId, int objeId, const QList<TSoldLot> &lots);
    // What a stored record took of the lots, one take each, in the order
    // they were written.
    static QList<TSoldLot> StoredSoldLots(TGlobalObject &global, int tranId);
    // Whether two choices take the same quantities of the same lots, in
    // whatever order and however split.
    static bool SameSoldLots(const QList<TSoldLot> &a, const QList<TSoldLot> &b);
    // The hand-picked sells of the holding that the saves and deletes of this
    // object matched again like FIFO since they were last taken, each once.
    QList<TRecostedSell> TakeRecostedPicks();

    // Matches one sell or decreasing adjust against the open lots, replacing
    // its ObjeCost rows (callers roll back first), and returns its cost
    // signed like quantity.
    Money CalcSellCost(int costMethod, int sellTranId, const TDateTime &tranDate, int acctId, int objeId, Money quantity);
    // Matches the account and object again from the earliest date this
    // transaction's change touches.
    void ReCalcSoldCost(int acctId, int objeId);
    // Whether saving this transaction changes what its holding line says (its
    // amounts, quantity, price, fee, object or account, and for a sell its
    // cost method, whether it books a gain of its own, or the lots picked for
    // it) or where it stands among the holding's records (a date on or past
    // another record's day), so that the holding is matched again; a new
    // record always does. A change of money account or text alone, or of a
    // date that passes no other record, keeps every lot and cost as it was.
    bool ChangesHolding() const;

protected:
    void AddRecord() override;
    void UpdateRecord() override;
    void AddBill() override;
    void DeleteBill() override;

    // The holding line's Amount as posted (matching fills a sell's later).
    Money HoldingAmount(Money inveDebit) const;
    // The rules buys and sells share: an object, a quantity, and a money
    // account on side B (when B is an account) paying on the right side.
    bool FitTradeRules(const QString &noObject, bool quantityOk, Money wrongSide);

private:
    void SignQuantity();
    // What a save changes of the holding: nothing, its figures, or only
    // where the record stands among the holding's records (its date).
    enum class TChange { None, Figures, Order };
    TChange HoldingChange() const;
    // The gain of this sell, saved with its figures and its gain as they
    // were but matched again where its date put it, moves by the change of
    // its cost.
    void MoveOwnGain(Money costChange);
    // The lots picked for this stored sell differ from what it held when the
    // picker first gave them back.
    bool PicksChanged() const;
    // The new date puts another record of the holding on or between the old
    // day and the new one.
    bool DatePassesRecords(int inveAcct, int inveObje) const;
    void GiveBackSold(int tranId);
    QString PicksFault(const QList<TSoldLot> &picks, int heldBy) const;
    // The earliest day of the lots a hand-picked sell's picks that go back
    // came from; a matching again starts there at the latest.
    void NoteFreedPicks(const QList<TSoldLot> &picks);

    // Matches the holding again from start: every hand-picked sell takes its
    // picks at its turn where they still fit there; one whose picks no longer
    // fit gives them up and is matched like FIFO (listed in FRecosted). The
    // consumers before change that are matched as they were stay as they were.
    void ReMatch(int acctId, int objeId, const vtlots::TTurn &start, const vtlots::TTurn &change);
    // A fund split adds to every unit held through its day what its stored
    // ratio (WParam) makes of it: each split of the holding from start's day
    // on but the one being saved has its units worked out again from what is
    // held then, its lot, record and holding written anew. Answers start, or
    // the day of the first split whose units changed when that is earlier.
    vtlots::TTurn RedoSplits(int acctId, int objeId, const vtlots::TTurn &start);
    // Where a change of this record starts a matching again: its own turn,
    // or its whole day when it is or was a lot (a lot of a day is a
    // candidate of every consumer of that day); as it is now and as stored.
    vtlots::TTurn TurnOf(const TDateTime &date, Money quantity) const;
    // The earlier of a turn and the day of the first record that took from
    // this one's lots (FTakersFrom).
    vtlots::TTurn WithTakers(const vtlots::TTurn &from) const;
    // The earlier of a turn and the day of the lots freed picks came from.
    vtlots::TTurn WithFreed(const vtlots::TTurn &from) const;
    void PostGain(int inveAcct, int inveCurr, int capitalAcct, int capitalCurr);
    // A warrant leg whose cost changed moves the new cost into the target of
    // its buying exercise, which is then matched again.
    void MoveRightCost(int warrantTranId, Money cost);

    TInveBuySellFlag FSellBuyFlag = ssbBuy;
    QList<TSoldLot> FSoldLots;
    // The earliest date of a record that took from this one's lots, read
    // before its lines go: a real change or a delete matches those takers
    // again wherever they stand.
    std::optional<TDateTime> FTakersFrom;
    // The earliest day of a lot this record's picks gave back (deleted, picked
    // again or given up).
    std::optional<TDateTime> FFreedFrom;
    int FReplaces = 0;
    // What this stored record held when its picks were first given back
    // before a save; none while they were not.
    std::optional<QList<TSoldLot>> FPicksBefore;
    // The save being posted changed only the record's place (its date).
    bool FMovedOnly = false;
    QList<TRecostedSell> FRecosted;
};

class TInveBuyTransact : public TInveSellBuyTransact
{
public:
    explicit TInveBuyTransact(TGlobalObject *global = nullptr);
    bool FitRules() override;
};

class TInveSellTransact : public TInveSellBuyTransact
{
public:
    explicit TInveSellTransact(TGlobalObject *global = nullptr);
    bool FitRules() override;
};

// Direction from CParam: 0 increases the holding, any other value decreases
// it (and is then the cost method of what it takes).
class TInveAdjustTransact : public TInveSellBuyTransact
{
public:
    explicit TInveAdjustTransact(TGlobalObject *global = nullptr);
    bool FitRules() override;

protected:
    void AddRecord() override;
    void UpdateRecord() override;
};

// Dividend, interest and gain entries. CParam 0: the income is profit (money
// account against the category, nothing on the holding); any other value: it
// lowers the holding's cost basis by CreditA.
class TInveInexTransact : public TTransact
{
public:
    explicit TInveInexTransact(TGlobalObject *global = nullptr);
    bool FitRules() override;

protected:
    void AddBill() override;
    void DeleteBill() override;
};

// --- the concrete types: type, direction, system category and preset category
// are set by the constructors (VtTransactInvestTypes.cpp).

#define VT_INVE_CLASS(Name, Parent)                                                                                    \
    class Name : public Parent                                                                                         \
    {                                                                                                                  \
    public:                                                                                                            \
        explicit Name(TGlobalObject *global = nullptr);                                                                \
    };

VT_INVE_CLASS(TSecuBuyTransact, TInveBuyTransact)
VT_INVE_CLASS(TSecuSellTransact, TInveSellTransact)
VT_INVE_CLASS(TSecuAdjustTransact, TInveAdjustTransact)
VT_INVE_CLASS(TSecuDonateTransact, TInveBuyTransact)
VT_INVE_CLASS(TSecuMatchTransact, TInveBuyTransact)
VT_INVE_CLASS(TSecuNewTransact, TInveBuyTransact)
VT_INVE_CLASS(TSecuBonusTransact, TInveInexTransact)
VT_INVE_CLASS(TSecuMatureTransact, TInveSellTransact)
VT_INVE_CLASS(TRightNoUseTransact, TSecuSellTransact)
VT_INVE_CLASS(TSecuRightBuyTransact, TSecuBuyTransact)
VT_INVE_CLASS(TSecuRightSellTransact, TSecuSellTransact)
VT_INVE_CLASS(TFundAdjustTransact, TInveAdjustTransact)
VT_INVE_CLASS(TFundNewTransact, TInveBuyTransact)
VT_INVE_CLASS(TFundBuyTransact, TInveBuyTransact)
VT_INVE_CLASS(TFundSellTransact, TInveSellTransact)
VT_INVE_CLASS(TFundSplitTransact, TFundAdjustTransact)
VT_INVE_CLASS(TFundBonusTransact, TInveInexTransact)
VT_INVE_CLASS(TBondAdjustTransact, TInveAdjustTransact)
VT_INVE_CLASS(TBondBuyTransact, TInveBuyTransact)
VT_INVE_CLASS(TBondSellTransact, TInveSellTransact)
VT_INVE_CLASS(TBondMatureTransact, TInveSellTransact)
VT_INVE_CLASS(TBondWithDrawTransact, TInveSellTransact)
VT_INVE_CLASS(TBondBonusTransact, TInveInexTransact)
VT_INVE_CLASS(TOtherInveBuyTransact, TInveBuyTransact)
VT_INVE_CLASS(TOtherInveSellTransact, TInveSellTransact)
VT_INVE_CLASS(TOtherInveAdjustTransact, TInveAdjustTransact)
VT_INVE_CLASS(TOtherInveInexTransact, TInveInexTransact)
VT_INVE_CLASS(TBankBuyTransact, TInveBuyTransact)
VT_INVE_CLASS(TBankWithDrawTransact, TInveSellTransact)
VT_INVE_CLASS(TBankAdjustTransact, TInveAdjustTransact)
VT_INVE_CLASS(TBankBonusTransact, TInveInexTransact)
VT_INVE_CLASS(TGoldAdjustTransact, TInveAdjustTransact)
VT_INVE_CLASS(TGoldBuyTransact, TInveBuyTransact)
VT_INVE_CLASS(TGoldSellTransact, TInveSellTransact)
VT_INVE_CLASS(TGoldBonusTransact, TInveInexTransact)

#undef VT_INVE_CLASS

// A reinvestment: the new units become a lot; with WParam "0" the income is
// also booked (an income line and a purchase line). An other-investment
// reinvestment with WParam "1" adds its units at no cost.
class TFundReInvestTransact : public TInveAdjustTransact
{
public:
    explicit TFundReInvestTransact(TGlobalObject *global = nullptr);

protected:
    void AddBill() override;
};

class TOtherInveReInvestTransact : public TInveAdjustTransact
{
public:
    explicit TOtherInveReInvestTransact(TGlobalObject *global = nullptr);

protected:
    void AddBill() override;
};

// A fund conversion record: posts what the base posts for its fields. The
// program books a conversion as a fund sell and a fund buy; a stored record
// of this type loads, shows and deletes like any other.
class TFundTransferTransact : public TTransact
{
public:
    explicit TFundTransferTransact(TGlobalObject *global = nullptr);
};

// A warrant exercise: entered as one transaction, stored as two linked by
// TranRight on the same securities account: a warrant leg that gives up the
// warrants (a ttSecuRightSell taking the warrant lots) and an exercise leg
// that buys the target (a ttSecuRightBuy) or sells it (a second
// ttSecuRightSell). ObjeIDA is the warrant, ObjeIDB the target, Quantity the
// warrants, IParam the target units per warrant, Price and Fee those of the
// target, CParam 0 a buying and any other value a selling exercise;
// CategoryID and WParam (as text) the gain of a selling one. Loading either
// leg loads the whole.
class TSecuRightTransact : public TTransact
{
public:
    explicit TSecuRightTransact(TGlobalObject *global = nullptr);
    ~TSecuRightTransact() override;

    void LoadByID(int tranId) override;
    // The base rules, both codes set, then the rules of both legs: a refusal
    // of either writes nothing.
    bool FitRules() override;
    bool Add() override;
    bool Modify() override;
    // Both legs and the link; nothing when the link is missing.
    bool Delete() override;

    TSecuRightBuyTransact &RightBuy() { return *FRightBuy; }
    TSecuRightSellTransact &RightSell() { return *FRightSell; }

    // The GUID of the exercise leg (GuidID is the warrant leg's). A record
    // brought in whole from another book (TKeepImportGuid) keeps both; a
    // typed one draws new ones as every record does.
    const QString &ExerciseGuidID() const { return FExerciseGuidID; }
    void SetExerciseGuidID(const QString &value) { FExerciseGuidID = value; }

    // Writes the line that moves the warrants' cost into the target of a
    // buying exercise leg, replacing the one it has under that line's ID
    // (keepId: the ID it had before its leg was posted again).
    static void PostCostLine(TGlobalObject &global, int exerciseTranId, Money cost, const QVariant &keepId = QVariant());
    // The ID of the exercise leg's cost line, null without one.
    static QVariant CostLineID(TGlobalObject &global, int exerciseTranId);

private:
    struct Link
    {
        int ID = 0;
        int RightID = 0;
        int RightObjeID = 0;
        int RightType = 0;
    };
    bool ReadLink(int tranId, Link &link) const;
    Money TargetQuantity() const;
    void FillWarrantLeg(TTransact &leg) const;
    void FillExerciseLeg(TTransact &leg, bool keepText) const;
    std::unique_ptr<TInveSellBuyTransact> NewExerciseLeg() const;
    bool CheckLeg(TTransact &leg);
    // Adds the exercise leg of the current kind (with the cost line of a
    // buying one); returns its TranID.
    int AddExerciseLeg(Money warrantCost);
    void DeleteExerciseLeg(const Link &link);

    std::unique_ptr<TSecuRightBuyTransact> FRightBuy;
    std::unique_ptr<TSecuRightSellTransact> FRightSell;
    QString FExerciseGuidID;
};
