Select n.*, Cast(Null as varchar(1)) as ANazn From PartsNazn n
