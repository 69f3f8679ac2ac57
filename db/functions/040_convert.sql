-- Convert(type, value [, style]) with the target type as text, as the query texts write it
-- (Convert('varchar(10)', a.Dat, 104)). The result is the value's text in the target type: strings
-- as formatted by the style, numbers and dates in their canonical form, ready for a cast.

-- The to_char pattern of a date style; the second column is the pattern for a date without time.
create table core.ConvertDateStyle (
  Style       integer primary key,
  Pattern     text not null,
  DatePattern text not null
);
insert into core.ConvertDateStyle (Style, Pattern, DatePattern) values
  (1, 'MM/DD/YY', 'MM/DD/YY'),        (101, 'MM/DD/YYYY', 'MM/DD/YYYY'),
  (2, 'YY.MM.DD', 'YY.MM.DD'),        (102, 'YYYY.MM.DD', 'YYYY.MM.DD'),
  (3, 'DD/MM/YY', 'DD/MM/YY'),        (103, 'DD/MM/YYYY', 'DD/MM/YYYY'),
  (4, 'DD.MM.YY', 'DD.MM.YY'),        (104, 'DD.MM.YYYY', 'DD.MM.YYYY'),
  (5, 'DD-MM-YY', 'DD-MM-YY'),        (105, 'DD-MM-YYYY', 'DD-MM-YYYY'),
  (8, 'HH24:MI:SS', 'HH24:MI:SS'),    (108, 'HH24:MI:SS', 'HH24:MI:SS'),
  (10, 'MM-DD-YY', 'MM-DD-YY'),       (110, 'MM-DD-YYYY', 'MM-DD-YYYY'),
  (11, 'YY/MM/DD', 'YY/MM/DD'),       (111, 'YYYY/MM/DD', 'YYYY/MM/DD'),
  (12, 'YYMMDD', 'YYMMDD'),           (112, 'YYYYMMDD', 'YYYYMMDD'),
  (20, 'YYYY-MM-DD HH24:MI:SS', 'YYYY-MM-DD'), (120, 'YYYY-MM-DD HH24:MI:SS', 'YYYY-MM-DD'),
  (21, 'YYYY-MM-DD HH24:MI:SS.MS', 'YYYY-MM-DD'), (121, 'YYYY-MM-DD HH24:MI:SS.MS', 'YYYY-MM-DD'),
  (23, 'YYYY-MM-DD', 'YYYY-MM-DD'),
  (126, 'YYYY-MM-DD"T"HH24:MI:SS.MS', 'YYYY-MM-DD');

-- A date-time as text in a style; style 0 (and 100) is 'Jan  5 2020  1:05PM'.
create function core.DateToStyleText(d timestamp, style integer, is_date boolean) returns text
  language plpgsql stable parallel safe
as $$
declare
  p text;
begin
  if style in (0, 100) then
    return to_char(d, 'Mon ') || lpad(extract(day from d)::text, 2) || to_char(d, ' YYYY')
      || case when is_date then '' else ' ' || lpad(to_char(d, 'FMHH12'), 2) || to_char(d, ':MIAM') end;
  end if;
  select case when is_date then cs.DatePattern else cs.Pattern end into p from core.ConvertDateStyle cs where cs.Style = DateToStyleText.style;
  if p is null then
    raise exception 'Недопустимый стиль преобразования даты: %', style using errcode = '22023';
  end if;
  return to_char(d, p);
end
$$;

-- A float as text with at most 6 significant digits, exponent form for very large or small values.
create function core.FloatToText(x double precision) returns text
  language plpgsql immutable parallel safe
as $$
declare
  e integer;
  m numeric;
begin
  if x = 0 then
    return '0';
  end if;
  e := floor(log(abs(x)::numeric));
  m := round(x::numeric / power(10::numeric, e), 5);
  if abs(m) >= 10 then
    m := m / 10;
    e := e + 1;
  end if;
  if e < -4 or e >= 6 then
    return trim_scale(m)::text || 'e' || case when e < 0 then '-' else '+' end || lpad(abs(e)::text, 3, '0');
  end if;
  return trim_scale(round(x::numeric, 5 - e))::text;
end
$$;

create function core.ConvertValue(target text, v anyelement, style integer) returns text
  language plpgsql stable parallel safe
as $$
declare
  t text := lower(regexp_replace(target, '\s+', '', 'g'));
  base text := regexp_replace(t, '\(.*$', '');
  args text[] := regexp_match(t, '\(([^)]*)\)');
  n1 integer;
  n2 integer;
  kind text;
  s text;
  ts timestamp;
  num numeric;
  p text;
begin
  if v is null or style is null then
    return null;
  end if;
  if args is not null and args[1] <> 'max' then
    n1 := split_part(args[1], ',', 1)::integer;
    n2 := nullif(split_part(args[1], ',', 2), '')::integer;
  end if;
  -- What the value is: a date, a date-time, a number, a float or text.
  kind := case
    when pg_typeof(v) = 'date'::regtype then 'date'
    when pg_typeof(v) in ('timestamp'::regtype, 'timestamptz'::regtype, 'datetime'::regtype, 'smalldatetime'::regtype) then 'timestamp'
    when pg_typeof(v) in ('double precision'::regtype, 'real'::regtype) then 'float'
    when pg_typeof(v) in ('integer'::regtype, 'bigint'::regtype, 'smallint'::regtype, 'numeric'::regtype, 'tinyint'::regtype) then 'number'
    when pg_typeof(v) = 'boolean'::regtype then 'boolean'
    else 'text' end;

  case
    when base in ('varchar', 'nvarchar', 'char', 'nchar', 'text', 'ntext') then
      s := case kind
        when 'date' then core.DateToStyleText(v::text::timestamp, style, true)
        when 'timestamp' then core.DateToStyleText(v::text::timestamp, style, false)
        when 'float' then core.FloatToText(v::text::double precision)
        when 'boolean' then case when v::text::boolean then '1' else '0' end
        else v::text end;
      if base in ('varchar', 'nvarchar', 'char', 'nchar') then
        n1 := coalesce(n1, case when args is null then 30 end);
        if n1 is not null then
          s := left(s, n1);
          if base in ('char', 'nchar') then
            s := rpad(s, n1);
          end if;
        end if;
      end if;
      return s;
    when base in ('int', 'integer', 'bigint', 'smallint', 'tinyint', 'bit') then
      if kind in ('date', 'timestamp') then
        raise exception 'Преобразование даты в % не поддерживается', base using errcode = '42846';
      end if;
      if kind = 'text' then
        num := trim(v::text)::bigint;  -- '12.5' is refused, as a whole number is expected
      elsif kind = 'boolean' then
        num := case when v::text::boolean then 1 else 0 end;
      else
        num := trunc(v::text::numeric);
      end if;
      case base
        when 'int', 'integer' then return num::integer::text;
        when 'smallint' then return num::smallint::text;
        when 'tinyint' then return num::smallint::tinyint::text;
        when 'bit' then return case when num = 0 then '0' else '1' end;
        else return num::bigint::text;
      end case;
    when base in ('numeric', 'decimal', 'money') then
      if kind in ('date', 'timestamp') then
        raise exception 'Преобразование даты в % не поддерживается', base using errcode = '42846';
      end if;
      num := trim(v::text)::numeric;
      if base = 'money' then
        n1 := 19;
        n2 := 4;
      end if;
      -- numeric(p, s) rounds to s decimals; numeric alone is numeric(18, 0)
      n1 := coalesce(n1, 18);
      n2 := coalesce(n2, 0);
      num := round(num, n2);
      if abs(num) >= power(10::numeric, n1 - n2) then
        raise exception 'Переполнение при преобразовании % в %', v, target using errcode = '22003';
      end if;
      return num::text;
    when base in ('float', 'real') then
      if kind in ('date', 'timestamp') then
        raise exception 'Преобразование даты в % не поддерживается', base using errcode = '42846';
      end if;
      return case when base = 'real' then trim(v::text)::real::text else trim(v::text)::double precision::text end;
    when base in ('datetime', 'smalldatetime', 'datetime2', 'date') then
      if kind in ('date', 'timestamp') then
        ts := v::text::timestamp;
      elsif kind in ('number', 'float') then
        -- a number counts days from 1900-01-01
        ts := timestamp '1900-01-01' + v::text::double precision * interval '1 day';
      else
        s := trim(v::text);
        -- text in a date style is read by that style's pattern, anything else as a date-time literal
        select cs.Pattern into p from core.ConvertDateStyle cs where cs.Style = ConvertValue.style and ConvertValue.style in (2, 3, 4, 12, 102, 103, 104, 112);
        ts := case when p is null then s::timestamp else to_timestamp(s, p)::timestamp end;
      end if;
      case base
        when 'date' then return ts::date::text;
        when 'smalldatetime' then return date_trunc('minute', ts + interval '30 seconds')::text;
        else return ts::text;
      end case;
    else
      raise exception 'Неизвестный тип преобразования: %', target using errcode = '42704';
  end case;
end
$$;
create function public.Convert(target text, v anyelement, style integer default 0) returns text
  language sql stable parallel safe
  as 'select core.ConvertValue(target, v, style)';
-- Literals and text columns come here, since a literal cannot settle the polymorphic form.
create function public.Convert(target text, v text, style integer default 0) returns text
  language sql stable parallel safe
  as 'select core.ConvertValue(target, v, style)';
