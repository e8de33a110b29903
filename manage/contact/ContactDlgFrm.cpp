/*
 * Builds the tabbed card of a contact and moves its values between the controls and a working
 * copy, FTempObject. InitForm fills the controls according to FActionState; AddItem and UpdateItem
 * check the input, gather it into the copy and write it in a transaction that keeps database and
 * global contact list in step. TextFields and ComboFields pair controls with record fields, so
 * clearing, loading and saving share the same tables. The address pickers draw their entries from
 * data files next to the program each time they drop down. FDlResult hands the resulting list item
 * to the caller.
 */
#include "ContactDlgFrm.h"

#include "TypeTreeDlgFrm.h"
#include "VtDateEdit.h"
#include "VtGlobal.h"
#include "VtIMCode.h"
#include "VtIniFile.h"
#include "VtRxUtil.h"
#include "VtTranObjectContact.h"
#include "VtTreeCombo.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// These texts are stored as the contact's type as well as shown, so changing one would stop
// existing contacts from matching it.
const QString FamilyType = QStringLiteral("家庭成员");
const QString OtherType = QStringLiteral("机构人员");

// The path starts at the program's own folder, so the current working directory does not matter.
TVtIniFile AddressFile(const QString &AName)
{
    return TVtIniFile(QCoreApplication::applicationDirPath() + QLatin1Char('/') + AName);
}

// Dates before this one are no dates a card keeps.
bool IsCardDate(const TDateTime &ADate)
{
    // The comparison is strict: 1949-10-01 at midnight does not pass, 1949-10-02 does.
    return ADate > TDateTime::Encode(1949, 10, 1);
}

QString DateText(TVtDateEdit *AEdit)
{
    // Ten characters are the length of a date such as 2024-05-01; anything after them is cut off.
    // SetDateText reads the stored text back.
    return AEdit->Date().ToDateText().left(10);
}

void SetDateText(TVtDateEdit *AEdit, const QString &AText)
{
    // Text that cannot be read as a date shows as a blank date and raises no error.
    const std::optional<TDateTime> date = TDateTime::FromSqlText(AText);
    AEdit->SetDate(date ? *date : BlankDate());
}

// A link label with a menu whose pick shows one of three pages.
QToolButton *NewLinkMenu(QWidget *AParent, const QString &AName, const QString &ACaption, const QStringList &AItems,
                         const std::function<void(int)> &APick)
{
    auto *link = new QToolButton(AParent);
    link->setObjectName(AName);
    link->setText(ACaption);
    link->setAutoRaise(true);
    link->setPopupMode(QToolButton::InstantPopup);
    link->setCursor(Qt::PointingHandCursor);
    auto *menu = new QMenu(link);
    // Picks are numbered from 1, so the first entry reports 1, and ShowAddressSet and
    // ShowEmailSlot subtract it again. APick and i are copied into the lambda because it runs
    // after this function has returned.
    for (int i = 0; i < AItems.size(); ++i)
        QObject::connect(menu->addAction(AItems.at(i)), &QAction::triggered, link, [APick, i] { APick(i + 1); });
    link->setMenu(menu);
    return link;
}

QLineEdit *NewEdit(QWidget *AParent, const QString &AName)
{
    auto *edit = new QLineEdit(AParent);
    edit->setObjectName(AName);
    return edit;
}

} // namespace

// ---------------------------------------------------------------------------

TVtFillOnDropCombo::TVtFillOnDropCombo(QWidget *parent) : QComboBox(parent)
{
    // Free text is allowed, so a stored or typed value that the list lacks can still be shown and
    // saved.
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
}

// Refills the list without losing what the user typed. The text is saved first because clear() and
// addItems() change it. It is put back last because findText gives -1 for an unlisted text, and
// selecting -1 empties the edit field.
void TVtFillOnDropCombo::Fill()
{
    const QString text = currentText();
    clear();
    if (OnFill)
        addItems(OnFill());
    setCurrentIndex(findText(text));
    setEditText(text);
}

// The entries are renewed before the base class opens the popup, so it already shows the new list.
void TVtFillOnDropCombo::showPopup()
{
    Fill();
    QComboBox::showPopup();
}

QStringList VtAddressCountries()
{
    return AddressFile(QStringLiteral("Country.dat")).ReadSection(QStringLiteral("Country"));
}

// Region.dat has one section for each region, with its cities as entries and the postal code as
// the value of each entry. That is why regions are read as section names, cities as the entries of
// a section, and the code as a string.
QStringList VtAddressRegions()
{
    return AddressFile(QStringLiteral("Region.dat")).ReadSections();
}

// Without a region there is no section to read, so the list is empty. Trimming lets a region typed
// with stray blanks still match its section.
QStringList VtAddressCities(const QString &ARegion)
{
    if (ARegion.trimmed().isEmpty())
        return {};
    return AddressFile(QStringLiteral("Region.dat")).ReadSection(ARegion.trimmed());
}

// Gives an empty text when either part is blank and, through the default passed to ReadString,
// when the city is not listed under that region.
QString VtAddressPostalCode(const QString &ARegion, const QString &ACity)
{
    if (ARegion.trimmed().isEmpty() || ACity.trimmed().isEmpty())
        return {};
    return AddressFile(QStringLiteral("Region.dat")).ReadString(ARegion.trimmed(), ACity.trimmed(), QString());
}

// ---------------------------------------------------------------------------

TContactDlgForm::TContactDlgForm(QWidget *parent) : TModalForm(parent), FTempObject(std::make_unique<TContactItem>())
{
    setObjectName(QStringLiteral("ContactDlgForm"));
    SetFormTitle(QStringLiteral("机构人员"));
    TopicID = QStringLiteral("TContact");
    auto *column = new QVBoxLayout(TitleBar);
    column->setContentsMargins(0, 0, 0, 0);
    pgcontact = new QTabWidget(TitleBar);
    pgcontact->setObjectName(QStringLiteral("pgcontact"));
    // This tab must stay at index 0, because CheckContactInput switches to it by number before
    // pointing at a refused field.
    pgcontact->addTab(BuildBasicTab(), QStringLiteral("基本信息"));
    pgcontact->addTab(BuildGeneralTab(), QStringLiteral("常规信息"));
    pgcontact->addTab(BuildAddressTab(), QStringLiteral("通讯信息"));
    pgcontact->addTab(BuildNoteTab(), QStringLiteral("备注内容"));
    pgcontact->setCurrentIndex(0);
    column->addWidget(pgcontact);
    AddButtonBar();
    setMinimumWidth(480);
}

// Defined here, where TContactItem is a complete type, as the unique_ptr needs that to delete the
// working copy.
TContactDlgForm::~TContactDlgForm() = default;

// The page is created without a parent; adding it to the tab widget in the constructor gives it
// one.
QWidget *TContactDlgForm::BuildBasicTab()
{
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    auto *common = new QGroupBox(QStringLiteral("常用信息"), page);
    auto *form = new QFormLayout(common);
    vclname = NewEdit(common, QStringLiteral("vclname"));
    form->addRow(VtFormLabel(QStringLiteral("*姓名")), vclname);
    vclcontacttype = new QComboBox(common);
    vclcontacttype->setObjectName(QStringLiteral("vclcontacttype"));
    vclcontacttype->addItems({FamilyType, OtherType});
    form->addRow(VtFormLabel(QStringLiteral("类型")), vclcontacttype);
    vcltypeid = new TVtTreeCombo(common);
    vcltypeid->setObjectName(QStringLiteral("vcltypeid"));
    // The group is picked from the tree and not typed. SaveContactInput reads its ID through
    // Value(), while the text only shows the group's name.
    vcltypeid->setReadOnly(true);
    vcltypeid->SetValueMode(true);
    vcltypeid->SetDropWidth(200);
    vcltypeid->SetDropHeight(200);
    // The groups are read afresh at every drop-down, so a group made or
    // renamed in the group dialog meanwhile is offered at once.
    connect(vcltypeid, &TVtTreeCombo::BeforeDropDown, this, [this] { FillGroupTree(); });
    form->addRow(VtFormLabel(QStringLiteral("分组")), vcltypeid);
    vclispayee = new QCheckBox(QStringLiteral("出现在人员下拉选择框中"), common);
    vclispayee->setObjectName(QStringLiteral("vclispayee"));
    form->addRow(QString(), vclispayee);
    column->addWidget(common);

    auto *phones = new QGroupBox(QStringLiteral("电话号码"), page);
    auto *phoneForm = new QFormLayout(phones);
    const QStringList captions{QStringLiteral("商务"), QStringLiteral("住宅"), QStringLiteral("传真"), QStringLiteral("手机")};
    // Pointers to the member pointers let the loop create all four edits and store them in their
    // members. Captions and edits must keep the same order: i = 0 gives vclphone1 with "商务", i = 3
    // gives vclphone4 with "手机".
    QLineEdit **edits[] = {&vclphone1, &vclphone2, &vclphone3, &vclphone4};
    for (int i = 0; i < 4; ++i) {
        *edits[i] = NewEdit(phones, QStringLiteral("vclphone%1").arg(i + 1));
        phoneForm->addRow(VtFormLabel(captions.at(i)), *edits[i]);
    }
    column->addWidget(phones);
    column->addStretch();
    return page;
}

QWidget *TContactDlgForm::BuildGeneralTab()
{
    auto *page = new QWidget;
    auto *form = new QFormLayout(page);
    // Each entry holds the member to set, the object name and the caption. The list order is the
    // order of the rows on the tab.
    const QList<QPair<QLineEdit **, QPair<QString, QString>>> plain{
        {&vclorganization, {QStringLiteral("vclorganization"), QStringLiteral("工作单位")}},
        {&vclcontactunit, {QStringLiteral("vclcontactunit"), QStringLiteral("部门")}},
        {&vcltitle, {QStringLiteral("vcltitle"), QStringLiteral("职务")}},
        {&vclextended, {QStringLiteral("vclextended"), QStringLiteral("办公室")}},
        {&vclrole, {QStringLiteral("vclrole"), QStringLiteral("职业")}},
        {&vclnickname, {QStringLiteral("vclnickname"), QStringLiteral("昵称")}},
        {&vclspouse, {QStringLiteral("vclspouse"), QStringLiteral("配偶")}},
        {&vclprefix, {QStringLiteral("vclprefix"), QStringLiteral("英文称谓")}},
        {&vclsuffix, {QStringLiteral("vclsuffix"), QStringLiteral("中文称谓")}},
    };
    for (const auto &p : plain) {
        *p.first = NewEdit(page, p.second.first);
        form->addRow(VtFormLabel(p.second.second), *p.first);
    }
    // Takes the two member pointers by reference and sets them, so both date rows are built alike.
    auto dateRow = [&](TVtDateEdit *&edit, QCheckBox *&alert, const QString &name, const QString &alertName,
                       const QString &caption) {
        auto *row = new QWidget(page);
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        edit = new TVtDateEdit(row);
        edit->setObjectName(name);
        // A missing date has to stay blank, because SaveContactInput reads a blank date as none
        // and clears the reminder with it.
        edit->SetDefaultToday(false);
        alert = new QCheckBox(QStringLiteral("提醒"), row);
        alert->setObjectName(alertName);
        line->addWidget(edit, 1);
        line->addWidget(alert);
        form->addRow(VtFormLabel(caption), row);
    };
    dateRow(vclbirthday, vclalertbirthday, QStringLiteral("vclbirthday"), QStringLiteral("vclalertbirthday"),
            QStringLiteral("生日"));
    dateRow(vclanniversary, vclalertanniversary, QStringLiteral("vclanniversary"), QStringLiteral("vclalertanniversary"),
            QStringLiteral("纪念日"));
    vclgender = new QComboBox(page);
    vclgender->setObjectName(QStringLiteral("vclgender"));
    // Editable like the address pickers, so a stored value other than the three entries is shown
    // and kept. That is also why it is handled in ComboFields.
    vclgender->setEditable(true);
    vclgender->setInsertPolicy(QComboBox::NoInsert);
    vclgender->addItems({QStringLiteral("未指定"), QStringLiteral("女"), QStringLiteral("男")});
    form->addRow(VtFormLabel(QStringLiteral("性别")), vclgender);
    vclhobby = NewEdit(page, QStringLiteral("vclhobby"));
    form->addRow(VtFormLabel(QStringLiteral("爱好")), vclhobby);
    vclSpecialty = NewEdit(page, QStringLiteral("vclSpecialty"));
    form->addRow(VtFormLabel(QStringLiteral("特长")), vclSpecialty);
    vclFamilyMembers = NewEdit(page, QStringLiteral("vclFamilyMembers"));
    form->addRow(VtFormLabel(QStringLiteral("家庭成员")), vclFamilyMembers);
    return page;
}

// Builds three equal sets of address controls, stacked so that one shows at a time. Index i
// belongs to the record fields numbered i + 1: vclregion[0] is named vclregion1 and is paired with
// Region1.
QWidget *TContactDlgForm::BuildAddressTab()
{
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    auto *postal = new QGroupBox(QStringLiteral("通讯地址"), page);
    auto *postalColumn = new QVBoxLayout(postal);
    const QStringList kinds{QStringLiteral("商务"), QStringLiteral("住宅"), QStringLiteral("其他")};
    vcladdressType = NewLinkMenu(postal, QStringLiteral("vcladdressType"), kinds.at(0), kinds,
                                 [this](int set) { ShowAddressSet(set); });
    postalColumn->addWidget(vcladdressType, 0, Qt::AlignLeft);
    AddressSets = new QStackedWidget(postal);
    for (int i = 0; i < 3; ++i) {
        auto *set = new QWidget(AddressSets);
        auto *form = new QFormLayout(set);
        form->setContentsMargins(0, 0, 0, 0);
        const QString n = QString::number(i + 1);
        vclpostalcode[i] = NewEdit(set, QStringLiteral("vclpostalcode") + n);
        vclregion[i] = new TVtFillOnDropCombo(set);
        vclregion[i]->setObjectName(QStringLiteral("vclregion") + n);
        vclregion[i]->OnFill = [] { return VtAddressRegions(); };
        vcllocality[i] = new TVtFillOnDropCombo(set);
        vcllocality[i]->setObjectName(QStringLiteral("vcllocality") + n);
        // The region is read when the list drops down, so the cities follow whatever region the
        // same set shows at that moment. i is captured by value because the loop variable is gone
        // by then.
        vcllocality[i]->OnFill = [this, i] { return VtAddressCities(vclregion[i]->currentText()); };
        // A city picked from the list brings its postal code.
        connect(vcllocality[i], &QComboBox::activated, this, [this, i](int index) {
            vclpostalcode[i]->setText(VtAddressPostalCode(vclregion[i]->currentText(), vcllocality[i]->itemText(index)));
        });
        vclcountry[i] = new TVtFillOnDropCombo(set);
        vclcountry[i]->setObjectName(QStringLiteral("vclcountry") + n);
        vclcountry[i]->OnFill = [] { return VtAddressCountries(); };
        vclstreet[i] = NewEdit(set, QStringLiteral("vclstreet") + n);
        form->addRow(VtFormLabel(QStringLiteral("邮政编码")), vclpostalcode[i]);
        form->addRow(VtFormLabel(QStringLiteral("省/自治区")), vclregion[i]);
        form->addRow(VtFormLabel(QStringLiteral("市/县")), vcllocality[i]);
        form->addRow(VtFormLabel(QStringLiteral("国家/地区")), vclcountry[i]);
        form->addRow(VtFormLabel(QStringLiteral("街道")), vclstreet[i]);
        AddressSets->addWidget(set);
    }
    postalColumn->addWidget(AddressSets);
    column->addWidget(postal);

    auto *net = new QGroupBox(QStringLiteral("网络地址"), page);
    auto *netForm = new QFormLayout(net);
    vclemailtype = NewLinkMenu(net, QStringLiteral("vclemailtype"), QStringLiteral("EMAIL"),
                               {QStringLiteral("Email1"), QStringLiteral("Email2"), QStringLiteral("Email3")},
                               [this](int slot) { ShowEmailSlot(slot); });
    EmailSlots = new QStackedWidget(net);
    for (int i = 0; i < 3; ++i) {
        vclemail[i] = NewEdit(EmailSlots, QStringLiteral("vclemail%1").arg(i + 1));
        EmailSlots->addWidget(vclemail[i]);
    }
    // Holds the stack to the height of one line; otherwise it could grow taller than the edit it
    // shows.
    EmailSlots->setFixedHeight(vclemail[0]->sizeHint().height());
    netForm->addRow(vclemailtype, EmailSlots);
    vclURL = NewEdit(net, QStringLiteral("vclURL"));
    netForm->addRow(VtFormLabel(QStringLiteral("主页地址")), vclURL);
    Vclimnumber = NewEdit(net, QStringLiteral("Vclimnumber"));
    netForm->addRow(VtFormLabel(QStringLiteral("QQ MSN")), Vclimnumber);
    column->addWidget(net);
    column->addStretch();
    return page;
}

QWidget *TContactDlgForm::BuildNoteTab()
{
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    auto *group = new QGroupBox(QStringLiteral("备注信息"), page);
    auto *inner = new QVBoxLayout(group);
    vclcomment = new QPlainTextEdit(group);
    vclcomment->setObjectName(QStringLiteral("vclcomment"));
    // The Tab key moves on to the next control instead of entering a tab into the note.
    vclcomment->setTabChangesFocus(true);
    inner->addWidget(vclcomment);
    column->addWidget(group);
    return page;
}

// Takes the menu's number from 1 to 3 and limits anything outside: 0 shows the first set, 5 the
// third. The captions here must match those in BuildAddressTab, which supplies the menu entries.
void TContactDlgForm::ShowAddressSet(int ASet)
{
    const QStringList kinds{QStringLiteral("商务"), QStringLiteral("住宅"), QStringLiteral("其他")};
    const int i = qBound(1, ASet, 3) - 1;
    AddressSets->setCurrentIndex(i);
    vcladdressType->setText(kinds.at(i));
}

// Slot 2 shows page 1, and values outside 1 to 3 go to the nearest end. The link's caption stays
// the same, unlike that of the address link.
void TContactDlgForm::ShowEmailSlot(int ASlot)
{
    EmailSlots->setCurrentIndex(qBound(1, ASlot, 3) - 1);
}

// The single table of plain text fields. An edit added here is cleared, loaded and saved without
// further code; one left out is silently skipped by all three. The pairs point into d, so the
// record must outlive the returned list.
QList<QPair<QLineEdit *, QString *>> TContactDlgForm::TextFields(TContactDetail &d) const
{
    return {
        {vclphone1, &d.Phone1},         {vclphone2, &d.Phone2},         {vclphone3, &d.Phone3},
        {vclphone4, &d.Phone4},         {vclorganization, &d.Organization}, {vclcontactunit, &d.ContactUnit},
        {vcltitle, &d.Title},           {vclextended, &d.Extended},     {vclrole, &d.Role},
        {vclnickname, &d.NickName},     {vclspouse, &d.Spouse},         {vclprefix, &d.Prefix},
        {vclsuffix, &d.Suffix},         {vclhobby, &d.Hobby},           {vclSpecialty, &d.Specialty},
        {vclFamilyMembers, &d.FamilyMembers}, {vclpostalcode[0], &d.PostalCode1}, {vclpostalcode[1], &d.PostalCode2},
        {vclpostalcode[2], &d.PostalCode3}, {vclstreet[0], &d.Street1}, {vclstreet[1], &d.Street2},
        {vclstreet[2], &d.Street3},     {vclemail[0], &d.Email1},       {vclemail[1], &d.Email2},
        {vclemail[2], &d.Email3},       {vclURL, &d.Url},               {Vclimnumber, &d.ImNumber},
    };
}

namespace {

// The counterpart of TextFields for combo boxes, kept apart because their text is set with
// setEditText. Working with the text and not the index keeps values that are not among the
// entries.
QList<QPair<QComboBox *, QString *>> ComboFields(TContactDlgForm &f, TContactDetail &d)
{
    return {{f.vclregion[0], &d.Region1},     {f.vclregion[1], &d.Region2},     {f.vclregion[2], &d.Region3},
            {f.vcllocality[0], &d.Locality1}, {f.vcllocality[1], &d.Locality2}, {f.vcllocality[2], &d.Locality3},
            {f.vclcountry[0], &d.Country1},   {f.vclcountry[1], &d.Country2},   {f.vclcountry[2], &d.Country3},
            {f.vclgender, &d.Gender}};
}

} // namespace

// Runs when the card is initialised and again before each drop-down.
void TContactDlgForm::FillGroupTree()
{
    VtFillTypeTree(vcltypeid->Tree(), QStringLiteral("TypeContact"));
    vcltypeid->Tree()->expandAll();
}

// The group tree is filled before either branch sets a value on its combo box. When browsing, an
// ID above 0 means there is a contact to load; otherwise the card is shown empty.
void TContactDlgForm::InitForm()
{
    FillGroupTree();
    switch (FActionState) {
    case asAdd:
        ClearContactInput();
        break;
    case asUpdate:
        LoadContactInput();
        break;
    case asBrowse:
        if (FTempObject->ID() > 0)
            LoadContactInput();
        else
            ClearContactInput();
        break;
    default:
        break;
    }
}

void TContactDlgForm::ClearContactInput()
{
    ClearErrorMark();
    vclname->clear();
    vclcontacttype->setCurrentText(OtherType);
    vclispayee->setChecked(true);
    // The value -1 stands for no group. If it is left alone, SaveContactInput finds it different
    // from the new record's TypeID, enters the branch for a changed group and, as it is negative,
    // stores 0.
    vcltypeid->SetValue(QStringLiteral("-1"));
    vcltypeid->setText(QString());
    vcltypeid->SetVerifyText(QString());
    // An empty record is needed only to call the two field tables; just the controls from each
    // pair are used.
    TContactDetail blank;
    for (const auto &f : TextFields(blank))
        f.first->clear();
    for (const auto &f : ComboFields(*this, blank))
        f.first->setEditText(QString());
    vclcomment->clear();
    vclbirthday->SetDate(BlankDate());
    vclanniversary->SetDate(BlankDate());
    vclalertbirthday->setChecked(false);
    vclalertanniversary->setChecked(false);
}

void TContactDlgForm::LoadContactInput()
{
    ClearErrorMark();
    // The copy is read afresh so that the fields the card does not show are
    // written back as the book has them.
    if (FTempObject->ID() > 0)
        FTempObject->LoadFromDbByID(FTempObject->ID());
    TContactItem &item = *FTempObject;
    TContactDetail &d = *item.ContactDetail();
    // Kept so that UpdateItem can tell whether the name has changed and which name the existing
    // records carry.
    OldName = item.Name();
    vclname->setText(item.Name());
    // A type other than the family one is shown as "机构人员", and saving then stores that text.
    vclcontacttype->setCurrentText(item.ContactType() == FamilyType ? FamilyType : OtherType);
    vclispayee->setChecked(item.IsPayee());
    vcltypeid->SetValue(QString::number(d.TypeID));
    // A temporary list object, used only to look up the group's name for the stored ID.
    TContact names(&VtRequireGlobal(VtGlobalObject()));
    const QString groupName = names.GetTypeName(d.TypeID);
    vcltypeid->setText(groupName);
    vcltypeid->SetVerifyText(groupName);
    for (const auto &f : TextFields(d))
        f.first->setText(*f.second);
    for (const auto &f : ComboFields(*this, d))
        f.first->setEditText(*f.second);
    vclcomment->setPlainText(d.Comment);
    SetDateText(vclbirthday, d.BirthDay);
    SetDateText(vclanniversary, d.Anniversary);
    vclalertbirthday->setChecked(d.AlertBirthDay);
    vclalertanniversary->setChecked(d.AlertAnniversary);
}

// Gathers the controls into the working copy and writes nothing to the database. Callers run
// CheckContactInput first, as nothing is checked here.
void TContactDlgForm::SaveContactInput()
{
    TContactItem &item = *FTempObject;
    TContactDetail &d = *item.ContactDetail();
    item.SetName(vclname->text().trimmed());
    item.SetContactType(vclcontacttype->currentText().trimmed());
    item.SetIsPayee(vclispayee->isChecked());
    // Derived from the name just set, so it must come after SetName. Only the first character is
    // kept, in upper case.
    item.SetFirstPY(TVtSpell::PyOfHz(item.Name()).left(1).toUpper());
    d.ContactID = item.ID();

    // An untouched group keeps the stored path; another one is walked up
    // from the chosen node.
    const int value = vcltypeid->Value().toInt();
    if (value != d.TypeID) {
        // The old path is wiped first, so levels below a newly chosen higher group do not keep IDs
        // from the previous one.
        d.TypeID0 = d.TypeID1 = d.TypeID2 = d.TypeID3 = 0;
        d.TypeID = value;
        QTreeWidgetItem *node = vcltypeid->Tree()->currentItem();
        // Without a chosen node, or with a negative value, the contact ends up in no group: TypeID
        // and all four levels are 0.
        if (!node || value < 0) {
            d.TypeID = 0;
        } else if (d.TypeID > 0) {
            int *levels[] = {&d.TypeID0, &d.TypeID1, &d.TypeID2, &d.TypeID3};
            // Climbs from the chosen node to the top and stores each node's ID under its level. A
            // node at level 2 fills TypeID2, its parent TypeID1 and the one above TypeID0, while
            // TypeID3 stays 0. Deeper levels have no field and are passed over.
            for (QTreeWidgetItem *n = node; n; n = n->parent()) {
                const int level = VtTypeNodeLevel(n);
                if (level < 4)
                    *levels[level] = n->data(0, Qt::UserRole).toInt();
            }
        }
    }
    for (const auto &f : TextFields(d))
        *f.second = f.first->text();
    for (const auto &f : ComboFields(*this, d))
        *f.second = f.first->currentText();
    // Fixed for the three sets, in the same order as the captions 商务, 住宅 and 其他, and written at
    // every save.
    d.AddressType1 = QStringLiteral("WORK");
    d.AddressType2 = QStringLiteral("HOME");
    d.AddressType3 = QStringLiteral("POSTAL");
    d.Comment = vclcomment->toPlainText();
    // A cleared date goes with its reminder; a date before 1949-10-01 is
    // not taken.
    auto takeDate = [](TVtDateEdit *edit, QCheckBox *alert, QString &text, bool &flag) {
        const TDateTime date = edit->Date();
        // There are three outcomes: a blank date clears text and reminder, an accepted date sets
        // both, and a refused one leaves both as they were. After entering 1930-05-01, the record
        // still has its earlier date and reminder.
        if (date == BlankDate()) {
            text.clear();
            flag = false;
        } else if (IsCardDate(date)) {
            text = DateText(edit);
            flag = alert->isChecked();
        }
    };
    takeDate(vclbirthday, vclalertbirthday, d.BirthDay, d.AlertBirthDay);
    takeDate(vclanniversary, vclalertanniversary, d.Anniversary, d.AlertAnniversary);
}

bool TContactDlgForm::CheckContactInput()
{
    // Checking stops at the first refused field. The tab is switched before the hint, as the hint
    // points at a control that must be visible.
    if (vclname->text().trimmed().isEmpty()) {
        pgcontact->setCurrentIndex(0);
        HintError(vclname, QStringLiteral("名称必须填写！"));
        return false;
    }
    if (vclcontacttype->currentText().trimmed().isEmpty()) {
        pgcontact->setCurrentIndex(0);
        HintError(vclcontacttype, QStringLiteral("类型必须选择！"));
        return false;
    }
    return true;
}

TContactItem *TContactDlgForm::AddItem()
{
    if (!CheckContactInput())
        return nullptr;
    // Empties the copy's details before the input is gathered, so nothing is carried over from a
    // contact handled earlier in the same form. It has to precede SaveContactInput, which would
    // otherwise lose what it wrote.
    FTempObject->ContactDetail()->InitValue();
    FTempObject->SetID(0);
    SaveContactInput();
    TGlobalObject &global = VtRequireGlobal(VtGlobalObject());
    TContact *list = global.ContactList();
    // The item joins the list before it is written, because the list creates it and the item then
    // stores itself.
    auto *item = list->Add<TContactItem>();
    item->Assign(*FTempObject);
    try {
        VtInTrans(global, QStringLiteral("ContactDlgFrm"), QStringLiteral("AddItem"), [&] { item->Add(); });
    } catch (...) {
        // If writing fails, the item just appended is taken out again, so the list shows no
        // contact the database lacks. The last index is the right one only while nothing else is
        // added in between. The error goes on to the caller.
        list->Delete(list->Count() - 1);
        throw;
    }
    // The copy takes over the ID of the stored item, so a later UpdateItem on the same form
    // addresses that contact.
    FTempObject->SetID(item->ID());
    FTempObject->ContactDetail()->ContactID = item->ID();
    OldName = item->Name();
    FDlResult = item;
    return item;
}

// Writes the working copy first and touches the list only after the transaction has succeeded, so
// a failed write leaves the list item with its old values.
TContactItem *TContactDlgForm::UpdateItem()
{
    if (!CheckContactInput())
        return nullptr;
    SaveContactInput();
    TGlobalObject &global = VtRequireGlobal(VtGlobalObject());
    TContact *list = global.ContactList();
    VtInTrans(global, QStringLiteral("ContactDlgFrm"), QStringLiteral("UpdateItem"), [&] {
        FTempObject->Update();
        // Transaction records refer to the contact by name, so a new name is carried into them
        // within the same transaction. An unchanged name skips that work.
        if (OldName != FTempObject->Name())
            list->RenameTranDetail(OldName, FTempObject->Name());
    });
    // The new name becomes the reference for the next save, which matters when the form stays open
    // and is saved repeatedly.
    OldName = FTempObject->Name();
    auto *item = static_cast<TContactItem *>(list->FindItemID(FTempObject->ID()));
    if (item)
        item->Assign(*FTempObject);
    FDlResult = item;
    return item;
}

// Saves without closing the form. Browsing writes nothing, and the outcome is left in FDlResult
// when the save succeeds.
void TContactDlgForm::SaveContact()
{
    if (FActionState == asAdd)
        AddItem();
    else if (FActionState == asUpdate)
        UpdateItem();
}

// Turns the form into an embedded widget without its own buttons. Qt hides a widget when its
// window flags are set, so the caller has to show it afterwards; the same holds for ShowAsForm.
void TContactDlgForm::ShowAsPanel()
{
    setWindowFlags(Qt::Widget);
    if (ButtonBar())
        ButtonBar()->hide();
}

void TContactDlgForm::ShowAsForm()
{
    setWindowFlags(Qt::Dialog);
    if (ButtonBar())
        ButtonBar()->show();
}

void TContactDlgForm::OkClicked()
{
    TContactItem *result = nullptr;
    if (FActionState == asAdd)
        result = AddItem();
    else if (FActionState == asUpdate)
        result = UpdateItem();
    // Closes only with an item in hand, so refused input leaves the card open for correction.
    if (result)
        accept();
}

// The name is filled in after InitForm, which would clear it. The returned item belongs to the
// global list and is null when nothing was added.
TContactItem *AddContactDlg(QWidget *AParent, const QString &AName)
{
    TContactDlgForm dialog(AParent);
    dialog.ShowAsForm();
    dialog.FActionState = asAdd;
    dialog.InitForm();
    if (!AName.isEmpty())
        dialog.vclname->setText(AName);
    VtExecModal(dialog);
    return dialog.FDlResult;
}
