// Records brought in from another book keep their identity.
#pragma once

// While one lives, TTransact::Add keeps the GUID the object holds when no
// record of the book has that GUID yet, so that importing the same file
// again meets the record it added; otherwise (and with none alive) Add draws
// a new GUID as always. Main thread only, as every write of the ledger.
class TKeepImportGuid
{
public:
    TKeepImportGuid();
    ~TKeepImportGuid();
    TKeepImportGuid(const TKeepImportGuid &) = delete;
    TKeepImportGuid &operator=(const TKeepImportGuid &) = delete;

    static bool Active();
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
