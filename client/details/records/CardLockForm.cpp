/*
 * Edits the lock rows of one card: reason, period, setting and lifting documents and a note, on
 * top of a base form for time-sliced rows. The constructor gives the base a static declaration and
 * builds the row editors; Init then settles the mode by the user's rights and attaches the
 * datasets. CDS holds the card and CDS_ its lock rows, and the button handlers work on the current
 * lock row. They finish with CanEdit(false), because the state of some controls depends on the
 * row's values.
 */
#include "client/details/records/CardLockForm.h"

#include "client/forms/WindowRegistration.h"
#include "client/foundation/DSUnit.h"
#include "client/services/core/Services.h"
#include "client/services/data/RefBookRows.h"
#include "client/services/openers/DocumentChooser.h"
#include "client/services/openers/SprOpeners.h"
#include "client/services/rights/Adm.h"
#include "db/DataSet.h"
#include "db/DataSource.h"
#include "ui/DataEditor.h"
#include "ui/OrmelDocEdit.h"
#include "ui/OrmelEditors.h"

#include <QPushButton>

namespace ormel::client::details {

ORMEL_REGISTER_WINDOW(TCardLockFrm, &TCardLockFrm::Init);

namespace {

using Self = TCardLockFrm;
using namespace forms;

constexpr int kLockOperation = 175;

const TNode& RowLayout()
{
    static const TNode n = Panel(TLayout::Form,
        {
            Row(QStringLiteral("Причина"),
                {
                    Field(ORMEL_MEMBER(SpReasonEdit), "SpCardLockReason_ID").List("SpCardLockReasonCDS").WithStretch(1),
                    Button(ORMEL_MEMBER(SpReasonBtn), QStringLiteral("..."))
                        .WithHint(QStringLiteral("Классификатор причин блокировок карточек")),
                }),
            Row(QStringLiteral("Период действия:"),
                {
                    Field(ORMEL_MEMBER(BegDatEdit), "BegDat", QStringLiteral("начало")).OfKind(ui::TValueKind::vkDate),
                    Field(ORMEL_MEMBER(EndDatEdit), "EndDat", QStringLiteral("окончание")).OfKind(ui::TValueKind::vkDate),
                }),
            Custom(ORMEL_MEMBER(DocEdit)),
            Custom(ORMEL_MEMBER(DocOutEdit)),
            Field(ORMEL_MEMBER(PrimEdit), "Prim", QStringLiteral("Примечание")),
        });
    return n;
}

} // namespace

const TTimeSlicedDecl& TCardLockFrm::Decl()
{
    // The base constructor takes this declaration before the window's own members exist, so it
    // must not depend on an instance. NDocOut and DDocOut are also named in the constructor and in
    // ChooseLockDoc; a rename has to reach all three places.
    static const TTimeSlicedDecl d {.Alias = QStringLiteral("CardLock"),
        .CurrentName = "Tek_CardLockFrm",
        .DataSetName = "CardLockCDS",
        .Generator = QStringLiteral("CardLock"),
        .Table = QStringLiteral("CardLock"),
        .Caption = QStringLiteral("Блокировки карточки"),
        .AddCaption = QStringLiteral("Добавить блокировку"),
        .DelCaption = QStringLiteral("Удалить блокировку"),
        .Grid = {.StorageName = QStringLiteral("Блокировки карточки"),
            .Columns = {{"Reason", QStringLiteral("Причина"), 20}, {"BegDat", QStringLiteral("Дата начала"), 10},
                {"EndDat", QStringLiteral("Дата окончания"), 10}, {"NDoc", QStringLiteral("Номер документа установки"), 12},
                {"DDoc", QStringLiteral("Дата документа установки"), 10},
                {"NDocOut", QStringLiteral("Номер документа снятия"), 12},
                {"DDocOut", QStringLiteral("Дата документа снятия"), 10}, {"Prim", QStringLiteral("Примечание"), 20},
                {"AddUser", QStringLiteral("Пользователь добавил"), 14}, {"AddDat", QStringLiteral("Дата добавления"), 12},
                {"ChangeUser", QStringLiteral("Пользователь изменил"), 14},
                {"ChangeDat", QStringLiteral("Дата изменения"), 12}}}};
    return d;
}

TCardLockFrm::TCardLockFrm(QWidget* AParent)
    : TTimeSlicedForm(Decl(), AParent)
{
    setObjectName(QStringLiteral("CardLockFrm"));
    // BuildRows has to come first: the lines below dereference the editors and the button that the
    // layout names.
    BuildRows(RowLayout());
    DocEdit->setObjectName(QStringLiteral("DocEdit"));
    DocEdit->SetCaption(QStringLiteral("Документ установки"));
    DocEdit->SetDataSource(DS);
    DocEdit->SetDataField(QStringLiteral("Docs_ID"));
    DocEdit->ButtonOptions().OnChoiceClick = [this](QObject*) { ChooseLockDoc(false); };
    DocEdit->ButtonOptions().OnDeleteClick = [this](QObject*) { CanEdit(false); };
    DocEdit->ApplyButtonOptions();
    DocOutEdit->setObjectName(QStringLiteral("DocOutEdit"));
    DocOutEdit->SetCaption(QStringLiteral("Документ снятия"));
    // The lifting document has its own number and date fields in the same row, so that it does not
    // share NDoc and DDoc with the setting one.
    DocOutEdit->NDocFieldName = QStringLiteral("NDocOut");
    DocOutEdit->DDocFieldName = QStringLiteral("DDocOut");
    DocOutEdit->SetDataSource(DS);
    DocOutEdit->SetDataField(QStringLiteral("DocsOut_ID"));
    DocOutEdit->ButtonOptions().OnChoiceClick = [this](QObject*) { ChooseLockDoc(true); };
    DocOutEdit->ButtonOptions().OnDeleteClick = [this](QObject*) { CanEdit(false); };
    DocOutEdit->ApplyButtonOptions();
    QObject::connect(SpReasonBtn, &QPushButton::clicked, this, [this] { SpReasonBtnClick(); });
    EditMemoOnDoubleClick(*PrimEdit, QStringLiteral("Примечание"));
}

TCardLockFrm::~TCardLockFrm()
{
    // Passing nullptr takes the window off its lock rows, so that no pointer to a destroyed form
    // stays registered. It is done only if Init registered the window and the services still
    // exist.
    if (FFormRegistered && CDS_ && services::HasServices())
        services::Services().Windows().RegisterForm(*CDS_, nullptr);
}

bool TCardLockFrm::Init(int Mode, int Reestr, db::TDataSet* Contract, db::TDataSet* Locks, db::TDataSet* Docs)
{
    if (!Contract || !Locks)
        return false;
    // the lock rows' checks reach this window through the rows' form
    if (services::HasServices()) {
        services::Services().Windows().RegisterForm(*Locks, this);
        FFormRegistered = true;
    }
    int mode = Mode;
    // Modes 1 and 7 skip the check of rights. Any other mode falls back to 1 when the operation is
    // not permitted: Mode 2 without the right opens as 1.
    if (mode != 1 && mode != 7 && !services::CheckReestrOperRight(Contract, Reestr, mode, kLockOperation, false, false))
        mode = 1;
    if (!InitOwnWindow(mode, Reestr, Contract, Locks))
        return false;
    // Docs is not required, unlike Contract and Locks; it is only kept here and handed to the
    // document chooser later.
    DocsCDS = Docs;
    CanEdit(false);
    return true;
}

// The key is read from the card's dataset CDS, not from the lock rows in CDS_; without a card it
// is an empty Variant.
Variant TCardLockFrm::OwnerKey() const
{
    // the locks belong to the card's main record
    return CDS ? CDS->FieldByName(QStringLiteral("Main_ID")).Value() : Variant();
}

void TCardLockFrm::ApplyEditable(bool ARowEditable, bool)
{
    for (ui::TOrmelDataEditor* e : std::initializer_list<ui::TOrmelDataEditor*> {SpReasonEdit, BegDatEdit, EndDatEdit, PrimEdit})
        e->SetReadOnly(!ARowEditable);
    // A locked row keeps the button enabled while it has a reason, so the classifier can still be
    // opened to look at it. With no reason and no right to edit there is nothing to show. The
    // lifting document below follows the same rule, but becomes read-only.
    SpReasonBtn->setEnabled(ARowEditable || IntOf(CDS_, QStringLiteral("SpCardLockReason_ID")) != 0);
    DocOutEdit->setEnabled(ARowEditable || IntOf(CDS_, QStringLiteral("DocsOut_ID")) != 0);
    DocOutEdit->SetReadOnly(!ARowEditable);
}

void TCardLockFrm::SpReasonBtnClick()
{
    if (!CDS_ || !CDS_->Active() || CDS_->IsEmpty())
        return;
    db::TDataSet& book = services::RefBookDataSet(QStringLiteral("SpCardLockReasonCDS"));
    // SprChoice is shared by the reference windows; clearing the flag first keeps an earlier
    // choice from being taken for this one.
    services::SprChoice().Choose = false;
    // In view mode the classifier opens without choosing, and the last test returns before
    // anything is written to the row.
    if (!services::ShowSpr(&book, QStringLiteral("SpCardLockReason"), QStringLiteral("Классификатор причин блокировок карточек"),
            !ViewMode(), this, nullptr)
        || !services::SprChoice().Choose || ViewMode())
        return;
    // A row already being edited or inserted is left in that state; otherwise it must enter edit
    // before the field is set.
    if (!InEdit(CDS_))
        CDS_->Edit();
    CDS_->FieldByName(QStringLiteral("SpCardLockReason_ID")).SetAsInteger(services::SprChoice().ID);
    CanEdit(false);
}

void TCardLockFrm::ChooseLockDoc(bool AOut)
{
    if (!CDS_ || !CDS_->Active() || CDS_->IsEmpty())
        return;
    services::TChooseDocument a;
    a.EditMode = FMode;
    a.Owner = CDS;
    a.Master = CDS_;
    a.Docs = DocsCDS;
    a.Reestr = FReestr;
    a.Choose = !ViewMode();
    a.IDField = AOut ? QStringLiteral("DocsOut_ID") : QStringLiteral("Docs_ID");
    a.NumberField = AOut ? QStringLiteral("NDocOut") : QStringLiteral("NDoc");
    a.DateField = AOut ? QStringLiteral("DDocOut") : QStringLiteral("DDoc");
    // The chooser starts from the document already held by the field being filled, the lifting or
    // the setting one.
    a.InitID = IntOf(CDS_, a.IDField);
    if (!AOut) {
        // a lock is set by a document of the setting direction only
        db::TDataSet& directions = services::RefBookDataSet(QStringLiteral("SpDocNaprCDS"));
        // Without a PIR row in the directions book the filter gets -1 instead of the ID of
        // whatever row is current. For a lifting document Direction is left at its default.
        a.Direction = directions.Locate(QStringLiteral("WorkName"), Variant(QStringLiteral("PIR")))
            ? directions.FieldByName(QStringLiteral("ID")).AsInteger()
            : -1;
    }
    services::ChooseDocument(a);
    CanEdit(false);
}

void TCardLockFrm::SaveExitBtnClick()
{
    // The result is not tested, so accept() is skipped only when posting throws.
    PostDataSetWithDetails(CDS_); // a refused row keeps the window open
    accept();
}

} // namespace ormel::client::details
