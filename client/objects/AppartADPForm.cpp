/*
 * Shows and edits the share data of a property object: its company row, its boards and audit
 * commissions with their members, and two kinds of meetings; two small modal windows edit the
 * lists of boards and commissions. Init has to run first: it takes working data sets from the
 * owning card, binds the data sources and picks the visible pages, after which LoadTab opens the
 * rows of the page shown by the object's ID. Later row changes arrive through OnDataChange, which
 * moves the members to the shown body, refills the selectors and ends in RefreshADPControls, where
 * the edit right is worked out anew. FFilling is the shared guard that keeps changes made by code
 * from being taken for the user's.
 */
#include "client/objects/AppartADPForm.h"

#include "client/objects/AppartCardForm.h"
#include "client/objects/CardDetailDialog.h"

#include "client/forms/CardForm.h"
#include "client/forms/DetailForms.h"
#include "client/forms/FieldValues.h"
#include "client/forms/FileChoice.h"
#include "client/forms/FormDecl.h"
#include "client/forms/ListDecl.h"
#include "client/services/core/Constants.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/Services.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/data/RefBookRows.h"
#include "client/services/data/WorkingCopies.h"
#include "client/services/leases/ContractRules.h"
#include "client/services/openers/CardOpeners.h"
#include "client/services/openers/ListPainters.h"
#include "client/services/rights/Adm.h"
#include "client/services/rights/ReestrMenu.h"
#include "core/OrmelError.h"
#include "db/ClientDataSet.h"
#include "db/DataSet.h"
#include "db/DataSource.h"
#include "ui/DBMemoForm.h"
#include "ui/DataEditor.h"
#include "ui/Dialogs.h"
#include "ui/OrmelGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <cmath>

namespace ormel::client::objects {

ORMEL_REGISTER_DETAIL_FORM(T_AppartADPFrm);
ORMEL_REGISTER_DETAIL_FORM(TDirCouncilFrm);
ORMEL_REGISTER_DETAIL_FORM(TRevComFrm);

namespace {

using namespace forms;

// Null, closed and empty data sets all give false, so a caller may read the current row straight
// after a true answer. The order of the terms matters: IsEmpty is asked only of a set that exists
// and is open.
bool HasRows(db::TDataSet* ADataSet)
{
    return ADataSet && ADataSet->Active() && !ADataSet->IsEmpty();
}

// Run before a new row is appended or a window is accepted, so that a half-typed row is stored on
// its own first. An exception from Post passes through to the caller: the add methods then stop
// before taking a new ID, and OkBtnClick catches it and stays open.
void PostIfEditing(db::TDataSet* ADataSet)
{
    if (Editing(ADataSet))
        ADataSet->Post();
}

// Gives null for a null pointer as well as for a data set of another class; ShowBodies relies on
// that to leave out the save points.
db::TClientDataSet* Client(db::TDataSet* ADataSet)
{
    return dynamic_cast<db::TClientDataSet*>(ADataSet);
}

// A member whose term does not hold today is struck out; open ends count as far past and future.
void StrikeOutOfTerm(ui::TOrmelGridDBTableView& AView)
{
    // Day numbers standing in for a missing date. Being static, they are worked out once and not
    // at each cell drawn.
    static const double kOpenBegin = TDateTime::EncodeDate(1699, 1, 1).Value();
    static const double kOpenEnd = TDateTime::EncodeDate(2100, 1, 1).Value();
    // The painter holds a reference to the view and not a copy, so the view has to outlive it.
    services::SetCustomDrawCell(AView, [&AView](const QModelIndex& AIndex, QStyleOptionViewItem& AOption) {
        // The index comes from the view, while the values are read from the model by source row,
        // so the row is translated first. A negative result has no data row behind it and keeps
        // its font as it is.
        const int row = AView.DataController().SourceRow(AIndex);
        if (row < 0)
            return;
        // Reads a date of the row as a whole day: floor cuts off the time, so a term ending today
        // at 10:00 still counts for the whole of today. A column that is absent or a blank value
        // gives the open end passed in, which makes the comparison below true to "no limit".
        auto day = [&](const char* AField, double AOpen) {
            const int c = AView.Model().ColumnOfField(QString::fromLatin1(AField));
            const Variant v = c < 0 ? Variant() : AView.Model().Value(row, c);
            return v.IsEmptyOrNull() ? AOpen : std::floor(v.AsDateTime().Value());
        };
        // Both ends of the term are included. With BegDat 1 March and EndDat 31 March a member is
        // struck out on 28 February and on 1 April, but not on 31 March; with EndDat blank only
        // the days before 1 March strike him out. Today is read at each drawing, so a window left
        // open overnight follows the date.
        const double today = std::floor(TDateTime::Today().Value());
        AOption.font.setStrikeOut(today < day("BegDat", kOpenBegin) || today > day("EndDat", kOpenEnd));
    });
}

// Declarations are made on first request and kept per storage name for the life of the program.
// Later insertions do not move the elements of a std::map, so a reference given out earlier stays
// valid.
const TListDecl& MembersDecl(const QString& AStorage)
{
    static std::map<QString, TListDecl> decls;
    auto it = decls.find(AStorage);
    if (it == decls.end())
        it = decls
                 .emplace(AStorage,
                     TListDecl {.StorageName = AStorage,
                         .Columns = {{"FIO", QStringLiteral("ФИО"), 28}, {"Post", QStringLiteral("Должность"), 28},
                             {"BegDat", QStringLiteral("Начало"), 10}, {"EndDat", QStringLiteral("Окончание"), 10}}})
                 .first;
    return it->second;
}

// The cache is keyed by the storage name alone, so AGeneral counts only at the first call for a
// name. A storage name must therefore go with one value of AGeneral: LoadTab asks for the board's
// meetings with false and for the general meetings with true.
const TListDecl& MeetingsDecl(const QString& AStorage, bool AGeneral)
{
    static std::map<QString, TListDecl> decls;
    auto it = decls.find(AStorage);
    if (it == decls.end()) {
        TListDecl d {.StorageName = AStorage,
            .Columns = {{"Dat", QStringLiteral("Дата"), 10}, {"Agenda", QStringLiteral("Повестка дня"), 30},
                {"Result", QStringLiteral("Результат"), 24}, {"Prim", QStringLiteral("Примечание"), 16}}};
        // Only the general meeting has the extraordinary mark, so the column is added before the
        // declaration is moved into the cache; it cannot be added to an entry already there.
        if (AGeneral)
            d.Columns.push_back({"IsExtraordinary", QStringLiteral("Внеочередное"), 6});
        it = decls.emplace(AStorage, std::move(d)).first;
    }
    return it->second;
}

// These names are used twice for the same grid, by Build for its StorageName and by LoadTab for
// its list declaration. Keeping them here makes both places agree; they are also the keys of the
// two caches above, so they have to differ from one another.
const QString kDirectorsStorage = QStringLiteral("Члены совета директоров (акции)");
const QString kRevisorsStorage = QStringLiteral("Ревизионная комиссия (акции)");
const QString kGenMeetingStorage = QStringLiteral("Общее собрание акционеров (акции)");
const QString kDirMeetingStorage = QStringLiteral("Заседание совета директоров (акции)");

} // namespace

// ---- the boards' and commissions' lists ----

const TGoverningBodyDecl& TDirCouncilFrm::Decl()
{
    // The declaration is a static of the function because the constructor hands it to the base
    // class before this object's own members exist. Its stem names the widgets: "DirCouncil" makes
    // the window "DirCouncilFrm" and its name editor "DirCouncilNameEdit".
    static const TGoverningBodyDecl d {"Tek_DirCouncilFrm", QStringLiteral("Совет директоров"), QStringLiteral("DirCouncil"),
        "DirCouncil", "Совет директоров (акции)"};
    return d;
}

TDirCouncilFrm::TDirCouncilFrm(QWidget* AParent)
    : TGoverningBodyFrm(Decl(), AParent)
{
}

const TGoverningBodyDecl& TRevComFrm::Decl()
{
    // Same shape as the board's declaration; the window's behaviour is shared in
    // TGoverningBodyFrm, and what differs between the two windows is the data given here.
    static const TGoverningBodyDecl d {"Tek_RevComFrm", QStringLiteral("Ревизионная комиссия"), QStringLiteral("RevCom"),
        "RevCom", "Ревизионные комиссии (акции)"};
    return d;
}

TRevComFrm::TRevComFrm(QWidget* AParent)
    : TGoverningBodyFrm(Decl(), AParent)
{
}

// Builds the whole window from the declaration but gives it no data: the source stays empty until
// Init. FDS is created with a plain new and is deleted by the destructor, which needs it to go at
// a set moment.
TGoverningBodyFrm::TGoverningBodyFrm(const TGoverningBodyDecl& ADecl, QWidget* AParent)
    : TOrmelForm(AParent)
    , FDecl(ADecl)
    , FDS(new db::TDataSource)
{
    const QString stem = QString::fromLatin1(ADecl.Stem);
    setObjectName(stem + QStringLiteral("Frm"));
    setWindowTitle(ADecl.Caption);
    using Self = TGoverningBodyFrm;
    // Both windows share one layout, so the editors get the stem in front to keep their object
    // names apart: "RevCom" and "BegDatEdit" make "RevComBegDatEdit".
    const auto named = [&stem](const char* AName) { return stem + QString::fromLatin1(AName); };
    const TNode layout = Panel(TLayout::Vertical,
        {
            Custom(ORMEL_MEMBER(Grid)).WithStretch(1),
            Panel(TLayout::Form,
                {
                    Field(ORMEL_MEMBER(NameEdit), "Name", QStringLiteral("Наименование"))
                        .OfKind(ui::TValueKind::vkText)
                        .Named(named("NameEdit")),
                    Row(QStringLiteral("Начало"),
                        {
                            Field(ORMEL_MEMBER(BegDatEdit), "BegDat").OfKind(ui::TValueKind::vkDate).Named(named("BegDatEdit")),
                            Label(QStringLiteral("окончание")),
                            Field(ORMEL_MEMBER(EndDatEdit), "EndDat").OfKind(ui::TValueKind::vkDate).Named(named("EndDatEdit")),
                        }),
                })
                .Tight(),
            Panel(TLayout::Horizontal,
                {
                    Button(ORMEL_MEMBER(AddBtn), QStringLiteral("Добавить")),
                    Button(ORMEL_MEMBER(DelBtn), QStringLiteral("Удалить")),
                    Stretch(),
                    Button(ORMEL_MEMBER(OkBtn), QStringLiteral("OK")),
                    Button(ORMEL_MEMBER(CancelBtn), QStringLiteral("Отмена")),
                })
                .Tight(),
        });
    // Has to come before everything below: it creates the widgets and fills the member pointers
    // the layout names, such as Grid and AddBtn. The editors are tied to FDS here although it has
    // no data set yet.
    forms::Build(*this, layout, this, FDS);
    Grid->OrmelProperties().StorageName = QString::fromLatin1(ADecl.StorageName);
    GridView = Grid->ActiveView();
    GridView->setObjectName(QStringLiteral("GridView"));
    QObject::connect(AddBtn, &QPushButton::clicked, this, [this] { AddBtnClick(); });
    QObject::connect(DelBtn, &QPushButton::clicked, this, [this] { DelBtnClick(); });
    QObject::connect(OkBtn, &QPushButton::clicked, this, [this] { OkBtnClick(); });
    QObject::connect(CancelBtn, &QPushButton::clicked, this, [this] { reject(); });
    // A null field stands for a change of the row or of the whole set, which can turn the editors
    // and the delete button on or off. A change of a single value cannot, so it is passed over.
    FDS->OnDataChange = [this](db::TDataSource&, db::TField* AField) {
        if (!AField)
            RefreshControls();
    };
    resize(560, 380);
    FCurrent = std::make_unique<TCurrentDialog>(ADecl.CurrentName, this);
    Loaded();
}

// The order is what keeps this from touching freed objects: the view lets go of the data, then the
// child widgets are deleted while the source they are tied to still exists, and the source goes
// last. Left to QObject, the children would be destroyed only after this body, with FDS already
// gone.
TGoverningBodyFrm::~TGoverningBodyFrm()
{
    GridView->SetDataSet(nullptr);
    qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
    delete FDS;
}

// Must be called before the window is shown. ABodies is the card's own working set and not a copy,
// so changes are made in it at once; taking them back on cancel is the work of ShowBodies. AObjCDS
// serves only for the ID of the object that new rows belong to.
void TGoverningBodyFrm::Init(db::TDataSet* AObjCDS, db::TDataSet* ABodies, int AMode)
{
    CDS = AObjCDS;
    CDS_ = ABodies;
    FMode = AMode;
    OrmelProperties().Mode = AMode;
    FDS->SetDataSet(CDS_);
    GridView->SetDataSet(CDS_);
    // The columns are the same for boards and commissions. The storage name is read back from the
    // grid, where the constructor put it, so the two windows keep separate settings under one
    // column list.
    ApplyListDecl({.StorageName = Grid->OrmelProperties().StorageName,
                      .Columns = {{"Name", QStringLiteral("Наименование"), 34}, {"BegDat", QStringLiteral("Начало"), 10},
                          {"EndDat", QStringLiteral("Окончание"), 10}}},
        *GridView, *CDS_);
    IsEvent_ = true;
    RefreshControls();
}

// Adding needs only a data set, since the first row is added to an empty list; deleting and typing
// need a current row as well. In view mode all of them are off, though the rows can still be
// walked.
void TGoverningBodyFrm::RefreshControls()
{
    const bool row = HasRows(CDS_);
    for (ui::TOrmelDataEditor* e : {NameEdit, BegDatEdit, EndDatEdit})
        e->SetReadOnly(ViewMode() || !row);
    AddBtn->setEnabled(!ViewMode() && CDS_);
    DelBtn->setEnabled(!ViewMode() && row);
}

void TGoverningBodyFrm::AddBtnClick()
{
    if (ViewMode() || !CDS_)
        return;
    // The row being typed is posted before anything else. If its check throws, no number has been
    // taken and no new row stands in the list.
    PostIfEditing(CDS_);
    // The ID is obtained before Append, and 0 means there is none. In that case the method leaves
    // without having put an empty row into the list.
    const int id = services::GetGenValue(FDecl.Generator, true);
    if (id == 0)
        return;
    CDS_->Append();
    CDS_->FieldByName(QStringLiteral("ID")).SetAsInteger(id);
    // Ties the body to the object. LoadTab opens the bodies by this same Key_ID, so a row without
    // it would not come back at the next load.
    CDS_->FieldByName(QStringLiteral("Key_ID")).SetAsInteger(FieldInt(CDS, "ID"));
    RefreshControls();
    // The new row is left unposted for the user to type in; the next add or OK posts it.
    NameEdit->setFocus();
}

// Deletes at once and without a question. Until OK is pressed the deletion can still be undone,
// because ShowBodies returns the set to its save point when the window is cancelled.
void TGoverningBodyFrm::DelBtnClick()
{
    if (!ViewMode() && HasRows(CDS_))
        CDS_->Delete();
    RefreshControls();
}

void TGoverningBodyFrm::OkBtnClick()
{
    try {
        PostIfEditing(CDS_);
    } catch (...) {
        return; // the check spoke; the window stays on the row
    }
    // Nothing is saved to the server here. The rows already stand in the card's data set, and
    // Accepted merely tells ShowBodies to leave them there instead of going back to the save
    // points.
    accept();
}

// ---- the shares page ----

T_AppartADPFrm::T_AppartADPFrm(QWidget* AParent)
    : TOrmelForm(AParent)
    , FADPDS(std::make_unique<db::TDataSource>())
    , FDirectorsDS(std::make_unique<db::TDataSource>())
    , FRevisorsDS(std::make_unique<db::TDataSource>())
    , FDirMeetingDS(std::make_unique<db::TDataSource>())
    , FGenMeetingDS(std::make_unique<db::TDataSource>())
    , FDirCouncilDS(std::make_unique<db::TDataSource>())
    , FRevComDS(std::make_unique<db::TDataSource>())
{
    setObjectName(QStringLiteral("_AppartADPFrm"));
    setWindowTitle(QStringLiteral("АДП"));
    // the boards' working copies take their members along only when the data module has them
    if (services::HasServices()) {
        // The returned data sets are not needed; the request itself is the point, and it has to
        // precede Init. Init looks for the members inside the copies of the boards and commissions
        // and throws when it finds none.
        services::Services().DataSets().DataSet(QStringLiteral("_DirectorsCouncilCDS"));
        services::Services().DataSets().DataSet(QStringLiteral("_RevisionComCDS"));
    }
    Build();
    Loaded();
}

namespace {

using Self = T_AppartADPFrm;

// The company's own rows: the issuer and the four persons and firms that serve it.
const TNode& CompanyLayout()
{
    // The issuer's name is read-only because it follows the code: the typed code's check and
    // TakeEmitent write it together with Emitent_ID. No source is named in this layout, so its
    // fields take the one given to Build, the company row's.
    static const TNode n = Panel(TLayout::Vertical,
        {
            Panel(TLayout::Form,
                {
                    Row(QStringLiteral("Эмитент"),
                        {
                            Field(ORMEL_MEMBER(EmitentEdit), "Emitent_ID"),
                            Button(ORMEL_MEMBER(EmitentChooseBtn), QStringLiteral("Выбрать из списка")),
                            Button(ORMEL_MEMBER(EmitentCardBtn), QStringLiteral("Карточка")),
                            Field(ORMEL_MEMBER(EmitentNameEdit), "EmitentName").ReadOnly().WithStretch(1),
                        }),
                }),
            Group(QStringLiteral("Регистратор"), TLayout::Form,
                {
                    Field(ORMEL_MEMBER(RegistNameEdit), "RegistName", QStringLiteral("Наименование")),
                    Field(ORMEL_MEMBER(RegistAdrEdit), "RegistAdr", QStringLiteral("Адрес")),
                    Field(ORMEL_MEMBER(RegistTelEdit), "RegistTel", QStringLiteral("Телефон")),
                }),
            Panel(TLayout::Horizontal,
                {
                    Group(QStringLiteral("Ревизор"), TLayout::Form,
                        {
                            Field(ORMEL_MEMBER(RevisorNameEdit), "RevisorName", QStringLiteral("Наименование")),
                            Field(ORMEL_MEMBER(RevisorTelEdit), "RevisorTel", QStringLiteral("Телефон")),
                        }),
                    Group(QStringLiteral("Аудитор"), TLayout::Form,
                        {
                            Field(ORMEL_MEMBER(AuditorNameEdit), "AuditorName", QStringLiteral("Наименование")),
                            Field(ORMEL_MEMBER(AuditorTelEdit), "AuditorTel", QStringLiteral("Телефон")),
                        }),
                    Group(QStringLiteral("Генеральный директор"), TLayout::Form,
                        {
                            Field(ORMEL_MEMBER(GenDirNameEdit), "GenDirName", QStringLiteral("ФИО")),
                            Field(ORMEL_MEMBER(GenDirTelEdit), "GenDirTel", QStringLiteral("Телефон")),
                        }),
                }),
        });
    return n;
}

// The field names here are the same as in RevisorLayout, so the layout alone does not tell whose
// rows it shows. Declaration puts each of the two over its own data source.
const TNode& DirectorLayout()
{
    static const TNode n = Panel(TLayout::Form,
        {
            Field(ORMEL_MEMBER(DirectorsCouncilFIOEdit), "FIO", QStringLiteral("ФИО")),
            Field(ORMEL_MEMBER(DirectorsCouncilPostEdit), "Post", QStringLiteral("Должность")),
            Row(QStringLiteral("Начало"),
                {
                    DateField(ORMEL_MEMBER(DirectorsCouncilBegDatEdit), "BegDat"),
                    DateField(ORMEL_MEMBER(DirectorsCouncilEndDatEdit), "EndDat", QStringLiteral("Окончание")),
                }),
        });
    return n;
}

const TNode& RevisorLayout()
{
    static const TNode n = Panel(TLayout::Form,
        {
            Field(ORMEL_MEMBER(RevisionComFIOEdit), "FIO", QStringLiteral("ФИО")),
            Field(ORMEL_MEMBER(RevisionComPostEdit), "Post", QStringLiteral("Должность")),
            Row(QStringLiteral("Начало"),
                {
                    DateField(ORMEL_MEMBER(RevisionComBegDatEdit), "BegDat"),
                    DateField(ORMEL_MEMBER(RevisionComEndDatEdit), "EndDat", QStringLiteral("Окончание")),
                }),
        });
    return n;
}

// Shares its field names with GenMeetingLayout; as with the members, the source is chosen in
// Declaration. The way of the meeting is not among the fields, since it is shown by two radio
// buttons that Build wires by hand.
const TNode& DirMeetingLayout()
{
    static const TNode n = Panel(TLayout::Form,
        {
            DateField(ORMEL_MEMBER(DirCouncilMeetingDatEdit), "Dat", QStringLiteral("Дата")),
            Field(ORMEL_MEMBER(DirCouncilMeetingAgendaEdit), "Agenda", QStringLiteral("Повестка дня")),
            Field(ORMEL_MEMBER(DirCouncilMeetingResultEdit), "Result", QStringLiteral("Результат")),
            Field(ORMEL_MEMBER(DirCouncilMeetingPrimEdit), "Prim", QStringLiteral("Примечание")),
        });
    return n;
}

const TNode& GenMeetingLayout()
{
    static const TNode n = Panel(TLayout::Form,
        {
            DateField(ORMEL_MEMBER(ShareholdGenMeetingDatEdit), "Dat", QStringLiteral("Дата")),
            Field(ORMEL_MEMBER(ShareholdGenMeetingAgendaEdit), "Agenda", QStringLiteral("Повестка дня")),
            Field(ORMEL_MEMBER(ShareholdGenMeetingResultEdit), "Result", QStringLiteral("Результат")),
            Field(ORMEL_MEMBER(ShareholdGenMeetingPrimEdit), "Prim", QStringLiteral("Примечание")),
        });
    return n;
}

// A body's members: the selector of the body with its list button, the grid, the member's editors over the
// members' rows, the buttons.
TNode BodyGroup(const QString& ACaption, TMemberRef ASelector, TMemberRef AListBtn, TMemberRef AGrid, TNode AEditors,
    TMemberRef AAdd, TMemberRef ADel)
{
    // The member references and the editors come by value and are moved into the tree, so after
    // its use here a parameter is spent and must not be placed a second time.
    return Group(ACaption, TLayout::Vertical,
        {
            Row(QString(), {Custom(std::move(ASelector)).WithStretch(1), Button(std::move(AListBtn), QStringLiteral("..."))}),
            Custom(std::move(AGrid)).WithStretch(1),
            std::move(AEditors),
            Panel(TLayout::Horizontal,
                {Button(std::move(AAdd), QStringLiteral("Добавить")), Button(std::move(ADel), QStringLiteral("Удалить")),
                    Stretch()})
                .Tight(),
        })
        .WithStretch(1);
}

// A meeting's rows: the grid, the meeting's editors, its way ("Очно" for 'Y', "Заочно" for 'N'), the
// further marks, the buttons with the protocol's.
TNode MeetingGroup(const QString& ACaption, TMemberRef AGrid, TNode AEditors, TMemberRef AYes, TMemberRef ANo,
    std::vector<TNode> AMarks, TMemberRef AAdd, TMemberRef ADel, TMemberRef AProtocol)
{
    // Collected in a vector because the number of rows varies: the further marks go between the
    // meeting's way and the buttons. The general meeting brings one mark, the board's meeting an
    // empty list.
    std::vector<TNode> rows {
        Custom(std::move(AGrid)).WithStretch(1),
        std::move(AEditors),
        Row(QString(),
            {Button(std::move(AYes), QStringLiteral("Очно")), Button(std::move(ANo), QStringLiteral("Заочно")), Stretch()}),
    };
    for (TNode& m : AMarks)
        rows.push_back(std::move(m));
    rows.push_back(Panel(TLayout::Horizontal,
        {Button(std::move(AAdd), QStringLiteral("Добавить")), Button(std::move(ADel), QStringLiteral("Удалить")),
            Button(std::move(AProtocol), QStringLiteral("Протокол")), Stretch()})
                       .Tight());
    return Group(ACaption, TLayout::Vertical, std::move(rows)).WithStretch(1);
}

} // namespace

// The tree is built once and shared by all windows of the class, so it holds references to members
// and not to widgets. The partial layouts are const and shared too; they are copied with
// TNode(...) before Over ties the copy to a source. The members and meetings get their own sources
// this way, while the company's fields stay with the source passed to Build.
const TNode& T_AppartADPFrm::Declaration()
{
    static const TNode n = forms::PageControl(ORMEL_MEMBER(PageControl),
        {
            Page(ORMEL_MEMBER(SubjTab), QStringLiteral("Субъекты акций"),
                {
                    CompanyLayout(),
                    Panel(TLayout::Horizontal,
                        {
                            BodyGroup(QStringLiteral("Совет директоров"), ORMEL_MEMBER(DirCouncilEdit),
                                ORMEL_MEMBER(DirCouncilListBtn), ORMEL_MEMBER(DirectorsGrid),
                                TNode(DirectorLayout()).Over(SourceMember(&Self::FDirectorsDS)), ORMEL_MEMBER(AddDirectorBtn),
                                ORMEL_MEMBER(DelDirectorBtn)),
                            BodyGroup(QStringLiteral("Ревизионная комиссия"), ORMEL_MEMBER(RevComEdit),
                                ORMEL_MEMBER(RevComListBtn), ORMEL_MEMBER(RevisorsGrid),
                                TNode(RevisorLayout()).Over(SourceMember(&Self::FRevisorsDS)), ORMEL_MEMBER(AddRevisorBtn),
                                ORMEL_MEMBER(DelRevisorBtn)),
                        })
                        .Tight()
                        .WithStretch(1),
                }),
            Page(ORMEL_MEMBER(MeetingTab), QStringLiteral("Заседания"),
                {
                    MeetingGroup(QStringLiteral("Общее собрание акционеров"), ORMEL_MEMBER(GenMeetingGrid),
                        TNode(GenMeetingLayout()).Over(SourceMember(&Self::FGenMeetingDS)), ORMEL_MEMBER(GenMeetingInternallyRB),
                        ORMEL_MEMBER(GenMeetingAbsentiaRB),
                        {Button(ORMEL_MEMBER(GenMeetingExtraordinaryCB), QStringLiteral("Внеочередное"))},
                        ORMEL_MEMBER(AddGenMeetingBtn), ORMEL_MEMBER(DelGenMeetingBtn), ORMEL_MEMBER(GenMeetingProtocolBtn)),
                    MeetingGroup(QStringLiteral("Заседание совета директоров"), ORMEL_MEMBER(DirMeetingGrid),
                        TNode(DirMeetingLayout()).Over(SourceMember(&Self::FDirMeetingDS)), ORMEL_MEMBER(DirMeetingInternallyRB),
                        ORMEL_MEMBER(DirMeetingAbsentiaRB), {}, ORMEL_MEMBER(AddDirMeetingBtn), ORMEL_MEMBER(DelDirMeetingBtn),
                        ORMEL_MEMBER(DirMeetingProtocolBtn)),
                }),
        });
    return n;
}

namespace {

// The protocol button offers to take the file's link away.
void ProtocolMenu(QToolButton& AButton, QAction*& AUnlink)
{
    AButton.setPopupMode(QToolButton::MenuButtonPopup);
    auto* menu = new QMenu(&AButton);
    AUnlink = menu->addAction(QStringLiteral("Удалить связь с файлом"));
    AButton.setMenu(menu);
}

} // namespace

void T_AppartADPFrm::Build()
{
    // Fills the widget pointers used in the rest of the method, so nothing that touches a grid, a
    // button or an editor may stand above it. FADPDS becomes the source of the fields that name no
    // other.
    forms::Build(*this, Declaration(), this, FADPDS.get());
    for (ui::TOrmelGrid* g : {DirectorsGrid, RevisorsGrid, GenMeetingGrid, DirMeetingGrid})
        g->ActiveView()->setObjectName(g->objectName() + QStringLiteral("View"));
    ProtocolMenu(*GenMeetingProtocolBtn, GenMeetingUnlinkItem);
    ProtocolMenu(*DirMeetingProtocolBtn, DirMeetingUnlinkItem);
    // the mark comes after the meeting's buttons when tabbing, as it always has
    QWidget::setTabOrder(GenMeetingProtocolBtn, GenMeetingExtraordinaryCB);

    DirectorsGrid->OrmelProperties().StorageName = kDirectorsStorage;
    RevisorsGrid->OrmelProperties().StorageName = kRevisorsStorage;
    GenMeetingGrid->OrmelProperties().StorageName = kGenMeetingStorage;
    DirMeetingGrid->OrmelProperties().StorageName = kDirMeetingStorage;
    StrikeOutOfTerm(*DirectorsGrid->ActiveView());

    // Init switches and hides pages itself and then loads the right one once. Without the guard
    // those switches would load pages too, before the page to show is settled.
    QObject::connect(PageControl, &QTabWidget::currentChanged, this, [this](int) {
        if (!FFilling)
            LoadTab(PageControl->currentWidget());
    });
    QObject::connect(EmitentChooseBtn, &QPushButton::clicked, this, [this] { EmitentChooseClick(); });
    QObject::connect(EmitentCardBtn, &QPushButton::clicked, this, [this] { EmitentCardClick(); });
    QObject::connect(DirCouncilListBtn, &QPushButton::clicked, this, [this] { DirCouncilListClick(); });
    QObject::connect(RevComListBtn, &QPushButton::clicked, this, [this] { RevComListClick(); });
    QObject::connect(AddDirectorBtn, &QPushButton::clicked, this, [this] { AddDirectorClick(); });
    QObject::connect(DelDirectorBtn, &QPushButton::clicked, this, [this] { DelDirectorClick(); });
    QObject::connect(AddRevisorBtn, &QPushButton::clicked, this, [this] { AddRevisorClick(); });
    QObject::connect(DelRevisorBtn, &QPushButton::clicked, this, [this] { DelRevisorClick(); });
    QObject::connect(AddDirMeetingBtn, &QPushButton::clicked, this, [this] { AddDirMeetingClick(); });
    QObject::connect(DelDirMeetingBtn, &QPushButton::clicked, this, [this] { DelDirMeetingClick(); });
    QObject::connect(AddGenMeetingBtn, &QPushButton::clicked, this, [this] { AddGenMeetingClick(); });
    QObject::connect(DelGenMeetingBtn, &QPushButton::clicked, this, [this] { DelGenMeetingClick(); });
    QObject::connect(DirMeetingProtocolBtn, &QToolButton::clicked, this, [this] { ProtocolClick(false); });
    QObject::connect(GenMeetingProtocolBtn, &QToolButton::clicked, this, [this] { ProtocolClick(true); });
    QObject::connect(DirMeetingUnlinkItem, &QAction::triggered, this, [this] { ProtocolUnlinkClick(false); });
    QObject::connect(GenMeetingUnlinkItem, &QAction::triggered, this, [this] { ProtocolUnlinkClick(true); });
    // The signal activated comes from a choice by the user and not from setCurrentIndex, so
    // refilling the selector does not move the boards' row. The item's data carries the board's
    // ID, which makes the handler independent of the order of the list.
    QObject::connect(DirCouncilEdit, &QComboBox::activated, this,
        [this](int AIndex) { SelectDirCouncil(DirCouncilEdit->itemData(AIndex).toInt()); });
    QObject::connect(
        RevComEdit, &QComboBox::activated, this, [this](int AIndex) { SelectRevCom(RevComEdit->itemData(AIndex).toInt()); });
    // the meeting's way and the extraordinary mark are the row's 'Y'/'N'
    auto flag = [this](QAbstractButton* AButton, db::TDataSource* ASource, const char* AField, bool AOn) {
        // AOn tells whether the checked button stands for 'Y'. "Заочно" is wired with false: once
        // clicked it is checked, so on becomes false and 'N' is written. The signal clicked is not
        // sent by setChecked, so ShowInternally can set the buttons from the row without writing
        // back to it.
        QObject::connect(AButton, &QAbstractButton::clicked, this, [this, ASource, AField, AOn, AButton] {
            db::TDataSet* ds = ASource->DataSet();
            if (FFilling || !HasRows(ds) || !CanEditAppartADP)
                return;
            const bool on = AOn ? AButton->isChecked() : !AButton->isChecked();
            // A value can be set only in a row being edited or inserted. Calling Edit just when
            // needed keeps what has already been typed into the row.
            if (!Editing(ds))
                ds->Edit();
            ds->FieldByName(QString::fromLatin1(AField)).SetAsString(on ? QStringLiteral("Y") : QStringLiteral("N"));
        });
    };
    flag(DirMeetingInternallyRB, FDirMeetingDS.get(), "IsInternally", true);
    flag(DirMeetingAbsentiaRB, FDirMeetingDS.get(), "IsInternally", false);
    flag(GenMeetingInternallyRB, FGenMeetingDS.get(), "IsInternally", true);
    flag(GenMeetingAbsentiaRB, FGenMeetingDS.get(), "IsInternally", false);
    flag(GenMeetingExtraordinaryCB, FGenMeetingDS.get(), "IsExtraordinary", true);
    // Both kinds of meetings get the same handler, each with its own source and pair of buttons.
    // The names are captured by value as plain pointers, since the tuple they come from ends with
    // its turn of the loop.
    for (auto [ds, yes, no] : {std::tuple {FDirMeetingDS.get(), DirMeetingInternallyRB, DirMeetingAbsentiaRB},
             std::tuple {FGenMeetingDS.get(), GenMeetingInternallyRB, GenMeetingAbsentiaRB}})
        ds->OnDataChange = [this, ds, yes, no](db::TDataSource&, db::TField* AField) {
            // A null field is a move to another row: marks, editors and buttons are all brought up
            // to date. When just one of the two mark fields changes, repainting the marks is
            // enough, and other fields need nothing.
            if (!AField || AField->FieldName().compare(QLatin1String("IsInternally"), Qt::CaseInsensitive) == 0
                || AField->FieldName().compare(QLatin1String("IsExtraordinary"), Qt::CaseInsensitive) == 0) {
                ShowInternally(ds->DataSet(), yes, no);
                if (!AField)
                    RefreshADPControls();
            }
        };
    // the members follow the board shown, the selectors the boards' current row; a board being added or
    // changed in the boards' window is left alone (walking the list would post it half typed)
    FDirCouncilDS->OnDataChange = [this](db::TDataSource&, db::TField* AField) {
        // Changes of a single field are passed over, as the members depend on the current board
        // and not on its name or dates. FFilling also covers the walk inside FillSelector, which
        // would otherwise come back here at each row it passes.
        if (AField || FFilling || Editing(DirCouncilCDS_))
            return;
        // The members are moved first, to the board that is current now; FillSelector then walks
        // the boards and returns to that same row.
        if (_DirectorsCouncilCDS)
            services::FollowMasterRow(_DirectorsCouncilCDS, QStringLiteral("DirCouncil_ID"), FieldInt(DirCouncilCDS_, "ID"));
        FillSelector(DirCouncilEdit, DirCouncilCDS_);
        RefreshADPControls();
    };
    // The commissions' counterpart of the handler above, with RevCom_ID as the link to the
    // members.
    FRevComDS->OnDataChange = [this](db::TDataSource&, db::TField* AField) {
        if (AField || FFilling || Editing(RevComCDS))
            return;
        if (RevisionComCDS)
            services::FollowMasterRow(RevisionComCDS, QStringLiteral("RevCom_ID"), FieldInt(RevComCDS, "ID"));
        FillSelector(RevComEdit, RevComCDS);
        RefreshADPControls();
    };
    // A new current row in these sets changes what may be edited or deleted, but not the
    // selectors, so refreshing the controls is all that is needed. The company's source is among
    // them because its editors are open only while its row exists.
    for (db::TDataSource* ds : {FDirectorsDS.get(), FRevisorsDS.get(), FADPDS.get()})
        ds->OnDataChange = [this](db::TDataSource&, db::TField* AField) {
            if (!AField && !FFilling)
                RefreshADPControls();
        };
    for (ui::TOrmelDataEditor* e : {DirCouncilMeetingAgendaEdit, DirCouncilMeetingResultEdit, DirCouncilMeetingPrimEdit,
             ShareholdGenMeetingAgendaEdit, ShareholdGenMeetingResultEdit, ShareholdGenMeetingPrimEdit})
        ui::EditDBMemoOnDoubleClick(*e, e->parentWidget() ? QStringLiteral("Текст") : QString());
    // a typed issuer code: blank clears the name, an unknown one is refused
    EmitentEdit->OnValidate = [this](QObject*, Variant& AValue, QString& AError, bool& AValid) {
        // A value already refused keeps its refusal and its message, and no search is made for it.
        if (!AValid)
            return;
        // Blanks alone count as empty too. The value is turned into null so that the row holds no
        // issuer at all, and the name is cleared with it, since its editor cannot be changed by
        // hand.
        if (AValue.IsEmptyOrNull() || AValue.AsString().trimmed().isEmpty()) {
            AValue = Variant::Null();
            forms::PutValue(AppartADPCDS, "EmitentName", Variant::Null());
            return;
        }
        QString fullName, name, inn;
        // The text is searched without the blanks around it. When the code is unknown, neither the
        // name nor the stored issuer is touched, and the message tells the user that ESC gives up
        // the typing.
        if (!services::FindUrFizByCode(AValue.AsString().trimmed(), fullName, name, inn, true)) {
            AValid = false;
            AError = QStringLiteral("Для отмены нажмите ESC!");
            return;
        }
        // What is stored is the number and not the text typed: " 125 " is searched as "125" and
        // goes into the row as 125. The name found is then written to the same row, so code and
        // name stay a pair.
        AValue = Variant(int32_t(AValue.AsString().trimmed().toInt()));
        forms::PutValue(AppartADPCDS, "EmitentName", Variant(fullName));
    };
}

// The views and sources are detached first, with each handler removed before its data set, because
// letting go of a set may itself report a change and the handler would then work on widgets about
// to be deleted. The child widgets go next, while the sources still live; as members, the sources
// are destroyed after this body, yet before QObject would have deleted the children.
T_AppartADPFrm::~T_AppartADPFrm()
{
    for (ui::TOrmelGrid* g : {DirectorsGrid, RevisorsGrid, DirMeetingGrid, GenMeetingGrid})
        g->ActiveView()->SetDataSet(nullptr);
    for (db::TDataSource* ds : {FADPDS.get(), FDirectorsDS.get(), FRevisorsDS.get(), FDirMeetingDS.get(), FGenMeetingDS.get(),
             FDirCouncilDS.get(), FRevComDS.get()}) {
        ds->OnDataChange = nullptr;
        ds->SetDataSet(nullptr);
    }
    qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
}

bool T_AppartADPFrm::FormAvailable(ui::TOrmelCustomCardForm& ACard, const QString&)
{
    // The register written in the object's own row is preferred; the card's register is used when
    // the card has no open data, no such field, or a null in it. The page is offered only when
    // that register belongs to the "sAkcii" item.
    const db::TField* r = ACard.CDS && ACard.CDS->Active() ? ACard.CDS->FindField(QStringLiteral("SpReestr_ID")) : nullptr;
    const int reestr = r && !r->IsNull() ? r->AsInteger() : ACard.OrmelProperties().Reestr();
    return services::IsReestrInItem(reestr, QStringLiteral("sAkcii"));
}

bool T_AppartADPFrm::CheckFormAvailable(ui::TOrmelCustomCardForm& ACard, const QString& AAlias)
{
    // The general check comes first, and this page's own condition is asked only when it has
    // passed.
    return TOrmelForm::CheckFormAvailable(ACard, AAlias) && FormAvailable(ACard, AAlias);
}

db::TDataSet* T_AppartADPFrm::DataSet(const QString& AName)
{
    // The table holds pointers to members and not data sets, so it can be static and still give
    // what this window holds at the moment of the call, which may be null before Init. Names are
    // compared with exact case, and unknown ones go on to the base class. "RevComCDS" is the name
    // here, although Init makes that set from "RevComCDS_".
    static const std::pair<const char*, db::TDataSet * T_AppartADPFrm::*> kSets[] = {{"AppartADPCDS", &Self::AppartADPCDS},
        {"ShareholdGenMeetingCDS", &Self::ShareholdGenMeetingCDS}, {"DirCouncilCDS_", &Self::DirCouncilCDS_},
        {"_DirectorsCouncilCDS", &Self::_DirectorsCouncilCDS}, {"RevComCDS", &Self::RevComCDS},
        {"RevisionComCDS", &Self::RevisionComCDS}, {"DirCouncilMeetingCDS", &Self::DirCouncilMeetingCDS}};
    for (const auto& [name, member] : kSets)
        if (AName == QLatin1String(name))
            return this->*member;
    return TDetailRuleWindow::DataSet(AName);
}

void T_AppartADPFrm::Init(ui::TOrmelCustomCardForm& ACard, const QString&)
{
    // The page needs the object card in particular: it makes its working data sets through it and
    // later asks it for the card's files. Another owner is refused before any state is changed.
    auto* card = dynamic_cast<TAppartCardFrm*>(&ACard);
    if (!card)
        throw EOrmelError(QStringLiteral("Недопустимый владелец формы!"));
    Card = card;
    CDS = card->CDS;
    FReestr = card->OrmelProperties().Reestr();
    OrmelProperties().SetReestr(FReestr);
    FMode = card->OrmelProperties().Mode;
    OrmelProperties().Mode = FMode;
    // The working sets are made once per window. A repeated Init keeps them and goes on to bind
    // the sources, choose the pages and load again for the card's current object.
    if (!AppartADPCDS) {
        auto make = [&](const char* ADataSet, const char* AAlias) {
            return card->CreateDetailDataSet(&services::Services().DataSets().DataSet(QString::fromLatin1(ADataSet)),
                QString::fromLatin1(AAlias), card, true, true, true, FMode, false);
        };
        AppartADPCDS = make("AppartADPCDS", "AppartADP");
        ShareholdGenMeetingCDS = make("ShareholdGenMeetingCDS", "ShareholdGenMeeting");
        DirCouncilCDS_ = make("DirCouncilCDS_", "DirCouncil");
        RevComCDS = make("RevComCDS_", "RevCom");
        DirCouncilMeetingCDS = make("DirCouncilMeetingCDS", "DirCouncilMeeting");
        CDS_ = AppartADPCDS;
        // The members are not made by name but looked up inside the boards' set by their link
        // field. Both a failed search and a null result stop here with a message, since LoadTab
        // and the grids use the set without asking again.
        if (!services::FindClientDataSetByField(DirCouncilCDS_, _DirectorsCouncilCDS, QStringLiteral("DirCouncil_ID"))
            || !_DirectorsCouncilCDS)
            throw EOrmelError(
                QStringLiteral("Не найден вложенный набор данных (члены совета директоров)!\r\nОбратитесь к разработчикам!"));
        if (!services::FindClientDataSetByField(RevComCDS, RevisionComCDS, QStringLiteral("RevCom_ID")) || !RevisionComCDS)
            throw EOrmelError(
                QStringLiteral("Не найден вложенный набор данных (члены ревизионной комиссии)!\r\nОбратитесь к разработчикам!"));
        // the members' own key names the object as well
        card->AddDetailDataSet(RevisionComCDS, QStringLiteral("RevisionCom"), false, false);
    }
    FADPDS->SetDataSet(AppartADPCDS);
    FDirCouncilDS->SetDataSet(DirCouncilCDS_);
    FRevComDS->SetDataSet(RevComCDS);
    FDirectorsDS->SetDataSet(_DirectorsCouncilCDS);
    FRevisorsDS->SetDataSet(RevisionComCDS);
    FDirMeetingDS->SetDataSet(DirCouncilMeetingCDS);
    FGenMeetingDS->SetDataSet(ShareholdGenMeetingCDS);

    // The two conditions are nested: without "sAkcii" both pages are hidden, with it the meetings
    // are shown, and the subjects' page appears only if the constant ADPNewSubjTab is "Y". When
    // the constant is not set, "N" is taken and the meetings come first.
    const bool akcii = FormAvailable(ACard, QString());
    const bool subjects
        = akcii && services::ReadConstValue(QStringLiteral("ADPNewSubjTab"), QStringLiteral("N"), true) == QLatin1String("Y");
    // Hiding or choosing a page can change the current one and so call LoadTab; the guard holds
    // that back until the explicit call below, which then loads the page once.
    FFilling = true;
    PageControl->setTabVisible(PageControl->indexOf(SubjTab), subjects);
    PageControl->setTabVisible(PageControl->indexOf(MeetingTab), akcii);
    PageControl->setCurrentWidget(subjects ? SubjTab : MeetingTab);
    FFilling = false;
    // These marks are about setting up the grids, not about the rows. Clearing them makes LoadTab
    // give the views their data sets and columns again after a new Init.
    FSubjTabLoaded = FMeetingTabLoaded = false;
    if (akcii)
        LoadTab(PageControl->currentWidget());
    RefreshADPControls();
}

// Opens the rows of one page for the current object; the rows are opened anew at each visit, the
// grids are set up only at the first. With the object's set closed there is no key to open by, so
// nothing happens.
void T_AppartADPFrm::LoadTab(QWidget* ATab)
{
    if (!CDS || !CDS->Active())
        return;
    const Variant key = Variant(int32_t(FieldInt(CDS, "ID")));
    // Both marks stay switched for the whole load, because opening the sets one after another
    // would set off the handlers while the others still show the previous object.
    IsEvent_ = false;
    FFilling = true;
    try {
        if (ATab == SubjTab) {
            services::OpenDataSetWithParam(AppartADPCDS, key, QStringLiteral("Key_ID"));
            services::OpenDataSetWithParam(DirCouncilCDS_, key, QStringLiteral("Key_ID"));
            services::OpenDataSetWithParam(RevComCDS, key, QStringLiteral("Key_ID"));
            // The handlers that normally move the members are silent during the load, so the
            // members are moved by hand here, after the boards and commissions have been opened
            // and have a current row.
            services::FollowMasterRow(_DirectorsCouncilCDS, QStringLiteral("DirCouncil_ID"), FieldInt(DirCouncilCDS_, "ID"));
            services::FollowMasterRow(RevisionComCDS, QStringLiteral("RevCom_ID"), FieldInt(RevComCDS, "ID"));
            if (!FSubjTabLoaded) {
                DirectorsGrid->ActiveView()->SetDataSet(_DirectorsCouncilCDS);
                ApplyListDecl(MembersDecl(kDirectorsStorage), *DirectorsGrid->ActiveView(), *_DirectorsCouncilCDS);
                RevisorsGrid->ActiveView()->SetDataSet(RevisionComCDS);
                ApplyListDecl(MembersDecl(kRevisorsStorage), *RevisorsGrid->ActiveView(), *RevisionComCDS);
                FSubjTabLoaded = true;
            }
            FillSelector(DirCouncilEdit, DirCouncilCDS_);
            FillSelector(RevComEdit, RevComCDS);
            // an object edited for the first time gets its company row
            if (!ViewMode() && AppartADPCDS->IsEmpty()) {
                // The company row takes the object's own ID and not a generated one. It is left
                // unposted, and in view mode it is not created, so just looking at an object adds
                // nothing.
                AppartADPCDS->Append();
                AppartADPCDS->FieldByName(QStringLiteral("ID")).SetValue(key);
            }
        } else if (ATab == MeetingTab) {
            services::OpenDataSetWithParam(DirCouncilMeetingCDS, key, QStringLiteral("Key_ID"));
            services::OpenDataSetWithParam(ShareholdGenMeetingCDS, key, QStringLiteral("Key_ID"));
            if (!FMeetingTabLoaded) {
                DirMeetingGrid->ActiveView()->SetDataSet(DirCouncilMeetingCDS);
                ApplyListDecl(MeetingsDecl(kDirMeetingStorage, false), *DirMeetingGrid->ActiveView(), *DirCouncilMeetingCDS);
                GenMeetingGrid->ActiveView()->SetDataSet(ShareholdGenMeetingCDS);
                ApplyListDecl(MeetingsDecl(kGenMeetingStorage, true), *GenMeetingGrid->ActiveView(), *ShareholdGenMeetingCDS);
                FMeetingTabLoaded = true;
            }
            // The meetings' own handlers are held back by nothing here but may have run on rows
            // not yet complete, so the marks are set once more from the rows finally current.
            ShowInternally(DirCouncilMeetingCDS, DirMeetingInternallyRB, DirMeetingAbsentiaRB);
            ShowInternally(ShareholdGenMeetingCDS, GenMeetingInternallyRB, GenMeetingAbsentiaRB);
        }
    } catch (...) {
        // The marks are restored before the error goes on. Otherwise FFilling would stay on after
        // a failed opening, and page changes, flag clicks and board moves would be ignored from
        // then on.
        FFilling = false;
        IsEvent_ = true;
        throw;
    }
    FFilling = false;
    IsEvent_ = true;
    RefreshADPControls();
}

// The number is counted from 1 in the order of this array: 2 becomes index 1, the board's
// meetings, and 4 the commission's members. Numbers outside 1 to 4 do nothing.
void T_AppartADPFrm::RestoreGridDefault(int AGrid)
{
    ui::TOrmelGrid* grids[] = {DirectorsGrid, DirMeetingGrid, GenMeetingGrid, RevisorsGrid};
    if (AGrid >= 1 && AGrid <= 4)
        grids[AGrid - 1]->ActiveView()->RestoreDefaultColumnSettings();
}

// Rebuilds the list by walking the bodies and then returns to the row it started from. With bodies
// 7, 9 and 12 and 9 current, the items get indexes 0, 1 and 2, Locate goes back to 9 and index 1
// is selected. Without rows the selector is left empty with nothing chosen.
void T_AppartADPFrm::FillSelector(QComboBox* ASelector, db::TDataSet* ABodies)
{
    const QSignalBlocker block(ASelector);
    ASelector->clear();
    if (!HasRows(ABodies)) {
        ASelector->setCurrentIndex(-1);
        return;
    }
    const int current = FieldInt(ABodies, "ID");
    // The earlier value is kept and restored, not simply set to false: LoadTab calls this with the
    // guard already on, and dropping it here would let the handlers run in the middle of the load.
    const bool filling = FFilling;
    FFilling = true; // the walk moves the bodies' row: the members need not follow it
    // Each DisableControls needs its EnableControls, on the error path as well, or the controls
    // tied to the bodies would stay frozen.
    ABodies->DisableControls();
    try {
        for (ABodies->First(); !ABodies->Eof(); ABodies->Next())
            ASelector->addItem(ABodies->FieldByName(QStringLiteral("Name")).AsString(), FieldInt(ABodies, "ID"));
        if (current != 0)
            ABodies->Locate(QStringLiteral("ID"), Variant(int32_t(current)));
    } catch (...) {
        ABodies->EnableControls();
        FFilling = filling;
        throw;
    }
    ABodies->EnableControls();
    FFilling = filling;
    ASelector->setCurrentIndex(current != 0 ? ASelector->findData(current) : -1);
}

// Only moves the boards' row. The members, the selector and the buttons follow through the
// source's handler, so there is nothing to refresh here; an ID of 0 names no board and is passed
// over.
void T_AppartADPFrm::SelectDirCouncil(int AID)
{
    if (HasRows(DirCouncilCDS_) && AID != 0)
        DirCouncilCDS_->Locate(QStringLiteral("ID"), Variant(int32_t(AID)));
}

void T_AppartADPFrm::SelectRevCom(int AID)
{
    if (HasRows(RevComCDS) && AID != 0)
        RevComCDS->Locate(QStringLiteral("ID"), Variant(int32_t(AID)));
}

// Shows the current meeting's marks without changing the row. A value other than 'Y' or 'N', or no
// row at all, leaves both buttons off, which tells an unset way from a chosen one.
void T_AppartADPFrm::ShowInternally(db::TDataSet* AMeetings, QRadioButton* AYes, QRadioButton* ANo)
{
    const bool row = HasRows(AMeetings);
    const QString way = row ? AMeetings->FieldByName(QStringLiteral("IsInternally")).AsString() : QString();
    // Qt does not let the checked button of an exclusive group be switched off by itself, so
    // exclusiveness is lifted while both are cleared. Otherwise the previous row's choice would
    // remain on a row that has none.
    for (QRadioButton* b : {AYes, ANo}) {
        const QSignalBlocker block(b);
        b->setAutoExclusive(false);
        b->setChecked(false);
    }
    if (way == QLatin1String("Y"))
        AYes->setChecked(true);
    else if (way == QLatin1String("N"))
        ANo->setChecked(true);
    for (QRadioButton* b : {AYes, ANo})
        b->setAutoExclusive(true);
    // The method serves both kinds of meetings; the extraordinary mark belongs to the general one,
    // so it is left alone when the board's meetings are shown. Without a row it is cleared.
    if (AMeetings == ShareholdGenMeetingCDS) {
        const QSignalBlocker block(GenMeetingExtraordinaryCB);
        GenMeetingExtraordinaryCB->setChecked(
            row && AMeetings->FieldByName(QStringLiteral("IsExtraordinary")).AsString() == QLatin1String("Y"));
    }
}

// Works out the edit right and sets the state of the page's controls from it. It may be called at
// any time after Build, as null and closed sets simply count as having no rows.
void T_AppartADPFrm::RefreshADPControls()
{
    bool perRecord = false;
    // The result is kept in CanEditAppartADP, which the click handlers test before changing data,
    // so a change of object or mode reaches them only through this method. The rights are asked
    // last, once the mode allows editing, the object's row is open and the services exist.
    CanEditAppartADP = !ViewMode() && CDS && CDS->Active() && services::HasServices()
        && services::CheckUserRights(CDS, FReestr, FMode, QStringLiteral("Main"), -1, false, perRecord, false);
    const bool company = CanEditAppartADP && HasRows(AppartADPCDS);
    for (ui::TOrmelDataEditor* e : {EmitentEdit, RegistNameEdit, RegistAdrEdit, RegistTelEdit, RevisorNameEdit, RevisorTelEdit,
             AuditorNameEdit, AuditorTelEdit, GenDirNameEdit, GenDirTelEdit})
        e->SetReadOnly(!company);
    // Not tied to the edit right: the list of persons and firms can also be opened just to look,
    // and EmitentChooseClick decides whether a choice is taken over.
    EmitentChooseBtn->setEnabled(HasRows(AppartADPCDS));
    EmitentCardBtn->setEnabled(FieldInt(AppartADPCDS, "Emitent_ID") != 0);
    // The parts ask for different things: adding needs a body to belong to, typing and deleting
    // need a member, and the selector needs only bodies, since switching between boards changes no
    // data and is useful in view mode too.
    auto members = [&](db::TDataSet* ABodies, db::TDataSet* AMembers, std::initializer_list<ui::TOrmelDataEditor*> AEditors,
                       QPushButton* AAdd, QPushButton* ADel, QComboBox* ASelector) {
        const bool row = HasRows(AMembers);
        for (ui::TOrmelDataEditor* e : AEditors)
            e->SetReadOnly(!(CanEditAppartADP && row));
        AAdd->setEnabled(CanEditAppartADP && HasRows(ABodies));
        ADel->setEnabled(CanEditAppartADP && row);
        ASelector->setEnabled(HasRows(ABodies));
    };
    members(DirCouncilCDS_, _DirectorsCouncilCDS,
        {DirectorsCouncilFIOEdit, DirectorsCouncilPostEdit, DirectorsCouncilBegDatEdit, DirectorsCouncilEndDatEdit},
        AddDirectorBtn, DelDirectorBtn, DirCouncilEdit);
    members(RevComCDS, RevisionComCDS, {RevisionComFIOEdit, RevisionComPostEdit, RevisionComBegDatEdit, RevisionComEndDatEdit},
        AddRevisorBtn, DelRevisorBtn, RevComEdit);
    auto meetings = [&](db::TDataSet* AMeetings, std::initializer_list<QWidget*> AEditors, QPushButton* AAdd, QPushButton* ADel,
                        QToolButton* AProtocol, QAction* AUnlink) {
        const bool row = CanEditAppartADP && HasRows(AMeetings);
        // The data editors become read-only and go on showing their text normally; the radio
        // buttons and the check box have no such state, so they are disabled.
        for (QWidget* w : AEditors)
            if (auto* e = dynamic_cast<ui::TOrmelDataEditor*>(w))
                e->SetReadOnly(!row);
            else
                w->setEnabled(row);
        // A meeting can be added to an empty list, so an open set is enough, while the other
        // buttons need a current row. Unlinking needs a linked file on top of that.
        AAdd->setEnabled(CanEditAppartADP && AMeetings && AMeetings->Active());
        ADel->setEnabled(row);
        AProtocol->setEnabled(row);
        AUnlink->setEnabled(row && FieldInt(AMeetings, "PrFiles_ID") != 0);
    };
    meetings(DirCouncilMeetingCDS,
        {DirCouncilMeetingDatEdit, DirCouncilMeetingAgendaEdit, DirCouncilMeetingResultEdit, DirCouncilMeetingPrimEdit,
            DirMeetingInternallyRB, DirMeetingAbsentiaRB},
        AddDirMeetingBtn, DelDirMeetingBtn, DirMeetingProtocolBtn, DirMeetingUnlinkItem);
    meetings(ShareholdGenMeetingCDS,
        {ShareholdGenMeetingDatEdit, ShareholdGenMeetingAgendaEdit, ShareholdGenMeetingResultEdit, ShareholdGenMeetingPrimEdit,
            GenMeetingInternallyRB, GenMeetingAbsentiaRB, GenMeetingExtraordinaryCB},
        AddGenMeetingBtn, DelGenMeetingBtn, GenMeetingProtocolBtn, GenMeetingUnlinkItem);
}

// ---- the issuer ----

bool T_AppartADPFrm::TakeEmitent(int AID, const QString& AName)
{
    // Gives true only when the issuer was really changed. No company row, an ID of 0 and the
    // issuer already set all end here, so choosing the same one again does not put the row into
    // editing.
    if (!HasRows(AppartADPCDS) || AID == 0 || AID == FieldInt(AppartADPCDS, "Emitent_ID"))
        return false;
    // A true answer stops the change before the row is touched.
    if (services::CheckSubjDolg(AID, false, QStringLiteral("Операция назначения/смены субъекта договора невозможна!")))
        return false;
    if (!Editing(AppartADPCDS))
        AppartADPCDS->Edit();
    // The ID and the name are written together because the name's editor is read-only and would go
    // on showing the former issuer. An empty name is stored as null and not as an empty text.
    AppartADPCDS->FieldByName(QStringLiteral("Emitent_ID")).SetAsInteger(AID);
    AppartADPCDS->FieldByName(QStringLiteral("EmitentName")).SetValue(AName.isEmpty() ? Variant::Null() : Variant(AName));
    RefreshADPControls();
    return true;
}

void T_AppartADPFrm::EmitentChooseClick()
{
    if (!HasRows(AppartADPCDS))
        return;
    // Without the right to edit, the list opens at the current issuer for viewing, and whatever is
    // picked there is ignored.
    const bool choose = !ViewMode() && CanEditAppartADP;
    // The choice comes back through a record shared by the program. Its mark is cleared first, so
    // that closing the list without choosing is not mistaken for an earlier choice made elsewhere.
    services::SprChoice().Choose = false;
    services::ShowUrFizSpis(services::GetReestrItemByWorkName(QStringLiteral("sUrFiz")), FieldInt(AppartADPCDS, "Emitent_ID"),
        choose, QString(), QString());
    const services::tSprCommonRecord& c = services::SprChoice();
    if (choose && c.Choose)
        TakeEmitent(c.ID, c.FullName.AsString());
}

void T_AppartADPFrm::EmitentCardClick()
{
    const int id = FieldInt(AppartADPCDS, "Emitent_ID");
    if (id != 0)
        services::ShowObjectCardForView(id);
}

// ---- boards and commissions ----

bool T_AppartADPFrm::ShowBodies(TGoverningBodyFrm& AWindow, db::TDataSet* ABodies, db::TDataSet* AMembers)
{
    if (!ABodies)
        return false;
    auto* bodies = Client(ABodies);
    auto* members = Client(AMembers);
    // Both save points are taken before the window can change anything. The members have one of
    // their own, so that they return to the same moment as their bodies; a set of another class
    // gets 0, which is then not used.
    const int bodiesPoint = bodies ? bodies->SavePoint() : 0;
    const int membersPoint = members ? members->SavePoint() : 0;
    AWindow.Init(CDS, ABodies, ViewMode() ? 1 : FMode);
    const bool ok = AWindow.ShowModal() == QDialog::Accepted;
    if (!ok && !ViewMode()) {
        // A half-typed body is cancelled first, so that no row is being edited when the set goes
        // back to its save point. In view mode the window changes nothing, so there is nothing to
        // undo.
        if (Editing(ABodies))
            ABodies->Cancel();
        if (bodies)
            bodies->SetSavePoint(bodiesPoint);
        if (members)
            members->SetSavePoint(membersPoint);
    }
    return ok;
}

void T_AppartADPFrm::DirCouncilListClick()
{
    TDirCouncilFrm w(this);
    ShowBodies(w, DirCouncilCDS_, _DirectorsCouncilCDS);
    // Refilled whether or not OK was pressed: names may have changed and rows may have been added
    // or rolled back, and the source's handler stands aside while a board is being edited in the
    // window.
    FillSelector(DirCouncilEdit, DirCouncilCDS_);
    RefreshADPControls();
}

void T_AppartADPFrm::RevComListClick()
{
    TRevComFrm w(this);
    ShowBodies(w, RevComCDS, RevisionComCDS);
    FillSelector(RevComEdit, RevComCDS);
    RefreshADPControls();
}

// Shared by directors and commission members, which differ in their sets, generator, link field
// and message. The order is fixed: find the body, post the previous member, take an ID and only
// then append, so that a failure on the way leaves no empty row.
void T_AppartADPFrm::AddMember(db::TDataSet* ABodies, db::TDataSet* AMembers, const char* AGenerator, const char* AMasterField,
    const QString& ANoBody, ui::TOrmelDataEditor* AFocus)
{
    if (!CanEditAppartADP || !AMembers)
        return;
    // A member has to hang on a body, so an empty list or a body without an ID ends in the message
    // given by the caller.
    if (!HasRows(ABodies) || FieldInt(ABodies, "ID") == 0) {
        ui::ShowErrorMsg(ANoBody);
        return;
    }
    PostIfEditing(AMembers);
    const int id = services::GetGenValue(QString::fromLatin1(AGenerator), true);
    if (id == 0)
        return;
    AMembers->Append();
    // The row gets three keys: its own, the object's and the body's. For object 120 with board 7
    // shown, a new director has Key_ID 120 and DirCouncil_ID 7; the last one is the field by which
    // the members follow the board.
    AMembers->FieldByName(QStringLiteral("ID")).SetAsInteger(id);
    AMembers->FieldByName(QStringLiteral("Key_ID")).SetAsInteger(FieldInt(CDS, "ID"));
    AMembers->FieldByName(QString::fromLatin1(AMasterField)).SetAsInteger(FieldInt(ABodies, "ID"));
    // Comes before the focus, because with no members the editors were read-only and become open
    // only now that a row exists.
    RefreshADPControls();
    AFocus->setFocus();
}

void T_AppartADPFrm::AddDirectorClick()
{
    AddMember(DirCouncilCDS_, _DirectorsCouncilCDS, "DirectorsCouncil", "DirCouncil_ID",
        QStringLiteral("Необходимо выбрать совет директоров!"), DirectorsCouncilFIOEdit);
}

void T_AppartADPFrm::AddRevisorClick()
{
    AddMember(RevComCDS, RevisionComCDS, "RevisionCom", "RevCom_ID", QStringLiteral("Необходимо выбрать ревизионную комиссию!"),
        RevisionComFIOEdit);
}

// Removes the grid's current member and leaves the board alone. The refresh afterwards closes the
// editors when that was the last one.
void T_AppartADPFrm::DelDirectorClick()
{
    if (CanEditAppartADP && HasRows(_DirectorsCouncilCDS))
        _DirectorsCouncilCDS->Delete();
    RefreshADPControls();
}

void T_AppartADPFrm::DelRevisorClick()
{
    if (CanEditAppartADP && HasRows(RevisionComCDS))
        RevisionComCDS->Delete();
    RefreshADPControls();
}

// ---- meetings ----

void T_AppartADPFrm::AddMeeting(db::TDataSet* AMeetings, const char* AGenerator, ui::TOrmelDataEditor* AFocus)
{
    // Unlike a member, a meeting belongs to the object itself and not to a board, so an open set
    // is the only thing needed besides the right to edit.
    if (!CanEditAppartADP || !AMeetings || !AMeetings->Active())
        return;
    PostIfEditing(AMeetings);
    const int id = services::GetGenValue(QString::fromLatin1(AGenerator), true);
    if (id == 0)
        return;
    AMeetings->Append();
    AMeetings->FieldByName(QStringLiteral("ID")).SetAsInteger(id);
    AMeetings->FieldByName(QStringLiteral("Key_ID")).SetAsInteger(FieldInt(CDS, "ID"));
    // A new meeting starts as "Очно", so one of the two buttons is on from the beginning. Setting
    // the field reaches the source's handler, which shows it on the buttons.
    AMeetings->FieldByName(QStringLiteral("IsInternally")).SetAsString(QStringLiteral("Y"));
    RefreshADPControls();
    AFocus->setFocus();
}

void T_AppartADPFrm::AddDirMeetingClick()
{
    AddMeeting(DirCouncilMeetingCDS, "DirCouncilMeeting", DirCouncilMeetingDatEdit);
}

void T_AppartADPFrm::AddGenMeetingClick()
{
    AddMeeting(ShareholdGenMeetingCDS, "ShareholdGenMeeting", ShareholdGenMeetingDatEdit);
}

// Deletes the current meeting's row; a file linked to it as the protocol is not touched here.
void T_AppartADPFrm::DelDirMeetingClick()
{
    if (CanEditAppartADP && HasRows(DirCouncilMeetingCDS))
        DirCouncilMeetingCDS->Delete();
    RefreshADPControls();
}

void T_AppartADPFrm::DelGenMeetingClick()
{
    if (CanEditAppartADP && HasRows(ShareholdGenMeetingCDS))
        ShareholdGenMeetingCDS->Delete();
    RefreshADPControls();
}

void T_AppartADPFrm::ProtocolClick(bool AGeneral)
{
    db::TDataSet* meetings = AGeneral ? ShareholdGenMeetingCDS : DirCouncilMeetingCDS;
    if (!Card || !HasRows(meetings))
        return;
    // The protocol is one of the card's own files, so it is chosen on the card's file page. If the
    // card gives no such page, there is nothing to choose from and the row stays as it is.
    forms::IFileChoiceForm* files = InitCardFilesFrm(*Card, false);
    if (!files)
        return;
    const int current = FieldInt(meetings, "PrFiles_ID");
    int chosen = 0;
    // The chooser is opened in any mode, with the second argument telling it whether choosing is
    // allowed. The meeting changes only on a real new choice: with file 15 linked, picking 15
    // again or nothing leaves the row out of editing.
    if (!files->ChooseCardFile(current, !ViewMode(), chosen) || !CanEditAppartADP || ViewMode() || chosen == 0
        || chosen == current)
        return;
    if (!Editing(meetings))
        meetings->Edit();
    meetings->FieldByName(QStringLiteral("PrFiles_ID")).SetAsInteger(chosen);
    RefreshADPControls();
}

void T_AppartADPFrm::ProtocolUnlinkClick(bool AGeneral)
{
    db::TDataSet* meetings = AGeneral ? ShareholdGenMeetingCDS : DirCouncilMeetingCDS;
    if (!CanEditAppartADP || !HasRows(meetings) || FieldInt(meetings, "PrFiles_ID") == 0)
        return;
    if (!Editing(meetings))
        meetings->Edit();
    // Only the link is removed, by making the field null; the file stays with the card. The
    // refresh then turns the menu item off until another file is linked.
    meetings->FieldByName(QStringLiteral("PrFiles_ID")).Clear();
    RefreshADPControls();
}

} // namespace ormel::client::objects
