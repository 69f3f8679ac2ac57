-- A filter value the client writes as its UTF-8 bytes in hexadecimal (FilterLiteral), for a value
-- that holds a comment mark, a line break or a word the dialect rewrite would change: no character of
-- the written form can end a literal or a comment.
create function public.FilterText(v_hex text) returns text
  language sql immutable strict parallel safe
  as $$ select convert_from(decode(v_hex, 'hex'), 'UTF8') $$;
