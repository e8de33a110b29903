// The exchange XML document reader.
#include "VtFuzzKit.h"
#include "VtXMLDoc.h"

#include <stdexcept>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    vtfuzz::InitApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    TVtXmlDocument doc;
    try {
        doc.LoadFromBytes(vtfuzz::Bytes(data, size), QStringLiteral("fuzz.xml"));
    } catch (const std::exception &) {
    }
    return 0;
}
