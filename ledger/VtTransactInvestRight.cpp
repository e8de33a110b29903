// The warrant exercise: one transaction entered, two stored and linked.
#include "VtTransactInvest.h"
#include "VtTranProtect.h"
#include "VtTransactInternal.h"

using namespace vttran;

namespace {

// Zero becomes empty text, so a leg field holding no ratio or gain stays blank. TextNumber turns
// that blank back into zero, which lets a value survive the round trip through WParam.
QString NumberText(Money value)
{
    return value.IsZero() ? QString() : value.ToString();
}

// Text that Parse cannot read counts as zero instead of failing.
Money TextNumber(const QString &text)
{
    return Money::Parse(text.trimmed()).value_or(Money());
}

// A new leg object in its slot.
template <class Leg>
Leg &Fresh(std::unique_ptr<Leg> &slot, TGlobalObject &global)
{
    // The assignment destroys the leg that was in the slot, so a reference taken from the same
    // slot earlier is dead after this call. Copy out what is still needed of the old leg first.
    slot = std::make_unique<Leg>(&global);
    return *slot;
}

} // namespace

TSecuRightTransact::TSecuRightTransact(TGlobalObject *global)
    : TTransact(global), FRightBuy(std::make_unique<TSecuRightBuyTransact>(global)),
      FRightSell(std::make_unique<TSecuRightSellTransact>(global))
{
    SetTranType(ttSecuRight);
    SetSystemCategory(919);
    SetRecordAttr(raMultiRecord);
}

TSecuRightTransact::~TSecuRightTransact() = default;

// The same ID is tried against both columns, so the TranID of either leg finds the pair. Without a
// row the link keeps its zeros and the answer is false.
bool TSecuRightTransact::ReadLink(int tranId, Link &link) const
{
    auto q = Global().OpenSql(QStringLiteral("SELECT * FROM TranRight WHERE RightID=:id1 OR RightObjeID=:id2"),
                              QVariantList{tranId, tranId});
    const bool found = !q->IsEmpty();
    if (found) {
        link.ID = NullToInt(q->Value(QStringLiteral("ID")));
        link.RightID = NullToInt(q->Value(QStringLiteral("RightID")));
        link.RightObjeID = NullToInt(q->Value(QStringLiteral("RightObjeID")));
        link.RightType = NullToInt(q->Value(QStringLiteral("RightType")));
    }
    Global().CloseSql(q);
    return found;
}

// With 100 warrants and a ratio of 0.5 the exercise covers 50 target units.
Money TSecuRightTransact::TargetQuantity() const
{
    return Quantity() * IParam();
}

// Works on an empty leg and on one loaded from the book: it sets just the fields the exercise
// decides, so a loaded leg keeps its IDs and GUID. Amounts, price and fee are zeroed because the
// money of the exercise is booked on the other leg.
void TSecuRightTransact::FillWarrantLeg(TTransact &leg) const
{
    leg.SetTranDate(TranDate());
    leg.SetAcctIDA(AcctIDA());
    leg.SetCurrIDA(CurrIDA());
    leg.SetDebitA(Money());
    leg.SetCreditA(Money());
    leg.SetObjeIDA(ObjeIDA());
    leg.SetObjeIDB(ObjeIDB());
    leg.SetQuantity(Quantity());
    leg.SetPrice(Money());
    leg.SetFee(Money());
    // The warrant leg also stores the direction (LParam) and the units per warrant (WParam) as
    // text. LoadByID rebuilds CParam and IParam from these two, so both places must change
    // together.
    leg.SetLParam(QString::number(CParam()));
    leg.SetWParam(NumberText(IParam()));
    leg.SetRecordAttr(raMultiRecord);
    leg.SetPayee(Payee());
    leg.SetComment(Comment());
    leg.SetTranTag(TranTag());
}

// keepText: an edited exercise leg keeps its own payee, comment and tag.
void TSecuRightTransact::FillExerciseLeg(TTransact &leg, bool keepText) const
{
    const Money q = TargetQuantity();
    const bool selling = CParam() != 0;
    // The fee lowers what a sale brings in and raises what a purchase costs: 50 units at 10 with a
    // fee of 5 give 495 when selling and 505 when buying.
    const Money money = selling ? q * Price() - Fee() : q * Price() + Fee();
    leg.SetTranDate(TranDate());
    leg.SetAcctIDA(AcctIDA());
    leg.SetCurrIDA(CurrIDA());
    leg.SetObjeIDA(ObjeIDB());
    leg.SetAcctIDB(AcctIDB());
    leg.SetCurrIDB(CurrIDB());
    leg.SetQuantity(q);
    leg.SetPrice(Price());
    leg.SetFee(Fee());
    if (selling) {
        leg.SetCreditA(money);
        leg.SetDebitB(money);
        leg.SetCategoryID(CategoryID());
        // Without a gain text the leg keeps the IParam it already has, which for a loaded leg is
        // the stored one.
        if (!WParam().isEmpty())
            leg.SetIParam(TextNumber(WParam()));
    } else {
        leg.SetDebitA(money);
        leg.SetCreditB(money);
    }
    if (!keepText) {
        leg.SetRecordAttr(raMultiRecord);
        leg.SetPayee(Payee());
        leg.SetComment(Comment());
        leg.SetTranTag(TranTag());
    }
}

// Makes a separate leg for the rules check, so a refused entry leaves the legs in FRightBuy and
// FRightSell untouched. The kind follows the same CParam test as AddExerciseLeg.
std::unique_ptr<TInveSellBuyTransact> TSecuRightTransact::NewExerciseLeg() const
{
    TGlobalObject *global = &Global();
    if (CParam() != 0)
        return std::make_unique<TSecuRightSellTransact>(global);
    return std::make_unique<TSecuRightBuyTransact>(global);
}

// The message is copied up from the leg because callers ask this record, not its temporary leg,
// why it was refused.
bool TSecuRightTransact::CheckLeg(TTransact &leg)
{
    if (leg.FitRules())
        return true;
    SetRulesErrorMsg(leg.RulesErrorMsg());
    return false;
}

bool TSecuRightTransact::FitRules()
{
    if (!TTransact::FitRules())
        return false;
    // Checked before the legs are built, since the warrant leg takes ObjeIDA as its object and the
    // exercise leg takes ObjeIDB.
    if (ObjeIDA() <= 0 || ObjeIDB() <= 0) {
        SetRulesErrorMsg(QStringLiteral("必须设置行权代码与行权对象"));
        return false;
    }
    // Both legs must pass before either is written.
    TSecuRightSellTransact warrant(&Global());
    FillWarrantLeg(warrant);
    if (!CheckLeg(warrant))
        return false;
    std::unique_ptr<TInveSellBuyTransact> exercise = NewExerciseLeg();
    FillExerciseLeg(*exercise, false);
    return CheckLeg(*exercise);
}

namespace {
// The cost line of an exercise leg: no units, on its account and object.
const QString kCostLine = QStringLiteral(" FROM TranBill WHERE TranID=:T AND +AcctID=:A AND +ObjeID=:O AND Quantity=0"
                                         " AND AcctType=0 AND BillID=0");
} // namespace

// Account and object come from the stored record, so the answer fits the leg as last saved, not as
// edited in memory. MIN over no rows yields null, which is how a missing line shows.
QVariant TSecuRightTransact::CostLineID(TGlobalObject &global, int exerciseTranId)
{
    return global.SqlOneValue(QStringLiteral("SELECT MIN(L.ID) FROM TranBill L, TranRecord R WHERE R.TranID=:T"
                                             " AND L.TranID=R.TranID AND L.AcctID=R.AcctIDA AND L.ObjeID=R.ObjeIDA"
                                             " AND L.Quantity=0 AND L.AcctType=0 AND L.BillID=0"),
                              QVariantList{exerciseTranId});
}

// keepId: the ID of the cost line before its leg was posted again, which the
// line keeps, as every line of an edited record does.
void TSecuRightTransact::PostCostLine(TGlobalObject &global, int exerciseTranId, Money cost, const QVariant &keepId)
{
    auto q = global.OpenSql(QStringLiteral("SELECT TranDate,TranType,AcctIDA,CurrIDA,ObjeIDA FROM TranRecord WHERE TranID=:T"),
                            QVariantList{exerciseTranId});
    // An exercise leg that is not stored gets no line, and nothing is deleted.
    if (q->IsEmpty()) {
        global.CloseSql(q);
        return;
    }
    TTranBill bill(&global);
    bill.SetTranID(exerciseTranId);
    bill.SetTranDate(NullToDateTime(q->Fields(0).Value()));
    bill.SetTranType(TTranType(NullToInt(q->Fields(1).Value())));
    bill.SetAcctID(NullToInt(q->Fields(2).Value()));
    bill.SetCurrID(NullToInt(q->Fields(3).Value()));
    bill.SetObjeID(NullToInt(q->Fields(4).Value()));
    global.CloseSql(q);
    // The old ID has to be read before the delete below, which removes the row it comes from. A
    // caller whose leg was posted again passes keepId, because by then the line is already gone.
    const QVariant oldId = keepId.isNull() ? CostLineID(global, exerciseTranId) : keepId;
    const QVariantList line{exerciseTranId, bill.AcctID(), bill.ObjeID()};
    global.ExecSql(QStringLiteral("DELETE") + kCostLine, line);
    // Either sign of cost is accepted and the line is posted positive: -300 and 300 both add 300
    // to the target's cost.
    bill.SetAmount(cost < Money() ? -cost : cost);
    bill.SetCashFlow(false);
    bill.SetGainLoss(false);
    bill.SetAcctType(0);
    bill.Add();
    // Add gives the line a new ID; the row just added is then renamed to the old one. The values
    // are bound in the order the names appear: Old first, then the three of the shared condition.
    if (!oldId.isNull())
        global.ExecSql(QStringLiteral("UPDATE TranBill SET ID=:Old WHERE ID=(SELECT MAX(ID)") + kCostLine + QLatin1Char(')'),
                       QVariantList{oldId} + line);
}

int TSecuRightTransact::AddExerciseLeg(Money warrantCost)
{
    TGlobalObject &global = Global();
    // For a selling exercise this replaces the object in FRightSell, which may be the warrant leg
    // just saved. Callers therefore pass its cost by value and read its IDs beforehand.
    TInveSellBuyTransact &leg = CParam() != 0 ? static_cast<TInveSellBuyTransact &>(Fresh(FRightSell, global))
                                              : static_cast<TInveSellBuyTransact &>(Fresh(FRightBuy, global));
    FillExerciseLeg(leg, false);
    leg.SetGuidID(FExerciseGuidID);
    leg.Add();
    if (CParam() == 0) {
        // The warrants' cost moves into the target; the target is then
        // matched with that line in place.
        PostCostLine(global, leg.TranID(), warrantCost);
        leg.ReCalcSoldCost(AcctIDA(), ObjeIDB());
    }
    return leg.TranID();
}

void TSecuRightTransact::DeleteExerciseLeg(const Link &link)
{
    TGlobalObject &global = Global();
    // The kind comes from the stored link and not from CParam, because Modify calls this when
    // CParam already names the new kind.
    TInveSellBuyTransact &leg = link.RightType != 0 ? static_cast<TInveSellBuyTransact &>(Fresh(FRightSell, global))
                                                    : static_cast<TInveSellBuyTransact &>(Fresh(FRightBuy, global));
    leg.LoadByID(link.RightObjeID);
    leg.Delete();
}

bool TSecuRightTransact::Add()
{
    SetActionState(asAdd);
    if (!VtFitTranProtect(*this, asAdd) || !FitRules())
        return false;
    try {
        TGlobalObject &global = Global();
        FillWarrantLeg(Fresh(FRightSell, global));
        FRightSell->SetGuidID(GuidID());
        FRightSell->Add();
        const int rightId = FRightSell->TranID();
        // The cost is known once the warrant leg has been added, which is why that leg goes first.
        const Money warrantCost = FRightSell->Amount();
        // The exercise as a whole goes by the warrant leg's TranID and ID, the same ones LoadByID
        // sets.
        SetTranID(rightId);
        SetID(FRightSell->ID());
        const int exerciseId = AddExerciseLeg(warrantCost);
        global.ExecSql(QStringLiteral("INSERT INTO TranRight (RightID,RightObjeID,RightType) VALUES (:RightID,:RightObjeID,:RightType)"),
                       QVariantList{rightId, exerciseId, CParam()});
    } catch (const std::exception &e) {
        RaiseError(e, Unit(), QStringLiteral("TSecuRightTransact.Add"));
    }
    return true;
}

void TSecuRightTransact::LoadByID(int tranId)
{
    Link link;
    // An ID that belongs to no exercise leaves every field as it was.
    if (!ReadLink(tranId, link))
        return;
    FRightSell->LoadByID(link.RightID);
    // This refers to the object in the slot, which a selling exercise loads again with its other
    // leg further down. Everything wanted from the warrant leg must be copied before that.
    const TSecuRightSellTransact &w = *FRightSell;
    SetID(w.ID());
    SetTranID(w.TranID());
    SetDetailID(w.DetailID());
    SetBillID(w.BillID());
    SetGuidID(w.GuidID());
    SetCreateTime(w.CreateTime());
    SetUpdateTime(w.UpdateTime());
    SetTranDate(w.TranDate());
    SetAcctIDA(w.AcctIDA());
    SetCurrIDA(w.CurrIDA());
    SetObjeIDA(w.ObjeIDA());
    SetObjeIDB(w.ObjeIDB());
    SetDebitA(w.DebitA());
    SetCreditA(w.CreditA());
    // A leg quantity stored as -100 is shown as 100, the positive count of warrants that
    // FillWarrantLeg and TargetQuantity work from.
    SetQuantity(w.Quantity() < Money() ? -w.Quantity() : w.Quantity());
    SetIParam(TextNumber(w.WParam()));
    SetCParam(w.LParam().trimmed().toInt());
    SetPayee(w.Payee());
    SetComment(w.Comment());
    SetTranTag(w.TranTag());
    const TTransact *exercise = nullptr;
    if (link.RightType != 0) {
        // From here FRightSell holds the exercise leg; after loading a buying exercise it still
        // holds the warrant leg.
        FRightSell->LoadByID(link.RightObjeID);
        exercise = FRightSell.get();
        SetCategoryID(exercise->CategoryID());
        SetWParam(NumberText(exercise->IParam()));
    } else {
        FRightBuy->LoadByID(link.RightObjeID);
        exercise = FRightBuy.get();
    }
    FExerciseGuidID = exercise->GuidID();
    SetAcctIDB(exercise->AcctIDB());
    SetCurrIDB(exercise->CurrIDB());
    SetPrice(exercise->Price());
    SetFee(exercise->Fee());
}

bool TSecuRightTransact::Modify()
{
    SetActionState(asUpdate);
    if (!VtFitTranProtect(*this, asUpdate) || !FitRules())
        return false;
    Link link;
    if (!ReadLink(TranID(), link)) {
        SetRulesErrorMsg(QStringLiteral("行权记录不存在"));
        return false;
    }
    try {
        TGlobalObject &global = Global();
        TSecuRightSellTransact &warrant = Fresh(FRightSell, global);
        // Loading before filling makes this an edit of the stored leg, with its own IDs, instead
        // of a new record.
        warrant.LoadByID(link.RightID);
        FillWarrantLeg(warrant);
        warrant.SetUpdateTime(TDateTime::Now());
        warrant.Modify();
        // Copied now because a selling exercise puts a new object in the same slot below, ending
        // the life of warrant.
        const Money warrantCost = warrant.Amount();

        const bool selling = CParam() != 0;
        int exerciseId = link.RightObjeID;
        // RightType is compared as zero or not zero, so a change from 1 to 2 is still a sale and
        // edits the leg in place.
        if (selling != (link.RightType != 0)) {
            // The kind changed: the stored leg goes and one of the other kind
            // takes its place.
            DeleteExerciseLeg(link);
            exerciseId = AddExerciseLeg(warrantCost);
        } else {
            TInveSellBuyTransact &leg = selling ? static_cast<TInveSellBuyTransact &>(Fresh(FRightSell, global))
                                                : static_cast<TInveSellBuyTransact &>(Fresh(FRightBuy, global));
            leg.LoadByID(exerciseId);
            // Read while the leg still has its loaded account and object; after FillExerciseLeg
            // they may be others and the line would not be found.
            const QVariant storedCost = global.SqlOneValue(QStringLiteral("SELECT Amount") + kCostLine,
                                                           QVariantList{exerciseId, leg.AcctIDA(), leg.ObjeIDA()});
            FillExerciseLeg(leg, true);
            leg.SetUpdateTime(TDateTime::Now());
            // Must come before leg.Modify, which removes the line and stores the new account and
            // object.
            const QVariant costLine = CostLineID(global, exerciseId);
            leg.Modify();
            if (!selling) {
                // The leg's own posting removed the cost line with its others.
                PostCostLine(global, exerciseId, warrantCost, costLine);
                // The target is matched again only when its lot or the cost
                // moved into it changed: an unchanged save re-costs none of
                // its later sells.
                if (leg.ChangesHolding() || storedCost.isNull() || NullToCurr(storedCost) != warrantCost.Abs())
                    leg.ReCalcSoldCost(AcctIDA(), ObjeIDB());
            }
        }
        // RightObjeID differs from before when the leg was replaced; RightType follows the
        // direction now entered.
        global.ExecSql(QStringLiteral("Update TranRight Set RightID=:RightID,RightObjeID=:RightObjeID,RightType=:RightType"
                                      " WHERE ID=:id"),
                       QVariantList{link.RightID, exerciseId, CParam(), link.ID});
    } catch (const std::exception &e) {
        RaiseError(e, Unit(), QStringLiteral("TSecuRightTransact.Update"));
    }
    return true;
}

bool TSecuRightTransact::Delete()
{
    SetActionState(asDelete);
    Link link;
    if (!ReadLink(TranID(), link)) {
        SetRulesErrorMsg(QStringLiteral("行权记录不存在"));
        return false;
    }
    if (!VtFitTranProtect(*this, asDelete))
        return false;
    try {
        TGlobalObject &global = Global();
        TSecuRightSellTransact &warrant = Fresh(FRightSell, global);
        warrant.LoadByID(link.RightID);
        warrant.Delete();
        // For a selling exercise this reuses the slot warrant refers to, so warrant must not be
        // touched afterwards. The link was read into memory at the start, and its row can go last.
        DeleteExerciseLeg(link);
        global.ExecSql(QStringLiteral("DELETE FROM TranRight WHERE ID=:ID"), QVariantList{link.ID});
    } catch (const std::exception &e) {
        RaiseError(e, Unit(), QStringLiteral("TSecuRightTransact.Delete"));
    }
    return true;
}
