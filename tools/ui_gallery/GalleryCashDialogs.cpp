/*
 * Fills in the cash entry dialogs with sample data and saves a picture of each.
 * RunCashDialogGallery looks for the option and hands its folder to Grab, which opens a fixture
 * book in a temporary directory and goes through the dialogs one by one. For each it makes a form
 * and a new record and passes them to Shoot with a lambda that types the values. Shoot sets the
 * order: the form is initialised and shown before the lambda runs, and the picture is taken after
 * it.
 */
#include "GalleryCashDialogs.h"

#include "BalanceTransactFrm.h"
#include "DepositTransactFrm.h"
#include "ExchangeTransactFrm.h"
#include "ForeignTransactFrm.h"
#include "GalleryEditControls.h"
#include "SplitTransactFrm.h"
#include "TransferTransactFrm.h"
#include "VtAccount.h"
#include "VtCalcEdit.h"
#include "VtDateEdit.h"
#include "VtFixtureBook.h"
#include "VtGlobal.h"
#include "VtGrid.h"
#include "VtLedger.h"
#include "VtListComboBox.h"
#include "VtMemoCombo.h"
#include "VtOjectCombo.h"
#include "VtTranObjectCategory.h"
#include "VtTranObjectCurrency.h"
#include "VtTransact.h"

#include <QApplication>
#include <QCheckBox>
#include "VtGalleryArgs.h"
#include <QDir>
#include <QTemporaryDir>
#include <functional>

namespace {

// Shows a dialog of the type over a new record, lets fill() type into it,
// and saves its picture.
bool Shoot(const QString &file, TTranType type, TTransactForm &form, TActionState action, TTransact &entry,
           const std::function<void()> &fill)
{
    // The form takes up the record before fill() runs, so the values typed by fill() are the ones
    // seen in the picture.
    form.InitForm(tstNone, action, entry, nullptr, 0, 0, false);
    form.move(60, 60);
    form.show();
    QApplication::setActiveWindow(&form);
    QApplication::processEvents();
    fill();
    // The lambda may have changed what the form shows, so it is fitted to its contents again, and
    // the pending events are handled so that the new layout is painted before the grab.
    form.adjustSize();
    QApplication::processEvents();
    const bool ok = GrabScreen(&form, nullptr).save(file);
    form.hide();
    Q_UNUSED(type);
    return ok;
}

// The first names of the book's income (type 0) or expense (type 1)
// categories.
QStringList CategoryNames(TGlobalObject &global, int type, int count)
{
    // Returns fewer than count names, or none, if the book has too few matching categories. Those
    // with an ID below SC_InExLow are passed over.
    QStringList names;
    TInexCategory *list = global.InexCategoryList();
    for (int i = 0; i < list->Count() && names.size() < count; ++i) {
        TInexCategoryItem *item = list->Items(i);
        if (item->CateGoryType() == type && item->ID() >= global.Code().SC_InExLow())
            names << item->Name();
    }
    return names;
}

// Returns 0 if every picture was saved and 1 if at least one was not.
int Grab(const QString &folder)
{
    QDir().mkpath(folder);
    QTemporaryDir dir;
    VtRegisterLedger();
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    // Declared after the temporary directory, so the book is destroyed before the directory that
    // holds its file is removed.
    vttest::TFixtureBook book(dir.path() + QStringLiteral("/cash.vtb"));
    TGlobalObject &global = *book.Global();
    TAccount *accounts = AcctList(global);
    const int cash = book.AcctID(QStringLiteral("现金"));
    const int bank = book.AcctID(QStringLiteral("工资卡"));
    const int fx = book.AcctID(QStringLiteral("外汇"));
    // A fixed day, so that the date in the pictures does not change from run to run.
    const TDateTime day = TDateTime::Encode(2015, 1, 12, 0, 0);
    auto path = [&](const char *name) { return QDir(folder).filePath(QString::fromLatin1(name)); };
    bool ok = true;

    {
        TSplitTransactForm form;
        auto entry = CreateTransact(ttSplit, &global);
        const QStringList income = CategoryNames(global, 0, 2);
        const QStringList expense = CategoryNames(global, 1, 3);
        // Shoot stands to the left of && on purpose: with ok first, one failed picture would keep
        // all later ones from being taken.
        ok = Shoot(path("cash-split.png"), ttSplit, form, asAdd, *entry, [&] {
            form.vcltrandate->SetDate(day);
            form.vclacctida->AssignObject(accounts, bank);
            const QStringList amounts{QStringLiteral("10000"), QStringLiteral("200"), QStringLiteral("1200"),
                                      QStringLiteral("356.80"), QStringLiteral("88")};
            // Names, amounts and notes are matched by index, income first: 10000 and 200 belong to
            // the two income names, and 1200, 356.80 and 88 to the three expenses. This relies on
            // CategoryNames finding two income categories. Grid rows are filled from 1, hence i +
            // 1.
            const QStringList names = income + expense;
            const QStringList notes{QStringLiteral("一月工资"), QStringLiteral("加班补贴"), QStringLiteral("房租"),
                                    QStringLiteral("超市采购"), QStringLiteral("")};
            for (int i = 0; i < names.size() && i < 5; ++i) {
                form.gridmain->SetCells(1, i + 1, names[i]);
                form.gridmain->SetCells(2, i + 1, amounts[i]);
                form.gridmain->SetCells(3, i + 1, i < 2 ? QStringLiteral("公司A") : QStringLiteral("超市"));
                form.gridmain->SetCells(4, i + 1, notes[i]);
            }
            form.UpdateSplitTotals();
        }) && ok;
    }
    {
        // Refused for want of a category: what was typed stays, the balloon
        // points at the line.
        TSplitTransactForm form;
        auto entry = CreateTransact(ttSplit, &global);
        ok = Shoot(path("cash-split-refused.png"), ttSplit, form, asAdd, *entry, [&] {
            form.vcltrandate->SetDate(day);
            form.vclacctida->AssignObject(accounts, cash);
            form.vclamounta->SetValue(300);
            // Row 2 gets an amount and a note, but column 1, which holds the category in the
            // picture before, stays empty.
            form.gridmain->SetCells(2, 2, QStringLiteral("300"));
            form.gridmain->SetCells(4, 2, QStringLiteral("三月房租"));
            form.UpdateSplitTotals();
            // Confirming inside the lambda makes the refusal happen before Shoot takes the
            // picture.
            form.vclconfirm->click();
        }) && ok;
    }
    {
        TTransferTransactForm form;
        auto entry = CreateTransact(ttTransfer, &global);
        ok = Shoot(path("cash-transfer.png"), ttTransfer, form, asAdd, *entry, [&] {
            form.vcltrandate->SetDate(day);
            form.vclacctidb->AssignObject(accounts, bank);
            form.vclacctida->AssignObject(accounts, cash);
            // Called once both accounts are chosen and before the amounts are typed; the other
            // transfer pictures keep the same order.
            form.ChooseTransferLayout();
            form.vclamounta->SetValue(800);
            form.vclcomment->setText(QStringLiteral("取生活费"));
        }) && ok;
    }
    {
        TTransferTransactForm form;
        auto entry = CreateTransact(ttTransfer, &global);
        ok = Shoot(path("cash-transfer-exchange.png"), ttTransfer, form, asAdd, *entry, [&] {
            form.vcltrandate->SetDate(day);
            form.vclacctidb->AssignObject(accounts, bank);
            form.vclacctida->AssignObject(accounts, fx);
            form.ChooseTransferLayout();
            form.vclcurrida->AssignObject(global.CurrencyList(), book.ObjeID(QStringLiteral("USD")));
            // Each amount goes with the account of the same letter: 100 USD for the foreign
            // currency account in A, 700 for the bank account in B, which makes 7 for one dollar.
            // RecomputeRate comes after both are set.
            form.vclamounta->SetValue(100);
            form.vclamountb->SetValue(700);
            form.RecomputeRate();
            form.vclcomment->setText(QStringLiteral("购汇"));
        }) && ok;
    }
    {
        TTransferTransactForm form;
        auto entry = CreateTransact(ttTransfer, &global);
        ok = Shoot(path("cash-transfer-fee.png"), ttTransfer, form, asAdd, *entry, [&] {
            form.vcltrandate->SetDate(day);
            form.vclacctidb->AssignObject(accounts, bank);
            form.vclacctida->AssignObject(accounts, cash);
            form.ChooseTransferLayout();
            form.vclamounta->SetValue(2000);
            // click() acts like a user's press and emits clicked(), which setChecked() would not
            // do. It comes before the fee amount is entered.
            form.cbxfee->click();
            form.vclfeeamount->SetValue(5.5);
        }) && ok;
    }
    {
        TDepositTransactForm form;
        auto entry = CreateTransact(ttDeposit, &global);
        // Set before Shoot because InitForm receives the record there. The record holds the cash
        // account while the form's own field is given the bank account; the withdrawal below has
        // the two the other way round.
        entry->SetAcctIDA(cash);
        ok = Shoot(path("cash-deposit.png"), ttDeposit, form, asAdd, *entry, [&] {
            form.vcltrandate->SetDate(day);
            form.vclacctida->AssignObject(accounts, bank);
            form.vclamounta->SetValue(1500);
        }) && ok;
    }
    {
        TWithDrawTransactForm form;
        auto entry = CreateTransact(ttWithDraw, &global);
        entry->SetAcctIDA(bank);
        ok = Shoot(path("cash-withdraw.png"), ttWithDraw, form, asAdd, *entry, [&] {
            form.vcltrandate->SetDate(day);
            form.vclacctida->AssignObject(accounts, cash);
            form.vclamounta->SetValue(500);
        }) && ok;
    }
    {
        TExchangeTransactForm form;
        auto entry = CreateTransact(ttExchange, &global);
        ok = Shoot(path("cash-exchange.png"), ttExchange, form, asAdd, *entry, [&] {
            form.vcltrandate->SetDate(day);
            form.vclacctida->AssignObject(accounts, bank);
            form.vclacctidb->AssignObject(accounts, fx);
            // Here A is the bank account with 700 and B the foreign currency account with 100, the
            // reverse of the transfer with exchange above.
            form.vclamounta->SetValue(700);
            form.vclamountb->SetValue(100);
        }) && ok;
    }
    {
        TForeignTransactForm form;
        auto entry = CreateTransact(ttForeign, &global);
        ok = Shoot(path("cash-foreign.png"), ttForeign, form, asAdd, *entry, [&] {
            form.vcltrandate->SetDate(day);
            form.vclacctida->AssignObject(accounts, fx);
            form.vclcurrida->AssignObject(global.CurrencyList(), book.ObjeID(QStringLiteral("USD")));
            form.vclcurridb->AssignObject(global.CurrencyList(), global.Code().SC_CurrencyLow());
            form.vclamounta->SetValue(200);
            form.vclamountb->SetValue(1400);
            // The price is typed in and has to agree with the two amounts: 200 x 7 = 1400.
            form.vclprice->SetValue(7);
            form.vclWparam->setText(QStringLiteral("USD/CNY"));
        }) && ok;
    }
    {
        TBalanceTransactForm form;
        auto entry = CreateTransact(ttBalance, &global);
        ok = Shoot(path("cash-reconcile.png"), ttBalance, form, asAdd, *entry, [&] {
            form.vcltrandate->SetDate(day);
            form.vclacctida->AssignObject(accounts, cash);
            form.RefreshBookBalance();
            // Reads the book balance from the form, so RefreshBookBalance must have run for the
            // chosen account. The typed amount is 35.5 lower; a balance of 1000 would give 964.5,
            // which leaves a difference for the next call to show.
            form.vclamounta->SetValue(form.vclamountface->Value() - 35.5);
            form.ShowReconcileDifference();
        }) && ok;
    }
    return ok ? 0 : 1;
}

} // namespace

QString CashDialogOption()
{
    // The name before the equals sign must stay the same as the key that RunCashDialogGallery asks
    // for.
    return QStringLiteral("grab-cash=folder|Save screenshots of the cash dialogs into <folder> and quit.");
}

int RunCashDialogGallery(const TVtGalleryArgs &args, QApplication &)
{
    // -1 means the option was not given; it cannot be mistaken for a result of Grab, which is 0 or
    // 1.
    if (!args.Has("grab-cash"))
        return -1;
    return Grab(args.Value("grab-cash"));
}
