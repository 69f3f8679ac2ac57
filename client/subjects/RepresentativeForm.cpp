/*
 * Keeps a grid and bound editors over the rows of one subject's representatives. Init chooses the
 * dataset, reads it where needed and wraps its BeforePost and AfterPost, so a post from the grid,
 * the editors or OkBtnClick meets the same two checks; the destructor puts the earlier handlers
 * back. Modes 1 and 7 are for viewing, and RefreshControls derives the state of the buttons and
 * editors again after a button has changed the rows. OkBtnClick posts first and derives the
 * subject row's RepresentativeExists mark from the posted rows.
 */
#include "client/subjects/RepresentativeForm.h"
#include "client/forms/FieldValues.h"

#include "client/forms/ListDecl.h"
#include "client/forms/WindowRegistration.h"
#include "client/foundation/DSUnit.h"
#include "client/services/checks/RowRules.h"
#include "client/services/core/CheckSupport.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/Services.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/data/WorkingCopies.h"
#include "client/services/openers/CardOpeners.h"
#include "client/services/openers/SprOpeners.h"
#include "client/services/rights/ReestrMenu.h"
#include "core/OrmelError.h"
#include "db/ClientDataSet.h"
#include "db/DataSet.h"
#include "db/DataSource.h"
#include "db/Params.h"
#include "shared/CommonUnit.h"
#include "ui/DataEditor.h"
#include "ui/OrmelEditors.h"
#include "ui/OrmelGrid.h"

#include <QPushButton>
#include <cmath>

namespace ormel::client::subjects {

ORMEL_REGISTER_WINDOW(TRepresentativeFrm, &TRepresentativeFrm::Init);

namespace {

using forms::IntOf;
using forms::TextOf;

using Self = TRepresentativeFrm;
using namespace forms;

// A null or closed dataset counts as empty too; the order of the tests matters, since each one
// makes the next call possible.
bool Empty(const db::TDataSet* ADataSet)
{
    return !ADataSet || !ADataSet->Active() || ADataSet->IsEmpty();
}

void EnsureEdit(db::TDataSet* ADataSet)
{
    // A row still being inserted stays in insert state; Edit is called just for a row that is
    // being browsed.
    if (ADataSet && ADataSet->State() != db::dsEdit && ADataSet->State() != db::dsInsert)
        ADataSet->Edit();
}

const TListDecl& GridDecl()
{
    // Built at the first call and shared by later windows, so the column list must not depend on a
    // window's mode or rows.
    static const TListDecl d {.StorageName = QStringLiteral("Представители"),
        .Columns = {{"UrFiz_ID", QStringLiteral("Код субъекта"), 8}, {"SubjName", QStringLiteral("Субъект"), 30},
            {"RepresentativeType", QStringLiteral("Вид представительства"), 20}, {"NDoc", QStringLiteral("Номер"), 10},
            {"DDoc", QStringLiteral("Дата"), 10}, {"BegDat", QStringLiteral("Начало"), 10},
            {"EndDat", QStringLiteral("Окончание"), 10}}};
    return d;
}

} // namespace

bool AnyRepresentativeOn(db::TDataSet& ARepresentatives, double ADay)
{
    // A closed dataset answers false and is not opened here. The search leaves the cursor on the
    // first matching row, or past the last one when none matches, which is why OkBtnClick puts a
    // TDataSetWalk around the call.
    if (!ARepresentatives.Active())
        return false;
    const Variant day {TDateTime(ADay)};
    for (ARepresentatives.First(); !ARepresentatives.Eof(); ARepresentatives.Next())
        if (DateInPeriod(day, ARepresentatives.FieldByName(QStringLiteral("BegDat")).Value(),
                ARepresentatives.FieldByName(QStringLiteral("EndDat")).Value()))
            return true;
    return false;
}

const TDialogDecl& TRepresentativeFrm::Declaration()
{
    static const TDialogDecl d = [] {
        TDialogDecl c;
        c.Caption = QStringLiteral("Представители");
        c.OkCaption = QStringLiteral("Выполнить");
        c.CancelCaption = QStringLiteral("  Отменить");
        c.MinWidth = 760;
        c.MinHeight = 460;
        c.Body = {
            Custom(ORMEL_MEMBER(cxGrid)),
            Row(QStringLiteral("Субъект"),
                {
                    Field(ORMEL_MEMBER(UrFizIDEdit), "UrFiz_ID"),
                    Field(ORMEL_MEMBER(SubjNameEdit), "SubjName").ReadOnly().WithStretch(1),
                    Button(ORMEL_MEMBER(ChooseSubjBtn), QStringLiteral("Выбрать из списка")),
                    Button(ORMEL_MEMBER(OpenCardBtn), QStringLiteral("Открыть карточку")),
                }),
            FieldWithButton(QStringLiteral("Вид представительства"),
                Field(ORMEL_MEMBER(TypeLEdit), "SpRepresentativeType_ID").List("SpRepresentativeTypeCDS"),
                Button(ORMEL_MEMBER(ChooseTypeBtn), QStringLiteral("Выбрать из справочника"))),
            Row(QStringLiteral("На период:"),
                {
                    Label(QStringLiteral("начало")),
                    DateField(ORMEL_MEMBER(BegDatEdit), "BegDat"),
                    Label(QStringLiteral("окончание")),
                    DateField(ORMEL_MEMBER(EndDatEdit), "EndDat"),
                    Stretch(),
                }),
            Field(ORMEL_MEMBER(PrimMemo), "Prim", QStringLiteral("Примечание")),
            Row(QStringLiteral("Документ"),
                {
                    Field(ORMEL_MEMBER(NDocEdit), "NDoc").ReadOnly().WithStretch(1),
                    Field(ORMEL_MEMBER(DDocEdit), "DDoc").ReadOnly().OfKind(ui::TValueKind::vkDate),
                }),
            Panel(TLayout::Horizontal,
                {
                    Button(ORMEL_MEMBER(AddBtn), QStringLiteral("Добавить представителя")),
                    Button(ORMEL_MEMBER(DelBtn), QStringLiteral("Удалить представителя")),
                    Stretch(),
                }),
        };
        return c;
    }();
    return d;
}

TRepresentativeFrm::TRepresentativeFrm(QWidget* AParent)
    : TDialogForm(Declaration(), AParent)
{
    setObjectName(QStringLiteral("RepresentativeFrm"));
    // The editor and button members are null until the form is built from its declaration, so the
    // connections below have to come after this call.
    BuildForm();
    QObject::connect(AddBtn, &QPushButton::clicked, this, [this] { AddBtnClick(); });
    QObject::connect(DelBtn, &QPushButton::clicked, this, [this] { DelBtnClick(); });
    QObject::connect(ChooseSubjBtn, &QPushButton::clicked, this, [this] { ChooseSubjBtnClick(); });
    QObject::connect(OpenCardBtn, &QPushButton::clicked, this, [this] { OpenCardBtnClick(); });
}

TRepresentativeFrm::~TRepresentativeFrm()
{
    // The wrapped handlers capture this window. Left on the dataset, they would be called on a
    // destroyed object at the next post, so the earlier ones go back here. The dataset therefore
    // has to outlive the window.
    if (FHooked) {
        FHooked->BeforePost = std::move(FOldBeforePost);
        FHooked->AfterPost = std::move(FOldAfterPost);
    }
}

bool TRepresentativeFrm::Editable() const
{
    // An empty list is not editable even in an editing mode, because there is no row for the
    // editors to write to. RefreshControls gives the add button a condition of its own for that
    // reason.
    return FMode != 1 && FMode != 7 && !Empty(CDS);
}

bool TRepresentativeFrm::Init(int Mode, db::TDataSet* Subjects, db::TDataSet* Representatives, db::TDataSet* Docs)
{
    FMode = Mode;
    SubjCDS = Subjects;
    DocsCDS = Docs;
    // the other subjects of the contract are the ones to choose from
    QStringList ids;
    // The row the caller stands on is remembered before the walk moves the cursor. With Subj_ID
    // values 5, 7 and 0 and the cursor on 5, the list becomes "M.ID in (7)": the current row and
    // the row without a subject are left out. With no other subject the text stays empty.
    if (!Empty(SubjCDS)) {
        const db::TRecordId current = SubjCDS->CurrentRecordId();
        services::TDataSetWalk walk(SubjCDS, true);
        for (SubjCDS->First(); !SubjCDS->Eof(); SubjCDS->Next())
            if (SubjCDS->CurrentRecordId() != current && IntOf(SubjCDS, "Subj_ID") != 0)
                ids << QString::number(IntOf(SubjCDS, "Subj_ID"));
    }
    ChoiceRestriction = ids.isEmpty() ? QString() : QStringLiteral("M.ID in (") + ids.join(QLatin1Char(',')) + QLatin1Char(')');
    // A call on a window already shown changes just the mode, the subject and document datasets,
    // the restriction and the controls; the rows on the screen stay bound.
    if (!isVisible()) {
        db::TDataSet* reps = Representatives;
        if (!reps && Subjects && !services::FindClientDataSetByField(Subjects, reps, QStringLiteral("SpRepresentativeType_ID")))
            reps = nullptr;
        if (!reps) {
            services::ShowError(
                QStringLiteral("Не найден вложенный набор данных (представители)!\r\nОбратитесь к разработчикам!"));
            return false;
        }
        CDS = reps;
        // the kinds' book gives the rows their kind's name and whether its periods may cross
        try {
            // An exception from the book is swallowed, so the window still opens when the book
            // cannot be read.
            db::TDataSet& kinds = services::Services().RefBook(QStringLiteral("SpRepresentativeTypeCDS"));
            if (!kinds.Active())
                kinds.Open();
        } catch (const std::exception&) {
        }
        DS->SetDataSet(CDS);
        cxGrid->ActiveView()->SetDataSet(CDS);
        // the caller's rows are shown as they stand: they may hold other subject rows' unsaved representatives,
        // which a read by this row's key would drop; a dataset found among the subject rows' own is read by it
        // (the provider reads one subject row's representatives)
        auto* c = Representatives ? nullptr : dynamic_cast<db::TClientDataSet*>(CDS);
        if (db::TParam* key = c ? c->Params().FindParam(QStringLiteral("Key_ID")) : nullptr) {
            const Variant id {int32_t(IntOf(SubjCDS, "ID"))};
            // Rows already read for this subject row are kept, together with edits not yet saved.
            // A closed dataset, or one read for another key, is closed, given the new Key_ID and
            // read again, since the parameter takes effect on opening.
            if (!CDS->Active() || !(key->Value() == id)) {
                CDS->Close();
                key->SetValue(id);
                CDS->Open();
            }
        } else if (!CDS->Active())
            CDS->Open();
        ApplyListDecl(GridDecl(), *cxGrid->ActiveView(), *CDS);
        // The handlers are wrapped once per window. Wrapping again would take the window's own
        // handler for the earlier one and run the check twice.
        if (!FHooked) {
            FHooked = CDS;
            FOldBeforePost = CDS->BeforePost;
            FOldAfterPost = CDS->AfterPost;
            // The earlier handler runs first and may refuse the row by raising. The lambda holds
            // its own copy, while the member keeps another for the destructor to give back.
            CDS->BeforePost = [this, old = FOldBeforePost](db::TDataSet& ADataSet) {
                if (old)
                    old(ADataSet);
                CheckBeforePost(ADataSet);
            };
            CDS->AfterPost = [this, old = FOldAfterPost](db::TDataSet& ADataSet) {
                if (old)
                    old(ADataSet);
                CheckAfterPost(ADataSet);
            };
        }
    }
    RefreshControls();
    return true;
}

void TRepresentativeFrm::RefreshControls()
{
    const bool editable = Editable();
    const bool any = !Empty(CDS);
    for (ui::TOrmelDataEditor* e : {UrFizIDEdit, BegDatEdit, EndDatEdit, static_cast<ui::TOrmelDataEditor*>(TypeLEdit),
             static_cast<ui::TOrmelDataEditor*>(PrimMemo)})
        e->SetReadOnly(!editable);
    // Enabled in the viewing modes as well: ChooseSubjBtnClick then opens the list without taking
    // a choice from it.
    ChooseSubjBtn->setEnabled(any);
    OpenCardBtn->setEnabled(any && IntOf(CDS, "UrFiz_ID") != 0);
    ChooseTypeBtn->setEnabled(editable);
    // Editable cannot be used here, as it is false for an empty list and the first representative
    // could not be added. A subject row is required because the new row takes its Key_ID from it.
    AddBtn->setEnabled(FMode != 1 && FMode != 7 && !Empty(SubjCDS));
    DelBtn->setEnabled(editable);
    OkBtn->setEnabled(editable);
}

void TRepresentativeFrm::AddBtnClick()
{
    if (!AddBtn->isEnabled())
        return;
    const int id = services::GetGenValue(QStringLiteral("Representative"), true);
    // Without a key nothing is appended, so no row with ID 0 is left behind.
    if (id == 0)
        return;
    CDS->Append();
    CDS->FieldByName(QStringLiteral("ID")).SetAsInteger(id);
    CDS->FieldByName(QStringLiteral("Key_ID")).SetAsInteger(IntOf(SubjCDS, "ID"));
    // The subject is asked for at once. If the list is closed without a choice the appended row
    // stays, and CheckBeforePost refuses to post it until a subject is given.
    ChooseSubjBtnClick();
    RefreshControls();
}

void TRepresentativeFrm::DelBtnClick()
{
    if (!Empty(CDS))
        CDS->Delete();
    RefreshControls();
}

void TRepresentativeFrm::ChooseSubjBtnClick()
{
    if (Empty(CDS) && CDS->State() != db::dsInsert)
        return;
    // The choice record is shared between windows; clearing the flag first keeps an earlier choice
    // from being written into this row.
    services::SprChoice().Choose = false;
    services::ShowUrFizSpis(services::GetReestrItemByWorkName(QStringLiteral("sUrFiz")), IntOf(CDS, "UrFiz_ID"),
        FMode != 1 && FMode != 7, ChoiceRestriction, QString());
    if (FMode == 1 || FMode == 7 || !services::SprChoice().Choose)
        return;
    EnsureEdit(CDS);
    CDS->FieldByName(QStringLiteral("UrFiz_ID")).SetAsInteger(services::SprChoice().ID);
    CDS->FieldByName(QStringLiteral("SubjName")).SetValue(services::SprChoice().FullName);
    RefreshControls();
}

void TRepresentativeFrm::OpenCardBtnClick()
{
    if (!Empty(CDS) && IntOf(CDS, "UrFiz_ID") != 0)
        services::ShowObjectCard(IntOf(CDS, "UrFiz_ID"), 0, 1);
}

void TRepresentativeFrm::CheckBeforePost(db::TDataSet& ADataSet)
{
    if (&ADataSet != CDS || services::EventsSwitchedOff(&ADataSet))
        return;
    if (ADataSet.FieldByName(QStringLiteral("UrFiz_ID")).IsNull()) {
        UrFizIDEdit->setFocus();
        throw EOrmelError(QStringLiteral("Субъект обязательно должен быть указан!"));
    }
    if (ADataSet.FieldByName(QStringLiteral("SpRepresentativeType_ID")).IsNull()) {
        TypeLEdit->setFocus();
        throw EOrmelError(QStringLiteral("Вид представительства обязательно должен быть указан!"));
    }
    const db::TField& beg = ADataSet.FieldByName(QStringLiteral("BegDat"));
    const db::TField& end = ADataSet.FieldByName(QStringLiteral("EndDat"));
    // A missing or zero date leaves that side of the period open and skips the check. Whole days
    // are compared: a begin of 100.6 and an end of 100.3 both floor to 100 and pass, while 101.2
    // against 100.9 is refused.
    if (!beg.IsNull() && !end.IsNull() && beg.AsDateTime().Value() != 0 && end.AsDateTime().Value() != 0
        && std::floor(beg.AsDateTime().Value()) > std::floor(end.AsDateTime().Value())) {
        BegDatEdit->setFocus();
        throw EOrmelError(QStringLiteral("Дата начала действия не может быть позже даты окончания действия!"));
    }
}

void TRepresentativeFrm::CheckAfterPost(db::TDataSet& ADataSet)
{
    if (&ADataSet != CDS || services::EventsSwitchedOff(&ADataSet))
        return;
    // periods of one kind apart, unless the kind lets them cross
    if (!services::CheckPeriodsOverlap(&ADataSet, QStringLiteral("SpRepresentativeType_ID"))) {
        BegDatEdit->setFocus();
        // The overlap is looked for after the post, when the new row is among the others. The row
        // is then put back into edit and LastAccess written, so that the user goes on with the
        // same row once the error is shown.
        ADataSet.Edit();
        ADataSet.FieldByName(QStringLiteral("LastAccess")).SetValue(Variant(TDateTime::Now()));
        throw EOrmelError(QStringLiteral("Обнаружено пересечение периодов действия представителей!"));
    }
}

bool TRepresentativeFrm::OkBtnClick()
{
    // Posting comes first, so the mark below is counted from rows that passed the checks; a
    // refused row raises and the mark stays as it was.
    PostDataSetWithDetails(CDS);
    bool exists = false;
    {
        services::TDataSetWalk walk(CDS, true);
        exists = AnyRepresentativeOn(*CDS, std::floor(TDateTime::Today().Value()));
    }
    const QString mark = exists ? QStringLiteral("Y") : QStringLiteral("N");
    // The subject row is touched just when the mark differs, so a visit that changes nothing does
    // not put it into edit.
    if (SubjCDS && SubjCDS->FindField(QStringLiteral("RepresentativeExists"))
        && SubjCDS->FieldByName(QStringLiteral("RepresentativeExists")).AsString() != mark) {
        // the mark is the server's to compute: it is not sent back
        services::TNoChangeLog noLog(SubjCDS);
        // The noLog guard above lives to the end of this block and so covers the edit, the write
        // and the post together.
        EnsureEdit(SubjCDS);
        SubjCDS->FieldByName(QStringLiteral("RepresentativeExists")).SetAsString(mark);
        SubjCDS->Post();
    }
    return true;
}

} // namespace ormel::client::subjects
