-- Files attached to a transaction, one row per file; deleted with the
-- transaction. ID comes from the counter TTRANATTACH.
CREATE TABLE TranAttach (
    ID         INTEGER NOT NULL PRIMARY KEY,
    TranID     INTEGER NOT NULL DEFAULT 0,
    FileName   TEXT,
    FileType   TEXT,
    Comment    TEXT,
    Encrpted   BOOLEAN NOT NULL DEFAULT 0,
    EncrptPass TEXT
);

CREATE INDEX TranAttach_Tran ON TranAttach (TranID);
