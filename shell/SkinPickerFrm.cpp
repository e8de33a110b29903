/*
 * Fills a popup with one colour swatch for each skin in the theme's table; a click applies that
 * skin, stores it in the preferences and closes the popup.
 */
#include "SkinPickerFrm.h"

#include "VtProgram.h"

#include <QApplication>
#include <QGridLayout>
#include <QPalette>
#include <QToolButton>

bool VtSaveSkinChoice(const QString &skinName)
{
    // Applying comes first, so a name that the theme refuses leaves the stored preferences
    // untouched.
    if (!VtApplySkin(skinName))
        return false;
    if (TVtProgram *program = VtProgramObject()) {
        program->SetSkinMode(1);
        program->SetSkinName(skinName);
        program->SaveIni();
    }
    return true;
}

TSkinPickerForm::TSkinPickerForm(QWidget *parent) : QFrame(parent, Qt::Popup)
{
    setObjectName(QStringLiteral("SkinPicker"));
    setFrameShape(QFrame::StyledPanel);
    auto *grid = new QGridLayout(this);
    grid->setSpacing(2);
    for (int i = 0; i < VtSkinCount; ++i) {
        auto *swatch = new QToolButton(this);
        swatch->setObjectName(QStringLiteral("btnSkin%1").arg(i + 1));
        swatch->setFixedSize(70, 40);
        swatch->setAutoRaise(true);
        swatch->setToolTip(QString::fromUtf8(VtSkins()[i].Name));
        QPixmap fill(64, 34);
        fill.fill(QColor::fromRgb(VtSkins()[i].Color));
        swatch->setIcon(QIcon(fill));
        swatch->setIconSize(fill.size());
        const QString name = QString::fromUtf8(VtSkins()[i].Name);
        // The name is captured by value, since the loop's local is gone when the click arrives.
        connect(swatch, &QToolButton::clicked, this, [this, name] {
            VtSaveSkinChoice(name);
            close();
        });
        // Index 4, for example, lands in row 1, column 1.
        grid->addWidget(swatch, i / 3, i % 3);
    }
}
