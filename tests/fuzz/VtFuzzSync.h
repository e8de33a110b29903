// One input of the sync-rows harness: each line one review row of the sync
// page, its cells tab-separated in the grid's column order (TSyncTranColumn).
// The objects the matching step would give the cells are taken from the
// book by name (the type cell by its number or its name), then every row is
// read and entered as the page enters it, in a run that is rolled back.
#pragma once

#include "VtAPI.h"
#include "VtFuzzImport.h"
#include "VtSyncRowImport.h"
#include "VtTranObjectCategory.h"
#include "VtTranObjectCurrency.h"
#include "VtTransact.h"

namespace vtfuzz {

inline int SyncCellObject(TGlobalObject &global, int col, const QString &text)
{
    switch (col) {
    case stcType: {
        bool number = false;
        const int ordinal = text.toInt(&number);
        if (number)
            return ordinal;
        for (int i = 0; i < 128; ++i)
            if (const auto type = VtEnumFromOrdinal<TTranType>(i); type && GetTranTypeName(*type) == text)
                return i;
        return 0;
    }
    case stcCategory: {
        const int income = global.InexCategoryList()->GetIDByName(text, 0);
        return income > 0 ? income : global.InexCategoryList()->GetIDByName(text, 1);
    }
    case stcAcctA:
    case stcAcctB: {
        const TAcctBasicItem *acct = AcctList(global)->FindItemName(text);
        return acct ? acct->ID() : 0;
    }
    case stcCurrA:
    case stcCurrB: return global.CurrencyList()->GetIDByName(text);
    default: return 0;
    }
}

inline void RunSyncRows(TGlobalObject &global, const QByteArray &bytes)
{
    const QStringList lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
    RolledBack(global, [&] {
        TSyncMaster master;
        master.SetSyncType(iwNet);
        master.SetSyncSource(QStringLiteral("fuzz"));
        master.SetSyncDate(TDateTime::Encode(2014, 11, 30));
        master.Add();
        TSyncRowImport rows(global, master.SyncID(), int(iwNet));
        for (qsizetype i = 0; i < lines.size() && i < 200; ++i) {
            const QStringList cells = lines.at(i).split(QLatin1Char('\t'));
            TRowTran row;
            QString message;
            const bool read = VtSyncRowFromCells([&](int col) { return cells.value(col); },
                                                 [&](int col) { return SyncCellObject(global, col, cells.value(col)); },
                                                 row, message);
            if (read)
                (void)rows.ImportRow(row, message);
            (void)message.size();
        }
    });
}

} // namespace vtfuzz
