/*
 * Tells whether a word is an SQL keyword by looking it up, ignoring letter case, in a single
 * sorted table. The table is a union over the supported engines and standard SQL, so a word
 * reserved in only one of them still counts. The lookup is a binary search over a compile-time
 * array, costing a handful of comparisons and no allocation beyond the lowered copy of the word.
 */
#include <tessera/sqlkeywords.h>

#include <algorithm>
#include <cctype>
#include <iterator>

namespace tessera {

namespace {

// The union of the engines' keywords and standard SQL's reserved words, in
// lower case and sorted for the binary search.
constexpr std::string_view Keywords[] = {
    "abort", "absolute", "accessible", "action", "add", "after", "all", "allocate", "alter",
    "always", "analyse", "analyze", "and", "any", "are", "array", "as", "asc", "asensitive",
    "assertion", "asymmetric", "at", "attach", "authorization", "autoincrement", "avg", "before",
    "begin", "between", "bigint", "binary", "bit", "bit_length", "blob", "boolean", "both", "by",
    "call", "cascade", "cascaded", "case", "cast", "catalog", "change", "char", "char_length",
    "character", "character_length", "check", "close", "coalesce", "collate", "collation",
    "column", "commit", "concurrently", "condition", "conflict", "connect", "connection",
    "constraint", "constraints", "continue", "convert", "corresponding", "count", "create",
    "cross", "current", "current_catalog", "current_date", "current_role", "current_schema",
    "current_time", "current_timestamp", "current_user", "cursor", "database", "databases", "date",
    "day", "day_hour", "day_microsecond", "day_minute", "day_second", "deallocate", "dec",
    "decimal", "declare", "default", "deferrable", "deferred", "delayed", "delete",
    "delete_domain_id", "desc", "describe", "descriptor", "detach", "deterministic", "diagnostics",
    "disconnect", "distinct", "distinctrow", "div", "do", "do_domain_ids", "domain", "double",
    "drop", "dual", "each", "else", "elseif", "enclosed", "end", "escape", "escaped", "except",
    "exclude", "exclusive", "exec", "execute", "exists", "exit", "explain", "external", "extract",
    "fail", "false", "fetch", "filter", "first", "float", "float4", "float8", "following", "for",
    "force", "foreign", "found", "freeze", "from", "full", "fulltext", "general", "generated",
    "get", "glob", "global", "go", "goto", "grant", "greatest", "group", "grouping", "groups",
    "having", "high_priority", "hour", "hour_microsecond", "hour_minute", "hour_second",
    "identity", "if", "ignore", "ignore_domain_ids", "ignore_server_ids", "ilike", "immediate",
    "in", "index", "indexed", "indicator", "infile", "initially", "inner", "inout", "input",
    "insensitive", "insert", "instead", "int", "int1", "int2", "int3", "int4", "int8", "integer",
    "intersect", "interval", "into", "is", "isnull", "isolation", "iterate", "join", "key", "keys",
    "kill", "language", "last", "lateral", "leading", "least", "leave", "left", "level", "like",
    "limit", "linear", "lines", "load", "local", "localtime", "localtimestamp", "lock", "long",
    "longblob", "longtext", "loop", "low_priority", "lower", "master_heartbeat_period",
    "master_ssl_verify_server_cert", "match", "materialized", "max", "maxvalue", "mediumblob",
    "mediumint", "mediumtext", "middleint", "min", "minute", "minute_microsecond", "minute_second",
    "mod", "modifies", "module", "month", "names", "national", "natural", "nchar", "next", "no",
    "no_write_to_binlog", "none", "normalize", "not", "nothing", "notnull", "null", "nullif",
    "nulls", "numeric", "octet_length", "of", "offset", "on", "only", "open", "optimize", "option",
    "optionally", "or", "order", "others", "out", "outer", "outfile", "output", "over", "overlaps",
    "overlay", "pad", "page_checksum", "parse_vcol_expr", "partial", "partition", "placing",
    "plan", "position", "pragma", "preceding", "precision", "prepare", "preserve", "primary",
    "prior", "privileges", "procedure", "public", "purge", "query", "raise", "range", "read",
    "read_write", "reads", "real", "recursive", "ref_system_id", "references", "regexp", "reindex",
    "relative", "release", "rename", "repeat", "replace", "require", "resignal", "restrict",
    "return", "returning", "revoke", "right", "rlike", "rollback", "row", "row_number", "rows",
    "savepoint", "schema", "schemas", "scroll", "second", "second_microsecond", "section",
    "select", "sensitive", "separator", "session", "session_user", "set", "setof", "show",
    "signal", "similar", "size", "slow", "smallint", "some", "space", "spatial", "specific", "sql",
    "sql_big_result", "sql_calc_found_rows", "sql_small_result", "sqlcode", "sqlerror",
    "sqlexception", "sqlstate", "sqlwarning", "ssl", "starting", "stats_auto_recalc",
    "stats_persistent", "stats_sample_pages", "straight_join", "substring", "sum", "symmetric",
    "system_user", "table", "tablesample", "temp", "temporary", "terminated", "then", "ties",
    "time", "timestamp", "timezone_hour", "timezone_minute", "tinyblob", "tinyint", "tinytext",
    "to", "trailing", "transaction", "translate", "translation", "treat", "trigger", "trim",
    "true", "unbounded", "undo", "union", "unique", "unknown", "unlock", "unsigned", "update",
    "upper", "usage", "use", "user", "using", "utc_date", "utc_time", "utc_timestamp", "vacuum",
    "value", "values", "varbinary", "varchar", "varcharacter", "variadic", "varying", "verbose",
    "view", "virtual", "when", "whenever", "where", "while", "window", "with", "without", "work",
    "write", "xmlattributes", "xmlconcat", "xmlelement", "xmlexists", "xmlforest", "xmlnamespaces",
    "xmlparse", "xmlpi", "xmlroot", "xmlserialize", "xmltable", "xor", "year", "year_month",
    "zerofill", "zone",
};

} // namespace

// Matches whole words only. Select finds select, while selected or sel return false, because
// binary_search needs equality and does no prefix matching.
bool IsSqlKeyword(std::string_view word)
{
    // Checked at compile time, so a word added out of order breaks the build instead of making
    // lookups silently miss. Order is by byte value, so an underscore or a digit sorts before any
    // lowercase letter: bit comes before bit_length, and int before int1 and integer.
    static_assert(std::is_sorted(std::begin(Keywords), std::end(Keywords)));
    // The word is lowered in a copy because the table holds only lower case; the argument itself
    // is left unchanged.
    std::string lower(word);
    // The cast to unsigned char keeps bytes above 127 from reaching tolower as negative values,
    // which it does not accept. In the default C locale only A to Z change, so bytes of non-ASCII
    // text pass through unchanged and never match.
    for (char &c : lower)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    // The lowered copy is compared as a string_view, the same byte ordering the sort check uses,
    // so the search and the compile-time assertion agree.
    return std::binary_search(std::begin(Keywords), std::end(Keywords), std::string_view(lower));
}

} // namespace tessera
