/*
 * Keeps the applicants of a queue card and copies the main one's personal data into the card. CDS_
 * holds the applicants' rows, CDS the card's own. A typed code, a list pick and the subject the
 * card was opened from all go through LinkSubject, while SetMain and AfterDelete look after the
 * "IsOsn" mark. On saving, SaveExitBtnClick posts the pending row, checks the mark and has
 * RefreshIsOsn write the card before the window closes.
 */
#include "client/details/queue_land/CMCApplicantForm.h"

#include "client/details/documents/DocLinkRows.h"
#include "client/forms/CardForm.h"
#include "client/forms/DetailForms.h"
#include "client/services/core/CheckSupport.h"
#include "client/services/core/EditValueRefusal.h"
#include "client/services/core/Services.h"
#include "client/services/core/SprCommonRecord.h"
#include "client/services/data/RecordLookups.h"
#include "client/services/data/RefBookRows.h"
#include "client/services/data/TempDataSets.h"
#include "client/services/exports/ReportFiles.h"
#include "client/services/openers/CardOpeners.h"
#include "client/services/openers/SprOpeners.h"
#include "client/services/rights/ReestrMenu.h"
#include "db/DataSet.h"
#include "ui/DataEditor.h"
#include "ui/Dialogs.h"
#include "ui/OrmelEditors.h"
#include "ui/OrmelGrid.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTimer>

namespace ormel::client::details {

ORMEL_REGISTER_DETAIL_FORM(TCMCApplicantFrm);

namespace {

using Self = TCMCApplicantFrm;
using namespace forms;

constexpr int kPersonsReestr = 17;

// Built once and shared by later forms. FullName is read-only because LinkSubject fills it with
// the rest of the person's data. The flag of DocLinkRow is true for the inclusion document and
// false for the exclusion one, like "incoming" below.
const TNode& RowLayout()
{
    static const TNode n = Panel(TLayout::Form,
        {
            Row(QStringLiteral("Заявитель"),
                {
                    Field(ORMEL_MEMBER(IDEdit), "UrFiz_ID"),
                    Field(ORMEL_MEMBER(FullNameDBEdit), "FullName").ReadOnly().WithStretch(1),
                    Button(ORMEL_MEMBER(ChooseSubjBtn), QStringLiteral("...")).WithHint(QStringLiteral("Выбрать из списка")),
                    Button(ORMEL_MEMBER(SubjCardBtn), QStringLiteral("Карточка")).WithHint(QStringLiteral("Открыть карточку")),
                    Button(ORMEL_MEMBER(SubjTelBtn), QStringLiteral("Телефоны")),
                }),
            Custom(ORMEL_MEMBER(IsOsnCB)),
            Row(QStringLiteral("Период действия: начало"),
                {
                    Field(ORMEL_MEMBER(BegDatEdit), "BegDat").OfKind(ui::TValueKind::vkDate),
                    Label(QStringLiteral("окончание")),
                    Field(ORMEL_MEMBER(EndDatEdit), "EndDat").OfKind(ui::TValueKind::vkDate),
                    Stretch(),
                }),
            Row(QStringLiteral("Причина исключения"),
                {
                    Field(ORMEL_MEMBER(ReasonDBLEdit), "SpCMCReasonOut_ID").List("SpCMCReasonOutCDS").WithStretch(1),
                    Button(ORMEL_MEMBER(ReasonBtn), QStringLiteral("...")).WithHint(QStringLiteral("Выбрать из справочника")),
                }),
            DocLinkRow(QStringLiteral("Документ включения"), ORMEL_MEMBER(NDocInDBEdit), ORMEL_MEMBER(DDocInDBEdit), true,
                ORMEL_MEMBER(DocInBtn), ORMEL_MEMBER(DocInDelBtn)),
            DocLinkRow(QStringLiteral("Документ исключения"), ORMEL_MEMBER(NDocOutDBEdit), ORMEL_MEMBER(DDocOutDBEdit), false,
                ORMEL_MEMBER(DocOutBtn), ORMEL_MEMBER(DocOutDelBtn)),
            Field(ORMEL_MEMBER(PrimDBEdit), "Prim", QStringLiteral("Примечание")),
        });
    return n;
}

// Reads the current row, so the caller must have placed the cursor. "Y" counts as main, any other
// text doesn't.
bool IsMain(const db::TDataSet* ARows)
{
    return ARows->FieldByName(QStringLiteral("IsOsn")).AsString() == QLatin1String("Y");
}

void EditRow(db::TDataSet* ADataSet)
{
    if (!InEdit(ADataSet))
        ADataSet->Edit();
}

} // namespace

const TTimeSlicedDecl& TCMCApplicantFrm::Decl()
{
    static const TTimeSlicedDecl d {.Alias = QStringLiteral("CMCApplicant"),
        .CurrentName = "Tek_CMCApplicantFrm",
        .DataSetName = "CMCApplicantCDS",
        .Generator = QStringLiteral("CMCApplicant"),
        .Table = QStringLiteral("CMCApplicant"),
        .Caption = QStringLiteral("Заявители"),
        .AddCaption = QStringLiteral("Добавить заявителя"),
        .DelCaption = QStringLiteral("Удалить заявителя"),
        .Grid = {.StorageName = QStringLiteral("Заявители (очередь)"),
            .Columns = {{"IsOsn", QStringLiteral("Основной"), 6}, {"UrFiz_ID", QStringLiteral("Код"), 6},
                {"FullName", QStringLiteral("ФИО"), 30}, {"DatR", QStringLiteral("Дата рождения"), 10},
                {"Adr", QStringLiteral("Адрес"), 30}, {"Pasp", QStringLiteral("Удостоверение личности"), 24},
                {"BegDat", QStringLiteral("Начало"), 10}, {"EndDat", QStringLiteral("Окончание"), 10},
                {"EndReason", QStringLiteral("Причина исключения"), 16}, {"Prim", QStringLiteral("Примечание"), 20}}},
        .KeyParam = QStringLiteral("ID")};
    return d;
}

TCMCApplicantFrm::TCMCApplicantFrm(QWidget* AParent)
    : TTimeSlicedForm(Decl(), AParent)
{
    setObjectName(QStringLiteral("CMCApplicantFrm"));
    setWindowTitle(Decl().Caption);
    BuildRows(RowLayout());
    IsOsnCB->setText(QStringLiteral("Основной"));
    // clicked comes from the user, not from setChecked, so showing another row's mark in
    // ApplyEditable doesn't run SetMain.
    QObject::connect(IsOsnCB, &QCheckBox::clicked, this, [this](bool AOn) { SetMain(AOn); });
    // after the base has deleted the row
    QObject::connect(DelBtn, &QPushButton::clicked, this, [this] { AfterDelete(); });
    QObject::connect(ChooseSubjBtn, &QPushButton::clicked, this, [this] { ChooseSubjBtnClick(); });
    QObject::connect(SubjCardBtn, &QPushButton::clicked, this, [this] {
        const int id = IntOf(CDS_, QStringLiteral("UrFiz_ID"));
        if (id != 0)
            services::ShowObjectCard(id, kPersonsReestr, 1);
    });
    QObject::connect(SubjTelBtn, &QPushButton::clicked, this, [this] {
        const int id = IntOf(CDS_, QStringLiteral("UrFiz_ID"));
        if (id != 0)
            services::ShowUrFizTel(id, 1);
    });
    QObject::connect(ReasonBtn, &QPushButton::clicked, this, [this] { ChooseReasonBtnClick(); });
    // Both documents share these handlers. The flag is captured by value, since the loop variable
    // is gone when a button is pressed.
    for (bool incoming : {true, false}) {
        QObject::connect(incoming ? DocInBtn : DocOutBtn, &QPushButton::clicked, this, [this, incoming] {
            ChooseDocLink(CDS, CDS_, DocsCDS, FMode, FReestr, incoming);
            RefreshButtons();
        });
        QObject::connect(incoming ? DocInDelBtn : DocOutDelBtn, &QPushButton::clicked, this, [this, incoming] {
            if (!ViewMode())
                ClearDocLink(CDS_, incoming);
            RefreshButtons();
        });
    }
    EditMemoOnDoubleClick(*PrimDBEdit, QStringLiteral("Примечание"));
    // Checks a typed code and, when it is good, fills the row at once. A blank is refused, as a
    // row must name its applicant.
    IDEdit->OnValidate = [this](QObject*, Variant& AValue, QString& AError, bool& AValid) {
        const QString code = AValue.IsEmptyOrNull() ? QString() : AValue.AsString().trimmed();
        if (code.isEmpty()) {
            services::RejectEditValue(IDEdit, QStringLiteral("Заявитель обязательно должен быть указан!!!"), AValid, AError);
            return;
        }
        QString fullName, name, inn;
        bool number = false;
        const int id = code.toInt(&number);
        // The tests stop at the first failure, and LinkSubject, the one that writes, comes last.
        // "12a" isn't a number and never reaches the lookup; "12" is looked up and then linked. A
        // failed link gives the same message as an unknown code.
        if (!number || !services::FindUrFizByCode(code, fullName, name, inn, false) || !LinkSubject(id)) {
            AValid = false;
            AError = QStringLiteral("Субъект с кодом %1 не найден!").arg(code);
        }
    };
}

void TCMCApplicantFrm::BeforeOpen()
{
    FReestr = services::GetDataSetReestrID(CDS, FReestr);
}

void TCMCApplicantFrm::AfterOpen()
{
    // a card without applicants gets its first one at once
    if (!ViewMode() && CDS_->Active() && CDS_->IsEmpty())
        QTimer::singleShot(0, this, [this] {
            // The timer fires after opening has finished; by then a row may have been added or the
            // data set closed, so the conditions are tested again.
            if (CDS_ && CDS_->Active() && CDS_->IsEmpty())
                AddBtnClick();
        });
}

// The first row of a list becomes the main one; for later rows the mark isn't set here. The
// applicant then comes from the card's opener or, without one, from the list, which is shown after
// this method has returned.
void TCMCApplicantFrm::FillNewRow(bool AWasEmpty)
{
    if (AWasEmpty)
        CDS_->FieldByName(QStringLiteral("IsOsn")).SetAsString(QStringLiteral("Y"));
    // the subject a new card was opened from
    db::TDataSet* opener = CardForm ? CardForm->DataSet(QStringLiteral("UrFizCDS")) : nullptr;
    if (opener && opener->Active() && !opener->IsEmpty()) {
        LinkSubject(IntOf(opener, QStringLiteral("ID")));
        return;
    }
    // a row without an applicant asks for one
    QTimer::singleShot(0, this, [this] {
        // By now the window may be hidden, the row posted or the applicant filled in; the list
        // then stays closed.
        if (isVisible() && InEdit(CDS_) && IntOf(CDS_, QStringLiteral("UrFiz_ID")) == 0)
            ChooseSubjBtnClick();
    });
}

void TCMCApplicantFrm::ApplyEditable(bool ARowEditable, bool)
{
    for (ui::TOrmelDataEditor* e :
        std::initializer_list<ui::TOrmelDataEditor*> {IDEdit, BegDatEdit, EndDatEdit, PrimDBEdit, ReasonDBLEdit})
        e->SetReadOnly(!ARowEditable);
    IsOsnCB->setEnabled(ARowEditable);
    {
        const QSignalBlocker quiet(IsOsnCB);
        IsOsnCB->setChecked(CDS_ && CDS_->Active() && !CDS_->IsEmpty() && IsMain(CDS_));
    }
    RefreshButtons();
}

// Looking is allowed more widely than changing. In view mode a row with an inclusion document
// keeps DocInBtn on but DocInDelBtn off; without the document both are off. Linking a subject or a
// document changes these conditions, so the methods doing it call this again.
void TCMCApplicantFrm::RefreshButtons()
{
    const bool empty = !CDS_ || !CDS_->Active() || CDS_->IsEmpty();
    const bool editable = !ViewMode() && !empty;
    // Stays on in view mode too: ChooseSubjBtnClick then opens the list without taking a pick.
    ChooseSubjBtn->setEnabled(!empty);
    const bool linked = IntOf(CDS_, QStringLiteral("UrFiz_ID")) != 0;
    SubjCardBtn->setEnabled(linked);
    SubjTelBtn->setEnabled(linked);
    ReasonBtn->setEnabled(editable || IntOf(CDS_, QStringLiteral("SpCMCReasonOut_ID")) != 0);
    for (bool incoming : {true, false}) {
        const bool doc = IntOf(CDS_, QString::fromLatin1(DocLinkFields(incoming).ID)) != 0;
        (incoming ? DocInBtn : DocOutBtn)->setEnabled(editable || doc);
        (incoming ? DocInDelBtn : DocOutDelBtn)->setEnabled(editable && doc);
    }
    SaveExitBtn->setEnabled(!ViewMode());
}

// Posts the current row's mark and, when it is set, takes it off the others. Say row 5 is main and
// the user ticks row 8: 8 is posted with "Y", the walk changes 5 to "N", and the cursor returns to
// 8. Unticking changes just this row, so the list may have no main applicant until
// SaveExitBtnClick asks for one.
void TCMCApplicantFrm::SetMain(bool AMain)
{
    if (ViewMode() || !CDS_ || !CDS_->Active() || CDS_->IsEmpty())
        return;
    EditRow(CDS_);
    CDS_->FieldByName(QStringLiteral("IsOsn")).SetAsString(AMain ? QStringLiteral("Y") : QStringLiteral("N"));
    CDS_->Post();
    if (!AMain)
        return;
    // one main applicant per card; the ticked row stays current
    const Variant current = CDS_->FieldByName(QStringLiteral("ID")).Value();
    {
        services::TDataSetWalk walk(CDS_);
        for (CDS_->First(); !CDS_->Eof(); CDS_->Next())
            if (CDS_->FieldByName(QStringLiteral("ID")).Value() != current && IsMain(CDS_)) {
                CDS_->Edit();
                CDS_->FieldByName(QStringLiteral("IsOsn")).SetAsString(QStringLiteral("N"));
                CDS_->Post();
            }
    }
    CDS_->Locate(QStringLiteral("ID"), current);
}

// A single remaining row without the mark is made main through SetMain. When the main one is
// deleted and two or more are left, none is promoted and the user has to tick one before saving.
void TCMCApplicantFrm::AfterDelete()
{
    // the one applicant left is the main one
    if (CDS_ && CDS_->Active() && CDS_->RecordCount() == 1 && !IsMain(CDS_)) {
        CDS_->First();
        SetMain(true);
    }
    CanEdit(false);
}

// False means that nothing was linked: view mode, no row, or a subject that WriteSubjectPerson
// didn't take. The check of the typed code turns this into an error, while the list pick and a new
// row go on without one.
bool TCMCApplicantFrm::LinkSubject(int AUrFizID)
{
    if (ViewMode() || !CDS_ || !CDS_->Active() || CDS_->IsEmpty())
        return false;
    if (!WriteSubjectPerson(*CDS_, AUrFizID,
            {{"FullName", "FullName"}, {"DatR", "DatR"}, {"PaspSer", "PaspSer"}, {"PaspNum", "PaspNum"}, {"PaspDat", "PaspDat"},
                {"PaspOrg", "PaspOrg"}, {"PaspOrgCode", "PaspOrgCode"}, {"PaspType", "PaspType"}, {"Adr", "Adr"}}))
        return false;
    RefreshButtons();
    return true;
}

void TCMCApplicantFrm::ChooseSubjBtnClick()
{
    if (!CDS_ || !CDS_->Active() || CDS_->IsEmpty())
        return;
    services::SprChoice().Choose = false;
    const int current = IntOf(CDS_, QStringLiteral("UrFiz_ID"));
    // In view mode the list still opens, but a pick made there is dropped.
    const bool choose = !ViewMode();
    if (!services::ShowUrFizSpis(services::GetReestrItemByWorkName(QStringLiteral("rSpFiz")), current, choose, {}, {}) || !choose
        || !services::SprChoice().Choose || services::SprChoice().ID == 0)
        return;
    LinkSubject(services::SprChoice().ID);
}

// The classifier opens in view mode as well, for reading; the reason is written when the mode
// allows changes and a pick was made.
void TCMCApplicantFrm::ChooseReasonBtnClick()
{
    if (!CDS_ || CDS_->IsEmpty())
        return;
    db::TDataSet& book = services::RefBookDataSet(QStringLiteral("SpCMCReasonOutCDS"));
    services::SprChoice().Choose = false;
    if (!services::ShowSpr(&book, QStringLiteral("SpCMCReasonOut"),
            QStringLiteral("Классификатор причин исключения из очереди (реестр граждан)"), !ViewMode(), this, ReasonDBLEdit)
        || ViewMode() || !services::SprChoice().Choose)
        return;
    EditRow(CDS_);
    CDS_->FieldByName(QStringLiteral("SpCMCReasonOut_ID")).SetAsInteger(services::SprChoice().ID);
}

// Brings the card's applicant fields into line with the main row, or sets them to null when there
// is none. The codes are compared first: a card with 41 and a main row with 57 gets the data of
// 57, but with 57 in both the card isn't put into edit. Returns true in every case.
bool TCMCApplicantFrm::RefreshIsOsn()
{
    if (!CDS || !CDS_ || !CDS_->Active())
        return true;
    // the main applicant's row, none when the list is empty
    bool found = false;
    const bool empty = CDS_->IsEmpty();
    db::TBookmark main;
    if (!empty) {
        services::TDataSetWalk walk(CDS_);
        // Next still runs after the match, before found ends the loop: with the mark on row 2 of 3
        // the cursor stops on row 3. Hence the bookmark, taken while on the row.
        for (CDS_->First(); !CDS_->Eof() && !found; CDS_->Next())
            if (IsMain(CDS_)) {
                found = true;
                main = CDS_->GetBookmark();
            }
    }
    const db::TBookmark back = CDS_->GetBookmark();
    if (found)
        CDS_->GotoBookmark(main);
    // 0 stands for no main applicant and equals the code of a card without one, which then stays
    // unedited.
    const int applicant = found ? IntOf(CDS_, QStringLiteral("UrFiz_ID")) : 0;
    if (IntOf(CDS, QStringLiteral("UrFiz_ID")) != applicant) {
        EditRow(CDS);
        const std::pair<const char*, const char*> fields[] = {{"UrFiz_ID", "UrFiz_ID"}, {"Citizen", "FullName"},
            {"CitizenAdr", "Adr"}, {"CitizenDatR", "DatR"}, {"PaspSer", "PaspSer"}, {"PaspNum", "PaspNum"},
            {"PaspDat", "PaspDat"}, {"PaspOrg", "PaspOrg"}, {"PaspOrgCode", "PaspOrgCode"}, {"PaspType", "PaspType"}};
        // The left name is the card's field, the right one the applicant row's. A field that the
        // card's data set lacks is skipped.
        for (const auto& [to, from] : fields)
            if (db::TField* f = CDS->FindField(QString::fromLatin1(to)))
                f->SetValue(found ? CDS_->FieldByName(QString::fromLatin1(from)).Value() : Variant::Null());
    }
    if (!empty)
        CDS_->GotoBookmark(back);
    return true;
}

// The row in edit is posted first, so that its mark counts in the search, and the card is written
// after the check has passed. A missing main applicant keeps the window open.
void TCMCApplicantFrm::SaveExitBtnClick()
{
    if (InEdit(CDS_))
        CDS_->Post(); // a refused row keeps the window open
    // An empty list needs no main applicant and may be saved; RefreshIsOsn then clears the
    // applicant a card still names.
    bool anyMain = CDS_->IsEmpty();
    if (!anyMain) {
        services::TDataSetWalk walk(CDS_);
        for (CDS_->First(); !CDS_->Eof() && !anyMain; CDS_->Next())
            anyMain = IsMain(CDS_);
    }
    if (!anyMain) {
        services::ShowWarning(QStringLiteral("Не указан основной заявитель!"));
        return;
    }
    RefreshIsOsn();
    accept();
}

} // namespace ormel::client::details
