#!/usr/bin/env bash
# The first page of each register list on a database: the list's text as the client sends it (the
# register item's condition in place of the guard that keeps an unfiltered list from reading, the
# parameters empty), opened as the server opens a read in packets (a cursor in a repeatable-read
# transaction, JIT off as in the program's sessions) and its first 65 rows fetched. Prints, per list,
# the declare and the fetch together in ms, three runs.
#   bench/pg/register_first_pages.sh [--extra-rows] [--plan LIST] [--count] [--whole [--only LIST]] [--keys-first] [--as-user ID]
#                                    [--order "M.COLUMN [Desc], ..." [--table-first]] DB
#   (PGHOST, PGPORT, PGUSER as for psql)
# --extra-rows adds, once, 20 000 claims, 20 000 queue entries, 100 000 payment documents, 100 000 accrual
# identifiers and 20 000 payment operations (the large department has only the demo's), with the
# tables' triggers off for the load; --plan LIST prints that list's cursor plan with the actual rows and
# times of its first page (auto_explain when the cursor closes); --count times instead the count of a list read in
# packets, in the read's transaction: of the text as written (select count(*) from the text), then as the server
# makes it (ListCountText, shared/SqlSkeleton.cpp, through the same program as --table-first); --whole fetches
# every row of the cursor instead of its first page (one run; --only LIST for one list), as moving to the end does;
# --keys-first prints beside each first page its baseline: the page's 65 keys read alone by the list's table, its
# condition and its order (the index's top-N), then the list's text for those keys only, in the same transaction
# (keys + columns, ms, and the first page's ratio to their sum); --as-user ID prints beside each first page the same page
# narrowed to the registers user ID may view, as the server narrows a restricted user's list: by the registers seen
# written in as constants, then (its baseline) by the sub-select of the registers seen that the server sent before;
# --order sorts every list as a click on a column's caption does (the list's order replaced; --only LIST for one list),
# --table-first with it reads the text as the server's cursor reads a sorted list (MainTableSortedFirst,
# shared/SqlSkeleton.cpp, run by build/bench/pg/sorted_first or $ORMEL_SORTED_FIRST): by its main table's columns, the
# table read in that order first; by what its joins give or a column computed of the row, the rows' keys first.
set -euo pipefail

HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
QUERIES=$HERE/../../server/queries
BIN=$(/usr/lib/postgresql/15/bin/pg_config --bindir 2>/dev/null || echo /usr/lib/postgresql/15/bin)
# the server's rewrite of a sorted list's text, built with the benchmarks
SORTED_FIRST=${ORMEL_SORTED_FIRST:-$HERE/../../build/bench/pg/sorted_first}
extra=0; plan=; count=0; whole=0; only=; keys=0; user=; sortby=; first=0; db=
while [ $# -gt 0 ]; do
  case "$1" in
    --extra-rows) extra=1; shift ;;
    --plan) plan=${2:?}; shift 2 ;;
    --count) count=1; shift ;;
    --whole) whole=1; shift ;;
    --only) only=${2:?}; shift 2 ;;
    --keys-first) keys=1; shift ;;
    --as-user) user=${2:?}; shift 2 ;;
    --order) sortby=${2:?}; shift 2 ;;
    --table-first) first=1; shift ;;
    *) db=$1; shift ;;
  esac
done
[ -n "$db" ] || { echo "usage: $0 [--extra-rows] [--plan LIST] [--count] [--whole [--only LIST]] [--keys-first] [--as-user ID] DB" >&2; exit 2; }
fetch="fetch forward 65 from c;"; runs=(1 2 3)
[ "$whole" = 0 ] || { fetch="fetch forward all from c;"; runs=(1); }
export PGOPTIONS="${PGOPTIONS:-} -c jit=off -c client_min_messages=warning"
psql() { "$BIN/psql" -X -q -v ON_ERROR_STOP=1 -d "$db" "$@"; }

# list, text, the register item's condition, the parameters' values; the page's keys alone: the list's table with
# its alias, the rows the text keeps (its own condition, the parameters as given), its order
LISTS=(
  "premises|objects/AppartQry.pg.sql|(M.SpReestr_ID in (2))|PARENT=null|Appart M|M.Parent_ID Is Null|M.FullName, M.ID"
  "premises_all|objects/AppartQry.pg.sql|(M.SpReestr_ID in (2,1,21,61,110,5,8,12))|PARENT=null|Appart M|M.Parent_ID Is Null|M.FullName, M.ID"
  "land|objects/LandQry.pg.sql|(M.SpReestr_ID in (20,82))|Parent=null|Land M|M.Parent_ID Is Null|M.ID"
  "subjects|subjects/UrFizQry.pg.sql|(M.SpReestr_ID in (16,18,17))|Parent=null|UrFiz M|M.Parent_ID Is Null|M.FullName, M.ID"
  "subjects_org|subjects/UrFizQry.pg.sql|(M.SpReestr_ID in (16))|Parent=null|UrFiz M|M.Parent_ID Is Null|M.FullName, M.ID"
  "leases|leases/ArendaQry.sql|(M.SpArDogType_ID in (113))|Parent=null ForObj_ID=null|Arenda M|M.Parent_ID Is Null|M.ID"
  "land_leases|leases/LArendaQry.sql|(M.SpLArDogType_ID in (157))|Parent=null ForObj_ID=null|LArenda M|M.Parent_ID Is Null|M.ID"
  "accrual_ids|payments/UINQry.sql|||UIN M|true|M.ID"
  "payment_docs|payments/UppJournalQry.sql|||UppJournal M|true|M.Dat Desc, M.ID Desc"
  "operations|payments/UPlatOperQry.sql|||UPlatOper M|true|M.DatOper Desc, M.ID Desc"
  "claims|claims_queue_land/IskQry_.sql||ARENDA_ID=-1 OBJ_ID=-1 ZKMAIN_ID=-1 SUBJ_ID=-1|Isk M|true|M.BegDat"
  "queue|claims_queue_land/CitizensManyChildrenQry.sql|(m.SpCMCKind_ID in (190))||CitizensManyChildren M|true|M.Number"
  "queue_kinds|claims_queue_land/CitizensManyChildrenQry.sql|(m.SpCMCKind_ID in (190,191))||CitizensManyChildren M|true|M.Number"
)

# The register column each list's rows are narrowed by for a restricted user (its first not null), as the server's
# catalogue names it; the payment journals' registers are payment registers
declare -A RIGHTS=(
  [premises]="spreestr_id" [premises_all]="spreestr_id" [land]="spreestr_id" [subjects]="spreestr_id"
  [subjects_org]="spreestr_id" [leases]="spardogtype_id mainspardogtype_id"
  [land_leases]="splardogtype_id mainsplardogtype_id" [payment_docs]="unp:spunpreestr_id"
)

# The narrowing of a list for user $user by the register columns $1: "constants" or "subselect".
narrowing() {
  local cols=$1 form=$2 reestr c seen
  if [[ $cols == unp:* ]]; then
    reestr="r.\"${cols#unp:}\""
    if [ "$form" = subselect ]; then
      echo "$reestr in (select v.SpUNPReestr_ID from core.AdmViewableUNPReestrs($user) v)"
    else
      seen=$(psql -At -c "select coalesce(string_agg(SpUNPReestr_ID::text, ','), '') from core.AdmViewableUNPReestrs($user)")
      [ -n "$seen" ] && echo "$reestr = any('{$seen}'::int[])" || echo false
    fi
    return
  fi
  reestr=
  for c in $cols; do reestr+="${reestr:+, }r.\"$c\""; done
  [[ $cols == *" "* ]] && reestr="coalesce($reestr)"
  if [ "$form" = subselect ]; then
    local v="(select v.SpReestr_ID, v.SpBase_ID from core.AdmViewableReestrs($user) v)"
    echo "($reestr, -1) in $v or ($reestr, coalesce(r.\"spbase_id\", -2)) in $v"
    return
  fi
  local all base
  all=$(psql -At -c "select coalesce(string_agg(SpReestr_ID::text, ','), '') from core.AdmViewableReestrs($user) where SpBase_ID = -1")
  base=$(psql -At -c "select coalesce(string_agg('(' || SpReestr_ID || ',' || SpBase_ID || ')', ','), '') from core.AdmViewableReestrs($user) where SpBase_ID <> -1")
  local out=
  [ -n "$all" ] && out="$reestr = any('{$all}'::int[])"
  [ -n "$base" ] && out+="${out:+ or }($reestr, coalesce(r.\"spbase_id\", -2)) in ($base)"
  echo "${out:-false}"
}

# The text with the condition in place of the guard and the parameters replaced by their values (sorted by $sortby
# where given, its main table read in that order first with --table-first).
list_text() {
  local file=$1 cond=$2 params=$3
  python3 - "$QUERIES/$file" "$cond" "$params" "$sortby" "$first" "$SORTED_FIRST" <<'PY'
import re, subprocess, sys
text = open(sys.argv[1], encoding='utf-8').read()
cond = sys.argv[2]
text = re.sub(r'/\*Begin_FetchOptimize\*/.*?/\*End_FetchOptimize\*/', (' And ' + cond) if cond else '', text, flags=re.S)
if sys.argv[4]:
    # the order's markers put around the text's last order where it has none, as the client puts them
    if '/*Begin_Order By*/' not in text:
        text = re.sub(r'(?is)\border\s+by\s[^;]*?(;?\s*)$', r'/*Begin_Order By*//*End_Order By*/\1', text)
    text = re.sub(r'/\*Begin_Order By\*/.*?/\*End_Order By\*/', '/*Begin_Order By*/Order By ' + sys.argv[4] + '/*End_Order By*/',
                  text, flags=re.S)
    if sys.argv[5] == '1':
        text = subprocess.run([sys.argv[6]], input=text, capture_output=True, text=True, check=True).stdout
for p in sys.argv[3].split():
    name, value = p.split('=')
    text = re.sub(r':' + name + r'\b', value, text)
print(text.rstrip().rstrip(';'))
PY
}

if [ "$extra" = 1 ]; then
  psql -o /dev/null <<'SQL'
set session_replication_role = replica;
select setseed(0.5);
insert into Isk (ID, BegDat, Prim)
select 20000000 + g, timestamp '2015-01-01' + (random() * 4000)::int * interval '1 day', 'Иск ' || g
  from generate_series(1, 20000) g;
insert into CitizensManyChildren (ID, UrFiz_ID, SpCMCKind_ID, Number, SpState_ID, DatIn)
select 20000000 + g, (select min(ID) from UrFiz) + g % 1000, 190, 1000 + g, 2, timestamp '2012-01-01' + (g % 4000) * interval '1 day'
  from generate_series(1, 20000) g;
insert into UppJournal (ID, SpUNPReestr_ID, Dat, Summa, INN, Name, PlatNum)
select 20000000 + g, 200, timestamp '2020-01-01' + (random() * 1800)::int * interval '1 day', 1000 + g % 5000, '6100000000',
       'Плательщик ' || g, g::text
  from generate_series(1, 100000) g;
insert into UIN (ID, GUID, Key_ID, Arenda_ID, Subj_ID, UIN)
select 20000000 + x.r, gen_random_uuid(), x.ID, x.Arenda_ID, x.Subj_ID, lpad(x.ID::text, 25, '0')
  from (select n.*, row_number() over (order by n.ID) r from UNachPlat n where n.SpUNPType_ID = 1 order by n.ID limit 100000) x;
insert into UPlatOper (ID, SpUNPReestr_ID, User_ID, DatOper, SpPlatOperType_ID, Prim)
select 20000000 + g, 200, 1, timestamp '2020-01-01' + (random() * 1800 * 24)::int * interval '1 hour', 100, 'Операция ' || g
  from generate_series(1, 20000) g;
analyze Isk; analyze CitizensManyChildren; analyze UppJournal; analyze UIN; analyze UPlatOper;
SQL
fi

for l in "${LISTS[@]}"; do
  IFS='|' read -r name file cond params table own order <<<"$l"
  [ -z "$plan" ] || [ "$plan" = "$name" ] || continue
  [ -z "$only" ] || [ "$only" = "$name" ] || continue
  text=$(list_text "$file" "$cond" "$params")
  if [ -n "$plan" ]; then
    { echo "load 'auto_explain'; set auto_explain.log_analyze = on; set auto_explain.log_min_duration = 0;"
      echo "set client_min_messages = log; begin transaction isolation level repeatable read read only;"
      echo "declare c no scroll cursor for"; echo "$text"; echo "; fetch forward 65 from c; close c; rollback;"; } \
      | psql -o /dev/null 2>&1
    continue
  fi
  times=()
  for i in "${runs[@]}"; do
    if [ "$count" = 1 ]; then
      # as written, then as the server counts it (its own rewrite)
      counted=$(printf '%s' "$text" | "$SORTED_FIRST" --count)
      pair=()
      for form in "select count(*) from (
$text
) ormel_count" "$counted"; do
        out=$({ echo '\timing on'; echo 'begin transaction isolation level repeatable read read only;'
                echo "$form;"; echo 'rollback;'; } | psql -o /dev/null 2>&1) || true
        pair+=("$(echo "$out" | grep -o 'Time: [0-9.]*' | sed -n '2p' | awk '{printf "%.1f", $2}')")
      done
      times+=("${pair[0]}/${pair[1]}")
      continue
    fi
    out=$({ echo '\timing on'; echo 'begin transaction isolation level repeatable read read only;'
            echo 'declare c no scroll cursor for'; echo "$text"; echo ';'; echo "$fetch"; echo 'rollback;'; } \
          | psql -o /dev/null 2>&1) || true
    times+=("$(echo "$out" | grep -o 'Time: [0-9.]*' | sed -n '2,3p' | awk '{s += $2} END {printf "%.1f", s}')")
    if [ "$keys" = 1 ]; then
      where="$own${cond:+ And $cond}"
      byKeys=$(list_text "$file" "${cond:+$cond And }M.ID = Any(string_to_array(:'keys', ',')::int[])" "$params")
      out=$({ echo 'begin transaction isolation level repeatable read read only;'; echo '\timing on'
              echo "select coalesce(string_agg(k.ID::text, ','), '') as keys from (select M.ID from $table where $where order by $order limit 65) k \gset"
              echo 'declare c no scroll cursor for'; echo "$byKeys"; echo ';'; echo "$fetch"; echo 'rollback;'; } \
            | psql -o /dev/null 2>&1) || true
      base=$(echo "$out" | grep -o 'Time: [0-9.]*' | sed -n '1,3p' | awk '{t[NR] = $2} END {printf "%.1f+%.1f", t[1], t[2] + t[3]}')
      times+=("($base)")
    fi
    if [ -n "$user" ] && [ -n "${RIGHTS[$name]:-}" ]; then
      narrowed=()
      for form in constants subselect; do
        out=$({ echo '\timing on'; echo 'begin transaction isolation level repeatable read read only;'
                echo 'declare c no scroll cursor for select * from ('; echo "$text"
                echo ") r where $(narrowing "${RIGHTS[$name]}" $form);"; echo "$fetch"; echo 'rollback;'; } \
              | psql -o /dev/null 2>&1) || true
        narrowed+=("$(echo "$out" | grep -o 'Time: [0-9.]*' | sed -n '2,3p' | awk '{s += $2} END {printf "%.1f", s}')")
      done
      times+=("[user $user: ${narrowed[0]}, before ${narrowed[1]}]")
    fi
  done
  printf '%-14s %s\n' "$name" "${times[*]}"
done
