// The group of the X keyboard a language's layout is in, as the user's keyboard names its layouts.
#include "client/startup/KeyboardState.h"

#include <gtest/gtest.h>

using namespace ormel::client;

TEST(KeyboardStateTest, TheLanguagesGroupIsFoundInTheKeyboardsLayouts)
{
    struct TCase {
        const char* Symbols;
        QStringList Groups;
        const char* Language;
        int Group;
    };
    const TCase cases[] {
        {"pc+us+ru:2+inet(evdev)+group(alt_shift_toggle)", {}, "en", 0},
        {"pc+us+ru:2+inet(evdev)+group(alt_shift_toggle)", {}, "ru", 1},
        {"pc+ru+us:2+inet(evdev)", {}, "en", 1},
        {"pc+us(intl)+ru(phonetic):2+inet(evdev)", {}, "ru", 1},
        {"pc+gb+ru:2+inet(evdev)", {}, "en", 0},
        {"pc+de+ru:3+us:2+inet(evdev)", {}, "en", 1},
        {"pc+ru+inet(evdev)", {}, "en", -1}, // a Russian keyboard only: nothing to switch to
        {"", {QStringLiteral("German"), QStringLiteral("English (US)")}, "en", 1}, // the groups' names when no symbols
        {"pc+de+inet(evdev)", {QStringLiteral("German")}, "ru", -1},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(KeyboardGroupOfLanguage(QString::fromLatin1(c.Symbols), c.Groups, QString::fromLatin1(c.Language)), c.Group)
            << c.Symbols << " " << c.Language;
}
