// The lot choice of a sell ("选择批次"): the lots of the sold object in the
// account as they stand at the sell's own turn (dated on or before its day,
// less what the records before it took: what later records took does not
// count), the cost method, or the lots and quantities chosen by hand, with
// the cost and the gain of the sell as the ledger will store them.
//
// The sell dialog owns one instance from its first use to its own end; the
// grid and the method (SResult) stay between showings, and PrepareInveLots
// lays the grid out anew before each showing and preview. The grid is a view
// of the lot rows kept here in money units; column "卖出" is typed into only
// with the hand choice (method 5).
#pragma once

#include "ModalFrm.h"
#include "VtTransactInvest.h"
#include "VtUtils.h"

#include <QVector>
#include <optional>

class QButtonGroup;
class QLabel;
class QPushButton;
class QTableWidgetItem;
class VtGrid;

class TInveLotsForm : public TModalForm
{
    Q_OBJECT

public:
    // The cost methods, as the sell's CParam stores them.
    enum { kFifo = 0, kLifo = 1, kMaxMargin = 2, kMinMargin = 3, kAverage = 4, kSelfSelect = 5 };
    // The grid's columns.
    enum { colID = 0, colTranID, colDate, colType, colPrice, colQuantity, colSold, colAvail, colCost, colTake, colCount };

    explicit TInveLotsForm(QWidget *parent = nullptr);

    // Set before each showing (PrepareInveLots).
    int SObjeID = 0;
    int SAcctID = 0;
    TDateTime STranDate;
    int STranID = 0;
    Money SPrice;
    Money SQuantity;
    Money SFee;
    TActionState SAction = asAdd;
    int SResult = 0;
    // The sold object's name (the title).
    QString SObjeName;
    // The money the sell books (its total amount): the gain shown is this
    // less the cost.
    Money SAmount;

    // The hand choice to show (method 5) when editing: one confirmed before
    // in the sell dialog; none for the lots the sell holds as stored.
    std::optional<QList<TSoldLot>> SPicks;

    // Lays the dialog out for the values above: the heading, the title and
    // the grid by the stored method (editing: a hand choice as the sell
    // holds it) or first-in-first-out (new).
    void InitForm();
    // The grid in the order of AMethod, filled by it (none for 4): the lots
    // the ledger will take for the sell by that method.
    void ApplyMethod(int AMethod);
    // The moving-average unit cost of what is held at the sell's turn, four
    // decimals; 0 when nothing is held.
    Money GetAverageCost() const;
    // The cost of the sell's quantity at the average, as the ledger costs it
    // (not the rounded unit cost times the quantity).
    Money AverageCost() const;

    // The lots as laid out now, with what the sell takes from each.
    struct TLotRow
    {
        int RowID = 0;
        int TranID = 0;
        TDateTime TranDate;
        QString TypeName;
        Money Price;
        Money Quantity;
        Money Sold;
        Money Amount;
        // What the edited sell holds of the lot.
        Money Own;
        std::optional<Money> Take;
        Money Available() const { return Quantity - Sold; }
    };
    const QVector<TLotRow> &Lots() const { return FLots; }
    // The lots taken from (quantity above 0).
    QList<TSoldLot> Picks() const;
    // The cost of what is taken, as the ledger costs each take
    // (vtinve::TakeCost: the take that empties a lot takes the rest of it).
    Money TakenCost() const;
    // The cost of a choice of lots among those laid out now.
    Money CostOf(const QList<TSoldLot> &APicks) const;

    QLabel *SpTBXLabel1 = nullptr;
    QLabel *lblreadytosell = nullptr;
    VtGrid *GridHold = nullptr;
    QLabel *lblresult = nullptr;
    QPushButton *atreset = nullptr;
    QPushButton *atok = nullptr;
    QPushButton *atcancel = nullptr;
    QButtonGroup *Methods = nullptr;

protected:
    void OkClicked() override;

private:
    QString GetLotsSql(int AMethod) const;
    QString GetLotsSqlForUpdate(int AMethod) const;
    void ReloadLots(int AMethod);
    // The grid with the hand choice SPicks, or the lots the edited sell
    // holds.
    void ShowPicks();
    void LoadLots(int AMethod);
    void RenderGrid();
    void ShowMethod();
    void ShowAverageResult();
    void UpdateTotals();
    void SetTakeEditable(bool AEditable);
    void MethodClicked(int AMethod);
    void atresetExecute();
    void GridHoldCellValidate(QTableWidgetItem *AItem);

    QVector<TLotRow> FLots;
    // The holding as the ledger will find it at the sell's turn (LoadLots).
    THoldingAtTurn FHeld;
    bool FRendering = false;
};

// Stores the sell's values in the dialog and lays it out (InitForm).
// APicks: a hand choice confirmed before, shown again when editing.
void PrepareInveLots(TInveLotsForm &AForm, TActionState AAction, int AObjeID, int AAcctID, const TDateTime &ATranDate,
                     int ATranID, Money APrice, Money AQuantity, Money AFee, int ACostType,
                     const QList<TSoldLot> *APicks = nullptr);
