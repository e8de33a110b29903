/*
 * Edits the household: the user and the spouse in two boxes that are saved together, and the
 * children and elders in a list whose changes are written one at a time through a dialog. All of
 * them are rows of CFPFamily, told apart by FamilyRelation. MeUniID and SpouseUniID remember which
 * row stands behind each box, and SaveData uses them to choose between adding, updating and
 * deleting. LoadData fills the boxes and the list from the database and sets both keys.
 */
#include "CFPPages.h"

#include "VtDateEdit.h"
#include "VtDateUtils.h"
#include "VtTBXControls.h"
#include "VtTheme.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Returns the pointer in its own type, so a widget can be created, named and assigned in one
// expression.
template <class T>
T *Named(T *AWidget, const QString &AName)
{
    AWidget->setObjectName(AName);
    return AWidget;
}

QSpinBox *YearsBox(QWidget *AParent, const QString &AName, int AValue)
{
    auto *spin = Named(new QSpinBox(AParent), AName);
    // The range comes before the value, because setValue clamps to the range in force and a new
    // spin box ends at 99.
    spin->setRange(0, 150);
    spin->setValue(AValue);
    spin->setMaximumWidth(80);
    return spin;
}

// Moves both widgets into a new row widget, so the form can take them as a single field. The note
// gets the stretch, which keeps the field in place while the note's text changes.
QWidget *WithNote(QWidget *AParent, QWidget *AField, QLabel *ANote)
{
    auto *row = new QWidget(AParent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    AField->setParent(row);
    ANote->setParent(row);
    VtSetTextRole(ANote, QStringLiteral("muted"));
    layout->addWidget(AField);
    layout->addWidget(ANote, 1);
    return row;
}

} // namespace

TCFPFamilyPage::TCFPFamilyPage(QWidget *parent)
    : TCFPItemListPage(TCFPNavLinks::None, QStringLiteral("家庭基本情况"), QString(),
                       {QStringLiteral("流水号"), QStringLiteral("姓名"), QStringLiteral("关系"), QStringLiteral("生日"),
                        QStringLiteral("包含在规划中")},
                       {140, 90, 110, 110}, QStringLiteral("还没有子女或老人，点击“增加”加入"), parent)
{
    setObjectName(QStringLiteral("CFPFamilyPage"));

    auto *top = new QWidget(pnlcommtop);
    top->setObjectName(QStringLiteral("pnlpersons"));
    auto *topLayout = new QVBoxLayout(top);
    topLayout->setContentsMargins(0, 0, 0, VtThemeMetric::Spacing);
    auto *persons = new QHBoxLayout;
    persons->setSpacing(2 * VtThemeMetric::Spacing);
    Me = NewPerson(QStringLiteral("我自己"), QStringLiteral("me"));
    persons->addWidget(Me.Box, 1);
    // "我已婚" is the user's own last line; the spouse's box stands beside.
    chkmarried = Named(new QCheckBox(QStringLiteral("我已婚"), Me.Box), QStringLiteral("chkmarried"));
    // The cast relies on NewPerson giving the box a form layout. The empty label puts the tick box
    // in the column of the fields.
    static_cast<QFormLayout *>(Me.Box->layout())->addRow(QString(), chkmarried);
    Spouse = NewPerson(QStringLiteral("配偶"), QStringLiteral("spouse"));
    persons->addWidget(Spouse.Box, 1);
    // The user's box keeps its width while the spouse's is hidden.
    QSizePolicy keep = Spouse.Box->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    Spouse.Box->setSizePolicy(keep);
    Me.Box->setParent(top);
    Spouse.Box->setParent(top);
    topLayout->addLayout(persons);
    auto *saveRow = new QHBoxLayout;
    saveRow->addStretch(1);
    // Has to come before the AddButton calls, which take the button's parent from the layout: only
    // now does saveRow lead up to top.
    topLayout->addLayout(saveRow);
    btnsave = AddButton(saveRow, "btnsave", QStringLiteral("保存"), [this] { SaveData(); });
    // Discarding is a reload from the database, and it refills the list as well.
    btncancel = AddButton(saveRow, "btncancel", QStringLiteral("放弃保存"), [this] { LoadData(); });
    auto *children = new QLabel(QStringLiteral("子女和老人"), top);
    children->setObjectName(QStringLiteral("lblchildren"));
    VtSetTextRole(children, QStringLiteral("section"));
    topLayout->addWidget(children);
    static_cast<QBoxLayout *>(pnlcommtop->layout())->insertWidget(0, top);
    // The spouse's fields show while "我已婚" is ticked.
    connect(chkmarried, &QCheckBox::toggled, this, [this](bool on) { Spouse.Box->setVisible(on); });
    // A new check box is unticked and toggled fires only on a change, so the first hiding has to
    // be done by hand.
    Spouse.Box->setVisible(false);
    // Tab walks the two adults, the save buttons, then the list.
    QList<QWidget *> order{Me.edtname, Me.cbxgender, Me.detbirthday, Me.speretire, Me.spelife, chkmarried,
                           Spouse.edtname, Spouse.cbxgender, Spouse.detbirthday, Spouse.speretire, Spouse.spelife,
                           btnsave, btncancel};
    // The base constructor has already made these buttons, but AddListButtons returns no pointers,
    // so they are found by name.
    for (const char *name : {"btnadd", "btnupdate", "btndelete"})
        order << pnlbutton->findChild<QWidget *>(QString::fromLatin1(name));
    order << GridMaster;
    // setTabOrder links two widgets at a time, so the pairs have to be set from first to last to
    // form one chain.
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

// Builds one box and returns its pointers by value. The signal handlers outlive the local copy and
// so must reach the member that receives the result, which is why the prefix decides the target:
// "me" means Me, anything else Spouse.
TCFPPersonBox TCFPFamilyPage::NewPerson(const QString &ATitle, const QString &APrefix)
{
    TCFPPersonBox p;
    p.Box = Named(new QGroupBox(ATitle, this), QStringLiteral("grp") + APrefix);
    auto *form = new QFormLayout(p.Box);
    p.edtname = Named(new QLineEdit(p.Box), QStringLiteral("edt") + APrefix + QStringLiteral("name"));
    p.cbxgender = Named(new QComboBox(p.Box), QStringLiteral("cbx") + APrefix + QStringLiteral("gender"));
    p.cbxgender->addItems({QStringLiteral("男"), QStringLiteral("女")});
    p.detbirthday = Named(new TVtDateEdit(p.Box), QStringLiteral("det") + APrefix + QStringLiteral("birthday"));
    // Set before textChanged is connected, so the default date does not start an age update.
    p.detbirthday->SetDate(TDateTime::Encode(1970, 1, 1));
    p.detbirthday->setMaximumWidth(160);
    p.lblage = Named(new QLabel(p.Box), QStringLiteral("lbl") + APrefix + QStringLiteral("age"));
    p.speretire = YearsBox(p.Box, QStringLiteral("spe") + APrefix + QStringLiteral("retire"), 60);
    p.lblretire = Named(new QLabel(p.Box), QStringLiteral("lbl") + APrefix + QStringLiteral("retire"));
    p.spelife = YearsBox(p.Box, QStringLiteral("spe") + APrefix + QStringLiteral("life"), 90);
    form->addRow(QStringLiteral("姓名："), p.edtname);
    form->addRow(QStringLiteral("性别："), p.cbxgender);
    form->addRow(QStringLiteral("生日："), WithNote(p.Box, p.detbirthday, p.lblage));
    form->addRow(QStringLiteral("退休年龄："), WithNote(p.Box, p.speretire, p.lblretire));
    form->addRow(QStringLiteral("预期寿命："), p.spelife);
    TCFPPersonBox *target = APrefix == QLatin1String("me") ? &Me : &Spouse;
    connect(p.detbirthday, &QLineEdit::textChanged, this, [this, target] { UpdateAges(*target); });
    connect(p.speretire, &QSpinBox::valueChanged, this, [this, target] { UpdateAges(*target); });
    // The life span matters to the ages too: UpdateAges clears the retirement note once the age
    // has passed it.
    connect(p.spelife, &QSpinBox::valueChanged, this, [this, target] { UpdateAges(*target); });
    return p;
}

// With retirement at 60 and a life span of 90, age 55 shows "距退休5年", ages 60 to 90 show "已退休", and
// from 91 the note is empty. The life span is tested first, as the retirement test would also be
// true at 91.
void TCFPFamilyPage::UpdateAges(TCFPPersonBox &APerson)
{
    // The handlers aim at the member box, which gets its widgets only when NewPerson has returned;
    // a box without a date field is passed over.
    if (!APerson.detbirthday)
        return;
    const int age = CFPAgeOf(APerson.detbirthday->Date());
    APerson.lblage->setText(QString::number(age) + QStringLiteral("岁"));
    // Years to retirement only while there are some; past the life span
    // the plan has nothing more to say.
    const int toRetire = APerson.speretire->value() - age;
    if (age > APerson.spelife->value())
        APerson.lblretire->clear();
    else if (toRetire <= 0)
        APerson.lblretire->setText(QStringLiteral("已退休"));
    else
        APerson.lblretire->setText(QStringLiteral("距退休") + QString::number(toRetire) + QStringLiteral("年"));
}

// Describes the list afresh on each call. BeforeAdd stays empty, so AddListItem goes straight to
// the dialog. FillRow captures the grid pointer rather than the page.
TCFPBasePage::TCFPList<TFamilyItem> TCFPFamilyPage::MasterList() const
{
    TCFPList<TFamilyItem> list;
    list.Grid = GridMaster;
    list.Dialog = ShowAddChildDlg;
    list.FillRow = [grid = GridMaster](int row, const TFamilyItem &m) {
        // The key has to be written with the row: GetFirstEmptyRow would otherwise offer the same
        // row again, and SelectedKey would find nothing to update or delete.
        grid->SetCells(colID, row, QString::number(m.UniID()));
        grid->SetCells(colName, row, m.MemberName());
        grid->SetCells(colRelation, row, m.FamilyRelation());
        grid->SetCells(colBirthday, row, CFPDateText(m.Birthday()));
        // The box only shows the stored flag; ticking it stores nothing.
        grid->AddCheckBox(colInPlanner, row, m.InPlanner());
    };
    return list;
}

void TCFPFamilyPage::ShowPerson(TCFPPersonBox &APerson, const TFamilyItem &AItem)
{
    APerson.edtname->setText(AItem.MemberName());
    // The combo box is not editable, so a text other than its two entries leaves the current
    // choice as it is.
    APerson.cbxgender->setCurrentText(AItem.Gender());
    APerson.detbirthday->SetDate(AItem.Birthday());
    APerson.speretire->setValue(AItem.RetireAge());
    APerson.spelife->setValue(AItem.LifeTime());
    // The setters above signal only when a value changes; this call sets the notes even when the
    // loaded values equal those already shown.
    UpdateAges(APerson);
}

void TCFPFamilyPage::LoadData()
{
    TGlobalObject &global = VtRequireGlobal();
    const QString sql = QStringLiteral("SELECT * FROM CFPFamily WHERE  FamilyRelation=:Fr");
    // Wraps the shared query to fetch just the key; the callers take a result of 0 or less as no
    // such row.
    const auto find = [&](const QString &relation) {
        return NullToInt(global.SqlOneValue(QStringLiteral("SELECT UniID FROM (") + sql + QStringLiteral(")"),
                                            QVariantList{relation}));
    };
    // Reset before the lookups, so that a person without a row is added by the next SaveData
    // instead of updated under an old key.
    MeUniID = -1;
    SpouseUniID = -1;
    if (const int me = find(QStringLiteral("自己")); me > 0) {
        TFamilyItem item;
        item.LoadDBByUniID(me);
        MeUniID = me;
        ShowPerson(Me, item);
    }
    // Needed when no row was found, since ShowPerson has not run and the age would not be filled
    // in for the default date.
    UpdateAges(Me);
    if (const int spouse = find(QStringLiteral("配偶")); spouse > 0) {
        TFamilyItem item;
        item.LoadDBByUniID(spouse);
        SpouseUniID = spouse;
        ShowPerson(Spouse, item);
        chkmarried->setChecked(true);
    } else {
        chkmarried->setChecked(false);
    }
    UpdateAges(Spouse);
    // Ticking an already ticked box sends no signal, so the visibility is set here regardless.
    Spouse.Box->setVisible(chkmarried->isChecked());
    // Everyone except the two adults. In SQL a NULL relation passes neither comparison, so such a
    // row is not listed.
    LoadList(MasterList(),
             QStringLiteral("SELECT * FROM CFPFamily WHERE FamilyRelation<>:Fr1 AND FamilyRelation<>:FR2"),
             {QStringLiteral("自己"), QStringLiteral("配偶")}, &TFamilyItem::LoadDBByUniID);
}

// Stops at the first missing name, so one balloon shows at a time. The spouse's name counts only
// while the box is ticked, as an unticked spouse is not stored.
bool TCFPFamilyPage::CheckNames()
{
    if (Me.edtname->text().isEmpty()) {
        RefuseField(Me.edtname, QStringLiteral("请输入您的姓名！"));
        return false;
    }
    if (chkmarried->isChecked() && Spouse.edtname->text().isEmpty()) {
        RefuseField(Spouse.edtname, QStringLiteral("请输入您配偶的姓名！"));
        return false;
    }
    return true;
}

// Leaves the key and the relation alone; SaveData sets those.
void TCFPFamilyPage::PersonToItem(const TCFPPersonBox &APerson, TFamilyItem &AItem) const
{
    AItem.SetMemberName(APerson.edtname->text());
    AItem.SetGender(APerson.cbxgender->currentText());
    AItem.SetBirthday(APerson.detbirthday->Date());
    AItem.SetRetireAge(APerson.speretire->value());
    AItem.SetLifeTime(APerson.spelife->value());
}

bool TCFPFamilyPage::SaveData()
{
    if (!CheckNames())
        return false;
    // The rows are written whole: the columns no screen edits take the
    // item's defaults.
    TFamilyItem me;
    me.SetFamilyRelation(QStringLiteral("自己"));
    PersonToItem(Me, me);
    TFamilyItem spouse;
    spouse.SetFamilyRelation(QStringLiteral("配偶"));
    // Filled in even when unmarried, which does no harm: the item is then either unused or needed
    // only for its key in the deletion.
    PersonToItem(Spouse, spouse);
    const bool married = chkmarried->isChecked();
    // One transaction covers both adults, so the user's row is not stored without the matching
    // change to the spouse's.
    InItemTrans("SaveData", [&] {
        if (MeUniID <= 0) {
            me.Add();
        } else {
            me.SetUniID(MeUniID);
            me.Update();
        }
        // With the box ticked, key -1 adds a row and key 7 updates row 7. Unticked, key 7 deletes
        // row 7 and key -1 needs no write.
        if (married) {
            if (SpouseUniID <= 0) {
                spouse.Add();
            } else {
                spouse.SetUniID(SpouseUniID);
                spouse.Update();
            }
        } else if (SpouseUniID > 0) {
            spouse.SetUniID(SpouseUniID);
            spouse.Delete();
        }
    });
    // The keys change only once the rows are committed.
    MeUniID = me.UniID();
    // Back to -1 after a deletion, so ticking the box and saving again adds a new row rather than
    // updating the deleted one.
    SpouseUniID = married ? spouse.UniID() : -1;
    ShowPlainMessage(QStringLiteral("已保存！"));
    return true;
}
