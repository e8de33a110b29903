// The six-part fee detail of a securities buy or sell: stamp tax,
// commission, transfer fee, surcharge, settlement fee and trading levy,
// shown in the fold panel and stored in the transaction's WParam as six text
// lines in that order, each the field's text as shown.
//
// The lines always add up to the trade's fee: the fee from the schedule is
// the sum of its lines as shown; a fee typed over it replaces the lines (the
// whole fee as commission, the others 0); lines typed in the panel make the
// fee their sum.
#pragma once

#include "VtMoney.h"

#include <array>
#include <functional>

class QObject;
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

    // The lines as shown, added up.
    Money Sum() const;
    // Unless the lines already add up to AFee: the whole fee in the
    // commission line, the others 0.
    void TakeWholeFee(Money AFee);
    // Keeps the fee field and the lines agreeing as the user types, connected
    // after the dialog's own handler of the fee field: leaving a line with
    // another sum makes the fee that sum and runs AFeeTyped (the dialog's
    // handling of a typed fee); leaving the fee field puts a fee the lines
    // do not add up to in whole (TakeWholeFee).
    void Bind(TVtCalcEdit *AFee, QObject *AContext, const std::function<void()> &AFeeTyped);

    std::array<TVtCalcEdit *, 6> Fields{};
};
