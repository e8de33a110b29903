// Attachments of transactions and accounts, and transaction follow-ups.
#include "VtTranAttach.h"

namespace {

// Runs a one-value query whose single parameter is the TranID. HasAttach of transactions and
// HasFollowUp pass their marker column through here, so they answer from the record row and do not
// search the attachment or follow-up table.
bool RecordFlag(TGlobalObject &global, const QString &sql, int tranId)
{
    return NullToBool(global.SqlOneValue(sql, QVariantList{tranId}));
}

} // namespace

// --- transaction attachments -------------------------------------------------------------

int TTranAttach::Add(int tranId, const QString &fileName, const QString &fileType, const QString &comment, bool encrpted,
                     const QString &encrptPass, TGlobalObject *globalObject)
{
    // The row is written first and the record's marker second, both through the same book object.
    // The values in the list stand in the order in which the placeholders appear in the statement,
    // so a new column needs its value at the matching position.
    TGlobalObject &global = VtRequireGlobal(globalObject);
    const int id = global.Code().GetNextID(QStringLiteral("TTRANATTACH"));
    global.ExecSql(QStringLiteral("INSERT INTO TranAttach (ID,TranID,FileName,FileType,Comment,Encrpted,EncrptPass)"
                                  " VALUES (:ID,:TranID,:FileName,:FileType,:Comment,:Encrpted,:EncrptPass)"),
                   QVariantList{id, tranId, fileName, fileType, comment, encrpted, encrptPass});
    // Counted after the insert, so the new row is included: the first attachment of a transaction
    // gives 1 and sets the marker, and a further one sets it again without effect.
    if (NullToInt(global.SqlOneValue(QStringLiteral("SELECT Count(*) FROM TranAttach WHERE TranID=:TranID"),
                                     QVariantList{tranId}))
        > 0)
        global.ExecSql(QStringLiteral("UPDATE TranRecord SET Attached=1 WHERE TranID=:TranID"), QVariantList{tranId});
    return id;
}

// The row is found by its own ID and its TranID is not written, so an attachment stays with its
// transaction and the Attached marker needs no change.
bool TTranAttach::Update(int id, const QString &fileName, const QString &fileType, const QString &comment, bool encrpted,
                         const QString &encrptPass, TGlobalObject *global)
{
    VtRequireGlobal(global).ExecSql(
        QStringLiteral("UPDATE TranAttach SET FileName=:FileName,FileType=:FileType,Comment=:Comment,Encrpted=:Encrpted,"
                       "EncrptPass=:EncrptPass  WHERE ID=:ID"),
        QVariantList{fileName, fileType, comment, encrpted, encrptPass, id});
    return true;
}

bool TTranAttach::Delete(int id, int tranId, TGlobalObject *globalObject)
{
    TGlobalObject &global = VtRequireGlobal(globalObject);
    // The row goes by ID alone, while the marker below is worked out for tranId. The two must
    // belong together, or the marker of the wrong record is recomputed.
    global.ExecSql(QStringLiteral("DELETE FROM TranAttach WHERE ID=:ID"), QVariantList{id});
    // Read after the delete, so the result shows what is left: of two attachments the first delete
    // leaves one row and the marker stays 1, the second leaves none and clears it.
    auto q = global.OpenSql(QStringLiteral("SELECT * FROM TranAttach WHERE TranID=:TranID"), QVariantList{tranId});
    const bool none = q->IsEmpty();
    global.CloseSql(q);
    if (none)
        global.ExecSql(QStringLiteral("UPDATE TranRecord SET Attached=0 WHERE TranID=:TranID"), QVariantList{tranId});
    return true;
}

TVtQueryPtr TTranAttach::LoadAttach(int tranId, TGlobalObject *global)
{
    return VtRequireGlobal(global).OpenSql(QStringLiteral("SELECT * FROM TranAttach WHERE TranID=:TranID"),
                                           QVariantList{tranId});
}

bool TTranAttach::HasAttach(int tranId, TGlobalObject *global)
{
    return RecordFlag(VtRequireGlobal(global), QStringLiteral("SELECT Attached FROM TranRecord WHERE TranID=:ID"), tranId);
}

void TTranAttach::MoveTo(int fromTranId, int toTranId, TGlobalObject *global)
{
    VtRequireGlobal(global).ExecSql(QStringLiteral("UPDATE TranAttach SET TranID=:ToID WHERE TranID=:FromID"),
                                    QVariantList{toTranId, fromTranId});
}

// --- follow-ups ------------------------------------------------------------------------------

// AlertedDay holds the day of the last save in the book's date form, so that
// the reminder scan can compare it with AlertDate and write the time it
// reminded into it.
int TFollowUp::Add(int tranId, bool alertFollowUp, const TDateTime &alertDate, const QString &notes, int imageIndex,
                   TGlobalObject *globalObject)
{
    TGlobalObject &global = VtRequireGlobal(globalObject);
    const int id = global.Code().GetNextID(QStringLiteral("TFOLLOWUP"));
    // AlertedDay starts as today although no reminder has been given yet; both dates pass through
    // ToVariant so that they are stored in the same form.
    global.ExecSql(QStringLiteral("INSERT INTO TranFollowUp (ID,TranID,AlertFollowUp,AlertDate,AlertedDay,Notes)"
                                  " VALUES (:ID,:TranID,:AlertFollowUp,:AlertDate,:AlertedDay,:Notes)"),
                   QVariantList{id, tranId, alertFollowUp, ToVariant(alertDate), ToVariant(TDateTime::Today()), notes});
    // One statement sets marker and icon together. The icon is kept as text, so image index 3 is
    // stored as "3".
    global.ExecSql(QStringLiteral("UPDATE TranRecord SET FollowUp=1,TranIcon=:TranIcon WHERE TranID=:TranID"),
                   QVariantList{QString::number(imageIndex), tranId});
    return id;
}

// Works by TranID and not by the follow-up's own ID, which callers therefore need not know; it
// relies on a transaction having one follow-up row, because every row with that TranID would get
// the same values.
bool TFollowUp::Update(int tranId, bool alertFollowUp, const TDateTime &alertDate, const QString &notes, int imageIndex,
                       TGlobalObject *globalObject)
{
    TGlobalObject &global = VtRequireGlobal(globalObject);
    global.ExecSql(QStringLiteral("UPDATE TranFollowUp SET AlertFollowUp=:AlertFollowUp,AlertDate=:AlertDate,"
                                  "AlertedDay=:AlertedDay,Notes=:Notes WHERE TranID=:ID"),
                   QVariantList{alertFollowUp, ToVariant(alertDate), ToVariant(TDateTime::Today()), notes, tranId});
    global.ExecSql(QStringLiteral("UPDATE TranRecord SET TranIcon=:TranIcon WHERE TranID=:TranID"),
                   QVariantList{QString::number(imageIndex), tranId});
    return true;
}

// Removes whatever follow-up rows carry the TranID, so nothing can be left and the marker is
// cleared without the count that deleting an attachment needs.
bool TFollowUp::Delete(int tranId, TGlobalObject *globalObject)
{
    TGlobalObject &global = VtRequireGlobal(globalObject);
    global.ExecSql(QStringLiteral("DELETE FROM TranFollowUp WHERE TranID=:ID"), QVariantList{tranId});
    global.ExecSql(QStringLiteral("UPDATE TranRecord SET FollowUp=0 WHERE TranID=:TranID"), QVariantList{tranId});
    return true;
}

TVtQueryPtr TFollowUp::LoadFollowUp(int tranId, TGlobalObject *global)
{
    // The join gives no row when the transaction has no follow-up, even if the record itself is
    // stored. ID and TranID in the result come from the record (A.*), not from the follow-up.
    return VtRequireGlobal(global).OpenSql(
        QStringLiteral("SELECT A.*,B.AlertFollowUp,B.AlertDate,B.Notes,B.AlertedDay FROM TranRecord A,TranFollowUp B"
                       " WHERE A.TranID=B.TranID AND A.TranID=:ID"),
        QVariantList{tranId});
}

bool TFollowUp::HasFollowUp(int tranId, TGlobalObject *global)
{
    return RecordFlag(VtRequireGlobal(global), QStringLiteral("SELECT FollowUp FROM TranRecord WHERE TranID=:ID"), tranId);
}

void TFollowUp::MoveTo(int fromTranId, int toTranId, TGlobalObject *global)
{
    VtRequireGlobal(global).ExecSql(QStringLiteral("UPDATE TranFollowUp SET TranID=:ToID WHERE TranID=:FromID"),
                                    QVariantList{toTranId, fromTranId});
}

// --- account attachments ----------------------------------------------------------------------

int TAcctAttach::Add(int acctId, const QString &fileName, const QString &fileType, const QString &comment, bool encrpted,
                     const QString &encrptPass)
{
    // Works on the book given to the constructor, while the static classes above take it with each
    // call. An account has no marker for attachments, so the insert is the only write.
    TGlobalObject &global = VtRequireGlobal(FGlobal);
    const int id = global.Code().GetNextID(QStringLiteral("TACCTATTACH"));
    global.ExecSql(QStringLiteral("INSERT INTO AcctAttach (ID,AcctID,FileName,FileType,Comment,"
                                  "Encrpted,EncrptPass) VALUES (:ID,:AcctID,:FileName,:FileType,"
                                  ":Comment,:Encrpted,:EncrptPass)"),
                   QVariantList{id, acctId, fileName, fileType, comment, encrpted, encrptPass});
    return id;
}

// The AcctID is not part of the statement, so a rewrite cannot move a file to another account.
bool TAcctAttach::Update(int id, const QString &fileName, const QString &fileType, const QString &comment, bool encrpted,
                         const QString &encrptPass)
{
    VtRequireGlobal(FGlobal).ExecSql(QStringLiteral("UPDATE AcctAttach SET FileName=:FileName,FileType=:FileType,"
                                                    "Comment=:Comment,Encrpted=:Encrpted,"
                                                    "EncrptPass=:EncrptPass  WHERE ID=:ID"),
                                     QVariantList{fileName, fileType, comment, encrpted, encrptPass, id});
    return true;
}

bool TAcctAttach::Delete(int id, int)
{
    VtRequireGlobal(FGlobal).ExecSql(QStringLiteral("DELETE FROM AcctAttach WHERE ID=:ID"), QVariantList{id});
    return true;
}

TVtQueryPtr TAcctAttach::LoadAttach(int acctId)
{
    return VtRequireGlobal(FGlobal).OpenSql(QStringLiteral("SELECT * FROM AcctAttach WHERE AcctID=:AcctID"),
                                            QVariantList{acctId});
}

bool TAcctAttach::HasAttach(int acctId)
{
    // Counts the rows themselves, since no marker is kept for accounts; the answer is therefore
    // right straight after an Add or Delete.
    return NullToInt(VtRequireGlobal(FGlobal).SqlOneValue(QStringLiteral("SELECT Count(ID) FROM AcctAttach WHERE AcctID=:ID"),
                                                          QVariantList{acctId}))
           > 0;
}
