// A credit-card purchase paid in instalments (ttCardPeriod): an expense of
// the card with its instalment terms (periods, first booking date, fee and
// interest, each charged once or per period after free periods). The terms
// are the transaction's TranCP, which the ledger stores and expands.
#pragma once

#include "InexTransactFrm.h"

class QComboBox;
class QGroupBox;
struct TTranCardPeriod;

class TCardPeriodTransactForm : public TInexTransactForm
{
    Q_OBJECT

public:
    explicit TCardPeriodTransactForm(QWidget *parent = nullptr);

    void Verify(bool &AResult) override;
    void EvalFromVcl() override;

    // Ways of charging the fee or the interest (indexes of the way boxes).
    enum TChargeWay { cwNone = 0, cwOnce = 1, cwPerPeriod = 2 };

    QGroupBox *grpperiod = nullptr;
    TVtDateEdit *vclfirstdate = nullptr;
    TVtCalcEdit *vcltotalperiods = nullptr;
    TVtCalcEdit *vclpayedperiods = nullptr;
    // The fee controls are named vclfeeway, vclfeerate, lblfeeamount,
    // vclfeeamount and vclfreefeeperiods; the interest ones alike.
    TVtCalcEdit *vclfirstamount = nullptr;
    TVtCalcEdit *vclleftamount = nullptr;

    // The charge amount from its rate, and the two repayment figures.
    void CalcFeeAmount();
    void CalcInterestAmount();
    void CalcRepayments();

protected:
    void InitAdd() override;
    void InitUpdate() override;
    // The fee and the interest follow their way and rate, the purchase
    // amount and the periods; the repayments follow everything.
    void WorkOutFigures() override;
    void RememberFigureInputs() override;

private:
    // What a charge's amount is worked out from.
    struct TChargeInputs
    {
        int way = 0;
        Money rate;
        Money purchase;
        int periods = 0;
        bool operator==(const TChargeInputs &) const = default;
    };
    // One charge (the fee or the interest): its controls and captions.
    struct TCharge
    {
        QComboBox *way = nullptr;
        TVtCalcEdit *rate = nullptr;
        QLabel *amountLabel = nullptr;
        TVtCalcEdit *amount = nullptr;
        TVtCalcEdit *free = nullptr;
        QString onceCaption;
        QString periodCaption;
        // What its amount was last worked out from.
        TChargeInputs from;
    };
    TChargeInputs ChargeInputs(const TCharge &ACharge) const;
    void BuildCharge(TCharge &ACharge, const QString &AName, const QString &AWayCaption,
                     const QString &ARateCaption, const QString &AFreeCaption);
    // Rate, amount and free periods shown by the way.
    void ApplyLayout(const TCharge &ACharge);
    void CalcChargeAmount(const TCharge &ACharge);
    // Whether the charge is paid with the first, respectively a later, instalment.
    static bool InFirst(const TCharge &ACharge);
    static bool InLater(const TCharge &ACharge);
    void LoadCharge(const TCharge &ACharge, int AWay, Money ARate, Money AAmount, int AFree);
    void EvalCharge(const TCharge &ACharge, int &AWay, Money &ARate, Money &AAmount, int &AFree) const;
    int Periods(TVtCalcEdit *AEdit) const;
    // A row of the periods column, or of the charges column.
    void AddGroupRow(const QString &ALabel, QWidget *AField, QLabel **ALabelOut = nullptr, bool ACharge = false);

    TCharge FFee;
    TCharge FInterest;
    // The group in two columns, so that the dialog fits a small screen: the
    // periods and instalments, and beside them the fee and the interest.
    QFormLayout *FGroupLayout = nullptr;
    QFormLayout *FChargeLayout = nullptr;
};
