// The error texts against the facts: every boundary a text names is found
// here afresh by typing each 16-bit number through the steps the window
// takes, and each language keeps to its own words; and the refusal of a text
// too long.

#include "arithmetic/error.h"
#include "arithmetic/text.h"
#include "arithmetic/thermistor.h"
#include "forms/accesserror.h"
#include "forms/unknownerror.h"
#include "forms/textlimit.h"
#include "mainwindow/errorreport.h"
#include "mainwindow/refusal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace mainwindow {
namespace {

using arithmetic::ArithmeticError;
using arithmetic::ArithmeticErrorKind;
using arithmetic::ArithmeticOperation;
using arithmetic::Value;

std::string utf8(const std::u16string &text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size()) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00u);
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::u16string typed(int number)
{
    const std::string digits = std::to_string(number);
    return {digits.begin(), digits.end()};
}

// How a typed number ends: with a result or in one failing step.
enum class Ending { Result, Reading, Conversion, TooHigh, Fault };

Ending endingOf(const ArithmeticError &error)
{
    switch (error.operation()) {
    case ArithmeticOperation::TextToValue:
        return Ending::Reading;
    case ArithmeticOperation::FahrenheitToCelsius:
    case ArithmeticOperation::CelsiusToFahrenheit:
        return Ending::Conversion;
    default:
        return error.kind() == ArithmeticErrorKind::Overflow ? Ending::TooHigh : Ending::Fault;
    }
}

template <typename Step>
Ending ending(Step step)
{
    try {
        step();
        return Ending::Result;
    } catch (const ArithmeticError &error) {
        return endingOf(error);
    }
}

struct Run {
    int lowest;
    int highest;
};

constexpr int kWidest = 40000; // beyond the 16-bit range on both sides

// The numbers from -kWidest to kWidest that end as `what`, which must be one
// run of consecutive numbers.
Run runOf(const std::vector<Ending> &endings, Ending what)
{
    const auto first = std::ranges::find(endings, what);
    const auto last = std::ranges::find(endings.rbegin(), endings.rend(), what);
    EXPECT_NE(first, endings.end());
    const Run run{static_cast<int>(first - endings.begin()) - kWidest,
                  static_cast<int>(endings.rend() - last) - 1 - kWidest};
    for (int t = run.lowest; t <= run.highest; ++t)
        EXPECT_EQ(endings[static_cast<std::size_t>(t + kWidest)], what) << t << " breaks the run";
    return run;
}

// The coldest number from which every warmer one the box reads gives a
// result.
int resultsFrom(const std::vector<Ending> &endings)
{
    const auto lastFailure = std::ranges::find_if(endings.rbegin(), endings.rend(),
                                                  [](Ending e) { return e != Ending::Result && e != Ending::Reading; });
    return static_cast<int>(endings.rend() - lastFailure) - kWidest;
}

// What the window does with each number typed into the box, as text with
// the point as separator.
struct Facts {
    Run accepted; // the box reads it
    Run tooHighC, faultC; // calculated in °C
    Run tooHighF, faultF; // calculated in °F
    int resultsFromC, resultsFromF;
    Run convertibleF, convertibleC; // the unit switch converts it

    Facts()
    {
        std::vector<Ending> reading, celsius, fahrenheit, toCelsius, toFahrenheit;
        for (int t = -kWidest; t <= kWidest; ++t) {
            const std::u16string text = typed(t);
            const auto read = [&] { return arithmetic::TextToValue(text, u'.'); };
            reading.push_back(ending(read));
            celsius.push_back(ending([&] { (void)arithmetic::SensorResistance(read()); }));
            fahrenheit.push_back(
                ending([&] { (void)arithmetic::SensorResistance(arithmetic::FahrenheitToCelsius(read())); }));
            toCelsius.push_back(ending([&] { (void)arithmetic::FahrenheitToCelsius(read()); }));
            toFahrenheit.push_back(ending([&] { (void)arithmetic::CelsiusToFahrenheit(read()); }));
        }
        accepted = runOf(reading, Ending::Result);
        tooHighC = runOf(celsius, Ending::TooHigh);
        faultC = runOf(celsius, Ending::Fault);
        tooHighF = runOf(fahrenheit, Ending::TooHigh);
        faultF = runOf(fahrenheit, Ending::Fault);
        resultsFromC = resultsFrom(celsius);
        resultsFromF = resultsFrom(fahrenheit);
        convertibleF = runOf(toCelsius, Ending::Result);
        convertibleC = runOf(toFahrenheit, Ending::Result);
    }
};

const Facts &facts()
{
    static const Facts swept;
    return swept;
}

std::string n(int number) { return std::to_string(number); }

// Every number in a text, as written.
std::multiset<std::string> numbersIn(const std::string &text)
{
    static const std::regex number("-?[0-9]+(?:[.,][0-9]+)?");
    std::multiset<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), number); it != std::sregex_iterator(); ++it)
        found.insert(it->str());
    return found;
}

using ErrorPtr = std::shared_ptr<const std::exception>;

ErrorPtr arithmeticError(ArithmeticErrorKind kind, ArithmeticOperation operation,
                         std::optional<Value> argument = std::nullopt)
{
    return std::make_shared<ArithmeticError>(kind, operation, argument);
}

ErrorPtr accessError(forms::ControlKind kind, forms::Operation operation)
{
    return std::make_shared<forms::AccessError>("Tx_R", kind, operation);
}

struct Case {
    std::string name;
    ErrorPtr error;
    Language language;
    char16_t separator;
    std::u16string typed; // the box's text
    std::string headline;
    std::vector<std::string> mentions; // every number of the text is in one of these
    bool showsRounding = false; // names an example of rounding a half
};

std::vector<Case> cases()
{
    using enum ArithmeticErrorKind;
    using enum ArithmeticOperation;
    using enum Language;
    const Facts &f = facts();
    const std::string lowest = n(f.accepted.lowest);
    const std::string highest = n(f.accepted.highest);
    const auto notANumber = arithmeticError(TypeMismatch, TextToValue);
    const auto writeText = accessError(forms::ControlKind::TextBox, forms::Operation::WriteText);
    const std::string takesDe = "nimmt Zahlen von " + lowest + " bis " + highest + " an, etwa 25, -18 oder";
    const std::string takesEn = "takes numbers from " + lowest + " to " + highest + ", such as 25, -18 or";
    return {
        {"resistance too high, German",
         arithmeticError(Overflow, SensorResistance, -32),
         German,
         u',',
         u"-32",
         "Überlauf",
         {"Bei -32 °C", highest + " Ohm", "ab " + n(f.resultsFromC) + " °C aufwärts"}},
        {"resistance too high, English",
         arithmeticError(Overflow, SensorResistance, -34),
         English,
         u'.',
         u" -30\n",
         "Overflow",
         {"At -30 °F (-34 °C)", highest + " ohms", "from " + n(f.resultsFromF) + " °F upward"}},
        {"power beyond doubles, German",
         arithmeticError(FloatingPointFault, SensorResistance, -270),
         German,
         u',',
         u"-270",
         "Gleitkommafehler",
         {"Bei -270 °C", "ab " + n(f.resultsFromC) + " °C aufwärts"}},
        {"power beyond doubles, English",
         arithmeticError(FloatingPointFault, SensorResistance, -271),
         English,
         u'.',
         u"-455",
         "Floating-point fault",
         {"At -455 °F (-271 °C)", "from " + n(f.resultsFromF) + " °F upward"}},
        {"too cold for Celsius, German",
         arithmeticError(Overflow, FahrenheitToCelsius, -32737),
         German,
         u',',
         u"-32737",
         "Überlauf",
         {"-32737 °F", n(f.convertibleF.lowest) + " bis " + n(f.convertibleF.highest) + " °F"}},
        {"too cold for Celsius, English",
         arithmeticError(Overflow, FahrenheitToCelsius, -32740),
         English,
         u'.',
         u"-32740",
         "Overflow",
         {"-32740 °F", n(f.convertibleF.lowest) + " to " + n(f.convertibleF.highest) + " °F"}},
        {"beyond Fahrenheit, German",
         arithmeticError(Overflow, CelsiusToFahrenheit, 18187),
         German,
         u',',
         u"18187",
         "Überlauf",
         {"18187 °C", "außerhalb von " + lowest + " bis " + highest,
          n(f.convertibleC.lowest) + " bis " + n(f.convertibleC.highest) + " °C"}},
        {"beyond Fahrenheit, English",
         arithmeticError(Overflow, CelsiusToFahrenheit, -18223),
         English,
         u'.',
         u"-18223",
         "Overflow",
         {"-18223 °C", "outside " + lowest + " to " + highest,
          n(f.convertibleC.lowest) + " to " + n(f.convertibleC.highest) + " °C"}},
        {"number out of range, German",
         arithmeticError(Overflow, TextToValue),
         German,
         u',',
         u"40000",
         "Überlauf",
         {"„40000“ liegt außerhalb von " + lowest + " bis " + highest}},
        {"number out of range, English",
         arithmeticError(Overflow, TextToValue),
         English,
         u'.',
         u"-32768.51",
         "Overflow",
         {"“-32768.51” lies outside " + lowest + " to " + highest}},
        {"not a number, German",
         notANumber,
         German,
         u',',
         u"abc",
         "Keine Zahl",
         {"In „abc“ gehört das Zeichen „a“ an Stelle 1 nicht zur Zahl", takesDe},
         true},
        {"not a number, German, point",
         notANumber,
         German,
         u'.',
         u"25,5",
         "Keine Zahl",
         {"In „25,5“ gehört das Zeichen „,“ an Stelle 3", takesDe},
         true},
        {"not a number, English",
         notANumber,
         English,
         u'.',
         u"25 °F",
         "Not a number",
         {"In “25 °F”, the character “°” at position 4 is not part of the number", takesEn},
         true},
        {"not a number, English, comma",
         notANumber,
         English,
         u',',
         u"",
         "Not a number",
         {"The box holds no digit", takesEn},
         true},
        {"overflow no handler meets, German",
         arithmeticError(Overflow, RealToValue),
         German,
         u',',
         u"",
         "Überlauf",
         {"Rechnung"}},
        {"fault no handler meets, English",
         arithmeticError(FloatingPointFault, CelsiusToFahrenheit, 25),
         English,
         u'.',
         u"25",
         "Floating-point fault",
         {"calculation"}},
        {"failed access, German",
         writeText,
         German,
         u',',
         u"",
         "Steuerelementzugriff fehlgeschlagen",
         {"„Text schreiben“ auf Tx_R (Textfeld)"}},
        {"failed access, English",
         writeText,
         English,
         u'.',
         u"",
         "Control access failed",
         {"“write Text” to Tx_R (text box)"}},
        {"error of unknown type, German",
         std::make_shared<forms::UnknownError>(),
         German,
         u',',
         u"",
         "Fehler",
         {"unbekannter Art"}},
        {"error of unknown type, English",
         std::make_shared<forms::UnknownError>(),
         English,
         u'.',
         u"",
         "Error",
         {"unknown type"}},
        {"other error, German",
         std::make_shared<std::runtime_error>("odd 42"),
         German,
         u',',
         u"",
         "Fehler",
         {"„odd 42“"}},
        {"other error, English",
         std::make_shared<std::runtime_error>("odd 42"),
         English,
         u'.',
         u"",
         "Error",
         {"“odd 42”"}},
    };
}

// First line: the kind; then one paragraph whose every number is what was
// typed or one the window really has at that boundary.
TEST(ErrorReportTest, StatesTheBoundariesTheArithmeticHas)
{
    for (const Case &row : cases()) {
        SCOPED_TRACE(row.name);
        const std::string text = utf8(describeError(*row.error, row.language, row.separator, row.typed));
        const auto lineEnd = text.find('\n');
        ASSERT_NE(lineEnd, std::string::npos) << text;
        EXPECT_EQ(text.substr(0, lineEnd), row.headline) << text;
        const std::string detail = text.substr(lineEnd + 1);
        EXPECT_EQ(detail.find('\n'), std::string::npos) << "one paragraph: " << text;

        std::multiset<std::string> stated;
        for (const std::string &mention : row.mentions) {
            EXPECT_NE(detail.find(mention), std::string::npos) << "missing \"" << mention << "\" in: " << text;
            stated.merge(numbersIn(mention));
        }
        if (row.showsRounding) {
            // "24.5 (rounded to 24)": a half, read as the text says, to the
            // even neighbour.
            static const std::regex example("(-?[0-9]+[.,]5) \\((?:rounded to|gerundet) (-?[0-9]+)\\)");
            std::smatch match;
            ASSERT_TRUE(std::regex_search(detail, match, example)) << text;
            const std::string half = match[1], whole = match[2];
            EXPECT_EQ(half[half.size() - 2], static_cast<char>(row.separator)) << text;
            const std::u16string halfText(half.begin(), half.end());
            EXPECT_EQ(n(arithmetic::TextToValue(halfText, row.separator)), whole) << text;
            EXPECT_EQ(std::stoi(whole) % 2, 0) << "a half goes to the even neighbour: " << text;
            stated.insert(half);
            stated.insert(whole);
        }
        EXPECT_EQ(numbersIn(detail), stated) << "a number the facts do not give, in: " << text;
        EXPECT_LE(detail.size(), 240U) << "short enough for a message box: " << text;
    }
}

// The text that is no number is named, shortened when long, and the
// character that stops the number is pointed at (a blank that splits it, not
// what follows), shown as the reader sees it: nothing invisible goes into the
// sentence, where a bidi override would turn it round; an invisible character
// is named by its code point and placed between the characters seen.
TEST(ErrorReportTest, PointsAtTheCharacterThatStopsTheNumber)
{
    const std::u16string spaces(40'000, u' ');
    const struct {
        std::u16string typed;
        std::string german;
        std::string english;
    } rows[] = {
        {u"25 °C", "In „25 °C“ gehört das Zeichen „°“ an Stelle 4", "In “25 °C”, the character “°” at position 4"},
        {u"- 5", "In „- 5“ gehört das Leerzeichen an Stelle 2", "In “- 5”, the space at position 2"},
        {u"1 000", "In „1 000“ gehört das Leerzeichen an Stelle 2 nicht zur Zahl",
         "In “1 000”, the space at position 2 is not part of the number"},
        {u"2\u00A0\u00A05", "In „2  5“ gehört das Leerzeichen an Stelle 2", "In “2  5”, the space at position 2"},
        {u"2\u200B"
         u"5",
         "In „25“ gehört das unsichtbare Zeichen U+200B zwischen Stelle 1 und 2 nicht zur Zahl",
         "In “25”, the invisible character U+200B between positions 1 and 2 is not part of the number"},
        {u"-\u200B5", "In „-5“ gehört das unsichtbare Zeichen U+200B zwischen Stelle 1 und 2",
         "In “-5”, the invisible character U+200B between positions 1 and 2"},
        {u"\u200B-\u2060", "In „-“ gehört das unsichtbare Zeichen U+2060 nach Stelle 1",
         "In “-”, the invisible character U+2060 after position 1"},
        {u"24 \u200B,5", "In „24 ,5“ gehört das Leerzeichen an Stelle 3",
         "In “24 ,5”, the character “,” at position 4"},
        {u"25 \u200Bx", "In „25 x“ gehört das Zeichen „x“ an Stelle 4", "In “25 x”, the character “x” at position 4"},
        {u"\u202Eabc", "In „abc“ gehört das Zeichen „a“ an Stelle 1", "In “abc”, the character “a” at position 1"},
        {u"25\u0007", "In „25\uFFFD“ gehört das Steuerzeichen U+0007 an Stelle 3",
         "the control character U+0007 at position 3"},
        {u"2\u007F"
         u"5",
         "das Steuerzeichen U+007F an Stelle 2", "the control character U+007F at position 2"},
        {u"2\u0090"
         u"5",
         "das Steuerzeichen U+0090 an Stelle 2", "the control character U+0090 at position 2"},
        // Two cells of a spreadsheet column, pasted; the line ends of the
        // other systems; a row's cells; the rarer breaks.
        {u"25\n24.5\n", "In „25 24.5 “ gehört der Zeilenumbruch an Stelle 3 nicht zur Zahl",
         "In “25 24.5 ”, the line break at position 3 is not part of the number"},
        {u"25\r\n24", "der Zeilenumbruch an Stelle 3", "the line break at position 3"},
        {u"25\r24", "der Zeilenumbruch an Stelle 3", "the line break at position 3"},
        {u"2\u0085"
         u"5",
         "der Zeilenumbruch an Stelle 2", "the line break at position 2"},
        {u"2\u2028"
         u"5",
         "der Zeilenumbruch an Stelle 2", "the line break at position 2"},
        {u"25\t24,5", "In „25 24,5“ gehört der Tabulator an Stelle 3 nicht zur Zahl",
         "In “25 24,5”, the tab at position 3 is not part of the number"},
        {u"2\v5", "der vertikale Tabulator an Stelle 2", "the vertical tab at position 2"},
        {u"2\f5", "der Seitenumbruch an Stelle 2", "the page break at position 2"},
        {u"2\u2029"
         u"5",
         "der Absatzumbruch an Stelle 2", "the paragraph break at position 2"},
        {u"\U0001F600", "das Zeichen „\U0001F600“ an Stelle 1", "the character “\U0001F600” at position 1"},
        {u"\n25\n\u00B0", "In „ 25 \u00B0“ gehört das Zeichen „\u00B0“ an Stelle 5", "at position 5"},
        {u"-", "„-“ enthält keine Ziffer", "“-” holds no digit"},
        {u" \u200B", "Das Feld enthält keine Ziffer", "The box holds no digit"},
        {u"25" + spaces + u"x", "In „25                  …“ (40003 Zeichen) gehört das Zeichen „x“ an Stelle 40003",
         "In “25                  …” (40003 characters), the character “x” at position 40003"},
    };
    const auto error = arithmeticError(ArithmeticErrorKind::TypeMismatch, ArithmeticOperation::TextToValue);
    for (const auto &row : rows) {
        const std::string de = utf8(describeError(*error, Language::German, u',', row.typed));
        const std::string en = utf8(describeError(*error, Language::English, u'.', row.typed));
        EXPECT_NE(de.find(row.german), std::string::npos) << de;
        EXPECT_NE(en.find(row.english), std::string::npos) << en;
        for (const std::string &text : {de, en}) {
            EXPECT_EQ(std::ranges::count(text, '\n'), 1) << text;
            for (const std::string invisible : {"\u200B", "\u202E", "\a"})
                EXPECT_EQ(text.find(invisible), std::string::npos) << text;
        }
    }
}

// Words of a text, lower case: letters, umlauts and underscores.
std::set<std::u16string> wordsOf(const std::u16string &text)
{
    std::set<std::u16string> words;
    std::u16string word;
    for (const char16_t c : text + u' ') {
        const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_' ||
                            std::u16string_view(u"äöüÄÖÜß").find(c) != std::u16string_view::npos;
        if (letter) {
            word += (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c - u'A' + u'a') : c;
        } else if (!word.empty()) {
            words.insert(word);
            word.clear();
        }
    }
    return words;
}

std::u16string fromAscii(std::string_view text) { return {text.begin(), text.end()}; }

// Every error the window can report, in both languages: German texts use no
// English word and English texts no German one.
TEST(ErrorReportTest, EachLanguageKeepsToItsOwnWords)
{
    using forms::ControlKind;
    using forms::Operation;
    std::vector<ErrorPtr> errors;
    for (const auto kind :
         {ArithmeticErrorKind::Overflow, ArithmeticErrorKind::TypeMismatch, ArithmeticErrorKind::FloatingPointFault}) {
        for (const auto operation : {ArithmeticOperation::TextToValue, ArithmeticOperation::RealToValue,
                                     ArithmeticOperation::FahrenheitToCelsius, ArithmeticOperation::CelsiusToFahrenheit,
                                     ArithmeticOperation::SensorResistance}) {
            errors.push_back(arithmeticError(kind, operation));
            errors.push_back(arithmeticError(kind, operation, -32));
        }
    }
    constexpr std::array kinds{ControlKind::Form,         ControlKind::CommandButton, ControlKind::TextBox,
                               ControlKind::Label,        ControlKind::Menu,          ControlKind::MenuEntry,
                               ControlKind::OptionButton, ControlKind::Frame,         ControlKind::PictureBox};
    constexpr std::array operations{Operation::ReadText,     Operation::WriteText,        Operation::ReadValue,
                                    Operation::WriteCaption, Operation::WriteToolTipText, Operation::Unload};
    for (const auto kind : kinds) {
        for (const auto operation : operations)
            errors.push_back(accessError(kind, operation));
    }
    errors.push_back(std::make_shared<forms::UnknownError>());

    std::map<std::u16string, std::string> german, english; // word -> a text using it
    for (const ErrorPtr &error : errors) {
        // What was typed is quoted as it is; these texts hold no word.
        for (const std::u16string_view typed :
             {u"", u"-32", u"-", u"25 %", u"- 5", u"\u200B-5", u"1234567890123456789012345", u"25\n24", u"2\r5",
              u"2\t5", u"2\v5", u"2\f5", u"2\u20295", u"2\u0007"}) {
            const std::u16string de = describeError(*error, Language::German, u',', typed);
            const std::u16string en = describeError(*error, Language::English, u'.', typed);
            for (const auto &word : wordsOf(de))
                german.emplace(word, utf8(de));
            for (const auto &word : wordsOf(en))
                english.emplace(word, utf8(en));
        }
    }
    // Spelt alike in both: the control's name, the unit signs, the U of a
    // code point and three words both languages have.
    const std::set<std::u16string> shared{u"tx_r", u"c", u"f", u"u", u"an", u"in", u"text"};
    // The runtime's own names for operations and kinds are English.
    std::set<std::u16string> runtimeWords;
    for (const auto kind : kinds)
        runtimeWords.merge(wordsOf(fromAscii(forms::kindName(kind))));
    for (const auto operation : operations)
        runtimeWords.merge(wordsOf(fromAscii(forms::operationName(operation))));
    for (const auto &word : runtimeWords) {
        if (!shared.contains(word) && german.contains(word))
            ADD_FAILURE() << "the runtime's \"" << utf8(word) << "\" in German:\n" << german[word];
    }
    for (const auto &[word, text] : german) {
        if (!shared.contains(word) && english.contains(word))
            ADD_FAILURE() << "\"" << utf8(word) << "\" in both languages:\n" << text << "\n" << english[word];
    }
}

// The refusal says what the box holds and what it would have held, its
// numbers written as the box writes them: plain digits, in both languages.
TEST(RefusalTest, NamesTheCapacityAndTheLengthRefused)
{
    const std::string capacity = std::to_string(forms::kTextBoxCapacity);
    EXPECT_EQ(utf8(describeRefusal(forms::TextTooLong("Tx_Temp", 1500), Language::German)),
              "Text zu lang\nMit dem Eingefügten hätte das Feld 1500 Zeichen; es nimmt höchstens " + capacity +
                  " auf. Eingefügt wurde nichts, das Feld behält seinen Text.");
    EXPECT_EQ(utf8(describeRefusal(forms::TextTooLong("Tx_Temp", 1500), Language::English)),
              "Text too long\nThe box holds at most " + capacity +
                  " characters; with this insertion it would have held 1500. Nothing was inserted, and the box "
                  "keeps its text.");
    for (const Language language : {Language::German, Language::English}) {
        const std::string text = utf8(describeRefusal(forms::TextTooLong("Tx_R", 12'345'678), language));
        EXPECT_EQ(numbersIn(text), (std::multiset<std::string>{"12345678", capacity})) << text;
    }
}

} // namespace
} // namespace mainwindow
