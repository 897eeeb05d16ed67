/*
 * Checks how a caught exception becomes user-facing text. ErrorText turns a std::exception_ptr
 * into a QString. CatchErrors runs a callable, hands the text of anything it throws to the handler
 * set with SetErrorHandler, and reports whether the call finished.
 */
#include <tessera/errordisplay.h>
#include <tessera/exceptions.h>

#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

namespace tessera::testing {
namespace {

struct TextCase
{
    const char *name;
    std::function<void()> fail;
    QString text;
};

// gtest prints a parameter through PrintTo, so failures name the case instead of dumping the
// struct's bytes.
void PrintTo(const TextCase &c, std::ostream *os)
{
    *os << c.name;
}

class ErrorTextTest : public ::testing::TestWithParam<TextCase>
{
};

TEST_P(ErrorTextTest, MessageBecomesTheTextShown)
{
    std::exception_ptr error;
    try {
        GetParam().fail();
    } catch (...) {
        error = std::current_exception();
    }
    EXPECT_EQ(ErrorText(error), GetParam().text);
}

// The first literal is split after \xBC because a hex escape swallows every hex digit that
// follows, and "ber" starts with one. Length 17 is 15 characters, then \0, then b, so both strings
// keep the embedded NUL and the b after it. ErrorText must therefore not stop at the NUL. A thrown
// int reads as "Unknown error".
INSTANTIATE_TEST_SUITE_P(
    Cases, ErrorTextTest,
    ::testing::Values(
        TextCase{"system_message_in_utf8", [] { throw Exception("Kein Kunde \xC3\xBC" "ber M\xC3\xBCller"); },
                 QStringLiteral("Kein Kunde über Müller")},
        TextCase{"system_message_past_a_nul",
                 [] { throw EDBSError(std::string("No such table a\0b", 17)); },
                 QString::fromUtf8("No such table a\0b", 17)},
        TextCase{"standard_exception", [] { throw std::out_of_range("vector::at"); },
                 QStringLiteral("vector::at")},
        TextCase{"not_an_exception_class", [] { throw 42; }, QStringLiteral("Unknown error")}),
    [](const ::testing::TestParamInfo<TextCase> &info) { return std::string(info.param.name); });

TEST(ErrorDisplay, CatchErrorsHandsTheFailureToTheHandlerAndCarriesOn)
{
    QStringList shown;
    SetErrorHandler([&shown](const QString &message) { shown.append(message); });
    int ran = 0;
    EXPECT_TRUE(CatchErrors([&ran] { ++ran; }));
    EXPECT_FALSE(CatchErrors([] { throw EListError(7); }));
    EXPECT_FALSE(CatchErrors([] { throw 1.5; }));
    // The handler is cleared before the checks because it captures the local list by reference.
    SetErrorHandler({});
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(shown, QStringList({"List index out of bounds (7)", "Unknown error"}));
    // A null exception_ptr, meaning nothing was caught, reads as an empty string.
    EXPECT_EQ(ErrorText(nullptr), QString());
}

} // namespace
} // namespace tessera::testing
