// The reader of the maker's reference-data archives, seen from below: the
// shell's update dialog downloads the archives, the exchange library reads
// their XML into the book. The shell cannot link the exchange library, so the
// exchange library registers a factory here at start-up and the dialog asks
// it for one reader per dialog.
#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

class TVtNetUpdateReader
{
public:
    virtual ~TVtNetUpdateReader() = default;
    // Switches the reader of one kind on or off; the kind is named by its
    // reader class ("TSecurityXML"). False for a name the reader does not
    // know.
    virtual bool SetNeedFromXML(const QString &readerClass, bool value) = 0;
    // Reads one XML document with every switched-on kind; raises (an
    // EVtError) when the document or a record cannot be read.
    virtual void NetUpdateFromStream(const QByteArray &stream, bool onlyHoldSecu, bool onlyHoldFund,
                                     const QString &sourceName) = 0;
    // False stops the readers between items; it stays in force for the
    // documents read after it until set true again.
    virtual void SetCanContinueImport(bool value) = 0;
    // Whether the last document was ended by a stop: nothing of it was kept.
    virtual bool Stopped() const = 0;

    // Progress of the readers, once for every record taken: the kind's name
    // and a text naming the item.
    std::function<void(const QString &type, const QString &hint)> OnNetUpdateItem;
    // A record the readers did not take, with why (a quote or rate dated
    // after today, a price or rate not above zero, a currency the book does
    // not hold; the note ends "未采用"), or one taken with a remark (a second,
    // different rate of the same day): the kind's name and the note for the
    // update's log.
    std::function<void(const QString &type, const QString &note)> OnNetUpdateNote;
    // Lets the caller's message loop run between items.
    std::function<void()> OnPumpEvents;
};

using TVtNetUpdateReaderFactory = std::function<std::unique_ptr<TVtNetUpdateReader>()>;
// Installs the factory (an empty one removes it); returns the previous one.
TVtNetUpdateReaderFactory SetVtNetUpdateReaderFactory(TVtNetUpdateReaderFactory factory);
// A new reader; none (and a line in the debug log) while no factory is
// registered.
std::unique_ptr<TVtNetUpdateReader> VtCreateNetUpdateReader();
