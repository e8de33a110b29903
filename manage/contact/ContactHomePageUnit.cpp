/*
 * Fills the contact grid with the contacts of one type and the newest transaction date of each.
 * LoadData reads the joined query row by row into the grid, while BelongsHere and WriteContactRow
 * are the hooks through which the base page puts a saved card back into its row without a new
 * query. The cells are thus written in two places that must agree on columns and formats.
 * Commands, selection and the card come from TContactPage.
 */
#include "ContactHomePageUnit.h"

#include "VtGlobal.h"
#include "VtGrid.h"
#include "VtTBXControls.h"
#include "VtTranObjectContact.h"

namespace {

// The same text stands as a literal inside MembersSql; the two must change together, or a saved
// contact would be judged by another type than the one the query loads.
const QString FamilyType = QStringLiteral("家庭成员");

// The newest payee date of each name joins the members by exact name.
const QString MembersSql = QStringLiteral(
    " SELECT * FROM  (SELECT a.ContactID,a.ContactName,a.ContactType,a.IsPayee,b.Birthday,b.Phone1, "
    "b.Phone2,b.Phone4,b.Comment FROM Contact a INNER JOIN ContactDetail b ON a.ContactID=b.ContactID "
    "WHERE a.ContactID>0 AND a.ContactType='家庭成员') E  LEFT JOIN(SELECT  D.Payee,Max(C.TranDate) AS MaxDate "
    "FROM TranBill C,TranDetail D WHERE C.DetailID=D.DetailID   GROUP BY D.Payee) F ON E.ContactName=F.Payee");

} // namespace

TContactHomePage::TContactHomePage(QWidget *parent)
    : TContactPage(parent)
{
    setObjectName(QStringLiteral("ContactHomePage"));
    lblcommhead->setText(QStringLiteral("家庭成员"));
    // The base page reads and writes the hidden mark through this column, both for the toggle and
    // for its caption.
    SetHidedCol(colHidden);
    GridMaster->SetColCount(colCount);
    GridMaster->SetHeaders({QStringLiteral("代码"), QStringLiteral("名称"), QStringLiteral("生日"),
                            QStringLiteral("最近收支日期"), QStringLiteral("隐藏"), QStringLiteral("备注")});
    // Names, widths and the headers above follow the order of Col, so a new column needs its entry
    // at the same place in each. Width 0 keeps the ID out of sight while it still serves as row
    // key.
    const char *names[colCount] = {"ContactID", "ContactName", "Birthday", "MaxDate", "IsPayee", "Comment"};
    const int widths[colCount] = {0, 140, 100, 110, 50, 260};
    for (int c = 0; c < colCount; ++c) {
        GridMaster->SetColumnName(c, QString::fromLatin1(names[c]));
        GridMaster->SetColWidths(c, widths[c]);
    }
    for (int c : {colBirthday, colLastDate, colHidden})
        GridMaster->SetColumnAlignment(c, Qt::AlignCenter);
    GridMaster->SetEmptyText(QStringLiteral("还没有家庭成员：点击“新增”，在卡片上把类型选为“家庭成员”"));
}

// Row 0 holds the headings, so contacts start at row 1 and three members end with a row count of
// 4. Repainting is off while the rows grow.
void TContactHomePage::LoadData()
{
    TContactPage::LoadData();
    TGlobalObject &global = VtRequireGlobal();
    GridMaster->setUpdatesEnabled(false);
    GridMaster->ClearRows();
    GridMaster->SetRowCount(2);
    TVtQueryPtr q = global.OpenSql(MembersSql);
    int row = 0;
    for (q->First(); !q->Eof(); q->Next()) {
        ++row;
        GridMaster->SetRowCount(row + 1);
        const auto value = [&q](const char *name) { return q->Value(QString::fromLatin1(name)); };
        // Never a payee: no date; the empty-date mark shows nothing either.
        const QVariant last = value("MaxDate");
        QString lastText = last.isNull() || NullToStr(last).isEmpty() ? QString() : NullToDate(last).ToDateText();
        if (lastText == QLatin1String("1949-10-01"))
            lastText.clear();
        GridMaster->SetCells(colID, row, NullToStr(value("ContactID")));
        GridMaster->SetCells(colName, row, NullToStr(value("ContactName")));
        GridMaster->SetCells(colBirthday, row, NullToStr(value("Birthday")));
        GridMaster->SetCells(colLastDate, row, lastText);
        GridMaster->SetCells(colHidden, row, HiddenMark(NullToBool(value("IsPayee"))));
        GridMaster->SetCells(colComment, row, NullToStr(value("Comment")));
    }
    global.CloseSql(q);
    GridMaster->SetRowCount(row + 1);
    GridMaster->setUpdatesEnabled(true);
    // The caption depends on the mark in the selected row, which has just been rewritten.
    UpdateHideCaption();
}

bool TContactHomePage::BelongsHere(const TContactItem &AItem) const
{
    return AItem.ContactType() == FamilyType;
}

// The date column is left alone, as the item carries no transaction date.
void TContactHomePage::WriteContactRow(int ARow, const TContactItem &AItem)
{
    GridMaster->SetCells(colID, ARow, QString::number(AItem.ID()));
    GridMaster->SetCells(colName, ARow, AItem.Name());
    GridMaster->SetCells(colBirthday, ARow, AItem.ContactDetail()->BirthDay);
    GridMaster->SetCells(colHidden, ARow, HiddenMark(AItem.IsPayee()));
    GridMaster->SetCells(colComment, ARow, AItem.ContactDetail()->Comment);
}
