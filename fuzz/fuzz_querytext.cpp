// Query text on the demo structure: whatever loads must save a text that
// loads and saves to the same text again, and a statement built from it must
// be one SELECT with nothing after it.
#include "fuzzsupport.h"

#include <tessera/exceptions.h>
#include <tessera/querymodel.h>
#include <tessera/queryresult.h>

#include <functional>

using namespace tessera;

namespace {

// A formula that is a placeholder, alone or as the one argument of a
// function ("@1", "COUNT(@1)"): a statement with only such formulas must
// parse, whatever else the query holds.
bool IsPlainFormula(const std::string &formula)
{
    std::size_t i = 0;
    const auto skipBlanks = [&] {
        while (i < formula.size() && formula[i] == ' ')
            ++i;
    };
    skipBlanks();
    const std::size_t nameStart = i;
    while (i < formula.size() && std::isalpha(static_cast<unsigned char>(formula[i])))
        ++i;
    const bool call = i > nameStart;
    skipBlanks();
    if (call && (i >= formula.size() || formula[i++] != '('))
        return false;
    skipBlanks();
    if (i >= formula.size() || formula[i++] != '@')
        return false;
    const std::size_t digits = i;
    while (i < formula.size() && std::isdigit(static_cast<unsigned char>(formula[i])))
        ++i;
    if (i == digits)
        return false;
    skipBlanks();
    if (call && (i >= formula.size() || formula[i++] != ')'))
        return false;
    skipBlanks();
    return i == formula.size();
}

struct Setup
{
    std::unique_ptr<TOxDBStructure> Structure = fuzz::LoadDemoStructure();
    fuzz::Database Db { *Structure };
};

// What a load gives: the saved text, or the message of the failure.
std::string Outcome(QueryModel &model, const std::function<void()> &load)
{
    try {
        load();
        StringList saved;
        model.SaveToStrings(saved);
        return JoinLines(saved);
    } catch (const Exception &e) {
        return "error: " + e.Message();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static Setup setup;
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    const StringList text = SplitLines(bytes);
    QueryModel model;
    model.SetDbStruct(setup.Structure.get());
    // The text read a line at a time and the lines read through the section
    // index must give the same query, or fail alike.
    QueryModel streamed;
    streamed.SetDbStruct(setup.Structure.get());
    const std::string byLines = Outcome(model, [&] { model.LoadFromStrings(text); });
    const std::string byText = Outcome(streamed, [&] { streamed.LoadFromText(bytes); });
    if (byLines != byText)
        fuzz::Fail("the text reads otherwise than its lines",
                   byLines + "\n---- as text ----\n" + byText);
    if (byLines.rfind("error: ", 0) == 0 && !model.Active())
        return 0;
    StringList saved;
    try {
        model.SaveToStrings(saved);
    } catch (const EConvertError &e) {
        // Texts before 1.2 hold dates as the user typed them, and one that is
        // no date cannot be written in the stored form: saving says so.
        if (model.Version() < 1.2)
            return 0;
        fuzz::Fail("a query that loaded cannot be saved: " + e.Message(), JoinLines(text));
    } catch (const Exception &e) {
        fuzz::Fail("a query that loaded cannot be saved: " + e.Message(), JoinLines(text));
    }
    QueryModel copy;
    copy.SetDbStruct(setup.Structure.get());
    StringList again;
    try {
        copy.LoadFromStrings(saved);
        copy.SaveToStrings(again);
    } catch (const Exception &e) {
        fuzz::Fail("the saved text does not load: " + e.Message(), JoinLines(saved));
    }
    if (again != saved)
        fuzz::Fail("the second save differs", JoinLines(saved) + "\n----\n" + JoinLines(again));

    std::string sql;
    try {
        model.BuildQuery();
        sql = fuzz::JoinStatement(model.QResult().GetSQL());
    } catch (const Exception &) {
        return 0;
    }
    bool plain = true;
    const TRFieldList &fields = model.QResult().RFields();
    for (int i = 0; i < fields.Count(); ++i)
        plain = plain && IsPlainFormula(fields.Items(i)->Formula);
    setup.Db.CheckOneSelect(sql, plain);
    return 0;
}
