Select r.* From SpDocsTemplateR r Order By r.Sp_ID, r.SpReestr_ID
