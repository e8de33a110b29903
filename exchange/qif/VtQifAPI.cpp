/*
 * Moves data between the open book and QIF text in both directions. The writers turn categories,
 * accounts and an account's register into sections that SaveToFile joins; the readers walk the
 * tree FQifDoc holds after LoadFromFile and add to the book. Readers work inside InRun, which
 * opens one run at the outermost call, so RunImport can put lists and transactions into a single
 * run that is kept or discarded whole. Refused records go to FRefusals with their line and do not
 * end the run, while a stop by the user leaves it through an exception thrown in Pump.
 */
#include "VtQifAPI.h"

#include "DmUnit.h"
#include "VtAccount.h"
#include "VtBookMatch.h"
#include "VtError.h"
#include "VtGlobal.h"
#include "VtRelation.h"
#include "VtTranObjectCategory.h"
#include "VtTranObjectContact.h"
#include "VtTranObjectSecurity.h"
#include "VtTransact.h"
#include "VtTransactInvest.h"

#include <algorithm>
#include "VtTransactTransfer.h"
#include "VtUtils.h"

#include <QScopeGuard>
#include <QSet>

namespace {

const QString kUnit = QStringLiteral("VtQifAPI");
const QString kCRLF = QStringLiteral("\r\n");
// Why a record the book holds already is passed over.
const QString kRepeatRefusal = QStringLiteral("与账本中已有记录相同，未导入");

QString JoinLines(const QStringList &lines)
{
    return lines.join(kCRLF) + kCRLF;
}

// A text field as one QIF line that reads back as the same field: a line
// break would start a new field, and a "!" or "^" anywhere in the line ends
// the section or the record, so those two become their full-width forms.
QString FieldText(const QString &value)
{
    QString text = value;
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QLatin1Char('!'), QChar(0xFF01));
    text.replace(QLatin1Char('^'), QChar(0xFF3E));
    return text;
}

} // namespace

// The default period has the same bounds RecordDate holds a date to, so until a period is chosen
// InRange passes every date RecordDate accepts.
TQifAPI::TQifAPI(TGlobalObject *global) : FGlobal(global), FFromDate(EmptyDate()), FEndDate(MaxDate()) {}

TQifAPI::~TQifAPI() = default;

TGlobalObject &TQifAPI::Global() const
{
    return VtRequireGlobal(FGlobal);
}

int TQifAPI::LoadFromFile(const QString &fileName)
{
    return FQifDoc.LoadFromFile(fileName);
}

namespace {
// Thrown by the pump when the user stops a run; not a std::exception, so no
// per-record handler takes it for a refused record.
struct TQifRunStopped
{
};

int RecordCount(const TQIFNode *section)
{
    int count = 0;
    for (const TQIFNode *record = section ? section->Child() : nullptr; record; record = record->Next())
        ++count;
    return count;
}
} // namespace

// Called once a record is dealt with, so a stop takes effect between records and not in the middle
// of one. The events run before the stop test, so a flag cleared while they run ends the run at
// this record. Outside a run nothing here would catch TQifRunStopped, hence the test of FRun.
void TQifAPI::Pump()
{
    ++FProgressDone;
    if (OnProgressChange)
        OnProgressChange(FProgressTotal, std::min(FProgressDone, FProgressTotal));
    if (OnPumpEvents)
        OnPumpEvents();
    if (!FCanContinueImport && FRun)
        throw TQifRunStopped();
}

bool TQifAPI::InRange(const TDateTime &date) const
{
    const int64_t day = date.DayNumber();
    return day >= FFromDate.DayNumber() && day <= FEndDate.DayNumber();
}

// ---------------------------------------------------------------------------
// Kind tables

namespace {

// The transaction section header and the account type word of a kind.
struct TKindWords
{
    const char *Header;
    const char *Word;
};

// One table gives both the section header and the account word, so TranHeaderOfKind and
// TypeWordOfKind cannot drift apart. A kind not listed falls to Oth A.
TKindWords WordsOfKind(int acctType)
{
    switch (acctType) {
    case 10: case 15: return {"!Type:Cash", "Cash"};
    case 11: case 12: case 14: return {"!Type:Bank", "Bank"};
    case 20: case 21: case 26: return {"!Type:Invst", "Port"};
    case 43: case 52: case 80: return {"!Type:Oth L", "Oth L"};
    case 50: return {"!Type:CCard", "CCard"};
    default: return {"!Type:Oth A", "Oth A"};
    }
}

} // namespace

QString TQifAPI::TranHeaderOfKind(int acctType)
{
    return QString::fromLatin1(WordsOfKind(acctType).Header);
}

QString TQifAPI::TypeWordOfKind(int acctType)
{
    return QString::fromLatin1(WordsOfKind(acctType).Word);
}

// Several kinds share a word, so the way back gives one kind for each: 11, 12 and 14 are written
// as Bank and come back as 11. Letter case must match exactly. 0 means unknown, and QifToAccount
// passes over such a record.
int TQifAPI::KindOfTypeWord(const QString &word)
{
    if (word == QLatin1String("Bank"))
        return 11;
    if (word == QLatin1String("Cash"))
        return 10;
    if (word == QLatin1String("CCard"))
        return 50;
    if (word == QLatin1String("Port"))
        return 20;
    if (word == QLatin1String("Oth A") || word == QLatin1String("401(k)/403(b)"))
        return 23;
    if (word == QLatin1String("Oth L"))
        return 52;
    return 0;
}

// Cuts at the first colon: Food:Lunch gives Lunch and A:B:C gives B:C. Text that starts with "["
// names an account, which may hold a colon of its own, so it stays whole.
QString TQifAPI::StripParentCategory(const QString &text)
{
    const int colon = text.indexOf(QLatin1Char(':'));
    if (colon >= 0 && !text.startsWith(QLatin1Char('[')))
        return text.mid(colon + 1);
    return text;
}

// ---------------------------------------------------------------------------
// Writers

QString TQifAPI::CategoryToQif()
{
    QStringList lines{QStringLiteral("!Type:Cat")};
    TInexCategory *list = Global().InexCategoryList();
    for (int i = 0; i < list->Count(); ++i) {
        const TInexCategoryItem *c = list->Items(i);
        lines << QLatin1Char('N') + FieldText(c->Name());
        if (!c->Comment().trimmed().isEmpty())
            lines << QLatin1Char('D') + FieldText(c->Comment().trimmed());
        if (c->Levy())
            lines << QStringLiteral("T");
        if (!c->TaxItem().trimmed().isEmpty())
            lines << QLatin1Char('R') + FieldText(c->TaxItem().trimmed());
        lines << (c->CateGoryType() != 0 ? QStringLiteral("E") : QStringLiteral("I"));
        lines << QStringLiteral("^");
    }
    return JoinLines(lines);
}

QString TQifAPI::AccountToQif()
{
    QStringList lines{QStringLiteral("!Account")};
    TAccount *list = AcctList(Global());
    for (int i = 0; i < list->Count(); ++i) {
        TAcctBasicItem *a = list->Items(i);
        lines << QLatin1Char('N') + FieldText(a->Name());
        lines << QLatin1Char('T') + TypeWordOfKind(a->AcctType());
        if (!a->Comment().trimmed().isEmpty())
            lines << QLatin1Char('D') + FieldText(a->Comment().trimmed());
        if (auto *card = dynamic_cast<TAcctCardItem *>(a); card && a->AcctType() == 50 && card->OverLimit() > Money())
            lines << QLatin1Char('L') + QifCurrText(card->OverLimit());
        // Date and balance are written together or not at all; when both are absent, QifToAccount
        // keeps what an existing account has.
        if (!a->NetBalance().IsZero()) {
            lines << QLatin1Char('/') + QifDateText(a->NetBalanceDate());
            lines << QLatin1Char('$') + QifCurrText(a->NetBalance());
        }
        lines << QStringLiteral("^");
    }
    return JoinLines(lines);
}

// Writes one record for each row of the period, a split with its parts below it. The header
// follows the account's kind, so one method serves cash, bank, card and other plain accounts. An
// unknown account ID throws before any row is read.
QString TQifAPI::NonInveTranToQif(int accountId)
{
    TGlobalObject &global = Global();
    TAcctBasicItem *account = AcctList(global)->FindItemID(accountId);
    if (!account)
        throw EVtError(QStringLiteral("没有这个账户：%1").arg(accountId));
    QStringList lines{TranHeaderOfKind(account->AcctType())};
    // The base register for every kind: it always has the category, the
    // number, the check flag and the other side's account name.
    TVtQueryPtr q = account->TAcctBasicItem::LoadFromDB(FFromDate, FEndDate);
    for (q->First(); !q->Eof(); q->Next()) {
        const Money a = NullToCurr(q->Value(QStringLiteral("DebitA")));
        const Money c = NullToCurr(q->Value(QStringLiteral("CreditA")));
        lines << QLatin1Char('D') + QifDateText(NullToDate(q->Value(QStringLiteral("TranDate"))));
        // A row has its amount on one side, so a + c is its size and the credit side gives the
        // minus sign: a credit of 25 becomes T-25 and a debit of 25 becomes T25.
        lines << (c > Money() ? QStringLiteral("T-") : QStringLiteral("T")) + QifCurrText(a + c);
        const QString check = NullToStr(q->Value(QStringLiteral("CheckFlag")));
        // An unmarked transaction ("U") has no cleared line: any "C" line
        // reads back as cleared.
        if (!check.isEmpty() && check != QLatin1String("U"))
            lines << QLatin1Char('C') + check;
        for (const auto &[letter, column] : {std::pair{'N', "TranNum"}, {'P', "Payee"}, {'M', "Comment"}}) {
            const QString value = NullToStr(q->Value(QString::fromLatin1(column)));
            if (!value.isEmpty())
                lines << QLatin1Char(letter) + FieldText(value);
        }
        // A category wins over an account name. The brackets tell the two apart on reading, where
        // TNonInveRecord::Transfer looks for the opening one.
        const QString category = NullToStr(q->Value(QStringLiteral("CategoryName")));
        const QString other = NullToStr(q->Value(QStringLiteral("AcctName")));
        if (!category.isEmpty())
            lines << QLatin1Char('L') + FieldText(category);
        else if (!other.isEmpty())
            lines << QStringLiteral("L[") + FieldText(other) + QLatin1Char(']');
        // The parts of a split are the bill lines whose AcctID lies in the category range, from
        // SC_InExLow up. Each part must begin with its S line, because ReadNonInveRecord opens a
        // part there and gives the E and $ lines that follow to the part opened last.
        if (NullToInt(q->Value(QStringLiteral("TranType"))) == int(ttSplit)) {
            TVtQueryPtr parts = global.OpenSql(
                QStringLiteral("SELECT c.CategoryName,d.Comment,b.Debit,b.Credit FROM TranBill b"
                               " LEFT JOIN InexCategory c ON b.AcctID=c.CategoryID"
                               " LEFT JOIN TranDetail d ON b.DetailID=d.DetailID"
                               " WHERE b.TranID=:TranID AND b.AcctID>=:InExLow ORDER BY b.BillID,b.rowid"),
                QVariantList{NullToInt(q->Value(QStringLiteral("TranID"))), global.Code().SC_InExLow()});
            for (parts->First(); !parts->Eof(); parts->Next()) {
                lines << QLatin1Char('S') + FieldText(NullToStr(parts->Value(QStringLiteral("CategoryName"))));
                const QString comment = NullToStr(parts->Value(QStringLiteral("Comment")));
                if (!comment.isEmpty())
                    lines << QLatin1Char('E') + FieldText(comment);
                // Signed as the reader takes it: income credited (+),
                // expense debited (-).
                const Money amount = NullToCurr(parts->Value(QStringLiteral("Credit")))
                                     - NullToCurr(parts->Value(QStringLiteral("Debit")));
                // An income part credited with 30 gives $30, and an expense part debited with 20
                // gives $-20.
                lines << QLatin1Char('$') + QifCurrText(amount);
            }
            global.CloseSql(parts);
        }
        lines << QStringLiteral("^");
    }
    global.CloseSql(q);
    return JoinLines(lines);
}

// Writes the families of transaction that have a matching action word and leaves out the rest. The
// row's type is turned into an object of its class just to ask, by dynamic_cast, which family it
// belongs to; the object is neither filled nor stored.
QString TQifAPI::InveTranToQif(int accountId)
{
    TGlobalObject &global = Global();
    TAcctBasicItem *account = AcctList(global)->FindItemID(accountId);
    if (!account)
        throw EVtError(QStringLiteral("没有这个账户：%1").arg(accountId));
    QStringList lines{QStringLiteral("!Type:Invst")};
    TVtQueryPtr q = account->TAcctBasicItem::LoadFromDB(FFromDate, FEndDate);
    for (q->First(); !q->Eof(); q->Next()) {
        const auto type = VtEnumFromOrdinal<TTranType>(NullToInt(q->Value(QStringLiteral("TranType"))));
        if (!type || !HasTransactClass(*type))
            continue;
        const std::unique_ptr<TTransact> probe = CreateTransact(*type, &global);
        const Money quantity = NullToCurr(q->Value(QStringLiteral("Quantity")));
        // Debit plus credit gives the amount of a side whichever column holds it. IntIncX is
        // written with side B, where QifToInveTran puts the money of such a record; buys and sells
        // write side A as T and side B as $.
        const Money sideA = NullToCurr(q->Value(QStringLiteral("DebitA"))) + NullToCurr(q->Value(QStringLiteral("CreditA")));
        const Money sideB = NullToCurr(q->Value(QStringLiteral("DebitB"))) + NullToCurr(q->Value(QStringLiteral("CreditB")));
        QString action;
        Money amount = sideA;
        if (dynamic_cast<TInveBuyTransact *>(probe.get()))
            action = QStringLiteral("Buy");
        else if (dynamic_cast<TInveSellTransact *>(probe.get()))
            action = QStringLiteral("Sell");
        else if (dynamic_cast<TInveInexTransact *>(probe.get())) {
            action = QStringLiteral("IntIncX");
            amount = sideB;
        } else if (dynamic_cast<TInveAdjustTransact *>(probe.get())) {
            // The direction goes into the word while Q and T carry sizes, so a quantity of -50
            // becomes ShrsOut with Q50. The reader restores the sign from the word.
            action = quantity < Money() ? QStringLiteral("ShrsOut") : QStringLiteral("ShrsIn");
            amount = NullToCurr(q->Value(QStringLiteral("amount")));
            if (amount < Money())
                amount = -amount;
        } else {
            // Nothing the investment reader would take back.
            continue;
        }
        lines << QLatin1Char('D') + QifDateText(NullToDate(q->Value(QStringLiteral("TranDate"))));
        lines << QLatin1Char('N') + action;
        const QString security = NullToStr(q->Value(QStringLiteral("Objename")));
        if (!security.isEmpty())
            lines << QLatin1Char('Y') + FieldText(security);
        const Money price = NullToCurr(q->Value(QStringLiteral("Price")));
        if (!price.IsZero())
            lines << QLatin1Char('I') + QifCurrText(price);
        if (!quantity.IsZero())
            lines << QLatin1Char('Q') + QifCurrText(quantity < Money() ? -quantity : quantity);
        lines << QLatin1Char('T') + QifCurrText(amount);
        const QString check = NullToStr(q->Value(QStringLiteral("CheckFlag")));
        if (!check.isEmpty() && check != QLatin1String("U"))
            lines << QLatin1Char('C') + check;
        const Money fee = NullToCurr(q->Value(QStringLiteral("fee")));
        if (!fee.IsZero())
            lines << QLatin1Char('O') + QifCurrText(fee);
        // The $ line goes out together with the L line, since the reader takes the cash side from
        // $ and no longer from T once it has found the cash account by name.
        const QString cash = NullToStr(q->Value(QStringLiteral("AcctName")));
        if (!cash.isEmpty()) {
            lines << QLatin1Char('L') + FieldText(cash);
            lines << QLatin1Char('$') + QifCurrText(sideB);
        }
        const QString comment = NullToStr(q->Value(QStringLiteral("Comment")));
        if (!comment.isEmpty())
            lines << QLatin1Char('M') + FieldText(comment);
        lines << QStringLiteral("^");
    }
    global.CloseSql(q);
    return JoinLines(lines);
}

void TQifAPI::SaveToFile(const QString &fileName, const QStringList &sections)
{
    QString text;
    for (const QString &section : sections)
        text += section + kCRLF;
    VtWritePrivateFile(fileName, VtEncodeGB18030(text));
}

// ---------------------------------------------------------------------------
// Runs

template <class Work>
auto TQifAPI::InRun(const QString &procName, Work &&work) -> decltype(work())
{
    // An inner call joins the run already open, so RunImport's lists, batch and transactions stand
    // or fall together. A discard asked for by an inner call therefore discards the outer run as a
    // whole.
    if (FRun)
        return work();
    TExchangeRun run(Global());
    FRun = &run;
    // The flags are reset at the start, so a stop of the previous run does not end this one at its
    // first record.
    FCanContinueImport = true;
    FStopped = false;
    FProgressDone = 0;
    FProgressTotal = RecordCount(FQifDoc.CategoryNode()) + RecordCount(FQifDoc.AcctNode())
                     + RecordCount(FQifDoc.NonInveNode()) + RecordCount(FQifDoc.InveNode());
    decltype(work()) result{};
    try {
        // The value handed back to Execute decides what becomes of the run: false rolls it back. A
        // stop gives false and a result of 0, so the caller sees nothing imported, and FStopped
        // tells this from a run that found nothing.
        run.Execute(kUnit, procName, [&] {
            try {
                result = work();
            } catch (const TQifRunStopped &) {
                FStopped = true;
                FDiscardRun = false;
                result = {};
                return false;
            }
            // The flag is read and reset in one step; left set, the discard asked for by
            // CountRepeats would also drop the import that follows.
            return !std::exchange(FDiscardRun, false);
        });
    } catch (...) {
        // run is a local object, so FRun has to be cleared on this path as well. A pointer left
        // behind would make the next call believe it is inside a run that no longer exists.
        FRun = nullptr;
        throw;
    }
    FRun = nullptr;
    return result;
}

// Runs the lists first, so that accounts they bring in can be found when the transactions name
// them. The batch row is added before the transactions because each stored one is linked to it
// through link; its count is filled in at the end, when it is known.
int TQifAPI::RunImport(const QString &source, const std::function<void()> &lists,
                       const std::function<int(TSyncDetail &)> &transactions)
{
    return InRun(QStringLiteral("TQifAPI.RunImport"), [&] {
        if (lists)
            lists();
        TSyncMaster batch;
        batch.SetSyncType(iwComm);
        batch.SetSyncSource(source);
        batch.SetSyncDate(TDateTime::Now());
        batch.Add();
        TSyncDetail link;
        link.SetSyncID(batch.SyncID());
        link.SetSyncWay(0);
        // Refusals made by the lists come before this mark and do not count. With both parts asked
        // for, 0 added and 3 refused drops the run, lists included; 0 added and none refused, as
        // with an empty record section, keeps it.
        const qsizetype refusedBefore = FRefusals.size();
        const int count = transactions ? transactions(link) : 0;
        batch.UpdateCount(count);
        // A run that added no transaction keeps nothing: no batch row, and
        // none of the categories, contacts or securities its refused
        // records named. A run of the lists alone is kept.
        if (transactions && count == 0 && (FRefusals.size() > refusedBefore || !lists))
            FDiscardRun = true;
        return count;
    });
}

void TQifAPI::Refuse(int line, const QString &reason)
{
    FRefusals << QStringLiteral("第%1行：%2").arg(line).arg(reason);
}

// The last step of a record: repeat test, storing, then the batch link. The investment reader
// passes repeatCheck and sets FMatch; QifToNonInveTran tests its records before it builds them,
// with a matcher of its own. False means that no transaction was added, and the caller must not
// count the record.
bool TQifAPI::AddTransaction(TTransact &tran, const TQIFNode *record, TSyncDetail &syncDetail, bool repeatCheck)
{
    if (repeatCheck && FMatch && (FCounting || FSkipRepeats)) {
        const TVtOutsideRecord outside{tran.AcctIDA(), tran.TranDate(), tran.DebitA(), tran.CreditA(), tran.Payee(),
                                       tran.Comment()};
        const bool repeat = FMatch->Claim(outside) > 0;
        // While CountRepeats is counting, a record goes no further than this. The false it returns
        // keeps the reader's own count at 0.
        if (FCounting) {
            ++FCounting->Records;
            FCounting->Repeats += repeat ? 1 : 0;
            return false;
        }
        if (repeat) {
            Refuse(record->Line(), kRepeatRefusal);
            return false;
        }
    }
    if (!tran.Add()) {
        Refuse(record->Line(), tran.RulesErrorMsg());
        return false;
    }
    // One link object serves all records of the batch: SyncID stays as RunImport set it, and
    // TranID is replaced before each Add. This has to follow tran.Add, as the link refers to the
    // stored transaction.
    syncDetail.SetTranID(tran.TranID());
    syncDetail.Add();
    // A record of this run is no repeat of a later identical one.
    if (FMatch)
        FMatch->Take(tran.TranID());
    return true;
}

// ---------------------------------------------------------------------------
// Readers

void TQifAPI::QifToCategory()
{
    InRun(QStringLiteral("TQifAPI.QifToCategory"), [&] {
        TInexCategory *list = Global().InexCategoryList();
        for (TQIFNode *record = FQifDoc.CategoryNode() ? FQifDoc.CategoryNode()->Child() : nullptr; record;
             record = record->Next()) {
            QString name;
            int type = 1;
            // An empty optional means the line was absent, so an existing comment or tax item is
            // kept. The levy flag works one way: a T line sets it, and a missing one does not
            // clear it.
            std::optional<QString> comment, taxItem;
            bool levy = false;
            for (TQIFNode *f = record->Child(); f; f = f->Next()) {
                const QString &n = f->NodeName();
                if (n == QLatin1String("Name"))
                    name = f->NodeValue();
                else if (n == QLatin1String("Income"))
                    type = 0;
                else if (n == QLatin1String("Expense"))
                    type = 1;
                else if (n == QLatin1String("Comment"))
                    comment = f->NodeValue();
                else if (n == QLatin1String("Tax"))
                    levy = true;
                else if (n == QLatin1String("TaxInfo"))
                    taxItem = f->NodeValue();
            }
            if (name.isEmpty())
                continue;
            TInexCategoryItem *target = list->FindItemByNameType(name, type);
            const bool isNew = target == nullptr;
            if (isNew)
                target = list->TVtCollection::Add<TInexCategoryItem>();
            // The edits go to a copy, which is stored first and assigned to the list item
            // afterwards, so an exception from Update comes before the existing item is touched.
            // GuardItem gets the item as it was before the change, since the run may still be
            // discarded after this record.
            TInexCategoryItem copy;
            copy.Assign(*target);
            copy.SetName(name);
            copy.SetCateGoryType(type);
            if (comment)
                copy.SetComment(*comment);
            if (levy)
                copy.SetLevy(true);
            if (taxItem)
                copy.SetTaxItem(*taxItem);
            if (!isNew) {
                auto saved = std::make_unique<TInexCategoryItem>();
                saved->Assign(*target);
                FRun->GuardItem(target, std::move(saved));
                copy.Update();
            } else {
                copy.Add();
            }
            target->Assign(copy);
            Pump();
        }
        return 0;
    });
}

void TQifAPI::QifToAccount()
{
    // Follows the pattern of QifToCategory, with the account kind in place of the category type.
    // One unreadable amount or date refuses the whole record, while a missing name or an unknown
    // type word passes it over without a note.
    InRun(QStringLiteral("TQifAPI.QifToAccount"), [&] {
        TAccount *list = AcctList(Global());
        for (TQIFNode *record = FQifDoc.AcctNode() ? FQifDoc.AcctNode()->Child() : nullptr; record;
             record = record->Next()) {
            QString name, word;
            std::optional<QString> comment;
            std::optional<Money> limit, balance;
            std::optional<TDateTime> balanceDate;
            bool bad = false;
            for (TQIFNode *f = record->Child(); f; f = f->Next()) {
                const QString &n = f->NodeName();
                if (n == QLatin1String("Name"))
                    name = f->NodeValue();
                else if (n == QLatin1String("Type"))
                    word = f->NodeValue();
                else if (n == QLatin1String("Comment"))
                    comment = f->NodeValue();
                else if (n == QLatin1String("Limit"))
                    limit = ReadMoneyField(f, bad);
                else if (n == QLatin1String("Balance"))
                    balance = ReadMoneyField(f, bad);
                else if (n == QLatin1String("BalanceDate")) {
                    balanceDate = FQifDoc.ReadDate(f->NodeValue());
                    if (!balanceDate && !bad) {
                        Refuse(f->Line(), QStringLiteral("日期无效"));
                        bad = true;
                    }
                }
            }
            if (bad)
                continue;
            const int kind = KindOfTypeWord(word);
            if (name.isEmpty() || kind == 0)
                continue;
            TAcctItemClass itemClass = GetAcctItemClass(kind);
            TAcctBasicItem *target = list->FindItemByNameType(name, kind);
            const bool isNew = target == nullptr;
            if (isNew) {
                target = itemClass();
                list->TVtCollection::Add(target);
            }
            // The copy is made by the same factory as a new item of this kind, so card fields such
            // as the limit have a place in it. LoadExtend must run before Assign, as the copy
            // takes what the item holds at that moment.
            std::unique_ptr<TAcctBasicItem> copy(itemClass());
            if (!isNew)
                target->LoadExtend();
            copy->Assign(*target);
            copy->SetNameField(name);
            if (comment)
                copy->SetCommentField(*comment);
            if (balance)
                copy->SetNetBalanceField(*balance);
            if (balanceDate)
                copy->SetNetBalanceDateField(*balanceDate);
            if (auto *card = dynamic_cast<TAcctCardItem *>(copy.get()); card && limit)
                card->SetOverLimitField(*limit);
            if (!isNew) {
                std::unique_ptr<TAcctBasicItem> saved(itemClass());
                saved->Assign(*target);
                FRun->GuardItem(target, std::move(saved));
                copy->Update();
            } else {
                copy->Add();
            }
            target->Assign(*copy);
            Pump();
        }
        return 0;
    });
}

// For fields that may need more than two decimals: QifToInveTran reads price and quantity with it,
// and ReadMoneyField builds on it. The first failure in a record is listed and sets bad; later
// ones return empty without another entry.
std::optional<Money> TQifAPI::ReadAmountField(const TQIFNode *field, bool &bad)
{
    std::optional<Money> value = QifReadAmount(field->NodeValue());
    if (!value && !bad) {
        Refuse(field->Line(), QStringLiteral("金额无效：%1").arg(field->NodeValue()));
        bad = true;
    }
    return value;
}

std::optional<Money> TQifAPI::ReadMoneyField(const TQIFNode *field, bool &bad)
{
    std::optional<Money> value = ReadAmountField(field, bad);
    if (!value)
        return value;
    // Money is kept in cents, as the dialogs take it: a register shows what
    // moves the balance. An amount that is not zero but less than a cent
    // would move nothing and is refused.
    const Money cents = RoundToCents(*value);
    // 12.341 becomes 12.34 and 0 stays 0, but 0.004 would round to 0 and is refused. The look at
    // the unrounded value tells a true zero from a lost amount.
    if (cents.IsZero() && !value->IsZero()) {
        if (!bad)
            Refuse(field->Line(), QStringLiteral("金额不足一分：%1").arg(field->NodeValue()));
        bad = true;
        return std::nullopt;
    }
    return cents;
}

// Adds up the signed quantities of one security in one account through the end of the given day:
// for 2024-03-05 the rows must lie before 2024-03-06, so one with a time on the 5th counts. Sales
// have to be stored with negative quantities for the sum to be the holding.
Money TQifAPI::HeldOn(int accountId, int securityId, const TDateTime &date)
{
    return NullToCurr(Global().SqlOneValue(
        QStringLiteral("SELECT SUM(Quantity) FROM TranBill WHERE AcctID=:AcctID AND ObjeID=:ObjeID AND TranDate<:TranDate"),
        QVariantList{accountId, securityId, ToVariant(date.DateOnly().AddDays(1))}));
}

// Uses the record's first Date field and notes a refusal on each path that returns empty, so
// callers move on without adding one. A missing date is reported at the record's first line, an
// unreadable one at its own.
std::optional<TDateTime> TQifAPI::RecordDate(const TQIFNode *record)
{
    const TQIFNode *field = record->FindSubNode(QStringLiteral("Date"));
    std::optional<TDateTime> date = field ? FQifDoc.ReadDate(field->NodeValue()) : std::nullopt;
    if (!date) {
        Refuse(field ? field->Line() : record->Line(), QStringLiteral("日期无效"));
        return date;
    }
    // A date the book cannot hold is refused like an impossible one, never
    // passed over as outside the chosen period.
    if (date->DayNumber() < EmptyDate().DayNumber() || date->DayNumber() > MaxDate().DayNumber()) {
        Refuse(field->Line(), QStringLiteral("日期超出范围（1949-10-01至2999-12-31）：%1").arg(field->NodeValue()));
        return std::nullopt;
    }
    return date;
}

// One non-investment record with its fields read but nothing looked up in the book or added to it,
// so that CountRepeats and QifToNonInveTran work from the same values.
struct TQifAPI::TNonInveRecord
{
    struct TPart
    {
        QString Category, Comment;
        Money Amount;
    };
    TDateTime Date;
    Money Amount;
    QString TranNum, Payee, Comment, Category;
    bool Cleared = false;
    QList<TPart> Parts;

    // No category and no split, or a bracketed account: money moved to or
    // from another account.
    bool Transfer() const { return Parts.isEmpty() && (Category.isEmpty() || Category.startsWith(QLatin1Char('['))); }
    // What the account is moved by: a split's parts add up to it.
    Money Total() const
    {
        // With parts present the record's own T amount is left aside: parts of 30 and -20 give 10
        // whatever T says.
        if (Parts.isEmpty())
            return Amount;
        Money total;
        for (const TPart &part : Parts)
            total += part.Amount;
        return total;
    }
    // The memo as stored: a transfer's names its other side.
    QString StoredComment() const
    {
        // A memo May with the category [Savings] is stored as May/转账[Savings]. Outside uses the
        // same text, so a later import of the record is compared with what the first one stored.
        return Transfer() ? Comment + QStringLiteral("/转账") + Category : Comment;
    }
    TVtOutsideRecord Outside(int accountId) const
    {
        // The sides follow the rule QifToNonInveTran stores by: a total above zero is a debit,
        // otherwise it is a credit with the sign turned, so -25 gives debit 0 and credit 25. The
        // two must change together, or stored records would no longer be recognised as repeats.
        const Money total = Total();
        return {accountId, Date, total > Money() ? total : Money(), total > Money() ? Money() : -total, Payee,
                StoredComment()};
    }
};

// Returns empty for a bad date, a bad amount or a date outside the period. The first two are noted
// by the methods that read the fields; the last is passed over without a note, as the user chose
// the period.
std::optional<TQifAPI::TNonInveRecord> TQifAPI::ReadNonInveRecord(const TQIFNode *record)
{
    const std::optional<TDateTime> recordDate = RecordDate(record);
    if (!recordDate)
        return std::nullopt;
    TNonInveRecord read;
    read.Date = *recordDate;
    bool bad = false;
    // Lines are taken in file order. An E or $ line before the first S belongs to no part and is
    // ignored, and when a plain field is repeated the last one counts.
    for (TQIFNode *f = record->Child(); f; f = f->Next()) {
        const QString &n = f->NodeName();
        const QString &v = f->NodeValue();
        if (n == QLatin1String("Amount"))
            read.Amount = ReadMoneyField(f, bad).value_or(Money());
        else if (n == QLatin1String("Cleared"))
            read.Cleared = true;
        else if (n == QLatin1String("TranNum"))
            read.TranNum = v;
        else if (n == QLatin1String("Payee"))
            read.Payee = v;
        else if (n == QLatin1String("Comment"))
            read.Comment = v;
        else if (n == QLatin1String("Category"))
            read.Category = StripParentCategory(v);
        else if (n == QLatin1String("SplitCategory"))
            read.Parts.append({v, QString(), Money()});
        else if (n == QLatin1String("SplitComment") && !read.Parts.isEmpty())
            read.Parts.last().Comment = v;
        else if (n == QLatin1String("SplitAmount") && !read.Parts.isEmpty())
            read.Parts.last().Amount = ReadMoneyField(f, bad).value_or(Money());
    }
    if (bad)
        return std::nullopt;
    // A split holds at most 99 parts: the rest are dropped.
    if (read.Parts.size() > 99)
        read.Parts.resize(99);
    if (!InRange(read.Date))
        return std::nullopt;
    return read;
}

// A trial pass that tells how many records would be repeats. The refusals are copied first and put
// back by the guard, also after an exception, because the import that follows meets the same
// records and lists them itself.
TQifAPI::TRepeats TQifAPI::CountRepeats(int accountId, bool investment)
{
    const QStringList refusals = FRefusals;
    const auto restore = qScopeGuard([&] {
        FCounting = nullptr;
        FRefusals = refusals;
    });
    TRepeats repeats;
    if (investment) {
        // An investment record is known only once it is built (its security,
        // its cash side): the reader builds them in a run that is rolled
        // back whole, and counts instead of adding.
        FCounting = &repeats;
        InRun(QStringLiteral("TQifAPI.CountRepeats"), [&] {
            TSyncDetail link;
            QifToInveTran(accountId, link);
            FDiscardRun = true;
            return 0;
        });
        return repeats;
    }
    // These records can be compared straight from their fields, so no run is opened and no
    // transaction is built.
    TVtBookMatch book(Global());
    for (TQIFNode *record = FQifDoc.NonInveNode() ? FQifDoc.NonInveNode()->Child() : nullptr; record;
         record = record->Next()) {
        const std::optional<TNonInveRecord> read = ReadNonInveRecord(record);
        if (!read)
            continue;
        ++repeats.Records;
        if (book.Claim(read->Outside(accountId)) > 0)
            ++repeats.Repeats;
    }
    return repeats;
}

int TQifAPI::QifToNonInveTran(int accountId, TSyncDetail &syncDetail)
{
    // Turns a record into one of three forms: a transfer becomes a deposit or withdrawal, a plain
    // category an income or expense, and a record with parts a split. Categories and contacts it
    // adds along the way belong to the same run as the transactions.
    return InRun(QStringLiteral("TQifAPI.QifToNonInveTran"), [&] {
        TGlobalObject &global = Global();
        int count = 0;
        QSet<QString> knownPayees;
        TVtBookMatch book(global);
        for (TQIFNode *record = FQifDoc.NonInveNode() ? FQifDoc.NonInveNode()->Child() : nullptr; record;
             record = record->Next()) {
            const std::optional<TNonInveRecord> read = ReadNonInveRecord(record);
            if (!read)
                continue;
            // Tested before anything is built, because FastNewItem below may add a category that a
            // passed-over record has no use for.
            if (FSkipRepeats && book.Claim(read->Outside(accountId)) > 0) {
                Refuse(record->Line(), kRepeatRefusal);
                Pump();
                continue;
            }
            const Money amount = read->Total();
            std::unique_ptr<TTransact> tran;
            TInexCategory *categories = global.InexCategoryList();
            if (read->Transfer()) {
                // Zero counts as a deposit here, while a plain category with a zero amount goes to
                // the expense branch below.
                if (amount >= Money())
                    tran = std::make_unique<TDepositTransact>(&global);
                else
                    tran = std::make_unique<TWithDrawTransact>(&global);
            } else if (read->Parts.isEmpty()) {
                if (amount > Money()) {
                    tran = std::make_unique<TIncomeTransact>(&global);
                    tran->SetCategoryID(categories->FastNewItem(read->Category, 0)->ID());
                } else {
                    tran = std::make_unique<TExpenseTransact>(&global);
                    tran->SetCategoryID(categories->FastNewItem(read->Category, 1)->ID());
                }
            } else {
                auto split = std::make_unique<TSplitTransact>(&global);
                for (const TNonInveRecord::TPart &part : read->Parts) {
                    const Money v = part.Amount;
                    // The sign picks the category type, 0 for income above zero and 1 otherwise.
                    // Parts of 30 and -20 give the values 30 and 20 under an income and an expense
                    // category, and the account is moved by the difference of 10.
                    const int type = v > Money() ? 0 : 1;
                    const int categoryId = categories->FastNewItem(part.Category, type)->ID();
                    split->CategoryList() << QString::number(categoryId);
                    // The split lines carry magnitudes: the category's type
                    // gives the side (income credited, expense debited).
                    split->ValueList() << (v < Money() ? -v : v).ToString();
                    split->CommentList() << part.Comment;
                    // The four lists belong together by position, so a part without a contact
                    // still adds an empty entry.
                    split->ContactList() << QString();
                }
                tran = std::move(split);
            }
            tran->SetAcctIDA(accountId);
            tran->SetTranDate(read->Date);
            if (amount > Money())
                tran->SetDebitA(amount);
            else
                tran->SetCreditA(-amount);
            if (read->Cleared)
                tran->SetCheckFlag(QStringLiteral("C"));
            if (!read->TranNum.isEmpty())
                tran->SetTranNum(read->TranNum);
            if (!read->Payee.isEmpty())
                tran->SetPayee(read->Payee);
            const QString comment = read->StoredComment();
            if (!comment.isEmpty())
                tran->SetComment(comment);
            if (AddTransaction(*tran, record, syncDetail)) {
                ++count;
                // A record of this run is no repeat of a later identical one.
                book.Take(tran->TranID());
                // The contact list is searched by a walk: a payee seen in
                // this run is not looked for again.
                if (!knownPayees.contains(read->Payee)) {
                    global.ContactList()->QuickAdd(read->Payee, QStringLiteral("未分类"));
                    knownPayees.insert(read->Payee);
                }
            }
            Pump();
        }
        return count;
    });
}

int TQifAPI::QifToInveTran(int accountId, TSyncDetail &syncDetail)
{
    // A record passes these stages: read the fields, sort the action into a group, test the units
    // held, find the cash account, build the transaction, store it. One that fails on the way is
    // left with continue, and the loop goes on to the next.
    return InRun(QStringLiteral("TQifAPI.QifToInveTran"), [&] {
        TGlobalObject &global = Global();
        TAccount *accounts = AcctList(global);
        int count = 0;
        TVtBookMatch book(global);
        // AddTransaction reaches this reader's matcher through FMatch. book is local, so the guard
        // resets the pointer on every way out, a stop thrown by Pump included.
        FMatch = &book;
        const auto unmatch = qScopeGuard([this] { FMatch = nullptr; });
        for (TQIFNode *record = FQifDoc.InveNode() ? FQifDoc.InveNode()->Child() : nullptr; record;
             record = record->Next()) {
            const std::optional<TDateTime> recordDate = RecordDate(record);
            if (!recordDate)
                continue;
            const TDateTime date = *recordDate;
            QString action, comment, securityName;
            bool hasSecurity = false, cleared = false, cashNamed = false, bad = false;
            int cashAccount = 0;
            // Price and quantity keep their decimals, while the three money fields are rounded to
            // cents. The optionals keep a missing line apart from a zero, which decides below
            // whether a field of the transaction is set at all.
            std::optional<Money> price, quantity, tranAmount, commission, cashAmount;
            for (TQIFNode *f = record->Child(); f; f = f->Next()) {
                const QString &n = f->NodeName();
                const QString &v = f->NodeValue();
                if (n == QLatin1String("Action"))
                    action = v;
                else if (n == QLatin1String("Security")) {
                    securityName = v;
                    hasSecurity = true;
                } else if (n == QLatin1String("Price"))
                    price = ReadAmountField(f, bad);
                else if (n == QLatin1String("Quantity"))
                    quantity = ReadAmountField(f, bad);
                else if (n == QLatin1String("TranAmount"))
                    tranAmount = ReadMoneyField(f, bad);
                else if (n == QLatin1String("Commission"))
                    commission = ReadMoneyField(f, bad);
                else if (n == QLatin1String("CashAmount"))
                    cashAmount = ReadMoneyField(f, bad);
                else if (n == QLatin1String("Cleared"))
                    cleared = true;
                else if (n == QLatin1String("Comment"))
                    comment = v;
                else if (n == QLatin1String("CashAccount")) {
                    // An L name counts only when it belongs to a capital account of the book.
                    // Otherwise cashNamed stays false, and the account related to the investment
                    // account is tried further down.
                    TAcctBasicItem *cash = accounts->FindItemName(v);
                    if (cash && cash->IsCapitalAccount()) {
                        cashAccount = cash->ID();
                        cashNamed = true;
                    }
                }
            }
            if (bad || !InRange(date))
                continue;
            auto is = [&](std::initializer_list<const char *> words) {
                for (const char *w : words)
                    if (action == QLatin1String(w))
                        return true;
                return false;
            };
            // The words must match in letter case, and the group a word falls into decides the
            // transaction class. ReinvDiv counts as a buy, and StkSplit as an adjustment whose
            // change in units is worked out below.
            const bool buy = is({"BuyX", "Buy", "ReinvDiv"});
            const bool sell = is({"SellX", "Sell", "ShtSell", "CvrShrt"});
            const bool bonus = is({"IntIncX", "RtrnCapX", "RtrnCap"});
            const bool adjust = is({"StkSplit", "ShrsOut", "ShrsIn"});
            const bool income = is({"MargIntX"});
            const bool transfer = is({"Cash", "XIn", "XOut"});
            if (!(buy || sell || bonus || adjust || income || transfer)) {
                Refuse(record->Line(), QStringLiteral("不支持的投资动作“%1”（%2）").arg(action, QifDateText(date)));
                continue;
            }
            // The security is looked up or added after the action is known to be supported, so an
            // unsupported action adds none. The income and transfer groups do not use one.
            const int security = hasSecurity && (buy || sell || bonus || adjust)
                                     ? global.SecurityList()->QuickAdd(securityName)
                                     : 0;
            // Units held before this record: a sale or removal may not take
            // more, and a split scales them.
            const bool out = sell || action == QLatin1String("ShrsOut");
            const bool split = action == QLatin1String("StkSplit");
            Money held;
            if (out || split)
                held = hasSecurity ? HeldOn(accountId, security, date) : Money();
            // With 100 units held, selling 120 is refused and selling 100 passes. HeldOn covers
            // the whole day of the record, so a purchase already stored for that day counts
            // whatever its time.
            if (out && quantity.value_or(Money()) > held) {
                Refuse(record->Line(), QStringLiteral("“%1”卖出 %2 份，超过持有的 %3 份（%4）")
                                           .arg(securityName, quantity->ToString(), held.ToString(), QifDateText(date)));
                continue;
            }
            Money splitChange;
            if (split) {
                // Q gives the new units for every 10 held.
                const Money ratio = quantity.value_or(Money());
                if (ratio <= Money() || held <= Money()) {
                    Refuse(record->Line(), QStringLiteral("“%1”拆股无效：比例 %2，持有 %3 份（%4）")
                                               .arg(securityName, ratio.ToString(), held.ToString(), QifDateText(date)));
                    continue;
                }
                // Held 300 with Q20 gives 300 * 20 / 10 = 600 units, a change of +300; Q5 gives
                // 150, a change of -150. Both factors are raw values scaled by Money::Scale, so
                // the divisor holds Scale once to leave one scaling. The product can pass 64 bits,
                // hence __int128. Adding half the divisor rounds to nearest, which works because
                // both factors were found to be above zero.
                const __int128 scaled = __int128(held.Raw()) * ratio.Raw();
                const __int128 divisor = __int128(10) * Money::Scale;
                const Money after = Money::FromRaw(int64_t((scaled + divisor / 2) / divisor));
                splitChange = after - held;
            }
            // Without a usable L line the cash side falls to the account related to the investment
            // account, or to 0 when that is not a capital account.
            if (!cashNamed) {
                TAcctBasicItem *investment = accounts->FindItemID(accountId);
                const int related = investment ? investment->RelateAcct() : 0;
                cashAccount = accounts->IsCapitalAccount(related) ? related : 0;
            }
            const Money amountGiven = tranAmount.value_or(Money());
            std::unique_ptr<TTransact> tran;
            if (buy) {
                tran = std::make_unique<TSecuBuyTransact>(&global);
                tran->SetAcctIDA(accountId);
                tran->SetObjeIDA(security);
                if (tranAmount)
                    tran->SetDebitA(*tranAmount);
                tran->SetAcctIDB(cashAccount);
                // With a named cash account the cash side is the $ amount, 0 when that line is
                // missing; without one it is the T amount. T1000 with an L line and $1005 credits
                // 1005, and T1000 alone credits 1000. The sale below uses the same rule on the
                // debit side.
                tran->SetCreditB(cashNamed ? cashAmount.value_or(Money()) : amountGiven);
                if (quantity)
                    tran->SetQuantity(*quantity);
                if (price)
                    tran->SetPrice(*price);
                if (commission)
                    tran->SetFee(*commission);
            } else if (sell) {
                tran = std::make_unique<TSecuSellTransact>(&global);
                tran->SetAcctIDA(accountId);
                tran->SetObjeIDA(security);
                if (tranAmount)
                    tran->SetCreditA(*tranAmount);
                tran->SetAcctIDB(cashAccount);
                tran->SetDebitB(cashNamed ? cashAmount.value_or(Money()) : amountGiven);
                // The file gives the units sold as a positive number; they are stored negative so
                // that the sum in HeldOn goes down.
                if (quantity)
                    tran->SetQuantity(-*quantity);
                if (price)
                    tran->SetPrice(*price);
                if (commission)
                    tran->SetFee(*commission);
            } else if (bonus) {
                tran = std::make_unique<TSecuBonusTransact>(&global);
                // The ledger books the income only against a real category:
                // the system category of the class's preset code.
                if (const int category = global.Code().InexSysID(tran->CategoryID()))
                    tran->SetCategoryID(category);
                tran->SetAcctIDA(accountId);
                if (hasSecurity)
                    tran->SetObjeIDA(security);
                tran->SetAcctIDB(cashAccount);
                if (tranAmount)
                    tran->SetDebitB(*tranAmount);
                // A named cash account replaces the T amount set just above, even by 0 when the $
                // line is missing.
                if (cashNamed)
                    tran->SetDebitB(cashAmount.value_or(Money()));
            } else if (adjust) {
                tran = std::make_unique<TSecuAdjustTransact>(&global);
                tran->SetAcctIDA(accountId);
                tran->SetObjeIDA(security);
                // A split stores the change in units, not the ratio, and leaves T aside. For
                // ShrsOut both quantity and amount turn negative, so Q50 is stored as -50.
                if (split)
                    tran->SetQuantity(splitChange);
                else
                    tran->SetQuantity(out ? -quantity.value_or(Money()) : quantity.value_or(Money()));
                if (tranAmount && !split)
                    tran->SetAmount(out ? -*tranAmount : *tranAmount);
            } else if (income) {
                // This booking is made on the cash account: AcctIDA is cashAccount here, and the
                // investment account is not set in the transaction.
                tran = std::make_unique<TIncomeTransact>(&global);
                tran->SetAcctIDA(cashAccount);
                tran->SetCategoryID(global.Code().InexSysID(110));
                tran->SetDebitA(amountGiven);
            } else {
                // Cash has its amount on the T line, XIn and XOut have theirs on the $ line, and a
                // missing line counts as 0.
                const Money v = action == QLatin1String("Cash") ? amountGiven : cashAmount.value_or(Money());
                tran = std::make_unique<TTransferTransact>(&global);
                tran->SetAcctIDA(cashAccount);
                if (v > Money())
                    tran->SetDebitA(v);
                else
                    tran->SetCreditA(-v);
            }
            tran->SetTranDate(date);
            if (cleared)
                tran->SetCheckFlag(QStringLiteral("C"));
            if (!comment.isEmpty())
                tran->SetComment(comment);
            // The repeat test sits in this call because it compares the account, date, sides and
            // comment set above.
            if (AddTransaction(*tran, record, syncDetail, true))
                ++count;
            Pump();
        }
        return count;
    });
}
