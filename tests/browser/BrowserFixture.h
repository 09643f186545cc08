#pragma once
// A form with hosted browser controls on it, pages from a local server and a
// registry of the test's own.

#include "browser/BrowserTools.h"
#include "browser/HostedBrowser.h"
#include "platform/core/Registry.h"
#include "platform/ui/kernel/Application.h"
#include "platform/ui/kernel/Forms.h"
#include "tests/platform/web/WebTestSupport.h"
#include "tests/support/LocalHttpServer.h"

#include <QApplication>
#include <QKeyEvent>
#include <gtest/gtest.h>

namespace browsertest {

class BrowserFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        form = ui::CreateComponent<ui::TForm>(nullptr);
        form->SetBounds(0, 0, 800, 600);
    }
    void TearDown() override { ui::FreeComponent(form); }

    browser::THostedBrowser* Make()
    {
        auto* control = new browser::THostedBrowser(form);
        control->SetParent(form);
        control->SetAlign(ui::TAlign::alClient);
        return control;
    }
    // Navigates and waits until the page and the engine's load are both complete.
    void Load(browser::THostedBrowser* control, const std::string& path)
    {
        control->Navigate(server.Url(path));
        ASSERT_TRUE(testsupport::WaitUntil([&] { return control->ReadyState() == 4; }, 30000)) << path;
    }
    // The engine drops keys and clicks until a new page has been drawn: waits for that.
    static void WaitUntilDrawn(browser::THostedBrowser* control)
    {
        control->Browser().Evaluate("window.drawn = false;"
                                    "requestAnimationFrame(() => requestAnimationFrame(() => window.drawn = true)); 0");
        ASSERT_TRUE(WaitUntil([&] { return control->Browser().Evaluate("window.drawn").AsBoolean(); }));
    }
    // A key pressed in the page, as the user's: announced by a shortcut check,
    // pressed and released.
    static void PressKeyInPage(browser::THostedBrowser* control, Qt::Key key, const QString& text = {},
                               Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        for (QEvent::Type type : {QEvent::ShortcutOverride, QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent event(type, key, modifiers, text);
            QApplication::sendEvent(control->EngineWindow()->focusProxy(), &event);
        }
    }
    // The user has used the page (pressed a key in it): the engine lets a page ask
    // some questions (whether to leave it, which file to send) only after that.
    static void UsePage(browser::THostedBrowser* control)
    {
        WaitUntilDrawn(control);
        ASSERT_TRUE(WaitUntil([&] {
            PressKeyInPage(control, Qt::Key_A, "a");
            return control->Browser().Evaluate("navigator.userActivation.hasBeenActive").AsBoolean();
        }));
    }
    static bool WaitUntil(const std::function<bool()>& condition)
    {
        return testsupport::WaitUntil(condition, 30000);
    }
    // The token is registered for the engine's user agent.
    static bool HasToken(const std::string& token)
    {
        core::TRegistry registry;
        return registry.OpenKeyReadOnly(browser::UserAgentTokenKey) && registry.ValueExists(token);
    }

    testsupport::TempConfigHome config;
    testsupport::LocalHttpServer server;
    ui::TForm* form = nullptr;
};

} // namespace browsertest
