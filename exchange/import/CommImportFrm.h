// The import wizard "导入外部数据": six steps on one tab control whose tabs
// are hidden. The user picks a file or pastes rows (选择数据), sees them split
// into a grid and marks the header and data rows (识别数据), matches the book's
// fields to the source columns or to formulas (匹配字段), may add conversion
// rules (转换规则), reviews and edits the converted rows (确认数据) and imports
// them (导入结果).
//
// The step list is rewritten while the user moves on: a template skips the
// match step, an unticked "设置高级转换规则" skips the rules, and the confirm
// table is built when the step before it is left, whichever that is.
//
// What happens to the rows after the match (rules, the confirm and result
// tables, the run) lives in VtCommImport; this form shows those tables in
// grids and writes the user's edits back before each step.
//
// Templates (".cit") keep the choices of a recurring import. They are INI
// text in GB18030 without a byte-order mark (read by mark, else UTF-8 when
// valid, else GB18030) and live in the data folder's "导入模板" (written by
// "保存方案") and in the program folder's "Import" (read only once
// installed; the date range of an import from such a template goes into a
// copy of the same name in "导入模板", which is found first next time). Both
// folders are listed with their subfolders and each entry keeps its path.
#pragma once

#include "ModalFrm.h"
#include "VtCommImport.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QVBoxLayout;
class TVtAcctCombo;
class TVtComboEdit;
class TVtDateEdit;
class TVtGridButtons;
class TVtIniFile;
class TVtTBXTabControl;
class TVtTBXWizard;
class VtGrid;

// The two template folders, each with a trailing "/": the program folder's
// "Import" and the data folder's "导入模板". Tests point them elsewhere.
struct TCommTemplateFolders
{
    QString Program;
    QString Data;
};
TCommTemplateFolders VtCommTemplateFolders();
// Replaces the folders (empty texts restore the real ones); returns the old.
TCommTemplateFolders SetVtCommTemplateFolders(const TCommTemplateFolders &folders);

// A text line split at the delimiter: each field trimmed, a quote character
// (none when blank) at its start and at its end dropped; the delimiter ends
// a field even inside quotes, and a trailing delimiter opens no field.
QStringList VtCommSplitLine(const QString &line, QChar delimiter, QChar quote);
// The four cells of a stored rule row "|a|b|c|d": the texts between the
// first four bars and the rest.
QStringList VtCommSplitRuleText(const QString &text);
// A grid cell's drop-down of fixed texts; typed texts are kept when typed.
QLineEdit *VtCommListEditor(QWidget *parent, const QStringList &items, bool typed);
// A rule row as a template stores it.
QString VtCommJoinRuleText(const TCommRule &rule);

class TCommImportForm : public TModalForm
{
    Q_OBJECT
public:
    explicit TCommImportForm(QWidget *parent = nullptr);
    ~TCommImportForm() override;

    // The account is not used: the wizard finds accounts in the rows.
    void InitForm(int AcctID);

    // --- state of the run
    bool FinishImport = false;
    std::unique_ptr<TVtIniFile> LoadIni;
    QString FileType;
    QString FileName;
    QStringList TXTList;
    QChar DelimitedChar = QLatin1Char('\t');
    QChar QuoteChar = QLatin1Char(' ');
    bool HasHeader = false;
    int HeaderRow = 1;
    int DataFromRow = 2;
    int DataEndRow = 10;
    int TotalImport = 0;

    // --- frame
    QLabel *lblcaption = nullptr;
    TVtTBXTabControl *pclimport = nullptr;
    TVtTBXWizard *VtWizard = nullptr;
    QPushButton *btnback = nullptr;
    QPushButton *btnnext = nullptr;
    QPushButton *btncancel = nullptr;
    QWidget *tstdatasource = nullptr;
    QWidget *tstpreview = nullptr;
    QWidget *tstmatch = nullptr;
    QWidget *tstrule = nullptr;
    QWidget *tstconfirm = nullptr;
    QWidget *tstresult = nullptr;

    // --- 选择数据
    TVtComboEdit *vclfilename = nullptr;
    QPlainTextEdit *MemoPaste = nullptr;
    QPushButton *btnMemoPaste = nullptr;
    QComboBox *vcltemplate = nullptr;
    QLabel *lbltemplatehint = nullptr;
    QCheckBox *cbxissecu = nullptr;

    // --- 识别数据
    QWidget *pnlsheet = nullptr;
    QComboBox *vclsheet = nullptr;
    QLabel *lblsheethint = nullptr;
    QWidget *pnldelimited = nullptr;
    QGroupBox *rgpdelimited = nullptr;
    QButtonGroup *DelimitedGroup = nullptr;
    QLineEdit *vclotherdelimited = nullptr;
    QComboBox *vclquotechar = nullptr;
    QCheckBox *cbxhasHeader = nullptr;
    QSpinBox *vclHeadRowNo = nullptr;
    QSpinBox *vcldatafromrow = nullptr;
    QSpinBox *vcldataendrow = nullptr;
    VtGrid *GridPreview = nullptr;
    QPushButton *btnselectallpreview = nullptr;
    QPushButton *btnnoselectpreview = nullptr;
    QPushButton *btndelselect = nullptr;
    TVtAcctCombo *vclinaccount = nullptr;
    QCheckBox *cbxusematch = nullptr;

    // --- 匹配字段
    VtGrid *GridMatch = nullptr;
    TVtGridButtons *MatchButtons = nullptr;
    // What was proposed for 收入 and 支出, or why they are left to the user.
    QLabel *lblmatchhint = nullptr;
    QCheckBox *cbxuserule = nullptr;

    // --- 转换规则
    VtGrid *GridTranTypeRule = nullptr;
    VtGrid *GridTranCateRule = nullptr;
    VtGrid *GridAcctRule = nullptr;
    VtGrid *GridReplaceRule = nullptr;

    // --- 确认数据
    QGroupBox *rgpmode = nullptr;
    QButtonGroup *ModeGroup = nullptr;
    QRadioButton *rbtalldate = nullptr;
    QRadioButton *rbtpartdate = nullptr;
    TVtDateEdit *vclfromdate = nullptr;
    TVtDateEdit *vclenddate = nullptr;
    QCheckBox *cbxnewcate = nullptr;
    QComboBox *vclbatchfield = nullptr;
    QLineEdit *vclbatchsource = nullptr;
    QLineEdit *vclbatchdest = nullptr;
    QPushButton *vcldobatch = nullptr;
    VtGrid *GridConfirm = nullptr;

    // --- 导入结果
    VtGrid *GridResult = nullptr;
    QPushButton *btnsavetemplate = nullptr;
    QProgressBar *pBarResult = nullptr;
    QPushButton *btndoimport = nullptr;
    QLabel *lblresult = nullptr;

    // --- the steps (public for the tests and the gallery)
    bool CheckDataSource();
    bool LoadDataSource();
    void ReSplitText();
    void MarkHeaderRow();
    void MarkDataRows();
    bool CheckDefaultAccount();
    bool FillMatchGrid();
    void AutoMatchFields();
    bool CheckMatch();
    bool TestFormula(const QString &source) const;
    // The source names: the header row's cells, else "列1", "列2", ...
    QStringList SourceNames() const;

    // Loads the template at the path (the data folder's copy of a program
    // template first); an unreadable file gives an empty template.
    void LoadTemplate(const QString &path);
    void ApplyTemplatePreview();
    void ApplyTemplateMatch();
    void ApplyTemplateRules();
    void ApplyTemplateMode();
    // Writes the current choices into the file; false with a message shown
    // when it cannot be written.
    bool SaveTemplate(const QString &fileName);
    // The path of the loaded template; empty when none.
    const QString &TemplatePath() const { return FTemplatePath; }

    // The tables the grids show, read back with the user's edits.
    TCommPreview Preview() const;
    QList<TCommMatch> Match() const;
    TCommRules Rules() const;
    void SetRules(const TCommRules &rules);
    TCommOptions Options() const;
    TCommConfirm Confirm() const;
    const TCommResult &Result() const { return FResult; }

    bool BuildConfirmGrid();
    bool BuildResultGrid();
    // "开始导入": the run with its progress; false when nothing was run.
    bool DoImport();
    // "增加一行" of a rule grid.
    void AddRuleRow(VtGrid *grid, const TCommRule &rule = TCommRule());

    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void BuildFrame();
    void BuildButtons();
    void BuildSourcePage();
    void BuildPreviewPage();
    void BuildMatchPage();
    void BuildRulePage();
    void BuildConfirmPage();
    void BuildResultPage();
    VtGrid *NewRuleGrid(QVBoxLayout *layout, const QString &caption, const QString &name, bool replace);
    void FillTemplateList();
    void TemplateChosen();
    void SetSteps(const QStringList &steps);
    void StepChanged();
    void VtWizardNext(int Index, const QString &Title, bool &CanContinue);
    bool LeaveMatchWithoutStep();
    bool ConfirmFromTemplate();
    void BrowseFile();
    void PasteClipboard();
    // Fills the preview grid from rows of source cells.
    void PrepareGridPreview(const QList<QStringList> &rows);
    // Shows one sheet of the workbook read (FSheets) in the preview, with its
    // header and data rows found again.
    void ShowSheet(int index);
    void FindRows();
    void ReadSplitChoice();
    void SplitTextLines();
    void FindLastDataRow();
    void FindFirstDataRow();
    bool RowHasDate(int row) const;
    bool CellHasDate(int col, int row) const;
    void CleanCells();
    void UpdateRowLimits();
    void SetAllPreviewChecks(bool checked);
    void DeleteCheckedPreviewRows();
    void DefineFormula(int row);
    void ShowConfirm(const TCommConfirm &confirm);
    void ShowResult();
    void RunBatchReplace();
    void WriteTemplateDates();
    void SaveTemplateClicked();
    VtGrid *ReplaceGrid(VtGrid *old, const QString &name);
    QList<TCommRule> RulesOf(const VtGrid *grid) const;
    void SetRulesOf(VtGrid *grid, const QList<TCommRule> &rules);

    // The sheets of the workbook read (one for a CSV file): names and rows.
    QStringList FSheetNames;
    QList<QList<QStringList>> FSheets;
    QString FTemplatePath;
    bool FTemplateRulesApplied = false;
    QStringList FSourceNames;
    TCommResult FResult;
    bool FRunning = false;
    bool FRunFailed = false;
    bool FDatesWritten = false;
    QVBoxLayout *FConfirmLayout = nullptr;
    QVBoxLayout *FResultLayout = nullptr;
};

// Runs the wizard; the number of transactions imported.
int ShowCommImportDlg(int AcctID);
