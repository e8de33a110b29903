-- The household of the family plan, one row per member. A salary names its
-- earner by ID, an education stage its student by UniID.
CREATE TABLE CFPFamily (
    UniID          INTEGER NOT NULL PRIMARY KEY,
    UserID         INTEGER NOT NULL DEFAULT 0,
    ID             INTEGER NOT NULL DEFAULT 0,
    MemberName     TEXT,
    Gender         TEXT,
    FamilyRelation TEXT,
    Birthday       TEXT,
    RetireAge      INTEGER NOT NULL DEFAULT 0,
    LifeTime       INTEGER NOT NULL DEFAULT 0,
    City           TEXT,
    Alimony        REAL NOT NULL DEFAULT 0,
    AlimonyFromAge INTEGER NOT NULL DEFAULT 0,
    AlimonyEndAge  INTEGER NOT NULL DEFAULT 0,
    InPlanner      BOOLEAN NOT NULL DEFAULT 1
);
