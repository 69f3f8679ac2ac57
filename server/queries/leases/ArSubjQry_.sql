Select x.ID, x.Key_ID, x.Subj_ID, x.LastAccess, x.SpSubjType_ID, x.Arenda_ID, x.BegDat, x.EndDat, x.IsTestator,
       x.IsAssignDatAsEndDat, x.Docs_ID, Cast(x.Dolja_Up As Numeric(19,4)) as Dolja_Up,
       Cast(x.Dolja_Down As Numeric(19,4)) as Dolja_Down, x.IsDel, x.Parent_ID, x.Dolja, a.DogNum, a.DogDat,
       u.FullName as ArName, u.INN, u.IsSMBusiness, d.NDoc, d.DDoc,
       cast(Case When Exists (Select 1 From Representative r
                               Where r.Key_ID = x.ID
                                 And IsNull(r.BegDat, '19000101') <= GetTekDate()
                                 And IsNull(r.EndDat, '20790101') >= GetTekDate()) Then 'Y' Else 'N' End as varchar(1))
         as RepresentativeExists
  From ArSubj x
  Left Join Arenda a On a.ID = x.Arenda_ID
  Left Join UrFiz u On u.ID = x.Subj_ID
  Left Join Docs d On d.ID = x.Docs_ID
 Where x.Key_ID = cast(:Key_ID as int)
 Order By x.SpSubjType_ID, x.BegDat Desc, x.ID
