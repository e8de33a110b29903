// Conversion between the open book and QIF: four writers give the QIF text
// of the categories, the accounts and one account's transactions; four
// readers bring the sections of a loaded QIF document into the book as
// categories, accounts and transactions of the ledger's own classes, each
// transaction linked to the run's import batch.
//
// The written text reads back as written: CR LF line ends, dates
// "yyyy-MM-dd", amounts as plain decimals; a split part's "$" carries its
// sign (income positive, expense negative); no "C" line for an unmarked
// transaction; the investment section uses the investment letters (D, N the
// action, Y, I, Q, T, O, L the cash account, $, M) and the actions its reader
// maps (Buy, Sell, IntIncX, ShrsIn, ShrsOut); a line break in a text field
// becomes a blank, and "!" and "^", which would end the section or the
// record, their full-width forms.
//
// Runs: RunImport brackets one import (the readers the caller runs and its
// batch row) in one database transaction; a reader called outside it runs
// in one of its own. Any error rolls the whole run back, in-memory lists
// included, and so does a run that adds no transaction (see RunImport). A
// record with a missing or unreadable date or amount, an investment action
// the reader does not book, a sale or removal of more units than held, or
// one the transaction rules refuse is neither written nor counted;
// Refusals() lists it with its line and reason.
#pragma once

#include "VtAPI.h"
#include "VtClasses.h"
#include "VtExchange.h"
#include "VtQIFDoc.h"

#include <functional>

class TAcctBasicItem;
class TTransact;
class TVtBookMatch;

class TQifAPI : public TPersistent
{
public:
    explicit TQifAPI(TGlobalObject *global = nullptr);
    ~TQifAPI() override;

    const TDateTime &FromDate() const { return FFromDate; }
    void SetFromDate(const TDateTime &value) { FFromDate = value; }
    const TDateTime &EndDate() const { return FEndDate; }
    void SetEndDate(const TDateTime &value) { FEndDate = value; }
    TQIFDoc &QifDoc() { return FQifDoc; }

    // 1, or -1 when the file cannot be read or decoded (QifDoc().ErrorText()).
    int LoadFromFile(const QString &fileName);

    QString CategoryToQif();
    QString AccountToQif();
    QString NonInveTranToQif(int accountId);
    QString InveTranToQif(int accountId);

    // The transaction records of the non-investment section (or of the
    // investment section) that the reader would write into the account, and
    // how many of them the book holds already (TVtBookMatch: same account,
    // day, amount and text). Nothing of it stays in the book (the investment
    // records are built in a run rolled back whole); refusals found on the
    // way are not kept.
    struct TRepeats
    {
        int Records = 0;
        int Repeats = 0;
    };
    TRepeats CountRepeats(int accountId, bool investment = false);
    // The user chose to skip them: QifToNonInveTran and QifToInveTran pass
    // over each record the book holds already, listing it in Refusals(),
    // and count it not.
    void SetSkipRepeats(bool value) { FSkipRepeats = value; }

    void QifToCategory();
    void QifToAccount();
    // The number of transactions written.
    int QifToNonInveTran(int accountId, TSyncDetail &syncDetail);
    int QifToInveTran(int accountId, TSyncDetail &syncDetail);

    // A QIF file of the given sections (each as a writer returns it), in the
    // order given, each followed by one empty line: GB18030 without a
    // byte-order mark, written through a temporary file renamed over it.
    static void SaveToFile(const QString &fileName, const QStringList &sections);

    // One import run: Lists (may be empty) runs first (the category and
    // account readers), then the batch row of the import log is written
    // (iwComm, Source, now), then Transactions (the transaction readers)
    // with the batch's link record, and the batch gets their count. Returns
    // that count; on any error nothing of the run is kept and it raises.
    int RunImport(const QString &source, const std::function<void()> &lists,
                  const std::function<int(TSyncDetail &)> &transactions);

    // The records refused in this object's runs: "第N行：" (the line of the
    // record, or of its bad field) and the reason.
    const QStringList &Refusals() const { return FRefusals; }

    // Called after each record so the caller's message loop can run.
    std::function<void()> OnPumpEvents;
    // Called after each record of a run with the records of the sections
    // the run reads (categories, accounts and transactions) and how many of
    // them are done.
    std::function<void(int total, int done)> OnProgressChange;
    // A stop: set false (from the pump or the progress handler) and the run
    // ends after the record in hand, rolled back whole; RunImport then
    // returns 0 and Stopped() is true. Every run starts with it true.
    bool CanContinueImport() const { return FCanContinueImport; }
    void SetCanContinueImport(bool value) { FCanContinueImport = value; }
    // Whether the last run was ended by a stop (nothing of it was kept).
    bool Stopped() const { return FStopped; }

    // "Food:Dining" gives "Dining"; a bracketed text is left as it is.
    static QString StripParentCategory(const QString &text);
    // The section header and the account type word of an account kind.
    static QString TranHeaderOfKind(int acctType);
    static QString TypeWordOfKind(int acctType);
    // The kind a type word creates or matches; 0 for a word the reader skips.
    static int KindOfTypeWord(const QString &word);

private:
    TGlobalObject &Global() const;
    // Runs the work inside the open run, or as a run of its own.
    template <class Work>
    auto InRun(const QString &procName, Work &&work) -> decltype(work());
    // Adds the transaction and links it; false when the rules refused it.
    // With repeatCheck, a record the book holds is counted while counting
    // (and never added) or, when skipping, passed over and listed.
    bool AddTransaction(TTransact &tran, const TQIFNode *record, TSyncDetail &syncDetail, bool repeatCheck = false);
    void Refuse(int line, const QString &reason);
    // The field's amount; empty and refused ("金额无效") when unreadable,
    // once per record (bad says whether the record is refused already).
    std::optional<Money> ReadAmountField(const TQIFNode *field, bool &bad);
    // An amount of money, rounded to cents; one below a cent is refused.
    std::optional<Money> ReadMoneyField(const TQIFNode *field, bool &bad);
    // The record's date; empty and refused ("日期无效", with the line of its
    // date field, or of the record when it has none) when missing or
    // unreadable.
    std::optional<TDateTime> RecordDate(const TQIFNode *record);
    // The units of the security held in the account at the end of the day.
    Money HeldOn(int accountId, int securityId, const TDateTime &date);
    bool InRange(const TDateTime &date) const;
    struct TNonInveRecord;
    // A record of the non-investment section as read; empty (and refused)
    // when its date or an amount does not read, empty when out of range.
    std::optional<TNonInveRecord> ReadNonInveRecord(const TQIFNode *record);
    void Pump();

    TGlobalObject *FGlobal;
    TDateTime FFromDate;
    TDateTime FEndDate;
    TQIFDoc FQifDoc;
    TExchangeRun *FRun = nullptr;
    QStringList FRefusals;
    bool FDiscardRun = false;
    bool FCanContinueImport = true;
    bool FStopped = false;
    bool FSkipRepeats = false;
    TVtBookMatch *FMatch = nullptr; // the investment reader's, while it runs
    TRepeats *FCounting = nullptr;  // counting only: nothing is added
    int FProgressTotal = 0;
    int FProgressDone = 0;
};
