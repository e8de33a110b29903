// The item dialogs of the family financial plan: a child or elder, a salary,
// an other income, a salary change, an other-expense change and a stage of
// schooling.
//
// A dialog only moves values between its controls and the caller's item and
// checks them; it writes nothing. The calling page writes the item in its own
// database transaction once the creator returns true. In update state the
// dialog first loads the stored row of the given UniID into the item and the
// controls. Money and rates are typed as numbers and kept to four decimals;
// counts of years are whole.
#pragma once

#include "ModalFrm.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class TCFPAdjustExpenseItem;
class TCFPEducationExpenseItem;
class TCFPIncomeEventItem;
class TCFPIncomeItem;
class TCFPItem;
class TFamilyItem;
class TVtCalcEdit;
class TVtDateEdit;

// What the six dialogs share: the state, key and item, the frame (a guidance
// line on top, an optional column of kinds on the left, the fields on the
// right) and the OK path: the typed fields, then CheckInput, whose first
// failure shows its message under its control and keeps the dialog open,
// then SaveItem and OK.
class TCFPItemForm : public TModalForm
{
    Q_OBJECT
public:
    explicit TCFPItemForm(QWidget *parent = nullptr);

    // Keeps the three values; in update state loads the stored item.
    void InitForm(TActionState AState, int AUniID, TCFPItem &AItem);

    TActionState State() const { return FState; }
    int UniID() const { return FUniID; }
    QLabel *lblhint = nullptr;
    // The column of kinds on the left, when the dialog has one.
    QButtonGroup *KindGroup = nullptr;

protected:
    void OkClicked() override;
    // Before the item is loaded (the member list of the other-expense dialog).
    virtual void Prepare() {}
    // The stored row of FUniID into the item, then the item into the controls.
    virtual void LoadItem() = 0;
    // The controls into the item.
    virtual void SaveItem() = 0;
    // True when every check passes; else the first failure is shown.
    virtual bool CheckInput() = 0;

    // HintError under the control; false, so a check can return it.
    bool Refuse(QWidget *AControl, const QString &AMessage);
    void SetHint(const QString &AText);
    // The radio buttons "kinds" in a titled column on the left, the first
    // ticked; their ids are their indexes.
    void AddKinds(const char *AName, const QStringList &AKinds);
    int Kind() const;
    void SetKind(int AIndex);

    // Fields on the form, named as the design names them.
    QLineEdit *AddText(const QString &ACaption, const char *AName);
    TVtCalcEdit *AddAmount(const QString &ACaption, const char *AName);
    TVtDateEdit *AddDate(const QString &ACaption, const char *AName);
    QComboBox *AddChoice(const QString &ACaption, const char *AName, const QStringList &AItems, bool AEditable = false);
    QCheckBox *AddCheck(const QString &ACaption, const char *AName, bool AChecked);
    void AddRow(const QString &ACaption, QWidget *AField);
    QFormLayout *Fields() const { return FFields; }

    TActionState FState = asAdd;
    int FUniID = 0;
    TCFPItem *FItem = nullptr;

private:
    QFormLayout *FFields = nullptr;
    class QHBoxLayout *FBody = nullptr;
};

class TAddChildForm : public TCFPItemForm
{
    Q_OBJECT
public:
    explicit TAddChildForm(QWidget *parent = nullptr);

    QLineEdit *edtname = nullptr;
    QComboBox *cbxrelation = nullptr;
    TVtDateEdit *detbirthday = nullptr;
    QComboBox *cbxgender = nullptr;
    QCheckBox *chkinplanner = nullptr;

protected:
    void LoadItem() override;
    void SaveItem() override;
    bool CheckInput() override;

private:
    TFamilyItem &Item() const;
};

class TAddSalaryForm : public TCFPItemForm
{
    Q_OBJECT
public:
    explicit TAddSalaryForm(QWidget *parent = nullptr);

    QComboBox *cbxwho = nullptr;
    QLineEdit *edtname = nullptr;
    TVtCalcEdit *vclamount = nullptr;
    TVtCalcEdit *vclgrowrate = nullptr;
    TVtDateEdit *detbegin = nullptr;
    TVtDateEdit *detend = nullptr;
    QComboBox *cbxemploy = nullptr;
    QCheckBox *chksocial = nullptr;
    QCheckBox *chkinplanner = nullptr;

protected:
    void LoadItem() override;
    void SaveItem() override;
    bool CheckInput() override;

private:
    TCFPIncomeItem &Item() const;
};

class TAddOtherIncomeForm : public TCFPItemForm
{
    Q_OBJECT
public:
    explicit TAddOtherIncomeForm(QWidget *parent = nullptr);

    QLineEdit *edtname = nullptr;
    TVtDateEdit *detbegin = nullptr;
    QRadioButton *rbonce = nullptr;
    QRadioButton *rbyears = nullptr;
    QSpinBox *speyears = nullptr;
    TVtCalcEdit *vclamount = nullptr;
    TVtCalcEdit *vclgrowrate = nullptr;
    TVtCalcEdit *vcltaxrate = nullptr;

protected:
    void LoadItem() override;
    void SaveItem() override;
    bool CheckInput() override;

private:
    TCFPIncomeItem &Item() const;
};

class TAddSalaryEventForm : public TCFPItemForm
{
    Q_OBJECT
public:
    explicit TAddSalaryEventForm(QWidget *parent = nullptr);

    QLineEdit *edtname = nullptr;
    TVtDateEdit *detbegin = nullptr;
    TVtDateEdit *detend = nullptr;
    QRadioButton *rbamount = nullptr;
    TVtCalcEdit *vclamount = nullptr;
    QRadioButton *rbpercent = nullptr;
    QComboBox *cbxincdec = nullptr;
    TVtCalcEdit *vclpercent = nullptr;
    TVtCalcEdit *vclgrowth = nullptr;

protected:
    void LoadItem() override;
    void SaveItem() override;
    bool CheckInput() override;

private:
    TCFPIncomeEventItem &Item() const;
};

class TAddOtherExpenseForm : public TCFPItemForm
{
    Q_OBJECT
public:
    explicit TAddOtherExpenseForm(QWidget *parent = nullptr);

    QLineEdit *edtname = nullptr;
    QComboBox *cbxmember = nullptr;
    TVtDateEdit *detbegin = nullptr;
    TVtDateEdit *detend = nullptr;
    QComboBox *cbxincdec = nullptr;
    QRadioButton *rbpercent = nullptr;
    TVtCalcEdit *vclpercent = nullptr;
    QRadioButton *rbyearly = nullptr;
    TVtCalcEdit *vclamount = nullptr;

protected:
    void Prepare() override;
    void LoadItem() override;
    void SaveItem() override;
    bool CheckInput() override;

private:
    TCFPAdjustExpenseItem &Item() const;
};

class TAddEducationExpenseForm : public TCFPItemForm
{
    Q_OBJECT
public:
    explicit TAddEducationExpenseForm(QWidget *parent = nullptr);

    QComboBox *cbxname = nullptr;
    TVtDateEdit *detbegin = nullptr;
    QSpinBox *speyears = nullptr;
    TVtCalcEdit *vclamount = nullptr;
    TVtCalcEdit *vclinflation = nullptr;

protected:
    void LoadItem() override;
    void SaveItem() override;
    bool CheckInput() override;

private:
    TCFPEducationExpenseItem &Item() const;
};

// The creators: true exactly when the dialog closed with OK (the item then
// holds the dialog's values).
bool ShowAddChildDlg(TActionState AState, int AUniID, TFamilyItem &AItem);
bool ShowAddSalaryDlg(TActionState AState, int AUniID, TCFPIncomeItem &AItem);
bool ShowAddOtherIncomeDlg(TActionState AState, int AUniID, TCFPIncomeItem &AItem);
bool ShowAddSalaryEventDlg(TActionState AState, int AUniID, TCFPIncomeEventItem &AItem);
bool ShowAddOtherExpenseDlg(TActionState AState, int AUniID, TCFPAdjustExpenseItem &AItem);
bool ShowAddEducationExpenseDlg(TActionState AState, int AUniID, TCFPEducationExpenseItem &AItem);
