/*
 * Takes the conversion record out of an XML document into TConversionData and turns its date text
 * into a date. Each required element that is missing raises EMissingElement, which carries the
 * element's name so that MissingElementMessage can name it for the user.
 */
#include "app/XmlImport.h"

#include "platform/core/Files.h"
#include "platform/core/FormatSettings.h"
#include "platform/data/Field.h"

namespace app {

// The element name is kept apart from the message so callers can use it in their own messages.
EMissingElement::EMissingElement(const std::string& element)
    : core::Exception("Chybí prvek \"" + element + "\"."), element_(element)
{
}

namespace {

// Returns a reference into the document, so the node stays valid only as long as the document
// does.
const xml::TXmlNode& Required(const xml::TXmlNode& parent, const char* name)
{
    const xml::TXmlNode* node = parent.SearchNode(name);
    if (node == nullptr)
        throw EMissingElement(name);
    return *node;
}

} // namespace

TConversionData ReadConversionData(const xml::TXmlDocument& document)
{
    const xml::TXmlNode* root = nullptr;
    // The first top node named "d:root" is taken, and the loop stops there.
    for (int i = 0; i < document.TopNodeCount() && root == nullptr; ++i) {
        const xml::TXmlNode* node = document.TopNodes().ItemAt(i);
        if (node->GetName() == "d:root")
            root = node;
    }
    if (root == nullptr)
        throw EMissingElement("d:root");

    TConversionData data;
    const xml::TXmlNode& record = Required(*root, "d:evidence_provedenych_konverzi");
    data.Designation = Required(record, "d:oznaceni_vstupu").GetValue();
    data.DateText = Required(record, "d:datum_sepsani").GetValue();
    data.SerialNumber = Required(record, "d:poradove_cislo").GetValue();
    // "d:vystup" is optional and leaves DepositoryId at its default when it is absent. Once it is
    // present, its "d:uschovna" and that element's "d:id" are both required.
    if (const xml::TXmlNode* output = root->SearchNode("d:vystup"))
        data.DepositoryId = Required(Required(*output, "d:uschovna"), "d:id").GetValue();
    return data;
}

core::TDateTime ImportDate(const std::string& text, const std::string& fieldLabel)
{
    // Works on a copy, so the program-wide format settings are left unchanged.
    core::TFormatSettings settings = core::FormatSettings;
    settings.DateSeparator = ".";
    settings.ShortDateFormat = "dd.mmm.yyyy";
    settings.TimeSeparator = ":";
    settings.LongTimeFormat = "hh:nn";
    core::TDateTime date = 0;
    if (!core::TryStrToDate(text, date, settings))
        throw core::EConvertError(data::NotADateMessage(text, fieldLabel));
    return date;
}

// Only the file's name appears in the message; its folder is removed.
std::string MissingElementMessage(const std::string& fileName, const std::string& element)
{
    return "V souboru \"" + core::ExtractFileName(fileName) + "\" chybí prvek \"" + element +
           "\". Do evidence nebylo nic zapsáno.";
}

} // namespace app
