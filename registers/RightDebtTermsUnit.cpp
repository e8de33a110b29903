/*
 * Builds and runs the loan-terms panel of one account. ShowAcctDetail fills the controls from the
 * account, adds the paid totals from TranRecord and derives what is left. Edits go through
 * FTermEdits, which BuildTermEdits sets up with closures that compare, store and restore each
 * term. Terms that shape the repayment plan run RecalcLoanTerms, which reads the control texts, so
 * those must be current before it is called. FAcct is the state shared by all these paths, and
 * AnnounceChange tells the page to show the account again.
 */
#include "RightDebtTermsUnit.h"

#include "AcctRightDebtRateUnit.h"
#include "ModalFrm.h"
#include "VtAccount.h"
#include "VtCalc.h"
#include "VtCalcEdit.h"
#include "VtDateEdit.h"
#include "VtGlobal.h"
#include "VtLoanTerms.h"
#include "VtOjectCombo.h"
#include "VtPropertyEdits.h"
#include "VtRegisterWidgets.h"
#include "VtRepaySchedule.h"
#include "VtRxUtil.h"
#include "VtTheme.h"
#include "VtUtils.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QResizeEvent>
#include <QRegularExpressionValidator>

#include <cmath>
#include <optional>

namespace {

// SUM over no rows gives NULL, so LoadPaidTotals passes both columns through NullToCurr. The
// column alias is spelled Captial and the reader asks for it by that spelling; change both or
// neither.
const QString PaidTotalsSql = QStringLiteral("SELECT SUM(DebitA+CreditA) AS Captial,SUM(Fee)  AS Interest "
                                             " FROM TranRecord WHERE AcctIDA=:AcctID AND TranType IN  (45,46,47,48,51,52)");
// Counts fewer record types than the totals above: a record of type 45, 46, 51 or 52 adds to the
// paid sums but does not count as a paid instalment.
const QString PaidTimesSql = QStringLiteral("SELECT  COUNT(TranID)  FROM TranRecord "
                                            "WHERE AcctIDA=:AcctID AND TranType IN  (47,48)");
// One row, the one with the latest ChangeDate; an account without rate rows gives no value.
const QString NewestRateSql = QStringLiteral(
    "SELECT AnnualRate FROM AcctRightDebtRate WHERE AcctID=:AcctID ORDER BY ChangeDate DESC LIMIT 1");

QString Amount(Money AValue) { return VtFormatMoney(AValue); }

// Reads a shown figure back as a number. Text that is no amount, an empty edit included, counts as
// zero, so callers get no sign of bad input.
Money AmountOf(const QLineEdit *AEdit)
{
    return VtAmountFromText(AEdit->text()).value_or(Money());
}

// A date as the date edits show it: the book's empty date and the edits'
// blank date read as nothing.
QString DateShown(const TDateTime &ADate)
{
    if (ADate.DateOnly() == BlankDate() || ADate.DateOnly() == EmptyDate().DateOnly())
        return QString();
    return ADate.ToDateText();
}

// The typed date; blank for an empty edit, none for text that is no date.
std::optional<TDateTime> TypedDate(TVtDateEdit *AEdit)
{
    // Separators and blanks are taken out first, so an edit holding nothing but its separators
    // counts as empty and not as a bad date.
    const QString digits = AEdit->text().remove(QLatin1Char('-')).remove(VtRegional().DateSeparator).trimmed();
    if (digits.isEmpty())
        return BlankDate();
    const TDateTime date = AEdit->Date();
    // Something was typed, yet the edit gives its blank date: the text could not be read as a
    // date. Callers must keep this apart from an edit that was cleared on purpose.
    if (date == BlankDate())
        return std::nullopt;
    return date;
}

// The book's empty date shows as an empty edit.
void ShowDate(TVtDateEdit *AEdit, const TDateTime &ADate)
{
    AEdit->SetDate(DateShown(ADate).isEmpty() ? BlankDate() : ADate);
}

QLineEdit *ReadOnlyEdit(QWidget *AParent, const char *AName)
{
    auto *edit = new QLineEdit(AParent);
    edit->setObjectName(QString::fromLatin1(AName));
    edit->setReadOnly(true);
    // Tab goes past what cannot be changed.
    edit->setFocusPolicy(Qt::ClickFocus);
    return edit;
}

QComboBox *UnitCombo(QWidget *AParent, const char *AName)
{
    auto *combo = new QComboBox(AParent);
    combo->setObjectName(QString::fromLatin1(AName));
    // The order matters: MonthsOf casts the item index to TLoanUnit and ShowSpan sets the index
    // from one, so items have to stand in the order of the enum values.
    for (TLoanUnit unit : {luMonth, luQuarter, luYear})
        combo->addItem(LoanUnitName(unit));
    return combo;
}

QLineEdit *CountEdit(QWidget *AParent, const char *AName)
{
    auto *edit = new QLineEdit(AParent);
    edit->setObjectName(QString::fromLatin1(AName));
    // Up to five digits, then optionally a point and up to two decimals: 12, 1.5 and 12345.67
    // pass, 123456 does not. An empty text passes too.
    edit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,5}(\\.\\d{0,2})?")), edit));
    return edit;
}

// The months a number and its unit stand for; 0 for no unit.
int MonthsOf(const QLineEdit *AValue, const QComboBox *AUnit)
{
    // A combo with nothing selected has index -1, which the range check turns into 0 months.
    // RecalcLoanTerms relies on this 0 to skip its division.
    const int unit = AUnit->currentIndex();
    if (unit < luMonth || unit > luYear)
        return 0;
    return LoanMonthsOf(TextToFloat(AValue->text()), TLoanUnit(unit));
}

void ShowSpan(int AMonths, QLineEdit *AValue, QComboBox *AUnit)
{
    // The reverse of MonthsOf: the account keeps months, the controls show a number with a unit.
    // Both controls are set together, since either alone would stand for another span.
    const TLoanSpan span = LoanSpanOfMonths(AMonths);
    AValue->setText(QString::number(span.Value));
    AUnit->setCurrentIndex(span.Unit);
}

// The label and the field side by side.
QWidget *Pair(QWidget *AParent, QWidget *AValue, QWidget *AUnit)
{
    // Both widgets become children of the new box. ShowAcctDetail depends on that: it hides the
    // frequency through the parent of vclacctPayPeriod, which takes the unit along.
    auto *box = new QWidget(AParent);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(VtThemeMetric::Spacing);
    AValue->setParent(box);
    AUnit->setParent(box);
    row->addWidget(AValue, 1);
    row->addWidget(AUnit);
    return box;
}

} // namespace

// Creates the two halves, terms and repayment state, and wires them up. No account is known yet,
// so the closures made here look up FAcct when they run and serve whichever account is shown then.
TRightDebtTermsPanel::TRightDebtTermsPanel(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pnlrightdebtterms"));
    auto *columns = new QBoxLayout(QBoxLayout::LeftToRight, this);
    FColumns = columns;
    columns->setContentsMargins(0, 0, 0, 0);
    columns->setSpacing(VtThemeMetric::Spacing * 2);

    auto *termsBox = new QWidget(this);
    FTermsBox = termsBox;
    auto *terms = new QFormLayout(termsBox);
    terms->setContentsMargins(0, 0, 0, 0);
    columns->addWidget(termsBox, 1);

    vclacctrightdebtattr = ReadOnlyEdit(termsBox, "vclacctrightdebtattr");
    TVtAcctLink link;
    link.AcctType = 44;
    // Stored and Write use FAcct without a check of their own; this answer is what tells the link
    // that an account is there.
    link.Active = [this] { return FAcct != nullptr; };
    link.Stored = [this] { return FAcct->LoanAssetID(); };
    link.Question = [](const QString &name) {
        return QStringLiteral("确实要更改关联的资产账户为") + name + QStringLiteral("吗？");
    };
    link.Write = [this](int id) { return FAcct->SetLoanAssetID(id); };
    link.After = [this] { AnnounceChange(); };
    vclacctloanasset = VtNewAcctLinkCombo(termsBox, "vclacctloanasset", link);
    vclacctloanamount = ReadOnlyEdit(termsBox, "vclacctloanamount");
    // Cannot be edited here, but its text is still input: RecalcLoanTerms reads the principal from
    // it.
    vclacctloanamount->setEnabled(false);
    vclacctloantime = CountEdit(termsBox, "vclacctloantime");
    vclacctloantimeunit = UnitCombo(termsBox, "vclacctloantimeunit");
    vclacctloanopendate = new TVtDateEdit(termsBox);
    vclacctloanopendate->setObjectName(QStringLiteral("vclacctloanopendate"));
    vclacctloanenddate = new TVtDateEdit(termsBox);
    vclacctloanenddate->setObjectName(QStringLiteral("vclacctloanenddate"));
    for (TVtDateEdit *date : {vclacctloanopendate, vclacctloanenddate})
        date->SetDefaultToday(false);
    vclacctparty = new TVtContactCombo(termsBox);
    vclacctparty->setObjectName(QStringLiteral("vclacctparty"));
    vclacctWarrantor = new TVtContactCombo(termsBox);
    vclacctWarrantor->setObjectName(QStringLiteral("vclacctWarrantor"));
    vclacctloanannualrate = new TVtComboEdit(termsBox);
    vclacctloanannualrate->setObjectName(QStringLiteral("vclacctloanannualrate"));
    vclacctloanannualrate->SetGlyphKind(TGlyphKind::gkEllipsis);
    vclacctloanannualrate->SetDirectInput(false);
    vclacctloanannualrate->SetButtonHint(QStringLiteral("利率调整表"));
    vclacctpaymode = new QComboBox(termsBox);
    vclacctpaymode->setObjectName(QStringLiteral("vclacctpaymode"));
    // The item index is the stored pay mode: 0 undetermined, 1 equal instalments, 2 equal
    // principal. The calculations test for 1 and 2, so the order must stay.
    vclacctpaymode->addItems({QStringLiteral("不定"), QStringLiteral("等额本息"), QStringLiteral("等额本金")});
    vclacctpaymode->setEnabled(false);
    vclacctPayPeriod = CountEdit(termsBox, "vclacctPayPeriod");
    vclacctpayperiodunit = UnitCombo(termsBox, "vclacctpayperiodunit");
    vclacctEveryAmount = ReadOnlyEdit(termsBox, "vclacctEveryAmount");

    lblacctparty = new QLabel(VtFormLabel(QStringLiteral("借自：")), termsBox);
    lblacctparty->setObjectName(QStringLiteral("lblacctparty"));
    lblacctPayPeriod = new QLabel(VtFormLabel(QStringLiteral("还款频率：")), termsBox);
    lblacctEveryAmount = new QLabel(VtFormLabel(QStringLiteral("每期还款：")), termsBox);
    terms->addRow(VtFormLabel(QStringLiteral("借入借出：")), vclacctrightdebtattr);
    terms->addRow(VtFormLabel(QStringLiteral("资产账户：")), vclacctloanasset);
    terms->addRow(VtFormLabel(QStringLiteral("初始本金：")), vclacctloanamount);
    terms->addRow(VtFormLabel(QStringLiteral("借款期限：")), Pair(termsBox, vclacctloantime, vclacctloantimeunit));
    terms->addRow(VtFormLabel(QStringLiteral("借款日：")), vclacctloanopendate);
    terms->addRow(VtFormLabel(QStringLiteral("到期日：")), vclacctloanenddate);
    terms->addRow(lblacctparty, vclacctparty);
    terms->addRow(VtFormLabel(QStringLiteral("担保人：")), vclacctWarrantor);
    terms->addRow(VtFormLabel(QStringLiteral("年利率：")), vclacctloanannualrate);
    terms->addRow(VtFormLabel(QStringLiteral("还款方式：")), vclacctpaymode);
    terms->addRow(lblacctPayPeriod, Pair(termsBox, vclacctPayPeriod, vclacctpayperiodunit));
    terms->addRow(lblacctEveryAmount, vclacctEveryAmount);

    gbxdetail2 = new QGroupBox(QStringLiteral("还款情况"), this);
    gbxdetail2->setObjectName(QStringLiteral("gbxdetail2"));
    auto *state = new QFormLayout(gbxdetail2);
    columns->addWidget(gbxdetail2, 1, Qt::AlignTop);
    vclacctballoonend = new TVtCalcEdit(gbxdetail2);
    vclacctballoonend->setObjectName(QStringLiteral("vclacctballoonend"));
    vclacctfirstpaydate = new TVtDateEdit(gbxdetail2);
    vclacctfirstpaydate->setObjectName(QStringLiteral("vclacctfirstpaydate"));
    vclacctfirstpaydate->SetDefaultToday(false);
    vclacctpaidcapital = ReadOnlyEdit(gbxdetail2, "vclacctpaidcapital");
    vclacctpaidinterest = ReadOnlyEdit(gbxdetail2, "vclacctpaidinterest");
    vclacctpaidtimes = ReadOnlyEdit(gbxdetail2, "vclacctpaidtimes");
    vclacctleftcapital = ReadOnlyEdit(gbxdetail2, "vclacctleftcapital");
    vclacctleftinterest = ReadOnlyEdit(gbxdetail2, "vclacctleftinterest");
    vclacctlefttimes = ReadOnlyEdit(gbxdetail2, "vclacctlefttimes");
    state->addRow(VtFormLabel(QStringLiteral("最后一次还本（气球贷款）:")), vclacctballoonend);
    state->addRow(VtFormLabel(QStringLiteral("首个还款日：")), vclacctfirstpaydate);
    state->addRow(VtFormLabel(QStringLiteral("已付本金：")), vclacctpaidcapital);
    state->addRow(VtFormLabel(QStringLiteral("已付利息：")), vclacctpaidinterest);
    state->addRow(VtFormLabel(QStringLiteral("已付期数：")), vclacctpaidtimes);
    state->addRow(VtFormLabel(QStringLiteral("剩余本金：")), vclacctleftcapital);
    state->addRow(VtFormLabel(QStringLiteral("剩余利息：")), vclacctleftinterest);
    state->addRow(VtFormLabel(QStringLiteral("剩余期数：")), vclacctlefttimes);

    // Tab follows the form: the terms top-down, then the balloon and the
    // first instalment date.
    QWidget *order[] = {vclacctloanasset,    vclacctloantime,   vclacctloantimeunit,  vclacctloanopendate,
                        vclacctloanenddate,  vclacctparty,      vclacctWarrantor,     vclacctloanannualrate,
                        vclacctpaymode,      vclacctPayPeriod,  vclacctpayperiodunit, vclacctballoonend,
                        vclacctfirstpaydate};
    // Each call links one control to the one before it, hence the start at 1.
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    // The filter catches presses and keys on the edit itself, while its button reports through
    // ButtonClick. Both ways end in ChangeLoanRate.
    vclacctloanannualrate->installEventFilter(this);
    connect(vclacctloanannualrate, &TVtComboEdit::ButtonClick, this, [this] { ChangeLoanRate(); });
    // Has to come last, because it hands the control pointers to FTermEdits and they must exist by
    // then.
    BuildTermEdits();
}

TRightDebtTermsPanel::~TRightDebtTermsPanel() = default;

// Registers each editable term with its question, the stored value as text, the value in the
// control as text, the write, what follows a write, and how to show the stored value again. The
// two texts must be formed alike, or an untouched control would look changed.
void TRightDebtTermsPanel::BuildTermEdits()
{
    // The closures registered below use FAcct unchecked, so this condition has to hold before any
    // of them runs.
    FTermEdits = new TVtPropertyEdits(this, [this] { return FAcct != nullptr; });
    // The plan is stored first and the change announced after it, so the page that shows the
    // account again finds the new plan.
    const auto recalc = [this] { RecalcLoanTerms(); AnnounceChange(); };
    const auto announce = [this] { AnnounceChange(); };

    // Both sides are brought to two decimals before they are compared: 1000 typed over a stored
    // 1000.00 gives "1000.00" twice and counts as unchanged.
    FTermEdits->Add({vclacctballoonend, QStringLiteral("确实要修改最后一次还款本金吗？"),
                     [this] { return FAcct->BalloonEnd().ToFixed(2); },
                     [this] { return RoundToCents(AmountOf(vclacctballoonend)).ToFixed(2); },
                     [this] { FAcct->SetBalloonEnd(AmountOf(vclacctballoonend)); }, recalc,
                     [this] { vclacctballoonend->SetValueText(FAcct->BalloonEnd().ToFixed(2)); }});

    // The two dates: text that is no date writes nothing and the stored
    // date comes back.
    // Plain functions of the item, not pointers to its members: GCC's
    // sanitizer takes a member pointer called inside a closure for a member
    // of the panel and stops on it.
    using DateGetter = TDateTime (*)(const TAcctRightDebtItem &);
    using DateSetter = void (*)(TAcctRightDebtItem &, const TDateTime &);
    const auto dateEdit = [this, announce](TVtDateEdit *AEdit, const QString &AQuestion, DateGetter AGet,
                                           DateSetter ASet) {
        // Serves two cases: the user says No, or the write has run. In the second it also replaces
        // unreadable text by the stored date.
        const auto restore = [this, AEdit, AGet] { ShowDate(AEdit, AGet(*FAcct)); };
        FTermEdits->Add({AEdit, AQuestion, [this, AGet] { return DateShown(AGet(*FAcct)); },
                         [AEdit] {
                             // Unreadable text is returned as typed, so it differs from the stored
                             // date and counts as a change. Returning an empty text instead would
                             // make it look like a cleared date.
                             const std::optional<TDateTime> date = TypedDate(AEdit);
                             return date ? DateShown(*date) : AEdit->text();
                         },
                         [this, AEdit, ASet] {
                             // Without a date the setter is not called. A cleared edit is a valid
                             // answer and is stored as the book's empty date, not as the edit's
                             // blank one.
                             if (const std::optional<TDateTime> date = TypedDate(AEdit))
                                 ASet(*FAcct, *date == BlankDate() ? EmptyDate() : *date);
                         },
                         [announce, restore] {
                             // The control is put right at once; the announcement is handled
                             // later.
                             restore();
                             announce();
                         },
                         restore});
    };
    dateEdit(vclacctloanenddate, QStringLiteral("确实要修改借款到期日吗？"),
             [](const TAcctRightDebtItem &a) { return a.LoanEndDate(); },
             [](TAcctRightDebtItem &a, const TDateTime &d) { a.SetLoanEndDate(d); });
    dateEdit(vclacctloanopendate, QStringLiteral("确实要修改借款日吗？"),
             [](const TAcctRightDebtItem &a) { return a.LoanOpenDate(); },
             [](TAcctRightDebtItem &a, const TDateTime &d) { a.SetLoanOpenDate(d); });
    // Leaving the first instalment date checks the open date again.
    vclacctfirstpaydate->installEventFilter(this);

    // Compared in months and not as typed: 12 months changed to 1 year is the same term and asks
    // nothing. The unit is named as belonging to the number, since the two controls make one
    // value.
    FTermEdits->Add({vclacctloantime, QStringLiteral("确实要修改借款期限吗？"),
                     [this] { return QString::number(FAcct->LoanMonths()); },
                     [this] { return QString::number(MonthsOf(vclacctloantime, vclacctloantimeunit)); },
                     [this] { FAcct->SetLoanMonths(MonthsOf(vclacctloantime, vclacctloantimeunit)); }, recalc,
                     [this] { ShowLoanTime(); }, {vclacctloantimeunit}});

    using TextGetter = QString (*)(const TAcctRightDebtItem &);
    using TextSetter = void (*)(TAcctRightDebtItem &, const QString &);
    // For the names, which are compared and stored exactly as typed. They have no part in the
    // repayment plan, so a write is announced without a recalculation.
    const auto textEdit = [this, announce](TVtContactCombo *AEdit, const QString &AQuestion, TextGetter AGet,
                                           TextSetter ASet) {
        FTermEdits->Add({AEdit, AQuestion, [this, AGet] { return AGet(*FAcct); }, [AEdit] { return AEdit->text(); },
                         [this, AEdit, ASet] { ASet(*FAcct, AEdit->text()); }, announce,
                         [this, AEdit, AGet] { AEdit->setText(AGet(*FAcct)); }});
    };
    textEdit(vclacctparty, QStringLiteral("确实要修改借款人吗？"), [](const TAcctRightDebtItem &a) { return a.Party(); },
             [](TAcctRightDebtItem &a, const QString &v) { a.SetParty(v); });

    FTermEdits->Add({vclacctpaymode, QStringLiteral("确实要修改还款方式吗？"),
                     [this] { return QString::number(FAcct->PayMode()); },
                     [this] { return QString::number(vclacctpaymode->currentIndex()); },
                     [this] { FAcct->SetPayMode(vclacctpaymode->currentIndex()); }, recalc,
                     [this] {
                         // A stored mode outside 0 to 2 has no item of its own and is shown as the
                         // first one.
                         const int mode = FAcct->PayMode();
                         vclacctpaymode->setCurrentIndex(mode >= 0 && mode <= 2 ? mode : 0);
                     }});

    // The frequency is stored by the plan itself.
    FTermEdits->Add({vclacctPayPeriod, QStringLiteral("确实要修改还款周期吗？"),
                     [this] { return QString::number(FAcct->PayPeriod()); },
                     [this] { return QString::number(MonthsOf(vclacctPayPeriod, vclacctpayperiodunit)); },
                     [this] { RecalcLoanTerms(); }, announce, [this] { ShowPayPeriod(); }, {vclacctpayperiodunit}});

    textEdit(vclacctWarrantor, QStringLiteral("确实要修改担保人吗？"),
             [](const TAcctRightDebtItem &a) { return a.Warrantor(); },
             [](TAcctRightDebtItem &a, const QString &v) { a.SetWarrantor(v); });

    // A unit asks as its number does (CheckTermEdit).
    vclacctloantimeunit->installEventFilter(this);
    vclacctpayperiodunit->installEventFilter(this);
}

// Maps controls that have no entry in FTermEdits to the one that asks for them; any other control
// is passed on as it is. eventFilter calls this when such a control loses the focus.
void TRightDebtTermsPanel::CheckTermEdit(QWidget *AControl)
{
    // A unit asks for its number; the first instalment date for the open date.
    if (AControl == vclacctloantimeunit)
        AControl = vclacctloantime;
    else if (AControl == vclacctpayperiodunit)
        AControl = vclacctPayPeriod;
    else if (AControl == vclacctfirstpaydate)
        AControl = vclacctloanopendate;
    FTermEdits->Check(AControl);
}

// Does two jobs: it turns input on the rate into opening the rate table, and it starts the check
// when a unit or the first instalment date is left.
bool TRightDebtTermsPanel::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    if (AWatched == vclacctloanannualrate) {
        // Returning true keeps the press from the edit, so the click does nothing there besides
        // opening the table.
        if (AEvent->type() == QEvent::MouseButtonPress) {
            ChangeLoanRate();
            return true;
        }
        if (AEvent->type() == QEvent::KeyPress) {
            // The modifier keys are let through because they arrive as key presses of their own:
            // without them in the list, Shift+Tab would open the table as soon as Shift went down.
            const int key = static_cast<QKeyEvent *>(AEvent)->key();
            // Tab still moves on; any other key opens the rate table.
            if (key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Escape || key == Qt::Key_Shift ||
                key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta)
                return false;
            ChangeLoanRate();
            return true;
        }
    }
    if (AEvent->type() == QEvent::FocusOut &&
        (AWatched == vclacctloantimeunit || AWatched == vclacctpayperiodunit || AWatched == vclacctfirstpaydate)) {
        // Qt has already moved the focus when FocusOut arrives, so this is the control being
        // entered, or null when the focus leaves the application.
        QWidget *next = QApplication::focusWidget();
        // Going from a unit to its own number is still editing one value. Asking here would
        // interrupt a user who picks years first and then corrects 12 to 1. The first instalment
        // date has no such partner.
        const bool toPartner = (AWatched == vclacctloantimeunit && next == vclacctloantime) ||
                               (AWatched == vclacctpayperiodunit && next == vclacctPayPeriod);
        if (!toPartner)
            CheckTermEdit(static_cast<QWidget *>(AWatched));
    }
    // The event goes on to the control, which still has to do its own focus-out work.
    return QWidget::eventFilter(AWatched, AEvent);
}

void TRightDebtTermsPanel::resizeEvent(QResizeEvent *AEvent)
{
    QWidget::resizeEvent(AEvent);
    // Side by side where both halves fit, else the repayment state goes
    // under the terms (the panel beside a chart is narrow).
    const int both = FTermsBox->minimumSizeHint().width() + gbxdetail2->minimumSizeHint().width() +
                     FColumns->spacing();
    // Both halves need their minimum widths, the gap and 160 more. If the first two make 500, the
    // halves stand side by side from a width of 660 and one below the other at 659.
    const auto direction = width() >= both + 160 ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    // Set just on a real change, so ordinary resizing does not lay out the panel again.
    if (FColumns->direction() != direction)
        FColumns->setDirection(direction);
}

// Deferred because the listener shows the account again, which rewrites the very controls whose
// focus-out is still being handled.
void TRightDebtTermsPanel::AnnounceChange()
{
    VtAfterEvent(this, [this] { emit TermsChanged(); });
}

// ---------------------------------------------------------------------------
// showing

void TRightDebtTermsPanel::ShowAcctDetail(TAcctRightDebtItem *AAcct)
{
    // The panel keeps the pointer without owning it, so the account must live as long as it is
    // shown. Null switches the editing off and leaves the controls with their last texts.
    FAcct = AAcct;
    if (!FAcct)
        return;
    // Any nonzero value means borrowed, zero means lent; the captions below follow from this.
    const bool debt = FAcct->RightDebtAttr() != 0;
    vclacctrightdebtattr->setText(debt ? QStringLiteral("借入") : QStringLiteral("借出"));
    // The label belongs to the page and may not have been set.
    if (FContactLabel)
        FContactLabel->setText(VtFormLabel(debt ? QStringLiteral("债务人：") : QStringLiteral("债权人：")));
    lblacctparty->setText(VtFormLabel(debt ? QStringLiteral("借自：") : QStringLiteral("借给：")));

    vclacctloanamount->setText(Amount(FAcct->LoanAmount()));
    ShowDate(vclacctloanopendate, FAcct->LoanOpenDate());
    ShowDate(vclacctloanenddate, FAcct->LoanEndDate());
    ShowDate(vclacctfirstpaydate, FAcct->FirstPayDate());
    vclacctparty->setText(FAcct->Party());
    vclacctWarrantor->setText(FAcct->Warrantor());
    // Later steps read the rate back from this text with AmountOf, so its format has to stay
    // readable as an amount.
    vclacctloanannualrate->setText(VtFormatPercent(FAcct->LoanAnnualRate()));
    const int mode = FAcct->PayMode();
    vclacctpaymode->setCurrentIndex(mode >= 0 && mode <= 2 ? mode : 0);
    VtShowAcctLink(vclacctloanasset, FAcct->LoanAssetID());
    ShowPayPeriod();
    ShowLoanTime();
    // Must run before the remaining figures are worked out: they are taken from the paid texts
    // this call writes, and older texts would belong to the account shown before.
    LoadPaidTotals();

    // The interest of the whole loan by its mode.
    const double rate = FAcct->LoanAnnualRate().ToDouble();
    // Stays zero for a loan without a fixed mode. The interest left then means nothing, but its
    // group is hidden below.
    Money interest;
    if (mode == 1)
        interest = TCalcInterest::CalcSameBxInterestSum(FAcct->LoanAmount(), FAcct->LoanMonths(), FAcct->PayPeriod(),
                                                        rate);
    else if (mode == 2)
        interest = TCalcInterest::CalcSameBjInterestSum(FAcct->LoanAmount(), FAcct->LoanMonths(), FAcct->PayPeriod(),
                                                        rate);

    // With 36 instalments in all and 5 paid, 31 are left.
    const int leftTimes = FAcct->TotalTimes() - int(std::trunc(TextToFloat(vclacctpaidtimes->text())));
    vclacctlefttimes->setText(QString::number(leftTimes));
    // The interest of the whole loan less what was paid: 1200 in all and 300 paid leaves 900.
    vclacctleftinterest->setText(Amount(interest - AmountOf(vclacctpaidinterest)));
    vclacctleftcapital->setText(Amount(FAcct->LoanAmount() - AmountOf(vclacctpaidcapital)));
    vclacctballoonend->SetValueText(FAcct->BalloonEnd().ToFixed(2));
    ShowEveryAmount(leftTimes, FAcct->PayPeriod(), vclacctleftcapital->text());

    const bool scheduled = mode > 0;
    // Without a fixed mode there are no regular instalments, so the frequency, the instalment
    // amount and the repayment state disappear. The parent of vclacctPayPeriod is the box made by
    // Pair, which holds number and unit.
    for (QWidget *w : std::initializer_list<QWidget *>{lblacctPayPeriod, vclacctPayPeriod->parentWidget(),
                                                       lblacctEveryAmount, vclacctEveryAmount, gbxdetail2})
        w->setVisible(scheduled);
}

// Tries the schedule first, and in that case the three arguments go unused. They feed the formula
// when the schedule has no projected row. With another mode the amount shown is zero.
void TRightDebtTermsPanel::ShowEveryAmount(int ALeftTimes, int APayPeriod, const QString &ALeftCapital)
{
    // The next instalment of the repayment schedule, at the rate the rate
    // table gives for its date: the overview and the schedule show one
    // figure (equal instalments: the whole instalment; equal principal: its
    // principal).
    if (FAcct->PayMode() == 1 || FAcct->PayMode() == 2) {
        // The first projected row is the next instalment; rows of other kinds before it are passed
        // over.
        for (const TRepayRow &row : RepayScheduleOf(FAcct->Global(), *FAcct))
            if (row.Kind == TRepayRowKind::Projected) {
                vclacctEveryAmount->setText(Amount(FAcct->PayMode() == 1 ? row.Total : row.Principal));
                return;
            }
    }
    // Nothing left to project: the formula on what is shown.
    const Money capital = VtAmountFromText(ALeftCapital).value_or(Money()) - FAcct->BalloonEnd();
    // The formulas want the remaining term in months: 8 instalments of 3 months each make 24.
    const int months = ALeftTimes * APayPeriod;
    const double rate = AmountOf(vclacctloanannualrate).ToDouble();
    Money every;
    if (FAcct->PayMode() == 1)
        every = TCalcInterest::CalcSameBxMonthAvg(capital, months, APayPeriod, rate);
    else if (FAcct->PayMode() == 2)
        every = TCalcInterest::CalcSameBjMonthCapital(capital, months, APayPeriod, rate);
    vclacctEveryAmount->setText(Amount(every));
}

void TRightDebtTermsPanel::ShowPayPeriod()
{
    if (FAcct)
        ShowSpan(FAcct->PayPeriod(), vclacctPayPeriod, vclacctpayperiodunit);
}

// Also the way back when a new term is refused, which is why it takes everything from the account
// and not from the controls.
void TRightDebtTermsPanel::ShowLoanTime()
{
    if (!FAcct)
        return;
    ShowSpan(FAcct->LoanMonths(), vclacctloantime, vclacctloantimeunit);
    vclacctloanamount->setText(Amount(FAcct->LoanAmount()));
}

void TRightDebtTermsPanel::LoadPaidTotals()
{
    if (!FAcct)
        return;
    TGlobalObject &global = FAcct->Global();
    // Both columns are read before the query is closed; the count below is a separate statement
    // because it covers fewer record types.
    TVtQueryPtr q = global.OpenSql(PaidTotalsSql, QVariantList{FAcct->ID()});
    vclacctpaidcapital->setText(Amount(NullToCurr(q->Value(QStringLiteral("Captial")))));
    vclacctpaidinterest->setText(Amount(NullToCurr(q->Value(QStringLiteral("Interest")))));
    global.CloseSql(q);
    vclacctpaidtimes->setText(QString::number(NullToInt(global.SqlOneValue(PaidTimesSql, QVariantList{FAcct->ID()}))));
}

// ---------------------------------------------------------------------------
// the plan

void TRightDebtTermsPanel::RecalcLoanTerms()
{
    // Takes its figures from the controls because a new frequency or rate is there before the
    // account has it. The balloon and the mode are not read here, so their edits store them before
    // calling this.
    if (!FAcct)
        return;
    const Money principal = AmountOf(vclacctloanamount);
    const Money rate = AmountOf(vclacctloanannualrate);
    const int period = MonthsOf(vclacctPayPeriod, vclacctpayperiodunit);
    const int paidTimes = int(std::trunc(TextToFloat(vclacctpaidtimes->text())));
    const Money paid = AmountOf(vclacctpaidcapital);
    const int term = MonthsOf(vclacctloantime, vclacctloantimeunit);

    // Whole instalments count: 24 months at 3 give 8, and 25 months give 8 as well. A frequency of
    // 0 gives no instalments instead of a division by zero.
    const int times = period != 0 ? term / period : 0;
    const QString leftCapital = Amount(principal - paid);
    // Paid and remaining instalments together make the plan: of 8 with 2 paid, 6 are left.
    const int leftTimes = times - paidTimes;
    // Stores the plan in the account and returns the interest shown as remaining. It must come
    // before ShowEveryAmount, which takes the frequency and the schedule from the account.
    const Money interest = FAcct->SetTotalTimes(paidTimes, leftTimes, period, rate);
    vclacctleftinterest->setText(Amount(interest));
    vclacctleftcapital->setText(leftCapital);
    vclacctlefttimes->setText(QString::number(leftTimes));
    ShowEveryAmount(leftTimes, FAcct->PayPeriod(), leftCapital);
}

// Reached by a click, a key or the button on the rate. The rate is shown anew whatever the dialog
// answers, while the plan is recalculated just after a change.
void TRightDebtTermsPanel::ChangeLoanRate()
{
    if (!FAcct || FChangingRate)
        return;
    // The flag covers the time the dialog is open, so a further click or key on the rate meanwhile
    // does not open a second one.
    FChangingRate = true;
    const bool changed = ShowRightDebtRateDlg(FAcct->ID());
    FChangingRate = false;
    const Money newest = NullToCurr(FAcct->Global().SqlOneValue(NewestRateSql, QVariantList{FAcct->ID()}));
    // Has to be set before RecalcLoanTerms, which reads the rate from this edit; otherwise the
    // plan would be stored with the old rate.
    vclacctloanannualrate->setText(VtFormatPercent(newest));
    if (changed)
        RecalcLoanTerms();
}
