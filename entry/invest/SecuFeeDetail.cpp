/*
 * Splits a security trade's fee over six edit fields and keeps them in step with one whole fee
 * field. The order of kLines is also the order of the rows, of Fields and of the lines in the
 * stored text, so moving an entry changes how saved text is read. Create must run first, since the
 * other methods use the fields it makes.
 */
#include "SecuFeeDetail.h"

#include "VtCalc.h"
#include "VtCalcEdit.h"

#include <QStringList>

namespace {

// The member pointers let Fill choose the buy or sell amount with one expression.
struct FeeLine
{
    const char *Name;
    const char *Caption;
    Money TSecuFeeAmount::*Buy;
    Money TSecuFeeAmount::*Sell;
};

const std::array<FeeLine, 6> kLines = {{
    {"vcltax", "印花税", &TSecuFeeAmount::BuyTax, &TSecuFeeAmount::SellTax},
    {"vclcommission", "佣金", &TSecuFeeAmount::BuyCommission, &TSecuFeeAmount::SellCommission},
    {"vclAccount", "过户费", &TSecuFeeAmount::BuyAccount, &TSecuFeeAmount::SellAccount},
    {"vclspecial", "附加费", &TSecuFeeAmount::BuySpecial, &TSecuFeeAmount::SellSpecial},
    {"vclSettle", "结算费", &TSecuFeeAmount::BuySettle, &TSecuFeeAmount::SellSettle},
    {"vclManage", "交易规费", &TSecuFeeAmount::BuyManage, &TSecuFeeAmount::SellManage},
}};

// The line a fee typed in whole goes to.
constexpr size_t kCommissionLine = 1;

Money LineValue(TVtCalcEdit *AEdit)
{
    return Money::FromDouble(AEdit->Value());
}

} // namespace

void TSecuFeeDetail::Create(QWidget *AParent, const std::function<void(const QString &, QWidget *)> &AddRow)
{
    for (size_t i = 0; i < kLines.size(); ++i) {
        auto *edit = new TVtCalcEdit(AParent);
        edit->setObjectName(QString::fromLatin1(kLines[i].Name));
        Fields[i] = edit;
        AddRow(QString::fromUtf8(kLines[i].Caption), edit);
    }
}

void TSecuFeeDetail::Fill(const TSecuFeeAmount &AFees, bool ABuy)
{
    for (size_t i = 0; i < kLines.size(); ++i)
        Fields[i]->SetValue((AFees.*(ABuy ? kLines[i].Buy : kLines[i].Sell)).ToDouble());
}

void TSecuFeeDetail::Clear()
{
    for (TVtCalcEdit *edit : Fields)
        edit->SetValue(0);
}

void TSecuFeeDetail::Load(const QString &AWParam)
{
    const QStringList lines = AWParam.split(QLatin1Char('\n'));
    // Text with fewer than six lines leaves the fields untouched; lines after the sixth are
    // ignored.
    if (lines.size() <= 5)
        return;
    for (size_t i = 0; i < Fields.size(); ++i)
        Fields[i]->SetValueText(lines.at(int(i)).trimmed());
}

QString TSecuFeeDetail::Text() const
{
    QStringList lines;
    // The field's value as a plain number, so that a zero reads back as one.
    for (TVtCalcEdit *edit : Fields)
        lines << LineValue(edit).ToString();
    return lines.join(QLatin1Char('\n'));
}

Money TSecuFeeDetail::Sum() const
{
    Money sum;
    for (TVtCalcEdit *edit : Fields)
        sum += LineValue(edit);
    return sum;
}

void TSecuFeeDetail::TakeWholeFee(Money AFee)
{
    // A matching sum keeps the split. With lines of 1.20 and 5.00, a fee of 6.20 changes nothing,
    // while 8.00 puts 8.00 on the commission and zero on the rest.
    if (Sum() == AFee)
        return;
    for (size_t i = 0; i < Fields.size(); ++i)
        Fields[i]->SetValue(i == kCommissionLine ? AFee.ToDouble() : 0);
}

// The connections end with AContext, but they capture this object and AFee, so both must live as
// long as it does.
void TSecuFeeDetail::Bind(TVtCalcEdit *AFee, QObject *AContext, const std::function<void()> &AFeeTyped)
{
    for (TVtCalcEdit *line : Fields)
        QObject::connect(line, &QLineEdit::editingFinished, AContext, [this, AFee, AFeeTyped] {
            const Money sum = Sum();
            if (LineValue(AFee) == sum)
                return;
            // Setting the value in code does not emit editingFinished, so AFeeTyped is called by
            // hand.
            AFee->SetValue(sum.ToDouble());
            AFeeTyped();
        });
    QObject::connect(AFee, &QLineEdit::editingFinished, AContext, [this, AFee] { TakeWholeFee(LineValue(AFee)); });
}
