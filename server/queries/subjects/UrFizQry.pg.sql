Select /*Begin_Fields*/M.ID
       , M.Parent_ID
       , M.Main_ID
       , M.NKar
       , M.SpState_ID
       , M.Papka
       , M.SpReestr_ID
       , M.FullName
       , M.Name
       , M.Hist_Name
       , M.Hist_ID
       , M.EMail
       , M.SpOrgF_ID
       , M.SpVidD_ID
       , M.SpVidSob_ID
       , M.SpPlatRai_ID
       , M.INN
       , M.Dir
       , M.DirPost
       , M.Buh
       , M.Modif
       , M.Appar
       , M.ObjName
       , M.Prim
       , M.NArh
       , M.BegDat
       , M.EndDat
       , M.SpCreateReason_ID
       , M.DocsIn_ID
       , M.SpArhReason_ID
       , M.DocsOut_ID
       , M.SpPaspType_ID
       , M.PaspSer
       , M.PaspNum
       , M.PaspDat
       , M.PaspOrg
       , M.DatR
       , M.PlaceR
       , M.SpPol_ID
       , M.NIsDolg
       , M.NDolg_Prim
       , M.NDolg_Dat
       , M.NDolg_User_ID
       , M.LIsDolg
       , M.LDolg_Prim
       , M.LDolg_Dat
       , M.LDolg_User_ID
       , M.LastAccess
       , M.UNP_Ar
       , M.SpBase_ID
       , M.IsRequiredAccount
       , M.IsSMBusiness
       , M.PaspOrgCode
       , M.FirstName
       , M.SurName
       , M.Patronymic
       , M.DeathDat
       , M.LSpDolgReason_ID
       , M.NSpDolgReason_ID
       , M.BalObjINCounter
       , M.BalDIObjINCounter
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
       , NR.NReestr as NReestr
       , NR.DReestr as DReestr
       , (Select p.SpPodReestr_ID From PodReestr p Where p.Key_ID = M.ID And Coalesce(p.BegDat, timestamp '1900-01-01') <= GetTekDate() And Coalesce(p.EndDat, timestamp '2079-01-01') >= GetTekDate() Order By p.ID Desc Limit 1) as SpPodReestr_ID
       , DI.NDoc as NDocIn
       , DI.DDoc as DDocIn
       , DU.NDoc as NDocOut
       , DU.DDoc as DDocOut
       , (Select d.ID From AllArendaTableView_Table d Inner Join ArSubj s On s.Key_ID = d.ID Where s.Subj_ID = M.ID And s.SpSubjType_ID = 1 And IsNull(s.IsDel,'N') <> 'Y' And d.IsDolg = 'Y' Order By d.ID Desc Limit 1) as ArDolg_ID
       , Cast(Case When Exists(Select c.ID From UrFiz c Where c.Parent_ID = M.ID Offset 0) Then '+' End As VarChar(1)) as HasChild
       , Cast((Select b.SpBankrotState_ID From BankrotMain b Where b.Key_ID = M.ID And IsNull(b.IsDel,'N') <> 'Y' And Coalesce(b.BegDat, timestamp '1900-01-01') <= GetTekDate() And Coalesce(b.EndDat, timestamp '2079-01-01') >= GetTekDate() Order By b.ID Desc Limit 1) As SmallInt) as SpBankrotState_ID
       , Cast('N' As VarChar(1)) as OldInKazna
       , (Select u.ID From Owners o Inner Join UrFiz u On u.ID = o.SpOwner_ID Where o.Key_ID = M.ID And o.SpOwnerType_ID = 10 And IsNull(o.IsDel,'N') <> 'Y' And Coalesce(o.BegDat, timestamp '1900-01-01') <= GetTekDate() And Coalesce(o.EndDat, timestamp '2079-01-01') >= GetTekDate() And (u.NIsDolg = 'Y' Or u.LIsDolg = 'Y') Order By o.ID Desc Limit 1) as ODolgID
       , Cast((Select p.Doc From core.UrFizBaseDocOf(M.ID, 10) p) As VarChar(1024)) as Pasp
       , Cast(CD.OGRN As VarChar(4096)) as OGRN
       , Cast(CD.KPP As VarChar(4096)) as KPP
       , Cast(CD.OKTMO As VarChar(4096)) as OKTMO
       , Cast(CD.OKVED As VarChar(4096)) as OKVED
       , Cast(CD.SNILS As VarChar(4096)) as SNILS
       /*End_Fields*/
  From /*Begin_From*/UrFiz M/*End_From*/
/*Begin_Joins*/
  Left Join sysMainAdrView A On A.Key_ID = M.ID
  Left Join Docs DI On DI.ID = M.DocsIn_ID
  Left Join Docs DU On DU.ID = M.DocsOut_ID
  -- the columns that one row of another table gives (of the register number, of the balance holder, of a cost): read
  -- once a row, not once a column (no quote marks in comments here:
  -- the client finds the parameters of a count outside quotes)
  Left Join Lateral (Select n.NReestr, n.DReestr, n.UrFiz_ID From sysNReestrView n
                      Where n.Key_ID = M.ID And Coalesce(n.BegDat, timestamp '1900-01-01') <= GetTekDate() And Coalesce(n.EndDat, timestamp '2079-01-01') >= GetTekDate() Order By IsNull(n.DReestr,timestamp '1900-01-01') Desc, n.ID Desc Limit 1) NR On True
  -- the current codes of the subject: the table read once a row for all the columns it gives (an aggregate gives one row,
  -- as Limit 1 tells the count)
  Left Join Lateral (Select core.FirstOf(Array_Agg(c.Val Order By c.ID Desc) Filter (Where s.WorkName In ('OGRN', 'OGRNIP'))) as OGRN,
                            core.FirstOf(Array_Agg(c.Val Order By c.ID Desc) Filter (Where s.WorkName = 'KPP')) as KPP,
                            core.FirstOf(Array_Agg(c.Val Order By c.ID Desc) Filter (Where s.WorkName = 'OKTMO')) as OKTMO,
                            core.FirstOf(Array_Agg(c.Val Order By c.ID Desc) Filter (Where s.WorkName = 'OKVED')) as OKVED,
                            core.FirstOf(Array_Agg(c.Val Order By c.ID Desc) Filter (Where s.WorkName = 'SNILS')) as SNILS
                       From Code c Inner Join SpCode s On s.ID = c.SpCode_ID
                      Where c.Key_ID = M.ID And IsNull(c.IsDel,'N') <> 'Y' And Coalesce(c.BegDat, timestamp '1900-01-01') <= GetTekDate() And Coalesce(c.EndDat, timestamp '2079-01-01') >= GetTekDate() Limit 1) CD On True
/*End_Joins*/
 Where /*Begin_Where*/(M.Parent_ID Is Null Or IsNull(Cast(:Parent As Int), 0) <> 0)
 /*Begin_FetchOptimize*/ And 0=1 /*End_FetchOptimize*/ /*End_Where*/
 /*Begin_Order By*/Order By M.FullName, M.ID/*End_Order By*/
