#!/usr/bin/env bash
# Whole-process comparison, run by hand: tessera-sql --run --format=csv
# against the sqlite3 shell printing the same statement with -csv, on the
# same file: ITEMS of the sample database at scale 250 (about a million rows)
# and its first 100,000 rows. Prints the best wall time of a few runs and the
# peak resident size of each (from /usr/bin/time), and checks that both print
# the same rows.
#
# Usage: bench/compare_sqlite3.sh [BUILD_DIR [RUNS]]   (default: build 3)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
runs=${2:-3}
sql_tool=$build/cli/tessera-sql
db=$build/data/dbdemos-250.sqlite
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if [ ! -f "$db" ]; then
  echo "Writing the scale-250 sample database into $db"
  nice "$build/cli/tessera-sampledb" --scale=250 "$db"
fi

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

# Best wall time in seconds and the peak resident size in KB of a command.
measure() {
  local best="" rss=0
  for _ in $(seq "$runs"); do
    /usr/bin/time -f '%e %M' -o "$work/time" "$@" > "$work/out"
    read -r t m < "$work/time"
    if [ -z "$best" ] || awk "BEGIN{exit !($t < $best)}"; then best=$t; fi
    [ "$m" -gt "$rss" ] && rss=$m
  done
  echo "$best $rss"
}

printf '%-9s %10s %12s %10s %12s %7s\n' rows "sqlite3 s" "sqlite3 KB" "tessera s" "tessera KB" ratio
for limited in 1 0; do
  query "$limited" > "$work/q.qry"
  statement=$("$sql_tool" "$structure" "$work/q.qry" | tr '\n' ' ')
  read -r st sm < <(measure sqlite3 -csv -header "$db" "$statement")
  cp "$work/out" "$work/sqlite3.csv"
  read -r tt tm < <(measure "$sql_tool" --run --format=csv "--database=sqlite:$db" "$structure" "$work/q.qry")
  rows=$(($(wc -l < "$work/out") - 1))
  # tessera-sql ends csv lines with CR LF (RFC 4180), the shell with LF.
  if ! tr -d '\r' < "$work/out" | cmp -s - "$work/sqlite3.csv"; then
    echo "The outputs differ:"
    diff <(head -5 "$work/sqlite3.csv") <(head -5 "$work/out" | tr -d '\r') || true
  fi
  printf '%-9s %10s %12s %10s %12s %7s\n' "$rows" "$st" "$sm" "$tt" "$tm" \
    "$(awk "BEGIN{printf \"%.2f\", $tt / $st}")"
done
