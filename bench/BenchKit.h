// What the benchmark programs share: their command line and the template's
// categories they spread generated transactions over.
#pragma once

#include "VtGlobal.h"

#include <QCoreApplication>
#include <QFile>
#include <QList>
#include <QPair>
#include <QStringList>

#include <QElapsedTimer>

#include <algorithm>
#include <functional>

namespace bench {

// --smoke: every bench program takes it and then runs once at a small size,
// in seconds, to show that it still runs whole (ctest runs each so; a number
// it prints then measures nothing). The size given with -n still holds.
inline bool Smoke(const QStringList &args)
{
    return args.contains(QLatin1String("--smoke"));
}

// The size of a smoke run where a program has one size.
constexpr int kSmokeCount = 300;

// -n N (transactions), --repeat R (best of R runs), --seed S.
struct Options
{
    int Count = 20000;
    int Repeat = 3;
    unsigned Seed = 7;
};

inline Options ParseOptions(const QStringList &args, int minCount = 1)
{
    Options o;
    if (Smoke(args)) {
        o.Count = kSmokeCount;
        o.Repeat = 1;
    }
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("-n"))
            o.Count = args[++i].toInt();
        else if (args[i] == QLatin1String("--repeat"))
            o.Repeat = args[++i].toInt();
        else if (args[i] == QLatin1String("--seed"))
            o.Seed = args[++i].toUInt();
    }
    o.Count = std::max(o.Count, minCount);
    o.Repeat = std::max(o.Repeat, 1);
    return o;
}

// The template's income and expense leaves (ID, kind), the first forty.
inline QList<QPair<int, int>> Categories(TGlobalObject &g)
{
    QList<QPair<int, int>> out;
    auto q = g.OpenSql(QStringLiteral("SELECT CategoryID,CategoryType FROM InexCategory WHERE ParentID>0 AND InexAttr=1"
                                      " ORDER BY CategoryID LIMIT 40"));
    for (q->First(); !q->Eof(); q->Next())
        out << qMakePair(q->Fields(0).AsInteger(), q->Fields(1).AsInteger());
    g.CloseSql(q);
    return out;
}

// The sizes given with -n (each adds one), else the defaults (a smoke run:
// one small size).
inline QList<int> ParseSizes(const QStringList &args, const QList<int> &defaults)
{
    QList<int> sizes;
    for (int i = 1; i + 1 < args.size(); ++i)
        if (args.at(i) == QLatin1String("-n"))
            sizes << args.at(++i).toInt();
    if (sizes.isEmpty())
        return Smoke(args) ? QList<int>{kSmokeCount} : defaults;
    return sizes;
}

// Opens a fresh copy of the empty template (beside the program) in the
// folder as the open book.
inline void OpenFreshBook(TGlobalObject &global, const QString &folder)
{
    const QString book = folder + QStringLiteral("/bench.vtb");
    QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/VtBlank.dll"), book);
    QFile::setPermissions(book, QFile::ReadOwner | QFile::WriteOwner);
    global.OpenDB(book);
    SetVtGlobalObject(&global);
}

// The best of repeat runs of work, in milliseconds.
inline double BestMs(int repeat, const std::function<void()> &work)
{
    double best = 1e99;
    for (int r = 0; r < repeat; ++r) {
        QElapsedTimer t;
        t.start();
        work();
        best = std::min(best, t.nsecsElapsed() / 1e6);
    }
    return best;
}

} // namespace bench
