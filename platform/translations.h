#pragma once
// The language of every text outside the face. The catalogues are built into the program; English,
// the language of the sources, needs none.
#include <QString>
#include <QStringList>

namespace platform {

// The languages the program carries, as their catalogues name them ("ja", "zh_CN").
QStringList ShippedLanguages();
// The carried language the environment asks for, or empty for English. LANGUAGE's list comes
// first, then the locale of messages (LC_ALL, else LC_MESSAGES, else LANG); a name matches with its
// territory ("zh_CN"), through the Chinese script its territory writes ("zh_SG" reads zh_CN), or
// without it ("ja" for "ja_JP.UTF-8"). English stops the search; under the C or POSIX locale, or
// with none set, LANGUAGE is ignored as gettext ignores it, and the texts stay English.
QString ChosenLanguage();
// Loads the chosen language's catalogue for the whole program, in place of any loaded before, and
// gives it to the application object when there is one. Call it again once the application exists.
void UseChosenLanguage();
// A text in the chosen language, also before the application object exists (for --help and the
// messages printed before the window). lupdate reads Translate(context, source) as translate().
QString Translate(const char *context, const char *source);

}  // namespace platform
