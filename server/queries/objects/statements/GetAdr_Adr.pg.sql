select * from Adr where Key_ID = :ID order by SpAdrType_ID, ID limit 1
