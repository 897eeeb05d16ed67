#pragma once

#include <vector>

namespace tessera {

class TDSField;

// Structure fields referred to by a result field's formula; does not own them.
class TDSFieldList
{
public:
    int Add(TDSField *field)
    {
        m_items.push_back(field);
        return int(m_items.size()) - 1;
    }
    TDSField *Items(int index) const; // EListError on a bad position
    int Count() const { return int(m_items.size()); }
    void Clear() { m_items.clear(); }
    const std::vector<TDSField *> &List() const { return m_items; }

private:
    std::vector<TDSField *> m_items; // Not owned.
};

} // namespace tessera
