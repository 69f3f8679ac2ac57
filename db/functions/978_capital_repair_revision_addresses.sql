-- Recognition of the addresses imported into one edition of the capital-repair programme: the city
-- and the street whose names the text holds (the longest name wins, a street of the found city
-- first), and the house number after "д." or after the street's name. What cannot be told stays
-- empty and the entry remains unrecognised.
create function public.krSourceDocRevisionAdrRecognition(V_krSpSourceDoc_ID integer) returns void
  language plpgsql
as $$
declare
  r record;
  p_gorod integer;
  p_street integer;
  p_street_name text;
  p_dom text;
  p_text text;
begin
  for r in select ID, AdrStr from krSourceDocRevision
            where krSpSourceDoc_ID = V_krSpSourceDoc_ID and coalesce(IsDel, 'N') <> 'Y'
              and (SpGorod_ID is null or SpStreet_ID is null or trim(coalesce(Dom, '')) = '')
  loop
    p_text := lower(coalesce(r.AdrStr, ''));
    select g.ID into p_gorod from SpGorod g
     where length(trim(g.Name)) > 0 and position(lower(trim(g.Name)) in p_text) > 0
     order by length(g.Name) desc, g.ID limit 1;
    select s.ID, s.Name into p_street, p_street_name from SpStreet s
     where length(trim(s.Name)) > 0 and position(lower(trim(s.Name)) in p_text) > 0
       and (p_gorod is null or s.SpGorod_ID = p_gorod)
     order by length(s.Name) desc, s.ID limit 1;
    if p_gorod is null and p_street is not null then
      select s.SpGorod_ID into p_gorod from SpStreet s where s.ID = p_street;
    end if;
    p_dom := substring(p_text from '(?:^|[\s,])д(?:ом)?\.?\s*([0-9]+\s*[а-яa-z]?(?:/[0-9]+)?)');
    if p_dom is null and p_street_name is not null then
      p_dom := substring(substr(p_text, position(lower(trim(p_street_name)) in p_text) + length(trim(p_street_name)))
                         from '^[\s,.]*([0-9]+\s*[а-яa-z]?(?:/[0-9]+)?)');
    end if;
    update krSourceDocRevision
       set SpGorod_ID = coalesce(SpGorod_ID, p_gorod), SpStreet_ID = coalesce(SpStreet_ID, p_street),
           Dom = coalesce(nullif(trim(coalesce(Dom, '')), ''), nullif(trim(p_dom), '')), LastAccess = now()
     where ID = r.ID;
    p_gorod := null; p_street := null; p_street_name := null; p_dom := null;
  end loop;
end
$$;
