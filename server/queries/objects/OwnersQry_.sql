Select x.ID, x.Key_ID, x.Docs_ID, x.DocsOut_ID, x.SpOwner_ID, x.SpOwnerType_ID, x.BegDat, x.EndDat, x.Prim, x.SpHozVed_ID,
       x.SpVidSob_ID, x.InvNum, x.BalIn_ID, x.OstIn_ID, x.BalOut_ID, x.OstOut_ID, x.buhSpKOSGUIN_ID, x.buhSpKOSGUOUT_ID,
       x.IsSpisOut, Cast(x.Dolja_Up As Numeric(19,4)) as Dolja_Up, Cast(x.Dolja_Down As Numeric(19,4)) as Dolja_Down,
       x.ForArenda_ID, x.SpFamily_ID, x.SpOwnerEndReason_ID, x.IsTemporary, x.IsDel, x.LastAccess,
       d.NDoc, d.DDoc, o.NDoc as NDocOut, o.DDoc as DDocOut, u.FullName as OwnerName, u.DatR, u.INN as OwnerINN
  From Owners x
  Left Join Docs d On d.ID = x.Docs_ID
  Left Join Docs o On o.ID = x.DocsOut_ID
  Left Join UrFiz u On u.ID = x.SpOwner_ID
 Where x.Key_ID = cast(:Key_ID as int)
 Order By x.SpOwnerType_ID, x.BegDat Desc
