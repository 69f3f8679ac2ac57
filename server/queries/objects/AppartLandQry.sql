Select /*Begin_Top*/ /*End_Top*/ /*Begin_Fields*/M.ID, M.Main_ID, M.Parent_ID, M.SpReestr_ID, M.SpBase_ID, M.SpState_ID,
       M.BegDat, M.EndDat, M.NKar, M.FullName, M.Name, M.KNum, M.SpKvartal_ID, M.Obj_ID, M.KNum2, M.Kadastr,
       cast(IsNull(AP.IsNoReg, LD.IsNoReg) as varchar(1)) as IsNoReg,
       cast(IsNull(AP.IsSMBusiness, LD.IsSMBusiness) as varchar(1)) as IsSMBusiness,
       cast(IsNull(AP.NArh, LD.NArh) as varchar(10)) as NArh, cast(IsNull(AP.OtherInfo, LD.OtherInfo) as varchar(8000)) as OtherInfo,
       cast(IsNull(AP.Prim, LD.Prim) as varchar(8000)) as Prim,
       cast(IsNull(AP.SpCreateReason_ID, LD.SpCreateReason_ID) as smallint) as SpCreateReason_ID,
       cast(IsNull(AP.SpArhReason_ID, LD.SpArhReason_ID) as smallint) as SpArhReason_ID,
       cast(IsNull(AP.DocsIn_ID, LD.DocsIn_ID) as int) as DocsIn_ID, cast(IsNull(AP.DocsOut_ID, LD.DocsOut_ID) as int) as DocsOut_ID,
       cast(O.NReestr as varchar(32)) as NReestr, O.DReestr, Cast(O.S As Numeric(19,8)) as S, O.SpPodReestr_ID as PodReestr_ID,
       A.SpAdrType_ID, A.SpGorod_ID, A.SpArea_ID, A.SpNP_ID as SpNp_ID, A.SpRai_ID, A.SpStreet_ID, A.Dom, A.Litera, A.Korpus,
       A.Kv, A.AdrOther, A.Gorod, A.NP, A.Rai, A.Street, A.AdrArea, A.PostIndex, A.Room, A.DopField1, A.DopField2,
       cast(Case When Exists (Select 1 From AppartLandView c Where c.Parent_ID = M.ID) Then '+' End as varchar(1)) as HasChild,
       Cast(OD.Dolja_Up As Numeric(19,4)) as Dolja_Up, Cast(OD.Dolja_Down As Numeric(19,4)) as Dolja_Down,
       BO.InvNum, Cast(BU.FullName As VarChar(512)) as BalName, BU.ID as BalID, BU.INN as BalINN, BO.BegDat as BalBegDat, BO.SpHozVed_ID,
       cast(Case When Exists (Select 1 From ArObj z Join AllArendaTableView_Table zd On zd.ID = z.Key_ID
                               Where z.Obj_ID = M.ID And zd.SpArDogType_ID = 127 And IsNull(z.IsDel, 'N') <> 'Y'
                                 And IsNull(zd.IsDel, 'N') <> 'Y'
                                 And IsNull(z.BegDat, '19000101') <= GetTekDate() And IsNull(z.EndDat, '20790101') >= GetTekDate()
                                 And IsNull(zd.BegDat, '19000101') <= GetTekDate() And IsNull(zd.EndDat, '20790101') >= GetTekDate())
                 Then 'Y' Else 'N' End as varchar(1)) as InZalog,
       cast(Case When Exists (Select 1 From Owners k Where k.Key_ID = M.ID And k.SpOwnerType_ID = 1
                                 And k.SpOwner_ID = cast(GetConst('Kazna_ID', '-1') as int) And IsNull(k.IsDel, 'N') <> 'Y'
                                 And IsNull(k.BegDat, '19000101') <= GetTekDate() And IsNull(k.EndDat, '20790101') >= GetTekDate())
                 Then 'Y' Else 'N' End as varchar(1)) as OldInKazna,
       Cast(KV.Area As VarChar(6)) as Area, Cast(KV.Name As VarChar(10)) as Kvartal, cast(null as numeric(20,5)) as BalCost, cast(null as timestamp) as BalCostDat,
       cast(null as numeric(20,5)) as OstCost, cast(null as timestamp) as OstCostDat, cast(null as numeric(18,2)) as CadastrCost,
       cast(IsNull(AP.KNumDat, LD.KNumDat) as timestamp) as KNumDat, D.ID as Arenda_ID, cast(D.DogNum as varchar(256)) as DogNum,
       D.DogDat, D.SpArDogType_ID as DogSpArDogType_ID, cast(Ur.FullName as varchar(512)) as ArName, Ur.ID as ArID,
       cast((Select m.Name From core.MunObrNameOf(A.SpArea_ID, A.SpGorod_ID, A.SpNP_ID) m) as varchar(256)) as MunObr,
       cast(IsNull(AP.FAdressMask, LD.FAdressMask) as varchar(8000)) as AdrStr
/*End_Fields*/
  From /*Begin_From*/AppartLandView M/*End_From*/
/*Begin_Joins*/
  Left Join Appart AP On AP.ID = M.ID
  Left Join Land LD On LD.ID = M.ID
  Left Join AllObjectsView O On O.ID = M.ID
  Left Join sysMainAdrView A On A.Key_ID = M.ID
  Left Join SpKvartal KV On KV.ID = M.SpKvartal_ID
  Left Join ObjDolja OD On OD.ID = (Select Max(x.ID) From ObjDolja x Where x.Key_ID = M.ID
                                       And IsNull(x.BegDat, '19000101') <= GetTekDate() And IsNull(x.EndDat, '20790101') >= GetTekDate())
  Left Join Owners BO On BO.ID = (Select Max(x.ID) From Owners x Where x.Key_ID = M.ID And x.SpOwnerType_ID = 1 And x.SpOwner_ID >= 0
                                     And IsNull(x.IsDel, 'N') <> 'Y'
                                     And IsNull(x.BegDat, '19000101') <= GetTekDate() And IsNull(x.EndDat, '20790101') >= GetTekDate())
  Left Join UrFiz BU On BU.ID = BO.SpOwner_ID
  Left Join AllArendaView D On D.ID = (Select Max(d.ID) From AllArendaTableView_Table d Join ArObj o On o.Key_ID = d.ID
                                         Where o.Obj_ID = M.ID And IsNull(o.IsDel, 'N') <> 'Y' And IsNull(d.IsDel, 'N') <> 'Y'
                                           And d.SpState_ID Not In (0, 3)
                                           And IsNull(d.BegDat, '19000101') <= GetTekDate()
                                           And IsNull(d.EndDat, '20790101') >= GetTekDate())
  Left Join UrFiz Ur On Ur.ID = D.Subj_ID
/*End_Joins*/
 Where /*Begin_Where*/(M.Parent_ID Is Null Or IsNull(cast(:Parent as int), 0) <> 0)
 /*Begin_FetchOptimize*/ And 0=1 /*End_FetchOptimize*/ /*End_Where*/
 /*Begin_Order By*/Order By M.ID/*End_Order By*/
