// Statements of the open book read beside the window: on a thread of its
// own, one after the other on a read connection of its own to the book file (opened with the
// book's key, as a backup opens one; the global object's connection is never
// touched from that thread). What a page would otherwise wait seconds for
// (the totals of a list of a million lines) comes while the window goes on.
//
// The book keeps a rollback journal, so a reader holding the file blocks a
// commit of the window's connection. Writes come first: a connection of this
// process that finds the file busy makes every read beside the window let go
// of it at once (VtYieldBookReads, from its busy handler); such a read ends
// as Yielded and its owner may read again once the write is done. Closing
// the book ends every read first (VtEndBookReads).
#pragma once

#include "VtDB.h"

#include <QString>
#include <QVariantList>

#include <atomic>
#include <functional>
#include <thread>
#include <memory>
#include <vector>

// One statement and its values.
struct TVtBookStatement
{
    QString Sql;
    QVariantList Params;
};

class TVtBookRead
{
public:
    // How a read ended: its rows read; the statement failed (Error says
    // why); stopped by its owner or the book's closing; let go for a writer.
    enum class TEnd { Running, Read, Failed, Stopped, Yielded };
    // Called on the reading thread once the read has ended, whichever way;
    // it must not block (post to the window's thread).
    using TEnded = std::function<void()>;

    // Starts reading ASql with AParams from AFileName under AKey.
    TVtBookRead(const QString &AFileName, const QString &AKey, const QString &ASql, const QVariantList &AParams,
                TEnded AEnded);
    // Starts reading AStatements in order, on the one connection.
    TVtBookRead(const QString &AFileName, const QString &AKey, std::vector<TVtBookStatement> AStatements,
                TEnded AEnded);
    // Stops the read and waits for its thread.
    ~TVtBookRead();
    TVtBookRead(const TVtBookRead &) = delete;
    TVtBookRead &operator=(const TVtBookRead &) = delete;

    // Interrupts the statement; the read ends as Stopped. Any thread.
    void Stop();
    // Waits until the thread has ended.
    void Wait();
    // Running until the thread is done with the file.
    TEnd End() const { return FEnd.load(); }
    // After the end (Wait first): the statement's rows (Read), the reason
    // (Failed); AIndex-th of the statements.
    TVtQueryPtr TakeRows(size_t AIndex = 0)
    {
        return AIndex < FRows.size() ? std::move(FRows[AIndex]) : TVtQueryPtr();
    }
    const QString &Error() const { return FError; }

private:
    friend void VtYieldBookReads();
    friend void VtEndBookReads();
    friend int VtBookReadsHolding();
    void Run(const QString &AFileName, const QString &AKey);
    // AHow: Stopped or Yielded; the first asked wins.
    void Interrupt(TEnd AHow);

    std::vector<TVtBookStatement> FStatements;
    TEnded FEnded;
    std::atomic<TEnd> FEnd{TEnd::Running};
    std::atomic<bool> FStepping{false}; // the statement has begun (and holds the file)
    std::atomic<int> FAsked{0}; // 0, or the TEnd asked for (Stopped, Yielded)
    TVtDataBase *FDb = nullptr; // while the statement may run; under the registry's lock
    std::vector<TVtQueryPtr> FRows;
    QString FError;
    std::thread FThread;
};

// Reads their owner has stopped, kept until their threads end: destroying
// a read waits for its thread, which the window must not do while a
// statement winds down. Dropping the keeper waits for them all.
class TVtStoppedBookReads
{
public:
    // Stops ARead (if any) and keeps it; lets go of those already ended.
    void Add(std::unique_ptr<TVtBookRead> ARead);
    // Lets go of the reads whose threads have ended.
    void Reap();
    // Waits for every thread kept and lets go of them.
    void Clear() { FReads.clear(); }

private:
    std::vector<std::unique_ptr<TVtBookRead>> FReads;
};

// Every read beside the window lets go of the book file now (ends as
// Yielded): called by a connection of this process that needs the file for
// a write.
void VtYieldBookReads();
// Stops every read beside the window and waits until each has closed its
// connection: before the book is closed.
void VtEndBookReads();
// The reads whose thread has not closed its connection yet.
int VtBookReadsRunning();
// The reads whose statement is under way, holding the book file.
int VtBookReadsHolding();
