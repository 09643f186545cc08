/*
 * Tests the hosted browser control's host-site interfaces: host info and ambient properties,
 * context menus, accelerator keys, option key paths, command status and execution, services, drag
 * and drop, downloads, new windows, messages, the protocol stub and GUID parsing. Most cases
 * create a control with Make(), and some call Loaded() and load pages from the fixture's local
 * server. They then call the interface methods directly, or send Qt events to the engine widget,
 * and check the HRESULTs and the events the control raises. MenuAnswer and RightClickMenu replace
 * the global popup-menu handler and always put the previous one back, so a case never leaves its
 * handler behind.
 */
#include "browser/BrowserTools.h"
#include "browser/EngineSite.h"
#include "tests/browser/BrowserFixture.h"
#include "tests/support/TestFolder.h"

#include "platform/print/PrintDialog.h"
#include "platform/print/Printer.h"
#include "platform/ui/dialogs/ScriptedDialogs.h"
#include "platform/ui/kernel/PopupMenus.h"
#include "platform/web/ContextMenu.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QMimeData>
#include <QScopeGuard>
#include <QWebEngineView>
#include <QWheelEvent>

#include <algorithm>
#include <fstream>
#include <sstream>

using namespace browser;
using browsertest::BrowserFixture;

namespace {

// An empty subclass, so every TEST_F case gets BrowserFixture's setup: Make, form, server, Load,
// WaitUntil and config.
class HostSiteTest : public BrowserFixture {};

// Stands for the engine's window when the context menu is asked for.
class EngineWindowStandIn : public IOleWindow {
public:
    // Holds the handle it is given; GetWindow hands it back unchanged and always returns S_OK.
    explicit EngineWindowStandIn(ui::HWND window) : window_(window) {}
    // Answers only IID_IOleWindow, with itself. Any other id sets object to nullptr and returns
    // E_NOINTERFACE, so a failed query never leaves a stale pointer.
    HRESULT QueryInterface(const TGUID& iid, IUnknown*& object) override
    {
        object = iid == IID_IOleWindow ? static_cast<IUnknown*>(this) : nullptr;
        return object ? S_OK : E_NOINTERFACE;
    }
    HRESULT GetWindow(ui::HWND& window) override
    {
        window = window_;
        return S_OK;
    }

private:
    ui::HWND window_;
};

// QueryInterface returns itself for any id. EnumFormats copies the public formats list, so an
// object left with an empty list offers no format at all. GetData returns the same fixed text
// whatever format is asked for.
class DataStandIn : public IDataObject {
public:
    // Set by each test before the object goes into a drag or drop call.
    std::vector<std::string> formats;
    HRESULT QueryInterface(const TGUID&, IUnknown*& object) override
    {
        object = this;
        return S_OK;
    }
    HRESULT EnumFormats(std::vector<std::string>& out) override
    {
        out = formats;
        return S_OK;
    }
    HRESULT GetData(const std::string&, std::string& data) override
    {
        data = "obsah";
        return S_OK;
    }
};

// Answers the shown menus in place of the user.
class MenuAnswer {
public:
    // Installs a popup-menu handler and keeps the one it replaced. For each menu shown, the
    // handler records the command ids, the point and the owner window, then returns pick as the
    // chosen command. The lambda captures this, so the object must outlive every menu shown while
    // it is installed.
    explicit MenuAnswer(ui::UINT pick)
    {
        previous_ = ui::SetPopupMenuHandler([this, pick](const ui::TMenu& menu, ui::TPoint point, ui::HWND owner) {
            shown.push_back(ui::MenuCommands(menu));
            points.push_back(point);
            owners.push_back(owner);
            return pick;
        });
    }
    // Putting the earlier handler back here means a MenuAnswer scoped to one test leaves later
    // tests with the handler they had before.
    ~MenuAnswer() { ui::SetPopupMenuHandler(previous_); }
    // shown, points and owners grow together by one entry per menu, so index i of each vector
    // belongs to the same menu.
    std::vector<std::vector<ui::UINT>> shown;
    std::vector<ui::TPoint> points;
    std::vector<ui::HWND> owners;

private:
    ui::TPopupMenuHandler previous_;
};

// A linear search; it is false for an empty list.
bool Contains(const std::vector<ui::UINT>& commands, ui::UINT command)
{
    return std::find(commands.begin(), commands.end(), command) != commands.end();
}

// UI options are set before Loaded(), and the host info read afterwards reflects them. cbSize and
// the flag word are compared as whole numbers.
TEST_F(HostSiteTest, ViewerFormAnswersHostInfoAndAmbientFlags)
{
    THostedBrowser* b = Make();
    b->SetUserInterfaceOptions({TUserInterfaceOption::EnablesFormsAutoComplete, TUserInterfaceOption::EnableThemes});
    b->Loaded();
    TDocHostUIInfo info;
    EXPECT_EQ(b->GetHostInfo(info), S_OK);
    EXPECT_EQ(info.cbSize, 20u);
    EXPECT_EQ(info.dwFlags, 0x44000u);
    EXPECT_EQ(info.dwDoubleClick, 0u);

    // Reads the ambient download-control property through Invoke with a property get, and requires
    // an integer back.
    TDispParams none;
    TOleVariant flags;
    EXPECT_EQ(b->Invoke(web::DISPID_AMBIENT_DLCONTROL, GUID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, none,
                        &flags, nullptr, nullptr),
              S_OK);
    ASSERT_TRUE(flags.IsInteger());
    EXPECT_EQ(flags.AsInteger(), 0x70);
    // A method call of that number is no property get: the class library's site has no such member.
    TOleVariant result;
    EXPECT_EQ(b->Invoke(web::DISPID_AMBIENT_DLCONTROL, GUID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, none, &result,
                        nullptr, nullptr),
              DISP_E_MEMBERNOTFOUND);
    // With OnInvoke set, the same method call that just failed now reaches the handler. The
    // handler's S_OK is returned and it sees the dispatch id, so the event is asked before the
    // control's own answer.
    int invoked = 0;
    b->OnInvoke = [&](std::int32_t dispId, const TGUID&, std::int32_t, std::uint16_t, TDispParams&, TOleVariant*,
                      TExcepInfo*, std::uint32_t*) {
        invoked = dispId;
        return S_OK;
    };
    EXPECT_EQ(b->Invoke(web::DISPID_AMBIENT_DLCONTROL, GUID_NULL, 0, DISPATCH_METHOD, none, &result, nullptr, nullptr),
              S_OK);
    EXPECT_EQ(invoked, web::DISPID_AMBIENT_DLCONTROL);
    // The class library's site answers the user mode.
    b->OnInvoke = nullptr;
    // After OnInvoke is cleared, a property get of -709 again comes from the control itself and
    // yields true.
    EXPECT_EQ(b->Invoke(-709, GUID_NULL, 0, DISPATCH_PROPERTYGET, none, &result, nullptr, nullptr), S_OK);
    EXPECT_TRUE(result.AsBoolean());

    // An event on host info sees the control's answer first.
    b->OnGetHostInfo = [](TDocHostUIInfo& i) {
        i.dwFlags |= 0x8;
        return S_FALSE;
    };
    // S_FALSE comes from the handler. The flags show the handler added to the control's answer
    // rather than replacing it: 0x44000 | 0x8 = 0x44008.
    EXPECT_EQ(b->GetHostInfo(info), S_FALSE);
    EXPECT_EQ(info.dwFlags, 0x44008u);
}

TEST_F(HostSiteTest, ContextMenuAnswersByKindAndOption)
{
    THostedBrowser* b = Make();
    // With default options, every kind from 0 to 9 answers S_FALSE.
    for (std::uint32_t kind = 0; kind <= 9; ++kind)
        EXPECT_EQ(b->ShowContextMenu(kind, nullptr, nullptr, nullptr), S_FALSE) << kind;
    // Turning the image menu off changes only the image kind to S_OK; the anchor kind stays
    // S_FALSE, so each kind follows its own option.
    b->RightClickMenu().SetImageMenu(false);
    EXPECT_EQ(b->ShowContextMenu(web::CONTEXT_MENU_IMAGE, nullptr, nullptr, nullptr), S_OK);
    EXPECT_EQ(b->ShowContextMenu(web::CONTEXT_MENU_ANCHOR, nullptr, nullptr, nullptr), S_FALSE);
    b->RightClickMenu().SetImageMenu(true);
    b->RightClickMenu().SetDisableAllMenus(false);
    // After SetDisableAllMenus(false), every kind from 0 to 9 answers S_OK.
    for (std::uint32_t kind = 0; kind <= 9; ++kind)
        EXPECT_EQ(b->ShowContextMenu(kind, nullptr, nullptr, nullptr), S_OK) << kind;

    // A removed command makes the control build the menu; without the engine's window it cannot.
    b->RightClickMenu().SetDisableAllMenus(true);
    // Removing the view-source command means the control must build the menu itself. Without an
    // object that yields the engine's window, it answers S_FALSE.
    b->RightClickShortCuts().SetDisableViewSource(true);
    EXPECT_EQ(b->ShowContextMenu(web::CONTEXT_MENU_DEFAULT, nullptr, nullptr, nullptr), S_FALSE);
    EngineWindowStandIn engine(b->EngineWindow());
    EXPECT_EQ(b->ShowContextMenu(42, nullptr, &engine, nullptr), S_FALSE); // no such menu

    std::uint32_t asked = 99;
    // The event sees the menu kind, and its E_FAIL is passed straight back to the caller.
    b->OnShowContextMenu = [&](std::uint32_t kind, const ui::TPoint*, IUnknown*, IDispatch*) {
        asked = kind;
        return E_FAIL;
    };
    EXPECT_EQ(b->ShowContextMenu(web::CONTEXT_MENU_TABLE, nullptr, &engine, nullptr), E_FAIL);
    EXPECT_EQ(asked, web::CONTEXT_MENU_TABLE);
}

// The page is loaded first so the engine window exists and can run the picked command.
TEST_F(HostSiteTest, RebuiltMenuLeavesOutRemovedCommandsAndTheEngineRunsThePick)
{
    THostedBrowser* b = Make();
    b->Loaded();
    server.ServeHtml("/page.html", "<p>stránka</p>");
    Load(b, "/page.html");
    std::vector<std::int32_t> refreshes;
    // The handler records each refresh command number and cancels it. The handler also checks that
    // the sender is the control itself.
    b->OnRefresh = [&](core::TObject* sender, std::int32_t command, bool& cancel) {
        EXPECT_EQ(sender, b);
        refreshes.push_back(command);
        cancel = true; // the host refreshes by itself
    };
    b->RightClickShortCuts().SetDisableViewSource(true);
    b->RightClickShortCuts().SetDisableBack(true);
    // Every menu shown from here on is answered with IDM_REFRESH. The handler records the ids
    // offered, the point and the owner.
    MenuAnswer answer(web::IDM_REFRESH);
    EngineWindowStandIn engine(b->EngineWindow());
    const ui::TPoint point{120, 80};
    EXPECT_EQ(b->ShowContextMenu(web::CONTEXT_MENU_DEFAULT, &point, &engine, nullptr), S_OK);
    ASSERT_EQ(answer.shown.size(), 1u);
    const auto& commands = answer.shown[0];
    // View source and back were removed above, so the rebuilt menu must leave them out while
    // keeping forward and refresh.
    EXPECT_FALSE(Contains(commands, web::IDM_VIEWSOURCE));
    EXPECT_FALSE(Contains(commands, web::IDM_BACK));
    EXPECT_TRUE(Contains(commands, web::IDM_FORWARD));
    EXPECT_TRUE(Contains(commands, web::IDM_REFRESH));
    EXPECT_EQ(answer.points[0], point);
    EXPECT_EQ(answer.owners[0], b->EngineWindow());
    // The pick went to the engine's window, whose refresh asked the host first.
    ASSERT_TRUE(WaitUntil([&] { return !refreshes.empty(); }));
    // The refresh event receives 2300 as the command number for this pick.
    EXPECT_EQ(refreshes[0], 2300);

    // The engine's own question comes to the control the same way, with its window.
    EXPECT_EQ(b->Browser().Site()->ShowContextMenu(web::CONTEXT_MENU_ANCHOR, web::TPoint{5, 6}), S_OK);
    // The engine's own call through its site shows a second menu, with open-link among its
    // entries, owned by the engine window and placed at the engine's point.
    ASSERT_EQ(answer.shown.size(), 2u);
    EXPECT_TRUE(Contains(answer.shown[1], web::IDM_OPENLINK));
    EXPECT_EQ(answer.owners[1], b->EngineWindow());
    EXPECT_EQ(answer.points[1], (ui::TPoint{5, 6}));
}

TEST_F(HostSiteTest, NoMenuAtAllWhenMenusAreSwitchedOff)
{
    // With DisableAllMenus(false) and a removed command, the call still returns S_OK, but no menu
    // reaches the popup handler at all. The option is applied before any menu is built.
    THostedBrowser* b = Make();
    b->RightClickMenu().SetDisableAllMenus(false);
    b->RightClickShortCuts().SetDisableViewSource(true);
    MenuAnswer answer(0);
    EXPECT_EQ(b->Browser().Site()->ShowContextMenu(web::CONTEXT_MENU_DEFAULT, web::TPoint{1, 1}), S_OK);
    EXPECT_TRUE(answer.shown.empty());
}

// A right click on the page, as the mouse gives it to the engine; answers the
// menu that opens, the engine's or the control's own (separators as "-",
// disabled entries in brackets), or nothing.
std::vector<std::string> RightClickMenu(THostedBrowser* b, const std::string& elementId, int waitMs = 10000)
{
    // Disabled captions are wrapped in parentheses; enabled ones are kept as they are.
    auto entry = [](const std::string& text, bool enabled) { return enabled ? text : "(" + text + ")"; };
    std::vector<std::string> entries;
    // Catches menus the control shows itself. Returning 0 picks no command, so nothing runs. Menus
    // the engine shows are not seen here; they are found below as the active Qt popup.
    const auto userWas = ui::SetPopupMenuHandler([&](const ui::TMenu& shown, ui::TPoint, ui::HWND) {
        for (const ui::TMenuItem& item : shown)
            entries.push_back(item.Separator ? "-" : entry(item.Caption, item.Enabled));
        return ui::UINT(0);
    });
    // The guard restores the previous handler on every return path, including the early return
    // when no engine menu appears.
    const auto restore = qScopeGuard([&] { ui::SetPopupMenuHandler(userWas); });
    // The script returns the element's centre in page coordinates as "x,y", with each half
    // rounded.
    const std::string centre = "(() => { const r = document.getElementById('" + elementId
        + "').getBoundingClientRect();"
          " return Math.round(r.left + r.width / 2) + ',' + Math.round(r.top + r.height / 2); })()";
    const QStringList xy = QString::fromStdString(b->Browser().Evaluate(centre).AsString()).split(',');
    const QPointF at(xy[0].toInt(), xy[1].toInt());
    // Press and release both go to the engine widget's focus proxy. The release carries no buttons
    // held, as a real release would.
    QWidget* engine = b->EngineWindow()->focusProxy();
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent click(type, at, engine->mapToGlobal(at), Qt::RightButton,
                          type == QEvent::MouseButtonPress ? Qt::RightButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(engine, &click);
    }
    QMenu* menu = nullptr;
    // Waits up to waitMs for either the handler to collect entries (the control's menu) or a QMenu
    // to become the active popup (the engine's menu). The assignment inside the lambda keeps the
    // menu found. If neither appears, the empty list is returned.
    testsupport::WaitUntil(
        [&] { return !entries.empty() || (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) != nullptr; },
        waitMs);
    if (menu == nullptr)
        return entries;
    for (const QAction* action : menu->actions())
        entries.push_back(action->isSeparator() ? "-" : entry(action->text().toStdString(), action->isEnabled()));
    // Closing the engine's menu frees the way for the next click.
    menu->close();
    return entries;
}

TEST_F(HostSiteTest, BothMenusSpeakCzechAndEnableWhatCanBeDone)
{
    THostedBrowser* b = Make();
    b->Loaded();
    form->Show();
    server.ServeHtml("/first.html", "<p>předchozí</p>");
    server.ServeHtml("/menu.html", "<p id=text>Úschovna dokumentů</p><p><a id=link href=/jinam>odkaz</a></p>"
                                   "<p><input id=field size=5 value=číslo></p>");
    Load(b, "/first.html");
    Load(b, "/menu.html"); // back in the history, nothing forward
    WaitUntilDrawn(b);
    // Every entry is the engine's own Czech one, enabled as the place, the selection,
    // the clipboard and the history allow; the control's own menu (built when it
    // removes a command, here one no menu has) shows the same.
    const struct {
        // Each row gives an element id, clipboard text (empty clears the clipboard), whether the
        // field's text is selected first, and the exact expected entries.
        const char* element;
        const char* clipboard;
        bool selected;
        std::vector<std::string> menu;
    } places[]{
        {"text", "vložit", false,
         {"Zpět", "(Vpřed)", "-", "Uložit stránku jako…", "-", "Vybrat vše", "(Vložit)", "-", "Zobrazit zdrojový kód",
          "-", "Znovu načíst"}},
        {"link", "", false,
         {"Otevřít odkaz", "Otevřít odkaz v novém okně", "Uložit cíl jako…", "-", "(Kopírovat)",
          "Kopírovat adresu odkazu", "-", "Znovu načíst"}},
        {"field", "", false, {"(Zpět)", "(Znovu)", "-", "(Vyjmout)", "(Kopírovat)", "(Vložit)", "-", "Vybrat vše"}},
        {"field", "vložit", false, {"(Zpět)", "(Znovu)", "-", "(Vyjmout)", "(Kopírovat)", "Vložit", "-", "Vybrat vše"}},
        {"field", "", true, {"(Zpět)", "(Znovu)", "-", "Vyjmout", "Kopírovat", "(Vložit)", "-", "Vybrat vše"}},
    };
    for (const auto& place : places) {
        // Paste is enabled only in rows that put text on the clipboard; the others clear it.
        if (*place.clipboard != 0)
            QGuiApplication::clipboard()->setText(QString::fromUtf8(place.clipboard));
        else
            QGuiApplication::clipboard()->clear();
        // Each place is checked twice. When own is true, SetDisableCopyBkg(true) removes a command
        // and so makes the control build its own menu, which must match the engine's menu exactly.
        for (bool own : {false, true}) {
            b->RightClickShortCuts().SetDisableCopyBkg(own);
            // The field is focused and its text selected before each click, which enables cut and
            // copy in the last row.
            if (place.selected)
                b->Browser().Evaluate("(f => { f.focus(); f.select(); return 0; })(document.getElementById('field'))");
            EXPECT_EQ(RightClickMenu(b, place.element), place.menu)
                << place.element << " " << place.clipboard << (own ? ", the control's menu" : "");
        }
    }
    // Turns the removed command off again so the checks below see the engine's menu.
    b->RightClickShortCuts().SetDisableCopyBkg(false);

    // The control's options still decide whether a menu comes at all.
    b->RightClickMenu().SetAnchorMenu(false);
    // With the anchor menu off, the link gives no menu within 1000 ms, while plain text still
    // gives the full menu of the first row.
    EXPECT_TRUE(RightClickMenu(b, "link", 1000).empty());
    EXPECT_EQ(RightClickMenu(b, "text").size(), places[0].menu.size());
    // With DisableAllMenus(false), even plain text gives no menu.
    b->RightClickMenu().SetDisableAllMenus(false);
    EXPECT_TRUE(RightClickMenu(b, "text", 1000).empty());
}

TEST_F(HostSiteTest, CtrlKeysAreSwallowedOnlyAsAsked)
{
    THostedBrowser* b = Make();
    // Builds a WM_KEYDOWN message for the engine window with the given virtual key. A
    // TKeyboardState that lives for the call carries the modifiers.
    auto key = [&](ui::WORD vk, Qt::KeyboardModifiers modifiers) {
        ui::TMsg msg{b->EngineWindow(), ui::WM_KEYDOWN, vk, 1, 0, {}};
        ui::TKeyboardState state(modifiers);
        return b->TranslateAccelerator(&msg, nullptr, 0);
    };
    // By default Ctrl+N is swallowed (S_OK). Adding Shift or Alt, or dropping Ctrl, lets the key
    // pass (S_FALSE). Ctrl+P passes until its option is set.
    EXPECT_EQ(key('N', Qt::ControlModifier), S_OK);
    EXPECT_EQ(key('N', Qt::ControlModifier | Qt::ShiftModifier), S_FALSE);
    EXPECT_EQ(key('N', Qt::ControlModifier | Qt::AltModifier), S_FALSE);
    EXPECT_EQ(key('N', Qt::NoModifier), S_FALSE);
    EXPECT_EQ(key('P', Qt::ControlModifier), S_FALSE);
    b->ShortCuts().SetDisableCTRL_P(true);
    EXPECT_EQ(key('P', Qt::ControlModifier), S_OK);
    // SetDisableCTRL_N(false) lets Ctrl+N through again.
    b->ShortCuts().SetDisableCTRL_N(false);
    EXPECT_EQ(key('N', Qt::ControlModifier), S_FALSE);
    for (ui::WORD letter : {'A', 'C', 'F'})
        EXPECT_EQ(key(letter, Qt::ControlModifier), S_FALSE);
    // Ctrl+A, Ctrl+C and Ctrl+F pass until each option is set, and are swallowed afterwards.
    b->ShortCuts().SetDisableCTRL_A(true);
    b->ShortCuts().SetDisableCTRL_C(true);
    b->ShortCuts().SetDisableCTRL_F(true);
    for (ui::WORD letter : {'A', 'C', 'F'})
        EXPECT_EQ(key(letter, Qt::ControlModifier), S_OK);
    // A null message is never swallowed.
    EXPECT_EQ(b->TranslateAccelerator(nullptr, nullptr, 0), S_FALSE);
}

TEST_F(HostSiteTest, KeysOfTheEngineWindowComeWithTheirKeyState)
{
    // Records the answers, answering as the control does.
    class Recording : public THostedBrowser {
    public:
        using THostedBrowser::THostedBrowser;
        std::vector<std::pair<ui::WPARAM, HRESULT>> answers;
        HRESULT TranslateAccelerator(const ui::TMsg* msg, const TGUID* group, std::uint32_t id) override
        {
            const HRESULT answer = THostedBrowser::TranslateAccelerator(msg, group, id);
            answers.emplace_back(msg->wParam, answer);
            return answer;
        }
    };
    // Created directly, with the form as owner and parent, so the engine calls the overriding
    // TranslateAccelerator and every answer is recorded.
    auto* b = new Recording(form);
    b->SetParent(form);
    b->ShortCuts().SetDisableCTRL_P(true);
    b->Loaded();
    server.ServeHtml("/keys.html", "<p>klávesy</p>");
    Load(b, "/keys.html");
    QWidget* view = b->EngineWindow();
    // Keys go to the focus proxy when the view has one, and otherwise to the view itself.
    QWidget* target = view->focusProxy() ? view->focusProxy() : view;
    QKeyEvent ctrlP(QEvent::KeyPress, Qt::Key_P, Qt::ControlModifier, QString(QChar(0x10)));
    QApplication::sendEvent(target, &ctrlP);
    QKeyEvent shiftCtrlP(QEvent::KeyPress, Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier, QString(QChar(0x10)));
    QApplication::sendEvent(target, &shiftCtrlP);
    QKeyEvent ctrlB(QEvent::KeyPress, Qt::Key_B, Qt::ControlModifier, QString(QChar(0x02)));
    QApplication::sendEvent(target, &ctrlB);
    std::vector<HRESULT> forP;
    std::vector<HRESULT> forB;
    // The records may hold several answers per key, so they are filtered by wParam. Ctrl+P is sent
    // before Ctrl+Shift+P, so the first 'P' answer belongs to Ctrl+P and the last to Ctrl+Shift+P.
    for (const auto& [key, answer] : b->answers) {
        if (key == 'P')
            forP.push_back(answer);
        if (key == 'B')
            forB.push_back(answer);
    }
    ASSERT_FALSE(forP.empty());
    EXPECT_EQ(forP.front(), S_OK);  // Ctrl+P swallowed
    EXPECT_EQ(forP.back(), S_FALSE); // Ctrl+Shift+P passes
    ASSERT_FALSE(forB.empty());
    EXPECT_EQ(forB.back(), S_FALSE);
}

TEST_F(HostSiteTest, TheEnginesOwnKeysDoTheirCommandsUnlessWithheld)
{
    THostedBrowser* b = Make();
    b->Loaded();
    form->Show();
    server.ServeHtml("/keys.html", "<title>Klávesy</title><p>stránka</p>");
    // /slow.html answers late, so the Escape row has a load in progress to stop.
    server.Serve("/slow.html", testsupport::THttpResponse{200, "text/html", "<p>pozdě</p>", {}, 4000});
    // What a key did: the refresh offered to the host, a reload, the print dialog, a stop, the zoom.
    std::string did;
    bool cancelRefresh = false, withheld = false;
    // Each refresh the control offers to the host is recorded with its command number. It is
    // cancelled only for the row that says the host refreshes by itself.
    b->OnRefresh = [&](core::TObject*, std::int32_t command, bool& cancel) {
        did += "refresh " + std::to_string(command) + ";";
        cancel = cancelRefresh;
    };
    // An abort is recorded as "stop;"; any other status is recorded as "error;".
    b->OnNavigateError = [&](core::TObject*, const std::string&, const std::string&, std::int32_t status, bool&) {
        did += status == web::E_ABORT ? "stop;" : "error;";
    };
    // While withheld is true the event answers S_OK, and the second pass over the table expects no
    // key to do anything.
    b->OnTranslateAccelerator = [&](const ui::TMsg*, const TGUID*, std::uint32_t) { return withheld ? S_OK : S_FALSE; };
    std::string printTo; // empty: the dialog is cancelled
    // Each time the dialog is asked for, "print;" is recorded. With printTo set, the handler picks
    // the PDF printer, names the output file and returns true to print; with printTo empty it
    // returns false.
    print::TScopedPrintDialog printDialog([&](print::TPrinter& printer, print::TPrintDialogData&) {
        did += "print;";
        if (!printTo.empty())
            printer.SetPrinterIndex(printer.Printers().IndexOf(print::kPdfPrinterName));
        printer.SetOutputFileName(printTo);
        return !printTo.empty();
    });
    // The engine's zoom as a rounded percentage: a factor of 1.1 gives 110 + 0.5, which truncates
    // to 110.
    auto zoom = [&] {
        return static_cast<int>(qobject_cast<QWebEngineView*>(b->EngineWindow())->page()->zoomFactor() * 100 + 0.5);
    };
    const auto ctrl = Qt::ControlModifier;
    // Each row gives the key, its modifiers, the expected trace, and the setup before the press.
    // Rows with Ctrl+0 show the reset going to the text size's zoom: 100 for text size 2, 120 for
    // text size 3.
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        std::string expected;
        bool slow = false;             // pressed while a page loads
        int zoomBefore = 100;          // the engine's zoom before the key
        int textSize = 2;              // the control's text size
        bool refreshCancelled = false; // the host refreshes by itself
    } rows[]{
        {Qt::Key_F5, {}, "refresh 6041;reload;"},
        {Qt::Key_R, ctrl, "refresh 6041;reload;"},
        {Qt::Key_F5, ctrl, "refresh 6042;reload;"},
        {Qt::Key_F5, {}, "refresh 6041;", false, 100, 2, true},
        {Qt::Key_Escape, {}, "stop;", true},
        {Qt::Key_Escape, {}, ""}, // nothing loads: the key is the page's
        {Qt::Key_P, ctrl, "print;"},
        {Qt::Key_Plus, ctrl | Qt::ShiftModifier, "zoom 110;"},
        {Qt::Key_Plus, ctrl | Qt::KeypadModifier, "zoom 175;", false, 150},
        {Qt::Key_Minus, ctrl, "zoom 90;"},
        {Qt::Key_0, ctrl, "zoom 100;", false, 150},
        {Qt::Key_0, ctrl, "zoom 120;", false, 150, 3}, // back to the control's text size
    };
    // The whole table runs twice; in the second pass every key is withheld and the expected trace
    // is empty.
    for (bool withholding : {false, true})
        for (const auto& row : rows) {
            // Each row starts fresh: its text size, a new load of the page, the row's starting
            // zoom, and a drawn page.
            b->VisualEffects().SetTextSize(row.textSize);
            Load(b, "/keys.html");
            b->Browser().ExecWB(web::OLECMDID_OPTICAL_ZOOM, web::OLECMDEXECOPT_DONTPROMPTUSER, row.zoomBefore);
            WaitUntilDrawn(b);
            // Starts the slow navigation and waits until the server has seen the request, so the
            // load is still running when Escape is pressed.
            if (row.slow) {
                b->Navigate(server.Url("/slow.html"));
                ASSERT_TRUE(WaitUntil([&] { return !server.RequestsFor("/slow.html").empty(); }));
            }
            // Clears the server's request log, so any later request for /keys.html can only come
            // from the key and shows up as "reload;".
            server.ClearRequests();
            did.clear();
            cancelRefresh = row.refreshCancelled;
            withheld = withholding;
            const int zoomWas = zoom();
            PressKeyInPage(b, row.key, {}, row.modifiers);
            // The trace joins the recorded events, then "reload;" if the page was requested again,
            // then the zoom if it changed, always in that order.
            auto observed = [&] {
                const std::string zoomed = zoom() != zoomWas ? "zoom " + std::to_string(zoom()) + ";" : "";
                return did + (server.RequestsFor("/keys.html").empty() ? "" : "reload;") + zoomed;
            };
            const std::string expected = withholding ? "" : row.expected;
            // Waits for the expected trace and a finished load. When nothing is expected it waits
            // only 500 ms, since it is then waiting for nothing to happen.
            testsupport::WaitUntil([&] { return observed() == expected && b->ReadyState() == 4; },
                                   expected.empty() ? 500 : 5000);
            EXPECT_EQ(observed(), expected) << QKeySequence(row.key | row.modifiers).toString().toStdString()
                                            << (withholding ? " withheld" : "");
            // Withholding is switched off before waiting for the load, so events from the load
            // itself are not withheld.
            withheld = false;
            ASSERT_TRUE(WaitUntil([&] { return b->ReadyState() == 4; }));
        }

    // The page's print does the same, and prints on the printer chosen.
    testsupport::TestFolder folder("print");
    // Setting printTo makes the dialog handler choose the PDF printer and answer true.
    printTo = folder.File("stránka.pdf");
    did.clear();
    // The timer lets Evaluate return before the page's print opens the dialog.
    b->Browser().Evaluate("setTimeout(() => print(), 0); 0");
    // Done once the dialog was asked for exactly once and the file starts with the five bytes
    // "%PDF-".
    EXPECT_TRUE(WaitUntil([&] {
        std::ifstream pdf(printTo);
        std::string head(5, ' ');
        return did == "print;" && pdf.read(head.data(), 5) && head == "%PDF-";
    }));
    // So does Ctrl with the wheel: two notches, 110 then 125 per cent of the text size's 120.
    b->Browser().ExecWB(web::OLECMDID_OPTICAL_ZOOM, web::OLECMDEXECOPT_DONTPROMPTUSER, 100);
    // An angle delta of 240 is two wheel notches of 120 each. After the table, the text size is
    // still 3, so the zoom steps from 120: 120 × 1.25 = 150.
    QWheelEvent wheel(QPointF(50, 50), b->EngineWindow()->mapToGlobal(QPoint(50, 50)), {}, QPoint(0, 240),
                      Qt::NoButton, ctrl, Qt::NoScrollPhase, false);
    QApplication::sendEvent(b->EngineWindow()->focusProxy(), &wheel);
    EXPECT_EQ(zoom(), 150);
}

TEST_F(HostSiteTest, OptionKeyPaths)
{
    THostedBrowser* b = Make();
    std::string key = "stará";
    // With no path set, the result is cleared to empty rather than left holding the caller's old
    // text.
    EXPECT_EQ(b->GetOptionKeyPath(key, 0), S_OK);
    EXPECT_EQ(key, "");
    // The path set here comes back from GetOptionKeyPath. The override path stays empty while the
    // override option is off.
    b->SetOptionKeyPath("Software\\Konverze\\Prohlizec");
    EXPECT_EQ(b->GetOptionKeyPath(key, 0), S_OK);
    EXPECT_EQ(key, "Software\\Konverze\\Prohlizec");
    EXPECT_EQ(b->GetOverrideKeyPath(key, 0), S_OK);
    EXPECT_EQ(key, "");
    // With the override on, the option path becomes empty, and the override path is built from the
    // path set above.
    b->SetOverrideOptionKeyPath(true);
    EXPECT_EQ(b->GetOptionKeyPath(key, 0), S_OK);
    EXPECT_EQ(key, "");
    // The event receives the path already filled in and appends to it. Its S_FALSE is passed back
    // to the caller.
    b->OnGetOverrideKeyPath = [](std::string& path, std::uint32_t) {
        path += "\\Jine";
        return S_FALSE;
    };
    EXPECT_EQ(b->GetOverrideKeyPath(key, 0), S_FALSE);
    EXPECT_EQ(key, "Software\\Konverze\\Prohlizec\\Jine");
}

TEST_F(HostSiteTest, CommandTargetAnswersEveryQueriedCommand)
{
    THostedBrowser* b = Make();
    // Every cmdf starts at 99, so a 0 afterwards shows the control wrote each entry it answered.
    TOleCmd commands[3] = {{37, 99}, {2300, 99}, {40, 99}};
    // With no handlers assigned, the Explorer group reports 37 and 2300 as unsupported.
    EXPECT_EQ(b->QueryStatus(&CGID_Explorer, 3, commands, nullptr), S_OK);
    EXPECT_EQ(commands[0].cmdf, 0u);
    EXPECT_EQ(commands[1].cmdf, 0u);
    // Assigning OnUnload makes 37 supported and enabled in the Explorer group. 2300 stays 0 there,
    // and the text is cleared.
    b->OnUnload = [](core::TObject*) {};
    b->OnRefresh = [](core::TObject*, std::int32_t, bool&) {};
    TOleCmdText text{1, "stará"};
    EXPECT_EQ(b->QueryStatus(&CGID_Explorer, 3, commands, &text), S_OK);
    EXPECT_EQ(commands[0].cmdf, OLECMDF_SUPPORTED | OLECMDF_ENABLED);
    EXPECT_EQ(commands[1].cmdf, 0u); // not a command of this group
    EXPECT_EQ(text.Text, "");
    // In the doc-host group only 2300 is supported, since OnRefresh is set; 37 does not belong to
    // that group, and 40 needs OnScriptError.
    EXPECT_EQ(b->QueryStatus(&CGID_DocHostCommandHandler, 3, commands, nullptr), S_OK);
    EXPECT_EQ(commands[0].cmdf, 0u);
    EXPECT_EQ(commands[1].cmdf, OLECMDF_SUPPORTED | OLECMDF_ENABLED);
    EXPECT_EQ(commands[2].cmdf, 0u); // no script-error handler
    // A null group answers 0 for the commands, including 2300.
    EXPECT_EQ(b->QueryStatus(nullptr, 3, commands, nullptr), S_OK);
    EXPECT_EQ(commands[1].cmdf, 0u);
    // Commands announced without room for their answers are refused, not written anywhere.
    EXPECT_EQ(b->QueryStatus(&CGID_Explorer, 2, nullptr, nullptr), E_POINTER);
    // Zero commands with a null array succeed, since there is nothing to write.
    EXPECT_EQ(b->QueryStatus(&CGID_Explorer, 0, nullptr, nullptr), S_OK);
}

TEST_F(HostSiteTest, CommandExecution)
{
    THostedBrowser* b = Make();
    TOleVariant out;
    // A null group is refused as an unknown group. The Explorer group's 37 is unsupported until
    // OnUnload is assigned.
    EXPECT_EQ(b->Exec(nullptr, 37, 0, nullptr, &out), OLECMDERR_E_UNKNOWNGROUP);
    EXPECT_EQ(b->Exec(&CGID_Explorer, 37, 0, nullptr, &out), OLECMDERR_E_NOTSUPPORTED);
    int unloads = 0;
    b->OnUnload = [&](core::TObject* sender) {
        EXPECT_EQ(sender, b);
        ++unloads;
    };
    // Once OnUnload is assigned, 37 calls it once with the control as sender and returns S_OK.
    EXPECT_EQ(b->Exec(&CGID_Explorer, 37, 0, nullptr, &out), S_OK);
    EXPECT_EQ(unloads, 1);

    bool cancel = false;
    std::vector<std::int32_t> asked;
    b->OnRefresh = [&](core::TObject*, std::int32_t command, bool& c) {
        asked.push_back(command);
        c = cancel;
    };
    // When the handler does not cancel, each refresh command answers OLECMDERR_E_NOTSUPPORTED, and
    // the handler still sees every one of them.
    for (std::uint32_t command : {2300u, 6041u, 6042u})
        EXPECT_EQ(b->Exec(&CGID_DocHostCommandHandler, command, 0, nullptr, &out), OLECMDERR_E_NOTSUPPORTED);
    // Cancelling turns the answer into S_OK. The recorded list shows each refresh command asked in
    // order, while 2301 never reaches the handler.
    cancel = true;
    EXPECT_EQ(b->Exec(&CGID_DocHostCommandHandler, 2300, 0, nullptr, &out), S_OK);
    EXPECT_EQ(asked, (std::vector<std::int32_t>{2300, 6041, 6042, 2300}));
    EXPECT_EQ(b->Exec(&CGID_DocHostCommandHandler, 2301, 0, nullptr, &out), OLECMDERR_E_NOTSUPPORTED);
    // A script error with no page: nothing to report, the engine reports it its own way.
    b->OnScriptError = [](core::TObject*, const std::string&, const std::string&, const std::string&,
                          const std::string&, const std::string&, bool&, bool&) { FAIL(); };
    EXPECT_EQ(b->Exec(&CGID_DocHostCommandHandler, 40, 0, nullptr, nullptr), OLECMDERR_E_NOTSUPPORTED);
}

TEST_F(HostSiteTest, ScriptErrorsOfThePageReachTheEvent)
{
    THostedBrowser* b = Make();
    b->Loaded();
    struct Report {
        std::string line, character, code, message, url;
    };
    std::vector<Report> reports;
    // The event sees continueScript and showDialog both true. It turns the dialog off and lets the
    // script continue.
    b->OnScriptError = [&](core::TObject*, const std::string& line, const std::string& character,
                           const std::string& code, const std::string& message, const std::string& url,
                           bool& continueScript, bool& showDialog) {
        reports.push_back({line, character, code, message, url});
        EXPECT_TRUE(continueScript);
        EXPECT_TRUE(showDialog);
        showDialog = false;
    };
    // The failing call is on the third line of the page text, after "<html><body>" and "<script>",
    // which is why the report gives line "3".
    server.ServeHtml("/error.html", "<html><body>\n<script>\nnedefinovano();\n</script></body></html>");
    Load(b, "/error.html");
    ASSERT_TRUE(WaitUntil([&] { return !reports.empty(); }));
    EXPECT_NE(reports[0].message.find("nedefinovano"), std::string::npos);
    EXPECT_EQ(reports[0].line, "3");
    EXPECT_EQ(reports[0].url, server.Url("/error.html"));
}

TEST_F(HostSiteTest, ServicesOfTheSite)
{
    THostedBrowser* b = Make();
    // object starts non-null, so the checks show a failed query clears it.
    IUnknown* object = b;
    // The download manager is refused until OnFileDownload is assigned, and is offered afterwards.
    EXPECT_EQ(b->QueryService(IID_IDownloadManager, IID_IDownloadManager, object), E_NOINTERFACE);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(b->QueryService(IID_INewWindowManager, IID_INewWindowManager, object), E_NOINTERFACE);
    EXPECT_EQ(b->QueryService(SID_DocumentHost, IID_DocumentHost, object), E_NOINTERFACE);
    // The show-UI service is the control itself, reached through its IDocHostShowUI base.
    EXPECT_EQ(b->QueryService(IID_IDocHostShowUI, IID_IDocHostShowUI, object), S_OK);
    EXPECT_EQ(dynamic_cast<IDocHostShowUI*>(object), static_cast<IDocHostShowUI*>(b));
    EXPECT_EQ(b->QueryService(IID_IHTMLOMWindowServices, IID_IHTMLOMWindowServices, object), S_OK);
    EXPECT_NE(dynamic_cast<IHTMLOMWindowServices*>(object), nullptr);
    b->OnFileDownload = [](IMoniker*, IBindCtx*, std::uint32_t, std::int32_t, TBindInfo*, const std::string&,
                           const std::string&, std::uint32_t) { return S_OK; };
    EXPECT_EQ(b->QueryService(IID_IDownloadManager, IID_IDownloadManager, object), S_OK);
    EXPECT_NE(dynamic_cast<IDownloadManager*>(object), nullptr);
    const TGUID other = TGUID::Parse("{12345678-1234-1234-1234-123456789ABC}");
    EXPECT_EQ(b->QueryService(other, other, object), E_NOINTERFACE);
    // The event runs only for services the control does not answer itself. It sees object already
    // cleared, and its result is returned.
    b->OnQueryService = [&](const TGUID& service, const TGUID&, IUnknown*& obj) {
        EXPECT_EQ(obj, nullptr); // cleared before the event
        obj = b;
        return service == other ? S_OK : E_FAIL;
    };
    object = b;
    EXPECT_EQ(b->QueryService(other, other, object), S_OK);

    // The interfaces the control answers.
    for (const TGUID& iid : {IID_IDocHostUIHandler, IID_IDocHostUIHandler2, IID_IDocHostUIHandlerFocus,
                             IID_IOleCommandTarget, IID_IServiceProvider, IID_IDropTarget, IID_IInternetProtocol,
                             IID_IDispatch})
        EXPECT_EQ(b->QueryInterface(iid, object), S_OK) << iid.ToString();
    // IOleWindow is not among the answered interfaces, and the refusal clears the out pointer.
    EXPECT_EQ(b->QueryInterface(IID_IOleWindow, object), E_NOINTERFACE);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(b->FocusChange(true), S_FALSE);
}

TEST_F(HostSiteTest, WindowServicesRaiseTheEvents)
{
    THostedBrowser* b = Make();
    std::vector<std::string> events;
    b->OnMove = [&](core::TObject*, int x, int y) { events.push_back("move " + std::to_string(x) + "," + std::to_string(y)); };
    b->OnMoveBy = [&](core::TObject*, int x, int y) { events.push_back("moveBy " + std::to_string(x) + "," + std::to_string(y)); };
    b->OnResize = [&](core::TObject*, int x, int y) { events.push_back("resize " + std::to_string(x) + "," + std::to_string(y)); };
    b->OnResizeBy = [&](core::TObject*, int x, int y) { events.push_back("resizeBy " + std::to_string(x) + "," + std::to_string(y)); };
    // Each window service raises its event with its arguments unchanged, negative values included,
    // and returns S_OK.
    EXPECT_EQ(b->moveTo(1, 2), S_OK);
    EXPECT_EQ(b->moveBy(3, 4), S_OK);
    EXPECT_EQ(b->resizeTo(5, 6), S_OK);
    EXPECT_EQ(b->resizeBy(-7, 8), S_OK);
    EXPECT_EQ(events, (std::vector<std::string>{"move 1,2", "moveBy 3,4", "resize 5,6", "resizeBy -7,8"}));
}

TEST_F(HostSiteTest, DropEffectsByKeyState)
{
    THostedBrowser* b = Make();
    // ChooseDropEffect narrows allowed in place, and the lambda returns the narrowed value.
    auto choose = [&](std::int32_t keys, std::uint32_t allowed) {
        b->ChooseDropEffect(keys, allowed);
        return allowed;
    };
    const std::uint32_t copy = 1, move = 2, link = 4;
    // With Shift, move is chosen when allowed and copy otherwise. With Shift and Ctrl, link is
    // preferred, then move.
    EXPECT_EQ(choose(web::MK_SHIFT, copy | move), move);
    EXPECT_EQ(choose(web::MK_SHIFT, copy), copy);
    EXPECT_EQ(choose(web::MK_SHIFT | web::MK_CONTROL, copy | move | link), link);
    EXPECT_EQ(choose(web::MK_SHIFT | web::MK_CONTROL, move), move);
    // With no keys, copy is preferred, then move. Ctrl with only link gives link, and nothing
    // allowed stays 0.
    EXPECT_EQ(choose(0, copy | move), copy);
    EXPECT_EQ(choose(0, move | link), move);
    EXPECT_EQ(choose(web::MK_CONTROL, link), link);
    EXPECT_EQ(choose(0, 0), 0u);

    // DragOver chooses before its event, which sees the chosen effect and its text.
    std::vector<std::string> statuses;
    // The event sees the effect already chosen (2, move) together with its status text.
    b->OnDragOver2 = [&](std::int32_t, ui::TPoint, std::int32_t& effect, const std::string& status) {
        statuses.push_back(status);
        EXPECT_EQ(effect, 2);
        return S_OK;
    };
    // Shift with copy|move allowed leaves move, both in the returned effect and in the status
    // text.
    std::uint32_t effect = copy | move;
    EXPECT_EQ(b->DragOver(web::MK_SHIFT, {}, effect), S_OK);
    EXPECT_EQ(effect, move);
    EXPECT_EQ(statuses, std::vector<std::string>{"Drag source should remove the data."});

    // Switched off: every drag gets no effect and the window stops taking drops.
    b->SetEnableDragAndDrop(false);
    // With drag and drop switched off, enter, over and drop all succeed but set the effect to 0,
    // and the engine no longer registers as a drop target.
    DataStandIn data;
    data.formats = {"text/plain"};
    effect = copy;
    EXPECT_EQ(b->DragEnter(&data, 0, {}, effect), S_OK);
    EXPECT_EQ(effect, 0u);
    effect = copy;
    EXPECT_EQ(b->DragOver(0, {}, effect), S_OK);
    EXPECT_EQ(effect, 0u);
    effect = copy;
    EXPECT_EQ(b->Drop(&data, 0, {}, effect), S_OK);
    EXPECT_EQ(effect, 0u);
    EXPECT_FALSE(b->Browser().RegisterAsDropTarget);
}

TEST_F(HostSiteTest, ADropWithoutDataIsRefusedBeforeAnyEvent)
{
    THostedBrowser* b = Make();
    int drops = 0;
    b->OnDropEvent = [&](IDataObject*, std::int32_t, ui::TPoint, std::int32_t&, const std::string&) {
        ++drops;
        return S_OK;
    };
    // A null data object is refused with E_INVALIDARG and the effect is cleared.
    std::uint32_t effect = 1;
    EXPECT_EQ(b->Drop(nullptr, 0, {}, effect), E_INVALIDARG);
    EXPECT_EQ(effect, 0u);
    // A data object with no formats is refused too, and the drop event never runs for either
    // refusal.
    DataStandIn empty;
    effect = 1;
    EXPECT_EQ(b->Drop(&empty, 0, {}, effect), E_INVALIDARG);
    EXPECT_EQ(drops, 0);
    DataStandIn data;
    data.formats = {"text/uri-list"};
    // With Shift and copy|move (3) allowed, the effect narrows to move (2) before the event runs
    // once.
    effect = 3;
    EXPECT_EQ(b->Drop(&data, web::MK_SHIFT, {}, effect), S_OK);
    EXPECT_EQ(drops, 1);
    EXPECT_EQ(effect, 2u);
}

TEST_F(HostSiteTest, DragsOverTheEngineWindowAskTheControl)
{
    THostedBrowser* b = Make();
    b->Loaded();
    form->Show();
    server.ServeHtml("/page.html", "<p>cíl</p>");
    Load(b, "/page.html");
    QWidget* view = b->EngineWindow();
    std::vector<std::string> statuses;
    std::vector<ui::TPoint> points;
    // The event sees the Qt mime data as an object whose only format is text/plain. It receives
    // the drop point in screen coordinates and refuses the drag by setting the effect to 0.
    b->OnDragEnter = [&](IDataObject* data, std::int32_t, ui::TPoint pt, std::int32_t& effect, const std::string& status) {
        std::vector<std::string> formats;
        data->EnumFormats(formats);
        EXPECT_EQ(formats, std::vector<std::string>{"text/plain"});
        statuses.push_back(status);
        points.push_back(pt);
        effect = 0; // refused
        return S_OK;
    };
    int drops = 0;
    b->OnDropEvent = [&](IDataObject*, std::int32_t, ui::TPoint, std::int32_t&, const std::string&) {
        ++drops;
        return S_OK;
    };
    QMimeData text;
    text.setText("přetažené");
    // The refusal made in the event carries back to Qt: the enter event is left unaccepted.
    QDragEnterEvent enter(QPoint(15, 25), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &enter);
    ASSERT_EQ(statuses.size(), 1u);
    EXPECT_EQ(statuses[0], "Drag source should copy the data.");
    const QPoint screen = view->mapToGlobal(QPoint(15, 25));
    EXPECT_EQ(points[0], (ui::TPoint{screen.x(), screen.y()}));
    EXPECT_FALSE(enter.isAccepted());

    // A drop with empty mime data never reaches OnDropEvent and is left unaccepted.
    QMimeData nothing;
    QDropEvent drop(QPointF(15, 25), Qt::CopyAction, &nothing, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &drop);
    EXPECT_EQ(drops, 0);
    EXPECT_FALSE(drop.isAccepted());
}

TEST_F(HostSiteTest, DownloadsGoToTheDownloadManager)
{
    THostedBrowser* b = Make();
    b->Loaded();
    // Sent as an attachment, so the navigation becomes a download instead of a page.
    testsupport::THttpResponse file{200, "application/octet-stream", "obsah",
                                    {{"Content-Disposition", "attachment; filename=\"doklad.zfo\""}}, 0};
    server.Serve("/doklad", file);
    std::vector<std::string> names;
    std::vector<std::string> files;
    // The moniker's display name is the URL. A TDownloadMoniker also gives the file name suggested
    // by the Content-Disposition header.
    b->OnFileDownload = [&](IMoniker* moniker, IBindCtx*, std::uint32_t verb, std::int32_t, TBindInfo* info,
                            const std::string&, const std::string&, std::uint32_t codePage) {
        std::string name;
        moniker->GetDisplayName(name);
        names.push_back(name);
        // The suggested name is recorded only when the moniker is a TDownloadMoniker.
        if (auto* download = dynamic_cast<TDownloadMoniker*>(moniker))
            files.push_back(download->Info().SuggestedFileName);
        EXPECT_EQ(verb, 0u);
        EXPECT_NE(info, nullptr);
        EXPECT_EQ(codePage, 65001u);
        return S_OK; // taken over: the engine downloads nothing
    };
    b->Navigate(server.Url("/doklad"));
    ASSERT_TRUE(WaitUntil([&] { return !names.empty(); }));
    EXPECT_EQ(names[0], server.Url("/doklad"));
    EXPECT_EQ(files, std::vector<std::string>{"doklad.zfo"});
}

TEST_F(HostSiteTest, WithoutADownloadManagerTheSaveDialogAsksWhere)
{
    // The downloads folder is named through user-dirs.dirs in the config folder, using the
    // XDG_DOWNLOAD_DIR key.
    testsupport::TestFolder downloads("Stažené"), elsewhere("jinam");
    // The user's download folder, as the desktop names it.
    std::ofstream(config.Folder() + "/user-dirs.dirs") << "XDG_DOWNLOAD_DIR=\"" << downloads.Path().string() << "\"\n";
    // A plain file named "soubor" blocks a folder of that name, so a path under it cannot be
    // written.
    std::ofstream(elsewhere.File("soubor")) << "překáží";
    THostedBrowser* b = Make();
    b->Loaded();
    server.Serve("/doklad", testsupport::THttpResponse{200, "application/octet-stream", "obsah dokladu",
                                                       {{"Content-Disposition", "attachment; filename=\"doklad.zfo\""}}, 0});
    server.ServeHtml("/page.html", "<title>Úschovna</title><p>stránka k uložení</p>");
    // A path whose parent is a plain file, used for the row where saving must fail.
    const std::string unwritable = elsewhere.File("soubor/doklad.zfo");
    // The second row saves over the first file. The cancelled row writes nothing. The unwritable
    // row adds a message box after the file dialog.
    const struct {
        bool page;           // the page saved, else a file sent as an attachment
        std::string answer;  // the file chosen; empty: cancelled
        std::string saved;   // what the chosen file then holds (among more, for the page)
        std::string failure; // the message about it
    } rows[]{
        {false, downloads.File("doklad.zfo"), "obsah dokladu", ""},
        {false, downloads.File("doklad.zfo"), "obsah dokladu", ""}, // over the one there
        {false, "", "", ""},
        {false, unwritable, "", "Soubor „" + unwritable + "“ se nepodařilo uložit. Soubor nelze zapsat."},
        {true, downloads.File("Úschovna.mhtml"), "MIME-Version: 1.0", ""},
    };
    for (const auto& row : rows) {
        // Scripted dialogs answer the next file dialog with the row's file, or cancel it, and
        // record every question asked.
        ui::TScriptedDialogs dialogs;
        row.answer.empty() ? dialogs.CancelFile() : dialogs.AnswerFile(row.answer);
        Load(b, "/page.html");
        // Either saves the loaded page through the menu command or navigates to the attachment.
        row.page ? (void)b->Browser().ExecMenuCommand(web::IDM_SAVEPAGE) : b->Navigate(server.Url("/doklad"));
        ASSERT_TRUE(WaitUntil([&] { return !dialogs.Questions().empty(); })) << row.answer;
        // The first question is the save dialog. Its title, filter and proposed name depend on
        // what is saved, and it always starts in the downloads folder.
        const ui::TFileDialogRequest& asked = dialogs.Questions()[0].File;
        EXPECT_TRUE(asked.Save);
        EXPECT_EQ(asked.Title, row.page ? "Uložit stránku jako" : "Uložit jako");
        EXPECT_EQ(asked.InitialDir, downloads.Path().string());
        EXPECT_EQ(asked.FileName, row.page ? "Úschovna.mhtml" : "doklad.zfo");
        EXPECT_EQ(asked.Filter, row.page ? "Webový archiv|*.mhtml" : "");
        // Waits until the chosen file holds the expected text and until there is one question, or
        // two when a failure message is expected.
        EXPECT_TRUE(WaitUntil([&] {
            std::ostringstream text;
            text << std::ifstream(row.answer).rdbuf();
            return text.str().find(row.saved) != std::string::npos && dialogs.Questions().size() == 1u + !row.failure.empty();
        })) << row.answer;
        if (!row.failure.empty()) {
            EXPECT_EQ(dialogs.Questions()[1].Text + " " + dialogs.Questions()[1].Caption, row.failure + " Uložení souboru");
        }
        ASSERT_TRUE(WaitUntil([&] { return b->ReadyState() == 4; }));
        // Neither saving nor downloading replaces the loaded page.
        EXPECT_EQ(b->LocationName(), "Úschovna");
    }
    // One file where it was put, none beside it; the cancelled one wrote nothing.
    std::vector<std::string> kept = downloads.Entries();
    // Sorted because the folder's listing order is not fixed; exactly the two saved files must
    // remain.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{"doklad.zfo", "Úschovna.mhtml"}));
}

TEST_F(HostSiteTest, NewWindowsAreEvaluatedByTheEvent)
{
    THostedBrowser* b = Make();
    b->Loaded();
    server.ServeHtml("/opener.html", "<a id=a href='/novy.html' target='_blank'>nové</a>");
    server.ServeHtml("/novy.html", "<title>Nové</title>");
    std::vector<std::string> asked;
    // The event receives the target URL and the opener's URL as context. Its S_FALSE refuses the
    // window.
    b->OnEvaluateNewWindow = [&](const std::string& url, const std::string&, const std::string& context,
                                 const std::string&, bool, std::uint32_t, std::uint32_t) {
        asked.push_back(url);
        EXPECT_EQ(context, server.Url("/opener.html"));
        return S_FALSE; // refused
    };
    Load(b, "/opener.html");
    b->Browser().Evaluate("document.getElementById('a').click()");
    ASSERT_TRUE(WaitUntil([&] { return !asked.empty(); }));
    EXPECT_EQ(asked[0], server.Url("/novy.html"));
    // Pending events are processed before checking that the opener stayed where it was.
    QCoreApplication::processEvents();
    EXPECT_EQ(b->LocationURL(), server.Url("/opener.html"));
}

TEST_F(HostSiteTest, ScriptMessagesAndHelp)
{
    THostedBrowser* b = Make();
    std::int32_t result = 0;
    // With no handler, ShowMessage returns S_FALSE.
    EXPECT_EQ(b->ShowMessage(nullptr, "text", "titulek", 0, "", 0, result), S_FALSE);
    // The handler's answer is written to the result, and its S_OK is returned.
    b->OnShowMessage = [](ui::HWND, const std::string& text, const std::string&, std::int32_t, const std::string&,
                          std::int32_t, std::int32_t& answer) {
        answer = text == "ano?" ? 6 : 1;
        return S_OK;
    };
    EXPECT_EQ(b->ShowMessage(nullptr, "ano?", "titulek", 4, "", 0, result), S_OK);
    EXPECT_EQ(result, 6);

    std::vector<std::string> opened;
    // Files the control opens go to this recorder instead of the desktop.
    SetFileLauncher([&](const std::string& file) {
        opened.push_back(file);
        return true;
    });
    // With no help file set, ShowHelp returns S_FALSE. Once one is set, it launches that file and
    // returns S_OK.
    EXPECT_EQ(b->ShowHelp(nullptr, "", 1, 0, {}, nullptr), S_FALSE);
    b->SetHelpFile("/usr/share/doc/konverze/napoveda.html");
    EXPECT_EQ(b->ShowHelp(nullptr, "", 1, 0, {}, nullptr), S_OK);
    EXPECT_EQ(opened, std::vector<std::string>{"/usr/share/doc/konverze/napoveda.html"});
    // Clearing the launcher keeps later tests from calling a lambda that captures this test's
    // local vector.
    SetFileLauncher({});
}

TEST_F(HostSiteTest, ProtocolStubNegotiatesHeadersAndHasNoData)
{
    // The sink answers only IServiceProvider, and that provider offers only IHttpNegotiate, so
    // Start has to go through both to reach BeginningTransaction.
    struct Negotiate : IHttpNegotiate, IServiceProvider, IInternetProtocolSink {
        std::vector<std::string> urls;
        HRESULT QueryInterface(const TGUID& iid, IUnknown*& object) override
        {
            object = iid == IID_IServiceProvider ? static_cast<IServiceProvider*>(this) : nullptr;
            return object ? S_OK : E_NOINTERFACE;
        }
        HRESULT QueryService(const TGUID& service, const TGUID&, IUnknown*& object) override
        {
            object = service == IID_IHttpNegotiate ? static_cast<IHttpNegotiate*>(this) : nullptr;
            return object ? S_OK : E_NOINTERFACE;
        }
        // The control passes no request headers. Each URL it starts is recorded.
        HRESULT BeginningTransaction(const std::string& url, const std::string& headers, std::uint32_t,
                                     std::string& additional) override
        {
            EXPECT_EQ(headers, "");
            urls.push_back(url);
            additional = "X-Ignored: 1";
            return S_OK;
        }
    } sink;
    THostedBrowser* b = Make();
    // Start asks the sink's negotiation for the URL, then hands the request back to the default
    // protocol handler. A null sink gives the same answer.
    EXPECT_EQ(b->Start("http://stranka/", &sink, nullptr, 0, 0), INET_E_USE_DEFAULT_PROTOCOLHANDLER);
    EXPECT_EQ(sink.urls, std::vector<std::string>{"http://stranka/"});
    EXPECT_EQ(b->Start("http://jina/", nullptr, nullptr, 0, 0), INET_E_USE_DEFAULT_PROTOCOLHANDLER);

    std::uint8_t buffer[16] = {};
    std::uint32_t read = 99;
    // Read reports zero bytes and S_FALSE.
    EXPECT_EQ(b->Read(buffer, read), S_FALSE); // the end of the data, not "nothing yet"
    EXPECT_EQ(read, 0u);
    // Continue, LockRequest, UnlockRequest and Terminate succeed; Abort, Suspend, Resume and Seek
    // return E_NOTIMPL.
    EXPECT_EQ(b->Continue(nullptr), S_OK);
    EXPECT_EQ(b->Abort(E_FAIL, 0), E_NOTIMPL);
    EXPECT_EQ(b->Suspend(), E_NOTIMPL);
    EXPECT_EQ(b->Resume(), E_NOTIMPL);
    std::uint64_t position = 0;
    EXPECT_EQ(b->Seek(0, 0, position), E_NOTIMPL);
    EXPECT_EQ(b->LockRequest(0), S_OK);
    EXPECT_EQ(b->UnlockRequest(), S_OK);
    EXPECT_EQ(b->Terminate(0), S_OK);
}

TEST_F(HostSiteTest, DefaultAnswersOfTheRemainingOperations)
{
    THostedBrowser* b = Make();
    // The UI calls answer S_FALSE, except EnableModeless, which answers S_OK until its event is
    // assigned.
    EXPECT_EQ(b->ShowUI(0, nullptr, nullptr, nullptr, nullptr), S_FALSE);
    EXPECT_EQ(b->HideUI(), S_FALSE);
    EXPECT_EQ(b->UpdateUI(), S_FALSE);
    EXPECT_EQ(b->EnableModeless(true), S_OK);
    EXPECT_EQ(b->OnDocWindowActivate(true), S_FALSE);
    EXPECT_EQ(b->OnFrameWindowActivate(true), S_FALSE);
    EXPECT_EQ(b->ResizeBorder(nullptr, nullptr, false), S_FALSE);
    IDropTarget* target = b;
    // Out pointers start non-null, so the checks show GetDropTarget and GetExternal clear them.
    EXPECT_EQ(b->GetDropTarget(b, target), E_NOTIMPL);
    EXPECT_EQ(target, nullptr);
    IDispatch* external = b;
    EXPECT_EQ(b->GetExternal(external), S_FALSE);
    EXPECT_EQ(external, nullptr);
    std::string out;
    EXPECT_EQ(b->TranslateUrl(0, "http://a/", out), S_FALSE);
    IDataObject* filtered = nullptr;
    EXPECT_EQ(b->FilterDataObject(nullptr, filtered), S_FALSE);
    std::uint32_t count = 5;
    // GetTypeInfoCount reports no type info and sets the count to 0.
    EXPECT_EQ(b->GetTypeInfoCount(count), E_NOTIMPL);
    EXPECT_EQ(count, 0u);
    ITypeInfo* info = nullptr;
    EXPECT_EQ(b->GetTypeInfo(0, 0, info), E_NOTIMPL);
    const std::string names[] = {"x"};
    std::int32_t ids[1] = {};
    EXPECT_EQ(b->GetIDsOfNames(GUID_NULL, names, 0, ids), E_NOTIMPL);
    EXPECT_EQ(b->EvaluateNewWindow("u", "", "", "", false, 0, 0), E_FAIL);
    EXPECT_EQ(b->Download(nullptr, nullptr, 0, 0, nullptr, "", "", 0), E_NOTIMPL);
    EXPECT_EQ(b->DragLeave(), S_OK);
    // Once the event is assigned, its result replaces the default S_OK.
    b->OnEnableModeless = [](bool) { return E_FAIL; };
    EXPECT_EQ(b->EnableModeless(false), E_FAIL);
}

TEST(GuidTest, ParseAndPrint)
{
    // Parse is usable at compile time, and the parsed value equals the interface id it spells.
    constexpr TGUID id = TGUID::Parse("{bd3f23c0-d43e-11cf-893b-00aa00bdce1a}");
    EXPECT_EQ(id, IID_IDocHostUIHandler);
    EXPECT_EQ(id.ToString(), "{BD3F23C0-D43E-11CF-893B-00AA00BDCE1A}");
    EXPECT_EQ(id.D1, 0xBD3F23C0u);
    EXPECT_EQ(id.D4[7], 0x1A);
    // Parse throws EConvertError when the braces are missing or when a character is not a hex
    // digit.
    EXPECT_THROW(TGUID::Parse("BD3F23C0-D43E-11CF-893B-00AA00BDCE1A"), core::EConvertError);
    EXPECT_THROW(TGUID::Parse("{BD3F23C0-D43E-11CF-893B-00AA00BDCE1G}"), core::EConvertError);
    EXPECT_FALSE(IID_IDocHostUIHandler == IID_IDocHostUIHandler2);
}

} // namespace
