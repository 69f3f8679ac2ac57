insert into MassOper (ID, SpMassOper_ID, User_id, datoper, dat, LastAccess) values (:ID, :Oper, :User, :Now, :Dat, :Now)
