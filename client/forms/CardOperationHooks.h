#pragma once
// The operations of a card's menu that run masters of a library the cards do not link; the library fills the
// hooks when the program starts.
#include <functional>

#include <QString>

class QWidget;

namespace ormel {
class Variant;
}

namespace ormel::db {
class TDataSet;
}

namespace ormel::client::services {
class ICard;
}

namespace ormel::client::forms {

class TCardForm;

struct TCardOperationHooks {
    // The treasury (kind 0) or off-balance (1) movement of the card's object in the master's mode; true when it ran.
    std::function<bool(TCardForm& ACard, int AKind, int AMode)> KaznaMaster;
    // The card's right-holder rows with their document links as nested details (made when the card has none
    // yet); null for a card that keeps none.
    std::function<db::TDataSet*(services::ICard& ACard)> OwnerRows;
    // The card's especially valuable movable property sub-register ended on the date (an object included into the
    // treasury leaves it); nothing for a card without one.
    std::function<void(services::ICard& ACard, const Variant& ADat)> ClosePodReestrOsoboCennoeDI;
    // The information-exchange log of the card's record of table ATableName, modally.
    std::function<void(db::TDataSet* ACDS, int AMode, const QString& ATableName, QWidget* AOwner)> ExchangeLog;
    // The protocol of the operations on the card's record, modally, over a copy of the operation rows in the mode.
    std::function<void(db::TDataSet* ACDS, int AMode)> ChangeProtocol;
    // The outside register: a card filled from the card chosen in its search (AZerevID: the card's mark), and
    // the saved record linked to it (the mark emptied once linked).
    std::function<void(TCardForm&ACard, QString&AZerevID)> ImportSubjectFromZEREV, ImportLandFromZEREV;
    std::function<void(TCardForm&ACard, QString&AZerevID)> LinkSubjectToZEREV, LinkLandToZEREV;
    // The object card's capital-repair operators: its sub-form over the card's rows "krObj" made (or initialised
    // again), false for a card without it; and the first operator row added for the operator.
    std::function<bool(TCardForm& ACard, bool AReInit)> CreatekrObjFrm;
    std::function<void(TCardForm& ACard, int AkrSpSubjID)> AddKrObjRow;
    // The object card reads its register-number context for the record again (the object's type changes it).
    std::function<void(TCardForm& ACard)> InitCardReestrInfo;
    // The object card takes the numbering code of the object's new type and says when its register number must follow.
    std::function<void(TCardForm& ACard, int ASpPomTypeID)> PomTypeChanged;
    // The register's synchronisation library is beside the program.
    std::function<bool()> ZerevAvailable;
};
TCardOperationHooks& CardOperationHooks();

} // namespace ormel::client::forms
