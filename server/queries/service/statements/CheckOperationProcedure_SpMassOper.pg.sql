select ProcName from SpMassOper where ID = :ID
