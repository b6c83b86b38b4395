// The language the environment chooses among the catalogues built into the program, and the texts
// that then come out of Translate.
#include "platform/translations.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

// The order matters: each row's array in Choice is matched to these names by index.
const char *const kVariables[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};

// The four variables as a row sets them (empty: unset), put back as they were afterwards.
class Environment {
public:
    explicit Environment(const std::array<const char *, 4> &values)
    {
        // All four are overwritten, the empty ones by unsetting, so that a variable from the
        // caller's own session cannot decide a row's outcome.
        for (int i = 0; i < 4; ++i) {
            saved[i] = qgetenv(kVariables[i]);
            // This is kept apart from the value because qgetenv gives an empty array both for an
            // unset variable and for one set to nothing; the destructor needs to tell them apart.
            wasSet[i] = qEnvironmentVariableIsSet(kVariables[i]);
            if (*values[i])
                qputenv(kVariables[i], values[i]);
            else
                qunsetenv(kVariables[i]);
        }
    }
    ~Environment()
    {
        for (int i = 0; i < 4; ++i) {
            if (wasSet[i])
                qputenv(kVariables[i], saved[i]);
            else
                qunsetenv(kVariables[i]);
        }
        // The choice is made again only after the loop has put the variables back, so a test that
        // switched the language does not leave its choice to the next one.
        platform::UseChosenLanguage();
    }

private:
    QByteArray saved[4];
    bool wasSet[4] = {};
};

struct Choice {
    const char *name;
    std::array<const char *, 4> environment;  // LANGUAGE, LC_ALL, LC_MESSAGES, LANG
    const char *chosen;                       // empty: English
};

void PrintTo(const Choice &c, std::ostream *os) { *os << c.name; }

class LanguageChoice : public ::testing::TestWithParam<Choice> {};

}  // namespace

TEST(ShippedLanguages, AreTheEighteenCataloguesBuiltIn)
{
    EXPECT_EQ(platform::ShippedLanguages(),
              QStringList({"cs", "de", "es", "fr", "id", "it", "ja", "ko", "nl", "pl", "pt_BR", "ru", "sv",
                           "tr", "uk", "vi", "zh_CN", "zh_TW"}));
}

TEST_P(LanguageChoice, FollowsTheEnvironment)
{
    // It must be a named local: a temporary would restore the variables before ChosenLanguage
    // reads them.
    const Environment environment(GetParam().environment);
    EXPECT_EQ(platform::ChosenLanguage(), QString(GetParam().chosen));
}

INSTANTIATE_TEST_SUITE_P(
    Rows, LanguageChoice,
    ::testing::Values(Choice{"nothing_set", {"", "", "", ""}, ""},
                      Choice{"lang_with_territory_and_codeset", {"", "", "", "ja_JP.UTF-8"}, "ja"},
                      Choice{"another_territory", {"", "", "", "de_AT.UTF-8"}, "de"},
                      Choice{"modifier", {"", "", "", "fr_FR.UTF-8@euro"}, "fr"},
                      Choice{"simplified_chinese", {"", "", "", "zh_CN.UTF-8"}, "zh_CN"},
                      Choice{"traditional_chinese", {"", "", "", "zh_TW.UTF-8"}, "zh_TW"},
                      Choice{"singapore_writes_simplified", {"", "", "", "zh_SG.UTF-8"}, "zh_CN"},
                      Choice{"hong_kong_writes_traditional", {"", "", "", "zh_HK.UTF-8"}, "zh_TW"},
                      Choice{"chinese_in_language_list", {"zh_HK:ja", "", "", "de_DE.UTF-8"}, "zh_TW"},
                      Choice{"brazilian_portuguese", {"", "", "", "pt_BR.UTF-8"}, "pt_BR"},
                      Choice{"portuguese_of_portugal_is_not_shipped", {"", "", "", "pt_PT.UTF-8"}, ""},
                      Choice{"unknown_locale", {"", "", "", "xx_YY.UTF-8"}, ""},
                      Choice{"lc_messages_over_lang", {"", "", "ko_KR.UTF-8", "ja_JP.UTF-8"}, "ko"},
                      Choice{
                          "lc_all_over_lc_messages", {"", "es_ES.UTF-8", "ko_KR.UTF-8", "ja_JP.UTF-8"}, "es"},
                      Choice{"lc_all_c_means_english", {"", "C", "", "ja_JP.UTF-8"}, ""},
                      Choice{"language_ignored_under_c", {"ja", "", "", "C"}, ""},
                      Choice{"language_ignored_under_c_utf8", {"ja", "C.UTF-8", "", ""}, ""},
                      Choice{"language_ignored_under_posix", {"de", "", "POSIX", "ja_JP.UTF-8"}, ""},
                      Choice{"language_ignored_without_locale", {"ja", "", "", ""}, ""},
                      Choice{"english_locale", {"", "", "", "en_GB.UTF-8"}, ""},
                      Choice{"language_first", {"de:ja", "", "", "ja_JP.UTF-8"}, "de"},
                      Choice{"language_skips_unshipped", {"eo:zh_CN", "", "", "fr_FR.UTF-8"}, "zh_CN"},
                      Choice{"language_english_stops", {"en:ja", "", "", "ja_JP.UTF-8"}, ""},
                      Choice{"language_none_shipped_then_locale", {"eo", "", "", "ko_KR.UTF-8"}, "ko"}),
    [](const auto &row) { return std::string(row.param.name); });

TEST(Translate, GivesTheChosenLanguageAndEnglishOtherwise)
{
    {
        // The block ends this environment, and with it the Japanese choice, before the next one
        // saves the variables.
        const Environment japanese({"", "", "", "ja_JP.UTF-8"});
        platform::UseChosenLanguage();
        EXPECT_EQ(platform::Translate("Notification", "Stop the alarm"),
                  QString::fromUtf8("アラームを止める"));
        EXPECT_EQ(QCoreApplication::translate("FaceReading", "AM"), QString::fromUtf8("午前"))
            << "the application's translate() uses the same catalogue";
        EXPECT_EQ(platform::Translate("Notification", "no such text"), "no such text");
    }
    const Environment unknown({"", "", "", "xx_YY.UTF-8"});
    // The destructor above chose by the caller's variables, which may name a shipped language, so
    // the choice is made again for xx_YY.
    platform::UseChosenLanguage();
    EXPECT_EQ(platform::Translate("Notification", "Stop the alarm"), "Stop the alarm");
    EXPECT_EQ(QCoreApplication::translate("FaceReading", "AM"), "AM");
}
