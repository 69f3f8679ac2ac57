/*
 * Edits two linked fields of the caller's record, Hist_ID and Hist_Name, in two ways switched by a
 * check box: a subject picked by code, whose names are looked up, or a free name with the code
 * empty. Init binds the dataset, hooks the validation of Hist_ID and ends in ChoiceCBClick, which
 * brings the code and the controls into line with the box. Init must therefore run before the
 * handlers have a record to work on. In modes 1 and 7 the same controls only show the record.
 */
#include "client/subjects/UrFizHistForm.h"
#include "client/forms/FieldValues.h"

#include "client/services/core/Services.h"
#include "client/services/openers/CardOpeners.h"
#include "client/services/openers/SprOpeners.h"
#include "client/services/rights/ReestrMenu.h"
#include "core/OrmelError.h"
#include "db/DataSet.h"
#include "db/DataSource.h"
#include "ui/DataEditor.h"
#include "ui/OrmelEditors.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace ormel::client::subjects {

namespace {

using forms::IntOf;
using forms::TextOf;

using Self = TUrFizHistFrm;
using namespace forms;

// A dataset already in edit or insert state is left as it is, so a row being added stays an
// insert; null is ignored.
void EnsureEdit(db::TDataSet* ADataSet)
{
    if (ADataSet && ADataSet->State() != db::dsEdit && ADataSet->State() != db::dsInsert)
        ADataSet->Edit();
}

} // namespace

const TDialogDecl& TUrFizHistFrm::Declaration()
{
    static const TDialogDecl d = [] {
        TDialogDecl c;
        c.Caption = QStringLiteral("Объект реестра реорганизован из...");
        c.OkCaption = QStringLiteral("Выполнить");
        c.CancelCaption = QStringLiteral("  Отменить");
        c.MinWidth = 520;
        c.Body = {
            Button(ORMEL_MEMBER(ChoiceCB), QStringLiteral("Выбрать из списка")),
            FieldWithButton(QStringLiteral("Код объекта"), Field(ORMEL_MEMBER(KodDBEdit), "Hist_ID"), ORMEL_MEMBER(ListBtn)),
            Custom(ORMEL_MEMBER(ShortNameLabel)),
            Custom(ORMEL_MEMBER(ShortNameEdit)),
            Field(ORMEL_MEMBER(NameDBMemo), "Hist_Name", QStringLiteral("Наименование")),
        };
        return c;
    }();
    return d;
}

TUrFizHistFrm::TUrFizHistFrm(QWidget* AParent)
    : TDialogForm(Declaration(), AParent)
{
    setObjectName(QStringLiteral("UrFizHistFrm"));
    // The control pointers are null until the form is built, so the texts and connections below
    // must follow it.
    BuildForm();
    ShortNameLabel->setText(QStringLiteral("Краткое"));
    ShortNameEdit->setReadOnly(true);
    // clicked() is not emitted by setChecked(), which is why Init calls ChoiceCBClick itself.
    QObject::connect(ChoiceCB, &QCheckBox::clicked, this, [this] { ChoiceCBClick(); });
    QObject::connect(ListBtn, &QPushButton::clicked, this, [this] { ListBtnClick(); });
}

TUrFizHistFrm::~TUrFizHistFrm()
{
    // The hook captures this and the field outlives the dialog, so the former handler goes back;
    // the dataset must still exist at this point.
    if (FHookedField)
        FHookedField->OnValidate = std::move(FOldValidate);
}

void TUrFizHistFrm::Init(db::TDataSet* ACDS, int AReestr, int AMode)
{
    FCDS = ACDS;
    FMode = AMode;
    FReestr = AReestr;
    DS->SetDataSet(ACDS);
    // Hooked once only: a repeated Init would otherwise wrap the hook in itself.
    if (!FHookedField)
        if (db::TField* f = ACDS->FindField(QStringLiteral("Hist_ID"))) {
            FHookedField = f;
            FOldValidate = f->OnValidate;
            f->OnValidate = [this, old = FOldValidate](db::TField& AField) {
                if (old)
                    old(AField);
                // Hist_ID is also written by the check box and the list button; only a value typed
                // into the editor needs the lookup.
                if (KodDBEdit->Modified())
                    KodDBEditValidate(AField);
            };
        }
    const int id = IntOf(ACDS, "Hist_ID");
    if (id != 0) {
        if (Editable())
            EnsureEdit(ACDS);
        QString fullName, name, inn;
        const bool found = services::FindUrFizByID(id, fullName, name, inn, false);
        ShortNameEdit->setText(found ? name : QString());
        // a record only viewed is not changed
        if (Editable()) {
            if (found)
                ACDS->FieldByName(QStringLiteral("Hist_Name")).SetAsString(fullName);
            else
                ACDS->FieldByName(QStringLiteral("Hist_Name")).Clear();
        }
    }
    // Only a name without a code starts unchecked: code 0 with a name gives the free name, code 0
    // with no name gives the choice from the list.
    ChoiceCB->setChecked(id != 0 || ACDS->FieldByName(QStringLiteral("Hist_Name")).AsString().isEmpty());
    ChoiceCB->setEnabled(Editable());
    OkBtn->setEnabled(Editable());
    // Set before ChoiceCBClick, which would otherwise restore a code remembered from an earlier
    // Init into a record that has none.
    FRememberedID = id;
    ChoiceCBClick();
}

void TUrFizHistFrm::RefreshStyles()
{
    // At most one of the code and the name is writable, and neither in a viewing mode; the list
    // button then still works, as the list opens for viewing.
    const bool checked = ChoiceCB->isChecked();
    KodDBEdit->SetReadOnly(!(checked && Editable()));
    NameDBMemo->SetReadOnly(!(!checked && Editable()));
    ListBtn->setEnabled(checked);
    ShortNameLabel->setVisible(checked);
    ShortNameEdit->setVisible(checked);
}

void TUrFizHistFrm::ChoiceCBClick()
{
    if (FCDS && Editable()) {
        if (!ChoiceCB->isChecked()) {
            // a name of its own: the code goes, remembered for a change of mind
            const int id = IntOf(FCDS, "Hist_ID");
            // With code 57, unchecking remembers 57 and empties the field, and checking again
            // brings 57 back. A zero is not remembered, so it cannot overwrite the 57.
            if (id != 0)
                FRememberedID = id;
            EnsureEdit(FCDS);
            FCDS->FieldByName(QStringLiteral("Hist_ID")).Clear();
        } else if (FRememberedID != 0 && IntOf(FCDS, "Hist_ID") == 0) {
            EnsureEdit(FCDS);
            FCDS->FieldByName(QStringLiteral("Hist_ID")).SetAsInteger(FRememberedID);
        }
    }
    RefreshStyles();
}

void TUrFizHistFrm::ListBtnClick()
{
    if (!FCDS || !ChoiceCB->isChecked())
        return;
    const services::TReestrMenuItem* item = services::GetReestrItemByWorkName(QStringLiteral("sUrFiz"));
    // The list answers through this shared record, so the flag is reset first; a choice left from
    // an earlier list would otherwise count as this one.
    services::SprChoice().Choose = false;
    services::ShowUrFizSpis(item, IntOf(FCDS, "Hist_ID"), Editable(), QString(), QString());
    if (!Editable() || !services::SprChoice().Choose)
        return;
    EnsureEdit(FCDS);
    FCDS->FieldByName(QStringLiteral("Hist_ID")).SetAsInteger(services::SprChoice().ID);
    const QString name = services::SprChoice().Name.AsString();
    FCDS->FieldByName(QStringLiteral("Hist_Name")).SetAsString(name);
    ShortNameEdit->setText(name);
}

void TUrFizHistFrm::KodDBEditValidate(db::TField& AField)
{
    if (AField.IsNull() || AField.AsString().trimmed().isEmpty()) {
        FCDS->FieldByName(QStringLiteral("Hist_Name")).Clear();
        ShortNameEdit->clear();
        return;
    }
    QString fullName, name, inn;
    // Raised before either name is touched, so a refused code leaves both as they were.
    if (!services::FindUrFizByCode(AField.AsString().trimmed(), fullName, name, inn, true))
        throw EOrmelError(QStringLiteral("Для отмены нажмите ESC!"));
    FCDS->FieldByName(QStringLiteral("Hist_Name")).SetAsString(fullName);
    ShortNameEdit->setText(name);
}

bool TUrFizHistFrm::OkBtnClick()
{
    // Keeps the rule that a free name carries no code, whatever way the record came to hold one.
    if (FCDS && !ChoiceCB->isChecked() && IntOf(FCDS, "Hist_ID") != 0) {
        EnsureEdit(FCDS);
        FCDS->FieldByName(QStringLiteral("Hist_ID")).Clear();
    }
    return true;
}

} // namespace ormel::client::subjects
