/*
 * Runs the dialog that moves the object of an open premises card to another register. The user's
 * choices live in one in-memory row, FCDS, which the bound editors and the document chooser both
 * write. InitCard ties the dialog to the card, has pending card changes saved and asks for the
 * basis document before the row is prepared. OkBtnClick then checks the row, writes the closing
 * values into the card and saves it, and re-initialises the same card as a copy that gets the new
 * register's values. The order matters: the old state and ID are read before the card is changed,
 * and the copy is made only after the first save succeeded.
 */
#include "client/objects/ChangeReestrMasterForm.h"

#include "client/forms/FieldValues.h"
#include "client/forms/WindowRegistration.h"
#include "client/foundation/DSUnit.h"
#include "client/objects/AppartCardForm.h"
#include "client/objects/PodReestrForm.h"
#include "client/services/core/CardInterfaces.h"
#include "client/services/core/LookupLists.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/Services.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/data/RecordLookups.h"
#include "client/services/data/RefBookRows.h"
#include "client/services/data/TempDataSets.h"
#include "client/services/openers/DocumentChooser.h"
#include "client/services/openers/SprOpeners.h"
#include "client/services/rights/ReestrMenu.h"
#include "db/DataSet.h"
#include "db/DataSource.h"
#include "db/MemDataSet.h"
#include "ui/DataEditor.h"
#include "ui/OrmelEditors.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <utility>

namespace ormel::client::objects {

ORMEL_REGISTER_WINDOW(TChangeReestrMasterFrm, &TChangeReestrMasterFrm::Init);

namespace {

using forms::IntOf;
using forms::TextOf;
using namespace forms;

// A field the dataset does not have is skipped silently, so the same calls serve datasets with
// different columns. The dataset is left in edit state, and posting or saving is up to the caller.
void Put(db::TDataSet* ADataSet, const char* AField, const Variant& AValue)
{
    if (db::TField* f = ADataSet->FindField(QString::fromLatin1(AField))) {
        EditDataSet(ADataSet);
        f->SetValue(AValue);
    }
}

// A missing dataset, a missing field and a null value all come back as Null, so the result can go
// straight into Put, where it clears the target field.
Variant ValueOf(db::TDataSet* ADataSet, const char* AField)
{
    db::TField* f = ADataSet ? ADataSet->FindField(QString::fromLatin1(AField)) : nullptr;
    return f && !f->IsNull() ? f->Value() : Variant::Null();
}

} // namespace

const TDialogDecl& TChangeReestrMasterFrm::Declaration()
{
    using Self = TChangeReestrMasterFrm;
    // Built once and shared by all instances, so it holds member pointers rather than widgets. The
    // field names given here have to match the columns the constructor adds to FCDS.
    static const TDialogDecl d = [] {
        TDialogDecl c;
        c.Caption = QStringLiteral("Смена реестра");
        c.OkCaption = QStringLiteral("Выполнить");
        c.CancelCaption = QStringLiteral("  Отменить");
        c.MinWidth = 480;
        c.Body = {
            Field(ORMEL_MEMBER(ReestrDBLEdit), "ReestrID", QStringLiteral("Новый Реестр/Тип")),
            Field(ORMEL_MEMBER(PodReestrDBLEditTree), "PodReestrID", QStringLiteral("Новый ПодРеестр")),
            DateField(ORMEL_MEMBER(DatEdit), "Dat", QStringLiteral("Дата")),
            FieldWithButton(QStringLiteral("Причина исключения"),
                Field(ORMEL_MEMBER(ArhReasonEdit), "ArhReasonID").List("SpArhReasonCDS"),
                ChooseButton(ORMEL_MEMBER(ArhReasonBtn))),
            FieldWithButton(QStringLiteral("Причина включения"),
                Field(ORMEL_MEMBER(CreateReasonEdit), "CreateReasonID").List("SpCreateReasonCDS"),
                ChooseButton(ORMEL_MEMBER(CreateReasonBtn))),
            Row(QStringLiteral("Документ-основание"),
                {
                    Custom(ORMEL_MEMBER(DocOsnEdit)).WithStretch(1),
                    Button(ORMEL_MEMBER(DocBtn), QStringLiteral("...")).WithHint(QStringLiteral("Выбрать из списка")),
                }),
        };
        return c;
    }();
    return d;
}

TChangeReestrMasterFrm::TChangeReestrMasterFrm(QWidget* AParent)
    : TDialogForm(Declaration(), AParent)
    , FCDS(std::make_unique<db::TMemDataSet>())
    , FSpPodReestrCDS(std::make_unique<db::TMemDataSet>())
{
    setObjectName(QStringLiteral("ChangeReestrMasterFrm"));
    // The columns must exist before CreateDataSet. SenderDocID has no editor of its own:
    // ChooseBasisDocument writes it, while DocOsnEdit shows only a text about the document.
    for (const char* name : {"SenderDocID", "ReestrID", "PodReestrID", "ArhReasonID", "CreateReasonID"})
        FCDS->FieldDefs().Add(QString::fromLatin1(name), TFieldType::ftInteger);
    FCDS->FieldDefs().Add(QStringLiteral("Dat"), TFieldType::ftDateTime);
    FCDS->CreateDataSet();
    // The single row the whole dialog works on. It is there before DS is attached, so the editors
    // have a record to show and edit from the start.
    FCDS->Append();
    FCDS->Post();
    BuildForm();
    DS->SetDataSet(FCDS.get());
    // The text is put together from the chosen document. Typing here would not change SenderDocID,
    // so the document can be changed only through the button.
    DocOsnEdit->setReadOnly(true);
    // the sub-registers of every register, filtered to the chosen one
    if (services::HasServices()) {
        // The book is loaded into a dataset of the form's own because ReestrChanged sets a filter
        // on it, and a filter on the shared reference book would reach its other users.
        db::TDataSet& book = services::RefBookDataSet(QStringLiteral("SpReestrCDS"));
        FSpPodReestrCDS->LoadFromDataSet(book);
    }
    PodReestrDBLEditTree->SetListSource(FSpPodReestrCDS.get(), QStringLiteral("ID"), QStringLiteral("Name"));
    QObject::connect(DocBtn, &QPushButton::clicked, this, [this] { actDocExecute(); });
    QObject::connect(ArhReasonBtn, &QPushButton::clicked, this, [this] { actArhReasonExecute(); });
    QObject::connect(CreateReasonBtn, &QPushButton::clicked, this, [this] { actCreateReasonExecute(); });
    // The error text is cleared because CheckChoiceDenied has already told the user why the value
    // was refused.
    PodReestrDBLEditTree->OnValidate = [this](QObject*, Variant& AValue, QString& AError, bool& AValid) {
        if (CheckChoiceDenied(AValue)) {
            AValid = false;
            AError.clear();
        }
    };
    // ReestrChanged reads the register from FCDS, not from the value being validated. The queued
    // call lets the validation finish first and runs once control is back in the event loop.
    ReestrDBLEdit->OnValidate = [this](QObject*, Variant&, QString&, bool&) {
        QMetaObject::invokeMethod(
            this, [this] { ReestrChanged(); }, Qt::QueuedConnection);
    };
    ArhReasonEdit->OnValidate = [this](QObject*, Variant&, QString&, bool&) { ArhReasonEditPropertiesValidate(); };
    CreateReasonEdit->OnValidate = [this](QObject*, Variant&, QString&, bool&) { CreateReasonPropertiesValidate(); };
    // The signal covers the whole application, so the handler works out which editor was entered
    // or left. An editor counts together with its child widgets, and a move between its inner
    // parts is neither. When focus goes from ArhReasonEdit to CreateReasonEdit, the first pass of
    // the loop clears the filter of the one and the second pass sets the filter of the other.
    QObject::connect(qApp, &QApplication::focusChanged, this, [this](QWidget* AOld, QWidget* ANew) {
        auto within = [](const QWidget* w, QWidget* AEditor) { return w && (w == AEditor || AEditor->isAncestorOf(w)); };
        if (within(ANew, PodReestrDBLEditTree) && !within(AOld, PodReestrDBLEditTree))
            PodReestrDBLEditTreeEnter();
        for (auto [editor, enter] : {std::pair {ArhReasonEdit, true}, std::pair {CreateReasonEdit, false}}) {
            if (within(ANew, editor) && !within(AOld, editor))
                enter ? ArhReasonEditEnter() : CreateReasonEditEnter();
            else if (within(AOld, editor) && !within(ANew, editor))
                ReasonEditExit(editor);
        }
    });
}

void TChangeReestrMasterFrm::PodReestrDBLEditTreeEnter()
{
    // the sub-registers of the register chosen, not deleted
    ReestrChanged();
}

void TChangeReestrMasterFrm::ArhReasonEditPropertiesValidate()
{
    // Queued for the same reason as the register's handler: ReasonChanged looks at the posted or
    // edited row, not at the value under validation.
    QMetaObject::invokeMethod(
        this, [this] { ReasonChanged(true); }, Qt::QueuedConnection);
}

void TChangeReestrMasterFrm::CreateReasonPropertiesValidate()
{
    QMetaObject::invokeMethod(
        this, [this] { ReasonChanged(false); }, Qt::QueuedConnection);
}

void TChangeReestrMasterFrm::ArhReasonEditEnter()
{
    // The hook may be unset, and then the list stays as it is. The register passed is the new one
    // chosen in the dialog, not the one the object is in now.
    if (const auto& filter = services::LookupListHooks().SetLookupFilter)
        filter(ArhReasonEdit, FSenderFrm ? FSenderFrm->CDS : nullptr, IntOf(FCDS.get(), "ReestrID"), 0, QString());
}

void TChangeReestrMasterFrm::CreateReasonEditEnter()
{
    if (const auto& filter = services::LookupListHooks().SetLookupFilter)
        filter(CreateReasonEdit, FSenderFrm ? FSenderFrm->CDS : nullptr, IntOf(FCDS.get(), "ReestrID"), 0, QString());
}

void TChangeReestrMasterFrm::ReasonEditExit(ui::TOrmelDBLookupComboBox* AEditor)
{
    if (const auto& clear = services::LookupListHooks().ClearLookupFilter)
        clear(AEditor);
}

bool TChangeReestrMasterFrm::actDocExecute()
{
    return ChooseBasisDocument();
}

TChangeReestrMasterFrm::~TChangeReestrMasterFrm()
{
    // The connection has to go before the members do. The child editors are destroyed later, by
    // the base class, and a focus change at that point would run the handler against an FCDS that
    // no longer exists.
    QObject::disconnect(qApp, &QApplication::focusChanged, this, nullptr);
}

// The dataset stays owned by the form, and the pointer is valid only as long as the form is.
db::TDataSet* TChangeReestrMasterFrm::Input() const
{
    return FCDS.get();
}

int TChangeReestrMasterFrm::ProposedReestr(int AReestr)
{
    return AReestr == 1 || AReestr == 21 || AReestr == 61 ? 2 : AReestr == 2 ? 1 : 0;
}

// Register and mode are ignored. What counts is that the open premises card works on this very
// dataset; otherwise InitCard gets null, tells the user and refuses.
bool TChangeReestrMasterFrm::Init(int, int, db::TDataSet* ACDS)
{
    TAppartCardFrm* card = TAppartCardFrm::FromCard(services::OpenCards().AppartCard);
    return InitCard(card && card->CDS == ACDS ? card : nullptr);
}

// Returns false when there is no card, when the user does not agree to save pending changes, when
// that save fails, or when no basis document is chosen. FSenderFrm is set early because
// ChooseBasisDocument and the focus handlers use it. The card is not owned and has to outlive the
// work of the dialog.
bool TChangeReestrMasterFrm::InitCard(TAppartCardFrm* ASenderFrm)
{
    if (!ASenderFrm) {
        services::ShowInfo(QStringLiteral("Режим в разработке!"));
        return false;
    }
    FSenderFrm = ASenderFrm;
    if (db::TDataSet* r = FSenderFrm->SpReestrDataSet())
        ReestrDBLEdit->SetListSource(r, QStringLiteral("ID"), QStringLiteral("Name"));
    // Kept for the whole dialog: it decides the proposed register, goes to the document chooser,
    // and OkBtnClick compares the user's choice with it.
    FSenderReestr = services::GetDataSetReestrID(FSenderFrm->CDS, FSenderFrm->OrmelProperties().Reestr());
    // The move edits and saves the card's own row, so earlier changes are settled first. Only
    // answer 1, the first button, goes on to Save; any other answer ends here.
    if (FSenderFrm->IsChangeCard()) {
        if (services::AskButtons(QStringLiteral("Карточка содержит несохраненные изменения!\rДля выполнения мастера необходимо "
                                                "сохранить произведенные изменения. \r\rСохранить изменения?"),
                3, {QStringLiteral("Да"), QStringLiteral("Отмена")}, 1)
                != 1
            || !FSenderFrm->Save())
            return false;
    }
    if (!ChooseBasisDocument())
        return false;
    // This is only a proposal the user may change. For example, an object in register 21 gets 2,
    // and one in register 5 gets 0 from ProposedReestr, so the field stays empty.
    if (const int r = ProposedReestr(FSenderReestr))
        Put(FCDS.get(), "ReestrID", Variant(int32_t(r)));
    FCDS->Post();
    // Called directly because the register was written into the row and not entered through its
    // editor.
    ReestrChanged();
    return true;
}

// Used at the start and again from the button. When nothing is chosen it returns false before
// touching the row, so an earlier document and its text stay. The chooser works on the card's own
// document rows, which are looked for in three steps: an open detail dataset, the embedded page,
// and a dataset created for the purpose.
bool TChangeReestrMasterFrm::ChooseBasisDocument()
{
    services::TChooseDocument a;
    a.EditMode = 2;
    a.Owner = FSenderFrm->CDS;
    a.Docs = FSenderFrm->DetailDataSet(QStringLiteral("Docs"));
    // a card without its documents page: the object's documents as the card's rows
    if (!a.Docs && FSenderFrm->CanEmbedDetailForm(QStringLiteral("Docs"))) {
        FSenderFrm->InitDetailForm(QStringLiteral("Docs"));
        a.Docs = FSenderFrm->DetailDataSet(QStringLiteral("Docs"));
    }
    // The last resort builds the detail dataset from the DocCDS_ template and, unless it is
    // already active, opens it for the documents whose Key_ID is the card's ID.
    if (!a.Docs && services::HasServices()) {
        a.Docs = FSenderFrm->CreateDetailDataSet(&services::Services().DataSets().DataSet(QStringLiteral("DocCDS_")),
            QStringLiteral("Docs"), FSenderFrm, true, true, true, FSenderFrm->Mode(), false);
        if (a.Docs && !a.Docs->Active())
            services::OpenDataSetWithParam(
                a.Docs, Variant(int32_t(IntOf(FSenderFrm->CDS, "ID"))), QStringLiteral("Key_ID"), true);
    }
    a.Reestr = FSenderReestr;
    a.Choose = true;
    a.IDField = QStringLiteral("Docs_ID");
    a.NumberField = QStringLiteral("NDoc");
    a.DateField = QStringLiteral("DDoc");
    const int id = services::ChooseDocument(a);
    if (id == 0)
        return false;
    Put(FCDS.get(), "SenderDocID", Variant(int32_t(id)));
    FCDS->Post();
    // The chooser returns only the ID; the parts of the text are taken from the shared choice
    // record, so they are read right after the call. For example, Other1 "Приказ", NKar "15" and
    // an empty Other give "Приказ № 15"; with Other1 empty too, trimming leaves "№ 15".
    const services::tSprCommonRecord& c = services::SprChoice();
    QString text = c.Other1.IsEmptyOrNull() ? QString() : c.Other1.AsString();
    text += QStringLiteral(" № ") + (c.NKar.IsEmptyOrNull() ? QString() : c.NKar.AsString());
    if (!c.Other.IsEmptyOrNull())
        text += QStringLiteral(" от ") + c.Other.AsDateTime().ToQDate().toString(QStringLiteral("dd.MM.yyyy"));
    DocOsnEdit->setText(text.trimmed());
    return true;
}

void TChangeReestrMasterFrm::ReestrChanged()
{
    const int r = IntOf(FCDS.get(), "ReestrID");
    // Register 2 gives "Reestr_ID=2 And ((IsDel is Null) Or (IsDel<>'Y'))". Null is tested
    // separately so that rows without a deletion mark stay in the list.
    FSpPodReestrCDS->SetFilter(
        QStringLiteral("Reestr_ID=") + QString::number(r) + QStringLiteral(" And ((IsDel is Null) Or (IsDel<>'Y'))"));
    FSpPodReestrCDS->SetFiltered(true);
    const int pod = IntOf(FCDS.get(), "PodReestrID");
    // The filter is already on, so Locate looks only among the chosen register's rows. A
    // sub-register picked earlier for another register is not found and is cleared.
    if (pod != 0 && !FSpPodReestrCDS->Locate(QStringLiteral("ID"), Variant(int32_t(pod)))) {
        Put(FCDS.get(), "PodReestrID", Variant::Null());
        FCDS->Post();
    }
}

void TChangeReestrMasterFrm::ReasonChanged(bool AArh)
{
    const char* from = AArh ? "ArhReasonID" : "CreateReasonID";
    const char* to = AArh ? "CreateReasonID" : "ArhReasonID";
    const int id = IntOf(FCDS.get(), from);
    // A reason the user has already set is never overwritten. The same test ends a call in the
    // opposite direction once both fields are filled.
    if (id == 0 || IntOf(FCDS.get(), to) != 0)
        return;
    db::TDataSet& source
        = services::RefBookDataSet(AArh ? QStringLiteral("SpArhReasonCDS") : QStringLiteral("SpCreateReasonCDS"));
    db::TDataSet& target
        = services::RefBookDataSet(AArh ? QStringLiteral("SpCreateReasonCDS") : QStringLiteral("SpArhReasonCDS"));
    // The two books have separate keys and are matched by WorkName. If archive reason 7 has the
    // work name of creation reason 12, CreateReasonID becomes 12. A blank name stops here, since
    // it would otherwise match any blank name in the other book.
    const Variant w = source.Lookup(QStringLiteral("ID"), Variant(int32_t(id)), QStringLiteral("WorkName"));
    if (w.IsEmptyOrNull() || w.AsString().trimmed().isEmpty())
        return;
    const Variant other = target.Lookup(QStringLiteral("WorkName"), w, QStringLiteral("ID"));
    if (!other.IsEmptyOrNull()) {
        Put(FCDS.get(), to, other);
        FCDS->Post();
    }
}

void TChangeReestrMasterFrm::actArhReasonExecute()
{
    // No queuing is needed here: the book's window has already returned, so the other reason can
    // be filled at once.
    if (services::ShowSpr(&services::RefBookDataSet(QStringLiteral("SpArhReasonCDS")), QStringLiteral("SpArhReason"),
            QStringLiteral("Справочник причин сдачи в архив"), true, this, ArhReasonEdit))
        ReasonChanged(true);
}

void TChangeReestrMasterFrm::actCreateReasonExecute()
{
    if (services::ShowSpr(&services::RefBookDataSet(QStringLiteral("SpCreateReasonCDS")), QStringLiteral("SpCreateReason"),
            QStringLiteral("Классификатор источников/причин создания объекта"), true, this, CreateReasonEdit))
        ReasonChanged(false);
}

// A book without the ChoiceDenied column, an empty value or an unknown ID refuses nothing. The
// mark is compared trimmed and in upper case, so " y" refuses the choice just as "Y" does.
bool TChangeReestrMasterFrm::CheckChoiceDenied(const Variant& AValue)
{
    if (AValue.IsEmptyOrNull() || !FSpPodReestrCDS->FindField(QStringLiteral("ChoiceDenied")))
        return false;
    const Variant denied = FSpPodReestrCDS->Lookup(QStringLiteral("ID"), AValue, QStringLiteral("ChoiceDenied"));
    if (denied.IsEmptyOrNull() || denied.AsString().trimmed().toUpper() != QLatin1String("Y"))
        return false;
    const Variant name = FSpPodReestrCDS->Lookup(QStringLiteral("ID"), AValue, QStringLiteral("Name"));
    services::ShowInfo(QStringLiteral("Выбор значения \"") + (name.IsEmptyOrNull() ? QString() : name.AsString())
        + QStringLiteral("\" запрещен!"));
    return true;
}

// Works in three stages: checks that change nothing in the card, closing and saving the old
// record, then filling the copy. Up to the first successful save a failure returns false. After it
// the result is true even when the copy cannot be completed, because the old record has already
// been saved as closed.
bool TChangeReestrMasterFrm::OkBtnClick()
{
    db::TDataSet* in = FCDS.get();
    // A value still being edited is posted first, so the checks below see what the user sees.
    if (in->State() == db::dsEdit || in->State() == db::dsInsert)
        in->Post();
    // Returns false so that each check can warn, move the focus and leave in a single statement.
    auto warn = [](const QString& AText, QWidget* AFocus) {
        services::ShowWarning(AText);
        if (AFocus && AFocus->isEnabled())
            AFocus->setFocus();
        return false;
    };
    const int reestr = IntOf(in, "ReestrID");
    if (reestr == 0)
        return warn(QStringLiteral("Реестр обязательно должен быть указан!"), ReestrDBLEdit);
    if (reestr == FSenderReestr)
        return warn(QStringLiteral("Объект уже находится в данном реестре!"), ReestrDBLEdit);
    const Variant dat = ValueOf(in, "Dat");
    if (dat.IsEmptyOrNull())
        return warn(QStringLiteral("Дата обязательно должна быть указана!"), DatEdit);
    const int doc = IntOf(in, "SenderDocID");
    db::TDataSet* docs = FSenderFrm->DetailDataSet(QStringLiteral("Docs"));
    // a card whose documents were never opened: the saved rows
    const bool known = docs && docs->Active()
        ? docs->Locate(QStringLiteral("ID"), Variant(int32_t(doc)))
        : services::GetSQLInt(QStringLiteral("select count(*) from Docs where ID = :D and Key_ID = :K"),
              {{QStringLiteral("D"), Variant(int32_t(doc))},
                  {QStringLiteral("K"), Variant(int32_t(IntOf(FSenderFrm->CDS, "ID")))}})
            > 0;
    if (doc == 0 || !known)
        return warn(QStringLiteral("Документ-основание обязательно должен быть указан!"), DocBtn);
    TAppartCardFrm& card = *FSenderFrm;
    db::TDataSet* obj = card.CDS;
    // Read before the row changes: SpState_ID is overwritten below, and the copy gets this old
    // value back. With state 1, the old record ends with 3 and the copy starts with 1.
    const int state = IntOf(obj, "SpState_ID");
    const int objID = IntOf(obj, "ID");
    // The key is taken before the card's data is edited, so a failure here ends the move with
    // nothing to undo.
    const int linkID = services::GetGenValue(QStringLiteral("ArhDocsOutLink"), true);
    if (linkID == 0)
        return false;
    card.CreateArhFrm(false);
    // Without this detail dataset the link row is skipped, and DocsOUT_ID below still names the
    // document.
    if (db::TDataSet* links = card.DetailDataSet(QStringLiteral("ArhDocsOutLink"))) {
        if (!links->Active())
            links->Open();
        // A document already linked to the object is not linked a second time.
        if (!links->Locate(QStringLiteral("Docs_ID"), Variant(int32_t(doc)))) {
            links->Append();
            Put(links, "ID", Variant(int32_t(linkID)));
            Put(links, "Key_ID", Variant(int32_t(objID)));
            Put(links, "Docs_ID", Variant(int32_t(doc)));
            Put(links, "IsOsn", Variant(QStringLiteral("Y")));
            links->Post();
        }
    }
    // These values only go into the card's row; card.Save() below is what stores them. An archive
    // reason left empty in the dialog clears the one in the card.
    Put(obj, "SpState_ID", Variant(int32_t(3)));
    Put(obj, "DocsOUT_ID", Variant(int32_t(doc)));
    Put(obj, "EndDat", dat);
    Put(obj, "SpArhReason_ID", ValueOf(in, "ArhReasonID"));
    db::TDataSet* registers = card.SpReestrDataSet();
    const Variant name
        = registers ? registers->Lookup(QStringLiteral("ID"), Variant(int32_t(reestr)), QStringLiteral("Name")) : Variant();
    services::WriteUserOper(
        objID, 150, state, doc, QStringLiteral("Смена реестра на ") + (name.IsEmptyOrNull() ? QString() : name.AsString()));
    if (!card.Save())
        return false;
    // from here the old record is archived; the copy waits in the card until it is saved
    services::TReestrMenuItem item;
    services::GetReestrItemByReestrID(reestr, QString(), item);
    // The same card form is initialised again, now in mode 4 with the new register and its menu
    // item. If that fails there is no copy to fill, but the old record is already closed.
    if (!card.Init(obj, card.OutCDS, 4, reestr, item.ID, true, true, 0, 0, 0, true, nullptr, nullptr))
        return true;
    // Taken from the card again after Init rather than reusing obj, so the writes below go to the
    // dataset the card works with now.
    db::TDataSet* copy = card.CDS;
    Put(copy, "SpState_ID", Variant(int32_t(state)));
    // The same date closes the old record as EndDat and begins the new one as BegDat, so the two
    // periods meet.
    Put(copy, "BegDat", dat);
    Put(copy, "SpReestr_ID", Variant(int32_t(reestr)));
    // The sub-register that came with the copy belongs to the old register. It is cleared here and
    // set again below only if the user chose a new one.
    Put(copy, "SpPodReestr_ID", Variant::Null());
    Put(copy, "SpCreateReason_ID", ValueOf(in, "CreateReasonID"));
    card.OrmelProperties().SetReestr(reestr);
    card.ReInitCanCard(true);
    if (db::TDataSet* pods = card.DetailDataSet(QStringLiteral("PodReestr")); pods && pods->Active()) {
        pods->DisableControls();
        // There is no Next in the loop: Delete puts the cursor on the following row, and a Next
        // would skip rows.
        for (pods->First(); !pods->Eof();)
            pods->Delete();
        pods->EnableControls();
    }
    // The choice is kept in two places, as a row of the PodReestr page and in the object's own
    // SpPodReestr_ID. If the page cannot be created or is of another type, only the object's field
    // is filled.
    if (const int pod = IntOf(in, "PodReestrID")) {
        if (auto* f = dynamic_cast<T_PodReestrFrm*>(card.CreateSubForm(QStringLiteral("PodReestr"), false)); f && f->CDS_) {
            f->AddNewRecord();
            Put(f->CDS_, "SpPodReestr_ID", Variant(int32_t(pod)));
            f->CDS_->Post();
        }
        Put(copy, "SpPodReestr_ID", Variant(int32_t(pod)));
    }
    db::TDataSet* copyDocs = card.DetailDataSet(QStringLiteral("Docs"));
    if (copyDocs && copyDocs->Active()) {
        // Copied documents have new IDs and keep the source ID in Old_ID. If document 40 was
        // copied as 95, looking up 40 gives 95, and the links of the new record must use 95. If
        // the document was not copied, no link is made.
        const Variant copied = copyDocs->Lookup(QStringLiteral("Old_ID"), Variant(int32_t(doc)), QStringLiteral("ID"));
        if (!copied.IsEmptyOrNull()) {
            const int inID = services::GetGenValue(QStringLiteral("CreateDocsInLink"), true);
            if (inID == 0)
                return true;
            card.CreateCreateFrm(false);
            if (db::TDataSet* links = card.DetailDataSet(QStringLiteral("CreateDocsInLink"))) {
                if (!links->Active())
                    links->Open();
                links->Append();
                Put(links, "ID", Variant(int32_t(inID)));
                Put(links, "Key_ID", Variant(int32_t(IntOf(copy, "ID"))));
                Put(links, "Docs_ID", copied);
                Put(links, "IsOsn", Variant(QStringLiteral("Y")));
                // ValueOf reads the current row, so the cursor has to be on the copied document
                // before its number and date are taken.
                copyDocs->Locate(QStringLiteral("ID"), copied);
                Put(links, "NDoc", ValueOf(copyDocs, "NDoc"));
                Put(links, "DDoc", ValueOf(copyDocs, "DDoc"));
                links->Post();
            }
            Put(copy, "DocsIn_ID", copied);
        }
    }
    // Saves the copy through the card's own button, as if the user had pressed it. The outcome is
    // not examined here: the method returns true either way.
    card.PressButton(QStringLiteral("SaveBtn"));
    return true;
}

} // namespace ormel::client::objects
