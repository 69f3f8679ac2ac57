Select r.* From Adm.SpUserRights r Where r.WithBase = :WithBase Order By r.Left_ID, r.ID
