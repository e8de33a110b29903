// The totals under a list read in pages (TVtGridPager): one aggregate
// statement over the whole list, whose one row the page shows in its footer.
//
// A list the grid holds whole is summed at once, on the window's connection.
// A longer one (the pager has more to read) is summed beside the window
// (TVtBookRead, a read connection of its own): the page shows its rows at
// once and its footer says the totals are being worked out until they come.
// A newer Start, Cancel or the owner's end drops the running one, whose
// figures are then never shown; a read let go for a write of the window's
// connection is read again once the write is done. What reads every row of
// the list (a find, a grouping, print, export) waits for the totals first,
// so the footer it shows or prints is whole. While long work holds the book
// file (a compaction) the totals wait for its end and are read then; they
// never fall back to the window's connection meanwhile. Several may follow one pager
// (the footer, and a chart over the same list).
#pragma once

#include "VtBookRead.h"
#include "VtDB.h"

#include <QObject>
#include <QVariantList>

#include <functional>
#include <memory>
#include <vector>

class TVtGridPager;

class TVtGridTotals : public QObject
{
    Q_OBJECT

public:
    // Shows the statement's row (the query on its first row; Eof when the
    // statement gave none).
    using TShow = std::function<void(TVtQuery &ARow)>;

    explicit TVtGridTotals(TVtGridPager *APager);
    ~TVtGridTotals() override;

    // Runs ASql with AParams for the list the pager has just loaded: at once
    // when the grid holds it whole (or the window's connection has a
    // transaction open, whose rows no other connection sees), else beside
    // the window, AWaiting called now and AShow when the row has come.
    void Start(const QString &ASql, const QVariantList &AParams, TShow AShow, std::function<void()> AWaiting);
    // Drops the running one: its figures are never shown.
    void Cancel();
    // True while the totals are being worked out beside the window.
    bool Waiting() const { return bool(FRead) || FAfterJob; }
    // Waits for the running one and shows it now.
    void Finish();

    // "正在计算…": what a footer shows while it waits.
    static QString WaitingText();

private:
    void RunHere();
    void RunBeside();
    void Arrived(quint64 AGeneration);
    // Reads the totals once the long work on the book has ended.
    void AfterJob();

    TVtGridPager *FPager;
    QString FSql;
    QVariantList FParams;
    TShow FShow;
    quint64 FGeneration = 0;
    bool FAfterJob = false; // waiting for long work on the book to end
    std::unique_ptr<TVtBookRead> FRead;                // the current one
    TVtStoppedBookReads FDropped; // stopped, their threads ending
};
