-- Capital repair: the writers of contribution rows and of the programme of an object, and the
-- padding of flat numbers the contribution list sorts by.

-- The text left-padded with zeros to the length; a longer text stays as it is, null stays null.
create function public.AddZeroChar(v_str varchar, v_len integer) returns varchar
  language sql immutable
as $$
  select case when length(v_str) >= v_len then v_str else lpad(v_str, v_len, '0') end
$$;

-- One contribution or payment row: 1 insert, 2 change, 3 delete. The operation, state and
-- document of a row belong to the automatic runs and are not written here.
create function public.updkrNachPlat(v_updatekind integer, v_id integer, v_obj_id integer, v_subj_id integer,
                                     v_krspreestr_id integer, v_krspsubj_id integer, v_krspnptype_id integer,
                                     v_spperiod_id integer, v_god integer, v_dat timestamp, v_summa numeric,
                                     v_summaprim varchar, v_addsumma numeric, v_addsummaprim varchar,
                                     v_krppjournal_id integer, v_ismanual varchar, v_isblocked varchar,
                                     v_prim varchar, v_adduser_id integer, v_changeuser_id integer,
                                     v_lastaccess timestamp)
  returns integer
  language plpgsql
as $$
begin
  if v_updatekind = 1 then
    if coalesce(v_id, 0) <= 0 then
      v_id := gen.GetGenValue('krNachPlat');
    end if;
    insert into krNachPlat (ID, Obj_ID, Subj_ID, krSpReestr_ID, krSpSubj_ID, krSpNPType_ID, SpPeriod_ID, God, Dat,
                            Summa, SummaPrim, AddSumma, AddSummaPrim, krppJournal_ID, IsManual, IsBlocked, Prim,
                            AddUser_ID, AddDat, ChangeUser_ID, ChangeDat, LastAccess)
    values (v_id, v_obj_id, v_subj_id, v_krspreestr_id, v_krspsubj_id, v_krspnptype_id, v_spperiod_id, v_god, v_dat,
            v_summa, v_summaprim, v_addsumma, v_addsummaprim, v_krppjournal_id, v_ismanual, v_isblocked, v_prim,
            v_adduser_id, now(), v_changeuser_id, now(), now());
  elsif v_updatekind = 2 then
    update krNachPlat
       set Obj_ID = v_obj_id, Subj_ID = v_subj_id, krSpReestr_ID = v_krspreestr_id, krSpSubj_ID = v_krspsubj_id,
           krSpNPType_ID = v_krspnptype_id, SpPeriod_ID = v_spperiod_id, God = v_god, Dat = v_dat,
           Summa = v_summa, SummaPrim = v_summaprim, AddSumma = v_addsumma, AddSummaPrim = v_addsummaprim,
           krppJournal_ID = v_krppjournal_id, IsManual = v_ismanual, IsBlocked = v_isblocked, Prim = v_prim,
           ChangeUser_ID = v_changeuser_id, ChangeDat = now(), LastAccess = now()
     where ID = v_id;
  elsif v_updatekind = 3 then
    delete from krNachPlat where ID = v_id;
  else
    raise exception 'Неизвестный вид изменения начисления: %', v_updatekind;
  end if;
  return v_id;
end
$$;

-- One row of the capital-repair programme of an object: 1 insert, 2 change, 3 delete.
create function public.updkrObj(v_updatekind integer, v_id integer, v_obj_id integer, v_krspreestr_id integer,
                                v_krspsubj_id integer, v_docs_id integer, v_begdat timestamp, v_enddat timestamp,
                                v_changeuser_id integer, v_lastaccess timestamp, v_account varchar)
  returns integer
  language plpgsql
as $$
begin
  if v_updatekind = 1 then
    if coalesce(v_id, 0) <= 0 then
      v_id := gen.GetGenValue('krObj');
    end if;
    insert into krObj (ID, Obj_ID, krSpReestr_ID, krSpSubj_ID, Docs_ID, BegDat, EndDat, ChangeUser_ID, ChangeDat,
                       LastAccess, Account)
    values (v_id, v_obj_id, v_krspreestr_id, v_krspsubj_id, v_docs_id, v_begdat, v_enddat, v_changeuser_id, now(),
            now(), v_account);
  elsif v_updatekind = 2 then
    update krObj
       set Obj_ID = v_obj_id, krSpReestr_ID = v_krspreestr_id, krSpSubj_ID = v_krspsubj_id, Docs_ID = v_docs_id,
           BegDat = v_begdat, EndDat = v_enddat, ChangeUser_ID = v_changeuser_id, Account = v_account,
           ChangeDat = now(), LastAccess = now()
     where ID = v_id;
  elsif v_updatekind = 3 then
    delete from krObj where ID = v_id;
  else
    raise exception 'Неизвестный вид изменения программы капитального ремонта: %', v_updatekind;
  end if;
  return v_id;
end
$$;
