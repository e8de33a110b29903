// A record does not depend on the order its fields were typed in: each
// dialog is typed twice into a fresh book, top to bottom and in another
// order that ends with the same values (the date last, a figure corrected
// after the rest, a picker passed through, the object picked last), and the
// rows stored in both books are the same, with the figure expected.
#include "VtKindTestKit.h"

#include "SpendBookFrm.h"
#include "VtCalcEdit.h"
#include "VtTranObjectInvest.h"
#include "VtTranObjectSecurity.h"
#include "VtTransactInvest.h"
#include "VtTransactTransfer.h"
#include "WasteBookFrm.h"

#include <QRegularExpression>

using namespace entrytest;

namespace {

// The kind book with an account of each investment kind (paid from 投资资金)
// and one object of each, every one with the same history: 50 bought on
// 03-01 at 20, sold on 03-08 at 22, 50 bought on 03-12 at 30 and 100 on
// 03-14 at 30. A sell of 50 on 03-05 takes the first lot (cost 1000); on
// today, 03-15, the first lot is gone and it costs 1500. The deposit holds
// 5000 and the policy with a cash value 2000.
class OrderBook : public KindBook
{
public:
    OrderBook()
    {
        G()->SetPreviousRecordDate(Day(2024, 3, 15));
        money = Account(14, QStringLiteral("投资资金"));

        auto *s = G()->SecurityList()->Add<TSecurityItem>();
        s->SetName(QStringLiteral("华夏股份"));
        s->SetStandardCode(QStringLiteral("600001"));
        s->SetCurrName(QStringLiteral("人民币"));
        s->SetSecuType(QStringLiteral("沪A股"));
        s->Add();
        Holding(20, QStringLiteral("证券户"), s->ID(), ttSecuBuy, ttSecuSell);

        auto *f = G()->OpenFundList()->Add<TOpenFundItem>();
        f->SetName(QStringLiteral("成长优选"));
        f->SetStandardCode(QStringLiteral("000011"));
        f->SetCurrName(QStringLiteral("人民币"));
        f->SetPrice(Amount("25"));
        f->Add();
        Holding(21, QStringLiteral("基金户"), f->ID(), ttFundBuy, ttFundSell);

        // A catalogue bond has no code.
        auto *b = G()->BondList()->Add<TBondItem>();
        b->SetName(QStringLiteral("国债1401"));
        b->SetCurrID(kCNY);
        b->SetCurrName(QStringLiteral("人民币"));
        b->Add();
        Holding(22, QStringLiteral("债券户"), b->ID(), ttBondBuy, ttBondSell);

        auto *o = G()->OtherInveList()->Add<TOtherInveItem>();
        o->SetName(QStringLiteral("朋友餐馆"));
        o->SetCurrID(kCNY);
        o->SetCurrName(QStringLiteral("人民币"));
        o->SetPrice(Amount("25"));
        o->Add();
        Holding(23, QStringLiteral("其它户"), o->ID(), ttOtherInveBuy, ttOtherInveSell);

        auto *g = G()->GoldList()->Add<TGoldItem>();
        g->SetName(QStringLiteral("黄金9999"));
        g->SetStandardCode(QStringLiteral("黄金9999"));
        g->SetCurrName(QStringLiteral("人民币"));
        g->SetPrice(Amount("25"));
        g->Add();
        Holding(26, QStringLiteral("黄金户"), g->ID(), ttGoldBuy, ttGoldSell);

        TFixDepositTransact deposit(G());
        deposit.SetTranDate(Day(2024, 3, 1));
        deposit.SetAcctIDA(fixed->ID());
        deposit.SetDebitA(Amount("5000"));
        deposit.SetAcctIDB(bank->ID());
        deposit.SetCreditB(Amount("5000"));
        Post(deposit);

        std::unique_ptr<TTransact> premium = CreateTransact(ttInsurePay);
        premium->SetTranDate(Day(2024, 3, 1));
        premium->SetAcctIDA(lifePolicy->ID());
        premium->SetDebitA(Amount("2000"));
        premium->SetAcctIDB(bank->ID());
        premium->SetCreditB(Amount("2000"));
        premium->SetAmount(Amount("2000"));
        Post(*premium);
    }

    void Holding(int type, const QString &name, int obje, TTranType buy, TTranType sell)
    {
        TAcctBasicItem *acct = Account(type, name);
        acct->SetRelateAcctField(money->ID());
        acct->Update();
        Trade(buy, acct, obje, Day(2024, 3, 1), "50", "20", "1000");
        Trade(sell, acct, obje, Day(2024, 3, 8), "50", "22", "1100");
        Trade(buy, acct, obje, Day(2024, 3, 12), "50", "30", "1500");
        Trade(buy, acct, obje, Day(2024, 3, 14), "100", "30", "3000");
    }

    void Trade(TTranType type, TAcctBasicItem *acct, int obje, const TDateTime &date, const char *quantity,
               const char *price, const char *amount)
    {
        std::unique_ptr<TTransact> t = CreateTransact(type);
        const bool buy = dynamic_cast<TInveSellBuyTransact &>(*t).SellBuyFlag() == ssbBuy;
        t->SetTranDate(date);
        t->SetAcctIDA(acct->ID());
        t->SetAcctIDB(money->ID());
        t->SetObjeIDA(obje);
        t->SetQuantity(Amount(quantity));
        t->SetPrice(Amount(price));
        if (buy) {
            t->SetDebitA(Amount(amount));
            t->SetCreditB(Amount(amount));
        } else {
            t->SetCreditA(Amount(amount));
            t->SetDebitB(Amount(amount));
        }
        Post(*t);
    }

    TAcctBasicItem *Named(const QString &name) const
    {
        TAccount *list = AcctList(*book.Global());
        for (int i = 0; i < list->Count(); ++i)
            if (auto *item = dynamic_cast<TAcctBasicItem *>(list->Items(i)); item && item->Name() == name)
                return item;
        return nullptr;
    }

    // Every row of the tables a record writes, without the columns that
    // differ from book to book (GUIDs).
    QStringList StoredRows()
    {
        QStringList rows;
        for (const char *table : {"TranRecord", "TranDetail", "TranBill", "ObjeCost", "TranCost", "TranCardPeriod"}) {
            auto q = book->OpenSql(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(QLatin1String(table)));
            for (q->First(); !q->Eof(); q->Next()) {
                QStringList fields{QLatin1String(table)};
                for (int i = 0; i < q->FieldCount(); ++i)
                    if (!q->Fields(i).FieldName().contains(QLatin1String("Guid"), Qt::CaseInsensitive))
                        fields << q->Fields(i).FieldName() + QLatin1Char('=') + NullToStr(q->Fields(i).Value());
                rows << fields.join(QLatin1Char('|'));
            }
            book->CloseSql(q);
        }
        return rows;
    }

    TAcctBasicItem *money = nullptr;
};

// Plays the steps on the dialog, leaving each field as Tab does:
// "name=text" types, "name>text" picks from the list, "name#n" chooses the
// n-th entry of a box, a bare name is passed through; "name~text" types and
// stays in the field. "grid[c,r]=text" types into a grid cell through its
// control (F2, the text, Enter), "name!" ticks or unticks a box with Space
// and "@name" presses a button (a save refused on the way leaves its
// balloon and the dialog open).
void Play(QWidget &form, const QStringList &steps)
{
    static const QRegularExpression cell(QStringLiteral("^(\\w+)\\[(\\d+),(\\d+)\\]=(.*)$"));
    for (const QString &step : steps) {
        if (step.startsWith(QLatin1Char('@'))) {
            Press(form, step.mid(1).toLatin1().constData());
            continue;
        }
        if (step.endsWith(QLatin1Char('!'))) {
            Tick(form, step.chopped(1).toLatin1().constData());
            continue;
        }
        if (const QRegularExpressionMatch m = cell.match(step); m.hasMatch()) {
            EditGridCell(Find<VtGrid>(form, m.captured(1).toLatin1().constData()), m.captured(2).toInt(),
                         m.captured(3).toInt(), m.captured(4));
            continue;
        }
        const int at = step.indexOf(QRegularExpression(QStringLiteral("[=>#~]")));
        const QByteArray name = (at < 0 ? step : step.left(at)).toLatin1();
        const QString text = at < 0 ? QString() : step.mid(at + 1);
        if (at < 0)
            Find<QWidget>(form, name.constData())->setFocus();
        else if (step.at(at) == QLatin1Char('~')) {
            TypeInto(form, name.constData(), text);
            continue;
        } else if (step.at(at) == QLatin1Char('='))
            TypeInto(form, name.constData(), text);
        else if (step.at(at) == QLatin1Char('>'))
            PickFromList(form, name.constData(), text);
        else
            ChooseWay(form, name.constData(), text.toInt());
        LeaveField();
    }
}

// The figure a query gives for the record: its rows joined by "; ", their
// fields by "|", numbers as money ("35.5", "-20").
QString Figure(VtTestBook &book, const QString &sql, int tranId)
{
    QStringList rows = ledgertest::Rows(book, sql, QVariantList{tranId});
    for (QString &row : rows) {
        QStringList fields = row.split(QLatin1Char('|'));
        for (QString &field : fields) {
            bool number = false;
            field.toDouble(&number);
            if (number || field.isEmpty())
                field = NullToCurr(field).ToString();
        }
        row = fields.join(QLatin1Char('|'));
    }
    return rows.join(QStringLiteral("; "));
}

// The ledger lines of the record and of the records saved with it (a
// payment from several accounts): "account or category|debit less
// credit", by account.
const QString kLines = QStringLiteral(
    "SELECT COALESCE((SELECT AcctName FROM AcctBasic WHERE AcctID=L.AcctID),"
    "(SELECT CategoryName FROM InexCategory WHERE CategoryID=L.AcctID)),L.Debit-L.Credit"
    " FROM TranBill L WHERE L.BillID=(SELECT BillID FROM TranRecord WHERE TranID=:T)"
    " ORDER BY L.AcctID,L.Debit-L.Credit");

struct TTyped
{
    bool saved = false;
    QString balloon; // what a refused save said
    QStringList rows;
    QString figure;
};

// A new record of the type on the named account, typed in a fresh book and
// confirmed with Alt+O from where the typing ended.
TTyped TypeRecord(TTranType type, const QString &account, const QStringList &steps, const QString &figureSql)
{
    OrderBook b;
    AnsweringMessages messages;
    TTyped typed;
    DialogRunner runner([&](TTransactForm &f) {
        Play(f, steps);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_O, Qt::AltModifier);
        typed.balloon = LastBalloonText(f);
    });
    std::unique_ptr<TTransact> entry = CreateTransact(type);
    if (TAcctBasicItem *acct = b.Named(account))
        entry->SetAcctIDA(acct->ID());
    typed.saved = ShowTransactDlg(tstNone, asAdd, *entry, nullptr, 0, 0);
    typed.rows = b.StoredRows();
    typed.figure = Figure(b.book, figureSql, entry->TranID());
    return typed;
}

// A record typed into a fresh book (its steps as TypeRecord plays them),
// then edited from the page ("journal": 收支流水账, "book": 收支账本 on its
// 收入 or 支出 side as the record's category) through 修改 with the edit
// steps.
TTyped EditFromPage(const QString &pageName, TTranType type, const QString &account, const QStringList &stored,
                    const QStringList &edit, const QString &figureSql)
{
    OrderBook b;
    AnsweringMessages messages;
    TTyped typed;
    std::unique_ptr<TTransact> entry = CreateTransact(type);
    if (TAcctBasicItem *acct = b.Named(account))
        entry->SetAcctIDA(acct->ID());
    {
        DialogRunner runner([&](TTransactForm &f) {
            Play(f, stored);
            Press(f, "vclconfirm");
        });
        if (!ShowTransactDlg(tstNone, asAdd, *entry, nullptr, 0, 0)) {
            typed.balloon = QStringLiteral("the record to edit was not stored");
            return typed;
        }
    }
    std::unique_ptr<TInexBookPage> page;
    int tranCol = 0;
    if (pageName == QLatin1String("journal")) {
        auto *journal = new TWasteBookPage;
        page.reset(journal);
        journal->SetAllowSaveGridState(false);
        journal->ActivatePage();
        journal->FromDate = Day(2024, 1, 1);
        journal->EndDate = Day(2024, 12, 31);
        journal->LoadWasteBook();
        tranCol = TWasteBookPage::colTranID;
    } else {
        auto *book = new TSpendBookPage;
        page.reset(book);
        book->SetAllowSaveGridState(false);
        book->ActivatePage();
        book->FromDate = Day(2024, 1, 1);
        book->EndDate = Day(2024, 12, 31);
        const int side = type == ttIncome ? 0 : 1;
        book->cbxinex->setCurrentIndex(side);
        emit book->cbxinex->activated(side);
        tranCol = TSpendBookPage::colTranID;
    }
    int row = 1;
    while (row < page->GridMaster->RowCount() && page->GridMaster->Cells(tranCol, row).toInt() != entry->TranID())
        ++row;
    if (row >= page->GridMaster->RowCount()) {
        typed.balloon = QStringLiteral("the page does not list the record");
        return typed;
    }
    page->SetSelectedRow(row);
    page->GridMaster->SelectRow(row);
    DialogRunner runner([&](TTransactForm &f) {
        Play(f, edit);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_O, Qt::AltModifier);
        typed.balloon = LastBalloonText(f);
        typed.saved = f.result() == mrOk;
    });
    page->atUpdaterecord->trigger();
    typed.saved = typed.saved && runner.runs == 1;
    // A record of several money accounts changed is stored anew: the
    // newest of its type is the record's.
    const int tranId = NullToInt(b.book->SqlOneValue(QStringLiteral("SELECT MAX(TranID) FROM TranRecord WHERE TranType=:T"),
                                                     QVariantList{int(type)}));
    typed.rows = b.StoredRows();
    typed.figure = Figure(b.book, figureSql, tranId);
    return typed;
}

// The same steps with the date moved to the end.
QStringList DateLast(QStringList steps)
{
    for (int i = 0; i < steps.size(); ++i)
        if (steps.at(i).startsWith(QLatin1String("vcltrandate="))) {
            steps.append(steps.takeAt(i));
            break;
        }
    return steps;
}

} // namespace

class TestTypingOrder : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { RegisterAll(); }
    void cleanup() { TVtHintBalloonControl::CloseHintBalloons(); }

    void everyOrderStoresTheSameRows_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("account");
        QTest::addColumn<QStringList>("topDown");
        QTest::addColumn<QStringList>("otherOrder");
        QTest::addColumn<QString>("figureSql");
        QTest::addColumn<QString>("figure");

        const QString gain = QStringLiteral("SELECT IParam FROM TranRecord WHERE TranID=:T");
        // A sell of 50 at 25 on 03-05 gains 250 on the first lot; typed on
        // 03-15 before its date it would take the lot of 03-12 at 30.
        const auto sell = [&](const char *name, TTranType type, const char *account, const char *object) {
            const QStringList steps{QStringLiteral("vcltrandate=2024-03-05"),
                                    QStringLiteral("vclobjeida>") + QString::fromUtf8(object),
                                    QStringLiteral("vclprice=25"), QStringLiteral("vclquantity=50"),
                                    QStringLiteral("vclfee=0")};
            QTest::newRow(name) << int(type) << QString::fromUtf8(account) << steps << DateLast(steps) << gain
                                << "250";
        };
        sell("securities sell, date last", ttSecuSell, "证券户", "600001");
        sell("fund redemption, date last", ttFundSell, "基金户", "000011");
        sell("gold sell, date last", ttGoldSell, "黄金户", "黄金9999");
        sell("other-investment sell, date last", ttOtherInveSell, "其它户", "朋友餐馆");

        // The bond at a clean 25 with 1 of accrued interest: 1300 for 50.
        const QStringList bond{QStringLiteral("vcltrandate=2024-03-05"), QStringLiteral("vclobjeida>国债1401"),
                               QStringLiteral("vclprice=25"),           QStringLiteral("vclinterest=1"),
                               QStringLiteral("vclquantity=50"),        QStringLiteral("vclfee=0")};
        QTest::newRow("bond sell, date last") << int(ttBondSell) << "债券户" << bond << DateLast(bond) << gain << "300";
        // A catalogue bond has no code: picked after the figures it still
        // gives the gain.
        QStringList bondLast = bond;
        bondLast.append(bondLast.takeAt(1));
        QTest::newRow("bond sell, bond picked last")
            << int(ttBondSell) << "债券户" << bond << bondLast << gain << "300";

        // Picked after the figures, the fund's net value 25 replaces the one
        // typed and the units follow it: 1000 buys 40.
        QTest::newRow("fund purchase, fund picked last")
            << int(ttFundBuy) << "基金户" << QStringList{"vclobjeida>000011", "vclamounta=1000"}
            << QStringList{"vclprice=20", "vclamounta=1000", "vclobjeida>000011"}
            << "SELECT Quantity FROM TranRecord WHERE TranID=:T" << "40";
        // The quantity typed last and confirmed at once still makes the
        // total.
        QTest::newRow("securities buy, quantity confirmed at once")
            << int(ttSecuBuy) << "证券户"
            << QStringList{"vclobjeida>600001", "vclprice=10", "vclquantity=100"}
            << QStringList{"vclprice=10", "vclobjeida>600001", "vclquantity~100"}
            << "SELECT Quantity FROM TranRecord WHERE TranID=:T" << "100";

        // A buy of 100 at 10, 1005 with its least commission of 5: the date
        // typed last, the security picked after the figures (the account
        // comes first: it decides which securities are offered), and the
        // price corrected after the fee and total were worked out all store
        // the same buy.
        const QStringList buy{QStringLiteral("vcltrandate=2024-03-05"), QStringLiteral("vclobjeida>600001"),
                              QStringLiteral("vclprice=10"), QStringLiteral("vclquantity=100")};
        const QString bought = QStringLiteral("SELECT DebitA FROM TranRecord WHERE TranID=:T");
        QTest::newRow("securities buy, date last") << int(ttSecuBuy) << "证券户" << buy << DateLast(buy) << bought
                                                   << "1005";
        QStringList securityLast = buy;
        securityLast.append(securityLast.takeAt(1));
        QTest::newRow("securities buy, security picked last")
            << int(ttSecuBuy) << "证券户" << buy << securityLast << bought << "1005";
        QTest::newRow("securities buy, price corrected")
            << int(ttSecuBuy) << "证券户" << buy << buy + QStringList{"vclprice=12", "vclquantity=100", "vclprice=10"}
            << bought << "1005";

        // An expense of 35.50: the account picked last, and the amount
        // corrected after the category.
        const QStringList expense{"vcltrandate=2024-03-10", "vclacctida>工资卡", "vclcategoryid>早午晚餐",
                                  "vclamounta=35.50"};
        QTest::newRow("expense, date last, account last, amount corrected")
            << int(ttExpense) << "" << expense
            << QStringList{"vclamounta=30", "vclcategoryid>早午晚餐", "vclamounta=35.50", "vclacctida>工资卡",
                           "vcltrandate=2024-03-10"}
            << "SELECT CreditA FROM TranRecord WHERE TranID=:T" << "35.5";

        // An income of 5000 into 工资卡 on 03-10: the date typed last, the
        // account picked last, and the amount corrected after a save was
        // refused for want of the account (its balloon shown).
        const QStringList income{"vcltrandate=2024-03-10", "vclacctida>工资卡", "vclcategoryid>工资收入",
                                 "vclamounta=5000"};
        QTest::newRow("income, date last") << int(ttIncome) << "" << income << DateLast(income) << kLines
                                           << "工资卡|5000; 工资收入|-5000";
        QTest::newRow("income, account last")
            << int(ttIncome) << "" << income
            << QStringList{"vcltrandate=2024-03-10", "vclcategoryid>工资收入", "vclamounta=5000", "vclacctida>工资卡"}
            << kLines << "工资卡|5000; 工资收入|-5000";
        QTest::newRow("income, amount corrected after the balloon")
            << int(ttIncome) << "" << income
            << QStringList{"vclcategoryid>工资收入", "vclamounta=4000", "@vclconfirm", "vclamounta=5000",
                           "vclacctida>工资卡", "vcltrandate=2024-03-10"}
            << kLines << "工资卡|5000; 工资收入|-5000";
        // Opened as an income and switched to 支出 before the category.
        QTest::newRow("income dialog switched to expense, account last")
            << int(ttIncome) << ""
            << QStringList{"vcltrandate=2024-03-10", "vclacctida>工资卡", "rbnexpense!", "vclcategoryid>早午晚餐",
                           "vclamounta=35.50"}
            << QStringList{"vclamounta=30", "rbnexpense!", "vclcategoryid>早午晚餐", "vclamounta=35.50",
                           "vcltrandate=2024-03-10", "vclacctida>工资卡"}
            << kLines << "工资卡|-35.5; 早午晚餐|35.5";
        // On the account of several currencies the currency is offered
        // once the account is picked, after the amount as before it.
        QTest::newRow("expense on the card of several currencies, account last")
            << int(ttExpense) << ""
            << QStringList{"vcltrandate=2024-03-10", "vclacctida>外币卡", "vclcategoryid>早午晚餐", "vclamounta=20"}
            << QStringList{"vclcategoryid>早午晚餐", "vclamounta=20", "vcltrandate=2024-03-10", "vclacctida>外币卡"}
            << kLines << "外币卡|-20; 早午晚餐|20";

        // A split of 现金 on 03-10: 早午晚餐 150, 水果零食 75.50 and 工资收入 20
        // back, 205.50 paid out. The account picked last, a part corrected
        // after the totals showed (its amount, or its category from income
        // to expense), the rows typed from the last, each amount before its
        // category: the same split.
        const QStringList parts{"vcltrandate=2024-03-10", "vclacctida>现金",     "gridmain[1,1]=早午晚餐",
                                "gridmain[2,1]=150",      "gridmain[1,2]=水果零食", "gridmain[2,2]=75.50",
                                "gridmain[1,3]=工资收入", "gridmain[2,3]=20"};
        const QString splitLines = QStringLiteral("现金|-205.5; 工资收入|-20; 早午晚餐|150; 水果零食|75.5");
        QStringList splitAccountLast = parts;
        splitAccountLast.append(splitAccountLast.takeAt(1));
        QTest::newRow("split, account last") << int(ttSplit) << "" << parts << splitAccountLast << kLines << splitLines;
        QTest::newRow("split, a part's amount corrected")
            << int(ttSplit) << "" << parts << parts + QStringList{"gridmain[2,2]=80", "gridmain[2,2]=75.50"} << kLines
            << splitLines;
        QStringList categoryCorrected = parts;
        categoryCorrected.replace(2, QStringLiteral("gridmain[1,1]=奖金收入"));
        QTest::newRow("split, a part's category corrected")
            << int(ttSplit) << "" << parts << categoryCorrected + QStringList{"gridmain[1,1]=早午晚餐"} << kLines
            << splitLines;
        QTest::newRow("split, rows from the last, amounts first")
            << int(ttSplit) << "" << parts
            << QStringList{"gridmain[2,3]=20",       "gridmain[1,3]=工资收入", "gridmain[2,2]=75.50",
                           "gridmain[1,2]=水果零食", "gridmain[2,1]=150",      "gridmain[1,1]=早午晚餐",
                           "vclacctida>现金",        "vcltrandate=2024-03-10"}
            << kLines << splitLines;

        // The same split paid 100 from 工资卡 and 105.50 from 现金: the
        // second account picked before the parts or after them (the first
        // amount then corrected by hand from the 205.50 worked out).
        const QString twoAccounts = QStringLiteral("现金|-105.5; 工资卡|-100; 工资收入|-20; 早午晚餐|150; 水果零食|75.5");
        const QStringList second{"vclacctidb>工资卡", "vclamountb=100"};
        QTest::newRow("split from two accounts, second account first")
            << int(ttSplit) << "" << parts + second + QStringList{"vclamounta=105.50"}
            << QStringList{"vcltrandate=2024-03-10", "vclacctida>现金"} + second + parts.mid(2)
                   + QStringList{"vclamounta=105.50"}
            << kLines << twoAccounts;
        QTest::newRow("split from two accounts, first amount typed before the second")
            << int(ttSplit) << "" << parts + second + QStringList{"vclamounta=105.50"}
            << parts + QStringList{"vclamounta=105.50"} + second << kLines << twoAccounts;

        // 800 lent to 借给小王 from 工资卡 on 03-10: the date typed last, the
        // money account picked before the amount.
        const QStringList lend{"vcltrandate=2024-03-10", "vclamounta=800", "vclacctidb>工资卡"};
        const QString lentFromBank = QStringLiteral("工资卡|-800; 借给小王|800; 借出款项|800");
        QTest::newRow("lend, date last") << int(ttLend) << "借给小王" << lend << DateLast(lend) << kLines
                                         << lentFromBank;
        QTest::newRow("lend, money account first")
            << int(ttLend) << "借给小王" << lend
            << QStringList{"vclacctidb>工资卡", "vclamounta=800", "vcltrandate=2024-03-10"} << kLines << lentFromBank;
        // The box ticked, a row typed and the box unticked again: the
        // single account and the amount shown are what is lent.
        QTest::newRow("lend, the box ticked and unticked")
            << int(ttLend) << "借给小王" << lend
            << QStringList{"vclamounta=800", "cbxmultiacct!", "gridmain[1,1]=现金", "gridmain[2,1]=200",
                           "cbxmultiacct!", "vclamounta=800", "vclacctidb>工资卡", "vcltrandate=2024-03-10"}
            << kLines << lentFromBank;
        // 310 lent from 现金 200 and 工资卡 110: the amount follows the grid
        // whether it was typed before the box was ticked, a row's account
        // is typed after its amount, or a row's amount is corrected after
        // the total showed.
        const QStringList lendTwo{"vcltrandate=2024-03-10", "cbxmultiacct!",    "gridmain[1,1]=现金",
                                  "gridmain[2,1]=200",      "gridmain[1,2]=工资卡", "gridmain[2,2]=110"};
        const QString lentFromTwo = QStringLiteral("现金|-200; 工资卡|-110; 借给小王|310; 借出款项|310");
        QTest::newRow("lend from two accounts, date last")
            << int(ttLend) << "借给小王" << lendTwo << DateLast(lendTwo) << kLines << lentFromTwo;
        QTest::newRow("lend from two accounts, amount typed before the box")
            << int(ttLend) << "借给小王" << lendTwo << QStringList{"vclamounta=500"} + lendTwo << kLines
            << lentFromTwo;
        QTest::newRow("lend from two accounts, accounts after their amounts")
            << int(ttLend) << "借给小王" << lendTwo
            << QStringList{"cbxmultiacct!",     "gridmain[2,2]=110", "gridmain[2,1]=200",
                           "gridmain[1,2]=工资卡", "gridmain[1,1]=现金", "vcltrandate=2024-03-10"}
            << kLines << lentFromTwo;
        QTest::newRow("lend from two accounts, an amount corrected")
            << int(ttLend) << "借给小王" << lendTwo
            << lendTwo + QStringList{"gridmain[2,2]=150", "gridmain[2,2]=110"} << kLines << lentFromTwo;
        QTest::newRow("lend from two accounts, total typed after the grid")
            << int(ttLend) << "借给小王" << lendTwo << lendTwo + QStringList{"vclamounta=310"} << kLines
            << lentFromTwo;

        // 1 : 2 on 03-05, when 50 were held (150 today).
        const QStringList split{QStringLiteral("vcltrandate=2024-03-05"), QStringLiteral("vclobjeida>000011"),
                                QStringLiteral("vclpercent=2")};
        QTest::newRow("fund split, date last")
            << int(ttFundSplit) << "基金户" << split << DateLast(split)
            << "SELECT Quantity FROM TranRecord WHERE TranID=:T" << "50";

        // 2000 of the 5000 on the deposit matures with 50 interest; passing
        // through the deposit's picker keeps the principal typed.
        QTest::newRow("maturity, deposit passed through")
            << int(ttFixExtend) << "一年定期"
            << QStringList{"vclamounta=2000", "vclfee=50", "vclacctidb>工资卡"}
            << QStringList{"vclamounta=2000", "vclacctida", "vclfee=50", "vclacctidb>工资卡"}
            << "SELECT DebitB FROM TranRecord WHERE TranID=:T" << "2050";

        // The cash value follows a corrected amount.
        QTest::newRow("premium corrected")
            << int(ttInsurePay) << "分红寿险" << QStringList{"vclamounta=1200", "vclacctidb>工资卡"}
            << QStringList{"vclamounta=1000", "vclacctidb>工资卡", "vclamounta=1200"}
            << "SELECT DebitA FROM TranRecord WHERE TranID=:T" << "1200";
        QTest::newRow("surrender corrected")
            << int(ttInsureCancel) << "分红寿险" << QStringList{"vclamounta=500", "vclacctidb>工资卡"}
            << QStringList{"vclamounta=400", "vclacctidb>工资卡", "vclamounta=500"}
            << "SELECT CreditA FROM TranRecord WHERE TranID=:T" << "500";

        // 600 in 3 with a one-off fee of 1 %: the fee follows the corrected
        // amount.
        const QStringList purchase{"vclacctida>信用卡", "vclcategoryid>早午晚餐", "vcltrandate=2024-03-10"};
        QTest::newRow("card instalment, amount corrected")
            << int(ttCardPeriod) << ""
            << purchase + QStringList{"vclamounta=600", "vcltotalperiods=3", "vclfeeway#1", "vclfeerate=1"}
            << purchase + QStringList{"vclamounta=500", "vcltotalperiods=3", "vclfeeway#1", "vclfeerate=1",
                                      "vclamounta=600"}
            << "SELECT FeeAmount FROM TranCardPeriod WHERE TranID=:T" << "6";
    }
    void everyOrderStoresTheSameRows()
    {
        QFETCH(int, type);
        QFETCH(QString, account);
        QFETCH(QStringList, topDown);
        QFETCH(QStringList, otherOrder);
        QFETCH(QString, figureSql);
        QFETCH(QString, figure);
        const TTyped first = TypeRecord(TTranType(type), account, topDown, figureSql);
        QVERIFY2(first.saved, qPrintable(first.balloon));
        QCOMPARE(first.figure, figure);
        const TTyped second = TypeRecord(TTranType(type), account, otherOrder, figureSql);
        QVERIFY2(second.saved, qPrintable(second.balloon));
        QCOMPARE(second.rows, first.rows);
    }

    // A record edited from the journal or the income and expense book
    // through 修改 stores the same rows whichever order its fields were
    // changed in.
    void anEditFromThePagesStoresTheSameRows_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("account");
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QStringList>("topDown");
        QTest::addColumn<QStringList>("otherOrder");
        QTest::addColumn<QString>("figure");

        // 35.50 of 早午晚餐 from 工资卡 on 03-10 becomes 48 of 水果零食 from
        // 现金 on 03-12.
        const QStringList expense{"vcltrandate=2024-03-10", "vclacctida>工资卡", "vclcategoryid>早午晚餐",
                                  "vclamounta=35.50"};
        const QStringList expenseEdit{"vcltrandate=2024-03-12", "vclacctida>现金", "vclcategoryid>水果零食",
                                      "vclamounta=48"};
        const QStringList expenseBackwards{"vclamounta=48", "vclcategoryid>水果零食", "vclacctida>现金",
                                           "vcltrandate=2024-03-12"};
        const QStringList expenseCorrected{"vclamounta=40", "vclacctida>现金", "vclcategoryid>水果零食",
                                           "vcltrandate=2024-03-12", "vclamounta=48"};
        const QString expenseLines = QStringLiteral("现金|-48; 水果零食|48");
        for (const char *page : {"journal", "book"}) {
            QTest::addRow("%s, expense, fields backwards", page)
                << page << int(ttExpense) << "" << expense << expenseEdit << expenseBackwards << expenseLines;
            QTest::addRow("%s, expense, amount corrected", page)
                << page << int(ttExpense) << "" << expense << expenseEdit << expenseCorrected << expenseLines;
        }
        // An income of 5000 becomes 6000 of 奖金收入 into 现金.
        const QStringList income{"vcltrandate=2024-03-10", "vclacctida>工资卡", "vclcategoryid>工资收入",
                                 "vclamounta=5000"};
        QTest::newRow("book, income, account last")
            << "book" << int(ttIncome) << "" << income
            << QStringList{"vclacctida>现金", "vclcategoryid>奖金收入", "vclamounta=6000"}
            << QStringList{"vclamounta=6000", "vclcategoryid>奖金收入", "vclacctida>现金"}
            << "现金|6000; 奖金收入|-6000";

        // The split of 现金 (早午晚餐 150, 水果零食 75.50, 工资收入 20 back)
        // edited: 水果零食 becomes 80 and 工资收入 奖金收入, paid from 工资卡.
        const QStringList split{"vcltrandate=2024-03-10", "vclacctida>现金",     "gridmain[1,1]=早午晚餐",
                                "gridmain[2,1]=150",      "gridmain[1,2]=水果零食", "gridmain[2,2]=75.50",
                                "gridmain[1,3]=工资收入", "gridmain[2,3]=20"};
        const QStringList splitEdit{"vclacctida>工资卡", "gridmain[2,2]=80", "gridmain[1,3]=奖金收入"};
        const QString splitLines = QStringLiteral("工资卡|-210; 奖金收入|-20; 早午晚餐|150; 水果零食|80");
        for (const char *page : {"journal", "book"}) {
            QTest::addRow("%s, split, account last", page)
                << page << int(ttSplit) << "" << split << splitEdit
                << QStringList{"gridmain[1,3]=奖金收入", "gridmain[2,2]=80", "vclacctida>工资卡"} << splitLines;
            QTest::addRow("%s, split, a part corrected twice", page)
                << page << int(ttSplit) << "" << split << splitEdit
                << QStringList{"gridmain[2,2]=90", "gridmain[1,3]=奖金收入", "vclacctida>工资卡",
                               "gridmain[2,2]=80"}
                << splitLines;
        }

        // 水果零食 turned into 奖金收入: the part comes in, 54.50 goes out.
        QTest::newRow("journal, split, a part turned from expense to income")
            << "journal" << int(ttSplit) << "" << split
            << QStringList{"vclacctida>工资卡", "gridmain[1,2]=奖金收入"}
            << QStringList{"gridmain[1,2]=奖金收入", "vclacctida>工资卡"}
            << "工资卡|-54.5; 工资收入|-20; 奖金收入|-75.5; 早午晚餐|150";

        // 310 lent to 借给小王 from 现金 200 and 工资卡 110 becomes 290 on
        // 03-12, 工资卡 giving 90.
        const QStringList lend{"vcltrandate=2024-03-10", "cbxmultiacct!",    "gridmain[1,1]=现金",
                               "gridmain[2,1]=200",      "gridmain[1,2]=工资卡", "gridmain[2,2]=110"};
        QTest::newRow("journal, lend from two accounts, date last")
            << "journal" << int(ttLend) << "借给小王" << lend
            << QStringList{"vcltrandate=2024-03-12", "gridmain[2,2]=90"}
            << QStringList{"gridmain[2,2]=90", "vcltrandate=2024-03-12"}
            << "现金|-200; 工资卡|-90; 借给小王|290; 借出款项|290";
    }
    void anEditFromThePagesStoresTheSameRows()
    {
        QFETCH(QString, page);
        QFETCH(int, type);
        QFETCH(QString, account);
        QFETCH(QStringList, stored);
        QFETCH(QStringList, topDown);
        QFETCH(QStringList, otherOrder);
        QFETCH(QString, figure);
        const TTyped first = EditFromPage(page, TTranType(type), account, stored, topDown, kLines);
        QVERIFY2(first.saved, qPrintable(first.balloon));
        QCOMPARE(first.figure, figure);
        const TTyped second = EditFromPage(page, TTranType(type), account, stored, otherOrder, kLines);
        QVERIFY2(second.saved, qPrintable(second.balloon));
        QCOMPARE(second.rows, first.rows);
    }

    // A stored sell moved to another day books the gain of that day: typed
    // on 03-15 it takes the lot of 03-12 (a loss of 250), moved to 03-05 the
    // first lot (a gain of 250).
    void aStoredSellMovedToAnotherDayBooksThatDaysGain()
    {
        OrderBook b;
        AnsweringMessages messages;
        std::unique_ptr<TTransact> sell = CreateTransact(ttFundSell);
        sell->SetAcctIDA(b.Named(QStringLiteral("基金户"))->ID());
        {
            DialogRunner runner([&](TTransactForm &f) {
                Play(f, {"vclobjeida>000011", "vclprice=25", "vclquantity=50", "vclfee=0"});
                Press(f, "vclconfirm");
            });
            QVERIFY(ShowTransactDlg(tstNone, asAdd, *sell, nullptr, 0, 0));
        }
        const QString gain = QStringLiteral("SELECT IParam FROM TranRecord WHERE TranID=:T");
        QCOMPARE(NullToCurr(b.book->SqlOneValue(gain, QVariantList{sell->TranID()})).ToString(), QStringLiteral("-250"));
        std::unique_ptr<TTransact> stored = CreateTransact(ttFundSell);
        stored->LoadByID(sell->TranID());
        QString shown;
        DialogRunner runner([&](TTransactForm &f) {
            Play(f, {"vcltrandate=2024-03-05"});
            shown = QString::number(Find<TVtCalcEdit>(f, "vclproloss")->Value(), 'f', 2);
            Press(f, "vclconfirm");
        });
        QVERIFY(ShowTransactDlg(tstNone, asUpdate, *stored, nullptr, 0, 0));
        QCOMPARE(shown, QStringLiteral("250.00"));
        QCOMPARE(NullToCurr(b.book->SqlOneValue(gain, QVariantList{stored->TranID()})).ToString(), QStringLiteral("250"));
    }

    // A new object bought in three lots with their fees and sold off in
    // seven sells typed into the dialog (price, quantity and fee): each sell
    // stores as its gain the money it books less the cost of the lots it
    // took, so the gains add up to the money the holding brought in less
    // its cost, and the holding ends at 0 units and 0 cost.
    void typedSellsStoreTheirMoneyLessTheirCost()
    {
        OrderBook b;
        AnsweringMessages messages;
        auto *o = b.G()->OtherInveList()->Add<TOtherInveItem>();
        o->SetName(QStringLiteral("合伙小店"));
        o->SetCurrID(kCNY);
        o->SetCurrName(QStringLiteral("人民币"));
        o->SetPrice(Amount("10"));
        o->Add();
        TAcctBasicItem *acct = b.Named(QStringLiteral("其它户"));
        b.Trade(ttOtherInveBuy, acct, o->ID(), Day(2012, 6, 4), "333.3333", "10.007", "3340.68");
        b.Trade(ttOtherInveBuy, acct, o->ID(), Day(2012, 6, 11), "250.5", "9.333", "2340.92");
        b.Trade(ttOtherInveBuy, acct, o->ID(), Day(2012, 6, 18), "416.1667", "11.111", "4631.80");
        const Money bought = Amount("3340.68") + Amount("2340.92") + Amount("4631.80");
        const QList<QStringList> sells{{"123.4567", "12.345", "1.23"}, {"77.7777", "9.876", "0.77"},
                                       {"200.0001", "10.101", "2.02"}, {"99.9999", "13.333", "1.33"},
                                       {"150.5", "8.888", "1.5"},       {"211.1111", "11.999", "2.53"},
                                       {"137.1545", "10.5", "1.44"}};
        Money received, gains;
        int day = 2;
        for (const QStringList &sell : sells) {
            std::unique_ptr<TTransact> t = CreateTransact(ttOtherInveSell);
            t->SetAcctIDA(acct->ID());
            DialogRunner runner([&](TTransactForm &f) {
                Play(f, {QStringLiteral("vcltrandate=2013-01-%1").arg(day, 2, 10, QLatin1Char('0')),
                         QStringLiteral("vclobjeida>合伙小店"), "vclprice=" + sell[1], "vclquantity=" + sell[0],
                         "vclfee=" + sell[2]});
                Press(f, "vclconfirm");
            });
            QVERIFY2(ShowTransactDlg(tstNone, asAdd, *t, nullptr, 0, 0), qPrintable(sell.join(' ')));
            ++day;
            const QStringList stored =
                ledgertest::Rows(b.book, QStringLiteral("SELECT CreditA,Amount,IParam FROM TranRecord WHERE TranID=:T"),
                                 QVariantList{t->TranID()});
            QCOMPARE(stored.size(), 1);
            const QStringList f = stored.first().split(QLatin1Char('|'));
            const Money money = NullToCurr(f[0]), cost = -NullToCurr(f[1]), gain = NullToCurr(f[2]);
            QCOMPARE(gain.ToString(), (money - cost).ToString());
            received += money;
            gains += gain;
        }
        const QStringList held = ledgertest::Rows(
            b.book, QStringLiteral("SELECT SUM(Quantity),SUM(Amount) FROM TranBill WHERE AcctID=:A AND ObjeID=:O"),
            QVariantList{acct->ID(), o->ID()});
        QCOMPARE(NullToCurr(held.first().section(QLatin1Char('|'), 0, 0)), Money());
        QCOMPARE(NullToCurr(held.first().section(QLatin1Char('|'), 1, 1)), Money());
        QCOMPARE(gains.ToString(), (received - bought).ToString());
    }
};

VT_TEST_CLASS(TestTypingOrder)
#include "tst_typingorder.moc"
