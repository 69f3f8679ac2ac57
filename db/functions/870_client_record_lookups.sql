-- Small questions the client's service layer asks about one record: an object of the special housing
-- stock, and the current sums of a property and a land lease contract (the sums the contracts carry).

create function public.IsSpecFond(v_obj_id integer, v_dat timestamp default null) returns varchar
  language sql stable
  as $$select core.HasClassification(v_obj_id, v_dat, 'SpecFond', null)$$;

create function public.GetArDogS(v_arenda_id integer, v_dat timestamp) returns numeric
  language sql stable
  as $$select coalesce(a.ArSum, 0) from Arenda a where a.ID = v_arenda_id$$;

create function public.LGetArDogSEx(v_larenda_id integer, v_dat timestamp, v_with_lgot boolean) returns numeric
  language sql stable
  as $$select coalesce(a.ArSum, 0) from LArenda a where a.ID = v_larenda_id$$;
