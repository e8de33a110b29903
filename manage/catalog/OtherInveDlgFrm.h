// "其它投资" (collections, business stakes and the like) and "贵金属": the
// two catalogues keyed by name with a market price.
#pragma once

#include "InvestObjectDlgFrm.h"

// Declares two edit forms that fill in the steps TInvestObjectDlgForm leaves to a kind: showing an
// object, reading and checking its fields, writing the change and making the new list item.
class QComboBox;

class TOtherInveDlgForm : public TInvestObjectDlgForm
{
    Q_OBJECT
public:
    explicit TOtherInveDlgForm(QWidget *parent = nullptr);

    QComboBox *vclquantityunit = nullptr;
    QComboBox *vclobjeclass = nullptr;
    QLineEdit *vclassetdetail = nullptr;

protected:
    void ShowObject(bool AAdding) override;
    void ReadFields() override;
    bool CheckFields(bool AAdding) override;
    // The answer is fixed, so the description counts as changed whatever the fields hold;
    // TGoldDlgForm has an override of its own.
    bool DescriptionChanged() const override { return true; }
    void WriteChange(TTranObjectItem *AItem, bool ADescribed, bool APriced) override;
    TTranObjectItem *NewListItem() override;
};

class TGoldDlgForm : public TInvestObjectDlgForm
{
    Q_OBJECT
public:
    explicit TGoldDlgForm(QWidget *parent = nullptr);

protected:
    void ShowObject(bool AAdding) override;
    void ReadFields() override;
    bool CheckFields(bool AAdding) override;
    bool DescriptionChanged() const override;
    void WriteChange(TTranObjectItem *AItem, bool ADescribed, bool APriced) override;
    TTranObjectItem *NewListItem() override;
};
