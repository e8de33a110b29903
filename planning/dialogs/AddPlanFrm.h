// The plan dialog "定期收支": creates or edits one plan, its name, begin and
// end, recurrence, reminder or automatic entry, and either the template
// transaction, edited in the transaction dialog of its type embedded as a
// panel, or the text of an event reminder.
//
// The dialog edits the caller's item in place. A new item is in the plan
// list before the dialog opens; the caller takes it out again when the
// dialog returns false. A failed update puts the item back as it was.
#pragma once

#include "ModalFrm.h"
#include "VtUtils.h"

#include <memory>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class TCustomAcctDisplay;
class TScheduleItem;
class TTransact;
class TTransactForm;
class TVtDateEdit;

class TAddPlanForm : public TModalForm
{
    Q_OBJECT
public:
    explicit TAddPlanForm(QWidget *parent = nullptr);
    ~TAddPlanForm() override;

    void InitForm(TActionState PlanAction, TScheduleItem &Avalue, bool AEventAlert, TTranType TranType);
    bool Success() const { return FSuccess; }
    // The type kept with the chosen entry of the type combo; ttNone when none.
    TTranType SelectedTranType() const;
    // The embedded transaction dialog; null in event mode before any type.
    TTransactForm *EmbeddedForm() const { return AForm; }

    // --- controls, by their design names
    QRadioButton *rbnalert = nullptr;
    QRadioButton *rbntransact = nullptr;
    QLabel *lbltrantype = nullptr;
    QComboBox *vcltrantype = nullptr;
    QWidget *pnlevent = nullptr;
    QPlainTextEdit *Memoevent = nullptr;
    QLineEdit *vclname = nullptr;
    TVtDateEdit *vclbegindate = nullptr;
    QRadioButton *vclendway0 = nullptr;
    QRadioButton *vclendway1 = nullptr;
    QRadioButton *vclendway2 = nullptr;
    QSpinBox *vclendwaytime = nullptr;
    TVtDateEdit *vclendwaydate = nullptr;
    // vclfrequnit0 .. vclfrequnit6, tagged by their index.
    QRadioButton *vclfrequnit[7] = {};
    QStackedWidget *pctfrequnit = nullptr;
    QSpinBox *vclfrequnit1time = nullptr;
    QSpinBox *vclfrequnit2time = nullptr;
    QSpinBox *vclfrequnit31 = nullptr;
    QSpinBox *vclfrequnit32 = nullptr;
    QRadioButton *vclfrequnit4option0 = nullptr;
    QRadioButton *vclfrequnit4option1 = nullptr;
    QSpinBox *vclfrequnit4freq0 = nullptr;
    QSpinBox *vclfrequnit4freq0day = nullptr;
    QSpinBox *vclfrequnit4freq1 = nullptr;
    QComboBox *vclfrequnit4freq1p1 = nullptr;
    QComboBox *vclfrequnit4freq1p2 = nullptr;
    QSpinBox *vclfrequnit5p1 = nullptr;
    QSpinBox *vclfrequnit5p2 = nullptr;
    QSpinBox *vclfrequnit5p3 = nullptr;
    QSpinBox *vclfrequnit5p4 = nullptr;
    QRadioButton *vclfrequnit6option0 = nullptr;
    QRadioButton *vclfrequnit6option1 = nullptr;
    QSpinBox *vclfrequnit6freq0 = nullptr;
    QComboBox *vclfrequnit6option0p1 = nullptr;
    QSpinBox *vclfrequnit6option0p2 = nullptr;
    QSpinBox *vclfrequnit6freq1 = nullptr;
    QComboBox *vclfrequnit6option1p1 = nullptr;
    QComboBox *vclfrequnit6option1p2 = nullptr;
    QComboBox *vclfrequnit6option1p3 = nullptr;
    QRadioButton *vclExecWay0 = nullptr;
    QSpinBox *vclRemindDay = nullptr;
    QRadioButton *VcLexecWay1 = nullptr;
    TCustomAcctDisplay *FormDsp = nullptr;

protected:
    void OkClicked() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // The name takes the focus, not the embedded dialog.
    void showEvent(QShowEvent *event) override;

private:
    // The Tab order from the plan's last field on the left through the
    // content shown (the template's fields or the event text) to the
    // choices under it and the buttons.
    void OrderTabs(QList<QWidget *> AContent);
    void BuildFrequencyPages(QGroupBox *box);
    void LoadPlan();
    void InitAddPlan();
    void InitUpdatePlan();
    void ShowTransactPanel(TTranType AType);
    void ShowTransactForUpdate(TTranType AType, const TTransact &ATemplate);
    // Replaces the embedded dialog by one of the type over the working copy.
    void EmbedTransactForm(TTranType AType, TActionState AAction);
    void RemoveTransactForm();
    void ShowEventPanel();
    void SelectTranType(TTranType AType);
    void SetEmbeddedDate();
    int CheckedFreqUnit() const;
    // Whether the end of the range applies to the chosen frequency (not to
    // a one-time plan).
    bool EndApplies() const;
    void ShowEndApplies();
    bool VerifyPlan();
    bool VerifyTransact(TTranType AType);
    void SavePlanFields();
    void AddPlan();
    void UpdatePlan();
    bool RecurrenceChanged() const;
    // Says so when saving entered nothing because the ledger refused the due
    // occurrence.
    void TellRefusedEntry();

    TTranType AddedTranType = ttIncome;
    TActionState FActionState = asAdd;
    bool FSuccess = false;
    bool FEventAlert = false;
    std::unique_ptr<TScheduleItem> FOldSchedule;
    TScheduleItem *FBridgeObject = nullptr;
    std::unique_ptr<TTransact> v;
    TTransactForm *AForm = nullptr;
    // The end of the range: its radio buttons, fields and label.
    QList<QWidget *> FEndWidgets;
    QButtonGroup *FFreqGroup = nullptr;
    QWidget *FBeforeTemplate = nullptr;
};

// Opens the plan dialog on a plan of the plan list; true when it was saved.
// For asAdd the caller has appended the item and removes it again on false.
bool ShowAddPlanDlg(TActionState PlanAction, TScheduleItem &Avalue, bool AEventAlert, TTranType TranType);
