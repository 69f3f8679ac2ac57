Select * From GISGMPSubjView Order By FullName, ID
