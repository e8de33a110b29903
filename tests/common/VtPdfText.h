// What a printout holds: the pages of a PDF file with their sizes and the
// words on them where they lie, as poppler's pdftotext finds them (the
// package poppler-utils, which scripts/install-deps.sh installs). A print
// test looks at this rather than at what the program meant to draw.
#pragma once

#include <QDialog>
#include <QFile>
#include <QImage>
#include <QList>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QRectF>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <optional>

namespace vttest {

struct TPdfWord
{
    QString Text;
    QRectF Box; // in points, from the page's top-left corner
};

struct TPdfPage
{
    QSizeF Size; // in points
    QList<TPdfWord> Words;

    QStringList Texts() const
    {
        QStringList texts;
        for (const TPdfWord &w : Words)
            texts << w.Text;
        return texts;
    }
    // The first word with that text; an empty box when there is none.
    QRectF Find(const QString &AText) const
    {
        for (const TPdfWord &w : Words)
            if (w.Text == AText)
                return w.Box;
        return QRectF();
    }
    // Whether every word lies on the paper.
    bool AllOnThePaper() const
    {
        const QRectF paper(QPointF(0, 0), Size);
        for (const TPdfWord &w : Words)
            if (!paper.contains(w.Box))
                return false;
        return true;
    }
};

// A word as pdftotext gives it, with the ideographs its fonts name by their
// radicals (a shared glyph: 行 comes out as the radical ⾏) put back.
inline QString PdfWordText(const QString &AText)
{
    QString text;
    for (const QChar c : AText) {
        const bool radical = c.unicode() >= 0x2E80 && c.unicode() <= 0x2FDF;
        text += radical ? QString(c).normalized(QString::NormalizationForm_KC) : QString(c);
    }
    return text;
}

// The pages of a PDF; AError says why there are none when reading failed
// (no pdftotext installed, not a PDF).
inline QList<TPdfPage> PdfPages(const QString &AFile, QString *AError = nullptr)
{
    QList<TPdfPage> pages;
    auto fail = [&](const QString &AWhy) {
        if (AError)
            *AError = AWhy;
        return QList<TPdfPage>();
    };
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (tool.isEmpty())
        return fail(QStringLiteral("pdftotext is not installed (poppler-utils, scripts/install-deps.sh)"));
    QProcess process;
    process.start(tool, {QStringLiteral("-bbox"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), AFile,
                         QStringLiteral("-")});
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return fail(QStringLiteral("pdftotext failed: ") + QString::fromUtf8(process.readAllStandardError()));
    QXmlStreamReader xml(process.readAllStandardOutput());
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        if (xml.name() == QLatin1String("page")) {
            pages.append(TPdfPage{QSizeF(a.value(QLatin1String("width")).toDouble(),
                                         a.value(QLatin1String("height")).toDouble()),
                                  {}});
        } else if (xml.name() == QLatin1String("word") && !pages.isEmpty()) {
            const QPointF topLeft(a.value(QLatin1String("xMin")).toDouble(), a.value(QLatin1String("yMin")).toDouble());
            const QPointF bottomRight(a.value(QLatin1String("xMax")).toDouble(),
                                      a.value(QLatin1String("yMax")).toDouble());
            pages.last().Words.append(TPdfWord{PdfWordText(xml.readElementText()), QRectF(topLeft, bottomRight)});
        }
    }
    if (xml.hasError())
        return fail(QStringLiteral("pdftotext gave no page list: ") + xml.errorString());
    return pages;
}

// A page of a PDF rendered to an image by poppler's pdftoppm at ADpi dots
// per inch (page numbers from 1); a null image when it cannot be.
inline QImage PdfPageImage(const QString &AFile, int APage, int ADpi)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    QTemporaryDir dir;
    if (tool.isEmpty() || !dir.isValid())
        return QImage();
    const QString prefix = dir.filePath(QStringLiteral("page"));
    const QString number = QString::number(APage);
    QProcess process;
    process.start(tool, {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(ADpi), QStringLiteral("-f"),
                         number, QStringLiteral("-l"), number, QStringLiteral("-singlefile"), AFile, prefix});
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QImage();
    return QImage(prefix + QStringLiteral(".png"));
}

// The smallest rectangle holding every pixel that is not (nearly) white:
// what was drawn on a page.
inline QRect InkBox(const QImage &AImage)
{
    QRect box;
    const QImage image = AImage.convertToFormat(QImage::Format_Grayscale8);
    for (int y = 0; y < image.height(); ++y) {
        const uchar *line = image.constScanLine(y);
        for (int x = 0; x < image.width(); ++x)
            if (line[x] < 240)
                box |= QRect(x, y, 1, 1);
    }
    return box;
}

// The text of a PDF as a reader copies or searches it: pdftotext's plain
// output, nothing put back (an ideograph stored as its radical stays one).
inline QString PdfPlainText(const QString &AFile)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (tool.isEmpty())
        return QString();
    QProcess process;
    process.start(tool, {QStringLiteral("-enc"), QStringLiteral("UTF-8"), AFile, QStringLiteral("-")});
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// What a reader searching a PDF for AWords does not find as written, from
// pdftotext's own text (nothing put back): each word missing, and any
// character of the radicals' blocks, which a PDF gives for an ideograph
// whose glyph its font shares with a radical ("⽇期" for "日期"). Empty when
// every word is found as its characters.
inline QString PdfUnsearchable(const QString &AFile, const QStringList &AWords)
{
    const QString plain = PdfPlainText(AFile);
    if (plain.isEmpty())
        return QStringLiteral("no text read from ") + AFile;
    QStringList faults;
    for (const QString &word : AWords)
        if (!plain.contains(word))
            faults << word + QStringLiteral(" not found");
    for (const QChar c : plain)
        if (c.unicode() >= 0x2E80 && c.unicode() <= 0x2FDF) {
            faults << QStringLiteral("a radical in the text: ") + QString(c);
            break;
        }
    if (faults.isEmpty())
        return QString();
    return faults.join(QStringLiteral("; ")) + QStringLiteral(" in: ") + plain.simplified().left(400);
}

// The print dialog answered as a household printing to a file would: the
// PDF named, the orientation given (none: the one the dialog offers).
// False for any other dialog.
inline bool PrintToPdf(QDialog &ADialog, const QString &AFile, std::optional<QPageLayout::Orientation> AOrientation)
{
    auto *print = qobject_cast<QPrintDialog *>(&ADialog);
    if (!print)
        return false;
    print->printer()->setOutputFormat(QPrinter::PdfFormat);
    print->printer()->setOutputFileName(AFile);
    if (AOrientation)
        print->printer()->setPageOrientation(*AOrientation);
    return true;
}

} // namespace vttest
