#pragma once
// What the modal detail windows of a card share: the card behind their alias and the mode they work
// in, their working copy of the detail dataset, the right to read their table, a row of buttons, and
// their place among the windows the dataset rules ask for.
#include "client/datamodule/OwningWindows.h"
#include "client/foundation/OrmelClientDataSet.h"
#include "ui/OrmelCardForm.h"

#include <QHBoxLayout>
#include <QObject>
#include <QPushButton>
#include <QString>
#include <memory>

namespace ormel::db {
class TDataSet;
}

namespace ormel::client::forms {
class TCardForm;
class IFileChoiceForm;
} // namespace ormel::client::forms

namespace ormel::client::objects {

// The card of the window's own alias; raises "Недопустимый псевдоним формы" for another alias or a card
// of another kind. AMode: the card's mode, a re-initialised edit card counting as viewing.
forms::TCardForm& DetailDialogCard(ui::TOrmelCustomCardForm& ACard, const QString& AAlias, const QString& AOwnAlias, int& AMode);
// A working copy of the data module's detail dataset for the card: its checks and key parameter come along.
db::TDataSet* DetailDialogDataSet(forms::TCardForm& ACard, const char* ADataSetName, const QString& AAlias, int AMode);
// The rows of the record AKey in a working copy of the data module's detail dataset (a copied card's
// source rows), opened; the caller frees it with FreeCDS.
std::unique_ptr<TOrmelClientDataSet> SourceRows(const char* ADataSetName, int AKey);
// The card's sub-form of the alias shown modally; anything but OK in an edit mode puts the sub-form's
// rows back where they were (all changes cancelled when they were not read before). True for OK.
bool ShowCardDetailModal(forms::TCardForm& ACard, const QString& AAlias);
// The card's attached-files sub-form, made and initialised on first use (ReInit: initialised again only when
// made already); null when the card has none.
forms::IFileChoiceForm* InitCardFilesFrm(forms::TCardForm& ACard, bool ReInit);
// The card's attached files in their window, with nothing to choose.
void ShowCardFiles(forms::TCardForm& ACard);
// The user may read the table in the card's register.
bool DetailDialogAvailable(ui::TOrmelCustomCardForm& ACard, const char* ATableName);

// The dataset is open for an edit or an insert.
bool Editing(db::TDataSet* ADataSet);
// The field of the current row; 0 for a closed or empty dataset, a missing field or Null.
int FieldInt(db::TDataSet* ADataSet, const char* AField);

// A button of the window's button row that calls the window's member.
template <typename W>
QPushButton* AddDialogButton(
    QHBoxLayout* ALayout, QWidget* AParent, W* AWindow, const char* AName, const QString& ACaption, void (W::*AClick)())
{
    auto* b = new QPushButton(ACaption, AParent);
    b->setObjectName(QString::fromLatin1(AName));
    ALayout->addWidget(b);
    QObject::connect(b, &QPushButton::clicked, AWindow, [AWindow, AClick] { (AWindow->*AClick)(); });
    return b;
}

// The window under its name among the current windows while it lives; the one before it comes back after.
class TCurrentDialog {
public:
    TCurrentDialog(const char* AName, datasets::IOwningWindow* AWindow);
    ~TCurrentDialog();
    TCurrentDialog(const TCurrentDialog&) = delete;
    TCurrentDialog& operator=(const TCurrentDialog&) = delete;
    datasets::IOwningWindow* Previous() const { return FPrevious; }

private:
    QString FName;
    datasets::IOwningWindow* FWindow;
    datasets::IOwningWindow* FPrevious;
};

} // namespace ormel::client::objects
