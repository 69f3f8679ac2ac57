// The rules the editors below the operations list apply to the row being edited: what each editor accepts,
// and the dates, periods and budget codes the form fills in by itself.
#include "client/payments/UNachPlatForm.h"

#include "client/forms/CardDetails.h"
#include "client/forms/CardForm.h"
#include "client/forms/FieldValues.h"
#include "client/services/checks/ObjectChecks.h"
#include "client/services/core/CardInterfaces.h"
#include "client/services/core/Constants.h"
#include "client/services/core/KBKLists.h"
#include "client/services/core/MoneyWindows.h"
#include "client/services/core/SprCommonRecord.h"
#include "client/services/data/RefBookRows.h"
#include "client/services/data/TempDataSets.h"
#include "client/services/money/PaymentRegisters.h"
#include "client/services/openers/CardOpeners.h"
#include "client/services/openers/DocumentChooser.h"
#include "client/services/openers/SprOpeners.h"
#include "client/services/rights/Adm.h"
#include "client/services/rights/MoneyRights.h"
#include "client/services/rights/ReestrMenu.h"
#include "db/DataSet.h"
#include "db/DataSource.h"
#include "ui/DBMemoForm.h"
#include "ui/DataEditor.h"
#include "ui/Dialogs.h"
#include "ui/OrmelEditors.h"

#include <QCheckBox>
#include <QDate>
#include <QPointer>
#include <QPushButton>
#include <QScopedValueRollback>
#include <algorithm>
#include <initializer_list>
#include <iterator>

namespace ormel::client::payments {

namespace {

int Int(const db::TDataSet* ADataSet, const char* AField)
{
    return forms::IntOf(ADataSet, AField);
}

// Gives null for a missing dataset as well as for a missing column, so callers can treat an
// optional column with one test.
db::TField* FieldOf(db::TDataSet* ADataSet, const char* AField)
{
    return ADataSet ? ADataSet->FindField(QString::fromLatin1(AField)) : nullptr;
}

db::TDataSet* Types()
{
    return services::MoneyRefDataSet(QStringLiteral("SpUNPTypeCDS"));
}

// Type 0 means no type chosen and skips the lookup. The rules below act on two results: kind 1
// gets accrual dates and a period, kind 20 may have its state replaced.
int MainKindOf(int AType)
{
    return AType == 0 ? 0 : services::BookRowInt(Types(), AType, "SpMainNPType_ID");
}

// The registers of the privatisation kind, whose auction payments fall due after the contract's date.
bool AuctionDueReestr(int AUNPReestr)
{
    static constexpr int kReestrs[] = {202, 203, 204, 211, 213, 229, 239, 247};
    // A register qualifies either by being in the fixed list or by belonging to the named journal
    // item, so a register absent from the list can still pass.
    return std::find(std::begin(kReestrs), std::end(kReestrs), AUNPReestr) != std::end(kReestrs)
        || services::IsReestrInItemOf(AUNPReestr, QStringLiteral("SOppJournal"));
}

// A due date before 1901 is no date: the period could not be told.
void PutDueDate(db::TField& ADat, TDateTime AValue)
{
    // A date in the year 1900 is cleared, one in 1901 is stored. FillAccrualDates relies on this
    // when it works with the placeholder year 1899.
    if (AValue.ToQDate().year() <= 1900)
        ADat.Clear();
    else
        ADat.SetAsDateTime(AValue);
}

// The row edited unless it is already, its fields given the values (a null clears).
void PutRow(db::TDataSet* ARows, std::initializer_list<std::pair<const char*, Variant>> AValues)
{
    // Edit is started only when the row is not yet being edited or inserted. The row is left
    // unposted, so a caller that wants the change stored at once has to post it, as
    // MoveRowToSubject does.
    if (ARows->State() != db::dsEdit && ARows->State() != db::dsInsert)
        ARows->Edit();
    // Names the dataset has no column for are skipped silently, which lets callers list optional
    // display fields.
    for (const auto& [name, value] : AValues)
        if (db::TField* f = FieldOf(ARows, name))
            f->SetValue(value);
}

// An empty result means the date is allowed. A refusal that comes without a text gets a general
// one, so the editors' rules can decide by emptiness alone.
QString DateFilterText(int AUNPTypeID, int AUNPReestr, TDateTime ADat, int AJournalID, int AKBKID)
{
    QString error;
    if (!services::CheckPlatDatBuhStart(error, AUNPTypeID, AUNPReestr, ADat, AJournalID, AKBKID) && error.isEmpty())
        error = QStringLiteral("Дата не соответствует началу бюджетного учета КБК!");
    return error;
}

} // namespace

// Wires the editors, buttons and data source of the form. Rules are added on top of the validators
// already present, so a second call would stack them again. The order inside matters: the checks
// are attached first, and the step that records an accepted value comes after them.
void T_UNachPlatFrm::AttachEditorRules()
{
    // the value of an editor is checked before the row takes it; a refusal keeps the old value with its text
    auto dateOf = [this](const Variant& AValue) { return AValue.IsEmptyOrNull() ? TDateTime() : AValue.AsDateTime(); };
    // Wraps the handler already in the slot: that one runs first, and the new rule runs only if
    // the value is still valid. The old handler is copied into the wrapper before the slot is
    // overwritten, so the wrapper does not call itself.
    auto chained = [](std::function<void(QObject*, Variant&, QString&, bool&)>& ASlot, auto ARule) {
        ASlot = [before = ASlot, ARule](QObject* ASender, Variant& AValue, QString& AError, bool& AValid) {
            if (before)
                before(ASender, AValue, AError, AValid);
            if (AValid)
                ARule(AValue, AError, AValid);
        };
    };
    chained(UNPTypeDBLEdit->OnValidate, [this, dateOf](Variant& AValue, QString& AError, bool& AValid) {
        if (AValue.IsEmptyOrNull() || !CDS_ || !CDS_->Active())
            return;
        const int type = AValue.AsInteger();
        bool perRecord = false;
        // A row being inserted is checked for right 3, an existing one for right 2. The new type
        // is passed in because the row still holds the old one during validation.
        if (!services::CheckUserRights(CDS_, UNPReestr, CDS_->State() == db::dsInsert ? 3 : 2, QStringLiteral("UNachPlat"), type,
                false, perRecord, false)) {
            AValid = false;
            return;
        }
        // Type, date and budget code are checked as a combination. Here the type comes from the
        // editor and the other two from the row; the date and code editors below do the same with
        // their own value, so a change to any of the three repeats the check.
        AError = DateFilterText(type, UNPReestr, dateOf(CDS_->FieldByName(QStringLiteral("Dat")).Value()),
            Int(CDS_, "UPPJournal_ID"), Int(CDS_, "SpKBK_ID"));
        AValid = AError.isEmpty();
    });
    chained(SummaDBEdit->OnValidate, [this](Variant& AValue, QString& AError, bool& AValid) {
        if (!CDS_ || !CDS_->Active())
            return;
        bool ok = false;
        // A comma is accepted as the decimal sign: "12,5" is checked as 12.5. Empty or unreadable
        // text reaches the check as 0.
        const double sum
            = AValue.IsEmptyOrNull() ? 0 : AValue.AsString().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
        // The check may refuse without giving a reason; the general text then fills the gap so
        // that the user still sees one.
        if (!services::CheckPlatSumAllowed(Int(CDS_, "ID"), Int(CDS_, "UPPJournal_ID"), AError, ok ? sum : 0)) {
            if (AError.isEmpty())
                AError = QStringLiteral("Сумма не допускается!");
            AValid = false;
        }
    });
    // Unlike the sum, which is checked even when empty, an empty date or budget code passes
    // without a check.
    chained(DatDBEdit->OnValidate, [this, dateOf](Variant& AValue, QString& AError, bool& AValid) {
        if (!CDS_ || !CDS_->Active() || AValue.IsEmptyOrNull())
            return; // an empty date is accepted
        AError = DateFilterText(
            Int(CDS_, "SpUNPType_ID"), UNPReestr, dateOf(AValue), Int(CDS_, "UPPJournal_ID"), Int(CDS_, "SpKBK_ID"));
        AValid = AError.isEmpty();
    });
    chained(KBKDBLEdit->OnValidate, [this, dateOf](Variant& AValue, QString& AError, bool& AValid) {
        if (!CDS_ || !CDS_->Active() || AValue.IsEmptyOrNull())
            return;
        AError = DateFilterText(Int(CDS_, "SpUNPType_ID"), UNPReestr, dateOf(CDS_->FieldByName(QStringLiteral("Dat")).Value()),
            Int(CDS_, "UPPJournal_ID"), AValue.AsInteger());
        AValid = AError.isEmpty();
    });
    // The narrowing callbacks return true when they have put a filter on the list and false when
    // the list is to stay whole.
    services::AttachListNarrowing(UNPTypeDBLEdit, [this](db::TDataSet& AList) { return NarrowTypes(AList); });
    services::AttachListNarrowing(PeriodDBLEdit, [this](db::TDataSet& AList) { return NarrowPeriods(AList); });
    services::AttachListNarrowing(KBKDBLEdit, [this](db::TDataSet& AList) { return NarrowKBK(AList); });
    connect(KBKBtn, &QPushButton::clicked, this, [this] {
        ChooseFromBook(KBKDBLEdit, "SpKBKCDS", "SpKBK",
            QStringLiteral("Классификатор КБК/аналитических уровней учета платежей и начислений"));
    });
    connect(PlatDocTypeBtn, &QPushButton::clicked, this, [this] {
        ChooseFromBook(
            PlatDocTypeDBLEdit, "SpPlatDocTypeCDS", "SpPlatDocType", QStringLiteral("Справочник видов платежных документов"));
    });
    connect(ArendaCardBtn, &QPushButton::clicked, this, [this] {
        // The id is read at the moment of the click, and without a contract the button does
        // nothing. Errors are caught here because they must not leave the slot.
        if (const int id = CDS_ && CDS_->Active() ? Int(CDS_, "Arenda_ID") : 0; id != 0)
            try {
                services::ShowObjectCard(id, 0, 1);
            } catch (const std::exception& e) {
                ui::ShowErrorMsg(QString::fromUtf8(e.what()));
            }
    });
    // the note and the calculation's text open in the memo window on a double click
    ui::EditDBMemoOnDoubleClick(*PrimDBEdit, QStringLiteral("Примечание"));
    ui::EditDBMemoOnDoubleClick(*ProcentPrimDBEdit, QStringLiteral("Расшифровка"));
    connect(IskBtn, &QPushButton::clicked, this, [this] { ChooseClaim(); });
    connect(SubjBtn, &QPushButton::clicked, this, [this] { MoveRowToSubject(); });
    connect(DocBtn, &QPushButton::clicked, this, [this] { ChooseDocuments(); });
    connect(DocDelBtn, &QPushButton::clicked, this, [this] { RemoveDocuments(); });
    connect(IskDelBtn, &QPushButton::clicked, this, [this] { RemoveClaimLink(); });
    // the rules follow what the user puts into an editor, not the values code writes: an editor's accepted value
    // names its field, whose change then runs the field's rule
    const std::pair<ui::TOrmelDataEditor*, const char*> editors[] = {{UNPTypeDBLEdit, "SpUNPType_ID"},
        {PeriodDBLEdit, "SpPeriod_ID"}, {GodDBEdit, "God"}, {DatDBEdit, "Dat"}, {SummaDBEdit, "Summa"}};
    // This link is added after the checks, and chained skips it once a value is refused, so
    // FEditorField names only accepted input. Placed before the checks, it would remember a field
    // whose date was then rejected, and a later write by code could run that field's rule.
    for (const auto& [editor, field] : editors)
        chained(
            editor->OnValidate, [this, name = QString::fromLatin1(field)](Variant&, QString&, bool&) { FEditorField = name; });
    DS->OnDataChange = [this](db::TDataSource&, db::TField* AField) {
        if (!AField)
            FEditorField.clear(); // another record: what was accepted there is done
        else if (AField->FieldName().compare(QLatin1String("UseProcent"), Qt::CaseInsensitive) == 0
            || AField->FieldName().compare(QLatin1String("UsePenja"), Qt::CaseInsensitive) == 0)
            RefreshCourtDate();
        // Only the change of the field the user has just edited goes further; values written by
        // code do not match the remembered name.
        if (!AField || FEditorField.isEmpty() || AField->FieldName().compare(FEditorField, Qt::CaseInsensitive) != 0)
            return;
        // The name is forgotten before the rule runs, so one accepted value runs its rule once,
        // even if the rule writes to the same field.
        FEditorField.clear();
        FieldChanged(AField->FieldName());
    };
}

// Decides whether the start date of the penalty or interest can be typed. It is called when one of
// the two flags changes, and the date stays read-only unless both check boxes are enabled and at
// least one flag holds "Y". With "Y" and "N" on enabled boxes the date is editable.
void T_UNachPlatFrm::RefreshCourtDate()
{
    // A missing column, a null or any text other than "Y" counts as off; case and surrounding
    // spaces do not matter.
    auto on = [this](const char* AField) {
        const db::TField* f = FieldOf(CDS_, AField);
        return f && !f->IsNull() && f->AsString().trimmed().compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0;
    };
    // A check box whose text is empty gets its caption back from the editor's property; a caption
    // already there is left alone.
    for (ui::TOrmelDataEditor* box : {UseProcentDBEdit, UsePenjaDBEdit})
        if (auto* check = qobject_cast<QCheckBox*>(box->InnerWidget()); check && check->text().isEmpty())
            check->setText(box->property("FlagCaption").toString());
    const bool boxes = UseProcentDBEdit->isEnabled() && UsePenjaDBEdit->isEnabled();
    UsePenjaStartDatDBEdit->SetReadOnly(!(boxes && CDS_ && CDS_->Active() && (on("UseProcent") || on("UsePenja"))));
}

// One button with two uses: a row that already has a claim opens its card, and a row without one
// lets the user choose.
void T_UNachPlatFrm::ChooseClaim()
{
    if (!CDS_ || !CDS_->Active() || CDS_->IsEmpty())
        return;
    try {
        if (const int claim = Int(CDS_, "Isk_ID"); claim != 0) {
            services::ShowObjectCard(claim, 0, 1);
            return;
        }
        // Modes 1 and 7 allow no changes in these rules. The test stands after the card is shown,
        // so a linked claim can still be looked at in them.
        if (EditMode == 1 || EditMode == 7)
            return;
        services::TChosenClaim chosen;
        if (!services::ChooseClaim(CDS, chosen))
            return;
        // The number and date are written with the id because the row keeps its own copies of
        // them; the three have to change together.
        PutRow(CDS_, {{"Isk_ID", Variant(int32_t(chosen.ID))}, {"Isk_DeloNum", chosen.DeloNum}, {"Isk_BegDat", chosen.BegDat}});
        CanEdit();
    } catch (const std::exception& e) {
        ui::ShowErrorMsg(QString::fromUtf8(e.what()));
    }
}

void T_UNachPlatFrm::RemoveClaimLink()
{
    if (!CDS_ || !CDS_->Active() || CDS_->IsEmpty() || Int(CDS_, "Isk_ID") == 0
        || ui::MessageDlgButtons(QStringLiteral("Удалить ссылку на иск?"), ui::miConfirmation,
               {QStringLiteral("Да"), QStringLiteral("Отмена")}, 1, QStringLiteral("Подтверждение"))
            != 1)
        return;
    // All three fields are cleared at once, otherwise the row would go on showing the number and
    // date of a claim it no longer refers to.
    PutRow(CDS_, {{"Isk_ID", Variant::Null()}, {"Isk_DeloNum", Variant::Null()}, {"Isk_BegDat", Variant::Null()}});
    CanEdit();
}

// Moves the current operation to another subject of the same contract. The candidates come from
// SubjMDS, the choice is made in the subjects window, and the row is posted straight away after a
// confirmation.
void T_UNachPlatFrm::MoveRowToSubject()
{
    if (!CDS_ || !CDS_->Active() || CDS_->IsEmpty() || UNachPlatAliasReestr(DetailAlias) != 0)
        return;
    // the card's subjects, their page made when the card has not shown it yet
    if (CardFrm && CardFrm->CDS && !CardFrm->DetailDataSet(QStringLiteral("ArSubj")))
        for (services::ILeaseCard* lease : {services::OpenCards().ArCard, services::OpenCards().LArCard})
            if (lease && static_cast<db::TDataSet*>(lease->CDS()) == CardFrm->CDS)
                lease->Detail(QStringLiteral("ArSubj"));
    RefreshSubjFilter(nullptr);
    const int own = Int(CDS_, "Subj_ID");
    QStringList ids;
    for (const TSubj& s : SubjMDS)
        ids << QString::number(s.ID);
    // The row's present subject joins the window's list even if it is no longer among the
    // contract's subjects, so the window can open on it. It does not widen the choice: picking it
    // again changes nothing, and other picks are checked against SubjMDS.
    if (own != 0 && !ids.contains(QString::number(own)))
        ids << QString::number(own);
    if (ids.isEmpty()) {
        ui::ShowErrorMsg(
            QStringLiteral("В карточке договора отсутствуют субъекты с типом: основной субъект, предыдущий арендатор!"));
        return;
    }
    bool editable = EditMode != 1 && EditMode != 7;
    if (editable) {
        bool perRecord = false;
        // A missing right does not stop the window. It opens without the option to choose, and the
        // result is ignored below.
        editable = services::CheckUserRights(
            CDS_, UNPReestr, 2, QStringLiteral("UNachPlat"), Int(CDS_, "SpUNPType_ID"), false, perRecord, false);
    }
    // The choice record is shared between windows, so its flag is reset first; otherwise an
    // earlier choice could be taken for an answer when this window is closed without one.
    services::SprChoice().Choose = false;
    // the list's condition holds only the numbers of the card's own subjects
    if (!services::ShowUrFizSpis(services::GetReestrItemByWorkName(QStringLiteral("sUrFiz")), own, editable,
            QStringLiteral("M.ID in (") + ids.join(QLatin1Char(',')) + QLatin1Char(')'), QString(), 1, false,
            QStringLiteral("Основной субъект или предыдущий арендатор договора"))
        || !editable || !services::SprChoice().Choose || services::SprChoice().ID == 0 || services::SprChoice().ID == own)
        return;
    // The record is copied before the message boxes below, so a later use of the shared one cannot
    // change the subject being confirmed.
    const services::tSprCommonRecord choice = services::SprChoice();
    if (std::none_of(SubjMDS.begin(), SubjMDS.end(), [&](const TSubj& s) { return s.ID == choice.ID; })) {
        ui::ShowErrorMsg(QStringLiteral("Необходимо выбрать субъекта, являющегося основным субъектом, либо предыдущим "
                                        "арендатором, либо ликвидированным!"));
        return;
    }
    // The buttons are numbered from one in the order given, so 1 is the consent; any other result,
    // such as closing the box, leaves the row alone.
    if (ui::MessageDlgButtons(QStringLiteral("Вы действительно хотите переместить запись на другого субъекта?"), ui::miWarning,
            {QStringLiteral("Да"), QStringLiteral("Нет")}, 2, QStringLiteral("Предупреждение"))
        != 1)
        return;
    // The name from the choice is preferred; if it is empty, the name the card holds for the same
    // subject is used, so the row does not show a new id with a blank name.
    QString name = choice.FullName.IsEmptyOrNull() ? QString() : choice.FullName.AsString();
    if (name.isEmpty())
        for (const TSubj& s : SubjMDS)
            if (s.ID == choice.ID)
                name = s.Name;
    try {
        PutRow(CDS_, {{"Subj_ID", Variant(int32_t(choice.ID))}, {"FullName", Variant(name)}});
        CDS_->Post();
    } catch (const std::exception& e) {
        // When the write or the post fails, the row is taken out of edit so that it does not stay
        // open with the new subject in it.
        if (CDS_->State() == db::dsEdit || CDS_->State() == db::dsInsert)
            CDS_->Cancel();
        ui::ShowErrorMsg(QString::fromUtf8(e.what()));
    }
    CanEdit();
}

void T_UNachPlatFrm::ChooseDocuments()
{
    if (!CDS_ || !CDS_->Active() || CDS_->IsEmpty())
        return;
    // The documents belong to the card that holds this form; without a card, or with one that
    // offers no documents, there is nothing to choose from.
    db::TDataSet* docs = CardFrm ? CardFrm->Documents() : nullptr;
    if (!docs) {
        ui::ShowErrorMsg(QStringLiteral("Не определен вид карточки!"));
        return;
    }
    services::TChooseDocument a;
    // Mode 4 is passed to the chooser as 2; the other modes go through unchanged.
    a.EditMode = EditMode == 4 ? 2 : EditMode;
    a.Owner = CDS;
    a.Master = CDS_;
    a.Docs = docs;
    a.Reestr = Reestr;
    a.Choose = EditMode != 1 && EditMode != 7;
    a.InitID = Int(CDS_, "Docs_ID");
    a.IDField = QStringLiteral("Docs_ID");
    a.NumberField = QStringLiteral("NDoc");
    a.DateField = QStringLiteral("DDoc");
    a.Links = DocsLinkCDS;
    a.LinkKeyField = QStringLiteral("UNachPlat_ID");
    a.LinkGenerator = QStringLiteral("UNachPlatDocsLink");
    // Several documents per operation are allowed only when the constant reads exactly "Y"; "N" is
    // the default.
    a.AllowSeveral = services::ReadConstValue(QStringLiteral("UseMultiDocs"), QStringLiteral("N"), true) == QLatin1String("Y");
    try {
        services::ChooseDocument(a);
        // the claim the row's documents all belong to, when it has none of its own
        if (a.Choose && Int(CDS_, "Isk_ID") == 0 && DocsLinkCDS && DocsLinkCDS->Active() && !DocsLinkCDS->IsEmpty()) {
            QStringList ids;
            const db::TField& doc = DocsLinkCDS->FieldByName(QStringLiteral("Docs_ID"));
            // The links are read by record id and not by stepping through the dataset, so its
            // current row stays where it is. Links without a document are left out.
            for (db::TRecordId id : DocsLinkCDS->VisibleRecords())
                if (const Variant v = DocsLinkCDS->RecordValue(id, doc); !v.IsEmptyOrNull())
                    ids << QString::number(v.AsInteger());
            if (!ids.isEmpty()) {
                // Documents with KeyKind 11 hold the id of a claim in Key_ID; the query collects
                // the distinct claims behind the chosen documents.
                const auto claims = services::ReadRows(
                    QStringLiteral("select\r\n  ID,\r\n  DeloNum,\r\n  BegDat\r\nfrom\r\n  Isk\r\n"
                                   "where\r\n  ID in (select Key_ID from Docs where KeyKind = 11 and ID in (")
                    + ids.join(QStringLiteral(", ")) + QStringLiteral("))"));
                // The claim is filled in only when the answer is a single one. Two documents of
                // claim 7 give one row and link the operation to it; documents of claims 7 and 9
                // give two rows and the link stays empty. A document with no claim adds no row and
                // does not stand in the way.
                if (claims && claims->RecordCount() == 1)
                    PutRow(CDS_,
                        {{"Isk_ID", claims->FieldByName(QStringLiteral("ID")).Value()},
                            {"Isk_DeloNum", claims->FieldByName(QStringLiteral("DeloNum")).Value()},
                            {"Isk_BegDat", claims->FieldByName(QStringLiteral("BegDat")).Value()}});
            }
        }
    } catch (const std::exception& e) {
        ui::ShowErrorMsg(QString::fromUtf8(e.what()));
    }
    CanEdit();
}

void T_UNachPlatFrm::RemoveDocuments()
{
    if (!CDS_ || !CDS_->Active() || CDS_->IsEmpty() || !DocsLinkCDS || !DocsLinkCDS->Active())
        return;
    // Deleting shortens the dataset, so the loop needs no step to the next row and ends when no
    // link is left.
    while (!DocsLinkCDS->IsEmpty())
        DocsLinkCDS->Delete();
    // The row also keeps one document of its own with number and date, apart from the links; it is
    // cleared in the same action, and a row without one is not put into edit needlessly.
    if (Int(CDS_, "Docs_ID") != 0)
        PutRow(CDS_, {{"Docs_ID", Variant::Null()}, {"NDoc", Variant::Null()}, {"DDoc", Variant::Null()}});
    CanEdit();
}

bool T_UNachPlatFrm::NarrowTypes(db::TDataSet& AList)
{
    if (UNPReestr == 202) // its contracts take every kind of operation
        return false;
    services::FilterUNPTypesOf(&AList, UNPReestr, QString());
    return true;
}

void T_UNachPlatFrm::ChooseFromBook(
    ui::TOrmelDBLookupComboBox* AEditor, const char* ABook, const char* ATable, const QString& ACaption)
{
    db::TDataSet* book = services::MoneyRefDataSet(QString::fromLatin1(ABook));
    if (!book)
        return;
    // The book opens for choosing only if the editor could take the value itself and the row is in
    // edit or the form's mode allows changes. Otherwise it opens just for viewing, and no editor
    // is passed to receive a choice.
    const bool choose = AEditor->isVisible() && AEditor->isEnabled() && !AEditor->ReadOnly() && CDS_
        && (CDS_->State() == db::dsEdit || CDS_->State() == db::dsInsert || (EditMode != 1 && EditMode != 7));
    try {
        services::ShowSpr(book, QString::fromLatin1(ATable), ACaption, choose, this, choose ? AEditor : nullptr);
    } catch (const std::exception& e) {
        ui::ShowErrorMsg(QString::fromUtf8(e.what()));
    }
}

// Limits the periods to the periodicity of the contract's theme. The theme is read from the card's
// dataset, or worked out from the register and contract when the card has none, and leads to a
// period type through the themes book. Type 3, for example, gives the filter "SpPeriodType_ID=3".
bool T_UNachPlatFrm::NarrowPeriods(db::TDataSet& AList)
{
    int threme = CDS && CDS->FindField(QStringLiteral("SpUNPThreme_ID")) ? Int(CDS, "SpUNPThreme_ID") : 0;
    if (threme == 0)
        threme = services::GetUNPThremeForArDog(UNPReestr, CDS_ ? Int(CDS_, "Arenda_ID") : 0, 0);
    const int periodType = threme == 0
        ? 0
        : services::BookRowInt(services::MoneyRefDataSet(QStringLiteral("SpUNPThremeCDS")), threme, "SpPeriodType_ID");
    if (periodType == 0) {
        // For these four registers an unknown periodicity is accepted and the full list is shown;
        // for the others the user is told, and the list stays whole as well.
        if (UNPReestr != 202 && UNPReestr != 211 && UNPReestr != 239 && UNPReestr != 247)
            ui::ShowErrorMsg(QStringLiteral("Не удалось определить периодичность начисления.\r\nОбратитесь к администратору."));
        return false;
    }
    AList.SetFilter(QStringLiteral("SpPeriodType_ID=") + QString::number(periodType));
    AList.SetFiltered(true);
    return true;
}

// Penalty types have budget codes of their own and come first; other types are narrowed by the
// kind of contract through a hook.
bool T_UNachPlatFrm::NarrowKBK(db::TDataSet& AList)
{
    if (CDS_ && services::UNPTypeUsesKBKForPenja(Int(CDS_, "SpUNPType_ID"))) {
        int kbk = 0;
        QString ids;
        services::GetKBKForPenja(UNPReestr, CDS, kbk, ids);
        // Several codes arrive as text and one as a number: "4,9" gives "ID in (4,9)", while a
        // single 4 with empty text gives "ID=4".
        AList.SetFilter(
            ids.isEmpty() ? QStringLiteral("ID=") + QString::number(kbk) : QStringLiteral("ID in (") + ids + QLatin1Char(')'));
        AList.SetFiltered(true);
        return true;
    }
    // The hook is a replaceable function and may not be set, so it is tested before the call;
    // without it the list stays whole.
    if (!services::KBKListHooks().FilterKBKByDogType)
        return false;
    services::KBKListHooks().FilterKBKByDogType(&AList, UNPReestr, Reestr);
    return true;
}

// Tells whether a budget code suits the contract's kind by filtering the shared book and looking
// the code up in what remains. Without the book or the hook the answer is true, so that
// SetKBKForType keeps the user's code.
bool T_UNachPlatFrm::KBKOfContractKind(int AKBKID)
{
    db::TDataSet* book = services::MoneyRefDataSet(QStringLiteral("SpKBKCDS"));
    if (!book || !services::KBKListHooks().FilterKBKByDogType)
        return true;
    // The book is shared with other users of the same dataset, so its filter and the filtered flag
    // are saved and put back afterwards. Controls are disabled meanwhile so that bound editors do
    // not show the temporary list.
    const QString filter = book->Filter();
    const bool filtered = book->Filtered();
    book->DisableControls();
    bool found = true;
    try {
        services::KBKListHooks().FilterKBKByDogType(book, UNPReestr, Reestr);
        found = book->Locate(QStringLiteral("ID"), Variant(int32_t(AKBKID)));
    } catch (const std::exception&) {
        // Swallowing the exception here also lets execution reach the lines that restore the
        // filter and enable the controls; each DisableControls needs its EnableControls.
        found = true; // a list that cannot be told replaces nothing
    }
    book->SetFilter(filter);
    book->SetFiltered(filtered);
    book->EnableControls();
    return found;
}

// Runs the rule of a field the user has just changed, called from the data source's change
// handler. It does nothing while another rule is writing, when the row is not in edit, or in the
// modes that allow no changes.
void T_UNachPlatFrm::FieldChanged(const QString& AField)
{
    if (!FIsEvent || !CDS_ || (CDS_->State() != db::dsEdit && CDS_->State() != db::dsInsert) || EditMode == 1 || EditMode == 7)
        return;
    {
        // the rules' own writes run no rule
        const QScopedValueRollback<bool> quiet(FIsEvent, false);
        try {
            db::TField& period = CDS_->FieldByName(QStringLiteral("SpPeriod_ID"));
            db::TField& god = CDS_->FieldByName(QStringLiteral("God"));
            db::TField& dat = CDS_->FieldByName(QStringLiteral("Dat"));
            const int type = Int(CDS_, "SpUNPType_ID");
            auto is = [&](const char* AName) { return AField.compare(QLatin1String(AName), Qt::CaseInsensitive) == 0; };
            if (is("SpUNPType_ID")) {
                const int kind = MainKindOf(type);
                if (kind == 20) {
                    // For kind 20 a state of 2 is replaced by the one the register prescribes. A
                    // prescribed 0 gives nothing to set, and 2 is what the row already has.
                    if (const int saldo = services::GetUNPReestrSaldoState(UNPReestr);
                        Int(CDS_, "SpUNPState_ID") == 2 && saldo != 0 && saldo != 2)
                        CDS_->FieldByName(QStringLiteral("SpUNPState_ID")).SetAsInteger(saldo);
                } else if (type != 0 && services::IsBuhEnabled(UNPReestr)
                    && services::BookRowText(Types(), type, "buhSpTrans_ID").trimmed().isEmpty()) {
                    // Reached when accounting is enabled for the register but the chosen type has
                    // no transaction assigned; such a row gets state 4.
                    CDS_->FieldByName(QStringLiteral("SpUNPState_ID")).SetAsInteger(4);
                }
                // the auction's due date comes with the value itself, the accrual's dates once it is taken
                FillAuctionDueDate();
                // This may fill in the period and the year, and SetDatNach reads both, so the two
                // calls must keep this order.
                FillAccrualDates(true);
                SetDatNach();
                SetKBKForType();
            } else if (is("SpPeriod_ID") || is("God")) {
                QString error;
                ValidateNachPeriod(Variant(int32_t(type)), period.Value(), god.Value(),
                    CDS_->FieldByName(QStringLiteral("Arenda_ID")).Value(), error);
                // Choosing a period with no year takes the year from the row's date, or the
                // current year if there is no date. The period's dates below need both values.
                if (is("SpPeriod_ID") && !period.IsNull() && god.IsNull())
                    god.SetAsInteger(dat.IsNull() ? QDate::currentDate().year() : dat.AsDateTime().ToQDate().year());
                SetDatNach();
                FillAccrualDates(false);
            } else if (is("Dat")) {
                // A date fills in the period only for an accrual that has none; a period the user
                // has chosen is not replaced.
                if (MainKindOf(type) == 1 && period.IsNull() && !dat.IsNull()) {
                    int year = dat.AsDateTime().ToQDate().year();
                    const int threme = CDS && CDS->FindField(QStringLiteral("SpUNPThreme_ID")) ? Int(CDS, "SpUNPThreme_ID") : 0;
                    // The year goes in as the date's year and is read back after the call, so the
                    // period and year written below belong together.
                    const Variant p
                        = services::GetNachPeriodForDog(UNPReestr, year, Int(CDS_, "Arenda_ID"), threme, dat.AsDateTime());
                    if (!p.IsEmptyOrNull() && year != 0) {
                        period.SetValue(p);
                        god.SetAsInteger(year);
                        SetDatNach();
                    }
                }
            } else if (is("Summa")) {
                // A sum typed by hand marks the row as manual, unless the row is tied to a payment
                // journal entry.
                if (CDS_->FieldByName(QStringLiteral("UPPJournal_ID")).IsNull())
                    CDS_->FieldByName(QStringLiteral("IsManual")).SetAsString(QStringLiteral("Y"));
            }
        } catch (const std::exception&) {
            // the dates and codes the form fills in are a help: what could not be told stays as the user left it
        }
    }
    // Stands outside the block above, so FIsEvent has its former value again and the form's state
    // is refreshed even if filling the dates failed.
    if (AField.compare(QLatin1String("SpUNPType_ID"), Qt::CaseInsensitive) == 0)
        CanEdit(0, false, Int(CDS_, "SpUNPType_ID"));
}

// Needs both the period and the year and otherwise leaves the date as it is. With both present the
// date is overwritten, or cleared when the computed one is too early.
void T_UNachPlatFrm::SetDatFromPeriod()
{
    db::TField& period = CDS_->FieldByName(QStringLiteral("SpPeriod_ID"));
    db::TField& god = CDS_->FieldByName(QStringLiteral("God"));
    if (!period.IsNull() && !god.IsNull())
        PutDueDate(
            CDS_->FieldByName(QStringLiteral("Dat")), services::GetPeriodNachDat(UNPReestr, period.AsInteger(), god.AsInteger()));
}

// For accruals, keeps the date, period and year in step. After a change of period or year only the
// date is recomputed; after a change of type the missing parts are also worked out from those
// present.
void T_UNachPlatFrm::FillAccrualDates(bool ATypeChosen)
{
    if (!CDS_ || MainKindOf(Int(CDS_, "SpUNPType_ID")) != 1)
        return;
    db::TField& period = CDS_->FieldByName(QStringLiteral("SpPeriod_ID"));
    db::TField& god = CDS_->FieldByName(QStringLiteral("God"));
    db::TField& dat = CDS_->FieldByName(QStringLiteral("Dat"));
    // Done first, so a complete period and year decide the date and the branches below deal with
    // what is still missing.
    SetDatFromPeriod();
    if (!ATypeChosen)
        return;
    const int threme = CDS && CDS->FindField(QStringLiteral("SpUNPThreme_ID")) ? Int(CDS, "SpUNPThreme_ID") : 0;
    if (dat.IsNull()) {
        if (!period.IsNull()) {
            // without a year the period's date is of the empty date's year: no date yet
            if (god.IsNull())
                god.SetAsInteger(1899);
            PutDueDate(dat, services::GetPeriodNachDat(UNPReestr, period.AsInteger(), god.AsInteger()));
            return;
        }
        int year = 0;
        // Neither date nor period is known, so the contract is asked with an empty date. The year
        // starts at 0 and is expected back from the call; if it is still 0, nothing is written.
        const Variant p = services::GetNachPeriodForDog(UNPReestr, year, Int(CDS_, "Arenda_ID"), threme, TDateTime());
        if (p.IsEmptyOrNull() || year == 0)
            return;
        period.SetValue(p);
        god.SetAsInteger(year);
        SetDatFromPeriod();
    } else if (period.IsNull()) {
        // The date is known and the period is not: the period is found for that date, and the date
        // itself stays as it was entered.
        int year = dat.AsDateTime().ToQDate().year();
        const Variant p = services::GetNachPeriodForDog(UNPReestr, year, Int(CDS_, "Arenda_ID"), threme, dat.AsDateTime());
        if (p.IsEmptyOrNull() || year == 0)
            return;
        period.SetValue(p);
        god.SetAsInteger(year);
    }
}

// Sets the accrual date to the first day of the period's opening month in the row's year; a BegMes
// of 4 gives the first of April. Rows of another kind, or with an unusable year or month, get
// null, so a date left from an earlier type does not survive.
void T_UNachPlatFrm::SetDatNach()
{
    db::TField* datNach = FieldOf(CDS_, "DatNach");
    if (!datNach)
        return;
    Variant value = Variant::Null();
    const int year = Int(CDS_, "God");
    // The year has to lie between 1901 and 2078; an empty year reads as 0 and so leads to null.
    if (MainKindOf(Int(CDS_, "SpUNPType_ID")) == 1 && year >= 1901 && year <= 2078) {
        const int begMes
            = services::BookRowInt(services::MoneyRefDataSet(QStringLiteral("SpPeriodCDS")), Int(CDS_, "SpPeriod_ID"), "BegMes");
        // The test also covers a period that is not chosen or not found, for which the lookup
        // gives no month.
        if (begMes >= 1 && begMes <= 12)
            value = Variant(TDateTime::FromQDate(QDate(year, begMes, 1)));
    }
    // Writing only a different value avoids a needless change of the row and the notifications
    // that come with it.
    if (!(datNach->Value() == value))
        datNach->SetValue(value);
}

// Fills the due date of an auction payment, type 11, from the contract's date. It works only on an
// empty date in a suitable register, so a date already entered is kept.
void T_UNachPlatFrm::FillAuctionDueDate()
{
    db::TField* dogDat = FieldOf(CDS_, "DogDat");
    db::TField& dat = CDS_->FieldByName(QStringLiteral("Dat"));
    if (Int(CDS_, "SpUNPType_ID") != 11 || !dat.IsNull() || !dogDat || dogDat->IsNull() || !AuctionDueReestr(UNPReestr))
        return;
    // the auction's deposit (a held row of type 9) is what the payment follows
    const db::TField& typeField = CDS_->FieldByName(QStringLiteral("SpUNPType_ID"));
    const db::TField& stateField = CDS_->FieldByName(QStringLiteral("SpUNPState_ID"));
    bool deposit = false;
    // The rows are read by record id without moving the cursor, because the current row is being
    // edited at this point. One row of type 9 in state 2 is enough.
    for (db::TRecordId id : CDS_->VisibleRecords())
        if (CDS_->RecordValue(id, typeField).AsInteger() == 9 && CDS_->RecordValue(id, stateField).AsInteger() == 2) {
            deposit = true;
            break;
        }
    if (!deposit)
        return;
    bool ok = false;
    // A constant that is absent or not a number counts as 0 days, so the count starts and ends at
    // the contract's date.
    int days = services::ReadConstValue(QStringLiteral("AuctionDayToPayAP"), QStringLiteral("0")).trimmed().toInt(&ok);
    if (!ok)
        days = 0;
    const TDateTime from = dogDat->AsDateTime();
    // With "Y" the days are plain calendar days: 10 days after the 5th is the 15th, whatever day
    // of the week that is.
    if (services::ReadConstValue(QStringLiteral("AuctionDayToPayNotUseWorkDay"), QStringLiteral("N"), true)
        == QLatin1String("Y")) {
        dat.SetAsDateTime(TDateTime::FromQDate(from.ToQDate().addDays(days)));
        return;
    }
    // Otherwise the database function counts the working days. If it returns nothing, the date
    // stays empty for the user to fill in.
    const Variant due
        = services::GetSQLValue(QStringLiteral("select dbo.GetWorkDateFromDat(cast(:StartDate as date), :CountDays, 1)"),
            {{QStringLiteral("StartDate"), Variant(from)}, {QStringLiteral("CountDays"), Variant(int32_t(days))}});
    if (!due.IsEmptyOrNull())
        dat.SetAsDateTime(due.AsDateTime());
}

// Brings the budget code in line with the newly chosen type. Penalty types take their own code;
// for the rest a code that suits the contract is kept, and an unsuitable one is replaced from the
// contract or cleared.
void T_UNachPlatFrm::SetKBKForType()
{
    if (!CDS_ || EditMode == 1 || EditMode == 7 || (CDS_->State() != db::dsEdit && CDS_->State() != db::dsInsert))
        return;
    db::TField* kbkField = FieldOf(CDS_, "SpKBK_ID");
    if (!kbkField)
        return;
    const int type = Int(CDS_, "SpUNPType_ID");
    if (services::UNPTypeUsesKBKForPenja(type)) {
        int kbk = 0;
        QString ids;
        // For penalty types the present code is replaced without being checked, since it may
        // belong to the type chosen before.
        services::GetKBKForPenja(UNPReestr, CDS, kbk, ids);
        // several codes of the register: the user chooses
        kbkField->SetValue(kbk == 0 ? Variant::Null() : Variant(int32_t(kbk)));
        return;
    }
    const int kbk = kbkField->IsNull() ? 0 : kbkField->AsInteger();
    // An empty code is left empty, and a suitable one is not touched; only a code that does not
    // fit the contract's kind goes on to the replacement below.
    if (kbk == 0 || KBKOfContractKind(kbk))
        return;
    // The owner's dataset is recognised as a contract by having both of these columns. Without
    // them there is no code to take over, so the unsuitable one is just cleared.
    const bool inLease = CDS && CDS->FindField(QStringLiteral("Main_ID")) && CDS->FindField(QStringLiteral("SpKBK_ID"));
    if (!inLease) {
        kbkField->Clear();
        return;
    }
    if (CDS->FindField(QStringLiteral("Parent_ID")) && !CDS->FieldByName(QStringLiteral("Parent_ID")).IsNull()
        && Int(CDS, "Parent_ID") != 0) {
        // a supplementary agreement books to the code of its contract's summary
        services::tSprCommonRecord summary;
        // A summary that cannot be obtained or has no code clears the field, so the unsuitable
        // code does not remain.
        if (services::FillArendaCommonRecord(CDS, summary, false) && !summary.SpKBK_ID.IsEmptyOrNull())
            kbkField->SetValue(summary.SpKBK_ID);
        else
            kbkField->Clear();
        return;
    }
    // A contract without a parent gives its own code; if that is null, the row's code becomes null
    // too.
    kbkField->SetValue(CDS->FieldByName(QStringLiteral("SpKBK_ID")).Value());
}

} // namespace ormel::client::payments
