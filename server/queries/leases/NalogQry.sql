Select M.ID, M.Main_ID, M.Parent_ID, M.Group_ID, M.SpState_ID, M.UstRegNum, M.UstRegDat, M.DogNum, M.DogDat, M.BegDat,
       M.EndDat, M.Descript, M.Prim, Cast(u.FullName as varchar(900)) as ArName, u.ID as ArID, ao.Obj_ID, o.PostIndex,
       Cast(ar.Name as varchar(64)) as AdrArea, Cast(g.Name as varchar(64)) as Gorod, Cast(r.Name as varchar(32)) as Rai,
       Cast(np.Name as varchar(64)) as NP, Cast(st.Name as varchar(64)) as Street, Cast(o.Dom as varchar(128)) as Dom,
       Cast(o.Korpus as varchar(32)) as Korpus, Cast(o.Litera as varchar(64)) as Litera, Cast(o.Kv as varchar(32)) as kv,
       Cast(o.AdrOther as varchar(8000)) as AdrOther, M.CreateDat, M.SpUNPThreme_ID, M.ArSum, M.ArLgotSum, M.ArTextSum,
       M.ArDatSum, M.ArSTextSum, M.ArBegDatSum, M.ArEndDatSum, M.SpArDogType_ID, M.IsDopSogl, M.PrintDat, M.PredArenda_ID,
       M.AdmUsers_ID, M.LastAccess, M.SpBase_ID, u.ArSubj_ID, Cast(u.Dolja_Up As Numeric(19,4)) as Dolja_Up, u.INN,
       u.SpOrgF_ID, Cast(kv.Area as varchar(6)) as Area, o.SpKvartal_ID, Cast(u.Dolja_Down As Numeric(19,4)) as Dolja_Down,
       o.KNum, Cast(o.Kadastr as varchar(512)) as Kadastr, o.SpGorod_ID, Cast(o.SpRai_ID as smallint) as SpRai_ID,
       o.SpStreet_ID, o.SpNP_ID, o.SpArea_ID, Cast(o.S as numeric(18,0)) as S, Cast(s.ArLgotSum as numeric(18,2)) as TEKARLGOTSUM,
       ao.ID as ArObj_ID, M.IsClosed, Cast(kv.Name as varchar(10)) as Kvartal,
       Cast(d.DocOsnList as varchar(8000)) as DocOsnList, Cast(d.DocRegList as varchar(8000)) as DocRegList,
       Cast(ao.S as numeric(18,2)) as DogS, f.ID as ArObjFormula_ID, f.Formula_ID as ArObjFormula_SpID,
       Cast(null as varchar(1)) as ObjIsSMBusiness, Cast(null as varchar(900)) as BalName, Cast(null as integer) as BalID,
       Cast(u.IsSMBusiness as varchar(1)) as ArIsSMBusiness, M.SpHozVed_ID, M.SpVidSob_ID, M.SpArType_ID,
       M.SpArhReason_ID, Cast((Select m.Name From core.MunObrNameOf(o.SpArea_ID, o.SpGorod_ID, o.SpNP_ID) m) as varchar(256)) as MunObr,
       Cast(Concat_WS(', ', g.Name, np.Name, st.Name, Nullif(o.Dom, ''), Nullif(o.Kv, '')) as varchar(8000)) as AdrStr,
       Cast(o.Room as varchar(32)) as Room, M.EndReason, Cast(null as varchar(20)) as BalINN, Cast(null as timestamp) as BalBegDat,
       Cast((Select Count(*) From ArObj c Where c.Key_ID = M.ID And IsNull(c.IsDel, 'N') <> 'Y') as integer) as ObjCount,
       Cast(o.DopField1 as varchar(128)) as DopField1, Cast(o.DopField2 as varchar(128)) as DopField2,
       Cast(Case When IsNull(cast(:ForObj_ID as int), 0) <> 0 Then ao.ID End as integer) as ForObjActiveArObj_ID
  From Arenda M
  -- one row per object of the contract (the contract alone when it has none)
  Left Join ArObj ao on ao.Key_ID = M.ID And IsNull(ao.IsDel, 'N') <> 'Y'
  Left Join Lateral (Select * From AllObjectsView v Where v.ID = ao.Obj_ID Offset 0) o On True
  Left Join SpGorod g on g.ID = o.SpGorod_ID
  Left Join SpRai r on r.ID = o.SpRai_ID
  Left Join SpNP np on np.ID = o.SpNP_ID
  Left Join SpStreet st on st.ID = o.SpStreet_ID
  Left Join SpArea ar on ar.ID = o.SpArea_ID
  Left Join SpKvartal kv on kv.ID = o.SpKvartal_ID
  Left Join Lateral (Select x.ArLgotSum From ArSum x
                      Where x.Key_ID = Coalesce(M.Main_ID, M.ID)
                        And Coalesce(x.BegDat, '19000101') <= GetTekDate() And Coalesce(x.EndDat, '20790101') >= GetTekDate()
                      Order By x.BegDat Desc Nulls Last, x.ID Desc Limit 1) s on true
  -- the main party valid today
  Left Join Lateral (Select p.ID, p.FullName, p.INN, p.SpOrgF_ID, p.IsSMBusiness, t.ID as ArSubj_ID, t.Dolja_Up, t.Dolja_Down
                       From ArSubj t Join UrFiz p on p.ID = t.Subj_ID
                      Where t.Key_ID = Coalesce(M.Main_ID, M.ID) And IsNull(t.IsDel, 'N') <> 'Y'
                        And Coalesce(t.BegDat, '19000101') <= GetTekDate() And Coalesce(t.EndDat, '20790101') >= GetTekDate()
                      Order By t.SpSubjType_ID, t.ID Limit 1) u on true
  Left Join Lateral (Select x.ID, x.Formula_ID From ArObj_Formula x
                      Where x.Key_ID = ao.ID
                        And Coalesce(x.BegDat, '19000101') <= GetTekDate() And Coalesce(x.EndDat, '20790101') >= GetTekDate()
                      Order By x.BegDat Desc Nulls Last, x.ID Desc Limit 1) f on true
  -- the contract's documents: bases (direction 1) and registrations (direction 5)
  Left Join Lateral (Select String_Agg(Case When dc.SpDocNapr_ID = 1 Then Concat_WS(' от ', dc.NDoc, to_char(dc.DDoc, 'DD.MM.YYYY')) End,
                                       '; ' Order By dc.DDoc, dc.ID) as DocOsnList,
                            String_Agg(Case When dc.SpDocNapr_ID = 5 Then Concat_WS(' от ', dc.NDoc, to_char(dc.DDoc, 'DD.MM.YYYY')) End,
                                       '; ' Order By dc.DDoc, dc.ID) as DocRegList
                       From Docs dc Where dc.Key_ID = M.ID And IsNull(dc.IsDel, 'N') <> 'Y') d on true
 Where (IsNull(cast(:ForObj_ID as int), 0) = 0 Or ao.Obj_ID = cast(:ForObj_ID as int))
   And (M.Parent_ID Is Null Or IsNull(cast(:Parent as int), 0) <> 0) /*Begin_Where*/ /*End_Where*/
 /*Begin_FetchOptimize*/ And 0=1 /*End_FetchOptimize*/
 Order By M.DogDat, M.ID, ao.ID
