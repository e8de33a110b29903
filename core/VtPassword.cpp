/*
 * Turns a book password into a salted hash for storage and later judges typed text against the
 * stored value. The shape of that value picks the path: empty means no password, the Argon2 prefix
 * goes to libsodium, and anything else is compared as the older digest. Library setup comes before
 * hashing or checking a hash, and its failure is thrown, not returned as a mismatch.
 */
#include "VtPassword.h"

#include "VtError.h"
#include "VtUtils.h"

#include <sodium.h>

namespace {

// libsodium's interactive cost: about a tenth of a second and 64 MiB on a
// desktop, for a prompt the user waits for.
constexpr unsigned long long kOpsLimit = crypto_pwhash_OPSLIMIT_INTERACTIVE;
constexpr size_t kMemLimit = crypto_pwhash_MEMLIMIT_INTERACTIVE;
const QString kHashPrefix = QStringLiteral("$argon2");

void InitSodium()
{
    // Idempotent and safe to repeat; a failure leaves the library unusable.
    if (sodium_init() < 0)
        throw EVtError(QStringLiteral("密码加密组件无法初始化"));
}

bool IsHash(const QString &stored)
{
    return stored.startsWith(kHashPrefix);
}

} // namespace

QString VtPasswordHash(const QString &password)
{
    if (password.isEmpty())
        return QString();
    InitSodium();
    QByteArray text = password.toUtf8();
    char out[crypto_pwhash_STRBYTES] = {};
    const int rc = crypto_pwhash_str(out, text.constData(), quint64(text.size()), kOpsLimit, kMemLimit);
    // Wiped before the result is looked at, so the UTF-8 copy is cleared on failure too.
    sodium_memzero(text.data(), size_t(text.size()));
    if (rc != 0)
        throw EVtError(QStringLiteral("内存不足，无法保存密码"));
    return QString::fromLatin1(out);
}

bool VtPasswordMatches(const QString &password, const QString &stored)
{
    if (stored.isEmpty())
        return password.isEmpty();
    if (password.isEmpty())
        return false;
    if (!IsHash(stored))
        return PasswordDigest(password) == stored;
    InitSodium();
    const QByteArray hash = stored.toLatin1();
    // A hash and its closing zero fit in crypto_pwhash_STRBYTES, so a longer text cannot be one.
    if (hash.size() >= int(crypto_pwhash_STRBYTES))
        return false;
    QByteArray text = password.toUtf8();
    const bool match = crypto_pwhash_str_verify(hash.constData(), text.constData(), quint64(text.size())) == 0;
    sodium_memzero(text.data(), size_t(text.size()));
    return match;
}

bool VtPasswordNeedsRehash(const QString &stored)
{
    if (stored.isEmpty())
        return false;
    if (!IsHash(stored))
        return true;
    InitSodium();
    const QByteArray hash = stored.toLatin1();
    if (hash.size() >= int(crypto_pwhash_STRBYTES))
        return true;
    // Nonzero covers both a hash made at other costs and one that libsodium cannot parse.
    return crypto_pwhash_str_needs_rehash(hash.constData(), kOpsLimit, kMemLimit) != 0;
}

bool VtPasswordIsOldDigest(const QString &stored)
{
    return !stored.isEmpty() && !IsHash(stored);
}

bool VtPasswordAllBlank(const QString &password)
{
    // Two spaces give true, an empty text false.
    return !password.isEmpty() && password.trimmed().isEmpty();
}

QString VtBlankPasswordText()
{
    return QStringLiteral("密码不能全部由空格组成：这样的密码在输入时容易出错，账簿可能再也打不开。请输入其它字符。");
}
