#pragma once
// What the program tells the user, in Czech, when its folders and files fail
// it: what went wrong, in the user's words, and what to do about it.

#include <string>

namespace app {

// Why the system refused, for an error number: "na disku není dost místa".
std::string SystemErrorText(int error);

// The data folder could not be made; level is the folder that failed (the
// data folder itself or a folder on the way to it).
std::string DataFolderNotMadeMessage(const std::string& dataFolder, const std::string& level, int error);
// The shipped register could not be copied into the data folder; the error
// concerns the copy in the data folder unless fromShipped (reading it failed).
std::string RegisterNotCopiedMessage(const std::string& dataFolder, const std::string& shipped, bool fromShipped,
                                     int error);
// The settings file could not be written.
std::string SettingsNotSavedMessage(const std::string& settingsFile, int error);
// The data folder holds no register and the program folder none to copy.
std::string RegisterMissingMessage(const std::string& databaseFile, const std::string& shipped);
// The database file is no register of this program: not a database the
// program can read, damaged, or one without the register's tables (table
// names the first one missing). copiedWhenMissing: a start without the file
// copies a new empty register into the data folder.
std::string NotARegisterMessage(const std::string& databaseFile, const std::string& table, bool copiedWhenMissing);
// Started where no window can be shown.
std::string NoDisplayMessage();

} // namespace app
