// Reading the detail XML a sync plug-in hands back: the document's records
// and the small readers of their texts (dates, amounts, type texts). The XML
// comes from scraped web pages and bank files, so every reader takes any text
// without raising. A date or amount it cannot read is answered as none, and
// the page refuses that record; codes it cannot read count as 0.
#pragma once

#include "VtDateValue.h"
#include "VtMoney.h"
#include "VtOutsideText.h"
#include "VtUtils.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// One record: a child of TranList, whatever its element name. Only the
// elements the import page reads are kept (the first of each name), with the
// four attributes it uses. Names are compared exactly, letter case included.
struct TSyncDetailRecord
{
    QHash<QString, QString> Texts;
    QString TypeID;      // TranType/@TypeID
    bool HasTypeID = false;
    QString SubCategory; // Category/@SubCategory
    bool HasSubCategory = false;
    QString CateType;    // Category/@CateType
    QString AcctTypeA;   // AcctA/@AcctType
    QString AcctTypeB;   // AcctB/@AcctType

    bool Has(const QString &element) const { return Texts.contains(element); }
    QString Text(const QString &element) const { return Texts.value(element); }
};

struct TSyncDetailDocument
{
    // False for an empty text or one VtCheckDetailXml refuses; nothing else
    // is then filled.
    bool Valid = false;
    QString Vendor;
    QString FromDate;
    QString EndDate;
    QList<TSyncDetailRecord> Records;
};

// The elements of a record the page reads, in the review grid's order.
const QStringList &VtSyncDetailElements();

TSyncDetailDocument VtReadSyncDetail(const QString &xml);

// TranDate: a text holding "-" or "/" or exactly eight characters long is a
// date with the year first or eight digits, a time allowed
// (VtReadOutsideDate); any other text is a day number since 1899-12-30. None
// for a day the calendar does not have, for text that reads neither way and
// for a day number outside the years 1 to 9999.
std::optional<TDateTime> VtSyncReadDate(const QString &text);
// An amount: an empty text is 0; otherwise an outside amount
// (VtReadOutsideAmount: "1,234.50", "￥12" and "(30.00)" read). None, with
// the reason in error, for text that is no amount ("30元", "RMB 12.00") or
// one at or beyond the book's entry limit.
std::optional<Money> VtSyncReadMoney(const QString &text, QString *error = nullptr);
// CateType: 1 expense, any other number as it is; absent or unreadable 0.
int VtSyncReadCateType(const QString &text);
// AcctType: the account type code; absent or unreadable 0.
int VtSyncReadAcctType(const QString &text);
// TypeID: the transaction type it names; unreadable is ttNone.
TTranType VtSyncReadTypeID(const QString &text);
// The category name of a record: SubCategory when present, else the text.
QString VtSyncCategoryName(const TSyncDetailRecord &record);
// The running balance: Balance, else TranBalance (what the plug-ins write).
QString VtSyncBalanceText(const TSyncDetailRecord &record);

// The review grid's type texts in drop-down order, and the type a text sets
// (any text not in the list sets ttAdjust).
const QStringList &VtSyncTypeTexts();
TTranType VtSyncTypeFromText(const QString &text);

// Account types by the import's own lists: money accounts are types 10 to 15
// and 50, loan accounts 43, 52 and 80, and types 13 and 50 hold several
// currencies.
bool VtSyncIsCapitalType(int acctType);
bool VtSyncIsLoanType(int acctType);
bool VtSyncIsMultiCurrencyType(int acctType);
// The picker of the default account offers money accounts only.
bool VtSyncDefaultAcctAllows(int acctType);
// The picker of an account rule, by the rule's type code: 0 offers money
// accounts and loan accounts, a loan type any loan account, any other code
// only accounts of exactly that type.
bool VtSyncAcctRuleAllows(int ruleTypeCode, int acctType);
