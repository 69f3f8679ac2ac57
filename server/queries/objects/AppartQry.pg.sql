Select /*Begin_Fields*/M.ID
       , M.Parent_ID
       , M.Main_ID
       , M.NKar
       , M.FullName
       , M.Name
       , M.SpState_ID
       , M.SpReestr_ID
       , M.Build_ID
       , M.Land_ID
       , M.Location
       , M.OtherInfo
       , M.SpPomtype_ID
       , M.SpPomKind_ID
       , M.SpNazn_ID
       , M.Build_Year
       , M.Prim
       , M.Memorial
       , M.NArh
       , M.BegDat
       , M.EndDat
       , M.Kadastr
       , M.SpKvartal_id
       , M.KNum
       , M.KNum2
       , M.KNum3
       , M.Appartment
       , M.SpCreateReason_ID
       , M.DocsIn_ID
       , M.SpArhReason_ID
       , M.DocsOUT_ID
       , M.LastAccess
       , M.DocsKNum_ID
       , M.IsSKB
       , M.SpBase_ID
       , M.IsNoReg
       , M.Obj_ID
       , M.IsSMBusiness
       , M.KNumPrim
       , M.AdmUsers_ID_Curator
       , M.SpKatBuild_ID
       , M.KNumDat
       , M.NaznPrim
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
       , Cast(MO.Name As VarChar(256)) as MunObr
       , M.FAdressMask as AdrStr
       , Cast(K.Name As VarChar(10)) as Kvartal
       , Cast(K.Area As VarChar(6)) as Area
       , Cast(KF.S As Numeric(18,4)) as S
       , Cast(KF.L As Numeric(18,2)) as L
       , NR.NReestr as NReestr
       , NR.DReestr as DReestr
       , (Select p.SpPodReestr_ID From PodReestr p Where p.Key_ID = M.ID And Coalesce(p.BegDat, timestamp '1900-01-01') <= GetTekDate() And Coalesce(p.EndDat, timestamp '2079-01-01') >= GetTekDate() Order By p.ID Desc Limit 1) as SpPodReestr_ID
       , DI.NDoc as NDocIn
       , DI.DDoc as DDocIn
       , DU.NDoc as NDocOut
       , DU.DDoc as DDocOut
       , NR.UrFiz_ID as NReestr_UrFizID
       , Cast(BAL.FullName As VarChar(512)) as BalName
       , BAL.Owner_ID as BalID
       , BAL.INN as BalINN
       , BAL.InvNum as InvNum
       , BAL.BegDat as BalBegDat
       , IsNull(BAL.SpHozVed_ID, NPA.SpHozVed_ID) as SpHozVed_ID
       , D.ID as Arenda_ID
       , Cast(D.DogNum As VarChar(256)) as DogNum
       , D.DogDat
       , D.SpArDogType_ID as DogSpArDogType_ID
       , Cast(AU.FullName As VarChar(512)) as ArName
       , AU.ID as ArID
       , DK.NDoc as NDocKNum
       , DK.DDoc as DDocKNum
       , Cast(Case When Exists(Select c.ID From Appart c Where c.Parent_ID = M.ID Offset 0) Then '+' End As VarChar(1)) as HasChild
       , L.SpKvartal_ID as Land_SpKvartal_ID
       , L.KNum as Land_KNum
       , Cast(LK.Name As VarChar(10)) as Land_Kvartal
       , Cast(LK.Area As VarChar(6)) as Land_Area
       , Cast((Select z.SpZona_ID From Zona z Where z.Key_ID = M.ID And z.Arenda_ID Is Null And z.ArObj_ID Is Null And Coalesce(z.BegDat, timestamp '1900-01-01') <= GetTekDate() And Coalesce(z.EndDat, timestamp '2079-01-01') >= GetTekDate() Order By z.ID Desc Limit 1) As SmallInt) as SpZona_ID
       , Cast(OD.Dolja_Up As Numeric(19,4)) as Dolja_Up
       , Cast(OD.Dolja_Down As Numeric(19,4)) as Dolja_Down
       , Cast(Case When OWN.InKazna Then 'Y' Else 'N' End As VarChar(1)) as OldInKazna
       , Cast(Case When OWN.InZabalans Then 'Y' Else 'N' End As VarChar(1)) as InZabalans
       , Cast(/*Begin_ShowRegS*/KF.RegS/*End_ShowRegS*/ As Numeric(18,4)) as RegS
       , Cast(CS.BalCost As Numeric(18,2)) as BalCost
       , CS.BalCostDat as BalCostDat
       , Cast(CS.OstCost As Numeric(18,2)) as OstCost
       , CS.OstCostDat as OstCostDat
       , Cast(Case When KF.HasCadastrCost Then Cast(KF.CadastrCost As Numeric(18,2)) Else CS.CadastrCost End As Numeric(18,2)) as CadastrCost
       , Cast(Case When KF.HasCadastrCost Then 'Y' Else 'N' End As VarChar(1)) as CadCostFromKoef
       , /*Begin_ShowInZalog*/Cast(Case When AR.InZalog Then 'Y' Else 'N' End As VarChar(1))/*End_ShowInZalog*/ as InZalog
       , Cast(/*Begin_ShowOwner_Name*/OU.FullName/*End_ShowOwner_Name*/ As VarChar(512)) as OwnerName
       , /*Begin_ShowOwner_DatR*/OU.DatR/*End_ShowOwner_DatR*/ as OwnerDatR
       , Cast(/*Begin_ShowOwner_Pasport*/RepGetUrFizBaseDoc(OU.ID, 3)/*End_ShowOwner_Pasport*/ As VarChar(1024)) as OwnerPasport
       , Cast(/*Begin_ShowOwner_Dolja*/GetDoljaStr(OW.Dolja_Up, OW.Dolja_Down)/*End_ShowOwner_Dolja*/ As VarChar(32)) as OwnerDolja
       , Cast(/*Begin_ShowTotalUsableSquare*/KF.TotalUsableS/*End_ShowTotalUsableSquare*/ As Numeric(18,4)) as TotalUsableS
       , Cast(/*Begin_ShowLivingS*/KF.LivingS/*End_ShowLivingS*/ As Numeric(18,4)) as LivingS
       , /*Begin_ShowManagementCompany_ID*/MCO.SpOwner_ID/*End_ShowManagementCompany_ID*/ as MCID
       , Cast(/*Begin_ShowManagementCompany_Name*/MCU.FullName/*End_ShowManagementCompany_Name*/ As VarChar(512)) as MCName
       , CH.ObjCount as ObjCount
       , PA.DogNum as PArendaDogNum
       , PA.DogDat as PArendaDogDat
       , GA.DogNum as GArendaDogNum
       , GA.DogDat as GArendaDogDat
       , /*Begin_ShowIsEmergency*/Cast(Case When CL.Emergency Then 'Y' Else 'N' End As VarChar(1))/*End_ShowIsEmergency*/ as IsEmergency
       , /*Begin_ShowIsUninhabitable*/Cast(Case When CL.Uninhabitable Then 'Y' Else 'N' End As VarChar(1))/*End_ShowIsUninhabitable*/ as IsUninhabitable
       , Cast((Select x.RegNum From Memorial x Where x.Key_ID = M.ID And Coalesce(x.BegDat, timestamp '1900-01-01') <= GetTekDate() And Coalesce(x.EndDat, timestamp '2079-01-01') >= GetTekDate() Order By x.ID Desc Limit 1) As VarChar(128)) as MemorialRegNum
       , /*Begin_ShowEmitent*/Cast((Select u.FullName From AppartADP p Inner Join UrFiz u On u.ID = p.Emitent_ID Where p.ID = M.ID Limit 1) As VarChar(512))/*End_ShowEmitent*/ as Emitent
       , Cast(/*Begin_ShowAkcioner*/AKU.FullName/*End_ShowAkcioner*/ As VarChar(512)) as Akcioner
       , /*Begin_ShowObjQuantity*/Coalesce(CD.Quantity, Cast(Round(KF.Quantity) As Integer))/*End_ShowObjQuantity*/ as ObjQuantity
       , /*Begin_ShowCountActualObj*/CH.MunObjCount/*End_ShowCountActualObj*/ as CountActualObj
       , /*Begin_ShowPeredanoPokvartirno*/Cast(Case When Exists(Select c.ID From Checks c Inner Join SpCheckName s On s.ID = c.SpCheckName_ID Where c.Key_ID = M.ID And s.WorkName = 'PeredanoPokvartirno') Then 'Y' Else 'N' End As VarChar(1))/*End_ShowPeredanoPokvartirno*/ as PeredanoPokvartirno
       , /*Begin_ShowQuantityRooms*/Cast(CD.QuantityRooms As VarChar(256))/*End_ShowQuantityRooms*/ as QuantityRooms
       , /*Begin_ShowQuantityFlats*/Cast(CD.QuantityFlats As VarChar(256))/*End_ShowQuantityFlats*/ as QuantityFlats
       , /*Begin_ShowFloor*/Cast(CD.Floor As VarChar(4096))/*End_ShowFloor*/ as Floor
       , /*Begin_ShowFloors*/Cast(CD.Floors As VarChar(4096))/*End_ShowFloors*/ as Floors
       , /*Begin_ShowkrSpSubj_ID*/(Select k.krSpSubj_ID From syskrObjView k Where k.Obj_ID = M.ID And Coalesce(k.BegDat, timestamp '1900-01-01') <= GetTekDate() And Coalesce(k.EndDat, timestamp '2079-01-01') >= GetTekDate() Order By k.ID Desc Limit 1)/*End_ShowkrSpSubj_ID*/ as krSpSubj_ID
       , (Case When M.SpArhReason_ID Is Null And (M.MainObj_ID Is Null Or M.MainObj_ID = M.ID) Then False Else Exists(Select r.ID From SpArhReason r Where r.ID In (M.SpArhReason_ID, (Select mo.SpArhReason_ID From Appart mo Where mo.ID = M.MainObj_ID)) And r.PhysicallyLiquidated In ('Y', '1')) End) as PhysicallyLiquidated
       /*End_Fields*/
  From /*Begin_From*/Appart M/*End_From*/
/*Begin_Joins*/
  Left Join Lateral (Select a.* From sysMainAdrView a Where a.Key_ID = M.ID Limit 1) A On True
  -- by the address keys alone, so that the planner keeps each name once for the rows of the same place
  Left Join Lateral (Select m.Name From core.MunObrNameOf(A.SpArea_ID, A.SpGorod_ID, A.SpNP_ID) m Limit 1) MO On True
  -- the contracts of the card and its owners: each table read once a row for all the columns and joins they give,
  -- the latest row of each kind by the order its column had (a contract of a kind, an owner of a kind by the row key; the
  -- management company also of the main object)
  Left Join Lateral (Select core.FirstOf(Array_Agg(d.ID Order By Case When d.DeliveryDat Is Null Then 0 Else 1 End Desc, d.DeliveryDat Desc, d.ID Desc)
                              Filter (Where IsNull(o.IsDel,'N') <> 'Y' And Coalesce(o.BegDat, timestamp '1900-01-01') <= GetTekDate() And Coalesce(o.EndDat, timestamp '2079-01-01') >= GetTekDate() And IsNull(d.IsDel,'N') <> 'Y' And Coalesce(d.BegDat, timestamp '1900-01-01') <= GetTekDate() And Coalesce(d.EndDat, timestamp '2079-01-01') >= GetTekDate() And d.SpState_ID Not In (0, 3) And d.SpArDogType_ID <> 127)) as D_ID,
                            core.FirstOf(Array_Agg(d.ID Order By IsNull(d.BegDat,timestamp '1900-01-01') Desc, d.ID Desc)
                              Filter (Where d.SpArDogType_ID = 131 And d.SpState_ID In (2, 21) And IsNull(d.IsDel,'N') <> 'Y')) as PA_ID,
                            core.FirstOf(Array_Agg(d.ID Order By IsNull(d.BegDat,timestamp '1900-01-01') Desc, d.ID Desc)
                              Filter (Where d.SpArDogType_ID = 161 And d.SpState_ID In (2, 21) And IsNull(d.IsDel,'N') <> 'Y' And Coalesce(d.BegDat, timestamp '1900-01-01') <= GetTekDate() And Coalesce(d.EndDat, timestamp '2079-01-01') >= GetTekDate() And Coalesce(o.BegDat, timestamp '1900-01-01') <= GetTekDate() And Coalesce(o.EndDat, timestamp '2079-01-01') >= GetTekDate())) as GA_ID,
                            core.FirstOf(Array_Agg(d.ID Order By IsNull(d.BegDat,timestamp '1900-01-01') Desc, d.ID Desc)
                              Filter (Where d.IsLand = 'N' And d.SpArDogType_ID = 154 And d.SpState_ID In (5, 2, 21) And IsNull(d.IsDel,'N') <> 'Y' And IsNull(o.EndDat,timestamp '2079-01-01') >= GetTekDate())) as NPA_ID,
                            Bool_Or(d.SpArDogType_ID = 127 And IsNull(o.IsDel,'N') <> 'Y' And Coalesce(o.BegDat, timestamp '1900-01-01') <= GetTekDate() And Coalesce(o.EndDat, timestamp '2079-01-01') >= GetTekDate() And IsNull(d.IsDel,'N') <> 'Y' And Coalesce(d.BegDat, timestamp '1900-01-01') <= GetTekDate() And Coalesce(d.EndDat, timestamp '2079-01-01') >= GetTekDate()) as InZalog
                       From ArObj o Inner Join AllArendaTableView_Table d On d.ID = o.Key_ID
                      Where o.Obj_ID = M.ID Limit 1) AR On True
  Left Join Lateral (Select Bool_Or(o.Key_ID = M.ID And o.SpOwnerType_ID = 1 And o.SpOwner_ID = (Select Cast(GetConst('Kazna_ID', '-1') As Int))) as InKazna,
                            Bool_Or(o.Key_ID = M.ID And o.SpOwner_ID = -2 And o.SpOwnerType_ID = -2) as InZabalans,
                            Max(o.ID) Filter (Where o.Key_ID = M.ID And t.WorkName = 'Owner') as Owner_ID,
                            Max(o.ID) Filter (Where o.Key_ID = M.ID And t.WorkName = 'Derjatel_accii' And Exists(Select u.ID From UrFiz u Where u.ID = o.SpOwner_ID)) as Akcioner_ID,
                            Max(o.ID) Filter (Where t.WorkName = 'ManagementCompany') as MC_ID
                       From Owners o Left Join SpOwnerType t On t.ID = o.SpOwnerType_ID
                      Where o.Key_ID In (M.ID, Case When M.MainObj_ID <> M.ID Then M.MainObj_ID End) And IsNull(o.IsDel,'N') <> 'Y' And Coalesce(o.BegDat, timestamp '1900-01-01') <= GetTekDate() And Coalesce(o.EndDat, timestamp '2079-01-01') >= GetTekDate() Limit 1) OWN On True
  Left Join Owners AKO On AKO.ID = OWN.Akcioner_ID
  Left Join UrFiz AKU On AKU.ID = AKO.SpOwner_ID
  -- the objects that belong to the card, counted in one pass
  Left Join Lateral (Select n.* From core.ChildObjCounts(M.ID) n Limit 1) CH On True
  -- the classification marks of the card, of its object and of its main object, read once a row
  Left Join Lateral (Select Bool_Or(c.Key_ID = M.MainObj_ID And k.WorkName = 'Emergency') as Emergency,
                            Bool_Or(c.Key_ID In (M.ID, M.Obj_ID) And k.WorkName = 'Uninhabitable' And (k.NotNeedClassification = 'Y' Or e.WorkName = 'Uninhabitable')) as Uninhabitable
                       From Classification c Inner Join SpClassificationCategory k On k.ID = c.SpClassificationCategory_ID
                            Left Join SpClassification e On e.ID = c.SpClassification_ID
                      Where c.Key_ID In (M.ID, M.Obj_ID, M.MainObj_ID) And k.WorkName In ('Emergency', 'Uninhabitable') And Coalesce(c.BegDat, timestamp '1900-01-01') <= GetTekDate() And Coalesce(c.EndDat, timestamp '2079-01-01') >= GetTekDate() Limit 1) CL On True
  Left Join Docs DI On DI.ID = M.DocsIn_ID
  Left Join Docs DU On DU.ID = M.DocsOut_ID
  Left Join Lateral (Select x.Dolja_Up, x.Dolja_Down From ObjDolja x Where x.Key_ID = M.ID And Coalesce(x.BegDat, timestamp '1900-01-01') <= GetTekDate() And Coalesce(x.EndDat, timestamp '2079-01-01') >= GetTekDate() Order By x.ID Desc Limit 1) OD On True
  Left Join SpKvartal K On K.ID = M.SpKvartal_ID
  Left Join Docs DK On DK.ID = M.DocsKNum_ID
  Left Join Lateral (Select d.* From AllArendaTableView_Table d Where d.ID = AR.D_ID Limit 1) D On True
  Left Join Lateral (Select u.ID, u.FullName From ArSubj s Left Join UrFiz u On u.ID = s.Subj_ID Where s.Key_ID = D.ID And s.SpSubjType_ID = 1 And IsNull(s.IsDel,'N') <> 'Y' Order By s.ID Limit 1) AU On True
  Left Join Land L On L.ID = M.Land_ID
  Left Join SpKvartal LK On LK.ID = L.SpKvartal_ID
  /*Begin_ShowOwner_Join*/Left Join Owners OW On OW.ID = OWN.Owner_ID
  Left Join UrFiz OU On OU.ID = OW.SpOwner_ID/*End_ShowOwner_Join*/
  /*Begin_ShowManagementCompany_Join*/Left Join Owners MCO On MCO.ID = OWN.MC_ID
  Left Join UrFiz MCU On MCU.ID = MCO.SpOwner_ID/*End_ShowManagementCompany_Join*/
  Left Join Lateral (Select d.* From AllArendaTableView_Table d Where d.ID = AR.PA_ID Limit 1) PA On True
  Left Join Lateral (Select d.* From AllArendaTableView_Table d Where d.ID = AR.GA_ID Limit 1) GA On True
  Left Join Arenda NPA On NPA.ID = AR.NPA_ID
  -- the columns that one row of another table gives (of the register number, of the balance holder): read
  -- once a row, not once a column (no quote marks in comments here:
  -- the client finds the parameters of a count outside quotes)
  -- Limit 1 where a view gives one row a card: a list sorted by such a column reads its keys by these joins first
  Left Join Lateral (Select n.NReestr, n.DReestr, n.UrFiz_ID From sysNReestrView n
                      Where n.Key_ID = M.ID And Coalesce(n.BegDat, timestamp '1900-01-01') <= GetTekDate() And Coalesce(n.EndDat, timestamp '2079-01-01') >= GetTekDate() Order By IsNull(n.DReestr,timestamp '1900-01-01') Desc, n.ID Desc Limit 1) NR On True
  Left Join Lateral (Select b.InvNum, b.BegDat, b.SpHozVed_ID, u.FullName, u.ID as Owner_ID, u.INN
                       From SysOwnersBalansTekView b Left Join UrFiz u On u.ID = b.SpOwner_ID
                      Where b.Key_ID = M.ID Limit 1) BAL On True
  -- the balance, residual and cadastral costs: the card's costs read once a row, the latest of each kind
  Left Join Lateral (Select core.FirstOf(Array_Agg(c.Summa Order By IsNull(c.Dat_In,timestamp '1900-01-01') Desc, IsNull(c.ChangeDat,timestamp '1900-01-01') Desc, c.ID Desc) Filter (Where IsNull(c.ForCost_ID, c.SpCost_ID) = 1)) as BalCost,
                            core.FirstOf(Array_Agg(c.Dat_In Order By IsNull(c.Dat_In,timestamp '1900-01-01') Desc, IsNull(c.ChangeDat,timestamp '1900-01-01') Desc, c.ID Desc) Filter (Where IsNull(c.ForCost_ID, c.SpCost_ID) = 1)) as BalCostDat,
                            core.FirstOf(Array_Agg(c.Summa Order By IsNull(c.Dat_In,timestamp '1900-01-01') Desc, IsNull(c.ChangeDat,timestamp '1900-01-01') Desc, c.ID Desc) Filter (Where IsNull(c.ForCost_ID, c.SpCost_ID) = 2)) as OstCost,
                            core.FirstOf(Array_Agg(c.Dat_In Order By IsNull(c.Dat_In,timestamp '1900-01-01') Desc, IsNull(c.ChangeDat,timestamp '1900-01-01') Desc, c.ID Desc) Filter (Where IsNull(c.ForCost_ID, c.SpCost_ID) = 2)) as OstCostDat,
                            core.FirstOf(Array_Agg(c.Summa Order By IsNull(c.Dat_In,timestamp '1900-01-01') Desc, IsNull(c.ChangeDat,timestamp '1900-01-01') Desc, c.ID Desc) Filter (Where sc.WorkName = 'CadastrCost')) as CadastrCost
                       From Cost c Left Join SpCost sc On sc.ID = IsNull(c.ForCost_ID, c.SpCost_ID)
                      Where c.Key_ID = M.ID And IsNull(c.IsDel,'N') <> 'Y' And IsNull(c.Dat_In,timestamp '1900-01-01') <= GetTekDate() Limit 1) CS On True
  -- the current coefficients and codes of the card: each table read once a row for all the columns it gives (an aggregate
  -- gives one row, as Limit 1 tells the count)
  Left Join Lateral (Select core.FirstOf(Array_Agg(k.Val Order By k.ID Desc) Filter (Where k.SpKoef_ID = 1)) as S,
                            core.FirstOf(Array_Agg(k.Val Order By k.ID Desc) Filter (Where k.SpKoef_ID = 2)) as L,
                            Sum(k.Val) Filter (Where s.WorkName = 'RegS') as RegS,
                            core.FirstOf(Array_Agg(k.Val Order By k.ID Desc) Filter (Where s.WorkName = 'CadastrCost')) as CadastrCost,
                            Count(*) Filter (Where s.WorkName = 'CadastrCost') > 0 as HasCadastrCost,
                            core.FirstOf(Array_Agg(k.Val Order By k.ID Desc) Filter (Where s.WorkName = 'TotalUsableSquare')) as TotalUsableS,
                            core.FirstOf(Array_Agg(k.Val Order By k.ID Desc) Filter (Where s.WorkName = 'LivingSquare')) as LivingS,
                            core.FirstOf(Array_Agg(k.Val Order By k.ID Desc) Filter (Where s.WorkName = 'QUANTITY')) as Quantity
                       From Koef k Left Join SpKoef s On s.ID = k.SpKoef_ID
                      Where k.Key_ID = M.ID And k.Arenda_ID Is Null And IsNull(k.IsDel,'N') <> 'Y' And Coalesce(k.BegDat, timestamp '1900-01-01') <= GetTekDate() And Coalesce(k.EndDat, timestamp '2079-01-01') >= GetTekDate() Limit 1) KF On True
  Left Join Lateral (Select core.FirstOf(Array_Agg(c.Val Order By c.ID Desc) Filter (Where s.WorkName = 'QuantityRooms')) as QuantityRooms,
                            core.FirstOf(Array_Agg(c.Val Order By c.ID Desc) Filter (Where s.WorkName = 'QuantityFlats')) as QuantityFlats,
                            core.FirstOf(Array_Agg(c.Val Order By c.ID Desc) Filter (Where s.WorkName = 'Floor')) as Floor,
                            core.FirstOf(Array_Agg(c.Val Order By c.ID Desc) Filter (Where s.WorkName = 'Floors')) as Floors,
                            core.FirstOf(Array_Agg(core.WholeNumberOf(c.Val) Order By c.ID Desc)
                              Filter (Where s.WorkName = 'QUANTITY' And core.WholeNumberOf(c.Val) Is Not Null)) as Quantity
                       From Code c Inner Join SpCode s On s.ID = c.SpCode_ID
                      Where c.Key_ID = M.ID And IsNull(c.IsDel,'N') <> 'Y' And Coalesce(c.BegDat, timestamp '1900-01-01') <= GetTekDate() And Coalesce(c.EndDat, timestamp '2079-01-01') >= GetTekDate() Limit 1) CD On True
/*End_Joins*/
 Where /*Begin_Where*/(M.Parent_ID Is Null Or IsNull(Cast(:PARENT As Int), 0) <> 0)
 /*Begin_FetchOptimize*/ And 0=1 /*End_FetchOptimize*/ /*End_Where*/
 /*Begin_Order By*/Order By M.FullName, M.ID/*End_Order By*/
