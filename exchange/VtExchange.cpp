/*
 * Reads outside files within a size limit, turns their bytes into text by strict decoding, and
 * brackets an import in one transaction that can also restore lists held in memory. The decoders
 * return an empty optional and a message for bad bytes, while the file reader, the size check and
 * the encoder throw EVtError. A run object claims a counter shared by the process, then gathers
 * guarded lists and undo work in a shared record. Execute ties that record to the end of the
 * transaction, so a rollback replays it and a commit leaves it unused.
 */
#include "VtExchange.h"

#include "VtError.h"
#include "VtSettings.h"
#include "VtTextCodec.h"
#include "VtUtils.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QHash>

namespace {

const QString kUnit = QStringLiteral("VtExchange");
int g_runsInProgress = 0;

} // namespace

qint64 VtExchangeMaxBytes()
{
    // A setting of zero or less falls back to 64, so the limit never becomes 0 and refuses every
    // non-empty file; 64 gives 64 * 1024 * 1024 = 67108864 bytes.
    const qint64 mb = VtSettingValue(QStringLiteral("Exchange/MaxFileMB"), 64).toLongLong();
    return (mb > 0 ? mb : 64) * 1024 * 1024;
}

void VtCheckExchangeSize(qint64 size, const QString &sourceName)
{
    const qint64 limit = VtExchangeMaxBytes();
    if (size > limit)
        throw EVtError(QStringLiteral("文件“%1”太大（%2 字节），超过导入上限 %3 字节")
                           .arg(sourceName)
                           .arg(size)
                           .arg(limit));
}

QByteArray VtReadExchangeFile(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EVtError(QStringLiteral("无法读取文件“%1”：%2").arg(fileName, file.errorString()));
    VtCheckExchangeSize(file.size(), fileName);
    // Read one byte past the limit so a file that grows meanwhile is caught.
    QByteArray bytes = file.read(VtExchangeMaxBytes() + 1);
    if (file.error() != QFileDevice::NoError)
        throw EVtError(QStringLiteral("无法读取文件“%1”：%2").arg(fileName, file.errorString()));
    // Checks what was really read: a file exactly at the limit passes, one byte more throws.
    VtCheckExchangeSize(bytes.size(), fileName);
    return bytes;
}

std::optional<QString> VtDecodeGB18030(const QByteArray &bytes, QString *error)
{
    QByteArray utf8;
    qint64 bad = -1;
    if (!VtIconvAll("UTF-8", "GB18030", bytes, utf8, bad)) {
        // The offset counts from zero, so 0 is reported as byte 1; a negative one means the data
        // ended inside a character.
        if (error)
            *error = bad >= 0 ? QStringLiteral("第 %1 个字节起不是有效的 GB18030 编码").arg(bad + 1)
                              : QStringLiteral("文件末尾的字符不完整");
        return std::nullopt;
    }
    return QString::fromUtf8(utf8);
}

std::optional<QString> VtDecodeUtf8(const QByteArray &bytes, QString *error)
{
    // Stateless makes a sequence cut off at the end count as an error instead of being held back
    // for a next call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError()) {
        if (error) {
            // Find the first bad byte for the message.
            QByteArray out;
            qint64 bad = -1;
            VtIconvAll("UTF-16LE", "UTF-8", bytes, out, bad);
            *error = bad >= 0 ? QStringLiteral("第 %1 个字节起不是有效的 UTF-8 编码").arg(bad + 1)
                              : QStringLiteral("不是有效的 UTF-8 编码");
        }
        return std::nullopt;
    }
    return text;
}

std::optional<QString> VtDecodeText(const QByteArray &bytes, QString *error)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return VtDecodeUtf8(bytes.mid(3), error);
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder decoder(bytes.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
        const QString text = decoder.decode(bytes.mid(2));
        if (decoder.hasError()) {
            if (error)
                *error = QStringLiteral("不是有效的 UTF-16 编码");
            return std::nullopt;
        }
        return text;
    }
    // No error pointer is passed, because failing here is not final. UTF-8 is tried first since
    // its byte patterns are strict, while UTF-8 text can also happen to pass as GB18030.
    if (std::optional<QString> utf8 = VtDecodeUtf8(bytes))
        return utf8;
    return VtDecodeGB18030(bytes, error);
}

QByteArray VtEncodeGB18030(const QString &text)
{
    QByteArray out;
    qint64 bad = -1;
    if (!VtIconvAll("GB18030", "UTF-8", text.toUtf8(), out, bad))
        throw EVtError(QStringLiteral("文本无法写成 GB18030 编码"));
    return out;
}

bool VtIsGB2312Char(char32_t ch)
{
    if (ch < 0x80)
        return true;
    static QHash<char32_t, bool> cache;
    auto it = cache.constFind(ch);
    if (it != cache.constEnd())
        return *it;
    bool inSet = false;
    // Surrogates and values past U+10FFFF are no characters; they skip the encoder, which throws
    // on failure, and are cached as false.
    if (ch < 0xD800 || (ch > 0xDFFF && ch <= 0x10FFFF)) {
        const QByteArray bytes = VtEncodeGB18030(QString::fromUcs4(&ch, 1));
        // Both bytes must lie in the upper range: 啊 is B0 A1 and passes, 丂 is 81 40 and fails on
        // its first byte.
        inSet = bytes.size() == 2 && uchar(bytes[0]) >= 0xA1 && uchar(bytes[0]) <= 0xF7 && uchar(bytes[1]) >= 0xA1
                && uchar(bytes[1]) <= 0xFE;
    }
    cache.insert(ch, inSet);
    return inSet;
}

// ---------------------------------------------------------------------------

struct TExchangeRun::TUndo
{
    struct TGuardedList
    {
        TVtCollection *List;
        QHash<const TVtCollectionItem *, std::weak_ptr<const void>> Original;
    };
    std::vector<TGuardedList> Lists;
    std::vector<std::function<void()>> Work;

    void Run()
    {
        // Newest first, so an item saved twice ends with its oldest state. This runs before the
        // lists are trimmed, while items added by the run still exist.
        for (auto it = Work.rbegin(); it != Work.rend(); ++it)
            (*it)();
        for (TGuardedList &g : Lists) {
            // Counting down keeps the indexes still to be visited valid after a Delete.
            for (int i = g.List->Count() - 1; i >= 0; --i) {
                const TVtCollectionItem *item = g.List->Items(i);
                auto found = g.Original.constFind(item);
                // A new item at the address of a freed original is not it.
                if (found == g.Original.constEnd() || found->expired())
                    g.List->Delete(i);
            }
        }
        Work.clear();
        Lists.clear();
    }
};

TExchangeRun::TExchangeRun(TGlobalObject &global) : FGlobal(global), FUndo(std::make_shared<TUndo>())
{
    // The throw comes before the increment; a constructor that throws gets no destructor call, so
    // the counter stays balanced.
    if (g_runsInProgress > 0)
        throw EVtError(QStringLiteral("已有导入或导出正在进行，请等它结束后再试"));
    ++g_runsInProgress;
}

TExchangeRun::~TExchangeRun()
{
    --g_runsInProgress;
}

bool TExchangeRun::InProgress()
{
    return g_runsInProgress > 0;
}

void TExchangeRun::GuardList(TVtCollection *list)
{
    if (!list)
        return;
    // A list guarded twice keeps its first snapshot; a later one would take items added meanwhile
    // for originals.
    for (const auto &g : FUndo->Lists)
        if (g.List == list)
            return;
    TUndo::TGuardedList g{list, {}};
    for (int i = 0; i < list->Count(); ++i)
        g.Original.insert(list->Items(i), list->Items(i)->LifeToken());
    FUndo->Lists.push_back(std::move(g));
}

void TExchangeRun::OnUndo(std::function<void()> work)
{
    FUndo->Work.push_back(std::move(work));
}

void TExchangeRun::GuardItem(TVtCollectionItem *item, std::unique_ptr<TVtCollectionItem> savedCopy)
{
    // std::function needs a copyable callable, so the copy moves into a shared_ptr before it is
    // captured.
    std::shared_ptr<TVtCollectionItem> saved(std::move(savedCopy));
    std::weak_ptr<const void> life = item->LifeToken();
    OnUndo([item, saved, life] {
        if (!life.expired())
            item->Assign(*saved);
    });
}

bool TExchangeRun::Execute(const QString &unitName, const QString &procName, const std::function<bool()> &work)
{
    // The lists an import may append to or change, loaded before the run
    // so that what they hold now is what a roll-back returns to.
    for (TGlobalList kind : {TGlobalList::CurrencyList, TGlobalList::SecurityList, TGlobalList::OpenFundList,
                             TGlobalList::BondList, TGlobalList::OtherInveList, TGlobalList::ContactList,
                             TGlobalList::InexCategoryList, TGlobalList::AcctGroupList, TGlobalList::AcctList,
                             TGlobalList::InventoryList, TGlobalList::GoldList, TGlobalList::BankFinanceList})
        GuardList(dynamic_cast<TVtCollection *>(FGlobal.List(kind)));
    int ticket = 0;
    FGlobal.BeginTrans(ticket);
    // The handler holds the undo record itself, not this object, so the record lives as long as
    // the handler does.
    FGlobal.OnTransEnd([undo = FUndo](bool committed) {
        if (!committed)
            undo->Run();
    });
    try {
        if (!work()) {
            // Without a ticket above zero the stop becomes an exception, which the catch below
            // hands on with the rollback.
            if (ticket > 0)
                FGlobal.RollBackTrans(ticket);
            else
                throw EVtError(QStringLiteral("导入已停止"));
            return false;
        }
        FGlobal.CommitTrans(ticket);
        return true;
    } catch (const std::exception &e) {
        FGlobal.RollBackTrans(ticket, e, unitName, procName);
    }
}
