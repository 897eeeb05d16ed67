#!/bin/sh
# Fails when a translation catalogue is not complete for the sources as they
# are: lupdate brings a copy of each catalogue up to date, and every text that
# is new (unfinished) or no longer in the sources (vanished, obsolete) is named.
#   check_translations.sh LUPDATE SOURCES_LIST WORK_DIR CATALOGUE.ts...
set -eu
lupdate=$1
sources=$2
work=$3
shift 3
mkdir -p "$work"
status=0
for catalogue in "$@"; do
  name=$(basename "$catalogue")
  copy="$work/$name"
  cp "$catalogue" "$copy"
  "$lupdate" -silent -locations none "@$sources" -ts "$copy"
  report=$(awk -v file="$name" '
    function unescape(t) {
      gsub(/&lt;/, "<", t); gsub(/&gt;/, ">", t); gsub(/&quot;/, "\"", t)
      gsub(/&apos;/, "\047", t); gsub(/&amp;/, "\\&", t)
      return t
    }
    /<name>/ { context = $0; sub(/.*<name>/, "", context); sub(/<\/name>.*/, "", context) }
    /<source>/ {
      source = $0; sub(/.*<source>/, "", source)
      if (source ~ /<\/source>/) sub(/<\/source>.*/, "", source); else source = source "..."
    }
    /<translation[ >]/ {
      kind = ""
      if ($0 ~ /type="unfinished"/) kind = "has no translation (new or changed in the sources)"
      else if ($0 ~ /type="vanished"/ || $0 ~ /type="obsolete"/) kind = "is no longer in the sources"
      if (kind != "")
        printf "%s: [%s] \"%s\" %s\n", file, context, unescape(source), kind
    }
  ' "$copy")
  if [ -n "$report" ]; then
    printf '%s\n' "$report" >&2
    status=1
  fi
done
if [ "$status" -ne 0 ]; then
  echo "Translate the texts above in the catalogues in translations/ (cmake --build build --target update_translations, then Qt Linguist), and remove the entries no longer in the sources." >&2
fi
exit "$status"
