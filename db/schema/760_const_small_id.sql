-- The client reads a constant's code as a small integer; the table keeps it in that range.
ALTER TABLE Const ALTER COLUMN ID TYPE smallint;
