#!/usr/bin/env bash
# Builds a database from nothing: creates it, then applies schema/*.sql, functions/*.sql and
# demo/*.sql of the scripts folder in name order, one transaction per file, and records every file
# in core.DBScriptsApplied. Stops at the first error with the file, the line and the server's message.
#   db/load.sh [--host DIR] [--port N] [--user U] [--scripts DIR] [--build-version TEXT] [--template]
#              [--size large [--seed N]] NAME
# --host is the socket folder (or a host name); --template marks the result as a template database
# that accepts no connections, to be copied with CREATE DATABASE ... TEMPLATE NAME. --size large adds a
# department of a realistic size on top of the demo rows (core.GenerateDepartment, seeded by --seed).
set -euo pipefail

HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
BIN=$(/usr/lib/postgresql/15/bin/pg_config --bindir 2>/dev/null || echo /usr/lib/postgresql/15/bin)

host=${PGHOST:-}; port=${PGPORT:-}; user=${PGUSER:-}
scripts=$HERE; version=; template=0; name=; size=demo; seed=1
die() { printf 'db/load.sh: %s\n' "$*" >&2; exit 1; }

while [ $# -gt 0 ]; do
  case "$1" in
    --host) host=${2:?}; shift 2 ;;
    --port) port=${2:?}; shift 2 ;;
    --user) user=${2:?}; shift 2 ;;
    --scripts) scripts=${2:?}; shift 2 ;;
    --build-version) version=${2:?}; shift 2 ;;
    --template) template=1; shift ;;
    --size) size=${2:?}; shift 2 ;;
    --seed) seed=${2:?}; shift 2 ;;
    -*) die "unknown option $1" ;;
    *) [ -z "$name" ] || die "one database name only"; name=$1; shift ;;
  esac
done
[ -n "$name" ] || die "usage: db/load.sh [--host DIR] [--port N] [--user U] [--scripts DIR] [--template] NAME"
[ -d "$scripts" ] || die "no scripts folder $scripts"
case "$size" in demo|large) ;; *) die "--size is demo or large" ;; esac
[[ "$seed" =~ ^[0-9]+$ ]] || die "--seed is a number"

if [ -z "$version" ]; then
  root=$(cd "$HERE/.." && pwd)
  version=$(sed -n 's/^project(Ormel VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt" 2>/dev/null || true)
  version="${version:-0}-$(git -C "$root" rev-parse --short HEAD 2>/dev/null || echo unknown)"
fi

conn=()
[ -z "$host" ] || conn+=(-h "$host")
[ -z "$port" ] || conn+=(-p "$port")
[ -z "$user" ] || conn+=(-U "$user")
export PGOPTIONS="${PGOPTIONS:-} -c client_min_messages=warning"
psql() { "$BIN/psql" -X -q -v ON_ERROR_STOP=1 "${conn[@]}" "$@"; }

# Names reach SQL only through psql variables, which quote them.
exists=$(psql -d postgres -At -v name="$name" <<'SQL'
select count(*) from pg_database where datname = :'name';
SQL
)
[ "$exists" = 0 ] || die "database \"$name\" exists already; drop it first to build it anew"

# Texts sort by the Russian collation of ICU, the one the client's datasets sort by, so that an
# ORDER BY of the server and a sort in the client give one order.
psql -d postgres -v name="$name" <<'SQL' || die "could not create database \"$name\""
create database :"name" encoding 'UTF8' locale_provider icu icu_locale 'ru-RU' lc_collate 'C.UTF-8' lc_ctype 'C.UTF-8'
  template template0;
SQL

# A half-built database is of no use and would block the next attempt: drop what this run created.
built=0
cleanup() {
  if [ "$built" = 0 ]; then
    psql -d postgres -v name="$name" >/dev/null 2>&1 <<'SQL' || true
drop database if exists :"name" with (force);
SQL
  fi
}
trap cleanup EXIT

count=0
for area in schema functions demo; do
  [ -d "$scripts/$area" ] || continue
  while IFS= read -r file; do
    base=$(basename "$file")
    [[ "$base" =~ ^[0-9]{3}_[A-Za-z0-9_]+\.sql$ ]] || die "$file: script names are NNN_name.sql"
    sum=$(sha256sum "$file" | cut -d' ' -f1)
    # The script and its record commit together; psql names the file and line of a failing statement.
    psql -d "$name" --single-transaction -o /dev/null -f "$file" -f - \
         -v file="$area/$base" -v sum="$sum" -v ver="$version" <<'SQL' \
      || die "stopped at $file; database \"$name\" not created"
insert into core.DBScriptsApplied (FileName, Checksum, BuildVersion) values (:'file', :'sum', :'ver');
SQL
    count=$((count + 1))
  done < <(find "$scripts/$area" -maxdepth 1 -type f -name '*.sql' | LC_ALL=C sort)
done

if [ "$size" = large ]; then
  start=$(date +%s)
  psql -d "$name" -v seed="$seed" <<'SQL' || die "the large department was not generated; database \"$name\" not created"
call core.GenerateDepartment(:seed);
SQL
  echo "large department generated in $(( $(date +%s) - start )) s (seed $seed)"
fi

# Reference tables of a few rows never reach autovacuum's analyze threshold: left without statistics the
# planner takes each for ten pages of rows and plans the penalty walk's checks as loops over the accruals.
psql -d "$name" -c analyze >/dev/null || die "statistics not gathered; database \"$name\" not created"

if [ "$template" = 1 ]; then
  psql -d postgres -v name="$name" <<'SQL'
alter database :"name" with is_template true allow_connections false;
SQL
fi
built=1
echo "database \"$name\" built from $count scripts"
