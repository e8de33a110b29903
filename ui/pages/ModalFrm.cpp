#include "ModalFrm.h"

#include "VtTBXControlsEdit.h"
#include "VtCommandGate.h"

#include "VtDialogs.h"
#include "VtEnteredText.h"
#include "VtFormDisplay.h"
#include "VtGrid.h"
#include "VtHintballoon.h"
#include "VtTheme.h"
#include "VtUiServices.h"

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QAbstractItemView>
#include <QTabBar>
#include <QTabWidget>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QLoggingCategory>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

Q_DECLARE_LOGGING_CATEGORY(lcUi)

namespace {

TVtDialogRunner &Runner()
{
    static TVtDialogRunner runner;
    return runner;
}

bool IsCjk(QChar c)
{
    const ushort u = c.unicode();
    return (u >= 0x4E00 && u <= 0x9FFF) || (u >= 0x3400 && u <= 0x4DBF);
}

// A label text as it is shown: the spacing a design puts between the
// characters of a short caption ("日　　期", "客 户 号") dropped, one closing
// "：". Blank stays blank.
QString TidyLabelText(const QString &AText)
{
    QString text = AText.trimmed();
    while (text.endsWith(QLatin1Char(':')) || text.endsWith(QChar(0xFF1A)))
        text.chop(1);
    text = text.trimmed();
    if (text.isEmpty())
        return QString();
    // a question or a sentence is no caption: as written
    if (text.endsWith(QChar(0xFF1F)) || text.endsWith(QChar(0xFF01)) || text.endsWith(QChar(0x3002))
        || text.endsWith(QLatin1Char('?')) || text.endsWith(QLatin1Char('!')))
        return AText;
    QString out;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isSpace() || c == QChar(0x3000)) {
            int j = i;
            while (j < text.size() && (text.at(j).isSpace() || text.at(j) == QChar(0x3000)))
                ++j;
            // spacing inside a caption goes; a space between words stays
            if (!(i > 0 && j < text.size() && (IsCjk(text.at(i - 1)) || IsCjk(text.at(j)))))
                out += QLatin1Char(' ');
            i = j - 1;
            continue;
        }
        out += c;
    }
    return out + QChar(0xFF1A);
}

// The mark a design writes in front of a caption: "*" for a required field,
// "+", "-" and "=" for the terms of a sum ("+税费", "-税费" where a sale's
// fee is taken off, "=总金额"); 0 for none.
QChar LeadingMark(const QString &AText)
{
    const QString text = AText.trimmed();
    if (text.size() < 2)
        return QChar();
    switch (text.at(0).unicode()) {
    case '*': case 0xFF0A: return QLatin1Char('*');
    case '+': case 0xFF0B: return QLatin1Char('+');
    case '-': case 0xFF0D: case 0x2212: return QLatin1Char('-');
    case '=': case 0xFF1D: return QLatin1Char('=');
    default: return QChar();
    }
}

// The mark of a caption and the caption without it: a mark in front, or a
// required mark written after the caption ("账户名称：*"), which would
// otherwise be shown as "账户名称：*：".
QChar TakeMark(const QString &AText, QString &ARest)
{
    ARest = AText.trimmed();
    const QChar lead = LeadingMark(ARest);
    if (!lead.isNull()) {
        ARest.remove(0, 1);
        return lead;
    }
    if (ARest.size() >= 2 && (ARest.endsWith(QLatin1Char('*')) || ARest.endsWith(QChar(0xFF0A)))) {
        ARest.chop(1);
        return QLatin1Char('*');
    }
    return QChar();
}

// One look for the labels of every form layout of a dialog: the text tidied
// (TidyLabelText), and a mark taken out of the text into a narrow column of
// its own at the left edge of the labels, so the captions keep one right
// edge and the marks one left edge. With a mark anywhere, the label columns
// of the dialog's forms share one width, so stacked forms stay aligned. A
// label keeps its mark (the property vtFormMark) until its text is set again.
void TidyFormLabels(QWidget *ARoot)
{
    constexpr const char *kMarkProperty = "vtFormMark";
    constexpr const char *kShownProperty = "vtFormText";
    const QString markName = QStringLiteral("lblFormMark");
    QList<QLabel *> labels;
    bool anyMark = false;
    for (QFormLayout *form : ARoot->findChildren<QFormLayout *>()) {
        for (int row = 0; row < form->rowCount(); ++row) {
            QLayoutItem *item = form->itemAt(row, QFormLayout::LabelRole);
            auto *label = item ? qobject_cast<QLabel *>(item->widget()) : nullptr;
            if (!label || label->textFormat() == Qt::RichText || Qt::mightBeRichText(label->text()))
                continue;
            // A text set since the last pass brings its own mark (or none).
            if (label->text() != label->property(kShownProperty).toString()) {
                QString text;
                const QChar mark = TakeMark(label->text(), text);
                label->setProperty(kMarkProperty, mark.isNull() ? QString() : QString(mark));
                const QString tidy = TidyLabelText(text);
                label->setProperty(kShownProperty, tidy);
                if (tidy != label->text())
                    label->setText(tidy);
            }
            anyMark = anyMark || !label->property(kMarkProperty).toString().isEmpty();
            labels << label;
        }
    }
    if (!anyMark) {
        // marks gone since the last pass: the labels back to plain
        bool hadMarks = false;
        for (QLabel *label : labels)
            hadMarks = label->findChild<QLabel *>(markName, Qt::FindDirectChildrenOnly) || hadMarks;
        for (QLabel *label : labels) {
            if (!hadMarks)
                break;
            delete label->layout();
            delete label->findChild<QLabel *>(markName, Qt::FindDirectChildrenOnly);
            label->setContentsMargins(0, 0, 0, 0);
            label->setMinimumWidth(0);
        }
        return;
    }
    // The marks' column: as wide as the widest mark, at the left of every
    // label, which all span the label column.
    int slot = 0;
    for (const QChar m : {QLatin1Char('*'), QLatin1Char('+'), QLatin1Char('=')})
        slot = qMax(slot, labels.first()->fontMetrics().horizontalAdvance(m));
    slot += VtThemeMetric::Spacing;
    int widest = 0;
    for (QLabel *label : labels) {
        label->setContentsMargins(slot, 0, 0, 0);
        label->setMinimumWidth(0);
        widest = qMax(widest, label->sizeHint().width());
    }
    for (QLabel *label : labels) {
        label->setMinimumWidth(widest);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        const QString mark = label->property(kMarkProperty).toString();
        auto *markLabel = label->findChild<QLabel *>(markName, Qt::FindDirectChildrenOnly);
        if (mark.isEmpty()) {
            delete label->layout();
            delete markLabel;
            continue;
        }
        if (!markLabel) {
            // a layout of the label's own keeps the mark at its left edge,
            // centred on the caption, whatever height the row gives it
            markLabel = new QLabel(label);
            markLabel->setObjectName(markName);
            markLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            label->setAttribute(Qt::WA_LayoutOnEntireRect); // not inside the margin kept for it
            auto *row = new QHBoxLayout(label);
            row->setSizeConstraint(QLayout::SetNoConstraint);
            row->setContentsMargins(0, 0, 0, 0);
            row->addWidget(markLabel);
            row->addStretch(1);
        }
        markLabel->setText(mark);
    }
}

// The free height of the dialog's screen for the dialog itself, without
// the window manager's frame.
int ScreenRoom(const QWidget *dialog)
{
    const QScreen *screen = dialog->screen();
    if (!screen)
        return QWIDGETSIZE_MAX;
    int frameHeight = dialog->frameGeometry().height() - dialog->height();
    // Before its first show a window has no frame yet: its title bar's.
    if (frameHeight <= 0)
        frameHeight = dialog->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, dialog);
    return screen->availableGeometry().height() - frameHeight;
}

// Qt sizes a window whose layout wraps text to at most two thirds of its
// screen, which on a small screen (or at 150 %) leaves a dialog narrower
// than its fields and sentences ask for, cutting them: the dialog takes the
// width its content asks for, up to the screen's.
void WidenToContent(QWidget *dialog)
{
    QLayout *frame = dialog->layout();
    const QScreen *screen = dialog->screen();
    if (!frame || !screen)
        return;
    const int frameWidth = std::max(0, dialog->frameGeometry().width() - dialog->width());
    const int room = screen->availableGeometry().width() - frameWidth;
    const int wanted = std::min(std::max(frame->sizeHint().width(), frame->totalMinimumSize().width()), room);
    if (wanted > dialog->width())
        dialog->resize(wanted, dialog->height());
}

// A window's layout gives a word-wrapped text the height it needs at the
// window's width only while the window is at least that high; Qt sizes a
// dialog once, by its size hint, and never grows it for a text that wraps
// onto more lines. So the dialog grows itself, up to the screen's free
// height.
void FitWrappedText(QWidget *dialog)
{
    QLayout *frame = dialog->layout();
    if (!frame || !frame->hasHeightForWidth())
        return;
    const int needed = std::min(frame->totalHeightForWidth(dialog->width()), ScreenRoom(dialog));
    if (needed > dialog->height())
        dialog->resize(dialog->width(), needed);
}

// The scroll area the content moved into once the dialog was too high, or
// none.
QScrollArea *ContentScroll(const TModalForm *form)
{
    return form->FrmBackGround->findChild<QScrollArea *>(QStringLiteral("TitleBarScroll"),
                                                         Qt::FindDirectChildrenOnly);
}

// A dialog higher than its screen (a long form at 150 %, a fold opened on a
// small screen) would put its buttons out of reach: its content scrolls
// instead, above the button bar, which stays where it is. Once it scrolls,
// it keeps scrolling.
void ScrollTallContent(TModalForm *form)
{
    if (ContentScroll(form) || !form->layout())
        return;
    const int room = ScreenRoom(form);
    // Wrapped sentences count at the width the dialog has: their minimum
    // alone is one line each.
    int needed = form->layout()->totalMinimumSize().height();
    if (form->layout()->hasHeightForWidth())
        needed = std::max(needed, form->layout()->totalHeightForWidth(form->width()));
    if (needed <= room)
        return;
    auto *inner = static_cast<QBoxLayout *>(form->FrmBackGround->layout());
    const int at = inner->indexOf(form->TitleBar);
    if (at < 0)
        return;
    auto *scroll = new QScrollArea(form->FrmBackGround);
    scroll->setObjectName(QStringLiteral("TitleBarScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    inner->removeWidget(form->TitleBar);
    scroll->setWidget(form->TitleBar);
    inner->insertWidget(at, scroll, 1);
    // As wide as the content and its scroll bar, so nothing is cut at the side.
    scroll->setMinimumWidth(form->TitleBar->minimumSizeHint().width()
                            + scroll->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scroll));
    form->TitleBar->show();
    // The dialog's minimum follows the scrolling content, no longer all of it.
    // The dialog keeps the minimum width it was given, which Qt's layout does
    // not raise, and the frame's size is cached until its own layout runs:
    // so the dialog is told outright to stay as wide as the content and its
    // bar, or the bar would lie just past its right edge.
    form->FrmBackGround->updateGeometry();
    form->FrmBackGround->layout()->activate();
    form->layout()->invalidate();
    form->layout()->activate();
    const int wide = std::max(form->layout()->totalMinimumSize().width(), scroll->minimumWidth());
    form->setMinimumWidth(std::max(form->minimumWidth(), wide));
    form->resize(std::max(form->width(), wide), room);
}

// A dialog given a size of its own (a wizard's pages) higher than its
// screen's free height would put its button bar below the screen: it gives
// up the height its content does not need (Qt keeps it at least at its
// layout's minimum; content higher than the screen then scrolls).
void ShrinkToScreen(QWidget *dialog)
{
    const int room = ScreenRoom(dialog);
    if (dialog->height() > room)
        dialog->resize(dialog->width(), room);
}

// A window grown while shown keeps its top left corner, so its bottom (the
// button bar) can end below the screen: the frame is moved back inside the
// screen's free area.
void KeepFrameOnScreen(QWidget *dialog)
{
    const QScreen *screen = dialog->screen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QRect frame = dialog->frameGeometry();
    QPoint to = frame.topLeft();
    if (frame.bottom() > area.bottom())
        to.setY(area.bottom() - frame.height() + 1);
    if (frame.right() > area.right())
        to.setX(area.right() - frame.width() + 1);
    to.setX(std::max(to.x(), area.left()));
    to.setY(std::max(to.y(), area.top()));
    if (to != frame.topLeft())
        dialog->move(to);
}

} // namespace

TModalForm::TModalForm(QWidget *parent) : QDialog(parent)
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setModal(true);
    installEventFilter(this);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    FrmBackGround = new QFrame(this);
    FrmBackGround->setObjectName(QStringLiteral("FrmBackGround"));
    FrmBackGround->setFrameShape(QFrame::NoFrame);
    outer->addWidget(FrmBackGround);

    auto *inner = new QVBoxLayout(FrmBackGround);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->setSpacing(0);
    TitleBar = new QWidget(FrmBackGround);
    TitleBar->setObjectName(QStringLiteral("TitleBar"));
    // The content keeps the dialog margin whatever layout a dialog puts on
    // it (the style gives that layout none of its own).
    TitleBar->setProperty(VtThemeProperty::Frame, QStringLiteral("dialog"));
    TitleBar->setContentsMargins(VtThemeMetric::DialogMargin, VtThemeMetric::DialogMargin, VtThemeMetric::DialogMargin,
                                 VtThemeMetric::DialogMargin);
    inner->addWidget(TitleBar, 1);
    setMinimumWidth(VtThemeMetric::DialogMinWidth);

    athelp = new QAction(this);
    athelp->setObjectName(QStringLiteral("athelp"));
    athelp->setShortcut(QKeySequence::HelpContents);
    athelp->setShortcutContext(Qt::WindowShortcut);
    addAction(athelp);
    connect(athelp, &QAction::triggered, this, &TModalForm::athelpExecute);

    HintBalloon = new TVtHintBalloonControl(this);
}

TModalForm::~TModalForm()
{
    // A dialog destroyed while shown is hidden by QDialog's own destructor,
    // after every part built on this one is gone; the field losing the focus
    // then still reports its change. Nothing of those parts may hear it.
    for (QObject *child : findChildren<QObject *>())
        disconnect(child, nullptr, this, nullptr);
}

void TModalForm::SetFormTitle(const QString &AStr)
{
    setWindowTitle(AStr);
}

QDialogButtonBox *TModalForm::AddButtonBar(bool ACancel)
{
    if (FButtonBar)
        return FButtonBar;
    FButtonBar = new QDialogButtonBox(FrmBackGround);
    FButtonBar->setObjectName(QStringLiteral("ButtonBar"));
    FButtonBar->setContentsMargins(VtThemeMetric::DialogMargin, 0, VtThemeMetric::DialogMargin,
                                   VtThemeMetric::DialogMargin);
    QPushButton *ok = FButtonBar->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setDefault(true);
    ok->setAutoDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] {
        if (CheckTypedFields())
            OkClicked();
    });
    if (ACancel) {
        QPushButton *cancel = FButtonBar->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
        cancel->setObjectName(QStringLiteral("btnCancel"));
        cancel->setAutoDefault(false);
        connect(cancel, &QPushButton::clicked, this, &TModalForm::reject);
    }
    static_cast<QVBoxLayout *>(FrmBackGround->layout())->addWidget(FButtonBar);
    return FButtonBar;
}

QPushButton *TModalForm::OkButton() const
{
    return FButtonBar ? FButtonBar->findChild<QPushButton *>(QStringLiteral("btnOK")) : nullptr;
}

QPushButton *TModalForm::CancelButton() const
{
    return FButtonBar ? FButtonBar->findChild<QPushButton *>(QStringLiteral("btnCancel")) : nullptr;
}

QFormLayout *TModalForm::NewFormLayout()
{
    auto *form = new QFormLayout(TitleBar);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    return form;
}

void TModalForm::FitToScreen()
{
    QLayout *frame = layout();
    if (!isVisible() || !frame)
        return;
    VtSettleLayouts(this);
    const int room = ScreenRoom(this);
    if (QScrollArea *scroll = ContentScroll(this)) {
        // The bar and margins as they are, and the whole content, up to the room.
        int whole = TitleBar->sizeHint().height();
        if (TitleBar->hasHeightForWidth())
            whole = std::max(whole, TitleBar->heightForWidth(scroll->viewport()->width()));
        resize(width(), std::min(height() - scroll->height() + whole, room));
    } else {
        // What the content asks for at the dialog's width, as Qt sizes it at
        // the first show (never narrower than it is: a width it was given
        // stays).
        const QSize least = frame->totalMinimumSize();
        const int wide = std::max(width(), least.width());
        int high = std::max(frame->totalSizeHint().height(), least.height());
        if (frame->hasHeightForWidth())
            high = std::max(high, frame->totalHeightForWidth(wide));
        resize(wide, std::min(high, room));
        ScrollTallContent(this);
    }
    FitWrappedText(this);
    KeepFrameOnScreen(this);
}

void VtSettleLayouts(QWidget *dialog)
{
    std::vector<std::pair<int, QLayout *>> layouts;
    for (QWidget *w : dialog->findChildren<QWidget *>()) {
        if (!w->layout() || w->window() != dialog)
            continue;
        int depth = 0;
        for (QWidget *p = w; p != dialog; p = p->parentWidget())
            ++depth;
        layouts.emplace_back(depth, w->layout());
    }
    std::stable_sort(layouts.begin(), layouts.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    for (const auto &level : layouts)
        level.second->activate();
    if (dialog->layout())
        dialog->layout()->activate();
}

void VtGrowWindow(QWidget *AWindow, const QSize &ALack)
{
    if (!AWindow || !AWindow->isWindow())
        return;
    const QSize lack = ALack.expandedTo(QSize(0, 0));
    if (lack.isNull())
        return;
    int high = AWindow->height() + lack.height();
    int wide = AWindow->width() + lack.width();
    if (AWindow->isVisible()) {
        high = std::min(high, std::max(AWindow->height(), ScreenRoom(AWindow)));
        if (const QScreen *screen = AWindow->screen()) {
            const int frameWidth = std::max(0, AWindow->frameGeometry().width() - AWindow->width());
            wide = std::min(wide, std::max(AWindow->width(), screen->availableGeometry().width() - frameWidth));
        }
    }
    if (wide == AWindow->width() && high == AWindow->height())
        return;
    AWindow->resize(wide, high);
    if (AWindow->isVisible())
        KeepFrameOnScreen(AWindow);
}

void TModalForm::OkClicked()
{
    accept();
}

QString VtFormLabel(const QString &AText)
{
    // A leading mark stays in front; the dialog moves it into the marks'
    // column when it is shown.
    QString text;
    const QChar mark = TakeMark(AText, text);
    if (!mark.isNull())
        return QString(mark) + TidyLabelText(text);
    return TidyLabelText(AText);
}

namespace {
// The watch of the field refused last (its connections go with it).
constexpr char kErrorWatch[] = "vtErrorWatch";
} // namespace

void TModalForm::HintError(QWidget *AControl, const QString &AHintStr)
{
    if (!AControl)
        return;
    ClearErrorMark();
    // The field itself says what is wrong with it until the user types into it.
    VtSetErrorMark(AControl, true);
    FErrorField = AControl;
    AControl->installEventFilter(this);
    if (QWidget *proxy = AControl->focusProxy())
        proxy->installEventFilter(this);
    AControl->setFocus(Qt::OtherFocusReason);
    FErrorBalloon = HintBalloon->ShowFieldHintBalloon(bmtError, QStringLiteral("错误"), AHintStr, AControl);
    // A correction that comes by no key typed into the field (a pick from
    // its list or calculator, a grid cell's own control) takes the mark and
    // the balloon away too: they follow what the field holds.
    auto *watch = new QObject(this);
    watch->setObjectName(QLatin1String(kErrorWatch));
    const auto mended = [this] { ClearErrorMark(); };
    if (auto *edit = qobject_cast<QLineEdit *>(AControl))
        connect(edit, &QLineEdit::textChanged, watch, mended);
    else if (auto *view = qobject_cast<QAbstractItemView *>(AControl); view && view->model())
        connect(view->model(), &QAbstractItemModel::dataChanged, watch, mended);
}

bool TModalForm::CheckTypedFields()
{
    QString error;
    if (QWidget *field = VtFirstRefusedField(this, &error)) {
        HintError(field, error);
        return false;
    }
    return true;
}

void TModalForm::HintGridError(VtGrid *AGrid, int ACol, int ARow, const QString &AHintStr)
{
    AGrid->setCurrentCell(ARow - 1, ACol);
    AGrid->ScrollToRow(ARow);
    HintError(AGrid, AHintStr);
}

bool TModalForm::CheckGridAmount(VtGrid *AGrid, int ACol, int ARow)
{
    QString error;
    if (AGrid->CellAmount(ACol, ARow, &error))
        return true;
    HintGridError(AGrid, ACol, ARow, error);
    return false;
}

QWidget *VtFirstRefusedField(QWidget *AParent, QString *AError)
{
    for (TVtTBXMaskEdit *field : AParent->findChildren<TVtTBXMaskEdit *>()) {
        if (!field->isVisibleTo(AParent) || !field->isEnabled() || field->isReadOnly())
            continue;
        const QString error = field->CommitTypedText();
        if (!error.isEmpty()) {
            if (AError)
                *AError = error;
            return field;
        }
    }
    return nullptr;
}

void VtRefuseTypedText(QWidget *AField, const QString &AError)
{
    if (!AField)
        return;
    if (auto *form = qobject_cast<TModalForm *>(AField->window())) {
        form->HintError(AField, AError);
        return;
    }
    // A field outside any dialog: one balloon helper for all of them, living
    // as long as the program.
    static auto *balloons = new TVtHintBalloonControl(QCoreApplication::instance());
    balloons->ShowFieldHintBalloon(bmtError, QStringLiteral("错误"), AError, AField);
}

void TModalForm::HintInfo(QWidget *AControl, const QString &AHintStr)
{
    if (!AControl)
        return;
    HintBalloon->ShowFieldHintBalloon(bmtInfo, QStringLiteral("提示"), AHintStr, AControl);
}

void TModalForm::ClearErrorMark()
{
    if (FErrorField) {
        VtSetErrorMark(FErrorField, false);
        FErrorField->removeEventFilter(this);
        if (QWidget *proxy = FErrorField->focusProxy())
            proxy->removeEventFilter(this);
    }
    FErrorField = nullptr;
    delete findChild<QObject *>(QLatin1String(kErrorWatch), Qt::FindDirectChildrenOnly);
    if (FErrorBalloon)
        FErrorBalloon->OnFormClick();
    FErrorBalloon = nullptr;
}

void TModalForm::showEvent(QShowEvent *event)
{
    // Captions set after the first polish (a type change, a second show).
    TidyFormLabels(this);
    // Sized before the base places the dialog on the screen.
    if (!property("vtWidened").toBool()) {
        setProperty("vtWidened", true);
        WidenToContent(this);
    }
    ShrinkToScreen(this);
    ScrollTallContent(this);
    FitWrappedText(this);
    QDialog::showEvent(event);
    // Commands of a later layer that registered since the dialog was built.
    VtRecheckCommandGates(this);
    // A dialog opens with the focus on its first field (never a button or
    // a tab strip), unless it chose another; typing goes there at once.
    if (!focusWidget()) {
        for (QWidget *w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
            if (w->window() != this || !(w->focusPolicy() & Qt::TabFocus) || !w->isEnabled()
                || !w->isVisibleTo(this) || qobject_cast<QAbstractButton *>(w) || qobject_cast<QTabBar *>(w)
                || qobject_cast<QTabWidget *>(w))
                continue;
            w->setFocus(Qt::TabFocusReason);
            break;
        }
    }
}

bool TModalForm::eventFilter(QObject *watched, QEvent *event)
{
    // Before the first show sizes the dialog: its labels as they are shown.
    if (watched == this && event->type() == QEvent::Polish) {
        TidyFormLabels(this);
        VtCleanTypedTextIn(this);
    }
    // A text that wraps onto more lines later (a caption set after the
    // show, a panel shown) asks for a new layout first.
    if (watched == this && event->type() == QEvent::LayoutRequest && isVisible())
        FitWrappedText(this);
    if (event->type() == QEvent::KeyPress && FErrorField
        && (watched == FErrorField || watched == FErrorField->focusProxy())) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Enter and Escape act on the dialog; any other key is the user
        // mending the field.
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter && key->key() != Qt::Key_Escape
            && key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab)
            ClearErrorMark();
    }
    return QDialog::eventFilter(watched, event);
}

void TModalForm::ShowHelpTopic()
{
    ::ShowHelpTopic(TopicID);
}

void TModalForm::athelpExecute()
{
    ShowHelpTopic();
}

void TModalForm::ShowPage(TPageTag AFormTag, int ABusinessTag, const QString &AParamTag, const QString &ALongParam)
{
    TVtPageDisplay *host = VtMainPageDisplay();
    if (!host) {
        qCDebug(lcUi) << "no main page host; cannot show page" << VtEnumName(AFormTag);
        return;
    }
    host->AddFormEx(AFormTag, ABusinessTag, AParamTag, ALongParam);
}

void TModalForm::reject()
{
    done(mrCancel);
}

void TModalForm::accept()
{
    done(mrOk);
}

TVtDialogRunner SetVtDialogRunner(TVtDialogRunner runner)
{
    TVtDialogRunner previous = std::move(Runner());
    Runner() = std::move(runner);
    return previous;
}

int VtExecModal(QDialog &dialog)
{
    if (Runner())
        return Runner()(dialog);
    return dialog.exec();
}
