/*
 * Edits the stage rows of a queue card through editors bound to the current row, with buttons that
 * choose book entries, objects and documents. CDS is the card, read for its queue kind and
 * register; CDS_ holds the stage rows, where the edits go. Adding a row takes two steps that share
 * FProposal: BeforeAdd works it out from the existing rows and the stage book, then FillNewRow
 * copies it into the new row. A new object, typed or chosen, goes through SetObject, which writes
 * its code and address text together. RefreshButtons ties the document and card buttons to the
 * row's content.
 */
#include "client/details/queue_land/CMCStageForm.h"
#include "client/details/documents/DocLinkRows.h"

#include "client/forms/DetailForms.h"
#include "client/services/core/CheckSupport.h"
#include "client/services/core/EditValueRefusal.h"
#include "client/services/core/Services.h"
#include "client/services/core/SprCommonRecord.h"
#include "client/services/data/RecordLookups.h"
#include "client/services/data/RefBookRows.h"
#include "client/services/openers/CardOpeners.h"
#include "client/services/openers/QueueObjects.h"
#include "client/services/openers/SprOpeners.h"
#include "client/services/rights/ReestrMenu.h"
#include "db/DataSet.h"
#include "ui/DataEditor.h"
#include "ui/Dialogs.h"
#include "ui/OrmelEditors.h"
#include "ui/OrmelGrid.h"

#include <QMenu>
#include <QPushButton>

namespace ormel::client::details {

ORMEL_REGISTER_DETAIL_FORM(TCMCStageFrm);

namespace {

using Self = TCMCStageFrm;
using namespace forms;

// Passed by the "Имущество" item of the object button's menu; the "Земельные участки" item passes
// 2 and a plain click 0.
constexpr int kPropertyTableKind = 1;

// Built once and kept for later forms. BuildRows fills the members named by ORMEL_MEMBER, so a
// control dropped from here leaves its pointer null for the handlers that use it. ObjAdr is
// read-only because its text comes with the object, from SetObject.
const TNode& RowLayout()
{
    static const TNode n = Panel(TLayout::Form,
        {
            Row(QStringLiteral("Этап"),
                {
                    Field(ORMEL_MEMBER(StageEdit), "SpCMCStage_ID").List("SpCMCStageCDS").WithStretch(1),
                    Button(ORMEL_MEMBER(StageBtn), QStringLiteral("...")).WithHint(QStringLiteral("Выбрать из справочника")),
                }),
            Row(QStringLiteral("Объект"),
                {
                    Field(ORMEL_MEMBER(ObjIDEdit), "Obj_ID"),
                    Field(ORMEL_MEMBER(ObjAdrDBEdit), "ObjAdr").ReadOnly().WithStretch(1),
                    Button(ORMEL_MEMBER(ChooseObjBtn), QStringLiteral("...")).WithHint(QStringLiteral("Выбрать из списка")),
                    Button(ORMEL_MEMBER(ObjCardBtn), QStringLiteral("Карточка")),
                }),
            Field(ORMEL_MEMBER(DescriptDBMemo), "Descript", QStringLiteral("Описание")),
            Row(QStringLiteral("Начало"),
                {
                    Field(ORMEL_MEMBER(BegDatDBEdit), "BegDat").OfKind(ui::TValueKind::vkDate),
                    Label(QStringLiteral("Окончание")),
                    Field(ORMEL_MEMBER(EndDatDBEdit), "EndDat").OfKind(ui::TValueKind::vkDate),
                    Stretch(),
                }),
            Row(QStringLiteral("Результат"),
                {
                    Field(ORMEL_MEMBER(ResultDBLEdit), "SpCMCStageResult_ID").List("SpCMCStageResultCDS").WithStretch(1),
                    Button(ORMEL_MEMBER(ResultBtn), QStringLiteral("...")).WithHint(QStringLiteral("Выбрать из справочника")),
                }),
            DocLinkRow(QStringLiteral("Документ вх."), ORMEL_MEMBER(NDocInDBEdit), ORMEL_MEMBER(DDocInDBEdit), true,
                ORMEL_MEMBER(DocInBtn), ORMEL_MEMBER(DocInDelBtn)),
            DocLinkRow(QStringLiteral("Документ исх."), ORMEL_MEMBER(NDocOutDBEdit), ORMEL_MEMBER(DDocOutDBEdit), false,
                ORMEL_MEMBER(DocOutBtn), ORMEL_MEMBER(DocOutDelBtn)),
        });
    return n;
}

// Fields can be written only while the row is in edit, so SetObject, the book choice and the
// clearing of an object call this first. A row already in edit is left as it is.
void EditRow(db::TDataSet* ADataSet)
{
    if (!InEdit(ADataSet))
        ADataSet->Edit();
}

} // namespace

// Takes the greatest stage plus one and offers it if the book has it. Rows {1, 4, 2} give 5, so
// gaps are not filled; no rows give 1; rows {3} with a book of {1, 2, 3} look for 4 and give 0.
int ProposedStage(const std::vector<int>& ARowStages, const std::vector<int>& ABookStages)
{
    // the latest step is the greatest stage; the first row counts even when it has none
    int latest = 0;
    bool first = true;
    for (int s : ARowStages) {
        if (first || s > latest)
            latest = s;
        first = false;
    }
    const int next = latest + 1;
    return std::find(ABookStages.begin(), ABookStages.end(), next) != ABookStages.end() ? next : 0;
}

const TTimeSlicedDecl& TCMCStageFrm::Decl()
{
    static const TTimeSlicedDecl d {.Alias = QStringLiteral("CMCStage"),
        .CurrentName = "Tek_CMCStageFrm",
        .DataSetName = "CMCStageCDS",
        .Generator = QStringLiteral("CMCStage"),
        .Table = QStringLiteral("CMCStage"),
        .Caption = QStringLiteral("Этапы"),
        .AddCaption = QStringLiteral("Добавить этап"),
        .DelCaption = QStringLiteral("Удалить этап"),
        .Grid = {.StorageName = QStringLiteral("Этапы (очередь)"),
            .Columns = {{"CMCStage", QStringLiteral("Этап"), 20}, {"ObjAdr", QStringLiteral("Объект"), 30},
                {"Descript", QStringLiteral("Описание"), 24}, {"CMCStageResult", QStringLiteral("Результат"), 16},
                {"BegDat", QStringLiteral("Начало"), 10}, {"EndDat", QStringLiteral("Окончание"), 10},
                {"NDocIn", QStringLiteral("Номер входящего"), 12}, {"DDocIn", QStringLiteral("Дата входящего"), 10},
                {"NDocOut", QStringLiteral("Номер исходящего"), 12}, {"DDocOut", QStringLiteral("Дата исходящего"), 10}}},
        .KeyParam = QStringLiteral("ID")};
    return d;
}

// BuildRows has to come before the connections and the OnValidate assignment, since these use the
// controls it creates.
TCMCStageFrm::TCMCStageFrm(QWidget* AParent)
    : TTimeSlicedForm(Decl(), AParent)
{
    setObjectName(QStringLiteral("CMCStageFrm"));
    setWindowTitle(Decl().Caption);
    BuildRows(RowLayout());
    // the two books the editors show
    services::RefBookDataSet(QStringLiteral("SpCMCStageCDS"));
    services::RefBookDataSet(QStringLiteral("SpCMCStageResultCDS"));

    ObjKindMenu = new QMenu(this);
    QAction* lands = ObjKindMenu->addAction(QStringLiteral("Земельные участки"));
    QAction* objects = ObjKindMenu->addAction(QStringLiteral("Имущество"));
    QObject::connect(lands, &QAction::triggered, this, [this] { ChooseObjBtnClick(2); });
    QObject::connect(objects, &QAction::triggered, this, [this] { ChooseObjBtnClick(kPropertyTableKind); });
    // A right click on the object button offers the two kinds of object; a left click goes
    // straight to the choice with the default argument 0.
    ChooseObjBtn->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(ChooseObjBtn, &QWidget::customContextMenuRequested, this,
        [this](const QPoint& APos) { ObjKindMenu->exec(ChooseObjBtn->mapToGlobal(APos)); });

    QObject::connect(ChooseObjBtn, &QPushButton::clicked, this, [this] { ChooseObjBtnClick(); });
    QObject::connect(ObjCardBtn, &QPushButton::clicked, this, [this] { ObjCardBtnClick(); });
    QObject::connect(StageBtn, &QPushButton::clicked, this, [this] { ChooseSprBtnClick(StageEdit); });
    QObject::connect(ResultBtn, &QPushButton::clicked, this, [this] { ChooseSprBtnClick(ResultDBLEdit); });
    QObject::connect(DocInBtn, &QPushButton::clicked, this, [this] { ChooseDocBtnClick(true); });
    QObject::connect(DocOutBtn, &QPushButton::clicked, this, [this] { ChooseDocBtnClick(false); });
    QObject::connect(DocInDelBtn, &QPushButton::clicked, this, [this] { DeleteDocBtnClick(true); });
    QObject::connect(DocOutDelBtn, &QPushButton::clicked, this, [this] { DeleteDocBtnClick(false); });
    // Blank input, spaces included, clears the object's code and address together. Other input is
    // handed to AcceptObjectCode, which on success has already written both fields. On refusal an
    // error text is shown as given, and an empty one leaves the refusal to RejectEditValue.
    ObjIDEdit->OnValidate = [this](QObject*, Variant& AValue, QString& AError, bool& AValid) {
        const QString code = AValue.IsEmptyOrNull() ? QString() : AValue.AsString().trimmed();
        if (code.isEmpty()) {
            EditRow(CDS_);
            CDS_->FieldByName(QStringLiteral("Obj_ID")).Clear();
            CDS_->FieldByName(QStringLiteral("ObjAdr")).Clear();
            AValue = Variant();
            return;
        }
        QString error;
        if (!AcceptObjectCode(code, error)) {
            if (error.isEmpty())
                services::RejectEditValue(ObjIDEdit, {}, AValid, AError);
            else {
                AValid = false;
                AError = error;
            }
        }
    };
    EditMemoOnDoubleClick(*DescriptDBMemo, QStringLiteral("Описание"));
}

// The register found here is kept in FReestr, which ChooseDocBtnClick later passes on to the
// document choice.
void TCMCStageFrm::BeforeOpen()
{
    FReestr = services::GetDataSetReestrID(CDS, FReestr);
}

// Collects the stages of the existing rows and the IDs of the stage book for ProposedStage, and
// takes the object and start date from the row with the greatest stage.
void TCMCStageFrm::BeforeAdd()
{
    // Reset first, so that with no rows to read nothing from the previous addition gets into the
    // new row.
    FProposal = {};
    std::vector<int> stages;
    if (CDS_ && CDS_->Active() && !CDS_->IsEmpty()) {
        int latest = 0;
        bool first = true;
        db::TBookmark at;
        {
            services::TDataSetWalk walk(CDS_);
            for (CDS_->First(); !CDS_->Eof(); CDS_->Next()) {
                const int s = IntOf(CDS_, QStringLiteral("SpCMCStage_ID"));
                stages.push_back(s);
                // The strict comparison keeps the first of several rows with the same greatest
                // stage: for 2, 3, 3 the bookmark stays on the second row. The first flag makes
                // sure a bookmark is taken even when no row has a stage above 0.
                if (first || s > latest) {
                    latest = s;
                    at = CDS_->GetBookmark();
                }
                first = false;
            }
        }
        // the latest step becomes current and lends its object and end
        CDS_->GotoBookmark(at);
        FProposal.ObjID = IntOf(CDS_, QStringLiteral("Obj_ID"));
        FProposal.ObjAdr = CDS_->FieldByName(QStringLiteral("ObjAdr")).AsString();
        const db::TField& end = CDS_->FieldByName(QStringLiteral("EndDat"));
        // Adding 1 to a TDateTime moves it one day on: an end of 31.03.2024 proposes a start of
        // 01.04.2024. An open stage has no end, so BegDat stays empty and FillNewRow skips it.
        if (!end.IsNull())
            FProposal.BegDat = Variant(TDateTime(end.AsDateTime().Value() + 1));
    }
    std::vector<int> book;
    db::TDataSet& sp = services::RefBookDataSet(QStringLiteral("SpCMCStageCDS"));
    {
        services::TDataSetWalk walk(&sp);
        for (sp.First(); !sp.Eof(); sp.Next())
            book.push_back(IntOf(&sp, QStringLiteral("ID")));
    }
    FProposal.Stage = ProposedStage(stages, book);
}

// Each part is written on its own condition. If the book has no next stage, Stage is 0 and the
// stage is left unset, yet the date and object are still carried over.
void TCMCStageFrm::FillNewRow(bool)
{
    if (FProposal.Stage != 0)
        CDS_->FieldByName(QStringLiteral("SpCMCStage_ID")).SetAsInteger(FProposal.Stage);
    if (!FProposal.BegDat.IsEmptyOrNull())
        CDS_->FieldByName(QStringLiteral("BegDat")).SetValue(FProposal.BegDat);
    // after the first stage the step stays on the object of the one before
    if (FProposal.Stage != 1 && FProposal.ObjID != 0) {
        // The address is copied with the code, which spares the server call SetObject would make.
        // A proposed stage of 1 skips both, even when earlier rows without a stage carry an
        // object.
        CDS_->FieldByName(QStringLiteral("Obj_ID")).SetAsInteger(FProposal.ObjID);
        CDS_->FieldByName(QStringLiteral("ObjAdr")).SetAsString(FProposal.ObjAdr);
    }
}

// The number and date editors of both documents are not switched here. The document and card
// buttons depend on the row's content as well as the mode, so RefreshButtons sets them last.
void TCMCStageFrm::ApplyEditable(bool ARowEditable, bool)
{
    for (ui::TOrmelDataEditor* e : std::initializer_list<ui::TOrmelDataEditor*> {
             StageEdit, ResultDBLEdit, ObjIDEdit, DescriptDBMemo, BegDatDBEdit, EndDatDBEdit})
        e->SetReadOnly(!ARowEditable);
    for (QPushButton* b : {StageBtn, ResultBtn, ChooseObjBtn})
        b->setEnabled(ARowEditable);
    RefreshButtons();
}

// A linked document keeps its button enabled in view mode, while without a link the button needs
// edit mode and a row. Deleting needs both a link and edit mode; the card button needs just an
// object.
void TCMCStageFrm::RefreshButtons()
{
    const bool empty = !CDS_ || !CDS_->Active() || CDS_->IsEmpty();
    for (bool incoming : {true, false}) {
        const bool linked = IntOf(CDS_, QString::fromLatin1(DocLinkFields(incoming).ID)) != 0;
        (incoming ? DocInBtn : DocOutBtn)->setEnabled(!empty && (linked || !ViewMode()));
        (incoming ? DocInDelBtn : DocOutDelBtn)->setEnabled(!ViewMode() && linked);
    }
    ObjCardBtn->setEnabled(IntOf(CDS_, QStringLiteral("Obj_ID")) != 0);
}

// The address is asked from the server on each change of object and cut to 2048 characters before
// it goes into ObjAdr.
void TCMCStageFrm::SetObject(int AObjID)
{
    EditRow(CDS_);
    CDS_->FieldByName(QStringLiteral("Obj_ID")).SetAsInteger(AObjID);
    CDS_->FieldByName(QStringLiteral("ObjAdr"))
        .SetAsString(services::Services()
                         .AppServer()
                         .Call(QStringLiteral("GetAdrStr"), int32_t(AObjID), int32_t(0), int32_t(0))
                         .AsString()
                         .left(2048));
}

// An id of 0 means the code was refused, and the row is then left untouched. AError may still be
// empty in that case, which the caller's validator checks for.
bool TCMCStageFrm::AcceptObjectCode(const QString& ACode, QString& AError)
{
    const int id = services::AcceptQueueObjectCode(ACode, AError);
    if (id != 0)
        SetObject(id);
    return id != 0;
}

// Passes the current object and whether the form is editable to the chooser. A result of 0 leaves
// the row alone; any other id replaces the object, after which the card button has to be
// refreshed.
void TCMCStageFrm::ChooseObjBtnClick(int AAsTableKind)
{
    if (!CDS_ || !CDS_->Active() || CDS_->IsEmpty())
        return;
    // the queue kind says which register its objects come from
    const int id = services::ChooseQueueObject(
        IntOf(CDS, QStringLiteral("SpCMCKind_ID")), AAsTableKind, IntOf(CDS_, QStringLiteral("Obj_ID")), !ViewMode());
    if (id == 0)
        return;
    SetObject(id);
    RefreshButtons();
}

void TCMCStageFrm::ObjCardBtnClick()
{
    const int id = IntOf(CDS_, QStringLiteral("Obj_ID"));
    if (id != 0)
        services::ShowObjectCard(id, 0, 1);
}

// One handler serves both books: StageEdit selects the stage book and its field, any other editor
// the results book.
void TCMCStageFrm::ChooseSprBtnClick(ui::TOrmelDBLookupComboBox* AEditor)
{
    if (!AEditor || ViewMode() || !CDS_ || CDS_->IsEmpty())
        return;
    const bool stage = AEditor == StageEdit;
    db::TDataSet& book
        = services::RefBookDataSet(stage ? QStringLiteral("SpCMCStageCDS") : QStringLiteral("SpCMCStageResultCDS"));
    // The choice record is shared, so its flag is cleared before the book opens; otherwise a
    // choice made earlier could be taken for one made now. The row is written just when ShowSpr
    // succeeds and the flag has been set again.
    services::SprChoice().Choose = false;
    if (!services::ShowSpr(&book, stage ? QStringLiteral("SpCMCStage") : QStringLiteral("SpCMCStageResult"),
            stage ? QStringLiteral("Классификатор этапов предоставления")
                  : QStringLiteral("Классификатор результатов этапов предоставления"),
            true, this, AEditor)
        || !services::SprChoice().Choose)
        return;
    EditRow(CDS_);
    CDS_->FieldByName(stage ? QStringLiteral("SpCMCStage_ID") : QStringLiteral("SpCMCStageResult_ID"))
        .SetAsInteger(services::SprChoice().ID);
}

// Has no view mode check of its own, unlike the deletion below, because the button stays enabled
// there for a linked document; the mode is passed on to ChooseDocLink instead.
void TCMCStageFrm::ChooseDocBtnClick(bool AIncoming)
{
    ChooseDocLink(CDS, CDS_, DocsCDS, FMode, FReestr, AIncoming);
    RefreshButtons();
}

void TCMCStageFrm::DeleteDocBtnClick(bool AIncoming)
{
    if (ViewMode())
        return;
    ClearDocLink(CDS_, AIncoming);
    RefreshButtons();
}

} // namespace ormel::client::details
