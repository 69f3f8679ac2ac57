-- IsNull(value, replacement): the replacement when the value is null. The two arguments meet in
-- their common type, so IsNull(a.Name, ''), IsNull(a.EndDat, '30000101'::Date) and IsNull(x, 0)
-- all resolve; two bare literals give text.
create function public.IsNull(v anycompatible, replacement anycompatible) returns anycompatible
  language sql immutable parallel safe
  as 'select coalesce(v, replacement)';
