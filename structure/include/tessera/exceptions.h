#pragma once

#include <stdexcept>
#include <string>

namespace tessera {

/// The general exception class: every failure of the toolkit carries a fixed
/// English message, UTF-8, that the application shows as it stands.
class Exception : public std::runtime_error
{
public:
    /// An exception with that message.
    explicit Exception(const std::string &message)
        : std::runtime_error(message)
        , m_message(message)
    {
    }
    /// The whole message, also when the offending text holds a NUL (what()
    /// stops there).
    std::string Message() const { return m_message; }

private:
    std::string m_message;
};

/// Raised by the structure model (bad positions, unknown operators and tables).
class EDBSError : public Exception
{
public:
    using Exception::Exception;
};

/// A text that should hold a number does not:
/// "'x' is not a valid integer value", "'x' is not a valid floating point value".
class EConvertError : public Exception
{
public:
    using Exception::Exception;
};

/// A position outside a plain list: "List index out of bounds (7)".
class EListError : public Exception
{
public:
    /// The error for that position.
    explicit EListError(long long index)
        : Exception("List index out of bounds (" + std::to_string(index) + ")")
    {
    }
};

} // namespace tessera
