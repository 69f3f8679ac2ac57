/*
 * Shows the address of a dataset's current record in read-only editors and opens it on a map. The
 * constructor builds the editors over an own data source; Init then attaches a dataset, binds only
 * the editors whose fields it has, and hides the parts its register does not use. Which parts
 * those are comes from the register number and a few named constants, gathered in one layout
 * record. The map button builds its search text from the dataset directly, so it does not depend
 * on which editors are visible. The dataset belongs to the caller and has to stay alive while the
 * panel is bound to it.
 */
#include "client/details/addresses/AdrTextForm.h"

#include "client/forms/FormDecl.h"
#include "client/forms/WindowRegistration.h"
#include "client/services/core/Constants.h"
#include "client/services/core/Services.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/data/RecordLookups.h"
#include "client/services/data/TempDataSets.h"
#include "client/services/exports/OutsideLibraries.h"
#include "client/services/rights/ReestrMenu.h"
#include "db/DataSet.h"
#include "db/DataSource.h"
#include "ui/Dialogs.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace ormel::client::details {

ORMEL_REGISTER_WINDOW(T_AdrTextFrm, &T_AdrTextFrm::Init);

namespace {

using Self = T_AdrTextFrm;
using namespace forms;

// Closed dataset, no records, missing field and Null all come back as the same empty string, so
// callers can probe for optional fields without checks of their own.
QString TextOf(db::TDataSet& ADataSet, const char* AField)
{
    if (!ADataSet.Active() || ADataSet.IsEmpty())
        return {};
    const db::TField* f = ADataSet.FindField(QString::fromLatin1(AField));
    return f && !f->IsNull() ? f->AsString().trimmed() : QString();
}

// Off unless the constant reads exactly Y; a missing constant defaults to N, and without services
// nothing is read at all.
bool ConstOn(const char* AName)
{
    return services::HasServices()
        && services::ReadConstValue(QString::fromLatin1(AName), QStringLiteral("N"), true) == QLatin1String("Y");
}

// "caption|register, register": the caption when the register is listed.
bool DopFieldShown(const char* AConst, int AReestr, QString& ACaption)
{
    // With the parts "Участок" and "61, 110" the list becomes 61,110: register 61 is shown,
    // register 6 is not, since whole numbers are compared. Anything but two parts counts as not
    // shown. The caption is filled even for an unlisted register, so it is to be used only when
    // the result is true.
    QStringList parts;
    if (!services::HasServices() || !services::GetConstStrings(parts, QString::fromLatin1(AConst)) || parts.size() != 2)
        return false;
    QString list = parts[1];
    list.remove(QLatin1Char(' '));
    ACaption = parts[0];
    return list.split(QLatin1Char(','), Qt::SkipEmptyParts).contains(QString::number(AReestr));
}

// Captions that Init hides or renames are bound to label members through CaptionAs. The flat and
// room sit in a panel of their own, so one call hides both editors with their labels.
const TNode& Layout()
{
    static const TNode n = Panel(TLayout::Vertical,
        {
            Panel(TLayout::Horizontal,
                {Field(ORMEL_MEMBER(CalcAreaEdit), "CalcArea", QStringLiteral("Район")).CaptionAs(ORMEL_MEMBER(CalcAreaLabel)),
                    Field(ORMEL_MEMBER(GorodEdit), "gorod", QStringLiteral("Нас. пункт")).WithStretch(1),
                    Field(ORMEL_MEMBER(NPEdit), "np", QStringLiteral("Н. п. города")).CaptionAs(ORMEL_MEMBER(NPLabel)),
                    Field(ORMEL_MEMBER(RaiEdit), "rai", QStringLiteral("Р-н города"))}),
            Panel(TLayout::Horizontal,
                {Field(ORMEL_MEMBER(StreetEdit), "Street", QStringLiteral("Улица")).WithStretch(1),
                    Field(ORMEL_MEMBER(DomEdit), "dom", QStringLiteral("Дом")),
                    Field(ORMEL_MEMBER(LiteraEdit), "litera", QStringLiteral("Лит.")).CaptionAs(ORMEL_MEMBER(LiteraLabel)),
                    Field(ORMEL_MEMBER(KorpusEdit), "Korpus", QStringLiteral("Корп.")),
                    Panel(ORMEL_MEMBER(FlatPanel), TLayout::Horizontal,
                        {Field(ORMEL_MEMBER(KvEdit), "kv", QStringLiteral("Кв."))
                                .CaptionAs(ORMEL_MEMBER(KvLabel))
                                .WithHint(QStringLiteral("Квартира")),
                            Field(ORMEL_MEMBER(RoomEdit), "Room", QStringLiteral("К."))
                                .CaptionAs(ORMEL_MEMBER(RoomLabel))
                                .WithHint(QStringLiteral("Комната"))})}),
            Panel(TLayout::Horizontal,
                {Field(ORMEL_MEMBER(AdrOtherEdit), "adrother", QStringLiteral("Адр. ориентир")).WithStretch(1),
                    Button(ORMEL_MEMBER(MapBtn), QStringLiteral("Карта")).WithHint(QStringLiteral("Показать на карте"))}),
            Panel(ORMEL_MEMBER(DopFieldsPanel), TLayout::Horizontal,
                {Field(ORMEL_MEMBER(DopField1Edit), "DopField1", QStringLiteral("№ участка"))
                        .CaptionAs(ORMEL_MEMBER(DopField1Label))
                        .WithStretch(1),
                    Field(ORMEL_MEMBER(DopField2Edit), "DopField2", QStringLiteral("Массив"))
                        .CaptionAs(ORMEL_MEMBER(DopField2Label))
                        .WithStretch(1)}),
        });
    return n;
}

// A double click shows the whole text of a long field.
class TShowTextOnDoubleClick : public QObject {
public:
    // The editor is both the parent and the source of the text, so the filter is deleted with it
    // and needs no owner elsewhere.
    TShowTextOnDoubleClick(ui::TOrmelDataEditor* AEditor, QString ACaption)
        : QObject(AEditor)
        , FEditor(AEditor)
        , FCaption(std::move(ACaption))
    {
    }

protected:
    bool eventFilter(QObject* AObject, QEvent* AEvent) override
    {
        // The text is read at the moment of the click and so follows the current record. The event
        // is still passed on, which leaves the editor's normal double-click behaviour in place.
        if (AEvent->type() == QEvent::MouseButtonDblClick && FEditor->Field() && !FEditor->Field()->IsNull())
            ui::ShowPlainMessage(FEditor->Field()->AsString(), FCaption);
        return QObject::eventFilter(AObject, AEvent);
    }

private:
    ui::TOrmelDataEditor* FEditor;
    QString FCaption;
};

} // namespace

// The field's value is read only through an open dataset; an unbound editor or a closed dataset
// shows as Null.
Variant TAdrTextEditor::FieldValue() const
{
    const db::TField* f = Field();
    return f && f->DataSet() && f->DataSet()->Active() ? f->Value() : Variant::Null();
}

// The prefix comes from the same record as the street. A record without a street shows nothing,
// not a lone prefix.
Variant TStreetTextEditor::FieldValue() const
{
    const Variant street = TAdrTextEditor::FieldValue();
    db::TDataSet* ds = Field() ? Field()->DataSet() : nullptr;
    if (!ds)
        return street;
    const QString prefix = TextOf(*ds, "StreetPrefix");
    if (prefix.isEmpty() || street.IsEmptyOrNull())
        return street;
    return Variant(prefix + QLatin1Char(' ') + street.AsString());
}

// Without services, or for register 0, the kind is 0: the record is then not land and the flat
// panel stays shown. For register 61 the flat panel is off whatever its kind, while the litera
// still depends on its constant.
TAdrTextLayout AdrTextLayoutOf(int AReestr)
{
    TAdrTextLayout l;
    const int kind = services::HasServices() && AReestr != 0 ? services::GetReestrTableNameID(AReestr) : 0;
    l.Land = kind == 2 || kind == 5;
    // Land has its own constant for the litera, so Land must be set before this line.
    l.Litera = ConstOn(l.Land ? "ShowLAdrLitera" : "ShowAdrLitera");
    l.Flat = !(AReestr == 61 || AReestr == 110 || l.Land);
    l.DopField1 = DopFieldShown("AdrDopField1Show", AReestr, l.DopField1Caption);
    l.DopField2 = DopFieldShown("AdrDopField2Show", AReestr, l.DopField2Caption);
    return l;
}

// Town "Тверь", street "Советская" and house 5, with no area or settlement, give "Тверь,
// Советская, 5". If the town or the street is missing, the free-form landmark text is used in
// place of the whole address.
QString AdrMapText(db::TDataSet& ADataSet, const QString& AAreaText)
{
    const QString town = TextOf(ADataSet, "gorod"), street = TextOf(ADataSet, "Street");
    if (town.isEmpty() || street.isEmpty())
        return TextOf(ADataSet, "adrother");
    QString text;
    for (const QString& part : {AAreaText.trimmed(), town, TextOf(ADataSet, "np"), street})
        if (!part.isEmpty())
            text += part + QStringLiteral(", ");
    return text + TextOf(ADataSet, "dom");
}

T_AdrTextFrm::T_AdrTextFrm(QWidget* AParent)
    : ui::TOrmelForm(AParent)
    , FDS(std::make_unique<db::TDataSource>())
{
    setObjectName(QStringLiteral("_AdrTextFrm"));
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(2, 2, 2, 2);
    auto* body = new QWidget(this);
    root->addWidget(body);
    // Creates the editors and assigns the members used in the rest of the constructor; FDS has no
    // dataset until Init.
    Build(*this, Layout(), body, FDS.get());
    for (TAdrTextEditor* e : {CalcAreaEdit, GorodEdit, NPEdit, RaiEdit, static_cast<TAdrTextEditor*>(StreetEdit), DomEdit,
             LiteraEdit, KorpusEdit, KvEdit, RoomEdit, AdrOtherEdit, DopField1Edit, DopField2Edit})
        e->SetReadOnly(true);
    // The filter goes on the inner widget, since that is the one the mouse events reach; an editor
    // without one is passed over.
    for (const auto& [editor, caption] : {std::pair {AdrOtherEdit, QStringLiteral("Адр. ориентир")},
             std::pair {DopField1Edit, QStringLiteral("№ участка")}, std::pair {DopField2Edit, QStringLiteral("Массив")}})
        if (QWidget* inner = editor->InnerWidget())
            inner->installEventFilter(new TShowTextOnDoubleClick(editor, caption));
    // the area and the settlement of a town only where the addresses keep them
    const bool withAdrEx = ConstOn("WithAdrEx");
    for (QWidget* w : {static_cast<QWidget*>(CalcAreaLabel), static_cast<QWidget*>(CalcAreaEdit), static_cast<QWidget*>(NPLabel),
             static_cast<QWidget*>(NPEdit)})
        w->setVisible(withAdrEx);
    QObject::connect(MapBtn, &QPushButton::clicked, this, [this] { MapBtnClick(); });
}

// The data source is a member and would be destroyed before the base class deletes the child
// widgets, so the children are deleted here, while it still exists.
T_AdrTextFrm::~T_AdrTextFrm()
{
    // the editors go before their source: its end would have them draw again inside a closing window
    qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
}

// Can be called again for another dataset. Null unbinds the panel and still counts as success.
bool T_AdrTextFrm::Init(db::TDataSet* ADataSet)
{
    CDS = ADataSet;
    // The source is emptied while editors are rebound, so they do not react to a half-changed
    // binding; the dataset is put back once each editor has its source.
    FDS->SetDataSet(nullptr);
    if (!CDS)
        return true;
    services::OpenDataSetIfClosed(CDS);
    // a dataset shows the address fields it has; an editor of a field it lacks stays empty
    for (TAdrTextEditor* e : {CalcAreaEdit, GorodEdit, NPEdit, RaiEdit, static_cast<TAdrTextEditor*>(StreetEdit), DomEdit,
             LiteraEdit, KorpusEdit, KvEdit, RoomEdit, AdrOtherEdit, DopField1Edit, DopField2Edit})
        e->SetDataSource(CDS->FindField(e->DataField()) ? FDS.get() : nullptr);
    FDS->SetDataSet(CDS);
    const int reestr = services::HasServices() ? services::GetDataSetReestrID(CDS) : 0;
    const TAdrTextLayout l = AdrTextLayoutOf(reestr);
    LiteraLabel->setVisible(l.Litera);
    LiteraEdit->setVisible(l.Litera);
    FlatPanel->setVisible(l.Flat);
    DopField1Label->setVisible(l.DopField1);
    DopField1Edit->setVisible(l.DopField1);
    DopField2Label->setVisible(l.DopField2);
    DopField2Edit->setVisible(l.DopField2);
    // A caption is replaced only for a field that is shown; the layout's own caption otherwise
    // remains.
    if (l.DopField1)
        DopField1Label->setText(l.DopField1Caption);
    if (l.DopField2)
        DopField2Label->setText(l.DopField2Caption);
    DopFieldsPanel->setVisible(l.DopField1 || l.DopField2);
    // Taken after the visibility changes, because the size hint depends on which panels are shown.
    setMinimumHeight(sizeHint().height());
    return true;
}

void T_AdrTextFrm::MapBtnClick()
{
    if (!CDS)
        return;
    QString area;
    // The full name from the reference book is preferred. A missing or Null key, or a failed
    // lookup, falls through to the record's CalcArea text.
    if (const db::TField* id = CDS->FindField(QStringLiteral("SpArea_ID")); id && !id->IsNull() && services::HasServices()) {
        try {
            area = services::SprValue(QStringLiteral("SpArea"), id->AsInteger(), QStringLiteral("FullName")).AsString().trimmed();
        } catch (const std::exception&) {
            // the area's own text serves
        }
    }
    if (area.isEmpty())
        area = TextOf(*CDS, "CalcArea");
    const QString text = AdrMapText(*CDS, area);
    // Neither a town with a street nor a landmark was found, so the user is told and no map is
    // opened.
    if (text.trimmed().isEmpty()) {
        ui::ShowErrorMsg(QStringLiteral("Адрес не указан!"));
        return;
    }
    services::ShowAdrOnYandexMap(text);
}

} // namespace ormel::client::details
