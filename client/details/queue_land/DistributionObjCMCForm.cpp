/*
 * Runs the server operation that distributes land plots over a queue and shows the pairs of plot
 * and applicant. CDS is a one-row dataset in memory that holds the parameters; a change of kind,
 * quarter or date queues Reload, which opens ObjCDS with them. Run checks the parameters, calls
 * the server under a new journal number, reloads the list and reads that journal's protocol into
 * Results. The cell painter finds a row's entry in Results by its Obj_ID, colours the row and
 * fills the result column. Init sets the starting parameters and does the first Reload.
 */
#include "client/details/queue_land/DistributionObjCMCForm.h"

#include "client/forms/FieldValues.h"
#include "client/forms/FormDecl.h"
#include "client/forms/ListDecl.h"
#include "client/forms/WindowRegistration.h"
#include "client/foundation/OrmelClientDataSet.h"
#include "client/services/core/CheckSupport.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/Services.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/data/RecordLookups.h"
#include "client/services/data/TempDataSets.h"
#include "client/services/data/WorkingCopies.h"
#include "client/services/openers/CardOpeners.h"
#include "client/services/openers/DocumentChooser.h"
#include "client/services/openers/GridHelpers.h"
#include "client/services/openers/ListPainters.h"
#include "client/services/openers/SprOpeners.h"
#include "core/OrmelError.h"
#include "db/ClientDataSet.h"
#include "db/DataSource.h"
#include "ui/DataEditor.h"
#include "ui/OrmelEditors.h"
#include "ui/OrmelGrid.h"

#include <QAbstractItemView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>

namespace ormel::client::details {

ORMEL_REGISTER_WINDOW(TDistributionObjCMCFrm, &TDistributionObjCMCFrm::Init);

using namespace forms;

namespace {

// The ResStr column gets its text from the painter for plots that have an entry in Results. The
// constructor's painter and double-click handler find columns by these field names, so a rename
// has to be made there too.
const TListDecl& PairsDecl()
{
    static const TListDecl d {.StorageName = QStringLiteral("Распределение ЗУ (очередь)"),
        .Columns = {{"Obj_ID", QStringLiteral("Код карточки ЗУ"), 8}, {"FullKNum", QStringLiteral("Кадастровый номер ЗУ"), 18},
            {"ObjAdr", QStringLiteral("Адрес ЗУ"), 30}, {"CMCNumber", QStringLiteral("Номер в очереди"), 8},
            {"ApplicantName", QStringLiteral("Заявитель"), 24}, {"ApplicantAdr", QStringLiteral("Адрес заявителя"), 30},
            {"CMC_ID", QStringLiteral("Код карточки очереди"), 8}, {"ResStr", QStringLiteral("Результат операции"), 30}},
        .HiddenFields = {QStringLiteral("ResCode")}};
    return d;
}

// Gives the server call an explicit Null for an empty field, whatever value the field object would
// return in that state.
Variant ValueOrNull(const db::TField& AField)
{
    return AField.IsNull() ? Variant::Null() : AField.Value();
}

} // namespace

// Number "15" with 1 March 2024 gives "№ 15 от 01.03.2024". Without a number the leading space is
// trimmed, leaving "от 01.03.2024"; with neither the result is empty.
QString DistributionDocStr(const QString& ANDoc, const QDate& ADDoc)
{
    QString r = ANDoc.isEmpty() ? QString() : QStringLiteral("№ ") + ANDoc;
    if (ADDoc.isValid())
        r += QStringLiteral(" от ") + ADDoc.toString(QStringLiteral("dd.MM.yyyy"));
    return r.trimmed();
}

// The order matters: the parameter row must exist before the editors are bound to it, Build must
// create the controls before they are used, and the quarters must be loaded before KvartalEdit
// gets them as its list.
TDistributionObjCMCFrm::TDistributionObjCMCFrm(QWidget* AParent)
    : TOrmelForm(AParent)
    , FDS(std::make_unique<db::TDataSource>())
{
    using Self = TDistributionObjCMCFrm;
    setObjectName(QStringLiteral("DistributionObjCMCFrm"));
    setWindowTitle(QStringLiteral("Распределение земельных участков"));
    setMinimumSize(900, 520);
    CDS = std::make_unique<db::TClientDataSet>();
    CDS->SetName(QStringLiteral("CDS"));
    for (const char* f : {"ID", "SpCMCKind_ID", "Kvartal_ID", "Docs_ID", "DocType"})
        CDS->FieldDefs().Add(QString::fromLatin1(f), TFieldType::ftInteger);
    CDS->FieldDefs().Add(QStringLiteral("BegDat"), TFieldType::ftDateTime);
    CDS->FieldDefs().Add(QStringLiteral("NDoc"), TFieldType::ftString, 256);
    CDS->FieldDefs().Add(QStringLiteral("DDoc"), TFieldType::ftDateTime);
    CDS->CreateDataSet();
    // The single row is posted at once, so the editors bound through FDS have a record to work on
    // and the handlers can call Edit on it.
    CDS->Append();
    CDS->FieldByName(QStringLiteral("ID")).SetAsInteger(-999999999);
    CDS->Post();
    FDS->SetDataSet(CDS.get());
    services::OpenDataSetIfClosed(&services::RefBookDataSet(QStringLiteral("SpCMCKindCDS")), false, true);

    const TNode layout = Panel(TLayout::Vertical,
        {
            Panel(TLayout::Form,
                {
                    Field(ORMEL_MEMBER(KindEdit), "SpCMCKind_ID", QStringLiteral("Вид очереди")).List("SpCMCKindCDS"),
                    Field(ORMEL_MEMBER(KvartalEdit), "Kvartal_ID", QStringLiteral("Квартал")),
                    Field(ORMEL_MEMBER(DatEdit), "BegDat", QStringLiteral("Дата")).OfKind(ui::TValueKind::vkDate),
                    Row(QStringLiteral("Документ-основание"),
                        {
                            Custom(ORMEL_MEMBER(DocStrEdit)).WithStretch(1),
                            Button(ORMEL_MEMBER(ChooseDocBtn), QStringLiteral("Выбрать из списка")),
                            Button(ORMEL_MEMBER(ClearDocBtn), QStringLiteral("Очистить")),
                        }),
                }),
            Panel(TLayout::Horizontal, {Button(ORMEL_MEMBER(RunBtn), QStringLiteral(" Выполнить")), Stretch()}),
            Custom(ORMEL_MEMBER(Grid)).WithStretch(1),
            Custom(ORMEL_MEMBER(StatusBar)),
        });
    // Fills the control pointers named in the layout. DocStrEdit is made read-only because its
    // text is composed by UpdateDocStr and is not bound to a field.
    Build(*this, layout, this, FDS.get());
    DocStrEdit->setReadOnly(true);
    CountLabel = new QLabel(QStringLiteral("Участков: 0"), StatusBar);
    StatusBar->addWidget(CountLabel, 1);

    // the quarters: the values of the category of plots given to the queue, the latest first
    KvartalCDS = std::make_unique<TOrmelClientDataSet>();
    {
        // With no matching category the subquery yields null, so the list is simply empty; with
        // several, the one with the smallest ID is used. Descending order by name is what lets
        // Init take the first row as the latest quarter.
        auto t = services::CreateTempDataSet(QStringLiteral(
            "select c.ID, c.Name from SpClassification c where c.SpClassificationCategory_ID = (select min(k.ID) "
            "from SpClassificationCategory k where k.WorkName iLike 'GiveObjectToMemberQueue') order by c.Name desc"));
        KvartalCDS->FieldDefs().Add(QStringLiteral("ID"), TFieldType::ftInteger);
        KvartalCDS->FieldDefs().Add(QStringLiteral("Name"), TFieldType::ftString, 1024);
        KvartalCDS->CreateDataSet();
        // The rows are copied into a dataset the form owns, since the temporary one is freed right
        // after while the lookup needs its list for as long as the window lives.
        for (t->First(); !t->Eof(); t->Next()) {
            KvartalCDS->Append();
            KvartalCDS->FieldByName(QStringLiteral("ID")).SetValue(t->FieldByName(QStringLiteral("ID")).Value());
            KvartalCDS->FieldByName(QStringLiteral("Name")).SetAsString(t->FieldByName(QStringLiteral("Name")).AsString());
            KvartalCDS->Post();
        }
        services::FreeCDS(t);
    }
    KvartalEdit->SetListSource(KvartalCDS.get(), QStringLiteral("ID"), QStringLiteral("Name"));

    ObjCDS = &services::Services().DataSets().ClientDataSet(QStringLiteral("DistributionObjCMCCDS"));
    View = Grid->ActiveView();
    Grid->OrmelProperties().StorageName = PairsDecl().StorageName;
    View->setSelectionBehavior(QAbstractItemView::SelectRows);
    View->setEditTriggers(QAbstractItemView::NoEditTriggers);
    services::SetupGridView(*View);
    auto* painter = new services::TCustomDrawDelegate(View);
    painter->OnCustomDrawCell = [this](const QModelIndex& AIndex, QStyleOptionViewItem& AOption) {
        // The column is looked up for each cell by field name, so the painter doesn't depend on
        // column order. It gives a negative index when there is no such column, and the cell is
        // then drawn as usual.
        const int obj = ui::FindColumnIndexByFieldName(*View, QStringLiteral("Obj_ID"));
        if (obj < 0)
            return;
        // Plots without an entry keep their normal look. Run loads only protocol rows with a
        // status other than 0, so successful plots are among them.
        const auto r = Results.find(AIndex.sibling(AIndex.row(), obj).data(Qt::EditRole).toInt());
        if (r == Results.end())
            return;
        // warnings light yellow, errors light red; the result's text in its column
        AOption.backgroundBrush = QBrush(r->first == 1 ? QColor(0xFF, 0xFF, 0x9D) : QColor(0xFF, 0xD5, 0xD5));
        if (AIndex.column() == ui::FindColumnIndexByFieldName(*View, QStringLiteral("ResStr")))
            AOption.text = r->second;
    };
    View->setItemDelegate(painter);

    // Reload closes the list and posts CDS, which must not happen inside a field's change event;
    // the queued call runs it after the event has finished. FLoading and the visibility test hold
    // it back while Init sets several fields, as Init calls Reload once itself.
    for (const char* f : {"SpCMCKind_ID", "Kvartal_ID", "BegDat"})
        CDS->FieldByName(QString::fromLatin1(f)).OnChange = [this](db::TField&) {
            if (!FLoading && isVisible())
                QMetaObject::invokeMethod(
                    this, [this] { Reload(); }, Qt::QueuedConnection);
        };
    connect(RunBtn, &QPushButton::clicked, this, [this] { Run(); });
    connect(ChooseDocBtn, &QPushButton::clicked, this, [this] { ChooseDocClick(); });
    connect(ClearDocBtn, &QPushButton::clicked, this, [this] { ClearDocClick(); });
    connect(View, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& AIndex) {
        if (!ObjCDS->Active() || ObjCDS->IsEmpty())
            return;
        static const QStringList queueColumns {QStringLiteral("CMCNumber"), QStringLiteral("ApplicantName"),
            QStringLiteral("ApplicantAdr"), QStringLiteral("CMC_ID"), QStringLiteral("ResStr")};
        bool queue = false;
        // A double click on a queue column opens the card of the queue entry, one on any other
        // column the plot's card. A column not found gives a negative index, which can't equal
        // that of a clicked cell.
        for (const QString& f : queueColumns)
            queue = queue || ui::FindColumnIndexByFieldName(*View, f) == AIndex.column();
        const int id = IntOf(ObjCDS, queue ? "CMC_ID" : "Obj_ID");
        if (id != 0)
            services::ShowObjectCard(id, 0, 1);
    });
    UpdateDocStr();
}

TDistributionObjCMCFrm::~TDistributionObjCMCFrm() = default;

// Sets the starting parameters and loads the list. On a new window BegDat is still null, so the
// list stays closed until a date is entered or comes with the chosen document.
bool TDistributionObjCMCFrm::Init(int QueueKind)
{
    FLoading = true;
    CDS->Edit();
    // A kind that is 0, negative or absent from the book leaves the field as it was, so the editor
    // never gets an unknown kind from here.
    if (QueueKind > 0
        && services::RefBookDataSet(QStringLiteral("SpCMCKindCDS")).Locate(QStringLiteral("ID"), Variant(int32_t(QueueKind))))
        CDS->FieldByName(QStringLiteral("SpCMCKind_ID")).SetAsInteger(QueueKind);
    if (!KvartalCDS->IsEmpty()) {
        KvartalCDS->First();
        CDS->FieldByName(QStringLiteral("Kvartal_ID")).SetValue(KvartalCDS->FieldByName(QStringLiteral("ID")).Value());
    }
    CDS->Post();
    FLoading = false;
    Reload();
    return true;
}

// Closes the list and opens it again for the current parameters. With any of the three missing it
// stays closed, the count shows 0 and the run button is disabled.
void TDistributionObjCMCFrm::Reload()
{
    // Disabled before anything else, so the operation can't be started on a list that no longer
    // matches the parameters; it is enabled again at the end if there are rows.
    RunBtn->setEnabled(false);
    ObjCDS->Close();
    // A value still being edited is posted first, so that the parameters are read from a finished
    // record.
    if (CDS->State() == db::dsEdit || CDS->State() == db::dsInsert)
        CDS->Post();
    const db::TField &kind = CDS->FieldByName(QStringLiteral("SpCMCKind_ID")),
                     &q = CDS->FieldByName(QStringLiteral("Kvartal_ID")), &dat = CDS->FieldByName(QStringLiteral("BegDat"));
    if (!kind.IsNull() && !q.IsNull() && !dat.IsNull()) {
        if (auto* c = dynamic_cast<db::TClientDataSet*>(ObjCDS)) {
            const std::pair<const char*, const db::TField*> params[] = {{"Kind", &kind}, {"Kvartal", &q}, {"Dat", &dat}};
            // A parameter the dataset already has gets the new value; a missing one is added, so
            // repeated reloads don't pile up duplicates.
            for (const auto& [name, field] : params) {
                db::TParam* p = c->Params().FindParam(QString::fromLatin1(name));
                (p ? *p : c->Params().Add(QString::fromLatin1(name))).SetValue(field->Value());
            }
        }
        services::RefreshDataSet(ObjCDS, false, 0, false, 0);
        // The columns are laid out once, at the first successful opening, because ApplyListDecl
        // works on the open dataset. Later reloads keep the view's setup.
        if (!FColumnsApplied && ObjCDS->Active()) {
            FColumnsApplied = true;
            View->SetDataSet(ObjCDS);
            ApplyListDecl(PairsDecl(), *View, *ObjCDS);
            View->Loaded();
        }
    }
    const bool any = ObjCDS->Active() && !ObjCDS->IsEmpty();
    RunBtn->setEnabled(any);
    CountLabel->setText(QStringLiteral("Участков: ") + QString::number(ObjCDS->Active() ? ObjCDS->RecordCount() : 0));
}

// Has to be called after each change of the document fields, since nothing else updates the text.
// The clear button follows Docs_ID, not the text, so a document without number and date can be
// cleared too.
void TDistributionObjCMCFrm::UpdateDocStr()
{
    const db::TField& d = CDS->FieldByName(QStringLiteral("DDoc"));
    DocStrEdit->setText(
        DistributionDocStr(CDS->FieldByName(QStringLiteral("NDoc")).AsString(), d.IsNull() ? QDate() : d.AsDateTime().ToQDate()));
    ClearDocBtn->setEnabled(!CDS->FieldByName(QStringLiteral("Docs_ID")).IsNull());
}

void TDistributionObjCMCFrm::ChooseDocClick()
{
    services::ChooseRowDocument(CDS.get(), 0, true);
    // a document with a date gives an empty date its own
    if (!CDS->FieldByName(QStringLiteral("DDoc")).IsNull() && CDS->FieldByName(QStringLiteral("BegDat")).IsNull()) {
        // A date already entered is kept. Setting BegDat here fires its OnChange, so in a visible
        // window the list reloads by itself.
        CDS->Edit();
        CDS->FieldByName(QStringLiteral("BegDat")).SetValue(CDS->FieldByName(QStringLiteral("DDoc")).Value());
        CDS->Post();
    }
    UpdateDocStr();
}

void TDistributionObjCMCFrm::ClearDocClick()
{
    if (CDS->FieldByName(QStringLiteral("Docs_ID")).IsNull()
        || !services::AskYesNo(QStringLiteral("Очистить ссылку на документ-основание?"), services::kIconAsk250, false))
        return;
    CDS->Edit();
    // The link and its copied number and date are cleared together. BegDat stays, even if it was
    // taken from this document.
    for (const char* f : {"Docs_ID", "NDoc", "DDoc"})
        CDS->FieldByName(QString::fromLatin1(f)).Clear();
    CDS->Post();
    UpdateDocStr();
}

// Returns False when a parameter is missing, the list is empty or an exception was caught. True
// means the server call and the reading of its protocol went through; single plots may still have
// warnings or errors.
bool TDistributionObjCMCFrm::Run()
{
    if (CDS->State() == db::dsEdit)
        CDS->Post();
    if (!ObjCDS->Active() || ObjCDS->IsEmpty()) {
        services::ShowError(QStringLiteral("Участки для распределения отсутствуют!"));
        return false;
    }
    struct Need {
        const char* Field;
        const char* Text;
        QWidget* Focus;
    };
    // Checked in this order, and the first gap stops the run: with both quarter and date empty,
    // just the quarter is reported. For the document the focus goes to its choose button, as its
    // text can't be typed.
    for (const Need& n :
        {Need {"SpCMCKind_ID", "Не указан вид очереди!", KindEdit}, Need {"Kvartal_ID", "Не указан квартал!", KvartalEdit},
            Need {"Docs_ID", "Не указан документ-основание!", ChooseDocBtn}, Need {"BegDat", "Не указана дата!", DatEdit}})
        if (CDS->FieldByName(QString::fromLatin1(n.Field)).IsNull()) {
            services::ShowError(QString::fromUtf8(n.Text));
            n.Focus->setFocus();
            return false;
        }
    try {
        auto oper = services::CreateTempDataSet(QStringLiteral("select ID, ProcName from SpMassOper where Code = :Code"), true);
        oper->Params().Add(QStringLiteral("Code")).SetValue(Variant(QString::fromLatin1(kDistributionOperCode)));
        oper->Open();
        if (oper->IsEmpty()) {
            services::FreeCDS(oper);
            throw EOrmelError(
                QStringLiteral("В классификаторе массовых операций отсутствует соответствующая операция!\r\nКод операции \"")
                + QString::fromLatin1(kDistributionOperCode) + QStringLiteral("\"."));
        }
        // Both values are read before the dataset is freed: the ID goes to the journal and the
        // server call, the procedure name to the call alone.
        const int operID = oper->FieldByName(QStringLiteral("ID")).AsInteger();
        const QString proc = oper->FieldByName(QStringLiteral("ProcName")).AsString();
        services::FreeCDS(oper);
        // The journal number links the two halves of the run: it is passed to the server and later
        // selects the protocol rows of this run and no other.
        const int journal = services::NewMassOperJournal(operID);
        // the chosen document's own fields, read from the documents
        auto doc = services::CreateTempDataSet(
            QStringLiteral(
                "select NDoc, DDoc, EndDat, OutNDoc, Name, SpDocNapr_ID, SpDocType_ID, SpDocIst_ID, SpDocState_ID, Prim, "
                "SpDocsTemplate_ID from Docs where ID = :ID"),
            true);
        doc->Params().Add(QStringLiteral("ID")).SetValue(CDS->FieldByName(QStringLiteral("Docs_ID")).Value());
        doc->Open();
        // Gives Null for every field if the document's row isn't found, so the call is still made
        // with its full list of arguments.
        auto d = [&doc](const char* AField) {
            return doc->IsEmpty() ? Variant::Null() : ValueOrNull(doc->FieldByName(QString::fromLatin1(AField)));
        };
        // Passed last in the call and read after it: the server's status and message come back in
        // them.
        Variant status {int32_t(0)}, text {QString()};
        {
            // The block ends the hourglass before a message is shown, so the user doesn't answer a
            // dialog under a wait cursor.
            services::THourGlass hg;
            services::Services().AppServer().Call(QStringLiteral("DistributionObjCMC"), int32_t(services::GetCurrentUserID()),
                int32_t(operID), proc, int32_t(journal), int32_t(0),
                ValueOrNull(CDS->FieldByName(QStringLiteral("SpCMCKind_ID"))),
                ValueOrNull(CDS->FieldByName(QStringLiteral("Kvartal_ID"))),
                ValueOrNull(CDS->FieldByName(QStringLiteral("BegDat"))), d("NDoc"), d("DDoc"), d("EndDat"), d("OutNDoc"),
                d("Name"), d("SpDocNapr_ID"), d("SpDocType_ID"), d("SpDocIst_ID"), d("SpDocState_ID"), d("Prim"), Variant::Null(),
                Variant::Null(), Variant::Null(), d("SpDocsTemplate_ID"), status, text);
        }
        services::FreeCDS(doc);
        const QString said = text.IsEmptyOrNull() ? QString() : text.AsString();
        // A status other than 0 shows the message as a warning but doesn't stop the run, because
        // the protocol must still be read to mark the plots concerned.
        if (!status.IsEmptyOrNull() && status.AsInteger() != 0)
            services::ShowWarning(said);
        else
            services::ShowInfo(said);
        // The list is reloaded first to show what the operation changed; then the old results give
        // way to those of this journal.
        Reload();
        Results.clear();
        auto protocol = services::CreateTempDataSet(
            QStringLiteral(
                "select Key_ID, SpOperStatus_ID, Prim from MassOperProtocol where SpOperStatus_ID <> 0 and MassOper_ID = :ID"),
            true);
        protocol->Params().Add(QStringLiteral("ID")).SetValue(Variant(int32_t(journal)));
        protocol->Open();
        // Key_ID is used as the key that the painter compares with Obj_ID. The status picks the
        // colour, 1 for yellow and any other for red, and Prim becomes the text of the result
        // column.
        for (protocol->First(); !protocol->Eof(); protocol->Next())
            Results.insert(protocol->FieldByName(QStringLiteral("Key_ID")).AsInteger(),
                {protocol->FieldByName(QStringLiteral("SpOperStatus_ID")).AsInteger(),
                    protocol->FieldByName(QStringLiteral("Prim")).AsString()});
        services::FreeCDS(protocol);
        if (ObjCDS->Active())
            ObjCDS->First();
        // Results is not part of the dataset, so filling it repaints nothing; the view has to be
        // told to draw its cells again.
        View->viewport()->update();
        return true;
    } catch (const std::exception& e) {
        services::ShowError(QStringLiteral("Ошибка выполнения операции!\r\n\r\n") + QString::fromUtf8(e.what()));
        return false;
    }
}

} // namespace ormel::client::details
