// The matching of one holding's consumers against its lots, in memory: the
// re-match of a save and the holding as a consumer finds it at its turn both
// run it, so a preview and the save cost a sell the same. Internal to the
// ledger's investment units.
#pragma once

#include "VtTransactInvest.h"

#include <QSet>

#include <climits>
#include <vector>

namespace vtlots {

// A place in the order consumers are matched in: (TranDate, TranID). A whole
// day starts at its midnight with TranID 0; a record new to its day comes
// after every record of it (TranID INT_MAX).
struct TTurn
{
    TDateTime Date;
    int TranID = 0;

    static TTurn WholeDay(const TDateTime &date) { return {date.DateOnly(), 0}; }
    static TTurn EndOfDay(const TDateTime &date) { return {date, INT_MAX}; }
    auto operator<=>(const TTurn &) const = default;
};

// One ledger line of the holding in the scope of a matching.
struct TScopeLine
{
    int ID = 0;
    int TranID = 0;
    TDateTime Date;
    TTranType Type = ttNone;
    Money Quantity;
    Money Amount;
    Money Credit;
    int CParam = 0;

    TTurn Turn() const { return {Date, TranID}; }
};

// One take of a lot by a consumer, as an ObjeCost row holds it.
struct TTake
{
    int RowID = 0;
    int LotTranID = 0;
    Money Quantity;
    int CostType = 0;

    bool operator==(const TTake &) const = default;
};

// A consumer: a sell that takes lots, or an adjust that decreases.
bool IsConsumer(TTranType type, Money quantity);

// The ObjeCost.CostType of a take at no cost: a decrease entered at cost 0
// takes units and leaves the lot's cost with what remains of it.
constexpr int kNoCostTake = 6;

// need shared among lots in proportion to what each has open, in whole
// ten-thousandths: the parts add up to need (to all that is open when need
// is more) and none passes its lot's open quantity.
std::vector<Money> ProRata(const std::vector<Money> &open, Money need);

// The holding of an account and object from a turn on: the lines in scope,
// the lots with what the consumers in scope (and the record left out) took
// given back, and the sums of the lines before the start, which the average
// method divides. The consumers are then matched one by one in order; the
// writes replace only the takes that changed.
class TLotMatcher
{
public:
    // skip: a stored record left out whole (its lines and its takes), the one
    // a new record takes the place of or the one being weighed.
    TLotMatcher(TGlobalObject &global, int acctId, int objeId, const TTurn &start, int skip = 0);

    // In order; a consumer matched again carries its new cost in Amount, so
    // the sums of the average follow.
    std::vector<TScopeLine> &Lines() { return FLines; }

    // Whether a consumer in scope holds any take, or one picked by hand.
    bool HoldsTakes(int tranId) const;
    bool HoldsPicks(int tranId) const;
    // The lots picked by hand for a consumer in scope, as stored.
    QList<TSoldLot> StoredPicks(int tranId) const;

    // Takes need units by the method (0 to 3) from the lots dated on or
    // before date; the part no lot covers costs nothing.
    Money TakeByMethod(int method, int tranId, const TDateTime &date, Money need, QList<TTake> &takes);
    // Takes the picks when each lot is dated on or before date with that
    // much open and together they are the quantity sold; otherwise takes
    // nothing and answers false.
    bool TakePicks(const QList<TSoldLot> &picks, const TDateTime &date, Money need, QList<TTake> &takes, Money &cost);
    // Takes need units from every lot dated on or before date, each in
    // proportion to what it has open (ProRata), at the cost they carry or,
    // atNoCost, at none.
    void TakeProRata(int tranId, const TDateTime &date, Money need, bool atNoCost, QList<TTake> &takes);
    // Matches the consumer at Lines()[index] at its turn: a hand-picked sell
    // takes the lots it holds picked when they are open there and together
    // its quantity; a decrease entered at cost 0 takes from every lot alike
    // at no cost; an average sell costs the average and draws its units from
    // every lot alike; any other consumer, and a picked sell whose picks no
    // longer fit, goes by its method (a picked one like FIFO). Answers the
    // cost; gaveUp: a picked sell's picks did not fit.
    // A sell that takes all that is held at its turn costs all the cost
    // held there (HeldBefore), whatever its lots carried.
    Money MatchConsumer(size_t index, QList<TTake> &takes, bool *gaveUp = nullptr);
    // The average cost of need units for the consumer at Lines()[index]: the
    // net cost over the net quantity of everything before it, and the lots
    // of its day after it.
    Money AverageCost(size_t index, Money need);
    // The net cost and quantity held at the consumer at Lines()[index]'s
    // turn: everything before it, and the lots of its day after it.
    std::pair<Money, Money> HeldBefore(size_t index) const;
    // The lines [from, end) join the sums before the next consumer.
    void Pass(size_t from, size_t end);

    // The holding at a turn reached by the matching: the lots dated on or
    // before its day and the average's base (the lots of its day after it
    // from the lines in scope counted in).
    THoldingAtTurn At(const TTurn &turn);

    // Replaces a consumer's stored takes when they differ from these.
    void WriteTakes(int tranId, int objeId, const QList<TTake> &takes);
    // Writes the lots' SoldQuantity that the matching changed.
    void Flush();

private:
    // MatchConsumer by the lots alone.
    Money MatchLots(size_t index, QList<TTake> &takes, bool *gaveUp);
    struct Lot
    {
        THeldLot Held;
        Money Stored; // SoldQuantity as the book holds it
    };
    // The lots and the sums before the start are read when first needed (the
    // sums with the lines, before any cost is written, when an average
    // consumer is in scope): a matching of average sells alone takes no lot,
    // one of lot sells alone sums nothing.
    Lot *FindLot(int rowId);
    void LoadLots();
    // The lots loaded that something took at no cost, read again from the
    // takes of the consumers before the scope in their order; answers them.
    QSet<int> ReplayNoCostLots();
    void LoadSums();

    TGlobalObject &FGlobal;
    int FAcctID = 0;
    int FObjeID = 0;
    TTurn FStart;
    int FSkip = 0;
    std::vector<TScopeLine> FLines;
    bool FLotsRead = false;
    std::vector<Lot> FLots; // TranDate, TranID, ID order
    QHash<int, size_t> FLotIndex; // row ID -> index in FLots
    QHash<int, QList<TTake>> FStored;
    // Takes of lots outside this holding, given back in the book when their
    // consumer's takes are written again.
    QHash<int, QList<TTake>> FForeign;
    bool FSumsRead = false;
    Money FSumAmount;
    Money FSumQuantity;
    // The lines in scope on the start's date, as stored.
    Money FStartDayAmount;
    Money FStartDayQuantity;
};

} // namespace vtlots
