// The fund conversion dialog on the fixture book: the amounts it books, the
// held-fund list, the order in which missing fields are asked for, a refused
// half that takes the other with it, no more units out than held, and the
// fund page reloaded after a conversion.
#include "VtInvePageKit.h"

#include "AcctOpenFundPageUnit.h"
#include "FundTransferFrm.h"
#include "ModalFrm.h"
#include "VtCalcEdit.h"
#include "VtDateEdit.h"
#include "VtHintballoon.h"
#include "VtListBox.h"
#include "VtOjectCombo.h"
#include "VtRegisters.h"
#include "VtShownMoney.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace regtest;

namespace {

// Types text key by key, as an input method commits it.
void TypeText(QWidget *widget, const QString &text)
{
    for (const QChar ch : text) {
        const Qt::Key key =
            ch.unicode() < 128 && ch.isLetterOrNumber() ? Qt::Key(ch.toUpper().unicode()) : Qt::Key_unknown;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(widget, &release);
    }
}

void TypeInto(TVtCalcEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    TypeText(edit, text);
}

// Opens the picker, types into its find box and takes the row with Enter.
void Pick(TVtListCombo *combo, const QString &text)
{
    combo->setFocus();
    combo->DropDown();
    TypeText(combo->FindEdit(), text);
    QTest::keyClick(combo->FindEdit(), Qt::Key_Return);
}

QStringList ListOf(TVtListCombo *combo)
{
    combo->DropDown();
    const QStringList rows = combo->DropList()->Items();
    combo->CloseUp();
    return rows;
}

// Plays a script on the conversion dialog instead of running it modally.
class TTransferRunner
{
public:
    explicit TTransferRunner(std::function<void(TFundTransferForm &)> script) : m_script(std::move(script))
    {
        m_previous = SetVtDialogRunner([this](QDialog &dialog) {
            auto *form = qobject_cast<TFundTransferForm *>(&dialog);
            if (!form)
                return int(mrCancel);
            dialog.setResult(0);
            form->show();
            form->activateWindow();
            if (!QTest::qWaitForWindowActive(form))
                qWarning("the dialog did not become active");
            m_script(*form);
            StillOpen = form->isVisible();
            const int result = dialog.result() == 0 ? int(mrCancel) : dialog.result();
            form->hide();
            return result;
        });
    }
    ~TTransferRunner()
    {
        SetVtDialogRunner(m_previous);
        TVtHintBalloonControl::CloseHintBalloons();
    }
    bool StillOpen = false;

private:
    std::function<void(TFundTransferForm &)> m_script;
    TVtDialogRunner m_previous;
};

struct TSide
{
    QString Fund;
    QString Price, Quantity, Fee;
};

void FillFunds(TFundTransferForm &f, const TSide &out, const TSide &in)
{
    if (!out.Fund.isEmpty())
        Pick(f.vclobjeida, out.Fund);
    TypeInto(f.vclpricea, out.Price);
    TypeInto(f.vclquantitya, out.Quantity);
    TypeInto(f.vclfeea, out.Fee);
    if (!in.Fund.isEmpty())
        Pick(f.vclobjeidb, in.Fund);
    TypeInto(f.vclpriceb, in.Price);
    TypeInto(f.vclquantityb, in.Quantity);
    TypeInto(f.vclfeeb, in.Fee);
}

} // namespace

class TestFundTransfer : public QObject
{
    Q_OBJECT

private:
    int Lines(TRegisterBook &b) const { return b.Count(QStringLiteral("SELECT COUNT(*) FROM TranBill")); }
    double CashOn(TRegisterBook &b, const char *acct, const char *column) const
    {
        return b.G()
            .SqlOneValue(QStringLiteral("SELECT SUM(") + QLatin1String(column) +
                             QStringLiteral(") FROM TranBill WHERE AcctID=:AcctID AND TranDate>=:D"),
                         QVariantList{b.Acct(acct), QStringLiteral("2015-01-15")})
            .toDouble();
    }

private slots:
    void init() { RegisterRegistersClasses(); }

    // The redemption brings price x units - fee into the money account, the
    // purchase takes price x units + fee, each rounded once.
    void amounts_data()
    {
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("fee");
        QTest::addColumn<QString>("proceeds");
        QTest::addColumn<QString>("cost");
        QTest::newRow("example") << "1.2345" << "1000" << "5" << "1229.5" << "1239.5";
        QTest::newRow("purchase") << "1.5" << "800" << "3" << "1197" << "1203";
        QTest::newRow("rounded once") << "1.0001" << "0.5" << "0" << "0.5" << "0.5";
        QTest::newRow("fractions") << "0.3333" << "3" << "0.0001" << "0.9998" << "1";
    }
    void amounts()
    {
        QFETCH(QString, price);
        QFETCH(QString, quantity);
        QFETCH(QString, fee);
        QFETCH(QString, proceeds);
        QFETCH(QString, cost);
        const Money p = *Money::Parse(price), q = *Money::Parse(quantity), c = *Money::Parse(fee);
        QCOMPARE(TFundTransferForm::SellProceeds(p, q, c).ToString(), proceeds);
        QCOMPARE(TFundTransferForm::BuyCost(p, q, c).ToString(), cost);
    }

    // Both net values read as the fund lists show them, in one form: four
    // places whatever was typed ("1.5000" beside "1.2345").
    void netValuesReadAsTheLists()
    {
        TTempProgram program;
        TRegisterBook b;
        TAnswering answers;
        QStringList shown;
        TTransferRunner runner([&](TFundTransferForm &f) {
            FillFunds(f, {QStringLiteral("现金宝货币"), "1.2345", "1000", "5"},
                      {QStringLiteral("成长优选"), "1.5", "800", "3"});
            f.vclconfirm->setFocus();
            shown << f.vclpricea->PaintedText() << f.vclpriceb->PaintedText();
        });
        ShowFundTransferDlg(b.Acct("基金"));
        QCOMPARE(shown, (QStringList{QStringLiteral("1.2345"), QStringLiteral("1.5000")}));
    }

    // A conversion typed into the dialog stores the redemption and the
    // purchase through the chosen money account, dated today.
    void conversionStoresBothHalves()
    {
        TTempProgram program;
        TRegisterBook b;
        TAnswering answers;
        const int before = Lines(b);
        TTransferRunner runner([&](TFundTransferForm &f) {
            Pick(f.vclacctidb, QStringLiteral("工资卡"));
            FillFunds(f, {QStringLiteral("现金宝货币"), "1.2345", "1000", "5"},
                      {QStringLiteral("成长优选"), "1.5", "800", "3"});
            QTest::mouseClick(f.vclconfirm, Qt::LeftButton);
        });
        QVERIFY(ShowFundTransferDlg(b.Acct("基金")));
        QVERIFY(answers.Messages.isEmpty());
        QVERIFY(Lines(b) > before);
        QCOMPARE(CashOn(b, "工资卡", "Debit"), 1229.5);
        QCOMPARE(CashOn(b, "工资卡", "Credit"), 1203.0);
        QCOMPARE(b.Count(QStringLiteral("SELECT COUNT(*) FROM TranBill WHERE AcctID=:A AND TranDate>=:D"),
                         {b.Acct("基金"), QStringLiteral("2015-01-15")}) > 0,
                 true);
        // The units moved: 1000 fewer of the money fund, 800 more of the other.
        const auto held = [&](const char *code) {
            return b.G()
                .SqlOneValue(QStringLiteral("SELECT SUM(Quantity) FROM TranBill WHERE AcctID=:A AND ObjeID=:O"),
                             QVariantList{b.Acct("基金"), b.book->ObjeID(QString::fromLatin1(code))})
                .toDouble();
        };
        QCOMPARE(held("000009"), 1000.0);
        QCOMPARE(held("000011"), 1600.0);
    }

    // Filled and confirmed from the keyboard alone: Tab walks the fields in
    // their order, Down opens a picker, Enter takes its row and Enter on the
    // last amount confirms.
    void keyboardOnly()
    {
        TTempProgram program;
        TRegisterBook b;
        TAnswering answers(mrOk);
        QStringList walked;
        TTransferRunner runner([&](TFundTransferForm &f) {
            const auto focused = [] { return QApplication::focusWidget(); };
            const auto tab = [&] {
                QTest::keyClick(focused(), Qt::Key_Tab);
                walked << focused()->objectName();
            };
            const auto pick = [&](const QString &text) {
                QTest::keyClick(focused(), Qt::Key_Down);
                TypeText(focused(), text);
                QTest::keyClick(focused(), Qt::Key_Return);
            };
            const auto type = [&](const QString &text) {
                auto *edit = qobject_cast<QLineEdit *>(focused());
                edit->selectAll();
                TypeText(edit, text);
            };
            f.vclacctida->setFocus();
            tab();
            pick(QStringLiteral("工资卡"));
            tab();
            pick(QStringLiteral("现金宝货币"));
            tab();
            type("1.2345");
            tab();
            type("1000");
            tab();
            type("5");
            tab();
            pick(QStringLiteral("成长优选"));
            tab();
            type("1.5");
            tab();
            type("800");
            tab();
            type("3");
            QTest::keyClick(focused(), Qt::Key_Return);
        });
        QVERIFY(ShowFundTransferDlg(b.Acct("基金")));
        QCOMPARE(walked, (QStringList{"vclacctidb", "vclobjeida", "vclpricea", "vclquantitya", "vclfeea", "vclobjeidb",
                                      "vclpriceb", "vclquantityb", "vclfeeb"}));
        QVERIFY(answers.Messages.isEmpty());
        QCOMPARE(CashOn(b, "工资卡", "Debit"), 1229.5);
        QCOMPARE(CashOn(b, "工资卡", "Credit"), 1203.0);
    }

    // A half the transaction rules refuse: neither half is stored (a refused
    // purchase takes back the redemption already written), the rule's
    // message is shown and the dialog stays open with what was typed.
    void refusedHalfStoresNothing_data()
    {
        QTest::addColumn<QString>("sellQuantity");
        QTest::addColumn<QString>("buyQuantity");
        QTest::newRow("redemption refused") << "0" << "100";
        QTest::newRow("purchase refused") << "500" << "0";
    }
    void refusedHalfStoresNothing()
    {
        QFETCH(QString, sellQuantity);
        QFETCH(QString, buyQuantity);
        TTempProgram program;
        TRegisterBook b;
        TAnswering answers(mrOk);
        const int before = Lines(b);
        const int records = b.Count(QStringLiteral("SELECT COUNT(*) FROM TranRecord"));
        QString typedPrice;
        QString balloon;
        QString errorField;
        TTransferRunner runner([&](TFundTransferForm &f) {
            Pick(f.vclacctidb, QStringLiteral("工资卡"));
            FillFunds(f, {QStringLiteral("现金宝货币"), "1", sellQuantity, "0"},
                      {QStringLiteral("成长优选"), "1.25", buyQuantity, "0"});
            QTest::mouseClick(f.vclconfirm, Qt::LeftButton);
            typedPrice = f.vclpriceb->text();
            balloon = f.ErrorBalloon() ? f.ErrorBalloon()->Settings().value(QStringLiteral("Text")) : QString();
            errorField = f.ErrorField() ? f.ErrorField()->objectName() : QString();
        });
        QVERIFY(!ShowFundTransferDlg(b.Acct("基金")));
        QVERIFY(runner.StillOpen);
        QCOMPARE(Lines(b), before);
        QCOMPARE(b.Count(QStringLiteral("SELECT COUNT(*) FROM TranRecord")), records);
        // a balloon on the refused half's quantity, no message box
        QVERIFY(answers.Messages.isEmpty());
        QCOMPARE(balloon, QStringLiteral("数量必须设置"));
        QCOMPARE(errorField, sellQuantity == QLatin1String("0") ? QStringLiteral("vclquantitya")
                                                                 : QStringLiteral("vclquantityb"));
        QCOMPARE(typedPrice, QStringLiteral("1.25"));
        QVERIFY(!b.G().InTrans());
    }

    // 基金 holds 2000 units of 现金宝货币 today: converting fewer or all of
    // them is stored; one unit more is refused before anything is written,
    // with the message, and the dialog stays open with what was typed.
    void heldUnitsBoundTheConversion_data()
    {
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<bool>("stored");
        QTest::newRow("fewer than held") << "1999" << true;
        QTest::newRow("all that is held") << "2000" << true;
        QTest::newRow("more than held") << "2000.0001" << false;
        QTest::newRow("far more than held") << "5000" << false;
    }
    void heldUnitsBoundTheConversion()
    {
        QFETCH(QString, quantity);
        QFETCH(bool, stored);
        TTempProgram program;
        TRegisterBook b;
        TAnswering answers(mrOk);
        const int before = Lines(b);
        const int records = b.Count(QStringLiteral("SELECT COUNT(*) FROM TranRecord"));
        QString typed;
        QString balloon;
        QString errorField;
        TTransferRunner runner([&](TFundTransferForm &f) {
            Pick(f.vclacctidb, QStringLiteral("工资卡"));
            FillFunds(f, {QStringLiteral("现金宝货币"), "1", quantity, "0"},
                      {QStringLiteral("成长优选"), "1.25", "100", "0"});
            QTest::mouseClick(f.vclconfirm, Qt::LeftButton);
            typed = f.vclquantitya->text();
            balloon = f.ErrorBalloon() ? f.ErrorBalloon()->Settings().value(QStringLiteral("Text")) : QString();
            errorField = f.ErrorField() ? f.ErrorField()->objectName() : QString();
        });
        QCOMPARE(ShowFundTransferDlg(b.Acct("基金")), stored);
        QVERIFY(!b.G().InTrans());
        if (stored) {
            QVERIFY(answers.Messages.isEmpty());
            QCOMPARE(b.Count(QStringLiteral("SELECT COUNT(*) FROM TranRecord")), records + 2);
            return;
        }
        QVERIFY(runner.StillOpen);
        QVERIFY(answers.Messages.isEmpty());
        QCOMPARE(balloon, QStringLiteral("卖出数量不能超出可卖数量！"));
        QCOMPARE(errorField, QStringLiteral("vclquantitya"));
        QCOMPARE(Lines(b), before);
        QCOMPARE(b.Count(QStringLiteral("SELECT COUNT(*) FROM TranRecord")), records);
        QCOMPARE(vttest::ShownMoney(typed), *Money::Parse(quantity));
    }

    // "基金转换" from the fund page: after OK the register lists the
    // redemption and the purchase of today and the holdings show the units
    // moved; a cancelled dialog leaves the page as it was.
    void fundPageReloadsAfterConversion()
    {
        TTempProgram program;
        TRegisterBook b;
        TAnswering answers(mrOk);
        auto page = OpenInvePage<TAcctOpenFundPage>(b, "基金", ptAcctOpenFundPage);
        using P = TAcctOpenFundPage;
        VtGrid *grid = page->GridMaster;
        VtGrid *hold = page->GridHoldList;
        const int rows = grid->RowCount();
        const auto todays = [grid] {
            QStringList kinds;
            for (int r = 1; r < grid->RowCount(); ++r)
                if (grid->Cells(P::colDate, r) == QLatin1String("2015-01-15"))
                    kinds << grid->Cells(P::colObje, r);
            return kinds;
        };
        {
            TTransferRunner cancelled([](TFundTransferForm &f) { f.vclcancel->click(); });
            page->atfundtransfer->trigger();
        }
        QCOMPARE(grid->RowCount(), rows);
        TTransferRunner runner([&](TFundTransferForm &f) {
            Pick(f.vclacctidb, QStringLiteral("工资卡"));
            FillFunds(f, {QStringLiteral("现金宝货币"), "1.2345", "1000", "5"},
                      {QStringLiteral("成长优选"), "1.5", "800", "3"});
            QTest::mouseClick(f.vclconfirm, Qt::LeftButton);
        });
        page->atfundtransfer->trigger();
        QVERIFY(answers.Messages.isEmpty());
        QCOMPARE(grid->RowCount(), rows + 2);
        QStringList moved = todays();
        moved.sort();
        QCOMPARE(moved, (QStringList{QStringLiteral("成长优选"), QStringLiteral("现金宝货币")}));
        QCOMPARE(hold->Cells(P::holdQty, RowOf(hold, P::holdName, QStringLiteral("成长优选（000011）"))),
                 QStringLiteral("1,600.0000"));
        QCOMPARE(hold->Cells(P::holdQty, RowOf(hold, P::holdName, QStringLiteral("现金宝货币（000009）"))),
                 QStringLiteral("1,000.0000"));
        QCOMPARE(hold->Cells(P::holdName, hold->FooterRow()), QStringLiteral("合计："));
    }

    // "原有基金：" lists nothing until a fund account is chosen, then only
    // the funds with units still open there.
    void heldFundList()
    {
        TTempProgram program;
        TRegisterBook b;
        TAnswering answers(mrOk);
        QStringList withoutAccount, withAccount, afterSellingAll;
        TTransferRunner runner([&](TFundTransferForm &f) {
            withoutAccount = ListOf(f.vclobjeida);
            Pick(f.vclacctida, QStringLiteral("基金"));
            withAccount = ListOf(f.vclobjeida);
            // Convert all 800 units of 成长优选 back: it is then no longer held.
            Pick(f.vclacctidb, QStringLiteral("工资卡"));
            FillFunds(f, {QStringLiteral("成长优选"), "1.25", "800", "0"},
                      {QStringLiteral("现金宝货币"), "1", "1000", "0"});
            QTest::mouseClick(f.vclconfirm, Qt::LeftButton);
        });
        QVERIFY(ShowFundTransferDlg(0));
        QVERIFY(answers.Messages.isEmpty());
        QVERIFY(withoutAccount.isEmpty());
        QCOMPARE(withAccount.size(), 2);
        QVERIFY(withAccount.contains(QStringLiteral("现金宝货币")));
        QVERIFY(withAccount.contains(QStringLiteral("成长优选")));

        TTransferRunner again([&](TFundTransferForm &f) { afterSellingAll = ListOf(f.vclobjeida); });
        QVERIFY(!ShowFundTransferDlg(b.Acct("基金")));
        QCOMPARE(afterSellingAll, QStringList{QStringLiteral("现金宝货币")});
    }

    // Confirming with a field missing opens the first missing picker, shows
    // no message and stores nothing; 基金 has no linked money account, so its
    // "资金账户：" starts empty.
    void missingFieldOpensItsPicker_data()
    {
        QTest::addColumn<bool>("fundAcct");
        QTest::addColumn<bool>("cashAcct");
        QTest::addColumn<bool>("oldFund");
        QTest::addColumn<bool>("newFund");
        QTest::addColumn<QString>("opened");
        QTest::newRow("no fund account") << false << true << false << true << "vclacctida";
        QTest::newRow("no money account") << true << false << true << true << "vclacctidb";
        QTest::newRow("no old fund") << true << true << false << true << "vclobjeida";
        QTest::newRow("no new fund") << true << true << true << false << "vclobjeidb";
    }
    void missingFieldOpensItsPicker()
    {
        QFETCH(bool, fundAcct);
        QFETCH(bool, cashAcct);
        QFETCH(bool, oldFund);
        QFETCH(bool, newFund);
        QFETCH(QString, opened);
        TTempProgram program;
        TRegisterBook b;
        TAnswering answers(mrOk);
        const int before = Lines(b);
        QString cashShown = QStringLiteral("unset");
        QStringList dropped;
        TTransferRunner runner([&](TFundTransferForm &f) {
            cashShown = f.vclacctidb->text();
            if (!fundAcct)
                f.vclacctida->ClearValue();
            if (cashAcct)
                Pick(f.vclacctidb, QStringLiteral("工资卡"));
            FillFunds(f, {oldFund ? QStringLiteral("现金宝货币") : QString(), "1", "10", "0"},
                      {newFund ? QStringLiteral("成长优选") : QString(), "1", "10", "0"});
            QTest::mouseClick(f.vclconfirm, Qt::LeftButton);
            for (TVtListCombo *c : {static_cast<TVtListCombo *>(f.vclacctida), static_cast<TVtListCombo *>(f.vclacctidb),
                                    static_cast<TVtListCombo *>(f.vclobjeida), static_cast<TVtListCombo *>(f.vclobjeidb)})
                if (c->Dropped())
                    dropped << c->objectName();
            for (TVtListCombo *c : {static_cast<TVtListCombo *>(f.vclacctida), static_cast<TVtListCombo *>(f.vclacctidb),
                                    static_cast<TVtListCombo *>(f.vclobjeida), static_cast<TVtListCombo *>(f.vclobjeidb)})
                c->CloseUp();
        });
        QVERIFY(!ShowFundTransferDlg(b.Acct("基金")));
        QVERIFY(runner.StillOpen);
        QVERIFY(cashShown.isEmpty());
        QCOMPARE(dropped, QStringList{opened});
        QVERIFY(answers.Messages.isEmpty());
        QCOMPARE(Lines(b), before);
    }

    // The accounts offered: fund accounts on one side, money accounts on the
    // other; the caption and help topic of the dialog.
    void pickersAndCaption()
    {
        TTempProgram program;
        TRegisterBook b;
        QStringList funds, cash;
        QString title, topic;
        TTransferRunner runner([&](TFundTransferForm &f) {
            funds = ListOf(f.vclacctida);
            cash = ListOf(f.vclacctidb);
            title = f.windowTitle();
            topic = f.TopicID;
        });
        ShowFundTransferDlg(b.Acct("基金"));
        QCOMPARE(funds, QStringList{QStringLiteral("基金")});
        QVERIFY(cash.contains(QStringLiteral("工资卡")));
        QVERIFY(cash.contains(QStringLiteral("现金")));
        QVERIFY(!cash.contains(QStringLiteral("股票")));
        QVERIFY(!cash.contains(QStringLiteral("基金")));
        QCOMPARE(title, QStringLiteral("基金转换"));
        QCOMPARE(topic, QStringLiteral("TTFUNDTRANSFER"));
    }
};

VT_TEST_CLASS(TestFundTransfer)
#include "tst_fundtransfer.moc"
