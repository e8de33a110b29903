// What the conversion steps and the import run of the import wizard share:
// the column titles they look cells up by, the row kinds a type text names,
// and the reading of an amount cell.
#pragma once

#include "VtMoney.h"
#include "VtOutsideText.h"
#include "VtUtils.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace vtcomm {

// The result of a row that is not imported, alone or before its reason.
inline const QString kCommNotImported = QStringLiteral("未导入");

inline const QString kTypeTitle = QStringLiteral("交易类型");
inline const QString kAcctTitle = QStringLiteral("账户");
inline const QString kCateTitle = QStringLiteral("收支类别");
inline const QString kDateTitle = QStringLiteral("日期");
inline const QString kCurrTitle = QStringLiteral("币种");
inline const QString kIncomeTitle = QStringLiteral("收入");
inline const QString kExpenseTitle = QStringLiteral("支出");
inline const QString kPayeeTitle = QStringLiteral("人员");
inline const QString kBalanceTitle = QStringLiteral("余额");
inline const QString kTranNumTitle = QStringLiteral("交易方式");
inline const QString kPlaceTitle = QStringLiteral("地点");
inline const QString kTagTitle = QStringLiteral("标签");
inline const QString kCommentTitle = QStringLiteral("备注");
inline const QString kSecuCodeTitle = QStringLiteral("证券代码");
inline const QString kSecuNameTitle = QStringLiteral("证券名称");
inline const QString kPriceTitle = QStringLiteral("价格");
inline const QString kQuantityTitle = QStringLiteral("数量");
inline const QString kFeeTitle = QStringLiteral("费用");
inline const QString kAmountTitle = QStringLiteral("金额");
inline const QString kOtherAcctTitle = QStringLiteral("对方账户");

inline const QString kInexText = QStringLiteral("日常收支");
inline const QString kCorrected = QStringLiteral("已被修正");

// Bank files, templates and older target labels write 帐 (U+5E10) where
// the house writes 账 (U+8D26): titles and searched words compare with both
// read as 账.
inline QString CommZhang(QString text)
{
    return text.replace(QChar(0x5E10), QChar(0x8D26));
}

// The first title that reads as the given one; -1 when none does.
inline int CommTitleIndex(const QStringList &titles, const QString &title)
{
    const QString wanted = CommZhang(title);
    for (int i = 0; i < titles.size(); ++i)
        if (CommZhang(titles.at(i)) == wanted)
            return i;
    return -1;
}

// A row kind: the type text of the confirm table and what it becomes.
struct TCommKind
{
    QString Text;
    TTranType Type;  // ttIncome stands for income or expense
    bool Inex;       // income or expense, by the amount
    bool MoneyKind;  // a money account's transaction
    int AcctType;    // the investment account kind it needs (0 for money kinds)
    bool Fund;       // looked up among open-end funds
    bool Sell;       // money comes into the other account
};

inline const QList<TCommKind> &CommKinds()
{
    static const QList<TCommKind> kinds = {
        {QStringLiteral("资金划转"), ttTransfer, false, true, 0, false, false},
        {kInexText, ttIncome, true, true, 0, false, false},
        {QStringLiteral("余额调整"), ttAdjust, false, true, 0, false, false},
        {QStringLiteral("股票买入"), ttSecuBuy, false, false, 20, false, false},
        {QStringLiteral("股票卖出"), ttSecuSell, false, false, 20, false, true},
        {QStringLiteral("买入新股"), ttSecuNew, false, false, 20, false, false},
        {QStringLiteral("基金申购"), ttFundBuy, false, false, 21, true, false},
        {QStringLiteral("基金赎回"), ttFundSell, false, false, 21, true, true},
    };
    return kinds;
}

// The kind a type text names exactly; none for any other text.
inline const TCommKind *CommKindOf(const QString &text)
{
    for (const TCommKind &kind : CommKinds())
        if (kind.Text == text)
            return &kind;
    return nullptr;
}

// The forms the wizard reads a date cell in: what spreadsheets, bank exports
// and pasted text write with the year first (2015-01-08, 20150108,
// 2015年1月8日), with or without the time.
inline constexpr unsigned kCommDateForms = vdfSeparated | vdfCompact | vdfTime | vdfChinese;

// A date cell; empty when it names no day.
inline std::optional<TDateTime> CommDate(const QString &text)
{
    return VtReadOutsideDate(text, kCommDateForms);
}

// An amount cell: an empty cell is 0; any other text is read as an outside
// amount (VtReadOutsideAmount), and is empty, with the reason in error, when
// it is no amount or beyond what the book takes.
inline std::optional<Money> CommAmount(const QString &text, QString *error = nullptr)
{
    if (text.trimmed().isEmpty())
        return Money();
    return VtReadOutsideAmount(text, error);
}

// An income or expense cell: as CommAmount, and refused when it names a
// fraction of a cent, which no account holds (never rounded unseen).
inline std::optional<Money> CommMoney(const QString &text, QString *error = nullptr)
{
    const std::optional<Money> value = CommAmount(text, error);
    if (value && RoundToCents(*value) != *value) {
        if (error)
            *error = QStringLiteral("金额超过两位小数：") + text.trimmed();
        return std::nullopt;
    }
    return value;
}

} // namespace vtcomm
