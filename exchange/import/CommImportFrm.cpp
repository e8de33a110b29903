// The wizard's frame, its six pages and the step sequence. The source and
// template steps are in CommImportSource.cpp, the rules, confirm and result
// steps in CommImportRules.cpp.
#include "CommImportFrm.h"

#include "DmUnit.h"
#include "VtAccount.h"
#include "VtCalcEdit.h"
#include "VtCommImport.h"
#include "VtCommandGate.h"
#include "VtDateEdit.h"
#include "VtGlobal.h"
#include "VtGrid.h"
#include "VtGridButtons.h"
#include "VtGridEditLink.h"
#include "VtIniFile.h"
#include "VtOjectCombo.h"
#include "VtTBXControlsEdit.h"
#include "VtTBXTabs.h"
#include "VtTheme.h"
#include "VtWizard.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHelpEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QToolTip>
#include <QVBoxLayout>

namespace {

// The match grid's source column: a formula the wizard wrote reads in words
// (VtCommSourceCaption), its text kept in the cell for the editor, the
// template and the run, and shown in the tooltip.
class TMatchSourceShown : public TVtItemDelegate
{
public:
    // The names come through a callback and not as a copy, so each caption is worked out against
    // the source names that hold when the cell is painted.
    TMatchSourceShown(VtGrid *AGrid, std::function<QStringList()> ANames)
        : TVtItemDelegate(AGrid), FNames(std::move(ANames))
    {
    }

    QString displayText(const QVariant &AValue, const QLocale &ALocale) const override
    {
        if (AValue.userType() == QMetaType::QString)
            return VtCommSourceCaption(AValue.toString(), FNames());
        return TVtItemDelegate::displayText(AValue, ALocale);
    }

    bool helpEvent(QHelpEvent *AEvent, QAbstractItemView *AView, const QStyleOptionViewItem &AOption,
                   const QModelIndex &AIndex) override
    {
        const QString source = AIndex.data(Qt::DisplayRole).toString();
        // The tooltip shows the stored text only when the caption differs from it; a cell that
        // already reads as stored goes to the base class.
        if (AEvent->type() == QEvent::ToolTip && VtCommSourceCaption(source, FNames()) != source) {
            QToolTip::showText(AEvent->globalPos(), source, AView);
            return true;
        }
        return TVtItemDelegate::helpEvent(AEvent, AView, AOption, AIndex);
    }

private:
    std::function<QStringList()> FNames;
};

// Returns the widget with its concrete type, so it can be created, named and assigned to its field
// in one expression.
template <class T>
T *Named(T *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

struct TStepInfo
{
    // The object name of the page and the key by which SetSteps, StepChanged and VtWizardNext
    // recognise a step. Changing it here means changing the literals there too.
    const char *Sheet;
    const char *Caption; // the tab's text
    const char *Title;   // the caption above the page
};

// The order here is the order in which BuildFrame adds the tabs. The other users look an entry up
// by its Sheet name and not by its index.
const TStepInfo kSteps[] = {
    {"tstdatasource", "选择数据", "第一步-选择文件"}, {"tstpreview", "识别数据", "第二步-识别数据"},
    {"tstmatch", "匹配字段", "第三步-匹配字段"},     {"tstrule", "转换规则", "第四步-转换规则"},
    {"tstconfirm", "确认数据", "第五步-确认数据"},   {"tstresult", "导入结果", "第六步-导入结果"},
};

QWidget *NewSheet(TVtTBXTabControl *tabs, const char *name, const char *caption)
{
    auto *sheet = new QWidget(tabs);
    sheet->setObjectName(QString::fromLatin1(name));
    tabs->addTab(sheet, QString::fromUtf8(caption));
    return sheet;
}

// Without a role the label keeps its default text style. Word wrap is on, so long hints grow in
// height instead of widening the dialog.
QLabel *NewText(QWidget *parent, const QString &text, const char *role = nullptr)
{
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    if (role)
        VtSetTextRole(label, QString::fromLatin1(role));
    return label;
}

TCommTemplateFolders &FolderOverride()
{
    // A static inside the function is created on first use, so the override is ready whatever the
    // order in which other static objects are initialised.
    static TCommTemplateFolders folders;
    return folders;
}

} // namespace

TCommTemplateFolders VtCommTemplateFolders()
{
    // Each folder falls back on its own: an override that sets only Data still gets the Import
    // folder beside the program. The defaults are worked out on each call and not stored in the
    // override.
    TCommTemplateFolders folders = FolderOverride();
    if (folders.Program.isEmpty())
        folders.Program = QCoreApplication::applicationDirPath() + QStringLiteral("/Import/");
    if (folders.Data.isEmpty())
        folders.Data = GetDataPath() + QStringLiteral("导入模板/");
    return folders;
}

TCommTemplateFolders SetVtCommTemplateFolders(const TCommTemplateFolders &folders)
{
    // The previous override is returned as it was set, with empty entries left empty, so passing
    // it back restores the earlier state, defaults included.
    const TCommTemplateFolders old = FolderOverride();
    FolderOverride() = folders;
    return old;
}

TCommImportForm::TCommImportForm(QWidget *parent) : TModalForm(parent)
{
    setObjectName(QStringLiteral("CommImportForm"));
    SetFormTitle(QStringLiteral("导入外部数据"));
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    setSizeGripEnabled(true);
    TopicID = QStringLiteral("COMMIMPORT");
    // The frame comes first because the page builders put their widgets into the sheets it
    // creates. The tab signal is connected only in BuildButtons, so adding tabs cannot call
    // StepChanged while the fields it focuses do not exist yet.
    BuildFrame();
    BuildSourcePage();
    BuildPreviewPage();
    BuildMatchPage();
    BuildRulePage();
    BuildConfirmPage();
    BuildResultPage();
    // The wizard's buttons come last, so Tab walks a step's fields first.
    BuildButtons();
    // An empty list stands for all six steps. StepChanged is called by hand afterwards, because
    // the tab signal does not fire when the current page stays the same, and the title and focus
    // would then not be set.
    SetSteps({});
    VtWizard->Loaded();
    StepChanged();
    FillTemplateList();
    resize(860, 640);
}

TCommImportForm::~TCommImportForm() = default;

void TCommImportForm::InitForm(int)
{
    // Puts the full list of steps back, which matters after a pass that left out the match or rule
    // step. The contents of the fields are not touched here.
    SetSteps({});
    VtWizard->Loaded();
    StepChanged();
}

void TCommImportForm::BuildFrame()
{
    auto *layout = new QVBoxLayout(TitleBar);
    lblcaption = Named(NewText(TitleBar, QString(), "section"), "lblcaption");
    layout->addWidget(lblcaption);
    pclimport = Named(new TVtTBXTabControl(TitleBar), "pclimport");
    // With the tab bar hidden the user moves by the wizard's buttons, so the checks in
    // VtWizardNext are not passed by with a click on a tab.
    pclimport->tabBar()->setVisible(false);
    layout->addWidget(pclimport, 1);
    for (const TStepInfo &step : kSteps) {
        QWidget *sheet = NewSheet(pclimport, step.Sheet, step.Caption);
        // The last branch takes whatever name was not matched before it, at present only
        // tstresult. A step added to kSteps needs a branch of its own, or its sheet would be
        // stored as the result page.
        if (qstrcmp(step.Sheet, "tstdatasource") == 0)
            tstdatasource = sheet;
        else if (qstrcmp(step.Sheet, "tstpreview") == 0)
            tstpreview = sheet;
        else if (qstrcmp(step.Sheet, "tstmatch") == 0)
            tstmatch = sheet;
        else if (qstrcmp(step.Sheet, "tstrule") == 0)
            tstrule = sheet;
        else if (qstrcmp(step.Sheet, "tstconfirm") == 0)
            tstconfirm = sheet;
        else
            tstresult = sheet;
    }
}

void TCommImportForm::BuildButtons()
{
    // The cast relies on BuildFrame having given TitleBar a QVBoxLayout, so this must run after
    // it. The button bar then lands below the pages.
    auto *layout = static_cast<QVBoxLayout *>(TitleBar->layout());
    auto *bar = new QDialogButtonBox(TitleBar);
    layout->addWidget(bar);

    VtWizard = Named(new TVtTBXWizard(this), "VtWizard");
    VtWizard->SetPages(pclimport);
    const TVtTBXWizard::TButtons buttons = VtWizard->SetButtonBar(bar);
    btnback = buttons.Back;
    btnnext = buttons.Next;
    btncancel = buttons.Cancel;
    // A balloon left by an earlier failed check is closed first, so that what shows afterwards
    // belongs to this attempt.
    VtWizard->OnNext = [this](QObject *, int index, const QString &title, bool &canContinue) {
        TVtHintBalloonControl::CloseHintBalloons();
        VtWizardNext(index, title, canContinue);
    };
    // Cancel goes through this class's reject, which refuses to close during a run and treats
    // closing after a finished import as acceptance.
    VtWizard->OnCancel = [this](QObject *) { reject(); };
    VtWizard->OnFinish = [this](QObject *) {
        WriteTemplateDates();
        accept();
    };
    // The title and focus follow the tab control and not the buttons, so stepping back updates
    // them in the same way as stepping forward.
    connect(pclimport, &QTabWidget::currentChanged, this, [this] { StepChanged(); });
}

void TCommImportForm::BuildSourcePage()
{
    auto *layout = new QVBoxLayout(tstdatasource);
    layout->addWidget(NewText(tstdatasource, QStringLiteral("请选择要导入的外部文件，目前支持的格式有Excel、CSV、文本：")));
    vclfilename = Named(new TVtComboEdit(tstdatasource), "vclfilename");
    vclfilename->SetGlyphKind(TGlyphKind::gkEllipsis);
    vclfilename->SetDirectInput(false);
    vclfilename->SetAlwaysEnable(true);
    vclfilename->SetButtonHint(QStringLiteral("选择文件"));
    connect(vclfilename, &TVtComboEdit::ButtonClick, this, [this] { BrowseFile(); });
    layout->addWidget(vclfilename);

    layout->addSpacing(8);
    layout->addWidget(NewText(tstdatasource, QStringLiteral("或者，我的数据是从网页或Word、Excel等中复制过来的")));
    auto *pasteRow = new QHBoxLayout;
    MemoPaste = Named(new QPlainTextEdit(tstdatasource), "MemoPaste");
    // Tab moves on to the next field instead of typing a tab character; tabs inside pasted text
    // still arrive, and they may separate its columns.
    MemoPaste->setTabChangesFocus(true);
    MemoPaste->setLineWrapMode(QPlainTextEdit::NoWrap);
    MemoPaste->setPlaceholderText(QStringLiteral("在此粘贴复制的行，每行一笔流水"));
    btnMemoPaste = Named(new QPushButton(QStringLiteral("粘贴"), tstdatasource), "btnMemoPaste");
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter in another field
    // could then press this one.
    btnMemoPaste->setAutoDefault(false);
    connect(btnMemoPaste, &QPushButton::clicked, this, [this] { PasteClipboard(); });
    pasteRow->addWidget(MemoPaste, 1);
    pasteRow->addWidget(btnMemoPaste, 0, Qt::AlignTop);
    layout->addLayout(pasteRow, 1);

    layout->addSpacing(8);
    auto *templateRow = new QHBoxLayout;
    templateRow->addWidget(NewText(tstdatasource, QStringLiteral("请选择导入方案：")));
    vcltemplate = Named(new QComboBox(tstdatasource), "vcltemplate");
    vcltemplate->setMinimumWidth(260);
    // The activated signal comes from a choice by the user and not from an index set in code, so
    // filling the list does not count as choosing a template.
    connect(vcltemplate, &QComboBox::activated, this, [this] { TemplateChosen(); });
    templateRow->addWidget(vcltemplate, 1);
    layout->addLayout(templateRow);
    lbltemplatehint = Named(NewText(tstdatasource, QString()), "lbltemplatehint");
    lbltemplatehint->setVisible(false);
    layout->addWidget(lbltemplatehint);
    layout->addWidget(NewText(
        tstdatasource,
        QStringLiteral("对经常导入的文件（如网银流水等），如果您使用导入方案，将帮助您简化导入设置与步骤。"),
        "secondary"));
    // The choice made here also decides which accounts the default account list on the preview
    // page offers.
    cbxissecu = Named(new QCheckBox(QStringLiteral("导入的文件是证券交割单"), tstdatasource), "cbxissecu");
    layout->addWidget(cbxissecu);
}

void TCommImportForm::BuildPreviewPage()
{
    auto *layout = new QVBoxLayout(tstpreview);

    pnldelimited = Named(new QWidget(tstpreview), "pnldelimited");
    auto *delimitedRow = new QHBoxLayout(pnldelimited);
    delimitedRow->setContentsMargins(0, 0, 0, 0);
    rgpdelimited = Named(new QGroupBox(QStringLiteral("分隔符"), pnldelimited), "rgpdelimited");
    auto *radios = new QHBoxLayout(rgpdelimited);
    DelimitedGroup = new QButtonGroup(this);
    const char *const delimiters[] = {"制表符", "分号", "逗号", "空格", "其它"};
    for (int i = 0; i < 5; ++i) {
        auto *radio = new QRadioButton(QString::fromUtf8(delimiters[i]), rgpdelimited);
        // The id of a button is its index in the array, from 0 for the tab character to 4 for the
        // user's own delimiter. Reordering the captions would change what each id means.
        radio->setObjectName(QStringLiteral("rbtdelimited%1").arg(i));
        DelimitedGroup->addButton(radio, i);
        radios->addWidget(radio);
    }
    DelimitedGroup->button(0)->setChecked(true);
    vclotherdelimited = Named(new QLineEdit(rgpdelimited), "vclotherdelimited");
    vclotherdelimited->setMaxLength(1);
    // Wide enough for three capital M in the current font plus 12 pixels, so the box fits its
    // single character at larger font sizes too.
    vclotherdelimited->setFixedWidth(vclotherdelimited->fontMetrics().horizontalAdvance(QStringLiteral("MMM")) + 12);
    radios->addWidget(vclotherdelimited);
    radios->addStretch(1);
    delimitedRow->addWidget(rgpdelimited, 1);
    auto *quoteBox = new QGroupBox(QStringLiteral("文本识别符"), pnldelimited);
    auto *quoteLayout = new QHBoxLayout(quoteBox);
    vclquotechar = Named(new QComboBox(quoteBox), "vclquotechar");
    vclquotechar->addItems({QStringLiteral("无"), QStringLiteral("'"), QStringLiteral("\"")});
    quoteLayout->addWidget(vclquotechar);
    delimitedRow->addWidget(quoteBox);
    layout->addWidget(pnldelimited);

    // A workbook of several sheets: the sheet read, the first holding dated
    // lines unless the user picks another.
    pnlsheet = Named(new QWidget(tstpreview), "pnlsheet");
    auto *sheetRow = new QHBoxLayout(pnlsheet);
    sheetRow->setContentsMargins(0, 0, 0, 0);
    auto *sheetLabel = new QLabel(QStringLiteral("工作表："), pnlsheet);
    vclsheet = Named(new QComboBox(pnlsheet), "vclsheet");
    sheetLabel->setBuddy(vclsheet);
    sheetRow->addWidget(sheetLabel);
    sheetRow->addWidget(vclsheet);
    lblsheethint = Named(NewText(pnlsheet, QString(), "secondary"), "lblsheethint");
    sheetRow->addWidget(lblsheethint, 1);
    pnlsheet->setVisible(false);
    layout->addWidget(pnlsheet);
    // This signal and the three below come only from the user's own action. Code can therefore set
    // the sheet, delimiter or quote character without loading or splitting the data again.
    connect(vclsheet, &QComboBox::activated, this, [this](int index) { ShowSheet(index); });
    connect(DelimitedGroup, &QButtonGroup::idClicked, this, [this] { ReSplitText(); });
    connect(vclotherdelimited, &QLineEdit::textEdited, this, [this] { ReSplitText(); });
    connect(vclquotechar, &QComboBox::activated, this, [this] { ReSplitText(); });

    auto *rowsLine = new QHBoxLayout;
    cbxhasHeader = Named(new QCheckBox(QStringLiteral("导入的数据有标题行，标题位于第"), tstpreview), "cbxhasHeader");
    vclHeadRowNo = Named(new QSpinBox(tstpreview), "vclHeadRowNo");
    vclHeadRowNo->setRange(1, 100);
    vclHeadRowNo->setValue(1);
    vcldatafromrow = Named(new QSpinBox(tstpreview), "vcldatafromrow");
    // Row numbers count from 1. The starting values describe a header in row 1 and data in rows 2
    // to 10.
    vcldatafromrow->setRange(1, 1000000);
    vcldatafromrow->setValue(2);
    vcldataendrow = Named(new QSpinBox(tstpreview), "vcldataendrow");
    vcldataendrow->setRange(1, 1000000);
    vcldataendrow->setValue(10);
    rowsLine->addWidget(cbxhasHeader);
    rowsLine->addWidget(vclHeadRowNo);
    rowsLine->addWidget(new QLabel(QStringLiteral("行；数据从第"), tstpreview));
    rowsLine->addWidget(vcldatafromrow);
    rowsLine->addWidget(new QLabel(QStringLiteral("行到第"), tstpreview));
    rowsLine->addWidget(vcldataendrow);
    rowsLine->addWidget(new QLabel(QStringLiteral("行"), tstpreview));
    rowsLine->addStretch(1);
    layout->addLayout(rowsLine);
    // Unlike the signals above, toggled and valueChanged also fire when code sets a value. They
    // are connected after the starting values are set, because GridPreview is created only below
    // and the marking would otherwise run without it.
    connect(cbxhasHeader, &QCheckBox::toggled, this, [this] { MarkHeaderRow(); });
    connect(vclHeadRowNo, &QSpinBox::valueChanged, this, [this] { MarkHeaderRow(); });
    connect(vcldatafromrow, &QSpinBox::valueChanged, this, [this] { MarkDataRows(); });
    connect(vcldataendrow, &QSpinBox::valueChanged, this, [this] { MarkDataRows(); });

    GridPreview = Named(new VtGrid(tstpreview), "GridPreview");
    // Sorting would move rows away from the positions that the header and data row numbers refer
    // to.
    GridPreview->SetSortOnHeaderClick(false);
    GridPreview->SetEmptyText(QStringLiteral("没有可以预览的数据，请返回上一步选择文件或粘贴数据"));
    layout->addWidget(GridPreview, 1);

    auto *buttons = new QHBoxLayout;
    btnselectallpreview = Named(new QPushButton(QStringLiteral("全选"), tstpreview), "btnselectallpreview");
    btnnoselectpreview = Named(new QPushButton(QStringLiteral("全不选"), tstpreview), "btnnoselectpreview");
    btndelselect = Named(new QPushButton(QStringLiteral("删除选中的行"), tstpreview), "btndelselect");
    for (QPushButton *b : {btnselectallpreview, btnnoselectpreview, btndelselect}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    buttons->addStretch(1);
    layout->addLayout(buttons);
    connect(btnselectallpreview, &QPushButton::clicked, this, [this] { SetAllPreviewChecks(true); });
    connect(btnnoselectpreview, &QPushButton::clicked, this, [this] { SetAllPreviewChecks(false); });
    connect(btndelselect, &QPushButton::clicked, this, [this] { DeleteCheckedPreviewRows(); });

    auto *acctRow = new QHBoxLayout;
    acctRow->addWidget(new QLabel(QStringLiteral("当从数据中无法识别要导入到何账户时，则默认导入到该账户："), tstpreview));
    vclinaccount = Named(new TVtAcctCombo(tstpreview), "vclinaccount");
    vclinaccount->setMinimumWidth(200);
    // The check box is read each time the filter is called, so a change on the first page takes
    // effect here: a securities statement admits account types 20 and 21, other data only cash
    // accounts.
    vclinaccount->OnFilterAccount = [this](TAcctBasicItem *item, bool &allow) {
        allow = cbxissecu->isChecked() ? (item->AcctType() == 20 || item->AcctType() == 21) : item->IsCashAccount();
    };
    acctRow->addWidget(vclinaccount);
    acctRow->addStretch(1);
    layout->addLayout(acctRow);
    cbxusematch = Named(new QCheckBox(QStringLiteral("设置字段匹配"), tstpreview), "cbxusematch");
    // On by default, so the match page is shown. VtWizardNext clears it when a template is chosen,
    // since the template supplies the matching; the user can tick it again.
    cbxusematch->setChecked(true);
    layout->addWidget(cbxusematch);
}

void TCommImportForm::BuildMatchPage()
{
    auto *layout = new QVBoxLayout(tstmatch);
    layout->addWidget(NewText(
        tstmatch, QStringLiteral("请选择源表与目标表相匹配的字段，灰色的字段不用选择，通常情况下，对于收支与转账交易，"
                                 "只有日期、收支是必选的。对于需要复杂判断的情况，请选择“定义”通过公式来处理。")));
    GridMatch = Named(new VtGrid(tstmatch), "GridMatch");
    GridMatch->SetSortOnHeaderClick(false);
    GridMatch->SetHeaders({QStringLiteral("字段"), QStringLiteral("目标表字段"), QStringLiteral("源表字段"),
                           QStringLiteral("自定义规则")});
    // A width of 0 keeps the column out of sight while its cells stay available to code.
    GridMatch->SetColWidths(0, 0);
    GridMatch->SetColWidths(1, 140);
    GridMatch->SetColWidths(2, 360);
    GridMatch->SetColWidths(3, 90);
    // The editor is made when it is needed and reads FSourceNames at that moment, so it offers the
    // columns of the data loaded last. Only column 2 gets this editor.
    auto *link = new TVtGridEditLink(GridMatch, 2, [this](QWidget *p) { return VtCommListEditor(p, FSourceNames, true); });
    link->SetShown(new TMatchSourceShown(GridMatch, [this] { return SourceNames(); }));
    // The button sits in column 3 of a row and hands that row's number to DefineFormula; the
    // column number is ignored because there is only one button column.
    MatchButtons = new TVtGridButtons(GridMatch);
    MatchButtons->AddButton(3, QStringLiteral("定义"));
    connect(MatchButtons, &TVtGridButtons::ButtonClick, this, [this](int, int row) { DefineFormula(row); });
    layout->addWidget(GridMatch, 1);
    lblmatchhint = Named(NewText(tstmatch, QString()), "lblmatchhint");
    lblmatchhint->setVisible(false);
    layout->addWidget(lblmatchhint);
    cbxuserule = Named(new QCheckBox(QStringLiteral("设置高级转换规则"), tstmatch), "cbxuserule");
    layout->addWidget(cbxuserule);
}

void TCommImportForm::BuildRulePage()
{
    auto *outer = new QVBoxLayout(tstrule);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(tstrule);
    // Lets the inner widget follow the width of the page, so the four rule grids use the full
    // width and scroll when they do not fit in height.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *inner = new QWidget(scroll);
    auto *layout = new QVBoxLayout(inner);
    GridTranTypeRule = NewRuleGrid(layout, QStringLiteral("匹配与识别交易类型："), QStringLiteral("GridTranTypeRule"), false);
    GridTranCateRule = NewRuleGrid(layout, QStringLiteral("匹配与识别收支类型："), QStringLiteral("GridTranCateRule"), false);
    GridAcctRule = NewRuleGrid(layout, QStringLiteral("匹配与识别账户："), QStringLiteral("GridAcctRule"), false);
    GridReplaceRule = NewRuleGrid(layout, QStringLiteral("自动批量替换："), QStringLiteral("GridReplaceRule"), true);
    scroll->setWidget(inner);
    outer->addWidget(scroll);
}

void TCommImportForm::BuildConfirmPage()
{
    // Kept in a member because ReplaceGrid needs it again when it swaps the grid. It must be set
    // before the ReplaceGrid call at the end of this method.
    FConfirmLayout = new QVBoxLayout(tstconfirm);
    auto *top = new QHBoxLayout;
    rgpmode = Named(new QGroupBox(QStringLiteral("导入模式："), tstconfirm), "rgpmode");
    auto *modes = new QVBoxLayout(rgpmode);
    ModeGroup = new QButtonGroup(this);
    const char *const modeTexts[] = {"新增模式：所有数据都被当作新数据导入",
                                     "修改模式：与已有数据比较，只有已存在的数据被导入覆盖",
                                     "智能模式：判断要导入数据是否存在来决定是新增还是修改"};
    for (int i = 0; i < 3; ++i) {
        auto *radio = new QRadioButton(QString::fromUtf8(modeTexts[i]), rgpmode);
        // As with the delimiters, the id is the index in the array: 0 adds, 1 changes existing
        // records, 2 decides for each record. Mode 0 is the starting choice.
        radio->setObjectName(QStringLiteral("rbtmode%1").arg(i));
        ModeGroup->addButton(radio, i);
        modes->addWidget(radio);
    }
    ModeGroup->button(0)->setChecked(true);
    top->addWidget(rgpmode, 1);

    auto *dates = new QGroupBox(QStringLiteral("导入日期段："), tstconfirm);
    auto *dateLayout = new QGridLayout(dates);
    rbtalldate = Named(new QRadioButton(QStringLiteral("所有日期的数据"), dates), "rbtalldate");
    rbtpartdate = Named(new QRadioButton(QStringLiteral("从"), dates), "rbtpartdate");
    // The two radio buttons share one parent, which makes them exclusive without a button group;
    // checking one clears the other.
    rbtalldate->setChecked(true);
    vclfromdate = Named(new TVtDateEdit(dates), "vclfromdate");
    vclenddate = Named(new TVtDateEdit(dates), "vclenddate");
    // Both ends start at today. The signals connected below react to typing and not to dates set
    // in code, so the choice of all dates stands until the user types.
    vclfromdate->SetDate(TDateTime::Today());
    vclenddate->SetDate(TDateTime::Today());
    dateLayout->addWidget(rbtalldate, 0, 0, 1, 4);
    dateLayout->addWidget(rbtpartdate, 1, 0);
    dateLayout->addWidget(vclfromdate, 1, 1);
    dateLayout->addWidget(new QLabel(QStringLiteral("到"), dates), 1, 2);
    dateLayout->addWidget(vclenddate, 1, 3);
    // Typing a date means the range is wanted.
    connect(vclfromdate, &QLineEdit::textEdited, this, [this] { rbtpartdate->setChecked(true); });
    connect(vclenddate, &QLineEdit::textEdited, this, [this] { rbtpartdate->setChecked(true); });
    top->addWidget(dates);
    FConfirmLayout->addLayout(top);

    cbxnewcate = Named(new QCheckBox(QStringLiteral("导入的数据中如有Vantrel中不存在的收支类别，则自动新建"), tstconfirm),
                       "cbxnewcate");
    FConfirmLayout->addWidget(cbxnewcate);

    auto *batch = new QHBoxLayout;
    batch->addWidget(new QLabel(QStringLiteral("批量替换："), tstconfirm));
    vclbatchfield = Named(new QComboBox(tstconfirm), "vclbatchfield");
    vclbatchfield->setMinimumWidth(120);
    batch->addWidget(vclbatchfield);
    batch->addWidget(new QLabel(QStringLiteral("内容"), tstconfirm));
    vclbatchsource = Named(new QLineEdit(tstconfirm), "vclbatchsource");
    batch->addWidget(vclbatchsource, 1);
    batch->addWidget(new QLabel(QStringLiteral("批量改为"), tstconfirm));
    vclbatchdest = Named(new QLineEdit(tstconfirm), "vclbatchdest");
    batch->addWidget(vclbatchdest, 1);
    vcldobatch = Named(new QPushButton(QStringLiteral("执行"), tstconfirm), "vcldobatch");
    vcldobatch->setAutoDefault(false);
    connect(vcldobatch, &QPushButton::clicked, this, [this] { RunBatchReplace(); });
    batch->addWidget(vcldobatch);
    FConfirmLayout->addLayout(batch);

    // With no old grid this one goes to the end of the page, below the options and the batch line
    // built above.
    GridConfirm = ReplaceGrid(nullptr, QStringLiteral("GridConfirm"));
}

void TCommImportForm::BuildResultPage()
{
    FResultLayout = new QVBoxLayout(tstresult);
    // The layout is still empty here, so the grid takes the first place and the progress bar,
    // result text and buttons follow under it.
    GridResult = ReplaceGrid(nullptr, QStringLiteral("GridResult"));
    pBarResult = Named(new QProgressBar(tstresult), "pBarResult");
    // A range of 0 to 1 at value 0 shows an empty bar; a range of 0 to 0 would make Qt show the
    // moving busy bar.
    pBarResult->setRange(0, 1);
    pBarResult->setValue(0);
    pBarResult->setVisible(false);
    FResultLayout->addWidget(pBarResult);
    lblresult = Named(NewText(tstresult, QString()), "lblresult");
    FResultLayout->addWidget(lblresult);
    auto *buttons = new QHBoxLayout;
    btnsavetemplate = Named(new QPushButton(QStringLiteral("保存方案"), tstresult), "btnsavetemplate");
    btndoimport = Named(new QPushButton(QStringLiteral("开始导入"), tstresult), "btndoimport");
    btnsavetemplate->setAutoDefault(false);
    // Enter on a focused "开始导入" starts the run, never "完成".
    btndoimport->setAutoDefault(true);
    buttons->addWidget(btnsavetemplate);
    buttons->addStretch(1);
    buttons->addWidget(btndoimport);
    FResultLayout->addLayout(buttons);
    connect(btnsavetemplate, &QPushButton::clicked, this, [this] { SaveTemplateClicked(); });
    connect(btndoimport, &QPushButton::clicked, this, [this] { DoImport(); });
}

// Creates a grid in the place of the old one, or in its first place when old is null. The caller
// has to store the returned pointer, because the old grid is scheduled for deletion.
VtGrid *TCommImportForm::ReplaceGrid(VtGrid *old, const QString &name)
{
    // The name alone selects the page: GridConfirm belongs to the confirm page and any other name
    // to the result page.
    QWidget *page = name == QLatin1String("GridConfirm") ? tstconfirm : tstresult;
    QVBoxLayout *layout = name == QLatin1String("GridConfirm") ? FConfirmLayout : FResultLayout;
    auto *grid = new VtGrid(page);
    grid->setObjectName(name);
    grid->SetSortOnHeaderClick(false);
    if (old) {
        // The position is read before the insert, which pushes the old grid down by one. With the
        // old grid at 3, the new one goes to 3, the old one moves to 4 and is then taken out by
        // pointer, not by index.
        const int at = layout->indexOf(old);
        layout->insertWidget(at, grid, 1);
        layout->removeWidget(old);
        // deleteLater waits for the event loop, so the grid is hidden at once to keep it from
        // showing beside the new one. The delay also keeps it valid for a signal of its own that
        // may still be running.
        old->hide();
        old->deleteLater();
        // Tab reaches the new grid where the old one stood.
        if (page == tstconfirm) {
            setTabOrder(vcldobatch, grid);
        } else {
            // The result grid stands first on its page, so the order is set forward from it: grid,
            // save button, import button.
            setTabOrder(grid, btnsavetemplate);
            setTabOrder(btnsavetemplate, btndoimport);
        }
    } else {
        // The confirm grid goes last: the layout then holds the top row, the check box and the
        // batch line, so count() is 3 and it lands below them. The result grid goes to 0.
        layout->insertWidget(name == QLatin1String("GridConfirm") ? layout->count() : 0, grid, 1);
    }
    return grid;
}

void TCommImportForm::SetSteps(const QStringList &steps)
{
    const QStringList all{QStringLiteral("tstdatasource"), QStringLiteral("tstpreview"), QStringLiteral("tstmatch"),
                          QStringLiteral("tstrule"),       QStringLiteral("tstconfirm"), QStringLiteral("tstresult")};
    // The old list has to go first, or the steps would be added to it a second time. The sheets
    // themselves stay in pclimport; only the sequence the wizard walks changes.
    VtWizard->ClearPages();
    // The steps follow the order of the given list and not that of kSteps. A name missing from the
    // table is skipped without an error.
    for (const QString &sheet : steps.isEmpty() ? all : steps)
        for (const TStepInfo &info : kSteps)
            if (sheet == QLatin1String(info.Sheet))
                VtWizard->AddPages(sheet, QString::fromUtf8(info.Caption));
}

void TCommImportForm::StepChanged()
{
    // A name that matches no entry leaves the previous title and focus as they are.
    const QString sheet = VtWizard->ActiveName();
    for (const TStepInfo &info : kSteps)
        if (sheet == QLatin1String(info.Sheet))
            lblcaption->setText(QStringLiteral("导入外部数据：") + QString::fromUtf8(info.Title));
    // The first field of each step takes the focus, so the keyboard goes on
    // where the step begins.
    QWidget *first = nullptr;
    // A hidden or disabled widget cannot take the focus. So the preview page falls back to the
    // header check box when the delimiter panel is not visible, and the result page to the next
    // button when the import button is disabled.
    if (sheet == QLatin1String("tstdatasource"))
        first = vclfilename;
    else if (sheet == QLatin1String("tstpreview"))
        first = pnldelimited->isVisible() ? static_cast<QWidget *>(DelimitedGroup->checkedButton()) : cbxhasHeader;
    else if (sheet == QLatin1String("tstmatch"))
        first = GridMatch;
    else if (sheet == QLatin1String("tstrule"))
        first = GridTranTypeRule;
    else if (sheet == QLatin1String("tstconfirm"))
        first = ModeGroup->checkedButton();
    else if (sheet == QLatin1String("tstresult"))
        first = btndoimport->isEnabled() ? static_cast<QWidget *>(btndoimport) : btnnext;
    if (first)
        first->setFocus();
}

// Leaving a step: its own checks, then the steps that follow it.
void TCommImportForm::VtWizardNext(int, const QString &Title, bool &CanContinue)
{
    // Every step except tstrule. It serves both when leaving the preview page with matching on and
    // when leaving the match page without advanced rules.
    const QStringList withMatch{QStringLiteral("tstdatasource"), QStringLiteral("tstpreview"),
                                QStringLiteral("tstmatch"), QStringLiteral("tstconfirm"), QStringLiteral("tstresult")};
    if (Title == QLatin1String("tstdatasource")) {
        // The load is tried only after the check has passed. When either fails, CanContinue is
        // false and the wizard stays on this page.
        CanContinue = CheckDataSource() && LoadDataSource();
        if (!CanContinue)
            return;
        // Index 0 is the entry without a template, and an empty list gives -1, so both pass this
        // by.
        if (vcltemplate->currentIndex() > 0) {
            // A template already held in LoadIni is not read again here.
            if (!LoadIni)
                LoadTemplate(vcltemplate->currentData().toString());
            ApplyTemplatePreview();
            cbxusematch->setChecked(false);
        }
    } else if (Title == QLatin1String("tstpreview")) {
        // The match grid is filled before the template is applied, so that the template's matches
        // go into rows that are already there and are not overwritten by the fill.
        CanContinue = CheckDefaultAccount() && FillMatchGrid();
        if (!CanContinue)
            return;
        if (LoadIni)
            ApplyTemplateMatch();
        if (cbxusematch->isChecked()) {
            SetSteps(withMatch);
        } else {
            // The match page drops out of the sequence, but its work does not:
            // LeaveMatchWithoutStep runs the same checks and builds the confirm grid before the
            // wizard moves on.
            SetSteps({QStringLiteral("tstdatasource"), QStringLiteral("tstpreview"), QStringLiteral("tstconfirm"),
                      QStringLiteral("tstresult")});
            CanContinue = LeaveMatchWithoutStep();
        }
    } else if (Title == QLatin1String("tstmatch")) {
        CanContinue = CheckMatch();
        if (!CanContinue)
            return;
        // The flag keeps the template's rules from being put in again when the user goes back and
        // leaves this page a second time, which would disturb rules edited since.
        if (LoadIni && !FTemplateRulesApplied)
            ApplyTemplateRules();
        // With the rule page in the sequence the confirm grid is not built yet, because the rules
        // may still change; it is built on leaving tstrule. Without that page it has to be built
        // right here.
        if (cbxuserule->isChecked()) {
            SetSteps({});
        } else {
            SetSteps(withMatch);
            CanContinue = ConfirmFromTemplate();
        }
    } else if (Title == QLatin1String("tstrule")) {
        CanContinue = ConfirmFromTemplate();
    } else if (Title == QLatin1String("tstconfirm")) {
        // The typed fields are checked before the dates are compared, so the comparison does not
        // work on text that failed its check.
        if (!CheckTypedFields()) {
            CanContinue = false;
            return;
        }
        // The dates matter only when the range is chosen. Equal dates pass and mean a single day;
        // from the 5th to the 4th is refused.
        if (rbtpartdate->isChecked() && vclfromdate->Date() > vclenddate->Date()) {
            HintError(vclfromdate, QStringLiteral("请正确选择日期！"));
            CanContinue = false;
            return;
        }
        CanContinue = BuildResultGrid();
    }
}

// Does what leaving the match page would do, in the same order: check the matches, apply the
// template's rules once, build the confirm grid. On false the user stays on the preview page.
bool TCommImportForm::LeaveMatchWithoutStep()
{
    if (!CheckMatch())
        return false;
    if (LoadIni && !FTemplateRulesApplied)
        ApplyTemplateRules();
    return ConfirmFromTemplate();
}

// Builds the confirm grid and, when a template is loaded, sets the import mode from it. If the
// grid cannot be built, the mode is left alone and the wizard does not advance.
bool TCommImportForm::ConfirmFromTemplate()
{
    if (!BuildConfirmGrid())
        return false;
    if (LoadIni)
        ApplyTemplateMode();
    return true;
}

void TCommImportForm::reject()
{
    // A run in progress keeps the wizard; after a run, closing is finishing.
    if (FRunning)
        return;
    // After an import there is nothing left to cancel, so Escape or the cancel button stores the
    // template's dates and closes the dialog as accepted.
    if (FinishImport) {
        WriteTemplateDates();
        TModalForm::accept();
        return;
    }
    TModalForm::reject();
}

void TCommImportForm::closeEvent(QCloseEvent *event)
{
    // Closing the window during a run would take the form away from the import code still working
    // with it, so the event is refused.
    if (FRunning) {
        event->ignore();
        return;
    }
    if (FinishImport)
        WriteTemplateDates();
    TModalForm::closeEvent(event);
}

// Returns TotalImport however the dialog was closed; the modal result is not looked at. The form
// lives on the stack, so the value is read before it is destroyed.
int ShowCommImportDlg(int AcctID)
{
    TCommImportForm form;
    form.InitForm(AcctID);
    VtExecModal(form);
    return form.TotalImport;
}
