#include "VtTest.h"

#include "VtGrid.h"
#include "VtTheme.h"
#include "ModalFrm.h"

#include <QVBoxLayout>
#include <QLineEdit>
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTableWidget>
#include <QMenu>
#include <QImage>
#include <QPushButton>
#include <QHBoxLayout>
#include <QToolButton>

namespace {

// WCAG contrast ratio of two colours.
double Luminance(QColor c)
{
    auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

double Contrast(QColor a, QColor b)
{
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

class TestHouseStyle : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { VtApplyTheme(); }

    // The look lives in the theme: no other source writes a colour, a style
    // sheet or a palette of its own.
    void noColourOutsideTheTheme()
    {
        const QDir root(QStringLiteral(VT_SOURCE_ROOT));
        // Files that write colours into something other than a screen.
        const QStringList exempt{
            QStringLiteral("ui/theme/VtTheme.h"), QStringLiteral("ui/theme/VtTheme.cpp"),
            // the exported sheet's own formatting (an HTML document for a spreadsheet)
            QStringLiteral("ui/grid/VtExcel.cpp"),
        };
        const QList<QRegularExpression> patterns{
            QRegularExpression(QStringLiteral("\\bsetStyleSheet\\s*\\(")),
            QRegularExpression(QStringLiteral("\\bsetPalette\\s*\\(")),
            QRegularExpression(QStringLiteral("QColor\\s*\\(\\s*(\\d|Qt::|\"#|QStringLiteral)")),
            QRegularExpression(QStringLiteral("QColor::fromRgb\\s*\\(\\s*(\\d|0x)")),
            QRegularExpression(QStringLiteral("\"[^\"]*#[0-9A-Fa-f]{6}\\b")),
            QRegularExpression(QStringLiteral(
                "\\bQt::(red|green|blue|black|white|gray|darkGray|lightGray|yellow|cyan|magenta|darkRed|"
                "darkGreen|darkBlue|darkYellow|darkCyan|darkMagenta)\\b")),
        };
        QStringList offences;
        for (const char *folder : {"core", "ledger", "shell", "ui", "tools"}) {
            QDirIterator it(root.filePath(QString::fromLatin1(folder)), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                            QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString path = it.next();
                const QString rel = root.relativeFilePath(path);
                if (exempt.contains(rel))
                    continue;
                QFile file(path);
                QVERIFY(file.open(QIODevice::ReadOnly));
                int line = 0;
                for (const QByteArray &raw : file.readAll().split('\n')) {
                    ++line;
                    const QString text = QString::fromUtf8(raw).trimmed();
                    if (text.startsWith(QLatin1String("//")))
                        continue;
                    for (const QRegularExpression &re : patterns) {
                        if (re.match(text).hasMatch()) {
                            offences << QStringLiteral("%1:%2: %3").arg(rel).arg(line).arg(text);
                            break;
                        }
                    }
                }
            }
        }
        QVERIFY2(offences.isEmpty(), qPrintable(offences.join(QLatin1Char('\n'))));
    }

    // A negative amount stays readable on every background a row can have.
    void negativeRedReadsOnEveryRow_data()
    {
        QTest::addColumn<QRgb>("background");
        QTest::newRow("plain") << VtThemeColor::GridBandEven;
        QTest::newRow("stripe") << VtThemeColor::GridBandOdd;
        QTest::newRow("focused selection") << VtThemeColor::SelectionFocused;
        QTest::newRow("unfocused selection") << VtThemeColor::SelectionUnfocused;
    }
    void negativeRedReadsOnEveryRow()
    {
        QFETCH(QRgb, background);
        const double ratio = Contrast(QColor::fromRgb(VtThemeColor::Negative), QColor::fromRgb(background));
        QVERIFY2(ratio >= 5.0, qPrintable(QString::number(ratio)));
    }

    void selectionIsOneForEveryView()
    {
        const QPalette pal = QApplication::palette();
        QCOMPARE(pal.color(QPalette::Active, QPalette::Highlight), QColor::fromRgb(VtThemeColor::SelectionFocused));
        QCOMPARE(pal.color(QPalette::Inactive, QPalette::Highlight),
                 QColor::fromRgb(VtThemeColor::SelectionUnfocused));
        VtGrid grid;
        QCOMPARE(grid.palette().color(QPalette::Active, QPalette::Highlight),
                 QColor::fromRgb(VtThemeColor::SelectionFocused));
        QVERIFY(dynamic_cast<TVtItemDelegate *>(grid.itemDelegate()));
        // a plain list picks up the same delegate when the style polishes it
        QTableWidget plain;
        plain.ensurePolished();
        QVERIFY(dynamic_cast<TVtItemDelegate *>(plain.itemDelegate()));
    }

    void selectedRowKeepsTheNegativeColour()
    {
        VtGrid grid;
        grid.SetColCount(2);
        grid.SetHeaders({QStringLiteral("摘要"), QStringLiteral("金额")});
        grid.SetRowCount(3);
        grid.SetCells(0, 1, QStringLiteral("工资"));
        grid.SetMoneyCell(1, 1, Money(5000));
        grid.SetCells(0, 2, QStringLiteral("房租"));
        grid.SetMoneyCell(1, 2, Money(-2300));
        grid.SelectRow(2);
        auto *delegate = dynamic_cast<TVtItemDelegate *>(grid.itemDelegate());
        QVERIFY(delegate);
        QStyleOptionViewItem option;
        option.initFrom(&grid);
        option.state |= QStyle::State_Selected;
        delegate->initStyleOption(&option, grid.model()->index(1, 1));
        QCOMPARE(option.palette.color(QPalette::HighlightedText), QColor::fromRgb(VtThemeColor::Negative));
        QVERIFY(!(option.state & QStyle::State_HasFocus));
        // a plain cell of the row keeps the theme's selected text colour
        QStyleOptionViewItem plain;
        plain.initFrom(&grid);
        delegate->initStyleOption(&plain, grid.model()->index(1, 0));
        QCOMPARE(plain.palette.color(QPalette::HighlightedText), QApplication::palette().color(QPalette::HighlightedText));
        // one row height for the grid and the delegate
        QCOMPARE(grid.DefaultRowHeight(), VtThemeRowHeight());
        QCOMPARE(delegate->sizeHint(plain, grid.model()->index(1, 0)).height(), VtThemeRowHeight());
    }

    void moneyCellAlignsCellAndHeader()
    {
        VtGrid grid;
        grid.SetColCount(2);
        grid.SetHeaders({QStringLiteral("账户"), QStringLiteral("余额")});
        grid.SetRowCount(2);
        grid.SetMoneyCell(1, 1, -1234567.891);
        QCOMPARE(grid.Cells(1, 1), QStringLiteral("-1,234,567.89"));
        QCOMPARE(Qt::Alignment(grid.CellItem(1, 1)->textAlignment()) & Qt::AlignHorizontal_Mask, Qt::AlignRight);
        QCOMPARE(Qt::Alignment(grid.horizontalHeaderItem(1)->textAlignment()) & Qt::AlignHorizontal_Mask,
                 Qt::AlignRight);
        QCOMPARE(grid.FontColor(1, 1), QColor::fromRgb(VtThemeColor::Negative));
        // a later positive amount in the same cell loses the red
        grid.SetMoneyCell(1, 1, Money(12));
        QCOMPARE(grid.Cells(1, 1), QStringLiteral("12.00"));
        QVERIFY(!grid.FontColor(1, 1).isValid());
        // SetColumnAlignment aligns the header with the cells
        grid.SetColumnAlignment(0, Qt::AlignHCenter | Qt::AlignVCenter);
        QCOMPARE(Qt::Alignment(grid.horizontalHeaderItem(0)->textAlignment()), Qt::AlignHCenter | Qt::AlignVCenter);
    }

    void emptyTextShowsOnlyWithoutRows()
    {
        VtGrid grid;
        grid.SetColCount(2);
        QVERIFY(!grid.ShowsEmptyText());
        grid.SetEmptyText(QStringLiteral("本月还没有收支记录，点击“记一笔”开始"));
        QVERIFY(grid.ShowsEmptyText());
        grid.SetRowCount(2);
        QVERIFY(!grid.ShowsEmptyText());
        // rows hidden by the filter leave the grid as empty as no rows
        grid.SetCells(0, 1, QStringLiteral("工资"));
        grid.SetFilter(0, QStringLiteral("奖金"));
        grid.SetFilterActive(true);
        QVERIFY(grid.ShowsEmptyText());
    }

    void typeScaleAndFont()
    {
        QVERIFY(QApplication::font().pointSize() >= 10);
        const QString css = VtThemeStyleSheet();
        QVERIFY(css.contains(QStringLiteral("*[vtText=\"title\"] { font-size: 13pt; font-weight: bold; }")));
        QVERIFY(css.contains(QStringLiteral("*[vtText=\"secondary\"] { font-size: 9pt;")));
        QVERIFY(!VtIcon(QStringLiteral("print")).isNull());
        QVERIFY(VtIcon(QStringLiteral("no-such-icon")).isNull());
    }
    // The focused button shows the focus ring; the default button without
    // the focus does not, so the two are never taken for each other.
    // A dialog's content stands the dialog margin in from its edges, also
    // when the dialog's own layout zeroes its margins.
    void dialogContentKeepsItsMargin_data()
    {
        QTest::addColumn<bool>("zeroed");
        QTest::newRow("layout as the style gives it") << false;
        QTest::newRow("layout margins zeroed") << true;
    }
    void dialogContentKeepsItsMargin()
    {
        QFETCH(bool, zeroed);
        TModalForm dialog;
        auto *layout = new QVBoxLayout(dialog.TitleBar);
        if (zeroed)
            layout->setContentsMargins(0, 0, 0, 0);
        auto *field = new QLineEdit(dialog.TitleBar);
        layout->addWidget(field);
        layout->addStretch(1);
        dialog.AddButtonBar();
        dialog.resize(400, 200);
        dialog.show();
        QCoreApplication::processEvents();
        const QRect inDialog(field->mapTo(&dialog, QPoint(0, 0)), field->size());
        QCOMPARE(inDialog.left(), VtThemeMetric::DialogMargin);
        QCOMPARE(inDialog.top(), VtThemeMetric::DialogMargin);
        QCOMPARE(dialog.width() - inDialog.right() - 1, VtThemeMetric::DialogMargin);
    }

    void focusRingIsApartFromTheDefaultFrame()
    {
        QWidget window;
        auto *layout = new QHBoxLayout(&window);
        auto *defaultButton = new QPushButton(QStringLiteral("确定"), &window);
        defaultButton->setDefault(true);
        auto *focused = new QPushButton(QStringLiteral("取消"), &window);
        layout->addWidget(defaultButton);
        layout->addWidget(focused);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        focused->setFocus(Qt::TabFocusReason);
        QVERIFY(focused->hasFocus());
        auto ringPixels = [](QWidget *button) {
            const QImage image = button->grab().toImage();
            int count = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    count += image.pixelColor(x, y).rgb() == QColor::fromRgb(VtThemeColor::FocusRing).rgb();
            return count;
        };
        QVERIFY(ringPixels(focused) > focused->width());
        QCOMPARE(ringPixels(defaultButton), 0);
    }

    // A button that drops its menu on a click draws the menu's arrow in its
    // corner: its caption must keep clear of it on either side.
    void menuButtonLeavesRoomForItsArrow()
    {
        QToolButton plain;
        plain.setText(QStringLiteral("债务分布图(按名称)"));
        QToolButton dropping;
        dropping.setText(plain.text());
        QMenu menu;
        dropping.setMenu(&menu);
        dropping.setPopupMode(QToolButton::InstantPopup);
        const int arrow = dropping.style()->pixelMetric(QStyle::PM_MenuButtonIndicator, nullptr, &dropping);
        QVERIFY(dropping.sizeHint().width() - plain.sizeHint().width() >= 2 * (arrow - 5));
    }
};

VT_TEST_CLASS(TestHouseStyle)
#include "tst_theme.moc"
