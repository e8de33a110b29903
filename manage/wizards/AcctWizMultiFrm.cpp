/*
 * Stores a card as an account group and makes the chosen accounts its children. The constructor
 * replaces the base form's currency row with a grid and two buttons, one picking existing accounts
 * and one making new ones; both end in AddChildRow, which keeps the grid and TotalAcct in step.
 * VtWizardNext checks the name and fills the summary as pages are left. VtWizardFinish then adds
 * the group first and moves the listed accounts into it, with an undo registered for each move.
 */
#include "AcctWizMultiFrm.h"

#include "VtAccount.h"
#include "VtBusinessDlg.h"
#include "VtCheckList.h"
#include "VtDialogs.h"
#include "VtGlobal.h"
#include "VtGrid.h"
#include "VtInstitutionCombo.h"
#include "VtOjectCombo.h"
#include "VtRelation.h"
#include "VtSummary.h"
#include "VtWizard.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TChooseMultiChildForm::TChooseMultiChildForm(QWidget *parent) : TModalForm(parent)
{
    setObjectName(QStringLiteral("ChooseMultiChildForm"));
    SetFormTitle(QStringLiteral("账户选择"));
    auto *layout = new QVBoxLayout(TitleBar);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(QStringLiteral("请选择要增加的账户："), TitleBar));
    vclacct = new TVtCheckListBox(TitleBar);
    vclacct->setObjectName(QStringLiteral("vclacct"));
    vclacct->setMinimumSize(320, 300);
    layout->addWidget(vclacct, 1);
    AddButtonBar();
}

void TChooseMultiChildForm::LoadAccountList()
{
    // Three parallel lists are cleared together: line i of the box, entry i of SecondItems (the
    // account ID) and entry i of ParamItem (the type name) describe one account, and
    // btnaddchildClick reads them by the same index.
    vclacct->clear();
    vclacct->SecondItems().clear();
    vclacct->ParamItem().clear();
    TGlobalObject &global = VtRequireGlobal();
    TVtQueryPtr q = global.OpenSql(
        QStringLiteral("SELECT a.AcctID,a.AcctName,t.TypeName FROM AcctBasic a JOIN TypeAcct t ON a.AcctType=t.TypeID "
                       "WHERE a.WriteOff=0 AND a.Hide=0 ORDER BY a.AcctType,a.ListOrder,a.AcctID"));
    for (q->First(); !q->Eof(); q->Next()) {
        const QString typeName = q->FieldByName(QStringLiteral("TypeName")).AsString();
        vclacct->AddItem(VtJoinCaption(typeName, q->FieldByName(QStringLiteral("AcctName")).AsString()));
        vclacct->SecondItems() << q->FieldByName(QStringLiteral("AcctID")).AsString();
        vclacct->ParamItem() << typeName;
    }
    // An empty book leaves the box without a selected line.
    if (vclacct->count() > 0)
        vclacct->SetItemIndex(0);
}

TAcctWizMultiForm::TAcctWizMultiForm(QWidget *owner) : TAcctWizBaseForm(owner)
{
    setObjectName(QStringLiteral("AcctWizMultiForm"));
    SetCaption(QStringLiteral("多户卡、一卡通、双币卡、一本通"));

    // The currency row becomes the child list: a card has no currency of its own.
    auto *form = static_cast<QFormLayout *>(tstbaseinfo->layout());
    // The row number is remembered so that the child list can go back in at the same place further
    // down.
    int row = -1;
    QFormLayout::ItemRole role;
    form->getWidgetPosition(bcbcurrency, &row, &role);
    // takeRow detaches the label and the combo without deleting them, so lblcurrency can be given
    // a new text and reused. The combo is still a child of the page and would stay on screen,
    // hence it is hidden and disabled.
    form->takeRow(row);
    bcbcurrency->setVisible(false);
    bcbcurrency->setEnabled(false);
    lblcurrency->setText(QStringLiteral("子账户列表："));
    auto *children = new QWidget(tstbaseinfo);
    auto *box = new QVBoxLayout(children);
    box->setContentsMargins(0, 0, 0, 0);
    GridAcct = new VtGrid(children);
    GridAcct->setObjectName(QStringLiteral("GridAcct"));
    GridAcct->SetColCount(ccColCount);
    // Row 0 holds the headers, so a grid without children has one row and children start at row 1.
    GridAcct->SetRowCount(1);
    GridAcct->SetHeaders({QStringLiteral("账户编号"), QStringLiteral("名称"), QStringLiteral("类型")});
    GridAcct->SetSortOnHeaderClick(false);
    // Zero width hides the ID from the user, yet the cell must stay filled: VtWizardFinish finds
    // the account by it.
    GridAcct->SetColWidths(ccID, 0);
    GridAcct->SetColWidths(ccName, 220);
    GridAcct->horizontalHeader()->setStretchLastSection(true);
    // Tab moves on to the buttons instead of from cell to cell.
    GridAcct->setTabKeyNavigation(false);
    box->addWidget(GridAcct, 1);
    auto *buttons = new QHBoxLayout;
    btnaddchild = new QPushButton(QStringLiteral("选择已有账户"), children);
    btnaddchild->setObjectName(QStringLiteral("btnaddchild"));
    btnnewchild = new QPushButton(QStringLiteral("新建子账户"), children);
    btnnewchild->setObjectName(QStringLiteral("btnnewchild"));
    buttons->addWidget(btnaddchild);
    buttons->addWidget(btnnewchild);
    buttons->addStretch(1);
    box->addLayout(buttons);
    form->insertRow(row, lblcurrency, children);
    lblcurrency->setBuddy(GridAcct);
    connect(btnaddchild, &QPushButton::clicked, this, &TAcctWizMultiForm::btnaddchildClick);
    connect(btnnewchild, &QPushButton::clicked, this, &TAcctWizMultiForm::btnnewchildClick);

    // The card is itself saved as a group, so no group is asked for.
    lblacctgroup->setVisible(false);
    bcbacctgroup->setVisible(false);
    bcbacctgroup->setEnabled(false);
}

void TAcctWizMultiForm::AddTypes()
{
    TAcctWizBaseForm::AddTypes();
    FFormAcctType = 2;
}

void TAcctWizMultiForm::AddPages()
{
    TAcctWizBaseForm::AddPages();
    // The steps set up by the base are dropped and the list is built anew; the order of these
    // calls is the order of the steps, and the names are the titles VtWizardNext compares.
    VtWizard->ClearPages();
    VtWizard->AddPages(QStringLiteral("tstaccttype"), QStringLiteral("账户类型"));
    VtWizard->AddPages(QStringLiteral("tstbaseinfo"), QStringLiteral("基本信息"));
    VtWizard->AddPages(QStringLiteral("tstbank"), QStringLiteral("银行信息"));
    VtWizard->AddPages(QStringLiteral("tstfinish"), QStringLiteral("检查确认"));
}

// TotalAcct is raised first, so it serves as both the count and the row index: the first child
// makes it 1, the grid gets 2 rows and the cells go to row 1.
void TAcctWizMultiForm::AddChildRow(int AID, const QString &AText, const QString &AType)
{
    ++TotalAcct;
    GridAcct->SetRowCount(TotalAcct + 1);
    GridAcct->SetCells(ccID, TotalAcct, QString::number(AID));
    GridAcct->SetCells(ccName, TotalAcct, AText);
    GridAcct->SetCells(ccType, TotalAcct, AType);
}

void TAcctWizMultiForm::btnaddchildClick()
{
    // Nothing reaches the grid until the chooser is confirmed, so cancelling leaves the children
    // as they were.
    TChooseMultiChildForm chooser;
    chooser.LoadAccountList();
    if (VtExecModal(chooser) != mrOk)
        return;
    for (int i = 0; i < chooser.vclacct->count(); ++i) {
        if (chooser.vclacct->Checked(i))
            AddChildRow(chooser.vclacct->SecondItems().value(i).toInt(), chooser.vclacct->Items(i),
                        chooser.vclacct->ParamItem().value(i));
    }
}

void TAcctWizMultiForm::btnnewchildClick()
{
    // A second add-account dialog over this one; what it makes stays even
    // when this card is cancelled.
    QStringList added;
    ShowAddAccountWizard(added, 10, window());
    // The wizard hands back IDs as text; name and type for the row are looked up in the account
    // list.
    TAccount *accounts = AcctList(VtRequireGlobal());
    for (const QString &id : added) {
        // A group made there is no child.
        if (TAcctBasicItem *acct = accounts->FindItemID(id.toInt()))
            AddChildRow(acct->ID(), acct->Name(), GetAcctTypeName(acct->AcctType()));
    }
}

void TAcctWizMultiForm::VtWizardNext(int Index, const QString &Title, bool &CanContinue)
{
    TAcctWizBaseForm::VtWizardNext(Index, Title, CanContinue);
    if (Title == QLatin1String("tstbaseinfo")) {
        // The name is trimmed before both tests, so blanks alone count as empty. It is compared
        // with group names, not account names, because the card becomes a group.
        const QString name = edtname->text().trimmed();
        if (name.isEmpty()) {
            HintError(edtname, QStringLiteral("请输入账户名称！"));
            CanContinue = false;
        } else if (AcctGroupList(VtRequireGlobal())->FindItemName(name)) {
            HintError(edtname, QStringLiteral("这个名称已经被使用了，请换一个名称！"));
            CanContinue = false;
        }
    } else if (Title == QLatin1String("tstbank")) {
        // The summary is built on leaving the bank page, the last one before tstfinish, when its
        // inputs are complete.
        TVtSummary summary;
        summary.Text(QStringLiteral("账户名称"), edtname->text()).Text(QStringLiteral("说明"), edtdetail->text());
        AddBankSummary(summary, QStringLiteral("开户备注"));
        ShowSummary(summary);
    }
}

void TAcctWizMultiForm::VtWizardFinish()
{
    TGlobalObject &global = VtRequireGlobal();
    TAcctGroup *groups = AcctGroupList(global);
    auto *group = groups->Add<TAcctGroupItem>();
    SetGroupFields(group);
    TAccount *accounts = AcctList(global);
    AddItemsProtocol(groups, {group}, group, [this, group, accounts, &global](QString &) {
        // The group goes in before its children, so that the ID they are given below belongs to an
        // added group.
        group->Add();
        // Starts at 1 to skip the header row.
        for (int r = 1; r <= TotalAcct && r < GridAcct->RowCount(); ++r) {
            TAcctBasicItem *acct = accounts->FindItemID(GridAcct->Cells(ccID, r).toInt());
            if (!acct)
                continue; // no longer an account
            // A rollback, also of the commit itself, gives the child its
            // group back in memory: it never points at a group that is gone.
            global.OnTransEnd([acct, old = acct->GroupID(), life = acct->LifeToken()](bool committed) {
                if (!committed && !life.expired())
                    acct->SetGroupIDField(old);
            });
            // Must stay after the OnTransEnd call, whose capture reads the old group ID at that
            // moment; the other way round a rollback would restore the new group.
            acct->SetGroupID(group->ID());
        }
        return true;
    });
}
