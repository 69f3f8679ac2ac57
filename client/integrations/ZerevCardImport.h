#pragma once
// A subject or land plot card filled from a card the user chose in the outside register's search, and
// the saved record linked to that card afterwards. The card's own datasets take the values: the main
// record, and the detail rows by alias (old rows deleted, one row a list element, added by the detail form's
// own add command so that it gets its key), the sub-forms made
// when missing. The register's id waits in the card's mark until the saved record is linked.
#include "client/integrations/ZerevContract.h"

#include <QString>

namespace ormel {
class Variant;
}

namespace ormel::client::forms {
class TCardForm;
}

namespace ormel::client::integrations {

// The library's search windows hand back a holder of the chosen card; it keeps the card until released.
class IZerevCardHolder {
public:
    virtual zerev::TZRecord* Card() = 0;
    virtual void Release() = 0;

protected:
    ~IZerevCardHolder() = default;
};

// The search, then the card filled from the chosen card (nothing when none was chosen); raises the
// refusals of an already linked card and of a card without the register's id.
void ImportSubjectFromZEREV(forms::TCardForm& Form, QString& ZEREV_ID);
void ImportLandFromZEREV(forms::TCardForm& Form, QString& ZEREV_ID);
// The fill proper from a card in hand (the card's documents learn the rows made for them).
void FillSubjectFromZEREV(forms::TCardForm& Form, zerev::CardSubject& ACard, QString& ZEREV_ID);
void FillLandFromZEREV(forms::TCardForm& Form, zerev::CardObject& ACard, QString& ZEREV_ID);
// After a save: the record linked in the register and in the link table; the mark emptied on success,
// kept for the next save when the register declined.
void LinkSubjectToZEREV(forms::TCardForm& Form, QString& ZEREV_ID);
void LinkLandToZEREV(forms::TCardForm& Form, QString& ZEREV_ID);

// The reference row of one address level: by its register id, else by name under AParentID (Null: a
// top-level row, PARENTGUID empty); -1 after a warning when there is none.
int FindAddressRefID(const zerev::TZRecord* Part, const QString& Table, const QString& ParentField, const QString& TableWord,
    const Variant& AParentID);
// The region of a city; -1 without a row or a region.
int GetGorodAreaID(int CityID);
// The first coefficient kind of that work name; -1 when there is none.
int GetKoefIDByWorkName(const QString& WorkName);

// A cadastral number split into the quarter book's Area ("66:41:"), Name ("0204016:") and the plot's
// own number; raises "Некорректный кадастровый номер" for a fifth part and "Не удалось обработать
// кадастровый номер" for an empty region, district or quarter.
struct TZerevKNum {
    QString Area, Kvartal, Num;
};
TZerevKNum SplitZerevKNum(const QString& ACadastralNumber);

} // namespace ormel::client::integrations
