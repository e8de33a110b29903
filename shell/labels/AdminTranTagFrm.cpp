/*
 * Lists the tags and the merchants on two tabs and lets the user rename or delete them. A label
 * has no ID here: its text is its key, and both operations end in VtRenameTranLabel, deletion by
 * passing an empty new text. A TTranLabelKind carries the noun, the list query and the label
 * selector, so both tabs share the same loading, renaming and clearing code. After each successful
 * change the tab's query runs again and FChanged is set for the caller of ExecuteAdminTranTagForm.
 */
#include "AdminTranTagFrm.h"

#include "LabelListPanel.h"
#include "VtDialogs.h"
#include "VtGlobal.h"
#include "VtGrid.h"
#include "VtLedger.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
const QString kUnit = QStringLiteral("AdminTranTagFrm");
}

// NULL and '' are one empty text to the user: listed once.
const TTranLabelKind &VtTranTagKind()
{
    // The object must be the same one on each call, because Rename and the TAddTranLabelForm
    // constructor tell tags from merchants by comparing addresses. A copy of it would be taken for
    // a merchant kind.
    static const TTranLabelKind kind{QStringLiteral("标签"), VtTranTagListSql(), tlTag};
    return kind;
}

const TTranLabelKind &VtTranPlaceKind()
{
    static const TTranLabelKind kind{QStringLiteral("商家"), VtTranPlaceListSql(), tlPlace};
    return kind;
}

TAdminTranTagForm::TAdminTranTagForm(QWidget *parent) : TModalForm(parent)
{
    setObjectName(QStringLiteral("AdminTranTagForm"));
    SetFormTitle(QStringLiteral("管理标签与商家"));
    auto *layout = new QVBoxLayout(TitleBar);
    pctmain = new QTabWidget(TitleBar);
    pctmain->setObjectName(QStringLiteral("pctmain"));
    layout->addWidget(pctmain);
    // Builds one tab and returns its list panel. The noun serves as the tab caption and fills both
    // gaps in the empty-list text: 商家 gives "还没有商家：记账时填写的商家会列在这里".
    const auto panel = [this](const char *AName, const char *AGrid, const QString &ANoun) {
        auto *page = new QWidget(pctmain);
        page->setObjectName(QString::fromLatin1(AName));
        auto *pageLayout = new QVBoxLayout(page);
        auto *list = new TLabelListPanel(page, QString::fromLatin1(AGrid), {QStringLiteral("名称")},
                                         QStringLiteral("还没有") + ANoun + QStringLiteral("：记账时填写的") + ANoun
                                             + QStringLiteral("会列在这里"));
        pageLayout->addWidget(list);
        pctmain->addTab(page, ANoun);
        return list;
    };
    pnltag = panel("tsttag", "GridTranTag", QStringLiteral("标签"));
    pnltag->AddChangeButtons(QString(), [this] { atupdateExecute(); }, [this] { atdeleteExecute(); });
    pnlplace = panel("tsttranplace", "gridtranplace", QStringLiteral("商家"));
    pnlplace->AddChangeButtons(QStringLiteral("place"), [this] { atupdateplaceExecute(); },
                               [this] { atdeleteplaceExecute(); });
    VtAddCloseBar(*this);
    setMinimumSize(440, 400);
    pnltag->Grid->setFocus();
}

// Both tabs are filled up front, so switching between them runs no query.
void TAdminTranTagForm::InitForm()
{
    LoadTranTagList();
    LoadTranPlaceList();
}

void TAdminTranTagForm::Load(TLabelListPanel *APanel, const TTranLabelKind &AKind)
{
    TVtQueryPtr query = VtRequireGlobal().OpenSql(AKind.ListSql);
    APanel->LoadRows(*query);
}

void TAdminTranTagForm::LoadTranTagList()
{
    Load(pnltag, VtTranTagKind());
}

void TAdminTranTagForm::LoadTranPlaceList()
{
    Load(pnlplace, VtTranPlaceKind());
}

void TAdminTranTagForm::Rename(TLabelListPanel *APanel, const TTranLabelKind &AKind)
{
    const int row = APanel->SelectedRow();
    // Row 0 or below counts as no selection and gives an empty text. The list's entry for
    // unlabelled records is empty too, so it ends here as well and cannot be renamed.
    const QString text = row > 0 ? APanel->Cell(0, row) : QString();
    if (text.isEmpty())
        return;
    // The address picks the dialog. The dialog does the database work itself, so only the reload
    // and the changed flag are left to do here.
    const bool renamed = &AKind == &VtTranTagKind() ? ExecuteAddTranTagForm(asUpdate, text)
                                                    : ExecuteAddTranPlaceForm(asUpdate, text);
    if (!renamed)
        return;
    FChanged = true;
    Load(APanel, AKind);
}

void TAdminTranTagForm::Clear(TLabelListPanel *APanel, const TTranLabelKind &AKind)
{
    const int row = APanel->SelectedRow();
    // The text is copied out of the grid first, as it serves the question and then the update as
    // the key. An empty text means there is nothing to delete.
    const QString text = row > 0 ? APanel->Cell(0, row) : QString();
    if (text.isEmpty())
        return;
    if (ShowMessageDlg(QStringLiteral("确实要删除") + text + AKind.Noun + QStringLiteral("？（相关账务数据不会被删除）"),
                       mtConfirmation, TMsgDlgButtons(mbYes | mbNo))
        != mrYes)
        return;
    TGlobalObject &global = VtRequireGlobal();
    // Deleting is renaming to the empty text: clearing the tag 旅行 passes 旅行 as the old text and ""
    // as the new one. The transaction makes the change take effect as a whole or not at all.
    VtInTrans(global, kUnit, QStringLiteral("TAdminTranTagForm.atdeleteExecute"),
              [&] { VtRenameTranLabel(global, AKind.Label, text, QStringLiteral("")); });
    // An error in the transaction is raised before this line, so the flag is set only for a change
    // that was stored.
    FChanged = true;
    Load(APanel, AKind);
}

void TAdminTranTagForm::atupdateExecute()
{
    Rename(pnltag, VtTranTagKind());
}

void TAdminTranTagForm::atdeleteExecute()
{
    Clear(pnltag, VtTranTagKind());
}

void TAdminTranTagForm::atupdateplaceExecute()
{
    Rename(pnlplace, VtTranPlaceKind());
}

void TAdminTranTagForm::atdeleteplaceExecute()
{
    Clear(pnlplace, VtTranPlaceKind());
}

// AKind has to be one of the two shared objects, since the object name is chosen by address.
TAddTranLabelForm::TAddTranLabelForm(const TTranLabelKind &AKind, QWidget *parent) : TModalForm(parent), FKind(AKind)
{
    setObjectName(&AKind == &VtTranTagKind() ? QStringLiteral("AddTranTagForm") : QStringLiteral("AddTranPlaceForm"));
    SetFormTitle(QStringLiteral("修改") + AKind.Noun);
    QFormLayout *form = NewFormLayout();
    edtname = new QLineEdit(TitleBar);
    edtname->setObjectName(QStringLiteral("edtname"));
    form->addRow(VtFormLabel(QStringLiteral("名称")), edtname);
    AddButtonBar();
    VtCancelAnswersNo(*this);
    setMinimumWidth(380);
}

void TAddTranLabelForm::InitForm(TActionState AActionState, const QString &AOldText)
{
    OppMode = AActionState;
    // The old text is kept apart from the edit field, because OkClicked needs it to find the label
    // after the user has typed over it. Selecting the whole text lets the first key replace it.
    FOldText = AOldText;
    edtname->setText(AOldText);
    edtname->selectAll();
}

// Renames in either mode, as OppMode is not consulted. Only an empty name is refused, because the
// empty text stands for a deleted label; an unchanged name or one that another label has is passed
// on as it is.
void TAddTranLabelForm::OkClicked()
{
    const QString name = edtname->text();
    if (name.isEmpty()) {
        HintError(edtname, QStringLiteral("请输入") + FKind.Noun + QStringLiteral("名称！"));
        return;
    }
    TGlobalObject &global = VtRequireGlobal();
    VtInTrans(global, kUnit, QStringLiteral("TAddTranLabelForm.atokExecute"),
              [&] { VtRenameTranLabel(global, FKind.Label, FOldText, name); });
    // Runs only after the transaction has succeeded, so mrOk tells Rename that a reload is due.
    accept();
}

bool ExecuteAdminTranTagForm()
{
    TAdminTranTagForm form;
    form.InitForm();
    // The modal result is dropped, since changes are stored as they are made and closing the list
    // undoes none of them.
    VtExecModal(form);
    return form.Changed();
}

bool ExecuteAddTranTagForm(TActionState AActionState, const QString &ATag)
{
    TAddTranTagForm form;
    // ATag is the existing text to be renamed, and it must match the stored one, as it is the only
    // key to the label.
    form.InitForm(AActionState, ATag);
    return VtExecModal(form) == mrOk;
}

bool ExecuteAddTranPlaceForm(TActionState AActionState, const QString &APlace)
{
    TAddTranPlaceForm form;
    form.InitForm(AActionState, APlace);
    return VtExecModal(form) == mrOk;
}
