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
       , Cast(IsNull((Select c.Prim From Classification c Inner Join SpClassificationCategory k On k.ID = c.SpClassificationCategory_ID Where c.Key_ID = M.ID And k.WorkName = 'LandDescript' And Coalesce(c.BegDat, timestamp '1900-01-01') <= GetTekDate() And Coalesce(c.EndDat, timestamp '2079-01-01') >= GetTekDate() Order By c.ID Desc Limit 1), M.Descript) As VarChar(4096)) as Descript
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
       , Cast((Select m.Name From core.MunObrNameOf(A.SpArea_ID, A.SpGorod_ID, A.SpNP_ID) m) As VarChar(256)) as MunObr
       , M.FAdressMask as AdrStr
       , Cast(K.Name As VarChar(10)) as Kvartal
       , Cast(K.Area As VarChar(6)) as Area
       , Cast((Select k.Val From LKoef k Where k.Key_ID = M.ID And k.SpKoef_ID = 1 And k.Arenda_ID Is Null And k.Owners_ID Is Null And IsNull(k.IsDel,'N') <> 'Y' And Coalesce(k.BegDat, timestamp '1900-01-01') <= GetTekDate() And Coalesce(k.EndDat, timestamp '2079-01-01') >= GetTekDate() Order By k.ID Desc Limit 1) As Numeric(18,4)) as S
       , Cast(Case When (Select k.ID From LKoef k Inner Join SpKoef s On s.ID = k.SpKoef_ID Where k.Key_ID = M.ID And s.WorkName = 'CadastrCost' And k.Arenda_ID Is Null And k.Owners_ID Is Null And IsNull(k.IsDel,'N') <> 'Y' And Coalesce(k.BegDat, timestamp '1900-01-01') <= GetTekDate() And Coalesce(k.EndDat, timestamp '2079-01-01') >= GetTekDate() Limit 1) Is Not Null Then Cast((Select k.Val From LKoef k Inner Join SpKoef s On s.ID = k.SpKoef_ID Where k.Key_ID = M.ID And s.WorkName = 'CadastrCost' And k.Arenda_ID Is Null And k.Owners_ID Is Null And IsNull(k.IsDel,'N') <> 'Y' And Coalesce(k.BegDat, timestamp '1900-01-01') <= GetTekDate() And Coalesce(k.EndDat, timestamp '2079-01-01') >= GetTekDate() Order By k.ID Desc Limit 1) As Numeric(18,2)) Else CC.Summa End As Numeric(18,2)) as CadastrCost
       , Cast(Case When (Select k.ID From LKoef k Inner Join SpKoef s On s.ID = k.SpKoef_ID Where k.Key_ID = M.ID And s.WorkName = 'CadastrCost' And k.Arenda_ID Is Null And k.Owners_ID Is Null And IsNull(k.IsDel,'N') <> 'Y' And Coalesce(k.BegDat, timestamp '1900-01-01') <= GetTekDate() And Coalesce(k.EndDat, timestamp '2079-01-01') >= GetTekDate() Limit 1) Is Not Null Then 'Y' Else 'N' End As VarChar(1)) as CadCostFromKoef
       , NR.NReestr as NReestr
       , NR.DReestr as DReestr
       , (Select p.SpPodReestr_ID From PodReestr p Where p.Key_ID = M.ID And Coalesce(p.BegDat, timestamp '1900-01-01') <= GetTekDate() And Coalesce(p.EndDat, timestamp '2079-01-01') >= GetTekDate() Order By p.ID Desc Limit 1) as SpPodReestr_ID
       , DI.NDoc as NDocIn
       , DI.DDoc as DDocIn
       , DU.NDoc as NDocOut
       , DU.DDoc as DDocOut
       , NR.UrFiz_ID as NReestr_UrFizID
       , DK.NDoc as NDocKNum
       , DK.DDoc as DDocKNum
       , Cast((Select z.SpZona_ID From Zona z Where z.Key_ID = M.ID And z.Arenda_ID Is Null And z.ArObj_ID Is Null And Coalesce(z.BegDat, timestamp '1900-01-01') <= GetTekDate() And Coalesce(z.EndDat, timestamp '2079-01-01') >= GetTekDate() Order By z.ID Desc Limit 1) As SmallInt) as SpZona_ID
       , Cast(OD.Dolja_Up As Numeric(19,4)) as Dolja_Up
       , Cast(OD.Dolja_Down As Numeric(19,4)) as Dolja_Down
       , Cast(Case When Exists(Select o.ID From Owners o Where o.Key_ID = M.ID And o.SpOwnerType_ID = 1 And o.SpOwner_ID = Cast(GetConst('Kazna_ID', '-1') As Int) And IsNull(o.IsDel,'N') <> 'Y' And Coalesce(o.BegDat, timestamp '1900-01-01') <= GetTekDate() And Coalesce(o.EndDat, timestamp '2079-01-01') >= GetTekDate()) Then 'Y' Else 'N' End As VarChar(1)) as OldInKazna
       , Cast(Case When Exists(Select o.ID From Owners o Where o.Key_ID = M.ID And o.SpOwner_ID = -2 And o.SpOwnerType_ID = -2 And IsNull(o.IsDel,'N') <> 'Y' And Coalesce(o.BegDat, timestamp '1900-01-01') <= GetTekDate() And Coalesce(o.EndDat, timestamp '2079-01-01') >= GetTekDate()) Then 'Y' Else 'N' End As VarChar(1)) as InZabalans
       , Cast(Case When Exists(Select c.ID From Land c Where c.Parent_ID = M.ID Offset 0) Then '+' End As VarChar(1)) as HasChild
       , D.ID as Arenda_ID
       , Cast(D.DogNum As VarChar(256)) as DogNum
       , D.DogDat
       , D.SpArDogType_ID as DogSpArDogType_ID
       , Cast(AU.FullName As VarChar(512)) as ArName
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
       , Cast((Select z.SpKatZem_ID From KatZem z Where z.Key_ID = M.ID And Coalesce(z.BegDat, timestamp '1900-01-01') <= GetTekDate() And Coalesce(z.EndDat, timestamp '2079-01-01') >= GetTekDate() Order By z.ID Desc Limit 1) As SmallInt) as SpKatZem_ID
       , Cast(/*Begin_ShowOwner_Name*/OU.FullName/*End_ShowOwner_Name*/ As VarChar(512)) as OwnerName
       , /*Begin_ShowOwner_DatR*/OU.DatR/*End_ShowOwner_DatR*/ as OwnerDatR
       , Cast(/*Begin_ShowOwner_Pasport*/RepGetUrFizBaseDoc(OU.ID, 3)/*End_ShowOwner_Pasport*/ As VarChar(1024)) as OwnerPasport
       , Cast(/*Begin_ShowOwner_Dolja*/GetDoljaStr(OW.Dolja_Up, OW.Dolja_Down)/*End_ShowOwner_Dolja*/ As VarChar(32)) as OwnerDolja
       /*End_Fields*/
  From /*Begin_From*/Land M/*End_From*/
/*Begin_Joins*/
  Left Join Lateral (Select a.* From sysMainAdrView a Where a.Key_ID = M.ID Limit 1) A On True
  Left Join Docs DI On DI.ID = M.DocsIn_ID
  Left Join Docs DU On DU.ID = M.DocsOut_ID
  Left Join ObjDolja OD On OD.ID = (Select x.ID From ObjDolja x Where x.Key_ID = M.ID And Coalesce(x.BegDat, timestamp '1900-01-01') <= GetTekDate() And Coalesce(x.EndDat, timestamp '2079-01-01') >= GetTekDate() Order By x.ID Desc Limit 1)
  Left Join SpKvartal K On K.ID = M.SpKvartal_ID
  Left Join Docs DK On DK.ID = M.DocsKNum_ID
  Left Join Lateral (Select d.* From AllArendaTableView_Table d Inner Join ArObj o On o.Key_ID = d.ID Where o.Obj_ID = M.ID And IsNull(o.IsDel,'N') <> 'Y' And Coalesce(o.BegDat, timestamp '1900-01-01') <= GetTekDate() And Coalesce(o.EndDat, timestamp '2079-01-01') >= GetTekDate() And IsNull(d.IsDel,'N') <> 'Y' And Coalesce(d.BegDat, timestamp '1900-01-01') <= GetTekDate() And Coalesce(d.EndDat, timestamp '2079-01-01') >= GetTekDate() And d.SpState_ID Not In (0, 3) Order By Case When d.DeliveryDat Is Null Then 0 Else 1 End Desc, d.DeliveryDat Desc, d.ID Desc Limit 1) D On True
  Left Join UrFiz AU On AU.ID = (Select s.Subj_ID From ArSubj s Where s.Key_ID = D.ID And s.SpSubjType_ID = 1 And IsNull(s.IsDel,'N') <> 'Y' Order By s.ID Limit 1)
  Left Join Owners BO On BO.ID = (Select o.ID From Owners o Where o.Key_ID = M.ID And o.SpOwnerType_ID = 1 And o.SpOwner_ID >= 0 And IsNull(o.IsDel,'N') <> 'Y' And Coalesce(o.BegDat, timestamp '1900-01-01') <= GetTekDate() And Coalesce(o.EndDat, timestamp '2079-01-01') >= GetTekDate() Order By IsNull(o.BegDat,timestamp '1900-01-01') Desc, o.ID Desc Limit 1)
  Left Join UrFiz BU On BU.ID = BO.SpOwner_ID
  Left Join Owners BZ On BZ.ID = (Select o.ID From Owners o Where o.Key_ID = M.ID And o.SpOwnerType_ID = 4 And o.SpOwner_ID >= 0 And IsNull(o.IsDel,'N') <> 'Y' And Coalesce(o.BegDat, timestamp '1900-01-01') <= GetTekDate() And Coalesce(o.EndDat, timestamp '2079-01-01') >= GetTekDate() Order By IsNull(o.BegDat,timestamp '1900-01-01') Desc, o.ID Desc Limit 1)
  Left Join UrFiz BZU On BZU.ID = BZ.SpOwner_ID
  Left Join LArenda NPA On NPA.ID = (Select d.ID From LArenda d Inner Join ArObj o On o.Key_ID = d.ID Where o.Obj_ID = M.ID And d.SpLArDogType_ID = 155 And d.SpState_ID In (5, 2, 21) And IsNull(d.IsDel,'N') <> 'Y' Order By IsNull(d.BegDat,timestamp '1900-01-01') Desc, d.ID Desc Limit 1)
  Left Join Cost CC On CC.ID = (Select c.ID From Cost c Where c.Key_ID = M.ID And IsNull(c.ForCost_ID, c.SpCost_ID) In (Select sc.ID From SpCost sc Where sc.WorkName = 'CadastrCost') And IsNull(c.IsDel,'N') <> 'Y' And IsNull(c.Dat_In,timestamp '1900-01-01') <= GetTekDate() Order By IsNull(c.Dat_In,timestamp '1900-01-01') Desc, IsNull(c.ChangeDat,timestamp '1900-01-01') Desc, c.ID Desc Limit 1)
  /*Begin_ShowOwner_Join*/Left Join Owners OW On OW.ID = (Select o.ID From Owners o Inner Join SpOwnerType t On t.ID = o.SpOwnerType_ID Where o.Key_ID = M.ID And t.WorkName = 'Owner' And IsNull(o.IsDel,'N') <> 'Y' And Coalesce(o.BegDat, timestamp '1900-01-01') <= GetTekDate() And Coalesce(o.EndDat, timestamp '2079-01-01') >= GetTekDate() Order By o.ID Desc Limit 1)
  Left Join UrFiz OU On OU.ID = OW.SpOwner_ID/*End_ShowOwner_Join*/
  -- the columns that one row of another table gives (of the register number, of the balance holder, of a cost): read
  -- once a row, not once a column (no quote marks in comments here:
  -- the client finds the parameters of a count outside quotes)
  Left Join Lateral (Select n.NReestr, n.DReestr, n.UrFiz_ID From sysNReestrView n
                      Where n.Key_ID = M.ID And Coalesce(n.BegDat, timestamp '1900-01-01') <= GetTekDate() And Coalesce(n.EndDat, timestamp '2079-01-01') >= GetTekDate() Order By IsNull(n.DReestr,timestamp '1900-01-01') Desc, n.ID Desc Limit 1) NR On True
/*End_Joins*/
 Where /*Begin_Where*/(M.Parent_ID Is Null Or IsNull(Cast(:Parent As Int), 0) <> 0)
 /*Begin_FetchOptimize*/ And 0=1 /*End_FetchOptimize*/ /*End_Where*/
 /*Begin_Order By*/Order By M.ID/*End_Order By*/
