#pragma once

#include <tessera/boundvalue.h>

#include <string>
#include <vector>

namespace tessera {

class LocaleServices;
class SqlDialect;
class TDSField;
class TDSOperat;

// ConditionText (values null) or BoundConditionText (values given) written
// over out, so that a build reuses one line's storage instead of making a
// string per condition and copying it. On an exception out holds a part.
void WriteConditionText(std::string &out, const TDSOperat &operat, const TDSField &field,
                        const std::string &value1, const std::string &value2,
                        const SqlDialect &dialect, const LocaleServices &locale,
                        std::vector<BoundValue> *values);

} // namespace tessera
