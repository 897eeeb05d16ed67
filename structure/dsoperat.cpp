#include "dsoperat.h"

#include "textroutines.h"

namespace tessera {

int TDSOperat::ValueCount() const
{
    return CountChar(SQLName, '@') - 1;
}

} // namespace tessera
