-- The writers of an object card's dated facts, called by the server's update handlers with the code
-- of the change (1 insert, 2 modify, 3 delete) and the record's values: registry numbers, rights
-- holders with their details, classification elements, marks and attribute values.

-- The id an inserted row takes: the one the card gave it, else the next of the table's generator.
create function core.NewRowID(v_id integer, v_table varchar) returns integer
  language sql
  as $$ select case when coalesce(v_id, 0) > 0 then v_id else gen.GetGenValue(v_table) end $$;

create function public.updNReestr(v_updatekind integer, v_id integer, v_key_id integer, v_docs_id integer,
                                  v_nreestr varchar, v_dreestr timestamp, v_begdat timestamp, v_enddat timestamp,
                                  v_prim varchar, v_lastaccess timestamp, v_simplenumber integer,
                                  v_spreestrcategorynum_id integer, v_urfiz_id integer) returns void
  language plpgsql
as $$
begin
  if v_updatekind = 1 then
    insert into NReestr (ID, Key_ID, Docs_ID, NReestr, DReestr, BegDat, EndDat, Prim, LastAccess, SimpleNumber,
                         SpReestrCategoryNum_ID, UrFiz_ID)
    values (core.NewRowID(v_id, 'NReestr'), v_key_id, v_docs_id, v_nreestr, v_dreestr, v_begdat, v_enddat, v_prim,
            now(), v_simplenumber, v_spreestrcategorynum_id, v_urfiz_id);
  elsif v_updatekind = 2 then
    update NReestr
       set Key_ID = v_key_id, Docs_ID = v_docs_id, NReestr = v_nreestr, DReestr = v_dreestr, BegDat = v_begdat,
           EndDat = v_enddat, Prim = v_prim, LastAccess = now(), SimpleNumber = v_simplenumber,
           SpReestrCategoryNum_ID = v_spreestrcategorynum_id, UrFiz_ID = v_urfiz_id
     where ID = v_id;
  elsif v_updatekind = 3 then
    delete from NReestr where ID = v_id;
  end if;
end
$$;

create function public.updOwners(v_updatekind integer, v_id integer, v_key_id integer, v_docs_id integer,
                                 v_spowner_id integer, v_spownertype_id integer, v_begdat timestamp,
                                 v_enddat timestamp, v_prim varchar, v_sphozved_id integer, v_spvidsob_id integer,
                                 v_lastaccess timestamp, v_invnum varchar, v_docsout_id integer, v_balin_id integer,
                                 v_ostin_id integer, v_balout_id integer, v_ostout_id integer,
                                 v_buhspkosguin_id integer, v_buhspkosguout_id integer, v_isspisout varchar,
                                 v_dolja_up numeric, v_dolja_down numeric, v_forarenda_id integer,
                                 v_spfamily_id integer, v_spownerendreason_id integer, v_istemporary varchar)
  returns void
  language plpgsql
as $$
begin
  if v_updatekind = 1 then
    insert into Owners (ID, Key_ID, Docs_ID, SpOwner_ID, SpOwnerType_ID, BegDat, EndDat, Prim, SpHozVed_ID, SpVidSob_ID,
                        InvNum, DocsOut_ID, BalIn_ID, OstIn_ID, BalOut_ID, OstOut_ID, buhSpKOSGUIN_ID, buhSpKOSGUOUT_ID,
                        IsSpisOut, Dolja_Up, Dolja_Down, ForArenda_ID, SpFamily_ID, SpOwnerEndReason_ID, IsTemporary,
                        IsDel, LastAccess)
    values (core.NewRowID(v_id, 'Owners'), v_key_id, v_docs_id, v_spowner_id, v_spownertype_id, v_begdat, v_enddat,
            v_prim, v_sphozved_id, v_spvidsob_id, v_invnum, v_docsout_id, v_balin_id, v_ostin_id, v_balout_id,
            v_ostout_id, v_buhspkosguin_id, v_buhspkosguout_id, v_isspisout, v_dolja_up, v_dolja_down, v_forarenda_id,
            v_spfamily_id, v_spownerendreason_id, v_istemporary, 'N', now());
  elsif v_updatekind = 2 then
    update Owners
       set Key_ID = v_key_id, Docs_ID = v_docs_id, SpOwner_ID = v_spowner_id, SpOwnerType_ID = v_spownertype_id,
           BegDat = v_begdat, EndDat = v_enddat, Prim = v_prim, SpHozVed_ID = v_sphozved_id,
           SpVidSob_ID = v_spvidsob_id, InvNum = v_invnum, DocsOut_ID = v_docsout_id, BalIn_ID = v_balin_id,
           OstIn_ID = v_ostin_id, BalOut_ID = v_balout_id, OstOut_ID = v_ostout_id,
           buhSpKOSGUIN_ID = v_buhspkosguin_id, buhSpKOSGUOUT_ID = v_buhspkosguout_id, IsSpisOut = v_isspisout,
           Dolja_Up = v_dolja_up, Dolja_Down = v_dolja_down, ForArenda_ID = v_forarenda_id,
           SpFamily_ID = v_spfamily_id, SpOwnerEndReason_ID = v_spownerendreason_id, IsTemporary = v_istemporary,
           IsDel = 'N', LastAccess = now()
     where ID = v_id;
  elsif v_updatekind = 3 then
    -- the owner's documents and the rows that belong to it go first
    delete from OwnersDocsLink where Owners_ID = v_id;
    delete from OwnersDocsOutLink where Owners_ID = v_id;
    delete from Koef where Key_ID = v_key_id and Owners_ID = v_id;
    delete from LKoef where Key_ID = v_key_id and Owners_ID = v_id;
    delete from LNazn where Key_ID = v_key_id and Owners_ID = v_id;
    delete from ArSum where Key_ID = v_key_id and Owners_ID = v_id;
    delete from LArSum where Key_ID = v_key_id and Owners_ID = v_id;
    delete from Servitude where Key_ID = v_key_id and Owners_ID = v_id;
    delete from Owners where ID = v_id;
  end if;
end
$$;

create function public.updClassification(v_updatekind integer, v_id integer, v_key_id integer,
                                         v_spclassificationcategory_id integer, v_spclassification_id integer,
                                         v_docs_id integer, v_docsout_id integer, v_begdat timestamp,
                                         v_enddat timestamp, v_prim varchar, v_lastaccess timestamp) returns void
  language plpgsql
as $$
begin
  if v_updatekind = 1 then
    insert into Classification (ID, Key_ID, SpClassificationCategory_ID, SpClassification_ID, Docs_ID, DocsOut_ID,
                                BegDat, EndDat, Prim, LastAccess)
    values (core.NewRowID(v_id, 'Classification'), v_key_id, v_spclassificationcategory_id, v_spclassification_id,
            v_docs_id, v_docsout_id, v_begdat, v_enddat, v_prim, now());
  elsif v_updatekind = 2 then
    update Classification
       set Key_ID = v_key_id, SpClassificationCategory_ID = v_spclassificationcategory_id,
           SpClassification_ID = v_spclassification_id, Docs_ID = v_docs_id, DocsOut_ID = v_docsout_id,
           BegDat = v_begdat, EndDat = v_enddat, Prim = v_prim, LastAccess = now()
     where ID = v_id;
  elsif v_updatekind = 3 then
    delete from ClassificationDocsLink where Classification_ID = v_id;
    delete from ClassificationDocsOutLink where Classification_ID = v_id;
    delete from Classification where ID = v_id;
  end if;
end
$$;

create function public.updChecks(v_updatekind integer, v_id integer, v_key_id integer, v_spcheckname_id integer,
                                 v_changeuser_id integer, v_prim varchar) returns void
  language plpgsql
as $$
begin
  if v_updatekind = 1 then
    insert into Checks (ID, Key_ID, SpCheckName_ID, ChangeUser_ID, ChangeDat, Prim, LastAccess)
    values (core.NewRowID(v_id, 'Checks'), v_key_id, v_spcheckname_id, v_changeuser_id, now(), v_prim, now());
  elsif v_updatekind = 2 then
    update Checks
       set Key_ID = v_key_id, SpCheckName_ID = v_spcheckname_id, ChangeUser_ID = v_changeuser_id, ChangeDat = now(),
           Prim = v_prim, LastAccess = now()
     where ID = v_id;
  elsif v_updatekind = 3 then
    delete from Checks where ID = v_id;
  end if;
end
$$;

-- An attribute value of an object into the table of its kind: 1 coefficients (LKoef for plots and land
-- leases, Koef otherwise), 2 codes, 3 values, 4 dates, 5 marks, 6 classifications. A modify inserts the
-- row when there is none yet and a value is given, and deletes it when the value was emptied.
create function public.UpdateAttributes(v_updatekind integer, v_id integer, v_key_id integer,
                                        v_spattributeskind_id integer, v_sp_id integer, v_koefval numeric,
                                        v_codeval varchar, v_summa numeric, v_dat timestamp, v_checkval varchar,
                                        v_spclassification_id integer, v_docs_id integer, v_docsout_id integer,
                                        v_begdat timestamp, v_enddat timestamp, v_prim varchar, v_user_id integer)
  returns void
  language plpgsql
as $$
declare
  v_table varchar;
  v_given boolean;
  v_exists boolean;
  v_kind integer := v_updatekind;
begin
  v_table := case v_spattributeskind_id
    when 1 then case when exists (select 1 from Land where ID = v_key_id) or exists (select 1 from LArenda where ID = v_key_id)
                     then 'LKoef'
                     when exists (select 1 from Cards where ID = v_key_id) or exists (select 1 from Appart where ID = v_key_id)
                          or exists (select 1 from Arenda where ID = v_key_id) then 'Koef' end
    when 2 then 'Code' when 3 then 'Cost' when 4 then 'Dates' when 5 then 'Checks' when 6 then 'Classification' end;
  if v_spattributeskind_id = 1 and v_table is null then
    raise exception 'Объект с кодом % не найден среди объектов, которым задаются коэффициенты!', v_key_id;
  elsif v_table is null then
    raise exception 'Неизвестный вид атрибута: %', coalesce(v_spattributeskind_id::varchar, 'null');
  end if;
  v_given := case v_spattributeskind_id
    when 1 then v_koefval is not null when 2 then coalesce(v_codeval, '') <> '' when 3 then v_summa is not null
    when 4 then v_dat is not null when 5 then coalesce(trim(v_checkval), '') not in ('', 'N')
    when 6 then v_spclassification_id is not null end;
  if v_kind = 2 then
    execute format('select exists (select 1 from %I where ID = $1)', lower(v_table)) into v_exists using v_id;
    if not v_exists and v_given then
      v_kind := 1;
    elsif not v_given then
      v_kind := case when v_exists then 3 else 0 end;
    end if;
  end if;
  if v_kind = 3 then
    -- the table comes from the fixed list above
    execute format('delete from %I where ID = $1', lower(v_table)) using v_id;
    return;
  elsif v_kind = 0 then
    return;
  end if;
  case v_table
  when 'Koef', 'LKoef' then
    if v_kind = 1 then
      execute format('insert into %I (ID, Key_ID, SpKoef_ID, Val, Docs_ID, BegDat, EndDat, Prim, IsDel, LastAccess)'
                     ' values ($1, $2, $3, $4, $5, $6, $7, $8, ''N'', now())', lower(v_table))
        using core.NewRowID(v_id, 'Koef'), v_key_id, v_sp_id, v_koefval, v_docs_id, v_begdat, v_enddat, v_prim;
    else
      execute format('update %I set SpKoef_ID = $2, Val = $3, Docs_ID = $4, BegDat = $5, EndDat = $6, Prim = $7,'
                     ' LastAccess = now() where ID = $1', lower(v_table))
        using v_id, v_sp_id, v_koefval, v_docs_id, v_begdat, v_enddat, v_prim;
    end if;
  when 'Code' then
    if v_kind = 1 then
      insert into Code (ID, Key_ID, SpCode_ID, Val, Docs_ID, BegDat, EndDat, Prim, User_ID, ChangeDat, IsDel, LastAccess)
      values (core.NewRowID(v_id, 'Code'), v_key_id, v_sp_id, v_codeval, v_docs_id, v_begdat, v_enddat, v_prim, v_user_id,
              now(), 'N', now());
    else
      update Code set SpCode_ID = v_sp_id, Val = v_codeval, Docs_ID = v_docs_id, BegDat = v_begdat, EndDat = v_enddat,
                      Prim = v_prim, User_ID = v_user_id, ChangeDat = now(), LastAccess = now()
       where ID = v_id;
    end if;
  when 'Cost' then
    if v_kind = 1 then
      insert into Cost (ID, Key_ID, SpCost_ID, Summa, Dat_In, Docs_ID, Prim, User_ID, ChangeDat, IsDel, LastAccess)
      values (core.NewRowID(v_id, 'Cost'), v_key_id, v_sp_id, v_summa, coalesce(v_begdat, v_dat), v_docs_id, v_prim, v_user_id, now(), 'N',
              now());
    else
      update Cost set SpCost_ID = v_sp_id, Summa = v_summa, Dat_In = coalesce(v_begdat, v_dat), Docs_ID = v_docs_id, Prim = v_prim,
                      User_ID = v_user_id, ChangeDat = now(), LastAccess = now()
       where ID = v_id;
    end if;
  when 'Dates' then
    if v_kind = 1 then
      insert into Dates (ID, Key_ID, SpDateName_ID, Dat, Prim, LastAccess)
      values (core.NewRowID(v_id, 'Dates'), v_key_id, v_sp_id, v_dat, v_prim, now());
    else
      update Dates set SpDateName_ID = v_sp_id, Dat = v_dat, Prim = v_prim, LastAccess = now() where ID = v_id;
    end if;
  when 'Checks' then
    perform updChecks(v_kind, v_id, v_key_id, v_sp_id, v_user_id, v_prim);
  when 'Classification' then
    perform updClassification(v_kind, v_id, v_key_id, v_sp_id, v_spclassification_id, v_docs_id, v_docsout_id,
                              v_begdat, v_enddat, v_prim, null);
  end case;
end
$$;
