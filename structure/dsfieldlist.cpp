/*
 * Bounds-checked access to the formula's fields: a bad position throws EListError.
 */
#include <tessera/dsfieldlist.h>

#include <tessera/exceptions.h>

namespace tessera {

TDSField *TDSFieldList::Items(int index) const
{
    if (index < 0 || index >= Count())
        throw EListError(index);
    return m_items[std::size_t(index)];
}

} // namespace tessera
