-- Values the main lists of objects and subjects show beside a card's own columns.

-- A share as the lists show it ("1/2"); null when either part is missing.
create function public.GetDoljaStr(v_up numeric, v_down numeric) returns varchar
  language sql immutable
as $$
  select cast(trim_scale(v_up) as varchar) || '/' || cast(trim_scale(v_down) as varchar)
$$;

-- The identity document of a subject as one line: kind, series, number, issuer and date. The kind of
-- text asked for (3 for an owner's column, 10 for the subjects' list) gives the same line. A plain SQL set, planned
-- into the list that takes it in a column's sub-select: the subjects' list reads it for every row.
create function core.UrFizBaseDocOf(v_id integer, v_kind integer) returns table (Doc varchar)
  language sql stable
as $$
  select cast(nullif(concat_ws(' ', t.Name, 'серия ' || nullif(u.PaspSer, ''), '№ ' || nullif(u.PaspNum, ''),
                               'выдан ' || nullif(u.PaspOrg, ''), to_char(u.PaspDat, 'DD.MM.YYYY')), '') as varchar)
    from UrFiz u
    left join SpPaspType t on t.ID = u.SpPaspType_ID
   where u.ID = v_id and v_kind is not null
$$;

-- The same as one value, for the cards and the owners' columns.
-- In PL/pgSQL so that the connection keeps its plan: the lists and cards call it in their columns, and an
-- SQL function's body is planned anew in every statement that calls it. One plan serves every key, made
-- at the first call rather than for each of the first five. Strict: a list's row without a subject (an owner's
-- column of a card that has none) gives null without the call, which cost a premises list 0.01 ms a row.
create function public.RepGetUrFizBaseDoc(v_id integer, v_kind integer) returns varchar
  language plpgsql stable strict
  set plan_cache_mode = force_generic_plan
as $$
begin
  return (select d.Doc from core.UrFizBaseDocOf(v_id, v_kind) d);
end
$$;

-- The first element of an array: the latest value of a kind where a list aggregates a card's rows once for
-- several columns (the texts of the lists lose square brackets to the dialect's rewrite). Inlined by the planner.
create function core.FirstOf(v anycompatiblearray) returns anycompatible
  language sql immutable parallel safe
as $$
  select v[1]
$$;

-- A text that is a whole number as that number, else null: a quantity's code as the lists read it beside its
-- coefficient. Inlined by the planner; the lists' texts cannot hold the pattern (they lose square brackets).
create function core.WholeNumberOf(v text) returns integer
  language sql immutable parallel safe
as $$
  select case when v ~ '^\s*-?[0-9]{1,9}\s*$' then cast(v as integer) end
$$;

-- The quantity of a card: its current code of kind QUANTITY when that is a whole number, else its
-- current coefficient of that kind (the premises list takes the same from its aggregates of the card's codes and
-- coefficients). A plain SQL set, planned into a statement that takes it in a sub-select, as core.AdrText is. The
-- card's own codes are found before their values are matched: left to the planner, the pattern was matched against
-- every code of the table.
create function core.ObjQuantityOf(v_id integer) returns table (Quantity integer)
  language sql stable
as $$
  select coalesce(
    (select core.WholeNumberOf(c.Val)
       from (select c.ID, c.Val from Code c join SpCode s on s.ID = c.SpCode_ID
              where c.Key_ID = v_id and s.WorkName = 'QUANTITY' and coalesce(c.IsDel, 'N') <> 'Y'
                and coalesce(c.BegDat, timestamp '1900-01-01') <= GetTekDate()
                and coalesce(c.EndDat, timestamp '2079-01-01') >= GetTekDate()
             offset 0) c
      where core.WholeNumberOf(c.Val) is not null
      order by c.ID desc limit 1),
    (select cast(round(k.Val) as integer) from Koef k join SpKoef s on s.ID = k.SpKoef_ID
      where k.Key_ID = v_id and s.WorkName = 'QUANTITY' and k.Arenda_ID is null and coalesce(k.IsDel, 'N') <> 'Y'
        and coalesce(k.BegDat, timestamp '1900-01-01') <= GetTekDate()
        and coalesce(k.EndDat, timestamp '2079-01-01') >= GetTekDate()
      order by k.ID desc limit 1))
$$;

create function public.GetObjQuantity(v_id integer) returns integer
  language sql stable
as $$
  select q.Quantity from core.ObjQuantityOf(v_id) q
$$;

-- The objects that belong to a card (ObjCount), and the municipal objects counted in it (MunObjCount): the
-- current and the temporary (states 2 and 21) objects that belong to it, and those belonging to one of them.
-- One pass over the card's objects, one row always; a plain SQL set, planned into the object list.
create function core.ChildObjCounts(v_id integer) returns table (ObjCount integer, MunObjCount integer)
  language sql stable
as $$
  select cast(count(*) as integer),
         cast(count(*) filter (where p.SpState_ID in (2, 21))
              + coalesce(sum((select count(*) from Appart c where c.Obj_ID = p.ID and c.SpState_ID in (2, 21))), 0)
              as integer)
    from Appart p
   where p.Obj_ID = v_id
$$;

-- The municipal objects counted in a card, as the object list's CountActualObj counts them. Always one row:
-- declared as a set so that the planner folds it into a query instead of calling it once for every row.
create function public.GetMunObjCount(v_id integer) returns setof integer
  language sql stable
as $$
  select n.MunObjCount from core.ChildObjCounts(v_id) n
$$;

-- The municipal formation of an address: the first of its area, its town's area, the town and the
-- settlement that is marked as one, by its own name for it or else its name (a town or settlement
-- with its prefix). Districts carry no such mark. A plain SQL set, planned into the list that takes it in a
-- column's sub-select, as core.AdrText is.
create function core.MunObrNameOf(v_area integer, v_town integer, v_np integer)
  returns table (Name varchar)
  language sql stable
as $$
  select cast(x.Name as varchar(256))
    from (
      select 1 as Pos, coalesce(a.MunObrName, a.Name) as Name from SpArea a where a.ID = v_area and a.IsMunObr = 'Y'
      union all
      select 2, coalesce(a.MunObrName, a.Name)
        from SpGorod g join SpArea a on a.ID = g.SpArea_ID where g.ID = v_town and a.IsMunObr = 'Y'
      union all
      select 3, coalesce(g.MunObrName, concat_ws(' ', p.Name, g.Name))
        from SpGorod g left join SpGorodPrefix p on p.ID = g.SpGorodPrefix_ID where g.ID = v_town and g.IsMunObr = 'Y'
      union all
      select 4, coalesce(n.MunObrName, concat_ws(' ', p.Name, n.Name))
        from SpNP n left join SpGorodPrefix p on p.ID = n.SpGorodPrefix_ID where n.ID = v_np and n.IsMunObr = 'Y'
    ) x
   order by x.Pos
   limit 1
$$;

-- The same as one value, its plan kept by the connection.
create function public.GetMunObrName(v_area integer, v_town integer, v_np integer)
  returns varchar
  language plpgsql stable
  set plan_cache_mode = force_generic_plan
as $$
begin
  return (select m.Name from core.MunObrNameOf(v_area, v_town, v_np) m);
end
$$;

-- The object tree of a card: its topmost parent (depth 0) and every card below it, each with its depth.
-- A loop of parents ends at 64 levels.
create function public.CardTree(v_id integer) returns table (ID integer, Depth integer)
  language sql stable
as $$
  with recursive up (ID, Parent_ID, Steps) as (
    select a.ID, a.Parent_ID, 0 from Appart a where a.ID = v_id
    union all
    select a.ID, a.Parent_ID, u.Steps + 1 from Appart a join up u on a.ID = u.Parent_ID where u.Steps < 64
  ), down (ID, Depth) as (
    select u.ID, 0 from up u where u.Parent_ID is null or u.Steps = 64
    union all
    select a.ID, d.Depth + 1 from Appart a join down d on a.Parent_ID = d.ID where d.Depth < 64
  )
  select distinct on (down.ID) down.ID, down.Depth from down order by down.ID, down.Depth
$$;
