/*
 * Converts a whole byte array between two encodings with iconv, growing the output as needed and
 * reporting where unconvertible input starts.
 */
#include "VtTextCodec.h"

#include "VtError.h"

#include <QString>
#include <cerrno>
#include <iconv.h>

bool VtIconvAll(const char *to, const char *from, const QByteArray &in, QByteArray &out, qint64 &badOffset)
{
    iconv_t cd = iconv_open(to, from);
    if (cd == iconv_t(-1))
        throw EVtError(QStringLiteral("系统不支持编码转换：%1").arg(QString::fromLatin1(from)));
    out.resize(in.size() * 4 + 16);
    char *src = const_cast<char *>(in.constData());
    size_t srcLeft = size_t(in.size());
    char *dst = out.data();
    size_t dstLeft = size_t(out.size());
    bool ok = true;
    while (srcLeft > 0) {
        if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) == size_t(-1)) {
            if (errno == E2BIG) {
                // iconv has already moved src past what it converted, so the loop just resumes;
                // dst is rebuilt from its offset because resize may move the buffer.
                const qint64 used = dst - out.data();
                out.resize(out.size() * 2);
                dst = out.data() + used;
                dstLeft = size_t(out.size() - used);
                continue;
            }
            ok = false;
            badOffset = src - in.constData();
            break;
        }
    }
    // A call without input writes the closing shift sequence that stateful encodings need.
    if (ok && iconv(cd, nullptr, nullptr, &dst, &dstLeft) == size_t(-1))
        ok = false;
    out.resize(dst - out.data());
    iconv_close(cd);
    return ok;
}
