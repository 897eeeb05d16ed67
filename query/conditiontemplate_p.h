#pragma once

#include <tessera/boundvalue.h>

#include <memory>
#include <string>
#include <vector>

namespace tessera {

class LocaleServices;
class SqlDialect;
class TDSField;
class TDSOperat;

// Writes condition lines as ConditionText (values null) or
// BoundConditionText (values given) do, over out, so that a build reuses one
// line's storage instead of making a string per condition. Each operation's
// template is read once per kind of field, not once per condition.
//
// Not supported: changing an operation's template, or destroying the
// operation, while the object is in use; it lives for one build.
class ConditionTemplates
{
public:
    ConditionTemplates();
    ConditionTemplates(const ConditionTemplates &) = delete;
    ConditionTemplates &operator=(const ConditionTemplates &) = delete;
    ~ConditionTemplates();

    // On an exception out holds a part of the line.
    void Write(std::string &out, const TDSOperat &operat, const TDSField &field,
               const std::string &value1, const std::string &value2, const SqlDialect &dialect,
               const LocaleServices &locale, std::vector<BoundValue> *values);

    struct Prepared;

private:
    std::vector<std::unique_ptr<Prepared>> m_prepared;
};

} // namespace tessera
