Select M.ID, M.SpPlatState_ID, M.SpPlatDocType_ID, M.Dat, M.Summa, M.INN, M.Name, M.PlatNum, M.PlatNazn, M.Adr, M.OKATO,
       M.OFK, M.KBK, M.LastAccess, o.DatOper, Cast(Coalesce(ou.Name, au.Name) as varchar(256)) as UserName,
       Cast(Coalesce(np.PSumma, 0) as numeric(18,2)) as PSumma, M.ImportPlatTypeStr, M.Prim, M.KPP,
       Cast(Coalesce(M.Summa, 0) - Coalesce(np.PSumma, 0) as numeric(18,2)) as _OSumma,
       Cast(t.Name as varchar(64)) as _PlatDocType, o.User_ID, M.Arenda_ID, M.UPlatOper_ID, M.DogNum, M.SpUNPReestr_ID,
       M.AddDat, M.DatePost, M.PlatBIK, M.PlatAccount, M.PoluchName, M.PoluchAccount, M.PoluchBIK, M.OsnNP, M.NalPeriod,
       M.PoluchINN, M.PoluchKPP, d.NDoc, d.DDoc, M.Docs_ID, M.NomUFK, M.DateUFK, M.OVNomZayav, M.OVDateZayav,
       M.OVPrichPereplati, M.OVPrim, M.TotalSum, M.PlatBank, M.UVNum, M.UVDat, M.UFKGUID, M.VidPP, M.BankAccount,
       M.PredPPJournal_ID, M.DatePlatDoc, M.OsnPlat, M.Num_Dok, M.Date_Dok, M.InfoUsl, o.FileName, M.UIN, M.NumVozvrat,
       M.PoluchBank, M.PoluchLSH, M.DatForUnachPlat, M.UIP, M.SpBase_ID
  From /*Begin_From*/UppJournal M/*End_From*/
/*Begin_Joins*/
  -- the distributed part: the document's live rows, summed for the documents read only
  Left Join Lateral (Select Sum(n.Summa) as PSumma From UNachPlat n Where n.UPPJournal_ID = M.ID And n.SpUNPState_ID = 2) np
    on true
  Left Join UPlatOper o on o.ID = M.UPlatOper_ID
  Left Join AdmUsers ou on ou.ID = o.User_ID
  Left Join AdmUsers au on au.ID = M.AddUser_ID
  Left Join SpPlatDocType t on t.ID = M.SpPlatDocType_ID
  Left Join Docs d on d.ID = M.Docs_ID
/*End_Joins*/
 Where /*Begin_Where*/ 1 = 1 /*End_Where*/
 /*Begin_FetchOptimize*/ And 0=1 /*End_FetchOptimize*/
 Order By M.Dat Desc, M.ID Desc
