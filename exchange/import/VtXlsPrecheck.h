// A check of an Excel 97-2003 workbook's bytes before the .xls library reads
// them. The library trusts the lengths a file declares: a directory entry
// name, a sheet name or a string whose declared size runs past the record
// holding it makes it read past its own buffers. This reader walks the same
// structures with every bound checked and answers whether they are sound.
//
// Compound document: the header's fixed fields, the FAT (header DIFAT and
// the DIFAT chain), the directory and the mini stream, every chain followed
// at most once (a chain that loops, or names a sector beyond the file or the
// table, is damage). Every directory entry's name fits its 64 bytes. The
// "Workbook" (or, for Excel 5/95, "Book") stream is read whole, through
// the mini stream when it is below the cut-off.
//
// Workbook stream: a BOF of Excel 5/95 or 97-2003 first, every record
// inside the stream and under the largest record size; then every record
// the library converts text from: the sheet list (BOUNDSHEET), number
// formats (FORMAT), text cells (LABEL, RSTRING), a formula's text result
// (STRING, with its CONTINUE records) and the shared string table (SST with
// its CONTINUE records: each string's header, characters, formatting runs
// and phonetic block, the declared number of strings present). A workbook
// with a password (FILEPASS) is answered as such: its records after that are
// enciphered and cannot be checked.
//
// A compound document holding an "EncryptedPackage" stream is an Office Open
// XML workbook saved with a password: answered as protected.
//
// Only what would make a reader overrun is refused; anything the format
// merely leaves odd is left to the library.
#pragma once

#include <QByteArray>
#include <QString>

enum class TVtXlsVerdict
{
    Sound,
    Damaged,
    Protected,
};

struct TVtXlsCheck
{
    TVtXlsVerdict Verdict = TVtXlsVerdict::Sound;
    // What is wrong, for the user's message: empty when sound.
    QString Why;
};

TVtXlsCheck VtCheckXlsBytes(const QByteArray &bytes);
