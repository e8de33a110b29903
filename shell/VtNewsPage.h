// The maker's news page, made safe to show in a rich-text viewer.
//
// A page from outside is never laid out as it comes: the viewer's layout of
// tables nested in tables grows far faster than the page, so a few hundred
// bytes could hold the window for minutes. The page is read once, tag by
// tag and without building a tree (time in proportion to its size, however
// deep its tags nest), into a flat run of paragraphs: headings in bold, list
// items with a bullet, each table row one paragraph of its cells, and links
// to web addresses (relative ones taken from the page's own address). Scripts,
// styles, images, frames, forms' controls and everything the page would fetch
// give nothing. What is left is laid out in a time that grows with its length
// only, and that length is bounded too.
//
// The reading and the first layout run on a worker thread (VtStartNewsLayout);
// the window only takes the finished document.
#pragma once

#include <QByteArray>
#include <QFont>
#include <QFuture>
#include <QString>
#include <QUrl>
#include <memory>

class QTextDocument;

struct TVtNewsPage
{
    // The flat page as rich text; empty when nothing could be shown.
    QString Html;
    // Why nothing is shown (a sentence for the user); empty when Html is not.
    QString ErrorText;
    // The page was longer than is shown; Html ends with a note saying so.
    bool Cut = false;
};

// A page larger than this is not read at all.
constexpr qsizetype VtNewsMaxBytes = 2 * 1024 * 1024;
// At most this many characters of text and paragraphs are shown.
constexpr qsizetype VtNewsMaxChars = 100000;
constexpr int VtNewsMaxParagraphs = 2000;

// What the user reads for a page larger than VtNewsMaxBytes.
QString VtNewsTooLargeText();

// The page's bytes (decoded as the feed's replies are) made flat.
TVtNewsPage VtSimpleNewsPage(const QByteArray &page, const QUrl &address);

// The flat page laid out for a viewer of the width, in its font: the document
// is built and laid out on a worker thread and handed to the thread that
// asked. Without a document, Page.ErrorText says why. A viewer that shows the
// document makes itself its parent; until then the handle owns it.
struct TVtNewsLayout
{
    TVtNewsPage Page;
    std::shared_ptr<QTextDocument> Document;
};
QFuture<TVtNewsLayout> VtStartNewsLayout(const QByteArray &page, const QUrl &address, const QFont &font,
                                         int width);
