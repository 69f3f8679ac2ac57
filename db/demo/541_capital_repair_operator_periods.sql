-- The office at no. 14 (object 125) paid its capital-repair contributions to the operator on one personal
-- account until the end of 2019 and on a new one since 2020: two operator rows of one object.
insert into krObj (ID, Obj_ID, krSpReestr_ID, krSpSubj_ID, BegDat, EndDat, ChangeUser_ID, ChangeDat, Account, Prim) values
  (11300, 125, 102, 1, '2015-01-01', '2019-12-31', 1, '2015-01-12', '40702810900000000125', null),
  (11301, 125, 102, 1, '2020-01-01', null, 1, '2020-01-15', '40702810900000001125', 'Новый лицевой счет с 2020 года');
