// The skin picker "换肤": six colour swatches, three to a row. The program
// has one theme; a skin is one of its six colour variants (the accent and a
// light background of the same hue), stored as the skin name.
#pragma once

#include "VtTheme.h"

#include <QFrame>
#include <QString>

// The skins and VtApplySkin are the theme's (ui/theme/VtTheme.h).
// Picks a skin: applies it, stores SkinMode 1 and the name in the
// preferences and saves them. False for a name that is no skin.
bool VtSaveSkinChoice(const QString &skinName);

class TSkinPickerForm : public QFrame
{
    Q_OBJECT
public:
    explicit TSkinPickerForm(QWidget *parent = nullptr);
    // The swatch buttons, named "btnSkin1".."btnSkin6".
};
