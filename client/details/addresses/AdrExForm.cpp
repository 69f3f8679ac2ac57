/*
 * Ties the five lookup levels of an address row to their reference books and keeps them in
 * agreement. A level changes either in its editor, whose OnValidate queues the level's step, or
 * through its book button, which writes the field and runs the step directly. A step reads the
 * row, looks up parents by ID in the books, then writes or clears neighbouring levels. FStepping
 * is the guard the steps share: they return at once while it is set, so one that hands over to
 * another drops it first. The lists and the street checks also depend on the
 * AlwaysSpStreetForSpGorod constant.
 */
#include "client/details/addresses/AdrExForm.h"

#include "client/details/addresses/AddressPageWindow.h"
#include "client/details/addresses/AdrTextForm.h"
#include "client/forms/DetailForms.h"
#include "client/services/core/ConstEditors.h"
#include "client/services/core/Constants.h"
#include "client/services/core/Services.h"
#include "client/services/core/SprCommonRecord.h"
#include "client/services/core/SystemConsts.h"
#include "client/services/openers/SprOpeners.h"
#include "db/DataSet.h"
#include "ui/DataEditor.h"
#include "ui/Dialogs.h"
#include "ui/OrmelEditors.h"

#include <QLabel>
#include <QMetaObject>
#include <QPushButton>
#include <tuple>
#include <utility>

namespace ormel::client::details {

ORMEL_REGISTER_DETAIL_FORM(T_AdrExFrm);

namespace {

using Self = T_AdrExFrm;
using namespace forms;

// The member reference is taken by value so that it can be moved on into the button's node.
TNode Book(TMemberRef AButton)
{
    return Button(std::move(AButton), QStringLiteral("...")).WithHint(QStringLiteral("Выбрать из справочника"));
}

// The tree is built on the first call and shared by later forms. It holds member references and no
// widgets, so BuildAdrRows can fill the editors of whichever form it is given.
const TNode& RowLayout()
{
    static const TNode n = Panel(TLayout::Form,
        {
            Field(ORMEL_MEMBER(AdrTypeDBLEdit), "SpAdrType_ID", QStringLiteral("Тип адреса")).List("SpAdrTypeCDS"),
            Row(QStringLiteral("Район"),
                {
                    Field(ORMEL_MEMBER(AreaDBLEdit), "SpArea_ID").List("SpAreaCDS").WithStretch(1),
                    Book(ORMEL_MEMBER(SprAreaBtn)),
                    Field(ORMEL_MEMBER(PostIndexDBEdit), "PostIndex", QStringLiteral("Индекс")),
                }),
            Row(QStringLiteral("Нас. пункт"),
                {
                    Field(ORMEL_MEMBER(GorodDBLEdit), "SpGorod_ID").List("SpGorodCDS").WithStretch(1),
                    Book(ORMEL_MEMBER(SprGorodBtn)),
                }),
            Row(QStringLiteral("Р-н города"),
                {
                    Field(ORMEL_MEMBER(RaiDBLEdit), "SpRai_ID").List("SpRaiCDS").WithStretch(1),
                    Book(ORMEL_MEMBER(SprRaiBtn)),
                }),
            Row(QStringLiteral("Н.п. города"),
                {
                    Field(ORMEL_MEMBER(NpDBLEdit), "SpNP_ID").List("SpNpCDS").WithStretch(1),
                    Book(ORMEL_MEMBER(SprNpBtn)),
                }),
            Row(QStringLiteral("Улица"),
                {
                    Field(ORMEL_MEMBER(StreetDBLEdit), "SpStreet_ID").List("SpStreetCDS").WithStretch(1),
                    Book(ORMEL_MEMBER(SprStreetBtn)),
                }),
            Row(QStringLiteral("Дом"),
                {
                    Field(ORMEL_MEMBER(DomDBEdit), "Dom"),
                    Field(ORMEL_MEMBER(LiteraDBEdit), "Litera", QStringLiteral("Литера")),
                    Field(ORMEL_MEMBER(KorpusDBEdit), "Korpus", QStringLiteral("Корп.")),
                    Field(ORMEL_MEMBER(KvDBEdit), "Kv", QStringLiteral("Кв.")).WithHint(QStringLiteral("Квартира")),
                    Field(ORMEL_MEMBER(RoomDBEdit), "Room", QStringLiteral("К.")).WithHint(QStringLiteral("Комната")),
                }),
            Panel(ORMEL_MEMBER(DopFieldsPanel), TLayout::Horizontal,
                {
                    Field(ORMEL_MEMBER(DopField1DBEdit), "DopField1", QStringLiteral("№ участка"))
                        .CaptionAs(ORMEL_MEMBER(DopField1Label))
                        .WithStretch(1),
                    Field(ORMEL_MEMBER(DopField2DBEdit), "DopField2", QStringLiteral("Массив"))
                        .CaptionAs(ORMEL_MEMBER(DopField2Label))
                        .WithStretch(1),
                }),
            Field(ORMEL_MEMBER(AdrOtherDBEdit), "AdrOther", QStringLiteral("Адр.ориентир")),
        });
    return n;
}

// A reference book's column of the entry AID; 0 when the book, the entry or the value is missing.
int BookInt(const char* ABook, int AID, const char* AField)
{
    // ID 0 stands for an empty level, so it is answered before the book is touched or opened.
    if (AID == 0)
        return 0;
    db::TDataSet& book = services::RefBookDataSet(QString::fromLatin1(ABook));
    // A closed book is opened here, because a lookup in it would make a valid entry look missing
    // and the steps would then clear good values.
    if (!book.Active())
        book.Open();
    const Variant v = book.Lookup(QStringLiteral("ID"), Variant(int32_t(AID)), QString::fromLatin1(AField));
    // An empty parent and a missing entry both come back as 0. Callers that must tell them apart
    // ask BookHas as well.
    return v.IsEmptyOrNull() ? 0 : v.AsInteger();
}

// Looks up the entry's own ID: a found entry returns AID itself and a missing one returns 0. The
// test for 0 comes first, since for AID 0 the two would otherwise be equal.
bool BookHas(const char* ABook, int AID)
{
    return AID != 0 && BookInt(ABook, AID, "ID") == AID;
}

// The text counterpart of BookInt, with one difference: a closed book is not opened and gives an
// empty string.
QString BookText(const char* ABook, int AID, const char* AField)
{
    if (AID == 0)
        return {};
    db::TDataSet& book = services::RefBookDataSet(QString::fromLatin1(ABook));
    const Variant v
        = book.Active() ? book.Lookup(QStringLiteral("ID"), Variant(int32_t(AID)), QString::fromLatin1(AField)) : Variant();
    return v.IsEmptyOrNull() ? QString() : v.AsString();
}

// Whether streets are matched by town even when the row has a settlement. A value other than Y
// counts as no. The constant is asked for on each call, so the list filter and the checks follow
// its current value.
bool AlwaysStreetsOfTown()
{
    return services::ReadConstValue(QStringLiteral("AlwaysSpStreetForSpGorod"), QStringLiteral("N"), true) == QLatin1String("Y");
}

} // namespace

const TTimeSlicedDecl& T_AdrExFrm::Decl()
{
    // The plain form's declaration is copied and only the current name and the grid are replaced,
    // so a change to the other settings there reaches this form too. The static object outlives
    // the forms, whose base constructor receives a reference to it.
    static const TTimeSlicedDecl d = [] {
        TTimeSlicedDecl r = T_AdrFrm::Decl();
        r.CurrentName = "Tek_AdrExFrm";
        r.Grid.StorageName = QStringLiteral("Расширенная форма адреса");
        // The whole column list is replaced, not extended. DopField1 and DopField2 carry default
        // captions here, which AfterOpen may hide or rename.
        r.Grid.Columns = {{"AdrType", QStringLiteral("Тип"), 14}, {"CalcArea", QStringLiteral("Район/поселение"), 16},
            {"Gorod", QStringLiteral("Нас.пункт"), 16}, {"Rai", QStringLiteral("Район города"), 14},
            {"NP", QStringLiteral("Н.п. города"), 14}, {"Street", QStringLiteral("Улица"), 20}, {"Dom", QStringLiteral("Дом"), 6},
            {"Litera", QStringLiteral("Литера"), 6}, {"Korpus", QStringLiteral("Корпус"), 6},
            {"Kv", QStringLiteral("Квартира"), 6}, {"Room", QStringLiteral("Комната"), 6},
            {"AdrOther", QStringLiteral("Адресный ориентир"), 20}, {"PostIndex", QStringLiteral("Индекс"), 7},
            {"DopField1", QStringLiteral("№ участка"), 10}, {"DopField2", QStringLiteral("Массив"), 10}};
        return r;
    }();
    return d;
}

T_AdrExFrm::T_AdrExFrm(QWidget* AParent)
    : T_AdrFrm(Decl(), true, AParent)
{
    setObjectName(QStringLiteral("_AdrExFrm"));
    // Must come before the tables below: they copy the editor and button pointers, which are null
    // until the rows are built.
    BuildAdrRows(RowLayout());
    // a level's step runs once its value is in the row
    const std::pair<ui::TOrmelDBLookupComboBox*, void (T_AdrExFrm::*)()> steps[]
        = {{AreaDBLEdit, &T_AdrExFrm::AreaStep}, {GorodDBLEdit, &T_AdrExFrm::TownStep}, {RaiDBLEdit, &T_AdrExFrm::RaiStep},
            {NpDBLEdit, &T_AdrExFrm::NpStep}, {StreetDBLEdit, &T_AdrExFrm::StreetStep}};
    // OnValidate runs before the new value is stored, so the handler only schedules the step and
    // leaves the value it was given untouched.
    for (const auto& [editor, step] : steps)
        editor->OnValidate = [this, step, street = editor == StreetDBLEdit](QObject*, Variant&, QString&, bool&) {
            // The queued call runs from the event loop, after the editor has finished its write.
            // Called directly, the step would still read the old level from the row. With the form
            // as context, Qt drops the call if the form is destroyed first.
            QMetaObject::invokeMethod(
                this,
                [this, step, street] {
                    (this->*step)();
                    // The district is matched only after StreetStep has settled the town.
                    // actSprStreetExecute keeps the same order.
                    if (street)
                        MatchRaiToStreet();
                },
                Qt::QueuedConnection);
        };
    const std::pair<QPushButton*, void (T_AdrExFrm::*)()> books[] = {{SprAreaBtn, &T_AdrExFrm::actSprAreaExecute},
        {SprGorodBtn, &T_AdrExFrm::actSprGorodExecute}, {SprRaiBtn, &T_AdrExFrm::actSprRaiExecute},
        {SprNpBtn, &T_AdrExFrm::actSprNpExecute}, {SprStreetBtn, &T_AdrExFrm::actSprStreetExecute}};
    for (const auto& [button, action] : books)
        QObject::connect(button, &QPushButton::clicked, this, [this, action] { (this->*action)(); });
    // the lower levels list what belongs to the level above while they are down
    auto of = [this](const char* AField, const char* AParent) {
        // The names are captured as bare pointers and read long after the constructor has
        // returned, so they have to be string literals. With SpArea_ID 5 in the row the town list
        // gets the filter "SpArea_ID = 5".
        return [this, AField, AParent]() -> QString {
            const int parent = IntOf(CDS_, QString::fromLatin1(AParent));
            // An empty filter means no restriction: with no parent chosen the whole book is
            // offered, and the step then fills the parent from the entry picked.
            return parent == 0 ? QString() : QStringLiteral("%1 = %2").arg(QLatin1String(AField)).arg(parent);
        };
    };
    // The area editor has no such filter, being the top level. District and settlement both hang
    // on the town, not on one another.
    NarrowWhileDown(GorodDBLEdit, "SpGorodCDS", of("SpArea_ID", "SpArea_ID"));
    NarrowWhileDown(RaiDBLEdit, "SpRaiCDS", of("SpGorod_ID", "SpGorod_ID"));
    NarrowWhileDown(NpDBLEdit, "SpNpCDS", of("SpGorod_ID", "SpGorod_ID"));
    NarrowWhileDown(StreetDBLEdit, "SpStreetCDS", [this]() -> QString {
        const int np = IntOf(CDS_, QStringLiteral("SpNP_ID")), town = IntOf(CDS_, QStringLiteral("SpGorod_ID"));
        // With settlement 40 and town 7 the list is narrowed to "SpNP_ID = 40"; when the constant
        // is Y, or the settlement is empty, it becomes "SpGorod_ID = 7".
        if (np != 0 && !AlwaysStreetsOfTown())
            return QStringLiteral("SpNP_ID = %1").arg(np);
        return town == 0 ? QString() : QStringLiteral("SpGorod_ID = %1").arg(town);
    });
    for (ui::TOrmelDataEditor* e : {DopField1DBEdit, DopField2DBEdit})
        EditMemoOnDoubleClick(*e, QStringLiteral("Адрес"));
}

void T_AdrExFrm::NarrowWhileDown(ui::TOrmelDBLookupComboBox* AEditor, const char* ABook, std::function<QString()> AFilter)
{
    const QString book = QString::fromLatin1(ABook);
    // Two hooks, one for opening and one for closing the list. The filter has to go when the list
    // closes, since BookInt looks entries up in the same dataset and has to find those outside the
    // current parent too.
    AEditor->SetPopupHooks(
        [this, book, AFilter] {
            // Without an open address dataset there is no parent to read, so the list is left
            // unfiltered.
            if (!CDS_ || !CDS_->Active())
                return;
            // The parent is read at each opening, so the filter follows changes made to the row
            // since the last one.
            const QString filter = AFilter();
            db::TDataSet& list = services::RefBookDataSet(book);
            // The expression is set before filtering is switched on and removed after it is
            // switched off, so filtering is never active with an empty expression.
            list.SetFilter(filter);
            list.SetFiltered(!filter.isEmpty());
        },
        [book] {
            db::TDataSet& list = services::RefBookDataSet(book);
            list.SetFiltered(false);
            list.SetFilter(QString());
        });
}

void T_AdrExFrm::AfterOpen()
{
    T_AdrFrm::AfterOpen();
    // the extra fields of the registers the settings name, under the settings' captions
    const TAdrTextLayout layout = AdrTextLayoutOf(FReestr);
    // Editor and label are switched separately because the caption is a widget of its own, bound
    // through CaptionAs.
    DopField1DBEdit->setVisible(layout.DopField1);
    DopField1Label->setVisible(layout.DopField1);
    DopField2DBEdit->setVisible(layout.DopField2);
    DopField2Label->setVisible(layout.DopField2);
    if (layout.DopField1)
        DopField1Label->setText(layout.DopField1Caption);
    if (layout.DopField2)
        DopField2Label->setText(layout.DopField2Caption);
    // The panel goes as a whole when neither field is wanted, so no empty row is left in the
    // layout.
    DopFieldsPanel->setVisible(layout.DopField1 || layout.DopField2);
    // The same settings are applied to the dataset's fields, for views that take visibility and
    // title from the field. A dataset without the field is passed over.
    for (const auto& [name, shown, caption] : {std::tuple {"DopField1", layout.DopField1, layout.DopField1Caption},
             std::tuple {"DopField2", layout.DopField2, layout.DopField2Caption}})
        if (db::TField* f = CDS_->FindField(QString::fromLatin1(name))) {
            f->SetVisible(shown);
            if (shown)
                f->SetDisplayLabel(caption);
        }
}

void T_AdrExFrm::FillNewRow(bool AWasEmpty)
{
    // The base fills the row first; the test below works on the town it may have put there.
    T_AdrFrm::FillNewRow(AWasEmpty);
    // a town without its area takes the town's
    const int town = IntOf(CDS_, QStringLiteral("SpGorod_ID"));
    // An area already in the row is kept. For example, town 7 whose book entry has SpArea_ID 3
    // gives a row with an empty area the value 3; if the entry has no area, the field stays empty.
    if (town != 0 && IntOf(CDS_, QStringLiteral("SpArea_ID")) == 0)
        if (const int area = BookInt("SpGorodCDS", town, "SpArea_ID"); area != 0)
            CDS_->FieldByName(QStringLiteral("SpArea_ID")).SetAsInteger(area);
}

void T_AdrExFrm::ApplyEditable(bool ARowEditable, bool AValueEditable)
{
    T_AdrFrm::ApplyEditable(ARowEditable, AValueEditable);
    // Covers the editors this form adds; the base call above has dealt with its own. The casts
    // give the braced list a single element type, which the loop needs because lookup and plain
    // editors are mixed.
    for (ui::TOrmelDataEditor* e : {static_cast<ui::TOrmelDataEditor*>(AreaDBLEdit),
             static_cast<ui::TOrmelDataEditor*>(NpDBLEdit), DopField1DBEdit, DopField2DBEdit})
        e->SetReadOnly(!ARowEditable);
    // The book buttons write into the row past the editors, so they are disabled along with them.
    for (QPushButton* b : {SprAreaBtn, SprGorodBtn, SprRaiBtn, SprNpBtn, SprStreetBtn})
        b->setEnabled(ARowEditable);
}

namespace {

// The row's field cleared (and its prefix with it).
void Clear(db::TDataSet& ARow, std::initializer_list<const char*> AFields)
{
    // Fields the dataset lacks are skipped, and so are those already null, which spares the row a
    // needless change.
    for (const char* name : AFields)
        if (db::TField* f = ARow.FindField(QString::fromLatin1(name)); f && !f->IsNull())
            f->Clear();
}

// Writes only when the value differs, so a step that finds a level already right does not modify
// it. Null is tested separately and does not count as equal to 0.
void Put(db::TDataSet& ARow, const char* AField, int AValue)
{
    if (db::TField* f = ARow.FindField(QString::fromLatin1(AField)); f && (f->IsNull() || f->AsInteger() != AValue))
        f->SetAsInteger(AValue);
}

} // namespace

// Settles the levels below a changed area. The town is judged first, because the settlement and
// district tests that follow read SpGorod_ID from the row again and so see a town just cleared.
void T_AdrExFrm::AreaStep()
{
    if (FStepping || ViewMode() || !InEdit(CDS_))
        return;
    FStepping = true;
    const int area = IntOf(CDS_, QStringLiteral("SpArea_ID"));
    const int town = IntOf(CDS_, QStringLiteral("SpGorod_ID"));
    if (area == 0) {
        // The prefixes are separate fields of the row, so they are named beside their levels; left
        // behind, they would describe a place the row no longer holds.
        Clear(*CDS_, {"SpGorod_ID", "GorodPrefix", "SpRai_ID", "SpNP_ID", "NpPrefix", "SpStreet_ID", "StreetPrefix"});
    } else {
        // a town is the area's when it lies in the area or in one of its parts
        const int townArea = BookInt("SpGorodCDS", town, "SpArea_ID");
        // Say the row has area 5 and the town lies in area 12, whose Main_ID is 5: the town stays.
        // With Main_ID 6 it would be cleared together with its street.
        const bool townOfArea = town != 0 && (townArea == area || BookInt("SpAreaCDS", townArea, "Main_ID") == area);
        if (town != 0 && !townOfArea)
            Clear(*CDS_, {"SpGorod_ID", "GorodPrefix", "SpStreet_ID", "StreetPrefix"});
        const int np = IntOf(CDS_, QStringLiteral("SpNP_ID"));
        // After the town was cleared the right side is 0, so a settlement that belongs to some
        // town goes as well. The street goes with it, while the district is tested on its own.
        if (np != 0 && BookInt("SpNpCDS", np, "SpGorod_ID") != IntOf(CDS_, QStringLiteral("SpGorod_ID")))
            Clear(*CDS_, {"SpNP_ID", "NpPrefix", "SpStreet_ID", "StreetPrefix"});
        const int rai = IntOf(CDS_, QStringLiteral("SpRai_ID"));
        if (rai != 0 && BookInt("SpRaiCDS", rai, "SpGorod_ID") != IntOf(CDS_, QStringLiteral("SpGorod_ID")))
            Clear(*CDS_, {"SpRai_ID"});
    }
    FStepping = false;
}

// Looks both ways from a changed town: first the area above is brought into line, then
// TownConsistency drops what lies below and is not the town's.
void T_AdrExFrm::TownStep()
{
    if (FStepping || ViewMode() || !InEdit(CDS_))
        return;
    const int town = IntOf(CDS_, QStringLiteral("SpGorod_ID"));
    // A town missing from the book has no known parent or children, so it is handled like an empty
    // one. The area is kept, as it does not depend on the town.
    if (town == 0 || !BookHas("SpGorodCDS", town)) {
        FStepping = true;
        Clear(*CDS_, {"SpRai_ID", "SpNP_ID", "SpStreet_ID", "StreetPrefix", "NpPrefix", "GorodPrefix"});
        FStepping = false;
        return;
    }
    // the row's area stays when it is the town's area or the area that one lies in
    const int townArea = BookInt("SpGorodCDS", town, "SpArea_ID");
    const int area = IntOf(CDS_, QStringLiteral("SpArea_ID"));
    // With the town in area 12 and Main_ID 5, a row area of 5 or 12 stays, while 7 is replaced by
    // 12. A town with no area of its own leaves the row's area alone.
    if (townArea != 0 && area != townArea && area != BookInt("SpAreaCDS", townArea, "Main_ID")) {
        FStepping = true;
        Put(*CDS_, "SpArea_ID", townArea);
        FStepping = false;
        // The flag has to be down here, or AreaStep would return at once. The town itself passes
        // its test, since the row now has the town's own area.
        AreaStep();
    }
    TownConsistency(true);
}

// With AStreetCheck false a street is dropped only when there is no town at all. Callers pass
// false when the town was just derived from a settlement, where the street is to be judged by that
// settlement or is the very one chosen.
void T_AdrExFrm::TownConsistency(bool AStreetCheck)
{
    if (ViewMode() || !InEdit(CDS_))
        return;
    // The previous state is put back at the end instead of false, because StreetStep calls this
    // with the flag set and goes on writing afterwards.
    const bool was = std::exchange(FStepping, true);
    const int town = IntOf(CDS_, QStringLiteral("SpGorod_ID"));
    const int rai = IntOf(CDS_, QStringLiteral("SpRai_ID"));
    if (rai != 0 && (town == 0 || BookInt("SpRaiCDS", rai, "SpGorod_ID") != town))
        Clear(*CDS_, {"SpRai_ID"});
    const int street = IntOf(CDS_, QStringLiteral("SpStreet_ID"));
    if (street != 0 && (town == 0 || (AStreetCheck && BookInt("SpStreetCDS", street, "SpGorod_ID") != town)))
        Clear(*CDS_, {"SpStreet_ID", "StreetPrefix"});
    const int np = IntOf(CDS_, QStringLiteral("SpNP_ID"));
    if (np != 0 && (town == 0 || BookInt("SpNpCDS", np, "SpGorod_ID") != town))
        Clear(*CDS_, {"SpNP_ID", "NpPrefix"});
    FStepping = was;
}

// A district fills the town only when the row has none. With a town present the choice changes
// nothing else here.
void T_AdrExFrm::RaiStep()
{
    if (FStepping || ViewMode() || !InEdit(CDS_))
        return;
    const int rai = IntOf(CDS_, QStringLiteral("SpRai_ID"));
    if (IntOf(CDS_, QStringLiteral("SpGorod_ID")) != 0 || !BookHas("SpRaiCDS", rai))
        return;
    const int town = BookInt("SpRaiCDS", rai, "SpGorod_ID");
    if (!BookHas("SpGorodCDS", town))
        return;
    FStepping = true;
    Put(*CDS_, "SpGorod_ID", town);
    FStepping = false;
    // The row had no town until now, so a street or settlement already in it is tested against the
    // new one and goes if it lies elsewhere.
    TownConsistency(true);
    // NpStep now finds a town in the row and takes its first branch: the street and the settlement
    // prefix are cleared even if the settlement is kept.
    if (IntOf(CDS_, QStringLiteral("SpNP_ID")) != 0)
        NpStep();
    // The area is filled last and only from an entry that exists in the area book, then AreaStep
    // checks the lower levels against it.
    if (const int area = BookInt("SpGorodCDS", town, "SpArea_ID"); BookHas("SpAreaCDS", area)) {
        FStepping = true;
        Put(*CDS_, "SpArea_ID", area);
        FStepping = false;
        AreaStep();
    }
}

// Works in two directions: under an existing town the levels below are tidied, without one the
// town and its area are filled from the settlement. The street test closes both.
void T_AdrExFrm::NpStep()
{
    if (FStepping || ViewMode() || !InEdit(CDS_))
        return;
    const int np = IntOf(CDS_, QStringLiteral("SpNP_ID"));
    const int town = IntOf(CDS_, QStringLiteral("SpGorod_ID"));
    if (town != 0 || np == 0 || !BookHas("SpNpCDS", np)) {
        // a settlement changed under a town: its street is chosen again
        FStepping = true;
        Clear(*CDS_, {"SpStreet_ID", "StreetPrefix", "NpPrefix"});
        FStepping = false;
        // May clear the settlement itself, when it belongs to another town than the row's.
        TownConsistency(true);
    } else {
        const int npTown = BookInt("SpNpCDS", np, "SpGorod_ID");
        if (BookHas("SpGorodCDS", npTown)) {
            FStepping = true;
            Put(*CDS_, "SpGorod_ID", npTown);
            FStepping = false;
            // The street is not compared with the town, as StreetsOfNp below compares it with the
            // settlement, the closer parent.
            TownConsistency(false);
            if (const int area = BookInt("SpGorodCDS", npTown, "SpArea_ID"); BookHas("SpAreaCDS", area)) {
                FStepping = true;
                Put(*CDS_, "SpArea_ID", area);
                FStepping = false;
                AreaStep();
            }
        }
    }
    StreetsOfNp();
}

// Does nothing where the constant ties streets to the town. Otherwise settlement 40 with a street
// whose SpNP_ID is 41, or empty, loses that street.
void T_AdrExFrm::StreetsOfNp()
{
    if (AlwaysStreetsOfTown() || ViewMode() || !InEdit(CDS_))
        return;
    // a street kept with no settlement is the town's own
    const int np = IntOf(CDS_, QStringLiteral("SpNP_ID")), street = IntOf(CDS_, QStringLiteral("SpStreet_ID"));
    if (np != 0 && street != 0 && BookInt("SpStreetCDS", street, "SpNP_ID") != np) {
        const bool was = std::exchange(FStepping, true);
        Clear(*CDS_, {"SpStreet_ID", "StreetPrefix"});
        FStepping = was;
    }
}

// Fills upwards from the street: settlement, town, area, then the street's prefix. The flag stays
// up to the end, so these writes start no steps, and the lower levels are tidied through
// TownConsistency, which does not test the flag.
void T_AdrExFrm::StreetStep()
{
    if (FStepping || ViewMode() || !InEdit(CDS_))
        return;
    const int street = IntOf(CDS_, QStringLiteral("SpStreet_ID"));
    if (street == 0) {
        // The levels above remain: removing a street says nothing about its town.
        Clear(*CDS_, {"StreetPrefix"});
        return;
    }
    if (!BookHas("SpStreetCDS", street))
        return;
    const int streetNp = BookInt("SpStreetCDS", street, "SpNP_ID");
    const int streetTown = BookInt("SpStreetCDS", street, "SpGorod_ID");
    FStepping = true;
    if (streetNp == 0) {
        // A street without a settlement belongs to the town directly, so a settlement left in the
        // row would contradict it.
        Clear(*CDS_, {"SpNP_ID", "NpPrefix"});
    } else if (BookHas("SpNpCDS", streetNp)) {
        Put(*CDS_, "SpNP_ID", streetNp);
        if (const int town = BookInt("SpNpCDS", streetNp, "SpGorod_ID"); BookHas("SpGorodCDS", town)) {
            Put(*CDS_, "SpGorod_ID", town);
            // False keeps the street just chosen: its own SpGorod_ID need not equal the town taken
            // from its settlement.
            TownConsistency(false);
        }
    }
    // The town comes from the street's own entry when it has no settlement or the settlement is
    // not in the book. The full check cannot drop the street here, as the row's town is the one
    // the street names.
    if (streetNp == 0 || !BookHas("SpNpCDS", streetNp)) {
        if (BookHas("SpGorodCDS", streetTown)) {
            Put(*CDS_, "SpGorod_ID", streetTown);
            TownConsistency(true);
        }
    }
    // the town's area is the row's
    if (const int area = BookInt("SpGorodCDS", IntOf(CDS_, QStringLiteral("SpGorod_ID")), "SpArea_ID"); area != 0)
        Put(*CDS_, "SpArea_ID", area);
    // The prefix takes two lookups: the street gives the prefix ID, and the prefix book gives its
    // text.
    const int prefix = BookInt("SpStreetCDS", street, "SpStreetPrefix_ID");
    const QString text = BookText("SpStreetPrefixCDS", prefix, "Prefix");
    if (db::TField* f = CDS_->FindField(QStringLiteral("StreetPrefix")); f && !text.isEmpty())
        f->SetAsString(text);
    FStepping = false;
}

namespace {

// The entry chosen in a book, or 0 (nothing chosen, or a view).
int ChooseFromBook(
    QWidget* AOwner, const char* ABook, const char* ATable, const QString& ACaption, int AMaster = -1, int ANp = -1)
{
    // The choice lives in a shared record, so the mark is reset first; otherwise closing the book
    // without choosing could return the entry of an earlier call.
    services::SprChoice().Choose = false;
    if (!services::ShowSpr(&services::RefBookDataSet(QString::fromLatin1(ABook)), QString::fromLatin1(ATable), ACaption, true,
            AOwner, nullptr, -1, AMaster, ANp)
        || !services::SprChoice().Choose)
        return 0;
    return services::SprChoice().ID;
}

} // namespace

// The top level has no parent to agree with, so the chosen area is accepted as it is and AreaStep
// clears what does not fit under it.
void T_AdrExFrm::actSprAreaExecute()
{
    if (ViewMode() || !CDS_ || !CDS_->Active() || CDS_->IsEmpty())
        return;
    const int area = ChooseFromBook(this, "SpAreaCDS", "SpArea", QStringLiteral("Классификатор районов области"));
    if (area == 0)
        return;
    if (!InEdit(CDS_))
        CDS_->Edit();
    CDS_->FieldByName(QStringLiteral("SpArea_ID")).SetAsInteger(area);
    AreaStep();
}

void T_AdrExFrm::actSprGorodExecute()
{
    if (ViewMode() || !CDS_ || !CDS_->Active() || CDS_->IsEmpty())
        return;
    const int area = IntOf(CDS_, QStringLiteral("SpArea_ID"));
    // The row's area is handed to the book as its master, with -1 when the row has none.
    const int town = ChooseFromBook(this, "SpGorodCDS", "SpGorod", QStringLiteral("Справочник городов"), area == 0 ? -1 : area);
    if (town == 0)
        return;
    const int townArea = BookInt("SpGorodCDS", town, "SpArea_ID");
    // The same rule as in AreaStep, including an area's parts. It is tested before Edit, so a
    // refused town leaves the row unchanged and out of edit mode.
    if (area != 0 && townArea != area && BookInt("SpAreaCDS", townArea, "Main_ID") != area) {
        ui::ShowWarningMsg(QStringLiteral("Выбранный город не найден среди городов указанного района"));
        return;
    }
    if (!InEdit(CDS_))
        CDS_->Edit();
    CDS_->FieldByName(QStringLiteral("SpGorod_ID")).SetAsInteger(town);
    TownStep();
}

void T_AdrExFrm::actSprRaiExecute()
{
    if (ViewMode() || !CDS_ || !CDS_->Active() || CDS_->IsEmpty())
        return;
    const int town = IntOf(CDS_, QStringLiteral("SpGorod_ID"));
    const int rai
        = ChooseFromBook(this, "SpRaiCDS", "Sprai", QStringLiteral("Классификатор районов города"), town == 0 ? -1 : town);
    if (rai == 0)
        return;
    // Tested only when the row has a town; without one any district is accepted and RaiStep fills
    // the town from it.
    if (town != 0 && BookInt("SpRaiCDS", rai, "SpGorod_ID") != town) {
        ui::ShowWarningMsg(QStringLiteral("Выбранный район не найден среди районов указанного населенного пункта"));
        return;
    }
    if (!InEdit(CDS_))
        CDS_->Edit();
    CDS_->FieldByName(QStringLiteral("SpRai_ID")).SetAsInteger(rai);
    RaiStep();
}

void T_AdrExFrm::actSprNpExecute()
{
    if (ViewMode() || !CDS_ || !CDS_->Active() || CDS_->IsEmpty())
        return;
    const int town = IntOf(CDS_, QStringLiteral("SpGorod_ID"));
    const int np
        = ChooseFromBook(this, "SpNpCDS", "SpNp", QStringLiteral("Справочник населенных пунктов"), town == 0 ? -1 : town);
    if (np == 0)
        return;
    // The town must match exactly. When the row has none, NpStep takes it from the settlement.
    if (town != 0 && BookInt("SpNpCDS", np, "SpGorod_ID") != town) {
        ui::ShowWarningMsg(QStringLiteral("Выбранный населенный пункт не найден в указанном городе"));
        return;
    }
    if (!InEdit(CDS_))
        CDS_->Edit();
    CDS_->FieldByName(QStringLiteral("SpNP_ID")).SetAsInteger(np);
    NpStep();
}

void T_AdrExFrm::actSprStreetExecute()
{
    if (ViewMode() || !CDS_ || !CDS_->Active() || CDS_->IsEmpty())
        return;
    const int town = IntOf(CDS_, QStringLiteral("SpGorod_ID")), np = IntOf(CDS_, QStringLiteral("SpNP_ID"));
    // Two parents go to the book, town and settlement, each as -1 when empty.
    const int street = ChooseFromBook(
        this, "SpStreetCDS", "SpStreet", QStringLiteral("Справочник улиц"), town == 0 ? -1 : town, np == 0 ? -1 : np);
    if (street == 0)
        return;
    // Matches the choice made for the drop-down list. With town 7 and settlement 40, a street of
    // settlement 41 is refused, but if the constant is Y it is enough that the street's SpGorod_ID
    // is 7.
    const bool byTown = np == 0 || AlwaysStreetsOfTown();
    const bool found = town == 0
        || (byTown ? BookInt("SpStreetCDS", street, "SpGorod_ID") == town : BookInt("SpStreetCDS", street, "SpNP_ID") == np);
    if (!found) {
        ui::ShowWarningMsg(QStringLiteral("Выбранная улица не найдена среди улиц указанного населенного пункта"));
        return;
    }
    if (!InEdit(CDS_))
        CDS_->Edit();
    CDS_->FieldByName(QStringLiteral("SpStreet_ID")).SetAsInteger(street);
    // Called directly, not queued, because the value is already in the row. The district match
    // follows, as it does for the editor.
    StreetStep();
    MatchRaiToStreet();
}

} // namespace ormel::client::details
