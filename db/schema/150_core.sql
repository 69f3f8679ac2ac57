-- Kinds the extra-field configuration builds column types from.

-- Formats carry "[Precision]" and "[Size]" placeholders.
CREATE TABLE core.SpDataType (
    ID integer PRIMARY KEY,
    Name varchar(512) NOT NULL,
    WorkName varchar(128),
    Prim varchar(8000),
    DefaultSQLFormat varchar(128),
    PostgreSQLFormat varchar(128),
    LastAccess timestamp DEFAULT now()
);

CREATE TABLE core.SpColumnKind (
    ID integer PRIMARY KEY,
    Name varchar(512) NOT NULL,
    WorkName varchar(128),
    Prim varchar(8000),
    LastAccess timestamp DEFAULT now()
);
