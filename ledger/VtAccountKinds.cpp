// The account kinds: their defaults, the transaction types each accepts, and
// the detail rows of the kinds that have one (credit card, fixed deposit,
// securities, loans and receivables, insurance).
//
// A detail row is read on the first read of a lazy detail property. Add and
// Update load it first, so a stored account whose row was never read writes
// the stored values, not the defaults. Assign copies the detail values from an
// account of the same kind (loading the source's row) and counts them as
// loaded, so the copy's own edits are what Update writes.
#include "VtAccountInternal.h"

using namespace vtacct;

namespace {

bool InRange(TTranType value, TTranType first, TTranType last)
{
    return value >= first && value <= last;
}

bool CapitalTypes(TTranType value)
{
    return InRange(value, ttAdjust, ttBalance) || value == ttDeposit || value == ttWithDraw;
}

} // namespace

// --- money accounts ------------------------------------------------------------------

bool TAcctCapitalItem::AllowTranType(TTranType value) const
{
    return CapitalTypes(value);
}

TAcctCashItem::TAcctCashItem()
{
    FAcctType = 10;
}

TAcctCurrentItem::TAcctCurrentItem()
{
    FAcctType = 11;
}

TAcctSecuCashItem::TAcctSecuCashItem()
{
    FAcctType = 14;
}

TAcctJuanItem::TAcctJuanItem()
{
    FAcctType = 15;
}

TAcctForeignItem::TAcctForeignItem()
{
    FAcctType = 13;
    FAcctCategory = acgInvest;
    FAcctClass1 = ac1Asset;
    FAcctClass2 = ac2CurrentAsset;
    FMultiCurr = true;
}

bool TAcctForeignItem::AllowTranType(TTranType value) const
{
    return CapitalTypes(value) || value == ttForeign;
}

// --- credit card -----------------------------------------------------------------------

TAcctCardItem::TAcctCardItem() : FCardType(QStringLiteral("贷记卡"))
{
    FAcctType = 50;
    FAcctCategory = acgCashBank;
    FAcctClass1 = ac1Debt;
    FAcctClass2 = ac2CurrentDebt;
    FMultiCurr = true;
}

void TAcctCardItem::Assign(const TPersistent &source)
{
    const auto *c = dynamic_cast<const TAcctCardItem *>(&source);
    if (c) {
        FCardType = c->CardType();
        FOverLimit = c->OverLimit();
        FPayLoanDay = c->PayLoanDay();
        FPayIsDefer = c->FPayIsDefer;
        FBillDay = c->FBillDay;
        FLastInBill = c->FLastInBill;
        FMonthEndBillDay = c->FMonthEndBillDay;
    }
    TAcctCapitalItem::Assign(source);
    if (c)
        FExtendLoaded = true;
}

bool TAcctCardItem::AllowTranType(TTranType value) const
{
    return CapitalTypes(value) || value == ttCardPeriod || value == ttCardPay || value == ttCardCash;
}

void TAcctCardItem::LoadExtend()
{
    auto q = Global().OpenSql(QStringLiteral("SELECT * FROM AcctCard WHERE AcctID=:AcctID"), QVariantList{FID});
    if (!q->IsEmpty()) {
        FCardType = NullToStr(q->Value(QStringLiteral("CardType")));
        FOverLimit = NullToCurr(q->Value(QStringLiteral("OverLimit")));
        FPayIsDefer = NullToBool(q->Value(QStringLiteral("PayIsDefer")));
        FPayLoanDay = NullToInt(q->Value(QStringLiteral("PayLoanDay")));
        FBillDay = NullToInt(q->Value(QStringLiteral("BillDay")));
        FLastInBill = NullToBool(q->Value(QStringLiteral("LastInBill")));
        FMonthEndBillDay = NullToBool(q->Value(QStringLiteral("MonthEndBillDay")));
    }
    Global().CloseSql(q);
    FExtendLoaded = true;
}

void TAcctCardItem::Add()
{
    TGlobalObject &global = Global();
    const int oldId = FID;
    const Money oldListOrder = FListOrder;
    int ticket = 0;
    global.BeginTrans(ticket);
    try {
        EnsureExtend();
        TAcctCapitalItem::Add();
        global.ExecSql(QStringLiteral("insert into AcctCard (AcctID,CardType,OverLimit,PayLoanDay,PayIsDefer,BillDay,"
                                      "LastInBill,MonthEndBillDay)"
                                      " values (:AcctID,:CardType,:OverLimit,:PayLoanDay,:PayIsDefer,:BillDay,"
                                      ":LastInBill,:MonthEndBillDay)"),
                       QVariantList{FID, CardType(), ToVariant(OverLimit()), PayLoanDay(), PayIsDefer(), BillDay(),
                                    LastInBill(), MonthEndBillDay()});
        global.CommitTrans(ticket);
    } catch (const std::exception &e) {
        RestoreAfterFailedAdd(oldId, oldListOrder);
        global.RollBackTrans(ticket, e, Unit(), QStringLiteral("TAcctcardItem.Add"));
    }
}

void TAcctCardItem::Update()
{
    TGlobalObject &global = Global();
    int ticket = 0;
    global.BeginTrans(ticket);
    try {
        EnsureExtend();
        global.ExecSql(QStringLiteral("Update AcctCard set CardType=:CardType,OverLimit=:OverLimit,PayLoanDay=:PayLoanDay,"
                                      "PayIsDefer=:PayIsDefer,BillDay=:BillDay,LastInBill=:LastInBill,"
                                      "MonthEndBillDay=:MonthEndBillDay WHERE AcctID=:AcctID"),
                       QVariantList{CardType(), ToVariant(OverLimit()), PayLoanDay(), PayIsDefer(), BillDay(), LastInBill(),
                                    MonthEndBillDay(), FID});
        TAcctCapitalItem::Update();
        global.CommitTrans(ticket);
    } catch (const std::exception &e) {
        global.RollBackTrans(ticket, e, Unit(), QStringLiteral("TAcctCardItem.Update"));
    }
}

void TAcctCardItem::Delete()
{
    RefuseDeleteWithoutTranDeleter();
    TGlobalObject &global = Global();
    VtInTrans(global, Unit(), QStringLiteral("TAcctCardItem.Delete"), [&] {
        global.ExecSql(QStringLiteral("delete from  AcctCard where AcctID=:id"), QVariantList{FID});
        TAcctCapitalItem::Delete();
    });
}

// --- fixed deposit ---------------------------------------------------------------------

TAcctFixItem::TAcctFixItem() : FFixOpenDate(TDateTime::Today()), FFixEndDate(TDateTime::Today())
{
    FAcctType = 12;
}

void TAcctFixItem::Assign(const TPersistent &source)
{
    const auto *f = dynamic_cast<const TAcctFixItem *>(&source);
    if (f) {
        FFixMonth = f->FixMonth();
        FFixAmount = f->FixAmount();
        FFixEndAmount = f->FixEndAmount();
        FFixOpenDate = f->FixOpenDate();
        FFixEndDate = f->FixEndDate();
        FFixContinue = f->FixContinue();
        FFixFlag = f->GetFixFlag();
        FFixType = f->FFixType;
    }
    TAcctCapitalItem::Assign(source);
    if (f)
        FExtendLoaded = true;
}

bool TAcctFixItem::AllowTranType(TTranType value) const
{
    return CapitalTypes(value) || value == ttFixDeposit || value == ttFixWithDraw || value == ttFixExtend;
}

void TAcctFixItem::LoadExtend()
{
    auto q = Global().OpenSql(QStringLiteral("SELECT * FROM AcctFix WHERE AcctID=:AcctID"), QVariantList{FID});
    if (!q->IsEmpty()) {
        FFixType = NullToInt(q->Value(QStringLiteral("FixType")));
        FFixMonth = NullToInt(q->Value(QStringLiteral("FixMonth")));
        FFixAmount = NullToCurr(q->Value(QStringLiteral("FixAmount")));
        FFixEndAmount = NullToCurr(q->Value(QStringLiteral("FixEndAmount")));
        FFixOpenDate = NullToDate(q->Value(QStringLiteral("FixOpenDate")));
        FFixEndDate = NullToDate(q->Value(QStringLiteral("FixEndDate")));
        FFixContinue = NullToBool(q->Value(QStringLiteral("FixContinue")));
        FFixFlag = NullToStr(q->Value(QStringLiteral("FixFlag")));
    }
    Global().CloseSql(q);
    FExtendLoaded = true;
}

void TAcctFixItem::Add()
{
    TGlobalObject &global = Global();
    const int oldId = FID;
    const Money oldListOrder = FListOrder;
    int ticket = 0;
    global.BeginTrans(ticket);
    try {
        EnsureExtend();
        TAcctCapitalItem::Add();
        global.ExecSql(QStringLiteral("INSERT INTO AcctFix (AcctID,FixType,FixMonth,FixAmount,FixEndAmount,FixOpenDate,"
                                      "FixEndDate,FixContinue,FixFlag)"
                                      " VALUES (:AcctID,:FixType,:FixMonth,:FixAmount,:FixEndAmount,:FixOpenDate,"
                                      ":FixEndDate,:FixContinue,:FixFlag)"),
                       QVariantList{FID, FixType(), FixMonth(), ToVariant(FixAmount()), ToVariant(FixEndAmount()), ToVariant(FixOpenDate()),
                                    ToVariant(FixEndDate()), FixContinue(), GetFixFlag()});
        global.CommitTrans(ticket);
    } catch (const std::exception &e) {
        RestoreAfterFailedAdd(oldId, oldListOrder);
        global.RollBackTrans(ticket, e, Unit(), QStringLiteral("TAcctFixItem.Add"));
    }
}

void TAcctFixItem::Update()
{
    TGlobalObject &global = Global();
    int ticket = 0;
    global.BeginTrans(ticket);
    try {
        EnsureExtend();
        global.ExecSql(QStringLiteral("Update AcctFix set FixType=:FixType,FixMonth=:FixMonth,FixAmount=:FixAmount,"
                                      "FixEndAmount=:FixEndAmount,FixOpenDate=:FixOpenDate,FixEndDate=:FixEndDate,"
                                      "FixContinue=:FixContinue,FixFlag=:FixFlag where AcctID=:AcctID"),
                       QVariantList{FixType(), FixMonth(), ToVariant(FixAmount()), ToVariant(FixEndAmount()), ToVariant(FixOpenDate()),
                                    ToVariant(FixEndDate()), FixContinue(), GetFixFlag(), FID});
        TAcctCapitalItem::Update();
        global.CommitTrans(ticket);
    } catch (const std::exception &e) {
        global.RollBackTrans(ticket, e, Unit(), QStringLiteral("TAcctFixItem.Update"));
    }
}

void TAcctFixItem::Delete()
{
    RefuseDeleteWithoutTranDeleter();
    TGlobalObject &global = Global();
    VtInTrans(global, Unit(), QStringLiteral("TAcctFixItem.Delete"), [&] {
        global.ExecSql(QStringLiteral("DELETE FROM AcctFix where AcctID=:id"), QVariantList{FID});
        TAcctCapitalItem::Delete();
    });
}

// --- investment accounts ------------------------------------------------------------

TAcctInveItem::TAcctInveItem()
{
    FAcctCategory = acgInvest;
    FAcctClass1 = ac1Asset;
    FAcctClass2 = ac2CurrentAsset;
}

TAcctSecurityItem::TAcctSecurityItem() : FSecuType(QStringLiteral("沪A股"))
{
    FAcctType = 20;
}

void TAcctSecurityItem::Assign(const TPersistent &source)
{
    const auto *s = dynamic_cast<const TAcctSecurityItem *>(&source);
    if (s) {
        FHolderCode1 = s->HolderCode1();
        FHolderCode2 = s->HolderCode2();
        FSecuType = s->SecuType();
        FAcctFeeID = s->AcctFeeID();
    }
    TAcctInveItem::Assign(source);
    if (s)
        FExtendLoaded = true;
}

bool TAcctSecurityItem::AllowTranType(TTranType value) const
{
    return InRange(value, ttSecuAdjust, ttRightNoUse) || value == ttSecuRightBuy || value == ttSecuRightSell;
}

void TAcctSecurityItem::LoadExtend()
{
    auto q = Global().OpenSql(QStringLiteral("SELECT * FROM AcctSecurity WHERE AcctID=:AcctID"), QVariantList{FID});
    if (!q->IsEmpty()) {
        FAcctFeeID = NullToInt(q->Value(QStringLiteral("AcctFeeID")));
        FHolderCode1 = NullToStr(q->Value(QStringLiteral("HolderCode1")));
        FHolderCode2 = NullToStr(q->Value(QStringLiteral("HolderCode2")));
        FSecuType = NullToStr(q->Value(QStringLiteral("SecuType")));
    }
    Global().CloseSql(q);
    FExtendLoaded = true;
}

void TAcctSecurityItem::Add()
{
    TGlobalObject &global = Global();
    const int oldId = FID;
    const Money oldListOrder = FListOrder;
    int ticket = 0;
    global.BeginTrans(ticket);
    try {
        EnsureExtend();
        TAcctInveItem::Add();
        global.ExecSql(QStringLiteral("INSERT INTO AcctSecurity (AcctID,HolderCode1,HolderCode2,SecuType,AcctFeeID)"
                                      " VALUES (:AcctID,:HolderCode1,:HolderCode2,:SecuType,:AcctFeeID)"),
                       QVariantList{FID, HolderCode1(), HolderCode2(), SecuType(), AcctFeeID()});
        global.CommitTrans(ticket);
    } catch (const std::exception &e) {
        RestoreAfterFailedAdd(oldId, oldListOrder);
        global.RollBackTrans(ticket, e, Unit(), QStringLiteral("TAcctSecurityItem.Add"));
    }
}

void TAcctSecurityItem::Update()
{
    TGlobalObject &global = Global();
    int ticket = 0;
    global.BeginTrans(ticket);
    try {
        EnsureExtend();
        global.ExecSql(QStringLiteral("UPDATE AcctSecurity set HolderCode1=:HolderCode1,HolderCode2=:HolderCode2,"
                                      "SecuType=:SecuType,AcctFeeID=:AcctFeeID WHERE AcctID=:AcctID"),
                       QVariantList{HolderCode1(), HolderCode2(), SecuType(), AcctFeeID(), FID});
        TAcctInveItem::Update();
        global.CommitTrans(ticket);
    } catch (const std::exception &e) {
        global.RollBackTrans(ticket, e, Unit(), QStringLiteral("TAcctSecurityItem.Update"));
    }
}

void TAcctSecurityItem::Delete()
{
    RefuseDeleteWithoutTranDeleter();
    TGlobalObject &global = Global();
    VtInTrans(global, Unit(), QStringLiteral("TAcctSecurityItem.Delete"), [&] {
        global.ExecSql(QStringLiteral("DELETE FROM AcctSecurity where AcctID=:id"), QVariantList{FID});
        // The account's own fee schedule; the default schedule 0 stays.
        global.ExecSql(QStringLiteral("DELETE FROM InfoSecurityFee WHERE AcctFeeID=:AcctFeeID"), QVariantList{FID});
        TAcctInveItem::Delete();
    });
}

TAcctOpenFundItem::TAcctOpenFundItem()
{
    FAcctType = 21;
}

bool TAcctOpenFundItem::AllowTranType(TTranType value) const
{
    return InRange(value, ttFundAdjust, ttFundTransfer) || value == ttFundNew || value == ttFundSplit;
}

TAcctBondItem::TAcctBondItem()
{
    FAcctType = 22;
}

bool TAcctBondItem::AllowTranType(TTranType value) const
{
    return InRange(value, ttBondAdjust, ttBondBonus);
}

TAcctOtherInveItem::TAcctOtherInveItem()
{
    FAcctType = 23;
    FAcctClass2 = ac2FixAsset;
}

bool TAcctOtherInveItem::AllowTranType(TTranType value) const
{
    return InRange(value, ttOtherInveBuy, ttOtherInveReInvest);
}

TAcctBankItem::TAcctBankItem()
{
    FAcctType = 25;
}

bool TAcctBankItem::AllowTranType(TTranType value) const
{
    return InRange(value, ttBankBuy, ttBankAdjust);
}

TAcctGoldItem::TAcctGoldItem()
{
    FAcctType = 26;
}

bool TAcctGoldItem::AllowTranType(TTranType value) const
{
    return InRange(value, ttGoldAdjust, ttGoldBonus);
}

// Trusts, futures, cars and houses carry their own type codes from the start,
// so an account created through its class is stored under its own kind.
TAcctTrustItem::TAcctTrustItem()
{
    FAcctType = 27;
}

TAcctFutureItem::TAcctFutureItem()
{
    FAcctType = 28;
}

// --- loans and receivables -------------------------------------------------------------

TAcctRightDebtItem::TAcctRightDebtItem()
    : FLoanOpenDate(EmptyDate()), FLoanEndDate(EmptyDate()), FFirstPayDate(EmptyDate())
{
    FAcctType = 80;
    FAcctCategory = acgDebt;
    FAcctClass1 = ac1AssetDebt;
    FAcctClass2 = ac2CurrentAssetDebt;
}

void TAcctRightDebtItem::Assign(const TPersistent &source)
{
    const auto *r = dynamic_cast<const TAcctRightDebtItem *>(&source);
    if (r) {
        FRightDebtAttr = r->RightDebtAttr();
        FLoanOpenDate = r->LoanOpenDate();
        FLoanMonths = r->LoanMonths();
        FLoanEndDate = r->LoanEndDate();
        FParty = r->Party();
        FWarrantor = r->Warrantor();
        FLoanAmount = r->LoanAmount();
        FLoanAnnualRate = r->LoanAnnualRate();
        FPayMode = r->PayMode();
        FTotalTimes = r->TotalTimes();
        FPayPeriod = r->PayPeriod();
        FEveryAmount = r->EveryAmount();
        FLoanAssetID = r->LoanAssetID();
        FLeftTimes = r->LeftTimes();
        FLeftAmount = r->LeftAmount();
        FBalloonEnd = r->BalloonEnd();
        FRateType = r->RateType();
        FFirstPayDate = r->FirstPayDate();
    }
    TAcctBasicItem::Assign(source);
    if (r)
        FExtendLoaded = true;
}

bool TAcctRightDebtItem::AllowTranType(TTranType value) const
{
    return value == ttAdjust || InRange(value, ttLend, ttReimburse);
}

void TAcctRightDebtItem::LoadExtend()
{
    auto q = Global().OpenSql(QStringLiteral("SELECT * FROM AcctRightDebt WHERE AcctID=:AcctID"), QVariantList{FID});
    if (!q->IsEmpty()) {
        FRightDebtAttr = NullToInt(q->Value(QStringLiteral("RightDebtAttr")));
        FLoanOpenDate = NullToDate(q->Value(QStringLiteral("LoanOpenDate")));
        FLoanMonths = NullToInt(q->Value(QStringLiteral("LoanMonths")));
        FLoanEndDate = NullToDate(q->Value(QStringLiteral("LoanEndDate")));
        FParty = NullToStr(q->Value(QStringLiteral("Party")));
        FWarrantor = NullToStr(q->Value(QStringLiteral("Warrantor")));
        FLoanAmount = NullToCurr(q->Value(QStringLiteral("LoanAmount")));
        FLoanAnnualRate = NullToCurr(q->Value(QStringLiteral("LoanAnnualRate")));
        FPayMode = NullToInt(q->Value(QStringLiteral("PayMode")));
        FTotalTimes = NullToInt(q->Value(QStringLiteral("TotalTimes")));
        FPayPeriod = NullToInt(q->Value(QStringLiteral("PayPeriod")));
        FEveryAmount = NullToCurr(q->Value(QStringLiteral("EveryAmount")));
        FLoanAssetID = NullToInt(q->Value(QStringLiteral("LoanAssetID")));
        FLeftTimes = NullToInt(q->Value(QStringLiteral("LeftTimes")));
        FLeftAmount = NullToCurr(q->Value(QStringLiteral("LeftAmount")));
        FBalloonEnd = NullToCurr(q->Value(QStringLiteral("BalloonEnd")));
        FRateType = NullToInt(q->Value(QStringLiteral("RateType")));
        FFirstPayDate = NullToDate(q->Value(QStringLiteral("FirstPayDate")));
    }
    Global().CloseSql(q);
    FExtendLoaded = true;
}

namespace {

// The eighteen detail columns in table order.
QVariantList RightDebtValues(const TAcctRightDebtItem &r)
{
    return {r.RightDebtAttr(), ToVariant(r.LoanOpenDate()), r.LoanMonths(),     ToVariant(r.LoanEndDate()), r.Party(),
            r.Warrantor(),     ToVariant(r.LoanAmount()),  ToVariant(r.LoanAnnualRate()), r.PayMode(),    r.TotalTimes(),
            r.PayPeriod(),     ToVariant(r.EveryAmount()), r.LoanAssetID(),    r.LeftTimes(),       ToVariant(r.LeftAmount()),
            ToVariant(r.BalloonEnd()), r.RateType(),      ToVariant(r.FirstPayDate())};
}

} // namespace

void TAcctRightDebtItem::Add()
{
    TGlobalObject &global = Global();
    const int oldId = FID;
    const Money oldListOrder = FListOrder;
    int ticket = 0;
    global.BeginTrans(ticket);
    try {
        EnsureExtend();
        TAcctBasicItem::Add();
        QVariantList values{FID};
        values << RightDebtValues(*this);
        global.ExecSql(
            QStringLiteral("insert into AcctRightDebt (AcctID,RightDebtAttr,LoanOpenDate,LoanMonths,LoanEndDate,Party,"
                           "Warrantor,LoanAmount,LoanAnnualRate,PayMode,TotalTimes,PayPeriod,EveryAmount,LoanAssetID,"
                           "LeftTimes,LeftAmount,BalloonEnd,RateType,FirstPayDate)"
                           " values (:AcctID,:RightDebtAttr,:LoanOpenDate,:LoanMonths,:LoanEndDate,:Party,:Warrantor,"
                           ":LoanAmount,:LoanAnnualRate,:PayMode,:TotalTimes,:PayPeriod,:EveryAmount,:LoanAssetID,"
                           ":LeftTimes,:LeftAmount,:BalloonEnd,:RateType,:FirstPayDate)"),
            values);
        global.ExecSql(QStringLiteral("INSERT INTO AcctRightDebtRate (AcctID,ChangeDate,AnnualRate)"
                                      " VALUES (:AcctID,:ChangeDate,:AnnualRate)"),
                       QVariantList{FID, ToVariant(LoanOpenDate()), ToVariant(LoanAnnualRate())});
        global.CommitTrans(ticket);
    } catch (const std::exception &e) {
        RestoreAfterFailedAdd(oldId, oldListOrder);
        global.RollBackTrans(ticket, e, Unit(), QStringLiteral("TAcctRightDebtItem.Add"));
    }
}

void TAcctRightDebtItem::Update()
{
    TGlobalObject &global = Global();
    int ticket = 0;
    global.BeginTrans(ticket);
    try {
        EnsureExtend();
        QVariantList values = RightDebtValues(*this);
        values << FID;
        global.ExecSql(
            QStringLiteral("Update AcctRightDebt set RightDebtAttr=:RightDebtAttr,LoanOpenDate=:LoanOpenDate,"
                           "LoanMonths=:LoanMonths,LoanEndDate=:LoanEndDate,Party=:Party,Warrantor=:Warrantor,"
                           "LoanAmount=:LoanAmount,LoanAnnualRate=:LoanAnnualRate,PayMode=:PayMode,TotalTimes=:TotalTimes,"
                           "PayPeriod=:PayPeriod,EveryAmount=:EveryAmount,LoanAssetID=:LoanAssetID,LeftTimes=:LeftTimes,"
                           "LeftAmount=:LeftAmount,BalloonEnd=:BalloonEnd,RateType=:RateType,FirstPayDate=:FirstPayDate"
                           " WHERE AcctID=:AcctID"),
            values);
        TAcctBasicItem::Update();
        global.CommitTrans(ticket);
    } catch (const std::exception &e) {
        global.RollBackTrans(ticket, e, Unit(), QStringLiteral("TAcctRightDebtItem.Update"));
    }
}

void TAcctRightDebtItem::Delete()
{
    RefuseDeleteWithoutTranDeleter();
    TGlobalObject &global = Global();
    VtInTrans(global, Unit(), QStringLiteral("TAcctRightDebtItem.Delete"), [&] {
        global.ExecSql(QStringLiteral("delete from  AcctRightDebt where AcctID=:id"), QVariantList{FID});
        global.ExecSql(QStringLiteral("delete from  AcctRightDebtRate where AcctID=:id"), QVariantList{FID});
        TAcctBasicItem::Delete();
    });
}

TAcctRightItem::TAcctRightItem()
{
    FAcctType = 43;
}

TAcctDebtItem::TAcctDebtItem()
{
    FAcctType = 52;
}

// --- other kinds ---------------------------------------------------------------------------

TAcctCarItem::TAcctCarItem()
{
    FAcctType = 41;
}

TAcctHouseItem::TAcctHouseItem()
{
    FAcctType = 42;
}

TAcctValuableItem::TAcctValuableItem()
{
    FAcctType = 44;
    FAcctCategory = acgOtherAsset;
    FAcctClass1 = ac1Asset;
    FAcctClass2 = ac2FixAsset;
}

bool TAcctValuableItem::AllowTranType(TTranType value) const
{
    return InRange(value, ttValuableBuy, ttValuableAdd);
}

TAcctInventoryItem::TAcctInventoryItem()
{
    FAcctType = 40;
    FAcctCategory = acgOtherAsset;
    FAcctClass1 = ac1Asset;
    FAcctClass2 = ac2FixAsset;
}

// --- insurance -------------------------------------------------------------------------

TAcctInsureItem::TAcctInsureItem()
    : FInsureClass(QStringLiteral("人身保险")),
      FInsureType(QStringLiteral("终身寿险")),
      FInsureOpenDate(EmptyDate()),
      FInsureEndDate(EmptyDate())
{
    FAcctType = 24;
    FAcctCategory = acgInvest;
    FAcctClass1 = ac1Asset;
    FAcctClass2 = ac2LongInvest;
}

void TAcctInsureItem::Assign(const TPersistent &source)
{
    const auto *i = dynamic_cast<const TAcctInsureItem *>(&source);
    if (i) {
        FInsureClass = i->InsureClass();
        FInsureType = i->InsureType();
        FInsureInstitution = i->InsureInstitution();
        FInsureOwner = i->InsureOwner();
        FBeneficiary = i->Beneficiary();
        FInsurer = i->Insurer();
        FInsureAmount = i->InsureAmount();
        FInsureOpenDate = i->InsureOpenDate();
        FInsureEndDate = i->InsureEndDate();
        FFeeYear = i->FeeYear();
        FLifeTime = i->LifeTime();
        FInsurePaper = i->InsurePaper();
        FInsureCity = i->InsureCity();
        FCashValue = i->CashValue();
    }
    TAcctBasicItem::Assign(source);
    if (i)
        FExtendLoaded = true;
}

bool TAcctInsureItem::AllowTranType(TTranType value) const
{
    return InRange(value, ttInsurePay, ttInsureAdjust) || value == ttInsureBonus;
}

bool TAcctInsureItem::GetIsCapitalAccount() const
{
    return CashValue();
}

void TAcctInsureItem::LoadExtend()
{
    auto q = Global().OpenSql(QStringLiteral("SELECT * FROM AcctInsure WHERE AcctID=:AcctID"), QVariantList{FID});
    if (!q->IsEmpty()) {
        FInsureClass = NullToStr(q->Value(QStringLiteral("InsureClass")));
        FInsureType = NullToStr(q->Value(QStringLiteral("InsureType")));
        FInsureInstitution = NullToStr(q->Value(QStringLiteral("InsureInstitution")));
        FInsureOwner = NullToStr(q->Value(QStringLiteral("InsureOwner")));
        FBeneficiary = NullToStr(q->Value(QStringLiteral("Beneficiary")));
        FInsurer = NullToStr(q->Value(QStringLiteral("Insurer")));
        FInsureAmount = NullToCurr(q->Value(QStringLiteral("InsureAmount")));
        FInsureOpenDate = NullToDate(q->Value(QStringLiteral("InsureOpenDate")));
        FInsureEndDate = NullToDate(q->Value(QStringLiteral("InsureEndDate")));
        FFeeYear = NullToInt(q->Value(QStringLiteral("FeeYear")));
        FLifeTime = NullToBool(q->Value(QStringLiteral("LifeTime")));
        FInsurePaper = NullToStr(q->Value(QStringLiteral("InsurePaper")));
        FInsureCity = NullToStr(q->Value(QStringLiteral("InsureCity")));
        FCashValue = NullToBool(q->Value(QStringLiteral("CashValue")));
    }
    Global().CloseSql(q);
    FExtendLoaded = true;
}

namespace {

QVariantList InsureValues(const TAcctInsureItem &i)
{
    return {i.InsureClass(),       i.InsureType(),         i.InsureInstitution(), i.InsureOwner(),
            i.Beneficiary(),       i.Insurer(),            ToVariant(i.InsureAmount()), ToVariant(i.InsureOpenDate()),
            ToVariant(i.InsureEndDate()), i.FeeYear(),            i.LifeTime(),          i.InsurePaper(),
            i.InsureCity(),        i.CashValue()};
}

} // namespace

void TAcctInsureItem::Add()
{
    TGlobalObject &global = Global();
    const int oldId = FID;
    const Money oldListOrder = FListOrder;
    int ticket = 0;
    global.BeginTrans(ticket);
    try {
        EnsureExtend();
        TAcctBasicItem::Add();
        QVariantList values{FID};
        values << InsureValues(*this);
        global.ExecSql(QStringLiteral("INSERT INTO AcctInsure (AcctID,InsureClass,InsureType,InsureInstitution,"
                                      "InsureOwner,Beneficiary,Insurer,InsureAmount,InsureOpenDate,"
                                      "InsureEndDate,FeeYear,LifeTime,InsurePaper,InsureCity,CashValue)"
                                      " VALUES (:AcctID,:InsureClass,:InsureType,:InsureInstitution,"
                                      ":InsureOwner,:Beneficiary,:Insurer,:InsureAmount,:InsureOpenDate,"
                                      ":InsureEndDate,:FeeYear,:LifeTime,:InsurePaper,:InsureCity,:CashValue)"),
                       values);
        global.CommitTrans(ticket);
    } catch (const std::exception &e) {
        RestoreAfterFailedAdd(oldId, oldListOrder);
        global.RollBackTrans(ticket, e, Unit(), QStringLiteral("TAcctInsureItem.Add"));
    }
}

void TAcctInsureItem::Update()
{
    TGlobalObject &global = Global();
    int ticket = 0;
    global.BeginTrans(ticket);
    try {
        EnsureExtend();
        QVariantList values = InsureValues(*this);
        values << FID;
        global.ExecSql(QStringLiteral("Update AcctInsure set InsureClass=:InsureClass,InsureType=:InsureType,"
                                      "InsureInstitution=:InsureInstitution,InsureOwner=:InsureOwner,"
                                      "Beneficiary=:Beneficiary,Insurer=:Insurer,InsureAmount=:InsureAmount,"
                                      "InsureOpenDate=:InsureOpenDate,InsureEndDate=:InsureEndDate,FeeYear=:FeeYear,"
                                      "LifeTime=:LifeTime,InsurePaper=:InsurePaper,"
                                      "InsureCity=:InsureCity,CashValue=:CashValue WHERE AcctID=:AcctID"),
                       values);
        TAcctBasicItem::Update();
        global.CommitTrans(ticket);
    } catch (const std::exception &e) {
        global.RollBackTrans(ticket, e, Unit(), QStringLiteral("TAcctInsureItem.Update"));
    }
}

void TAcctInsureItem::Delete()
{
    RefuseDeleteWithoutTranDeleter();
    TGlobalObject &global = Global();
    VtInTrans(global, Unit(), QStringLiteral("TAcctInsureItem.Delete"), [&] {
        global.ExecSql(QStringLiteral("delete from  AcctInsure where AcctID=:id"), QVariantList{FID});
        TAcctBasicItem::Delete();
    });
}
