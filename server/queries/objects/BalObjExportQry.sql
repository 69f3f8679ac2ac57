Select M.ID
     , M.SpReestr_ID
     , (Select Top 1 p.SpPodReestr_ID From PodReestr p Where p.Key_ID = M.ID And IsNull(p.BegDat,'19000101') <= dbo.GetTekDate() And IsNull(p.EndDat,'20790101') >= dbo.GetTekDate() Order By p.ID Desc) as SpPodReestr_ID
     , (Select Top 1 n.NReestr From sysNReestrView n Where n.Key_ID = M.ID And IsNull(n.BegDat,'19000101') <= dbo.GetTekDate() And IsNull(n.EndDat,'20790101') >= dbo.GetTekDate() Order By IsNull(n.DReestr,'19000101') Desc, n.ID Desc) as NReestr
     , M.FullName
     , BO.InvNum
     , M.FAdressMask as Adr
     , A.PostIndex
     , A.Gorod
     , A.Rai
     , GP.Prefix as NP_Prefix
     , A.NP as NP_Name
     , SP.Prefix as Street_Prefix
     , A.Street as Street_Name
     , A.Dom
     , A.Litera as DomDop
     , A.AdrOther
     , DBTIT.Name as BTI_KindDoc
     , DBTII.Name as BTI_Organ
     , DBTI.NDoc as BTI_Number
     , DBTI.DDoc as BTI_Date
     , DMunSobT.Name as MunSob_KindDoc
     , DMunSobI.Name as MunSob_Organ
     , DMunSob.NDoc as MunSob_Number
     , DMunSob.DDoc as MunSob_Date
     , DRemovalT.Name as Removal_KindDoc
     , DRemovalI.Name as Removal_Organ
     , DRemoval.NDoc as Removal_Number
     , DRemoval.DDoc as Removal_Date
     , DPravReg.NDoc as PravReg_Number
     , DPravReg.DDoc as PravReg_Date
     , OT.Name as Osn_KindDoc
     , OI.Name as Osn_Organ
     , OD.NDoc as Osn_Number
     , OD.DDoc as Osn_Date
     , OD.NReg as Osn_RegNumber
     , OD.DReg as Osn_RegDate
     , NZ.Name as Nazn
     , HV.Name as HozVed
     , (Select Top 1 c.Summa From Cost c Where c.Key_ID = M.ID And c.SpCost_ID = 1 And IsNull(c.IsDel,'N') <> 'Y' And IsNull(c.Dat_In,'19000101') <= dbo.GetTekDate() Order By c.Dat_In Desc, c.ID Desc) as BalSt
     , (Select Top 1 c.Summa From Cost c Where c.Key_ID = M.ID And c.SpCost_ID = 2 And IsNull(c.IsDel,'N') <> 'Y' And IsNull(c.Dat_In,'19000101') <= dbo.GetTekDate() Order By c.Dat_In Desc, c.ID Desc) as OstSt
     , XT.Name as Arh_KindDoc
     , XI.Name as Arh_Organ
     , XD.NDoc as Arh_Number
     , XD.DDoc as Arh_Date
     , AR.Name as ArhReason
     , (Select Top 1 k.Val From Koef k Where k.Key_ID = M.ID And k.SpKoef_ID = 1 And k.Arenda_ID Is Null And IsNull(k.IsDel,'N') <> 'Y' And IsNull(k.BegDat,'19000101') <= dbo.GetTekDate() And IsNull(k.EndDat,'20790101') >= dbo.GetTekDate() Order By k.ID Desc) as S
     , M.Prim
From Appart M
Inner Join Owners BO On BO.Key_ID = M.ID And BO.SpOwnerType_ID = 1 And IsNull(BO.IsDel,'N') <> 'Y' And IsNull(BO.BegDat,'19000101') <= dbo.GetTekDate() And IsNull(BO.EndDat,'20790101') >= dbo.GetTekDate()
Left Join Adr A On A.ID = (Select Top 1 x.ID From Adr x Where x.Key_ID = M.ID And x.SpAdrType_ID = 0 And IsNull(x.IsDel,'N') <> 'Y' Order By x.ID)
Left Join SpNP NPB On NPB.ID = A.SpNP_ID
Left Join SpGorodPrefix GP On GP.ID = NPB.SpGorodPrefix_ID
Left Join SpStreet STB On STB.ID = A.SpStreet_ID
Left Join SpStreetPrefix SP On SP.ID = STB.SpStreetPrefix_ID
Left Join Docs DBTI On DBTI.ID = (Select Top 1 d.ID From Docs d Inner Join SpDocNapr n On n.ID = d.SpDocNapr_ID Where d.Key_ID = M.ID And n.WorkName = 'InformationBTI' And IsNull(d.IsDel,'N') <> 'Y' And IsNull(d.EndDat,'20790101') >= dbo.GetTekDate() Order By d.DDoc Desc, d.ID Desc)
Left Join SpDocType DBTIT On DBTIT.ID = DBTI.SpDocType_ID
Left Join SpDocIst DBTII On DBTII.ID = DBTI.SpDocIst_ID
Left Join Docs DMunSob On DMunSob.ID = (Select Top 1 d.ID From Docs d Inner Join SpDocNapr n On n.ID = d.SpDocNapr_ID Where d.Key_ID = M.ID And n.WorkName = 'InclusionInMunicipalProperty' And IsNull(d.IsDel,'N') <> 'Y' And IsNull(d.EndDat,'20790101') >= dbo.GetTekDate() Order By d.DDoc Desc, d.ID Desc)
Left Join SpDocType DMunSobT On DMunSobT.ID = DMunSob.SpDocType_ID
Left Join SpDocIst DMunSobI On DMunSobI.ID = DMunSob.SpDocIst_ID
Left Join Docs DRemoval On DRemoval.ID = (Select Top 1 d.ID From Docs d Inner Join SpDocNapr n On n.ID = d.SpDocNapr_ID Where d.Key_ID = M.ID And n.WorkName = 'RemovalObjectFromBalance' And IsNull(d.IsDel,'N') <> 'Y' And IsNull(d.EndDat,'20790101') >= dbo.GetTekDate() Order By d.DDoc Desc, d.ID Desc)
Left Join SpDocType DRemovalT On DRemovalT.ID = DRemoval.SpDocType_ID
Left Join SpDocIst DRemovalI On DRemovalI.ID = DRemoval.SpDocIst_ID
Left Join Docs DPravReg On DPravReg.ID = (Select Top 1 d.ID From Docs d Inner Join SpDocNapr n On n.ID = d.SpDocNapr_ID Where d.Key_ID = M.ID And n.WorkName = 'LegalRegistration' And IsNull(d.IsDel,'N') <> 'Y' And IsNull(d.EndDat,'20790101') >= dbo.GetTekDate() Order By d.DDoc Desc, d.ID Desc)
Left Join Docs OD On OD.ID = BO.Docs_ID
Left Join SpDocType OT On OT.ID = OD.SpDocType_ID
Left Join SpDocIst OI On OI.ID = OD.SpDocIst_ID
Left Join SpNazn NZ On NZ.ID = M.SpNazn_ID
Left Join SpHozVed HV On HV.ID = BO.SpHozVed_ID
Left Join Docs XD On XD.ID = M.DocsOUT_ID
Left Join SpDocType XT On XT.ID = XD.SpDocType_ID
Left Join SpDocIst XI On XI.ID = XD.SpDocIst_ID
Left Join SpArhReason AR On AR.ID = M.SpArhReason_ID
Where M.SpReestr_ID In (2, 7) And BO.SpOwner_ID = :Owner_ID
Order By M.SpReestr_ID, M.ID
