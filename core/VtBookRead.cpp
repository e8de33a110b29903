#include "VtBookRead.h"

#include "VtUtils.h"

#include <algorithm>
#include <malloc.h>

#include <condition_variable>
#include <mutex>
#include <set>

namespace {

// The reads under way, and the count of threads not yet done with the file.
struct TRegistry
{
    std::mutex Lock;
    std::condition_variable Ended;
    std::set<TVtBookRead *> Reads;
    int Running = 0;
};

TRegistry &Registry()
{
    static TRegistry registry;
    return registry;
}

} // namespace

TVtBookRead::TVtBookRead(const QString &AFileName, const QString &AKey, const QString &ASql,
                         const QVariantList &AParams, TEnded AEnded)
    : TVtBookRead(AFileName, AKey, std::vector<TVtBookStatement>{{ASql, AParams}}, std::move(AEnded))
{
}

TVtBookRead::TVtBookRead(const QString &AFileName, const QString &AKey, std::vector<TVtBookStatement> AStatements,
                         TEnded AEnded)
    : FStatements(std::move(AStatements)), FEnded(std::move(AEnded))
{
    {
        TRegistry &registry = Registry();
        const std::lock_guard<std::mutex> guard(registry.Lock);
        registry.Reads.insert(this);
        ++registry.Running;
    }
    FThread = std::thread([this, AFileName, AKey] { Run(AFileName, AKey); });
}

TVtBookRead::~TVtBookRead()
{
    Stop();
    Wait();
}

void TVtBookRead::Wait()
{
    if (FThread.joinable())
        FThread.join();
}

void TVtBookRead::Stop()
{
    const std::lock_guard<std::mutex> guard(Registry().Lock);
    Interrupt(TEnd::Stopped);
}

void TVtBookRead::Interrupt(TEnd AHow)
{
    // Under the registry's lock: the connection is not closed meanwhile.
    int none = 0;
    FAsked.compare_exchange_strong(none, int(AHow));
    if (FDb)
        FDb->Interrupt();
}

void TVtBookRead::Run(const QString &AFileName, const QString &AKey)
{
    TEnd end = TEnd::Read;
    {
        TVtDataBase db;
        // A statement asked to stop stops at its next step (the progress
        // check), even one that had not begun when the interrupt came.
        bool opened = false;
        db.SetReadBeside([this, &opened] {
            if (opened)
                FStepping.store(true);
            return FAsked.load() == 0;
        });
        try {
            db.OpenDB(AFileName, AKey);
            {
                const std::lock_guard<std::mutex> guard(Registry().Lock);
                FDb = &db;
            }
            opened = true;
            for (const TVtBookStatement &statement : FStatements) {
                if (FAsked.load() != 0)
                    break;
                FRows.push_back(db.OpenSql(statement.Sql, statement.Params));
            }
        } catch (const std::exception &e) {
            FError = VtExceptionMessage(e);
            end = TEnd::Failed;
        }
        {
            const std::lock_guard<std::mutex> guard(Registry().Lock);
            FDb = nullptr;
            FStepping.store(false);
            Registry().Reads.erase(this);
        }
        // Whatever came, a read asked to stop or to let go says so: its
        // rows may be cut short.
        if (const int asked = FAsked.load()) {
            end = TEnd(asked);
            FRows.clear();
            FError.clear();
        }
        db.CloseDB();
    }
    // The statements' sorts and the connection's cache took their memory
    // from this thread's own heap, which the C library keeps for the thread
    // that is ending: handed back now, or each read beside the window would
    // add its largest statement to the process for good.
    malloc_trim(0);
    FEnd.store(end);
    if (FEnded)
        FEnded();
    TRegistry &registry = Registry();
    {
        const std::lock_guard<std::mutex> guard(registry.Lock);
        --registry.Running;
    }
    registry.Ended.notify_all();
}

void VtYieldBookReads()
{
    const std::lock_guard<std::mutex> guard(Registry().Lock);
    for (TVtBookRead *read : Registry().Reads)
        read->Interrupt(TVtBookRead::TEnd::Yielded);
}

void TVtStoppedBookReads::Add(std::unique_ptr<TVtBookRead> ARead)
{
    if (ARead) {
        ARead->Stop();
        FReads.push_back(std::move(ARead));
    }
    Reap();
}

void TVtStoppedBookReads::Reap()
{
    FReads.erase(std::remove_if(FReads.begin(), FReads.end(),
                                [](const std::unique_ptr<TVtBookRead> &ARead) {
                                    return ARead->End() != TVtBookRead::TEnd::Running;
                                }),
                 FReads.end());
}

void VtEndBookReads()
{
    TRegistry &registry = Registry();
    std::unique_lock<std::mutex> guard(registry.Lock);
    for (TVtBookRead *read : registry.Reads)
        read->Interrupt(TVtBookRead::TEnd::Stopped);
    registry.Ended.wait(guard, [&registry] { return registry.Running == 0; });
}

int VtBookReadsRunning()
{
    const std::lock_guard<std::mutex> guard(Registry().Lock);
    return Registry().Running;
}

int VtBookReadsHolding()
{
    const std::lock_guard<std::mutex> guard(Registry().Lock);
    int holding = 0;
    for (const TVtBookRead *read : Registry().Reads)
        holding += read->FStepping.load() ? 1 : 0;
    return holding;
}
