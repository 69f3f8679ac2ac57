#pragma once
// The addresses of a record (T_AdrFrm, alias "Adr"): one main address and any number of others. The main
// row is the card's main-address record, kept in step as rows are posted; "Выполнить" refreshes the card's
// address text from the rows as they are now, saved or not.
#include "client/details/attributes/TimeSlicedForm.h"
#include "client/forms/CardDetails.h"

#include <QByteArray>

namespace ormel::client::services {
struct TAdrRec;
}

namespace ormel::ui {
class TOrmelDataEditor;
class TOrmelDBLookupComboBox;
} // namespace ormel::ui

namespace ormel::client::details {

class TAddressPageWindow;

// The rows as the address packet the address text is composed from: every field that is not Null, in
// field order, as an attribute of a ROW of ROWDATA, escaped; encoded in windows-1251.
QByteArray AddressPacket(db::TDataSet& ARows);
// A postal index is empty or six digits.
bool PostIndexValid(const QString& AText);

class T_AdrFrm : public TTimeSlicedForm, public forms::IOrmelAdrForm {
public:
    explicit T_AdrFrm(QWidget* AParent = nullptr);
    static const TTimeSlicedDecl& Decl();

    // The card's address text from the rows and the register's mask.
    void RefreshAdrStr();
    void SaveExitBtnClick() override;
    // "Импорт адресов адр.объекта": the rows give way to copies of the building's (object's) addresses.
    void ReplaceWithBuildAdr(int BuildID, bool WithMessage) override;
    // A new address as "Добавить адрес" makes it, filled from the record and left unposted.
    void AddFromAdrRec(const services::TAdrRec& Adr) override;

    services::TAdrRec* OsnAdr = nullptr; // the card's main-address record
    ui::TOrmelDBLookupComboBox *AdrTypeDBLEdit = nullptr, *GorodDBLEdit = nullptr, *RaiDBLEdit = nullptr,
                               *StreetDBLEdit = nullptr;
    ui::TOrmelDataEditor *PostIndexDBEdit = nullptr, *DomDBEdit = nullptr, *LiteraDBEdit = nullptr, *KorpusDBEdit = nullptr,
                         *KvDBEdit = nullptr, *RoomDBEdit = nullptr, *AdrOtherDBEdit = nullptr;

    bool EditorReadOnly(const QString& AName) const override;

protected:
    // A richer member: its own declaration, with the same rows and main address; its constructor builds its
    // editors with BuildAdrRows (the plain ones among them).
    T_AdrFrm(const TTimeSlicedDecl& ADecl, bool AAllLevels, QWidget* AParent);
    void BuildAdrRows(const forms::TNode& ARows);
    // The district of the row matched to its street (the user is asked before one is replaced).
    void MatchRaiToStreet();
    void AfterOpen() override;
    void FillNewRow(bool AWasEmpty) override;
    void ApplyEditable(bool ARowEditable, bool AValueEditable) override;
    QString FirstEditor() const override { return QStringLiteral("AdrTypeDBLEdit"); }

private:
    std::unique_ptr<TAddressPageWindow> FWindow;
};

} // namespace ormel::client::details
