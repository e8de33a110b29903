#include "VtGlobal.h"
#include "VtTranObjectCurrency.h"
#include "VtDialogs.h"
#include "VtBookJob.h"
#include "VtBookRead.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QUuid>
#include <algorithm>
#include <map>
#include <QHash>
#include <QSet>
#include <sqlcipher/sqlite3.h>

Q_LOGGING_CATEGORY(lcGlobal, "vantrel.global")

namespace {

TGlobalObject *g_globalObject = nullptr;

std::array<TGlobalListFactory, size_t(TGlobalList::Count)> &Factories()
{
    // The lists whose classes live in this library come ready; the higher
    // layers register theirs at start-up.
    static std::array<TGlobalListFactory, size_t(TGlobalList::Count)> factories = [] {
        std::array<TGlobalListFactory, size_t(TGlobalList::Count)> f;
        for (size_t i = 0; i < f.size(); ++i)
            f[i] = VtCoreListFactory(TGlobalList(i));
        return f;
    }();
    return factories;
}

const char *ListName(TGlobalList kind)
{
    static const char *names[] = {"ObjeList",      "CurrencyList",     "SecurityList",  "OpenFundList",
                                  "BondList",      "OtherInveList",    "ContactList",   "InexCategoryList",
                                  "AcctGroupList", "AcctList",         "PlanList",      "GoalList",
                                  "BudgetList",    "InventoryList",    "AlertList",     "GoldList",
                                  "BankFinanceList", "ClipTran"};
    return names[size_t(kind)];
}

// MAX()+1 style serials: any error counts as 1, and so does a result below 1.
// The next serial from a MAX()+1 query: 1 for an empty table. A query that
// fails raises: an ID guessed as 1 would collide with a stored row.
int SerialFrom(TGlobalObject *owner, const QString &sql, const QVariant &params)
{
    const int value = VarToIntDef(owner->SqlOneValue(sql, params));
    return value < 1 ? 1 : value;
}

} // namespace

namespace {
QStringList &BookUpgrades()
{
    // The core's own tables first, then what the layers register.
    static QStringList statements{
        QStringLiteral("CREATE INDEX IF NOT EXISTS InexCategory_Parent ON InexCategory (ParentID)")};
    return statements;
}
// Every library embeds the schema files of the tables it owns (one table per
// file, named after it). A book made before a table existed gets it, with the
// rows its file seeds; a table the book has is never touched, so nothing the
// user changed is overwritten. A file without the book's own parameter table
// is not a book of ours and is left alone.
void CreateMissingTables(TVtDataBase &db)
{
    // One read of the book's tables, not one query per schema file: this runs
    // at every opening.
    QSet<QString> tables;
    TVtQueryPtr q = db.OpenSql(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table'"));
    for (q->First(); !q->Eof(); q->Next())
        tables.insert(q->FieldByName(QStringLiteral("name")).AsString());
    if (!tables.contains(QStringLiteral("ProgSystem")))
        return;
    const QDir dir(QStringLiteral(":/vantrel/schema"));
    for (const QFileInfo &file : dir.entryInfoList(QStringList{QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
        const QString table = file.completeBaseName();
        if (tables.contains(table))
            continue;
        QFile sql(file.absoluteFilePath());
        if (!sql.open(QIODevice::ReadOnly))
            throw EVtError(QStringLiteral("cannot read the schema of ") + table);
        db.ExecSql(QString::fromUtf8(sql.readAll()));
        qCInfo(lcGlobal).noquote() << "table added to a book made before it:" << table;
    }
}
} // namespace

void VtRegisterBookUpgrade(const QString &sql)
{
    if (!BookUpgrades().contains(sql))
        BookUpgrades() << sql;
}

namespace {
std::vector<std::pair<QString, TVtBookRecordUpgrade>> &RecordUpgrades()
{
    static std::vector<std::pair<QString, TVtBookRecordUpgrade>> upgrades;
    return upgrades;
}

// The record upgrades in one transaction of their own, so that one that
// fails costs the book none of the statements; what they changed is told
// once it is stored.
void UpgradeRecords(TGlobalObject &global)
{
    if (RecordUpgrades().empty())
        return;
    QStringList told;
    try {
        VtInTrans(global, QStringLiteral("VtGlobal"), QStringLiteral("UpgradeRecords"), [&] {
            for (const auto &[name, work] : RecordUpgrades())
                if (const QString said = work(global); !said.isEmpty())
                    told << said;
        });
    } catch (const std::exception &e) {
        qCWarning(lcGlobal).noquote() << "the book's records were not brought up to date:" << VtExceptionMessage(e);
        return;
    }
    if (!told.isEmpty())
        ShowMessageDlg(told.join(QStringLiteral("\n\n")), mtInformation, mbOK);
}
} // namespace

void VtRegisterBookRecordUpgrade(const QString &name, TVtBookRecordUpgrade work)
{
    for (auto &entry : RecordUpgrades())
        if (entry.first == name) {
            entry.second = std::move(work);
            return;
        }
    RecordUpgrades().emplace_back(name, std::move(work));
}

bool VtUpgradeBook(TGlobalObject &global)
{
    TVtDataBase *db = global.UniDB();
    if (!db || !db->Connected() || (BookUpgrades().isEmpty() && RecordUpgrades().empty()))
        return false;
    // The owner's write permission is the user's word, also for a process
    // the system would let write anyway.
    const QFileInfo file(db->FileName());
    if (sqlite3_db_readonly(db->Handle(), "main") != 0 || !file.isWritable()
        || !file.permissions().testFlag(QFileDevice::WriteOwner)) {
        qCDebug(lcGlobal) << "the book cannot be written; left as it is";
        return false;
    }
    if (db->InTrans())
        return false; // only at opening, never inside someone's transaction
    try {
        db->BeginTrans();
        CreateMissingTables(*db);
        for (const QString &sql : std::as_const(BookUpgrades()))
            db->ExecSql(sql);
        db->CommitTrans();
    } catch (const std::exception &e) {
        try {
            db->RollBackTrans();
        } catch (const std::exception &) {
        }
        qCWarning(lcGlobal).noquote() << "the book was not brought up to date:" << VtExceptionMessage(e);
        return false;
    }
    UpgradeRecords(global);
    return true;
}

TGlobalObject *VtGlobalObject()
{
    return g_globalObject;
}

void SetVtGlobalObject(TGlobalObject *globalObject)
{
    g_globalObject = globalObject;
}

TGlobalObject &VtRequireGlobal(TGlobalObject *global)
{
    if (!global)
        global = g_globalObject;
    if (!global)
        throw EVtError(QStringLiteral("没有打开的账本"));
    return *global;
}

// --- TVtCode ---------------------------------------------------------------------------

struct TVtCode::TTranSerials
{
    std::array<int, tsCount> Next{}; // 0: not read in this transaction
    bool EndWatched = false;         // a transaction-end reset is registered
    bool RowsWatched = false;        // the row watch is registered

    void Forget() { Next.fill(0); }
};

TVtCode::TVtCode(TGlobalObject *owner) : FOwner(owner), FTranSerials(std::make_shared<TTranSerials>()) {}

void TVtCode::ForgetTranSerials()
{
    FTranSerials->Forget();
}

int TVtCode::TranSerial(TTranSerial kind)
{
    static const char *const columns[tsCount][2] = {
        {"ID", "TranRecord"}, {"TranID", "TranRecord"}, {"BillID", "TranRecord"}, {"DetailID", "TranDetail"}};
    auto stored = [&] { return GenSerialID(QLatin1String(columns[kind][0]), QLatin1String(columns[kind][1])); };
    // Outside a transaction every statement commits at once: nothing to count.
    if (!FOwner->InTrans())
        return stored();
    TTranSerials &serials = *FTranSerials;
    if (!serials.RowsWatched) {
        // TranRecord's rowid is TranID, TranDetail's DetailID.
        FOwner->UniDB()->OnRowChange([weak = std::weak_ptr<TTranSerials>(FTranSerials)](int op, const char *name,
                                                                                          qint64 rowId) {
            const auto state = weak.lock();
            if (!state || std::all_of(state->Next.cbegin(), state->Next.cend(), [](int n) { return n == 0; }))
                return;
            const bool record = qstricmp(name, "TranRecord") == 0;
            if (!record && qstricmp(name, "TranDetail") != 0)
                return;
            const int next = state->Next[record ? tsTranID : tsDetailID];
            if (op != SQLITE_INSERT || next == 0 || rowId >= next)
                state->Forget();
        });
        serials.RowsWatched = true;
    }
    if (serials.Next[kind] == 0) {
        serials.Next[kind] = stored();
        if (!serials.EndWatched) {
            serials.EndWatched = true;
            FOwner->OnTransEnd([weak = std::weak_ptr<TTranSerials>(FTranSerials)](bool) {
                if (const auto state = weak.lock()) {
                    state->Forget();
                    state->EndWatched = false;
                }
            });
        }
    }
    return serials.Next[kind]++;
}

int TVtCode::GetNextID(const QString &objeName)
{
    auto q = FOwner->OpenSql(QStringLiteral("SELECT * FROM ProgCode WHERE ObjeName=:ObjeName"),
                             QVariantList{objeName});
    if (q->IsEmpty())
        throw EVtError(QStringLiteral("程序发生致命错误！不能生成流水号") + objeName);
    const int lowLimit = NullToInt(q->Value(QStringLiteral("LowLimit")));
    const int currentId = NullToInt(q->Value(QStringLiteral("CurrentID")));
    const bool allowDuplicate = NullToBool(q->Value(QStringLiteral("AllowDuplicate")));
    const bool shareTable = NullToBool(q->Value(QStringLiteral("ShareTable")));
    const QString table = NullToStr(q->Value(QStringLiteral("TBName")));
    const QString field = NullToStr(q->Value(QStringLiteral("TBIDField")));
    FOwner->CloseSql(q);

    if (!shareTable && allowDuplicate) {
        // The kind's own table decides; the counter row is left as it is.
        const int next = SerialFrom(FOwner, QStringLiteral("SELECT Max(") + field + QStringLiteral(")+1 FROM ") + table,
                                    QVariant());
        return std::max(next, lowLimit);
    }
    FOwner->ExecSql(QStringLiteral("Update ProgCode Set CurrentID=:CurrentID WHERE ObjeName=:ObjeName"),
                    QVariantList{currentId + 1, objeName});
    return lowLimit + currentId + 1;
}

int TVtCode::GenSerialID(const QString &fieldName, const QString &tableName)
{
    return SerialFrom(FOwner, QStringLiteral("SELECT MAX(") + fieldName + QStringLiteral(")+1 FROM ") + tableName,
                      QVariant());
}

int TVtCode::GenUserSerialID(const QString &fieldName, const QString &tableName)
{
    return SerialFrom(FOwner,
                      QStringLiteral("SELECT MAX(") + fieldName + QStringLiteral(")+1 FROM ") + tableName
                          + QStringLiteral(" WHERE UserID=:UserID"),
                      QVariantList{FOwner->UserID()});
}

int TVtCode::FinanceInfoNextID(const QString &tableName)
{
    return std::max(GenSerialID(QStringLiteral("ID"), tableName), FSC_FIUserLow);
}

int TVtCode::AcctNextID(int acctType)
{
    const int next = NullToInt(FOwner->SqlOneValue(
        QStringLiteral("Select Max(AcctID)+1 from AcctBasic WHERE AcctType=:AcctType"), QVariantList{acctType}));
    return std::max(next, acctType * 1000000 + 100000001);
}

Money TVtCode::AcctNextListOrder(int acctType)
{
    const int next = NullToInt(FOwner->SqlOneValue(
        QStringLiteral("Select Max(AcctID)+400 from AcctBasic WHERE AcctType=:AcctType"), QVariantList{acctType}));
    return Money::FromUnits(std::max(next, acctType * 1000000 + 100000001));
}

QString TVtCode::NewGUID()
{
    const QUuid uuid = QUuid::createUuid();
    if (uuid.isNull())
        throw EVtError(QStringLiteral("获取GUID失败"));
    return uuid.toString(QUuid::WithBraces).toUpper();
}

bool TVtCode::EqualGUID(const QString &a, const QString &b)
{
    static const QRegularExpression re(QStringLiteral(
        "^\\{[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}\\}$"));
    for (const QString *text : {&a, &b})
        if (!re.match(*text).hasMatch())
            throw EVtError(QStringLiteral("'%1' 不是有效的GUID").arg(*text));
    return QUuid::fromString(a) == QUuid::fromString(b);
}

int TVtCode::InexSysID(int code)
{
    auto q = FOwner->OpenSql(QStringLiteral("SELECT * FROM InexSystemCategory WHERE StandardCode=:ACode"),
                             QVariantList{code});
    const int id = q->IsEmpty() ? 0 : NullToInt(q->Value(QStringLiteral("CategoryID")));
    FOwner->CloseSql(q);
    return id;
}

int TVtCode::InexSysID(int code, int &categoryType)
{
    auto q = FOwner->OpenSql(
        QStringLiteral("SELECT a.CategoryID,a.CategoryType FROM InexCategory a,InexSystemCategory b "
                       "WHERE a.CategoryID=b.CategoryID AND b.StandardCode=:ACode"),
        QVariantList{code});
    int id = 0;
    categoryType = 0;
    if (!q->IsEmpty()) {
        id = NullToInt(q->Value(QStringLiteral("CategoryID")));
        categoryType = NullToInt(q->Value(QStringLiteral("CategoryType")));
    }
    FOwner->CloseSql(q);
    return id;
}

void TVtCode::LoadBaseCurr()
{
    FSC_BASECURR = NullToInt(FOwner->SqlOneValue(
        QStringLiteral("SELECT ParamValue FROM ProgSystem WHERE ParamName=:PName"), QVariantList{QStringLiteral("BASECURR")}));
}

using TRateHistory = std::map<QString, double>;

namespace {
TVtBaseCurrencyFollower &BaseCurrencyFollower()
{
    static TVtBaseCurrencyFollower follower;
    return follower;
}
} // namespace

void TVtCode::RegisterBaseCurrencyFollower(TVtBaseCurrencyFollower follower)
{
    BaseCurrencyFollower() = std::move(follower);
}

void TVtCode::ChangeBaseCurr(int currId)
{
    if (currId < FSC_CurrencyLow || currId == FSC_BASECURR)
        return;
    // The currency's name and code as the currency list holds them. A currency
    // the book does not hold cannot become its base.
    TCurrency *currencies = FOwner->CurrencyList();
    auto *item = currencies ? dynamic_cast<TTranObjectItem *>(currencies->FindItemID(currId)) : nullptr;
    if (!item)
        return;
    const QString name = item->Name();
    const QString code = item->StandardCode();

    // Every rate is the value of one unit in the base currency, so each
    // currency's rate, current and on every day of its history, is divided by
    // the new base's rate of the same day (the old base, at 1, gets 1 / rate).
    // A currency's rows are kept on its own days and on every day the new
    // base's rate changed, so that each day converts as it did before; the
    // quotients are stored unrounded, so a change back gives the old rates.
    struct TCurrRow
    {
        int ID;
        QString Code;
        double Price;
    };
    // The currencies and codes as the list holds them, each at its stored
    // (unrounded) rate.
    QHash<int, double> stored;
    {
        auto q = FOwner->OpenSql(QStringLiteral("SELECT ObjeID,Price FROM ObjeCurrency"));
        for (q->First(); !q->Eof(); q->Next())
            stored.insert(NullToInt(q->Value(QStringLiteral("ObjeID"))), q->Value(QStringLiteral("Price")).toDouble());
        FOwner->CloseSql(q);
    }
    QList<TCurrRow> rows;
    for (int i = 0; i < currencies->Count(); ++i) {
        const TTranObjectItem *each = currencies->Items(i);
        rows.append({each->ID(), each->StandardCode(), stored.value(each->ID(), each->Price().ToDouble())});
    }
    std::map<QString, TRateHistory> histories;
    {
        auto q = FOwner->OpenSql(QStringLiteral("SELECT StandardCode,substr(PriceDate,1,10) AS PDay,Price FROM HistCurrPrice"));
        for (q->First(); !q->Eof(); q->Next())
            histories[NullToStr(q->Value(QStringLiteral("StandardCode")))]
                     [NullToStr(q->Value(QStringLiteral("PDay")))] = q->Value(QStringLiteral("Price")).toDouble();
        FOwner->CloseSql(q);
    }
    double newBaseNow = 1;
    for (const TCurrRow &row : rows)
        if (row.ID == currId)
            newBaseNow = row.Price;
    if (newBaseNow <= 0)
        throw EVtError(QStringLiteral("%1的汇率为0，不能设为本币！").arg(name));
    const TRateHistory baseHistory = histories.count(code) ? histories[code] : TRateHistory();
    const QString oldBaseCode = [&] {
        for (const TCurrRow &row : rows)
            if (row.ID == FSC_BASECURR)
                return row.Code;
        return QString();
    }();

    FOwner->ExecSql(QStringLiteral("UPDATE ProgSystem SET ParamValue=:PValue,ParamFlag=:PFlag WHERE ParamName=:PName"),
                    QVariantList{currId, name, QStringLiteral("BASECURR")});
    QSet<QString> rebased;
    for (const TCurrRow &row : rows) {
        const double price = row.ID == currId ? 1 : (row.ID == FSC_BASECURR ? 1 : row.Price) / newBaseNow;
        FOwner->ExecSql(QStringLiteral("UPDATE ObjeCurrency SET Price=:P WHERE ObjeID=:AID"), QVariantList{price, row.ID});
        FOwner->ExecSql(QStringLiteral("UPDATE ObjeList SET Price=:P WHERE ObjeID=:AID AND ObjeType=0"),
                        QVariantList{price, row.ID});
        if (row.Code.isEmpty() || rebased.contains(row.Code))
            continue;
        rebased.insert(row.Code);
        const TRateHistory own = histories.count(row.Code) ? histories[row.Code] : TRateHistory();
        TRateHistory days = own;
        if (row.Code != code)
            for (const auto &[day, rate] : baseHistory)
                days.emplace(day, rate);
        if (days.empty())
            continue;
        FOwner->ExecSql(QStringLiteral("DELETE FROM HistCurrPrice WHERE StandardCode=:ACode"), QVariantList{row.Code});
        for (const auto &[day, unused] : days) {
            (void)unused;
            double rate = 1;
            if (row.Code != code) {
                const double old = row.Code == oldBaseCode ? 1 : TPriceHistory::Nearest(own, day, row.Price);
                rate = old / TPriceHistory::Nearest(baseHistory, day, newBaseNow);
            }
            FOwner->ExecSql(
                QStringLiteral("INSERT INTO HistCurrPrice (StandardCode,PriceDate,Price) VALUES (:C,:D,:P)"),
                QVariantList{row.Code, day + QStringLiteral(" 00:00:00"), rate});
        }
    }

    // The list's rates follow the rows; a rollback of the caller's
    // transaction gives back the old ones with the rows.
    QList<QPair<TTranObjectItem *, double>> before;
    for (int i = 0; i < currencies->Count(); ++i) {
        TTranObjectItem *each = currencies->Items(i);
        before.append({each, each->StoredPrice()});
    }
    if (FOwner->InTrans()) {
        std::vector<std::weak_ptr<const void>> lives;
        for (const auto &[each, price] : before)
            lives.push_back(each->LifeToken());
        FOwner->OnTransEnd([before, lives](bool committed) {
            if (committed)
                return;
            for (qsizetype i = 0; i < before.size(); ++i)
                if (!lives[size_t(i)].expired())
                    before[i].first->SetStoredPrice(before[i].second);
        });
        FOwner->RestoreOnRollback(FSC_BASECURR);
    }
    for (const auto &[each, price] : before) {
        for (const TCurrRow &row : rows)
            if (row.ID == each->ID()) {
                const double rate = row.ID == currId ? 1 : (row.ID == FSC_BASECURR ? 1 : row.Price) / newBaseNow;
                // The rate as the book has it, every digit: one conversion
                // in the statements and in the list.
                each->SetStoredPrice(rate);
            }
    }
    const int oldBase = FSC_BASECURR;
    FSC_BASECURR = currId;
    if (BaseCurrencyFollower())
        BaseCurrencyFollower()(*FOwner, oldBase, currId, 1 / newBaseNow);
}

// --- TGlobalObject ---------------------------------------------------------------------

TGlobalObject::TGlobalObject()
    : FDataBase(std::make_unique<TVtDataBase>()),
      FCode(std::make_unique<TVtCode>(this))
{
}

void TGlobalObject::CloseDB()
{
    // No thread reads or works on the file once the book is closed: a job
    // on it is asked to stop and waited for.
    VtEndBookJobs(this);
    VtEndBookReads();
    FDataBase->CloseDB();
}

TGlobalObject::~TGlobalObject()
{
    VtEndBookJobs(this);
    VtEndBookReads();
    // A transaction still open is rolled back while the lists and the ID
    // generator its undo work restores still exist.
    if (FDataBase && FDataBase->InTrans()) {
        try {
            FDataBase->RollBackTrans();
        } catch (const std::exception &) {
            // Closing the database below rolls back all the same.
        }
    }
    // Lists first, in their fixed order (ClipTran last of them), then the ID
    // generator and the database.
    for (auto &list : FLists)
        list.reset();
    FCode.reset();
    FDataBase.reset();
    if (g_globalObject == this)
        g_globalObject = nullptr;
}

void TGlobalObject::ExecSql(const QString &sql, const QVariant &parameters)
{
    FDataBase->ExecSql(sql, parameters);
}

TVtQueryPtr TGlobalObject::OpenSql(const QString &sql, const QVariant &parameters)
{
    return FDataBase->OpenSql(sql, parameters);
}

void TGlobalObject::CloseSql(TVtQueryPtr &query) noexcept
{
    try {
        if (query)
            query->Close();
    } catch (...) {
    }
    query.reset();
}

QVariant TGlobalObject::SqlOneValue(const QString &sql, const QVariant &parameters)
{
    return FDataBase->SqlOneValue(sql, parameters);
}

void TGlobalObject::FillNameTOList(QStringList &list, const QString &sql, const QVariant &parameters)
{
    list.clear();
    auto q = OpenSql(sql, parameters);
    for (q->First(); !q->Eof(); q->Next())
        list << NullToStr(q->Fields(0).Value());
    CloseSql(q);
}

bool TGlobalObject::InsertedNameExist(const QString &sql, const QString &name)
{
    auto q = OpenSql(sql, QVariantList{name});
    const bool exists = !q->IsEmpty();
    CloseSql(q);
    return exists;
}

bool TGlobalObject::UpdatedNameExist(const QString &sql, int id, const QString &name)
{
    auto q = OpenSql(sql, QVariantList{id, name});
    const bool exists = !q->IsEmpty();
    CloseSql(q);
    return exists;
}

void TGlobalObject::BeginTrans(int &ticket)
{
    if (FDataBase->InTrans()) {
        ticket = -1;
        return;
    }
    FDataBase->BeginTrans();
    ticket = 1;
}

void TGlobalObject::CommitTrans(int ticket)
{
    if (ticket > 0 && FDataBase->InTrans())
        FDataBase->CommitTrans();
}

void TGlobalObject::RollBackTrans(int ticket)
{
    if (ticket > 0 && FDataBase->InTrans())
        FDataBase->RollBackTrans();
}

void TGlobalObject::RollBackTrans(int ticket, const std::exception &e, const QString &unitName,
                                  const QString &procName, const QString &message)
{
    if (ticket > 0 && FDataBase->InTrans()) {
        try {
            FDataBase->RollBackTrans();
        } catch (const std::exception &) {
            // The original failure is what the user needs to see.
        }
    }
    RaiseError(e, unitName, procName, message);
}

bool TGlobalObject::ChangeBalance(int acctId, const TBalanceMsg &balanceMsg)
{
    auto *accounts = dynamic_cast<TVtCollection *>(List(TGlobalList::AcctList));
    if (!accounts) {
        qCDebug(lcGlobal) << "ChangeBalance: no account list is registered; notice for" << acctId << "dropped";
        return false;
    }
    auto *sink = dynamic_cast<TVtBalanceSink *>(accounts->FindItemID(acctId));
    if (!sink)
        return false;
    return sink->ChangeBalance(balanceMsg);
}

void TGlobalObject::HandleAlert(const TAlertMsg &alertMsg)
{
    TAlertMasterBase *alerts = AlertList();
    if (!alerts) {
        qCDebug(lcGlobal) << "HandleAlert: no alert model is registered; request of type"
                          << VtEnumName(alertMsg.AlertType) << "dropped";
        return;
    }
    alerts->HandleAlertMessage(alertMsg);
}

bool TGlobalObject::ExistCurrTran(int currId)
{
    return NullToInt(SqlOneValue(QStringLiteral("SELECT Count(CurrID) FROM Tranbill WHERE CurrID=:id"),
                                 QVariantList{currId}))
           > 0;
}

bool TGlobalObject::ExistObjeTran(int objeId)
{
    return NullToInt(SqlOneValue(QStringLiteral("SELECT Count(ObjeID) FROM Tranbill WHERE ObjeID=:id"),
                                 QVariantList{objeId}))
           > 0;
}

bool TGlobalObject::ChangeFiscalMonth(int month)
{
    if (month < 1 || month > 12)
        return false;
    ExecSql(QStringLiteral("UPDATE ProgSystem SET ParamValue=:PValue WHERE ParamName=:PName"),
            QVariantList{month, QStringLiteral("FISCALMONTH")});
    return true;
}

QString TGlobalObject::GetDataVersion()
{
    return NullToStr(SqlOneValue(QStringLiteral("SELECT ParamValue FROM ProgSystem WHERE ParamName=:AName"),
                                 QVariantList{QStringLiteral("DataVersion")}));
}

TDateTime TGlobalObject::GetLastedEnterDate()
{
    return NullToDate(SqlOneValue(QStringLiteral("SELECT UpdateTime FROM TranRecord ORDER BY UpdateTime DESC Limit 1")));
}

TPersistent *TGlobalObject::List(TGlobalList kind)
{
    auto &slot = FLists[size_t(kind)];
    if (slot)
        return slot.get();
    const TGlobalListFactory &factory = Factories()[size_t(kind)];
    if (!factory) {
        qCDebug(lcGlobal) << "no factory registered for" << ListName(kind);
        return nullptr;
    }
    // A list that fails to load is not kept half-filled.
    slot = factory(*this);
    return slot.get();
}

bool TGlobalObject::HasList(TGlobalList kind) const
{
    return FLists[size_t(kind)] != nullptr;
}

void TGlobalObject::RegisterListFactory(TGlobalList kind, TGlobalListFactory factory)
{
    Factories()[size_t(kind)] = std::move(factory);
}

TScheduleBase *TGlobalObject::PlanList()
{
    return dynamic_cast<TScheduleBase *>(List(TGlobalList::PlanList));
}

TAlertMasterBase *TGlobalObject::AlertList()
{
    return dynamic_cast<TAlertMasterBase *>(List(TGlobalList::AlertList));
}
