/*
 * Builds each financial reference page by handing the common list page a fresh row object and the
 * launcher of the matching edit dialog. Three pages need no more than that; the others override
 * small hooks for the query, its parameters, the marking of heading rows or the state of the row
 * object. The company and securities-fee pages also depend on the business tag, which picks the
 * institution kind or the account whose schedule is listed. Both copy that choice into the shared
 * row object, so the row a dialog works on belongs to the list on screen.
 */
#include "FinanceInfoPages.h"

#include "FinanceInfoDialogs.h"
#include "VtAccount.h"
#include "VtFinanceInfo.h"
#include "VtGlobal.h"
#include "VtGrid.h"
#include "VtTBXControls.h"
#include "VtTheme.h"

namespace {

// The page receives the row only as its base type. The casts to TFICompany and TFISecurityFee
// further down hold because those two pages ask for exactly these classes here.
template <class Row>
std::unique_ptr<TFinanceInfoBase> NewRow()
{
    return std::make_unique<Row>();
}

} // namespace

// ---------------------------------------------------------------------------

TFiBankCardPage::TFiBankCardPage(QWidget *parent)
    : TCommFinanceInfoPage(NewRow<TFIBankCard>(), ShowFIBankCardDialog, parent)
{
    setObjectName(QStringLiteral("FiBankCardPage"));
}

QString TFiBankCardPage::ListSql() const
{
    // The clause is added as plain text, so it fits only while the base statement ends without an
    // ORDER BY of its own.
    return TCommFinanceInfoPage::ListSql() + QStringLiteral(" ORDER BY ID");
}

// ---------------------------------------------------------------------------

TFIBankRatePage::TFIBankRatePage(QWidget *parent)
    : TCommFinanceInfoPage(NewRow<TFIBankRate>(), ShowFIBankRateDialog, parent)
{
    setObjectName(QStringLiteral("FIBankRatePage"));
}

void TFIBankRatePage::RowWritten(int ARow)
{
    // The type is read back from the grid cell, so the row's cells must be filled before this
    // runs.
    if (GridMaster->Cells(GridMaster->ColumnByName(QStringLiteral("BrType")), ARow).isEmpty())
        MarkGroupRow(ARow);
}

// ---------------------------------------------------------------------------

TFICompanyPage::TFICompanyPage(QWidget *parent)
    : TCommFinanceInfoPage(NewRow<TFICompany>(), ShowFICompanyDialog, parent)
{
    setObjectName(QStringLiteral("FICompanyPage"));
    // Until a business tag is taken, the page stands for the kind that a fresh row object carries.
    FFlag = static_cast<TFICompany *>(FIObject())->Flag;
    lblcommhead->setText(FFlag);
}

QString TFICompanyPage::FlagOfBusinessTag(int ATag)
{
    // These texts are data as well as headings: ListParams compares them with InfoCompany.Flag, so
    // a changed text would no longer find its rows.
    switch (ATag) {
    case 0:
        return QStringLiteral("银行机构");
    case 1:
        return QStringLiteral("证券公司");
    case 2:
        return QStringLiteral("基金公司");
    case 3:
        return QStringLiteral("信托公司");
    case 4:
        return QStringLiteral("保险公司");
    default:
        return QString();
    }
}

void TFICompanyPage::TakeFlag()
{
    const QString flag = FlagOfBusinessTag(BusinessTag());
    // A tag without a kind, such as 7, leaves the previous kind in force; tag 3 switches to
    // "信托公司". The row object is set in both cases.
    if (!flag.isEmpty())
        FFlag = flag;
    static_cast<TFICompany *>(FIObject())->Flag = FFlag;
}

void TFICompanyPage::ActivatePage()
{
    // The kind goes first because ListParams reads FFlag; a list loaded during the activation then
    // already shows the new kind.
    TakeFlag();
    TCommFinanceInfoPage::ActivatePage();
}

void TFICompanyPage::InitializeVcl()
{
    TCommFinanceInfoPage::InitializeVcl();
    lblcommhead->setText(FFlag);
}

QString TFICompanyPage::ListSql() const
{
    // :Flag takes the single value of ListParams, and the base statement must not carry a WHERE
    // already.
    return TCommFinanceInfoPage::ListSql() + QStringLiteral(" WHERE Flag=:Flag");
}

QVariantList TFICompanyPage::ListParams() const
{
    return {FFlag};
}

// Clear resets the kind to banks: an institution added here is of this
// page's kind.
void TFICompanyPage::AfterClear()
{
    static_cast<TFICompany *>(FIObject())->Flag = FFlag;
}

// ---------------------------------------------------------------------------

TFIInsurePage::TFIInsurePage(QWidget *parent)
    : TCommFinanceInfoPage(NewRow<TFIInsure>(), ShowFIInsureDialog, parent)
{
    setObjectName(QStringLiteral("FIInsurePage"));
}

TFIIntrustPage::TFIIntrustPage(QWidget *parent)
    : TCommFinanceInfoPage(NewRow<TFIIntrust>(), ShowFIIntrustDialog, parent)
{
    setObjectName(QStringLiteral("FIIntrustPage"));
}

TFISecuRightPage::TFISecuRightPage(QWidget *parent)
    : TCommFinanceInfoPage(NewRow<TFISecuRight>(), ShowFISecuRightDialog, parent)
{
    setObjectName(QStringLiteral("FISecuRightPage"));
}

// ---------------------------------------------------------------------------

TFISecurityFeePage::TFISecurityFeePage(QWidget *parent)
    : TCommFinanceInfoPage(NewRow<TFISecurityFee>(), ShowFISecurityFeeDialog, parent)
{
    setObjectName(QStringLiteral("FISecurityFeePage"));
}

void TFISecurityFeePage::CopyDefaultSchedule(int AAcctID)
{
    TGlobalObject &global = VtRequireGlobal();
    VtInTrans(global, QStringLiteral("FinanceInfoPages"), QStringLiteral("TFISecurityFeePage.LoadData"), [&] {
        // AcctFeeID 0 marks the default schedule, the source of each copy. If it has no rows,
        // nothing is inserted and the account's list stays empty.
        TVtQueryPtr q = global.OpenSql(QStringLiteral("SELECT * FROM InfoSecurityFee WHERE AcctFeeID=0 ORDER BY ID"));
        QList<QVariantList> rows;
        const QStringList names = q->FieldNames();
        for (q->First(); !q->Eof(); q->Next()) {
            QVariantList values;
            for (const QString &name : names)
                values << q->Value(name);
            rows << values;
        }
        // All rows are held in memory by now, so the read is closed before the same table is
        // written.
        global.CloseSql(q);
        // Every column by its name; the names are the table's own.
        QStringList marks;
        // Three columns give ":p0,:p1,:p2". The values were collected in the order of names, so
        // position i fits both the column and its mark.
        for (int i = 0; i < names.size(); ++i)
            marks << QStringLiteral(":p%1").arg(i);
        const QString sql = QStringLiteral("INSERT INTO InfoSecurityFee (") + names.join(QLatin1Char(','))
                            + QStringLiteral(") VALUES (") + marks.join(QLatin1Char(',')) + QStringLiteral(")");
        // The next free ID is asked for once and then counted on here: starting at 41, three
        // copied rows get 41, 42 and 43.
        int next = global.Code().SecurityFreeNextID();
        for (QVariantList values : rows) {
            for (int i = 0; i < names.size(); ++i) {
                // Only the key and the owning account change; the other columns keep the default's
                // values. Case is ignored because the names come as the database spells them.
                if (names[i].compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0)
                    values[i] = next++;
                else if (names[i].compare(QLatin1String("AcctFeeID"), Qt::CaseInsensitive) == 0)
                    values[i] = AAcctID;
            }
            global.ExecSql(sql, values);
        }
    });
}

void TFISecurityFeePage::LoadData()
{
    const int acctId = BusinessTag();
    // Tag 0 is the default schedule itself and is never copied. The count keeps an account that
    // already has rows from getting a second set.
    if (acctId > 0
        && NullToInt(VtRequireGlobal().SqlOneValue(
               QStringLiteral("SELECT Count(*) FROM InfoSecurityFee WHERE AcctFeeID=:ID"), QVariantList{acctId}))
               == 0)
        CopyDefaultSchedule(acctId);
    // Set before the base loads, so the row object already belongs to the schedule being listed.
    static_cast<TFISecurityFee *>(FIObject())->AcctFeeID = acctId;
    TCommFinanceInfoPage::LoadData();
}

void TFISecurityFeePage::InitializeVcl()
{
    TCommFinanceInfoPage::InitializeVcl();
    TGlobalObject &global = VtRequireGlobal();
    const int acctId = BusinessTag();
    // Tags below the account range, such as the default schedule's 0, keep the heading the base
    // gave; so does an account whose name comes back empty.
    if (acctId >= global.Code().SC_AccountLow()) {
        const QString name = NullToStr(
            global.SqlOneValue(QStringLiteral("SELECT AcctName FROM AcctBasic WHERE AcctID=:ID"), QVariantList{acctId}));
        if (!name.isEmpty())
            lblcommhead->setText(name);
    }
}

QString TFISecurityFeePage::ListSql() const
{
    return QStringLiteral("SELECT * FROM InfoSecurityFee WHERE AcctFeeID=:FeeID order by ID");
}

QVariantList TFISecurityFeePage::ListParams() const
{
    return {BusinessTag()};
}

// The schedule shown is the one a command concerns.
void TFISecurityFeePage::AfterClear()
{
    static_cast<TFISecurityFee *>(FIObject())->AcctFeeID = BusinessTag();
}

// ---------------------------------------------------------------------------

TFITaxPage::TFITaxPage(QWidget *parent)
    : TCommFinanceInfoPage(NewRow<TFITax>(), ShowFITaxDialog, parent)
{
    setObjectName(QStringLiteral("FITaxPage"));
}

void TFITaxPage::RowWritten(int ARow)
{
    // The cell holds text, so level 0 is compared as the string "0"; an empty cell is not a
    // heading.
    if (GridMaster->Cells(GridMaster->ColumnByName(QStringLiteral("ItemClass")), ARow) == QLatin1String("0"))
        MarkGroupRow(ARow);
}
