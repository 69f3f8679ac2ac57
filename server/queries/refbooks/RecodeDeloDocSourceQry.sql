Select r.ID, r.DELODocS_ID, r.OLVDocS_ID, r.LastAccess From RecodeDeloDocSource r Order By r.DELODocS_ID
