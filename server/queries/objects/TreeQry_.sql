Select /*Begin_Fields*/M.ID, M.Main_ID, M.Parent_ID, M.NKar, M.SpReestr_ID,
       (Select Top 1 p.SpPodReestr_ID From PodReestr p Where p.Key_ID = M.ID And IsNull(p.BegDat,'19000101') <= dbo.GetTekDate() And IsNull(p.EndDat,'20790101') >= dbo.GetTekDate() Order By p.ID Desc) as SpPodreestr_ID,
       M.IsDel, M.FullName, M.Name, M.SpState_ID, M.BegDat, M.EndDat, M.SpBase_ID,
       A.SpAdrType_ID, A.SpGorod_ID, A.SpRai_ID, A.SpStreet_ID, A.SpArea_ID, A.SpNP_ID, A.Dom, A.Litera, A.Kv, A.AdrOther,
       A.DopField1, A.DopField2, A.Street, A.Gorod, A.NP, A.Rai, A.AdrArea,
       Cast((Select Top 1 k.Val From Koef k Where k.Key_ID = M.ID And k.SpKoef_ID = 1 And k.Arenda_ID Is Null And IsNull(k.IsDel,'N') <> 'Y' And IsNull(k.BegDat,'19000101') <= dbo.GetTekDate() And IsNull(k.EndDat,'20790101') >= dbo.GetTekDate() Order By k.ID Desc) As Numeric(19,8)) as S,
       (Select Top 1 n.NReestr From sysNReestrView n Where n.Key_ID = M.ID And IsNull(n.BegDat,'19000101') <= dbo.GetTekDate() And IsNull(n.EndDat,'20790101') >= dbo.GetTekDate() Order By IsNull(n.DReestr,'19000101') Desc, n.ID Desc) as NReestr,
       (Select Top 1 n.DReestr From sysNReestrView n Where n.Key_ID = M.ID And IsNull(n.BegDat,'19000101') <= dbo.GetTekDate() And IsNull(n.EndDat,'20790101') >= dbo.GetTekDate() Order By IsNull(n.DReestr,'19000101') Desc, n.ID Desc) as DReestr,
       /*Begin_ShowIsEmergency*/Cast(Case When Exists(Select c.ID From Classification c Inner Join SpClassificationCategory k On k.ID = c.SpClassificationCategory_ID Where c.Key_ID = M.MainObj_ID And k.WorkName = 'Emergency' And IsNull(c.BegDat,'19000101') <= dbo.GetTekDate() And IsNull(c.EndDat,'20790101') >= dbo.GetTekDate()) Then 'Y' Else 'N' End As VarChar(1))/*End_ShowIsEmergency*/ as IsEmergency,
       /*Begin_ShowIsUninhabitable*/Cast(Case When Exists(Select c.ID From Classification c Inner Join SpClassificationCategory k On k.ID = c.SpClassificationCategory_ID Left Join SpClassification e On e.ID = c.SpClassification_ID Where c.Key_ID In (M.ID, M.Obj_ID) And k.WorkName = 'Uninhabitable' And (k.NotNeedClassification = 'Y' Or e.WorkName = 'Uninhabitable') And IsNull(c.BegDat,'19000101') <= dbo.GetTekDate() And IsNull(c.EndDat,'20790101') >= dbo.GetTekDate()) Then 'Y' Else 'N' End As VarChar(1))/*End_ShowIsUninhabitable*/ as IsUninhabitable
/*End_Fields*/
  From /*Begin_From*/Appart M/*End_From*/
/*Begin_Joins*/
  Inner Join dbo.CardTree(Cast(:ID As Int)) T On T.ID = M.ID
  Left Join sysMainAdrView A On A.Key_ID = M.ID
/*End_Joins*/
 Where /*Begin_Where*/1=1
 /*Begin_FetchOptimize*/ And 0=1 /*End_FetchOptimize*/ /*End_Where*/
 /*Begin_Order By*/Order By T.Depth, M.ID/*End_Order By*/
