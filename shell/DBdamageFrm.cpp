/*
 * Turns the failure to open a book file into a message and shows it in one small notice.
 * ShowDBdamageForm builds the notice, whose constructor takes the active file from the main
 * window's book and the raw reason from the program object, then lets VtBookFailureText word it,
 * with VtBookDamaged choosing between the damaged and the not-a-book wording. The shown form is
 * held in a global QPointer, which the next notice and the destructor both clear.
 */
#include "DBdamageFrm.h"
#include "VtTheme.h"

#include "VtDbReason.h"
#include "VtMainFrm.h"
#include "VtProgram.h"

#include <QAction>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

QPointer<TDBdamageForm> g_dbDamageForm;

const QString kReasonMark = QStringLiteral("错误原因：");

} // namespace

bool VtBookDamaged(const QString &fileName, const QString &reason)
{
    const QFileInfo info(fileName);
    // A missing or zero-length file never counts as damaged, whatever the reason says; only a file
    // with content and a reason other than "not a database" does.
    if (!info.isFile() || info.size() == 0)
        return false;
    return !reason.contains(VtNotADatabaseText());
}

QString VtBookFailureText(const QString &fileName, const QString &reason)
{
    QString technical = reason;
    const int mark = technical.indexOf(kReasonMark);
    // A reason already worded as "...错误原因：X" is cut to X, so the mark added below does not appear
    // twice.
    if (mark >= 0)
        technical = technical.mid(mark + kReasonMark.size());
    if (!QFileInfo(fileName).isFile())
        return QStringLiteral("账簿文件“") + fileName + QStringLiteral("”不存在。");
    if (!VtBookDamaged(fileName, technical))
        return QStringLiteral("“") + fileName + QStringLiteral("”不是账簿文件，或者不能用本软件的密钥打开。\n")
               + technical;
    return fileName + QStringLiteral("打开失败。") + kReasonMark + technical;
}

TDBdamageForm *DBdamageForm()
{
    return g_dbDamageForm;
}

void ShowDBdamageForm()
{
    if (TDBdamageForm *old = g_dbDamageForm) {
        // close() frees the old form later through the event loop; by then the global names the
        // new one, and the destructor's comparison leaves it alone.
        g_dbDamageForm = nullptr;
        old->close();
    }
    auto *form = new TDBdamageForm();
    g_dbDamageForm = form;
    form->show();
}

TDBdamageForm::TDBdamageForm(QWidget *parent) : QWidget(parent, Qt::Dialog | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("DBdamageForm"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("提示"));

    lblError = new QLabel(this);
    lblError->setObjectName(QStringLiteral("lblError"));
    lblError->setWordWrap(true);
    lblError->setTextFormat(Qt::PlainText);
    lblError->setTextInteractionFlags(Qt::TextSelectableByMouse);
    VtSetTextRole(lblError, QStringLiteral("error"));

    lblAdvice = new QLabel(
        QStringLiteral("您的账簿有可能因电脑掉电、死机、硬件故障等原因造成损坏，您可以尝试从备份文件恢复。"), this);
    lblAdvice->setObjectName(QStringLiteral("lblAdvice"));
    lblAdvice->setWordWrap(true);

    btnRestore = new QPushButton(QStringLiteral("恢复"), this);
    btnRestore->setObjectName(QStringLiteral("btnRestore"));
    connect(btnRestore, &QPushButton::clicked, this, &TDBdamageForm::btnRestoreClick);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnRestore);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblError);
    layout->addWidget(lblAdvice);
    layout->addLayout(buttons);
    setFixedWidth(420);

    if (const TVtProgram *program = VtProgramObject()) {
        const TVtMainForm *main = VtMainForm();
        const QString file = main && main->Book() ? main->Book()->ActiveBookFile() : QString();
        const QString reason = program->DBdamgeReason();
        lblError->setText(file.isEmpty() ? reason : VtBookFailureText(file, reason));
        // The advice to restore fits a damaged book; for another file it is
        // still the way to bring the book back.
        if (!file.isEmpty() && !VtBookDamaged(file, reason))
            lblAdvice->setText(QStringLiteral("如果这是您的账簿，您可以尝试从备份文件恢复。"));
    }

    // The height must follow the wrapped texts at the fixed width of 420 before the centring below
    // uses it.
    adjustSize();
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
    }
}

TDBdamageForm::~TDBdamageForm()
{
    if (g_dbDamageForm == this)
        g_dbDamageForm = nullptr;
}

void TDBdamageForm::btnRestoreClick()
{
    // Closing only schedules the deletion, so the handler may go on; it touches no member
    // afterwards.
    close();
    if (TVtMainForm *main = VtMainForm())
        main->actrestorefile->trigger();
}
