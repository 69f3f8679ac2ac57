Select /*Begin_Fields*/M.ID
       , M.Main_ID
       , M.Parent_ID
       , M.NKar
       , M.SpState_ID
       , M.SpReestr_ID
       , M.Prim
       , M.OtherInfo
       , M.Begdat
       , M.EndDat
       , M.SpCreateReason_ID
       , M.DocsIN_ID
       , M.NArh
       , M.SpArhReason_ID
       , M.DocsOUT_ID
       , M.LastAccess
       , M.SpKvartal_id
       , M.KNum
       , M.JilStroy
       , M.IndJilStroy
       , M.SpBase_ID
       , M.IsNoReg
       , M.Obj_ID
       , M.IsSMBusiness
       , M.KNumPrim
       , M.ForIFNS
       , M.IFNSUnloadDat
       , M.PositionDKK
       , M.InSeveralMO
       , M.KNumDat
       , M.DocsKNum_ID
       , M.Kadastr
       , Cast(IsNull((Select Top 1 c.Prim From Classification c Inner Join SpClassificationCategory k On k.ID = c.SpClassificationCategory_ID Where c.Key_ID = M.ID And k.WorkName = 'LandDescript' And IsNull(c.BegDat,'19000101') <= dbo.GetTekDate() And IsNull(c.EndDat,'20790101') >= dbo.GetTekDate() Order By c.ID Desc), M.Descript) As VarChar(4096)) as Descript
       , A.SpAdrType_ID
       , A.SpGorod_ID
       , A.SpStreet_ID
       , A.SpRai_ID
       , A.PostIndex
       , A.Dom
       , A.Litera
       , A.Korpus
       , A.Kv
       , A.AdrOther
       , A.SpArea_ID
       , A.SpNP_ID
       , A.Room
       , A.DopField1
       , A.DopField2
       , A.Street
       , A.Gorod
       , A.NP
       , A.Rai
       , A.AdrArea
       , dbo.GetMunObrName(A.SpArea_ID, A.SpGorod_ID, A.SpNP_ID) as MunObr
       , M.FAdressMask as AdrStr
       , K.Name as Kvartal
       , K.Area
       , Cast((Select Top 1 k.Val From LKoef k Where k.Key_ID = M.ID And k.SpKoef_ID = 1 And k.Arenda_ID Is Null And k.Owners_ID Is Null And IsNull(k.IsDel,'N') <> 'Y' And IsNull(k.BegDat,'19000101') <= dbo.GetTekDate() And IsNull(k.EndDat,'20790101') >= dbo.GetTekDate() Order By k.ID Desc) As Numeric(20,4)) as S
       , Cast(Case When (Select Top 1 k.ID From LKoef k Inner Join SpKoef s On s.ID = k.SpKoef_ID Where k.Key_ID = M.ID And s.WorkName = 'CadastrCost' And k.Arenda_ID Is Null And k.Owners_ID Is Null And IsNull(k.IsDel,'N') <> 'Y' And IsNull(k.BegDat,'19000101') <= dbo.GetTekDate() And IsNull(k.EndDat,'20790101') >= dbo.GetTekDate()) Is Not Null Then Cast((Select Top 1 k.Val From LKoef k Inner Join SpKoef s On s.ID = k.SpKoef_ID Where k.Key_ID = M.ID And s.WorkName = 'CadastrCost' And k.Arenda_ID Is Null And k.Owners_ID Is Null And IsNull(k.IsDel,'N') <> 'Y' And IsNull(k.BegDat,'19000101') <= dbo.GetTekDate() And IsNull(k.EndDat,'20790101') >= dbo.GetTekDate() Order By k.ID Desc) As Numeric(18,2)) Else CC.Summa End As Numeric(18,2)) as CadastrCost
       , Cast(Case When (Select Top 1 k.ID From LKoef k Inner Join SpKoef s On s.ID = k.SpKoef_ID Where k.Key_ID = M.ID And s.WorkName = 'CadastrCost' And k.Arenda_ID Is Null And k.Owners_ID Is Null And IsNull(k.IsDel,'N') <> 'Y' And IsNull(k.BegDat,'19000101') <= dbo.GetTekDate() And IsNull(k.EndDat,'20790101') >= dbo.GetTekDate()) Is Not Null Then 'Y' Else 'N' End As VarChar(1)) as CadCostFromKoef
       , (Select Top 1 n.NReestr From sysNReestrView n Where n.Key_ID = M.ID And IsNull(n.BegDat,'19000101') <= dbo.GetTekDate() And IsNull(n.EndDat,'20790101') >= dbo.GetTekDate() Order By IsNull(n.DReestr,'19000101') Desc, n.ID Desc) as NReestr
       , (Select Top 1 n.DReestr From sysNReestrView n Where n.Key_ID = M.ID And IsNull(n.BegDat,'19000101') <= dbo.GetTekDate() And IsNull(n.EndDat,'20790101') >= dbo.GetTekDate() Order By IsNull(n.DReestr,'19000101') Desc, n.ID Desc) as DReestr
       , (Select Top 1 p.SpPodReestr_ID From PodReestr p Where p.Key_ID = M.ID And IsNull(p.BegDat,'19000101') <= dbo.GetTekDate() And IsNull(p.EndDat,'20790101') >= dbo.GetTekDate() Order By p.ID Desc) as SpPodReestr_ID
       , DI.NDoc as NDocIn
       , DI.DDoc as DDocIn
       , DU.NDoc as NDocOut
       , DU.DDoc as DDocOut
       , (Select Top 1 n.UrFiz_ID From sysNReestrView n Where n.Key_ID = M.ID And IsNull(n.BegDat,'19000101') <= dbo.GetTekDate() And IsNull(n.EndDat,'20790101') >= dbo.GetTekDate() Order By IsNull(n.DReestr,'19000101') Desc, n.ID Desc) as NReestr_UrFizID
       , DK.NDoc as NDocKNum
       , DK.DDoc as DDocKNum
       , Cast((Select Top 1 z.SpZona_ID From Zona z Where z.Key_ID = M.ID And z.Arenda_ID Is Null And z.ArObj_ID Is Null And IsNull(z.BegDat,'19000101') <= dbo.GetTekDate() And IsNull(z.EndDat,'20790101') >= dbo.GetTekDate() Order By z.ID Desc) As SmallInt) as SpZona_ID
       , Cast(OD.Dolja_Up As Numeric(20,4)) as Dolja_Up
       , Cast(OD.Dolja_Down As Numeric(20,4)) as Dolja_Down
       , Cast(Case When Exists(Select o.ID From Owners o Where o.Key_ID = M.ID And o.SpOwnerType_ID = 1 And o.SpOwner_ID = Cast(dbo.GetConst('Kazna_ID', '-1') As Int) And IsNull(o.IsDel,'N') <> 'Y' And IsNull(o.BegDat,'19000101') <= dbo.GetTekDate() And IsNull(o.EndDat,'20790101') >= dbo.GetTekDate()) Then 'Y' Else 'N' End As VarChar(1)) as OldInKazna
       , Cast(Case When Exists(Select o.ID From Owners o Where o.Key_ID = M.ID And o.SpOwner_ID = -2 And o.SpOwnerType_ID = -2 And IsNull(o.IsDel,'N') <> 'Y' And IsNull(o.BegDat,'19000101') <= dbo.GetTekDate() And IsNull(o.EndDat,'20790101') >= dbo.GetTekDate()) Then 'Y' Else 'N' End As VarChar(1)) as InZabalans
       , Cast(Case When Exists(Select c.ID From Land c Where c.Parent_ID = M.ID) Then '+' End As VarChar(1)) as HasChild
       , D.ID as Arenda_ID
       , D.DogNum
       , D.DogDat
       , D.SpArDogType_ID as DogSpArDogType_ID
       , AU.FullName as ArName
       , AU.ID as ArID
       , BU.FullName as BalName
       , BU.ID as BalID
       , BU.INN as BalINN
       , BO.BegDat as BalBegDat
       , BO.InvNum
       , BZU.FullName as BalZName
       , BZU.ID as BalZID
       , BZU.INN as BalZINN
       , BZ.BegDat as BalZBegDat
       , IsNull(BZ.SpHozVed_ID, NPA.SpHozVed_ID) as SpHozVed_ID
       , Cast((Select Top 1 z.SpKatZem_ID From KatZem z Where z.Key_ID = M.ID And IsNull(z.BegDat,'19000101') <= dbo.GetTekDate() And IsNull(z.EndDat,'20790101') >= dbo.GetTekDate() Order By z.ID Desc) As SmallInt) as SpKatZem_ID
       , Cast(/*Begin_ShowOwner_Name*/OU.FullName/*End_ShowOwner_Name*/ As VarChar(512)) as OwnerName
       , /*Begin_ShowOwner_DatR*/OU.DatR/*End_ShowOwner_DatR*/ as OwnerDatR
       , Cast(/*Begin_ShowOwner_Pasport*/dbo.RepGetUrFizBaseDoc(OU.ID, 3)/*End_ShowOwner_Pasport*/ As VarChar(1024)) as OwnerPasport
       , Cast(/*Begin_ShowOwner_Dolja*/dbo.GetDoljaStr(OW.Dolja_Up, OW.Dolja_Down)/*End_ShowOwner_Dolja*/ As VarChar(32)) as OwnerDolja
       /*End_Fields*/
  From /*Begin_From*/Land M/*End_From*/
/*Begin_Joins*/
  Left Join sysMainAdrView A On A.Key_ID = M.ID
  Left Join Docs DI On DI.ID = M.DocsIn_ID
  Left Join Docs DU On DU.ID = M.DocsOut_ID
  Left Join ObjDolja OD On OD.ID = (Select Top 1 x.ID From ObjDolja x Where x.Key_ID = M.ID And IsNull(x.BegDat,'19000101') <= dbo.GetTekDate() And IsNull(x.EndDat,'20790101') >= dbo.GetTekDate() Order By x.ID Desc)
  Left Join SpKvartal K On K.ID = M.SpKvartal_ID
  Left Join Docs DK On DK.ID = M.DocsKNum_ID
  Left Join AllArendaTableView_Table D On D.ID = (Select Top 1 d.ID From AllArendaTableView_Table d Inner Join ArObj o On o.Key_ID = d.ID Where o.Obj_ID = M.ID And IsNull(o.IsDel,'N') <> 'Y' And IsNull(o.BegDat,'19000101') <= dbo.GetTekDate() And IsNull(o.EndDat,'20790101') >= dbo.GetTekDate() And IsNull(d.IsDel,'N') <> 'Y' And IsNull(d.BegDat,'19000101') <= dbo.GetTekDate() And IsNull(d.EndDat,'20790101') >= dbo.GetTekDate() And d.SpState_ID Not In (0, 3) Order By Case When d.DeliveryDat Is Null Then 0 Else 1 End Desc, d.DeliveryDat Desc, d.ID Desc)
  Left Join UrFiz AU On AU.ID = (Select Top 1 s.Subj_ID From ArSubj s Where s.Key_ID = D.ID And s.SpSubjType_ID = 1 And IsNull(s.IsDel,'N') <> 'Y' Order By s.ID)
  Left Join Owners BO On BO.ID = (Select Top 1 o.ID From Owners o Where o.Key_ID = M.ID And o.SpOwnerType_ID = 1 And o.SpOwner_ID >= 0 And IsNull(o.IsDel,'N') <> 'Y' And IsNull(o.BegDat,'19000101') <= dbo.GetTekDate() And IsNull(o.EndDat,'20790101') >= dbo.GetTekDate() Order By IsNull(o.BegDat,'19000101') Desc, o.ID Desc)
  Left Join UrFiz BU On BU.ID = BO.SpOwner_ID
  Left Join Owners BZ On BZ.ID = (Select Top 1 o.ID From Owners o Where o.Key_ID = M.ID And o.SpOwnerType_ID = 4 And o.SpOwner_ID >= 0 And IsNull(o.IsDel,'N') <> 'Y' And IsNull(o.BegDat,'19000101') <= dbo.GetTekDate() And IsNull(o.EndDat,'20790101') >= dbo.GetTekDate() Order By IsNull(o.BegDat,'19000101') Desc, o.ID Desc)
  Left Join UrFiz BZU On BZU.ID = BZ.SpOwner_ID
  Left Join LArenda NPA On NPA.ID = (Select Top 1 d.ID From LArenda d Inner Join ArObj o On o.Key_ID = d.ID Where o.Obj_ID = M.ID And d.SpLArDogType_ID = 155 And d.SpState_ID In (5, 2, 21) And IsNull(d.IsDel,'N') <> 'Y' Order By IsNull(d.BegDat,'19000101') Desc, d.ID Desc)
  Left Join Cost CC On CC.ID = (Select Top 1 c.ID From Cost c Where c.Key_ID = M.ID And IsNull(c.ForCost_ID, c.SpCost_ID) In (Select sc.ID From SpCost sc Where sc.WorkName = 'CadastrCost') And IsNull(c.IsDel,'N') <> 'Y' And IsNull(c.Dat_In,'19000101') <= dbo.GetTekDate() Order By IsNull(c.Dat_In,'19000101') Desc, IsNull(c.ChangeDat,'19000101') Desc, c.ID Desc)
  /*Begin_ShowOwner_Join*/Left Join Owners OW On OW.ID = (Select Top 1 o.ID From Owners o Inner Join SpOwnerType t On t.ID = o.SpOwnerType_ID Where o.Key_ID = M.ID And t.WorkName = 'Owner' And IsNull(o.IsDel,'N') <> 'Y' And IsNull(o.BegDat,'19000101') <= dbo.GetTekDate() And IsNull(o.EndDat,'20790101') >= dbo.GetTekDate() Order By o.ID Desc)
  Left Join UrFiz OU On OU.ID = OW.SpOwner_ID/*End_ShowOwner_Join*/
/*End_Joins*/
 Where /*Begin_Where*/(M.Parent_ID Is Null Or IsNull(Cast(:Parent As Int), 0) <> 0)
 /*Begin_FetchOptimize*/ And 0=1 /*End_FetchOptimize*/ /*End_Where*/
 /*Begin_Order By*/Order By M.ID/*End_Order By*/
