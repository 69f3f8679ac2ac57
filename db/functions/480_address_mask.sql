-- The one-line text of an address by a mask. A mask holds tags in square brackets ([G] town, [S]
-- street, [D] house ...), groups in braces written only when every tag in them has a value, and
-- repeated groups between {^ and ^} written for the described address and each corner address.

-- The values of the tags for one address row, stored or sent by the client; a tag without a value
-- is missing from the result. PL/pgSQL keeps the plan of its joins for the session: as an SQL function
-- it was planned anew at every call of the composer, which was most of a list's recompute.
create function core.AdrMaskRowValues(v_adr Adr) returns jsonb
  language plpgsql stable
as $$
begin
  return (select jsonb_strip_nulls(jsonb_build_object(
           'P', a.PostIndex::text,
           'A', case when ar.Name in ('Севастополь', 'Москва', 'Санкт-Петербург') then null
                     else ar.Name || coalesce(' ' || lower(nullif(ap.Name, '')), '') end,
           'AF', case when ar.Name in ('Севастополь', 'Москва', 'Санкт-Петербург')
                        or ar.FullName in ('Севастополь', 'Москва', 'Санкт-Петербург') then null
                      else ar.FullName || coalesce(' ' || lower(nullif(ap.Name, '')), '') end,
           'TG', coalesce(gp.Prefix, a.GorodPrefix),
           'G', coalesce(g.Name, a.Gorod),
           'TPS', coalesce(pp.Prefix, a.PlanStructPrefix),
           'PS', coalesce(ps.Name, a.PlanStruct),
           'PSF', ps.FullName,
           'TS', coalesce(sp.Prefix, a.StreetPrefix),
           'S', coalesce(s.Name, a.Street),
           'R', coalesce(r.Name, a.Rai),
           'RF', r.FullName,
           'D', a.Dom, 'L', a.Litera, 'K', a.Kv, 'KM', a.Room, 'KR', a.Korpus,
           'DOP1', a.DopField1, 'DOP2', a.DopField2, 'O', a.AdrOther,
           'N', coalesce(np.Name, a.NP),
           'TN', coalesce(npp.Prefix, a.NPPrefix)))
    from (select (v_adr).*) a
    left join SpGorod g on g.ID = a.SpGorod_ID
    left join SpGorodPrefix gp on gp.ID = g.SpGorodPrefix_ID
    left join SpArea ar on ar.ID = coalesce(a.SpArea_ID, g.SpArea_ID)
    left join SpAdrPrefix ap on ap.ID = ar.SpAdrPrefix_ID
    left join SpPlanStruct ps on ps.ID = a.SpPlanStruct_ID
    left join SpAdrPrefix pp on pp.ID = ps.SpAdrPrefix_ID
    left join SpStreet s on s.ID = a.SpStreet_ID
    left join SpStreetPrefix sp on sp.ID = s.SpStreetPrefix_ID
    left join SpRai r on r.ID = a.SpRai_ID
    left join SpNP np on np.ID = a.SpNP_ID
    left join SpGorodPrefix npp on npp.ID = np.SpGorodPrefix_ID);
end
$$;

-- The address rows of the client's packet (<ROWDATA><ROW field="value" .../></ROWDATA>), the rows not
-- yet saved among them; null for no packet. Only the columns of Adr are taken, every value bound as data.
create function core.AdrPacketRows(v_xmldata bytea) returns setof Adr
  language plpgsql stable
as $$
declare
  v_text text;
  v_doc xml;
  v_row xml;
  v_vals jsonb;
  v_name text;
  i integer;
begin
  if v_xmldata is null or length(v_xmldata) = 0 then
    return;
  end if;
  v_text := convert_from(v_xmldata, 'WIN1251');
  -- the declaration names the bytes' encoding, which the text no longer has
  v_text := regexp_replace(v_text, '^\s*<\?xml[^>]*\?>', '');
  v_doc := xmlparse(document v_text);
  for v_row in select unnest(xpath('/ROWDATA/ROW', v_doc)) loop
    v_vals := '{}';
    for i in 1 .. coalesce((xpath('count(/*/@*)', v_row))[1]::text::integer, 0) loop
      v_name := lower((xpath('name(/*/@*[' || i || '])', v_row))[1]::text);
      -- the parts of the address only: display names and stamps are the client's, not the row's
      if v_name = any (array['id', 'key_id', 'spadrtype_id', 'sparea_id', 'spgorod_id', 'spnp_id', 'sprai_id',
                             'spstreet_id', 'spplanstruct_id', 'postindex', 'dom', 'litera', 'korpus', 'kv', 'room',
                             'adrother', 'dopfield1', 'dopfield2', 'sequencecorner', 'isdel']) then
        -- xpath hands string values back escaped as XML text
        v_vals := v_vals || jsonb_build_object(v_name,
          replace(replace(replace(replace(replace((xpath('string(/*/@*[' || i || '])', v_row))[1]::text,
            '&lt;', '<'), '&gt;', '>'), '&quot;', '"'), '&apos;', ''''), '&amp;', '&'));
      end if;
    end loop;
    return next jsonb_populate_record(null::Adr, v_vals);
  end loop;
end
$$;

create function core.AdrMaskTagValues(v_adr_id integer) returns jsonb
  language sql stable
as $$
  select core.AdrMaskRowValues(a) from Adr a where a.ID = v_adr_id
$$;

-- The text with its tags replaced by the values, in one pass (a value is never read as a mask);
-- v_missing tells whether any tag had no value. [\N] is a line break.
create function core.AdrMaskReplaceTags(v_text varchar, v_vals jsonb, out v_result varchar,
                                        out v_missing boolean)
  language plpgsql immutable
as $$
declare
  v_rest varchar := v_text;
  p integer;
  q integer;
  v_tag varchar;
  v_val varchar;
begin
  v_result := '';
  v_missing := false;
  loop
    p := strpos(v_rest, '[');
    exit when p = 0;
    q := strpos(substr(v_rest, p + 1), ']');
    exit when q = 0;
    v_tag := substr(v_rest, p + 1, q - 1);
    if v_tag = '\N' then
      v_result := v_result || substr(v_rest, 1, p - 1) || E'\r\n';
      v_rest := substr(v_rest, p + q + 1);
    elsif v_tag ~ '^[A-Z0-9_]+$' then
      v_val := nullif(v_vals ->> v_tag, '');
      if v_val is null then
        v_missing := true;
      end if;
      v_result := v_result || substr(v_rest, 1, p - 1) || coalesce(v_val, '');
      v_rest := substr(v_rest, p + q + 1);
    else
      v_result := v_result || substr(v_rest, 1, p);
      v_rest := substr(v_rest, p + 1);
    end if;
  end loop;
  v_result := v_result || v_rest;
end
$$;

-- Groups, then the tags outside them, for the values of one address row (null: every tag is missing).
create function core.AdrMaskCompose(v_mask varchar, v_row_vals jsonb) returns varchar
  language plpgsql stable
as $$
declare
  v_vals jsonb := coalesce(v_row_vals, '{}');
  v_text varchar := v_mask;
  v_parts varchar[] := '{}';
  v_group varchar;
  v_done varchar;
  v_missing boolean;
  p integer;
  q integer;
  i integer;
begin
  loop
    p := strpos(v_text, '{');
    exit when p = 0;
    q := strpos(substr(v_text, p + 1), '}');
    exit when q = 0;
    v_group := substr(v_text, p, q + 1);
    select r.v_result, r.v_missing into v_done, v_missing
      from core.AdrMaskReplaceTags(substr(v_group, 2, length(v_group) - 2), v_vals) r;
    v_parts := v_parts || case when v_missing then '' else v_done end;
    v_text := replace(v_text, v_group, chr(1) || array_length(v_parts, 1) || chr(2));
  end loop;
  v_text := (core.AdrMaskReplaceTags(v_text, v_vals)).v_result;
  for i in reverse coalesce(array_length(v_parts, 1), 0) .. 1 loop
    v_text := replace(v_text, chr(1) || i || chr(2), v_parts[i]);
  end loop;
  return v_text;
end
$$;

create function public.GetFAdressMaskEx(v_key_id integer, v_spadrtype_id integer, v_str varchar,
                                        v_xmldata bytea, v_param1 integer) returns varchar
  language plpgsql stable
as $$
declare
  v_text varchar := coalesce(v_str, '');
  v_tag varchar;
  v_only integer;
  v_corner integer;
  v_group varchar;
  v_coll varchar;
  v_one varchar;
  v_row record;
  v_main jsonb;
  v_rows jsonb;
  v_rep varchar[] := '{}';
  p integer;
  q integer;
  i integer;
begin
  for v_tag in select distinct m[1] from regexp_matches(v_text, '\[([A-Za-z0-9_]+)\]', 'g') m loop
    v_text := replace(v_text, '[' || v_tag || ']', '[' || upper(v_tag) || ']');
  end loop;

  p := strpos(v_text, '>');
  if p > 0 then
    if btrim(substr(v_text, 1, p - 1)) ~ '^[0-9]{1,9}$' then
      v_only := btrim(substr(v_text, 1, p - 1))::integer;
    end if;
    v_text := substr(v_text, p + 1);
  end if;

  if v_spadrtype_id = 0 then
    select ID into v_corner from SpAdrType where WorkName = 'CornerAdr' order by ID limit 1;
  end if;

  -- the client's current rows when it sends them (a new record has none stored yet), else the stored ones
  if v_xmldata is not null and length(v_xmldata) > 0 then
    select jsonb_agg(jsonb_build_object('id', a.ID, 'type', a.SpAdrType_ID, 'seq', a.SequenceCorner,
                                        'vals', core.AdrMaskRowValues(a)))
      into v_rows
      from core.AdrPacketRows(v_xmldata) a
     where coalesce(a.IsDel, 'N') <> 'Y' and (a.Key_ID is null or v_key_id is null or a.Key_ID = v_key_id);
  else
    select jsonb_agg(jsonb_build_object('id', a.ID, 'type', a.SpAdrType_ID, 'seq', a.SequenceCorner,
                                        'vals', core.AdrMaskRowValues(a)))
      into v_rows
      from Adr a
     where a.Key_ID = v_key_id and coalesce(a.IsDel, 'N') <> 'Y';
  end if;

  loop
    p := strpos(v_text, '{^');
    exit when p = 0;
    q := strpos(substr(v_text, p + 2), '^}');
    exit when q = 0;
    v_group := substr(v_text, p, q + 3);
    v_coll := '';
    for v_row in select r -> 'vals' as Vals from jsonb_array_elements(coalesce(v_rows, '[]')) r
                  where ((r ->> 'type')::integer = v_spadrtype_id or (r ->> 'type')::integer = v_corner)
                    and (v_only is null or (r ->> 'id')::integer = v_only)
                  order by (r ->> 'type')::integer <> v_spadrtype_id, (r ->> 'seq')::integer, (r ->> 'id')::integer loop
      v_one := core.AdrMaskCompose(substr(v_group, 3, length(v_group) - 4), v_row.Vals);
      if right(v_coll, 1) = ',' then
        v_coll := left(v_coll, -1);
      end if;
      if v_one <> '' then
        v_coll := v_coll || '/' || v_one;
      end if;
    end loop;
    if left(v_coll, 1) = '/' then
      v_coll := substr(v_coll, 2);
    end if;
    v_rep := v_rep || v_coll;
    v_text := replace(v_text, v_group, chr(3) || array_length(v_rep, 1) || chr(4));
  end loop;

  select r -> 'vals' into v_main from jsonb_array_elements(coalesce(v_rows, '[]')) r
   where (r ->> 'type')::integer = v_spadrtype_id and (v_only is null or (r ->> 'id')::integer = v_only)
   order by (r ->> 'id')::integer limit 1;
  v_text := core.AdrMaskCompose(v_text, v_main);
  for i in reverse coalesce(array_length(v_rep, 1), 0) .. 1 loop
    v_text := replace(v_text, chr(3) || i || chr(4), v_rep[i]);
  end loop;

  for i in 1 .. 5 loop v_text := replace(v_text, '  ', ' '); end loop;
  for i in 1 .. 5 loop v_text := replace(v_text, ',,', ','); end loop;
  for i in 1 .. 5 loop v_text := replace(v_text, ', , ', ', '); end loop;
  for i in 1 .. 5 loop v_text := replace(v_text, ' , ,', ' ,'); end loop;
  for i in 1 .. 2 loop v_text := replace(v_text, ', ,', ', '); end loop;
  if right(v_text, 1) = ',' then v_text := left(v_text, -1); end if;
  if left(v_text, 1) = ',' then v_text := substr(v_text, 2); end if;
  return left(btrim(v_text), 8000);
end
$$;

create function public.GetFAdressMask(v_key_id integer, v_spadrtype_id integer, v_str varchar) returns varchar
  language sql stable
as $$
  select public.GetFAdressMaskEx(v_key_id, v_spadrtype_id, v_str, null, 0)
$$;
