Select ID, FullName, INN, KPP, OKTMO, OGRN, CodeUchasGISGMP, LSvUFK, TelNum From GISGMPSubjView Order By FullName, ID
