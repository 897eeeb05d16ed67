#!/usr/bin/env bash
# Whole-process comparison, run by hand: tessera-sql --run --format=csv
# against the engine's own client printing the same statement (sqlite3 -csv,
# psql -A, mariadb -B) on ITEMS of the sample database at scale 250 (about a
# million rows) and on its first 100,000 rows. Prints the best wall time of a
# few runs, taken in turns, and the peak resident size of each (from
# /usr/bin/time), and checks that both print as many rows (on SQLite: the
# same rows).
#
# Usage: bench/compare_clients.sh [ENGINE [BUILD_DIR [RUNS]]]
#   ENGINE: sqlite (default; the file BUILD_DIR/data/dbdemos-250.sqlite,
#   written when missing), postgresql or mariadb (the databases that
#   TESSERA_BENCH_PGSQL_URL and TESSERA_BENCH_MARIADB_URL name, filled by
#   tessera-sampledb --scale=250; the clients reach them on the same socket).
set -euo pipefail
cd "$(dirname "$0")/.."
engine=${1:-sqlite}
build=${2:-build}
runs=${3:-3}
sql_tool=$build/cli/tessera-sql
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The parts of a postgresql:// or mariadb:// URL: user, host or socket, database.
url_part() {
  python3 -c 'import sys, urllib.parse as u
p = u.urlsplit(sys.argv[1])
print({"user": p.username or "", "host": u.unquote(p.hostname and p.netloc.split("@")[-1].rsplit(":", 1)[0] or ""),
       "db": p.path.lstrip("/")}[sys.argv[2]])' "$1" "$2"
}

case $engine in
  sqlite)
    db=$build/data/dbdemos-250.sqlite
    if [ ! -f "$db" ]; then
      echo "Writing the scale-250 sample database into $db"
      nice "$build/cli/tessera-sampledb" --scale=250 "$db"
    fi
    database=sqlite:$db
    dialect=standard
    client=(sqlite3 -csv -header "$db")
    ;;
  postgresql)
    database=${TESSERA_BENCH_PGSQL_URL:?TESSERA_BENCH_PGSQL_URL is not set}
    dialect=postgresql
    client=(psql -X -q -A -F , -P footer=off -h "$(url_part "$database" host)"
            -U "$(url_part "$database" user)" -d "$(url_part "$database" db)" -c)
    ;;
  mariadb)
    database=${TESSERA_BENCH_MARIADB_URL:?TESSERA_BENCH_MARIADB_URL is not set}
    dialect=mysql
    host=$(url_part "$database" host)
    client=(mariadb -B -u "$(url_part "$database" user)")
    if [ "${host:0:1}" = / ]; then client+=(-S "$host"); else client+=(-h "$host"); fi
    client+=("$(url_part "$database" db)" -e)
    ;;
  *)
    echo "unknown engine $engine: sqlite, postgresql or mariadb" >&2
    exit 2
    ;;
esac

# A query on ITEMS with five result fields, without and with a limit on the
# order number (25,000 orders carry about 100,000 items).
query() {
  printf '[Main]\r\nVersion=1.2\r\nMainTable=ITEMS\r\nRFieldCount=5\r\n\r\n[RFields]\r\nCount=5\r\n\r\n'
  local n=1
  for f in OrderNo ItemNo PartNo Qty Discount; do
    printf '[RField%d]\r\nFormula=@1\r\nFields=ITEMS.%s\r\nName=%s\r\nCaption=%s\r\nSorting=0\r\n\r\n' \
      "$n" "$f" "$f" "$f"
    n=$((n + 1))
  done
  printf '[Row]\r\nRowType=1\r\nLinkType=0\r\nRowCount=%d\r\n\r\n' "$1"
  if [ "$1" = 1 ]; then
    printf '[Row1.]\r\nRowType=0\r\nFldName=ITEMS.OrderNo\r\nOperator=LessThan\r\nValue1=125001\r\nValue2=\r\n\r\n'
  fi
}

# A structure with the five ITEMS fields and OrderNo's operation.
structure=$work/items.dbs
{
  printf '[Main]\r\nVersion=1.23\r\nDefaultMainTable=ITEMS\r\n \r\n'
  printf '[Operations]\r\nLessThan=is less than\r\n \r\n'
  printf "[Operation:LessThan]\r\nDisplayName=is less than\r\nSQLName=@f < '@1'\r\nValFormat=\r\nAppliedTypes=3,\r\n \r\n"
  printf '[Tables]\r\nITEMS=ITEMS\r\n \r\n[Table:ITEMS]\r\nAlias=I\r\nLinks=\r\n \r\n[Fields]\r\n'
  for f in OrderNo ItemNo PartNo Qty Discount; do printf 'ITEMS.%s\r\n' "$f"; done
  printf ' \r\n'
  for f in OrderNo ItemNo PartNo Qty Discount; do
    printf '[Field:ITEMS.%s]\r\nFieldName=%s\r\nDisplayName=%s\r\nTableName=ITEMS\r\nEditType=0\r\nFieldType=3\r\nFieldSize=0\r\nOperats=LessThan\r\n \r\n' "$f" "$f" "$f"
  done
} > "$structure"

# One run of a command: its wall time in seconds and peak resident size in
# KB, its output in $work/out.
measure_once() {
  /usr/bin/time -f '%e %M' -o "$work/time" "$@" > "$work/out"
  cat "$work/time"
}

# Keeps the best time and the largest size of a command's runs so far.
best() {
  local name=$1 t m
  read -r t m
  if [ -z "${best_t[$name]:-}" ] || awk "BEGIN{exit !($t < ${best_t[$name]})}"; then best_t[$name]=$t; fi
  if [ "$m" -gt "${best_m[$name]:-0}" ]; then best_m[$name]=$m; fi
}

printf '%-9s %10s %12s %10s %12s %7s\n' rows "client s" "client KB" "tessera s" "tessera KB" ratio
for limited in 1 0; do
  query "$limited" > "$work/q.qry"
  statement=$("$sql_tool" "--dialect=$dialect" "$structure" "$work/q.qry" | tr '\n' ' ')
  # The two take turns, so that both meet the same load of the machine.
  declare -A best_t=() best_m=()
  for _ in $(seq "$runs"); do
    best client < <(measure_once "${client[@]}" "$statement")
    cp "$work/out" "$work/client.csv"
    best tessera < <(measure_once "$sql_tool" --run --format=csv "--database=$database" "$structure" "$work/q.qry")
  done
  ct=${best_t[client]} cm=${best_m[client]} tt=${best_t[tessera]} tm=${best_m[tessera]}
  rows=$(($(wc -l < "$work/out") - 1))
  if [ "$engine" = sqlite ]; then
    # tessera-sql ends csv lines with CR LF (RFC 4180), the shell with LF.
    if ! tr -d '\r' < "$work/out" | cmp -s - "$work/client.csv"; then
      echo "The outputs differ:"
      diff <(head -5 "$work/client.csv") <(head -5 "$work/out" | tr -d '\r') || true
    fi
  elif [ "$rows" -ne $(($(wc -l < "$work/client.csv") - 1)) ]; then
    echo "The row counts differ: $rows and $(($(wc -l < "$work/client.csv") - 1))"
  fi
  printf '%-9s %10s %12s %10s %12s %7s\n' "$rows" "$ct" "$cm" "$tt" "$tm" \
    "$(awk "BEGIN{printf \"%.2f\", $tt / $ct}")"
done
