// The book's address book: every person or organisation the household deals
// with is a contact; a contact marked as payee is offered as the payee of
// transactions. Transactions keep the payee by name (TranDetail.Payee), so
// renaming a contact rewrites those names.
//
// The list holds the contacts without their cards; a card is loaded for one
// contact on demand (LoadFromDbByID).
#pragma once

#include "VtClasses.h"

#include <memory>

class TGlobalObject;

// The card of one contact: its group in the contact tree (TypeID and the path
// TypeID0..TypeID3 of TypeContact), names, telephones, three postal
// addresses, e-mail, dates and notes. Every field is public.
class TContactDetail : public TPersistent
{
public:
    TContactDetail();

    // IDs 0, texts empty, flags false, LogoFlag 0.
    void InitValue();
    void Assign(const TPersistent &source) override;

    // Inserts the card row (ContactID and every card column).
    void Add(TGlobalObject &global);
    // Rewrites every card column of the row of ContactID; a card row that is
    // missing is written anew, so the card is never lost silently.
    void Update(TGlobalObject &global);

    // Translate between the card's address and telephone labels and vCard
    // type codes.
    static QString AddressTypeCode(const QString &name);
    static QString AddressTypeName(const QString &code);
    static QString PhoneTypeCode(const QString &name);
    static QString PhoneTypeName(const QString &code);

    int ContactID = 0;
    int TypeID = 0;
    int TypeID0 = 0;
    int TypeID1 = 0;
    int TypeID2 = 0;
    int TypeID3 = 0;
    QString Gender;
    QString Family;
    QString Given;
    QString Organization;
    QString ContactUnit;
    QString Title;
    QString Phone1;
    QString Phone2;
    QString Phone3;
    QString Phone4;
    QString AddressType1;
    QString PostalCode1;
    QString Region1;
    QString Locality1;
    QString Street1;
    QString Country1;
    QString AddressType2;
    QString PostalCode2;
    QString Region2;
    QString Locality2;
    QString Street2;
    QString Country2;
    QString AddressType3;
    QString PostalCode3;
    QString Region3;
    QString Locality3;
    QString Street3;
    QString Country3;
    QString Email1;
    QString Email2;
    QString Email3;
    QString Url;
    QString ImNumber;
    QString Extended;
    QString Role;
    QString Spouse;
    QString NickName;
    QString Prefix;
    QString Suffix;
    QString BirthDay;
    bool AlertBirthDay = false;
    QString Anniversary;
    bool AlertAnniversary = false;
    QString OpenBank;
    QString AccountNumber;
    QString Manager;
    QString Assistant;
    QString Hobby;
    QString Specialty;
    QString FamilyMembers;
    QString Misc1;
    QString Misc2;
    QString Misc3;
    QString Misc4;
    QString Misc5;
    QString Misc6;
    QString Misc7;
    QString Misc8;
    QString Misc9;
    QString Misc10;
    QString PhotoDir;
    int LogoFlag = 0;
    QString Attachment;
    QString Comment;
};

class TContactItem : public TVtCollectionItem
{
public:
    TContactItem();
    ~TContactItem() override;

    // Copies the five properties and the card, then the item identity.
    void Assign(const TPersistent &source) override;
    // A new ContactID (largest + 1), the Contact row and the card row.
    void Add() override;
    // Both rows; transactions that name the contact as payee keep the name.
    void Delete() override;
    void Update() override;

    // Loads the contact and its card. A contact whose card row is missing
    // keeps its own name and properties with an empty card; an ID without a
    // contact gives empty values and ID 0.
    void LoadFromDbByID(int contactId);

    const QString &ContactType() const { return FContactType; }
    void SetContactType(const QString &value) { FContactType = value; }
    bool IsPayee() const { return FIsPayee; }
    void SetIsPayee(bool value) { FIsPayee = value; }
    const QString &StandardCode() const { return FStandardCode; }
    void SetStandardCode(const QString &value) { FStandardCode = value; }
    // The upper-case first letter of the name's pinyin, for quick search.
    const QString &FirstPY() const { return FFirstPY; }
    void SetFirstPY(const QString &value) { FFirstPY = value; }
    TContactDetail *ContactDetail() const { return FContactDetail.get(); }

    // The global object of the owning list, else that of the open book;
    // raises when there is none.
    TGlobalObject &Global() const;

private:
    QString FContactType;
    bool FIsPayee = true;
    QString FStandardCode;
    QString FFirstPY;
    std::unique_ptr<TContactDetail> FContactDetail;
};

class TContact : public TVtCollection
{
public:
    // A list of the given book; with none, the list works on the open book.
    explicit TContact(TGlobalObject *global = nullptr);

    // Every contact with an ID above 0, in the order the book returns them;
    // the cards stay empty.
    void LoadFromDB() override;
    TContactItem *Items(int index) const { return static_cast<TContactItem *>(TVtCollection::Items(index)); }

    // Adds a payee by name (trimmed); nothing for a blank name or one that a
    // contact already has.
    void QuickAdd(const QString &name, const QString &type);
    // Gives every transaction, plan and batch-template row whose payee is
    // the old name the new one (VtRenameTranLabel); the caller holds the
    // database transaction.
    void RenameTranDetail(const QString &oldName, const QString &newName);
    // Shows (true) or hides a contact in the payee pickers: writes
    // Contact.IsPayee alone, in one transaction, and then the list item's
    // flag when the list holds it. The card row is never rewritten, since the
    // list's items do not carry their cards.
    void SetPayeeFlag(int contactId, bool isPayee);
    // The name of a contact group; empty when there is none.
    QString GetTypeName(int typeId);

    // The global object the list works on; raises when there is none.
    TGlobalObject &Global() const;

private:
    TGlobalObject *FGlobal;
};
