#include "app/Startup.h"

#include "app/CommandLine.h"
#include "app/DataModule.h"
#include "app/ExportForm.h"
#include "app/FileMessages.h"
#include "app/Folders.h"
#include "app/KonverzeForm.h"
#include "app/LibraryModules.h"
#include "app/ViewerForm.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Files.h"
#include "platform/ui/kernel/Application.h"

#include <QApplication>
#include <QIcon>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace app {

void PrepareWebEngineEnvironment()
{
    if (geteuid() == 0)
        setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
}

void SetProgramIcon()
{
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/konverze/konverze.svg")));
}

void CreateForms()
{
    // The data module opens the database the main form's controls bind to.
    ui::Application->CreateForm(DM);
    ui::Application->CreateForm(Konverze_Form);
    ui::Application->CreateForm(Export_Form);
    ui::Application->CreateForm(Prohlizec_Form);
}

int ApplicationStartup(int argc, char** argv)
{
    core::SetCommandLine(argc, argv);
    ProgramFolder = core::ExecutableFolder();
    const TCommandLine command = ReadCommandLine(std::vector<std::string>(argv + std::min(argc, 1), argv + argc),
                                                 ChooseDataFolder("", GetLocalAppDataFolder(), ProgramFolder));
    switch (command.Action) {
    case TCommandAction::Help:
    case TCommandAction::Version: std::fputs(command.Text.c_str(), stdout); return 0;
    case TCommandAction::Refuse: std::fputs(command.Text.c_str(), stderr); return 2;
    case TCommandAction::Run: break;
    }
    PrepareWebEngineEnvironment();
    ui::TApplication application(argc, argv);
    // The libraries start before the forms and stop after the loop, in reverse.
    const TLibraryModules libraries;
    // Where no window can be shown, the program ends here, before it makes anything.
    application.NoDisplayMessage = NoDisplayMessage();
    application.Initialize();
    SetProgramIcon();
    application.SetTitle("Orvalis");
    try {
        DataFolder = ChooseDataFolder(command.Folder, GetLocalAppDataFolder(), ProgramFolder);
        PrepareDataFolder(ProgramFolder, DataFolder, !command.Folder.empty());
    } catch (const core::Exception& error) {
        // Start-up ends with the error's message.
        application.ShowException(error);
        return 1;
    }
    CreateForms();
    application.Run();
    return 0;
}

} // namespace app
