// The household book the benchmarks share: incomes, expenses and splits of
// 50 accounts (15 cash, 30 bank, 5 credit card) over the template's
// categories, generated from a fixed seed and written either through the
// model or as the raw rows posting writes.
#pragma once

#include "VtDialogs.h"
#include "VtGlobal.h"
#include "VtMoney.h"

#include <QList>
#include <QString>

#include <memory>

namespace benchbook {

constexpr int kAccounts = 50;

struct Part
{
    int CategoryID;
    Money Value; // positive; the category's type gives the side
};

enum Kind { kIncome, kExpense, kSplit };

struct Tran
{
    Kind Type;
    TDateTime Date;
    int Account;     // index into the accounts
    int CategoryID;  // income and expense
    Money Amount;    // income and expense
    QList<Part> Parts; // split
    QString Payee;
};

struct Account
{
    int Type; // account-type code
    QString Name;
    QString JournalName;
    int ID = 0;
};

struct Category
{
    int ID;
    QString Name;
    bool Income;
};

// The empty template book beside the program; raises when it is missing.
QString TemplateBook();
QList<Account> MakeAccounts();
QList<Category> LoadCategories(TGlobalObject &global);
// The transactions, in date order, from the seed alone, spread over the
// whole years from firstYear.
QList<Tran> Generate(int count, quint64 seed, const QList<Category> &categories, int firstYear, int years);
// The net of a split's parts: income parts in, expense parts out.
Money SplitNet(const Tran &t, int expenseLow);
std::unique_ptr<TGlobalObject> OpenBook(const QString &path);
void CloseBook(std::unique_ptr<TGlobalObject> &global);
void CopyTemplate(const QString &templatePath, const QString &path);
void AddAccounts(TGlobalObject &global, QList<Account> &accounts);
// CPU seconds (user and system) of this thread: under a loaded machine the
// wall clock also counts the time spent waiting for a core.
double ThreadCpuSeconds();
// The rows posting would write, by bare INSERT statements in one database
// transaction: the wall-clock seconds, the CPU seconds into cpu.
double PostRaw(TGlobalObject &global, const QList<Tran> &trans, const QList<Account> &accounts, double &cpu);
// A figure of /proc/self/status (or of process pid's) in KiB ("VmHWM:", the
// peak resident memory since the last reset, or "VmRSS:", the resident memory
// now); -1 when there is none.
long StatusKiB(const char *field, qint64 pid = 0);
// Starts the peak resident memory ("VmHWM:") afresh from the memory now.
void ResetPeak();
// A small household book at path, for a smoke run: the generated rows of
// bench::kSmokeCount transactions over this year. Returns path.
QString SmokeBook(const QString &path);

// Every message the program would show is printed and counted, and answered
// at once, so that nothing modal waits for a user who is not there.
class TPrintedMessages : public TVtMessageService
{
public:
    int ShowMessageDlgPosHelp(const QString &message, TMsgDlgType type, TMsgDlgButtons buttons, int helpCtx, int x,
                              int y, const QString &helpFileName) override;
    int Count = 0;
};

// The investments and plans beside the household's own rows: a securities
// account with its money account trading ten securities by lots (first in,
// first out), a mortgage repaid by monthly instalments up to this month, and
// a few monthly plans. Account IDs are 0 on a book without them.
struct Investments
{
    int Money = 0;      // 证券资金
    int Securities = 0; // 证券账户
    int Loan = 0;       // 房贷
    int Trades = 0;
    int Instalments = 0;
    int Plans = 0;
};

// The investments a book already holds, found by their accounts' names.
Investments FindInvestments(TGlobalObject &global);
// Posts them through the ledger (so lots, the loan's schedule and the
// balances are what posting keeps), in one database transaction: one trade
// per 100 of count, from the seed alone, over the whole years from
// firstYear; transfers from fundingAcct keep the money account above zero.
Investments AddInvestments(TGlobalObject &global, int count, quint64 seed, int firstYear, int years, int fundingAcct);

} // namespace benchbook
