#pragma once
// What the service layer's checks and card services need of the cards and forms they reach: small
// interfaces of just those members, implemented by the windows (object, land-plot, subject and lease
// cards, the coefficient window, the accrual and check-list forms), the open ones published in
// OpenCards(); the text editor a check may colour; and the settings the checks read that the main
// window reads once at start.
#include "client/services/core/Theme.h"
ORMEL_THEME_HEADER(0, "core");

#include "client/services/core/SprCommonRecord.h"
#include "core/Variant.h"
#include "db/ClientDataSet.h"

#include <QString>
#include <algorithm>
#include <functional>
#include <vector>

namespace ormel::client::services {

// The card classes the services tell apart.
enum class TCardClass {
    AppartCard, // TAppartCardFrm, the object card
    LandCard, // TLandCardFrm
    UrFizCard, // TUrFizCardFrm, the subject card
    ArCard, // TArCardFrm, the property-lease card
    LArCard, // TLArCardFrm, the land-lease card
    Other
};

class ICard {
public:
    virtual ~ICard() = default;
    virtual TCardClass CardClass() const = 0;
    virtual db::TClientDataSet* CDS() = 0;
    virtual int Mode() const = 0;
    virtual int Reestr() const = 0;
    virtual bool HasUnsavedChanges() = 0;
    virtual bool Save() = 0; // True when saved
    // The save point the card compares with to tell unsaved changes.
    virtual void SetCDSSavePoint(int ASavePoint) = 0;
    virtual TAdrRec OsnAdr() = 0;
    // A detail dataset of the card by its short name ("Koef", "Docs"); null when not embedded.
    virtual db::TDataSet* Detail(const QString& AName) = 0;
    // Presses a button of the card through its click handler with no sender ("CreateBtn").
    virtual void PressButton(const QString& AName) = 0;
    // The card's initialisation runs again on the open card.
    virtual bool ReInitializing() const { return false; }
    // Whether the card can embed the named detail form, and embedding it (Detail(AName) then has it).
    virtual bool CanEmbedDetailForm(const QString&) const { return false; }
    virtual void InitDetailForm(const QString&) { }
    // The card's documents for a chooser of them, embedded first when the card has not shown them yet.
    virtual db::TDataSet* Documents()
    {
        const QString docs = QStringLiteral("Docs");
        if (!Detail(docs) && CanEmbedDetailForm(docs))
            InitDetailForm(docs);
        return Detail(docs);
    }
};

// The land-lease block card (TLArendaCardFrm) opened as a window: its embedded land-lease card takes
// over the data of a property-lease card.
class ILArendaBlockCard {
public:
    virtual ~ILArendaBlockCard() = default;
    virtual void CopyFromArCard(ICard& AArCard) = 0;
};

// The lease cards (TArCardFrm, TLArCardFrm).
class ILeaseCard : public ICard {
public:
    // The accruals and payments tab made or refreshed (CreateUNachPlatTab / CreateLNachPlatTab with
    // 0); its dataset, null when none.
    virtual db::TDataSet* CreateUNachPlatTab() = 0;
    virtual db::TDataSet* ArSubjCDS() = 0;
    // T_UNachPlatFrm.ChangeSubj of the accruals form: moves the financial rows after asking.
    virtual bool ChangeSubj(int AOldSubj, int ANewSubj, int AKind, const QString& ANewName) = 0;
    // T_ChecksFrm.SetChecks of the check-list form; nothing when the form is not open.
    virtual void SetChecks() = 0;
    // The card checks its lock state again (CheckCardLock).
    virtual void CheckCardLock() = 0;
    // Set while the assignment of rights runs over the card (IsAssignmentRightsWizard).
    virtual void SetAssignmentRightsWizard(bool) { }
    // The card must be saved and its sums refreshed before the instalment window opens.
    virtual bool NeedRecalcCardBeforeCreditPayParamsFrm() const { return false; }
    // The current row of one of the card's objects datasets gets its default share (1/1) when it has none,
    // as the objects page gives a new object one.
    virtual void AddDefaultObjectShare(db::TDataSet&) { }
};

// A text editor of a card whose colour and hint a check sets.
class IValueEditor {
public:
    virtual ~IValueEditor() = default;
    virtual QString Hint() const = 0;
    virtual void SetHint(const QString& AHint) = 0;
    virtual bool ReadOnly() const = 0;
    virtual void SetColor(int AColor) = 0; // a BGR colour value
};

// The cards and forms that are open, one per kind; each sets its own and restores the previous one
// when it is freed.
struct TOpenCards {
    ICard* AppartCard = nullptr;
    ICard* LandCard = nullptr;
    ICard* UrFizCard = nullptr;
    ILeaseCard* ArCard = nullptr;
    ILeaseCard* LArCard = nullptr;
    // The check boxes of the open rent-sum form (NeedUNachPlatCB) and accrual form (DoneUnachPlatCB).
    std::function<void(bool)> SetNeedUNachPlatCB;
    std::function<void(bool)> SetDoneUnachPlatCB;
    // The dataset of the open parts-of-premises form (Tek_PartsFrm); null when none is open.
    std::function<db::TDataSet*()> PartsFormCDS;
    // The dataset of the form a dataset serves (its Frm); null when it serves none.
    std::function<db::TDataSet*(db::TDataSet* ADataSet)> FormCDSOf;
};
TOpenCards& OpenCards();

// A card's place among the open cards of its kind (a slot of OpenCards()) from Take until it is
// released or freed: the slot names the latest opened card of the kind that is still open, so a
// card closed under another leaves the slot alone, and the last one closed leaves it empty.
template <typename TCard> class TOpenCardSlot {
public:
    TOpenCardSlot() = default;
    TOpenCardSlot(const TOpenCardSlot&) = delete;
    TOpenCardSlot& operator=(const TOpenCardSlot&) = delete;
    ~TOpenCardSlot() { Release(); }
    void Take(TCard*& ASlot, TCard* ACard)
    {
        if (FSlot == &ASlot && FCard == ACard) {
            ASlot = ACard;
            return;
        }
        Release();
        FSlot = &ASlot;
        FCard = ACard;
        Holders().push_back(this);
        ASlot = ACard;
    }
    void Release()
    {
        if (!FSlot)
            return;
        std::vector<TOpenCardSlot*>& all = Holders();
        all.erase(std::remove(all.begin(), all.end(), this), all.end());
        if (*FSlot == FCard) {
            TCard* next = nullptr;
            for (auto it = all.rbegin(); it != all.rend() && !next; ++it)
                if ((*it)->FSlot == FSlot)
                    next = (*it)->FCard;
            *FSlot = next;
        }
        FSlot = nullptr;
        FCard = nullptr;
    }

private:
    static std::vector<TOpenCardSlot*>& Holders()
    {
        static std::vector<TOpenCardSlot*> holders;
        return holders;
    }
    TCard** FSlot = nullptr;
    TCard* FCard = nullptr;
};

// The switches the checks read: client settings and the constants read once at start.
struct TCheckSettings {
    bool AutoCorrectCrossPeriods = true; // client setting, on by default
    std::function<bool()> ShiftDown; // the Shift key held while posting
    int EnableControlColor = 0xFFFFFF; // TGlobalColors.EnableControlColor
    bool CheckFilledArSubjINN = false, CheckFilledArSubjTel = false, CheckFilledArSubjSNILS = false,
         CheckFilledArSubjEMail = false;
    bool AutoCreateDogNum = false;
    bool GISGMPActive = false;
    bool CheckNeedRecalcPenja = true; // the global penalty-recalculation check
    QString UserName; // the current user's name as the main window holds it
    int DocsLinkWith = 100; // the document system: 1 QADE, 2 DELO, 3 Velkoma, 4 GISOD, else 100
    QString LocalQADEPath; // client setting
    QString ZEREVExchangeDirectory; // the ZEREV link is active when not empty
    // The proxy of the outside services (TGlobalInfo.ProxyInfo) and the map search page (a setting).
    QString ProxyHost, ProxyUser, ProxyPassword;
    int ProxyPort = 0;
    QString YandexMapPage = QStringLiteral("https://yandex.ru/maps/");
    // Opens a file or an address with the desktop's default application (never runs a file).
    std::function<void(const QString&)> OpenWithDefaultApp;
};
TCheckSettings& CheckSettings();
// Fills the constants of CheckSettings from the system constants.
void ReadCheckStartConstants();

// The light red of an editor whose value a check questions.
inline constexpr int kWrongValueColor = 14013951;

// The document-management system a DocsLinkWith value names: 1 QADE, 2 Delo, 3, 4, 100 none.
int DocsLinkKind(const QString& AValue);

} // namespace ormel::client::services
