Select * From SpZonaNazn1K
