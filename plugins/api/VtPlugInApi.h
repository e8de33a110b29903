// The interface between the program and its sync plug-ins, shared by both
// sides. A plug-in is a shared library in the program's plug-in folder with
// two C exports; the program loads it for one sync run and lets it go again.
//
// Texts are zero-terminated UTF-16 strings; dates are day counts since
// 1899-12-30 whose fraction is the time of day (TDateTime::ToDays). Every text
// an export returns belongs to the library: VerifySecu's reply is a constant,
// GetAcctDetail's result and the vendor it points *vendor at stay valid until
// the next call of GetAcctDetail or until the library is unloaded. The caller
// copies them and frees nothing.
//
// No exception leaves an export: the plug-in shows its own errors and returns
// an empty text.
#pragma once

#define VT_PLUGIN_EXPORT extern "C" __attribute__((visibility("default")))

// The handshake: returns VtPlugInReply for exactly VtPlugInToken (letter case
// counts), an empty text for anything else, null included.
VT_PLUGIN_EXPORT const char16_t *VerifySecu(const char16_t *token);
// Shows the plug-in's sync dialog for *vendor and the range, and returns the
// detail XML the user fetched, or an empty text when the dialog was closed
// without a result. On return *vendor points at the vendor the result belongs
// to (the one passed in when there is no result).
VT_PLUGIN_EXPORT const char16_t *GetAcctDetail(const char16_t **vendor, double fromDate, double endDate);

using TVtVerifySecuFunc = const char16_t *(*)(const char16_t *token);
using TVtGetAcctDetailFunc = const char16_t *(*)(const char16_t **vendor, double fromDate, double endDate);

// The export names the host resolves.
inline constexpr char VtPlugInVerifySecuName[] = "VerifySecu";
inline constexpr char VtPlugInGetAcctDetailName[] = "GetAcctDetail";

// Token and reply of the handshake: six capital letters, a full stop and four
// digits each. They only tell a compatible plug-in from another library; they
// are not a secret and grant nothing.
inline constexpr char16_t VtPlugInToken[] = u"VTSYNC.2014";
inline constexpr char16_t VtPlugInReply[] = u"VTPLUG.3907";
inline constexpr int VtPlugInHandshakeLength = 11;
static_assert(sizeof(VtPlugInToken) / sizeof(char16_t) == VtPlugInHandshakeLength + 1);
static_assert(sizeof(VtPlugInReply) / sizeof(char16_t) == VtPlugInHandshakeLength + 1);
