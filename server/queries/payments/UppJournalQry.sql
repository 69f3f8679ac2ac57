Select j.ID, j.SpPlatState_ID, j.SpPlatDocType_ID, j.Dat, j.Summa, j.INN, j.Name, j.PlatNum, j.PlatNazn, j.Adr, j.OKATO,
       j.OFK, j.KBK, j.LastAccess, o.DatOper, Cast(Coalesce(ou.Name, au.Name) as varchar(256)) as UserName,
       Cast(Coalesce(s.PSumma, 0) as numeric(18,2)) as PSumma, j.ImportPlatTypeStr, j.Prim, j.KPP,
       Cast(Coalesce(j.Summa, 0) - Coalesce(s.PSumma, 0) as numeric(18,2)) as _OSumma,
       Cast(t.Name as varchar(64)) as _PlatDocType, o.User_ID, j.Arenda_ID, j.UPlatOper_ID, j.DogNum, j.SpUNPReestr_ID,
       j.AddDat, j.DatePost, j.PlatBIK, j.PlatAccount, j.PoluchName, j.PoluchAccount, j.PoluchBIK, j.OsnNP, j.NalPeriod,
       j.PoluchINN, j.PoluchKPP, d.NDoc, d.DDoc, j.Docs_ID, j.NomUFK, j.DateUFK, j.OVNomZayav, j.OVDateZayav,
       j.OVPrichPereplati, j.OVPrim, j.TotalSum, j.PlatBank, j.UVNum, j.UVDat, j.UFKGUID, j.VidPP, j.BankAccount,
       j.PredPPJournal_ID, j.DatePlatDoc, j.OsnPlat, j.Num_Dok, j.Date_Dok, j.InfoUsl, o.FileName, j.UIN, j.NumVozvrat,
       j.PoluchBank, j.PoluchLSH, j.DatForUnachPlat, j.UIP, j.SpBase_ID
  From UppJournal j
  -- the distributed part: the document's live rows
  Left Join (Select n.UPPJournal_ID, Sum(n.Summa) as PSumma From UNachPlat n Where n.SpUNPState_ID = 2
              Group By n.UPPJournal_ID) s on s.UPPJournal_ID = j.ID
  Left Join UPlatOper o on o.ID = j.UPlatOper_ID
  Left Join AdmUsers ou on ou.ID = o.User_ID
  Left Join AdmUsers au on au.ID = j.AddUser_ID
  Left Join SpPlatDocType t on t.ID = j.SpPlatDocType_ID
  Left Join Docs d on d.ID = j.Docs_ID
 Where 1 = 1 /*Begin_Where*/ /*End_Where*/
 /*Begin_FetchOptimize*/ And 0=1 /*End_FetchOptimize*/
 Order By j.Dat, j.ID
