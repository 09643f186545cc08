/*
 * Turns the arguments after the program's name into one action: help or version text, a refusal
 * with a hint, or a run on at most one data folder. Help wins over version, and both win over any
 * error, because they are looked for before the arguments are checked.
 */
#include "app/CommandLine.h"

#include "app/BuildSettings.h"

#include <algorithm>

namespace app {

namespace {

// Puts the folder used when none is given into the middle of the usage text, so the help shows the
// real default rather than a placeholder.
std::string Usage(const std::string& defaultFolder)
{
    return "Použití: konverze [DATOVÁ_SLOŽKA]\n"
           "Evidence autorizovaných konverzí dokumentů.\n"
           "\n"
           "  DATOVÁ_SLOŽKA  složka s evidencí (konverze.mdb) a nastavením (nastaveni.ini);\n"
           "                 chybí-li, vytvoří se (složka, ve které má být, musí existovat)\n"
           "                 a zkopíruje se do ní prázdná evidence.\n"
           "                 Bez ní: " +
           defaultFolder +
           "\n"
           "  -h, --help     vypíše tuto nápovědu a skončí\n"
           "  --version      vypíše verzi programu a skončí\n";
}

} // namespace

TCommandLine ReadCommandLine(const std::vector<std::string>& arguments, const std::string& defaultFolder)
{
    // Matches whole arguments only, so "--help=x" or "-hv" is not taken as help and falls through
    // to the refusal below.
    const auto given = [&](const char* option) {
        return std::find(arguments.begin(), arguments.end(), option) != arguments.end();
    };
    if (given("--help") || given("-h"))
        return {TCommandAction::Help, {}, Usage(defaultFolder)};
    if (given("--version"))
        return {TCommandAction::Version, {}, std::string("konverze ") + ProgramVersion + "\n"};
    TCommandLine command;
    for (const std::string& argument : arguments) {
        // Any argument beginning with "-" is refused, a lone "-" included. The hint suggests
        // "./name/" because a path written that way no longer begins with "-". An empty argument
        // passes this check and, when alone, becomes the folder.
        if (!argument.empty() && argument[0] == '-') {
            command.Action = TCommandAction::Refuse;
            command.Text = "konverze: neznámý přepínač „" + argument +
                           "“. Nápovědu vypíše: konverze --help\n"
                           "Datovou složku, jejíž název začíná „-“, zadejte s cestou: ./" +
                           argument + "/\n";
            return command;
        }
    }
    // Checked after the option scan, so an unknown option is reported before a second folder. The
    // hint joins the first two arguments with one blank: for "konverze Moje data" it suggests
    // konverze "Moje data".
    if (arguments.size() > 1) {
        command.Action = TCommandAction::Refuse;
        command.Text = "konverze: zadejte nejvýše jednu datovou složku; název s mezerou dejte do uvozovek, "
                       "například: konverze \"" +
                       arguments[0] + " " + arguments[1] + "\"\n";
        return command;
    }
    if (!arguments.empty())
        command.Folder = arguments[0];
    return command;
}

} // namespace app
