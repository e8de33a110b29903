// "上市证券" and "开放式基金": the two catalogues whose objects carry a code,
// a quoted price and a currency by name.
#pragma once

#include "InvestObjectDlgFrm.h"

class QComboBox;

class TSecurityDlgForm : public TInvestObjectDlgForm
{
    Q_OBJECT
public:
    explicit TSecurityDlgForm(QWidget *parent = nullptr);

    QComboBox *cbxsecutype = nullptr;
    QLineEdit *edtstandardcode = nullptr;

protected:
    void ShowObject(bool AAdding) override;
    void ReadFields() override;
    bool CheckFields(bool AAdding) override;
    bool DescriptionChanged() const override;
    void WriteChange(TTranObjectItem *AItem, bool ADescribed, bool APriced) override;
    TTranObjectItem *NewListItem() override;

private:
    // A type with a trading currency fixes the currency.
    void cbxsecutypeSelect();
};

class TOpenFundDlgForm : public TInvestObjectDlgForm
{
    Q_OBJECT
public:
    explicit TOpenFundDlgForm(QWidget *parent = nullptr);

    QLineEdit *edtstandardcode = nullptr;
    TVtCalcEdit *ccesgrate = nullptr;
    TVtCalcEdit *cceshrate = nullptr;
    QComboBox *fcbobjectclass = nullptr;
    QLineEdit *edtconductor = nullptr;

protected:
    void ShowObject(bool AAdding) override;
    void ReadFields() override;
    bool CheckFields(bool AAdding) override;
    bool DescriptionChanged() const override;
    void WriteChange(TTranObjectItem *AItem, bool ADescribed, bool APriced) override;
    TTranObjectItem *NewListItem() override;
};
