/*
 * Tests the number edits, their pop-up calculator and the rule that places a pop-up on the screen.
 * Placement and the calculator engine are checked as plain computations from tables, while the
 * edits are driven with real key, mouse, clipboard and focus events inside a small dialog. Text
 * typed into an edit goes through a filter for each key, a check on leaving or committing, and a
 * separate format for painting without focus; the tests look at these stages one by one. The
 * regional settings are shared by the whole process, so the classes that depend on them set the
 * Chinese ones before each test, and the edit classes reload the system's afterwards.
 */
#include "VtTest.h"

#include "VtCalcEdit.h"
#include "VtDecimalCommaLocale.h"
#include "VtDialogs.h"
#include "VtError.h"
#include "VtHintballoon.h"
#include "VtMoney.h"
#include "VtRxCalc.h"
#include "VtRxUtil.h"
#include "VtTBXControlsEdit.h"
#include "VtTestKit.h"

#include <QClipboard>
#include <QDialog>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Fixes the separators and the currency sign whatever the machine is set to; the expected texts
// below, such as "1,234.57", depend on it.
void UseChineseSettings()
{
    VtSetRegional(TVtRegionalSettings::FromLocale(QLocale(QLocale::Chinese, QLocale::China)));
}

// The Chinese settings with both separators exchanged, so that 1234.5 is written "1.234,5". Both
// have to change together, or one character would stand for grouping and decimals at once.
TVtRegionalSettings CommaDecimal()
{
    TVtRegionalSettings rs = TVtRegionalSettings::FromLocale(QLocale(QLocale::Chinese, QLocale::China));
    rs.DecimalSeparator = QLatin1Char(',');
    rs.ThousandSeparator = QLatin1Char('.');
    return rs;
}

// A dialog with a calculator edit, a second edit and a default button that
// counts its presses.
struct TEditDialog
{
    // Builds and shows the dialog and puts the focus into the calculator edit. The children are
    // created in the order of the tab chain: edit, second edit, button. Making the button the
    // default one means that an Enter which slips past the edit or its pop-up is counted in
    // okPresses.
    TEditDialog()
    {
        auto *layout = new QVBoxLayout(&dialog);
        calc = new TVtCalcEdit(&dialog);
        calc->setObjectName(QStringLiteral("edtAmount"));
        other = new QLineEdit(&dialog);
        ok = new QPushButton(QStringLiteral("确定"), &dialog);
        ok->setDefault(true);
        layout->addWidget(calc);
        layout->addWidget(other);
        layout->addWidget(ok);
        QObject::connect(ok, &QPushButton::clicked, &dialog, [this] { ++okPresses; });
        calc->OnBeep = [this] { ++beeps; };
        // The pop-up's engine beeps through a hook of its own, so both hooks feed the same
        // counter; beeps is the total of edit and calculator.
        calc->Calculator()->Calculator()->Engine().OnBeep = [this] { ++beeps; };
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        calc->setFocus();
    }
    // To be called before keys are sent: focus and key handling depend on the window being active,
    // and activation arrives with some delay.
    bool Ready() { return QTest::qWaitForWindowActive(&dialog); }

    // Owns the edits and the button as its children, so the plain pointers below stay valid
    // exactly as long as the dialog does.
    QDialog dialog;
    TVtCalcEdit *calc = nullptr;
    QLineEdit *other = nullptr;
    QPushButton *ok = nullptr;
    int okPresses = 0;
    int beeps = 0;
};

// Keys as the system delivers them while a pop-up is open: to the pop-up.
void TypeToPopup(TVtComboEdit *edit, const QString &keys)
{
    // Return and Backspace are sent as key codes, everything else as its Latin-1 character.
    // Strings passed in must therefore stay within Latin-1, with '\r' for Enter and '\b' for
    // Backspace.
    for (QChar c : keys) {
        if (c == QLatin1Char('\r'))
            QTest::keyClick(edit->Popup(), Qt::Key_Return);
        else if (c == QLatin1Char('\b'))
            QTest::keyClick(edit->Popup(), Qt::Key_Backspace);
        else
            QTest::keyClick(edit->Popup(), c.toLatin1());
    }
}

// An edit with a plain pop-up, made as descendants make theirs.
class TPlainPopupEdit : public TVtComboEdit
{
public:
    // Unlike the calculator edit this one accepts free text, which the input method test needs.
    explicit TPlainPopupEdit(QWidget *parent) : TVtComboEdit(parent)
    {
        auto *popup = new TVtTBXPopupWindow(this);
        popup->resize(80, 60);
        SetPopup(popup);
    }
};

} // namespace

// The placement rule takes rectangles and returns a point, so it is tested without showing a
// window.
class TestPopupPlacement : public QObject
{
    Q_OBJECT

private slots:
    // Below the edit is preferred, above it is used when the pop-up would pass the bottom of the
    // screen. Sideways the wanted edge is tried, then the other one, and if neither fits the
    // result is pushed inside the screen.
    void Place_data()
    {
        QTest::addColumn<QRect>("edit");
        QTest::addColumn<QSize>("popup");
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<int>("align");
        QTest::addColumn<QPoint>("expected");
        const QRect screen(0, 0, 1024, 768);
        const int right = int(TPopupAlign::epaRight), left = int(TPopupAlign::epaLeft);
        // Right edges meet at 300 + 120 = 420, so a pop-up 104 wide starts at 316. Its top is the
        // edit's lower edge, 100 + 21 = 121.
        QTest::newRow("below, right edges") << QRect(300, 100, 120, 21) << QSize(104, 127) << screen << right
                                            << QPoint(316, 121);
        QTest::newRow("below, left edges") << QRect(300, 100, 120, 21) << QSize(220, 190) << screen << left
                                           << QPoint(300, 121);
        // Below it would end at 721 + 127 = 848, past 768, so it goes above: 700 - 127 = 573.
        QTest::newRow("above when no room below") << QRect(300, 700, 120, 21) << QSize(104, 127) << screen << right
                                                  << QPoint(316, 573);
        // Aligned right it would start at 10 + 80 - 220 = -130, off the screen, so the left edges
        // are lined up instead and it starts at 10.
        QTest::newRow("right alignment past the left edge") << QRect(10, 100, 80, 21) << QSize(220, 190) << screen
                                                            << right << QPoint(10, 121);
        // Aligned left it would end at 900 + 220 = 1120, past 1024, so the right edges are used:
        // 900 + 120 - 220 = 800.
        QTest::newRow("left alignment past the right edge") << QRect(900, 100, 120, 21) << QSize(220, 190) << screen
                                                            << left << QPoint(800, 121);
        // Neither edge fits: left ends at 1240 and right at 1060. The pop-up is moved in until it
        // touches the screen's right side, 1024 - 220 = 804.
        QTest::newRow("clamped at the right") << QRect(1020, 100, 40, 21) << QSize(220, 190) << screen << left
                                              << QPoint(804, 121);
        // Right alignment gives -210 and left alignment -50, so the position is raised to the
        // screen's left side at 0.
        QTest::newRow("clamped at the left") << QRect(-50, 100, 60, 21) << QSize(220, 190) << screen << right
                                             << QPoint(0, 121);
        // The limits come from the screen passed in and not from 0: below the edit it would end at
        // 1321 + 190 = 1511, past 1440, so it goes to 1300 - 190 = 1110, while x stays at 1100.
        QTest::newRow("second screen") << QRect(1100, 1300, 120, 21) << QSize(220, 190)
                                       << QRect(1024, 0, 1280, 1440) << left << QPoint(1100, 1110);
    }
    void Place()
    {
        QFETCH(QRect, edit);
        QFETCH(QSize, popup);
        QFETCH(QRect, screen);
        QFETCH(int, align);
        QFETCH(QPoint, expected);
        QCOMPARE(VtPopupPlacement(edit, popup, screen, TPopupAlign(align)), expected);
    }
};

VT_TEST_CLASS(TestPopupPlacement)

class TestCalcEngine : public QObject
{
    Q_OBJECT

private slots:
    void init() { UseChineseSettings(); }

    // Each row gives a start value, the keys, and then the display, the state, the number of
    // results reported and the number of beeps. In the keys '_' changes the sign, Q takes the
    // root, R the reciprocal and C clears; both '\r' and '=' finish a calculation.
    void Keys_data()
    {
        QTest::addColumn<double>("start");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("display");
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("results");
        QTest::addColumn<int>("beeps");
        const int first = int(TRxCalcState::csFirst), valid = int(TRxCalcState::csValid),
                  error = int(TRxCalcState::csError);
        QTest::newRow("plus on the start value") << 100.0 << "+50\r" << "150" << first << 1 << 0;
        // The start value counts as a first operand that is not being typed, so an operator works
        // on it while a digit replaces it.
        QTest::newRow("a digit replaces the start value") << 100.0 << "7" << "7" << valid << 0 << 0;
        // After plus the percentage is taken of the first operand: 10% of 200 is 20, so the sum is
        // 220. After times, in the next row, it is a plain factor: 200 * 0.1 = 20.
        QTest::newRow("percent of a sum") << 200.0 << "+10%" << "220" << first << 1 << 0;
        QTest::newRow("percent of a product") << 200.0 << "*10%" << "20" << first << 1 << 0;
        // No operator precedence: 2 + 3 is worked out when '*' arrives, and 5 * 4 gives 20, not
        // 14.
        QTest::newRow("left to right") << 0.0 << "2+3*4=" << "20" << first << 1 << 0;
        // A failed calculation still reports a result and beeps once. Whoever listens to OnResult
        // must look at the state before using the display.
        QTest::newRow("division by zero") << 0.0 << "1/0=" << "Error" << error << 1 << 1;
        // Enter in the error state adds neither a second result nor a second beep; the counts are
        // the same as in the row above.
        QTest::newRow("error ignores Enter") << 0.0 << "1/0=\r" << "Error" << error << 1 << 1;
        QTest::newRow("C clears the error") << 0.0 << "1/0=C" << "0" << first << 1 << 1;
        QTest::newRow("fifteen digits") << 0.0 << "123456789012345" << "123456789012345" << valid << 0 << 0;
        QTest::newRow("sixteenth digit refused") << 0.0 << "1234567890123456" << "123456789012345" << valid << 0
                                                 << 1;
        // The limit is fifteen digits and the minus sign is not one of them. The display holds
        // sixteen characters here, and in the next row one more digit is refused with a beep.
        QTest::newRow("negative takes one more") << 0.0 << "5_12345678901234" << "-512345678901234" << valid << 0
                                                 << 0;
        QTest::newRow("negative seventeenth refused") << 0.0 << "5_123456789012345" << "-512345678901234" << valid
                                                      << 0 << 1;
        // Removing the last digit of -5 must give 0 and not leave a lone minus sign in the
        // display.
        QTest::newRow("backspace on a negative digit") << 0.0 << "5_\b" << "0" << valid << 0 << 0;
        QTest::newRow("backspace") << 0.0 << "123\b" << "12" << valid << 0 << 0;
        QTest::newRow("decimal once") << 0.0 << "1..5" << "1.5" << valid << 0 << 0;
        QTest::newRow("comma as decimal") << 0.0 << ",5" << "0.5" << valid << 0 << 0;
        // Root and reciprocal change the display at once and leave the state at first, but do not
        // report a result, so an edit listening to OnResult would not close its calculator on
        // them.
        QTest::newRow("square root") << 0.0 << "16Q" << "4" << first << 0 << 0;
        QTest::newRow("root of a negative") << 0.0 << "4_q" << "Error" << error << 0 << 1;
        QTest::newRow("reciprocal") << 0.0 << "4R" << "0.25" << first << 0 << 0;
        QTest::newRow("reciprocal of zero") << 0.0 << "0R" << "Error" << error << 0 << 1;
        QTest::newRow("minus then equals") << 10.0 << "-2.5=" << "7.5" << first << 1 << 0;
        // A second operator typed straight after the first replaces it: 10 - 3 = 7, with no
        // calculation in between.
        QTest::newRow("operator change") << 10.0 << "+-3=" << "7" << first << 1 << 0;
    }
    void Keys()
    {
        QFETCH(double, start);
        QFETCH(QString, keys);
        QFETCH(QString, display);
        QFETCH(int, state);
        QFETCH(int, results);
        QFETCH(int, beeps);
        TRxCalcEngine engine;
        int resultCount = 0, beepCount = 0;
        engine.OnResult = [&] { ++resultCount; };
        engine.OnBeep = [&] { ++beepCount; };
        // The hooks are in place before the start value is set, so a result or beep caused by
        // Reset would be counted too.
        engine.Reset(start);
        for (QChar key : keys)
            engine.ProcessKey(key);
        QCOMPARE(engine.Text(), display);
        QCOMPARE(int(engine.State()), state);
        QCOMPARE(resultCount, results);
        QCOMPARE(beepCount, beeps);
    }

    // The engine shows 99 before the paste, so a row expecting 99 means that the text was refused.
    // "12,5" is refused rather than read as 125, because its comma does not stand before a group
    // of three.
    void Paste_data()
    {
        QTest::addColumn<QString>("clip");
        QTest::addColumn<QString>("display");
        QTest::newRow("with the currency symbol") << "¥12.5" << "12.5";
        QTest::newRow("with spaces") << "  ¥ 3 " << "3";
        // The house format of amounts reads; a text that is no number
        // leaves the display as it was.
        QTest::newRow("thousands") << "1,234.50" << "1234.5";
        QTest::newRow("thousands with the currency symbol") << "¥1,234.50" << "1234.5";
        QTest::newRow("negative thousands") << "-1,234.5" << "-1234.5";
        QTest::newRow("letters") << "abc" << "99";
        QTest::newRow("a decimal comma") << "12,5" << "99";
    }
    void Paste()
    {
        QFETCH(QString, clip);
        QFETCH(QString, display);
        TRxCalcEngine engine;
        engine.Reset(99);
        engine.PasteText(clip);
        QCOMPARE(engine.Text(), display);
    }

    // Checks the panel without showing it. Clicking 4, 2 and the sign button must reach the engine
    // as keys and give -42.
    void ButtonsSendTheirKeys()
    {
        TVtCalculatorPanel panel(nullptr, TCalcPanelLayout::clPopup);
        QCOMPARE(panel.Button(TCalcBtnKind::cbNum7)->Tag(), 7);
        // The tag follows from the button kind's place in its enumeration, less one. Inserting a
        // kind in the middle shifts the tags of those behind it.
        QCOMPARE(panel.Button(TCalcBtnKind::cbClr)->Tag(), int(TCalcBtnKind::cbClr) - 1);
        QCOMPARE(panel.Button(TCalcBtnKind::cbSgn)->text(), QStringLiteral("±"));
        QCOMPARE(panel.Button(TCalcBtnKind::cbDcm)->text(), QStringLiteral("."));
        QCOMPARE(panel.Button(TCalcBtnKind::cbEql)->width(), 44);
        // The buttons refuse the focus, so a click on one does not take the keyboard away from
        // where it is.
        QCOMPARE(panel.Button(TCalcBtnKind::cbAdd)->focusPolicy(), Qt::NoFocus);
        panel.Button(TCalcBtnKind::cbNum4)->click();
        panel.Button(TCalcBtnKind::cbNum2)->click();
        panel.Button(TCalcBtnKind::cbSgn)->click();
        QCOMPARE(panel.Engine().Text(), QStringLiteral("-42"));
    }
};

VT_TEST_CLASS(TestCalcEngine)

class TestNumEdit : public QObject
{
    Q_OBJECT

private slots:
    void init() { UseChineseSettings(); }
    // The settings outlive a test, and a row of Normalize switches them to a decimal comma, so
    // they are put back after each run.
    void cleanup() { VtReloadRegional(); }

    // Equal bounds mean no limit. With two different bounds a 0 in reversed order stands for "no
    // bound on this side": minimum 1 with maximum 0 limits only downwards, minimum 0 with maximum
    // -10 only upwards. Two reversed bounds that are both non-zero, such as 50 and 10, are
    // ignored.
    void Clamp_data()
    {
        QTest::addColumn<double>("min");
        QTest::addColumn<double>("max");
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("expected");
        QTest::newRow("equal bounds: no limit") << 5.0 << 5.0 << 150.0 << 150.0;
        QTest::newRow("ordered, above") << 0.0 << 100.0 << 150.0 << 100.0;
        QTest::newRow("ordered, below") << 10.0 << 100.0 << 1.0 << 10.0;
        QTest::newRow("max 0: lower bound only") << 1.0 << 0.0 << -5.0 << 1.0;
        QTest::newRow("max 0: no upper bound") << 1.0 << 0.0 << 1e9 << 1e9;
        QTest::newRow("min 0: upper bound only") << 0.0 << -10.0 << 5.0 << -10.0;
        QTest::newRow("min 0: no lower bound") << 0.0 << -10.0 << -500.0 << -500.0;
        QTest::newRow("both non-zero, reversed: none") << 50.0 << 10.0 << 30.0 << 30.0;
    }
    void Clamp()
    {
        QFETCH(double, min);
        QFETCH(double, max);
        QFETCH(double, value);
        QFETCH(double, expected);
        TVtCalcEdit edit;
        edit.SetMinValue(min);
        edit.SetMaxValue(max);
        QCOMPARE(edit.ClampValue(value, false), expected);
        // The same call with true must throw where the quiet one would change the value. It is run
        // a second time in a try block, because the macro tells that an exception came but not its
        // message.
        if (expected != value) {
            QVERIFY_THROWS_EXCEPTION(EVtError, edit.ClampValue(value, true));
            try {
                edit.ClampValue(value, true);
            } catch (const EVtError &e) {
                QCOMPARE(e.Message(), QStringLiteral("数值超范围"));
            }
        }
    }

    // Asks about one more key at the end of a text. Places is the number of decimals allowed, and
    // 0 for both bounds means no range.
    void Accepts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("places");
        QTest::addColumn<double>("min");
        QTest::addColumn<double>("max");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("second decimal") << "1.2" << 2 << 0.0 << 0.0 << "3" << true;
        QTest::newRow("third decimal") << "1.23" << 2 << 0.0 << 0.0 << "4" << false;
        QTest::newRow("separator with 0 places") << "12" << 0 << 0.0 << 0.0 << "." << false;
        QTest::newRow("lone separator") << "" << 2 << 0.0 << 0.0 << "." << true;
        // A range that starts at 0 and goes up holds no negative number, so the minus is refused
        // already while typing; without a range it is accepted.
        QTest::newRow("minus with 0..100") << "" << 2 << 0.0 << 100.0 << "-" << false;
        QTest::newRow("minus without range") << "" << 2 << 0.0 << 0.0 << "-" << true;
        QTest::newRow("letter") << "12" << 2 << 0.0 << 0.0 << "x" << false;
        // The digit "３" is a Unicode digit but not an ASCII one, and the edit takes only the plain
        // ones.
        QTest::newRow("full-width digit") << "12" << 2 << 0.0 << 0.0 << "３" << false;
        QTest::newRow("thousands separator") << "1" << 2 << 0.0 << 0.0 << "," << true;
        QTest::newRow("exponent after one decimal") << "1.5E" << 2 << 0.0 << 0.0 << "3" << true;
        // Decimals are counted from the separator to the letter E. "1.5E" has one, so a digit may
        // follow; "1.55E" already has two, so with two places even a digit of the exponent is
        // refused.
        QTest::newRow("exponent counts up to its letter") << "1.55E" << 2 << 0.0 << 0.0 << "3" << false;
    }
    void Accepts()
    {
        QFETCH(QString, text);
        QFETCH(int, places);
        QFETCH(double, min);
        QFETCH(double, max);
        QFETCH(QString, key);
        QFETCH(bool, accepted);
        TVtCalcEdit edit;
        edit.SetDecimalPlaces(places);
        edit.SetMinValue(min);
        edit.SetMaxValue(max);
        edit.setText(text);
        // The key is judged at the caret, so the caret is put at the end: a digit before the
        // separator would not add a decimal.
        edit.setCursorPosition(int(text.size()));
        QCOMPARE(edit.AcceptsChar(key.at(0)), accepted);
    }

    // Compares the two texts of one value: the one in the edit, without grouping, and the one
    // painted through the display format.
    void Formatting_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<int>("places");
        QTest::addColumn<bool>("zeroEmpty");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("editText");
        QTest::addColumn<QString>("painted");
        QTest::newRow("grouped painting") << ",0.##" << 2 << true << 1234.567 << "1234.57" << "1,234.57";
        // As a double 2.675 lies slightly below the written number, and rounding its binary value
        // would give 2.67. The expected 2.68 needs rounding by the decimal figure.
        QTest::newRow("half away from zero") << ",0.##" << 2 << true << 2.675 << "2.68" << "2.68";
        QTest::newRow("zero, ZeroEmpty") << ",0.##" << 2 << true << 0.0 << "" << "";
        // ZeroEmpty governs the edit's own text, which is "0" here, while the format ",0.##"
        // paints a zero as nothing in both rows.
        QTest::newRow("zero, no ZeroEmpty") << ",0.##" << 2 << false << 0.0 << "0" << "";
        // The part after the semicolon formats negative values and brings its own minus sign.
        QTest::newRow("negative section") << ",0.00;-,0.00" << 2 << true << -5.0 << "-5" << "-5.00";
        QTest::newRow("four places") << ",0.####" << 4 << true << 12345.67891 << "12345.6789" << "12,345.6789";
        // An explicitly empty format paints a zero as "0", although the text in the edit is empty.
        QTest::newRow("no format") << "" << 2 << true << 0.0 << "" << "0";
    }
    void Formatting()
    {
        QFETCH(QString, format);
        QFETCH(int, places);
        QFETCH(bool, zeroEmpty);
        QFETCH(double, value);
        QFETCH(QString, editText);
        QFETCH(QString, painted);
        TVtCalcEdit edit;
        edit.SetDisplayFormat(format);
        edit.SetDecimalPlaces(places);
        edit.SetZeroEmpty(zeroEmpty);
        edit.SetValue(value);
        QCOMPARE(edit.text(), editText);
        QCOMPARE(edit.PaintedText(), painted);
    }

    // Without a format of its own an edit shows every place it has, as the
    // lists show the figure: an amount two decimals, a price, rate or
    // quantity four ("6.2000", never "6.2"), a count none; a format set by
    // the dialog stays when the places change.
    void StandardLookFollowsThePlaces_data()
    {
        QTest::addColumn<int>("places");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("painted");
        QTest::newRow("amount, one decimal typed") << 2 << 12.5 << "12.50";
        QTest::newRow("amount, whole") << 2 << 500.0 << "500.00";
        QTest::newRow("amount, grouped") << 2 << 1234.5 << "1,234.50";
        QTest::newRow("rate, one decimal typed") << 4 << 6.2 << "6.2000";
        QTest::newRow("price, whole") << 4 << 7.0 << "7.0000";
        QTest::newRow("price to four places") << 4 << 1.23456 << "1.2346";
        QTest::newRow("count") << 0 << 1234.0 << "1,234";
    }
    // The first edit gets no format, so its painting follows the places alone. The second is given
    // one before the places are set, since it is the later change of places that could overwrite
    // it.
    void StandardLookFollowsThePlaces()
    {
        QFETCH(int, places);
        QFETCH(double, value);
        QFETCH(QString, painted);
        TVtCalcEdit edit;
        edit.SetDecimalPlaces(places);
        edit.SetValue(value);
        QCOMPARE(edit.PaintedText(), painted);
        TVtCalcEdit own;
        own.SetDisplayFormat(QStringLiteral(",0.#"));
        own.SetDecimalPlaces(places);
        QCOMPARE(own.DisplayFormat(), QStringLiteral(",0.#"));
    }

    // A percentage (an interest or growth rate) takes four places and reads
    // as the rate lists do: two decimals, more where it has them.
    void PercentEditReadsAsRates_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("painted");
        QTest::newRow("one decimal") << 1.1 << "1.10";
        QTest::newRow("whole") << 3.0 << "3.00";
        QTest::newRow("three places") << 3.575 << "3.575";
        QTest::newRow("four places") << 1.23456 << "1.2346";
        QTest::newRow("grouped") << 1234.5 << "1,234.50";
    }
    // The painted text is also compared with VtFormatPercent, so the edit and that function cannot
    // drift apart unnoticed.
    void PercentEditReadsAsRates()
    {
        QFETCH(double, value);
        QFETCH(QString, painted);
        TVtCalcEdit edit;
        VtMakePercentEdit(&edit);
        edit.SetValue(value);
        QCOMPARE(edit.PaintedText(), painted);
        QCOMPARE(edit.PaintedText(), VtFormatPercent(Money::FromDouble(value)));
    }

    void CurrencyFormat()
    {
        TVtCurrencyEdit edit;
        // The amount as every screen shows it, whatever the regional
        // currency sign: an account's balance may be in another currency.
        QCOMPARE(edit.DisplayFormat(), QStringLiteral(",0.00;-,0.00"));
        // The edit itself is not shown, so a plain isVisible would be false in any case.
        // isVisibleTo asks whether the button would show together with its edit, and for amounts
        // it must not.
        QVERIFY(!edit.ComboButton()->isVisibleTo(&edit));
        edit.SetValue(-1234.5);
        QCOMPARE(edit.PaintedText(), QStringLiteral("-1,234.50"));
        QCOMPARE(edit.PaintedText(), VtFormatMoney(-1234.5));
    }

    // Turns typed text into one that can be read as a number: spaces at the ends and correct
    // grouping go, the decimal separator of the settings stays. An empty text becomes "0" and a
    // lone minus "-0", so that half-typed input still reads as zero.
    void Normalize_data()
    {
        QTest::addColumn<bool>("commaDecimal");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("normalized");
        QTest::newRow("grouping dropped") << false << " 1,234.5 " << "1234.5";
        QTest::newRow("empty") << false << "" << "0";
        QTest::newRow("minus") << false << "-" << "-0";
        QTest::newRow("comma decimal: dot grouping") << true << "1.234,5" << "1234,5";
        QTest::newRow("comma decimal: empty") << true << "  " << "0";
        // A separator out of place is no grouping: "12,5" is never 125.
        QTest::newRow("comma out of place kept") << false << "12,5" << "12,5";
        QTest::newRow("group of four kept") << false << "1,2345" << "1,2345";
        QTest::newRow("comma in the decimals kept") << false << "1.2,5" << "1.2,5";
        QTest::newRow("leading comma kept") << false << ",123" << ",123";
        QTest::newRow("two groups dropped") << false << "-12,345,678.9" << "-12345678.9";
    }
    void Normalize()
    {
        QFETCH(bool, commaDecimal);
        QFETCH(QString, text);
        QFETCH(QString, normalized);
        if (commaDecimal)
            VtSetRegional(CommaDecimal());
        QCOMPARE(TVtCustomNumEdit::NormalizeNumberText(text), normalized);
    }

    // Value applies the limits and the places to whatever text the edit holds, and text that is no
    // number reads as 0. SetValueText is the strict way in and throws on the same text.
    void ValueReads()
    {
        TVtCalcEdit edit;
        QCOMPARE(edit.Value(), 0.0);
        edit.SetMinValue(1);
        // The edit is still empty. Its 0 is raised to the minimum of 1, the maximum of 0 meaning
        // no upper bound.
        QCOMPARE(edit.Value(), 1.0);
        TVtCalcEdit ranged;
        ranged.SetMaxValue(100);
        ranged.SetValue(150);
        QCOMPARE(ranged.Value(), 100.0);
        ranged.SetValue(2.9);
        // AsInteger cuts off the decimals towards zero and does not round: 2.9 gives 2 and -2.9
        // gives -2.
        QCOMPARE(ranged.AsInteger(), 2);
        TVtCalcEdit negative;
        negative.SetValue(-2.9);
        QCOMPARE(negative.AsInteger(), -2);
        // Text the calculator wrote is read rounded to the decimal places.
        negative.setText(QStringLiteral("1.23456"));
        QCOMPARE(negative.Value(), 1.23);
        negative.setText(QStringLiteral("abc"));
        QCOMPARE(negative.Value(), 0.0);
        QVERIFY_THROWS_EXCEPTION(EVtError, negative.SetValueText(QStringLiteral("abc")));
        negative.Clear();
        QCOMPARE(negative.text(), QString());
    }

    // Of "3x4.567" the x and the 7 are refused, which leaves 34.56. Escape then brings back the
    // value from before the typing, 12.5.
    void TypingAndEscape()
    {
        TEditDialog f;
        QVERIFY(f.Ready());
        f.calc->SetValue(12.5);
        // With everything selected, the first accepted key replaces the old text.
        QTest::keyClick(f.calc, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(f.calc, QStringLiteral("3x4.567"));
        QCOMPARE(f.calc->text(), QStringLiteral("34.56"));
        // The letter is refused with the field's balloon, the third decimal
        // with a beep.
        QCOMPARE(f.beeps, 1);
        // Two kinds of refusal are kept apart here: the balloon explains the letter, while the
        // single beep belongs to the surplus decimal.
        QVERIFY(!TVtHintBalloon::Balloons().isEmpty());
        QCOMPARE(TVtHintBalloon::Balloons().last()->Settings().value(QStringLiteral("Text")),
                 QStringLiteral("此处只能输入数字"));
        TVtHintBalloonControl::CloseHintBalloons();
        QTest::keyClick(f.calc, Qt::Key_Escape);
        QCOMPARE(f.calc->text(), QStringLiteral("12.5"));
        QCOMPARE(f.calc->Value(), 12.5);
        // ".5" can be typed from nothing.
        f.calc->selectAll();
        QTest::keyClicks(f.calc, QStringLiteral(".5"));
        QCOMPARE(f.calc->Value(), 0.5);
    }

    // A comma typed where no grouping of three puts it stays as typed and is
    // refused on leaving and at the dialog's check, never read as 125.
    void CommaOutOfPlaceIsRefused()
    {
        TEditDialog f;
        QVERIFY(f.Ready());
        f.calc->selectAll();
        QTest::keyClicks(f.calc, QStringLiteral("12,5"));
        QCOMPARE(f.calc->text(), QStringLiteral("12,5"));
        QCOMPARE(f.beeps, 0);
        // CommitTypedText returns the reason for a refusal, or an empty string when the text is a
        // number.
        QCOMPARE(f.calc->CommitTypedText(), QStringLiteral("“12,5”不是有效的数值"));
        QVERIFY(f.calc->Value() != 125.0);
        f.other->setFocus();
        // Leaving the field may show its balloon after the focus change itself, so the test waits
        // for it instead of looking at once.
        QTRY_VERIFY(!TVtHintBalloon::Balloons().isEmpty());
        QCOMPARE(TVtHintBalloon::Balloons().last()->Settings().value(QStringLiteral("Text")),
                 QStringLiteral("“12,5”不是有效的数值"));
        // Shown as typed while the focus is elsewhere.
        QCOMPARE(f.calc->PaintedText(), QStringLiteral("12,5"));
        TVtHintBalloonControl::CloseHintBalloons();
        // Typed on into a whole group, it is a number again.
        f.calc->setFocus();
        // The caret goes to the end without a selection, so that "00" is added and "12,5" becomes
        // "12,500", a proper group of three read as 12500.
        f.calc->end(false);
        QTest::keyClicks(f.calc, QStringLiteral("00"));
        QVERIFY(f.calc->CommitTypedText().isEmpty());
        QCOMPARE(f.calc->Value(), 12500.0);
    }

    // A figure at or past the limit the book records is kept as typed and
    // refused at the field with the limit, however long it is; never turned
    // through a double into another figure.
    void FigurePastTheLimitIsRefusedAsTyped_data()
    {
        // The absolute value must be below 100,000,000,000. The limit itself is refused in both
        // signs, and 99999999999.99, one cent less, is accepted. Four hundred nines lie beyond
        // what a double can hold at all, so the check has to work on the text.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("refused");
        QTest::newRow("twenty nines") << QStringLiteral("99999999999999999999") << true;
        QTest::newRow("twelve nines and cents") << QStringLiteral("999999999999.99") << true;
        QTest::newRow("the limit itself") << QStringLiteral("100000000000") << true;
        QTest::newRow("a negative past it") << QStringLiteral("-100000000000") << true;
        QTest::newRow("four hundred nines") << QString(400, QLatin1Char('9')) << true;
        QTest::newRow("the largest figure recorded") << QStringLiteral("99999999999.99") << false;
    }
    void FigurePastTheLimitIsRefusedAsTyped()
    {
        QFETCH(QString, typed);
        QFETCH(bool, refused);
        TEditDialog f;
        QVERIFY(f.Ready());
        f.calc->selectAll();
        QTest::keyClicks(f.calc, typed);
        QCOMPARE(f.calc->text(), typed);
        const QString limit = QStringLiteral("金额超出可记录的范围：金额的绝对值必须小于100,000,000,000.00");
        QCOMPARE(f.calc->CommitTypedText(), refused ? limit : QString());
        // Leaving the field must not rewrite a refused figure: text and painted text are compared
        // with the typed one afterwards.
        f.other->setFocus();
        if (!refused) {
            QCOMPARE(f.calc->Value(), 99999999999.99);
            return;
        }
        QTRY_VERIFY(!TVtHintBalloon::Balloons().isEmpty());
        QCOMPARE(TVtHintBalloon::Balloons().last()->Settings().value(QStringLiteral("Text")), limit);
        QCOMPARE(f.calc->text(), typed);
        QCOMPARE(f.calc->PaintedText(), typed);
        TVtHintBalloonControl::CloseHintBalloons();
    }

    // On a decimal-comma system the edit reads what it reads under zh_CN
    // and what it shows reads back as itself.
    void TypedUnderADecimalCommaLocale_data()
    {
        // The refusal is empty for texts that read as numbers. The point stays the decimal
        // separator and the comma the grouping one whatever the system locale says, so "12,5" is
        // refused here as well and is painted as typed.
        QTest::addColumn<int>("places");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("painted");
        QTest::newRow("amount") << 2 << "12.5" << 12.5 << "" << "12.50";
        QTest::newRow("cents") << 2 << "0.05" << 0.05 << "" << "0.05";
        QTest::newRow("grouped") << 2 << "1,000.50" << 1000.5 << "" << "1,000.50";
        QTest::newRow("rate") << 4 << "1.234" << 1.234 << "" << "1.2340";
        QTest::newRow("decimal comma refused") << 2 << "12,5" << 0.0 << "“12,5”不是有效的数值" << "12,5";
    }
    void TypedUnderADecimalCommaLocale()
    {
        QFETCH(int, places);
        QFETCH(QString, typed);
        QFETCH(double, value);
        QFETCH(QString, refusal);
        QFETCH(QString, painted);
        // Has to be in force before the dialog is built, so that the edit is created, typed into
        // and painted under the decimal-comma locale.
        vttest::TDecimalCommaLocale german;
        VT_REQUIRE_DECIMAL_COMMA(german);
        TEditDialog f;
        QVERIFY(f.Ready());
        f.calc->SetDecimalPlaces(places);
        f.calc->selectAll();
        QTest::keyClicks(f.calc, typed);
        QCOMPARE(f.calc->text(), typed);
        QCOMPARE(f.calc->CommitTypedText(), refusal);
        if (refusal.isEmpty())
            QCOMPARE(f.calc->Value(), value);
        f.other->setFocus();
        QTRY_VERIFY(!f.calc->hasFocus());
        TVtHintBalloonControl::CloseHintBalloons();
        QCOMPARE(f.calc->PaintedText(), painted);
        if (!refusal.isEmpty())
            return;
        // The value shown comes back unchanged through the edit.
        f.calc->setFocus();
        QTRY_VERIFY(f.calc->hasFocus());
        QVERIFY(f.calc->CommitTypedText().isEmpty());
        QCOMPARE(f.calc->Value(), value);
        // A fresh edit is given the value and then fed its own text. Were writing and reading to
        // use different separators, 12.5 would not come back as 12.5.
        TVtCalcEdit shown;
        shown.SetDecimalPlaces(places);
        shown.SetValue(value);
        shown.SetValueText(shown.text());
        QCOMPARE(shown.Value(), value);
    }

    // Text that is no number must not get in by paste or by drop, and the old 8 has to stay
    // instead of being cleared. A grouped amount is welcome: "1,234.5" pasted over it reads as
    // 1234.5.
    void PasteAndDropKeepTheText()
    {
        TEditDialog f;
        QVERIFY(f.Ready());
        f.calc->SetValue(8);
        QApplication::clipboard()->setText(QStringLiteral("abc"));
        QTest::keyClick(f.calc, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(f.calc->text(), QStringLiteral("8"));
        QVERIFY(f.beeps >= 1);
        QMimeData mime;
        mime.setText(QStringLiteral("abc"));
        const QPoint at = f.calc->rect().center();
        // A drop is preceded by a drag entering the widget, so both events are sent in that order.
        QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(f.calc, &enter);
        QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(f.calc, &drop);
        QCOMPARE(f.calc->text(), QStringLiteral("8"));
        QApplication::clipboard()->setText(QStringLiteral("1,234.5"));
        f.calc->selectAll();
        QTest::keyClick(f.calc, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(f.calc->Value(), 1234.5);
    }

    // With the check on exit switched on, a value above 100 brings up one message, returns the
    // focus and selects the text, so that the next keys replace it.
    void CheckOnExitKeepsTheFocus()
    {
        vttest::TRecordingMessages messages;
        TEditDialog f;
        QVERIFY(f.Ready());
        f.calc->SetMaxValue(100);
        f.calc->SetCheckOnExit(true);
        f.calc->selectAll();
        QTest::keyClicks(f.calc, QStringLiteral("150"));
        f.other->setFocus();
        // The focus comes back through the event loop, not within setFocus, so the test has to
        // wait for it.
        QTRY_VERIFY(f.calc->hasFocus());
        QCOMPARE(messages.messages, QStringList{QStringLiteral("数值超范围")});
        QCOMPARE(f.calc->selectedText(), QStringLiteral("150"));
        // Another window becoming active is no leaving.
        messages.messages.clear();
        // Sent by hand with the reason Qt gives when another window becomes active. Checking in
        // that case would let the message box itself, by taking the activation, set off the next
        // check.
        QFocusEvent away(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
        QCoreApplication::sendEvent(f.calc, &away);
        // Gives a check that was put off to the event loop the chance to run, so that the empty
        // message list means something.
        QCoreApplication::processEvents();
        QVERIFY(messages.messages.isEmpty());
        QCOMPARE(f.calc->text(), QStringLiteral("150"));
        // Mended, the focus may go.
        QTest::keyClicks(f.calc, QStringLiteral("99"));
        f.other->setFocus();
        QVERIFY(f.other->hasFocus());
        QCOMPARE(f.calc->Value(), 99.0);
    }

    // The text in the edit stays "1234.57" throughout; without the focus only the painting adds
    // the grouping. Code reading text() therefore gets the plain number in both states.
    void UnfocusedPainting()
    {
        TEditDialog f;
        QVERIFY(f.Ready());
        f.calc->SetValue(1234.567);
        f.other->setFocus();
        QCOMPARE(f.calc->text(), QStringLiteral("1234.57"));
        QCOMPARE(f.calc->PaintedText(), QStringLiteral("1,234.57"));
        QVERIFY(!f.calc->Editing());
        f.calc->setFocus();
        QVERIFY(f.calc->Editing());
        QCOMPARE(f.calc->text(), QStringLiteral("1234.57"));
    }

    // QLineEdit sets the input method attribute anew when read-only changes, so switching it on
    // and off again could bring input methods back. The edit has to keep them off after that too.
    void InputMethodsOff()
    {
        TVtCalcEdit edit;
        QVERIFY(!edit.testAttribute(Qt::WA_InputMethodEnabled));
        edit.SetReadOnly(true);
        edit.SetReadOnly(false);
        QVERIFY(!edit.testAttribute(Qt::WA_InputMethodEnabled));
    }

    // Separators are put in while typing. Seven digits and two commas make nine characters, and
    // the caret must stand behind the last of them; if it lagged, the next digit would land in the
    // middle.
    void FormatOnEditingGroupsAndKeepsTheCaret()
    {
        TEditDialog f;
        QVERIFY(f.Ready());
        f.calc->SetFormatOnEditing(true);
        f.calc->selectAll();
        QTest::keyClicks(f.calc, QStringLiteral("1234567"));
        QCOMPARE(f.calc->text(), QStringLiteral("1,234,567"));
        QCOMPARE(f.calc->cursorPosition(), 9);
        QCOMPARE(f.calc->Value(), 1234567.0);
    }
};

VT_TEST_CLASS(TestNumEdit)

class TestCalcEdit : public QObject
{
    Q_OBJECT

private slots:
    void init() { UseChineseSettings(); }
    void cleanup() { VtReloadRegional(); }

    // The keys go to the calculator, and the edit keeps "100" until Enter hands over 150. That
    // Enter must close the calculator without pressing the default button, and the whole
    // calculation counts as one change.
    void CalculatorTakesTheKeys()
    {
        TEditDialog f;
        QVERIFY(f.Ready());
        f.calc->SetValue(100);
        QSignalSpy changed(f.calc, &TVtComboEdit::Changed);
        QTest::keyClick(f.calc, Qt::Key_Down, Qt::AltModifier);
        QVERIFY(f.calc->PopupVisible());
        TypeToPopup(f.calc, QStringLiteral("+50"));
        QCOMPARE(f.calc->Calculator()->GetPopupText(), QStringLiteral("50"));
        QCOMPARE(f.calc->text(), QStringLiteral("100"));
        TypeToPopup(f.calc, QStringLiteral("\r"));
        QVERIFY(!f.calc->PopupVisible());
        QCOMPARE(f.calc->text(), QStringLiteral("150"));
        QCOMPARE(f.calc->Value(), 150.0);
        QCOMPARE(f.okPresses, 0);
        QCOMPARE(changed.count(), 1);
        QVERIFY(f.dialog.isVisible());
        QVERIFY(f.calc->hasFocus());
    }

    // Neither '=' nor Enter may put "Error" into the edit or close the calculator. After C it
    // works again, and Escape leaves the edit with its old 1.
    void ErrorKeepsTheCalculatorOpen()
    {
        TEditDialog f;
        QVERIFY(f.Ready());
        f.calc->SetValue(1);
        QTest::keyClick(f.calc, Qt::Key_Down, Qt::AltModifier);
        TypeToPopup(f.calc, QStringLiteral("/0="));
        QVERIFY(f.calc->PopupVisible());
        QCOMPARE(f.calc->Calculator()->GetPopupText(), QStringLiteral("Error"));
        TypeToPopup(f.calc, QStringLiteral("\r"));
        QVERIFY(f.calc->PopupVisible());
        QCOMPARE(f.okPresses, 0);
        TypeToPopup(f.calc, QStringLiteral("c"));
        QCOMPARE(f.calc->Calculator()->GetPopupText(), QStringLiteral("0"));
        QTest::keyClick(f.calc->Popup(), Qt::Key_Escape);
        QVERIFY(!f.calc->PopupVisible());
        QCOMPARE(f.calc->text(), QStringLiteral("1"));
        QVERIFY(f.dialog.isVisible());
    }

    // Paste and copy act on the calculator's display while it is open. The pasted 12.5 doubled by
    // "*2=" lands in the edit as 25, so '=' hands over the result just as Enter does.
    void ClipboardWhileOpen()
    {
        TEditDialog f;
        QVERIFY(f.Ready());
        f.calc->SetValue(3);
        f.calc->DoClick();
        QApplication::clipboard()->setText(QStringLiteral("¥12.5"));
        QTest::keyClick(f.calc->Popup(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(f.calc->Calculator()->GetPopupText(), QStringLiteral("12.5"));
        TypeToPopup(f.calc, QStringLiteral("*2="));
        QCOMPARE(f.calc->text(), QStringLiteral("25"));
        f.calc->DoClick();
        QTest::keyClick(f.calc->Popup(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("25"));
        f.calc->ClosePopup(false);
    }

    // Escape drops the typed 9 and closes the calculator, but must not go on to the dialog, which
    // would close on the same key.
    void EscapeClosesOnlyThePopup()
    {
        TEditDialog f;
        QVERIFY(f.Ready());
        f.calc->SetValue(42);
        f.calc->ComboButton()->click();
        QVERIFY(f.calc->PopupVisible());
        TypeToPopup(f.calc, QStringLiteral("9"));
        QTest::keyClick(f.calc->Popup(), Qt::Key_Escape);
        QVERIFY(!f.calc->PopupVisible());
        QCOMPARE(f.calc->text(), QStringLiteral("42"));
        QVERIFY(f.dialog.isVisible());
        QCOMPARE(f.dialog.result(), 0);
    }

    // Pressing the button while the calculator is open closes it and takes over the display; the
    // same press must not open it again.
    void ButtonPressWhileOpenDoesNotReopen()
    {
        TEditDialog f;
        QVERIFY(f.Ready());
        f.calc->SetValue(5);
        QTest::mouseClick(f.calc->ComboButton(), Qt::LeftButton);
        QVERIFY(f.calc->PopupVisible());
        TypeToPopup(f.calc, QStringLiteral("*3"));
        QTest::mouseClick(f.calc->ComboButton(), Qt::LeftButton);
        QVERIFY(!f.calc->PopupVisible());
        // After "5*3" the display shows the second operand, 3. The press takes what is shown and
        // does not finish the multiplication, so the edit gets 3 and not 15.
        QCOMPARE(f.calc->text(), QStringLiteral("3"));
        QTest::mouseClick(f.calc->ComboButton(), Qt::LeftButton);
        QVERIFY(f.calc->PopupVisible());
        // As the system delivers it: the press goes to the open pop-up,
        // which takes the value and keeps the press from the button.
        TypeToPopup(f.calc, QStringLiteral("4"));
        // The press is delivered to the pop-up, so the middle of the button is converted through
        // screen coordinates into the pop-up's own, where it lies outside its area.
        const QPoint onButton = f.calc->Popup()->mapFromGlobal(
            f.calc->ComboButton()->mapToGlobal(f.calc->ComboButton()->rect().center()));
        QTest::mousePress(f.calc->Popup(), Qt::LeftButton, Qt::NoModifier, onButton);
        QVERIFY(!f.calc->PopupVisible());
        // This attribute keeps Qt from sending the closing press on to the widget beneath. Without
        // it the button would get the press and open the calculator again.
        QVERIFY(f.calc->Popup()->testAttribute(Qt::WA_NoMouseReplay));
        QCOMPARE(f.calc->text(), QStringLiteral("4"));
        // A press anywhere else cancels and goes on.
        f.calc->DoClick();
        TypeToPopup(f.calc, QStringLiteral("9"));
        // The point lies outside the pop-up and off the button, so the 9 is dropped, and with the
        // attribute off the press may reach what lies under it.
        QTest::mousePress(f.calc->Popup(), Qt::LeftButton, Qt::NoModifier, QPoint(-50, -50));
        QVERIFY(!f.calc->PopupVisible());
        QVERIFY(!f.calc->Popup()->testAttribute(Qt::WA_NoMouseReplay));
        QCOMPARE(f.calc->text(), QStringLiteral("4"));
    }

    // A width of 0 or 1 hides the button, and with the width at 0 Alt+Down is dead as well.
    // Read-only leaves the button's width alone but blocks both the click and the key.
    void ButtonWidthZeroAndReadOnly()
    {
        TEditDialog f;
        QVERIFY(f.Ready());
        f.calc->SetButtonWidth(0);
        QVERIFY(!f.calc->ComboButton()->isVisible());
        QTest::keyClick(f.calc, Qt::Key_Down, Qt::AltModifier);
        QVERIFY(!f.calc->PopupVisible());
        f.calc->SetButtonWidth(1);
        QVERIFY(!f.calc->ComboButton()->isVisible());
        f.calc->SetButtonWidth(17);
        QVERIFY(f.calc->ComboButton()->isVisible());
        f.calc->SetReadOnly(true);
        f.calc->DoClick();
        QTest::keyClick(f.calc, Qt::Key_Down, Qt::AltModifier);
        QVERIFY(!f.calc->PopupVisible());
        QCOMPARE(f.calc->ComboButton()->focusPolicy(), Qt::NoFocus);
    }

    // Without direct input typing, pasting and cutting leave the 7 in place, while the calculator
    // can still change it: 7 + 1 = 8.
    void DirectInputOff()
    {
        TEditDialog f;
        QVERIFY(f.Ready());
        f.calc->SetDirectInput(false);
        f.calc->SetValue(7);
        QTest::keyClicks(f.calc, QStringLiteral("12"));
        QCOMPARE(f.calc->text(), QStringLiteral("7"));
        QApplication::clipboard()->setText(QStringLiteral("99"));
        f.calc->selectAll();
        QTest::keyClick(f.calc, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(f.calc, Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(f.calc->text(), QStringLiteral("7"));
        // Arrow keys may arrive with the keypad modifier added, so the shortcut must not insist on
        // Alt alone.
        QTest::keyClick(f.calc, Qt::Key_Down, Qt::AltModifier | Qt::KeypadModifier);
        QVERIFY(f.calc->PopupVisible());
        TypeToPopup(f.calc, QStringLiteral("+1\r"));
        QCOMPARE(f.calc->text(), QStringLiteral("8"));
    }

    void InputMethodGoesToTheEdit()
    {
        // An edit that takes input methods gets their text through its
        // open pop-up.
        QDialog dialog;
        auto *edit = new TPlainPopupEdit(&dialog);
        TVtTBXPopupWindow *popup = edit->Popup();
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        edit->setFocus();
        edit->PopupDropDown(false);
        QVERIFY(edit->PopupVisible());
        // The pop-up takes over the edit's willingness to accept input methods; without the
        // attribute Qt would not offer it composed text.
        QVERIFY(popup->testAttribute(Qt::WA_InputMethodEnabled));
        QInputMethodEvent commit;
        commit.setCommitString(QStringLiteral("午饭"));
        // Committed text reaches the pop-up, which has to pass it on, so it shows up in the edit
        // while the pop-up is still open.
        QCoreApplication::sendEvent(popup, &commit);
        QCOMPARE(edit->text(), QStringLiteral("午饭"));
        QTest::keyClick(popup, Qt::Key_Escape);
        QVERIFY(!edit->PopupVisible());
    }

    // One Tab must lead from the calculator edit to the next edit. A button that accepted the
    // focus would be a stop in between.
    void TabNeverStopsOnTheButton()
    {
        TEditDialog f;
        QVERIFY(f.Ready());
        f.calc->setFocus();
        QTest::keyClick(f.calc, Qt::Key_Tab);
        QVERIFY(f.other->hasFocus());
    }
};

VT_TEST_CLASS(TestCalcEdit)

#include "tst_editcontrols.moc"
