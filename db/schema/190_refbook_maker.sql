-- Reference books share one leading column set (ID, Main_ID, Parent_ID, SpCardsType_ID,
-- SpBase_ID, SpState_ID, Name, FullName, WorkName, BegDat, EndDat, Prim, CanModify, IsDel,
-- LastAccess); only the widths of the three names differ between books. A book's own columns,
-- column constraints and table constraints follow them, as written in v_extra:
--   CALL core.CreateRefBook('SpX', $$
--       Kod varchar(32),
--       SpY_ID integer REFERENCES SpY (ID)
--   $$);
CREATE PROCEDURE core.CreateRefBook(
    v_name text,
    v_extra text DEFAULT '',
    v_namelen integer DEFAULT 2048,
    v_fullnamelen integer DEFAULT 4096,
    v_worknamelen integer DEFAULT 128)
LANGUAGE plpgsql AS $proc$
BEGIN
    -- Left unquoted, the name folds to lower case like that of any table written out by hand.
    IF v_name IS NULL OR v_name !~ '^[A-Za-z_][A-Za-z0-9_]*$' THEN
        RAISE EXCEPTION 'core.CreateRefBook: "%" is not a plain table name', v_name;
    END IF;
    EXECUTE format($sql$CREATE TABLE %s (
    ID integer PRIMARY KEY,
    Main_ID integer,
    Parent_ID integer,
    SpCardsType_ID integer,
    SpBase_ID integer,
    SpState_ID integer,
    Name varchar(%s),
    FullName varchar(%s),
    WorkName varchar(%s),
    BegDat timestamp,
    EndDat timestamp,
    Prim varchar(8000),
    CanModify char(1) NOT NULL DEFAULT 'Y',
    IsDel char(1) NOT NULL DEFAULT 'N',
    LastAccess timestamp DEFAULT now()%s
)$sql$, v_name, v_namelen, v_fullnamelen, v_worknamelen,
        CASE WHEN btrim(coalesce(v_extra, ''), E' \t\r\n') = '' THEN '' ELSE ',' || v_extra END);
END
$proc$;

-- A book's values over time (its "K" table): one value of the book's row per period.
--   CALL core.CreateRefBookHistory('SpLNazn', 'numeric(27,17)');   -- creates SpLNaznK
CREATE PROCEDURE core.CreateRefBookHistory(v_book text, v_valtype text, v_name text DEFAULT NULL)
LANGUAGE plpgsql AS $proc$
DECLARE
    t text := coalesce(v_name, v_book || 'K');
BEGIN
    IF v_book IS NULL OR v_book !~ '^[A-Za-z_][A-Za-z0-9_]*$' OR t !~ '^[A-Za-z_][A-Za-z0-9_]*$' THEN
        RAISE EXCEPTION 'core.CreateRefBookHistory: "%" is not a plain table name', coalesce(v_name, v_book);
    END IF;
    IF v_valtype IS NULL OR v_valtype !~ '^[A-Za-z ]+(\([0-9]+(,[0-9]+)?\))?$' THEN
        RAISE EXCEPTION 'core.CreateRefBookHistory: "%" is not a column type', v_valtype;
    END IF;
    EXECUTE format($sql$CREATE TABLE %s (
    ID integer PRIMARY KEY,
    Sp_ID integer NOT NULL REFERENCES %s (ID),
    Val %s,
    BegDat timestamp,
    EndDat timestamp,
    Prim varchar(4096),
    LastAccess timestamp DEFAULT now()
)$sql$, t, v_book, v_valtype);
END
$proc$;
