Select * From SpZonaNaznNlgK
