/*
 * Maps an account's numeric type code to its item class, display caption, code word and page
 * through one fixed table. The type lookups search the table by code and answer null or an empty
 * string when no row matches. The page lookup starts from an account ID instead: it finds the
 * account in the global object's list, then uses its type to reach the same table.
 */
#include "VtRelation.h"

namespace {

struct TAcctTypeRow
{
    // Must be unique: the search stops at the first match, so a second row with the same code
    // would never be reached.
    int Code;
    // Null for codes 1 and 2, which have a caption and a page but no item class.
    TAcctItemClass ItemClass;
    const char *Caption; // UTF-8
    const char *CodeWord;
    // Types may share a page: 43 and 52 both use ptAcctRightDebtPage, while 80 uses
    // ptAcctCashPage.
    TPageTag Page;
};

const std::vector<TAcctTypeRow> &AcctTypeRows()
{
    // Built on the first call and kept until the program ends, so the row pointers FindRow hands
    // out stay valid.
    static const std::vector<TAcctTypeRow> rows = {
        {1, nullptr, "账户组", "Group", ptAcctCashPage},
        {2, nullptr, "多户卡", "Multi", ptAcctCashPage},
        {10, AcctItemClass<TAcctCashItem>(), "现金", "Cash", ptAcctCashPage},
        {11, AcctItemClass<TAcctCurrentItem>(), "活期", "Current", ptAcctCurrentPage},
        {12, AcctItemClass<TAcctFixItem>(), "定期", "Fix", ptAcctFixPage},
        {13, AcctItemClass<TAcctForeignItem>(), "外汇交易", "Foreign", ptAcctForeignPage},
        {14, AcctItemClass<TAcctSecuCashItem>(), "证券资金", "SecuCash", ptAcctSecuCashPage},
        {15, AcctItemClass<TAcctJuanItem>(), "储值", "Juan", ptAcctJuanPage},
        {20, AcctItemClass<TAcctSecurityItem>(), "股票", "Security", ptAcctSecurityPage},
        {21, AcctItemClass<TAcctOpenFundItem>(), "基金", "OpenFund", ptAcctOpenFundPage},
        {22, AcctItemClass<TAcctBondItem>(), "债券", "Bond", ptAcctBondPage},
        {23, AcctItemClass<TAcctOtherInveItem>(), "其它投资", "OtherInve", ptAcctOtherInvePage},
        {24, AcctItemClass<TAcctInsureItem>(), "保险", "Insure", ptAcctInsurePage},
        {25, AcctItemClass<TAcctBankItem>(), "银行理财产品", "BankFinance", ptAcctBankFinancePage},
        {26, AcctItemClass<TAcctGoldItem>(), "黄金", "Gold", ptAcctGoldPage},
        {27, AcctItemClass<TAcctTrustItem>(), "信托", "Trust", ptAcctTrustPage},
        {28, AcctItemClass<TAcctFutureItem>(), "期货", "Future", ptAcctFuturePage},
        {40, AcctItemClass<TAcctInventoryItem>(), "实物资产", "Inventory", ptAcctCashPage},
        {41, AcctItemClass<TAcctCarItem>(), "汽车", "Car", ptAcctCarPage},
        {42, AcctItemClass<TAcctHouseItem>(), "房产", "House", ptAcctHousePage},
        {43, AcctItemClass<TAcctRightItem>(), "债权", "Right", ptAcctRightDebtPage},
        {44, AcctItemClass<TAcctValuableItem>(), "重大资产", "Valuable", ptAcctValuablePage},
        {50, AcctItemClass<TAcctCardItem>(), "信用卡", "Card", ptAcctCardPage},
        {52, AcctItemClass<TAcctDebtItem>(), "借款和按揭", "Debt", ptAcctRightDebtPage},
        {80, AcctItemClass<TAcctRightDebtItem>(), "债权债务", "RightDebt", ptAcctCashPage},
    };
    return rows;
}

const TAcctTypeRow *FindRow(int acctType)
{
    for (const TAcctTypeRow &row : AcctTypeRows())
        if (row.Code == acctType)
            return &row;
    return nullptr;
}

} // namespace

TAcctItemClass GetAcctItemClass(int acctType)
{
    const TAcctTypeRow *row = FindRow(acctType);
    // A null answer means either an unknown code or a row without a class (1 or 2).
    return row ? row->ItemClass : nullptr;
}

QString GetAcctTypeName(int acctType)
{
    const TAcctTypeRow *row = FindRow(acctType);
    // The caption holds Chinese text in UTF-8, so it can't be read as Latin-1 like the code word.
    return row ? QString::fromUtf8(row->Caption) : QString();
}

QString GetAcctTypeCode(int acctType)
{
    const TAcctTypeRow *row = FindRow(acctType);
    return row ? QString::fromLatin1(row->CodeWord) : QString();
}

// Takes an account ID, not a type code. Falls back to the cash page when there is no global object
// or account list, no account has the ID, or its type has no row. An account of type 41 gives
// ptAcctCarPage.
TPageTag GetAcctPageTag(int acctId)
{
    TGlobalObject *global = VtGlobalObject();
    TAccount *accounts = global ? AcctList(*global) : nullptr;
    if (!accounts)
        return ptAcctCashPage;
    for (int i = 0; i < accounts->Count(); ++i) {
        const TAcctBasicItem *account = accounts->Items(i);
        if (account->ID() == acctId) {
            const TAcctTypeRow *row = FindRow(account->AcctType());
            return row ? row->Page : ptAcctCashPage;
        }
    }
    return ptAcctCashPage;
}
