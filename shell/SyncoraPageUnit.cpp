/*
 * Enters the records of one sync document into the book in two steps. LoadData reads the document
 * and fills four rule grids with its currencies, accounts and categories. The next button fills
 * gaps from the defaults, and CheckAllRules turns the grids into "name=ID" lists. LoadTranGrid
 * maps the records through these lists into an editable grid, so the check must come first.
 * ImportRows then enters the ticked rows, reading them from the cells and not from the document,
 * so that the user's edits count; a cell's text and its object, which holds the ID, belong
 * together.
 */
#include "SyncoraPageUnit.h"

#include "VtAPI.h"
#include "VtAccount.h"
#include "VtBookMatch.h"
#include "VtClassRegistry.h"
#include "VtDialogs.h"
#include "VtError.h"
#include "VtGlobal.h"
#include "VtGrid.h"
#include "VtGridEditLink.h"
#include "VtGridMoneyShown.h"
#include "VtListComboBox.h"
#include "VtOjectCombo.h"
#include "VtSyncPlugInHost.h"
#include "VtThemeImport.h"
#include "VtTranObjectCategory.h"
#include "VtTranObjectCurrency.h"
#include "VtTransact.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

Q_LOGGING_CATEGORY(lcSyncPage, "vantrel.sync")

// The result of a row whose record the book holds already.
const QString &InBookNote()
{
    static const QString note = QStringLiteral("与账本中已有记录相同");
    return note;
}

// Names this unit to VtInTrans when the mappings are saved.
const QString &UnitName()
{
    static const QString name = QStringLiteral("SyncoraPageUnit");
    return name;
}

// The mark of an entered row in the import's own green; failures in the
// theme's error red.
const QString &DoneMark()
{
    // The mark is also the row's state: ImportRows, ResumeDate and ShowRunFailure compare the
    // result cell with it to see whether a row has been entered. No failure message may therefore
    // equal it.
    static const QString mark = QStringLiteral("√");
    return mark;
}
constexpr QRgb kEnteredColor = VtThemeColor::Entered;
constexpr QRgb kFailedColor = VtThemeColor::Error;

// Sorted without regard to case, each text once (compared the same way).
QStringList SortedDistinct(QStringList list)
{
    // The stable sort keeps texts that differ only in case in their incoming order, so the first
    // spelling survives: "Cash", "bank", "cash" becomes "bank", "Cash".
    std::stable_sort(list.begin(), list.end(),
                     [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    QStringList out;
    // Sorting has put equal texts side by side, so a comparison with the last one kept is enough.
    for (const QString &text : std::as_const(list))
        if (out.isEmpty() || out.last().compare(text, Qt::CaseInsensitive) != 0)
            out << text;
    return out;
}

// The ID paired with a source name in a list of "name=ID" entries (the name
// compared without regard to case); 0 when the name is not listed.
int ListValue(const QStringList &list, const QString &name)
{
    for (const QString &entry : list) {
        // The last "=" splits the entry, because a source name may contain one itself: "a=b=12" is
        // the name "a=b" with the ID 12.
        const int eq = entry.lastIndexOf(QLatin1Char('='));
        if (eq >= 0 && entry.left(eq).compare(name, Qt::CaseInsensitive) == 0)
            return entry.mid(eq + 1).toInt();
    }
    // 0 cannot be mistaken for a mapping, since CheckRule refuses IDs of 0 and below before it
    // writes a pair.
    return 0;
}

// A zero amount gives an empty cell, so a figure the record lacks and a zero look alike in the
// grid.
QString MoneyCellText(Money value)
{
    return value.IsZero() ? QString() : value.ToString();
}

// The common shape of the rule grids: the source name in column 0, the book's item in column 1.
// The loading, default and check code relies on these two column numbers.
VtGrid *NewRuleGrid(QWidget *parent, const QString &name)
{
    auto *grid = new VtGrid(parent);
    grid->setObjectName(name);
    grid->SetHeaders({QStringLiteral("来源"), QStringLiteral("识别为")});
    grid->SetColWidths(0, 200);
    grid->SetColWidths(1, 240);
    grid->setFrameShape(QFrame::NoFrame);
    grid->SetEmptyText(QStringLiteral("没有需要匹配的项目"));
    return grid;
}

// Makes a cell editor that offers a fixed list. The handler holds its own copy of the texts, so a
// later change to the caller's list reaches only editors made afterwards.
TVtListComboBox *NewListEditor(QWidget *parent, const QString &name, const QStringList &texts, bool direct)
{
    auto *combo = new TVtListComboBox(parent);
    combo->setObjectName(name);
    combo->SetDirectInput(direct);
    // The list is emptied and filled again before each drop-down; without the clearing, the items
    // would double the second time.
    QObject::connect(combo, &TVtListComboBox::BeforeDropDown, combo, [combo, texts] {
        combo->ListBox()->ClearAll();
        for (int i = 0; i < texts.size(); ++i)
            combo->ListBox()->AddItems(texts[i], QString::number(i), QString(), QString());
    });
    return combo;
}

} // namespace

// Builds the controls only; the document and the book's data come in with LoadData.
TSyncoraPage::TSyncoraPage(QWidget *parent) : TCommPage(parent)
{
    TopicID = QStringLiteral("TSyncCenter");
    setObjectName(QStringLiteral("TSyncoraPage"));
    setWindowTitle(QStringLiteral("网账同步"));
    FormCreate();
}

TSyncoraPage::~TSyncoraPage() = default;

// Gives the open book or throws, so callers can use the reference without a null test. Code that
// has to cope without a book asks VtGlobalObject itself, as LoadCurrencyCombo does.
TGlobalObject &TSyncoraPage::Global() const
{
    TGlobalObject *global = VtGlobalObject();
    if (!global)
        throw EVtError(QStringLiteral("没有打开的账本"));
    return *global;
}

// The order of the two build calls fixes the tab numbers that the step buttons use: 0 for
// matching, 1 for the import.
void TSyncoraPage::FormCreate()
{
    auto *layout = new QVBoxLayout(pnlbackgroud);
    layout->setContentsMargins(6, 6, 6, 6);
    pgcmain = new QTabWidget(pnlbackgroud);
    pgcmain->setObjectName(QStringLiteral("pgcmain"));
    layout->addWidget(pgcmain);
    BuildMatchTab();
    BuildImportTab();
    pgcmain->setCurrentIndex(0);
    // The import tab stays hidden until tbxstep2Click has checked the rules and filled its grid.
    pgcmain->setTabVisible(1, false);
}

// Builds the first step: the four rule grids, the three default pickers below them and an editor
// for column 1 of each grid. The grids get their rows later, from the Load methods.
void TSyncoraPage::BuildMatchTab()
{
    tabmatch = new QWidget(pgcmain);
    tabmatch->setObjectName(QStringLiteral("tabmatch"));
    pgcmain->addTab(tabmatch, QStringLiteral("数据匹配"));
    auto *outer = new QVBoxLayout(tabmatch);
    lblmessage = new QLabel(
        QStringLiteral("请为网上服务中的币种、收支分类和账户指定账本中对应的项目；未指定的账户和分类使用下方的缺省值。"),
        tabmatch);
    lblmessage->setObjectName(QStringLiteral("lblmessage"));
    lblmessage->setWordWrap(true);
    VtSetTextRole(lblmessage, QStringLiteral("secondary"));
    outer->addWidget(lblmessage);

    auto *grids = new QGridLayout;
    auto addGrid = [this, grids](int row, int col, const QString &caption, const QString &name) {
        auto *box = new QVBoxLayout;
        auto *label = new QLabel(caption, tabmatch);
        VtGrid *grid = NewRuleGrid(tabmatch, name);
        label->setBuddy(grid);
        box->addWidget(label);
        box->addWidget(grid);
        grids->addLayout(box, row, col);
        return grid;
    };
    gridcurr = addGrid(0, 0, QStringLiteral("匹配币种："), QStringLiteral("gridcurr"));
    gridacct = addGrid(0, 1, QStringLiteral("匹配账户："), QStringLiteral("gridacct"));
    gridincome = addGrid(1, 0, QStringLiteral("匹配收入分类："), QStringLiteral("gridincome"));
    gridexpense = addGrid(1, 1, QStringLiteral("匹配支出分类："), QStringLiteral("gridexpense"));
    outer->addLayout(grids, 1);

    auto *defaults = new QHBoxLayout;
    cbdefaultacct = new TVtAcctCombo(tabmatch);
    cbdefaultacct->setObjectName(QStringLiteral("cbdefaultacct"));
    // The type filter keeps accounts that cannot serve as a default out of the list.
    cbdefaultacct->OnFilterAccount = [](TAcctBasicItem *item, bool &allow) {
        allow = VtSyncDefaultAcctAllows(item->AcctType());
    };
    cbdefaultincome = new TVtInexCategoryCombo(tabmatch);
    cbdefaultincome->setObjectName(QStringLiteral("cbdefaultincome"));
    cbdefaultincome->SetShowExpense(false);
    cbdefaultexpense = new TVtInexCategoryCombo(tabmatch);
    cbdefaultexpense->setObjectName(QStringLiteral("cbdefaultexpense"));
    cbdefaultexpense->SetShowIncome(false);
    auto addDefault = [this, defaults](const QString &caption, QWidget *field) {
        auto *label = new QLabel(caption, tabmatch);
        label->setBuddy(field);
        field->setMinimumWidth(150);
        defaults->addWidget(label);
        defaults->addWidget(field);
        defaults->addSpacing(12);
    };
    addDefault(QStringLiteral("缺省账户："), cbdefaultacct);
    addDefault(QStringLiteral("缺省收入："), cbdefaultincome);
    addDefault(QStringLiteral("缺省支出："), cbdefaultexpense);
    defaults->addStretch(1);
    tbxstep2 = new QPushButton(QStringLiteral("下一步"), tabmatch);
    tbxstep2->setObjectName(QStringLiteral("tbxstep2"));
    tbxstep2->setDefault(true);
    defaults->addWidget(tbxstep2);
    outer->addLayout(defaults);
    connect(tbxstep2, &QPushButton::clicked, this, [this] { tbxstep2Click(); });

    // The target column of each rule grid: a picker of the book's items.
    auto *currLink = new TVtGridEditLink(gridcurr, 1, [this](QWidget *p) -> QLineEdit * {
        // The factory captures the page and not the list, so an editor gets FCurrencyNames as it
        // stands when the editor is made; LoadCurrencyCombo fills that list only after the tabs
        // are built.
        return NewListEditor(p, QStringLiteral("vclrulecurr"), FCurrencyNames, false);
    });
    auto *acctLink = new TVtGridEditLink(gridacct, 1, [](QWidget *p) -> QLineEdit * {
        auto *picker = new TVtAcctCombo(p);
        picker->setObjectName(QStringLiteral("vclruleacct"));
        return picker;
    });
    // Which accounts fit depends on the row, so the filter is replaced each time the editor enters
    // one. LoadAcctRule has stored the service's account type code as the object of column 0.
    acctLink->OnEnter = [this](QLineEdit *editor, int row) {
        // The cast holds because the factory above makes nothing but TVtAcctCombo editors.
        auto *picker = static_cast<TVtAcctCombo *>(editor);
        const int code = gridacct->Objects(0, row).toInt();
        picker->OnFilterAccount = [code](TAcctBasicItem *item, bool &allow) {
            allow = VtSyncAcctRuleAllows(code, item->AcctType());
        };
    };
    // One factory for both category grids: type 0 offers income only, type 1 expense only, the
    // same numbers that LoadCateRule takes.
    auto newCategoryPicker = [](int type) {
        return [type](QWidget *p) -> QLineEdit * {
            auto *picker = new TVtInexCategoryCombo(p);
            picker->setObjectName(type == 0 ? QStringLiteral("vclruleincome") : QStringLiteral("vclruleexpense"));
            picker->SetShowIncome(type == 0);
            picker->SetShowExpense(type == 1);
            return picker;
        };
    };
    auto *incomeLink = new TVtGridEditLink(gridincome, 1, newCategoryPicker(0));
    auto *expenseLink = new TVtGridEditLink(gridexpense, 1, newCategoryPicker(1));
    FLinks << currLink << acctLink << incomeLink << expenseLink;
    // Tab leaves a rule grid (arrows move within it): the links turn cell
    // tabbing on, and a grid that keeps Tab would hold the keyboard.
    for (VtGrid *grid : {gridcurr, gridacct, gridincome, gridexpense})
        grid->setTabKeyNavigation(false);
}

// Builds the second step: the transaction grid with its editors, the progress bar and the buttons.
// Headers, widths and editors all go by the stc column numbers.
void TSyncoraPage::BuildImportTab()
{
    tabimport = new QWidget(pgcmain);
    tabimport->setObjectName(QStringLiteral("tabimport"));
    pgcmain->addTab(tabimport, QStringLiteral("核对导入"));
    auto *outer = new QVBoxLayout(tabimport);
    gridtran = new VtGrid(tabimport);
    gridtran->setObjectName(QStringLiteral("gridtran"));
    gridtran->SetHeaders({QStringLiteral("是否导入"), QStringLiteral("导入结果"), QStringLiteral("交易日期"),
                          QStringLiteral("交易类型"), QStringLiteral("收支分类"), QStringLiteral("账户"),
                          QStringLiteral("币种"), QStringLiteral("收入"), QStringLiteral("支出"),
                          QStringLiteral("对象"), QStringLiteral("对方账户"), QStringLiteral("对方币种"),
                          QStringLiteral("对方收入"), QStringLiteral("对方支出"), QStringLiteral("对方对象"),
                          QStringLiteral("数量"), QStringLiteral("价格"), QStringLiteral("费用"),
                          QStringLiteral("成本"), QStringLiteral("余额"), QStringLiteral("商家"),
                          QStringLiteral("交易方式"), QStringLiteral("交易地点"), QStringLiteral("标签"),
                          QStringLiteral("人员"), QStringLiteral("备注")});
    // The widths stand in column order. A column added to the enumeration needs its width and its
    // header at the same place; a width left out at the end would be 0, which hides the column.
    const int widths[stcCount] = {64, 230, 86, 80, 90, 90, 60, 76, 76, 65, 90, 64, 76, 76, 65,
                                  65, 65, 65, 65, 65, 65, 65, 65, 70, 70, 140};
    for (int col = 0; col < stcCount; ++col)
        gridtran->SetColWidths(col, widths[col]);
    // The cells keep the service's figures, which the import reads back;
    // they show as money (prices and units in four places).
    for (int col : {stcDebitA, stcCreditA, stcDebitB, stcCreditB, stcFee, stcAmount, stcBalance})
        VtShowMoneyColumn(gridtran, col);
    for (int col : {stcQuantity, stcPrice})
        VtShowMoneyColumn(gridtran, col, 4);
    gridtran->SetEmptyText(QStringLiteral("服务没有返回交易记录"));
    gridtran->setFrameShape(QFrame::NoFrame);
    outer->addWidget(gridtran, 1);

    auto *bar = new QHBoxLayout;
    pbimport = new QProgressBar(tabimport);
    pbimport->setObjectName(QStringLiteral("pbimport"));
    // The bar shows only while mappings are saved or rows are entered.
    pbimport->setVisible(false);
    bar->addWidget(pbimport, 1);
    bar->addStretch(0);
    btnstep1 = new QPushButton(QStringLiteral("上一步"), tabimport);
    btnstep1->setObjectName(QStringLiteral("btnstep1"));
    btnsavematch = new QPushButton(QStringLiteral("保存配置"), tabimport);
    btnsavematch->setObjectName(QStringLiteral("btnsavematch"));
    btnbeginimport = new QPushButton(QStringLiteral("开始导入"), tabimport);
    btnbeginimport->setObjectName(QStringLiteral("btnbeginimport"));
    btnbeginimport->setDefault(true);
    bar->addWidget(btnstep1);
    bar->addWidget(btnsavematch);
    bar->addWidget(btnbeginimport);
    outer->addLayout(bar);
    connect(btnstep1, &QPushButton::clicked, this, [this] { btnstep1Click(); });
    connect(btnsavematch, &QPushButton::clicked, this, [this] { btnsavematchClick(); });
    connect(btnbeginimport, &QPushButton::clicked, this, [this] { btnbeginimportClick(); });

    // Cell editors: the type texts, the currencies, the category and the
    // accounts; the other cells take typed text.
    auto *typeLink = new TVtGridEditLink(gridtran, stcType, [](QWidget *p) -> QLineEdit * {
        return NewListEditor(p, QStringLiteral("vcltrantype"), VtSyncTypeTexts(), true);
    });
    auto currencyEditor = [this](QWidget *p) -> QLineEdit * {
        return NewListEditor(p, QStringLiteral("vcltrancurr"), FCurrencyNames, false);
    };
    auto *currALink = new TVtGridEditLink(gridtran, stcCurrA, currencyEditor);
    auto *currBLink = new TVtGridEditLink(gridtran, stcCurrB, currencyEditor);
    auto *categoryLink = new TVtGridEditLink(gridtran, stcCategory, [](QWidget *p) -> QLineEdit * {
        auto *picker = new TVtInexCategoryCombo(p);
        picker->setObjectName(QStringLiteral("vcltrancategory"));
        return picker;
    });
    auto accountEditor = [](QWidget *p) -> QLineEdit * {
        auto *picker = new TVtAcctCombo(p);
        picker->setObjectName(QStringLiteral("vcltranacct"));
        return picker;
    };
    auto *acctALink = new TVtGridEditLink(gridtran, stcAcctA, accountEditor);
    auto *acctBLink = new TVtGridEditLink(gridtran, stcAcctB, accountEditor);
    for (TVtGridEditLink *link : {typeLink, currALink, currBLink, categoryLink, acctALink, acctBLink}) {
        // These six columns pair their text with an ID or a type code in the cell object, so
        // leaving the editor has to start a lookup for the new text.
        link->OnLeave = [this](int col, int row) { TranCellEdited(col, row); };
        FLinks << link;
    }
    gridtran->setTabKeyNavigation(false);
}

// ---------------------------------------------------------------------------
// Loading

void TSyncoraPage::LoadData()
{
    // The order counts: LoadXML fills FDocument, LoadVendorInfo takes Vendor from it, and the
    // options and rules are then looked up by that vendor.
    TCommPage::LoadData();
    XMLStr = LongParam();
    LoadXML();
    LoadVendorInfo();
    LoadOptions();
    LoadCurrRule();
    LoadCateRule(0);
    LoadCateRule(1);
    LoadAcctRule();
    LoadCurrencyCombo();
}

void TSyncoraPage::LoadXML()
{
    // The page can be reached from the history and the page table too, so
    // the document is checked here again, not only by the plug-in host.
    FDocument = VtReadSyncDetail(XMLStr);
    // A document that fails the check leaves the page open but turns the next button off, so the
    // import step cannot be reached.
    tbxstep2->setEnabled(FDocument.Valid);
    if (!FDocument.Valid) {
        lblmessage->setText(VtPlugInRefusedText());
        VtSetTextRole(lblmessage, QStringLiteral("error"));
    }
}

void TSyncoraPage::LoadVendorInfo()
{
    // Vendor is the key under which this service's options and rules are stored, read and deleted.
    Vendor = FDocument.Vendor;
    // The period the service exported, read as a record's date is; absent or
    // unreadable is day 0. Kept for the page's own record: nothing filters by it.
    FromDate = VtSyncReadDate(FDocument.FromDate).value_or(TDateTime());
    EndDate = VtSyncReadDate(FDocument.EndDate).value_or(TDateTime());
}

// Finds the three defaults in two rounds. A stored option counts if its item still exists in the
// book and, for a category, is of the right side; what is then still 0 gets a fallback. Options
// with other names are ignored.
void TSyncoraPage::LoadOptions()
{
    TGlobalObject &global = Global();
    TAccount *accounts = AcctList(global);
    TInexCategory *categories = global.InexCategoryList();
    int acctId = 0;
    int incomeId = 0;
    int expenseId = 0;
    TVtQueryPtr query = global.OpenSql(QStringLiteral("SELECT * FROM SyncNetOption WHERE RuleVendor=:Vendor"),
                                       QVariantList{Vendor});
    for (query->First(); !query->Eof(); query->Next()) {
        const QString name = NullToStr(query->Value(QStringLiteral("OptionName")));
        const int id = TextToInt(NullToStr(query->Value(QStringLiteral("OptionValue"))));
        // Tests the stored ID against the wanted side, 0 for income and 1 for expense. A null item
        // stays null through the cast, so a category that is gone fails the test like one of the
        // wrong side.
        auto category = [categories, id](int type) {
            auto *item = dynamic_cast<TInexCategoryItem *>(categories->FindItemID(id));
            return item && item->CateGoryType() == type;
        };
        if (name == QStringLiteral("缺省账户") && id > 0 && accounts->FindItemID(id))
            acctId = id;
        else if (name == QStringLiteral("缺省收入") && id > 0 && category(0))
            incomeId = id;
        else if (name == QStringLiteral("缺省支出") && id > 0 && category(1))
            expenseId = id;
    }
    // The fallback is the first account in list order that is of a capital type and not written
    // off; if there is none, the ID stays 0.
    if (acctId == 0)
        for (int i = 0; i < accounts->Count(); ++i) {
            TAcctBasicItem *item = accounts->Items(i);
            if (VtSyncIsCapitalType(item->AcctType()) && !item->WriteOff()) {
                acctId = item->ID();
                break;
            }
        }
    // The categories fall back on system categories, which the book's code table finds by number.
    if (incomeId == 0)
        incomeId = global.Code().InexSysID(102);
    if (expenseId == 0)
        expenseId = global.Code().InexSysID(103);
    // Without an ID the picker is cleared, so that it cannot go on showing an earlier choice.
    auto show = [](TVtListCombo *picker, int id, const QString &name) {
        if (id > 0)
            picker->AssignValue(id, name);
        else
            picker->ClearValue();
    };
    show(cbdefaultacct, acctId, accounts->GetNameByID(acctId));
    show(cbdefaultincome, incomeId, categories->GetNameByID(incomeId));
    show(cbdefaultexpense, expenseId, categories->GetNameByID(expenseId));
}

// Makes one row for each distinct currency name in the records. A name the book knows maps to
// itself; otherwise the rule saved for this vendor supplies the target. With neither, the target
// stays empty for the user to choose.
void TSyncoraPage::LoadCurrRule()
{
    gridcurr->ClearRows();
    QStringList names;
    for (const TSyncDetailRecord &record : std::as_const(FDocument.Records))
        if (record.Has(QStringLiteral("CurrA")))
            names << record.Text(QStringLiteral("CurrA"));
    FCurrList = SortedDistinct(names);
    TGlobalObject &global = Global();
    for (const QString &name : std::as_const(FCurrList)) {
        QString target;
        if (global.CurrencyList()->FindItemName(name) && !name.trimmed().isEmpty())
            target = name;
        else
            target = NullToStr(global.SqlOneValue(
                QStringLiteral("SELECT  B.ChineseName FROM SyncNetRule A,ObjeCurrency B WHERE A.RuleType=0 AND "
                               "A.RuleDest=B.ObjeID AND A.RuleVendor=:Vendor AND A.RuleSource=:CName"),
                QVariantList{Vendor, name}));
        // The grid grows by one row per name, so the old row count is the index of the new row;
        // after ClearRows the first name goes below the header.
        const int row = gridcurr->RowCount();
        gridcurr->SetRowCount(row + 1);
        gridcurr->SetCells(0, row, name);
        gridcurr->SetCells(1, row, target);
    }
    // Editing starts at row 1, below the header. Without any names the range is 1 to 0, which
    // covers no row.
    TVtGridEditLink::SetColumnEditable(gridcurr, 1, 1, gridcurr->RowCount() - 1, true);
}

// Fills the income grid for 0 and the expense grid for 1, in the same way as the currencies: first
// the book's own name, then the saved rule, else empty.
void TSyncoraPage::LoadCateRule(int ACateType)
{
    VtGrid *grid = ACateType == 0 ? gridincome : gridexpense;
    grid->ClearRows();
    QStringList names;
    // The side is read from the record itself, so a name lands in the grid of its own side; a name
    // used on both sides gets a row in each.
    for (const TSyncDetailRecord &record : std::as_const(FDocument.Records))
        if (record.Has(QStringLiteral("Category")) && VtSyncReadCateType(record.CateType) == ACateType)
            names << VtSyncCategoryName(record);
    names = SortedDistinct(names);
    (ACateType == 0 ? FInCateList : FExCateList) = names;
    TGlobalObject &global = Global();
    for (const QString &name : std::as_const(names)) {
        QString target;
        // The search is limited to one side: an expense category of the same name is no match for
        // an income name. The saved rule is held to the side too, through CategoryType in the
        // query.
        if (global.InexCategoryList()->FindItemByNameType(name, ACateType))
            target = name;
        else
            target = NullToStr(global.SqlOneValue(
                QStringLiteral("SELECT  B.CategoryName FROM SyncNetRule A,InexCategory B WHERE A.RuleType=1 AND "
                               "A.RuleDest=B.CategoryID AND B.CategoryType=:AType AND A.RuleVendor=:Vendor AND "
                               "A.RuleSource=:CName"),
                QVariantList{ACateType, Vendor, name}));
        const int row = grid->RowCount();
        grid->SetRowCount(row + 1);
        grid->SetCells(0, row, name);
        grid->SetCells(1, row, target);
    }
    TVtGridEditLink::SetColumnEditable(grid, 1, 1, grid->RowCount() - 1, true);
}

// Gathers the accounts of both sides of the records. Each is kept as "name=type code", so one name
// with two type codes makes two rows, each with its own choice of accounts in the picker.
void TSyncoraPage::LoadAcctRule()
{
    gridacct->ClearRows();
    QStringList pairs;
    for (const TSyncDetailRecord &record : std::as_const(FDocument.Records)) {
        if (record.Has(QStringLiteral("AcctA")))
            pairs << record.Text(QStringLiteral("AcctA")) + QLatin1Char('=')
                         + QString::number(VtSyncReadAcctType(record.AcctTypeA));
        if (record.Has(QStringLiteral("AcctB")))
            pairs << record.Text(QStringLiteral("AcctB")) + QLatin1Char('=')
                         + QString::number(VtSyncReadAcctType(record.AcctTypeB));
    }
    FAcctList = SortedDistinct(pairs);
    TGlobalObject &global = Global();
    TAccount *accounts = AcctList(global);
    for (const QString &pair : std::as_const(FAcctList)) {
        // The code was appended after the name, so the last "=" separates them even if the name
        // contains one.
        const int eq = pair.lastIndexOf(QLatin1Char('='));
        const QString name = pair.left(eq);
        const int code = pair.mid(eq + 1).toInt();
        QString target;
        if (!name.trimmed().isEmpty() && accounts->FindItemName(name))
            target = name;
        else
            target = NullToStr(global.SqlOneValue(
                QStringLiteral("SELECT  B.AcctName FROM SyncNetRule A,AcctBasic B  WHERE A.RuleType=2 AND "
                               "A.RuleDest=B.AcctID AND A.RuleVendor=:Vendor AND A.RuleSource=:CName"),
                QVariantList{Vendor, name}));
        const int row = gridacct->RowCount();
        gridacct->SetRowCount(row + 1);
        gridacct->SetCells(0, row, name);
        gridacct->SetCells(1, row, target);
        // The code is not shown; the account picker's OnEnter handler reads it to filter the list
        // for this row.
        gridacct->SetObjects(0, row, code);
    }
    TVtGridEditLink::SetColumnEditable(gridacct, 1, 1, gridacct->RowCount() - 1, true);
}

// Refills the names that the currency editors offer. It runs again when the second step opens, so
// a currency added in the meantime is offered there. Without an open book the list is left empty
// and nothing is thrown.
void TSyncoraPage::LoadCurrencyCombo()
{
    FCurrencyNames.clear();
    TGlobalObject *global = VtGlobalObject();
    if (!global)
        return;
    TCurrency *currencies = global->CurrencyList();
    for (int i = 0; i < currencies->Count(); ++i)
        FCurrencyNames << currencies->Items(i)->Name();
}

// ---------------------------------------------------------------------------
// The matching step

void TSyncoraPage::ApplyDefaults()
{
    // Fills only empty targets, so a saved rule or the user's own choice stays. The currencies
    // have no default: an empty target there is left for CheckRule to refuse.
    auto fill = [](VtGrid *grid, TVtListCombo *picker) {
        if (picker->IntValue() <= 0)
            return;
        for (int row = 1; row < grid->RowCount(); ++row)
            if (grid->Cells(1, row).trimmed().isEmpty())
                grid->SetCells(1, row, picker->text());
    };
    fill(gridacct, cbdefaultacct);
    fill(gridincome, cbdefaultincome);
    fill(gridexpense, cbdefaultexpense);
}

// Turns a rule grid into "source=ID" pairs. It stops at the first row whose target is empty or
// unknown to the book, moves the cursor there and shows a hint. AList is replaced only when all
// rows pass; an empty grid passes with an empty list.
bool TSyncoraPage::CheckRule(VtGrid *AGrid, QStringList &AList, const std::function<int(const QString &)> &AFindID)
{
    QStringList pairs;
    for (int row = 1; row < AGrid->RowCount(); ++row) {
        const QString target = AGrid->Cells(1, row).trimmed();
        // A target that names nothing of the book is no mapping either.
        const int id = target.isEmpty() ? 0 : AFindID(target);
        if (id <= 0) {
            FLastHint = AGrid->Cells(0, row) + QStringLiteral("没有匹配对象！");
            // The cursor counts the data rows from 0, while Cells counts the header as row 0: grid
            // row 3 is cursor row 2.
            AGrid->setCurrentCell(row - 1, 1);
            HintInfo(AGrid, FLastHint, 0);
            return false;
        }
        pairs << AGrid->Cells(0, row) + QLatin1Char('=') + QString::number(id);
    }
    AList = SortedDistinct(pairs);
    return true;
}

// The && chain stops at the first grid that fails, so one hint shows at a time. Lists of the grids
// before it have been replaced by then; that does no harm, as the next check builds its pairs from
// the grids again and not from the lists.
bool TSyncoraPage::CheckAllRules()
{
    TGlobalObject &global = Global();
    FLastHint.clear();
    return CheckRule(gridcurr, FCurrList, [&global](const QString &name) { return global.CurrencyList()->GetIDByName(name); })
           && CheckRule(gridacct, FAcctList,
                        [&global](const QString &name) { return AcctList(global)->GetIDByName(name); })
           && CheckRule(gridincome, FInCateList,
                        [&global](const QString &name) { return global.InexCategoryList()->GetIDByName(name, 0); })
           && CheckRule(gridexpense, FExCateList,
                        [&global](const QString &name) { return global.InexCategoryList()->GetIDByName(name, 1); });
}

// ApplyDefaults has to come before the check, which refuses empty targets, and LoadTranGrid needs
// the lists that the check leaves behind. Each pass rebuilds the transaction grid from the
// document and so replaces earlier edits in it.
void TSyncoraPage::tbxstep2Click()
{
    ApplyDefaults();
    if (!CheckAllRules())
        return;
    LoadTranGrid();
    LoadCurrencyCombo();
    pgcmain->setTabVisible(1, true);
    pgcmain->setCurrentIndex(1);
    gridtran->setFocus();
    // Said before anything is entered: the user ticks a row to enter it
    // all the same, or leaves it out.
    if (!FInBookRows.isEmpty())
        ShowMessageDlg(VtRepeatCountText(gridtran->RowCount() - 1, int(FInBookRows.size()))
                           + QStringLiteral("这些记录已取消勾选；仍要导入的，请勾选后再点“开始导入”。"),
                       mtInformation, mbOK);
}

// Only changes the tab. The transaction grid keeps its rows until the next button fills it again.
void TSyncoraPage::btnstep1Click()
{
    pgcmain->setCurrentIndex(0);
    gridcurr->setFocus();
}

// Maps each record to a TRowTran and writes that into a grid row, then decides which columns show
// and marks the rows the book holds already. A record with unreadable fields still gets its row,
// so the user can see and mend it.
void TSyncoraPage::LoadTranGrid()
{
    TGlobalObject &global = Global();
    TAccount *accounts = AcctList(global);
    TInexCategory *categories = global.InexCategoryList();
    TCurrency *currencies = global.CurrencyList();
    // The base currency stands in for records that name no currency of their own.
    const int baseId = global.Code().SC_BASECURR();
    const QString baseName = currencies->GetNameByID(baseId);

    gridtran->ClearRows();
    bool showB = false;
    // These names follow the column order from stcQuantity to stcTranPlace, because the flags are
    // picked further down by carried[col - stcQuantity]. The balance, for example, is entry 4 here
    // and column stcQuantity + 4. A change to one order needs the same change to the other.
    const QStringList optional{QStringLiteral("Quantity"),    QStringLiteral("Price"),   QStringLiteral("Fee"),
                               QStringLiteral("Amount"),      QStringLiteral("Balance"), QStringLiteral("Institution"),
                               QStringLiteral("TranNum"),     QStringLiteral("TranPlace")};
    QList<bool> carried(optional.size(), false);

    for (const TSyncDetailRecord &record : std::as_const(FDocument.Records)) {
        TRowTran t;
        // Starting values for what a record may leave out: today's date, the transfer type and the
        // base currency.
        t.TranDate = TDateTime::Today();
        t.TranType = ttTransfer;
        t.CurrA = baseName;
        t.CurrIDA = baseId;
        auto has = [&record](const char *name) { return record.Has(QString::fromLatin1(name)); };
        auto text = [&record](const char *name) { return record.Text(QString::fromLatin1(name)); };
        // A date or amount that does not read keeps its text in the cell and
        // the row says why; entering it is refused until it is mended.
        QString unread;
        QHash<int, QString> unreadCells;
        // An unreadable figure counts as zero in the row data, while its source text is remembered
        // under its column. Only the first problem of a row is kept as its message; the date is
        // read before the figures, so a bad date takes precedence.
        auto readMoney = [&](const QString &source, int col) {
            QString error;
            const std::optional<Money> value = VtSyncReadMoney(source, &error);
            if (value)
                return *value;
            unreadCells.insert(col, source);
            if (unread.isEmpty())
                unread = error;
            return Money();
        };
        auto money = [&](const char *name, int col) { return readMoney(text(name), col); };
        if (has("TranDate")) {
            if (const std::optional<TDateTime> date = VtSyncReadDate(text("TranDate"))) {
                t.TranDate = *date;
            } else {
                unreadCells.insert(stcDate, text("TranDate"));
                unread = VtSyncDateError();
            }
        }
        if (has("TranType"))
            t.TranType = VtSyncReadTypeID(record.TypeID);
        if (has("Category")) {
            const QString name = VtSyncCategoryName(record);
            int id = ListValue(FInCateList, name);
            if (id == 0)
                id = ListValue(FExCateList, name);
            if (id > 0) {
                t.CategoryID = id;
                t.Category = categories->GetNameByID(id);
            }
        }
        // Maps an account name of the record through FAcctList. A name without a mapping sets ID 0
        // and an empty cell.
        auto account = [&](const char *name, QString &acctName, int &acctId) {
            if (!has(name))
                return;
            const int id = ListValue(FAcctList, text(name));
            acctId = id;
            acctName = id > 0 ? accounts->GetNameByID(id) : QString();
        };
        // A record without the field keeps what the row started with, so CurrA stays the base
        // currency. A name that is present but not mapped replaces that with ID 0 and an empty
        // cell.
        auto currency = [&](const char *name, QString &currName, int &currId) {
            if (!has(name))
                return;
            const int id = ListValue(FCurrList, text(name));
            currId = id;
            currName = id > 0 ? currencies->GetNameByID(id) : QString();
        };
        account("AcctA", t.AcctA, t.AcctIDA);
        currency("CurrA", t.CurrA, t.CurrIDA);
        t.DebitA = money("DebitA", stcDebitA);
        t.CreditA = money("CreditA", stcCreditA);
        account("AcctB", t.AcctB, t.AcctIDB);
        // A single record with a mapped second account is enough to show the second side's columns
        // for the whole grid.
        if (t.AcctIDB > 0)
            showB = true;
        currency("CurrB", t.CurrB, t.CurrIDB);
        t.DebitB = money("DebitB", stcDebitB);
        t.CreditB = money("CreditB", stcCreditB);
        t.Quantity = money("Quantity", stcQuantity);
        t.Price = money("Price", stcPrice);
        t.Fee = money("Fee", stcFee);
        t.Amount = money("Amount", stcAmount);
        t.Balance = readMoney(VtSyncBalanceText(record), stcBalance);
        t.Institution = text("Institution");
        t.TranNum = text("TranNum");
        t.TranPlace = text("TranPlace");
        t.TranTag = text("TranTag");
        t.Payee = text("Payee");
        t.Comment = text("Comment");
        // Entry 4 is the balance, which a record may carry as TranBalance instead; the column has
        // to show in that case too.
        for (int i = 0; i < optional.size(); ++i)
            if (record.Has(optional[i]) || (i == 4 && has("TranBalance")))
                carried[i] = true;

        const int row = gridtran->RowCount();
        gridtran->SetRowCount(row + 1);
        // Rows start ticked; MarkRowsInBook unticks those that the book holds already.
        gridtran->AddCheckBox(stcImport, row, true);
        gridtran->SetCells(stcDate, row, t.TranDate.ToDateText());
        gridtran->SetCells(stcType, row, GetTranTypeName(t.TranType));
        gridtran->SetObjects(stcType, row, int(t.TranType));
        // GetRowTran passes on both the cell's text and its object, so name and ID are written
        // together.
        auto named = [&](int col, const QString &name, int id) {
            gridtran->SetCells(col, row, name);
            gridtran->SetObjects(col, row, id);
        };
        named(stcCategory, t.Category, t.CategoryID);
        named(stcAcctA, t.AcctA, t.AcctIDA);
        named(stcCurrA, t.CurrA, t.CurrIDA);
        named(stcObjeA, t.ObjeA, t.ObjeIDA);
        named(stcAcctB, t.AcctB, t.AcctIDB);
        named(stcCurrB, t.CurrB, t.CurrIDB);
        named(stcObjeB, t.ObjeB, t.ObjeIDB);
        const std::pair<int, Money> amounts[] = {
            {stcDebitA, t.DebitA},     {stcCreditA, t.CreditA}, {stcDebitB, t.DebitB}, {stcCreditB, t.CreditB},
            {stcQuantity, t.Quantity}, {stcPrice, t.Price},     {stcFee, t.Fee},       {stcAmount, t.Amount},
            {stcBalance, t.Balance}};
        for (const auto &[col, value] : amounts)
            gridtran->SetCells(col, row, MoneyCellText(value));
        const std::pair<int, QString> texts[] = {{stcInstitution, t.Institution}, {stcTranNum, t.TranNum},
                                                 {stcTranPlace, t.TranPlace},     {stcTranTag, t.TranTag},
                                                 {stcPayee, t.Payee},             {stcComment, t.Comment}};
        for (const auto &[col, value] : texts)
            gridtran->SetCells(col, row, value);
        // This comes after the other cells are written; otherwise an empty amount or today's date
        // would cover the text that did not read.
        for (auto it = unreadCells.cbegin(); it != unreadCells.cend(); ++it)
            gridtran->SetCells(it.key(), row, it.value());
        if (!unread.isEmpty()) {
            gridtran->SetCells(stcResult, row, unread);
            gridtran->SetFontColor(stcResult, row, QColor::fromRgba(kFailedColor));
        }
    }

    // The optional columns show only when the records carry them; the
    // objects are never mapped, so their columns stay hidden.
    for (int col = stcObjeA; col <= stcTranPlace; ++col)
        gridtran->SetColWidths(col, 65);
    // The loop has just given the column 65 like its neighbours; the account name needs 90. All
    // these widths are set again on each load, because an earlier one may have put them to 0.
    gridtran->SetColWidths(stcAcctB, 90);
    for (int col = stcObjeA; col <= stcTranPlace; ++col) {
        // The second side's columns depend on showB, those from stcQuantity on carried. The two
        // object columns meet neither condition and so end with width 0.
        bool shown = false;
        if (col >= stcAcctB && col <= stcCreditB)
            shown = showB;
        else if (col >= stcQuantity)
            shown = carried[col - stcQuantity];
        if (!shown)
            gridtran->SetColWidths(col, 0);
    }
    const int last = gridtran->RowCount() - 1;
    for (int col : {stcDate, stcType, stcCategory, stcAcctA, stcCurrA, stcAcctB, stcCurrB, stcDebitA, stcCreditA, stcDebitB, stcCreditB, stcQuantity, stcPrice, stcFee, stcAmount,
                    stcBalance, stcInstitution, stcTranNum, stcTranPlace, stcTranTag, stcPayee, stcComment})
        TVtGridEditLink::SetColumnEditable(gridtran, col, 1, last, true);
    if (last >= 1)
        gridtran->setCurrentCell(0, stcDate);
    // This has to be the last step, as it reads the finished rows back from the cells and their
    // objects.
    MarkRowsInBook();
}

// Looks each row up in the book by account, date, both amounts, payee and comment. One matcher
// serves the whole pass; a row for which Claim gives 0 stays ticked.
void TSyncoraPage::MarkRowsInBook()
{
    FInBookRows.clear();
    TVtBookMatch book(Global());
    for (int row = 1; row < gridtran->RowCount(); ++row) {
        TRowTran t;
        QString message;
        // A row that does not convert cannot be compared. It stays ticked, and the import gives
        // the reason when it tries the row.
        if (!GetRowTran(row, t, message))
            continue;
        if (book.Claim({t.AcctIDA, t.TranDate, t.DebitA, t.CreditA, t.Payee, t.Comment}) == 0)
            continue;
        // The row number is remembered apart from the note, because an attempt to enter the row
        // overwrites its result cell; ResumeDate must still count the row as one the book holds.
        FInBookRows.insert(row);
        gridtran->SetCheckBoxState(stcImport, row, false);
        gridtran->SetCells(stcResult, row, InBookNote());
    }
}

// Works out where the next sync goes on: the day before the earliest ticked row that is not in the
// book or, without such a row, the newest date in the grid. With rows of the 3rd, 5th and 8th of a
// month, a failed 5th gives the 4th; with all three entered it is the 8th.
TDateTime TSyncoraPage::ResumeDate() const
{
    std::optional<TDateTime> newest;
    std::optional<TDateTime> missing;
    for (int row = 1; row < gridtran->RowCount(); ++row) {
        const std::optional<TDateTime> date = VtSyncReadDate(gridtran->Cells(stcDate, row));
        // A row whose date does not read takes no part, neither as the newest nor as a missing
        // one.
        if (!date)
            continue;
        if (!newest || *date > *newest)
            newest = *date;
        // A row the user unticked is left out on purpose: only a ticked row
        // not in the book (refused, failed, not tried) holds the sync back.
        bool ticked = false;
        const bool wanted = gridtran->GetCheckBoxState(stcImport, row, ticked) && ticked;
        // In the book means either entered from this grid, which the mark shows, or found there
        // when the grid was loaded.
        const bool inBook = gridtran->Cells(stcResult, row) == DoneMark() || FInBookRows.contains(row);
        if (wanted && !inBook && (!missing || *date < *missing))
            missing = *date;
    }
    if (missing)
        return missing->DateOnly().AddDays(-1);
    // With no readable date at all the result is EmptyDate, and ImportRows then writes the count
    // without a date.
    return newest.value_or(EmptyDate());
}

// Runs after a cell editor closes and looks up the ID or type code for the cell's new text. The
// columns not listed hold plain text, which is read as it stands.
void TSyncoraPage::TranCellEdited(int ACol, int ARow)
{
    if (ARow < 1 || ARow >= gridtran->RowCount())
        return;
    TGlobalObject &global = Global();
    const QString text = gridtran->Cells(ACol, ARow).trimmed();
    switch (ACol) {
    case stcType:
        // The type is kept as a number beside its text, as LoadTranGrid does when it first fills
        // the cell.
        gridtran->SetObjects(ACol, ARow, int(VtSyncTypeFromText(text)));
        break;
    case stcCurrA:
    case stcCurrB:
        // An empty cell means no currency and gets ID 0 without a lookup.
        gridtran->SetObjects(ACol, ARow, text.isEmpty() ? 0 : global.CurrencyList()->GetIDByName(text));
        break;
    case stcAcctA:
    case stcAcctB: {
        const int id = text.isEmpty() ? 0 : AcctList(global)->GetIDByName(text);
        if (id >= global.Code().SC_AccountLow())
            gridtran->SetObjects(ACol, ARow, id);
        break;
    }
    case stcCategory: {
        int id = text.isEmpty() ? 0 : global.InexCategoryList()->GetIDByName(text, 0);
        if (id == 0 && !text.isEmpty())
            id = global.InexCategoryList()->GetIDByName(text, 1);
        if (id >= global.Code().SC_IncomeLow())
            gridtran->SetObjects(ACol, ARow, id);
        break;
    }
    default:
        break;
    }
}

// ---------------------------------------------------------------------------
// Saving the mappings

void TSyncoraPage::SaveOptions()
{
    TGlobalObject &global = Global();
    // Saving replaces the vendor's options as a whole, so the delete and the inserts belong in one
    // transaction; btnsavematchClick provides it.
    global.ExecSql(QStringLiteral("DELETE FROM SyncNetOption WHERE RuleVendor=:Vendor"), QVariantList{Vendor});
    const std::pair<const char *, TVtListCombo *> options[] = {
        {"缺省账户", cbdefaultacct}, {"缺省收入", cbdefaultincome}, {"缺省支出", cbdefaultexpense}};
    // A picker without a choice is stored as "0". LoadOptions takes only IDs above 0, so it then
    // uses its fallback.
    for (const auto &[name, picker] : options)
        global.ExecSql(QStringLiteral("INSERT INTO SyncNetOption (RuleVendor,OptionName,OptionValue,OptionFlag) VALUES "
                                      "(:RuleVendor,:OptionName,:OptionValue,:OptionFlag)"),
                       QVariantList{Vendor, QString::fromUtf8(name), QString::number(qMax(0, picker->IntValue())),
                                    QString()});
}

// Replaces the vendor's saved rules with the four lists. They must hold "source=ID" pairs by now,
// which CheckAllRules sees to; before it, they hold bare names or account type codes. Like
// SaveOptions, it relies on the caller's transaction.
void TSyncoraPage::SaveRules()
{
    TGlobalObject &global = Global();
    // The numbers are the RuleType values that the Load methods query: 0 currency, 1 category, 2
    // account. Income and expense share type 1 and are told apart on loading by the category's own
    // type.
    const std::pair<int, const QStringList *> lists[] = {
        {0, &FCurrList}, {1, &FInCateList}, {1, &FExCateList}, {2, &FAcctList}};
    int total = 0;
    for (const auto &[type, list] : lists)
        total += int(list->size());
    // With nothing to save the range would be 0 to 0, which Qt shows as an endless busy bar; the
    // lower limit of 1 avoids that.
    pbimport->setRange(0, qMax(1, total));
    pbimport->setValue(0);
    pbimport->setVisible(true);
    global.ExecSql(QStringLiteral("DELETE FROM SyncNetRule WHERE RuleVendor=:Vendor"), QVariantList{Vendor});
    int step = 0;
    for (const auto &[type, list] : lists)
        for (const QString &entry : *list) {
            // An optional hook, called before each insert with the number of rules written so far,
            // starting at 0.
            if (OnSaveStep)
                OnSaveStep(step);
            const int eq = entry.lastIndexOf(QLatin1Char('='));
            global.ExecSql(QStringLiteral("INSERT INTO SyncNetRule (RuleVendor,RuleType,RuleSource,RuleDest,RuleFlag) "
                                          "VALUES  (:RuleVendor,:RuleType,:RuleSource,:RuleDest,:RuleFlag)"),
                           QVariantList{Vendor, type, entry.left(eq), entry.mid(eq + 1).toInt(), 0});
            pbimport->setValue(++step);
        }
}

// Saves options and rules together. The bar that SaveRules showed is hidden again on success and
// on failure alike.
void TSyncoraPage::btnsavematchClick()
{
    try {
        // One transaction: a failure between the deletes and the inserts
        // must not leave the service without its mappings.
        VtInTrans(Global(), UnitName(), QStringLiteral("btnsavematchClick"), [this] {
            SaveOptions();
            SaveRules();
        });
    } catch (const std::exception &e) {
        pbimport->setVisible(false);
        ShowMessageDlg(VtExceptionMessage(e), mtError, mbOK);
        // Leaves here so that a failed save does not go on to the success message.
        return;
    }
    pbimport->setVisible(false);
    ShowMessageDlg(QStringLiteral("保存成功！"), mtInformation, mbOK);
}

// ---------------------------------------------------------------------------
// Entering

void TSyncoraPage::SetImportButtons(bool AEnabled)
{
    // All three buttons go off together during a run, as each of them would change the tab, the
    // bar or the rows that the run is using.
    btnstep1->setEnabled(AEnabled);
    btnsavematch->setEnabled(AEnabled);
    btnbeginimport->setEnabled(AEnabled);
}

// Guards one import run. FRunning refuses a second start while the loop in ImportRows processes
// events, and the catch makes sure that the bar, the buttons and the flag are restored after a
// failure.
void TSyncoraPage::btnbeginimportClick()
{
    if (FRunning)
        return;
    FRunning = true;
    SetImportButtons(false);
    QString error;
    try {
        ImportRows();
    } catch (const std::exception &e) {
        // The text is only kept here; the message box comes after the page is usable again.
        error = VtExceptionMessage(e);
    }
    pbimport->setVisible(false);
    SetImportButtons(true);
    // From now on a press is a retry: ImportRows passes over the rows that carry the done mark.
    btnbeginimport->setText(QStringLiteral("导入未成功的交易"));
    FRunning = false;
    if (!error.isEmpty())
        ShowRunFailure(error);
}

// Reports a run that an exception stopped. The exact error goes to the log, while the user gets a
// general reason and the counts.
void TSyncoraPage::ShowRunFailure(const QString &detail)
{
    qCWarning(lcSyncPage).noquote() << "sync import stopped:" << detail;
    const QString reason = QStringLiteral("写入账本失败");
    // FRunRow is the last row the run tried. 0 means that it stopped before the first one, for
    // instance while its SyncMaster record was being added, and then no row is marked.
    if (FRunRow > 0 && FRunRow < gridtran->RowCount()) {
        gridtran->SetCells(stcResult, FRunRow, reason);
        gridtran->SetFontColor(stcResult, FRunRow, QColor::fromRgba(kFailedColor));
    }
    // Counts the ticked rows without the done mark, which takes in those that the run did not
    // reach.
    int left = 0;
    for (int row = 1; row < gridtran->RowCount(); ++row) {
        bool checked = false;
        if (gridtran->GetCheckBoxState(stcImport, row, checked) && checked
            && gridtran->Cells(stcResult, row) != DoneMark())
            ++left;
    }
    ShowMessageDlg(QStringLiteral("已导入%1笔，%2笔未导入（%3）。可点击“导入未成功的交易”重试")
                       .arg(FRunCount)
                       .arg(left)
                       .arg(reason),
                   mtError, mbOK);
}

// Adds one SyncMaster record for the run and then enters the ticked rows one by one, writing the
// mark or the reason into each. A refused row does not stop the run; an exception does. A retry is
// a run of its own with its own record.
void TSyncoraPage::ImportRows()
{
    auto ticked = [this](int row) {
        bool checked = false;
        return gridtran->GetCheckBoxState(stcImport, row, checked) && checked;
    };
    int total = 0;
    for (int row = 1; row < gridtran->RowCount(); ++row)
        if (ticked(row))
            ++total;
    pbimport->setRange(0, qMax(1, total));
    pbimport->setValue(0);
    pbimport->setVisible(true);

    // EmptyDate means that no row has been attempted yet. ImportRow raises the date with each row
    // it tries, and the finish step tests it.
    SourceDate = EmptyDate();
    FRunRow = 0;
    FRunCount = 0;
    TSyncMaster master;
    // The page's tags supply the kind and the source name under which the run appears in the log.
    master.SetSyncType(TDataEnterWay(BusinessTag()));
    master.SetSyncSource(ParamTag());
    master.SetSyncDate(TDateTime::Now());
    master.Add();
    // The ID is read after Add; ImportRow uses it for each row of the run.
    FSyncID = master.SyncID();

    // The data date is written only when a row was attempted: where the
    // next sync goes on, never past a record that is not in the book.
    auto finish = [this, &master](int count) {
        const TDateTime resume = SourceDate > EmptyDate() ? ResumeDate() : EmptyDate();
        if (resume > EmptyDate())
            master.UpdateCountDate(count, resume);
        else
            master.UpdateCount(count);
    };
    int count = 0;
    int done = 0;
    try {
        for (int row = 1; row < gridtran->RowCount(); ++row) {
            if (!ticked(row))
                continue;
            if (gridtran->Cells(stcResult, row) != DoneMark()) {
                // Set before the row is converted, so that a failure at any point of its entry is
                // shown on this row.
                FRunRow = row;
                TRowTran t;
                QString message;
                // Only a row that converts goes on to the book, and an ID above 0 means that it
                // was entered. In the other cases the message holds the reason, which goes into
                // the result cell.
                if (GetRowTran(row, t, message) && ImportRow(t, message) > 0) {
                    gridtran->SetCells(stcResult, row, DoneMark());
                    gridtran->SetFontColor(stcResult, row, QColor::fromRgba(kEnteredColor));
                    // The member follows the local count row by row, so ShowRunFailure still has
                    // the right number after an exception.
                    FRunCount = ++count;
                } else {
                    gridtran->SetCells(stcResult, row, message);
                    gridtran->SetFontColor(stcResult, row, QColor::fromRgba(kFailedColor));
                }
            }
            // Rows done in an earlier run count here as they do in the total, so the bar reaches
            // its end on a retry too.
            pbimport->setValue(++done);
            // Repaint the grid and the bar, but hold back the user's clicks
            // and keys: leaving the page now would free it under this loop.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
    } catch (...) {
        // The rows entered before the failure stay entered and linked: the
        // batch says so, then the error goes on.
        finish(count);
        throw;
    }
    finish(count);
}

// Reads a row back through two callbacks, one for a column's text and one for the number in its
// object. False means that the row does not convert, with the reason in AMsg.
bool TSyncoraPage::GetRowTran(int ARow, TRowTran &ARowTran, QString &AMsg) const
{
    return VtSyncRowFromCells([this, ARow](int col) { return gridtran->Cells(col, ARow); },
                              [this, ARow](int col) { return gridtran->Objects(col, ARow).toInt(); }, ARowTran, AMsg);
}

// Enters one converted row under the current run and returns the importer's ID; a value that is
// not above 0 counts as a refusal, explained in AMsg.
int TSyncoraPage::ImportRow(const TRowTran &ARowTran, QString &AMsg)
{
    TSyncRowImport rows(Global(), FSyncID, BusinessTag());
    rows.OnRowAdded = OnRowAdded;
    const int tranId = rows.ImportRow(ARowTran, AMsg);
    // Raised whatever the result, as a refused row counts as attempted too. An exception from the
    // importer skips this, so the date then covers only the rows before it.
    if (ARowTran.TranDate > SourceDate)
        SourceDate = ARowTran.TranDate;
    return tranId;
}

void RegisterSyncoraPageClasses()
{
    VtFormClasses().RegisterClass<TSyncoraPage>(QStringLiteral("TSyncoraPage"));
}
