select o.ID from ArObj o join ArSubj s on o.Key_ID = s.Key_ID join LSubAr Sub on Sub.ArSubj_ID = s.ID where o.ID = :ID and Sub.ArObj_ID = o.ID
