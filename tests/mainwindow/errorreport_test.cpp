#include "arithmetic/error.h"
#include "forms/accesserror.h"
#include "mainwindow/errorreport.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace mainwindow {
namespace {

using arithmetic::ArithmeticError;
using arithmetic::ArithmeticErrorKind;
using arithmetic::ArithmeticOperation;

std::string utf8(const std::u16string &text)
{
    std::string out;
    for (const char16_t c : text) {
        if (c < 0x80) {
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

// First line: the kind; then one sentence naming what was wrong and the
// numbers that are accepted.
TEST(ErrorReportTest, NamesTheKindThenExplainsInTheUnitsLanguage)
{
    const struct {
        std::exception_ptr error;
        Language language;
        const char *headline;
        const char *mentions;
    } rows[] = {
        {std::make_exception_ptr(ArithmeticError(ArithmeticErrorKind::Overflow, ArithmeticOperation::SensorResistance)),
         Language::German, "Überlauf", "32767 Ohm"},
        {std::make_exception_ptr(ArithmeticError(ArithmeticErrorKind::Overflow, ArithmeticOperation::SensorResistance)),
         Language::English, "Overflow", "-31 °C (-24 °F)"},
        {std::make_exception_ptr(ArithmeticError(ArithmeticErrorKind::Overflow, ArithmeticOperation::TextToValue)),
         Language::English, "Overflow", "-32768 to 32767"},
        {std::make_exception_ptr(
             ArithmeticError(ArithmeticErrorKind::Overflow, ArithmeticOperation::FahrenheitToCelsius)),
         Language::German, "Überlauf", "-32736 °F"},
        {std::make_exception_ptr(
             ArithmeticError(ArithmeticErrorKind::Overflow, ArithmeticOperation::CelsiusToFahrenheit)),
         Language::English, "Overflow", "-18222 to 18186 °C"},
        {std::make_exception_ptr(ArithmeticError(ArithmeticErrorKind::TypeMismatch, ArithmeticOperation::TextToValue)),
         Language::German, "Keine Zahl", "ganze Zahlen"},
        {std::make_exception_ptr(ArithmeticError(ArithmeticErrorKind::TypeMismatch, ArithmeticOperation::TextToValue)),
         Language::English, "Not a number", "whole numbers"},
        {std::make_exception_ptr(
             ArithmeticError(ArithmeticErrorKind::FloatingPointFault, ArithmeticOperation::SensorResistance)),
         Language::German, "Gleitkommafehler", "-273 bis -269 °C"},
        {std::make_exception_ptr(
             ArithmeticError(ArithmeticErrorKind::FloatingPointFault, ArithmeticOperation::SensorResistance)),
         Language::English, "Floating-point fault", "-273 to -269 °C"},
        {std::make_exception_ptr(forms::AccessError("Tx_R", forms::ControlKind::TextBox, forms::Operation::WriteText)),
         Language::German, "Steuerelementzugriff fehlgeschlagen", "Tx_R (text box)"},
        {std::make_exception_ptr(forms::AccessError("Tx_R", forms::ControlKind::TextBox, forms::Operation::WriteText)),
         Language::English, "Control access failed", "write Text"},
        {std::make_exception_ptr(std::runtime_error("odd")), Language::English, "Error", "odd"},
    };
    for (const auto &row : rows) {
        try {
            std::rethrow_exception(row.error);
        } catch (const std::exception &error) {
            const std::string text = utf8(describeError(error, row.language));
            const auto lineEnd = text.find('\n');
            ASSERT_NE(lineEnd, std::string::npos) << text;
            EXPECT_EQ(text.substr(0, lineEnd), row.headline) << text;
            EXPECT_NE(text.find(row.mentions, lineEnd), std::string::npos) << text;
            EXPECT_EQ(text.find('\n', lineEnd + 1), std::string::npos) << "one sentence: " << text;
        }
    }
}

} // namespace
} // namespace mainwindow
