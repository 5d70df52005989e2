// Qt's own texts follow the desktop's language: run in a German locale, the
// text box's context menu reads German while the translation is installed,
// and English again once it is gone.

#include "app/qttranslation.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QStringList>

#include <memory>

namespace app {
namespace {

QStringList contextMenuEntries()
{
    QLineEdit box(QStringLiteral("12"));
    const std::unique_ptr<QMenu> menu(box.createStandardContextMenu());
    QStringList entries;
    for (const QAction *action : menu->actions()) {
        if (!action->isSeparator())
            entries << action->text().section(u'\t', 0, 0); // without the shortcut
    }
    return entries;
}

TEST(QtTranslation, ContextMenuFollowsTheDesktopsLanguage)
{
    ASSERT_EQ(QLocale::system().language(), QLocale::German) << "the German locale does not reach Qt";
    const QDir catalogues(QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    if (!catalogues.exists(QStringLiteral("qtbase_de.qm")))
        GTEST_SKIP() << "Qt's catalogues are not in " << qPrintable(catalogues.path());

    const QStringList english = contextMenuEntries();
    ASSERT_TRUE(english.contains(QStringLiteral("&Copy"))) << qPrintable(english.join(u", "));
    {
        const QtTranslation translation(QLocale::system());
        ASSERT_TRUE(translation.loaded());
        const QStringList german = contextMenuEntries();
        ASSERT_EQ(german.size(), english.size());
        EXPECT_TRUE(german.contains(QStringLiteral("&Kopieren"))) << qPrintable(german.join(u", "));
        for (const QString &entry : english)
            EXPECT_FALSE(german.contains(entry)) << "untranslated: " << qPrintable(entry);
    }
    EXPECT_EQ(contextMenuEntries(), english);
}

TEST(QtTranslation, LanguageWithoutCatalogueKeepsEnglish)
{
    const QLocale swahili(QLocale::Swahili, QLocale::Kenya);
    ASSERT_EQ(swahili.language(), QLocale::Swahili);
    if (QDir(QLibraryInfo::path(QLibraryInfo::TranslationsPath)).exists(QStringLiteral("qtbase_sw.qm")))
        GTEST_SKIP() << "Qt has a Swahili catalogue now";
    const QStringList english = contextMenuEntries();
    const QtTranslation translation(swahili);
    EXPECT_FALSE(translation.loaded());
    EXPECT_EQ(contextMenuEntries(), english);
}

} // namespace
} // namespace app
