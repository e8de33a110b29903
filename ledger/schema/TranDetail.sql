-- The detail rows of transaction records: the main detail row of every record
-- (TranRecord.DetailID) and, for split transactions, one row per split line.
CREATE TABLE TranDetail (
    DetailID    INTEGER NOT NULL PRIMARY KEY,
    TranID      INTEGER NOT NULL DEFAULT 0,
    TranNum     TEXT,
    TranPlace   TEXT,
    TranTag     TEXT,
    TranBalance REAL NOT NULL DEFAULT 0,
    CategoryID  INTEGER NOT NULL DEFAULT 0,
    Payee       TEXT,
    Comment     TEXT
);

CREATE INDEX TranDetail_Tran ON TranDetail (TranID);
CREATE INDEX TranDetail_Category ON TranDetail (CategoryID);
-- The journal's tag list steps through the distinct tags.
CREATE INDEX TranDetail_Tag ON TranDetail (TranTag);
-- The report by person or by place steps through the distinct persons and
-- places the same way.
CREATE INDEX TranDetail_Payee ON TranDetail (Payee);
CREATE INDEX TranDetail_Place ON TranDetail (TranPlace);
