// The financial calculator, through its real controls on the template book
// (its InfoBankRate and InfoSecurityFee rows; the tax brackets are the
// test's own): the savings rates and interest, the flexible deposit's tiers,
// funds, securities fees, bonds, income tax and the loan schedules.
#include "VtTest.h"

#include "ShellTestKit.h"

#include "MoneyCalcFrm.h"
#include "VtCalc.h"
#include "VtCalcEdit.h"
#include "VtDateEdit.h"
#include "VtGrid.h"
#include "VtHintballoon.h"
#include "VtLedger.h"
#include "VtTBXControls.h"
#include "VtFixtureBook.h"
#include "VtTestBook.h"
#include "VtTranObjectSecurity.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolBar>

using namespace vtshelltest;

namespace {

// The window, deleted with the test.
struct TCalcWindow
{
    explicit TCalcWindow(const QString &home = QString()) : form(ShowMoneyCalcForm(home)) {}
    ~TCalcWindow() { delete form; }
    TMoneyCalcForm *operator->() const { return form; }
    QPointer<TMoneyCalcForm> form;
};

void Retype(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
    // Leaving the field, as Tab does.
    emit edit->editingFinished();
}

void Choose(QComboBox *combo, const QString &text)
{
    const int index = combo->findText(text);
    QVERIFY2(index >= 0, qPrintable(text));
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

Money Typed(TVtCalcEdit *edit)
{
    return Money::FromDouble(edit->Value());
}

QString Money2(const char *value)
{
    return VtFormatMoney(*Money::Parse(QString::fromLatin1(value)));
}

// The named control a focused widget belongs to (a picker focuses its edit).
QString Control(QWidget *widget)
{
    for (; widget; widget = widget->parentWidget())
        if (widget->objectName().startsWith(QLatin1String("vc")) || widget->objectName().startsWith(QLatin1String("btn")))
            return widget->objectName();
    return QString();
}

QStringList Items(QComboBox *combo)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

} // namespace

class TestMoneyCalc : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { VtRegisterLedger(); }
    void init() { TDateTime::PinNow(TDateTime::Encode(2025, 1, 15, 9, 0)); }
    void cleanup() { TDateTime::PinNow(std::nullopt); }

    // The window opens on the savings tab with the base currency, today and
    // the rate of its first term; the tab bar alone chooses the sheets (no
    // toolbar repeats its captions); a sheet name is found ignoring case,
    // "TsSaving" matches none.
    void opens_data()
    {
        QTest::addColumn<QString>("home");
        QTest::addColumn<int>("tab");
        QTest::newRow("TsSaving") << "TsSaving" << 0;
        QTest::newRow("tstLoan") << "tstLoan" << 6;
        QTest::newRow("none") << "" << 0;
    }
    void opens()
    {
        QFETCH(QString, home);
        QFETCH(int, tab);
        VtTestBook book;
        TCalcWindow form(home);
        QCOMPARE(form->windowTitle(), QStringLiteral("理财计算器"));
        QCOMPARE(form->pclmain->currentIndex(), tab);
        QCOMPARE(form->pclmain->count(), 8);
        QStringList captions;
        for (int i = 0; i < form->pclmain->count(); ++i)
            captions << form->pclmain->tabText(i);
        QCOMPARE(captions, QStringList({"储蓄存款", "外汇交易", "基金买卖", "证券买卖", "债券买卖", "个人所得税",
                                        "个人贷款", "还款"}));
        QVERIFY(form->findChildren<QToolBar *>().isEmpty());
        QTest::mouseClick(form->pclmain->tabBar(), Qt::LeftButton, {},
                          form->pclmain->tabBar()->tabRect(3).center());
        QCOMPARE(form->pclmain->currentWidget(), form->tstsecu);
        QCOMPARE(form->vcsavingcurr->currentText(), QStringLiteral("人民币"));
        QCOMPARE(form->vcsavingkind->currentText(), QStringLiteral("整存整取"));
        QCOMPARE(form->vcsavingterm->currentText(), QStringLiteral("三个月"));
        QCOMPARE(form->vcsavingrate->Value(), 1.1);
        QCOMPARE(form->vcsavingbegindate->Date(), TDateTime::Encode(2025, 1, 15));
        QCOMPARE(form->vcsavingenddate->Date(), TDateTime::Encode(2025, 4, 15));
        QCOMPARE(form->vcloandate->Date(), TDateTime::Encode(2025, 1, 15));
    }

    // A lump-sum deposit for a year at a typed 3 %, interest taxed at 20 %.
    void savingInterest()
    {
        VtTestBook book;
        TCalcWindow form;
        Choose(form->vcsavingkind, QStringLiteral("整存整取"));
        Choose(form->vcsavingterm, QStringLiteral("一年"));
        QCOMPARE(form->vcsavingrate->Value(), 1.5);
        QCOMPARE(form->vcsavingenddate->Date(), TDateTime::Encode(2026, 1, 15));
        Retype(form->vcsavingamount, QStringLiteral("10000"));
        Retype(form->vcsavingrate, QStringLiteral("3"));
        Retype(form->vcsavingtaxrate, QStringLiteral("20"));
        Retype(form->vcsavingbegindate, QStringLiteral("2025-01-15"));
        Retype(form->vcsavingenddate, QStringLiteral("2026-01-15"));
        form->btnsaving->click();
        QCOMPARE(form->lblsavinginterest->text(), Money2("300"));
        QCOMPARE(form->lblsavingtax->text(), Money2("60"));
        QCOMPARE(form->lblsavingnet->text(), Money2("240"));
        QCOMPARE(form->lblsavingtotal->text(), Money2("10240"));
        QCOMPARE(form->lblsavingdays->text(), QStringLiteral("360"));
    }

    // "教育储蓄" offers the lump-sum terms; "定活两便" takes the rate of the
    // term it was kept, the demand rate below three months.
    void savingTerms()
    {
        VtTestBook book;
        TCalcWindow form;
        Choose(form->vcsavingkind, QStringLiteral("教育储蓄"));
        QCOMPARE(Items(form->vcsavingterm),
                 QStringList({"三个月", "半年", "一年", "二年", "三年", "五年"}));
        QCOMPARE(form->vcsavingrate->Value(), 1.1);
    }
    void flexibleDeposit_data()
    {
        QTest::addColumn<QString>("withdrawn");
        QTest::addColumn<double>("rate");
        QTest::newRow("400 days") << "2026-02-19" << 1.5;
        QTest::newRow("60 days") << "2025-03-16" << 0.35;
        QTest::newRow("3 years") << "2028-01-15" << 2.75;
    }
    void flexibleDeposit()
    {
        QFETCH(QString, withdrawn);
        QFETCH(double, rate);
        VtTestBook book;
        TCalcWindow form;
        Choose(form->vcsavingkind, QStringLiteral("定活两便"));
        Retype(form->vcsavingbegindate, QStringLiteral("2025-01-15"));
        Retype(form->vcsavingenddate, withdrawn);
        QCOMPARE(form->vcsavingrate->Value(), rate);
    }

    // 10 000 kept 393 days as "定活两便" earns the one-year rate 1.5 %:
    // 163.75, whether the dates were left before the calculation or the
    // withdrawal date was still being typed when it was pressed.
    void flexibleDepositInAnyOrder_data()
    {
        QTest::addColumn<bool>("datesLeft");
        QTest::newRow("dates left first") << true;
        QTest::newRow("withdrawal date typed last, Enter in it") << false;
    }
    void flexibleDepositInAnyOrder()
    {
        QFETCH(bool, datesLeft);
        VtTestBook book;
        TCalcWindow form;
        Choose(form->vcsavingkind, QStringLiteral("定活两便"));
        if (datesLeft) {
            Retype(form->vcsavingbegindate, QStringLiteral("2025-01-15"));
            Retype(form->vcsavingenddate, QStringLiteral("2026-02-18"));
            Retype(form->vcsavingamount, QStringLiteral("10000"));
        }
        if (!datesLeft) {
            Retype(form->vcsavingamount, QStringLiteral("10000"));
            form->vcsavingenddate->setFocus();
            form->vcsavingenddate->selectAll();
            QTest::keyClick(form->vcsavingenddate, Qt::Key_Delete);
            QTest::keyClicks(form->vcsavingenddate, QStringLiteral("2026-02-18"));
            // Enter in a field computes the sheet.
            QTest::keyClick(form->vcsavingenddate, Qt::Key_Return);
        } else {
            form->btnsaving->click();
        }
        QCOMPARE(form->lblsavingdays->text(), QStringLiteral("393"));
        QCOMPARE(form->lblsavinginterest->text(), Money2("163.75"));
    }

    // Fund: subscription and redemption as the ledger's calculator gives.
    void fund()
    {
        VtTestBook book;
        TCalcWindow form;
        Retype(form->vcfundamount, QStringLiteral("10000"));
        Retype(form->vcfundbuyprice, QStringLiteral("1"));
        Retype(form->vcfundsellprice, QStringLiteral("1.1"));
        Retype(form->vcfundsgrate, QStringLiteral("1.5"));
        Retype(form->vcfundshrate, QStringLiteral("0.5"));
        form->btnfund->click();
        QCOMPARE(form->lblfundbuyfee->text(), Money2("147.78"));
        QCOMPARE(form->lblfundshares->text(), Money2("9852.22"));
        // Nothing without a subscription net value.
        Retype(form->vcfundbuyprice, QStringLiteral("0"));
        Retype(form->vcfundamount, QStringLiteral("20000"));
        form->btnfund->click();
        QCOMPARE(form->lblfundbuyfee->text(), Money2("147.78"));
    }

    // Choosing a fund fills its rates and latest net value. The window
    // outlives its book: its choices are its own, and a lookup with no book
    // open finds nothing.
    void fundChoiceAndClosedBook()
    {
        QTemporaryDir dir;
        vttest::TFixtureBook fixture(dir.path() + QStringLiteral("/fixture.vtb"));
        const auto *fund = dynamic_cast<const TOpenFundItem *>(
            fixture.Global()->OpenFundList()->FindItemID(fixture.ObjeID(QStringLiteral("000009"))));
        QVERIFY(fund);
        const QString name = fund->Name();
        const Money sgRate = fund->SgRate(), shRate = fund->ShRate(), price = fund->Price();
        QVERIFY(!price.IsZero());
        TCalcWindow form;
        QCOMPARE(form->vcfundname->currentIndex(), -1);
        Choose(form->vcfundname, name);
        QCOMPARE(Typed(form->vcfundsgrate), sgRate);
        QCOMPARE(Typed(form->vcfundshrate), shRate);
        QCOMPARE(Typed(form->vcfundbuyprice), price);
        QCOMPARE(Typed(form->vcfundsellprice), price);

        fixture.Close();
        QVERIFY(VtGlobalObject() == nullptr);
        Choose(form->vcsavingkind, QStringLiteral("定活两便"));
        QCOMPARE(form->vcsavingterm->count(), 0);
        QCOMPARE(form->vcsavingrate->Value(), 0.0);
        Retype(form->vcsavingenddate, QStringLiteral("2026-02-19"));
        QCOMPARE(form->vcsavingrate->Value(), 0.0);
        Choose(form->vcsavingcurr, QStringLiteral("人民币"));
        Choose(form->vcfundname, name);
        QCOMPARE(Typed(form->vcfundbuyprice), price);
        Choose(form->vcsecuStockType, QStringLiteral("深A股"));
        QCOMPARE(form->vcsecuCommissionRate->Value(), 0.0);
        Retype(form->vcsecushares, QStringLiteral("100"));
        Retype(form->vcsecubuyprice, QStringLiteral("10"));
        form->btnsecu->click();
        QCOMPARE(form->lblsecubuyamount->text(), QStringLiteral("1,000.00"));
    }

    // Securities: shares 0 leave every result; a typed commission rate
    // changes the buy commission only; parts of 0 are left out.
    void securities()
    {
        VtTestBook book;
        TCalcWindow form;
        // On screen, as the user has it when the results come in.
        form->pclmain->setCurrentWidget(form->tstsecu);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.form));
        Choose(form->vcsecuStockType, QStringLiteral("沪A股"));
        const double schedule = form->vcsecuCommissionRate->Value();
        QVERIFY(schedule > 0);
        Retype(form->vcsecubuyprice, QStringLiteral("10"));
        Retype(form->vcsecusellprice, QStringLiteral("12"));
        form->btnsecu->click();
        QCOMPARE(form->vcsecubuyfee->text(), QString());
        QCOMPARE(form->lblsecubuyamount->text(), QString());

        Retype(form->vcsecushares, QStringLiteral("10000"));
        form->btnsecu->click();
        const QString buyFee = form->vcsecubuyfee->text();
        const QString sellFee = form->vcsecusellfee->text();
        QVERIFY2(buyFee.startsWith(QStringLiteral("总费用：")), qPrintable(buyFee));
        QVERIFY2(buyFee.contains(QStringLiteral("\n佣金：")), qPrintable(buyFee));
        QVERIFY2(!buyFee.contains(QStringLiteral("附加费")), qPrintable(buyFee));
        QVERIFY2(!buyFee.contains(QStringLiteral("印花税")), qPrintable(buyFee)); // stamp duty on selling only
        QVERIFY2(sellFee.contains(QStringLiteral("印花税：")), qPrintable(sellFee));
        QCOMPARE(form->lblsecubuyamount->text(), QStringLiteral("100,000.00"));
        QCOMPARE(form->lblsecusellamount->text(), QStringLiteral("120,000.00"));
        // every part of the fees stands apart: "总费用：…" on its line, then
        // "佣金：…；过户费：…"; each line fits the result box, never cut
        for (const QString &fee : {buyFee, sellFee}) {
            const QStringList parts = fee.split(QRegularExpression(QStringLiteral("[；\n]")));
            QVERIFY2(parts.size() >= 2, qPrintable(fee));
            for (const QString &part : parts)
                QVERIFY2(part.count(QStringLiteral("：")) == 1, qPrintable(fee));
        }
        QCoreApplication::processEvents();
        for (QLabel *fee : {form->vcsecubuyfee, form->vcsecusellfee})
            QVERIFY2(fee->height() >= fee->sizeHint().height() && fee->width() >= fee->sizeHint().width(),
                     qPrintable(fee->objectName()));

        Retype(form->vcsecuCommissionRate, QString::number(schedule / 2));
        form->btnsecu->click();
        QVERIFY(form->vcsecubuyfee->text() != buyFee);
        QCOMPARE(form->vcsecusellfee->text(), sellFee);
    }

    // Bonds: a term of 0 years computes nothing.
    void bond()
    {
        VtTestBook book;
        TCalcWindow form;
        Retype(form->vcbondamount, QStringLiteral("10000"));
        Retype(form->vcbondrate, QStringLiteral("4"));
        Retype(form->vcbondterm, QStringLiteral("0"));
        form->btnbond->click();
        QCOMPARE(form->lblbondtotalinterest->text(), QString());
        Retype(form->vcbondterm, QStringLiteral("3"));
        form->btnbond->click();
        QCOMPARE(form->lblbondtotalinterest->text(), Money2("1200"));
        QCOMPARE(form->lblbondtotal->text(), Money2("11200"));
    }

    // Income tax over the test's brackets: the bracket is found for the
    // income less the threshold, the taxable amount comes from TaxBase.
    void incomeTax_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("wageBase");
        QTest::addColumn<QString>("income");
        QTest::addColumn<QString>("taxable");
        QTest::addColumn<QString>("tax");
        QTest::newRow("wages 5000") << "工资、薪金所得" << "3500" << "5000" << "1500" << "45";
        QTest::newRow("wages 10000") << "工资、薪金所得" << "3500" << "10000" << "6500" << "745";
        // The threshold shown is the one used, also where the bracket names
        // none.
        QTest::newRow("empty TaxBase") << "工资、薪金所得" << "" << "5000" << "1500" << "45";
        QTest::newRow("percent TaxBase") << "劳务报酬所得" << "" << "10000" << "8000" << "1600";
    }
    void incomeTax()
    {
        QFETCH(QString, type);
        QFETCH(QString, wageBase);
        QFETCH(QString, income);
        QFETCH(QString, taxable);
        QFETCH(QString, tax);
        VtTestBook book;
        TGlobalObject &g = *VtGlobalObject();
        const auto row = [&g](const QString &code, const QString &name, int cls, int bottom, int top, int rate,
                              int deduct, const QString &base) {
            g.ExecSql(QStringLiteral("INSERT INTO InfoTax (StandardCode,ItemName,ItemClass,BottomAmount,TopAmount,"
                                     "TaxRate,DeductAmount,TaxBase) VALUES (:c,:n,:k,:b,:t,:r,:d,:x)"),
                      QVariantList{code, name, cls, bottom, top, rate, deduct, base});
        };
        row(QStringLiteral("01"), QStringLiteral("工资、薪金所得"), 0, 0, 0, 0, 0, QString());
        row(QStringLiteral("01"), QStringLiteral("不超过1500元"), 1, 0, 1500, 3, 0, wageBase);
        row(QStringLiteral("01"), QStringLiteral("1500元至4500元"), 1, 1500, 4500, 10, 105, wageBase);
        row(QStringLiteral("01"), QStringLiteral("4500元至9000元"), 1, 4500, 9000, 20, 555, wageBase);
        row(QStringLiteral("02"), QStringLiteral("劳务报酬所得"), 0, 0, 0, 0, 0, QString());
        row(QStringLiteral("02"), QStringLiteral("4000元至25000元"), 1, 4000, 25000, 20, 0, QStringLiteral("20％"));
        TCalcWindow form;
        QCOMPARE(Items(form->vctaxstandardcode), QStringList({"工资、薪金所得", "劳务报酬所得"}));
        Choose(form->vctaxstandardcode, type);
        QCOMPARE(!form->vctaxbase->isHidden(), type == QStringLiteral("工资、薪金所得"));
        Retype(form->vctaxincome, income);
        form->btntax->click();
        QCOMPARE(form->lbltaxnetamount->text(), Money2(qPrintable(taxable)));
        QCOMPARE(form->lbltaxresult->text(), Money2(qPrintable(tax)));
    }

    // Without income types (the template book has none) nothing is
    // computed, and the tab says why and how to get the table.
    void incomeTaxWithoutTypes()
    {
        VtTestBook book;
        TCalcWindow form;
        QCOMPARE(form->vctaxstandardcode->count(), 0);
        QVERIFY(form->lbltaxnote->text().contains(QStringLiteral("理财资料更新")));
        Retype(form->vctaxincome, QStringLiteral("5000"));
        form->btntax->click();
        QCOMPARE(form->lbltaxresult->text(), QString());
        QVERIFY(!form->lbltaxnote->isHidden());
        QVERIFY(form->lbltaxnote->text().startsWith(QStringLiteral("没有个人所得税税率表")));
    }

    // A wage table whose threshold is 5000 and whose top bracket has no
    // upper bound (0), installed as reference data: the window shows and
    // uses the table's threshold unless another is typed, the top bracket
    // holds every income above its floor, and a table that cannot be read
    // (or has no bracket for the income) is refused with the reason.
    void incomeTaxByTheInstalledTable_data()
    {
        QTest::addColumn<QString>("typedBase"); // empty: the table's
        QTest::addColumn<QString>("income");
        QTest::addColumn<QString>("badBase");   // TaxBase of every bracket
        QTest::addColumn<bool>("brackets");
        QTest::addColumn<QString>("shownBase");
        QTest::addColumn<QString>("taxable");
        QTest::addColumn<QString>("tax");
        QTest::addColumn<QString>("note");
        const QString none;
        QTest::newRow("8000, the table's base") << none << "8000" << none << true << "5,000.00" << "3,000.00" << "90.00"
                                                << none;
        QTest::newRow("8000, 3500 typed") << "3500" << "8000" << none << true << "3,500.00" << "4,500.00" << "240.00"
                                          << none;
        QTest::newRow("100000, the open top bracket")
            << none << "100000" << none << true << "5,000.00" << "95,000.00" << "27,590.00" << none;
        QTest::newRow("under the threshold") << none << "4000" << none << true << "5,000.00" << "0.00" << "0.00"
                                             << none;
        QTest::newRow("a base that cannot be read") << none << "8000" << "五千" << true << none << none << none
                                                    << "税率表无法识别";
        QTest::newRow("a table without brackets") << "5000" << "8000" << none << false << none << none << none
                                                  << "税率表中没有适用于";
    }
    void incomeTaxByTheInstalledTable()
    {
        QFETCH(QString, typedBase);
        QFETCH(QString, income);
        QFETCH(QString, badBase);
        QFETCH(bool, brackets);
        QFETCH(QString, shownBase);
        QFETCH(QString, taxable);
        QFETCH(QString, tax);
        QFETCH(QString, note);
        VtTestBook book;
        TGlobalObject &g = *VtGlobalObject();
        const auto row = [&g](const QString &name, int cls, int bottom, int top, int rate, int deduct,
                              const QString &base) {
            g.ExecSql(QStringLiteral("INSERT INTO InfoTax (StandardCode,ItemName,ItemClass,BottomAmount,TopAmount,"
                                     "TaxRate,DeductAmount,TaxBase) VALUES ('01',:n,:k,:b,:t,:r,:d,:x)"),
                      QVariantList{name, cls, bottom, top, rate, deduct, base});
        };
        const QString base = badBase.isEmpty() ? QStringLiteral("5000") : badBase;
        row(QStringLiteral("工资、薪金所得"), 0, 0, 0, 0, 0, QString());
        if (brackets) {
            const int bounds[] = {0, 3000, 12000, 25000, 35000, 55000, 80000, 0};
            const int rates[] = {3, 10, 20, 25, 30, 35, 45};
            const int deducts[] = {0, 210, 1410, 2660, 4410, 7160, 15160};
            for (int i = 0; i < 7; ++i)
                row(QStringLiteral("第%1级").arg(i + 1), 1, bounds[i], bounds[i + 1], rates[i], deducts[i], base);
        }
        TCalcWindow form;
        Choose(form->vctaxstandardcode, QStringLiteral("工资、薪金所得"));
        if (!typedBase.isEmpty())
            Retype(form->vctaxbase, typedBase);
        Retype(form->vctaxincome, income);
        form->btntax->click();
        QCOMPARE(form->lbltaxbase->text(), shownBase);
        QCOMPARE(form->lbltaxnetamount->text(), taxable);
        QCOMPARE(form->lbltaxresult->text(), tax);
        if (note.isEmpty())
            QVERIFY(form->lbltaxnote->isHidden());
        else
            QVERIFY2(form->lbltaxnote->text().startsWith(note), qPrintable(form->lbltaxnote->text()));
    }

    // Loans: both methods, then both schedules on tab 7.
    void loanSchedules_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("months");
        QTest::addColumn<QString>("interval");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QStringList>("firstDates");
        QTest::newRow("quarterly") << "2025-01-15" << "120" << "每季" << 40
                                   << QStringList({"2025-04-15", "2025-07-15", "2025-10-15"});
        QTest::newRow("month ends") << "2025-01-31" << "12" << "每月" << 12
                                    << QStringList({"2025-02-28", "2025-03-31", "2025-04-30"});
    }
    void loanSchedules()
    {
        QFETCH(QString, date);
        QFETCH(QString, months);
        QFETCH(QString, interval);
        QFETCH(int, rows);
        QFETCH(QStringList, firstDates);
        VtTestBook book;
        TCalcWindow form;
        QVERIFY(!form->lblbxtable->isEnabled());
        Retype(form->vcloanamount, QStringLiteral("100000"));
        Retype(form->vcloanterm, months);
        Retype(form->vcloanrate, QStringLiteral("4.9"));
        Choose(form->vcloaninterval, interval);
        Retype(form->vcloandate, date);
        form->btnloanClick();
        QVERIFY(!form->lblbxinterest->text().isEmpty());
        QVERIFY(form->lblbxtable->isEnabled() && form->lblbjtable->isEnabled());

        for (bool equalPrincipal : {false, true}) {
            (equalPrincipal ? form->lblbjtable : form->lblbxtable)->Clicked();
            QCOMPARE(form->pclmain->currentWidget(), form->tstloantable);
            VtGrid *grid = form->GridLoan;
            QCOMPARE(grid->RowCount(), rows + 1);
            QStringList dates;
            for (int r = 1; r <= 3; ++r)
                dates << grid->Cells(1, r);
            QCOMPARE(dates, firstDates);
            // Equal instalments: the last one takes whatever principal is
            // left, so the principal adds up to the loan exactly.
            Money principal;
            for (int r = 1; r <= rows; ++r)
                principal += grid->CellMoney(3, r);
            if (!equalPrincipal)
                QCOMPARE(principal, Money::FromUnits(100000));
            QCOMPARE(grid->Cells(5, rows), QStringLiteral("0.00"));
        }
    }

    // The loan term is bounded: 50 years are taken and give the whole
    // schedule; a longer term, one below zero or one shorter than the
    // repayment interval is refused at the field, and what was computed
    // before stays.
    void loanTerms_data()
    {
        QTest::addColumn<QString>("term");
        QTest::addColumn<QString>("interval");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<int>("rows");
        const QString tooLong = QStringLiteral("贷款期限应在1到600个月（50年）之间");
        QTest::newRow("50 years monthly") << "600" << "每月" << QString() << 600;
        QTest::newRow("50 years yearly") << "600" << "每年" << QString() << 50;
        QTest::newRow("one month more") << "601" << "每月" << tooLong << 0;
        QTest::newRow("3000 years") << "36000" << "每月" << tooLong << 0;
        QTest::newRow("past an int") << "20000000000" << "每月" << tooLong << 0;
        QTest::newRow("below zero") << "-12" << "每月" << tooLong << 0;
        QTest::newRow("shorter than a quarter") << "2" << "每季"
                                                << QStringLiteral("贷款期限短于一个还款周期（每季），没有可还的一期") << 0;
        QTest::newRow("13 months half-yearly") << "13" << "每半年"
                                               << QStringLiteral("贷款期限应为还款周期（每半年）的整数倍") << 0;
    }
    void loanTerms()
    {
        QFETCH(QString, term);
        QFETCH(QString, interval);
        QFETCH(QString, refusal);
        QFETCH(int, rows);
        VtTestBook book;
        TCalcWindow form(QStringLiteral("tstloan"));
        TVtHintBalloonControl::CloseHintBalloons();
        Retype(form->vcloanamount, QStringLiteral("100000"));
        Retype(form->vcloanrate, QStringLiteral("4.9"));
        Retype(form->vcloanterm, QStringLiteral("12"));
        form->btnloan->click();
        const QString twelveMonths = form->lblbxinterest->text();
        QVERIFY(!twelveMonths.isEmpty());
        form->lblbxtable->Clicked();
        QCOMPARE(form->GridLoan->RowCount(), 13);

        Choose(form->vcloaninterval, interval);
        Retype(form->vcloanterm, term);
        form->btnloan->click();
        if (!refusal.isEmpty()) {
            QVERIFY(!TVtHintBalloon::Balloons().isEmpty());
            QCOMPARE(TVtHintBalloon::Balloons().last()->Settings().value(QStringLiteral("Text")), refusal);
            QCOMPARE(form->lblbxinterest->text(), twelveMonths);
            // The schedule's link asks the same and leaves the schedule.
            TVtHintBalloonControl::CloseHintBalloons();
            form->lblbxtable->Clicked();
            QVERIFY(!TVtHintBalloon::Balloons().isEmpty());
            QCOMPARE(form->GridLoan->RowCount(), 13);
            TVtHintBalloonControl::CloseHintBalloons();
            return;
        }
        QVERIFY(TVtHintBalloon::Balloons().isEmpty());
        QVERIFY(form->lblbxinterest->text() != twelveMonths);
        for (TVtNavLabel *link : {form->lblbjtable, form->lblbxtable}) {
            link->Clicked();
            VtGrid *grid = form->GridLoan;
            QCOMPARE(grid->RowCount(), rows + 1);
            QCOMPARE(grid->Cells(1, rows), QStringLiteral("2075-01-15"));
        }
        // Equal instalments: the last one clears the loan.
        Money principal;
        for (int r = 1; r <= rows; ++r)
            principal += form->GridLoan->CellMoney(3, r);
        QCOMPARE(principal, Money::FromUnits(100000));
        QCOMPARE(form->GridLoan->Cells(5, rows), QStringLiteral("0.00"));
    }

    // The repayment table row by row against figures worked out by hand:
    // each instalment is its principal and its interest, the principal left
    // follows from the row before, and the last row leaves 0.00; an
    // interest-free loan repays equal shares.
    void loanTableReconciles_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<bool>("equalPrincipal");
        QTest::addColumn<QStringList>("first"); // 还款金额|本金|利息|剩余本金 of row 1
        QTest::addColumn<QStringList>("last");
        QTest::newRow("12000 at 6 %, equal instalments")
            << "12000" << "6" << false << QStringList{"1,032.80", "972.80", "60.00", "11,027.20"}
            << QStringList{"1,032.80", "1,027.66", "5.14", "0.00"};
        QTest::newRow("12000 at 6 %, equal principal")
            << "12000" << "6" << true << QStringList{"1,060.00", "1,000.00", "60.00", "11,000.00"}
            << QStringList{"1,005.00", "1,000.00", "5.00", "0.00"};
        QTest::newRow("120000 free of interest")
            << "120000" << "0" << false << QStringList{"10,000.00", "10,000.00", "0.00", "110,000.00"}
            << QStringList{"10,000.00", "10,000.00", "0.00", "0.00"};
    }
    void loanTableReconciles()
    {
        QFETCH(QString, amount);
        QFETCH(QString, rate);
        QFETCH(bool, equalPrincipal);
        QFETCH(QStringList, first);
        QFETCH(QStringList, last);
        VtTestBook book;
        TCalcWindow form(QStringLiteral("tstloan"));
        Retype(form->vcloanamount, amount);
        Retype(form->vcloanrate, rate);
        Retype(form->vcloanterm, QStringLiteral("12"));
        form->btnloan->click();
        (equalPrincipal ? form->lblbjtable : form->lblbxtable)->Clicked();
        VtGrid *grid = form->GridLoan;
        QCOMPARE(grid->RowCount(), 13);
        const auto row = [grid](int r) {
            return QStringList{grid->Cells(2, r), grid->Cells(3, r), grid->Cells(4, r), grid->Cells(5, r)};
        };
        QCOMPARE(row(1), first);
        QCOMPARE(row(12), last);
        Money left = *Money::Parse(amount);
        for (int r = 1; r <= 12; ++r) {
            QCOMPARE(grid->CellMoney(2, r), grid->CellMoney(3, r) + grid->CellMoney(4, r));
            left -= grid->CellMoney(3, r);
            QCOMPARE(grid->CellMoney(5, r), left);
        }
    }

    // A loan without an amount, or with one below zero, or a rate below
    // zero computes nothing and says why at the field.
    void loanInputsRefused_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("no amount") << "" << "4.9" << "请输入贷款金额（大于0）";
        QTest::newRow("an amount below zero") << "-10000" << "4.9" << "请输入贷款金额（大于0）";
        QTest::newRow("a rate below zero") << "10000" << "-1" << "年利率不能小于0";
    }
    void loanInputsRefused()
    {
        QFETCH(QString, amount);
        QFETCH(QString, rate);
        QFETCH(QString, refusal);
        VtTestBook book;
        TCalcWindow form(QStringLiteral("tstloan"));
        TVtHintBalloonControl::CloseHintBalloons();
        Retype(form->vcloanamount, amount);
        Retype(form->vcloanrate, rate);
        Retype(form->vcloanterm, QStringLiteral("12"));
        form->btnloan->click();
        QVERIFY(!TVtHintBalloon::Balloons().isEmpty());
        QCOMPARE(TVtHintBalloon::Balloons().last()->Settings().value(QStringLiteral("Text")), refusal);
        QCOMPARE(form->lblbxmonth->text(), QString());
        QVERIFY(!form->lblbxtable->isEnabled());
        TVtHintBalloonControl::CloseHintBalloons();
    }

    // Tab walks the savings sheet top to bottom to its button; Enter in a
    // field computes the sheet shown; Escape closes the window.
    void keyboard()
    {
        VtTestBook book;
        TCalcWindow form;
        QApplication::setActiveWindow(form.form);
        QVERIFY(QTest::qWaitForWindowActive(form.form));
        form->vcsavingkind->setFocus(Qt::TabFocusReason);
        QStringList reached;
        for (int i = 0; i < 9 && QApplication::focusWidget(); ++i) {
            reached << Control(QApplication::focusWidget());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QCOMPARE(reached, QStringList({"vcsavingkind", "vcsavingcurr", "vcsavingamount", "vcsavingterm", "vcsavingrate",
                                       "vcsavingtaxrate", "vcsavingbegindate", "vcsavingenddate", "btnsaving"}));

        Retype(form->vcsavingamount, QStringLiteral("10000"));
        QTest::keyClick(form->vcsavingamount, Qt::Key_Return);
        QVERIFY(!form->lblsavinginterest->text().isEmpty());
        QCOMPARE(form->lblsavingdays->text(), QStringLiteral("90"));

        // The tab bar from the keyboard: Ctrl+Tab walks to the loan sheet.
        form->pclmain->tabBar()->setFocus(Qt::TabFocusReason);
        for (int i = 0; i < 6; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(form->pclmain->currentWidget(), form->tstloan);
        Retype(form->vcloanamount, QStringLiteral("100000"));
        Retype(form->vcloanterm, QStringLiteral("12"));
        Retype(form->vcloanrate, QStringLiteral("4.9"));
        QTest::keyClick(form->vcloanrate, Qt::Key_Enter, Qt::KeypadModifier);
        QVERIFY(!form->lblbxinterest->text().isEmpty());
        QVERIFY(form->lblbxtable->isEnabled());
        // Enter on a schedule link opens the schedule, not the calculator.
        form->lblbjtable->setFocus(Qt::TabFocusReason);
        QTest::keyClick(form->lblbjtable, Qt::Key_Return);
        QCOMPARE(form->pclmain->currentWidget(), form->tstloantable);
        QCOMPARE(form->GridLoan->RowCount(), 13);

        QTest::keyClick(form->GridLoan, Qt::Key_Escape);
        QVERIFY(!form->isVisible());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(form.form.isNull());
        QVERIFY(MoneyCalcForm() == nullptr);
    }
};

VT_TEST_CLASS(TestMoneyCalc)
#include "tst_moneycalc.moc"
