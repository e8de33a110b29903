/*
 * Shows a month as 42 day cells, each listing the plans due that day and then its recorded
 * transactions. ReloadMonth caches the transactions of the shown cells by date and notes the first
 * cell in FLoadedFrom; DayLines merges that cache with the plan list, and DrawDay paints the
 * result. The year and month boxes and the calendar drive each other, with FSettingSpins breaking
 * the loop. The day's commands start from a context menu, and those that may change plans or
 * transactions lead to Repaint, which queries the month again.
 */
#include "CalendarFrm.h"

#include "PlanListDlgFrm.h"
#include "VtCalendar.h"
#include "VtCommandGate.h"
#include "VtEntryServices.h"
#include "VtGlobal.h"
#include "VtGrid.h"
#include "VtPlan.h"
#include "VtPlanActions.h"
#include "VtPlanningBase.h"
#include "VtReport.h"
#include "VtTBXControls.h"
#include "VtTBXTabs.h"
#include "VtThemeCalendar.h"
#include "VtTransact.h"
#include "VtTransactDlg.h"

#include <QAction>
#include <QBoxLayout>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QShortcut>
#include <QPushButton>
#include <QSpinBox>
#include <algorithm>

namespace {

// The most lines gathered for one day, plans and transactions together. A fifth entry is not kept;
// it only sets the flag that leads to "更多...".
constexpr int kMaxLines = 4;

// A legend entry: a small square of the colour and its caption.
class TLegendSwatch : public QWidget
{
public:
    // The fixed size keeps the head's layout from stretching the square.
    TLegendSwatch(QRgb AColor, QWidget *parent) : QWidget(parent), FColor(AColor) { setFixedSize(12, 12); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor::fromRgb(FColor));
    }

private:
    QRgb FColor;
};

// Null when there is no global object or its plan list is not a TSchedule; DayLines then shows
// transactions alone.
TSchedule *Plans()
{
    TGlobalObject *global = VtGlobalObject();
    return global ? dynamic_cast<TSchedule *>(global->PlanList()) : nullptr;
}

} // namespace

TCalendarPage::TCalendarPage(QWidget *parent) : TBaseSettingPage(parent)
{
    setObjectName(QStringLiteral("CalendarPage"));
    lblcommhead->setText(QStringLiteral("日历"));
    TopicID = QStringLiteral("TCalendar");

    // The legend, right of the caption.
    if (auto *head = qobject_cast<QBoxLayout *>(pnlhead->layout())) {
        // The captions are plain char literals in UTF-8, so they need fromUtf8 below; fromLatin1
        // would garble the Chinese.
        const struct
        {
            QRgb color;
            const char *caption;
        } legend[] = {{VtThemeColor::PlanEntered, "已记账"},
                      {VtThemeColor::PlanIncome, "计划收入"},
                      {VtThemeColor::PlanExpense, "计划支出"},
                      {VtThemeColor::PlanOverdue, "计划过期未记账"}};
        for (const auto &entry : legend) {
            head->addWidget(new TLegendSwatch(entry.color, pnlhead));
            auto *label = new QLabel(QString::fromUtf8(entry.caption), pnlhead);
            VtSetTextRole(label, QStringLiteral("secondary"));
            head->addWidget(label);
            head->addSpacing(VtThemeMetric::Spacing);
        }
    }

    // The month on "概况"; the page lists nothing in a grid.
    auto *sheet = qobject_cast<QBoxLayout *>(TabSheetMaster->layout());
    auto *months = new QHBoxLayout();
    sheet->addLayout(months);
    atlastmonth = new QAction(QStringLiteral("上一月"), this);
    atlastmonth->setObjectName(QStringLiteral("atlastmonth"));
    atnextmonth = new QAction(QStringLiteral("下一月"), this);
    atnextmonth->setObjectName(QStringLiteral("atnextmonth"));
    // Buttons like the page's others, before the spins and after them in
    // the Tab order; Return or Space on one turns the month (a push button
    // outside a dialog takes Return only when it is an auto-default one).
    const auto monthButton = [this](QAction *AAction, const char *AName) {
        auto *button = new QPushButton(AAction->text(), TabSheetMaster);
        button->setObjectName(QString::fromLatin1(AName));
        button->setAutoDefault(true);
        connect(button, &QPushButton::clicked, AAction, &QAction::trigger);
        return button;
    };
    lbllast = monthButton(atlastmonth, "lbllast");
    lblnext = monthButton(atnextmonth, "lblnext");
    pnlyearmonth = new QWidget(TabSheetMaster);
    pnlyearmonth->setObjectName(QStringLiteral("pnlyearmonth"));
    auto *spins = new QHBoxLayout(pnlyearmonth);
    spins->setContentsMargins(0, 0, 0, 0);
    teiyear = new QSpinBox(pnlyearmonth);
    teiyear->setObjectName(QStringLiteral("teiyear"));
    // setValue clamps to this range: a calendar date outside 1949 to 2099 leaves the nearest bound
    // in the box.
    teiyear->setRange(1949, 2099);
    teiyear->setSuffix(QStringLiteral("年"));
    teimonth = new QSpinBox(pnlyearmonth);
    teimonth->setObjectName(QStringLiteral("teimonth"));
    teimonth->setRange(1, 12);
    teimonth->setSuffix(QStringLiteral("月"));
    // Stepping past 12 comes round to 1 without touching the year box, so December 2025 stepped up
    // gives January 2025.
    teimonth->setWrapping(true);
    spins->addWidget(teiyear);
    spins->addWidget(teimonth);
    months->addWidget(lbllast);
    months->addStretch(1);
    months->addWidget(pnlyearmonth);
    months->addStretch(1);
    months->addWidget(lblnext);
    setTabOrder(lbllast, teiyear);
    setTabOrder(teiyear, teimonth);
    setTabOrder(teimonth, lblnext);
    atchangedate = new QAction(QStringLiteral("切换年月"), this);
    atchangedate->setObjectName(QStringLiteral("atchangedate"));
    connect(atchangedate, &QAction::triggered, this, &TCalendarPage::ChangeYearMonth);
    // Both boxes lead to the one action. The flag is up while code fills them; without the test,
    // setting the year would already move the calendar before the month box had its new value.
    for (QSpinBox *spin : {teiyear, teimonth})
        connect(spin, &QSpinBox::valueChanged, this, [this] {
            if (!FSettingSpins)
                atchangedate->trigger();
        });

    plncalendar = new TdsPlanner(TabSheetMaster);
    plncalendar->setObjectName(QStringLiteral("plncalendar"));
    plncalendar->ShowLunar = true;
    plncalendar->ShowWeekRect = true;
    plncalendar->ShowGridLine = true;
    plncalendar->ShortWeekName = false;
    plncalendar->ShowToday = false;
    plncalendar->ShowTodayCircle = false;
    plncalendar->SetShowTitle(false);
    // The selected day framed, not filled, so its lines stay readable; the
    // weekday band in the grids' header colours.
    plncalendar->SelectedShape = TSelectedShape::ssRectangle;
    plncalendar->TransparentCursor = true;
    plncalendar->Colors.WeekRectColor = QColor::fromRgb(VtThemeColor::HeaderBackground);
    plncalendar->Colors.WeekLineColor = QColor::fromRgb(VtThemeColor::HeaderRule);
    // A day's line is an amount in the money format on the right and the
    // start of its text on the left: seven cells that hold "-10,000.00" and
    // two characters beside it, within the cell's margins (DrawDay) and the
    // calendar's edges.
    const QFontMetrics metrics(plncalendar->font());
    // With an amount 70 pixels wide and a text of 36, a cell takes 70 + 4 + 36 + 3 + 4 = 117, and
    // the calendar 7 * 117 + 10 = 829. The floor of 560 counts only with small fonts.
    const int cell = metrics.horizontalAdvance(QStringLiteral("-10,000.00")) + 4
                     + metrics.horizontalAdvance(QStringLiteral("早午…")) + 3 + 4;
    plncalendar->setMinimumSize(std::max(560, 7 * cell + 10), 420);
    sheet->addWidget(plncalendar, 1);
    plncalendar->OnCustomCellDraw = [this](QPainter &APainter, const QRect &ARect, const QString &, const QDate &ADay) {
        DrawDay(APainter, ARect, ADay);
    };
    plncalendar->OnDateChange = [this](const QDate &, const QDate &ANew) { DateChanged(ANew); };
    // The position arrives in the calendar's own coordinates, but a menu pops up at a screen
    // position, hence the mapping.
    plncalendar->OnDateRightClick = [this](Qt::MouseButton, Qt::KeyboardModifiers, int AX, int AY) {
        ShowDayMenu(plncalendar->mapToGlobal(QPoint(AX, AY)));
    };
    connect(plncalendar, &TdsCalendar::DateDbClick, this, &TCalendarPage::ShowDayTransactions);
    // The buttons move the calendar itself, and the boxes follow through OnDateChange.
    connect(atlastmonth, &QAction::triggered, plncalendar, &TdsCalendar::PreviousMonth);
    connect(atnextmonth, &QAction::triggered, plncalendar, &TdsCalendar::NextMonth);

    // The day menu.
    pmndate = new QMenu(this);
    pmndate->setObjectName(QStringLiteral("pmndate"));
    const auto item = [this](const char *name, const QString &caption) {
        QAction *a = pmndate->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    pimaddinextran = item("pimaddinextran", QStringLiteral("新增收支"));
    pimaddtransfertran = item("pimaddtransfertran", QStringLiteral("新增转账"));
    pmndate->addSeparator();
    pimaddplan = item("pimaddplan", QStringLiteral("新增财务计划"));
    mimaddalert = item("mimaddalert", QStringLiteral("新增提醒计划"));
    pmndate->addSeparator();
    mimshowplan = item("mimshowplan", QStringLiteral("查看该日的计划"));
    pimshowtrans = item("pimshowtrans", QStringLiteral("查看当日的交易明细"));
    pmndate->addSeparator();
    mimadddiary = item("mimadddiary", QStringLiteral("写理财日记"));
    pimthisdaydiary = item("pimthisdaydiary", QStringLiteral("查看当天日记"));
    pmndate->addSeparator();
    smibalance = pmndate->addMenu(QStringLiteral("当日财务状况"));
    smibalance->setObjectName(QStringLiteral("smibalance"));
    pimasset = smibalance->addAction(QStringLiteral("资产"));
    pimasset->setObjectName(QStringLiteral("pimasset"));
    pimdebt = smibalance->addAction(QStringLiteral("负债"));
    pimdebt->setObjectName(QStringLiteral("pimdebt"));
    pimbalance = smibalance->addAction(QStringLiteral("余额"));
    pimbalance->setObjectName(QStringLiteral("pimbalance"));
    // The figures are fetched as the submenu opens, so opening the day menu alone costs no query
    // and the texts fit the day selected at that moment.
    connect(smibalance, &QMenu::aboutToShow, this, [this] {
        const QStringList texts = BalanceTexts();
        pimasset->setText(texts.value(0));
        pimdebt->setText(texts.value(1));
        pimbalance->setText(texts.value(2));
    });
    connect(pimaddinextran, &QAction::triggered, this, [this] { AddTransaction(ttIncome); });
    connect(pimaddtransfertran, &QAction::triggered, this, [this] { AddTransaction(ttTransfer); });
    connect(pimaddplan, &QAction::triggered, this, [this] { AddPlan(false); });
    connect(mimaddalert, &QAction::triggered, this, [this] { AddPlan(true); });
    connect(mimshowplan, &QAction::triggered, this, &TCalendarPage::ShowDayPlans);
    connect(pimshowtrans, &QAction::triggered, this, &TCalendarPage::ShowDayTransactions);
    // Writing takes today whatever day is selected; the viewing command below takes the selected
    // day.
    connect(mimadddiary, &QAction::triggered, this, [] { VtShowDiary(TDateTime::Today()); });
    connect(pimthisdaydiary, &QAction::triggered, this,
            [this] { VtShowDiary(TDateTime::FromQDate(plncalendar->Date())); });
    // The diary comes with its own layer.
    VtGateCommand(mimadddiary, VtHasDiaryOpener);
    VtGateCommand(pimthisdaydiary, VtHasDiaryOpener);
    VtGateCommand(pimshowtrans, [] { return VtHasEntryService(TVtEntryService::TranDetail); });
    // From the keyboard: the menu key or Shift+F10 on the calendar opens the
    // day's menu under the selected day.
    for (const QKeySequence &keys : {QKeySequence(Qt::SHIFT | Qt::Key_F10), QKeySequence(Qt::Key_Menu)}) {
        // WidgetShortcut limits the keys to the time the calendar itself has the focus. The slot
        // searches the 42 cells for the selected date because the menu needs that cell's place; if
        // no cell matches, nothing opens.
        auto *shortcut = new QShortcut(keys, plncalendar, nullptr, nullptr, Qt::WidgetShortcut);
        connect(shortcut, &QShortcut::activated, this, [this] {
            for (int cell = 0; cell < 42; ++cell)
                if (plncalendar->CellDate(cell) == plncalendar->Date())
                    ShowDayMenu(plncalendar->mapToGlobal(plncalendar->CellRect(cell).center()));
        });
    }

    // Only "概况" shows: the month.
    TabControlMain->setTabVisible(TabControlMain->indexOf(TabSheetDetail), false);
    TabControlMain->setCurrentWidget(TabSheetMaster);
    // The boxes still stand at their minimum here. They are filled silently, and SetDate then
    // places the calendar once, with the complete date.
    FSettingSpins = true;
    const QDate today = TDateTime::Today().Date();
    teiyear->setValue(today.year());
    teimonth->setValue(today.month());
    FSettingSpins = false;
    plncalendar->SetDate(today);
}

// ---------------------------------------------------------------------------

void TCalendarPage::InitializeVcl()
{
    // The base runs first, so the month is in front whatever tab it chose.
    TBaseSettingPage::InitializeVcl();
    TabControlMain->setCurrentWidget(TabSheetMaster);
}

void TCalendarPage::LoadData()
{
    // Unconditional, unlike the check in DateChanged: the records may have changed although the
    // same cells are shown.
    ReloadMonth();
    TBaseSettingPage::LoadData();
}

// update() alone would paint from the old cache, since DayLines reloads only when the first cell
// differs from FLoadedFrom. Plans need no reload, as DayLines reads them at each drawing.
void TCalendarPage::Repaint()
{
    ReloadMonth();
    plncalendar->update();
}

void TCalendarPage::DateChanged(const QDate &ANew)
{
    // Without the flag, moving from 15 February to 15 March would change the month box, run
    // ChangeYearMonth and throw the selection back to 1 March.
    FSettingSpins = true;
    teiyear->setValue(ANew.year());
    teimonth->setValue(ANew.month());
    FSettingSpins = false;
    // The first cell stands for the whole grid: while it is unchanged the same 42 days are shown,
    // and a move among them needs no query.
    if (plncalendar->CellDate(0) != FLoadedFrom)
        ReloadMonth();
}

void TCalendarPage::ChangeYearMonth()
{
    const QDate old = plncalendar->Date();
    // Going to the first of the month avoids days the new month lacks: from 31 January, choosing
    // February gives 1 February.
    const QDate first = SafeEncodeDate(quint16(teiyear->value()), quint16(teimonth->value()), 1).Date();
    plncalendar->ChangeDate(old, first, true);
}

void TCalendarPage::ReloadMonth()
{
    // Every shown day, the days of the months around included; bounds bound.
    FMonthTrans.clear();
    // Noted before the test for the global object. Without one the grid counts as loaded but
    // empty, and DayLines does not try again for each cell it draws.
    FLoadedFrom = plncalendar->CellDate(0);
    TGlobalObject *global = VtGlobalObject();
    if (!global)
        return;
    const TDateTime from = TDateTime::FromQDate(FLoadedFrom);
    // The upper bound is the day after the last cell and is itself excluded. If cell 0 is 1 March,
    // cell 41 is 11 April and the bound 12 April, so records with a time of day on 11 April are
    // still found.
    const TDateTime to = TDateTime::FromQDate(plncalendar->CellDate(41)).AddDays(1);
    // The joins are inner ones: a record gives a line only where its type, detail and category
    // rows all exist. The order by date carries over into each day's list.
    TVtQueryPtr q = global->OpenSql(
        QStringLiteral("SELECT A.TranDate,A.DebitA,A.CreditA,A.DebitB,A.CreditB,B.ShortName,E.CategoryName"
                       " FROM TranRecord A,TypeTran B,TranDetail D,InexCategory E WHERE A.TranType=B.TypeID"
                       " AND A.DetailID=D.DetailID AND D.CategoryID=E.CategoryID"
                       " AND A.TranDate>=:First AND A.TranDate<:Next ORDER BY A.TranDate"),
        QVariantList{ToVariant(from), ToVariant(to)});
    for (q->First(); !q->Eof(); q->Next()) {
        const QString category = NullToStr(q->Value(QStringLiteral("CategoryName"))).trimmed();
        // Side A decides the amount, and side B is used only when A nets to zero: A with 0 and 0
        // and B with a debit of 200 gives 200. The sign is kept here and dropped in DayLines.
        Money amount = NullToCurr(q->Value(QStringLiteral("DebitA"))) - NullToCurr(q->Value(QStringLiteral("CreditA")));
        if (amount == Money())
            amount = NullToCurr(q->Value(QStringLiteral("DebitB"))) - NullToCurr(q->Value(QStringLiteral("CreditB")));
        // The key is the date without its time, so all records of a day meet in one list. A blank
        // category falls back to the type's short name.
        FMonthTrans[NullToDate(q->Value(QStringLiteral("TranDate"))).Date()].append(
            {category.isEmpty() ? NullToStr(q->Value(QStringLiteral("ShortName"))) : category, amount});
    }
    global->CloseSql(q);
}

// Gathers at most kMaxLines lines for a day, plans before transactions, and reports through AMore
// whether something was left out. Transactions come from the month's cache, so drawing 42 cells
// does not mean 42 queries.
QList<TCalendarPage::TDayLine> TCalendarPage::DayLines(const QDate &ADay, bool *AMore)
{
    // A cell may be drawn after the grid has moved but before the cache has followed; the old
    // month's records would leave the new days empty.
    if (plncalendar->CellDate(0) != FLoadedFrom)
        ReloadMonth();
    QList<TDayLine> lines;
    bool more = false;
    const TDateTime day = TDateTime::FromQDate(ADay);
    // The day counts from its midnight, so today is already past: at 10:00 a plan due today and
    // not yet entered shows as overdue, one due tomorrow in its plan colour.
    const bool past = day <= TDateTime::Now();
    if (TSchedule *plans = Plans()) {
        for (int i = 0; i < plans->Count() && !more; ++i) {
            const TScheduleItem *plan = plans->GetItem(i);
            if (plan->EndFlag() || !plan->IsExecDay(day))
                continue;
            // Tested only after the plan is known to be due, so plans that have ended or fall on
            // other days never cause "更多...". With five due plans, four are listed and the fifth
            // stops the loop.
            if (lines.size() == kMaxLines) {
                more = true;
                break;
            }
            const TTransact &t = *plan->PlanRecord();
            // Income or expense colours hold for days to come only; from the day itself on, what
            // counts is whether the plan was entered.
            QRgb color = t.DebitA() > Money() ? VtThemeColor::PlanIncome : VtThemeColor::PlanExpense;
            if (past)
                color = plan->HasEntered(day) ? VtThemeColor::PlanEntered : VtThemeColor::PlanOverdue;
            // Adding both sides gives the plan's amount whichever side holds it, as long as the
            // other is zero.
            lines.append({plan->Name(), VtFormatMoney(t.CreditA() + t.DebitA()), QColor::fromRgb(color)});
        }
    }
    // Transactions take the room the plans left: two plans and three transactions give four lines,
    // and the third transaction sets the flag.
    if (!more && lines.size() < kMaxLines) {
        for (const TTranLine &tran : FMonthTrans.value(ADay)) {
            if (lines.size() == kMaxLines) {
                more = true;
                break;
            }
            lines.append({tran.Text, VtFormatMoney(tran.Amount.Abs()), QColor::fromRgb(VtThemeColor::PlanEntered)});
        }
    } else if (lines.size() == kMaxLines && !FMonthTrans.value(ADay).isEmpty()) {
        // Four plans fill the cell exactly, so a single transaction is enough to leave something
        // out.
        more = true;
    }
    // A caller that does not care about the rest may pass null.
    if (AMore)
        *AMore = more;
    return lines;
}

void TCalendarPage::DrawDay(QPainter &APainter, const QRect &ARect, const QDate &ADay)
{
    bool more = false;
    const QList<TDayLine> lines = DayLines(ADay, &more);
    if (lines.isEmpty())
        return;
    // The painter belongs to the calendar, which goes on drawing with it; save and restore keep
    // this font and these pens from leaking into its own drawing.
    APainter.save();
    QFont font = plncalendar->font();
    font.setBold(false);
    APainter.setFont(font);
    const QFontMetrics fm(font);
    const int step = fm.height() + 2;
    // The planner hands over the cell moved by (3, 15); the day's number and
    // lunar text head the cell, the lines follow, 4 pixels clear of the right.
    const int cellTop = ARect.top() - 15;
    const int bottom = cellTop + plncalendar->CellHeight() - 2;
    // With a font 16 high and a cell of 90, the lines span 22 to 37, 40 to 55 and 58 to 73 below
    // the cell's top. A fourth would end at 91, past the limit of 88, so three are drawn. The
    // width takes off the 3 pixels of the shift as well as the right margin.
    QRect line(ARect.left(), cellTop + fm.height() + 6, ARect.width() - 3 - 4, fm.height());
    for (const TDayLine &l : lines) {
        if (line.bottom() > bottom)
            break;
        APainter.setPen(l.Color);
        const int amountWidth = fm.horizontalAdvance(l.Amount);
        APainter.drawText(line, Qt::AlignRight | Qt::AlignVCenter, l.Amount);
        // The amount is drawn whole and the text gets the rest less a gap of 4: in a line of 110
        // with an amount of 70 that is 36 pixels, and a longer text ends in an ellipsis.
        APainter.drawText(line.adjusted(0, 0, -amountWidth - 4, 0), Qt::AlignLeft | Qt::AlignVCenter,
                          fm.elidedText(l.Text, Qt::ElideRight, line.width() - amountWidth - 4));
        line.translate(0, step);
    }
    // The line now stands on the row after the last one drawn, so the note appears only if a full
    // row is still free.
    if (more && line.bottom() <= bottom) {
        APainter.setPen(QColor::fromRgb(VtThemeColor::PlanMore));
        APainter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("更多..."));
    }
    APainter.restore();
}

// Returns the texts in the order the submenu's three entries read them: assets, debts, net.
QStringList TCalendarPage::BalanceTexts()
{
    TGlobalObject &global = VtRequireGlobal();
    const TReportSql sql =
        TVtReport::SqlAssetDebtNetWorthBalance(TDateTime::FromQDate(plncalendar->Date()), TReportSql());
    TVtQueryPtr q = global.OpenSql(sql.Text, sql.Values);
    Money assets, debts;
    // No row leaves both sums at zero, and the texts then show their labels without figures.
    if (!q->IsEmpty()) {
        assets = NullToCurr(q->Fields(0).Value());
        debts = NullToCurr(q->Fields(1).Value());
    }
    global.CloseSql(q);
    const Money net = assets - debts;
    const auto text = [](Money AValue) { return AValue == Money() ? QString() : VtFormatMoney(AValue); };
    // The net's label follows its sign: assets of 500 and debts of 800 give -300 under "净负债：",
    // while a net of exactly 0 comes under "净资产：" with no figure.
    return {QStringLiteral("资产：") + text(assets), QStringLiteral("负债：") + text(debts),
            (net < Money() ? QStringLiteral("净负债：") : QStringLiteral("净资产：")) + text(net)};
}

// ---------------------------------------------------------------------------
// the day's commands

void TCalendarPage::ShowDayMenu(const QPoint &AGlobal)
{
    // Pages and services may have been registered since the constructor ran, so the gates are
    // asked again before the menu shows.
    VtRecheckCommandGates(this);
    pmndate->popup(AGlobal);
}

void TCalendarPage::ShowDayTransactions()
{
    // A double click on a day comes here directly, past the gated menu entry, so the service has
    // to be checked here too.
    if (!VtCommandReady(VtHasEntryService(TVtEntryService::TranDetail), QStringLiteral("ShowTranDetail")))
        return;
    const TDateTime day = TDateTime::FromQDate(plncalendar->Date());
    // The bounds run from the day's midnight up to, but not including, the next one, which takes
    // in records with a time of day.
    ShowTranDetail(QStringLiteral("SELECT A.*,B.AcctName,C.ChineseName,D.FullName,E.Payee,E.Comment FROM TranBill A,"
                                  "AcctBasic B,ObjeCurrency C,TypeTran D,TranDetail E  WHERE A.AcctID=B.AcctID AND "
                                  "A.CurrID=C.ObjeID AND A.TranType=d.TypeID AND A.DetailID=E.DetailID AND "
                                  "A.TranDate>=:First AND A.TranDate<:Next"),
                   QVariantList{ToVariant(day), ToVariant(day.AddDays(1))});
    Repaint();
}

void TCalendarPage::AddTransaction(TTranType AType)
{
    // The dialog gets the transaction by reference, so this pointer must own it until the call
    // returns. The empty local grid fills the grid parameter, as the page has no transaction grid
    // of its own.
    std::unique_ptr<TTransact> tran = CreateTransact(AType, &VtRequireGlobal());
    VtGrid grid;
    ShowTransactDlg(tstNone, asAdd, *tran, &grid, 0, 0);
    // The dialog's result is not looked at; the month is read again even after a cancel.
    Repaint();
}

void TCalendarPage::AddPlan(bool AEventAlert)
{
    // Here the result counts: the month is queried again only when VtAddPlan returns true.
    if (VtAddPlan(AEventAlert, ttExpense))
        Repaint();
}

void TCalendarPage::ShowDayPlans()
{
    ShowPlanListDlg(TDateTime::FromQDate(plncalendar->Date()));
    // Plans may have been changed in the list, and the cells pick that up only when they are drawn
    // again.
    Repaint();
}
