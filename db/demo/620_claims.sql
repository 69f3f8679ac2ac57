-- One claim for the rent debt of contract 3 (SpIskState_ID 1 in progress, SpIskEtap_ID 1 pre-trial claim).

insert into Isk (ID, Name, Arenda_ID, Subj_ID, Obj_ID, SpIskState_ID, SpIskKat_ID, User_ID, AdmUsers_ID, DeloNum, BegDat,
                 ZadolgBegDat, ZadolgEndDat, SumAP, SumPeni, Prim) values
  (1, 'Взыскание задолженности по арендной плате', 3, 302, 126, 1, 1, 1, 1, 'А60-1234/2024', '2024-04-10',
   '2024-01-01', '2024-03-31', 36701.35, 412.18, 'Досудебная претензия направлена');
insert into IskRespondent (ID, Isk_ID, Subj_ID, User_ID, ChangeDat, IsMain) values (1, 1, 302, 1, '2024-04-10', 'Y');
insert into IskEtap (ID, Isk_ID, SpIskEtap_ID, BegDat, EndDat, User_ID, ChangeDat, AddDat, SumAP, SumPeni, Prim) values
  (1, 1, 1, '2024-04-10', null, 1, '2024-04-10', '2024-04-10', 36701.35, 412.18, 'Претензия вручена 12.04.2024');

-- The claim's plaintiff and a sitting of the claims commission with its agenda.
insert into IskPlaintiff (ID, Isk_ID, Subj_ID, User_ID, ChangeDat, IsMain) values (1, 1, 301, 1, '2024-04-10', 'Y');
insert into IskMeeting (ID, MNum, MDat, ProtocolDat, AdmUsers_ID_Dir, AdmUsers_ID_Leader) values
  (1, 1, '2024-05-14 10:00', '2024-05-15', 1, 3),
  (2, 2, '2024-06-11 10:00', '2024-06-13', 1, 3);
insert into IskMeetingMembers (ID, IskMeeting_ID, AdmUsers_ID_Member) values (1, 1, 3), (2, 1, 4), (3, 2, 3), (4, 2, 4);
insert into IskMeetingAgenda (ID, IskMeeting_ID, FIO, UrFiz_ID, Adr, Obj_ID, Subject, SpIskAgendaResult_ID, ResultPrim, CourtName, Prim) values
  (1, 1, 'МУП «Горводоканал»', 302, 'г. Северск, ул. Ленина, д. 12', 126, 'Задолженность по арендной плате за I квартал 2024 года', 1, 'Претензия не исполнена', 'Арбитражный суд области', null),
  (2, 2, 'ИП Тихонов Р. Е.', 308, null, 200, 'Задолженность по арендной плате за землю', 2, 'Плательщик обещал погасить долг до 01.07.2024', null, null);
select setval('gen.iskmeeting_mnum', (select max(MNum) from IskMeeting));
insert into IskThirdSide (ID, Isk_ID, Subj_ID, User_ID, ChangeDat, IsMain) values (1, 1, 304, 1, '2024-04-10', 'Y');

-- A claim for a land plot occupied without a contract: its respondent is a third party of the rent claim,
-- so a subject's list shows only the claims it is a party to.
insert into Isk (ID, Name, Obj_ID, SpIskState_ID, SpIskKat_ID, User_ID, AdmUsers_ID, DeloNum, BegDat, VeryImp, Prim) values
  (900001, 'Освобождение самовольно занятого земельного участка', 200, 1, 1, 1, 1, 'А60-5678/2024', '2024-06-03', 1,
   'Участок используется под стоянку без договора');
insert into IskPlaintiff (ID, Isk_ID, Subj_ID, User_ID, ChangeDat, IsMain) values (900001, 900001, 301, 1, '2024-06-03', 'Y');
insert into IskRespondent (ID, Isk_ID, Subj_ID, User_ID, ChangeDat, IsMain) values (900001, 900001, 308, 1, '2024-06-03', 'Y');
insert into IskThirdSide (ID, Isk_ID, Subj_ID, User_ID, ChangeDat, IsMain) values (900001, 900001, 302, 1, '2024-06-03', 'Y');
insert into IskEtap (ID, Isk_ID, SpIskEtap_ID, BegDat, User_ID, ChangeDat, AddDat, Prim) values
  (900001, 900001, 1, '2024-06-03', 1, '2024-06-03', '2024-06-03', 'Требование об освобождении участка');
