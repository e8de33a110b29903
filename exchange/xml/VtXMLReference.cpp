// The eight financial reference tables in the book-exchange XML: fee
// schedules, bank cards, institutions, taxes, warrants, deposit and loan
// rates, insurance and trust products.
//
// Each attribute is the column of the same name, the row's UpdateDate too
// (a row of a file without it gets the moment of import). Rows below
// SC_FIUserLow are the system's: the six split kinds export only the user's
// rows in a book export, and their net update replaces the system rows; taxes
// and rates always travel whole, so their import also replaces the system
// rows. A user row is matched by ItemName (fee schedules within their own
// schedule). One working record serves the whole list; every row stands
// alone, inside the driver's run.
#include "VtXMLKinds.h"

#include "VtAccount.h"
#include "VtFinanceInfo.h"
#include "VtGlobal.h"
#include "VtXML.h"

#include <functional>

namespace {

enum class TEnc { Str, Int, Curr, Date, Bool, Account };

// One attribute: its name, its encoding and where the working record keeps it.
template <class R>
struct TField
{
    QString Attr;
    TEnc Enc;
    std::function<void(R &, const TVtXmlNode *)> Read;
};

template <class R>
TField<R> Str(const char *attr, QString R::*member)
{
    const QString a = QString::fromLatin1(attr);
    return {a, TEnc::Str, [a, member](R &r, const TVtXmlNode *n) { r.*member = GetAttrStr(n, a); }};
}
template <class R>
TField<R> Int(const char *attr, int R::*member)
{
    const QString a = QString::fromLatin1(attr);
    return {a, TEnc::Int, [a, member](R &r, const TVtXmlNode *n) { r.*member = GetAttrInt(n, a); }};
}
template <class R>
TField<R> Curr(const char *attr, Money R::*member)
{
    const QString a = QString::fromLatin1(attr);
    return {a, TEnc::Curr, [a, member](R &r, const TVtXmlNode *n) { r.*member = GetAttrCurr(n, a); }};
}
template <class R>
TField<R> Date(const char *attr, TDateTime R::*member)
{
    const QString a = QString::fromLatin1(attr);
    return {a, TEnc::Date, [a, member](R &r, const TVtXmlNode *n) { r.*member = GetAttrDate(n, a); }};
}
template <class R>
TField<R> Bool(const char *attr, bool R::*member)
{
    const QString a = QString::fromLatin1(attr);
    return {a, TEnc::Bool, [a, member](R &r, const TVtXmlNode *n) { r.*member = GetAttrBool(n, a); }};
}

// The date the row was last changed: a file of an older writer has none,
// and the row then takes the moment of the import.
template <class R>
TField<R> UpdateDate()
{
    const QString a = QStringLiteral("UpdateDate");
    return {a, TEnc::Date, [a](R &r, const TVtXmlNode *n) {
                if (!GetAttrStr(n, a).trimmed().isEmpty())
                    r.UpdateDate = GetAttrDate(n, a);
            }};
}

// "ID" first, "Comment", "SystemData" and the row's date last, as every
// table has them.
template <class R>
QList<TField<R>> Framed(const QList<TField<R>> &middle)
{
    QList<TField<R>> fields{Int<R>("ID", &R::ID)};
    fields << middle << Str<R>("Comment", &R::Comment) << Bool<R>("SystemData", &R::SystemData) << UpdateDate<R>();
    return fields;
}

// The securities account (type 20) of exactly that name; 0, the default
// schedule, when the book has none.
int FeeAccountID(TGlobalObject &global, const QString &name)
{
    const TAcctBasicItem *acct = AcctList(global)->FindItemByNameType(name, 20);
    return acct && acct->Name() == name ? acct->ID() : 0;
}

struct TReferenceTable
{
    QString Table;
    QString HintType;
    bool Split;         // system and user rows exported apart
    bool RemoveOnImport; // a book import replaces the system rows too
    bool Pumps;         // the message loop runs after each row
};

template <class TBase, class R>
class TReferenceXMLKind : public TBase
{
public:
    TReferenceXMLKind(TReferenceTable table, QList<TField<R>> fields) : FTable(std::move(table)), FFields(std::move(fields)) {}

    bool IsBuilt() const override { return true; }

    void ObjectToXML(TVtXmlDocument &doc, const QString &rootName) override
    {
        TGlobalObject &global = TBase::Global();
        TVtXmlNode *list = TBase::AddList(doc, rootName);
        QString sql = QStringLiteral("SELECT * FROM ") + FTable.Table;
        QVariant params;
        if (FTable.Split) {
            sql += TBase::OnlyExportSys() ? QStringLiteral(" WHERE ID<:ID") : QStringLiteral(" WHERE ID>=:ID");
            params = QVariantList{global.Code().SC_FIUserLow()};
        }
        auto q = global.OpenSql(sql, params);
        for (q->First(); !q->Eof(); q->Next()) {
            TVtXmlNode *node = list->AddChild(TBase::ObjectName());
            for (const TField<R> &f : FFields)
                WriteField(global, node, f, *q);
        }
        global.CloseSql(q);
    }

    void XMLImport(TVtXmlDocument &doc) override { Load(doc, FTable.RemoveOnImport); }
    void NetUpdate(TVtXmlDocument &doc) override { Load(doc, true); }

    void XMLToObject(TVtXmlDocument &doc, const QString &rootName) override
    {
        const TVtXmlNode *list = TBase::FindList(doc, rootName);
        R record;
        for (int i = 0; list && i < list->ChildCount(); ++i) {
            if (!TBase::CanContinueImport())
                return;
            const TVtXmlNode *node = list->Child(i);
            record.Clear();
            for (const TField<R> &f : FFields)
                ReadField(node, f, record);
            record.Import();
            TBase::NetUpdateHint(FTable.HintType, record.ItemName);
            if (FTable.Pumps)
                TBase::PumpEvents();
        }
    }

private:
    // A file without the list holds nothing of the kind: the book's system
    // rows stay.
    void Load(TVtXmlDocument &doc, bool removeSystem)
    {
        if (!TBase::FindList(doc, TBase::ListName()))
            return;
        if (removeSystem) {
            R record;
            record.DeleteAllSystem();
        }
        XMLToObject(doc, TBase::ListName());
    }

    void WriteField(TGlobalObject &global, TVtXmlNode *node, const TField<R> &f, TVtQuery &q) const
    {
        switch (f.Enc) {
        case TEnc::Str: SetAttrStr(node, f.Attr, NullToStr(q.Value(f.Attr))); break;
        case TEnc::Int: SetAttrInt(node, f.Attr, NullToInt(q.Value(f.Attr))); break;
        case TEnc::Curr: SetAttrCurr(node, f.Attr, NullToCurr(q.Value(f.Attr))); break;
        case TEnc::Date: SetAttrDate(node, f.Attr, NullToDateTime(q.Value(f.Attr))); break;
        case TEnc::Bool: SetAttrBool(node, f.Attr, NullToBool(q.Value(f.Attr))); break;
        case TEnc::Account:
            // A system file names no account of any book.
            if (!TBase::OnlyExportSys())
                SetAttrStr(node, f.Attr, AcctList(global)->GetNameByID(NullToInt(q.Value(QStringLiteral("AcctFeeID")))));
            break;
        }
    }
    void ReadField(const TVtXmlNode *node, const TField<R> &f, R &record) const
    {
        if (f.Enc != TEnc::Account) {
            f.Read(record, node);
            return;
        }
        if constexpr (std::is_same_v<R, TFISecurityFee>)
            record.AcctFeeID = node->HasAttr(f.Attr) ? FeeAccountID(TBase::Global(), GetAttrStr(node, f.Attr)) : 0;
    }

    TReferenceTable FTable;
    QList<TField<R>> FFields;
};

using R1 = TFISecurityFee;
using R2 = TFIBankCard;
using R3 = TFICompany;
using R4 = TFITax;
using R5 = TFISecuRight;
using R6 = TFIBankRate;
using R7 = TFIInsure;
using R8 = TFIIntrust;

TObjectXMLItem *SecuFeeKind()
{
    QList<TField<R1>> middle{{QStringLiteral("AcctName"), TEnc::Account, {}}, Str<R1>("ItemName", &R1::ItemName)};
    middle << Curr<R1>("BuyTaxRate", &R1::BuyTaxRate) << Curr<R1>("SellTaxRate", &R1::SellTaxRate)
           << Curr<R1>("BuyCommRate", &R1::BuyCommRate) << Curr<R1>("MinBuyComm", &R1::MinBuyComm)
           << Curr<R1>("SellCommRate", &R1::SellCommRate) << Curr<R1>("MinSellComm", &R1::MinSellComm)
           << Curr<R1>("SpecialFee", &R1::SpecialFee) << Curr<R1>("AccountRate", &R1::AccountRate)
           << Curr<R1>("MinAccount", &R1::MinAccount) << Curr<R1>("SettleRate", &R1::SettleRate)
           << Curr<R1>("MaxSettle", &R1::MaxSettle) << Curr<R1>("ManageRate", &R1::ManageRate);
    return new TReferenceXMLKind<TSecuFeeXML, R1>(
        {QStringLiteral("InfoSecurityFee"), QStringLiteral("证券交易费率"), true, false, false}, Framed(middle));
}

TObjectXMLItem *BankCardKind()
{
    return new TReferenceXMLKind<TBankCardXML, R2>(
        {QStringLiteral("InfoBankCard"), QStringLiteral("银行卡"), true, false, true},
        Framed<R2>({Str<R2>("StandardCode", &R2::StandardCode), Str<R2>("ItemName", &R2::ItemName),
                    Str<R2>("BankName", &R2::BankName), Str<R2>("CardType", &R2::CardType),
                    Int<R2>("AnnualFee", &R2::AnnualFee), Int<R2>("MaxOverdraft", &R2::MaxOverdraft),
                    Int<R2>("OverdraftDay", &R2::OverdraftDay)}));
}

TObjectXMLItem *CompanyKind()
{
    return new TReferenceXMLKind<TCompanyXML, R3>(
        {QStringLiteral("InfoCompany"), QStringLiteral("公司机构"), true, false, true},
        Framed<R3>({Str<R3>("StandardCode", &R3::StandardCode), Str<R3>("ItemName", &R3::ItemName),
                    Str<R3>("ShortName", &R3::ShortName), Str<R3>("Address", &R3::Address),
                    Str<R3>("ContactTel", &R3::ContactTel), Str<R3>("ServiceTel", &R3::ServiceTel),
                    Str<R3>("URL", &R3::URL), Str<R3>("Capital", &R3::Capital), Str<R3>("WorkType", &R3::WorkType),
                    Str<R3>("Flag", &R3::Flag)}));
}

TObjectXMLItem *TaxKind()
{
    return new TReferenceXMLKind<TTaxXML, R4>(
        {QStringLiteral("InfoTax"), QStringLiteral("税种及税率"), false, true, false},
        Framed<R4>({Str<R4>("StandardCode", &R4::StandardCode), Str<R4>("ItemName", &R4::ItemName),
                    Int<R4>("ItemClass", &R4::ItemClass), Int<R4>("BottomAmount", &R4::BottomAmount),
                    Int<R4>("TopAmount", &R4::TopAmount), Int<R4>("TaxRate", &R4::TaxRate),
                    Str<R4>("TaxBase", &R4::TaxBase), Int<R4>("DeductAmount", &R4::DeductAmount)}));
}

TObjectXMLItem *SecuRightKind()
{
    return new TReferenceXMLKind<TSecuRightXML, R5>(
        {QStringLiteral("InfoSecuRight"), QStringLiteral("权证资料"), true, false, false},
        Framed<R5>({Str<R5>("StandardCode", &R5::StandardCode), Str<R5>("ItemName", &R5::ItemName),
                    Str<R5>("RightAttr", &R5::RightAttr), Curr<R5>("RightPrice", &R5::RightPrice),
                    Curr<R5>("RightPercent", &R5::RightPercent), Date<R5>("BeginDate", &R5::BeginDate),
                    Date<R5>("EndDate", &R5::EndDate), Str<R5>("GoalCode", &R5::GoalCode),
                    Str<R5>("GoalName", &R5::GoalName), Str<R5>("RightWay", &R5::RightWay),
                    Curr<R5>("Quantity", &R5::Quantity), Str<R5>("SettleWay", &R5::SettleWay),
                    Curr<R5>("SettlePrice", &R5::SettlePrice)}));
}

TObjectXMLItem *BankRateKind()
{
    return new TReferenceXMLKind<TBankRateXML, R6>(
        {QStringLiteral("InfoBankRate"), QStringLiteral("存贷款利率"), false, true, false},
        Framed<R6>({Str<R6>("StandardCode", &R6::StandardCode), Str<R6>("ItemName", &R6::ItemName),
                    Str<R6>("CurrName", &R6::CurrName), Str<R6>("CurrCode", &R6::CurrCode),
                    Curr<R6>("YearRate", &R6::YearRate), Int<R6>("CalcMonth", &R6::CalcMonth),
                    Str<R6>("BrFlag", &R6::BrFlag), Str<R6>("BrType", &R6::BrType), Str<R6>("BrTime", &R6::BrTime)}));
}

TObjectXMLItem *InsureKind()
{
    return new TReferenceXMLKind<TInsureXML, R7>(
        {QStringLiteral("InfoInsure"), QStringLiteral("保险产品"), true, false, true},
        Framed<R7>({Str<R7>("StandardCode", &R7::StandardCode), Str<R7>("ItemName", &R7::ItemName),
                    Str<R7>("InsureType", &R7::InsureType), Str<R7>("Company", &R7::Company),
                    Str<R7>("YearsOld", &R7::YearsOld), Str<R7>("FeeWay", &R7::FeeWay),
                    Str<R7>("InsureTerm", &R7::InsureTerm), Str<R7>("Feature", &R7::Feature),
                    Str<R7>("Liability", &R7::Liability)}));
}

TObjectXMLItem *IntrustKind()
{
    return new TReferenceXMLKind<TIntrustXML, R8>(
        {QStringLiteral("InfoIntrust"), QStringLiteral("信托产品"), true, false, true},
        Framed<R8>({Str<R8>("StandardCode", &R8::StandardCode), Str<R8>("ItemName", &R8::ItemName),
                    Str<R8>("Company", &R8::Company), Str<R8>("Country", &R8::Country),
                    Str<R8>("TrustTerm", &R8::TrustTerm), Str<R8>("MinAmount", &R8::MinAmount),
                    Str<R8>("MarginRate", &R8::MarginRate)}));
}

} // namespace

void VtRegisterReferenceXML()
{
    VtRegisterXMLKind(9, SecuFeeKind);
    VtRegisterXMLKind(10, BankCardKind);
    VtRegisterXMLKind(11, CompanyKind);
    VtRegisterXMLKind(12, TaxKind);
    VtRegisterXMLKind(13, SecuRightKind);
    VtRegisterXMLKind(14, BankRateKind);
    VtRegisterXMLKind(15, InsureKind);
    VtRegisterXMLKind(16, IntrustKind);
}
