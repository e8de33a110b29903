-- Account groups: accounts that belong together (the sub-accounts of one card
-- or passbook) and the data they share. Accounts name their group in
-- AcctBasic.GroupID. GroupType is the ordinal of the group kind; the three
-- money columns hold plain decimals. AcctPassWord is the user's own note of
-- the password; the book is encrypted as a whole.
CREATE TABLE AcctGroup (
    GroupID         INTEGER NOT NULL PRIMARY KEY,
    GroupName       TEXT,
    GroupType       INTEGER NOT NULL DEFAULT 0,
    Comment         TEXT,
    UseCount        INTEGER NOT NULL DEFAULT 0,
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
    ListOrder       INTEGER NOT NULL DEFAULT 0,
    GuidID          TEXT,
    CreateTime      TEXT,
    UpdateTime      TEXT
);
