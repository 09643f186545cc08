// The pieces of the import on their own: the data file's reading, its date,
// the dropped files' catcher, the depository's address and the rules by which
// a wait tells its navigation's page.

#include "app/Depository.h"
#include "app/FileCatcher.h"
#include "app/PageWait.h"
#include "app/XmlImport.h"
#include "platform/core/DateTime.h"
#include "platform/core/Exceptions.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using namespace app;

namespace {

// Parses the text into an XML document and hands it to ReadConversionData, so each test works from
// a string instead of a file. Any exception, EMissingElement included, reaches the caller.
TConversionData Read(const std::string& text)
{
    xml::TXmlDocument document(nullptr);
    document.LoadFromText(text);
    return ReadConversionData(document);
}

// Returns the element name carried by the EMissingElement that reading throws, or the marker
// "<nothing missing>" when reading succeeds. A test can then check the missing name with one
// EXPECT_EQ. Any other exception is not caught here and fails the test that called it.
std::string MissingIn(const std::string& text)
{
    try {
        Read(text);
    } catch (const EMissingElement& missing) {
        return missing.Element();
    }
    return "<nothing missing>";
}

// A complete record with all three required children. Tests wrap it in different roots and
// outputs, so only the part under test differs between cases.
const char* const Record = "<d:evidence_provedenych_konverzi><d:poradove_cislo>7/2024</d:poradove_cislo>"
                           "<d:oznaceni_vstupu>Plná moc</d:oznaceni_vstupu><d:datum_sepsani>1.2.2024</d:datum_sepsani>"
                           "</d:evidence_provedenych_konverzi>";

} // namespace

// The input adds an XML declaration, a comment, a header with its own d:id, and a designation with
// entities. These check that none of them disturb the reading.
TEST(ImportReading, ValuesComeUnescapedFromTheRecordAndTheOutput)
{
    const TConversionData data = Read(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- z formuláře -->\n"
        "<d:root xmlns:d=\"urn:formular\"><d:hlavicka><d:id>jiné</d:id></d:hlavicka>"
        "<d:evidence_provedenych_konverzi><d:poradove_cislo>12/2024</d:poradove_cislo>"
        "<d:oznaceni_vstupu>Smlouva Novák &amp; Dvořák &lt;kopie&gt;</d:oznaceni_vstupu>"
        "<d:datum_sepsani>03.02.2024</d:datum_sepsani></d:evidence_provedenych_konverzi>"
        "<d:vystup><d:uschovna><d:id>AB12CD</d:id></d:uschovna></d:vystup></d:root>");
    EXPECT_EQ(data.SerialNumber, "12/2024");
    // "&amp;", "&lt;" and "&gt;" come back as the plain characters, while the Czech letters pass
    // unchanged.
    EXPECT_EQ(data.Designation, "Smlouva Novák & Dvořák <kopie>");
    EXPECT_EQ(data.DateText, "03.02.2024");
    // The identifier is the one below the output, not the first "d:id" of the file.
    EXPECT_EQ(data.DepositoryId, "AB12CD");
}

// Only a top-level d:root spelled in exactly this case is accepted. "<D:Root>", and a d:root
// nested one level down, each report d:root as the missing element.
TEST(ImportReading, TheRootIsTheTopLevelElementSpelledExactly)
{
    EXPECT_EQ(Read(std::string("<d:root>") + Record + "</d:root>").SerialNumber, "7/2024");
    EXPECT_EQ(MissingIn(std::string("<D:Root>") + Record + "</D:Root>"), "d:root");
    EXPECT_EQ(MissingIn(std::string("<obal><d:root>") + Record + "</d:root></obal>"), "d:root");
}

TEST(ImportReading, EachMissingElementIsNamed)
{
    // An empty root names the record element. Inside the record, each absent child is named on its
    // own, whichever of the three it is.
    EXPECT_EQ(MissingIn("<d:root/>"), "d:evidence_provedenych_konverzi");
    EXPECT_EQ(MissingIn("<d:root><d:evidence_provedenych_konverzi><d:poradove_cislo>1</d:poradove_cislo>"
                        "<d:datum_sepsani>1.1.2024</d:datum_sepsani></d:evidence_provedenych_konverzi></d:root>"),
              "d:oznaceni_vstupu");
    EXPECT_EQ(MissingIn("<d:root><d:evidence_provedenych_konverzi><d:poradove_cislo>1</d:poradove_cislo>"
                        "<d:oznaceni_vstupu>x</d:oznaceni_vstupu></d:evidence_provedenych_konverzi></d:root>"),
              "d:datum_sepsani");
    EXPECT_EQ(MissingIn("<d:root><d:evidence_provedenych_konverzi><d:oznaceni_vstupu>x</d:oznaceni_vstupu>"
                        "<d:datum_sepsani>1.1.2024</d:datum_sepsani></d:evidence_provedenych_konverzi></d:root>"),
              "d:poradove_cislo");
    // With an output present, its d:uschovna is required, and below that its d:id. A d:id placed
    // straight under the output does not count.
    EXPECT_EQ(MissingIn(std::string("<d:root>") + Record + "<d:vystup><d:id>1</d:id></d:vystup></d:root>"),
              "d:uschovna");
    EXPECT_EQ(MissingIn(std::string("<d:root>") + Record + "<d:vystup><d:uschovna/></d:vystup></d:root>"), "d:id");
    // Without an output there is no identifier, and nothing is missing.
    EXPECT_EQ(Read(std::string("<d:root>") + Record + "</d:root>").DepositoryId, "");
    // The message shows only the file's base name. "/tmp/data/konverze 7.xml" becomes "konverze
    // 7.xml", folder dropped and space kept.
    EXPECT_EQ(MissingElementMessage("/tmp/data/konverze 7.xml", "d:datum_sepsani"),
              "V souboru \"konverze 7.xml\" chybí prvek \"d:datum_sepsani\". Do evidence nebylo nic zapsáno.");
}

TEST(ImportReading, DatesAreDayMonthAndYearSeparatedByPoints)
{
    // One-digit and zero-padded day and month give the same date. Spaces around the text are
    // trimmed, and 29.2.2024 passes because 2024 is a leap year.
    EXPECT_DOUBLE_EQ(ImportDate("3.2.2024", "D"), core::EncodeDate(2024, 2, 3));
    EXPECT_DOUBLE_EQ(ImportDate("03.02.2024", "D"), core::EncodeDate(2024, 2, 3));
    EXPECT_DOUBLE_EQ(ImportDate(" 29.2.2024 ", "D"), core::EncodeDate(2024, 2, 29));
    // Each entry fails differently: an impossible day, year-first order, slashes, empty text and
    // words. Each must throw EConvertError, whose text quotes the input and the field label given
    // as the second argument.
    for (const char* bad : {"30.2.2024", "2024-02-03", "3/2/2024", "", "třetího února"}) {
        try {
            ImportDate(bad, "Datum sepsání vstupu");
            // Reached only if ImportDate returned instead of throwing. The bad text is streamed
            // into the failure so the case can be told apart.
            ADD_FAILURE() << bad;
        } catch (const core::EConvertError& error) {
            EXPECT_EQ(std::string(error.what()), "Text „" + std::string(bad) + "“ v poli „Datum sepsání vstupu“ není platné datum.");
        }
    }
}

// An index past the last file gives an empty string, not an exception. The handle stays live while
// the catcher exists and is released when the catcher leaves scope, so the catcher owns the handle
// from construction on.
TEST(FileCatcher, AnswersTheNamesAndGivesTheHandleBack)
{
    // The names contain non-ASCII letters and a space, so the test can check that paths come back
    // exactly as given.
    ui::HDROP drop = ui::NewDropHandle({"/tmp/první.xml", "/home/uživatel/Dokumenty/druhý soubor.xml"});
    {
        TFileCatcher catcher(drop);
        EXPECT_EQ(catcher.GetFileCount(), 2);
        EXPECT_EQ(catcher.GetFile(0), "/tmp/první.xml");
        EXPECT_EQ(catcher.GetFile(1), "/home/uživatel/Dokumenty/druhý soubor.xml");
        EXPECT_EQ(catcher.GetFile(2), "");
        EXPECT_TRUE(ui::DropHandleLive(drop));
    }
    EXPECT_FALSE(ui::DropHandleLive(drop));
}

TEST(Depository, TheBuildsHostUnlessAnOriginStandsInForIt)
{
    unsetenv("KONVERZE_DEPOSITORY_ORIGIN");
    SetDepositoryOrigin("");
    const std::string page = DepositoryPageUrl();
    EXPECT_EQ(page.rfind("https://", 0), 0u) << page;
    EXPECT_EQ(page.substr(page.size() - std::string(DepositoryPagePath).size()), DepositoryPagePath);
    EXPECT_EQ(std::string(DepositoryPagePath), "/uschovna/index.php?page=stahnout_soubor");

    // The environment origin ends with a slash, yet the result has a single slash before the path.
    // The slash is not doubled when the two are joined.
    setenv("KONVERZE_DEPOSITORY_ORIGIN", "http://127.0.0.1:8080/", 1);
    EXPECT_EQ(DepositoryPageUrl(), "http://127.0.0.1:8080/uschovna/index.php?page=stahnout_soubor");
    // An origin set in code wins over the environment variable, which is still set at this point.
    SetDepositoryOrigin("http://localhost:9000");
    EXPECT_EQ(DepositoryPageUrl(), "http://localhost:9000/uschovna/index.php?page=stahnout_soubor");
    // Both sources are reset, and the url must equal the default read at the start. The test
    // therefore leaves no origin behind for later tests.
    SetDepositoryOrigin("");
    unsetenv("KONVERZE_DEPOSITORY_ORIGIN");
    EXPECT_EQ(DepositoryPageUrl(), page);
}

TEST(NavigationWatch, TakesOnlyTheCompletionOfItsOwnNavigation)
{
    // OnEnd counts how often the watch reports its end. The test expects exactly one call, however
    // many events follow.
    TNavigationWatch watch;
    int ends = 0;
    watch.OnEnd = [&] { ++ends; };
    // The end of the load before, heard before this navigation began.
    watch.DocumentComplete(4);
    EXPECT_FALSE(watch.Ended());
    // A frame's navigation and a cancelled one are not this navigation.
    watch.NavigationStarted(false, false);
    watch.NavigationStarted(true, true);
    watch.DocumentComplete(4);
    EXPECT_FALSE(watch.Ended());
    watch.NavigationStarted(true, false);
    // A completion while the engine still loads (a frame, an earlier word) is not the page's.
    watch.DocumentComplete(1);
    watch.DocumentComplete(3);
    EXPECT_FALSE(watch.Ended());
    // Only a completion with state 4 after the accepted start ends the watch, and it ends as
    // Complete.
    watch.DocumentComplete(4);
    EXPECT_TRUE(watch.Ended());
    EXPECT_EQ(watch.Result(), TPageWaitResult::Complete);
    // Later words change nothing.
    watch.TimeOut();
    watch.Close();
    EXPECT_EQ(watch.Result(), TPageWaitResult::Complete);
    // OnEnd fired once; the TimeOut and Close that came after the end neither fired it again nor
    // changed the result.
    EXPECT_EQ(ends, 1);
}

TEST(NavigationWatch, ErrorsTimeAndClosingEndItOtherwise)
{
    TNavigationWatch failing;
    failing.NavigationFailed(true, false); // before the navigation: not its error
    failing.NavigationStarted(true, false);
    failing.DocumentComplete(4);
    // The failure heard before the start is dropped, so the later completion still gives Complete.
    EXPECT_EQ(failing.Result(), TPageWaitResult::Complete);

    TNavigationWatch failed;
    failed.NavigationStarted(true, false);
    // A failure whose first flag is false is ignored, like a frame's. The next failure, with flags
    // true and false, ends the watch as Failed, and the completion after it changes nothing.
    failed.NavigationFailed(false, true);
    failed.NavigationFailed(true, false);
    failed.DocumentComplete(4);
    EXPECT_EQ(failed.Result(), TPageWaitResult::Failed);

    // The page kept: asked before the engine reports the start, or stopped after it.
    for (bool started : {false, true}) {
        TNavigationWatch kept;
        if (started)
            kept.NavigationStarted(true, false);
        // A failure with both flags true means the page was kept. It gives Kept whether or not the
        // start had been reported.
        kept.NavigationFailed(true, true);
        EXPECT_EQ(kept.Result(), TPageWaitResult::Kept) << started;
    }

    TNavigationWatch late;
    late.NavigationStarted(true, false);
    // A time-out after an accepted start gives TimedOut.
    late.TimeOut();
    EXPECT_EQ(late.Result(), TPageWaitResult::TimedOut);

    TNavigationWatch closed;
    // Close with no navigation at all gives Closed.
    closed.Close();
    EXPECT_EQ(closed.Result(), TPageWaitResult::Closed);

    // A watch whose loop was left from outside never ended: the program is closing.
    TNavigationWatch left;
    left.NavigationStarted(true, false);
    EXPECT_FALSE(left.Ended());
    // The watch has not ended, yet its result reads Closed. A watch left without an ending event
    // is treated as closed.
    EXPECT_EQ(left.Result(), TPageWaitResult::Closed);
}
