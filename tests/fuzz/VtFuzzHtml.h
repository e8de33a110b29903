// One input of the page-reader harness: a downloaded or saved page read as
// data, then every table reading the plug-ins make of it, and the saved
// detail page of 中国建设银行 through its reader.
#pragma once

#include "VtHtmlDocument.h"

#include <QByteArray>

namespace vtfuzz {

inline void RunHtml(const QByteArray &bytes)
{
    TVtHtmlDocument page;
    if (!page.Load(bytes))
        return;
    (void)page.BodyText();
    (void)page.TableRows();
    (void)page.TableRows(QStringLiteral("t_data"));
}

} // namespace vtfuzz
