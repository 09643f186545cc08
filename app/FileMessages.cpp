/*
 * Turns errno codes and file situations into Czech messages for the user, each naming the file or
 * folder concerned and saying what to do next. Shared helpers keep the wording consistent. Lack of
 * space and lack of permission get their own advice. Other codes use SystemErrorText, which falls
 * back to the bare number for codes it does not list.
 */
#include "app/FileMessages.h"

#include "platform/core/Files.h"

#include <cerrno>

namespace app {

namespace {

// Czech quotation marks: the opening one low, the closing one high.
std::string Quoted(const std::string& name) { return "„" + name + "“"; }

// EDQUOT counts as no room, so an exhausted quota also gets the advice to free space.
bool NoRoom(int error) { return error == ENOSPC || error == EDQUOT; }
// EROFS joins the permission group, so a read-only disk gets the same advice as a folder the user
// may not write.
bool NotAllowed(int error) { return error == EACCES || error == EPERM || error == EROFS; }

} // namespace

// EACCES and EPERM share one text; any unlisted code, e.g. 5000, gives the generic text ending in
// that number.
std::string SystemErrorText(int error)
{
    switch (error) {
    case ENOSPC: return "na disku není dost místa";
    case EDQUOT: return "vaše místo na disku (kvóta) je vyčerpáno";
    case EACCES:
    case EPERM: return "nemáte k tomu oprávnění";
    case EROFS: return "disk je jen pro čtení";
    case ENOENT: return "složka neexistuje";
    case ENOTDIR: return "v cestě je soubor místo složky";
    case EEXIST: return "soubor toho jména už existuje";
    case EISDIR: return "na tom místě je složka";
    case ENAMETOOLONG: return "název je příliš dlouhý";
    case EIO: return "disk ohlásil chybu při čtení nebo zápisu";
    case EFBIG: return "soubor je příliš velký";
    default: return "systém ohlásil chybu číslo " + std::to_string(error);
    }
}

std::string DataFolderNotMadeMessage(const std::string& dataFolder, const std::string& level, int error)
{
    const std::string lead = "Datovou složku " + Quoted(dataFolder) + " nelze vytvořit: ";
    // The trailing delimiter is dropped so that ExtractFilePath yields the parent of the level
    // that failed rather than the level itself.
    const std::string failed = core::ExcludeTrailingPathDelimiter(level);
    // ENOENT means the parent of the failed level is missing, so that parent is named, not the
    // level.
    if (error == ENOENT)
        return lead + "složka " + Quoted(core::ExtractFilePath(failed)) +
               ", ve které má být, neexistuje. Vytvořte ji, nebo programu zadejte jinou datovou složku.";
    // ENOTDIR and EEXIST both mean a file stands where a folder is needed; the failed level itself
    // is named.
    if (error == ENOTDIR || error == EEXIST)
        return lead + Quoted(failed) + " je soubor, ne složka. Zadejte programu jinou datovou složku.";
    if (NoRoom(error))
        return lead + SystemErrorText(error) + ". Uvolněte místo na disku a spusťte program znovu.";
    if (NotAllowed(error))
        return lead + "do složky " + Quoted(core::ExtractFilePath(failed)) + " nelze zapisovat (" +
               SystemErrorText(error) + "). Zadejte programu složku, do které smíte zapisovat.";
    return lead + SystemErrorText(error) + ". Zadejte programu jinou datovou složku.";
}

std::string RegisterNotCopiedMessage(const std::string& dataFolder, const std::string& shipped, bool fromShipped,
                                     int error)
{
    // With fromShipped set, reading the shipped register failed, so the data folder is not at
    // fault and the advice is to reinstall.
    if (fromShipped)
        return "Prázdnou evidenci " + Quoted(shipped) + " nelze přečíst (" + SystemErrorText(error) +
               "). Nainstalujte program znovu.";
    const std::string lead = "Do datové složky " + Quoted(dataFolder) + " nelze zkopírovat prázdnou evidenci: ";
    if (NoRoom(error))
        return lead + SystemErrorText(error) + ". Uvolněte na disku místo a spusťte program znovu.";
    if (NotAllowed(error))
        return lead + "do složky nelze zapisovat (" + SystemErrorText(error) +
               "). Zajistěte, aby do ní šlo zapisovat, nebo programu zadejte jinou datovou složku.";
    return lead + SystemErrorText(error) + ". Spusťte program znovu; nepomůže-li to, zadejte mu jinou datovou složku.";
}

std::string SettingsNotSavedMessage(const std::string& settingsFile, int error)
{
    // An error of 0 carries no system code, so a generic text is used instead.
    return "Nastavení nelze uložit do souboru " + Quoted(settingsFile) + ": " +
           (error != 0 ? SystemErrorText(error) : std::string("soubor nelze zapsat")) +
           ". Změna platí jen do ukončení programu; aby se uložila, zajistěte, že do datové složky lze zapisovat.";
}

std::string RegisterMissingMessage(const std::string& databaseFile, const std::string& shipped)
{
    return "Evidence " + Quoted(databaseFile) + " nebyla nalezena a prázdnou evidenci nebylo odkud zkopírovat: " +
           Quoted(shipped) + " chybí. Nainstalujte program znovu, nebo na místo evidence zkopírujte její zálohu.";
}

std::string NotARegisterMessage(const std::string& databaseFile, const std::string& table, bool copiedWhenMissing)
{
    std::string text = "Soubor " + Quoted(databaseFile) + " není evidence programu Konverze";
    // An empty table name means the file could not be opened as a database; a named table means it
    // opened but lacks that table.
    text += table.empty() ? ", nebo je poškozen." : " (chybí v něm tabulka " + Quoted(table) + ").";
    // Moving the file away is suggested only when a start without it would copy in a fresh
    // register.
    text += copiedWhenMissing ? " Zavřete program, soubor přesuňte jinam nebo ho nahraďte zálohou evidence a program "
                                "spusťte znovu: chybí-li evidence, zkopíruje do datové složky novou, prázdnou."
                              : " Zavřete program a soubor nahraďte zálohou evidence.";
    return text;
}

std::string NoDisplayMessage()
{
    // Two lines, each ending in a newline and the first starting with the program's name, in the
    // same form as the command line's refusal text.
    return "konverze: program potřebuje grafické prostředí (X11 nebo Wayland), žádné ale nenašel.\n"
           "Spusťte ho z pracovní plochy; bez ní, například na serveru, pod Xvfb: xvfb-run -a konverze\n";
}

} // namespace app
