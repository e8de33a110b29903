/*
 * Runs two modal dialogs over the AcctRegister table, a list and an editor for one register. The
 * list opens the editor, which writes to the database itself and closes with OK only after that,
 * and then the list reads the whole table again instead of patching its grid. InitForm has to run
 * before either dialog is shown, as the constructors only build the controls. FChanged gathers
 * successful changes over the life of the list and becomes the result for its caller.
 */
#include "AdminRegisterFrm.h"

#include "LabelListPanel.h"
#include "VtDialogs.h"
#include "VtGlobal.h"
#include "VtGrid.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString kUnit = QStringLiteral("AdminRegisterFrm");
}

TAdminRegisterForm::TAdminRegisterForm(QWidget *parent) : TModalForm(parent)
{
    setObjectName(QStringLiteral("AdminRegisterForm"));
    SetFormTitle(QStringLiteral("管理登记簿"));
    auto *layout = new QVBoxLayout(TitleBar);
    pnlregister = new TLabelListPanel(TitleBar, QStringLiteral("GridRegister"),
                                      {QStringLiteral("选择"), QStringLiteral("名称"), QStringLiteral("备注")},
                                      QStringLiteral("还没有登记簿，点击“新增”建立一个"));
    // The ID is the row's key, not something to read.
    pnlregister->Grid->SetColWidths(0, 0);
    pnlregister->Grid->SetColWidths(1, 160);
    layout->addWidget(pnlregister);
    btnadd = pnlregister->AddRowButton(QStringLiteral("btnadd"), QStringLiteral("新增"), [this] { ataddExecute(); },
                                       false);
    pnlregister->AddChangeButtons(QString(), [this] { atupdateExecute(); }, [this] { atdeleteExecute(); });
    // The panel's buttons are fetched by object name, so renaming them in the panel would leave
    // these pointers null.
    btnupdate = pnlregister->findChild<QPushButton *>(QStringLiteral("btnupdate"));
    btndelete = pnlregister->findChild<QPushButton *>(QStringLiteral("btndelete"));
    VtAddCloseBar(*this);
    setMinimumSize(520, 360);
    pnlregister->Grid->setFocus();
}

void TAdminRegisterForm::LoadRegisterList()
{
    // SELECT * ties the grid to the table's column order: SelectedID reads the ID from column 0
    // and the delete prompt takes the name from column 1.
    TVtQueryPtr query = VtRequireGlobal().OpenSql(QStringLiteral("SELECT * FROM AcctRegister"));
    pnlregister->LoadRows(*query);
}

int TAdminRegisterForm::SelectedID() const
{
    const int row = pnlregister->SelectedRow();
    // Rows holding registers start at 1, so row 0 or a negative row counts as no selection. A cell
    // that is not a number also gives 0, which the callers treat as nothing to do.
    return row > 0 ? pnlregister->Cell(0, row).toInt() : 0;
}

void TAdminRegisterForm::ataddExecute()
{
    if (!ExecuteAddRegisterForm(asAdd, 0))
        return;
    FChanged = true;
    LoadRegisterList();
    pnlregister->Grid->SelectRow(pnlregister->Grid->RowCount() - 1);
}

void TAdminRegisterForm::atupdateExecute()
{
    const int id = SelectedID();
    if (id <= 0 || !ExecuteAddRegisterForm(asUpdate, id))
        return;
    // The row number is taken before the reload refills the grid, so that the selection can be put
    // back afterwards.
    const int row = pnlregister->SelectedRow();
    FChanged = true;
    LoadRegisterList();
    pnlregister->Grid->SelectRow(row);
}

void TAdminRegisterForm::atdeleteExecute()
{
    const int id = SelectedID();
    if (id <= 0)
        return;
    const QString name = pnlregister->Cell(1, pnlregister->SelectedRow());
    // Any answer other than Yes, including closing the box, leaves the register alone.
    if (ShowMessageDlg(QStringLiteral("确实要删除") + name + QStringLiteral("？（相关账务数据不会被删除）"),
                       mtConfirmation, TMsgDlgButtons(mbYes | mbNo))
        != mrYes)
        return;
    TGlobalObject &global = VtRequireGlobal();
    VtInTrans(global, kUnit, QStringLiteral("TAdminRegisterForm.atdeleteExecute"), [&] {
        // One parameter list serves all three statements, as each has the ID as its single
        // placeholder. Deleting register 3 removes its row, sets BookID 3 to 0 in TranRecord and
        // removes the links with BookID 3.
        const QVariantList params{id};
        global.ExecSql(QStringLiteral("DELETE FROM AcctRegister WHERE RegisterID=:AID"), params);
        global.ExecSql(QStringLiteral("UPDATE TranRecord SET BookID=0 WHERE BookID=:AID"), params);
        global.ExecSql(QStringLiteral("DELETE FROM TypeTranFastLink WHERE BookID=:AID"), params);
    });
    // Reached only when the transaction went through, since an error is raised past this point and
    // leaves FChanged as it was.
    FChanged = true;
    LoadRegisterList();
}

TAddRegisterForm::TAddRegisterForm(QWidget *parent) : TModalForm(parent)
{
    setObjectName(QStringLiteral("AddRegisterForm"));
    SetFormTitle(QStringLiteral("增加登记簿"));
    QFormLayout *form = NewFormLayout();
    edtname = new QLineEdit(TitleBar);
    edtname->setObjectName(QStringLiteral("edtname"));
    edtcomment = new QLineEdit(TitleBar);
    edtcomment->setObjectName(QStringLiteral("edtcomment"));
    form->addRow(VtFormLabel(QStringLiteral("名称")), edtname);
    form->addRow(VtFormLabel(QStringLiteral("备注")), edtcomment);
    AddButtonBar();
    VtCancelAnswersNo(*this);
    setMinimumWidth(400);
}

void TAddRegisterForm::InitForm(TActionState AActionState, int ARegisterID)
{
    OppMode = AActionState;
    RegisterID = ARegisterID;
    // When adding, the fields stay empty and the given ID is not used; OkClicked replaces it with
    // a new one.
    if (OppMode != asUpdate)
        return;
    TVtQueryPtr query = VtRequireGlobal().OpenSql(QStringLiteral("SELECT * FROM AcctRegister WHERE RegisterID=:ID"),
                                                  QVariantList{RegisterID});
    // If the register no longer exists the fields are left empty, while the form stays in update
    // mode.
    if (query->IsEmpty())
        return;
    edtname->setText(query->FieldByName(QStringLiteral("RegisterName")).AsString());
    edtcomment->setText(query->FieldByName(QStringLiteral("Comment")).AsString());
}

void TAddRegisterForm::OkClicked()
{
    const QString name = edtname->text();
    if (name.isEmpty()) {
        HintError(edtname, QStringLiteral("请输入登记簿名称！"));
        return;
    }
    TGlobalObject &global = VtRequireGlobal();
    if (OppMode == asUpdate) {
        // Leaving out the register's own ID lets a user change just the comment and keep the name.
        // With register 3 named A and 5 named B, renaming 5 to A counts 1 and is refused, while
        // saving 5 as B counts 0 and passes.
        const int same = NullToInt(global.SqlOneValue(
            QStringLiteral("SELECT Count(RegisterID) FROM AcctRegister WHERE RegisterID<>:AID AND RegisterName=:AName"),
            QVariantList{RegisterID, name}));
        if (same > 0) {
            HintError(edtname, QStringLiteral("登记簿名称已经存在了！"));
            return;
        }
        global.ExecSql(
            QStringLiteral("UPDATE AcctRegister Set RegisterName=:AName,Comment=:AComment WHERE RegisterID=:AID"),
            QVariantList{name, edtcomment->text(), RegisterID});
    } else {
        // The counter and the row go together.
        VtInTrans(global, QStringLiteral("AdminRegisterFrm"), QStringLiteral("TAddRegisterForm.atokExecute"), [&] {
            // The new ID goes into the member, so the form holds the ID of the stored register
            // after OK.
            RegisterID = global.Code().RegisterNextID();
            global.ExecSql(QStringLiteral("INSERT INTO AcctRegister (RegisterID,RegisterName,Comment) VALUES "
                                          "(:RegisterID,:RegisterName,:Comment)"),
                           QVariantList{RegisterID, name, edtcomment->text()});
        });
    }
    // An error raised by the write skips this, so a result of mrOk means that the register was
    // stored.
    accept();
}

bool ExecuteAdminRegisterForm()
{
    TAdminRegisterForm form;
    form.InitForm();
    // The way the list was closed does not matter: each change is already in the database by then,
    // so the result comes from Changed().
    VtExecModal(form);
    return form.Changed();
}

bool ExecuteAddRegisterForm(TActionState AActionState, int ARegisterID)
{
    TAddRegisterForm form;
    form.InitForm(AActionState, ARegisterID);
    return VtExecModal(form) == mrOk;
}
