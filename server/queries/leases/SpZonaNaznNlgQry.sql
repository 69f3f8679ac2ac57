Select Cast(Row_Number() Over (Order By z.ID, n.ID) as int) as ID, z.ID as SpZona_ID, n.ID as SpLZNaznNlg_ID, z.Name as Zona, n.Name as LZNaznNlg,
       (Select Max(k.Val) From SpZonaNaznNlgK k
         Where k.SpZona_ID = z.ID And k.SpLZNaznNlg_ID = n.ID
           And IsNull(k.BegDat, '19000101') <= dbo.GetTekDate() And IsNull(k.EndDat, '20790101') >= dbo.GetTekDate()) as Val
  From SpZona z
 Cross Join SpLZNaznNlg n
