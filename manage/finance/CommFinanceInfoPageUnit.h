// The financial-information pages: one list page per reference table
// (bank cards, deposit and loan rates, institutions, insurance and trust
// products, warrants, securities fees, tax brackets), each with its edit
// dialog.
//
// The base TCommFinanceInfoPage owns one row object of the page's table
// (FIObject), takes the three commands from its permissions and the
// selection, turns a second click or Enter into add or update, and fills the
// grid from the table's column list (VtFinanceColumns), which the dialogs
// use too: a page and its dialog always name, head and format a column alike.
// A member page gives its row object, its query and its dialog launcher.
#pragma once

#include "BaseFinanceInfoPageUnit.h"
#include "VtUtils.h"

#include <QVariantList>
#include <functional>
#include <memory>

class TFinanceInfoBase;
class TVtQuery;

// How a cell shows its value: text as stored; a whole number, two decimals
// or the shortest decimal text, each empty for 0; an amount the table keeps
// as text (two decimals when it reads as a number, else as stored); a date
// as YYYY-MM-DD; an address as a link.
enum class TFinanceCellFormat { Text, Int, Dec2, Float, TextAmount, Date, Link };

struct TFinanceColumn
{
    QString Name;   // the grid column's name, which the dialogs write by
    QString Header;
    TFinanceCellFormat Format = TFinanceCellFormat::Text;
    int Width = 100; // 0: a hidden key column
    QString Field;  // the table's column, when it differs from Name
    QString FieldName() const { return Field.isEmpty() ? Name : Field; }
};

// The grid columns of a reference table (column 0 is always the hidden ID).
const QList<TFinanceColumn> &VtFinanceColumns(const QString &ATableName);
QString VtFinanceCellText(TFinanceCellFormat AFormat, const QVariant &AValue);
// Writes the query's current row into a grid row, column by column name.
void VtWriteFinanceRow(VtGrid *AGrid, int ARow, const QList<TFinanceColumn> &AColumns, TVtQuery &AQuery);

// A dialog launcher: the action, the page's row object, the page's grid and
// the grid row of the record (0 for an add). It puts the result straight
// into the grid.
using TFinanceDialogLauncher =
    std::function<void(TActionState AActionState, TFinanceInfoBase *AFIObject, VtGrid *AGrid, int ASenderRow)>;

class TCommFinanceInfoPage : public TBaseFinanceInfoPage
{
    Q_OBJECT
public:
    TCommFinanceInfoPage(std::unique_ptr<TFinanceInfoBase> AFIObject, TFinanceDialogLauncher ADialog,
                         QWidget *parent = nullptr);
    ~TCommFinanceInfoPage() override;

    TFinanceInfoBase *FIObject() const { return FFIObject.get(); }

protected:
    void LoadData() override;
    void AfterLoadData() override;
    void InitializeVcl() override;
    void DoAfterFirstClick(int ACol) override;
    void DoAfterSecondClick(int ACol) override;
    void AddRecord() override;
    void UpdateRecord() override;
    void DeleteRecord() override;

    // The page's query and its values; the table name is a constant of the
    // row class, never user text.
    virtual QString ListSql() const;
    virtual QVariantList ListParams() const { return {}; }
    // After each row is written (group rows, links).
    virtual void RowWritten(int ARow);
    // After the row object was cleared for a command, before its dialog
    // opens: a page puts back what the object needs of the page.
    virtual void AfterClear();

    // The grid row a group row is: drawn as the grid draws its group rows.
    void MarkGroupRow(int ARow);

private:
    std::unique_ptr<TFinanceInfoBase> FFIObject;
    TFinanceDialogLauncher FDialog;
};
