/*
 * Lets the user edit a subject's contact rows and, on leaving, carries the names of the head and
 * the chief accountant into the subject. CDS is the subject's data set, CDS_ the contacts;
 * overridden hooks of the base class prepare panels, columns and new rows. The register number in
 * FReestr picks one of two panels bound to the same rows. On the organisation panel a changed post
 * goes through TelVladChanged before the row stores it, because the old post's name is needed to
 * rework the title. SaveExitBtnClick posts the current row first and then runs CopyDirAndBuh over
 * the rows.
 */
#include "client/details/subjects/TelForm.h"

#include "client/forms/DetailForms.h"
#include "client/forms/WindowRegistration.h"
#include "client/services/core/CheckSupport.h"
#include "client/services/core/Constants.h"
#include "client/services/core/Services.h"
#include "client/services/core/SprCommonRecord.h"
#include "client/services/data/TempDataSets.h"
#include "client/services/openers/ListPainters.h"
#include "client/services/openers/SprOpeners.h"
#include "db/DataSet.h"
#include "shared/CommonUnit.h"
#include "ui/DBMemoForm.h"
#include "ui/DataEditor.h"
#include "ui/OrmelDocEdit.h"
#include "ui/OrmelEditors.h"
#include "ui/OrmelGrid.h"

#include <QEvent>
#include <QHeaderView>
#include <QPushButton>
#include <cmath>

namespace ormel::client::details {

// Registered twice: as a detail form, and through Init as a window of its own opened over given
// data sets.
ORMEL_REGISTER_DETAIL_FORM(T_TelFrm);
ORMEL_REGISTER_WINDOW(T_TelFrm, &T_TelFrm::Init);

namespace {

using Self = T_TelFrm;
using namespace forms;

// Subjects of this register get the person panel; those of other registers get the organisation
// panel.
constexpr int kPersonsReestr = 17;

TNode TypeRow(TMemberRef AEdit, TMemberRef AButton)
{
    return Row(QStringLiteral("Тип тел."),
        {
            Field(std::move(AEdit), "SpTelType_ID").List("SpTelTypeCDS").WithStretch(1),
            Button(std::move(AButton), QStringLiteral("...")).WithHint(QStringLiteral("Справочник типов телефонов")),
        });
}

// Both panels use this row for the same field SpTelVlad_ID; only the caption and the members
// filled differ.
TNode VladRow(const QString& ACaption, TMemberRef AEdit, TMemberRef AButton)
{
    return Row(ACaption,
        {
            Field(std::move(AEdit), "SpTelVlad_ID").List("SpTelVladCDS").WithStretch(1),
            Button(std::move(AButton), QStringLiteral("...")).WithHint(QStringLiteral("Справочник должностей")),
        });
}

// FizPanel and UrPanel bind several of the same fields (TelNum, FIO, EMail, Prim) through separate
// editors, and BeforeOpen shows one of the two. The period row stands outside both, so its two
// date editors serve either panel. The tree is static and shared by all instances, so it names
// members to fill and must not hold anything that belongs to one form.
const TNode& RowLayout()
{
    static const TNode n = Panel(TLayout::Vertical,
        {
            Panel(ORMEL_MEMBER(FizPanel), TLayout::Form,
                {
                    VladRow(QStringLiteral("Владелец"), ORMEL_MEMBER(FizVladDBLEdit), ORMEL_MEMBER(FizVladBtn)),
                    TypeRow(ORMEL_MEMBER(FizTypeDBLEdit), ORMEL_MEMBER(FizTypeBtn)),
                    Field(ORMEL_MEMBER(FizTelNumDBEdit), "TelNum", QStringLiteral("Номер тел.")),
                    Field(ORMEL_MEMBER(FizFIODBEdit), "FIO", QStringLiteral("ФИО")),
                    Field(ORMEL_MEMBER(FizEMailDBEdit), "EMail", QStringLiteral("Эл. почта")),
                    Field(ORMEL_MEMBER(FizPrimDBEdit), "Prim", QStringLiteral("Примечание")),
                }),
            Panel(ORMEL_MEMBER(UrPanel), TLayout::Form,
                {
                    TypeRow(ORMEL_MEMBER(TypeDBLEdit), ORMEL_MEMBER(TypeBtn)),
                    Field(ORMEL_MEMBER(TelNumDBEdit), "TelNum", QStringLiteral("Номер тел.")),
                    Field(ORMEL_MEMBER(FIODBEdit), "FIO", QStringLiteral("ФИО")),
                    VladRow(QStringLiteral("Должность"), ORMEL_MEMBER(VladDBLEdit), ORMEL_MEMBER(VladBtn)),
                    Panel(ORMEL_MEMBER(DirBuhPanel), TLayout::Horizontal,
                        {
                            Field(ORMEL_MEMBER(IsDirDBEdit), "IsDir", QStringLiteral("Руководитель"))
                                .OfKind(ui::TValueKind::vkFlag),
                            Field(ORMEL_MEMBER(IsBuhDBEdit), "IsBuh", QStringLiteral("Главный бухгалтер"))
                                .OfKind(ui::TValueKind::vkFlag),
                            Stretch(),
                        }),
                    Field(ORMEL_MEMBER(TelVladPrimDBEdit), "TelVladPrim", QStringLiteral("Должность полностью")),
                    Field(ORMEL_MEMBER(DatRDBEdit), "DatR", QStringLiteral("Дата рождения")).OfKind(ui::TValueKind::vkDate),
                    Field(ORMEL_MEMBER(ContractDatDBEdit), "ContractDat",
                        QStringLiteral("Дата заключения (продления) трудового договора"))
                        .OfKind(ui::TValueKind::vkDate),
                    Field(ORMEL_MEMBER(ContractPeriodDBEdit), "ContractPeriod", QStringLiteral("Срок трудового договора")),
                    Field(ORMEL_MEMBER(EMailDBEdit), "EMail", QStringLiteral("Эл. почта")),
                    Custom(ORMEL_MEMBER(DocEdit)),
                    Field(ORMEL_MEMBER(PrimDBEdit), "Prim", QStringLiteral("Примечание")),
                }),
            Row(QStringLiteral("Период действия записи: "),
                {
                    Field(ORMEL_MEMBER(BegDatDBEdit), "BegDat", QStringLiteral("начало")).OfKind(ui::TValueKind::vkDate),
                    Field(ORMEL_MEMBER(EndDatDBEdit), "EndDat", QStringLiteral("окончание")).OfKind(ui::TValueKind::vkDate),
                }),
        });
    return n;
}

// The days before and after any period, for rows with an open bound.
const double kOpenBegin = TDateTime::EncodeDate(1699, 1, 1).Value();
const double kOpenEnd = TDateTime::EncodeDate(2100, 1, 1).Value();

// Compares as text, so a Null field and an empty value count as equal when Null reads as an empty
// string. A field the subject lacks is skipped. The data set enters edit state only at the first
// real difference and stays in it, since nothing here posts. AChanged is only ever raised, which
// lets one flag collect several calls.
void SetIfDiffers(db::TDataSet& ADataSet, const char* AField, const QString& AValue, bool& AChanged)
{
    db::TField* f = ADataSet.FindField(QString::fromLatin1(AField));
    if (!f || f->AsString() == AValue)
        return;
    if (ADataSet.State() != db::dsEdit && ADataSet.State() != db::dsInsert)
        ADataSet.Edit();
    f->SetValue(AValue.isEmpty() ? Variant::Null() : Variant(AValue));
    AChanged = true;
}

// Empty for no post, for id 0 and for a post without a name in the book; RetitlePost takes an
// empty old name as "nothing to replace".
QString VladName(const Variant& AID)
{
    if (AID.IsEmptyOrNull() || AID.AsInteger() == 0)
        return {};
    const Variant v = services::SprValue(QStringLiteral("SpTelVlad"), AID.AsInteger(), QStringLiteral("Name"));
    return v.IsEmptyOrNull() ? QString() : v.AsString();
}

} // namespace

// Collects the three texts over all rows first and touches the subject only afterwards. When ATel
// is closed the texts stay empty, so the subject's three fields are cleared just as when no row
// qualifies.
bool CopyDirAndBuh(db::TDataSet& ATel, db::TDataSet& ASubject, double ADay)
{
    QString dir, dirPost, buh;
    if (ATel.Active()) {
        services::TDataSetWalk walk(&ATel);
        const Variant day {TDateTime(std::floor(ADay))};
        // Cuts off the time of day, as is done for ADay, so a bound of 45000.75 is compared as
        // 45000. An empty bound is passed on unchanged and not turned into a date, which would
        // close an open period.
        auto whole
            = [](const Variant& v) { return v.IsEmptyOrNull() ? v : Variant(TDateTime(std::floor(v.AsDateTime().Value()))); };
        for (ATel.First(); !ATel.Eof(); ATel.Next()) {
            if (!DateInPeriod(day, whole(ATel.FieldByName(QStringLiteral("BegDat")).Value()),
                    whole(ATel.FieldByName(QStringLiteral("EndDat")).Value())))
                continue;
            // Name and post are taken from the same row and overwritten together, so a later head
            // never ends up with an earlier head's post. The accountant is tested separately: one
            // row may fill both roles.
            if (ATel.FieldByName(QStringLiteral("IsDir")).AsString() == QLatin1String("Y")) {
                dir = ATel.FieldByName(QStringLiteral("FIO")).AsString();
                dirPost = ATel.FieldByName(QStringLiteral("TelVladPrim")).AsString();
            }
            if (ATel.FieldByName(QStringLiteral("IsBuh")).AsString() == QLatin1String("Y"))
                buh = ATel.FieldByName(QStringLiteral("FIO")).AsString();
        }
    }
    bool changed = false;
    // Controls are switched off around the three writes so that bound editors do not follow each
    // one.
    ASubject.DisableControls();
    SetIfDiffers(ASubject, "Dir", dir, changed);
    SetIfDiffers(ASubject, "DirPost", dirPost, changed);
    SetIfDiffers(ASubject, "Buh", buh, changed);
    ASubject.EnableControls();
    return changed;
}

// For example, the title "Ведущий МЕНЕДЖЕР отдела" with the old name "Менеджер" and the new one
// "Инженер" becomes "Ведущий Инженер отдела": the match ignores case, and the new name comes in
// with its own letters. A title that does not contain the old name is returned as it is.
QString RetitlePost(const QString& ATitle, const QString& AOld, const QString& ANew)
{
    if (ATitle.trimmed().isEmpty())
        return ANew;
    // Must come before the replacement: replacing an empty string in Qt inserts the new text
    // around every character.
    if (AOld.isEmpty())
        return ATitle;
    QString r = ATitle;
    return r.replace(AOld, ANew, Qt::CaseInsensitive);
}

// Static, because the constructor passes it to the base class before this object's own members
// exist. KindField names the field by which rights are decided per row. The caption given here for
// TelVlad is replaced in AfterOpen according to the panel shown.
const TTimeSlicedDecl& T_TelFrm::Decl()
{
    static const TTimeSlicedDecl d {.Alias = QStringLiteral("Tel"),
        .CurrentName = "Tek_TelFrm",
        .DataSetName = "TelCDS_",
        .Generator = QStringLiteral("Tel"),
        .Table = QStringLiteral("Tel"),
        .KindField = QStringLiteral("SpTelType_ID"),
        .Caption = QStringLiteral("Контакты"),
        .AddCaption = QStringLiteral("Добавить контакт"),
        .DelCaption = QStringLiteral("Удалить контакт"),
        .CopyError = QStringLiteral("Ошибка импорта таблицы документов для данного объекта!\r\n"),
        .Grid = {.StorageName = QStringLiteral("Контакты"),
            .Columns = {{"TelVlad", QStringLiteral("Должность"), 16}, {"TelType", QStringLiteral("Тип телефона"), 14},
                {"TelNum", QStringLiteral("Номер"), 14}, {"FIO", QStringLiteral("ФИО"), 24},
                {"DatR", QStringLiteral("Дата рождения"), 10}, {"IsDir", QStringLiteral("Руководитель"), 6},
                {"IsBuh", QStringLiteral("Главный бухгалтер"), 6}, {"BegDat", QStringLiteral("Начало"), 10},
                {"EndDat", QStringLiteral("Окончание"), 10}, {"Prim", QStringLiteral("Примечание"), 20},
                {"EMail", QStringLiteral("Эл. почта"), 16}}}};
    return d;
}

// BuildRows creates the editors and panels, so everything that touches DocEdit, DirBuhPanel, an
// editor or a button has to follow it; until then those pointers are null.
T_TelFrm::T_TelFrm(QWidget* AParent)
    : TTimeSlicedForm(Decl(), AParent)
{
    setObjectName(QStringLiteral("_TelFrm"));
    setWindowTitle(Decl().Caption);
    AdmWithSp = true;
    BuildRows(RowLayout());
    DocEdit->SetCaption(QStringLiteral("Документ"));
    DocEdit->SetDataSource(DS);
    DocEdit->SetDataField(QStringLiteral("Docs_ID"));
    // Read once per form. Without services the constant is not asked for and the flag stays false;
    // any value other than "Y" also means no. The flag governs the panel with the two marks, their
    // grid columns and the copy into the subject.
    FDirAndBuh = services::HasServices()
        && services::ReadConstValue(QStringLiteral("DirAndBuhInContacts"), QStringLiteral("N"), true) == QLatin1String("Y");
    DirBuhPanel->setVisible(FDirAndBuh);
    for (ui::TOrmelDataEditor* e : std::initializer_list<ui::TOrmelDataEditor*> {FizTypeDBLEdit, TypeDBLEdit})
        ValidateType(e);
    // The row still has to hold the previous post at this moment: SpTelVlad_ID is read as the old
    // value and AValue is the new one. A value already refused changes nothing.
    VladDBLEdit->OnValidate = [this](QObject*, Variant& AValue, QString&, bool& AValid) {
        if (AValid && CDS_ && CDS_->Active())
            TelVladChanged(CDS_->FieldByName(QStringLiteral("SpTelVlad_ID")).Value(), AValue);
    };
    QObject::connect(FizTypeBtn, &QPushButton::clicked, this, [this] { ChooseTypeBtnClick(FizTypeDBLEdit); });
    QObject::connect(TypeBtn, &QPushButton::clicked, this, [this] { ChooseTypeBtnClick(TypeDBLEdit); });
    QObject::connect(FizVladBtn, &QPushButton::clicked, this, [this] { ChooseVladBtnClick(FizVladDBLEdit); });
    QObject::connect(VladBtn, &QPushButton::clicked, this, [this] { ChooseVladBtnClick(VladDBLEdit); });
    for (ui::TOrmelDataEditor* e : {FizPrimDBEdit, PrimDBEdit})
        EditMemoOnDoubleClick(*e, QStringLiteral("Примечание"));
    // a contact out of its period today is struck out
    services::SetCustomDrawCell(*Grid, [this](const QModelIndex& AIndex, QStyleOptionViewItem& AOption) {
        const int row = Grid->DataController().SourceRow(AIndex);
        // A cell without a source row has no period to test and keeps its font.
        if (row < 0)
            return;
        // An empty bound, or a field without a grid column, yields the given far date, so that
        // side of the period never strikes a row out.
        auto day = [&](const char* AField, double AOpen) {
            const int c = Grid->Model().ColumnOfField(QString::fromLatin1(AField));
            const Variant v = c < 0 ? Variant() : Grid->Model().Value(row, c);
            return v.IsEmptyOrNull() ? AOpen : std::floor(v.AsDateTime().Value());
        };
        const double today = std::floor(TDateTime::Today().Value());
        // Both end days still count as in force: with EndDat 45000 the row is plain on day 45000
        // and struck out from 45001 on.
        AOption.font.setStrikeOut(today < day("BegDat", kOpenBegin) || today > day("EndDat", kOpenEnd));
    });
}

// Used for the type editors of both panels, so the same restriction holds whichever one is
// visible.
void T_TelFrm::ValidateType(ui::TOrmelDataEditor* AEditor)
{
    // a type the user may not use is refused without a word
    AEditor->OnValidate = [this](QObject*, Variant& AValue, QString& AError, bool& AValid) {
        // An empty value passes, so a type can be cleared. For a refused one the error text is
        // emptied as well, which is what keeps the refusal silent.
        if (!AValue.IsEmptyOrNull() && !KindAllowed(AValue.AsInteger(), false)) {
            AValid = false;
            AError.clear();
        }
    };
}

bool T_TelFrm::Init(int Mode, int Reestr, db::TDataSet* Subject, db::TDataSet* Detail)
{
    return InitOwnWindow(Mode, Reestr, Subject, Detail);
}

// The single test behind the visible panel, the caption of the post column and the first editor;
// it depends on FReestr, which must be set before BeforeOpen runs.
bool T_TelFrm::PersonPanelShown() const
{
    return FReestr == kPersonsReestr;
}

void T_TelFrm::BeforeOpen()
{
    FizPanel->setVisible(PersonPanelShown());
    UrPanel->setVisible(!PersonPanelShown());
}

void T_TelFrm::AfterOpen()
{
    // the post column is captioned as the post's label of the panel shown
    if (db::TField* f = CDS_->FindField(QStringLiteral("TelVlad")))
        f->SetDisplayLabel(PersonPanelShown() ? QStringLiteral("Владелец") : QStringLiteral("Должность"));
    // The mark columns follow the same flag as DirBuhPanel, so the grid does not offer marks that
    // cannot be edited. A column missing from the grid is passed over.
    for (const char* field : {"IsDir", "IsBuh"}) {
        const int c = Grid->Model().ColumnOfField(QString::fromLatin1(field));
        if (c >= 0)
            ui::SetColumnAvailable(*Grid, c, FDirAndBuh, FDirAndBuh);
    }
    Grid->header()->viewport()->update();
}

// Writes without calling Edit, so the new row must already be in insert or edit state. If the
// town's TelKod is "495", TelNum starts as "495" and the user types on from there; without a town
// or a code the number stays empty.
void T_TelFrm::FillNewRow(bool)
{
    // a number starts with the phone code of the subject's town
    const int town = IntOf(CDS, QStringLiteral("SpGorod_ID"));
    if (town == 0)
        return;
    const Variant code = services::SprValue(QStringLiteral("SpGorod"), town, QStringLiteral("TelKod"));
    if (!code.IsEmptyOrNull())
        CDS_->FieldByName(QStringLiteral("TelNum")).SetAsString(code.AsString());
}

// Returns an object name, so it must match the names in the layout. It is the type on both panels,
// although the owner row stands above it on the person panel.
QString T_TelFrm::FirstEditor() const
{
    return PersonPanelShown() ? QStringLiteral("FizTypeDBLEdit") : QStringLiteral("TypeDBLEdit");
}

// The second argument is ignored: all fields of a row are opened or locked together. Editors of
// the hidden panel are set too.
void T_TelFrm::ApplyEditable(bool ARowEditable, bool)
{
    // The element type is spelled out because the list mixes lookup boxes and plain editors, from
    // which it could not be deduced.
    for (ui::TOrmelDataEditor* e : std::initializer_list<ui::TOrmelDataEditor*> {FizVladDBLEdit, FizTypeDBLEdit, FizTelNumDBEdit,
             FizFIODBEdit, FizEMailDBEdit, FizPrimDBEdit, TypeDBLEdit, VladDBLEdit, TelNumDBEdit, FIODBEdit, IsDirDBEdit,
             IsBuhDBEdit, TelVladPrimDBEdit, DatRDBEdit, ContractDatDBEdit, ContractPeriodDBEdit, EMailDBEdit, PrimDBEdit,
             BegDatDBEdit, EndDatDBEdit})
        e->SetReadOnly(!ARowEditable);
    // Buttons write to the row without passing through an editor's read-only state, so they are
    // disabled separately.
    for (QPushButton* b : {FizVladBtn, FizTypeBtn, TypeBtn, VladBtn})
        b->setEnabled(ARowEditable);
}

// Clearing the post leaves marks and title as they were. The row's SpTelVlad_ID is neither read
// nor written here; both posts come from the caller. The marks are kept up even when FDirAndBuh is
// off.
void T_TelFrm::TelVladChanged(const Variant& AOld, const Variant& ANew)
{
    if (ANew.IsEmptyOrNull() || !CDS_ || !CDS_->Active() || CDS_->IsEmpty())
        return;
    const int post = ANew.AsInteger();
    // A mark left empty in the book counts as "N": a post with IsDir "Y" and an empty IsBuh gives
    // the row "Y" and "N".
    auto flag = [&](const char* AField) {
        const Variant v = services::SprValue(QStringLiteral("SpTelVlad"), post, QString::fromLatin1(AField));
        return v.IsEmptyOrNull() ? QStringLiteral("N") : v.AsString();
    };
    // Asks whether the book knows the post at all. Without this test an unknown id would read as
    // two "N" and wipe the row's marks.
    if (!services::SprValue(QStringLiteral("SpTelVlad"), post, QStringLiteral("ID")).IsEmptyOrNull()) {
        const QString dir = flag("IsDir"), buh = flag("IsBuh");
        if (CDS_->FieldByName(QStringLiteral("IsDir")).AsString() != dir
            || CDS_->FieldByName(QStringLiteral("IsBuh")).AsString() != buh) {
            if (!InEdit(CDS_))
                CDS_->Edit();
            CDS_->FieldByName(QStringLiteral("IsDir")).SetAsString(dir);
            CDS_->FieldByName(QStringLiteral("IsBuh")).SetAsString(buh);
        }
    }
    const QString title = CDS_->FieldByName(QStringLiteral("TelVladPrim")).AsString();
    const QString retitled = RetitlePost(title, VladName(AOld), VladName(ANew));
    // Compared first, so an unchanged title does not put the row into edit state.
    if (retitled != title) {
        if (!InEdit(CDS_))
            CDS_->Edit();
        CDS_->FieldByName(QStringLiteral("TelVladPrim")).SetAsString(retitled);
    }
}

void T_TelFrm::ChooseTypeBtnClick(QWidget* AEditor)
{
    if (AEditor && AEditor->isEnabled())
        ChooseKindFromBook("SpTelTypeCDS", QStringLiteral("SpTelType"), QStringLiteral("Справочник типов телефонов"));
}

void T_TelFrm::ChooseVladBtnClick(ui::TOrmelDBLookupComboBox* AEditor)
{
    if (!AEditor || ViewMode() || !CDS_ || CDS_->IsEmpty())
        return;
    db::TDataSet& book = services::RefBookDataSet(QStringLiteral("SpTelVladCDS"));
    // The choice is a shared record; a true left from an earlier pick would otherwise make a
    // closed book look like a selection.
    services::SprChoice().Choose = false;
    if (!services::ShowSpr(&book, QStringLiteral("SpTelVlad"), QStringLiteral("Справочник должностей"), true, this, nullptr)
        || !services::SprChoice().Choose)
        return;
    const Variant post {int32_t(services::SprChoice().ID)};
    // Read before the new post is stored below, as afterwards the old name could no longer be
    // found for the title.
    const Variant old = CDS_->FieldByName(QStringLiteral("SpTelVlad_ID")).Value();
    if (!InEdit(CDS_))
        CDS_->Edit();
    // Only the organisation panel carries marks and a full title; on the person panel just the
    // post itself changes.
    if (AEditor == VladDBLEdit)
        TelVladChanged(old, post);
    CDS_->FieldByName(QStringLiteral("SpTelVlad_ID")).SetValue(post);
}

void T_TelFrm::RestoreGridDefault()
{
    Grid->RestoreDefaultColumnSettings();
}

void T_TelFrm::SaveExitBtnClick()
{
    if (InEdit(CDS_))
        CDS_->Post(); // a refused row keeps the window open
    // Runs after Post, so the edits of the current row are included. In view mode, or without a
    // subject row, nothing is copied. The day comes from the server, not from the local clock.
    if (FDirAndBuh && !ViewMode() && CDS && CDS->Active() && !CDS->IsEmpty())
        CopyDirAndBuh(*CDS_, *CDS, services::GetServerDate().Value());
    accept();
}

} // namespace ormel::client::details
