// The plug-ins the sync tests load: one source, built once per behaviour
// (VT_TEST_PLUGIN names it). None of them is installed with the program.
#include "VtPlugInApi.h"

#include <csignal>
#include <cstdio>
#include <string>
#include <unistd.h>

// The preprocessor compares VT_TEST_PLUGIN with these numbers, so a library holds one behaviour.
// An undefined VT_TEST_PLUGIN counts as 0, matches none of them and stops the build at the #error
// below.
#define TP_GOOD 1
#define TP_NOEXPORT 2
#define TP_WRONGREPLY 3
#define TP_NULLRESULT 4
#define TP_DOCTYPE 5
#define TP_MALFORMED 6
#define TP_NOTERMINATOR 7
#define TP_OVERLIMIT 8
#define TP_DEEPNEST 9
#define TP_CRASH 10
#define TP_HANG 11
#define TP_EMPTYLIST 12

namespace {

// Owns the text behind the pointer GetAcctDetail returns, so that pointer is good only until the
// next Keep or until the library is unloaded.
std::u16string g_xml;
std::u16string g_vendor;

// Widens byte by byte, which is right for ASCII only; Chinese text has to come from u"" literals.
std::u16string Ascii(const std::string &text)
{
    return std::u16string(text.begin(), text.end());
}

// Always six decimals: 45352.5 becomes "45352.500000".
std::u16string Number(double value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.6f", value);
    return Ascii(buffer);
}

// The pointer is taken from g_xml after the move, because the parameter is gone once the call
// returns. Some builds never call this, hence maybe_unused.
[[maybe_unused]] const char16_t *Keep(std::u16string text)
{
    g_xml = std::move(text);
    return g_xml.c_str();
}

} // namespace

VT_PLUGIN_EXPORT const char16_t *VerifySecu(const char16_t *token)
{
#if VT_TEST_PLUGIN == TP_WRONGREPLY
    (void)token;
    return u"VTPLUG.0000";
#else
    // The null test comes first, since a string cannot be built from a null pointer.
    if (token && std::u16string(token) == VtPlugInToken)
        return VtPlugInReply;
    return u"";
#endif
}

#if VT_TEST_PLUGIN != TP_NOEXPORT
VT_PLUGIN_EXPORT const char16_t *GetAcctDetail(const char16_t **vendor, double fromDate, double endDate)
{
#if VT_TEST_PLUGIN == TP_GOOD
    // Echoes what it was asked for, and names another vendor as the one the
    // user chose.
    g_vendor = u"网大账本";
    // Copied before the next line points *vendor at g_vendor, or the echo would lose the name
    // asked for.
    std::u16string asked = vendor && *vendor ? std::u16string(*vendor) : std::u16string();
    *vendor = g_vendor.c_str();
    return Keep(u"<?xml version=\"1.0\" encoding=\"GB2312\"?>\n<ROOT><Vendor VendorType=\"网账\">" + asked
                + u"</Vendor><FromDate>" + Number(fromDate) + u"</FromDate><EndDate>" + Number(endDate)
                + u"</EndDate><TranList><Tran><TranType TypeID=\"3\">支出</TranType><TranDate>2024-03-01</TranDate>"
                  u"<CreditA>12.50</CreditA></Tran></TranList></ROOT>\n");
#elif VT_TEST_PLUGIN == TP_EMPTYLIST
    (void)vendor, (void)fromDate, (void)endDate;
    return Keep(u"<?xml version=\"1.0\" encoding=\"GB2312\"?>\n<ROOT><Bank>中国银行</Bank><FromDate>2024-03-01</FromDate>"
                u"<EndDate>2024-03-31</EndDate><TranList/></ROOT>\n");
#elif VT_TEST_PLUGIN == TP_NULLRESULT
    (void)vendor, (void)fromDate, (void)endDate;
    return nullptr;
#elif VT_TEST_PLUGIN == TP_DOCTYPE
    (void)vendor, (void)fromDate, (void)endDate;
    // The entities multiply: c is 8 times b, b is 8 times a, so &c; expands to 640 characters.
    return Keep(u"<?xml version=\"1.0\"?>\n<!DOCTYPE ROOT [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">"
                u"<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;\">]>\n<ROOT><Vendor>&c;</Vendor><TranList/></ROOT>");
#elif VT_TEST_PLUGIN == TP_MALFORMED
    (void)vendor, (void)fromDate, (void)endDate;
    // Vendor is never closed, so the end tag of ROOT does not match.
    return Keep(u"<ROOT><Vendor>随手记</ROOT>");
#elif VT_TEST_PLUGIN == TP_NOTERMINATOR
    // Far more than the tests' limit before the first terminator.
    (void)vendor, (void)fromDate, (void)endDate;
    // The terminator comes after 6 + 4000 + 7 = 4013 characters.
    return Keep(u"<ROOT>" + std::u16string(4000, u'A') + u"</ROOT>");
#elif VT_TEST_PLUGIN == TP_OVERLIMIT
    (void)vendor, (void)fromDate, (void)endDate;
    // Well-formed with an empty list; the comment alone brings it to 1131 characters.
    return Keep(u"<ROOT><!--" + std::u16string(1100, u'x') + u"--><TranList/></ROOT>");
#elif VT_TEST_PLUGIN == TP_DEEPNEST
    (void)vendor, (void)fromDate, (void)endDate;
    std::u16string open, close;
    // With ROOT and TranList around them, the innermost element is 42 levels deep.
    for (int i = 0; i < 40; ++i) {
        open += u"<a>";
        close += u"</a>";
    }
    return Keep(u"<ROOT><TranList>" + open + close + u"</TranList></ROOT>");
#elif VT_TEST_PLUGIN == TP_CRASH
    (void)vendor, (void)fromDate, (void)endDate;
    std::raise(SIGSEGV);
    return u"";
#elif VT_TEST_PLUGIN == TP_HANG
    (void)vendor, (void)fromDate, (void)endDate;
    std::printf("VT-TEST-PLUGIN-HANGS\n");
    // Piped output is buffered, so without the flush the marker would stay inside the hanging
    // process.
    std::fflush(stdout);
    // pause returns after a handled signal, so the loop keeps the call from ending.
    for (;;)
        pause();
#elif VT_TEST_PLUGIN == TP_WRONGREPLY
    // Never asked: the handshake fails first.
    (void)vendor, (void)fromDate, (void)endDate;
    return Keep(u"<ROOT/>");
#else
#error unknown test plug-in
#endif
}
#endif
