// The investment-object list pages: securities, open-end funds, bonds, bank
// products, precious metals and other investments, one page per kind on the
// base TSecuObjectPage. A page lists its catalogue, opens the kind's add and
// edit dialogs and calls its delete launcher (VtBusinessDlg.h); it writes
// nothing to the book itself.
//
// Column 0 holds the object ID (the grid page's row ID), column 1 the key of
// the object's price history (a security's or fund's code, a metal's name).
// The pages with a price history (securities, funds, metals) draw it below
// the grid for the selected object; the others hide the chart and the
// "联网更新" link of the reference pages.
//
// The rows come from the page's statement (its order, its filter), the cells
// from the catalogue's list item through AssignRow, so a loaded row and a row
// rewritten after a dialog look alike.
#pragma once

#include "BaseFinanceInfoPageUnit.h"
#include "VtDateValue.h"
#include "VtUtils.h"

#include <functional>

class QChartView;
class QLabel;
class QLineEdit;
class QMenu;
class TTranObject;
class TTranObjectItem;

class TSecuObjectPage : public TBaseFinanceInfoPage
{
    Q_OBJECT
public:
    explicit TSecuObjectPage(QWidget *parent = nullptr);
    ~TSecuObjectPage() override;

    // Writes one object into one grid row; the base writes nothing.
    virtual void AssignRow(TTranObjectItem *AObject, int ARow);
    // Redraws the price chart with the history of one key of the page's
    // kind; the base (and a page without a chart) draws nothing.
    virtual void ShowPriceTrend(const QString &ACode);

    // Selects the first row whose key (column 1) equals the text; an empty
    // text, or one no row has, leaves the selection. The fund page trims the
    // text first, the security page takes it as typed.
    void FindCode(const QString &ACode);

    // --- components (object names as the design names them)
    QAction *atnew = nullptr;
    QAction *atmod = nullptr;
    QAction *atdel = nullptr;
    // Below the grid on the pages with a price history.
    QChartView *chartacct = nullptr;
    // The code box and its button on the security and fund pages.
    QLineEdit *edtstandardcode = nullptr;
    QPushButton *btnfind = nullptr;

protected:
    void LoadData() override;
    void AfterLoadData() override;
    void DoAfterFirstClick(int ACol) override;
    void DoAfterSecondClick(int ACol) override;
    void AddRecord() override;
    void UpdateRecord() override;
    void DeleteRecord() override;

    // What a kind's page hands the base: its list, its three launchers (the
    // add and edit ones answer the saved list item or null), and the
    // statement LoadData lists (the object ID first).
    struct TKind
    {
        std::function<TTranObject *()> List;
        std::function<TTranObjectItem *(QWidget *)> Add;
        std::function<TTranObjectItem *(int, QWidget *)> Edit;
        std::function<bool(int)> Delete;
        QString Sql;
    };
    void SetKind(const TKind &AKind) { FKind = AKind; }

    struct TColumn
    {
        const char *Header;
        int Width;
        Qt::Alignment Align;
        // A money column's places (four for prices, two for amounts and
        // percentages); -1 for a plain column.
        int Places = -1;
    };
    // The grid's columns, replacing the design columns of the base.
    void SetColumns(const QList<TColumn> &AColumns);
    // Empties the data rows and writes one row per row of the statement:
    // the list item of its first column (the object ID) through AssignRow.
    void FillGrid(const QString &ASql, const QVariantList &AParams = {});
    // The price chart of that kind (its HistSecuPrice rows) below the grid;
    // without it the chart area and "联网更新" are hidden.
    void ShowPriceChart(TObjeType AKind);
    // The code box with its caption ("证券代码：", "基金代码：").
    void AddFindBox(const QString &ACaption, bool ATrim);

    // Cell texts shared by the kinds.
    static QString DateCell(const TDateTime &ADate);
    static QString CurrencyName(int ACurrID);

private:
    void ShowSelectedTrend();

    TKind FKind;
    TObjeType FPriceKind = otNone;
    bool FTrimCode = false;
};

// "股票行情": the securities, all or those of one type chosen in the head's
// menu ("证券及行情" and the 17 types).
class TSecurityObjectPage : public TSecuObjectPage
{
    Q_OBJECT
public:
    explicit TSecurityObjectPage(QWidget *parent = nullptr);
    void AssignRow(TTranObjectItem *AObject, int ARow) override;
    // Lists the securities of that type (all for an empty type) and shows
    // the caption in the head.
    void ShowSecuType(const QString &AType, const QString &ACaption);

    // The head's drop-down: "证券及行情" (object name "ITEM"), then the types
    // ("ITEM0" ...).
    QMenu *pmusecutype = nullptr;

protected:
    void LoadData() override;
    // A choice in the type menu: its securities from the first row on.
    void pmusecutypeClick(QAction *AItem);
};

// "开放式基金".
class TOpenFundObjectPage : public TSecuObjectPage
{
    Q_OBJECT
public:
    explicit TOpenFundObjectPage(QWidget *parent = nullptr);
    void AssignRow(TTranObjectItem *AObject, int ARow) override;
};

// "债券".
class TBondObjectPage : public TSecuObjectPage
{
    Q_OBJECT
public:
    explicit TBondObjectPage(QWidget *parent = nullptr);
    void AssignRow(TTranObjectItem *AObject, int ARow) override;
};

// "银行理财产品".
class TBankFinanceObjectPage : public TSecuObjectPage
{
    Q_OBJECT
public:
    explicit TBankFinanceObjectPage(QWidget *parent = nullptr);
    void AssignRow(TTranObjectItem *AObject, int ARow) override;
};

// "贵金属": a metal's name is its code.
class TGoldObjectPage : public TSecuObjectPage
{
    Q_OBJECT
public:
    explicit TGoldObjectPage(QWidget *parent = nullptr);
    void AssignRow(TTranObjectItem *AObject, int ARow) override;
};

// "其它投资".
class TOtherInveObjectPage : public TSecuObjectPage
{
    Q_OBJECT
public:
    explicit TOtherInveObjectPage(QWidget *parent = nullptr);
    void AssignRow(TTranObjectItem *AObject, int ARow) override;
};
