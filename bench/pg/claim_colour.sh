#!/usr/bin/env bash
# The claims mark a card asks for on opening (core.GetIskColor), on a database with many claims: 20 000 claims on
# objects spread over the premises, added in a transaction that is rolled back. Beside it, the same marks made by
# a test on the objects' group key (coalesce(Main_ID, ID) = key) as a temporary function: the same rows, read
# through every object. Prints each form's mean ms per call over 200 calls on keys of objects and contracts.
#   bench/pg/claim_colour.sh DB  (PGHOST, PGPORT, PGUSER as for psql)
set -euo pipefail

HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
BIN=$(/usr/lib/postgresql/15/bin/pg_config --bindir 2>/dev/null || echo /usr/lib/postgresql/15/bin)
db=${1:?usage: $0 DB}
export PGOPTIONS="${PGOPTIONS:-} -c jit=off -c client_min_messages=warning"

# the group-key form: the program's text with its objects' test replaced
baseline=$(python3 - "$HERE/../../db/functions/415_claim_colour.sql" <<'PY'
import re, sys
text = open(sys.argv[1], encoding='utf-8').read()
text = text.replace('create function core.GetIskColor', 'create function pg_temp.GroupKeyIskColor')
text, n = re.subn(r'left join SpIskState s on s\.ID = i\.SpIskState_ID\s*\n.*?\)\n  \), d as',
    'join Appart a on a.ID = i.Obj_ID\n      left join SpIskState s on s.ID = i.SpIskState_ID\n'
    '     where coalesce(a.Main_ID, a.ID) = v_mainid\n  ), d as', text, flags=re.S)
assert n == 1, 'the objects test of the function was not found'
print(text)
PY
)

"$BIN/psql" -X -q -v ON_ERROR_STOP=1 -d "$db" <<SQL
begin;
$baseline
insert into Isk (ID, Obj_ID)
  select 5000000 + g, a.ID from (select ID, row_number() over (order by ID) as n from Appart) a
    join generate_series(1, 20000) g on a.n = 1 + (g * 37) % (select count(*) from Appart);
analyze Isk;
create temp table keys as
  (select coalesce(Main_ID, ID) as k from Appart order by ID limit 100)
  union all (select Main_ID from Arenda order by ID limit 100);
do \$\$
declare t timestamptz; r integer; n integer := (select count(*) from keys);
begin
  t := clock_timestamp();
  for r in select pg_temp.GroupKeyIskColor(k) from keys loop end loop;
  raise warning 'group-key test   % ms a call', to_char(extract(epoch from clock_timestamp() - t) * 1000 / n, 'FM990.000');
  t := clock_timestamp();
  for r in select core.GetIskColor(k) from keys loop end loop;
  raise warning 'core.GetIskColor % ms a call', to_char(extract(epoch from clock_timestamp() - t) * 1000 / n, 'FM990.000');
end
\$\$;
rollback;
SQL
