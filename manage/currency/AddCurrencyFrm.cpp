/*
 * Offers the reference currencies whose StandardCode is not yet in ObjeCurrency and adds the
 * chosen one to the book's currency list. The constructor only builds the controls, so InitForm
 * has to run before there is anything to choose. OK leads to AddItem, which checks the row and the
 * rate, gathers the input in FTempObject, copies that into a new list item and stores it in a
 * transaction. The item ends up in FDlResult, and the dialog closes only when there is one.
 */
#include "AddCurrencyFrm.h"

#include "CurrencyShared.h"
#include "VtCalcEdit.h"
#include "VtDateEdit.h"
#include "VtGlobal.h"
#include "VtGrid.h"
#include "VtTheme.h"
#include "VtTranObjectCurrency.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

TAddCurrencyForm::TAddCurrencyForm(QWidget *parent)
    : TModalForm(parent)
    , FTempObject(std::make_unique<TCurrencyItem>())
{
    setObjectName(QStringLiteral("AddCurrencyForm"));
    TopicID = QStringLiteral("TCurrency");
    SetFormTitle(QStringLiteral("增加货币"));

    auto *body = new QVBoxLayout(TitleBar);
    auto *caption = new QLabel(QStringLiteral("请选择要新增的货币："), TitleBar);
    caption->setObjectName(QStringLiteral("lblselect"));
    body->addWidget(caption);
    auto *pick = new QHBoxLayout;
    GridMaster = new VtGrid(TitleBar);
    GridMaster->setObjectName(QStringLiteral("GridMaster"));
    GridMaster->SetColCount(4);
    GridMaster->SetHeaders({QStringLiteral("货币代码"), QStringLiteral("名称"), QStringLiteral("单位"),
                            QStringLiteral("内部编码")});
    GridMaster->SetColWidths(colCode, 80);
    GridMaster->SetColWidths(colName, 150);
    GridMaster->SetColWidths(colUnit, 60);
    // Hidden by its zero width, yet needed: AddItem reads the currency's ID from this column.
    GridMaster->SetColWidths(colID, 0);
    GridMaster->SetColumnAlignment(colCode, Qt::AlignHCenter | Qt::AlignVCenter);
    GridMaster->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridMaster->setSelectionMode(QAbstractItemView::SingleSelection);
    GridMaster->SetEmptyText(QStringLiteral("账簿已包含全部可选货币"));
    GridMaster->setMinimumSize(330, 260);
    pick->addWidget(GridMaster, 1);
    lblnote = new QLabel(QStringLiteral("找不到所需要的货币？请以货币代码为“XXX”，名称为“自定义”的替代，"
                                        "增加过后您可以修改相应名称。"),
                         TitleBar);
    lblnote->setObjectName(QStringLiteral("lblnote"));
    lblnote->setWordWrap(true);
    lblnote->setFixedWidth(150);
    lblnote->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    VtSetTextRole(lblnote, QStringLiteral("secondary"));
    pick->addWidget(lblnote, 0, Qt::AlignTop);
    body->addLayout(pick, 1);
    QFormLayout *form = new QFormLayout;
    // Creates both editors and sets the two pointers, so it must come before the rows and the tab
    // order that use them.
    VtNewCurrencyRateFields(this, cdepricedate, cceprice);
    form->addRow(VtFormLabel(QStringLiteral("汇率日期")), cdepricedate);
    form->addRow(VtFormLabel(QStringLiteral("汇率")), cceprice);
    body->addLayout(form);
    AddButtonBar();
    setTabOrder(GridMaster, cdepricedate);
    setTabOrder(cdepricedate, cceprice);
    GridMaster->setFocus();
}

// Defined here, where TCurrencyItem is a complete type; the header only declares it, and the
// unique_ptr member needs the full type to delete it.
TAddCurrencyForm::~TAddCurrencyForm() = default;

void TAddCurrencyForm::InitForm()
{
    SetFormTitle(QStringLiteral("增加货币"));
    TGlobalObject &global = VtRequireGlobal();
    TVtQueryPtr q = global.OpenSql(QStringLiteral("SELECT * FROM InfoCurrency WHERE StandardCode NOT IN "
                                                  "(SELECT StandardCode FROM ObjeCurrency) ORDER BY CurrID"));
    int rows = 0;
    GridMaster->SetRowCount(2);
    for (q->First(); !q->Eof(); q->Next()) {
        ++rows;
        // Row 0 is the header. The grid starts with 2 rows, so the first currency fits in row 1,
        // and the second raises the count to 3.
        if (GridMaster->RowCount() <= rows)
            GridMaster->SetRowCount(rows + 1);
        GridMaster->SetCells(colCode, rows, NullToStr(q->Value(QStringLiteral("StandardCode"))));
        GridMaster->SetCells(colName, rows, NullToStr(q->Value(QStringLiteral("CurrName"))));
        GridMaster->SetCells(colUnit, rows, NullToStr(q->Value(QStringLiteral("CurrUnit"))));
        GridMaster->SetCells(colID, rows, QString::number(NullToInt(q->Value(QStringLiteral("CurrID")))));
    }
    global.CloseSql(q);
    // Trims what is left over, including the blank row when every reference currency is already in
    // the book.
    GridMaster->SetRowCount(rows + 1);
    if (rows > 0)
        GridMaster->SelectRow(1);
}

TCurrencyItem *TAddCurrencyForm::AddItem()
{
    const int row = GridMaster->Row();
    bool ok = false;
    // With the header or no row current, toInt is not run and ok stays false, so the test below
    // refuses it just as it does an empty or non-numeric cell.
    const int id = row > 0 ? GridMaster->Cells(colID, row).toInt(&ok) : 0;
    if (!ok || id <= 0) {
        HintError(GridMaster, QStringLiteral("请选择要新增的货币！"));
        return nullptr;
    }
    Money rate;
    // Checked before the list is touched, so a refused rate leaves nothing to undo.
    if (!VtTypedCurrencyRate(this, cceprice, rate))
        return nullptr;
    FTempObject->SetID(id);
    FTempObject->SetName(GridMaster->Cells(colName, row));
    FTempObject->SetStandardCode(GridMaster->Cells(colCode, row));
    FTempObject->SetPrice(rate);
    FTempObject->SetPriceDate(cdepricedate->Date().DateOnly());

    TGlobalObject &global = VtRequireGlobal();
    TCurrency *list = global.CurrencyList();
    // The item joins the shared list before anything is stored, which is why the catch block has
    // to take it out again.
    auto *item = list->Add<TCurrencyItem>();
    item->Assign(*FTempObject);
    int ticket = 0;
    global.BeginTrans(ticket);
    try {
        item->Add();
        global.CommitTrans(ticket);
    } catch (const std::exception &e) {
        // Delete works by index, so the item is looked up by its pointer, from the end, where a
        // new item is found soonest if it was appended. The removal comes before RollBackTrans so
        // that it is done even when that call raises.
        for (int i = list->Count() - 1; i >= 0; --i) {
            if (list->Items(i) == item) {
                list->Delete(i);
                break;
            }
        }
        global.RollBackTrans(ticket, e, QStringLiteral("AddCurrencyFrm"), QStringLiteral("TAddCurrencyForm.AddItem"));
    }
    return item;
}

// A null result means the input was refused; the dialog then stays open for a correction.
void TAddCurrencyForm::OkClicked()
{
    FDlResult = AddItem();
    if (FDlResult)
        accept();
}
