#pragma once

#include <string_view>

namespace tessera {

/// True for a keyword of standard SQL, SQLite, PostgreSQL or MariaDB, in any
/// ASCII letter case ("order", "User", "key"). One list for the three
/// engines, so that names are written alike wherever a database lives;
/// quoting a word that one engine would take unquoted does no harm.
bool IsSqlKeyword(std::string_view word);

} // namespace tessera
