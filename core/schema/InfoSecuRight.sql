-- Warrants: code, exercise terms and the underlying security.
CREATE TABLE InfoSecuRight (
    ID           INTEGER PRIMARY KEY,
    StandardCode TEXT,
    ItemName     TEXT,
    RightAttr    TEXT,
    RightPrice   REAL NOT NULL DEFAULT 0,
    RightPercent REAL NOT NULL DEFAULT 0,
    BeginDate    TEXT,
    EndDate      TEXT,
    GoalCode     TEXT,
    GoalName     TEXT,
    RightWay     TEXT,
    Quantity     REAL NOT NULL DEFAULT 0,
    SettleWay    TEXT,
    SettlePrice  REAL NOT NULL DEFAULT 0,
    Comment      TEXT,
    UpdateDate   TEXT,
    SystemData   BOOLEAN NOT NULL DEFAULT 0
);
