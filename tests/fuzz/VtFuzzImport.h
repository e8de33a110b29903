// The harnesses that enter outside records into a book: the import wizard's
// last steps (the result table with its duplicate check, then the rows
// written as transactions) and the sync page's conversion of a plug-in's
// records. Each input runs inside one outer transaction that is rolled back,
// so the scratch book is the same for every input.
#pragma once

#include "VtAccount.h"
#include "VtFuzzSheet.h"
#include "VtGlobal.h"
#include "VtRelation.h"
#include "VtTranObjectSecurity.h"

#include <QByteArray>
#include <functional>
#include <stdexcept>

namespace vtfuzz {

// The accounts the seeds name, in a fresh book: money accounts, a card, a
// securities account with its money side, a loan and a receivable; and the
// security they trade.
inline void PrepareImportBook(TGlobalObject &global)
{
    auto add = [&](int type, const char *name) {
        TAcctBasicItem *item = GetAcctItemClass(type)();
        AcctList(global)->TVtCollection::Add(item);
        item->SetNameField(QString::fromUtf8(name));
        item->SetCurrID(global.Code().SC_BASECURR());
        item->Add();
        return item;
    };
    add(10, "现金");
    add(11, "工资卡");
    add(50, "信用卡");
    TAcctBasicItem *money = add(14, "证券资金");
    TAcctBasicItem *secu = add(20, "证券账户");
    secu->SetRelateAcct(money->ID());
    add(52, "房贷");
    add(43, "应收款");
    auto *stock = global.SecurityList()->Add<TSecurityItem>();
    stock->SetStandardCode(QStringLiteral("600001"));
    stock->SetName(QStringLiteral("华夏股份"));
    stock->SetCurrName(QStringLiteral("人民币"));
    stock->SetUnpriced();
    stock->Add();
}

// The work inside a transaction that is rolled back whatever it does.
inline void RolledBack(TGlobalObject &global, const std::function<void()> &work)
{
    int ticket = 0;
    global.BeginTrans(ticket);
    try {
        work();
    } catch (const std::exception &) {
        // Refused input: a clear error is the expected end.
    }
    global.RollBackTrans(ticket);
}

// The conversion harness's input (rules, match, rows) taken through the
// result table and the run, in add and in smart mode, as statement rows and
// as securities rows.
inline void RunCommImport(TGlobalObject &global, const QByteArray &bytes)
{
    const TConvertInput in = ReadConvertInput(bytes);
    for (const TCommImportMode mode : {cimAdd, cimSmart}) {
        for (const bool securities : {false, true}) {
            TCommOptions options;
            options.Securities = securities;
            options.DefaultAccount = securities ? QStringLiteral("证券账户") : QStringLiteral("现金");
            options.NewCategory = true;
            options.Mode = mode;
            const TCommConfirm confirm = VtCommBuildConfirm(in.Preview, in.Match, in.Rules, options);
            RolledBack(global, [&] {
                TCommResult result = VtCommBuildResult(global, confirm, options);
                (void)VtCommRepeatCount(result);
                const TCommSummary summary = VtCommDoImport(global, result, options);
                (void)VtCommSummaryText(summary).size();
            });
        }
    }
}

} // namespace vtfuzz
