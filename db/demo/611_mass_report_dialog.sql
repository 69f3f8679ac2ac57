-- A card report of lease contracts with a dialog page: the period is asked once and a mass run over
-- the lease list prints every contract's payments for that same period.
insert into SpReports (ID, Name, Prim, SpReportTheme_ID, IsShow, SpFormatReport_ID, IsSaveAfterView, IsDel, DefExportType, AddUser_ID, AddDat) values
  (8800, 'Справка о платежах за период', 'Платежи по договору аренды за период, который задается при формировании', 1, 'Y', 2, 'N', 'N', 1, 1, '2024-04-01');
insert into RepObj (ID, SpRepObj_ID, SpReports_ID, WorkName, Desk) values
  (8800, 165, 8800, null, null);

update SpReports set Body = convert_to($tpl$<?xml version="1.0" encoding="UTF-8"?>
<Report Name="Справка о платежах за период">
 <Variables>
  <Variable Name="ObjID" Value="0"/>
  <Variable Name="DateFrom" Value="'2024-01-01'"/>
  <Variable Name="DateTo" Value="'2024-12-31'"/>
  <Variable Name="Period" Value="''"/>
 </Variables>
 <DataSet Name="Dog" Params="ObjID">select a.ID, a.DogNum, a.DogDat from AllArendaTableView a where a.ID = :ObjID</DataSet>
 <DataSet Name="Plat" Params="ObjID,DateFrom,DateTo">select count(p.ID) as Cnt, coalesce(sum(p.Summa), 0) as Summa from UNachPlat p where p.Arenda_ID = :ObjID and p.Dat &gt;= cast(:DateFrom as date) and p.Dat &lt; cast(:DateTo as date) + 1</DataSet>
 <DialogPage Name="DialogPage1">
  <Label Name="Label1" Caption="Период, за который собираются платежи по договору"/>
  <Date Name="DateEdit1" Caption="С" Variable="DateFrom" Value="2024-01-01"/>
  <Date Name="DateEdit2" Caption="По" Variable="DateTo" Value=""/>
  <Button Name="OkBtn" Caption="ОК" ModalResult="1" OnClick="OkBtnOnClick"/>
  <Button Name="CancelBtn" Caption="Отмена" ModalResult="2"/>
 </DialogPage>
 <Script>
  <Procedure Name="DialogPage1OnActivate"><Set Control="DateEdit2" Value="Date"/></Procedure>
  <Procedure Name="OkBtnOnClick"><Set Variable="Period" Text="с [DateEdit1] по [DateEdit2]"/></Procedure>
 </Script>
 <Page Width="210" Height="148" Margin="15">
  <ReportTitle Height="16">
   <Memo Left="0" Top="0" Width="0" Height="8" FontSize="14" Bold="1" Align="Center">Справка о платежах</Memo>
   <Memo Left="0" Top="8" Width="0" Height="6" Align="Center">за период [Period]</Memo>
  </ReportTitle>
  <MasterData DataSet="Dog" Height="8">
   <Memo Left="0" Top="0" Width="0" Height="6">Договор аренды № [Dog."DogNum"] от [Dog."DogDat"]</Memo>
  </MasterData>
  <MasterData DataSet="Plat" Height="8">
   <Memo Left="0" Top="0" Width="0" Height="6">Платежей: [Plat."Cnt"] на сумму [Plat."Summa"]</Memo>
  </MasterData>
 </Page>
</Report>
$tpl$, 'UTF8') where ID = 8800;

-- The land-lease contract handed over to VADAZ: offered only by the land-lease card's upload.
insert into SpReports (ID, Name, Prim, SpReportTheme_ID, IsShow, SpFormatReport_ID, IsSaveAfterView, IsDel, DefExportType, ForQADE, ForSyncZEREV, ExportToZEREVAsPDF, AddUser_ID, AddDat) values
  (8801, 'Договор аренды земельного участка (для VADAZ)', 'Текст договора, выгружаемый в VADAZ', 1, 'N', 2, 'N', 'N', 1, '2', 'N', 'N', 1, '2024-04-01');
insert into RepObj (ID, SpRepObj_ID, SpReports_ID, WorkName, Desk) values
  (8801, 170, 8801, null, null);

update SpReports set Body = convert_to($tpl$<?xml version="1.0" encoding="UTF-8"?>
<Report Name="Договор аренды земельного участка">
 <Variables>
  <Variable Name="ObjID" Value="0"/>
 </Variables>
 <DataSet Name="Dog" Params="ObjID">select a.ID, a.DogNum, a.DogDat, a.BegDat, a.PlanEndDat from LArenda a where a.ID = :ObjID</DataSet>
 <Page Width="210" Height="297" Margin="20">
  <ReportTitle Height="16">
   <Memo Left="0" Top="0" Width="0" Height="8" FontSize="14" Bold="1" Align="Center">Договор аренды земельного участка</Memo>
  </ReportTitle>
  <MasterData DataSet="Dog" Height="20">
   <Memo Left="0" Top="0" Width="0" Height="6">№ [Dog."DogNum"] от [Dog."DogDat"]</Memo>
   <Memo Left="0" Top="6" Width="0" Height="6">Срок аренды: с [Dog."BegDat"] по [Dog."PlanEndDat"]</Memo>
  </MasterData>
 </Page>
</Report>
$tpl$, 'UTF8') where ID = 8801;
