insert into design.SpDocks (ID, Name, FullName, Alias, IsDel, LastAccess) values (:ID, :Name, :FullName, :Alias, 'N', now())
