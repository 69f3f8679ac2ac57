-- String concatenation with "+" as the query texts write it: text + text, null when either side is
-- null. Varchar, char and literals resolve to it; numbers and dates keep their own "+".
create function public.TextConcat(a text, b text) returns text
  language sql immutable strict parallel safe
  as 'select a || b';

create operator public.+ (leftarg = text, rightarg = text, function = public.TextConcat);
