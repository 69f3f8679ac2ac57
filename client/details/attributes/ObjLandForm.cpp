/*
 * Edits the plot links of an object and keeps the card's own Land_ID in step with them. A plot
 * arrives either as a typed code (SetLand) or from the register list (ChooseLandBtnClick); both
 * paths go through PutLand, which writes the link row, and then SyncCard. The look-ups hand their
 * result over in the shared services::SprChoice() record, so it must be read before another
 * look-up refills it. SyncMainLand is static and works on the two datasets alone, without a form.
 */
#include "client/details/attributes/ObjLandForm.h"

#include "client/forms/DetailForms.h"
#include "client/services/core/Services.h"
#include "client/services/data/RefBookRows.h"
#include "client/services/openers/CardOpeners.h"
#include "client/services/rights/ReestrMenu.h"
#include "db/DataSet.h"
#include "ui/DataEditor.h"

#include <QPushButton>

namespace ormel::client::details {

ORMEL_REGISTER_DETAIL_FORM(TObjLandFrm);

namespace {

using Self = TObjLandFrm;
using namespace forms;

const TNode& RowLayout()
{
    static const TNode n = Panel(TLayout::Vertical,
        {
            Panel(TLayout::Form,
                {
                    Row(QStringLiteral("Объект"),
                        {
                            Field(ORMEL_MEMBER(LandIDEdit), "Land_ID").WithStretch(1),
                            Button(ORMEL_MEMBER(ChooseLandBtn), QStringLiteral("...")),
                            Button(ORMEL_MEMBER(LandCardBtn), QStringLiteral("Карточка")),
                        }),
                    Field(ORMEL_MEMBER(FullKNumEdit), "FullKNum", QStringLiteral("Кадастровый номер")).ReadOnly(),
                    Field(ORMEL_MEMBER(SEdit), "S", QStringLiteral("Площадь")).ReadOnly(),
                    Row(QStringLiteral("Период:    с"),
                        {
                            Field(ORMEL_MEMBER(BegDatDBEdit), "BegDat").OfKind(ui::TValueKind::vkDate),
                            Field(ORMEL_MEMBER(EndDatDBEdit), "EndDat", QStringLiteral("по")).OfKind(ui::TValueKind::vkDate),
                        }),
                    Field(ORMEL_MEMBER(PrimDBEdit), "Prim", QStringLiteral("Примечание")),
                }),
            Group(QStringLiteral(" Адрес "), TLayout::Form,
                {
                    Field(ORMEL_MEMBER(GorodEdit), "Gorod", QStringLiteral("Город")).ReadOnly(),
                    Field(ORMEL_MEMBER(RaiEdit), "Rai", QStringLiteral("Район города")).ReadOnly(),
                    Field(ORMEL_MEMBER(StreetEdit), "Street", QStringLiteral("Улица")).ReadOnly(),
                    Field(ORMEL_MEMBER(DomEdit), "Dom", QStringLiteral("Дом")).ReadOnly(),
                    Field(ORMEL_MEMBER(LiteraEdit), "Litera", QStringLiteral("Литера")).ReadOnly(),
                    Field(ORMEL_MEMBER(AdrOtherEdit), "AdrOther", QStringLiteral("Адр.ориентир")).ReadOnly(),
                }),
        });
    return n;
}

// A missing field and a null both give 0, which the code below reads as "no plot", so callers need
// no test of their own.
int IntValue(const db::TField* AField)
{
    return AField && !AField->IsNull() ? AField->AsInteger() : 0;
}

bool Editing(const db::TDataSet* ADataSet)
{
    return ADataSet->State() == db::dsEdit || ADataSet->State() == db::dsInsert;
}

} // namespace

const TTimeSlicedDecl& TObjLandFrm::Decl()
{
    static const TTimeSlicedDecl d {.Alias = QStringLiteral("ObjLand"),
        .CurrentName = "Tek_ObjLandFrm",
        .DataSetName = "ObjLandCDS",
        .Generator = QStringLiteral("ObjLand"),
        .Table = QStringLiteral("ObjLand"),
        .Caption = QStringLiteral("Земельные участки объекта"),
        .AddCaption = QStringLiteral("Добавить объект"),
        .DelCaption = QStringLiteral("Удалить объект"),
        .CopyError = QStringLiteral("Ошибка импорта таблицы ЗУ!\r\n"),
        .Grid = {.StorageName = QStringLiteral("ЗУ под объектом"),
            .Columns = {{"Land_ID", QStringLiteral("Код"), 8}, {"FullKNum", QStringLiteral("Кадастровый номер"), 22},
                {"S", QStringLiteral("Площадь"), 10}, {"Gorod", QStringLiteral("Город"), 14},
                {"Rai", QStringLiteral("Район города"), 14}, {"Street", QStringLiteral("Улица"), 18},
                {"Dom", QStringLiteral("Дом"), 6}, {"Litera", QStringLiteral("Литера"), 6},
                {"AdrOther", QStringLiteral("Адресный ориентир"), 18}, {"BegDat", QStringLiteral("Начало"), 10},
                {"EndDat", QStringLiteral("Окончание"), 10}, {"Prim", QStringLiteral("Примечание"), 20}}}};
    return d;
}

TObjLandFrm::TObjLandFrm(QWidget* AParent)
    : TTimeSlicedForm(Decl(), AParent)
{
    setObjectName(QStringLiteral("ObjLandFrm"));
    setWindowTitle(Decl().Caption);
    // BuildRows creates the editors and buttons named in the layout. Until it has run the member
    // pointers are null, so the tooltips, signals and the validator have to come after it.
    BuildRows(RowLayout());
    ChooseLandBtn->setToolTip(QStringLiteral("Выбрать объект из списка"));
    LandCardBtn->setToolTip(QStringLiteral("Открыть карточку объекта"));
    QObject::connect(ChooseLandBtn, &QPushButton::clicked, this, [this] { ChooseLandBtnClick(); });
    QObject::connect(LandCardBtn, &QPushButton::clicked, this, [this] { LandCardBtnClick(); });
    // The validator does more than check: an accepted code is written to the row and the card's
    // main plot is brought in step before the editor hears that the value is valid. An empty value
    // becomes an empty string, which SetLand refuses.
    LandIDEdit->OnValidate = [this](QObject*, Variant& AValue, QString& AError, bool& AValid) {
        AValid = SetLand(AValue.IsEmptyOrNull() ? QString() : AValue.AsString(), AError);
    };
}

void TObjLandFrm::FillNewRow(bool)
{
}

void TObjLandFrm::ApplyEditable(bool ARowEditable, bool)
{
    for (ui::TOrmelDataEditor* e : {LandIDEdit, BegDatDBEdit, EndDatDBEdit, PrimDBEdit})
        e->SetReadOnly(!ARowEditable);
    ChooseLandBtn->setEnabled(ARowEditable);
    // The card button depends on the row having a plot, not on the row being editable, so a plot's
    // card can be opened while the links are only viewed.
    LandCardBtn->setEnabled(CDS_ && CDS_->Active() && !CDS_->IsEmpty() && IntValue(CDS_->FindField(QStringLiteral("Land_ID"))));
}

// SprChoice() must still hold the plot ALandID when this is called: the number, area and state are
// copied from it, not looked up again.
void TObjLandFrm::PutLand(int ALandID)
{
    if (!Editing(CDS_))
        CDS_->Edit();
    CDS_->FieldByName(QStringLiteral("Land_ID")).SetValue(Variant(int32_t(ALandID)));
    // the plot as the server's look-up found it; the address comes when the rows are read again
    const services::tSprCommonRecord& c = services::SprChoice();
    const std::pair<const char*, Variant> shown[] = {{"FullKNum", c.FullKNum}, {"S", c.TotalS}, {"SpState_ID", c.State}};
    // Land_ID above is what makes the link. A shown field that the dataset lacks, or that refuses
    // its value, is passed over and the link stands.
    for (const auto& [name, value] : shown)
        if (db::TField* f = CDS_->FindField(QString::fromLatin1(name)))
            try {
                f->SetValue(value);
            } catch (const std::exception&) {
            }
}

bool TObjLandFrm::SetLand(const QString& ACode, QString& AError)
{
    AError = QStringLiteral("Для отмены нажмите ESC!");
    const QString code = ACode.trimmed();
    // The code "0" is refused like an empty one, because 0 means "no plot" to the rest of the
    // form.
    if (code.isEmpty() || code == QLatin1String("0")) {
        AError = QStringLiteral("Объект обязательно должен быть указан!!!");
        return false;
    }
    if (!services::FindLandByCode(code, true)) {
        AError = QStringLiteral("Объект с кодом ") + code + QStringLiteral(" в Базе не найден!\r\n\r\nДля отмены нажмите ESC!");
        return false;
    }
    const int id = services::SprChoice().ID;
    PutLand(id);
    SyncCard(id);
    CanEdit(false);
    return true;
}

void TObjLandFrm::ChooseLandBtnClick()
{
    if (!CDS_ || !CDS_->Active() || CDS_->IsEmpty())
        return;
    // In view mode the list still opens, but only for looking: whatever is picked there is ignored
    // below.
    const bool choose = !ViewMode();
    // The flag is cleared first because the record is shared: a choice left from an earlier list
    // would otherwise pass for one made now.
    services::SprChoice().Choose = false;
    services::ShowLandSpis(services::GetReestrItemByWorkName(QStringLiteral("sLandTable")),
        IntValue(CDS_->FindField(QStringLiteral("Land_ID"))), choose, QString(), QString());
    if (!choose || !services::SprChoice().Choose || services::SprChoice().ID == 0)
        return;
    // The ID is copied out before the next look-up writes to the same shared record.
    const int id = services::SprChoice().ID;
    // the look-up fills the plot's number and area as a typed code does
    services::FindLandByCode(QString::number(id), false);
    PutLand(id);
    SyncCard(id);
    CanEdit(false);
}

void TObjLandFrm::LandCardBtnClick()
{
    if (const int id = CDS_ ? IntValue(CDS_->FindField(QStringLiteral("Land_ID"))) : 0)
        services::ShowObjectCard(id, 20, 1);
}

void TObjLandFrm::DelBtnClick()
{
    // The row goes first, so that the walk in SyncMainLand meets just the links that are left.
    // With 15 as the main plot and links to 15 and 22, deleting the link to 15 makes 22 the main
    // plot. The 0 says that no plot was linked.
    TTimeSlicedForm::DelBtnClick();
    SyncCard(0);
    CanEdit(false);
}

void TObjLandFrm::SyncCard(int ALandID)
{
    // Not every card has a Land_ID of its own; without the field there is no main plot to keep.
    if (ViewMode() || !CDS || !CDS_ || !CDS->FindField(QStringLiteral("Land_ID")))
        return;
    SyncMainLand(*CDS, *CDS_, ALandID);
}

void TObjLandFrm::SyncMainLand(db::TDataSet& ACard, db::TDataSet& ALinks, int ALandID)
{
    db::TField& main = ACard.FieldByName(QStringLiteral("Land_ID"));
    const int current = IntValue(&main);
    // The card enters edit state only when a value is really to be written, so a call that changes
    // nothing leaves its state alone.
    const auto put = [&](const Variant& AValue) {
        if (!Editing(&ACard))
            ACard.Edit();
        main.SetValue(AValue);
    };
    // With no main plot yet, the plot just linked is taken without looking at the other links;
    // after a deletion ALandID is 0 and the field stays empty.
    if (current == 0) {
        if (ALandID != 0)
            put(Variant(int32_t(ALandID)));
        return;
    }
    // A link still being edited is posted so that the walk counts its new plot. The bookmark is
    // taken after that, and is checked before use because the links may be empty.
    if (Editing(&ALinks))
        ALinks.Post();
    const db::TBookmark at = ALinks.GetBookmark();
    ALinks.DisableControls();
    bool found = false;
    int first = 0;
    for (ALinks.First(); !ALinks.Eof(); ALinks.Next()) {
        // Links that name no plot yet are passed over when first is chosen. For a main plot 15 and
        // links 0, 22, 30 the walk ends with first = 22 and found = false, so 22 becomes the main
        // plot.
        const int land = IntValue(ALinks.FindField(QStringLiteral("Land_ID")));
        if (first == 0)
            first = land;
        found = found || land == current;
    }
    if (ALinks.BookmarkValid(at))
        ALinks.GotoBookmark(at);
    ALinks.EnableControls();
    // No links at all clear the main plot. Links that exist but name no plot leave it as it was.
    if (ALinks.IsEmpty())
        put(Variant::Null());
    else if (!found && first != 0)
        put(Variant(int32_t(first)));
}

} // namespace ormel::client::details
