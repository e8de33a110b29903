// The import wizard's run: the ticked result rows become transactions of the
// open book through the ledger's own classes, logged as one import batch.

#include "VtAPI.h"
#include "VtOutsideText.h"
#include "VtAccount.h"
#include "VtBookMatch.h"
#include "VtCommImport.h"
#include "VtCommImportKinds.h"
#include "VtError.h"
#include "VtExchange.h"
#include "VtGlobal.h"
#include "VtTranObjectCategory.h"
#include "VtTranObjectCurrency.h"
#include "VtTranObjectSecurity.h"
#include "VtTransact.h"

using namespace vtcomm;

namespace {

const QString kUnit = QStringLiteral("VtCommImport");

// The result row's cells by title; a missing column reads as empty, an
// amount of a missing column as 0.
class TRowCells
{
public:
    TRowCells(const QStringList &titles, TCommResultRow &row) : FTitles(titles), FRow(row) {}

    bool Has(const QString &title) const { return CommTitleIndex(FTitles, title) >= 0; }
    QString Text(const QString &title) const
    {
        const int c = CommTitleIndex(FTitles, title);
        return c >= 0 ? FRow.Cells.value(c) : QString();
    }
    // Empty, with the reason in error, when the cell is no amount or one
    // beyond what the book takes.
    std::optional<Money> Amount(const QString &title, QString *error = nullptr) const
    {
        return Has(title) ? CommAmount(Text(title), error) : std::optional<Money>(Money());
    }
    // An income or expense cell: no fraction of a cent either.
    std::optional<Money> CashAmount(const QString &title, QString *error = nullptr) const
    {
        return Has(title) ? CommMoney(Text(title), error) : std::optional<Money>(Money());
    }
    // Rewrites a cell, noting the old text and marking it for blue.
    void Correct(const QString &title, const QString &text)
    {
        const int c = CommTitleIndex(FTitles, title);
        if (c < 0)
            return;
        while (FRow.Cells.size() <= c)
            FRow.Cells << QString();
        if (FRow.Cells.at(c) == text)
            return;
        FRow.Notes.insert(c, FRow.Cells.at(c) + kCorrected);
        FRow.Corrected.insert(c);
        FRow.Cells[c] = text;
    }
    void CorrectType(const QString &text)
    {
        FRow.Notes.insert(0, FRow.Cells.value(0) + kCorrected);
        FRow.Corrected.insert(0);
        if (FRow.Cells.isEmpty())
            FRow.Cells << QString();
        FRow.Cells[0] = text;
    }

private:
    const QStringList &FTitles;
    TCommResultRow &FRow;
};

// One row's way into the book. Refuse leaves the reason in the row's
// result; everything that reads or writes the book raises on a database
// error, which ends the whole run.
class TRowImport
{
public:
    TRowImport(TGlobalObject &global, const TCommOptions &options) : FGlobal(global), FOptions(options) {}

    // The transaction the row becomes; none (with the reason in the row)
    // when it cannot be imported.
    std::unique_ptr<TTransact> Build(const QStringList &titles, TCommResultRow &row);

private:
    TAcctBasicItem *Account(TRowCells &cells, const TCommKind &kind, TCommResultRow &row);
    int Currency(const QString &text) const;
    bool SetCategory(TTransact &tran, TRowCells &cells);
    bool SetSecurities(TTransact &tran, TAcctBasicItem &account, const TCommKind &kind, TRowCells &cells,
                       TCommResultRow &row);
    TAcctBasicItem *MoneyAccountNamed(const QString &name) const;

    TGlobalObject &FGlobal;
    const TCommOptions &FOptions;
};

TAcctBasicItem *TRowImport::MoneyAccountNamed(const QString &name) const
{
    if (name.trimmed().isEmpty())
        return nullptr;
    TAcctBasicItem *account = AcctList(FGlobal)->FindItemName(name);
    return account && account->IsCashAccount() ? account : nullptr;
}

TAcctBasicItem *TRowImport::Account(TRowCells &cells, const TCommKind &kind, TCommResultRow &row)
{
    TAccount *accounts = AcctList(FGlobal);
    const QString cell = cells.Text(kAcctTitle);
    TAcctBasicItem *account = cell.trimmed().isEmpty() ? nullptr : accounts->FindItemName(cell);
    TAcctBasicItem *fallback =
        FOptions.DefaultAccount.trimmed().isEmpty() ? nullptr : accounts->FindItemName(FOptions.DefaultAccount);
    if (!account || (kind.MoneyKind && !account->IsCashAccount()))
        account = fallback;
    if (!kind.MoneyKind) {
        if (!account || (account->AcctType() != 20 && account->AcctType() != 21)) {
            row.Result = QStringLiteral("未知账户");
            return nullptr;
        }
        if (account->AcctType() != kind.AcctType) {
            row.Result = QStringLiteral("账户不匹配");
            return nullptr;
        }
    }
    if (account)
        cells.Correct(kAcctTitle, account->Name());
    return account;
}

int TRowImport::Currency(const QString &text) const
{
    const TVtCode &code = FGlobal.Code();
    if (text.contains(QStringLiteral("人民币")))
        return code.SC_CNY();
    if (text.contains(QStringLiteral("港")))
        return code.SC_HKD();
    if (text.contains(QStringLiteral("美元")))
        return code.SC_USD();
    const int id = text.trimmed().isEmpty() ? 0 : FGlobal.CurrencyList()->GetIDByName(text);
    return id > 0 ? id : code.SC_BASECURR();
}

bool TRowImport::SetCategory(TTransact &tran, TRowCells &cells)
{
    const int type = tran.DebitA().IsZero() ? 1 : 0;
    TInexCategory *categories = FGlobal.InexCategoryList();
    const QString name = cells.Text(kCateTitle).trimmed();
    int id = name.isEmpty() ? 0 : categories->GetIDByName(name, type);
    // A nameless category is never made: the row takes the default one.
    if (id == 0 && FOptions.NewCategory && !name.isEmpty())
        id = categories->FastNewItem(name, type)->ID();
    if (id == 0) {
        id = FGlobal.Code().InexSysID(type == 0 ? 102 : 103);
        cells.Correct(kCateTitle, type == 0 ? QStringLiteral("其它收入") : QStringLiteral("其它支出"));
    }
    tran.SetCategoryID(id);
    return true;
}

bool TRowImport::SetSecurities(TTransact &tran, TAcctBasicItem &account, const TCommKind &kind, TRowCells &cells,
                               TCommResultRow &row)
{
    TTranObject *objects = kind.Fund ? static_cast<TTranObject *>(FGlobal.OpenFundList())
                                     : static_cast<TTranObject *>(FGlobal.SecurityList());
    const QString code = cells.Text(kSecuCodeTitle).trimmed();
    const int object = !code.isEmpty() ? objects->GetIDByStandardCode(code)
                                       : objects->GetIDByName(cells.Text(kSecuNameTitle));
    if (object == 0) {
        row.Result = QStringLiteral("未知证券");
        return false;
    }
    QString error;
    const std::optional<Money> quantity = cells.Amount(kQuantityTitle, &error);
    const std::optional<Money> price = quantity ? cells.Amount(kPriceTitle, &error) : std::nullopt;
    const std::optional<Money> fee = price ? cells.Amount(kFeeTitle, &error) : std::nullopt;
    if (!fee) {
        row.Result = kCommNotImported + QStringLiteral("：") + error;
        return false;
    }
    std::optional<Money> amount;
    if (quantity && price && fee) {
        try {
            // A buy costs the fee on top of the price, a sell brings in the
            // price less the fee, as the ledger's own trades are booked.
            const Money gross = *quantity * *price;
            amount = Money::CheckEntry(kind.Sell ? gross - *fee : gross + *fee);
        } catch (const std::exception &) {
            amount.reset();
        }
    }
    if (!amount) {
        row.Result = kCommNotImported + QStringLiteral("：") + QStringLiteral("金额超出范围");
        return false;
    }
    tran.SetObjeIDA(object);
    tran.SetQuantity(*quantity);
    tran.SetPrice(*price);
    tran.SetFee(*fee);
    const TAcctBasicItem *other = MoneyAccountNamed(cells.Text(kOtherAcctTitle));
    tran.SetAcctIDB(other ? other->ID() : account.RelateAcct());
    if (kind.Sell) {
        tran.SetDebitA(Money());
        tran.SetCreditA(*amount);
        tran.SetDebitB(*amount);
        tran.SetCreditB(Money());
    } else {
        tran.SetDebitA(*amount);
        tran.SetCreditA(Money());
        tran.SetDebitB(Money());
        tran.SetCreditB(*amount);
    }
    return true;
}

std::unique_ptr<TTransact> TRowImport::Build(const QStringList &titles, TCommResultRow &row)
{
    TRowCells cells(titles, row);
    const TCommKind *kind = CommKindOf(row.Cells.value(0));
    if (!kind) {
        cells.CorrectType(kInexText);
        kind = CommKindOf(kInexText);
    }
    TAcctBasicItem *account = Account(cells, *kind, row);
    if (!kind->MoneyKind && !account)
        return nullptr;

    // A cell that names no day or holds no amount refuses the row with its
    // reason; nothing is booked on another day or as 0.
    const std::optional<TDateTime> date = CommDate(cells.Text(kDateTitle));
    if (!date) {
        row.Result = kCommNotImported + QStringLiteral("：日期无效");
        return nullptr;
    }
    // A money line without an amount ("", or "--" which the preview
    // empties) is no transaction: it is refused, never booked as 0.00.
    if (kind->MoneyKind && row.TranID == 0 && cells.Text(kIncomeTitle).trimmed().isEmpty()
        && cells.Text(kExpenseTitle).trimmed().isEmpty()) {
        row.Result = kCommNotImported + QStringLiteral("：金额为空");
        return nullptr;
    }
    QString error;
    const std::optional<Money> income = cells.CashAmount(kIncomeTitle, &error);
    const std::optional<Money> expense = income ? cells.CashAmount(kExpenseTitle, &error) : std::nullopt;
    std::optional<Money> balance = Money();
    if (expense && cells.Has(kBalanceTitle)) {
        balance = cells.Amount(kBalanceTitle, &error);
        if (!balance)
            error = kBalanceTitle + error;
    }
    if (!income || !expense || !balance) {
        row.Result = kCommNotImported + QStringLiteral("：") + error;
        return nullptr;
    }

    // The class: an income or expense is one by its amount, or, when it
    // replaces a stored transaction, by what that one is.
    TTranType type = kind->Type;
    if (kind->Inex)
        type = income->IsZero() ? ttExpense : ttIncome;
    if (row.TranID > 0) {
        const TTranType stored = TTransact::GetTranType(row.TranID, &FGlobal);
        if (kind->Inex && (stored == ttIncome || stored == ttExpense))
            type = stored;
        if (stored != type) {
            // Loading a record into another type's class would write it back
            // as something it is not.
            row.Result = kCommNotImported + QStringLiteral("：") + QStringLiteral("交易类型与已有流水不同");
            return nullptr;
        }
    }
    std::unique_ptr<TTransact> tran = CreateTransact(type, &FGlobal);
    if (account && (account->AcctType() == 13 || account->AcctType() == 50) && cells.Has(kCurrTitle))
        tran->SetCurrIDA(Currency(cells.Text(kCurrTitle)));
    tran->SetTranDate(*date);
    tran->SetAcctIDA(account ? account->ID() : 0);
    tran->SetDebitA(*income);
    tran->SetCreditA(*expense);
    tran->SetPayee(VtCleanName(cells.Text(kPayeeTitle)));
    tran->SetComment(VtCleanNote(cells.Text(kCommentTitle)));
    if (cells.Has(kBalanceTitle))
        tran->SetTranBalance(*balance);
    tran->SetTranNum(cells.Text(kTranNumTitle));
    tran->SetTranTag(cells.Text(kTagTitle));
    tran->SetTranPlace(cells.Text(kPlaceTitle));
    // A row replacing a stored transaction keeps what is stored; only the
    // category or the trade comes from the row.
    if (row.TranID > 0)
        tran->LoadByID(row.TranID);

    if (kind->Inex) {
        // A stored record keeps the category given by hand when the line
        // names none (a bank file has no category column).
        if (row.TranID == 0 || !cells.Text(kCateTitle).trimmed().isEmpty())
            SetCategory(*tran, cells);
    } else if (kind->Type == ttAdjust) {
        if (!tran->DebitA().IsZero())
            tran->SetCreditA(Money());
        if (!tran->CreditA().IsZero())
            tran->SetDebitA(Money());
    } else if (!kind->MoneyKind) {
        if (!SetSecurities(*tran, *account, *kind, cells, row))
            return nullptr;
    } else if (kind->Type == ttTransfer) {
        if (const TAcctBasicItem *other = MoneyAccountNamed(cells.Text(kOtherAcctTitle))) {
            tran->SetAcctIDB(other->ID());
            tran->SetDebitB(*expense);
            tran->SetCreditB(*income);
        }
    }
    tran->SetInputWay(int(iwComm));
    return tran;
}

} // namespace

TCommSummary VtCommDoImport(TGlobalObject &global, TCommResult &result, const TCommOptions &options,
                            const std::function<void(int row)> &progress)
{
    TCommSummary summary;
    const QList<TCommResultRow> before = result.Rows;
    try {
        TExchangeRun run(global);
        run.Execute(kUnit, QStringLiteral("VtCommDoImport"), [&] {
            TSyncMaster batch;
            batch.SetSyncType(iwComm);
            batch.SetSyncSource(options.SourcePath.isEmpty() ? QStringLiteral("剪切板") : options.SourcePath);
            batch.SetSyncDate(TDateTime::Now());
            batch.Add();
            TSyncDetail link;
            link.SetSyncID(batch.SyncID());
            TRowImport rows(global, options);
            for (int i = 0; i < result.Rows.size(); ++i) {
                TCommResultRow &row = result.Rows[i];
                if (row.Checked && row.Note == QStringLiteral("跳过")) {
                    row.Result = row.Repeat ? VtRepeatSkipped() : kCommNotImported;
                } else if (row.Checked) {
                    ++summary.ToImport;
                    if (std::unique_ptr<TTransact> tran = rows.Build(result.Titles, row)) {
                        const bool modify = row.TranID > 0;
                        if (modify)
                            tran->SetUpdateTime(TDateTime::Now());
                        // A transaction the ledger's rules refuse is reported
                        // with their reason, neither counted nor linked.
                        if (!(modify ? tran->Modify() : tran->Add())) {
                            row.Result = kCommNotImported + QStringLiteral("：") + tran->RulesErrorMsg();
                        } else {
                            link.SetTranID(tran->TranID());
                            link.SetSyncWay(modify ? 1 : 0);
                            link.Add();
                            ++summary.Imported;
                            summary.Income += tran->DebitA();
                            summary.Expense += tran->CreditA();
                            row.Result = QStringLiteral("√");
                        }
                    }
                }
                if (progress)
                    progress(i);
            }
            batch.UpdateCount(summary.Imported);
            return true;
        });
    } catch (const std::exception &e) {
        // Nothing of the run stays in the book, so no row may claim it was
        // imported.
        result.Rows = before;
        summary.ToImport = 0;
        for (const TCommResultRow &row : result.Rows)
            if (row.Checked && row.Note != QStringLiteral("跳过"))
                ++summary.ToImport;
        summary.Imported = 0;
        summary.Income = Money();
        summary.Expense = Money();
        summary.Error = VtExceptionMessage(e);
    }
    return summary;
}
