-- What every mass-operation step shares: the audit and user-operation writers, the protocol row, the
-- base document of a step and its link, the contracts in force of an object.

-- One audit record. Nothing is written for a field the catalogue does not know, nor for a change
-- that changes nothing (letter case aside).
create function public.spAUDIT(v_fieldname varchar, v_tablename varchar, v_oper_id integer, v_rec_id integer,
                               v_key_id integer, v_user_id integer, v_oldval varchar, v_newval varchar,
                               v_transaction_id bigint default null) returns void
  language plpgsql
as $$
declare
  v_field_id integer;
begin
  v_oldval := left(v_oldval, 1024);
  v_newval := left(v_newval, 1024);
  if (v_oldval is null and v_newval is null)
     or (v_oper_id = 2 and lower(coalesce(v_oldval, '')) = lower(coalesce(v_newval, ''))) then
    return;
  end if;
  select f.ID into v_field_id
    from aField f
    join aTable t on t.ID = f.Table_ID
   where lower(trim(f.Name)) = lower(trim(v_fieldname))
     and lower(trim(t.Name)) = lower(trim(v_tablename))
   order by f.ID
   limit 1;
  if v_field_id is null then
    return;
  end if;
  insert into AUDIT (ID, Field_ID, Oper_ID, Rec_ID, Key_ID, User_ID, OldVal, NewVal, Transaction_ID, LastAccess)
  values (gen.GetGenValue('AUDIT'), v_field_id, v_oper_id, v_rec_id, v_key_id, v_user_id,
          case when v_oper_id = 1 then null else v_oldval end,
          case when v_oper_id = 3 then null else v_newval end,
          v_transaction_id, now());
end
$$;

-- Audits a new row (kind 1): every field with its value.
create function core.AuditInsert(v_tablename varchar, v_rec_id integer, v_key_id integer, v_user_id integer,
                                 v_fields varchar[], v_vals varchar[]) returns void
  language plpgsql
as $$
begin
  for i in 1 .. coalesce(array_length(v_fields, 1), 0) loop
    perform spAUDIT(v_fields[i], v_tablename, 1, v_rec_id, v_key_id, v_user_id, null, v_vals[i]);
  end loop;
end
$$;

create function public.spUserOper(v_key_id integer, v_userid integer, v_spoper_id integer, v_dat timestamp,
                                  v_tables varchar, v_docs_id integer, v_spstate_id integer,
                                  v_spreports_id integer, v_qlmain_id integer) returns void
  language sql
as $$
  insert into UserOper (ID, Key_ID, User_ID, Oper_ID, Dat, Tables, Docs_ID, SpState_ID, SpReports_ID, qlMain_ID,
                        LastAccess)
  values (gen.GetGenValue('UserOper'), v_key_id, v_userid, v_spoper_id, v_dat, left(v_tables, 512), v_docs_id,
          v_spstate_id, v_spreports_id, v_qlmain_id, now())
$$;

-- The protocol row of one step; a step outside a run (no run id) leaves none.
create function public.SetMassOperProtocol(v_key_id integer, v_spmassoper2_id integer, v_spoperstatus_id integer,
                                           v_massoper_id integer, inout v_prim varchar,
                                           inout v_massoperprotocol_id integer)
  language plpgsql
as $$
begin
  if v_massoper_id is null then
    return;
  end if;
  v_massoperprotocol_id := gen.GetGenValue('MassOperProtocol');
  insert into MassOperProtocol (ID, Key_ID, SpMassOperProtocol_ID, SpOperStatus_ID, MassOper_ID, Prim, LastAccess)
  values (v_massoperprotocol_id, v_key_id, v_spmassoper2_id, v_spoperstatus_id, v_massoper_id, left(v_prim, 4096),
          now());
end
$$;

-- The document block of a step, carried as one value between the helpers.
create type core.MassOperDoc as (
  NDoc varchar, DDoc timestamp, EndDat timestamp, OutNDoc varchar, Name varchar, SpDocNapr_ID integer,
  SpDocType_ID integer, SpDocIst_ID integer, SpDocState_ID integer, Prim varchar, EDOInt_ID integer,
  EDOGUID_ID uuid, EDOStr_ID varchar, SpDocsTemplate_ID integer);

-- A step has a document when any of its values but the text identifier is given.
create function core.MassOperDocGiven(v_doc core.MassOperDoc) returns boolean
  language sql immutable
as $$
  select v_doc.SpDocsTemplate_ID is not null or v_doc.NDoc is not null or v_doc.DDoc is not null
      or v_doc.EndDat is not null or v_doc.OutNDoc is not null or v_doc.Name is not null
      or v_doc.SpDocNapr_ID is not null or v_doc.SpDocType_ID is not null or v_doc.SpDocIst_ID is not null
      or v_doc.SpDocState_ID is not null or v_doc.Prim is not null or v_doc.EDOInt_ID is not null
      or v_doc.EDOGUID_ID is not null
$$;

-- Writes the step's document under the id taken for it, audited field by field.
create function core.MassOperInsertDoc(v_docs_id integer, v_key_id integer, v_userid integer,
                                       v_doc core.MassOperDoc) returns void
  language plpgsql
as $$
begin
  insert into Docs (ID, Key_ID, NDoc, DDoc, EndDat, OutNDoc, Name, SpDocNapr_ID, SpDocType_ID, SpDocIst_ID,
                    SpDocState_ID, Prim, DELO_ID, QADE_ID, SpDocsTemplate_ID, LastAccess, ChangeDat, User_ID,
                    AddUser_ID, AddDat)
  values (v_docs_id, v_key_id, v_doc.NDoc, v_doc.DDoc, v_doc.EndDat, v_doc.OutNDoc, v_doc.Name, v_doc.SpDocNapr_ID,
          v_doc.SpDocType_ID, v_doc.SpDocIst_ID, v_doc.SpDocState_ID, v_doc.Prim, v_doc.EDOInt_ID, v_doc.EDOGUID_ID,
          v_doc.SpDocsTemplate_ID, now(), now(), v_userid, v_userid, now());
  perform core.AuditInsert('Docs', v_docs_id, v_key_id, v_userid,
    array['Key_ID', 'NDoc', 'DDoc', 'EndDat', 'OutNDoc', 'Name', 'SpDocNapr_ID', 'SpDocType_ID', 'SpDocIst_ID',
          'SpDocState_ID', 'Prim', 'DELO_ID', 'QADE_ID', 'SpDocsTemplate_ID'],
    array[v_key_id::varchar, v_doc.NDoc, v_doc.DDoc::varchar, v_doc.EndDat::varchar, v_doc.OutNDoc, v_doc.Name,
          v_doc.SpDocNapr_ID::varchar, v_doc.SpDocType_ID::varchar, v_doc.SpDocIst_ID::varchar,
          v_doc.SpDocState_ID::varchar, v_doc.Prim, v_doc.EDOInt_ID::varchar, v_doc.EDOGUID_ID::varchar,
          v_doc.SpDocsTemplate_ID::varchar]);
end
$$;

-- Links a document to a card in one of the link tables (CreateDocsInLink, ArhDocsOutLink, ...),
-- as its base document unless told otherwise, audited; gives back the link's id.
create function core.MassOperLinkDoc(v_linktable varchar, v_key_id integer, v_docs_id integer,
                                     v_userid integer, v_isosn varchar default 'Y') returns integer
  language plpgsql
as $$
declare
  v_id integer := gen.GetGenValue(v_linktable);
begin
  execute format('insert into %I (ID, Key_ID, Docs_ID, IsOsn, LastAccess) values ($1, $2, $3, $4, now())',
                 lower(v_linktable))
    using v_id, v_key_id, v_docs_id, v_isosn;
  perform core.AuditInsert(v_linktable, v_id, v_key_id, v_userid, array['Key_ID', 'Docs_ID', 'IsOsn'],
                           array[v_key_id::varchar, v_docs_id::varchar, v_isosn]);
  return v_id;
end
$$;

-- Contracts (leases and land leases) in force at a date for an object or any object inside it: a
-- contract in the register (state 2 or 21), its period and its object row's period holding the date.
create function public.ActualDogOfObjects(v_obj_id integer, v_dat timestamp, v_flag integer)
  returns table (ID integer)
  language sql stable
as $$
  with recursive objs(ID) as (
    select v_obj_id
    union
    select s.ID
      from objs o
      join (select a.ID, a.Parent_ID, a.Obj_ID, a.MainObj_ID from Appart a
            union all
            select l.ID, l.Parent_ID, l.Obj_ID, null from Land l) s
        on o.ID in (s.Parent_ID, s.Obj_ID, s.MainObj_ID) and s.ID <> o.ID
  )
  select distinct d.ID
    from objs o
    join ArObj r on r.Obj_ID = o.ID and coalesce(r.IsDel, 'N') <> 'Y'
    join AllArendaTableView d on d.ID = r.Key_ID
   where d.SpState_ID in (2, 21)
     and coalesce(d.IsDel, 'N') <> 'Y'
     and v_dat between coalesce(d.BegDat, timestamp '1900-01-01') and coalesce(d.EndDat, timestamp '2079-01-01')
     and v_dat between coalesce(r.BegDat, timestamp '1900-01-01') and coalesce(r.EndDat, timestamp '2079-01-01')
$$;

-- The end of a step that changed its card: the user operation of the mass operation (kind 400,
-- with the operation's name and the card's former state) and the protocol row of success; gives
-- back the step's text.
create function core.MassOperDone(v_key_id integer, v_userid integer, v_spmassoper_id integer,
                                  v_massoper_id integer, v_formerstate integer) returns varchar
  language plpgsql
as $$
begin
  perform spUserOper(v_key_id, v_userid, 400, GetTekDate(), (select m.Name from SpMassOper m where m.ID = v_spmassoper_id),
                     null, v_formerstate, null, null);
  perform SetMassOperProtocol(v_key_id, 2, 0, v_massoper_id, 'Операция выполнена!', null);
  return 'Операция выполнена!';
end
$$;

-- The card a step works on, as the registers see it; Found is false for an unknown or null id.
create function core.MassOperObject(v_key_id integer, out Found boolean, out SpReestr_ID integer,
                                    out SpState_ID integer, out SpBase_ID integer, out InKazna varchar)
  language sql stable
as $$
  select coalesce(bool_or(true), false), min(x.JointSpReestr_ID), min(x.SpState_ID), min(x.SpBase_ID), min(x.InKazna)
    from (select r.JointSpReestr_ID, r.SpState_ID, r.SpBase_ID, r.InKazna from AllReestrTableView r
           where r.ID = v_key_id order by r.JointSpReestr_ID limit 1) x
$$;

-- Why a step of the operation may not run on the object, as the window checks it before a run:
-- the object's register is none the operation is meant for (SpReestrIDList), or the user lacks the
-- operation's right in that register; null when it may. An object not found is left to the step.
create function core.MassOperStepRefusal(v_userid integer, v_spmassoper_id integer, v_key_id integer) returns varchar
  language sql stable
as $$
  select case
           when m.ID is null then 'Массовая операция с кодом "' || coalesce(v_spmassoper_id::text, 'NULL') || '" не найдена!'
           when not o.Found then null
           when o.SpReestr_ID is null
             or not (o.SpReestr_ID::text = any (string_to_array(replace(coalesce(m.SpReestrIDList, ''), ' ', ''), ',')))
             then 'Не предназначен для операции "' || coalesce(m.Name, '') || '"'
           when not (core.AdmIsGrandAdmin(v_userid)
                     or core.AdmUserHasGrant(v_userid, -1, o.SpReestr_ID, -1, -1, -1, '', 'SpMassOper', m.ID, false, true))
             then 'Отсутствуют права на операцию "' || coalesce(m.Name, '') || '"'
         end
    from (select 1) x
    left join SpMassOper m on m.ID = v_spmassoper_id
    cross join core.MassOperObject(v_key_id) o
$$;

-- Whether the user may change the card's records of a table (main operation 2).
create function core.MassOperMayEdit(v_userid integer, v_spbase_id integer, v_spreestr_id integer,
                                     v_spstate_id integer, v_tablename varchar) returns boolean
  language sql stable
  -- a card without a base or a state (a queue card) is not narrowed by them
  as 'select coalesce(AdmUserCanMain(v_userid, coalesce(v_spbase_id, -1), v_spreestr_id, 2, coalesce(v_spstate_id, -1), -1,
                                     v_tablename, '''', -1) = 1, false)';

-- The protocol row of a refused step (outcome 1, status 2); gives back the status.
create function core.MassOperRefuse(v_key_id integer, v_massoper_id integer, v_resstr varchar) returns integer
  language plpgsql
as $$
begin
  perform SetMassOperProtocol(v_key_id, 1, 2, v_massoper_id, v_resstr, null);
  return 2;
end
$$;
