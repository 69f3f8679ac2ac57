-- Capital repair: register 101 (premises), operator krSpSubj_ID 1, accrual kind krSpNPType_ID 1, payment kind 2.

insert into krObj (ID, Obj_ID, krSpReestr_ID, krSpSubj_ID, BegDat, EndDat, ChangeUser_ID, ChangeDat, Account) values
  (1, 123, 101, 1, '2015-01-01', null, 1, '2015-01-10', '40702810900000000101'),
  (2, 110, 101, 1, '2015-01-01', null, 1, '2015-01-10', '40702810900000000102'),
  (3, 111, 101, 1, '2017-06-01', null, 1, '2017-06-05', '40702810900000000103');

insert into krPlatOper (ID, krSpReestr_ID, krSpSubj_ID, User_ID, DatOper, SpPlatOperType_ID, SpPeriod_ID, God, Dat, Prim) values
  (1, 101, 1, 1, '2024-02-01 10:00', 200, 1, 2024, '2024-01-31', 'Начисление взносов за январь 2024 года');

insert into krProtocol (ID, krPlatOper_ID, Obj_ID, SpOperStatus_ID) values
  (1, 1, 123, 0), (2, 1, 110, 0), (3, 1, 111, 0);

insert into krppJournal (ID, krSpReestr_ID, krSpSubj_ID, krSpNPType_ID, PlatNum, Dat, OnDat, Summa, Prim, AddUser_ID, AddDat) values
  (1, 101, 1, 2, '3301', '2024-02-20', '2024-02-20', 1245.60, 'Взнос за январь 2024', 1, '2024-02-21');

insert into krNachPlat (ID, Obj_ID, Subj_ID, krSpReestr_ID, krSpSubj_ID, krSpNPType_ID, SpPeriod_ID, God, Dat, Summa, AddSumma,
                        krppJournal_ID, krPlatOper_ID, IsManual, IsBlocked, SpUNPState_ID, AddUser_ID, AddDat) values
  (1, 123, 300, 101, 1, 1, 1, 2024, '2024-01-31', 1245.60, 0.00, null, 1, 'N', 'N', 2, 1, '2024-02-01'),
  (2, 110, 300, 101, 1, 1, 1, 2024, '2024-01-31', 988.32, 0.00, null, 1, 'N', 'N', 2, 1, '2024-02-01'),
  (3, 111, 300, 101, 1, 1, 1, 2024, '2024-01-31', 1530.00, 0.00, null, 1, 'N', 'N', 2, 1, '2024-02-01'),
  (4, 123, 300, 101, 1, 2, 1, 2024, '2024-02-20', 1245.60, 0.00, 1, null, 'N', 'N', 2, 1, '2024-02-21');

insert into krFixOper (ID, krSpReestr_ID, krSpSubj_ID, User_ID, DatOper, BegDat, EndDat, Prim, IsDel) values
  (1, 101, 1, 1, '2024-02-25 16:00', '2024-01-01', '2024-01-31', 'Передача данных за январь', 'N');
insert into krFix (ID, krFixOper_ID, Obj_ID) values (1, 1, 123), (2, 1, 110);
