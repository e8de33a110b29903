/*
 * Builds the two modal dialogs that move kinds of book data to and from an XML exchange file, and
 * runs the transfer. A static table pairs each kind's class name with a selector, and the labels
 * and the driver's selections are both taken from it by position. OkClicked checks the fields,
 * fills a TObjectXML that lives on its stack, calls SetRunning(true) and Attach, then runs the
 * transfer on the calling thread. The driver's callbacks pump events during the run, so clicks can
 * arrive in the middle of it; the running flag is what refuses a second start or a close.
 */
#include "XmlExchangeFrm.h"

#include "DmUnit.h"
#include "VtAPI.h"
#include "VtCheckList.h"
#include "VtDateEdit.h"
#include "VtDialogs.h"
#include "VtError.h"
#include "VtGlobal.h"
#include "VtTBXControlsEdit.h"
#include "VtXML.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <memory>

namespace {

// Hands the widget back with its own type, so that creating, naming and assigning fit in one
// expression.
template <class T>
T *Named(T *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// A check list's "全选" and "全不选" under it.
QWidget *CheckListWithButtons(QWidget *parent, TVtCheckListBox *list, QPushButton *&all, QPushButton *&none,
                              const char *allName, const char *noneName)
{
    // The layout takes over the list, which becomes a child of this box. Both buttons go back
    // through the reference parameters so that a form can connect further slots to them.
    auto *box = new QWidget(parent);
    auto *v = new QVBoxLayout(box);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(list, 1);
    auto *buttons = new QHBoxLayout;
    all = Named(new QPushButton(QStringLiteral("全选"), box), allName);
    none = Named(new QPushButton(QStringLiteral("全不选"), box), noneName);
    buttons->addWidget(all);
    buttons->addWidget(none);
    buttons->addStretch(1);
    v->addLayout(buttons);
    // The list is the context object, so the connection ends with it. Qt runs slots in the order
    // they were connected: a slot a form adds later to the same button sees the ticks already
    // changed.
    QObject::connect(all, &QPushButton::clicked, list, [list] {
        for (int i = 0; i < list->count(); ++i)
            list->SetChecked(i, true);
    });
    QObject::connect(none, &QPushButton::clicked, list, [list] {
        for (int i = 0; i < list->count(); ++i)
            list->SetChecked(i, false);
    });
    return box;
}

// Selects a kind by its class: the registered kind of a position is a
// subclass of that class.
template <class T>
void SelectAs(TObjectXML &driver, bool toXml)
{
    // The kind is fixed at compile time and the direction at run time, so each instance is a plain
    // function whose address fits in the table below.
    toXml ? driver.SetNeedToXML<T>(true) : driver.SetNeedFromXML<T>(true);
}

// One exchangeable kind: the class name kept as text in the list rows, and the function that
// selects that class in a driver.
struct TOptionRow
{
    const char *ClassName;
    void (*Select)(TObjectXML &, bool);
};

// Makes the text and the selector from the same token, so a row's name cannot differ from the
// class it selects.
#define VT_OPTION(cls) TOptionRow{#cls, &SelectAs<cls>}

// The order matters: OptionRows pairs entry i with label i, for example 0 with 货币 and 23 with
// 收支流水. A kind added, removed or moved here needs the same change in the labels and in the loop
// count there.
const TOptionRow kOptionKinds[] = {
    VT_OPTION(TCurrencyXML),   VT_OPTION(TSecurityXML),   VT_OPTION(TOpenFundXML), VT_OPTION(TGoldXML),
    VT_OPTION(TBondXML),       VT_OPTION(TBankFinanceXML), VT_OPTION(TOtherInveXML), VT_OPTION(TSecuFeeXML),
    VT_OPTION(TBankCardXML),   VT_OPTION(TCompanyXML),    VT_OPTION(TTaxXML),      VT_OPTION(TSecuRightXML),
    VT_OPTION(TBankRateXML),   VT_OPTION(TInsureXML),     VT_OPTION(TIntrustXML),  VT_OPTION(TInexCategoryXML),
    VT_OPTION(TContactXML),    VT_OPTION(TScheduleXML),   VT_OPTION(TBudgetXML),   VT_OPTION(TGoalXML),
    VT_OPTION(TAlertXML),      VT_OPTION(TInventoryXML),  VT_OPTION(TAccountXML),  VT_OPTION(TTransactXML)};

#undef VT_OPTION

// The reasons of what an import left out (transactions, budget rows,
// thresholds, account links ...), one a line.
void ShowRefusals(const QStringList &refusals)
{
    // The form lives on the stack and VtExecModal blocks, so the list is gone when this function
    // returns.
    TModalForm form;
    form.setObjectName(QStringLiteral("ImportRefusalsForm"));
    form.SetFormTitle(QStringLiteral("未导入的项目"));
    auto *v = new QVBoxLayout(form.TitleBar);
    v->setContentsMargins(0, 0, 0, 0);
    auto *text = Named(new QPlainTextEdit(form.TitleBar), "memrefusals");
    text->setReadOnly(true);
    text->setPlainText(refusals.join(QLatin1Char('\n')));
    v->addWidget(text);
    form.AddButtonBar(false);
    form.resize(520, 360);
    VtExecModal(form);
}

} // namespace

void VtShowImportResult(const QString &message, const QStringList &refusals)
{
    // With nothing refused there is no question to ask, and the message is shown as it came.
    if (refusals.isEmpty()) {
        ShowPlainMessage(message);
        return;
    }
    // Three refusals add "另有3项未导入。" and the question on a new line. The text follows the message
    // directly, so the message has to bring its own closing punctuation or break.
    const QString text = message + QStringLiteral("另有") + QString::number(refusals.size())
                         + QStringLiteral("项未导入。\n要查看未导入的原因吗？");
    if (ShowMessageDlg(text, mtInformation, TMsgDlgButtons(mbYes) | mbNo) == mrYes)
        ShowRefusals(refusals);
}

// --- the shared base ------------------------------------------------------------------

const QList<QPair<QString, QString>> &TXmlExchangeForm::OptionRows()
{
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid and both dialogs share one list.
    static const QList<QPair<QString, QString>> rows = [] {
        const char *const labels[] = {"货币",   "股票",     "基金",     "贵金属",   "债券",   "银行理财产品",
                                      "其它投资", "证券费率", "银行卡",   "公司机构", "税率",   "权证",
                                      "利率",   "保险",     "信托",     "收支项目", "联系人", "收支计划",
                                      "预算",   "储蓄目标", "提醒设置", "物品",     "账户",   "收支流水"};
        QList<QPair<QString, QString>> list;
        // The count is written out and must match both arrays: a larger number would read past
        // their ends, a smaller one would drop the last kinds from the dialogs.
        for (int i = 0; i < 24; ++i)
            list << qMakePair(QString::fromUtf8(labels[i]), QString::fromLatin1(kOptionKinds[i].ClassName));
        return list;
    }();
    return rows;
}

// Looks the name up in kOptionKinds by exact, case-sensitive comparison and calls the selector
// found. An unknown name returns false and leaves the driver untouched.
bool TXmlExchangeForm::SelectKind(TObjectXML &driver, const QString &className, bool toXml)
{
    for (const TOptionRow &row : kOptionKinds)
        if (className == QLatin1String(row.ClassName)) {
            row.Select(driver, toXml);
            return true;
        }
    return false;
}

// Creates the file edit and the buttons but does not place the edit; each derived dialog puts it
// in its own layout.
TExchangeFileForm::TExchangeFileForm(QWidget *parent, const QString &action) : TModalForm(parent)
{
    vclfilename = Named(new TVtComboEdit(TitleBar), "vclfilename");
    vclfilename->SetGlyphKind(TGlyphKind::gkEllipsis);
    vclfilename->SetDirectInput(false);
    vclfilename->SetAlwaysEnable(true);
    vclfilename->SetButtonHint(QStringLiteral("选择文件"));
    vclfilename->setMinimumWidth(360);
    // Browse is pure virtual here. The lambda calls it only at a click, when the derived dialog is
    // complete, never during this constructor.
    connect(vclfilename, &TVtComboEdit::ButtonClick, this, [this] { Browse(); });
    AddButtonBar();
    btnOk = OkButton();
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setText(action);
    btnCancel = CancelButton();
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setText(QStringLiteral("取消"));
}

void TExchangeFileForm::reject()
{
    // A run in progress keeps its dialog: the run has to end first (one
    // that can stop is asked to).
    if (FRunning) {
        // An export passes the request on and stays open until its run returns; an import cannot
        // stop, so the request is dropped.
        if (CanCancelRun())
            CancelRun();
        return;
    }
    TModalForm::reject();
}

// Saving accepts a name that does not exist yet, opening requires an existing file. A non-empty
// suffix is added by Qt to a typed name that has no extension.
void TExchangeFileForm::ChooseFile(bool save, const QString &filter, const QString &suffix)
{
    QFileDialog dialog(this);
    dialog.setObjectName(save ? QStringLiteral("SaveDialog") : QStringLiteral("OpenDialog"));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setNameFilter(filter);
    if (!suffix.isEmpty())
        dialog.setDefaultSuffix(suffix);
    // A cancelled dialog or an empty selection keeps the path already in the edit. value(0) gives
    // an empty string for an empty list, where an index would fail.
    if (VtExecModal(dialog) == QDialog::Accepted && !dialog.selectedFiles().value(0).isEmpty())
        vclfilename->setText(dialog.selectedFiles().value(0));
}

// During an export the action button is off and 取消 stays on; during an import both are off. With
// false both come back, including a 取消 that CancelRun had disabled.
void TExchangeFileForm::SetRunning(bool value)
{
    FRunning = value;
    btnOk->setEnabled(!value);
    btnCancel->setEnabled(!value || CanCancelRun());
}

void TExchangeFileForm::ShowRunError(const std::exception &e)
{
    // The run ends first, so the buttons work again and the dialog can be closed once the message
    // is dismissed.
    SetRunning(false);
    ShowMessageDlg(VtExceptionMessage(e), mtError, TMsgDlgButtons(mbOK));
}

// Each setTabOrder call links just one pair, so the loop carries the last widget along. The fields
// must already exist, and the constructors call this after setting their layout.
void TExchangeFileForm::SetTabChain(const QList<QWidget *> &fields)
{
    QWidget *previous = vclfilename;
    for (QWidget *w : fields + QList<QWidget *>{btnOk, btnCancel}) {
        setTabOrder(previous, w);
        previous = w;
    }
}

// Fills the kind list and makes the progress bar, but leaves placing the group and the bar to the
// derived constructors.
TXmlExchangeForm::TXmlExchangeForm(QWidget *parent, const QString &optionTitle, const QString &action)
    : TExchangeFileForm(parent, action)
{
    FOptionGroup = Named(new QGroupBox(optionTitle, TitleBar), "gbxoption");
    GridOption = Named(new TVtCheckListBox(FOptionGroup), "GridOption");
    for (const auto &row : OptionRows()) {
        const int i = GridOption->AddItem(row.first);
        // The class name is stored at the same index as the label. CheckedClasses relies on that,
        // so rows and second items have to be added together.
        GridOption->SecondItems() << row.second;
        GridOption->SetChecked(i, true);
    }
    auto *ov = new QVBoxLayout(FOptionGroup);
    ov->addWidget(CheckListWithButtons(FOptionGroup, GridOption, btnselectoptionall, btnselectoptionnone,
                                       "btnselectoptionall", "btnselectoptionnone"));

    BarExport = Named(new QProgressBar(TitleBar), "BarExport");
    BarExport->setRange(0, 100);
    BarExport->setValue(0);
    BarExport->setFormat(QStringLiteral("%p%"));
    BarExport->setVisible(false);
}

// Returns the class names of the ticked rows in list order; an empty result makes OkClicked refuse
// to start.
QStringList TXmlExchangeForm::CheckedClasses() const
{
    QStringList classes;
    for (int i = 0; i < GridOption->count(); ++i)
        if (GridOption->Checked(i))
            classes << GridOption->SecondItems().value(i);
    return classes;
}

// Call it after SetRunning(true): it processes events itself, and a click delivered there must
// find the form running. The callbacks capture this form, which outlives the driver because the
// driver is a local of OkClicked.
void TXmlExchangeForm::Attach(TObjectXML &driver)
{
    BarExport->setValue(0);
    BarExport->setVisible(true);
    // An export's kinds weigh by their rows (the records are most of a
    // book), so the bar follows the records as they are written; an
    // import's kinds are kStep steps each.
    constexpr int kStep = 100;
    driver.OnProgressChange = [this](TObjectXML *sender, int total, int done) {
        // A positive permille, or a run with no kind done yet, uses a scale of 1000. Otherwise the
        // bar counts kinds: 2 of 5 done gives 200 of 500, shown as 40%.
        if (const int permille = sender->ExportPermille(); permille > 0 || done == 0) {
            BarExport->setMaximum(1000);
            BarExport->setValue(permille);
        } else {
            // At least one kind is assumed, because a maximum of 0 over a minimum of 0 would turn
            // the bar into a busy indicator.
            BarExport->setMaximum(std::max(total, 1) * kStep);
            BarExport->setValue(done * kStep);
        }
        // The run holds the GUI thread, so without this the bar would not repaint and a click on
        // 取消 would not be delivered before the end.
        QApplication::processEvents();
    };
    driver.OnKindProgress = [this](TObjectXML *sender, qint64 total, qint64) {
        // A kind whose rows are still being counted: the bar stands busy.
        if (total <= 0) {
            // Equal limits make QProgressBar show a busy animation. The minimum stays 0, so
            // setting the maximum to 1000 again below is enough to leave that state.
            BarExport->setRange(0, 0);
            QApplication::processEvents();
            return;
        }
        // Each kind weighs by its rows: the bar follows the records.
        BarExport->setMaximum(1000);
        BarExport->setValue(sender->ExportPermille());
        QApplication::processEvents();
    };
    driver.OnPumpEvents = [] { QApplication::processEvents(); };
    // Lets the newly shown bar be painted before the run starts.
    QApplication::processEvents();
}

// --- export ---------------------------------------------------------------------------

TXmlExportForm::TXmlExportForm(QWidget *parent)
    : TXmlExchangeForm(parent, QStringLiteral("数据选项："), QStringLiteral("导出"))
{
    setObjectName(QStringLiteral("XmlExportForm"));
    SetFormTitle(QStringLiteral("账簿数据导出"));

    auto *acctGroup = Named(new QGroupBox(QStringLiteral("要导出的账户："), TitleBar), "gbxacct");
    GridAcct = Named(new TVtCheckListBox(acctGroup), "GridAcct");
    auto *av = new QVBoxLayout(acctGroup);
    av->addWidget(CheckListWithButtons(acctGroup, GridAcct, btnselectacctall, btnselectacctnone, "btnselectacctall",
                                       "btnselectacctnone"));

    auto *dateGroup = Named(new QGroupBox(QStringLiteral("收支流水时间段："), TitleBar), "gbxdate");
    vclfromdate = Named(new TVtDateEdit(dateGroup), "vclfromdate");
    vclenddate = Named(new TVtDateEdit(dateGroup), "vclenddate");
    auto *dh = new QHBoxLayout(dateGroup);
    dh->addWidget(new QLabel(QStringLiteral("从"), dateGroup));
    dh->addWidget(vclfromdate, 1);
    dh->addWidget(new QLabel(QStringLiteral("至"), dateGroup));
    dh->addWidget(vclenddate, 1);

    auto *form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form->addRow(VtFormLabel(QStringLiteral("导出文件保存为")), vclfilename);
    auto *v = new QVBoxLayout;
    v->addLayout(form);
    auto *groups = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    left->addWidget(acctGroup, 1);
    left->addWidget(dateGroup);
    groups->addLayout(left, 1);
    groups->addWidget(OptionGroup(), 1);
    v->addLayout(groups, 1);
    lblsummary = Named(new QLabel(TitleBar), "lblsummary");
    lblsummary->setWordWrap(true);
    v->addWidget(lblsummary);
    v->addWidget(BarExport);
    // The layout is installed on TitleBar once it is complete, and the widgets added to it, the
    // inherited file edit and bar included, are placed from here on.
    TitleBar->setLayout(v);
    SetTabChain({GridAcct, btnselectacctall, btnselectacctnone, vclfromdate, vclenddate, GridOption,
                 btnselectoptionall, btnselectoptionnone});
    // Typing and InitForm's SetDate both change the text, so the summary follows either.
    for (TVtDateEdit *edit : {vclfromdate, vclenddate})
        connect(edit, &QLineEdit::textChanged, this, [this] { ShowSummary(); });
    for (TVtCheckListBox *list : {GridOption, GridAcct})
        connect(list, &TVtCheckListBox::ClickCheck, this, [this] { ShowSummary(); });
    // These slots are connected after the ones made in CheckListWithButtons, so ShowSummary counts
    // the ticks as the click left them.
    for (QPushButton *button : {btnselectoptionall, btnselectoptionnone, btnselectacctall, btnselectacctnone})
        connect(button, &QPushButton::clicked, this, [this] { ShowSummary(); });
    resize(640, 560);
}

// Rebuilds the whole text on each call from the ticks, the two dates and the record range read by
// InitForm. The fixed list of what the format leaves out comes first, then at most one remark
// about this selection.
void TXmlExportForm::ShowSummary()
{
    QString text = QStringLiteral("账簿交换文件不含收支分摊、汇率和证券基金的历史价格（导入方以当前价格计算以往的市值）、"
                                  "账户分组、家庭理财规划、理财日记、记账模板和快捷方式，也不含交易的附件、跟进备注、"
                                  "同步关联和所属的收支计划，以及物品与其购买交易的关联。");
    const QStringList classes = CheckedClasses();
    const bool records = classes.contains(QStringLiteral("TTransactXML"));
    const bool accounts = classes.contains(QStringLiteral("TAccountXML"));
    int ticked = 0;
    for (int i = 0; i < GridAcct->count(); ++i)
        ticked += GridAcct->Checked(i) ? 1 : 0;
    // Times are cut off on both sides of the comparison, so a record made late on the end date
    // still counts as inside the range.
    const TDateTime from = vclfromdate->Date().DateOnly();
    const TDateTime end = vclenddate->Date().DateOnly();
    // True when the book reaches beyond either end of the range. With records from 2020-01-05 to
    // 2024-06-30 and a range starting 2024-04-01, the first record is earlier, so something is
    // left out. A book without records never sets it.
    const bool leavesOut = FHasRecords && (FFirstRecord.DateOnly() < from || FLastRecord.DateOnly() > end);
    // The ticks choose the records (by their first account); the account
    // list goes whole whatever is ticked.
    const bool someAccounts = ticked < GridAcct->count();
    // The balance remark needs both accounts and records in the file, and a part of the records
    // left out; without one of these no second paragraph is added.
    if (GridAcct->count() > 0 && ticked == 0) {
        text += QStringLiteral("\n未选择账户：请至少选择一个账户。");
    } else if (accounts && records && (leavesOut || someAccounts)) {
        QString scope;
        // With 2 of 5 accounts ticked the scope reads "所选2个账户"; if the dates cut records too, 在
        // and the two dates follow. With all accounts ticked only the dates appear.
        if (someAccounts)
            scope = QStringLiteral("所选%1个账户").arg(ticked) + (leavesOut ? QStringLiteral("在") : QString());
        if (leavesOut)
            scope += QStringLiteral("%1至%2").arg(from.ToDateText(), end.ToDateText());
        text += QStringLiteral("\n账户全部导出，收支流水只导出%1的记录：导入后各账户的余额将与本账簿不同。").arg(scope);
    }
    lblsummary->setText(text);
}

// Needs an open book and has to run before the dialog is shown. The accounts and the record range
// are read before the dates are set, because setting them can already trigger ShowSummary.
void TXmlExportForm::InitForm()
{
    TGlobalObject &global = VtRequireGlobal();
    GridAcct->clear();
    // The ids are a list parallel to the names and are emptied with them, so that a second call
    // does not leave old ids in front of the new ones.
    GridAcct->SecondItems().clear();
    auto q = global.OpenSql(QStringLiteral("SELECT AcctID,AcctName FROM AcctBasic WHERE AcctID>=:Low"
                                           " ORDER BY AcctType,ListOrder"),
                            QVariantList{global.Code().SC_AccountLow()});
    for (q->First(); !q->Eof(); q->Next()) {
        const int i = GridAcct->AddItem(NullToStr(q->Value(QStringLiteral("AcctName"))));
        // The id is kept as text beside the name; OkClicked turns it back into a number for the
        // driver.
        GridAcct->SecondItems() << QString::number(NullToInt(q->Value(QStringLiteral("AcctID"))));
        GridAcct->SetChecked(i, true);
    }
    global.CloseSql(q);
    auto range = global.OpenSql(QStringLiteral("SELECT MIN(TranDate) AS First,MAX(TranDate) AS Last FROM TranRecord"));
    range->First();
    // MIN over an empty table still returns one row, holding null, so the null test is what
    // detects a book without records.
    if (!range->Eof() && !range->Value(QStringLiteral("First")).isNull()) {
        FHasRecords = true;
        FFirstRecord = NullToDateTime(range->Value(QStringLiteral("First")));
        FLastRecord = NullToDateTime(range->Value(QStringLiteral("Last")));
    }
    global.CloseSql(range);
    const TDateTime today = TDateTime::Today();
    // Starts with the last three months, so a book with older records opens with the balance
    // remark already shown.
    vclfromdate->SetDate(today.AddMonths(-3).DateOnly());
    vclenddate->SetDate(today);
    vclfilename->setText(QDir(GetDataPath()).filePath(QStringLiteral("导出数据.xml")));
    ShowSummary();
}

void TXmlExportForm::Browse()
{
    ChooseFile(true, QStringLiteral("账簿交换文件 (*.XML *.xml)"), QStringLiteral("XML"));
}

// Checks the fields first and returns at the first failure with a hint at the widget concerned;
// the run starts only when they all pass.
void TXmlExportForm::OkClicked()
{
    // Events are pumped during a run, so this slot could be entered again; Running() turns such a
    // call away.
    if (Running() || !CheckTypedFields())
        return;
    if (VtTrim(vclfilename->text()).isEmpty()) {
        HintError(vclfilename, QStringLiteral("请选择文件保存目录！"));
        return;
    }
    // Equal dates pass and export a single day.
    if (vclfromdate->Date() > vclenddate->Date()) {
        HintError(vclenddate, QStringLiteral("请正确设置开始日期及截止日期！"));
        return;
    }
    // Lives until this method returns. FDriver points to it during the run and is cleared on the
    // error path and the normal path alike, so no pointer to a dead driver remains.
    TObjectXML driver;
    for (int i = 0; i < GridAcct->count(); ++i)
        if (GridAcct->Checked(i))
            driver.AcctList().Add(GridAcct->SecondItems().value(i).toInt());
    // An account is needed whatever is ticked.
    if (driver.AcctList().Count() == 0) {
        HintError(GridAcct, QStringLiteral("请至少选择一个账户！"));
        return;
    }
    const QStringList classes = CheckedClasses();
    if (classes.isEmpty()) {
        HintError(GridOption, QStringLiteral("请至少选择一项导出内容！"));
        return;
    }
    driver.SetFileName(vclfilename->text());
    driver.SetFromDate(vclfromdate->Date());
    driver.SetEndDate(vclenddate->Date());
    for (const QString &c : classes)
        SelectKind(driver, c, true);
    SetRunning(true);
    Attach(driver);
    // From here 取消 can reach the run; CancelRun does nothing while the pointer is null.
    FDriver = &driver;
    bool written = false;
    try {
        written = driver.ExportToFile();
    } catch (const std::exception &e) {
        FDriver = nullptr;
        BarExport->setVisible(false);
        ShowRunError(e);
        return;
    }
    FDriver = nullptr;
    SetRunning(false);
    if (!written) {
        // Cancelled: no file was written; the dialog stays for another try.
        BarExport->setVisible(false);
        HintError(btnOk, QStringLiteral("已取消导出，没有写入文件。"));
        return;
    }
    ShowPlainMessage(QStringLiteral("导出成功！"));
    accept();
}

// Reached from reject during the run, through the events the driver pumps. It only asks:
// ExportToFile still has to return, and OkClicked then restores the dialog.
void TXmlExportForm::CancelRun()
{
    if (!FDriver)
        return;
    FDriver->CancelExport();
    // Shows that the request was taken; SetRunning(false) enables the button again.
    btnCancel->setEnabled(false);
}

// --- import ---------------------------------------------------------------------------

TXmlImportForm::TXmlImportForm(QWidget *parent)
    : TXmlExchangeForm(parent, QStringLiteral("导入内容："), QStringLiteral("导入"))
{
    setObjectName(QStringLiteral("XmlImportForm"));
    SetFormTitle(QStringLiteral("账簿数据导入"));

    rgpduplicate = Named(new QGroupBox(QStringLiteral("重复记录处理方式："), TitleBar), "rgpduplicate");
    rbskip = Named(new QRadioButton(QStringLiteral("不导入"), rgpduplicate), "rbskip");
    rbreplace = Named(new QRadioButton(QStringLiteral("用导入记录覆盖"), rgpduplicate), "rbreplace");
    rbadd = Named(new QRadioButton(QStringLiteral("作新记录导入"), rgpduplicate), "rbadd");
    auto *rv = new QVBoxLayout(rgpduplicate);
    rv->addWidget(rbskip);
    rv->addWidget(rbreplace);
    rv->addWidget(rbadd);
    rv->addStretch(1);
    // Overwriting is the default, index 1. The three buttons share a parent, so Qt keeps just one
    // of them checked.
    rbreplace->setChecked(true);

    auto *form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form->addRow(VtFormLabel(QStringLiteral("账簿交换文件")), vclfilename);
    auto *v = new QVBoxLayout;
    v->addLayout(form);
    auto *groups = new QHBoxLayout;
    groups->addWidget(OptionGroup(), 1);
    groups->addWidget(rgpduplicate);
    v->addLayout(groups, 1);
    v->addWidget(BarExport);
    TitleBar->setLayout(v);
    SetTabChain({GridOption, btnselectoptionall, btnselectoptionnone, rbskip, rbreplace, rbadd});
    resize(520, 480);
}

void TXmlImportForm::InitForm()
{
    // The kinds are listed and ticked at creation.
}

// Falls back to 1 when neither of the other two is checked.
int TXmlImportForm::DuplicateIndex() const
{
    return rbskip->isChecked() ? 0 : rbadd->isChecked() ? 2 : 1;
}

// Values other than 0 and 2 choose overwriting: 5 checks rbreplace, and DuplicateIndex then
// returns 1.
void TXmlImportForm::SetDuplicateIndex(int index)
{
    (index == 0 ? rbskip : index == 2 ? rbadd : rbreplace)->setChecked(true);
}

void TXmlImportForm::Browse()
{
    // An existing file is required, so no default suffix is passed.
    ChooseFile(false, QStringLiteral("账簿交换文件 (*.XML *.xml)"), QString());
}

// Checks the fields, prepares the driver and the import log, then runs the import. An exception
// keeps the dialog open for another try; success closes it and shows the result.
void TXmlImportForm::OkClicked()
{
    if (Running() || !CheckTypedFields())
        return;
    if (VtTrim(vclfilename->text()).isEmpty()) {
        HintError(vclfilename, QStringLiteral("请选择要导入的账簿交换文件！"));
        return;
    }
    const QStringList classes = CheckedClasses();
    if (classes.isEmpty()) {
        HintError(GridOption, QStringLiteral("请至少选择一项导入内容！"));
        return;
    }
    TObjectXML driver;
    driver.SetFileName(vclfilename->text());
    driver.SetDuplicateWay(DuplicateIndex());
    for (const QString &c : classes)
        SelectKind(driver, c, false);
    // The batch row and its links are written inside the import's run: a
    // failed import leaves no batch behind.
    TSyncMaster syncMaster;
    TSyncDetail syncDetail;
    int count = 0;
    // The callbacks capture locals by reference, which works because ImporFromFile runs and
    // returns inside this method. The batch row is added before its id is read, since the detail
    // rows carry that id.
    driver.OnRunStart = [&] {
        count = 0;
        syncMaster.SetSyncType(iwComm);
        syncMaster.SetSyncSource(driver.FileName());
        syncMaster.SetSyncDate(TDateTime::Now());
        syncMaster.SetSyncCount(0);
        syncMaster.Add();
        syncDetail.SetSyncID(syncMaster.SyncID());
    };
    // One detail object is reused for every imported transaction: the batch id set at the start
    // stays, while the transaction id and the way change with each call.
    driver.OnTransactProgress = [&](TObjectXMLItem *, int tranId, int syncWay) {
        syncDetail.SetTranID(tranId);
        syncDetail.SetSyncWay(syncWay);
        syncDetail.Add();
        ++count;
    };
    // The batch row was added with a count of 0, and the real number is known only now.
    driver.OnRunFinish = [&] { syncMaster.UpdateCount(count); };

    SetRunning(true);
    Attach(driver);
    int kinds = 0;
    try {
        kinds = driver.ImporFromFile();
    } catch (const std::exception &e) {
        BarExport->setVisible(false);
        ShowRunError(e);
        return;
    }
    SetRunning(false);
    // Reached only when the import did not throw, so a failed run leaves both counts as they were.
    SuccessCount = count;
    TotalImport = SuccessCount;
    // Hides the dialog before the result is shown. ShowXmlImportDlg gets control back only after
    // this method returns, when the counts are set.
    accept();
    // With 3 kinds and 120 transactions this reads "成功处理了3项内容。累计导入交易流水120条。". The driver's notes
    // follow, one a line, while refusals are passed separately and shown only on request.
    QString message = QStringLiteral("成功处理了") + QString::number(kinds) + QStringLiteral("项内容。累计导入交易流水")
                      + QString::number(SuccessCount) + QStringLiteral("条。");
    for (const QString &note : driver.Notes())
        message += QLatin1Char('\n') + note;
    VtShowImportResult(message, driver.Refusals());
}

// --- creators ------------------------------------------------------------------------

void ShowXmlExportDlg()
{
    TXmlExportForm form;
    form.InitForm();
    VtExecModal(form);
}

int ShowXmlImportDlg()
{
    TXmlImportForm form;
    form.InitForm();
    VtExecModal(form);
    // The form is still alive after the modal loop, so the count can be read from it; closing
    // without an import leaves the initial 0.
    return form.TotalImport;
}
