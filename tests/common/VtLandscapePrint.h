// A page's 打印 after 页面设置 turned the paper: the preview's page set-up
// answered with A4 landscape and a printer's narrow margins, then its 打印
// into a PDF; and what the first page of that PDF must keep (the title above
// the column header, the header no higher than the top margin the preview
// laid out, every word on the paper, the header found as its characters).
#pragma once

#include "GridPreview.h"
#include "VtPdfText.h"
#include "VtPrintPreview.h"

#include <QPageSetupDialog>

namespace vttest {

// The dialog runner of one such printout: hand it every modal dialog.
struct TLandscapePrint
{
    QString File;
    // The margins the page set-up confirms (a printer's 3.5 mm).
    double MarginMm = 3.5;
    // The preview's top margin after the set-up, as a share of its page's
    // height; -1 until the preview was seen.
    double TopMarginShare = -1;

    int operator()(QDialog &ADialog)
    {
        if (auto *form = qobject_cast<TGridPreviewForm *>(&ADialog)) {
            form->atpagesetup->trigger();
            TNicePreview *preview = form->Preview();
            TopMarginShare = double(preview->MarginTop()) / preview->PageHeight();
            form->atprint->trigger();
            return int(QDialog::Accepted);
        }
        if (auto *setup = qobject_cast<QPageSetupDialog *>(&ADialog)) {
            setup->printer()->setPageSize(QPageSize(QPageSize::A4));
            setup->printer()->setPageOrientation(QPageLayout::Landscape);
            setup->printer()->setPageMargins(QMarginsF(MarginMm, MarginMm, MarginMm, MarginMm), QPageLayout::Millimeter);
            return int(QDialog::Accepted);
        }
        return int(PrintToPdf(ADialog, File, std::nullopt) ? QDialog::Accepted : QDialog::Rejected);
    }

    // What is wrong with the printout's first page; empty when it is
    // landscape, ATitle lies wholly above AHeader, the header starts no
    // higher than the top margin, every word is on the paper and the plain
    // text holds the header as its characters.
    QString Misfit(const QString &ATitle, const QString &AHeader) const
    {
        QString error;
        const QList<TPdfPage> pages = PdfPages(File, &error);
        if (pages.isEmpty())
            return error.isEmpty() ? QStringLiteral("no page printed") : error;
        const TPdfPage &page = pages.first();
        const QString words = QStringLiteral(" (") + page.Texts().join(QLatin1Char(' ')) + QLatin1Char(')');
        if (!(page.Size.width() > page.Size.height()))
            return QStringLiteral("the paper is not landscape");
        const QRectF title = page.Find(ATitle);
        const QRectF header = page.Find(AHeader);
        if (title.isEmpty() || header.isEmpty())
            return QStringLiteral("title or header not printed") + words;
        if (!(title.bottom() < header.top()))
            return QStringLiteral("the title (%1-%2 pt) runs into the header (from %3 pt)")
                .arg(title.top())
                .arg(title.bottom())
                .arg(header.top());
        if (TopMarginShare < 0)
            return QStringLiteral("no preview was shown");
        const double margin = TopMarginShare * page.Size.height();
        if (header.top() < margin - 1)
            return QStringLiteral("the header starts at %1 pt, above the top margin of %2 pt").arg(header.top()).arg(margin);
        if (!page.AllOnThePaper())
            return QStringLiteral("a word lies off the paper") + words;
        if (!PdfPlainText(File).contains(AHeader))
            return AHeader + QStringLiteral(" is not found as its characters");
        return QString();
    }
};

} // namespace vttest
