/*
 * Builds the rows of the sell form and keeps its fee, total, gain and lot choice in step with the
 * fields. Values go from the widgets through EvalSellFields into the working copy FTempObject, and
 * the gain preview reads that copy, not the widgets. WorkOutFigures compares the present inputs
 * with those last remembered and works out again only what depends on a change. A hand choice of
 * lots waits in FConfirmedLots, together with NeedHandleCost and CostType, until EvalFromVcl hands
 * it on through SaveLotsCost. The fee hooks are empty here and are meant for overriding.
 */
#include "InveSellTransactFrm.h"

#include "InveHeldList.h"
#include "InveSellLotsFrm.h"
#include "VtAccount.h"
#include "VtCalcEdit.h"
#include "VtDateEdit.h"
#include "VtDialogs.h"
#include "VtGlobal.h"
#include "VtOjectCombo.h"
#include "VtRxUtil.h"
#include "VtTranObject.h"
#include "VtTranObjectCategory.h"
#include "VtTransact.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

namespace {

// Both codes are turned into a category ID by InexSysID before use; they are not category IDs
// themselves.
constexpr int kGainCode = 110;
constexpr int kLossCode = 142;

} // namespace

TInveSellTransactForm::TInveSellTransactForm(QWidget *parent) : TCapitalToUnTransactForm(parent)
{
    SetRowCaption(vclacctida, QStringLiteral("投资账户"));
    vclobjeida = new TVtOjectCombo(pnlmain);
    vclobjeida->setObjectName(QStringLiteral("vclobjeida"));
    vclobjeida->SetFindTextHint(QStringLiteral("输入拼音首字母或代码"));
    // The parameters come from a callback, so the account and the action state are read when the
    // list is asked for, not when the form is built.
    SetHeldObjectList(vclobjeida, [this] { return HeldListParams{vclacctida->IntValue(), FActionState == asUpdate}; });
    // Taken before the new rows go in, as each one pushes the amount further down. With the amount
    // at row 3, object, price, quantity and fee land on rows 3 to 6 and the total ends below them
    // at row 7.
    const int amountRow = MainRowOf(vclamounta);
    AddMainRow(QStringLiteral("代码"), vclobjeida, amountRow);
    vclprice = NewPriceEdit("vclprice");
    AddMainRow(QStringLiteral("价格"), vclprice, amountRow + 1);

    // The quantity and, beside it, the lot choice.
    auto *quantityRow = new QWidget(pnlmain);
    quantityRow->setFocusPolicy(Qt::NoFocus);
    auto *quantityBox = new QHBoxLayout(quantityRow);
    quantityBox->setContentsMargins(0, 0, 0, 0);
    vclquantity = NewNumberEdit("vclquantity");
    vclquantity->setParent(quantityRow);
    vclquantity->SetDecimalPlaces(4);
    btnInveLots = new QPushButton(QStringLiteral("选择卖出批次"), quantityRow);
    btnInveLots->setObjectName(QStringLiteral("btnInveLots"));
    // Qt makes push buttons in a dialog auto-default, so without this the Enter key could open the
    // lot dialog.
    btnInveLots->setAutoDefault(false);
    quantityBox->addWidget(vclquantity, 1);
    quantityBox->addWidget(btnInveLots);
    AddMainRow(QStringLiteral("*数量"), quantityRow, amountRow + 2);
    vclfee = NewNumberEdit("vclfee");
    AddMainRow(QStringLiteral("+税费"), vclfee, amountRow + 3);
    SetRowCaption(vclamounta, QStringLiteral("=总金额"));

    // The gain group below the amounts.
    vclproloss = NewNumberEdit("vclproloss");
    AddMainRow(QStringLiteral("盈利金额"), vclproloss);
    // The row must exist before its label can be fetched. The label is kept because SetGainTitle
    // switches its text between gain and loss.
    lblyktitle = qobject_cast<QLabel *>(MainLayout->labelForField(vclproloss));
    lblyktitle->setObjectName(QStringLiteral("lblyktitle"));
    vclprolosscategory = new TVtInexCategoryCombo(pnlmain);
    vclprolosscategory->setObjectName(QStringLiteral("vclprolosscategory"));
    vclprolosscategory->setToolTip(
        QStringLiteral("选择收支项目则当做实际盈亏入账，不选择收支项目则摊销成本。"));
    AddMainRow(QStringLiteral("盈亏项目"), vclprolosscategory);
    Label2 = qobject_cast<QLabel *>(MainLayout->labelForField(vclprolosscategory));
    Label2->setObjectName(QStringLiteral("Label2"));
    gbxgainloss = new QWidget(pnlmain);
    gbxgainloss->setObjectName(QStringLiteral("gbxgainloss"));
    gbxgainloss->setFocusPolicy(Qt::NoFocus);
    auto *modes = new QHBoxLayout(gbxgainloss);
    modes->setContentsMargins(0, 0, 0, 0);
    btngain = new QRadioButton(QStringLiteral("盈利"), gbxgainloss);
    btngain->setObjectName(QStringLiteral("btngain"));
    btnloss = new QRadioButton(QStringLiteral("亏损"), gbxgainloss);
    btnloss->setObjectName(QStringLiteral("btnloss"));
    btncost = new QRadioButton(QStringLiteral("摊薄成本"), gbxgainloss);
    btncost->setObjectName(QStringLiteral("btncost"));
    btncost->setToolTip(QStringLiteral("盈亏金额用来摊薄持仓成本"));
    for (QRadioButton *b : {btngain, btnloss, btncost})
        modes->addWidget(b);
    modes->addStretch(1);
    btngain->setChecked(true);
    AddMainRow(QStringLiteral("盈亏方式"), gbxgainloss);

    // FAcctType is read on each call, so SetAcctTypeFilter also takes effect after construction.
    // The value 0 admits every account.
    vclacctida->OnFilterAccount = [this](TAcctBasicItem *item, bool &allow) {
        allow = FAcctType == 0 || item->AcctType() == FAcctType;
    };
    connect(btnInveLots, &QPushButton::clicked, this, &TInveSellTransactForm::atInveLotsExecute);
    // The clicked signal does not fire on setChecked, so InitUpdate and ShowSellResult can move
    // the buttons without these handlers replacing the category.
    connect(btngain, &QRadioButton::clicked, this, &TInveSellTransactForm::btngainClick);
    connect(btnloss, &QRadioButton::clicked, this, &TInveSellTransactForm::btnlossClick);
    connect(btncost, &QRadioButton::clicked, this, &TInveSellTransactForm::btncostClick);
    connect(vclprolosscategory, &TVtListCombo::Select, this, [this](int) { vclprolosscategorySelect(); });
    connect(vclproloss, &QLineEdit::editingFinished, this, &TInveSellTransactForm::vclprolossExit);
    // The figures follow every field through WorkOutFigures.
}

TInveSellTransactForm::~TInveSellTransactForm()
{
    // The dialog was created with this form as its parent. Deleting it here takes it off the
    // parent's child list, so Qt does not delete it a second time; before its first use the
    // pointer is null and nothing happens.
    delete FLotsForm;
}

// With no catalogue, codes and names are looked up in the ObjeList table.
TTranObject *TInveSellTransactForm::GetObjectCatalogue() const
{
    return nullptr;
}

// A catalogue, where there is one, has the last word: an ID it does not know is not looked up in
// ObjeList, unlike in ObjeName.
QString TInveSellTransactForm::ObjeCode(int AObjeID) const
{
    if (TTranObject *catalogue = GetObjectCatalogue())
        return catalogue->GetStandardCodeByID(AObjeID);
    return NullToStr(Global().SqlOneValue(QStringLiteral("SELECT StandardCode FROM ObjeList WHERE ObjeID=:ID"),
                                          QVariantList{AObjeID}));
}

QString TInveSellTransactForm::ObjeName(int AObjeID) const
{
    // An ID missing from the catalogue falls through to the query below, so an object no longer
    // listed there can still show its name.
    if (TTranObject *catalogue = GetObjectCatalogue())
        if (TVtCollectionItem *item = catalogue->FindItemID(AObjeID))
            return item->Name();
    return NullToStr(Global().SqlOneValue(QStringLiteral("SELECT ObjeName FROM ObjeList WHERE ObjeID=:ID"),
                                          QVariantList{AObjeID}));
}

void TInveSellTransactForm::ShowGainGroup(bool AVisible)
{
    // The casts give the braced list one element type; the loop does not compile with mixed
    // pointer types.
    for (QWidget *field : {static_cast<QWidget *>(vclproloss), static_cast<QWidget *>(vclprolosscategory), gbxgainloss})
        SetRowVisible(field, AVisible);
}

void TInveSellTransactForm::SetLotsActionVisible(bool AVisible)
{
    btnInveLots->setVisible(AVisible);
}

// Resets the remembered inputs along with the fields. With CalcShares back at zero, the first
// quantity above zero counts as a change and gets its fee worked out, even if it equals that of
// the sell before.
void TInveSellTransactForm::InitVcl()
{
    FISBuy = false;
    TCapitalToUnTransactForm::InitVcl();
    vclobjeida->ClearValue();
    vclprice->Clear();
    vclquantity->Clear();
    vclfee->Clear();
    vclproloss->Clear();
    FExactGain.reset();
    vclprolosscategory->ClearValue();
    NeedHandleCost = false;
    FConfirmedLots.clear();
    CalcAcctID = CalcObjeID = 0;
    CalcInveCode.clear();
    CalcPrice = CalcShares = CalcFees = CalcAmount = Money();
    CalcExtras.clear();
}

void TInveSellTransactForm::InitAdd()
{
    TCapitalToUnTransactForm::InitAdd();
    // An ID below SC_AccountLow counts as no account, so there is nothing to preset a related
    // account from.
    if (vclacctida->IntValue() >= Global().Code().SC_AccountLow())
        PresetRelatedAccount();
    vclprolosscategory->AssignObject(Global().InexCategoryList(), Global().Code().InexSysID(kGainCode));
    btngain->setChecked(true);
    vclprolosscategory->setEnabled(true);
    SetGainTitle(true);
    FTempObject->SetCParam(CostType);
    // The gain rows stay hidden until WorkOutFigures meets a quantity above zero, and the lot
    // button until CheckSellableLots finds at least two open lots.
    ShowGainGroup(false);
    SetLotsActionVisible(false);
}

void TInveSellTransactForm::InitUpdate()
{
    TCapitalToUnTransactForm::InitUpdate();
    const TTransact &t = *FTempObject;
    // Must be taken over before EvalSellFields first runs, since that writes CostType back into
    // CParam and would otherwise replace the stored method.
    CostType = t.CParam();
    vclobjeida->AssignValue(t.ObjeIDA(), ObjeName(t.ObjeIDA()));
    // The form works with positive quantities: one stored as -500 shows as 500, and Verify refuses
    // anything not above zero.
    SetEditMoney(vclquantity, t.Quantity().Abs());
    SetEditMoney(vclprice, t.Price());
    SetEditMoney(vclfee, t.Fee());
    ShowGain(t.IParam());
    if (IsCategoryID(t.CategoryID()))
        vclprolosscategory->AssignObject(Global().InexCategoryList(), t.CategoryID());
    else
        vclprolosscategory->ClearValue();
    CheckCapitalCurrency();
    LoadFeeDetail();
    // Reads account, object and date from the widgets, so it has to follow their loading.
    CheckSellableLots();
    // The mode is not stored by itself but read from the category: none means the cost mode, type
    // 1 a loss, any other type a gain.
    if (!IsCategoryID(t.CategoryID())) {
        btncost->setChecked(true);
        vclprolosscategory->setEnabled(false);
    } else if (Global().InexCategoryList()->GetCategoryType(t.CategoryID()) == 1) {
        btnloss->setChecked(true);
        SetGainTitle(false);
    } else {
        btngain->setChecked(true);
        SetGainTitle(true);
    }
}

void TInveSellTransactForm::ClearForNextEntry()
{
    TCapitalToUnTransactForm::ClearForNextEntry();
    vclquantity->Clear();
    vclfee->Clear();
    vclproloss->Clear();
    FExactGain.reset();
    DropConfirmedLots();
    // The form's method and the record's CParam are reset as a pair, because DropConfirmedLots
    // leaves the method alone.
    CostType = 0;
    FTempObject->SetCParam(0);
    ShowGainGroup(false);
    SetLotsActionVisible(false);
}

// Shows the lot button only where there is something to choose. Without an account or object it
// returns early and the button stays as it was.
void TInveSellTransactForm::CheckSellableLots()
{
    const int acct = vclacctida->IntValue();
    const int obje = vclobjeida->IntValue();
    if (acct < Global().Code().SC_AccountLow() || obje <= 0)
        return;
    // The lots open at the sell's own turn: a stored sell's own takes count
    // as open to it, what later records took does not count.
    const bool editing = FActionState == asUpdate && FTempObject->TranID() > 0;
    const THoldingAtTurn held = TInveSellBuyTransact::HoldingAtTurn(
        Global(), acct, obje, vcltrandate->Date(), editing ? FTempObject->TranID() : 0, !editing);
    // Used-up lots do not count: open quantities of 100, 0 and 50 make two lots and show the
    // button, while 100 and 0 make one and hide it.
    const auto lots = std::count_if(held.Lots.cbegin(), held.Lots.cend(), [](const THeldLot &l) { return l.Open() > Money(); });
    SetLotsActionVisible(lots >= 2);
}

// ---------------------------------------------------------------------------
// Gain and loss modes

void TInveSellTransactForm::SetGainTitle(bool AGain)
{
    lblyktitle->setText(VtFormLabel(AGain ? QStringLiteral("盈利金额") : QStringLiteral("亏损金额")));
}

void TInveSellTransactForm::SetLossSign(bool AGain)
{
    // Going through the absolute value makes repeated clicks harmless: 120 becomes -120 on a loss,
    // stays -120 on a second click and returns to 120 on a gain.
    const Money value = EditMoney(vclproloss).Abs();
    SetEditMoney(vclproloss, AGain ? value : -value);
}

// Puts the default gain category in place of whatever was picked, and enables the picker again in
// case the cost mode had disabled it.
void TInveSellTransactForm::btngainClick()
{
    vclprolosscategory->setEnabled(true);
    vclprolosscategory->AssignObject(Global().InexCategoryList(), Global().Code().InexSysID(kGainCode));
    SetGainTitle(true);
    SetLossSign(true);
}

void TInveSellTransactForm::btnlossClick()
{
    vclprolosscategory->setEnabled(true);
    vclprolosscategory->AssignObject(Global().InexCategoryList(), Global().Code().InexSysID(kLossCode));
    SetGainTitle(false);
    SetLossSign(false);
}

// The gain figure and its sign stay in the field; only the category goes, so EvalSellFields saves
// the gain without one.
void TInveSellTransactForm::btncostClick()
{
    vclprolosscategory->ClearValue();
    vclprolosscategory->setEnabled(false);
}

void TInveSellTransactForm::vclprolosscategorySelect()
{
    // Clearing the picker does not switch to the cost mode; the buttons, title and sign stay as
    // they are.
    const int category = vclprolosscategory->IntValue();
    if (!IsCategoryID(category))
        return;
    const bool gain = Global().InexCategoryList()->GetCategoryType(category) != 1;
    (gain ? btngain : btnloss)->setChecked(true);
    SetGainTitle(gain);
    SetLossSign(gain);
}

void TInveSellTransactForm::ShowGain(Money AGain)
{
    SetEditMoney(vclproloss, AGain);
    // The second value is read back from the field after rounding. A gain of 123.4567 is
    // remembered as 123.4567 with 123.46, which lets FieldGain tell an untouched figure from a
    // typed one.
    FExactGain = std::make_pair(AGain, EditMoney(vclproloss));
}

Money TInveSellTransactForm::FieldGain() const
{
    const Money shown = EditMoney(vclproloss);
    // Only the size is compared. After ShowGain(123.4567), a field turned to -123.46 still stands
    // for the exact figure and gives -123.4567, whereas a typed 123.40 is returned as typed.
    if (!FExactGain || shown.Abs() != FExactGain->second.Abs())
        return shown;
    // The gain and loss buttons turn the field's sign; the figure stays.
    const bool negative = shown.IsZero() ? FExactGain->first < Money() : shown < Money();
    // A field showing zero has no sign to read, so a gain of -0.0040 shown as 0.00 takes its sign
    // from the exact figure and is returned as -0.0040.
    return negative ? -FExactGain->first.Abs() : FExactGain->first.Abs();
}

void TInveSellTransactForm::vclprolossExit()
{
    // Only the title follows a typed sign. If a category is picked, EvalSellFields sets the saved
    // sign from that category.
    SetGainTitle(EditMoney(vclproloss) >= Money());
}

// ---------------------------------------------------------------------------
// Recalculation triggers

void TInveSellTransactForm::DropConfirmedLots()
{
    NeedHandleCost = false;
    FConfirmedLots.clear();
}

// Reads the widgets directly, so it is current even before EvalSellFields has run.
TInveSellTransactForm::TSoldWhat TInveSellTransactForm::SoldWhat() const
{
    return {vclacctida->IntValue(), vclobjeida->IntValue(), vcltrandate->Date(), Shares()};
}

// Reads the working copy, so EvalSellFields must run first or the comparison sees old values.
TInveSellTransactForm::TGainInputs TInveSellTransactForm::GainInputs() const
{
    const TTransact &t = *FTempObject;
    return {t.AcctIDA(), t.ObjeIDA(), t.TranDate(), t.Price(), t.Quantity(), t.Fee(), t.CreditA(), CostType, NeedHandleCost};
}

void TInveSellTransactForm::WorkOutFigures()
{
    // What is sold, from where and when: another one checks the lots again,
    // and another object brings its catalogue price.
    const TSoldWhat sold = SoldWhat();
    const TSoldWhat seen = FSoldSeen;
    FSoldSeen = sold;
    if (sold.Acct != seen.Acct)
        CheckCapitalCurrency();
    // Comes before the fee check, so that a preset price already counts in the comparison there.
    if (sold.Obje != seen.Obje && sold.Obje > 0)
        GetPrice();
    // A hand choice of lots stays: while it no longer fits what is sold, no
    // gain is shown and the save points at the lot button.
    if (!(sold == seen))
        CheckSellableLots();

    // The fee and the total, from what they were last worked out from: the
    // object by its ID (a catalogue object may have no code).
    if (Shares() > Money()
        && (sold.Acct != CalcAcctID || sold.Obje != CalcObjeID || Price() != CalcPrice || Shares() != CalcShares
            || PricingExtras() != CalcExtras)) {
        ShowGainGroup(true);
        CalcFee(true);
        // Remembered here as well as by CalcFee: left at its old value, the object would look
        // changed on every run and a typed fee would be worked out anew each time.
        CalcObjeID = sold.Obje;
        CalcExtras = PricingExtras();
    }
    // A fee typed (or one the schedule could not work out) keeps the total
    // its own.
    if (EditMoney(vclfee) != CalcFees || AmountValue() != CalcAmount)
        CalcFee(false);

    // The gain, from the fields as the sell is saved.
    EvalSellFields();
    // A gain typed by hand is not among the inputs, so it does not set off a new preview.
    if (!(GainInputs() == FGainInputs))
        ShowSellResult();
}

// Takes the present figures as the starting point, so the next WorkOutFigures finds no change and
// a loaded sell keeps its stored fee, total and gain. The fields must be filled before the call.
void TInveSellTransactForm::RememberFigureInputs()
{
    FSoldSeen = SoldWhat();
    CalcAcctID = FSoldSeen.Acct;
    CalcObjeID = FSoldSeen.Obje;
    CalcInveCode = ObjeCode(CalcObjeID);
    CalcPrice = Price();
    CalcShares = Shares();
    CalcFees = EditMoney(vclfee);
    CalcAmount = AmountValue();
    CalcExtras = PricingExtras();
    EvalSellFields();
    FGainInputs = GainInputs();
}

// An override has to set CalcAcctID, CalcPrice, CalcShares, CalcFees and CalcAmount, or
// WorkOutFigures sees a difference on each run.
void TInveSellTransactForm::CalcFee(bool)
{
}

void TInveSellTransactForm::LoadFeeDetail()
{
}

// Called at the end of EvalSellFields, so an override finds the other values already in the
// working copy.
void TInveSellTransactForm::EvalFeeDetail()
{
}

// ---------------------------------------------------------------------------
// Checks and values

void TInveSellTransactForm::Verify(bool &AResult)
{
    TCapitalToUnTransactForm::Verify(AResult);
    if (!AResult)
        return;
    // The && stops at the first failure, so a missing object is not followed by a second hint
    // about the quantity.
    RequirePick(vclobjeida->IntValue() > 0, vclobjeida, AResult)
        && RequireField(Shares() > Money(), vclquantity, QStringLiteral("请设置数量"), AResult);
}

bool TInveSellTransactForm::ConfirmSave()
{
    // Picks that do not fit block the save, so they are checked before the user is asked about the
    // quantity.
    if (!CheckHeldPicks())
        return false;
    // A stored sell is weighed without its own lines.
    const int self = FActionState == asUpdate ? FTempObject->TranID() : 0;
    return VtConfirmTakenQuantity(Global(), vclacctida->IntValue(), vclobjeida->IntValue(), vcltrandate->Date(), self,
                                  Shares());
}

bool TInveSellTransactForm::CheckHeldPicks()
{
    if (CostType != TInveLotsForm::kSelfSelect)
        return true;
    // PicksFault weighs the working copy, which has to hold the current fields first.
    EvalSellFields();
    const QString fault = PicksFault();
    if (fault.isEmpty())
        return true;
    // The button may be hidden, as with fewer than two open lots, and the hint needs it on screen.
    SetLotsActionVisible(true);
    HintError(btnInveLots, fault);
    return false;
}

QString TInveSellTransactForm::PicksFault() const
{
    auto *sell = dynamic_cast<TInveSellBuyTransact *>(FTempObject.get());
    if (!sell || CostType != TInveLotsForm::kSelfSelect)
        return QString();
    const bool stored = FActionState == asUpdate && sell->TranID() > 0;
    // Without a choice confirmed in this dialog, only a stored sell has picks to weigh; a new one
    // has no fault here.
    if (!NeedHandleCost)
        return stored ? sell->HeldPicksFault() : QString();
    // The ledger's own rules weigh the choice, as the save will.
    const QList<TSoldLot> handed = std::exchange(sell->SoldLots(), FConfirmedLots);
    const QString fault = sell->SoldLotsFault(stored ? sell->TranID() : 0);
    // Puts back the lots the record held before, so asking for a fault does not alter what a save
    // would write.
    sell->SoldLots() = handed;
    return fault;
}

void TInveSellTransactForm::EvalSellFields()
{
    TCapitalToUnTransactForm::EvalFromVcl();
    TTransact &t = *FTempObject;
    t.SetDebitA(Money());
    t.SetCreditA(AmountValue());
    t.SetObjeIDA(vclobjeida->IntValue());
    t.SetQuantity(Shares());
    t.SetPrice(Price());
    t.SetFee(EditMoney(vclfee));
    // The cost mode wins over the picker, so a category left there is not saved with it.
    const int category = btncost->isChecked() ? 0 : vclprolosscategory->IntValue();
    t.SetCategoryID(IsCategoryID(category) ? category : 0);
    Money gain = FieldGain();
    // The category decides the sign: 80 in the field is saved as -80 under a type 1 category.
    // Without a category the field's own sign stands.
    if (IsCategoryID(t.CategoryID()))
        gain = Global().InexCategoryList()->GetCategoryType(t.CategoryID()) == 1 ? -gain.Abs() : gain.Abs();
    t.SetIParam(gain);
    t.SetCParam(CostType);
    EvalFeeDetail();
}

// The path of the save. Previews call EvalSellFields instead, because SaveLotsCost can write to
// the database.
void TInveSellTransactForm::EvalFromVcl()
{
    EvalSellFields();
    SaveLotsCost();
}

void TInveSellTransactForm::SaveLotsCost()
{
    TTransact &t = *FTempObject;
    // A stored sell without a newly confirmed hand choice enters neither branch; only its CParam
    // is set.
    if (NeedHandleCost && CostType == TInveLotsForm::kSelfSelect) {
        auto *sell = dynamic_cast<TInveSellBuyTransact *>(&t);
        if (sell && FActionState == asUpdate && t.TranID() > 0) {
            // A refused record must leave the lots as they were; the lots it
            // holds already are not written again. The rules check the new
            // choice.
            sell->SoldLots() = FConfirmedLots;
            if (t.FitRules()
                && !TInveSellBuyTransact::SameSoldLots(TInveSellBuyTransact::StoredSoldLots(Global(), t.TranID()),
                                                       FConfirmedLots)) {
                // RollBackSold is given nothing but the TranID, so it must run before the new lots
                // are written under that same ID.
                sell->RollBackSold(t.TranID());
                TInveSellBuyTransact::WriteSoldLots(Global(), t.TranID(), t.ObjeIDA(), FConfirmedLots);
            }
        } else if (sell) {
            // A new sell has no TranID yet: it writes its lots as Add draws one.
            sell->SoldLots() = FConfirmedLots;
        }
    } else if (auto *sell = dynamic_cast<TInveSellBuyTransact *>(&t); sell && FActionState == asAdd) {
        // A new sell without a confirmed choice takes no lots by hand (a
        // cancelled lot dialog keeps only its method): the ledger matches it
        // as a sell with no picks.
        sell->SoldLots().clear();
    }
    t.SetCParam(CostType);
}

// ---------------------------------------------------------------------------
// The lot dialog and the gain preview

TInveLotsForm &TInveSellTransactForm::EnsureLotsForm()
{
    // The dialog is kept between uses and still holds its last contents, so PrepareLots fills it
    // again each time.
    if (!FLotsForm)
        FLotsForm = new TInveLotsForm(this);
    return *FLotsForm;
}

// Reads the working copy, so callers run EvalSellFields first.
void TInveSellTransactForm::PrepareLots()
{
    const TTransact &t = *FTempObject;
    TInveLotsForm &lots = EnsureLotsForm();
    lots.SObjeName = ObjeName(t.ObjeIDA());
    lots.SAmount = t.CreditA();
    // A hand choice confirmed before in this dialog is shown again as made.
    const bool confirmed = NeedHandleCost && CostType == TInveLotsForm::kSelfSelect;
    PrepareInveLots(lots, FActionState, t.ObjeIDA(), t.AcctIDA(), t.TranDate(), t.TranID(), t.Price(), t.Quantity(),
                    t.Fee(), t.CParam(), confirmed ? &FConfirmedLots : nullptr);
}

void TInveSellTransactForm::atInveLotsExecute()
{
    // Choosing lots is no save: the fields are checked, nothing is asked.
    bool checked = CheckTypedFields();
    if (checked)
        Verify(checked);
    if (!checked)
        return;
    EvalSellFields();
    PrepareLots();
    const bool confirmed = VtExecModal(*FLotsForm) == mrOk;
    NeedHandleCost = confirmed;
    // Taken after a cancel too, so the method can change without any lots being confirmed.
    CostType = FLotsForm->SResult;
    FTempObject->SetCParam(CostType);
    // Cancelling, or confirming another method, also empties a hand choice made earlier.
    FConfirmedLots = confirmed && CostType == TInveLotsForm::kSelfSelect ? FLotsForm->Picks() : QList<TSoldLot>();
    // Called directly because WorkOutFigures could miss the change: picking other lots by hand a
    // second time leaves every compared input equal.
    if (confirmed)
        ShowSellResult();
}

// Works out the gain as proceeds less cost and sets title, button and category to match. Proceeds
// of 995.00 against a cost of 900.00 show 95.00 as a gain; against 1050.00 they show -55.00 as a
// loss.
void TInveSellTransactForm::ShowSellResult()
{
    EvalSellFields();
    // Stored before the early returns, so an incomplete entry is not tried again until one of its
    // inputs changes.
    FGainInputs = GainInputs();
    const TTransact &t = *FTempObject;
    if (t.AcctIDA() < Global().Code().SC_AccountLow() || t.ObjeIDA() <= 0 || t.TranDate() <= BlankDate()
        || t.Price() < Money() || t.Quantity() <= Money())
        return;
    if (!PicksFault().isEmpty()) {
        // A hand choice that no longer fits what is sold shows no gain until
        // the lots are picked again; the save points at the lot button.
        vclproloss->Clear();
        FExactGain.reset();
        return;
    }
    PrepareLots();
    TInveLotsForm &lots = *FLotsForm;
    // The money the sell books less what it costs.
    const Money proceeds = t.CreditA();
    Money gain;
    if (CostType == TInveLotsForm::kAverage) {
        gain = proceeds - lots.AverageCost();
    } else if (CostType == TInveLotsForm::kSelfSelect && NeedHandleCost) {
        gain = proceeds - lots.CostOf(FConfirmedLots);
    } else if (CostType == TInveLotsForm::kSelfSelect && FActionState == asUpdate && t.TranID() > 0) {
        // A stored hand choice not chosen again: the lots it recorded.
        gain = proceeds - lots.CostOf(TInveSellBuyTransact::StoredSoldLots(Global(), t.TranID()));
    } else {
        // The lots the chosen method takes, for a new sell as for a stored one.
        lots.ApplyMethod(CostType);
        // A new sell set to hand choice but without confirmed lots ends up here as well.
        gain = proceeds - lots.TakenCost();
    }
    ShowGain(gain);
    SetGainTitle(gain >= Money());
    if (btncost->isChecked())
        return; // the cost mode books no category
    (gain >= Money() ? btngain : btnloss)->setChecked(true);
    const int category = vclprolosscategory->IntValue();
    const bool expense = IsCategoryID(category) && Global().InexCategoryList()->GetCategoryType(category) == 1;
    // A category already on the right side stays: a hand-picked income category survives a gain
    // and gives way to the default loss category only when the result turns negative. An empty
    // picker stays empty on a gain.
    if (gain >= Money() && expense)
        vclprolosscategory->AssignObject(Global().InexCategoryList(), Global().Code().InexSysID(kGainCode));
    else if (gain < Money() && !expense)
        vclprolosscategory->AssignObject(Global().InexCategoryList(), Global().Code().InexSysID(kLossCode));
}
