# Finds MariaDB Connector/C, the client library Qt's MariaDB driver loads
# (Debian: libmariadb-dev), and makes the imported target
# MariaDBClient::MariaDBClient. Tessera uses it on the driver's own handle
# for what Qt SQL does not offer (stopping a statement on the server).
find_path(MariaDBClient_INCLUDE_DIR NAMES mariadb/mysql.h)
find_library(MariaDBClient_LIBRARY NAMES mariadb)
include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(MariaDBClient
  REQUIRED_VARS MariaDBClient_LIBRARY MariaDBClient_INCLUDE_DIR)
if(MariaDBClient_FOUND AND NOT TARGET MariaDBClient::MariaDBClient)
  add_library(MariaDBClient::MariaDBClient UNKNOWN IMPORTED)
  set_target_properties(MariaDBClient::MariaDBClient PROPERTIES
    IMPORTED_LOCATION "${MariaDBClient_LIBRARY}"
    INTERFACE_INCLUDE_DIRECTORIES "${MariaDBClient_INCLUDE_DIR}")
endif()
mark_as_advanced(MariaDBClient_INCLUDE_DIR MariaDBClient_LIBRARY)
