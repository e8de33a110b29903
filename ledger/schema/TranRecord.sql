-- One row per transaction record. TranID is the record's key and ID its place
-- in the display order. Side A is the main account; side B the other account,
-- a category or 0. Money columns hold plain decimals. RecordAttr is the shape
-- of the record (0 single, 1 master, 2 extra row of a multi-account
-- transaction, 3 part of a multi-record transaction); all rows of one
-- multi-account transaction share BillID and GuidID.
CREATE TABLE TranRecord (
    ID          INTEGER NOT NULL DEFAULT 0,
    TranID      INTEGER NOT NULL PRIMARY KEY,
    TranDate    TEXT,
    TranType    INTEGER NOT NULL DEFAULT 0,
    AcctIDA     INTEGER NOT NULL DEFAULT 0,
    CurrIDA     INTEGER NOT NULL DEFAULT 0,
    DebitA      REAL NOT NULL DEFAULT 0,
    CreditA     REAL NOT NULL DEFAULT 0,
    ObjeIDA     INTEGER NOT NULL DEFAULT 0,
    AcctIDB     INTEGER NOT NULL DEFAULT 0,
    CurrIDB     INTEGER NOT NULL DEFAULT 0,
    DebitB      REAL NOT NULL DEFAULT 0,
    CreditB     REAL NOT NULL DEFAULT 0,
    ObjeIDB     INTEGER NOT NULL DEFAULT 0,
    Quantity    REAL NOT NULL DEFAULT 0,
    Price       REAL NOT NULL DEFAULT 0,
    IParam      REAL NOT NULL DEFAULT 0,
    CParam      INTEGER NOT NULL DEFAULT 0,
    Fee         REAL NOT NULL DEFAULT 0,
    Amount      REAL NOT NULL DEFAULT 0,
    ValidFlag   BOOLEAN NOT NULL DEFAULT 1,
    CheckFlag   TEXT,
    InputWay    INTEGER NOT NULL DEFAULT 0,
    BookID      INTEGER NOT NULL DEFAULT 0,
    PlanID      INTEGER NOT NULL DEFAULT 0,
    WParam      TEXT,
    LParam      TEXT,
    DetailID    INTEGER NOT NULL DEFAULT 0,
    GuidID      TEXT,
    TranIcon    TEXT,
    FollowUp    BOOLEAN NOT NULL DEFAULT 0,
    Attached    BOOLEAN NOT NULL DEFAULT 0,
    InBudget    BOOLEAN NOT NULL DEFAULT 1,
    BillID      INTEGER NOT NULL DEFAULT 0,
    RecordAttr  INTEGER NOT NULL DEFAULT 0,
    FITID       TEXT,
    CreateTime  TEXT,
    UpdateTime  TEXT
);

CREATE INDEX TranRecord_AcctA ON TranRecord (AcctIDA, TranDate);
CREATE INDEX TranRecord_AcctB ON TranRecord (AcctIDB, TranDate);
CREATE INDEX TranRecord_Bill ON TranRecord (BillID);
-- Every new record takes MAX(ID)+1, and registers order by it.
CREATE INDEX TranRecord_ID ON TranRecord (ID);
CREATE INDEX TranRecord_Guid ON TranRecord (GuidID);
-- The records of a period with when each was last written: the home page
-- counts this year's and names the last day written from the index alone.
CREATE INDEX TranRecord_Date ON TranRecord (TranDate, UpdateTime);
