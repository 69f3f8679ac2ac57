/*
 * Drives a dialog over a participant dataset that belongs to the claim card. Init stores the card
 * and the dataset, binds the grid and the subject editor, and notes where the dataset's change log
 * stands. The buttons pass their work to the card's operations, and the controls are then worked
 * out anew from the card's save button and the rows. Accepting moves the noted save point forward;
 * closing rolls the log back to it, so accepted edits survive and later ones vanish. Until Init
 * has run, a button click does no more than refresh the controls.
 */
#include "client/claims_queue_land/IskSubjListForm.h"

#include "client/claims_queue_land/IskCardForm.h"
#include "client/forms/FieldValues.h"
#include "client/forms/ListDecl.h"
#include "db/ClientDataSet.h"
#include "db/DataSet.h"
#include "db/DataSource.h"
#include "ui/DataEditor.h"
#include "ui/Dialogs.h"
#include "ui/OrmelGrid.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace ormel::client::claims {

namespace {

using namespace forms;
using Self = TIskSubjListFrm;

const TDialogDecl& Declaration()
{
    static const TDialogDecl d = [] {
        TDialogDecl c;
        c.Caption = QStringLiteral("Список субъектов");
        c.OkCaption = QStringLiteral("Выполнить");
        c.CancelCaption = QStringLiteral("Отменить");
        c.MinWidth = 640;
        c.MinHeight = 360;
        c.Body = {
            Custom(ORMEL_MEMBER(Grid)).WithStretch(1),
            Row(QStringLiteral("Субъект"),
                {
                    Field(ORMEL_MEMBER(SubjEdit), "Subj_ID").WithStretch(1),
                    Button(ORMEL_MEMBER(ChooseBtn), QStringLiteral("...")).WithHint(QStringLiteral("Выбрать из списка")),
                    Button(ORMEL_MEMBER(SubjCardBtn), QStringLiteral("Карточка"))
                        .WithHint(QStringLiteral("Открыть карточку субъекта")),
                    Button(ORMEL_MEMBER(AddBtn), QStringLiteral("Добавить")),
                    Button(ORMEL_MEMBER(DelBtn), QStringLiteral("Удалить")),
                    Button(ORMEL_MEMBER(MainBtn), QStringLiteral("Основной")),
                })
                .CaptionAs(ORMEL_MEMBER(SubjLabel)),
        };
        return c;
    }();
    return d;
}

// Save points belong to a client dataset. A null pointer, another kind of dataset or a closed one
// gives null, and the callers then skip both the noting and the undoing.
db::TClientDataSet* ChangeLog(db::TDataSet* ADataSet)
{
    auto* cds = dynamic_cast<db::TClientDataSet*>(ADataSet);
    return cds && cds->Active() ? cds : nullptr;
}

} // namespace

TIskSubjListFrm::TIskSubjListFrm(QWidget* AParent)
    : TDialogForm(Declaration(), AParent)
{
    setObjectName(QStringLiteral("IskSubjListFrm"));
    setSizeGripEnabled(true);
    BuildForm();
    Timer = new QTimer(this);
    Timer->setInterval(200);
    Timer->setSingleShot(true);
    // an empty list offers a subject at once and closes when none is chosen
    QObject::connect(Timer, &QTimer::timeout, this, [this] {
        // AddBtn is disabled while the card can't be saved, so an empty list in a card that is
        // only viewed closes without offering a subject.
        if (AddBtn->isEnabled())
            AddBtn->click();
        if (SubjCDS && SubjCDS->IsEmpty())
            reject();
    });
    // The controls are refreshed even when the step was skipped, since a step can fill or empty
    // the list on which DelBtn and MainBtn depend.
    auto act = [this](QPushButton* AButton, auto AStep) {
        QObject::connect(AButton, &QPushButton::clicked, this, [this, AStep] {
            if (Card && SubjCDS)
                AStep();
            RefreshControls();
        });
    };
    act(AddBtn, [this] { Card->AddSubj(SubjCDS, 0, QString()); });
    act(DelBtn, [this] { Card->DelSubj(SubjCDS); });
    act(ChooseBtn, [this] { Card->EditSubj(SubjCDS, 0, QString()); });
    act(SubjCardBtn, [this] { Card->SubjCard(SubjCDS); });
    act(MainBtn, [this] { SetMainRow(); });
    SubjEdit->OnValidate = [this](QObject*, Variant& AValue, QString& AError, bool& AValid) {
        if (Card)
            Card->SubjPropertiesValidate(SubjCDS, AValue, AError, AValid);
    };
}

TIskSubjListFrm::~TIskSubjListFrm() = default;

bool TIskSubjListFrm::Init(
    TIskCardFrm* Card, db::TDataSet* SubjCDS, const QString& NameField, const QString& IDField, const QString& Caption)
{
    this->Card = Card;
    this->SubjCDS = SubjCDS;
    setWindowTitle(Caption);
    // Must come before the first edit: done returns the dataset to this point.
    if (db::TClientDataSet* cds = ChangeLog(SubjCDS))
        SavePoint = cds->SavePoint();
    SubjEdit->SetDataField(IDField);
    DS->SetDataSet(SubjCDS);
    ui::TOrmelGridDBTableView& view = *Grid->ActiveView();
    view.SetDataSet(SubjCDS);
    const QByteArray id = IDField.toLatin1(), name = NameField.toLatin1(); // the columns name them while they live
    const TListDecl decl {.StorageName = QStringLiteral("Список субъектов"),
        .Columns = {{id.constData(), QStringLiteral("Код субъекта"), 10},
            {name.constData(), QStringLiteral("Наименование субъекта"), 40}, {"IsMain", QStringLiteral("Основной"), 6}}};
    ApplyListDecl(decl, view, *SubjCDS);
    RefreshControls();
    return true;
}

void TIskSubjListFrm::RefreshControls()
{
    // The card's save button stands for edit mode here. With it disabled the subject editor is
    // read-only and OkBtn is off too.
    const bool edit = Card && Card->SaveBtn && Card->SaveBtn->isEnabled();
    const bool rows = SubjCDS && SubjCDS->Active() && !SubjCDS->IsEmpty();
    SubjEdit->SetReadOnly(!edit);
    AddBtn->setEnabled(edit);
    ChooseBtn->setEnabled(edit);
    OkBtn->setEnabled(edit);
    DelBtn->setEnabled(edit && rows);
    MainBtn->setEnabled(edit && rows);
    SubjCardBtn->setEnabled(edit || (rows && IntOf(SubjCDS, "Subj_ID") != 0));
}

void TIskSubjListFrm::SetMainRow()
{
    if (!SubjCDS->Active() || SubjCDS->IsEmpty())
        return;
    SubjCDS->CheckBrowseMode();
    // The walk below moves the cursor. The bookmark tells the new main row from the others and
    // brings the user back to it at the end.
    const db::TBookmark current = SubjCDS->GetBookmark();
    if (TextOf(SubjCDS, "IsMain") != QLatin1String("Y")) {
        SubjCDS->Edit();
        SubjCDS->FieldByName(QStringLiteral("IsMain")).SetAsString(QStringLiteral("Y"));
        SubjCDS->Post();
    }
    // the row that was main until now is not any more
    for (SubjCDS->First(); !SubjCDS->Eof(); SubjCDS->Next())
        if (!(SubjCDS->GetBookmark() == current) && TextOf(SubjCDS, "IsMain") == QLatin1String("Y")) {
            SubjCDS->Edit();
            SubjCDS->FieldByName(QStringLiteral("IsMain")).SetAsString(QStringLiteral("N"));
            SubjCDS->Post();
            break;
        }
    SubjCDS->GotoBookmark(current);
}

void TIskSubjListFrm::showEvent(QShowEvent* e)
{
    TDialogForm::showEvent(e);
    if (SubjCDS && SubjCDS->Active() && SubjCDS->IsEmpty())
        Timer->start();
}

bool TIskSubjListFrm::OkBtnClick()
{
    if (!SubjCDS || !SubjCDS->Active())
        return true;
    SubjCDS->CheckBrowseMode();
    // An empty list may be accepted without a main subject; once there is a row, one of them must
    // be the main one.
    if (!SubjCDS->IsEmpty() && TIskCardFrm::GetMainSubjID(SubjCDS) == 0) {
        ui::ShowErrorMsg(QStringLiteral("Не указан основной ") + SubjLabel->text().toLower() + QStringLiteral("!"));
        return false;
    }
    // Done finds the log at this point after an accepted close and therefore undoes nothing.
    if (db::TClientDataSet* cds = ChangeLog(SubjCDS))
        SavePoint = cds->SavePoint();
    return true;
}

void TIskSubjListFrm::done(int r)
{
    // A pending timeout would otherwise click AddBtn on a dialog that is already closing.
    Timer->stop();
    // what the dialog changed and "Выполнить" did not take is undone
    if (db::TClientDataSet* cds = ChangeLog(SubjCDS); cds && cds->SavePoint() != SavePoint) {
        cds->SetSavePoint(SavePoint);
        if (Card)
            Card->RefreshSubjCount();
    }
    TDialogForm::done(r);
}

} // namespace ormel::client::claims
