-- The two transactions of one warrant exercise: RightID the warrant leg,
-- RightObjeID the exercise leg, RightType the exercise's CParam (0 the target
-- is bought, any other value it is sold). ID is assigned by the database.
CREATE TABLE TranRight (
    ID          INTEGER PRIMARY KEY,
    RightID     INTEGER NOT NULL DEFAULT 0,
    RightObjeID INTEGER NOT NULL DEFAULT 0,
    RightType   INTEGER NOT NULL DEFAULT 0
);

CREATE INDEX TranRight_Right ON TranRight (RightID);
CREATE INDEX TranRight_Obje ON TranRight (RightObjeID);
