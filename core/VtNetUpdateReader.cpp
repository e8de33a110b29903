/*
 * Keeps one process-wide factory that callers can swap, and makes readers from it on request.
 */
#include "VtNetUpdateReader.h"

#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(lcNetReader, "vantrel.global")

TVtNetUpdateReaderFactory &Factory()
{
    // Built on first use, so registering during static initialisation works too.
    static TVtNetUpdateReaderFactory factory;
    return factory;
}

} // namespace

TVtNetUpdateReaderFactory SetVtNetUpdateReaderFactory(TVtNetUpdateReaderFactory factory)
{
    // Handed back so that a caller can reinstall it later.
    TVtNetUpdateReaderFactory previous = std::move(Factory());
    Factory() = std::move(factory);
    return previous;
}

std::unique_ptr<TVtNetUpdateReader> VtCreateNetUpdateReader()
{
    if (!Factory()) {
        qCDebug(lcNetReader) << "no reference-data reader registered; nothing read";
        return nullptr;
    }
    return Factory()();
}
