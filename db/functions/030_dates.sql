-- Date functions under the names the query texts use. Date parts are given as text ('dd', 'month',
-- ...); a date or a literal stands for midnight of that day.

-- First day of the week for DatePart's week and weekday: 1 Monday .. 7 Sunday. Monday, as the
-- register's users count weeks.
create function public.DateFirst() returns integer
  language sql immutable parallel safe
  as 'select 1';

-- The canonical name of a date part: year, quarter, month, dayofyear, day, week, weekday, hour,
-- minute, second, millisecond.
create function core.DatePartName(part text) returns text
  language plpgsql immutable parallel safe
as $$
begin
  case lower(trim(part))
    when 'year', 'yy', 'yyyy' then return 'year';
    when 'quarter', 'qq', 'q' then return 'quarter';
    when 'month', 'mm', 'm' then return 'month';
    when 'dayofyear', 'dy', 'y' then return 'dayofyear';
    when 'day', 'dd', 'd' then return 'day';
    when 'week', 'wk', 'ww' then return 'week';
    when 'weekday', 'dw', 'w' then return 'weekday';
    when 'hour', 'hh' then return 'hour';
    when 'minute', 'mi', 'n' then return 'minute';
    when 'second', 'ss', 's' then return 'second';
    when 'millisecond', 'ms' then return 'millisecond';
    else
      raise exception 'Неизвестная часть даты: %', part using errcode = '22023';
  end case;
end
$$;

create function public.GetDate() returns timestamp
  language sql stable parallel safe
  as 'select localtimestamp';

-- Today's date without time of day.
create function public.GetTekDate() returns date
  language sql stable parallel safe
  as 'select current_date';

-- Day of the week, 1 for the DateFirst() day.
create function core.WeekdayNumber(d timestamp) returns integer
  language sql immutable parallel safe
  as 'select ((extract(isodow from d)::integer - public.DateFirst() + 7) % 7) + 1';

create function public.DatePart(part text, d timestamp) returns integer
  language plpgsql immutable parallel safe
as $$
declare
  jan1 timestamp;
begin
  if d is null then
    return null;
  end if;
  case core.DatePartName(part)
    when 'year' then return extract(year from d);
    when 'quarter' then return extract(quarter from d);
    when 'month' then return extract(month from d);
    when 'dayofyear' then return extract(doy from d);
    when 'day' then return extract(day from d);
    when 'week' then
      -- Week 1 holds January 1; a new week starts on every DateFirst() day.
      jan1 := date_trunc('year', d);
      return (extract(doy from d)::integer - 1 + core.WeekdayNumber(jan1) - 1) / 7 + 1;
    when 'weekday' then return core.WeekdayNumber(d);
    when 'hour' then return extract(hour from d);
    when 'minute' then return extract(minute from d);
    when 'second' then return floor(extract(second from d));
    when 'millisecond' then return floor(extract(milliseconds from d))::integer % 1000;
  end case;
end
$$;
create function public.DatePart(part text, d text) returns integer
  language sql stable parallel safe
  as 'select public.DatePart(part, d::timestamp)';

create function public.Day(d timestamp) returns integer
  language sql immutable strict parallel safe
  as 'select extract(day from d)::integer';
create function public.Day(d text) returns integer
  language sql stable strict parallel safe
  as 'select extract(day from d::timestamp)::integer';
create function public.Month(d timestamp) returns integer
  language sql immutable strict parallel safe
  as 'select extract(month from d)::integer';
create function public.Month(d text) returns integer
  language sql stable strict parallel safe
  as 'select extract(month from d::timestamp)::integer';
create function public.Year(d timestamp) returns integer
  language sql immutable strict parallel safe
  as 'select extract(year from d)::integer';
create function public.Year(d text) returns integer
  language sql stable strict parallel safe
  as 'select extract(year from d::timestamp)::integer';

-- d moved by n whole parts (a fraction of n is dropped). Months keep their day where it exists and
-- fall back to the month's last day otherwise.
create function public.DateAdd(part text, n double precision, d timestamp) returns timestamp
  language plpgsql immutable parallel safe
as $$
declare
  k integer;
begin
  if n is null or d is null then
    return null;
  end if;
  k := trunc(n);
  case core.DatePartName(part)
    when 'year' then return d + make_interval(years => k);
    when 'quarter' then return d + make_interval(months => 3 * k);
    when 'month' then return d + make_interval(months => k);
    when 'dayofyear', 'day', 'weekday' then return d + make_interval(days => k);
    when 'week' then return d + make_interval(weeks => k);
    when 'hour' then return d + k * interval '1 hour';
    when 'minute' then return d + k * interval '1 minute';
    when 'second' then return d + k * interval '1 second';
    when 'millisecond' then return d + k * interval '1 millisecond';
  end case;
end
$$;
create function public.DateAdd(part text, n double precision, d text) returns timestamp
  language sql stable parallel safe
  as 'select public.DateAdd(part, n, d::timestamp)';

-- The number of part boundaries crossed from a to b: midnights for days, 1 January for years,
-- Sundays for weeks, and so on; negative when b is before a.
create function public.DateDiff(part text, a timestamp, b timestamp) returns integer
  language plpgsql immutable parallel safe
as $$
declare
  r bigint;
begin
  if a is null or b is null then
    return null;
  end if;
  case core.DatePartName(part)
    when 'year' then
      r := extract(year from b) - extract(year from a);
    when 'quarter' then
      r := (extract(year from b) * 4 + extract(quarter from b)) - (extract(year from a) * 4 + extract(quarter from a));
    when 'month' then
      r := (extract(year from b) * 12 + extract(month from b)) - (extract(year from a) * 12 + extract(month from a));
    when 'dayofyear', 'day', 'weekday' then
      r := b::date - a::date;
    when 'week' then
      -- 1899-12-31 is a Sunday: weeks are counted from Sunday whatever DateFirst() says.
      r := floor((b::date - date '1899-12-31') / 7.0) - floor((a::date - date '1899-12-31') / 7.0);
    when 'hour' then
      r := floor(extract(epoch from b) / 3600) - floor(extract(epoch from a) / 3600);
    when 'minute' then
      r := floor(extract(epoch from b) / 60) - floor(extract(epoch from a) / 60);
    when 'second' then
      r := floor(extract(epoch from b)) - floor(extract(epoch from a));
    when 'millisecond' then
      r := floor(extract(epoch from b) * 1000) - floor(extract(epoch from a) * 1000);
  end case;
  return r::integer;
end
$$;
create function public.DateDiff(part text, a text, b text) returns integer
  language sql stable parallel safe
  as 'select public.DateDiff(part, a::timestamp, b::timestamp)';
