-- One archived run of mass operation 1 with its protocol (0 done, 2 refused).

insert into MassOper (ID, SpMassOper_ID, User_ID, DatOper, Dat) values
  (1, 1, 1, '2024-03-15 14:20', '2024-03-15');
insert into MassOperProtocol (ID, Key_ID, SpMassOperProtocol_ID, SpOperStatus_ID, MassOper_ID, Prim) values
  (1, 112, 2, 0, 1, 'Выполнено'),
  (2, 113, 2, 0, 1, 'Выполнено'),
  (3, 114, 1, 2, 1, 'Объект включён в действующий договор аренды');
