Select Cast(UIN_log.UINSpState_ID as smallint) as UINSpState_ID, M.ID, M.Key_ID, M.Arenda_ID, M.UIN, UIN_log.ExportSum, UIN_log.ExportDat,
       UIN_log.LoadDat, UIN_log.PlatDat, Cast(sts.Name as varchar(32)) as Status, M.GUID, M.Subj_ID, M.GOD, M.SpPeriod_ID,
       Cast(t.Name as varchar(64)) as UnpType, M.ForNach_ID, Cast(UIN_log.Type_message as varchar(8000)) as Type_message,
       Cast(us.Name as varchar(256)) as UserName, UIN_log.User_ID,
       Cast(Concat_WS(' ', Nullif(UIN_log.Text_Response, ''), Nullif(UIN_log.Text_error, '')) as varchar(8000)) as Text_error,
       Cast(a.DogNum as varchar(256)) as DogNum, Cast(s.Name as varchar(512)) as SubjName,
       Cast(Case When a.DogDat is not null or a.DogNum is not null
                 Then 'По договору' || Coalesce(' от ' || to_char(a.DogDat, 'DD.MM.YYYY'), '')
                      || Coalesce(' № ' || a.DogNum, '') End as varchar(284)) as Osnovanie,
       Cast(kb.KBK as varchar(20)) as KBK, Cast(UIN_log.ExportSum * 100 as numeric(23,2)) as SumK, Coalesce(np.Dat, nd.Dat) as Dat,
       Cast(f.Name as varchar(256)) as SubjType,
       Cast(Case When s.SpReestr_ID = 16 And Coalesce(s.INN, '') <> '' And Coalesce(kpp.Val, '') <> ''
                 Then '2' || Left(RPad(s.INN, 10, '0'), 10) || Left(RPad(kpp.Val, 9, '0'), 9)
                 When s.SpReestr_ID = 18 And Coalesce(s.INN, '') <> '' Then '4' || Left(RPad(s.INN, 12, '0'), 12)
            End as varchar(128)) as EIP,
       Cast(GetEIPAlt(M.Subj_ID) as varchar(128)) as EIP_Alt, 0 as BudgetIndexType_Status,
       Cast(Case When M.ForNach_ID in (12, 62, 13, 63) Then 'ПЕ' Else 'ПЛ' End as varchar(2)) as BudgetIndexType_PaymentType,
       0 as BudgetIndexType_Purpose, Cast(Coalesce(p.Name, '0') as varchar(64)) as BudgetIndexType_TaxPeriod,
       Cast(Coalesce(a.DogNum, '0') as varchar(256)) as BudgetIndexType_TaxDocNumber,
       Cast(Coalesce(to_char(a.DogDat, 'YYYY-MM-DD'), '0') as varchar(10)) as BudgetIndexType_TaxDocDate,
       Cast(UIN_log.UINSpKvitir_ID as smallint) as UINSpKvitir_ID, Cast(kv.Name as varchar(64)) as Kvitir, UIN_log.IsRevoked,
       UIN_log.DateRevoked, Cast(UIN_log.AmountToPay / 100.0 as numeric(19,2)) as AmountToPay,
       Cast(UIN_log.ExportSum - Coalesce(k.Summa, 0) as numeric(18,2)) as OSumma,
       Cast(g.FullName as varchar(900)) as Velko_Name, Cast(g.INN as varchar(20)) as Velko_INN,
       Cast(g.KPP as varchar(4096)) as Velko_KPP, Cast(g.OKTMO as varchar(4096)) as Velko_OKTMO,
       Cast(gb.KSH as varchar(25)) as Velko_KSH, Cast(gb.RSH as varchar(25)) as Velko_Bank_RSH,
       Cast(gb.BIK as varchar(16)) as Velko_Bank_BIK, Cast(gb.BankName as varchar(128)) as Velko_Bank_Name,
       Cast(g.OGRN as varchar(4096)) as Velko_OGRN, Cast(g.TelNum as varchar(128)) as Velko_Tel,
       Cast(ga.FullAdrStr as varchar(8000)) as Velko_Adr, Cast(ga.AdrType as varchar(11)) as Velko_Adr_Type
  From UIN M
  Left Join Lateral (Select y.* From UIN_log y Where y.UIN_GUID = M.GUID Order By y.ID Desc Limit 1) UIN_log on true
  Left Join UINSpState st on st.ID = UIN_log.UINSpState_ID
  -- the sum already quitted with payments
  Left Join (Select q.UIN_ID, Sum(q.Summa) as Summa From UIN_UIP q Group By q.UIN_ID) k on k.UIN_ID = M.ID
  Left Join UINSpStatus sts on sts.ID = UIN_log.UINSpStatus_ID
  Left Join UINSpKvitir kv on kv.ID = UIN_log.UINSpKvitir_ID
  Left Join AdmUsers us on us.ID = UIN_log.User_ID
  Left Join UNachPlat np on np.ID = M.Key_ID
  Left Join Lateral (Select x.Dat, x.SpUNPType_ID, x.SpKBK_ID From UIN_UNachPlat_Del x Where x.ID = M.Key_ID
                      Order By x.DelDat Desc Limit 1) nd on np.ID is null
  Left Join SpUNPType t on t.ID = Coalesce(np.SpUNPType_ID, nd.SpUNPType_ID)
  Left Join AllArendaTableView a on a.ID = M.Arenda_ID
  Left Join UrFiz s on s.ID = M.Subj_ID
  Left Join SpOrgF f on f.ID = s.SpOrgF_ID
  Left Join SpPeriod p on p.ID = M.SpPeriod_ID
  Left Join SpKBK kb on kb.ID = Coalesce(np.SpKBK_ID, nd.SpKBK_ID)
  -- the payer's KPP valid today
  Left Join Lateral (Select c.Val From Code c Join SpCode sc on sc.ID = c.SpCode_ID
                      Where c.Key_ID = s.ID And Upper(sc.WorkName) = 'KPP' And Coalesce(c.IsDel, 'N') <> 'Y'
                        And Coalesce(c.BegDat, timestamp '1900-01-01') <= current_date
                        And Coalesce(c.EndDat, timestamp '2079-01-01') >= current_date
                      Order By c.BegDat Desc Nulls Last, c.ID Desc Limit 1) kpp on true
  -- the payee organisation of the budget code
  Left Join GISGMPSubjView g on g.ID = kb.GISGMP_Subj_ID
  Left Join Lateral (Select b.RSH, sb.KSH, sb.BIK, sb.Name as BankName From Bank b Left Join SpBank sb on sb.ID = b.SpBank_ID
                      Where b.Key_ID = g.ID
                        And Coalesce(b.BegDat, timestamp '1900-01-01') <= current_date
                        And Coalesce(b.EndDat, timestamp '2079-01-01') >= current_date
                      Order By b.BegDat Desc Nulls Last, b.ID Desc Limit 1) gb on true
  Left Join Lateral (Select ad.FullAdrStr, at.Name as AdrType From Adr ad Left Join SpAdrType at on at.ID = ad.SpAdrType_ID
                      Where ad.Key_ID = g.ID And Coalesce(ad.IsDel, 'N') <> 'Y'
                      Order By ad.SpAdrType_ID, ad.ID Limit 1) ga on true
 Where 1 = 1 /*Begin_Where*/ /*End_Where*/
 /*Begin_FetchOptimize*/ And 0=1 /*End_FetchOptimize*/
 Order By M.ID
