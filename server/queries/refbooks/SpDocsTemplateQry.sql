Select t.*, Cast(dbo.GetDocsTemplateReestrList(t.ID) As VarChar(8000)) as SpReestrIDList From SpDocsTemplate t Order By t.ID
