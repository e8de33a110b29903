#include "VtReportReads.h"

#include "VtBookJob.h"
#include "VtBookRead.h"
#include "VtGlobal.h"
#include "VtSettings.h"

#include <algorithm>

namespace {

// At a hundred thousand records (about 220 000 lines) the longest reports
// take seconds; at this size the longest take a few tenths.
int GBesideLines = 20000;

// More passes than any page needs (a statement built from another's rows
// takes two): past them the rest is read on the window's connection.
constexpr int kMaxRounds = 6;

// One value as the statement binds it: a day and an amount by what they
// hold (a QVariant of either compares unequal to its own copy).
bool SameValue(const QVariant &A, const QVariant &B)
{
    if (A.metaType() != B.metaType() || A.isNull() != B.isNull())
        return false;
    if (A.metaType() == QMetaType::fromType<Money>())
        return A.value<Money>() == B.value<Money>();
    if (A.metaType() == QMetaType::fromType<TDateTime>()) {
        char a[TDateTime::SqlCharsSize];
        char b[TDateTime::SqlCharsSize];
        const int length = static_cast<const TDateTime *>(A.constData())->ToSqlChars(a);
        return length == static_cast<const TDateTime *>(B.constData())->ToSqlChars(b)
               && std::equal(a, a + length, b);
    }
    return A == B;
}

bool SameStatement(const TReportSql &A, const TReportSql &B)
{
    return A.Text == B.Text && A.Values.size() == B.Values.size()
           && std::equal(A.Values.cbegin(), A.Values.cend(), B.Values.cbegin(), SameValue);
}

} // namespace

TVtReportReads::TVtReportReads(QObject *AParent) : QObject(AParent) {}

TVtReportReads::~TVtReportReads()
{
    Cancel();
    // Each stops and waits for its thread.
    FDropped.Clear();
}

int TVtReportReads::BesideLines()
{
    return GBesideLines;
}

void TVtReportReads::SetBesideLines(int ALines)
{
    GBesideLines = ALines;
}

void TVtReportReads::Begin()
{
    Cancel();
    FHeld.clear();
    FMissing.clear();
    FRounds = 0;
    FHere = 0;
    FBeside = false;
    TGlobalObject *global = VtGlobalObject();
    if (!global || !global->UniDB()->Connected() || global->UniDB()->FileName().isEmpty())
        return;
    // Long work holds the book file: the window's connection would wait
    // and fail, so the report waits beside the window for its end.
    if (VtBookJobRunning()) {
        FBeside = true;
        return;
    }
    // Rows a transaction of the window's connection holds are seen by no
    // other connection.
    if (global->InTrans())
        return;
    // The highest line ID: one step down the key, where a count walks them.
    FBeside = NullToInt(global->SqlOneValue(QStringLiteral("SELECT MAX(ID) FROM TranBill"))) >= GBesideLines;
}

void TVtReportReads::BeginPass()
{
    FMissing.clear();
}

const TVtReportReads::TRows *TVtReportReads::Find(const TReportSql &AStatement) const
{
    const auto it = std::find_if(FHeld.cbegin(), FHeld.cend(),
                                 [&AStatement](const TRows &ARows) { return SameStatement(ARows.Statement, AStatement); });
    return it == FHeld.cend() ? nullptr : &*it;
}

TVtQueryPtr TVtReportReads::Open(const TReportSql &AStatement)
{
    if (const TRows *held = Find(AStatement)) {
        auto rows = std::make_unique<TVtQuery>(*held->Rows);
        rows->First();
        return rows;
    }
    if (FBeside) {
        if (std::none_of(FMissing.cbegin(), FMissing.cend(),
                         [&AStatement](const TReportSql &AMissing) { return SameStatement(AMissing, AStatement); }))
            FMissing.push_back(AStatement);
        return std::make_unique<TVtQuery>();
    }
    ++FHere;
    return VtRequireGlobal().OpenSql(AStatement.Text, AStatement.Values);
}

QVariant TVtReportReads::Value(const TReportSql &AStatement)
{
    const TVtQueryPtr rows = Open(AStatement);
    return rows->IsEmpty() || rows->FieldCount() == 0 ? QVariant() : rows->Fields(0).Value();
}

void TVtReportReads::ReadMissing(std::function<void()> AAgain)
{
    FAgain = std::move(AAgain);
    FReading = FMissing;
    ++FRounds;
    if (VtBookJobRunning()) {
        AfterJob();
        return;
    }
    StartRead();
}

void TVtReportReads::StartRead()
{
    TGlobalObject &global = VtRequireGlobal();
    const quint64 generation = ++FGeneration;
    std::vector<TVtBookStatement> statements;
    for (const TReportSql &s : FReading)
        statements.push_back({s.Text, s.Values});
    // The read's end is told on the window's thread; a page gone by then
    // takes the message with it.
    FRead = std::make_unique<TVtBookRead>(global.UniDB()->FileName(), VtBookKey(), std::move(statements),
                                          [this, generation] {
                                              QMetaObject::invokeMethod(
                                                  this, [this, generation] { Arrived(generation); },
                                                  Qt::QueuedConnection);
                                          });
}

void TVtReportReads::AfterJob()
{
    const quint64 generation = FGeneration;
    FAfterJob = true;
    VtAfterBookJob(this, [this, generation] {
        // A newer refresh or Cancel took over meanwhile.
        if (generation != FGeneration || !FAfterJob)
            return;
        FAfterJob = false;
        TGlobalObject *global = VtGlobalObject();
        if (!global || !global->UniDB()->Connected())
            return;
        StartRead();
    });
}

void TVtReportReads::End()
{
    // What the page opens after the refresh (an option shown again) is read
    // at once, as before.
    FBeside = false;
    FHeld.clear();
    FMissing.clear();
    FReading.clear();
    FAgain = nullptr;
}

void TVtReportReads::Cancel()
{
    ++FGeneration;
    FAfterJob = false;
    FDropped.Add(std::move(FRead));
}

void TVtReportReads::Finish()
{
    // Never while long work holds the file: the report comes after it.
    if (!Waiting() || VtBookJobRunning())
        return;
    // What the rest of the refresh misses is read here, now.
    FBeside = false;
    if (FRead) {
        FRead->Wait();
        if (FRead->End() == TVtBookRead::TEnd::Read) {
            Arrived(FGeneration);
            return;
        }
    }
    // Let go for a write, or waiting for long work that has ended: the
    // pass reads its statements here.
    Cancel();
    FReading.clear();
    if (FAgain) {
        const std::function<void()> again = FAgain;
        again();
    }
}

void TVtReportReads::Arrived(quint64 AGeneration)
{
    FDropped.Reap();
    if (AGeneration != FGeneration || !FRead || FRead->End() == TVtBookRead::TEnd::Running)
        return;
    FRead->Wait();
    const std::unique_ptr<TVtBookRead> read = std::move(FRead);
    switch (read->End()) {
    case TVtBookRead::TEnd::Read:
        for (size_t i = 0; i < FReading.size(); ++i) {
            TVtQueryPtr rows = read->TakeRows(i);
            if (!rows)
                rows = std::make_unique<TVtQuery>();
            FHeld.push_back({FReading[i], std::shared_ptr<const TVtQuery>(std::move(rows))});
        }
        FReading.clear();
        // Past the passes any page needs, the rest comes at once.
        if (FRounds >= kMaxRounds)
            FBeside = false;
        break;
    case TVtBookRead::TEnd::Yielded:
        // A write wanted the file: read again once it is done (now, from
        // the window's event loop), the rows of what it wrote; after long
        // work on the book, once that has ended.
        if (VtBookJobRunning())
            AfterJob();
        else if (VtGlobalObject() && VtGlobalObject()->UniDB()->Connected())
            StartRead();
        return;
    case TVtBookRead::TEnd::Failed:
        // The file was held by long work: read again after it. Otherwise
        // the window's connection reads it and tells the failure as it
        // always has.
        if (VtBookJobRunning()) {
            AfterJob();
            return;
        }
        FBeside = false;
        break;
    case TVtBookRead::TEnd::Stopped:
    case TVtBookRead::TEnd::Running:
        return;
    }
    if (FAgain) {
        const std::function<void()> again = FAgain;
        again();
    }
}
