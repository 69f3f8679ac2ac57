update UNachPlat set Summa = :Summa where ID = :ID
