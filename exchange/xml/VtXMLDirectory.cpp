// Contacts and income/expense categories in the book-exchange XML.
//
// Contacts travel with their cards (69 attributes) and are matched by their
// trimmed name. Categories are referable (transactions, plans and budgets
// name them and resolve them through "InnerInexCategory"); they are matched
// by name and type, else by GUID, and the newer "UpdateTime" wins. Neither a
// category's parent nor its place in the list travels: a new category
// arrives top-level.
#include "VtXMLKinds.h"

#include "VtGlobal.h"
#include "VtTranObjectCategory.h"
#include "VtTranObjectContact.h"
#include "VtXML.h"

namespace {

const QString kUnit = QStringLiteral("VtXML");

// The names go through Latin-1, so they must stay plain ASCII or Latin-1 literals; Chinese text
// passed here would come out garbled.
QString A(const char *name)
{
    return QString::fromLatin1(name);
}

// --- contacts ------------------------------------------------------------------

enum class TCardEnc { Text, Bool, Int };

// One card field that travels: its name, how its value is encoded and where it lives in
// TContactDetail. Export and import both walk the same table, so a field added there is written
// and read back without further code.
struct TCardAttr
{
    // This name serves twice, as the XML attribute and as the result column the export reads, so
    // it must match both.
    const char *Attr;
    // Enc decides which of the three member pointers is followed. Exactly that one must be set,
    // since the other two stay null and are never tested before use.
    TCardEnc Enc;
    QString TContactDetail::*Text = nullptr;
    bool TContactDetail::*Flag = nullptr;
    int TContactDetail::*Number = nullptr;
};

using D = TContactDetail;

// The card's attributes in file order, after the contact's own five.
const QList<TCardAttr> &CardAttrs()
{
    // Built once, on the first call, and shared by reference from then on, so the loop per contact
    // does not rebuild it. The 64 entries here and the contact's own five make up the 69
    // attributes.
    static const QList<TCardAttr> attrs = [] {
        // Text is the first of the member pointers, so three initialisers are enough; Flag and
        // Number keep their null defaults.
        auto t = [](const char *a, QString D::*m) { return TCardAttr{a, TCardEnc::Text, m}; };
        QList<TCardAttr> list{t("Gender", &D::Gender),       t("Family", &D::Family),       t("Given", &D::Given),
                              t("Organization", &D::Organization), t("ContactUnit", &D::ContactUnit),
                              t("Title", &D::Title),         t("Phone1", &D::Phone1),       t("Phone2", &D::Phone2),
                              t("Phone3", &D::Phone3),       t("Phone4", &D::Phone4),
                              t("AddressType1", &D::AddressType1), t("PostalCode1", &D::PostalCode1),
                              t("Region1", &D::Region1),     t("Locality1", &D::Locality1), t("Street1", &D::Street1),
                              t("Country1", &D::Country1),   t("AddressType2", &D::AddressType2),
                              t("PostalCode2", &D::PostalCode2), t("Region2", &D::Region2),
                              t("Locality2", &D::Locality2), t("Street2", &D::Street2),     t("Country2", &D::Country2),
                              t("AddressType3", &D::AddressType3), t("PostalCode3", &D::PostalCode3),
                              t("Region3", &D::Region3),     t("Locality3", &D::Locality3), t("Street3", &D::Street3),
                              t("Country3", &D::Country3),   t("Email1", &D::Email1),       t("Email2", &D::Email2),
                              t("Email3", &D::Email3),       t("Url", &D::Url),             t("ImNumber", &D::ImNumber),
                              t("Extended", &D::Extended),   t("Role", &D::Role),           t("Spouse", &D::Spouse),
                              t("NickName", &D::NickName),   t("Prefix", &D::Prefix),       t("Suffix", &D::Suffix),
                              t("BirthDay", &D::BirthDay)};
        // The initialisers are positional: the null stands for Text, so that the pointer lands in
        // Flag. The list is put together in pieces because each alert flag has its place right
        // after its own date.
        list << TCardAttr{"AlertBirthDay", TCardEnc::Bool, nullptr, &D::AlertBirthDay};
        list << t("Anniversary", &D::Anniversary);
        list << TCardAttr{"AlertAnniversary", TCardEnc::Bool, nullptr, &D::AlertAnniversary};
        list << t("OpenBank", &D::OpenBank) << t("AccountNumber", &D::AccountNumber) << t("Manager", &D::Manager)
             << t("Assistant", &D::Assistant) << t("Hobby", &D::Hobby) << t("Specialty", &D::Specialty)
             << t("FamilyMembers", &D::FamilyMembers) << t("Misc1", &D::Misc1) << t("Misc2", &D::Misc2)
             << t("Misc3", &D::Misc3) << t("Misc4", &D::Misc4) << t("Misc5", &D::Misc5) << t("Misc6", &D::Misc6)
             << t("Misc7", &D::Misc7) << t("Misc8", &D::Misc8) << t("Misc9", &D::Misc9) << t("Misc10", &D::Misc10)
             << t("PhotoDir", &D::PhotoDir);
        // The one integer field; two nulls step over Text and Flag to reach Number.
        list << TCardAttr{"LogoFlag", TCardEnc::Int, nullptr, nullptr, &D::LogoFlag};
        list << t("Attachment", &D::Attachment) << t("Comment", &D::Comment);
        return list;
    }();
    return attrs;
}

// Export reads contacts straight from the database, while import matches against the in-memory
// contact list and has to keep that list and the database in step. Each imported contact is a
// transaction of its own, so an error undoes only the contact at hand and ends the loop there.
class TContactXMLKind : public TContactXML
{
public:
    bool IsBuilt() const override { return true; }

    // Every contact with its card; one without a name is left out.
    void ObjectToXML(TVtXmlDocument &doc, const QString &rootName) override
    {
        TGlobalObject &global = Global();
        TVtXmlNode *list = AddList(doc, rootName);
        // The join gives a row only for a contact that has a ContactDetail row with the same
        // ContactID. Both tables' columns arrive in one row, which is why the card fields below
        // can be fetched by bare name.
        auto q = global.OpenSql(QStringLiteral("SELECT a.*,b.* FROM Contact a,ContactDetail b WHERE a.ContactID=b.ContactID "));
        for (q->First(); !q->Eof(); q->Next()) {
            const QString name = NullToStr(q->Value(A("ContactName")));
            // Import finds contacts by name alone, so an element without one could not be matched
            // to anything.
            if (name.isEmpty())
                continue;
            TVtXmlNode *node = list->AddChild(ObjectName());
            SetAttrStr(node, A("ContactName"), name);
            SetAttrStr(node, A("ContactType"), NullToStr(q->Value(A("ContactType"))));
            SetAttrBool(node, A("IsPayee"), NullToBool(q->Value(A("IsPayee"))));
            SetAttrStr(node, A("StandardCode"), NullToStr(q->Value(A("StandardCode"))));
            SetAttrStr(node, A("FirstPY"), NullToStr(q->Value(A("FirstPY"))));
            // The order of the table is the order in which the attributes are set, following the
            // five above.
            for (const TCardAttr &c : CardAttrs()) {
                const QVariant value = q->Value(A(c.Attr));
                switch (c.Enc) {
                case TCardEnc::Text: SetAttrStr(node, A(c.Attr), NullToStr(value)); break;
                case TCardEnc::Bool: SetAttrBool(node, A(c.Attr), NullToBool(value)); break;
                case TCardEnc::Int: SetAttrInt(node, A(c.Attr), NullToInt(value)); break;
                }
            }
        }
        global.CloseSql(q);
    }

    // One working contact for the whole list, cleared for each element so
    // that no card field of one contact reaches the next.
    void XMLToObject(TVtXmlDocument &doc, const QString &rootName) override
    {
        const TVtXmlNode *list = FindList(doc, rootName);
        TGlobalObject &global = Global();
        TContact *contacts = global.ContactList();
        TContactItem work;
        // Without the list element in the document the pointer is null and the loop does not run.
        // The loop has no stop test.
        for (int i = 0; list && i < list->ChildCount(); ++i) {
            const TVtXmlNode *node = list->Child(i);
            Read(node, work);
            // The lookup uses the name as the working contact holds it after SetName, not the raw
            // attribute, so that it is compared in the form in which it will be stored.
            auto *found = static_cast<TContactItem *>(contacts->FindItemName(work.Name()));
            if (found) {
                // The file carries no contact group: the stored one stays.
                KeepGroup(found->ID(), work);
                // The list item is guarded before anything about it changes, as in the other
                // kinds.
                GuardItem(found);
                VtInTrans(global, kUnit, QStringLiteral("TContactXML.XMLToObject"), [&] {
                    // Read has set the ID to 0; without the found contact's ID the update would
                    // not be aimed at its row.
                    work.SetID(found->ID());
                    work.Update();
                });
                // Reached only when the transaction went through, so a failed update leaves the
                // list item with its former values.
                found->Assign(work);
                continue;
            }
            // A new contact enters the list before it is written, and Add runs on the list item
            // itself rather than on the shared working contact. That is why a failure has to take
            // the item out again.
            auto *item = contacts->Add<TContactItem>();
            try {
                VtInTrans(global, kUnit, QStringLiteral("TContactXML.XMLToObject"), [&] {
                    item->Assign(work);
                    item->Add();
                });
            } catch (...) {
                // Only an item that still has a place in the list is deleted.
                if (item->Index() >= 0)
                    contacts->Delete(item->Index());
                // The error goes on to the caller, and the elements after this one are not read.
                throw;
            }
        }
    }

private:
    // Fills the working contact from one element. It must overwrite or clear everything the
    // previous element left, because the same object serves the whole list.
    static void Read(const TVtXmlNode *node, TContactItem &work)
    {
        // After an update of contact 12 the working contact still holds ID 12; the next element
        // may be a new contact and must not start with it.
        work.SetID(0);
        work.SetName(GetAttrStr(node, A("ContactName")));
        work.SetContactType(GetAttrStr(node, A("ContactType")));
        // A missing attribute counts as true, unlike a present one, whose own value is taken.
        work.SetIsPayee(node->HasAttr(A("IsPayee")) ? GetAttrBool(node, A("IsPayee")) : true);
        work.SetStandardCode(GetAttrStr(node, A("StandardCode")));
        work.SetFirstPY(GetAttrStr(node, A("FirstPY")));
        TContactDetail &card = *work.ContactDetail();
        // The table covers only the fields that travel. The group fields are not among them, and
        // KeepGroup may have put the previous contact's group into this card, so the card is reset
        // before it is filled.
        card.InitValue();
        for (const TCardAttr &c : CardAttrs()) {
            switch (c.Enc) {
            // The dot binds tighter than the pointer-to-member operator, so this reads the pointer
            // from the table entry and then applies it to the card.
            case TCardEnc::Text: card.*c.Text = GetAttrStr(node, A(c.Attr)); break;
            case TCardEnc::Bool: card.*c.Flag = GetAttrBool(node, A(c.Attr)); break;
            case TCardEnc::Int: card.*c.Number = GetAttrInt(node, A(c.Attr)); break;
            }
        }
    }
    // Copies the group from the stored contact into the working one. It must run after Read, which
    // resets the card, and before Update, which writes the working card over the stored one.
    void KeepGroup(int contactId, TContactItem &work) const
    {
        // A separate item is loaded from the database by ID, so neither the list item nor the
        // fields just read from the file are disturbed.
        TContactItem stored;
        stored.LoadFromDbByID(contactId);
        const TContactDetail &from = *stored.ContactDetail();
        TContactDetail &to = *work.ContactDetail();
        to.TypeID = from.TypeID;
        to.TypeID0 = from.TypeID0;
        to.TypeID1 = from.TypeID1;
        to.TypeID2 = from.TypeID2;
        to.TypeID3 = from.TypeID3;
    }
};

// --- categories ----------------------------------------------------------------

class TInexCategoryXMLKind : public TInexCategoryXML
{
public:
    bool IsBuilt() const override { return true; }

    // The attribute names, odd capitals included, are the file format: NodeToObject reads them by
    // the same spelling. Name, type, GUID and UpdateTime are what an importing book needs to match
    // the category and to decide which side is newer.
    void ObjectToNode(TVtXmlNode *node, const TVtCollectionItem *value) override
    {
        const auto *c = static_cast<const TInexCategoryItem *>(value);
        SetAttrStr(node, A("Name"), c->Name());
        SetAttrInt(node, A("InexUsage"), c->InexUsage());
        SetAttrInt(node, A("CateGoryType"), c->CateGoryType());
        SetAttrStr(node, A("GroupName"), c->GroupName());
        SetAttrBool(node, A("Ordinary"), c->Ordinary());
        SetAttrBool(node, A("Levy"), c->Levy());
        SetAttrBool(node, A("HintLevy"), c->HintLevy());
        SetAttrStr(node, A("TaxItem"), c->TaxItem());
        SetAttrBool(node, A("Period"), c->Period());
        SetAttrBool(node, A("HintPeriod"), c->HintPeriod());
        SetAttrBool(node, A("Necessary"), c->Necessary());
        SetAttrBool(node, A("Hide"), c->Hide());
        SetAttrInt(node, A("UseCount"), c->UseCount());
        SetAttrInt(node, A("InexAttr"), c->InexAttr());
        SetAttrBool(node, A("UserDecide"), c->UserDecide());
        SetAttrStr(node, A("CashType"), c->CashType());
        SetAttrStr(node, A("Comment"), c->Comment());
        SetAttrStr(node, A("FastCode"), c->FastCode());
        SetAttrStr(node, A("GuidID"), c->GuidID());
        SetAttrDate(node, A("CreateTime"), c->CreateTime());
        SetAttrDate(node, A("UpdateTime"), c->UpdateTime());
    }

    void ObjectToXML(TVtXmlDocument &doc, const QString &rootName) override
    {
        TVtXmlNode *list = AddList(doc, rootName);
        const TInexCategory *categories = Global().InexCategoryList();
        for (int i = 0; i < categories->Count(); ++i)
            ObjectToNode(list->AddChild(ObjectName()), categories->Items(i));
    }

    // Each category is a transaction of its own, so those before a failing one are not undone by
    // its rollback, while those after it are not read.
    void XMLToObject(TVtXmlDocument &doc, const QString &rootName) override
    {
        const TVtXmlNode *list = FindList(doc, rootName);
        for (int i = 0; list && i < list->ChildCount(); ++i)
            NodeToObject(list->Child(i));
    }

    // Finds the book's category, leaves it if it is newer, and otherwise writes a working copy to
    // the database and then to the list item. A category not found goes the same way, with a
    // freshly appended item as its target.
    void NodeToObject(const TVtXmlNode *node) override
    {
        const QString name = GetAttrStr(node, A("Name"));
        const QString guid = GetAttrStr(node, A("GuidID"));
        const int type = GetAttrInt(node, A("CateGoryType"));
        const TDateTime updateTime = GetAttrDate(node, A("UpdateTime"));
        const TDateTime createTime = GetAttrDate(node, A("CreateTime"));
        TInexCategory *list = Global().InexCategoryList();
        // An empty GUID matches nothing: it is no identity.
        const bool hasGuid = !VtTrim(guid).isEmpty();
        TInexCategoryItem *target = nullptr;
        if (list->HasItemByName(name, type) || (hasGuid && list->HasItemByGuid(guid))) {
            // Name and type go first and the GUID is asked only when they give 0. Say the book
            // holds category 7 as "Food" and the file brings "Groceries" with the same GUID: the
            // name gives 0, the GUID gives 7, and category 7 is renamed. If another category
            // already had that name and type, that one would be the target instead.
            int id = list->GetIDByName(name, type);
            if (id == 0 && hasGuid)
                id = list->GetIDByGuid(guid);
            target = static_cast<TInexCategoryItem *>(list->FindItemID(id));
        }
        // The book's category is newer: it stays.
        if (target && target->UpdateTime() > updateTime)
            return;
        // Noted before the transaction fills in target, since the catch block must tell an
        // appended item from one the book already had. A category with the same UpdateTime as the
        // file's also gets here and is written again.
        const bool isNew = target == nullptr;
        TGlobalObject &global = Global();
        try {
            VtInTrans(global, kUnit, QStringLiteral("TInexCategoryXML.NodeToObject"), [&] {
                // The append happens inside the transaction body but assigns the outer target, so
                // the catch block can see it. The qualified call takes the base collection's Add,
                // whatever Add the category list may declare itself.
                if (isNew)
                    target = list->TVtCollection::Add<TInexCategoryItem>();
                else
                    GuardItem(target);
                // The changes are gathered on a copy, so an error while reading or writing leaves
                // the list item's fields as they were. Starting from the target also keeps what is
                // not set below, such as UserDecide.
                TInexCategoryItem work;
                work.Assign(*target);
                work.SetName(name);
                work.SetCateGoryType(type);
                work.SetInexUsage(GetAttrInt(node, A("InexUsage")));
                work.SetGroupName(GetAttrStr(node, A("GroupName")));
                work.SetOrdinary(GetAttrBool(node, A("Ordinary")));
                work.SetLevy(GetAttrBool(node, A("Levy")));
                work.SetHintLevy(GetAttrBool(node, A("HintLevy")));
                work.SetTaxItem(GetAttrStr(node, A("TaxItem")));
                work.SetPeriod(GetAttrBool(node, A("Period")));
                work.SetHintPeriod(GetAttrBool(node, A("HintPeriod")));
                work.SetNecessary(GetAttrBool(node, A("Necessary")));
                work.SetHide(GetAttrBool(node, A("Hide")));
                // The ledger lines of this book count uses as they are
                // posted: an update never lowers the book's count, so a
                // second import of the same file changes nothing.
                int useCount = GetAttrInt(node, A("UseCount"));
                // The book's count is read from the database rather than from the list item. With
                // 8 in the book, a file's 5 leaves 8 and a file's 9 gives 9; a new category takes
                // the file's count as it is.
                if (!isNew)
                    useCount = std::max(useCount, NullToInt(global.SqlOneValue(
                                                      QStringLiteral("SELECT UseCount FROM InexCategory WHERE CategoryID=:C"),
                                                      QVariantList{target->ID()})));
                work.SetUseCount(useCount);
                work.SetInexAttr(GetAttrInt(node, A("InexAttr")));
                work.SetCashType(GetAttrStr(node, A("CashType")));
                work.SetComment(GetAttrStr(node, A("Comment")));
                work.SetFastCode(GetAttrStr(node, A("FastCode")));
                work.SetGuidID(guid);
                // Both times come from the file, not from the moment of import, because UpdateTime
                // is what the next import compares.
                work.SetCreateTime(createTime);
                work.SetUpdateTime(updateTime);
                if (isNew)
                    work.Add();
                else
                    work.Update();
                // The list item follows only after the row was written, and for a new category
                // this is where it first receives its values.
                target->Assign(work);
            });
        } catch (...) {
            // Only an item appended by this call is removed. The target is still null if the
            // append itself failed, and a category the book already had stays in the list.
            if (isNew && target && target->Index() >= 0)
                list->Delete(target->Index());
            throw;
        }
    }
};

} // namespace

// Makes both kinds available under their numbers. The catalogue kinds register 0 to 2 and 5 to 8,
// so 3 and 17 do not collide with them. Each factory call creates a new object and hands it to the
// caller.
void VtRegisterDirectoryXML()
{
    VtRegisterXMLKind(3, [] { return new TInexCategoryXMLKind(); });
    VtRegisterXMLKind(17, [] { return new TContactXMLKind(); });
}
