// "增加货币": the reference currencies (InfoCurrency) the book does not have
// yet, one picked with its rate and rate date. A currency the list lacks is
// added as the custom one, code "XXX", and renamed afterwards.
#pragma once

#include "ModalFrm.h"

#include <memory>

class QLabel;
class TCurrencyItem;
class TVtCalcEdit;
class TVtDateEdit;
class VtGrid;

class TAddCurrencyForm : public TModalForm
{
    Q_OBJECT
public:
    explicit TAddCurrencyForm(QWidget *parent = nullptr);
    ~TAddCurrencyForm() override;

    // Lists the currencies that can be added, by their reference ID.
    void InitForm();
    // Adds the selected currency at the typed rate: its list item, or null
    // (a balloon says why) when no row is selected or the rate is not above
    // 0. The rows are written in one transaction; on a failure the item
    // leaves the list again and the error is raised.
    TCurrencyItem *AddItem();

    // The added list item, null while nothing was added.
    TCurrencyItem *FDlResult = nullptr;

    // --- components (object names as the design names them)
    VtGrid *GridMaster = nullptr;
    QLabel *lblnote = nullptr;
    TVtDateEdit *cdepricedate = nullptr;
    TVtCalcEdit *cceprice = nullptr;

    // Grid columns.
    enum : int { colCode, colName, colUnit, colID };

protected:
    void OkClicked() override;

private:
    std::unique_ptr<TCurrencyItem> FTempObject;
};
