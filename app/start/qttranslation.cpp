#include "app/qttranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QString>

namespace app {

QtTranslation::QtTranslation(const QLocale &locale)
{
    // qtbase_<language>.qm, tried for each of the locale's UI languages in turn.
    m_loaded = m_translator.load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                                 QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    if (m_loaded)
        QCoreApplication::installTranslator(&m_translator);
}

QtTranslation::~QtTranslation()
{
    if (m_loaded)
        QCoreApplication::removeTranslator(&m_translator);
}

} // namespace app
