/*
 * Keeps the contacts of a book in two tables: Contact holds the few fields the list needs,
 * ContactDetail the long card. One table of column names and member pointers drives the reading,
 * clearing, inserting and updating of a card, so these agree on its fields. A contact item owns
 * its card and writes both rows in one transaction, handing its ID to the card before the card is
 * written. The list loads items with blank cards, so an item's card has to be loaded before the
 * item is updated, or the blank card replaces the stored one.
 */
#include "VtTranObjectContact.h"

#include "VtGlobal.h"
#include "VtIMCode.h"
#include "VtTranLabels.h"

#include <variant>

namespace {

// Passed along with the method name to the rollback and transaction helpers.
const QString kUnit = QStringLiteral("VtTranObject");

// One card column and the field it holds.
struct TCardColumn
{
    // Serves as the ContactDetail column name and, after a colon, as the parameter name. It is
    // joined into the SQL text as it stands, so it must be a plain identifier.
    const char *Name;
    // A card field may be a text, an int or a bool. A fourth kind needs its own alternative here
    // and its own branch in SetCardValue, whose last branch treats whatever is left as a bool.
    std::variant<QString TContactDetail::*, int TContactDetail::*, bool TContactDetail::*> Field;
};

// The card columns in the order the card row is written.
const std::vector<TCardColumn> &CardColumns()
{
    using D = TContactDetail;
    // Built once, on the first call. A card field that is not listed here is neither saved, loaded
    // nor cleared by InitValue. ContactID is left out on purpose: it is the key of the row, and
    // each method that needs it sets or binds it separately.
    static const std::vector<TCardColumn> columns = {
        {"Gender", &D::Gender},
        {"Family", &D::Family},
        {"Given", &D::Given},
        {"Organization", &D::Organization},
        {"ContactUnit", &D::ContactUnit},
        {"Title", &D::Title},
        {"Phone1", &D::Phone1},
        {"Phone2", &D::Phone2},
        {"Phone3", &D::Phone3},
        {"Phone4", &D::Phone4},
        {"AddressType1", &D::AddressType1},
        {"PostalCode1", &D::PostalCode1},
        {"Region1", &D::Region1},
        {"Locality1", &D::Locality1},
        {"Street1", &D::Street1},
        {"Country1", &D::Country1},
        {"AddressType2", &D::AddressType2},
        {"PostalCode2", &D::PostalCode2},
        {"Region2", &D::Region2},
        {"Locality2", &D::Locality2},
        {"Street2", &D::Street2},
        {"Country2", &D::Country2},
        {"AddressType3", &D::AddressType3},
        {"PostalCode3", &D::PostalCode3},
        {"Region3", &D::Region3},
        {"Locality3", &D::Locality3},
        {"Street3", &D::Street3},
        {"Country3", &D::Country3},
        {"Email1", &D::Email1},
        {"Email2", &D::Email2},
        {"Email3", &D::Email3},
        {"Url", &D::Url},
        {"ImNumber", &D::ImNumber},
        {"Extended", &D::Extended},
        {"Role", &D::Role},
        {"Spouse", &D::Spouse},
        {"NickName", &D::NickName},
        {"Prefix", &D::Prefix},
        {"Suffix", &D::Suffix},
        {"BirthDay", &D::BirthDay},
        {"Anniversary", &D::Anniversary},
        {"OpenBank", &D::OpenBank},
        {"AccountNumber", &D::AccountNumber},
        {"Manager", &D::Manager},
        {"Assistant", &D::Assistant},
        {"Misc1", &D::Misc1},
        {"Misc2", &D::Misc2},
        {"Misc3", &D::Misc3},
        {"PhotoDir", &D::PhotoDir},
        {"LogoFlag", &D::LogoFlag},
        {"Comment", &D::Comment},
        {"TypeID", &D::TypeID},
        {"TypeID0", &D::TypeID0},
        {"TypeID1", &D::TypeID1},
        {"TypeID2", &D::TypeID2},
        {"TypeID3", &D::TypeID3},
        {"AlertBirthDay", &D::AlertBirthDay},
        {"AlertAnniversary", &D::AlertAnniversary},
        {"Hobby", &D::Hobby},
        {"Specialty", &D::Specialty},
        {"FamilyMembers", &D::FamilyMembers},
        {"Misc4", &D::Misc4},
        {"Misc5", &D::Misc5},
        {"Misc6", &D::Misc6},
        {"Misc7", &D::Misc7},
        {"Misc8", &D::Misc8},
        {"Misc9", &D::Misc9},
        {"Misc10", &D::Misc10},
        {"Attachment", &D::Attachment},
    };
    return columns;
}

// The visit unpacks whichever kind of member pointer the column holds, so the result carries the
// field's own type: a text for Gender, an int for LogoFlag, a bool for AlertBirthDay.
QVariant CardValue(const TContactDetail &card, const TCardColumn &column)
{
    return std::visit([&](auto member) { return QVariant(card.*member); }, column.Field);
}

// The counterpart of CardValue. An invalid or null value resets the field, which InitValue relies
// on.
void SetCardValue(TContactDetail &card, const TCardColumn &column, const QVariant &value)
{
    std::visit(
        [&](auto member) {
            using T = std::remove_reference_t<decltype(card.*member)>;
            // The choice has to be made at compile time, because the lambda is instantiated for
            // each member type and assigning a QString to an int field would not compile. The
            // reference is stripped from T first, since card.*member is an lvalue and would
            // otherwise match neither QString nor int.
            if constexpr (std::is_same_v<T, QString>)
                card.*member = NullToStr(value);
            else if constexpr (std::is_same_v<T, int>)
                card.*member = NullToInt(value);
            else
                card.*member = NullToBool(value);
        },
        column.Field);
}

// Fills the card from the current row of a query that carries the card
// columns (a missing value reads as empty text, 0 or false).
void ReadCard(TContactDetail &card, const TVtQuery &q)
{
    // The query must return every listed column under its own name; further columns, such as those
    // of a joined Contact row, do no harm.
    for (const TCardColumn &column : CardColumns())
        SetCardValue(card, column, q.Value(QString::fromLatin1(column.Name)));
}

} // namespace

// --- TContactDetail ------------------------------------------------------------------

TContactDetail::TContactDetail()
{
    InitValue();
}

// Sends an invalid value through the column table, so a newly listed column is cleared without a
// change here. ContactID is not in that table and is reset by hand.
void TContactDetail::InitValue()
{
    ContactID = 0;
    for (const TCardColumn &column : CardColumns())
        SetCardValue(*this, column, QVariant());
}

// Copies the whole card including ContactID, so the copy points at the same row until its owner
// gives it another ID. A source of another class is left to the base.
void TContactDetail::Assign(const TPersistent &source)
{
    if (const auto *card = dynamic_cast<const TContactDetail *>(&source)) {
        if (card != this)
            *this = *card;
        return;
    }
    TPersistent::Assign(source);
}

// ContactID must already be set. Names, parameters and values grow in the same loop and so stay in
// step: the statement begins "INSERT INTO ContactDetail (ContactID,Gender," and its values begin
// ":ContactID,:Gender,". No transaction is opened here; TContactItem holds one around the call.
void TContactDetail::Add(TGlobalObject &global)
{
    QStringList names{QStringLiteral("ContactID")};
    QStringList params{QStringLiteral(":ContactID")};
    QVariantList values{ContactID};
    for (const TCardColumn &column : CardColumns()) {
        names << QString::fromLatin1(column.Name);
        params << QLatin1Char(':') + QString::fromLatin1(column.Name);
        values << CardValue(*this, column);
    }
    global.ExecSql(QStringLiteral("INSERT INTO ContactDetail (") + names.join(QLatin1Char(',')) + QStringLiteral(") VALUES (")
                       + params.join(QLatin1Char(',')) + QLatin1Char(')'),
                   values);
}

void TContactDetail::Update(TGlobalObject &global)
{
    // Counting first is what allows a contact without a card row to gain one; an UPDATE alone
    // would match no row and write nothing.
    const bool exists = NullToInt(global.SqlOneValue(QStringLiteral("SELECT Count(*) FROM ContactDetail WHERE ContactID=:AID"),
                                                     QVariantList{ContactID}))
                        > 0;
    if (!exists) {
        Add(global);
        return;
    }
    QStringList sets;
    QVariantList values;
    for (const TCardColumn &column : CardColumns()) {
        sets << QString::fromLatin1(column.Name) + QStringLiteral("=:") + QString::fromLatin1(column.Name);
        values << CardValue(*this, column);
    }
    // The key goes last because :AID stands after all the column parameters in the statement.
    values << ContactID;
    global.ExecSql(QStringLiteral("UPDATE ContactDetail SET ") + sets.join(QLatin1Char(',')) + QStringLiteral(" WHERE ContactID=:AID"),
                   values);
}

// Any label other than the two known ones becomes POSTAL, and AddressTypeName turns that into 其他,
// so an unknown label does not survive the round trip.
QString TContactDetail::AddressTypeCode(const QString &name)
{
    if (name == QStringLiteral("商务"))
        return QStringLiteral("WORK");
    if (name == QStringLiteral("住宅"))
        return QStringLiteral("HOME");
    return QStringLiteral("POSTAL");
}

QString TContactDetail::AddressTypeName(const QString &code)
{
    if (code == QStringLiteral("WORK"))
        return QStringLiteral("商务");
    if (code == QStringLiteral("HOME"))
        return QStringLiteral("住宅");
    return QStringLiteral("其他");
}

// Matches the label exactly and gives an empty text for an unknown one. Several labels can share a
// code: 商务 and 商务2 both give TEL;WORK;VOICE, so the code alone cannot tell which label it came
// from.
QString TContactDetail::PhoneTypeCode(const QString &name)
{
    static const QList<QPair<QString, QString>> codes = {
        {QStringLiteral("商务"), QStringLiteral("TEL;WORK;VOICE")},
        {QStringLiteral("商务2"), QStringLiteral("TEL;WORK;VOICE")},
        {QStringLiteral("住宅"), QStringLiteral("TEL;HOME;VOICE")},
        {QStringLiteral("移动电话"), QStringLiteral("TEL;CELL;VOICE")},
        {QStringLiteral("车载电话"), QStringLiteral("TEL;CAR;VOICE")},
        {QStringLiteral("其他"), QStringLiteral("TEL;VOICE")},
        {QStringLiteral("寻呼机"), QStringLiteral("TEL;PAGER;VOICE")},
        {QStringLiteral("商务传真"), QStringLiteral("TEL;WORK;FAX")},
        {QStringLiteral("住宅传真"), QStringLiteral("TEL;HOME;FAX")},
        {QStringLiteral("住宅2"), QStringLiteral("TEL;HOME")},
        {QStringLiteral("ISDN"), QStringLiteral("TEL;ISDN")},
        {QStringLiteral("主要电话"), QStringLiteral("TEL;PREF")},
    };
    for (const auto &entry : codes)
        if (entry.first == name)
            return entry.second;
    return QString();
}

// Expects the types without the leading TEL; and accepts the two parts in either order: WORK;FAX
// and FAX;WORK both give 商务传真. Anything else, including a full TEL;WORK;VOICE, gives an empty
// text.
QString TContactDetail::PhoneTypeName(const QString &code)
{
    if (code == QStringLiteral("WORK;VOICE") || code == QStringLiteral("VOICE;WORK"))
        return QStringLiteral("商务");
    if (code == QStringLiteral("HOME;VOICE") || code == QStringLiteral("VOICE;HOME"))
        return QStringLiteral("住宅");
    if (code == QStringLiteral("CELL;VOICE") || code == QStringLiteral("VOICE;CELL"))
        return QStringLiteral("移动电话");
    if (code == QStringLiteral("WORK;FAX") || code == QStringLiteral("FAX;WORK"))
        return QStringLiteral("商务传真");
    return QString();
}

// --- TContactItem --------------------------------------------------------------------

TContactItem::TContactItem()
    : FContactType(QStringLiteral("家庭成员")), FContactDetail(std::make_unique<TContactDetail>())
{
}

TContactItem::~TContactItem() = default;

// The cast gives null both for an item without a list and for one in another kind of list; both
// then use the open book.
TGlobalObject &TContactItem::Global() const
{
    if (const auto *list = dynamic_cast<const TContact *>(FVtCollection))
        return list->Global();
    return VtRequireGlobal(VtGlobalObject());
}

// Copies the contents of the card into this item's own card, so the two items never share one. The
// base part is assigned whatever the class of the source.
void TContactItem::Assign(const TPersistent &source)
{
    if (const auto *c = dynamic_cast<const TContactItem *>(&source)) {
        FContactType = c->FContactType;
        FIsPayee = c->FIsPayee;
        FStandardCode = c->FStandardCode;
        FFirstPY = c->FFirstPY;
        FContactDetail->Assign(*c->FContactDetail);
    }
    TVtCollectionItem::Assign(source);
}

void TContactItem::Add()
{
    TGlobalObject &global = Global();
    int ticket = 0;
    global.BeginTrans(ticket);
    try {
        // The ID is drawn inside the transaction that inserts the row using it.
        const int newId = global.Code().ContactNextID();
        global.ExecSql(QStringLiteral("insert into Contact (ContactID,ContactName,ContactType,IsPayee,StandardCode,FirstPY)"
                                      " values (:ContactID,:ContactName,:ContactType,:IsPayee,:StandardCode,:FirstPY)"),
                       QVariantList{newId, FName, FContactType, FIsPayee, FStandardCode, FFirstPY});
        // The card writes its ContactID as the key of its row, so it needs the new ID before it is
        // inserted.
        FContactDetail->ContactID = newId;
        FContactDetail->Add(global);
        global.CommitTrans(ticket);
        // Set only after the commit, so a failed insert leaves the item with its former ID.
        FID = newId;
    } catch (const std::exception &e) {
        global.RollBackTrans(ticket, e, kUnit, QStringLiteral("TContactItem.Add"));
    }
}

// Writes the card from memory in full. An item taken from the list has a blank card, so call
// LoadFromDbByID on it first; otherwise the stored card is emptied.
void TContactItem::Update()
{
    TGlobalObject &global = Global();
    int ticket = 0;
    global.BeginTrans(ticket);
    try {
        FContactDetail->ContactID = FID;
        global.ExecSql(QStringLiteral("Update Contact set ContactName=:ContactName,ContactType=:ContactType,IsPayee=:IsPayee,"
                                      "StandardCode=:StandardCode,FirstPY=:FirstPY where ContactID=:ContactID"),
                       QVariantList{FName, FContactType, FIsPayee, FStandardCode, FFirstPY, FID});
        // The card follows its contact: none is written for a contact the
        // book does not have.
        const bool exists = NullToInt(global.SqlOneValue(QStringLiteral("SELECT Count(*) FROM Contact WHERE ContactID=:AID"),
                                                         QVariantList{FID}))
                            > 0;
        if (exists) {
            // A corrected birthday or anniversary is a new date to remind
            // of: the year it was last reminded belongs to the old one.
            TVtQueryPtr q = global.OpenSql(QStringLiteral("SELECT BirthDay,Anniversary FROM ContactDetail WHERE ContactID=:AID"),
                                           QVariantList{FID});
            // Without a stored card there is no old date to compare with, and both reminder years
            // stay as they are.
            const bool stored = !q->IsEmpty();
            const QString birthDay = stored ? NullToStr(q->Fields(0).Value()) : QString();
            const QString anniversary = stored ? NullToStr(q->Fields(1).Value()) : QString();
            global.CloseSql(q);
            // Compared as text, so a mere change of format counts as a new date too: stored
            // 1980-05-01 against 1980-5-1 sets BirthDayYear to 0.
            if (stored && birthDay != FContactDetail->BirthDay)
                global.ExecSql(QStringLiteral("UPDATE Contact SET BirthDayYear=0 WHERE ContactID=:AID"), QVariantList{FID});
            if (stored && anniversary != FContactDetail->Anniversary)
                global.ExecSql(QStringLiteral("UPDATE Contact SET AnniversaryYear=0 WHERE ContactID=:AID"), QVariantList{FID});
            // Has to follow the comparison, since it overwrites the stored dates that were read
            // above.
            FContactDetail->Update(global);
        }
        global.CommitTrans(ticket);
    } catch (const std::exception &e) {
        global.RollBackTrans(ticket, e, kUnit, QStringLiteral("TContactItem.Update"));
    }
}

// Removes both rows in one transaction, so no card outlives its contact. The item itself stays in
// its list and keeps its ID.
void TContactItem::Delete()
{
    TGlobalObject &global = Global();
    VtInTrans(global, kUnit, QStringLiteral("TContactItem.Delete"), [&] {
        global.ExecSql(QStringLiteral("delete from  Contact where ContactID=:id"), QVariantList{FID});
        global.ExecSql(QStringLiteral("delete from  ContactDetail where ContactID=:id"), QVariantList{FID});
    });
}

void TContactItem::LoadFromDbByID(int contactId)
{
    TGlobalObject &global = Global();
    // The join yields a row only when both tables have the contact, so an empty result may mean a
    // missing card as well as a missing contact.
    auto q = global.OpenSql(QStringLiteral(" SELECT a.*,b.* FROM Contact a,ContactDetail b"
                                           " Where a.ContactID=b.ContactID AND a.ContactID=:aid"),
                            QVariantList{contactId});
    const bool withCard = !q->IsEmpty();
    if (!withCard) {
        // A contact whose card row is missing keeps its name: read the
        // contact alone and leave the card empty.
        global.CloseSql(q);
        q = global.OpenSql(QStringLiteral("SELECT * FROM Contact WHERE ContactID=:aid"), QVariantList{contactId});
    }
    q->First();
    FID = NullToInt(q->Value(QStringLiteral("ContactID")));
    FName = NullToStr(q->Value(QStringLiteral("ContactName")));
    FContactType = NullToStr(q->Value(QStringLiteral("ContactType")));
    FIsPayee = NullToBool(q->Value(QStringLiteral("IsPayee")));
    FStandardCode = NullToStr(q->Value(QStringLiteral("StandardCode")));
    FFirstPY = NullToStr(q->Value(QStringLiteral("FirstPY")));
    // Clears the card of a contact loaded earlier into this item, which would otherwise remain
    // when the new one has no card row.
    FContactDetail->InitValue();
    if (withCard)
        ReadCard(*FContactDetail, *q);
    // InitValue set this to 0 and ReadCard does not fill it, because ContactID is not among the
    // card columns.
    FContactDetail->ContactID = FID;
    global.CloseSql(q);
}

// --- TContact ------------------------------------------------------------------------

TContact::TContact(TGlobalObject *global) : FGlobal(global) {}

// Resolved on each call, so a list created without a book asks for the open one every time.
TGlobalObject &TContact::Global() const
{
    return VtRequireGlobal(FGlobal ? FGlobal : VtGlobalObject());
}

void TContact::LoadFromDB()
{
    // The old items go before the book is reached, so the list is left empty if that or the query
    // raises.
    Clear();
    TGlobalObject &global = Global();
    auto q = global.OpenSql(QStringLiteral("select ContactID,ContactName,ContactType,IsPayee,"
                                           "StandardCode,FirstPY from Contact Where ContactID>0"));
    for (q->First(); !q->Eof(); q->Next()) {
        auto *item = TVtCollection::Add<TContactItem>();
        item->SetID(NullToInt(q->Value(QStringLiteral("ContactID"))));
        item->SetName(NullToStr(q->Value(QStringLiteral("ContactName"))));
        item->SetContactType(NullToStr(q->Value(QStringLiteral("ContactType"))));
        item->SetIsPayee(NullToBool(q->Value(QStringLiteral("IsPayee"))));
        item->SetStandardCode(NullToStr(q->Value(QStringLiteral("StandardCode"))));
        item->SetFirstPY(NullToStr(q->Value(QStringLiteral("FirstPY"))));
    }
    global.CloseSql(q);
}

// Looks for the name among the loaded items, not in the table, so the list should be loaded first.
void TContact::QuickAdd(const QString &name, const QString &type)
{
    const QString trimmed = VtTrim(name);
    if (trimmed.isEmpty() || FindItemName(trimmed))
        return;
    // The item joins the list before it is written, so that its Global() can find the list's book.
    auto *item = TVtCollection::Add<TContactItem>();
    item->SetName(trimmed);
    item->SetContactType(type);
    item->SetIsPayee(true);
    // Keeps one capital letter: a pinyin beginning with "z" is stored as "Z".
    item->SetFirstPY(TVtSpell::PyOfHz(trimmed).left(1).toUpper());
    try {
        item->Add();
    } catch (...) {
        // A contact that could not be written must not stay in the list, where it would block a
        // second attempt with the same name. The exception is then passed on to the caller.
        const int index = item->Index();
        if (index >= 0)
            Delete(index);
        throw;
    }
}

void TContact::RenameTranDetail(const QString &oldName, const QString &newName)
{
    // tlPayee selects the payee among the labels the shared routine can rename.
    VtRenameTranLabel(Global(), tlPayee, oldName, newName);
}

void TContact::SetPayeeFlag(int contactId, bool isPayee)
{
    VtInTrans(Global(), kUnit, QStringLiteral("TContact.SetPayeeFlag"), [&] {
        Global().ExecSql(QStringLiteral("UPDATE Contact SET IsPayee=:IsPayee WHERE ContactID=:ContactID"),
                         QVariantList{isPayee, contactId});
    });
    // Comes after the transaction, so a write that raises leaves the loaded flag unchanged. The
    // cast relies on the list holding only TContactItem objects, the one class that LoadFromDB and
    // QuickAdd put in.
    if (auto *item = static_cast<TContactItem *>(FindItemID(contactId)))
        item->SetIsPayee(isPayee);
}

// Asks the book on each call; nothing is cached here.
QString TContact::GetTypeName(int typeId)
{
    return NullToStr(Global().SqlOneValue(QStringLiteral("SELECT TypeName From TypeContact WHERE TypeID=:TypeID"),
                                          QVariantList{typeId}));
}

// --- the global object's accessor ----------------------------------------------------

TContact *TGlobalObject::ContactList()
{
    // Gives null when the stored list is not a TContact.
    return dynamic_cast<TContact *>(List(TGlobalList::ContactList));
}
