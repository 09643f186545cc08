/*
 * Tests TRegistry, which keeps each root key in its own plain-text .reg hive file under the user's
 * config folder. The fixture points XDG_CONFIG_HOME at a fresh temporary folder, so every test
 * starts with no hive files, and removes that folder afterwards. The tests cover how the folder is
 * found, opening and creating keys, round trips of values with case-insensitive names, the exact
 * file layout, read-only keys, relative and absolute key paths, deleting, moving and listing keys
 * and values, refused key names, tolerance of damaged lines, and a folder that cannot be created.
 */
#include "platform/core/Registry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <pwd.h>
#include <unistd.h>

using namespace core;

namespace {

class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the six X characters in place, so the pattern has to be a writable
        // array and not a string literal.
        char pattern[] = "/tmp/konverze-registry-XXXXXX";
        folder_ = mkdtemp(pattern);
        setenv("XDG_CONFIG_HOME", folder_.c_str(), 1);
    }
    void TearDown() override
    {
        unsetenv("XDG_CONFIG_HOME");
        std::filesystem::remove_all(folder_);
    }
    // Reads the whole hive file of a root. A file that does not exist gives an empty string.
    std::string HiveText(HKEY root = HKEY_CURRENT_USER)
    {
        std::ifstream in(RegistryHiveFile(root));
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::string folder_;
};

TEST_F(RegistryTest, HiveFilesLiveUnderTheConfigFolder)
{
    // The folder ends in a slash, and each hive file is named after its root key.
    EXPECT_EQ(RegistryFolder(), folder_ + "/konverze/registry/");
    EXPECT_EQ(RegistryHiveFile(HKEY_CURRENT_USER), folder_ + "/konverze/registry/HKEY_CURRENT_USER.reg");
    EXPECT_EQ(RegistryHiveFile(HKEY_CLASSES_ROOT), folder_ + "/konverze/registry/HKEY_CLASSES_ROOT.reg");
    // 42 is not a root key the registry knows, so asking for its hive throws.
    EXPECT_THROW(RegistryHiveFile(42), ERegistryException);

    // Without the config variable the folder is under HOME; without HOME,
    // under the account's own home folder, never in a folder others share.
    const char* home = std::getenv("HOME");
    const std::string savedHome = home != nullptr ? home : "";
    unsetenv("XDG_CONFIG_HOME");
    setenv("HOME", folder_.c_str(), 1);
    EXPECT_EQ(RegistryFolder(), folder_ + "/.config/konverze/registry/");
    unsetenv("HOME");
    const passwd* account = getpwuid(geteuid());
    ASSERT_NE(account, nullptr);
    // When the home folder is "/", no second slash is added, which gives "/.config/..." rather
    // than "//.config/...".
    EXPECT_EQ(RegistryFolder(), std::string(account->pw_dir) + (std::string(account->pw_dir) == "/" ? "" : "/") +
                                    ".config/konverze/registry/");
    if (home != nullptr)
        setenv("HOME", savedHome.c_str(), 1);
}

TEST_F(RegistryTest, OpenKeyWithoutCreateFailsAndCreatesNothing)
{
    TRegistry reg;
    // false means the key is not created, so opening a key that does not exist fails.
    EXPECT_FALSE(reg.OpenKey("Software\\Nothing", false));
    EXPECT_FALSE(reg.HasCurrentKey());
    // A failed open must not leave an empty hive file behind.
    EXPECT_FALSE(std::filesystem::exists(RegistryHiveFile(HKEY_CURRENT_USER)));
    EXPECT_FALSE(reg.OpenKeyReadOnly("Software\\Nothing"));
}

TEST_F(RegistryTest, ValuesRoundTripThroughTheFile)
{
    {
        TRegistry reg;
        // Leading and trailing backslashes are dropped from the path, as CurrentPath shows.
        ASSERT_TRUE(reg.OpenKey("\\Software\\Konverze\\", true));
        EXPECT_EQ(reg.CurrentPath(), "Software\\Konverze");
        // The value mixes a double quote, a backslash, a newline, a tab and a control byte, so
        // every case of escaping has to survive the file.
        reg.WriteString("Jméno", "Příliš \"žluťoučký\" kůň\\\nřádek\ttab\x01");
        // The empty name stands for the key's default value.
        reg.WriteString("", "výchozí");
        reg.WriteInteger("Count", -5);
        reg.WriteBool("Flag", true);
    }
    TRegistry reg;
    // Key paths and value names are matched without regard to case.
    ASSERT_TRUE(reg.OpenKeyReadOnly("software\\KONVERZE"));
    EXPECT_EQ(reg.ReadString("jméno"), "Příliš \"žluťoučký\" kůň\\\nřádek\ttab\x01");
    EXPECT_EQ(reg.ReadString(""), "výchozí");
    EXPECT_EQ(reg.ReadInteger("count"), -5);
    EXPECT_TRUE(reg.ReadBool("Flag"));
    // A missing string reads as empty, while ReadInteger throws for a missing value or one of the
    // wrong type, and ReadString throws for an integer.
    EXPECT_EQ(reg.ReadString("missing"), "");
    EXPECT_EQ(reg.GetDataType("Count"), TRegDataType::rdInteger);
    EXPECT_EQ(reg.GetDataType("Jméno"), TRegDataType::rdString);
    EXPECT_EQ(reg.GetDataType("missing"), TRegDataType::rdUnknown);
    EXPECT_THROW(reg.ReadInteger("Jméno"), ERegistryException);
    EXPECT_THROW(reg.ReadInteger("missing"), ERegistryException);
    EXPECT_THROW(reg.ReadString("Count"), ERegistryException);

    // Names keep the case they were created with.
    TStringList names;
    reg.GetValueNames(names);
    // Names come back sorted, with the default value first; CommaText writes its empty name as "".
    EXPECT_EQ(names.CommaText(), "\"\",Count,Flag,Jméno");
}

TEST_F(RegistryTest, FileFormatIsPlainText)
{
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("A\\B", true));
    reg.WriteString("t", "x\"y");
    reg.WriteInteger("n", 255);
    ASSERT_TRUE(reg.OpenKey("\\A\\Empty", true));
    // The file holds a header comment, a section for the root "[]" and one for each ancestor key.
    // Each key's values are sorted by name, and strings are escaped with backslashes. Integers are
    // written as eight hex digits, so 255 is dword:000000ff, and an empty key still gets its own
    // section.
    EXPECT_EQ(HiveText(), "; Konverze registry hive\n[]\n[A]\n[A\\B]\n\"n\"=dword:000000ff\n\"t\"=\"x\\\"y\"\n[A\\Empty]\n");
}

TEST_F(RegistryTest, ReadOnlyKeyRefusesWrites)
{
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("K", true));
    reg.WriteString("v", "1");
    // A leading backslash makes the path start at the root instead of below the open key K.
    ASSERT_TRUE(reg.OpenKeyReadOnly("\\K"));
    EXPECT_THROW(reg.WriteString("v", "2"), ERegistryException);
    EXPECT_THROW(reg.DeleteValue("v"), ERegistryException);
    EXPECT_EQ(reg.ReadString("v"), "1");
    reg.CloseKey();
    // After CloseKey no key is open, so writing throws instead of writing anywhere.
    EXPECT_THROW(reg.WriteString("v", "3"), ERegistryException);
}

TEST_F(RegistryTest, RelativeKeysAreTakenBelowTheOpenKey)
{
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("Top", true));
    // A path with no leading backslash is taken below the open key, which gives "Top\\Sub".
    ASSERT_TRUE(reg.OpenKey("Sub", true));
    EXPECT_EQ(reg.CurrentPath(), "Top\\Sub");
    EXPECT_TRUE(reg.KeyExists("\\Top\\Sub"));
    reg.CloseKey();
    EXPECT_TRUE(reg.KeyExists("Top\\Sub"));
    // With no key open, relative paths start at the root, where there is no key named "Sub".
    EXPECT_FALSE(reg.KeyExists("Sub"));
}

TEST_F(RegistryTest, DeleteValueAndKey)
{
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("Top\\Sub\\Deep", true));
    reg.WriteString("v", "1");
    // Deleting ignores case; a second delete of the same value returns false.
    EXPECT_TRUE(reg.DeleteValue("V"));
    EXPECT_FALSE(reg.DeleteValue("v"));
    EXPECT_FALSE(reg.ValueExists("v"));
    reg.CloseKey();
    ASSERT_TRUE(reg.OpenKey("Top", false));
    EXPECT_TRUE(reg.HasSubKeys());
    // Deleting Sub removes its whole subtree, including Deep.
    EXPECT_TRUE(reg.DeleteKey("Sub"));
    EXPECT_FALSE(reg.HasSubKeys());
    EXPECT_FALSE(reg.KeyExists("\\Top\\Sub\\Deep"));
    EXPECT_FALSE(reg.DeleteKey("Sub"));
}

TEST_F(RegistryTest, MoveKeyCopiesTheSubtreeAndDeletesTheSource)
{
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("Sounds\\.Current\\Inner", true));
    reg.WriteString("", "click.wav");
    ASSERT_TRUE(reg.OpenKey("\\Sounds", false));
    // true deletes the source after the copy is made.
    reg.MoveKey(".Current", "Old_Current", true);
    EXPECT_FALSE(reg.KeyExists(".Current"));
    ASSERT_TRUE(reg.OpenKey("Old_Current\\Inner", false));
    EXPECT_EQ(reg.ReadString(""), "click.wav");

    // Keeping the source copies only.
    ASSERT_TRUE(reg.OpenKey("\\Sounds", false));
    reg.MoveKey("Old_Current", "Copy", false);
    EXPECT_TRUE(reg.KeyExists("Old_Current\\Inner"));
    EXPECT_TRUE(reg.KeyExists("Copy\\Inner"));

    // A missing source, or a target inside the source, changes nothing.
    reg.MoveKey("Nothing", "Else", true);
    EXPECT_FALSE(reg.KeyExists("Else"));
    // A target inside the source is refused, and the source keeps its subtree.
    reg.MoveKey("Copy", "Copy\\Inner\\X", true);
    EXPECT_TRUE(reg.KeyExists("Copy\\Inner"));
    EXPECT_FALSE(reg.KeyExists("Copy\\Inner\\X"));
}

TEST_F(RegistryTest, KeyNamesAreListedAndHivesAreSeparate)
{
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("P\\b", true));
    ASSERT_TRUE(reg.OpenKey("\\P\\A", true));
    ASSERT_TRUE(reg.OpenKey("\\P", false));
    TStringList names;
    reg.GetKeyNames(names);
    // Only the direct children of P are listed.
    EXPECT_EQ(names.CommaText(), "A,b");

    // Switching the root closes the open key, and each root has its own hive.
    reg.SetRootKey(HKEY_CLASSES_ROOT);
    EXPECT_FALSE(reg.HasCurrentKey());
    EXPECT_FALSE(reg.KeyExists("P"));
    // 7 is not a known root key.
    EXPECT_THROW(reg.SetRootKey(7), ERegistryException);
}

TEST_F(RegistryTest, InvalidKeyNamesAreRefused)
{
    TRegistry reg;
    // Control characters in a key name make OpenKey and CreateKey return false rather than throw.
    EXPECT_FALSE(reg.OpenKey("Bad\nName", true));
    EXPECT_FALSE(reg.CreateKey("Bad\x01"));
}

TEST_F(RegistryTest, DamagedLinesAreSkipped)
{
    std::filesystem::create_directories(RegistryFolder());
    // The file is written by hand with CRLF line endings. The "nonsense" line and the line with
    // the unterminated name should be dropped, "@" names the default value, and the dword hex
    // digits may be upper case (0000000A is 10).
    std::ofstream(RegistryHiveFile(HKEY_CURRENT_USER))
        << "[K]\r\n\"good\"=\"1\"\r\nnonsense\r\n\"open=\"x\r\n@=\"d\"\r\n\"n\"=dword:0000000A\r\n";
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("K", false));
    EXPECT_EQ(reg.ReadString("good"), "1");
    EXPECT_EQ(reg.ReadString(""), "d");
    EXPECT_EQ(reg.ReadInteger("n"), 10);
    TStringList names;
    reg.GetValueNames(names);
    // Three values remain after the damaged lines are skipped: good, the default value and n.
    EXPECT_EQ(names.Count(), 3);
}

TEST_F(RegistryTest, UnwritableFolderRaises)
{
    std::filesystem::create_directories(folder_ + "/konverze");
    // A plain file sits where the registry folder should be, so the folder cannot be created and
    // OpenKey with create throws instead of returning false.
    std::ofstream(folder_ + "/konverze/registry") << "a file in the way";
    TRegistry reg;
    EXPECT_THROW(reg.OpenKey("K", true), ERegistryException);
}

} // namespace
