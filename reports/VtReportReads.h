// The statements of a report's refresh, read beside the window on a large
// book.
//
// A refresh runs the page's own code (its statement built, its grid or chart
// filled) in passes. Each statement the page opens through Open is served
// from the rows already read for this refresh; on a large book a statement
// not read yet gives an empty query and is noted as missing, and the pass
// goes on, so that the statements that do not depend on one another are
// gathered in one pass. The missing ones are then read beside the window
// (TVtBookRead: a thread and a read connection of their own, one after the
// other) while the page says it is being worked out, and the page runs its
// pass again when they have come: a pass that asks for nothing missing is
// the refresh's last, and what it showed stands. On a small book (fewer
// ledger lines than BesideLines) every statement is read at once on the
// window's connection, in one pass, as before.
//
// A newer refresh (Begin) or Cancel drops the read under way, whose rows are
// then never shown. A read let go for a write of the window's connection is
// read again once the write is done (the rows of what it wrote); while long
// work holds the book file (a compaction) the read waits for its end. The
// book's closing stops the read; the page goes with the book.
#pragma once

#include "VtBookRead.h"
#include "VtDB.h"
#include "VtReportSql.h"

#include <QObject>

#include <functional>
#include <memory>
#include <vector>


class TVtReportReads : public QObject
{
    Q_OBJECT

public:
    explicit TVtReportReads(QObject *AParent);
    ~TVtReportReads() override;

    // A book with at least this many ledger lines has its reports read
    // beside the window (below it a report takes milliseconds).
    static int BesideLines();
    static void SetBesideLines(int ALines);

    // A new refresh: the one under way and every row it read go.
    void Begin();
    // A new pass of the refresh: nothing missing yet.
    void BeginPass();
    // The rows of AStatement: those read for this refresh (a copy of its
    // own, on its first row); on a large book, when not read yet, an empty
    // query and the statement noted as missing; else read now.
    TVtQueryPtr Open(const TReportSql &AStatement);
    // The first value of AStatement's first row (null for none).
    QVariant Value(const TReportSql &AStatement);
    // True when the pass asked for a statement not read yet.
    bool Missing() const { return !FMissing.empty(); }
    // Reads the missing statements beside the window and calls AAgain from
    // the window's event loop once they have come (never when a newer
    // Begin or Cancel came first).
    void ReadMissing(std::function<void()> AAgain);
    // The refresh has shown what it read: its rows go.
    void End();
    // Drops the refresh under way.
    void Cancel();
    // True while the refresh's statements are being read beside the window.
    bool Waiting() const { return bool(FRead) || FAfterJob; }
    // The reads beside the window the refresh took, and the statements it
    // read on the window's connection (a report that depends on no rows of
    // another takes one read and none here).
    int Rounds() const { return FRounds; }
    int ReadHere() const { return FHere; }
    // Waits for the read under way and runs the rest of the refresh now,
    // reading what it still misses on the window's connection: what prints
    // or exports the report shows it whole.
    void Finish();

private:
    struct TRows
    {
        TReportSql Statement;
        std::shared_ptr<const TVtQuery> Rows;
    };
    const TRows *Find(const TReportSql &AStatement) const;
    void StartRead();
    void Arrived(quint64 AGeneration);
    void AfterJob();

    bool FBeside = false;  // this refresh reads beside the window
    int FRounds = 0;       // reads beside the window in this refresh
    int FHere = 0;         // statements of this refresh read on the window's connection
    quint64 FGeneration = 0;
    bool FAfterJob = false; // waiting for long work on the book to end
    std::vector<TRows> FHeld;                 // the rows read for this refresh
    std::vector<TReportSql> FMissing;         // asked for in this pass, not read
    std::vector<TReportSql> FReading;         // what FRead reads, in order
    std::function<void()> FAgain;
    std::unique_ptr<TVtBookRead> FRead;                 // the current one
    TVtStoppedBookReads FDropped; // stopped, their threads ending
};
