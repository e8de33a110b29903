-- The follow-up note of a transaction (at most one row per transaction), with
-- its optional reminder; deleted with the transaction. ID comes from the
-- counter TFOLLOWUP; AlertedDay is the day of the last save (or the time the
-- reminder was last shown), in the stored date form so it orders with AlertDate.
CREATE TABLE TranFollowUp (
    ID            INTEGER NOT NULL PRIMARY KEY,
    TranID        INTEGER NOT NULL DEFAULT 0,
    AlertFollowUp BOOLEAN NOT NULL DEFAULT 0,
    AlertDate     TEXT,
    AlertedDay    TEXT,
    Notes         TEXT
);

CREATE INDEX TranFollowUp_Tran ON TranFollowUp (TranID);
