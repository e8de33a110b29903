// Records brought in from another book keep their identity.
#pragma once

#include <QSet>

// While one lives, TTransact::Add keeps the GUID the object holds when no
// record of the book has that GUID yet, so that importing the same file
// again meets the record it added; otherwise (and with none alive) Add draws
// a new GUID as always. Main thread only, as every write of the ledger.
//
// The accounts given to it are closed accounts the file itself brings in
// closed with their history: its records may still name them. Every other
// closed account of the book takes no new record from a file either.
class TKeepImportGuid
{
public:
    explicit TKeepImportGuid(QSet<int> closedWithHistory = {});
    ~TKeepImportGuid();
    TKeepImportGuid(const TKeepImportGuid &) = delete;
    TKeepImportGuid &operator=(const TKeepImportGuid &) = delete;

    static bool Active();
    // Whether the live one admits the closed account.
    static bool AdmitsClosed(int acctId);

private:
    QSet<int> FPreviousAdmitted;
};

// While one lives, postings leave the use counts of accounts and categories
// as they are: a record brought in again over the one it replaced is no new
// use of its accounts and categories, so the pickers keep their order. Main
// thread only.
class TKeepUseCounts
{
public:
    TKeepUseCounts();
    ~TKeepUseCounts();
    TKeepUseCounts(const TKeepUseCounts &) = delete;
    TKeepUseCounts &operator=(const TKeepUseCounts &) = delete;

    static bool Active();
};
