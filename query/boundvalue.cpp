/*
 * Maps each BoundValueType to a lowercase name such as "datetime".
 */
#include <tessera/boundvalue.h>

namespace tessera {

const char *BoundValueTypeName(BoundValueType type)
{
    switch (type) {
    case BoundValueType::Text:
        return "text";
    case BoundValueType::Integer:
        return "integer";
    case BoundValueType::Real:
        return "real";
    case BoundValueType::Date:
        return "date";
    case BoundValueType::Time:
        return "time";
    case BoundValueType::DateTime:
        return "datetime";
    }
    // A value matching no case of the switch is named "text".
    return "text";
}

} // namespace tessera
