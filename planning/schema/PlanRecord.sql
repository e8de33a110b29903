-- The template transaction of a plan, one row per plan (ID = PlanID), with the
-- columns and encodings of TranRecord and TranDetail.
CREATE TABLE PlanRecord (
    ID         INTEGER NOT NULL PRIMARY KEY,
    TranNum    TEXT,
    TranTag    TEXT,
    TranDate   TEXT,
    TranType   INTEGER NOT NULL DEFAULT 0,
    AcctIDA    INTEGER NOT NULL DEFAULT 0,
    CurrIDA    INTEGER NOT NULL DEFAULT 0,
    DebitA     REAL NOT NULL DEFAULT 0,
    CreditA    REAL NOT NULL DEFAULT 0,
    ObjeIDA    INTEGER NOT NULL DEFAULT 0,
    AcctIDB    INTEGER NOT NULL DEFAULT 0,
    CurrIDB    INTEGER NOT NULL DEFAULT 0,
    DebitB     REAL NOT NULL DEFAULT 0,
    CreditB    REAL NOT NULL DEFAULT 0,
    ObjeIDB    INTEGER NOT NULL DEFAULT 0,
    Quantity   REAL NOT NULL DEFAULT 0,
    Price      REAL NOT NULL DEFAULT 0,
    IParam     REAL NOT NULL DEFAULT 0,
    CParam     INTEGER NOT NULL DEFAULT 0,
    Fee        REAL NOT NULL DEFAULT 0,
    Amount     REAL NOT NULL DEFAULT 0,
    CategoryID INTEGER NOT NULL DEFAULT 0,
    Payee      TEXT,
    ValidFlag  BOOLEAN NOT NULL DEFAULT 1,
    CheckFlag  TEXT,
    InputWay   INTEGER NOT NULL DEFAULT 0,
    BookID     INTEGER NOT NULL DEFAULT 0,
    PlanID     INTEGER NOT NULL DEFAULT 0,
    WParam     TEXT,
    LParam     TEXT,
    Comment    TEXT,
    RecordAttr INTEGER NOT NULL DEFAULT 0
);

CREATE INDEX PlanRecord_Category ON PlanRecord (CategoryID);
