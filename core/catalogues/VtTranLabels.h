// The names a transaction keeps as text rather than by ID: its payee (a
// contact's name), its tag and its place ("商家"). The records are not the
// only holders: a plan keeps the payee and the tag of the transaction it
// enters, a batch template the payee of each row. A rename, a merge (a
// rename onto a name in use), a replacement or a clear therefore rewrites
// every copy, so no copy brings the old name back later (a plan's next
// entry, a template's rows) and a report never shows one person twice.
#pragma once

#include "VtUtils.h"

#include <functional>

class TGlobalObject;

#define VT_ENUM_TVtTranLabel(X) X(tlPayee) X(tlTag) X(tlPlace)
VT_DECLARE_ENUM(TVtTranLabel, VT_ENUM_TVtTranLabel)

// Gives every stored copy of the label whose text is the old one the new
// text ('' clears it): the transaction details, the plans and the batch
// templates, then the loaded lists through the follower. The caller holds
// the database transaction, so a failure leaves every copy as it was.
// Nothing happens for an empty old text or an unchanged one.
void VtRenameTranLabel(TGlobalObject &global, TVtTranLabel kind, const QString &oldText, const QString &newText);

// What a loaded list does when a label is renamed (the plans in memory take
// the new text and give it back if the transaction rolls back). The layer
// that owns the list registers it at start-up; the setter returns the one
// it replaces.
using TVtTranLabelFollower =
    std::function<void(TGlobalObject &global, TVtTranLabel kind, const QString &oldText, const QString &newText)>;
TVtTranLabelFollower SetVtTranLabelFollower(TVtTranLabelFollower follower);
