// entry_secu_gallery <folder>: opens a copy of the fixture book and saves a
// picture of each securities dialog filled as a household would fill it,
// and of the lot dialog (first-in-first-out and the hand choice).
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
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

using namespace entrygallery;

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (!StartGallery(argc, argv, "entry_secu_gallery"))
        return 2;

    QTemporaryDir temp;
    vttest::TFixtureBook book(temp.filePath(QStringLiteral("gallery.vtb")));
    TGlobalObject &g = *book.Global();
    const int stockAcct = book.AcctID(QStringLiteral("股票"));
    const int money = book.AcctID(QStringLiteral("证券资金"));
    const int stock = book.ObjeID(QStringLiteral("600001"));
    const int other = book.ObjeID(QStringLiteral("600002"));
    const QString stockName = QStringLiteral("华夏股份");

    // A second lot of the held security and a warrant, so that the lot
    // dialog and the warrant lists have something to show.
    auto *warrant = g.SecurityList()->Add<TSecurityItem>();
    warrant->SetName(QStringLiteral("华夏认购权证"));
    warrant->SetStandardCode(QStringLiteral("580001"));
    warrant->SetCurrName(QStringLiteral("人民币"));
    warrant->SetSecuType(QStringLiteral("沪权证"));
    warrant->Add();
    auto post = [&](int obje, const char *quantity, const char *price, const char *amount) {
        std::unique_ptr<TTransact> t = CreateTransact(ttSecuBuy);
        t->SetTranDate(TDateTime::Now());
        t->SetAcctIDA(stockAcct);
        t->SetAcctIDB(money);
        t->SetObjeIDA(obje);
        t->SetQuantity(*Money::Parse(QString::fromLatin1(quantity)));
        t->SetPrice(*Money::Parse(QString::fromLatin1(price)));
        t->SetDebitA(*Money::Parse(QString::fromLatin1(amount)));
        t->SetCreditB(*Money::Parse(QString::fromLatin1(amount)));
        VtInTrans(g, QStringLiteral("EntryGallery"), QStringLiteral("post"), [&] { t->Add(); });
    };
    post(stock, "200", "22", "4400");
    post(warrant->ID(), "1000", "0.85", "850");

    Shoot(ttSecuBuy, stockAcct, QStringLiteral("secu-buy"), [&](TTransactForm &f) {
        Pick(f, "vclobjeida", other, QStringLiteral("东方电子"));
        Type(f, "vclprice", QStringLiteral("12.35"));
        Type(f, "vclquantity", QStringLiteral("1000"));
        f.Expand();
        f.vclcomment->setText(QStringLiteral("补仓"));
    });
    Shoot(ttSecuSell, stockAcct, QStringLiteral("secu-sell"), [&](TTransactForm &f) {
        Pick(f, "vclobjeida", stock, stockName);
        Type(f, "vclprice", QStringLiteral("26.5"));
        Type(f, "vclquantity", QStringLiteral("150"));
    });
    Shoot(ttSecuSell, stockAcct, QStringLiteral("lots-fifo"), [&](TTransactForm &f) {
        Pick(f, "vclobjeida", stock, stockName);
        Type(f, "vclprice", QStringLiteral("26.5"));
        Type(f, "vclquantity", QStringLiteral("150"));
        TVtDialogRunner outer = SetVtDialogRunner([&](QDialog &dialog) {
            auto *lots = qobject_cast<TInveLotsForm *>(&dialog);
            if (!lots)
                return int(mrCancel);
            lots->move(60, 40);
            lots->show();
            QApplication::setActiveWindow(lots);
            Save(lots, QStringLiteral("lots-method0"));
            Click(*lots, "atselfselect");
            Click(*lots, "atreset");
            lots->GridHold->item(0, TInveLotsForm::colTake)->setText(QStringLiteral("50"));
            lots->GridHold->item(1, TInveLotsForm::colTake)->setText(QStringLiteral("100"));
            Save(lots, QStringLiteral("lots-method5"));
            lots->accept();
            return int(mrOk);
        });
        static_cast<TInveSellTransactForm &>(f).atInveLotsExecute();
        SetVtDialogRunner(outer);
    });
    Shoot(ttSecuNew, stockAcct, QStringLiteral("secu-new"), [&](TTransactForm &f) {
        Pick(f, "vclobjeida", other, QStringLiteral("东方电子"));
        Type(f, "vclprice", QStringLiteral("5.2"));
        Type(f, "vclquantity", QStringLiteral("500"));
    });
    Shoot(ttSecuMatch, stockAcct, QStringLiteral("secu-match"), [&](TTransactForm &f) {
        Pick(f, "vclobjeida", stock, stockName);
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
        Type(f, "vclamounta", QStringLiteral("50"));
        Type(f, "vclcost", QStringLiteral("1100"));
    });
    Shoot(ttSecuMature, stockAcct, QStringLiteral("secu-mature"), [&](TTransactForm &f) {
        Pick(f, "vclobjeida", stock, stockName);
        Type(f, "vclprice", QStringLiteral("25"));
        Type(f, "vclquantity", QStringLiteral("250"));
    });
    Shoot(ttRightNoUse, stockAcct, QStringLiteral("secu-rightnouse"), [&](TTransactForm &f) {
        Pick(f, "vclobjeida", warrant->ID(), warrant->Name());
        Type(f, "vclquantity", QStringLiteral("1000"));
    });
    Shoot(ttSecuRight, stockAcct, QStringLiteral("secu-right"), [&](TTransactForm &f) {
        Pick(f, "vclRightID", warrant->ID(), warrant->Name());
        Type(f, "vclquantity", QStringLiteral("1000"));
        Type(f, "vcltraninfo", QStringLiteral("0.5"));
        Pick(f, "vclrightObjeID", stock, stockName);
        Type(f, "vclprice", QStringLiteral("8"));
        Type(f, "vclfee", QStringLiteral("10"));
    });

    return Finish();
}
