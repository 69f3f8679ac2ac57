-- The quick-search texts of every record, as switching the search on computes them: the rows above
-- were written in an order the triggers cannot follow (an address before its card's balance holder ...).
SELECT public.QuickFilterEnable(true);
