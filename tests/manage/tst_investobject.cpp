// The investment-object dialogs on the fixture book: typing into the real
// fields and pressing the real buttons, the rows written, the refusals with
// their balloons, the key changes that carry the price history along, the
// deletions with their use checks, and the two hooks that reach the dialogs
// (the registers' object edit and the pickers' "新建").
#include "AcctSecurityPageUnit.h"
#include "BankFinanceDlgFrm.h"
#include "BondDlgFrm.h"
#include "OtherInveDlgFrm.h"
#include "SecurityDlgFrm.h"
#include "VtBusinessDlg.h"
#include "VtCalcEdit.h"
#include "VtDateEdit.h"
#include "VtFixtureBook.h"
#include "VtManageTestKit.h"
#include "VtOjectCombo.h"
#include "VtPlanning.h"
#include "VtRegisterServices.h"
#include "VtShownMoney.h"
#include "VtTest.h"
#include "VtTransact.h"
#include "VtTransactDlg.h"
#include "VtTranObjectInvest.h"
#include "VtTranObjectSecurity.h"

#include <QComboBox>
#include <QFormLayout>
#include <QSpinBox>
#include <QTemporaryDir>

using namespace vtmanagetest;

namespace {

QString BalloonText(TModalForm &dialog)
{
    return dialog.ErrorBalloon() ? dialog.ErrorBalloon()->Settings().value(QStringLiteral("Text")) : QString();
}

QString BalloonField(TModalForm &dialog)
{
    return dialog.ErrorBalloon() && dialog.focusWidget() ? dialog.focusWidget()->objectName() : QString();
}

void Retype(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

// The kinds in the order of the tables below.
enum TKind { kSecurity, kOpenFund, kBond, kOtherInve, kGold, kBankFinance };

// A fixture object of each kind (the key the fixture names it by).
const char *const kFixtureObject[] = {"600001", "000009", "国债1401", "朋友餐馆", "黄金9999", "稳健美元"};
int (*const kEditHook[])(int) = {EditSecurityDlg, EditOpenFundDlg, EditBondDlg,
                                 EditOtherInveDlg, EditGoldDlg, EditBankFinanceDlg};
const TObjeType kObjeType[] = {otSecurity, otOpenFund, otBond, otOtherInve, otGold, otBankFinance};

// Fills what a kind needs to be added under a new name and presses OK.
void FillNewAndConfirm(QDialog &d, const QString &name)
{
    auto &dialog = static_cast<TInvestObjectDlgForm &>(d);
    Keys(dialog.edtname, name);
    if (auto *security = qobject_cast<TSecurityDlgForm *>(&d))
        Keys(security->edtstandardcode, QStringLiteral("990001"));
    if (auto *fund = qobject_cast<TOpenFundDlgForm *>(&d))
        Keys(fund->edtstandardcode, QStringLiteral("990002"));
    dialog.OkButton()->click();
}

} // namespace

class TestInvestObjectDlg : public QObject
{
    Q_OBJECT
private slots:
    // The price, rate and par-value fields read as their lists show them:
    // two decimals at least ("100.00" where the bond list shows 100.00),
    // the places a rate has up to four.
    void rateFieldsShowAsTheirLists_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("painted");
        QTest::newRow("par value") << 100.0 << "100.00";
        QTest::newRow("a rate of three places") << 3.375 << "3.375";
        QTest::newRow("a price to four places") << 1.23456 << "1.2346";
        QTest::newRow("grouped") << 12345.5 << "12,345.50";
    }
    void rateFieldsShowAsTheirLists()
    {
        QFETCH(double, value);
        QFETCH(QString, painted);
        QWidget parent;
        TVtCalcEdit *edit = VtNewRateEdit(&parent, QStringLiteral("edit"));
        edit->SetValue(value);
        QCOMPARE(edit->PaintedText(), painted);
    }

    void initTestCase()
    {
        RegisterAll();
        VtRegisterPlanning();
    }
    void init()
    {
        m_book = std::make_unique<vttest::TFixtureBook>(m_dir.path() + QStringLiteral("/o%1.vtb").arg(++m_n));
        g = m_book->Global();
    }
    void cleanup() { m_book.reset(); }

    // The security dialog's checks in order, each balloon under its field;
    // a code taken but for blanks is refused, a repeated name is not.
    void securityAdd_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("field");
        QTest::newRow("no name") << "" << "600100" << "10" << "名称必须填写！" << "edtname";
        QTest::newRow("blank name") << "  " << "600100" << "10" << "名称必须填写！" << "edtname";
        QTest::newRow("no code") << "新股" << "" << "10" << "代码必须填写！" << "edtstandardcode";
        QTest::newRow("price 0") << "新股" << "600100" << "0" << "价格不能为0！" << "cceprice";
        QTest::newRow("price -1") << "新股" << "600100" << "-1" << "价格不能为0！" << "cceprice";
        QTest::newRow("code taken with blanks") << "新股" << " 600001 " << "10" << "代码已经存在！"
                                                << "edtstandardcode";
        QTest::newRow("name repeated") << "华夏股份" << "600100" << "10.5" << "" << "";
    }
    void securityAdd()
    {
        QFETCH(QString, name);
        QFETCH(QString, code);
        QFETCH(QString, price);
        QFETCH(QString, error);
        QFETCH(QString, field);
        const int before = Count(g, QStringLiteral("SELECT COUNT(*) FROM ObjeSecurity"));
        QString balloon, at, title;
        TDialogScript script([&](QDialog &d) {
            auto &dialog = static_cast<TSecurityDlgForm &>(d);
            title = dialog.windowTitle();
            Keys(dialog.edtname, name);
            Keys(dialog.edtstandardcode, code);
            Retype(dialog.cceprice, price);
            dialog.OkButton()->click();
            balloon = BalloonText(dialog);
            at = BalloonField(dialog);
        }, true);
        TSecurityItem *added = AddSecurityDlg();
        QCOMPARE(title, QStringLiteral("增加证券"));
        QCOMPARE(balloon, error);
        QCOMPARE(at, field);
        QCOMPARE(Count(g, QStringLiteral("SELECT COUNT(*) FROM ObjeSecurity")), before + (error.isEmpty() ? 1 : 0));
        if (!error.isEmpty()) {
            QVERIFY(!added);
            return;
        }
        QVERIFY(added);
        QCOMPARE(Count(g, QStringLiteral("SELECT COUNT(*) FROM ObjeList WHERE ObjeID=:i AND ObjeType=:t "
                                         "AND StandardCode='600100' AND CurrName='人民币' AND Price=10.5"),
                       {added->ID(), int(otSecurity)}),
                 1);
        QCOMPARE(Count(g, QStringLiteral("SELECT COUNT(*) FROM ObjeSecurity WHERE ObjeID=:i AND SecuType='沪A股'"),
                       {added->ID()}),
                 1);
        QVERIFY(g->SecurityList()->FindItemID(added->ID()) == added);
    }

    // A type with a trading currency fixes it; "其它" frees the picker.
    void securityTypeLocksCurrency()
    {
        QStringList seen;
        TDialogScript script([&](QDialog &d) {
            auto &dialog = static_cast<TSecurityDlgForm &>(d);
            seen << QString::number(dialog.ccbcurrtype->isEnabled());
            dialog.cbxsecutype->setFocus();
            QTest::keyClick(dialog.cbxsecutype, Qt::Key_Down); // 沪B股
            seen << dialog.cbxsecutype->currentText() << dialog.ccbcurrtype->text()
                 << QString::number(dialog.ccbcurrtype->isEnabled());
            QTest::keyClick(dialog.cbxsecutype, Qt::Key_End); // 其它
            seen << dialog.cbxsecutype->currentText() << dialog.ccbcurrtype->text()
                 << QString::number(dialog.ccbcurrtype->isEnabled());
        });
        QVERIFY(!AddSecurityDlg());
        QCOMPARE(seen, (QStringList{"0", "沪B股", "美元", "0", "其它", "美元", "1"}));
    }

    // Tab walks the fields in their order down the dialog.
    void securityTabOrder()
    {
        QStringList walked;
        TDialogScript script([&](QDialog &d) {
            auto &dialog = static_cast<TSecurityDlgForm &>(d);
            dialog.activateWindow();
            dialog.cbxsecutype->setFocus();
            for (int i = 0; i < 5; ++i) {
                QWidget *at = QApplication::focusWidget();
                while (at && at->objectName().isEmpty())
                    at = at->parentWidget();
                walked << (at ? at->objectName() : QString());
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            }
        });
        AddSecurityDlg();
        QCOMPARE(walked, (QStringList{"cbxsecutype", "edtname", "edtstandardcode", "cceprice", "cdepricedate"}));
    }

    // In edit the currency is fixed for an object with ledger lines; a
    // price-only edit writes price rows alone, and one dated before the
    // newest history day keeps the current price.
    void securityEditPrice_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<bool>("becomesCurrent");
        QTest::newRow("newest") << "2015-01-10" << true;
        QTest::newRow("before the newest history") << "2013-08-01" << false;
    }
    void securityEditPrice()
    {
        QFETCH(QString, date);
        QFETCH(bool, becomesCurrent);
        const int id = m_book->ObjeID(QStringLiteral("600001"));
        const double current = becomesCurrent ? 30.0 : g->SecurityList()->GetPriceByID(id).ToDouble();
        const int history = Count(g, QStringLiteral("SELECT COUNT(*) FROM HistSecuPrice WHERE StandardCode='600001'"));
        bool currencyEnabled = true;
        TDialogScript script([&](QDialog &d) {
            auto &dialog = static_cast<TSecurityDlgForm &>(d);
            currencyEnabled = dialog.ccbcurrtype->isEnabled();
            QCOMPARE(dialog.windowTitle(), QStringLiteral("修改证券"));
            QCOMPARE(dialog.edtstandardcode->text(), QStringLiteral("600001"));
            Retype(dialog.cceprice, QStringLiteral("30"));
            dialog.cdepricedate->SetDate(*TDateTime::FromSqlText(date));
            QTest::keyClick(dialog.cceprice, Qt::Key_Return);
        }, true);
        QCOMPARE(EditSecurityDlg(id), id);
        QVERIFY(!currencyEnabled);
        QCOMPARE(Count(g, QStringLiteral("SELECT COUNT(*) FROM HistSecuPrice WHERE StandardCode='600001'")), history + 1);
        QCOMPARE(g->SqlOneValue(QStringLiteral("SELECT Price FROM ObjeList WHERE ObjeID=:i"), QVariantList{id}).toDouble(),
                 current);
        QCOMPARE(g->SecurityList()->FindItemID(id)->Name(), QStringLiteral("华夏股份"));
        QCOMPARE(g->SecurityList()->GetPriceByID(id).ToDouble(), current);
    }

    // A fund's subscription rate alone is stored; a changed code takes the
    // history along unless another fund still uses the old code. Its net
    // value reads as the fund list shows it.
    void fundEditKeepsHistory()
    {
        const int id = m_book->ObjeID(QStringLiteral("000009"));
        const int history = Count(g, QStringLiteral("SELECT COUNT(*) FROM HistSecuPrice WHERE StandardCode='000009' "
                                                    "AND ObjeType=:t"),
                                  {int(otOpenFund)});
        QVERIFY(history > 0);
        QString netValue;
        TDialogScript script([&](QDialog &d) {
            auto &dialog = static_cast<TOpenFundDlgForm &>(d);
            netValue = dialog.cceprice->PaintedText();
            Retype(dialog.ccesgrate, QStringLiteral("1.5"));
            Retype(dialog.edtstandardcode, QStringLiteral("000019"));
            dialog.OkButton()->click();
        }, true);
        QCOMPARE(EditOpenFundDlg(id), id);
        // The net value as the fund list shows it: four places.
        QCOMPARE(netValue, VtFormatMoney(g->OpenFundList()->GetPriceByID(id), VtPriceDecimals));
        QVERIFY(netValue.endsWith(QStringLiteral(".0000")));
        QCOMPARE(g->SqlOneValue(QStringLiteral("SELECT SgRate FROM ObjeOpenFund WHERE ObjeID=:i"), QVariantList{id})
                     .toDouble(),
                 1.5);
        QCOMPARE(Count(g, QStringLiteral("SELECT COUNT(*) FROM HistSecuPrice WHERE StandardCode='000019' AND ObjeType=:t"),
                       {int(otOpenFund)}),
                 history);
        QCOMPARE(Count(g, QStringLiteral("SELECT COUNT(*) FROM HistSecuPrice WHERE StandardCode='000009'")), 0);
    }

    // Renaming a metal keeps its price history under the new name; a
    // currency change of a metal without lines is stored too.
    void goldRenameKeepsHistory()
    {
        const int id = m_book->ObjeID(QStringLiteral("黄金9999"));
        const int history = Count(g, QStringLiteral("SELECT COUNT(*) FROM HistSecuPrice WHERE StandardCode='黄金9999'"));
        QVERIFY(history > 0);
        TDialogScript script([&](QDialog &d) {
            auto &dialog = static_cast<TGoldDlgForm &>(d);
            QCOMPARE(dialog.windowTitle(), QStringLiteral("修改贵金属"));
            QVERIFY(!dialog.ccbcurrtype->isEnabled());
            dialog.edtname->selectAll();
            Keys(dialog.edtname, QStringLiteral("足金"));
            dialog.OkButton()->click();
        }, true);
        QCOMPARE(EditGoldDlg(id), id);
        QCOMPARE(Count(g, QStringLiteral("SELECT COUNT(*) FROM HistSecuPrice WHERE StandardCode='足金' AND ObjeType=:t"),
                       {int(otGold)}),
                 history);
        QCOMPARE(Count(g, QStringLiteral("SELECT COUNT(*) FROM ObjeList WHERE ObjeID=:i AND ObjeName='足金' "
                                         "AND StandardCode='足金'"),
                       {id}),
                 1);
        QCOMPARE(g->GoldList()->FindItemID(id)->Name(), QStringLiteral("足金"));
        QCOMPARE(g->GoldList()->GetStandardCodeByID(id), QStringLiteral("足金"));
    }

    // A security whose old code another security still uses leaves the
    // history where it is.
    void sharedCodeKeepsHistory()
    {
        const int id = m_book->ObjeID(QStringLiteral("600001"));
        TSecurityItem *twin = g->SecurityList()->Add<TSecurityItem>();
        twin->SetName(QStringLiteral("华夏股份B"));
        twin->SetStandardCode(QStringLiteral("600001"));
        VtInTrans(*g, QStringLiteral("test"), QStringLiteral("twin"), [&] { twin->Add(); });
        const int history = Count(g, QStringLiteral("SELECT COUNT(*) FROM HistSecuPrice WHERE StandardCode='600001'"));
        TDialogScript script([&](QDialog &d) {
            auto &dialog = static_cast<TSecurityDlgForm &>(d);
            Retype(dialog.edtstandardcode, QStringLiteral("600009"));
            dialog.OkButton()->click();
        }, true);
        QCOMPARE(EditSecurityDlg(id), id);
        QCOMPARE(Count(g, QStringLiteral("SELECT COUNT(*) FROM HistSecuPrice WHERE StandardCode='600001'")), history);
        QCOMPARE(Count(g, QStringLiteral("SELECT COUNT(*) FROM ObjeSecurity WHERE ObjeID=:i AND StandardCode='600009'"),
                       {id}),
                 1);
    }

    // The bond's maturity follows its term; the pay way shows 0, 1 or 2 pay
    // dates; a changed issue date alone leaves the maturity.
    void bondTermAndPayDates()
    {
        QStringList seen;
        TBondItem *added = nullptr;
        TDialogScript script([&](QDialog &d) {
            auto &dialog = static_cast<TBondDlgForm &>(d);
            Keys(dialog.edtname, QStringLiteral("企业债A"));
            dialog.cdepubdate->SetDate(TDateTime::Encode(2014, 8, 31));
            seen << dialog.cdeenddate->Date().ToDateText();
            TypeSpin(dialog.vclbondterm, 6);
            dialog.vcltermunit->setFocus();
            QTest::keyClick(dialog.vcltermunit, Qt::Key_Down); // 月
            seen << dialog.cdeenddate->Date().ToDateText();
            for (int way = 0; way < 3; ++way) {
                dialog.vclpayway->setCurrentIndex(way);
                seen << QString::number(dialog.vclpaymonth1->isVisibleTo(&dialog) + dialog.vclpaymonth2->isVisibleTo(&dialog));
            }
            dialog.OkButton()->click();
        }, true);
        added = AddBondDlg();
        QVERIFY(added);
        QCOMPARE(seen.mid(1), (QStringList{"2015-02-28", "0", "1", "2"}));
        QCOMPARE(seen.first(), TDateTime::Today().AddMonths(12).ToDateText());
        QCOMPARE(Count(g, QStringLiteral("SELECT COUNT(*) FROM ObjeBond WHERE ObjeID=:i AND BondTerm=6 AND TermUnit='月' "
                                         "AND EndDate LIKE '2015-02-28%'"),
                       {added->ID()}),
                 1);
    }

    // The other kinds' refusals, each under its field.
    void otherKindsRefuse_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value"); // par value or price
        QTest::addColumn<QString>("error");
        QTest::newRow("bond no name") << int(kBond) << "" << "100" << "名称必须填写！";
        QTest::newRow("bond par 0") << int(kBond) << "企业债B" << "0" << "面值不能为0！";
        QTest::newRow("bond name taken") << int(kBond) << "国债1401" << "100" << "债券名称已经存在！";
        QTest::newRow("other no name") << int(kOtherInve) << "" << "5" << "错误：名称必须填写！";
        QTest::newRow("other name taken") << int(kOtherInve) << "朋友餐馆" << "5" << "错误：名称已经存在！";
        QTest::newRow("other price -1") << int(kOtherInve) << "邮票" << "-1" << "市场价格不能为0！";
        QTest::newRow("gold price 0") << int(kGold) << "白银" << "0" << "价格不能为0！";
        QTest::newRow("gold name taken") << int(kGold) << " 黄金9999 " << "300" << "名称已存在！";
        QTest::newRow("bank no name") << int(kBankFinance) << "" << "" << "名称必须填写！";
        QTest::newRow("bank name taken") << int(kBankFinance) << "稳健美元" << "" << "名称已存在！";
    }
    void otherKindsRefuse()
    {
        QFETCH(int, kind);
        QFETCH(QString, name);
        QFETCH(QString, value);
        QFETCH(QString, error);
        const int before = Count(g, QStringLiteral("SELECT COUNT(*) FROM ObjeList"));
        QString balloon;
        TDialogScript script([&](QDialog &d) {
            auto &dialog = static_cast<TInvestObjectDlgForm &>(d);
            Keys(dialog.edtname, name);
            if (auto *bond = qobject_cast<TBondDlgForm *>(&d))
                Retype(bond->cceparvalue, value);
            else if (dialog.cceprice)
                Retype(dialog.cceprice, value);
            dialog.OkButton()->click();
            balloon = BalloonText(dialog);
        }, true);
        const bool added = kind == kBond          ? AddBondDlg() != nullptr
                           : kind == kOtherInve   ? AddOtherInveDlg() != nullptr
                           : kind == kGold        ? AddGoldDlg() != nullptr
                                                  : AddBankFinanceDlg() != nullptr;
        QVERIFY(!added);
        QCOMPARE(balloon, error);
        QCOMPARE(Count(g, QStringLiteral("SELECT COUNT(*) FROM ObjeList")), before);
    }

    // The registers' edit hook of each kind reaches its dialog: the ID after
    // OK, 0 after 取消 (Escape), nothing written then.
    void editHooks_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("confirm");
        for (int k = kSecurity; k <= kBankFinance; ++k) {
            QTest::addRow("%s ok", kFixtureObject[k]) << k << true;
            QTest::addRow("%s cancel", kFixtureObject[k]) << k << false;
        }
    }
    void editHooks()
    {
        QFETCH(int, kind);
        QFETCH(bool, confirm);
        const int id = m_book->ObjeID(QString::fromUtf8(kFixtureObject[kind]));
        QString shown;
        TDialogScript script([&](QDialog &d) {
            auto &dialog = static_cast<TInvestObjectDlgForm &>(d);
            shown = dialog.edtname->text();
            if (confirm)
                QTest::keyClick(dialog.edtname, Qt::Key_Return);
            else
                QTest::keyClick(dialog.edtname, Qt::Key_Escape);
        }, true);
        QCOMPARE(kEditHook[kind](id), confirm ? id : 0);
        QCOMPARE(shown, g->SqlOneValue(QStringLiteral("SELECT ObjeName FROM ObjeList WHERE ObjeID=:i"), QVariantList{id})
                            .toString());
    }

    // The picker's "新建" of each kind adds the object and picks it.
    void pickerNew_data()
    {
        QTest::addColumn<int>("kind");
        for (int k = kSecurity; k <= kBankFinance; ++k)
            QTest::addRow("%s", kFixtureObject[k]) << k;
    }
    void pickerNew()
    {
        QFETCH(int, kind);
        TVtInvestCombo combo;
        combo.SetObjeType(kObjeType[kind]);
        combo.show();
        TDialogScript script([](QDialog &d) { FillNewAndConfirm(d, QStringLiteral("新对象")); }, true);
        combo.DropDown();
        QVERIFY(combo.NewButton() && combo.NewButton()->isEnabled());
        combo.NewButton()->click();
        const int id = combo.IntValue();
        QVERIFY(id > 0);
        QCOMPARE(Count(g, QStringLiteral("SELECT COUNT(*) FROM ObjeList WHERE ObjeID=:i AND ObjeName='新对象' AND ObjeType=:t"),
                       {id, int(kObjeType[kind])}),
                 1);
    }

    // A security made in the buy dialog's picker: its price starts blank, not
    // at a made-up 1.0000. Left blank, the security is worth what it was
    // bought for until a quote comes (its price and a price row of the buy's
    // day, written with the buy); a price typed there is a quote and stays.
    void securityMadeInTheBuyIsValuedAtItsBuy_data()
    {
        QTest::addColumn<QString>("typedPrice");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("priceDay");
        QTest::addColumn<QString>("value");
        QTest::newRow("price left blank") << "" << "10.007" << "2014-06-03" << "10,007.00";
        QTest::newRow("price typed") << "12.5" << "12.5" << "2015-01-15" << "12,500.00";
    }
    void securityMadeInTheBuyIsValuedAtItsBuy()
    {
        QFETCH(QString, typedPrice);
        QFETCH(QString, price);
        QFETCH(QString, priceDay);
        QFETCH(QString, value);
        RegisterEntryClasses();
        const int stockAcct = m_book->AcctID(QStringLiteral("股票"));
        QString shownInAdd;
        TDialogScript script([&](QDialog &d) {
            if (auto *add = qobject_cast<TSecurityDlgForm *>(&d)) {
                shownInAdd = add->cceprice->text();
                Keys(add->edtname, QStringLiteral("新股"));
                Keys(add->edtstandardcode, QStringLiteral("600999"));
                if (!typedPrice.isEmpty())
                    Retype(add->cceprice, typedPrice);
                add->OkButton()->click();
                return;
            }
            Retype(d.findChild<QLineEdit *>(QStringLiteral("vcltrandate")), QStringLiteral("20140603"));
            auto *acct = d.findChild<TVtListCombo *>(QStringLiteral("vclacctida"));
            QVERIFY(acct && PickRecord(acct, stockAcct));
            auto *obje = d.findChild<TVtInvestCombo *>(QStringLiteral("vclobjeida"));
            obje->DropDown();
            obje->NewButton()->click();
            QCOMPARE(obje->text(), QStringLiteral("新股"));
            Retype(d.findChild<TVtCalcEdit *>(QStringLiteral("vclprice")), QStringLiteral("10.007"));
            Retype(d.findChild<TVtCalcEdit *>(QStringLiteral("vclquantity")), QStringLiteral("1000"));
            QTest::keyClick(d.findChild<TVtCalcEdit *>(QStringLiteral("vclquantity")), Qt::Key_Tab);
            QTest::mouseClick(d.findChild<QAbstractButton *>(QStringLiteral("vclconfirm")), Qt::LeftButton);
        }, true);
        std::unique_ptr<TTransact> buy = CreateTransact(ttSecuBuy);
        QVERIFY(ShowTransactDlg(tstNone, asAdd, *buy, nullptr, 0, 0));
        QCOMPARE(shownInAdd, QString());
        const int id = Count(g, QStringLiteral("SELECT ObjeID FROM ObjeSecurity WHERE StandardCode='600999'"));
        QVERIFY(id > 0);
        // The catalogue and the index agree, and the history holds the price.
        for (const char *table : {"ObjeSecurity", "ObjeList"}) {
            QCOMPARE(g->SqlOneValue(QStringLiteral("SELECT Price FROM %1 WHERE ObjeID=:i").arg(QLatin1String(table)),
                                    QVariantList{id})
                         .toDouble(),
                     price.toDouble());
            QCOMPARE(g->SqlOneValue(QStringLiteral("SELECT substr(PriceDate,1,10) FROM %1 WHERE ObjeID=:i")
                                        .arg(QLatin1String(table)),
                                    QVariantList{id})
                         .toString(),
                     priceDay);
        }
        QCOMPARE(Count(g, QStringLiteral("SELECT COUNT(*) FROM HistSecuPrice WHERE StandardCode='600999' AND ObjeType=:t "
                                         "AND substr(PriceDate,1,10)=:d AND Price=:p"),
                       {int(otSecurity), priceDay, price.toDouble()}),
                 1);
        QCOMPARE(Count(g, QStringLiteral("SELECT COUNT(*) FROM HistSecuPrice WHERE StandardCode='600999'")), 1);
        // The register's holdings value it so.
        TAcctSecurityPage page;
        page.SetPageTag(ptAcctSecurityPage);
        page.SetBusinessTag(stockAcct);
        page.ActivatePage();
        VtGrid *hold = page.GridHoldList;
        int row = -1;
        for (int r = 1; r < hold->RowCount(); ++r)
            if (hold->Cells(TAcctSecurityPage::holdName, r).startsWith(QStringLiteral("新股")))
                row = r;
        QVERIFY(row > 0);
        QCOMPARE(hold->Cells(TAcctSecurityPage::holdValue, row), value);
    }

    // Until a quote comes, a security made without a price is worth what its
    // latest trade paid: a second buy, a sell, an edit and a delete of a
    // trade each move the price (and the history holds each trading day),
    // all through the real dialogs. A quote typed later ends that; an earlier
    // quote only fills in history and leaves the later trade's price.
    void priceFollowsTradesUntilAQuote()
    {
        RegisterEntryClasses();
        const int stockAcct = m_book->AcctID(QStringLiteral("股票"));
        int id = 0;
        // One trade typed into its dialog: the date, the account, the object
        // (made in the picker's "新建" the first time), price and quantity.
        auto trade = [&](TTransact &t, TActionState state, const QString &day, const QString &price,
                         const QString &quantity) {
            TDialogScript script([&](QDialog &d) {
                if (auto *add = qobject_cast<TSecurityDlgForm *>(&d)) {
                    Keys(add->edtname, QStringLiteral("跟价股"));
                    Keys(add->edtstandardcode, QStringLiteral("600998"));
                    add->OkButton()->click();
                    return;
                }
                Retype(d.findChild<QLineEdit *>(QStringLiteral("vcltrandate")), day);
                if (state == asAdd) {
                    auto *acct = d.findChild<TVtListCombo *>(QStringLiteral("vclacctida"));
                    QVERIFY2(acct, qPrintable(day));
                    QVERIFY(PickRecord(acct, stockAcct));
                    // A sell picks among the holdings, a buy among the catalogue.
                    auto *obje = d.findChild<TVtOjectCombo *>(QStringLiteral("vclobjeida"));
                    QVERIFY2(obje, qPrintable(day));
                    if (id == 0) {
                        obje->DropDown();
                        obje->NewButton()->click();
                    } else {
                        QVERIFY(PickRecord(obje, id));
                    }
                }
                Retype(d.findChild<TVtCalcEdit *>(QStringLiteral("vclprice")), price);
                Retype(d.findChild<TVtCalcEdit *>(QStringLiteral("vclquantity")), quantity);
                QTest::keyClick(d.findChild<TVtCalcEdit *>(QStringLiteral("vclquantity")), Qt::Key_Tab);
                QTest::mouseClick(d.findChild<QAbstractButton *>(QStringLiteral("vclconfirm")), Qt::LeftButton);
            }, true);
            QVERIFY(ShowTransactDlg(tstNone, state, t, nullptr, 0, 0));
            if (id == 0)
                id = Count(g, QStringLiteral("SELECT ObjeID FROM ObjeSecurity WHERE StandardCode='600998'"));
        };
        // A quote typed in the object's own dialog.
        auto quote = [&](const QString &day, const QString &price) {
            TDialogScript script([&](QDialog &d) {
                auto &dialog = static_cast<TSecurityDlgForm &>(d);
                Retype(dialog.cceprice, price);
                dialog.cdepricedate->SetDate(TDateTime::FromQDate(QDate::fromString(day, Qt::ISODate)));
                dialog.OkButton()->click();
            }, true);
            QVERIFY(ShowEditSecurityDlg(id));
        };
        // The price stored (catalogue and index), its day, the history
        // ("day=price" in date order) and the holding's 市值 in the register.
        auto check = [&](const QString &price, const QString &day, const QStringList &history, const QString &value) {
            for (const char *table : {"ObjeSecurity", "ObjeList"})
                QCOMPARE(g->SqlOneValue(QStringLiteral("SELECT Price||'@'||substr(PriceDate,1,10) FROM %1 WHERE ObjeID=:i")
                                            .arg(QLatin1String(table)),
                                        QVariantList{id})
                             .toString(),
                         price + QLatin1Char('@') + day);
            QStringList rows;
            TVtQueryPtr q = g->OpenSql(QStringLiteral("SELECT substr(PriceDate,1,10)||'='||Price AS R FROM HistSecuPrice "
                                                      "WHERE StandardCode='600998' ORDER BY PriceDate"));
            for (q->First(); !q->Eof(); q->Next())
                rows << q->FieldByName(QStringLiteral("R")).AsString();
            g->CloseSql(q);
            QCOMPARE(rows, history);
            TAcctSecurityPage page;
            page.SetPageTag(ptAcctSecurityPage);
            page.SetBusinessTag(stockAcct);
            page.ActivatePage();
            VtGrid *hold = page.GridHoldList;
            QString shown;
            for (int r = 1; r < hold->RowCount(); ++r)
                if (hold->Cells(TAcctSecurityPage::holdName, r).startsWith(QStringLiteral("跟价股")))
                    shown = hold->Cells(TAcctSecurityPage::holdValue, r);
            QCOMPARE(shown, value);
        };
        std::unique_ptr<TTransact> first = CreateTransact(ttSecuBuy);
        trade(*first, asAdd, QStringLiteral("20140603"), QStringLiteral("10.007"), QStringLiteral("1000"));
        QVERIFY(id > 0);
        check("10.007", "2014-06-03", {"2014-06-03=10.007"}, "10,007.00");
        std::unique_ptr<TTransact> second = CreateTransact(ttSecuBuy);
        trade(*second, asAdd, QStringLiteral("20140701"), QStringLiteral("12"), QStringLiteral("500"));
        check("12.0", "2014-07-01", {"2014-06-03=10.007", "2014-07-01=12.0"}, "18,000.00");
        // A trade entered late, dated before the latest, leaves the price
        // but adds its day to the history.
        std::unique_ptr<TTransact> late = CreateTransact(ttSecuBuy);
        trade(*late, asAdd, QStringLiteral("20140615"), QStringLiteral("11.5"), QStringLiteral("100"));
        check("12.0", "2014-07-01", {"2014-06-03=10.007", "2014-06-15=11.5", "2014-07-01=12.0"}, "19,200.00");
        std::unique_ptr<TTransact> sell = CreateTransact(ttSecuSell);
        trade(*sell, asAdd, QStringLiteral("20140801"), QStringLiteral("11"), QStringLiteral("300"));
        check("11.0", "2014-08-01", {"2014-06-03=10.007", "2014-06-15=11.5", "2014-07-01=12.0", "2014-08-01=11.0"},
              "14,300.00");
        // The sell corrected in its dialog, then moved before the second buy.
        trade(*sell, asUpdate, QStringLiteral("20140801"), QStringLiteral("13"), QStringLiteral("300"));
        check("13.0", "2014-08-01", {"2014-06-03=10.007", "2014-06-15=11.5", "2014-07-01=12.0", "2014-08-01=13.0"},
              "16,900.00");
        trade(*sell, asUpdate, QStringLiteral("20140620"), QStringLiteral("13"), QStringLiteral("300"));
        check("12.0", "2014-07-01", {"2014-06-03=10.007", "2014-06-15=11.5", "2014-06-20=13.0", "2014-07-01=12.0"},
              "15,600.00");
        // Deleting trades takes their days and prices back; with none left
        // the security has no price again.
        VtInTrans(*g, QStringLiteral("test"), QStringLiteral("delete"), [&] {
            QVERIFY(sell->Delete());
            QVERIFY(second->Delete());
        });
        check("11.5", "2014-06-15", {"2014-06-03=10.007", "2014-06-15=11.5"}, "12,650.00");
        VtInTrans(*g, QStringLiteral("test"), QStringLiteral("delete"), [&] {
            QVERIFY(late->Delete());
            QVERIFY(first->Delete());
        });
        QVERIFY(g->SqlOneValue(QStringLiteral("SELECT Price FROM ObjeList WHERE ObjeID=:i"), QVariantList{id}).isNull());
        QVERIFY(g->SecurityList()->FindItemID(id) && static_cast<TTranObjectItem *>(g->SecurityList()->FindItemID(id))->Unpriced());
        QCOMPARE(Count(g, QStringLiteral("SELECT COUNT(*) FROM HistSecuPrice WHERE StandardCode='600998'")), 0);
        // Bought again; a quote dated before the trade only fills in history,
        // and from then on the quotes hold: a later quote wins, a later trade
        // moves nothing.
        std::unique_ptr<TTransact> again = CreateTransact(ttSecuBuy);
        trade(*again, asAdd, QStringLiteral("20140701"), QStringLiteral("12"), QStringLiteral("500"));
        check("12.0", "2014-07-01", {"2014-07-01=12.0"}, "6,000.00");
        quote(QStringLiteral("2014-06-30"), QStringLiteral("9"));
        check("12.0", "2014-07-01", {"2014-06-30=9.0", "2014-07-01=12.0"}, "6,000.00");
        std::unique_ptr<TTransact> after = CreateTransact(ttSecuBuy);
        trade(*after, asAdd, QStringLiteral("20140801"), QStringLiteral("20"), QStringLiteral("100"));
        check("12.0", "2014-07-01", {"2014-06-30=9.0", "2014-07-01=12.0"}, "7,200.00");
        quote(QStringLiteral("2014-09-01"), QStringLiteral("15"));
        check("15.0", "2014-09-01", {"2014-06-30=9.0", "2014-07-01=12.0", "2014-09-01=15.0"}, "9,000.00");
    }

    // A fund that a reference update brings without a net value has none
    // (not 0): a buy entered outside any dialog gives it the buy's price; a
    // quote without a value changes nothing, one with a value ends that.
    void fundImportedWithoutPriceIsValuedAtItsBuys()
    {
        TOpenFund *funds = g->OpenFundList();
        auto import = [&](const char *price) {
            funds->Import(QStringLiteral("990003"), QStringLiteral("新基金"), QStringLiteral("人民币"),
                          *Money::Parse(QString::fromLatin1(price)), TDateTime::Encode(2015, 1, 1), Money(), Money(),
                          QStringLiteral("股票型"), QString(), false);
        };
        import("0");
        const int id = funds->GetIDByStandardCode(QStringLiteral("990003"));
        QVERIFY(id > 0 && TTranObject::FollowsTrades(g, id));
        auto stored = [&] {
            return g->SqlOneValue(QStringLiteral("SELECT IFNULL(Price||'@'||substr(PriceDate,1,10),'none') FROM ObjeList "
                                                 "WHERE ObjeID=:i"),
                                  QVariantList{id})
                .toString();
        };
        QCOMPARE(stored(), QStringLiteral("none"));
        std::unique_ptr<TTransact> buy = CreateTransact(ttFundBuy);
        buy->SetTranDate(TDateTime::Encode(2014, 12, 10));
        buy->SetAcctIDA(m_book->AcctID(QStringLiteral("基金")));
        buy->SetObjeIDA(id);
        buy->SetQuantity(Money(100));
        buy->SetPrice(*Money::Parse(QStringLiteral("1.25")));
        buy->SetDebitA(Money(125));
        buy->SetAcctIDB(m_book->AcctID(QStringLiteral("工资卡")));
        buy->SetCreditB(Money(125));
        VtInTrans(*g, QStringLiteral("test"), QStringLiteral("buy"), [&] { QVERIFY(buy->Add()); });
        QCOMPARE(stored(), QStringLiteral("1.25@2014-12-10"));
        import("0");
        QCOMPARE(stored(), QStringLiteral("1.25@2014-12-10"));
        QVERIFY(TTranObject::FollowsTrades(g, id));
        import("1.3");
        QCOMPARE(stored(), QStringLiteral("1.3@2015-01-01"));
        QVERIFY(!TTranObject::FollowsTrades(g, id));
    }

    // An object with no price yet keeps none through an edit that leaves the
    // price blank, and takes a price typed there.
    void unpricedObjectEdited()
    {
        TSecurityItem *added = nullptr;
        {
            TDialogScript script([](QDialog &d) { FillNewAndConfirm(d, QStringLiteral("无价股")); }, true);
            added = AddSecurityInPickerDlg(nullptr, QString());
        }
        QVERIFY(added && added->Unpriced());
        const int id = added->ID();
        QVERIFY(g->SqlOneValue(QStringLiteral("SELECT Price FROM ObjeList WHERE ObjeID=:i"), QVariantList{id}).isNull());
        for (const QString &typed : {QString(), QStringLiteral("8.8")}) {
            QString shown;
            TDialogScript script([&](QDialog &d) {
                auto &dialog = static_cast<TSecurityDlgForm &>(d);
                shown = dialog.cceprice->text();
                Type(dialog.edtname, QStringLiteral("无价股") + typed);
                if (!typed.isEmpty())
                    Retype(dialog.cceprice, typed);
                dialog.OkButton()->click();
            }, true);
            QCOMPARE(ShowEditSecurityDlg(id), g->SecurityList()->FindItemID(id));
            QCOMPARE(shown, QString());
        }
        auto *item = static_cast<TSecurityItem *>(g->SecurityList()->FindItemID(id));
        QCOMPARE(item->Price(), Money::FromDouble(8.8));
        QCOMPARE(g->SqlOneValue(QStringLiteral("SELECT Price FROM ObjeList WHERE ObjeID=:i"), QVariantList{id}).toDouble(),
                 8.8);
    }

    // Deletion: a used object (lines, or a metal's threshold) is refused
    // with a message; an unused one goes with its rows, history, thresholds
    // and list item after Yes; No keeps it; a failing write keeps all.
    void deletes()
    {
        {
            TAnswering answers(mrYes);
            QVERIFY(!DeleteSecurity(m_book->ObjeID(QStringLiteral("600001"))));
            QCOMPARE(answers.messages, QStringList{QStringLiteral("华夏股份已经被使用，不能删除！")});
        }
        // A metal nothing holds but an alert watches.
        TGoldItem *silver = g->GoldList()->Add<TGoldItem>();
        silver->SetName(QStringLiteral("白银"));
        silver->SetStandardCode(QStringLiteral("白银"));
        VtInTrans(*g, QStringLiteral("test"), QStringLiteral("silver"), [&] { silver->Add(); });
        const int silverId = silver->ID();
        g->ExecSql(QStringLiteral("INSERT INTO AlertSetItem (ID,AlertType,ObjectID) VALUES (987654,:t,:i)"),
                   QVariantList{int(alGold), silverId});
        {
            TAnswering answers(mrYes);
            QVERIFY(!DeleteGold(silverId));
            QCOMPARE(answers.messages, QStringList{QStringLiteral("白银已经被使用，不能删除！")});
        }
        // An unused security with a price history and a threshold.
        TSecurityItem *added = nullptr;
        {
            TDialogScript script([](QDialog &d) { FillNewAndConfirm(d, QStringLiteral("待删股")); }, true);
            added = AddSecurityDlg();
        }
        QVERIFY(added);
        const int id = added->ID();
        g->ExecSql(QStringLiteral("INSERT INTO HistSecuPrice (StandardCode,PriceDate,Price,ObjeType) "
                                  "VALUES ('990001','2014-01-01',3,:t)"),
                   QVariantList{int(otSecurity)});
        g->ExecSql(QStringLiteral("INSERT INTO AlertSetItem (ID,AlertType,ObjectID) VALUES (987655,:t,:i)"),
                   QVariantList{int(alSecurity), id});
        {
            TAnswering answers(mrNo);
            QVERIFY(!DeleteSecurity(id));
            QCOMPARE(answers.messages, QStringList{QStringLiteral("确实要删除待删股吗？")});
            QVERIFY(g->SecurityList()->FindItemID(id));
        }
        {
            // A failing write rolls every row back and keeps the list item.
            g->ExecSql(QStringLiteral("CREATE TEMP TRIGGER NoObjeDelete BEFORE DELETE ON ObjeList "
                                      "BEGIN SELECT RAISE(ABORT,'refused'); END"));
            TAnswering answers(mrYes);
            bool raised = false;
            try {
                DeleteSecurity(id);
            } catch (const std::exception &) {
                raised = true;
            }
            g->ExecSql(QStringLiteral("DROP TRIGGER NoObjeDelete"));
            QVERIFY(raised);
            QVERIFY(g->SecurityList()->FindItemID(id));
            QCOMPARE(Count(g, QStringLiteral("SELECT COUNT(*) FROM ObjeSecurity WHERE ObjeID=:i"), {id}), 1);
            QCOMPARE(Count(g, QStringLiteral("SELECT COUNT(*) FROM AlertSetItem WHERE ObjectID=:i"), {id}), 1);
        }
        {
            TAnswering answers(mrYes);
            QVERIFY(DeleteSecurity(id));
        }
        QVERIFY(!g->SecurityList()->FindItemID(id));
        QCOMPARE(Count(g, QStringLiteral("SELECT COUNT(*) FROM ObjeList WHERE ObjeID=:i"), {id}), 0);
        QCOMPARE(Count(g, QStringLiteral("SELECT COUNT(*) FROM ObjeSecurity WHERE ObjeID=:i"), {id}), 0);
        QCOMPARE(Count(g, QStringLiteral("SELECT COUNT(*) FROM HistSecuPrice WHERE StandardCode='990001'")), 0);
        QCOMPARE(Count(g, QStringLiteral("SELECT COUNT(*) FROM AlertSetItem WHERE ObjectID=:i"), {id}), 0);
        // Other investments with lines say so in their own words.
        TAnswering answers(mrYes);
        QVERIFY(!DeleteOtherInve(m_book->ObjeID(QStringLiteral("朋友餐馆"))));
        QCOMPARE(answers.messages, QStringList{QStringLiteral("朋友餐馆其它投资项目已经被使用，不能删除！")});
    }

private:
    QTemporaryDir m_dir;
    int m_n = 0;
    std::unique_ptr<vttest::TFixtureBook> m_book;
    TGlobalObject *g = nullptr;
};

VT_TEST_CLASS(TestInvestObjectDlg)
#include "tst_investobject.moc"
