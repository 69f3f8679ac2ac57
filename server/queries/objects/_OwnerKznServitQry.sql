Select x.ID, x.Key_ID, x.Owners_ID, x.Arenda_ID, x.ArSubj_ID, x.SpServitudeReason_ID, x.Subj_ID, x.SubjName,
       Cast(x.S As Numeric(19,8)) as S, x.Docs_ID, x.Descript, x.Prim, x.BegDat, x.EndDat, x.LastAccess, d.NDoc, d.DDoc
  From Servitude x
  Left Join Docs d On d.ID = x.Docs_ID
 Where x.Owners_ID = cast(:Owners_ID as int)
 Order By x.BegDat Desc
