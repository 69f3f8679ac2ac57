Select * From SpZonaNaznK
