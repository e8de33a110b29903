-- The categories the finance index page assigns to an index; IndexID 3
-- marks the income categories that count as salary. The salary dialog is
-- the only writer.
CREATE TABLE RptFinanceIndex (
    IndexID INTEGER NOT NULL DEFAULT 0,
    ObjeID  INTEGER NOT NULL DEFAULT 0
);
