#include "VtThemeWords.h"

#include "VtWordWrap.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>

namespace {

// The text the rule made last, on the label: a paint that finds it there
// has nothing to do.
constexpr const char *kKeptProperty = "vtKeptWords";

bool Wanted(const QLabel *ALabel)
{
    if (!ALabel->wordWrap() || ALabel->text().isEmpty())
        return false;
    if (ALabel->textInteractionFlags() & (Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard))
        return false;
    const Qt::TextFormat format = ALabel->textFormat();
    return format == Qt::PlainText || (format == Qt::AutoText && !Qt::mightBeRichText(ALabel->text()));
}

void Keep(QLabel *ALabel)
{
    if (!Wanted(ALabel))
        return;
    const QString text = ALabel->text();
    if (text == ALabel->property(kKeptProperty).toString())
        return;
    const QString kept = VtKeepWordsWhole(text);
    ALabel->setProperty(kKeptProperty, kept);
    if (kept != text)
        ALabel->setText(kept);
}

// Watches the labels for a text set after they were polished.
class TWordKeeper : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject *AWatched, QEvent *AEvent) override
    {
        // Asked for its type, never taken for a label: a label being torn
        // down (its own class already gone) still reports events here.
        if (AEvent->type() == QEvent::Show || AEvent->type() == QEvent::Paint)
            if (auto *label = qobject_cast<QLabel *>(AWatched))
                Keep(label);
        return false;
    }
};

TWordKeeper *Keeper()
{
    static auto *keeper = new TWordKeeper(QCoreApplication::instance());
    return keeper;
}

} // namespace

void VtKeepLabelWords(QLabel *ALabel)
{
    if (!ALabel)
        return;
    ALabel->removeEventFilter(Keeper());
    ALabel->installEventFilter(Keeper());
    Keep(ALabel);
}
