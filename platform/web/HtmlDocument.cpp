/*
 * Builds the document object model on lookups the page runs. Each object keeps a path: a JSON
 * array of lookup steps from the document root, which AddStep extends and which takes no page
 * access to build. Each read or write sends one call of DomScript through Run to the engine named
 * by the shared TDocumentContext. That context carries the engine link and the document
 * generation, so an object made for one page refuses to run once the engine has moved on. Find
 * probes a path once and makes a null element when nothing is there.
 */
#include "platform/web/HtmlDocument.h"

#include "platform/core/Exceptions.h"
#include "platform/core/Letters.h"
#include "platform/web/DocumentContext.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QVariantMap>

#include <algorithm>

namespace web {

namespace {

// The object model's operations, run in the page: the path steps find a node from
// the document's root, the operation reads or writes it. Names and values arrive
// as JSON texts, so nothing a page or a caller gives is ever read as script.
const char* const DomScript = R"JS(
(function (steps, op, a1, a2) {
  function named(e, name) {
    return e && e.getAttribute && (e.getAttribute('name') === name || e.id === name);
  }
  function item(c, name, index) {
    if (c instanceof HTMLFormElement) c = c.elements;
    if (typeof name === 'number') return c[name] || null;
    var k = typeof index === 'number' ? index : 0, n = 0;
    for (var i = 0; i < c.length; i++)
      if (named(c[i], name) && n++ === k) return c[i];
    return null;
  }
  function hasValue(e) {
    return e instanceof HTMLInputElement || e instanceof HTMLSelectElement || e instanceof HTMLTextAreaElement;
  }
  var node = document;
  for (var i = 0; i < steps.length && node; i++) {
    var s = steps[i];
    if (s[0] === 'forms') node = node.forms;
    else if (s[0] === 'all') node = node.getElementsByTagName('*');
    else if (s[0] === 'id') node = node.getElementById(s[1]);
    else if (s[0] === 'elements') node = node.elements;
    else if (s[0] === 'item') node = item(node, s[1], s[2]);
  }
  if (!node) return { missing: true };
  switch (op) {
  case 'find': return { tag: String(node.tagName || '').toUpperCase() };
  case 'length': return { value: node.length };
  case 'property': var p = node[a1]; return { value: p === undefined || p === null ? '' : String(p) };
  case 'attribute': var v = node.getAttribute(a1); return { value: v === null ? '' : v };
  case 'setattribute': node.setAttribute(a1, a2); return {};
  case 'value':
    if (!hasValue(node)) return { novalue: true };
    return { value: node.value };
  case 'setvalue':
    if (!hasValue(node)) return { novalue: true };
    node.value = a1;
    node.dispatchEvent(new Event('input', { bubbles: true }));
    node.dispatchEvent(new Event('change', { bubbles: true }));
    return {};
  case 'sendsvalue':
    if (!hasValue(node)) return { novalue: true };
    // Disabled by itself or by a disabled fieldset around it (outside its first legend);
    // a field without a name, a button, and a box or option button not ticked are not sent.
    if (node.matches(':disabled') || !node.name) return { value: 'false' };
    if (node instanceof HTMLInputElement) {
      if (/^(submit|image|reset|button|file)$/.test(node.type)) return { value: 'false' };
      if (node.type === 'checkbox' || node.type === 'radio') return { value: String(node.checked) };
    }
    if (!(node instanceof HTMLSelectElement)) return { value: 'true' };
    for (var j = 0; j < node.selectedOptions.length; j++)
      if (!node.selectedOptions[j].matches(':disabled')) return { value: 'true' };
    return { value: 'false' };
  case 'windowname': return { value: window.name };
  }
  return { unknown: true };
})
)JS";

// QJsonDocument serializes only arrays and objects, so the value is wrapped in a one-element array
// and the brackets are cut off again, leaving a quoted script literal: for example "find" becomes
// ["find"], then "find".
QString Json(const QJsonValue& value)
{
    return QString::fromUtf8(QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact)).mid(1).chopped(1);
}

// Parses the path text, appends the step and writes it back compact. For example "[]" with
// {"forms"} gives [["forms"]], and an item step then gives [["forms"],["item",0,null]].
std::string AddStep(const std::string& path, const QJsonArray& step)
{
    QJsonArray steps = QJsonDocument::fromJson(QByteArray::fromStdString(path)).array();
    steps.append(step);
    return QJsonDocument(steps).toJson(QJsonDocument::Compact).toStdString();
}

// Any number goes out as a JSON number, which the script's item takes as a position. Anything else
// goes out as text, matched against the name attribute or the id.
QJsonValue ItemName(const TOleVariant& name)
{
    if (name.IsInteger() || name.IsDouble())
        return name.AsInteger();
    return QString::fromStdString(name.AsString());
}

// An empty variant or empty text becomes null, which the script's item reads as index 0, the first
// match. Anything else is taken through AsInteger.
QJsonValue ItemIndex(const TOleVariant& index)
{
    if (index.IsEmpty() || (index.IsString() && index.AsString().empty()))
        return QJsonValue::Null;
    return index.AsInteger();
}

// Runs one operation; "missing" raises unless the caller asked to see it.
QVariantMap Run(const TDocumentContext& context, const std::string& path, const std::string& operation,
                const std::string& argument1 = {}, const std::string& argument2 = {}, bool missingAllowed = false)
{
    // The function expression is followed by its call. The path is inserted as it is, since
    // AddStep always makes it a JSON array and so valid script. The operation and both arguments
    // go in as JSON string literals, for example (…)([["id","x"]],"property","title","").
    const QString script = QString::fromUtf8(DomScript) + "(" + QString::fromStdString(path) + ","
        + Json(QString::fromStdString(operation)) + "," + Json(QString::fromStdString(argument1)) + ","
        + Json(QString::fromStdString(argument2)) + ")";
    // The map holds what the script returned: one of missing, novalue or unknown, or tag or value,
    // or nothing for setattribute and setvalue.
    const QVariantMap result = context.Engine().RunDomScript(script).toMap();
    // A node missing along the path means the object's node has gone. Only Find passes
    // missingAllowed, to turn that into a null element.
    if (result.contains("missing") && !missingAllowed)
        throw core::EOleError("Prvek stránky už neexistuje.");
    return result;
}

// Probes the path with "find" at once. The tag name is taken only here, so TagName never queries
// the page again. Later calls repeat the path lookup from the root each time.
THTMLElement Find(const std::shared_ptr<TDocumentContext>& context, const std::string& path)
{
    const QVariantMap result = Run(*context, path, "find", {}, {}, true);
    if (result.contains("missing"))
        return THTMLElement();
    return THTMLElement(context, path, result.value("tag").toString().toStdString());
}

} // namespace

// Refuses in two cases: the engine is gone (the link is empty or cleared), or it has loaded
// another document since the context was made. In both cases it raises rather than run the script
// against whatever page is now shown.
TEngineCore& TDocumentContext::Engine() const
{
    if (!link || !link->engine)
        throw core::EOleError("Prohlížeč stránky už neexistuje.");
    if (link->engine->Generation() != generation)
        throw core::EOleError("Prohlížeč mezitím načetl jinou stránku.");
    return *link->engine;
}

// The same test as Engine, answered as a flag instead of an exception.
bool TDocumentContext::IsCurrent() const
{
    return link && link->engine && link->engine->Generation() == generation;
}

// --- document

THTMLDocument::THTMLDocument(std::shared_ptr<TDocumentContext> context) : context_(std::move(context)) {}

// Making the collection runs no script. The forms lookup happens only when Length or Item is
// called.
THTMLElementCollection THTMLDocument::Forms() const
{
    return THTMLElementCollection(context_, AddStep("[]", {"forms"}));
}

THTMLElementCollection THTMLDocument::All() const
{
    return THTMLElementCollection(context_, AddStep("[]", {"all"}));
}

// Unlike Forms and All, this probes at once, so an absent id gives a null element right away.
THTMLElement THTMLDocument::GetElementById(const std::string& id) const
{
    return Find(context_, AddStep("[]", {"id", QString::fromStdString(id)}));
}

THTMLWindow THTMLDocument::ParentWindow() const
{
    return THTMLWindow(context_);
}

// The property operation turns undefined or null into an empty string and anything else into
// String(value).
std::string THTMLDocument::Title() const
{
    return Run(*context_, "[]", "property", "title").value("value").toString().toStdString();
}

std::string THTMLDocument::Url() const
{
    return Run(*context_, "[]", "property", "URL").value("value").toString().toStdString();
}

std::string THTMLDocument::ReadyState() const
{
    return Run(*context_, "[]", "property", "readyState").value("value").toString().toStdString();
}

bool THTMLDocument::IsCurrent() const
{
    return context_->IsCurrent();
}

// Checked first because Engine would raise. A stale document gets E_FAIL, not an exception.
core::HRESULT THTMLDocument::Exec(std::uint32_t commandId, std::uint32_t execOption, const TOleVariant& in,
                                  TOleVariant* out) const
{
    if (!context_->IsCurrent())
        return core::E_FAIL;
    return context_->Engine().ExecCommand(commandId, execOption, in, out);
}

// --- collection

THTMLElementCollection::THTMLElementCollection(std::shared_ptr<TDocumentContext> context, std::string path)
    : context_(std::move(context)), path_(std::move(path))
{
}

// A collection that no longer exists raises through Run. The length goes through toInt.
std::int32_t THTMLElementCollection::Length() const
{
    return Run(*context_, path_, "length").value("value").toInt();
}

THTMLElement THTMLElementCollection::Item(const TOleVariant& name, const TOleVariant& index) const
{
    return Find(context_, AddStep(path_, {"item", ItemName(name), ItemIndex(index)}));
}

// --- element

THTMLElement::THTMLElement(std::shared_ptr<TDocumentContext> context, std::string path, std::string tagName)
    : context_(std::move(context)), path_(std::move(path)), tagName_(std::move(tagName))
{
}

// A default-constructed element has no context, and every call on it raises here. A value
// operation on an element that is not INPUT, SELECT or TEXTAREA raises through novalue. Operations
// that answer no value come back as an empty string.
TOleVariant THTMLElement::Call(const std::string& operation, const std::string& argument1,
                               const std::string& argument2) const
{
    if (!context_)
        throw core::EOleError("Prvek stránky není přiřazen.");
    const QVariantMap result = Run(*context_, path_, operation, argument1, argument2);
    if (result.contains("novalue"))
        throw core::EOleError("Prvek " + tagName_ + " nemá hodnotu.");
    return result.value("value").toString().toStdString();
}

std::string THTMLElement::Id() const
{
    return Call("property", "id").AsString();
}

std::string THTMLElement::Name() const
{
    return Call("attribute", "name").AsString();
}

std::string THTMLElement::InnerText() const
{
    return Call("property", "innerText").AsString();
}

std::string THTMLElement::GetAttribute(const std::string& name) const
{
    return Call("attribute", name).AsString();
}

void THTMLElement::SetAttribute(const std::string& name, const std::string& value) const
{
    Call("setattribute", name, value);
}

std::string THTMLElement::Value() const
{
    return Call("value").AsString();
}

void THTMLElement::SetValue(const std::string& value) const
{
    Call("setvalue", value);
}

// The script stringifies booleans with String, so only "true" counts. A missing property becomes
// an empty string and gives false.
bool THTMLElement::Disabled() const
{
    return Call("property", "disabled").AsString() == "true";
}

// The script answers "true" or "false" as text, after the same novalue check as Value.
bool THTMLElement::SendsValue() const
{
    return Call("sendsvalue").AsString() == "true";
}

bool THTMLElement::ReadOnly() const
{
    return Call("property", "readOnly").AsString() == "true";
}

// No script runs here. The step is resolved only when the collection is used.
THTMLElementCollection THTMLElement::Elements() const
{
    if (!context_)
        throw core::EOleError("Prvek stránky není přiřazen.");
    return THTMLElementCollection(context_, AddStep(path_, {"elements"}));
}

THTMLElement THTMLElement::Item(const TOleVariant& name, const TOleVariant& index) const
{
    if (!context_)
        throw core::EOleError("Prvek stránky není přiřazen.");
    // The script's item switches a form to its elements before matching, so a form's items are its
    // controls.
    return Find(context_, AddStep(path_, {"item", ItemName(name), ItemIndex(index)}));
}

// --- window and event

TOleVariant THTMLEventObj::GetProperty(const std::string& name) const
{
    // Names are looked up as a dispatch interface looks them up: without regard to case.
    auto it = properties_.find(name);
    // An exact match wins. Failing that, the first name equal without regard to case, in the map's
    // order, is taken.
    if (it == properties_.end())
        it = std::find_if(properties_.begin(), properties_.end(),
                          [&](const auto& property) { return core::SameText(property.first, name); });
    // The message names the property exactly as it was asked for.
    if (it == properties_.end())
        throw core::EOleError("'" + name + "' not supported.");
    return it->second;
}

THTMLWindow::THTMLWindow(std::shared_ptr<TDocumentContext> context) : context_(std::move(context)) {}

std::shared_ptr<THTMLEventObj> THTMLWindow::Event() const
{
    // Goes through Engine, so a window of an old document raises instead of reading the new page's
    // event.
    return context_->Engine().CurrentEvent();
}

THTMLDocument THTMLWindow::Document() const
{
    // The document shares this window's context, and with it the same generation.
    return THTMLDocument(context_);
}

std::string THTMLWindow::Name() const
{
    // Reads window.name through the script, from the document root.
    return Run(*context_, "[]", "windowname").value("value").toString().toStdString();
}

} // namespace web
