/*
 * Shows the lots a sell can draw on and settles how much it takes from each. PrepareInveLots
 * stores the sell's values and calls InitForm, which loads FLots and FHeld through LoadLots and
 * then draws the grid and the totals. A take, whether from a cost method, a stored choice or a
 * typed cell, is kept in FLots; the grid only shows it, and costs come from FHeld. SResult must be
 * set before drawing, as it decides whether cells can be edited and which result is shown.
 * FRendering marks cell changes made by the code, so that they are not taken for typing.
 */
#include "InveSellLotsFrm.h"

#include "VtGlobal.h"
#include "VtSummary.h"
#include "VtGrid.h"
#include "VtGridMoneyShown.h"
#include "VtTheme.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

namespace {

// Fixed two decimals, so 12.3456 gives 12.35. GridHoldCellValidate compares typed text with this
// same form, so both must use one format.
QString Cell(Money value)
{
    return QString::asprintf("%.2f", value.ToDouble());
}

// Both arrays are indexed by the method number, so their order must be that of the enum from kFifo
// to kSelfSelect.
const char *const kMethodNames[] = {"atfifo", "atlifo", "atmaxmargin", "atminmargin", "ataverage", "atselfselect"};
const char *const kMethodCaptions[] = {"先进先出", "后进先出", "最大利润（最小损失）", "最小利润（最大损失）", "移动平均", "自选"};

} // namespace

TInveLotsForm::TInveLotsForm(QWidget *parent) : TModalForm(parent)
{
    SetFormTitle(QStringLiteral("选择批次"));
    TopicID = QStringLiteral("INVELOTS");
    auto *content = new QVBoxLayout(TitleBar);

    auto *heading = new QHBoxLayout();
    SpTBXLabel1 = new QLabel(QStringLiteral("请选择卖出批次及数量"), TitleBar);
    SpTBXLabel1->setObjectName(QStringLiteral("SpTBXLabel1"));
    lblreadytosell = new QLabel(TitleBar);
    lblreadytosell->setObjectName(QStringLiteral("lblreadytosell"));
    heading->addWidget(SpTBXLabel1);
    heading->addWidget(lblreadytosell, 1);
    content->addLayout(heading);

    GridHold = new VtGrid(TitleBar);
    GridHold->setObjectName(QStringLiteral("GridHold"));
    GridHold->SetColCount(colCount);
    GridHold->SetHeaders({QStringLiteral("流水号"), QStringLiteral("交易号"), QStringLiteral("日期"), QStringLiteral("类型"),
                          QStringLiteral("买入价格"), QStringLiteral("买入数量"), QStringLiteral("已卖数量"),
                          QStringLiteral("可卖数量"), QStringLiteral("成本"), QStringLiteral("卖出")});
    // The two ID columns stay in the grid at width 0, out of the user's sight.
    GridHold->SetColWidths(colID, 0);
    GridHold->SetColWidths(colTranID, 0);
    // Prices and units in four places, the cost as money; "卖出" is typed
    // into and read back as typed, so it is formatted on screen only.
    GridHold->SetMoneyColumn(colPrice, 4);
    for (int c : {colQuantity, colSold, colAvail})
        GridHold->SetMoneyColumn(c, 4);
    GridHold->SetMoneyColumn(colCost, 2);
    VtShowMoneyColumn(GridHold, colTake, 4);
    // Column "卖出" is typed into (a number key starts the edit, Enter ends
    // it); Tab leaves the grid for the method buttons.
    GridHold->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                              | QAbstractItemView::AnyKeyPressed);
    GridHold->setSelectionBehavior(QAbstractItemView::SelectItems);
    GridHold->setTabKeyNavigation(false);
    GridHold->SetColWidths(colDate, 100);
    GridHold->SetColWidths(colType, 90);
    for (int c = colPrice; c < colCount; ++c)
        GridHold->SetColWidths(c, 96);
    GridHold->setMinimumHeight(220);
    // itemChanged fires for changes made by the code as well as for typing; the handler tells them
    // apart by FRendering.
    connect(GridHold, &QTableWidget::itemChanged, this, &TInveLotsForm::GridHoldCellValidate);
    content->addWidget(GridHold, 1);
    // Wide enough for every column of the grid.
    setMinimumWidth(860);

    auto *group = new QGroupBox(QStringLiteral("选择方法"), TitleBar);
    group->setObjectName(QStringLiteral("gbxmethod"));
    auto *groupBox = new QVBoxLayout(group);
    auto *buttons = new QHBoxLayout();
    Methods = new QButtonGroup(this);
    Methods->setExclusive(true);
    for (int m = kFifo; m <= kSelfSelect; ++m) {
        auto *button = new QPushButton(QString::fromUtf8(kMethodCaptions[m]), group);
        button->setObjectName(QString::fromLatin1(kMethodNames[m]));
        button->setCheckable(true);
        // An auto-default button in a dialog would take the Enter key while it has the focus.
        button->setAutoDefault(false);
        // The button's id is the method number, so MethodClicked and ShowMethod need no table
        // between the two.
        Methods->addButton(button, m);
        buttons->addWidget(button);
    }
    // idClicked reports clicks only, so checking a button from code, here or in ShowMethod, does
    // not lay the lots out again.
    Methods->button(kFifo)->setChecked(true);
    connect(Methods, &QButtonGroup::idClicked, this, &TInveLotsForm::MethodClicked);
    groupBox->addLayout(buttons);
    lblresult = new QLabel(group);
    lblresult->setObjectName(QStringLiteral("lblresult"));
    lblresult->setWordWrap(true);
    groupBox->addWidget(lblresult);
    content->addWidget(group);

    QDialogButtonBox *bar = AddButtonBar();
    atok = OkButton();
    atok->setObjectName(QStringLiteral("atok"));
    atcancel = CancelButton();
    atcancel->setObjectName(QStringLiteral("atcancel"));
    atreset = bar->addButton(QStringLiteral("重选"), QDialogButtonBox::ActionRole);
    atreset->setObjectName(QStringLiteral("atreset"));
    atreset->setAutoDefault(false);
    connect(atreset, &QPushButton::clicked, this, &TInveLotsForm::atresetExecute);

    // Each call places its second widget right after its first, so the chain is built from front
    // to back: grid, methods, reset, OK, cancel.
    setTabOrder(GridHold, Methods->button(kFifo));
    for (int m = kFifo; m < kSelfSelect; ++m)
        setTabOrder(Methods->button(m), Methods->button(m + 1));
    setTabOrder(Methods->button(kSelfSelect), atreset);
    setTabOrder(atreset, atok);
    setTabOrder(atok, atcancel);
}

// SObjeName and SAmount are not among the parameters, yet InitForm uses them for the title and the
// gain, so they must be in the form before this call.
void PrepareInveLots(TInveLotsForm &AForm, TActionState AAction, int AObjeID, int AAcctID, const TDateTime &ATranDate,
                     int ATranID, Money APrice, Money AQuantity, Money AFee, int ACostType, const QList<TSoldLot> *APicks)
{
    // The list is copied, so the caller's may go afterwards. A null pointer clears the choice left
    // by an earlier showing.
    AForm.SPicks = APicks ? std::optional<QList<TSoldLot>>(*APicks) : std::nullopt;
    AForm.SAction = AAction;
    AForm.SObjeID = AObjeID;
    AForm.SAcctID = AAcctID;
    AForm.STranDate = ATranDate;
    AForm.STranID = ATranID;
    AForm.SPrice = APrice;
    AForm.SQuantity = AQuantity;
    AForm.SFee = AFee;
    AForm.SResult = ACostType;
    AForm.InitForm();
}

void TInveLotsForm::InitForm()
{
    lblreadytosell->setText(QStringLiteral("（于") + DateToSqlStr(STranDate).left(10) + QStringLiteral("日以")
                            + MoneyToStr(SPrice, true) + QStringLiteral("价格卖出") + SQuantity.ToString()
                            + QStringLiteral("）"));
    SetFormTitle(SObjeName);
    // A new sell starts with first-in-first-out whatever ACostType was passed, and ApplyMethod
    // then overwrites SResult. Only an edited sell with method 5 keeps its own quantities; with
    // another method the takes are worked out again.
    if (SAction == asUpdate && SResult == kSelfSelect)
        ShowPicks();
    else
        ApplyMethod(SAction == asUpdate ? SResult : kFifo);
    ShowMethod();
}

QString TInveLotsForm::GetLotsSql(int AMethod) const
{
    // The order decides only how the rows are listed; the quantities come from FHeld.Take.
    // Amount/Quantity is the unit cost, and the cheapest lot leaves the largest margin: at a price
    // of 5, a lot that cost 2 gains 3 and one that cost 3 gains 2, so the first is listed above.
    // Average and hand choice list by date.
    QString order;
    switch (AMethod) {
    case kLifo: order = QStringLiteral(" ORDER BY A.TranDate Desc,A.TranID Desc"); break;
    case kMaxMargin: order = QStringLiteral(" ORDER BY A.Amount/A.Quantity"); break;
    case kMinMargin: order = QStringLiteral(" ORDER BY A.Amount/A.Quantity DESC"); break;
    default: order = QStringLiteral(" ORDER BY A.TranDate,A.TranID"); break;
    }
    // Every lot of the day or before: which are open at the sell's turn is
    // the ledger's to say (LoadLots).
    return QStringLiteral(" SELECT A.*,C.Price,D.ShortName FROM TranBill A,TranRecord C,TypeTran D"
                          " WHERE A.TranID=C.TranID AND A.TranType=D.TypeID"
                          " AND A.ObjeID=:ObjeID AND A.AcctID=:AcctID"
                          " AND A.TranDate<=:TranDate AND A.TranID<>:TranID AND A.Quantity>0")
           + order;
}

QString TInveLotsForm::GetLotsSqlForUpdate(int AMethod) const
{
    // The same orders as in GetLotsSql, on the outer name X; a change to one belongs in the other
    // too.
    QString order;
    switch (AMethod) {
    case kLifo: order = QStringLiteral(" ORDER BY X.TranDate Desc,X.TranID Desc"); break;
    case kMaxMargin: order = QStringLiteral(" ORDER BY X.Amount/X.Quantity"); break;
    case kMinMargin: order = QStringLiteral(" ORDER BY X.Amount/X.Quantity DESC"); break;
    default: order = QStringLiteral(" ORDER BY X.TranDate,X.TranID"); break;
    }
    // The left join keeps lots the edited sell took nothing from, with RowSold null. The alias
    // sets that quantity apart from the lot's own SoldQuantity, which X.* already brings. The
    // sell's own rows are left out by TranID, and Quantity<>0 protects the division in the order
    // clause.
    return QStringLiteral("SELECT X.*,Y.SoldQuantity AS RowSold  FROM ("
                          " SELECT A.*,C.Price,D.ShortName FROM TranBill A,TranRecord C,TypeTran D"
                          " WHERE A.TranID=C.TranID AND A.TranType=D.TypeID"
                          " AND A.ObjeID=:ObjeID AND A.AcctID=:AcctID"
                          " AND A.TranDate<=:TranDate AND A.TranID<>:TranID AND A.Quantity>=A.SoldQuantity"
                          " AND A.Quantity<>0"
                          " ) X  Left JOIN  (SELECT TranID,SoldTranID,SoldQuantity  FROM ObjeCost WHERE TranID=:TranID2"
                          "  AND ObjeID=:ObjeID2)  Y  ON  X.TranID=Y.SoldTranID")
           + order;
}

void TInveLotsForm::LoadLots(int AMethod)
{
    FLots.clear();
    TGlobalObject *global = VtGlobalObject();
    if (!global)
        return;
    const bool editing = SAction == asUpdate;
    // An edited sell passes its own number to find its turn; a new one has none yet and passes 0.
    FHeld = TInveSellBuyTransact::HoldingAtTurn(*global, SAcctID, SObjeID, STranDate, editing ? STranID : 0, !editing);
    QVariantList params{SObjeID, SAcctID, ToVariant(STranDate), STranID};
    // The update statement has two more parameters, TranID2 and ObjeID2, and the values are added
    // in the order they occur there.
    if (editing)
        params << STranID << SObjeID;
    auto q = global->OpenSql(editing ? GetLotsSqlForUpdate(AMethod) : GetLotsSql(AMethod), params);
    for (q->First(); !q->Eof(); q->Next()) {
        TLotRow row;
        row.RowID = NullToInt(q->Value(QStringLiteral("ID")));
        row.TranID = NullToInt(q->Value(QStringLiteral("TranID")));
        row.TranDate = NullToDate(q->Value(QStringLiteral("TranDate")));
        row.TypeName = NullToStr(q->Value(QStringLiteral("ShortName")));
        row.Price = NullToCurr(q->Value(QStringLiteral("Price")));
        row.Quantity = NullToCurr(q->Value(QStringLiteral("Quantity")));
        row.Amount = NullToCurr(q->Value(QStringLiteral("Amount")));
        // Sold: what the records before the sell took; a lot the matching
        // does not reach was used up before it. What this sell took is
        // available to it again.
        const THeldLot *held = FHeld.Find(row.RowID);
        // For a lot of 100 with 40 taken earlier, Sold is 40 and 60 stay available. A lot FHeld
        // does not know gets Sold 100 and has 0 available.
        row.Sold = held ? held->Sold : row.Quantity;
        // When editing, a lot with nothing available stays in the list, along with what the sell
        // holds of it. For a new sell such a lot is dropped.
        if (editing)
            row.Own = NullToCurr(q->Value(QStringLiteral("RowSold")));
        else if (row.Available() <= Money())
            continue;
        FLots << row;
    }
    global->CloseSql(q);
}

void TInveLotsForm::ReloadLots(int AMethod)
{
    LoadLots(AMethod);
    RenderGrid();
    UpdateTotals();
}

void TInveLotsForm::RenderGrid()
{
    FRendering = true;
    GridHold->ClearRows();
    // SetCells counts the heading as row 0, so lot i goes to row i + 1 and the total to the row
    // after the last lot: three lots make five rows, with lots in 1 to 3 and the total in 4. Qt's
    // item() and row() leave the heading out, and there lot i is row i.
    GridHold->SetRowCount(int(FLots.size()) + 2);
    for (int i = 0; i < FLots.size(); ++i) {
        const TLotRow &lot = FLots[i];
        const int r = i + 1;
        GridHold->SetCells(colID, r, QString::number(lot.RowID));
        GridHold->SetCells(colTranID, r, QString::number(lot.TranID));
        GridHold->SetCells(colDate, r, DateToSqlStr(lot.TranDate).left(10));
        GridHold->SetCells(colType, r, lot.TypeName);
        GridHold->SetCells(colPrice, r, Cell(lot.Price));
        GridHold->SetCells(colQuantity, r, Cell(lot.Quantity));
        GridHold->SetCells(colSold, r, Cell(lot.Sold));
        GridHold->SetCells(colAvail, r, Cell(lot.Available()));
        GridHold->SetCells(colCost, r, Cell(lot.Amount));
        // A lot without a take shows a blank cell, not 0.00.
        GridHold->SetCells(colTake, r, lot.Take ? Cell(*lot.Take) : QString());
    }
    const int footer = int(FLots.size()) + 1;
    GridHold->SetCells(colDate, footer, QStringLiteral("合计："));
    GridHold->SetCellBold(colDate, footer, true);
    FRendering = false;
    // The rows were just laid out anew, so the edit flags have to be set again after each drawing.
    SetTakeEditable(SResult == kSelfSelect);
}

void TInveLotsForm::SetTakeEditable(bool AEditable)
{
    // A change of flags is reported as a change of the item: it is no
    // typing, and must not read the take back from its two-decimal cell.
    const bool rendering = std::exchange(FRendering, true);
    // Rows here are Qt's, without the heading. The loop ends before the total row, whose flags it
    // leaves alone.
    for (int i = 0; i < FLots.size(); ++i) {
        QTableWidgetItem *item = GridHold->item(i, colTake);
        if (!item)
            continue;
        const Qt::ItemFlags base = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        item->setFlags(AEditable ? base | Qt::ItemIsEditable : base);
    }
    // Puts back the earlier value instead of false, so a caller that is itself in the middle of
    // drawing stays marked.
    FRendering = rendering;
}

void TInveLotsForm::ApplyMethod(int AMethod)
{
    // The lots are matched against a positive quantity, so the sign of SQuantity is dropped.
    const Money q = SQuantity.Abs();
    // Must come before RenderGrid and UpdateTotals, which both read it.
    SResult = AMethod;
    LoadLots(AMethod);
    // The average method takes from no particular lot: the column stays blank, and
    // ShowAverageResult fills the result instead. For the others, each take is matched to its lot
    // by RowID, and one whose lot is not listed is passed over.
    if (AMethod != kAverage)
        for (const TSoldLot &take : FHeld.Take(AMethod, q))
            for (TLotRow &lot : FLots)
                if (lot.RowID == take.RowID)
                    lot.Take = take.Quantity;
    RenderGrid();
    UpdateTotals();
    if (AMethod == kAverage)
        ShowAverageResult();
}

void TInveLotsForm::ShowPicks()
{
    SResult = kSelfSelect;
    // Loading builds the rows anew without takes, so the quantities are filled in only after it.
    LoadLots(kSelfSelect);
    for (TLotRow &lot : FLots) {
        // A confirmed choice replaces the stored one entirely, so the sum starts at 0 and the
        // lot's own quantity is used only without SPicks. Several picks of one lot add up: 30 and
        // 20 give 50. A pick whose lot is not listed falls out, and the sum check in OkClicked
        // then refuses the choice until it is made good.
        Money take = SPicks ? Money() : lot.Own;
        if (SPicks)
            for (const TSoldLot &pick : *SPicks)
                if (pick.RowID == lot.RowID)
                    take += pick.Quantity;
        // A take of 0 is left unset, so that the cell stays blank.
        if (take > Money())
            lot.Take = take;
    }
    RenderGrid();
    UpdateTotals();
}

void TInveLotsForm::ShowMethod()
{
    // A stored method outside 0 to 5 has no button; the mark then stays where it was.
    if (QAbstractButton *button = Methods->button(SResult))
        button->setChecked(true);
    SetTakeEditable(SResult == kSelfSelect);
    if (SResult == kAverage)
        ShowAverageResult();
}

void TInveLotsForm::MethodClicked(int AMethod)
{
    // Goes first because it sets SResult, which ShowMethod reads. It also loads the lots again, so
    // quantities typed by hand are lost on a click, even on the method already chosen.
    ApplyMethod(AMethod);
    ShowMethod();
}

QList<TSoldLot> TInveLotsForm::Picks() const
{
    // With the average method no lot has a take, and the list is empty.
    QList<TSoldLot> picks;
    for (const TLotRow &lot : FLots)
        if (lot.Take && *lot.Take > Money())
            picks << TSoldLot{lot.RowID, *lot.Take};
    return picks;
}

Money TInveLotsForm::TakenCost() const
{
    return CostOf(Picks());
}

Money TInveLotsForm::CostOf(const QList<TSoldLot> &APicks) const
{
    // Each lot as the sell finds it at its turn, costed as the ledger costs
    // it.
    return FHeld.CostOf(APicks);
}

void TInveLotsForm::UpdateTotals()
{
    Money quantity, sold, available, amount, taken;
    for (const TLotRow &lot : FLots) {
        quantity += lot.Quantity;
        sold += lot.Sold;
        available += lot.Available();
        amount += lot.Amount;
        if (lot.Take)
            taken += *lot.Take;
    }
    // The total row in SetCells counting, as RenderGrid laid it out; RenderGrid must therefore
    // have run for the present FLots.
    const int footer = int(FLots.size()) + 1;
    FRendering = true;
    GridHold->SetCells(colQuantity, footer, Cell(quantity));
    GridHold->SetCells(colSold, footer, Cell(sold));
    GridHold->SetCells(colAvail, footer, Cell(available));
    GridHold->SetCells(colCost, footer, Cell(amount));
    GridHold->SetCells(colTake, footer, Cell(taken));
    FRendering = false;
    // With the average method the label belongs to ShowAverageResult, and the takes, all unset,
    // would give a cost of 0.
    if (SResult == kAverage)
        return;
    const Money cost = TakenCost();
    // Nothing taken would mean a division by zero. A cost of 250 for 100 units gives an average of
    // 2.5; with SAmount at 300 the gain is 50.
    const Money average = taken == Money() ? Money() : cost / taken;
    TVtSummary()
        .Amount(QStringLiteral("本次卖出总成本"), cost)
        .Amount(QStringLiteral("平均成本"), average, TVtSummary::ShowZero, 4)
        .Amount(QStringLiteral("本次盈亏"), SAmount - cost)
        .ShowIn(lblresult);
}

Money TInveLotsForm::GetAverageCost() const
{
    // Nothing left to average: the ledger costs such a sell at 0.
    return FHeld.AverageUnitCost();
}

Money TInveLotsForm::AverageCost() const
{
    return FHeld.AverageCost(SQuantity.Abs());
}

// Works from FHeld and not from the rows, so LoadLots must have run for the present sell.
void TInveLotsForm::ShowAverageResult()
{
    const Money average = GetAverageCost();
    const Money cost = AverageCost();
    TVtSummary()
        .Amount(QStringLiteral("卖出平均成本"), average, TVtSummary::OmitZero, 4)
        .Amount(QStringLiteral("卖出总成本"), cost, TVtSummary::OmitZero)
        .Amount(QStringLiteral("本次盈亏"), SAmount - cost, TVtSummary::OmitZero)
        .ShowIn(lblresult);
}

void TInveLotsForm::atresetExecute()
{
    // The other methods work out their takes themselves, so only a hand choice can be emptied.
    if (SResult != kSelfSelect)
        return;
    for (TLotRow &lot : FLots)
        lot.Take.reset();
    RenderGrid();
    UpdateTotals();
    // UpdateTotals has just written 0.00 as the total taken; it is blanked afterwards, like the
    // cells above it.
    FRendering = true;
    GridHold->SetCells(colTake, int(FLots.size()) + 1, QString());
    FRendering = false;
}

void TInveLotsForm::GridHoldCellValidate(QTableWidgetItem *AItem)
{
    if (FRendering || !AItem || AItem->column() != colTake)
        return;
    const int index = AItem->row();
    // The total row has the index FLots.size() and is shut out here, as it has no lot behind it.
    if (index < 0 || index >= FLots.size())
        return;
    const QString text = AItem->text().trimmed();
    // A cell left as it shows keeps the take behind it whole (a quantity
    // of four decimals shows with two).
    if (FLots[index].Take && text == Cell(*FLots[index].Take))
        return;
    const std::optional<Money> value = VtAmountFromText(text);
    // Text that is no amount, or an amount not above 0, removes the take. A quantity above what
    // the lot has left is accepted for now and refused in OkClicked.
    if (value && *value > Money())
        FLots[index].Take = *value;
    else
        FLots[index].Take.reset();
    // The cell is rewritten in the two-decimal form while the take keeps the value as read.
    // Without the mark, setText would call this handler again.
    FRendering = true;
    AItem->setText(FLots[index].Take ? Cell(*FLots[index].Take) : QString());
    FRendering = false;
    UpdateTotals();
}

void TInveLotsForm::OkClicked()
{
    // Only quantities entered by hand need checking; the other methods get theirs from FHeld. Each
    // failure returns before accept, so the dialog stays open with the choice as it was.
    if (SResult == kSelfSelect) {
        Money sum;
        for (const TLotRow &lot : FLots) {
            if (lot.Take && *lot.Take > lot.Available()) {
                HintError(GridHold, QStringLiteral("卖出数量不能超出可卖数量！"));
                return;
            }
            if (lot.Take)
                sum += *lot.Take;
        }
        // The sum must match exactly, in Money and not in the two decimals shown: three takes of
        // 33.333 make 99.999 and are refused for a sell of 100.
        if (sum != SQuantity.Abs()) {
            HintError(GridHold, QStringLiteral("卖出数量之和应为") + SQuantity.Abs().ToString());
            return;
        }
    }
    // The choice stays in the form after closing, where SResult and Picks give it to the caller.
    accept();
}
