#include "VtTest.h"

#include "VtGrid.h"
#include "VtTheme.h"
#include "ModalFrm.h"
#include "ALProgressBar.h"
#include "VtProgressLook.h"

#include <QVBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTextLayout>
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTableWidget>
#include <QMenu>
#include <QImage>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QStyleOption>
#include <QHBoxLayout>
#include <QToolButton>
#include <QCheckBox>
#include <QFormLayout>
#include <QRadioButton>
#include <functional>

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

const QStringList &ScreenFolders()
{
    static const QStringList folders{QStringLiteral("shell"),    QStringLiteral("entry"),    QStringLiteral("registers"),
                                     QStringLiteral("manage"),   QStringLiteral("reports"),  QStringLiteral("planning"),
                                     QStringLiteral("exchange"), QStringLiteral("plugins")};
    return folders;
}

// The lines of the screens' sources (every .cpp above ui, or of the folders
// given) the check flags, as "path:line: text"; the check sees a file's lines
// and one line's index.
QStringList ScreenSourceOffences(const std::function<bool(const QStringList &lines, int index)> &AFlags,
                                 const QStringList &AFolders = ScreenFolders())
{
    const QDir root(QStringLiteral(VT_SOURCE_ROOT));
    QStringList offences;
    for (const QString &folder : AFolders) {
        QDirIterator it(root.filePath(folder), {QStringLiteral("*.cpp")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly)) {
                offences << path + QStringLiteral(": unreadable");
                continue;
            }
            const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
            for (int i = 0; i < lines.size(); ++i)
                if (AFlags(lines, i))
                    offences << QStringLiteral("%1:%2: %3").arg(root.relativeFilePath(path)).arg(i + 1).arg(lines.at(i).trimmed());
        }
    }
    return offences;
}

// Words from outside the house wording leaves alone: the marks a fund page
// from the net is searched for, and the input aliases below.
const QStringList &StoredLiterals()
{
    static const QStringList literals{
        QStringLiteral("最新净值:"), QStringLiteral("净值日期:"),
        // the import wizard's field names: keys of import templates others
        // wrote, and the confirm table's column titles the run reads
        QStringLiteral("帐户"), QStringLiteral("对方帐户"),
        // a web service's reply is searched for its own word
        QStringLiteral("年的帐目"),
    };
    return literals;
}

// Why a string literal breaks the house wording, or empty: displayed text
// writes 账, and Chinese takes full-width punctuation (a question ends in
// "？"). A menu accelerator
// "(&F)", a file filter "(*.vtb)" and a formula function "pos(t, s)" are
// syntax, not wording.
QString WordingOffence(const QString &ALiteral)
{
    if (StoredLiterals().contains(ALiteral))
        return {};
    if (ALiteral.contains(QChar(0x5E10)))
        return QStringLiteral("帐");
    static const QRegularExpression syntax(QStringLiteral("\\(&\\w\\)|\\(\\*\\.[^)]*\\)|\\b[a-z]+\\([a-z, ]*\\)"));
    static const QRegularExpression ascii(
        QStringLiteral("[\\x{3400}-\\x{9FFF}][,;:()!?]|[,;:()!][\\x{3400}-\\x{9FFF}]"));
    const QRegularExpressionMatch hit = ascii.match(QString(ALiteral).remove(syntax));
    return hit.hasMatch() ? hit.captured() : QString();
}

// Every line of the libraries' and tools' files matching ANames, with
// "path:line" for the report; the files that could not be read.
QStringList ForEachLibraryLine(const QStringList &ANames,
                               const std::function<void(const QString &where, const QString &line)> &AVisit)
{
    const QDir root(QStringLiteral(VT_SOURCE_ROOT));
    QStringList unreadable;
    for (const char *folder : {"core", "ledger", "ui", "shell", "entry", "registers", "manage", "reports", "planning",
                               "exchange", "plugins", "tools"}) {
        QDirIterator it(root.filePath(QString::fromLatin1(folder)), ANames, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly)) {
                unreadable << root.relativeFilePath(path);
                continue;
            }
            int line = 0;
            for (const QByteArray &raw : file.readAll().split('\n'))
                AVisit(QStringLiteral("%1:%2").arg(root.relativeFilePath(path)).arg(++line), QString::fromUtf8(raw));
        }
    }
    return unreadable;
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
            // a stand-in bank's own web page, shown in the form's browser
            QStringLiteral("tools/sync_gallery/CcbGallery.cpp"),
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

    // Progress has one look, painted by one function: a Qt progress bar
    // (through the theme's style, also under the application's style
    // sheet) and the program's bar show exactly what VtPaintProgress paints
    // for the same share.
    void progressBarsShareOnePainter_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("maximum");
        QTest::newRow("none") << 0 << 100;
        QTest::newRow("45%") << 45 << 100;
        QTest::newRow("a third of 30") << 10 << 30;
        QTest::newRow("done") << 1000 << 1000;
    }
    void progressBarsShareOnePainter()
    {
        QFETCH(int, value);
        QFETCH(int, maximum);
        const QSize size(180, 24);
        const int share = VtProgressShare(0, maximum, value);
        QImage expected(size, QImage::Format_ARGB32_Premultiplied);
        {
            QWidget probe;
            QPainter painter(&expected);
            painter.setFont(probe.font());
            VtPaintProgress(&painter, expected.rect(), share, VtProgressBarColor(false), VtPercentText(share),
                            probe.palette().color(QPalette::WindowText));
        }
        QProgressBar qtBar;
        qtBar.setRange(0, maximum);
        qtBar.setValue(value);
        qtBar.resize(size);
        TALProgressBar ownBar;
        ownBar.SetMax(maximum);
        ownBar.SetPosition(value);
        ownBar.resize(size);
        for (QWidget *bar : {static_cast<QWidget *>(&qtBar), static_cast<QWidget *>(&ownBar)}) {
            const QImage shown = bar->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
            QVERIFY2(shown == expected, bar->metaObject()->className());
        }
    }

    // A refused spin box keeps its arrows and its own box: only a frame in
    // the error colour is drawn round it.
    void refusedSpinBoxKeepsItsArrows()
    {
        QSpinBox plain, refused;
        for (QSpinBox *box : {&plain, &refused}) {
            box->setRange(0, 100);
            box->setValue(30);
            box->resize(120, box->sizeHint().height());
        }
        VtSetErrorMark(&refused, true);
        const QImage before = plain.grab().toImage();
        const QImage after = refused.grab().toImage();
        QStyleOptionSpinBox option;
        option.initFrom(&plain);
        option.rect = plain.rect();
        option.subControls = QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown | QStyle::SC_SpinBoxFrame;
        option.frame = true;
        for (QStyle::SubControl arrow : {QStyle::SC_SpinBoxUp, QStyle::SC_SpinBoxDown}) {
            const QRect area = plain.style()->subControlRect(QStyle::CC_SpinBox, &option, arrow, &plain).adjusted(2, 2, -2, -2);
            QVERIFY(!area.isEmpty());
            QCOMPARE(after.copy(area), before.copy(area));
        }
        QCOMPARE(after.pixelColor(0, after.height() / 2), QColor::fromRgb(VtThemeColor::Error));
        QCOMPARE(after.pixelColor(after.width() / 2, 0), QColor::fromRgb(VtThemeColor::Error));
    }

    // No source paints progress in a look of its own: no style sheet for a
    // bar, no drawing of a bar's parts outside the theme and the one
    // painter.
    void noProgressLookOfItsOwn()
    {
        const QRegularExpression own(QStringLiteral(
            "QProgressBar\\s*(::|\\{|\\[)|\\bCE_ProgressBar|QStyleOptionProgressBar|PE_IndicatorProgressChunk"));
        const QStringList painters{QStringLiteral("ui/theme/VtTheme.cpp")};
        QStringList offences;
        ForEachLibraryLine({QStringLiteral("*.cpp"), QStringLiteral("*.h")}, [&](const QString &where, const QString &line) {
            if (own.match(line).hasMatch() && !painters.contains(where.section(QLatin1Char(':'), 0, 0)))
                offences << where + QStringLiteral(": ") + line.trimmed();
        });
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

    // Gains in red and losses in green, whichever way the figure reaches a
    // gain column; a gain column never shows the negative red.
    void gainsRedLossesGreen_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<double>("value");
        QTest::addColumn<QRgb>("colour"); // 0: the text colour
        QTest::newRow("gain cell, gain") << "cell" << 12.0 << VtThemeColor::Rise;
        QTest::newRow("gain cell, loss") << "cell" << -12.0 << VtThemeColor::Fall;
        QTest::newRow("gain cell, zero") << "cell" << 0.0 << QRgb(0);
        QTest::newRow("money into gain column, loss") << "money" << -12.0 << VtThemeColor::Fall;
        QTest::newRow("text into gain column, gain") << "text" << 1234.5 << VtThemeColor::Rise;
        QTest::newRow("rate text into gain column, loss") << "rate" << -3.25 << VtThemeColor::Fall;
        QTest::newRow("marked after filling, loss") << "late" << -1.0 << VtThemeColor::Fall;
    }
    void gainsRedLossesGreen()
    {
        QFETCH(QString, how);
        QFETCH(double, value);
        QFETCH(QRgb, colour);
        VtGrid grid;
        grid.SetColCount(2);
        grid.SetHeaders({QStringLiteral("名称"), QStringLiteral("浮动盈亏")});
        grid.SetRowCount(2);
        if (how != QLatin1String("cell") && how != QLatin1String("late"))
            grid.SetGainColumn(1);
        const Money amount = Money::FromDouble(value);
        if (how == QLatin1String("cell"))
            grid.SetGainCell(1, 1, amount);
        else if (how == QLatin1String("money") || how == QLatin1String("late"))
            grid.SetMoneyCell(1, 1, amount);
        else if (how == QLatin1String("text"))
            grid.SetCells(1, 1, VtFormatMoney(amount));
        else
            grid.SetCells(1, 1, QString::number(value, 'f', 2) + QLatin1Char('%'));
        if (how == QLatin1String("late")) {
            QCOMPARE(grid.FontColor(1, 1), QColor::fromRgb(VtThemeColor::Negative));
            grid.SetGainColumn(1);
        }
        QCOMPARE(grid.FontColor(1, 1), colour ? QColor::fromRgb(colour) : QColor());
    }

    // The mark travels with its column through grouping, so the group sums
    // and the footer of a gain column take the gain colours too.
    void gainColumnSurvivesGrouping()
    {
        VtGrid grid;
        grid.SetColCount(3);
        grid.SetHeaders({QStringLiteral("类型"), QStringLiteral("名称"), QStringLiteral("盈亏")});
        grid.SetGainColumn(2);
        grid.SetRowCount(3);
        grid.SetCells(0, 1, QStringLiteral("债券"));
        grid.SetCells(0, 2, QStringLiteral("债券"));
        grid.SetMoneyCell(2, 1, Money(-20));
        grid.SetMoneyCell(2, 2, Money(8));
        grid.Group(0, {{2, -1, 2}}, 1);
        QVERIFY(grid.IsGainColumn(1));
        QVERIFY(grid.IsGroupRow(1));
        QCOMPARE(grid.Cells(1, 1), QStringLiteral("-12.00"));
        QCOMPARE(grid.FontColor(1, 1), QColor::fromRgb(VtThemeColor::Fall));
        QCOMPARE(grid.FontColor(1, 3), QColor::fromRgb(VtThemeColor::Rise));
        grid.UnGroup();
        QVERIFY(grid.IsGainColumn(2));
        QVERIFY(!grid.IsGainColumn(0));
    }

    // Colours mean one thing: an income or expense amount is never coloured
    // by its side (red is for values below zero, red and green for gains and
    // losses), and the side colours differ from both.
    void amountsAreNotColouredBySide()
    {
        for (QRgb side : {VtThemeColor::Income, VtThemeColor::Expense})
            for (QRgb meaning : {VtThemeColor::Negative, VtThemeColor::Rise, VtThemeColor::Fall})
                QVERIFY(side != meaning);
        const QRegularExpression cellColour(
            QStringLiteral("(SetFontColor|setForeground)\\s*\\(.*VtThemeColor::(Income|Expense)\\b"));
        const QRegularExpression sideColour(QStringLiteral(
            "\\bQColor\\s+(\\w+)\\s*=\\s*QColor::fromRgba?\\(VtThemeColor::(Income|Expense)\\)"));
        const QStringList offences = ScreenSourceOffences([&](const QStringList &lines, int i) {
            if (cellColour.match(lines.at(i)).hasMatch())
                return true;
            // a side colour kept in a variable and handed to a cell
            const QRegularExpressionMatch m = sideColour.match(lines.at(i));
            for (int j = i + 1; m.hasMatch() && j < lines.size() && j < i + 60; ++j)
                if (lines.at(j).contains(QStringLiteral("SetFontColor")) && lines.at(j).contains(m.captured(1)))
                    return true;
            return false;
        });
        QVERIFY2(offences.isEmpty(), qPrintable(offences.join(QLatin1Char('\n'))));
    }

    // Colours come from theme roles only: a literal colour on a screen (the
    // journal once painted its income green and its expense red that way)
    // escapes every rule the theme keeps.
    void noColourLiteralsOnScreens()
    {
        const QRegularExpression literal(QStringLiteral(
            "\\bQColor(\\s+\\w+)?\\s*[({]\\s*(0x|\\d{1,3}\\s*,|\"#)|\\bQt::(red|green|blue|darkRed|darkGreen|darkBlue)\\b"));
        const QStringList offences = ScreenSourceOffences(
            [&](const QStringList &lines, int i) { return literal.match(lines.at(i)).hasMatch(); });
        QVERIFY2(offences.isEmpty(), qPrintable(offences.join(QLatin1Char('\n'))));
    }

    // Two texts joined into one caption on screen ("支出：餐饮") take the
    // full-width colon of VtJoinCaption; a bare ASCII colon between two
    // pieces of text is left only where the text is no caption: a key that
    // never shows, or a comment an import stores as data.
    void captionJoinsAreFullWidth()
    {
        const QRegularExpression join(QStringLiteral(
            "[=+]\\s*(QLatin1Char\\(':'\\)|QChar\\(':'\\)|u':'|QStringLiteral\\(\":\"\\)|QLatin1String\\(\":\"\\))\\s*(\\+|$)"));
        const QStringList allowed{
            QStringLiteral("exchange/xml/VtXMLAccount.cpp"),  // the lookup key of an imported account
            QStringLiteral("plugins/syncora/VtServiceRows.cpp"), // the comment an import stores
        };
        const QStringList offences = ScreenSourceOffences(
            [&](const QStringList &lines, int i) { return join.match(lines.at(i)).hasMatch(); },
            ScreenFolders() + QStringList{QStringLiteral("ui")});
        QStringList unexpected;
        for (const QString &offence : offences)
            if (!allowed.contains(offence.section(QLatin1Char(':'), 0, 0)))
                unexpected << offence;
        QVERIFY2(unexpected.isEmpty(), qPrintable(unexpected.join(QLatin1Char('\n'))));
    }

    // A field check speaks through HintError on the field (marked, in an
    // error balloon), never through an information balloon.
    void fieldChecksAreErrors()
    {
        const QRegularExpression infoRefusal(QStringLiteral(
            "\\bHint(Info|FormInfo)\\s*\\([^;]*\"(请|[^\"]*(不正确|不能|必须|应大于|无效))"));
        const QStringList offences = ScreenSourceOffences(
            [&](const QStringList &lines, int i) { return infoRefusal.match(lines.at(i)).hasMatch(); });
        QVERIFY2(offences.isEmpty(), qPrintable(offences.join(QLatin1Char('\n'))));
    }

    // Nothing internal is shown: key columns stay hidden whatever width they
    // are given, yet keep their cells; a yes mark is the set's check icon;
    // the open end of a period is blank.
    void keyColumnsStayHidden_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("hidden");
        QTest::newRow("transaction ID") << "交易流水号" << true;
        QTest::newRow("short ID") << "流水号" << true;
        QTest::newRow("type code") << "类型代码" << true;
        QTest::newRow("category code") << "收支代码" << true;
        QTest::newRow("ID") << "ID" << true;
        QTest::newRow("a plain column") << "备注" << false;
    }
    void keyColumnsStayHidden()
    {
        QFETCH(QString, caption);
        QFETCH(bool, hidden);
        VtGrid grid;
        grid.SetColCount(2);
        grid.SetHeaders({caption, QStringLiteral("日期")});
        grid.SetRowCount(2);
        grid.SetCells(0, 1, QStringLiteral("1024"));
        grid.SetColWidths(0, 80); // as a page or a stored layout would
        QCOMPARE(grid.ColWidths(0) == 0, hidden);
        QCOMPARE(grid.Cells(0, 1), QStringLiteral("1024"));
        QCOMPARE(grid.ColWidths(1) > 0, true);
    }

    void marksAndOpenEndsAreDrawnNotSpelled_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("icon");
        QTest::newRow("yes mark") << "√" << "" << true;
        QTest::newRow("open end") << "2999-12-31" << "" << false;
        QTest::newRow("a real date") << "2014-12-31" << "2014-12-31" << false;
        QTest::newRow("plain text") << "工资" << "工资" << false;
    }
    void marksAndOpenEndsAreDrawnNotSpelled()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QFETCH(bool, icon);
        VtGrid grid;
        grid.SetColCount(1);
        grid.SetHeaders({QStringLiteral("列")});
        grid.SetRowCount(2);
        grid.SetCells(0, 1, text);
        auto *delegate = dynamic_cast<TVtItemDelegate *>(grid.itemDelegate());
        QVERIFY(delegate);
        QStyleOptionViewItem option;
        option.initFrom(&grid);
        delegate->initStyleOption(&option, grid.model()->index(0, 0));
        QCOMPARE(option.text, shown);
        QCOMPARE(!option.icon.isNull(), icon);
        // the cell itself keeps its text for sorting, export and print
        QCOMPARE(grid.Cells(0, 1), text);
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

    // A word-wrapped label ends its lines between words, for a text it had
    // when shown and for one set later, at every width it is given, and is
    // as high as its lines; a label whose text can be selected and copied
    // keeps it as written.
    void wrappedLabelsEndLinesBetweenWords_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<bool>("setWhenShown");
        const QString backup = QStringLiteral("输入备份密码后将自动为备份文件加密，增强安全性。不输入不加密。");
        const QString restore = QStringLiteral("您的财务数据将从快盘恢复，当前打开的账簿数据将被覆盖。只要重新打开即可。");
        const QString dates = QStringLiteral("账户全部导出，收支流水只导出2014年10月15日至2015年1月15日的记录。");
        QTest::newRow("backup note") << backup << QStringList{"加密", "不加密", "备份"} << false;
        QTest::newRow("restore warning, set when shown") << restore << QStringList{"恢复", "即可", "账簿"} << true;
        QTest::newRow("dates") << dates << QStringList{"2014年10月15日", "2015年1月15日", "账户"} << false;
    }
    void wrappedLabelsEndLinesBetweenWords()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, words);
        QFETCH(bool, setWhenShown);
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *label = new QLabel(setWhenShown ? QStringLiteral("请稍候") : text, &window);
        label->setWordWrap(true);
        auto *selectable = new QLabel(text, &window);
        selectable->setWordWrap(true);
        selectable->setTextInteractionFlags(Qt::TextSelectableByMouse);
        layout->addWidget(label);
        layout->addWidget(selectable);
        layout->addStretch(1);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        if (setWhenShown) {
            label->setText(text);
            label->repaint();
        }
        QCOMPARE(selectable->text(), text);
        const QFontMetrics metrics(label->font());
        const int widest = metrics.horizontalAdvance(text);
        for (int width = metrics.horizontalAdvance(QStringLiteral("账户全部")); width < widest;
             width += metrics.horizontalAdvance(QChar(0x8D26)) / 2) {
            window.resize(width + 2 * layout->contentsMargins().left(), 600);
            QCoreApplication::processEvents();
            const QString shown = label->text();
            QTextLayout lines(shown, label->font());
            QTextOption option;
            option.setWrapMode(QTextOption::WordWrap);
            lines.setTextOption(option);
            lines.beginLayout();
            QList<int> starts; // where each line after the first begins, in the text as written
            int count = 0;
            for (QTextLine line = lines.createLine(); line.isValid(); line = lines.createLine(), ++count) {
                line.setLineWidth(label->contentsRect().width());
                if (line.textStart() > 0)
                    starts << int(shown.left(line.textStart()).remove(QChar(0x2060)).size());
            }
            lines.endLayout();
            QCOMPARE(QString(shown).remove(QChar(0x2060)), text);
            QVERIFY2(label->contentsRect().height() >= count * metrics.lineSpacing(),
                     qPrintable(QStringLiteral("%1 lines in %2 px").arg(count).arg(label->contentsRect().height())));
            for (const QString &word : words) {
                const int at = int(text.indexOf(word));
                for (int start : starts)
                    QVERIFY2(start <= at || start >= at + word.size(),
                             qPrintable(QStringLiteral("%1 cut at %2 px").arg(word).arg(width)));
            }
        }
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

    // A check box or radio that a form row stretches across the dialog
    // shows the ring round its mark and text, not round the whole row.
    void focusRingHugsAStretchedCheck_data()
    {
        QTest::addColumn<bool>("radio");
        QTest::newRow("check box") << false;
        QTest::newRow("radio") << true;
    }
    void focusRingHugsAStretchedCheck()
    {
        QFETCH(bool, radio);
        QWidget window;
        auto *form = new QFormLayout(&window);
        const QString text = QStringLiteral("保存后继续新增");
        QAbstractButton *check = radio ? static_cast<QAbstractButton *>(new QRadioButton(text, &window))
                                       : new QCheckBox(text, &window);
        form->addRow(QStringLiteral("选项："), check);
        form->addRow(QStringLiteral("备注："), new QLineEdit(&window));
        window.resize(640, 120);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QVERIFY(check->width() > 400);
        check->setFocus(Qt::TabFocusReason);
        QVERIFY(check->hasFocus());
        const QImage image = check->grab().toImage();
        QRect ring;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y).rgb() == QColor::fromRgb(VtThemeColor::FocusRing).rgb())
                    ring |= QRect(x, y, 1, 1);
        QVERIFY2(!ring.isEmpty(), "no ring");
        // The mark, the gap and the text, with the ring's own margin.
        const int needed = check->sizeHint().width();
        QVERIFY2(ring.right() <= needed + 4,
                 qPrintable(QStringLiteral("ring to %1 px, the box and text need %2 px").arg(ring.right()).arg(needed)));
        QVERIFY2(ring.width() >= check->fontMetrics().horizontalAdvance(text),
                 qPrintable(QStringLiteral("ring %1 px wide").arg(ring.width())));
    }

    // Displayed text writes 账 and full-width punctuation next to Chinese;
    // every string literal of the libraries and tools keeps to it.
    void wordingOfLiterals_data()
    {
        QTest::addColumn<QString>("literal");
        QTest::addColumn<bool>("offends");
        QTest::newRow("old spelling") << QStringLiteral("新建理财帐簿文件") << true;
        QTest::newRow("house spelling") << QStringLiteral("新建理财账簿文件") << false;
        QTest::newRow("ascii colon") << QStringLiteral("期间:") << true;
        QTest::newRow("ascii brackets") << QStringLiteral("商家(地点)") << true;
        QTest::newRow("ascii comma") << QStringLiteral("如不选择,系统") << true;
        QTest::newRow("full width") << QStringLiteral("商家（地点）：如不选择，系统！") << false;
        QTest::newRow("ascii question") << QStringLiteral("确实要删除吗?") << true;
        QTest::newRow("full-width question") << QStringLiteral("确实要删除吗？") << false;
        QTest::newRow("wizard's cash account") << QStringLiteral("（资金帐户）") << true;
        QTest::newRow("accelerator") << QStringLiteral("文件(&F)") << false;
        QTest::newRow("file filter") << QStringLiteral("账簿文件(*.vtb)|*.vtb") << false;
        QTest::newRow("latin only") << QStringLiteral("Name (ID): %1") << false;
        QTest::newRow("type name") << QStringLiteral("对帐") << true;
        QTest::newRow("import field name, an input alias") << QStringLiteral("对方帐户") << false;
    }

    void wordingOfLiterals()
    {
        QFETCH(QString, literal);
        QFETCH(bool, offends);
        QCOMPARE(!WordingOffence(literal).isEmpty(), offends);
    }

    void wordingOfSources()
    {
        const QRegularExpression literal(QStringLiteral("(?<![\\w'])(?:u8|u|L)?\"((?:[^\"\\\\]|\\\\.)*)\""));
        QStringList offences;
        const QStringList unreadable = ForEachLibraryLine({QStringLiteral("*.cpp"), QStringLiteral("*.h")}, [&](const QString &where, const QString &raw) {
            const QString text = raw.trimmed();
            if (text.startsWith(QLatin1String("//")) || text.startsWith(QLatin1Char('*')) || text.contains(QLatin1String("R\"")))
                return;
            for (auto m = literal.globalMatch(text); m.hasNext();) {
                const QString why = WordingOffence(m.next().captured(1));
                if (!why.isEmpty())
                    offences << QStringLiteral("%1: \"%2\" in %3").arg(where, why, text);
            }
        });
        QVERIFY2(unreadable.isEmpty(), qPrintable(unreadable.join(QLatin1Char('\n'))));
        QVERIFY2(offences.isEmpty(), qPrintable(offences.join(QLatin1Char('\n'))));
    }

    // The texts the schema files write into a new book (type names and
    // hints, category names, seed rows) are shown as they are: 账, as the
    // sources' literals write it.
    void wordingOfSchemaTexts()
    {
        const QRegularExpression literal(QStringLiteral("'((?:[^']|'')*)'"));
        QStringList offences;
        const QStringList unreadable = ForEachLibraryLine({QStringLiteral("*.sql")}, [&](const QString &where, const QString &raw) {
            for (auto m = literal.globalMatch(raw.section(QStringLiteral("--"), 0, 0)); m.hasNext();) {
                const QString value = m.next().captured(1);
                if (value.contains(QChar(0x5E10)))
                    offences << QStringLiteral("%1: %2").arg(where, value);
            }
        });
        QVERIFY2(unreadable.isEmpty(), qPrintable(unreadable.join(QLatin1Char('\n'))));
        QVERIFY2(offences.isEmpty(), qPrintable(offences.join(QLatin1Char('\n'))));
    }

    // A button that drops its menu on a click draws the menu's arrow in its
    // corner: its caption must keep clear of it on either side.
    void menuButtonLeavesRoomForItsArrow()
    {
        QToolButton plain;
        plain.setText(QStringLiteral("债务分布图（按名称）"));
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
