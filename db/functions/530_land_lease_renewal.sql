-- A municipal land lease renewed (type 157 or 167 continuing one of type 168) takes over the
-- supplementary agreements of the previous contract, each with its documents, commissions and planned
-- sums, once: a contract that has agreements of its own is left as it is.
create function core.CopyRowAs(v_row jsonb, v_changes jsonb, inout v_into anyelement)
  language sql immutable
  as $$ select jsonb_populate_record(v_into, v_row || v_changes) $$;

create function public.LCopyDSForMDog(v_predarenda_id integer, v_arenda_id integer) returns void
  language plpgsql
as $$
declare
  n LArenda%rowtype;
  s record;
  v_new integer;
  v_id integer;
  r record;
begin
  select * into n from LArenda where ID = v_arenda_id;
  if not found or coalesce(n.SpLArDogType_ID, 0) not in (157, 167) or n.PredArenda_ID is distinct from v_predarenda_id
     or not exists (select 1 from LArenda p where p.ID = v_predarenda_id and p.SpLArDogType_ID = 168)
     or exists (select 1 from LArenda d where d.Parent_ID = v_arenda_id) then
    return;
  end if;
  for s in select * from LArenda d where d.Parent_ID = v_predarenda_id order by d.ID loop
    v_new := gen.GetGenValue('LArenda');
    insert into LArenda
    select (core.CopyRowAs(to_jsonb(s), jsonb_build_object('id', v_new, 'main_id', v_arenda_id, 'parent_id', v_arenda_id,
                                                           'group_id', n.Group_ID, 'spdogtypecategorync_id', null,
                                                           'simplenumber', null, 'lastaccess', now()),
                           null::LArenda)).*;
    for r in select * from Docs x where x.Key_ID = s.ID order by x.ID loop
      v_id := gen.GetGenValue('Docs');
      insert into Docs select (core.CopyRowAs(to_jsonb(r), jsonb_build_object('id', v_id, 'key_id', v_new), null::Docs)).*;
    end loop;
    for r in select * from Com x where x.Key_ID = s.ID order by x.ID loop
      v_id := gen.GetGenValue('Com');
      insert into Com select (core.CopyRowAs(to_jsonb(r), jsonb_build_object('id', v_id, 'key_id', v_new), null::Com)).*;
    end loop;
    for r in select * from LArSum x where x.Arenda_ID = s.ID order by x.ID loop
      v_id := gen.GetGenValue('LArSum');
      insert into LArSum
      select (core.CopyRowAs(to_jsonb(r), jsonb_build_object('id', v_id, 'key_id', v_arenda_id, 'arenda_id', v_new),
                             null::LArSum)).*;
    end loop;
  end loop;
end
$$;
