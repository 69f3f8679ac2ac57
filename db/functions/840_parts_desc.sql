-- The improvement works of the parts of leased premises, as their provider's handler saves them.

-- One improvement work of a part: 1 insert, 2 change, 3 delete.
create function public.updPartsDesc(v_updatekind integer, v_id integer, v_parts_id integer, v_sppartshar_id integer,
                                    v_isdel varchar, v_arobj_id integer, v_arenda_id integer) returns void
  language plpgsql
as $$
begin
  if v_updatekind = 1 then
    insert into PartsDesc (ID, Parts_ID, SpPartsHar_ID, IsDel, ArObj_ID, Arenda_ID, LastAccess)
    values (v_id, v_parts_id, v_sppartshar_id, coalesce(v_isdel, 'N'), v_arobj_id, v_arenda_id, now());
  elsif v_updatekind = 2 then
    update PartsDesc set Parts_ID = v_parts_id, SpPartsHar_ID = v_sppartshar_id, IsDel = coalesce(v_isdel, 'N'),
           ArObj_ID = v_arobj_id, Arenda_ID = v_arenda_id, LastAccess = now()
     where ID = v_id;
  elsif v_updatekind = 3 then
    delete from PartsDesc where ID = v_id;
  end if;
end
$$;
