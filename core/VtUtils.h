// Enumerations, plain records and value helpers that the whole program shares.
//
// Every enumeration is identified by its ordinal, counting from 0 in the order
// listed; wherever one is stored in a book table or a file, the ordinal is
// stored as an integer. The value names are program identifiers only.
#pragma once

#include "VtDateValue.h"
#include "VtError.h"
#include "VtMoney.h"

#include <QStringList>
#include <QVariant>
#include <optional>

// ---------------------------------------------------------------------------
// Enumerations

template <class E>
struct VtEnumInfo;

#define VT_ENUM_VALUE_(v) v,
#define VT_ENUM_NAME_(v) #v,
// Declares an enumeration and its table of identifiers; other units declare
// their own enumerations through it too.
#define VT_DECLARE_ENUM(Type, LIST)                                                    \
    enum Type : int { LIST(VT_ENUM_VALUE_) };                                          \
    template <>                                                                        \
    struct VtEnumInfo<Type>                                                            \
    {                                                                                  \
        static constexpr const char *Names[] = {LIST(VT_ENUM_NAME_)};                  \
        static constexpr int Count = int(sizeof(Names) / sizeof(Names[0]));           \
    };

// The identifier of a value ("ttCardCash"), '' for an ordinal outside the type.
template <class E>
QString VtEnumName(E value)
{
    const int i = int(value);
    if (i < 0 || i >= VtEnumInfo<E>::Count)
        return QString();
    return QString::fromLatin1(VtEnumInfo<E>::Names[i]);
}

template <class E>
constexpr int VtEnumCount()
{
    return VtEnumInfo<E>::Count;
}

// A stored ordinal as a value of the type; empty when it is outside the type
// (the callers decide what such a value becomes).
template <class E>
constexpr std::optional<E> VtEnumFromOrdinal(int ordinal)
{
    if (ordinal < 0 || ordinal >= VtEnumInfo<E>::Count)
        return std::nullopt;
    return E(ordinal);
}

#define VT_ENUM_TAccountCategory(X) \
    X(acgCashBank) X(acgInvest) X(acgOtherAsset) X(acgDebt) X(acgRegister) X(acgNone)

VT_DECLARE_ENUM(TAccountCategory, VT_ENUM_TAccountCategory)

#define VT_ENUM_TAccountClass1(X) \
    X(ac1Asset) X(ac1Debt) X(ac1AssetDebt) X(ac1Contingent) X(ac1None)

VT_DECLARE_ENUM(TAccountClass1, VT_ENUM_TAccountClass1)

#define VT_ENUM_TAccountClass2(X) \
    X(ac2CurrentAsset) X(ac2LongInvest) X(ac2FixAsset) X(ac2RightAsset) X(ac2CurrentDebt) \
    X(ac2LongDebt) X(ac2CurrentAssetDebt) X(ac2LongAssetDebt) X(ac2None)

VT_DECLARE_ENUM(TAccountClass2, VT_ENUM_TAccountClass2)

#define VT_ENUM_TAcctGroupType(X) \
    X(agtComm) X(agtYkt) X(agtCurrentYbt) X(agtFixYbt) X(agtDualCard)

VT_DECLARE_ENUM(TAcctGroupType, VT_ENUM_TAcctGroupType)

#define VT_ENUM_TObjeType(X) \
    X(otCurrency) X(otSecurity) X(otOpenFund) X(otBond) X(otInventory) X(otOtherInve) \
    X(otBankFinance) X(otGold) X(otNone)

VT_DECLARE_ENUM(TObjeType, VT_ENUM_TObjeType)

#define VT_ENUM_TRecordAttr(X) \
    X(raSingle) X(raMultiMaster) X(raMultiSlave) X(raMultiRecord)

VT_DECLARE_ENUM(TRecordAttr, VT_ENUM_TRecordAttr)

#define VT_ENUM_TDataEnterWay(X) \
    X(iwHand) X(iwPlan) X(iwComm) X(iwBank) X(iwNet) X(iwMobile)

VT_DECLARE_ENUM(TDataEnterWay, VT_ENUM_TDataEnterWay)

#define VT_ENUM_TActionState(X) \
    X(asAdd) X(asUpdate) X(asDelete) X(asBrowse) X(asReplace)

VT_DECLARE_ENUM(TActionState, VT_ENUM_TActionState)

#define VT_ENUM_TTranSenderType(X) \
    X(tstNone) X(tstAccount) X(tstCateGory) X(tstReport) X(tstFind) X(tsPlan) X(tsDetail) \
    X(tstRegister)

VT_DECLARE_ENUM(TTranSenderType, VT_ENUM_TTranSenderType)

#define VT_ENUM_TEnterWay(X) \
    X(ewDebit) X(ewCredit) X(ewBoth)

VT_DECLARE_ENUM(TEnterWay, VT_ENUM_TEnterWay)

#define VT_ENUM_TInveBuySellFlag(X) \
    X(ssbBuy) X(ssbSell)

VT_DECLARE_ENUM(TInveBuySellFlag, VT_ENUM_TInveBuySellFlag)

#define VT_ENUM_TPlanFreqUnit(X) \
    X(pruOnce) X(pruDay) X(pruWeek) X(pruHalfMonth) X(pruMonth) X(pruHalfYear) X(pruYear)

VT_DECLARE_ENUM(TPlanFreqUnit, VT_ENUM_TPlanFreqUnit)

#define VT_ENUM_TAlertType(X) \
    X(alPlan) X(alEvent) X(alBalance) X(alOverDraft) X(alCurrency) X(alSecurity) X(alOpenFund) \
    X(alGoal) X(alInex) X(alBudget) X(alGold) X(alBirthDay) X(alFollowUp) X(alBudgetInex)

VT_DECLARE_ENUM(TAlertType, VT_ENUM_TAlertType)

#define VT_ENUM_TAlertWay(X) \
    X(awTopHint) X(awList) X(awBallon)

VT_DECLARE_ENUM(TAlertWay, VT_ENUM_TAlertWay)

#define VT_ENUM_TDepoType(X) \
    X(ftzczq) X(ftlczq) X(ftdhlb) X(ftcbqx) X(ftzclq) X(ftjycx) X(fthqck) X(fttzck)

VT_DECLARE_ENUM(TDepoType, VT_ENUM_TDepoType)

#define VT_ENUM_TReportGroup(X) \
    X(rgNone) X(rgGroup) X(rgInex) X(rgPayee) X(rgAcct) X(rgTranTag) X(rgTranNum) X(rgCurrency) \
    X(rgBank)

VT_DECLARE_ENUM(TReportGroup, VT_ENUM_TReportGroup)

#define VT_ENUM_TReportInexRank(X) \
    X(rrGroup) X(rrClass1) X(rrClass2)

VT_DECLARE_ENUM(TReportInexRank, VT_ENUM_TReportInexRank)

#define VT_ENUM_TReportSection(X) \
    X(rsNone) X(rsMonth) X(rsQuarter) X(rsHalfYear) X(rsYear)

VT_DECLARE_ENUM(TReportSection, VT_ENUM_TReportSection)

#define VT_ENUM_TChartStyle(X) \
    X(csDefault) X(csBar) X(csPie) X(csLine)

VT_DECLARE_ENUM(TChartStyle, VT_ENUM_TChartStyle)

#define VT_ENUM_TThemeKind(X) \
    X(tcNormal) X(tcBlue) X(tcNavy) X(tcGreen) X(tcyellow) X(tcred) X(tcBlueGreen)

VT_DECLARE_ENUM(TThemeKind, VT_ENUM_TThemeKind)

#define VT_ENUM_TVtArrowPosition(X) \
    X(capTopLeft) X(capTopRight) X(capTopCenter) X(capBottomLeft) X(capBottomCenter) \
    X(capBottomRight)

VT_DECLARE_ENUM(TVtArrowPosition, VT_ENUM_TVtArrowPosition)

#define VT_ENUM_TTranType(X) \
    X(ttNone) X(ttAdjust) X(ttIncome) X(ttExpense) X(ttSplit) X(ttTransfer) X(ttExchange) \
    X(ttBalance) X(ttFixDeposit) X(ttFixWithDraw) X(ttFixExtend) X(ttForeign) X(ttSecuAdjust) \
    X(ttSecuBuy) X(ttSecuSell) X(ttSecuDonate) X(ttSecuMatch) X(ttSecuNew) X(ttSecuBonus) \
    X(ttSecuMature) X(ttSecuRight) X(ttRightNoUse) X(ttFundAdjust) X(ttFundBuy) X(ttFundSell) \
    X(ttFundBonus) X(ttFundReInvest) X(ttFundTransfer) X(ttBondAdjust) X(ttBondBuy) X(ttBondSell) \
    X(ttBondMature) X(ttBondWithDraw) X(ttBondBonus) X(ttOtherInveBuy) X(ttOtherInveSell) \
    X(ttOtherInveAdjust) X(ttOtherInveInex) X(ttOtherInveReInvest) X(ttInsurePay) X(ttInsureGather) \
    X(ttInsureCancel) X(ttInsureAdjust) X(ttLend) X(ttBorrow) X(ttGather) X(ttPay) X(ttPeriodGather) \
    X(ttPeriodPay) X(ttBadDebt) X(ttRightDebtInex) X(ttPayForRepaid) X(ttReimburse) X(ttBankBuy) \
    X(ttBankWithDraw) X(ttBankBonus) X(ttBankAdjust) X(ttGoldAdjust) X(ttGoldBuy) X(ttGoldSell) \
    X(ttGoldBonus) X(ttDeposit) X(ttWithDraw) X(ttValuableBuy) X(ttValuableSell) X(ttValuableInex) \
    X(ttValuableAdjust) X(ttValuableAdd) X(ttInsureBonus) X(ttFundNew) X(ttFundSplit) \
    X(ttSecuRightBuy) X(ttSecuRightSell) X(ttCardPeriod) X(ttCardPay) X(ttCardCash)

VT_DECLARE_ENUM(TTranType, VT_ENUM_TTranType)

#define VT_ENUM_TPageTag(X) \
    X(ptHomePage) X(ptFuncMapPage) X(ptSecuObjectPage) X(ptCurrencyPage) X(ptSecurityObjectPage) \
    X(ptOpenFundObjectPage) X(ptBondObjectPage) X(ptIntrustObjectPage) X(ptFinanceObjectPage) \
    X(ptFICompanyPage) X(ptFIBankCardPage) X(ptFITaxPage) X(ptGoldObjectPage) X(ptFISecurityFeePage) \
    X(ptFISecuRightPage) X(ptFIBankRatePage) X(ptFIInsurePage) X(ptFIIntrustPage) X(ptFIBondPage) \
    X(ptOtherInveObjectPage) X(ptContactHomePage) X(ptContactPersonPage) X(ptContactOrganPage) \
    X(ptContactBankPage) X(ptContactSecurityPage) X(ptContactOpenFundPage) X(ptContactInsurePage) \
    X(ptContactDetailPage) X(ptInexCategoryPage) X(ptInexCategoryDetailPage) X(ptPlanListPage) \
    X(ptAcctListPage) X(ptAcctGridListPage) X(ptAcctEnterListPage) X(ptSpendBookPage) \
    X(ptInveBookPage) X(ptWasteBookPage) X(ptAcctCashPage) X(ptAcctCashDetailPage) X(ptAcctJuanPage) \
    X(ptAcctCardPage) X(ptAcctCardDetailPage) X(ptAcctCurrentPage) X(ptAcctCurrentDetailPage) \
    X(ptAcctFixPage) X(ptAcctFixListPage) X(ptAcctFixDetailPage) X(ptAcctForeignPage) \
    X(ptAcctForeignDetailPage) X(ptAcctSecuCashPage) X(ptAcctSecuCashDetailPage) \
    X(ptAcctSecurityPage) X(ptAcctSecurityDetailPage) X(ptAcctOpenFundPage) \
    X(ptAcctOpenFundDetailPage) X(ptAcctBondPage) X(ptAcctBondDetailPage) X(ptAcctBankFinancePage) \
    X(ptAcctGoldPage) X(ptAcctTrustPage) X(ptAcctFuturePage) X(ptAcctCarPage) X(ptAcctHousePage) \
    X(ptAcctValuablePage) X(ptAcctOtherInvePage) X(ptAcctOtherInveDetailPage) X(ptAcctInsurePage) \
    X(ptAcctInsureDetailPage) X(ptAcctRightDebtPage) X(ptAcctRightDebtDetailPage) X(ptAcctDebtPage) \
    X(ptAcctDebtDetailPage) X(ptAcctRightPage) X(ptAcctRightDetailPage) X(ptAcctVoucherPage) \
    X(ptAcctVoucherDetailPage) X(ptAcctRegisterPage) X(ptAcctRegisterDetailPage) X(ptCalendarPage) \
    X(ptGoalListPage) X(ptBudgetItemPage) X(ptInventoryPage) X(ptReportCenterPage) \
    X(ptReportYearInexPage) X(ptReportMasterInexPage) X(ptReportDetailInexPage) \
    X(ptReportDetailCashTranPage) X(ptReportCompareInexPage) X(ptReportPayeeInexPage) \
    X(ptReportBudgetInexPage) X(ptReportMarginCostPage) X(ptReportForeignDetailPage) \
    X(ptReportForeignPage) X(ptReportSecurityPage) X(ptReportSecurityDetailPage) \
    X(ptReportOpenFundPage) X(ptReportOpenFundDetailPage) X(ptReportBondPage) \
    X(ptReportBondDetailPage) X(ptReportMasterInvestPage) X(ptReportYearInvestPage) \
    X(ptReportDetailInvestPage) X(ptReportInvestInexPage) X(ptReportInvestTrendPage) \
    X(ptReportBalancePage) X(ptReportMonthAssetPage) X(ptReportCashBalancePage) \
    X(ptReportInventoryPage) X(ptReportDebtRightPage) X(ptReportOtherInvePage) \
    X(ptReportFinanceIndexPage) X(ptPlanCenterPage) X(ptCFPFamilyPage) X(ptCFPSalaryPage) \
    X(ptCFPOtherIncomePage) X(ptCFPLiveExpensePage) X(ptCFPOtherExpensePage) \
    X(ptCFPEducationExpensePage) X(ptCFPBaseParamPage) X(ptCFPCashForecastPage) \
    X(ptCFPAssetForecastPage) X(ptOnlineCenterPage) X(ptSyncCenterPage) X(ptUpdatePricePage) \
    X(ptSyncoraPage)

VT_DECLARE_ENUM(TPageTag, VT_ENUM_TPageTag)


// ---------------------------------------------------------------------------
// Records

// The balance change that a posted ledger line hands to the owning account.
struct TBalanceMsg
{
    TDateTime TranDate;
    TTranType TranType = ttNone;
    int CurrID = 0;
    Money Debit;             // amount into the account
    Money Credit;            // amount out of the account
    int ObjeID = 0;          // held object the line moves, 0 for none
    Money Quantity;          // quantity of the object moved
    Money Amount;            // cost amount of the object moved
    TActionState Action = asAdd;
};

// An alert request handed to the alert model.
struct TAlertMsg
{
    TDateTime TranDate;
    TAlertType AlertType = alPlan;
    int ObjecID = 0;         // the account, category or object concerned
    int CurrID = 0;
    Money Amount;            // amount to compare with the alert's limit
    QString ParamA;
    QString ParamB;
};

// The net-worth totals that the account list fills.
struct TAcctBalanceType
{
    // one total per account kind
    Money Cash, Juan, Current, Fix, Foreign, SecuCash, Security, OpenFund, Bond, OtherInve,
        Insure, CInsure, SInsure, Bank, Gold, Trust, Future, Inventory, Valuable, Car, House,
        Right, Card, Debt;
    // one per account category
    Money acgCashBank, acgInvest, acgOtherAsset, acgDebt;
    // the sums
    Money AssetSum, DebtSum, TotalBalalance;
};

// A money value or a date-time as the value of a statement's parameter.
inline QVariant ToVariant(Money value)
{
    return QVariant::fromValue(value);
}
inline QVariant ToVariant(const TDateTime &value)
{
    return QVariant::fromValue(value);
}

// ---------------------------------------------------------------------------
// Sentinels

// The empty date 1949-10-01, the value of a missing or unreadable date.
TDateTime EmptyDate();
// 1949-10-01 00:00:00.000.
TDateTime EmptyDateTime();
// The open end of date filters, 2999-12-31.
TDateTime MaxDate();

// ---------------------------------------------------------------------------
// Readers of query fields. They never raise: null, empty or unconvertible
// values give their default. They act on the value and its type: a REAL reads
// through its shortest decimal text written out without exponent (12.0 reads
// as "12", 2000000.0 as "2000000"), a text as written.

QString NullToStr(const QVariant &v);
QString VarToStrDef(const QVariant &v);
int NullToInt(const QVariant &v);
int VarToIntDef(const QVariant &v);
Money NullToCurr(const QVariant &v);
Money VarToCurrDef(const QVariant &v);
double NullToFloat(const QVariant &v);
double VarToFloatDef(const QVariant &v);
bool NullToBool(const QVariant &v);
bool VarToBoolDef(const QVariant &v);
TDateTime NullToDate(const QVariant &v);
TDateTime VarToDateDef(const QVariant &v);
TDateTime NullToDateTime(const QVariant &v);
TDateTime VarToDateTimeDef(const QVariant &v);
// VarToDateDef as "YYYY-MM-DD" (null gives "1949-10-01").
QString VarToDateStr(const QVariant &v);
QString VarToMoneyStr(const QVariant &v, bool blankZero);

// ---------------------------------------------------------------------------
// Text, number and date helpers

// Loose date and date-time parser; raises EVtError on parts that are not
// numbers and on an impossible time (an impossible date is clamped).
TDateTime TextToDateTime(const QString &text);
// Encodes a date, cutting the day to the month's length; 2000-01-01 when the
// month or year is impossible or the day is 0.
TDateTime SafeEncodeDate(quint16 year, quint16 month, quint16 day);
QString DateToSqlStr(const TDateTime &date);
// "\"YYYY-MM-DD 00:00:00\"" for SQL text that compares date-time columns.
QString DateToSqlLiteral(const TDateTime &date);
QString HideEmptyDate(const QString &dateText);
QString TwoDigitStr(int value);
QString IntToText(int value);
QString IntToStrBlank(int value);
QString FloatToStrBlank(double value);
QString MoneyToStr(double value, bool blankZero);
QString MoneyToStr(Money value, bool blankZero);
QString TextToMoneyStr(const QString &text, bool blankZero);
// A typed number: full-width digits and point, one leading currency sign
// ("￥12.5") and thousands separators between groups of three ("1,234.5") are
// read; any other text, "12,5" and "12.5元" among them, reads as 0.
double TextToFloat(const QString &text);
// A typed amount in the forms TextToFloat reads, exactly to four decimals;
// empty (with the reason in Error) for text that is not a number, for ''
// and for an amount beyond Money::EntryLimitUnits.
std::optional<Money> VtAmountFromText(const QString &text, QString *error = nullptr);
// The amount a typed or shown figure reads, in the same forms, with no entry
// limit (a grid may show a computed total beyond it): the one reader of the
// money cells and money editors. Empty for '' and for any other text
// ("12,5" is no amount, never 125).
std::optional<Money> VtMoneyFromText(const QString &text);
// "金额必须是有效的数字": the rules' message for an amount that is not a number.
QString VtAmountTextError();
int TextToInt(const QString &text);
bool IsNumericText(const QString &text);
QString SqlCaseWhen(const QString &condition, const QString &thenExpr, const QString &elseExpr);
QString FileNameNoExt(const QString &path);
QString RightChars(const QString &text, int count);
// A caption of two parts as shown on screen, "支出：餐饮" (a kind and its
// category, a member and an insurance kind, an account's type and name):
// joined by the full-width colon; the head alone when the tail is blank.
QString VtJoinCaption(const QString &head, const QString &tail);
// The order the program sorts texts in (a grid's column, a group's
// captions): Chinese by pinyin, digit runs as numbers ("第2期" before
// "第10期"). A book's connection sorts by the same rule as the collation
// VTTEXT, so a list sorted by its statement comes in the grid's order.
int VtCompareText(QStringView a, QStringView b);
// True when a cell's text holds the text looked for, as a find matches
// cells (case aside). A book's connection matches by the same rule in
// VTCONTAINS(text, part), and shows an amount as a grid's money column
// shows it in VTMONEYTEXT(amount, places) (MoneyToStr, zero blank, then the
// column's VtFormatMoney), so a find run by a list's statement finds the
// rows a grid would.
bool VtTextContains(QStringView text, QStringView part);
void ClearAcctBalance(TAcctBalanceType &value);
QString AcctTypeListSql(TAccountCategory category);
// Digest of a book password; '' for an empty password.
QString PasswordDigest(const QString &password);

// The shortest decimal text of a double that reads back as the same double
// ("12", "0.30000000000000004", "1e+20").
QString VtShortestDoubleText(double value);

// Raises a new EVtError whose message is E's message, then CR "单元名称:" unit,
// CR "过程名称:" procedure, CR and the extra text (CR is character 13 alone).
[[noreturn]] void RaiseError(const std::exception &e, const QString &unitName,
                             const QString &procName, const QString &extra = QString());
