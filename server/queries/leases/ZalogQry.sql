Select M.ID, M.Main_ID, M.Parent_ID, M.SpState_ID, M.DogNum, M.DogDat, M.UstRegNum, M.UstRegDat, M.BegDat, M.EndDat,
       M.PlanEndDat, M.NachBegDat, M.DeliveryDat, M.Osob, M.EndReason, M.SpArDogType_ID, M.SpArType_ID, M.SpArForm_ID,
       M.IsDopSogl, M.CreateDat, M.Prim, M.IsDel, M.PredArenda_ID, M.AdmUsers_ID, M.LastAccess, M.SpBase_ID, M.Years,
       mn.BegDat as DogBegDat, mn.PlanEndDat as DogPlanEndDat, mn.EndDat as DogEndDat,
       mn.SpArDogType_ID as MainSpArDogType_ID,
       Cast(Case When Exists (Select 1 From Arenda c Where c.Parent_ID = M.ID And IsNull(c.IsDel, 'N') <> 'Y')
                 Then 'Y' Else 'N' End as varchar(1)) as HasChild,
       M.InvestProjName, Cast(null as varchar(900)) as CreditOrganization, Cast(null as varchar(900)) as ProjectCurator,
       Cast(null as numeric(19,8)) as SummaOfCollateral, Cast(null as numeric(19,8)) as SummaOfObjectsPledged,
       Cast(null as numeric(19,8)) as SummaOfCredit, Cast(null as numeric(19,8)) as AssessedCost,
       Cast(Case When u.IsSMBusiness = 'Y' Then 'Да' End as varchar(30)) as ArIsSMBusiness,
       Cast(null as varchar(30)) as ObjIsSMBusiness, M.FullBegSum, M.FullSumBegDat, M.FullSumEndDat, M.FullBegTextSum,
       M.SpBegMoment_ID, M.QADE_ID, M.LArenda_ID, M.Group_ID, M.BMSum as BMSUM, M.BMSumDat as BMSUMDAT,
       M.BMSumBegDat as BMSUMBEGDAT, M.BMSumEndDat as BMSUMENDDAT,
       Cast((Select Count(*) From ArObj o Where o.Key_ID = M.ID And IsNull(o.IsDel, 'N') <> 'Y') as integer) as ObjCount,
       M.SpUNPThreme_ID, Cast(s.ArLgotSum as numeric(18,2)) as TEKARLGOTSUM, Cast(s.ArTextSum as varchar(4096)) as TekArTextSum,
       Cast(s.ArSTextSum as varchar(2048)) as TekArSTextSum, Cast(u.FullName as varchar(900)) as ArName, u.ID as ArID,
       M.SpKBK_ID, M.ArDatSum, M.ArBegDatSum, M.ArEndDatSum
  From /*Begin_From*/Arenda M/*End_From*/
  Left Join Arenda mn on mn.ID = M.Main_ID
  -- the planned sum valid today and the main party valid today
  Left Join Lateral (Select x.ArLgotSum, x.ArTextSum, x.ArSTextSum From ArSum x
                      Where x.Key_ID = Coalesce(M.Main_ID, M.ID)
                        And Coalesce(x.BegDat, '19000101') <= GetTekDate() And Coalesce(x.EndDat, '20790101') >= GetTekDate()
                      Order By x.BegDat Desc Nulls Last, x.ID Desc Limit 1) s on true
  Left Join Lateral (Select f.ID, f.FullName, f.IsSMBusiness From ArSubj t Join UrFiz f on f.ID = t.Subj_ID
                      Where t.Key_ID = Coalesce(M.Main_ID, M.ID) And IsNull(t.IsDel, 'N') <> 'Y'
                        And Coalesce(t.BegDat, '19000101') <= GetTekDate() And Coalesce(t.EndDat, '20790101') >= GetTekDate()
                      Order By t.SpSubjType_ID, t.ID Limit 1) u on true
 Where (M.Parent_ID Is Null Or IsNull(cast(:Parent as int), 0) <> 0) /*Begin_Where*/ /*End_Where*/
 /*Begin_FetchOptimize*/ And 0=1 /*End_FetchOptimize*/
 Order By M.DogDat, M.ID
