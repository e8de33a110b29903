// The typed and imported amount and date text readers.
#include "VtFuzzKit.h"
#include "VtQIFDoc.h"
#include "VtUtils.h"

#include <stdexcept>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    vtfuzz::InitApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(vtfuzz::Bytes(data, size));
    (void)QifReadAmount(text);
    (void)QifReadDate(text, TQifDayOrder::MonthFirst);
    (void)QifReadDate(text, TQifDayOrder::DayFirst);
    (void)Money::Parse(text);
    (void)VtAmountFromText(text);
    try {
        (void)TextToDateTime(text);
    } catch (const std::exception &) {
    }
    return 0;
}
