#include "VtGridTotals.h"

#include "VtBookJob.h"
#include "VtBookRead.h"
#include "VtBusyCursor.h"
#include "VtGlobal.h"
#include "VtGridPager.h"
#include "VtSettings.h"

#include <algorithm>

TVtGridTotals::TVtGridTotals(TVtGridPager *APager) : QObject(APager), FPager(APager)
{
    // Several totals may follow one list (a footer and a chart): what reads
    // every row waits for each.
    FPager->RestRead = [this, before = std::move(FPager->RestRead)] {
        if (before)
            before();
        Finish();
    };
}

TVtGridTotals::~TVtGridTotals()
{
    Cancel();
    // Each stops and waits for its thread.
    FDropped.Clear();
}

QString TVtGridTotals::WaitingText()
{
    return QStringLiteral("正在计算…");
}

void TVtGridTotals::Start(const QString &ASql, const QVariantList &AParams, TShow AShow,
                          std::function<void()> AWaiting)
{
    Cancel();
    FSql = ASql;
    FParams = AParams;
    FShow = std::move(AShow);
    TGlobalObject *global = VtGlobalObject();
    const bool beside = FPager->HasMore() && global && global->UniDB()->Connected() && !global->InTrans()
                        && !global->UniDB()->FileName().isEmpty();
    if (!beside && !VtBookJobRunning()) {
        RunHere();
        return;
    }
    if (AWaiting)
        AWaiting();
    // Long work holds the book file (a compaction): the window's connection
    // would wait and fail; the totals are read once it is done.
    if (VtBookJobRunning()) {
        AfterJob();
        return;
    }
    RunBeside();
}

void TVtGridTotals::AfterJob()
{
    const quint64 generation = FGeneration;
    FAfterJob = true;
    VtAfterBookJob(this, [this, generation] {
        // A newer Start or Cancel took over meanwhile.
        if (generation != FGeneration || !FAfterJob)
            return;
        FAfterJob = false;
        TGlobalObject *global = VtGlobalObject();
        if (!global || !global->UniDB()->Connected())
            return;
        if (FPager->HasMore() && !global->InTrans() && !global->UniDB()->FileName().isEmpty())
            RunBeside();
        else
            RunHere();
    });
}

void TVtGridTotals::Cancel()
{
    ++FGeneration;
    FAfterJob = false;
    FDropped.Add(std::move(FRead));
}

void TVtGridTotals::Finish()
{
    if (!FRead)
        return;
    VtBusyUntilIdle();
    FRead->Wait();
    Arrived(FGeneration);
    // Let go for a write meanwhile: read here, now (never while long work
    // holds the file: the totals come after it).
    if (FRead && !VtBookJobRunning()) {
        Cancel();
        RunHere();
    }
}

void TVtGridTotals::RunHere()
{
    TVtQueryPtr q = VtRequireGlobal().OpenSql(FSql, FParams);
    q->First();
    FShow(*q);
}

void TVtGridTotals::RunBeside()
{
    TGlobalObject &global = VtRequireGlobal();
    const quint64 generation = ++FGeneration;
    // The read's end is told on the window's thread; a page gone by then
    // takes the message with it.
    FRead = std::make_unique<TVtBookRead>(global.UniDB()->FileName(), VtBookKey(), FSql, FParams, [this, generation] {
        QMetaObject::invokeMethod(this, [this, generation] { Arrived(generation); }, Qt::QueuedConnection);
    });
}

void TVtGridTotals::Arrived(quint64 AGeneration)
{
    FDropped.Reap();
    if (AGeneration != FGeneration || !FRead || FRead->End() == TVtBookRead::TEnd::Running)
        return;
    FRead->Wait();
    const std::unique_ptr<TVtBookRead> read = std::move(FRead);
    switch (read->End()) {
    case TVtBookRead::TEnd::Read: {
        TVtQueryPtr rows = read->TakeRows();
        if (!rows)
            return;
        rows->First();
        FShow(*rows);
        break;
    }
    case TVtBookRead::TEnd::Yielded:
        // A write wanted the file: read again once it is done (now, from
        // the window's event loop), the totals of what it wrote; after long
        // work on the book, once that has ended.
        if (VtBookJobRunning())
            AfterJob();
        else if (VtGlobalObject() && VtGlobalObject()->UniDB()->Connected())
            RunBeside();
        break;
    case TVtBookRead::TEnd::Failed:
        // The file was held by long work: read again after it. Otherwise
        // the window's connection tells the failure as it always has.
        if (VtBookJobRunning())
            AfterJob();
        else
            RunHere();
        break;
    case TVtBookRead::TEnd::Stopped:
    case TVtBookRead::TEnd::Running:
        break;
    }
}
