/*
 * Creates the rate and rate-date editors on a dialog's TitleBar and turns a typed rate into Money.
 */
#include "CurrencyShared.h"

#include "ModalFrm.h"
#include "VtCalcEdit.h"
#include "VtDateEdit.h"


void VtNewCurrencyRateFields(TModalForm *ADialog, TVtDateEdit *&ADate, TVtCalcEdit *&APrice)
{
    ADate = new TVtDateEdit(ADialog->TitleBar);
    ADate->setObjectName(QStringLiteral("cdepricedate"));
    ADate->SetDate(TDateTime::Today());
    APrice = new TVtCalcEdit(ADialog->TitleBar);
    APrice->setObjectName(QStringLiteral("cceprice"));
    APrice->SetDecimalPlaces(4);
}

bool VtTypedCurrencyRate(TModalForm *ADialog, TVtCalcEdit *APrice, Money &ARate)
{
    ARate = Money::FromDouble(APrice->Value());
    // Tests the converted value, so a figure that rounds to zero is refused too; ARate is
    // overwritten even then.
    if (ARate.Raw() <= 0) {
        ADialog->HintError(APrice, QStringLiteral("汇率必须大于0！"));
        return false;
    }
    return true;
}
