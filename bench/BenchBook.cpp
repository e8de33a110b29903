// The generated household book of the benchmarks (see BenchBook.h).
#include "BenchBook.h"

#include "VtAccount.h"
#include "VtLedger.h"
#include "VtRelation.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <ctime>
#include <random>

namespace benchbook {

QString TemplateBook()
{
    const QString path = QCoreApplication::applicationDirPath() + QStringLiteral("/VtBlank.dll");
    if (!QFile::exists(path))
        throw EVtError(QStringLiteral("the template book is missing: ") + path);
    return path;
}

QList<Account> MakeAccounts()
{
    QList<Account> accounts;
    for (int i = 0; i < kAccounts; ++i) {
        Account a;
        const QString number = QStringLiteral("%1").arg(i + 1, 2, 10, QLatin1Char('0'));
        if (i < 15) {
            a.Type = 10;
            a.Name = QStringLiteral("现金") + number;
            a.JournalName = QStringLiteral("Assets:Cash:A") + number;
        } else if (i < 45) {
            a.Type = 11;
            a.Name = QStringLiteral("活期") + number;
            a.JournalName = QStringLiteral("Assets:Bank:A") + number;
        } else {
            a.Type = 50;
            a.Name = QStringLiteral("信用卡") + number;
            a.JournalName = QStringLiteral("Liabilities:Card:A") + number;
        }
        accounts << a;
    }
    return accounts;
}

QList<Category> LoadCategories(TGlobalObject &global)
{
    QList<Category> categories;
    auto q = global.OpenSql(QStringLiteral("SELECT CategoryID,CategoryName,CategoryType FROM InexCategory"
                                           " WHERE InexAttr=1 ORDER BY CategoryID"));
    for (q->First(); !q->Eof(); q->Next())
        categories << Category{NullToInt(q->Fields(0).Value()), NullToStr(q->Fields(1).Value()),
                               NullToInt(q->Fields(2).Value()) == 0};
    global.CloseSql(q);
    return categories;
}

// The transactions, in date order, from the seed alone, spread over the
// whole years from firstYear.
QList<Tran> Generate(int count, quint64 seed, const QList<Category> &categories, int firstYear, int years)
{
    std::mt19937_64 rng(seed);
    QList<int> incomes, expenses;
    for (int i = 0; i < categories.size(); ++i)
        (categories[i].Income ? incomes : expenses) << i;
    auto pick = [&](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(rng)); };
    auto cents = [&](int from, int to) {
        return Money::FromRaw(int64_t(std::uniform_int_distribution<int>(from * 100, to * 100)(rng)) * 100);
    };
    const TDateTime first = TDateTime::Encode(firstYear, 1, 1);
    const int days = int(TDateTime::Encode(firstYear + years, 1, 1).DayNumber() - first.DayNumber());
    static const char *const payees[] = {"超市", "公司", "餐馆", "房东", "电信", "加油站", "药店", "书店"};

    QList<Tran> trans;
    trans.reserve(count);
    for (int i = 0; i < count; ++i) {
        Tran t;
        t.Date = first.AddDays(pick(days));
        t.Payee = QString::fromUtf8(payees[pick(8)]);
        const int roll = pick(100);
        if (roll < 30) {
            t.Type = kIncome;
            t.Account = pick(45); // cash and bank accounts
            const Category &c = categories[incomes[pick(int(incomes.size()))]];
            t.CategoryID = c.ID;
            t.Amount = cents(100, 20000);
        } else if (roll < 90) {
            t.Type = kExpense;
            t.Account = pick(kAccounts);
            t.CategoryID = categories[expenses[pick(int(expenses.size()))]].ID;
            t.Amount = cents(1, 2000);
        } else {
            t.Type = kSplit;
            t.Account = pick(45);
            const int parts = 2 + pick(3);
            for (int p = 0; p < parts; ++p) {
                const bool income = pick(5) == 0;
                const QList<int> &from = income ? incomes : expenses;
                t.Parts << Part{categories[from[pick(int(from.size()))]].ID, cents(1, 800)};
            }
        }
        trans << t;
    }
    std::stable_sort(trans.begin(), trans.end(), [](const Tran &a, const Tran &b) { return a.Date < b.Date; });
    return trans;
}

// The net of a split's parts: income parts in, expense parts out.
Money SplitNet(const Tran &t, int expenseLow)
{
    Money net;
    for (const Part &p : t.Parts)
        net += p.CategoryID < expenseLow ? p.Value : -p.Value;
    return net;
}

std::unique_ptr<TGlobalObject> OpenBook(const QString &path)
{
    auto global = std::make_unique<TGlobalObject>();
    global->OpenDB(path);
    global->Code().LoadBaseCurr();
    SetVtGlobalObject(global.get());
    return global;
}

void CloseBook(std::unique_ptr<TGlobalObject> &global)
{
    SetVtGlobalObject(nullptr);
    global.reset();
}

void CopyTemplate(const QString &templatePath, const QString &path)
{
    QFile::remove(path);
    if (!QFile::copy(templatePath, path))
        throw EVtError(QStringLiteral("cannot copy the template book to ") + path);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
}

void AddAccounts(TGlobalObject &global, QList<Account> &accounts)
{
    TAccount *list = AcctList(global);
    int ticket = 0;
    global.BeginTrans(ticket);
    for (Account &a : accounts) {
        TAcctItemClass itemClass = GetAcctItemClass(a.Type);
        TAcctBasicItem *item = itemClass();
        list->TVtCollection::Add(item);
        item->SetNameField(a.Name);
        item->SetCurrID(global.Code().SC_BASECURR());
        item->Add();
        a.ID = item->ID();
    }
    global.CommitTrans(ticket);
}

// CPU seconds (user and system) of this thread: under a loaded machine the
// wall clock also counts the time spent waiting for a core.
double ThreadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// (a) the same rows written by bare INSERT statements.
double PostRaw(TGlobalObject &global, const QList<Tran> &trans, const QList<Account> &accounts, double &cpu)
{
    const QString insertRecord = QStringLiteral(
        "INSERT INTO TranRecord (ID,TranID,TranDate,TranType,AcctIDA,CurrIDA,DebitA,CreditA,ObjeIDA,"
        "AcctIDB,CurrIDB,DebitB,CreditB,ObjeIDB,Quantity,Price,IParam,CParam,Fee,Amount,ValidFlag,"
        "CheckFlag,InputWay,BookID,PlanID,WParam,LParam,DetailID,GuidID,TranIcon,FollowUp,Attached,"
        "InBudget,BillID,RecordAttr,FITID,CreateTime,UpdateTime)"
        " VALUES (:ID,:TranID,:TranDate,:TranType,:AcctIDA,:CurrIDA,:DebitA,:CreditA,:ObjeIDA,"
        ":AcctIDB,:CurrIDB,:DebitB,:CreditB,:ObjeIDB,:Quantity,:Price,:IParam,:CParam,:Fee,:Amount,"
        ":ValidFlag,:CheckFlag,:InputWay,:BookID,:PlanID,:WParam,:LParam,:DetailID,:GuidID,:TranIcon,"
        ":FollowUp,:Attached,:InBudget,:BillID,:RecordAttr,:FITID,:CreateTime,:UpdateTime)");
    const QString insertDetail = QStringLiteral(
        "INSERT INTO TranDetail (DetailID,TranID,TranNum,TranPlace,TranTag,TranBalance,CategoryID,Payee,Comment)"
        " VALUES (:DetailID,:TranID,:TranNum,:TranPlace,:TranTag,:TranBalance,:CategoryID,:Payee,:Comment)");
    const QString insertLine = QStringLiteral(
        "INSERT INTO TranBill (TranID,TranDate,TranType,AcctID,RelateAcct,CurrID,Debit,Credit,"
        "ObjeID,Quantity,SoldQuantity,Amount,CashFlow,GainLoss,DetailID,BillID,AcctType)"
        " VALUES (:TranID,:TranDate,:TranType,:AcctID,:RelateAcct,:CurrID,:Debit,:Credit,"
        ":ObjeID,:Quantity,:SoldQuantity,:Amount,:CashFlow,:GainLoss,:DetailID,:BillID,:AcctType)");
    const int curr = global.Code().SC_BASECURR();
    const int expenseLow = global.Code().SC_ExpenseLow();
    const QVariant zero = QVariant::fromValue(Money());
    auto cur = [](Money m) { return QVariant::fromValue(m); };
    auto line = [&](int tranId, const Tran &t, int type, int acct, int relate, Money debit, Money credit, bool cashFlow,
                    bool gainLoss, int detailId, int acctType) {
        global.ExecSql(insertLine, QVariantList{tranId, QVariant::fromValue(t.Date), type, acct, relate, curr, cur(debit),
                                                cur(credit), 0, zero, zero, zero, cashFlow, gainLoss, detailId, tranId,
                                                acctType});
    };

    QElapsedTimer timer;
    timer.start();
    const double cpuStart = ThreadCpuSeconds();
    int ticket = 0;
    global.BeginTrans(ticket);
    try {
        int detailId = 0;
        int tranId = 0;
        for (const Tran &t : trans) {
            ++tranId;
            const int mainDetail = ++detailId;
            const int acct = accounts[t.Account].ID;
            const TTranType type = t.Type == kIncome ? ttIncome : t.Type == kExpense ? ttExpense : ttSplit;
            Money debitA, creditA;
            if (t.Type == kIncome)
                debitA = t.Amount;
            else if (t.Type == kExpense)
                creditA = t.Amount;
            else {
                const Money net = SplitNet(t, expenseLow);
                (net >= Money() ? debitA : creditA) = net >= Money() ? net : -net;
            }
            const QVariant now = QVariant::fromValue(TDateTime::Now());
            global.ExecSql(insertRecord,
                           QVariantList{tranId, tranId, QVariant::fromValue(t.Date), int(type), acct, curr, cur(debitA),
                                        cur(creditA), 0, 0, curr, zero, zero, 0, zero, zero, zero, 0, zero, zero, true,
                                        QStringLiteral("U"), 0, 0, 0, QStringLiteral("0"), QString(), mainDetail,
                                        TVtCode::NewGUID(), QString(), false, false, true, tranId, 0, QString(), now,
                                        now});
            const int category = t.Type == kSplit ? 0 : t.CategoryID;
            global.ExecSql(insertDetail, QVariantList{mainDetail, tranId, QString(), QString(), QString(), zero, category,
                                                      t.Payee, QString()});
            if (t.Type == kSplit) {
                for (const Part &p : t.Parts) {
                    const int lineDetail = ++detailId;
                    const bool income = p.CategoryID < expenseLow;
                    line(tranId, t, int(type), p.CategoryID, acct, income ? Money() : p.Value, income ? p.Value : Money(),
                         true, true, lineDetail, 1);
                    global.ExecSql(insertDetail, QVariantList{lineDetail, tranId, QString(), QString(), QString(), zero,
                                                              p.CategoryID, t.Payee, QString()});
                }
                const bool in = SplitNet(t, expenseLow) >= Money();
                line(tranId, t, int(type), acct, 0, in ? debitA : Money(), in ? Money() : creditA, true, false,
                     mainDetail, 0);
            } else {
                line(tranId, t, int(type), acct, 0, debitA, creditA, true, false, mainDetail, 0);
                line(tranId, t, int(type), t.CategoryID, acct, creditA, debitA, true, true, mainDetail, 1);
            }
        }
        global.CommitTrans(ticket);
    } catch (const std::exception &e) {
        global.RollBackTrans(ticket, e, QStringLiteral("bench_ledger"), QStringLiteral("PostRaw"));
    }
    cpu = ThreadCpuSeconds() - cpuStart;
    return double(timer.nsecsElapsed()) / 1e9;
}

// A figure of /proc/self/status in KiB ("VmHWM:", the peak resident memory
// since the last reset, or "VmRSS:", the resident memory now).
long StatusKiB(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly | QIODevice::Text))
        return -1;
    const QByteArray name(field);
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(name))
            return line.mid(name.size()).trimmed().split(' ').value(0).toLong();
    return -1;
}

void ResetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

} // namespace benchbook
