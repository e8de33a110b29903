/*
 * Turns the colour constants and font choice of the theme into application-wide Qt settings.
 * VtApplyTheme is the entry point and draws the font family and the style sheet from the other
 * functions.
 */
#include "VtTheme.h"

#include "DmUnit.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QStyle>
#include <QStyleFactory>

namespace {

// HexRgb leaves out the alpha byte, so 0xFFFFFFE1 becomes "#FFFFE1".
QString Hex(QRgb rgb)
{
    return QColor::fromRgb(rgb).name(QColor::HexRgb).toUpper();
}

} // namespace

QString VtThemeFontFamily()
{
    const QStringList families = QFontDatabase::families();
    for (const char *name : {"Noto Sans CJK SC", "WenQuanYi Micro Hei"}) {
        const QString family = QString::fromLatin1(name);
        if (families.contains(family))
            return family;
    }
    return GetDefaultFontName();
}

QString VtThemeStyleSheet()
{
    return QStringLiteral("#PnlTopHint { background-color: %1; border-bottom: 1px solid #D8D2A8; }\n"
                          "#PnlTopHint QToolButton#btnnoalert { color: #1F4E9A; }\n")
        .arg(Hex(VtThemeColor::InfoBackground));
}

void VtApplyTheme()
{
    // A null style skips only the style and palette; font and sheet are still applied.
    if (QStyle *fusion = QStyleFactory::create(QStringLiteral("Fusion"))) {
        QApplication::setStyle(fusion);
        QApplication::setPalette(fusion->standardPalette());
    }
    QFont font(VtThemeFontFamily(), VtThemeFontSize);
    QApplication::setFont(font);
    qApp->setStyleSheet(VtThemeStyleSheet());
}
