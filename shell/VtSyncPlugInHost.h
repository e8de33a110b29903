// The host side of the sync plug-ins: where they are, the date range of a
// run, the checks of what a plug-in hands back, and the run itself.
//
// A plug-in is loaded only by its absolute path in the program's plug-in
// folder ("plugins" beside the program), never through the library search
// path. It runs in the program's process and GUI thread, and only while no
// database transaction is open; nothing is written to the book until its
// texts are copied and checked, so a plug-in that crashes or hangs leaves the
// book as it was.
#pragma once

#include "VtDateValue.h"
#include "VtUtils.h"

#include <QString>
#include <functional>

class TGlobalObject;

// ---------------------------------------------------------------------------
// Where the plug-ins are

// The program's plug-in folder, without a trailing separator.
QString VtPlugInFolder();
// Another folder (tests); an empty text restores the program's. Returns the
// previous setting.
QString SetVtPlugInFolder(const QString &folder);
// The absolute path of a library file in the plug-in folder.
QString VtPlugInPath(const QString &libraryFile);

// ---------------------------------------------------------------------------
// The range of a run

struct TSyncRange
{
    QString Vendor;
    TDateTime FromDate;
    TDateTime EndDate;
};

// Continues where the runs of the kind left off: the newest run's vendor,
// and the day after the newest data date of all its runs (runs without a
// readable one do not count), never later than now; a kind never run before,
// or whose runs have no data date, starts one month back (with the default
// vendor when never run). EndDate is now.
TSyncRange VtSyncRange(TGlobalObject &global, TDataEnterWay kind, const QString &defaultVendor,
                       const TDateTime &now);

// ---------------------------------------------------------------------------
// Checking what comes back

// The longest text taken from a plug-in, in UTF-16 units (setting
// "Sync/PlugInTextLimit").
qsizetype VtPlugInTextLimit();
// The longest vendor name kept; a longer one is cut.
inline constexpr qsizetype VtPlugInVendorLimit = 100;

// Copies a plug-in's text: null is an empty text; a text whose terminator is
// not within limit units is refused (false, out empty) and nothing beyond the
// limit is read.
bool VtCopyPlugInText(const char16_t *text, qsizetype limit, QString &out);
// The vendor a plug-in names, cut to VtPlugInVendorLimit.
QString VtCopyPlugInVendor(const char16_t *text);

// The detail XML is well-formed, rooted at "ROOT", holds no DOCTYPE and nests
// at most VtDetailXmlDepthLimit elements deep. The reason of a refusal goes to
// *reason.
inline constexpr int VtDetailXmlDepthLimit = 16;
bool VtCheckDetailXml(const QString &xml, QString *reason = nullptr);

// "插件返回的数据无效，未导入。"
QString VtPlugInRefusedText();

// ---------------------------------------------------------------------------
// The run

enum TSyncRunResult : int {
    srOpened,          // the import page was opened with the result
    srNoBook,          // no book open, or a database transaction open
    srNoLibrary,       // missing, not loadable, or not in the plug-in folder
    srNoExport,        // an export missing
    srHandshakeFailed, // a wrong reply to the token
    srEmpty,           // the user closed the dialog, or a null/empty result
    srRefused,         // the result did not pass the checks; the user was told
};

// Opens a page of the main window (the page's ShowPage in the program).
using TSyncPageOpener =
    std::function<void(TPageTag pageTag, int businessTag, const QString &paramTag, const QString &longParam)>;

// One plug-in run: load the library at libraryPath, shake hands, ask it for
// the details of the range, copy and check what it returns, open
// ptSyncoraPage with the kind, the vendor and the XML, and let the library go
// (in every case). The library stays mapped (it may have created widgets and
// meta-objects) but is never called again without a new load.
TSyncRunResult VtRunSyncPlugIn(const QString &libraryPath, TDataEnterWay kind, const QString &defaultVendor,
                               const TSyncPageOpener &openPage);
