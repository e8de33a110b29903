-- The transaction types chosen for quick entry, one set per register (BookID,
-- 0 for the whole book). A set has no order column: it is rewritten whole in
-- the order the user chose, and readers show the rows in insertion order.
-- TypeTranName is the type's short name when it was chosen.
CREATE TABLE TypeTranFastLink (
    BookID       INTEGER NOT NULL DEFAULT 0,
    TypeTranID   INTEGER NOT NULL DEFAULT 0,
    TypeTranName TEXT
);

CREATE INDEX TypeTranFastLink_Book ON TypeTranFastLink (BookID);
