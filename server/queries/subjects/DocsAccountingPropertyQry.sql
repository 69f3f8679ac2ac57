Select p.*, Cast(u.FullName As VarChar(512)) as SubjName, Cast(o.Name As VarChar(512)) as OfficialOtdel, a.AdmSpUserOtdel_ID
  From DocsAcProperty p
  Left Join UrFiz u on u.ID = p.Subj_ID
  Left Join AdmUsers a on a.ID = p.Official_ID
  Left Join AdmSpUserOtdel o on o.ID = a.AdmSpUserOtdel_ID
 Where IsNull(p.IsDel, 'N') <> 'Y' /*Begin_Where*/ /*End_Where*/
 /*Begin_FetchOptimize*/ And 0=1 /*End_FetchOptimize*/
 Order By p.DDoc Desc, p.NDoc
