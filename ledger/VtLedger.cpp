#include "VtLedger.h"

#include "VtAccount.h"
#include "VtClipTran.h"
#include "VtTransact.h"
#include "VtTransactRightDebt.h"
#include "VtTranObjectCategory.h"

namespace {

// The distinct texts of a TranDetail column with an index of its own.
QString LabelListSql(const QString &AColumn)
{
    // Each step asks the index for the next text above the one before.
    // Listed in the order the texts were first written (as a walk of the
    // table met them), each found by its first detail row in the index.
    return QStringLiteral(
               "WITH RECURSIVE Tags(Tag) AS ("
               "SELECT MIN(%1) FROM TranDetail WHERE %1>'' "
               "UNION ALL SELECT (SELECT MIN(D.%1) FROM TranDetail D WHERE D.%1>Tags.Tag) FROM Tags "
               "WHERE Tags.Tag IS NOT NULL) "
               "SELECT Tag FROM ("
               "SELECT Tag,(SELECT MIN(D.DetailID) FROM TranDetail D WHERE D.%1=Tags.Tag) AS FirstRow "
               "FROM Tags WHERE Tag IS NOT NULL "
               "UNION ALL SELECT '',MIN(IFNULL((SELECT MIN(DetailID) FROM TranDetail WHERE %1 IS NULL),9e18),"
               "IFNULL((SELECT MIN(DetailID) FROM TranDetail WHERE %1=''),9e18)) "
               "WHERE EXISTS (SELECT 1 FROM TranDetail WHERE %1 IS NULL) "
               "OR EXISTS (SELECT 1 FROM TranDetail WHERE %1='')) "
               "ORDER BY FirstRow")
        .arg(AColumn);
}

} // namespace

QString VtTranTagListSql()
{
    return LabelListSql(QStringLiteral("TranTag"));
}

QString VtTranPlaceListSql()
{
    return LabelListSql(QStringLiteral("TranPlace"));
}

void VtRegisterLedger()
{
    // Books made before the index of the summed columns with the lines'
    // flags: it takes the place of the narrower ones that lead with the same
    // columns.
    VtRegisterBookUpgrade(QStringLiteral("CREATE INDEX IF NOT EXISTS TranBill_Sums ON TranBill"
                                         " (AcctID, TranDate, Debit, Credit, CurrID, CashFlow, GainLoss, AcctType)"));
    VtRegisterBookUpgrade(QStringLiteral("DROP INDEX IF EXISTS TranBill_AcctSums"));
    VtRegisterBookUpgrade(QStringLiteral("DROP INDEX IF EXISTS TranBill_Acct"));
    // Books made before the date index that the journal and the reports of a
    // period read through.
    VtRegisterBookUpgrade(QStringLiteral("CREATE INDEX IF NOT EXISTS TranBill_Date ON TranBill (TranDate)"));
    // Books made before the records' date index, which the home page counts
    // the year's records through.
    VtRegisterBookUpgrade(
        QStringLiteral("CREATE INDEX IF NOT EXISTS TranRecord_Date ON TranRecord (TranDate, UpdateTime)"));
    // Books made before the indexes of the journal's tag list and of an
    // account's last reconciliation (a handful of lines of one type).
    VtRegisterBookUpgrade(QStringLiteral("CREATE INDEX IF NOT EXISTS TranDetail_Tag ON TranDetail (TranTag)"));
    // Books made before the indexes of the persons and places, which the
    // report by person or place steps through one value at a time.
    VtRegisterBookUpgrade(QStringLiteral("CREATE INDEX IF NOT EXISTS TranDetail_Payee ON TranDetail (Payee)"));
    VtRegisterBookUpgrade(QStringLiteral("CREATE INDEX IF NOT EXISTS TranDetail_Place ON TranDetail (TranPlace)"));
    VtRegisterBookUpgrade(QStringLiteral(
        "CREATE INDEX IF NOT EXISTS TranBill_Check ON TranBill (AcctID, TranType, TranDate) WHERE TranType=%1")
                              .arg(int(ttBalance)));
    // Books made before line IDs were kept from being handed out twice (the
    // template's TranBill.sql carries the same trigger).
    VtRegisterBookUpgrade(QStringLiteral(
        "CREATE TRIGGER IF NOT EXISTS TranBill_Retired AFTER DELETE ON TranBill\n"
        "WHEN OLD.ID > IFNULL((SELECT MAX(ID) FROM TranBill), 0)\n"
        "BEGIN\n"
        "    INSERT OR IGNORE INTO ProgCode (ObjeName, LowLimit, CurrentID, AllowDuplicate, TBName, TBIDField, ShareTable)\n"
        "        VALUES ('TTRANBILL', 0, 0, 0, 'TranBill', 'ID', 0);\n"
        "    UPDATE ProgCode SET CurrentID=OLD.ID WHERE ObjeName='TTRANBILL' AND CurrentID<OLD.ID;\n"
        "END"));
    // Books made when the type tables wrote 帐 in the names they show
    // (对帐, 借款坏帐, 帐户组): the names as the template now writes them;
    // the type IDs stay. (char(24080) is 帐, char(36134) 账.)
    VtRegisterBookUpgrade(QStringLiteral(
        "UPDATE TypeTran SET ShortName=REPLACE(ShortName,char(24080),char(36134)),"
        " FullName=REPLACE(FullName,char(24080),char(36134))"
        " WHERE instr(ShortName,char(24080))>0 OR instr(FullName,char(24080))>0"));
    VtRegisterBookUpgrade(QStringLiteral(
        "UPDATE TypeAcct SET TypeName=REPLACE(TypeName,char(24080),char(36134)),"
        " Comment=REPLACE(Comment,char(24080),char(36134))"
        " WHERE instr(TypeName,char(24080))>0 OR instr(Comment,char(24080))>0"));
    // Books whose spread shares were written without their line's nature
    // flags (every share then counted as a real income or expense, the
    // spread of an asset purchase too): each share takes the flags of the
    // line it spreads (the same transaction, category and line ID).
    VtRegisterBookUpgrade(QStringLiteral(
        "UPDATE TranCost SET"
        " CashFlow=(SELECT B.CashFlow FROM TranBill B WHERE B.ID=TranCost.BillID),"
        " GainLoss=(SELECT B.GainLoss FROM TranBill B WHERE B.ID=TranCost.BillID)"
        " WHERE EXISTS (SELECT 1 FROM TranBill B WHERE B.ID=TranCost.BillID AND B.TranID=TranCost.TranID"
        " AND B.AcctID=TranCost.AcctID AND (B.CashFlow<>TranCost.CashFlow OR B.GainLoss<>TranCost.GainLoss))"));
    // Instalments an earlier version entered with the money going the
    // wrong way are turned round when the book is opened, and named.
    VtRegisterBookRecordUpgrade(QStringLiteral("reversed instalments"), VtMendReversedInstalments);
    TGlobalObject::RegisterListFactory(TGlobalList::AcctList, [](TGlobalObject &global) -> std::unique_ptr<TPersistent> {
        auto list = std::make_unique<TAccount>(&global);
        list->LoadFromDB();
        return list;
    });
    TGlobalObject::RegisterListFactory(TGlobalList::AcctGroupList,
                                       [](TGlobalObject &global) -> std::unique_ptr<TPersistent> {
                                           auto list = std::make_unique<TAcctGroup>(&global);
                                           list->LoadFromDB();
                                           return list;
                                       });
    TGlobalObject::RegisterListFactory(TGlobalList::ClipTran, [](TGlobalObject &global) -> std::unique_ptr<TPersistent> {
        return std::make_unique<TClipTran>(&global);
    });
    // Deleting an account or a category deletes its transactions, each
    // through its own class, so every account they touch is taken back.
    TAcctBasicItem::RegisterTranDeleter([](TGlobalObject &global, int tranId, int tranType) {
        DeleteTransactByID(global, tranId, TTranType(tranType));
    });
    TInexCategory::RegisterTranDeleter([](TGlobalObject &global, int categoryId) {
        DeleteCategoryTransacts(global, categoryId);
    });
}
