/*
 * Records an object's entry into and exit from the treasury or the off-balance account by editing
 * its right-holder rows in client datasets. A card reaches it through the hook set at the end:
 * RunCardKaznaMaster gathers the card's details, ShowKaznaOwnersMaster checks rights, creates or
 * finds the period row and runs the window, and OkBtnClick checks the input and adjusts the
 * neighbouring holders. The mode steers it all: 11 includes, 12 excludes, 2 edits, 1 and 7 only
 * show. Rows are identified by ID because scans and checks move the shared cursor. Save points
 * taken before the first edit let a cancel or an error undo the run.
 */
#include "client/details/owners/KaznaOwnersMasterForm.h"
#include "client/details/owners/OwnerForm.h"

#include "client/forms/CardForm.h"
#include "client/forms/CardOperationHooks.h"
#include "client/forms/FieldValues.h"
#include "client/foundation/DSUnit.h"
#include "client/services/core/CardInterfaces.h"
#include "client/services/core/CheckSupport.h"
#include "client/services/core/Constants.h"
#include "client/services/core/DetailRows.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/Services.h"
#include "client/services/core/SystemConsts.h"
#include "client/services/data/CardServices.h"
#include "client/services/data/ChoiceCopies.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/data/ObjectRecords.h"
#include "client/services/data/RecordLookups.h"
#include "client/services/data/RefBookRows.h"
#include "client/services/data/TempDataSets.h"
#include "client/services/openers/CardOpeners.h"
#include "client/services/openers/DocumentChooser.h"
#include "client/services/openers/SprOpeners.h"
#include "client/services/rights/Adm.h"
#include "client/services/rights/ReestrMenu.h"
#include "core/OrmelError.h"
#include "db/ClientDataSet.h"
#include "db/DataSet.h"
#include "db/DataSource.h"
#include "shared/OrmelBaseDataSet.h"
#include "ui/DBMemoForm.h"
#include "ui/DataEditor.h"
#include "ui/OrmelEditors.h"

#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <cmath>

namespace ormel::client::details {

namespace {

using forms::IntOf;
using forms::TextOf;
using namespace forms;

// Day numbers used in comparisons in place of missing dates, so that a holder without a beginning
// sorts before real ones and one without an end runs past them.
constexpr double kEmptyBeg = 2; // 01.01.1900
constexpr double kEmptyEnd = 65382; // 01.01.2079
constexpr double kLastBalStart = 1; // 31.12.1899: earlier than any begin
// Sums are floating point; differences below this are treated as rounding, not as money.
constexpr double kEps = 0.00001;

const QStringList kYesCancel {QStringLiteral("Да"), QStringLiteral("Отмена")};
const QStringList kGoOnCancel {QStringLiteral("Продолжить"), QStringLiteral("Отмена")};

// Returns the field even when its value is null, so callers must test IsNull before reading a date
// or a number.
db::TField* FieldOf(db::TDataSet* ADataSet, const char* AName)
{
    return ADataSet ? ADataSet->FindField(QString::fromLatin1(AName)) : nullptr;
}

// A date of 1900 or earlier is no date.
bool EmptyDate(const db::TField* AField)
{
    return !AField || AField->IsNull() || AField->AsDateTime().ToQDate().year() <= 1900;
}

// Cuts off the time so that periods compare by whole days. The caller picks the substitute, and
// with it the side on which a missing date falls.
double DayOr(const db::TField* AField, double AEmpty)
{
    return EmptyDate(AField) ? AEmpty : std::floor(AField->AsDateTime().Value());
}

// Null reads as 0; where "not given" and "zero" must differ, the caller tests IsNull itself, as
// residualAbove does.
double Money(db::TDataSet* ADataSet, const char* AName)
{
    const db::TField* f = FieldOf(ADataSet, AName);
    return f && !f->IsNull() ? f->AsFloat() : 0.0;
}

// Starts an edit when needed but doesn't post. A dataset without the field is skipped silently,
// since registers may differ in their columns.
void Put(db::TDataSet* ADataSet, const char* AName, const Variant& AValue)
{
    if (db::TField* f = FieldOf(ADataSet, AName)) {
        EditDataSet(ADataSet);
        f->SetValue(AValue);
    }
}

QString DayText(double ADay)
{
    return TDateTime(ADay).ToQDate().toString(QStringLiteral("dd.MM.yyyy"));
}

// Rows scanned with the controls and events off, the cursor given back.
class TScan {
public:
    explicit TScan(db::TDataSet* ADataSet)
        : FDataSet(ADataSet)
        , FBase(dynamic_cast<shared::IOrmelBaseDataSet*>(ADataSet))
        , FBookmark(ADataSet->GetBookmark())
    {
        // With the extended interface the dataset's events are silenced too, so moving through the
        // rows doesn't trigger handlers meant for the user's own moves.
        FBase ? FBase->DisableControlsAndEvents() : ADataSet->DisableControls();
    }
    ~TScan()
    {
        // The bookmarked row may have been deleted during the scan. Errors are swallowed because
        // an exception leaving a destructor during unwinding would end the program.
        try {
            if (FDataSet->BookmarkValid(FBookmark))
                FDataSet->GotoBookmark(FBookmark);
        } catch (const std::exception&) {
        }
        // Comes after the cursor is back, so the controls don't show the scan's last row.
        FBase ? FBase->EnableControlsAndEvents() : FDataSet->EnableControls();
    }

private:
    db::TDataSet* FDataSet;
    shared::IOrmelBaseDataSet* FBase;
    db::TBookmark FBookmark;
};

// A subject's name and the transfer level of its kind of ownership.
struct TSubject {
    // Tells an unknown ID from a subject whose name is empty.
    bool Found = false;
    QString Name;
    // 0 when the subject has no kind of ownership or that kind has no level.
    int KOSGU = 0;
};
TSubject SubjectOf(int AID)
{
    TSubject s;
    if (AID == 0)
        return s;
    try {
        const QString name = services::GetSQLStr(
            QStringLiteral("select Name from UrFiz where ID = :ID"), {{QStringLiteral("ID"), Variant(int32_t(AID))}});
        const int vidSob = services::GetSQLInt(QStringLiteral("select coalesce(SpVidSob_ID, 0) from UrFiz where ID = :ID"),
            {{QStringLiteral("ID"), Variant(int32_t(AID))}});
        // Asked as a count of its own, because an empty name doesn't prove that the subject is
        // missing. If the level query below fails, the subject still counts as found, with level
        // 0.
        s.Found = services::GetSQLInt(QStringLiteral("select count(*) from UrFiz where ID = :ID"),
                      {{QStringLiteral("ID"), Variant(int32_t(AID))}})
            > 0;
        s.Name = name;
        if (vidSob != 0)
            s.KOSGU = services::GetSQLInt(QStringLiteral("select coalesce(buhSpKOSGU_ID, 0) from SpVidSob where ID = :ID"),
                {{QStringLiteral("ID"), Variant(int32_t(vidSob))}});
    } catch (const std::exception&) {
    }
    return s;
}

// A row the object shows from the building it is in: not the object's own.
bool LinkedRow(db::TDataSet* AOwners)
{
    const db::TField* f = FieldOf(AOwners, "Linked");
    return f && !f->IsNull() && f->AsInteger() != 0;
}

// Callers take 0 as a failure to get an ID and give up before adding a row.
int NewOwnersID()
{
    return services::GetGenValue(QStringLiteral("Owners"), true);
}

} // namespace

// Finds the two link datasets by name, those of the inclusion and of the exclusion document.
// Either result stays null when nothing matches or the owners aren't a client dataset, so callers
// must expect null.
void OwnerDocLinks(db::TDataSet* AOwners, db::TDataSet*& ALinks, db::TDataSet*& AOutLinks)
{
    ALinks = AOutLinks = nullptr;
    auto* cds = dynamic_cast<db::TClientDataSet*>(AOwners);
    if (!cds)
        return;
    // the rows' document links are their nested details, or in a working copy its details that follow the row
    for (db::TClientDataSet* n : cds->NestedDataSets()) {
        const QString field = n->DataSetField() ? n->DataSetField()->FieldName() : n->Name();
        if (field.contains(QLatin1String("DOL"), Qt::CaseInsensitive))
            AOutLinks = n;
        else if (field.contains(QLatin1String("DL"), Qt::CaseInsensitive))
            ALinks = n;
    }
    // This pass fills only what the nested datasets left empty.
    for (db::TDataSet* d : cds->GetDetailDataSets()) {
        // a copy's name begins with the name of the data module's dataset it copies
        const QString name = d->Name();
        if (!AOutLinks && name.contains(QLatin1String("DOLCDS"), Qt::CaseInsensitive))
            AOutLinks = d;
        else if (!ALinks && name.contains(QLatin1String("DLCDS"), Qt::CaseInsensitive))
            ALinks = d;
    }
}

// One link dataset serves many owner rows and may still stand at another, so this is called with
// the row's ID before its links are chosen or copied.
void OpenOwnerLinks(db::TDataSet* ALinks, int AOwnerRow)
{
    services::FollowMasterRow(ALinks, QStringLiteral("Owners_ID"), AOwnerRow);
}

namespace {

// The owner row has the document among its links. The links read may be another row's, kept for their changes
// until the card saves them: then the row's own stored links are asked for.
bool OwnerHasLink(db::TDataSet* AOwnerLinks, const char* ATable, int AOwnerRow, const Variant& ADoc)
{
    {
        // Rows in memory come first, since they include links added in this session and not yet
        // stored.
        services::TDataSetWalk walk(AOwnerLinks);
        for (AOwnerLinks->First(); !AOwnerLinks->Eof(); AOwnerLinks->Next())
            if (IntOf(AOwnerLinks, "Owners_ID") == AOwnerRow && IntOf(AOwnerLinks, "Docs_ID") == ADoc.AsInteger())
                return true;
    }
    // Only a standalone dataset has an Owners_ID parameter. If it was read for row 7 and row 9 is
    // asked about, the miss above proves nothing and the table is queried; if it was read for row
    // 9, the miss is final.
    auto* c = dynamic_cast<db::TClientDataSet*>(AOwnerLinks);
    const db::TParam* p = c && !c->DataSetField() ? c->Params().FindParam(QStringLiteral("Owners_ID")) : nullptr;
    if (!p || (!p->Value().IsEmptyOrNull() && p->Value().AsInteger() == AOwnerRow))
        return false; // the row's own links are the ones read
    // A table name can't be a bound parameter, so it is put into the query text; the IDs are
    // bound.
    return services::GetSQLInt(
               QStringLiteral("select count(*) from %1 where Owners_ID = :O and Docs_ID = :D").arg(QLatin1String(ATable)),
               {{QStringLiteral("O"), Variant(int32_t(AOwnerRow))}, {QStringLiteral("D"), Variant(int32_t(ADoc.AsInteger()))}})
        > 0;
}

} // namespace

// Gives an owner row the object's document links it doesn't have yet; a second run adds nothing.
// AGenerator serves both as the generator's name and as the link table's name, so the two must
// match. With nothing to copy the result is true; false means that no ID was obtained, and links
// added before that remain. The cursor of AObjLinks is left at the end.
bool CopyLinksToOwner(db::TDataSet* AObjLinks, db::TDataSet* AOwnerLinks, const char* AGenerator, int AOwnerRow)
{
    if (!AObjLinks || !AObjLinks->Active() || !AOwnerLinks)
        return true;
    OpenOwnerLinks(AOwnerLinks, AOwnerRow);
    if (!AOwnerLinks->Active())
        AOwnerLinks->Open();
    for (AObjLinks->First(); !AObjLinks->Eof(); AObjLinks->Next()) {
        const Variant doc = AObjLinks->FieldByName(QStringLiteral("Docs_ID")).Value();
        // Links without a document are skipped, and so are repeated documents: one appended
        // earlier in this loop is already found among the rows in memory.
        if (doc.IsEmptyOrNull() || OwnerHasLink(AOwnerLinks, AGenerator, AOwnerRow, doc))
            continue;
        // The ID is taken before Append, so a failure leaves no half-filled row behind.
        const int id = services::GetGenValue(QString::fromLatin1(AGenerator), true);
        if (id == 0)
            return false;
        AOwnerLinks->Append();
        // The identity fields are left out of the copy: the link gets its own ID and the owner
        // row's key below.
        services::CopyRecordFields(AObjLinks, AOwnerLinks, false, false, false, false, QStringLiteral("ID;Key_ID;LastAccess"));
        AOwnerLinks->FieldByName(QStringLiteral("ID")).SetAsInteger(id);
        AOwnerLinks->FieldByName(QStringLiteral("Owners_ID")).SetAsInteger(AOwnerRow);
        AOwnerLinks->Post();
    }
    return true;
}

// -- the entry ------------------------------------------------------------------------------------------

bool ShowKaznaOwnersMaster(db::TDataSet* AObjCDS, int AReestr, TKaznaZabalansKind AKind, db::TDataSet* ADocsOutLinkCDS,
    db::TDataSet* ADocsLinkCDS, db::TDataSet* AOwnersCDS, db::TDataSet* ADocCDS, db::TDataSet* ACostCDS, int AInitDocID,
    int AMode)
{
    // There are two ways back: datasets open at the start return to their save points, while link
    // datasets still closed then have none and drop their pending changes instead.
    std::vector<std::pair<db::TClientDataSet*, int>> saved;
    std::vector<db::TClientDataSet*> linksOpenedLater;
    bool pointsTaken = false, ok = false;
    // every row appended, chosen or edited goes with a cancel
    auto GiveBack = [&] {
        for (auto& [cds, point] : saved) {
            if (cds->State() == db::dsEdit || cds->State() == db::dsInsert)
                cds->Cancel();
            cds->SetSavePoint(point);
        }
        // the links of a working copy are read for the row chosen: all they hold is of this run
        for (db::TClientDataSet* cds : linksOpenedLater)
            if (cds->Active())
                cds->CancelUpdates();
    };
    try {
        // Edits begun before this operation are posted before the save points are taken, so a
        // cancel here doesn't undo them.
        PostDataSetWithDetails(AOwnersCDS);
        if (ACostCDS && ACostCDS->Active())
            PostDataSetWithDetails(ACostCDS);
        const bool inKind = (AMode == 11 || AMode == 12) && IsKaznaKindOwner(AOwnersCDS, AKind);
        // The right asked for follows the mode: 91 for inclusion, 92 for exclusion, 94 for
        // editing, 93 for the other modes.
        const int oper = AMode == 2 ? 94 : AMode == 11 ? 91 : AMode == 12 ? 92 : 93;
        services::TRightQuestion q;
        // -1 says that the object's dataset has no such field.
        q.SpBase_ID = FieldOf(AObjCDS, "SpBase_ID") ? IntOf(AObjCDS, "SpBase_ID") : -1;
        q.SpReestr_ID = services::GetDataSetReestrID(AObjCDS, AReestr);
        q.AdmSpMainOper_ID = oper;
        q.SpState_ID = IntOf(AObjCDS, "SpState_ID");
        services::TRightAsk ask;
        ask.ShowMessage = false;
        ask.Kazna = inKind ? QStringLiteral("Y") : QStringLiteral("N");
        // A refusal is silent, as ShowMessage is off. Nothing has been added or changed by the
        // operation itself at this point, so there is nothing to roll back.
        if (!services::AdmUserCan(q, ask))
            return false;
        const bool kazna = AKind == kzKazna;
        // Errors thrown here reach the handler below, which shows the text as a warning, and the
        // function returns false.
        if (AMode == 11 && inKind)
            throw EOrmelError(kazna
                    ? QStringLiteral("Невозможно включить объект в казну, так как он уже находится в казне.")
                    : QStringLiteral(
                        "Невозможно поставить объект на забалансовый учет, так как он уже находится на забалансовом учете."));
        if (AMode == 12 && !inKind)
            throw EOrmelError(kazna ? QStringLiteral("Невозможно исключить объект из казны, так как он не находится в казне.")
                                    : QStringLiteral("Невозможно снять объект с забалансового учета, так как он не состоит на "
                                                     "забалансовом учете."));
        // Any other mode ends after the right check with true and no window.
        if (AMode != 1 && AMode != 2 && AMode != 7 && AMode != 11 && AMode != 12)
            return true;
        // Detail datasets that are closed or aren't client datasets get no save point.
        for (db::TDataSet* ds : {AObjCDS, AOwnersCDS, ACostCDS, ADocsLinkCDS, ADocsOutLinkCDS})
            if (auto* cds = dynamic_cast<db::TClientDataSet*>(ds); cds && cds->Active())
                saved.push_back({cds, cds->SavePoint()});
        for (db::TDataSet* ds : {ADocsLinkCDS, ADocsOutLinkCDS})
            if (auto* cds = dynamic_cast<db::TClientDataSet*>(ds); cds && !cds->Active())
                linksOpenedLater.push_back(cds);
        // From here on a failure must roll back; before this point the function has added no row.
        pointsTaken = true;

        const int type = KaznaOwnerTypeOfKind(AKind), subject = KaznaOwnerOfKind(AKind);
        int initDoc = AInitDocID;
        // Offers the document choice ahead of the window. The chosen document replaces initDoc, so
        // the window's own choosers start from it.
        auto chooseDoc = [&](db::TDataSet* ALinks, const char* AField, const char* ALinkTable) {
            services::TChooseDocument a;
            a.EditMode = 2;
            a.Owner = AObjCDS; // the documents are the object's, the links the period row's
            a.Master = AOwnersCDS;
            a.Docs = ADocCDS;
            a.Reestr = AReestr;
            a.InitID = initDoc;
            a.IDField = QString::fromLatin1(AField);
            a.NumberField = QStringLiteral("NDoc");
            a.DateField = QStringLiteral("DDoc");
            a.Links = ALinks;
            // Depends on the cursor: the period row must already be appended or located, or the
            // link would go to another owner row.
            OpenOwnerLinks(ALinks, IntOf(AOwnersCDS, "ID"));
            a.LinkKeyField = QStringLiteral("Owners_ID");
            a.LinkGenerator = QString::fromLatin1(ALinkTable);
            a.ForKeyID = IntOf(AObjCDS, "ID");
            // a chooser that cannot open leaves the document to the window's button
            try {
                if (const int id = services::ChooseDocument(a))
                    initDoc = id;
            } catch (const std::exception&) {
            }
        };
        // Inclusion creates the period row before the window opens, so the window edits a real row
        // with an ID that links can refer to. A cancel removes it through the save point.
        if (AMode == 11) {
            const int id = NewOwnersID();
            if (id == 0)
                throw EOrmelError(QStringLiteral("Ошибка получения идентификатора записи"));
            AOwnersCDS->Append();
            Put(AOwnersCDS, "ID", Variant(int32_t(id)));
            Put(AOwnersCDS, "Key_ID", Variant(int32_t(IntOf(AObjCDS, "ID"))));
            Put(AOwnersCDS, "SpOwnerType_ID", Variant(int32_t(type)));
            Put(AOwnersCDS, "SpOwner_ID", Variant(int32_t(subject)));
            Put(AOwnersCDS, "OwnerName", Variant(KaznaKindCaption(AKind)));
            // Defaults from the settings, for the treasury only; 0 means that the setting is not
            // filled in and the field is left alone.
            if (kazna) {
                if (const int vidSob = services::SystemConsts().SpVidSob_ID_ForKazna_And_Bal)
                    Put(AOwnersCDS, "SpVidSob_ID", Variant(int32_t(vidSob)));
                if (const int hozVed
                    = services::ReadConstValue(QStringLiteral("SpHozVed_ID_ForKazna"), QStringLiteral("0")).toInt())
                    Put(AOwnersCDS, "SpHozVed_ID", Variant(int32_t(hozVed)));
            }
            chooseDoc(ADocsLinkCDS, "Docs_ID", "OwnersDocsLink");
        }
        if (AMode == 12) {
            // Looks for the holder row of the type valid now and then compares the subject: for
            // the treasury the type is shared with ordinary balance holders, so finding a row
            // isn't enough.
            if (services::LocateActualRow(AOwnersCDS, QStringLiteral("SpOwnerType_ID"), Variant(int32_t(type)))
                && IntOf(AOwnersCDS, "SpOwner_ID") == subject)
                chooseDoc(ADocsOutLinkCDS, "DocsOut_ID", "OwnersDocsOutLink");
            else
                throw EOrmelError(kazna ? QStringLiteral("Невозможно завершить операцию, так как не найдена информация по "
                                                         "нахождению объекта в казне на настоящий момент.")
                                        : QStringLiteral("Невозможно завершить операцию, так как не найдена информация по "
                                                         "нахождению объекта на забалансовом учете на настоящий момент."));
        }
        // If the cursor already stands on a period of this subject, that row is used, so a past
        // period can be opened by selecting it. Otherwise the row valid now is tried, and without
        // one the operation stops.
        if (AMode != 11 && IntOf(AOwnersCDS, "SpOwner_ID") != subject
            && !(services::LocateActualRow(AOwnersCDS, QStringLiteral("SpOwnerType_ID"), Variant(int32_t(type)))
                && IntOf(AOwnersCDS, "SpOwner_ID") == subject))
            throw EOrmelError(kazna ? QStringLiteral("Невозможно завершить операцию, так как не найдена информация по нахождению "
                                                     "объекта в казне.\r\nУкажите информацию по нахождению объекта в казне (в "
                                                     "списке субъектов права) и повторите операцию.")
                                    : QStringLiteral("Невозможно завершить операцию, так как не найдена информация по нахождению "
                                                     "объекта на забалансовом учете.\r\nУкажите информацию по нахождению объекта "
                                                     "на забалансовом учете (в списке субъектов права) и повторите операцию."));
        TKaznaOwnersMasterFrm form;
        form.Init(AObjCDS, AReestr, AKind, AMode, initDoc, ACostCDS, ADocCDS, AOwnersCDS, ADocsLinkCDS, ADocsOutLinkCDS);
        ok = form.exec() == QDialog::Accepted;
        // Cancelling undoes the edits, yet the function still returns true: the result says that
        // the operation ran, not that anything was changed.
        if (!ok)
            GiveBack();
        return true;
    } catch (const EAbort&) {
    } catch (const std::exception& e) {
        services::ShowWarning(QStringLiteral("Ошибка выполнения операции\r\n\r\n") + QString::fromUtf8(e.what()));
    }
    // Reached after an exception, including an EAbort, which shows no message. Both ways back are
    // used here as for a cancel.
    if (pointsTaken && !ok)
        GiveBack();
    return false;
}

// Works on the card's own detail datasets, creating those the card hasn't opened yet, so the edits
// become part of the card's pending changes. Returns false when the owners can't be opened or the
// operation didn't run.
bool RunCardKaznaMaster(forms::TCardForm& ACard, TKaznaZabalansKind AKind, int AMode)
{
    db::TDataSet* owners = ACard.DetailDataSet(QStringLiteral("Owners"));
    if (!owners)
        owners = ACard.CreateDetailDataSet(&services::Services().DataSets().DataSet(QStringLiteral("OwnerKaznaCDS_")),
            QStringLiteral("Owners"), &ACard, true, true, true, ACard.Mode(), false);
    db::TDataSet* costs = ACard.DetailDataSet(QStringLiteral("Cost"));
    if (!costs)
        costs = ACard.CreateDetailDataSet(&services::Services().DataSets().DataSet(QStringLiteral("CostCDS_")),
            QStringLiteral("Cost"), &ACard, true, true, true, ACard.Mode(), false);
    db::TDataSet* docs = ACard.DetailDataSet(QStringLiteral("Docs"));
    // a card without its documents page: the object's documents as the card's rows
    if (!docs)
        docs = ACard.CreateDetailDataSet(&services::Services().DataSets().DataSet(QStringLiteral("DocCDS_")),
            QStringLiteral("Docs"), &ACard, true, true, true, ACard.Mode(), false);
    const Variant key(int32_t(IntOf(ACard.CDS, "ID")));
    // Details not yet read are loaded by the object's ID; ones already open are left as they are,
    // with their unsaved rows.
    for (db::TDataSet* rows : {owners, costs, docs})
        if (rows && !rows->Active())
            services::OpenDataSetWithParam(rows, key, QStringLiteral("Key_ID"), true, true);
    if (!owners || !owners->Active())
        return false;
    db::TDataSet *links = nullptr, *outLinks = nullptr;
    OwnerDocLinks(owners, links, outLinks);
    const bool done = ShowKaznaOwnersMaster(
        ACard.CDS, ACard.OrmelProperties().Reestr(), AKind, outLinks, links, owners, docs, costs, ACard.TekEditDocID, AMode);
    if (done && AMode != 1 && AMode != 7) {
        // The flag is worked out again from the holder rows, not from how the window was closed,
        // so a cancelled run gives the old value. An inclusion dated in the future gives "N",
        // because only rows valid today count.
        const QString flag = IsKaznaKindOwner(owners, AKind) ? QStringLiteral("Y") : QStringLiteral("N");
        // the treasury flag shown is worked out from the stored one
        const char* field = AKind == kzKazna ? "OldInKazna" : "InZabalans";
        // written only when it moves: a cancelled run leaves nothing on the card to save
        if (TextOf(ACard.CDS, field) != flag) {
            Put(ACard.CDS, field, Variant(flag));
            // the card's commands follow the object's new place
            if (ACard.isVisible())
                ACard.ReInitCanCard(true);
        }
    }
    return done;
}

// -- the window -----------------------------------------------------------------------------------------

const TDialogDecl& TKaznaOwnersMasterFrm::Declaration()
{
    using Self = TKaznaOwnersMasterFrm;
    // Built once, at the first call, and shared by later windows. The captions are those of the
    // treasury; Init rewords them for the off-balance account.
    static const TDialogDecl d = [] {
        TDialogDecl c;
        c.Caption = QStringLiteral("Движение объекта в казне");
        c.OkCaption = QStringLiteral("Выполнить");
        c.CancelCaption = QStringLiteral("Отменить");
        c.MinWidth = 620;
        // The document line is a plain edit without a field, because its text is put together from
        // number and date by RefreshDocText.
        auto docRow = [](TMemberRef AEdit, TMemberRef AChoose, TMemberRef ADelete) {
            return Row(QStringLiteral("Документ"),
                {
                    Custom(std::move(AEdit)).WithStretch(1),
                    Button(std::move(AChoose), QStringLiteral("...")).WithHint(QStringLiteral("Привязать документ")),
                    Button(std::move(ADelete), QStringLiteral("X")).WithHint(QStringLiteral("Удалить привязку к документу")),
                });
        };
        // The sums are read-only: they change through the button, which writes the sum together
        // with the ID of the cost it comes from, so the two stay in step.
        auto money = [](TMemberRef ABtn, const QString& ACaption, TMemberRef ASum, const char* AField) {
            return Row(QString(), {Button(std::move(ABtn), ACaption), Field(std::move(ASum), AField).ReadOnly().WithStretch(1)});
        };
        // The exclusion group holds two panels, one for a transfer and one for a write-off;
        // ShowExclusionKind shows one at a time.
        c.Body = {
            Group(ORMEL_MEMBER(InGroupBox), QStringLiteral("Информация о ВКЛЮЧЕНИИ в казну"), TLayout::Vertical,
                {
                    docRow(ORMEL_MEMBER(DocsInEdit), ORMEL_MEMBER(DocsInChooseBtn), ORMEL_MEMBER(DocsInDeleteBtn)),
                    Field(ORMEL_MEMBER(DatInDbEdit), "BegDat", QStringLiteral("Дата включения"))
                        .OfKind(ui::TValueKind::vkDate)
                        .CaptionAs(ORMEL_MEMBER(DatInLabel)),
                    money(
                        ORMEL_MEMBER(BalInBtn), QStringLiteral("Балансовая стоимость"), ORMEL_MEMBER(BalInSumDBEdit), "BalInSum"),
                    money(
                        ORMEL_MEMBER(OstInBtn), QStringLiteral("Остаточная стоимость"), ORMEL_MEMBER(OstInSumDBEdit), "OstInSum"),
                    Field(ORMEL_MEMBER(BalInDatDBEdit), "BalInDat", QStringLiteral("на дату"))
                        .OfKind(ui::TValueKind::vkDate)
                        .ReadOnly(),
                    Row(QString(),
                        {
                            Button(ORMEL_MEMBER(OwnersInBtn), QStringLiteral("C баланса")),
                            Custom(ORMEL_MEMBER(BalInIDEdit)),
                            Custom(ORMEL_MEMBER(BalINNameEdit)).WithStretch(1),
                        }),
                    Field(ORMEL_MEMBER(KOSGUInDBLEdit), "buhSpKOSGUIN_ID", QStringLiteral("Уровень передачи/КОСГУ"))
                        .List("buhSpKOSGUCDS"),
                }),
            Group(ORMEL_MEMBER(OutGroupBox), QStringLiteral("Информация об ИСКЛЮЧЕНИИ из казны"), TLayout::Vertical,
                {
                    docRow(ORMEL_MEMBER(DocsOutEdit), ORMEL_MEMBER(DocsOutChooseBtn), ORMEL_MEMBER(DocsOutDeleteBtn)),
                    Field(ORMEL_MEMBER(DatOutDBEdit), "EndDat", QStringLiteral("Дата исключения"))
                        .OfKind(ui::TValueKind::vkDate)
                        .CaptionAs(ORMEL_MEMBER(DatOutLabel)),
                    money(ORMEL_MEMBER(BalOutBtn), QStringLiteral("Балансовая стоимость"), ORMEL_MEMBER(BalOutSumDBEdit),
                        "BalOutSum"),
                    money(ORMEL_MEMBER(OstOutBtn), QStringLiteral("Остаточная стоимость"), ORMEL_MEMBER(OstOutSumDBEdit),
                        "OstOutSum"),
                    Field(ORMEL_MEMBER(BalOutDatDBEdit), "BalOutDat", QStringLiteral("на дату"))
                        .OfKind(ui::TValueKind::vkDate)
                        .ReadOnly(),
                    Row(QString(),
                        {
                            Button(ORMEL_MEMBER(BalOutCB), QStringLiteral("Передача на баланс")),
                            Button(ORMEL_MEMBER(SpisOutCB), QStringLiteral("Списание")),
                            Stretch(),
                        }),
                    Panel(ORMEL_MEMBER(BalOutPanel), TLayout::Vertical,
                        {
                            Row(QString(),
                                {
                                    Button(ORMEL_MEMBER(OwnersOutBtn), QStringLiteral("Передано на баланс ")),
                                    Custom(ORMEL_MEMBER(BalOutIDEdit)),
                                    Custom(ORMEL_MEMBER(BalOutNameEdit)).WithStretch(1),
                                }),
                            Field(ORMEL_MEMBER(KOSGUOutDBLEdit), "buhSpKOSGUOUT_ID", QStringLiteral("Уровень передачи/КОСГУ"))
                                .List("buhSpKOSGUCDS"),
                        }),
                    Panel(ORMEL_MEMBER(SpisOutPanel), TLayout::Vertical,
                        {
                            Row(QString(),
                                {
                                    Button(ORMEL_MEMBER(ArhReasonBtn), QStringLiteral("Причина списания")),
                                    Field(ORMEL_MEMBER(ArhReasonDBLEdit), "SpArhReason_ID").List("SpArhReasonCDS").WithStretch(1),
                                }),
                            Custom(ORMEL_MEMBER(SpisNoteLabel)),
                        }),
                }),
            Group(ORMEL_MEMBER(CommonGroupBox), QStringLiteral("Общая информация"), TLayout::Vertical,
                {
                    Row(QStringLiteral("Доля"),
                        {
                            Field(ORMEL_MEMBER(DoljaUPDbEdit), "Dolja_Up").ReadOnly(),
                            Label(QStringLiteral("/")),
                            Field(ORMEL_MEMBER(DoljaDownDBEdit), "Dolja_Down").ReadOnly(),
                        }),
                }),
        };
        return c;
    }();
    return d;
}

TKaznaOwnersMasterFrm::TKaznaOwnersMasterFrm(QWidget* AParent)
    : TDialogForm(Declaration(), AParent)
    , FObjDS(std::make_unique<db::TDataSource>())
{
    setObjectName(QStringLiteral("KaznaOwnersMasterFrm"));
    // The members used below are set while the form is built, so this has to come first.
    BuildForm();
    // BalOutIDEdit is missing from this list because a holder's code may be typed there; Init
    // decides whether it is open.
    for (QLineEdit* e : {DocsInEdit, DocsOutEdit, BalINNameEdit, BalOutNameEdit, BalInIDEdit})
        e->setReadOnly(true);
    BalInIDEdit->setMaximumWidth(90);
    BalOutIDEdit->setMaximumWidth(90);
    SpisNoteLabel->setWordWrap(true);
    SpisNoteLabel->setStyleSheet(QStringLiteral("background-color: #ffffc0; padding: 4px;"));
    SpisNoteLabel->setText(QStringLiteral("При списании объект автоматически сдается в архив (присваивается статус "
                                          "\"Архивный\").\nДата сдачи в архив - дата исключения из казны (списания)\nПричина "
                                          "сдачи в архив - причина списания"));
    // The share and the archive reason belong to the object's record, not to the owner row, so
    // these editors are moved to the second data source.
    for (ui::TOrmelDataEditor* e : {DoljaUPDbEdit, DoljaDownDBEdit})
        e->SetDataSource(FObjDS.get());
    ArhReasonDBLEdit->SetDataSource(FObjDS.get());
    QObject::connect(DocsInChooseBtn, &QPushButton::clicked, this, [this] { DocChooseClick(false); });
    QObject::connect(DocsOutChooseBtn, &QPushButton::clicked, this, [this] { DocChooseClick(true); });
    QObject::connect(DocsInDeleteBtn, &QPushButton::clicked, this, [this] { DocDeleteClick(false); });
    QObject::connect(DocsOutDeleteBtn, &QPushButton::clicked, this, [this] { DocDeleteClick(true); });
    QObject::connect(BalInBtn, &QPushButton::clicked, this, [this] { BalInBtnClick(); });
    QObject::connect(OstInBtn, &QPushButton::clicked, this, [this] { OstInBtnClick(); });
    QObject::connect(BalOutBtn, &QPushButton::clicked, this, [this] { BalOutBtnClick(); });
    QObject::connect(OstOutBtn, &QPushButton::clicked, this, [this] { OstOutBtnClick(); });
    QObject::connect(BalOutCB, &QRadioButton::clicked, this, [this] { BalOutCBClick(); });
    QObject::connect(SpisOutCB, &QRadioButton::clicked, this, [this] { SpisOutCBClick(); });
    // Checks the code once it is complete, not at each typed digit.
    QObject::connect(BalOutIDEdit, &QLineEdit::editingFinished, this, [this] { BalOutIDEditPropertiesValidate(); });
    QObject::connect(OwnersInBtn, &QPushButton::clicked, this, [this] { OwnersInBtnClick(); });
    QObject::connect(OwnersOutBtn, &QPushButton::clicked, this, [this] { OwnersOutBtnClick(); });
    QObject::connect(ArhReasonBtn, &QPushButton::clicked, this, [this] { ArhReasonBtnClick(); });
    // QLineEdit has no double-click signal, so the event is caught by a filter.
    BalINNameEdit->installEventFilter(this);
    BalOutNameEdit->installEventFilter(this);
}

TKaznaOwnersMasterFrm::~TKaznaOwnersMasterFrm() = default;

// Shows the subject list at the previous holder just for reading: the result is ignored and the
// inclusion side keeps the holder found from the rows.
void TKaznaOwnersMasterFrm::OwnersInBtnClick()
{
    services::ShowUrFizSpis(
        services::GetReestrItemByWorkName(QStringLiteral("sUrFiz")), BalInIDEdit->text().toInt(), false, QString(), QString());
}

void TKaznaOwnersMasterFrm::OwnersOutBtnClick()
{
    // The list offers a choice only while the exclusion side is open for editing; SprChoice is
    // read only after that and a successful call.
    if (!services::ShowUrFizSpis(services::GetReestrItemByWorkName(QStringLiteral("sUrFiz")), BalOutIDEdit->text().toInt(),
            FOutFlag, QString(), QString())
        || !FOutFlag || !services::SprChoice().Choose)
        return;
    // Setting the text from code doesn't emit editingFinished, so the check that looks up the name
    // and level is called directly.
    BalOutIDEdit->setText(QString::number(services::SprChoice().ID));
    BalOutIDEditPropertiesValidate();
}

// The list allows choosing only when the linked editor could take the value.
void TKaznaOwnersMasterFrm::ArhReasonBtnClick()
{
    services::ShowSpr(&services::RefBookDataSet(QStringLiteral("SpArhReasonCDS")), QStringLiteral("SpArhReason"),
        QStringLiteral("Классификатор причин сдачи в архив"), ArhReasonDBLEdit->isEnabled() && !ArhReasonDBLEdit->ReadOnly(),
        this, ArhReasonDBLEdit);
}

void TKaznaOwnersMasterFrm::BalINNameEditDblClick()
{
    ui::EditMemoInWindow(*BalINNameEdit, QStringLiteral("Балансодержатель"), false);
}

void TKaznaOwnersMasterFrm::BalOutNameEditDblClick()
{
    ui::EditMemoInWindow(*BalOutNameEdit, QStringLiteral("Балансодержатель"), false);
}

// Returning true keeps the double click from the edit, which would otherwise select a word.
bool TKaznaOwnersMasterFrm::eventFilter(QObject* AObject, QEvent* AEvent)
{
    if (AEvent->type() == QEvent::MouseButtonDblClick) {
        if (AObject == BalINNameEdit) {
            BalINNameEditDblClick();
            return true;
        }
        if (AObject == BalOutNameEdit) {
            BalOutNameEditDblClick();
            return true;
        }
    }
    return TDialogForm::eventFilter(AObject, AEvent);
}

void TKaznaOwnersMasterFrm::showEvent(QShowEvent* AEvent)
{
    TDialogForm::showEvent(AEvent);
    FormActivate();
}

void TKaznaOwnersMasterFrm::FormActivate()
{
    // Puts the focus on the date the operation asks for; the other modes keep the default focus.
    if (FMode == 11)
        DatInDbEdit->setFocus();
    else if (FMode == 12)
        DatOutDBEdit->setFocus();
}

// A newly entered exclusion date brings in the values valid on that day. Clearing the date changes
// nothing, and values already chosen are kept.
void TKaznaOwnersMasterFrm::DatOutDBEditPropertiesValidate(const Variant& AValue)
{
    if (!AValue.IsEmptyOrNull())
        FillExclusionCosts(AValue);
}

bool TKaznaOwnersMasterFrm::IsLandTable() const
{
    return services::IsReestrInItem(FReestr, QStringLiteral("sLandTable"));
}

// Objects of these registers need no residual value, and their balance value at exclusion may be a
// cadastral one.
bool TKaznaOwnersMasterFrm::IsLandLike() const
{
    return FReestr == 12 || FReestr == 24 || IsLandTable();
}

QString TKaznaOwnersMasterFrm::InWord(const char* AKazna, const char* AZabalans) const
{
    return QString::fromUtf8(FKind == kzKazna ? AKazna : AZabalans);
}

bool TKaznaOwnersMasterFrm::Init(db::TDataSet* ACDS, int AReestr, TKaznaZabalansKind AKind, int AMode, int AInitDocID,
    db::TDataSet* ACostCDS, db::TDataSet* ADocCDS, db::TDataSet* AOwnersCDS, db::TDataSet* ADocsLinkCDS,
    db::TDataSet* ADocsOutLinkCDS)
{
    FKind = AKind;
    FSpOwnerTypeID = KaznaOwnerTypeOfKind(AKind);
    // Must be set before IsLandTable is called, which reads it.
    FReestr = services::GetDataSetReestrID(ACDS, AReestr);
    // With this setting a land plot passes between the treasury and holders of type 4, not type 1;
    // the searches for neighbouring holders and the new row after exclusion follow the flag.
    FIsKaznaOwnerType4 = AKind == kzKazna && IsLandTable()
        && services::ReadConstValue(QStringLiteral("KaznaZU_Use4FromToBal"), QStringLiteral("N")) == QLatin1String("Y");
    const bool kazna = AKind == kzKazna;
    setWindowTitle(kazna ? QStringLiteral("Движение объекта в казне") : QStringLiteral("Движение объекта на забалансовом учете"));
    InGroupBox->setTitle(kazna ? QStringLiteral("Информация о включении в казну")
                               : QStringLiteral("Информация о постановке на забалансовый учет"));
    OutGroupBox->setTitle(kazna ? QStringLiteral("Информация об исключении из казны")
                                : QStringLiteral("Информация о снятии с забалансового учета"));
    DatInLabel->setText(kazna ? QStringLiteral("Дата включения") : QStringLiteral("Дата постановки"));
    DatOutLabel->setText(kazna ? QStringLiteral("Дата исключения") : QStringLiteral("Дата снятия"));
    BalOutCB->setText(kazna ? QStringLiteral("Передача на баланс") : QStringLiteral("Передача"));
    if (FIsKaznaOwnerType4) {
        OwnersInBtn->setText(QStringLiteral("С землепользования"));
        OwnersOutBtn->setText(QStringLiteral("В землепользование"));
        BalOutCB->setText(QStringLiteral("Передача в землепользование"));
    }
    FCDS = ACDS;
    FOwners = AOwnersCDS;
    FCosts = ACostCDS;
    FDocs = ADocCDS;
    FDocsLink = ADocsLinkCDS;
    FDocsOutLink = ADocsOutLinkCDS;
    FInitDocID = AInitDocID;
    FMode = AMode;
    // The window is bound to the live owner row, so edits go straight into the dataset, and
    // undoing them is left to the caller's save points.
    DS->SetDataSet(FOwners);
    FObjDS->SetDataSet(FCDS);
    CommonGroupBox->setVisible(services::IsReestrInItem(FReestr, QStringLiteral("sDolja"))
        && services::ReadConstValue(QStringLiteral("BuhKaznaSummaObjDolja"), QStringLiteral("N")) == QLatin1String("Y"));
    ShowExclusionKind();
    // Later scans and checks move the cursor of the owner rows; LocateKaznaRow returns to the
    // period by this ID.
    FTekOwnersID = IntOf(FOwners, "ID");
    // The two flags open the sides for editing: mode 11 opens the inclusion and mode 12 the
    // exclusion. Mode 2 opens the inclusion, and the exclusion too when an end date is already
    // there. Modes 1 and 7 open neither.
    FInFlag = AMode == 2 || AMode == 11;
    FOutFlag = AMode == 12 || (AMode == 2 && !EmptyDate(FieldOf(FOwners, "EndDat")));
    // The off-balance account has no residual value and no balance holder to come from, so these
    // buttons serve the treasury only.
    OstInBtn->setEnabled(kazna);
    OwnersInBtn->setEnabled(kazna);
    DatInDbEdit->SetReadOnly(!FInFlag);
    KOSGUInDBLEdit->SetReadOnly(!FInFlag);
    DatOutDBEdit->SetReadOnly(!FOutFlag);
    KOSGUOutDBLEdit->SetReadOnly(!FOutFlag);
    ArhReasonDBLEdit->SetReadOnly(!FOutFlag);
    const bool transfer = FOutFlag && kazna;
    BalOutCB->setEnabled(transfer);
    for (QWidget* w : std::initializer_list<QWidget*> {SpisOutCB, BalOutIDEdit, OstOutBtn, OwnersOutBtn})
        w->setEnabled(transfer);
    BalOutIDEdit->setReadOnly(!transfer);
    // The document and balance value buttons work in the viewing modes too; their handlers pass on
    // whether the side may be changed.
    DocsInChooseBtn->setEnabled(true);
    DocsInDeleteBtn->setEnabled(FInFlag);
    DocsOutChooseBtn->setEnabled(true);
    DocsOutDeleteBtn->setEnabled(FOutFlag);
    BalInBtn->setEnabled(true);
    BalOutBtn->setEnabled(true);
    const bool view = AMode == 1 || AMode == 7;
    if (kazna) {
        // Needs FTekOwnersID, FOwners and the type 4 flag, which are set above.
        FindBalanceHolders();
        // When the preceding holder found is the municipal subject itself, it isn't offered as a
        // holder to come from or return to.
        if (FLastBalID != 0 && FLastBalID != services::SystemConsts().Kazna_ID) {
            SetSubject(BalInIDEdit, BalINNameEdit, FLastBalID, FLastBalName);
            // The level is suggested only for an empty field on an open side, so a stored choice
            // is never overwritten and viewing leaves the row unchanged.
            if (FInFlag && !view && IntOf(FOwners, "buhSpKOSGUIN_ID") == 0 && FLastBalbuhSpKOSGU_ID != 0)
                Put(FOwners, "buhSpKOSGUIN_ID", Variant(int32_t(FLastBalbuhSpKOSGU_ID)));
            const db::TField* end = FieldOf(FOwners, "EndDat");
            // The object is assumed to return to the holder it came from, unless the setting
            // forbids this. On a closed side that needs a holder starting no earlier than the end
            // of the treasury period.
            if (services::ReadConstValue(QStringLiteral("NoLastBalOutKazna"), QStringLiteral("N")) != QLatin1String("Y")
                && (FOutFlag || (!EmptyDate(end) && FLastBalBegDat > kLastBalStart && DayOr(end, 0) <= FLastBalBegDat))) {
                SetSubject(BalOutIDEdit, BalOutNameEdit, FLastBalID, FLastBalName);
                if (FOutFlag && !view && IntOf(FOwners, "buhSpKOSGUOUT_ID") == 0 && FLastBalbuhSpKOSGU_ID != 0)
                    Put(FOwners, "buhSpKOSGUOUT_ID", Variant(int32_t(FLastBalbuhSpKOSGU_ID)));
            }
        }
        // A holder that really follows the exclusion replaces the suggestion made above, so this
        // step must come second.
        if ((AMode == 1 || AMode == 2 || AMode == 7) && FNextBalID != 0) {
            SetSubject(BalOutIDEdit, BalOutNameEdit, FNextBalID, FNextBalName);
            if (FOutFlag && AMode == 2 && IntOf(FOwners, "buhSpKOSGUOUT_ID") == 0 && FNextBalbuhSpKOSGU_ID != 0)
                Put(FOwners, "buhSpKOSGUOUT_ID", Variant(int32_t(FNextBalbuhSpKOSGU_ID)));
        }
        if (FOutFlag)
            FillExclusionCosts(FieldOf(FOwners, "EndDat") ? FieldOf(FOwners, "EndDat")->Value() : Variant::Null());
    } else if (!view) {
        // Off the balance the level at exclusion repeats the one at inclusion, as there is no
        // receiving holder to take it from.
        Put(FOwners, "buhSpKOSGUOUT_ID", FOwners->FieldByName(QStringLiteral("buhSpKOSGUIN_ID")).Value());
    }
    DatOutDBEdit->OnValidate = [this](QObject*, Variant& AValue, QString&, bool&) { DatOutDBEditPropertiesValidate(AValue); };
    RefreshDocText();
    // In the viewing modes both flags are off, and the command stays disabled.
    OkBtn->setEnabled(FInFlag || FOutFlag);
    return true;
}

// Changes only the shown text; the owner row isn't touched. A subject of 0 shows as an empty code.
void TKaznaOwnersMasterFrm::SetSubject(QLineEdit* AID, QLineEdit* AName, int ASubj, const QString& AName0)
{
    AID->setText(ASubj != 0 ? QString::number(ASubj) : QString());
    AName->setText(AName0);
}

void TKaznaOwnersMasterFrm::ShowExclusionKind()
{
    // Makes the click handlers return at once while the radio buttons are set from the row. The
    // row's IsSpisOut is the source, so calling this also takes back a click that wasn't allowed.
    FShowingKind = true;
    const bool spis = TextOf(FOwners, "IsSpisOut") == QLatin1String("Y");
    (spis ? SpisOutCB : BalOutCB)->setChecked(true);
    SpisOutPanel->setVisible(spis);
    BalOutPanel->setVisible(!spis);
    FShowingKind = false;
}

void TKaznaOwnersMasterFrm::BalOutCBClick()
{
    if (FShowingKind)
        return;
    // With the exclusion side closed the click has already moved the radio button, so it is set
    // back from the stored value.
    if (!FOutFlag) {
        ShowExclusionKind();
        return;
    }
    if (TextOf(FOwners, "IsSpisOut") == QLatin1String("Y"))
        Put(FOwners, "IsSpisOut", Variant(QStringLiteral("N")));
    ShowExclusionKind();
}

void TKaznaOwnersMasterFrm::SpisOutCBClick()
{
    if (FShowingKind)
        return;
    if (!FOutFlag) {
        ShowExclusionKind();
        return;
    }
    if (TextOf(FOwners, "IsSpisOut") != QLatin1String("Y"))
        Put(FOwners, "IsSpisOut", Variant(QStringLiteral("Y")));
    // A write-off has no receiving subject to take the level from, so a fixed level of 1 is
    // written.
    if (IntOf(FOwners, "buhSpKOSGUOUT_ID") != 1)
        Put(FOwners, "buhSpKOSGUOUT_ID", Variant(int32_t(1)));
    ShowExclusionKind();
}

void TKaznaOwnersMasterFrm::BalOutIDEditPropertiesValidate()
{
    const QString code = BalOutIDEdit->text().trimmed();
    // An empty code means no receiving holder: the name and the level taken from it are cleared as
    // well.
    if (code.isEmpty()) {
        BalOutNameEdit->clear();
        if (FOutFlag)
            Put(FOwners, "buhSpKOSGUOUT_ID", Variant::Null());
        return;
    }
    // Text that isn't a number converts to 0, which SubjectOf reports as not found, so it ends in
    // the same error as an unknown code.
    const TSubject s = SubjectOf(code.toInt());
    if (!s.Found) {
        services::ShowError(QStringLiteral("Субъект с кодом ") + code + QStringLiteral(" не найден.\r\nДля отмены нажмите ESC!"));
        BalOutIDEdit->setFocus();
        return;
    }
    BalOutNameEdit->setText(s.Name);
    // The level follows the subject: when the new one has none, the field is emptied instead of
    // keeping the level of the previous subject.
    if (FOutFlag)
        Put(FOwners, "buhSpKOSGUOUT_ID", s.KOSGU != 0 ? Variant(int32_t(s.KOSGU)) : Variant::Null());
}

// Finds the neighbours of the treasury period among the holder rows: the latest one starting on or
// before the inclusion, and the earliest one starting on or after the exclusion. With a period
// from 01.02 to 01.06 and holders from 10.01, 15.01, 02.06 and 01.09, the last is the one from
// 15.01 and the next the one from 02.06. On equal dates the row scanned later wins.
void TKaznaOwnersMasterFrm::FindBalanceHolders()
{
    FLastBalID = FNextBalID = 0;
    FLastBalName.clear();
    FNextBalName.clear();
    FLastBalBegDat = kLastBalStart;
    FNextBalBegDat = kEmptyEnd;
    FLastBalbuhSpKOSGU_ID = FNextBalbuhSpKOSGU_ID = 0;
    const int holderType = FIsKaznaOwnerType4 ? 4 : 1;
    // Without an inclusion date the far end is used, so any real beginning counts as earlier.
    // Without an exclusion date the far end likewise leaves no ordinary row to follow.
    const double in = DayOr(FieldOf(FOwners, "BegDat"), kEmptyEnd);
    const double out = DayOr(FieldOf(FOwners, "EndDat"), kEmptyEnd);
    try {
        TScan scan(FOwners);
        for (FOwners->First(); !FOwners->Eof(); FOwners->Next()) {
            // Skips the period itself, rows of other types, other periods of the treasury and rows
            // shown from another object.
            if (IntOf(FOwners, "ID") == FTekOwnersID || IntOf(FOwners, "SpOwnerType_ID") != holderType
                || IntOf(FOwners, "SpOwner_ID") == KaznaOwnerOfKind(FKind) || LinkedRow(FOwners))
                continue;
            const double b = DayOr(FieldOf(FOwners, "BegDat"), kEmptyBeg);
            if (b <= in && b >= FLastBalBegDat) {
                FLastBalID = IntOf(FOwners, "SpOwner_ID");
                FLastBalName = TextOf(FOwners, "OwnerName");
                FLastBalBegDat = b;
            }
            if (b >= out && b <= FNextBalBegDat) {
                FNextBalID = IntOf(FOwners, "SpOwner_ID");
                FNextBalName = TextOf(FOwners, "OwnerName");
                FNextBalBegDat = b;
            }
        }
    } catch (const std::exception&) {
    }
    // The name recorded in the row is preferred to the subject's present name; the level isn't
    // taken from the row and is looked up.
    if (FLastBalID != 0) {
        const TSubject s = SubjectOf(FLastBalID);
        FLastBalbuhSpKOSGU_ID = s.KOSGU;
        if (FLastBalName.isEmpty())
            FLastBalName = s.Name;
    }
    if (FNextBalID != 0) {
        const TSubject s = SubjectOf(FNextBalID);
        FNextBalbuhSpKOSGU_ID = s.KOSGU;
        if (FNextBalName.isEmpty())
            FNextBalName = s.Name;
    }
}

// Fills the exclusion values with the latest costs dated no later than the exclusion. With values
// from 01.01, 01.04 and 01.06 and an exclusion on 15.05, the one from 01.04 is taken. Only empty
// values are filled, so a user's choice survives a change of date.
void TKaznaOwnersMasterFrm::FillExclusionCosts(const Variant& ADate)
{
    if (FKind != kzKazna || ADate.IsEmptyOrNull() || !FCosts)
        return;
    const bool landLike = IsLandLike();
    // Nothing is left to fill; for land-like registers the balance value alone is enough.
    if (IntOf(FOwners, "BalOut_ID") != 0 && (landLike || IntOf(FOwners, "OstOut_ID") != 0))
        return;
    try {
        if (!FCosts->Active())
            services::OpenDataSetWithParam(FCosts, Variant(int32_t(IntOf(FCDS, "ID"))), QStringLiteral("Key_ID"), true);
        const double day = std::floor(ADate.AsDateTime().Value());
        int balID = 0, ostID = 0;
        // The starting days lie below any real date, so the first suitable cost is always
        // accepted.
        double balDay = -1e9, ostDay = -1e9, balSum = 0, ostSum = 0, balDat = 0;
        {
            TScan scan(FCosts);
            for (FCosts->First(); !FCosts->Eof(); FCosts->Next()) {
                const db::TField* dat = FieldOf(FCosts, "Dat_In");
                if (!dat || dat->IsNull())
                    continue;
                const double d = std::floor(dat->AsDateTime().Value());
                if (d > day)
                    continue;
                const int forCost = IntOf(FCosts, "ForCost_ID"), kind = IntOf(FCosts, "SpCost_ID");
                // The explicit mark decides; the cost's own kind counts only when there is no
                // mark.
                bool bal = forCost == 1 || (forCost == 0 && kind == 1);
                // For land-like registers an unmarked cost also counts as the balance value when
                // its kind has the work name CADASTRCOST. Trimming and upper case make the
                // comparison tolerant of how the name was entered.
                if (!bal && landLike && forCost == 0 && kind != 0) {
                    const Variant w = services::RefBookDataSet(QStringLiteral("SpCostCDS"))
                                          .Lookup(QStringLiteral("ID"), Variant(int32_t(kind)), QStringLiteral("WorkName"));
                    bal = !w.IsEmptyOrNull() && w.AsString().trimmed().toUpper() == QLatin1String("CADASTRCOST");
                }
                const bool ost = forCost == 2 || (forCost == 0 && kind == 2);
                // The strict comparison keeps the first scanned of several costs from the same
                // day.
                if (bal && d > balDay) {
                    balDay = d;
                    balID = IntOf(FCosts, "ID");
                    balSum = Money(FCosts, "Summa");
                    balDat = dat->AsDateTime().Value();
                }
                if (ost && d > ostDay) {
                    ostDay = d;
                    ostID = IntOf(FCosts, "ID");
                    ostSum = Money(FCosts, "Summa");
                }
            }
        }
        // The two values are filled independently, so one already chosen doesn't keep the other
        // from being found.
        if (IntOf(FOwners, "BalOut_ID") == 0 && balID != 0) {
            Put(FOwners, "BalOut_ID", Variant(int32_t(balID)));
            Put(FOwners, "BalOutSum", Variant(balSum));
            Put(FOwners, "BalOutDat", Variant(TDateTime(balDat)));
        }
        if (IntOf(FOwners, "OstOut_ID") == 0 && ostID != 0 && !landLike) {
            Put(FOwners, "OstOut_ID", Variant(int32_t(ostID)));
            Put(FOwners, "OstOutSum", Variant(ostSum));
        }
    } catch (const std::exception& e) {
        services::ShowError(QStringLiteral("Ошибка определения стоимостей!\r\n\r\n") + QString::fromUtf8(e.what()));
    }
}

// The result isn't needed, because ChooseKaznaCost writes the choice into the owner row itself.
// The cost ID of 0 makes the window start at the value the row already has.
void TKaznaOwnersMasterFrm::ChooseCost(int AForCost, int AKaznaMode)
{
    const bool editable = AKaznaMode == 11 ? FInFlag : FOutFlag;
    ChooseKaznaCost(FCDS, FCosts, FOwners, editable, FInitDocID, 0, AForCost, FReestr, AKaznaMode, FKind, FDocs);
}

void TKaznaOwnersMasterFrm::DocChooseClick(bool AOut)
{
    services::TChooseDocument a;
    a.EditMode = FMode;
    a.Owner = FCDS;
    a.Master = FOwners;
    a.Docs = FDocs;
    a.Reestr = FReestr;
    // On a closed side the window still opens, but without the right to choose.
    a.Choose = AOut ? FOutFlag : FInFlag;
    a.InitID = IntOf(FOwners, AOut ? "DocsOut_ID" : "Docs_ID");
    a.IDField = AOut ? QStringLiteral("DocsOut_ID") : QStringLiteral("Docs_ID");
    a.NumberField = AOut ? QStringLiteral("NDocOut") : QStringLiteral("NDoc");
    a.DateField = AOut ? QStringLiteral("DDocOut") : QStringLiteral("DDoc");
    a.Links = AOut ? FDocsOutLink : FDocsLink;
    // The links must follow the period row before the chooser reads or adds any.
    OpenOwnerLinks(a.Links, IntOf(FOwners, "ID"));
    a.LinkKeyField = QStringLiteral("Owners_ID");
    a.LinkGenerator = AOut ? QStringLiteral("OwnersDocsOutLink") : QStringLiteral("OwnersDocsLink");
    a.ForKeyID = IntOf(FCDS, "ID");
    services::ChooseDocument(a);
    RefreshDocText();
}

void TKaznaOwnersMasterFrm::DocDeleteClick(bool AOut)
{
    // The button is disabled on a closed side by Init; the test repeats the rule for direct calls.
    if (!(AOut ? FOutFlag : FInFlag))
        return;
    services::ClearDocLink(FOwners, AOut ? QStringLiteral("DocsOut_ID") : QStringLiteral("Docs_ID"),
        AOut ? QStringLiteral("NDocOut") : QStringLiteral("NDoc"), AOut ? QStringLiteral("DDocOut") : QStringLiteral("DDoc"));
    RefreshDocText();
}

void TKaznaOwnersMasterFrm::RefreshDocText()
{
    // Gives for example "№ 15 от 01.02.2024", without the date part when the date is empty, and an
    // empty line when no document is linked. The edits aren't bound to fields, so this must run
    // after each change of a document.
    auto text = [this](const char* AID, const char* ANumber, const char* ADate) {
        if (IntOf(FOwners, AID) == 0)
            return QString();
        QString t = QStringLiteral("№ ") + TextOf(FOwners, ANumber);
        const db::TField* d = FieldOf(FOwners, ADate);
        if (!EmptyDate(d))
            t += QStringLiteral(" от ") + DayText(std::floor(d->AsDateTime().Value()));
        return t.trimmed();
    };
    DocsInEdit->setText(text("Docs_ID", "NDoc", "DDoc"));
    DocsOutEdit->setText(text("DocsOut_ID", "NDocOut", "DDocOut"));
}

// Always returns false, so a check can show its message and refuse in one return statement.
bool TKaznaOwnersMasterFrm::Warn(const QString& AText, QWidget* AFocus)
{
    services::ShowWarning(AText);
    if (AFocus && AFocus->isEnabled())
        AFocus->setFocus();
    return false;
}

// Only the first button, answered as 1, lets the operation go on; any other answer moves the focus
// to the field in question.
bool TKaznaOwnersMasterFrm::Ask(const QString& AText, QWidget* AFocus)
{
    if (services::AskButtons(AText, 3, kYesCancel, 2) == 1)
        return true;
    if (AFocus && AFocus->isEnabled())
        AFocus->setFocus();
    return false;
}

bool TKaznaOwnersMasterFrm::LocateKaznaRow()
{
    return FTekOwnersID != 0 && FOwners->Locate(QStringLiteral("ID"), Variant(int32_t(FTekOwnersID)));
}

// Changes LastAccess so that the period row counts as modified even if only its neighbours were
// edited. If the stored time equals the present one, today's date without the time is written,
// because the same value would be no change. It also brings the cursor back to the period row,
// which callers rely on. Errors are swallowed, as the stamp isn't worth stopping the operation
// for.
void TKaznaOwnersMasterFrm::TouchKaznaRow()
{
    try {
        if (!LocateKaznaRow() || FMode == 1 || FMode == 7)
            return;
        const TDateTime now = TDateTime::Now();
        const db::TField* f = FieldOf(FOwners, "LastAccess");
        const bool same = f && !f->IsNull() && f->AsDateTime().Value() == now.Value();
        Put(FOwners, "LastAccess", Variant(same ? TDateTime::Today() : now));
    } catch (const std::exception&) {
    }
}

// Keeps the rule that no holder of the balance type begins inside the treasury period, both ends
// included, and closes the holder before it. With an inclusion on 15.03 and a previous holder from
// 10.01 with no end, that holder's EndDat becomes 14.03. The next holder's beginning and ID go to
// the caller when asked for. False means that the overlap wasn't resolved.
bool TKaznaOwnersMasterFrm::CheckBalanceHoldersAtInclusion(
    const Variant& AEnd, const Variant& ABeg, Variant* ANextBeg, int* ANextID)
{
    const int holderType = FIsKaznaOwnerType4 ? 4 : 1;
    const double e = AEnd.IsEmptyOrNull() ? kEmptyEnd : std::floor(AEnd.AsDateTime().Value());
    const double i = ABeg.IsEmptyOrNull() ? kEmptyBeg : std::floor(ABeg.AsDateTime().Value());
    // Posts the row being edited first, because the scan and the mending window work through the
    // same dataset.
    PostDataSetWithDetails(FOwners);
    int prevID = 0, nextID = 0;
    double prevBeg = -1e9, nextBeg = 1e9;
    // Repeats until a full scan finds nothing inside the period. The neighbours are reset on each
    // pass, since the user may have changed or deleted the rows found before.
    for (bool inside = true; inside;) {
        inside = false;
        prevID = nextID = 0;
        prevBeg = -1e9;
        nextBeg = 1e9;
        {
            TScan scan(FOwners);
            for (FOwners->First(); !FOwners->Eof(); FOwners->Next()) {
                // Other periods of the treasury aren't left out here, unlike in
                // FindBalanceHolders: with holder type 1 they count as holders as well.
                if (IntOf(FOwners, "ID") == FTekOwnersID || IntOf(FOwners, "SpOwnerType_ID") != holderType || LinkedRow(FOwners))
                    continue;
                const double b = DayOr(FieldOf(FOwners, "BegDat"), kEmptyBeg);
                // One overlap is enough: the scan stops, and the incomplete neighbours are thrown
                // away by the next pass or by the refusal.
                if (b >= i && b <= e) {
                    inside = true;
                    break;
                }
                if (b > e && b < nextBeg) {
                    nextBeg = b;
                    nextID = IntOf(FOwners, "ID");
                }
                if (b < i && b >= prevBeg) {
                    prevBeg = b;
                    prevID = IntOf(FOwners, "ID");
                }
            }
        }
        // a holder inside the period: the user mends the rows in the right holders' window, then they are looked at again
        if (inside
            && !MendOverlappingOwners(InWord("В периоде нахождения объекта в казне объект также находится на ",
                                          "В периоде нахождения объекта на забалансовом учете объект также находится на ")
                    + (holderType == 4 ? QStringLiteral("землепользовании.") : QStringLiteral("балансе.")),
                FCDS, FOwners, FReestr, FDocs))
            return false;
    }
    if (ANextBeg)
        *ANextBeg = nextID != 0 ? Variant(TDateTime(nextBeg)) : Variant::Null();
    if (ANextID)
        *ANextID = nextID;
    // A previous holder already closed before the inclusion is left alone, so its end date and
    // remark don't change.
    if (prevID != 0 && FOwners->Locate(QStringLiteral("ID"), Variant(int32_t(prevID)))
        && DayOr(FieldOf(FOwners, "EndDat"), kEmptyEnd) >= i) {
        Put(FOwners, "EndDat", Variant(TDateTime(i - 1)));
        const QString remark
            = QStringLiteral("Закрыт на момент ") + InWord("включения в казну.", "постановки на забалансовый учет.");
        const QString prim = TextOf(FOwners, "Prim");
        // The remark is added below existing text, so the user's notes are kept.
        Put(FOwners, "Prim", Variant(prim.isEmpty() ? remark : prim + QStringLiteral("\r\n") + remark));
        FOwners->Post();
    }
    TouchKaznaRow();
    return true;
}

// Continues the chain of holders after the exclusion: the new holder begins the day after it and
// ends the day before the next one. With an exclusion on 10.05 and the next holder from 01.07, the
// new row runs from 11.05 to 30.06. False leaves the exclusion unfinished and makes OkBtnClick
// refuse.
bool TKaznaOwnersMasterFrm::AddBalanceHolderAfterExclusion(int ANewOwner, const Variant& AEnd)
{
    if (!LocateKaznaRow())
        return false;
    // Read while the cursor stands on the period row; the steps below move it to other holders.
    const Variant docOut = FOwners->FieldByName(QStringLiteral("DocsOut_ID")).Value();
    const Variant beg = FOwners->FieldByName(QStringLiteral("BegDat")).Value();
    Variant nextBeg;
    int nextID = 0;
    if (!CheckBalanceHoldersAtInclusion(AEnd, beg, &nextBeg, &nextID))
        return false;
    const double e = std::floor(AEnd.AsDateTime().Value());
    Variant newEnd = Variant::Null();
    if (!nextBeg.IsEmptyOrNull() && nextBeg.AsDateTime().ToQDate().year() < 2079)
        newEnd = Variant(TDateTime(std::floor(nextBeg.AsDateTime().Value()) - 1));
    // For an exclusion on 10.05 and a next holder from 11.05, the gap would be empty. The new
    // holder then takes over that row's end date, which must be read before the row is deleted.
    if (!nextBeg.IsEmptyOrNull() && std::floor(nextBeg.AsDateTime().Value()) == e + 1
        && FOwners->Locate(QStringLiteral("ID"), Variant(int32_t(nextID)))) {
        // the holder that already starts the next day is replaced by the new one
        newEnd = FOwners->FieldByName(QStringLiteral("EndDat")).Value();
        FOwners->Delete();
    }
    const int id = NewOwnersID();
    if (id == 0)
        return false;
    const int type = FIsKaznaOwnerType4 ? 4 : FSpOwnerTypeID;
    FOwners->Append();
    Put(FOwners, "ID", Variant(int32_t(id)));
    Put(FOwners, "Key_ID", Variant(int32_t(IntOf(FCDS, "ID"))));
    Put(FOwners, "SpOwner_ID", Variant(int32_t(ANewOwner)));
    // The document that took the object out of the treasury becomes the basis of the new holder's
    // right.
    Put(FOwners, "Docs_ID", docOut);
    Put(FOwners, "BegDat", Variant(TDateTime(e + 1)));
    Put(FOwners, "OwnerName", Variant(BalOutNameEdit->text()));
    Put(FOwners, "SpOwnerType_ID", Variant(int32_t(type)));
    // End dates that merely stand for "no end", in 1900 or earlier or from 2079 on, aren't
    // written, and the new period stays open.
    if (!newEnd.IsEmptyOrNull()) {
        const int y = newEnd.AsDateTime().ToQDate().year();
        if (y > 1900 && y < 2079)
            Put(FOwners, "EndDat", newEnd);
    }
    if (FKind != kzZabalans)
        services::SetOwnerTypeDefaults(FOwners, type, IntOf(FOwners, "SpVidSob_ID"));
    FOwners->Post();
    services::CloseFutureBalanceHolders(FOwners);
    TouchKaznaRow();
    return true;
}

// Checks the inclusion side, then the exclusion side, and returns true only when the window may
// close. Holder rows are changed along the way, so a refusal late in the checks can leave them
// altered; a later cancel takes that back through the caller's save points. Since many steps move
// the cursor, LocateKaznaRow is called again before the period row is read.
bool TKaznaOwnersMasterFrm::OkBtnClick()
{
    if (!FInFlag && !FOutFlag)
        return true;
    LocateKaznaRow();
    const bool kazna = FKind == kzKazna;
    const bool land = IsLandTable();
    const QString cad = land ? QStringLiteral("(кадастровая)") : QString();
    const db::TField* begF = FieldOf(FOwners, "BegDat");
    const db::TField* endF = FieldOf(FOwners, "EndDat");
    // Equal dates pass: an object may enter and leave on the same day. The test applies only when
    // both dates are given.
    if (!EmptyDate(begF) && !EmptyDate(endF) && DayOr(endF, 0) < DayOr(begF, 0))
        return Warn(kazna ? QStringLiteral("Дата исключения из казны должна быть позже даты включения!")
                          : QStringLiteral("Дата снятия с забалансового учета должна быть позже даты постановки!"),
            FOutFlag ? DatOutDBEdit : DatInDbEdit);
    const bool withBuh = services::ReadConstValue(QStringLiteral("WithBuh")) == QLatin1String("Y");
    // A residual value is expected for the treasury only, and not for land or registers 12 and 24.
    const bool needOst = kazna && !land && FReestr != 12 && FReestr != 24;
    // a gap in the values or the document: refused with the strict accounting setting, asked otherwise
    auto gap = [&](bool AMissing, const QString& AStrict, const QString& AAsk, QWidget* AFocus) {
        if (!AMissing)
            return true;
        return withBuh ? Warn(AStrict, AFocus) : Ask(AAsk + QStringLiteral("\r\nПродолжить выполнение операции?"), AFocus);
    };
    // An empty residual value passes. Against a balance of 100.00, a residual of 100.00 passes too
    // and 100.01 is refused.
    auto residualAbove = [&](const char* ABal, const char* AOst) {
        return FieldOf(FOwners, AOst) && !FieldOf(FOwners, AOst)->IsNull() && Money(FOwners, AOst) - Money(FOwners, ABal) >= kEps;
    };
    if (FInFlag) {
        const QString what = InWord("включения в казну", "постановки на забалансовый учет");
        const QString act = InWord("включение в казну", "постановку на забалансовый учет");
        const QString moment = InWord("включения", "постановки");
        if (EmptyDate(FieldOf(FOwners, "BegDat")))
            return Warn(QStringLiteral("Дата ") + what + QStringLiteral(" обязательно должна быть указана!"), DatInDbEdit);
        if (!gap(IntOf(FOwners, "Docs_ID") == 0,
                QStringLiteral("Документ на ") + act + QStringLiteral(" обязательно должен быть указан!"),
                QStringLiteral("Документ на ") + act + QStringLiteral(" должен быть указан!"), DocsInChooseBtn))
            return false;
        // With strict accounting the cost window opens by itself, giving the user a chance to
        // choose before the refusal below. It can fill the residual value as well, when one of the
        // same date exists.
        if (withBuh && IntOf(FOwners, "BalIn_ID") == 0)
            ChooseCost(1, 11);
        if (!gap(IntOf(FOwners, "BalIn_ID") == 0,
                QStringLiteral("Балансовая") + cad + QStringLiteral(" стоимость на момент ") + moment
                    + QStringLiteral(" обязательно должна быть указана."),
                QStringLiteral("Балансовая") + cad + QStringLiteral(" стоимость на момент ") + moment
                    + QStringLiteral(" не указана."),
                BalInBtn))
            return false;
        // Without strict accounting the residual value is asked about only when a balance value is
        // there, so a user who agreed to go on without the balance value isn't asked twice.
        if (needOst && (withBuh || IntOf(FOwners, "BalIn_ID") != 0)
            && !gap(IntOf(FOwners, "OstIn_ID") == 0,
                QStringLiteral("Остаточная стоимость на момент ") + moment + QStringLiteral(" обязательно должна быть указана."),
                QStringLiteral("Остаточная стоимость на момент ") + moment + QStringLiteral(" не указана."), OstInBtn))
            return false;
        if (residualAbove("BalInSum", "OstInSum")) {
            services::ShowError(QStringLiteral("Остаточная стоимость превышает балансовую стоимость (")
                + InWord("включение", "постановка") + QStringLiteral(")"));
            OstInBtn->setFocus();
            return false;
        }
        // Unlike the document and the values, the level is required under both settings.
        if (IntOf(FOwners, "buhSpKOSGUIN_ID") == 0)
            return Warn(QStringLiteral("Уровень передачи/КОСГУ при ") + InWord("включении", "постановке")
                    + QStringLiteral(" объекта обязательно должен быть указан!"),
                KOSGUInDBLEdit);
        if (kazna) {
            LocateKaznaRow();
            // Closes the previous balance holder the day before the inclusion. For the off-balance
            // account this is skipped, as the object may stay on a holder's balance.
            if (!CheckBalanceHoldersAtInclusion(FOwners->FieldByName(QStringLiteral("EndDat")).Value(),
                    FOwners->FieldByName(QStringLiteral("BegDat")).Value()))
                return false;
            // property in the treasury is no more especially valuable movable property of an institution
            services::ICard* card = services::OpenCards().AppartCard;
            const auto& close = forms::CardOperationHooks().ClosePodReestrOsoboCennoeDI;
            // The closing runs only when the open card shows this very dataset, a handler is
            // installed and the setting asks for it.
            if (card && close && card->CDS() == FCDS
                && services::ReadConstValue(QStringLiteral("CloseOCDIWhenInKazna"), QStringLiteral("N")) == QLatin1String("Y")) {
                LocateKaznaRow();
                close(*card, FOwners->FieldByName(QStringLiteral("BegDat")).Value());
            }
        }
    }
    LocateKaznaRow();
    // An empty end date on a period whose inclusion is also being edited means that the period is
    // open again, so the exclusion checks are skipped. In mode 12 the date is required.
    if (FOutFlag && !(EmptyDate(FieldOf(FOwners, "EndDat")) && FInFlag)) {
        const QString what = InWord("исключения из казны", "снятия с забалансового учета");
        const QString act = InWord("исключение из казны", "снятие с забалансового учета");
        const QString moment = InWord("исключения", "снятия");
        if (EmptyDate(FieldOf(FOwners, "EndDat")))
            return Warn(QStringLiteral("Дата ") + what + QStringLiteral(" обязательно должна быть указана!"), DatOutDBEdit);
        if (!gap(IntOf(FOwners, "DocsOut_ID") == 0,
                QStringLiteral("Документ на ") + act + QStringLiteral(" обязательно должен быть указан!"),
                QStringLiteral("Документ на ") + act + QStringLiteral(" должен быть указан!"), DocsOutChooseBtn))
            return false;
        if (withBuh && IntOf(FOwners, "BalOut_ID") == 0)
            ChooseCost(1, 12);
        if (!gap(IntOf(FOwners, "BalOut_ID") == 0,
                QStringLiteral("Балансовая") + cad + QStringLiteral(" стоимость на момент ") + moment
                    + QStringLiteral(" обязательно должна быть указана."),
                QStringLiteral("Балансовая") + cad + QStringLiteral(" стоимость на момент ") + moment
                    + QStringLiteral(" не указана."),
                BalOutBtn))
            return false;
        if (needOst && (withBuh || IntOf(FOwners, "BalOut_ID") != 0)
            && !gap(IntOf(FOwners, "OstOut_ID") == 0,
                QStringLiteral("Остаточная стоимость на момент ") + moment + QStringLiteral(" обязательно должна быть указана."),
                QStringLiteral("Остаточная стоимость на момент ") + moment + QStringLiteral(" не указана."), OstOutBtn))
            return false;
        if (residualAbove("BalOutSum", "OstOutSum")) {
            services::ShowError(QStringLiteral("Остаточная стоимость превышает балансовую стоимость (")
                + InWord("исключение", "снятие") + QStringLiteral(")"));
            OstOutBtn->setFocus();
            return false;
        }
        if (!EmptyDate(FieldOf(FOwners, "BegDat")) && DayOr(FieldOf(FOwners, "EndDat"), 0) < DayOr(FieldOf(FOwners, "BegDat"), 0))
            return Warn(QStringLiteral("Дата ") + what + QStringLiteral(" не может быть раньше даты включения!"), DatOutDBEdit);
        // Taken now because adding the next holder moves the cursor; both branches use this date.
        const Variant end = FOwners->FieldByName(QStringLiteral("EndDat")).Value();
        if (TextOf(FOwners, "IsSpisOut") != QLatin1String("Y")) {
            bool okNumber = false;
            // Text that isn't a number gives 0, the same as no holder. Off the balance there is
            // never a receiving holder.
            const int holder = kazna ? BalOutIDEdit->text().trimmed().toInt(&okNumber) : 0;
            // The user may go on without a holder; then the period is closed and no holder row is
            // added after it.
            if (kazna && holder == 0
                && services::AskButtons(QStringLiteral("Не указан балансодержатель при исключении из казны."), 3, kGoOnCancel, 2)
                    != 1) {
                BalOutIDEdit->setFocus();
                return false;
            }
            if (IntOf(FOwners, "buhSpKOSGUOUT_ID") == 0)
                return Warn(QStringLiteral("Уровень передачи/КОСГУ при ") + InWord("исключении", "снятии")
                        + QStringLiteral(" объекта обязательно должен быть указан!"),
                    KOSGUOutDBLEdit);
            if (holder != 0 && !AddBalanceHolderAfterExclusion(holder, end))
                return false;
        } else {
            // A write-off normally leaves no residual value; a remaining one in either direction
            // needs the user's consent.
            if (std::fabs(Money(FOwners, "OstOutSum")) >= kEps
                && services::AskButtons(QStringLiteral("Остаточная стоимость на момент списания не равна нулю.\r\nПродолжить "
                                                       "выполнение операции списании объекта?"),
                       3, kYesCancel, 2)
                    != 1) {
                OstOutBtn->setFocus();
                return false;
            }
            // The write-off also changes the object's own record, as the yellow note in the window
            // announces: its state becomes 3 and its end date that of the exclusion.
            Put(FCDS, "SpState_ID", Variant(int32_t(3)));
            Put(FCDS, "EndDat", end);
        }
    }
    // Posts what Put left in edit state in the period row and its details, before the window
    // closes.
    PostDataSetWithDetails(FOwners);
    return true;
}

// the cards reach the master through their hook
const bool kHooked = [] {
    // Runs during static initialisation, before any card opens, and spares the card code a
    // dependency on this window. A kind of 1 means the off-balance account and any other number
    // the treasury. The hook exists only in a program that links this unit in.
    forms::CardOperationHooks().KaznaMaster = [](forms::TCardForm& ACard, int AKind, int AMode) {
        return RunCardKaznaMaster(ACard, AKind == 1 ? kzZabalans : kzKazna, AMode);
    };
    return true;
}();

} // namespace ormel::client::details
