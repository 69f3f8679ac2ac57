-- The writer of a record of the large-family land queue. The register numbers of a queue kind stay
-- dense: a record put at an occupied number pushes the later ones back, a record leaving its number
-- (deleted, renumbered or moved to another kind) closes the gap behind it. A deleted card that had a
-- place in the queue leaves its kind renumbered in the same transaction, by the user who deleted it.
create function public.updCitizensManyChildren(v_updatekind integer, v_id integer, v_urfiz_id integer,
    v_number integer, v_spstate_id integer, v_datin timestamp, v_datout timestamp, v_spcmcreasonin_id integer,
    v_spcmcreasonout_id integer, v_doccollectiondat timestamp, v_prim varchar, v_lastaccess timestamp,
    v_spcmckind_id integer, v_docsin_id integer, v_docsout_id integer, v_katlgot varchar,
    v_spcmckatlgot_id integer, v_obj_id integer, v_spcmcincomingway_id integer,
    v_spcmcdoccompleteness_id integer, v_egrpspcmcrequestform_id integer, v_egrpdatout timestamp,
    v_egrpdatin timestamp, v_zuspcmcrequestform_id integer, v_zudatout timestamp, v_zudatin timestamp,
    v_nreestr integer, v_familycomposition integer, v_objs numeric, v_user_id integer default null)
  returns integer
  language plpgsql
as $$
declare
  v_oldkind integer;
  v_oldnum integer;
  v_newnum integer := nullif(v_nreestr, 0);
  v_oldplace integer;
  v_rn record;
begin
  if v_updatekind in (2, 3) then
    select SpCMCKind_ID, nullif(NReestr, 0), Number into v_oldkind, v_oldnum, v_oldplace
      from CitizensManyChildren where ID = v_id for update;
  end if;

  if v_updatekind = 1 then
    if coalesce(v_id, 0) <= 0 then
      v_id := gen.GetGenValue('CitizensManyChildren');
    end if;
    insert into CitizensManyChildren (ID, UrFiz_ID, Number, SpState_ID, DatIn, DatOut, SpCMCReasonIn_ID,
        SpCMCReasonOut_ID, DocCollectionDat, Prim, LastAccess, SpCMCKind_ID, DocsIn_ID, DocsOut_ID, KatLgot,
        SpCMCKatLgot_ID, Obj_ID, SpCMCIncomingWay_ID, SpCMCDocCompleteness_ID, EGRPSpCMCRequestForm_ID, EGRPDatOut,
        EGRPDatIn, ZUSpCMCRequestForm_ID, ZUDatOut, ZUDatIn, NReestr, FamilyComposition, ObjS)
    values (v_id, v_urfiz_id, v_number, v_spstate_id, v_datin, v_datout, v_spcmcreasonin_id, v_spcmcreasonout_id,
        v_doccollectiondat, v_prim, now(), v_spcmckind_id, v_docsin_id, v_docsout_id, v_katlgot, v_spcmckatlgot_id,
        v_obj_id, v_spcmcincomingway_id, v_spcmcdoccompleteness_id, v_egrpspcmcrequestform_id, v_egrpdatout,
        v_egrpdatin, v_zuspcmcrequestform_id, v_zudatout, v_zudatin, v_nreestr, v_familycomposition, v_objs);
  elsif v_updatekind = 2 then
    update CitizensManyChildren
       set UrFiz_ID = v_urfiz_id, Number = v_number, SpState_ID = v_spstate_id, DatIn = v_datin,
           DatOut = v_datout, SpCMCReasonIn_ID = v_spcmcreasonin_id, SpCMCReasonOut_ID = v_spcmcreasonout_id,
           DocCollectionDat = v_doccollectiondat, Prim = v_prim, LastAccess = now(),
           SpCMCKind_ID = v_spcmckind_id, DocsIn_ID = v_docsin_id, DocsOut_ID = v_docsout_id, KatLgot = v_katlgot,
           SpCMCKatLgot_ID = v_spcmckatlgot_id, Obj_ID = v_obj_id, SpCMCIncomingWay_ID = v_spcmcincomingway_id,
           SpCMCDocCompleteness_ID = v_spcmcdoccompleteness_id,
           EGRPSpCMCRequestForm_ID = v_egrpspcmcrequestform_id, EGRPDatOut = v_egrpdatout,
           EGRPDatIn = v_egrpdatin, ZUSpCMCRequestForm_ID = v_zuspcmcrequestform_id, ZUDatOut = v_zudatout,
           ZUDatIn = v_zudatin, NReestr = v_nreestr, FamilyComposition = v_familycomposition, ObjS = v_objs
     where ID = v_id;
  elsif v_updatekind = 3 then
    delete from CitizensManyChildren where ID = v_id;
  else
    raise exception 'Неизвестный вид изменения записи реестра граждан: %', v_updatekind;
  end if;

  -- the number the record leaves
  if v_oldnum is not null and (v_updatekind = 3 or v_oldnum is distinct from v_newnum
                               or v_oldkind is distinct from v_spcmckind_id) then
    update CitizensManyChildren set NReestr = NReestr - 1
     where SpCMCKind_ID is not distinct from v_oldkind and NReestr > v_oldnum and ID <> v_id;
  end if;
  -- the number it takes
  if v_updatekind in (1, 2) and v_newnum is not null
     and (v_updatekind = 1 or v_oldnum is distinct from v_newnum or v_oldkind is distinct from v_spcmckind_id)
     and exists (select 1 from CitizensManyChildren
                  where SpCMCKind_ID is not distinct from v_spcmckind_id and NReestr = v_newnum and ID <> v_id) then
    update CitizensManyChildren set NReestr = NReestr + 1
     where SpCMCKind_ID is not distinct from v_spcmckind_id and NReestr >= v_newnum and ID <> v_id;
  end if;
  -- the place a deleted card leaves: the whole kind is numbered again, or the delete does not happen
  if v_updatekind = 3 and v_oldplace is not null and v_oldkind is not null then
    select * into v_rn from renumcmc(v_oldkind, v_id, v_user_id, 1, 0,
      'Удаление карточки: код ' || v_id || ', номер в очереди ' || v_oldplace, null, null, null, null);
    if v_rn.v_issuccessful is distinct from 1 then
      raise exception '%', 'Ошибка формирования номера!' || E'\r\n' || coalesce(v_rn.v_errorstr, '');
    end if;
  end if;
  return v_id;
end
$$;
