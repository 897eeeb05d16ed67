#pragma once

#include <vector>

namespace tessera {

class TDSField;

/// Structure fields referred to by a result field's formula, in formula
/// order ("@1" is position 0). Does not own the fields.
class TDSFieldList
{
public:
    /// Appends the field (not owned) and returns its position.
    int Add(TDSField *field)
    {
        m_items.push_back(field);
        return int(m_items.size()) - 1;
    }
    /// The field at that position; throws EListError on a bad position.
    TDSField *Items(int index) const;
    /// Number of fields.
    int Count() const { return int(m_items.size()); }
    /// Forgets every field.
    void Clear() { m_items.clear(); }
    /// The fields in order.
    const std::vector<TDSField *> &List() const { return m_items; }

private:
    std::vector<TDSField *> m_items; // Not owned.
};

} // namespace tessera
