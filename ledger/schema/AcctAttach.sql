-- Files attached to an account. ID comes from the counter TACCTATTACH.
-- EncrptPass is the attachment's own password as the user set it; the book is
-- encrypted as a whole.
CREATE TABLE AcctAttach (
    ID         INTEGER NOT NULL PRIMARY KEY,
    AcctID     INTEGER NOT NULL DEFAULT 0,
    FileName   TEXT,
    FileType   TEXT,
    Comment    TEXT,
    Encrpted   BOOLEAN NOT NULL DEFAULT 0,
    EncrptPass TEXT
);

CREATE INDEX AcctAttach_Acct ON AcctAttach (AcctID);
