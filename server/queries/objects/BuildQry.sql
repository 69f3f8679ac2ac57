Select /*Begin_Fields*/M.ID
       , M.Total_S
       , M.Build_Year
       , M.K_Terr
       , M.SpBase_ID
       , M.SpKatBuild_ID
       , M.Prim
       , M.LastAccess
       , Case When A.ID Is Null Then M.SpAdrType_ID Else A.SpAdrType_ID End as SpAdrType_ID
       , Case When A.ID Is Null Then M.SpArea_ID Else A.SpArea_ID End as SpArea_ID
       , Case When A.ID Is Null Then M.SpGorod_ID Else A.SpGorod_ID End as SpGorod_ID
       , Case When A.ID Is Null Then M.SpRai_ID Else A.SpRai_ID End as SpRai_ID
       , Case When A.ID Is Null Then M.SpNP_ID Else A.SpNP_ID End as SpNP_ID
       , Case When A.ID Is Null Then M.SpStreet_ID Else A.SpStreet_ID End as SpStreet_ID
       , Case When A.ID Is Null Then M.PostIndex Else A.PostIndex End as PostIndex
       , Case When A.ID Is Null Then M.Dom Else A.Dom End as Dom
       , Case When A.ID Is Null Then M.Litera Else A.Litera End as Litera
       , Case When A.ID Is Null Then M.AdrOther Else A.AdrOther End as AdrOther
       , A.Korpus
       , A.Kv
       , A.Room
       , A.DopField1
       , A.DopField2
       , Cast(St.Name As VarChar(64)) as Street
       , Cast(G.Name As VarChar(64)) as Gorod
       , Cast(NP.Name As VarChar(64)) as NP
       , Cast(R.Name As VarChar(32)) as Rai
       , Cast(AA.Name As VarChar(64)) as AdrArea
       , Cast(KB.Name As VarChar(128)) as KatBuild
       , KB.K as KatBuildK
       /*End_Fields*/
  From /*Begin_From*/Build M/*End_From*/
/*Begin_Joins*/
  Left Join Adr A On A.ID = (Select Top 1 a0.ID From Adr a0 Where a0.Key_ID = M.ID And a0.SpAdrType_ID = 0 And IsNull(a0.IsDel,'N') <> 'Y' Order By a0.ID)
  Left Join SpGorod G On G.ID = IsNull(A.SpGorod_ID, M.SpGorod_ID)
  Left Join SpStreet St On St.ID = Case When A.ID Is Null Then M.SpStreet_ID Else A.SpStreet_ID End
  Left Join SpNP NP On NP.ID = Case When A.ID Is Null Then M.SpNP_ID Else A.SpNP_ID End
  Left Join SpRai R On R.ID = Case When A.ID Is Null Then M.SpRai_ID Else A.SpRai_ID End
  Left Join SpArea AA On AA.ID = IsNull(Case When A.ID Is Null Then M.SpArea_ID Else A.SpArea_ID End, G.SpArea_ID)
  Left Join SpKatBuild KB On KB.ID = M.SpKatBuild_ID
/*End_Joins*/
 Where /*Begin_Where*/0=0
 /*Begin_FetchOptimize*/ And 0=1 /*End_FetchOptimize*/ /*End_Where*/
 /*Begin_Order By*/Order By M.ID/*End_Order By*/
