#include "SkinPickerFrm.h"

#include "VtProgram.h"

#include <QApplication>
#include <QGridLayout>
#include <QPalette>
#include <QToolButton>

namespace {

const TVtSkin kSkins[VtSkinCount] = {
    {QColor(21, 179, 253), "Office蓝"},   {QColor(164, 200, 162), "Office绿"}, {QColor(255, 230, 244), "Office粉"},
    {QColor(199, 201, 206), "Office银"},  {QColor(236, 175, 0), "Office黄"},   {QColor(98, 149, 255), "Office天蓝"},
};

// The palette of the theme as it was before any skin.
QPalette &BasePalette()
{
    static QPalette palette = QApplication::palette();
    return palette;
}

} // namespace

const TVtSkin *VtSkins()
{
    return kSkins;
}

bool VtApplySkin(const QString &skinName)
{
    for (const TVtSkin &skin : kSkins) {
        if (skinName != QString::fromUtf8(skin.Name))
            continue;
        QPalette palette = BasePalette();
        // A light swatch gives a darker accent so selected text stays readable.
        const QColor accent = skin.Color.lightness() > 170 ? skin.Color.darker(160) : skin.Color;
        palette.setColor(QPalette::Highlight, accent);
        palette.setColor(QPalette::Link, accent.darker(130));
        const QColor base = palette.color(QPalette::Window);
        const QColor window = QColor::fromHsl(skin.Color.hslHue() < 0 ? base.hslHue() : skin.Color.hslHue(),
                                              qMin(60, skin.Color.hslSaturation()), qMax(base.lightness(), 238));
        palette.setColor(QPalette::Window, window);
        palette.setColor(QPalette::Button, window);
        QApplication::setPalette(palette);
        return true;
    }
    return false;
}

bool VtSaveSkinChoice(const QString &skinName)
{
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
        swatch->setToolTip(QString::fromUtf8(kSkins[i].Name));
        QPixmap fill(64, 34);
        fill.fill(kSkins[i].Color);
        swatch->setIcon(QIcon(fill));
        swatch->setIconSize(fill.size());
        const QString name = QString::fromUtf8(kSkins[i].Name);
        connect(swatch, &QToolButton::clicked, this, [this, name] {
            VtSaveSkinChoice(name);
            close();
        });
        grid->addWidget(swatch, i / 3, i % 3);
    }
}
