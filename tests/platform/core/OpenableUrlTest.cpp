/*
 * Runs a table of targets through OpenableUrl, with local files allowed or not, and checks which
 * come back as a URL and in what normalized form.
 */
#include "core/OpenableUrl.h"

#include <gtest/gtest.h>

using ormel::OpenableUrl;

TEST(OpenableUrl, OnlyFilesAndWebAddressesAreHandedToTheDesktop)
{
    const struct {
        const char* Target;
        bool AllowFile;
        const char* Url; // nullptr: refused
    } Cases[] = {{"/home/u/отчёт.pdf", true, "file:///home/u/отчёт.pdf"}, {"/home/u/a.pdf", false, nullptr},
        {"https://example.org/a?b=1", true, "https://example.org/a?b=1"}, {"HTTP://example.org", false, "http://example.org"},
        {"file:///tmp/a.odt", true, "file:///tmp/a.odt"}, {"file:///tmp/a.odt", false, nullptr},
        {"javascript:alert(1)", true, nullptr}, {"mailto:a@b.ru", true, nullptr}, {"smb://host/share", true, nullptr},
        {"ormelgis://map/?datum_id=1", true, nullptr}, {"", true, nullptr}, {"   ", true, nullptr}};
    // The permission matters only to files: "/tmp/a.odt" as a file URL passes with AllowFile true
    // and is refused with false.
    for (const auto& C : Cases) {
        const auto U = OpenableUrl(QString::fromUtf8(C.Target), C.AllowFile);
        // A refused row ends here, as its null Url must not reach the string comparison.
        if (!C.Url) {
            EXPECT_FALSE(U.has_value()) << C.Target;
            continue;
        }
        ASSERT_TRUE(U.has_value()) << C.Target;
        EXPECT_EQ(U->toString().toStdString(), C.Url) << C.Target;
    }
}
