Select M.*, Cast(ur.FullName As VarChar(512)) as SubjName, Cast(o.Name As VarChar(512)) as OfficialOtdel, a.AdmSpUserOtdel_ID
  From DocsAcProperty M
  Left Join UrFiz ur on ur.ID = M.Subj_ID
  Left Join AdmUsers a on a.ID = M.Official_ID
  Left Join AdmSpUserOtdel o on o.ID = a.AdmSpUserOtdel_ID
 Where IsNull(M.IsDel, 'N') <> 'Y' /*Begin_Where*/ /*End_Where*/
 /*Begin_FetchOptimize*/ And 0=1 /*End_FetchOptimize*/
 Order By M.DDoc Desc, M.NDoc
