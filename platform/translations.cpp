/*
 * Turns the locale variables of the environment into one catalogue and serves its texts.
 * UseChosenLanguage() drops the loaded translator, has ChosenLanguage() match the wanted names
 * against the catalogues found in the resources, and keeps the new translator in `current`.
 * Translate() reads that pointer directly, so it needs no application object. With no match or a
 * failed load, `current` stays null and texts come out as written in the source.
 */
#include "platform/translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QTranslator>

namespace platform {
namespace {

const char *const kCatalogueFolder = ":/i18n";
const char *const kCataloguePrefix = "kiro-clock_";

// Kept for the program's life: the application object refers to it.
QTranslator *current = nullptr;

// "ja_JP.UTF-8@euro" -> "ja_JP"
QString WithoutCodesetAndModifier(const QString &name) { return name.section('@', 0, 0).section('.', 0, 0); }

bool MeansEnglish(const QString &name)
{
    return name == QLatin1String("C") || name == QLatin1String("POSIX") || name == QLatin1String("en") ||
           name.startsWith(QLatin1String("en_"));
}

QString MessagesLocale()
{
    // A variable set to an empty string counts as unset, so the next one is asked.
    for (const char *variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QString value = qEnvironmentVariable(variable);
        if (!value.isEmpty())
            return value;
    }
    return {};
}

}  // namespace

QStringList ShippedLanguages()
{
    QStringList languages;
    const QStringList files =
        QDir(kCatalogueFolder).entryList({QString(kCataloguePrefix) + "*.qm"}, QDir::Files, QDir::Name);
    // "kiro-clock_ja.qm" loses its 11-character prefix and the 3 characters of ".qm", leaving
    // "ja".
    for (const QString &file : files)
        languages << file.mid(int(qstrlen(kCataloguePrefix))).chopped(3);
    return languages;
}

QString ChosenLanguage()
{
    QStringList wanted = qEnvironmentVariable("LANGUAGE").split(':', Qt::SkipEmptyParts);
    wanted << MessagesLocale();
    const QStringList shipped = ShippedLanguages();
    for (const QString &entry : wanted) {
        const QString name = WithoutCodesetAndModifier(entry);
        if (name.isEmpty())
            continue;
        // English has no catalogue to match, so it must end the search here: otherwise "en:ja"
        // would pass over English and give Japanese.
        if (MeansEnglish(name))
            return {};
        if (shipped.contains(name))
            return name;
        const QString language = name.section('_', 0, 0);
        if (shipped.contains(language))
            return language;
    }
    return {};
}

void UseChosenLanguage()
{
    delete current;  // a translator takes itself out of the application as it goes
    current = nullptr;
    const QString language = ChosenLanguage();
    if (language.isEmpty())
        return;
    auto *translator = new QTranslator;
    if (!translator->load(QString(kCatalogueFolder) + '/' + kCataloguePrefix + language)) {
        delete translator;
        return;
    }
    current = translator;
    // Without an application the translator serves Translate() alone.
    if (QCoreApplication::instance())
        QCoreApplication::installTranslator(current);
}

QString Translate(const char *context, const char *source)
{
    const QString text = current ? current->translate(context, source) : QString();
    // The translator gives an empty text for a source it doesn't know.
    return text.isEmpty() ? QString::fromUtf8(source) : text;
}

}  // namespace platform
