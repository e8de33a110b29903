-- One row per account. AcctType is the account-type code that selects the
-- account's class (10 cash ... 80 lending and borrowing); AcctCategory,
-- AcctClass1 and AcctClass2 hold enumeration ordinals. AcctIDs start at
-- 100000001 and are cut into ranges by type code. GroupID names the account's
-- group (0 for none), RelateAcct a related account (0 for none). ListOrder is
-- the money-valued sort key. AcctPassWord is the user's own note of the
-- account's password; the book is encrypted as a whole.
CREATE TABLE AcctBasic (
    AcctID          INTEGER NOT NULL PRIMARY KEY,
    AcctName        TEXT,
    AcctUsage       INTEGER NOT NULL DEFAULT 0,
    AcctCategory    INTEGER NOT NULL DEFAULT 0,
    AcctClass1      INTEGER NOT NULL DEFAULT 0,
    AcctClass2      INTEGER NOT NULL DEFAULT 0,
    AcctType        INTEGER NOT NULL DEFAULT 10,
    CurrID          INTEGER NOT NULL DEFAULT 0,
    MultiCurr       BOOLEAN NOT NULL DEFAULT 0,
    AcctOwner       TEXT,
    ParentID        INTEGER NOT NULL DEFAULT 0,
    GroupID         INTEGER NOT NULL DEFAULT 0,
    RelateAcct      INTEGER NOT NULL DEFAULT 0,
    WriteOff        BOOLEAN NOT NULL DEFAULT 0,
    Hide            BOOLEAN NOT NULL DEFAULT 0,
    AsAssetDebt     BOOLEAN NOT NULL DEFAULT 1,
    Flag            TEXT,
    Comment         TEXT,
    UseCount        INTEGER NOT NULL DEFAULT 0,
    ListOrder       REAL NOT NULL DEFAULT 0,
    Institution     TEXT,
    AcctNo          TEXT,
    CardNo          TEXT,
    ClientNo        TEXT,
    AnnualRate      REAL NOT NULL DEFAULT 0,
    LevyInterest    BOOLEAN NOT NULL DEFAULT 0,
    LevyRate        REAL NOT NULL DEFAULT 0,
    ContactWay      TEXT,
    ContactPhone    TEXT,
    AcctPassWord    TEXT,
    IsSyncora       BOOLEAN NOT NULL DEFAULT 0,
    NetPlugIn       TEXT,
    NetBalanceDate  TEXT,
    NetBalance      REAL NOT NULL DEFAULT 0,
    FinanceComment  TEXT,
    GuidID          TEXT,
    CreateTime      TEXT,
    UpdateTime      TEXT
);

CREATE INDEX AcctBasic_Type ON AcctBasic (AcctType);
CREATE INDEX AcctBasic_Group ON AcctBasic (GroupID);
