#include "DBdamageFrm.h"
#include "VtTheme.h"

#include "VtMainFrm.h"
#include "VtProgram.h"

#include <QAction>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

QPointer<TDBdamageForm> g_dbDamageForm;

} // namespace

TDBdamageForm *DBdamageForm()
{
    return g_dbDamageForm;
}

void ShowDBdamageForm()
{
    if (TDBdamageForm *old = g_dbDamageForm) {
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

    if (const TVtProgram *program = VtProgramObject())
        lblError->setText(program->DBdamgeReason());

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
    close();
    if (TVtMainForm *main = VtMainForm())
        main->actrestorefile->trigger();
}
