/*
 * Tests for the application object and forms: the order and main form of CreateForm, exception
 * reports through the default handler or OnException, close queries, modal results, centring on
 * the screen, and the C library's decimal point. ScriptedDialogs records message boxes instead of
 * waiting for the user. Each test frees the forms it creates.
 */
#include "platform/core/Exceptions.h"
#include "platform/ui/controls/StdCtrls.h"
#include "platform/ui/dialogs/ScriptedDialogs.h"
#include "platform/ui/kernel/Application.h"
#include "platform/ui/kernel/DataModule.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <cstdio>

using namespace ui;

namespace {

class Module : public TDataModule {
public:
    explicit Module(core::TComponent* owner) : TDataModule(owner)
    {
        // The throwing OnCreate makes CreateForm report a failed creation and carry on with the
        // following forms.
        OnCreate = [](core::TObject*) { throw core::Exception("Databázi nelze otevřít"); };
    }
};

class Window : public TForm {
public:
    explicit Window(core::TComponent* owner) : TForm(owner) { SetCaption("Okno"); }
};

} // namespace

TEST(Application, CreateFormKeepsOrderStoresTheReferenceAndTakesTheFirstFormAsMain)
{
    TScriptedDialogs dialogs;
    Module* module = nullptr;
    Window* first = nullptr;
    Window* second = nullptr;
    Application->CreateForm(module);
    Application->CreateForm(first);
    Application->CreateForm(second);
    ASSERT_NE(module, nullptr);
    // The data module is created first, but the first form becomes the main form.
    EXPECT_EQ(Application->MainForm(), first);
    // The failing OnCreate of the data module was reported, and creation went on.
    ASSERT_EQ(dialogs.Questions().size(), 1u);
    // The report adds a full stop to a message that lacks one.
    EXPECT_EQ(dialogs.Questions()[0].Text, "Databázi nelze otevřít.");
    EXPECT_EQ(dialogs.Questions()[0].Caption, "Zkouška");
    EXPECT_EQ(dialogs.Questions()[0].Flags, MB_OK | MB_ICONSTOP);
    FreeComponent(first);
    // Freeing the main form clears the application's main form.
    EXPECT_EQ(Application->MainForm(), nullptr);
    FreeComponent(second);
    FreeComponent(module);
}

TEST(Application, DefaultHandlerShowsTheMessageAndStaysSilentOnAbort)
{
    TScriptedDialogs dialogs;
    auto* form = CreateComponent<Window>(nullptr);
    auto* button = new TButton(form);
    button->SetParent(form);
    std::string message = "Soubor nelze otevřít";
    button->OnClick = [&](core::TObject*) {
        if (message.empty())
            core::Abort();
        throw core::EConvertError(message);
    };
    auto* qt = static_cast<QPushButton*>(button->Widget());
    qt->click();
    message = "Hotovo!";
    qt->click();
    message = "Verze 2.1";
    qt->click();
    message.clear();
    qt->click();
    ASSERT_EQ(dialogs.Questions().size(), 3u) << dialogs.Describe();
    EXPECT_EQ(dialogs.Questions()[0].Text, "Soubor nelze otevřít.");
    // "Hotovo!" already ends in a mark and gets no extra full stop, while "Verze 2.1" ends in a
    // digit and gets one.
    EXPECT_EQ(dialogs.Questions()[1].Text, "Hotovo!");
    EXPECT_EQ(dialogs.Questions()[2].Text, "Verze 2.1.");
    FreeComponent(form);
}

TEST(Application, OnExceptionReplacesTheMessageBox)
{
    TScriptedDialogs dialogs;
    std::string heard;
    Application->OnException = [&](core::TObject*, const std::exception& e) { heard = e.what(); };
    try {
        throw core::Exception("chyba");
    } catch (...) {
        // Called inside the catch so the handler can reach the exception being handled.
        Application->HandleException(nullptr);
    }
    // Application is shared by every test, so the handler is removed before any check can fail and
    // skip this line.
    Application->OnException = nullptr;
    EXPECT_EQ(heard, "chyba");
    EXPECT_TRUE(dialogs.Questions().empty());
}

TEST(Forms, CloseAsksAndHidesOrKeepsTheForm)
{
    auto* form = CreateComponent<Window>(nullptr);
    TCloseAction answer = TCloseAction::caNone;
    int closes = 0;
    form->OnClose = [&](core::TObject*, TCloseAction& action) {
        ++closes;
        EXPECT_EQ(action, TCloseAction::caHide);
        action = answer;
    };
    bool allow = false;
    form->OnCloseQuery = [&](core::TObject*, bool& canClose) { canClose = allow; };
    form->Show();
    // OnCloseQuery refuses, so OnClose is not called and the form stays shown.
    form->Close();
    EXPECT_TRUE(form->Widget()->isVisible());
    EXPECT_EQ(closes, 0);
    allow = true;
    // Closing is allowed, but OnClose answers caNone, so the form stays shown.
    form->Close();
    EXPECT_TRUE(form->Widget()->isVisible());
    answer = TCloseAction::caHide;
    form->Close();
    EXPECT_FALSE(form->Widget()->isVisible());
    // OnClose ran for the second and third closes only, and saw caHide as the default action both
    // times.
    EXPECT_EQ(closes, 2);
    EXPECT_EQ(form->Caption(), "Okno");
    EXPECT_EQ(form->Widget()->windowTitle().toStdString(), "Okno");
    FreeComponent(form);
}

TEST(Forms, ShowModalEndsWithTheButtonsModalResult)
{
    auto* form = CreateComponent<Window>(nullptr);
    auto* ok = new TButton(form);
    ok->SetParent(form);
    ok->SetModalResult(mrOk);
    // A zero-time timer fires once ShowModal's event loop is running; the button's modal result
    // then ends it.
    QTimer::singleShot(0, [ok] { ok->Click(); });
    EXPECT_EQ(form->ShowModal(), mrOk);
    EXPECT_FALSE(form->Widget()->isVisible());
    EXPECT_FALSE(form->Modal());
    QTimer::singleShot(0, [form] { form->Close(); });
    // A form closed with no modal result returns mrCancel.
    EXPECT_EQ(form->ShowModal(), mrCancel);
    FreeComponent(form);
}

TEST(Forms, ScreenCentrePlacesTheFormOnFirstShow)
{
    auto* form = CreateComponent<Window>(nullptr);
    form->SetBounds(0, 0, 300, 200);
    form->SetPosition(TPosition::poScreenCenter);
    form->Show();
    QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // Centred: the left edge is the screen's centre minus half of the width of 300.
    EXPECT_EQ(form->Left(), screen.center().x() - 150);
    EXPECT_EQ(form->Top(), screen.center().y() - 100);
    FreeComponent(form);
}

TEST(Application, TheCLibraryKeepsTheDecimalPointUnderAnyDesktopLocale)
{
    // Qt took the desktop's locale into the C library; ctest also runs this
    // under a desktop whose numbers have a decimal comma.
    char text[16];
    // With a decimal comma in the C locale, %g would give "1,5".
    std::snprintf(text, sizeof text, "%g", 1.5);
    EXPECT_STREQ(text, "1.5");
}
