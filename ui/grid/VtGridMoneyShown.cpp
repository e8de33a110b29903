/*
 * Shows a column's amounts as formatted money while the texts stored in the cells stay untouched.
 * A column delegate does the work at paint time: it formats string values and colours negative
 * ones. Setting up a column either installs that delegate directly or hands it to the edit link
 * already there, and reading back the decimals looks in the same two places.
 */
#include "VtGridMoneyShown.h"

#include "VtGrid.h"
#include "VtGridEditLink.h"
#include "VtMoney.h"
#include "VtTheme.h"
#include "VtUtils.h"

#include <algorithm>
#include <optional>

namespace {

class TVtMoneyShownDelegate : public TVtItemDelegate
{
public:
    TVtMoneyShownDelegate(VtGrid *AGrid, int ADecimals) : TVtItemDelegate(AGrid), FDecimals(ADecimals) {}

    int Decimals() const { return FDecimals; }

    QString displayText(const QVariant &AValue, const QLocale &ALocale) const override
    {
        // Only string values are reformatted; a value of another type keeps the base delegate's
        // text.
        if (AValue.userType() == QMetaType::QString)
            return VtShownMoneyText(AValue.toString(), FDecimals);
        return TVtItemDelegate::displayText(AValue, ALocale);
    }

    void initStyleOption(QStyleOptionViewItem *AOption, const QModelIndex &AIndex) const override
    {
        // The base call comes first because it fills the palette that the negative colour then
        // overrides.
        TVtItemDelegate::initStyleOption(AOption, AIndex);
        // A colour the cell was given (a corrected cell) stays; otherwise a
        // negative amount reads as one.
        if (AIndex.data(Qt::ForegroundRole).isValid())
            return;
        const std::optional<Money> amount = VtMoneyFromText(AIndex.data(Qt::DisplayRole).toString());
        if (amount && amount->Raw() < 0) {
            const QColor negative = QColor::fromRgb(VtThemeColor::Negative);
            AOption->palette.setColor(QPalette::Text, negative);
            // Selected cells draw with this role, so a negative amount keeps its colour under the
            // selection.
            AOption->palette.setColor(QPalette::HighlightedText, negative);
        }
    }

private:
    int FDecimals;
};

} // namespace

QString VtShownMoneyText(const QString &AText, int ADecimals)
{
    const std::optional<Money> amount = VtMoneyFromText(AText);
    return amount ? VtFormatMoney(*amount, std::clamp(ADecimals, 0, 4)) : AText;
}

void VtShowMoneyColumn(VtGrid *AGrid, int ACol, int ADecimals)
{
    if (!AGrid || ACol < 0 || ACol >= AGrid->ColCount())
        return;
    AGrid->SetColumnAlignment(ACol, Qt::AlignRight | Qt::AlignVCenter);
    // Clamped here too, so Decimals() reports what is shown: 6 asked for gives 4.
    auto *shown = new TVtMoneyShownDelegate(AGrid, std::clamp(ADecimals, 0, 4));
    // A column the user types into keeps its editor link; the link shows
    // the cells through this one.
    if (auto *link = qobject_cast<TVtGridEditLink *>(AGrid->itemDelegateForColumn(ACol)))
        link->SetShown(shown);
    else
        AGrid->setItemDelegateForColumn(ACol, shown);
}

int VtShownMoneyDecimals(const VtGrid *AGrid, int ACol)
{
    QAbstractItemDelegate *column = AGrid ? AGrid->itemDelegateForColumn(ACol) : nullptr;
    if (auto *link = qobject_cast<TVtGridEditLink *>(column))
        column = link->Shown();
    // The delegate class has no Q_OBJECT, so qobject_cast cannot be used for it; a null or
    // different delegate gives -1.
    const auto *delegate = dynamic_cast<const TVtMoneyShownDelegate *>(column);
    return delegate ? delegate->Decimals() : -1;
}
