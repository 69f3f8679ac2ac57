#!/usr/bin/env bash
# The automatic distribution of a statement (LAutoPlatDog) of N payment documents of the demo tenant (its tax
# number, contract 6), on a database as db/load.sh built it, the large one as well: the documents, their import
# and the run added in a transaction that is rolled back. Prints the run's ms and ms per document; the run alone
# of BM_AutoDistributionStoredRunAlone, on a database of any size. With --tenant, the run by payer (LAutoPlatSubj) with
# that tenant keeping its accounts per contract, which distributes each document onto its contract; with --by-number,
# documents that give no payer's tax number but the contract's number.
#   bench/pg/distribution.sh [--tenant | --by-number] DB [N]  (PGHOST, PGPORT, PGUSER as for psql; N 200 unless given)
set -euo pipefail

BIN=$(/usr/lib/postgresql/15/bin/pg_config --bindir 2>/dev/null || echo /usr/lib/postgresql/15/bin)
tenant=
inn="'6106103053'"
dognum=null
case "${1:-}" in
  --tenant) tenant=1; shift ;;
  --by-number) inn=null; dognum="(select DogNum from Arenda where ID = 6)"; shift ;;
esac
db=${1:?usage: $0 [--tenant | --by-number] DB [N]}
n=${2:-200}
if [ -n "$tenant" ]; then
  accounts="update UrFiz set UNP_Ar = 'Y' where btrim(INN) = '6106103053';"
  kind=136
  run="LAutoPlatSubj(200, 991000, 991001, 1, 0, 0, 0, 0, 0, '')"
else
  accounts=
  kind=135
  run="LAutoPlatDog(200, 0, 0, 991000, 0, 0, 991001, 1, 0, 0, 0, 0, 0, '')"
fi
export PGOPTIONS="${PGOPTIONS:-} -c jit=off -c client_min_messages=warning"

"$BIN/psql" -X -q -At -v ON_ERROR_STOP=1 -d "$db" <<SQL
begin;
$accounts
insert into UPlatOper (ID, SpUNPReestr_ID, User_ID, DatOper, SpPlatOperType_ID, FileName)
  values (991000, 200, 1, now(), 110, '"bench.txt"');
insert into UppJournal (ID, SpUNPReestr_ID, UPlatOper_ID, SpPlatState_ID, Dat, DatePost, Summa, INN, DogNum, Name,
                        PlatNum, PlatNazn, KBK, OKATO)
  select gen.GetGenValue('UppJournal'), 200, 991000, 1, date '2024-03-04', date '2024-03-05', 10 + g % 90,
         $inn, $dognum, 'ООО Северный двор', (200000 + g)::text, 'аренда за март', '90211105074040000120', '60000000'
    from generate_series(1, $n) g;
analyze UppJournal;
insert into UPlatOper (ID, SpUNPReestr_ID, User_ID, DatOper, SpPlatOperType_ID) values (991001, 200, 1, now(), $kind);
do \$\$
declare t timestamptz := clock_timestamp(); r record; ms numeric;
begin
  select * into r from $run;
  ms := extract(epoch from clock_timestamp() - t) * 1000;
  raise warning '% documents, % distributed: % ms, % ms a document', $n, r.v_allplat, round(ms, 1), round(ms / $n, 2);
end
\$\$;
rollback;
SQL
