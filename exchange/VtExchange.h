// What every import and export of this layer shares: reading an outside file
// safely (a size limit checked before reading, strict decoding), and the run
// that brackets an import in one database transaction with an undo list for
// the in-memory lists it changed.
#pragma once

#include "VtClasses.h"
#include "VtGlobal.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

// The largest file or stream an import reads, in bytes: the setting
// "Exchange/MaxFileMB" (64 MB by default: a reader's document may take up to
// about twenty times its input, so the worst file stays near 1.3 GB).
qint64 VtExchangeMaxBytes();
// Reads the whole file; raises, naming the file, when it cannot be read or is
// larger than the limit (checked before reading).
QByteArray VtReadExchangeFile(const QString &fileName);
// Raises, naming the source, when the data is larger than the limit.
void VtCheckExchangeSize(qint64 size, const QString &sourceName);

// Strict decoders: the text, or empty with a message that names the byte
// offset of the first sequence not valid in the encoding.
std::optional<QString> VtDecodeGB18030(const QByteArray &bytes, QString *error = nullptr);
std::optional<QString> VtDecodeUtf8(const QByteArray &bytes, QString *error = nullptr);
// Text of an outside file whose encoding is not declared: a byte-order mark
// selects UTF-8 or UTF-16; without one, bytes valid as UTF-8 are UTF-8 and
// anything else is GB18030 (the code page of Chinese Windows), strictly.
std::optional<QString> VtDecodeText(const QByteArray &bytes, QString *error = nullptr);
// GB18030 bytes of the text (every Unicode character has a form).
QByteArray VtEncodeGB18030(const QString &text);
// Whether the character is ASCII or one of the two-byte characters of GB2312.
bool VtIsGB2312Char(char32_t ch);

// One import run: a database transaction of the global object around the
// whole run (the writers' own tickets nest in it) and an undo list for the
// in-memory lists, run when the transaction rolls back, whoever ends it.
// Only one run may be in progress at a time in the process.
class TExchangeRun
{
public:
    // Raises "已有导入或导出正在进行" while another run is in progress.
    explicit TExchangeRun(TGlobalObject &global);
    ~TExchangeRun();
    TExchangeRun(const TExchangeRun &) = delete;
    TExchangeRun &operator=(const TExchangeRun &) = delete;

    // Items appended to the list during the run leave it again on roll-back.
    void GuardList(TVtCollection *list);
    // Work run (last registered first) when the run's transaction rolls back.
    void OnUndo(std::function<void()> work);
    // Saves the item's state now; it is assigned back on roll-back. The
    // clone is made by the caller (a free item of the same class).
    void GuardItem(TVtCollectionItem *item, std::unique_ptr<TVtCollectionItem> savedCopy);

    // Runs the work in the transaction, with the book's catalogue, contact,
    // category, account and inventory lists guarded: commits when it returns true; rolls
    // back (undo list included) when it returns false (the user stopped the
    // run), and then returns false; rolls back and raises through RaiseError
    // when it fails.
    bool Execute(const QString &unitName, const QString &procName, const std::function<bool()> &work);

    static bool InProgress();

private:
    struct TUndo;
    TGlobalObject &FGlobal;
    std::shared_ptr<TUndo> FUndo;
    bool FBegun = false;
};
