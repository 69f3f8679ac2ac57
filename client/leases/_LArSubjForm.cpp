/*
 * Builds the editor and grid of a contract's sub-let land plots on top of the base subjects form,
 * and fills a sub-let row from one of the contract's own objects. A plot is taken straight from a
 * sole object or picked in a modal objects form; its identity, address and area are copied first
 * and its purposes of today after them. Writing a purpose fires the change hooks set when the rows
 * are opened, and each hook asks the server for the value belonging to that purpose. Those calls
 * read the quarter from the row and the zone from the card's objects, so the plot has to be in the
 * row before its purposes are.
 */
#include "client/leases/_LArSubjForm.h"
#include "client/leases/DataSetStates.h"

#include "client/forms/DetailForms.h"
#include "client/forms/FieldValues.h"
#include "client/forms/FormDecl.h"
#include "client/forms/ListDecl.h"
#include "client/foundation/OrmelClientDataSet.h"
#include "client/leases/ArCardForm.h"
#include "client/services/core/Constants.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/Services.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/data/ObjectRecords.h"
#include "client/services/data/RefBookRows.h"
#include "client/services/data/TempDataSets.h"
#include "client/services/data/WorkingCopies.h"
#include "client/services/leases/ContractRules.h"
#include "client/services/rights/Adm.h"
#include "client/services/rights/ReestrMenu.h"
#include "core/OrmelError.h"
#include "db/ClientDataSet.h"
#include "db/DataSet.h"
#include "db/DataSource.h"
#include "ui/DataEditor.h"
#include "ui/OrmelEditors.h"
#include "ui/OrmelGrid.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

namespace ormel::client::leases {

ORMEL_REGISTER_DETAIL_FORM(T_LArSubjFrm);

namespace {

using forms::IntOf;
using namespace forms;

// A field the data set doesn't have reads as Null instead of raising, so one list of names can be
// copied from object rows that lack some of them.
Variant Of(const db::TDataSet& ADataSet, const char* AField)
{
    const db::TField* f = ADataSet.FindField(QString::fromLatin1(AField));
    return f ? f->Value() : Variant::Null();
}

// The registers whose land is never sub-let: pledges, buy-outs, exchanges and the other contracts without a sub-tenant.
constexpr int kNoSubLeaseReestrs[] = {130, 131, 132, 135, 162, 169, 178, 179, 182, 184, 188, 189};

// The land-use rows of a contract object as the server keeps them (the card's unsaved ones stay with the
// objects form), read only.
class TObjectPurposes {
public:
    // The steps are chained with &&, so FOk is true only when the clone was made, the opening with
    // this ArObj_ID succeeded and the rows are active. A failure at any step raises no error here
    // by itself; it shows as a null get().
    explicit TObjectPurposes(int AArObjID)
    {
        auto& source = services::Services().DataSets().ClientDataSet(QStringLiteral("_NaznCDS"));
        FOk = services::CloneClientDataSet(1, &source, FRows.get(), false, false)
            && services::OpenDataSetWithParam(FRows.get(), Variant(int32_t(AArObjID)), QStringLiteral("ArObj_ID"), true)
            && FRows->Active();
    }
    ~TObjectPurposes() { services::FreeCDS(FRows); }
    // Null when the rows could not be opened. The pointer belongs to this object and must not be
    // kept beyond its lifetime.
    TOrmelClientDataSet* get() const { return FOk ? FRows.get() : nullptr; }

private:
    std::unique_ptr<TOrmelClientDataSet> FRows = std::make_unique<TOrmelClientDataSet>();
    bool FOk = false;
};

} // namespace

T_LArSubjFrm::T_LArSubjFrm(QWidget* AParent)
    : T_ArSubjFrm(AParent, true)
{
    using Self = T_LArSubjFrm;
    setObjectName(QStringLiteral("_LArSubjFrm"));
    static const TNode layout = Panel(TLayout::Vertical,
        {
            Panel(TLayout::Form,
                {
                    Row(QStringLiteral("Объект субаренды"),
                        {Button(ORMEL_MEMBER(ChooseArObjBtn), QStringLiteral("Выбрать из списка")), Stretch()}),
                    Field(ORMEL_MEMBER(SDBEdit), "S", QStringLiteral("Площадь субаренды")),
                    Field(ORMEL_MEMBER(LNaznDBLEdit), "SpLNazn_ID", QStringLiteral("Коэф.кратности")).List("SpLNaznCDS"),
                    Field(ORMEL_MEMBER(LKNaznDBLEdit), "SpLKNazn_ID", QStringLiteral("Кадастр. оценка")).List("SpLKNaznCDS"),
                }),
            Panel(ORMEL_MEMBER(ZNaznPanel), TLayout::Form,
                {Field(ORMEL_MEMBER(LZNaznDBLEdit), "SpLZNazn_ID", QStringLiteral("Базовая САП")).List("SpLZNaznCDS")}),
            Panel(ORMEL_MEMBER(ZNaznNlgPanel), TLayout::Form,
                {Field(ORMEL_MEMBER(LZNaznNlgDBLEdit), "SpLZNaznNlg_ID", QStringLiteral("Ставка зем. налога"))
                        .List("SpLZNaznNlgCDS")}),
        });
    // Build fills the button and editor members named in the layout, so the connections below and
    // anything else touching them must come after it.
    Build(*this, layout, SubArEditPanel, SubArDS);
    QObject::connect(ChooseArObjBtn, &QPushButton::clicked, this, [this] { ChooseArObj(); });
    QObject::connect(SubArGrid, &QAbstractItemView::doubleClicked, this, [this] { ChooseArObj(); });
    // The modal run is held in a replaceable function, so the choice can be answered without
    // showing a dialog; its result is compared with QDialog::Accepted.
    RunObjChoice = [](T_ArObjFrm& AForm) { return AForm.exec(); };
}

// Both conditions must hold: the register is not in the list above and is not a pledge one.
// Register 135 gives false whatever the pledge check says; an unlisted register gives true when
// that check is false or raises EOrmelError.
bool T_LArSubjFrm::SubArShown(int AReestr) const
{
    bool pledge = false;
    try {
        pledge = services::IsReestrInItem(AReestr, QStringLiteral("sLZalogForm"));
    } catch (const EOrmelError&) {
        // a program without land pledges
    }
    return std::find(std::begin(kNoSubLeaseReestrs), std::end(kNoSubLeaseReestrs), AReestr) == std::end(kNoSubLeaseReestrs)
        && !pledge;
}

void T_LArSubjFrm::AfterReInit()
{
    // No card counts as register 0. The panels depend on nothing but the register, so
    // re-initialising with the same one returns early and spares the two reference book lookups.
    const int reestr = CardFrm ? CardFrm->Reestr() : 0;
    if (reestr == FPanelsReestr)
        return;
    // the contract kind says whether its land is valued by the base rate and by the land tax
    FPanelsReestr = reestr;
    // Only the exact text "Y" turns a panel on. A failed lookup, such as an error from the
    // reference book, counts as "no" and hides the panel rather than stopping the form's
    // initialisation.
    auto kindFlag = [reestr](const char* AField) {
        try {
            return services::GetSprFieldValue(&services::RefBookDataSet(QStringLiteral("SpLArDogTypeCDS")),
                       Variant(int32_t(reestr)), QString::fromLatin1(AField))
                       .AsString()
                == QLatin1String("Y");
        } catch (const std::exception&) {
            return false;
        }
    };
    // without the base rate the land-tax purpose takes its place: the panels stack, so hiding one moves the other up
    ZNaznPanel->setVisible(kindFlag("UseZNazn"));
    ZNaznNlgPanel->setVisible(kindFlag("UseZNaznNlg"));
}

// Besides laying out the grid, this ties each purpose field to the method that refreshes its
// value. The hooks act on changes made by code as well as by the user, and SetSubArObject relies
// on that.
void T_LArSubjFrm::SubArOpened()
{
    static const TListDecl d {.StorageName = QStringLiteral("Объекты субаренды (земля)"),
        .Columns = {{"Obj_ID", QStringLiteral("Код объекта"), 8}, {"FullKNum", QStringLiteral("Кадастровый номер"), 20},
            {"S", QStringLiteral("S субаренды"), 10}, {"ObjS", QStringLiteral("S об-та по договору"), 10},
            {"Dolja", QStringLiteral("Доля"), 8}, {"DoljaProc", QStringLiteral("%"), 8},
            {"LNazn", QStringLiteral("Коэф.кратности"), 20}, {"LKNazn", QStringLiteral("Кадастр. оценка"), 20},
            {"KNVal", QStringLiteral("Кадастр. стоимость"), 10}, {"LZNazn", QStringLiteral("Базовая САП"), 20},
            {"ZNVal", QStringLiteral("САП"), 10}, {"LZNaznNlg", QStringLiteral("Ставка зем. налога"), 20},
            {"ZNNlgVal", QStringLiteral("Ставка"), 10}, {"K", QStringLiteral("Коэф-т"), 8}}};
    ApplyListDecl(d, *SubArGrid, *_SubCDS);
    // the fields are made anew on every open
    auto hook = [this](const char* AField, void (T_LArSubjFrm::*ARefresh)()) {
        // A field missing from the opened rows is passed over, so its value is simply not
        // refreshed.
        if (db::TField* f = _SubCDS->FindField(QString::fromLatin1(AField)))
            f->OnChange = [this, ARefresh](db::TField&) { (this->*ARefresh)(); };
    };
    hook("SpLKNazn_ID", &T_LArSubjFrm::RefreshKNVal);
    hook("SpLZNazn_ID", &T_LArSubjFrm::RefreshZNVal);
    hook("SpLZNaznNlg_ID", &T_LArSubjFrm::RefreshZNNlgVal);
}

std::vector<ui::TOrmelDataEditor*> T_LArSubjFrm::SubArEditors() const
{
    return {SDBEdit, LNaznDBLEdit, LKNaznDBLEdit, LZNaznDBLEdit, LZNaznNlgDBLEdit};
}

void T_LArSubjFrm::FillSubArRow(db::TDataSet& AObjects)
{
    _CanEdit();
    // One object is taken without asking and the focus goes to the sub-let area, the next thing to
    // enter. With none or several, say 0 or 3, the choice form decides instead.
    if (AObjects.RecordCount() == 1) {
        // the contract's one plot is the only one to sub-let
        AObjects.First();
        SetSubArObject(AObjects);
        SDBEdit->setFocus();
    } else
        ChooseArObj();
}

// Lets the user pick the plot of the current sub-let row, or just look at the objects when the
// card can't be edited. Without a card or a sub-let row it does nothing.
void T_LArSubjFrm::ChooseArObj()
{
    if (!CardFrm || !HasRows(_SubCDS))
        return;
    // Comes before the objects are asked for; if they are still absent or closed after it, the
    // method ends without opening the form.
    CardFrm->CreateArObjTab(false);
    db::TDataSet* objects = CardFrm->DetailDataSet(QStringLiteral("ArObj"));
    if (!objects || !objects->Active())
        return;
    // The choice record is shared, so it is emptied first: otherwise a selection left from an
    // earlier dialog could be read below as this one's.
    services::ClearSprCommonRecord(services::SprChoice());
    // When false the form still opens, but whatever comes back from it is ignored.
    const bool choose = EditableMode(FMode) && HasRows(objects);
    // Stays 0 when the row has no plot yet, as with a new row.
    int initID = 0;
    if (const db::TField* o = _SubCDS->FindField(QStringLiteral("ArObj_ID")); o && !o->IsNull())
        initID = o->AsInteger();
    // the objects form over the card's objects, the row's own plot current; the card's form keeps its row
    const Variant here = HasRows(objects) ? objects->FieldByName(QStringLiteral("ID")).Value() : Variant::Null();
    bool chosen = false;
    {
        T_ArObjFrm form(this);
        form.setWindowTitle(QStringLiteral("Объекты"));
        form.InitChoice(*CardFrm, objects, choose, initID);
        chosen = RunObjChoice(form) == QDialog::Accepted && choose && services::SprChoice().Choose;
        // The chosen ID must be found among the card's objects. If it isn't, chosen turns false
        // and the sub-let row stays unchanged. If it is, the cursor stands on the plot that
        // SetSubArObject copies from, so the copy has to precede the return to the former row.
        if (chosen)
            chosen = objects->Locate(QStringLiteral("ID"), Variant(int32_t(services::SprChoice().ID)));
        if (chosen)
            SetSubArObject(*objects);
    }
    // Done after a cancelled choice too, since the form works on the card's own data set and may
    // have moved its cursor. With no object rows at the start there is no place to return to.
    if (!here.IsEmptyOrNull())
        objects->Locate(QStringLiteral("ID"), here);
    if (chosen)
        SDBEdit->setFocus();
}

// Copies the current row of AObjects into the current sub-let row, so the caller must have placed
// both cursors.
void T_LArSubjFrm::SetSubArObject(db::TDataSet& AObjects)
{
    EditRow(_SubCDS);
    const int arObj = AObjects.FieldByName(QStringLiteral("ID")).AsInteger();
    Put(_SubCDS, "ArObj_ID", Variant(int32_t(arObj)));
    // The plot's rounded area goes to ObjS, the area under the contract. The sub-let area S is
    // left for the user to enter.
    Variant area;
    services::LRoundSumVariant(Of(AObjects, "S"), area);
    Put(_SubCDS, "ObjS", area);
    // These must be written before the purposes below: SpKvartal_ID is what RefreshKNVal sends to
    // the server when SpLKNazn_ID changes.
    for (const char* f : {"Obj_ID", "Dolja_Up", "Dolja_Down", "SpGorod_ID", "SpRai_ID", "SpStreet_ID", "Dom", "Litera", "Kv",
             "PostIndex", "AdrOther", "SpArea_ID", "SpNP_ID", "SpKvartal_ID", "KNum"})
        Put(_SubCDS, f, Of(AObjects, f));
    // the plot's purposes of today; the values they give follow each one
    TObjectPurposes purposes(arObj);
    // When the history can't be opened or has no rows, the three purposes are left as they are.
    if (db::TDataSet* history = purposes.get(); HasRows(history))
        for (const char* f : {"SpLNazn_ID", "SpLKNazn_ID", "SpLZNazn_ID"})
            services::SetFieldFromActualHistory(_SubCDS, history, QString::fromLatin1(f), false, Variant(int32_t(arObj)),
                QStringLiteral("ArObj_ID"), QString::fromLatin1(f));
}

// The zone is looked up by the row's ArObj_ID, not taken from the current object, because the
// objects' cursor may stand on another plot. 0 means no zone: no card, no rows, a plot not found
// or a plot without one.
int T_LArSubjFrm::ObjectZona() const
{
    db::TDataSet* objects = CardFrm ? CardFrm->DetailDataSet(QStringLiteral("ArObj")) : nullptr;
    if (!HasRows(objects) || !HasRows(_SubCDS))
        return 0;
    const Variant zona = objects->Lookup(
        QStringLiteral("ID"), _SubCDS->FieldByName(QStringLiteral("ArObj_ID")).Value(), QStringLiteral("SpZona_ID"));
    return zona.IsEmptyOrNull() ? 0 : zona.AsInteger();
}

namespace {

// The value of today the server gives for the row's purpose into the target field; no purpose empties it, a
// failure is told and leaves the value as it was.
void PurposeValue(
    db::TDataSet* ARows, const char* APurpose, const char* ATarget, const char* AMember, int AFirst, const QString& AFailure)
{
    if (!HasRows(ARows))
        return;
    db::TField* target = ARows->FindField(QString::fromLatin1(ATarget));
    const db::TField* purpose = ARows->FindField(QString::fromLatin1(APurpose));
    if (!target || !purpose)
        return;
    // Handled without a server call, so clearing a purpose also removes the value that had come
    // from it.
    if (purpose->IsNull()) {
        EditRow(ARows);
        target->Clear();
        return;
    }
    try {
        Variant val;
        // The server returns its status as the result and the value through val. A non-zero status
        // ends quietly with the old value kept; a message appears only for an exception.
        if (services::Services()
                .AppServer()
                .Call(QString::fromLatin1(AMember), int32_t(AFirst), int32_t(purpose->AsInteger()), val)
                .AsInteger()
            != 0)
            return;
        // The row is put into edit only once a value has arrived, so a failed call doesn't by
        // itself open it for editing.
        EditRow(ARows);
        target->SetValue(val);
    } catch (const std::exception& e) {
        services::ShowWarning(AFailure + QString::fromUtf8(e.what()));
    }
}

} // namespace

void T_LArSubjFrm::RefreshKNVal()
{
    // The cadastral value depends on the quarter stored in the row itself. The row check is needed
    // here because this argument is worked out before PurposeValue makes its own check.
    PurposeValue(_SubCDS, "SpLKNazn_ID", "KNVal", "GetKvartalNaznVal", HasRows(_SubCDS) ? IntOf(_SubCDS, "SpKvartal_ID") : 0,
        QStringLiteral("Ошибка обновления значения кадастровой стоимости для данного кадастрового назначения.\r\n\r\n"));
}

void T_LArSubjFrm::RefreshZNVal()
{
    // Unlike the cadastral value, the base rate depends on the plot's zone, which the sub-let row
    // doesn't hold, so it comes from the card's objects. A plot without a zone is sent as 0.
    PurposeValue(_SubCDS, "SpLZNazn_ID", "ZNVal", "GetZonaNaznVal", ObjectZona(),
        QStringLiteral("Ошибка обновления значения кадастровой стоимости для данного кадастрового назначения.\r\n\r\n"));
}

void T_LArSubjFrm::RefreshZNNlgVal()
{
    PurposeValue(_SubCDS, "SpLZNaznNlg_ID", "ZNNlgVal", "GetZonaNaznNlgVal", ObjectZona(),
        QStringLiteral("Ошибка обновления ставки земельного налога\r\n\r\n"));
}

} // namespace ormel::client::leases
