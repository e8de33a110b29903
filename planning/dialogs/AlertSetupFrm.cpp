/*
 * Builds a modal dialog that chooses which kinds of alert are raised and the limits that trigger
 * them, with one tab of switches and nine tabs of threshold grids. The constructor creates the
 * grids but fills just the switches; a threshold grid is read from the database when its tab is
 * first shown. Edits are written as the user leaves a cell, a row or a grid, and once more on
 * closing, through SaveClassRow and SaveThresholdRow into the TAlertMaster. FThresholds keeps each
 * tab's grid, alert kind, working row and loaded flag. FFilling must be set while rows are being
 * filled, so that the grid handlers do not take the filling for user edits.
 */
#include "AlertSetupFrm.h"

#include "VtAccount.h"
#include "VtAlert.h"
#include "VtCalcEdit.h"
#include "VtDateEdit.h"
#include "VtGlobal.h"
#include "VtGrid.h"
#include "VtGridEditLink.h"
#include "VtListComboBox.h"
#include "VtOjectCombo.h"
#include "VtPlanBudget.h"
#include "VtPlanGoal.h"
#include "VtTBXControls.h"
#include "VtTBXTabs.h"
#include "VtTheme.h"
#include "VtTranObject.h"
#include "VtTranObjectInvest.h"
#include "VtTranObjectSecurity.h"
#include "VtTranObjectCurrency.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabBar>

namespace {

const QString kUnit = QStringLiteral("AlertSetupFrm");

// Codes and texts are paired by position: kWays[i] is shown as kWayTexts[i], and kKeepDays[i] as
// kKeepTexts[i]. A new entry goes into both arrays at the same index, and the count given to
// TextPicker in the constructor has to grow with them.
const int kWays[] = {awTopHint, awList, awBallon};
const char *const kWayTexts[] = {"提示框", "列表", "气泡"};
const int kKeepDays[] = {0, 1, 7, 30, 90, 180, 360};
const char *const kKeepTexts[] = {"不保存", "一天", "一星期", "一个月", "一季度", "半年", "一年"};

// The sub-select every threshold query joins: the thresholds of one kind.
const QString kKindItems = QStringLiteral("(SELECT * FROM AlertSetItem WHERE AlertType=:AlertType) AS b");

// The objects held in accounts of a type, and those already watched, once
// per occurrence, with their thresholds of the kind.
const QString kHeldOrWatched = QStringLiteral(
    " SELECT e.ObjeID AS ObjeID,e.ObjeName AS ObjeName,e.Price AS Price,f.MinValue AS MinValue,"
    "f.MaxValue AS MaxValue FROM"
    " (SELECT d.ObjeID,d.ObjeName,d.Price FROM"
    " (SELECT a.ObjeID From AcctBalance a,AcctBasic b WHERE"
    " a.AcctID=b.AcctID AND b.AcctType=:AcctType UNION ALL "
    " SELECT ObjectID FROM AlertSetItem WHERE AlertType=:AlertType) AS c,ObjeList AS d"
    " WHERE c.ObjeID=d.ObjeID)  AS e LEFT JOIN "
    " (SELECT * FROM AlertSetItem WHERE AlertType=:AlertType) AS f  ON e.ObjeID=f.ObjectID");

// A limit as the grids show it: two decimals with group separators, empty
// for 0.
QString LimitText(Money AValue)
{
    return AValue.IsZero() ? QString() : VtFormatMoney(AValue);
}

// A fund's net value or a share's price, as the fund and share lists show it.
QString PriceText(Money AValue)
{
    return AValue.IsZero() ? QString() : VtFormatMoney(AValue, VtPriceDecimals);
}

// A typed limit, read as the amount edits read it; anything else is 0.
Money LimitOfText(const QString &AText)
{
    return VtAmountFromText(AText).value_or(Money());
}

// Shared base of the switch grid and the threshold grids. The object name is set so that the grid
// can be found by name.
VtGrid *NewGrid(QWidget *parent, const char *name)
{
    auto *grid = new VtGrid(parent);
    grid->setObjectName(QString::fromLatin1(name));
    // Rows are remembered by number (CurRow) between an edit and its save, so reordering them by a
    // header click would make that number point at another item. It would also separate the
    // indented expense categories from their parents.
    grid->SetSortOnHeaderClick(false);
    grid->setFrameShape(QFrame::NoFrame);
    return grid;
}

// The texts arrive as a plain pointer, which carries no length, so the caller passes the count: 3
// for the alert ways and 7 for the keeping times.
TVtListComboBox *TextPicker(QWidget *parent, const char *name, const char *const *texts, int count)
{
    auto *picker = new TVtListComboBox(parent);
    picker->setObjectName(QString::fromLatin1(name));
    for (int i = 0; i < count; ++i)
        picker->ListBox()->AddItems(QString::fromUtf8(texts[i]), QString::number(i), QString(), QString());
    return picker;
}

// Commits the text of an in-place control open in the grid.
void CommitEditors(VtGrid *AGrid)
{
    // The edit links are created with the grid as their parent, so a search of the direct children
    // finds them. A link with no open control returns null from Editor() and is passed over.
    for (TVtGridEditLink *link : AGrid->findChildren<TVtGridEditLink *>(Qt::FindDirectChildrenOnly)) {
        if (QLineEdit *editor = link->Editor()) {
            // Commit comes before close: the first signal makes the view store the editor's text
            // in the cell, the second dismisses the editor. NoHint keeps the view from opening an
            // editor in a neighbouring cell.
            emit link->commitData(editor);
            emit link->closeEditor(editor, QAbstractItemDelegate::NoHint);
        }
    }
}

// A null widget counts as outside, so focus leaving the application altogether is treated like
// focus leaving the grid. In-place editors are descendants of the grid and count as inside.
bool Inside(const QWidget *AGrid, const QWidget *AWidget)
{
    return AWidget && (AWidget == AGrid || AGrid->isAncestorOf(AWidget));
}

} // namespace

namespace {

// The text of a code in a table of codes and texts, and back (the fallback
// for a text that is none of them).
template <int N>
QString TextOfCode(const int (&codes)[N], const char *const (&texts)[N], int code)
{
    // N is deduced from both arrays, so a code table and a text table of different lengths do not
    // compile. Keeping 7 days, for example, matches index 2 and gives "一星期".
    for (int i = 0; i < N; ++i)
        if (codes[i] == code)
            return QString::fromUtf8(texts[i]);
    // A code missing from the table, such as 5 days, shows as an empty cell. Saving that row later
    // reads the empty text back as the fallback of CodeOfText.
    return QString();
}

// The reverse lookup compares whole texts exactly, so a partly typed entry counts as unknown and
// yields the fallback.
template <int N>
int CodeOfText(const int (&codes)[N], const char *const (&texts)[N], const QString &text, int fallback)
{
    for (int i = 0; i < N; ++i)
        if (text == QString::fromUtf8(texts[i]))
            return codes[i];
    return fallback;
}

} // namespace

QString VtAlertWayText(int AWay)
{
    return TextOfCode(kWays, kWayTexts, AWay);
}

// An unknown text becomes awTopHint, the first way in the list.
int VtAlertWayOfText(const QString &AText)
{
    return CodeOfText(kWays, kWayTexts, AText, awTopHint);
}

QString VtAlertKeepText(int ADays)
{
    return TextOfCode(kKeepDays, kKeepTexts, ADays);
}

// An unknown text becomes 0 days, shown as "不保存".
int VtAlertKeepOfText(const QString &AText)
{
    return CodeOfText(kKeepDays, kKeepTexts, AText, 0);
}

// The order of the steps matters. The tab pages must exist before the grids placed on them, and
// the grids before their edit links. The tab change handler is connected after the pages are
// added, so adding them does not run it while the grids are still missing. Filling comes last.
TAlertSetupForm::TAlertSetupForm(QWidget *parent) : TModalForm(parent)
{
    setObjectName(QStringLiteral("AlertSetupForm"));
    SetFormTitle(QStringLiteral("提醒设置"));
    TopicID = QStringLiteral("TAlert");
    auto *layout = new QHBoxLayout(TitleBar);
    layout->setContentsMargins(0, 0, 0, 0);

    // The option labels: one per tab, the shown tab's label marked.
    auto *labels = new QVBoxLayout();
    labels->setSpacing(2);
    layout->addLayout(labels);
    // This array, the tab titles and the sheet names below are all indexed by the tab constants,
    // so the three must keep the same order. The caption on the left may be shorter than the title
    // on the page, as in "汇率" and "外汇汇率".
    const char *const captions[tbCount] = {"提醒类别", "账户余额", "预算限额", "信用卡",   "月支出限额",
                                           "汇率",     "理财目标", "黄金",     "基金净值", "股票价格"};
    for (int i = 0; i < tbCount; ++i) {
        auto *label = new TVtOptionLabel(QString::fromUtf8(captions[i]), TitleBar);
        label->setObjectName(QStringLiteral("VtOptionLabel%1").arg(i + 1));
        // eventFilter reads this tag to learn which tab a clicked label stands for.
        label->setProperty("tag", i);
        label->setMinimumHeight(label->fontMetrics().height() + 2 * VtThemeMetric::Spacing);
        label->SetG1PadToMargin(VtThemeMetric::Spacing);
        // Measured from the longest caption, so that all the labels get the same minimum width.
        label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QStringLiteral("月支出限额"))
                               + 4 * VtThemeMetric::Spacing);
        label->SetCheckedColor(QColor::fromRgb(VtThemeColor::SelectionFocused));
        label->SetCheckedFontColor(palette().color(QPalette::WindowText));
        label->SetHotColor(QColor::fromRgb(VtThemeColor::SelectionUnfocused));
        label->SetHotFontColor(palette().color(QPalette::WindowText));
        label->installEventFilter(this);
        labels->addWidget(label);
        OptionLabels[i] = label;
    }
    labels->addStretch(1);

    pctmain = new TVtTBXTabControl(TitleBar);
    pctmain->setObjectName(QStringLiteral("pctmain"));
    // The labels choose the tab.
    pctmain->tabBar()->hide();
    layout->addWidget(pctmain, 1);

    const char *const tabs[tbCount] = {"提醒类别", "账户余额", "预算限额", "信用卡还款", "月支出限额",
                                       "外汇汇率", "理财目标", "黄金价格", "基金净值",   "股票市价"};
    const char *const sheets[tbCount] = {"tstclass", "tstacct",     "tstbudget", "tstcard",     "tstcategory",
                                         "tstcurrency", "tstgoal", "tstgold",   "tstopenfund", "tstsecurity"};
    QList<QVBoxLayout *> sheetLayouts;
    for (int i = 0; i < tbCount; ++i) {
        auto *sheet = new QWidget(pctmain);
        sheet->setObjectName(QString::fromLatin1(sheets[i]));
        auto *v = new QVBoxLayout(sheet);
        auto *title = new QLabel(QString::fromUtf8(tabs[i]), sheet);
        VtSetTextRole(title, QStringLiteral("section"));
        v->addWidget(title);
        pctmain->addTab(sheet, QString::fromUtf8(tabs[i]));
        sheetLayouts << v;
    }

    // The switches.
    GridClass = NewGrid(pctmain->widget(tbClass), "GridClass");
    GridClass->SetColCount(ccCount);
    GridClass->SetHeaders({QStringLiteral("编号"), QStringLiteral("类型代码"), QStringLiteral("是否提醒"),
                           QStringLiteral("提醒类别"), QStringLiteral("提醒方式"), QStringLiteral("保存提醒"),
                           QStringLiteral("说明")});
    // Hidden, but still filled: SaveClassRow reads the alert type from the hidden ccType cell to
    // know which switch it is writing.
    GridClass->setColumnHidden(ccID, true);
    GridClass->setColumnHidden(ccType, true);
    GridClass->SetColWidths(ccNeed, 72);
    GridClass->SetColWidths(ccName, 100);
    GridClass->SetColWidths(ccWay, 90);
    GridClass->SetColWidths(ccKeep, 90);
    GridClass->horizontalHeader()->setStretchLastSection(true);
    sheetLayouts[tbClass]->addWidget(GridClass, 1);
    auto *wayLink = new TVtGridEditLink(GridClass, ccWay, [](QWidget *p) {
        return TextPicker(p, "vclway", kWayTexts, 3);
    });
    auto *keepLink = new TVtGridEditLink(GridClass, ccKeep, [](QWidget *p) {
        return TextPicker(p, "vclkeep", kKeepTexts, 7);
    });
    // Leaving either picker saves the whole row, both pickers and the check box together, because
    // UpdateAlertMasterItem takes all the values at once.
    wayLink->OnLeave = [this](int, int ARow) { SaveClassRow(ARow); };
    keepLink->OnLeave = [this](int, int ARow) { SaveClassRow(ARow); };
    // The FFilling test keeps a check box placed by FillClassGrid from being saved as if the user
    // had clicked it.
    connect(GridClass, &VtGrid::CheckBoxClick, this, [this](int ACol, int ARow, bool) {
        if (ACol == ccNeed && !FFilling)
            SaveClassRow(ARow);
    });

    // The thresholds.
    const QString low = QStringLiteral("最低限额");
    const QString high = QStringLiteral("最高限额");
    GridAcct = NewThresholdGrid(tbAcct, "GridAcct", alBalance, {QStringLiteral("账户名称"), QString(), low, high},
                                {tcValue1, tcValue2});
    GridBudget = NewThresholdGrid(
        tbBudget, "GridBudget", alBudget,
        {QStringLiteral("预算名称"), QString(), QString(), QStringLiteral("当每月实际收支差额超过每月预算总额的      %时提醒我")},
        {tcValue2});
    gridcard = NewThresholdGrid(tbCard, "gridcard", alOverDraft,
                                {QStringLiteral("信用卡"), QString(), QStringLiteral("只有超过以下金额时才提醒"),
                                 QStringLiteral("在还款日前多少天提醒？")},
                                {tcValue1, tcValue2});
    GridCategory = NewThresholdGrid(tbCategory, "GridCategory", alInex,
                                    {QStringLiteral("支出名称"), QString(), QString(), high}, {tcValue2});
    GridCurrency = NewThresholdGrid(tbCurrency, "GridCurrency", alCurrency,
                                    {QStringLiteral("货币名称"), QString(), low, high}, {tcValue1, tcValue2});
    GridGoal = NewThresholdGrid(tbGoal, "GridGoal", alGoal,
                                {QStringLiteral("理财目标"), QString(), QStringLiteral("提醒日期"), QStringLiteral("提醒金额")},
                                {tcValue2});
    GridGold = NewThresholdGrid(tbGold, "GridGold", alGold, {QStringLiteral("黄金名称"), QString(), low, high},
                                {tcValue1, tcValue2});
    GridOpenFund = NewThresholdGrid(tbOpenFund, "GridOpenFund", alOpenFund,
                                    {QStringLiteral("基金名称"), QStringLiteral("当前净值"), low, high},
                                    {tcValue1, tcValue2});
    GridSecurity = NewThresholdGrid(tbSecurity, "GridSecurity", alSecurity,
                                    {QStringLiteral("股票名称"), QStringLiteral("当前价格"), low, high},
                                    {tcValue1, tcValue2});
    // Starts at tbAcct because the switch tab has no threshold entry; its grid was added to the
    // layout above.
    for (int i = tbAcct; i < tbCount; ++i)
        sheetLayouts[i]->addWidget(FThresholds[i].Grid, 1);

    // The goal's alert date.
    new TVtGridEditLink(GridGoal, tcValue1, [](QWidget *p) {
        auto *edit = new TVtDateEdit(p);
        edit->setObjectName(QStringLiteral("vcldate"));
        return edit;
    });
    // The fund and security named in a row: the picker, and the price of
    // the picked object beside it.
    auto *fundLink = new TVtGridEditLink(GridOpenFund, tcName, [this](QWidget *p) {
        auto *picker = new TVtOpenFundCombo(p);
        picker->setObjectName(QStringLiteral("vclopenfund"));
        connect(picker, &TVtListCombo::Select, this, [this](int AID) { ObjectPicked(tbOpenFund, AID); });
        return picker;
    });
    auto *securityLink = new TVtGridEditLink(GridSecurity, tcName, [this](QWidget *p) {
        auto *picker = new TVtSecurityCombo(p);
        picker->setObjectName(QStringLiteral("vclsecurity"));
        connect(picker, &TVtListCombo::Select, this, [this](int AID) { ObjectPicked(tbSecurity, AID); });
        return picker;
    });
    (void)fundLink;
    (void)securityLink;

    // Keeps the labels in step with the tab however it was changed, by a label, a shortcut or
    // code, and loads the grid on its first showing.
    connect(pctmain, &QTabWidget::currentChanged, this, [this](int ATab) {
        for (int i = 0; i < tbCount; ++i) {
            OptionLabels[i]->SetChecked(i == ATab);
            OptionLabels[i]->update();
        }
        if (ATab > tbClass && !FThresholds[ATab].Loaded)
            FillThresholdGrid(ATab);
    });
    // The signal reports focus changes of the whole application, so GridExit has to work out for
    // itself whether one of its grids was left.
    connect(qApp, &QApplication::focusChanged, this, &TAlertSetupForm::GridExit);
    // The labels take no focus: Ctrl+PgDn and Ctrl+PgUp walk the tabs from
    // anywhere in the dialog, the grids included.
    for (const auto &[key, step] : {std::pair{QKeySequence(Qt::CTRL | Qt::Key_PageDown), 1},
                                    std::pair{QKeySequence(Qt::CTRL | Qt::Key_PageUp), tbCount - 1}}) {
        auto *walk = new QAction(this);
        walk->setShortcut(key);
        walk->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        // A structured binding cannot be captured by a lambda in C++17, hence the plain copy.
        const int by = step;
        // Stepping back adds tbCount - 1 instead of subtracting 1, so the remainder cannot turn
        // negative. With ten tabs, tab 3 goes to (3 + 9) % 10 = 2 and tab 0 wraps to 9.
        connect(walk, &QAction::triggered, this, [this, by] { ShowTab((CurrentTab() + by) % tbCount); });
        addAction(walk);
    }

    // Every change was written when it was made: the dialog only closes.
    AddButtonBar(false);
    OkButton()->setText(QStringLiteral("关闭"));
    resize(880, 520);

    // Of all the grids, this one alone is filled at the start, since its tab is the first shown.
    // The threshold grids wait for ShowTab or the tab change handler.
    FillClassGrid();
    ShowTab(tbClass);
    // The first page added is already current, so ShowTab changes nothing and no currentChanged
    // signal arrives to mark the label. It is marked by hand here.
    OptionLabels[tbClass]->SetChecked(true);
}

// Creates a threshold grid and registers it with its kind in FThresholds. AHeaders holds four
// captions in column order: name, price, first limit, second limit. AValueCols names the limit
// columns edited as amounts; a limit column that is not listed is hidden, apart from the goal's
// date.
VtGrid *TAlertSetupForm::NewThresholdGrid(int ATab, const char *AName, TAlertType AKind, const QStringList &AHeaders,
                                          const QList<int> &AValueCols)
{
    VtGrid *grid = NewGrid(pctmain->widget(ATab), AName);
    grid->SetColCount(tcCount);
    grid->SetHeaders(QStringList{QStringLiteral("编号"), QStringLiteral("币种"), QString(), QString()} + AHeaders);
    // Zero width hides these columns while their cells stay in use: the item's ID, its currency
    // and the two limits as last loaded or saved, against which SaveThresholdRow detects a change.
    for (int c : {tcID, tcCurr, tcOld1, tcOld2})
        grid->SetColWidths(c, 0);
    grid->SetColWidths(tcName, 200);
    // The price column appears only when its caption is given, which is the case for funds and
    // shares.
    grid->SetColWidths(tcPrice, AHeaders.value(1).isEmpty() ? 0 : 100);
    grid->SetColumnAlignment(tcPrice, Qt::AlignRight | Qt::AlignVCenter);
    for (int c : {tcValue1, tcValue2}) {
        // The goal's first limit column holds a date, so it is not in AValueCols but must stay
        // visible. The constructor gives it a date editor instead of the amount editor created
        // below.
        if (!AValueCols.contains(c) && !(AKind == alGoal && c == tcValue1)) {
            grid->SetColWidths(c, 0);
            continue;
        }
        // As wide as its heading, which may be a whole question.
        const int heading = grid->fontMetrics().horizontalAdvance(AHeaders.value(c - tcName));
        // The caption index is c - tcName, because AHeaders starts at the name column. A short
        // caption still gets 130 pixels; a longer one gets its own width plus padding.
        grid->SetColWidths(c, std::max(130, heading + 4 * VtThemeMetric::CellPadding));
        if (AKind != alGoal || c == tcValue2) {
            grid->SetColumnAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
            new TVtGridEditLink(grid, c, [](QWidget *p) {
                auto *edit = new TVtCalcEdit(p);
                edit->setObjectName(QStringLiteral("vclvalue"));
                return edit;
            });
        }
    }
    // The name takes the room left; the limits keep their widths.
    grid->horizontalHeader()->setSectionResizeMode(tcName, QHeaderView::Stretch);
    grid->SetEmptyText(QStringLiteral("没有可以设置提醒的项目"));
    FThresholds[ATab].Grid = grid;
    FThresholds[ATab].Kind = AKind;
    // Remembers the clicked row as the one to save when focus leaves the grid. Row 0 is the header
    // and is ignored.
    connect(grid, &VtGrid::ClickCell, this, [this, ATab](int ARow, int) {
        if (ARow > 0 && !FFilling)
            FThresholds[ATab].CurRow = ARow;
    });
    // The tab number is captured rather than a reference to the entry, and RowChanging looks the
    // entry up again.
    connect(grid, &VtGrid::RowChanged, this, [this, ATab](int ARow) { RowChanging(ATab, ARow); });
    return grid;
}

// Throws EVtError both when the global list is absent and when it is of another type, since the
// cast yields null in either case. Callers can therefore use the reference without a test.
TAlertMaster &TAlertSetupForm::Alerts() const
{
    auto *alerts = dynamic_cast<TAlertMaster *>(VtRequireGlobal().AlertList());
    if (!alerts)
        throw EVtError(QStringLiteral("提醒设置不可用。"));
    return *alerts;
}

// An index out of range is ignored. Changing the page already fills the grid through the
// currentChanged handler; the test below covers the case where the page was current before and no
// signal is sent. The Loaded flag prevents a second reading.
void TAlertSetupForm::ShowTab(int ATab)
{
    if (ATab < 0 || ATab >= tbCount)
        return;
    pctmain->setCurrentIndex(ATab);
    if (ATab > tbClass && !FThresholds[ATab].Loaded)
        FillThresholdGrid(ATab);
}

int TAlertSetupForm::CurrentTab() const
{
    return pctmain->currentIndex();
}

// Gives null for the switch tab and for any index out of range, so callers must test the result.
VtGrid *TAlertSetupForm::ThresholdGrid(int ATab) const
{
    return ATab > tbClass && ATab < tbCount ? FThresholds[ATab].Grid : nullptr;
}

bool TAlertSetupForm::Loaded(int ATab) const
{
    return ATab > tbClass && ATab < tbCount && FThresholds[ATab].Loaded;
}

// Gives -1 for a grid that is not a threshold grid, the switch grid included.
int TAlertSetupForm::TabOfGrid(const VtGrid *AGrid) const
{
    for (int i = tbAcct; i < tbCount; ++i)
        if (FThresholds[i].Grid == AGrid)
            return i;
    return -1;
}

// Makes the labels act as tab buttons. The cast to QMouseEvent is reached only after the event
// type has been checked. A handled release is consumed; everything else goes to the base class.
bool TAlertSetupForm::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    if (AEvent->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent *>(AEvent)->button() == Qt::LeftButton)
        if (auto *label = qobject_cast<TVtOptionLabel *>(AWatched)) {
            ShowTab(label->property("tag").toInt());
            return true;
        }
    return TModalForm::eventFilter(AWatched, AEvent);
}

// ---------------------------------------------------------------------------
// the switches

void TAlertSetupForm::FillClassGrid()
{
    FFilling = true;
    GridClass->ClearRows();
    TGlobalObject &global = VtRequireGlobal();
    TVtQueryPtr q = global.OpenSql(QStringLiteral("SELECT * FROM AlertSet WHERE AlertSetup<>0"));
    int row = 0;
    for (q->First(); !q->Eof(); q->Next()) {
        // RowCount includes the header row, so the first record gets row 1 and a count of 2.
        GridClass->SetRowCount(++row + 1);
        GridClass->SetCells(ccID, row, QString::number(NullToInt(q->Value(QStringLiteral("ID")))));
        GridClass->SetCells(ccType, row, QString::number(NullToInt(q->Value(QStringLiteral("AlertType")))));
        GridClass->AddCheckBox(ccNeed, row, NullToInt(q->Value(QStringLiteral("NeedAlert"))) != 0);
        GridClass->SetCells(ccName, row, NullToStr(q->Value(QStringLiteral("AlertName"))));
        GridClass->SetCells(ccWay, row, VtAlertWayText(NullToInt(q->Value(QStringLiteral("AlertWay")))));
        GridClass->SetCells(ccKeep, row, VtAlertKeepText(NullToInt(q->Value(QStringLiteral("KeepList")))));
        GridClass->SetCells(ccComment, row, NullToStr(q->Value(QStringLiteral("AlertComment"))));
        GridClass->SetCellHint(ccComment, row, NullToStr(q->Value(QStringLiteral("AlertComment"))));
    }
    global.CloseSql(q);
    // The pickers are enabled after the loop, when the number of rows is known; row now holds the
    // last data row.
    TVtGridEditLink::SetColumnEditable(GridClass, ccWay, 1, row, true);
    TVtGridEditLink::SetColumnEditable(GridClass, ccKeep, 1, row, true);
    FFilling = false;
}

// Writes one switch from the cells of its row. It is called when a picker is left and when the
// check box is clicked. The header row and rows past the end are ignored.
void TAlertSetupForm::SaveClassRow(int ARow)
{
    if (ARow <= 0 || ARow >= GridClass->RowCount())
        return;
    bool need = false;
    GridClass->GetCheckBoxState(ccNeed, ARow, need);
    const auto kind = TAlertType(GridClass->Cells(ccType, ARow).toInt());
    const auto way = TAlertWay(VtAlertWayOfText(GridClass->Cells(ccWay, ARow)));
    const int keep = VtAlertKeepOfText(GridClass->Cells(ccKeep, ARow));
    // A text that is none of the list's shows what was stored.
    GridClass->SetCells(ccWay, ARow, VtAlertWayText(way));
    GridClass->SetCells(ccKeep, ARow, VtAlertKeepText(keep));
    // Fetched before the transaction starts, so a missing alert list raises its error with no
    // transaction open.
    TAlertMaster &alerts = Alerts();
    VtInTrans(VtRequireGlobal(), kUnit, QStringLiteral("TAlertSetupForm.SaveClassRow"),
              [&] { alerts.UpdateAlertMasterItem(kind, need, way, keep); });
}

// ---------------------------------------------------------------------------
// the thresholds

void TAlertSetupForm::WriteLimit(VtGrid *AGrid, int ACol, int AOldCol, int ARow, Money AValue, bool APlainNumber)
{
    // Money shows two decimals, while a plain number such as a count of days goes through
    // FloatToStrBlank. Zero is shown as an empty cell in both forms.
    const QString text = APlainNumber ? (AValue.IsZero() ? QString() : FloatToStrBlank(AValue.ToDouble()))
                                      : LimitText(AValue);
    // The visible cell and its hidden copy receive the same text, so a freshly loaded row compares
    // as unchanged in SaveThresholdRow.
    AGrid->SetCells(ACol, ARow, text);
    AGrid->SetCells(AOldCol, ARow, text);
}

// Runs a query and appends one grid row per record, leaving the cells to the callback, which gets
// the row number and the query standing on that record. AParams must follow the order of the
// placeholders in the SQL.
void TAlertSetupForm::AddThresholdRows(int ATab, const QString &ASql, const QVariantList &AParams,
                                       const std::function<void(int, TVtQuery &)> &ARow)
{
    VtGrid *grid = FThresholds[ATab].Grid;
    TGlobalObject &global = VtRequireGlobal();
    TVtQueryPtr q = global.OpenSql(ASql, AParams);
    for (q->First(); !q->Eof(); q->Next()) {
        // The count before growing is the index of the new row, because row 0 is the header: a
        // count of 1 means that the first record goes into row 1.
        const int row = grid->RowCount();
        grid->SetRowCount(row + 1);
        ARow(row, *q);
    }
    global.CloseSql(q);
}

// Reloads one tab from the database. The queries left join the thresholds of the tab's kind, so
// items without a threshold are listed too and can be given one. The case only chooses the query
// and the cells to write; clearing, enabling the editors and resetting the state are shared.
void TAlertSetupForm::FillThresholdGrid(int ATab)
{
    TThreshold &t = FThresholds[ATab];
    VtGrid *grid = t.Grid;
    FFilling = true;
    grid->ClearRows();
    const int kind = int(t.Kind);
    // A null field name leaves that limit and its hidden copy blank. Budgets, expense categories
    // and goals use this because they have no lower limit.
    const auto limits = [this, grid](int ARow, TVtQuery &q, const char *min, const char *max) {
        if (min)
            WriteLimit(grid, tcValue1, tcOld1, ARow, NullToCurr(q.Value(QString::fromLatin1(min))));
        if (max)
            WriteLimit(grid, tcValue2, tcOld2, ARow, NullToCurr(q.Value(QString::fromLatin1(max))));
    };
    // The ID is taken by position because its field is named differently from table to table. Each
    // query used here must therefore select the ID first.
    const auto head = [grid](int ARow, TVtQuery &q, int AIdCol, const QString &AName) {
        grid->SetCells(tcID, ARow, QString::number(NullToInt(q.Fields(AIdCol).Value())));
        grid->SetCells(tcName, ARow, AName);
    };
    switch (ATab) {
    case tbAcct:
        AddThresholdRows(ATab,
                         QStringLiteral("SELECT a.AcctID,a.AcctName,a.CurrID,b.MinValue,b.MaxValue FROM AcctBasic AS a "
                                        "Left Join ")
                             + kKindItems
                             + QStringLiteral(" ON a.AcctID=b.ObjectID WHERE a.AcctID>0 AND a.WriteOff=0 "
                                              "Order by a.AcctType"),
                         {kind}, [&](int r, TVtQuery &q) {
                             head(r, q, 0, NullToStr(q.Value(QStringLiteral("AcctName"))));
                             // An account keeps its currency in the hidden column, and
                             // SaveThresholdRow takes it from there. The other kinds find their
                             // currency when saving.
                             grid->SetCells(tcCurr, r, QString::number(NullToInt(q.Value(QStringLiteral("CurrID")))));
                             limits(r, q, "MinValue", "MaxValue");
                         });
        break;
    case tbBudget:
        AddThresholdRows(ATab,
                         QStringLiteral("SELECT a.BudgetID,a.BudgetName,b.MaxValue FROM BudgetList AS a Left Join ")
                             + kKindItems + QStringLiteral(" ON a.BudgetID=b.ObjectID"),
                         {kind}, [&](int r, TVtQuery &q) {
                             head(r, q, 0, NullToStr(q.Value(QStringLiteral("BudgetName"))));
                             limits(r, q, nullptr, "MaxValue");
                         });
        break;
    case tbCard:
        // The parameters are the alert kind, then account type 50, in the order their placeholders
        // appear: the joined sub-select precedes the WHERE clause.
        AddThresholdRows(ATab,
                         QStringLiteral("SELECT a.AcctID,a.AcctName,a.CurrID,b.MinValue,b.MaxValue FROM AcctBasic  AS a "
                                        "Left Join ")
                             + kKindItems
                             + QStringLiteral(" ON a.AcctID=b.ObjectID WHERE a.AcctID>0 AND a.AcctType=:AcctType"
                                              " AND a.WriteOff=0"),
                         {kind, 50}, [&](int r, TVtQuery &q) {
                             head(r, q, 0, NullToStr(q.Value(QStringLiteral("AcctName"))));
                             limits(r, q, "MinValue", nullptr);
                             // Days before the payment day: a count, not money.
                             WriteLimit(grid, tcValue2, tcOld2, r, NullToCurr(q.Value(QStringLiteral("MaxValue"))), true);
                         });
        break;
    case tbCategory:
        AddThresholdRows(ATab,
                         QStringLiteral("SELECT a.CategoryID,a.CategoryName,a.ParentID,b.MaxValue FROM InexCategory AS a "
                                        "Left Join ")
                             + kKindItems
                             + QStringLiteral(" ON a.CategoryID=b.ObjectID WHERE a.CategoryID>0 AND a.CategoryType=1"
                                              " Order by a.InexAttr,a.ListOrder"),
                         {kind}, [&](int r, TVtQuery &q) {
                             // Subcategories are indented by four spaces for display only. Saving
                             // a category goes by its ID, so the changed name does no harm.
                             const bool child = NullToInt(q.Value(QStringLiteral("ParentID"))) > 0;
                             head(r, q, 0,
                                  (child ? QStringLiteral("    ") : QString())
                                      + NullToStr(q.Value(QStringLiteral("CategoryName"))));
                             limits(r, q, nullptr, "MaxValue");
                         });
        break;
    case tbCurrency:
        AddThresholdRows(ATab,
                         QStringLiteral("SELECT a.ObjeID,a.ChineseName,b.MinValue,b.MaxValue FROM ObjeCurrency AS a "
                                        "Left Join ")
                             + kKindItems + QStringLiteral(" ON a.ObjeID=b.ObjectID WHERE a.ObjeID>0"),
                         {kind}, [&](int r, TVtQuery &q) {
                             head(r, q, 0, NullToStr(q.Value(QStringLiteral("ChineseName"))));
                             limits(r, q, "MinValue", "MaxValue");
                         });
        break;
    case tbGoal:
        AddThresholdRows(ATab,
                         QStringLiteral("SELECT a.GoalID,a.GoalName,b.Flag,b.MaxValue FROM GoalList AS a Left Join ")
                             + kKindItems + QStringLiteral(" ON a.GoalID=b.ObjectID"),
                         {kind}, [&](int r, TVtQuery &q) {
                             head(r, q, 0, NullToStr(q.Value(QStringLiteral("GoalName"))));
                             // The goal's date is stored as text in the Flag field and is shown
                             // and compared as text, without being parsed here.
                             const QString date = NullToStr(q.Value(QStringLiteral("Flag")));
                             grid->SetCells(tcValue1, r, date);
                             grid->SetCells(tcOld1, r, date);
                             limits(r, q, nullptr, "MaxValue");
                         });
        break;
    case tbGold:
        AddThresholdRows(ATab,
                         QStringLiteral("SELECT a.ObjeID,a.ObjeName,b.MinValue,b.MaxValue FROM ObjeGold AS a Left Join ")
                             + kKindItems + QStringLiteral(" ON a.ObjeID=b.ObjectID WHERE a.ObjeID>0"),
                         {kind}, [&](int r, TVtQuery &q) {
                             head(r, q, 0, NullToStr(q.Value(QStringLiteral("ObjeName"))));
                             limits(r, q, "MinValue", "MaxValue");
                         });
        break;
    case tbOpenFund:
    case tbSecurity:
        // The account type comes first (21 for funds, 20 for shares), then the alert kind twice,
        // once for the watched objects and once for the limits. A fund with balances in two
        // accounts that is also watched gives three rows, as UNION ALL keeps duplicates.
        AddThresholdRows(ATab, kHeldOrWatched, {ATab == tbOpenFund ? 21 : 20, kind, kind}, [&](int r, TVtQuery &q) {
            head(r, q, 0, NullToStr(q.Value(QStringLiteral("ObjeName"))));
            grid->SetCells(tcPrice, r, PriceText(NullToCurr(q.Value(QStringLiteral("Price")))));
            limits(r, q, "MinValue", "MaxValue");
        });
        break;
    default:
        break;
    }
    // Taken after all rows are added; the last row index is one less than the count because of the
    // header.
    const int last = grid->RowCount() - 1;
    // Columns without an edit link have no delegate of their own and are skipped. The name column
    // is therefore editable just for funds and shares, and a hidden limit column is not touched.
    for (int c : {tcName, tcValue1, tcValue2})
        if (grid->itemDelegateForColumn(c))
            TVtGridEditLink::SetColumnEditable(grid, c, 1, last, true);
    // Until the user moves, the first data row is the one GridExit would save.
    t.CurRow = 1;
    t.Loaded = true;
    FFilling = false;
}

// Writes one row if it differs from its hidden copies. RowChanging, GridExit and SaveShownGrid may
// all call it for the same row: after a save the copies match, so a repeated call writes nothing.
// Tabs not yet loaded and rows outside the data are ignored.
void TAlertSetupForm::SaveThresholdRow(int ATab, int ARow)
{
    if (ATab <= tbClass || ATab >= tbCount || !FThresholds[ATab].Loaded)
        return;
    VtGrid *grid = FThresholds[ATab].Grid;
    if (ARow <= 0 || ARow >= grid->RowCount())
        return;
    const QString text1 = grid->Cells(tcValue1, ARow);
    const QString text2 = grid->Cells(tcValue2, ARow);
    const Money value1 = LimitOfText(text1);
    const Money value2 = LimitOfText(text2);
    TGlobalObject &global = VtRequireGlobal();
    TAlertMaster &alerts = Alerts();
    int objectId = grid->Cells(tcID, ARow).toInt();
    // The base currency is the default. Cases whose item has a currency of its own replace it
    // below; expense categories, currencies, funds and shares keep it.
    int currId = global.Code().SC_BASECURR();

    if (ATab == tbGoal) {
        // A goal saves when its amount differs as a number or its date as
        // text, and only for an amount above 0; it is never removed here.
        const Money old = LimitOfText(grid->Cells(tcOld2, ARow));
        // The amount is compared as a number, so retyping 5,000.00 as 5000 is no change. The date
        // must match exactly as text. Clearing the amount gives 0 and leaves the stored alert as
        // it was.
        if ((value2 == old && text1 == grid->Cells(tcOld1, ARow)) || !(value2 > Money()))
            return;
        // If the goal is not found, the base currency stays in use.
        if (auto *goals = dynamic_cast<TGoal *>(global.List(TGlobalList::GoalList)))
            if (auto *goal = dynamic_cast<TGoalItem *>(goals->FindItemID(objectId)))
                currId = goal->CurrID();
        alerts.AddAlertItem(objectId, alGoal, currId, Money(), value2, text1, 0, QString());
        grid->SetCells(tcOld1, ARow, text1);
        // The copy is written in the grid's own format. That is enough, since this cell is read
        // back as a number.
        grid->SetCells(tcOld2, ARow, LimitText(value2));
        return;
    }
    // Other kinds compare the texts, so 100 typed over 100.00 counts as a change and is written
    // once. The copies updated at the end then hold 100, and the next call returns here.
    if (text1 == grid->Cells(tcOld1, ARow) && text2 == grid->Cells(tcOld2, ARow))
        return;
    switch (ATab) {
    case tbAcct:
        alerts.AddAlertItem(objectId, alBalance, grid->Cells(tcCurr, ARow).toInt(), value1, value2, QString(), 0,
                            QString());
        break;
    case tbBudget:
        // A budget is saved in its own currency, with no lower limit. The cast tests keep the base
        // currency when the list or the budget cannot be found.
        if (auto *budgets = dynamic_cast<TBudget *>(global.List(TGlobalList::BudgetList)))
            if (auto *budget = dynamic_cast<TBudgetItem *>(budgets->FindItemID(objectId)))
                currId = budget->CurrID();
        alerts.AddAlertItem(objectId, alBudget, currId, Money(), value2, QString(), 1, QString());
        break;
    case tbCard:
        // The card is looked up in the account list for its currency. Its second value is a number
        // of days before the payment day, passed through the same argument as an upper limit.
        if (auto *card = dynamic_cast<TAcctBasicItem *>(AcctList(global)->FindItemID(objectId)))
            currId = card->CurrID();
        alerts.AddAlertItem(objectId, alOverDraft, currId, value1, value2, QString(), 0, QString());
        break;
    case tbCategory:
        alerts.AddAlertItem(objectId, alInex, currId, Money(), value2, QString(), 0, QString());
        break;
    case tbCurrency:
        alerts.AddAlertItem(objectId, alCurrency, currId, value1, value2, QString(), 0, QString());
        break;
    case tbGold:
        // A gold item knows its currency by name, which the currency list turns into an ID.
        if (auto *gold = dynamic_cast<TTranObjectItem *>(global.GoldList()->FindItemID(objectId)))
            currId = global.CurrencyList()->GetIDByName(gold->CurrName());
        alerts.AddAlertItem(objectId, alGold, currId, value1, value2, QString(), 0, QString());
        break;
    case tbOpenFund:
    case tbSecurity: {
        // The object named in the row, by its exact name; an unknown name
        // saves nothing.
        TVtCollection *list = ATab == tbOpenFund ? static_cast<TVtCollection *>(global.OpenFundList())
                                                   : static_cast<TVtCollection *>(global.SecurityList());
        TVtCollectionItem *object = list->FindItemName(grid->Cells(tcName, ARow));
        if (!object)
            return;
        objectId = object->ID();
        alerts.AddAlertItem(objectId, FThresholds[ATab].Kind, currId, value1, value2, QString(), 0, QString());
        // The row may now name another object than the one loaded, so its hidden ID is brought
        // into line with the object just saved.
        grid->SetCells(tcID, ARow, QString::number(objectId));
        break;
    }
    default:
        return;
    }
    // Reached only after AddAlertItem has returned. A fund or share whose name was not found
    // returned earlier with its copies untouched, so the row still counts as changed and is tried
    // again the next time it is left.
    grid->SetCells(tcOld1, ARow, text1);
    grid->SetCells(tcOld2, ARow, text2);
}

// Saves the row being left when the grid moves to another one. Clearing and growing the grid
// during a fill can also move the row, hence the FFilling test.
void TAlertSetupForm::RowChanging(int ATab, int ANewRow)
{
    if (FFilling)
        return;
    TThreshold &t = FThresholds[ATab];
    const int old = t.CurRow;
    // The new row is stored before the old one is saved, because closing an editor can shift the
    // focus and bring GridExit in, which reads CurRow.
    t.CurRow = ANewRow;
    if (old != ANewRow) {
        // An editor still open holds text that is not yet in the cell. Without this commit the
        // save would compare and write the old contents.
        CommitEditors(t.Grid);
        SaveThresholdRow(ATab, old);
    }
}

// Saves the working row of a loaded grid when focus goes from inside it to somewhere outside.
// Moving between the grid and its in-place editors stays inside and saves nothing. AOld is null
// when focus arrives from another application, and then no grid can have been left.
void TAlertSetupForm::GridExit(QWidget *AOld, QWidget *ANow)
{
    if (FFilling || !AOld)
        return;
    for (int i = tbAcct; i < tbCount; ++i) {
        const TThreshold &t = FThresholds[i];
        if (t.Loaded && Inside(t.Grid, AOld) && !Inside(t.Grid, ANow)) {
            // Focus going into a picker's own list is not leaving the grid.
            if (ANow && ANow->window() != window())
                return;
            SaveThresholdRow(i, t.CurRow);
        }
    }
}

// Writes what is still pending in the visible threshold grid, including text in an open editor.
// The switch tab needs nothing, as its rows are saved on each change.
void TAlertSetupForm::SaveShownGrid()
{
    const int tab = CurrentTab();
    if (tab <= tbClass || !FThresholds[tab].Loaded)
        return;
    VtGrid *grid = FThresholds[tab].Grid;
    CommitEditors(grid);
    // currentRow counts data rows from 0, while the cell methods count the header as row 0: a
    // current row of 4 is grid row 5. With no current row it is -1, and the remembered CurRow is
    // used.
    const int row = grid->currentRow() >= 0 ? grid->currentRow() + 1 : FThresholds[tab].CurRow;
    SaveThresholdRow(tab, row);
}

// Shows the price of the object just picked and saves nothing. The object itself is resolved from
// the name in the row when SaveThresholdRow runs.
void TAlertSetupForm::ObjectPicked(int ATab, int AObjeID)
{
    TGlobalObject &global = VtRequireGlobal();
    TVtCollection *list = ATab == tbOpenFund ? static_cast<TVtCollection *>(global.OpenFundList())
                                                   : static_cast<TVtCollection *>(global.SecurityList());
    auto *object = dynamic_cast<TTranObjectItem *>(list->FindItemID(AObjeID));
    if (!object)
        return;
    VtGrid *grid = FThresholds[ATab].Grid;
    // With no current row this gives 0, the header row, which the test below leaves alone.
    const int row = grid->currentRow() + 1;
    if (row > 0)
        grid->SetCells(tcPrice, row, PriceText(object->Price()));
}

// In a Qt dialog both accepting and rejecting end in done, so the pending row is written however
// the dialog is closed. The save comes first, while the grids are still shown and the current row
// is known.
void TAlertSetupForm::done(int AResult)
{
    SaveShownGrid();
    TModalForm::done(AResult);
}

void ShowAlertSetupForm()
{
    // The form lives on the stack and is destroyed when the modal run returns, so each opening
    // reads the settings afresh.
    TAlertSetupForm form;
    VtExecModal(form);
}
