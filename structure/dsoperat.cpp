#include <tessera/dsoperat.h>

#include <tessera/textroutines.h>

namespace tessera {

int TDSOperat::ValueCount() const
{
    return CountChar(SQLName, '@') - 1;
}

} // namespace tessera
