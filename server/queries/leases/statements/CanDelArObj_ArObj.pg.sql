select o.ID from ArObj o join ArSubj s on o.Key_ID = s.Key_ID join SubAr Sub on Sub.ArSubj_ID = s.ID join Parts p on p.ID = Sub.Parts_ID where o.ID = :ID and p.Key_ID = o.Obj_ID
