-- Kept by goal; deleting a goal clears its rows. Nothing else reads it.
CREATE TABLE GoalEnd (
    GoalID INTEGER NOT NULL DEFAULT 0
);
