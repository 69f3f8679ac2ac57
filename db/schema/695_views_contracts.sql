-- Contracts of both tables in one list; a land contract's kind comes from SpLArDogType_ID.

create view AllArendaTableView as
select ID, Main_ID, Group_ID, Parent_ID, IsDopSogl, PredArenda_ID, SpState_ID, SpArDogType_ID,
       DogNum, DogDat, BegDat, PlanEndDat, EndDat, FactEndDat, SpKBK_ID, SpUNPThreme_ID, SpBase_ID,
       IsClosed, IsDel, LastAccess, 'N'::char(1) as IsLand
  from Arenda
union all
select ID, Main_ID, Group_ID, Parent_ID, IsDopSogl, PredArenda_ID, SpState_ID, SpLArDogType_ID,
       DogNum, DogDat, BegDat, PlanEndDat, EndDat, FactEndDat, SpKBK_ID, SpUNPThreme_ID, SpBase_ID,
       IsClosed, IsDel, LastAccess, 'Y'::char(1)
  from LArenda;
