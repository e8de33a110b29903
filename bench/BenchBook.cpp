// The generated household book of the benchmarks (see BenchBook.h).
#include "BenchBook.h"
#include "BenchKit.h"

#include "VtAccount.h"
#include "VtLedger.h"
#include "VtRelation.h"
#include "VtTransactInvest.h"
#include "VtTransactRightDebt.h"
#include "VtTransactTransfer.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <map>
#include <random>
#include <vector>

namespace benchbook {

// The path is taken from the running program's own folder, so a QCoreApplication must exist before
// this is called. The check comes first so that a missing template is reported by its path, and
// not later as a failed copy.
QString TemplateBook()
{
    const QString path = QCoreApplication::applicationDirPath() + QStringLiteral("/VtBlank.dll");
    if (!QFile::exists(path))
        throw EVtError(QStringLiteral("the template book is missing: ") + path);
    return path;
}

// The order of this list is a contract: Tran::Account is a position in it, and Generate draws
// positions below 45 where it wants a cash or bank account. The IDs stay 0 until AddAccounts has
// stored the accounts.
QList<Account> MakeAccounts()
{
    QList<Account> accounts;
    for (int i = 0; i < kAccounts; ++i) {
        Account a;
        // Numbers run on across the three kinds and are padded to two digits: position 0 gives
        // "01", and the first card, position 45, gives "46".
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

// A category's position in the result is what Generate draws, so ORDER BY keeps the same seed
// leading to the same categories. CategoryType 0 marks income, any other value expense.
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
    // One engine feeds all draws in a fixed order, so adding, removing or moving a draw changes
    // every transaction generated after it.
    std::mt19937_64 rng(seed);
    // These hold positions in categories, not IDs. Both kinds need at least one entry, because
    // pick(0) would ask the distribution for the invalid range 0 to -1.
    QList<int> incomes, expenses;
    for (int i = 0; i < categories.size(); ++i)
        (categories[i].Income ? incomes : expenses) << i;
    auto pick = [&](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(rng)); };
    // Money's raw unit is a ten-thousandth, so a drawn number of cents is multiplied by 100: 12345
    // becomes raw 1234500, which is 123.45. Both bounds are included.
    auto cents = [&](int from, int to) {
        return Money::FromRaw(int64_t(std::uniform_int_distribution<int>(from * 100, to * 100)(rng)) * 100);
    };
    const TDateTime first = TDateTime::Encode(firstYear, 1, 1);
    // The end is 1 January after the last year, so leap days are counted and the last offset is 31
    // December: for 2024 and one year, days is 366 and the offsets are 0 to 365.
    const int days = int(TDateTime::Encode(firstYear + years, 1, 1).DayNumber() - first.DayNumber());
    static const char *const payees[] = {"超市", "公司", "餐馆", "房东", "电信", "加油站", "药店", "书店"};

    QList<Tran> trans;
    trans.reserve(count);
    for (int i = 0; i < count; ++i) {
        Tran t;
        t.Date = first.AddDays(pick(days));
        t.Payee = QString::fromUtf8(payees[pick(8)]);
        // Of the hundred values 0 to 29 give an income, 30 to 89 an expense and 90 to 99 a split,
        // about 30, 60 and 10 percent.
        const int roll = pick(100);
        if (roll < 30) {
            t.Type = kIncome;
            t.Account = pick(45); // cash and bank accounts
            const Category &c = categories[incomes[pick(int(incomes.size()))]];
            t.CategoryID = c.ID;
            t.Amount = cents(100, 20000);
        } else if (roll < 90) {
            t.Type = kExpense;
            // Expenses draw from the whole list, so the five cards receive expenses but no incomes
            // or splits.
            t.Account = pick(kAccounts);
            t.CategoryID = categories[expenses[pick(int(expenses.size()))]].ID;
            t.Amount = cents(1, 2000);
        } else {
            t.Type = kSplit;
            t.Account = pick(45);
            // Two to four parts. Each is an income with a chance of one in five, so the net of a
            // split can fall on either side.
            const int parts = 2 + pick(3);
            for (int p = 0; p < parts; ++p) {
                const bool income = pick(5) == 0;
                const QList<int> &from = income ? incomes : expenses;
                // The braces evaluate their values from left to right, so the category is drawn
                // before the amount and the sequence of draws stays fixed.
                t.Parts << Part{categories[from[pick(int(from.size()))]].ID, cents(1, 800)};
            }
        }
        trans << t;
    }
    // A stable sort keeps transactions of one day in the order they were drawn, so equal dates
    // cannot make two runs differ.
    std::stable_sort(trans.begin(), trans.end(), [](const Tran &a, const Tran &b) { return a.Date < b.Date; });
    return trans;
}

// The net of a split's parts: income parts in, expense parts out.
Money SplitNet(const Tran &t, int expenseLow)
{
    // The side is read from the ID alone: below expenseLow is income. An income part of 100 with
    // expense parts of 30 and 90 gives a net of -20.
    Money net;
    for (const Part &p : t.Parts)
        net += p.CategoryID < expenseLow ? p.Value : -p.Value;
    return net;
}

// The caller owns the returned object, while the program-wide pointer set here merely refers to
// it. Hand it back through CloseBook so that this pointer is cleared too.
std::unique_ptr<TGlobalObject> OpenBook(const QString &path)
{
    auto global = std::make_unique<TGlobalObject>();
    global->OpenDB(path);
    // As the host opens a book: one made before gets what the template has
    // since (indexes, the kept nets).
    VtUpgradeBook(*global);
    global->Code().LoadBaseCurr();
    // Published last: if opening or upgrading throws, the unique_ptr frees the object and the
    // program-wide pointer was not set to it.
    SetVtGlobalObject(global.get());
    return global;
}

void CloseBook(std::unique_ptr<TGlobalObject> &global)
{
    // Cleared before the object is destroyed, so that the program-wide pointer does not refer to a
    // dead book. Afterwards the caller's pointer is empty as well.
    SetVtGlobalObject(nullptr);
    global.reset();
}

void CopyTemplate(const QString &templatePath, const QString &path)
{
    // QFile::copy refuses to overwrite, so an earlier book at this path has to go first. It is no
    // error when there is none.
    QFile::remove(path);
    if (!QFile::copy(templatePath, path))
        throw EVtError(QStringLiteral("cannot copy the template book to ") + path);
    // QFile::copy takes over the source's permissions, so a read-only template would otherwise
    // give a book that cannot be written.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
}

void AddAccounts(TGlobalObject &global, QList<Account> &accounts)
{
    TAccount *list = AcctList(global);
    int ticket = 0;
    // One transaction around all the accounts spares a commit for each of them.
    global.BeginTrans(ticket);
    for (Account &a : accounts) {
        TAcctItemClass itemClass = GetAcctItemClass(a.Type);
        TAcctBasicItem *item = itemClass();
        // The qualified name calls the collection's own Add and not one that TAccount may declare
        // itself. The item joins the list here, while item->Add() below is a separate step, taken
        // once its fields are set.
        list->TVtCollection::Add(item);
        item->SetNameField(a.Name);
        item->SetCurrID(global.Code().SC_BASECURR());
        item->Add();
        // Read after Add and written back into the caller's list, because PostRaw takes the
        // account IDs from there.
        a.ID = item->ID();
    }
    global.CommitTrans(ticket);
}

// CPU seconds (user and system) of this thread: under a loaded machine the
// wall clock also counts the time spent waiting for a core.
double ThreadCpuSeconds()
{
    // The clock belongs to the calling thread and just the difference of two readings means
    // anything, so both must be taken on the same thread. 2 s and 500000000 ns read as 2.5.
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// (a) the same rows written by bare INSERT statements.
double PostRaw(TGlobalObject &global, const QList<Tran> &trans, const QList<Account> &accounts, double &cpu)
{
    // The values are passed as a plain list without names, so their order must follow the
    // placeholders. A column added to one of these statements needs its value at the same place in
    // the matching list below.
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
    // Writes one TranBill row. A category line puts the category in AcctID and the account in
    // RelateAcct, with GainLoss true and AcctType 1; the account's own line has RelateAcct 0,
    // GainLoss false and AcctType 0.
    auto line = [&](int tranId, const Tran &t, int type, int acct, int relate, Money debit, Money credit, bool cashFlow,
                    bool gainLoss, int detailId, int acctType) {
        global.ExecSql(insertLine, QVariantList{tranId, QVariant::fromValue(t.Date), type, acct, relate, curr, cur(debit),
                                                cur(credit), 0, zero, zero, zero, cashFlow, gainLoss, detailId, tranId,
                                                acctType});
    };

    // Both clocks start after the statement texts are built and stop after the commit, so the cost
    // of committing is part of the result.
    QElapsedTimer timer;
    timer.start();
    const double cpuStart = ThreadCpuSeconds();
    int ticket = 0;
    global.BeginTrans(ticket);
    try {
        // Numbers are counted from 1 here instead of being asked of the book, so this is for a
        // book without transactions; rows already there could carry the same numbers.
        int detailId = 0;
        int tranId = 0;
        for (const Tran &t : trans) {
            ++tranId;
            // A transaction takes one detail number for itself and a split one more for each part:
            // an income gets 1, a split of three parts then gets 2 with 3, 4 and 5 for its parts,
            // and the next transaction gets 6.
            const int mainDetail = ++detailId;
            // t.Account is a position in the list, not an ID, so AddAccounts must have filled in
            // the IDs before.
            const int acct = accounts[t.Account].ID;
            const TTranType type = t.Type == kIncome ? ttIncome : t.Type == kExpense ? ttExpense : ttSplit;
            Money debitA, creditA;
            if (t.Type == kIncome)
                debitA = t.Amount;
            else if (t.Type == kExpense)
                creditA = t.Amount;
            else {
                // The net goes to one side as a positive amount: -20 becomes a credit of 20. A net
                // of zero counts as a debit of zero.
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
            // A split has no single category, so its main detail carries 0 and the details of its
            // parts carry theirs.
            const int category = t.Type == kSplit ? 0 : t.CategoryID;
            global.ExecSql(insertDetail, QVariantList{mainDetail, tranId, QString(), QString(), QString(), zero, category,
                                                      t.Payee, QString()});
            if (t.Type == kSplit) {
                for (const Part &p : t.Parts) {
                    const int lineDetail = ++detailId;
                    // An income part credits its category and an expense part debits it, the
                    // reverse of what happens to the account.
                    const bool income = p.CategoryID < expenseLow;
                    line(tranId, t, int(type), p.CategoryID, acct, income ? Money() : p.Value, income ? p.Value : Money(),
                         true, true, lineDetail, 1);
                    global.ExecSql(insertDetail, QVariantList{lineDetail, tranId, QString(), QString(), QString(), zero,
                                                              p.CategoryID, t.Payee, QString()});
                }
                // The same test as for debitA and creditA above, zero included, so the account's
                // line agrees with the record. With parts of 100 in, 30 and 90 out, credits are
                // 100 plus the account's 20 and debits are 30 plus 90, so both sides come to 120.
                const bool in = SplitNet(t, expenseLow) >= Money();
                line(tranId, t, int(type), acct, 0, in ? debitA : Money(), in ? Money() : creditA, true, false,
                     mainDetail, 0);
            } else {
                line(tranId, t, int(type), acct, 0, debitA, creditA, true, false, mainDetail, 0);
                // The mirror of the account's line, with debit and credit swapped: an expense of
                // 35 credits the account with 35 and debits the category with 35. Both lines share
                // the main detail.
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
long StatusKiB(const char *field, qint64 pid)
{
    // A pid of 0, the default, means this process.
    QFile status(pid > 0 ? QStringLiteral("/proc/%1/status").arg(pid) : QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly | QIODevice::Text))
        return -1;
    const QByteArray name(field);
    // A line such as "VmHWM:    12345 kB" loses the field's name, is trimmed and cut at the first
    // space, leaving 12345. The field must be given with its colon, since it is matched as the
    // start of the line.
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(name))
            return line.mid(name.size()).trimmed().split(' ').value(0).toLong();
    return -1;
}

QString SmokeBook(const QString &path)
{
    CopyTemplate(TemplateBook(), path);
    auto global = OpenBook(path);
    QList<Account> accounts = MakeAccounts();
    // The accounts must be stored before PostRaw, which writes their IDs into the rows, and the
    // categories can be loaded only from the open book.
    AddAccounts(*global, accounts);
    const QList<Tran> trans = Generate(bench::kSmokeCount, 7, LoadCategories(*global), QDate::currentDate().year(), 1);
    double cpu = 0;
    PostRaw(*global, trans, accounts, cpu);
    // Closed before the path is returned, because the caller goes on to copy the book as a plain
    // file.
    CloseBook(global);
    return path;
}

int TPrintedMessages::ShowMessageDlgPosHelp(const QString &message, TMsgDlgType, TMsgDlgButtons buttons, int, int,
                                            int, const QString &)
{
    // simplified() folds line breaks into spaces, so one message stays on one printed line.
    std::printf("    message: %s\n", qPrintable(message.simplified()));
    std::fflush(stdout);
    ++Count;
    // Cancel wins wherever it is offered, so a question is declined; other dialogs get OK
    // whichever buttons they have.
    return buttons.testFlag(mbCancel) ? int(mrCancel) : int(mrOk);
}

void ResetPeak()
{
    // On Linux, writing 5 to this file sets the peak back to the present resident size. The write
    // is flushed when the QFile goes out of scope. If the file cannot be opened, the old peak
    // stays and later readings include it.
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

namespace {

// These names are also the keys by which FindInvestments recognises the accounts, so a book made
// under other names would seem to have no investments.
const char *const kMoneyName = "证券资金";
const char *const kSecuritiesName = "证券账户";
const char *const kLoanName = "房贷";
constexpr int kSecurityCount = 10;

int AcctNamed(TGlobalObject &global, const char *name)
{
    return NullToInt(global.SqlOneValue(QStringLiteral("SELECT AcctID FROM AcctBasic WHERE AcctName=:N"),
                                        QVariantList{QString::fromUtf8(name)}));
}

// The account is put in the list but not stored yet: the caller sets the remaining fields, calls
// Add() and only then reads the ID.
TAcctBasicItem *NewAccount(TGlobalObject &global, int type, const char *name)
{
    TAcctBasicItem *item = GetAcctItemClass(type)();
    AcctList(global)->TVtCollection::Add(item);
    item->SetNameField(QString::fromUtf8(name));
    item->SetCurrID(global.Code().SC_BASECURR());
    return item;
}

// Turns a refusal into an exception, which ends AddInvestments' work in its rollback branch. Going
// on would let the running cash and holdings of AddTrades drift from the book.
void Post(TTransact &t)
{
    if (!t.Add())
        throw EVtError(QStringLiteral("a generated transaction was refused: ") + t.RulesErrorMsg());
}

// Side A is the account the money leaves and is credited, side B the one it reaches and is
// debited, both with the same amount.
void Transfer(TGlobalObject &global, const TDateTime &date, int from, int to, Money amount)
{
    TTransferTransact t(&global);
    t.SetTranDate(date);
    t.SetAcctIDA(from);
    t.SetAcctIDB(to);
    t.SetCreditA(amount);
    t.SetDebitB(amount);
    Post(t);
}

// Buys and sells of ten securities at prices that walk from trade to trade;
// a sell never exceeds the units held, so every lot it takes exists.
int AddTrades(TGlobalObject &global, std::mt19937_64 &rng, const Investments &inv, int trades, const TDateTime &first,
              int days, int fundingAcct)
{
    // The remainder is taken from the engine directly, whose output the C++ standard fixes, so the
    // draws do not depend on the library's distribution.
    auto pick = [&rng](int n) { return int(rng() % quint64(n)); };
    std::vector<int> objects;
    std::vector<Money> price, held;
    for (int s = 0; s < kSecurityCount; ++s) {
        const int id = global.Code().SecurityNextID();
        const QString code = QStringLiteral("6%1").arg(s + 1, 5, 10, QLatin1Char('0'));
        const QString name = QStringLiteral("证券%1").arg(s + 1);
        // Start prices run from 5.00 to 49.99. Dividing and multiplying by 100 cuts the raw value
        // to whole cents: a draw of 123456 gives 173456, then 173400, which is 17.34.
        price.push_back(Money::FromRaw(qint64(50000 + pick(450000)) / 100 * 100));
        held.push_back(Money());
        objects.push_back(id);
        global.ExecSql(QStringLiteral("INSERT INTO ObjeList (ObjeID,ObjeType,ObjeName,StandardCode,PriceDate,Price,"
                                      "CurrName) VALUES (:I,1,:N,:C,:D,:P,'人民币')"),
                       QVariantList{id, name, code, QVariant::fromValue(first), QVariant::fromValue(price.back())});
        global.ExecSql(QStringLiteral("INSERT INTO ObjeSecurity (ObjeID,SecuName,StandardCode,SecuType,Price,PriceDate,"
                                      "CurrName) VALUES (:I,:N,:C,'沪A股',:P,:D,'人民币')"),
                       QVariantList{id, name, code, QVariant::fromValue(price.back()), QVariant::fromValue(first)});
    }
    // The dates are drawn and sorted before the first trade, so posting follows the calendar and a
    // sell comes after the buys whose lots it uses.
    std::vector<int> offsets;
    offsets.reserve(trades);
    for (int i = 0; i < trades; ++i)
        offsets.push_back(pick(days));
    std::sort(offsets.begin(), offsets.end());
    // Mirrors the balance of the money account, which starts empty. Whatever is posted to that
    // account here must change this figure too.
    Money cash;
    const Money fee(5);
    for (const int offset : offsets) {
        const TDateTime date = first.AddDays(offset);
        const int s = pick(kSecurityCount);
        // A step lies between -3.00 and +3.10 percent, is cut to whole cents, and the price does
        // not fall below 1. From 20.00 a draw of 400 gives +100 ten-thousandths, so 0.20 and a new
        // price of 20.20.
        price[s] = std::max(Money(1), price[s] + Money::FromRaw(price[s].Raw() * (pick(611) - 300) / 10000 / 100 * 100));
        const Money units(100 * (1 + pick(10)));
        std::unique_ptr<TTransact> x;
        // The second draw is made only when units are held, so holdings affect the sequence of
        // random numbers. With units held, two trades in five are sells.
        if (held[s] > Money() && pick(5) < 2) {
            // With 300 held and 800 drawn, 300 are sold. Units move in hundreds and the price is
            // at least 1, so the proceeds stay positive after the fee of 5.
            const Money sold = std::min(units, held[s]);
            const Money proceeds = sold * price[s] - fee;
            x = std::make_unique<TSecuSellTransact>(&global);
            x->SetCreditA(proceeds);
            x->SetDebitB(proceeds);
            x->SetCParam(0); // first in, first out
            x->SetPrice(price[s]);
            x->SetQuantity(sold);
            held[s] -= sold;
            cash += proceeds;
        } else {
            const Money cost = units * price[s] + fee;
            // The top-up is posted before the buy, so the money account does not go negative. With
            // cash 200 and cost 1205, 51005 is transferred and exactly 50000 is left after the
            // buy.
            if (cash < cost) {
                const Money need = cost - cash + Money(50000);
                Transfer(global, date, fundingAcct, inv.Money, need);
                cash += need;
            }
            x = std::make_unique<TSecuBuyTransact>(&global);
            x->SetDebitA(cost);
            x->SetCreditB(cost);
            x->SetPrice(price[s]);
            x->SetQuantity(units);
            held[s] += units;
            cash -= cost;
        }
        x->SetFee(fee);
        x->SetTranDate(date);
        x->SetAcctIDA(inv.Securities);
        x->SetObjeIDA(objects[size_t(s)]);
        x->SetAcctIDB(inv.Money);
        Post(*x);
    }
    // The end of each security's walk becomes its listed price, in place of the start price
    // inserted above.
    for (int s = 0; s < kSecurityCount; ++s)
        global.ExecSql(QStringLiteral("UPDATE ObjeList SET Price=:P WHERE ObjeID=:I"),
                       QVariantList{QVariant::fromValue(price[size_t(s)]), objects[size_t(s)]});
    return trades;
}

// A mortgage of 1 000 000 over twenty years at 4.9 %, taken ten years ago:
// every instalment due up to today is paid from the funding account, the
// schedule fills each one's principal and interest.
int AddLoan(TGlobalObject &global, Investments &inv, int fundingAcct)
{
    const TDateTime today = TDateTime::Today();
    // Counted from today's date, so the number of instalments depends on the day of the run and
    // not on the seed.
    const TDateTime open = TDateTime::Encode(today.Year() - 10, 1, 15);
    // The cast is unchecked and relies on account type 52 being made as a TAcctRightDebtItem.
    auto *loan = static_cast<TAcctRightDebtItem *>(NewAccount(global, 52, kLoanName));
    loan->SetRightDebtAttrField(1);
    loan->SetLoanOpenDateField(open);
    loan->SetLoanMonthsField(240);
    loan->SetLoanEndDateField(open.AddMonths(240));
    loan->SetLoanAmountField(Money(1000000));
    loan->SetLoanAnnualRate(Money::FromRaw(49000));
    loan->SetPayModeField(1);
    loan->SetPayPeriodField(1);
    loan->SetFirstPayDateField(open.AddMonths(1));
    loan->Add();
    inv.Loan = loan->ID();
    TRightDebtBorrowTransact borrow(&global);
    borrow.SetTranDate(open);
    borrow.SetAcctIDA(inv.Loan);
    borrow.SetCreditA(Money(1000000));
    // The two lists run in parallel: the amount at a position belongs to the account at the same
    // position.
    borrow.AcctList = QStringList{QString::number(fundingAcct)};
    borrow.AmountList = QStringList{QStringLiteral("1000000")};
    Post(borrow);
    int paid = 0;
    // Each due date is counted from the opening date, not from the previous one, and paid ends as
    // the number posted. Opened on 15 January 2015 and run on 20 March 2025, it pays 122. Ten
    // years and some months stay well below the 240 of the term.
    for (TDateTime due = open.AddMonths(1); due <= today; due = open.AddMonths(++paid + 1)) {
        TRightDebtPeriodPayTransact pay(&global);
        pay.SetTranDate(due);
        pay.SetAcctIDA(inv.Loan);
        pay.AcctList = QStringList{QString::number(fundingAcct)};
        pay.AmountList = QStringList{QStringLiteral("0")};
        Post(pay);
    }
    return paid;
}

// Monthly plans of the household: the salary in, the rent, the phone and
// the card's repayment out, each next due within the coming month.
int AddPlans(TGlobalObject &global, int fundingAcct, int firstYear)
{
    struct Plan
    {
        const char *Name;
        int Type;
        int Category;
        int Amount;
    };
    const int income = NullToInt(global.SqlOneValue(
        QStringLiteral("SELECT MIN(CategoryID) FROM InexCategory WHERE InexAttr=1 AND CategoryType=0")));
    const int expense = NullToInt(global.SqlOneValue(
        QStringLiteral("SELECT MIN(CategoryID) FROM InexCategory WHERE InexAttr=1 AND CategoryType=1")));
    const Plan plans[] = {{"工资", int(ttIncome), income, 12000},
                          {"房租", int(ttExpense), expense, 3500},
                          {"话费", int(ttExpense), expense, 128},
                          {"物业费", int(ttExpense), expense, 420}};
    const int curr = global.Code().SC_BASECURR();
    const TDateTime today = TDateTime::Today();
    // The plans fall on the 5th, 10th, 15th and 20th, days that exist in every month. More plans
    // at this step would soon reach days that some months lack.
    int day = 5;
    for (const Plan &p : plans) {
        const int id = global.Code().GetNextID(QStringLiteral("TSCHEDULE"));
        TDateTime next = TDateTime::Encode(today.Year(), today.Date().month(), day);
        // On the 12th, the plans of the 5th and 10th move to next month while those of the 15th
        // and 20th stay in this one. A plan due today stays today.
        if (next < today)
            next = next.AddMonths(1);
        const QVariant begins = QVariant::fromValue(TDateTime::Encode(firstYear, 1, day));
        global.ExecSql(QStringLiteral("INSERT INTO PlanList (PlanID,PlanName,BeginDate,FirstDate,EndWay,EndDate,"
                                      "LastDate,NextDate,AcctID,AlertBeginDate) VALUES (:I,:N,:B,:F,0,:E,:L,:X,:A,:AB)"),
                       QVariantList{id, QString::fromUtf8(p.Name), begins, begins, QVariant::fromValue(EmptyDate()),
                                    QVariant::fromValue(next.AddMonths(-1)), QVariant::fromValue(next), fundingAcct,
                                    QVariant::fromValue(EmptyDate())});
        const Money amount(p.Amount);
        const bool in = p.Type == int(ttIncome);
        // The plan's number serves both as the record's ID and as its PlanID, which ties this row
        // to the one in PlanList.
        global.ExecSql(QStringLiteral("INSERT INTO PlanRecord (ID,TranDate,TranType,AcctIDA,CurrIDA,DebitA,CreditA,"
                                      "CurrIDB,CategoryID,Payee,PlanID) VALUES (:I,:D,:T,:A,:C,:DA,:CA,:CB,:G,'',:P)"),
                       QVariantList{id, QVariant::fromValue(next), p.Type, fundingAcct, curr,
                                    QVariant::fromValue(in ? amount : Money()), QVariant::fromValue(in ? Money() : amount),
                                    curr, p.Category, id});
        day += 5;
    }
    return int(std::size(plans));
}

} // namespace

Investments FindInvestments(TGlobalObject &global)
{
    Investments inv;
    inv.Money = AcctNamed(global, kMoneyName);
    inv.Securities = AcctNamed(global, kSecuritiesName);
    inv.Loan = AcctNamed(global, kLoanName);
    // AddTrades puts the securities account on side A of buys and sells, while its top-up
    // transfers have the funding account there, so this counts trades alone.
    if (inv.Securities)
        inv.Trades = NullToInt(global.SqlOneValue(QStringLiteral("SELECT COUNT(*) FROM TranRecord WHERE AcctIDA=:A"),
                                                  QVariantList{inv.Securities}));
    // The borrowing also has the loan on side A, so the type is needed to count just the
    // instalments.
    if (inv.Loan)
        inv.Instalments = NullToInt(global.SqlOneValue(
            QStringLiteral("SELECT COUNT(*) FROM TranRecord WHERE AcctIDA=:A AND TranType=:T"),
            QVariantList{inv.Loan, int(ttPeriodPay)}));
    inv.Plans = NullToInt(global.SqlOneValue(QStringLiteral("SELECT COUNT(*) FROM PlanList")));
    return inv;
}

Investments AddInvestments(TGlobalObject &global, int count, quint64 seed, int firstYear, int years, int fundingAcct)
{
    Investments inv;
    // The seed is altered so that these draws do not start from the same engine state as Generate
    // when both get the same seed.
    std::mt19937_64 rng(seed ^ 0x5EC0);
    int ticket = 0;
    global.BeginTrans(ticket);
    try {
        TAcctBasicItem *money = NewAccount(global, 14, kMoneyName);
        money->Add();
        inv.Money = money->ID();
        TAcctBasicItem *secu = NewAccount(global, 20, kSecuritiesName);
        // The securities account refers to its money account by ID, so the money account has to be
        // stored first.
        secu->SetRelateAcctField(inv.Money);
        secu->Add();
        inv.Securities = secu->ID();
        const TDateTime first = TDateTime::Encode(firstYear, 1, 1);
        const int days = int(TDateTime::Encode(firstYear + years, 1, 1).DayNumber() - first.DayNumber());
        // At least 20 trades even for a small book: a count of 20000 gives 200, a count of 300
        // gives 20 and not 3. fundingAcct is an account's ID here, not a position in the list.
        inv.Trades = AddTrades(global, rng, inv, std::max(20, count / 100), first, days, fundingAcct);
        inv.Instalments = AddLoan(global, inv, fundingAcct);
        inv.Plans = AddPlans(global, fundingAcct, firstYear);
        global.CommitTrans(ticket);
    } catch (const std::exception &e) {
        global.RollBackTrans(ticket, e, QStringLiteral("bench"), QStringLiteral("AddInvestments"));
    }
    return inv;
}

} // namespace benchbook
