-- One planned inspection of plot 22 under land contract 700000002.

insert into zkPlan (ID, zkSpReestr_ID, Year, Num, Dat, zkSpPlanState_ID, Prim) values
  (1, 195, 2024, '1-ЗК', '2023-12-01', 1, 'План проверок на 2024 год');
insert into zkMain (ID, zkPlan_ID, zkSpReestr_ID, Year, zkSpForm_ID, zkSpKat_ID, zkSpState_ID, Subj_ID, Descript,
                    PlanBegDat, PlanEndDat, BegDat, Kurator_ID, Inspector_ID, AddUser_ID, AddDat) values
  (1, 1, 195, 2024, 1, 1, 1, 309, 'Проверка соблюдения земельного законодательства', '2024-05-13', '2024-05-24', '2024-05-13', 1, 1, 1, '2024-04-20');
insert into zkObj (ID, zkMain_ID, Obj_ID, Arenda_ID, MeasureS, ViolationText) values
  (1, 1, 201, 700000002, 612.0000, 'Самовольное занятие части смежной территории');
insert into zkEtap (ID, zkMain_ID, zkSpEtap_ID, Descript, BegDat, EndDat, AddUser_ID, AddDat) values
  (1, 1, 1, 'Выездное обследование', '2024-05-13', '2024-05-13', 1, '2024-05-13');
insert into zkViolation (ID, zkObj_ID, zkSpViolation_ID) values (1, 1, 1);
insert into zkPrescript (ID, zkObj_ID, zkSpPrescriptType_ID, zkSpPrescript_ID, PrescriptText, ExpiryDat, IsRevoked) values
  (1, 1, 1, 1, 'Освободить самовольно занятую часть территории', '2024-08-31', 'N');

-- The inspection was agreed with the land registry office.
insert into zkCrossOrg (ID, zkMain_ID, zkSpCrossOrg_ID) values (1, (select min(ID) from zkMain), 1);

-- One unplanned property-control inspection of the warehouse premises 126 and flat 112.
insert into zkMain (ID, zkSpReestr_ID, Year, zkSpForm_ID, zkSpKat_ID, zkSpState_ID, Subj_ID, Descript,
                    BegDat, EndDat, Kurator_ID, Inspector_ID, AddUser_ID, AddDat) values
  (2, 198, 2024, 2, 1, 3, 302, 'Проверка использования нежилого помещения по назначению', '2024-06-03', '2024-06-07', 1, 1, 1, '2024-05-28');
insert into zkObj (ID, zkMain_ID, Obj_ID, MeasureS, ViolationText) values
  (2, 2, 126, 84.5000, 'Помещение используется под офис вместо склада'),
  (3, 2, 112, 42.3000, null);
