// What the bond, gold, bank-product and other-investment registers share on
// the investment register base: one table row per kind (captions, help
// topic, the object column's caption, the default entry, the item class) and
// a register grid described column by column. The gold and other-investment
// holdings follow the common holdings template with the kind's quantity,
// cost and break-even rules; bonds and bank products fill their own.
#pragma once

#include "AcctInveHoldPageUnit.h"

#include <functional>

class TGlobalObject;

class TAcctInveKindPage : public TAcctInveHoldPage
{
    Q_OBJECT

public:
    // One kind of investment register.
    struct TKind
    {
        const char *PageName;
        const char *HelpTopic;
        // The captions of "所有对象", "持仓对象", "选中对象明细", "更改对象价格".
        const char *AllObje;
        const char *HoldObje;
        const char *SelTran;
        const char *UpdatePrice;
        // The register's object column.
        const char *ObjeCaption;
        // The entry of the page's add command.
        TTranType AddType;
        // The account as the kind's item class; null for another kind.
        TAcctBasicItem *(*OwnItem)(TAcctBasicItem *);
        // The holdings template (gold, other investments): the name and
        // price captions, a negative cost shown as 0, and the break-even
        // price.
        const char *HoldName = nullptr;
        const char *HoldPrice = nullptr;
        bool ClampCost = false;
        Money (*BBPrice)(int AAcctID, int AObjeID, Money ACost, Money AShares, TGlobalObject *AGlobal) = nullptr;
    };

    template <class Item>
    static TAcctBasicItem *ItemOf(TAcctBasicItem *AItem)
    {
        return dynamic_cast<Item *>(AItem);
    }

    ~TAcctInveKindPage() override;

    const TKind &Kind() const { return FKind; }

    // The template register with the kind's object caption; "金额" takes the
    // other side first; cells reading "0" or "0.00" are blank.
    void LoadToGrid(const TDateTime &AFromDate, const TDateTime &AToDate) override;
    // The holdings template over ObjeList with the kind's rules.
    void ShowHoldList() override;
    // Columns 2 to 6 summed into the totals row.
    void ShowHoldTotal() override;

    // The entry actions in the order the page lists them.
    QList<QAction *> KindActions;

protected:
    TAcctInveKindPage(const TKind &AKind, QWidget *parent);

    void InitializeVar() override;
    void AddRecord() override;

    // One register column from column 4 on: its caption and its cell from
    // the current record; numbers are aligned right.
    struct TRegisterColumn
    {
        QString Caption;
        std::function<QString(const TVtQuery &)> Cell;
        bool Number = true;
        int Places = 2; // of a number column: four for prices and quantities
        bool Gain = false; // a gain or loss: red for a gain, green for a loss
        bool Quantity = false; // a quantity: four places, in the text colour whatever its sign
    };
    // Fills GridMaster by the register template: columns 0 to 3 (ID, type,
    // icon, date), then AColumns; a cell whose text is one of ABlankTexts is
    // left blank.
    void LoadKindRegister(const TDateTime &AFromDate, const TDateTime &AToDate, const QList<TRegisterColumn> &AColumns,
                          const QStringList &ABlankTexts);

    // Cells shared by the kinds' registers.
    static TRegisterColumn StoredColumn(const QString &ACaption, const QString &AField, bool ANumber = true,
                                        int APlaces = 2);
    // The stored gain or loss of a line (IParam), coloured by its sign.
    static TRegisterColumn GainColumn(const QString &ACaption);
    // The stored quantity of a line, "数量".
    static TRegisterColumn QuantityColumn();
    // DebitB + CreditB when not zero, else (with AAmountSecond) Amount when
    // not zero, else DebitA + CreditA.
    static TRegisterColumn AmountColumn(bool AAmountSecond);
    // The linked money account's balance after the row's transaction.
    TRegisterColumn CashColumn();

    // Holdings column alignment: AText columns left, the others right.
    void AlignHoldColumns(std::initializer_list<int> ATextCols);

private:
    const TKind &FKind;
};
