#pragma once
// The card detail and embedded-form API: the routines every card offers for its detail datasets and
// detail forms by alias, saving or cancelling the card as a whole, and embedding or floating its registered
// forms. Each takes the card first, so any card (declared or not) has them; TCardForm forwards its methods
// here. Alias comparison differs on purpose and callers rely on it: DetailDataSet, DetailForm and the
// duplicate test of AddDetailForm ignore case; CreateDetailDataSet, InitDetailForm, CanEmbedDetailForm,
// DockByAlias and ActivateDock compare exactly.
#include "core/DateTime.h"
#include "core/Variant.h"

#include <QString>
#include <memory>

namespace ormel::db {
class TDataSet;
}

namespace ormel::ui {
class IOrmelDetailForm;
class TOrmelCustomCardForm;
class TOrmelDockPanel;
} // namespace ormel::ui

namespace ormel::client {
class TOrmelClientDataSet;
}

namespace ormel::client::services {
struct TAdrRec;
}

namespace ormel::client::forms {

enum class TCloseAction : uint8_t { caNone, caHide, caFree, caMinimize };

// The object card and the universal card: told which dock panel is active while their layout is designed.
class IOrmelCardManager {
public:
    virtual ~IOrmelCardManager() = default;
    virtual void SetActiveDockPanel(ui::TOrmelDockPanel* ADockPanel) = 0;
};

// The address forms: the rows replaced by copies of another record's addresses (after the question, when
// asked), and one address added from a record.
class IOrmelAdrForm {
public:
    virtual ~IOrmelAdrForm() = default;
    virtual void ReplaceWithBuildAdr(int BuildID, bool WithMessage) = 0;
    virtual void AddFromAdrRec(const services::TAdrRec& Adr) = 0;
};

// Changes and saving.
TCloseAction CardCanCloseCard(ui::TOrmelCustomCardForm& ACard, bool AskIfChange);
void CardPostCDS(ui::TOrmelCustomCardForm& ACard);
bool CardCancelUpdatesCDS(ui::TOrmelCustomCardForm& ACard);
bool CardIsChangeCard(ui::TOrmelCustomCardForm& ACard);
void CardDisableControlForDesign(ui::TOrmelCustomCardForm& ACard);
bool CardSave(ui::TOrmelCustomCardForm& ACard);
bool CardDelete(ui::TOrmelCustomCardForm& ACard);

// Detail datasets.
void CardAddDetailDataSet(
    ui::TOrmelCustomCardForm& ACard, db::TDataSet* ADataSet, const QString& AAlias, bool ACanSave, bool ACanFree);
// AMode 0: the card's mode. The new dataset is owned by the card (AOwner is kept for the callers' form).
TOrmelClientDataSet* CardCreateDetailDataSet(ui::TOrmelCustomCardForm& ACard, db::TDataSet* ASource, const QString& AAlias,
    QObject* AOwner, bool ACanSave, bool ACanFree, bool AFullCopy, int AMode, bool AAsClassMod);
db::TDataSet* CardDetailDataSet(ui::TOrmelCustomCardForm& ACard, const QString& AAlias);
// A field of the first row the trimmed filter leaves (with a date: of the first row valid on it); null
// when none. The dataset keeps its row and filter.
Variant CardGetDataSetValue(ui::TOrmelCustomCardForm& ACard, const QString& AAlias, const QString& AFieldName,
    const QString& AFilter, const TDateTime& AOnDate);

// Detail forms.
void CardAddDetailForm(ui::TOrmelCustomCardForm& ACard, std::shared_ptr<ui::IOrmelDetailForm> AForm, const QString& AAlias);
ui::IOrmelDetailForm* CardDetailForm(ui::TOrmelCustomCardForm& ACard, const QString& AAlias);
void CardInitDetailForm(ui::TOrmelCustomCardForm& ACard, const QString& AAlias);
void CardInitDetailForms(ui::TOrmelCustomCardForm& ACard, bool AsReInit);
bool CardCanEmbedDetailForm(ui::TOrmelCustomCardForm& ACard, const QString& AAlias);
void CardCreateAndInitAllDetailForms(ui::TOrmelCustomCardForm& ACard);
void CardShowFloatDetailForm(ui::TOrmelCustomCardForm& ACard, const QString& AAlias);

// Dock panels.
bool CardActivateDock(ui::TOrmelCustomCardForm& ACard, const QString& AAlias);
ui::TOrmelDockPanel* CardDockByAlias(ui::TOrmelCustomCardForm& ACard, const QString& AAlias);

} // namespace ormel::client::forms
