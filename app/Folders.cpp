/*
 * Holds the program and data folders and the steps that set the data folder up at start-up.
 * ChooseDataFolder picks the folder, PrepareDataFolder creates it and copies the shipped register
 * in, and SettingsFile and WriteSettings join file names onto DataFolder, so DataFolder must be
 * set before they are used. File failures are rethrown with Czech messages from FileMessages,
 * keeping the system error number.
 */
#include "app/Folders.h"

#include "app/FileMessages.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Files.h"
#include "platform/core/IniFile.h"

#include <cerrno>

namespace app {

std::string ProgramFolder;
std::string DataFolder;

std::string SettingsFile()
{
    return DataFolder + SettingsFileName;
}

void WriteSettings(const std::function<void(core::TIniFile&)>& write)
{
    try {
        core::TIniFile settings(SettingsFile());
        write(settings);
    } catch (const core::EIniFileException& e) {
        throw core::Exception(SettingsNotSavedMessage(SettingsFile(), e.ErrorCode()));
    }
}

std::string GetLocalAppDataFolder()
{
    return core::UserDataFolder();
}

std::string ChooseDataFolder(const std::string& argument, const std::string& localAppData,
                             const std::string& programFolder)
{
    // The argument wins over the per-user folder; "/data/reg" becomes "/data/reg/" so that
    // DataFolder + "konverze.mdb" names a file inside it.
    if (!argument.empty())
        return core::IncludeTrailingPathDelimiter(argument);
    if (localAppData.empty())
        return programFolder;
    return localAppData + ProductFolderName;
}

void PrepareDataFolder(const std::string& programFolder, const std::string& dataFolder, bool fromArgument)
{
    if (!core::DirectoryExists(dataFolder)) {
        try {
            if (fromArgument)
                core::MkDir(dataFolder);
            else
                core::ForceDirectoriesOrRaise(dataFolder);
        } catch (const core::EInOutError& e) {
            // The folder reported is the one the exception names (possibly a parent on the way),
            // else the data folder itself.
            const std::string level = e.FileName().empty() ? dataFolder : e.FileName();
            throw core::EInOutError(DataFolderNotMadeMessage(dataFolder, level, e.ErrorCode()), e.ErrorCode(), level);
        }
    }
    const std::string shipped = programFolder + DatabaseFileName;
    const std::string target = dataFolder + DatabaseFileName;
    // No copy when both folders are one (the register is already there), when nothing is shipped,
    // or when a database exists.
    if (programFolder == dataFolder || !core::FileExists(shipped) || core::FileExists(target))
        return;
    try {
        core::CopyToNewFile(shipped, target);
    } catch (const core::EInOutError& e) {
        // Another start of the program may have copied it meanwhile: that copy is complete.
        if (e.ErrorCode() == EEXIST && e.FileName() == target)
            return;
        throw core::EInOutError(
            RegisterNotCopiedMessage(dataFolder, shipped, e.FileName() == shipped, e.ErrorCode()), e.ErrorCode(),
            e.FileName());
    }
}

} // namespace app
