/*
 * Checks that the process-wide format record follows Czech conventions whatever locale the run
 * has, and that it is already usable during static initialisation, before main() runs.
 * GetLocaleFormatSettings is checked both by name and through the environment: the plain C locale,
 * POSIX, C.UTF-8 and unknown locale names all fall back to the Czech conventions.
 * LocaleFormatSettings is checked separately, because it reads an opened locale_t as it stands and
 * so yields the C locale's US-style values. FormatFromStrftime turns C-library patterns into
 * format codes, and FormatDateTime writes those codes back. The test that changes LC_ALL restores
 * it afterwards.
 */
#include "platform/core/FormatSettings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <locale.h>

using namespace core;

namespace {

// Start-up code of another file, run before main() and perhaps before the
// file that holds the process-wide record.
const std::string startupDate = DateToStr(EncodeDate(2010, 5, 12));

} // namespace

TEST(FormatSettings, TheProcessWideRecordIsReadyForStartUpCodeAndCzechUnderAnyLocale)
{
    // startupDate was formatted during static initialisation, so a match shows the record already
    // held d.M.yyyy then: 12 May 2010 becomes "12.5.2010" with no leading zero.
    EXPECT_EQ(startupDate, "12.5.2010");
    // The run's locale (ctest also runs this under an English desktop's) does not count.
    EXPECT_EQ(FormatSettings.ShortDateFormat, "d.M.yyyy");
    // The Czech decimal separator is a comma, so 1.5 is written "1,5".
    EXPECT_EQ(FloatToStr(1.5), "1,5");
    // The day comes first, so "1.2.2011" is 1 February 2011.
    EXPECT_EQ(StrToDate("1.2.2011"), EncodeDate(2011, 2, 1));
    // A run under a desktop's locale needs that locale here (scripts/setup makes it).
    for (const char* variable : {"LANG", "LC_NUMERIC"})
        if (const char* name = std::getenv(variable); name != nullptr && *name != '\0') {
            // newlocale returns null when the named locale is not installed; the object is only
            // probed here and then freed.
            locale_t locale = newlocale(LC_ALL_MASK, name, static_cast<locale_t>(nullptr));
            EXPECT_NE(locale, static_cast<locale_t>(nullptr)) << name << " is not installed: run scripts/setup";
            if (locale)
                freelocale(locale);
        }
}

TEST(FormatSettings, CzechConventionsUnderThePlainCLocale)
{
    // "xx_NOWHERE.UTF-8" is a name no system provides, and it must give the same Czech fallback as
    // the plain C locales.
    for (const char* name : {"C", "POSIX", "C.UTF-8", "xx_NOWHERE.UTF-8"}) {
        const TFormatSettings s = GetLocaleFormatSettings(name);
        EXPECT_EQ(s.DateSeparator, ".") << name;
        EXPECT_EQ(s.ShortDateFormat, "d.M.yyyy") << name;
        EXPECT_EQ(s.LongTimeFormat, "H:mm:ss") << name;
        EXPECT_EQ(s.ShortTimeFormat, "H:mm") << name;
        EXPECT_EQ(s.TimeSeparator, ":") << name;
        EXPECT_EQ(s.DecimalSeparator, ",") << name;
        // The month and day arrays are zero-based: index 4 is the fifth month, and day index 0 is
        // Sunday.
        EXPECT_EQ(s.LongMonthNames[4], "květen") << name;
        EXPECT_EQ(s.LongDayNames[0], "neděle") << name;
        EXPECT_EQ(s.CurrencyString, "Kč") << name;
    }
}

TEST(FormatSettings, TheEnvironmentChoosesTheLocale)
{
    // setenv may invalidate the pointer getenv returned, so the old value is copied into keep
    // before LC_ALL is changed.
    const char* saved = std::getenv("LC_ALL");
    const std::string keep = saved ? saved : "";
    // The last argument, 1, overwrites any existing LC_ALL. LC_ALL takes precedence over LANG and
    // the other LC_ variables.
    setenv("LC_ALL", "C", 1);
    const TFormatSettings s = GetLocaleFormatSettings();
    EXPECT_EQ(s.ShortDateFormat, "d.M.yyyy");
    EXPECT_EQ(s.DecimalSeparator, ",");
    if (saved)
        setenv("LC_ALL", keep.c_str(), 1);
    else
        unsetenv("LC_ALL");
}

TEST(FormatSettings, ReadsEverythingFromAnOpenLocale)
{
    locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    ASSERT_NE(c, static_cast<locale_t>(nullptr));
    // The locale is freed before the checks below, so the record they read must hold its own
    // strings.
    const TFormatSettings s = LocaleFormatSettings(c);
    freelocale(c);
    // The C locale's %m/%d/%y becomes mm/dd/yy, and its minutes become nn.
    EXPECT_EQ(s.ShortDateFormat, "mm/dd/yy");
    EXPECT_EQ(s.DateSeparator, "/");
    EXPECT_EQ(s.LongTimeFormat, "hh:nn:ss");
    EXPECT_EQ(s.ShortTimeFormat, "hh:nn");
    EXPECT_EQ(s.LongDateFormat, "dddd mmmm d yyyy");
    EXPECT_EQ(s.DecimalSeparator, ".");
    EXPECT_EQ(s.ListSeparator, ",");
    EXPECT_EQ(s.TimeAMString, "AM");
    EXPECT_EQ(s.LongMonthNames[0], "January");
    EXPECT_EQ(s.ShortMonthNames[11], "Dec");
    EXPECT_EQ(s.ShortDayNames[0], "Sun");
    EXPECT_EQ(s.LongDayNames[6], "Saturday");
    // Read back with its own record, a date written under the C locale's order.
    EXPECT_EQ(StrToDate("05/12/10", s), EncodeDate(2010, 5, 12));
}

TEST(FormatSettings, CzechLocaleWhenThisMachineHasIt)
{
    locale_t cs = newlocale(LC_ALL_MASK, "cs_CZ.UTF-8", static_cast<locale_t>(nullptr));
    // GTEST_SKIP returns from the test, so freelocale below runs only when the locale opened.
    if (!cs)
        GTEST_SKIP() << "cs_CZ.UTF-8 is not installed";
    freelocale(cs);
    const TFormatSettings s = GetLocaleFormatSettings("cs_CZ.UTF-8");
    EXPECT_EQ(s.DateSeparator, ".");
    EXPECT_EQ(s.DecimalSeparator, ",");
    EXPECT_EQ(s.LongMonthNames[0], "leden");
    EXPECT_EQ(StrToDate("12.5.2010", s), EncodeDate(2010, 5, 12));
}

TEST(FormatSettings, CLibraryFormatsBecomeFormatCodes)
{
    EXPECT_EQ(FormatFromStrftime("%d.%m.%Y"), "dd.mm.yyyy");
    // A "-" flag drops the zero padding, so %-d becomes d rather than dd.
    EXPECT_EQ(FormatFromStrftime("%-d.%-m.%Y"), "d.m.yyyy");
    EXPECT_EQ(FormatFromStrftime("%m/%d/%y"), "mm/dd/yy");
    EXPECT_EQ(FormatFromStrftime("%H:%M:%S"), "hh:nn:ss");
    EXPECT_EQ(FormatFromStrftime("%I:%M:%S %p"), "hh:nn:ss ampm");
    EXPECT_EQ(FormatFromStrftime("%e %B %Y, %a"), "d mmmm yyyy, ddd");
    // %Z has no format code and turns into nothing, which leaves the trailing space.
    EXPECT_EQ(FormatFromStrftime("%T %Z"), "hh:nn:ss ");
    EXPECT_EQ(FormatFromStrftime("%Y年%m月"), "yyyy年mm月");
    // Letters meant literally are quoted, so FormatDateTime writes them as they are.
    const std::string format = FormatFromStrftime("%d de %B");
    // "de" is quoted because its d would otherwise be read as a day code.
    EXPECT_EQ(format, "dd \"de\" mmmm");
    EXPECT_EQ(FormatDateTime(format, EncodeDate(2010, 5, 12), TFormatSettings::Czech()), "12 de květen");
    const std::string quoted = FormatFromStrftime("'%y \"%m\"");
    // A single quote and double quotes that are not part of a code come out literally: "'10
    // \"05\"".
    EXPECT_EQ(FormatDateTime(quoted, EncodeDate(2010, 5, 12), TFormatSettings::Czech()), "'10 \"05\"");
}
