#include "SecuFeeDetail.h"

#include "VtCalc.h"
#include "VtCalcEdit.h"

#include <QStringList>

namespace {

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
        lines << Money::FromDouble(edit->Value()).ToString();
    return lines.join(QLatin1Char('\n'));
}
