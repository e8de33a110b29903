-- The accounts of a budget whose AcctWay is 1.
CREATE TABLE BudgetAcct (
    BudgetID INTEGER NOT NULL DEFAULT 0,
    AcctID   INTEGER NOT NULL DEFAULT 0
);
