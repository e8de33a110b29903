// entry_secu_gallery <folder>: opens a copy of the fixture book and saves a
// picture of each securities dialog filled as a household would fill it,
// and of the lot dialog (first-in-first-out and the hand choice); then the
// dialogs of funds, bonds, other investments, bank products and gold.
#include "GalleryKit.h"
#include "InveSellLotsFrm.h"
#include "InveSellTransactFrm.h"
#include "ModalFrm.h"
#include "TransactFrm.h"
#include "VtAccount.h"
#include "VtCalcEdit.h"
#include "VtDialogs.h"
#include "VtFixtureBook.h"
#include "VtGlobal.h"
#include "VtGrid.h"
#include "VtHintballoon.h"
#include "VtLedger.h"
#include "VtListCombo.h"
#include "VtMemoCombo.h"
#include "VtTheme.h"
#include "VtTranObjectSecurity.h"
#include "VtTransact.h"
#include "VtTransactDlg.h"
#include "VtTransactInvest.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QLineEdit>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <utility>

using namespace entrygallery;

namespace {

// Opens the sell dialog's lot dialog, shown where the pictures take it, and
// plays AScript on it; the script's answer closes it.
void ShootLots(TTransactForm &AForm, const std::function<int(TInveLotsForm &)> &AScript)
{
    // SetVtDialogRunner hands back the runner it replaces, kept here to be put back below. While
    // the new one is in place, a dialog that is not the lot dialog is answered with mrCancel at
    // once, so nothing waits for a user.
    TVtDialogRunner outer = SetVtDialogRunner([&](QDialog &dialog) {
        auto *lots = qobject_cast<TInveLotsForm *>(&dialog);
        if (!lots)
            return int(mrCancel);
        // A fixed position and show() instead of exec(): no modal loop starts, and the script runs
        // straight through on the visible dialog.
        lots->move(60, 40);
        lots->show();
        QApplication::setActiveWindow(lots);
        // The script's result is what the runner reports to the code that opened the dialog, so
        // the script decides between mrOk and mrCancel.
        return AScript(*lots);
    });
    // The cast is unchecked, so AForm must be a sell form; the callers here pass only forms of
    // ttSecuSell. The runner holds AScript by reference, which is fine because it is replaced
    // before this function returns.
    static_cast<TInveSellTransactForm &>(AForm).atInveLotsExecute();
    // Put back at once, so that dialogs opened after this one meet the earlier runner again.
    SetVtDialogRunner(outer);
}

// The dialogs of funds, bonds, other investments, bank products and gold,
// on the fixture book's holdings of each.
void ShootInveKinds(vttest::TFixtureBook &book)
{
    // These IDs are looked up once and captured by reference in the fills below, while the
    // counterpart accounts are looked up inside each fill.
    const int fundAcct = book.AcctID(QStringLiteral("基金"));
    const int bondAcct = book.AcctID(QStringLiteral("债券"));
    const int otherAcct = book.AcctID(QStringLiteral("其它投资"));
    const int bankAcct = book.AcctID(QStringLiteral("美元理财"));
    const int goldAcct = book.AcctID(QStringLiteral("黄金"));
    // The fund is found by its code, but Pick also wants the text to display, so code and name
    // have to be changed together. The bond, the restaurant share, the bank product and the gold
    // are looked up by the same text that is displayed.
    const int fund = book.ObjeID(QStringLiteral("000011"));
    const QString fundName = QStringLiteral("成长优选");
    const int bond = book.ObjeID(QStringLiteral("国债1401"));
    const QString bondName = QStringLiteral("国债1401");
    const int other = book.ObjeID(QStringLiteral("朋友餐馆"));
    const QString otherName = QStringLiteral("朋友餐馆");
    const int product = book.ObjeID(QStringLiteral("稳健美元"));
    const QString productName = QStringLiteral("稳健美元");
    const int gold = book.ObjeID(QStringLiteral("黄金9999"));
    const QString goldName = QStringLiteral("黄金9999");

    Shoot(ttFundBuy, fundAcct, QStringLiteral("fund-buy"), [&](TTransactForm &f) {
        Pick(f, "vclacctidb", book.AcctID(QStringLiteral("工资卡")), QStringLiteral("工资卡"));
        Pick(f, "vclobjeida", fund, fundName);
        Type(f, "vclfeerate", QStringLiteral("1.5"));
        // Only the rate and the amount are typed for a purchase; price and quantity are left to
        // the dialog.
        Type(f, "vclamounta", QStringLiteral("10000"));
    });
    Shoot(ttFundNew, fundAcct, QStringLiteral("fund-new"), [&](TTransactForm &f) {
        Pick(f, "vclacctidb", book.AcctID(QStringLiteral("工资卡")), QStringLiteral("工资卡"));
        Pick(f, "vclobjeida", fund, fundName);
        Type(f, "vclfeerate", QStringLiteral("1.2"));
        Type(f, "vclamounta", QStringLiteral("5000"));
    });
    Shoot(ttFundSell, fundAcct, QStringLiteral("fund-sell"), [&](TTransactForm &f) {
        Pick(f, "vclacctidb", book.AcctID(QStringLiteral("工资卡")), QStringLiteral("工资卡"));
        Pick(f, "vclobjeida", fund, fundName);
        // At 1.31 for 300 units the sale comes to 393 before the fee.
        Type(f, "vclprice", QStringLiteral("1.31"));
        Type(f, "vclfeerate", QStringLiteral("0.5"));
        Type(f, "vclquantity", QStringLiteral("300"));
    });
    Shoot(ttFundAdjust, fundAcct, QStringLiteral("fund-adjust"), [&](TTransactForm &f) {
        Pick(f, "vclobjeida", fund, fundName);
        // An adjustment has no counterpart account, so none is picked. The 100 units at a cost of
        // 125 work out at 1.25 each.
        Type(f, "vclamounta", QStringLiteral("100"));
        Type(f, "vclcost", QStringLiteral("125"));
    });
    Shoot(ttFundBonus, fundAcct, QStringLiteral("fund-bonus"), [&](TTransactForm &f) {
        Pick(f, "vclacctidb", book.AcctID(QStringLiteral("工资卡")), QStringLiteral("工资卡"));
        Pick(f, "vclobjeida", fund, fundName);
        Type(f, "vclamounta", QStringLiteral("36.5"));
    });
    Shoot(ttFundReInvest, fundAcct, QStringLiteral("fund-reinvest"), [&](TTransactForm &f) {
        Pick(f, "vclobjeida", fund, fundName);
        // The three figures agree with each other: 30 units at 1.25 cost 37.5. No money account
        // takes part.
        Type(f, "vclamounta", QStringLiteral("30"));
        Type(f, "vclcost", QStringLiteral("37.5"));
        Type(f, "vclprice", QStringLiteral("1.25"));
    });
    Shoot(ttFundSplit, fundAcct, QStringLiteral("fund-split"), [&](TTransactForm &f) {
        Pick(f, "vclobjeida", fund, fundName);
        Type(f, "vclpercent", QStringLiteral("2"));
    });

    Shoot(ttBondBuy, bondAcct, QStringLiteral("bond-buy"), [&](TTransactForm &f) {
        Pick(f, "vclacctidb", book.AcctID(QStringLiteral("工资卡")), QStringLiteral("工资卡"));
        Pick(f, "vclobjeida", bond, bondName);
        Type(f, "vclprice", QStringLiteral("99.8"));
        Type(f, "vclinterest", QStringLiteral("1.35"));
        Type(f, "vclquantity", QStringLiteral("5"));
        Type(f, "vclfee", QStringLiteral("2.5"));
    });
    // Selling and withdrawing share one fill, since both dialogs are given the same fields. The
    // pairs must have the same type for the braced list to be deduced; the string literals decay
    // to const char pointers, so names of different length are fine.
    for (const auto &[type, name] : {std::pair{ttBondSell, "bond-sell"}, std::pair{ttBondWithDraw, "bond-withdraw"}}) {
        Shoot(type, bondAcct, QString::fromLatin1(name), [&](TTransactForm &f) {
            Pick(f, "vclacctidb", book.AcctID(QStringLiteral("工资卡")), QStringLiteral("工资卡"));
            Pick(f, "vclobjeida", bond, bondName);
            Type(f, "vclprice", QStringLiteral("101.2"));
            Type(f, "vclinterest", QStringLiteral("0.8"));
            Type(f, "vclquantity", QStringLiteral("4"));
            Type(f, "vclfee", QStringLiteral("2"));
        });
    }
    Shoot(ttBondMature, bondAcct, QStringLiteral("bond-mature"), [&](TTransactForm &f) {
        Pick(f, "vclacctidb", book.AcctID(QStringLiteral("工资卡")), QStringLiteral("工资卡"));
        Pick(f, "vclobjeida", bond, bondName);
        // Ten bonds at 100 make 1000; unlike in the sale above, neither interest nor a fee is
        // typed.
        Type(f, "vclprice", QStringLiteral("100"));
        Type(f, "vclquantity", QStringLiteral("10"));
    });
    Shoot(ttBondAdjust, bondAcct, QStringLiteral("bond-adjust"), [&](TTransactForm &f) {
        Pick(f, "vclobjeida", bond, bondName);
        // Two bonds at a cost of 200 keep to the price of 100 used for the maturity picture.
        Type(f, "vclamounta", QStringLiteral("2"));
        Type(f, "vclcost", QStringLiteral("200"));
    });
    Shoot(ttBondBonus, bondAcct, QStringLiteral("bond-bonus"), [&](TTransactForm &f) {
        Pick(f, "vclacctidb", book.AcctID(QStringLiteral("工资卡")), QStringLiteral("工资卡"));
        Pick(f, "vclobjeida", bond, bondName);
        Type(f, "vclamounta", QStringLiteral("35"));
    });

    Shoot(ttOtherInveBuy, otherAcct, QStringLiteral("other-buy"), [&](TTransactForm &f) {
        Pick(f, "vclacctidb", book.AcctID(QStringLiteral("工资卡")), QStringLiteral("工资卡"));
        Pick(f, "vclobjeida", other, otherName);
        // The quantity is the only figure typed; no price or amount is given to the dialog.
        Type(f, "vclquantity", QStringLiteral("2000"));
    });
    Shoot(ttOtherInveSell, otherAcct, QStringLiteral("other-sell"), [&](TTransactForm &f) {
        Pick(f, "vclacctidb", book.AcctID(QStringLiteral("工资卡")), QStringLiteral("工资卡"));
        Pick(f, "vclobjeida", other, otherName);
        // The 2000 units match the quantity in the buying picture, and at 1.2 they come to 2400
        // before the fee of 10.
        Type(f, "vclprice", QStringLiteral("1.2"));
        Type(f, "vclquantity", QStringLiteral("2000"));
        Type(f, "vclfee", QStringLiteral("10"));
    });
    Shoot(ttOtherInveAdjust, otherAcct, QStringLiteral("other-adjust"), [&](TTransactForm &f) {
        Pick(f, "vclobjeida", other, otherName);
        Type(f, "vclamounta", QStringLiteral("500"));
        Type(f, "vclcost", QStringLiteral("500"));
    });
    Shoot(ttOtherInveInex, otherAcct, QStringLiteral("other-inex"), [&](TTransactForm &f) {
        Pick(f, "vclacctidb", book.AcctID(QStringLiteral("工资卡")), QStringLiteral("工资卡"));
        Pick(f, "vclobjeida", other, otherName);
        Type(f, "vclamounta", QStringLiteral("800"));
    });
    Shoot(ttOtherInveReInvest, otherAcct, QStringLiteral("other-reinvest"), [&](TTransactForm &f) {
        Pick(f, "vclobjeida", other, otherName);
        // Quantity and cost are both 600, which is a cost of 1 a unit, the same ratio as the 500
        // for 500 in the adjustment.
        Type(f, "vclamounta", QStringLiteral("600"));
        Type(f, "vclcost", QStringLiteral("600"));
    });

    Shoot(ttBankWithDraw, bankAcct, QStringLiteral("bank-withdraw"), [&](TTransactForm &f) {
        // The bank product is in dollars, so its money side is the foreign exchange account and
        // not the wage card used for the other kinds in this function.
        Pick(f, "vclacctidb", book.AcctID(QStringLiteral("外汇")), QStringLiteral("外汇"));
        Pick(f, "vclobjeida", product, productName);
        Type(f, "vclquantity", QStringLiteral("500"));
        // Withdrawing 500 units for 512.5 leaves 12.5 above the quantity, the same figure as in
        // the bonus picture.
        Type(f, "vclamounta", QStringLiteral("512.5"));
    });
    Shoot(ttBankBuy, bankAcct, QStringLiteral("bank-buy"), [&](TTransactForm &f) {
        Pick(f, "vclacctidb", book.AcctID(QStringLiteral("外汇")), QStringLiteral("外汇"));
        Pick(f, "vclobjeid", product, productName);
        Type(f, "vclamounta", QStringLiteral("1000"));
    });
    Shoot(ttBankBonus, bankAcct, QStringLiteral("bank-bonus"), [&](TTransactForm &f) {
        Pick(f, "vclacctidb", book.AcctID(QStringLiteral("外汇")), QStringLiteral("外汇"));
        Pick(f, "vclobjeida", product, productName);
        Type(f, "vclamounta", QStringLiteral("12.5"));
    });
    Shoot(ttBankAdjust, bankAcct, QStringLiteral("bank-adjust"), [&](TTransactForm &f) {
        Pick(f, "vclobjeida", product, productName);
        Type(f, "vclamounta", QStringLiteral("500"));
    });

    Shoot(ttGoldBuy, goldAcct, QStringLiteral("gold-buy"), [&](TTransactForm &f) {
        Pick(f, "vclacctidb", book.AcctID(QStringLiteral("工资卡")), QStringLiteral("工资卡"));
        Pick(f, "vclobjeida", gold, goldName);
        Type(f, "vclprice", QStringLiteral("300"));
        // The quantity has four decimals, so the picture shows how the field handles a fraction:
        // 10.1234 at 300 is 3037.02 before the fee.
        Type(f, "vclquantity", QStringLiteral("10.1234"));
        Type(f, "vclfee", QStringLiteral("1"));
    });
    Shoot(ttGoldSell, goldAcct, QStringLiteral("gold-sell"), [&](TTransactForm &f) {
        Pick(f, "vclacctidb", book.AcctID(QStringLiteral("工资卡")), QStringLiteral("工资卡"));
        Pick(f, "vclobjeida", gold, goldName);
        Type(f, "vclprice", QStringLiteral("320"));
        Type(f, "vclquantity", QStringLiteral("5"));
    });
    Shoot(ttGoldAdjust, goldAcct, QStringLiteral("gold-adjust"), [&](TTransactForm &f) {
        Pick(f, "vclobjeida", gold, goldName);
        Type(f, "vclamounta", QStringLiteral("1.5"));
        // The cost of 450 for 1.5 units is 300 a unit, the price used in the buying picture.
        Type(f, "vclcost", QStringLiteral("450"));
    });
    Shoot(ttGoldBonus, goldAcct, QStringLiteral("gold-bonus"), [&](TTransactForm &f) {
        Pick(f, "vclacctidb", book.AcctID(QStringLiteral("工资卡")), QStringLiteral("工资卡"));
        Pick(f, "vclobjeida", gold, goldName);
        Type(f, "vclamounta", QStringLiteral("20"));
    });
}

} // namespace

int main(int argc, char **argv)
{
    // Must come before the book and the dialogs, because Qt widgets cannot be created without an
    // application object.
    QApplication app(argc, argv);
    StartGallery(QStringLiteral("Pictures of the investment dialogs on a copy of the fixture book: securities "
                                "(with the lot dialog, first-in-first-out and by hand), funds, bonds, other "
                                "investments, bank products and gold, each filled as a household would fill it."));

    // The folder has to outlive the book stored in it; being declared first, it is destroyed last.
    QTemporaryDir temp;
    vttest::TFixtureBook book(temp.filePath(QStringLiteral("gallery.vtb")));
    TGlobalObject &g = *book.Global();
    const int stockAcct = book.AcctID(QStringLiteral("股票"));
    const int money = book.AcctID(QStringLiteral("证券资金"));
    // Securities are looked up by code. The display names passed to Pick are written separately
    // and must belong to the same codes.
    const int stock = book.ObjeID(QStringLiteral("600001"));
    const int other = book.ObjeID(QStringLiteral("600002"));
    const QString stockName = QStringLiteral("华夏股份");

    // A second lot of the held security and a warrant, so that the lot
    // dialog and the warrant lists have something to show.
    auto *warrant = g.SecurityList()->Add<TSecurityItem>();
    // The fields are filled in before warrant->Add(), and the ID is read only after it, when the
    // purchase below is posted.
    warrant->SetName(QStringLiteral("华夏认购权证"));
    warrant->SetStandardCode(QStringLiteral("580001"));
    warrant->SetCurrName(QStringLiteral("人民币"));
    warrant->SetSecuType(QStringLiteral("沪权证"));
    warrant->Add();
    // Stores a purchase directly, without a dialog. The amount is passed in and not worked out
    // from quantity and price, so a caller has to keep the three in agreement.
    auto post = [&](int obje, const char *quantity, const char *price, const char *amount) {
        std::unique_ptr<TTransact> t = CreateTransact(ttSecuBuy);
        t->SetTranDate(TDateTime::Now());
        t->SetAcctIDA(stockAcct);
        t->SetAcctIDB(money);
        t->SetObjeIDA(obje);
        // The parse results are dereferenced without a test, so the arguments must be valid
        // numbers in plain ASCII.
        t->SetQuantity(*Money::Parse(QString::fromLatin1(quantity)));
        t->SetPrice(*Money::Parse(QString::fromLatin1(price)));
        // Both sides get the same amount: the stock account is debited and the money account
        // credited, which keeps the purchase balanced.
        t->SetDebitA(*Money::Parse(QString::fromLatin1(amount)));
        t->SetCreditB(*Money::Parse(QString::fromLatin1(amount)));
        VtInTrans(g, QStringLiteral("EntryGallery"), QStringLiteral("post"), [&] { t->Add(); });
    };
    // 200 at 22 is 4400. The lot pictures below rely on this purchase, because they fill two rows
    // of the lot grid.
    post(stock, "200", "22", "4400");
    // 1000 at 0.85 is 850. The two warrant pictures near the end type this same quantity of 1000.
    post(warrant->ID(), "1000", "0.85", "850");

    Shoot(ttSecuBuy, stockAcct, QStringLiteral("secu-buy"), [&](TTransactForm &f) {
        Pick(f, "vclobjeida", other, QStringLiteral("东方电子"));
        Type(f, "vclprice", QStringLiteral("12.35"));
        Type(f, "vclquantity", QStringLiteral("1000"));
        // The dialog is unfolded before the comment is set, and the comment goes in through the
        // form's own member and not through Type.
        f.Expand();
        f.vclcomment->setText(QStringLiteral("补仓"));
    });
    Shoot(ttSecuSell, stockAcct, QStringLiteral("secu-sell"), [&](TTransactForm &f) {
        Pick(f, "vclobjeida", stock, stockName);
        Type(f, "vclprice", QStringLiteral("26.5"));
        Type(f, "vclquantity", QStringLiteral("150"));
    });
    // Unfolded where the program opens them (centred on the screen), as the
    // screen shows them: a dialog higher than the screen scrolls above its
    // buttons.
    for (const auto &[type, name] : {std::pair{ttSecuSell, QStringLiteral("secu-sell-unfolded")},
                                     std::pair{ttSecuBuy, QStringLiteral("secu-buy-unfolded")}}) {
        // Structured bindings cannot be captured like ordinary variables before C++20, so type and
        // name are copied into captures of the same names.
        Shoot(type, stockAcct, name, [&, type = type, name = name](TTransactForm &f) {
            Pick(f, "vclobjeida", stock, stockName);
            Type(f, "vclprice", QStringLiteral("26.5"));
            // The loop shares one fill for selling and buying; only the quantity depends on the
            // type, 150 for the sale and 100 for the purchase.
            Type(f, "vclquantity", QString::fromLatin1(type == ttSecuSell ? "150" : "100"));
            // Shifts the dialog by the distance between the two centres. With the screen's centre
            // at (960, 520), the frame's at (400, 300) and the dialog at (100, 50), it moves to
            // (660, 270). Using the frame's geometry counts the title bar too.
            f.move(f.screen()->availableGeometry().center() - f.frameGeometry().center() + f.pos());
            // The move is allowed to take effect before the dialog unfolds, so that it grows from
            // the centred position. Calling Expand first would centre the tall form instead.
            Settle();
            f.Expand();
            // Saved from inside the fill, under its own suffix, so it does not take the name given
            // to Shoot.
            SaveScreen(&f, name + QStringLiteral("-screen"));
        });
    }
    Shoot(ttSecuSell, stockAcct, QStringLiteral("lots-fifo"), [&](TTransactForm &f) {
        Pick(f, "vclobjeida", stock, stockName);
        Type(f, "vclprice", QStringLiteral("26.5"));
        Type(f, "vclquantity", QStringLiteral("150"));
        // The sell form is filled before the lot dialog opens, so the dialog starts with a
        // security, a price and a quantity of 150 to distribute.
        ShootLots(f, [](TInveLotsForm &lots) {
            // Taken before any click, while the dialog is still in the state it opened in.
            Save(&lots, QStringLiteral("lots-method0"));
            Click(lots, "atselfselect");
            // The reset comes before the two cells are written, so it cannot disturb the
            // quantities entered by hand.
            Click(lots, "atreset");
            // Rows 0 and 1 must exist, as item() is used without a test. The takes of 50 and 100
            // add up to the 150 being sold.
            lots.GridHold->item(0, TInveLotsForm::colTake)->setText(QStringLiteral("50"));
            lots.GridHold->item(1, TInveLotsForm::colTake)->setText(QStringLiteral("100"));
            Save(&lots, QStringLiteral("lots-method5"));
            // Closes the dialog with its accepted result. It was only shown, not run with exec(),
            // so the value returned below is what tells the caller about the choice.
            lots.accept();
            return int(mrOk);
        });
    });
    // Posted after the lot pictures above, so this lot of 100 at 18.5 (1850 in all) does not
    // appear in them.
    post(stock, "100", "18.5", "1850");
    {
        // A stored sell that picked its lots by hand, opened again: the lot
        // dialog shows the lots it holds, with their cost and gain.
        const int lot = NullToInt(g.SqlOneValue(QStringLiteral("SELECT ID FROM TranBill WHERE AcctID=:A AND ObjeID=:O"
                                                               " AND Quantity>0 ORDER BY ID DESC LIMIT 1"),
                                                QVariantList{stockAcct, stock}));
        std::unique_ptr<TTransact> sell = CreateTransact(ttSecuSell, &g);
        sell->SetTranDate(TDateTime::Now());
        sell->SetAcctIDA(stockAcct);
        sell->SetAcctIDB(money);
        sell->SetObjeIDA(stock);
        sell->SetQuantity(*Money::Parse(QStringLiteral("80")));
        sell->SetPrice(*Money::Parse(QStringLiteral("26.5")));
        // 80 at 26.5 is 2120. The stock account is credited and the money account debited with the
        // same figure, the reverse of a purchase.
        sell->SetCreditA(*Money::Parse(QStringLiteral("2120")));
        sell->SetDebitB(sell->CreditA());
        // Marks the sale as one with lots chosen by hand, in line with the list set next.
        sell->SetCParam(TInveLotsForm::kSelfSelect);
        // The cast relies on ttSecuSell creating a class derived from TInveSellBuyTransact. The
        // single entry assigns the full 80 to one lot; with more entries their quantities should
        // still add up to the quantity sold.
        static_cast<TInveSellBuyTransact &>(*sell).SoldLots() = {{lot, *Money::Parse(QStringLiteral("80"))}};
        VtInTrans(g, QStringLiteral("EntryGallery"), QStringLiteral("picked sell"), [&] { sell->Add(); });
        // The form is not filled in here, since it shows the stored sale passed as the last
        // argument.
        Shoot(ttSecuSell, stockAcct, QStringLiteral("lots-picked-edit"), [&](TTransactForm &f) {
            ShootLots(f, [](TInveLotsForm &lots) {
                Save(&lots, QStringLiteral("lots-picked-edit-lots"));
                // Cancelling ends the look at the lots without reporting a new choice to the sell
                // form.
                return int(mrCancel);
            });
        }, sell.get());
        // Removes the sale again once its picture is taken, so the securities pictures that follow
        // are not affected by the 80 sold. The object must still be alive here, and Shoot has
        // returned by then.
        VtInTrans(g, QStringLiteral("EntryGallery"), QStringLiteral("picked sell"), [&] { sell->Delete(); });
    }
    Shoot(ttSecuNew, stockAcct, QStringLiteral("secu-new"), [&](TTransactForm &f) {
        Pick(f, "vclobjeida", other, QStringLiteral("东方电子"));
        Type(f, "vclprice", QStringLiteral("5.2"));
        Type(f, "vclquantity", QStringLiteral("500"));
    });
    Shoot(ttSecuMatch, stockAcct, QStringLiteral("secu-match"), [&](TTransactForm &f) {
        Pick(f, "vclobjeida", stock, stockName);
        // 30 shares at 8 come to 240. No money account is picked in this fill.
        Type(f, "vclprice", QStringLiteral("8"));
        Type(f, "vclquantity", QStringLiteral("30"));
    });
    Shoot(ttSecuDonate, stockAcct, QStringLiteral("secu-donate"), [&](TTransactForm &f) {
        Pick(f, "vclobjeida", stock, stockName);
        Type(f, "vclamounta", QStringLiteral("25"));
    });
    Shoot(ttSecuBonus, stockAcct, QStringLiteral("secu-bonus"), [&](TTransactForm &f) {
        Pick(f, "vclobjeida", stock, stockName);
        Type(f, "vclamounta", QStringLiteral("36.8"));
    });
    Shoot(ttSecuAdjust, stockAcct, QStringLiteral("secu-adjust"), [&](TTransactForm &f) {
        Pick(f, "vclobjeida", stock, stockName);
        // 50 shares at a cost of 1100 are 22 each, the price of the lot posted first.
        Type(f, "vclamounta", QStringLiteral("50"));
        Type(f, "vclcost", QStringLiteral("1100"));
    });
    Shoot(ttSecuMature, stockAcct, QStringLiteral("secu-mature"), [&](TTransactForm &f) {
        Pick(f, "vclobjeida", stock, stockName);
        Type(f, "vclprice", QStringLiteral("25"));
        // 250 at 25 is 6250. The quantity is larger than either posted lot, so it cannot be met
        // from one of them alone.
        Type(f, "vclquantity", QStringLiteral("250"));
    });
    Shoot(ttRightNoUse, stockAcct, QStringLiteral("secu-rightnouse"), [&](TTransactForm &f) {
        // The warrant created above is passed by its live ID and name, so this fill follows any
        // change made to it there.
        Pick(f, "vclobjeida", warrant->ID(), warrant->Name());
        Type(f, "vclquantity", QStringLiteral("1000"));
    });
    Shoot(ttSecuRight, stockAcct, QStringLiteral("secu-right"), [&](TTransactForm &f) {
        // Two securities are picked here: the warrant being exercised and, further down, the share
        // it is exercised for. Both object names contain capitals, and Qt compares object names
        // with case.
        Pick(f, "vclRightID", warrant->ID(), warrant->Name());
        Type(f, "vclquantity", QStringLiteral("1000"));
        Type(f, "vcltraninfo", QStringLiteral("0.5"));
        Pick(f, "vclrightObjeID", stock, stockName);
        Type(f, "vclprice", QStringLiteral("8"));
        Type(f, "vclfee", QStringLiteral("10"));
    });

    // Runs last, on the same book, so the purchases and the warrant added above are already in it.
    ShootInveKinds(book);

    // The value from Finish is passed on as the exit code.
    return Finish();
}
