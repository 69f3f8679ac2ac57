Select /*Begin_Top*/ /*End_Top*/ /*Begin_Fields*/M.*,
       AD.SpArea_ID, AD.SpNP_ID, AD.AdrArea, AD.NP, AD.Gorod, AD.Rai, AD.Street, AD.Dom, AD.Litera, AD.Kv,
       AD.AdrOther, AD.SpGorod_ID, AD.SpRai_ID, AD.SpStreet_ID, AD.Korpus, AD.PostIndex, AD.Room, AD.DopField1, AD.DopField2,
       cast(Case When Exists (Select 1 From LArenda c Where c.Parent_ID = M.ID) Then '+' End as varchar(1)) as HasChild,
       Cast(O.S As Numeric(18,2)) as S, O.Obj_ID, O.ID as ArObj_ID, TS.ArLgotSum as TekArLgotSum, Cast(TS.ArTextSum As VarChar(4096)) as TekArTextSum,
       cast(TS.ArSTextSum as varchar(2048)) as TekArSTextSum,
       BU.FullName as BalName, BU.ID as BalID, BU.INN as BalINN, BO.BegDat as BalBegDat,
       Cast(Ur.FullName As VarChar(900)) as ArName, Ur.ID as ArID, Ur.INN, Ur.IsSMBusiness as ArIsSMBusiness, SB.ID as ArSubj_ID,
       cast(Left((Select t.AdrText From core.AdrText(Ur.ID, 0, 0) t), 8000) as varchar(8000)) as AdrStr_Subj,
       MD.BegDat as DogBegDat, MD.PlanEndDat as DogPlanEndDat, MD.EndDat as DogEndDat, MD.SpLArDogType_ID as MainSpLArDogType_ID,
       cast(null as int) as ForSubAr, cast(IsNull(AP.IsSMBusiness, LD.IsSMBusiness) as varchar(1)) as ObjIsSMBusiness,
       LD.SpKvartal_ID, LD.KNum, Cast(KV.Area As VarChar(6)) as Area, Cast(KV.Name As VarChar(10)) as Kvartal, LD.Kadastr,
       Cast(OD.Dolja_Up As Numeric(19,4)) as Dolja_Up, Cast(OD.Dolja_Down As Numeric(19,4)) as Dolja_Down,
       cast(null as varchar(8000)) as DocOsnList, cast(null as varchar(8000)) as DocRegList,
       cast((Select a.Area From core.ContractAreaOf(M.Main_ID, GetTekDate(), true) a) as numeric(18,2)) as DogS,
       OF_.ID as ArObjFormula_ID, OF_.Formula_ID as ArObjFormula_SpID, Cast(null As VarChar(1024)) as TekDescript,
       cast((Select m.Name From core.MunObrNameOf(AD.SpArea_ID, AD.SpGorod_ID, AD.SpNP_ID) m) as varchar(256)) as MunObr,
       cast(Left((Select t.AdrText From core.AdrText(O.Obj_ID, 0, 0) t), 8000) as varchar(8000)) as AdrStr,
       cast((Select Count(*) From ArObj x Where x.Key_ID = M.Main_ID And IsNull(x.IsDel, 'N') <> 'Y') as int) as ObjCount,
       cast(Case When Exists (Select 1 From Checks ch Join SpCheckName cn On cn.ID = ch.SpCheckName_ID Where ch.Key_ID = M.ID And cn.WorkName = 'NeedUNachPlat') Then 'Y' Else 'N' End as varchar(1)) as NeedUNachPlat,
       cast(Case When CL.ID Is Not Null Then 'Y' Else 'N' End as varchar(1)) as CardIsLocked, CL.BegDat as CardLockBegDat, CL.SpCardLockReason_ID,
       FO.ID as ForObjActiveArObj_ID,
       ZU.ID as ZP_ID, ZU.FullName as ZP_Name, ZU.INN as ZP_INN, ZO.BegDat as ZP_BegDat,
       cast(CK.Val as numeric(18,2)) as CadastrCost
/*End_Fields*/
  From /*Begin_From*/LArenda M/*End_From*/
/*Begin_Joins*/
  Left Join LArenda MD On MD.ID = M.Main_ID
  Left Join LArenda MainM On MainM.ID = M.Main_ID
  Left Join ArObj O On O.ID = (Select Min(x.ID) From ArObj x Where x.Key_ID = M.Main_ID And x.IsOsn = 'Y' And IsNull(x.IsDel, 'N') <> 'Y')
  Left Join sysMainAdrView AD On AD.Key_ID = O.Obj_ID
  Left Join Appart AP On AP.ID = O.Obj_ID
  Left Join Land LD On LD.ID = O.Obj_ID
  Left Join SpKvartal KV On KV.ID = LD.SpKvartal_ID
  Left Join LArSum TS On TS.ID = (Select Max(x.ID) From LArSum x Where x.Key_ID = M.Main_ID And IsNull(x.BegDat, '19000101') <= GetTekDate() And IsNull(x.EndDat, '20790101') >= GetTekDate())
  Left Join Owners BO On BO.ID = (Select Max(x.ID) From Owners x Where x.Key_ID = O.Obj_ID And x.SpOwnerType_ID = 1 And x.SpOwner_ID >= 0
                                     And IsNull(x.IsDel, 'N') <> 'Y' And IsNull(x.BegDat, '19000101') <= GetTekDate() And IsNull(x.EndDat, '20790101') >= GetTekDate())
  Left Join UrFiz BU On BU.ID = BO.SpOwner_ID
  Left Join ArSubj SB On SB.ID = (Select Min(x.ID) From ArSubj x Where x.Key_ID = M.Main_ID And x.SpSubjType_ID = 1
                                     And IsNull(x.IsDel, 'N') <> 'Y')
  Left Join UrFiz Ur On Ur.ID = SB.Subj_ID
  Left Join ArObj_Dolja OD On OD.ID = (Select Max(x.ID) From ArObj_Dolja x Where x.Key_ID = O.ID And IsNull(x.BegDat, '19000101') <= GetTekDate() And IsNull(x.EndDat, '20790101') >= GetTekDate())
  Left Join ArObj_Formula OF_ On OF_.ID = (Select Max(x.ID) From ArObj_Formula x Where x.Key_ID = O.ID And IsNull(x.BegDat, '19000101') <= GetTekDate() And IsNull(x.EndDat, '20790101') >= GetTekDate())
  Left Join CardLock CL On CL.ID = (Select Max(x.ID) From CardLock x Where x.Key_ID = M.ID And IsNull(x.BegDat, '19000101') <= GetTekDate() And IsNull(x.EndDat, '20790101') >= GetTekDate())
  Left Join ArObj FO On FO.ID = (Select Min(x.ID) From ArObj x Where x.Key_ID = M.Main_ID And x.Obj_ID = cast(:ForObj_ID as int))
  Left Join Owners ZO On ZO.ID = (Select Max(x.ID) From Owners x Where x.Key_ID = O.Obj_ID And x.SpOwnerType_ID = 4 And x.SpOwner_ID >= 0
                                     And IsNull(x.IsDel, 'N') <> 'Y' And IsNull(x.BegDat, '19000101') <= GetTekDate() And IsNull(x.EndDat, '20790101') >= GetTekDate())
  Left Join UrFiz ZU On ZU.ID = ZO.SpOwner_ID
  Left Join LKoef CK On CK.ID = (Select Max(x.ID) From LKoef x Join SpKoef s On s.ID = x.SpKoef_ID Where x.Key_ID = O.Obj_ID
                                     And s.WorkName = 'CadastrCost' And x.Arenda_ID Is Null And IsNull(x.IsDel, 'N') <> 'Y' And IsNull(x.BegDat, '19000101') <= GetTekDate() And IsNull(x.EndDat, '20790101') >= GetTekDate())
/*End_Joins*/
 Where /*Begin_Where*/(M.Parent_ID Is Null Or IsNull(cast(:Parent as int), 0) <> 0)
   And (cast(:ForObj_ID as int) Is Null
        Or Exists (Select 1 From ArObj x Where x.Key_ID = M.Main_ID And x.Obj_ID = cast(:ForObj_ID as int)))
 /*Begin_FetchOptimize*/ And 0=1 /*End_FetchOptimize*/ /*End_Where*/
 /*Begin_Order By*/Order By M.ID/*End_Order By*/
