// bench_ledger: posting and balance speed of the ledger, and peak memory.
//
// Builds a book of N transactions (incomes, expenses and splits over 50
// accounts and five years, from a fixed seed) and prints side by side:
//   (a) posting through TTransact::Add inside one database transaction
//       against raw INSERTs of the same rows into a second book;
//   (b) every account balance through the account list against one raw
//       SUM ... GROUP BY over TranBill, on the same file;
//   (c) the same balances with the book's file dropped from the OS cache;
//   (d) the register of one account (TAcctBasicItem::LoadFromDB);
//   (e) the monthly income and expense sums of one year (MonthSum of every
//       top-level category, twelve months);
//   (f) opening the book, its size, and the peak resident memory while
//       reading (after the posting phase, whose figures are separate).
// Every figure is also given per transaction or per ledger line, so the
// growth between two sizes can be read off two runs.
//   (g) the statements a posting runs without the alert model and with the
//       planning layer registered and a few thresholds set that no posting
//       matches (the counts must be equal: an unmatched request costs no
//       query), with the time of each run;
//   (h) lots: buys and sells of one security costed by FIFO and by average
//       (bench_lots.cpp).
// With --journal it also writes the same transactions as a plain-text
// double-entry journal, so other tools can be timed on identical data.
//
// usage: bench_ledger [-n N] [--book FILE] [--journal FILE] [--seed S] [--repeat R] [--lots N] [--posting-only]
//                     [--smoke]
#include "VtAlert.h"
#include "bench_lots.h"
#include "BenchBook.h"
#include "BenchKit.h"

#include "VtLedger.h"
#include "VtPlanBudget.h"
#include "VtPlanning.h"
#include "VtRelation.h"
#include "VtSettings.h"
#include "VtTransact.h"
#include "VtTranObjectCategory.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <malloc.h>
#include <random>
#include <sqlcipher/sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

using namespace benchbook;

struct Options
{
    int Count = 100000;
    QString Book;
    QString Journal;
    quint64 Seed = 20240315;
    int Repeat = 5;
    int Lots = 10000;
    bool PostingOnly = false;
};

[[noreturn]] void Usage(const char *message = nullptr)
{
    if (message)
        std::fprintf(stderr, "bench_ledger: %s\n", message);
    std::fprintf(stderr, "usage: bench_ledger [-n N] [--book FILE] [--journal FILE] [--seed S] [--repeat R] [--lots N]"
                         " [--posting-only] [--smoke]\n"
                         "  -n N            transactions to post (default 100000)\n"
                         "  --book FILE     keep the book posted through TTransact::Add as FILE (a new file)\n"
                         "  --journal FILE  write the transactions as a plain-text double-entry journal\n"
                         "                  (an existing FILE is replaced)\n"
                         "  --seed S        seed of the generator (default 20240315)\n"
                         "  --repeat R      runs of each balance method, the median is shown (default 5)\n"
                         "  --lots N        buys and sells of the lot part (h) (default 10000, 0 skips it)\n"
                         "  --posting-only  stop after part (a), e.g. to count its instructions under callgrind\n"
                         "  --smoke         every part once at a small size (-n 2000 --lots 300 --repeat 1 unless given)\n");
    std::exit(2);
}

Options ParseOptions(const QStringList &args)
{
    Options o;
    if (bench::Smoke(args)) {
        o.Count = 2000;
        o.Lots = 300;
        o.Repeat = 1;
    }
    for (int i = 1; i < args.size(); ++i) {
        const QString &a = args.at(i);
        auto value = [&]() -> QString {
            if (i + 1 >= args.size())
                Usage("an option lacks its value");
            return args.at(++i);
        };
        bool ok = true;
        if (a == QLatin1String("-n") || a == QLatin1String("--count"))
            o.Count = value().toInt(&ok);
        else if (a == QLatin1String("--book"))
            o.Book = value();
        else if (a == QLatin1String("--journal"))
            o.Journal = value();
        else if (a == QLatin1String("--seed"))
            o.Seed = value().toULongLong(&ok);
        else if (a == QLatin1String("--repeat"))
            o.Repeat = value().toInt(&ok);
        else if (a == QLatin1String("--lots"))
            o.Lots = value().toInt(&ok);
        else if (a == QLatin1String("--posting-only"))
            o.PostingOnly = true;
        else if (a == QLatin1String("--smoke"))
            continue; // read above
        else if (a == QLatin1String("-h") || a == QLatin1String("--help"))
            Usage();
        else
            Usage("unknown option");
        if (!ok)
            Usage("an option's value is not a number");
    }
    if (o.Count < 1 || o.Repeat < 1 || o.Lots < 0)
        Usage("counts must be at least 1");
    return o;
}


// (a) through the model.
double PostThroughModel(TGlobalObject &global, const QList<Tran> &trans, const QList<Account> &accounts, double &cpu)
{
    const int expenseLow = global.Code().SC_ExpenseLow();
    QElapsedTimer timer;
    timer.start();
    const double cpuStart = ThreadCpuSeconds();
    int ticket = 0;
    global.BeginTrans(ticket);
    try {
        for (const Tran &t : trans) {
            std::unique_ptr<TTransact> object;
            switch (t.Type) {
            case kIncome:
                object = CreateTransact(ttIncome, &global);
                object->SetDebitA(t.Amount);
                object->SetCategoryID(t.CategoryID);
                break;
            case kExpense:
                object = CreateTransact(ttExpense, &global);
                object->SetCreditA(t.Amount);
                object->SetCategoryID(t.CategoryID);
                break;
            case kSplit: {
                object = CreateTransact(ttSplit, &global);
                auto *split = static_cast<TSplitTransact *>(object.get());
                for (const Part &p : t.Parts) {
                    split->CategoryList() << QString::number(p.CategoryID);
                    split->ValueList() << p.Value.ToString();
                    split->ContactList() << t.Payee;
                    split->CommentList() << QString();
                }
                const Money net = SplitNet(t, expenseLow);
                if (net >= Money())
                    object->SetDebitA(net);
                else
                    object->SetCreditA(-net);
                break;
            }
            }
            object->SetTranDate(t.Date);
            object->SetAcctIDA(accounts[t.Account].ID);
            object->SetPayee(t.Payee);
            if (!object->Add())
                throw EVtError(QStringLiteral("refused: ") + object->RulesErrorMsg());
        }
        global.CommitTrans(ticket);
    } catch (const std::exception &e) {
        global.RollBackTrans(ticket, e, QStringLiteral("bench_ledger"), QStringLiteral("PostThroughModel"));
    }
    cpu = ThreadCpuSeconds() - cpuStart;
    return double(timer.nsecsElapsed()) / 1e9;
}

// Posts the transactions through the model and counts the statements the
// connection runs meanwhile.
int CountedPosting(TGlobalObject &global, const QList<Tran> &trans, const QList<Account> &accounts, double &seconds)
{
    int statements = 0;
    sqlite3 *db = global.UniDB()->Handle();
    sqlite3_trace_v2(
        db, SQLITE_TRACE_STMT,
        [](unsigned, void *ctx, void *, void *) {
            ++*static_cast<int *>(ctx);
            return 0;
        },
        &statements);
    double cpu = 0;
    seconds = PostThroughModel(global, trans, accounts, cpu);
    sqlite3_trace_v2(db, 0, nullptr, nullptr);
    return statements;
}


QHash<int, Money> BalancesThroughList(TGlobalObject &global, double &seconds)
{
    QElapsedTimer timer;
    timer.start();
    QHash<int, Money> result;
    TAccount *list = AcctList(global);
    for (int i = 0; i < list->Count(); ++i)
        result.insert(list->Items(i)->ID(), list->Items(i)->Balance());
    seconds = double(timer.nsecsElapsed()) / 1e9;
    return result;
}

QHash<int, Money> BalancesBySum(TGlobalObject &global, double &seconds)
{
    QElapsedTimer timer;
    timer.start();
    QHash<int, Money> result;
    auto q = global.OpenSql(
        QStringLiteral("SELECT AcctID,SUM(Debit-Credit) FROM TranBill WHERE AcctType=0 GROUP BY AcctID"));
    for (q->First(); !q->Eof(); q->Next())
        result.insert(NullToInt(q->Fields(0).Value()), NullToCurr(q->Fields(1).Value()));
    global.CloseSql(q);
    seconds = double(timer.nsecsElapsed()) / 1e9;
    return result;
}

double Median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

void WriteJournal(const QString &path, const QList<Tran> &trans, const QList<Account> &accounts,
                  const QList<Category> &categories, int expenseLow)
{
    QHash<int, QString> names;
    for (const Category &c : categories)
        names.insert(c.ID, (c.Income ? QStringLiteral("Income:C") : QStringLiteral("Expenses:C")) + QString::number(c.ID));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        throw EVtError(QStringLiteral("cannot write ") + path);
    QTextStream out(&file);
    out.setEncoding(QStringConverter::Utf8);
    out << "; " << trans.size() << " transactions written by bench_ledger; amounts in CNY\n";
    out << "; debits (money into an account, spending on a category) are positive\n\n";
    auto posting = [&](const QString &account, Money amount) {
        out << "    " << account << "  " << amount.ToFixed(2) << " CNY\n";
    };
    for (const Tran &t : trans) {
        const QString &account = accounts[t.Account].JournalName;
        out << t.Date.ToDateText() << " * " << t.Payee << '\n';
        switch (t.Type) {
        case kIncome:
            posting(account, t.Amount);
            posting(names.value(t.CategoryID), -t.Amount);
            break;
        case kExpense:
            posting(names.value(t.CategoryID), t.Amount);
            posting(account, -t.Amount);
            break;
        case kSplit:
            for (const Part &p : t.Parts)
                posting(names.value(p.CategoryID), p.CategoryID < expenseLow ? -p.Value : p.Value);
            posting(account, SplitNet(t, expenseLow));
            break;
        }
        out << '\n';
    }
    out.flush();
    if (out.status() != QTextStream::Ok || !file.flush())
        throw EVtError(QStringLiteral("cannot write ") + path);
}


// Drops the file's pages from the OS cache, so the next read comes from the
// disk and goes through the cipher again.
void DropFromCache(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd < 0)
        throw EVtError(QStringLiteral("cannot open ") + path);
    ::fdatasync(fd);
    const int rc = ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(fd);
    if (rc != 0)
        throw EVtError(QStringLiteral("posix_fadvise failed on ") + path);
}

// Opening as the program does before the first page: the file, the keys and
// the base currency.
double TimedOpen(const QString &path, std::unique_ptr<TGlobalObject> &global)
{
    QElapsedTimer timer;
    timer.start();
    global = OpenBook(path);
    return double(timer.nsecsElapsed()) / 1e9;
}

// The whole register of one account, read to its last row.
double ReadRegister(TGlobalObject &global, int acctId, int &rows)
{
    QElapsedTimer timer;
    timer.start();
    TAcctBasicItem *account = AcctList(global)->FindItemID(acctId);
    if (!account)
        throw EVtError(QStringLiteral("the register's account is missing"));
    auto q = account->LoadFromDB(TDateTime::Encode(2019, 1, 1), TDateTime::Encode(2023, 12, 31));
    rows = 0;
    Money net;
    for (q->First(); !q->Eof(); q->Next()) {
        net += NullToCurr(q->Fields(6).Value()) - NullToCurr(q->Fields(7).Value());
        ++rows;
    }
    global.CloseSql(q);
    return double(timer.nsecsElapsed()) / 1e9;
}

// Income and expense of each month of a year: MonthSum of every top-level
// category (it takes in the sub-categories).
double MonthlySums(TGlobalObject &global, int year, Money &income, Money &expense, int &queries)
{
    QElapsedTimer timer;
    timer.start();
    TInexCategory *categories = global.InexCategoryList();
    income = Money();
    expense = Money();
    queries = 0;
    for (int month = 1; month <= 12; ++month) {
        const TDateTime day = TDateTime::Encode(year, month, 1);
        for (int i = 0; i < categories->Count(); ++i) {
            TInexCategoryItem *c = categories->Items(i);
            if (c->ParentID() != 0)
                continue;
            (c->CateGoryType() == 0 ? income : expense) += c->MonthSum(day);
            ++queries;
        }
    }
    return double(timer.nsecsElapsed()) / 1e9;
}

// A 2023 budget with a monthly row for every category the book has lines on
// (made once), then its budgeted and actual sums of each month: the actual
// side reads the ledger lines of the budgeted categories, so it grows with
// the book.
double BudgetMonthSums(TGlobalObject &global, Money &actualIncome, Money &actualExpense)
{
    auto *budgets = static_cast<TBudget *>(global.List(TGlobalList::BudgetList));
    TBudgetItem *budget = budgets->GetYearBudget(2023);
    if (!budget) {
        budget = budgets->Add<TBudgetItem>();
        budget->SetName(QStringLiteral("2023年预算"));
        budget->SetBudgetYear(2023);
        budget->SetFromDate(TDateTime::Encode(2023, 1, 1));
        budget->SetEndDate(TDateTime::Encode(2023, 12, 31));
        VtInTrans(global, QStringLiteral("bench"), QStringLiteral("budget"), [&] {
            budget->Add();
            TInexCategory *categories = global.InexCategoryList();
            for (int i = 0; i < categories->Count(); ++i)
                budget->SavePeriod(categories->Items(i)->ID(), Money(100), QStringLiteral("每月"), false);
        });
    }
    QElapsedTimer timer;
    timer.start();
    actualIncome = Money();
    actualExpense = Money();
    for (int month = 1; month <= 12; ++month) {
        Money bin, bex, ain, aex;
        budget->CalcMonthSum(month, bin, bex, ain, aex);
        actualIncome += ain;
        actualExpense += aex;
    }
    return double(timer.nsecsElapsed()) / 1e9;
}

QString Seconds(double s)
{
    return QStringLiteral("%1 s").arg(s, 9, 'f', 3);
}

QString PerTran(double s, int n)
{
    return QStringLiteral("%1 us").arg(s * 1e6 / n, 8, 'f', 1);
}

long PeakKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss; // kilobytes on Linux
}

int Run(const Options &o)
{
    const QString templatePath = TemplateBook();
    QTemporaryDir temp;
    if (!temp.isValid())
        throw EVtError(QStringLiteral("cannot create a temporary folder"));
    // A book is never written over: the name may be that of a real one.
    if (!o.Book.isEmpty() && QFile::exists(o.Book))
        throw EVtError(QStringLiteral("the book file exists already, choose another name: ") + o.Book);
    const QString modelBook = o.Book.isEmpty() ? temp.filePath(QStringLiteral("model.vtb")) : o.Book;
    const QString rawBook = temp.filePath(QStringLiteral("raw.vtb"));

    QList<Account> accounts = MakeAccounts();
    CopyTemplate(templatePath, modelBook);
    auto global = OpenBook(modelBook);
    const QList<Category> categories = LoadCategories(*global);
    const int expenseLow = global->Code().SC_ExpenseLow();
    QList<Tran> trans = Generate(o.Count, o.Seed, categories, 2019, 5);
    int incomes = 0, expenses = 0, splits = 0, lines = 0;
    for (const Tran &t : trans) {
        incomes += t.Type == kIncome;
        expenses += t.Type == kExpense;
        splits += t.Type == kSplit;
        lines += t.Type == kSplit ? int(t.Parts.size()) + 1 : 2;
    }
    std::printf("Vantrel ledger benchmark: %d transactions (%d incomes, %d expenses, %d splits), %d ledger lines,\n"
                "%d accounts, 2019-01-01 to 2023-12-31, seed %llu; no alert model is registered (requests are dropped)\n\n",
                int(trans.size()), incomes, expenses, splits, lines, kAccounts, (unsigned long long)o.Seed);

    // (a)
    AddAccounts(*global, accounts);
    double modelCpu = 0, rawCpu = 0;
    const double model = PostThroughModel(*global, trans, accounts, modelCpu);
    CloseBook(global);

    CopyTemplate(templatePath, rawBook);
    global = OpenBook(rawBook);
    QList<Account> rawAccounts = MakeAccounts();
    AddAccounts(*global, rawAccounts);
    const double raw = PostRaw(*global, trans, rawAccounts, rawCpu);
    CloseBook(global);

    std::printf("(a) posting, one database transaction   wall clock  per transaction   CPU time   per transaction\n");
    std::printf("    TTransact::Add                     %s   %s   %s   %s\n", qPrintable(Seconds(model)),
                qPrintable(PerTran(model, int(trans.size()))), qPrintable(Seconds(modelCpu)),
                qPrintable(PerTran(modelCpu, int(trans.size()))));
    std::printf("    raw INSERTs of the same rows       %s   %s   %s   %s\n", qPrintable(Seconds(raw)),
                qPrintable(PerTran(raw, int(trans.size()))), qPrintable(Seconds(rawCpu)),
                qPrintable(PerTran(rawCpu, int(trans.size()))));
    std::printf("    ratio Add / raw                    %9.2fx                     %9.2fx\n", model / raw,
                modelCpu / rawCpu);
    if (o.PostingOnly)
        return 0;

    // The generated rows are not needed any more: what follows reads the book.
    if (!o.Journal.isEmpty())
        WriteJournal(o.Journal, trans, accounts, categories, expenseLow);
    const int tranCount = int(trans.size());
    const int registerAcct = accounts[0].ID;
    // (g) posts a slice of the same transactions again on fresh books.
    const QList<Tran> slice = trans.mid(0, std::min<int>(int(trans.size()), 5000));
    trans.clear();
    trans.squeeze();
    const long postingPeakKiB = PeakKiB();
    // The C library keeps the heap the posting phase freed (the generated
    // transactions, the statements' values) resident for later allocations;
    // handing it back first makes the reading figure what reading holds.
    malloc_trim(0);
    const long readingStartKiB = StatusKiB("VmRSS:");
    ResetPeak();

    // (f) opening
    QList<double> openTimes;
    for (int r = 0; r < o.Repeat; ++r) {
        openTimes << TimedOpen(modelBook, global);
        CloseBook(global);
    }

    // (b) on the book posted through the model
    QList<double> listTimes, sumTimes;
    QHash<int, Money> byList, bySum;
    for (int r = 0; r < o.Repeat; ++r) {
        double s = 0;
        global = OpenBook(modelBook);
        byList = BalancesThroughList(*global, s);
        listTimes << s;
        CloseBook(global);
        global = OpenBook(modelBook);
        bySum = BalancesBySum(*global, s);
        sumTimes << s;
        CloseBook(global);
    }
    int mismatches = 0;
    Money total;
    for (auto it = byList.cbegin(); it != byList.cend(); ++it) {
        total += it.value();
        if (bySum.value(it.key()) != it.value())
            ++mismatches;
    }
    const double listTime = Median(listTimes);
    const double sumTime = Median(sumTimes);

    // (c) the same, cold
    double coldOpen = 0, coldList = 0;
    DropFromCache(modelBook);
    coldOpen = TimedOpen(modelBook, global);
    const QHash<int, Money> cold = BalancesThroughList(*global, coldList);
    CloseBook(global);
    if (cold != byList)
        ++mismatches;

    // (d) and (e); the budget of (e) is the planning layer's list, which
    // nothing posted so far has used.
    VtRegisterPlanning();
    QList<double> registerTimes, monthTimes, budgetTimes;
    int registerRows = 0, monthQueries = 0;
    Money income, expense, budgetIncome, budgetExpense;
    for (int r = 0; r < o.Repeat; ++r) {
        global = OpenBook(modelBook);
        registerTimes << ReadRegister(*global, registerAcct, registerRows);
        monthTimes << MonthlySums(*global, 2023, income, expense, monthQueries);
        budgetTimes << BudgetMonthSums(*global, budgetIncome, budgetExpense);
        CloseBook(global);
    }
    const double registerTime = Median(registerTimes);
    const double monthTime = Median(monthTimes);
    const long readingPeakKiB = StatusKiB("VmHWM:");
    const qint64 bookSize = QFileInfo(modelBook).size();

    auto perLine = [&](double s) { return PerTran(s, lines).toStdString(); };
    std::printf("(b) all %d account balances, warm, median of %d runs    total        per ledger line\n",
                int(byList.size()), o.Repeat);
    std::printf("    account list, Balance() per account    %s   %s\n", qPrintable(Seconds(listTime)), perLine(listTime).c_str());
    std::printf("    one SUM ... GROUP BY over TranBill     %s   %s\n", qPrintable(Seconds(sumTime)), perLine(sumTime).c_str());
    std::printf("    ratio list / SUM                       %9.2fx\n", listTime / sumTime);
    std::printf("    balances agree: %s (net %s)\n\n", mismatches == 0 ? "yes" : "NO", qPrintable(total.ToFixed(2)));
    std::printf("(c) the same balances, book dropped from the OS cache first (one run)\n");
    std::printf("    opening, cold                          %s\n", qPrintable(Seconds(coldOpen)));
    std::printf("    account list, Balance() per account    %s   %s\n\n", qPrintable(Seconds(coldList)),
                perLine(coldList).c_str());
    std::printf("(d) register of one account, whole range, median    total        per register row\n");
    std::printf("    LoadFromDB, %6d rows                %s   %s\n\n", registerRows, qPrintable(Seconds(registerTime)),
                qPrintable(PerTran(registerTime, std::max(registerRows, 1))));
    std::printf("(e) monthly income and expense of 2023, median       total        per transaction of the book\n");
    std::printf("    MonthSum, %4d queries                 %s   %s\n", monthQueries, qPrintable(Seconds(monthTime)),
                qPrintable(PerTran(monthTime, tranCount)));
    std::printf("    income %s, expense %s\n", qPrintable(income.ToFixed(2)), qPrintable(expense.ToFixed(2)));
    std::printf("    budget of 2023, CalcMonthSum x 12       %s   %s\n", qPrintable(Seconds(Median(budgetTimes))),
                qPrintable(PerTran(Median(budgetTimes), tranCount)));
    std::printf("    actual income %s, expense %s\n\n", qPrintable(budgetIncome.ToFixed(2)),
                qPrintable(budgetExpense.ToFixed(2)));
    std::printf("(f) opening the book, warm, median         %s\n", qPrintable(Seconds(Median(openTimes))));
    std::printf("    book size                              %9.1f MiB   %6.0f bytes per transaction\n",
                double(bookSize) / 1048576.0, double(bookSize) / tranCount);
    std::printf("    peak memory while reading (VmHWM)      %9.1f MiB (resident when reading began: %.1f MiB)\n",
                double(readingPeakKiB) / 1024.0, double(readingStartKiB) / 1024.0);
    std::printf("    peak memory of the run (ru_maxrss)     %9.1f MiB (posting phase included: %.1f MiB)\n",
                double(PeakKiB()) / 1024.0, double(postingPeakKiB) / 1024.0);


    // (g) a slice of the same postings without and with the alert model:
    // the planning layer is taken out for the first run and put back for
    // the second.
    double plainTime = 0, alertTime = 0;
    for (const TGlobalList kind : {TGlobalList::PlanList, TGlobalList::AlertList, TGlobalList::BudgetList,
                                   TGlobalList::GoalList})
        TGlobalObject::RegisterListFactory(kind, {});
    CopyTemplate(templatePath, rawBook);
    global = OpenBook(rawBook);
    QList<Account> plainAccounts = MakeAccounts();
    AddAccounts(*global, plainAccounts);
    const int plainStatements = CountedPosting(*global, slice, plainAccounts, plainTime);
    CloseBook(global);

    VtRegisterPlanning();
    CopyTemplate(templatePath, rawBook);
    global = OpenBook(rawBook);
    QList<Account> alertAccounts = MakeAccounts();
    AddAccounts(*global, alertAccounts);
    auto *alerts = dynamic_cast<TAlertMaster *>(global->AlertList());
    const int base = global->Code().SC_BASECURR();
    // Thresholds on objects the postings never touch, every switch on.
    alerts->AddAlertItem(999999, alBalance, base, Money::FromUnits(100), Money(), QString(), 0, QString());
    alerts->AddAlertItem(249999999, alInex, base, Money(), Money::FromUnits(1), QString(), 0, QString());
    alerts->AddAlertItem(alertAccounts[0].ID, alBalance, base + 1, Money::FromUnits(100), Money(), QString(), 0, QString());
    alerts->AddAlertItem(base + 1, alCurrency, base, Money(), Money::FromUnits(8), QString(), 0, QString());
    // The alert model reads the goal, budget and plan lists once, on first
    // use: loaded here, as an open book has them, so the counts compare what
    // each posting runs.
    global->List(TGlobalList::GoalList);
    global->List(TGlobalList::BudgetList);
    global->PlanList();
    const int alertStatements = CountedPosting(*global, slice, alertAccounts, alertTime);
    CloseBook(global);
    std::printf("(g) %d postings, statements run                 count        time\n", int(slice.size()));
    std::printf("    no alert model                       %9d   %s\n", plainStatements, qPrintable(Seconds(plainTime)));
    std::printf("    alert model, 4 unmatched thresholds  %9d   %s\n", alertStatements, qPrintable(Seconds(alertTime)));
    std::printf("    no query added per posting: %s\n\n", plainStatements == alertStatements ? "yes" : "NO");

    bool lotsGood = true;
    if (o.Lots > 0)
        lotsGood = RunLotsPart(templatePath, temp.path(), o.Lots, o.Seed);
    if (!o.Book.isEmpty())
        std::printf("\nbook kept: %s\n", qPrintable(o.Book));
    if (!o.Journal.isEmpty())
        std::printf("journal written: %s\n", qPrintable(o.Journal));
    return mismatches == 0 && plainStatements == alertStatements && lotsGood ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // No alert model is registered in this program: the requests postings
    // send are dropped, and their debug notes would flood the output.
    QLoggingCategory::setFilterRules(QStringLiteral("vantrel.*.debug=false"));
    const Options o = ParseOptions(app.arguments());
    VtRegisterLedger();
    try {
        return Run(o);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench_ledger: %s\n", qPrintable(VtExceptionMessage(e).replace(QChar(13), QLatin1Char('\n'))));
        return 1;
    }
}
