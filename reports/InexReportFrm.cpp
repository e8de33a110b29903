/*
 * Shared ground of the income and expense report pages: SQL pieces for their statements, and the
 * page base that builds their options, grid behaviour and charts. VtInexReportFilter turns a
 * confirmed filter into conditions on the aliases A (line) and D (detail row); VtInexLinesFrom and
 * VtCategoryDrillSql use the same aliases, so one set of conditions fits both a report and the
 * list opened from one of its rows. The form's constructor creates the layouts first, and the Add
 * methods put their controls into them. FirstVcl then chains the finished options for the Tab key.
 * Chart panels are made by NewChartPanel, whose child order PrintChart and AddChartMenu rely on.
 */
#include "InexReportFrm.h"

#include "VtChartPrint.h"
#include "VtChart.h"
#include "VtChartPie.h"

#include "ModalFrm.h"
#include "ReportOptionFrm.h"
#include "VtDateEdit.h"
#include "VtDateUtils.h"
#include "VtEntryServices.h"
#include "VtGlobal.h"
#include "VtGrid.h"
#include "VtPageBar.h"
#include "VtTheme.h"
#include "VtTranObjectCategory.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QValueAxis>
#include <QChartView>
#include <QLegend>
#include <QMenu>
#include <QPieSeries>
#include <QPieSlice>
#include <QCursor>
#include <QToolTip>
#include <algorithm>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QRadioButton>
#include <QToolButton>
#include <QActionGroup>
#include <QButtonGroup>
#include <QVBoxLayout>
#include <QRegularExpression>

// Writes an empty text for zero instead of skipping the cell, so an amount left there by an
// earlier fill is cleared as well.
void VtMoneyCellOrBlank(VtGrid *AGrid, int ACol, int ARow, Money AValue)
{
    if (AValue.IsZero())
        AGrid->SetCells(ACol, ARow, QString());
    else
        AGrid->SetMoneyCell(ACol, ARow, AValue);
}

// Asks for the page's filter and returns its conditions, to be appended to a statement that has
// TranBill as A and, where D is read, TranDetail as D. The caller names the account and category
// columns because they differ between statements. Cancelling returns an empty statement and
// switches the filter image off, so the result then stands for no filter rather than the previous
// one.
TReportSql VtInexReportFilter(TReportBasicForm *APage, const TDateTime &AFromDate, const TDateTime &AEndDate,
                              const QString &AAcctCol, const QString &ACateCol)
{
    TReportFilter option;
    option.InitParam();
    // The page's dates only prefill the option. No date condition is generated below, so the
    // statement that takes these conditions has to limit the dates itself.
    option.InitDate(AFromDate, AEndDate);
    option.ShowDate = false;
    if (!ShowReportOptionDlg(option)) {
        APage->SetFilterImage(kReportFilterOffImage);
        return TReportSql();
    }
    TReportSql s;
    // The sum matches a line whichever side its amount is on: debit 120 and credit 0 is tested as
    // 120, and so is debit 0 and credit 120.
    s += option.GenBasicAmountStr(QStringLiteral("(A.Debit+A.Credit)"));
    s += option.GenBasicTagStr(QStringLiteral("D.TranTag"));
    s += option.GenBasicCommentStr(QStringLiteral("D.Comment"));
    s += option.GenAcctStr(AAcctCol);
    s += option.GenCateStr(ACateCol);
    s += option.GenCurrStr(QStringLiteral("A.CurrID"));
    s += option.GenSecuStr(QStringLiteral("A.ObjeID"));
    s += option.GenPayeeStr(QStringLiteral("D.Payee"));
    // The place, as the person and the tag, read on the line: a split's
    // lines each carry their own.
    s += option.GenBasicPlaceStr(QStringLiteral("D.TranPlace"));
    APage->SetFilterImage(kReportFilterOnImage);
    return s;
}

// Tells whether the conditions need the detail table, which is what VtInexLinesFrom takes as
// ADetails. The word boundary keeps a name that merely ends in D from counting: "D.Payee" matches,
// "ID.Payee" does not. Only the statement's text is searched, so a bound value containing "D." has
// no effect.
bool VtReadsDetail(const TReportSql &AConditions)
{
    // Names are not case-sensitive in SQL: "d.Payee" reads D as well.
    static const QRegularExpression detail(QStringLiteral("\\bD\\."), QRegularExpression::CaseInsensitiveOption);
    return detail.match(AConditions.Text).hasMatch();
}

// Returns the FROM and WHERE parts, to which further conditions are added with AND. ATables is
// placed directly after the last alias, so it must be empty or begin with its own comma or join.
// Leaving TranDetail out is only right when nothing else in the statement reads D.
QString VtInexLinesFrom(bool ADetails, const QString &ATables)
{
    // The category comes first (CROSS JOIN keeps that order), so the lines
    // are searched by category and date rather than walked by date alone.
    // Every line names its transaction's detail row, so joining it changes
    // no sum; it is joined only for a condition that reads it, since each
    // line's row would then be fetched for its DetailID.
    if (!ADetails)
        return QStringLiteral(" FROM InexCategory B CROSS JOIN TranBill A") + ATables
               + QStringLiteral(" WHERE A.AcctID=B.CategoryID AND A.AcctID>0");
    return QStringLiteral(" FROM InexCategory B CROSS JOIN TranBill A,TranDetail D") + ATables
           + QStringLiteral(" WHERE A.AcctID=B.CategoryID AND A.DetailID=D.DetailID AND A.AcctID>0");
}

// Builds the bracketed list for an IN condition from the category itself and the categories
// directly under it. Each ID adds one mark and one value in the same step, so the two stay equal
// in number and order: category 5 with children 8 and 9 gives "(:P,:P,:P)" and three values.
TReportSql VtCategoryIdList(int ACategoryID)
{
    QStringList marks;
    QVariantList ids;
    TInexCategory *list = VtGlobalObject()->InexCategoryList();
    for (int i = 0; i < list->Count(); ++i) {
        TInexCategoryItem *item = list->Items(i);
        if (item->ParentID() == ACategoryID || item->ID() == ACategoryID) {
            marks << QStringLiteral(":P");
            ids << item->ID();
        }
    }
    return TReportSql(QStringLiteral("(") + marks.join(QLatin1Char(',')) + QStringLiteral(")"), ids);
}

// Returns the statement listing the lines behind a category, or nullopt when the ID is no
// category, which callers must test for. It ends inside its WHERE part, so a caller can add
// conditions first and the ORDER BY last. Debit and credit are swapped in the result: a line with
// debit 50 on the category is listed with credit 50, beside the name of the account related to it.
std::optional<TReportSql> VtCategoryDrillSql(int ACategoryID)
{
    auto *item = static_cast<TInexCategoryItem *>(VtGlobalObject()->InexCategoryList()->FindItemID(ACategoryID));
    if (!item)
        return std::nullopt;
    // Each line with its own detail row: a split keeps one row per line
    // besides its main row, so joining by transaction would list every line
    // once per row and show another line's payee and comment. The lines are
    // the ones the pages add up, so a cell and its list agree.
    TReportSql s(QStringLiteral(
        " SELECT a.TranID,a.TranDate,a.TranType,c.AcctName,e.ChineseName,a.Debit AS Credit,a.Credit AS Debit,"
        "a.Debit*e.price AS MCredit,a.Credit*e.price AS MDebit,f.CategoryName AS FullName,d.Payee,d.Comment"
        " FROM TranBill a,TypeTran b,AcctBasic c,ObjeCurrency e,TranDetail d,InexCategory f"
        " WHERE a.TranType=b.TypeID AND a.AcctID=f.CategoryID AND a.CurrID=e.ObjeID AND a.DetailID=d.DetailID"
        " AND a.RelateAcct=c.AcctID"));
    // A category with children also takes its own lines, since VtCategoryIdList includes the
    // category itself; one without children needs only a plain comparison.
    if (item->HasChild()) {
        s += QStringLiteral(" AND a.AcctID IN ");
        s += VtCategoryIdList(ACategoryID);
    } else {
        s += QStringLiteral(" AND a.AcctID=");
        s.Bind(ACategoryID);
    }
    return s;
}

// Creates the three layouts that the Add methods fill: FTop for the sheet buttons, FOptions for
// the date ranges, and the column in TaskExtra for the tasks. They have to exist before a derived
// page adds its controls.
TInexReportForm::TInexReportForm(QWidget *parent) : TReportBasicForm(parent)
{
    // The notes beside the title and the options under the report take a
    // second row rather than squeeze in a narrow window.
    FTop = new TVtWrapRow(TopStrip());
    FTop->setContentsMargins(0, 0, 0, 0);
    lblcurrency = new QLabel(TopStrip());
    lblcurrency->setObjectName(QStringLiteral("lblcurrency"));
    FTop->addWidget(lblcurrency);
    // Without the global object the page still opens, with the currency label and
    // FBaseCurrencyName left empty.
    if (TGlobalObject *g = VtGlobalObject()) {
        FBaseCurrencyName = NullToStr(g->SqlOneValue(QStringLiteral("SELECT ChineseName FROM ObjeCurrency WHERE ObjeID=:ID"),
                                                     QVariantList{g->Code().SC_BASECURR()}));
        lblcurrency->setText(QStringLiteral("单位：") + FBaseCurrencyName);
    }
    FOptions = new TVtWrapRow(OptionStrip());
    FOptions->setContentsMargins(0, 0, 0, 0);
    auto *tasks = new QVBoxLayout(TaskExtra());
    tasks->setContentsMargins(0, 0, 0, 0);
}

TInexReportForm::~TInexReportForm() = default;

void TInexReportForm::SetEmptyNote(const QString &ANote)
{
    FEmptyNote = ANote;
    ApplyEmptyNote();
}

// Chooses the text shown when a report finds nothing: none when the page set no note, the page's
// own note when the book has at least one income or expense line, and otherwise a hint to enter
// one first. Without the global object the page's note is used, as the book cannot be asked.
QString TInexReportForm::EmptyNote() const
{
    if (FEmptyNote.isEmpty())
        return QString();
    TGlobalObject *g = VtGlobalObject();
    // Category by category, one look into the lines by account each: the
    // book's account lines are never walked to find a category's.
    const bool anyLine =
        !g || NullToInt(g->SqlOneValue(QStringLiteral("SELECT EXISTS(SELECT 1 FROM InexCategory C WHERE EXISTS"
                                                      "(SELECT 1 FROM TranBill A WHERE A.AcctID=C.CategoryID))")))
                  != 0;
    return anyLine ? FEmptyNote : QStringLiteral("账本里还没有收支记录，请先记一笔收支");
}

// Hands the same note to the grid and to every chart view found under the chart sheet at that
// moment; a view added later gets it on the next refresh.
void TInexReportForm::ApplyEmptyNote()
{
    const QString note = EmptyNote();
    GridReport->SetEmptyText(note);
    for (QChartView *view : tstchart->findChildren<QChartView *>())
        VtSetChartEmptyText(view->chart(), note);
}

// The note is worked out again before each refresh, because the first income or expense line may
// have been entered since the last one.
void TInexReportForm::RefreshReport()
{
    ApplyEmptyNote();
    TReportBasicForm::RefreshReport();
}

// Hides the rows without removing them. Passing false shows every row again, including one that
// was hidden for another reason.
void TInexReportForm::ShowEmptyNote(bool ANothing)
{
    for (int r = 0; r < GridReport->rowCount(); ++r)
        GridReport->setRowHidden(r, ANothing);
}

// Relies on the layout the constructor gave TaskExtra; tasks appear from top to bottom in the
// order they are added.
void TInexReportForm::AddTask(QWidget *AWidget)
{
    AWidget->setParent(TaskExtra());
    TaskExtra()->layout()->addWidget(AWidget);
}

QLabel *TInexReportForm::AddTaskGroup(const QString &ACaption)
{
    auto *label = new QLabel(ACaption, TaskExtra());
    VtSetTextRole(label, QStringLiteral("section"));
    AddTask(label);
    return label;
}

// Adds a caption and one radio button per item, and stores each new button through the item's
// Button pointer, which must therefore point to a valid variable. The first item starts checked;
// an empty list leaves only the caption.
QButtonGroup *TInexReportForm::AddRadioGroup(const QString &ACaption, const QList<TVtRadioItem> &AItems,
                                             const std::function<void(int)> &AClicked)
{
    AddTaskGroup(ACaption);
    auto *group = new QButtonGroup(this);
    for (const TVtRadioItem &item : AItems) {
        *item.Button = new QRadioButton(QString::fromUtf8(item.Caption), TaskExtra());
        (*item.Button)->setObjectName(QString::fromLatin1(item.Name));
        // The item's tag becomes the button's ID in the group, so AClicked receives the tag and
        // not the position. The check set in code below does not call AClicked, since idClicked
        // answers only to clicks.
        group->addButton(*item.Button, item.Tag);
        AddTask(*item.Button);
    }
    if (!AItems.isEmpty())
        (*AItems.first().Button)->setChecked(true);
    connect(group, &QButtonGroup::idClicked, this, AClicked);
    return group;
}

void TInexReportForm::AddSheetButtons()
{
    btntabdetail = new QToolButton(TopStrip());
    btntabdetail->setObjectName(QStringLiteral("btntabdetail"));
    btntabdetail->setText(QStringLiteral("报表"));
    btntabmaster = new QToolButton(TopStrip());
    btntabmaster->setObjectName(QStringLiteral("btntabmaster"));
    btntabmaster->setText(QStringLiteral("图表"));
    // Auto-exclusive buttons under one parent behave as a pair: checking one releases the other
    // without a button group.
    for (QToolButton *b : {btntabdetail, btntabmaster}) {
        b->setCheckable(true);
        b->setAutoExclusive(true);
        FTop->addWidget(b);
    }
    btntabdetail->setChecked(true);
    connect(btntabdetail, &QToolButton::clicked, this, [this] { btntabdetailClick(); });
    connect(btntabmaster, &QToolButton::clicked, this, [this] { btntabmasterClick(); });
}

void TInexReportForm::AddNatureGroup(TVtInexBasis AFirst)
{
    FNatureBasis = AFirst;
    FNatureLabel = AddTaskGroup(QStringLiteral("收支性质"));
    // These two are in no button group and exclude each other only as radio buttons of the same
    // parent. Any other radio set placed in TaskExtra needs its own group, as AddRadioGroup makes,
    // or it would share a single choice with them.
    rbtActualInex = new QRadioButton(VtInexBasisName(AFirst), TaskExtra());
    rbtActualInex->setObjectName(QStringLiteral("rbtActualInex"));
    rbtActualInex->setChecked(true);
    rbtCashFlow = new QRadioButton(QStringLiteral("现金流量"), TaskExtra());
    rbtCashFlow->setObjectName(QStringLiteral("rbtCashFlow"));
    AddTask(rbtActualInex);
    AddTask(rbtCashFlow);
}

// The pointers are tested because a page may never have added the group. Hiding does not change
// the choice: NatureStr still reads the checked button.
void TInexReportForm::HideNatureGroup()
{
    for (QWidget *w : std::initializer_list<QWidget *>{FNatureLabel, rbtActualInex, rbtCashFlow})
        if (w)
            w->hide();
}

// Adds a range combo and two date edits to ALayout, or to the option row when none is given, and
// returns them through the references. With a label the range reads "label, combo, date 至 date";
// without one, "从" stands before the first date. AName is the common ending of the three object
// names, and PrintChart finds the end date by it, so the prefixes must stay as they are.
void TInexReportForm::AddRangeEdits(const QString &ALabel, QComboBox *&ACombo, TVtDateEdit *&AFrom,
                                    TVtDateEdit *&AEnd, const QString &AName, QHBoxLayout *ALayout)
{
    QHBoxLayout *layout = ALayout ? ALayout : FOptions;
    if (!ALabel.isEmpty())
        layout->addWidget(new QLabel(ALabel, OptionStrip()));
    ACombo = new QComboBox(OptionStrip());
    ACombo->setObjectName(QStringLiteral("cbxdateselect") + AName);
    AFrom = new TVtDateEdit(OptionStrip());
    AFrom->setObjectName(QStringLiteral("vclfromdate") + AName);
    AEnd = new TVtDateEdit(OptionStrip());
    AEnd->setObjectName(QStringLiteral("vclenddate") + AName);
    layout->addWidget(ACombo);
    if (ALabel.isEmpty())
        layout->addWidget(new QLabel(QStringLiteral("从"), OptionStrip()));
    layout->addWidget(AFrom);
    layout->addWidget(new QLabel(QStringLiteral("至"), OptionStrip()));
    layout->addWidget(AEnd);
    TVtDateEdit *from = AFrom;
    TVtDateEdit *end = AEnd;
    // The signal comes only from the user's choice, so setting the combo in code leaves the dates
    // alone. The combo is filled elsewhere, and its items must stand in the order
    // GetDateRangeByIndex counts them.
    connect(ACombo, qOverload<int>(&QComboBox::activated), this, [from, end](int AIndex) {
        TDateTime f;
        TDateTime e;
        GetDateRangeByIndex(AIndex, f, e);
        from->SetDate(f);
        end->SetDate(e);
    });
}

// The captions are completed after grouping, because the group rows exist only then. Lines without
// a value in the grouped column would otherwise stand under a heading with no text; row 0 is
// skipped as the heading row.
void TInexReportForm::GroupLines(int ACol, const QList<VtGrid::TVtGroupSum> &ASums, int ACaptionCol)
{
    GridReport->Group(ACol, ASums, ACaptionCol, true);
    for (int r = 1; r < GridReport->RowCount(); ++r)
        if (GridReport->IsGroupRow(r) && GridReport->Cells(ACaptionCol, r).isEmpty())
            GridReport->SetCells(ACaptionCol, r, QStringLiteral("无"));
}

// Group and footer rows stand for no single transaction, so they are ignored along with the
// heading row. The columns are looked up by name, which lets each page place them where it likes.
void TInexReportForm::EditLineTransaction(int ARow, int ACol)
{
    if (ARow <= 0 || ARow >= GridReport->RowCount() || GridReport->IsGroupRow(ARow) || GridReport->IsFooterRow(ARow))
        return;
    EditTransaction(ARow, ACol, GridReport->ColumnByName(QStringLiteral("tranid")),
                    GridReport->ColumnByName(QStringLiteral("trantype")));
}

// Opens the lines behind a category row, narrowed by the page's own conditions so that the list
// covers what the row covers. A row without an ID, such as a total, or with an ID that is no
// category opens nothing.
void TInexReportForm::ShowCategoryRowLines(int ARow, int AIDCol)
{
    if (ARow <= 0 || ARow >= GridReport->RowCount())
        return;
    const QString idText = GridReport->Cells(AIDCol, ARow);
    if (idText.isEmpty())
        return;
    std::optional<TReportSql> s = VtCategoryDrillSql(TextToInt(idText));
    if (!s)
        return;
    *s += FilterStr + QStringLiteral(" ") + SimpleStr;
    *s += QStringLiteral(" ORDER BY a.TranDate");
    // Text and values go together, since the conditions joined above brought their bound values
    // with them.
    ShowTranDetail(s->Text, s->Values);
}

// A click has already checked the button; checking it here as well keeps it in step when the
// method is called from code. The same holds for btntabmasterClick.
void TInexReportForm::btntabdetailClick()
{
    ShowGridSheet();
    btntabdetail->setChecked(true);
    RefreshSheet();
}

void TInexReportForm::btntabmasterClick()
{
    ShowChartSheet();
    btntabmaster->setChecked(true);
    RefreshSheet();
}

// Returns true on the first call only, so a page can do its one-time setup on that answer. Call it
// after the options are in place: a control added later is not in the Tab chain.
bool TInexReportForm::FirstVcl()
{
    if (FVclDone)
        return false;
    FVclDone = true;
    // Tab runs through the options as they stand, left to right and line by
    // line, and then to "刷新报表"; the grid comes next.
    QWidget *previous = nullptr;
    const auto chain = [&previous](QWidget *AWidget) {
        if (previous)
            QWidget::setTabOrder(previous, AWidget);
        previous = AWidget;
    };
    // Goes into nested layouts at the place where they stand, so a range put in its own row keeps
    // its position. Labels and other widgets that take no focus are left out.
    std::function<void(QLayout *)> walk = [&](QLayout *ALayout) {
        for (int i = 0; i < ALayout->count(); ++i) {
            QLayoutItem *item = ALayout->itemAt(i);
            if (item->layout())
                walk(item->layout());
            else if (QWidget *w = item->widget(); w && w->focusPolicy() != Qt::NoFocus)
                chain(w);
        }
    };
    walk(FOptions);
    chain(vclredo);
    chain(GridReport);
    return true;
}

void TInexReportForm::FiscalYearOfToday(TVtDateEdit *AFrom, TVtDateEdit *AEnd)
{
    const TDateTime today = TDateTime::Today();
    AFrom->SetDate(VtDateTime()->FYStartOfYear(today));
    // DateOnly drops a time of day from the year's end, leaving a plain date in the edit.
    AEnd->SetDate(VtDateTime()->FYEndOfYear(today).DateOnly());
}

// Gives the condition for the chosen basis: the one passed to AddNatureGroup while the first
// button is checked, otherwise cash flow. A page that never added the group has no first button
// and so gets cash flow.
QString TInexReportForm::NatureStr() const
{
    return VtInexBasisSql(rbtActualInex && rbtActualInex->isChecked() ? FNatureBasis : ibCashFlow);
}

// Appends to the text the constructor set, so it belongs once in a page's setup; each further call
// would add the note again.
void TInexReportForm::NoteCurrentRates()
{
    lblcurrency->setText(lblcurrency->text() + QStringLiteral("（外币按当前汇率折算）"));
}

void TInexReportForm::PrintChart(QChartView *AChart)
{
    // The paper says what the page shows with the chart: its heading (the
    // first label of its panel) and the report's dates.
    QWidget *panel = AChart->parentWidget();
    const auto *heading = panel ? panel->findChild<QLabel *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    QString period;
    const auto *from = OptionStrip()->findChild<TVtDateEdit *>();
    // The end date is the edit whose name has the same ending: "vclfromdate2" leads to
    // "vclenddate2". If the first date edit found is not named as a from date, the test below
    // leaves the period empty.
    const auto *end = from ? OptionStrip()->findChild<TVtDateEdit *>(
                                 QString(from->objectName()).replace(QStringLiteral("vclfromdate"), QStringLiteral("vclenddate")))
                           : nullptr;
    if (from && end && from->objectName().startsWith(QStringLiteral("vclfromdate")))
        period = from->text() + QStringLiteral(" 至 ") + end->text();
    const QString report = lblreporttitle->text();
    VtPrintChart(this, AChart, heading ? report + QStringLiteral(" ") + heading->text() : report, period);
}

// Builds a heading row with the chart view below it and returns the pieces. AView lets a page
// supply its own view, which is moved into the panel and given the chart if it does not hold it
// yet; otherwise a plain view is made.
TInexChartPanel TInexReportForm::NewChartPanel(QWidget *AParent, const QString &AName, const QString &ATitle,
                                               QChart *AChart, const QString &APrintName, QChartView *AView)
{
    TInexChartPanel p;
    p.Panel = new QWidget(AParent);
    p.Panel->setObjectName(AName + QStringLiteral("panel"));
    auto *layout = new QVBoxLayout(p.Panel);
    layout->setContentsMargins(0, 0, 0, 0);
    p.Head = new QHBoxLayout();
    // Must remain the first label created directly under the panel, because PrintChart takes that
    // one as the chart's heading.
    p.Title = new QLabel(ATitle, p.Panel);
    VtSetTextRole(p.Title, QStringLiteral("section"));
    p.Head->addWidget(p.Title);
    p.Head->addStretch(1);
    p.Options = new QToolButton(p.Panel);
    p.Options->setText(QStringLiteral("选项"));
    p.Options->setPopupMode(QToolButton::InstantPopup);
    // The button and its print action share one object name; a search by name has to give the type
    // to tell them apart.
    p.Options->setObjectName(APrintName);
    auto *menu = new QMenu(p.Options);
    p.Print = menu->addAction(VtIcon(QStringLiteral("print")), QStringLiteral("打印"));
    p.Print->setObjectName(APrintName);
    p.Options->setMenu(menu);
    p.Head->addWidget(p.Options);
    layout->addLayout(p.Head);
    ResetChart(AChart);
    p.View = AView ? AView : new QChartView(AChart, p.Panel);
    p.View->setParent(p.Panel);
    if (p.View->chart() != AChart)
        p.View->setChart(AChart);
    p.View->setObjectName(AName);
    p.View->setRenderHint(QPainter::Antialiasing);
    layout->addWidget(p.View, 1);
    QChartView *view = p.View;
    connect(p.Print, &QAction::triggered, this, [this, view] { PrintChart(view); });
    return p;
}

// Shows a slice's tip and pulls the slice out while the mouse is over it. The view is the
// connection's context, so the connection ends with the view.
void VtPieTips(QPieSeries *ASeries, QChartView *AView)
{
    QObject::connect(ASeries, &QPieSeries::hovered, AView, [AView](QPieSlice *slice, bool state) {
        slice->setExploded(state);
        if (!state) {
            QToolTip::hideText();
            return;
        }
        QToolTip::showText(QCursor::pos(), VtPieSliceTip(slice), AView);
    });
}

// The series must already have been added to a chart, as its chart() is null before that.
void VtPieLegendLabels(QPieSeries *ASeries)
{
    VtFinishChart(ASeries->chart());
}

// Adds one bar series with its axes and legend to AChart. Nothing already in the chart is removed,
// so a caller that redraws has to empty it first, or the old bars and axes stay beside the new
// ones.
void VtFillBarChart(QChart *AChart, const QStringList &ALabels, const QList<TVtBarSet> &ASets)
{
    auto *series = new QBarSeries(AChart);
    for (const TVtBarSet &s : ASets) {
        auto *set = new QBarSet(s.Name);
        // A zero colour means none was chosen, and the set keeps the one the chart gives it.
        if (s.Color)
            VtSetSeriesColor(set, s.Color);
        for (double v : s.Values)
            *set << v;
        series->append(set);
        // The labels are captured by copy because the tips outlive this call. The range test
        // covers a set with more values than labels: with 12 labels, index 12 shows no tip.
        QObject::connect(set, &QBarSet::hovered, AChart, [set, ALabels](bool state, int index) {
            if (!state || index < 0 || index >= ALabels.size()) {
                QToolTip::hideText();
                return;
            }
            QToolTip::showText(QCursor::pos(), ALabels.at(index) + QStringLiteral("  ") + set->label()
                                                   + QStringLiteral("\n")
                                                   + VtFormatMoney(set->at(index)));
        });
    }
    series->setLabelsVisible(true);
    series->setLabelsFormat(QStringLiteral("@value"));
    series->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
    AChart->addSeries(series);
    auto *x = new QBarCategoryAxis(AChart);
    x->setCategories(ALabels);
    AChart->addAxis(x, Qt::AlignBottom);
    auto *y = new QValueAxis(AChart);
    AChart->addAxis(y, Qt::AlignLeft);
    // An axis can be attached only once both it and the series are in the chart, so these calls
    // follow addSeries and addAxis.
    series->attachAxis(x);
    series->attachAxis(y);
    // With a single set the legend would tell nothing apart, so it appears from two sets on.
    AChart->legend()->setVisible(ASets.size() > 1);
    AChart->legend()->setAlignment(Qt::AlignTop);
    VtFinishChart(AChart);
}

// Makes a chart panel with an empty pie series, handed back through ASeries for the page to fill.
// The series belongs to the chart, and the chart to the panel's view, so the page does not delete
// them.
TInexChartPanel TInexReportForm::NewPiePanel(QWidget *AParent, const QString &AName, const QString &ATitle,
                                             QPieSeries *&ASeries, const QString &APrintName)
{
    auto *chart = new QChart();
    TInexChartPanel panel = NewChartPanel(AParent, AName, ATitle, chart, APrintName);
    ASeries = new QPieSeries(chart);
    ASeries->setObjectName(AName + QStringLiteral("series"));
    chart->addSeries(ASeries);
    chart->legend()->setVisible(true);
    chart->legend()->setAlignment(Qt::AlignRight);
    // room for a name and its share beside the pie
    chart->legend()->setMinimumWidth(190);
    VtPieTips(ASeries, panel.View);
    return panel;
}

QToolButton *TInexReportForm::AddChartMenu(const TInexChartPanel &APanel, const QString &AName, const QString &ACaption)
{
    auto *menu = new QToolButton(APanel.Panel);
    menu->setObjectName(AName);
    menu->setText(ACaption);
    menu->setProperty("vtTag", 0);
    menu->setPopupMode(QToolButton::InstantPopup);
    menu->setMenu(new QMenu(menu));
    // Inserting before the last item keeps the options button at the right end. The heading row
    // starts as title, stretch, options: the first menu goes in at index 2 and a second at index
    // 3, so menus stand in the order added.
    APanel.Head->insertWidget(APanel.Head->count() - 1, menu);
    return menu;
}

// Replaces the menu's choices and marks one as chosen, without calling ARedraw; the caller draws
// after filling. An index outside the list falls back to the first item: 5 in a list of 3 becomes
// 0. An empty list empties the menu but leaves the button's text and "vtTag" as they were.
void TInexReportForm::FillChartMenu(QToolButton *AMenu, const QString &AItemName, const QList<QPair<QString, int>> &AItems,
                                    const std::function<void()> &ARedraw, int AChosen)
{
    QMenu *menu = AMenu->menu();
    menu->clear();
    if (AItems.isEmpty())
        return;
    if (AChosen < 0 || AChosen >= AItems.size())
        AChosen = 0;
    AMenu->setText(AItems.at(AChosen).first);
    AMenu->setProperty("vtTag", AItems.at(AChosen).second);
    auto *group = new QActionGroup(menu);
    for (int i = 0; i < AItems.size(); ++i) {
        QAction *a = menu->addAction(AItems.at(i).first);
        a->setObjectName(AItemName + QString::number(i));
        a->setData(AItems.at(i).second);
        a->setCheckable(true);
        a->setChecked(i == AChosen);
        group->addAction(a);
        connect(a, &QAction::triggered, this, [AMenu, a, ARedraw] {
            AMenu->setText(a->text().trimmed());
            // The tag is stored before ARedraw runs, so the redraw can read the new choice from
            // the button's "vtTag".
            AMenu->setProperty("vtTag", a->data());
            ARedraw();
        });
    }
}
