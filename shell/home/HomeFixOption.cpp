/*
 * Maintains shortcuts that each have a name, a picture and a set of categories. A grid lists them
 * by ID, and selecting a row makes LoadLink fill the editor and set FLinkID and FAction, from
 * which SaveClick decides between Add and Modify. These write the link and its categories in one
 * transaction and then adjust the grid without reloading it. Category changes stay in vclinexlist
 * until they are saved. Each save or deletion is stored at once, and DataChanged tells the caller
 * to refresh.
 */
#include "HomeFixOption.h"

#include "HomeFrm.h"
#include "VtDialogs.h"
#include "VtGlobal.h"
#include "VtGrid.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kUnit = QStringLiteral("HomeFixOption");

// Auto-default is turned off for each button made here, so Enter goes to the one button the
// constructor names as default.
QPushButton *NewButton(QWidget *AParent, const QString &AName, const QString &ACaption)
{
    auto *button = new QPushButton(ACaption, AParent);
    button->setObjectName(AName);
    button->setAutoDefault(false);
    return button;
}

} // namespace

THomeFixOptionForm::THomeFixOptionForm(QWidget *parent)
    : TModalForm(parent)
{
    setObjectName(QStringLiteral("THomeFixOptionForm"));
    SetFormTitle(QStringLiteral("固定收支快捷方式定制"));
    TopicID = QStringLiteral("INEXFIXFASTLINK");
    auto *outer = new QHBoxLayout(TitleBar);
    outer->setContentsMargins(0, 0, 0, 0);
    GridList = new VtGrid(TitleBar);
    GridList->setObjectName(QStringLiteral("GridList"));
    GridList->SetColCount(3);
    GridList->SetHeaders({QString(), QStringLiteral("图标"), QStringLiteral("快捷名称")});
    // Column 0 holds the link's ID and has no width, so the user does not see it. Row clicks,
    // Modify, DeleteClick and CancelClick all read the ID from there.
    GridList->SetColWidths(0, 0);
    GridList->SetColWidths(1, 40);
    GridList->SetColWidths(2, 140);
    GridList->setMinimumSize(200, 300);
    outer->addWidget(GridList);

    auto *editor = new QGridLayout;
    vcllinkname = new QLineEdit(TitleBar);
    vcllinkname->setObjectName(QStringLiteral("vcllinkname"));
    editor->addWidget(new QLabel(VtFormLabel(QStringLiteral("快捷名称")), TitleBar), 0, 0, Qt::AlignRight);
    editor->addWidget(vcllinkname, 0, 1, 1, 2);
    vclimage = new QLabel(TitleBar);
    vclimage->setObjectName(QStringLiteral("vclimage"));
    vclimage->setFixedSize(28, 28);
    vclimage->setFrameShape(QFrame::StyledPanel);
    vclimage->setAlignment(Qt::AlignCenter);
    lblimgfile = new QLabel(TitleBar);
    lblimgfile->setObjectName(QStringLiteral("lblimgfile"));
    lblimgfile->setMinimumWidth(160);
    btnchange = NewButton(TitleBar, QStringLiteral("btnchange"), QStringLiteral("更换"));
    auto *picture = new QHBoxLayout;
    picture->addWidget(vclimage);
    picture->addWidget(lblimgfile, 1);
    picture->addWidget(btnchange);
    editor->addWidget(new QLabel(VtFormLabel(QStringLiteral("图标")), TitleBar), 1, 0, Qt::AlignRight);
    editor->addLayout(picture, 1, 1, 1, 2);
    vclinexlist = new QListWidget(TitleBar);
    vclinexlist->setObjectName(QStringLiteral("vclinexlist"));
    editor->addWidget(new QLabel(VtFormLabel(QStringLiteral("收支类别")), TitleBar), 2, 0, Qt::AlignRight | Qt::AlignTop);
    editor->addWidget(vclinexlist, 2, 1);
    pmncategory = new QMenu(this);
    pmncategory->setObjectName(QStringLiteral("pmncategory"));
    btnaddcategory = new QToolButton(TitleBar);
    btnaddcategory->setObjectName(QStringLiteral("btnaddcategory"));
    btnaddcategory->setText(QStringLiteral("增加类别"));
    btnaddcategory->setMenu(pmncategory);
    btnaddcategory->setPopupMode(QToolButton::InstantPopup);
    btnaddcategory->setFocusPolicy(Qt::StrongFocus);
    btndelcategory = NewButton(TitleBar, QStringLiteral("btndelcategory"), QStringLiteral("删除类别"));
    auto *categoryButtons = new QVBoxLayout;
    categoryButtons->addWidget(btnaddcategory);
    categoryButtons->addWidget(btndelcategory);
    categoryButtons->addStretch(1);
    editor->addLayout(categoryButtons, 2, 2);
    editor->setRowStretch(2, 1);
    outer->addLayout(editor, 1);

    auto *buttons = new QVBoxLayout;
    btnadd = NewButton(TitleBar, QStringLiteral("btnadd"), QStringLiteral("增加"));
    btnsave = NewButton(TitleBar, QStringLiteral("btnsave"), QStringLiteral("保存"));
    btndelete = NewButton(TitleBar, QStringLiteral("btndelete"), QStringLiteral("删除"));
    btncancel = NewButton(TitleBar, QStringLiteral("btncancel"), QStringLiteral("取消"));
    btnhelp = NewButton(TitleBar, QStringLiteral("btnhelp"), QStringLiteral("帮助"));
    btnclose = NewButton(TitleBar, QStringLiteral("btnclose"), QStringLiteral("关闭"));
    for (QPushButton *b : {btnadd, btnsave, btndelete, btncancel})
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(btnhelp);
    buttons->addWidget(btnclose);
    outer->addLayout(buttons);
    // Enter in the name field therefore saves the link.
    btnsave->setDefault(true);

    connect(btnadd, &QPushButton::clicked, this, &THomeFixOptionForm::AddClick);
    connect(btnsave, &QPushButton::clicked, this, &THomeFixOptionForm::SaveClick);
    connect(btndelete, &QPushButton::clicked, this, &THomeFixOptionForm::DeleteClick);
    connect(btncancel, &QPushButton::clicked, this, &THomeFixOptionForm::CancelClick);
    connect(btnhelp, &QPushButton::clicked, this, &THomeFixOptionForm::ShowHelpTopic);
    connect(btnclose, &QPushButton::clicked, this, &THomeFixOptionForm::reject);
    connect(btnchange, &QPushButton::clicked, this, &THomeFixOptionForm::ChangeImage);
    // Removes the category from the list box alone; its stored row goes when Modify rewrites the
    // items. Without a current item this deletes null, which does nothing.
    connect(btndelcategory, &QPushButton::clicked, this, [this] { delete vclinexlist->currentItem(); });
    // Built at each opening, because the choice depends on the link loaded and on the categories
    // already in the list.
    connect(pmncategory, &QMenu::aboutToShow, this, &THomeFixOptionForm::BuildCategoryMenu);
    connect(GridList, &VtGrid::ClickCell, this, [this](int ARow, int) {
        // Row 0 is the header and links start at row 1, a rule the loops and checks throughout
        // this form depend on.
        if (ARow < 1 || ARow >= GridList->RowCount())
            return;
        // Remembered apart from the grid's own row, for CancelClick to return to and for
        // DeleteClick to use when the grid has no current row.
        FSelectedRow = ARow;
        LoadLink(GridList->Cells(0, ARow).toInt());
    });

    LoadList();
    // LoadList selects the first row in the grid but does not fill the editor, so the first link
    // is loaded here.
    if (GridList->RowCount() > 1) {
        FSelectedRow = 1;
        LoadLink(GridList->Cells(0, 1).toInt());
    }
}

// RowCount includes the header, so the old count is the index of the new row: with two links it is
// 3, and the third link goes into row 3.
void THomeFixOptionForm::AppendRow(int AID, const QString &AName, const QString &AImgFile)
{
    const int r = GridList->RowCount();
    GridList->SetRowCount(r + 1);
    GridList->SetCells(0, r, QString::number(AID));
    GridList->SetCells(2, r, AName);
    const QPixmap picture = HomeLinkPicture(AImgFile);
    // Without a usable picture the icon cell is left empty.
    if (!picture.isNull())
        GridList->SetCellIcon(1, r, QIcon(picture));
}

void THomeFixOptionForm::LoadList()
{
    // Cleared before the global object is checked, so without one the grid is empty and not out of
    // date.
    GridList->ClearRows();
    TGlobalObject *global = VtGlobalObject();
    if (!global)
        return;
    TVtQueryPtr q = global->OpenSql(QStringLiteral("SELECT * FROM InexFixFastLink"));
    for (q->First(); !q->Eof(); q->Next())
        AppendRow(q->FieldByName(QStringLiteral("ID")).AsInteger(),
                  q->FieldByName(QStringLiteral("LinkName")).AsString(),
                  q->FieldByName(QStringLiteral("ImgFile")).AsString());
    if (GridList->RowCount() > 1)
        GridList->SelectRow(1);
}

// FImgFile is the value Add and Modify store; the tooltip, the label and the preview are merely
// views of it.
void THomeFixOptionForm::SetImgFile(const QString &AFile)
{
    FImgFile = AFile;
    // The picture shows itself beside; the label names its file, not the
    // folder it was taken from (the whole path on hover).
    lblimgfile->setToolTip(QDir::toNativeSeparators(AFile));
    // With the backslashes turned, "C:\pics\a.png" gives "a.png" on any platform; otherwise a
    // system that does not use them as separators would take the whole path as the name.
    const QString name = QFileInfo(QString(AFile).replace(QLatin1Char('\\'), QLatin1Char('/'))).fileName();
    // Measured against the fixed minimum width, since the real width is not settled before the
    // dialog is laid out. Eliding in the middle keeps the file extension visible.
    lblimgfile->setText(lblimgfile->fontMetrics().elidedText(name, Qt::ElideMiddle, lblimgfile->minimumWidth()));
    vclimage->setPixmap(HomeLinkPicture(AFile));
}

void THomeFixOptionForm::LoadLink(int ALinkID)
{
    TGlobalObject *global = VtGlobalObject();
    if (!global)
        return;
    // From here on Save changes this link, even if the editor was preparing a new one before.
    FAction = asUpdate;
    TVtQueryPtr q = global->OpenSql(QStringLiteral("SELECT * FROM InexFixFastLink WHERE ID=:ID"), QVariantList{ALinkID});
    if (!q->Eof()) {
        vcllinkname->setText(q->FieldByName(QStringLiteral("LinkName")).AsString());
        SetImgFile(q->FieldByName(QStringLiteral("ImgFile")).AsString());
    }
    vclinexlist->clear();
    // The join supplies the names and leaves out items whose category is no longer in
    // InexCategory. As Modify rewrites the items from this list, the next save drops such rows as
    // well.
    q = global->OpenSql(QStringLiteral("SELECT A.FastCategoryID,B.CategoryName FROM InexFixFastItem A,InexCategory B "
                                       "WHERE A.LinkID=:ID AND A.FastCategoryID=B.CategoryID"),
                        QVariantList{ALinkID});
    for (q->First(); !q->Eof(); q->Next()) {
        auto *item = new QListWidgetItem(q->Fields(1).AsString(), vclinexlist);
        // The ID travels with the row, and WriteItems and BuildCategoryMenu read it from here; the
        // text is for display.
        item->setData(Qt::UserRole, q->Fields(0).AsInteger());
    }
    FLinkID = ALinkID;
}

// Prepares the editor for a new link and writes nothing. FLinkID is 0 until a stored link is
// loaded, and asAdd sends the next Save to Add.
void THomeFixOptionForm::AddClick()
{
    vcllinkname->clear();
    vclinexlist->clear();
    FLinkID = 0;
    FAction = asAdd;
    vcllinkname->setFocus();
}

void THomeFixOptionForm::ChangeImage()
{
    const QString file = HomeChoosePicture(this);
    // An empty name means nothing was chosen, so the present picture stays. A new one is not
    // stored before Save.
    if (!file.isEmpty())
        SetImgFile(file);
}

void THomeFixOptionForm::BuildCategoryMenu()
{
    pmncategory->clear();
    TGlobalObject *global = VtGlobalObject();
    if (!global)
        return;
    // The query leaves out the categories stored for this link. This list covers those added since
    // the last save, which the database does not know yet.
    QList<int> chosen;
    for (int i = 0; i < vclinexlist->count(); ++i)
        chosen << vclinexlist->item(i)->data(Qt::UserRole).toInt();
    TVtQueryPtr q = global->OpenSql(
        QStringLiteral("SELECT CategoryID,ParentID,CategoryName  From InexCategory WHERE InexAttr=1 AND CategoryID NOT "
                       "IN (SELECT FastCategoryID FROM InexFixFastItem WHERE LinkID=:LinkID)  ORDER BY "
                       "CateGoryType,ListOrder"),
        QVariantList{FLinkID});
    int index = 0;
    for (q->First(); !q->Eof(); q->Next()) {
        const int id = q->Fields(0).AsInteger();
        // A category already in the list is not offered twice.
        if (chosen.contains(id))
            continue;
        const QString name = q->Fields(2).AsString();
        // Categories with a parent are indented by three spaces to show the level. The slot below
        // trims the text, so the indent does not reach the list.
        QAction *item = pmncategory->addAction(q->Fields(1).AsInteger() > 0 ? QStringLiteral("   ") + name : name);
        item->setObjectName(QStringLiteral("sitemlink%1").arg(index++));
        item->setData(id);
        // Capturing the action is sound because the connection belongs to it: when clear() deletes
        // the action, the slot goes too.
        connect(item, &QAction::triggered, this, [this, item] {
            auto *row = new QListWidgetItem(item->text().trimmed(), vclinexlist);
            row->setData(Qt::UserRole, item->data());
        });
    }
}

// The caller's query has to select the links that would clash, so a single row is enough to refuse
// the name. It shows the hint itself, and callers simply return on true. VtGlobalObject() is used
// unchecked, so callers test it first.
bool THomeFixOptionForm::NameTaken(const QString &ASql, const QVariantList &AParams)
{
    TVtQueryPtr q = VtGlobalObject()->OpenSql(ASql, AParams);
    if (q->Eof())
        return false;
    HintError(vcllinkname, QStringLiteral("快捷方式的名称已经存在了，请换一个"));
    return true;
}

// Inserts one row for each category in the list and removes none, so a link that already has items
// must be cleared first, as Modify does. It opens no transaction of its own and has to run inside
// the caller's. An empty list writes nothing.
void THomeFixOptionForm::WriteItems(int ALinkID)
{
    for (int i = 0; i < vclinexlist->count(); ++i)
        VtGlobalObject()->ExecSql(
            QStringLiteral("INSERT INTO InexFixFastItem (LinkID,FastCategoryID) VALUES (:LinkID,:CategoryID)"),
            QVariantList{ALinkID, vclinexlist->item(i)->data(Qt::UserRole).toInt()});
}

void THomeFixOptionForm::Add()
{
    const QString name = vcllinkname->text();
    TGlobalObject *global = VtGlobalObject();
    // An empty name ends the save without a message.
    if (!global || name.isEmpty())
        return;
    if (NameTaken(QStringLiteral("SELECT * FROM InexFixFastLink WHERE LinkName=:AName"), QVariantList{name}))
        return;
    // The ID is needed by the link, its items and the new grid row, so it is drawn before the
    // first insert.
    const int id = global->Code().GenSerialID(QStringLiteral("ID"), QStringLiteral("InexFixFastLink"));
    VtInTrans(*global, kUnit, QStringLiteral("Add"), [&] {
        global->ExecSql(
            QStringLiteral("INSERT INTO InexFixFastLink (ID,LinkName,ImgFile) VALUES (:ID,:LinkName,:ImgFile)"),
            QVariantList{id, name, FImgFile});
        WriteItems(id);
    });
    // The grid follows once the transaction has been run, with the same ID, so the row can be
    // clicked without a reload.
    AppendRow(id, name, FImgFile);
}

void THomeFixOptionForm::Modify()
{
    const QString name = vcllinkname->text();
    TGlobalObject *global = VtGlobalObject();
    if (!global || name.isEmpty())
        return;
    // The link's own row is excluded, so saving with the name unchanged does not count as a clash.
    if (NameTaken(QStringLiteral("SELECT * FROM InexFixFastLink WHERE ID<>:ID AND LinkName=:AName"),
                  QVariantList{FLinkID, name}))
        return;
    // The name, the picture and the categories change together or not at all.
    VtInTrans(*global, kUnit, QStringLiteral("Modify"), [&] {
        global->ExecSql(QStringLiteral("UPDATE InexFixFastLink SET LinkName=:LinkName,ImgFile=:ImgFile WHERE ID=:ID"),
                        QVariantList{name, FImgFile, FLinkID});
        // The items are replaced as a whole instead of compared. Going from categories 3 and 5 to
        // 5 and 8 deletes both rows and inserts 5 and 8.
        global->ExecSql(QStringLiteral("DELETE FROM InexFixFastItem WHERE LinkID=:ID"), QVariantList{FLinkID});
        WriteItems(FLinkID);
    });
    // The row is found by its ID, so the update does not depend on which row is selected now.
    for (int r = 1; r < GridList->RowCount(); ++r) {
        if (GridList->Cells(0, r).toInt() != FLinkID)
            continue;
        GridList->SetCells(2, r, name);
        const QPixmap picture = HomeLinkPicture(FImgFile);
        if (!picture.isNull())
            GridList->SetCellIcon(1, r, QIcon(picture));
    }
}

void THomeFixOptionForm::SaveClick()
{
    if (FAction != asAdd)
        Modify();
    else
        Add();
    // Set even when Add or Modify returned early, for example on an empty or taken name. True
    // therefore asks for a refresh and does not prove that something was written.
    DataChanged = true;
}

void THomeFixOptionForm::DeleteClick()
{
    TGlobalObject *global = VtGlobalObject();
    // The grid's current row comes first; the remembered one steps in when the grid reports none
    // below the header.
    const int row = GridList->Row() >= 1 ? GridList->Row() : FSelectedRow;
    if (global && GridList->RowCount() > 1 && row >= 1 && row < GridList->RowCount()) {
        const int id = GridList->Cells(0, row).toInt();
        const QString name = GridList->Cells(2, row);
        if (ShowMessageDlg(QStringLiteral("确定要删除") + name + QStringLiteral("快捷方式吗？"), mtConfirmation,
                           mbYes | mbNo)
            != mrNo) {
            // The link and its items go together, so no items are left behind for an ID that no
            // longer exists.
            VtInTrans(*global, kUnit, QStringLiteral("Delete"), [&] {
                global->ExecSql(QStringLiteral("DELETE FROM InexFixFastLink WHERE ID=:ID"), QVariantList{id});
                global->ExecSql(QStringLiteral("DELETE FROM InexFixFastItem WHERE LinkID=:ID"), QVariantList{id});
            });
            GridList->RemoveRows(row, 1);
            // Selects the link that moved up, or the new last one. With three links, deleting row
            // 1 leaves 1 selected, and deleting row 3 gives min(3, 2) = 2. Deleting the sole link
            // gives 0, the header.
            FSelectedRow = std::min(row, GridList->RowCount() - 1);
            if (FSelectedRow >= 1) {
                GridList->SelectRow(FSelectedRow);
                LoadLink(GridList->Cells(0, FSelectedRow).toInt());
            } else {
                // With no link left the editor switches to adding; otherwise Save would try to
                // update the ID just deleted.
                AddClick();
            }
        }
    }
    // The panel reloads after the button whatever the answer.
    DataChanged = true;
}

void THomeFixOptionForm::CancelClick()
{
    // A count of 1 is the header alone, so there is no stored link to go back to and the editor is
    // emptied instead.
    if (GridList->RowCount() <= 1) {
        vcllinkname->clear();
        vclinexlist->clear();
        SetImgFile(QString());
        return;
    }
    // Undoes edits by reading the link again from the book. This also leaves adding mode, since
    // LoadLink sets asUpdate. A remembered row that is no longer valid falls back to the first
    // link.
    const int row = FSelectedRow >= 1 && FSelectedRow < GridList->RowCount() ? FSelectedRow : 1;
    LoadLink(GridList->Cells(0, row).toInt());
}

// The dialog result is ignored, because Save and Delete have stored their changes by the time it
// closes. The return value tells the caller whether to refresh.
bool ShowHomeFixOptionDlg()
{
    THomeFixOptionForm form;
    VtExecModal(form);
    return form.DataChanged;
}
