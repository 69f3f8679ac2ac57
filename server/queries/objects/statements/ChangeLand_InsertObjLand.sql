insert into ObjLand (ID, Key_ID, Land_ID) select GetGenValue('ObjLand'), :ID, :Land where not exists (select 1 from ObjLand where Key_ID = :ID and Land_ID = :Land)
