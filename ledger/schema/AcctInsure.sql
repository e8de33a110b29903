-- Insurance policy data, one row per insurance account. InsureClass "社会保险"
-- is social insurance, any other class commercial; CashValue marks a policy
-- that counts as a money account.
CREATE TABLE AcctInsure (
    AcctID            INTEGER NOT NULL PRIMARY KEY,
    InsureClass       TEXT,
    InsureType        TEXT,
    InsureInstitution TEXT,
    InsureOwner       TEXT,
    Beneficiary       TEXT,
    Insurer           TEXT,
    InsureAmount      REAL NOT NULL DEFAULT 0,
    InsureOpenDate    TEXT,
    InsureEndDate     TEXT,
    FeeYear           INTEGER NOT NULL DEFAULT 0,
    LifeTime          BOOLEAN NOT NULL DEFAULT 1,
    InsurePaper       TEXT,
    InsureCity        TEXT,
    CashValue         BOOLEAN NOT NULL DEFAULT 0
);
