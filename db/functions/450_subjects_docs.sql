-- Subjects and documents: the writer of document rows, the check before a subject goes to the
-- archive and the object text handed to the outside document exchange.

-- Writes one document row: 1 insert, 2 change, 3 delete. A new row without an id takes the next one
-- of its generator; the stamps of the row are the server's. The kind of the owner card (see Docs.KeyKind)
-- is given on insert; a change without it keeps the stored one.
create function public.updDocs(v_updatekind integer, v_id integer, v_key_id integer, v_qade_id uuid,
                               v_ndoc varchar, v_ddoc timestamp, v_enddat timestamp, v_outndoc varchar,
                               v_nkar varchar, v_spdocnapr_id integer, v_spdoctype_id integer,
                               v_spdocist_id integer, v_name varchar, v_prim varchar, v_lastaccess timestamp,
                               v_delo_id integer, v_user_id integer, v_spdocstate_id integer,
                               v_adduser_id integer, v_nreg varchar, v_dreg timestamp, v_itemnum integer,
                               v_files_id integer, v_spdocstemplate_id integer, v_forarenda_id integer,
                               v_keykind integer default null)
  returns integer
  language plpgsql
as $$
declare
  v_qade uuid := v_qade_id;
begin
  if v_updatekind = 1 then
    if coalesce(v_id, 0) <= 0 then
      v_id := gen.GetGenValue('Docs');
    end if;
    insert into Docs (ID, Key_ID, QADE_ID, NDoc, DDoc, EndDat, OutNDoc, NKar, SpDocNapr_ID, SpDocType_ID,
                      SpDocIst_ID, Name, Prim, DELO_ID, User_ID, SpDocState_ID, AddUser_ID, NReg, DReg, ItemNum,
                      Files_ID, SpDocsTemplate_ID, ForArenda_ID, KeyKind, IsDel, LastAccess, ChangeDat, AddDat)
    values (v_id, v_key_id, v_qade, v_ndoc, v_ddoc, v_enddat, v_outndoc, v_nkar, v_spdocnapr_id, v_spdoctype_id,
            v_spdocist_id, v_name, v_prim, v_delo_id, v_user_id, v_spdocstate_id, v_adduser_id, v_nreg, v_dreg,
            v_itemnum, v_files_id, v_spdocstemplate_id, v_forarenda_id, coalesce(v_keykind, 0), 'N', now(), now(), now());
  elsif v_updatekind = 2 then
    update Docs
       set Key_ID = v_key_id, QADE_ID = v_qade, NDoc = v_ndoc, DDoc = v_ddoc, EndDat = v_enddat,
           OutNDoc = v_outndoc, NKar = v_nkar, SpDocNapr_ID = v_spdocnapr_id, SpDocType_ID = v_spdoctype_id,
           SpDocIst_ID = v_spdocist_id, Name = v_name, Prim = v_prim, DELO_ID = v_delo_id, User_ID = v_user_id,
           SpDocState_ID = v_spdocstate_id, NReg = v_nreg, DReg = v_dreg, ItemNum = v_itemnum,
           Files_ID = v_files_id, SpDocsTemplate_ID = v_spdocstemplate_id, ForArenda_ID = v_forarenda_id,
           KeyKind = coalesce(v_keykind, KeyKind), ChangeDat = now(), LastAccess = now()
     where ID = v_id;
  elsif v_updatekind = 3 then
    delete from Docs where ID = v_id;
  else
    raise exception 'Неизвестный вид изменения документа: %', v_updatekind;
  end if;
  return v_id;
end
$$;

-- Whether a subject may go to the archive on a date: the number of the last check that found
-- something (0: none), and the numbered lines of what was found. An owner, lease or contract row is
-- in force from BegDat to the day before its end; a missing bound is open.
create function public.CheckUrFizArh(v_urfiz_id integer, v_dat timestamp, inout v_res integer,
                                     inout v_resstr varchar)
  language plpgsql stable
as $$
declare
  v_day timestamp := date_trunc('day', coalesce(v_dat, now()));
  v_found integer := 0;
  v_excluded constant integer[] := '{149,156,120,141,140,144,146,147,142,121,151}';

  -- appends the line of a failed check
  v_line varchar;
begin
  v_res := 0;
  v_resstr := '';
  for i in 1 .. 4 loop
    v_line := null;
    if i = 1 and exists (
         select 1 from Owners o join Appart a on a.ID = o.Key_ID
          where o.SpOwner_ID = v_urfiz_id and o.SpOwnerType_ID = 1 and coalesce(o.IsDel, 'N') <> 'Y'
            and coalesce(a.SpState_ID, 0) <> 3
            and (o.BegDat is null or o.BegDat <= v_day) and (o.EndDat is null or o.EndDat > v_day)) then
      v_line := 'У данного лица на дату сдачи в архив существуют активные объекты на балансе';
    elsif i = 2 and exists (
         select 1 from Owners o join Land l on l.ID = o.Key_ID
          where o.SpOwner_ID = v_urfiz_id and o.SpOwnerType_ID in (1, 4) and coalesce(o.IsDel, 'N') <> 'Y'
            and coalesce(l.SpState_ID, 0) <> 3
            and (o.BegDat is null or o.BegDat <= v_day) and (o.EndDat is null or o.EndDat > v_day)) then
      v_line := 'У данного лица на дату сдачи в архив существуют активные земельные участки в землепользовании или на балансе';
    elsif i = 3 and exists (
         select 1 from ArSubj s join Arenda d on d.ID = s.Key_ID
          where s.Subj_ID = v_urfiz_id and s.SpSubjType_ID = 1 and coalesce(s.IsDel, 'N') <> 'Y'
            and coalesce(d.SpState_ID, 0) <> 3 and not coalesce(d.SpArDogType_ID = any (v_excluded), false)
            and (d.BegDat is null or d.BegDat <= v_day) and (d.FactEndDat is null or d.FactEndDat > v_day)) then
      v_line := 'У данного лица на дату сдачи в архив существуют активные договоры на имущество';
    elsif i = 4 and exists (
         select 1 from ArSubj s join LArenda d on d.ID = s.Key_ID
          where s.Subj_ID = v_urfiz_id and s.SpSubjType_ID = 1 and coalesce(s.IsDel, 'N') <> 'Y'
            and coalesce(d.SpState_ID, 0) <> 3 and not coalesce(d.SpLArDogType_ID = any (v_excluded), false)
            and (d.BegDat is null or d.BegDat <= v_day) and (d.FactEndDat is null or d.FactEndDat > v_day)) then
      v_line := 'У данного лица на дату сдачи в архив существуют активные договоры на земельные участки';
    end if;
    if v_line is not null then
      v_found := v_found + 1;
      v_res := i;
      v_resstr := v_resstr || case when v_found > 1 then E'\r\n' else '' end || v_found || '. ' || v_line;
    end if;
  end loop;
end
$$;

-- The object as the outside document exchange names it: its full cadastral number and the text of
-- its main address, joined with ",".
create function public.GetObjInfoForEDO(v_obj_id integer) returns varchar
  language sql stable
as $$
  select nullif(concat_ws(',',
           nullif((select coalesce(nullif(o.NormalKNum, ''), o.KNum)
                     from (select ID, NormalKNum, KNum from Appart
                           union all select ID, NormalKNum, KNum from Land) o
                    where o.ID = v_obj_id limit 1), ''),
           nullif((select a.FullAdrStr from Adr a
                    where a.Key_ID = v_obj_id and a.SpAdrType_ID = 0 and coalesce(a.IsDel, 'N') <> 'Y'
                    order by a.ID limit 1), '')), '')
$$;

-- The register types a document template serves, joined by ",": the cards offer a template whose list
-- holds their register.
create function public.GetDocsTemplateReestrList(v_id integer) returns varchar
language sql stable as $$
    select string_agg(r.SpReestr_ID::varchar, ',' order by r.SpReestr_ID)
      from SpDocsTemplateR r where r.Sp_ID = v_id
$$;

-- Documents made from a template follow a change of its requisites, unless the template lets its
-- documents keep their own.
create function public.SpDocsTemplate_ToDocs() returns trigger
language plpgsql as $$
begin
    if coalesce(new.CanDocsEdit, 'N') <> 'Y' then
        update Docs d
           set NDoc = new.NDoc, DDoc = new.DDoc, EndDat = new.EndDat, OutNDoc = new.OutNDoc,
               SpDocNapr_ID = new.SpDocNapr_ID, SpDocType_ID = new.SpDocType_ID, SpDocIst_ID = new.SpDocIst_ID,
               SpDocState_ID = new.SpDocState_ID, Name = new.Name, Prim = new.Prim, NReg = new.NReg, DReg = new.DReg,
               ItemNum = new.ItemNum, Files_ID = new.Files_ID, QADE_ID = new.QADE_ID, DELO_ID = new.DELO_ID
         where d.SpDocsTemplate_ID = new.ID;
    end if;
    return null;
end
$$;
create trigger SpDocsTemplate_ToDocs after update on SpDocsTemplate
    for each row execute function public.SpDocsTemplate_ToDocs();
