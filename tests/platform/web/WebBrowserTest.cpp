/*
 * Exercises TWebBrowser, a Qt WebEngine view driven through OLE-style calls, against a
 * LocalHttpServer serving fixed pages. RecordingSite plays the host: each callback the browser
 * makes (host info, download flags, dialogs, keys, new windows, downloads, command status, script
 * errors) is recorded, and the answer comes from a field the test may set. The fixture hands the
 * site to the browser and gives the site a pointer back, so Exec can read the script error event
 * from the current document. Most tests call Load, which navigates and waits for
 * READYSTATE_COMPLETE, and then read the DOM through THTMLDocument and THTMLElement, send
 * commands, or check which requests reached the server. main sets the headless web environment
 * before the QApplication is created.
 */
#include "platform/core/Exceptions.h"
#include "platform/core/Registry.h"
#include "platform/web/NavigationErrors.h"
#include "platform/web/WebBrowser.h"
#include "tests/platform/web/WebTestSupport.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/WebTestEnvironment.h"

#include <QApplication>
#include <QHostAddress>
#include <QKeyEvent>
#include <QTcpServer>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QWidget>
#include <gtest/gtest.h>

#include <vector>

using namespace web;
using testsupport::LocalHttpServer;
using testsupport::THttpResponse;
using testsupport::WaitUntil;

namespace {

// The first form holds a control of every kind, a DIV that is not a control, two radios sharing
// one name, and a hidden field to which the change listener appends "change;", so a test can see
// whether setting a value fires a change event.
const char* const FormPage = R"(<!DOCTYPE html>
<html><head><title>Úschovna</title></head><body>
<form name="stahnout" id="f0">
  <input type="text" name="konverze" value="původní">
  <select name="pruvodka"><option value="">-</option><option value="A1">A1</option><option value="B&quot;2">B"2</option></select>
  <textarea name="poznamka">řádek</textarea>
  <div name="obal">x</div>
  <input type="radio" name="volba" value="1"><input type="radio" name="volba" value="2">
  <input type="hidden" name="zmeny" value="">
</form>
<form name="druhy"><input name="pole" id="pole2" value="v druhém"></form>
<script>
  document.querySelector('[name=konverze]').addEventListener('change', function () {
    document.querySelector('[name=zmeny]').value += 'change;';
  });
</script>
</body></html>)";

// Host site that records every call the browser makes on it and answers from its public fields, so
// each test picks the host's behaviour by setting a field before navigating.
class RecordingSite : public IWebHostSite {
public:
    // Handed to the browser as the DLCONTROL ambient property, and read again after
    // AmbientPropertyChanged.
    std::uint32_t download = DefaultDownloadControl;
    std::uint32_t hostFlags = 0;
    std::vector<std::string> messages;
    std::vector<std::uint32_t> messageTypes;
    std::vector<TKeyMessage> keys;
    std::vector<std::string> newWindows;
    // With the default E_FAIL a target=_blank link opens in this browser; S_FALSE keeps the opener
    // page, as NewWindowsOpenHereUnlessRefused checks.
    HRESULT newWindowAnswer = E_FAIL;
    std::vector<TDownloadInfo> downloads;
    HRESULT downloadAnswer = S_OK;
    std::vector<std::map<std::string, std::string>> scriptErrors;
    int queryStatusCalls = 0;
    // Set by the fixture; Exec needs it to reach the current document's window event.
    TWebBrowser* engine = nullptr;

    HRESULT GetHostInfo(TDocHostUIInfo& info) override
    {
        info.dwFlags = hostFlags;
        return S_OK;
    }
    HRESULT GetAmbientProperty(std::int32_t dispId, TOleVariant& value) override
    {
        // Only the download control property is answered; any other id reports that the member is
        // not found.
        if (dispId != DISPID_AMBIENT_DLCONTROL)
            return DISP_E_MEMBERNOTFOUND;
        value = static_cast<std::int32_t>(download);
        return S_OK;
    }
    HRESULT ShowMessage(const std::string& text, const std::string&, std::uint32_t type, std::int32_t& result) override
    {
        messages.push_back(text);
        messageTypes.push_back(type);
        // Every dialog is answered with OK, so a confirm() on the page returns true (the dialogs
        // test then finds the title "ano").
        result = IDOK;
        return S_OK;
    }
    HRESULT TranslateAccelerator(const TKeyMessage& message) override
    {
        keys.push_back(message);
        // Only Ctrl+N is claimed as handled (S_OK); every other key is returned with S_FALSE.
        return message.Ctrl && message.VirtualKey == 'N' ? S_OK : S_FALSE;
    }
    HRESULT EvaluateNewWindow(const std::string& url, const std::string&, const std::string&, const std::string&, bool,
                              std::uint32_t, std::uint32_t) override
    {
        newWindows.push_back(url);
        return newWindowAnswer;
    }
    HRESULT Download(const TDownloadInfo& info) override
    {
        downloads.push_back(info);
        return downloadAnswer;
    }
    HRESULT QueryStatus() override
    {
        ++queryStatusCalls;
        return S_OK;
    }
    HRESULT Exec(TCommandGroup group, std::uint32_t id, std::uint32_t, const TOleVariant&, TOleVariant&) override
    {
        // For a script error report, the five error properties are copied from the window's event
        // object, which exists only while the report is being made.
        if (group == TCommandGroup::DocHostCommandHandler && id == OLECMDID_SHOWSCRIPTERROR && engine) {
            auto event = engine->Document()->ParentWindow().Event();
            std::map<std::string, std::string> error;
            for (const char* name : {"errorLine", "errorCharacter", "errorCode", "errorMessage", "errorUrl"})
                error[name] = event->GetProperty(name).AsString();
            scriptErrors.push_back(error);
            return S_OK;
        }
        return OLECMDERR_E_NOTSUPPORTED;
    }
};

// The members are built in declaration order, so site exists before the browser that keeps its
// address and is destroyed after it.
class WebBrowserTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        site.engine = &browser;
        // A fixed size, so that layout-dependent values such as the zoom's devicePixelRatio do not
        // depend on the view's default size.
        browser.Window()->resize(640, 480);
        server.ServeHtml("/form.html", FormPage);
        server.ServeHtml("/other.html", "<html><head><title>Jiná</title></head><body>jiná</body></html>");
    }
    void Load(const std::string& path)
    {
        browser.Navigate(server.Url(path));
        // An ASSERT inside a helper only returns from Load; the test that called it keeps running.
        ASSERT_TRUE(WaitUntil([&] { return browser.ReadyState() == READYSTATE_COMPLETE; })) << path;
    }
    int RequestsFor(const std::string& path) const { return static_cast<int>(server.RequestsFor(path).size()); }

    // Declared first, so the temporary configuration home is in place before the browser is
    // created and is removed last.
    testsupport::TempConfigHome config;
    LocalHttpServer server;
    RecordingSite site;
    TWebBrowser browser{&site};
};

TEST_F(WebBrowserTest, ReadyStateFollowsTheNavigation)
{
    EXPECT_EQ(browser.ReadyState(), READYSTATE_UNINITIALIZED);
    EXPECT_EQ(browser.Document(), nullptr);
    std::vector<std::string> events;
    browser.OnBeforeNavigate2 = [&](const std::string& url, std::uint32_t, const std::string&, const std::string&,
                                    const std::string&, bool&) { events.push_back("before " + url); };
    browser.OnNavigateComplete2 = [&](const std::string&) { events.push_back("navigated"); };
    browser.OnDocumentComplete = [&](const std::string& url) { events.push_back("complete " + url); };
    std::string title;
    browser.OnTitleChange = [&](const std::string& text) { title = text; };

    browser.Navigate(server.Url("/form.html"));
    // Navigate answers at once: the state is already LOADING and a Document exists before anything
    // has loaded.
    EXPECT_EQ(browser.ReadyState(), READYSTATE_LOADING);
    EXPECT_TRUE(browser.Busy());
    ASSERT_NE(browser.Document(), nullptr);
    ASSERT_TRUE(WaitUntil([&] { return browser.ReadyState() == READYSTATE_COMPLETE; }));
    EXPECT_FALSE(browser.Busy());
    EXPECT_EQ(title, "Úschovna");
    EXPECT_EQ(browser.LocationName(), "Úschovna");
    EXPECT_EQ(browser.LocationURL(), server.Url("/form.html"));
    // Exactly three events arrive, in the order before, navigated, complete.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0], "before " + server.Url("/form.html"));
    EXPECT_EQ(events[1], "navigated");
    EXPECT_EQ(events[2], "complete " + server.Url("/form.html"));
    // One navigation leads to exactly one QueryStatus call on the site.
    EXPECT_EQ(site.queryStatusCalls, 1);
}

TEST_F(WebBrowserTest, InteractiveBeforeTheImagesHaveCome)
{
    // The last field delays the reply by 1500 ms, so the page can reach the interactive state
    // while its image is still outstanding.
    THttpResponse slowImage{200, "image/gif", "GIF89a", {}, 1500};
    server.Serve("/slow.gif", slowImage);
    server.ServeHtml("/slow.html", "<html><body><img src='/slow.gif'></body></html>");
    browser.Navigate(server.Url("/slow.html"));
    EXPECT_TRUE(WaitUntil([&] { return browser.ReadyState() == READYSTATE_INTERACTIVE; }));
    EXPECT_EQ(browser.Document()->ReadyState(), "interactive");
    EXPECT_TRUE(WaitUntil([&] { return browser.ReadyState() == READYSTATE_COMPLETE; }));
    EXPECT_EQ(browser.Document()->ReadyState(), "complete");
}

TEST_F(WebBrowserTest, RefusedAddressesRaise)
{
    // An empty or malformed address throws at once and leaves the browser uninitialized.
    EXPECT_THROW(browser.Navigate(""), core::EOleError);
    EXPECT_THROW(browser.Navigate("http://[bad"), core::EOleError);
    EXPECT_EQ(browser.ReadyState(), READYSTATE_UNINITIALIZED);
}

TEST_F(WebBrowserTest, CancelledNavigationEndsComplete)
{
    // Cancelling in OnBeforeNavigate2 still ends in READYSTATE_COMPLETE, but the server never gets
    // the request.
    browser.OnBeforeNavigate2 = [](const std::string&, std::uint32_t, const std::string&, const std::string&,
                                   const std::string&, bool& cancel) { cancel = true; };
    browser.Navigate(server.Url("/form.html"));
    EXPECT_TRUE(WaitUntil([&] { return browser.ReadyState() == READYSTATE_COMPLETE; }));
    EXPECT_EQ(RequestsFor("/form.html"), 0);
}

TEST_F(WebBrowserTest, NavigationErrorsTellWhatWentWrong)
{
    QTcpServer closed; // a port nobody listens on once it is closed
    closed.listen(QHostAddress::LocalHost, 0);
    // The port is read while the server is still listening, then closed, so the connection is
    // refused.
    const std::string refused = "http://127.0.0.1:" + std::to_string(closed.serverPort()) + "/";
    closed.close();
    server.Serve("/chyba", THttpResponse{500, "text/html; charset=utf-8", "<p>Chyba serveru</p>", {}, 0});
    server.Serve("/prazdna", THttpResponse{404, "text/html", "", {}, 0});
    server.Serve("/pomala", THttpResponse{200, "text/html", "<p>pozdě</p>", {}, 3000});
    std::vector<std::pair<std::string, std::int32_t>> errors;
    browser.OnNavigateError = [&](const std::string& url, const std::string&, std::int32_t status, bool&) {
        errors.emplace_back(url, status);
    };
    // A status of 0 means no OnNavigateError is expected; every other row expects exactly one
    // event carrying that URL and status.
    const std::pair<std::string, std::int32_t> rows[]{
        {server.Url("/other.html"), 0},
        {server.Url("/chybi"), 404}, // the server's own page for it is shown
        {server.Url("/prazdna"), 404},
        {server.Url("/chyba"), 500},
        {refused, INET_E_CANNOT_CONNECT},
        {"http://neexistuje.invalid/", INET_E_RESOURCE_NOT_FOUND},
        {server.Url("/pomala"), E_ABORT}, // stopped before the page came: the page shown stays
    };
    for (const auto& [url, status] : rows) {
        // Each row starts from a loaded other.html, so the states and events seen belong to that
        // row's navigation alone.
        Load("/other.html");
        errors.clear();
        browser.Navigate(url);
        if (status == E_ABORT) {
            // The slow page is stopped only after the server has its request, so Stop interrupts a
            // load that is under way and yields E_ABORT.
            ASSERT_TRUE(WaitUntil([&] { return !server.RequestsFor("/pomala").empty(); }));
            browser.Stop();
        }
        ASSERT_TRUE(WaitUntil([&] { return browser.ReadyState() == READYSTATE_COMPLETE; })) << url;
        const decltype(errors) expected{{url, status}};
        EXPECT_EQ(errors, status == 0 ? decltype(errors)() : expected) << url;
    }
    // The last row was aborted, so the page from the last Load stays shown.
    EXPECT_EQ(browser.LocationName(), "Jiná");
    // A timeout takes the engine half a minute: its codes, as the engine gives them.
    for (int timedOut : {-7, -118})
        EXPECT_EQ(NavigateErrorStatus(QWebEngineLoadingInfo::InternalErrorDomain, timedOut), INET_E_CONNECTION_TIMEOUT);
}

TEST_F(WebBrowserTest, FormsAndTheirFieldsAreReadAndWritten)
{
    Load("/form.html");
    auto document = browser.Document();
    EXPECT_EQ(document->Title(), "Úschovna");
    EXPECT_EQ(document->Url(), server.Url("/form.html"));
    THTMLElementCollection forms = document->Forms();
    EXPECT_EQ(forms.Length(), 2);

    // A form is found by index, or by name ("druhy") or by id ("f0"); a missing index or name
    // yields a false element rather than an error.
    THTMLElement form = forms.Item(0, "");
    ASSERT_TRUE(form);
    EXPECT_EQ(form.TagName(), "FORM");
    EXPECT_EQ(form.Name(), "stahnout");
    EXPECT_EQ(forms.Item("druhy").Name(), "druhy");
    EXPECT_EQ(forms.Item("f0").Name(), "stahnout");
    EXPECT_FALSE(forms.Item(5));
    EXPECT_FALSE(forms.Item("zadny"));

    THTMLElement input = form.Item("konverze", "");
    ASSERT_TRUE(input);
    EXPECT_EQ(input.TagName(), "INPUT");
    EXPECT_EQ(input.Value(), "původní");
    // Quotes, a backslash and a closing script tag must come back unchanged from the field.
    input.SetValue("12/2024 \"ověřeno\" \\ </script>");
    EXPECT_EQ(form.Item("konverze").Value(), "12/2024 \"ověřeno\" \\ </script>");
    // The page's scripts hear of the change.
    EXPECT_EQ(form.Item("zmeny").Value(), "change;");

    THTMLElement select = form.Item("pruvodka");
    EXPECT_EQ(select.TagName(), "SELECT");
    EXPECT_EQ(select.Value(), "");
    // The option whose value contains a quote is selected by that value.
    select.SetValue("B\"2");
    EXPECT_EQ(select.Value(), "B\"2");

    THTMLElement text = form.Item("poznamka");
    EXPECT_EQ(text.TagName(), "TEXTAREA");
    EXPECT_EQ(text.Value(), "řádek");
    text.SetValue("první\ndruhý");
    EXPECT_EQ(text.Value(), "první\ndruhý");

    // Several controls of one name: the index chooses.
    EXPECT_EQ(form.Item("volba", 1).GetAttribute("value"), "2");
    EXPECT_EQ(form.Item("volba").GetAttribute("value"), "1");
    EXPECT_EQ(form.Elements().Length(), 6); // the controls, not the DIV
    EXPECT_EQ(form.Elements().Item(0).Name(), "konverze");

    EXPECT_FALSE(form.Item("chybi"));
    EXPECT_EQ(document->GetElementById("pole2").Value(), "v druhém");
    EXPECT_FALSE(document->GetElementById("nic"));
}

TEST_F(WebBrowserTest, ElementsWithoutAValueRefuseIt)
{
    Load("/form.html");
    THTMLElement form = browser.Document()->Forms().Item(0);
    // The DIV has a name but is not a form control, so looking it up in the form finds nothing.
    EXPECT_FALSE(form.Item("obal")); // not a control of the form
    try {
        // A FORM has no value: reading it throws an EOleError with this message, as does setting
        // the value of a form found by id, or reading the value of an empty element.
        form.Value();
        FAIL() << "no error";
    } catch (const core::EOleError& e) {
        EXPECT_EQ(e.Message(), "Prvek FORM nemá hodnotu.");
    }
    EXPECT_THROW(browser.Document()->GetElementById("f0").SetValue("x"), core::EOleError);
    EXPECT_THROW(THTMLElement().Value(), core::EOleError);
}

TEST_F(WebBrowserTest, ObjectsOfAnOldDocumentRefuseToWork)
{
    Load("/form.html");
    auto document = browser.Document();
    THTMLElement input = document->Forms().Item(0).Item("konverze");
    Load("/other.html");
    // Once another page has loaded, the old document reports that it is no longer current, and its
    // elements throw instead of acting on the new page.
    EXPECT_FALSE(document->IsCurrent());
    try {
        input.SetValue("x");
        FAIL() << "no error";
    } catch (const core::EOleError& e) {
        EXPECT_EQ(e.Message(), "Prohlížeč mezitím načetl jinou stránku.");
    }
    EXPECT_EQ(browser.Document()->Title(), "Jiná");
}

TEST_F(WebBrowserTest, ObjectsOutlivingTheEngineRefuseToWork)
{
    std::shared_ptr<THTMLDocument> document;
    {
        // An engine without a host site, destroyed at the end of this block while the document is
        // still held.
        TWebBrowser engine;
        engine.Navigate(server.Url("/form.html"));
        ASSERT_TRUE(WaitUntil([&] { return engine.ReadyState() == READYSTATE_COMPLETE; }));
        document = engine.Document();
    }
    try {
        document->Title();
        FAIL() << "no error";
    } catch (const core::EOleError& e) {
        EXPECT_EQ(e.Message(), "Prohlížeč stránky už neexistuje.");
    }
}

TEST_F(WebBrowserTest, ScriptsThatTakeTooLongTimeOut)
{
    Load("/other.html");
    EXPECT_EQ(browser.Evaluate("6 * 7").AsInteger(), 42);
    EXPECT_EQ(browser.Evaluate("'a' + 'b'").AsString(), "ab");
    // A 1 ms limit against a script that spins for 300 ms must throw; once the limit is raised
    // again, the same browser evaluates normally.
    browser.SetScriptTimeoutMs(1);
    try {
        browser.Evaluate("(function(){ var t = Date.now(); while (Date.now() - t < 300) {} return 1; })()");
        FAIL() << "no error";
    } catch (const core::EOleError& e) {
        EXPECT_EQ(e.Message(), "Stránka neodpověděla včas.");
    }
    browser.SetScriptTimeoutMs(10000);
    EXPECT_EQ(browser.Evaluate("1").AsInteger(), 1);
}

TEST_F(WebBrowserTest, DownloadFlagsSwitchImagesAndScripts)
{
    server.Serve("/pic.gif", THttpResponse{200, "image/gif", "GIF89a", {}, 0});
    server.ServeHtml("/media.html",
                     "<html><head><title>bez</title></head><body><img src='/pic.gif'>"
                     "<script>document.title = 'skript';</script></body></html>");
    site.download = DLCTL_DLIMAGES | DLCTL_VIDEOS | DLCTL_BGSOUNDS; // 0x70
    Load("/media.html");
    // After Load the browser reports exactly the flags the site gave; images are fetched and
    // scripts run.
    EXPECT_EQ(browser.DownloadControlFlags(), 0x70u);
    EXPECT_EQ(browser.Document()->Title(), "skript");
    EXPECT_EQ(RequestsFor("/pic.gif"), 1);

    site.download = DLCTL_NO_SCRIPTS; // neither images nor scripts
    // The browser asks the site again only when told that the property changed.
    browser.AmbientPropertyChanged(DISPID_AMBIENT_DLCONTROL);
    EXPECT_EQ(browser.DownloadControlFlags(), 0x80u);
    // Cleared so that the image count below covers the second load alone.
    server.ClearRequests();
    browser.Navigate(server.Url("/media.html?2"));
    ASSERT_TRUE(WaitUntil([&] { return browser.ReadyState() == READYSTATE_COMPLETE; }));
    // The title stays the static "bez" because the script did not run, and the image is never
    // requested.
    EXPECT_EQ(browser.Document()->Title(), "bez");
    EXPECT_EQ(RequestsFor("/pic.gif"), 0);
}

TEST_F(WebBrowserTest, HostFlagsAreAskedBeforeNavigation)
{
    // The site's flags are asked for during navigation and kept as they came.
    site.hostFlags = DOCHOSTUIFLAG_ENABLE_FORMS_AUTOCOMPLETE | DOCHOSTUIFLAG_THEME; // 0x44000
    Load("/other.html");
    EXPECT_EQ(browser.HostFlags(), 0x44000u);
}

TEST_F(WebBrowserTest, RegisteredTokensJoinTheUserAgent)
{
    {
        // The registry key is closed at the end of the block, before the page is loaded.
        core::TRegistry registry;
        ASSERT_TRUE(registry.OpenKey(UserAgentTokenKey, true));
        registry.WriteString(" Test token", "");
        // A value name that is not ASCII is never added to the User-Agent header.
        registry.WriteString("Testovací", ""); // not ASCII: never sent
    }
    Load("/other.html");
    ASSERT_EQ(RequestsFor("/other.html"), 1);
    const std::string agent = server.RequestsFor("/other.html").front().Header("User-Agent");
    EXPECT_NE(agent.find("; Test token)"), std::string::npos) << agent;
    EXPECT_EQ(agent.find("Testovac"), std::string::npos) << agent;
    EXPECT_EQ(browser.UserAgent(), agent);

    // A token is added inside the first parenthesis after "; ": "Engine/1.0 (X11; Linux) Rest"
    // becomes "Engine/1.0 (X11; Linux; Test token) Rest".
    EXPECT_EQ(ComposeUserAgent("Engine/1.0 (X11; Linux) Rest"), "Engine/1.0 (X11; Linux; Test token) Rest");
    {
        core::TRegistry registry;
        ASSERT_TRUE(registry.OpenKey(UserAgentTokenKey, false));
        registry.DeleteValue(" Test token");
    }
    // With the value deleted, the string passes through unchanged.
    EXPECT_EQ(ComposeUserAgent("Engine/1.0 (X11; Linux) Rest"), "Engine/1.0 (X11; Linux) Rest");
}

TEST_F(WebBrowserTest, ZoomCommandsAndTheirRange)
{
    TOleVariant out;
    // With no document yet, Exec returns OLECMDERR_E_DISABLED and leaves out empty, while ExecWB
    // turns the same failure into an EOleError.
    EXPECT_EQ(browser.Exec(OLECMDID_GETZOOMRANGE, OLECMDEXECOPT_DONTPROMPTUSER, {}, &out), OLECMDERR_E_DISABLED);
    EXPECT_TRUE(out.IsEmpty());
    EXPECT_THROW(browser.ExecWB(OLECMDID_ZOOM, OLECMDEXECOPT_DONTPROMPTUSER, 3), core::EOleError);

    Load("/other.html");
    browser.ExecWB(OLECMDID_GETZOOMRANGE, OLECMDEXECOPT_DONTPROMPTUSER, {}, &out);
    // The range is packed with its maximum in the high word and its minimum in the low word: 4 <<
    // 16 means levels 0 through 4.
    EXPECT_EQ(out.AsInteger(), 4 << 16);
    browser.ExecWB(OLECMDID_ZOOM, OLECMDEXECOPT_DONTPROMPTUSER, {}, &out);
    // With no input value the command returns the current level, 2 for a new page.
    EXPECT_EQ(out.AsInteger(), 2);
    browser.ExecWB(OLECMDID_ZOOM, OLECMDEXECOPT_DONTPROMPTUSER, 4, &out);
    EXPECT_EQ(out.AsInteger(), 4);
    // Level 5 lies outside the range 0 through 4, so the document refuses it with E_INVALIDARG.
    EXPECT_EQ(browser.Document()->Exec(OLECMDID_ZOOM, OLECMDEXECOPT_DONTPROMPTUSER, 5, nullptr), core::E_INVALIDARG);
    EXPECT_EQ(browser.Document()->Exec(OLECMDID_ZOOM, OLECMDEXECOPT_DONTPROMPTUSER, 0, &out), S_OK);
    EXPECT_EQ(out.AsInteger(), 0);
    // Level 0 is the smallest zoom; the page sees it as a devicePixelRatio of about 0.6.
    EXPECT_NEAR(browser.Evaluate("window.devicePixelRatio").AsDouble(), 0.6, 0.01);
    EXPECT_EQ(browser.Exec(OLECMDID_PRINTPREVIEW, OLECMDEXECOPT_DONTPROMPTUSER, {}, nullptr),
              OLECMDERR_E_NOTSUPPORTED);
    try {
        browser.ExecWB(OLECMDID_PRINTPREVIEW, OLECMDEXECOPT_DONTPROMPTUSER);
        FAIL() << "no error";
    } catch (const core::EOleError& e) {
        // The message names the command number (7 for print preview) and the failing code in hex.
        EXPECT_EQ(e.Message(), "Příkaz prohlížeče 7 selhal (chyba 80040100).");
    }
}

TEST_F(WebBrowserTest, ScriptDialogsAndErrorsGoToTheSite)
{
    server.ServeHtml("/dialogs.html",
                     "<html><body><script>\nalert('Pozor!');\nvar ok = confirm('Pokračovat?');\n"
                     "document.title = ok ? 'ano' : 'ne';\nundefinedFunction();\n</script></body></html>");
    Load("/dialogs.html");
    ASSERT_EQ(site.messages.size(), 2u);
    EXPECT_EQ(site.messages[0], "Pozor!");
    EXPECT_EQ(site.messageTypes[0], MB_OK | MB_ICONWARNING);
    EXPECT_EQ(site.messages[1], "Pokračovat?");
    EXPECT_EQ(site.messageTypes[1], MB_OKCANCEL | MB_ICONQUESTION);
    EXPECT_EQ(browser.LocationName(), "ano");
    // The script error report comes after the load has completed, so it is awaited for up to 5
    // seconds.
    ASSERT_TRUE(WaitUntil([&] { return !site.scriptErrors.empty(); }, 5000));
    EXPECT_EQ(site.scriptErrors[0]["errorLine"], "5");
    EXPECT_EQ(site.scriptErrors[0]["errorUrl"], server.Url("/dialogs.html"));
    EXPECT_NE(site.scriptErrors[0]["errorMessage"].find("undefinedFunction"), std::string::npos);
    // Outside a report the window has no event.
    EXPECT_EQ(browser.Document()->ParentWindow().Event(), nullptr);
}

TEST_F(WebBrowserTest, NewWindowsOpenHereUnlessRefused)
{
    server.ServeHtml("/opener.html", "<html><body><a id=a href='/other.html' target='_blank'>x</a></body></html>");
    Load("/opener.html");
    // The click on a target=_blank link is put to the site through EvaluateNewWindow; the default
    // answer lets the page open in this browser.
    browser.Evaluate("document.getElementById('a').click()");
    ASSERT_TRUE(WaitUntil([&] { return browser.LocationName() == "Jiná"; }));
    // The title comes before the load ends; let it end before the next navigation.
    ASSERT_TRUE(WaitUntil([&] { return browser.ReadyState() == READYSTATE_COMPLETE; }));
    ASSERT_EQ(site.newWindows.size(), 1u);
    EXPECT_EQ(site.newWindows[0], server.Url("/other.html"));

    site.newWindowAnswer = S_FALSE;
    Load("/opener.html");
    browser.Evaluate("document.getElementById('a').click()");
    ASSERT_TRUE(WaitUntil([&] { return site.newWindows.size() == 2; }));
    // The events are processed so that a navigation, had one been started, would have changed the
    // URL before the check.
    QCoreApplication::processEvents();
    EXPECT_EQ(browser.LocationURL(), server.Url("/opener.html"));
}

TEST_F(WebBrowserTest, DownloadsAreOfferedToTheSite)
{
    // The attachment header makes the reply a download; the suggested file name comes from that
    // header, and the page shown before stays.
    THttpResponse file{200, "application/octet-stream", "obsah", {{"Content-Disposition", "attachment; filename=\"soubor.zfo\""}}, 0};
    server.Serve("/soubor", file);
    bool eventRaised = false;
    browser.OnFileDownload = [&](bool, bool&) { eventRaised = true; };
    Load("/other.html");
    browser.Navigate(server.Url("/soubor"));
    ASSERT_TRUE(WaitUntil([&] { return !site.downloads.empty(); }));
    EXPECT_TRUE(eventRaised);
    EXPECT_EQ(site.downloads[0].Url, server.Url("/soubor"));
    EXPECT_EQ(site.downloads[0].SuggestedFileName, "soubor.zfo");
    EXPECT_TRUE(WaitUntil([&] { return browser.ReadyState() == READYSTATE_COMPLETE; }));
    EXPECT_EQ(browser.LocationName(), "Jiná");
}

TEST_F(WebBrowserTest, KeysAreAskedOfTheSite)
{
    Load("/form.html");
    QWidget* window = browser.Window();
    // The view may pass its keyboard input to a focus proxy, so keys go there when it has one.
    QWidget* target = window->focusProxy() ? window->focusProxy() : window;
    QKeyEvent ctrlN(QEvent::KeyPress, Qt::Key_N, Qt::ControlModifier, "n");
    QApplication::sendEvent(target, &ctrlN);
    QKeyEvent plainA(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    QApplication::sendEvent(target, &plainA);
    // At least two messages: the first is Ctrl+N as WM_KEYDOWN without Shift, the last carries
    // 'A'.
    ASSERT_GE(site.keys.size(), 2u);
    EXPECT_EQ(site.keys[0].VirtualKey, static_cast<std::uint32_t>('N'));
    EXPECT_TRUE(site.keys[0].Ctrl);
    EXPECT_FALSE(site.keys[0].Shift);
    EXPECT_EQ(site.keys[0].Message, WM_KEYDOWN);
    EXPECT_EQ(site.keys.back().VirtualKey, static_cast<std::uint32_t>('A'));

}

TEST_F(WebBrowserTest, TheWindowChangesParentsAndKeepsThePage)
{
    QWidget first, second;
    browser.Window()->setParent(&first);
    first.show();
    Load("/form.html");
    // A value is typed in before the move so the test can tell whether the page was reloaded.
    browser.Document()->Forms().Item(0).Item("konverze").SetValue("zachováno");

    browser.Window()->setParent(nullptr);
    browser.Window()->setParent(&second);
    second.show();
    browser.Window()->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(browser.ReadyState(), READYSTATE_COMPLETE);
    EXPECT_EQ(browser.Document()->Forms().Item(0).Item("konverze").Value(), "zachováno");
    // One request in all: moving the window to another parent kept the page and did not reload it.
    EXPECT_EQ(RequestsFor("/form.html"), 1);
    // Detached before the local widgets are destroyed, since Qt deletes a widget's children along
    // with it.
    browser.Window()->setParent(nullptr);
}

TEST_F(WebBrowserTest, TheLateEndOfTheLoadBeforeDoesNotCompleteTheNextNavigation)
{
    // The engine says that a load ended some time after it ended. A navigation
    // asked for in between must not take that word for the end of its own load.
    THttpResponse slow{200, "text/html; charset=utf-8", FormPage, {}, 800};
    server.Serve("/slow.html", slow);
    // The engine's page is made with the first navigation (its load starts later).
    browser.Navigate(server.Url("/other.html"));
    // The engine's own page is reached through the view in order to watch when loads start and
    // when their ends are reported.
    auto* view = qobject_cast<QWebEngineView*>(browser.Window());
    ASSERT_NE(view, nullptr);
    QWebEnginePage* page = view->page();
    bool firstStarted = false;
    int endsReported = 0;
    QObject::connect(page, &QWebEnginePage::loadStarted, [&] { firstStarted = true; });
    QObject::connect(page, &QWebEnginePage::loadFinished, [&] { ++endsReported; });
    bool second = false;
    bool endStillUnreported = false;
    std::vector<std::string> completedAfter;
    browser.OnDocumentComplete = [&](const std::string& url) {
        if (second)
            completedAfter.push_back(url);
    };

    bool early = false;
    QTimer poll;
    poll.setInterval(0);
    // Polled on every pass of the event loop: once the first load has started and the page is no
    // longer loading, the slow page is navigated to, noting whether the first load's end is still
    // unreported; after that, a complete state without a completed slow.html marks an early
    // completion.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!second && firstStarted && !page->isLoading()) {
            endStillUnreported = endsReported == 0;
            browser.Navigate(server.Url("/slow.html"));
            second = true;
        } else if (second && browser.ReadyState() == READYSTATE_COMPLETE
                   && (completedAfter.empty() || completedAfter.back() != server.Url("/slow.html"))) {
            early = true;
        }
    });
    poll.start();
    ASSERT_TRUE(WaitUntil([&] { return second && browser.ReadyState() == READYSTATE_COMPLETE; }));
    poll.stop();
    // The race did not happen on this run, so there is nothing to check.
    if (!endStillUnreported)
        GTEST_SKIP() << "the engine reported the first end before the second navigation";
    EXPECT_FALSE(early);
    EXPECT_EQ(completedAfter, std::vector<std::string>{server.Url("/slow.html")});
    // The state that was finally reached belongs to the slow page, the one with two forms.
    EXPECT_EQ(browser.Document()->Forms().Length(), 2);
}
} // namespace

int main(int argc, char** argv)
{
    // The headless settings must be in place before QApplication starts.
    testsupport::SetHeadlessWebEnvironment();
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
