#pragma once

// Qt's own texts in a desktop's language: the text boxes' context menus, the
// message boxes' buttons. Only the toolkit's texts: a window's own texts are
// its definition's.

#include <QLocale>
#include <QTranslator>

namespace app {

class QtTranslation {
public:
    // Loads Qt's catalogue for the locale's languages from where Qt keeps its
    // translations, and installs it on the application for as long as this
    // object lives. A language without a catalogue keeps Qt's English texts.
    explicit QtTranslation(const QLocale &locale);
    ~QtTranslation();

    QtTranslation(const QtTranslation &) = delete;
    QtTranslation &operator=(const QtTranslation &) = delete;

    [[nodiscard]] bool loaded() const noexcept { return m_loaded; }

private:
    QTranslator m_translator;
    bool m_loaded = false;
};

} // namespace app
