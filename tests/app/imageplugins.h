#pragma once

// What a process has of Qt's image plugins: those installed, and those its
// memory map holds (Linux), for the checks that a start loads none.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <string>

namespace app {

// The image plugins in this process's memory map, one line each.
inline std::string mappedImagePlugins()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    EXPECT_TRUE(maps.open(QIODevice::ReadOnly));
    static const QRegularExpression plugin(QStringLiteral("\\S*/imageformats/\\S+"));
    QStringList found;
    for (auto match = plugin.globalMatch(QString::fromLocal8Bit(maps.readAll())); match.hasNext();)
        found.append(match.next().captured());
    found.removeDuplicates();
    return found.join(u'\n').toStdString();
}

inline bool imagePluginsInstalled()
{
    for (const QString &path : QCoreApplication::libraryPaths())
        if (!QDir(path + QStringLiteral("/imageformats")).isEmpty(QDir::Files))
            return true;
    return false;
}

} // namespace app
