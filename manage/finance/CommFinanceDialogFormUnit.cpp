/*
 * Runs a dialog that adds, changes or deletes one finance record and mirrors the result in the
 * grid it was opened from. Fields are created by the New helpers and tied to the record by Bind,
 * which stores a reset, a load and a store function for each binding. InitForm resets the fields
 * and, for an update or delete, loads the record into them. On confirmation the fields go back
 * into FIObject, the name is checked and the record is written inside a transaction; after that
 * ObjectToGrid brings the grid up to date. FActionState decides which of these steps run.
 */
#include "CommFinanceDialogFormUnit.h"

#include "CommFinanceInfoPageUnit.h"
#include "VtCalcEdit.h"
#include "VtDateEdit.h"
#include "VtFinanceInfo.h"
#include "VtGlobal.h"
#include "VtGrid.h"
#include "VtInstitutionCombo.h"
#include "VtMoney.h"
#include "VtTheme.h"
#include "VtUtils.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {

const QString kUnit = QStringLiteral("CommFinanceDialogunit");

} // namespace

TCommFinanceDialogForm::TCommFinanceDialogForm(QWidget *parent)
    : TModalForm(parent)
{
    setObjectName(QStringLiteral("CommFinanceDialogForm"));
    auto *body = new QVBoxLayout(TitleBar);
    pnlmain = new QWidget(TitleBar);
    pnlmain->setObjectName(QStringLiteral("pnlmain"));
    FForm = new QFormLayout(pnlmain);
    FForm->setContentsMargins(0, 0, 0, 0);
    body->addWidget(pnlmain);
    vclitemname = new QLineEdit(pnlmain);
    vclitemname->setObjectName(QStringLiteral("vclitemname"));
    vclitemname->setMinimumWidth(260);
    lblitemname = new QLabel(VtFormLabel(QStringLiteral("名称")), pnlmain);
    lblitemname->setObjectName(QStringLiteral("lblitemname"));
    FForm->addRow(lblitemname, vclitemname);
    // Start of the tab chain that AddRow extends; it must be set before the first field is added.
    FLastField = vclitemname;

    QDialogButtonBox *bar = AddButtonBar();
    vclconfirm = OkButton();
    vclconfirm->setObjectName(QStringLiteral("vclconfirm"));
    vclconfirm->setText(QStringLiteral("确认"));
    vclcancel = CancelButton();
    vclcancel->setObjectName(QStringLiteral("vclcancel"));
    vclcancel->setText(QStringLiteral("取消"));
    vclcontinueadd = bar->addButton(QStringLiteral("确认并新增"), QDialogButtonBox::ActionRole);
    vclcontinueadd->setObjectName(QStringLiteral("vclcontinueadd"));
    // A push button in a dialog is auto-default unless told otherwise, and Enter could then
    // trigger this one instead of the confirm button.
    vclcontinueadd->setAutoDefault(false);
    // The typed fields are checked here because ConfirmAndAdd does not do it itself.
    connect(vclcontinueadd, &QPushButton::clicked, this, [this] {
        if (CheckTypedFields())
            ConfirmAndAdd();
    });
}

TCommFinanceDialogForm::~TCommFinanceDialogForm() = default;

// Call this after the fields have been bound, as InitVcl runs through the bindings at once.
// AFIObject must not be null, since it is used right away; AGrid may be null, and then
// ObjectToGrid does nothing. ASenderRow is the grid row that an update rewrites or a delete
// removes.
void TCommFinanceDialogForm::InitForm(TActionState AActionState, TFinanceInfoBase *AFIObject, VtGrid *AGrid,
                                      int ASenderRow)
{
    FActionState = AActionState;
    FIObject = AFIObject;
    FGrid = AGrid;
    FSenderRow = ASenderRow;
    TopicID = FIObject->ClassName();
    InitVcl();
}

// ---------------------------------------------------------------------------
// fields

void TCommFinanceDialogForm::Bind(std::function<void()> AReset, std::function<void()> ALoad,
                                  std::function<void()> AStore)
{
    // Bindings run in the order they were added. All three functions are called without a test,
    // and an empty std::function throws when called, so a binding with nothing to do in one step
    // still has to pass a function for it.
    FBindings.append({std::move(AReset), std::move(ALoad), std::move(AStore)});
}

void TCommFinanceDialogForm::AddRow(const QString &ALabel, QWidget *AField)
{
    FForm->addRow(VtFormLabel(ALabel), AField);
    // The button bar exists before a member adds its fields: Tab walks the
    // fields in form order, then the buttons.
    QWidget::setTabOrder(FLastField, AField);
    FLastField = AField;
}

QLineEdit *TCommFinanceDialogForm::NewLineEdit(const char *AName, const QString &ALabel)
{
    auto *edit = new QLineEdit(pnlmain);
    edit->setObjectName(QString::fromLatin1(AName));
    AddRow(ALabel, edit);
    return edit;
}

QPlainTextEdit *TCommFinanceDialogForm::NewMemo(const char *AName, const QString &ALabel)
{
    auto *edit = new QPlainTextEdit(pnlmain);
    edit->setObjectName(QString::fromLatin1(AName));
    // Otherwise Tab would insert a tab character and the user could not leave the memo by
    // keyboard.
    edit->setTabChangesFocus(true);
    edit->setFixedHeight(edit->fontMetrics().lineSpacing() * 3 + 16);
    AddRow(ALabel, edit);
    return edit;
}

QSpinBox *TCommFinanceDialogForm::NewSpin(const char *AName, const QString &ALabel)
{
    auto *spin = new QSpinBox(pnlmain);
    spin->setObjectName(QString::fromLatin1(AName));
    // A QSpinBox stops at 99 by default, and setValue would quietly cut larger stored values to
    // that limit.
    spin->setRange(0, 999999999);
    spin->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    AddRow(ALabel, spin);
    return spin;
}

TVtCalcEdit *TCommFinanceDialogForm::NewCalc(const char *AName, const QString &ALabel, TNumberKind AKind)
{
    auto *edit = new TVtCalcEdit(pnlmain);
    edit->setObjectName(QString::fromLatin1(AName));
    switch (AKind) {
    case nkAmount:
        edit->SetDecimalPlaces(2);
        break;
    case nkRate:
        // The tables' rates are percentages ("2.25", "0.0325").
        VtMakePercentEdit(edit);
        break;
    case nkWholeUnits:
        // A whole-units field still reads the typed decimals, so that the
        // integer part is kept rather than a rounded value.
        edit->SetDecimalPlaces(4);
        edit->SetDisplayFormat(QStringLiteral(",0"));
        break;
    }
    AddRow(ALabel, edit);
    return edit;
}

// An amount kept as an int but shown like money: 5000 appears as 5,000.00 although no decimals are
// kept. The limits are the ones WholeAmount() enforces when reading.
TVtCalcEdit *TCommFinanceDialogForm::NewWholeAmount(const char *AName, const QString &ALabel)
{
    auto *edit = new TVtCalcEdit(pnlmain);
    edit->setObjectName(QString::fromLatin1(AName));
    edit->SetDecimalPlaces(0);
    edit->SetDisplayFormat(QStringLiteral(",0.00"));
    edit->SetMinValue(0);
    edit->SetMaxValue(999999999);
    AddRow(ALabel, edit);
    return edit;
}

void TCommFinanceDialogForm::SetWholeAmount(TVtCalcEdit *AEdit, int AValue)
{
    AEdit->SetValue(AValue);
}

int TCommFinanceDialogForm::WholeAmount(TVtCalcEdit *AEdit)
{
    // Drops the decimals instead of rounding, so 1234.9 gives 1234, and a negative value gives 0.
    // The clamp must come before the cast, because converting a double that does not fit an int is
    // undefined.
    return int(std::clamp(std::trunc(AEdit->Value()), 0.0, 999999999.0));
}

// For values stored as text that may be a figure or plain words. Leaving the field runs its
// content through TextAmount and SetTextAmount, which reformats a figure and leaves other text
// readable as typed.
QLineEdit *TCommFinanceDialogForm::NewTextAmount(const char *AName, const QString &ALabel)
{
    QLineEdit *edit = NewLineEdit(AName, ALabel);
    VtSetTextRole(edit, QStringLiteral("money"));
    // Left by the user: a figure takes the money form at once.
    connect(edit, &QLineEdit::editingFinished, edit, [edit] { SetTextAmount(edit, TextAmount(edit)); });
    return edit;
}

void TCommFinanceDialogForm::SetTextAmount(QLineEdit *AEdit, const QString &AText)
{
    // Blank text is never parsed, so an empty field stays empty instead of turning into an amount.
    // Text that does not parse is shown unchanged.
    const std::optional<Money> value = AText.trimmed().isEmpty() ? std::nullopt : VtAmountFromText(AText);
    AEdit->setText(value ? VtFormatMoney(*value) : AText);
}

// Gives a figure as Money::ToString() and not in the display form, so the formatting applied by
// SetTextAmount does not reach the record; anything else comes back trimmed.
QString TCommFinanceDialogForm::TextAmount(QLineEdit *AEdit)
{
    const QString text = AEdit->text().trimmed();
    const std::optional<Money> value = text.isEmpty() ? std::nullopt : VtAmountFromText(text);
    return value ? value->ToString() : text;
}

TVtDateEdit *TCommFinanceDialogForm::NewDate(const char *AName, const QString &ALabel)
{
    auto *edit = new TVtDateEdit(pnlmain);
    edit->setObjectName(QString::fromLatin1(AName));
    AddRow(ALabel, edit);
    return edit;
}

QComboBox *TCommFinanceDialogForm::NewChoice(const char *AName, const QString &ALabel)
{
    auto *combo = new QComboBox(pnlmain);
    combo->setObjectName(QString::fromLatin1(AName));
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    AddRow(ALabel, combo);
    return combo;
}

TVtInstitutionCombo *TCommFinanceDialogForm::NewInstitution(const char *AName, const QString &ALabel,
                                                            const QString &AFlag)
{
    auto *combo = new TVtInstitutionCombo(pnlmain, AFlag);
    combo->setObjectName(QString::fromLatin1(AName));
    AddRow(ALabel, combo);
    return combo;
}

void TCommFinanceDialogForm::ClearText(QLineEdit *AEdit)
{
    AEdit->clear();
}

void TCommFinanceDialogForm::SetText(QLineEdit *AEdit, const QString &AText)
{
    AEdit->setText(AText);
}

QString TCommFinanceDialogForm::Text(QLineEdit *AEdit)
{
    return AEdit->text().trimmed();
}

void TCommFinanceDialogForm::SetMemo(QPlainTextEdit *AEdit, const QString &AText)
{
    AEdit->setPlainText(AText);
}

QString TCommFinanceDialogForm::Memo(QPlainTextEdit *AEdit)
{
    return AEdit->toPlainText();
}

void TCommFinanceDialogForm::SetSpin(QSpinBox *ASpin, int AValue)
{
    ASpin->setValue(AValue);
}

int TCommFinanceDialogForm::Spin(QSpinBox *ASpin)
{
    // Takes over text still being typed, so a value not yet committed by leaving the field is not
    // missed.
    ASpin->interpretText();
    return ASpin->value();
}

void TCommFinanceDialogForm::SetCalc(TVtCalcEdit *AEdit, Money AValue)
{
    AEdit->SetValue(AValue.ToDouble());
}

// With AWholeUnits the fraction is cut off, so 12.75 becomes 12 units; otherwise the decimals are
// kept as far as Money holds them. Fields made with nkWholeUnits need the first form.
Money TCommFinanceDialogForm::Calc(TVtCalcEdit *AEdit, bool AWholeUnits)
{
    const double value = AEdit->Value();
    return AWholeUnits ? Money::FromUnits(int64_t(std::trunc(value))) : Money::FromDouble(value);
}

void TCommFinanceDialogForm::SetDate(TVtDateEdit *AEdit, const TDateTime &AValue)
{
    AEdit->SetDate(AValue);
}

TDateTime TCommFinanceDialogForm::Date(TVtDateEdit *AEdit)
{
    // Only the day is kept; a time of day is dropped.
    return AEdit->Date().DateOnly();
}

// Fixed items come first, then the names from the query that are neither empty nor already
// present: A, B followed by a query result of B, C gives A, B, C.
void TCommFinanceDialogForm::FillChoice(QComboBox *ACombo, const QStringList &AItems, const QString &AItemsSql)
{
    QStringList items = AItems;
    if (!AItemsSql.isEmpty()) {
        QStringList listed;
        VtRequireGlobal().FillNameTOList(listed, AItemsSql);
        for (const QString &item : listed)
            if (!item.isEmpty() && !items.contains(item))
                items << item;
    }
    ACombo->clear();
    ACombo->addItems(items);
    // Adding items to an empty combo box selects the first one, so the selection and the text are
    // cleared to let the field start blank.
    ACombo->setCurrentIndex(-1);
    ACombo->setEditText(QString());
}

void TCommFinanceDialogForm::SetChoice(QComboBox *ACombo, const QString &AText)
{
    const int index = ACombo->findText(AText);
    // Text that is not in the list gives index -1, which empties the edit line. The text therefore
    // has to be set after the index, or a stored value outside the list would be lost.
    ACombo->setCurrentIndex(index);
    ACombo->setEditText(AText);
}

QString TCommFinanceDialogForm::Choice(QComboBox *ACombo)
{
    return ACombo->currentText().trimmed();
}

void TCommFinanceDialogForm::SetInstitution(TVtInstitutionCombo *ACombo, const QString &AText)
{
    ACombo->setText(AText);
}

QString TCommFinanceDialogForm::Institution(TVtInstitutionCombo *ACombo)
{
    return ACombo->text().trimmed();
}

// ---------------------------------------------------------------------------
// the steps

void TCommFinanceDialogForm::InitVcl()
{
    // All fields are reset in every state, so nothing from the previous record survives in a field
    // that the load does not fill.
    for (const TBinding &binding : FBindings)
        binding.Reset();
    vclitemname->clear();
    if (FActionState == asUpdate || FActionState == asDelete) {
        // The record is read again from the database, so the fields show its stored state and not
        // what the grid displays.
        FIObject->LoadOneRecFromDB();
        ObjectToVcl();
    }
    vclcontinueadd->setVisible(FActionState == asAdd);
    // For a delete the fields are only there to be read.
    pnlmain->setEnabled(FActionState != asDelete);
    const QString name = FIObject->ChineseName();
    SetFormTitle(FActionState == asAdd      ? QStringLiteral("新增") + name
                 : FActionState == asUpdate ? QStringLiteral("修改") + name
                                            : QStringLiteral("确认要删除以下内容吗？"));
    // A disabled field cannot take focus, so a delete starts on the confirm button. If the name is
    // read-only, the search follows the tab order built by AddRow to the first enabled field that
    // accepts Tab, and stops at the edge of pnlmain.
    if (FActionState == asDelete)
        vclconfirm->setFocus();
    else if (!vclitemname->isReadOnly())
        vclitemname->setFocus();
    else
        for (QWidget *w = vclitemname->nextInFocusChain(); w && pnlmain->isAncestorOf(w); w = w->nextInFocusChain())
            if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled()) {
                w->setFocus();
                break;
            }
}

// Takes the name out of typing and tabbing; InitVcl sees the read-only flag and focuses another
// field. TakeFields still demands a name, so a binding must supply one.
void TCommFinanceDialogForm::SetItemNameReadOnly(const QString &ALabel)
{
    lblitemname->setText(VtFormLabel(ALabel));
    vclitemname->setReadOnly(true);
    vclitemname->setFocusPolicy(Qt::NoFocus);
}

void TCommFinanceDialogForm::ObjectToVcl()
{
    vclitemname->setText(FIObject->ItemName);
    for (const TBinding &binding : FBindings)
        binding.Load();
}

void TCommFinanceDialogForm::VclToObject()
{
    // The name is copied before the bindings run, so a store function can replace it with a name
    // of its own.
    FIObject->ItemName = vclitemname->text().trimmed();
    for (const TBinding &binding : FBindings)
        binding.Store();
}

// The fields into the row object, then the name: present, and for an add
// or update not another record's (AUnique, the row object's own test).
bool TCommFinanceDialogForm::TakeFields(bool (TFinanceInfoBase::*AUnique)(), const QString &ADuplicate)
{
    // The checks work on the record object, so it is filled first; after a failed check it holds
    // the typed values although nothing has been written.
    VclToObject();
    if (FIObject->ItemName.isEmpty()) {
        HintError(vclitemname, QStringLiteral("请填写名称！"));
        return false;
    }
    // A null AUnique skips the duplicate test, which is how Delete() calls this.
    if (AUnique && !(FIObject->*AUnique)()) {
        HintError(vclitemname, ADuplicate);
        return false;
    }
    return true;
}

bool TCommFinanceDialogForm::Add()
{
    // The record's Add() runs only if the checks pass; on failure the balloon is already showing
    // and false keeps the dialog open.
    return TakeFields(&TFinanceInfoBase::CheckAddOnly, QStringLiteral("相同名称资料已存在，您不能重复增加！"))
           && FIObject->Add();
}

bool TCommFinanceDialogForm::Modify()
{
    return TakeFields(&TFinanceInfoBase::CheckUpdateOnly, QStringLiteral("相同名称资料已存在，请您换一个名称！"))
           && FIObject->Update();
}

bool TCommFinanceDialogForm::Delete()
{
    return TakeFields(nullptr, QString()) && FIObject->Delete();
}

// A row counts as free when its first column is blank; -1 tells ObjectToGrid to append one.
int TCommFinanceDialogForm::FindFreeGridRow() const
{
    for (int row = 0; row < FGrid->RowCount(); ++row)
        if (FGrid->Cells(0, row).trimmed().isEmpty())
            return row;
    return -1;
}

void TCommFinanceDialogForm::ObjectToGrid()
{
    if (!FGrid)
        return;
    if (FActionState == asDelete) {
        // Row 0 is never removed, and a row outside the grid is ignored.
        if (FSenderRow > 0 && FSenderRow < FGrid->RowCount())
            FGrid->RemoveRows(FSenderRow, 1);
        return;
    }
    if (FActionState == asAdd) {
        FSenderRow = FindFreeGridRow();
        if (FSenderRow < 0) {
            // The old row count is the index of the new last row: with 6 rows the record goes to
            // row 6 and the count becomes 7.
            FSenderRow = FGrid->RowCount();
            FGrid->SetRowCount(FSenderRow + 1);
        }
    }
    // The stored row, formatted as the page lists it.
    TGlobalObject &global = VtRequireGlobal();
    // Only the ID can be bound, so the table name is joined into the text. After an add,
    // FIObject->ID must already be that of the new record, or the query finds nothing and the row
    // stays blank.
    TVtQueryPtr q = global.OpenSql(QStringLiteral("SELECT * FROM ") + FIObject->TableName()
                                       + QStringLiteral(" WHERE ID=:ID"),
                                   QVariantList{FIObject->ID});
    q->First();
    if (!q->Eof())
        VtWriteFinanceRow(FGrid, FSenderRow, VtFinanceColumns(FIObject->TableName()), *q);
    global.CloseSql(q);
    FGrid->SelectRow(FSenderRow);
}

// Runs one action between BeginTrans and CommitTrans. Only an exception leads to the rollback; an
// action that returns false is still committed, so one that fails after writing has to throw.
bool TCommFinanceDialogForm::RunInTrans(const std::function<bool()> &AAction)
{
    TGlobalObject &global = VtRequireGlobal();
    int ticket = 0;
    global.BeginTrans(ticket);
    bool done = false;
    try {
        done = AAction();
        global.CommitTrans(ticket);
    } catch (const std::exception &e) {
        global.RollBackTrans(ticket, e, kUnit, QStringLiteral("vclconfirmClick"), QStringLiteral("维护理财资料时出错"));
    }
    // The grid is refreshed after the transaction has ended, so it reads the stored record and an
    // error while drawing cannot undo the save.
    if (done)
        ObjectToGrid();
    return done;
}

// An unexpected state returns false, so the dialog stays open and nothing is written.
bool TCommFinanceDialogForm::Confirm()
{
    return RunInTrans([this] {
        switch (FActionState) {
        case asAdd:
            return Add();
        case asUpdate:
            return Modify();
        case asDelete:
            return Delete();
        default:
            return false;
        }
    });
}

bool TCommFinanceDialogForm::ConfirmAndAdd()
{
    // The state is tested first, so outside an add no transaction is started.
    if (FActionState != asAdd || !RunInTrans([this] { return Add(); }))
        return false;
    // The saved record must be cleared before the next entry, or values that no field overwrites
    // would pass into it. InitVcl then empties the fields; the state is still asAdd, so the dialog
    // is ready for another record.
    ClearForNextRecord();
    InitVcl();
    return true;
}

void TCommFinanceDialogForm::ClearForNextRecord()
{
    FIObject->Clear();
}

void TCommFinanceDialogForm::OkClicked()
{
    // Closes the dialog only after a successful write, so after a failed check the user can
    // correct the input.
    if (Confirm())
        accept();
}
