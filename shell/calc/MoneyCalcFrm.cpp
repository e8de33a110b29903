/*
 * Builds a window of calculator tabs and works out their results from what the user types. The
 * constructor creates the tabs first and then fills their choices from the open book. A tab's
 * button reads the edits through Typed, computes, mostly through TCalcInterest, TCalcSecu or
 * TCalcTax, and writes the result labels. Rates and fees are looked up in the book and can mostly
 * be typed over; the book is read, not changed. The loan tab also feeds the last tab, the
 * repayment schedule, which is worked out anew from the loan tab's edits.
 */
#include "MoneyCalcFrm.h"

#include "ModalFrm.h"
#include "VtCalc.h"
#include "VtCalcEdit.h"
#include "VtDateEdit.h"
#include "VtError.h"
#include "VtGlobal.h"
#include "VtGrid.h"
#include "VtTBXControls.h"
#include "VtTheme.h"
#include "VtTransact.h"
#include "VtTranObjectCurrency.h"
#include "VtTranObjectSecurity.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QKeyEvent>
#include <QShowEvent>
#include <QTabWidget>
#include <cmath>
#include <iterator>

namespace {

// A QPointer turns null by itself when the form is destroyed, which matters because the form
// deletes itself on close.
QPointer<TMoneyCalcForm> g_moneyCalcForm;

// The book the lookups read: the one open now, if any. With none they find
// no row, as a book without reference data.
TGlobalObject *LookupBook()
{
    return VtGlobalObject();
}

// The first value a lookup finds; null without a row or a book.
QVariant LookupValue(const QString &ASql, const QVariantList &AParams)
{
    TGlobalObject *book = LookupBook();
    return book ? book->SqlOneValue(ASql, AParams) : QVariant();
}

const QString kNoTaxTable = QStringLiteral("没有个人所得税税率表，无法计算：请先用“理财资料更新”联网更新税率表。");

// The single way from an edit to a calculation. Passing through Money gives typed values the same
// rounding as amounts read from the book, so the two can be compared and added exactly.
Money Typed(TVtCalcEdit *AEdit)
{
    return Money::FromDouble(AEdit->Value());
}

// A rate in percent as the calculators take it: rounded to four decimals.
float Rate(TVtCalcEdit *AEdit)
{
    return float(Typed(AEdit).ToDouble());
}

// A loan's rate: the loan schedules work in double precision.
double LoanRate(TVtCalcEdit *AEdit)
{
    return Typed(AEdit).ToDouble();
}

// The longest terms the calculators take: a loan of 50 years, a bond of 100.
// Beyond them a schedule would only grow without telling anything.
constexpr int kMaxLoanMonths = 600;
constexpr int kMaxBondYears = 100;

// A whole term typed into the edit, 0 when none is. A term past the bound,
// or below zero, is refused at the field and gives -1: it is checked as a
// double, before it becomes an int.
int TypedTerm(TVtCalcEdit *AEdit, int AMax, const QString &AError)
{
    // The fraction is dropped before the bounds are checked: 12.9 counts as 12, and 600.9 still
    // passes a maximum of 600.
    const double value = std::trunc(AEdit->Value());
    // The isfinite test is needed for a value that is not a number, for which both comparisons are
    // false and the conversion to int below would be undefined.
    if (value < 0 || value > AMax || !std::isfinite(value)) {
        VtRefuseTypedText(AEdit, AError);
        return -1;
    }
    return int(value);
}

QString Amount(Money AValue)
{
    return VtFormatMoney(AValue);
}

// "佣金：5.00" for a part that is not 0; nothing for 0.
QString FeePart(const QString &ALabel, Money AValue)
{
    return AValue.IsZero() ? QString() : ALabel + QStringLiteral("：") + VtFormatMoney(AValue);
}

// The total on its own line, then the parts three to a line, set apart by
// "；": lines of their own rather than one line wrapped by the label, whose
// taller height the calculator's nested forms would not make room for.
QString FeeLines(Money ATotal, const QStringList &AParts)
{
    QStringList lines{QStringLiteral("总费用：") + VtFormatMoney(ATotal)};
    // Empty parts go before the grouping, so a fee of 0 leaves no gap. With four parts left the
    // text has three lines: the total, three parts, then one part.
    QStringList parts;
    for (const QString &part : AParts)
        if (!part.isEmpty())
            parts << part;
    for (qsizetype i = 0; i < parts.size(); i += 3)
        lines << parts.mid(i, 3).join(QStringLiteral("；"));
    return lines.join(QLatin1Char('\n'));
}

// The object name given here and in the next three helpers is the widget's identity for findChild
// and style sheets; it equals the name of the member that holds the widget.
TVtCalcEdit *NewNumber(QWidget *AParent, const char *AName, int ADecimals = 2)
{
    auto *edit = new TVtCalcEdit(AParent);
    edit->setObjectName(QString::fromLatin1(AName));
    edit->SetDecimalPlaces(ADecimals);
    return edit;
}

TVtDateEdit *NewDate(QWidget *AParent, const char *AName)
{
    auto *edit = new TVtDateEdit(AParent);
    edit->setObjectName(QString::fromLatin1(AName));
    return edit;
}

QComboBox *NewChoice(QWidget *AParent, const char *AName, const QStringList &AItems = {})
{
    auto *combo = new QComboBox(AParent);
    combo->setObjectName(QString::fromLatin1(AName));
    combo->addItems(AItems);
    return combo;
}

QPushButton *NewButton(QWidget *AParent, const char *AName, const QString &ACaption)
{
    auto *button = new QPushButton(ACaption, AParent);
    button->setObjectName(QString::fromLatin1(AName));
    return button;
}

// One calculator sheet: the inputs on the left with the button under them,
// the results in a group on the right.
struct TSheet
{
    // Plain pointers into Qt's widget tree: the page owns what they point to, so a TSheet can be a
    // local of a Build method and vanish at its end while the widgets live on.
    QWidget *Page = nullptr;
    QFormLayout *Inputs = nullptr;
    QFormLayout *Results = nullptr;
    QBoxLayout *Buttons = nullptr;
    QGroupBox *ResultBox = nullptr;

    // Adds the finished page as the next tab, so the order in which sheets are constructed is the
    // order of the tabs, on which CurrentCalcButton depends.
    TSheet(QTabWidget *ATabs, const char *AName, const QString &ACaption)
    {
        Page = new QWidget(ATabs);
        Page->setObjectName(QString::fromLatin1(AName));
        auto *row = new QHBoxLayout(Page);
        row->setContentsMargins(VtThemeMetric::DialogMargin, VtThemeMetric::DialogMargin, VtThemeMetric::DialogMargin,
                                VtThemeMetric::DialogMargin);
        row->setSpacing(VtThemeMetric::DialogMargin * 2);
        // The columns' own spacing, or the forms would take the gap
        // between the columns as the gap between their rows.
        auto *left = new QVBoxLayout();
        left->setSpacing(VtThemeMetric::Spacing);
        Inputs = new QFormLayout();
        left->addLayout(Inputs);
        Buttons = new QHBoxLayout();
        // The stretch before the button pushes it to the right edge. The stretches that close the
        // two columns take the spare height, so that the forms stay at the top.
        Buttons->addStretch(1);
        left->addLayout(Buttons);
        left->addStretch(1);
        row->addLayout(left, 2);
        ResultBox = new QGroupBox(QStringLiteral("计算结果"), Page);
        Results = new QFormLayout(ResultBox);
        auto *right = new QVBoxLayout();
        right->setSpacing(VtThemeMetric::Spacing);
        right->addWidget(ResultBox);
        right->addStretch(1);
        row->addLayout(right, 3);
        ATabs->addTab(Page, ACaption);
    }
    void Input(const QString &ACaption, QWidget *AField) const
    {
        Inputs->addRow(VtFormLabel(ACaption), AField);
    }
    // Without ALayout the row goes into the sheet's own result form; BuildSecu and BuildLoan pass
    // the form of a nested group box instead. The label starts as a child of ResultBox and is
    // moved to the group's widget by addRow.
    QLabel *Result(const char *AName, const QString &ACaption, QFormLayout *ALayout = nullptr) const
    {
        auto *label = new QLabel(ResultBox);
        label->setObjectName(QString::fromLatin1(AName));
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setMinimumWidth(140);
        (ALayout ? ALayout : Results)->addRow(VtFormLabel(ACaption), label);
        return label;
    }
};

// The position is the kind: the combo is filled in this order, its index is cast to TDepoType, and
// TDepoType values index this array. The texts are also the BrType searched for in InfoBankRate.
// Changing the order or a text therefore breaks the calculation or the rate lookup.
const char *const kSavingKinds[] = {"整存整取", "零存整取", "定活两便", "存本取息",
                                    "整存零取", "教育储蓄", "活期存款", "通知存款"};

// The default fee schedule of a security type; all 0 without a row.
TSecuFeeRate DefaultFeeRate(const QString &AType)
{
    // Pairs a column name with the member it fills, so a further fee needs one more entry here and
    // no change to the loop below.
    static const std::pair<const char *, Money TSecuFeeRate::*> columns[] = {
        {"BuyTaxRate", &TSecuFeeRate::BuyTaxRate},     {"SellTaxRate", &TSecuFeeRate::SellTaxRate},
        {"BuyCommRate", &TSecuFeeRate::BuyCommRate},   {"MinBuyComm", &TSecuFeeRate::MinBuyComm},
        {"SellCommRate", &TSecuFeeRate::SellCommRate}, {"MinSellComm", &TSecuFeeRate::MinSellComm},
        {"SpecialFee", &TSecuFeeRate::SpecialFee},     {"AccountRate", &TSecuFeeRate::AccountRate},
        {"MinAccount", &TSecuFeeRate::MinAccount},     {"SettleRate", &TSecuFeeRate::SettleRate},
        {"MaxSettle", &TSecuFeeRate::MaxSettle},       {"ManageRate", &TSecuFeeRate::ManageRate},
    };
    TSecuFeeRate rates;
    TGlobalObject *book = LookupBook();
    if (!book)
        return rates;
    TGlobalObject &global = *book;
    // AcctFeeID=0 picks the default schedule of the type. Of several matching rows the first would
    // be taken.
    TVtQueryPtr q = global.OpenSql(QStringLiteral("SELECT * FROM InfoSecurityFee WHERE AcctFeeID=0 AND ItemName=:ItemName"),
                                   QVariantList{AType});
    q->First();
    if (!q->Eof())
        for (const auto &[name, member] : columns)
            rates.*member = NullToCurr(q->Value(QString::fromLatin1(name)));
    global.CloseSql(q);
    return rates;
}

} // namespace

// The order matters: the Build methods create the widgets that the rest of the constructor fills,
// and the fill code chooses the currency before the savings rates, which are searched by currency
// name. Unlike the lookups, which manage without a book, this asks for the open one through
// VtRequireGlobal.
TMoneyCalcForm::TMoneyCalcForm(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("MoneyCalcForm"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("理财计算器"));

    pclmain = new QTabWidget(this);
    pclmain->setObjectName(QStringLiteral("pclmain"));
    setCentralWidget(pclmain);
    // The first seven calls follow the order of the buttons in CurrentCalcButton, which finds the
    // button by tab index. The schedule comes last because it has no button.
    BuildSaving();
    BuildForeign();
    BuildFund();
    BuildSecu();
    BuildBond();
    BuildTax();
    BuildLoan();
    BuildLoanTable();

    // Creation: the income types, the base currency, today, its rates.
    TGlobalObject &global = VtRequireGlobal();
    // Rows with ItemClass 0 are the income types and go into the combo with their code as data;
    // the other rows are the tax brackets, which btntaxClick searches by that code.
    TVtQueryPtr q = global.OpenSql(QStringLiteral("SELECT * FROM InfoTax WHERE ItemClass=0"));
    for (q->First(); !q->Eof(); q->Next())
        vctaxstandardcode->addItem(NullToStr(q->Value(QStringLiteral("ItemName"))),
                                   NullToStr(q->Value(QStringLiteral("StandardCode"))));
    global.CloseSql(q);
    // A combo box selects its first item by itself when it is filled, so the selection is taken
    // back: the user has to choose an income type.
    vctaxstandardcode->setCurrentIndex(-1);
    // Called directly because with an empty table the index was -1 all along, no change signal
    // came, and the threshold field would stay visible.
    vctaxstandardcodeChange();
    // The threshold of the installed table, until the user types another.
    if (const std::optional<Money> base = TableWageBase())
        vctaxbase->SetValue(base->ToDouble());
    // A new book has no tax table until the reference data is updated.
    if (vctaxstandardcode->count() == 0)
        ShowTaxNote(kNoTaxTable);
    // The currencies and funds as they are now, the base currency chosen.
    if (const TCurrency *currencies = global.CurrencyList())
        for (int i = 0; i < currencies->Count(); ++i)
            for (QComboBox *combo : {vcsavingcurr, vcforeignsellcurr, vcforeignbuycurr})
                combo->addItem(currencies->Items(i)->Name(), currencies->Items(i)->ID());
    // findData gives -1 when the base currency is not in the list, which leaves the combo without
    // a selection.
    for (QComboBox *combo : {vcsavingcurr, vcforeignsellcurr, vcforeignbuycurr})
        combo->setCurrentIndex(combo->findData(global.Code().SC_BASECURR()));
    if (const TOpenFund *funds = global.OpenFundList())
        for (int i = 0; i < funds->Count(); ++i)
            if (const auto *fund = dynamic_cast<const TOpenFundItem *>(funds->Items(i)))
                vcfundname->addItem(fund->Name(), QVariantList{ToVariant(fund->SgRate()), ToVariant(fund->ShRate()),
                                                               ToVariant(fund->Price())});
    // Takes back the automatic selection of the first fund; otherwise its name would show while
    // its rates are not in the edits.
    vcfundname->setCurrentIndex(-1);
    vcsavingbegindate->SetDate(TDateTime::Today());
    vcsavingenddate->SetDate(TDateTime::Today().AddMonths(12));
    // The savings combos are connected to activated, which reacts to the user only, so the terms
    // and the rate for the initial choice are fetched by this call. It has to follow the choice of
    // the currency.
    vcsavingkindChange();
    vcloandate->SetDate(TDateTime::Today());
    resize(760, 480);
}

TMoneyCalcForm::~TMoneyCalcForm() = default;

// The start page is chosen here and not in the constructor, because ShowMoneyCalcForm sets
// HomePage between construction and show. FShown limits this to the first time, so a window hidden
// and shown again keeps the user's tab. A name that fits no page leaves the first tab in front.
void TMoneyCalcForm::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (FShown)
        return;
    FShown = true;
    for (int i = 0; i < pclmain->count(); ++i)
        if (pclmain->widget(i)->objectName().compare(HomePage, Qt::CaseInsensitive) == 0)
            pclmain->setCurrentIndex(i);
}

void TMoneyCalcForm::keyPressEvent(QKeyEvent *event)
{
    // The keypad's Enter arrives with KeypadModifier, so it has to be let through beside the plain
    // keys. With Ctrl, Alt or Shift held, the key goes to the base class.
    if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
        if (event->key() == Qt::Key_Escape) {
            event->accept();
            close();
            return;
        }
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            // On the schedule tab there is no button, and Enter falls through to the base class.
            if (QPushButton *button = CurrentCalcButton()) {
                event->accept();
                button->click();
                return;
            }
        }
    }
    QMainWindow::keyPressEvent(event);
}

// The array has to stay in step with the tabs. The schedule is tab 7, past its seven entries 0 to
// 6, and the tab index is -1 without tabs; both give null.
QPushButton *TMoneyCalcForm::CurrentCalcButton() const
{
    QPushButton *const buttons[] = {btnsaving, btnforeign, btnfund, btnsecu, btnbond, btntax, btnloan};
    const int tab = pclmain->currentIndex();
    return tab >= 0 && tab < int(std::size(buttons)) ? buttons[tab] : nullptr;
}

// --- savings -------------------------------------------------------------------------

void TMoneyCalcForm::BuildSaving()
{
    TSheet sheet(pclmain, "tstsaving", QStringLiteral("储蓄存款"));
    tstsaving = sheet.Page;
    QStringList kinds;
    for (const char *kind : kSavingKinds)
        kinds << QString::fromUtf8(kind);
    vcsavingkind = NewChoice(tstsaving, "vcsavingkind", kinds);
    vcsavingcurr = NewChoice(tstsaving, "vcsavingcurr");
    vcsavingamount = NewNumber(tstsaving, "vcsavingamount");
    vcsavingterm = NewChoice(tstsaving, "vcsavingterm");
    vcsavingrate = NewNumber(tstsaving, "vcsavingrate", 4);
    VtMakePercentEdit(vcsavingrate);
    vcsavingtaxrate = NewNumber(tstsaving, "vcsavingtaxrate", 4);
    VtMakePercentEdit(vcsavingtaxrate);
    vcsavingbegindate = NewDate(tstsaving, "vcsavingbegindate");
    vcsavingenddate = NewDate(tstsaving, "vcsavingenddate");
    sheet.Input(QStringLiteral("存款种类"), vcsavingkind);
    sheet.Input(QStringLiteral("币种"), vcsavingcurr);
    sheet.Input(QStringLiteral("存款金额"), vcsavingamount);
    sheet.Input(QStringLiteral("存期"), vcsavingterm);
    sheet.Input(QStringLiteral("年利率%"), vcsavingrate);
    sheet.Input(QStringLiteral("利息税率%"), vcsavingtaxrate);
    sheet.Input(QStringLiteral("存入日期"), vcsavingbegindate);
    sheet.Input(QStringLiteral("支取日期"), vcsavingenddate);
    btnsaving = NewButton(tstsaving, "btnsaving", QStringLiteral("计算利息"));
    sheet.Buttons->addWidget(btnsaving);
    lblsavinginterest = sheet.Result("lblsavinginterest", QStringLiteral("利息总额"));
    lblsavingtax = sheet.Result("lblsavingtax", QStringLiteral("利息税额"));
    lblsavingnet = sheet.Result("lblsavingnet", QStringLiteral("实得利息"));
    lblsavingtotal = sheet.Result("lblsavingtotal", QStringLiteral("本息合计"));
    lblsavingdays = sheet.Result("lblsavingdays", QStringLiteral("存款天数"));

    // The three combos react to activated, not to currentIndexChanged, so refilling them in code
    // starts no lookup; vcsavingkindChange makes its one lookup itself after the terms are in.
    connect(vcsavingkind, &QComboBox::activated, this, [this] { vcsavingkindChange(); });
    connect(vcsavingcurr, &QComboBox::activated, this, [this] { SavingRateLookup(); });
    connect(vcsavingterm, &QComboBox::activated, this, [this] { SavingRateLookup(); });
    // Both dates lead to SavingFlexibleRate, since the rate of the flexible deposit depends on the
    // days between them. For other kinds that method returns at once.
    connect(vcsavingbegindate, &QLineEdit::editingFinished, this, [this] { SavingFlexibleRate(); });
    connect(vcsavingenddate, &QLineEdit::editingFinished, this, [this] { SavingFlexibleRate(); });
    connect(btnsaving, &QPushButton::clicked, this, &TMoneyCalcForm::btnsavingClick);
}

// The name, not the ID in the item's data, because InfoBankRate is searched by currency name.
QString TMoneyCalcForm::SavingCurrName() const
{
    return vcsavingcurr->currentText();
}

// The kind at ftjycx is looked up under the name of the kind at ftzczq, so the combo goes on
// showing its own name while terms and rates come from the other's rows.
QString TMoneyCalcForm::SavingRateKind() const
{
    return vcsavingkind->currentIndex() == int(ftjycx) ? QString::fromUtf8(kSavingKinds[ftzczq])
                                                       : vcsavingkind->currentText();
}

// Rebuilds the terms for the chosen kind and currency. Each item shows the term's name and carries
// its months as data, which btnsavingClick reads back. Adding the first item selects it, so the
// lookup at the end already finds a current term.
void TMoneyCalcForm::vcsavingkindChange()
{
    vcsavingterm->clear();
    if (TGlobalObject *book = LookupBook()) {
        TGlobalObject &global = *book;
        TVtQueryPtr q = global.OpenSql(QStringLiteral("SELECT CalcMonth,BrTime FROM InfoBankRate WHERE CurrName=:CurrName"
                                                      " AND BrType=:BrType"),
                                       QVariantList{SavingCurrName(), SavingRateKind()});
        for (q->First(); !q->Eof(); q->Next())
            vcsavingterm->addItem(NullToStr(q->Value(QStringLiteral("BrTime"))), q->Value(QStringLiteral("CalcMonth")));
        global.CloseSql(q);
    }
    SavingRateLookup();
}

// Finds the row for currency, kind and term, puts its rate into the edit, where it can be typed
// over, and moves the withdrawal date as many months from today as the row says. Without a row
// both values stay 0 and the withdrawal date becomes today.
void TMoneyCalcForm::SavingRateLookup()
{
    // Set before the try block so that the statements after it work with defined values on every
    // path: row found, no row, or exception.
    double rate = 0;
    int months = 0;
    try {
        TGlobalObject &global = VtRequireGlobal(LookupBook());
        TVtQueryPtr q = global.OpenSql(QStringLiteral("SELECT * FROM InfoBankRate WHERE CurrName=:CurrName AND"
                                                      " BrType=:BrType AND BrTime=:BrTime"),
                                       QVariantList{SavingCurrName(), SavingRateKind(), vcsavingterm->currentText()});
        q->First();
        if (!q->Eof()) {
            rate = NullToCurr(q->Value(QStringLiteral("YearRate"))).ToDouble();
            months = NullToInt(q->Value(QStringLiteral("CalcMonth")));
        }
        global.CloseSql(q);
    } catch (const EVtError &) {
        // A rate the book cannot give is no rate: the user types one.
        rate = 0;
        months = 0;
    }
    vcsavingrate->SetValue(rate);
    vcsavingenddate->SetDate(TDateTime::Today().AddMonths(months));
}

// Picks the rate of the longest fixed term that the time kept has reached, or the rate of the kind
// at fthqck when it has reached none. It overwrites the rate edit, also when called from the
// button, so for this kind a typed rate does not last.
void TMoneyCalcForm::SavingFlexibleRate()
{
    if (vcsavingkind->currentIndex() != int(ftdhlb))
        return;
    // A month counts as 30 days and the division drops the rest: 100 days give 3 and use the
    // 3-month rate, 365 days give 12 and use the 12-month rate, 89 days give 2 and fall below the
    // shortest term. Dates in the wrong order give 0 or less and end there too.
    const int m = int(vcsavingenddate->Date().DayNumber() - vcsavingbegindate->Date().DayNumber()) / 30;
    int term = 0;
    if (m >= 60)
        term = 60;
    else if (m >= 36)
        term = 36;
    else if (m >= 24)
        term = 24;
    else if (m >= 12)
        term = 12;
    else if (m >= 6)
        term = 6;
    else if (m >= 3)
        term = 3;
    // With term 0 the query below looks for a row whose CalcMonth is 0 under the other kind, so
    // kind and term have to change together.
    const QString kind = term > 0 ? QString::fromUtf8(kSavingKinds[ftzczq]) : QString::fromUtf8(kSavingKinds[fthqck]);
    vcsavingrate->SetValue(
        NullToCurr(LookupValue(
                       QStringLiteral("SELECT YearRate FROM InfoBankRate WHERE CalcMonth=:CalcMonth AND CurrName=:CurrName"
                                      " AND BrFlag=:BrFlag AND BrType=:BrType"),
                       QVariantList{term, SavingCurrName(), QStringLiteral("存款"), kind}))
            .ToDouble());
}

// The rate edit is read after SavingFlexibleRate has run, since that call may replace its value.
// The interest tax is taken off the interest and leaves the deposit untouched.
void TMoneyCalcForm::btnsavingClick()
{
    bool ok = false;
    // Without a term in the combo the data is invalid and the conversion fails; the months then
    // count as 0.
    int months = vcsavingterm->currentData().toInt(&ok);
    if (!ok)
        months = 0;
    const Money amount = Typed(vcsavingamount);
    const TDateTime from = vcsavingbegindate->Date();
    const TDateTime to = vcsavingenddate->Date();
    // The flexible deposit's rate is that of the time it was kept: it
    // follows the dates as they stand, whichever was typed last.
    SavingFlexibleRate();
    // In the precision the loan calculators use: a single-precision rate
    // loses cents on large sums.
    const Money interest = TCalcInterest::CalcDepoInterest(TDepoType(std::max(0, vcsavingkind->currentIndex())), amount,
                                                           months, Typed(vcsavingrate).ToDouble(), from, to, 1);
    const int days = TCalcInterest::CalcDepoDays(from, to);
    // The tax rate is a percentage: interest of 250.00 at 20 gives a tax of 50.00 and a net
    // interest of 200.00, and the total adds that 200.00 to the deposit.
    const Money tax = interest * Typed(vcsavingtaxrate) / Money::FromUnits(100);
    const Money net = interest - tax;
    lblsavinginterest->setText(Amount(interest));
    lblsavingtax->setText(Amount(tax));
    lblsavingnet->setText(Amount(net));
    lblsavingtotal->setText(Amount(amount + net));
    lblsavingdays->setText(QString::number(days));
}

// --- foreign exchange ----------------------------------------------------------------

void TMoneyCalcForm::BuildForeign()
{
    TSheet sheet(pclmain, "tstforeign", QStringLiteral("外汇交易"));
    tstforeign = sheet.Page;
    vcforeignsellcurr = NewChoice(tstforeign, "vcforeignsellcurr");
    vcforeignsellamount = NewNumber(tstforeign, "vcforeignsellamount");
    vcforeignbuycurr = NewChoice(tstforeign, "vcforeignbuycurr");
    vcforeignrate = NewNumber(tstforeign, "vcforeignrate", 4);
    sheet.Input(QStringLiteral("卖出币种"), vcforeignsellcurr);
    sheet.Input(QStringLiteral("卖出金额"), vcforeignsellamount);
    sheet.Input(QStringLiteral("买入币种"), vcforeignbuycurr);
    sheet.Input(QStringLiteral("汇率"), vcforeignrate);
    btnforeign = NewButton(tstforeign, "btnforeign", QStringLiteral("计算金额"));
    sheet.Buttons->addWidget(btnforeign);
    lblforeignbuyamount = sheet.Result("lblforeignbuyamount", QStringLiteral("买入金额"));
    connect(btnforeign, &QPushButton::clicked, this, &TMoneyCalcForm::btnforeignClick);
}

void TMoneyCalcForm::btnforeignClick()
{
    // The rate is the amount bought for one unit sold: 100.00 at 7.1 gives 710.00. The two
    // currency combos only label the trade and do not enter the result.
    lblforeignbuyamount->setText(Amount(Typed(vcforeignsellamount) * Typed(vcforeignrate)));
}

// --- funds ---------------------------------------------------------------------------

void TMoneyCalcForm::BuildFund()
{
    TSheet sheet(pclmain, "tstopenfund", QStringLiteral("基金买卖"));
    tstopenfund = sheet.Page;
    vcfundname = NewChoice(tstopenfund, "vcfundname");
    vcfundamount = NewNumber(tstopenfund, "vcfundamount");
    vcfundsgrate = NewNumber(tstopenfund, "vcfundsgrate", 4);
    vcfundbuyprice = NewNumber(tstopenfund, "vcfundbuyprice", 4);
    vcfundshrate = NewNumber(tstopenfund, "vcfundshrate", 4);
    vcfundsellprice = NewNumber(tstopenfund, "vcfundsellprice", 4);
    sheet.Input(QStringLiteral("基金名称"), vcfundname);
    sheet.Input(QStringLiteral("申购金额"), vcfundamount);
    sheet.Input(QStringLiteral("申购费率%"), vcfundsgrate);
    sheet.Input(QStringLiteral("申购净值"), vcfundbuyprice);
    sheet.Input(QStringLiteral("赎回费率%"), vcfundshrate);
    sheet.Input(QStringLiteral("赎回净值"), vcfundsellprice);
    btnfund = NewButton(tstopenfund, "btnfund", QStringLiteral("基金计算"));
    sheet.Buttons->addWidget(btnfund);
    lblfundbuyfee = sheet.Result("lblfundbuyfee", QStringLiteral("申购费用"));
    lblfundshares = sheet.Result("lblfundshares", QStringLiteral("申购份数"));
    lblfundsellfee = sheet.Result("lblfundsellfee", QStringLiteral("购回费用"));
    lblfundreturn = sheet.Result("lblfundreturn", QStringLiteral("收回金额"));
    lblfundprofit = sheet.Result("lblfundprofit", QStringLiteral("盈亏率（元）"));
    lblfundprofitrate = sheet.Result("lblfundprofitrate", QStringLiteral("收益率%"));
    // Bound to activated so that the rates change when the user picks a fund, not while the
    // constructor fills the list.
    connect(vcfundname, &QComboBox::activated, this, [this] { vcfundnameChange(); });
    connect(btnfund, &QPushButton::clicked, this, &TMoneyCalcForm::btnfundClick);
}

// Reads the three values the constructor stored with the item, in the same order: subscription
// rate, redemption rate, price. A change to one of the two places has to be made in the other.
void TMoneyCalcForm::vcfundnameChange()
{
    // The fund's subscription and redemption rates and its latest net value.
    const QVariantList fund = vcfundname->currentData().toList();
    // With no fund selected the data is invalid and gives an empty list, and what the user typed
    // stays.
    if (fund.size() != 3)
        return;
    vcfundsgrate->SetValue(NullToCurr(fund.at(0)).ToDouble());
    vcfundshrate->SetValue(NullToCurr(fund.at(1)).ToDouble());
    // One price starts both sides, so right after the choice the result shows what the fees alone
    // cost; the user then types the other net value.
    vcfundbuyprice->SetValue(NullToCurr(fund.at(2)).ToDouble());
    vcfundsellprice->SetValue(NullToCurr(fund.at(2)).ToDouble());
}

void TMoneyCalcForm::btnfundClick()
{
    const Money amount = Typed(vcfundamount);
    const Money buyPrice = Typed(vcfundbuyprice);
    // Without an amount or a purchase price there are no shares to work out, and the labels stay
    // as they are.
    if (amount.IsZero() || buyPrice.IsZero())
        return;
    // The fee rates go in as fractions of four decimals.
    const Money hundred = Money::FromUnits(100);
    // CalcFund fills these six through its last parameters, in exactly this order; they share one
    // type, so the compiler would not notice two that were swapped.
    Money buyFee, shares, sellFee, returned, profit, profitRate;
    TCalcSecu::CalcFund(amount, buyPrice, Typed(vcfundsellprice), Typed(vcfundsgrate) / hundred,
                        Typed(vcfundshrate) / hundred, buyFee, shares, sellFee, returned, profit, profitRate);
    lblfundbuyfee->setText(Amount(buyFee));
    lblfundshares->setText(Amount(shares));
    lblfundsellfee->setText(Amount(sellFee));
    lblfundreturn->setText(Amount(returned));
    lblfundprofit->setText(Amount(profit));
    lblfundprofitrate->setText(Amount(profitRate));
}

// --- securities ----------------------------------------------------------------------

void TMoneyCalcForm::BuildSecu()
{
    TSheet sheet(pclmain, "tstsecu", QStringLiteral("证券买卖"));
    tstsecu = sheet.Page;
    // The texts are keys as well as captions: they are compared with ItemName in InfoSecurityFee
    // and passed to CalcStockFee as the type.
    vcsecuStockType = NewChoice(tstsecu, "vcsecuStockType",
                                {QStringLiteral("沪A股"), QStringLiteral("深A股"), QStringLiteral("深B股"),
                                 QStringLiteral("沪B股"), QStringLiteral("深债券"), QStringLiteral("沪债券"),
                                 QStringLiteral("深基金"), QStringLiteral("沪基金")});
    vcsecushares = NewNumber(tstsecu, "vcsecushares", 0);
    vcsecubuyprice = NewNumber(tstsecu, "vcsecubuyprice", 4);
    vcsecusellprice = NewNumber(tstsecu, "vcsecusellprice", 4);
    vcsecuCommissionRate = NewNumber(tstsecu, "vcsecuCommissionRate", 4);
    vcsecuCommissionRate->SetValue(0.3);
    sheet.Input(QStringLiteral("证券类型"), vcsecuStockType);
    sheet.Input(QStringLiteral("股数"), vcsecushares);
    sheet.Input(QStringLiteral("买入价格"), vcsecubuyprice);
    sheet.Input(QStringLiteral("卖出价格"), vcsecusellprice);
    sheet.Input(QStringLiteral("佣金费率%"), vcsecuCommissionRate);
    btnsecu = NewButton(tstsecu, "btnsecu", QStringLiteral("计算"));
    sheet.Buttons->addWidget(btnsecu);
    // The fees and their parts stand on lines of their own (FeeLines).
    const auto feeText = [this](const char *AName) {
        // Made by hand instead of through sheet.Result because these texts may have several lines
        // and need neither the right alignment nor the minimum width of an amount.
        auto *label = new QLabel(tstsecu);
        label->setObjectName(QString::fromLatin1(AName));
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        return label;
    };
    vcsecubuyfee = feeText("vcsecubuyfee");
    vcsecusellfee = feeText("vcsecusellfee");
    auto *buy = new QGroupBox(QStringLiteral("买入"), sheet.ResultBox);
    auto *buyForm = new QFormLayout(buy);
    buyForm->addRow(VtFormLabel(QStringLiteral("费用")), vcsecubuyfee);
    lblsecubuyamount = sheet.Result("lblsecubuyamount", QStringLiteral("交易额"), buyForm);
    lblsecubuycost = sheet.Result("lblsecubuycost", QStringLiteral("买入成本"), buyForm);
    auto *sell = new QGroupBox(QStringLiteral("卖出"), sheet.ResultBox);
    auto *sellForm = new QFormLayout(sell);
    sellForm->addRow(VtFormLabel(QStringLiteral("费用")), vcsecusellfee);
    lblsecusellamount = sheet.Result("lblsecusellamount", QStringLiteral("交易额"), sellForm);
    lblsecusellcost = sheet.Result("lblsecusellcost", QStringLiteral("收回金额"), sellForm);
    // The two groups are added before the remaining results, so the rows for the break-even price,
    // the profit and the yield stand below them.
    sheet.Results->addRow(buy);
    sheet.Results->addRow(sell);
    lblsecucostprice = sheet.Result("lblsecucostprice", QStringLiteral("参考保本价"));
    lblsecuprofit = sheet.Result("lblsecuprofit", QStringLiteral("盈亏额（元）"));
    lblsecuprofitrate = sheet.Result("lblsecuprofitrate", QStringLiteral("收益率%"));
    connect(vcsecuStockType, &QComboBox::activated, this, [this] { vcsecuStockTypeChange(); });
    connect(btnsecu, &QPushButton::clicked, this, &TMoneyCalcForm::btnsecuClick);
}

void TMoneyCalcForm::vcsecuStockTypeChange()
{
    vcsecuCommissionRate->SetValue(
        NullToCurr(LookupValue(
                       QStringLiteral("SELECT BuyCommRate FROM InfoSecurityFee WHERE ItemName=:ItemName"),
                       QVariantList{vcsecuStockType->currentText()}))
            .ToDouble());
}

// Takes the default fee schedule of the type, puts in the commission shown on the sheet, lets
// CalcStockFee work out both sides of the trade and then formats the parts. Without shares nothing
// is changed.
void TMoneyCalcForm::btnsecuClick()
{
    const Money shares = Typed(vcsecushares);
    if (shares.IsZero())
        return;
    const QString type = vcsecuStockType->currentText();
    TSecuFeeRate rates = DefaultFeeRate(type);
    // A typed commission rate is the buy side's only.
    const Money commission = Typed(vcsecuCommissionRate);
    if (commission != rates.BuyCommRate)
        rates.BuyCommRate = commission;
    TSecuFeeAmount r;
    TCalcSecu::CalcStockFee(type, shares, Typed(vcsecubuyprice), Typed(vcsecusellprice), rates, r);
    // Used for both sides so that the parts appear in the same order. The parameters share one
    // type, and the two calls below must pass total, commission, tax, account, settlement,
    // management and special fee in this sequence.
    const auto fees = [](Money ATotal, Money ACommission, Money ATax, Money AAccount, Money ASettle, Money AManage,
                         Money ASpecial) {
        return FeeLines(ATotal, {FeePart(QStringLiteral("佣金"), ACommission), FeePart(QStringLiteral("印花税"), ATax),
                                 FeePart(QStringLiteral("过户费"), AAccount), FeePart(QStringLiteral("结算费"), ASettle),
                                 FeePart(QStringLiteral("交易规费"), AManage),
                                 FeePart(QStringLiteral("附加费"), ASpecial)});
    };
    vcsecubuyfee->setText(fees(r.BuyFee, r.BuyCommission, r.BuyTax, r.BuyAccount, r.BuySettle, r.BuyManage,
                               r.BuySpecial));
    vcsecusellfee->setText(fees(r.SellFee, r.SellCommission, r.SellTax, r.SellAccount, r.SellSettle, r.SellManage,
                                r.SellSpecial));
    lblsecubuyamount->setText(Amount(r.BuyAmount));
    lblsecubuycost->setText(Amount(r.BuyCost));
    lblsecusellamount->setText(Amount(r.SellAmount));
    lblsecusellcost->setText(Amount(r.SellCost));
    // a price in four places, the yield a percentage in two
    lblsecucostprice->setText(VtFormatMoney(r.CostPrice, 4));
    lblsecuprofit->setText(Amount(r.ProfitORLoss));
    lblsecuprofitrate->setText(Amount(r.ProfitRate));
    // The fees may have grown by a line: every form between them and the
    // sheet lays itself out again, top down, so the rows below make room
    // (left to the event loop, the new height stopped at the group box).
    for (QLabel *fee : {vcsecubuyfee, vcsecusellfee}) {
        QList<QLayout *> forms;
        // Climbs from the group box of the label up to and including tstsecu and then stops, so
        // layouts outside the sheet are left alone.
        for (QWidget *w = fee->parentWidget(); w; w = w == tstsecu ? nullptr : w->parentWidget())
            if (w->layout()) {
                w->layout()->invalidate();
                // The climb meets the innermost layout first; prepending turns the order round, so
                // the loop below activates the page's layout before those nested in it.
                forms.prepend(w->layout());
            }
        for (QLayout *form : forms)
            form->activate();
    }
}

// --- bonds ---------------------------------------------------------------------------

void TMoneyCalcForm::BuildBond()
{
    TSheet sheet(pclmain, "tstbond", QStringLiteral("债券买卖"));
    tstbond = sheet.Page;
    vcbondamount = NewNumber(tstbond, "vcbondamount");
    vcbondterm = NewNumber(tstbond, "vcbondterm", 0);
    vcbondrate = NewNumber(tstbond, "vcbondrate", 4);
    VtMakePercentEdit(vcbondrate);
    vcbondpayway = NewChoice(tstbond, "vcbondpayway");
    // The data is the number of months between two interest payments, the unit CalcBond gets
    // beside the term in months.
    vcbondpayway->addItem(QStringLiteral("年"), 12);
    vcbondpayway->addItem(QStringLiteral("半年"), 6);
    vcbondpayway->addItem(QStringLiteral("月"), 1);
    sheet.Input(QStringLiteral("债券金额"), vcbondamount);
    sheet.Input(QStringLiteral("期限（年）"), vcbondterm);
    sheet.Input(QStringLiteral("年利率%"), vcbondrate);
    sheet.Input(QStringLiteral("付息方式"), vcbondpayway);
    btnbond = NewButton(tstbond, "btnbond", QStringLiteral("债券计算"));
    sheet.Buttons->addWidget(btnbond);
    lblbondterminterest = sheet.Result("lblbondterminterest", QStringLiteral("每期利息"));
    lblbondtotalinterest = sheet.Result("lblbondtotalinterest", QStringLiteral("利息合计"));
    lblbondtotal = sheet.Result("lblbondtotal", QStringLiteral("本息合计"));
    connect(btnbond, &QPushButton::clicked, this, &TMoneyCalcForm::btnbondClick);
}

void TMoneyCalcForm::btnbondClick()
{
    const Money amount = Typed(vcbondamount);
    // A term below 0 or above 100 has been refused at the field and comes back as -1. A 0 is not
    // refused there; the test below ends the calculation quietly for it, as for an empty amount or
    // rate.
    const int years = TypedTerm(vcbondterm, kMaxBondYears, QStringLiteral("债券期限应在1到100年之间"));
    if (amount.IsZero() || Typed(vcbondrate).IsZero() || years <= 0)
        return;
    Money termInterest, totalInterest, total;
    // The term is typed in years and passed in months: 5 years with half-yearly interest go in as
    // 60 and 6.
    TCalcSecu::CalcBond(amount, years * 12, Rate(vcbondrate), vcbondpayway->currentData().toInt(), termInterest,
                        totalInterest, total);
    lblbondterminterest->setText(Amount(termInterest));
    lblbondtotalinterest->setText(Amount(totalInterest));
    lblbondtotal->setText(Amount(total));
}

// --- income tax ----------------------------------------------------------------------

void TMoneyCalcForm::BuildTax()
{
    TSheet sheet(pclmain, "tsttax", QStringLiteral("个人所得税"));
    tsttax = sheet.Page;
    vctaxstandardcode = NewChoice(tsttax, "vctaxstandardcode");
    vctaxincome = NewNumber(tsttax, "vctaxincome");
    vctaxbase = NewNumber(tsttax, "vctaxbase");
    // A start value that remains if the book's table gives no threshold; otherwise the constructor
    // replaces it through TableWageBase.
    vctaxbase->SetValue(3500);
    sheet.Input(QStringLiteral("收入类型"), vctaxstandardcode);
    sheet.Input(QStringLiteral("收入金额"), vctaxincome);
    sheet.Input(QStringLiteral("起征额"), vctaxbase);
    // The form layout creates no member for the caption, so it is fetched here:
    // vctaxstandardcodeChange has to hide it along with the edit, or a caption without a field
    // would remain.
    lbltaxbasecaption = qobject_cast<QLabel *>(sheet.Inputs->labelForField(vctaxbase));
    btntax = NewButton(tsttax, "btntax", QStringLiteral("计算"));
    sheet.Buttons->addWidget(btntax);
    lbltaxbase = sheet.Result("lbltaxbase", QStringLiteral("计税基数"));
    lbltaxnetamount = sheet.Result("lbltaxnetamount", QStringLiteral("应纳税所得额"));
    lbltaxrate = sheet.Result("lbltaxrate", QStringLiteral("税率"));
    lbltaxdeductamount = sheet.Result("lbltaxdeductamount", QStringLiteral("速算扣除数"));
    lbltaxresult = sheet.Result("lbltaxresult", QStringLiteral("应缴税额"));
    // Why nothing is computed: no table, or one that cannot be read.
    lbltaxnote = new QLabel(sheet.Page);
    lbltaxnote->setObjectName(QStringLiteral("lbltaxnote"));
    lbltaxnote->setWordWrap(true);
    lbltaxnote->setVisible(false);
    sheet.Inputs->addRow(lbltaxnote);
    // Unlike the other combos this one listens to currentIndexChanged, so the threshold field also
    // follows changes made in code, such as those while the list is filled.
    connect(vctaxstandardcode, &QComboBox::currentIndexChanged, this, [this] { vctaxstandardcodeChange(); });
    connect(btntax, &QPushButton::clicked, this, &TMoneyCalcForm::btntaxClick);
}

void TMoneyCalcForm::vctaxstandardcodeChange()
{
    // The threshold belongs to the first income type only.
    const bool first = vctaxstandardcode->currentIndex() == 0;
    vctaxbase->setVisible(first);
    if (lbltaxbasecaption)
        lbltaxbasecaption->setVisible(first);
}

namespace {

// A bracket's TaxBase: empty, a threshold amount, or a share of the income
// ("20％") that is taxed; anything else cannot be read.
struct TTaxBase
{
    enum { None, Amount, Share, Unreadable } Kind = None;
    Money Value;
};

// Sorts the text of a bracket into one of the four kinds, so that the callers can tell a missing
// entry (None) from a damaged one (Unreadable): the first is normal, the second stops the tax
// calculation.
TTaxBase ReadTaxBase(const QString &AText)
{
    const QString text = AText.trimmed();
    if (text.isEmpty())
        return {};
    // The full-width sign is looked for first, then the ASCII one, as both are accepted in the
    // table.
    qsizetype percent = text.indexOf(QStringLiteral("％"));
    if (percent < 0)
        percent = text.indexOf(QLatin1Char('%'));
    if (percent >= 0) {
        const std::optional<Money> share = Money::Parse(text.left(percent).trimmed());
        // The sign has to be the last character, so "20％" can be a share while "20％x" is
        // unreadable and does not pass as 20.
        if (share && percent == text.size() - 1 && *share >= Money() && *share <= Money(100))
            return {TTaxBase::Share, *share};
        return {TTaxBase::Unreadable, Money()};
    }
    const std::optional<Money> amount = Money::Parse(text);
    if (amount && *amount >= Money())
        return {TTaxBase::Amount, *amount};
    return {TTaxBase::Unreadable, Money()};
}

const QString kWageCode = QStringLiteral("01");

} // namespace

// Walks the wage brackets from the lowest up and takes the first TaxBase that is a plain amount;
// brackets that are empty, a share or unreadable are passed over. Without a book or such a bracket
// it returns nullopt, and the caller keeps the value already in the edit.
std::optional<Money> TMoneyCalcForm::TableWageBase()
{
    TGlobalObject *book = LookupBook();
    if (!book)
        return std::nullopt;
    TVtQueryPtr q = book->OpenSql(QStringLiteral("SELECT TaxBase FROM InfoTax WHERE StandardCode=:c AND ItemClass<>0"
                                                 " ORDER BY BottomAmount"),
                                  QVariantList{kWageCode});
    std::optional<Money> base;
    for (q->First(); !q->Eof() && !base; q->Next())
        if (const TTaxBase read = ReadTaxBase(NullToStr(q->Value(QStringLiteral("TaxBase"))));
            read.Kind == TTaxBase::Amount)
            base = read.Value;
    book->CloseSql(q);
    return base;
}

// An empty text hides the label, so one method both shows a note and clears it.
void TMoneyCalcForm::ShowTaxNote(const QString &ANote)
{
    lbltaxnote->setText(ANote);
    lbltaxnote->setVisible(!ANote.isEmpty());
}

// Runs in the order the data needs: check the inputs, find the bracket for the income, check what
// the bracket holds, work out the taxable amount, then the tax. Each early exit but the one for a
// missing book leaves a note that says why there is no result.
void TMoneyCalcForm::btntaxClick()
{
    // Cleared before the first check, so that a calculation that stops early does not leave the
    // figures of the one before beside its note.
    for (QLabel *label : {lbltaxbase, lbltaxnetamount, lbltaxrate, lbltaxdeductamount, lbltaxresult})
        label->clear();
    if (vctaxstandardcode->count() == 0) {
        ShowTaxNote(kNoTaxTable);
        return;
    }
    if (vctaxstandardcode->currentIndex() < 0) {
        ShowTaxNote(QStringLiteral("请选择收入类型！"));
        return;
    }
    const Money income = Typed(vctaxincome);
    if (income <= Money()) {
        ShowTaxNote(QStringLiteral("请输入收入金额！"));
        return;
    }
    const QString code = vctaxstandardcode->currentData().toString();
    // The wages' threshold is the one the window shows: the installed
    // table's, or the one the user typed over it.
    const bool wages = code == kWageCode;
    // For other income types the threshold field is hidden, so its value is ignored and the
    // bracket is searched with the whole income.
    const Money base = wages ? Typed(vctaxbase) : Money();
    const Money lookup = income - base;
    Money rate, deduct;
    TTaxBase taxBase;
    // Income at or below the threshold needs no bracket: rate and deduction keep their defaults
    // and the calculation goes on. Wages of 3000 with a threshold of 3500 give -500 here and a
    // taxable amount of 0 further down.
    if (lookup > Money()) {
        TGlobalObject *book = LookupBook();
        if (!book)
            return;
        // The bracket holding the income less the threshold; a top bracket
        // with no upper bound (0) holds everything above its lower one.
        TVtQueryPtr q = book->OpenSql(
            QStringLiteral("SELECT TaxRate,DeductAmount,TaxBase FROM InfoTax WHERE StandardCode=:c AND ItemClass<>0"
                           " AND BottomAmount<:v AND (TopAmount>=:w OR TopAmount<=0) ORDER BY BottomAmount DESC"
                           " LIMIT 1"),
            QVariantList{code, ToVariant(lookup), ToVariant(lookup)});
        // The lower bound is exclusive and the upper one inclusive: with brackets from 0 to 1500
        // and from 1500 to 4500, exactly 1500 falls into the first and 1500.01 into the second.
        // Should brackets overlap, the one with the highest lower bound wins.
        q->First();
        const bool found = !q->Eof();
        if (found) {
            rate = NullToCurr(q->Value(QStringLiteral("TaxRate")));
            deduct = NullToCurr(q->Value(QStringLiteral("DeductAmount")));
            taxBase = ReadTaxBase(NullToStr(q->Value(QStringLiteral("TaxBase"))));
        }
        // Everything needed, including whether there was a row, has been copied out by now, so the
        // query is closed once for all the exits below.
        book->CloseSql(q);
        if (!found) {
            ShowTaxNote(QStringLiteral("税率表中没有适用于 %1 的税率档次，无法计算。请联网更新税率表。")
                            .arg(Amount(lookup)));
            return;
        }
        // Table values are checked before use; a negative deduction or an unreadable TaxBase ends
        // in a note instead of a wrong tax figure.
        if (taxBase.Kind == TTaxBase::Unreadable || rate < Money() || rate > Money(100) || deduct < Money()) {
            ShowTaxNote(QStringLiteral("税率表无法识别（税率、速算扣除数或计税基数有误），无法计算。请联网更新税率表。"));
            return;
        }
    }
    // Removes the note of an earlier attempt; from here on nothing stops the calculation.
    ShowTaxNote(QString());
    Money taxable = income;
    QString shownBase;
    // The share is taken off the income: 10000 with 20％ is taxed on 8000. This case comes before
    // the wages case, so a wage bracket that holds a share uses it instead of the threshold.
    if (taxBase.Kind == TTaxBase::Share) {
        taxable = income * (Money::FromUnits(1) - taxBase.Value / Money::FromUnits(100));
        shownBase = taxBase.Value.ToString() + QStringLiteral("％");
    } else if (wages) {
        // A fixed TaxBase in a wage bracket is not subtracted again, because the threshold field
        // already stands for it: 10000 less 3500 is taxed on 6500.
        taxable = lookup;
        shownBase = Amount(base);
    } else if (taxBase.Kind == TTaxBase::Amount) {
        // The amount comes from the bracket found, which is why the bracket had to be searched
        // with the income before this deduction: 3000 with a TaxBase of 800 is taxed on 2200.
        taxable = income - taxBase.Value;
        shownBase = Amount(taxBase.Value);
    }
    // A deduction larger than the income must not lead to a negative tax.
    if (taxable < Money())
        taxable = Money();
    const Money tax = TCalcTax::CalcTax(taxable, deduct, rate);
    lbltaxbase->setText(shownBase);
    lbltaxnetamount->setText(Amount(taxable));
    lbltaxrate->setText(rate.ToString() + QLatin1Char('%'));
    lbltaxdeductamount->setText(Amount(deduct));
    lbltaxresult->setText(Amount(tax));
}

// --- personal loan -------------------------------------------------------------------

void TMoneyCalcForm::BuildLoan()
{
    TSheet sheet(pclmain, "tstloan", QStringLiteral("个人贷款"));
    tstloan = sheet.Page;
    vcloanamount = NewNumber(tstloan, "vcloanamount");
    vcloanterm = NewNumber(tstloan, "vcloanterm", 0);
    vcloanrate = NewNumber(tstloan, "vcloanrate", 4);
    VtMakePercentEdit(vcloanrate);
    vcloaninterval = NewChoice(tstloan, "vcloaninterval");
    // The data is the length of a repayment period in months; LoanMonths checks the term against
    // it, and the schedule divides by it.
    vcloaninterval->addItem(QStringLiteral("每月"), 1);
    vcloaninterval->addItem(QStringLiteral("每季"), 3);
    vcloaninterval->addItem(QStringLiteral("每半年"), 6);
    vcloaninterval->addItem(QStringLiteral("每年"), 12);
    vcloandate = NewDate(tstloan, "vcloandate");
    sheet.Input(QStringLiteral("贷款金额"), vcloanamount);
    sheet.Input(QStringLiteral("贷款期限（月）"), vcloanterm);
    sheet.Input(QStringLiteral("年利率%"), vcloanrate);
    sheet.Input(QStringLiteral("还款方式"), vcloaninterval);
    sheet.Input(QStringLiteral("贷款日期"), vcloandate);
    btnloan = NewButton(tstloan, "btnloan", QStringLiteral("计算贷款"));
    sheet.Buttons->addWidget(btnloan);
    // Makes one group box per repayment method and returns its form, into which sheet.Result then
    // puts the rows. It holds the sheet by reference and so must not outlive this method.
    const auto method = [&sheet](const QString &ATitle) {
        auto *box = new QGroupBox(ATitle, sheet.ResultBox);
        sheet.Results->addRow(box);
        return new QFormLayout(box);
    };
    const auto link = [this](const char *AName, const QString &ACaption) {
        auto *label = new TVtNavLabel(ACaption, tstloan);
        label->setObjectName(QString::fromLatin1(AName));
        label->setFocusPolicy(Qt::StrongFocus);
        label->setCursor(Qt::PointingHandCursor);
        VtSetTextRole(label, QStringLiteral("link"));
        // Disabled until btnloanClick has accepted the inputs, so the schedule cannot be opened
        // before a first calculation.
        label->setEnabled(false);
        return label;
    };
    QFormLayout *bx = method(QStringLiteral("等额本息还贷法"));
    lblbxinterest = sheet.Result("lblbxinterest", QStringLiteral("利息总额"), bx);
    lblbxtotal = sheet.Result("lblbxtotal", QStringLiteral("本息合计"), bx);
    lblbxmonth = sheet.Result("lblbxmonth", QStringLiteral("每月还贷"), bx);
    lblbxtable = link("lblbxtable", QStringLiteral("等额本息还贷进度表"));
    bx->addRow(lblbxtable);
    QFormLayout *bj = method(QStringLiteral("等额本金还贷法"));
    lblbjinterest = sheet.Result("lblbjinterest", QStringLiteral("利息总额"), bj);
    lblbjtotal = sheet.Result("lblbjtotal", QStringLiteral("本息合计"), bj);
    lblbjmonth = sheet.Result("lblbjmonth", QStringLiteral("每月还本"), bj);
    lblbjtable = link("lblbjtable", QStringLiteral("等额本金还款进度表"));
    bj->addRow(lblbjtable);
    connect(btnloan, &QPushButton::clicked, this, &TMoneyCalcForm::btnloanClick);
    connect(lblbxtable, &TVtNavLabel::Clicked, this, [this] { ShowLoanTable(false); });
    connect(lblbjtable, &TVtNavLabel::Clicked, this, [this] { ShowLoanTable(true); });
}

// Returns the term in months, 0 when none was typed, or -1 when it was refused; in that case the
// message is already at the field and the caller just returns. A positive result is a whole number
// of repayment periods whenever a period is chosen.
int TMoneyCalcForm::LoanMonths()
{
    const int months = TypedTerm(vcloanterm, kMaxLoanMonths, QStringLiteral("贷款期限应在1到600个月（50年）之间"));
    const int interval = vcloaninterval->currentData().toInt();
    // Tested before the divisibility, which would refuse these terms too, so that 2 months with
    // quarterly repayment get the more exact message. The test of interval also keeps the
    // remainder below from dividing by 0.
    if (months > 0 && interval > 0 && months < interval) {
        VtRefuseTypedText(vcloanterm, QStringLiteral("贷款期限短于一个还款周期（") + vcloaninterval->currentText()
                                          + QStringLiteral("），没有可还的一期"));
        return -1;
    }
    // A term that ends between two repayments would lose its last months.
    if (months > 0 && interval > 0 && months % interval != 0) {
        // With quarterly repayment, 10 months leave a remainder of 1 and are refused; 12 months
        // pass and make 4 periods.
        VtRefuseTypedText(vcloanterm, QStringLiteral("贷款期限应为还款周期（") + vcloaninterval->currentText()
                                          + QStringLiteral("）的整数倍"));
        return -1;
    }
    return months;
}

// Checks the fields one after the other and stops at the first that does not fit, then works out
// both repayment methods from the same four values, so the two groups can be compared.
void TMoneyCalcForm::btnloanClick()
{
    const Money capital = Typed(vcloanamount);
    if (capital <= Money()) {
        VtRefuseTypedText(vcloanamount, QStringLiteral("请输入贷款金额（大于0）"));
        return;
    }
    const int months = LoanMonths();
    if (months < 0)
        return;
    // LoanMonths leaves an empty term to its callers; here it is an error, for which the message
    // is given now.
    if (months == 0) {
        VtRefuseTypedText(vcloanterm, QStringLiteral("请输入贷款期限"));
        return;
    }
    const double rate = LoanRate(vcloanrate);
    // An interest-free loan is a loan: only a rate below 0 is refused.
    if (rate < 0) {
        VtRefuseTypedText(vcloanrate, QStringLiteral("年利率不能小于0"));
        return;
    }
    if (vcloaninterval->currentIndex() < 0)
        return;
    const int interval = vcloaninterval->currentData().toInt();
    const Money bxInterest = TCalcInterest::CalcSameBxInterestSum(capital, months, interval, rate);
    lblbxinterest->setText(Amount(bxInterest));
    lblbxtotal->setText(Amount(capital + bxInterest));
    lblbxmonth->setText(Amount(TCalcInterest::CalcSameBxMonthAvg(capital, months, interval, rate)));
    const Money bjInterest = TCalcInterest::CalcSameBjInterestSum(capital, months, interval, rate);
    lblbjinterest->setText(Amount(bjInterest));
    lblbjtotal->setText(Amount(capital + bjInterest));
    lblbjmonth->setText(Amount(TCalcInterest::CalcSameBjMonthCapital(capital, months, interval, rate)));
    // The links open the schedule, which needs a usable loan; they stay enabled afterwards, so
    // ShowLoanTable checks the edits again.
    lblbxtable->setEnabled(true);
    lblbjtable->setEnabled(true);
}

// --- repayment schedule --------------------------------------------------------------

void TMoneyCalcForm::BuildLoanTable()
{
    // Built without a TSheet because it has neither inputs nor a button; the grid fills the page.
    tstloantable = new QWidget(pclmain);
    tstloantable->setObjectName(QStringLiteral("tstloantable"));
    auto *layout = new QVBoxLayout(tstloantable);
    layout->setContentsMargins(VtThemeMetric::Spacing, VtThemeMetric::Spacing, VtThemeMetric::Spacing,
                               VtThemeMetric::Spacing);
    GridLoan = new VtGrid(tstloantable);
    GridLoan->setObjectName(QStringLiteral("GridLoan"));
    GridLoan->SetColCount(6);
    GridLoan->SetHeaders({QStringLiteral("期次"), QStringLiteral("日期"), QStringLiteral("还款金额"),
                          QStringLiteral("本金"), QStringLiteral("利息"), QStringLiteral("剩余本金")});
    const int widths[] = {56, 110, 120, 120, 120, 130};
    for (int c = 0; c < 6; ++c)
        GridLoan->SetColWidths(c, widths[c]);
    GridLoan->SetColumnAlignment(0, Qt::AlignHCenter | Qt::AlignVCenter);
    GridLoan->SetColumnAlignment(1, Qt::AlignHCenter | Qt::AlignVCenter);
    // The rows have to stay in the order of the periods, since the principal left in a row follows
    // from the row above it.
    GridLoan->SetSortOnHeaderClick(false);
    GridLoan->SetEmptyText(QStringLiteral("在“个人贷款”中计算贷款后，点击进度表查看每期还款"));
    layout->addWidget(GridLoan);
    pclmain->addTab(tstloantable, QStringLiteral("还款"));
}

// Reads the loan tab's edits again instead of keeping values from the calculation, so the table
// shows the loan as typed at this moment, which can differ from the labels if the user has changed
// a field since.
void TMoneyCalcForm::ShowLoanTable(bool AEqualPrincipal)
{
    const Money capital = Typed(vcloanamount);
    const int months = LoanMonths();
    const double rate = LoanRate(vcloanrate);
    const int interval = vcloaninterval->currentData().toInt();
    // No period chosen, or a term that LoanMonths has just refused: the old table stays and the
    // tab is not changed.
    if (interval <= 0 || months < 0)
        return;
    // Divides without a remainder, because LoanMonths accepts whole periods only: 24 months with
    // half-yearly repayment give 4 rows.
    const int periods = months / interval;
    const TDateTime loanDate = vcloandate->Date();
    // Each row as a loan books it, to the cent: the instalment is its
    // principal and its interest, the principal left follows from the row
    // before, and the last instalment takes what is left, so the table ends
    // at 0.00 (one walk of the schedule: time in proportion to the rows).
    const QList<TCalcInterest::TBxPayment> instalments =
        TCalcInterest::CalcLoanInstalments(AEqualPrincipal ? 2 : 1, capital, months, interval, rate);
    // Painting is held back while the rows are written, which matters with up to 600 of them. The
    // matching call after the loop must be reached, or the grid would no longer repaint.
    GridLoan->setUpdatesEnabled(false);
    GridLoan->ClearRows();
    // Row 0 holds the headers, hence one row more than there are periods and a loop that starts at
    // 1.
    GridLoan->SetRowCount(periods + 1);
    Money remaining = capital;
    // The second condition guards the access to the list, which has its own length; the list
    // counts from 0, so row k takes entry k - 1.
    for (int k = 1; k <= periods && k <= instalments.size(); ++k) {
        const Money principal = instalments.at(k - 1).Capital;
        const Money interest = instalments.at(k - 1).Interest;
        // Reduced before the row is written, so the last column shows what is owed after the
        // payment: 12000 with a first principal of 1000 shows 11000 in row 1.
        remaining -= principal;
        // Counted from the loan date, so a short month does not move the
        // later dates.
        GridLoan->SetCells(0, k, QString::number(k));
        GridLoan->SetCells(1, k, VtMonthlyDate(loanDate, k * interval).ToDateText());
        GridLoan->SetMoneyCell(2, k, principal + interest);
        GridLoan->SetMoneyCell(3, k, principal);
        GridLoan->SetMoneyCell(4, k, interest);
        GridLoan->SetMoneyCell(5, k, remaining);
    }
    GridLoan->setUpdatesEnabled(true);
    pclmain->setCurrentWidget(tstloantable);
}

// --- creators ------------------------------------------------------------------------

TMoneyCalcForm *ShowMoneyCalcForm(const QString &AHomePage)
{
    // Each call makes a new window without a parent. It belongs to itself and is deleted when
    // closed, so callers must not delete it or keep a plain pointer beyond that.
    auto *form = new TMoneyCalcForm();
    // Has to be set before show, because the first showEvent uses it to choose the tab.
    form->HomePage = AHomePage;
    g_moneyCalcForm = form;
    form->show();
    return form;
}

// The window created last, or null when there has been none or it has been closed, so the result
// must be tested before use.
TMoneyCalcForm *MoneyCalcForm()
{
    return g_moneyCalcForm;
}
