-- Insurance products.
CREATE TABLE InfoInsure (
    ID           INTEGER PRIMARY KEY,
    StandardCode TEXT,
    ItemName     TEXT,
    InsureType   TEXT,
    Company      TEXT,
    YearsOld     TEXT,
    FeeWay       TEXT,
    InsureTerm   TEXT,
    Feature      TEXT,
    Liability    TEXT,
    Comment      TEXT,
    UpdateDate   TEXT,
    SystemData   BOOLEAN NOT NULL DEFAULT 0
);
