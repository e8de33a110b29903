// The six-part fee detail of a securities buy or sell: stamp tax,
// commission, transfer fee, surcharge, settlement fee and trading levy,
// shown in the fold panel and stored in the transaction's WParam as six text
// lines in that order, each the field's text as shown.
#pragma once

#include "VtMoney.h"

#include <array>
#include <functional>

class QString;
class QWidget;
class TVtCalcEdit;
struct TSecuFeeAmount;

class TSecuFeeDetail
{
public:
    // Creates the six fields; AddRow places each (caption without "：").
    void Create(QWidget *AParent, const std::function<void(const QString &, QWidget *)> &AddRow);

    // Fills the fields with the buy or the sell members of a calculation.
    void Fill(const TSecuFeeAmount &AFees, bool ABuy);
    void Clear();
    // Only a detail of six lines or more is shown; fewer leave the fields.
    void Load(const QString &AWParam);
    QString Text() const;

    std::array<TVtCalcEdit *, 6> Fields{};
};
