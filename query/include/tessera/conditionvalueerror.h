#pragma once

#include <tessera/exceptions.h>

#include <string>

namespace tessera {

class TFilterCond;

/// A condition's value that cannot go into the statement ("'x' is not a
/// valid number"): the conversion's message as it stands, plus the row and
/// which of its values it comes from, so that a view can point at it.
///
/// The row is not owned and is valid only until the tree next changes; it is
/// meant to be looked at where the build's failure is caught.
class EConditionValueError : public EConvertError
{
public:
    /// The conversion's message, the condition, 1 or 2 for its value and
    /// its RowNo.
    EConditionValueError(const std::string &message, const TFilterCond &cond, int valueNumber,
                         std::string rowNo)
        : EConvertError(message)
        , m_cond(&cond)
        , m_valueNumber(valueNumber)
        , m_rowNo(std::move(rowNo))
    {
    }

    /// The condition whose value failed.
    const TFilterCond &Cond() const { return *m_cond; }
    /// 1 for Value1, 2 for Value2.
    int ValueNumber() const { return m_valueNumber; }
    /// The condition's RowNo when the build failed.
    const std::string &RowNo() const { return m_rowNo; }

private:
    const TFilterCond *m_cond; // Not owned.
    int m_valueNumber;
    std::string m_rowNo;
};

} // namespace tessera
