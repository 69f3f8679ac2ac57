Select x.ID, x.ArCreditSum_ID, Cast(x.PercentVal As Numeric(8,4)) as PercentVal, x.Docs_ID, x.Prim, x.BegDat, x.EndDat,
       x.LastAccess, d.NDoc, d.DDoc
  From ArCreditPeriod x
  Left Join Docs d On d.ID = x.Docs_ID
 Where x.ArCreditSum_ID = cast(:ArCreditSum_ID as int)
 Order By x.BegDat, x.ID
