-- The service information of banks' registers in imported payment documents (InfoUsl): three ways a
-- site's bank writes it, each switched on by constants, complete the documents of an import operation
-- before their splits and clarifications.

-- A text that is a number (a comma or a point before the decimals) as that number, else null.
create function core.NumberOfText(v_text text) returns numeric
  language sql immutable
as $$
  select case when btrim(coalesce(v_text, '')) ~ '^-?\d+([.,]\d+)?$' then replace(btrim(v_text), ',', '.')::numeric end
$$;

-- The largest payment register of a land-lease, else a lease, contract kind that lists the code-book
-- entry among its budget codes; null when no kind does.
create function core.ReestrOfKBKEntry(v_spkbk_id integer) returns integer
  language sql stable
as $$
  select coalesce(
    (select max(t.SpUNPReestr_ID) from SpLarDogType t
      where v_spkbk_id::text = any(string_to_array(replace(coalesce(t.SpKBKIDList, ''), ' ', ''), ','))),
    (select max(t.SpUNPReestr_ID) from SpArDogType t
      where v_spkbk_id::text = any(string_to_array(replace(coalesce(t.SpKBKIDList, ''), ' ', ''), ','))))
$$;

-- A bank's document of the register carries the contract's last seven digits at the end of InfoUsl; the
-- treasury's document of the same payment carries none.
create function core.IsBankRegisterDoc(v_infousl text) returns boolean
  language sql immutable
as $$
  select right(coalesce(v_infousl, ''), 7) ~ '^\d{7}$'
$$;

-- A treasury payment the bank's register split into several documents is distributed to their contracts
-- at once: one payment row per bank document, when the bank documents of one operation that belong
-- with the treasury document (same code, receipt date, number and OKATO) add up to its sum and it has
-- no distribution yet. AOwnTreasury: the treasury documents are those of the operation (they came after
-- the bank's), else the bank documents are.
create function core.DistributeBankRegisterSplit(v_platoper_id integer, v_owntreasury boolean) returns void
  language plpgsql
as $$
begin
  -- the contract of the bank's document of the same sum
  update UppJournal t
     set Arenda_ID = (select b.Arenda_ID from UppJournal b
                       where core.IsBankRegisterDoc(b.InfoUsl) and b.Arenda_ID is not null
                         and (b.UPlatOper_ID = v_platoper_id) = not v_owntreasury
                         and b.KBK = t.KBK and b.DatePost = t.DatePost and b.PlatNum = t.PlatNum and b.OKATO = t.OKATO
                         and b.Summa = t.Summa
                       order by b.ID limit 1)
   where coalesce(t.InfoUsl, '') = '' and (not v_owntreasury or t.UPlatOper_ID = v_platoper_id)
     and exists (select 1 from UppJournal b
                  where core.IsBankRegisterDoc(b.InfoUsl) and b.Arenda_ID is not null
                    and (b.UPlatOper_ID = v_platoper_id) = not v_owntreasury
                    and b.KBK = t.KBK and b.DatePost = t.DatePost and b.PlatNum = t.PlatNum and b.OKATO = t.OKATO
                    and b.Summa = t.Summa);

  -- the rows carry the operation -13 of these distributions, made once where a database lacks it
  insert into UPlatOper (ID, SpPlatOperType_ID, User_ID, DatOper, Prim)
  values (-13, 135, -13, now(), 'Распределение платежей казначейства по реестрам банка при импорте')
  on conflict (ID) do nothing;
  insert into UNachPlat (ID, Arenda_ID, Subj_ID, SpUNPReestr_ID, SpUNPState_ID, UPlatOper_ID, User_ID, UPPJournal_ID,
                         SpUNPType_ID, PlatNum, Dat, Summa, SpKBK_ID, Prim, LastAccess)
  select gen.GetGenValue('UnachPlat'), b.Arenda_ID,
         (select s.Subj_ID from ArSubj s where s.Key_ID = b.Arenda_ID order by s.ID limit 1),
         coalesce(nullif(GetUNPReestr(b.Arenda_ID), 0), t.SpUNPReestr_ID), 2, -13, -13, t.ID,
         case when position('пен' in lower(coalesce(t.PlatNazn, ''))) > 0 then 22 else 21 end,
         t.PlatNum, t.Dat, b.Summa, nullif(GetKBKForDog(b.Arenda_ID), 0),
         coalesce(t.PlatNazn, '') || ' (распределение создано автоматически при импорте файла "'
           || coalesce((select o.FileName from UPlatOper o where o.ID = t.UPlatOper_ID), '') || '" из Сбербанка с кодом '
           || b.ID || ')',
         now()
    from UppJournal t
    join UppJournal b on core.IsBankRegisterDoc(b.InfoUsl) and b.Arenda_ID is not null
                     and b.KBK = t.KBK and b.DatePost = t.DatePost and b.PlatNum = t.PlatNum and b.OKATO = t.OKATO
   where coalesce(t.InfoUsl, '') = ''
     and (case when v_owntreasury then t.UPlatOper_ID = v_platoper_id and b.UPlatOper_ID <> v_platoper_id
               else b.UPlatOper_ID = v_platoper_id end)
     and not exists (select 1 from UNachPlat n where n.UPPJournal_ID = t.ID and n.SpUNPState_ID = 2)
     and t.Summa = (select sum(x.Summa) from UppJournal x
                     where x.UPlatOper_ID = b.UPlatOper_ID and core.IsBankRegisterDoc(x.InfoUsl)
                       and x.KBK = t.KBK and x.DatePost = t.DatePost and x.PlatNum = t.PlatNum and x.OKATO = t.OKATO);
end
$$;

-- Completes the documents of the operation from their bank's service information.
create function core.ImportBankRegisterInfo(v_platoper_id integer) returns void
  language plpgsql
as $$
declare
  v_central boolean := GetConst('SberBank_InfoUsl_Central', 'N') = 'Y';
  v_state text := btrim(coalesce(GetConst('SberBank_SpPlatState_fr_txt', ''), ''));
begin
  -- pieces separated by ":": the third the budget code, the fourth the rent, the fifth the penalty
  if GetConst('SberBank_InfoUsl_UG', 'N') = 'Y' then
    update UppJournal j
       set SpPlatState_ID = 1,
           KBK = split_part(j.InfoUsl, ':', 3),
           Arenda_ID = case when btrim(coalesce(j.Num_Dok, '')) ~ '^\d{1,9}$' then btrim(j.Num_Dok)::integer end,
           Summa = coalesce(core.NumberOfText(split_part(j.InfoUsl, ':', 4)), j.Summa),
           PlatNazn = 'Арендная плата',
           INN = coalesce((select max(u.INN) from UrFiz u
                            where coalesce(j.Name, '') <> ''
                              and (position(j.Name in coalesce(u.Name, '')) > 0
                                   or position(j.Name in coalesce(u.FullName, '')) > 0)), j.INN),
           SpUNPReestr_ID = coalesce(core.ReestrOfKBKEntry(
                              (select max(h.Sp_ID) from SpKBKHist h where h.KBK = split_part(j.InfoUsl, ':', 3))),
                              j.SpUNPReestr_ID)
     where j.UPlatOper_ID = v_platoper_id and coalesce(j.InfoUsl, '') <> '';
    -- the penalty of the row is a document of its own
    insert into UppJournal (ID, SpPlatState_ID, SpPlatDocType_ID, Dat, Summa, INN, Name, PlatNum, PlatNazn, Adr, OKATO, OFK, KBK,
                            LastAccess, Prim, KPP, Arenda_ID, UPlatOper_ID, SpUNPReestr_ID, DatePost, PlatBIK, PlatAccount,
                            PoluchName, PoluchAccount, PoluchBIK, OsnNP, NalPeriod, PoluchINN, PoluchKPP, Docs_ID, NomUFK,
                            DateUFK, OVNomZayav, OVDateZayav, OVPrichPereplati, OVPrim, TotalSum, PlatBank, UVNum, UVDat,
                            UFKGUID, VidPP, BankAccount, PredPPJournal_ID, DatePlatDoc, OsnPlat, Num_Dok, Date_Dok, InfoUsl,
                            SpBase_id, PSumma, OSumma, OKTMO, NDoc, DDoc, Kvartal, God, AddUser_ID, AddDat,
                            ImportPlatTypeStr, DogNum, SpReestr_ID, PlatOper_ID)
    select gen.GetGenValue('UppJournal'), j.SpPlatState_ID, j.SpPlatDocType_ID, j.Dat,
           core.NumberOfText(split_part(j.InfoUsl, ':', 5)), j.INN, j.Name, j.PlatNum, 'Оплата пени', j.Adr, j.OKATO, j.OFK, j.KBK,
           now(), j.Prim, j.KPP, j.Arenda_ID, j.UPlatOper_ID, j.SpUNPReestr_ID, j.DatePost, j.PlatBIK, j.PlatAccount,
           j.PoluchName, j.PoluchAccount, j.PoluchBIK, j.OsnNP, j.NalPeriod, j.PoluchINN, j.PoluchKPP, j.Docs_ID, j.NomUFK,
           j.DateUFK, j.OVNomZayav, j.OVDateZayav, j.OVPrichPereplati, j.OVPrim, j.TotalSum, j.PlatBank, j.UVNum, j.UVDat,
           j.UFKGUID, j.VidPP, j.BankAccount, j.PredPPJournal_ID, j.DatePlatDoc, j.OsnPlat, j.Num_Dok, j.Date_Dok, j.InfoUsl,
           j.SpBase_id, j.PSumma, j.OSumma, j.OKTMO, j.NDoc, j.DDoc, j.Kvartal, j.God, j.AddUser_ID, j.AddDat,
           j.ImportPlatTypeStr, j.DogNum, j.SpReestr_ID, j.PlatOper_ID
      from UppJournal j
     where j.UPlatOper_ID = v_platoper_id and coalesce(j.InfoUsl, '') <> '' and j.PlatNazn = 'Арендная плата'
       and coalesce(core.NumberOfText(split_part(j.InfoUsl, ':', 5)), 0) <> 0
     order by j.ID;
  end if;

  if v_central and v_state = '1' then
    update UppJournal j
       set Arenda_ID = case when btrim(j.InfoUsl) ~ '^\d+$' and btrim(j.InfoUsl)::numeric <= 2147483647
                            then btrim(j.InfoUsl)::integer end,
           SpPlatState_ID = 1,
           Prim = 'Отделение Сбербанка России: ' || coalesce(j.PlatBank, '') || ', Филиал: ' || coalesce(j.Prim, '')
                  || ', Код оператора: ' || coalesce(j.VidPP, '') || ', Номер операции: ' || coalesce(j.OsnPlat, '')
                  || case when btrim(j.InfoUsl) ~ '^\d+$' and btrim(j.InfoUsl)::numeric <= 2147483647 then ''
                          else '(Код договора не определен)' end,
           PlatBank = 'Отделение Сбербанка России: ' || coalesce(j.PlatBank, ''),
           VidPP = '', OsnPlat = ''
     where j.UPlatOper_ID = v_platoper_id and core.IsBankRegisterDoc(j.InfoUsl)
       and exists (select 1 from SpKBKHist h where h.KBK = j.KBK);
  elsif v_central and v_state = '51' then
    -- the contract whose key, written with seven digits at least, ends in the seven, of the document's code
    update UppJournal j
       set Arenda_ID = (select a.ID from AllArendaTableView a
                         where right(lpad(a.ID::text, 7, '0'), 7) = right(j.InfoUsl, 7)
                           and a.SpKBK_ID = (select h.Sp_ID from SpKBKHist h where h.KBK = j.KBK order by h.ID limit 1)
                         order by a.ID limit 1),
           SpPlatState_ID = 51,
           Prim = 'Отделение Сбербанка России: ' || coalesce(j.PlatBank, '') || ', Филиал: ' || coalesce(j.Prim, '')
                  || ', Код оператора: ' || coalesce(j.VidPP, '') || ', Номер операции: ' || coalesce(j.OsnPlat, ''),
           PlatBank = 'Отделение Сбербанка России: ' || coalesce(j.PlatBank, ''),
           VidPP = '', OsnPlat = '',
           PlatNum = coalesce(round(core.NumberOfText(j.PlatNum))::bigint::text, j.PlatNum)
     where j.UPlatOper_ID = v_platoper_id and coalesce(j.SpPlatState_ID, 0) <> 51 and core.IsBankRegisterDoc(j.InfoUsl)
       and exists (select 1 from SpKBKHist h where h.KBK = j.KBK);
    update UppJournal j
       set PlatNazn = coalesce(j.PlatNazn, '') || '(код договора:' || coalesce(j.Arenda_ID::text, '') || ')'
     where j.UPlatOper_ID = v_platoper_id and core.IsBankRegisterDoc(j.InfoUsl)
       and core.KBKTextValid(j.KBK, coalesce(j.DatePost, j.Dat));
    perform core.DistributeBankRegisterSplit(v_platoper_id, false);
    perform core.DistributeBankRegisterSplit(v_platoper_id, true);
  end if;
end
$$;
