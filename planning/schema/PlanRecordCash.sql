-- The per-account amounts of a multi-account plan template, in list order.
CREATE TABLE PlanRecordCash (
    PlanID INTEGER NOT NULL DEFAULT 0,
    AcctID TEXT,
    Amount TEXT
);

CREATE INDEX PlanRecordCash_Plan ON PlanRecordCash (PlanID);
