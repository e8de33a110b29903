/*
 * Gives the plan pages their common frame: a navigation panel whose links resolve a text code to a
 * page tag, and the building blocks for hints, button rows and grids. A link's action passes its
 * code to NavfamilyClick, which looks it up in kLinks and shows the page found. The grids share
 * one convention that the row helpers rely on: row 0 is the header and column 0 holds the item's
 * key in a column of width 0. Writes go through InItemTrans, which labels the transaction with the
 * class and procedure.
 */
#include "CFPBasePage.h"

#include "VtCommandGate.h"
#include "VtDateUtils.h"
#include "VtHintballoon.h"
#include "VtNavPanel.h"
#include "VtTBXControls.h"
#include "VtPageBar.h"
#include "VtTheme.h"

#include <QAction>
#include <QBoxLayout>
#include <QLabel>
#include <QShortcut>
#include <QToolButton>

#include <cmath>

namespace {

const QString kUnit = QStringLiteral("CFPBasePage");

// Codes are compared exactly, so a code in another letter case finds no page.
struct TCFPLink
{
    const char *Code;
    TPageTag Page;
};

// What each link code opens; any other code opens nothing.
const TCFPLink kLinks[] = {
    {"FAMILY", ptCFPFamilyPage},
    {"SALARY", ptCFPSalaryPage},
    {"OTHERINCOME", ptCFPOtherIncomePage},
    {"LIVEEXPENSE", ptCFPLiveExpensePage},
    {"OTHEREXPENSE", ptCFPOtherExpensePage},
    {"EDUCATIONEXPENSE", ptCFPEducationExpensePage},
    {"ASSETFORECAST", ptCFPAssetForecastPage},
    {"CASHFORECAST", ptCFPCashForecastPage},
    {"BASEPARAM", ptCFPBaseParamPage},
    {"GOALLIST", ptGoalListPage},
    {"REPORTBALANCE", ptReportBalancePage},
    {"FINANCEINDEX", ptReportFinanceIndexPage},
};

} // namespace

TCFPBasePage::TCFPBasePage(TCFPNavLinks ALinks, QWidget *parent) : TBaseGridPage(parent), CFP(std::make_unique<TCFP>())
{
    setObjectName(QStringLiteral("CFPBasePage"));
    TopicID = QStringLiteral("TCFP");
    // The plan's forms, guidance lines and grids stand the page margin in
    // from the edges of their panel, as a dialog's content does.
    TabSheetDetail->layout()->setContentsMargins(VtThemeMetric::LayoutMargin, VtThemeMetric::LayoutMargin,
                                                 VtThemeMetric::LayoutMargin, VtThemeMetric::LayoutMargin);
    NavPanel = new TVtNavPanel(this);
    NavPanel->AddGroup(QStringLiteral("titlebasic"), QStringLiteral("基本情况"));
    AddNavLink("Navfamily", QStringLiteral("家庭成员"), QStringLiteral("FAMILY"));
    // Shares the code SALARY with Navsalary below, so where both are present they open the same
    // page.
    AddNavLink("Navinex", QStringLiteral("收入支出"), QStringLiteral("SALARY"));
    if (ALinks == TCFPNavLinks::InexItems) {
        AddNavLink("Navsalary", QStringLiteral("工资收入"), QStringLiteral("SALARY"));
        AddNavLink("Navotherincome", QStringLiteral("其它收入"), QStringLiteral("OTHERINCOME"));
        AddNavLink("Navliveexpense", QStringLiteral("日常支出"), QStringLiteral("LIVEEXPENSE"));
        AddNavLink("Navotherexpense", QStringLiteral("其它支出"), QStringLiteral("OTHEREXPENSE"));
        AddNavLink("Naveducation", QStringLiteral("教育支出"), QStringLiteral("EDUCATIONEXPENSE"));
    }
    AddNavLink("Navbaseparam", QStringLiteral("开始入手"), QStringLiteral("BASEPARAM"));
    NavPanel->AddGroup(QStringLiteral("titleforecast"), QStringLiteral("财务预测"));
    AddNavLink("Navassetforecast", QStringLiteral("资产预测"), QStringLiteral("ASSETFORECAST"));
    AddNavLink("Navcashforecast", QStringLiteral("现金流预测"), QStringLiteral("CASHFORECAST"));
    if (ALinks == TCFPNavLinks::Status) {
        NavPanel->AddGroup(QStringLiteral("titlestatus"), QStringLiteral("财务状况"));
        AddNavLink("Navgoal", QStringLiteral("财务目标"), QStringLiteral("GOALLIST"));
        AddNavLink("Navfinanceindex", QStringLiteral("财务分析"), QStringLiteral("FINANCEINDEX"));
        AddNavLink("Navbalance", QStringLiteral("资产负债"), QStringLiteral("REPORTBALANCE"));
    }
}

TCFPBasePage::~TCFPBasePage() = default;

// The click handler keeps its own copy of the code; the LinkText properties on action and label do
// not steer it. A code absent from kLinks still gets a label, but no gate, and clicking it does
// nothing.
TVtNavLabel *TCFPBasePage::AddNavLink(const char *AName, const QString &ACaption, const QString &ALinkText)
{
    auto *action = new QAction(ACaption, this);
    action->setObjectName(QStringLiteral("at") + QString::fromLatin1(AName));
    action->setProperty("LinkText", ALinkText);
    addAction(action);
    connect(action, &QAction::triggered, this, [this, ALinkText] { NavfamilyClick(ALinkText); });
    // A page of a later layer (goals, the reports) is offered once it is there.
    TPageTag page = ptHomePage;
    if (LinkPage(ALinkText, page))
        VtGateCommand(action, VtNeedsPage(page));
    TVtNavLabel *label = NavPanel->AddActionLink(QString::fromLatin1(AName), action);
    label->setProperty("LinkText", ALinkText);
    return label;
}

// APageTag is written only on a match, so the caller's starting value survives a false result.
bool TCFPBasePage::LinkPage(const QString &ALinkText, TPageTag &APageTag)
{
    for (const TCFPLink &link : kLinks)
        if (ALinkText == QLatin1String(link.Code)) {
            APageTag = link.Page;
            return true;
        }
    return false;
}

void TCFPBasePage::NavfamilyClick(const QString &ALinkText)
{
    TPageTag page = ptHomePage;
    if (LinkPage(ALinkText, page))
        ShowPage(page);
}

// Row 0 is skipped as the header. With RowCount 4 and rows 1 to 3 filled, the count grows to 5 and
// row 4 is returned. The caller has to write column 0 before asking again, or it gets the same row
// twice.
int TCFPBasePage::GetFirstEmptyRow(VtGrid *AGrid)
{
    for (int row = 1; row < AGrid->RowCount(); ++row)
        if (AGrid->Cells(0, row).isEmpty())
            return row;
    AGrid->SetRowCount(AGrid->RowCount() + 1);
    return AGrid->RowCount() - 1;
}

// Reads the key back from the cell's text. An empty or non-numeric cell fails the conversion and
// gives 0, as do "0" and negative numbers, so callers need to test only for a key below 1.
int TCFPBasePage::SelectedKey(VtGrid *AGrid)
{
    const int row = AGrid->Row();
    if (row < 1 || row >= AGrid->RowCount())
        return 0;
    bool ok = false;
    const int key = AGrid->Cells(0, row).toInt(&ok);
    return ok && key >= 1 ? key : 0;
}

void TCFPBasePage::RefreshForecast()
{
    // ReForecast runs its branch in one database transaction of its own;
    // nothing waits on it, so no events are pumped here.
    CFP->ReForecast();
}

// APanel must already have a box layout, because the cast is not checked. The stretch goes in
// first, so buttons added to the returned layout later are pushed to the right.
QBoxLayout *TCFPBasePage::AddSaveRow(QWidget *APanel)
{
    TVtPageBar *row = VtNewPageBar(APanel, "pnlsave", Qt::TopEdge);
    row->Row()->addStretch(1);
    static_cast<QBoxLayout *>(APanel->layout())->addWidget(row);
    return row->Row();
}

QToolButton *TCFPBasePage::AddButton(QBoxLayout *ALayout, const char *AName, const QString &ACaption,
                                     std::function<void()> AClick)
{
    // parentWidget climbs through nested layouts, so ALayout must already be installed on a widget
    // or added to a layout that is; otherwise the button is created without a parent.
    auto *button = new QToolButton(ALayout->parentWidget());
    button->setObjectName(QString::fromLatin1(AName));
    button->setText(ACaption);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // A tool button takes focus by Tab only unless told otherwise; this lets a click move the
    // focus to it as well.
    button->setFocusPolicy(Qt::StrongFocus);
    connect(button, &QToolButton::clicked, this, std::move(AClick));
    ALayout->addWidget(button);
    return button;
}

// Inserts at the top of pnlcommtop, so whatever the panel already holds moves down. The gap goes
// to index 1, directly under the text.
QLabel *TCFPBasePage::SetPageHint(const QString &AText)
{
    auto *hint = new QLabel(AText, pnlcommtop);
    hint->setObjectName(QStringLiteral("lblhint"));
    hint->setWordWrap(true);
    auto *top = static_cast<QBoxLayout *>(pnlcommtop->layout());
    top->insertWidget(0, hint);
    top->insertSpacing(1, VtThemeMetric::Spacing);
    return hint;
}

void TCFPBasePage::AddListButtons(QBoxLayout *ALayout, const QString &APrefix, std::function<void()> AAdd,
                                  std::function<void()> AUpdate, std::function<void()> ADelete)
{
    // An empty prefix gives btnadd, btnupdate and btndelete; a second list on the page needs a
    // prefix of its own to keep the names apart. The temporary byte array lives until the
    // AddButton call ends, which is long enough because the name is copied into a QString there.
    const auto name = [&](const char *what) { return (QStringLiteral("btn") + APrefix + QLatin1String(what)).toLatin1(); };
    AddButton(ALayout, name("add").constData(), QStringLiteral("增加"), std::move(AAdd));
    AddButton(ALayout, name("update").constData(), QStringLiteral("修改"), std::move(AUpdate));
    AddButton(ALayout, name("delete").constData(), QStringLiteral("删除"), std::move(ADelete));
    ALayout->addStretch(1);
}

// Returns the new grid and hands its button row back through ALayout, overwriting what the caller
// passed. The grid has no columns set up yet and the row is empty: SetupGrid and AddListButtons
// are left to the caller.
VtGrid *TCFPBasePage::AddLowerGrid(const char *AName, const QString &AHint, QBoxLayout *&ALayout,
                                   std::function<void()> AUpdate, std::function<void()> ADelete)
{
    auto *bottom = static_cast<QBoxLayout *>(pnlcommbottom->layout());
    // Set off from the grid above as the rows of the page are.
    bottom->addSpacing(2 * VtThemeMetric::Spacing);
    auto *hint = new QLabel(AHint, pnlcommbottom);
    hint->setObjectName(QStringLiteral("lbllowerhint"));
    hint->setWordWrap(true);
    bottom->addWidget(hint);
    bottom->addSpacing(VtThemeMetric::Spacing);
    TVtPageBar *buttons = VtNewPageBar(pnlcommbottom, (QByteArray("pnl") + AName).constData());
    bottom->addWidget(buttons);
    ALayout = buttons->Row();
    auto *grid = new VtGrid(pnlcommbottom);
    grid->setObjectName(QString::fromLatin1(AName));
    bottom->addWidget(grid, 1);
    // Both grids share the page's height.
    static_cast<QBoxLayout *>(TabSheetDetail->layout())->setStretchFactor(pnlcommbottom, 1);
    // Qt treats the main Return key and the keypad's Enter as two keys, so both are bound.
    // WidgetShortcut limits them to the time the grid itself has the focus, which leaves the same
    // keys to the other grid of the page.
    for (const QKeySequence &keys : {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)}) {
        auto *shortcut = new QShortcut(keys, grid, nullptr, nullptr, Qt::WidgetShortcut);
        connect(shortcut, &QShortcut::activated, this, AUpdate);
    }
    auto *remove = new QShortcut(QKeySequence(Qt::Key_Delete), grid, nullptr, nullptr, Qt::WidgetShortcut);
    connect(remove, &QShortcut::activated, this, ADelete);
    // Row 0 is the header, where a double click must not open the dialog.
    connect(grid, &VtGrid::DblClickCell, this, [AUpdate](int row, int) {
        if (row > 0)
            AUpdate();
    });
    return grid;
}

// AWidths starts at column 1, since the key column is set to 0 here. Five headers with the widths
// 140, 90, 110, 110 size columns 1 to 4 in that order. Columns beyond the end of a shorter list
// keep the width they had.
void TCFPBasePage::SetupGrid(VtGrid *AGrid, const QStringList &AHeaders, const QList<int> &AWidths)
{
    AGrid->SetColCount(AHeaders.size());
    AGrid->SetHeaders(AHeaders);
    AGrid->SetColWidths(0, 0);
    for (int c = 1; c < AHeaders.size() && c - 1 < AWidths.size(); ++c)
        AGrid->SetColWidths(c, AWidths[c - 1]);
    AGrid->SetSortOnHeaderClick(false);
}

void TCFPBasePage::InItemTrans(const char *AProc, const std::function<void()> &AWork)
{
    // metaObject is virtual, so the label names the derived page's class where that class declares
    // Q_OBJECT, not this base.
    VtInTrans(VtRequireGlobal(), kUnit, QString::fromLatin1(metaObject()->className()) + QLatin1Char('.')
                                            + QString::fromLatin1(AProc),
              AWork);
}

void TCFPBasePage::RefuseField(QWidget *AField, const QString &AMessage)
{
    HintBalloon->ShowFieldHintBalloon(bmtError, QStringLiteral("错误"), AMessage, AField);
    AField->setFocus();
}

bool TCFPBasePage::ConfirmDelete()
{
    // Any answer other than yes counts as a refusal.
    return ShowMessageDlg(QStringLiteral("确实要删除吗？"), mtConfirmation, mbYes | mbNo) == mrYes;
}

QString CFPDateText(const TDateTime &ADate)
{
    // The pattern pads month and day and does not depend on the locale: 5 March 1970 gives
    // "1970-03-05".
    return ADate.Date().toString(QStringLiteral("yyyy-MM-dd"));
}

QString CFPNumberText(Money AValue)
{
    return AValue.ToString();
}

int CFPAgeOf(const TDateTime &ABirthday)
{
    // Whole calendar years: one more from the start of the birthday.
    return CFPWholeYears(ABirthday.DateOnly(), TDateTime::Today());
}
