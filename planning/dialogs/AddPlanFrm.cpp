/*
 * A dialog that adds or edits a recurring plan, which either repeats a transaction or reminds of
 * an event. InitForm keeps a pointer to the caller's item and a snapshot of it, fills the controls
 * and embeds the entry dialog of the transaction type. OK runs VerifyPlan, SavePlanFields then
 * writes the controls into the caller's item, and the item is stored in one database transaction.
 * The snapshot supplies the template when the type changes, shows whether the rule has changed,
 * and restores the item when an update fails.
 */
#include "AddPlanFrm.h"

#include "TransactFrm.h"
#include "VtAcctDisplay.h"
#include "VtDateEdit.h"
#include "VtDialogs.h"
#include "VtGlobal.h"
#include "VtPlan.h"
#include "VtTheme.h"
#include "VtTransact.h"
#include "VtVclFormRelation.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

const QString kUnit = QStringLiteral("AddPlanFrm");

// The types a plan may have: those whose entry a fixed template repeats.
// Adjustments and reconciliations set a balance of one day, sells choose
// lots, a split has no template of its own; none of them is offered.
const QSet<int> &SchedulableTypes()
{
    static const QSet<int> types{ttIncome,    ttExpense,  ttTransfer,     ttExchange,  ttFixDeposit, ttSecuBuy,
                                 ttFundBuy,   ttBondBuy,  ttOtherInveBuy, ttInsurePay, ttLend,       ttBorrow,
                                 ttGather,    ttPay,      ttPeriodGather, ttPeriodPay, ttBankBuy,    ttBankBonus,
                                 ttGoldBuy,   ttDeposit,  ttWithDraw,     ttCardPay};
    return types;
}

QSpinBox *NewSpin(QWidget *parent, const char *name, int low, int high, int value)
{
    // The range goes in before the value: a QSpinBox starts with 0 to 99 and clamps a value to the
    // range it has at that moment.
    auto *spin = new QSpinBox(parent);
    spin->setObjectName(QString::fromLatin1(name));
    spin->setRange(low, high);
    spin->setValue(value);
    return spin;
}

QComboBox *NewCombo(QWidget *parent, const char *name, const QStringList &items)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(QString::fromLatin1(name));
    combo->addItems(items);
    return combo;
}

QRadioButton *NewRadio(QWidget *parent, const char *name, const QString &text)
{
    auto *radio = new QRadioButton(text, parent);
    radio->setObjectName(QString::fromLatin1(name));
    return radio;
}

// One line of a frequency page: texts and controls in a row.
QHBoxLayout *Line(QBoxLayout *into, std::initializer_list<QObject *> parts)
{
    auto *row = new QHBoxLayout();
    for (QObject *part : parts)
        row->addWidget(static_cast<QWidget *>(part));
    row->addStretch(1);
    into->addLayout(row);
    return row;
}

QLabel *Text(QWidget *parent, const QString &text)
{
    return new QLabel(text, parent);
}

// A plan stores the position in this list: SavePlanFields writes the combo index and LoadPlan
// selects by it. 第一个 is 0 and 最后一个 is 4, so reordering the texts would change the meaning of saved
// plans.
QStringList Ordinals()
{
    return {QStringLiteral("第一个"), QStringLiteral("第二个"), QStringLiteral("第三个"), QStringLiteral("第四个"),
            QStringLiteral("最后一个")};
}

// Stored by position like the ordinals: 日子 is 0, 星期一 is 1 and 星期天 is 7.
QStringList Weekdays()
{
    return {QStringLiteral("日子"),   QStringLiteral("星期一"), QStringLiteral("星期二"), QStringLiteral("星期三"),
            QStringLiteral("星期四"), QStringLiteral("星期五"), QStringLiteral("星期六"), QStringLiteral("星期天")};
}

// Stored by month number, not by position: SavePlanFields adds 1 to the index and LoadPlan takes
// it off again.
QStringList Months()
{
    return {QStringLiteral("一月"), QStringLiteral("二月"), QStringLiteral("三月"),   QStringLiteral("四月"),
            QStringLiteral("五月"), QStringLiteral("六月"), QStringLiteral("七月"),   QStringLiteral("八月"),
            QStringLiteral("九月"), QStringLiteral("十月"), QStringLiteral("十一月"), QStringLiteral("十二月")};
}

// Plan parameters are text. An empty or unreadable one gives 0, which the spin boxes here raise to
// their minimum; as a month it becomes index -1, which SetComboIndex ignores.
int Param(const QString &text)
{
    return text.trimmed().toInt();
}

// An index outside the list leaves the selection as it was, so a stray stored parameter does not
// blank the field.
void SetComboIndex(QComboBox *combo, int index)
{
    if (index >= 0 && index < combo->count())
        combo->setCurrentIndex(index);
}

// A month/day of the leap year 2012, the day clamped to the month.
QDate LeapDay(int month, int day)
{
    // February has 29 days in 2012, so 29 February is kept. Month 2 with day 31 gives 1 February
    // plus 28 days, the 29th; month 6 with day 31 gives 30 June.
    const QDate first(2012, qBound(1, month, 12), 1);
    return first.addDays(qBound(1, day, first.daysInMonth()) - 1);
}

} // namespace

// Builds the controls in reading order, since the order of creation sets the first Tab order, and
// connects most handlers last. The plan's values come later through InitForm; until then the
// controls show defaults, such as 12 repetitions.
TAddPlanForm::TAddPlanForm(QWidget *parent) : TModalForm(parent)
{
    setObjectName(QStringLiteral("AddPlanForm"));
    SetFormTitle(QStringLiteral("定期收支"));
    TopicID = QStringLiteral("TSchedule");

    auto *content = new QHBoxLayout(TitleBar);
    auto *left = new QVBoxLayout();
    content->addLayout(left);

    auto *head = new QLabel(QStringLiteral("定期性收支"), TitleBar);
    head->setObjectName(QStringLiteral("lbltitle"));
    VtSetTextRole(head, QStringLiteral("section"));
    left->addWidget(head);

    auto *fields = new QFormLayout();
    left->addLayout(fields);
    vclname = new QLineEdit(TitleBar);
    vclname->setObjectName(QStringLiteral("vclname"));
    fields->addRow(VtFormLabel(QStringLiteral("计划名称")), vclname);

    auto *modeRow = new QWidget(TitleBar);
    modeRow->setFocusPolicy(Qt::NoFocus);
    auto *modeLayout = new QHBoxLayout(modeRow);
    modeLayout->setContentsMargins(0, 0, 0, 0);
    rbntransact = NewRadio(modeRow, "rbntransact", QStringLiteral("交易活动"));
    rbnalert = NewRadio(modeRow, "rbnalert", QStringLiteral("事务提醒"));
    rbntransact->setChecked(true);
    modeLayout->addWidget(rbntransact);
    modeLayout->addWidget(rbnalert);
    modeLayout->addStretch(1);
    fields->addRow(VtFormLabel(QStringLiteral("计划类型")), modeRow);

    lbltrantype = new QLabel(VtFormLabel(QStringLiteral("请选择交易类型")), TitleBar);
    lbltrantype->setObjectName(QStringLiteral("lbltrantype"));
    vcltrantype = new QComboBox(TitleBar);
    vcltrantype->setObjectName(QStringLiteral("vcltrantype"));
    fields->addRow(lbltrantype, vcltrantype);

    // 重复范围
    auto *rangeBox = new QGroupBox(QStringLiteral("重复范围"), TitleBar);
    rangeBox->setObjectName(QStringLiteral("gbxrange"));
    auto *range = new QVBoxLayout(rangeBox);
    vclbegindate = new TVtDateEdit(rangeBox);
    vclbegindate->setObjectName(QStringLiteral("vclbegindate"));
    Line(range, {Text(rangeBox, VtFormLabel(QStringLiteral("开始日期"))), vclbegindate});
    vclendway0 = NewRadio(rangeBox, "vclendway0", QStringLiteral("无结束日期"));
    vclendway1 = NewRadio(rangeBox, "vclendway1", QStringLiteral("重复"));
    vclendway2 = NewRadio(rangeBox, "vclendway2", VtFormLabel(QStringLiteral("结束日期")));
    vclendwaytime = NewSpin(rangeBox, "vclendwaytime", 1, 999, 12);
    vclendwaydate = new TVtDateEdit(rangeBox);
    vclendwaydate->setObjectName(QStringLiteral("vclendwaydate"));
    vclendway1->setChecked(true);
    QLabel *afterTimes = Text(rangeBox, QStringLiteral("次后结束"));
    Line(range, {vclendway0});
    Line(range, {vclendway1, vclendwaytime, afterTimes});
    Line(range, {vclendway2, vclendwaydate});
    // The controls ShowEndApplies switches off for a one-time plan. The begin date is left out
    // because such a plan still needs it.
    FEndWidgets = {vclendway0, vclendway1, vclendway2, vclendwaytime, afterTimes, vclendwaydate};
    auto *endGroup = new QButtonGroup(this);
    endGroup->addButton(vclendway0, 0);
    endGroup->addButton(vclendway1, 1);
    endGroup->addButton(vclendway2, 2);
    left->addWidget(rangeBox);

    // 该计划将按以下频率重复发生
    auto *freqBox = new QGroupBox(QStringLiteral("该计划将按以下频率重复发生"), TitleBar);
    freqBox->setObjectName(QStringLiteral("gbxfrequnit"));
    BuildFrequencyPages(freqBox);
    left->addWidget(freqBox);

    left->addStretch(1);
    // The widget the template's fields follow in the Tab order.
    FBeforeTemplate = freqBox;
    // The right column does not exist yet, so this walk along the focus chain stays inside the box
    // and ends with its last control that takes Tab. Controls on pages not shown count too, since
    // they are part of the chain.
    for (QWidget *w = freqBox; w && (w == freqBox || freqBox->isAncestorOf(w)); w = w->nextInFocusChain())
        if (w->focusPolicy() & Qt::TabFocus)
            FBeforeTemplate = w;

    // The right side: the embedded transaction dialog or the event text,
    // and under it what happens when an occurrence falls due, so the two
    // columns are about as high as each other.
    auto *column = new QVBoxLayout();
    content->addLayout(column, 1);
    auto *rightBox = new QGroupBox(QStringLiteral("计划内容"), TitleBar);
    rightBox->setObjectName(QStringLiteral("gbxcontent"));
    auto *right = new QVBoxLayout(rightBox);
    column->addWidget(rightBox);
    FormDsp = new TCustomAcctDisplay(TitleBar);
    FormDsp->setObjectName(QStringLiteral("FormDsp"));
    right->addWidget(FormDsp);
    pnlevent = new QWidget(TitleBar);
    pnlevent->setObjectName(QStringLiteral("pnlevent"));
    auto *event = new QVBoxLayout(pnlevent);
    event->setContentsMargins(0, 0, 0, 0);
    event->addWidget(Text(pnlevent, VtFormLabel(QStringLiteral("事务内容"))));
    Memoevent = new QPlainTextEdit(pnlevent);
    Memoevent->setObjectName(QStringLiteral("Memoevent"));
    Memoevent->setPlaceholderText(QStringLiteral("请输入事务内容"));
    // Tab leaves the memo instead of typing a tab character, so the order set by OrderTabs works
    // from here as well.
    Memoevent->setTabChangesFocus(true);
    event->addWidget(Memoevent, 1);
    pnlevent->setMinimumWidth(320);
    pnlevent->hide();
    // The event text takes the box's height; the template stands at its top.
    right->addWidget(pnlevent, 1);
    right->addStretch(0);

    // 每次到日期后
    auto *execBox = new QGroupBox(QStringLiteral("每次到日期后"), TitleBar);
    execBox->setObjectName(QStringLiteral("gbxexecway"));
    auto *exec = new QVBoxLayout(execBox);
    vclExecWay0 = NewRadio(execBox, "vclExecWay0", QStringLiteral("提前"));
    vclRemindDay = NewSpin(execBox, "vclRemindDay", 1, 100, 1);
    VcLexecWay1 = NewRadio(execBox, "VcLexecWay1", QStringLiteral("到期自动记账"));
    vclExecWay0->setChecked(true);
    Line(exec, {vclExecWay0, vclRemindDay, Text(execBox, QStringLiteral("天提醒我"))});
    Line(exec, {VcLexecWay1});
    auto *execGroup = new QButtonGroup(this);
    execGroup->addButton(vclExecWay0, 0);
    execGroup->addButton(VcLexecWay1, 1);
    column->addWidget(execBox);
    column->addStretch(1);


    // The bar must exist before InitForm runs, because OrderTabs ends the Tab sequence with
    // OkButton().
    AddButtonBar();

    // The type combo: the schedulable types in the table's order, split left out.
    if (TGlobalObject *global = VtGlobalObject()) {
        TVtQueryPtr q = global->OpenSql(QStringLiteral("SELECT TypeID,FullName FROM TypeTran WHERE TypeID>0 ORDER BY TypeID"));
        for (q->First(); !q->Eof(); q->Next()) {
            const int type = NullToInt(q->Value(QStringLiteral("TypeID")));
            if (type == ttSplit || !SchedulableTypes().contains(type))
                continue;
            vcltrantype->addItem(NullToStr(q->Value(QStringLiteral("FullName"))), type);
        }
        global->CloseSql(q);
    }

    // setChecked does not emit clicked, so the panel methods can check these radios themselves
    // without running the handlers again.
    connect(rbnalert, &QRadioButton::clicked, this, [this] {
        ShowEventPanel();
        rbnalert->setChecked(true);
        lbltrantype->hide();
        vcltrantype->hide();
    });
    // Returning to a transaction builds the embedded dialog anew from the snapshot; entries made
    // in an earlier one are not carried over.
    connect(rbntransact, &QRadioButton::clicked, this, [this] {
        ShowTransactPanel(SelectedTranType());
        lbltrantype->show();
        vcltrantype->show();
    });
    // activated reports a choice by the user, not a change made in code. Picking the type already
    // in use is ignored, since a rebuild would throw away what has been typed in the embedded
    // dialog.
    connect(vcltrantype, &QComboBox::activated, this, [this] {
        if (!v || v->TranType() != SelectedTranType())
            ShowTransactPanel(SelectedTranType());
    });
    connect(vclbegindate, &TVtDateEdit::Changed, this, &TAddPlanForm::SetEmbeddedDate);
    vclname->setFocus();
}

TAddPlanForm::~TAddPlanForm()
{
    // The embedded dialog refers to the working transaction: it goes first.
    RemoveTransactForm();
}

// Radio ids, page indexes and TPlanFreqUnit values are used as the same numbers 0 to 6, so
// captions, pages and the enumeration must keep one order. For example, 一月两次 has id 3 and shows
// the fourth page, tsthalfmonth.
void TAddPlanForm::BuildFrequencyPages(QGroupBox *box)
{
    // The units in two rows above the chosen unit's fields: seven in one
    // column made the dialog taller than a small screen.
    auto *layout = new QVBoxLayout(box);
    auto *units = new QGridLayout();
    layout->addLayout(units);
    FFreqGroup = new QButtonGroup(this);
    const QStringList captions{QStringLiteral("一次性"),   QStringLiteral("按天"), QStringLiteral("按周"),
                               QStringLiteral("一月两次"), QStringLiteral("按月"), QStringLiteral("一年两次"),
                               QStringLiteral("按年")};
    for (int i = 0; i < 7; ++i) {
        vclfrequnit[i] = NewRadio(box, QStringLiteral("vclfrequnit%1").arg(i).toLatin1().constData(), captions.at(i));
        FFreqGroup->addButton(vclfrequnit[i], i);
        // Four radios to a row: id 3 lands in row 0, column 3, and id 4 in row 1, column 0. The
        // empty column 4 takes the spare width.
        units->addWidget(vclfrequnit[i], i / 4, i % 4);
    }
    units->setColumnStretch(4, 1);
    vclfrequnit[0]->setChecked(true);

    pctfrequnit = new QStackedWidget(box);
    pctfrequnit->setObjectName(QStringLiteral("pctfrequnit"));
    layout->addWidget(pctfrequnit, 1);
    // Inside this function v is the layout of a sheet and hides the member of the same name.
    auto page = [this](const char *name) {
        auto *sheet = new QWidget(pctfrequnit);
        sheet->setObjectName(QString::fromLatin1(name));
        auto *v = new QVBoxLayout(sheet);
        v->setContentsMargins(0, 0, 0, 0);
        pctfrequnit->addWidget(sheet);
        return std::make_pair(sheet, v);
    };

    {
        auto [sheet, v] = page("tstonce");
        v->addWidget(Text(sheet, QStringLiteral("计划只在开始日期发生一次。")));
        v->addStretch(1);
    }
    {
        auto [sheet, v] = page("tstday");
        vclfrequnit1time = NewSpin(sheet, "vclfrequnit1time", 1, 1000, 3);
        Line(v, {Text(sheet, QStringLiteral("每")), vclfrequnit1time, Text(sheet, QStringLiteral("天一次"))});
        v->addStretch(1);
    }
    {
        auto [sheet, v] = page("tstweek");
        vclfrequnit2time = NewSpin(sheet, "vclfrequnit2time", 1, 1000, 1);
        Line(v, {Text(sheet, QStringLiteral("每")), vclfrequnit2time, Text(sheet, QStringLiteral("周一次"))});
        v->addStretch(1);
    }
    {
        auto [sheet, v] = page("tsthalfmonth");
        // The first day ends at 30 and the second at 31, so a later second day can be chosen for
        // each first day. VerifyPlan checks the pair.
        vclfrequnit31 = NewSpin(sheet, "vclfrequnit31", 1, 30, 1);
        vclfrequnit32 = NewSpin(sheet, "vclfrequnit32", 2, 31, 15);
        Line(v, {Text(sheet, QStringLiteral("第一次在每月的第")), vclfrequnit31, Text(sheet, QStringLiteral("天"))});
        Line(v, {Text(sheet, QStringLiteral("第二次在每月的第")), vclfrequnit32, Text(sheet, QStringLiteral("天"))});
        v->addStretch(1);
    }
    {
        auto [sheet, v] = page("tstmonth");
        // The two option radios have the sheet as parent, so they exclude each other without
        // touching the unit radios, whose parent is the group box.
        vclfrequnit4option0 = NewRadio(sheet, "vclfrequnit4option0", QStringLiteral("每"));
        vclfrequnit4freq0 = NewSpin(sheet, "vclfrequnit4freq0", 1, 1000, 1);
        vclfrequnit4freq0day = NewSpin(sheet, "vclfrequnit4freq0day", 1, 31, 1);
        vclfrequnit4option1 = NewRadio(sheet, "vclfrequnit4option1", QStringLiteral("每"));
        vclfrequnit4freq1 = NewSpin(sheet, "vclfrequnit4freq1", 1, 1000, 1);
        vclfrequnit4freq1p1 = NewCombo(sheet, "vclfrequnit4freq1p1", Ordinals());
        vclfrequnit4freq1p2 = NewCombo(sheet, "vclfrequnit4freq1p2", Weekdays());
        vclfrequnit4option0->setChecked(true);
        Line(v, {vclfrequnit4option0, vclfrequnit4freq0, Text(sheet, QStringLiteral("个月的第")), vclfrequnit4freq0day,
                 Text(sheet, QStringLiteral("天"))});
        Line(v, {vclfrequnit4option1, vclfrequnit4freq1, Text(sheet, QStringLiteral("个月的")), vclfrequnit4freq1p1,
                 vclfrequnit4freq1p2});
        v->addStretch(1);
    }
    {
        auto [sheet, v] = page("tsthalfyear");
        vclfrequnit5p1 = NewSpin(sheet, "vclfrequnit5p1", 1, 12, 1);
        vclfrequnit5p2 = NewSpin(sheet, "vclfrequnit5p2", 1, 31, 1);
        vclfrequnit5p3 = NewSpin(sheet, "vclfrequnit5p3", 1, 12, 6);
        vclfrequnit5p4 = NewSpin(sheet, "vclfrequnit5p4", 1, 31, 1);
        Line(v, {Text(sheet, QStringLiteral("第一次在每年的")), vclfrequnit5p1, Text(sheet, QStringLiteral("月")),
                 vclfrequnit5p2, Text(sheet, QStringLiteral("日"))});
        Line(v, {Text(sheet, QStringLiteral("第二次在每年的")), vclfrequnit5p3, Text(sheet, QStringLiteral("月")),
                 vclfrequnit5p4, Text(sheet, QStringLiteral("日"))});
        v->addStretch(1);
    }
    {
        auto [sheet, v] = page("tstyear");
        vclfrequnit6option0 = NewRadio(sheet, "vclfrequnit6option0", QStringLiteral("每"));
        vclfrequnit6freq0 = NewSpin(sheet, "vclfrequnit6freq0", 1, 1000, 1);
        vclfrequnit6option0p1 = NewCombo(sheet, "vclfrequnit6option0p1", Months());
        vclfrequnit6option0p2 = NewSpin(sheet, "vclfrequnit6option0p2", 1, 31, 1);
        vclfrequnit6option1 = NewRadio(sheet, "vclfrequnit6option1", QStringLiteral("每"));
        vclfrequnit6freq1 = NewSpin(sheet, "vclfrequnit6freq1", 1, 1000, 1);
        vclfrequnit6option1p1 = NewCombo(sheet, "vclfrequnit6option1p1", Months());
        vclfrequnit6option1p2 = NewCombo(sheet, "vclfrequnit6option1p2", Ordinals());
        vclfrequnit6option1p3 = NewCombo(sheet, "vclfrequnit6option1p3", Weekdays());
        vclfrequnit6option0->setChecked(true);
        Line(v, {vclfrequnit6option0, vclfrequnit6freq0, Text(sheet, QStringLiteral("年")), vclfrequnit6option0p1,
                 vclfrequnit6option0p2, Text(sheet, QStringLiteral("天"))});
        Line(v, {vclfrequnit6option1, vclfrequnit6freq1, Text(sheet, QStringLiteral("年 第")), vclfrequnit6option1p1,
                 vclfrequnit6option1p2, vclfrequnit6option1p3});
        v->addStretch(1);
    }
    // A switch reports twice, once for the radio going off and once for the one coming on; the
    // first is ignored. A setChecked in LoadPlan arrives here as well, so the page and the end
    // controls follow a loaded plan.
    connect(FFreqGroup, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (!checked)
            return;
        pctfrequnit->setCurrentIndex(id);
        ShowEndApplies();
    });
    // The first radio was checked before the handler was connected, so the initial state has to be
    // applied by hand.
    ShowEndApplies();
}

bool TAddPlanForm::EndApplies() const
{
    // Reads the radios, not the plan, so it follows the user's choice before anything is saved.
    return CheckedFreqUnit() != pruOnce;
}

void TAddPlanForm::ShowEndApplies()
{
    // A one-time plan has its one occurrence on the begin date: the end of
    // the range does not apply to it.
    for (QWidget *w : std::as_const(FEndWidgets))
        w->setEnabled(EndApplies());
}

// ttNone stands for no selection; ShowTransactPanel and VerifyTransact take it as an event.
TTranType TAddPlanForm::SelectedTranType() const
{
    if (vcltrantype->currentIndex() < 0)
        return ttNone;
    return TTranType(vcltrantype->currentData().toInt());
}

void TAddPlanForm::SelectTranType(TTranType AType)
{
    // A type the list does not offer (a plan made elsewhere, a register's
    // proposal) is listed all the same, so the plan keeps it.
    if (AType != ttNone && vcltrantype->findData(int(AType)) < 0)
        vcltrantype->addItem(GetTranTypeName(AType), int(AType));
    // For ttNone, which is not in the list, findData gives -1 and the selection is cleared.
    vcltrantype->setCurrentIndex(vcltrantype->findData(int(AType)));
}

int TAddPlanForm::CheckedFreqUnit() const
{
    // checkedId is -1 when no radio is checked; that counts as unit 0, the one-time plan.
    return qMax(0, FFreqGroup->checkedId());
}

// ---------------------------------------------------------------------------
// opening

void TAddPlanForm::InitForm(TActionState PlanAction, TScheduleItem &Avalue, bool AEventAlert, TTranType TranType)
{
    FActionState = PlanAction;
    FBridgeObject = &Avalue;
    FOldSchedule = std::make_unique<TScheduleItem>();
    FOldSchedule->Assign(Avalue);
    FEventAlert = AEventAlert;
    AddedTranType = TranType;
    if (FActionState == asAdd)
        InitAddPlan();
    else if (FActionState == asUpdate)
        InitUpdatePlan();
}

// Fills the controls from the caller's item for a new plan as well as a stored one, so the values
// of a fresh item serve as proposals. The event text and the transaction are left to the two Init
// methods.
void TAddPlanForm::LoadPlan()
{
    const TScheduleItem &p = *FBridgeObject;
    vclname->setText(p.Name());
    vclbegindate->SetDate(p.BeginDate());
    if (p.ExecWay() == 1) {
        VcLexecWay1->setChecked(true);
    } else {
        vclRemindDay->setValue(p.RemindDay());
        vclExecWay0->setChecked(true);
    }
    // A date 12 months ahead goes in first, so a user who turns to 结束日期 on a plan without one
    // finds a proposal. A plan with end way 2 replaces it with its own date below.
    vclendwaydate->SetDate(TDateTime::Today().AddMonths(12));
    switch (p.EndWay()) {
    case 0: vclendway0->setChecked(true); break;
    case 1:
        vclendway1->setChecked(true);
        vclendwaytime->setValue(p.RepeatTime());
        break;
    case 2:
        vclendway2->setChecked(true);
        vclendwaydate->SetDate(p.EndDate());
        break;
    default: break;
    }
    // The bound protects the array index. A stored unit of 9 would show the 按年 page, while the
    // switch below tests the stored value, matches no case and leaves that page's fields at their
    // defaults.
    const int unit = qBound(0, int(p.FreqUnit()), 6);
    pctfrequnit->setCurrentIndex(unit);
    vclfrequnit[unit]->setChecked(true);
    const int p1 = Param(p.FreqParam1()), p2 = Param(p.FreqParam2()), p3 = Param(p.FreqParam3()),
              p4 = Param(p.FreqParam4());
    switch (p.FreqUnit()) {
    case pruDay: vclfrequnit1time->setValue(p.Frequency()); break;
    case pruWeek: vclfrequnit2time->setValue(p.Frequency()); break;
    case pruHalfMonth:
        vclfrequnit31->setValue(p1);
        vclfrequnit32->setValue(p2);
        break;
    case pruMonth:
        if (p.FreqOption() == 0) {
            vclfrequnit4option0->setChecked(true);
            vclfrequnit4freq0->setValue(p.Frequency());
            vclfrequnit4freq0day->setValue(p1);
        } else {
            vclfrequnit4option1->setChecked(true);
            vclfrequnit4freq1->setValue(p.Frequency());
            SetComboIndex(vclfrequnit4freq1p1, p1);
            SetComboIndex(vclfrequnit4freq1p2, p2);
        }
        break;
    case pruHalfYear:
        vclfrequnit5p1->setValue(p1);
        vclfrequnit5p2->setValue(p2);
        vclfrequnit5p3->setValue(p3);
        vclfrequnit5p4->setValue(p4);
        break;
    case pruYear:
        if (p.FreqOption() == 0) {
            vclfrequnit6option0->setChecked(true);
            vclfrequnit6freq0->setValue(p.Frequency());
            SetComboIndex(vclfrequnit6option0p1, p1 - 1);
            vclfrequnit6option0p2->setValue(p2);
        } else {
            vclfrequnit6option1->setChecked(true);
            vclfrequnit6freq1->setValue(p.Frequency());
            // The month is shifted by one, while the ordinal and the weekday are used as stored:
            // 5, 0 and 1 select 五月, 第一个 and 星期一.
            SetComboIndex(vclfrequnit6option1p1, p1 - 1);
            SetComboIndex(vclfrequnit6option1p2, p2);
            SetComboIndex(vclfrequnit6option1p3, p3);
        }
        break;
    default: break;
    }
}

void TAddPlanForm::InitAddPlan()
{
    LoadPlan();
    SelectTranType(AddedTranType);
    if (FEventAlert) {
        ShowEventPanel();
        // The hidden combo gets a type all the same, so a switch to 交易活动 has one to open. With an
        // empty list the index is -1.
        vcltrantype->setCurrentIndex(vcltrantype->count() > 0 ? 0 : -1);
        rbnalert->setChecked(true);
        lbltrantype->hide();
        vcltrantype->hide();
    } else {
        ShowTransactPanel(AddedTranType);
        SetEmbeddedDate();
    }
}

// The kind of plan comes from the caller's AEventAlert, not from the record. For an event the text
// is the plan's comment and no transaction is built; otherwise the stored type and record go to
// the embedded dialog.
void TAddPlanForm::InitUpdatePlan()
{
    LoadPlan();
    if (FEventAlert) {
        ShowEventPanel();
        Memoevent->setPlainText(FBridgeObject->Comment());
        vcltrantype->setCurrentIndex(vcltrantype->count() > 0 ? 0 : -1);
        rbnalert->setChecked(true);
        lbltrantype->hide();
        vcltrantype->hide();
        return;
    }
    const TTransact &stored = *FBridgeObject->PlanRecord();
    SelectTranType(stored.TranType());
    ShowTransactForUpdate(stored.TranType(), stored);
    SetEmbeddedDate();
    rbntransact->setChecked(true);
}

// ---------------------------------------------------------------------------
// the embedded transaction dialog

void TAddPlanForm::RemoveTransactForm()
{
    if (AForm) {
        AForm->removeEventFilter(this);
        FormDsp->RemoveForm(AForm, false);
        delete AForm;
        AForm = nullptr;
    }
    v.reset();
}

// Starts a fresh template of the chosen type, filled from the snapshot. A change of type therefore
// begins again from the plan's record and not from the entries in the previous dialog.
void TAddPlanForm::ShowTransactPanel(TTranType AType)
{
    RemoveTransactForm();
    // No type means an event. The radio is set here because the call may have come from the
    // transaction side.
    if (AType == ttNone) {
        ShowEventPanel();
        rbnalert->setChecked(true);
        return;
    }
    // Brings back what ShowEventPanel hid. If that method moved the choice to the reminder, it
    // stays there until the user picks automatic entry again.
    VcLexecWay1->show();
    pnlevent->hide();
    FormDsp->show();
    rbntransact->setChecked(true);
    v = CreateTransact(AType, &VtRequireGlobal());
    v->Assign(*FOldSchedule->PlanRecord());
    // Set after Assign, so the chosen type stands whatever type the template brought along.
    v->SetTranType(AType);
    EmbedTransactForm(AType, asAdd);
    SetEmbeddedDate();
}

// Opens a stored plan: the type is the record's own, and the dialog starts with asUpdate in place
// of asAdd. InitUpdatePlan sets the begin date and the mode radio afterwards.
void TAddPlanForm::ShowTransactForUpdate(TTranType AType, const TTransact &ATemplate)
{
    RemoveTransactForm();
    VcLexecWay1->show();
    pnlevent->hide();
    FormDsp->show();
    v = CreateTransact(AType, &VtRequireGlobal());
    v->Assign(ATemplate);
    EmbedTransactForm(AType, asUpdate);
}

// Creates the entry dialog for the type and shows it as a panel of this one. When the type has no
// dialog, v is set but AForm stays null, and VerifyTransact then refuses to save.
void TAddPlanForm::EmbedTransactForm(TTranType AType, TActionState AAction)
{
    const TVtFormClass formClass = GetTransactFormClass(AType);
    if (!formClass) {
        HintError(vcltrantype, QStringLiteral("暂不能录入此类交易：") + GetTranTypeName(AType));
        return;
    }
    AForm = qobject_cast<TTransactForm *>(formClass(nullptr));
    if (!AForm)
        return;
    AForm->ShowAsPanel();
    // The plan dialog has its own OK and cancel, so the embedded one's buttons are hidden and the
    // entry is confirmed in one place.
    AForm->vclcontinueadd->hide();
    AForm->vclconfirm->hide();
    AForm->vclcancel->hide();
    if (AForm->ButtonBar())
        AForm->ButtonBar()->hide();
    AForm->InitForm(tstAccount, AAction, *v, nullptr, 0, 0, false);
    // An embedded dialog offers no plan of its own.
    if (QWidget *offer = AForm->findChild<QWidget *>(QStringLiteral("vclnewplan")))
        offer->hide();
    // The date follows the plan's begin date through SetEmbeddedDate, so it is locked here and
    // relabelled to match.
    AForm->vcltrandate->setReadOnly(true);
    AForm->vcltrandate->setEnabled(false);
    // labelForField gives null in a layout that does not hold the date field, and qobject_cast
    // passes the null on, so other layouts are left alone.
    for (QFormLayout *layout : AForm->pnlmain->findChildren<QFormLayout *>())
        if (auto *label = qobject_cast<QLabel *>(layout->labelForField(AForm->vcltrandate)))
            label->setText(VtFormLabel(QStringLiteral("开始日期")));
    // Enter and Escape inside the embedded dialog belong to the plan dialog.
    AForm->installEventFilter(this);
    // The host takes the dialog's preferred size as its minimum, so the layout does not squeeze
    // the embedded fields. This is done for each dialog, as types may differ in size.
    const QSize size = AForm->sizeHint();
    AForm->resize(size);
    FormDsp->setMinimumSize(size);
    FormDsp->AddForm(AForm, true);
    QList<QWidget *> fields;
    // The focus chain is a ring, so the walk has to end at the first widget outside the embedded
    // dialog.
    for (QWidget *w = AForm->nextInFocusChain(); w && AForm->isAncestorOf(w); w = w->nextInFocusChain())
        if (w->focusPolicy() & Qt::TabFocus)
            fields << w;
    OrderTabs(fields);
}

// Has to run after each change of content, because newly created widgets join the focus chain at
// its end, behind the buttons.
void TAddPlanForm::OrderTabs(QList<QWidget *> AContent)
{
    // As the dialog reads: the plan's fields on the left first, the
    // content's next, then the choices under it and the buttons.
    AContent << vclExecWay0 << vclRemindDay << VcLexecWay1;
    QWidget *previous = FBeforeTemplate;
    for (QWidget *w : AContent) {
        QWidget::setTabOrder(previous, w);
        previous = w;
    }
    if (OkButton())
        QWidget::setTabOrder(previous, OkButton());
}

void TAddPlanForm::SetEmbeddedDate()
{
    if (AForm)
        AForm->vcltrandate->SetDate(vclbegindate->Date());
}

// An embedded dialog is hidden but kept. At saving, rbnalert decides that its contents are not
// used.
void TAddPlanForm::ShowEventPanel()
{
    FormDsp->hide();
    // An event reminder is never entered by itself.
    VcLexecWay1->hide();
    // A hidden radio keeps its check and SavePlanFields reads the pair, so without this an event
    // could be saved with exec way 1.
    if (VcLexecWay1->isChecked())
        vclExecWay0->setChecked(true);
    pnlevent->show();
    OrderTabs({Memoevent});
}

// Building the panels in InitForm may have moved the focus, so the name field takes it again when
// the dialog appears.
void TAddPlanForm::showEvent(QShowEvent *event)
{
    TModalForm::showEvent(event);
    vclname->setFocus();
}

// The filter sits on the embedded dialog itself, so it meets the keys that its fields left
// unhandled and Qt passed up. A field that uses Enter itself therefore keeps it. Returning true
// stops the embedded dialog from acting on the key as well.
bool TAddPlanForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == AForm && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Escape) {
            reject();
            return true;
        }
        if ((key == Qt::Key_Return || key == Qt::Key_Enter)) {
            if (QPushButton *ok = OkButton())
                ok->click();
            return true;
        }
    }
    return TModalForm::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------
// saving

bool TAddPlanForm::VerifyPlan()
{
    const QString name = vclname->text().trimmed();
    if (name.isEmpty()) {
        HintError(vclname, QStringLiteral("请输入计划名称！"));
        return false;
    }
    // The plan's own ID is left out, so an existing plan can keep its name. The trimmed name is
    // compared, the same form SavePlanFields stores.
    if (NullToInt(VtRequireGlobal().SqlOneValue(
            QStringLiteral("SELECT Count(PlanID) FROM PlanList WHERE PlanID<>:ID AND PlanName=:Name"),
            QVariantList{FBridgeObject->ID(), name}))
        > 0) {
        HintError(vclname, QStringLiteral("该名称的计划已经有了！"));
        return false;
    }
    // Whole days are compared, so a plan may begin and end on the same day. A one-time plan skips
    // the test, since its end date is not saved from the control.
    if (EndApplies() && vclendway2->isChecked()
        && vclbegindate->Date().DateOnly() > vclendwaydate->Date().DateOnly()) {
        HintError(vclendwaydate, QStringLiteral("结束日期不应小于开始日期"));
        return false;
    }
    if (vclfrequnit[pruHalfMonth]->isChecked() && vclfrequnit32->value() <= vclfrequnit31->value()) {
        HintError(vclfrequnit31, QStringLiteral("第一次日期必须早于第二次日期"));
        return false;
    }
    // Both dates are placed in one year and compared by month and day: 1 January with 1 June
    // passes, while 1 June with 1 January is refused.
    if (vclfrequnit[pruHalfYear]->isChecked()
        && LeapDay(vclfrequnit5p3->value(), vclfrequnit5p4->value())
               < LeapDay(vclfrequnit5p1->value(), vclfrequnit5p2->value())) {
        HintError(vclfrequnit5p1, QStringLiteral("第一次日期必须早于第二次日期"));
        return false;
    }
    return VerifyTransact(rbnalert->isChecked() ? ttNone : SelectedTranType());
}

// For a transaction the order is fixed: verify the fields, read them into the dialog's TempObject,
// then copy that into v. The copy is what brings the entries to SavePlanFields, which reads v and
// not the dialog.
bool TAddPlanForm::VerifyTransact(TTranType AType)
{
    if (AType == ttNone) {
        if (Memoevent->toPlainText().trimmed().isEmpty()) {
            HintError(Memoevent, QStringLiteral("请输入事务内容"));
            return false;
        }
        return true;
    }
    if (!AForm || !v) {
        HintError(vcltrantype, QStringLiteral("请选择交易类型"));
        return false;
    }
    if (!AForm->VerifyVcl())
        return false;
    AForm->EvalFromVcl();
    v->Assign(*AForm->TempObject());
    return true;
}

// Writes straight into the caller's item, so it must run only after VerifyPlan has passed.
// Settings the chosen options do not use stay as they were, for example the remind days of an
// automatic plan or the frequency of a half-monthly one.
void TAddPlanForm::SavePlanFields()
{
    TScheduleItem &p = *FBridgeObject;
    p.SetName(vclname->text().trimmed());
    p.SetBeginDate(vclbegindate->Date().DateOnly());
    if (vclExecWay0->isChecked()) {
        p.SetExecWay(0);
        p.SetRemindDay(vclRemindDay->value());
    } else {
        p.SetExecWay(1);
    }
    // A one-time plan is stored with end way 0, whichever end radio is still checked among the
    // disabled controls.
    if (!EndApplies() || vclendway0->isChecked()) {
        p.SetEndWay(0);
    } else if (vclendway1->isChecked()) {
        p.SetEndWay(1);
        p.SetRepeatTime(vclendwaytime->value());
    } else {
        p.SetEndWay(2);
        p.SetEndDate(vclendwaydate->Date().DateOnly());
    }
    const int unit = CheckedFreqUnit();
    p.SetFreqUnit(TPlanFreqUnit(unit));
    auto text = [](int value) { return QString::number(value); };
    switch (unit) {
    case pruDay: p.SetFrequency(vclfrequnit1time->value()); break;
    case pruWeek: p.SetFrequency(vclfrequnit2time->value()); break;
    case pruHalfMonth:
        p.SetFreqParam1(text(vclfrequnit31->value()));
        p.SetFreqParam2(text(vclfrequnit32->value()));
        break;
    case pruMonth:
        if (vclfrequnit4option0->isChecked()) {
            p.SetFreqOption(0);
            p.SetFrequency(vclfrequnit4freq0->value());
            p.SetFreqParam1(text(vclfrequnit4freq0day->value()));
        } else {
            p.SetFreqOption(1);
            p.SetFrequency(vclfrequnit4freq1->value());
            // The indexes are the stored form: 最后一个 and 星期五 become 4 and 5.
            p.SetFreqParam1(text(vclfrequnit4freq1p1->currentIndex()));
            p.SetFreqParam2(text(vclfrequnit4freq1p2->currentIndex()));
        }
        break;
    case pruHalfYear:
        p.SetFreqParam1(text(vclfrequnit5p1->value()));
        p.SetFreqParam2(text(vclfrequnit5p2->value()));
        p.SetFreqParam3(text(vclfrequnit5p3->value()));
        p.SetFreqParam4(text(vclfrequnit5p4->value()));
        break;
    case pruYear:
        if (vclfrequnit6option0->isChecked()) {
            p.SetFreqOption(0);
            p.SetFrequency(vclfrequnit6freq0->value());
            // The month is saved as its number: 六月, at index 5, with day 15 becomes 6 and 15.
            p.SetFreqParam1(text(vclfrequnit6option0p1->currentIndex() + 1));
            p.SetFreqParam2(text(vclfrequnit6option0p2->value()));
        } else {
            p.SetFreqOption(1);
            p.SetFrequency(vclfrequnit6freq1->value());
            p.SetFreqParam1(text(vclfrequnit6option1p1->currentIndex() + 1));
            p.SetFreqParam2(text(vclfrequnit6option1p2->currentIndex()));
            p.SetFreqParam3(text(vclfrequnit6option1p3->currentIndex()));
        }
        break;
    default: break;
    }
    p.SetSender(QStringLiteral("USER"));
    // An event keeps its text in the plan's comment. The record goes through InitField and takes
    // ttNone, so a plan switched from a transaction to an event does not keep its old type.
    if (rbnalert->isChecked()) {
        p.SetComment(Memoevent->toPlainText());
        p.PlanRecord()->InitField();
        p.PlanRecord()->SetTranType(ttNone);
    } else if (v) {
        // Assign may replace the plan ID with the one in the working transaction, so the record's
        // own is put aside first and restored afterwards.
        const int planId = p.PlanRecord()->PlanID();
        p.PlanRecord()->Assign(*v);
        // The template stays the plan's own.
        p.PlanRecord()->SetPlanID(planId);
    }
}

// Gives a useful answer only after SavePlanFields and before the snapshot is refreshed, while the
// item holds the new rule and the snapshot the old one. Going from every 3 to every 5 days counts;
// a new name, reminder or template does not.
bool TAddPlanForm::RecurrenceChanged() const
{
    const TScheduleItem &a = *FBridgeObject;
    const TScheduleItem &b = *FOldSchedule;
    return a.BeginDate() != b.BeginDate() || a.EndWay() != b.EndWay() || a.RepeatTime() != b.RepeatTime()
           || a.EndDate() != b.EndDate() || a.FreqUnit() != b.FreqUnit() || a.FreqOption() != b.FreqOption()
           || a.FreqParam1() != b.FreqParam1() || a.FreqParam2() != b.FreqParam2() || a.FreqParam3() != b.FreqParam3()
           || a.FreqParam4() != b.FreqParam4() || a.Frequency() != b.Frequency();
}

void TAddPlanForm::AddPlan()
{
    if (!VerifyPlan())
        return;
    SavePlanFields();
    TScheduleItem &p = *FBridgeObject;
    // The dates follow from the fields just written, so this comes after SavePlanFields. The first
    // date is also the next one due, and the end date takes CalcEndDate's result for every end
    // way, in place of a date set from the control.
    p.SetFirstDate(p.CalcFirstDate());
    p.SetNextDate(p.FirstDate());
    p.SetEndDate(p.CalcEndDate());
    // FSuccess is set only once this returns; an exception passes it by, and the plan does not
    // count as saved.
    VtInTrans(VtRequireGlobal(), kUnit, QStringLiteral("TAddPlanForm.AddPlan"), [&] { p.Add(); });
    FSuccess = true;
    FOldSchedule->Assign(p);
    TellRefusedEntry();
}

void TAddPlanForm::TellRefusedEntry()
{
    // The plan is saved; its due occurrence was not entered and stays due.
    if (!FBridgeObject->RefusedMessage().isEmpty())
        ShowMessageDlg(QStringLiteral("计划“") + FBridgeObject->Name() + QStringLiteral("”已保存，但未能自动记账：")
                           + FBridgeObject->RefusedMessage(),
                       mtWarning, mbOK);
}

void TAddPlanForm::UpdatePlan()
{
    if (!VerifyPlan())
        return;
    SavePlanFields();
    TScheduleItem &p = *FBridgeObject;
    // A changed rule continues after the last entered occurrence: what was
    // entered is never entered again.
    if (RecurrenceChanged())
        p.RecalcDates();
    // Saving restarts a stopped plan that still has occurrences left.
    p.SetEndFlag(p.NextDate() >= p.EndDate() || p.NextDate() < p.BeginDate());
    // SavePlanFields has already changed the caller's item in memory. When the write fails, the
    // snapshot puts the old values back and the exception travels on.
    try {
        VtInTrans(VtRequireGlobal(), kUnit, QStringLiteral("TAddPlanForm.UpdatePlan"), [&] { p.Update(); });
    } catch (...) {
        p.Assign(*FOldSchedule);
        throw;
    }
    FSuccess = true;
    FOldSchedule->Assign(p);
    TellRefusedEntry();
}

// The flag is cleared first, so an earlier result cannot close the dialog. When verification fails
// it stays false, and the dialog remains open with the user's entries.
void TAddPlanForm::OkClicked()
{
    FSuccess = false;
    if (FActionState == asAdd)
        AddPlan();
    else if (FActionState == asUpdate)
        UpdatePlan();
    if (FSuccess)
        accept();
}

// Runs the dialog modally on the caller's item and answers with Success(), not with the modal
// result. A cancel before an OK has passed verification leaves the item as it was, because the
// controls reach it only through SavePlanFields.
bool ShowAddPlanDlg(TActionState PlanAction, TScheduleItem &Avalue, bool AEventAlert, TTranType TranType)
{
    TAddPlanForm form;
    form.InitForm(PlanAction, Avalue, AEventAlert, TranType);
    VtExecModal(form);
    return form.Success();
}
