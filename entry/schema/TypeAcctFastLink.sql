-- The accounts chosen for quick access, one set per page (PageID, 0 for the
-- home page), rewritten whole and read in insertion order. TypeAcctName is the
-- account's name when it was chosen; it is not renamed with the account.
CREATE TABLE TypeAcctFastLink (
    PageID       INTEGER NOT NULL DEFAULT 0,
    TypeAcctID   INTEGER NOT NULL DEFAULT 0,
    TypeAcctName TEXT
);

CREATE INDEX TypeAcctFastLink_Page ON TypeAcctFastLink (PageID);
