// The book password as the book stores it.
//
// A password is kept as an Argon2id hash of its whole text (UTF-8) with a
// random salt, in libsodium's self-describing form ("$argon2id$v=19$m=..."),
// so the cost and the salt travel with the stored value. libsodium is a
// maintained library of Debian, its password hash is memory-hard (a guessing
// run on a stolen book costs memory as well as time) and it compares in
// constant time.
//
// Books written by earlier versions keep an older digest (PasswordDigest,
// VtUtils.h) that counts only part of the text; it is still accepted, but
// texts that only look alike match it too, so it is replaced only by a
// password the user sets anew, never by the text that matched it
// (VtPasswordIsOldDigest).
#pragma once

#include <QString>

// The stored form of a new password: '' for an empty password (no password),
// else the salted hash. Raises EVtError when the hash cannot be made (out of
// memory).
QString VtPasswordHash(const QString &password);
// Whether the typed text is the password of the stored value: an empty
// stored value matches only an empty text; a hash is checked by libsodium;
// any other value is the older digest, compared whole.
bool VtPasswordMatches(const QString &password, const QString &stored);
// The stored value is not a hash of today's kind and cost (the older digest,
// or weaker settings), so the password is to be stored again once given.
// False for an empty value.
bool VtPasswordNeedsRehash(const QString &stored);
// The stored value is the older digest (not empty, not a hash).
bool VtPasswordIsOldDigest(const QString &stored);
// A password of blanks alone (not empty): it is refused when set.
bool VtPasswordAllBlank(const QString &password);
// Why such a password is refused.
QString VtBlankPasswordText();
