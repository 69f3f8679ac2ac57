-- A library query with one date parameter (qlSpTheme_ID 1, qlSpParamType_ID 4 date) between its markers.

insert into qlMain (ID, Name, qlSpTheme_ID, qlSpObjType_ID, IDName, Body, ParsedBody, Delimiter, Prim, WorkName, AddUser_ID, AddDat, IsDel) values
  (1, 'Действующие договоры аренды на дату', 1, 1, 'ID',
   'select a.ID, a.DogNum, a.DogDat, a.BegDat, a.PlanEndDat from AllArendaTableView a where a.SpState_ID in (2, 21) and ~Dat~ between coalesce(a.BegDat, ''1900-01-01'') and coalesce(a.EndDat, ''2079-01-01'')',
   'select a.ID, a.DogNum, a.DogDat, a.BegDat, a.PlanEndDat from AllArendaTableView a where a.SpState_ID in (2, 21) and  between coalesce(a.BegDat, ''1900-01-01'') and coalesce(a.EndDat, ''2079-01-01'')',
   '~', 'Список договоров, действующих на выбранную дату', 'ActualDogOnDat', 1, '2024-01-10', 'N');
insert into qlParams (ID, qlMain_ID, Name, qlSpParamType_ID, StrPos, UseFlag, UseDelimiter, IsRequired, DefaultValue, Prim, OrderNum) values
  (1, 1, 'Dat', 4, 117, 1, 1, 'Y', null, 'Дата', 1);

-- Library queries with the markers of the editor: a text parameter between "~", and one without parameters.
insert into qlMain (ID, Name, qlSpTheme_ID, qlSpObjType_ID, SpRepObj_ID, IDName, Body, ParsedBody, Delimiter, Prim, WorkName, AddUser_ID, AddDat, IsDel) values
  (2, 'Договоры аренды по номеру', 1, 1, 165, 'ID',
   'select a.ID, a.DogNum, a.DogDat, a.BegDat from AllArendaTableView a where a.IsDopSogl = 0 and a.DogNum like ~Num~ order by a.ID',
   'select a.ID, a.DogNum, a.DogDat, a.BegDat from AllArendaTableView a where a.IsDopSogl = 0 and a.DogNum like  order by a.ID',
   '~', 'Договоры аренды имущества, номер которых подходит под образец (% - любые символы)', 'DogByNum', 1, '2024-02-12', 'N'),
  (3, 'Договоры аренды с задолженностью', 1, 1, 165, 'ID',
   'select a.ID, a.DogNum, a.DogDat, a.Dolg_Prim from AllArendaTableView a where a.IsDolg = ''Y'' order by a.ID',
   'select a.ID, a.DogNum, a.DogDat, a.Dolg_Prim from AllArendaTableView a where a.IsDolg = ''Y'' order by a.ID',
   '~', 'Договоры с отметкой о задолженности', 'DogDolg', 1, '2024-02-12', 'N');
insert into qlParams (ID, qlMain_ID, Name, qlSpParamType_ID, StrPos, UseFlag, UseDelimiter, IsRequired, DefaultValue, Prim, OrderNum) values
  (2, 2, 'Num', 2, 109, 1, 1, 'Y', '130/%', 'Номер договора (образец)', 1);

-- The query of the kind "Прочие объекты учета" of the universal accounting cards (theme 2).
insert into qlMain (ID, Name, qlSpTheme_ID, qlSpObjType_ID, IDName, Body, Delimiter, Prim, WorkName, AddUser_ID, AddDat, IsDel) values
  (4, 'Прочие объекты учета', 2, 1, 'ID', E'select M.ID, -- {[ID]=Код}\r\n'
   || E'  M.Name, -- {[NAME]=Наименование}\r\n'
   || E'  M.FullName, -- {[FULLNAME]=Полное наименование}\r\n'
   || E'  M.BegDat, -- {[BEGDAT]=Дата начала}\r\n'
   || E'  M.EndDat, -- {[ENDDAT]=Дата окончания}\r\n'
   || E'  M.SpState_ID, -- {[SPSTATE_ID]=Состояние}\r\n'
   || E'  M.Main_ID, M.Parent_ID, M.SpCardsType_ID, M.SpBase_ID, M.Prim, M.LastAccess\r\n'
   || E'from Cards M\r\n'
   || E'where M.SpCardsType_ID = 301 /*Begin_Where*/ /*End_Where*/\r\n'
   || E'order by M.ID',
   ',', 'Объекты учета пользовательского типа «Прочие объекты учета»', 'CardsOther', 1, '2024-03-01', 'N');
update qlMain set ParsedBody = Body where ID = 4;
update SpCardsType set qlMain_ID = 4, cfgSpQueryName_ID = 26 where ID = 301;

-- Reports of the catalogue and where they show (the templates of two of them follow below).
insert into SpReports (ID, Name, Prim, SpReportTheme_ID, IsShow, SpFormatReport_ID, IsSaveAfterView, IsDel, DefExportType, AddUser_ID, AddDat) values
  (1, 'Реестр договоров аренды', 'Договоры аренды имущества с арендаторами и плановыми суммами', 1, 'Y', 2, 'N', 'N', 1, 1, '2024-01-10'),
  (2, 'Акт сверки расчетов', 'Начисления и платежи по договору за период', 1, 'Y', 2, 'N', 'N', 1, 1, '2024-01-10'),
  (3, 'Уведомление об изменении арендной платы', null, 2, 'Y', 3, 'Y', 'N', 1, 1, '2024-02-01'),
  (4, 'Протокол массовой операции', null, 1, 'Y', 2, 'N', 'N', 1, 1, '2024-03-01');
insert into RepObj (ID, SpRepObj_ID, SpReports_ID, WorkName, Desk) values
  (1, 165, 1, null, null), (2, 250, 1, null, null), (3, 165, 2, null, null), (4, 117, 3, null, null), (5, 260, 4, null, null);

-- The templates of the system's own band reports (docs/band-reports.md): the list of lease contracts
-- (general) and the settlement statement of one contract (a card report).
update SpReports set Body = convert_to($tpl$<?xml version="1.0" encoding="UTF-8"?>
<Report Name="Реестр договоров аренды">
 <Variables>
  <Variable Name="ObjID" Value="0"/>
  <Variable Name="UserFIO" Value="''"/>
  <Variable Name="SQL" Value="''"/>
 </Variables>
 <DataSet Name="Main">select a.ID, a.DogNum, a.DogDat, a.BegDat, a.PlanEndDat, (select max(s.ArSum) from ArSum s where s.Arenda_ID = a.ID) as ArSum from AllArendaTableView a where a.IsDopSogl = 0 and a.IsLand = 'N' order by a.ID</DataSet>
 <Page Width="210" Height="297" Margin="10">
  <ReportTitle Height="14">
   <Memo Left="0" Top="0" Width="0" Height="10" FontSize="14" Bold="1" Align="Center">Реестр договоров аренды</Memo>
  </ReportTitle>
  <PageHeader Height="7">
   <Memo Left="0" Width="15" Height="7" Bold="1" Frame="1">Код</Memo>
   <Memo Left="15" Width="45" Height="7" Bold="1" Frame="1">Номер договора</Memo>
   <Memo Left="60" Width="30" Height="7" Bold="1" Frame="1">Дата</Memo>
   <Memo Left="90" Width="30" Height="7" Bold="1" Frame="1">Начало</Memo>
   <Memo Left="120" Width="30" Height="7" Bold="1" Frame="1">Окончание</Memo>
   <Memo Left="150" Width="40" Height="7" Bold="1" Frame="1" Align="Right">Плата</Memo>
  </PageHeader>
  <MasterData DataSet="Main" Height="6">
   <Memo Left="0" Width="15" Height="6" Frame="1">[Main."ID"]</Memo>
   <Memo Left="15" Width="45" Height="6" Frame="1">[Main."DogNum"]</Memo>
   <Memo Left="60" Width="30" Height="6" Frame="1">[Main."DogDat"]</Memo>
   <Memo Left="90" Width="30" Height="6" Frame="1">[Main."BegDat"]</Memo>
   <Memo Left="120" Width="30" Height="6" Frame="1">[Main."PlanEndDat"]</Memo>
   <Memo Left="150" Width="40" Height="6" Frame="1" Align="Right">[Main."ArSum"]</Memo>
  </MasterData>
  <ReportSummary Height="12">
   <Memo Left="0" Top="2" Width="150" Height="6" Bold="1">Всего договоров: [COUNT(Main)]</Memo>
   <Memo Left="150" Top="2" Width="40" Height="6" Bold="1" Align="Right">[SUM(Main."ArSum")]</Memo>
  </ReportSummary>
  <PageFooter Height="6">
   <Memo Left="0" Width="0" Height="6" FontSize="8" Align="Right">Страница [Page#] из [TotalPages#]</Memo>
  </PageFooter>
 </Page>
</Report>
$tpl$, 'UTF8') where ID = 1;

update SpReports set Body = convert_to($tpl$<?xml version="1.0" encoding="UTF-8"?>
<Report Name="Акт сверки расчетов">
 <Variables>
  <Variable Name="ObjID" Value="0"/>
  <Variable Name="UserFIO" Value="''"/>
 </Variables>
 <DataSet Name="Dog" Params="ObjID">select a.ID, a.DogNum, a.DogDat, a.BegDat, a.PlanEndDat, (select max(s.ArSum) from ArSum s where s.Arenda_ID = a.ID) as ArSum from AllArendaTableView a where a.ID = :ObjID</DataSet>
 <Page Width="210" Height="297" Margin="15">
  <ReportTitle Height="16">
   <Memo Left="0" Top="0" Width="0" Height="8" FontSize="14" Bold="1" Align="Center">Акт сверки расчетов</Memo>
   <Memo Left="0" Top="8" Width="0" Height="6" Align="Center">по договору аренды</Memo>
  </ReportTitle>
  <MasterData DataSet="Dog" Height="30">
   <Memo Left="0" Top="0" Width="0" Height="6">Договор № [Dog."DogNum"] от [Dog."DogDat"]</Memo>
   <Memo Left="0" Top="6" Width="0" Height="6">Срок действия: с [Dog."BegDat"] по [Dog."PlanEndDat"]</Memo>
   <Memo Left="0" Top="12" Width="0" Height="6">Арендная плата: [Dog."ArSum"]</Memo>
  </MasterData>
  <ReportSummary Height="12">
   <Memo Left="0" Top="4" Width="0" Height="6">Составил: [UserFIO]</Memo>
  </ReportSummary>
 </Page>
</Report>
$tpl$, 'UTF8') where ID = 2;
