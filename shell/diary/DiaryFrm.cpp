/*
 * Edits one day's diary entry as rich text, with the weather, and lists the entries of one month
 * beside it. A calendar move, a grid click and a new window lead to OpenDiary, which first settles
 * the unsaved text of the day being left and only then replaces day, text and weather. SaveDiary
 * writes the day back as HTML, after comparing the stored entry with the copy kept at loading, so
 * an entry stored by another window is not replaced unasked. A window belongs to the book file it
 * was opened on and checks that this book is open before it reads or writes. Two flags stop
 * feedback: FUpdating while the controls are set from the text, FFollowing while the calendar and
 * the entry are brought into step.
 */
#include "DiaryFrm.h"

#include "ModalFrm.h"
#include "VtApplication.h"
#include "VtCalendar.h"
#include "VtDB.h"
#include "VtDialogs.h"
#include "VtError.h"
#include "VtGlobal.h"
#include "VtGrid.h"
#include "VtMainFrm.h"
#include "VtPrintPreview.h"
#include "VtQuestionDefault.h"
#include "VtRtfText.h"
#include "VtTBXControls.h"
#include "VtTheme.h"
#include "VtUtils.h"

#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QColorDialog>
#include <QComboBox>
#include <QFileInfo>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLoggingCategory>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QSpinBox>
#include <QSplitter>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextEdit>
#include <QTextList>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

namespace {

const QString kUnit = QStringLiteral("DiaryFrm");
// The window shown last. Windows delete themselves on closing, and the QPointer then turns null,
// so DiaryForm() returns null and not a dangling pointer.
QPointer<TDiaryForm> g_diaryForm;

// The editor's document: what stored HTML names (pictures, style sheets) is
// never fetched, from the network or from files.
class TDiaryDocument : public QTextDocument
{
public:
    using QTextDocument::QTextDocument;

protected:
    // Both arguments are ignored and the base class is not called, since its lookup would go on to
    // the editor and the file system. The invalid value means "no such resource".
    QVariant loadResource(int, const QUrl &) override { return QVariant(); }
};

// The editor, its text inset 6 pixels on the left and the right.
class TDiaryEditor : public QTextEdit
{
public:
    explicit TDiaryEditor(QWidget *parent) : QTextEdit(parent)
    {
        // The editor owns the document. It must be in place before the form connects to
        // Editor->document(), because signals of a replaced document would go unheard.
        setDocument(new TDiaryDocument(this));
        setViewportMargins(6, 0, 6, 0);
    }
};

// Every diary window there is.
QList<TDiaryForm *> DiaryWindows()
{
    // Hidden and minimised windows count too. The callers walk this copy, so a window that closes
    // meanwhile does not disturb their loop.
    QList<TDiaryForm *> windows;
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *diary = qobject_cast<TDiaryForm *>(widget))
            windows << diary;
    return windows;
}

QString DayText(const TDateTime &ADate)
{
    return ADate.Date().toString(QStringLiteral("yyyy年MM月dd日"));
}

// The first 50 characters (not UTF-16 units) of the trimmed text.
QString DiaryTitle(const QString &APlainText)
{
    // Cutting in UCS-4 cannot split a surrogate pair: of 60 emoji the title keeps 50, which are
    // 100 UTF-16 units. Only the ends are trimmed, so a line break within the first 50 characters
    // stays in the title.
    const QList<uint> chars = APlainText.trimmed().toUcs4();
    return QString::fromUcs4(reinterpret_cast<const char32_t *>(chars.constData()), std::min<qsizetype>(chars.size(), 50));
}

} // namespace

// Needs an open book. It builds the controls and lists the current month but loads no entry;
// InitForm does that afterwards.
TDiaryForm::TDiaryForm(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("DiaryForm"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("理财日记"));
    // The window's tie to its book. BookOpen and SaveDiary compare the open book with this name,
    // so the window can outlive its book without writing into another one.
    FBookFile = VtRequireGlobal().UniDB()->FileName();

    auto *central = new QSplitter(Qt::Horizontal, this);
    central->setObjectName(QStringLiteral("SplitterDiary"));
    setCentralWidget(central);

    auto *left = new QWidget(central);
    auto *leftLayout = new QVBoxLayout(left);
    auto *weatherRow = new QHBoxLayout;
    auto *weatherLabel = new QLabel(QStringLiteral("天气："), left);
    CbxWeather = new QComboBox(left);
    CbxWeather->setObjectName(QStringLiteral("CbxWeather"));
    CbxWeather->addItems({QStringLiteral("晴"), QStringLiteral("多云"), QStringLiteral("雨"), QStringLiteral("雪"),
                          QStringLiteral("雾")});
    weatherLabel->setBuddy(CbxWeather);
    weatherRow->addWidget(weatherLabel);
    weatherRow->addWidget(CbxWeather);
    weatherRow->addStretch(1);
    leftLayout->addLayout(weatherRow);
    Editor = new TDiaryEditor(left);
    Editor->setObjectName(QStringLiteral("Editor"));
    Editor->setAcceptRichText(true);
    leftLayout->addWidget(Editor, 1);

    auto *right = new QWidget(central);
    auto *rightLayout = new QVBoxLayout(right);
    CalendarDiary = new TdsCalendar(right);
    CalendarDiary->setObjectName(QStringLiteral("CalendarDiary"));
    CalendarDiary->TodayString = QStringLiteral("今天：");
    CalendarDiary->setMinimumSize(340, 260);
    rightLayout->addWidget(CalendarDiary);
    auto *monthRow = new QHBoxLayout;
    btnprior = new TVtNavLabel(QStringLiteral("上月"), right);
    btnprior->setObjectName(QStringLiteral("btnprior"));
    btnnext = new TVtNavLabel(QStringLiteral("下月"), right);
    btnnext->setObjectName(QStringLiteral("btnnext"));
    lbllist = new QLabel(right);
    lbllist->setObjectName(QStringLiteral("lbllist"));
    lbllist->setAlignment(Qt::AlignCenter);
    VtSetTextRole(lbllist, QStringLiteral("section"));
    monthRow->addWidget(btnprior);
    monthRow->addWidget(lbllist, 1);
    monthRow->addWidget(btnnext);
    rightLayout->addLayout(monthRow);
    GridDiary = new VtGrid(right);
    GridDiary->setObjectName(QStringLiteral("GridDiary"));
    GridDiary->setFrameShape(QFrame::NoFrame);
    GridDiary->SetColCount(3);
    GridDiary->SetHeaders({QStringLiteral("编号"), QStringLiteral("日期"), QStringLiteral("标题")});
    // The heading is row 0 and counts as a row, so 1 means an empty list and entries start at row
    // 1.
    GridDiary->SetRowCount(1);
    // Column 0 holds the entry's ID. It has no width because only atdeldiaryExecute needs it.
    GridDiary->SetColWidths(0, 0);
    GridDiary->SetColWidths(1, 100);
    GridDiary->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridDiary->setSelectionMode(QAbstractItemView::SingleSelection);
    GridDiary->SetEmptyText(QStringLiteral("这个月还没有日记"));
    GridDiary->horizontalHeader()->setStretchLastSection(true);
    rightLayout->addWidget(GridDiary, 1);
    central->addWidget(left);
    central->addWidget(right);
    central->setStretchFactor(0, 3);
    central->setStretchFactor(1, 1);

    status0 = new QLabel(this);
    status0->setObjectName(QStringLiteral("status0"));
    status1 = new QLabel(this);
    status1->setObjectName(QStringLiteral("status1"));
    statushint = new QLabel(this);
    statushint->setObjectName(QStringLiteral("statushint"));
    statusBar()->addWidget(status0);
    statusBar()->addWidget(status1);
    statusBar()->addWidget(statushint, 1);

    // The actions come first: the toolbar and the menus take the pointers that CreateActions
    // fills.
    CreateActions();
    CreateToolBar();
    CreateMenus();

    // Two signals are needed: the cursor can move without a change of format, and the format can
    // change while the cursor stays, as when bold is switched on before typing.
    connect(Editor, &QTextEdit::cursorPositionChanged, this, &TDiaryForm::SelectionChange);
    connect(Editor, &QTextEdit::currentCharFormatChanged, this, &TDiaryForm::SelectionChange);
    connect(Editor, &QTextEdit::copyAvailable, this, [this](bool) { UpdateEditActions(); });
    connect(Editor, &QTextEdit::undoAvailable, this, [this](bool) { UpdateEditActions(); });
    connect(Editor->document(), &QTextDocument::modificationChanged, this, &TDiaryForm::ShowModified);
    // The clipboard outlives the window. With this window as receiver, Qt drops the connection
    // when the window is destroyed.
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this, &TDiaryForm::UpdateEditActions);
    // The editor shows the day the calendar marks, however it came to be
    // marked: a click (a greyed day of another month too), an arrow key, a
    // month turned, the today line, or Enter on it.
    CalendarDiary->OnDateChange = [this](const QDate &, const QDate &) { FollowCalendar(); };
    connect(CalendarDiary, &TdsCalendar::DateSelect, this, &TDiaryForm::FollowCalendar);
    // A click on the heading row or on a row without a date does nothing. The date is copied
    // before OpenDiary runs, because saving the day being left refills the grid.
    connect(GridDiary, &VtGrid::ClickCell, this, [this](int ARow, int) {
        const QString date = ARow > 0 ? GridDiary->Cells(1, ARow) : QString();
        if (!date.isEmpty())
            OpenDiary(TextToDateTime(date));
    });
    // The month links change the list only; the calendar and the day in the editor stay as they
    // are.
    connect(btnprior, &TVtNavLabel::Clicked, this, [this] { MoveMonth(-1); });
    connect(btnnext, &TVtNavLabel::Clicked, this, [this] { MoveMonth(1); });

    // The font box: the installed families, "宋体" when there is one, else
    // the application's font.
    // They show; the document keeps the application's font as its own.
    const QString song = QStringLiteral("宋体");
    // Without the flag, the change handlers of the two boxes would write these values into the
    // editor's format as if the user had picked them.
    FUpdating = true;
    cbxfontname->setCurrentFont(QFontDatabase::hasFamily(song) ? QFont(song) : QApplication::font());
    edtfontsize->setValue(9);
    FUpdating = false;
    SelectionChange();
    UpdateEditActions();
    // Today is only the starting value that FollowCalendar compares with. The list's year and
    // month are kept apart from the day, so the list can show another month than the editor.
    FDiaryDate = TDateTime::Today();
    DiaryYear = FDiaryDate.Year();
    DiaryMonth = FDiaryDate.Month();
    LoadMonthDiary();
    resize(900, 600);
}

TDiaryForm::~TDiaryForm() = default;

void TDiaryForm::CreateActions()
{
    // Creates one action, stores it in the member passed by reference and ties it to its handler.
    // The handler's type is a template parameter, so handlers with and without the checked state
    // both fit.
    const auto action = [this](QAction *&AAction, const char *AName, const QString &AText, auto ARun,
                               const QKeySequence &AKeys = QKeySequence()) {
        AAction = new QAction(AText, this);
        AAction->setObjectName(QString::fromLatin1(AName));
        if (!AKeys.isEmpty())
            AAction->setShortcut(AKeys);
        // triggered comes from a click, a shortcut or trigger(), not from setChecked.
        // SelectionChange can therefore set the check marks without formatting the text.
        connect(AAction, &QAction::triggered, this, ARun);
        // Adding the action to the window makes its shortcut work there, whether or not a menu or
        // toolbar holds it.
        addAction(AAction);
    };
    action(atsave, "atsave", QStringLiteral("保存"), [this] { SaveNow(); }, QKeySequence::Save);
    atsave->setIcon(VtIcon(QStringLiteral("save")));
    // Prints what the editor holds, saved or not. Cancelling the dialog prints nothing.
    action(atprint, "atprint", QStringLiteral("打印"), [this] {
        QPrinter printer;
        printer.setDocName(FFileName);
        QPrintDialog dialog(&printer, this);
        if (VtExecModal(dialog) == QDialog::Accepted)
            PrintDiary(printer);
    }, QKeySequence::Print);
    atprint->setIcon(VtIcon(QStringLiteral("print")));
    // AOn is the state after the click. The format carries the weight alone, so MergeFormat leaves
    // the font, size and colour of the text as they were.
    action(atbold, "atbold", QStringLiteral("粗体"), [this](bool AOn) {
        if (FUpdating)
            return;
        QTextCharFormat format;
        format.setFontWeight(AOn ? QFont::Bold : QFont::Normal);
        MergeFormat(format);
    }, QKeySequence::Bold);
    action(atitalic, "atitalic", QStringLiteral("斜体"), [this](bool AOn) {
        if (FUpdating)
            return;
        QTextCharFormat format;
        format.setFontItalic(AOn);
        MergeFormat(format);
    }, QKeySequence::Italic);
    action(atunderline, "atunderline", QStringLiteral("下划线"), [this](bool AOn) {
        if (FUpdating)
            return;
        QTextCharFormat format;
        format.setFontUnderline(AOn);
        MergeFormat(format);
    }, QKeySequence::Underline);
    for (QAction *toggle : {atbold, atitalic, atunderline})
        toggle->setCheckable(true);
    // An action group is exclusive by default: checking one alignment clears the mark of the
    // others, which SelectionChange relies on when it checks just one.
    auto *alignments = new QActionGroup(this);
    const auto align = [&](QAction *&AAction, const char *AName, const QString &AText, Qt::Alignment AAlign,
                           const QKeySequence &AKeys) {
        // The alignment is captured by value, since this handler runs long after CreateActions has
        // returned.
        action(AAction, AName, AText, [this, AAlign] {
            if (!FUpdating)
                Editor->setAlignment(AAlign);
        }, AKeys);
        AAction->setCheckable(true);
        AAction->setData(int(AAlign));
        alignments->addAction(AAction);
    };
    // AlignAbsolute makes left mean the left edge. Without it, Qt mirrors left and right in a
    // right-to-left paragraph.
    align(atalignleft, "atalignleft", QStringLiteral("左对齐"), Qt::AlignLeft | Qt::AlignAbsolute,
          QKeySequence(Qt::CTRL | Qt::Key_L));
    align(ataligncenter, "ataligncenter", QStringLiteral("居中"), Qt::AlignHCenter, QKeySequence(Qt::CTRL | Qt::Key_E));
    align(atalignright, "atalignright", QStringLiteral("右对齐"), Qt::AlignRight | Qt::AlignAbsolute,
          QKeySequence(Qt::CTRL | Qt::Key_R));
    action(atbullet, "atbullet", QStringLiteral("项目符号"), [this] {
        if (!FUpdating)
            ToggleBullet();
    });
    atbullet->setCheckable(true);
    action(atcut, "atcut", QStringLiteral("剪切"), [this] { Editor->cut(); }, QKeySequence::Cut);
    action(atcopy, "atcopy", QStringLiteral("复制"), [this] { Editor->copy(); }, QKeySequence::Copy);
    action(atpaste, "atpaste", QStringLiteral("粘贴"), [this] { Editor->paste(); }, QKeySequence::Paste);
    action(atundo, "atundo", QStringLiteral("撤销"), [this] { Editor->undo(); }, QKeySequence::Undo);
    action(atselectall, "atselectall", QStringLiteral("全选"), [this] { Editor->selectAll(); },
           QKeySequence::SelectAll);
    // The editor answers its own editing keys; the actions' keys are the
    // menu's hints and serve where the editor has no focus.
    for (QAction *edit : {atcut, atcopy, atpaste, atundo, atselectall})
        edit->setShortcutContext(Qt::WidgetShortcut);
    action(atfont, "atfont", QStringLiteral("字体..."), [this] { ChooseFont(); });
    action(atcolor, "atcolor", QStringLiteral("颜色..."), [this] { ChooseColor(); });
    action(atdeldiary, "atdeldiary", QStringLiteral("删除日记"), [this] { atdeldiaryExecute(); });
}

// The boxes made here are set by SelectionChange as well as by the user, and both ways emit the
// same signals, so their handlers test FUpdating first.
void TDiaryForm::CreateToolBar()
{
    QToolBar *file = addToolBar(QStringLiteral("文件"));
    file->setObjectName(QStringLiteral("tbrfile"));
    file->setMovable(false);
    file->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    file->addAction(atsave);
    file->addAction(atprint);
    file->addSeparator();
    for (QAction *edit : {atcut, atcopy, atpaste, atundo})
        file->addAction(edit);

    addToolBarBreak();
    QToolBar *format = addToolBar(QStringLiteral("格式"));
    format->setObjectName(QStringLiteral("tbrformat"));
    format->setMovable(false);
    format->setToolButtonStyle(Qt::ToolButtonTextOnly);
    cbxfontname = new QFontComboBox(format);
    cbxfontname->setObjectName(QStringLiteral("cbxfontname"));
    cbxfontname->setToolTip(QStringLiteral("字体"));
    format->addWidget(cbxfontname);
    edtfontsize = new QSpinBox(format);
    edtfontsize->setObjectName(QStringLiteral("edtfontsize"));
    // The range limits what the box shows, not what the text may have. A passage of 100 points
    // shows as 72 and keeps its size, because SelectionChange sets the box under FUpdating.
    edtfontsize->setRange(6, 72);
    edtfontsize->setToolTip(QStringLiteral("字号"));
    format->addWidget(edtfontsize);
    connect(cbxfontname, &QFontComboBox::currentFontChanged, this, [this](const QFont &AFont) {
        if (FUpdating)
            return;
        QTextCharFormat f;
        // Only the family is set, so a selection with mixed sizes and weights keeps them.
        f.setFontFamilies({AFont.family()});
        MergeFormat(f);
    });
    connect(edtfontsize, &QSpinBox::valueChanged, this, [this](int ASize) {
        if (FUpdating || ASize <= 0)
            return;
        QTextCharFormat f;
        f.setFontPointSize(ASize);
        MergeFormat(f);
    });
    format->addSeparator();
    for (QAction *toggle : {atbold, atitalic, atunderline})
        format->addAction(toggle);
    btnfontcolor = new QToolButton(format);
    btnfontcolor->setObjectName(QStringLiteral("btnfontcolor"));
    // The button mirrors this action, so the swatch that ShowColor puts on atcolor appears on the
    // button and in the menu alike.
    btnfontcolor->setDefaultAction(atcolor);
    btnfontcolor->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    format->addWidget(btnfontcolor);
    format->addSeparator();
    for (QAction *alignAction : {atalignleft, ataligncenter, atalignright, atbullet})
        format->addAction(alignAction);
}

// The menus hold the same QAction objects as the toolbar, so enabling or checking one shows in
// both places.
void TDiaryForm::CreateMenus()
{
    QMenu *file = menuBar()->addMenu(QStringLiteral("文件(&F)"));
    file->setObjectName(QStringLiteral("mnufile"));
    file->addAction(atsave);
    file->addAction(atprint);
    file->addSeparator();
    // Closing from the menu passes through closeEvent like any other close, so unsaved text is
    // asked about.
    QAction *close = file->addAction(QStringLiteral("关闭"), this, &QWidget::close);
    close->setObjectName(QStringLiteral("atclose"));
    QMenu *edit = menuBar()->addMenu(QStringLiteral("编辑(&E)"));
    edit->setObjectName(QStringLiteral("mnuedit"));
    for (QAction *action : {atundo, atcut, atcopy, atpaste})
        edit->addAction(action);
    edit->addSeparator();
    edit->addAction(atselectall);
    QMenu *format = menuBar()->addMenu(QStringLiteral("格式(&O)"));
    format->setObjectName(QStringLiteral("mnuformat"));
    format->addAction(atfont);
    format->addAction(atcolor);
    format->addSeparator();
    for (QAction *action : {atbold, atitalic, atunderline})
        format->addAction(action);
    format->addSeparator();
    for (QAction *action : {atalignleft, ataligncenter, atalignright, atbullet})
        format->addAction(action);

    auto *rows = new QMenu(GridDiary);
    rows->setObjectName(QStringLiteral("pmudiary"));
    rows->addAction(atdeldiary);
    GridDiary->SetPopupMenu(rows);
}

// The second call is needed when ADate is today: the constructor has already set FDiaryDate to
// today, so FollowCalendar would see no change and load nothing.
void TDiaryForm::InitForm(const TDateTime &ADate)
{
    CalendarDiary->SetDate(ADate.Date());
    OpenDiary(ADate);
}

// Compares file names, so a window is usable again once its book has been reopened, and counts as
// closed while a different book is open.
bool TDiaryForm::BookOpen() const
{
    const TGlobalObject *global = VtGlobalObject();
    return global && global->UniDB() && global->UniDB()->FileName() == FBookFile;
}

// An editor without text counts as nothing to save: leaving a day whose text was wiped keeps the
// stored entry. An explicit save through SaveNow does not ask this and writes the empty text.
bool TDiaryForm::HasUnsavedText() const
{
    return !Editor->toPlainText().isEmpty() && Editor->document()->isModified();
}

// Ends without punctuation, because each caller continues the sentence in its own way.
QString TDiaryForm::ClosedBookText() const
{
    return QStringLiteral("这篇日记所在的账簿“") + FileNameNoExt(FBookFile) + QStringLiteral("”已经关闭");
}

// The main window does the opening, and the file may have been moved or deleted since, so both are
// checked before the user is offered a reopening.
bool TDiaryForm::CanReopenBook() const
{
    return VtMainForm() && QFileInfo::exists(FBookFile);
}

// The order matters: the checks protect the call to the main window, and BookOpen afterwards
// confirms that the book now open really is this window's.
bool TDiaryForm::ReopenBook()
{
    return CanReopenBook() && VtMainForm()->OpenBook(FBookFile) && BookOpen();
}

// True means the book is open on return, either because it was or because the user agreed and the
// reopening worked. Callers stop without changing anything on false.
bool TDiaryForm::RequireBook()
{
    if (BookOpen())
        return true;
    if (!CanReopenBook()) {
        ShowMessageDlg(ClosedBookText() + QStringLiteral("，日记窗口不能再读写它。"), mtWarning, mbOK);
        return false;
    }
    return ShowMessageDlg(ClosedBookText() + QStringLiteral("。\n\n要重新打开这个账簿吗？"), mtConfirmation,
                          mbYes | mbNo)
               == mrYes
           && ReopenBook();
}

// True means the window may leave the day, or close when AClosing is set. False keeps the day and
// its text. Text is given up only when closing, and only after a question that says so.
bool TDiaryForm::SaveBeforeLeaving(bool AClosing)
{
    if (!HasUnsavedText())
        return true;
    // With the book closed there are three outcomes: it cannot be reopened and the text stays or
    // is given up, the user declines, or it is reopened and the save below runs.
    if (!BookOpen()) {
        const QString closed = ClosedBookText() + QStringLiteral("，日记还没有保存。\n\n");
        if (!CanReopenBook()) {
            // Nowhere to save: the text goes only when the user says so.
            if (!AClosing) {
                ShowMessageDlg(closed + QStringLiteral("这个账簿已经不能再打开，日记无法保存。"), mtWarning, mbOK);
                return false;
            }
            return ShowMessageDlg(closed + QStringLiteral("这个账簿已经不能再打开，关闭窗口后，未保存的内容将丢失。"
                                                          "要关闭吗？"),
                                  mtWarning, mbYes | mbNo)
                   == mrYes;
        }
        // When closing, No gives the text up, so Cancel is offered as the way to stay. When
        // changing days, No already means staying, and two buttons are enough.
        const int answer =
            AClosing ? ShowMessageDlg(closed + QStringLiteral("要重新打开这个账簿并保存吗？选“否”关闭窗口，"
                                                              "未保存的内容将丢失。"),
                                      mtConfirmation, mbYes | mbNo | mbCancel)
                     : ShowMessageDlg(closed + QStringLiteral("要重新打开这个账簿并保存吗？"), mtConfirmation,
                                      mbYes | mbNo);
        // No lets a closing window go without its text but keeps a window that was only changing
        // days.
        if (answer == mrNo)
            return AClosing;
        // Cancel, or a reopening that failed, keeps the window and its text.
        if (answer != mrYes || !ReopenBook())
            return false;
    }
    // Said here: a failure keeps the day (and an exception must not leave a
    // close half done).
    try {
        // Keeping the entry another window stored: a closing window goes
        // without its text, as the question said; a day being left stays.
        return SaveDiary() || AClosing;
    } catch (const std::exception &e) {
        VtHandleModelError(e);
        return false;
    }
}

// Saves whether or not the text was modified. If the user keeps the entry stored by another
// window, SaveDiary returns false and the text here stays marked as modified.
void TDiaryForm::SaveNow()
{
    if (!RequireBook())
        return;
    try {
        SaveDiary();
    } catch (const std::exception &e) {
        VtHandleModelError(e);
    }
}

void TDiaryForm::MoveMonth(int AMonths)
{
    // Asked before the year and month change, so a refusal leaves them in agreement with the list
    // on screen.
    if (!RequireBook())
        return;
    // Counting from day 1 works for any month length, and the year follows: December 2024 plus one
    // is January 2025.
    const QDate month = QDate(DiaryYear, DiaryMonth, 1).addMonths(AMonths);
    DiaryYear = month.year();
    DiaryMonth = month.month();
    LoadMonthDiary();
}

void TDiaryForm::FollowCalendar()
{
    // One move can arrive here through both calendar signals. The second finds the day already
    // open and returns; FFollowing stops the calls that SetDate may cause while a move is being
    // handled.
    if (FFollowing || CalendarDiary->Date() == FDiaryDate.Date())
        return;
    // A day that could not be left stays the calendar's day too.
    FFollowing = true;
    if (!OpenDiary(TDateTime::FromQDate(CalendarDiary->Date())))
        CalendarDiary->SetDate(FDiaryDate.Date());
    FFollowing = false;
}

bool TDiaryForm::OpenDiary(const TDateTime &ADate)
{
    // The save comes first and needs the old FDiaryDate, as SaveDiary stores under it. When
    // nothing was unsaved the book may still be closed, so RequireBook asks separately. Up to here
    // nothing has changed, and a false return leaves the old day whole.
    if (!SaveBeforeLeaving(false) || !RequireBook())
        return false;
    // Set before the calendar is moved: FollowCalendar then finds both dates equal and does not
    // start a second loading. The time of day is dropped, since entries are keyed by whole day
    // numbers.
    FDiaryDate = ADate.DateOnly();
    // The calendar marks the day being written, whichever way it was opened.
    CalendarDiary->SetDate(FDiaryDate.Date());
    TGlobalObject &global = VtRequireGlobal();
    TVtQueryPtr query = global.OpenSql(QStringLiteral("Select * from diary where diarydate=:diarydate"),
                                       QVariantList{qlonglong(FDiaryDate.DayNumber())});
    QString weather;
    // Clearing also empties the undo history, so undo cannot bring the text of the previous day
    // into this one.
    Editor->clear();
    if (!query->IsEmpty()) {
        // The column may come back as bytes or as text; both are brought to bytes, so the RTF test
        // and the HTML path have one form to deal with.
        const QVariant content = query->FieldByName(QStringLiteral("content")).Value();
        const QByteArray bytes = content.typeId() == QMetaType::QByteArray ? content.toByteArray()
                                                                             : content.toString().toUtf8();
        // An RTF entry loses its formatting here and is stored as HTML by the next save. A NULL
        // content leaves the editor empty.
        if (VtIsRtf(bytes))
            Editor->setPlainText(VtRtfToPlainText(bytes));
        else if (!content.isNull())
            Editor->setHtml(QString::fromUtf8(bytes));
        weather = query->FieldByName(QStringLiteral("weather")).AsString();
    }
    // Read through StoredEntry, not built from the values above, so that SaveDiary later compares
    // two results made in the same way.
    FLoadedEntry = StoredEntry();
    if (weather.isEmpty())
        weather = QStringLiteral("晴");
    // A box that is not editable ignores setCurrentText for a text it does not list, and would go
    // on showing the previous day's weather. The added item stays for the days opened later.
    if (CbxWeather->findText(weather) < 0)
        CbxWeather->addItem(weather);
    CbxWeather->setCurrentText(weather);
    // Filling the editor is not an edit. The status is refreshed by a direct call because the
    // document signals only a change of the flag.
    Editor->document()->setModified(false);
    ShowModified();
    SetCaption();
    SelectionChange();
    return true;
}

// Content and weather of the current day in one value for comparison: "<p>a</p>" with "雨" gives
// "<p>a</p>\n雨". No row gives nullopt, which differs from a row with both fields empty ("\n"), so
// an entry added or deleted elsewhere is noticed too.
std::optional<QByteArray> TDiaryForm::StoredEntry() const
{
    TVtQueryPtr query = VtRequireGlobal().OpenSql(QStringLiteral("Select * from diary where diarydate=:diarydate"),
                                                  QVariantList{qlonglong(FDiaryDate.DayNumber())});
    if (query->IsEmpty())
        return std::nullopt;
    const QVariant content = query->FieldByName(QStringLiteral("content")).Value();
    QByteArray entry = content.typeId() == QMetaType::QByteArray ? content.toByteArray() : content.toString().toUtf8();
    return entry + '\n' + query->FieldByName(QStringLiteral("weather")).AsString().toUtf8();
}

// Returns false only when the user keeps the entry another window stored; failures are thrown. The
// document's modified flag is not looked at.
bool TDiaryForm::SaveDiary()
{
    TGlobalObject &global = VtRequireGlobal();
    // The last guard before writing: entries are keyed by day alone, so saving into a different
    // open book would replace that book's entry for the day.
    if (global.UniDB()->FileName() != FBookFile)
        throw EVtError(QStringLiteral("这篇日记所在的账簿已经关闭，不能保存到另一个账簿。"));
    // Another window (or an earlier run) stored this day since the window
    // loaded it: replacing that entry silently would lose it.
    if (StoredEntry() != FLoadedEntry) {
        // Saving can be started for a window lying behind others, as by VtSaveDiaries, so it is
        // brought forward to show which text the question is about.
        raise();
        activateWindow();
        if (ShowMessageDlg(DayText(FDiaryDate)
                               + QStringLiteral("的日记在这个窗口打开后，已在别的窗口中修改并保存过。\n"
                                                "要用这个窗口的内容替换它吗？选“否”保留已保存的日记，"
                                                "这个窗口的内容不保存。"),
                           mtConfirmation, TMsgDlgButtons(mbYes | mbNo | mbDefaultNo))
            != mrYes)
            return false;
    }
    // toHtml keeps the formatting; the title is taken from the plain text, so no markup gets into
    // the list.
    const QByteArray content = Editor->toHtml().toUtf8();
    const QString title = DiaryTitle(Editor->toPlainText());
    const qlonglong day = FDiaryDate.DayNumber();
    // One transaction: a failure between the two statements would lose the
    // day's entry.
    VtInTrans(global, kUnit, QStringLiteral("TDiaryForm.SaveDiary"), [&] {
        // Delete and insert serve a new day and an existing one alike. The row is a new one and
        // its ID may differ, which is one reason the list is reloaded below.
        global.ExecSql(QStringLiteral("DELETE FROM diary WHERE diarydate=:diarydate"), QVariantList{day});
        global.ExecSql(QStringLiteral("insert into diary (diarydate,title,weather,content) values "
                                      "(:diarydate,:title,:weather,:content)"),
                       QVariantList{day, title, CbxWeather->currentText(), content});
    });
    // The entry just written becomes the new basis for comparison. Without this the next save
    // would take it for another window's and ask.
    FLoadedEntry = StoredEntry();
    SetCaption();
    Editor->document()->setModified(false);
    ShowModified();
    LoadMonthDiary();
    return true;
}

// Refills the list for DiaryYear and DiaryMonth, whatever day the editor shows, with the newest
// entry on top.
void TDiaryForm::LoadMonthDiary()
{
    const TDateTime first = TDateTime::Encode(DiaryYear, DiaryMonth, 1);
    const TDateTime last = first.AddMonths(1).AddDays(-1);
    // Both bounds are exclusive and lie one day outside the month. For February 2024 they are 31
    // January and 1 March, so the 1st and the 29th are both included.
    TVtQueryPtr query = VtRequireGlobal().OpenSql(
        QStringLiteral("Select * from diary where diarydate>:diarydate and diarydate<:d2 order by diarydate DESC"),
        QVariantList{qlonglong(first.DayNumber() - 1), qlonglong(last.DayNumber() + 1)});
    // Shrinking to the heading first drops the rows of the month shown before.
    GridDiary->SetRowCount(1);
    GridDiary->SetHeaders({QStringLiteral("编号"), QStringLiteral("日期"), QStringLiteral("标题")});
    GridDiary->SetRowCount(query->RecordCount() + 1);
    int row = 1;
    for (query->First(); !query->Eof(); query->Next(), ++row) {
        const qlonglong day = NullToInt(query->FieldByName(QStringLiteral("diarydate")).Value());
        GridDiary->SetCells(0, row, query->FieldByName(QStringLiteral("ID")).AsString());
        // The click handler turns this text back into a date, so it has to stay a form that
        // TextToDateTime reads.
        GridDiary->SetCells(1, row, TDateTime::FromDayNumber(day).ToDateText());
        GridDiary->SetCells(2, row, query->FieldByName(QStringLiteral("title")).AsString());
    }
    lbllist->setText(QStringLiteral("%1年%2月的日记").arg(DiaryYear).arg(DiaryMonth));
}

void TDiaryForm::atdeldiaryExecute()
{
    const int row = GridDiary->Row();
    // No selection, the heading row and a row without an ID are ignored.
    if (row <= 0 || row >= GridDiary->RowCount() || GridDiary->Cells(0, row).isEmpty())
        return;
    if (!RequireBook())
        return;
    TGlobalObject &global = VtRequireGlobal();
    // Taken from the grid before anything is saved, because SaveBeforeLeaving may refill the rows
    // and move the selection.
    const int id = GridDiary->Cells(0, row).toInt();
    // The day is asked from the book by ID. NULL means the row is already gone; it then counts as
    // another day's, and the open text is saved first.
    const QVariant day = global.SqlOneValue(QStringLiteral("SELECT diarydate FROM diary WHERE ID=:ID"), QVariantList{id});
    // Another day's entry goes: the open day's text is kept first. The open
    // day's own entry goes with what the editor holds of it.
    const bool openDay = !day.isNull() && NullToInt(day) == FDiaryDate.DayNumber();
    if (!openDay && !SaveBeforeLeaving(false))
        return;
    global.ExecSql(QStringLiteral("DELETE FROM diary WHERE ID=:ID"), QVariantList{id});
    LoadMonthDiary();
    // Clears the flag so that OpenDiary does not save the text of the deleted day back. If another
    // day's entry was deleted, the open text has been dealt with above.
    Editor->document()->setModified(false);
    OpenDiary(TDateTime::Today());
}

// Works on a clone, so the change of fonts does not touch the editor's text, its undo history or
// its modified flag.
void TDiaryForm::PrintDiary(QPrinter &APrinter)
{
    // The entry prints in the print font wherever it stands in the screen's
    // (the document's own, a family the text does not name): the screen's
    // CJK font shares the glyphs of ideographs with the radicals, and a PDF
    // names a shared glyph by the radical, so a reader would find "⼀" for
    // "一". A family the user chose for a passage stays.
    std::unique_ptr<QTextDocument> printed(Editor->document()->clone());
    const QString screen = printed->defaultFont().family();
    const QString family = VtThemePrintFontFamily();
    QFont base = printed->defaultFont();
    // Changing the default font covers text that names no family. Its size and style come from the
    // document's own default font.
    base.setFamilies({family});
    base.setFamily(family);
    printed->setDefaultFont(base);
    QTextCursor cursor(printed.get());
    for (QTextBlock block = printed->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            const QStringList named = format.fontFamilies().toStringList();
            // The first family of the list decides. Where a run has no list, the single family
            // property is tried; with neither, the name is empty and the run gets the print font.
            const QString own = !named.isEmpty() ? named.first() : format.stringProperty(QTextFormat::FontFamily);
            if (!own.isEmpty() && own != screen)
                continue;
            // Carries the family alone, so size, weight and colour of the run stay.
            QTextCharFormat printFamily;
            printFamily.setFontFamilies({family});
            cursor.setPosition(fragment.position());
            cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            cursor.mergeCharFormat(printFamily);
        }
    VtPrintThrough(APrinter, [&] {
        printed->print(&APrinter);
        return true;
    });
}

// Ignoring the event keeps the window open and makes close() return false, which VtCloseDiaries
// depends on.
void TDiaryForm::closeEvent(QCloseEvent *event)
{
    if (!SaveBeforeLeaving(true)) {
        event->ignore();
        return;
    }
    event->accept();
}

void TDiaryForm::keyPressEvent(QKeyEvent *event)
{
    // Escape counts only without modifier keys, and close() leads through closeEvent, so unsaved
    // text is still asked about.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        close();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void TDiaryForm::ShowModified()
{
    status1->setText(Editor->document()->isModified() ? QStringLiteral("修改") : QString());
}

void TDiaryForm::SetCaption()
{
    setWindowTitle(QStringLiteral("理财日记-") + DayText(FDiaryDate));
}

// Only the properties set in AFormat change. With a selection they go to the selected text;
// without one they apply to what is typed next at the cursor.
void TDiaryForm::MergeFormat(const QTextCharFormat &AFormat)
{
    QTextCursor cursor = Editor->textCursor();
    if (cursor.hasSelection())
        cursor.mergeCharFormat(AFormat);
    Editor->mergeCurrentCharFormat(AFormat);
}

// The list at the cursor decides the direction: inside one, the bullets go; otherwise the
// paragraphs of the selection become a bulleted list. The edit block makes the whole change a
// single undo step.
void TDiaryForm::ToggleBullet()
{
    QTextCursor cursor = Editor->textCursor();
    cursor.beginEditBlock();
    if (QTextList *list = cursor.currentList()) {
        // Off: every block of the selection leaves the list.
        const QTextBlock begin = Editor->document()->findBlock(cursor.selectionStart());
        const QTextBlock end = Editor->document()->findBlock(cursor.selectionEnd());
        for (QTextBlock block = begin; block.isValid(); block = block.next()) {
            list->remove(block);
            QTextBlockFormat format = block.blockFormat();
            // Leaving the list does not by itself put the paragraph back at the margin, so its
            // indent is reset.
            format.setIndent(0);
            QTextCursor(block).setBlockFormat(format);
            if (block == end)
                break;
        }
    } else {
        QTextListFormat format;
        format.setStyle(QTextListFormat::ListDisc);
        cursor.createList(format);
    }
    cursor.endEditBlock();
    // The click has already flipped the button's check mark; this sets it again from what the text
    // now is.
    SelectionChange();
}

void TDiaryForm::ChooseFont()
{
    QFontDialog dialog(Editor->currentFont(), this);
    if (VtExecModal(dialog) != QDialog::Accepted)
        return;
    QTextCharFormat format;
    // Unlike the single toggles, setFont sets the family, size, weight, italics and underline
    // together, so a mixed selection becomes uniform in all of them. The colour is not part of it.
    format.setFont(dialog.selectedFont());
    MergeFormat(format);
    SelectionChange();
}

void TDiaryForm::ChooseColor()
{
    QColorDialog dialog(Editor->textColor(), this);
    if (VtExecModal(dialog) != QDialog::Accepted || !dialog.selectedColor().isValid())
        return;
    ApplyColor(dialog.selectedColor());
}

void TDiaryForm::ApplyColor(const QColor &AColor)
{
    QTextCharFormat format;
    format.setForeground(AColor);
    MergeFormat(format);
    ShowColor(AColor);
}

void TDiaryForm::ShowColor(const QColor &AColor)
{
    // The colour item shows the chosen colour: the user's, not the theme's.
    QPixmap swatch(16, 16);
    // An invalid colour stands for text without a colour of its own; the swatch then shows the
    // palette's text colour.
    swatch.fill(AColor.isValid() ? AColor : palette().color(QPalette::Text));
    atcolor->setIcon(QIcon(swatch));
}

// Brings the toolbar, the check marks and the position display into line with the text at the
// cursor. It also runs after loading and after format changes made in code.
void TDiaryForm::SelectionChange()
{
    // Setting the font and size boxes fires their change handlers, which would otherwise write the
    // displayed values back into the text.
    FUpdating = true;
    const QTextCharFormat format = Editor->currentCharFormat();
    const QFont font = format.font();
    atbold->setChecked(font.bold());
    atitalic->setChecked(font.italic());
    atunderline->setChecked(font.underline());
    const QStringList families = format.fontFamilies().toStringList();
    // Text that names no family is drawn in the document's default font, so that is the one shown.
    cbxfontname->setCurrentFont(QFont(families.isEmpty() ? Editor->document()->defaultFont().family()
                                                         : families.first()));
    // A format without a size reports 0, and the default size is used. The box holds whole
    // numbers: 10.5 points show as 11, while the text keeps 10.5.
    const qreal size = format.fontPointSize() > 0 ? format.fontPointSize() : Editor->document()->defaultFont().pointSizeF();
    edtfontsize->setValue(qRound(size));
    ShowColor(format.foreground().style() != Qt::NoBrush ? format.foreground().color() : QColor());
    const Qt::Alignment alignment = Editor->alignment();
    // Left is the remaining case, so a justified paragraph also shows as left-aligned.
    if (alignment & Qt::AlignHCenter)
        ataligncenter->setChecked(true);
    else if (alignment & Qt::AlignRight)
        atalignright->setChecked(true);
    else
        atalignleft->setChecked(true);
    atbullet->setChecked(Editor->textCursor().currentList() != nullptr);
    const QTextCursor cursor = Editor->textCursor();
    // Qt counts both from 0, the display from 1: the start of the third paragraph shows 3 and 1.
    // Lines are paragraphs here, so a wrapped paragraph counts as one.
    status0->setText(QString::asprintf("行：%3d   列：%3d", cursor.blockNumber() + 1, cursor.positionInBlock() + 1));
    FUpdating = false;
    UpdateEditActions();
}

// Runs on cursor moves, on undo and copy signals and on clipboard changes, since what can be
// pasted may change while another program is in front.
void TDiaryForm::UpdateEditActions()
{
    const bool selected = Editor->textCursor().hasSelection();
    atcut->setEnabled(selected);
    atcopy->setEnabled(selected);
    atundo->setEnabled(Editor->document()->isUndoAvailable());
    atpaste->setEnabled(Editor->canPaste());
}

TDiaryForm *ShowDiaryForm(const TDateTime &ADate)
{
    // One window per day of a book: two would each store their whole text
    // over the other's.
    for (TDiaryForm *diary : DiaryWindows()) {
        // A window whose book is not the open one is passed over even for the same day, because
        // its text belongs to a different book.
        if (diary->BookOpen() && diary->DiaryDate() == ADate.DateOnly()) {
            diary->showNormal();
            diary->raise();
            diary->activateWindow();
            g_diaryForm = diary;
            return diary;
        }
    }
    // The pointer owns the window until it is shown: if loading the entry throws, the half-made
    // window is destroyed. After release it deletes itself on closing, so the caller must not
    // delete it.
    auto form = std::make_unique<TDiaryForm>();
    form->InitForm(ADate);
    form->show();
    g_diaryForm = form.get();
    return form.release();
}

TDiaryForm *DiaryForm()
{
    return g_diaryForm;
}

// Stops at the first window that cannot be saved and returns false; those before it stay saved.
// Windows of a book that is no longer open are skipped, as they have nothing to store in the
// current one.
bool VtSaveDiaries()
{
    for (TDiaryForm *diary : DiaryWindows())
        if (diary->BookOpen() && !diary->SaveBeforeLeaving(false))
            return false;
    return true;
}

// Covers windows of other books as well. The first one that stays open ends the loop with false;
// those closed before it stay closed.
bool VtCloseDiaries()
{
    for (TDiaryForm *diary : DiaryWindows())
        if (!diary->close())
            return false;
    return true;
}
