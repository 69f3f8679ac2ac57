Select dbo.GetTekDate()
