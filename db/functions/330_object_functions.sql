-- Functions over an object and the objects inside it: the main address passed down, the included
-- objects archived with their exclusion documents, tax-potential cards of a sale contract.

-- Audits a change of a row (kind 2): each field whose value changed.
create function core.AuditChange(v_tablename varchar, v_rec_id integer, v_key_id integer, v_user_id integer,
                                 v_fields varchar[], v_olds varchar[], v_news varchar[]) returns void
  language plpgsql
as $$
begin
  for i in 1 .. coalesce(array_length(v_fields, 1), 0) loop
    perform spAUDIT(v_fields[i], v_tablename, 2, v_rec_id, v_key_id, v_user_id, v_olds[i], v_news[i]);
  end loop;
end
$$;

-- The main address of an object copied to its sub-objects; the flat only for objects of the flat
-- registers (1, 2). The sub-objects of a building (register 61) are those whose main object it is.
create function public.SyncAdrSubObj(v_objid integer, v_type integer, v_userid integer) returns void
  language plpgsql
as $$
declare
  m Adr%rowtype;
  s record;
  v_reestr integer;
  v_withkv boolean;
  v_id integer;
  v_fields constant varchar[] := array['PostIndex', 'SpArea_ID', 'SpGorod_ID', 'SpNP_ID', 'SpRai_ID', 'SpStreet_ID',
                                       'Dom', 'Korpus', 'Litera', 'Kv'];
begin
  select * into m from Adr a where a.Key_ID = v_objid and a.SpAdrType_ID = 0 order by a.ID limit 1;
  if not found then
    return;
  end if;
  select a.SpReestr_ID into v_reestr from Appart a where a.ID = v_objid;
  v_withkv := coalesce(v_reestr in (1, 2), false);
  for s in
    select o.ID as Obj_ID, a.*
      from Appart o
      left join lateral (select * from Adr d where d.Key_ID = o.ID and d.SpAdrType_ID = 0 order by d.ID limit 1) a
        on true
     where case when v_reestr = 61 then o.MainObj_ID else o.Obj_ID end = v_objid
       and o.ID <> v_objid
  loop
    if s.ID is null then
      v_id := gen.GetGenValue('Adr');
      insert into Adr (ID, Key_ID, SpAdrType_ID, PostIndex, SpArea_ID, SpGorod_ID, SpNP_ID, SpRai_ID, SpStreet_ID, Dom,
                       Korpus, Litera, Kv, LastAccess)
      values (v_id, s.Obj_ID, 0, m.PostIndex, m.SpArea_ID, m.SpGorod_ID, m.SpNP_ID, m.SpRai_ID, m.SpStreet_ID, m.Dom,
              m.Korpus, m.Litera, m.Kv, now());
      perform core.AuditInsert('Adr', v_id, s.Obj_ID, v_userid, v_fields,
        array[m.PostIndex::varchar, m.SpArea_ID::varchar, m.SpGorod_ID::varchar, m.SpNP_ID::varchar,
              m.SpRai_ID::varchar, m.SpStreet_ID::varchar, m.Dom, m.Korpus, m.Litera, m.Kv]);
    elsif coalesce(s.PostIndex, -1) <> coalesce(m.PostIndex, -1) or coalesce(s.SpArea_ID, -1) <> coalesce(m.SpArea_ID, -1)
       or coalesce(s.SpGorod_ID, -1) <> coalesce(m.SpGorod_ID, -1) or coalesce(s.SpNP_ID, -1) <> coalesce(m.SpNP_ID, -1)
       or coalesce(s.SpRai_ID, -1) <> coalesce(m.SpRai_ID, -1) or coalesce(s.SpStreet_ID, -1) <> coalesce(m.SpStreet_ID, -1)
       or coalesce(s.Dom, '') <> coalesce(m.Dom, '') or coalesce(s.Korpus, '') <> coalesce(m.Korpus, '')
       or coalesce(s.Litera, '') <> coalesce(m.Litera, '') or (v_withkv and coalesce(s.Kv, '') <> coalesce(m.Kv, '')) then
      update Adr
         set PostIndex = m.PostIndex, SpArea_ID = m.SpArea_ID, SpGorod_ID = m.SpGorod_ID, SpNP_ID = m.SpNP_ID,
             SpRai_ID = m.SpRai_ID, SpStreet_ID = m.SpStreet_ID, Dom = m.Dom, Korpus = m.Korpus, Litera = m.Litera,
             Kv = case when v_withkv then m.Kv else Kv end, LastAccess = now()
       where ID = s.ID;
      perform core.AuditChange('Adr', s.ID, s.Obj_ID, v_userid, v_fields,
        array[s.PostIndex::varchar, s.SpArea_ID::varchar, s.SpGorod_ID::varchar, s.SpNP_ID::varchar,
              s.SpRai_ID::varchar, s.SpStreet_ID::varchar, s.Dom, s.Korpus, s.Litera, s.Kv],
        array[m.PostIndex::varchar, m.SpArea_ID::varchar, m.SpGorod_ID::varchar, m.SpNP_ID::varchar,
              m.SpRai_ID::varchar, m.SpStreet_ID::varchar, m.Dom, m.Korpus, m.Litera,
              case when v_withkv then m.Kv else s.Kv end]);
    end if;
  end loop;
end
$$;

-- The objects included in an archived object follow it into the archive, each with copies of its
-- exclusion documents; those with contracts in force stay unless the constant allows it.
create function public.SendIncludedObjToArh(v_objid integer, v_type integer, v_userid integer,
                                            inout v_res integer, inout v_resmsg varchar)
  language plpgsql
as $$
declare
  v_enddat timestamp;
  v_reason integer;
  v_all integer := 0;
  v_done integer := 0;
  v_dogs varchar := '';
  v_sub integer;
  v_doc record;
  v_newdoc integer;
  v_outdoc integer;
  v_canarh boolean := GetConst('CanObjArhIfExistsDog', 'N') = 'Y';
begin
  v_resmsg := '';
  select a.EndDat, a.SpArhReason_ID into v_enddat, v_reason from Appart a where a.ID = v_objid;
  for v_sub in
    select a.ID from Appart a
     where a.ID <> v_objid and (a.MainObj_ID = v_objid or a.Obj_ID = v_objid) and a.SpState_ID in (2, 21)
     order by a.ID
  loop
    v_all := v_all + 1;
    if not v_canarh and exists (select 1 from ActualDogOfObjects(v_sub, v_enddat, 0)) then
      v_dogs := v_dogs || case when v_dogs = '' then '' else ',' end || v_sub;
      continue;
    end if;
    v_done := v_done + 1;
    v_outdoc := null;
    for v_doc in
      select d.*, l.IsOsn as LinkIsOsn
        from Docs d join ArhDocsOutLink l on l.Docs_ID = d.ID where l.Key_ID = v_objid order by d.ID
    loop
      v_newdoc := gen.GetGenValue('Docs');
      perform core.MassOperInsertDoc(v_newdoc, v_sub, v_userid,
        row(v_doc.NDoc, v_doc.DDoc, v_doc.EndDat, v_doc.OutNDoc, v_doc.Name, v_doc.SpDocNapr_ID, v_doc.SpDocType_ID,
            v_doc.SpDocIst_ID, v_doc.SpDocState_ID, v_doc.Prim, v_doc.DELO_ID, v_doc.QADE_ID, null,
            v_doc.SpDocsTemplate_ID)::core.MassOperDoc);
      perform core.MassOperLinkDoc('ArhDocsOutLink', v_sub, v_newdoc, v_userid);
      if v_doc.LinkIsOsn = 'Y' and v_outdoc is null then
        v_outdoc := v_newdoc;
      end if;
    end loop;
    perform core.AuditChange('Appart', v_sub, v_sub, v_userid, array['SpState_ID', 'EndDat', 'SpArhReason_ID', 'DocsOut_ID'],
      (select array[a.SpState_ID::varchar, a.EndDat::varchar, a.SpArhReason_ID::varchar, a.DocsOut_ID::varchar]
         from Appart a where a.ID = v_sub),
      array['3', v_enddat::varchar, v_reason::varchar, v_outdoc::varchar]);
    update Appart set SpState_ID = 3, EndDat = v_enddat, SpArhReason_ID = v_reason, DocsOut_ID = v_outdoc,
                      LastAccess = now()
     where ID = v_sub;
  end loop;
  if v_all = 0 then
    v_resmsg := 'Объекты для исключения отсутствуют!';
  elsif v_done < v_all then
    v_resmsg := 'Исключено ' || v_done || ' объектов из ' || v_all || '.';
  end if;
  if v_dogs <> '' then
    v_resmsg := v_resmsg || case when v_resmsg = '' then '' else E'\r\n' end
             || 'На следующие объекты (либо их подобъекты) на дату исключения имеются действующие договоры: '
             || v_dogs;
  end if;
end
$$;

-- Tax-potential cards (register 154 for premises, 155 for land) of the objects of a sale or
-- privatisation contract; a card already made for the object and the buyer is given back again.
create function public.CreateNPForProdaga(v_dogid integer, v_userid integer, inout v_res integer,
                                          inout v_resreestr integer, inout v_residlist varchar,
                                          inout v_resstr varchar)
  language plpgsql
as $$
declare
  v_type integer;
  v_num varchar;
  v_dat timestamp;
  v_descript varchar;
  v_delivery timestamp;
  v_subj integer;
  v_table varchar;
  v_vidsob integer := (select v.ID from SpVidSob v where v.WorkName = 'Private' order by v.ID limit 1);
  v_hozved integer := (select h.ID from SpHozVed h where h.WorkName = 'OWN' order by h.ID limit 1);
  v_napr integer := (select n.ID from SpDocNapr n where n.WorkName = 'DogOsn' order by n.ID limit 1);
  v_doctype integer := (select t.ID from SpDocType t where t.WorkName = 'DogProdaga' order by t.ID limit 1);
  o record;
  v_card integer;
  v_arobj integer;
  v_up numeric;
  v_down numeric;
begin
  v_res := 0;
  v_residlist := '';
  v_resstr := '';
  if v_dogid is null then
    v_resstr := 'Код договора не указан!';
    return;
  end if;
  select d.SpArDogType_ID, d.DogNum, d.DogDat, d.Descript, d.DeliveryDat
    into v_type, v_num, v_dat, v_descript, v_delivery
    from (select a.ID, a.SpArDogType_ID, a.DogNum, a.DogDat, a.Descript, a.DeliveryDat, 'N' as IsLand from Arenda a
          union all
          select l.ID, l.SpLArDogType_ID, l.DogNum, l.DogDat, l.Descript, l.DeliveryDat, 'Y' from LArenda l) d
   where d.ID = v_dogid
   order by d.IsLand
   limit 1;
  if not found then
    v_resstr := 'Договор с кодом "' || v_dogid || '" не найден!';
    return;
  end if;
  v_subj := core.MainSubjOnDat(v_dogid, GetTekDate());
  if v_type in (131, 132, 162) then
    v_table := 'arenda';
    v_resreestr := 154;
  elsif v_type in (169, 178, 179) then
    v_table := 'larenda';
    v_resreestr := 155;
  else
    v_resstr := 'Вид договора "' || coalesce(v_type::varchar, '') || ' (код вида договора)" не поддерживается!';
    return;
  end if;

  for o in
    select r.ID, r.Obj_ID from ArObj r where r.Key_ID = v_dogid and coalesce(r.IsDel, 'N') <> 'Y' order by r.ID
  loop
    -- the table comes from the fixed pair above
    execute format(
      'select c.ID from %I c join ArObj r on r.Key_ID = c.ID and r.IsOsn = ''Y'' and r.Obj_ID = $1
        where c.%I = $2 and core.MainSubjOnDat(c.ID, GetTekDate()) is not distinct from $3
        order by c.ID limit 1',
      v_table, case when v_table = 'larenda' then 'splardogtype_id' else 'spardogtype_id' end)
      into v_card using o.Obj_ID, v_resreestr, v_subj;
    if v_card is not null then
      if v_res <> 1 then
        v_res := 2;
      end if;
    else
      v_card := gen.GetGenValue(v_table);
      execute format(
        'insert into %I (ID, Main_ID, Group_ID, %I, SpState_ID, BegDat, Descript, SpVidSob_ID, SpHozVed_ID, CreateDat,
                         PredArenda_ID, IsDopSogl, LastAccess)
         values ($1, $1, $1, $2, 5, $3, $4, $5, $6, now(), $7, 0, now())',
        v_table, case when v_table = 'larenda' then 'splardogtype_id' else 'spardogtype_id' end)
        using v_card, v_resreestr, v_delivery, v_descript, v_vidsob, v_hozved, v_dogid;
      v_arobj := gen.GetGenValue('ArObj');
      insert into ArObj (ID, Key_ID, Arenda_ID, Obj_ID, IsOsn, LastAccess) values (v_arobj, v_card, v_card, o.Obj_ID, 'Y', now());
      select d.Dolja_Up, d.Dolja_Down into v_up, v_down
        from ArObj_Dolja d
       where d.Key_ID = o.ID
         and GetTekDate() between coalesce(d.BegDat, timestamp '1900-01-01') and coalesce(d.EndDat, timestamp '2079-01-01')
       order by d.BegDat desc nulls last, d.ID desc
       limit 1;
      insert into ArObj_Dolja (ID, Key_ID, Arenda_ID, Dolja_Up, Dolja_Down, LastAccess)
      values (gen.GetGenValue('ArObj_Dolja'), v_arobj, v_card, coalesce(v_up, 1), coalesce(v_down, 1), now());
      if v_subj is not null then
        insert into ArSubj (ID, Key_ID, Subj_ID, SpSubjType_ID, Arenda_ID, LastAccess)
        values (gen.GetGenValue('ArSubj'), v_card, v_subj, 1, v_card, now());
      end if;
      if v_napr is not null then
        insert into Docs (ID, Key_ID, NDoc, DDoc, SpDocNapr_ID, SpDocType_ID, User_ID, ChangeDat, AddUser_ID, AddDat,
                          LastAccess)
        values (gen.GetGenValue('Docs'), v_card, v_num, v_dat, v_napr, v_doctype, v_userid, now(), v_userid, now(), now());
      end if;
      v_res := 1;
    end if;
    v_residlist := v_residlist || case when v_residlist = '' then '' else ',' end || v_card;
    v_card := null;
  end loop;
end
$$;

-- The main subject (type 1) of a contract on a date.
create function core.MainSubjOnDat(v_dogid integer, v_dat timestamp) returns integer
  language sql stable
as $$
  select s.Subj_ID from ArSubj s
   where s.Key_ID = v_dogid and s.SpSubjType_ID = 1 and coalesce(s.IsDel, 'N') <> 'Y'
     and v_dat between coalesce(s.BegDat, timestamp '1900-01-01') and coalesce(s.EndDat, timestamp '2079-01-01')
   order by s.ID limit 1
$$;
