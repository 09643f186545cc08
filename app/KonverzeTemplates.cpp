// The designation templates: five buttons that append a court decision's or a
// contract's title to the designation of the input.
#include "app/DataModule.h"
#include "app/KonverzeForm.h"
#include "platform/core/FormatSettings.h"
#include "platform/ui/kernel/Dialogs.h"

namespace app {

// One handler for all five template buttons: Sender picks the text. Any other Sender leaves text
// empty, so the designation stays as it was, though the row has still been put into editing.
void TKonverze_Form::Button6Click(core::TObject* Sender)
{
    DM->CheckRegisterOpen();
    data::TADOQuery* query = DM->Konverze_ADOQuery;
    if (query->State() != data::dsEdit)
        query->Edit();

    // Reads the date control each time it is called, so the date is the one shown after the input
    // boxes close.
    auto inputDate = [this] { return core::DateToStr(Datum_vstupu_DB->Date()); };
    std::string text;
    if (Sender == Button6) {
        text = "Rozsudek ";
    } else if (Sender == Button7) {
        text = "Usnesení ";
    } else if (Sender == Button8) {
        std::string court = ui::InputBox("Okresní soud v ...", "Doplňte: \"Okresního soudu ...\"", "v Benešově");
        std::string caseNumber = ui::InputBox("Číslo jednací", "Zadejte číslo jednací: ", "");
        // With court "v Benešově" and number "12 C 3" this gives "Okresního soudu v Benešově čj.
        // 12 C 3 ze dne " followed by the input date.
        text = "Okresního soudu " + court + " čj. " + caseNumber + " ze dne " + inputDate();
    } else if (Sender == Button9) {
        std::string court = ui::InputBox("Krajský soud v ...", "Doplňte: \"Krajského soudu ...\"", "v Brně");
        std::string caseNumber = ui::InputBox("Číslo jednací", "Zadejte číslo jednací: ", "");
        text = "Krajského soudu " + court + " čj. " + caseNumber + " ze dne " + inputDate();
    } else if (Sender == Button4) {
        std::string kind = ui::InputBox("Jaká smlouva", "Zadejte o jakou smlouvu se jedná:",
                                        "Kupní smlouva o prodeji ... KS 01 ");
        std::string parties = ui::InputBox("Účatníci smlouvy ", "Doplňte: \"Uzavřená mezi \"", "");
        text = kind + " ze dne " + inputDate();
        // The parties clause is added only when something was typed; otherwise the text is the
        // contract kind and date alone.
        if (!parties.empty())
            text += " uzavřená mezi " + parties;
    }
    // The templates append; they never replace what is there.
    data::TField* designation = query->FieldByName("oznaceni_vstupu");
    // Nothing is put between the old text and the new; "Rozsudek " and "Usnesení " end with a
    // space, so a court template clicked next follows after it.
    designation->SetAsString(designation->AsString() + text);
}

} // namespace app
