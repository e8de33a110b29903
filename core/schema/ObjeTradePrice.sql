-- Objects made without a price (a security or fund added in a trade's picker
-- with the price left blank, or by an import that knows no price): until a
-- quote comes (typed in the price list, fetched online, imported) the
-- object's price is that of its latest trade, and its history the prices of
-- its trading days. A quote deletes the row; so does deleting the object.
-- Books of earlier versions get the table when opened and simply have no
-- such objects.
CREATE TABLE ObjeTradePrice (
    ObjeID INTEGER NOT NULL PRIMARY KEY
);
